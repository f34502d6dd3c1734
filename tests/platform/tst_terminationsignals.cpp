// The set-up that turns SIGTERM and SIGHUP into a call from the event loop: it works, and when the
// system refuses what it needs, standard error says what failed and why.
#include "platform.h"

#include <QObject>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace {

// What the code under test writes to standard error while it runs, read back through a pipe.
class CapturedStandardError {
public:
    CapturedStandardError() {
        if (::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
            qFatal("pipe2: %s", std::strerror(errno));
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_pipe[1], STDERR_FILENO);
    }
    ~CapturedStandardError() { restore(); }

    // Ends the capture; returns what was written.
    QByteArray restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            ::close(m_pipe[1]);
            char buffer[4096];
            ssize_t got;
            while ((got = ::read(m_pipe[0], buffer, sizeof buffer)) > 0)
                m_text.append(buffer, got);
            ::close(m_pipe[0]);
        }
        return m_text;
    }

private:
    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
    QByteArray m_text;
};

// Takes every free file descriptor under a lowered limit, so that the next call that needs one
// fails with EMFILE, as in a process that leaks descriptors.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit lowered = m_limit;
        lowered.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
    }
    ~NoFreeDescriptors() {
        for (const int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    rlimit m_limit = {};
    std::vector<int> m_taken;
};

} // namespace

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
