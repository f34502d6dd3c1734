#pragma once

class QPointF;
class QWidget;
class WindowManagerHints;

// Lets the user move the top-level window of pressed with the mouse, starting from a left-button
// press that is still held at globalPressPosition (QMouseEvent::globalPosition()): once the
// pointer moves with the button down, the window manager's move through hints where there is one,
// otherwise the window follows the pointer until the button is released. hints must stay alive
// while the move is under way.
void startWindowMove(QWidget *pressed, const QPointF &globalPressPosition,
                     WindowManagerHints &hints);
