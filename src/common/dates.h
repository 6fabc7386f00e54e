#pragma once
// Dates typed or stored as text, and the platform's text of a time of day.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace kta {

// A text "dd/mm/yyyy" (or d/m/yyyy; a two-digit year below 30 is in this century) as a date.
std::optional<QDate> dateFromText(const QString& text);

// A birth date as a file keeps it: day first as typed in the competition's list, or
// "yyyy-mm-dd" (with or without a time) as the master lists and older competitions keep it.
std::optional<QDate> storedDate(const QString& text);

// The date a date box holds, typed or stored: "yyyy-mm-dd" (with or without a time), the day,
// the month and the year apart by "/", "." or "-" ("d/m/yyyy", a two-digit year as
// dateFromText() reads it unless `wholeYear`), or eight digits in a row ("ddmmyyyy"). None for the
// empty text, for any other text, and for a day or month that does not exist ("31/02/2011",
// "15/13/2011"): such a date is never turned into another.
std::optional<QDate> dateOfText(const QString& text, bool wholeYear = false);

// A stored birth date in the form the competition's list keeps and every window shows:
// "dd/mm/yyyy". A text that is no date comes back as it is.
QString dayFirstDate(const QString& stored);

// A stored birth date in the form the master lists keep: "yyyy-mm-dd". A text that is no date
// comes back as it is.
QString yearFirstDate(const QString& stored);

// A time of day in a locale's long time form as a clock shows it, without the time zone that
// some forms carry: "9:05:03 AM", "9:05:03", "09:05:03".
QString timeOfDayText(const QLocale& locale, const QTime& time);
// The same in the platform's own form.
QString platformTimeOfDay(const QTime& time);

} // namespace kta
