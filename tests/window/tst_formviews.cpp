// The three views of the main window (clock, options, help): their shape, panels, timer and menu,
// and the menu with its keys.
#include "formfixture.h"

#include "expectedtitle.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Clock opens nothing in openView: the fixture's shown form starts in clock mode, which views
// checks through isClockMode.
enum class View { Clock, Options, Help };

// Opens the view through the menu's handler, as the menu and its keys do.
void openView(TForm1 &form, View view) {
    if (view == View::Options)
        FormDriver::openOptions(form);
    else if (view == View::Help)
        FormDriver::openHelp(form);
}

// Sends a mouse context-menu event at the target's centre and reads PopMenu's visibility right
// after sendEvent returns, so the menu counts only if the handler shows it during that call.
bool contextMenuOpens(TForm1 &form, QWidget *target) {
    auto *menu = control<QMenu>(form, "PopMenu");
    const QPoint pos = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    const bool opened = menu->isVisible();
    // Hidden again so the menu is closed for whatever the test does next.
    menu->hide();
    return opened;
}

} // namespace

// Each test builds its own FormFixture, so no window, settings or screen setup carries over from
// one test or data row to the next.
class TestFormViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initTestApplication(); }

    void views_data();
    void views();
    void sameModeRecreatesNothing();
    void menuItems();
    void contextMenu_data();
    void contextMenu();
    void keys_data();
    void keys();
    void title();
    void accessibleWindowName();
    void helpTextFitsItsLabel();
};

void TestFormViews::views_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<bool>("clockMode");
    QTest::addColumn<bool>("optionsPanel");
    QTest::addColumn<bool>("helpPanel");
    QTest::addColumn<bool>("timePanel");
    QTest::addColumn<bool>("timerRunning");
    QTest::addColumn<bool>("menuAttached");

    // In clock mode the three panel flags are never checked (the views test skips them), so the
    // clock row's true values only fill their columns; the timer runs in clock and options but
    // stops in help, and the menu is attached only in clock mode.
    QTest::addRow("clock") << View::Clock << true << true << true << true << true << true;
    QTest::addRow("options") << View::Options << false << true << false << false << true << false;
    QTest::addRow("help") << View::Help << false << false << true << true << false << false;
}

void TestFormViews::views() {
    QFETCH(View, view);
    QFETCH(bool, clockMode);
    QFETCH(bool, optionsPanel);
    QFETCH(bool, helpPanel);
    QFETCH(bool, timePanel);
    QFETCH(bool, timerRunning);
    QFETCH(bool, menuAttached);

    FormFixture fixture;
    auto form = fixture.showForm();
    const QPoint outer = form->frameGeometry().topLeft();
    // The fixture's default place; every view must keep this outer top-left.
    QCOMPARE(outer, QPoint(400, 300));

    openView(*form, view);
    // A change of view changes the frameless flag, which can hide and re-show the window, so
    // geometry is read only once it is exposed again.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    QCOMPARE(form->isClockMode(), clockMode);
    QCOMPARE(form->windowFlags().testFlag(Qt::FramelessWindowHint), clockMode);
    if (!clockMode) {
        // isVisibleTo is relative to the form, so a panel counts as shown even while the window
        // itself is being re-shown.
        QCOMPARE(control(*form, "Pan_Opt")->isVisibleTo(form.get()), optionsPanel);
        QCOMPARE(control(*form, "Pan_Help")->isVisibleTo(form.get()), helpPanel);
        QCOMPARE(control(*form, "Pan_Time")->isVisibleTo(form.get()), timePanel);
    }
    // Both panels take one place.
    QCOMPARE(control(*form, "Pan_Opt")->pos(), control(*form, "Pan_Help")->pos());
    QCOMPARE(control<QTimer>(*form, "Timer1")->isActive(), timerRunning);
    // The interval stays 1000 in every view, whether or not the timer runs.
    QCOMPARE(control<QTimer>(*form, "Timer1")->interval(), 1000);
    QCOMPARE(form->isMenuAttached(), menuAttached);

    // Clock mode shows the face alone; panel mode the whole client area.
    QCOMPARE(form->mask(), clockMode ? QRegion(32, 24, 86, 122) : QRegion());
    // The same outer rectangle in both shapes.
    QTRY_COMPARE(form->frameGeometry().topLeft(), outer);
    // Height is compared on the frame and width on the client area, so the title bar of panel mode
    // must come out of the same outer rectangle that clock mode fills.
    QTRY_COMPARE(form->frameGeometry().height(), TForm1::OuterHeight);
    QCOMPARE(form->width(), TForm1::ClientWidth);
    QVERIFY(form->isVisible());
}

