// Construction, the window text, the draw sequence and the printing hooks of
// the ion chromatogram window.
#include "views/ion/MSIonView.h"

#include <algorithm>

#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/PlotText.h"
#include "views/chromatogram/ViewOptions.h"
#include "views/ion/IonSelection.h"

// Builds an ion window from the stored settings, names its ion in the caption and draws it on
// screen and paper. The order of calls matters: OnInitialUpdate reads the ion from the document,
// the first OnDraw extracts the chromatogram, and PrepareIonDisplay runs before
// DrawIonChromatogram on the screen. OnPrint does neither extraction nor preparation, so it relies
// on an earlier screen drawing. The document's ion members carry the choice from one window to the
// next when several ions are opened in a chain.
CMSIonView::CMSIonView(const CSettings& settings)
    : m_strUserName(settings.UserName()), m_strIniPath(settings.IniPath()), m_settings(settings) {
    m_bShowPeakLabels = static_cast<BOOL>(m_settings.ReadInt(kPeakLabelSection, "GCMS Label", 0));
    m_bShowIonScale = static_cast<BOOL>(m_settings.ReadInt(kDisplaySection, "Ion Scale", 1));
    m_bShowIonBorder = static_cast<BOOL>(m_settings.ReadInt(kDisplaySection, "Ion Border", 1));
    ReadViewColors(m_settings, {&m_crTrace, &m_crBaseline, &m_crRetTime, &m_crLabel, &m_crScale,
                                &m_crSampleName, &m_crBackground, &m_crManualIntegration});
    m_nLabelFontSize = ReadLabelFontSize(m_settings);
    m_bShowBaseline = static_cast<BOOL>(m_settings.ReadInt(kDisplaySection, "Baseline", 0));
    m_bShowRetTime = static_cast<BOOL>(m_settings.ReadInt(kDisplaySection, "Retention Time", 0));

    // This call also gives the peak-table columns their size, so it is needed here and not just
    // for a later reset. The ion's own columns get the same capacity, so a table whose rows all
    // belong to this ion still fits.
    ClearPeakTable();
    m_pfIonPeakTime.assign(kPeakRowCapacity, 0.0f);
    m_pstrIonPeakName.assign(kPeakRowCapacity, {});
    m_pstrIonPeakTimeText.assign(kPeakRowCapacity, {});
    m_pfIonBaseStartTime.assign(kPeakRowCapacity, 0.0f);
    m_pfIonBaseStopTime.assign(kPeakRowCapacity, 0.0f);
    m_plIonBaseStartValue.assign(kPeakRowCapacity, 0);
    m_plIonBaseStopValue.assign(kPeakRowCapacity, 0);

    m_pnLabelX.assign(kMarkCapacity, 0);
    m_pnLabelY.assign(kMarkCapacity, 0);
    m_pstrLabelText.assign(kMarkCapacity, {});
    m_pnBaseStartX.assign(kMarkCapacity, 0);
    m_pnBaseStartY.assign(kMarkCapacity, 0);
    m_pnBaseStartTraceY.assign(kMarkCapacity, 0);
    m_pnBaseStopX.assign(kMarkCapacity, 0);
    m_pnBaseStopY.assign(kMarkCapacity, 0);
    m_pnBaseStopTraceY.assign(kMarkCapacity, 0);
    m_pnMarkX.assign(kMarkCapacity, 0);
    m_pnMarkY.assign(kMarkCapacity, 0);
    m_pstrMarkText.assign(kMarkCapacity, {});
}

CMSIonView::~CMSIonView() = default;

void CMSIonView::ClearPeakTable() {
    m_nPeakRows = 0;
    m_pfPeakTime.assign(kPeakRowCapacity, 0.0f);
    m_pstrPeakIon.assign(kPeakRowCapacity, {});
    m_pstrPeakName.assign(kPeakRowCapacity, {});
    m_pfBaseStartTime.assign(kPeakRowCapacity, 0.0f);
    m_pfBaseStopTime.assign(kPeakRowCapacity, 0.0f);
    m_plBaseStartValue.assign(kPeakRowCapacity, 0);
    m_plBaseStopValue.assign(kPeakRowCapacity, 0);
}

