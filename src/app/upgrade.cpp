#include "upgrade.h"

#include "app/app_texts.h"
#include "app/create_competition.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/server_copy.h"
#include "common/texts.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kta {

namespace {

// --- Field types and structure changes ---

enum class F { Bool, Int, Long, Single, Text, Blob, Date };

QString declaration(F type)
{
    switch (type) {
    case F::Bool:
        return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case F::Int:
    case F::Long:
        return QStringLiteral("INTEGER");
    case F::Single:
        return QStringLiteral("REAL");
    case F::Blob:
        return QStringLiteral("BLOB");
    case F::Text:
    case F::Date:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString q(const QString& identifier) { return Database::quoted(identifier); }

// What stops an upgrade is told in the user's language: it ends the message that the structure
// could not be brought up to date.
DbError missingTable(const QString& table, const QString& path)
{
    return DbError(DbErrorKind::NotFound,
                   Texts::get(appText::UpgradeTableMissing).arg(table, QDir::toNativeSeparators(path)));
}

DbError missingFile(const QString& path)
{
    return DbError(DbErrorKind::NotFound, Texts::get(appText::UpgradeFileMissing).arg(QDir::toNativeSeparators(path)));
}

// Appends a field to a table. A field already in place (a step attempted again over an older
// program's half-done work) is kept as it is.
void addField(Database& db, const QString& table, const QString& field, F type)
{
    if (!db.hasTable(table))
        throw missingTable(table, db.path());
    if (db.hasColumn(table, field))
        return;
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(q(table), q(field), declaration(type)));
}

using Fields = std::vector<std::pair<QString, F>>;

void addFields(Database& db, const QString& table, const Fields& fields)
{
    for (const auto& [name, type] : fields)
        addField(db, table, name, type);
}

// Creates a table with its fields; a table already in place gets the fields it lacks.
void createTable(Database& db, const QString& table, const Fields& fields)
{
    if (!db.hasTable(table)) {
        QStringList defs;
        for (const auto& [name, type] : fields)
            defs << q(name) + QLatin1Char(' ') + declaration(type);
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(q(table), defs.join(QStringLiteral(", "))));
        return;
    }
    addFields(db, table, fields);
}

// Creates `table` with the structure of `model` (its fields, types and order) and no rows;
// a table already there is emptied.
void createTableLike(Database& db, const QString& table, const QString& model)
{
    if (!db.hasTable(table)) {
        const QString sql = db.tableDefinition(model);
        const int open = sql.indexOf(QLatin1Char('('));
        if (sql.isEmpty() || open < 0)
            throw missingTable(model, db.path());
        db.exec(QStringLiteral("CREATE TABLE %1 %2").arg(q(table), sql.mid(open)));
    }
    db.exec(QStringLiteral("DELETE FROM %1").arg(q(table)));
}

using Defaults = std::vector<std::pair<QString, QVariant>>;

struct Context {
    Database& db;
    const UpgradeOptions& options;
    UpgradeResult& result;
    QString text(int number) const { return Texts::get(number, options.language); }
};

using Step = std::function<void(Context&, Defaults&)>;

// --- Where each kind keeps its version ---

struct VersionHolder {
    QString table;
    QString field;
};

VersionHolder holderOf(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::MasterLists:
        return {QStringLiteral("El Meu Equip"), QStringLiteral("Versio")};
    case DatabaseKind::PrintFormats:
        return {QStringLiteral("Versio"), QStringLiteral("Versio")};
    case DatabaseKind::Competition:
    case DatabaseKind::Query:
        break;
    }
    return {QStringLiteral("Dades"), QStringLiteral("Versio")};
}

// ============================== Competition ==============================

const Fields& baixesFields()
{
    static const Fields f{{QStringLiteral("cognoms"), F::Text},  {QStringLiteral("categoria"), F::Text},
                          {QStringLiteral("dataneix"), F::Date}, {QStringLiteral("club"), F::Text},
                          {QStringLiteral("grup"), F::Text},     {QStringLiteral("dorsal"), F::Int},
                          {QStringLiteral("licencia"), F::Long}, {QStringLiteral("Fed"), F::Text},
                          {QStringLiteral("NoEquip"), F::Bool}};
    return f;
}

// A step that only appends fields to tables and writes defaults into the version row.
Step fieldsStep(std::vector<std::pair<QString, Fields>> changes, Defaults defaults = {})
{
    return [changes = std::move(changes), defaults = std::move(defaults)](Context& c, Defaults& out) {
        for (const auto& [table, fields] : changes)
            addFields(c.db, table, fields);
        out.insert(out.end(), defaults.begin(), defaults.end());
    };
}

const QString kDades = QStringLiteral("Dades");
const QString kGim = QStringLiteral("gim");
const QString kRot = QStringLiteral("Rot");

