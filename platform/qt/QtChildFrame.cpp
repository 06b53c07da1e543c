#include "platform/qt/QtChildFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

#include "platform/qt/QtIcons.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtViewWidget.h"

QtChildFrame::QtChildFrame(CMDIChildWnd* frame, UINT nIDResource, QtMainWindow* mainWindow)
    : m_frame(frame), m_nIDResource(nIDResource), m_mainWindow(mainWindow),
      m_viewWidget(new QtViewWidget(frame->m_pView, mainWindow, this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(qticons::ApplicationIcon());
    setWidget(m_viewWidget);
    m_frame->m_pWindow = this;
    if (m_frame->m_pView) {
        m_frame->m_pView->m_pWindow = m_viewWidget;
    }
}

QtChildFrame::~QtChildFrame() {
    // The view goes first (it leaves its document), then the frame; a
    // document without windows is then discarded by its template.
    CView* view = m_frame ? m_frame->m_pView : nullptr;
    CDocument* doc = view ? view->GetDocument() : nullptr;
    m_viewWidget->DetachView();
    if (view) {
        view->m_pWindow = nullptr;
        delete view;
    }
    if (m_frame) {
        m_frame->m_pView = nullptr;
        m_frame->m_pWindow = nullptr;
        delete m_frame;
        m_frame = nullptr;
    }
    if (doc && doc->GetDocTemplate()) {
        doc->GetDocTemplate()->CloseDocumentIfUnused(doc);
    }
    if (m_mainWindow) {
        m_mainWindow->ChildClosed(this);
    }
}

void QtChildFrame::SetWindowText(const std::string& text) {
    m_caption = text;
    setWindowTitle(QString::fromStdString(text));
}

std::string QtChildFrame::GetWindowText() const {
    return m_caption;
}

void QtChildFrame::Show(bool bVisible) {
    if (!bVisible) {
        hide();
        return;
    }
    show();
    if (mdiArea()) {
        mdiArea()->setActiveSubWindow(this);
    }
    m_viewWidget->setFocus();
}

void QtChildFrame::closeEvent(QCloseEvent* event) {
    // A view that is drawing or tracking the mouse is still on the stack:
    // the window closes once it has returned.
    if (m_viewWidget->IsBusy()) {
        event->ignore();
        QTimer::singleShot(50, this, [this] { close(); });
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
