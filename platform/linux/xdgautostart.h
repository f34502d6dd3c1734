#pragma once

#include "autostart.h"

#include <QByteArray>
#include <QString>

// The autostart entry of freedesktop.org desktops: "Quorvane.desktop" in the "autostart" folder of
// the first folder of $XDG_CONFIG_DIRS (by default /etc/xdg). The folder belongs to the system and
// is never created here.
class XdgAutostart final : public Autostart {
public:
    void apply(bool enabled) override;

    // Where the entry lives, as the environment says now.
    static QString entryPath();
    // The entry's text for an executable path: Exec quoted and escaped as desktop entries need,
    // and TryExec naming the same file, so the entry does nothing once the file is gone.
    static QByteArray desktopEntry(const QString &executablePath);
};
