#pragma once

#include <QString>

// How a time of day becomes what the clock shows: the display value (minutes since the start of the
// half-day, 0..719), the half-day suffix and the time text. Pure functions of their arguments, so
// nothing here reads the real clock.
namespace TimeIndication {

inline constexpr int MaxDisplayValue = 719;

// The three counts of red cells that a display value stands for.
struct Counts {
    int hours = 0;   // hour cells, 0..11
    int tens = 0;    // ten-minute blocks, 0..5
    int minutes = 0; // minute cells, 0..9
    friend bool operator==(const Counts &, const Counts &) = default;
};

// Display value of a local time of day given as hour (0..23) and minute (0..59).
int displayValue(int hour, int minute);

// " am" before noon, " pm" from noon on.
QString amPm(int hour);

// Counts for a display value in 0..719.
Counts countsOf(int displayValue);

// "h:mm" plus the suffix, for example "11:59 pm"; no leading zeros, midnight and noon show hour 0.
QString timeText(const Counts &counts, const QString &amPm);

} // namespace TimeIndication
