#include "applicationidentity.h"
#include "filestore.h"
#include "platform.h"
#include "startupenvironment.h"
#include "systemenvironment.h"
#include "tform1.h"

#include <QApplication>
#include <QSessionManager>

#include <utility>

namespace {

// Chosen when the program is built (QUORVANE_SETTINGS_LOCATION, QUORVANE_AUTOSTART_SCOPE): a copy
// in a folder of its own keeps its settings there and writes the machine's autostart entry; an
// installed program keeps them in each user's folder and writes each user's own entry (the
// Windows installer's program keeps them beside itself, as it always has).
constexpr SettingsLocation::Placement Settings =
    QUORVANE_SETTINGS_PER_USER ? SettingsLocation::Placement::UserConfig
                               : SettingsLocation::Placement::BesideExecutable;
constexpr Autostart::Scope AutostartScope =
    QUORVANE_AUTOSTART_PER_USER ? Autostart::Scope::User : Autostart::Scope::Machine;

} // namespace

int main(int argc, char *argv[]) {
    StartupEnvironment::choosePlatform();
    QApplication app(argc, argv);
    ApplicationIdentity::apply();

    FormEnvironment environment = systemEnvironment(Settings, AutostartScope);
    // Saves that a crash or a power cut interrupted may have left their temporary files.
    FileStore::removeStaleTemporaries(environment.settingsPath);
    TForm1 form(std::move(environment));
    // A logout, a shutdown or a termination signal closes the clock as F5 does, so it keeps the
    // place it was dragged to.
    Platform::onTerminationRequest(&form, [&form] { form.closeAtSystemRequest(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager &) { form.closeAtSystemRequest(); });
    form.show();
    return QApplication::exec();
}
