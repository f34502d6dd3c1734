#pragma once

#include "autostart.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QWidget;
class SingleInstance;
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

// The name that lets one clock run for the settings file at settingsPath, for this user and
// desktop session. display is the X display the application was told to use (Qt's -display
// option), empty when it was not; only X11 reads it.
std::unique_ptr<SingleInstance> singleInstance(const QString &settingsPath, const QString &display);

// Brings the top-level window forward for a later start: shown (restored when minimized), raised
// above other windows and activated where the desktop allows it. startupId is the later start's
// startup notification id (see SingleInstance::Request), used where the window system has such
// ids. Nothing else about the window changes.
void bringForward(QWidget *window, const QByteArray &startupId);

// Shows text that answers the command line (the help, the version, a refused option): on
// standard output, or on standard error when isError, where the program has a terminal; as a
// message box captioned caption on Windows, where a program with windows has no console.
void showCommandLineAnswer(const QString &caption, const QString &text, bool isError);

} // namespace Platform
