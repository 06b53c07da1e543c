// Dialogs described by templates (resources/Dialogs.h), with the old
// framework's data exchange between members and controls.
//
// A CDialog subclass holds the members and the logic; the platform builds
// the window from the template and gives the dialog an IDialogWindow through
// which it reads and writes its controls. Tests run dialogs through a
// scripted window (platform/testing) instead.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/UserInterface.h"

class IPlatform;
struct DialogTemplate;

// List box notifications (CDialog::OnListNotify).
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;

// The controls of a running dialog.
class IDialogWindow {
public:
    virtual ~IDialogWindow() = default;
    virtual std::string GetItemText(int id) const = 0;
    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual void EnableItem(int id, bool enable) = 0;
    // List boxes.
    virtual void ListResetContent(int id) = 0;
    // Adds a line (in sorted order for a sorted list box); returns its index.
    virtual int ListAddString(int id, const std::string& text) = 0;
    virtual void ListDeleteString(int id, int index) = 0;
    virtual int ListGetCount(int id) const = 0;
    virtual std::string ListGetText(int id, int index) const = 0;
    // Selected indices, ascending (one at most for a single-selection list).
    virtual std::vector<int> ListGetSelItems(int id) const = 0;
    virtual void ListSetSel(int id, int index, bool select) = 0;
    // The entry with the caret (the one last clicked or moved to), or -1.
    // Windows without a caret of their own answer with the last selected entry.
    virtual int ListGetCaretIndex(int id) const {
        const std::vector<int> selected = ListGetSelItems(id);
        return selected.empty() ? -1 : selected.back();
    }
    // Radio buttons and check boxes.
    virtual int GetCheck(int id) const = 0;
    virtual void SetCheck(int id, int check) = 0;
    // Ends a modal dialog with the result, or destroys a modeless one.
    virtual void EndDialog(int result) = 0;
    virtual void SetFocus(int id) = 0;
};

class CDataExchange {
public:
    CDataExchange(IDialogWindow* window, bool saveAndValidate, IUserInterface* ui)
        : m_pDlgWnd(window), m_bSaveAndValidate(saveAndValidate), m_pUi(ui) {}
    // Marks the exchange failed after telling the user why; the focus goes to
    // the control.
    void Fail(int id, const std::string& message);

    IDialogWindow* m_pDlgWnd;
    bool m_bSaveAndValidate; // true: controls to members
    IUserInterface* m_pUi;
    bool m_bFailed = false;
};

// The framework's exchanges. Floats are shown with 6 significant digits,
// doubles with the seven that matter in fixed-point (not 3538.70185546875
// but 3538.702), and read as decimal text; an edit left as it was shown
// keeps the member's value exactly. Text that is not a number fails with
// "Please enter a number.".
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// Range checks run after the exchange of the same control when saving; they
// fail with "Please enter a number between <min> and <max>.".
void DDV_MinMaxFloat(CDataExchange* pDX, int id, float value, float minValue, float maxValue);
void DDV_MinMaxDouble(CDataExchange* pDX, int id, double value, double minValue, double maxValue);
void DDV_MaxChars(CDataExchange* pDX, int id, const std::string& value, int maxChars);
// A radio group: value is the index of the checked button among ids
// first..last (-1 when none is checked).
void DDX_Radio(CDataExchange* pDX, int firstId, int lastId, int& value);

class CDialog {
public:
    explicit CDialog(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}
    virtual ~CDialog() = default;

    // Runs the dialog modally through the platform; IDOK or IDCANCEL.
    int DoModal(IPlatform* platform);
    // Creates the dialog modeless, without a parent window.
    bool Create(IPlatform* platform);

    // Called by the platform once the controls exist. The default exchanges
    // members to controls; returns true to give the focus to the default control.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    // The OK button (id IDOK): exchanges controls to members and ends the
    // dialog when that succeeded.
    virtual void OnOK();
    // The Cancel button (id IDCANCEL) and Esc.
    virtual void OnCancel();
    // Any other button or a list box notification; true when handled.
    virtual bool OnCommand(int id) {
        (void)id;
        return false;
    }
    // A list box notification (LBN_SELCHANGE, LBN_DBLCLK); by default the
    // same as OnCommand(id).
    virtual bool OnListNotify(int id, int code) {
        (void)code;
        return OnCommand(id);
    }
    // A modeless dialog's window has been destroyed.
    virtual void OnDestroy() {}

    bool UpdateData(bool bSaveAndValidate = true);
    void EndDialog(int result);
    const DialogTemplate* Template() const;

    UINT m_nIDTemplate;
    IDialogWindow* m_pWindow = nullptr;
    IPlatform* m_pPlatform = nullptr;
};
