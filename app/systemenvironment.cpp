#include "systemenvironment.h"

#include "errordisplay.h"
#include "platform.h"
#include "qtscreenlayout.h"
#include "settingslocation.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// Chosen when the program is built (QUORVANE_SETTINGS_LOCATION).
constexpr SettingsLocation::Placement BuiltPlacement =
    QUORVANE_SETTINGS_PER_USER ? SettingsLocation::Placement::UserConfig
                               : SettingsLocation::Placement::BesideExecutable;

} // namespace

FormEnvironment systemEnvironment() {
    FormEnvironment environment;
    environment.clock = Platform::wallClock();
    const SettingsLocation::Location settings =
        SettingsLocation::locate(BuiltPlacement, SettingsLocation::current());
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
