// CMSIonView: a GC/MS ion chromatogram window on the same document as its
// chromatogram window.
//
// Each window owns the chromatogram of one ion (or of one mass window, or a
// sum of ions): the abundance at every scan of the run with the scan's time,
// that ion's peaks taken from a peak table, and the marks those peaks leave
// on the scans. The chromatogram is built at the window's first draw, for
// the ion that the document names at that moment; the plot, the zoom state
// and its history, and the display switches for labels, baselines,
// retention times, scale and border belong to this window alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/FixedTable.h"
#include "document/KelvorinDoc.h"
#include "platform/DrawingSurface.h"
#include "platform/Framework.h"
#include "platform/wmf/PlaceableMetafile.h"

class CMSIonView : public CView {
public:
    static constexpr int kZoomLevels = 40;
    static constexpr int kPlot = 6000;
    static constexpr int kWindowExtent = 7200;
    // The peak table of the window (rows from 0) and this ion's peaks.
    static constexpr int kPeakRowCapacity = 4000;
    // Labels, baseline marks and retention-time marks of the plot.
    static constexpr int kMarkCapacity = 4000;
    // The ion index that stands for the total ion current of the run (the
    // "TIC" entry of the ion list); ion-table indices count from 1.
    static constexpr int16_t kTicIon = 0;

    explicit CMSIonView(const CSettings& settings);
    ~CMSIonView() override;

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
    void PanTime(int direction);
    // The time, scan and abundance at a point of the plot.
    std::string ReadoutAt(CPoint point) const override;
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    // --- The ion chromatogram and its peaks ------------------------------------------
    void ExtractIonChromatogram();
    BOOL LoadIonPeaks();
    BOOL ReadPeakCsvFile(const std::string& path);
    BOOL ReadPeakReportFile(const std::string& path);
    void AssignIonPeaks();
    // Adds the ion that the document names (m_nCurrentIon) to the window.
    void AddIonToSum();
    // Adds the mass window of mass (a full-scan run's listed mass).
    bool AddMassToSum(float mass); // false when cancelled, nothing added
    // Whether a peak row's ion text belongs to the ion whose text is ionText.
    bool IonMatches(const std::string& rowIon, const std::string& ionText) const;

    // --- Plot ---------------------------------------------------------------------
    void PrepareIonDisplay();
    void DrawIonChromatogram(CDC* pDC);
    void DrawIonScale(CDC* pDC);
    // On the screen: moves the plot in from the window's edges where its
    // scale numbers would not fit (sets m_rectPlot and the mapping).
    void FitScaleToScreen(CDC* pDC);
    void DrawIonBorder(CDC* pDC);

    // --- Display options --------------------------------------------------------------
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

    // --- Zoom and ranges -----------------------------------------------------------------
    void OnViewFull();
    void OnViewTimeRange();
    void OnViewAbundanceRange();
    // What Time Range and Abundance Range do with the values typed (false
    // after "Incorrect Time Range").
    bool ShowTimeRange(float fromMin, float toMin);
    void ShowAbundanceRange(double value);

    // --- Ion selection -------------------------------------------------------------------
    void OnViewListIons();
    void OnUpdateViewListIons(CCmdUI* pCmdUI);
    void OnViewSelectIon();
    void OnViewSumIons();
    void OnUpdateViewSumIons(CCmdUI* pCmdUI);
    void OnViewMassSpectrum();

    // The time of the window's last scan, m_pfTime[m_lPoints] (0 when empty).
    float LastScanTime() const;

    // --- Metafile, clipboard and slice export -----------------------------------------
    // The frame of the saved metafile: 1300 x 1200 units from (-100, 0) at
    // 300 units to the inch.
    static constexpr PlaceableHeader kPlaceableHeader{-100, 0, 1200, 1200, 300};
    void OnSaveMetafile();
    void OnEditCopy();
    void OnSaveSliceInfo();
    // The picture of Save Metafile and Copy: the plot drawn with
    // m_bExporting set, into a metafile set to the anisotropic mapping.
    MetafilePicture ExportPicture();
    // The first and last scan times, the Slice Info dialog's defaults.
    float FirstScanTime() const;
    // Sets m_fSliceFrom and m_fSliceTo: the window's time range
    // (nDataPoints != 0) or fromMin .. toMin, checked against the scans;
    // false after the message when that range is refused.
    bool SetSliceRange(int nDataPoints, float fromMin, float toMin);
    // The save dialog, then WriteSliceFile; Cancel writes nothing.
    void SaveSliceFile(int nDataPoints, int nHeader, int nRecord);
    // Writes the window's slice file to the path chosen (".slc" appended
    // when its file name has no point) and returns the path written; nullopt
    // after the message when no scan lies in the range or the file cannot be
    // written.
    std::optional<std::string> WriteSliceFile(const std::string& chosenPath, int nDataPoints,
                                              int nHeader, int nRecord);
    // The file's text with "\n" line ends; nullopt with the reason when no
    // scan lies at or before the start, or none after it up to the stop.
    std::optional<std::string> SliceFileText(int nDataPoints, int nHeader, int nRecord,
                                             std::string* refusal) const;

