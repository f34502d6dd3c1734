#pragma once

#include <QPoint>

#include <functional>

class QPointF;
class QWidget;

// Asks the window system to move window with the pointer while the left button is held, as if
// the move had begun `travel` logical pixels ago, when the button was pressed; false where it
// cannot.
using SystemMove = std::function<bool(QWidget *window, QPoint travel)>;

// Lets the user move the top-level window of pressed with the mouse, starting from a left-button
// press that is still held at globalPressPosition (QMouseEvent::globalPosition()): once the
// pointer moves with the button down, the window system's move where systemMove can start one,
// otherwise the window follows the pointer until the button is released. systemMove must stay
// callable while the move is under way.
void startWindowMove(QWidget *pressed, const QPointF &globalPressPosition, SystemMove systemMove);
