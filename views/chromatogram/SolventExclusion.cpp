// Not yet written: solvent exclusion normalisation.
#include "views/chromatogram/KelvorinView.h"

void CKelvorinView::OnSetSolventExclusion() {}
void CKelvorinView::OnUpdateSetSolventExclusion(CCmdUI*) {}
void CKelvorinView::ApplySolventExclusion() {}
void CKelvorinView::OnUpdateApplySolventExclusion(CCmdUI*) {}
