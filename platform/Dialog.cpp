/*
 * Moves values between a dialog's members and its controls, and ends the dialog when that has
 * worked. UpdateData makes a fresh CDataExchange and hands it to the subclass's DoDataExchange,
 * which calls the DDX and DDV functions one after another. The first failure sets m_bFailed and
 * the functions after it return at once, so the user sees one message and the focus stays on the
 * control at fault. Members exchanged before the failure keep their new values, so a false result
 * does not mean that nothing changed.
 */
#include "platform/Dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Framework.h"
#include "resources/Resources.h"

// The message comes before the focus change, so the user returns to the control after closing it.
// Without a user interface or window those steps are skipped, but the exchange still counts as
// failed.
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
    // from_chars takes neither leading blanks nor a plus sign, so both are removed first: " +5"
    // reads as 5.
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
    // The whole text must be used up: "1,5" stops at the comma and is refused. The isfinite test
    // is needed because from_chars also reads "inf" and "nan".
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

// A double as a person reads it: seven significant digits in fixed-point
// (3538.70185546875 shows as 3538.702, 4246441.2 as 4246441), trailing
// zeros dropped; numbers too large or small for that keep 15 digits.
std::string ShownDouble(double value) {
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value) || magnitude >= 1e15 || (magnitude != 0.0 && magnitude < 1e-4)) {
        return FormatG(value, 15);
    }
    // Digits before the point: for 3538.70185546875 the logarithm is about 3.5, so whole is 4 and
    // 7 - 4 = 3 decimals remain. Values below 1 count their leading 0 as one digit and get six
    // decimals; this also keeps zero away from log10.
    const int whole =
        magnitude >= 1.0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 7 - whole), value);
    std::string text = buf;
    // Only zeros after a point may go; without this test 4246440 would lose its last digit.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // Negative zero would otherwise show its sign.
    return text == "-0" ? "0" : text;
}

// A floating-point member and its edit: shown by shown(value), read back
// as a number or refused. A text left as it was shown keeps the member's
// value to the last digit, however few digits the edit showed.
template <typename Real, typename Shown>
void ExchangeReal(CDataExchange* pDX, int id, Real& value, Shown shown) {
    if (pDX->m_bFailed) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        const std::string text = pDX->m_pDlgWnd->GetItemText(id);
        // Compares with the member as it is now, formatted in the same way as when it was shown.
        if (text == shown(value)) {
            return;
        }
        double v = 0;
        if (!ParseNumber(text, v)) {
            pDX->Fail(id, "Please enter a number.");
            return;
        }
        value = static_cast<Real>(v);
    } else {
        pDX->m_pDlgWnd->SetItemText(id, shown(value));
    }
}

} // namespace

void DDX_Text(CDataExchange* pDX, int id, float& value) {
    ExchangeReal(pDX, id, value, [](float v) { return FormatG(v, 6); });
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    ExchangeReal(pDX, id, value, [](double v) { return ShownDouble(v); });
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    if (pDX->m_bFailed) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        // Any spelling of a whole number will do: "12.0" and "1e3" pass, 12.5 does not. The limit
        // keeps the cast below within int and holds for both signs, so -2147483648 is refused.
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

// Both limits are themselves allowed. DDX_Text has already stored the value by now, so a refused
// one stays in the member until the next exchange.
void DDV_MinMaxFloat(CDataExchange* pDX, int id, float value, float minValue, float maxValue) {
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate) {
        return;
    }
    if (value < minValue || value > maxValue) {
        pDX->Fail(id, "Please enter a number between " + FormatG(minValue, 6) + " and " +
                          FormatG(maxValue, 6) + ".");
    }
}

// Limits are shown with 15 digits, so that a finely set double limit is not rounded in the
// message.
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
    // Counts the bytes of the string; a text of exactly maxChars passes.
    if (static_cast<int>(value.size()) > maxChars) {
        pDX->Fail(id, "Enter no more than " + std::to_string(maxChars) + " characters.");
    }
}

// The ids of the group must be consecutive. With firstId 1001 and button 1003 checked, value
// becomes 2; on the way back a value outside the group, such as -1, clears every button.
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
    // Stored before the dialog runs, because UpdateData takes its user interface for messages from
    // here.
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

// An override must set the members it wants shown before it calls this one.
bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

// A failed exchange leaves the dialog open for the user to correct the entry.
void CDialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Without a window nothing is exchanged and the result is false, just as after a failed check.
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
