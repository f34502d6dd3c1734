#include "applicationidentity.h"
#include "platform.h"
#include "startupenvironment.h"
#include "systemenvironment.h"
#include "tform1.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char *argv[]) {
    StartupEnvironment::choosePlatform();
    QApplication app(argc, argv);
    ApplicationIdentity::apply();

    TForm1 form(systemEnvironment());
    // A logout, a shutdown or a termination signal closes the clock as F5 does, so it keeps the
    // place it was dragged to.
    Platform::onTerminationRequest(&form, [&form] { form.closeAtSystemRequest(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager &) { form.closeAtSystemRequest(); });
    form.show();
    return QApplication::exec();
}
