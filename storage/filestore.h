#pragma once

#include "localfile.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <chrono>
#include <optional>

// Whole-file reads and atomic whole-file replacement of small files. Only a regular file (or a
// link to one) of at most MaxFileSize bytes is a file here: anything else at the path reads as
// unreadable and is never replaced, so a FIFO cannot block us, a device or a huge file cannot
// fill the memory, and nothing we cannot read whole is overwritten by a shortened copy.
namespace FileStore {

// Far beyond any settings file or desktop entry a person writes, small enough to hold at once.
inline constexpr qint64 MaxFileSize = 1024 * 1024;

using Contents = LocalFile::Contents;

Contents read(const QString &path);

// Replaces the file with one rename of a temporary file beside it, named after it with a marker
// of the program's own (Quorvane.ini.quorvane-tmp-<random>), written and flushed to disk first.
// The folder is synced after the rename, so once this returns true the new file survives a power
// cut where the system lets the folder be synced. A failure at any point leaves the old file whole
// and no temporary file behind. A file that is not writable, a folder we may not create the
// temporary file in, anything at the path that is not a regular file, and bytes beyond
// MaxFileSize refuse the write. permissions, when given, are the new file's; otherwise an
// existing file keeps its own. A link stays a link: the file it leads to is replaced. Returns
// false when refused.
bool replace(const QString &path, const QByteArray &bytes,
             std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// A replace cut short between the temporary file's creation and its rename (a power cut, a
// kill) leaves the temporary file behind. This removes such leftovers of the file at path:
// regular files in its folder named as replace names them and last changed at least olderThan
// ago, so that a replace in progress in another running copy is never touched. Nothing else is
// removed, not even files named as other programs name their temporary files (the file's name, a
// dot and six letters), which cannot be told from a user's own Quorvane.ini.backup; what cannot
// be removed stays.
void removeStaleTemporaries(const QString &path,
                            std::chrono::seconds olderThan = std::chrono::minutes(1));

// Makes the folder and whichever folders above it are missing, each readable and writable by the
// user alone, as the XDG base directory rules ask of the folders they make. True when the folder
// exists afterwards (also when someone else made it meanwhile); false when something else is in
// the way or a folder may not be made.
bool makeFolders(const QString &folder);

} // namespace FileStore
