// The help panel's links: their texts, hints and the addresses the two labels open.
#include "formfixture.h"

#include "expectedtitle.h"
#include "helplinks.h"

#include <QAction>
#include <QLabel>

// Each _data slot fills the rows that the test of the same name fetches.
class TestHelpLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test function, so every test below finds initTestApplication
    // already done.
    void initTestCase() { initTestApplication(); }

    void lowerAsciiLetters_data();
    void lowerAsciiLetters();
    void links();
    void labels();
    void clicks_data();
    void clicks();
};

// Only A to Z are lowered: capitals change, digits and signs stay, and non-ASCII letters such as Ä
// or Cyrillic stay as written.
void TestHelpLinks::lowerAsciiLetters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lowered");

    QTest::addRow("capitals") << "www.Quorvane.Example.com"
                              << "www.quorvane.example.com";
    QTest::addRow("digits and signs") << "A-1_Z.@~"
                                      << "a-1_z.@~";
    QTest::addRow("only A to Z") << QStringLiteral("ÄÖ Сайт") << QStringLiteral("ÄÖ Сайт");
}

void TestHelpLinks::lowerAsciiLetters() {
    QFETCH(QString, text);
    QFETCH(QString, lowered);
    QCOMPARE(HelpLinks::lowerAsciiLetters(text), lowered);
}

void TestHelpLinks::links() {
    QCOMPARE(HelpLinks::siteLink(HelpLinks::WebAddress),
             QStringLiteral("http://www.quorvane.example.com"));
    QCOMPARE(HelpLinks::mailLink(HelpLinks::MailAddress, ExpectedTitle),
             QStringLiteral("mailto:author@quorvane.example.com?subject=Quorvane%20%20ver%201.0"));
}

// The captions and hints show the addresses as written; re-initialising sets the same again.
void TestHelpLinks::labels() {
    FormFixture fixture;
    auto form = fixture.createForm();
    // The second run checks the labels after FormDriver::initialise, so repeating it must leave
    // the same texts and hints rather than add to them.
    for (int run = 0; run < 2; ++run) {
        auto *site = control<QLabel>(*form, "Lab_Site");
        auto *post = control<QLabel>(*form, "Lab_Post");
        QCOMPARE(site->text(), QStringLiteral("www.Quorvane.Example.com"));
        QCOMPARE(site->toolTip(),
                 QStringLiteral("Посетить сайт автора:\nwww.Quorvane.Example.com"));
        QCOMPARE(post->text(), QStringLiteral("Quorvane Studio"));
        QCOMPARE(post->toolTip(), QStringLiteral("Написать автору:\nAuthor@Quorvane.Example.com"));
        // The site label is drawn as a link: underlined, pure blue text.
        QVERIFY(site->font().underline());
        QCOMPARE(site->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        FormDriver::initialise(*form);
    }
}

void TestHelpLinks::clicks_data() {
    QTest::addColumn<QString>("label");
    // Addresses are compared as bytes from toEncoded, so the percent-encoding must match exactly.
    QTest::addColumn<QByteArray>("address");

    QTest::addRow("site") << "Lab_Site" << QByteArray("http://www.quorvane.example.com");
    QTest::addRow("mail") << "Lab_Post"
                          << QByteArray("mailto:author@quorvane.example.com"
                                        "?subject=Quorvane%20%20ver%201.0");
}

// A click on a link in the help view hands its address over as built, and moves nothing.
void TestHelpLinks::clicks() {
    QFETCH(QString, label);
    QFETCH(QByteArray, address);

    FormFixture fixture;
    auto form = fixture.showForm();
    FormDriver::openHelp(*form);
    QTest::mouseClick(control(*form, qPrintable(label)), Qt::LeftButton);

    // Exactly one address opens per click, with no hint moved, no error and the form kept out of
    // clock mode.
    QCOMPARE(fixture.openedUrls.size(), 1);
    QCOMPARE(fixture.openedUrls.first().toEncoded(), address);
    QVERIFY(fixture.hints->moves.isEmpty());
    QVERIFY(fixture.errors.isEmpty());
    QVERIFY(!form->isClockMode());
}

QTEST_MAIN(TestHelpLinks)
#include "tst_helplinks.moc"
