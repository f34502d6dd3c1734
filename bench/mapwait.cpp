// mapwait: runs a program under an X server and reports how long it took, from the exec, until
// the server mapped the program's top-level window and then sent the first Expose for it (or for
// one of its subwindows), that is until the program was asked to paint its first picture; and how
// much CPU time the program had used by each of those two moments, all its threads together.
//
// Usage: mapwait [-t seconds] program [arguments...]
// Prints "<map seconds> <expose seconds> <CPU seconds at map> <CPU seconds at expose>" on stdout,
// then ends the program (SIGTERM, then SIGKILL after two seconds) and exits 0. Exits 1 on time-out
// or when the program ends before it shows a window, 2 on a usage or X error.
//
// To see the Expose without a race, mapwait holds SubstructureRedirect on the root window while
// it runs: the program's MapWindow comes to it as a MapRequest, when all the program's windows
// already exist; it selects Exposure on them and only then maps the window. It honours every map
// and configure request unchanged, like the simplest window manager, so it needs a server without
// a window manager. Everything waits on the X connection and a signalfd; nothing polls.
//
// The CPU time is the program's process CPU clock (clock_getcpuclockid), read as soon as the map
// or the Expose is seen: nanosecond precision, and it counts every thread, including those that
// have ended already, unlike utime and stime in /proc, which count whole clock ticks.

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

double seconds(clockid_t clock) {
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return -1;
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double now() {
    return seconds(CLOCK_MONOTONIC);
}

// When the window was mapped and first exposed, and the program's CPU time at those moments; -1
// until seen.
struct Moments {
    double map = -1;
    double expose = -1;
    double mapCpu = -1;
    double exposeCpu = -1;
};

[[noreturn]] void fail(int code, const std::string &message) {
    std::fprintf(stderr, "mapwait: %s\n", message.c_str());
    std::exit(code);
}

class Watcher {
public:
    Watcher() {
        m_conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_conn))
            fail(2, "cannot connect to the X server (is DISPLAY set?)");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        fcntl(xcb_get_file_descriptor(m_conn), F_SETFD, FD_CLOEXEC);

        const uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        Reply<xcb_generic_error_t> error(xcb_request_check(
            m_conn,
            xcb_change_window_attributes_checked(m_conn, m_root, XCB_CW_EVENT_MASK, &mask)));
        if (error)
            fail(2, "another client (a window manager?) already redirects the root window");
    }

    ~Watcher() { xcb_disconnect(m_conn); }

    int fd() const { return xcb_get_file_descriptor(m_conn); }

    // Handles every queued event; true once the first Expose after the map has come. cpuClock is
    // the program's process CPU clock, read the moment the map and the Expose are seen.
    bool dispatch(Moments &moments, clockid_t cpuClock) {
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_conn)}) {
            const double t = now();
            switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                mapRequested(reinterpret_cast<xcb_map_request_event_t *>(event.get())->window);
                break;
            case XCB_CONFIGURE_REQUEST:
                forward(*reinterpret_cast<xcb_configure_request_event_t *>(event.get()));
                break;
            case XCB_CIRCULATE_REQUEST: {
                const auto *e = reinterpret_cast<xcb_circulate_request_event_t *>(event.get());
                xcb_circulate_window(m_conn, e->place, e->window);
                break;
            }
            case XCB_CREATE_NOTIFY: {
                // A subwindow made after its top-level was mapped: watch it too (best effort).
                const auto *e = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
                if (m_watched.count(e->parent))
                    watch(e->window);
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto *e = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
                if (e->window == m_target && moments.map < 0) {
                    moments.mapCpu = seconds(cpuClock);
                    moments.map = t;
                }
                break;
            }
            case XCB_EXPOSE: {
                const auto *e = reinterpret_cast<xcb_expose_event_t *>(event.get());
                if (moments.map >= 0 && m_watched.count(e->window)) {
                    moments.exposeCpu = seconds(cpuClock);
                    moments.expose = t;
                    return true;
                }
                break;
            }
            default:
                break;
            }
        }
        xcb_flush(m_conn);
        if (xcb_connection_has_error(m_conn))
            fail(2, "lost the connection to the X server");
        return false;
    }