std::map<int, Step> competitionLadder()
{
    std::map<int, Step> l;
    l[1] = fieldsStep({{kGim, {{QStringLiteral("NoEquip"), F::Bool}}}});
    l[2] = fieldsStep({{kDades, {{QStringLiteral("RanquinCat"), F::Bool}}}}, {{QStringLiteral("RanquinCat"), 1}});
    l[3] = [](Context& c, Defaults& d) {
        createTable(c.db, QStringLiteral("Horari"),
                    {{QStringLiteral("Subdivisio"), F::Int},
                     {QStringLiteral("Rotacio"), F::Int},
                     {QStringLiteral("HE"), F::Text},
                     {QStringLiteral("HC"), F::Text}});
        d.push_back({QStringLiteral("RanquinCat"), 1});
    };
    l[4] = fieldsStep({{kRot, {{QStringLiteral("Grup"), F::Text}}}});
    l[5] = [](Context& c, Defaults&) { createTable(c.db, QStringLiteral("Baixes"), baixesFields()); };
    l[6] = [](Context& c, Defaults& d) {
        addField(c.db, kDades, QStringLiteral("Codi=<2005"), F::Bool);
        d.push_back({QStringLiteral("Codi=<2005"), 1});
        c.result.codi2005Set = true;
    };
    l[7] = fieldsStep({{kRot, {{QStringLiteral("Veri"), F::Bool}, {QStringLiteral("NumCon"), F::Long}}}});
    l[8] = fieldsStep({{kRot, {{QStringLiteral("EXEELE"), F::Text}}}});
    l[9] = [](Context& c, Defaults&) {
        Fields tasks;
        for (int i = 1; i <= 22; ++i)
            tasks.push_back({QString::number(i), F::Bool});
        createTable(c.db, QStringLiteral("Tasques"), tasks);
    };
    l[10] = fieldsStep({{kGim, {{QStringLiteral("Institucio"), F::Text}}}, {kRot, {{QStringLiteral("Institucio"), F::Text}}}});
    {
        Fields calc;
        for (const char* f : {"A", "B", "C", "D", "E", "F", "G", "RC", "VE"})
            calc.push_back({QString::fromLatin1(f), F::Text});
        l[11] = fieldsStep({{kRot, calc}});
    }
    l[12] = fieldsStep({{QStringLiteral("Baixes"), {{QStringLiteral("Institucio"), F::Text}, {QStringLiteral("NoEquip"), F::Bool}}}});
    l[13] = fieldsStep({{QStringLiteral("Horari"),
                         {{QStringLiteral("Desfile"), F::Text}, {QStringLiteral("Timing"), F::Text}, {QStringLiteral("Premis"), F::Text}}}});
    l[14] = fieldsStep({{kGim, {{QStringLiteral("Logo"), F::Blob}}}});
    l[15] = fieldsStep({{kDades, {{QStringLiteral("GlobalConcurs"), F::Int}}}}, {{QStringLiteral("GlobalConcurs"), 0}});
    l[16] = fieldsStep({{kGim, {{QStringLiteral("TotalSalt2"), F::Text}}}});
    l[17] = fieldsStep({{kGim, {{QStringLiteral("RanSal2"), F::Text}}}});
    l[18] = fieldsStep({{kGim, {{QStringLiteral("Desempat"), F::Text}, {QStringLiteral("RanEquip"), F::Text}}}});
    l[19] = [](Context& c, Defaults&) {
        // The rank on the second vault is made again: its old values go.
        if (c.db.hasColumn(kGim, QStringLiteral("RanSal2")))
            c.db.exec(QStringLiteral("ALTER TABLE \"gim\" DROP COLUMN \"RanSal2\""));
        addField(c.db, kGim, QStringLiteral("RanSal2"), F::Text);
    };
    l[20] = fieldsStep({{kDades, {{QStringLiteral("Desempat"), F::Bool}}}}, {{QStringLiteral("Desempat"), 0}});
    l[21] = fieldsStep(
        {{kDades,
          {{QStringLiteral("Qualificacio"), F::Bool},
           {QStringLiteral("QInd"), F::Int},
           {QStringLiteral("QIndMax"), F::Int},
           {QStringLiteral("QIndRes"), F::Int},
           {QStringLiteral("QApa"), F::Int},
           {QStringLiteral("QApaMax"), F::Int},
           {QStringLiteral("QApaRes"), F::Int},
           {QStringLiteral("QEquip"), F::Int},
           {QStringLiteral("QAgrupar"), F::Bool}}},
         {kGim,
          {{QStringLiteral("QSal"), F::Int},
           {QStringLiteral("QSal2"), F::Int},
           {QStringLiteral("QPar"), F::Int},
           {QStringLiteral("QBar"), F::Int},
           {QStringLiteral("QTer"), F::Int},
           {QStringLiteral("QTot"), F::Int},
           {QStringLiteral("QEquip"), F::Int}}}},
        {{QStringLiteral("Qualificacio"), 0},
         {QStringLiteral("QInd"), 24},
         {QStringLiteral("QIndMax"), 2},
         {QStringLiteral("QIndRes"), 3},
         {QStringLiteral("QApa"), 8},
         {QStringLiteral("QApaMax"), 2},
         {QStringLiteral("QApaRes"), 3},
         {QStringLiteral("QEquip"), 8},
         {QStringLiteral("QAgrupar"), 1}});
    l[22] = fieldsStep({{kDades,
                         {{QStringLiteral("LogoFila"), F::Single},
                          {QStringLiteral("LogoColumna"), F::Single},
                          {QStringLiteral("LogoAlsada"), F::Single},
                          {QStringLiteral("LogoAmplada"), F::Single},
                          {QStringLiteral("MaxNotesEquip"), F::Int}}},
                        {kRot, {{QStringLiteral("DosSalts"), F::Bool}}}});
    l[23] = [](Context& c, Defaults& d) {
        addField(c.db, kDades, QStringLiteral("Id_Compe"), F::Text);
        const QDateTime when = c.options.now.isValid() ? c.options.now : QDateTime::currentDateTime();
        d.push_back({QStringLiteral("Id_Compe"), competitionIdentifier(when)});
    };
    l[24] = fieldsStep({{kDades, {{QStringLiteral("Clau"), F::Text}}}});
    l[25] = fieldsStep({{kDades, {{QStringLiteral("XarxaMobil"), F::Single}}}}, {{QStringLiteral("XarxaMobil"), 0}});
    l[26] = fieldsStep({{kGim, {{QStringLiteral("DosSalts"), F::Bool}}}});
    l[27] = fieldsStep({{kRot, {{QStringLiteral("NoPuntuar"), F::Bool}}}});
    l[28] = [](Context& c, Defaults&) {
        // The difficulty seats first, so that no seat code changes twice.
        const std::vector<std::pair<const char*, const char*>> seats{{"D-1", "E-1"}, {"D-2", "E-2"}, {"E-1", "J-1"},
                                                                     {"E-2", "J-2"}, {"E-3", "J-3"}, {"E-4", "J-4"},
                                                                     {"E-5", "J-5"}, {"E-6", "J-6"}};
        for (const auto& [to, from] : seats)
            c.db.exec(QStringLiteral("UPDATE \"Jutges\" SET \"NumJut\" = ? WHERE \"NumJut\" = ? COLLATE UNOCASE"),
                      {QString::fromLatin1(to), QString::fromLatin1(from)});
    };
    l[29] = fieldsStep({{kDades,
                         {{QStringLiteral("SelNotesIndividual"), F::Bool},
                          {QStringLiteral("NumNotesIndividual"), F::Int},
                          {QStringLiteral("SelNotesEquips"), F::Bool},
                          {QStringLiteral("NumNotesEquips"), F::Int}}}},
                       {{QStringLiteral("SelNotesIndividual"), 0},
                        {QStringLiteral("NumNotesIndividual"), 3},
                        {QStringLiteral("SelNotesEquips"), 0},
                        {QStringLiteral("NumNotesEquips"), 10}});
    l[30] = fieldsStep({{kDades, {{QStringLiteral("AgeFig"), F::Bool}}}}, {{QStringLiteral("AgeFig"), 0}});
    l[31] = fieldsStep({{kDades, {{QStringLiteral("NotaMaximaD"), F::Single}, {QStringLiteral("NotaMaximaE"), F::Single}}}},
                       {{QStringLiteral("NotaMaximaD"), 0}, {QStringLiteral("NotaMaximaE"), 10}});
    l[32] = fieldsStep({{kDades, {{QStringLiteral("NotaEDeduccio"), F::Bool}}}}, {{QStringLiteral("NotaEDeduccio"), 0}});
    l[33] = fieldsStep({{kGim, {{QStringLiteral("free1"), F::Text}, {QStringLiteral("free2"), F::Text}, {QStringLiteral("free3"), F::Text}}}});
    l[34] = fieldsStep({{kDades,
                         {{QStringLiteral("LogoApaAfa"), F::Blob},
                          {QStringLiteral("NomApaAfa"), F::Text},
                          {QStringLiteral("ValorApaAfa"), F::Int}}},
                        {kGim,
                         {{QStringLiteral("ApaAfaD"), F::Text},
                          {QStringLiteral("ApaAfaE"), F::Text},
                          {QStringLiteral("ApaAfaP"), F::Text},
                          {QStringLiteral("ApaAfaT"), F::Text},
                          {QStringLiteral("RanApaAfa"), F::Text},
                          {QStringLiteral("EquipApaAfa"), F::Text}}}});
    l[35] = fieldsStep({{kGim, {{QStringLiteral("QAfa"), F::Int}}}});
    return l;
}

// ============================== Query ==============================

