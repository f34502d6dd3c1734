#pragma once

#include "formenvironment.h"
#include "settingslocation.h"

// The main window's environment in the running program: the system clock, the settings file
// where this build keeps it, the desktop's URL handler, the message box, the platform's window
// manager hints and autostart entry, and Qt's screens. Call once the application object exists.
FormEnvironment systemEnvironment();

// Where this build keeps the settings file, for this user. Call once the application object
// exists.
SettingsLocation::Location builtSettingsLocation();
