// The one clock per settings file on Windows, for real: a named mutex and a message-only window.
// A later start reaches the holder and ends; once the holder is gone the name is free; a holder
// that does not answer lets the later start go on after the answer time.
#include "claimsatonce.h"
#include "win32instance.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Outcome = SingleInstance::Outcome;
using Request = SingleInstance::Request;

namespace {

const QString Key = QStringLiteral("0123456789abcdef0123456789abcdef");

QString uniqueName() {
    static int count = 0;
    return Win32Instance::nameFor(Key) + QStringLiteral("-test%1").arg(++count);
}

} // namespace

class TestWin32Instance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstTakesLaterForwards() {
        const QString name = uniqueName();
        Win32Instance first(name);
        QCOMPARE(first.claim({}).outcome, Outcome::Taken);
        QList<Request> received;
        first.onRequest([&received](const Request &request) { received.append(request); });
        Win32Instance later(name);
        QCOMPARE(later.claim({"id_TIME9"}).outcome, Outcome::Forwarded);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().startupId, QByteArray("id_TIME9"));
    }

    // A request that came before the holder was ready for it is kept and handled then.
    void requestBeforeTheHolderListens() {
        const QString name = uniqueName();
        Win32Instance first(name);
        QCOMPARE(first.claim({}).outcome, Outcome::Taken);
        Win32Instance later(name);
        QCOMPARE(later.claim({}).outcome, Outcome::Forwarded);
        int received = 0;
        first.onRequest([&received](const Request &) { ++received; });
        QTRY_COMPARE(received, 1);
    }

    // Starts at the same moment meet at the name: exactly one of them takes it. (The others
    // find a holder that answers nothing, as no event loop runs here.)
    void startsAtOnceTakeItOnce() {
        const QString name = uniqueName();
        constexpr int Starts = 5;
        const std::vector<Outcome> outcomes =
            claimsAtOnce(Starts, [&] { return std::make_unique<Win32Instance>(name, 300ms); });
        QCOMPARE(std::count(outcomes.begin(), outcomes.end(), Outcome::Taken), 1);
        QCOMPARE(std::count(outcomes.begin(), outcomes.end(), Outcome::NoAnswer), Starts - 1);
    }

    void differentNamesBothTaken() {
        Win32Instance first(uniqueName());
        Win32Instance other(uniqueName());
        QCOMPARE(first.claim({}).outcome, Outcome::Taken);
        QCOMPARE(other.claim({}).outcome, Outcome::Taken);
    }

    // The system destroys the mutex and the window with their last handle, also when the
    // holder is killed: the next start takes the name at once.
    void endedHolderLeavesTheNameFree() {
        const QString name = uniqueName();
        {
            Win32Instance first(name);
            QCOMPARE(first.claim({}).outcome, Outcome::Taken);
        }
        Win32Instance next(name);
        QCOMPARE(next.claim({}).outcome, Outcome::Taken);
    }

    // The holder's thread stops taking messages, as a hung clock does.
    void holderThatNeverAnswers() {
        const QString name = uniqueName();
        std::promise<Outcome> taken;
        std::promise<void> done;
        std::thread holderThread([&] {
            Win32Instance holder(name);
            taken.set_value(holder.claim({}).outcome);
            done.get_future().wait();
        });
        const Outcome holderOutcome = taken.get_future().get();
        Win32Instance later(name, 600ms);
        QElapsedTimer timer;
        timer.start();
        const SingleInstance::Claim claim = later.claim({});
        const qint64 waited = timer.elapsed();
        done.set_value();
        holderThread.join();
        QCOMPARE(holderOutcome, Outcome::Taken);
        QCOMPARE(claim.outcome, Outcome::NoAnswer);
        // Not before the answer time, and not for ever (with room for a busy machine).
        QVERIFY2(waited >= 590 && waited < 6000, qPrintable(QString::number(waited)));
    }

    // Local\ names are the session's; the session id and the user's SID keep users apart.
    void nameOfSessionAndUser() {
        const QString name = Win32Instance::nameFor(Key);
        QVERIFY2(QRegularExpression(QStringLiteral("^Quorvane-[0-9]+-S-1-[0-9-]+-") + Key + u'$')
                     .match(name)
                     .hasMatch(),
                 qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestWin32Instance)
#include "tst_win32instance.moc"
