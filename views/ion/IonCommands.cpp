// The ion window's commands: its message map, and the ion selection and
// summing that only this window has.
#include <algorithm>
#include <cmath>

#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/ViewOptions.h"
#include "views/ion/IonSelection.h"
#include "views/ion/MSIonView.h"
#include "views/massscan/ScanRequests.h"

namespace {

using V = CMSIonView;

const CommandEntry<CMSIonView> kCommands[] = {
    // Display options.
    {ID_VIEW_PEAK_LABELS, &V::OnViewPeakLabels, &V::OnUpdateViewPeakLabels},
    {ID_VIEW_BASE_LINE, &V::OnViewBaseLine, &V::OnUpdateViewBaseLine},
    {ID_VIEW_RETENTION_TIME, &V::OnViewRetentionTime, &V::OnUpdateViewRetentionTime},
    {ID_VIEW_SCALE, &V::OnViewScale, &V::OnUpdateViewScale},
    {ID_VIEW_BORDER, &V::OnViewBorder, &V::OnUpdateViewBorder},
    {ID_VIEW_SAMPLE_NAME, &V::OnViewSampleName, &V::OnUpdateViewSampleName},
    {ID_VIEW_SAMPLE_DESCRIPTION, &V::OnViewSampleDescription, &V::OnUpdateViewSampleDescription},
    {ID_VIEW_FILE_NAME_AND_DATE, &V::OnViewFileNameAndDate, &V::OnUpdateViewFileNameAndDate},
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
    // Ion selection.
    {ID_VIEW_LIST_IONS, &V::OnViewListIons, &V::OnUpdateViewListIons},
    {ID_VIEW_SELECT_ION, &V::OnViewSelectIon, nullptr},
    {ID_VIEW_SUM_IONS, &V::OnViewSumIons, &V::OnUpdateViewSumIons},
    {ID_VIEW_MASS_SPECTRUM, &V::OnViewMassSpectrum, nullptr},
    // Zoom and ranges.
    {ID_VIEW_FULL, &V::OnViewFull, nullptr},
    {ID_VIEW_TIME_RANGE, &V::OnViewTimeRange, nullptr},
    {ID_VIEW_ABUNDANCE_RANGE, &V::OnViewAbundanceRange, nullptr},
    // Output.
    {ID_EDIT_COPY, &V::OnEditCopy, nullptr},
    {ID_SAVE_METAFILE, &V::OnSaveMetafile, nullptr},
    {ID_SAVE_SLICE_INFO, &V::OnSaveSliceInfo, nullptr},
};

// The setting that remembers the last typed mass, in tenths.
constexpr const char* kIonMassKey = "Ion Mass";

} // namespace

bool CMSIonView::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI);
}

void CMSIonView::OnViewListIons() {
    if (m_pDoc) {
        ListIons(*this, *m_pDoc);
    }
}

void CMSIonView::OnUpdateViewListIons(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pDoc && m_pDoc->m_bNoIonList == 0);
}

void CMSIonView::OnViewSelectIon() {
    if (!m_pDoc) {
        return;
    }
    const float initial =
        static_cast<float>(m_settings.ReadInt(kDisplaySection, kIonMassKey, 0) * 0.1);
    const float mass = SelectIon(*this, *m_pDoc, initial);
    if (mass < 0.0f) {
        return;
    }
    m_settings.WriteDecimal(kDisplaySection, kIonMassKey, static_cast<double>(mass) * 10.0);
    m_pDoc->SendToMainFrame(WM_OPEN_ION_WINDOW, 0, 0);
}

// A window becomes a sum as soon as the command is chosen, whether or not
// an ion is then added: its baselines and retention times no longer apply.
void CMSIonView::OnViewSumIons() {
    if (!m_pDoc) {
        return;
    }
    const BOOL summed = m_bSummed;
    m_bSummed = 1;
    CIonListDlg dlg;
    dlg.FillFrom(*m_pDoc);
    if (dlg.DoModal(Platform()) != IDOK || dlg.m_nSelected < 1) {
        return;
    }
    // One ion per use; further chosen ions are not added.
    const int16_t current = m_pDoc->m_nCurrentIon;
    m_pDoc->m_nCurrentIon = dlg.m_anSelected[0];
    const float mass = NominalMassOf(*m_pDoc, m_pDoc->m_nCurrentIon);
    if (m_pDoc->m_bFullScan && mass >= 0.0f) {
        if (!AddMassToSum(mass)) {
            // Cancelled: the window and the document stay as they were.
            m_bSummed = summed;
            m_pDoc->m_nCurrentIon = current;
            return;
        }
        m_bSumPending = 1;
    } else {
        m_bSumPending = 1;
        AddIonToSum();
    }
}

