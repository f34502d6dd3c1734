#include "systemenvironment.h"

#include "errordisplay.h"
#include "inifile.h"
#include "platform.h"
#include "qtscreenlayout.h"

#include <QDesktopServices>
#include <QUrl>

FormEnvironment systemEnvironment() {
    FormEnvironment environment;
    environment.clock = [] {
        return QTime::currentTime();
    };
    environment.settingsPath = IniFile::besideExecutable();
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
