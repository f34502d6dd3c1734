#include "registryautostart.h"

#include <QCoreApplication>
#include <QDir>

#include <windows.h>

#include <utility>

namespace {

// The open Run key of the scope, flushed and closed however the operation ends.
class OpenKey {
public:
    // Full access, as the value is both written and deleted. The machine's key is never made;
    // the user's is made when it is to be written and missing.
    OpenKey(Autostart::Scope scope, bool forWriting) {
        const bool user = scope == Autostart::Scope::User;
        const HKEY root = user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        const LSTATUS status =
            user && forWriting
                ? RegCreateKeyExW(root, RegistryAutostart::RunKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &m_key, nullptr)
                : RegOpenKeyExW(root, RegistryAutostart::RunKey, 0, KEY_ALL_ACCESS, &m_key);
        if (status != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~OpenKey() {
        if (!m_key)
            return;
        // The change reaches the registry's store before the program can be ended.
        RegFlushKey(m_key);
        RegCloseKey(m_key);
    }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

RegistryAutostart::RegistryAutostart(Scope scope)
    : RegistryAutostart(scope, QDir::toNativeSeparators(QCoreApplication::applicationFilePath())) {}

RegistryAutostart::RegistryAutostart(Scope scope, QString executablePath)
    : m_scope(scope)
    , m_executablePath(std::move(executablePath)) {}

QString RegistryAutostart::command(const QString &executablePath) {
    // A Windows path cannot hold a quote, so the quotes need no escapes.
    return u'"' + executablePath + u'"';
}

void RegistryAutostart::apply(bool enabled) {
    const OpenKey key(m_scope, enabled);
    if (!enabled) {
        // Nothing to report: no key, no value, or no right to delete it all leave it as it is.
        if (key.get())
            RegDeleteValueW(key.get(), ValueName);
        return;
    }
    // UTF-16, so that a path outside the ANSI code page is stored as it is; the data ends with
    // its terminating zero.
    const std::wstring data = command(m_executablePath).toStdWString();
    const auto size = DWORD((data.size() + 1) * sizeof(wchar_t));
    if (!key.get() ||
        RegSetValueExW(key.get(), ValueName, 0, REG_SZ,
                       reinterpret_cast<const BYTE *>(data.c_str()), size) != ERROR_SUCCESS)
        throw AutostartRefused();
}
