/*
 * Tests Face, the 86 by 122 indexed picture of the clock, against DescribedFace's separate
 * description: the blank face pixel by pixel, each cell's seed and rectangle, and only four
 * colours. Painting counts is held against floodPainted, which recolours every cell from its seed.
 * Recolouring in turn is held against referenceFill, a plain flood fill, so each step is checked
 * by a simpler one. Other tests paint many values in a row on one face, or recolour between
 * paintings, to show that nothing earlier shows through. The last two check that the image handed
 * out stays shared while a repaint changes nothing and is left alone when one does.
 */
#include "describedface.h"
#include "face.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <random>

using TimeIndication::Counts;

// Lets Counts be a data column for recourMatchesAPlainFloodFill.
Q_DECLARE_METATYPE(TimeIndication::Counts)

namespace {

using namespace DescribedFace;

// A copy of image with every pixel of area set to colour, which must be in its colour table.
QImage filled(QImage image, const QRect &area, QRgb colour) {
    // Pixels of an indexed image are set by their index in the colour table, not by their RGB
    // value, so the colour is looked up first.
    const int index = int(image.colorTable().indexOf(colour));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            image.setPixel(x, y, uint(index));
    return image;
}

// A plain 4-connected flood fill, pixel by pixel, to hold the fast one against.
QImage referenceFill(QImage image, QPoint seed, QRgb colour) {
    // The fill spreads over the seed's index. If that index is already the new colour, every pixel
    // set would still match, and the loop would push neighbours forever, so it returns at once.
    const int target = image.pixelIndex(seed);
    const int index = int(image.colorTable().indexOf(colour));
    if (target == index)
        return image;
    // Keeps an explicit stack with takeLast instead of recursing, so a large region such as the
    // whole grey grid cannot overflow the call stack. Points off the image or of another colour
    // are dropped when popped, not when pushed.
    QList<QPoint> pending{seed};
    while (!pending.isEmpty()) {
        const QPoint p = pending.takeLast();
        if (!image.rect().contains(p) || image.pixelIndex(p) != target)
            continue;
        image.setPixel(p, uint(index));
        pending << p + QPoint(1, 0) << p - QPoint(1, 0) << p + QPoint(0, 1) << p - QPoint(0, 1);
    }
    return image;
}

// A fresh face each time, so the picture depends only on the counts and not on any earlier
// painting.
QImage painted(const Counts &counts) {
    Face face;
    face.paint(counts);
    return face.image();
}

// The counts painted the way the cells are defined: every cell of the three tables recoloured by
// the flood fill from its seed, red up to the group's count and white after it.
QImage floodPainted(const Counts &counts) {
    // Every cell is recoloured, lit or not, so that whatever the face showed before is
    // overwritten. With counts {10, 3, 7}, k runs from zero, so hour indices 0 to 9 turn red and
    // index 10 turns white.
    Face face;
    const auto recolourGroup = [&face](const auto &seeds, int count) {
        for (int k = 0; k < int(seeds.size()); ++k)
            face.recolour(seeds[size_t(k)], k < count ? Face::Red : Face::White);
    };
    recolourGroup(Face::HourCells, counts.hours);
    recolourGroup(Face::TenMinuteBlocks, counts.tens);
    recolourGroup(Face::MinuteCells, counts.minutes);
    return face.image();
}

// Names a failing minute by its time text, so a failure inside the loops below says which value
// broke.
QByteArray minuteName(int value) {
    return TimeIndication::timeText(TimeIndication::countsOf(value), QString()).toLatin1();
}

} // namespace

class tst_Face : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blankProbes_data();
    void blankProbes();
    void blankGeometry();
    void onlyTheFourColours_data();
    void onlyTheFourColours();
    void zeroCountsGiveTheBlankFace();
    void cellTable_data();
    void cellTable();
    void fullCountsLightEveryCellButTheSpares();
    void example1037();
    void recolouringHourCell7StaysOutOfHourCell8();
    void recolourMatchesAPlainFloodFill_data();
    void recolourMatchesAPlainFloodFill();
    void paintingMatchesTheFloodFillEveryMinute();
    void paintingInAnyOrderMatchesAFreshFace();
    void lastPaintingWins_data();
    void lastPaintingWins();
    void paintingAfterARecolouringShowsTheCounts_data();
    void paintingAfterARecolouringShowsTheCounts();
    void unchangedRepaintKeepsDataShared_data();
    void unchangedRepaintKeepsDataShared();
    void changedRepaintLeavesEarlierCopiesAlone();
};

