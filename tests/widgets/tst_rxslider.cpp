/*
 * Drives an RxSlider placed inside a PressRecorder parent and checks its value, its changed()
 * notifications and the presses that reach the parent. The inputs come as keys, scripted mouse
 * steps, held presses, setValue and range calls, and enabling changes. makeSlider builds a fresh
 * parent and slider for each test, and cleanup destroys them. Painting, focus and cursor tests
 * compare grabbed pixels or the cursor shape. The worked numbers in the data rows follow the thumb
 * geometry: the thumb's left edge is round(value * 104 / max).
 */
#include "pressrecorder.h"
#include "rxslider.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The options panel's slider: 113 pixels wide with a 9-pixel thumb, so the thumb's left edge
// travels 0..104 and sits at round(value * 104 / max).
class TestRxSlider : public QObject {
    Q_OBJECT

private:
    // The parent owns the slider through Qt parenting, so resetting this pointer deletes both;
    // m_slider only observes.
    std::unique_ptr<PressRecorder> m_parent;
    RxSlider *m_slider = nullptr;

    // The maximum is set before the value, because setValue clamps to the range then in force (see
    // setFromCode).
    void makeSlider(int max, int increment, int start) {
        m_parent = std::make_unique<PressRecorder>();
        m_parent->resize(200, 40);
        // A light background of its own, so that the focus dots stand out.
        QPalette palette = m_parent->palette();
        palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        m_parent->setPalette(palette);
        m_parent->setAutoFillBackground(true);
        m_slider = new RxSlider(m_parent.get());
        // A width of 113 leaves a 9-pixel thumb 0..104 pixels of travel; at this height the thumb
        // sits at y 4..20 (thumbRect is checked in thumbTravelsTheWidth).
        m_slider->setGeometry(0, 0, 113, 25);
        // thumb_h.png is 18x17: two 9-pixel thumb states side by side, which showsThumbState
        // relies on.
        m_slider->setThumbImage(QPixmap(QStringLiteral(":/images/thumb_h.png")));
        m_slider->setMaxValue(max);
        m_slider->setIncrement(increment);
        m_slider->setValue(start);
    }

    // Runs one step of an input script: "Left", "Right", "Home", "End", "press X", "move X",
    // "release X", "click X", "rightclick X" (X in slider pixels, on the groove's row unless
    // given as "X,Y").
    void perform(const QString &action) {
        // A single word names a key; otherwise the second word carries the coordinates.
        const QStringList words = action.split(u' ');
        if (words.size() == 1) {
            static const QHash<QString, Qt::Key> keys{{QStringLiteral("Left"), Qt::Key_Left},
                                                      {QStringLiteral("Right"), Qt::Key_Right},
                                                      {QStringLiteral("Home"), Qt::Key_Home},
                                                      {QStringLiteral("End"), Qt::Key_End}};
            QVERIFY2(keys.contains(action), qPrintable(action));
            QTest::keyClick(m_slider, keys.value(action));
            return;
        }
        const QStringList coordinates = words[1].split(u',');
        // Y defaults to 12, which lies inside the thumb's rows 4..20 so that presses land on the
        // groove's row.
        const QPoint pos(coordinates[0].toInt(),
                         coordinates.size() > 1 ? coordinates[1].toInt() : 12);
        if (words[0] == u"press")
            QTest::mousePress(m_slider, Qt::LeftButton, {}, pos);
        else if (words[0] == u"move")
            QTest::mouseMove(m_slider, pos);
        else if (words[0] == u"release")
            QTest::mouseRelease(m_slider, Qt::LeftButton, {}, pos);
        else if (words[0] == u"click")
            QTest::mouseClick(m_slider, Qt::LeftButton, {}, pos);
        else if (words[0] == u"rightclick")
            QTest::mouseClick(m_slider, Qt::RightButton, {}, pos);
        else
            QFAIL(qPrintable(action));
    }

