// The Save Slice Info dialog: which points to export (the whole run or a
// typed time range, or exactly those of the current window), whether each
// line carries the retention time, and whether a header comes first.
#pragma once

#include "platform/Dialog.h"

class CSliceInfoDlg : public CDialog {
public:
    static constexpr UINT IDD = 103;
    static constexpr int IDC_START = 1000;
    static constexpr int IDC_STOP = 1001;
    static constexpr int IDC_FULL = 1004;
    static constexpr int IDC_REDUCED = 1005;
    static constexpr int IDC_SLICE = 1006;
    static constexpr int IDC_TIME_AND_SLICE = 1007;
    static constexpr int IDC_HEADER = 1008;
    static constexpr int IDC_NO_HEADER = 1009;

    CSliceInfoDlg() : CDialog(IDD) {}
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nDataPoints = -1; // 0 Full, 1 Reduced Based on Current Window
    int m_nRecord = -1;     // 0 the value, 1 the retention time and the value
    int m_nHeader = -1;     // 0 Header Info, 1 No Header Info
    float m_fStart = 0.0f;  // minutes, for Full
    float m_fStop = 0.0f;
};

// The dialog's three choices live in the settings, shared by both kinds of
// window.
inline constexpr const char* kTextFileSection = "Text File";
inline constexpr const char* kSliceFullKey = "Full";
inline constexpr const char* kSliceHeaderKey = "Header";
inline constexpr const char* kSliceRecordKey = "Slice";
