#include "minuteboundary.h"

namespace MinuteBoundary {

QDateTime next(const QDateTime &after) {
    constexpr qint64 MinuteMs = 60 * 1000;
    const qint64 utc = after.toMSecsSinceEpoch();
    const qint64 local = utc + qint64(after.toLocalTime().offsetFromUtc()) * 1000;
    // Into the minute even before 1970, where the milliseconds are negative.
    const qint64 intoMinute = ((local % MinuteMs) + MinuteMs) % MinuteMs;
    return QDateTime::fromMSecsSinceEpoch(utc - intoMinute + MinuteMs, Qt::LocalTime);
}

} // namespace MinuteBoundary
