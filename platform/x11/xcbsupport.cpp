/*
 * Wraps the xcb requests the X11 hints use: interning an atom, finding a window's root through its
 * geometry, and sending a 32-bit client message to the root. Each reply is held in a Reply, which
 * frees it, and a failed request gives 0.
 */
#include "xcbsupport.h"

#include <algorithm>
#include <cstring>

namespace Xcb {

Atom atom(xcb_connection_t *connection, const char *name) {
    // only_if_exists is false, so the server creates an atom it does not know yet.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, false, std::uint16_t(std::strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : 0;
}

void sendToWindowManager(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                         Atom type, const std::array<std::uint32_t, 5> &data) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    // The message goes to the root with both substructure masks, as the EWMH expects client
    // messages to the window manager.
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window) {
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry ? geometry->root : 0;
}

} // namespace Xcb
