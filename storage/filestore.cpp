#include "filestore.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

namespace FileStore {

Contents read(const QString &path) {
    return LocalFile::readRegular(path, MaxFileSize);
}

namespace {

enum class Outcome { Replaced, Refused, RenameFailed };

// One attempt: the bytes through a temporary file in the folder, flushed to disk, renamed over
// the file.
Outcome writeAndRename(const QString &path, const QByteArray &bytes,
                       std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile file(path);
    // No direct-write fallback: writing into the old file in place could leave it truncated.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::Refused;
    if (permissions && !file.setPermissions(*permissions)) {
        file.cancelWriting();
        return Outcome::Refused;
    }
    // commit() renames even when its own final flush fails (a full disk would leave a cut-off
    // file in place of the old one) and ignores a failed sync: flush and sync here and check.
    if (file.write(bytes) != bytes.size() || !file.flush() || !LocalFile::syncToDisk(file)) {
        file.cancelWriting();
        return Outcome::Refused;
    }
    return file.commit() ? Outcome::Replaced : Outcome::RenameFailed;
}

// Windows refuses to rename over a file that someone holds open without sharing its deletion:
// another copy of the program in the middle of its own replace, a virus scanner, a backup
// program. Such a refusal passes within moments, so the save is tried again for a short while
// before it counts as refused. Everything before the rename is checked on each attempt anew.
constexpr int RenameAttempts = 50;
constexpr unsigned long RenameRetryDelayMs = 10;

} // namespace

bool replace(const QString &path, const QByteArray &bytes,
             std::optional<QFileDevice::Permissions> permissions) {
    // A file this large would read back as unreadable.
    if (bytes.size() > MaxFileSize)
        return false;
    for (int attempt = 1;; ++attempt) {
        // The rename would put a file in the place of a FIFO, socket or device, and would
        // succeed over a read-only file in a writable folder: both have to refuse the write.
        const LocalFile::Kind kind = LocalFile::kindAt(path);
        if (kind == LocalFile::Kind::Other)
            return false;
        if (kind == LocalFile::Kind::Regular && !QFileInfo(path).isWritable())
            return false;

        const Outcome outcome = writeAndRename(path, bytes, permissions);
        if (outcome == Outcome::Refused)
            return false;
        if (outcome == Outcome::Replaced)
            break;
        if (attempt == RenameAttempts)
            return false;
        QThread::msleep(RenameRetryDelayMs);
    }
    // The rename happened in the folder of the file the path leads to (a link's target).
    const QString renamed = QFileInfo(path).canonicalFilePath();
    return LocalFile::syncFolder(QFileInfo(renamed.isEmpty() ? path : renamed).absolutePath());
}

void removeStaleTemporaries(const QString &path, std::chrono::seconds olderThan) {
    const QFileInfo file(path);
    // QSaveFile's temporary file: the name, a dot and six letters in the place of "XXXXXX".
    const QRegularExpression temporaryName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.[A-Za-z]{6}")));
    const QDateTime staleBefore =
        QDateTime::currentDateTimeUtc().addSecs(-qint64(olderThan.count()));
    // The name filter leaves the folder's other files (the executable's folder may hold many)
    // unlooked-at: only names of the temporary file's length are matched and examined.
    QDirIterator entries(file.absolutePath(), {file.fileName() + QStringLiteral(".??????")},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QFileInfo candidate(entries.next());
        // A link of that name is someone's own, whatever it leads to.
        if (!temporaryName.match(candidate.fileName()).hasMatch() || candidate.isSymLink() ||
            !candidate.isFile())
            continue;
        if (candidate.lastModified() <= staleBefore)
            QFile::remove(candidate.absoluteFilePath());
    }
}

bool makeFolders(const QString &folder) {
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink())
        return false;
    const QString parent = info.absolutePath();
    // The root has itself as its parent and always exists, which ends the walk upwards.
    if (parent == info.absoluteFilePath() || !makeFolders(parent))
        return false;
    const QFileDevice::Permissions privateFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    return QDir().mkdir(info.absoluteFilePath(), privateFolder) || QFileInfo(folder).isDir();
}

} // namespace FileStore
