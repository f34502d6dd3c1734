// The one clock per settings file on Linux, for real: a lock file and a Unix socket in a private
// folder. A later start reaches the holder and ends; what a killed holder left is taken over; a
// holder that does not answer lets the later start go on after the answer time; the folder and
// the socket are the user's alone.
#include "claimsatonce.h"
#include "unixsocketinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using Outcome = SingleInstance::Outcome;
using Request = SingleInstance::Request;

Q_DECLARE_METATYPE(Outcome)

namespace {

const QString Name = QStringLiteral("0123456789abcdef0123456789abcdef");

int modeOf(const QString &path) {
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// A later start's claim, made on a thread of its own while this one runs the holder's event loop.
SingleInstance::Claim claimWhileHolderRuns(UnixSocketInstance &later, const Request &request) {
    std::future<SingleInstance::Claim> claim =
        std::async(std::launch::async, [&later, request] { return later.claim(request); });
    while (claim.wait_for(0ms) != std::future_status::ready)
        QTest::qWait(5);
    return claim.get();
}

} // namespace

class TestUnixSocketInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = m_dir->filePath(QStringLiteral("quorvane"));
    }

    void firstTakesLaterForwards() {
        UnixSocketInstance first(m_folder, Name);
        QCOMPARE(first.claim({}).outcome, Outcome::Taken);
        QList<Request> received;
        first.onRequest([&received](const Request &request) { received.append(request); });

        for (const QByteArray &id : {QByteArray("launcher-7_TIME4242"), QByteArray()}) {
            UnixSocketInstance later(m_folder, Name);
            const SingleInstance::Claim claim = claimWhileHolderRuns(later, {id});
            QCOMPARE(claim.outcome, Outcome::Forwarded);
            QCOMPARE(received.size(), id.isEmpty() ? 2 : 1);
            QCOMPARE(received.back().startupId, id);
        }
    }

    // A request that came before the holder was ready for it waits and is answered then.
    void requestBeforeTheHolderListens() {
        UnixSocketInstance first(m_folder, Name);
        QCOMPARE(first.claim({}).outcome, Outcome::Taken);
        UnixSocketInstance later(m_folder, Name);
        std::future<SingleInstance::Claim> claim =
            std::async(std::launch::async, [&later] { return later.claim({"x_TIME1"}); });
        QTest::qWait(200);
        int received = 0;
        first.onRequest([&received](const Request &) { ++received; });
        QTRY_COMPARE(received, 1);
        QCOMPARE(claim.get().outcome, Outcome::Forwarded);
    }

    // Starts at the same moment meet at the name: exactly one of them takes it. (The others
    // find a holder that answers nothing, as no event loop runs here.)
    void startsAtOnceTakeItOnce() {
        constexpr int Starts = 5;
        const std::vector<Outcome> outcomes = claimsAtOnce(
            Starts, [&] { return std::make_unique<UnixSocketInstance>(m_folder, Name, 300ms); });
        QCOMPARE(std::count(outcomes.begin(), outcomes.end(), Outcome::Taken), 1);
        QCOMPARE(std::count(outcomes.begin(), outcomes.end(), Outcome::NoAnswer), Starts - 1);
    }

    void differentNamesBothTaken() {
        UnixSocketInstance first(m_folder, Name);
        UnixSocketInstance other(m_folder, QStringLiteral("ffffffffffffffffffffffffffffffff"));
        QCOMPARE(first.claim({}).outcome, Outcome::Taken);
        QCOMPARE(other.claim({}).outcome, Outcome::Taken);
    }

    // A holder killed with SIGKILL leaves its lock file and its socket file; the next start
    // takes the name at once, and a start after that reaches the new holder.
    void leftoverOfAKilledHolderIsTakenOver() {
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            UnixSocketInstance holder(m_folder, Name);
            const char taken = holder.claim({}).outcome == Outcome::Taken ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(ready[1], &taken, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char taken = 0;
        QCOMPARE(::read(ready[0], &taken, 1), ssize_t(1));
        ::close(ready[0]);
        QCOMPARE(taken, 'y');
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        UnixSocketInstance next(m_folder, Name);
        QVERIFY(QFileInfo::exists(next.socketPath()));
        QCOMPARE(next.claim({}).outcome, Outcome::Taken);
        next.onRequest([](const Request &) {});
        UnixSocketInstance later(m_folder, Name);
        QCOMPARE(claimWhileHolderRuns(later, {}).outcome, Outcome::Forwarded);
    }

    // A clean end removes the socket; the lock file stays, as removing it could let two starts
    // lock two different files.
    void cleanEndRemovesTheSocket() {
        QString socket;
        {
            UnixSocketInstance holder(m_folder, Name);
            QCOMPARE(holder.claim({}).outcome, Outcome::Taken);
            socket = holder.socketPath();
            QVERIFY(QFileInfo::exists(socket));
        }
        QVERIFY(!QFileInfo::exists(socket));
        UnixSocketInstance next(m_folder, Name);
        QCOMPARE(next.claim({}).outcome, Outcome::Taken);
    }

    // The holder never answers: its event loop does not run (a hung clock), or it holds the lock
    // but never listens (stopped while starting). The later start gives up after the answer
    // time, not before and not for ever (the upper bounds leave room for a busy machine).
    void holderThatNeverAnswers_data() {
        QTest::addColumn<bool>("listens");
        QTest::addRow("connected, never answered") << true;
        QTest::addRow("locked, never listening") << false;
    }
    void holderThatNeverAnswers() {
        QFETCH(bool, listens);
        UnixSocketInstance holder(m_folder, Name);
        QCOMPARE(holder.claim({}).outcome, Outcome::Taken);
        if (!listens)
            QVERIFY(QFile::remove(holder.socketPath()));
        UnixSocketInstance later(m_folder, Name, 600ms);
        QElapsedTimer timer;
        timer.start();
        const SingleInstance::Claim claim = later.claim({});
        const qint64 waited = timer.elapsed();
        QCOMPARE(claim.outcome, Outcome::NoAnswer);
        QVERIFY2(claim.detail.contains(QStringLiteral("600 ms")), qPrintable(claim.detail));
        QVERIFY2(waited >= 590 && waited < 6000, qPrintable(QString::number(waited)));
    }

    void answerTimeIsAboutTwoSeconds() {
        UnixSocketInstance holder(m_folder, Name);
        QCOMPARE(holder.claim({}).outcome, Outcome::Taken);
        UnixSocketInstance later(m_folder, Name);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(later.claim({}).outcome, Outcome::NoAnswer);
        QVERIFY2(timer.elapsed() >= 1990 && timer.elapsed() < 20000,
                 qPrintable(QString::number(timer.elapsed())));
    }

    void private_() {
        UnixSocketInstance holder(m_folder, Name);
        QCOMPARE(holder.claim({}).outcome, Outcome::Taken);
        QCOMPARE(modeOf(m_folder), 0700);
        QCOMPARE(modeOf(holder.socketPath()), 0600);
        QCOMPARE(modeOf(holder.lockPath()), 0600);
    }

    // Made private whatever the umask lets through.
    void privateUnderAnOpenUmask() {
        const mode_t saved = ::umask(0);
        UnixSocketInstance holder(m_folder, Name);
        const Outcome outcome = holder.claim({}).outcome;
        ::umask(saved);
        QCOMPARE(outcome, Outcome::Taken);
        QCOMPARE(modeOf(m_folder), 0700);
        QCOMPARE(modeOf(holder.socketPath()), 0600);
    }

    // Anything in the folder's place that others could enter, or that is not the user's own
    // folder, is not used: the start runs without the name and says why.
    void folderThatIsNotPrivate_data() {
        QTest::addColumn<QString>("what");
        QTest::addRow("others may enter it") << QStringLiteral("open");
        QTest::addRow("a link to a private folder") << QStringLiteral("link");
        QTest::addRow("a file") << QStringLiteral("file");
    }
    void folderThatIsNotPrivate() {
        QFETCH(QString, what);
        if (what == u"open") {
            QVERIFY(QDir().mkdir(m_folder));
            QVERIFY(::chmod(QFile::encodeName(m_folder).constData(), 0755) == 0);
        } else if (what == u"link") {
            const QString real = m_dir->filePath(QStringLiteral("real"));
            QVERIFY(QDir().mkdir(real));
            QVERIFY(::chmod(QFile::encodeName(real).constData(), 0700) == 0);
            QVERIFY(QFile::link(real, m_folder));
        } else {
            QFile file(m_folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        UnixSocketInstance holder(m_folder, Name);
        const SingleInstance::Claim claim = holder.claim({});
        QCOMPARE(claim.outcome, Outcome::Unavailable);
        QVERIFY2(claim.detail.contains(m_folder), qPrintable(claim.detail));
    }

    // As root: a folder of another user's is not used even though root could enter it.
    void folderOfAnotherUser() {
        if (::geteuid() != 0)
            QSKIP("needs root to give the folder away");
        QVERIFY(QDir().mkdir(m_folder));
        QVERIFY(::chmod(QFile::encodeName(m_folder).constData(), 0700) == 0);
        QVERIFY(::chown(QFile::encodeName(m_folder).constData(), 65534, 65534) == 0);
        UnixSocketInstance holder(m_folder, Name);
        QCOMPARE(holder.claim({}).outcome, Outcome::Unavailable);
    }

    void socketPathTooLong() {
        UnixSocketInstance holder(m_folder + u'/' + QString(100, u'x'), Name);
        QDir().mkpath(m_folder);
        const SingleInstance::Claim claim = holder.claim({});
        QCOMPARE(claim.outcome, Outcome::Unavailable);
        QVERIFY2(claim.detail.contains(QStringLiteral("too long")), qPrintable(claim.detail));
    }

    void defaultFolder_data() {
        QTest::addColumn<QByteArray>("runtime");
        QTest::addColumn<QString>("folder");
        QTest::addRow("runtime folder")
            << QByteArray("/run/user/1000") << QStringLiteral("/run/user/1000/quorvane");
        QTest::addRow("with a trailing slash")
            << QByteArray("/run/user/1000/") << QStringLiteral("/run/user/1000/quorvane");
        const QString temporary =
            QDir::tempPath() + QStringLiteral("/quorvane-") + QString::number(::geteuid());
        QTest::addRow("unset") << QByteArray() << temporary;
        QTest::addRow("relative") << QByteArray("run/user") << temporary;
    }
    void defaultFolder() {
        QFETCH(QByteArray, runtime);
        QFETCH(QString, folder);
        const auto set = [](const std::optional<QByteArray> &value) {
            if (value)
                qputenv("XDG_RUNTIME_DIR", *value);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        };
        const std::optional<QByteArray> saved =
            qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                ? std::optional<QByteArray>(qgetenv("XDG_RUNTIME_DIR"))
                : std::nullopt;
        set(runtime.isEmpty() ? std::nullopt : std::optional<QByteArray>(runtime));
        const QString got = UnixSocketInstance::defaultFolder();
        set(saved);
        QCOMPARE(got, folder);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

QTEST_GUILESS_MAIN(TestUnixSocketInstance)
#include "tst_unixsocketinstance.moc"
