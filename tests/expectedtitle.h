#pragma once

#include <QString>

// The title as its users see it: on the taskbar, in the window list, as the error boxes' caption
// and as the mail link's subject. Written out here rather than taken from the program, so that a
// test sees any change of it.
inline const QString ExpectedTitle = QStringLiteral("Quorvane  ver 1.0");
