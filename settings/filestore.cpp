#include "filestore.h"

#include <QFileInfo>
#include <QSaveFile>

namespace FileStore {

Contents read(const QString &path) {
    return LocalFile::readRegular(path, MaxFileSize);
}

bool replace(const QString &path, const QByteArray &bytes,
             std::optional<QFileDevice::Permissions> permissions) {
    // A file this large would read back as unreadable.
    if (bytes.size() > MaxFileSize)
        return false;
    // The rename would put a file in the place of a FIFO, socket or device, and would succeed
    // over a read-only file in a writable folder: both have to refuse the write.
    const LocalFile::Kind kind = LocalFile::kindAt(path);
    if (kind == LocalFile::Kind::Other)
        return false;
    if (kind == LocalFile::Kind::Regular && !QFileInfo(path).isWritable())
        return false;

    QSaveFile file(path);
    // No direct-write fallback: writing into the old file in place could leave it truncated.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (permissions && !file.setPermissions(*permissions)) {
        file.cancelWriting();
        return false;
    }
    // commit() renames even when its own final flush fails (a full disk would leave a cut-off
    // file in place of the old one) and ignores a failed sync: flush and sync here and check.
    if (file.write(bytes) != bytes.size() || !file.flush() || !LocalFile::syncToDisk(file)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // The rename happened in the folder of the file the path leads to (a link's target).
    const QString renamed = QFileInfo(path).canonicalFilePath();
    return LocalFile::syncFolder(QFileInfo(renamed.isEmpty() ? path : renamed).absolutePath());
}

} // namespace FileStore
