#pragma once

#include "autostart.h"

#include <QString>

// The autostart value of Windows: "Quorvane" under a Run key, a REG_SZ holding the command line
// that starts the executable: its full path in quotes, so that a path with blanks cannot be read
// as a shorter program and its arguments. The machine's Run key (HKEY_LOCAL_MACHINE) belongs to
// the system, needs an administrator and is never created here; the user's
// (HKEY_CURRENT_USER) is the user's own and made when missing.
class RegistryAutostart final : public Autostart {
public:
    // The entry for the running executable.
    explicit RegistryAutostart(Scope scope);
    // The entry for another path (tests store one outside the ANSI code page).
    RegistryAutostart(Scope scope, QString executablePath);

    void apply(bool enabled) override;

    // The data of the value for an executable path.
    static QString command(const QString &executablePath);

    static constexpr wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr wchar_t ValueName[] = L"Quorvane";

private:
    Scope m_scope;
    QString m_executablePath;
};
