#pragma once
// The organizer's error log: one line per trapped error, in a file of the program folder
// named from the date and the time of day ("13-12-26-9-05-03.log"). The file is written
// only when no file of that name exists yet.

#include <QDateTime>
#include <QString>

namespace kta {

// The name for a date and the time text as the platform writes it ("9:05:03 AM", "09:05:03"):
// "dd-mm-yy", a dash, the time's first eight characters cut at the first blank with every
// ":" turned into "-", and ".log".
QString errorLogFileName(const QDate& date, const QString& timeText);
// The platform's text of a time of day.
QString platformTimeText(const QTime& time);

// "Gimnasta : " number " Evento : " event " Núm.error i descripció : " code " " description
QString errorLogLine(const QString& gymnastNumber, const QString& event, int errorCode, const QString& description);

// Writes the line; the folder is the program folder, or the per-user data folder when the
// program folder cannot be written. Returns the path written, or empty when the file
// existed already or nothing could be written.
QString writeErrorLog(const QDateTime& when, const QString& gymnastNumber, const QString& event, int errorCode,
                      const QString& description);

// Error numbers of the database engine that lead to the Abort, Retry or Ignore question.
inline bool isDatabaseEngineError(int code) { return code >= 2420 && code <= 3623; }

} // namespace kta
