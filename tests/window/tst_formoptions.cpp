// The options view and start-up: loading the settings into the controls, live transparency,
// Accept and Cancel with their results in the settings file, and the two failures a user can
// meet (autostart refused, settings file refused).
#include "formfixture.h"

#include "expectedtitle.h"
#include "imageview.h"
#include "rxslider.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

namespace {

QCheckBox *box(const TForm1 &form, const char *name) {
    return control<QCheckBox>(form, name);
}

RxSlider *transparencySlider(const TForm1 &form) {
    return control<RxSlider>(form, "RSlider_Transp");
}

void openOptions(TForm1 &form) {
    FormDriver::openOptions(form);
}

// Accept and Cancel as the user clicks them, so errors reach the error display.
void accept(TForm1 &form) {
    control<QAbstractButton>(form, "SBut_Ok")->click();
}

void cancel(TForm1 &form) {
    control<QAbstractButton>(form, "SBut_Cancel")->click();
}

// The window's opacity as the byte the window system gets.
int opacityByte(const TForm1 &form) {
    return qRound(form.windowOpacity() * 255);
}

// Everything an initialisation decides, to compare two of them.
QVariantList initialisedState(const TForm1 &form) {
    QVariantList state;
    for (const char *name : {"CBox_Arun", "CBox_Top", "CBox_Panz", "CBox_Transp", "CBox_Fix"})
        state << box(form, name)->isChecked();
    state << transparencySlider(form)->value() << transparencySlider(form)->isEnabled()
          << form.AlphaBlend() << form.AlphaBlendValue() << form.windowOpacity() << form.pos()
          << form.size() << form.isClockMode() << form.isTopmost()
          << control<QTimer>(form, "Timer1")->isActive() << control(form, "Pan_Opt")->pos()
          << control<QLabel>(form, "Lab_Site")->text()
          << control<QLabel>(form, "Lab_Site")->toolTip()
          << control<QLabel>(form, "Lab_Post")->toolTip()
          << control<QLabel>(form, "Lab_Time")->text() << FormDriver::amPm(form)
          << control<ImageView>(form, "Img")->picture();
    return state;
}

const QByteArray ExampleA = "[Option]\r\nAutoRun=0\r\nOnTop=0\r\nPanz=0\r\nTransp=0\r\nFix=0\r\n"
                            "TranspVal=20\r\nLeft=400\r\nTop=300\r\n";

} // namespace

class TestFormOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initTestApplication(); }

    void loading_data();
    void loading();
    void startCreatesNoFile();
    void initialisingTwice();
    void transparency_data();
    void transparency();
    void transparencyKeptWhenOffAndAcrossModes();
    void onTopAndTaskbarFollowTheirMoments();
    void acceptWithDefaults();
    void closeThenAccept();
    void acceptAppliesAndSaves();
    void cancelReloadsAndKeepsThePosition();
    void autostartRefused();
    void settingsWriteRefused();
    void closeAfterRefusedWrite();
    void closeAtSystemRequest();
};

void TestFormOptions::loading_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<bool>>("boxes"); // AutoRun, OnTop, Panz, Transp, Fix
    QTest::addColumn<int>("transpVal");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("opacity");

    const QList<bool> clear{false, false, false, false, false};
    QTest::addRow("no file") << QByteArray() << clear << 20 << QPoint(400, 300) << 255;
    QTest::addRow("section only") << QByteArray("[Option]\r\n") << clear << 20 << QPoint(400, 300)
                                  << 255;
    QTest::addRow("every box")
        << QByteArray("[Option]\r\nAutoRun=1\r\nOnTop=1\r\nPanz=5\r\nTransp=-1\r\nFix=0x1\r\n")
        << QList<bool>{true, true, true, true, true} << 20 << QPoint(400, 300) << 235;
    // One box at a time, so that each key is seen to reach its own box and no other.
    const char *boxKeys[] = {"AutoRun", "OnTop", "Panz", "Transp", "Fix"};
    for (int i = 0; i < 5; ++i) {
        QList<bool> only = clear;
        only[i] = true;
        QTest::addRow("%s alone", boxKeys[i])
            << QByteArray("[Option]\r\n") + boxKeys[i] + "=1\r\n"
            << only << 20 << QPoint(400, 300) << (i == 3 ? 235 : 255);
    }
    QTest::addRow("most transparent")
        << QByteArray("[Option]\r\nTransp=1\r\nTranspVal=245\r\n")
        << QList<bool>{false, false, false, true, false} << 245 << QPoint(400, 300) << 10;
    QTest::addRow("transparency above the range")
        << QByteArray("[Option]\r\nTransp=1\r\nTranspVal=300\r\n")
        << QList<bool>{false, false, false, true, false} << 245 << QPoint(400, 300) << 10;
    QTest::addRow("transparency below the range")
        << QByteArray("[Option]\r\nTransp=1\r\nTranspVal=-5\r\n")
        << QList<bool>{false, false, false, true, false} << 0 << QPoint(400, 300) << 255;
    QTest::addRow("transparency off the step")
        << QByteArray("[Option]\r\nTranspVal=23\r\n") << clear << 23 << QPoint(400, 300) << 255;
    // Applied as read while a piece of the face shows (tst_formreachable: where it cannot).
    QTest::addRow("partly off screen") << QByteArray("[Option]\r\nLeft=-80\r\nTop=950\r\n") << clear
                                       << 20 << QPoint(-80, 950) << 255;
}

