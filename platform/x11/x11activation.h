#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

class QWindow;

// Activation of a window on behalf of another process's start, through startup notification:
// the start's id carries the time of the user's action that made it, and a window manager that
// prevents focus stealing lets a window take the focus for an action newer than the user's last
// one elsewhere.
namespace X11Activation {

// The time of the user's action in a startup id ("…_TIME<decimal>"), 0 when it has none.
std::uint32_t timestampOf(QByteArrayView startupId);

// The startup notification message that ends the launch feedback of startupId: "remove: ID=…",
// the value quoted where it holds a quote or a backslash.
QByteArray removeMessage(QByteArrayView startupId);

// Asks the window manager to activate window for the start with startupId: the window carries
// the id (_NET_STARTUP_ID), _NET_ACTIVE_WINDOW goes out with the time of the id, and the
// launcher's feedback for that start ends. False, and nothing sent, when the application does
// not run on X11, the window has no native window, or the id has no time.
bool activate(QWindow *window, const QByteArray &startupId);

} // namespace X11Activation
