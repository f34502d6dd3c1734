#include "tform1.h"

#include <QMoveEvent>
#include <QWindow>

namespace {

constexpr Qt::WindowFlags ClockFlags = Qt::Window | Qt::FramelessWindowHint;
// The platform's usual decorations: title, system menu, minimise, maximise, close.
constexpr Qt::WindowFlags PanelFlags = Qt::Window;

} // namespace

bool TForm1::isClockMode() const {
    return windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool TForm1::isFrameless() const {
    return isClockMode();
}

QPoint TForm1::clientTopLeft() const {
    return geometry().topLeft();
}

QPoint TForm1::frameTopLeft() const {
    return frameGeometry().topLeft();
}

void TForm1::moveClientTo(QPoint topLeft) {
    setGeometry(QRect(topLeft, size()));
}

void TForm1::moveFrameTo(QPoint topLeft) {
    if (QWindow *window = windowHandle())
        window->setFramePosition(topLeft);
}

void TForm1::Regs(quint8 Mode) {
    const bool clock = Mode != 1;
    if (clock != isClockMode()) {
        const bool wasVisible = isVisible();
        const QPoint outer = m_placement.outerPosition();
        // Hides the window; the native window is kept and gets the new decorations.
        setWindowFlags(clock ? ClockFlags : PanelFlags);
        fitOuterHeight();
        if (wasVisible) {
            show();
            m_placement.keepAt(outer);
        }
    }
    applyShape();
    keepReachable();
}

void TForm1::applyShape() {
    const QRect face(Img->pos(), QSize(Face::Width, Face::Height));
    // In clock mode only the face shows; the panels stay visible controls but are not drawn, so
    // the start does not render the help text and the options into a picture no one sees. Their
    // text is laid out when a view first shows them.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setUpdatesEnabled(!isClockMode() || child->geometry().intersects(face));
    fitTimeLabel();
    // While the native window is being set up again after a change of flags, a mask change would
    // not reach the window system; the next showEvent applies it.
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    if (isClockMode())
        setMask(QRegion(face));
    else
        clearMask();
}

void TForm1::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    fitOuterHeight();
    // The frame has come: the panel window's outer size is known only now.
    if (m_placement.windowMoved())
        keepReachable();
}

void TForm1::fitOuterHeight() {
    if (!m_heightFixed)
        return;
    const int frameHeight = isClockMode() ? 0 : frameGeometry().height() - height();
    const QSize client(ClientWidth, OuterHeight - frameHeight);
    if (minimumSize() != client || maximumSize() != client)
        setFixedSize(client);
}
