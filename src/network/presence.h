#pragma once
// Who shares the competition file. Each organizer open on a competition keeps a small
// heartbeat file (computer, login, since, interval) in the folder "<file>.users/" beside the
// competition, never in it, and rewrites it on every beat; the list of computers sharing the
// file is made of the heartbeats heard within three of their writer's intervals, one row per
// computer. Nothing here opens the competition itself.

#include <QDateTime>
#include <QString>
#include <vector>

namespace kta {

// One computer heard.
struct PresenceEntry {
    QString computer; // in capitals
    QString login;    // in capitals
    QDateTime since;  // when its organizer opened the competition (UTC)
    QDateTime heard;  // its last beat, as the file's modification time (UTC)
};

// A name as the list compares and shows it: cut at the first NUL, trimmed, in capitals.
QString presenceName(const QString& name);

class Presence {
public:
    // The heartbeat folder of a competition file: "<file>.users" beside it.
    static QString folderOf(const QString& competitionFile);
    // This computer's name and the user's login.
    static QString thisComputer();
    static QString thisLogin();

    // computer and login name this organizer; intervalMs is how often it beats.
    Presence(QString competitionFile, QString computer, QString login, int intervalMs);
    ~Presence();
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    // Removes the heartbeats this computer left from runs that ended without leaving (a crash):
    // those of its name whose process no longer runs. The others' are theirs to clear. Returns
    // how many went.
    static int clearStaleBeats(const QString& competitionFile, const QString& computer);

    // Writes the heartbeat again (a new file renamed over the old one); the first beat clears
    // this computer's stale ones first. False when the folder cannot be written (a read-only
    // share): the computer is then simply not listed.
    bool beat();
    // Removes the heartbeat (the organizer closes).
    void leave();
    void setInterval(int intervalMs) { intervalMs_ = intervalMs; }
    const QString& file() const { return beatFile_; }

    // The computers heard within three of their intervals before now, one row per computer (its
    // most recent beat), by computer name. Heartbeats silent for a day are removed.
    static std::vector<PresenceEntry> heard(const QString& competitionFile,
                                            const QDateTime& now = QDateTime::currentDateTimeUtc());

private:
    QString competitionFile_;
    QString computer_;
    QString login_;
    QDateTime since_;
    int intervalMs_;
    QString beatFile_;
    bool clearedStale_ = false;
};

} // namespace kta
