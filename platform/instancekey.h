#pragma once

#include <QString>

// The name that identifies one clock: its settings file, as the file system resolves it, and the
// desktop session it shows in. A short hash, the same for every way of writing the path.
namespace InstanceKey {

// The settings file's path with every link and "." or ".." resolved: the file's own when it
// exists, its folder's plus the file name when only the folder does, and the absolute path as
// given when not even the folder exists yet.
QString canonicalPath(const QString &settingsPath);

// 32 hexadecimal digits for the settings file and the session. On a file system that ignores
// case (Windows), two spellings of one path must give one key: pass Qt::CaseInsensitive there.
QString of(const QString &settingsPath, const QString &session, Qt::CaseSensitivity pathCase);

// The session of an X display name: ":0", ":0.0" and ":0.1" are screens of one server, so one
// session; ":1" or "host:0" are others.
QString x11Session(const QString &display);

} // namespace InstanceKey
