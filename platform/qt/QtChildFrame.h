// The window of one child frame: an MDI sub-window holding the view's
// window. It owns the frame and its view; closing it destroys the view, then
// the frame, then lets the document's template discard a document that no
// window shows any more.
#pragma once

#include <QMdiSubWindow>
#include <string>

#include "platform/Framework.h"

class QtMainWindow;
class QtViewWidget;

class QtChildFrame : public QMdiSubWindow, public IFrameWindow {
    Q_OBJECT
public:
    QtChildFrame(CMDIChildWnd* frame, UINT nIDResource, QtMainWindow* mainWindow);
    ~QtChildFrame() override;

    CMDIChildWnd* Frame() const { return m_frame; }
    // The menu and accelerators of this kind of window (3 or 7).
    UINT ResourceId() const { return m_nIDResource; }
    QtViewWidget* ViewWidget() const { return m_viewWidget; }

    // IFrameWindow
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    void Show(bool bVisible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CMDIChildWnd* m_frame;
    UINT m_nIDResource;
    QtMainWindow* m_mainWindow;
    QtViewWidget* m_viewWidget;
    std::string m_caption;
};
