#include "tform1.h"

// Reached through the drag handles (the bare background, Img, Pan_Help, Lab_Opis, Pan_Opt) for a
// press of any button that lands on one of them.
void TForm1::FormMouseDown(QWidget *Sender, Qt::MouseButton Button, QPointF globalPos) {
    if (Button != Qt::LeftButton)
        return;
    // The box's present state decides, so ticking it acts before Accept.
    if (CBox_Fix->isChecked())
        return;
    // From here on the user places the window.
    m_placement.release();
    m_environment.windowManager->startMove(Sender, globalPos);
}
