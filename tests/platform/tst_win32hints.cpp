#include "formfixture.h"
#include "win32windowmanagerhints.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <windows.h>

#include <memory>

namespace {

HWND nativeWindow(QWidget &widget) {
    return reinterpret_cast<HWND>(widget.windowHandle()->winId());
}

LONG_PTR extendedStyle(HWND hwnd) {
    return GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
}

RECT windowRect(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

bool operator==(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// The hints on real windows of Qt's windows platform: the states change on the window's own
// handle, which stays the same window in the same place.
class TestWin32Hints : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initTestApplication(); }
    void init();
    void cleanup();
    void staysOnTop_data();
    void staysOnTop();
    void skipTaskbar_data();
    void skipTaskbar();
    void skipTaskbarWhileHidden();
    void statesSurviveChangeOfFlags();
    void windowWithoutHandleIsLeftAlone();

private:
    std::unique_ptr<QWidget> m_window;
    Win32WindowManagerHints m_hints;
};

void TestWin32Hints::init() {
    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(QStringLiteral("hints test"));
    m_window->setGeometry(200, 150, 160, 120);
}

void TestWin32Hints::cleanup() {
    m_window.reset();
}

void TestWin32Hints::staysOnTop_data() {
    QTest::addColumn<bool>("frameless");
    QTest::addRow("clock mode") << true;
    QTest::addRow("panel mode") << false;
}

void TestWin32Hints::staysOnTop() {
    QFETCH(bool, frameless);
    if (frameless)
        m_window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const HWND hwnd = nativeWindow(*m_window);
    const RECT rect = windowRect(hwnd);

    m_hints.setStaysOnTop(m_window.get(), true);
    QVERIFY(extendedStyle(hwnd) & WS_EX_TOPMOST);
    // The same window, not moved, resized or hidden.
    QCOMPARE(nativeWindow(*m_window), hwnd);
    QVERIFY(windowRect(hwnd) == rect);
    QVERIFY(IsWindowVisible(hwnd));

    m_hints.setStaysOnTop(m_window.get(), false);
    QVERIFY(!(extendedStyle(hwnd) & WS_EX_TOPMOST));
    QCOMPARE(nativeWindow(*m_window), hwnd);
    QVERIFY(windowRect(hwnd) == rect);
}

void TestWin32Hints::skipTaskbar_data() {
    staysOnTop_data();
}

void TestWin32Hints::skipTaskbar() {
    QFETCH(bool, frameless);
    if (frameless)
        m_window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QTRY_VERIFY(GetForegroundWindow() == nativeWindow(*m_window));
    const HWND hwnd = nativeWindow(*m_window);
    const RECT rect = windowRect(hwnd);

    m_hints.setSkipTaskbar(m_window.get(), true);
    QVERIFY(extendedStyle(hwnd) & WS_EX_TOOLWINDOW);
    QVERIFY(!(extendedStyle(hwnd) & WS_EX_APPWINDOW));
    // Shown again at once, in its place and still the active window.
    QVERIFY(IsWindowVisible(hwnd));
    QCOMPARE(nativeWindow(*m_window), hwnd);
    QVERIFY(windowRect(hwnd) == rect);
    QCOMPARE(GetForegroundWindow(), hwnd);

    m_hints.setSkipTaskbar(m_window.get(), false);
    QVERIFY(!(extendedStyle(hwnd) & WS_EX_TOOLWINDOW));
    QVERIFY(IsWindowVisible(hwnd));
    QVERIFY(windowRect(hwnd) == rect);
}

void TestWin32Hints::skipTaskbarWhileHidden() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->hide();
    const HWND hwnd = nativeWindow(*m_window);

    m_hints.setSkipTaskbar(m_window.get(), true);
    QVERIFY(extendedStyle(hwnd) & WS_EX_TOOLWINDOW);
    // The style waits for the next show; nothing shows the window early.
    QVERIFY(!IsWindowVisible(hwnd));
}

// The main window with these hints, switched between its modes as the menu and Cancel do: Qt gives
// the native window new styles at each switch, and on top and off the taskbar must hold all the
// same. The test applies nothing itself after the start: what holds is what the window keeps and
// sends again after its shows, and what Qt leaves of it when the show is over.
void TestWin32Hints::statesSurviveChangeOfFlags() {
    FormFixture fixture;
    fixture.writeSettings("[Option]\r\nOnTop=1\r\nPanz=1\r\n");
    FormEnvironment environment = fixture.environment();
    environment.windowManager = std::make_unique<Win32WindowManagerHints>();
    TForm1 form(std::move(environment));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Checked once the show is over and the events it posted have run.
    const auto wrongStates = [&form](bool caption) {
        if (!QTest::qWaitForWindowExposed(&form))
            return QStringLiteral("not exposed");
        QCoreApplication::processEvents();
        const HWND hwnd = nativeWindow(form);
        QStringList wrong;
        if (!IsWindowVisible(hwnd))
            wrong << QStringLiteral("hidden");
        if (!(extendedStyle(hwnd) & WS_EX_TOPMOST))
            wrong << QStringLiteral("not on top");
        if (!(extendedStyle(hwnd) & WS_EX_TOOLWINDOW))
            wrong << QStringLiteral("on the taskbar");
        if (bool(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) != caption)
            wrong << (caption ? QStringLiteral("no caption") : QStringLiteral("a caption"));
        return wrong.join(QStringLiteral(", "));
    };
    QString wrong = wrongStates(false);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("clock mode: ") + wrong));
    FormDriver::openOptions(form);
    wrong = wrongStates(true);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("options view: ") + wrong));
    FormDriver::cancel(form);
    wrong = wrongStates(false);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after Cancel: ") + wrong));
    FormDriver::openHelp(form);
    wrong = wrongStates(true);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("help view: ") + wrong));
}

void TestWin32Hints::windowWithoutHandleIsLeftAlone() {
    m_hints.setStaysOnTop(m_window.get(), true);
    m_hints.setSkipTaskbar(m_window.get(), true);
    m_hints.startMove(m_window.get(), QPointF(10, 10));
    m_hints.setStaysOnTop(nullptr, true);
    m_hints.startMove(nullptr, QPointF());
    // No native window was made behind the widget's back.
    QVERIFY(!m_window->windowHandle() || !m_window->windowHandle()->handle());
}

QTEST_MAIN(TestWin32Hints)
#include "tst_win32hints.moc"
