#include "platform/testing/TestMainWindow.h"

#include <algorithm>

TestMainWindow::~TestMainWindow() {
    while (!m_children.empty()) {
        CloseChild(m_children.back().frame.get());
    }
}

bool TestMainWindow::CreateChildWindow(CMDIChildWnd* pFrame, UINT nIDResource) {
    // Ownership of the frame passes to this window only on success; after false it remains with
    // the caller.
    if (!pFrame || !pFrame->m_pView) {
        return false;
    }
    Child child;
    child.frame.reset(pFrame);
    child.frameWindow = std::make_unique<TestFrameWindow>();
    child.viewWindow = std::make_unique<TestViewWindow>();
    child.resource = nIDResource;
    pFrame->m_pWindow = child.frameWindow.get();
    pFrame->m_pView->m_pWindow = child.viewWindow.get();
    m_children.push_back(std::move(child));
    // A new window becomes the active one, as in the MDI frame.
    m_active = pFrame;
    return true;
}

std::vector<CMDIChildWnd*> TestMainWindow::ChildFrames() const {
    std::vector<CMDIChildWnd*> frames;
    for (const Child& c : m_children) {
        frames.push_back(c.frame.get());
    }
    return frames;
}

void TestMainWindow::CloseChild(CMDIChildWnd* frame) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [frame](const Child& c) { return c.frame.get() == frame; });
    if (it == m_children.end()) {
        return;
    }
    CView* view = frame->m_pView;
    // The document is fetched while the view still exists, because it is needed after the view is
    // deleted.
    CDocument* doc = view ? view->GetDocument() : nullptr;
    delete view;
    frame->m_pView = nullptr;
    Child gone = std::move(*it);
    m_children.erase(it);
    gone.frame.reset();
    // The frame is already destroyed here, so its pointer is only compared, not followed. The most
    // recently created remaining child becomes active.
    if (m_active == frame) {
        m_active = m_children.empty() ? nullptr : m_children.back().frame.get();
    }
    // This comes last, when the view is gone and the child is no longer listed.
    if (doc && doc->GetDocTemplate()) {
        doc->GetDocTemplate()->CloseDocumentIfUnused(doc);
    }
}

UINT TestMainWindow::ResourceOf(const CMDIChildWnd* frame) const {
    for (const Child& c : m_children) {
        if (c.frame.get() == frame) {
            return c.resource;
        }
    }
    return 0;
}

TestViewWindow* TestMainWindow::ViewWindowOf(const CMDIChildWnd* frame) const {
    for (const Child& c : m_children) {
        if (c.frame.get() == frame) {
            return c.viewWindow.get();
        }
    }
    return nullptr;
}

TestFrameWindow* TestMainWindow::FrameWindowOf(const CMDIChildWnd* frame) const {
    for (const Child& c : m_children) {
        if (c.frame.get() == frame) {
            return c.frameWindow.get();
        }
    }
    return nullptr;
}
