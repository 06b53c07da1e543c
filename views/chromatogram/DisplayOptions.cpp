// The chromatogram window's display options: which elements are drawn, the
// eight colours and the label font size. Every change takes effect at once
// and is written to the settings at once; nothing is saved at exit.
//
// Peak labels, baselines, retention times, the scale, the sample name and
// description, the file name and solvent exclusion on open belong to the
// document and so to every window on it; the border, the colours and the
// font size belong to this window.
#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/ViewOptions.h"

namespace {

// The peak elements only exist for a GC run with a peak table.
bool HasGcPeaks(const CKelvorinDoc* doc) {
    return doc && doc->m_bMassSpec == 0 && doc->m_bHasPeaks != 0;
}

// Label texts are drawn for the peak labels and retention times of a GC run.
bool ShowsLabelTexts(const CKelvorinDoc* doc) {
    return doc && (doc->m_bShowPeakLabels != 0 || doc->m_bShowRetTime != 0) &&
           doc->m_bMassSpec == 0;
}

} // namespace

// --- Peak elements: shown in every window of the document at once ------------------

void CKelvorinView::OnViewPeakLabels() {
    if (!m_pDoc) {
        return;
    }
    m_pDoc->m_bShowPeakLabels = FlipOneMinus(m_pDoc->m_bShowPeakLabels);
    WriteViewFlag(m_settings, kPeakLabelSection, "Label", m_pDoc->m_bShowPeakLabels);
    // Placing the labels of a long run takes a moment in every window.
    CWaitCursor wait(Platform());
    m_pDoc->UpdateAllViews(nullptr);
}

void CKelvorinView::OnUpdateViewPeakLabels(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasGcPeaks(m_pDoc));
    pCmdUI->SetCheck(m_pDoc && m_pDoc->m_bShowPeakLabels == 1);
}

void CKelvorinView::OnViewBaseLine() {
    if (!m_pDoc) {
        return;
    }
    m_pDoc->m_bShowBaseline = FlipOneMinus(m_pDoc->m_bShowBaseline);
    WriteViewFlag(m_settings, kDisplaySection, "Baseline", m_pDoc->m_bShowBaseline);
    m_pDoc->UpdateAllViews(nullptr);
}

void CKelvorinView::OnUpdateViewBaseLine(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasGcPeaks(m_pDoc));
    pCmdUI->SetCheck(m_pDoc && m_pDoc->m_bShowBaseline == 1);
}

void CKelvorinView::OnViewRetentionTime() {
    if (!m_pDoc) {
        return;
    }
    m_pDoc->m_bShowRetTime = FlipOneMinus(m_pDoc->m_bShowRetTime);
    WriteViewFlag(m_settings, kDisplaySection, "Retention Time", m_pDoc->m_bShowRetTime);
    m_pDoc->UpdateAllViews(nullptr);
}

void CKelvorinView::OnUpdateViewRetentionTime(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasGcPeaks(m_pDoc));
    pCmdUI->SetCheck(m_pDoc && m_pDoc->m_bShowRetTime == 1);
}

// --- Other elements: this window repaints; others show it at their next paint -------

void CKelvorinView::OnViewScale() {
    if (!m_pDoc) {
        return;
    }
    m_pDoc->m_bShowScale = FlipNonZero(m_pDoc->m_bShowScale);
    WriteViewFlag(m_settings, kDisplaySection, "Scale", m_pDoc->m_bShowScale);
    Invalidate(true);
}

void CKelvorinView::OnUpdateViewScale(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pDoc ? m_pDoc->m_bShowScale : 0);
}

void CKelvorinView::OnViewBorder() {
    m_bShowBorder = FlipNonZero(m_bShowBorder);
    WriteViewFlag(m_settings, kDisplaySection, "Border", m_bShowBorder);
    Invalidate(true);
}

void CKelvorinView::OnUpdateViewBorder(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_bShowBorder);
}

void CKelvorinView::OnViewSampleName() {
    if (!m_pDoc) {
        return;
    }
    m_pDoc->m_bShowSampleName = FlipOneMinus(m_pDoc->m_bShowSampleName);
    WriteViewFlag(m_settings, kDisplaySection, "Sample Info", m_pDoc->m_bShowSampleName);
    Invalidate(true);
}