std::map<int, Step> queryLadder()
{
    std::map<int, Step> l;
    l[1] = fieldsStep({{kDades, {{QStringLiteral("RanquinCat"), F::Bool}}}}, {{QStringLiteral("RanquinCat"), 1}});
    l[2] = fieldsStep({{kDades, {{QStringLiteral("SiPuntsCate"), F::Bool}, {QStringLiteral("SiPuntsApa"), F::Bool}}}},
                      {{QStringLiteral("SiPuntsCate"), 1}, {QStringLiteral("SiPuntsApa"), 1}});
    l[3] = fieldsStep({{kDades, {{QStringLiteral("Criteri"), F::Text}}}});
    l[4] = fieldsStep({{kDades, {{QStringLiteral("1LogoNom"), F::Blob}}}});
    l[5] = fieldsStep({{kDades, {{QStringLiteral("Duplicar"), F::Bool}, {QStringLiteral("MarcarExcloses"), F::Bool}}}},
                      {{QStringLiteral("RanquinCat"), 1}});
    l[6] = fieldsStep({{kDades, {{QStringLiteral("Codi=<2005"), F::Bool}}}}, {{QStringLiteral("Codi=<2005"), 1}});
    {
        Fields dPer;
        for (const char* f : {"DSalt", "DParale", "DBarra", "DTerra", "DTotal", "PerSalt", "PerParale", "PerBarra",
                              "PerTerra", "PerTotal"})
            dPer.push_back({QString::fromLatin1(f), F::Text});
        l[7] = fieldsStep({{QStringLiteral("Gim"), dPer},
                           {QStringLiteral("Notes"), dPer},
                           {kDades,
                            {{QStringLiteral("PerMin"), F::Int},
                             {QStringLiteral("PerMax"), F::Int},
                             {QStringLiteral("PerPercent"), F::Bool},
                             {QStringLiteral("PerMillor"), F::Bool},
                             {QStringLiteral("SiEquip"), F::Bool}}}},
                          {{QStringLiteral("SiEquip"), 1}, {QStringLiteral("PerPercent"), 1}, {QStringLiteral("PerMillor"), 1}});
    }
    l[8] = fieldsStep({{QStringLiteral("Gim"), {{QStringLiteral("Desempat"), F::Text}}},
                       {kDades,
                        {{QStringLiteral("LogoFila"), F::Single},
                         {QStringLiteral("LogoColumna"), F::Single},
                         {QStringLiteral("LogoAlsada"), F::Single},
                         {QStringLiteral("LogoAmplada"), F::Single},
                         {QStringLiteral("MaxNotesEquip"), F::Int},
                         {QStringLiteral("Desempat"), F::Bool}}}},
                      {{QStringLiteral("Desempat"), 0}});
    l[9] = fieldsStep({{kDades,
                        {{QStringLiteral("SelNotesIndividual"), F::Bool},
                         {QStringLiteral("NumNotesIndividual"), F::Int},
                         {QStringLiteral("SelNotesEquips"), F::Bool},
                         {QStringLiteral("NumNotesEquips"), F::Int}}}},
                      {{QStringLiteral("SelNotesIndividual"), 0},
                       {QStringLiteral("NumNotesIndividual"), 3},
                       {QStringLiteral("SelNotesEquips"), 0},
                       {QStringLiteral("NumNotesEquips"), 10}});
    return l;
}

// ============================== Master lists ==============================

std::unique_ptr<Database> openTemplate(const Context& c, const QString& name)
{
    const QString path = QDir(c.options.programFolder).filePath(name);
    if (!QFileInfo(path).isFile())
        throw missingFile(path);
    return Database::open(path, c.options.password, Database::Mode::ReadOnly);
}

