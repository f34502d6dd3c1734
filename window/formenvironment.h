#pragma once

#include "autostart.h"
#include "errordisplay.h"
#include "inifile.h"
#include "screenlayout.h"
#include "wallclock.h"
#include "windowmanagerhints.h"

#include <QString>

#include <functional>
#include <memory>

class QUrl;

// Everything the main window reaches for outside itself, handed to it when it is made: the
// program fills in the real things (see app/), tests fill in fakes.
struct FormEnvironment {
    // The wall clock: the local time every tick reads, and Timer1's wake-ups at each change of the
    // minute and whenever the clock, the zone or the machine's sleep changed the time.
    std::unique_ptr<WallClock> clock;
    // The settings file, read at every initialisation, written on Accept and on close.
    QString settingsPath;
    // Whether a save makes the settings file's folder when it is missing.
    IniFile::MissingFolder settingsFolder = IniFile::MissingFolder::Refuse;
    // Hands an address (web page, new mail) to the desktop.
    std::function<void(const QUrl &)> openUrl;
    // Shows an error that ended a handler.
    ErrorDisplay::Presenter presentError;
    // Reports an error while the system ends the program, when no one can answer a message box.
    ErrorDisplay::Presenter reportUnattended;
    // On top, off the taskbar, and the move by the mouse.
    std::unique_ptr<WindowManagerHints> windowManager;
    // The autostart entry, the machine's or the user's as the build chose.
    std::unique_ptr<Autostart> autostart;
    // The screens, where the window has to stay within its user's reach.
    std::unique_ptr<ScreenLayout> screens;
};
