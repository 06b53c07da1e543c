#include "views/chromatogram/SolventExclusionDlg.h"

void CSolventExclusionDlg::DoDataExchange(CDataExchange* pDX) {
    // The view checks the time against the loaded run and drops a time that
    // does not fit without a word.
    DDX_Text(pDX, IDC_EXCLUSION_TIME, m_fExclusionTime);
}
