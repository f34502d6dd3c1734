/*
 * Paints a flat button from a keyed glyph strip. setGlyph splits the strip into its normal and
 * disabled pictures. sizeHint and paintEvent lay out the glyph, the spacing and the caption the
 * same way. The hover flag, set by the enter and leave events, picks the raised edge.
 */
#include "speedbutton.h"

#include "keyedstrip.h"
#include "pngpictures.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Space between glyph and caption.
constexpr int kGlyphSpacing = 4;

} // namespace

SpeedButton::SpeedButton(QWidget *parent)
    : QAbstractButton(parent) {
    // A speed button is drawn on its parent and never takes the keyboard focus.
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::setGlyphFile(const QString &path) {
    m_glyphFile = path;
    setGlyph(pngPixmap(path));
}

void SpeedButton::setGlyph(const QPixmap &glyph) {
    m_glyph = glyph;
    const auto images = splitKeyedStrip(glyph);
    m_images[0] = images[0];
    m_images[1] = images[1];
    updateGeometry();
    update();
}

QSize SpeedButton::sizeHint() const {
    const QSize glyph = m_images[0].deviceIndependentSize().toSize();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int spacing = (glyph.isEmpty() || text().isEmpty()) ? 0 : kGlyphSpacing;
    // Example: a 16×16 glyph and a caption 30 pixels wide give 16 + 4 + 30 + 8 = 58 wide, and
    // max(16, font height) + 6 high.
    return QSize(glyph.width() + spacing + textWidth + 8,
                 std::max(glyph.height(), fontMetrics().height()) + 6);
}

void SpeedButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool down = isDown();
    // The sunken edge takes precedence: a held button shows pressed even when the pointer is over
    // it, and a disabled one never shows the raised edge.
    if (down)
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    else if (m_hovered && isEnabled())
        qDrawShadePanel(&painter, rect(), palette(), false, 1);

    // A disabled button draws the second picture of the strip.
    const QPixmap &glyph = m_images[isEnabled() ? 0 : 1];
    const QSize glyphSize = glyph.deviceIndependentSize().toSize();
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    const int spacing = (glyph.isNull() || text().isEmpty()) ? 0 : kGlyphSpacing;
    const int contentWidth = glyphSize.width() + spacing + textWidth;

    QPoint origin((width() - contentWidth) / 2, 0);
    // Glyph and caption are centred as one block; while held, the block shifts one pixel right and
    // down, together with the sunken edge.
    if (down)
        origin += QPoint(1, 1);
    if (!glyph.isNull())
        painter.drawPixmap(origin + QPoint(0, (height() - glyphSize.height()) / 2), glyph);
    if (!text().isEmpty()) {
        const QRect textRect(origin.x() + glyphSize.width() + spacing, origin.y(), textWidth,
                             height());
        style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                              isEnabled(), text(), QPalette::ButtonText);
    }
}

void SpeedButton::enterEvent(QEnterEvent *event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SpeedButton::leaveEvent(QEvent *event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
