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

private:
    int m_fd;
};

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

bool syncToDisk(QFileDevice &file) {
    return ::fsync(file.handle()) == 0;
}

bool syncFolder(const QString &folder) {
    const Descriptor fd(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    int result = 0;
    do {
        result = ::fsync(fd.get());
    } while (result != 0 && errno == EINTR);
    return result == 0 || errno == EINVAL || errno == ENOTSUP;
}

} // namespace LocalFile
