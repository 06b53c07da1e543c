#include "platform/qt/QtViewWidget.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/qt/BandedPicture.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtPainterDC.h"

namespace {

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (buttons & Qt::LeftButton) {
        flags |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton) {
        flags |= MK_RBUTTON;
    }
    if (buttons & Qt::MiddleButton) {
        flags |= MK_MBUTTON;
    }
    if (modifiers & Qt::ShiftModifier) {
        flags |= MK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= MK_CONTROL;
    }
    return flags;
}

CPoint ToPoint(const QPointF& p) {
    return {qRound(p.x()), qRound(p.y())};
}

// The old virtual key of a Qt key, or 0 for keys the views do not know.
UINT VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<UINT>(0x70 + (key - Qt::Key_F1));
    }
    switch (key) {
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return 0;
    }
}

// A surface on the view's backing image; when it goes, the widget shows
// what was drawn.
class PainterHolder {
protected:
    explicit PainterHolder(QPaintDevice* device) : m_ownPainter(device) {}
    QPainter m_ownPainter;
};

class WindowDC : private PainterHolder, public QtPainterDC {
public:
    WindowDC(QImage* image, QWidget* widget)
        : PainterHolder(image), QtPainterDC(&m_ownPainter, image->deviceIndependentSize().toSize()),
          m_widget(widget) {}
    ~WindowDC() override {
        m_ownPainter.end();
        if (m_widget) {
            m_widget->update();
        }
    }

private:
    QPointer<QWidget> m_widget;
};

} // namespace

QtViewWidget::QtViewWidget(CView* view, QtMainWindow* mainWindow, QWidget* parent)
    : QWidget(parent), m_view(view), m_mainWindow(mainWindow) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(1, 1);
}

QtViewWidget::~QtViewWidget() {
    if (m_trackLoop) {
        m_trackLoop->exit(0);
    }
    qApp->removeEventFilter(this);
}

void QtViewWidget::DetachView() {
    m_view = nullptr;
}

CRect QtViewWidget::GetClientRect() const {
    return CRect(0, 0, width(), height());
}

void QtViewWidget::Invalidate(bool) {
    m_stale = true;
    update();
}

void QtViewWidget::SetWindowText(const std::string& text) {
    m_text = text;
    setWindowTitle(QString::fromStdString(text));
    if (m_mainWindow) {
        m_mainWindow->ScheduleIdleUpdate();
    }
}

std::string QtViewWidget::GetWindowText() const {
    return m_text;
}

QImage QtViewWidget::NewPicture() const {
    // Drawn at the screen's resolution; the view works in the widget's own
    // pixels, which is the client rectangle it is given.
    const qreal ratio = devicePixelRatioF();
    const QSize size = this->size().expandedTo(QSize(1, 1));
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

void QtViewWidget::EnsureBacking() {
    if (m_backing.isNull() || m_backing.deviceIndependentSize().toSize() != size() ||
        m_backing.devicePixelRatio() != devicePixelRatioF()) {
        QImage image = NewPicture();
        if (!m_backing.isNull()) {
            QPainter p(&image);
            p.drawImage(0, 0, m_backing);
        }
        m_backing = image;
    }
}

std::unique_ptr<CDC> QtViewWidget::GetDC() {
    EnsureBacking();
    return std::make_unique<WindowDC>(&m_backing, this);
}

void QtViewWidget::DrawView() {
    if (!m_view || m_rendering) {
        return;
    }
    m_rendering = true;
    m_stale = false;
    // A new picture: while the view draws (it may show a message, which
    // lets other paints through) the widget keeps showing the old one.
    QImage next = NewPicture();
    const QSize size = next.deviceIndependentSize().toSize();
    const QPointer<QtViewWidget> self(this);
    {
        QPainter painter(&next);
        QtPainterDC dc(&painter, size);
        if (!m_view->OnEraseBkgnd(&dc)) {
            painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        }
    }
    if (self && m_view) {
        CView* view = m_view;
        DrawWindowPicture(next, [view](CDC& dc) {
            view->OnPrepareDC(&dc, nullptr);
            view->OnDraw(&dc);
        });
    }
    if (!self) {
        return;
    }
    m_backing = next;
    m_rendering = false;
    update();
    // A new picture may put another time under a pointer that has not moved
    // (a zoom stepped back, a pan by key): the read-out follows it.
    if (m_view && underMouse()) {
        const QPoint at = mapFromGlobal(QCursor::pos());
        if (rect().contains(at)) {
            ShowReadout(ToPoint(QPointF(at)));
        }
    }
    if (m_mainWindow) {
        m_mainWindow->ScheduleIdleUpdate();
    }
}

void QtViewWidget::ScheduleDrawing() {
    if (m_drawingQueued) {
        return;
    }
    m_drawingQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_drawingQueued = false;
            if (m_stale && isVisible()) {
                DrawView();
            }
        },
        Qt::QueuedConnection);
}

void QtViewWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_backing.isNull()) {
        p.fillRect(rect(), Qt::white);
    } else {
        p.drawImage(0, 0, m_backing);
        if (m_backing.width() < width()) {
            p.fillRect(QRect(m_backing.width(), 0, width() - m_backing.width(), height()),
                       Qt::white);
        }
        if (m_backing.height() < height()) {
            p.fillRect(QRect(0, m_backing.height(), width(), height() - m_backing.height()),
                       Qt::white);
        }
    }
    if (m_tracking) {
        const QRect band = QRect(m_bandStart, m_bandEnd).normalized();
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(band);
    }
    if (m_stale) {
        ScheduleDrawing();
    }
}

void QtViewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_stale = true;
}

void QtViewWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (!m_view || m_tracking) {
        return;
    }
    const UINT flags = MouseFlags(event->buttons(), event->modifiers());
    const CPoint at = ToPoint(event->position());
    if (event->button() == Qt::LeftButton) {
        m_view->OnLButtonDown(flags, at);
    } else if (event->button() == Qt::RightButton) {
        m_view->OnRButtonDown(flags, at);
    } else if (event->button() == Qt::MiddleButton) {
        m_view->OnMButtonDown(flags, at);
    }
}

void QtViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_view || m_tracking) {
        return;
    }
    const UINT flags = MouseFlags(event->buttons(), event->modifiers());
    const CPoint at = ToPoint(event->position());
    if (event->button() == Qt::LeftButton) {
        m_view->OnLButtonUp(flags, at);
    } else if (event->button() == Qt::RightButton) {
        m_view->OnRButtonUp(flags, at);
    }
}

void QtViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_view || m_tracking) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_view->OnLButtonDblClk(MouseFlags(event->buttons(), event->modifiers()),
                                ToPoint(event->position()));
    } else if (event->button() == Qt::RightButton) {
        // The old system sent a second button-down for a right double-click.
        m_view->OnRButtonDown(MouseFlags(event->buttons(), event->modifiers()),
                              ToPoint(event->position()));
    }
}

void QtViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!m_view || m_tracking) {
        return;
    }
    const CPoint at = ToPoint(event->position());
    m_view->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), at);
    ShowReadout(at);
}

void QtViewWidget::ShowReadout(CPoint at) {
    if (m_mainWindow && m_view) {
        m_mainWindow->ShowReadout(QString::fromStdString(m_view->ReadoutAt(at)));
    }
}

void QtViewWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_mainWindow) {
        m_mainWindow->ShowReadout({});
    }
}

void QtViewWidget::wheelEvent(QWheelEvent* event) {
    if (!m_view || m_tracking) {
        return;
    }
    // A notch is 120; finer wheels and touchpads send parts of one, which
    // add up to a notch before the view zooms one level.
    const QPoint delta = event->angleDelta();
    m_wheelDelta += delta.y() != 0 ? delta.y() : delta.x();
    const UINT flags = MouseFlags(event->buttons(), event->modifiers());
    const CPoint at = ToPoint(event->position());
    while (std::abs(m_wheelDelta) >= WHEEL_DELTA) {
        const int notch = m_wheelDelta > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
        m_wheelDelta -= notch;
        m_view->OnMouseWheel(flags, notch, at);
        if (!m_view) {
            break;
        }
    }
    // The pointer now stands over another time.
    ShowReadout(at);
    event->accept();
}

void QtViewWidget::keyPressEvent(QKeyEvent* event) {
    const UINT key = VirtualKey(event->key());
    if (m_view && key != 0) {
        m_view->OnKeyDown(key);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool QtViewWidget::TrackRubberBand(CPoint start, CRect& band) {
    if (m_tracking) {
        return false;
    }
    m_tracking = true;
    m_bandStart = QPoint(start.x, start.y);
    m_bandEnd = m_bandStart;
    update();

    // Until the left button comes up every mouse and key event belongs to
    // the band: the application's events are watched, wherever they go.
    QEventLoop loop;
    m_trackLoop = &loop;
    const QPointer<QtViewWidget> self(this);
    qApp->installEventFilter(this);
    const int released = loop.exec();
    if (!self) {
        return false;
    }
    qApp->removeEventFilter(this);
    m_trackLoop = nullptr;
    m_tracking = false;
    update();
    band = CRect(m_bandStart.x(), m_bandStart.y(), m_bandEnd.x(), m_bandEnd.y());
    return released == 1;
}

bool QtViewWidget::eventFilter(QObject* watched, QEvent* event) {
    if (!m_tracking || !m_trackLoop) {
        return QWidget::eventFilter(watched, event);
    }
    // A mouse event from the window system reaches the top-level window
    // first, which keeps the press's implicit grab and the double-click
    // state and then hands it to a widget. It is taken there, at the widget:
    // a release taken from the window would leave the grab on this view, and
    // every later move over the toolbar or another window would come here.
    if (dynamic_cast<QMouseEvent*>(event) && !watched->isWidgetType()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        m_bandEnd = mapFromGlobal(e->globalPosition().toPoint());
        update();
        if (!(e->buttons() & Qt::LeftButton)) {
            // The release went elsewhere (the pointer left the program).
            m_trackLoop->exit(1);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            m_bandEnd = mapFromGlobal(e->globalPosition().toPoint());
            m_trackLoop->exit(1);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            m_trackLoop->exit(0);
        }
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_trackLoop->exit(0);
        }
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return true;
    case QEvent::WindowDeactivate:
        if (watched == window()) {
            m_trackLoop->exit(0);
        }
        return false;
    default:
        return false;
    }
}

void QtViewWidget::CloseFrameDeferred() {
    QPointer<QWidget> frame = parentWidget();
    while (frame && !frame->inherits("QMdiSubWindow")) {
        frame = frame->parentWidget();
    }
    if (!frame) {
        return;
    }
    QMetaObject::invokeMethod(
        frame,
        [frame] {
            if (frame) {
                frame->close();
            }
        },
        Qt::QueuedConnection);
}
