#pragma once
// Opening the program's working files: the master lists ("General.mdb" of the program folder,
// with the password of the program's own files) and the competition or query the program has
// open (with the password of competition files). Every window and engine opens them here, so
// that where they lie and how they are reached is decided in one place.

#include "common/database.h"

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

// Opens the competition or query file the state has open. Throws DbError: NotFound when no
// file is open or the file is missing, NotADatabase when it is no database.
std::unique_ptr<Database> openCompetition(const ProgramState& state,
                                          FileAccess access = FileAccess::ReadWrite);

} // namespace kta
