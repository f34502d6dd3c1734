#pragma once

class QPointF;
class QWidget;

// Lets the user move the top-level window of pressed with the mouse, starting from a left-button
// press that is still held: once the pointer moves with the button down, the window manager's
// move where there is one, otherwise the window follows the pointer until the button is released.
void startWindowMove(QWidget *pressed);

// The same, with the press's global position (QMouseEvent::globalPosition()) as the start of the
// pointer's travel; prefer it from a press handler, since not every platform reports the cursor.
void startWindowMove(QWidget *pressed, const QPointF &globalPressPosition);
