#include "windowmove.h"
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

// Moves a top-level window with the pointer while the left button stays down, for platforms where
// the window manager cannot do it. Watches every mouse event of the application, since the
// pressed child, not the window, receives the moves; ends itself when the button is released.
class PointerFollower final : public QObject {
public:
    PointerFollower(QWidget *window, QPoint startCursor)
        : QObject(window)
        , m_window(window)
        , m_startCursor(startCursor)
        , m_startWindow(window->pos()) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (!(mouse->buttons() & Qt::LeftButton)) {
                finish();
                break;
            }
            // Absolute from the start, so seeing one move several times (window, widget,
            // parents) does no harm.
            const QPoint travel = mouse->globalPosition().toPoint() - m_startCursor;
            if (m_window)
                m_window->move(m_startWindow + travel);
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                finish();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void finish() {
        if (m_finished)
            return;
        m_finished = true;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QPoint m_startCursor;
    QPoint m_startWindow;
    bool m_finished = false;
};

// Waits for the pointer to move while the left button is still down, then hands the move to the
// window manager, or to a PointerFollower where there is none. Asking at the press itself would
// race a quick click: the window manager may get the request after the button is already up and
// then keep the window stuck to the pointer until the next click. A click without travel moves
// nothing.
class PendingMove final : public QObject {
public:
    PendingMove(QWidget *window, QPoint pressPosition, SystemMove systemMove)
        : QObject(window)
        , m_window(window)
        , m_pressPosition(pressPosition)
        , m_systemMove(std::move(systemMove)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (m_finished)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool held = mouse->buttons() & Qt::LeftButton;
            finish();
            if (held && m_window)
                startMove(mouse->globalPosition().toPoint());
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            finish();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void startMove(QPoint pointer) {
        if (m_systemMove && m_systemMove(m_window, pointer - m_pressPosition))
            return;
        new PointerFollower(m_window, m_pressPosition);
    }

    void finish() {
        m_finished = true;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QPoint m_pressPosition;
    SystemMove m_systemMove;
    bool m_finished = false;
};

} // namespace

void startWindowMove(QWidget *pressed, const QPointF &globalPressPosition, SystemMove systemMove) {
    if (!pressed)
        return;
    new PendingMove(pressed->window(), globalPressPosition.toPoint(), std::move(systemMove));
}
