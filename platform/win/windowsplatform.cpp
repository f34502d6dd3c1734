#include "platform.h"

#include "instancekey.h"
#include "raisewindow.h"
#include "registryautostart.h"
#include "win32instance.h"
#include "win32wallclock.h"
#include "win32windowmanagerhints.h"

#include <QWidget>

#include <windows.h>

namespace Platform {

std::unique_ptr<WindowManagerHints> windowManagerHints() {
    return std::make_unique<Win32WindowManagerHints>();
}

std::unique_ptr<Autostart> autostart(Autostart::Scope scope) {
    return std::make_unique<RegistryAutostart>(scope);
}

std::unique_ptr<WallClock> wallClock() {
    return std::make_unique<Win32WallClock>();
}

void onTerminationRequest(QObject *, std::function<void()>) {
    // Windows has no such signals for a program with windows. A logout or shutdown reaches it as
    // WM_QUERYENDSESSION, which Qt hands on as the session manager's commitDataRequest, and
    // "taskkill" without /F as a plain close of the window: both already close the clock as F5.
}

std::unique_ptr<SingleInstance> singleInstance(const QString &settingsPath, const QString &) {
    // Paths differ in case only in their spelling on Windows; sessions have names of their own.
    return std::make_unique<Win32Instance>(
        Win32Instance::nameFor(InstanceKey::of(settingsPath, {}, Qt::CaseInsensitive)));
}

void bringForward(QWidget *window, const QByteArray &) {
    if (!window)
        return;
    showAndRaise(window);
    // SetForegroundWindow, which the later start allowed this process before it asked.
    window->activateWindow();
}

void showCommandLineAnswer(const QString &caption, const QString &text, bool isError) {
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()),
                reinterpret_cast<const wchar_t *>(caption.utf16()),
                MB_OK | MB_SETFOREGROUND | (isError ? MB_ICONERROR : MB_ICONINFORMATION));
}

} // namespace Platform
