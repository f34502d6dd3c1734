#include "applicationidentity.h"
#include "startupenvironment.h"
#include "systemenvironment.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    StartupEnvironment::choosePlatform();
    QApplication app(argc, argv);
    ApplicationIdentity::apply();

    TForm1 form(systemEnvironment());
    form.show();
    return QApplication::exec();
}
