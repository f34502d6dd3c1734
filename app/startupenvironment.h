#pragma once

// Choices about Qt's platform that must be made before the application object exists.
namespace StartupEnvironment {

// Runs the program on X11 (XWayland in a Wayland session, since only X11 lets a window place
// itself and stay above others; Wayland itself only when there is no XWayland) and keeps the xcb
// plugin from loading OpenGL, which the program never draws with. Values the user set are left
// alone.
void choosePlatform();

} // namespace StartupEnvironment
