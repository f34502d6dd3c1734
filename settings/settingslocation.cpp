/*
 * Turns a placement and the environment into the settings file's path and the rule for a missing
 * folder: beside the executable the folder must already exist, while the per-user file sits in a
 * "quorvane" folder under the user's configuration folder, made on save.
 */
#include "settingslocation.h"

#include "configfolders.h"

#include <QCoreApplication>
#include <QDir>

namespace SettingsLocation {
namespace {

const QString FileName = QStringLiteral("Quorvane.ini");

using ConfigFolders::joined;

} // namespace

Location locate(Placement placement, const Environment &environment) {
    switch (placement) {
    case Placement::BesideExecutable:
        return {joined(environment.executableFolder, FileName), IniFile::MissingFolder::Refuse};
    case Placement::UserConfig:
        break;
    }
    const QString configHome = ConfigFolders::user(environment.xdgConfigHome, environment.home);
    return {joined(joined(configHome, QStringLiteral("quorvane")), FileName),
            IniFile::MissingFolder::Create};
}

Environment current() {
    return {QCoreApplication::applicationDirPath(), qEnvironmentVariable("XDG_CONFIG_HOME"),
            QDir::homePath()};
}

} // namespace SettingsLocation
