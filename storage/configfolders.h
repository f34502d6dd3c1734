#pragma once

#include <QString>

// The configuration folders of the XDG base directory rules, which hold the settings file of the
// installed program and the autostart entries.
namespace ConfigFolders {

// folder/name, with no doubled separator when the folder ends in one ("/", or "/home/jo/" as a
// user may write it).
QString joined(QString folder, const QString &name);

// The user's own: $XDG_CONFIG_HOME (as set, empty when unset) when it is an absolute path, else
// ~/.config under home; the rules ignore a relative one.
QString user(const QString &xdgConfigHome, const QString &home);

// The system's most important one: the first absolute folder of $XDG_CONFIG_DIRS (as set, empty
// when unset), else /etc/xdg; relative and empty entries do not count.
QString system(const QString &xdgConfigDirs);

} // namespace ConfigFolders
