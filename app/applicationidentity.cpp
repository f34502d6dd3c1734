#include "applicationidentity.h"

#include "version.h"

#include <QApplication>
#include <QIcon>

void ApplicationIdentity::apply() {
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(Version::ApplicationTitle));
    // Lets desktops match the windows to the launcher's entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));

    QIcon icon;
    icon.addFile(QStringLiteral(":/images/icon16.png"));
    icon.addFile(QStringLiteral(":/images/icon32.png"));
    QApplication::setWindowIcon(icon);
}
