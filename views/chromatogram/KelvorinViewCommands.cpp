// The chromatogram window's commands. Handlers live with their features:
// display options, zoom and ranges, solvent exclusion, output.
#include <algorithm>

#include "views/chromatogram/KelvorinView.h"
#include "views/ion/IonSelection.h"
#include "views/massscan/ScanRequests.h"

namespace {

using V = CKelvorinView;

// Each row ties a command ID to its handler and, where the menu state depends on something, to an
// update function; OnCmdMsg passes the whole table to DispatchCommand. Rows with nullptr have no
// update function here, so a handler such as OnEditCopy must test m_pDoc itself before using it.
const CommandEntry<CKelvorinView> kCommands[] = {
    // Display options.
    {ID_VIEW_PEAK_LABELS, &V::OnViewPeakLabels, &V::OnUpdateViewPeakLabels},
    {ID_VIEW_BASE_LINE, &V::OnViewBaseLine, &V::OnUpdateViewBaseLine},
    {ID_VIEW_RETENTION_TIME, &V::OnViewRetentionTime, &V::OnUpdateViewRetentionTime},
    {ID_VIEW_SCALE, &V::OnViewScale, &V::OnUpdateViewScale},
    {ID_VIEW_BORDER, &V::OnViewBorder, &V::OnUpdateViewBorder},
    {ID_VIEW_SAMPLE_NAME, &V::OnViewSampleName, &V::OnUpdateViewSampleName},
    {ID_VIEW_SAMPLE_DESCRIPTION, &V::OnViewSampleDescription, &V::OnUpdateViewSampleDescription},
    {ID_VIEW_FILE_NAME_AND_DATE, &V::OnViewFileNameAndDate, &V::OnUpdateViewFileNameAndDate},
    {ID_VIEW_SOLVENT_EXCLUSION_ON_OPEN, &V::OnViewSolventExclusionOnOpen,
     &V::OnUpdateViewSolventExclusionOnOpen},
    {ID_COLOR_TRACE, &V::OnColorTrace, nullptr},
    {ID_COLOR_LABEL, &V::OnColorLabel, nullptr},
    {ID_COLOR_BASELINE, &V::OnColorBaseline, nullptr},
    {ID_COLOR_RETENTION_TIME, &V::OnColorRetentionTime, nullptr},
    {ID_COLOR_SCALE, &V::OnColorScale, nullptr},
    {ID_COLOR_SAMPLE_NAME, &V::OnColorSampleName, nullptr},
    {ID_COLOR_BACKGROUND, &V::OnColorBackground, nullptr},
    {ID_COLOR_MANUAL_INTEGRATION, &V::OnColorManualIntegration, nullptr},
    {ID_FONT_LARGER, &V::OnFontLarger, &V::OnUpdateFontLarger},
    {ID_FONT_SMALLER, &V::OnFontSmaller, &V::OnUpdateFontSmaller},
    // Zoom and ranges.
    {ID_VIEW_FULL, &V::OnViewFull, nullptr},
    {ID_VIEW_TIME_RANGE, &V::OnViewTimeRange, nullptr},
    {ID_VIEW_ABUNDANCE_RANGE, &V::OnViewAbundanceRange, nullptr},
    // Ion selection.
    {ID_VIEW_LIST_IONS, &V::OnViewListIons, &V::OnUpdateViewListIons},
    {ID_VIEW_SELECT_ION, &V::OnViewSelectIon, &V::OnUpdateViewSelectIon},
    {ID_VIEW_MASS_SPECTRUM, &V::OnViewMassSpectrum, &V::OnUpdateViewMassSpectrum},
    // Solvent exclusion.
    {ID_EDIT_SET_SOLVENT_EXCLUSION, &V::OnSetSolventExclusion, &V::OnUpdateSetSolventExclusion},
    {ID_VIEW_APPLY_SOLVENT_EXCLUSION, &V::ApplySolventExclusion, &V::OnUpdateApplySolventExclusion},
    // Output.
    {ID_EDIT_COPY, &V::OnEditCopy, nullptr},
    {ID_SAVE_METAFILE, &V::OnSaveMetafile, nullptr},
    {ID_SAVE_SLICE_INFO, &V::OnSaveSliceInfo, &V::OnUpdateSaveSliceInfo},
};

} // namespace

