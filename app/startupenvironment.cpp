#include "startupenvironment.h"

#include <QByteArray>
#include <QtGlobal>

void StartupEnvironment::choosePlatform() {
    // XWayland first; Wayland itself only where there is no X server at all, so the clock still
    // starts there, though it cannot place itself.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", QByteArrayLiteral("none"));
    // The face is small and changes once a minute: shared memory with the X server saves nothing
    // there, and waiting for the server to be done with it is a second wake-up at every change.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}
