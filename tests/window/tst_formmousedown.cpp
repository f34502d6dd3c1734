// Which presses move the window: the control under the pointer decides (the topmost enabled
// one), then the button and the fix-position box.
#include "formfixture.h"

#include <QAction>
#include <QCheckBox>

namespace {

// Chooses the view the form is in before the press: Clock is the view showForm leaves, while
// Options and Help are opened through FormDriver in press().
enum class View { Clock, Options, Help };

// Presses at pos (form coordinates) the way the window system does: the event goes to the
// topmost control there and travels up to its parents while they ignore it.
void pressAt(TForm1 &form, QPoint pos, Qt::MouseButton button) {
    // A null result means no child covers the point, so the press lands on the form's own
    // background and the form itself takes it.
    QWidget *target = form.childAt(pos);
    if (!target)
        target = &form;
    // The press and the release use the same local point, so this is a click with no movement;
    // mapFrom turns the form coordinates into the target's own.
    QTest::mousePress(target, button, {}, target->mapFrom(&form, pos));
    QTest::mouseRelease(target, button, {}, target->mapFrom(&form, pos));
}

// A point of the named control in form coordinates, from a point in its own coordinates.
QPoint at(const TForm1 &form, const char *name, QPoint local) {
    // mapTo walks up the parent chain to the form, so the named control must sit somewhere inside
    // the form.
    return control(form, name)->mapTo(&form, local);
}

} // namespace

class TestFormMouseDown : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first row of any test slot.
    void initTestCase() { initTestApplication(); }

    void press_data();
    void press();
};

void TestFormMouseDown::press_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<QString>("under"); // control under the pointer, "" for the background
    QTest::addColumn<QPoint>("local");  // point in that control
    QTest::addColumn<bool>("transparency");
    QTest::addColumn<bool>("fix");
    QTest::addColumn<int>("button");
    // Compared with the whole list of moves the hints log records, so a row expects either exactly
    // one move, by the named handle, or none.
    QTest::addColumn<QString>("moved"); // the handle that starts the move, "" for none

    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    const int middle = Qt::MiddleButton;
    // A null string: isEmpty() is true for it, so in press() it turns into an empty list of
    // expected moves.
    const QString none;

    // Clock view: the face is all there is.
    QTest::addRow("clock, face") << View::Clock << "Img" << QPoint(43, 61) << false << false << left
                                 << "Img";
    // The face's corner at (0, 0) still counts as the face, so the edge of a handle starts a move
    // like its middle.
    QTest::addRow("clock, face corner")
        << View::Clock << "Img" << QPoint(0, 0) << false << false << left << "Img";
    // With the fix-position box ticked, even a press on a handle starts no move.
    QTest::addRow("clock, face, fixed")
        << View::Clock << "Img" << QPoint(43, 61) << false << true << left << none;
    // Only the left button starts a move; the right and middle rows expect none on the same point.
    QTest::addRow("clock, face, right")
        << View::Clock << "Img" << QPoint(43, 61) << false << false << right << none;
    QTest::addRow("clock, face, middle")
        << View::Clock << "Img" << QPoint(43, 61) << false << false << middle << none;

    // Options view.
    QTest::addRow("options, background")
        << View::Options << "" << QPoint(140, 200) << false << false << left << "Form1";
    QTest::addRow("options, background, fixed")
        << View::Options << "" << QPoint(140, 200) << false << true << left << none;
    QTest::addRow("options, face")
        << View::Options << "Img" << QPoint(10, 10) << false << false << left << "Img";
    QTest::addRow("options, bevel round the face")
        << View::Options << "Bevel1" << QPoint(3, 70) << false << false << left << none;
    QTest::addRow("options, panel")
        << View::Options << "Pan_Opt" << QPoint(250, 10) << false << false << left << "Pan_Opt";
    QTest::addRow("options, panel, right")
        << View::Options << "Pan_Opt" << QPoint(250, 10) << false << false << right << none;
    QTest::addRow("options, check box's box")
        << View::Options << "CBox_Top" << QPoint(6, 8) << false << false << left << none;
    QTest::addRow("options, check box's far end")
        << View::Options << "CBox_Arun" << QPoint(190, 8) << false << false << left << none;
    // With transparency off the slider is disabled, and the press belongs to the panel beneath it;
    // the next row ticks transparency, which enables the slider, so the slider takes the press.
    QTest::addRow("options, disabled slider") << View::Options << "RSlider_Transp" << QPoint(50, 12)
                                              << false << false << left << "Pan_Opt";
    QTest::addRow("options, enabled slider")
        << View::Options << "RSlider_Transp" << QPoint(50, 12) << true << false << left << none;
    QTest::addRow("options, button")
        << View::Options << "SBut_Ok" << QPoint(60, 11) << false << false << left << none;

    // Help view.
    QTest::addRow("help, panel") << View::Help << "Pan_Help" << QPoint(300, 5) << false << false
                                 << left << "Pan_Help";
    QTest::addRow("help, text") << View::Help << "Lab_Opis" << QPoint(100, 80) << false << false
                                << left << "Lab_Opis";
    // Text beside the links is still part of the help text, which is a handle.
    QTest::addRow("help, text beside the links")
        << View::Help << "Lab_Opis" << QPoint(10, 5) << false << false << left << "Lab_Opis";
    QTest::addRow("help, text, fixed")
        << View::Help << "Lab_Opis" << QPoint(100, 80) << false << true << left << none;
    QTest::addRow("help, site link")
        << View::Help << "Lab_Site" << QPoint(80, 6) << false << false << left << none;
    QTest::addRow("help, mail link")
        << View::Help << "Lab_Post" << QPoint(80, 10) << false << false << left << none;
    QTest::addRow("help, OK") << View::Help << "SBut_Ok2" << QPoint(60, 11) << false << false
                              << left << none;
    // The time panel, its label and its slider start no move, unlike the help panel around them.
    QTest::addRow("help, time panel")
        << View::Help << "Pan_Time" << QPoint(130, 5) << false << false << left << none;
    QTest::addRow("help, time label")
        << View::Help << "Lab_Time" << QPoint(5, 5) << false << false << left << none;
    QTest::addRow("help, time slider")
        << View::Help << "RSlider_Time" << QPoint(100, 12) << false << false << left << none;
}

