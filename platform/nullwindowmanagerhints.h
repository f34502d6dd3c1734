#pragma once

#include "windowmanagerhints.h"

// For window systems without the hints (offscreen, Wayland, X11 without a window manager that
// speaks EWMH): the states have no equivalent there, and the window follows the pointer itself.
class NullWindowManagerHints final : public WindowManagerHints {
public:
    void setStaysOnTop(QWidget *, bool) override {}
    void setSkipTaskbar(QWidget *, bool) override {}
    void startMove(QWidget *pressed, QPointF globalPressPosition) override;
};
