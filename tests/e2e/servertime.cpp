// Prints the X server's time now, in milliseconds, as a launcher writes the time of the click that
// started a program into its startup id ("…_TIME<time>"): the time of a property change of the
// root window that this client makes and is told of.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "e2e_servertime: no X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    const char name[] = "QUORVANE_E2E_SERVER_TIME";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr);
    if (!atom)
        return 1;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // Appending nothing changes nothing but still makes the server report the change.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, root, atom->atom, XCB_ATOM_STRING, 8, 0,
                        "");
    xcb_flush(connection);
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool found =
            (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == atom->atom;
        const xcb_timestamp_t time =
            found ? reinterpret_cast<xcb_property_notify_event_t *>(event)->time : 0;
        std::free(event);
        if (found) {
            std::printf("%u\n", unsigned(time));
            break;
        }
    }
    std::free(atom);
    xcb_disconnect(connection);
    return 0;
}
