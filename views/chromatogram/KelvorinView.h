// CKelvorinView: the window that shows one chromatogram, the detector trace of
// a GC run or the total ion current of a GC/MS run, against retention time.
//
// The drawing (DrawChromatogram) serves the screen, the printer and print
// preview, the metafile and the clipboard; only the surface differs. The zoom
// state lives in the document and is shared by every window on it; the zoom
// history, the colours, the border switch and the label font size belong to
// this window.
#pragma once

#include <cstdint>
#include <string>

#include "document/KelvorinDoc.h"
#include "platform/DrawingSurface.h"
#include "platform/Framework.h"
#include "platform/wmf/PlaceableMetafile.h"

class CKelvorinView : public CView {
public:
    static constexpr int kZoomLevels = 40;
    // Plot units: the plot area is 0..6000 both ways inside a 7200 x 7200 window.
    static constexpr int kPlot = 6000;
    static constexpr int kWindowExtent = 7200;

    explicit CKelvorinView(const CSettings& settings);
    ~CKelvorinView() override;

    CKelvorinDoc* GetDocument() const { return m_pDoc; }

    // --- Framework hooks -----------------------------------------------------------
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    bool OnEraseBkgnd(CDC* pDC) override;
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // Wheel zoom around the pointer (Ctrl: the abundance axis; Shift: moves
    // the time window), Home for Full, Left and Right move the window.
    void OnMouseWheel(UINT nFlags, int zDelta, CPoint point) override;
    void OnKeyDown(UINT nChar) override;
    // Moves the shown time window a quarter of its width earlier (-1) or
    // later (1), inside the run.
    void PanTime(int direction);
    // The time and the trace's value at a point of the plot.
    std::string ReadoutAt(CPoint point) const override;
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    // --- Drawing ------------------------------------------------------------------------
    void DrawChromatogram(CDC* pDC);
    void DrawScale(CDC* pDC);
    // On the screen: moves the plot in from the window's edges where its
    // scale numbers would not fit (sets m_rectPlot and the mapping).
    void FitScaleToScreen(CDC* pDC);
    void DrawFrame(CDC* pDC, int cx, int cy);
    // Fixed-point text of the scale numbers (also the tablet's numbers).
    static std::string FormatScaleNumber(double value, int nDigits);
    // The tick step rounding of the scale.
    static double NiceStep(double step);

    // --- Display options (commands and their update handlers) -------------------------
    void OnViewPeakLabels();
    void OnUpdateViewPeakLabels(CCmdUI* pCmdUI);
    void OnViewBaseLine();
    void OnUpdateViewBaseLine(CCmdUI* pCmdUI);
    void OnViewRetentionTime();
    void OnUpdateViewRetentionTime(CCmdUI* pCmdUI);
    void OnViewScale();
    void OnUpdateViewScale(CCmdUI* pCmdUI);
    void OnViewBorder();
    void OnUpdateViewBorder(CCmdUI* pCmdUI);
    void OnViewSampleName();
    void OnUpdateViewSampleName(CCmdUI* pCmdUI);
    void OnViewSampleDescription();
    void OnUpdateViewSampleDescription(CCmdUI* pCmdUI);
    void OnViewFileNameAndDate();
    void OnUpdateViewFileNameAndDate(CCmdUI* pCmdUI);
    void OnViewSolventExclusionOnOpen();
    void OnUpdateViewSolventExclusionOnOpen(CCmdUI* pCmdUI);
    void OnColorTrace();
    void OnColorLabel();
    void OnColorBaseline();
    void OnColorRetentionTime();
    void OnColorScale();
    void OnColorSampleName();
    void OnColorBackground();
    void OnColorManualIntegration();
    void OnFontLarger();
    void OnUpdateFontLarger(CCmdUI* pCmdUI);
    void OnFontSmaller();
    void OnUpdateFontSmaller(CCmdUI* pCmdUI);

    // --- Zoom, ranges and solvent exclusion -----------------------------------------------
    void OnViewFull();
    void OnViewTimeRange();
    void OnViewAbundanceRange();
    // What Time Range and Abundance Range do with the values typed: the
    // window from `from` to `to` minutes (false after "Incorrect Time Range"
    // when that is no window of the run), the top of the plot at `value`.
    bool ShowTimeRange(float from, float to);
    void ShowAbundanceRange(double value);
    void OnSetSolventExclusion();
    void OnUpdateSetSolventExclusion(CCmdUI* pCmdUI);
    void ApplySolventExclusion();
    void OnUpdateApplySolventExclusion(CCmdUI* pCmdUI);

