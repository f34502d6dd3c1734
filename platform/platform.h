#pragma once

#include <memory>

class Autostart;
class WindowManagerHints;

// The pieces that differ by operating system and window system, each made for the platform the
// program runs on. Call them once the application object exists.
namespace Platform {

// The window manager's hints for the window system the application runs on.
std::unique_ptr<WindowManagerHints> windowManagerHints();

// The system-wide autostart entry of this operating system.
std::unique_ptr<Autostart> autostart();

} // namespace Platform
