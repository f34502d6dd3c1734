#pragma once

#include "autostart.h"
#include "formenvironment.h"
#include "settingslocation.h"

// The main window's environment in the running program: the system clock, the settings file at
// its placement, the desktop's URL handler, the message box, the platform's window manager hints
// and its autostart entry of the scope, and Qt's screens. Call once the application object
// exists.
FormEnvironment systemEnvironment(SettingsLocation::Placement settings, Autostart::Scope autostart);
