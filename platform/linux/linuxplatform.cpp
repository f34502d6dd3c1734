#include "platform.h"

#include "nullwindowmanagerhints.h"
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

} // namespace Platform
