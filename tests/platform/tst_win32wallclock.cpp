// The wall clock of Windows on real windows of Qt's windows platform (under Wine in the tests):
// the messages the system sends every top-level window when the clock or the zone is set or the
// machine resumes run the main window's tick at once, and once, however many ways they came by;
// other messages of the same kinds, and the help view, run none; a moment armed comes once the wall
// clock has reached it.
#include "formfixture.h"
#include "minutetimer.h"
#include "win32wallclock.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <windows.h>

#include <memory>

namespace {

enum class Delivery { PostedToWindow, SentToWindow, PostedToAll };

} // namespace

Q_DECLARE_METATYPE(Delivery)

class TestWin32WallClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initTestApplication(); }
    void reachesTheMoment();
    void messagesTick_data();
    void messagesTick();
};

void TestWin32WallClock::reachesTheMoment() {
    Win32WallClock clock;
    int arrivals = 0;
    QDateTime last;
    connect(&clock, &WallClock::reached, &clock, [&] {
        ++arrivals;
        last = clock.now();
    });
    const QDateTime moment = clock.now().addMSecs(300);
    QVERIFY(clock.armAt(moment));
    QTRY_COMPARE(arrivals, 1);
    QVERIFY2(last >= moment, qPrintable(last.toString(Qt::ISODateWithMs)));
}

void TestWin32WallClock::messagesTick_data() {
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<uint>("message");
    QTest::addColumn<quintptr>("wParam");
    QTest::addColumn<bool>("helpOpen");
    QTest::addColumn<int>("ticks");

    QTest::addRow("WM_TIMECHANGE")
        << Delivery::PostedToWindow << uint(WM_TIMECHANGE) << quintptr(0) << false << 1;
    QTest::addRow("resume, to every window") << Delivery::PostedToAll << uint(WM_POWERBROADCAST)
                                             << quintptr(PBT_APMRESUMEAUTOMATIC) << false << 1;
    QTest::addRow("locale settings")
        << Delivery::SentToWindow << uint(WM_SETTINGCHANGE) << quintptr(0) << false << 1;
    QTest::addRow("suspend, to every window") << Delivery::PostedToAll << uint(WM_POWERBROADCAST)
                                              << quintptr(PBT_APMSUSPEND) << false << 0;
    QTest::addRow("a system parameter") << Delivery::SentToWindow << uint(WM_SETTINGCHANGE)
                                        << quintptr(SPI_SETWORKAREA) << false << 0;
    QTest::addRow("WM_TIMECHANGE in the help view")
        << Delivery::PostedToWindow << uint(WM_TIMECHANGE) << quintptr(0) << true << 0;
}

void TestWin32WallClock::messagesTick() {
    QFETCH(Delivery, delivery);
    QFETCH(uint, message);
    QFETCH(quintptr, wParam);
    QFETCH(bool, helpOpen);
    QFETCH(int, ticks);

    FormFixture fixture;
    FormEnvironment environment = fixture.environment();
    environment.clock = std::make_unique<Win32WallClock>();
    TForm1 form(std::move(environment));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (helpOpen)
        FormDriver::openHelp(form);
    QSignalSpy timeouts(control<MinuteTimer>(form, "Timer1"), &MinuteTimer::timeout);

    const HWND hwnd = reinterpret_cast<HWND>(form.windowHandle()->winId());
    const wchar_t area[] = L"intl";
    switch (delivery) {
    case Delivery::PostedToWindow:
        QVERIFY(PostMessageW(hwnd, message, wParam, 0));
        break;
    case Delivery::SentToWindow:
        SendMessageW(hwnd, message, wParam, reinterpret_cast<LPARAM>(area));
        break;
    case Delivery::PostedToAll:
        QVERIFY(PostMessageW(HWND_BROADCAST, message, wParam, 0));
        break;
    }
    if (ticks > 0)
        QTRY_COMPARE(timeouts.size(), ticks);
    // Long enough for a message that came by two ways, or should have run nothing, to show.
    QTest::qWait(300);
    QCOMPARE(timeouts.size(), ticks);
}

QTEST_MAIN(TestWin32WallClock)
#include "tst_win32wallclock.moc"
