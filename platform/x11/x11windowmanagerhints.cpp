#include "x11windowmanagerhints.h"

#include "windowmove.h"
#include "xcbsupport.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using Xcb::Atom;
using Xcb::Reply;

// Values of the first field of a _NET_WM_STATE message.
constexpr std::uint32_t NetWmStateRemove = 0;
constexpr std::uint32_t NetWmStateAdd = 1;
// _NET_WM_MOVERESIZE direction of a move by the pointer.
constexpr std::uint32_t MoveResizeMove = 8;
constexpr std::uint32_t LeftButton = 1;

// Rewrites the _NET_WM_STATE property with state added or removed, keeping the other atoms.
void editStateProperty(xcb_connection_t *connection, xcb_window_t window, Atom netWmState,
                       Atom state, bool on) {
    std::vector<Atom> atoms;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, false, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(Atom));
        const auto *values = static_cast<const Atom *>(xcb_get_property_value(reply.get()));
        atoms.assign(values, values + count);
    }
    const bool present = std::find(atoms.begin(), atoms.end(), state) != atoms.end();
    if (present == on)
        return;
    if (on)
        atoms.push_back(state);
    else
        atoms.erase(std::remove(atoms.begin(), atoms.end(), state), atoms.end());
    if (atoms.empty()) {
        xcb_delete_property(connection, window, netWmState);
    } else {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM,
                            32, std::uint32_t(atoms.size()), atoms.data());
    }
}

// Asks the window manager to add or remove state.
void sendStateMessage(xcb_connection_t *connection, xcb_window_t window, Atom netWmState,
                      Atom state, bool on) {
    const xcb_window_t root = Xcb::rootOf(connection, window);
    if (!root)
        return;
    Xcb::sendToWindowManager(
        connection, root, window, netWmState,
        {on ? NetWmStateAdd : NetWmStateRemove, state, 0, Xcb::SourceApplication, 0});
}

// Whether the X server has the window mapped now (not what Qt last heard about it).
bool isMapped(xcb_connection_t *connection, xcb_window_t window) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Holds the states asked for while the window was not mapped and sends them as messages when the
// window next becomes exposed, by which time the window manager manages it again. It keeps
// nothing that has arrived: putting the states back after every show is the caller's part. A
// child of the window, so it goes with it; it carries what it needs, so it may outlive the hints
// object.
class ExposeWatcher final : public QObject {
public:
    static constexpr char Name[] = "quorvane_net_wm_state_watcher";

    static ExposeWatcher *of(QWindow *window, xcb_connection_t *connection, Atom netWmState) {
        if (auto *watcher =
                window->findChild<ExposeWatcher *>(QLatin1String(Name), Qt::FindDirectChildrenOnly))
            return watcher;
        return new ExposeWatcher(window, connection, netWmState);
    }

    // Sends state with the window's next mapping.
    void want(Atom state, bool on) { m_wanted[state] = on; }
    // state has reached the window manager: nothing of it is left to send.
    void delivered(Atom state) { m_wanted.erase(state); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Expose) {
            // Qt may not have heard of an unmap yet when a state is asked for, so only a change
            // from hidden to exposed counts as the new mapping.
            const bool exposed = m_window->isExposed();
            if (exposed && !m_exposed && !m_wanted.empty()) {
                const auto window = xcb_window_t(m_window->winId());
                for (const auto &[state, on] : m_wanted)
                    sendStateMessage(m_connection, window, m_netWmState, state, on);
                xcb_flush(m_connection);
                m_wanted.clear();
            }
            m_exposed = exposed;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ExposeWatcher(QWindow *window, xcb_connection_t *connection, Atom netWmState)
        : QObject(window)
        , m_window(window)
        , m_connection(connection)
        , m_netWmState(netWmState)
        , m_exposed(window->isExposed()) {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }

    QWindow *m_window;
    xcb_connection_t *m_connection;
    Atom m_netWmState;
    bool m_exposed;
    std::map<Atom, bool> m_wanted;
};

} // namespace