void CMSIonView::OnUpdateViewSumIons(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pDoc && m_pDoc->m_bNoIonList == 0);
}

void CMSIonView::AddIonToSum() {
    if (!m_pDoc) {
        return;
    }
    CKelvorinDoc& doc = *m_pDoc;
    const int16_t k = doc.m_nCurrentIon;
    // The window's own scans: a chromatogram halved by its method is not
    // summed past its end.
    const int32_t scans = std::min<int32_t>(m_lPoints, static_cast<int32_t>(m_plAbund.size()) - 1);
    int64_t largest = 0;
    for (int32_t p = 1; p <= scans; ++p) {
        const size_t i = static_cast<size_t>(p);
        const int64_t sum = int64_t{m_plAbund[i]} + DocumentIonAbundance(k, p);
        m_plAbund[i] = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
        largest = std::max<int64_t>(largest, m_plAbund[i]);
    }
    float mass = -1.0f;
    if (k > 0 && k < CKelvorinDoc::kIonMassCapacity) {
        mass = doc.m_pfIonMass[static_cast<size_t>(k)];
    }
    m_strAddedIonText = k == kTicIon ? "TIC" : "";
    FinishSum(largest, mass);
}

bool CMSIonView::AddMassToSum(float mass) {
    if (!m_pDoc) {
        return false;
    }
    // A full-scan run's pairs carry their own masses (its ions have no map).
    CProgress progress(Platform(), "Adding the ion");
    const std::optional<int64_t> largest = SumMassWindow(mass, {}, true, &progress);
    if (!largest) {
        return false;
    }
    FinishSum(*largest, mass);
    return true;
}

void CMSIonView::FinishSum(int64_t largest, float addedMass) {
    if (addedMass >= 0.0f) {
        m_strAddedIonText = CKelvorinView::FormatScaleNumber(addedMass, 1);
    }
    const double top = std::trunc(static_cast<double>(largest) * 1.2);
    m_lMaxAbund = top >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(top);
    if (m_lMaxAbund <= 0) {
        m_lMaxAbund = m_lFullMaxAbund; // nothing anywhere: keep a drawable top
    }
    m_lAbundTo = m_lMaxAbund;
    m_strTitle += "+" + m_strAddedIonText;
    SetWindowText(m_strTitle);

    // The added ion's peaks join this window's, by time; the scan marks are
    // made again for the combined list, so every label names its own peak.
    const int rows = std::clamp<int>(m_nPeakRows, 0, kPeakRowCapacity);
    for (int r = 0; r < rows; ++r) {
        if (IonMatches(m_pstrPeakIon[static_cast<size_t>(r)], m_strAddedIonText)) {
            AppendIonPeak(r);
        }
    }
    SortIonPeaks();
    if (!m_bNoPeakTable) {
        MarkIonPeaks();
    }
    m_bShowRetTime = 0;
    m_bShowBaseline = 0;
    Invalidate(true);
}

// The scan under the pointer (with Shift: the background scan), or for the
// command the scan of the largest abundance in view.
void CMSIonView::OnMButtonDown(UINT nFlags, CPoint point) {
    if (m_pDoc) {
        RequestSpectrumAt(*m_pDoc, TimeAtPoint(*this, point, m_fTimeFrom, m_fTimeTo, m_rectPlot),
                          (nFlags & MK_SHIFT) != 0);
    }
}

void CMSIonView::OnViewMassSpectrum() {
    if (!m_pDoc) {
        return;
    }
    const int32_t scans = std::min<int32_t>(m_lPoints, static_cast<int32_t>(m_plAbund.size()) - 1);
    int32_t best = 0;
    for (int32_t s = 1; s <= scans; ++s) {
        const float t = m_pfTime[static_cast<size_t>(s)];
        if (t >= m_fTimeFrom && t <= m_fTimeTo &&
            (best == 0 ||
             m_plAbund[static_cast<size_t>(s)] > m_plAbund[static_cast<size_t>(best)])) {
            best = s;
        }
    }
    if (best > 0) {
        RequestSpectrumAt(*m_pDoc, m_pfTime[static_cast<size_t>(best)], false);
    }
}