bool CKelvorinView::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI);
}

// --- Ion selection: a GC/MS run's ions open windows of their own -------------------

void CKelvorinView::OnViewListIons() {
    if (m_pDoc) {
        ListIons(*this, *m_pDoc);
    }
}

// The handler tests only for a document, so in this view the conditions on m_bNoIonList and
// m_bMassSpec are applied only here.
void CKelvorinView::OnUpdateViewListIons(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pDoc && m_pDoc->m_bNoIonList == 0 && m_pDoc->m_bMassSpec != 0);
}

void CKelvorinView::OnViewSelectIon() {
    // A negative result from SelectIon means there is nothing to open, while 0 still counts as a
    // selection. The null test must come first because the call dereferences m_pDoc.
    if (m_pDoc && SelectIon(*this, *m_pDoc, 0.0f) >= 0.0f) {
        m_pDoc->SendToMainFrame(WM_OPEN_ION_WINDOW, 0, 0);
    }
}

void CKelvorinView::OnUpdateViewSelectIon(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pDoc && m_pDoc->m_bMassSpec != 0);
}

// --- Mass spectra: the scan under the pointer, or the largest in view -------------

void CKelvorinView::OnMButtonDown(UINT nFlags, CPoint point) {
    // A mouse click does not pass through the command table, so the condition of
    // OnUpdateViewMassSpectrum has to be repeated here.
    if (!m_pDoc || !m_pDoc->m_bMassSpec) {
        return;
    }
    const double minutes =
        TimeAtPoint(*this, point, m_pDoc->m_fTimeWindowStart, m_pDoc->m_fEndTime, m_rectPlot);
    // nFlags also carries the mouse button bits, so Shift is masked out rather than compared.
    RequestSpectrumAt(*m_pDoc, minutes, (nFlags & MK_SHIFT) != 0);
}

void CKelvorinView::OnViewMassSpectrum() {
    if (!m_pDoc || !m_pDoc->m_bMassSpec) {
        return;
    }
    const CKelvorinDoc& d = *m_pDoc;
    // Scans are numbered from 1, so a vector of n elements holds n - 1 of them, and the smallest
    // bound keeps the loop inside both vectors. With 500 points, 501 times and 400 signals, scans
    // is 399. The sizes are cast to signed before the subtraction, so an empty vector gives -1 and
    // the loop does not run.
    const int64_t scans =
        std::min<int64_t>({d.m_lPoints, static_cast<int64_t>(d.m_pfTime.size()) - 1,
                           static_cast<int64_t>(d.m_pdSignal.size()) - 1});
    // Index 0 is never a scan, so 0 can stand for "none found yet".
    int64_t best = 0;
    for (int64_t s = 1; s <= scans; ++s) {
        const float t = d.m_pfTime[static_cast<size_t>(s)];
        // Both ends of the time window count. The test for best == 0 accepts the first scan in
        // view whatever its signal, even a negative one, and keeps element 0 out of the
        // comparison. The strict > keeps the earliest of equal maxima: signals 5, 9, 9 at scans 3,
        // 4, 5 give scan 4.
        if (t >= d.m_fTimeWindowStart && t <= d.m_fEndTime &&
            (best == 0 ||
             d.m_pdSignal[static_cast<size_t>(s)] > d.m_pdSignal[static_cast<size_t>(best)])) {
            best = s;
        }
    }
    // With no scan inside the window, nothing is requested.
    if (best > 0) {
        RequestSpectrumAt(*m_pDoc, d.m_pfTime[static_cast<size_t>(best)], false);
    }
}

void CKelvorinView::OnUpdateViewMassSpectrum(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pDoc && m_pDoc->m_bMassSpec != 0);
}
