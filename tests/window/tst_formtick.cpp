// The tick and the refresh through the main window's handlers: the clock read, the display value
// handed to the slider, the suffix set before the refresh, the text and the face shown, the help
// view's slider, and what screen readers are told. How a time becomes counts and text is
// tst_timeindication's; here the face in Img is held against the face as described
// (tests/clock/describedface.h), not against a picture the code under test paints.
#include "describedface.h"
#include "formfixture.h"

#include "imageview.h"
#include "rxslider.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QSignalSpy>

namespace {

QImage faceShowing(int hours, int tens, int minutes) {
    return DescribedFace::showing({hours, tens, minutes});
}

// The picture Img shows, in the colours of the described face.
QImage shownFace(const TForm1 &form) {
    return control<ImageView>(form, "Img")->picture().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestFormTick : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initTestApplication(); }

    void tick_data();
    void tick();
    void secondTickInTheSameMinute();
    void ticksAcrossNoon();
    void sliderClamps_data();
    void sliderClamps();
    void helpSliderKeepsTheLastSuffix_data();
    void helpSliderKeepsTheLastSuffix();
    void accessibleTime();
};

void TestFormTick::tick_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("tens");
    QTest::addColumn<int>("minutes");

    // A minute with every group lit, the seconds dropped.
    QTest::addRow("10:37:20") << QTime(10, 37, 20) << 637 << " am"
                              << "10:37 am" << 10 << 3 << 7;
    // Noon: the suffix turns with the same tick that brings the value back to 0, and the text
    // already carries the new one.
    QTest::addRow("12:00") << QTime(12, 0) << 0 << " pm"
                           << "0:00 pm" << 0 << 0 << 0;
    // The last second of the day: every cell lit.
    QTest::addRow("23:59:59") << QTime(23, 59, 59) << 719 << " pm"
                              << "11:59 pm" << 11 << 5 << 9;
}

void TestFormTick::tick() {
    QFETCH(QTime, time);
    QFETCH(int, value);
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    QFETCH(int, hours);
    QFETCH(int, tens);
    QFETCH(int, minutes);

    FormFixture fixture;
    // Some other time first (value 300), so the tick under test changes the value.
    fixture.now = QTime(5, 0);
    auto form = fixture.createForm();

    fixture.now = time;
    FormDriver::tick(*form);

    QCOMPARE(control<RxSlider>(*form, "RSlider_Time")->value(), value);
    QCOMPARE(FormDriver::amPm(*form), suffix);
    QCOMPARE(control<QLabel>(*form, "Lab_Time")->text(), text);
    QCOMPARE(shownFace(*form), faceShowing(hours, tens, minutes));
}

// The value does not change, so the slider raises nothing; the refresh runs all the same.
void TestFormTick::secondTickInTheSameMinute() {
    FormFixture fixture;
    fixture.now = QTime(10, 37, 5);
    auto form = fixture.createForm();
    auto *slider = control<RxSlider>(*form, "RSlider_Time");
    auto *label = control<QLabel>(*form, "Lab_Time");
    auto *img = control<ImageView>(*form, "Img");
    QSignalSpy changes(slider, &RxSlider::changed);

    label->setText(QStringLiteral("stale"));
    img->setPicture(QImage());
    fixture.now = QTime(10, 37, 59);
    FormDriver::tick(*form);

    QCOMPARE(changes.size(), 0);
    QCOMPARE(label->text(), QStringLiteral("10:37 am"));
    QCOMPARE(shownFace(*form), faceShowing(10, 3, 7));
}

void TestFormTick::ticksAcrossNoon() {
    FormFixture fixture;
    fixture.now = QTime(11, 59, 59);
    auto form = fixture.createForm();
    QCOMPARE(control<QLabel>(*form, "Lab_Time")->text(), QStringLiteral("11:59 am"));

    fixture.now = QTime(12, 0, 0);
    FormDriver::tick(*form);
    QCOMPARE(control<RxSlider>(*form, "RSlider_Time")->value(), 0);
    QCOMPARE(control<QLabel>(*form, "Lab_Time")->text(), QStringLiteral("0:00 pm"));
    QCOMPARE(shownFace(*form), faceShowing(0, 0, 0));
}

void TestFormTick::sliderClamps_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::addRow("above the range") << 800 << 719 << "11:59 pm";
    QTest::addRow("below the range") << -5 << 0 << "0:00 pm";
}

// In the help view, where the time slider is the user's.
void TestFormTick::sliderClamps() {
    QFETCH(int, set);
    QFETCH(int, value);
    QFETCH(QString, text);

    FormFixture fixture;
    fixture.now = QTime(18, 30);
    auto form = fixture.showForm();
    FormDriver::openHelp(*form);
    control<RxSlider>(*form, "RSlider_Time")->setValue(set);
    QCOMPARE(control<RxSlider>(*form, "RSlider_Time")->value(), value);
    QCOMPARE(control<QLabel>(*form, "Lab_Time")->text(), text);
}

void TestFormTick::helpSliderKeepsTheLastSuffix_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("tens");
    QTest::addColumn<int>("minutes");

    QTest::addRow("45") << 45 << "0:45 pm" << 0 << 4 << 5;
    QTest::addRow("719") << 719 << "11:59 pm" << 11 << 5 << 9;
    QTest::addRow("0") << 0 << "0:00 pm" << 0 << 0 << 0;
}

// Help opened at 15:20: the clock stops and the slider runs the face, with the suffix of the
// last tick whatever the slider shows.
void TestFormTick::helpSliderKeepsTheLastSuffix() {
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(int, hours);
    QFETCH(int, tens);
    QFETCH(int, minutes);

    FormFixture fixture;
    fixture.now = QTime(15, 20);
    auto form = fixture.showForm();
    FormDriver::openHelp(*form);

    control<RxSlider>(*form, "RSlider_Time")->setValue(value);
    QCOMPARE(control<QLabel>(*form, "Lab_Time")->text(), text);
    QCOMPARE(shownFace(*form), faceShowing(hours, tens, minutes));

    // OK leaves help with the current time at once.
    fixture.now = QTime(16, 2);
    control<QAbstractButton>(*form, "SBut_Ok2")->click();
    QCOMPARE(control<QLabel>(*form, "Lab_Time")->text(), QStringLiteral("4:02 pm"));
}

void TestFormTick::accessibleTime() {
    FormFixture fixture;
    fixture.now = QTime(9, 5);
    auto form = fixture.createForm();
    auto *img = control<ImageView>(*form, "Img");
    auto *label = control<QLabel>(*form, "Lab_Time");

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(img);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), label->text());
    QVERIFY(!face->text(QAccessible::Description).isEmpty());

    fixture.now = QTime(9, 6);
    FormDriver::tick(*form);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("9:06 am"));
    QCOMPARE(label->text(), QStringLiteral("9:06 am"));
}

QTEST_MAIN(TestFormTick)
#include "tst_formtick.moc"
