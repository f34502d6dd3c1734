#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The program's pictures, all PNG, read as PNG. Qt's own loading of a picture file (QPixmap's,
// QIcon's) first asks every image-format plugin whether it recognises the file, which loads them
// all, and libjpeg with them, into a program that never reads another format.
QPixmap pngPixmap(const QString &path);

// An icon from PNG pictures, one per size.
QIcon pngIcon(const QStringList &paths);