void insertByPosition(Database& db, const QString& table, const QStringList& targetColumns, const Row& source,
                      int first, int last)
{
    if (last >= targetColumns.size() || last >= source.size())
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("Table %1 has fewer fields than its template [%2]").arg(table, db.path()));
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (int i = first; i <= last; ++i) {
        names << q(targetColumns[i]);
        marks << QStringLiteral("?");
        values << source[i];
    }
    if (names.isEmpty())
        return;
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(q(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
}

// --- Unique category names ---

// The index by which the master-lists database refuses a second category of the same name
// (letters compared without regard to case, as the engine can compare them by itself: every
// other program that writes the file must keep it).
const QString& categoryNameIndex()
{
    static const QString name = QStringLiteral("Categoria_Categoria");
    return name;
}

bool hasCategoryNameIndex(Database& db)
{
    for (const Database::IndexDefinition& index : db.indexes(QStringLiteral("Categoria")))
        if (index.unique && index.columns.size() == 1 &&
            index.columns.front().compare(QLatin1String("Categoria"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Categories of the same name (whatever their capitals) become one row, then the index is made,
// in the caller's transaction. The row kept is the one whose very spelling the other tables
// name most (the oldest among equals): the gymnasts, the groups and the age rules keep naming
// it, and whatever names another spelling is given the kept one. The kept row belongs to every
// discipline any of them belonged to, stays a group when one of them was, and takes the
// reference D values it lacks from the others.
void mergeCategoryNames(Database& db)
{
    if (!db.hasTable(QStringLiteral("Categoria")) || hasCategoryNameIndex(db))
        return;
    const QStringList present = db.columns(QStringLiteral("Categoria"));
    auto has = [&present](const QString& c) { return present.contains(c, Qt::CaseInsensitive); };
    const QString nameField = QStringLiteral("Categoria");
    QStringList flags, values;
    for (const char* f : {"Grup", "Fem", "Mas", "Rit", "Air", "Tra"})
        if (has(QString::fromLatin1(f)))
            flags << QString::fromLatin1(f);
    for (const char* f : {"DSalt", "DParale", "DBarra", "DTerra"})
        if (has(QString::fromLatin1(f)))
            values << QString::fromLatin1(f);
    RowTable rows = RowTable::read(db, QStringLiteral("Categoria"), QStringList{nameField} + flags + values);

    // The fields that name a category, by table.
    const std::vector<std::pair<QString, QString>> naming = {
        {QStringLiteral("Gimnasta"), QStringLiteral("categoria")},
        {QStringLiteral("Gimnasta"), QStringLiteral("categoria2")},
        {QStringLiteral("CategoriaGrup"), QStringLiteral("Grup")},
        {QStringLiteral("CategoriaGrup"), QStringLiteral("categoria")},
        {QStringLiteral("CategoriaAuto"), QStringLiteral("Categoria1")},
        {QStringLiteral("CategoriaAuto"), QStringLiteral("Categoria2")}};
    std::vector<std::pair<QString, QString>> fields;
    for (const auto& f : naming)
        if (db.hasTable(f.first) && db.hasColumn(f.first, f.second))
            fields.push_back(f);
    auto namedBy = [&](const QString& name) {
        int count = 0;
        for (const auto& [table, field] : fields)
            count += db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(q(table), q(field)), {name})
                         .toInt();
        return count;
    };

    std::map<QString, std::vector<int>> byName; // rows by their name without case, in stored order
    for (int r = 0; r < rows.size(); ++r)
        if (!rows.isNull(r, 0))
            byName[rows.text(r, 0).toCaseFolded()].push_back(r);
    QList<int> dropped;
    for (const auto& [folded, same] : byName) {
        if (same.size() < 2)
            continue;
        int kept = same.front();
        int keptNamed = namedBy(rows.text(kept, 0));
        for (size_t i = 1; i < same.size(); ++i) {
            const int named = rows.text(same[i], 0) == rows.text(kept, 0) ? keptNamed : namedBy(rows.text(same[i], 0));
            if (named > keptNamed) {
                kept = same[i];
                keptNamed = named;
            }
        }
        const QString keptName = rows.text(kept, 0);
        for (const int r : same) {
            if (r == kept)
                continue;
            for (const QString& f : flags) {
                const int c = rows.column(f);
                if (rows.value(r, c).toInt() != 0 && rows.value(kept, c).toInt() == 0)
                    rows.set(kept, c, 1);
            }
            for (const QString& f : values) {
                const int c = rows.column(f);
                if (rows.text(kept, c).trimmed().isEmpty() && !rows.text(r, c).trimmed().isEmpty())
                    rows.set(kept, c, rows.value(r, c));
            }
            const QString other = rows.text(r, 0);
            if (other != keptName)
                for (const auto& [table, field] : fields)
                    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(q(table), q(field)),
                            {keptName, other});
            dropped << r;
        }
    }
    rows.save(db);
    rows.deleteStored(db, dropped);
    db.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON \"Categoria\" (\"Categoria\" COLLATE NOCASE)").arg(q(categoryNameIndex())));
}

std::map<int, Step> masterListsLadder()
{
    const QString cat = QStringLiteral("Categoria");
    const QString fed = QStringLiteral("Federacio");
    std::map<int, Step> l;
    l[1] = [](Context& c, Defaults&) {
        c.db.exec(QStringLiteral("UPDATE \"Puntuacio\" SET \"Nom\" = ? WHERE \"Nom\" = ? COLLATE UNOCASE"),
                  {QStringLiteral("(Quorix)"), QStringLiteral("(Tarvon)")});
    };
    l[2] = [](Context& c, Defaults&) {
        createTable(c.db, QStringLiteral("Equips"),
                    {{QStringLiteral("Id"), F::Long}, {QStringLiteral("Prefe"), F::Bool}, {QStringLiteral("Equip"), F::Text}});
    };
    l[3] = fieldsStep({{cat,
                        {{QStringLiteral("DSalt"), F::Text},
                         {QStringLiteral("DParale"), F::Text},
                         {QStringLiteral("DBarra"), F::Text},
                         {QStringLiteral("DTerra"), F::Text}}}});
    l[4] = fieldsStep({});
    {
        std::vector<std::pair<QString, Fields>> tra;
        for (const char* t : {"Categoria", "CategoriaAuto", "CategoriaGrup", "Club", "Entrenador", "Gimnasta", "Jutges"})
            tra.push_back({QString::fromLatin1(t), {{QStringLiteral("Tra"), F::Bool}}});
        l[5] = fieldsStep(tra);
    }
    l[6] = fieldsStep({});
    l[7] = fieldsStep({{fed, {{QStringLiteral("Logo"), F::Blob}}}});
    l[8] = fieldsStep({{fed, {{QStringLiteral("Ter"), F::Text}}}});
    l[9] = [fed](Context& c, Defaults&) {
        // Federations of the reference list that this database lacks, matched by abbreviation.
        auto ref = openTemplate(c, QStringLiteral("NewGener.mdb"));
        const auto rows = ref->select(QStringLiteral("SELECT * FROM \"Federacio\" ORDER BY \"Federacio\""));
        ref->close();
        const QStringList columns = c.db.columns(fed);
        for (const Row& r : rows) {
            const QVariant abre = r[QStringLiteral("abre")];
            if (abre.isNull() || abre.toString().isEmpty())
                continue;
            if (c.db.scalar(QStringLiteral("SELECT count(*) FROM \"Federacio\" WHERE \"abre\" = ? COLLATE UNOCASE"), {abre})
                    .toInt() > 0)
                continue;
            insertByPosition(c.db, fed, columns, r, 0, r.size() - 1);
        }
    };
    l[10] = fieldsStep({{QStringLiteral("El Meu Equip"),
                         {{QStringLiteral("LogoFila"), F::Single},
                          {QStringLiteral("LogoColumna"), F::Single},
                          {QStringLiteral("LogoAlsada"), F::Single},
                          {QStringLiteral("LogoAmplada"), F::Single}}}});
    l[11] = [](Context& c, Defaults&) {
        // The modified contest splits in two: its name + " I", and a new last row + " II".
        // An empty contest list has nothing to split.
        RowTable contests = RowTable::read(c.db, QStringLiteral("Concurs"), {QStringLiteral("Concurs")});
        if (contests.size() == 0)
            return;
        const int last = contests.size() - 1;
        const QString name = contests.text(last, 0);
        contests.set(last, 0, name + QStringLiteral(" I"));
        contests.set(contests.append(), 0, name + QStringLiteral(" II"));
        contests.save(c.db);
    };
    l[12] = [](Context& c, Defaults& d) {
        fieldsStep({{QStringLiteral("El Meu Equip"), {{QStringLiteral("LogoApaAfa"), F::Blob}}}})(c, d);
        // A current file refuses a second category of the same name.
        mergeCategoryNames(c.db);
    };
    return l;
}

// ============================== Print formats ==============================

const QStringList& formatKinds()
{
    static const QStringList kinds{
        QStringLiteral("Individual"),     QStringLiteral("Aparells"),       QStringLiteral("Equips"),
        QStringLiteral("Jutgesses"),      QStringLiteral("LlistatGim"),     QStringLiteral("LlistatEquip"),
        QStringLiteral("LlistatEntrena"), QStringLiteral("LlistatJut"),     QStringLiteral("LlistatGrup"),
        QStringLiteral("LlistatPenal"),   QStringLiteral("LlistatPas"),     QStringLiteral("LlistatPaper"),
        QStringLiteral("GeneralGim"),     QStringLiteral("GeneralEquip"),   QStringLiteral("GeneralCateGim"),
        QStringLiteral("GeneralJutges"),  QStringLiteral("GeneralFed"),     QStringLiteral("GeneralCateJut"),
        QStringLiteral("GeneralEntrena"), QStringLiteral("GeneralCateEnt"), QStringLiteral("LlistatBaixes"),
        QStringLiteral("LlistatTiming")};
    return kinds;
}

// The "Format" or "Cos" tables (or both) that the file holds, from the fixed list of kinds.
QStringList formatTablesIn(Database& db, bool format, bool body)
{
    QStringList names;
    if (format)
        for (const QString& k : formatKinds())
            names << QStringLiteral("Format") + k;
    if (format)
        names << QStringLiteral("FormatCap") << QStringLiteral("FormatPeu");
    if (body)
        for (const QString& k : formatKinds())
            names << QStringLiteral("Cos") + k;
    QStringList present;
    for (const QString& n : names)
        if (db.hasTable(n))
            present << n;
    return present;
}

// The table list of the step that laid every system format again (page parts, in this order).
const QStringList& replacedPageTables()
{
    static const QStringList t{
        QStringLiteral("FormatAparells"),      QStringLiteral("FormatEquips"),        QStringLiteral("FormatGeneralCateEnt"),
        QStringLiteral("FormatGeneralCateGim"), QStringLiteral("FormatGeneralCateJut"), QStringLiteral("FormatGeneralEntrena"),
        QStringLiteral("FormatGeneralEquip"),  QStringLiteral("FormatGeneralFed"),    QStringLiteral("FormatGeneralGim"),
        QStringLiteral("FormatGeneralJutges"), QStringLiteral("FormatIndividual"),    QStringLiteral("FormatJutgesses"),
        QStringLiteral("FormatLlistatBaixes"), QStringLiteral("FormatLlistatEntrena"), QStringLiteral("FormatLlistatEquip"),
        QStringLiteral("FormatLlistatGim"),    QStringLiteral("FormatLlistatGrup"),   QStringLiteral("FormatLlistatJut"),
        QStringLiteral("FormatLlistatPaper"),  QStringLiteral("FormatLlistatPas"),    QStringLiteral("FormatLlistatPenal")};
    return t;
}

// Copies of system formats from the language template. Rows go by field position: position 0
// (the automatic number) never, and the template's four colour fields only once the database
// has them (`allButColours` false).
class FormatCopier {
public:
    FormatCopier(Context& c, bool allButColours) : c_(c), allButColours_(allButColours)
    {
        template_ = openTemplate(c, QStringLiteral("NewFor%1.mdb").arg(c.options.language));
    }

    // Deletes the system formats of the table and lays the template's in their place.
    void replace(const QString& table)
    {
        c_.db.exec(QStringLiteral("DELETE FROM %1 WHERE \"Id\" < 10").arg(q(table)));
        copy(table, template_->select(QStringLiteral("SELECT * FROM %1 ORDER BY \"Id\" DESC, \"IdAuto\" DESC").arg(q(table))));
    }

    // Lays the template's format number n (a system format) into the table. The rows of that
    // format already there go first: a format that an earlier step laid with a whole table must
    // not end up with every element twice.
    void append(const QString& table, int n, bool newestFirst = false)
    {
        c_.db.exec(QStringLiteral("DELETE FROM %1 WHERE \"Id\" = ?").arg(q(table)), {n});
        copy(table, template_->select(QStringLiteral("SELECT * FROM %1 WHERE \"Id\" = ? ORDER BY \"IdAuto\" %2")
                                          .arg(q(table), newestFirst ? QStringLiteral("DESC") : QString()),
                                      {n}));
    }

    void appendAll(const QString& table, bool replaceOrder)
    {
        copy(table, template_->select(replaceOrder ? QStringLiteral("SELECT * FROM %1 ORDER BY \"Id\" DESC, \"IdAuto\" DESC").arg(q(table))
                                                   : QStringLiteral("SELECT * FROM %1 ORDER BY \"IdAuto\"").arg(q(table))));
    }

private:
    void copy(const QString& table, const std::vector<Row>& rows)
    {
        if (rows.empty())
            return;
        const QStringList target = c_.db.columns(table);
        const int last = rows.front().size() - (allButColours_ ? 5 : 1);
        for (const Row& r : rows)
            insertByPosition(c_.db, table, target, r, 1, last);
    }

    Context& c_;
    bool allButColours_;
    std::unique_ptr<Database> template_;
};

std::map<int, Step> printFormatsLadder()
{
    std::map<int, Step> l;
    l[1] = fieldsStep({{QStringLiteral("CosJutgesses"), {{QStringLiteral("EsAgrupat"), F::Bool}}}});
    l[2] = [](Context& c, Defaults&) {
        std::vector<std::pair<QString, QString>> renames{{QStringLiteral("D"), QStringLiteral("A")}};
        for (int k = 1; k <= 6; ++k)
            renames.push_back({QStringLiteral("E%1").arg(k), QStringLiteral("B%1").arg(k)});
        for (int k = 1; k <= 6; ++k)
            renames.push_back({QStringLiteral("E-%1").arg(k), QStringLiteral("B-%1").arg(k)});
        for (const QString& t : formatTablesIn(c.db, true, false))
            for (const auto& [to, from] : renames)
                c.db.exec(QStringLiteral("UPDATE %1 SET \"Titol\" = ? WHERE \"Titol\" = ? COLLATE UNOCASE").arg(q(t)), {to, from});
    };
    l[3] = [](Context& c, Defaults&) {
        FormatCopier copy(c, true);
        copy.append(QStringLiteral("FormatIndividual"), 5, true);
        copy.append(QStringLiteral("CosIndividual"), 5, true);
        copy.append(QStringLiteral("FormatAparells"), 3, true);
        copy.append(QStringLiteral("CosAparells"), 3, true);
        copy.replace(QStringLiteral("FormatJutgesses"));
        copy.replace(QStringLiteral("CosJutgesses"));
    };
    l[4] = [](Context& c, Defaults&) {
        // A blank after the prefix of the system formats' names.
        const QString prefix = c.text(appText::QuorixFormat).trimmed();
        for (const QString& t : formatTablesIn(c.db, true, false)) {
            for (const Row& r : c.db.select(QStringLiteral("SELECT \"Nom\" FROM %1 GROUP BY \"Nom\"").arg(q(t)))) {
                const QString name = r[0].toString();
                if (!name.startsWith(prefix) || name.mid(prefix.size(), 1) == QLatin1String(" "))
                    continue;
                const QString rest = name.mid(prefix.size()).trimmed();
                c.db.exec(QStringLiteral("UPDATE %1 SET \"Nom\" = ? WHERE \"Nom\" = ? COLLATE UNOCASE").arg(q(t)),
                          {prefix + QLatin1Char(' ') + rest, prefix + rest});
            }
        }
    };
    l[5] = [](Context& c, Defaults&) {
        FormatCopier copy(c, true);
        copy.replace(QStringLiteral("FormatLlistatJut"));
        copy.replace(QStringLiteral("CosLlistatJut"));
    };
    l[6] = [](Context& c, Defaults&) {
        FormatCopier copy(c, true);
        for (const QString& t : replacedPageTables())
            copy.replace(t);
        copy.replace(QStringLiteral("CosJutgesses"));
    };
    l[7] = [](Context& c, Defaults&) {
        FormatCopier copy(c, true);
        copy.append(QStringLiteral("FormatLlistatPas"), 5);
        copy.append(QStringLiteral("CosLlistatPas"), 5);
    };
    l[8] = [](Context& c, Defaults&) {
        FormatCopier copy(c, true);
        createTableLike(c.db, QStringLiteral("FormatLlistatTiming"), QStringLiteral("FormatLlistatPas"));
        createTableLike(c.db, QStringLiteral("CosLlistatTiming"), QStringLiteral("CosLlistatPas"));
        copy.appendAll(QStringLiteral("FormatLlistatTiming"), false);
        copy.appendAll(QStringLiteral("CosLlistatTiming"), false);
    };
    l[9] = [](Context& c, Defaults&) {
        const Fields colours{{QStringLiteral("CFons1"), F::Long},
                             {QStringLiteral("CFont1"), F::Long},
                             {QStringLiteral("CFons2"), F::Long},
                             {QStringLiteral("CFont2"), F::Long}};
        for (const QString& t : formatTablesIn(c.db, true, true))
            addFields(c.db, t, colours);
    };
    l[10] = [](Context& c, Defaults&) {
        FormatCopier copy(c, false);
        for (const QString& t : replacedPageTables())
            copy.replace(t);
        for (const QString& t : replacedPageTables())
            copy.replace(QStringLiteral("Cos") + t.mid(6));
        copy.replace(QStringLiteral("FormatLlistatTiming"));
        copy.replace(QStringLiteral("CosLlistatTiming"));
    };
    l[11] = [](Context& c, Defaults&) {
        FormatCopier copy(c, false);
        copy.append(QStringLiteral("FormatIndividual"), 7);
        copy.append(QStringLiteral("CosIndividual"), 7);
        copy.append(QStringLiteral("FormatAparells"), 5);
        copy.append(QStringLiteral("CosAparells"), 5);
    };
    l[12] = [](Context& c, Defaults&) {
        c.db.exec(QStringLiteral("UPDATE \"CosLlistatTiming\" SET \"LiniaFinal\" = 10 WHERE \"NomCamp\" = ? COLLATE UNOCASE"),
                  {QStringLiteral("Timing")});
    };
    l[13] = [](Context& c, Defaults&) {
        // Page headers and footers of their own; the header items leave the page parts.
        FormatCopier copy(c, false);
        const QStringList order{
            QStringLiteral("FormatAparells"),     QStringLiteral("FormatEquips"),       QStringLiteral("FormatIndividual"),
            QStringLiteral("FormatJutgesses"),    QStringLiteral("FormatLlistatBaixes"), QStringLiteral("FormatLlistatEntrena"),
            QStringLiteral("FormatLlistatEquip"), QStringLiteral("FormatLlistatGim"),   QStringLiteral("FormatLlistatGrup"),
            QStringLiteral("FormatLlistatJut"),   QStringLiteral("FormatLlistatPaper"), QStringLiteral("FormatLlistatPas"),
            QStringLiteral("FormatLlistatPenal"), QStringLiteral("FormatCap"),          QStringLiteral("FormatPeu"),
            QStringLiteral("FormatLlistatTiming")};
        const QString sep = QStringLiteral(" ");
        const QStringList headerItems{QStringLiteral("Quorix.jpg"),
                                      c.text(appText::Picture).toUpper() + sep +
                                          c.text(appText::CompetitionWord).toUpper(),
                                      c.text(appText::Picture).toUpper() + sep + c.text(appText::QueryWord).toUpper(),
                                      c.text(appText::CompetitionPlace),
                                      c.text(appText::DateCompetition),
                                      c.text(appText::ListingCompetitionsQuery),
                                      c.text(appText::ListingSitesCompetitionsQuery),
                                      c.text(appText::ListingDatesCompetitionsQuery),
                                      c.text(appText::CompetitionWord),
                                      c.text(appText::NameWord) + sep + c.text(appText::QueryWord)};
        for (const QString& t : order) {
            if (t == QLatin1String("FormatCap") || t == QLatin1String("FormatPeu")) {
                createTableLike(c.db, t, t == QLatin1String("FormatCap") ? QStringLiteral("FormatIndividual")
                                                                          : QStringLiteral("FormatLlistatBaixes"));
                copy.appendAll(t, true);
                continue;
            }
            c.db.exec(QStringLiteral("DELETE FROM %1 WHERE \"Id\" < 10").arg(q(t)));
            for (const QString& item : headerItems)
                c.db.exec(QStringLiteral("DELETE FROM %1 WHERE \"Titol\" = ? COLLATE UNOCASE").arg(q(t)), {item});
            copy.appendAll(t, false);
        }
    };
    l[14] = [](Context& c, Defaults&) {
        // Judges' seat codes of the panel listing: "E" becomes "D", else "J" becomes "E".
        for (const Row& r :
             c.db.select(QStringLiteral("SELECT \"IdAuto\", \"NomCamp\" FROM \"CosLlistatJut\" ORDER BY \"NomCamp\""))) {
            QString code = r[1].toString();
            if (code.size() < 3)
                continue;
            if (code[2] == QLatin1Char('E'))
                code[2] = QLatin1Char('D');
            else if (code[2] == QLatin1Char('J'))
                code[2] = QLatin1Char('E');
            else
                continue;
            c.db.exec(QStringLiteral("UPDATE \"CosLlistatJut\" SET \"NomCamp\" = ? WHERE \"IdAuto\" = ?"), {code, r[0]});
        }
        // The shipped formats are the template's. An earlier step of this same run may have laid
        // them from a template that already has today's codes, which the rewrite above would turn
        // into difficulty seats a second time (no execution judge left in the listing).
        FormatCopier(c, false).replace(QStringLiteral("CosLlistatJut"));
    };
    l[15] = [](Context& c, Defaults&) {
        FormatCopier copy(c, false);
        copy.append(QStringLiteral("FormatIndividual"), 8);
        copy.append(QStringLiteral("CosIndividual"), 8);
        copy.append(QStringLiteral("FormatEquips"), 4);
        copy.append(QStringLiteral("CosEquips"), 4);
    };
    return l;
}

const std::map<int, Step>& ladderOf(DatabaseKind kind)
{
    static const std::map<int, Step> competition = competitionLadder();
    static const std::map<int, Step> query = queryLadder();
    static const std::map<int, Step> masterLists = masterListsLadder();
    static const std::map<int, Step> printFormats = printFormatsLadder();
    switch (kind) {
    case DatabaseKind::Query:
        return query;
    case DatabaseKind::MasterLists:
        return masterLists;
    case DatabaseKind::PrintFormats:
        return printFormats;
    case DatabaseKind::Competition:
        break;
    }
    return competition;
}

// --- The version row ---

// Gives a file without its version holder one at version 1: the field in its table, or (for
// the print formats) the table with one row. A table without a row is left as it is.
int inferredVersion(Database& db, DatabaseKind kind);

// The master lists keep their version in the own-club row: a table left without it, or with a
// row without a version, gets it back when the file holds the whole current structure.
void mendMasterListsVersionRow(Database& db);

// Gives a file without its version holder one: a competition or query file the version its
// tables and columns show (returned; 0 when none), any other the version 1.
int ensureVersionHolder(Database& db, DatabaseKind kind)
{
    const VersionHolder h = holderOf(kind);
    if (!db.hasTable(h.table)) {
        if (kind != DatabaseKind::PrintFormats)
            throw missingTable(h.table, db.path());
        Transaction t(db);
        db.exec(QStringLiteral("CREATE TABLE \"Versio\" (\"Versio\" INTEGER)"));
        db.exec(QStringLiteral("INSERT INTO \"Versio\" (\"Versio\") VALUES (1)"));
        t.commit();
        return 0;
    }
    if (kind == DatabaseKind::MasterLists)
        mendMasterListsVersionRow(db);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(q(h.table))).toInt() == 0)
        throw DbError(DbErrorKind::Other,
                      Texts::get(appText::UpgradeTableEmpty).arg(h.table, QDir::toNativeSeparators(db.path())));
    if (db.hasColumn(h.table, h.field))
        return 0;
    // Never the oldest version by default: its steps would be replayed over data that already
    // has them (the judges' seats renamed twice).
    const bool byStructure = kind == DatabaseKind::Competition || kind == DatabaseKind::Query;
    const int version = byStructure ? inferredVersion(db, kind) : 1;
    if (version == 0)
        throw DbError(DbErrorKind::Other,
                      Texts::get(appText::UpgradeNoVersion).arg(QDir::toNativeSeparators(db.path())));
    Transaction t(db);
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER").arg(q(h.table), q(h.field)));
    db.updateFirstRow(h.table, {h.field}, {version});
    t.commit();
    return byStructure ? version : 0;
}

