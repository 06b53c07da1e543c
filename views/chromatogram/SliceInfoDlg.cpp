/*
 * Ties each pair of radio buttons to a zero-based index and the two times to floats.
 */
#include "views/chromatogram/SliceInfoDlg.h"

void CSliceInfoDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, IDC_FULL, IDC_REDUCED, m_nDataPoints);
    DDX_Radio(pDX, IDC_HEADER, IDC_NO_HEADER, m_nHeader);
    DDX_Radio(pDX, IDC_SLICE, IDC_TIME_AND_SLICE, m_nRecord);
    DDX_Text(pDX, IDC_START, m_fStart);
    DDX_Text(pDX, IDC_STOP, m_fStop);
}
