// The Sample Info Box: the sample information lines that the reader collected.
#pragma once

#include <string>

#include "platform/Dialog.h"

class CSampleInfoDlg : public CDialog {
public:
    static constexpr UINT IDD = 111;
    static constexpr int IDC_INFO_LIST = 1030;

    CSampleInfoDlg(int16_t nLines, const std::string* pLines)
        : CDialog(IDD), m_nLines(nLines), m_pLines(pLines) {}

    bool OnInitDialog() override;
    // The "Close" button has the id 1 (IDOK): it just ends the dialog.
    void OnOK() override { EndDialog(IDOK); }

    int16_t m_nLines;
    const std::string* m_pLines;
};
