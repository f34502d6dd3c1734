#pragma once

#include <QDateTime>
#include <QObject>

// The wall clock as the program follows it: the local time now, a wake-up when the wall clock
// reaches a moment, and word when the time changed under the program otherwise. One implementation
// per operating system; tests hand in a fake.
class WallClock : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The local date and time now.
    virtual QDateTime now() const = 0;
    // Emits reached() once, when the wall clock reaches moment (at once when it has already),
    // in place of any earlier wake-up. False when the system cannot wake the program so or cannot
    // tell it of the changes below: then nothing but looking at the clock keeps the time right.
    virtual bool armAt(const QDateTime &moment) = 0;
    // No reached() until the next armAt().
    virtual void disarm() = 0;

Q_SIGNALS:
    // The moment of the last armAt() has come.
    void reached();
    // The system's clock was set, forwards or backwards (by the user, by time synchronisation,
    // and on Linux also at a resume from suspend or hibernation).
    void clockChanged();
    // The system's time zone changed.
    void zoneChanged();
    // The machine woke from suspend or hibernation, where the system says so apart.
    void resumed();
};
