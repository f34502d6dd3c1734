#include "applicationidentity.h"
#include "filestore.h"
#include "platform.h"
#include "startupenvironment.h"
#include "systemenvironment.h"
#include "tform1.h"

#include <QApplication>
#include <QSessionManager>

#include <utility>

int main(int argc, char *argv[]) {
    StartupEnvironment::choosePlatform();
    QApplication app(argc, argv);
    ApplicationIdentity::apply();

    FormEnvironment environment = systemEnvironment();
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
