#pragma once

#include "windowmanagerhints.h"

// The hints on the window's own Win32 handle: the topmost band of the z-order, the tool-window
// style that keeps a window off the taskbar, and the system's move loop. The handle is looked up
// at every call, so a window that Qt re-created gets them too; the window applies the states again
// after every show.
class Win32WindowManagerHints final : public WindowManagerHints {
public:
    void setStaysOnTop(QWidget *window, bool onTop) override;
    void setSkipTaskbar(QWidget *window, bool skip) override;
    void startMove(QWidget *pressed, QPointF globalPressPosition) override;
};
