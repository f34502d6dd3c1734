// When the main window ticks, through its real handlers on a wall clock the test sets: the
// initialisation ticks and arms Timer1 for the next change of the minute; that change, a step of
// the clock either way, a new zone and a resume each tick at once and arm again; the help view
// hears none of them until OK; and in clock mode the time slider, out of sight but still taking
// keys, cannot leave the face at another time.
#include "formfixture.h"
#include "minutetimer.h"

#include "imageview.h"
#include "rxslider.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

using Change = FakeWallClock::Event;

QDateTime today(const char *time) {
    return QDateTime(QDate(2026, 12, 12), QTime::fromString(QLatin1String(time)));
}

QString timeText(const TForm1 &form) {
    return control<QLabel>(form, "Lab_Time")->text();
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestFormSchedule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initTestApplication(); }

    void initialisationTicksAndArms();
    void eachChangeTicksAtOnce_data();
    void eachChangeTicksAtOnce();
    void ownValueRunsNoSecondTick();
    void helpViewHearsNoChange();
    void hiddenSliderKeepsTheTime_data();
    void hiddenSliderKeepsTheTime();
};

void TestFormSchedule::initialisationTicksAndArms() {
    FormFixture fixture;
    auto form = fixture.createForm();
    QCOMPARE(timeText(*form), QStringLiteral("10:37 am"));
    QVERIFY(control<MinuteTimer>(*form, "Timer1")->isActive());
    QCOMPARE(fixture.wallClock().armed, today("10:38:00"));
}

void TestFormSchedule::eachChangeTicksAtOnce_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("optionsOpen");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("armed");

    QTest::addRow("the next minute")
        << Change::Reached << false << QTime(10, 38) << "10:38 am" << today("10:39:00");
    QTest::addRow("the next minute, options open")
        << Change::Reached << true << QTime(10, 38) << "10:38 am" << today("10:39:00");
    QTest::addRow("clock stepped back")
        << Change::ClockChanged << false << QTime(9, 58, 10) << "9:58 am" << today("09:59:00");
    QTest::addRow("clock stepped forward past noon")
        << Change::ClockChanged << false << QTime(12, 5, 40) << "0:05 pm" << today("12:06:00");
    QTest::addRow("a new zone") << Change::ZoneChanged << false << QTime(16, 22, 20) << "4:22 pm"
                                << today("16:23:00");
    QTest::addRow("resumed") << Change::Resumed << false << QTime(14, 2, 5) << "2:02 pm"
                             << today("14:03:00");
}

void TestFormSchedule::eachChangeTicksAtOnce() {
    QFETCH(Change, change);
    QFETCH(bool, optionsOpen);
    QFETCH(QTime, now);
    QFETCH(QString, text);
    QFETCH(QDateTime, armed);

    FormFixture fixture;
    auto form = fixture.showForm();
    if (optionsOpen)
        FormDriver::openOptions(*form);

    fixture.now = now;
    fixture.wallClock().report(change);
    QCOMPARE(timeText(*form), text);
    QCOMPARE(fixture.wallClock().armed, armed);
}

// The tick's own new value is the time's: it sets off the refresh, not another tick.
void TestFormSchedule::ownValueRunsNoSecondTick() {
    FormFixture fixture;
    auto form = fixture.showForm();
    fixture.now = QTime(10, 38);
    fixture.wallClock().reads = 0;
    FormDriver::tick(*form);
    QCOMPARE(timeText(*form), QStringLiteral("10:38 am"));
    QCOMPARE(fixture.wallClock().reads, 1);
}

void TestFormSchedule::helpViewHearsNoChange() {
    FormFixture fixture;
    auto form = fixture.showForm();
    FormDriver::openHelp(*form);
    QVERIFY(!fixture.wallClock().armed.isValid());
    control<RxSlider>(*form, "RSlider_Time")->setValue(45);

    fixture.now = QTime(14, 2, 5);
    for (const Change change : FakeWallClock::Events)
        fixture.wallClock().report(change);
    QCOMPARE(control<RxSlider>(*form, "RSlider_Time")->value(), 45);
    QCOMPARE(timeText(*form), QStringLiteral("0:45 am"));
    QVERIFY(!fixture.wallClock().armed.isValid());

    // OK: the time at once, and the next minute armed.
    control<QAbstractButton>(*form, "SBut_Ok2")->click();
    QCOMPARE(timeText(*form), QStringLiteral("2:02 pm"));
    QCOMPARE(fixture.wallClock().armed, today("14:03:00"));
}

void TestFormSchedule::hiddenSliderKeepsTheTime_data() {
    QTest::addColumn<int>("key");

    QTest::addRow("Right") << int(Qt::Key_Right);
    QTest::addRow("Left") << int(Qt::Key_Left);
    QTest::addRow("Home") << int(Qt::Key_Home);
    QTest::addRow("End") << int(Qt::Key_End);
}

// After the help view the time slider keeps the keyboard focus, and clock mode only cuts it out of
// sight: its keys still reach it.
void TestFormSchedule::hiddenSliderKeepsTheTime() {
    QFETCH(int, key);

    FormFixture fixture;
    auto form = fixture.showForm();
    FormDriver::openHelp(*form);
    auto *slider = control<RxSlider>(*form, "RSlider_Time");
    slider->setFocus();
    control<QAbstractButton>(*form, "SBut_Ok2")->click();
    QVERIFY(form->isClockMode());
    FormFixture::activate(form.get());
    QTRY_COMPARE(QApplication::focusWidget(), slider);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(slider->value(), 637);
    QCOMPARE(timeText(*form), QStringLiteral("10:37 am"));
    QCOMPARE(control<ImageView>(*form, "Img")->accessibleName(), QStringLiteral("10:37 am"));
}

QTEST_MAIN(TestFormSchedule)
#include "tst_formschedule.moc"
