/*
 * Chooses the hints at run time: the X11 ones when the running Qt application has an X11
 * connection, otherwise ones that do nothing.
 */
#include "windowmanagerhints.h"
#include "x11windowmanagerhints.h"

#include <QGuiApplication>

namespace {

// Where no window manager speaks EWMH (offscreen, Wayland) the states have no equivalent.
class NullWindowManagerHints final : public WindowManagerHints {
public:
    void setStaysOnTop(QWidget *, bool) override {}
    void setSkipTaskbar(QWidget *, bool) override {}
    bool startMove(QWidget *, QPoint) override { return false; }
};

} // namespace

std::unique_ptr<WindowManagerHints> WindowManagerHints::create() {
    // qGuiApp is null without a QGuiApplication, which also gets the null hints.
    if (qGuiApp) {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            if (xcb_connection_t *connection = x11->connection())
                return std::make_unique<X11WindowManagerHints>(connection);
        }
    }
    return std::make_unique<NullWindowManagerHints>();
}