private:
    void mapRequested(xcb_window_t window) {
        if (m_target == XCB_WINDOW_NONE) {
            m_target = window;
            watch(window);
        }
        xcb_map_window(m_conn, window);
    }

    // Selects Exposure on window and on every window below it, and hears of new subwindows.
    void watch(xcb_window_t window) {
        if (!m_watched.insert(window).second)
            return;
        const uint32_t mask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                              XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, window, XCB_CW_EVENT_MASK, &mask);
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, window), nullptr));
        if (!tree)
            return;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            watch(children[i]);
    }

    void forward(const xcb_configure_request_event_t &e) {
        uint32_t values[7];
        int n = 0;
        const uint16_t m = e.value_mask;
        if (m & XCB_CONFIG_WINDOW_X)
            values[n++] = uint32_t(int32_t(e.x));
        if (m & XCB_CONFIG_WINDOW_Y)
            values[n++] = uint32_t(int32_t(e.y));
        if (m & XCB_CONFIG_WINDOW_WIDTH)
            values[n++] = e.width;
        if (m & XCB_CONFIG_WINDOW_HEIGHT)
            values[n++] = e.height;
        if (m & XCB_CONFIG_WINDOW_BORDER_WIDTH)
            values[n++] = e.border_width;
        if (m & XCB_CONFIG_WINDOW_SIBLING)
            values[n++] = e.sibling;
        if (m & XCB_CONFIG_WINDOW_STACK_MODE)
            values[n++] = e.stack_mode;
        xcb_configure_window(m_conn, e.window, m, values);
    }

    xcb_connection_t *m_conn = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_target = XCB_WINDOW_NONE;
    std::set<xcb_window_t> m_watched;
};

// Ends the child: SIGTERM, and SIGKILL if it has not ended two seconds later.
void endChild(pid_t child, int signalFd) {
    kill(child, SIGTERM);
    pollfd pfd{signalFd, POLLIN, 0};
    if (waitpid(child, nullptr, WNOHANG) == 0 && poll(&pfd, 1, 2000) == 0)
        kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char **argv) {
    double timeout = 30;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-t") == 0) {
        timeout = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc)
        fail(2, "usage: mapwait [-t seconds] program [arguments...]");

    Watcher watcher;

    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, nullptr);
    const int signalFd = signalfd(-1, &childSignal, SFD_CLOEXEC);
    if (signalFd < 0)
        fail(2, std::string("signalfd: ") + std::strerror(errno));

    const double start = now();
    const pid_t child = fork();
    if (child < 0)
        fail(2, std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        sigprocmask(SIG_UNBLOCK, &childSignal, nullptr);
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "mapwait: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    clockid_t cpuClock{};
    if (clock_getcpuclockid(child, &cpuClock) != 0) {
        endChild(child, signalFd);
        fail(2, "cannot read the program's CPU clock");
    }

    Moments moments;
    pollfd fds[2] = {{watcher.fd(), POLLIN, 0}, {signalFd, POLLIN, 0}};
    while (!watcher.dispatch(moments, cpuClock)) {
        const double left = start + timeout - now();
        if (left <= 0) {
            endChild(child, signalFd);
            fail(1, "timed out before the window was shown");
        }
        if (poll(fds, 2, int(left * 1000) + 1) < 0 && errno != EINTR)
            fail(2, std::string("poll: ") + std::strerror(errno));
        if (fds[1].revents & POLLIN) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                fail(1, "the program ended before it showed a window");
        }
    }

    std::printf("%.6f %.6f %.6f %.6f\n", moments.map - start, moments.expose - start,
                moments.mapCpu, moments.exposeCpu);
    std::fflush(stdout);
    endChild(child, signalFd);
    return 0;
}
