// Where the clock goes when its saved place cannot be reached, on made-up desktops: every screen
// is a rectangle with the part of it that windows may use.
#include "reachableplace.h"

#include <QTest>

using ReachablePlace::Screen;

namespace {

const QSize FaceSize(86, 122);
// The panel-mode window: Accept and Cancel must show, so all of it does.
const QSize FormSize(492, 252);

Screen screen(int x, int y, int width, int height) {
    const QRect all(x, y, width, height);
    return {all, all};
}

Screen screenWithArea(const QRect &all, const QRect &available) {
    return {all, available};
}

const Screen Single = screen(0, 0, 1280, 1024);

} // namespace

class TestReachablePlace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void face_data();
    void face();
    void form_data();
    void form();
    void resultIsAlwaysReachable_data();
    void resultIsAlwaysReachable();
};

void TestReachablePlace::face_data() {
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addColumn<QPoint>("saved");    // the face's top-left at the saved place
    QTest::addColumn<QPoint>("expected"); // where the face is put

    const QList<Screen> single{Single};
    QTest::addRow("on the screen") << single << QPoint(432, 324) << QPoint(432, 324);
    QTest::addRow("off to the left") << single << QPoint(-700, 300) << QPoint(0, 300);
    QTest::addRow("off to the right") << single << QPoint(1500, 300) << QPoint(1194, 300);
    QTest::addRow("off the top") << single << QPoint(500, -400) << QPoint(500, 0);
    QTest::addRow("off the bottom") << single << QPoint(500, 1100) << QPoint(500, 902);
    // Left=-500, Top=-500: the face 32,24 inside the window.
    QTest::addRow("negative coordinates") << single << QPoint(-468, -476) << QPoint(0, 0);
    // Left=5000, Top=5000.
    QTest::addRow("far beyond the corner") << single << QPoint(5032, 5024) << QPoint(1194, 902);

    // A face partly off the screen stays where it was put while a 32x32 piece shows.
    QTest::addRow("just reachable at the left") << single << QPoint(-54, 300) << QPoint(-54, 300);
    QTest::addRow("a pixel short at the left") << single << QPoint(-55, 300) << QPoint(0, 300);
    QTest::addRow("just reachable at the top") << single << QPoint(600, -90) << QPoint(600, -90);
    QTest::addRow("a pixel short at the top") << single << QPoint(600, -91) << QPoint(600, 0);
    QTest::addRow("just reachable in the bottom right corner")
        << single << QPoint(1248, 992) << QPoint(1248, 992);
    QTest::addRow("a pixel short in the bottom right corner")
        << single << QPoint(1249, 992) << QPoint(1194, 902);

    // The place was saved on the right-hand screen of two; that screen is gone.
    const QList<Screen> laptop{screen(0, 0, 1280, 800)};
    QTest::addRow("second screen gone") << laptop << QPoint(1532, 124) << QPoint(1194, 124);
    QTest::addRow("second screen gone, left of the primary")
        << laptop << QPoint(-1500, 400) << QPoint(0, 400);
    QTest::addRow("a smaller screen")
        << QList<Screen>{screen(0, 0, 1366, 768)} << QPoint(1700, 900) << QPoint(1280, 646);
    QTest::addRow("a smaller screen, still reachable")
        << QList<Screen>{screen(0, 0, 1366, 768)} << QPoint(1300, 700) << QPoint(1300, 700);

    // A taskbar 40 pixels high along the bottom, and one 60 pixels wide along the left.
    const QList<Screen> bottomBar{screenWithArea(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984))};
    QTest::addRow("behind a taskbar") << bottomBar << QPoint(500, 960) << QPoint(500, 862);
    QTest::addRow("above a taskbar, reachable")
        << bottomBar << QPoint(500, 952) << QPoint(500, 952);
    const QList<Screen> leftBar{screenWithArea(QRect(0, 0, 1280, 1024), QRect(60, 0, 1220, 1024))};
    QTest::addRow("behind a taskbar on the left") << leftBar << QPoint(-20, 300) << QPoint(60, 300);
    QTest::addRow("beside a taskbar on the left, reachable")
        << leftBar << QPoint(20, 300) << QPoint(20, 300);

    // A wide screen and a shorter one to its right, with 80 pixels between them.
    const QList<Screen> apart{screen(0, 0, 1920, 1080), screen(2000, 0, 1280, 1024)};
    QTest::addRow("two screens, on the second") << apart << QPoint(2500, 500) << QPoint(2500, 500);
    QTest::addRow("two screens, in the gap nearer the second")
        << apart << QPoint(1930, 500) << QPoint(2000, 500);
    QTest::addRow("two screens, in the gap nearer the first")
        << apart << QPoint(1900, 500) << QPoint(1834, 500);
    QTest::addRow("two screens, partly in the gap, reachable on the first")
        << apart << QPoint(1880, 500) << QPoint(1880, 500);
    QTest::addRow("two screens, below the shorter one")
        << apart << QPoint(2100, 1050) << QPoint(2100, 902);
    QTest::addRow("two screens, off the far right")
        << apart << QPoint(4000, 100) << QPoint(3194, 100);
    // A screen to the left of the primary one has negative coordinates that are all on screen.
    const QList<Screen> leftOfPrimary{screen(0, 0, 1920, 1080), screen(-1280, 56, 1280, 1024)};
    QTest::addRow("negative coordinates on a screen to the left")
        << leftOfPrimary << QPoint(-700, 300) << QPoint(-700, 300);
    QTest::addRow("above the screen to the left")
        << leftOfPrimary << QPoint(-700, -100) << QPoint(-700, 56);

    // A 2560x1440 screen at scale 2 is 1280x720 in the window system's coordinates, which is
    // what the saved place counts in: a place inside the device pixels can still be off screen.
    const QList<Screen> scaled{screen(0, 0, 1280, 720)};
    QTest::addRow("scale 2, on the screen") << scaled << QPoint(600, 500) << QPoint(600, 500);
    QTest::addRow("scale 2, inside the device pixels only")
        << scaled << QPoint(2000, 1000) << QPoint(1194, 598);

    QTest::addRow("no screen at all")
        << QList<Screen>{} << QPoint(-468, -476) << QPoint(-468, -476);
}