    // --- Ion selection (GC/MS runs) -----------------------------------------------------
    void OnViewListIons();
    void OnUpdateViewListIons(CCmdUI* pCmdUI);
    void OnViewSelectIon();
    void OnUpdateViewSelectIon(CCmdUI* pCmdUI);
    // The mass spectrum of a scan of a GC/MS run.
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    void OnViewMassSpectrum();
    void OnUpdateViewMassSpectrum(CCmdUI* pCmdUI);

    // --- Members ---------------------------------------------------------------------
    CKelvorinDoc* m_pDoc = nullptr;
    BOOL m_bExporting = 0;         // drawing into a metafile
    std::string m_strLoadedPath;   // the path this view loaded last
    std::string m_strSampleLine;   // rebuilt at each drawing
    CFont m_hOldFont;              // the font selected before the current text block's
    int16_t m_nLabelFontSize = 12; // reread from the settings at every drawing
    // Where the plot sits on the screen when its scale numbers needed it
    // moved in from the window's edges (viewport origin and extent); empty
    // for the standard place. Set by each screen drawing, used by
    // OnPrepareDC and the mouse.
    CRect m_rectPlot;

    COLORREF m_crTrace = RGB(0, 0, 0);
    COLORREF m_crBaseline = RGB(255, 0, 255);
    COLORREF m_crRetTime = RGB(0, 255, 0);
    COLORREF m_crLabel = RGB(255, 0, 0);
    COLORREF m_crScale = RGB(0, 0, 0);
    COLORREF m_crSampleName = RGB(0, 0, 255);
    COLORREF m_crBackground = RGB(255, 255, 255);
    COLORREF m_crManualIntegration = RGB(255, 0, 255);
    BOOL m_bShowBorder = 1;

    // The zoom history, one entry per saved level.
    float m_afHistYOffset[kZoomLevels] = {};
    int32_t m_alHistFirstSample[kZoomLevels] = {};
    int32_t m_alHistPointsShown[kZoomLevels] = {};
    float m_afHistYScale[kZoomLevels] = {};
    double m_adHistRangeMin[kZoomLevels] = {};
    double m_adHistShownMax[kZoomLevels] = {};
    float m_afHistTimeFrom[kZoomLevels] = {};
    float m_afHistTimeTo[kZoomLevels] = {};
    float m_afHistXScale[kZoomLevels] = {};
    float m_afHistXOffset[kZoomLevels] = {};
    int16_t m_nZoomDepth = 0;

    // Settings access, copied from the application at construction.
    std::string m_strUserName;
    std::string m_strIniPath;
    CSettings m_settings;

    // --- Manual integration ---------------------------------------------------------------
    // Right button down, moves with the right button alone held (the rubber
    // line), release (the integration).
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    // The lines from the trace down to the drawn baseline's ends and the
    // baseline itself, in the height-up mapping; gone at the next repaint.
    void DrawIntegrationMarks(CDC& dc);

    int16_t m_nPressX = 0; // device x of the right-button press
    CPoint m_ptIntegStart; // press point, plot units, height upward
    CPoint m_ptIntegEnd;   // last point of a move with the right button alone
    CPoint m_ptLineStart;  // the rubber line now on the screen
    CPoint m_ptLineEnd;
    int32_t m_lIntegFrom = 0; // the samples under the two ends
    int32_t m_lIntegTo = 0;
    bool m_bIntegPressed = false; // a right press this window saw is held
    bool m_bIntegEndSet = false;  // m_ptIntegEnd was recorded since that press

    // --- Metafile, clipboard and slice export -----------------------------------------------
    // The frame of the saved metafile: 7800 x 7200 units from (-600, 0) at
    // 1800 units to the inch.
    static constexpr PlaceableHeader kPlaceableHeader{-600, 0, 7200, 7200, 1800};
    void OnSaveMetafile();
    void OnEditCopy();
    void OnSaveSliceInfo();
    void OnUpdateSaveSliceInfo(CCmdUI* pCmdUI);
    // The picture of Save Metafile and Copy: the plot drawn with
    // m_bExporting set, into a metafile that gets no mapping mode.
    MetafilePicture ExportPicture();
    // The Slice Info dialog's defaults: from 0 to (m_lPoints / 60, whole) x
    // m_fInterval minutes.
    float DefaultSliceStop() const;
    // Sets the document's slice range: the current window (nDataPoints != 0)
    // or startMin .. stopMin. False after "Retention Time Input Error" when
    // a typed range is reversed or leaves the run.
    bool SetSliceRange(int nDataPoints, float startMin, float stopMin);
};
