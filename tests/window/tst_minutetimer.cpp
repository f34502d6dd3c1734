// Timer1's schedule against a wall clock the test sets: armed for the next change of the local
// minute and never ticking in between; one tick and a new arming at each change of the minute, at
// a step of the clock either way, a new zone and a resume; a step that lands between the reading
// and the arming; nothing while stopped; every second where the clock cannot be followed.
#include "fakewallclock.h"
#include "minutetimer.h"

#include <QSignalSpy>
#include <QTest>

#include <utility>

namespace {

QDateTime at(const char *time) {
    return QDateTime(QDate(2026, 12, 12),
                     QTime::fromString(QLatin1String(time), Qt::ISODateWithMs));
}

using Event = FakeWallClock::Event;

} // namespace

Q_DECLARE_METATYPE(Event)

class TestMinuteTimer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void startArmsTheNextMinute();
    void eachChangeTicksOnceAndArmsAgain_data();
    void eachChangeTicksOnceAndArmsAgain();
    void stepWhileArming_data();
    void stepWhileArming();
    void stoppedItHearsNothing();
    void refusedItTicksEverySecond();

private:
    QDateTime m_now;
    FakeWallClock m_clock{[this] {
        return m_now;
    }};
};

void TestMinuteTimer::init() {
    m_now = at("10:37:20.250");
    m_clock.armed = QDateTime();
    m_clock.armings = 0;
    m_clock.refuses = false;
    m_clock.duringArming = nullptr;
}

void TestMinuteTimer::startArmsTheNextMinute() {
    MinuteTimer timer(m_clock);
    QSignalSpy ticks(&timer, &MinuteTimer::timeout);
    timer.start();
    QVERIFY(timer.isActive());
    QCOMPARE(m_clock.armed, at("10:38:00"));
    QCOMPARE(ticks.size(), 0);
}

void TestMinuteTimer::eachChangeTicksOnceAndArmsAgain_data() {
    QTest::addColumn<Event>("event");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("armed");

    QTest::addRow("the minute changes") << Event::Reached << at("10:38:00.000") << at("10:39:00");
    QTest::addRow("the hour changes") << Event::Reached << at("10:59:59.999") << at("11:00:00");
    QTest::addRow("clock stepped back past the moment")
        << Event::ClockChanged << at("10:30:10") << at("10:31:00");
    QTest::addRow("clock stepped forward several minutes")
        << Event::ClockChanged << at("10:45:10") << at("10:46:00");
    QTest::addRow("clock stepped within the minute")
        << Event::ClockChanged << at("10:37:40") << at("10:38:00");
    QTest::addRow("the zone changed") << Event::ZoneChanged << at("16:22:20") << at("16:23:00");
    QTest::addRow("resumed") << Event::Resumed << at("14:02:05.500") << at("14:03:00");
    // Linux tells of a resume as a step of the clock; a moment passed in the sleep comes late,
    // once, not once for every minute missed.
    QTest::addRow("a moment missed in a sleep")
        << Event::Reached << at("14:02:05.500") << at("14:03:00");
}

void TestMinuteTimer::eachChangeTicksOnceAndArmsAgain() {
    QFETCH(Event, event);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, armed);

    MinuteTimer timer(m_clock);
    QSignalSpy ticks(&timer, &MinuteTimer::timeout);
    timer.start();

    m_now = now;
    m_clock.report(event);
    QCOMPARE(ticks.size(), 1);
    QCOMPARE(m_clock.armed, armed);
}

void TestMinuteTimer::stepWhileArming_data() {
    QTest::addColumn<QDateTime>("steppedTo");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QDateTime>("armed");

    // The face would show a minute still to come: a change like any other.
    QTest::addRow("back past the start of the minute") << at("10:20:00") << 1 << at("10:21:00");
    // The moment armed has passed; the system wakes the program for it at once.
    QTest::addRow("forward past the moment") << at("10:45:00") << 0 << at("10:38:00");
    QTest::addRow("within the minute") << at("10:37:05") << 0 << at("10:38:00");
}

void TestMinuteTimer::stepWhileArming() {
    QFETCH(QDateTime, steppedTo);
    QFETCH(int, ticks);
    QFETCH(QDateTime, armed);

    MinuteTimer timer(m_clock);
    QSignalSpy timeouts(&timer, &MinuteTimer::timeout);
    bool stepped = false;
    m_clock.duringArming = [&] {
        if (!std::exchange(stepped, true))
            m_now = steppedTo;
    };
    timer.start();
    QCOMPARE(timeouts.size(), ticks);
    QCOMPARE(m_clock.armed, armed);
}

void TestMinuteTimer::stoppedItHearsNothing() {
    MinuteTimer timer(m_clock);
    QSignalSpy ticks(&timer, &MinuteTimer::timeout);
    timer.start();
    timer.stop();
    QVERIFY(!timer.isActive());
    QVERIFY(!m_clock.armed.isValid());

    for (const Event event : FakeWallClock::Events)
        m_clock.report(event);
    QCOMPARE(ticks.size(), 0);
    QVERIFY(!m_clock.armed.isValid());

    // Started again, it arms from the time then.
    m_now = at("11:02:03");
    timer.start();
    QCOMPARE(m_clock.armed, at("11:03:00"));
    QCOMPARE(ticks.size(), 0);
}

void TestMinuteTimer::refusedItTicksEverySecond() {
    MinuteTimer timer(m_clock);
    QSignalSpy ticks(&timer, &MinuteTimer::timeout);
    m_clock.refuses = true;
    timer.start();
    QTRY_VERIFY(ticks.size() >= 2);

    timer.stop();
    ticks.clear();
    // For the rest of the run, even where the clock would now accept.
    m_clock.refuses = false;
    timer.start();
    QTRY_VERIFY(ticks.size() >= 1);
    QCOMPARE(m_clock.armings, 0);
}

QTEST_GUILESS_MAIN(TestMinuteTimer)
#include "tst_minutetimer.moc"