void CKelvorinView::OnUpdateViewSampleName(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pDoc && m_pDoc->m_bShowSampleName == 1);
}

void CKelvorinView::OnViewSampleDescription() {
    if (!m_pDoc) {
        return;
    }
    m_pDoc->m_bShowSampleDesc = FlipOneMinus(m_pDoc->m_bShowSampleDesc);
    WriteViewFlag(m_settings, kDisplaySection, "Sample Description", m_pDoc->m_bShowSampleDesc);
    Invalidate(true);
}

void CKelvorinView::OnUpdateViewSampleDescription(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pDoc && m_pDoc->m_bShowSampleDesc == 1);
}

void CKelvorinView::OnViewFileNameAndDate() {
    if (!m_pDoc) {
        return;
    }
    m_pDoc->m_bShowFileName = FlipNonZero(m_pDoc->m_bShowFileName);
    WriteViewFlag(m_settings, kDisplaySection, "File Name", m_pDoc->m_bShowFileName);
    Invalidate(true);
}

void CKelvorinView::OnUpdateViewFileNameAndDate(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pDoc && m_pDoc->m_bShowFileName == 1);
}

// Takes effect when a file is next opened: nothing repaints.
void CKelvorinView::OnViewSolventExclusionOnOpen() {
    if (!m_pDoc) {
        return;
    }
    m_pDoc->m_bSolventExclOnOpen = FlipNonZero(m_pDoc->m_bSolventExclOnOpen);
    WriteViewFlag(m_settings, kDisplaySection, "Solvent Exclusion", m_pDoc->m_bSolventExclOnOpen);
}

void CKelvorinView::OnUpdateViewSolventExclusionOnOpen(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pDoc ? m_pDoc->m_bSolventExclOnOpen : 0);
}

// --- Colours -----------------------------------------------------------------------

void CKelvorinView::OnColorTrace() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Trace, m_crTrace)) {
        Invalidate(true);
    }
}

void CKelvorinView::OnColorLabel() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Label, m_crLabel)) {
        Invalidate(true);
    }
}

void CKelvorinView::OnColorBaseline() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Baseline, m_crBaseline)) {
        Invalidate(true);
    }
}

void CKelvorinView::OnColorRetentionTime() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::RetTime, m_crRetTime)) {
        Invalidate(true);
    }
}

void CKelvorinView::OnColorScale() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Scale, m_crScale)) {
        Invalidate(true);
    }
}

void CKelvorinView::OnColorSampleName() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::SampleName, m_crSampleName)) {
        Invalidate(true);
    }
}

void CKelvorinView::OnColorBackground() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Background, m_crBackground)) {
        Invalidate(true);
    }
}

// The manual integration colour is used from the next integration line on;
// nothing on the plot changes, so nothing repaints.
void CKelvorinView::OnColorManualIntegration() {
    ChangeViewColor(Platform(), m_settings, ViewColor::ManualIntegration, m_crManualIntegration);
}

// --- Label font size -----------------------------------------------------------------
// The size steps by 2 from the value read at the last drawing; the next
// drawing reads back what is written here. The enable rules keep it within
// 6..20 (an odd size from the settings file steps through odd sizes).

void CKelvorinView::OnFontLarger() {
    m_nLabelFontSize = static_cast<int16_t>(m_nLabelFontSize + kLabelFontStep);
    WriteLabelFontSize(m_settings, m_nLabelFontSize);
    Invalidate(true);
}

void CKelvorinView::OnFontSmaller() {
    m_nLabelFontSize = static_cast<int16_t>(m_nLabelFontSize - kLabelFontStep);
    WriteLabelFontSize(m_settings, m_nLabelFontSize);
    Invalidate(true);
}

void CKelvorinView::OnUpdateFontLarger(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nLabelFontSize < kLargestLabelFont && ShowsLabelTexts(m_pDoc));
}

void CKelvorinView::OnUpdateFontSmaller(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nLabelFontSize > kSmallestLabelFont && ShowsLabelTexts(m_pDoc));
}