std::optional<int> readVersion(Database& db, DatabaseKind kind)
{
    const VersionHolder h = holderOf(kind);
    const std::optional<Row> first = db.firstRow(h.table, {h.field});
    const QVariant v = first ? (*first)[0] : QVariant();
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return wholeNumber<int>(std::round(d)); // a version beyond every integer reads as the largest

}

void writeVersionRow(Database& db, DatabaseKind kind, const Defaults& defaults, int version)
{
    const VersionHolder h = holderOf(kind);
    QStringList fields;
    QVariantList values;
    for (const auto& [field, value] : defaults) {
        fields << field;
        values << value;
    }
    fields << h.field;
    values << version;
    db.updateFirstRow(h.table, fields, values);
}

// --- The structure of every version ---

// Tables and their columns by their names in small letters (the engine compares names without
// case), each with its name as written.
struct TableStructure {
    QString name;
    std::map<QString, QString> columns;
};
using Structure = std::map<QString, TableStructure>;

Structure structureOf(Database& db)
{
    Structure out;
    for (const QString& table : db.tables()) {
        TableStructure& t = out[table.toLower()];
        t.name = table;
        for (const QString& column : db.columns(table))
            t.columns.emplace(column.toLower(), column);
    }
    return out;
}

// Competition and query files keep their version in Dades; theirs are the structures known here.
bool knowsStructures(DatabaseKind kind) { return kind == DatabaseKind::Competition || kind == DatabaseKind::Query; }

