// Which presses belong to a drag handle, on a small window of plain controls: the topmost enabled
// control under the pointer decides, however the press travels up to the handle.
#include "draghandles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

namespace {

// A window with the kinds of controls the main window has: handles (the background, a panel, a
// text inside it) and, above or beside them, controls that take presses, ignore them, or are
// disabled.
struct TestWindow {
    QWidget window;
    QFrame *panel = new QFrame(&window);   // a handle
    QLabel *text = new QLabel(panel);      // a handle inside a handle
    QLabel *caption = new QLabel(panel);   // ignores presses, not a handle
    QCheckBox *box = new QCheckBox(panel); // takes presses on its box only
    QSlider *slider = new QSlider(panel);  // disabled
    QPushButton *button = new QPushButton(panel);
    QFrame *plain = new QFrame(&window);       // ignores presses, not a handle
    QLabel *plainText = new QLabel(plain);     // ignores presses, not a handle
    QSlider *plainSlider = new QSlider(plain); // disabled, not a handle beneath

    TestWindow() {
        window.setObjectName(QStringLiteral("window"));
        window.setGeometry(100, 100, 400, 300);
        const auto place = [](QWidget *control, const char *name, QRect geometry) {
            control->setObjectName(QLatin1String(name));
            control->setGeometry(geometry);
        };
        place(panel, "panel", {200, 0, 200, 200});
        place(text, "text", {10, 10, 180, 40});
        place(caption, "caption", {10, 60, 80, 20});
        place(box, "box", {10, 90, 180, 20});
        place(slider, "slider", {10, 120, 180, 20});
        place(button, "button", {10, 150, 80, 30});
        place(plain, "plain", {0, 200, 200, 100});
        place(plainText, "plainText", {10, 10, 80, 20});
        place(plainSlider, "plainSlider", {10, 40, 180, 20});
        text->setText(QStringLiteral("text"));
        caption->setText(QStringLiteral("caption"));
        box->setText(QStringLiteral("box"));
        slider->setOrientation(Qt::Horizontal);
        slider->setEnabled(false);
        plainSlider->setOrientation(Qt::Horizontal);
        plainSlider->setEnabled(false);
    }
};

struct Press {
    QString handle;
    Qt::MouseButton button;
};

} // namespace

class TestDragHandles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void press_data();
    void press();
};

void TestDragHandles::press_data() {
    QTest::addColumn<QString>("under"); // the control under the pointer
    QTest::addColumn<QPoint>("local");  // the point in it
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("handle"); // the handle the press belongs to, "" for none

    const int left = Qt::LeftButton;
    QTest::addRow("background") << "window" << QPoint(100, 50) << left << "window";
    QTest::addRow("background, right button")
        << "window" << QPoint(100, 50) << int(Qt::RightButton) << "window";
    QTest::addRow("panel") << "panel" << QPoint(150, 190) << left << "panel";
    QTest::addRow("text in the panel") << "text" << QPoint(5, 5) << left << "text";
    QTest::addRow("caption, passed up to the panel") << "caption" << QPoint(5, 5) << left << "";
    QTest::addRow("check box beside its box, passed up to the panel")
        << "box" << QPoint(170, 10) << left << "";
    QTest::addRow("check box's box") << "box" << QPoint(6, 10) << left << "";
    QTest::addRow("disabled slider: the panel beneath")
        << "slider" << QPoint(50, 10) << left << "panel";
    QTest::addRow("button") << "button" << QPoint(20, 10) << left << "";
    QTest::addRow("plain frame, passed up to the background")
        << "plain" << QPoint(150, 80) << left << "";
    QTest::addRow("text in the plain frame, passed up twice")
        << "plainText" << QPoint(5, 5) << left << "";
    QTest::addRow("disabled slider on the plain frame")
        << "plainSlider" << QPoint(50, 10) << left << "";
}

void TestDragHandles::press() {
    QFETCH(QString, under);
    QFETCH(QPoint, local);
    QFETCH(int, button);
    QFETCH(QString, handle);

    TestWindow test;
    QList<Press> presses;
    new DragHandles(test.window, {&test.window, test.panel, test.text},
                    [&presses](QWidget *pressed, Qt::MouseButton pressedButton, QPointF) {
                        presses.append({pressed->objectName(), pressedButton});
                    });
    test.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&test.window));

    QWidget *target =
        under == QLatin1String("window") ? &test.window : test.window.findChild<QWidget *>(under);
    QVERIFY(target);
    const QPoint pos = target->mapTo(&test.window, local);
    // The row names the control the pointer is over; make sure it is.
    QWidget *topmost = test.window.childAt(pos);
    QCOMPARE(topmost ? topmost->objectName() : QStringLiteral("window"), under);

    // As the window system does: to the topmost control, then up while it is ignored.
    QTest::mousePress(target, Qt::MouseButton(button), {}, local);
    QTest::mouseRelease(target, Qt::MouseButton(button), {}, local);

    if (handle.isEmpty()) {
        QVERIFY(presses.isEmpty());
    } else {
        QCOMPARE(presses.size(), 1);
        QCOMPARE(presses[0].handle, handle);
        QCOMPARE(presses[0].button, Qt::MouseButton(button));
    }
}

QTEST_MAIN(TestDragHandles)
#include "tst_draghandles.moc"
