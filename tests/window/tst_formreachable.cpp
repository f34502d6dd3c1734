// The main window keeps within its user's reach: a saved place off every screen, screens that
// change while it runs and a view opened at the screen's edge bring it back, the Fix option
// notwithstanding, and nothing is saved before the next close or Accept.
#include "formfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QTest>

using ReachablePlace::Screen;

namespace {

QByteArray settings(const QByteArray &keys) {
    return "[Option]\r\n" + keys;
}

void openOptions(TForm1 &form) {
    FormDriver::openOptions(form);
}

// Where on the desktop a control of the window lies.
QRect globalRect(const TForm1 &form, const char *name) {
    const QWidget *widget = control(form, name);
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

class TestFormReachable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initTestApplication(); }
    void savedPlace_data();
    void savedPlace();
    void screensChange_data();
    void screensChange();
    void optionsViewAtTheEdge();
    void panelModeWhenTheScreenShrinks();
    void backToClockMode_data();
    void backToClockMode();
};

void TestFormReachable::savedPlace_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QPoint>("expected"); // outer top-left; the face is 32,24 inside

    QTest::addRow("off the top left, fixed, off the taskbar")
        << QByteArray("Panz=1\r\nFix=1\r\nLeft=-500\r\nTop=-500\r\n") << QPoint(-32, -24);
    QTest::addRow("far beyond the bottom right")
        << QByteArray("Left=5000\r\nTop=5000\r\n") << QPoint(1162, 878);
    QTest::addRow("a 32x32 piece of the face shows")
        << QByteArray("Left=-86\r\nTop=-114\r\n") << QPoint(-86, -114);
    QTest::addRow("a pixel less") << QByteArray("Left=-87\r\nTop=-114\r\n") << QPoint(-32, -24);
    QTest::addRow("beyond what the window system can place")
        << QByteArray("Left=-2147483648\r\nTop=2147483647\r\n") << QPoint(-32, 878);
}

// The start applies the saved place as read only where the face can be reached; the settings
// file is left alone until the close saves the place the window has.
void TestFormReachable::savedPlace() {
    QFETCH(QByteArray, keys);
    QFETCH(QPoint, expected);

    FormFixture fixture;
    fixture.writeSettings(settings(keys));
    auto form = fixture.showForm();
    QTRY_COMPARE(form->pos(), expected);
    QCOMPARE(fixture.settingsBytes(), settings(keys));

    QVERIFY(form->close());
    QVERIFY(fixture.errors.isEmpty());
    const QByteArray saved = fixture.settingsBytes();
    QVERIFY2(saved.contains("\r\nLeft=" + QByteArray::number(expected.x()) +
                            "\r\nTop=" + QByteArray::number(expected.y()) + "\r\n"),
             saved.constData());
}

void TestFormReachable::screensChange_data() {
    QTest::addColumn<QList<Screen>>("before");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QList<Screen>>("after");
    QTest::addColumn<QPoint>("expected");

    const QList<Screen> wide = FormFixture::oneScreen(QRect(0, 0, 2560, 1024));
    const QList<Screen> narrow = FormFixture::oneScreen();
    QTest::addRow("the screen shrinks") << wide << QPoint(1800, 300) << narrow << QPoint(1162, 300);
    QTest::addRow("the screen shrinks, the face still shows")
        << wide << QPoint(1150, 300) << narrow << QPoint(1150, 300);
    QTest::addRow("the second screen is unplugged")
        << QList<Screen>{narrow.front(), FormFixture::oneScreen(QRect(1280, 0, 1920, 1080)).front()}
        << QPoint(2000, 500) << narrow << QPoint(1162, 500);
    const QRect all(0, 0, 1280, 1024);
    QTest::addRow("a taskbar takes the bottom")
        << narrow << QPoint(400, 929) << QList<Screen>{{all, QRect(0, 0, 1280, 984)}}
        << QPoint(400, 838);
}