void TestFormOptions::loading() {
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, boxes);
    QFETCH(int, transpVal);
    QFETCH(QPoint, position);
    QFETCH(int, opacity);

    FormFixture fixture;
    if (!file.isNull())
        fixture.writeSettings(file);
    auto form = fixture.createForm();

    const char *names[] = {"CBox_Arun", "CBox_Top", "CBox_Panz", "CBox_Transp", "CBox_Fix"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(box(*form, names[i])->isChecked(), boxes[i]);
    QCOMPARE(transparencySlider(*form)->value(), transpVal);
    QCOMPARE(transparencySlider(*form)->isEnabled(), boxes[3]);
    QCOMPARE(opacityByte(*form), opacity);
    QCOMPARE(form->pos(), position);
    QVERIFY(form->isClockMode());

    // On top and the taskbar entry reach the window manager when the window shows.
    form->show();
    QCOMPARE(fixture.hints->onTop, boxes[1]);
    QCOMPARE(fixture.hints->skipTaskbar, boxes[2]);
}

void TestFormOptions::startCreatesNoFile() {
    FormFixture fixture;
    auto form = fixture.showForm();
    QVERIFY(!fixture.settingsExist());
}

// The initialisation runs again on Cancel; run twice, it leaves what it left once.
void TestFormOptions::initialisingTwice() {
    FormFixture fixture;
    fixture.writeSettings("[Option]\r\nOnTop=1\r\nTransp=1\r\nTranspVal=60\r\nFix=1\r\n"
                          "Left=10\r\nTop=20\r\n");
    auto form = fixture.createForm();
    const QVariantList once = initialisedState(*form);
    FormDriver::initialise(*form);
    QCOMPARE(initialisedState(*form), once);
}

void TestFormOptions::transparency_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("alphaBlendValue");
    QTest::addColumn<int>("opacity");

    QTest::addRow("off") << false << 20 << 235 << 255;
    QTest::addRow("on, default") << true << 20 << 235 << 235;
    QTest::addRow("on, 0") << true << 0 << 255 << 255;
    QTest::addRow("on, 245") << true << 245 << 10 << 10;
    QTest::addRow("on, dragged off the step") << true << 23 << 232 << 232;
}

void TestFormOptions::transparency() {
    QFETCH(bool, ticked);
    QFETCH(int, value);
    QFETCH(int, alphaBlendValue);
    QFETCH(int, opacity);

    FormFixture fixture;
    auto form = fixture.showForm();
    openOptions(*form);
    box(*form, "CBox_Transp")->setChecked(ticked);
    transparencySlider(*form)->setValue(value);

    QCOMPARE(transparencySlider(*form)->isEnabled(), ticked);
    QCOMPARE(form->AlphaBlend(), ticked);
    QCOMPARE(form->AlphaBlendValue(), alphaBlendValue);
    QCOMPARE(opacityByte(*form), opacity);
}

void TestFormOptions::transparencyKeptWhenOffAndAcrossModes() {
    FormFixture fixture;
    auto form = fixture.showForm();
    openOptions(*form);
    box(*form, "CBox_Transp")->setChecked(true);
    transparencySlider(*form)->setValue(100);
    QCOMPARE(opacityByte(*form), 155);

    box(*form, "CBox_Transp")->setChecked(false);
    QCOMPARE(opacityByte(*form), 255);
    QVERIFY(!transparencySlider(*form)->isEnabled());
    QCOMPARE(transparencySlider(*form)->value(), 100);

    box(*form, "CBox_Transp")->setChecked(true);
    QCOMPARE(opacityByte(*form), 155);

    accept(*form);
    QVERIFY(form->isClockMode());
    QCOMPARE(opacityByte(*form), 155);
    openOptions(*form);
    QCOMPARE(opacityByte(*form), 155);
}

