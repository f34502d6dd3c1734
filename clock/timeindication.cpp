#include "timeindication.h"

namespace TimeIndication {

int displayValue(int hour, int minute) {
    return (hour % 12) * 60 + minute;
}

QString amPm(int hour) {
    return hour < 12 ? QStringLiteral(" am") : QStringLiteral(" pm");
}

Counts countsOf(int displayValue) {
    const int minuteOfHour = displayValue % 60;
    return {displayValue / 60, minuteOfHour / 10, minuteOfHour % 10};
}

QString timeText(const Counts &counts, const QString &amPm) {
    // The tens and the units are written as two separate digits, so the minute always has two.
    return QString::number(counts.hours) + u':' + QString::number(counts.tens) +
           QString::number(counts.minutes) + amPm;
}

} // namespace TimeIndication
