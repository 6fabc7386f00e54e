#pragma once
// The clone file of a competition: a password-free copy beside it (its name followed by
// " CLON.mdb" in place of its ending), made by the plain database copy of the export with the
// order of passage and the gymnasts, whose tables and main fields bear names in the language of
// the moment it was made. The program never makes it; while the organizer runs, every
// validation is copied into it: the performance's scores and the gymnast's results, with the
// time of the copy.
//
// The clone's tables and fields are found by name through the copy's own name table, in any of
// the four languages. A clone that matches in none is reported once and then left alone until
// the organizer is opened again.

#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace kta {

class Database;

// The clone's path: the competition file's own name with " CLON.mdb" in place of its ending
// (an existing file of that name in another letter case is that file).
QString clonePath(const QString& competitionPath);

// Where each copied value lands in the clone.
struct CloneLayout {
    int language = 0; // the language whose names the clone bears
    QString rotTable, rotNum, rotAparell, rotOrdrePas; // rotOrdrePas empty when the clone has none
    QString gimTable, gimDorsal;
    // (competition field, clone field) of the copied values; "Time" is not among them.
    QList<QPair<QString, QString>> rotFields, gimFields;
    bool rotTime = false, gimTime = false; // the tables have their "Time" field
};

// The layout of the clone in the language tried first, then in the others; none when the
// clone has not both tables with their key fields in any language.
std::optional<CloneLayout> findCloneLayout(Database& competition, Database& clone, int firstLanguage);

enum class CloneOutcome {
    Copied,    // the performance or the gymnast (or both) were updated
    NotThere,  // neither is in the clone (added after it was made): nothing is written
    Mismatch,  // the clone's tables or fields were not found under any language's names
    Off,       // there is no clone, or it was found not to match before
};

// ENVIARDADESCOMPETICIOCLONADA for one organizer: whether there is a clone is decided once,
// when the organizer is loaded (HiHaClon).
class CloneFile {
public:
    // competitionPath: the open competition; hiHaClon: a clone lay beside it at load.
    CloneFile(QString competitionPath, bool hiHaClon);

    bool active() const { return active_; }

    // Copies the performance (gymnast number, apparatus and, when known, its place in the order
    // of passage: the row of her first performance on that apparatus otherwise) and the
    // gymnast's results from the competition, which holds them already, into the clone, in one
    // transaction. A mismatch is shown once through the prompter and switches the copying off.
    // A clone that cannot be opened or written (locked, damaged) throws DbError, its text
    // naming the clone, for the caller's handling; the next validation tries again.
    CloneOutcome ENVIARDADESCOMPETICIOCLONADA(Database& competition, qint64 num, int aparell,
                                              std::optional<qint64> ordrepas = std::nullopt);

    // The clock of "Time" (tests set it).
    void setClock(std::function<QTime()> clock) { clock_ = std::move(clock); }

private:
    QString competitionPath_;
    bool active_ = false;
    std::function<QTime()> clock_;
};

} // namespace kta
