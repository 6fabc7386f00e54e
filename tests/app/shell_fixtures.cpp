/*
 * Builds the small database files that tests work on: a competition, the master lists, a template
 * and the print formats. The first three builders return the open connection, which the caller
 * owns and can go on filling; addGymnast puts competitors into a database that has the
 * competition's gim table. The tables hold just the columns listed here, so a query naming another
 * column fails.
 */
#include "shell_fixtures.h"

namespace kta::test {

// Only Dades gets a row. Its unnamed columns take their defaults: XarxaMobil is 0, while Id_Compe,
// Clau and NomApaAfa stay NULL.
std::unique_ptr<Database> makeCompetition(const QString& path)
{
    auto db = Database::open(path, {}, Database::Mode::Create);
    db->execScript(QStringLiteral(
        "CREATE TABLE gim (Dorsal INTEGER, cognoms TEXT, Categoria TEXT, Club TEXT, Grup TEXT, "
        "TotalSalt TEXT, Parale TEXT, Barra TEXT, Terra TEXT, Total TEXT, DosSalts INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE Jutges (Nom TEXT, NumAparell INTEGER, NumJut TEXT);"
        "CREATE TABLE Grups (Grup TEXT);"
        "CREATE TABLE Dades (Model TEXT, Versio INTEGER, Titol TEXT, XarxaMobil INTEGER NOT NULL DEFAULT 0, Id_Compe TEXT, "
        "Clau TEXT, NomApaAfa TEXT);"
        "INSERT INTO Dades (Model, Versio, Titol) VALUES ('AFEM', 36, 'Test');"));
    return db;
}

// Every table starts empty. The numeric flags default to 0, so a test can insert a name alone; a
// repeated name is refused in the four tables with a primary key but accepted in the others.
std::unique_ptr<Database> makeMasterLists(const QString& path)
{
    auto db = Database::open(path, {}, Database::Mode::Create);
    db->execScript(QStringLiteral(
        "CREATE TABLE Categoria (Categoria TEXT PRIMARY KEY, Grup INTEGER NOT NULL DEFAULT 0, "
        "Selec INTEGER NOT NULL DEFAULT 0, Fem INTEGER NOT NULL DEFAULT 0, Mas INTEGER NOT NULL DEFAULT 0, "
        "Rit INTEGER NOT NULL DEFAULT 0, Air INTEGER NOT NULL DEFAULT 0, Tra INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE CategoriaEntrena (CategoriaEntrena TEXT PRIMARY KEY, selec INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE CategoriaJut (CategoriaJut TEXT PRIMARY KEY, selec INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE Club (Club TEXT PRIMARY KEY, selec INTEGER NOT NULL DEFAULT 0, Fem INTEGER NOT NULL DEFAULT 0, "
        "Mas INTEGER NOT NULL DEFAULT 0, Rit INTEGER NOT NULL DEFAULT 0, Air INTEGER NOT NULL DEFAULT 0, "
        "Tra INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE Federacio (Federacio TEXT, abre TEXT, selec INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE CategoriaGrup (Grup TEXT, Categoria TEXT, Fem INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE FormatCognoms (Format TEXT);"
        "CREATE TABLE Concurs (Concurs TEXT);"));
    return db;
}

std::unique_ptr<Database> makeTemplate(const QString& path)
{
    auto db = Database::open(path, {}, Database::Mode::Create);
    // The Dades insert names no columns, so its values follow the order of the declaration: NumGm
    // 5, NumPar 4, NumNt 3, SelNotesEquips 0, NumNotesEquips 9. A column added to the table needs
    // a value here too.
    db->execScript(QStringLiteral(
        "CREATE TABLE Dades (Model TEXT, NumGm INTEGER, NumPar INTEGER, NumNt INTEGER, "
        "SelNotesEquips INTEGER NOT NULL DEFAULT 0, NumNotesEquips INTEGER);"
        "INSERT INTO Dades VALUES ('AFEM', 5, 4, 3, 0, 9);"
        "CREATE TABLE Grups (Grup TEXT);"));
    return db;
}

// Nothing is returned: the connection is released on leaving, and the caller opens the file by its
// path.
void makeFormats(const QString& path, const QString& firstTitle)
{
    auto db = Database::open(path, {}, Database::Mode::Create);
    db->execScript(QStringLiteral("CREATE TABLE FormatIndividual (Id TEXT, IdAuto INTEGER, Titol TEXT);"));
    // The row with Id '0', which carries the caller's title, goes in second, so code that takes
    // the first row inserted instead of looking at Id gets 'Other'.
    db->exec(QStringLiteral("INSERT INTO FormatIndividual VALUES ('1', 5, 'Other')"));
    db->exec(QStringLiteral("INSERT INTO FormatIndividual VALUES ('0', 2, ?)"), {firstTitle});
}

// The total is stored as given, not summed from the four scores. Grup stays NULL and DosSalts is
// 0. Nothing makes Dorsal unique, so a second call with the same number adds another row.
void addGymnast(Database& db, int dorsal, const QString& name, const QString& category, const QString& club,
                const QVariant& vault, const QVariant& bars, const QVariant& beam, const QVariant& floor,
                const QVariant& total)
{
    db.exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, TotalSalt, Parale, Barra, Terra, Total) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {dorsal, name, category, club, vault, bars, beam, floor, total});
}

} // namespace kta::test
