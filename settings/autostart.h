#pragma once

#include <QString>

// The system-wide autostart entry: the desktop entry "Quorvane.desktop" in the "autostart" folder
// of the first folder of $XDG_CONFIG_DIRS (by default /etc/xdg), starting the running executable.
namespace Autostart {

// Writes the entry when enabled (throws SettingsError "Failed to set data for 'Quorvane'" when
// it cannot), deletes it otherwise (silently, whatever happens). Never creates the folder.
void apply(bool enabled);

// Where the entry lives, as the environment says now.
QString entryPath();

// The entry's text for an executable path, with Exec quoted and escaped as desktop entries need.
QByteArray desktopEntry(const QString &executablePath);

} // namespace Autostart
