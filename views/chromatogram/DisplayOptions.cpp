// Not yet written: the display options, colours and font size.
#include "views/chromatogram/KelvorinView.h"

void CKelvorinView::OnViewPeakLabels() {}
void CKelvorinView::OnUpdateViewPeakLabels(CCmdUI*) {}
void CKelvorinView::OnViewBaseLine() {}
void CKelvorinView::OnUpdateViewBaseLine(CCmdUI*) {}
void CKelvorinView::OnViewRetentionTime() {}
void CKelvorinView::OnUpdateViewRetentionTime(CCmdUI*) {}
void CKelvorinView::OnViewScale() {}
void CKelvorinView::OnUpdateViewScale(CCmdUI*) {}
void CKelvorinView::OnViewBorder() {}
void CKelvorinView::OnUpdateViewBorder(CCmdUI*) {}
void CKelvorinView::OnViewSampleName() {}
void CKelvorinView::OnUpdateViewSampleName(CCmdUI*) {}
void CKelvorinView::OnViewSampleDescription() {}
void CKelvorinView::OnUpdateViewSampleDescription(CCmdUI*) {}
void CKelvorinView::OnViewFileNameAndDate() {}
void CKelvorinView::OnUpdateViewFileNameAndDate(CCmdUI*) {}
void CKelvorinView::OnViewSolventExclusionOnOpen() {}
void CKelvorinView::OnUpdateViewSolventExclusionOnOpen(CCmdUI*) {}
void CKelvorinView::OnColorTrace() {}
void CKelvorinView::OnColorLabel() {}
void CKelvorinView::OnColorBaseline() {}
void CKelvorinView::OnColorRetentionTime() {}
void CKelvorinView::OnColorScale() {}
void CKelvorinView::OnColorSampleName() {}
void CKelvorinView::OnColorBackground() {}
void CKelvorinView::OnColorManualIntegration() {}
void CKelvorinView::OnFontLarger() {}
void CKelvorinView::OnUpdateFontLarger(CCmdUI*) {}
void CKelvorinView::OnFontSmaller() {}
void CKelvorinView::OnUpdateFontSmaller(CCmdUI*) {}
