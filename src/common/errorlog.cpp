/*
 * Writes one error line into a new file named from the date and the time. writeErrorLog builds
 * name and line, tries the program folder first and falls back to the user's data folder. An
 * existing file is never added to, so of several errors that give the same name in a folder only
 * the first is kept.
 */
#include "errorlog.h"

#include "dates.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kta {

QString errorLogFileName(const QDate& date, const QString& timeText)
{
    // "9:05:03 AM" is first cut to "9:05:03 " and then at the blank, and ends as "9-05-03".
    QString time = timeText.left(8);
    const int blank = static_cast<int>(time.indexOf(QLatin1Char(' ')));
    if (blank >= 0)
        time = time.left(blank);
    time.replace(QLatin1Char(':'), QLatin1Char('-'));
    return date.toString(QStringLiteral("dd-MM-yy")) + QLatin1Char('-') + time + QStringLiteral(".log");
}

QString platformTimeText(const QTime& time) { return platformTimeOfDay(time); }

QString errorLogLine(const QString& gymnastNumber, const QString& event, int errorCode, const QString& description)
{
    return QStringLiteral("Gimnasta : ") + gymnastNumber + QStringLiteral(" Evento : ") + event +
           QStringLiteral(" Núm.error i descripció : ") + QString::number(errorCode) + QLatin1Char(' ') + description;
}

namespace {
QString writeIn(const QString& folder, const QString& name, const QString& line)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString path = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(path))
        return {};
    QFile f(path);
    // NewOnly makes the open fail if another process created the file after the test above.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    f.write(line.toUtf8());
    // The file is not opened in text mode, so these two bytes are written as they stand on every
    // platform.
    f.write("\r\n");
    return f.error() == QFile::NoError ? path : QString();
}
} // namespace

QString writeErrorLog(const QDateTime& when, const QString& gymnastNumber, const QString& event, int errorCode,
                      const QString& description)
{
    const QString name = errorLogFileName(when.date(), platformTimeText(when.time()));
    const QString line = errorLogLine(gymnastNumber, event, errorCode, description);
    const QString inProgram = Paths::programFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(inProgram))
        return {};
    QString written = writeIn(Paths::programFolder(), name, line);
    // The file is looked for again because a failed write may have left it in the program folder;
    // no second log is then started elsewhere.
    if (written.isEmpty() && !QFileInfo::exists(inProgram))
        written = writeIn(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), name, line);
    return written;
}

} // namespace kta
