// Solvent exclusion: the abundance scale of a GC run set by the largest
// signal after a stored retention time, so that an early solvent peak may run
// off the top of the plot while the peaks after it fill the window.
#include <cmath>
#include <cstdint>

#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/SolventExclusionDlg.h"
#include "views/chromatogram/ZoomSupport.h"

namespace {

// Section "Display", hundredths of a minute.
const char* const kExclusionTimeKey = "Solvent Exclusion Time";
const char* const kOutOfRange = "Solvent exclusion time is out of range.";

// Solvent exclusion is for GC data only: a GC/MS total ion current is scaled
// by its own commands.
bool AppliesTo(const CKelvorinDoc* doc) {
    return doc && !doc->m_bMassSpec;
}

} // namespace

void CKelvorinView::OnSetSolventExclusion() {
    if (!AppliesTo(m_pDoc)) {
        return;
    }
    CSolventExclusionDlg dlg;
    dlg.m_fExclusionTime =
        static_cast<float>(m_settings.ReadInt("Display", kExclusionTimeKey, 0) * 0.01);
    if (dlg.DoModal(Platform()) != IDOK) {
        return;
    }
    const float minutes = dlg.m_fExclusionTime;
    // The run's length in minutes, in the single precision of the stored
    // interval: a 3000-sample run at 0.2 s accepts exactly 10.0.
    const float runMinutes = m_pDoc->m_fInterval * static_cast<float>(m_pDoc->m_lPoints) / 60;
    if (!(minutes >= 0.0f && minutes <= runMinutes)) {
        return; // a time that does not fit the run is dropped without a word
    }
    // In single precision, 1.51 minutes is stored as 151 hundredths.
    const float hundredths = 100.0f * minutes;
    m_settings.WriteInt("Display", kExclusionTimeKey, zoom::TruncToInt32(hundredths));
}

void CKelvorinView::OnUpdateSetSolventExclusion(CCmdUI* pCmdUI) {
    pCmdUI->Enable(AppliesTo(m_pDoc));
}

void CKelvorinView::ApplySolventExclusion() {
    if (!AppliesTo(m_pDoc)) {
        return;
    }
    CKelvorinDoc& d = *m_pDoc;
    // The whole run, without magnification; the zoom history is kept.
    d.m_lFirstSample = 0;
    d.m_lPointsShown = d.m_lPoints;
    d.m_fYZoomOffset = 0.0f;
    d.m_fYZoomScale = 1.0f;

    if (d.m_lPoints > 0) {
        // Hundredths of a minute x 0.6 is seconds; seconds / interval the sample.
        const int stored = m_settings.ReadInt("Display", kExclusionTimeKey, 0);
        const double k = std::trunc(static_cast<float>(stored) / d.m_fInterval * 0.6);
        // The scale is taken from samples k .. m_lPointsShown - 1, so k must
        // leave at least one of them; a negative k (a hand-edited setting)
        // would read before the signal.
        if (k >= 0.0 && k < d.m_lPointsShown) {
            const double largest =
                zoom::LargestSignal(d, static_cast<int64_t>(k), d.m_lPointsShown);
            d.m_dRangeMax = zoom::FullScaleFor(largest, d);
        } else {
            zoom::ShowMessage(*this, kOutOfRange, "Error", MB_ICONSTOP);
        }
    }
    // The scale follows the reset window even when the time was refused:
    // the abundance window of an earlier box would no longer match the trace.
    d.m_dShownMax = d.m_dRangeMax;
    d.m_dRangeMin = 0.0;
    d.UpdateAllViews(nullptr);
}

void CKelvorinView::OnUpdateApplySolventExclusion(CCmdUI* pCmdUI) {
    pCmdUI->Enable(AppliesTo(m_pDoc));
}
