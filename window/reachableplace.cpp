#include "reachableplace.h"

#include <algorithm>
#include <limits>

namespace ReachablePlace {
namespace {

// How far point lies outside area, squared; 0 inside it.
qint64 squaredDistance(QPoint point, const QRect &area) {
    const qint64 dx = point.x() < area.left()    ? area.left() - point.x()
                      : point.x() > area.right() ? point.x() - area.right()
                                                 : 0;
    const qint64 dy = point.y() < area.top()      ? area.top() - point.y()
                      : point.y() > area.bottom() ? point.y() - area.bottom()
                                                  : 0;
    return dx * dx + dy * dy;
}

// The screen whose rectangle is nearest to the centre of shown; of equally near ones the first,
// which Qt's list makes the primary screen where it is among them.
const Screen &nearestScreen(const QRect &shown, const QList<Screen> &screens) {
    const Screen *nearest = &screens.front();
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const Screen &screen : screens) {
        const qint64 distance = squaredDistance(shown.center(), screen.geometry);
        if (distance < nearestDistance) {
            nearest = &screen;
            nearestDistance = distance;
        }
    }
    return *nearest;
}

// The start of a span of length within [low, low + room): as it is when it fits, else moved in
// as little as possible, and at low when it is longer than the room.
int clampSpan(int start, int length, int low, int room) {
    return std::max(low, std::min(start, low + room - length));
}

} // namespace

bool isReachable(const QRect &shown, QSize piece, const QList<Screen> &screens) {
    const QSize needed = piece.boundedTo(shown.size());
    return std::any_of(screens.begin(), screens.end(), [&](const Screen &screen) {
        const QRect visible = shown.intersected(screen.available);
        return visible.width() >= needed.width() && visible.height() >= needed.height();
    });
}

QRect reachable(const QRect &shown, QSize piece, const QList<Screen> &screens) {
    if (screens.isEmpty() || isReachable(shown, piece, screens))
        return shown;
    const QRect area = nearestScreen(shown, screens).available;
    const QPoint topLeft(clampSpan(shown.x(), shown.width(), area.x(), area.width()),
                         clampSpan(shown.y(), shown.height(), area.y(), area.height()));
    return QRect(topLeft, shown.size());
}

} // namespace ReachablePlace
