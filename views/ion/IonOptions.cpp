// The ion window's display options. Peak labels, baselines, retention
// times, the scale and the border are this window's own (the baseline and
// retention-time switches under the same keys as the document's); the
// sample name, description and file line are the document's. Every toggle
// repaints this window only.
#include "views/chromatogram/ViewOptions.h"
#include "views/ion/MSIonView.h"

namespace {

// The flag arrives by reference, so one helper serves the window's own switches and the
// document's. The caller works out next from the old value before the call, and the value written
// to the settings is the one just stored in the flag.
void Toggle(CMSIonView& view, BOOL& flag, BOOL next, const char* section, const char* key) {
    flag = next;
    WriteViewFlag(view.m_settings, section, key, flag);
    view.Invalidate(true);
}

} // namespace

void CMSIonView::OnViewPeakLabels() {
    Toggle(*this, m_bShowPeakLabels, FlipOneMinus(m_bShowPeakLabels), kPeakLabelSection,
           "GCMS Label");
}

// The check mark asks for exactly 1, the same test DrawIonChromatogram makes before it draws the
// labels.
void CMSIonView::OnUpdateViewPeakLabels(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bHasPeakLabels != 0);
    pCmdUI->SetCheck(m_bShowPeakLabels == 1);
}

// PrepareIonDisplay places the baseline marks whether or not they are shown, so a repaint is
// enough to show or hide them.
void CMSIonView::OnViewBaseLine() {
    Toggle(*this, m_bShowBaseline, FlipOneMinus(m_bShowBaseline), kDisplaySection, "Baseline");
}

// Baselines and retention times need a peak table with baselines, and mean
// nothing for a sum of ions.
void CMSIonView::OnUpdateViewBaseLine(CCmdUI* pCmdUI) {
    // PrepareIonDisplay records no baseline marks when m_bNoPeakTable is set, so the command would
    // have nothing to show then.
    pCmdUI->Enable(m_bHasPeakLabels != 0 && m_bNoPeakTable == 0 && m_bSummed == 0);
    pCmdUI->SetCheck(m_bShowBaseline == 1);
}

void CMSIonView::OnViewRetentionTime() {
    Toggle(*this, m_bShowRetTime, FlipOneMinus(m_bShowRetTime), kDisplaySection, "Retention Time");
}

// Retention times follow the same conditions as baselines: peak labels present, a peak table, and
// no summed ions.
void CMSIonView::OnUpdateViewRetentionTime(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bHasPeakLabels != 0 && m_bNoPeakTable == 0 && m_bSummed == 0);
    pCmdUI->SetCheck(m_bShowRetTime == 1);
}

// Turning the scale off need not remove the frame: DrawIonChromatogram draws the border when
// either the scale or the border switch is on.
void CMSIonView::OnViewScale() {
    Toggle(*this, m_bShowIonScale, FlipNonZero(m_bShowIonScale), kDisplaySection, "Ion Scale");
}

// No Enable condition here, because the scale is drawn from the window's time and abundance range
// and needs no peak marks.
void CMSIonView::OnUpdateViewScale(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_bShowIonScale);
}

// While the scale is shown this switch makes no visible difference, since the scale brings the
// frame with it.
void CMSIonView::OnViewBorder() {
    Toggle(*this, m_bShowIonBorder, FlipNonZero(m_bShowIonBorder), kDisplaySection, "Ion Border");
}

void CMSIonView::OnUpdateViewBorder(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_bShowIonBorder);
}

// The document's switches: other windows show the change at their next paint.
void CMSIonView::OnViewSampleName() {
    // The test has to stand before the call, because the arguments themselves read the document's
    // flag.
    if (m_pDoc) {
        Toggle(*this, m_pDoc->m_bShowSampleName, FlipOneMinus(m_pDoc->m_bShowSampleName),
               kDisplaySection, "Sample Info");
    }
}

// Without a document the expression is false, so the item shows unchecked instead of reading
// through a null pointer.
void CMSIonView::OnUpdateViewSampleName(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pDoc && m_pDoc->m_bShowSampleName == 1);
}

