#pragma once

#include "formenvironment.h"

// The main window's environment in the running program: the system clock, the settings file
// where this build keeps it, the desktop's URL handler, the message box, the platform's window
// manager hints and autostart entry, and Qt's screens. Call once the application object exists.
FormEnvironment systemEnvironment();