// The current structure of the kind, from its built-in schema. Made once.
const Structure& currentStructureOf(DatabaseKind kind)
{
    static std::map<DatabaseKind, Structure> made;
    const auto found = made.find(kind);
    if (found != made.end())
        return found->second;
    QTemporaryDir folder;
    if (!folder.isValid())
        throw DbError(DbErrorKind::Other, QStringLiteral("No temporary folder for the structures"));
    const QString path = folder.filePath(QStringLiteral("current.mdb"));
    createDatabase(kind, path);
    auto db = Database::open(path);
    Structure current = structureOf(*db);
    db->close();
    return made.emplace(kind, std::move(current)).first->second;
}

// The structure of each version of the kind, indexed by version: the oldest and the current one
// from the built-in schemas, those between them as the upgrade ladder makes them. Made once.
const std::vector<Structure>& structuresOf(DatabaseKind kind)
{
    static std::map<DatabaseKind, std::vector<Structure>> made;
    const auto found = made.find(kind);
    if (found != made.end())
        return found->second;
    std::vector<Structure> out(static_cast<size_t>(currentVersion(kind)) + 1);
    QTemporaryDir folder;
    if (!folder.isValid())
        throw DbError(DbErrorKind::Other, QStringLiteral("No temporary folder for the structures"));
    {
        const QString path = folder.filePath(QStringLiteral("ladder.mdb"));
        createDatabase(kind, path, oldestVersion(kind));
        auto db = Database::open(path);
        out[static_cast<size_t>(oldestVersion(kind))] = structureOf(*db);
        UpgradeOptions options;
        options.now = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        UpgradeResult result;
        Context context{*db, options, result};
        const auto& ladder = ladderOf(kind);
        for (int from = oldestVersion(kind); from < currentVersion(kind) - 1; ++from) {
            Transaction t(*db);
            Defaults defaults;
            const auto step = ladder.find(from);
            if (step != ladder.end())
                step->second(context, defaults);
            writeVersionRow(*db, kind, defaults, from + 1);
            t.commit();
            out[static_cast<size_t>(from + 1)] = structureOf(*db);
        }
        db->close();
    }
    out[static_cast<size_t>(currentVersion(kind))] = currentStructureOf(kind);
    return made.emplace(kind, std::move(out)).first->second;
}

