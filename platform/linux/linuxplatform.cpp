#include "platform.h"

#include "instancekey.h"
#include "nullwindowmanagerhints.h"
#include "raisewindow.h"
#include "timerfdwallclock.h"
#include "unixsocketinstance.h"
#include "xdgautostart.h"

#ifdef QUORVANE_HAVE_X11
#include "x11activation.h"
#include "x11windowmanagerhints.h"
#endif

#include <QGuiApplication>
#include <QWidget>

#include <cstdio>

namespace {

// The desktop session the clock shows in: the X display Qt connects to, or the Wayland display.
QString sessionName(const QString &display) {
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return QStringLiteral("wayland:") + qEnvironmentVariable("WAYLAND_DISPLAY");
    return InstanceKey::x11Session(display.isEmpty() ? qEnvironmentVariable("DISPLAY") : display);
}

} // namespace

namespace Platform {

std::unique_ptr<WindowManagerHints> windowManagerHints() {
#ifdef QUORVANE_HAVE_X11
    if (auto x11 = X11WindowManagerHints::forApplication())
        return x11;
#endif
    return std::make_unique<NullWindowManagerHints>();
}

std::unique_ptr<Autostart> autostart(Autostart::Scope scope) {
    return std::make_unique<XdgAutostart>(scope);
}

std::unique_ptr<WallClock> wallClock() {
    // With TZ set, the zone cannot change under the process; without, the C library reads it
    // from /etc/localtime.
    return std::make_unique<TimerfdWallClock>(
        qEnvironmentVariableIsSet("TZ") ? QString() : QStringLiteral("/etc/localtime"));
}

std::unique_ptr<SingleInstance> singleInstance(const QString &settingsPath,
                                               const QString &display) {
    return std::make_unique<UnixSocketInstance>(
        UnixSocketInstance::defaultFolder(),
        InstanceKey::of(settingsPath, sessionName(display), Qt::CaseSensitive));
}

void bringForward(QWidget *window, const QByteArray &startupId) {
    if (!window)
        return;
    showAndRaise(window);
#ifdef QUORVANE_HAVE_X11
    // With the time of the user's action that made the later start, the window manager can let
    // the clock take the focus although another program has it.
    if (X11Activation::activate(window->window()->windowHandle(), startupId))
        return;
#endif
    window->activateWindow();
}

void showCommandLineAnswer(const QString &, const QString &text, bool isError) {
    const QByteArray bytes = (text + u'\n').toLocal8Bit();
    std::FILE *stream = isError ? stderr : stdout;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace Platform
