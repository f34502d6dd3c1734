/*
 * Checks how a wall-clock hour and minute become the clock's display value, its am/pm suffix, the
 * three cell counts the face draws and the time text. Chosen rows come first, then every minute of
 * a day and every display value. The display value counts minutes within the half-day, so noon
 * restarts it at 0.
 */
#include "timeindication.h"

#include <QTest>

using TimeIndication::Counts;

class tst_TimeIndication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tick_data();
    void tick();
    void everyMinuteOfTheDay();
    void timeTextOfEveryValue();
};

// Each row traces the whole chain: 10:37 gives 10*60+37 = 637, which splits into 10 hour cells, 3
// ten-minute blocks (37 / 10) and 7 minute cells (37 % 10). The text shows the half-day hour, so
// 12:00 reads "0:00 pm" and not "12:00 pm".
void tst_TimeIndication::tick_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hourCells");
    QTest::addColumn<int>("tenMinuteBlocks");
    QTest::addColumn<int>("minuteCells");

    const QString am = QStringLiteral(" am");
    const QString pm = QStringLiteral(" pm");
    QTest::addRow("00:00") << 0 << 0 << 0 << am << "0:00 am" << 0 << 0 << 0;
    QTest::addRow("00:07") << 0 << 7 << 7 << am << "0:07 am" << 0 << 0 << 7;
    QTest::addRow("09:05") << 9 << 5 << 545 << am << "9:05 am" << 9 << 0 << 5;
    QTest::addRow("10:37") << 10 << 37 << 637 << am << "10:37 am" << 10 << 3 << 7;
    QTest::addRow("11:59") << 11 << 59 << 719 << am << "11:59 am" << 11 << 5 << 9;
    QTest::addRow("12:00") << 12 << 0 << 0 << pm << "0:00 pm" << 0 << 0 << 0;
    QTest::addRow("12:30") << 12 << 30 << 30 << pm << "0:30 pm" << 0 << 3 << 0;
    QTest::addRow("21:50") << 21 << 50 << 590 << pm << "9:50 pm" << 9 << 5 << 0;
    QTest::addRow("23:59") << 23 << 59 << 719 << pm << "11:59 pm" << 11 << 5 << 9;
}

void tst_TimeIndication::tick() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, value);
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    QFETCH(int, hourCells);
    QFETCH(int, tenMinuteBlocks);
    QFETCH(int, minuteCells);

    QCOMPARE(TimeIndication::displayValue(hour, minute), value);
    QCOMPARE(TimeIndication::amPm(hour), suffix);
    const Counts counts = TimeIndication::countsOf(value);
    // Counts is compared as a whole, so a row fails when any one of its three numbers differs.
    QCOMPARE(counts, (Counts{hourCells, tenMinuteBlocks, minuteCells}));
    QCOMPARE(TimeIndication::timeText(counts, suffix), text);
}

void tst_TimeIndication::everyMinuteOfTheDay() {
    // Each half-day runs through 0..719 once, minute by minute; the suffix turns at noon only.
    for (int minuteOfDay = 0; minuteOfDay < 24 * 60; ++minuteOfDay) {
        const int hour = minuteOfDay / 60;
        const int minute = minuteOfDay % 60;
        // minuteOfDay % 720 folds the afternoon onto the morning: 13:05 is minute 785 of the day
        // and display value 65.
        QCOMPARE(TimeIndication::displayValue(hour, minute), minuteOfDay % 720);
        QCOMPARE(TimeIndication::amPm(hour),
                 minuteOfDay < 720 ? QStringLiteral(" am") : QStringLiteral(" pm"));
    }
}

void tst_TimeIndication::timeTextOfEveryValue() {
    // The minute always has two digits, the hour none to spare, whatever the value.
    for (int value = 0; value <= TimeIndication::MaxDisplayValue; ++value) {
        const QString text =
            TimeIndication::timeText(TimeIndication::countsOf(value), QStringLiteral(" pm"));
        // The expected text is built from the value alone, not from Counts: 605 gives "10:05 pm",
        // with the hour unpadded and the minute padded to two digits.
        const QString expected =
            QStringLiteral("%1:%2 pm").arg(value / 60).arg(value % 60, 2, 10, QLatin1Char('0'));
        QCOMPARE(text, expected);
    }
}

// No application object is needed, since nothing here builds a widget or an image.
QTEST_APPLESS_MAIN(tst_TimeIndication)
#include "tst_timeindication.moc"
