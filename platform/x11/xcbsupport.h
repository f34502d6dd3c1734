#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

// Small pieces every X11 request of the platform layer uses, on the connection Qt opened.
namespace Xcb {

using Atom = std::uint32_t;

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
// A reply of xcb, which the caller frees.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The atom of name, 0 when the server cannot make it.
Atom atom(xcb_connection_t *connection, const char *name);

// Sends the window manager a client message about window, through the root window.
void sendToWindowManager(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                         Atom type, const std::array<std::uint32_t, 5> &data);

// The root window of the screen that window is on; 0 when the window is gone.
xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window);

// Source indication of a normal application in the window manager's messages.
inline constexpr std::uint32_t SourceApplication = 1;

} // namespace Xcb
