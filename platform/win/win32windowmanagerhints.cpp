#include "win32windowmanagerhints.h"

#include <QWidget>
#include <QWindow>

#include <windows.h>

namespace {

// The native window of the top-level window of widget, or null while it has none: a window
// without one gets its states from the caller after its show, and creating one here would bypass
// the widget's own creation.
HWND nativeWindow(QWidget *widget) {
    if (!widget)
        return nullptr;
    QWindow *handle = widget->window()->windowHandle();
    if (!handle || !handle->handle())
        return nullptr;
    return reinterpret_cast<HWND>(handle->winId());
}

} // namespace

void Win32WindowManagerHints::setStaysOnTop(QWidget *window, bool onTop) {
    HWND hwnd = nativeWindow(window);
    if (!hwnd)
        return;
    // Changes only the band of the z-order: the same window, not moved, resized or activated.
    SetWindowPos(hwnd, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32WindowManagerHints::setSkipTaskbar(QWidget *window, bool skip) {
    HWND hwnd = nativeWindow(window);
    if (!hwnd)
        return;
    // A tool window has no taskbar button and no place in Alt+Tab, as a window owned by a hidden
    // one, and its caption in panel mode is the small one. An owner would keep the normal
    // caption, but Qt sets every window's owner from its transient parent when it shows it, and
    // Wine shows an owned window in the taskbar all the same. An application window would have a
    // button whatever else it is.
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    const LONG_PTR wanted =
        skip ? (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW) : style & ~WS_EX_TOOLWINDOW;
    if (wanted == style)
        return;
    // The taskbar reads the style when a window is shown, so a visible window is hidden while the
    // style changes and shown again, keeping its activation.
    const bool visible = IsWindowVisible(hwnd);
    const bool active = GetForegroundWindow() == hwnd;
    if (visible)
        ShowWindow(hwnd, SW_HIDE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, wanted);
    // The caption and border change size with the style: the system measures them anew, and Qt
    // does on a change of theme, which changes them the same way; its frame geometry, and so the
    // window's outer place, stays right.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd, WM_THEMECHANGED, 0, 0);
    if (visible)
        ShowWindow(hwnd, active ? SW_SHOW : SW_SHOWNA);
}

void Win32WindowManagerHints::startMove(QWidget *pressed, QPointF) {
    HWND hwnd = nativeWindow(pressed);
    if (!hwnd)
        return;
    // The system's own move, as if the caption had been pressed where the mouse is: the window
    // follows the mouse until the button is released, and only then does the call return.
    ReleaseCapture();
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}
