#include "open_file_fixtures.h"

#include <QFile>
#include <utility>
#include <vector>

namespace kta::test {

namespace {

// Dades fields with the structure version above which they exist and their value.
struct Field {
    const char* name;
    const char* type;
    int above;
    QVariant value;
};

std::vector<Field> dadesFields(const DadesFixture& fixture)
{
    return {
        {"Model", "TEXT", 0, fixture.model},
        {"Versio", "INTEGER", 0, fixture.versio},
        {"Titol", "TEXT", 0, fixture.titol},
        {"Lloc", "TEXT", 0, QStringLiteral("Girona")},
        {"Data", "TEXT", 0, QStringLiteral("12-13 de maig")},
        {"Concurs", "INTEGER", 0, 1},
        {"NumGm", "INTEGER", 0, 5},
        {"NumPar", "INTEGER", 0, 4},
        {"NumNt", "INTEGER", 0, 3},
        {"TipusRot", "INTEGER", 0, 1},
        {"1LogoNom", "BLOB", 0, QVariant()},
        {"RanquinCat", "INTEGER", 2, 1},
        {"Codi=<2005", "INTEGER", 6, 0},
        {"GlobalConcurs", "INTEGER", 15, 0},
        {"Desempat", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 8 : 20, 0},
        {"Qualificacio", "INTEGER", 21, 0},
        {"SelNotesIndividual", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 9 : 29, 0},
        {"NumNotesIndividual", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 9 : 29, 3},
        {"SelNotesEquips", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 9 : 29, 0},
        {"NumNotesEquips", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 9 : 29, 10},
        {"AgeFig", "INTEGER", 30, 0},
        {"NotaMaximaD", "REAL", 31, 0},
        {"NotaMaximaE", "REAL", 31, 10},
        {"NotaEDeduccio", "INTEGER", 32, 0},
        {"ValorApaAfa", "INTEGER", 34, QVariant()},
        {"SiNoPunts", "INTEGER", 0, 0},
    };
}

} // namespace

void writeCompetitionFile(const QString& path, const DadesFixture& fixture)
{
    QFile::remove(path);
    auto db = Database::open(path, {}, Database::Mode::Create);
    QStringList columns;
    QStringList names;
    QVariantList values;
    QVariantMap rest = fixture.values;
    for (const Field& f : dadesFields(fixture)) {
        const QString name = QString::fromLatin1(f.name);
        if (fixture.versio <= f.above && !rest.contains(name))
            continue;
        columns << Database::quoted(name) + QLatin1Char(' ') + QString::fromLatin1(f.type);
        names << Database::quoted(name);
        values << (rest.contains(name) ? rest.take(name) : f.value);
    }
    for (auto it = rest.cbegin(); it != rest.cend(); ++it) {
        columns << Database::quoted(it.key());
        names << Database::quoted(it.key());
        values << it.value();
    }
    db->exec(QStringLiteral("CREATE TABLE Dades (%1)").arg(columns.join(QStringLiteral(", "))));
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    db->exec(QStringLiteral("INSERT INTO Dades (%1) VALUES (%2)")
                 .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values);
    db->execScript(QStringLiteral(
        "CREATE TABLE gim (Dorsal INTEGER, cognoms TEXT, Categoria TEXT, Club TEXT, Fed TEXT, Grup TEXT, "
        "Total TEXT);"
        "CREATE INDEX gim_Dorsal ON gim (Dorsal);"
        "CREATE INDEX gim_cognoms ON gim (cognoms);"
        "CREATE TABLE Grups (Grup TEXT);"
        "CREATE TABLE Jutges (NumAparell INTEGER, NumJut TEXT, Nom TEXT);"));
}

void addGymnast(const QString& path, const QVariant& dorsal, const QVariant& cognoms)
{
    auto db = Database::open(path);
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club) VALUES (?, ?, 'Benjamí', 'GEiEG')"),
             {dorsal, cognoms});
}

int countRows(const QString& path, const QString& table)
{
    auto db = Database::open(path);
    return db->scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoted(table)).toInt();
}

bool damageIndex(const QString& path, const QString& indexName)
{
    int page = 0;
    int pageSize = 0;
    {
        auto db = Database::open(path);
        page = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {indexName}).toInt();
        pageSize = db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    if (page <= 1 || pageSize <= 0)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    if (!f.seek(static_cast<qint64>(page - 1) * pageSize))
        return false;
    return f.write(QByteArray(pageSize, '\xff')) == pageSize;
}

} // namespace kta::test
