// A user interface that shows nothing and keeps every message box that would
// have been shown, in order. The command-line tool reports them; tests
// compare them.
#pragma once

#include <string>
#include <vector>

#include "platform/UserInterface.h"

struct ShownMessage {
    std::string text;
    std::string caption;
    UINT type = 0;
    // "stop", "information", "exclamation" or "" by the icon bits of type.
    std::string IconName() const;
};

// Long work as the test doubles keep it: every fraction reported is kept;
// the report numbered m_cancelAtReport (from 1) and every one after it
// answer "stop", as Esc would. Base is the interface the double implements,
// whose wait cursor shows while the work runs.
template <class Base> class RecordsProgress : public Base {
public:
    void BeginProgress(const std::string& what) override {
        m_progressTitles.push_back(what);
        m_progressStarts.push_back(m_progress.size());
        this->BeginWaitCursor();
    }
    bool ReportProgress(double fraction) override {
        m_progress.push_back(fraction);
        return m_cancelAtReport <= 0 || static_cast<int>(m_progress.size()) < m_cancelAtReport;
    }
    void EndProgress(bool cancelled) override {
        m_progressEnds.push_back(cancelled);
        this->EndWaitCursor();
    }
    std::vector<std::string> m_progressTitles;
    std::vector<double> m_progress;       // the reports of every piece of work, in order
    std::vector<size_t> m_progressStarts; // where each piece's reports start in m_progress
    std::vector<bool> m_progressEnds;
    int m_cancelAtReport = 0;
};

class RecordingUserInterface : public RecordsProgress<IUserInterface> {
public:
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override {
        m_messages.push_back({text, caption, type});
        return IDOK;
    }
    void BeginWaitCursor() override { ++m_waitDepth, ++m_waitCount; }
    void EndWaitCursor() override { --m_waitDepth; }

    const std::vector<ShownMessage>& Messages() const { return m_messages; }
    void ClearMessages() { m_messages.clear(); }
    int WaitDepth() const { return m_waitDepth; }
    int WaitCount() const { return m_waitCount; }

private:
    std::vector<ShownMessage> m_messages;
    int m_waitDepth = 0;
    int m_waitCount = 0;
};

inline std::string ShownMessage::IconName() const {
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        return "stop";
    case MB_ICONINFORMATION:
        return "information";
    case MB_ICONEXCLAMATION:
        return "exclamation";
    default:
        return "";
    }
}
