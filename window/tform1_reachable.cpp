#include "tform1.h"

#include "reachableplace.h"

// Runs when the window takes a mode, when its frame has come, and when the screens change, so a
// place saved on a screen that is gone, or a screen that shrank, never hides the clock. A place the
// user can still reach is left exactly as it is, and nothing is saved until the next save.
void TForm1::keepReachable() {
    const QPoint outer = m_placement.outerPosition();
    // Until the frame has come Qt may count none: the client width stands in for the outer one.
    const QRect shown =
        isClockMode()
            ? QRect(outer + Img->pos(), QSize(Face::Width, Face::Height))
            : QRect(outer, QSize(qMax(ClientWidth, frameGeometry().width()), OuterHeight));
    const QSize piece = isClockMode() ? ReachablePlace::GrabPiece : shown.size();
    const QRect placed = ReachablePlace::reachable(shown, piece, m_environment.screens->screens());
    if (placed != shown)
        m_placement.keepAt(outer + placed.topLeft() - shown.topLeft());
}