// The window text names the ion the document names now: the typed mass of
// a Select Ion, or the label of the chosen ion. The extraction at the first
// draw reads the same members.
void CMSIonView::OnInitialUpdate() {
    m_pDoc = dynamic_cast<CKelvorinDoc*>(CView::GetDocument());
    m_strTitle = "ion mass ";
    if (m_pDoc) {
        // A mass of 0 or more takes precedence over the ion index; a negative one means that no
        // mass was typed. An index outside the label table leaves the bare "ion mass ".
        if (m_pDoc->m_fSelectedMass >= 0.0f) {
            m_strTitle += CKelvorinView::FormatScaleNumber(m_pDoc->m_fSelectedMass, 1);
        } else if (m_pDoc->m_nCurrentIon == kTicIon) {
            m_strTitle += "TIC";
        } else if (m_pDoc->m_nCurrentIon > 0 &&
                   m_pDoc->m_nCurrentIon < CKelvorinDoc::kIonLabelCapacity) {
            m_strTitle += m_pDoc->m_pstrIonLabel[static_cast<size_t>(m_pDoc->m_nCurrentIon)];
        }
    }
    SetWindowText(m_strTitle);
}

void CMSIonView::OnDraw(CDC* pDC) {
    m_pDoc = dynamic_cast<CKelvorinDoc*>(CView::GetDocument());
    if (!m_pDoc) {
        return;
    }
    CKelvorinDoc& doc = *m_pDoc;
    CWaitCursor wait(Platform());
    // Extraction happens once, because the document's ion may change afterwards: the chain below
    // overwrites m_nCurrentIon for the next window.
    if (m_bFirstDraw) {
        ExtractIonChromatogram();
    }
    // Copying the added text to m_strIonText stops a repaint from appending it again. With "57"
    // shown and "71" added, the line gains "+71", and at the next draw the two texts are equal.
    if (m_bSumPending && m_strIonText != m_strAddedIonText) {
        m_strSampleLine += "+" + m_strAddedIonText;
        m_strIonText = m_strAddedIonText;
    }
    if (m_bTitlePending) {
        m_strSampleLine = "Sample " + doc.m_strSampleName + "    Ion mass " + m_strIonText;
    }
    PrepareIonDisplay();
    DrawIonChromatogram(pDC);

    // The chain of chosen ions: each window, once drawn, asks for the next
    // one, so the first chosen ion's window ends on top.
    if (doc.m_nPendingIonWindows > 0) {
        // The count falls before it serves as index: 3 pending ions open entry 2, then 1, then 0,
        // and the chain ends. The clamp keeps a bad count inside the table.
        --doc.m_nPendingIonWindows;
        const int pending =
            std::clamp<int>(doc.m_nPendingIonWindows, 0, CKelvorinDoc::kSelectedIonCapacity - 1);
        doc.m_nCurrentIon = doc.m_anSelectedIons[pending];
        if (doc.m_bFullScan && doc.m_nCurrentIon != kTicIon) {
            doc.m_fSelectedMass = NominalMassOf(doc, doc.m_nCurrentIon);
        }
        // Sent after the ion and mass are stored, since the new window reads both in
        // OnInitialUpdate.
        doc.SendToMainFrame(WM_OPEN_ION_WINDOW, 0, 0);
    }
    m_bTitlePending = 0;
    m_bFirstDraw = 0;
}

// The same mapping as the chromatogram window's, on the screen and on paper.
void CMSIonView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (pDC) {
        // m_rectPlot was measured on the screen, so a printer gets an empty rectangle, which
        // stands for the standard place.
        PreparePlotMapping(*pDC, GetClientRect(), pDC->IsPrinting() ? CRect() : m_rectPlot);
    }
}

bool CMSIonView::OnEraseBkgnd(CDC* pDC) {
    if (!pDC) {
        return false;
    }
    FillBackground(*pDC, m_crBackground);
    return true;
}

bool CMSIonView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}
void CMSIonView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CMSIonView::OnEndPrinting(CDC*, CPrintInfo*) {}

// The printout shows the display prepared by the last screen drawing.
void CMSIonView::OnPrint(CDC* pDC, CPrintInfo*) {
    DrawIonChromatogram(pDC);
}

float CMSIonView::LastScanTime() const {
    // Scans count from 1, so a run of 1200 scans needs 1201 entries, and a vector of exactly
    // m_lPoints entries is too short.
    if (m_lPoints <= 0 || m_pfTime.size() <= static_cast<size_t>(m_lPoints)) {
        return 0.0f;
    }
    return m_pfTime[static_cast<size_t>(m_lPoints)];
}
