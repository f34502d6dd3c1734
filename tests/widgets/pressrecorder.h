#pragma once

#include <QMouseEvent>
#include <QWidget>

// A parent widget that counts the mouse presses that reach it, to show which presses a child
// leaves to its parent. It takes releases too, as a widget that handled the press would.
class PressRecorder : public QWidget {
public:
    using QWidget::QWidget;

    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override {
        ++presses;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};
