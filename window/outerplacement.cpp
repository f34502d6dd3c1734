#include "outerplacement.h"

#include <utility>

OuterPlacement::OuterPlacement(Window &window, std::chrono::milliseconds frameWait)
    : m_window(window)
    , m_frameWait(frameWait) {}

bool OuterPlacement::isWaiting() const {
    return m_pending && !m_waitEnds.hasExpired();
}

// A frameless window's frame geometry is not trusted: Qt may still count the old frame there.
QPoint OuterPlacement::outerPosition() const {
    if (isWaiting())
        return *m_pending;
    return m_window.isFrameless() ? m_window.clientTopLeft() : m_window.frameTopLeft();
}

void OuterPlacement::place(QPoint outer) {
    if (m_window.isFrameless())
        m_window.moveClientTo(outer);
    else
        m_window.moveFrameTo(outer);
}

void OuterPlacement::keepAt(QPoint outer) {
    // A move that the place itself causes at once is not the one waited for; nor may it take an
    // earlier place asked for, still awaited, for the window's due place and move it back there.
    m_pending.reset();
    place(outer);
    m_pending = outer;
    m_waitEnds = QDeadlineTimer(m_frameWait);
}

bool OuterPlacement::windowMoved() {
    if (!isWaiting()) {
        m_pending.reset();
        return false;
    }
    const QPoint outer = *std::exchange(m_pending, std::nullopt);
    if (outerPosition() != outer)
        place(outer);
    return true;
}

void OuterPlacement::release() {
    m_pending.reset();
}
