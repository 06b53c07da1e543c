#include "platform/qt/KeyLocks.h"

#include <QGuiApplication>

#if defined(ZENTROVA_HAVE_X11)
#include <QtGui/qguiapplication_platform.h>
// Xlib's headers define macros (None, Bool, Status ...) that clash with Qt's
// names, so they come last and only here.
#include <X11/XKBlib.h>
#endif

namespace keylocks {

State Query() {
    State state;
#if defined(ZENTROVA_HAVE_X11) && QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) {
        return state;
    }
    auto named = [display](const char* name) {
        int on = 0;
        const Atom atom = XInternAtom(display, name, True);
        if (atom == 0 || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
            return false;
        }
        return on != 0;
    };
    state.caps = named("Caps Lock");
    state.num = named("Num Lock");
    state.scroll = named("Scroll Lock");
#endif
    return state;
}

} // namespace keylocks