// The description is drawn as a continuation of the sample name line. With the sample name
// switched off, this flag changes and is stored but nothing more appears in this window.
void CMSIonView::OnViewSampleDescription() {
    if (m_pDoc) {
        Toggle(*this, m_pDoc->m_bShowSampleDesc, FlipOneMinus(m_pDoc->m_bShowSampleDesc),
               kDisplaySection, "Sample Description");
    }
}

void CMSIonView::OnUpdateViewSampleDescription(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pDoc && m_pDoc->m_bShowSampleDesc == 1);
}

// This one flag governs two lines below the plot: the file line and the date and time line.
void CMSIonView::OnViewFileNameAndDate() {
    if (m_pDoc) {
        Toggle(*this, m_pDoc->m_bShowFileName, FlipNonZero(m_pDoc->m_bShowFileName),
               kDisplaySection, "File Name");
    }
}

void CMSIonView::OnUpdateViewFileNameAndDate(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_pDoc && m_pDoc->m_bShowFileName == 1);
}

// --- Colours ---------------------------------------------------------------------

void CMSIonView::OnColorTrace() {
    // As in the other colour handlers that repaint, the window is redrawn only when
    // ChangeViewColor returns true.
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Trace, m_crTrace)) {
        Invalidate(true);
    }
}

void CMSIonView::OnColorLabel() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Label, m_crLabel)) {
        Invalidate(true);
    }
}

void CMSIonView::OnColorBaseline() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Baseline, m_crBaseline)) {
        Invalidate(true);
    }
}

void CMSIonView::OnColorRetentionTime() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::RetTime, m_crRetTime)) {
        Invalidate(true);
    }
}

// The border has no colour of its own; DrawIonBorder uses m_crScale, so this choice recolours the
// frame too.
void CMSIonView::OnColorScale() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Scale, m_crScale)) {
        Invalidate(true);
    }
}

// The sample description shares this colour, being part of the same text line. The file line is
// not affected: it is drawn in fixed black.
void CMSIonView::OnColorSampleName() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::SampleName, m_crSampleName)) {
        Invalidate(true);
    }
}

void CMSIonView::OnColorBackground() {
    if (ChangeViewColor(Platform(), m_settings, ViewColor::Background, m_crBackground)) {
        Invalidate(true);
    }
}

// Used from the next integration line on; nothing on the plot changes.
void CMSIonView::OnColorManualIntegration() {
    ChangeViewColor(Platform(), m_settings, ViewColor::ManualIntegration, m_crManualIntegration);
}

// --- Label font size ------------------------------------------------------------------

void CMSIonView::OnFontLarger() {
    // No limit is applied here; the range is kept by OnUpdateFontLarger, which disables the
    // command at the largest size.
    m_nLabelFontSize = static_cast<int16_t>(m_nLabelFontSize + kLabelFontStep);
    // The new size must be written before the repaint, because DrawIonChromatogram reads the size
    // back from the settings and would otherwise overwrite the member with the old one.
    WriteLabelFontSize(m_settings, m_nLabelFontSize);
    Invalidate(true);
}

// The mirror of OnFontLarger, with the same need to store the size before repainting; the lower
// limit is kept by OnUpdateFontSmaller.
void CMSIonView::OnFontSmaller() {
    m_nLabelFontSize = static_cast<int16_t>(m_nLabelFontSize - kLabelFontStep);
    WriteLabelFontSize(m_settings, m_nLabelFontSize);
    Invalidate(true);
}

// Available below the largest size, and only while peak labels or baselines are switched on.
void CMSIonView::OnUpdateFontLarger(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nLabelFontSize < kLargestLabelFont &&
                   (m_bShowPeakLabels != 0 || m_bShowBaseline != 0));
}

void CMSIonView::OnUpdateFontSmaller(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nLabelFontSize > kSmallestLabelFont &&
                   (m_bShowPeakLabels != 0 || m_bShowBaseline != 0));
}
