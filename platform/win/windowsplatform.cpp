#include "platform.h"

#include "registryautostart.h"
#include "win32wallclock.h"
#include "win32windowmanagerhints.h"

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

} // namespace Platform
