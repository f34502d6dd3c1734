#include "applicationidentity.h"

#include "pngpictures.h"
#include "version.h"

#include <QApplication>

void ApplicationIdentity::apply() {
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(Version::ApplicationTitle));
    // Lets desktops match the windows to the launcher's entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));

    QApplication::setWindowIcon(
        pngIcon({QStringLiteral(":/images/icon16.png"), QStringLiteral(":/images/icon32.png")}));
}
