#include "timerfdwallclock.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

TimerfdWallClock::TimerfdWallClock(const QString &zoneFile, QObject *parent)
    : WallClock(parent) {
    openTimer();
    if (!zoneFile.isEmpty())
        watchZone(zoneFile);
}

TimerfdWallClock::~TimerfdWallClock() {
    // The notifiers go before the descriptors they watch.
    delete m_timerNotifier;
    delete m_zoneNotifier;
    if (m_timer >= 0)
        ::close(m_timer);
    if (m_zoneWatch >= 0)
        ::close(m_zoneWatch);
}

void TimerfdWallClock::openTimer() {
    m_timer = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timer < 0) {
        refused(QStringLiteral("timerfd_create"));
        return;
    }
    m_timerNotifier = new QSocketNotifier(m_timer, QSocketNotifier::Read, this);
    connect(m_timerNotifier, &QSocketNotifier::activated, this, &TimerfdWallClock::readTimer);
}

void TimerfdWallClock::watchZone(const QString &zoneFile) {
    const QFileInfo zone(zoneFile);
    m_zoneName = QFile::encodeName(zone.fileName());
    m_zoneWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_zoneWatch < 0) {
        refused(QStringLiteral("inotify_init1"));
        return;
    }
    // A link made anew or renamed into place, a file written in place, and a zone file removed
    // (the C library then takes UTC).
    const QByteArray folder = QFile::encodeName(zone.path());
    if (::inotify_add_watch(m_zoneWatch, folder.constData(),
                            IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM) <
        0) {
        refused(QStringLiteral("inotify_add_watch(") + zone.path() + u')');
        return;
    }
    m_zoneNotifier = new QSocketNotifier(m_zoneWatch, QSocketNotifier::Read, this);
    connect(m_zoneNotifier, &QSocketNotifier::activated, this, &TimerfdWallClock::readZoneEvents);
}

void TimerfdWallClock::refused(const QString &call) {
    const int error = errno;
    std::fprintf(stderr, "quorvane: %s failed: %s; the clock looks at the time every second\n",
                 qPrintable(call), std::strerror(error));
    m_following = false;
}

QDateTime TimerfdWallClock::now() const {
    return QDateTime::currentDateTime();
}

bool TimerfdWallClock::armAt(const QDateTime &moment) {
    if (!m_following)
        return false;
    // A moment before 1970 has passed for any clock this runs on; an all-zero time would disarm.
    const qint64 ms = qMax<qint64>(moment.toMSecsSinceEpoch(), 1);
    itimerspec when = {};
    when.it_value.tv_sec = ms / 1000;
    when.it_value.tv_nsec = (ms % 1000) * 1000 * 1000;
    if (::timerfd_settime(m_timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) !=
        0) {
        refused(QStringLiteral("timerfd_settime"));
        return false;
    }
    return true;
}

void TimerfdWallClock::disarm() {
    if (m_timer < 0)
        return;
    const itimerspec never = {};
    ::timerfd_settime(m_timer, 0, &never, nullptr);
}

void TimerfdWallClock::readTimer() {
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_timer, &expirations, sizeof expirations);
    if (got == sizeof expirations)
        Q_EMIT reached();
    else if (got < 0 && errno == ECANCELED)
        Q_EMIT clockChanged();
}

void TimerfdWallClock::readZoneEvents() {
    // Aligned for the events the kernel writes into it.
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    ssize_t got;
    while ((got = ::read(m_zoneWatch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Events lost to a full queue may have been the zone's.
            if ((event->mask & IN_Q_OVERFLOW) ||
                (event->len > 0 && m_zoneName == QByteArray(event->name)))
                changed = true;
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    // One tick for the removal and the new link of one change.
    if (changed)
        Q_EMIT zoneChanged();
}
