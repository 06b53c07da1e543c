#include "platform/Dialog.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Framework.h"
#include "resources/Resources.h"

void CDataExchange::Fail(int id, const std::string& message) {
    if (m_pUi) {
        m_pUi->MessageBox(message, kAppName, MB_ICONEXCLAMATION);
    }
    if (m_pDlgWnd) {
        m_pDlgWnd->SetFocus(id);
    }
    m_bFailed = true;
}

namespace {

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Whole text as a number; false when it is not one.
bool ParseNumber(const std::string& text, double& out) {
    std::string t = TrimBlanks(text);
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
    }
    if (t.empty()) {
        return false;
    }
    // The decimal point is '.', whatever the user's locale, as it always was.
    double v = 0.0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

std::string FormatG(double value, int significant) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", significant, value);
    return buf;
}

// A floating-point member and its edit: shown with the given significant
// digits, read back as a number or refused.
template <typename Real>
void ExchangeReal(CDataExchange* pDX, int id, Real& value, int significant) {
    if (pDX->m_bFailed) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseNumber(pDX->m_pDlgWnd->GetItemText(id), v)) {
            pDX->Fail(id, "Please enter a number.");
            return;
        }
        value = static_cast<Real>(v);
    } else {
        pDX->m_pDlgWnd->SetItemText(id, FormatG(value, significant));
    }
}

} // namespace

void DDX_Text(CDataExchange* pDX, int id, float& value) {
    ExchangeReal(pDX, id, value, 6);
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    ExchangeReal(pDX, id, value, 15);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    if (pDX->m_bFailed) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseNumber(pDX->m_pDlgWnd->GetItemText(id), v) || v != std::trunc(v) ||
            std::fabs(v) > 2147483647.0) {
            pDX->Fail(id, "Please enter an integer.");
            return;
        }
        value = static_cast<int>(v);
    } else {
        pDX->m_pDlgWnd->SetItemText(id, std::to_string(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    if (pDX->m_bFailed) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = pDX->m_pDlgWnd->GetItemText(id);
    } else {
        pDX->m_pDlgWnd->SetItemText(id, value);
    }
}

void DDV_MinMaxFloat(CDataExchange* pDX, int id, float value, float minValue, float maxValue) {
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate) {
        return;
    }
    if (value < minValue || value > maxValue) {
        pDX->Fail(id, "Please enter a number between " + FormatG(minValue, 6) + " and " +
                          FormatG(maxValue, 6) + ".");
    }
}

void DDV_MinMaxDouble(CDataExchange* pDX, int id, double value, double minValue, double maxValue) {
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate) {
        return;
    }
    if (value < minValue || value > maxValue) {
        pDX->Fail(id, "Please enter a number between " + FormatG(minValue, 15) + " and " +
                          FormatG(maxValue, 15) + ".");
    }
}

void DDV_MaxChars(CDataExchange* pDX, int id, const std::string& value, int maxChars) {
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate) {
        return;
    }
    if (static_cast<int>(value.size()) > maxChars) {
        pDX->Fail(id, "Enter no more than " + std::to_string(maxChars) + " characters.");
    }
}

void DDX_Radio(CDataExchange* pDX, int firstId, int lastId, int& value) {
    if (pDX->m_bFailed) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (int id = firstId; id <= lastId; ++id) {
            if (pDX->m_pDlgWnd->GetCheck(id)) {
                value = id - firstId;
                break;
            }
        }
    } else {
        for (int id = firstId; id <= lastId; ++id) {
            pDX->m_pDlgWnd->SetCheck(id, id - firstId == value ? 1 : 0);
        }
    }
}

int CDialog::DoModal(IPlatform* platform) {
    m_pPlatform = platform;
    if (!platform) {
        return IDCANCEL;
    }
    return platform->DoModal(*this);
}

bool CDialog::Create(IPlatform* platform) {
    m_pPlatform = platform;
    return platform && platform->CreateModeless(*this);
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::UpdateData(bool bSaveAndValidate) {
    if (!m_pWindow) {
        return false;
    }
    CDataExchange dx(m_pWindow, bSaveAndValidate, m_pPlatform);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CDialog::EndDialog(int result) {
    if (m_pWindow) {
        m_pWindow->EndDialog(result);
    }
}

const DialogTemplate* CDialog::Template() const {
    return FindDialogTemplate(m_nIDTemplate);
}
