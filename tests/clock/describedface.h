#pragma once

// The clock face as it is described, pixel by pixel and cell by cell, written down apart from how
// Face draws it: what the tests of the face and of the window hold the pictures against.
#include "face.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace DescribedFace {

// One cell of the three tables: its seed point and the rectangle a recolouring from it must cover.
struct Cell {
    const char *group;
    int number;
    QPoint seed;
    QRect area;
};

inline QRect span(int left, int right, int top, int bottom) {
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

inline const Cell cells[] = {
    {"hour", 1, {77, 10}, span(71, 83, 2, 19)},
    {"hour", 2, {63, 10}, span(58, 69, 2, 19)},
    {"hour", 3, {49, 10}, span(43, 55, 2, 19)},
    {"hour", 4, {35, 10}, span(30, 41, 2, 19)},
    {"hour", 5, {21, 10}, span(15, 27, 2, 19)},
    {"hour", 6, {7, 10}, span(2, 13, 2, 19)},
    {"hour", 7, {7, 30}, span(2, 13, 21, 39)},
    {"hour", 8, {21, 30}, span(15, 27, 21, 39)},
    {"hour", 9, {35, 30}, span(30, 41, 21, 39)},
    {"hour", 10, {49, 30}, span(43, 55, 21, 39)},
    {"hour", 11, {63, 30}, span(58, 69, 21, 39)},
    {"ten-minute", 1, {70, 60}, span(58, 83, 42, 79)},
    {"ten-minute", 2, {42, 60}, span(30, 55, 42, 79)},
    {"ten-minute", 3, {14, 60}, span(2, 27, 42, 79)},
    {"ten-minute", 4, {14, 100}, span(2, 27, 82, 119)},
    {"ten-minute", 5, {42, 100}, span(30, 55, 82, 119)},
    {"minute", 1, {63, 116}, span(58, 69, 113, 119)},
    {"minute", 2, {63, 108}, span(58, 69, 105, 111)},
    {"minute", 3, {63, 100}, span(58, 69, 97, 103)},
    {"minute", 4, {63, 92}, span(58, 69, 89, 95)},
    {"minute", 5, {63, 84}, span(58, 69, 82, 87)},
    {"minute", 6, {77, 84}, span(71, 83, 82, 87)},
    {"minute", 7, {77, 92}, span(71, 83, 89, 95)},
    {"minute", 8, {77, 100}, span(71, 83, 97, 103)},
    {"minute", 9, {77, 108}, span(71, 83, 105, 111)},
};

inline const QRect spareCells[] = {span(71, 83, 21, 39), span(71, 83, 113, 119)};

// The blank face as described pixel by pixel, independently of how Face draws it.
inline QRgb blankColourAt(int x, int y) {
    const auto in = [](int v, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), v) != set.end();
    };
    if (in(x, {0, 1, 28, 29, 56, 57, 84, 85}) || in(y, {0, 1, 40, 41, 80, 81, 120, 121}))
        return Face::Grey;
    if ((in(x, {14, 42, 70}) && y <= 39) || y == 20 || (x == 70 && y >= 80) ||
        (in(y, {88, 96, 104, 112}) && x >= 56))
        return Face::Silver;
    return Face::White;
}

// The face showing counts: the blank face with the first cells of each group lit red, each
// exactly over its rectangle. In 32-bit colour, to compare with any picture of the face.
inline QImage showing(const TimeIndication::Counts &counts) {
    QImage image(Face::Width, Face::Height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, blankColourAt(x, y));
    for (const Cell &cell : cells) {
        const std::string_view group = cell.group;
        const int count = group == "hour"         ? counts.hours
                          : group == "ten-minute" ? counts.tens
                                                  : counts.minutes;
        if (cell.number > count)
            continue;
        for (int y = cell.area.top(); y <= cell.area.bottom(); ++y)
            for (int x = cell.area.left(); x <= cell.area.right(); ++x)
                image.setPixel(x, y, Face::Red);
    }
    return image;
}

} // namespace DescribedFace
