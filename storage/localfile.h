#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// The few file-system calls the settings file and the autostart entry need that Qt does not offer
// in a form that is safe against whatever may sit at the path: a FIFO that would block an open, a
// device that never ends, a file too large to hold. This is the one place with system calls;
// another system brings its own implementation of these functions.
namespace LocalFile {

enum class Kind {
    Missing, // nothing there, also a dangling link or a missing folder
    Regular, // a regular file, or a link that leads to one
    Other,   // a folder, FIFO, socket, device or anything else
};

// What is at path, following links, found without opening it.
Kind kindAt(const QString &path);

struct Contents {
    enum class State { Missing, Read, Unreadable };
    State state = State::Missing;
    QByteArray bytes; // when Read

    bool exists() const { return state != State::Missing; }

    static Contents unreadable() { return Contents{State::Unreadable, {}}; }
};

// The rest of a file whose size was last seen as expectedSize, read with readSome(buffer,
// capacity), which returns the bytes it read, 0 at the end and a negative number on an error.
// The file may grow meanwhile: at most one byte past maxBytes is read to notice that, and such a
// file is Unreadable, as is a failed read.
template <typename ReadSome>
Contents readCapped(qint64 expectedSize, qint64 maxBytes, ReadSome readSome) {
    QByteArray bytes(qsizetype(expectedSize) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                return Contents::unreadable();
            bytes.resize(qMin<qsizetype>(qsizetype(maxBytes) + 1, filled * 2 + 1));
        }
        const qint64 got = readSome(bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            return Contents::unreadable();
        if (got == 0)
            break;
        filled += qsizetype(got);
    }
    bytes.truncate(filled);
    return Contents{Contents::State::Read, bytes};
}

// The bytes of the regular file at path (following links). Anything that is not a regular file,
// a file larger than maxBytes and a failed read are Unreadable. Never blocks on a FIFO or a
// device and never holds more than maxBytes + 1 bytes.
Contents readRegular(const QString &path, qint64 maxBytes);

// Writes bytes into a new file at path and forces them to the disk. The file is made only where
// nothing is (no link is followed, nothing is replaced). With permissions, it is the user's alone
// while it is written and has exactly those in the end; without, the system's default for new
// files. A file that cannot be written whole is removed again. False when anything fails.
bool writeNewFile(const QString &path, const QByteArray &bytes,
                  std::optional<QFileDevice::Permissions> permissions);

enum class Rename {
    Done,
    Busy,    // refused only because someone holds one of the files open for a moment
    Refused, // refused for good: waiting would change nothing
};

// Renames the file from over the file to in one step, so that to is always either the old or the
// new file. Only Windows refuses a rename over a file someone holds open; elsewhere an open file
// is no obstacle and no refusal is Busy.
Rename renameOver(const QString &from, const QString &to);

// Forces the folder's entries to the disk, so that a rename in it survives a power cut, as far as
// the system and our rights let us (a folder we may not read or a file system that cannot sync
// folders is left as it is).
void syncFolder(const QString &folder);

} // namespace LocalFile
