#include "platform.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace {

// Written by the signal handler, read by the event loop: the only thing the handler does is
// write one byte, which is safe in a signal handler.
int signalSocket[2] = {-1, -1};

void noteSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

namespace Platform {

void onTerminationRequest(QObject *context, std::function<void()> handler) {
    if (signalSocket[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    // A full socket (signals arriving faster than the loop reads) must not block the handler;
    // one pending byte is enough to wake the loop.
    ::fcntl(signalSocket[0], F_SETFL, O_NONBLOCK);
    ::fcntl(signalSocket[1], F_SETFL, O_NONBLOCK);

    auto *notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [handler = std::move(handler)] {
                         char bytes[16];
                         while (::read(signalSocket[1], bytes, sizeof bytes) > 0) {
                         }
                         handler();
                     });

    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

} // namespace Platform
