// CMainFrame: the top-level window. It carries the menu, the toolbar and the
// status bar, accepts dropped files, takes the command line that a second
// start hands over, opens ion chromatogram windows when a view asks for one
// and opens the integration tablet.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "document/DocumentContext.h"
#include "platform/Framework.h"

class CZentrovaApp;

class CMainFrame : public CMDIFrameWnd, public IMainFrameLink {
public:
    // Creates the toolbar (bitmap 2, the 19 slots) and the status bar (the
    // message pane and the CAP, NUM and SCRL indicators); -1 when one fails.
    int OnCreate() override;
    // WM_OPEN_FORWARDED (wParam: length of the file part; lParam: the address
    // of a std::string holding the text) and WM_OPEN_ION_WINDOW.
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
    // The main caption stays "Zentrova " whatever the active document.
    void OnUpdateFrameTitle(bool bAddToTitle) override;

    // A command line handed over by a second start: the file part is the
    // first fileLength characters; an ion option may follow it.
    LRESULT OnOpenForwarded(size_t fileLength, const std::string& text);
    // A new ion window on the active child's document; 0 after "Command
    // failed." when there is none or the window cannot be made.
    LRESULT OnOpenIonWindow();
    LRESULT OnOpenSpectrumWindow();
    LRESULT OnOpenWindowFrom(class CMultiDocTemplate* pTemplate);
    void OnViewIntegrationTablet();
    void OnUpdateViewIntegrationTablet(CCmdUI* pCmdUI);

    // The main window's size and place from the last run, and keeping them
    // for the next (section "Main Window" of the application profile).
    void RestorePlacement();
    void OnClose() override;

    CZentrovaApp* App() const;

    // Makes the integration tablet: a modeless window without a parent, on
    // top of the window order. Set by the code that provides the tablet;
    // returns false when it could not be made.
    std::function<bool()> m_createIntegrationTablet;
};
