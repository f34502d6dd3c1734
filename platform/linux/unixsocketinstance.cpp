#include "unixsocketinstance.h"

#include "instancemessage.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// A start that finds the lock taken while the holder is not yet listening (it is starting up, or
// has just ended) tries again after this.
constexpr auto RetryPause = std::chrono::milliseconds(20);
// How long the running clock waits for a connected start to send its whole request.
constexpr int RequestTimeMs = 2000;

QString systemError(const char *call, const QString &path) {
    return QStringLiteral("%1 %2: %3")
        .arg(QLatin1String(call), path, QString::fromLocal8Bit(std::strerror(errno)));
}

bool socketAddress(const QString &path, sockaddr_un &address) {
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// One later start connected to the running clock: reads its request, lets the clock come
// forward, answers and closes. A start that sends nothing complete in time is dropped.
class Connection final : public QObject {
public:
    Connection(int socket, QObject *parent,
               std::function<void(const SingleInstance::Request &)> handler)
        : QObject(parent)
        , m_socket(socket)
        , m_notifier(new QSocketNotifier(socket, QSocketNotifier::Read, this))
        , m_handler(std::move(handler)) {
        QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { read(); });
        QTimer::singleShot(RequestTimeMs, this, [this] { finish(); });
    }
    ~Connection() override { ::close(m_socket); }

private:
    void read() {
        char buffer[512];
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got <= 0) {
            finish();
            return;
        }
        m_received.append(buffer, got);
        const InstanceMessage::Decoded decoded = InstanceMessage::decode(m_received);
        if (decoded.status == InstanceMessage::Status::Incomplete)
            return;
        if (decoded.status == InstanceMessage::Status::Complete) {
            m_handler(decoded.request);
            // The start waits for these few bytes; a full buffer cannot happen.
            [[maybe_unused]] const ssize_t sent =
                ::send(m_socket, InstanceMessage::Answer, std::strlen(InstanceMessage::Answer),
                       MSG_NOSIGNAL);
        }
        finish();
    }

    void finish() {
        m_notifier->setEnabled(false);
        deleteLater();
    }

    int m_socket;
    QSocketNotifier *m_notifier;
    std::function<void(const SingleInstance::Request &)> m_handler;
    QByteArray m_received;
};

} // namespace

UnixSocketInstance::UnixSocketInstance(QString folder, QString name,
                                       std::chrono::milliseconds answerTime)
    : m_folder(std::move(folder))
    , m_name(std::move(name))
    , m_answerTime(answerTime) {}

UnixSocketInstance::~UnixSocketInstance() {
    if (m_listener >= 0) {
        // Still holding the lock, so the socket is this clock's own.
        ::unlink(QFile::encodeName(socketPath()).constData());
        ::close(m_listener);
    }
    if (m_lock >= 0)
        ::close(m_lock);
}

QString UnixSocketInstance::defaultFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime))
        return QDir::cleanPath(runtime) + QStringLiteral("/quorvane");
    return QDir::tempPath() + QStringLiteral("/quorvane-") + QString::number(::geteuid());
}

QString UnixSocketInstance::lockPath() const {
    return m_folder + u'/' + m_name + QStringLiteral(".lock");
}

QString UnixSocketInstance::socketPath() const {
    return m_folder + u'/' + m_name + QStringLiteral(".socket");
}

std::optional<QString> UnixSocketInstance::prepareFolder() const {
    const QByteArray folder = QFile::encodeName(m_folder);
    if (::mkdir(folder.constData(), 0700) == 0) {
        // The mode asked for, whatever the umask took away.
        if (::chmod(folder.constData(), 0700) != 0)
            return systemError("chmod", m_folder);
    } else if (errno != EEXIST) {
        return systemError("mkdir", m_folder);
    }
    struct stat status = {};
    if (::lstat(folder.constData(), &status) != 0)
        return systemError("lstat", m_folder);
    // Someone else's folder, a link, or one others may enter: another user could then see,
    // take or block the name.
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        return QStringLiteral("%1 is not a folder of this user's alone").arg(m_folder);
    return std::nullopt;
}