void TestFormMouseDown::press() {
    QFETCH(View, view);
    QFETCH(QString, under);
    QFETCH(QPoint, local);
    QFETCH(bool, transparency);
    QFETCH(bool, fix);
    QFETCH(int, button);
    QFETCH(QString, moved);

    FormFixture fixture;
    auto form = fixture.showForm();
    if (view == View::Options)
        FormDriver::openOptions(*form);
    else if (view == View::Help)
        FormDriver::openHelp(*form);
    // Both boxes are set before the press: CBox_Transp decides whether the transparency slider is
    // enabled, and CBox_Fix decides whether any move may start.
    control<QCheckBox>(*form, "CBox_Transp")->setChecked(transparency);
    control<QCheckBox>(*form, "CBox_Fix")->setChecked(fix);
    const bool fixBefore = control<QCheckBox>(*form, "CBox_Fix")->isChecked();

    // An empty "under" means the point is already in form coordinates.
    const QPoint pos = under.isEmpty() ? local : at(*form, qPrintable(under), local);
    // The table names the control the pointer is over; make sure it is.
    QWidget *topmost = form->childAt(pos);
    // Checks the table against the layout: if another control covers the point, the row fails here
    // and not at the move check.
    QCOMPARE(topmost ? topmost->objectName() : QString(), under);

    pressAt(*form, pos, Qt::MouseButton(button));

    QCOMPARE(fixture.hints->moves, moved.isEmpty() ? QStringList() : QStringList{moved});
    // The press must leave the fix-position box as it was before the press.
    QCOMPARE(control<QCheckBox>(*form, "CBox_Fix")->isChecked(), fixBefore);
}

QTEST_MAIN(TestFormMouseDown)
#include "tst_formmousedown.moc"
