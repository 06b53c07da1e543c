// The Abundance Range dialog: the abundance at the top of the plot.
#pragma once

#include <string>

#include "platform/Dialog.h"

class CMaxAbundanceDlg : public CDialog {
public:
    static constexpr UINT IDD = 120;
    static constexpr int IDC_MAX_ABUNDANCE = 1044;
    // Shown when OK is pressed on a value that leaves the scale without span.
    static constexpr const char* kNotPositive = "The maximum abundance must be greater than 0.";

    CMaxAbundanceDlg() : CDialog(IDD) {}
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dMaxAbundance = 0.0;
};
