#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

class WallClock;

// The main window's Timer1: while started, timeout() comes at each change of the local minute and
// at once whenever the wall clock tells of a step, a new time zone or a resume, and at no other
// time. Where the wall clock cannot wake the program at a moment or tell it of those changes,
// timeout() comes every second for the rest of the run instead, so that the face is never stale.
class MinuteTimer : public QObject {
    Q_OBJECT

public:
    explicit MinuteTimer(WallClock &clock, QObject *parent = nullptr);

    // Arms for the next change of the minute; no timeout() now. Again while active: armed anew.
    void start();
    void stop();
    bool isActive() const { return m_active; }

Q_SIGNALS:
    void timeout();

private:
    // Wakes the program at the next change of the minute after the clock's time now.
    void arm();
    // timeout(), then armed for the minute after.
    void fire();
    void fallBackToEverySecond();

    WallClock &m_clock;
    // Ticks every second once the clock could not be followed.
    QTimer m_everySecond;
    bool m_fallenBack = false;
    bool m_active = false;
};
