// The window of one view: paints it, forwards the mouse and the keyboard to
// it, and gives it a drawing surface for drawing during mouse messages.
//
// The view draws into a backing image, not straight onto the widget. That
// is what lets the view draw "on the window" between paints (rubber lines,
// integration marks) as the old window system allowed, with raster
// operations; a repaint (Invalidate, resize) draws the view afresh and so
// removes such marks. The drawing itself runs just after Qt's paint event,
// not inside it, because it may load the data file and show messages or
// open and close windows.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <string>

#include "platform/Framework.h"

class QEventLoop;
class QtMainWindow;

class QtViewWidget : public QWidget, public IViewWindow {
    Q_OBJECT
public:
    QtViewWidget(CView* view, QtMainWindow* mainWindow, QWidget* parent);
    ~QtViewWidget() override;

    CView* View() const { return m_view; }
    // The view is about to be destroyed: nothing is forwarded to it any more.
    void DetachView();
    // True while the view draws or a rubber band is dragged; the frame waits
    // with closing until it is done.
    bool IsBusy() const { return m_rendering || m_tracking; }
    // True when the next paint will draw the view afresh.
    bool NeedsDrawing() const { return m_stale; }
    // Draws the view now into the backing image (erase, OnPrepareDC, OnDraw).
    void DrawView();
    const QImage& Picture() const { return m_backing; }

    // IViewWindow
    CRect GetClientRect() const override;
    void Invalidate(bool bErase) override;
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    std::unique_ptr<CDC> GetDC() override;
    bool TrackRubberBand(CPoint start, CRect& band) override;
    void CloseFrameDeferred() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage NewPicture() const;
    void EnsureBacking();
    void ScheduleDrawing();
    // The view's read-out at a point into the main window's pane.
    void ShowReadout(CPoint at);

    CView* m_view;
    QtMainWindow* m_mainWindow;
    QImage m_backing;
    std::string m_text;
    bool m_stale = true;
    bool m_drawingQueued = false;
    bool m_rendering = false;
    int m_wheelDelta = 0; // wheel turns not yet a whole notch
    // The rubber band being dragged.
    bool m_tracking = false;
    QEventLoop* m_trackLoop = nullptr;
    QPoint m_bandStart;
    QPoint m_bandEnd;
};
