#include "registryautostart.h"

#include <QCoreApplication>
#include <QDir>

#include <windows.h>

#include <utility>

namespace {

// The open Run key, flushed and closed however the operation ends.
class OpenKey {
public:
    OpenKey() {
        // Full access, as the value is both written and deleted; a missing key stays missing.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, RegistryAutostart::RunKey, 0, KEY_ALL_ACCESS,
                          &m_key) != ERROR_SUCCESS)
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

RegistryAutostart::RegistryAutostart()
    : RegistryAutostart(QDir::toNativeSeparators(QCoreApplication::applicationFilePath())) {}

RegistryAutostart::RegistryAutostart(QString executablePath)
    : m_executablePath(std::move(executablePath)) {}

void RegistryAutostart::apply(bool enabled) {
    const OpenKey key;
    if (!enabled) {
        // Nothing to report: no key, no value, or no right to delete it all leave it as it is.
        if (key.get())
            RegDeleteValueW(key.get(), ValueName);
        return;
    }
    // UTF-16, so that a path outside the ANSI code page is stored as it is. The data is the path
    // and its terminating zero, without quotes even when the path has blanks.
    const std::wstring data = m_executablePath.toStdWString();
    const auto size = DWORD((data.size() + 1) * sizeof(wchar_t));
    if (!key.get() ||
        RegSetValueExW(key.get(), ValueName, 0, REG_SZ,
                       reinterpret_cast<const BYTE *>(data.c_str()), size) != ERROR_SUCCESS)
        throw AutostartRefused();
}
