#include "applicationidentity.h"
#include "commandline.h"
#include "errordisplay.h"
#include "filestore.h"
#include "oneclock.h"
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
    const CommandLine::Parsed command = CommandLine::parse(CommandLine::arguments(argc, argv));
    if (command.action != CommandLine::Action::Run)
        return CommandLine::answer(command);
    // Qt's xcb plugin takes the start's id out of the environment as it connects; a clock
    // already running needs it to take the focus for this start.
    const SingleInstance::Request request{qgetenv("DESKTOP_STARTUP_ID")};

    StartupEnvironment::choosePlatform();
    QApplication app(argc, argv);
    ApplicationIdentity::apply();

    // Before anything touches the settings file's folder: a clock may be running on it.
    const SettingsLocation::Location settingsFile =
        SettingsLocation::locate(Settings, SettingsLocation::current());
    const std::unique_ptr<SingleInstance> instance =
        Platform::singleInstance(settingsFile.path, command.display);
    const auto report = [](const QString &line) {
        ErrorDisplay::printToStandardError(nullptr, QGuiApplication::applicationDisplayName(),
                                           line);
    };
    if (OneClock::handedToRunningClock(*instance, request, report))
        return 0;

    FormEnvironment environment = systemEnvironment(settingsFile, AutostartScope);
    // Saves that a crash or a power cut interrupted may have left their temporary files.
    FileStore::removeStaleTemporaries(environment.settingsPath);
    TForm1 form(std::move(environment));
    // A logout, a shutdown or a termination signal closes the clock as F5 does, so it keeps the
    // place it was dragged to.
    Platform::onTerminationRequest(&form, [&form] { form.closeAtSystemRequest(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager &) { form.closeAtSystemRequest(); });
    OneClock::bringForwardOnRequest(*instance, &form);
    form.show();
    return QApplication::exec();
}