// A call for the mode in force neither hides nor shows the window again.
void TestFormViews::sameModeRecreatesNothing() {
    FormFixture fixture;
    auto form = fixture.showForm();
    // Each mode value is entered once first, since that first switch may legitimately rebuild the
    // window; only the two repeated calls after it must change nothing.
    for (const quint8 mode : {quint8(1), quint8(0)}) {
        FormDriver::switchMode(*form, mode);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QRegion mask = form->mask();
        // An unchanged count of skip-taskbar hints across the repeated calls stands for the window
        // not having been shown again.
        const int showCalls = fixture.hints->skipTaskbarCalls;
        FormDriver::switchMode(*form, mode);
        FormDriver::switchMode(*form, mode);
        QVERIFY(form->isVisible());
        QCOMPARE(fixture.hints->skipTaskbarCalls, showCalls);
        QCOMPARE(form->mask(), mask);
        QTRY_COMPARE(form->frameGeometry().topLeft(), QPoint(400, 300));
    }
}

void TestFormViews::menuItems() {
    FormFixture fixture;
    auto form = fixture.createForm();
    auto *menu = control<QMenu>(*form, "PopMenu");
    QVERIFY(menu);
    const QList<QAction *> items = menu->actions();
    // Four actions: three items plus the separator.
    QCOMPARE(items.size(), 4);

    struct Item {
        const char *name;
        QString caption;
        QKeySequence shortcut;
    };
    const Item expected[] = {
        {"N_Opt", QStringLiteral("Настройки"), QKeySequence(Qt::Key_F4)},
        {"N_Help", QStringLiteral("Помощь"), QKeySequence(Qt::Key_F1)},
        {"N_Sep1", QString(), QKeySequence()},
        {"N_Close", QStringLiteral("Выход"), QKeySequence(Qt::Key_F5)},
    };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(items[i]->objectName(), QLatin1String(expected[i].name));
        QCOMPARE(items[i]->isSeparator(), expected[i].caption.isEmpty());
        if (items[i]->isSeparator())
            continue;
        QCOMPARE(items[i]->text(), expected[i].caption);
        QCOMPARE(items[i]->shortcut(), expected[i].shortcut);
        QVERIFY(items[i]->isShortcutVisibleInContextMenu());
        QVERIFY(items[i]->isEnabled());
        // actualSize never exceeds the requested size, and an icon with no pixmaps gives an empty
        // size, so this requires a real icon at least 16x16.
        QCOMPARE(items[i]->icon().actualSize(QSize(16, 16)), QSize(16, 16));
    }
}

void TestFormViews::contextMenu_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opens");

    // The menu opens only in clock mode, matching menuAttached in views, whichever widget gets the
    // event.
    QTest::addRow("clock, face") << View::Clock << QStringLiteral("Img") << true;
    QTest::addRow("clock, window") << View::Clock << QStringLiteral("Form1") << true;
    QTest::addRow("options, check box") << View::Options << QStringLiteral("CBox_Fix") << false;
    QTest::addRow("options, window") << View::Options << QStringLiteral("Form1") << false;
    QTest::addRow("help, text") << View::Help << QStringLiteral("Lab_Opis") << false;
}

void TestFormViews::contextMenu() {
    QFETCH(View, view);
    QFETCH(QString, target);
    QFETCH(bool, opens);

    FormFixture fixture;
    auto form = fixture.showForm();
    openView(*form, view);
    // The form's own object name selects the window itself instead of one of its child controls.
    QWidget *widget =
        target == form->objectName() ? form.get() : control(*form, qPrintable(target));
    QVERIFY(widget);
    QCOMPARE(contextMenuOpens(*form, widget), opens);
}

