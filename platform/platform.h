#pragma once

#include "autostart.h"

#include <functional>
#include <memory>

class QObject;
class WallClock;
class WindowManagerHints;

// The pieces that differ by operating system and window system, each made for the platform the
// program runs on. Call them once the application object exists.
namespace Platform {

// The window manager's hints for the window system the application runs on.
std::unique_ptr<WindowManagerHints> windowManagerHints();

// The autostart entry of this operating system for the scope.
std::unique_ptr<Autostart> autostart(Autostart::Scope scope);

// The wall clock: the local time, wake-ups at moments of it, and word of its changes.
std::unique_ptr<WallClock> wallClock();

// Runs handler in context's thread, from the event loop, whenever the system asks the program to
// end through a signal (SIGTERM, as at a logout or shutdown, and SIGHUP, where the system has
// them). Nothing is done inside the signal handler itself. Call once.
void onTerminationRequest(QObject *context, std::function<void()> handler);

} // namespace Platform
