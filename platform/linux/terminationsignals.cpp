#include "platform.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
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

// The clock runs on without what failed, but whoever started it should know why a logout may
// then lose the place it was dragged to. Call right after the failed call, while errno is its.
void reportFailure(const char *call, const char *consequence) {
    const int error = errno;
    std::fprintf(stderr, "quorvane: %s failed: %s; %s\n", call, std::strerror(error), consequence);
}

void setNonBlocking(int socket) {
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags == -1 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == -1)
        reportFailure("fcntl(O_NONBLOCK)", "signals arriving faster than they are read may "
                                           "stall the program");
}

void catchSignal(int signal, const char *call) {
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(signal, &action, nullptr) != 0)
        reportFailure(call, "this signal ends the program without saving its place");
}

} // namespace

namespace Platform {

void onTerminationRequest(QObject *context, std::function<void()> handler) {
    if (signalSocket[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0) {
        signalSocket[0] = signalSocket[1] = -1;
        reportFailure("socketpair", "SIGTERM and SIGHUP end the program without saving its place");
        return;
    }
    // A full socket (signals arriving faster than the loop reads) must not block the handler;
    // one pending byte is enough to wake the loop.
    setNonBlocking(signalSocket[0]);
    setNonBlocking(signalSocket[1]);

    auto *notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [handler = std::move(handler)] {
                         char bytes[16];
                         while (::read(signalSocket[1], bytes, sizeof bytes) > 0) {
                         }
                         handler();
                     });

    catchSignal(SIGTERM, "sigaction(SIGTERM)");
    catchSignal(SIGHUP, "sigaction(SIGHUP)");
}

} // namespace Platform
