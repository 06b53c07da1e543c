// What code below the windows needs from the user side: message boxes and the
// wait cursor. The Qt platform shows real boxes; the command-line tool and the
// tests record what would have been shown.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/Progress.h"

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

    // Long work (a pass over every scan of a file). BeginProgress shows the
    // wait cursor; a desktop also shows a progress bar once the work has run
    // for a moment, keeps its windows painted and lets Esc stop it.
    // ReportProgress gives the fraction done (0 to 1, never going back) and
    // returns false once the user has asked to stop. EndProgress ends it;
    // cancelled says the work stopped and left everything as it was. Here
    // nothing is shown and nothing stops.
    virtual void BeginProgress(const std::string& what) {
        (void)what;
        BeginWaitCursor();
    }
    virtual bool ReportProgress(double fraction) {
        (void)fraction;
        return true;
    }
    virtual void EndProgress(bool cancelled) {
        (void)cancelled;
        EndWaitCursor();
    }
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

// Long work for the lifetime of the object: the wait cursor, the progress
// the work reports through Check() or Step(), and whether the user stopped
// it. Without a user interface nothing is shown and nothing stops.
class CProgress {
public:
    CProgress(IUserInterface* ui, const std::string& what) : m_ui(ui) {
        if (m_ui) {
            m_ui->BeginProgress(what);
        }
    }
    ~CProgress() {
        if (m_ui) {
            m_ui->EndProgress(m_cancelled);
        }
    }
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    // done of total; false once the work is to stop. The fraction handed on
    // never goes back, whatever the steps.
    bool Step(int64_t done, int64_t total) {
        if (m_cancelled) {
            return false;
        }
        if (!m_ui) {
            return true;
        }
        const double fraction =
            total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0)
                      : 0.0;
        m_fraction = std::max(m_fraction, fraction);
        m_cancelled = !m_ui->ReportProgress(m_fraction);
        return !m_cancelled;
    }
    // The same as a check to hand to code that knows no user interface.
    ProgressCheck Check() {
        return [this](int64_t done, int64_t total) { return Step(done, total); };
    }
    bool Cancelled() const { return m_cancelled; }

private:
    IUserInterface* m_ui;
    double m_fraction = 0.0;
    bool m_cancelled = false;
};
