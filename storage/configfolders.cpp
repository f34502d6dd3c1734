/*
 * Builds XDG configuration paths from plain strings: user and system pick a folder by the rules or
 * fall back to fixed defaults, and joined appends names.
 */
#include "configfolders.h"

#include <QDir>
#include <QStringList>

namespace ConfigFolders {

QString joined(QString folder, const QString &name) {
    // One character is always kept, so "/" stays "/" and gives "/name", while "/a//" gives
    // "/a/name".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + name;
}

QString user(const QString &xdgConfigHome, const QString &home) {
    if (QDir::isAbsolutePath(xdgConfigHome))
        return xdgConfigHome;
    return joined(home, QStringLiteral(".config"));
}

QString system(const QString &xdgConfigDirs) {
    const QStringList folders = xdgConfigDirs.split(u':', Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        if (QDir::isAbsolutePath(folder))
            return folder;
    }
    return QStringLiteral("/etc/xdg");
}

} // namespace ConfigFolders
