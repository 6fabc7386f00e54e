// Starts a write into a competition file and stops in the middle of it, as a program killed while
// it validates a score would: the write's journal beside the file and part of the write already in
// the file itself. Says "holding" once it is there, then waits to be killed.
//
// interrupted_write_worker <file> <number>: the write validates a beam score of gymnast <number>
// (D 05.500, total 15.000) and, in the same transaction, enough other rows that the engine has
// to put part of the write into the file before the end.

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

bool run(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), error ? error : "?");
    sqlite3_free(error);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 3;
    const std::string number = std::to_string(std::stoi(argv[2]));
    const bool started =
        run(db, "PRAGMA journal_mode=DELETE") && run(db, "PRAGMA cache_size=10") && run(db, "BEGIN IMMEDIATE") &&
        run(db, "UPDATE Rot SET EXPEXE = '05.500', TOTAL = '15.000', Control = 1 WHERE Aparell = 3 AND Num = " +
                    number) &&
        run(db, "UPDATE gim SET Barra = '15.000' WHERE Dorsal = " + number) &&
        run(db, "CREATE TABLE worker_rows (x BLOB)") &&
        run(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                "INSERT INTO worker_rows SELECT randomblob(3000) FROM n");
    if (!started)
        return 4;
    std::puts("holding");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