// Probes chosen on the grey bands and their crossings, on the silver dividers at both ends, and
// inside the cells.
void tst_Face::blankProbes_data() {
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QRgb>("colour");

    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(85, 121), QPoint(28, 60),
                           QPoint(57, 100), QPoint(14, 40), QPoint(70, 80)})
        QTest::addRow("grey (%d,%d)", p.x(), p.y()) << p << Face::Grey;
    for (const QPoint p :
         {QPoint(14, 2), QPoint(14, 39), QPoint(42, 30), QPoint(70, 10), QPoint(20, 20),
          QPoint(70, 82), QPoint(70, 119), QPoint(60, 88), QPoint(83, 112)})
        QTest::addRow("silver (%d,%d)", p.x(), p.y()) << p << Face::Silver;
    for (const QPoint p : {QPoint(70, 42), QPoint(70, 79), QPoint(14, 45), QPoint(2, 2)})
        QTest::addRow("white (%d,%d)", p.x(), p.y()) << p << Face::White;
}

void tst_Face::blankProbes() {
    QFETCH(QPoint, pixel);
    QFETCH(QRgb, colour);

    QCOMPARE(Face().image().pixel(pixel), colour);
}

void tst_Face::blankGeometry() {
    const QImage blank = Face().image();
    QCOMPARE(blank.size(), QSize(Face::Width, Face::Height));
    // The second comparison pins the size to the numbers the described tables are written for, so
    // a change of Face::Width or Face::Height cannot pass unnoticed.
    QCOMPARE(blank.size(), QSize(86, 122));
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            if (blank.pixel(x, y) != blankColourAt(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(blank.pixel(x, y), 8, 16)
                                     .arg(blankColourAt(x, y), 8, 16)));
}

void tst_Face::onlyTheFourColours_data() {
    QTest::addColumn<QImage>("image");

    QTest::addRow("blank") << Face().image();
    QTest::addRow("10:37") << painted({10, 3, 7});
    QTest::addRow("all lit") << painted({11, 5, 9});
}

void tst_Face::onlyTheFourColours() {
    QFETCH(QImage, image);

    // The format and the exact order of the table are part of what is checked. An index below 4
    // means no pixel points past the four entries.
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorTable(), (QList<QRgb>{Face::White, Face::Silver, Face::Grey, Face::Red}));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(image.pixelIndex(x, y) < 4);
}

void tst_Face::zeroCountsGiveTheBlankFace() {
    QCOMPARE(painted({0, 0, 0}), Face().image());
}

void tst_Face::cellTable_data() {
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QPoint>("tableSeed");
    QTest::addColumn<QRect>("area");

    for (const Cell &cell : cells) {
        const std::string_view group = cell.group;
        const int k = cell.number - 1;
        const QPoint tableSeed = group == "hour"         ? Face::HourCells.at(k)
                                 : group == "ten-minute" ? Face::TenMinuteBlocks.at(k)
                                                         : Face::MinuteCells.at(k);
        QTest::addRow("%s %d", cell.group, cell.number) << cell.seed << tableSeed << cell.area;
    }
}

void tst_Face::cellTable() {
    QFETCH(QPoint, seed);
    QFETCH(QPoint, tableSeed);
    QFETCH(QRect, area);

    QCOMPARE(tableSeed, seed);

    // Lighting the cell covers exactly its rectangle; putting it out again restores the blank face.
    Face face;
    const QImage blank = face.image();
    // The fill from the seed must stop at the cell's silver and grey borders, so red covers
    // exactly its area. White gives back the blank face because every cell is white in it.
    face.recolour(seed, Face::Red);
    QCOMPARE(face.image(), filled(blank, area, Face::Red));
    face.recolour(seed, Face::White);
    QCOMPARE(face.image(), blank);
}

void tst_Face::fullCountsLightEveryCellButTheSpares() {
    QImage expected = Face().image();
    for (const Cell &cell : cells)
        expected = filled(expected, cell.area, Face::Red);

    const QImage image = painted({11, 5, 9});
    QCOMPARE(image, expected);
    for (const QRect &spare : spareCells)
        QCOMPARE(image.pixel(spare.center()), Face::White);
}

