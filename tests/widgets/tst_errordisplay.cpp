/*
 * Checks how an error reaches the user. withFullStop finishes a message, and show hands a
 * presenter the parent, the application display name as caption, and the finished text. guard runs
 * a handler, catches what it throws and shows it before returning. Most tests pass m_record, a
 * presenter that only stores each call in m_shown, which init empties before every test. Only
 * messageBox uses the real box, answered from a timer while it is open.
 */
#include "errordisplay.h"
#include "expectedtitle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// The three arguments of one presenter call, kept for comparison.
struct Shown {
    QWidget *parent = nullptr;
    QString caption;
    QString text;
};

} // namespace

class TestErrorDisplay : public QObject {
    Q_OBJECT

private:
    // Filled by m_record and emptied by init, so indexes start at 0 in every test.
    QList<Shown> m_shown;
    // Records what would be shown.
    ErrorDisplay::Presenter m_record = [this](QWidget *parent, const QString &caption,
                                              const QString &text) {
        m_shown.append({parent, caption, text});
    };

private Q_SLOTS:
    // The caption comes from the application display name, so setting it once here makes
    // ExpectedTitle the caption every test expects.
    void initTestCase() { QGuiApplication::setApplicationDisplayName(ExpectedTitle); }

    void init() { m_shown.clear(); }

    // A full stop is expected after a letter, digit, slash or question mark. It is not added after
    // a full stop, exclamation mark, closing parenthesis, hyphen, comma, apostrophe or blank.
    void fullStop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");

        // fromUtf8 decodes the literals, so the Cyrillic row keeps its letters.
        const auto row = [](const char *name, const char *message, const char *shown) {
            QTest::addRow("%s", name) << QString::fromUtf8(message) << QString::fromUtf8(shown);
        };
        row("letter", "Unable to write to /opt/q/Quorvane.ini",
            "Unable to write to /opt/q/Quorvane.ini.");
        row("apostrophe", "Failed to set data for 'Quorvane'", "Failed to set data for 'Quorvane'");
        row("digit", "Error 5", "Error 5.");
        row("slash", "Unable to write to /", "Unable to write to /.");
        row("full stop", "Done.", "Done.");
        row("Cyrillic", "Ошибка записи", "Ошибка записи.");
        // The question mark is not among the endings that stop a full stop being added, so "Why?"
        // becomes "Why?.".
        row("question mark", "Why?", "Why?.");
        row("exclamation mark", "Stop!", "Stop!");
        row("closing parenthesis", "(none)", "(none)");
        row("hyphen", "a-", "a-");
        row("comma", "a,", "a,");
        row("trailing blank", "word ", "word ");
        // An empty message stays empty rather than becoming a lone full stop.
        row("empty", "", "");
    }

    void fullStop() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorDisplay::withFullStop(message), shown);
    }

    // show goes through withFullStop, so the recorded text gains its full stop while the caption
    // is the display name.
    void showHandsCaptionTextAndParentToThePresenter() {
        QWidget window;
        ErrorDisplay::show(&window, m_record,
                           QStringLiteral("Unable to write to /opt/q/Quorvane.ini"));
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].parent, &window);
        QCOMPARE(m_shown[0].caption, ExpectedTitle);
        QCOMPARE(m_shown[0].text, QStringLiteral("Unable to write to /opt/q/Quorvane.ini."));
    }

    // An error ends the handler at once and is shown before guard returns; the caller goes on.
    // One list of events keeps the order: a display put off until later, a handler run again, or
    // an error passed on to the caller each change it.
    void guardShowsAnErrorAndEndsTheHandler() {
        QWidget window;
        QStringList events;
        // Wraps m_record and also logs each display into events, so steps, display and caller
        // share one ordering.
        const ErrorDisplay::Presenter record = [&](QWidget *parent, const QString &caption,
                                                   const QString &text) {
            m_record(parent, caption, text);
            events << QStringLiteral("shown: ") + text;
        };
        // A step that fails as the settings do, out of the compiler's sight.
        const auto step = [&events](const char *name, bool fails) {
            events << QLatin1String(name);
            if (fails)
                throw std::runtime_error("Failed to set data for 'Quorvane'");
        };
        // The first step throws, so "on top" must never appear. guard catches the runtime_error
        // and the display lands before "caller", which shows guard returned normally.
        ErrorDisplay::guard(&window, record, [&] {
            step("autostart", true);
            step("on top", false);
        });
        events << QStringLiteral("caller");
        QCOMPARE(events, (QStringList{QStringLiteral("autostart"),
                                      QStringLiteral("shown: Failed to set data for 'Quorvane'"),
                                      QStringLiteral("caller")}));
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].parent, &window);
        QCOMPARE(m_shown[0].text, QStringLiteral("Failed to set data for 'Quorvane'"));

        // The second call checks the text taken from the exception: the test expects the Cyrillic
        // what() read as UTF-8 and given a full stop.
        ErrorDisplay::guard(&window, m_record,
                            [] { throw std::runtime_error("Не удалось записать"); });
        QCOMPARE(m_shown.size(), 2);
        QCOMPARE(m_shown[1].text, QStringLiteral("Не удалось записать."));
    }

    // A handler that returns normally runs and produces no presenter call. A null parent is
    // accepted when nothing is shown.
    void guardShowsNothingWithoutAnError() {
        bool ran = false;
        ErrorDisplay::guard(nullptr, m_record, [&] { ran = true; });
        QVERIFY(ran);
        QVERIFY(m_shown.isEmpty());
    }

    // The real box, answered here: stop icon, the title as caption, the text as written, OK.
    void messageBox() {
        QWidget window;
        window.show();
        // The window must be on screen so the box has a real, exposed parent to sit over.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A QPointer becomes null once the box is deleted, which the final check relies on.
        QPointer<QMessageBox> seen;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QWidget *parent = nullptr;
        QList<QAbstractButton *> buttons;
        QMessageBox::StandardButton okButton = QMessageBox::NoButton;

        // The box is modal, so show does not return until it is answered. The timer, started
        // beforehand, fires inside the box's own event loop and does the answering.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            // Polls every 10 ms until an active, visible QMessageBox exists, then stops itself so
            // the box is read and clicked once.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            seen = box;
            icon = box->icon();
            caption = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            parent = box->parentWidget();
            buttons = box->buttons();
            // value(0) gives nullptr if there are no buttons. The count is checked after show
            // returns.
            okButton = box->standardButton(buttons.value(0));
            // Clicking the box's only button closes it and lets show return.
            QTest::mouseClick(buttons.value(0), Qt::LeftButton);
        });
        answer.start();

        ErrorDisplay::show(&window, ErrorDisplay::showMessageBox,
                           QStringLiteral("Unable to write to /tmp/<x>/Quorvane.ini"));

        // An inactive timer proves the box was found and answered, not merely outlived.
        QVERIFY(!answer.isActive());
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(caption, ExpectedTitle);
        QCOMPARE(text, QStringLiteral("Unable to write to /tmp/<x>/Quorvane.ini."));
        // Plain text keeps characters such as "<x>" in a path from being read as markup.
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(parent, &window);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(okButton, QMessageBox::Ok);
        QVERIFY(seen.isNull()); // the box is gone once answered
    }
};

// The widgets and the real message box need a full QApplication.
QTEST_MAIN(TestErrorDisplay)
#include "tst_errordisplay.moc"
