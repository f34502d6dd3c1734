#pragma once

#include <QImage>
#include <QPixmap>

#include <array>

// Splits a strip of two equal pictures side by side (normal, then held or disabled) and makes the
// colour of the strip's bottom-left pixel transparent in both, the way glyphs and thumbs are
// drawn. A strip too narrow to split gives the whole picture twice.
inline std::array<QPixmap, 2> splitKeyedStrip(const QPixmap &strip) {
    if (strip.isNull())
        return {};
    QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1) | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
        }
    }
    if (image.width() < 2)
        return {QPixmap::fromImage(image), QPixmap::fromImage(image)};
    const int half = image.width() / 2;
    return {QPixmap::fromImage(image.copy(0, 0, half, image.height())),
            QPixmap::fromImage(image.copy(half, 0, half, image.height()))};
}
