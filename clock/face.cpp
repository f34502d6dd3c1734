#include "face.h"

#include <QList>

#include <cstring>
#include <vector>

namespace {

// Indices into the face's colour table; a new face is index 0 throughout, which is white.
enum ColourIndex : uchar { WhiteIndex, SilverIndex, GreyIndex, RedIndex };

// Sets the pixels of row y from x0 up to, not including, x1.
void drawRow(QImage &image, int y, int x0, int x1, uchar index) {
    uchar *line = image.scanLine(y);
    for (int x = x0; x < x1; ++x)
        line[x] = index;
}

// Sets the pixels of column x from y0 up to, not including, y1.
void drawColumn(QImage &image, int x, int y0, int y1, uchar index) {
    for (int y = y0; y < y1; ++y)
        image.scanLine(y)[x] = index;
}

int indexOf(QRgb colour) {
    switch (colour) {
    case Face::White:
        return WhiteIndex;
    case Face::Silver:
        return SilverIndex;
    case Face::Grey:
        return GreyIndex;
    case Face::Red:
        return RedIndex;
    default:
        return -1;
    }
}

} // namespace

// Hours run right to left along the upper part of the top row and back along its lower part; tens
// right to left along the middle row and back along the bottom row; minutes up the left column of
// the bottom-right block and down its right column.
// clang-format off
const std::array<QPoint, 11> Face::HourCells = {{
    {77, 10}, {63, 10}, {49, 10}, {35, 10}, {21, 10}, {7, 10},
    {7, 30}, {21, 30}, {35, 30}, {49, 30}, {63, 30},
}};

const std::array<QPoint, 5> Face::TenMinuteBlocks = {{
    {70, 60}, {42, 60}, {14, 60},
    {14, 100}, {42, 100},
}};

const std::array<QPoint, 9> Face::MinuteCells = {{
    {63, 116}, {63, 108}, {63, 100}, {63, 92}, {63, 84},
    {77, 84}, {77, 92}, {77, 100}, {77, 108},
}};
// clang-format on

Face::Face()
    : m_image(Width, Height, QImage::Format_Indexed8) {
    m_image.setColorTable(QList<QRgb>{White, Silver, Grey, Red});
    m_image.fill(WhiteIndex);

    // Silver dividers, 1 pixel wide, each line without its end point.
    for (int i = 0; i < 3; ++i)
        drawColumn(m_image, 28 * i + 14, 0, 40, SilverIndex);
    drawRow(m_image, 20, 0, 86, SilverIndex);
    for (int i = 1; i <= 4; ++i)
        drawRow(m_image, 8 * i + 80, 56, 86, SilverIndex);
    drawColumn(m_image, 70, 80, 122, SilverIndex);

    // Grey bands, 2 pixels wide, over the dividers; each horizontal band before its vertical one.
    for (int i = 0; i < 4; ++i) {
        for (int y = 40 * i; y <= 40 * i + 1; ++y)
            drawRow(m_image, y, 0, Width, GreyIndex);
        for (int x = 28 * i; x <= 28 * i + 1; ++x)
            drawColumn(m_image, x, 0, Height, GreyIndex);
    }
}

void Face::paint(const TimeIndication::Counts &counts) {
    const auto paintGroup = [this](const auto &cells, int count) {
        for (int k = 0; k < int(cells.size()); ++k)
            recolour(cells[k], k < count ? Red : White);
    };
    paintGroup(HourCells, counts.hours);
    paintGroup(TenMinuteBlocks, counts.tens);
    paintGroup(MinuteCells, counts.minutes);
}

void Face::recolour(QPoint seed, QRgb colour) {
    const int newIndex = indexOf(colour);
    if (newIndex < 0 || !m_image.rect().contains(seed))
        return;
    const uchar target = m_image.constScanLine(seed.y())[seed.x()];
    // Nothing to change: leave the data alone so copies handed out earlier stay shared with it.
    if (target == newIndex)
        return;

    const qsizetype stride = m_image.bytesPerLine();
    uchar *const bits = m_image.bits();
    const uchar fill = uchar(newIndex);

    // Scanline fill: fill the whole run of the seed's row, then queue the runs touching it above
    // and below. Each queued point starts a run unless an earlier run has filled it already.
    std::vector<QPoint> pending{seed};
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        const int y = p.y();
        uchar *const row = bits + y * stride;
        if (row[p.x()] != target)
            continue;
        int left = p.x();
        while (left > 0 && row[left - 1] == target)
            --left;
        int right = p.x() + 1; // one past the run
        while (right < Width && row[right] == target)
            ++right;
        std::memset(row + left, fill, size_t(right - left));
        for (const int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= Height)
                continue;
            const uchar *const next = bits + ny * stride;
            for (int x = left; x < right; ++x) {
                if (next[x] == target && (x == left || next[x - 1] != target))
                    pending.emplace_back(x, ny);
            }
        }
    }
}
