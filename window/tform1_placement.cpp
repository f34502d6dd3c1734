#include "tform1.h"

#include "reachableplace.h"

#include <QMoveEvent>
#include <QWindow>

namespace {

constexpr Qt::WindowFlags ClockFlags = Qt::Window | Qt::FramelessWindowHint;
// The platform's usual decorations: title, system menu, minimise, maximise, close.
constexpr Qt::WindowFlags PanelFlags = Qt::Window;

// The window's outer rectangle as OuterPlacement reads and sets it.
class PlacementWindow final : public OuterPlacement::Window {
public:
    explicit PlacementWindow(TForm1 &form)
        : m_form(form) {}

    bool isFrameless() const override { return m_form.isClockMode(); }
    QPoint clientTopLeft() const override { return m_form.geometry().topLeft(); }
    QPoint frameTopLeft() const override { return m_form.frameGeometry().topLeft(); }
    void moveClientTo(QPoint topLeft) override {
        m_form.setGeometry(QRect(topLeft, m_form.size()));
    }
    void moveFrameTo(QPoint topLeft) override {
        if (QWindow *window = m_form.windowHandle())
            window->setFramePosition(topLeft);
    }

private:
    TForm1 &m_form;
};

} // namespace

std::unique_ptr<OuterPlacement::Window> TForm1::placementWindow(TForm1 &form) {
    return std::make_unique<PlacementWindow>(form);
}

bool TForm1::isClockMode() const {
    return windowFlags().testFlag(Qt::FramelessWindowHint);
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

// Runs when the window takes a mode, when its frame has come, when it is shown again where it was,
// and when the screens change, so a place saved on a screen that is gone, or a screen that shrank,
// never hides the clock. A place the user can still reach is left exactly as it is, and nothing is
// saved until the next save.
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

void TForm1::showAt(QPoint outer) {
    move(outer);
    show();
    m_placement.keepAt(outer);
    keepReachable();
}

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
