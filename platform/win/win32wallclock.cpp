/*
 * Keeps one armed moment with a single-shot precise timer and checks the wall clock again each
 * time the timer fires. It also turns the system's time, zone and resume messages, seen by the
 * application's native event filter, into queued signals. armAt stores the moment and calls
 * waitForMoment, which either emits reached() at once or restarts the timer for the time left;
 * disarm clears both.
 */
#include "win32wallclock.h"

#include <QCoreApplication>

#include <climits>
#include <utility>

#include <windows.h>

Win32WallClock::Win32WallClock(QObject *parent)
    : WallClock(parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Win32WallClock::waitForMoment);
    // The application object must exist already, since it is used here without a check.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

Win32WallClock::~Win32WallClock() {
    // The clock may outlive the application object, so the filter is removed only while there is
    // one.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QDateTime Win32WallClock::now() const {
    return QDateTime::currentDateTime();
}

bool Win32WallClock::armAt(const QDateTime &moment) {
    // Arming replaces any earlier moment; a moment already past emits reached() before armAt
    // returns.
    m_moment = moment;
    waitForMoment();
    return true;
}

void Win32WallClock::disarm() {
    m_timer.stop();
    m_moment = QDateTime();
}

void Win32WallClock::waitForMoment() {
    if (!m_moment.isValid())
        return;
    const qint64 left = now().msecsTo(m_moment);
    if (left <= 0) {
        // Cleared before the emit, so a slot that arms a new moment keeps it.
        m_moment = QDateTime();
        Q_EMIT reached();
        return;
    }
    // QTimer takes an int: a moment 30 days away waits INT_MAX ms (about 24.8 days), then
    // waitForMoment runs again for the rest.
    m_timer.start(int(qMin<qint64>(left, INT_MAX)));
}

bool Win32WallClock::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (!eventType.startsWith("windows_"))
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    switch (msg->message) {
    case WM_TIMECHANGE:
        deliverLater(&WallClock::clockChanged);
        break;
    case WM_SETTINGCHANGE:
        if (msg->wParam == 0)
            deliverLater(&WallClock::zoneChanged);
        break;
    case WM_POWERBROADCAST:
        if (msg->wParam == PBT_APMRESUMEAUTOMATIC)
            deliverLater(&WallClock::resumed);
        break;
    default:
        break;
    }
    // Qt and the window see the message too.
    return false;
}

void Win32WallClock::deliverLater(void (WallClock::*change)()) {
    if (m_pending.contains(change))
        return;
    m_pending.append(change);
    // Only the first change posts the queued call, so a time change and a zone change that come
    // together are emitted by one call, in the order they came.
    if (m_pending.size() > 1)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The list is emptied before any signal, so a change that arrives during a slot starts
            // a new batch.
            for (const auto change : std::exchange(m_pending, {}))
                (this->*change)();
        },
        Qt::QueuedConnection);
}
