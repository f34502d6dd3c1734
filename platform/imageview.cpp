#include "imageview.h"

#include <QPainter>

ImageView::ImageView(QWidget *parent)
    : QWidget(parent) {}

void ImageView::setPicture(const QImage &picture) {
    // Cheap when the picture shares its data with the shown one; a changed face costs one
    // comparison of its pixels, far less than a repaint.
    if (picture == m_picture)
        return;
    m_picture = picture;
    update();
}

void ImageView::paintEvent(QPaintEvent *) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // One picture pixel per logical pixel, enlarged without blending on high-density screens.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), m_picture.size()), m_picture);
}