void TestFormViews::keys_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("result");

    // F4, F1 and F5 act only in clock mode and only with no modifier; in options and help every
    // key here leaves the view unchanged.
    const auto none = Qt::KeyboardModifiers();
    QTest::addRow("clock, F4") << View::Clock << int(Qt::Key_F4) << none << "options";
    QTest::addRow("clock, F1") << View::Clock << int(Qt::Key_F1) << none << "help";
    QTest::addRow("clock, F5") << View::Clock << int(Qt::Key_F5) << none << "closed";
    QTest::addRow("clock, Shift+F4")
        << View::Clock << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "clock";
    QTest::addRow("clock, Ctrl+F1")
        << View::Clock << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::ControlModifier) << "clock";
    QTest::addRow("clock, Alt+F5")
        << View::Clock << int(Qt::Key_F5) << Qt::KeyboardModifiers(Qt::AltModifier) << "clock";
    QTest::addRow("options, F1") << View::Options << int(Qt::Key_F1) << none << "options";
    QTest::addRow("options, F4") << View::Options << int(Qt::Key_F4) << none << "options";
    QTest::addRow("options, F5") << View::Options << int(Qt::Key_F5) << none << "options";
    QTest::addRow("help, F4") << View::Help << int(Qt::Key_F4) << none << "help";
    QTest::addRow("help, F5") << View::Help << int(Qt::Key_F5) << none << "help";
}

void TestFormViews::keys() {
    QFETCH(View, view);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, result);

    FormFixture fixture;
    auto form = fixture.showForm();
    openView(*form, view);
    FormFixture::activate(form.get());
    // The keys act wherever the focus is inside the window.
    QWidget *focus = control(*form, "CBox_Fix");
    focus->setFocus();

    QTest::keyClick(form->focusWidget() ? form->focusWidget() : form.get(), Qt::Key(key),
                    modifiers);

    // A hidden window means F5 closed it; otherwise clock mode, and among the panel views the help
    // panel's visibility tells help from options.
    QString now;
    if (!form->isVisible())
        now = QStringLiteral("closed");
    else if (form->isClockMode())
        now = QStringLiteral("clock");
    else
        now = control(*form, "Pan_Help")->isVisibleTo(form.get()) ? QStringLiteral("help")
                                                                  : QStringLiteral("options");
    QCOMPARE(now, result);
}

// The title as the taskbar and the window list show it, built from the project's version.
void TestFormViews::title() {
    // ExpectedTitle is built from the same project version, so the text here need not change when
    // the version does.
    FormFixture fixture;
    auto form = fixture.createForm();
    QCOMPARE(form->windowTitle(), ExpectedTitle);
}

void TestFormViews::accessibleWindowName() {
    FormFixture fixture;
    auto form = fixture.createForm();
    // Screen readers get the same name as the title bar.
    QCOMPARE(form->accessibleName(), ExpectedTitle);
}

// The first line holds the place at the left and the date at the right, under the two links; the
// whole text, wrapped, must stay inside the label or its last lines are cut off.
void TestFormViews::helpTextFitsItsLabel() {
    FormFixture fixture;
    auto form = fixture.createForm();
    auto *text = control<QLabel>(*form, "Lab_Opis");
    const QFontMetrics metrics(text->font());
    // Only the text up to the first newline is measured, because that line holds two items side by
    // side and must not wrap.
    const QString firstLine = text->text().section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(metrics.horizontalAdvance(firstLine) <= text->width(),
             qPrintable(QStringLiteral("the first line is %1 pixels wide")
                            .arg(metrics.horizontalAdvance(firstLine))));
    // heightForWidth at the label's current width gives the height the whole wrapped text needs;
    // more than the label's height would cut off its last lines.
    QVERIFY(text->heightForWidth(text->width()) <= text->height());
}

// QTEST_MAIN supplies main() and runs each private slot in turn, once per row of its _data table.
QTEST_MAIN(TestFormViews)
#include "tst_formviews.moc"
