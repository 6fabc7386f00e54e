#pragma once
// The printouts of the order of passage: the lists of each rotation side by side, the score
// sheets of each apparatus and the timetable of each subdivision (or of the whole
// competition). Each one prints the ticked entries of the rotation list of the job.

#include "printing/print_job.h"

#include <QString>
#include <optional>

namespace kta::print {

// The times of the timetable, in whole seconds of the day.
namespace timing {
// The time of one performance of a Timing value: "3'" is 180, "2'50" is 170; an empty value,
// "0" or a value without an apostrophe is 180. One digit of minutes is read.
int performanceSeconds(const QString& Timing);
// A start time "H:MM" (or "H") of the schedule; none when it is empty or no time of day.
std::optional<int> startSeconds(const QString& HC);
// A minutes field of the schedule (parade, warm-up, awards); 0 (none) when empty, "0" or not
// a positive number.
int scheduleMinutes(const QVariant& value);
// Seconds moved by a number of seconds, kept within the day.
int wrapped(qint64 seconds);
// "9:05:00", "13:05:30", "0:01:00": hours of a 24-hour clock, whatever the platform's clock.
QString clockText(int seconds);
} // namespace timing

// The order of passage of each ticked rotation: from a new page, the gymnasts of each
// apparatus and rest list in columns of their own ("#S", "#P", "#B", "#T", "#D", "#H" and a
// field of Rot), all lists starting at the body origin.
void IMPRIMIRORDREDEPAS(PrintJob& job);

// The score sheet of each ticked apparatus of a rotation: one row per gymnast, and below it a
// row with only the lines and the flag for a second vault.
void IMPRIMIRACTESDEPUNTUACIO(PrintJob& job);

// The timetable of each ticked subdivision (or of the competition without subdivisions):
// parade, warm-ups, the performance slots with the gymnasts who start on each apparatus,
// awards and end. A body format whose first element is titled "SCHEDULE COMPLETE
// COMPETITION" (in the current language) prints the lines of the timing tree instead.
void IMPRIMIRTIMING(PrintJob& job);

} // namespace kta::print
