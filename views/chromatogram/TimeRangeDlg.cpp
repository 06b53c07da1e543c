#include "views/chromatogram/TimeRangeDlg.h"

void CTimeRangeDlg::DoDataExchange(CDataExchange* pDX) {
    // No range check here: the view limits the window to the run and
    // answers a reversed range itself.
    DDX_Text(pDX, IDC_FROM, m_fFromTime);
    DDX_Text(pDX, IDC_TO, m_fToTime);
}
