#include "localfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LocalFile {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes the descriptor now; false when the close reports an error (a write that failed
    // late, on a network file system).
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool syncDescriptor(int fd) {
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool writeAll(int fd, const QByteArray &bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t done =
            ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        written += qsizetype(done);
    }
    return true;
}

// The mode bits of Qt's permissions: the owner's, the group's and the others' (the "user" ones
// only say what the caller may do).
mode_t modeOf(QFileDevice::Permissions permissions) {
    const auto bits = unsigned(permissions.toInt());
    return mode_t(((bits & 0x7000) >> 6) | ((bits & 0x0070) >> 1) | (bits & 0x0007));
}

} // namespace

Kind kindAt(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? Kind::Missing : Kind::Other;
    return S_ISREG(status.st_mode) ? Kind::Regular : Kind::Other;
}

Contents readRegular(const QString &path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    // Look before opening: opening a device can have effects of its own (a tape rewinds).
    switch (kindAt(path)) {
    case Kind::Missing:
        return Contents{Contents::State::Missing, {}};
    case Kind::Other:
        return Contents::unreadable();
    case Kind::Regular:
        break;
    }
    // Something else may have taken the file's place since: O_NONBLOCK keeps the open of a FIFO
    // from waiting for a writer, and the descriptor's own type is checked again.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Contents{Contents::State::Missing, {}};
        return Contents::unreadable();
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxBytes)
        return Contents::unreadable();
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Contents::unreadable();

    return readCapped(status.st_size, maxBytes, [&fd](char *buffer, qsizetype capacity) {
        for (;;) {
            const ssize_t got = ::read(fd.get(), buffer, size_t(capacity));
            if (got >= 0 || errno != EINTR)
                return qint64(got);
        }
    });
}

bool writeNewFile(const QString &path, const QByteArray &bytes,
                  std::optional<QFileDevice::Permissions> permissions) {
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL also refuses a link at the name, whatever it leads to.
    Descriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         permissions ? mode_t(0600) : mode_t(0666)));
    if (fd.get() < 0)
        return false;
    const bool written = writeAll(fd.get(), bytes) &&
                         (!permissions || ::fchmod(fd.get(), modeOf(*permissions)) == 0) &&
                         syncDescriptor(fd.get());
    if (fd.close() && written)
        return true;
    ::unlink(name.constData());
    return false;
}

Rename renameOver(const QString &from, const QString &to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? Rename::Done
               : Rename::Refused;
}

void syncFolder(const QString &folder) {
    const Descriptor fd(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        syncDescriptor(fd.get());
}

} // namespace LocalFile
