/*
 * Takes the password from the program state at each call, keeping no connection itself.
 */
#include "masterlists/master_file.h"

#include "common/paths.h"
#include "common/program_state.h"

namespace kta {

std::unique_ptr<Database> openMasterListsFile()
{
    return Database::open(Paths::inProgram(QStringLiteral("General.mdb")), state().ContrasenyaBD);
}

} // namespace kta
