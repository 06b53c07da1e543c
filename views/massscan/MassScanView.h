// CMassSpectrumView: the mass spectrum of one scan of a GC/MS run, a window
// of its own on the run's document: the scan's pairs as vertical bars of
// abundance against m/z, the largest of them labelled with their masses.
//
// The scan comes from the document (m_lSpectrumScan) when the window opens;
// the arrow keys step to the scans before and after it. A background scan
// named by the document (m_lBackgroundScan) is subtracted from the scan
// shown, and the window's title says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/KelvorinDoc.h"
#include "platform/DrawingSurface.h"
#include "platform/Framework.h"
#include "platform/wmf/PlaceableMetafile.h"
#include "readers/scans/ScanAccess.h"

class CMassSpectrumView : public CView {
public:
    static constexpr int kPlot = 6000;
    // The most bars labelled with their masses.
    static constexpr int kLabelledPeaks = 10;
    static constexpr int kZoomLevels = 40;

    explicit CMassSpectrumView(const CSettings& settings);
    ~CMassSpectrumView() override;

    CKelvorinDoc* GetDocument() const { return m_pDoc; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    bool OnEraseBkgnd(CDC* pDC) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar) override;
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    // Reads scan (and the document's background scan) and shows it whole.
    void ShowScan(int32_t scan);
    void DrawSpectrum(CDC* pDC);
    // The bars to label: the largest abundances inside the mass window,
    // at most kLabelledPeaks, by falling abundance (indices into the pairs).
    std::vector<size_t> LabelledPeaks() const;

    // The picture that Save Metafile and Copy hand on: the chromatogram
    // window's page, drawn with its own window of 7200 x 7200.
    MetafilePicture ExportPicture();
    void OnSaveMetafile();
    void OnEditCopy();

    void OnViewFull();
    void OnPreviousScan();
    void OnUpdatePreviousScan(CCmdUI* pCmdUI);
    void OnNextScan();
    void OnUpdateNextScan(CCmdUI* pCmdUI);
    void OnClearBackground();
    void OnUpdateClearBackground(CCmdUI* pCmdUI);

    CKelvorinDoc* m_pDoc = nullptr;
    int32_t m_lScan = 0;
    int32_t m_lBackgroundScan = 0;
    // The scan shown (after the background was subtracted); empty when the
    // scan could not be read.
    ScanSpectrum m_spectrum;
    bool m_bReadable = false;
    BOOL m_bExporting = 0; // drawing into a metafile or onto the clipboard
    std::string m_strTitle;
    std::string m_strSampleLine;
    // The window: m/z from m_dMassFrom to m_dMassTo, abundance 0 to m_dAbundTop.
    double m_dMassFrom = 0.0;
    double m_dMassTo = 100.0;
    double m_dAbundTop = 1.0;
    struct Window {
        double massFrom, massTo, abundTop;
    };
    std::vector<Window> m_history;

    COLORREF m_crTrace = RGB(0, 0, 0);
    COLORREF m_crLabel = RGB(255, 0, 0);
    COLORREF m_crScale = RGB(0, 0, 0);
    COLORREF m_crSampleName = RGB(0, 0, 255);
    COLORREF m_crBackground = RGB(255, 255, 255);
    CSettings m_settings;

private:
    void FullWindow();
    void UpdateTitle();
};
