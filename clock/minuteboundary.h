#pragma once

#include <QDateTime>

// When the minute the clock shows changes next. Local time is the process's time zone, as Qt's
// local time gives it (the TZ variable or the system's zone), so daylight-saving changes and
// offsets that are not whole minutes move the boundary as they move the face.
namespace MinuteBoundary {

// The first moment after `after` at which the local wall time reaches a whole minute: the next
// change of the local minute. A zone that changes its offset does so at a whole minute of the
// wall time it leaves, so the offset in force at `after` gives the moment.
QDateTime next(const QDateTime &after);

} // namespace MinuteBoundary