X11WindowManagerHints::X11WindowManagerHints(xcb_connection_t *connection)
    : m_connection(connection) {}

std::unique_ptr<WindowManagerHints> X11WindowManagerHints::forApplication() {
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11WindowManagerHints>(x11->connection());
}

void X11WindowManagerHints::setStaysOnTop(QWidget *window, bool onTop) {
    if (!m_above)
        m_above = atom("_NET_WM_STATE_ABOVE");
    setState(window, m_above, onTop);
}

void X11WindowManagerHints::setSkipTaskbar(QWidget *window, bool skip) {
    if (!m_skipTaskbar)
        m_skipTaskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
    setState(window, m_skipTaskbar, skip);
}

void X11WindowManagerHints::setState(QWidget *window, Atom state, bool on) {
    if (!window || !state)
        return;
    // A window that has no native window yet gets its states from the caller after its show;
    // creating one here would bypass the widget's own creation.
    QWindow *handle = window->window()->windowHandle();
    if (!handle || !handle->handle())
        return;
    if (!m_netWmState)
        m_netWmState = atom("_NET_WM_STATE");
    if (!m_netWmState)
        return;
    // The id is looked up now: a change of window flags may have replaced the native window.
    const auto windowId = xcb_window_t(handle->winId());
    // The property belongs to the window manager while it manages the window; before that it is
    // what the window manager reads, and Qt keeps its atoms when it maps the window.
    const bool mapped = isMapped(m_connection, windowId);
    if (!mapped)
        editStateProperty(m_connection, windowId, m_netWmState, state, on);
    if (handle->isVisible())
        sendStateMessage(m_connection, windowId, m_netWmState, state, on);
    // A window that is not mapped may be one the window manager is still withdrawing after an
    // unmap (a hide and show in a row), which drops both the property and the message: the state
    // goes out once more with the next mapping. A mapped window has it now.
    ExposeWatcher *watcher = ExposeWatcher::of(handle, m_connection, m_netWmState);
    if (mapped)
        watcher->delivered(state);
    else
        watcher->want(state, on);
    xcb_flush(m_connection);
}

void X11WindowManagerHints::startMove(QWidget *pressed, QPointF globalPressPosition) {
    startWindowMove(pressed, globalPressPosition,
                    [this](QWidget *window, QPoint travel) { return moveResize(window, travel); });
}

bool X11WindowManagerHints::moveResize(QWidget *window, QPoint travel) {
    QWindow *handle = window ? window->window()->windowHandle() : nullptr;
    if (!handle || !handle->handle())
        return false;
    if (!m_moveResize) {
        m_moveResize = atom("_NET_WM_MOVERESIZE");
        m_moveResizeSupported = m_moveResize && isSupportedByWindowManager(m_moveResize);
    }
    if (!m_moveResizeSupported)
        return false;

    const auto windowId = xcb_window_t(handle->winId());
    const Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, windowId), nullptr));
    if (!pointer || !(pointer->mask & XCB_BUTTON_MASK_1))
        return false;
    // The press in the server's pixels: the pointer now, less the travel since the press.
    const qreal ratio = handle->devicePixelRatio();
    const QPoint press =
        QPoint(pointer->root_x, pointer->root_y) - (QPointF(travel) * ratio).toPoint();

    // The window manager has to grab the pointer, which the press gave to this client.
    xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
    Xcb::sendToWindowManager(m_connection, pointer->root, windowId, m_moveResize,
                             {std::uint32_t(press.x()), std::uint32_t(press.y()), MoveResizeMove,
                              LeftButton, Xcb::SourceApplication});
    xcb_flush(m_connection);
    return true;
}

bool X11WindowManagerHints::isSupportedByWindowManager(Atom feature) {
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const Atom supported = atom("_NET_SUPPORTED");
    if (!screen || !supported)
        return false;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, false, screen->root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(Atom));
    const auto *atoms = static_cast<const Atom *>(xcb_get_property_value(reply.get()));
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

X11WindowManagerHints::Atom X11WindowManagerHints::atom(const char *name) {
    return Xcb::atom(m_connection, name);
}
