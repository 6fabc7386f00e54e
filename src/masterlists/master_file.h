#pragma once
// The master-lists file "General.mdb" of the program folder, opened with the program's
// password, for the windows that work on it.

#include "common/database.h"

#include <memory>

namespace kta {

// Opens "General.mdb" of the program folder read-write; a file that cannot be opened throws
// DbError, as Database::open does.
std::unique_ptr<Database> openMasterListsFile();

} // namespace kta