void tst_Face::example1037() {
    // 637 minutes is 10 hours and 37 minutes, that is counts {10, 3, 7}, which lights 10 + 3 + 7 =
    // 20 cells, as checked below.
    const QImage image = painted(TimeIndication::countsOf(637));
    int lit = 0;
    for (const Cell &cell : cells) {
        const std::string_view group = cell.group;
        const int count = group == "hour" ? 10 : group == "ten-minute" ? 3 : 7;
        const QRgb expected = cell.number <= count ? Face::Red : Face::White;
        QVERIFY2(
            image.pixel(cell.seed) == expected,
            qPrintable(
                QStringLiteral("%1 cell %2").arg(QLatin1StringView(cell.group)).arg(cell.number)));
        lit += expected == Face::Red;
    }
    QCOMPARE(lit, 20);
    // Hour cell 11, blocks 4 and 5, minute cells 8 and 9 and the spares stay white.
    for (const QPoint p : {QPoint(63, 30), QPoint(14, 100), QPoint(42, 100), QPoint(77, 100),
                           QPoint(77, 108), QPoint(77, 30), QPoint(77, 116)})
        QCOMPARE(image.pixel(p), Face::White);
}

void tst_Face::recolouringHourCell7StaysOutOfHourCell8() {
    Face face;
    // Index 6 is hour cell 7, whose region is bounded by the silver divider at x 14 on the right
    // and the grey band at y 40 below. The probes check that red reaches neither, nor cell 8
    // beyond the divider, nor the ten-minute block under the band.
    face.recolour(Face::HourCells.at(6), Face::Red);
    QCOMPARE(face.image().pixel(14, 40), Face::Grey);
    QCOMPARE(face.image().pixel(14, 30), Face::Silver);
    QCOMPARE(face.image().pixel(Face::HourCells.at(7)), Face::White);
    QCOMPARE(face.image().pixel(7, 45), Face::White);
}

void tst_Face::recolourMatchesAPlainFloodFill_data() {
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QRgb>("colour");

    // The grid and the dividers are shapes with branches, holes and dead ends, unlike the cells.
    QTest::addRow("grey bands") << Counts{} << QPoint(0, 0) << Face::Red;
    // The grey band is a single connected grid, so a fill from any point of it must reach every
    // band.
    QTest::addRow("grey bands from the middle") << Counts{} << QPoint(57, 61) << Face::Silver;
    QTest::addRow("top-left silver cross") << Counts{} << QPoint(14, 2) << Face::Red;
    QTest::addRow("bottom-right silver lattice") << Counts{} << QPoint(70, 100) << Face::Grey;
    QTest::addRow("lit cell put out") << Counts{10, 3, 7} << QPoint(42, 60) << Face::White;
    // Recolouring with the colour a cell already has must leave the image untouched.
    QTest::addRow("same colour") << Counts{10, 3, 7} << QPoint(42, 60) << Face::Red;
}

void tst_Face::recolourMatchesAPlainFloodFill() {
    QFETCH(Counts, counts);
    QFETCH(QPoint, seed);
    QFETCH(QRgb, colour);

    Face face;
    face.paint(counts);
    // The expected picture comes from a copy taken before recolour changes the face.
    const QImage expected = referenceFill(face.image(), seed, colour);
    face.recolour(seed, colour);
    QCOMPARE(face.image(), expected);
}

void tst_Face::paintingMatchesTheFloodFillEveryMinute() {
    // Covers every display value from 0 through MaxDisplayValue.
    for (int value = 0; value <= TimeIndication::MaxDisplayValue; ++value) {
        const Counts counts = TimeIndication::countsOf(value);
        QVERIFY2(painted(counts) == floodPainted(counts), minuteName(value).constData());
    }
}

void tst_Face::paintingInAnyOrderMatchesAFreshFace() {
    // Every minute of the half-day once, in a fixed shuffled order, on one face: each painting
    // must leave exactly the face of its own minute, whatever the one before showed.
    std::vector<int> values(TimeIndication::MaxDisplayValue + 1);
    std::iota(values.begin(), values.end(), 0);
    // A fixed seed keeps the order the same between runs. std::shuffle's algorithm is left to the
    // standard library, though, so the order can differ from one library to another.
    std::shuffle(values.begin(), values.end(), std::mt19937(20261213));

    Face face;
    for (const int value : values) {
        const Counts counts = TimeIndication::countsOf(value);
        face.paint(counts);
        QVERIFY2(face.image() == floodPainted(counts), minuteName(value).constData());
    }
}

