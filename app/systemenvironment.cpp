#include "systemenvironment.h"

#include "errordisplay.h"
#include "platform.h"
#include "qtscreenlayout.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// Chosen when the program is built (QUORVANE_SETTINGS_LOCATION).
constexpr SettingsLocation::Placement BuiltPlacement =
    QUORVANE_SETTINGS_PER_USER ? SettingsLocation::Placement::UserConfig
                               : SettingsLocation::Placement::BesideExecutable;

} // namespace

SettingsLocation::Location builtSettingsLocation() {
    return SettingsLocation::locate(BuiltPlacement, SettingsLocation::current());
}

FormEnvironment systemEnvironment() {
    FormEnvironment environment;
    environment.clock = [] {
        return QTime::currentTime();
    };
    const SettingsLocation::Location settings = builtSettingsLocation();
    environment.settingsPath = settings.path;
    environment.settingsFolder = settings.missingFolder;
    // A desktop without a handler for the address shows nothing; neither does the program.
    environment.openUrl = [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    };
    environment.presentError = ErrorDisplay::showMessageBox;
    environment.reportUnattended = ErrorDisplay::printToStandardError;
    environment.windowManager = Platform::windowManagerHints();
    environment.autostart = Platform::autostart();
    environment.screens = std::make_unique<QtScreenLayout>();
    return environment;
}
