// The request a later start sends the running clock: what goes in comes out, a request arrives in
// pieces, and bytes that are no request, or a startup id that could carry anything but an id, are
// turned away.
#include "instancemessage.h"

#include <QTest>

using InstanceMessage::Status;

class TestInstanceMessage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("startupId");
        QTest::addColumn<QByteArray>("arrives");
        // An empty id travels as an empty id.
        QTest::addRow("no id") << QByteArray() << QByteArray();
        QTest::addRow("a launcher's id") << QByteArray("openbox-1234-host-xterm-0_TIME56789")
                                         << QByteArray("openbox-1234-host-xterm-0_TIME56789");
        QTest::addRow("quotes and backslashes travel")
            << QByteArray("a\"b\\c_TIME1") << QByteArray("a\"b\\c_TIME1");
        // An id that is dropped still leaves the request Complete; only its startup id arrives
        // empty.
        QTest::addRow("a blank: dropped") << QByteArray("two words_TIME1") << QByteArray();
        QTest::addRow("a line break: dropped") << QByteArray("id\n_TIME1") << QByteArray();
        QTest::addRow("not ASCII: dropped") << QByteArray("\xc3\xa4_TIME1") << QByteArray();
        // 256 bytes is the longest id that is kept, and one byte more drops it.
        QTest::addRow("256 bytes") << QByteArray(256, 'x') << QByteArray(256, 'x');
        QTest::addRow("257 bytes: dropped") << QByteArray(257, 'x') << QByteArray();
    }
    void roundTrip() {
        QFETCH(QByteArray, startupId);
        QFETCH(QByteArray, arrives);
        // Brace initialisation fills the request's first member, the startup id.
        const QByteArray bytes = InstanceMessage::encode({startupId});
        const InstanceMessage::Decoded decoded = InstanceMessage::decode(bytes);
        QCOMPARE(decoded.status, Status::Complete);
        QCOMPARE(decoded.request.startupId, arrives);
    }

    // A socket may hand the bytes over in any pieces: every beginning of a request waits for
    // the rest.
    void everyBeginningIsIncomplete() {
        const QByteArray bytes = InstanceMessage::encode({"id_TIME42"});
        // Every prefix, from zero bytes up to one byte short of the whole request, must report
        // Incomplete.
        for (qsizetype size = 0; size < bytes.size(); ++size)
            QCOMPARE(InstanceMessage::decode(bytes.first(size)).status, Status::Incomplete);
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QByteArray>("startupId");
        // Unknown keys are skipped while the request still decodes.
        QTest::addRow("a newer copy's key is skipped")
            << QByteArray("forward\nscreen=2\nstartup-id=x_TIME1\n\n") << Status::Complete
            << QByteArray("x_TIME1");
        // When a key repeats, the later value replaces the earlier one.
        QTest::addRow("the last id counts") << QByteArray("forward\nstartup-id=a\nstartup-id=b\n\n")
                                            << Status::Complete << QByteArray("b");
        QTest::addRow("another first line")
            << QByteArray("hello\n\n") << Status::Malformed << QByteArray();
        // These bytes can never become "forward", so the decoder turns them away at once instead
        // of waiting for more.
        QTest::addRow("another beginning")
            << QByteArray("GET / HTTP/1.0") << Status::Malformed << QByteArray();
        // MaxRequestSize bytes after the first line pass the limit before any blank line arrives,
        // so the decoder turns the request away rather than waiting for the rest.
        QTest::addRow("no end within the limit")
            << QByteArray("forward\n" + QByteArray(InstanceMessage::MaxRequestSize, 'x'))
            << Status::Malformed << QByteArray();
        // The limit applies even when the end would follow later.
        QTest::addRow("an end beyond the limit")
            << QByteArray("forward\n" + QByteArray(InstanceMessage::MaxRequestSize, 'x') + "\n\n")
            << Status::Malformed << QByteArray();
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(Status, status);
        QFETCH(QByteArray, startupId);
        const InstanceMessage::Decoded decoded = InstanceMessage::decode(bytes);
        QCOMPARE(decoded.status, status);
        // A request that is turned away yields an empty startup id.
        QCOMPARE(decoded.request.startupId, startupId);
    }
};

QTEST_GUILESS_MAIN(TestInstanceMessage)
#include "tst_instancemessage.moc"
