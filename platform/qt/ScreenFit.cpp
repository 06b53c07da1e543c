/*
 * Places top-level windows inside the usable area of the screen under the centre of the wanted
 * rectangle, or else of the primary screen, and takes the wanted size unchanged when there is no
 * such area.
 */
#include "platform/qt/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace screenfit {

namespace {

// Room for a title bar and borders that the window manager adds around a
// window not yet shown, whose frame is not known.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

QRect AvailableArea(const QRect& wanted) {
    QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QRect FitFrame(const QRect& wanted) {
    const QRect area = AvailableArea(wanted);
    if (area.isEmpty()) {
        return wanted;
    }
    QRect fitted(wanted.topLeft(), wanted.size().boundedTo(area.size()));
    // The size is cut down first so that the upper bound cannot fall below the lower one, which
    // std::clamp requires. QRect::right() is left + width - 1, hence the + 1.
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

void ResizeToFit(QWidget* window, QSize wanted) {
    if (!window) {
        return;
    }
    const QRect area = AvailableArea(QRect(window->pos(), wanted));
    if (area.isEmpty()) {
        window->resize(wanted);
        return;
    }
    const QSize room = area.size() - QSize(kFrameWidth, kFrameHeight);
    // The minimum is applied last, so it wins over a smaller room. An 800 wide window on a 1920
    // wide area starts (1920 - 800 - 16) / 2 = 552 from the area's left edge.
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(200, 150));
    window->resize(size);
    window->move(area.left() + (area.width() - size.width() - kFrameWidth) / 2,
                 area.top() + (area.height() - size.height() - kFrameHeight) / 2);
}

} // namespace screenfit
