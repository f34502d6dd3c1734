#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where a window must be so that its user can still see and grab it. Only rectangles go in, in
// the window system's coordinates (Qt's device-independent pixels, so a screen's scale does not
// enter), which keeps the rule apart from any display and lets tests put it through made-up
// desktops.
namespace ReachablePlace {

// One screen: its whole rectangle, and the part of it windows may use (without a taskbar or a
// panel of the desktop).
struct Screen {
    QRect geometry;
    QRect available;
};

// The piece of the face that must show on one screen for the user to find it and drag it back.
inline constexpr QSize GrabPiece(32, 32);

// Whether at least a piece of the given size of shown lies within the available area of one
// screen. A piece larger than shown asks for all of shown.
bool isReachable(const QRect &shown, QSize piece, const QList<Screen> &screens);

// shown where it is when it is reachable; otherwise moved as little as it takes to lie wholly
// within the available area of the screen nearest to it (at the area's top-left where it is
// larger than the area). Without any screen there is nothing to go by, and it stays.
QRect reachable(const QRect &shown, QSize piece, const QList<Screen> &screens);

} // namespace ReachablePlace
