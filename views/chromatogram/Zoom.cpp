// Not yet written: zoom by box, history, Full, Time Range, Abundance Range.
#include "views/chromatogram/KelvorinView.h"

void CKelvorinView::OnLButtonDown(UINT, CPoint) {}
void CKelvorinView::OnLButtonDblClk(UINT, CPoint) {}
void CKelvorinView::OnViewFull() {}
void CKelvorinView::OnViewTimeRange() {}
void CKelvorinView::OnViewAbundanceRange() {}
