#include "common/program_files.h"

#include "common/paths.h"
#include "common/program_state.h"
#include "common/server_copy.h"
#include "common/shared_competition.h"

#include <QFile>

namespace kta {

namespace {

Database::Mode modeOf(FileAccess access)
{
    return access == FileAccess::ReadOnly ? Database::Mode::ReadOnly : Database::Mode::ReadWrite;
}

} // namespace

QString masterListsPath() { return Paths::inProgram(QStringLiteral("General.mdb")); }

std::unique_ptr<Database> openMasterLists(const ProgramState& state, FileAccess access)
{
    return openMasterLists(state.ContrasenyaBD, access);
}

std::unique_ptr<Database> openMasterLists(const QString& password, FileAccess access)
{
    return Database::open(masterListsPath(), password, modeOf(access));
}

std::unique_ptr<Database> openCompetitionAt(const QString& path, const QString& password, FileAccess access)
{
    // A competition shared on a server opens there on a computer set to work on it (a server
    // that cannot be reached is an error, never a silent fall back to the file).
    if (auto shared = openSharedIfOn(path))
        return shared;
    return Database::open(path, password, modeOf(access));
}

void copyCompetitionInto(const QString& path, const QString& password, const QString& target)
{
    QFile::remove(target);
    auto shared = openSharedIfOn(path);
    {
        auto source = Database::open(path, password, Database::Mode::ReadOnly);
        source->vacuumInto(target);
    }
    if (shared) {
        auto copy = Database::open(target, password);
        copyFromServer(*shared, *copy);
    }
}

std::unique_ptr<Database> openCompetition(const ProgramState& state, FileAccess access)
{
    return openCompetitionAt(state.FitxerCompeticio, state.ContrasenyaBDCompeticio, access);
}

} // namespace kta
