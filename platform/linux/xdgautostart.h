#pragma once

#include "autostart.h"

#include <QByteArray>
#include <QString>

// The autostart entry of freedesktop.org desktops, "Quorvane.desktop" in an "autostart" folder:
// for the machine, in the first folder of $XDG_CONFIG_DIRS (by default /etc/xdg), which belongs to
// the system and is never created here; for the user, in $XDG_CONFIG_HOME (by default ~/.config),
// made when missing as the settings folder is.
class XdgAutostart final : public Autostart {
public:
    // What the entry's place depends on; current() reads it from the running program's
    // environment.
    struct Environment {
        QString xdgConfigHome; // as set, empty when unset
        QString xdgConfigDirs; // as set, empty when unset
        QString home;          // the user's home folder

        static Environment current();
    };

    explicit XdgAutostart(Scope scope);

    void apply(bool enabled) override;

    // Where the entry of the scope lives.
    static QString entryPath(Scope scope, const Environment &environment);
    // The entry's text for an executable path: Exec quoted and escaped as desktop entries need,
    // and TryExec naming the same file, so the entry does nothing once the file is gone.
    static QByteArray desktopEntry(const QString &executablePath);

private:
    Scope m_scope;
};
