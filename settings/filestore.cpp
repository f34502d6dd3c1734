#include "filestore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace FileStore {

std::optional<QByteArray> read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool replace(const QString &path, const QByteArray &bytes,
             std::optional<QFileDevice::Permissions> permissions) {
    const QFileInfo existing(path);
    // The rename would succeed over a read-only file in a writable folder; the file's own
    // protection has to refuse the write as well.
    if (existing.exists() && !existing.isWritable())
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
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace FileStore