QStringList lacking(const Structure& file, const Structure& wanted)
{
    QStringList out;
    for (const auto& [key, table] : wanted) {
        const auto have = file.find(key);
        if (have == file.end()) {
            out << table.name;
            continue;
        }
        for (const auto& [column, name] : table.columns)
            if (have->second.columns.find(column) == have->second.columns.end())
                out << table.name + QLatin1Char('.') + name;
    }
    return out;
}

// The withdrawals table of an older program may lack `NoEquip`: the step to version 13 adds it
// only where it is missing, so a competition file below 13 without it is of its version all the
// same. Gives the file's structure that field for the comparison with such a version.
Structure withFieldsAddedWhereMissing(Structure file, DatabaseKind kind, int version)
{
    if (kind != DatabaseKind::Competition || version > 12)
        return file;
    const auto baixes = file.find(QStringLiteral("baixes"));
    if (baixes != file.end())
        baixes->second.columns.emplace(QStringLiteral("noequip"), QStringLiteral("NoEquip"));
    return file;
}

void mendMasterListsVersionRow(Database& db)
{
    const DatabaseKind kind = DatabaseKind::MasterLists;
    const VersionHolder h = holderOf(kind);
    if (!db.hasTable(h.table) || !db.hasColumn(h.table, h.field))
        return; // a file without the version field climbs the whole ladder
    const std::optional<Row> first = db.firstRow(h.table, {h.field});
    if (first && !(*first)[0].isNull())
        return;
    // Only a file that holds every table and column of the current structure is known to be
    // current; any other keeps its missing version and is refused as before.
    if (!lacking(structureOf(db), currentStructureOf(kind)).isEmpty())
        return;
    Transaction t(db);
    if (first)
        db.updateFirstRow(h.table, {h.field}, {currentVersion(kind)});
    else
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(q(h.table), q(h.field)), {currentVersion(kind)});
    t.commit();
}

// The version of a file whose version field is missing: see structureVersionOf.
int inferredVersion(Database& db, DatabaseKind kind)
{
    const std::vector<Structure>& structures = structuresOf(kind);
    Structure file = structureOf(db);
    // The version field itself is what the file lacks.
    const VersionHolder h = holderOf(kind);
    file[h.table.toLower()].columns.emplace(h.field.toLower(), h.field);
    for (int v = currentVersion(kind); v >= oldestVersion(kind); --v)
        if (lacking(withFieldsAddedWhereMissing(file, kind, v), structures[static_cast<size_t>(v)]).isEmpty())
            return v;
    return 0;
}

} // namespace

void restoreMasterListsVersion(Database& db) { mendMasterListsVersionRow(db); }

int structureVersionOf(Database& db, DatabaseKind kind)
{
    if (!knowsStructures(kind))
        return oldestVersion(kind);
    return inferredVersion(db, kind);
}

QStringList missingStructure(Database& db, DatabaseKind kind, int version)
{
    if (!knowsStructures(kind) || version < oldestVersion(kind) || version > currentVersion(kind))
        return {};
    // A missing version field is no fault: the version is then read from the structure.
    Structure file = structureOf(db);
    const VersionHolder h = holderOf(kind);
    file[h.table.toLower()].columns.emplace(h.field.toLower(), h.field);
    return lacking(withFieldsAddedWhereMissing(std::move(file), kind, version), structuresOf(kind)[static_cast<size_t>(version)]);
}

namespace {

// The indexes of the program's own reads, made in a competition file that lacks them, whatever
// program made it. A file that cannot be written stays as it is and still opens.
void ensureReadingIndexes(Database& db)
{
    try {
        for (const ReadingIndex& w : readingIndexes()) {
            if (!db.hasTable(w.table) || !db.hasColumn(w.table, w.field))
                continue;
            bool present = false;
            for (const Database::IndexDefinition& index : db.indexes(w.table))
                present = present || index.name.compare(w.name, Qt::CaseInsensitive) == 0 ||
                          (!index.columns.isEmpty() && index.columns.front().compare(w.field, Qt::CaseInsensitive) == 0);
            if (!present)
                db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(q(w.name), q(w.table), q(w.field)));
        }
    } catch (const DbError& e) {
        qWarning() << "Index not made:" << e.message();
    }
}

// A current master-lists file made before its category names were unique (an earlier build of
// this program, another program) gets its duplicates merged and the index, in one transaction.
// One that cannot be written stays as it is: the lists and cards refuse a taken name themselves.
void ensureCategoryNamesUnique(Database& db)
{
    try {
        if (!db.hasTable(QStringLiteral("Categoria")) || hasCategoryNameIndex(db))
            return;
        Transaction t(db);
        mergeCategoryNames(db);
        t.commit();
    } catch (const DbError& e) {
        qWarning() << "Category names not made unique:" << e.message();
    }
}