void TestReachablePlace::face() {
    QFETCH(QList<Screen>, screens);
    QFETCH(QPoint, saved);
    QFETCH(QPoint, expected);

    const QRect placed =
        ReachablePlace::reachable(QRect(saved, FaceSize), ReachablePlace::GrabPiece, screens);
    QCOMPARE(placed, QRect(expected, FaceSize));
}

void TestReachablePlace::form_data() {
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QPoint>("expected");

    const QList<Screen> single{Single};
    QTest::addRow("all of it on the screen") << single << QPoint(400, 300) << QPoint(400, 300);
    // The face is still reachable here, but Accept and Cancel, far right in the form, are not.
    QTest::addRow("at the right edge") << single << QPoint(1184, 300) << QPoint(788, 300);
    QTest::addRow("a corner off the bottom left") << single << QPoint(-10, 800) << QPoint(0, 772);
    QTest::addRow("behind a taskbar")
        << QList<Screen>{screenWithArea(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984))}
        << QPoint(100, 740) << QPoint(100, 732);
    // Larger than the screen: its top-left, with the caption and the close box, comes first.
    QTest::addRow("on a screen smaller than the form")
        << QList<Screen>{screen(0, 0, 400, 200)} << QPoint(300, 100) << QPoint(0, 0);
}

void TestReachablePlace::form() {
    QFETCH(QList<Screen>, screens);
    QFETCH(QPoint, saved);
    QFETCH(QPoint, expected);

    const QRect placed = ReachablePlace::reachable(QRect(saved, FormSize), FormSize, screens);
    QCOMPARE(placed, QRect(expected, FormSize));
}

void TestReachablePlace::resultIsAlwaysReachable_data() {
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addRow("one screen") << QList<Screen>{Single};
    QTest::addRow("two screens apart")
        << QList<Screen>{screen(0, 0, 1920, 1080), screen(2000, -300, 1280, 1024)};
    QTest::addRow("a taskbar") << QList<Screen>{
        screenWithArea(QRect(0, 0, 1280, 1024), QRect(0, 30, 1280, 994))};
}

// Whatever the place, the result shows the whole face on one screen or is where it was and
// reachable.
void TestReachablePlace::resultIsAlwaysReachable() {
    QFETCH(QList<Screen>, screens);
    for (int x = -6000; x <= 6000; x += 97) {
        for (int y = -4000; y <= 4000; y += 89) {
            const QRect saved(QPoint(x, y), FaceSize);
            const QRect placed =
                ReachablePlace::reachable(saved, ReachablePlace::GrabPiece, screens);
            if (placed == saved)
                QVERIFY(ReachablePlace::isReachable(saved, ReachablePlace::GrabPiece, screens));
            else
                QVERIFY(ReachablePlace::isReachable(placed, FaceSize, screens));
        }
    }
}

QTEST_APPLESS_MAIN(TestReachablePlace)
#include "tst_reachableplace.moc"
