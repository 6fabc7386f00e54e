#include "network/presence.h"

#include "common/account.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>
#include <map>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace kta {

namespace {

const QString Ending = QStringLiteral(".beat");
constexpr qint64 DayMs = 24LL * 3600 * 1000;

// A name reduced to what a file name may hold.
QString fileSafe(const QString& name)
{
    QString out;
    for (const QChar c : name)
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ? c : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("_") : out;
}

// A process of this computer is still running (a process of another user counts as running).
// Where that cannot be asked, every process counts as running and a stale beat waits for the
// day-old rule of the list.
bool processRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#else
    Q_UNUSED(pid);
    return true;
#endif
}

} // namespace

QString presenceName(const QString& name)
{
    const qsizetype nul = name.indexOf(QChar(0));
    return (nul < 0 ? name : name.left(nul)).trimmed().toUpper();
}

QString Presence::folderOf(const QString& competitionFile) { return competitionFile + QStringLiteral(".users"); }

QString Presence::thisComputer() { return presenceName(QSysInfo::machineHostName()); }

QString Presence::thisLogin()
{
    return presenceName(accountLogin());
}

Presence::Presence(QString competitionFile, QString computer, QString login, int intervalMs)
    : competitionFile_(std::move(competitionFile)), computer_(presenceName(computer)), login_(presenceName(login)),
      since_(QDateTime::currentDateTimeUtc()), intervalMs_(intervalMs)
{
    // One file per organizer: the computer's name and the process, so that two programs on one
    // computer do not overwrite each other (the list folds them into one row).
    beatFile_ = folderOf(competitionFile_) + QLatin1Char('/') + fileSafe(computer_) + QLatin1Char('-') +
                QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                QString::number(reinterpret_cast<quintptr>(this), 16) + Ending;
}

Presence::~Presence() { leave(); }

int Presence::clearStaleBeats(const QString& competitionFile, const QString& computer)
{
    // A beat's file name is "<computer>-<process>-<writer>.beat"; the computer's name may hold
    // "-" itself, so the name is read from its end.
    const QString own = fileSafe(presenceName(computer));
    const qint64 thisProcess = QCoreApplication::applicationPid();
    const QDir folder(folderOf(competitionFile));
    int removed = 0;
    for (const QString& name : folder.entryList({QStringLiteral("*") + Ending}, QDir::Files | QDir::NoDotAndDotDot)) {
        QStringList parts = name.chopped(Ending.size()).split(QLatin1Char('-'));
        if (parts.size() < 3)
            continue;
        parts.removeLast();
        bool ok = false;
        const qint64 pid = parts.takeLast().toLongLong(&ok);
        if (!ok || parts.join(QLatin1Char('-')) != own || pid == thisProcess || processRuns(pid))
            continue;
        if (QFile::remove(folder.filePath(name)))
            ++removed;
    }
    return removed;
}

bool Presence::beat()
{
    if (!QDir().mkpath(folderOf(competitionFile_)))
        return false;
    if (!clearedStale_) {
        clearedStale_ = true;
        clearStaleBeats(competitionFile_, computer_);
    }
    QSaveFile f(beatFile_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString line = computer_ + QLatin1Char('\t') + login_ + QLatin1Char('\t') +
                         since_.toString(Qt::ISODateWithMs) + QLatin1Char('\t') + QString::number(intervalMs_) +
                         QLatin1Char('\n');
    f.write(line.toUtf8());
    return f.commit();
}

void Presence::leave()
{
    QFile::remove(beatFile_);
    // The folder goes with the last heartbeat.
    QDir().rmdir(folderOf(competitionFile_));
}

std::vector<PresenceEntry> Presence::heard(const QString& competitionFile, const QDateTime& now)
{
    std::map<QString, PresenceEntry> byComputer;
    const QDir folder(folderOf(competitionFile));
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*") + Ending}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : files) {
        const QDateTime heardAt = info.lastModified().toUTC();
        const qint64 age = heardAt.msecsTo(now);
        if (age > DayMs) {
            QFile::remove(info.filePath());
            continue;
        }
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList fields = QString::fromUtf8(f.read(4096)).trimmed().split(QLatin1Char('\t'));
        if (fields.size() < 4)
            continue;
        bool ok = false;
        const qint64 interval = fields.at(3).toLongLong(&ok);
        if (!ok || interval <= 0 || age > 3 * interval)
            continue;
        PresenceEntry e;
        e.computer = presenceName(fields.at(0));
        e.login = presenceName(fields.at(1));
        e.since = QDateTime::fromString(fields.at(2), Qt::ISODateWithMs);
        e.heard = heardAt;
        if (e.computer.isEmpty())
            continue;
        auto it = byComputer.find(e.computer);
        if (it == byComputer.end() || it->second.heard < e.heard)
            byComputer[e.computer] = e;
    }
    std::vector<PresenceEntry> out;
    for (auto& [name, entry] : byComputer)
        out.push_back(entry);
    return out;
}

} // namespace kta
