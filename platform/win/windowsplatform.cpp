#include "platform.h"

#include "registryautostart.h"
#include "win32windowmanagerhints.h"

namespace Platform {

std::unique_ptr<WindowManagerHints> windowManagerHints() {
    return std::make_unique<Win32WindowManagerHints>();
}

std::unique_ptr<Autostart> autostart() {
    return std::make_unique<RegistryAutostart>();
}

} // namespace Platform
