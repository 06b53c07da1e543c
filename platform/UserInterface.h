// What code below the windows needs from the user side: message boxes and the
// wait cursor. The Qt platform shows real boxes; the command-line tool and the
// tests record what would have been shown.
#pragma once

#include <cstdint>
#include <string>

using UINT = uint32_t;

// Message box types (the buttons are always OK here).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

class IUserInterface {
public:
    virtual ~IUserInterface() = default;
    // Shows a modal message box with an OK button; returns IDOK.
    virtual int MessageBox(const std::string& text, const std::string& caption, UINT type) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The application's name, the caption of message boxes that name no title.
inline const char* const kAppName = "Zentrova";

// Shows the wait cursor for the lifetime of the object.
class CWaitCursor {
public:
    explicit CWaitCursor(IUserInterface* ui) : m_ui(ui) {
        if (m_ui) {
            m_ui->BeginWaitCursor();
        }
    }
    ~CWaitCursor() {
        if (m_ui) {
            m_ui->EndWaitCursor();
        }
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    IUserInterface* m_ui;
};
