#pragma once
// The structure upgrade of the program's database files: a file of an older structure is
// brought to the current one in place, one step per version. Each step is one transaction:
// a step either is in place with its new version stored, or leaves the file as it was.

#include "common/databases.h"

#include <QDateTime>
#include <QString>

namespace kta {

class Database;

struct UpgradeOptions {
    QString password;      // the file's database password
    int language = 1;      // the print-format steps take the template "NewFor<language>.mdb"
    QString programFolder; // where "NewGener.mdb" and "NewFor1.mdb".."NewFor4.mdb" lie
    QDateTime now;         // the moment step 23 writes (the current time when invalid)
    int stopAt = -1;       // the version to stop at (the current one when < 0)
};

struct UpgradeResult {
    bool ok = true;        // false: the file could not be read, was refused or a step failed
    int version = 0;       // the version the file has now
    bool refused = false;  // its version is not one this program can upgrade (left untouched)
    int fromVersion = 0;   // the version the file had (0 when it could not be read)
    bool codi2005Set = false; // competition step 6 ran: the older code of points is on
    QString path{};
    QString error{};       // the failure, for the log and the message
    int inferredVersion = 0; // the file had no version field: the version its structure showed
};

// Brings the file at path to the current structure of its kind (or to options.stopAt).
// A file at the current version is read and left as it is; a file above it (a newer program's)
// or with a version below 1 is refused untouched; a failing step leaves the file at the
// version of that step and the error in the result.
UpgradeResult upgradeDatabase(DatabaseKind kind, const QString& path, const UpgradeOptions& options);

// The structure version of "General.mdb" lives in the own-club row of `El Meu Equip`. A table
// left without that row, or with a row that holds no version (one stored into an empty table),
// gets the row or the version back as the current version when the file holds the whole current
// structure; any other file is left as it is. Throws kta::DbError.
void restoreMasterListsVersion(Database& db);

// The version of a competition or query file read from its structure: the newest version
// whose every table and column the file holds (0 when it does not hold even the oldest).
// Other kinds give their oldest version. Throws kta::DbError.
int structureVersionOf(Database& db, DatabaseKind kind);
// The tables ("Grups") and columns ("Rot.Control") of the structure of that version of a
// competition or query file that the file lacks, as the program writes them; empty for
// the other kinds and for a version this program does not know. Throws kta::DbError.
QStringList missingStructure(Database& db, DatabaseKind kind, int version);

// Brings the competition shared on a server (a connection to it) from the older structure it
// was shared with to the current one, as its file is brought: its rows copied into a file of
// the server's version, that file upgraded step by step and copied back onto the server, in one
// server transaction during which the other computers' writes wait. A failing step, or a
// version this program does not upgrade, leaves the server's competition as it was (the result
// says why). A competition already at the current version is left as it is.
UpgradeResult upgradeServerCompetition(Database& server, const UpgradeOptions& options);

// Creates an empty database file of that kind at any structure version from the oldest to the
// current one: a built-in structure as it is, another one as the oldest taken up the upgrade
// ladder (the upgrade tests start from those). Throws kta::DbError; the file must not exist,
// and nothing is left behind when the creation fails.
void createOlderDatabase(DatabaseKind kind, const QString& path, int version);

// What the upgrade is asked to do: the open competition or query file, or, when there is none,
// the master-lists and print-format databases of the program folder.
struct UpgradeRequest {
    QString competitionFile;     // FitxerCompeticio; empty: the program's own databases
    bool isQuery = false;        // EsFitxerConsulta
    QString password;            // ContrasenyaBD
    QString competitionPassword; // ContrasenyaBDCompeticio
    int language = 1;            // IdiomaActual
    QString programFolder;
};

// The upgrade of one request. With no competition file: "General.mdb", then "format.mdb"
// (not tried when the first fails). The result is the failing file's, or the last file's.
UpgradeResult ActualitzarVersioBasesDades(const UpgradeRequest& request);

// At start-up: "General.mdb" and "format.mdb" of the program folder to the current version.
UpgradeResult upgradeProgramDatabases(const QString& programFolder, const QString& password, int language);

// The message that reports a failed upgrade to the user, in the given language (the current
// one when 0).
QString upgradeFailureMessage(const UpgradeResult& result, int language = 0);

} // namespace kta