// On top is applied by the initialisation and by Accept, the taskbar entry by every show and by
// Accept; both survive every change of shape.
void TestFormOptions::onTopAndTaskbarFollowTheirMoments() {
    FormFixture fixture;
    fixture.writeSettings("[Option]\r\nOnTop=1\r\nPanz=1\r\n");
    auto form = fixture.showForm();
    QVERIFY(fixture.hints->onTop);
    QVERIFY(fixture.hints->skipTaskbar);

    // The window manager forgets both when a change of shape unmaps the window; the show that
    // follows sets them again.
    *fixture.hints = HintsLog();
    openOptions(*form);
    QVERIFY(fixture.hints->onTop);
    QVERIFY(fixture.hints->skipTaskbar);

    // The boxes alone change nothing ...
    box(*form, "CBox_Top")->setChecked(false);
    box(*form, "CBox_Panz")->setChecked(false);
    QVERIFY(fixture.hints->onTop);
    QVERIFY(fixture.hints->skipTaskbar);
    QVERIFY(form->isTopmost());

    // ... Cancel brings back the saved ones ...
    *fixture.hints = HintsLog();
    cancel(*form);
    QVERIFY(form->isClockMode());
    QVERIFY(fixture.hints->onTop);
    QVERIFY(fixture.hints->skipTaskbar);

    // ... and Accept applies what the boxes say.
    openOptions(*form);
    box(*form, "CBox_Top")->setChecked(false);
    box(*form, "CBox_Panz")->setChecked(false);
    accept(*form);
    QVERIFY(!fixture.hints->onTop);
    QVERIFY(!fixture.hints->skipTaskbar);
    QVERIFY(!form->isTopmost());
    QVERIFY(!form->isTaskbarButtonHidden());
}

void TestFormOptions::acceptWithDefaults() {
    FormFixture fixture;
    auto form = fixture.showForm();
    openOptions(*form);
    accept(*form);

    QCOMPARE(fixture.settingsBytes(), ExampleA);
    QVERIFY(fixture.errors.isEmpty());
    QVERIFY(form->isClockMode());
    QVERIFY(form->isMenuAttached());

    // Nothing changed, nothing changes.
    openOptions(*form);
    accept(*form);
    QCOMPARE(fixture.settingsBytes(), ExampleA);
}

void TestFormOptions::closeThenAccept() {
    FormFixture fixture;
    {
        auto form = fixture.showForm();
        QVERIFY(form->close());
    }
    QCOMPARE(fixture.settingsBytes(), QByteArray("[Option]\r\nLeft=400\r\nTop=300\r\n"));

    auto form = fixture.showForm();
    openOptions(*form);
    accept(*form);
    QCOMPARE(fixture.settingsBytes(),
             QByteArray("[Option]\r\nLeft=400\r\nTop=300\r\nAutoRun=0\r\nOnTop=0\r\nPanz=0\r\n"
                        "Transp=0\r\nFix=0\r\nTranspVal=20\r\n"));
}

void TestFormOptions::acceptAppliesAndSaves() {
    FormFixture fixture;
    auto form = fixture.showForm();
    form->move(150, 90);
    openOptions(*form);
    for (const char *name : {"CBox_Arun", "CBox_Top", "CBox_Panz", "CBox_Transp", "CBox_Fix"})
        box(*form, name)->setChecked(true);
    transparencySlider(*form)->setValue(37);
    accept(*form);

    QVERIFY(fixture.errors.isEmpty());
    QVERIFY(fixture.autostart->entry);
    QVERIFY(fixture.hints->onTop);
    QVERIFY(fixture.hints->skipTaskbar);
    QVERIFY(form->isClockMode());
    QVERIFY(form->isMenuAttached());
    QTRY_COMPARE(form->geometry().topLeft(), QPoint(150, 90));
    QCOMPARE(fixture.settingsBytes(),
             QByteArray("[Option]\r\nAutoRun=1\r\nOnTop=1\r\nPanz=1\r\nTransp=1\r\nFix=1\r\n"
                        "TranspVal=37\r\nLeft=150\r\nTop=90\r\n"));

    // Accept with the box clear takes the autostart entry away again.
    openOptions(*form);
    box(*form, "CBox_Arun")->setChecked(false);
    accept(*form);
    QVERIFY(!fixture.autostart->entry);
    QVERIFY(fixture.settingsBytes().startsWith("[Option]\r\nAutoRun=0\r\n"));
}

