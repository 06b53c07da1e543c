// The Time Range dialog: the retention time window to show, in minutes.
#pragma once

#include "platform/Dialog.h"

class CTimeRangeDlg : public CDialog {
public:
    static constexpr UINT IDD = 105;
    static constexpr int IDC_FROM = 1012;
    static constexpr int IDC_TO = 1013;

    CTimeRangeDlg() : CDialog(IDD) {}
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fFromTime = 0.0f; // minutes
    float m_fToTime = 0.0f;   // minutes
};
