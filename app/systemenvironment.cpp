/*
 * Fills a FormEnvironment with the running program's services: the platform's wall clock and
 * window manager hints, the settings file's path and folder from the location found, the desktop's
 * URL opener, error display by message box and on standard error, the autostart entry of the given
 * scope, and Qt's screen layout.
 */
#include "systemenvironment.h"

#include "errordisplay.h"
#include "platform.h"
#include "qtscreenlayout.h"

#include <QDesktopServices>
#include <QUrl>

FormEnvironment systemEnvironment(const SettingsLocation::Location &settingsFile,
                                  Autostart::Scope autostart) {
    FormEnvironment environment;
    environment.clock = Platform::wallClock();
    environment.settingsPath = settingsFile.path;
    environment.settingsFolder = settingsFile.missingFolder;
    // A desktop without a handler for the address shows nothing; neither does the program.
    environment.openUrl = [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    };
    environment.presentError = ErrorDisplay::showMessageBox;
    environment.reportUnattended = ErrorDisplay::printToStandardError;
    environment.windowManager = Platform::windowManagerHints();
    environment.autostart = Platform::autostart(autostart);
    // The environment owns the screen layout through this unique_ptr.
    environment.screens = std::make_unique<QtScreenLayout>();
    return environment;
}
