// Keeping a window's outer top-left through changes of its frame, on a simulated window whose
// window manager frames it late and whose toolkit reports the old frame for a while.
#include "outerplacement.h"

#include <QMargins>
#include <QTest>

#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;

// A top-level window as the placement sees it. The client position is what the window system
// says; the frame the toolkit reports (reportedFrame) may lag behind the real one.
class SimulatedWindow final : public OuterPlacement::Window {
public:
    bool frameless = true;
    QPoint client;
    QMargins reportedFrame;
    int moves = 0;

    bool isFrameless() const override { return frameless; }
    QPoint clientTopLeft() const override { return client; }
    QPoint frameTopLeft() const override {
        return client - QPoint(reportedFrame.left(), reportedFrame.top());
    }
    void moveClientTo(QPoint topLeft) override {
        client = topLeft;
        ++moves;
        movedAtOnce();
    }
    void moveFrameTo(QPoint topLeft) override {
        client = topLeft + QPoint(reportedFrame.left(), reportedFrame.top());
        ++moves;
        movedAtOnce();
    }

    // Called at once on every move, as a toolkit that sends its move event from within the move.
    std::function<void()> movedAtOnce = [] {
    };

    QPoint trueOuter(QMargins realFrame) const {
        return frameless ? client : client - QPoint(realFrame.left(), realFrame.top());
    }
};

const QMargins Openbox(1, 20, 1, 5);

} // namespace

class TestOuterPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void framelessIsTheClientArea();
    void knownFrame();
    void frameArrivesLate_data();
    void frameArrivesLate();
    void userMoveAfterTheWaitIsKept();
    void releaseEndsTheWait();
    void secondPlaceWhileWaiting();
};

void TestOuterPlacement::framelessIsTheClientArea() {
    SimulatedWindow window;
    window.client = QPoint(400, 300);
    window.reportedFrame = Openbox; // stale figures from an earlier decorated life
    OuterPlacement placement(window);
    QCOMPARE(placement.outerPosition(), QPoint(400, 300));

    placement.keepAt(QPoint(-1200, 5000));
    QCOMPARE(window.client, QPoint(-1200, 5000));
    QCOMPARE(placement.outerPosition(), QPoint(-1200, 5000));
}

void TestOuterPlacement::knownFrame() {
    SimulatedWindow window;
    window.frameless = false;
    window.reportedFrame = Openbox;
    OuterPlacement placement(window);

    placement.keepAt(QPoint(400, 300));
    QCOMPARE(window.client, QPoint(401, 320));
    QCOMPARE(placement.outerPosition(), QPoint(400, 300));
    // The window manager's move that frames it changes nothing more.
    placement.windowMoved();
    QCOMPARE(window.trueOuter(Openbox), QPoint(400, 300));
    QCOMPARE(window.moves, 1);
}

// Switched between modes, the window is placed with the frame the toolkit knows at that moment
// (none yet, or the old mode's); the real one arrives with the next move, which is corrected once.
void TestOuterPlacement::frameArrivesLate_data() {
    QTest::addColumn<bool>("frameless");
    QTest::addColumn<QMargins>("reportedAtSwitch");
    QTest::addColumn<QMargins>("realFrame");

    QTest::addRow("decorated, frame unknown") << false << QMargins() << Openbox;
    QTest::addRow("decorated, frame changed") << false << QMargins(4, 4, 4, 4) << Openbox;
    QTest::addRow("frameless after decorated") << true << Openbox << QMargins();
}

void TestOuterPlacement::frameArrivesLate() {
    QFETCH(bool, frameless);
    QFETCH(QMargins, reportedAtSwitch);
    QFETCH(QMargins, realFrame);

    SimulatedWindow window;
    window.frameless = frameless;
    window.reportedFrame = reportedAtSwitch;
    OuterPlacement placement(window);
    const QPoint outer(400, 300);

    placement.keepAt(outer);
    // Until the frame is known the place asked for counts, whatever the toolkit says.
    QCOMPARE(placement.outerPosition(), outer);

    // The window manager frames the window: the client area lands inside the real frame at the
    // place the toolkit asked for with the frame it knew.
    window.reportedFrame = realFrame;
    QVERIFY(placement.windowMoved());
    QCOMPARE(window.trueOuter(realFrame), outer);
    QCOMPARE(placement.outerPosition(), outer);

    // Later moves are the user's.
    window.client += QPoint(50, 60);
    QVERIFY(!placement.windowMoved());
    QCOMPARE(window.trueOuter(realFrame), outer + QPoint(50, 60));
}

void TestOuterPlacement::userMoveAfterTheWaitIsKept() {
    SimulatedWindow window;
    window.frameless = false;
    OuterPlacement placement(window, 0ms);

    placement.keepAt(QPoint(400, 300));
    // No window manager moved the window in time; a move the user makes afterwards stays.
    window.client = QPoint(700, 500);
    window.reportedFrame = Openbox;
    placement.windowMoved();
    QCOMPARE(window.client, QPoint(700, 500));
    QCOMPARE(placement.outerPosition(), QPoint(699, 480));
}

void TestOuterPlacement::releaseEndsTheWait() {
    SimulatedWindow window;
    window.frameless = false;
    OuterPlacement placement(window);

    placement.keepAt(QPoint(400, 300));
    placement.release();
    window.client = QPoint(10, 10);
    placement.windowMoved();
    QCOMPARE(window.client, QPoint(10, 10));
    QCOMPARE(placement.outerPosition(), QPoint(10, 10));
}

// A place asked for while an earlier one still waits for its frame (the window goes back within
// reach right after a switch), on a toolkit that reports the move from within it: the later
// place holds, and the wait is for it.
void TestOuterPlacement::secondPlaceWhileWaiting() {
    SimulatedWindow window;
    OuterPlacement placement(window);
    window.movedAtOnce = [&placement] {
        placement.windowMoved();
    };

    placement.keepAt(QPoint(-400, 300));
    placement.keepAt(QPoint(-32, 300));
    QCOMPARE(window.client, QPoint(-32, 300));
    QCOMPARE(placement.outerPosition(), QPoint(-32, 300));

    window.movedAtOnce = [] {
    };
    window.client = QPoint(-34, 298);
    placement.windowMoved();
    QCOMPARE(window.client, QPoint(-32, 300));
}

QTEST_GUILESS_MAIN(TestOuterPlacement)
#include "tst_outerplacement.moc"
