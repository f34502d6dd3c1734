#pragma once

#include "formenvironment.h"

// The main window's environment in the running program: the system clock, the settings file
// where this build keeps it, the desktop's URL handler, the message box, and the platform's window
// manager hints and autostart entry. Call once the application object exists.
FormEnvironment systemEnvironment();
