#pragma once

// Choices about Qt's platform that must be made before the application object exists.
namespace StartupEnvironment {

// Runs the program on X11 (XWayland in a Wayland session, since only X11 lets a window place
// itself and stay above others; Wayland itself only when there is no XWayland), keeps the xcb
// plugin from loading OpenGL, which the program never draws with, and from sharing memory with
// the X server, which would wake the program a second time at every change of the face. Values
// the user set are left alone.
void choosePlatform();

} // namespace StartupEnvironment
