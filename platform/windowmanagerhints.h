#pragma once

#include <QPoint>

#include <memory>

class QWidget;

// Window manager states that Qt has no portable API for. The X11 implementation speaks EWMH
// (_NET_WM_STATE_ABOVE, _NET_WM_STATE_SKIP_TASKBAR); elsewhere (offscreen, Wayland) a null one
// accepts every call and does nothing.
class WindowManagerHints {
public:
    virtual ~WindowManagerHints() = default;

    // Keeps the top-level window above ordinary windows, or not.
    virtual void setStaysOnTop(QWidget *window, bool onTop) = 0;
    // Leaves the top-level window out of the taskbar, or not.
    virtual void setSkipTaskbar(QWidget *window, bool skip) = 0;
    // Asks the window manager to move the top-level window with the pointer while the left
    // button is held, as if the move had begun `travel` logical pixels ago, when the button was
    // pressed. False where no window manager can.
    virtual bool startMove(QWidget *window, QPoint travel) = 0;

    // The implementation for the platform the application runs on.
    static std::unique_ptr<WindowManagerHints> create();
};
