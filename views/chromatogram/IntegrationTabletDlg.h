// The integration tablet (dialog 119): a modeless window, above the others,
// that collects one line per manual integration from every window, sorted by
// the list box. Its lines can be deleted, copied to the clipboard as text and
// printed.
//
// The main frame makes it with Open(); it lives until its window is gone and
// then deletes itself. Views find it by its caption (FindIntegrationTablet).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"

class CDC;

class CIntegrationTabletDlg : public CDialog {
public:
    static constexpr UINT IDD = 119;
    static constexpr int IDC_TABLET_LIST = 1043;
    static constexpr int IDC_DELETE = 1039;
    static constexpr int IDC_COPY = 1040;
    static constexpr int IDC_PRINT = 1041;
    static constexpr const char* kCaption = "Integration Tablet";
    static constexpr const char* kHeading = "Sample\t(Ion)\tRet.\tHeight\tArea";
    // The printout's document name.
    static constexpr const char* kPrintDocName = "test";

    // Makes the tablet's window; onClosed runs once, when the user closes it
    // or its window is destroyed. Null when the window cannot be made.
    static CIntegrationTabletDlg* Open(IPlatform* platform, std::function<void()> onClosed);

    bool OnCommand(int id) override;
    // Close: the tablet is no longer open, and its window goes.
    void OnCancel() override;
    // The window is gone: the tablet deletes itself.
    void OnDestroy() override;

    void OnDelete();
    void OnCopy();
    void OnPrint();

    // Adds a line where the sorted list puts it.
    void AddLine(const std::string& line);
    std::vector<std::string> Lines() const;
    // The heading and every line, in list order, each ending in a line feed.
    std::string BuildTabletText() const;
    // Page `page` (from 1) of the printout: the heading and as many lines as
    // the page holds, at the tablet's tab stops. True when another page
    // follows.
    bool DrawPrintout(CDC& dc, int page) const;

    // Forgets the closing callback (its owner is going first).
    void Detach() { m_onClosed = nullptr; }

private:
    CIntegrationTabletDlg() : CDialog(IDD) {}
    ~CIntegrationTabletDlg() override = default;
    void NotifyClosed();

    std::function<void()> m_onClosed;
};

// The open tablet, found by its caption; null when none is open.
CIntegrationTabletDlg* FindIntegrationTablet(IPlatform* platform);
