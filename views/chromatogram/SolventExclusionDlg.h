// The Set Solvent Exclusion Time dialog: the retention time, in minutes,
// after which the largest signal sets the abundance scale.
#pragma once

#include "platform/Dialog.h"

class CSolventExclusionDlg : public CDialog {
public:
    static constexpr UINT IDD = 104;
    static constexpr int IDC_EXCLUSION_TIME = 1011;

    CSolventExclusionDlg() : CDialog(IDD) {}
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fExclusionTime = 0.0f; // minutes
};