void tst_Face::lastPaintingWins_data() {
    QTest::addColumn<QList<int>>("displayValues");

    // The rows go to both ends of the range and back, repeat a value, and step across ten-minute
    // and hour boundaries.
    QTest::addRow("all lit, then none") << QList<int>{719, 0};
    QTest::addRow("none, then all lit") << QList<int>{0, 719};
    QTest::addRow("same value twice") << QList<int>{637, 637};
    QTest::addRow("ticking minutes") << QList<int>{58, 59, 60, 61, 69, 70};
    QTest::addRow("help slider back and forth") << QList<int>{719, 3, 545, 590, 30, 7, 637};

    // A fixed pseudo-random walk over the whole half-day.
    QList<int> walk;
    unsigned state = 12345;
    for (int i = 0; i < 200; ++i) {
        // A linear congruential step: unsigned arithmetic wraps modulo 2^32. The lowest bits of
        // such a sequence repeat quickly, so the bits from 8 upward are used, and taking % 720
        // gives values from 0 to 719.
        state = state * 1103515245u + 12345u;
        walk.append(int((state >> 8) % 720));
    }
    QTest::addRow("pseudo-random walk") << walk;
}

void tst_Face::lastPaintingWins() {
    QFETCH(QList<int>, displayValues);

    Face face;
    for (const int value : displayValues)
        face.paint(TimeIndication::countsOf(value));
    // Only the last value may show, whatever the values before it lit.
    QCOMPARE(face.image(), painted(TimeIndication::countsOf(displayValues.last())));
}

void tst_Face::paintingAfterARecolouringShowsTheCounts_data() {
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRect>("keptRed"); // a spare cell lit stays lit: it belongs to no table

    // A default QRect is invalid, so these rows expect no red beyond the counts.
    QTest::addRow("lit cell put out") << Face::TenMinuteBlocks.at(1) << Face::White << QRect();
    QTest::addRow("unlit cell lit") << Face::MinuteCells.at(8) << Face::Red << QRect();
    QTest::addRow("spare cell lit") << spareCells[0].center() << Face::Red << spareCells[0];
}

void tst_Face::paintingAfterARecolouringShowsTheCounts() {
    QFETCH(QPoint, seed);
    QFETCH(QRgb, colour);
    QFETCH(QRect, keptRed);

    // The same counts again after the face was changed behind the painting's back must not be
    // taken for an unchanged face.
    const Counts counts{10, 3, 7};
    Face face;
    face.paint(counts);
    face.recolour(seed, colour);
    // Face must not skip this painting just because the counts equal the last ones, since recolour
    // changed the image in between. A lit spare cell is in no table, so painting leaves it red.
    face.paint(counts);
    QImage expected = floodPainted(counts);
    if (keptRed.isValid())
        expected = filled(expected, keptRed, Face::Red);
    QCOMPARE(face.image(), expected);
}

void tst_Face::unchangedRepaintKeepsDataShared_data() {
    QTest::addColumn<bool>("paintFirst");

    QTest::addRow("10:37 twice") << true;
    QTest::addRow("blank face, no lit cell") << false;
}

void tst_Face::unchangedRepaintKeepsDataShared() {
    QFETCH(bool, paintFirst);

    const Counts counts = paintFirst ? Counts{10, 3, 7} : Counts{};
    Face face;
    if (paintFirst)
        face.paint(counts);
    // constBits on a const QImage does not detach, so data is the buffer Face still shares with
    // this copy.
    const QImage handedOver = face.image();
    const uchar *data = handedOver.constBits();
    const qint64 key = handedOver.cacheKey();

    // Repainting the same counts must not write to the image. A write would detach it from
    // handedOver and change both constBits and cacheKey.
    face.paint(counts);

    QCOMPARE(face.image().constBits(), data);
    QCOMPARE(face.image().cacheKey(), key);
    QCOMPARE(handedOver.constBits(), data);
}

void tst_Face::changedRepaintLeavesEarlierCopiesAlone() {
    Face face;
    face.paint({10, 3, 7});
    const QImage handedOver = face.image();
    // copy() makes a deep copy, so before keeps the 10:37 pixels however handedOver might be
    // changed.
    const QImage before = handedOver.copy();

    // This changes one minute cell, so Face has to write, and it must detach from handedOver first
    // so that the holder of the earlier image keeps the old picture.
    face.paint({10, 3, 8});

    QCOMPARE(handedOver, before);
    QVERIFY(face.image() != handedOver);
    QCOMPARE(face.image(), painted({10, 3, 8}));
}

// Runs the tests without any application object, since QImage needs none for these pixel
// operations.
QTEST_APPLESS_MAIN(tst_Face)
#include "tst_face.moc"
