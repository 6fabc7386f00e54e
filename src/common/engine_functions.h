#pragma once
// The functions and the collation that every connection of the program has (val, len and
// UNOCASE), for the code of this folder that works on an engine handle of its own.

struct sqlite3;

namespace kta {

void registerEngineFunctions(sqlite3* handle);

} // namespace kta
