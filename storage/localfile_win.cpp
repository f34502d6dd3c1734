#include "localfile.h"

#include <QDir>

#include <io.h>
#include <windows.h>

#include <string>

namespace LocalFile {
namespace {

std::wstring nativePath(const QString &path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

bool isMissingError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

// Closes a handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle) {}
    ~Handle() {
        if (isValid())
            CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return m_handle; }
    bool isValid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// A file on a disk, not a folder: pipes, consoles and devices open as other types.
bool isRegular(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &information) &&
           !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

Kind kindAt(const QString &path) {
    // No access asked for: only the file's type is read, which never blocks and has no effect on
    // a device. Symbolic links are followed; folders open only with backup semantics.
    const Handle handle(CreateFileW(nativePath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.isValid())
        return isMissingError(GetLastError()) ? Kind::Missing : Kind::Other;
    return isRegular(handle.get()) ? Kind::Regular : Kind::Other;
}

Contents readRegular(const QString &path, qint64 maxBytes) {
    // Another program may be writing the file or replacing it as we read: share everything, so
    // that neither side is refused.
    const Handle handle(CreateFileW(nativePath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!handle.isValid()) {
        return isMissingError(GetLastError()) ? Contents{Contents::State::Missing, {}}
                                              : Contents::unreadable();
    }
    LARGE_INTEGER size{};
    if (!isRegular(handle.get()) || !GetFileSizeEx(handle.get(), &size) || size.QuadPart > maxBytes)
        return Contents::unreadable();

    return readCapped(size.QuadPart, maxBytes, [&handle](char *buffer, qsizetype capacity) {
        DWORD got = 0;
        if (!ReadFile(handle.get(), buffer, DWORD(capacity), &got, nullptr))
            return qint64(-1);
        return qint64(got);
    });
}

bool syncToDisk(QFileDevice &file) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
}

bool syncFolder(const QString &folder) {
    // The rename that replaced the file is an entry of the folder: flushing the folder writes it
    // through, as MOVEFILE_WRITE_THROUGH would for a move between volumes. Flushing needs write
    // access to the folder itself, which the rename did not; where it is denied, or the file
    // system cannot flush folders, there is nothing more to do.
    const Handle handle(CreateFileW(nativePath(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.isValid())
        return GetLastError() == ERROR_ACCESS_DENIED;
    if (FlushFileBuffers(handle.get()))
        return true;
    const DWORD error = GetLastError();
    return error == ERROR_INVALID_FUNCTION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_NOT_SUPPORTED;
}

} // namespace LocalFile
