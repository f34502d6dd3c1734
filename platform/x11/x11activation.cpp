/*
 * Activates a window for another start under X11. timestampOf takes the user's action time from a
 * startup id, and removeMessage builds the message that ends launch feedback. activate sets the id
 * on the window, asks the window manager for activation with that time, broadcasts the remove
 * message and flushes. sendStartupMessage splits the message into 20-byte client messages sent to
 * the root window.
 */
#include "x11activation.h"

#include "xcbsupport.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace X11Activation {
namespace {

// Sends message to every client that follows startup notification (launchers, window managers,
// task bars): 20 bytes in each client message, the first of type _NET_STARTUP_INFO_BEGIN,
// together ended by a NUL. window is one of the sender's own, which tells the listeners the
// pieces belong together.
void sendStartupMessage(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                        const QByteArray &message) {
    const Xcb::Atom begin = Xcb::atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const Xcb::Atom more = Xcb::atom(connection, "_NET_STARTUP_INFO");
    if (!begin || !more)
        return;
    const QByteArray bytes = message + '\0';
    // A 45-byte message plus its NUL is 46 bytes, sent as pieces of 20, 20 and 6; only the first
    // has the begin type.
    for (qsizetype sent = 0; sent < bytes.size(); sent += 20) {
        xcb_client_message_event_t event;
        // Zeroed first, so the unused bytes of the last piece are zero.
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = sent == 0 ? begin : more;
        const qsizetype piece = std::min<qsizetype>(20, bytes.size() - sent);
        std::memcpy(event.data.data8, bytes.constData() + sent, size_t(piece));
        xcb_send_event(connection, false, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
}

} // namespace

std::uint32_t timestampOf(QByteArrayView startupId) {
    // The last "_TIME" counts, and digits must run to the end: "app_TIME4567" gives 4567,
    // "x_TIME12ab" fails and gives 0.
    const qsizetype at = startupId.lastIndexOf(QByteArrayView("_TIME"));
    if (at < 0)
        return 0;
    bool ok = false;
    const qulonglong time = startupId.sliced(at + 5).toULongLong(&ok);
    // A value above 32 bits also gives 0.
    return ok && time <= 0xFFFFFFFFu ? std::uint32_t(time) : 0;
}

QByteArray removeMessage(QByteArrayView startupId) {
    QByteArray value = startupId.toByteArray();
    // Backslashes are doubled before quotes are escaped, so the added escapes are not doubled
    // again: a"b becomes "a\"b".
    if (value.contains('"') || value.contains('\\') || value.contains(' '))
        value = '"' + value.replace('\\', "\\\\").replace('"', "\\\"") + '"';
    return "remove: ID=" + value;
}

bool activate(QWindow *window, const QByteArray &startupId) {
    const std::uint32_t time = timestampOf(startupId);
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!time || !x11 || !x11->connection() || !window || !window->handle())
        return false;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = Xcb::rootOf(connection, id);
    const Xcb::Atom active = Xcb::atom(connection, "_NET_ACTIVE_WINDOW");
    const Xcb::Atom startupIdAtom = Xcb::atom(connection, "_NET_STARTUP_ID");
    const Xcb::Atom utf8 = Xcb::atom(connection, "UTF8_STRING");
    if (!root || !active || !startupIdAtom || !utf8)
        return false;

    // The id is on the window before the request that refers to it is sent.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, startupIdAtom, utf8, 8,
                        std::uint32_t(startupId.size()), startupId.constData());
    const QWindow *focus = QGuiApplication::focusWindow();
    Xcb::sendToWindowManager(
        connection, root, id, active,
        {Xcb::SourceApplication, time, focus ? std::uint32_t(focus->winId()) : 0u, 0, 0});
    // The start that asked made no window, so its launch feedback ends here.
    sendStartupMessage(connection, root, id, removeMessage(startupId));
    // Sends the queued requests to the server now rather than at the connection's next flush.
    xcb_flush(connection);
    return true;
}

} // namespace X11Activation
