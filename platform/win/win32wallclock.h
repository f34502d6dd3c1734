#pragma once

#include "wallclock.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QTimer>

// The wall clock on Windows. A precise timer runs to the moment and is held against the wall
// clock when it fires, since it counts the time that passed rather than the wall clock. The changes
// come as messages the system sends every top-level window: WM_TIMECHANGE when the clock or the
// zone is set, WM_SETTINGCHANGE for the locale's settings (wParam 0), which the zone belongs to,
// and WM_POWERBROADCAST with PBT_APMRESUMEAUTOMATIC at every resume. Qt's own helper windows are
// message-only and get no such messages; the application's native event filter sees them as they
// reach the program's top-level window. Make it once the application object exists.
class Win32WallClock final : public WallClock, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit Win32WallClock(QObject *parent = nullptr);
    ~Win32WallClock() override;

    QDateTime now() const override;
    bool armAt(const QDateTime &moment) override;
    void disarm() override;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    // Runs the timer for what is left until the moment; reached() when nothing is.
    void waitForMoment();
    // Emits change from the event loop, once, however many windows and ways (posted messages
    // pass the filter twice) the message came by, and outside the window procedure it came to.
    void deliverLater(void (WallClock::*change)());

    QTimer m_timer;
    QDateTime m_moment;
    QList<void (WallClock::*)()> m_pending;
};