    // Whether the thumb is drawn in the given state (0 normal, 1 held/disabled): every pixel of
    // that state's picture other than the magenta key shows where the thumb lies.
    bool showsThumbState(int state) {
        const QImage strip =
            QImage(QStringLiteral(":/images/thumb_h.png")).convertToFormat(QImage::Format_RGB32);
        // The key colour is read from the bottom-left pixel, the same place tst_pictures checks
        // it.
        const QRgb key = strip.pixel(0, strip.height() - 1);
        const QImage shown = m_slider->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = m_slider->thumbRect().topLeft();
        // Each state is 9 pixels wide, so state 1 is read from columns 9..17 of the strip.
        const int width = strip.width() / 2;
        for (int y = 0; y < strip.height(); ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb expected = strip.pixel(state * width + x, y);
                // Key pixels are skipped because the background shows through them there; any
                // other mismatch means this state is not what is drawn.
                if (expected != key && shown.pixel(at.x() + x, at.y() + y) != expected)
                    return false;
            }
        }
        return true;
    }

    // A move with no button held is sent straight to the slider, so the slider sees hovering
    // without any press.
    void hoverAt(const QPoint &pos) {
        QMouseEvent move(QEvent::MouseMove, pos, m_slider->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_slider, &move);
    }

private Q_SLOTS:
    // Runs after every test function and data row, so each makeSlider starts from nothing.
    void cleanup() {
        m_slider = nullptr;
        m_parent.reset();
    }

    void input_data() {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("increment");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("changes");

        const auto script = [](const char *text) {
            return QString::fromLatin1(text).split(u';');
        };
        // Keys step from the value rounded to the nearest multiple of the increment.
        QTest::addRow("Right from 22") << 245 << 5 << 22 << script("Right") << 25 << 1;
        QTest::addRow("Left from 22") << 245 << 5 << 22 << script("Left") << 15 << 1;
        // 23 rounds to 25, so Right gives 30 and Left gives 20; 22 rounds to 20, which gives 25
        // and 15.
        QTest::addRow("Right from 23") << 245 << 5 << 23 << script("Right") << 30 << 1;
        QTest::addRow("Left from 23") << 245 << 5 << 23 << script("Left") << 20 << 1;
        QTest::addRow("Right twice") << 245 << 5 << 22 << script("Right;Right") << 30 << 2;
        QTest::addRow("Left at minimum") << 245 << 5 << 0 << script("Left") << 0 << 0;
        // 2 rounds to 0 and Left cannot go lower, but the value still changes from 2 to 0, so one
        // notification is sent.
        QTest::addRow("Left from 2 rounds to 0") << 245 << 5 << 2 << script("Left") << 0 << 1;
        // 243 rounds to 245, and Right is clamped at 245; that is a change from 243.
        QTest::addRow("Right near maximum") << 245 << 5 << 243 << script("Right") << 245 << 1;
        QTest::addRow("Right at maximum") << 245 << 5 << 245 << script("Right") << 245 << 0;
        QTest::addRow("Home") << 245 << 5 << 132 << script("Home") << 0 << 1;
        QTest::addRow("End") << 245 << 5 << 132 << script("End") << 245 << 1;
        QTest::addRow("Home at minimum") << 245 << 5 << 0 << script("Home") << 0 << 0;
        // 637 goes to 638, then 639, then back to 638: three changes.
        QTest::addRow("increment 1") << 719 << 1 << 637 << script("Right;Right;Left") << 638 << 3;

        // Dragging: the thumb (left edge 8 for 20) is grabbed 4 pixels in; the value follows its
        // left edge, rounded, not to multiples of the increment.
        QTest::addRow("drag right")
            << 245 << 5 << 20 << script("press 12;move 60;release 60") << 132 << 1;
        // Going back to 30 puts the edge at 26, and 26*245/104 = 61.25 rounds to 61: a second
        // change.
        QTest::addRow("drag there and back")
            << 245 << 5 << 20 << script("press 12;move 60;move 30;release 30") << 61 << 2;
        // 300-4 = 296 is clamped to an edge of 104, which gives 245; -50 clamps to an edge of 0 in
        // the next row.
        QTest::addRow("drag past the right end")
            << 245 << 5 << 20 << script("press 12;move 300;release 300") << 245 << 1;
        QTest::addRow("drag past the left end")
            << 245 << 5 << 20 << script("press 12;move -50;release -50") << 0 << 1;
        // Edge 8 maps back to round(18.85) = 19, yet the value stays 20 with no notification when
        // the pointer returns to where it was pressed.
        QTest::addRow("press on the thumb without moving")
            << 245 << 5 << 20 << script("press 12;move 12;release 12") << 20 << 0;
        QTest::addRow("drag after release does nothing")
            << 245 << 5 << 20 << script("press 12;release 12;move 60") << 20 << 0;

        // A click on the groove steps once toward it, to a multiple of the increment.
        QTest::addRow("groove right") << 245 << 5 << 20 << script("click 100") << 25 << 1;
        QTest::addRow("groove right from 22") << 245 << 5 << 22 << script("click 100") << 25 << 1;
        QTest::addRow("groove right from 23") << 245 << 5 << 23 << script("click 100") << 30 << 1;
        QTest::addRow("groove left") << 245 << 5 << 20 << script("click 3") << 15 << 1;
        // The first click gives 5, whose edge is round(2.12) = 2; a click at 1 lies left of that
        // edge and steps down to 0, which makes two changes.
        QTest::addRow("groove left at minimum")
            << 245 << 5 << 0 << script("click 100;click 1") << 0 << 2;
        // y 1 is above the thumb's rows 4..20, so the click neither grabs the thumb nor steps the
        // value.
        QTest::addRow("above the thumb") << 245 << 5 << 20 << script("click 12,1") << 20 << 0;
        QTest::addRow("right button") << 245 << 5 << 20 << script("rightclick 100") << 20 << 0;
    }

    void input() {
        QFETCH(int, max);
        QFETCH(int, increment);
        QFETCH(int, start);
        QFETCH(QStringList, actions);
        QFETCH(int, expected);
        QFETCH(int, changes);

        makeSlider(max, increment, start);
        QSignalSpy spy(m_slider, &RxSlider::changed);
        for (const QString &action : actions)
            perform(action);
        QCOMPARE(m_slider->value(), expected);
        QCOMPARE(spy.count(), changes);
        // An enabled slider keeps every press to itself; in disabledSliderLeavesInputToItsParent
        // the clicks reach the parent instead.
        QCOMPARE(m_parent->presses, 0);
    }

    void setFromCode_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("changes");

        QTest::addRow("same value") << 20 << 20 << 20 << 0;
        QTest::addRow("new value") << 20 << 21 << 21 << 1;
        QTest::addRow("above maximum") << 20 << 300 << 245 << 1;
        QTest::addRow("above maximum at maximum") << 245 << 300 << 245 << 0;
        QTest::addRow("below minimum") << 20 << -5 << 0 << 1;
        QTest::addRow("below minimum at minimum") << 0 << -1 << 0 << 0;
    }

    // The change notification runs inside setValue, already seeing the new value, and only when
    // the value after clamping differs.
    void setFromCode() {
        QFETCH(int, start);
        QFETCH(int, set);
        QFETCH(int, expected);
        QFETCH(int, changes);

        makeSlider(245, 5, start);
        QList<int> seen;
        // The lambda reads value() while the notification is being delivered, so each entry shows
        // what the slider held at that moment.
        connect(m_slider, &RxSlider::changed, this, [&] { seen << m_slider->value(); });
        m_slider->setValue(set);
        QCOMPARE(m_slider->value(), expected);
        // QList(changes, expected) holds `changes` copies of expected: empty when nothing changed,
        // one entry otherwise.
        QCOMPARE(seen, QList<int>(changes, expected));
    }

    void narrowingTheRangeClampsTheValue() {
        makeSlider(245, 5, 200);
        QSignalSpy spy(m_slider, &RxSlider::changed);
        m_slider->setMaxValue(100);
        QCOMPARE(m_slider->value(), 100);
        QCOMPARE(spy.count(), 1);
        // A minimum above the maximum raises the maximum to 150 as well, and the value of 100 is
        // clamped up to 150, which is a second change.
        m_slider->setMinValue(150);
        QCOMPARE(m_slider->maxValue(), 150);
        QCOMPARE(m_slider->value(), 150);
        QCOMPARE(spy.count(), 2);
    }

    void thumbTravelsTheWidth() {
        makeSlider(245, 5, 0);
        // The rectangle's x is the left edge: 0 at value 0 and 104 at the maximum; the thumb is
        // 9x17 at y 4.
        QCOMPARE(m_slider->thumbRect(), QRect(0, 4, 9, 17));
        m_slider->setValue(245);
        QCOMPARE(m_slider->thumbRect(), QRect(104, 4, 9, 17));
    }

    // Held on the groove, the slider steps again at each repeat while the pointer lies beyond
    // the thumb, and stops once the thumb has reached the pointer or the button is released.
    void heldPressRepeats() {
        makeSlider(245, 5, 20);
        // The default of 400 is checked before it is replaced by 0, so the repeats below follow
        // one another as the event loop runs.
        QCOMPARE(m_slider->repeatInterval(), 400);
        m_slider->setRepeatInterval(0);
        QSignalSpy spy(m_slider, &RxSlider::changed);

        QTest::mousePress(m_slider, Qt::LeftButton, {}, QPoint(60, 12));
        // The press itself steps once, from 20 to 25, before any repeat.
        QCOMPARE(m_slider->value(), 25);
        // 120 puts the thumb's right edge at 59, left of the pointer; 125 at 61.
        QTRY_COMPARE(m_slider->value(), 125);
        // Extra event-loop passes show that the repeats have stopped, not merely that they are
        // slow.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_slider->value(), 125);
        // Steps of 5 from 20 up to 125 make (125-20)/5 = 21 changes.
        QCOMPARE(spy.count(), 21);

        QTest::mouseMove(m_slider, QPoint(100, 12));
        // At 215 the right edge is 91+8 = 99, left of 100; at 220 it is 93+8 = 101, so the repeats
        // stop there.
        QTRY_COMPARE(m_slider->value(), 220);
        QTest::mouseRelease(m_slider, Qt::LeftButton, {}, QPoint(100, 12));
        // After the release, a value set from code must stay put through later passes: no repeat
        // is still running.
        m_slider->setValue(100);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_slider->value(), 100);
    }

    void heldPressRepeatsTowardTheMinimum() {
        makeSlider(245, 5, 200);
        m_slider->setRepeatInterval(0);
        QTest::mousePress(m_slider, Qt::LeftButton, {}, QPoint(5, 12));
        // 10 puts the thumb's left edge at 4, no longer right of the pointer.
        QTRY_COMPARE(m_slider->value(), 10);
        QCoreApplication::processEvents();
        // At 15 the edge would be round(6.37) = 6, still right of 5, so 10 is where the stepping
        // stops.
        QCOMPARE(m_slider->value(), 10);
        QTest::mouseRelease(m_slider, Qt::LeftButton, {}, QPoint(5, 12));
    }

    void disabledSliderLeavesInputToItsParent() {
        makeSlider(245, 5, 20);
        m_slider->setEnabled(false);
        QSignalSpy spy(m_slider, &RxSlider::changed);

        QTest::mouseClick(m_slider, Qt::LeftButton, {}, QPoint(12, 12));
        QTest::mouseClick(m_slider, Qt::LeftButton, {}, QPoint(100, 12));
        QTest::keyClick(m_slider, Qt::Key_Right);
        QTest::keyClick(m_slider, Qt::Key_End);

        // Each of the two clicks reaches the parent as one press; the keys do not add to that
        // count.
        QCOMPARE(m_parent->presses, 2);
        QCOMPARE(m_slider->value(), 20);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!m_slider->isThumbHeld());
    }

    void disablingEndsADrag() {
        makeSlider(245, 5, 20);
        QTest::mousePress(m_slider, Qt::LeftButton, {}, QPoint(12, 12));
        QVERIFY(m_slider->isThumbHeld());
        // Disabling drops the held thumb, so a later move with the button still down does not
        // drag.
        m_slider->setEnabled(false);
        QVERIFY(!m_slider->isThumbHeld());
        m_slider->setEnabled(true);
        QTest::mouseMove(m_slider, QPoint(60, 12));
        QCOMPARE(m_slider->value(), 20);
        QTest::mouseRelease(m_slider, Qt::LeftButton, {}, QPoint(60, 12));
    }

    void thumbShowsSecondStateWhileHeldAndDisabled() {
        makeSlider(245, 5, 20);
        QVERIFY(showsThumbState(0));
        QVERIFY(!showsThumbState(1));

        QTest::mousePress(m_slider, Qt::LeftButton, {}, QPoint(12, 12));
        QVERIFY(showsThumbState(1));
        QTest::mouseRelease(m_slider, Qt::LeftButton, {}, QPoint(12, 12));
        QVERIFY(showsThumbState(0));

        m_slider->setEnabled(false);
        QVERIFY(showsThumbState(1));
    }

    void clickTakesFocusAndShowsFocusRectangle() {
        makeSlider(245, 5, 0);
        // A second slider takes focus first, so the grab made before the click shows the tested
        // slider without its focus dots.
        auto *other = new RxSlider(m_parent.get());
        other->setGeometry(120, 0, 70, 25);
        m_parent->show();
        // The window must be shown and active for a click to move keyboard focus.
        QApplication::setActiveWindow(m_parent.get());
        QVERIFY(QTest::qWaitForWindowActive(m_parent.get()));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const auto shown = [this] {
            return m_parent->grab(m_slider->geometry()).toImage();
        };
        const QImage unfocused = shown();

        QTest::mouseClick(m_slider, Qt::LeftButton, {}, QPoint(100, 12));
        QVERIFY(m_slider->hasFocus());
        const QImage focused = shown();

        // Alternate pixels on the rectangle 2 pixels inside the bounds, nothing outside it.
        const QRgb dot = m_slider->palette().color(QPalette::WindowText).rgb();
        // 110 = 113-3 and 22 = 25-3 are the far corners of a rectangle inset 2 pixels; dots fall
        // on every other pixel along it, so (4,2) is set and (3,2) is not.
        for (const QPoint &on : {QPoint(2, 2), QPoint(4, 2), QPoint(2, 4), QPoint(110, 2),
                                 QPoint(110, 22), QPoint(2, 22)}) {
            QCOMPARE(focused.pixel(on), dot);
            QVERIFY(unfocused.pixel(on) != dot);
        }
        // Pixels between the dots and outside the rectangle must look the same as before focus.
        for (const QPoint &off : {QPoint(3, 2), QPoint(1, 1), QPoint(111, 23), QPoint(50, 1)})
            QCOMPARE(focused.pixel(off), unfocused.pixel(off));
    }

    void disabledSliderTakesNoFocus() {
        makeSlider(245, 5, 0);
        m_slider->setEnabled(false);
        m_parent->show();
        QApplication::setActiveWindow(m_parent.get());
        QVERIFY(QTest::qWaitForWindowActive(m_parent.get()));
        QTest::mouseClick(m_slider, Qt::LeftButton, {}, QPoint(100, 12));
        QVERIFY(!m_slider->hasFocus());
    }

    void handCursorOverTheThumb() {
        makeSlider(245, 5, 20);
        // x 12 lies on the thumb (8..16) at value 20; x 60 lies on the bare groove.
        hoverAt(QPoint(12, 12));
        QCOMPARE(m_slider->cursor().shape(), Qt::PointingHandCursor);
        hoverAt(QPoint(60, 12));
        QCOMPARE(m_slider->cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestRxSlider)
#include "tst_rxslider.moc"