    // --- Members ---------------------------------------------------------------------
    CKelvorinDoc* m_pDoc = nullptr;
    BOOL m_bFirstDraw = 1;
    BOOL m_bTitlePending = 1;
    BOOL m_bSumPending = 0;
    BOOL m_bSummed = 0;
    BOOL m_bExporting = 0;
    std::string m_strTitle;
    std::string m_strSampleLine;
    std::string m_strIonText;
    std::string m_strAddedIonText;

    // Display switches and colours of this window.
    BOOL m_bShowPeakLabels = 0;
    BOOL m_bShowBaseline = 0;
    BOOL m_bShowRetTime = 0;
    BOOL m_bShowIonScale = 1;
    BOOL m_bShowIonBorder = 1;
    int16_t m_nLabelFontSize = 12;
    COLORREF m_crTrace = RGB(0, 0, 0);
    COLORREF m_crBaseline = RGB(255, 0, 255);
    COLORREF m_crRetTime = RGB(0, 255, 0);
    COLORREF m_crLabel = RGB(255, 0, 0);
    COLORREF m_crScale = RGB(0, 0, 0);
    COLORREF m_crSampleName = RGB(0, 0, 255);
    COLORREF m_crBackground = RGB(255, 255, 255);
    COLORREF m_crManualIntegration = RGB(255, 0, 255);

    // The chromatogram: scans 1 .. m_lPoints (entry 0 is not a scan).
    std::string m_strDataPath;
    int32_t m_lPoints = 0;
    std::vector<int32_t> m_plAbund;
    std::vector<float> m_pfTime; // minutes
    std::vector<char> m_pchBaseMark;
    std::vector<char> m_pchPeakMark;
    std::vector<int32_t> m_plBaseValue;
    std::vector<int32_t> m_plPeakIndex;
    int32_t m_lMaxAbund = 0;
    int32_t m_lFullMaxAbund = 0;
    BOOL m_bHasPeakLabels = 1;
    BOOL m_bNoPeakTable = 1;

    // The peak table of the window, rows 0 .. m_nPeakRows - 1.
    int16_t m_nPeakRows = 0;
    FixedTable<float> m_pfPeakTime; // minutes
    FixedTable<std::string> m_pstrPeakIon;
    FixedTable<std::string> m_pstrPeakName;
    FixedTable<float> m_pfBaseStartTime; // minutes, 0.0 = none
    FixedTable<float> m_pfBaseStopTime;
    FixedTable<int32_t> m_plBaseStartValue;
    FixedTable<int32_t> m_plBaseStopValue;

    // This ion's peaks, 0 .. m_nIonPeaks - 1, by retention time.
    int16_t m_nIonPeaks = 0;
    FixedTable<float> m_pfIonPeakTime;
    FixedTable<std::string> m_pstrIonPeakName;
    FixedTable<std::string> m_pstrIonPeakTimeText;
    FixedTable<float> m_pfIonBaseStartTime;
    FixedTable<float> m_pfIonBaseStopTime;
    FixedTable<int32_t> m_plIonBaseStartValue;
    FixedTable<int32_t> m_plIonBaseStopValue;

