#pragma once

#include <QPointF>

class QWidget;

// What the main window asks of the window manager beyond plain Qt: states that Qt has no portable
// API for, and the move of a window by the mouse. One implementation per window system; where
// none applies (offscreen, Wayland) a null one keeps the states to itself and lets the window
// follow the pointer.
class WindowManagerHints {
public:
    virtual ~WindowManagerHints() = default;

    // Keeps the top-level window above ordinary windows, or not.
    virtual void setStaysOnTop(QWidget *window, bool onTop) = 0;
    // Leaves the top-level window out of the taskbar, or not.
    virtual void setSkipTaskbar(QWidget *window, bool skip) = 0;
    // Lets the user move the top-level window of pressed with the mouse, from a left-button press
    // that is still held at globalPressPosition (QMouseEvent::globalPosition()).
    virtual void startMove(QWidget *pressed, QPointF globalPressPosition) = 0;
};