void TestFormReachable::screensChange() {
    QFETCH(QList<Screen>, before);
    QFETCH(QPoint, place);
    QFETCH(QList<Screen>, after);
    QFETCH(QPoint, expected);

    FormFixture fixture;
    fixture.changeScreens(before);
    fixture.writeSettings(settings("Fix=1\r\n"));
    auto form = fixture.showForm();
    form->move(place);
    QTRY_COMPARE(form->pos(), place);

    fixture.changeScreens(after);
    QTRY_COMPARE(form->pos(), expected);
    QCOMPARE(fixture.settingsBytes(), settings("Fix=1\r\n"));
}

// The face shows whole at the right edge, but the options view, wider, would leave Accept and
// Cancel off the screen: the window moves in, and stays there when the view closes.
void TestFormReachable::optionsViewAtTheEdge() {
    FormFixture fixture;
    const QRect screen = FormFixture::oneScreen().front().available;
    auto form = fixture.showForm();
    form->move(1150, 300);
    QTRY_COMPARE(form->pos(), QPoint(1150, 300));

    openOptions(*form);
    QTRY_VERIFY2(screen.contains(form->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(form->frameGeometry().x())
                                .arg(form->frameGeometry().y())
                                .arg(form->width())
                                .arg(form->height())));
    QVERIFY(screen.contains(globalRect(*form, "SBut_Ok")));
    QVERIFY(screen.contains(globalRect(*form, "SBut_Cancel")));
    QCOMPARE(form->frameGeometry().y(), 300);
    const QPoint outer = form->frameGeometry().topLeft();

    FormDriver::cancel(*form);
    QVERIFY(form->isClockMode());
    QTRY_COMPARE(form->pos(), outer);
    QVERIFY(!fixture.settingsExist());
}

void TestFormReachable::panelModeWhenTheScreenShrinks() {
    FormFixture fixture;
    auto form = fixture.showForm();
    form->move(700, 700);
    openOptions(*form);
    QTRY_COMPARE(form->frameGeometry().topLeft(), QPoint(700, 700));

    const QRect smaller(0, 0, 800, 600);
    fixture.changeScreens(FormFixture::oneScreen(smaller));
    QTRY_VERIFY(smaller.contains(form->frameGeometry()));
    QVERIFY(smaller.contains(globalRect(*form, "SBut_Ok")));
}

void TestFormReachable::backToClockMode_data() {
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("saved"); // what the file holds afterwards

    QTest::addRow("Accept") << QByteArray("N_Opt") << QByteArray("SBut_Ok")
                            << QByteArray("TranspVal=20\r\nLeft=-32\r\nTop=300\r\n");
    QTest::addRow("Cancel") << QByteArray("N_Opt") << QByteArray("SBut_Cancel") << QByteArray();
    QTest::addRow("the help view's OK")
        << QByteArray("N_Help") << QByteArray("SBut_Ok2") << QByteArray();
}

// The panel window dragged by its caption so far left that only its right-hand part shows: the
// face, at its left, would come back off the screen.
void TestFormReachable::backToClockMode() {
    QFETCH(QByteArray, view);
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, saved);

    FormFixture fixture;
    auto form = fixture.showForm();
    control<QAction>(*form, view.constData())->trigger();
    QVERIFY(!form->isClockMode());
    // A press on the face starts the move; the window system then moves the window.
    QTest::mousePress(control(*form, "Img"), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(fixture.hints->moves, QStringList{QStringLiteral("Img")});
    form->move(-400, 300);
    QTRY_COMPARE(form->frameGeometry().topLeft(), QPoint(-400, 300));

    control<QAbstractButton>(*form, button.constData())->click();
    QVERIFY(form->isClockMode());
    QTRY_COMPARE(form->pos(), QPoint(-32, 300));
    if (saved.isEmpty())
        QVERIFY(!fixture.settingsExist());
    else
        QVERIFY2(fixture.settingsBytes().endsWith(saved), fixture.settingsBytes().constData());
}

QTEST_MAIN(TestFormReachable)
#include "tst_formreachable.moc"
