#pragma once

#include <QObject>
#include <QPointF>

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

// The parts of a window a press may move it by: its bare background and a few chosen controls.
// A press reaches a handle in two ways: aimed at it, or passed up from a child that ignored it (a
// check box outside its box, a label, a disabled slider). Only the first counts: the press belongs
// to the topmost enabled control under the pointer (a disabled one passes it to its parent), and it
// is a handle's press only when that control is the handle. Such a press goes to the window's
// handler, whatever the button, and goes no further.
class DragHandles : public QObject {
public:
    using PressHandler =
        std::function<void(QWidget *handle, Qt::MouseButton button, QPointF globalPos)>;

    // window is the top-level widget; handles are window and controls inside it.
    DragHandles(QWidget &window, std::initializer_list<QWidget *> handles, PressHandler onPress);

    // The control a press at pos (in window coordinates) belongs to.
    QWidget *pressTarget(QPoint pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isHandle(const QObject *object) const;

    QWidget &m_window;
    std::vector<QWidget *> m_handles;
    PressHandler m_onPress;
};
