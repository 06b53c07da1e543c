/*
 * Builds a child window's caption from its document and view, sets it when a title update arrives,
 * and then passes the update on to the main frame.
 */
#include "app/TitleChildWnd.h"

std::string CTitleChildWnd::FrameTitle() const {
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        return {};
    }
    std::string title = doc->GetPathName();
    // With path "/d/A.CDF" and view text "57" the caption is "/d/A.CDF:57"; without a view it ends
    // in the colon.
    if (m_nWindow > 0) {
        CView* view = GetActiveView();
        title += ":" + (view ? view->GetWindowText() : std::string());
    }
    return title;
}

void CTitleChildWnd::OnUpdateFrameTitle(bool bAddToTitle) {
    if (!GetActiveDocument()) {
        return;
    }
    const std::string title = FrameTitle();
    // Only a changed caption is set, so the title bar does not flicker.
    if (title != GetWindowText()) {
        SetWindowText(title);
    }
    if (m_pMainFrame) {
        m_pMainFrame->OnUpdateFrameTitle(bAddToTitle);
    }
}
