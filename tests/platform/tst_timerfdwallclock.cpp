// The Linux wall clock on the real system: the timerfd wakes the program once the wall clock has
// reached the moment armed, the last arming or disarming counts, a moment already past comes at
// once; a zone file replaced the ways the system's tools do it is noticed, other files in its
// folder are not; and where the system refuses the timer or the watch, the clock says so. A step
// of the system's clock is not made here: this machine's clock is not the test's to set.
#include "systemrefusals.h"
#include "timerfdwallclock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// When reached() came, by the clock itself, and how often.
struct Arrivals {
    explicit Arrivals(WallClock &clock) {
        QObject::connect(&clock, &WallClock::reached, &clock, [this, &clock] {
            ++count;
            last = clock.now();
        });
    }
    int count = 0;
    QDateTime last;
};

} // namespace

class TestTimerfdWallClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reachesTheMoment_data();
    void reachesTheMoment();
    void zoneFileReplaced_data();
    void zoneFileReplaced();
    void refusalsAreReported_data();
    void refusalsAreReported();
};

void TestTimerfdWallClock::reachesTheMoment_data() {
    QTest::addColumn<int>("earlierMs");
    QTest::addColumn<bool>("disarmFirst");
    QTest::addColumn<std::optional<int>>("momentMs");

    QTest::addRow("a moment ahead") << 0 << false << std::optional(200);
    QTest::addRow("a moment past comes at once") << 0 << false << std::optional(-60 * 1000);
    QTest::addRow("armed again: the later moment only") << 100 << false << std::optional(400);
    QTest::addRow("disarmed: none") << 100 << true << std::optional<int>();
}

void TestTimerfdWallClock::reachesTheMoment() {
    QFETCH(int, earlierMs);
    QFETCH(bool, disarmFirst);
    QFETCH(std::optional<int>, momentMs);

    TimerfdWallClock clock{QString()};
    Arrivals arrivals(clock);
    if (earlierMs > 0)
        QVERIFY(clock.armAt(clock.now().addMSecs(earlierMs)));
    if (disarmFirst)
        clock.disarm();
    if (!momentMs) {
        // Well past the moment disarmed.
        QTest::qWait(earlierMs + 300);
        QCOMPARE(arrivals.count, 0);
        return;
    }
    const QDateTime moment = clock.now().addMSecs(*momentMs);
    QVERIFY(clock.armAt(moment));

    QTRY_COMPARE(arrivals.count, 1);
    QVERIFY2(arrivals.last >= moment, qPrintable(arrivals.last.toString(Qt::ISODateWithMs)));
}

void TestTimerfdWallClock::zoneFileReplaced_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("noticed");

    // timedatectl and the like: a new link renamed over the old one.
    QTest::addRow("a link renamed into place") << "rename" << true;
    // ln -sf: the old one removed, the new one made.
    QTest::addRow("removed and linked again") << "relink" << true;
    // cp over it.
    QTest::addRow("written in place") << "write" << true;
    // The C library then takes UTC.
    QTest::addRow("removed") << "remove" << true;
    QTest::addRow("another file of the folder") << "other" << false;
}

void TestTimerfdWallClock::zoneFileReplaced() {
    QFETCH(QString, change);
    QFETCH(bool, noticed);

    QTemporaryDir etc;
    QVERIFY(etc.isValid());
    const QString zone = etc.filePath(QStringLiteral("localtime"));
    const QString zoneData = QStringLiteral("/usr/share/zoneinfo/Asia/Kathmandu");
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/UTC"), zone));
    TimerfdWallClock clock(zone);
    int changes = 0;
    connect(&clock, &WallClock::zoneChanged, &clock, [&changes] { ++changes; });

    if (change == QLatin1String("rename")) {
        const QString next = etc.filePath(QStringLiteral("localtime.new"));
        QVERIFY(QFile::link(zoneData, next));
        // Over the old one, as rename(2) does and QFile::rename() would not.
        QCOMPARE(
            std::rename(QFile::encodeName(next).constData(), QFile::encodeName(zone).constData()),
            0);
    } else if (change == QLatin1String("relink")) {
        QVERIFY(QFile::remove(zone));
        QVERIFY(QFile::link(zoneData, zone));
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(zone));
    } else {
        QFile file(change == QLatin1String("write") ? zone
                                                    : etc.filePath(QStringLiteral("timezone")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Asia/Kathmandu\n");
    }

    if (noticed) {
        QTRY_VERIFY(changes > 0);
    } else {
        // Long enough for the event to have arrived, had it been taken for the zone's.
        QTest::qWait(300);
        QCOMPARE(changes, 0);
    }
}

void TestTimerfdWallClock::refusalsAreReported_data() {
    QTest::addColumn<bool>("exhausted");
    QTest::addColumn<QString>("zoneFile");
    QTest::addColumn<QByteArray>("report");

    QTest::addRow("no descriptor for the timer")
        << true << QString()
        << QByteArray("quorvane: timerfd_create failed: ") + std::strerror(EMFILE);
    QTest::addRow("no folder to watch")
        << false << "/nonexistent-quorvane-folder/localtime"
        << QByteArray("quorvane: inotify_add_watch(/nonexistent-quorvane-folder) failed: ") +
               std::strerror(ENOENT);
}

void TestTimerfdWallClock::refusalsAreReported() {
    QFETCH(bool, exhausted);
    QFETCH(QString, zoneFile);
    QFETCH(QByteArray, report);

    CapturedStandardError standardError;
    std::unique_ptr<TimerfdWallClock> clock;
    {
        std::unique_ptr<NoFreeDescriptors> noneFree;
        if (exhausted)
            noneFree = std::make_unique<NoFreeDescriptors>();
        clock = std::make_unique<TimerfdWallClock>(zoneFile);
    }
    const QByteArray written = standardError.restore();
    QVERIFY2(written.startsWith(report), written.constData());
    QVERIFY(written.endsWith("; the clock looks at the time every second\n"));
    // The caller is told, so that it looks at the clock itself.
    QVERIFY(!clock->armAt(clock->now().addSecs(60)));
}

QTEST_GUILESS_MAIN(TestTimerfdWallClock)
#include "tst_timerfdwallclock.moc"
