#include "applicationidentity.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QStringList>

void ApplicationIdentity::apply() {
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(Title));
    // Lets desktops match the windows to the launcher's entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));

    QIcon icon;
    icon.addFile(QStringLiteral(":/images/icon16.png"));
    icon.addFile(QStringLiteral(":/images/icon32.png"));
    QApplication::setWindowIcon(icon);

    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}
