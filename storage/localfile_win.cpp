#include "localfile.h"

#include <QDir>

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
    // Closes the handle now; false when the close reports an error.
    bool close() {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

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

bool writeAll(HANDLE handle, const QByteArray &bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        DWORD done = 0;
        if (!WriteFile(handle, bytes.constData() + written, DWORD(bytes.size() - written), &done,
                       nullptr) ||
            done == 0)
            return false;
        written += qsizetype(done);
    }
    return true;
}

// Windows refuses to rename over a file that is open with "access denied", the same error as for
// a file we have no right to delete. Asking for that right tells them apart: granted, or refused
// because a holder does not share deletion, the file's being open is what stood in the way.
bool deniedOnlyWhileOpen(const QString &path) {
    const Handle handle(CreateFileW(nativePath(path).c_str(), DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    return handle.isValid() || GetLastError() == ERROR_SHARING_VIOLATION;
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

bool writeNewFile(const QString &path, const QByteArray &bytes,
                  std::optional<QFileDevice::Permissions> permissions) {
    // Of the permissions, Windows keeps only whether anyone may write (the read-only attribute);
    // the file's access list is the one it inherits from its folder, as for any new file.
    const QFileDevice::Permissions anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                              QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const DWORD attributes =
        permissions && !(*permissions & anyWrite) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    const std::wstring name = nativePath(path);
    // Shared with no one while it is written: nothing reads a half-written file. CREATE_NEW also
    // refuses a link at the name.
    Handle handle(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
    if (!handle.isValid())
        return false;
    const bool written = writeAll(handle.get(), bytes) && FlushFileBuffers(handle.get());
    if (handle.close() && written)
        return true;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(name.c_str());
    return false;
}

Rename renameOver(const QString &from, const QString &to) {
    // Write-through: the call returns once the move is on the disk.
    if (MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Rename::Done;
    switch (GetLastError()) {
    // A virus scanner, a backup program, an indexer or another copy of the program holds one of
    // the files for a moment.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Rename::Busy;
    case ERROR_ACCESS_DENIED:
        return deniedOnlyWhileOpen(to) ? Rename::Busy : Rename::Refused;
    default:
        return Rename::Refused;
    }
}

void syncFolder(const QString &folder) {
    // Flushing a folder needs write access to the folder itself, which the rename did not; where
    // it is denied, or the file system cannot flush folders, there is nothing more to do.
    const Handle handle(CreateFileW(nativePath(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle.isValid())
        FlushFileBuffers(handle.get());
}

} // namespace LocalFile
