#include "imageview.h"

#include <QPainter>

#include <cstring>

namespace {

// Whether two pictures show the same pixels. Copies that share their data (the face between two
// changes) are recognised without looking at a pixel; otherwise the rows are compared bytewise,
// which QImage's own comparison does pixel by pixel for indexed pictures, many times slower.
bool samePicture(const QImage &a, const QImage &b) {
    if (a.cacheKey() == b.cacheKey())
        return true;
    if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable())
        return false;
    // Rows of the same layout are compared in one go. Padding bytes take part there: pictures that
    // differ only in them cost a needless repaint, never a missed one.
    if (a.bytesPerLine() == b.bytesPerLine())
        return std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
    const size_t rowBytes = (size_t(a.width()) * size_t(a.depth()) + 7) / 8;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0)
            return false;
    }
    return true;
}

} // namespace

ImageView::ImageView(QWidget *parent)
    : QWidget(parent) {}

void ImageView::setPicture(const QImage &picture) {
    // Cheap when the picture shares its data with the shown one; a changed face costs one
    // comparison of its bytes, far less than a repaint.
    if (samePicture(picture, m_picture))
        return;
    m_picture = picture;
    m_pixmap = QPixmap();
    update();
}

void ImageView::paintEvent(QPaintEvent *) {
    if (m_picture.isNull())
        return;
    // Converted once per change: drawing an indexed picture directly converts it at every paint,
    // and Qt's raster engine hands that work to a pool of threads it starts for the purpose.
    if (m_pixmap.isNull())
        m_pixmap = QPixmap::fromImage(m_picture);
    QPainter painter(this);
    // One picture pixel per logical pixel, enlarged without blending on high-density screens.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QRect(QPoint(0, 0), m_picture.size()), m_pixmap);
}
