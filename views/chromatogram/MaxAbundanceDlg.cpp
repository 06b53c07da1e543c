#include "views/chromatogram/MaxAbundanceDlg.h"

void CMaxAbundanceDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_MAX_ABUNDANCE, m_dMaxAbundance);
    // The plot runs from the bottom of the abundance window up to this
    // value; 0 or less would give the scale no span and the trace no full
    // scale, so the dialog stays open until the value is usable.
    if (pDX->m_bSaveAndValidate && !pDX->m_bFailed && !(m_dMaxAbundance > 0.0)) {
        pDX->Fail(IDC_MAX_ABUNDANCE, kNotPositive);
    }
}
