#pragma once

#include "autostart.h"
#include "formenvironment.h"
#include "settingslocation.h"

// The main window's environment in the running program: the system clock, the settings file
// found where this build keeps it, the desktop's URL handler, the message box, the platform's
// window manager hints and its autostart entry of the scope, and Qt's screens. Call once the
// application object exists.
FormEnvironment systemEnvironment(const SettingsLocation::Location &settingsFile,
                                  Autostart::Scope autostart);
