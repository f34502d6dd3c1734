#include "face.h"

#include <QList>

#include <algorithm>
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

// Scanline flood fill of the 4-connected region of the seed pixel's colour with fill, which must
// differ from that colour. Fills the whole run of the seed's row, then queues the runs touching it
// above and below; each queued point starts a run unless an earlier run has filled it already.
// Calls visit(y, left, right) for every run it fills, right being one past the run.
template <typename Visit>
void floodFill(uchar *bits, qsizetype stride, QPoint seed, uchar fill, Visit &&visit) {
    const uchar target = bits[seed.y() * stride + seed.x()];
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
        int right = p.x() + 1;
        while (right < Face::Width && row[right] == target)
            ++right;
        std::memset(row + left, fill, size_t(right - left));
        visit(y, left, right);
        for (const int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= Face::Height)
                continue;
            const uchar *const next = bits + ny * stride;
            for (int x = left; x < right; ++x) {
                if (next[x] == target && (x == left || next[x - 1] != target))
                    pending.emplace_back(x, ny);
            }
        }
    }
}

constexpr size_t CellCount = std::tuple_size_v<decltype(Face::HourCells)> +
                             std::tuple_size_v<decltype(Face::TenMinuteBlocks)> +
                             std::tuple_size_v<decltype(Face::MinuteCells)>;

// A stretch of a cell: the same columns on consecutive rows, which for a rectangular cell is the
// whole cell. The face is 86 x 122, so a byte holds each field.
struct Block {
    uchar top;
    uchar rows;
    uchar left;
    uchar width;
};

// The blocks of the 25 cells, hours first, then tens, then minutes, each group in table order:
// cell i is blocks[first[i]] up to blocks[first[i + 1]].
struct CellBlocks {
    std::vector<Block> blocks;
    std::array<int, CellCount + 1> first{};
};

// What recolouring each cell of a blank face covers, recorded from that same flood fill so the
// drawing and the cell tables stay the only description of the cells. Made on first use; the
// cells are closed off from one another, so filling them one after another on one face changes
// nothing another fill would see.
const CellBlocks &cellBlocks() {
    static const CellBlocks table = [] {
        struct Run {
            int y, left, right;
        };
        CellBlocks cells;
        QImage blank = Face().image();
        uchar *const bits = blank.bits();
        const qsizetype stride = blank.bytesPerLine();
        int cell = 0;
        const auto record = [&](const auto &seeds) {
            for (const QPoint seed : seeds) {
                cells.first[size_t(cell++)] = int(cells.blocks.size());
                std::vector<Run> runs;
                floodFill(bits, stride, seed, RedIndex, [&runs](int y, int left, int right) {
                    runs.push_back({y, left, right});
                });
                std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) {
                    return a.y != b.y ? a.y < b.y : a.left < b.left;
                });
                // Runs below one another with the same columns join the block above them.
                const auto firstBlock = cells.blocks.size();
                for (const Run &run : runs) {
                    const auto joins = [&run](const Block &b) {
                        return b.top + b.rows == run.y && b.left == run.left &&
                               b.left + b.width == run.right;
                    };
                    const auto block = std::find_if(cells.blocks.begin() + qsizetype(firstBlock),
                                                    cells.blocks.end(), joins);
                    if (block != cells.blocks.end())
                        ++block->rows;
                    else
                        cells.blocks.push_back(
                            {uchar(run.y), 1, uchar(run.left), uchar(run.right - run.left)});
                }
            }
        };
        record(Face::HourCells);
        record(Face::TenMinuteBlocks);
        record(Face::MinuteCells);
        cells.first[size_t(cell)] = int(cells.blocks.size());
        return cells;
    }();
    return table;
}

// Sets n bytes from p to index. The runs are 12 to 26 bytes, so this writes them a machine word
// at a time, the last word overlapping the one before; a call of memset per run costs several
// times as much as that for runs this short.
void fillRun(uchar *p, int n, uchar index) {
    const quint64 word = 0x0101010101010101ULL * index;
    if (n >= 8) {
        for (int k = 0; k + 8 < n; k += 8)
            std::memcpy(p + k, &word, 8);
        std::memcpy(p + n - 8, &word, 8);
    } else {
        for (int k = 0; k < n; ++k)
            p[k] = index;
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
    // The face shows these counts already: writing nothing keeps the data shared with the copy
    // handed over last, so the view recognises the picture without comparing a pixel.
    if (m_shown == counts)
        return;
    // The colour of every cell, in the order of the table of blocks.
    std::array<uchar, CellCount> colours{};
    auto colour = colours.begin();
    for (const auto &[size, count] :
         {std::pair{HourCells.size(), counts.hours}, std::pair{TenMinuteBlocks.size(), counts.tens},
          std::pair{MinuteCells.size(), counts.minutes}}) {
        for (size_t k = 0; k < size; ++k)
            *colour++ = int(k) < count ? RedIndex : WhiteIndex;
    }

    const CellBlocks &cells = cellBlocks();
    uchar *const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (size_t cell = 0; cell < colours.size(); ++cell) {
        const uchar index = colours[cell];
        for (int i = cells.first[cell]; i < cells.first[cell + 1]; ++i) {
            // Copied out: the rows are written through uchar pointers, which may alias the
            // table's bytes as far as the compiler knows, so it would read them at every row.
            const Block block = cells.blocks[size_t(i)];
            uchar *row = bits + block.top * stride + block.left;
            for (int r = 0; r < block.rows; ++r, row += stride)
                fillRun(row, block.width, index);
        }
    }
    m_shown = counts;
}

void Face::recolour(QPoint seed, QRgb colour) {
    const int newIndex = indexOf(colour);
    if (newIndex < 0 || !m_image.rect().contains(seed))
        return;
    // Nothing to change: leave the data alone so copies handed out earlier stay shared with it.
    if (m_image.constScanLine(seed.y())[seed.x()] == newIndex)
        return;
    m_shown.reset();
    floodFill(m_image.bits(), m_image.bytesPerLine(), seed, uchar(newIndex), [](int, int, int) {});
}
