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
        "CREATE TABLE Jutges (NumAparell INTEGER, NumJut TEXT, Nom TEXT);"
        "CREATE TABLE Rot (Num INTEGER, Aparell INTEGER, Ordre INTEGER);"));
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

int pageSize(const QString& path) { return Database::open(path)->scalar(QStringLiteral("PRAGMA page_size")).toInt(); }

int rootPage(const QString& path, const QString& name)
{
    return Database::open(path)
        ->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name})
        .toInt();
}

int firstChildPage(const QString& path, int page)
{
    const int size = pageSize(path);
    const QByteArray all = contents(path);
    const qint64 at = static_cast<qint64>(page - 1) * size + (page == 1 ? 100 : 0);
    if (at + 12 > all.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(all.constData()) + at;
    if (p[0] != 0x05 && p[0] != 0x02)
        return 0;
    const int cell = (p[12] << 8) | p[13];
    const auto* c = reinterpret_cast<const uchar*>(all.constData()) + static_cast<qint64>(page - 1) * size + cell;
    return static_cast<int>((quint32(c[0]) << 24) | (quint32(c[1]) << 16) | (quint32(c[2]) << 8) | quint32(c[3]));
}

bool overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek(offset) && f.write(bytes) == bytes.size();
}

bool truncate(const QString& path, qint64 length) { return QFile::resize(path, length); }

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace kta::test
