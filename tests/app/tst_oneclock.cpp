// A start that finds a clock running for its settings file: it hands its request over and ends,
// and the running clock comes forward in whatever view it shows, with nothing else changed (no
// settings read or written, unsaved ticks kept, the help's pause kept). A holder that crashed is
// no holder; one that does not answer, or a name that cannot be had, is reported and a clock
// starts all the same. The system's names are simulated (FakeSingleInstance); each system's real
// ones have tests of their own (tests/platform/).
#include "fakesingleinstance.h"
#include "formfixture.h"
#include "minutetimer.h"
#include "oneclock.h"

#include <QCheckBox>

namespace {

enum class View { Clock, Options, Help };

const QString Name = QStringLiteral("settings-and-session");

// What a start reports on standard error.
struct Reports {
    QStringList lines;
    std::function<void(const QString &)> sink() {
        return [this](const QString &line) {
            lines.append(line);
        };
    }
};

// Everything about the window that a later start must leave as it was.
struct FormState {
    bool clockMode = false;
    bool optionsShown = false;
    bool helpShown = false;
    bool ticking = false;
    int displayValue = 0;
    QList<bool> ticks;
    QPoint position;

    static FormState of(TForm1 &form) {
        FormState state{form.isClockMode(),
                        control(form, "Pan_Opt")->isVisible(),
                        control(form, "Pan_Help")->isVisible(),
                        control<MinuteTimer>(form, "Timer1")->isActive(),
                        control<RxSlider>(form, "RSlider_Time")->value(),
                        {},
                        form.pos()};
        for (const char *box : {"CBox_Arun", "CBox_Top", "CBox_Panz", "CBox_Transp", "CBox_Fix"})
            state.ticks.append(control<QCheckBox>(form, box)->isChecked());
        return state;
    }
    bool operator==(const FormState &) const = default;
};

char *toString(const FormState &state) {
    QString ticks;
    for (const bool tick : state.ticks)
        ticks += tick ? u'x' : u'-';
    return QTest::toString(QStringLiteral("clock %1 options %2 help %3 ticking %4 value %5 "
                                          "ticks %6 at %7,%8")
                               .arg(state.clockMode)
                               .arg(state.optionsShown)
                               .arg(state.helpShown)
                               .arg(state.ticking)
                               .arg(state.displayValue)
                               .arg(ticks)
                               .arg(state.position.x())
                               .arg(state.position.y()));
}

} // namespace

Q_DECLARE_METATYPE(View)

class TestOneClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        initTestApplication();
        s_otherNotes = qInstallMessageHandler(dropRaiseNotes);
    }

    void init() {
        m_names = std::make_shared<FakeNames>();
        m_fixture = std::make_unique<FormFixture>();
        m_other = std::make_unique<QWidget>();
        m_other->setWindowTitle(QStringLiteral("another program"));
        m_other->resize(200, 100);
    }

    // The second start ends, and the running clock becomes the active window whichever view it
    // shows, with its views, ticks, pause, position and settings file as they were.
    void secondStartBringsTheClockForward_data() {
        QTest::addColumn<View>("view");
        QTest::addRow("clock") << View::Clock;
        QTest::addRow("options with unsaved ticks") << View::Options;
        QTest::addRow("help, paused at another time") << View::Help;
    }
    void secondStartBringsTheClockForward() {
        QFETCH(View, view);
        m_fixture->writeSettings("[Option]\r\nTransp=1\r\nTranspVal=40\r\nLeft=120\r\nTop=80\r\n");
        FakeSingleInstance first(m_names, Name);
        Reports reports;
        QVERIFY(!OneClock::handedToRunningClock(first, {}, reports.sink()));
        std::unique_ptr<TForm1> form = m_fixture->showForm();
        OneClock::bringForwardOnRequest(first, form.get());

        if (view == View::Options) {
            FormDriver::openOptions(*form);
            control<QCheckBox>(*form, "CBox_Top")->click();
            control<QCheckBox>(*form, "CBox_Transp")->click();
        } else if (view == View::Help) {
            FormDriver::openHelp(*form);
            control<RxSlider>(*form, "RSlider_Time")->setValue(100);
        }
        // Another program has the focus; the settings file changes under the clock, which must
        // neither read nor write it now.
        showOther();
        const QByteArray changedSettings = "[Option]\r\nOnTop=1\r\nFix=1\r\nLeft=5\r\nTop=5\r\n";
        m_fixture->writeSettings(changedSettings);
        const FormState before = FormState::of(*form);

        FakeSingleInstance second(m_names, Name);
        QVERIFY(OneClock::handedToRunningClock(second, {"launcher_TIME77"}, reports.sink()));
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(FormState::of(*form), before);
        QCOMPARE(m_fixture->settingsBytes(), changedSettings);
        QCOMPARE(reports.lines, QStringList());
        QCOMPARE(m_fixture->errors, QStringList());
    }

    // Minimised (the panel window can be), it comes back.
    void minimisedClockIsRestored() {
        FakeSingleInstance first(m_names, Name);
        QVERIFY(!OneClock::handedToRunningClock(first, {}, Reports().sink()));
        std::unique_ptr<TForm1> form = m_fixture->showForm();
        OneClock::bringForwardOnRequest(first, form.get());
        FormDriver::openOptions(*form);
        form->showMinimized();
        QTRY_VERIFY(form->isMinimized());
        showOther();

        FakeSingleInstance second(m_names, Name);
        QVERIFY(OneClock::handedToRunningClock(second, {}, Reports().sink()));
        QTRY_VERIFY(!form->isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QVERIFY(!form->isClockMode());
    }

    // A clock that crashed holds nothing: the next start runs the clock, and a start after it
    // reaches that one.
    void crashedHolderIsTakenOver() {
        m_names->held[Name].holder = FakeNames::Holder::Crashed;
        FakeSingleInstance next(m_names, Name);
        Reports reports;
        QVERIFY(!OneClock::handedToRunningClock(next, {}, reports.sink()));
        QCOMPARE(reports.lines, QStringList());
        std::unique_ptr<TForm1> form = m_fixture->showForm();
        OneClock::bringForwardOnRequest(next, form.get());
        showOther();
        FakeSingleInstance later(m_names, Name);
        QVERIFY(OneClock::handedToRunningClock(later, {}, reports.sink()));
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
    }

    void startsAClockAllTheSame_data() {
        QTest::addColumn<bool>("hung");
        QTest::addColumn<QString>("report");
        QTest::addRow("the running clock does not answer")
            << true
            << QStringLiteral("the clock already running for these settings did not answer "
                              "(no answer within 2000 ms); starting another one");
        QTest::addRow("no name to be had")
            << false
            << QStringLiteral("cannot make sure that only one clock runs for these settings "
                              "(/run/user/0/quorvane is not a folder of this user's alone); "
                              "starting one all the same");
    }
    void startsAClockAllTheSame() {
        QFETCH(bool, hung);
        QFETCH(QString, report);
        if (hung)
            m_names->held[Name].holder = FakeNames::Holder::Hung;
        else
            m_names->unavailable =
                QStringLiteral("/run/user/0/quorvane is not a folder of this user's alone");
        FakeSingleInstance start(m_names, Name);
        Reports reports;
        QVERIFY(!OneClock::handedToRunningClock(start, {}, reports.sink()));
        QCOMPARE(reports.lines, QStringList{report});
    }

private:
    // The offscreen platform has no stacking order and says so at every raise.
    static void dropRaiseNotes(QtMsgType type, const QMessageLogContext &context,
                               const QString &message) {
        if (message != QLatin1String("This plugin does not support raise()"))
            s_otherNotes(type, context, message);
    }
    static inline QtMessageHandler s_otherNotes = nullptr;

    void showOther() {
        m_other->show();
        QApplication::setActiveWindow(m_other.get());
        QVERIFY(QTest::qWaitForWindowActive(m_other.get()));
    }

    std::shared_ptr<FakeNames> m_names;
    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<QWidget> m_other;
};

QTEST_MAIN(TestOneClock)
#include "tst_oneclock.moc"