void TestFormOptions::cancelReloadsAndKeepsThePosition() {
    FormFixture fixture;
    fixture.writeSettings(ExampleA);
    auto form = fixture.showForm();
    form->move(123, 77);
    openOptions(*form);
    QTRY_COMPARE(form->frameGeometry().topLeft(), QPoint(123, 77));

    box(*form, "CBox_Transp")->setChecked(true);
    transparencySlider(*form)->setValue(200);
    box(*form, "CBox_Fix")->setChecked(true);
    QCOMPARE(opacityByte(*form), 55);

    cancel(*form);

    QVERIFY(form->isVisible());
    QVERIFY(form->isClockMode());
    QVERIFY(form->isMenuAttached());
    QVERIFY(control<QTimer>(*form, "Timer1")->isActive());
    QVERIFY(!box(*form, "CBox_Transp")->isChecked());
    QVERIFY(!box(*form, "CBox_Fix")->isChecked());
    QCOMPARE(transparencySlider(*form)->value(), 20);
    QCOMPARE(opacityByte(*form), 255);
    QCOMPARE(form->mask(), QRegion(32, 24, 86, 122));
    QTRY_COMPARE(form->geometry().topLeft(), QPoint(123, 77));
    // The moved position is saved only by a later close or Accept.
    QCOMPARE(fixture.settingsBytes(), ExampleA);
}

void TestFormOptions::autostartRefused() {
    FormFixture fixture;
    fixture.writeSettings(ExampleA);
    fixture.autostart->refuses = true;
    auto form = fixture.showForm();
    openOptions(*form);
    box(*form, "CBox_Arun")->setChecked(true);
    box(*form, "CBox_Top")->setChecked(true);

    accept(*form);

    QCOMPARE(fixture.errors, QStringList{QStringLiteral("Failed to set data for 'Quorvane'")});
    QCOMPARE(fixture.errorCaptions, QStringList{ExpectedTitle});
    // Accept ended at its first step: still the options view with the user's choices.
    QVERIFY(!form->isClockMode());
    QVERIFY(!form->isMenuAttached());
    QVERIFY(control(*form, "Pan_Opt")->isVisible());
    QVERIFY(box(*form, "CBox_Arun")->isChecked());
    QVERIFY(!form->isTopmost());
    QCOMPARE(fixture.settingsBytes(), ExampleA);

    // With the box cleared, Accept goes through.
    box(*form, "CBox_Arun")->setChecked(false);
    accept(*form);
    QCOMPARE(fixture.errors.size(), 1);
    QVERIFY(form->isClockMode());
    QVERIFY(fixture.settingsBytes().contains("OnTop=1\r\n"));
}

// A folder beneath a regular file cannot be written, whoever runs the test.
void TestFormOptions::settingsWriteRefused() {
    FormFixture fixture;
    const QString path = fixture.useUnwritableSettingsPath();

    auto form = fixture.showForm();
    openOptions(*form);
    box(*form, "CBox_Top")->setChecked(true);
    accept(*form);

    QCOMPARE(fixture.errors, QStringList{QStringLiteral("Unable to write to ") + path + u'.'});
    // What came before the writes has taken effect for this run.
    QVERIFY(form->isClockMode());
    QVERIFY(form->isMenuAttached());
    QVERIFY(form->isTopmost());
    QVERIFY(!QFile::exists(path));
}

// The refused write is shown, and the window closes all the same.
void TestFormOptions::closeAfterRefusedWrite() {
    FormFixture fixture;
    const QString path = fixture.useUnwritableSettingsPath();

    auto form = fixture.showForm();
    QVERIFY(form->close());
    QCOMPARE(fixture.errors, QStringList{QStringLiteral("Unable to write to ") + path + u'.'});
    QVERIFY(!form->isVisible());
}

// Ended by the system, the window saves its place like F5; a refused save is reported where
// nobody has to answer it, and the window closes all the same.
void TestFormOptions::closeAtSystemRequest() {
    FormFixture fixture;
    auto form = fixture.showForm();
    form->move(250, 150);
    form->closeAtSystemRequest();
    QVERIFY(!form->isVisible());
    QCOMPARE(fixture.settingsBytes(), QByteArray("[Option]\r\nLeft=250\r\nTop=150\r\n"));

    const QString path = fixture.useUnwritableSettingsPath();
    form = fixture.showForm();
    form->closeAtSystemRequest();
    QVERIFY(!form->isVisible());
    QVERIFY(fixture.errors.isEmpty());
    QCOMPARE(fixture.unattendedReports,
             QStringList{ExpectedTitle + QStringLiteral(": Unable to write to ") + path + u'.'});
}

QTEST_MAIN(TestFormOptions)
#include "tst_formoptions.moc"
