#pragma once

#include "wallclock.h"

#include <QDateTime>

#include <functional>
#include <utility>

// The wall clock as a test sets it: the time comes from the test, the moment armed is kept for the
// test to read, and the test emits reached(), clockChanged(), zoneChanged() and resumed() itself.
class FakeWallClock final : public WallClock {
public:
    // What the test can make the wall clock report.
    enum class Event { Reached, ClockChanged, ZoneChanged, Resumed };
    static constexpr Event Events[] = {Event::Reached, Event::ClockChanged, Event::ZoneChanged,
                                       Event::Resumed};

    explicit FakeWallClock(std::function<QDateTime()> now)
        : m_now(std::move(now)) {}

    QDateTime now() const override {
        ++reads;
        return m_now();
    }
    bool armAt(const QDateTime &moment) override {
        if (duringArming)
            duringArming();
        if (refuses)
            return false;
        armed = moment;
        ++armings;
        return true;
    }
    void disarm() override { armed = QDateTime(); }

    void report(Event event) {
        switch (event) {
        case Event::Reached:
            Q_EMIT reached();
            break;
        case Event::ClockChanged:
            Q_EMIT clockChanged();
            break;
        case Event::ZoneChanged:
            Q_EMIT zoneChanged();
            break;
        case Event::Resumed:
            Q_EMIT resumed();
            break;
        }
    }

    // How often the time was read.
    mutable int reads = 0;
    // The moment of the last armAt(); invalid when none is armed.
    QDateTime armed;
    int armings = 0;
    // As a system without the timer or the change notices: armAt() says it cannot.
    bool refuses = false;
    // Runs inside armAt(), before the moment is taken: a step of the clock that lands between
    // the caller's reading of the time and the arming.
    std::function<void()> duringArming;

private:
    std::function<QDateTime()> m_now;
};
