// Writes the face that the clock shows for a display value as a PPM picture, optionally enlarged
// by an integer factor with every face pixel a solid block: the reference the end-to-end tests
// compare screenshots with.
#include "face.h"
#include "timeindication.h"

#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DISPLAY_VALUE SCALE OUT.ppm\n", argv[0]);
        return 2;
    }
    bool valueOk = false;
    bool scaleOk = false;
    const int value = QString::fromLocal8Bit(argv[1]).toInt(&valueOk);
    const int scale = QString::fromLocal8Bit(argv[2]).toInt(&scaleOk);
    if (!valueOk || value < 0 || value > TimeIndication::MaxDisplayValue || !scaleOk || scale < 1) {
        std::fprintf(stderr, "%s: bad display value or scale\n", argv[0]);
        return 2;
    }

    Face face;
    face.paint(TimeIndication::countsOf(value));
    QImage image = face.image().convertToFormat(QImage::Format_RGB32);
    if (scale > 1)
        image = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PPM")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
