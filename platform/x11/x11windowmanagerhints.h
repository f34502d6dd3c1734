#pragma once

#include "windowmanagerhints.h"

#include <QPoint>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

// EWMH window states and moves on the xcb connection that Qt opened. The window manager takes a
// change of a window it manages only as a _NET_WM_STATE client message to the root, and reads the
// property of a window that is not mapped yet when it maps it: an unmapped window gets the
// property, a shown one the message. Both can be lost while the window manager is still
// withdrawing the window from an earlier unmap (a hide and show in a row), so a state asked for
// while the window is not mapped is sent once more when the window is next exposed. Window
// managers drop states on unmap; callers apply them again after every show (WindowStates).
class X11WindowManagerHints final : public WindowManagerHints {
public:
    // connection belongs to Qt and outlives this object.
    explicit X11WindowManagerHints(xcb_connection_t *connection);

    // Hints on the application's X connection; null when the application does not run on X11.
    static std::unique_ptr<WindowManagerHints> forApplication();

    void setStaysOnTop(QWidget *window, bool onTop) override;
    void setSkipTaskbar(QWidget *window, bool skip) override;
    // The window manager's move (_NET_WM_MOVERESIZE) once the pointer travels; without a window
    // manager that offers it, the window follows the pointer itself.
    void startMove(QWidget *pressed, QPointF globalPressPosition) override;

private:
    using Atom = std::uint32_t;

    // Adds or removes one atom of _NET_WM_STATE on the current native window of window.
    void setState(QWidget *window, Atom state, bool on);
    // Sends _NET_WM_MOVERESIZE with the pointer position of the press, so the window keeps the
    // whole travel of the pointer, also the part before the request. False where no window
    // manager can move the window.
    bool moveResize(QWidget *window, QPoint travel);
    Atom atom(const char *name);
    // Whether the window manager lists feature in _NET_SUPPORTED.
    bool isSupportedByWindowManager(Atom feature);

    xcb_connection_t *m_connection;
    Atom m_netWmState = 0;
    Atom m_above = 0;
    Atom m_skipTaskbar = 0;
    Atom m_moveResize = 0;
    bool m_moveResizeSupported = false;
};
