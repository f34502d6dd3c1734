// The set-up that turns SIGTERM and SIGHUP into a call from the event loop: it works, and when the
// system refuses what it needs, standard error says what failed and why.
#include "platform.h"
#include "systemrefusals.h"

#include <QObject>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

class TestTerminationSignals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedSetUpIsReportedThenSignalsArrive();
};

// One test, as the set-up is made once per process.
void TestTerminationSignals::refusedSetUpIsReportedThenSignalsArrive() {
    QObject context;
    int requests = 0;
    const auto countRequest = [&requests] {
        ++requests;
    };

    QByteArray report;
    {
        CapturedStandardError standardError;
        {
            NoFreeDescriptors exhausted;
            Platform::onTerminationRequest(&context, countRequest);
        }
        report = standardError.restore();
    }
    QVERIFY2(report.contains(QByteArray("socketpair failed: ") + std::strerror(EMFILE)),
             report.constData());

    // A later set-up, with descriptors to spare, works: each signal reaches the handler.
    CapturedStandardError standardError;
    Platform::onTerminationRequest(&context, countRequest);
    QCOMPARE(standardError.restore(), QByteArray());
    ::raise(SIGTERM);
    QTRY_COMPARE(requests, 1);
    ::raise(SIGHUP);
    QTRY_COMPARE(requests, 2);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
