#pragma once

#include "wallclock.h"

#include <QByteArray>
#include <QString>

class QSocketNotifier;

// The wall clock on Linux. A timerfd on CLOCK_REALTIME, armed for an absolute moment with
// TFD_TIMER_CANCEL_ON_SET, wakes the program at that moment of the wall clock however long the
// machine slept before it, and its read fails with ECANCELED when the clock is set, a resume from
// suspend included (clockChanged). The zone: inotify on the folder of the zone file, since the
// tools that change the zone replace the link there rather than write into it (zoneChanged).
// Without the timerfd or the watch, armAt() says so (false), and why goes to standard error.
class TimerfdWallClock final : public WallClock {
    Q_OBJECT

public:
    // zoneFile: the file the C library takes the local zone from (/etc/localtime); empty when the
    // TZ variable fixes the zone for the process's life, and nothing is watched.
    explicit TimerfdWallClock(const QString &zoneFile, QObject *parent = nullptr);
    ~TimerfdWallClock() override;

    QDateTime now() const override;
    bool armAt(const QDateTime &moment) override;
    void disarm() override;

private:
    void openTimer();
    void watchZone(const QString &zoneFile);
    void readTimer();
    void readZoneEvents();
    // Reports a system call that failed, while errno is still its; the clock cannot follow.
    void refused(const QString &call);

    int m_timer = -1;
    QSocketNotifier *m_timerNotifier = nullptr;
    int m_zoneWatch = -1;
    QSocketNotifier *m_zoneNotifier = nullptr;
    // The zone file's name in the watched folder.
    QByteArray m_zoneName;
    bool m_following = true;
};
