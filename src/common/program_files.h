#pragma once
// Opening the program's working files: the master lists ("General.mdb" of the program folder,
// with the password of the program's own files) and the competition or query the program has
// open (with the password of competition files). Every window and engine opens them here, so
// that where they lie and how they are reached is decided in one place.

#include "common/database.h"

#include <QObject>
#include <QString>
#include <memory>

namespace kta {

struct ProgramState;

enum class FileAccess { ReadOnly, ReadWrite };

// The path of the master lists: "General.mdb" of the program folder.
QString masterListsPath();

// Opens the master lists with the password the state carries. Throws DbError: NotFound when
// the file is missing, NotADatabase when it is no database.
std::unique_ptr<Database> openMasterLists(const ProgramState& state,
                                          FileAccess access = FileAccess::ReadWrite);
// The same with the password given (engines that carry it in their request).
std::unique_ptr<Database> openMasterLists(const QString& password,
                                          FileAccess access = FileAccess::ReadWrite);

// Opens the competition of a file: on the server when it is shared there and this computer works
// on it (common/shared_competition.h), else the file itself. Throws DbError as Database::open,
// and when the server cannot be reached.
std::unique_ptr<Database> openCompetitionAt(const QString& path, const QString& password,
                                            FileAccess access = FileAccess::ReadWrite);

// A copy of the competition of a file in a file of its own at target (replaced), to read or
// change without touching the competition: the file compacted into it, or, when the competition
// is shared on the server and this computer works there, the file's copy filled with the
// server's rows. Throws DbError.
void copyCompetitionInto(const QString& path, const QString& password, const QString& target);

// Opens the competition or query file the state has open. Throws DbError: NotFound when no
// file is open or the file is missing, NotADatabase when it is no database.
std::unique_ptr<Database> openCompetition(const ProgramState& state,
                                          FileAccess access = FileAccess::ReadWrite);

// The notice that the open competition moved (copied onto a server or back into its file, or this
// computer set to work on the one or the other): the windows that hold a connection to it take
// it again through the opener, or close.
class CompetitionPlace : public QObject {
    Q_OBJECT
public:
    static CompetitionPlace& instance();
    // Sends the notice.
    static void announceMove()
    {
        ++instance().generation_;
        emit instance().moved();
    }
    // Raised by every notice: a reader that keeps a connection between uses compares it with
    // the one it opened under, and opens again through the opener when they differ.
    static int generation() { return instance().generation_; }

signals:
    void moved();

private:
    CompetitionPlace() = default;
    int generation_ = 0;
};

} // namespace kta
