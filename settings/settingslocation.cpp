#include "settingslocation.h"

#include <QCoreApplication>
#include <QDir>

namespace SettingsLocation {
namespace {

const QString FileName = QStringLiteral("Quorvane.ini");

// folder/name, with no doubled separator when the folder ends in one ("/", or "/home/jo/" as a
// user may write it).
QString joined(QString folder, const QString &name) {
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + name;
}

QString configHome(const Environment &environment) {
    if (QDir::isAbsolutePath(environment.xdgConfigHome))
        return environment.xdgConfigHome;
    return joined(environment.home, QStringLiteral(".config"));
}

} // namespace

Location locate(Placement placement, const Environment &environment) {
    switch (placement) {
    case Placement::BesideExecutable:
        return {joined(environment.executableFolder, FileName), IniFile::MissingFolder::Refuse};
    case Placement::UserConfig:
        break;
    }
    return {joined(joined(configHome(environment), QStringLiteral("quorvane")), FileName),
            IniFile::MissingFolder::Create};
}

Environment current() {
    return {QCoreApplication::applicationDirPath(), qEnvironmentVariable("XDG_CONFIG_HOME"),
            QDir::homePath()};
}

} // namespace SettingsLocation
