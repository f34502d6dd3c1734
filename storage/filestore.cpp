#include "filestore.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

namespace FileStore {

Contents read(const QString &path) {
    return LocalFile::readRegular(path, MaxFileSize);
}

namespace {

// What marks a replace's temporary file, between the name of the file it replaces and random
// characters. No person names a file so, and no other program's temporary file carries it, so
// the clean-up that looks for it can never meet a file the program did not make.
const QString TemporaryMarker = QStringLiteral(".quorvane-tmp-");
const QString RandomCharacters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
constexpr int RandomLength = 12;

QString temporaryPathFor(const QString &path) {
    QString name = path + TemporaryMarker;
    for (int i = 0; i < RandomLength; ++i)
        name += RandomCharacters.at(QRandomGenerator::system()->bounded(RandomCharacters.size()));
    return name;
}

// The path of the file a chain of links leads to (the path itself when it is no link), which need
// not exist: a link to nowhere is replaced by a file where it leads. Empty for a chain too long to
// be a file's.
QString linkedFile(const QString &path) {
    constexpr int MaxLinks = 40; // as Linux follows
    QFileInfo file(path);
    for (int links = 0; links < MaxLinks && file.isSymLink(); ++links)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? QString() : file.absoluteFilePath();
}

// Windows refuses the rename for as long as someone holds the file open without sharing its
// deletion: a virus scanner that looks at the new file once it is closed, a backup program,
// another copy of the program reading it. Such a holder lets go within moments, so the rename of
// the same temporary file is tried again for a short while; nothing else is ever retried. The
// waits between the attempts vary, so that two copies saving at once do not keep meeting.
constexpr auto RenameRetryTime = std::chrono::milliseconds(500);
constexpr int RenameRetryDelayMs[] = {1, 20};

bool renameOver(const QString &temporary, const QString &file) {
    const QDeadlineTimer deadline(RenameRetryTime);
    for (;;) {
        switch (LocalFile::renameOver(temporary, file)) {
        case LocalFile::Rename::Done:
            return true;
        case LocalFile::Rename::Refused:
            return false;
        case LocalFile::Rename::Busy:
            break;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(
            QRandomGenerator::global()->bounded(RenameRetryDelayMs[0], RenameRetryDelayMs[1]));
    }
}

} // namespace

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
    // A link stays a link: the temporary file goes beside the file it leads to and replaces that.
    const QString file = linkedFile(path);
    if (file.isEmpty())
        return false;
    if (!permissions && kind == LocalFile::Kind::Regular)
        permissions = QFileInfo(file).permissions();

    const QString temporary = temporaryPathFor(file);
    if (!LocalFile::writeNewFile(temporary, bytes, permissions))
        return false;
    if (!renameOver(temporary, file)) {
        QFile::remove(temporary);
        return false;
    }
    // The file is replaced: a folder that cannot be synced leaves only the rename's way to the
    // disk to the system, which does not make the save a refusal.
    LocalFile::syncFolder(QFileInfo(file).absolutePath());
    return true;
}

void removeStaleTemporaries(const QString &path, std::chrono::seconds olderThan) {
    const QFileInfo file(path);
    const QString prefix = file.fileName() + TemporaryMarker;
    const QRegularExpression temporaryName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) + QStringLiteral("[a-z0-9]{%1}").arg(RandomLength)));
    const QDateTime staleBefore =
        QDateTime::currentDateTimeUtc().addSecs(-qint64(olderThan.count()));
    // The name filter leaves the folder's other files (the executable's folder may hold many)
    // unlooked-at.
    QDirIterator entries(file.absolutePath(), {prefix + u'*'},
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
