// What the running clock reads from a later start's startup id: the time of the user's action,
// which the window manager weighs against the user's last action elsewhere, and the message that
// ends the launcher's feedback for that start.
#include "x11activation.h"

#include <QTest>

class TestX11Activation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timestamp_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<quint32>("time");
        QTest::addRow("a launcher's id")
            << QByteArray("xfce4-appfinder-12-host-quorvane-0_TIME4711") << 4711u;
        QTest::addRow("the last _TIME counts") << QByteArray("a_TIME1_TIME2") << 2u;
        QTest::addRow("the largest time") << QByteArray("x_TIME4294967295") << 4294967295u;
        QTest::addRow("beyond 32 bits") << QByteArray("x_TIME4294967297") << 0u;
        QTest::addRow("no time") << QByteArray("quorvane-e2e") << 0u;
        QTest::addRow("no digits") << QByteArray("x_TIME") << 0u;
        QTest::addRow("more after the digits") << QByteArray("x_TIME12abc") << 0u;
        QTest::addRow("empty") << QByteArray() << 0u;
    }
    void timestamp() {
        QFETCH(QByteArray, id);
        QFETCH(quint32, time);
        QCOMPARE(X11Activation::timestampOf(id), time);
    }

    void removeMessage_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QByteArray>("message");
        QTest::addRow("plain") << QByteArray("launcher-1_TIME5")
                               << QByteArray("remove: ID=launcher-1_TIME5");
        QTest::addRow("quote and backslash")
            << QByteArray("a\"b\\c") << QByteArray("remove: ID=\"a\\\"b\\\\c\"");
    }
    void removeMessage() {
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, message);
        QCOMPARE(X11Activation::removeMessage(id), message);
    }
};

QTEST_GUILESS_MAIN(TestX11Activation)
#include "tst_x11activation.moc"
