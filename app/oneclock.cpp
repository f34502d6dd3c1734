/*
 * Ties the program's start to SingleInstance. handedToRunningClock makes one claim and turns its
 * outcome into whether this process should end, reporting the two outcomes that fail.
 * bringForwardOnRequest is called once the window exists and passes each later start's request to
 * Platform::bringForward.
 */
#include "oneclock.h"

#include "platform.h"

#include <QPointer>
#include <QWidget>

namespace OneClock {

bool handedToRunningClock(SingleInstance &instance, const SingleInstance::Request &request,
                          const std::function<void(const QString &)> &report) {
    const SingleInstance::Claim claim = instance.claim(request);
    switch (claim.outcome) {
    case SingleInstance::Outcome::Taken:
        return false;
    case SingleInstance::Outcome::Forwarded:
        return true;
    case SingleInstance::Outcome::NoAnswer:
        report(QStringLiteral("the clock already running for these settings did not answer "
                              "(%1); starting another one")
                   .arg(claim.detail));
        return false;
    case SingleInstance::Outcome::Unavailable:
        report(QStringLiteral("cannot make sure that only one clock runs for these settings "
                              "(%1); starting one all the same")
                   .arg(claim.detail));
        return false;
    }
    return false;
}

void bringForwardOnRequest(SingleInstance &instance, QWidget *window) {
    instance.onRequest(
        [window = QPointer<QWidget>(window)](const SingleInstance::Request &request) {
            if (window)
                Platform::bringForward(window, request.startupId);
        });
}

} // namespace OneClock
