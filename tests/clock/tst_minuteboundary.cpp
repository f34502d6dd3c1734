// When the minute the clock shows changes next, in the local time of a pinned zone: whole minutes,
// hours, the half-day and the day; daylight-saving changes both ways; offsets of three quarters of
// an hour and of whole seconds, and the moment such an offset lost its seconds.
#include "minuteboundary.h"

#include <QTest>

#include <ctime>

namespace {

QDateTime utc(const char *iso) {
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs).toUTC();
}

// The process's zone for one test; Qt's local time follows it at its next conversion.
void useZone(const QByteArray &zone) {
    qputenv("TZ", zone);
#ifdef Q_OS_WIN
    _tzset();
#else
    tzset();
#endif
}

} // namespace

class TestMinuteBoundary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { useZone("UTC"); }
    void next_data();
    void next();
};

void TestMinuteBoundary::next_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("after");
    QTest::addColumn<QDateTime>("boundary");
    // The local wall time at the boundary, as the face will show it from then on.
    QTest::addColumn<QString>("wallTime");

    const QByteArray utcZone = "UTC";
    QTest::addRow("within a minute") << utcZone << utc("2026-12-12T10:37:20.000Z")
                                     << utc("2026-12-12T10:38:00.000Z") << "10:38:00";
    QTest::addRow("its last millisecond") << utcZone << utc("2026-12-12T10:37:59.999Z")
                                          << utc("2026-12-12T10:38:00.000Z") << "10:38:00";
    QTest::addRow("on a boundary: the one after") << utcZone << utc("2026-12-12T10:38:00.000Z")
                                                  << utc("2026-12-12T10:39:00.000Z") << "10:39:00";
    QTest::addRow("the hour") << utcZone << utc("2026-12-12T10:59:30.000Z")
                              << utc("2026-12-12T11:00:00.000Z") << "11:00:00";
    QTest::addRow("noon") << utcZone << utc("2026-12-12T11:59:59.500Z")
                          << utc("2026-12-12T12:00:00.000Z") << "12:00:00";
    QTest::addRow("the day and the year") << utcZone << utc("2026-12-31T23:59:01.000Z")
                                          << utc("2027-01-01T00:00:00.000Z") << "00:00:00";

    // 02:00 CET becomes 03:00 CEST, 03:00 CEST becomes 02:00 CET, both at 01:00 UTC.
    const QByteArray berlin = "Europe/Berlin";
    QTest::addRow("spring forward") << berlin << utc("2026-03-29T00:59:30.000Z")
                                    << utc("2026-03-29T01:00:00.000Z") << "03:00:00";
    QTest::addRow("fall back") << berlin << utc("2026-10-25T00:59:30.000Z")
                               << utc("2026-10-25T01:00:00.000Z") << "02:00:00";
    QTest::addRow("the repeated hour") << berlin << utc("2026-10-25T01:30:10.000Z")
                                       << utc("2026-10-25T01:31:00.000Z") << "02:31:00";

    // +05:45: local noon is 06:15 UTC.
    QTest::addRow("noon at +05:45")
        << QByteArray("Asia/Kathmandu") << utc("2026-12-12T06:14:30.000Z")
        << utc("2026-12-12T06:15:00.000Z") << "12:00:00";

    // Liberia kept -00:44:30 until 7 January 1972: its minutes began at half past a UTC minute,
    // until its wall clock jumped from 23:59:59 to 00:44:30 and took UTC's.
    const QByteArray monrovia = "Africa/Monrovia";
    QTest::addRow("offset of whole seconds") << monrovia << utc("1971-06-01T12:00:00.000Z")
                                             << utc("1971-06-01T12:00:30.000Z") << "11:16:00";
    QTest::addRow("offset of whole seconds, on a boundary")
        << monrovia << utc("1971-06-01T12:00:30.000Z") << utc("1971-06-01T12:01:30.000Z")
        << "11:17:00";
    QTest::addRow("the seconds dropped") << monrovia << utc("1972-01-07T00:44:00.000Z")
                                         << utc("1972-01-07T00:44:30.000Z") << "00:44:30";
    QTest::addRow("after the seconds dropped") << monrovia << utc("1972-01-07T00:44:30.000Z")
                                               << utc("1972-01-07T00:45:00.000Z") << "00:45:00";
}

void TestMinuteBoundary::next() {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, after);
    QFETCH(QDateTime, boundary);
    QFETCH(QString, wallTime);
#ifdef Q_OS_WIN
    if (zone != "UTC")
        QSKIP("the C library of Windows reads no zone database from TZ");
#endif
    useZone(zone);

    const QDateTime next = MinuteBoundary::next(after.toLocalTime());
    QCOMPARE(next.toUTC(), boundary);
    QCOMPARE(next.toLocalTime().time().toString(QStringLiteral("HH:mm:ss")), wallTime);
    // Given in UTC, the same moment.
    QCOMPARE(MinuteBoundary::next(after).toUTC(), boundary);
}

QTEST_GUILESS_MAIN(TestMinuteBoundary)
#include "tst_minuteboundary.moc"
