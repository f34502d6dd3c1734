#pragma once

#include "autostart.h"

#include <QString>

// The autostart value of Windows: "Quorvane" under the machine-wide Run key (HKEY_LOCAL_MACHINE), a
// REG_SZ holding the executable's full path without quotes. The key belongs to the system and is
// never created here; writing it needs an administrator.
class RegistryAutostart final : public Autostart {
public:
    // The entry for the running executable.
    RegistryAutostart();
    // The entry for another path (tests store one outside the ANSI code page).
    explicit RegistryAutostart(QString executablePath);

    void apply(bool enabled) override;

    static constexpr wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr wchar_t ValueName[] = L"Quorvane";

private:
    QString m_executablePath;
};
