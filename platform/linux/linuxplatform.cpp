#include "platform.h"

#include "nullwindowmanagerhints.h"
#include "timerfdwallclock.h"
#include "xdgautostart.h"

#ifdef QUORVANE_HAVE_X11
#include "x11windowmanagerhints.h"
#endif

namespace Platform {

std::unique_ptr<WindowManagerHints> windowManagerHints() {
#ifdef QUORVANE_HAVE_X11
    if (auto x11 = X11WindowManagerHints::forApplication())
        return x11;
#endif
    return std::make_unique<NullWindowManagerHints>();
}

std::unique_ptr<Autostart> autostart(Autostart::Scope scope) {
    return std::make_unique<XdgAutostart>(scope);
}

std::unique_ptr<WallClock> wallClock() {
    // With TZ set, the zone cannot change under the process; without, the C library reads it
    // from /etc/localtime.
    return std::make_unique<TimerfdWallClock>(
        qEnvironmentVariableIsSet("TZ") ? QString() : QStringLiteral("/etc/localtime"));
}

} // namespace Platform
