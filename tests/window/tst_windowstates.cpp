// On top, off the taskbar and the opacity, on a simulated window whose window manager behaves as
// real ones do: it forgets a window's states when the window is unmapped (a hide, a change of
// decorations) and ignores states sent to a window that is not mapped.
#include "windowstates.h"

#include <QTest>

namespace {

class SimulatedWindow final : public WindowStates::Window {
public:
    bool mapped = false;
    // What the window manager holds for the window now.
    bool onTop = false;
    bool skipTaskbar = false;
    // The toolkit keeps the opacity through unmaps.
    qreal opacity = 1.0;
    int opacitySends = 0;

    void unmap() {
        mapped = false;
        onTop = false;
        skipTaskbar = false;
    }

    bool isShownNow() const override { return mapped; }
    void sendStaysOnTop(bool on) override {
        if (mapped)
            onTop = on;
    }
    void sendSkipTaskbar(bool skip) override {
        if (mapped)
            skipTaskbar = skip;
    }
    void sendOpacity(qreal value) override {
        opacity = value;
        ++opacitySends;
    }
};

// Maps the window and tells the states, as the form's show event does.
void show(SimulatedWindow &window, WindowStates &states) {
    window.mapped = true;
    states.windowShown();
}

int opacityByte(const SimulatedWindow &window) {
    return qRound(window.opacity * 255);
}

} // namespace

class TestWindowStates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statesHoldThroughEveryShow_data();
    void statesHoldThroughEveryShow();
    void opacity_data();
    void opacity();
    void opacityKeptWhileOffAndThroughShows();
    void sameValueSendsNothing();
};

void TestWindowStates::statesHoldThroughEveryShow_data() {
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("appliedWhileShown");

    QTest::addRow("on top, applied hidden") << true << false << false;
    QTest::addRow("off the taskbar, applied hidden") << false << true << false;
    QTest::addRow("both, applied hidden") << true << true << false;
    QTest::addRow("both, applied shown") << true << true << true;
    QTest::addRow("neither, applied shown") << false << false << true;
}

void TestWindowStates::statesHoldThroughEveryShow() {
    QFETCH(bool, onTop);
    QFETCH(bool, hidden);
    QFETCH(bool, appliedWhileShown);

    SimulatedWindow window;
    WindowStates states(window);
    if (appliedWhileShown) {
        show(window, states);
        // Turned the other way first, so that applying is seen to act at once.
        states.applyOnTop(!onTop);
        states.applyTaskbarButton(!hidden);
        QCOMPARE(window.onTop, !onTop);
        QCOMPARE(window.skipTaskbar, !hidden);
    }
    states.applyOnTop(onTop);
    states.applyTaskbarButton(hidden);
    QCOMPARE(states.isOnTop(), onTop);
    QCOMPARE(states.isTaskbarButtonHidden(), hidden);

    // The first show, then hides and shows as a change of mode makes them.
    for (int round = 0; round < 3; ++round) {
        if (window.mapped)
            window.unmap();
        show(window, states);
        QCOMPARE(window.onTop, onTop);
        QCOMPARE(window.skipTaskbar, hidden);
    }
}

void TestWindowStates::opacity_data() {
    QTest::addColumn<bool>("alphaBlend");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("alphaBlendValue");
    QTest::addColumn<int>("opacity");

    QTest::addRow("off") << false << 235 << 235 << 255;
    QTest::addRow("on") << true << 235 << 235 << 235;
    QTest::addRow("on, most transparent") << true << 10 << 10 << 10;
    QTest::addRow("on, opaque") << true << 255 << 255 << 255;
    QTest::addRow("on, below the range") << true << -5 << 0 << 0;
    QTest::addRow("on, above the range") << true << 300 << 255 << 255;
}

void TestWindowStates::opacity() {
    QFETCH(bool, alphaBlend);
    QFETCH(int, value);
    QFETCH(int, alphaBlendValue);
    QFETCH(int, opacity);

    SimulatedWindow window;
    WindowStates states(window);
    states.setAlphaBlendValue(value);
    states.setAlphaBlend(alphaBlend);

    QCOMPARE(states.alphaBlend(), alphaBlend);
    QCOMPARE(states.alphaBlendValue(), alphaBlendValue);
    QCOMPARE(opacityByte(window), opacity);
}

void TestWindowStates::opacityKeptWhileOffAndThroughShows() {
    SimulatedWindow window;
    WindowStates states(window);
    show(window, states);
    states.setAlphaBlend(true);
    states.setAlphaBlendValue(155);
    QCOMPARE(opacityByte(window), 155);

    states.setAlphaBlend(false);
    QCOMPARE(opacityByte(window), 255);
    QCOMPARE(states.alphaBlendValue(), 155);

    // Changed while off: in force once translucency is on again.
    states.setAlphaBlendValue(100);
    QCOMPARE(opacityByte(window), 255);
    states.setAlphaBlend(true);
    QCOMPARE(opacityByte(window), 100);

    window.unmap();
    window.opacity = 1.0; // as a toolkit that dropped it with the old native window
    show(window, states);
    QCOMPARE(opacityByte(window), 100);
}

// Setting a property to the value it has does nothing, so a drag of the slider over one value or
// a repeated initialisation does not redraw the window.
void TestWindowStates::sameValueSendsNothing() {
    SimulatedWindow window;
    WindowStates states(window);
    states.setAlphaBlend(true);
    states.setAlphaBlendValue(200);
    const int sends = window.opacitySends;

    states.setAlphaBlend(true);
    states.setAlphaBlendValue(200);
    states.setAlphaBlendValue(-1);
    states.setAlphaBlendValue(-2);
    QCOMPARE(window.opacitySends, sends + 1);
}

QTEST_GUILESS_MAIN(TestWindowStates)
#include "tst_windowstates.moc"
