#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// Whole-file reads and atomic whole-file replacement.
namespace FileStore {

// The file's bytes; nullopt when it is missing or cannot be read.
std::optional<QByteArray> read(const QString &path);

// Replaces the file through a temporary file in its folder that is flushed to disk and then
// renamed over it, so a failure at any point leaves the old file whole. A file that is not
// writable and a folder we may not create the temporary file in refuse the write. permissions,
// when given, are the new file's; otherwise an existing file keeps its own. Returns false when
// the file was not replaced.
bool replace(const QString &path, const QByteArray &bytes,
             std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace FileStore
