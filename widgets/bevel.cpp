/*
 * Paints a one-pixel shaded panel over its whole rectangle, sunk unless m_raised is set; setRaised
 * repaints only on a real change, and every mouse press is accepted.
 */
#include "bevel.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

Bevel::Bevel(QWidget *parent)
    : QWidget(parent) {}

void Bevel::setRaised(bool raised) {
    if (raised == m_raised)
        return;
    m_raised = raised;
    update();
}

void Bevel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), !m_raised, 1);
}

void Bevel::mousePressEvent(QMouseEvent *event) {
    event->accept();
}
