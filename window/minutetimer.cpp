#include "minutetimer.h"

#include "minuteboundary.h"
#include "wallclock.h"

MinuteTimer::MinuteTimer(WallClock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock) {
    m_everySecond.setInterval(1000);
    connect(&m_everySecond, &QTimer::timeout, this, &MinuteTimer::timeout);
    for (auto change : {&WallClock::reached, &WallClock::clockChanged, &WallClock::zoneChanged,
                        &WallClock::resumed})
        connect(&m_clock, change, this, &MinuteTimer::fire);
}

void MinuteTimer::start() {
    m_active = true;
    if (m_fallenBack)
        m_everySecond.start();
    else
        arm();
}

void MinuteTimer::stop() {
    m_active = false;
    m_everySecond.stop();
    m_clock.disarm();
}

void MinuteTimer::arm() {
    if (m_fallenBack)
        return;
    const QDateTime boundary = MinuteBoundary::next(m_clock.now());
    if (!m_clock.armAt(boundary)) {
        fallBackToEverySecond();
        return;
    }
    // A step of the clock between the reading and the arming is one the system never reports,
    // as the timer was armed after it. Forwards, past the boundary, the moment is due at once;
    // backwards, into an earlier minute, it is a change like any other.
    if (MinuteBoundary::next(m_clock.now()) < boundary)
        fire();
}

void MinuteTimer::fire() {
    if (!m_active)
        return;
    Q_EMIT timeout();
    if (m_active)
        arm();
}

void MinuteTimer::fallBackToEverySecond() {
    m_fallenBack = true;
    if (m_active)
        m_everySecond.start();
}
