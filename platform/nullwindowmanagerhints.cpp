/*
 * Leaves the whole move to startWindowMove, with its last argument empty.
 */
#include "nullwindowmanagerhints.h"

#include "windowmove.h"

void NullWindowManagerHints::startMove(QWidget *pressed, QPointF globalPressPosition) {
    startWindowMove(pressed, globalPressPosition, {});
}
