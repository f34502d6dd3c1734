/*
 * Installs itself as the event filter of each handle. On a press, it maps the point into window
 * coordinates and finds the press's owner with pressTarget. Only when that owner is the handle
 * itself does it call the handler and swallow the event.
 */
#include "draghandles.h"

#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

DragHandles::DragHandles(QWidget &window, std::initializer_list<QWidget *> handles,
                         PressHandler onPress)
    : QObject(&window)
    , m_window(window)
    , m_handles(handles)
    , m_onPress(std::move(onPress)) {
    for (QWidget *handle : m_handles)
        handle->installEventFilter(this);
}

bool DragHandles::isHandle(const QObject *object) const {
    return std::find(m_handles.begin(), m_handles.end(), object) != m_handles.end();
}

QWidget *DragHandles::pressTarget(QPoint pos) const {
    QWidget *target = m_window.childAt(pos);
    if (!target)
        return &m_window;
    // A disabled control passes the press on to its parent.
    while (!target->isEnabled() && target != &m_window)
        target = target->parentWidget();
    return target;
}

bool DragHandles::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && isHandle(watched)) {
        auto *press = static_cast<QMouseEvent *>(event);
        auto *handle = static_cast<QWidget *>(watched);
        // A press passed up from a child resolves to that child rather than the handle, so it
        // falls through to normal handling.
        if (pressTarget(handle->mapTo(&m_window, press->position().toPoint())) == handle) {
            m_onPress(handle, press->button(), press->globalPosition());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