SingleInstance::Claim UnixSocketInstance::claim(const Request &request) {
    if (const auto problem = prepareFolder())
        return {Outcome::Unavailable, *problem};
    sockaddr_un address;
    if (!socketAddress(socketPath(), address))
        return {Outcome::Unavailable, QStringLiteral("the path %1 is too long").arg(socketPath())};
    m_lock = ::open(QFile::encodeName(lockPath()).constData(),
                    O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0)
        return {Outcome::Unavailable, systemError("open", lockPath())};

    const QByteArray message = InstanceMessage::encode(request);
    const Clock::time_point deadline = Clock::now() + m_answerTime;
    while (true) {
        if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
            return listen();
        if (errno != EWOULDBLOCK)
            return {Outcome::Unavailable, systemError("flock", lockPath())};
        const Attempt attempt = forward(message, deadline);
        if (attempt == Attempt::Answered || attempt == Attempt::NoAnswer ||
            Clock::now() >= deadline) {
            ::close(m_lock);
            m_lock = -1;
            if (attempt == Attempt::Answered)
                return {Outcome::Forwarded, {}};
            return {Outcome::NoAnswer, QStringLiteral("no answer within %1 ms on %2")
                                           .arg(m_answerTime.count())
                                           .arg(socketPath())};
        }
        // The holder is not listening yet, or has just ended: then the lock is free next time.
        std::this_thread::sleep_for(RetryPause);
    }
}

SingleInstance::Claim UnixSocketInstance::listen() {
    const QByteArray path = QFile::encodeName(socketPath());
    sockaddr_un address;
    socketAddress(socketPath(), address);
    // Left by a holder that crashed; the lock says none runs now.
    ::unlink(path.constData());
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listener >= 0 &&
        ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
        ::chmod(path.constData(), 0600) == 0 && ::listen(m_listener, 16) == 0)
        return {Outcome::Taken, {}};
    const QString problem = systemError("listening on", socketPath());
    // Without a socket, later starts could not reach this clock: the name is left to the next.
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
        ::unlink(path.constData());
    }
    ::close(m_lock);
    m_lock = -1;
    return {Outcome::Unavailable, problem};
}

UnixSocketInstance::Attempt UnixSocketInstance::forward(const QByteArray &request,
                                                        Clock::time_point deadline) {
    sockaddr_un address;
    socketAddress(socketPath(), address);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return Attempt::NotListening;
    const auto closed = [socket](Attempt attempt) {
        ::close(socket);
        return attempt;
    };
    // Refused or missing: no one listens (yet); EAGAIN: the holder's queue of starts is full.
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return closed(Attempt::NotListening);
    if (::send(socket, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size())
        return closed(Attempt::NotListening);

    QByteArray answer;
    pollfd waiting = {socket, POLLIN, 0};
    while (answer.size() < qsizetype(std::strlen(InstanceMessage::Answer))) {
        const int ready = ::poll(&waiting, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return closed(Attempt::NoAnswer);
        char buffer[16];
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // Closed without an answer: the holder ended while being asked.
        if (got <= 0)
            return closed(Attempt::NotListening);
        answer.append(buffer, got);
    }
    return closed(answer == InstanceMessage::Answer ? Attempt::Answered : Attempt::NotListening);
}

void UnixSocketInstance::onRequest(std::function<void(const Request &)> handler) {
    m_handler = std::move(handler);
    if (m_listener < 0 || m_notifier)
        return;
    m_notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this,
                     [this] { acceptConnections(); });
    // Starts that connected before the notifier existed are waiting in the queue already.
    QTimer::singleShot(0, this, [this] { acceptConnections(); });
}

void UnixSocketInstance::acceptConnections() {
    while (true) {
        const int connection =
            ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            return;
        // The folder keeps other users out, but not the administrator, whose starts run clocks
        // of their own.
        ucred peer = {};
        socklen_t size = sizeof peer;
        if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid()) {
            ::close(connection);
            continue;
        }
        new Connection(connection, this, [this](const Request &request) {
            if (m_handler)
                m_handler(request);
        });
    }
}