// The complete timetable's system formats (2 and 4) as earlier builds of this program laid them:
// their HORARI element, which chooses the complete printout only as the body's first element in
// the order of its rows (top, then left), stood after "Timing", so that they printed the timetable
// per subdivision. A copy that is still exactly that gets HORARI above every other element, as the
// formats are now made; one the user has changed in any other way is left as it is. A file that
// cannot be written stays as it is.
void mendCompleteTimetableFormats(Database& db)
{
    struct Place {
        const char* code;
        double top, left;
    };
    static const Place earlier[] = {
        {"HORARI", 0.6, 16},    {"Timing", 0.6, 0},     {"Subdivisio", 0.6, 16}, {"Desfilada", 0.6, 16},
        {"Rotacio", 0.6, 16},   {"Escalfament", 0.6, 16}, {"Premis", 0.6, 16},   {"Final", 0.6, 16},
        {"1/Num", 0.6, 16},     {"1/Nom", 0.6, 24},     {"2/Num", 0.6, 62},      {"2/Nom", 0.6, 70},
        {"3/Num", 0.6, 108},    {"3/Nom", 0.6, 116},    {"4/Num", 0.6, 154},     {"4/Nom", 0.6, 162},
        {"LINIA", 4.6, 0}};
    const auto place = [](const QString& code, double top, double left) {
        return code + QLatin1Char('@') + QString::number(std::lround(top * 100)) + QLatin1Char('@') +
               QString::number(std::lround(left * 100));
    };
    QStringList wanted;
    for (const Place& p : earlier)
        wanted << place(QString::fromLatin1(p.code), p.top, p.left);
    wanted.sort();
    try {
        const QString body = QStringLiteral("CosLlistatTiming");
        if (!db.hasTable(body))
            return;
        Transaction t(db);
        bool mended = false;
        for (const int id : {2, 4}) {
            QStringList stored;
            qint64 horari = -1;
            for (const Row& r : db.select(QStringLiteral("SELECT \"IdAuto\", \"NomCamp\", \"LiniaInicial\", \"ColumnaInicial\" FROM ") +
                                              q(body) + QStringLiteral(" WHERE \"Id\" = ? ORDER BY \"IdAuto\""),
                                          {id})) {
                const QString code = r[1].toString();
                stored << place(code, r[2].toDouble(), r[3].toDouble());
                if (code == QLatin1String("HORARI"))
                    horari = r[0].toLongLong();
            }
            stored.sort();
            if (stored != wanted || horari < 0)
                continue;
            db.exec(QStringLiteral("UPDATE ") + q(body) + QStringLiteral(" SET \"LiniaInicial\" = 0 WHERE \"IdAuto\" = ?"),
                    {horari});
            mended = true;
        }
        if (mended)
            t.commit();
    } catch (const DbError& e) {
        qWarning() << "Timetable formats not mended:" << e.message();
    }
}

// A stored version this program cannot bring up to date: the result says so and is refused.
bool refuseVersion(UpgradeResult& result, DatabaseKind kind, const std::optional<int>& stored, int current,
                   const QString& where)
{
    if (stored && *stored >= oldestVersion(kind) && *stored <= current)
        return false;
    result.ok = false;
    result.refused = true;
    result.fromVersion = result.version = stored.value_or(0);
    result.error = QStringLiteral("Structure version %1 is not one this program upgrades [%2]")
                       .arg(stored ? QString::number(*stored) : QStringLiteral("(none)"), where);
    return true;
}

} // namespace

UpgradeResult upgradeDatabase(DatabaseKind kind, const QString& path, const UpgradeOptions& options)
{
    UpgradeResult result;
    result.path = path;
    std::unique_ptr<Database> db;
    try {
        db = Database::open(path, options.password);
        result.inferredVersion = ensureVersionHolder(*db, kind);
        const std::optional<int> stored = readVersion(*db, kind);
        const int current = currentVersion(kind);
        if (refuseVersion(result, kind, stored, current, path))
            return result;
        result.fromVersion = result.version = *stored;
        const int target = options.stopAt < 0 ? current : std::min(options.stopAt, current);
        const auto& ladder = ladderOf(kind);
        Context context{*db, options, result};
        for (int from = *stored; from < target; ++from) {
            const bool codi2005Before = result.codi2005Set;
            try {
                Transaction t(*db);
                Defaults defaults;
                const auto step = ladder.find(from);
                if (step != ladder.end())
                    step->second(context, defaults);
                writeVersionRow(*db, kind, defaults, from + 1);
                // The step that makes the file current makes the indexes of the program's reads in
                // the same transaction: a file that says it is current has them, also when the
                // upgrade was cut short.
                if (kind == DatabaseKind::Competition && from + 1 == current)
                    ensureReadingIndexes(*db);
                t.commit();
            } catch (...) {
                result.codi2005Set = codi2005Before;
                throw;
            }
            result.version = from + 1;
        }
        if (kind == DatabaseKind::Competition && result.version == current)
            ensureReadingIndexes(*db);
        if (kind == DatabaseKind::MasterLists && result.version == current)
            ensureCategoryNamesUnique(*db);
        if (kind == DatabaseKind::PrintFormats && result.version == current)
            mendCompleteTimetableFormats(*db);
    } catch (const DbError& e) {
        result.ok = false;
        result.error = e.message();
    }
    if (db)
        db->close();
    return result;
}

UpgradeResult upgradeServerCompetition(Database& server, const UpgradeOptions& options)
{
    const DatabaseKind kind = DatabaseKind::Competition;
    UpgradeResult result;
    result.path = server.path();
    try {
        QTemporaryDir folder;
        if (!folder.isValid())
            throw DbError(DbErrorKind::Other, QStringLiteral("No temporary folder for the server's competition"));
        // Held to the end: no computer writes on the server between the copy out and the copy back.
        Transaction tx(server);
        const std::optional<int> stored = readVersion(server, kind);
        const int current = currentVersion(kind);
        if (refuseVersion(result, kind, stored, current, server.path()))
            return result;
        result.fromVersion = result.version = *stored;
        if (*stored == current)
            return result;
        const QString copy = folder.filePath(QStringLiteral("shared.mdb"));
        createOlderDatabase(kind, copy, *stored);
        {
            auto db = Database::open(copy, options.password);
            copyFromServer(server, *db);
        }
        const UpgradeResult steps = upgradeDatabase(kind, copy, options);
        result.codi2005Set = steps.codi2005Set;
        if (!steps.ok) {
            result.ok = false;
            result.error = steps.error;
            return result;
        }
        {
            auto db = Database::open(copy, options.password);
            copyToServer(*db, server);
        }
        tx.commit();
        result.version = steps.version;
    } catch (const DbError& e) {
        result.ok = false;
        result.error = e.message();
        result.version = result.fromVersion;
    }
    return result;
}

UpgradeResult ActualitzarVersioBasesDades(const UpgradeRequest& request)
{
    UpgradeOptions options;
    options.language = request.language;
    options.programFolder = request.programFolder;
    if (!request.competitionFile.isEmpty()) {
        options.password = request.competitionPassword;
        return upgradeDatabase(request.isQuery ? DatabaseKind::Query : DatabaseKind::Competition, request.competitionFile,
                               options);
    }
    options.password = request.password;
    const QDir folder(request.programFolder);
    const UpgradeResult general =
        upgradeDatabase(DatabaseKind::MasterLists, folder.filePath(QStringLiteral("General.mdb")), options);
    if (!general.ok)
        return general;
    return upgradeDatabase(DatabaseKind::PrintFormats, folder.filePath(QStringLiteral("format.mdb")), options);
}

UpgradeResult upgradeProgramDatabases(const QString& programFolder, const QString& password, int language)
{
    UpgradeRequest request;
    request.programFolder = programFolder;
    request.password = password;
    request.language = language;
    return ActualitzarVersioBasesDades(request);
}

QString upgradeFailureMessage(const UpgradeResult& result, int language)
{
    const int l = language > 0 ? language : Texts::language();
    const QString name = QFileInfo(result.path).fileName();
    if (result.refused)
        return Texts::get(appText::UnknownVersion, l).arg(name).arg(result.fromVersion);
    return Texts::join({Texts::get(appText::StructureNotUpgraded, l).arg(name).arg(result.version), result.error});
}

void createOlderDatabase(DatabaseKind kind, const QString& path, int version)
{
    if (isBuiltInVersion(kind, version)) {
        createDatabase(kind, path, version);
        return;
    }
    if (version < oldestVersion(kind) || version > currentVersion(kind))
        throw DbError(DbErrorKind::Other, QStringLiteral("No structure version %1 for %2").arg(version).arg(path));
    createDatabase(kind, path, oldestVersion(kind));
    try {
        UpgradeOptions options;
        options.programFolder = Paths::programFolder();
        options.language = Texts::language();
        options.stopAt = version;
        const UpgradeResult r = upgradeDatabase(kind, path, options);
        if (!r.ok || r.version != version)
            throw DbError(DbErrorKind::Other, r.error);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

} // namespace kta
