#pragma once

#include "timeindication.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <optional>

// The 86 x 122 clock face: a grid of grey bands and silver dividers whose cells are lit red to
// show the counts. Held in an 8-bit indexed image whose colour table is exactly the face's four
// colours, so every pixel is one of them by construction.
class Face {
public:
    static constexpr int Width = 86;
    static constexpr int Height = 122;

    static constexpr QRgb White = 0xFFFFFFFF;
    static constexpr QRgb Silver = 0xFFC0C0C0;
    static constexpr QRgb Grey = 0xFF808080;
    static constexpr QRgb Red = 0xFFFF0000;

    // Seed points of the cells, in the order in which they light up.
    static const std::array<QPoint, 11> HourCells;
    static const std::array<QPoint, 5> TenMinuteBlocks;
    static const std::array<QPoint, 9> MinuteCells;

    // A new blank face: white, with the dividers and the bands drawn.
    Face();

    // Recolours all 25 cells to show the counts; the result depends only on the counts. Writes
    // the pixels that recolouring each cell of the blank face covers, found by that flood fill
    // once per process, row by row, so it costs the same little whatever changed. Counts that the
    // face shows already leave its data untouched and still shared with earlier copies.
    void paint(const TimeIndication::Counts &counts);

    // Recolours the cell around seed: a 4-connected flood fill of the seed pixel's colour.
    void recolour(QPoint seed, QRgb colour);

    // The raster. Shares its data with copies until the next change to the face.
    const QImage &image() const { return m_image; }

private:
    QImage m_image;
    // The counts the face shows, unknown once a recolouring has changed it. A new face is blank,
    // which is what no lit cell looks like.
    std::optional<TimeIndication::Counts> m_shown = TimeIndication::Counts{};
};