    // Display points (x, y as data height) and the marks of the plot.
    std::vector<CPoint> m_pPoints;
    // A 32-bit count: a run may have more scans than 16 bits count.
    int32_t m_nDisplayPoints = 0;
    float m_fXOffset = 0.0f;
    float m_fXZoom = 1.0f;
    float m_fYOffset = 0.0f;
    float m_fYZoom = 1.0f;
    float m_fTimeFrom = 0.0f;
    float m_fTimeTo = 0.0f;
    int32_t m_lAbundFrom = 0;
    int32_t m_lAbundTo = 0;
    int16_t m_nLabels = 0; // slots 1 .. m_nLabels
    FixedTable<int16_t> m_pnLabelX, m_pnLabelY;
    FixedTable<std::string> m_pstrLabelText;
    int16_t m_nBaseMarks = 0; // 0 .. m_nBaseMarks - 1
    FixedTable<int16_t> m_pnBaseStartX, m_pnBaseStartY, m_pnBaseStartTraceY;
    FixedTable<int16_t> m_pnBaseStopX, m_pnBaseStopY, m_pnBaseStopTraceY;
    int16_t m_nRetMarks = 0; // 0 .. m_nRetMarks - 1
    FixedTable<int16_t> m_pnMarkX, m_pnMarkY;
    FixedTable<std::string> m_pstrMarkText;
    CFont m_hOldFont;
    // Where the plot sits on the screen when its scale numbers needed it
    // moved in from the window's edges (viewport origin and extent); empty
    // for the standard place. Set by each screen drawing, used by
    // OnPrepareDC and the mouse.
    CRect m_rectPlot;

    // The zoom history: eight values per level.
    float m_afHistYOffset[kZoomLevels] = {};
    float m_afHistXOffset[kZoomLevels] = {};
    float m_afHistTimeFrom[kZoomLevels] = {};
    float m_afHistTimeTo[kZoomLevels] = {};
    float m_afHistYZoom[kZoomLevels] = {};
    float m_afHistXZoom[kZoomLevels] = {};
    int32_t m_alHistAbundFrom[kZoomLevels] = {};
    int32_t m_alHistAbundTo[kZoomLevels] = {};
    int16_t m_nZoomDepth = 0;

    // --- Manual integration -----------------------------------------------------------
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    // The scan time (minutes) under a plot x, and the plot x of a scan.
    double TimeAtPlotX(int x) const;
    int PlotXOfScan(int32_t scan) const;
    // A height on the 0..6000 scale as an abundance, and back.
    int32_t AbundanceAtHeight(int height) const;
    int HeightOfAbundance(double abundance) const;
    // The mean spacing of this window's scans, seconds.
    double SecondsPerScan() const;

    // The time range of the last slice export, minutes.
    float m_fSliceFrom = 0.0f;
    float m_fSliceTo = 0.0f;

    // Manual integration entries made in this window.
    int16_t m_nIntegrations = 0;
    int16_t m_nPressX = 0; // device x of the right-button press
    CPoint m_ptIntegStart; // press point, plot units, height upward
    CPoint m_ptIntegEnd;   // last point of a move with the right button alone
    CPoint m_ptLineStart;  // the rubber line now on the screen
    CPoint m_ptLineEnd;
    bool m_bIntegPressed = false; // a right press this window saw is held
    bool m_bIntegEndSet = false;  // m_ptIntegEnd was recorded since that press

    // Settings access, copied from the application at construction.
    std::string m_strUserName;
    std::string m_strIniPath;
    CSettings m_settings;

private:
    // Marks this ion's peaks (sorted by time) on the scans: baseline starts
    // and stops, and the retention times with the peak each names.
    void MarkIonPeaks();
    // Appends peak-table row r to this ion's peaks.
    void AppendIonPeak(int r);
    // Sorts this ion's peaks by retention time, the first found first among
    // equal times, all columns together.
    void SortIonPeaks();
    // The abundance of ion k of the document at scan s (kTicIon: the total
    // ion current).
    int64_t DocumentIonAbundance(int16_t k, int32_t s) const;
    // The mass window of mass over the window's scans, read from the data
    // file (the pair at each position of a scan takes mapMass's mass where
    // given): into m_plAbund (added to it when add is set; otherwise the
    // scans' times are taken too). A window's first sum takes the sums its
    // command prepared, where they match. Returns the largest abundance, or
    // nullopt when progress was cancelled (the window is then as it was).
    std::optional<int64_t> SumMassWindow(double mass, const std::vector<double>& mapMass, bool add,
                                         CProgress* progress = nullptr);
    // What AddIonToSum and AddMassToSum share once the abundances are added.
    void FinishSum(int64_t largest, float addedMass);
    // Scans the data file for peak sections after the scan records.
    void ReadEmbeddedIonPeaks();
    void ClearPeakTable();
    // Parses a comma-separated peak line into row m_nPeakRows: time, ion,
    // name, four fields passed over, baseline start and stop times and
    // abundances; the last field read up to its '.' when asked.
    void StorePeakRow(const std::string& line, bool lastFieldToPoint);
};
