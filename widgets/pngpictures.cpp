/*
 * Reads each picture through a reader fixed to PNG, with format detection off; an icon gathers one
 * such pixmap per path.
 */
#include "pngpictures.h"

#include <QImageReader>

QPixmap pngPixmap(const QString &path) {
    QImageReader reader(path, "PNG");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon pngIcon(const QStringList &paths) {
    QIcon icon;
    for (const QString &path : paths)
        icon.addPixmap(pngPixmap(path));
    return icon;
}
