/*
 * Serves the main window's commands and messages, largely by passing the work on to the
 * application object or a document template. SendMessage takes the requests of views and of a
 * second start, OnCmdMsg takes command ids through the table, and both leave what they don't know
 * to CMDIFrameWnd. OnClose writes the window's place to the profile under the keys that
 * RestorePlacement reads at the next start. The handlers test App() and m_pWindow themselves,
 * since either can be null.
 */
#include "app/MainFrame.h"

#include <algorithm>

#include "app/ZentrovaApp.h"
#include "resources/Resources.h"

namespace {

using F = CMainFrame;

const CommandEntry<CMainFrame> kCommands[] = {
    {ID_VIEW_INTEGRATION_TABLET, &F::OnViewIntegrationTablet, &F::OnUpdateViewIntegrationTablet},
};

} // namespace

CZentrovaApp* CMainFrame::App() const {
    // Null when m_pApp is unset or is another kind of application, so callers test the result.
    return dynamic_cast<CZentrovaApp*>(m_pApp);
}

int CMainFrame::OnCreate() {
    if (!m_pWindow) {
        return -1;
    }
    if (!m_pWindow->CreateToolBar(IDR_MAINFRAME, ToolbarSlots())) {
        return -1;
    }
    if (!m_pWindow->CreateStatusBar(StatusIndicators())) {
        return -1;
    }
    return 0;
}

LRESULT CMainFrame::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_OPEN_FORWARDED: {
        // The string is borrowed: the application's listener passes the address of its own
        // argument, so the text has to be used before this call returns.
        const auto* text = reinterpret_cast<const std::string*>(lParam);
        return text ? OnOpenForwarded(static_cast<size_t>(wParam), *text) : 0;
    }
    case WM_OPEN_ION_WINDOW:
        return OnOpenIonWindow();
    case WM_OPEN_SPECTRUM_WINDOW:
        return OnOpenSpectrumWindow();
    default:
        return CMDIFrameWnd::SendMessage(message, wParam, lParam);
    }
}

bool CMainFrame::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CMDIFrameWnd::OnCmdMsg(nID, pCmdUI);
}

void CMainFrame::OnUpdateFrameTitle(bool) {}

LRESULT CMainFrame::OnOpenForwarded(size_t fileLength, const std::string& text) {
    CZentrovaApp* app = App();
    if (m_pWindow) {
        m_pWindow->BringToFront();
    }
    // The length comes with the message and may exceed the text; cut to the text's size it is a
    // valid start for the search and a valid end for the file part.
    const size_t length = std::min(fileLength, text.size());
    // The sender appends " -i" and the ion text after the file part; the
    // search starts there, so a file name holding "-i" is not taken for it.
    size_t ion = text.find("-i", length);
    if (ion == std::string::npos) {
        ion = text.find("-I", length);
    }
    // The ion text is stored before the file is opened, because a new document copies it from the
    // application when it is made. With fileLength 8 and "/d/A.CDF -i57" the option is found at 9
    // and the text from 11 on, "57", is kept.
    if (app && ion != std::string::npos) {
        app->m_strIonArg = text.substr(ion + 2);
    }
    // A second start without a file sends an empty file part: nothing to open.
    if (app && length > 0) {
        app->OpenDocumentFile(text.substr(0, length));
    }
    return 1;
}

LRESULT CMainFrame::OnOpenIonWindow() {
    return OnOpenWindowFrom(App() ? App()->m_pGcMsTemplate.get() : nullptr);
}

LRESULT CMainFrame::OnOpenSpectrumWindow() {
    return OnOpenWindowFrom(App() ? App()->m_pSpectrumTemplate.get() : nullptr);
}

// A new window from a template that only views ask for (ion windows, mass
// spectra), on the active child's document.
LRESULT CMainFrame::OnOpenWindowFrom(CMultiDocTemplate* pTemplate) {
    CZentrovaApp* app = App();
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    IPlatform* platform = app ? app->m_pPlatform : nullptr;
    CMDIChildWnd* frame = nullptr;
    // A missing child, document or template and a failed CreateNewFrame all leave frame null, so
    // the one test below reports them alike. Past that test pTemplate can't be null.
    if (doc && pTemplate) {
        frame = pTemplate->CreateNewFrame(doc);
    }
    if (!frame) {
        if (platform) {
            platform->MessageBox(kCommandFailed, kAppName, MB_ICONEXCLAMATION);
        }
        return 0;
    }
    pTemplate->InitialUpdateFrame(frame, doc, true);
    return 1;
}

namespace {
constexpr const char* kPlacementSection = "Main Window";
}

void CMainFrame::RestorePlacement() {
    const CZentrovaApp* app = App();
    if (!app || !m_pWindow) {
        return;
    }
    const CSettings profile = app->ProfileSettings();
    const int width = profile.ReadInt(kPlacementSection, "Width", 0);
    const int height = profile.ReadInt(kPlacementSection, "Height", 0);
    WindowPlacement placement;
    // Left and top count only together with a usable size: left 100 and width 800 give a right
    // edge of 900. The maximized state is restored either way.
    if (width > 0 && height > 0) {
        const int left = profile.ReadInt(kPlacementSection, "Left", 0);
        const int top = profile.ReadInt(kPlacementSection, "Top", 0);
        placement.normal = CRect(left, top, left + width, top + height);
    }
    placement.maximized = profile.ReadInt(kPlacementSection, "Maximized", 0) != 0;
    // Without a stored size the window takes its own, fitted to the screen.
    m_pWindow->SetPlacement(placement);
}

void CMainFrame::OnClose() {
    const CZentrovaApp* app = App();
    if (!app || !m_pWindow) {
        return;
    }
    const WindowPlacement placement = m_pWindow->GetPlacement();
    // An empty rectangle would be ignored by RestorePlacement, so the values of an earlier run are
    // kept instead of being overwritten.
    if (placement.normal.Width() <= 0 || placement.normal.Height() <= 0) {
        return;
    }
    const CSettings profile = app->ProfileSettings();
    profile.WriteInt(kPlacementSection, "Left", placement.normal.left);
    profile.WriteInt(kPlacementSection, "Top", placement.normal.top);
    profile.WriteInt(kPlacementSection, "Width", placement.normal.Width());
    profile.WriteInt(kPlacementSection, "Height", placement.normal.Height());
    profile.WriteInt(kPlacementSection, "Maximized", placement.maximized ? 1 : 0);
}

void CMainFrame::OnViewIntegrationTablet() {
    CZentrovaApp* app = App();
    if (!app) {
        return;
    }
    // Set before the tablet is made: the application's close callback clears this flag, and
    // setting it afterwards could overwrite that.
    app->m_bTabletOpen = 1;
    // Until the tablet exists nothing keeps it open: the command stays available.
    if (!m_createIntegrationTablet || !m_createIntegrationTablet()) {
        app->m_bTabletOpen = 0;
    }
}

void CMainFrame::OnUpdateViewIntegrationTablet(CCmdUI* pCmdUI) {
    const CZentrovaApp* app = App();
    const CMDIChildWnd* child = MDIGetActive();
    // The tablet needs an active document to start from, and the flag keeps a second one from
    // being opened beside the first.
    pCmdUI->Enable(app && !app->m_bTabletOpen && child && child->GetActiveDocument());
}
