#include "shipped_files.h"

#include "app/app_texts.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/durable_file.h"
#include "common/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kta {

namespace {

constexpr int Catalan = 1;

QString in(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

void fresh(DatabaseKind kind, const QString& path)
{
    QFile::remove(path);
    createDatabase(kind, path);
}

void buildCompetitionTemplate(const QString& path)
{
    fresh(DatabaseKind::Competition, path);
    auto db = Database::open(path);
    Transaction t(*db);
    db->exec(QStringLiteral("INSERT INTO \"Grups\" (\"Grup\") VALUES (?)"), {Texts::get(appText::NoneEntry, Catalan)});
    t.commit();
}

// The own contests of the master lists, as the preferences write them per language.
QStringList contestNames(int language)
{
    const QString b1 = Texts::get(appText::Contest, language);
    const QString b2 = language == 3 ? Texts::get(appText::Modified, language) + QLatin1Char(' ') + b1
                                     : b1 + QLatin1Char(' ') + Texts::get(appText::Modified, language);
    return {b1 + QStringLiteral(" I"), b1 + QStringLiteral(" II"), b1 + QStringLiteral(" III"),
            b1 + QStringLiteral(" IV"), b2 + QStringLiteral(" I"), b2 + QStringLiteral(" II")};
}

void buildMasterLists(const QString& path)
{
    fresh(DatabaseKind::MasterLists, path);
    auto db = Database::open(path);
    Transaction t(*db);
    const QString none = Texts::get(appText::NoneEntry, Catalan);
    db->exec(QStringLiteral("INSERT INTO \"Categoria\" (\"Categoria\", \"Fem\", \"Mas\", \"Rit\", \"Air\", \"Tra\") "
                            "VALUES (?, 1, 1, 1, 1, 1)"),
             {none});
    db->exec(QStringLiteral("INSERT INTO \"Club\" (\"Club\", \"selec\", \"Fem\", \"Mas\", \"Rit\", \"Air\", \"Tra\") "
                            "VALUES (?, 1, 1, 1, 1, 1, 1)"),
             {none});
    db->exec(QStringLiteral("INSERT INTO \"CategoriaEntrena\" (\"CategoriaEntrena\", \"selec\") VALUES (?, 1)"), {none});
    db->exec(QStringLiteral("INSERT INTO \"CategoriaJut\" (\"CategoriaJut\", \"selec\") VALUES (?, 1)"), {none});
    db->exec(QStringLiteral("INSERT INTO \"Federacio\" (\"Federacio\", \"selec\") VALUES (?, 1)"), {none});
    for (const QString& name : contestNames(Catalan))
        db->exec(QStringLiteral("INSERT INTO \"Concurs\" (\"Concurs\") VALUES (?)"), {name});
    // The built-in points criterion: points by rank position.
    const int points[] = {25, 20, 16, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    int position = 0;
    for (int p : points)
        db->exec(QStringLiteral("INSERT INTO \"Puntuacio\" (\"Nom\", \"NumPunt\", \"NumVal\") VALUES (?, ?, ?)"),
                 {QStringLiteral("(Quorix)"), ++position, p});
    // The name-format recipe: the full name as the master list keeps it.
    db->exec(QStringLiteral("INSERT INTO \"FormatCognoms\" (\"Format\") VALUES (?)"),
             {QStringLiteral(" 1 - ") + Texts::get(appText::FullNameFormat, Catalan)});
    t.commit();
}

// The reference list of federations that the master lists take new federations from.
void buildFederationList(const QString& path)
{
    struct Federation {
        const char16_t* name;
        const char16_t* abre;
    };
    static const Federation federations[] = {
        {u"Federació Catalana de Gimnàstica", u"FCG"},
        {u"Albania", u"ALB"},       {u"Algeria", u"ALG"},        {u"Andorra", u"AND"},
        {u"Argentina", u"ARG"},     {u"Armenia", u"ARM"},        {u"Australia", u"AUS"},
        {u"Austria", u"AUT"},       {u"Azerbaijan", u"AZE"},     {u"Belarus", u"BLR"},
        {u"Belgium", u"BEL"},       {u"Brazil", u"BRA"},         {u"Bulgaria", u"BUL"},
        {u"Canada", u"CAN"},        {u"Chile", u"CHI"},          {u"China", u"CHN"},
        {u"Colombia", u"COL"},      {u"Croatia", u"CRO"},        {u"Cuba", u"CUB"},
        {u"Cyprus", u"CYP"},        {u"Czech Republic", u"CZE"}, {u"Denmark", u"DEN"},
        {u"Egypt", u"EGY"},         {u"Estonia", u"EST"},        {u"Finland", u"FIN"},
        {u"France", u"FRA"},        {u"Georgia", u"GEO"},        {u"Germany", u"GER"},
        {u"Great Britain", u"GBR"}, {u"Greece", u"GRE"},         {u"Hungary", u"HUN"},
        {u"Iceland", u"ISL"},       {u"India", u"IND"},          {u"Ireland", u"IRL"},
        {u"Israel", u"ISR"},        {u"Italy", u"ITA"},          {u"Japan", u"JPN"},
        {u"Kazakhstan", u"KAZ"},    {u"Korea", u"KOR"},          {u"Latvia", u"LAT"},
        {u"Lithuania", u"LTU"},     {u"Luxembourg", u"LUX"},     {u"Mexico", u"MEX"},
        {u"Monaco", u"MON"},        {u"Morocco", u"MAR"},        {u"Netherlands", u"NED"},
        {u"New Zealand", u"NZL"},   {u"Norway", u"NOR"},         {u"Peru", u"PER"},
        {u"Poland", u"POL"},        {u"Portugal", u"POR"},       {u"Puerto Rico", u"PUR"},
        {u"Romania", u"ROU"},       {u"San Marino", u"SMR"},     {u"Serbia", u"SRB"},
        {u"Slovakia", u"SVK"},      {u"Slovenia", u"SLO"},       {u"South Africa", u"RSA"},
        {u"Spain", u"ESP"},         {u"Sweden", u"SWE"},         {u"Switzerland", u"SUI"},
        {u"Turkey", u"TUR"},        {u"Ukraine", u"UKR"},        {u"United States", u"USA"},
        {u"Uruguay", u"URU"},       {u"Uzbekistan", u"UZB"},     {u"Venezuela", u"VEN"},
    };
    fresh(DatabaseKind::MasterLists, path);
    auto db = Database::open(path);
    Transaction t(*db);
    for (const Federation& f : federations)
        db->exec(QStringLiteral("INSERT INTO \"Federacio\" (\"Federacio\", \"abre\", \"selec\") VALUES (?, ?, 1)"),
                 {QString::fromUtf16(f.name), QString::fromUtf16(f.abre)});
    t.commit();
}

// A print-format database in one language: its structure, and the rows that stand for no
// header and no footer.
void buildPrintFormats(const QString& path, int language)
{
    fresh(DatabaseKind::PrintFormats, path);
    auto db = Database::open(path);
    Transaction t(*db);
    const QString portrait = Texts::get(appText::Vertical, language);
    db->exec(QStringLiteral(
                 "INSERT INTO \"FormatCap\" (\"Id\", \"Nom\", \"PosicioPaper\", \"Predeterminat\", \"EsConsulta\") "
                 "VALUES (0, ?, ?, 0, 0)"),
             {Texts::get(appText::NoHeader, language), portrait});
    db->exec(QStringLiteral("INSERT INTO \"FormatPeu\" (\"Id\", \"Nom\", \"PosicioPaper\", \"Predeterminat\") "
                            "VALUES (0, ?, ?, 0)"),
             {Texts::get(appText::NoFooter, language), portrait});
    t.commit();
}

} // namespace

QString competitionTemplateName() { return QStringLiteral("Gim~") + QChar(0x00AC) + QStringLiteral(".mdb"); }

QStringList shippedDatabaseNames()
{
    return {competitionTemplateName(),     QStringLiteral("Consulta.mdb"), QStringLiteral("temp.mdb"),
            QStringLiteral("General.mdb"), QStringLiteral("NewGener.mdb"), QStringLiteral("format.mdb"),
            QStringLiteral("NewFor1.mdb"), QStringLiteral("NewFor2.mdb"),  QStringLiteral("NewFor3.mdb"),
            QStringLiteral("NewFor4.mdb")};
}

QStringList workingDatabaseNames()
{
    return {competitionTemplateName(), QStringLiteral("temp.mdb"), QStringLiteral("General.mdb"),
            QStringLiteral("format.mdb")};
}

void buildShippedDatabases(const QString& folder)
{
    QDir().mkpath(folder);
    buildCompetitionTemplate(in(folder, competitionTemplateName()));
    fresh(DatabaseKind::Query, in(folder, QStringLiteral("Consulta.mdb")));
    fresh(DatabaseKind::Query, in(folder, QStringLiteral("temp.mdb")));
    buildMasterLists(in(folder, QStringLiteral("General.mdb")));
    buildFederationList(in(folder, QStringLiteral("NewGener.mdb")));
    buildPrintFormats(in(folder, QStringLiteral("format.mdb")), Catalan);
    for (int language = 1; language <= Texts::Languages; ++language)
        buildPrintFormats(in(folder, QStringLiteral("NewFor%1.mdb").arg(language)), language);
}

Outcome installShippedDatabases(const QString& staging, const QString& programFolder)
{
    QDir().mkpath(programFolder);
    const QStringList working = workingDatabaseNames();
    for (const QString& name : shippedDatabaseNames()) {
        const QString from = in(staging, name);
        const QString to = in(programFolder, name);
        if (working.contains(name) && QFileInfo::exists(to))
            continue;
        const QString beside = to + QStringLiteral(".new");
        QFile::remove(beside);
        if (!QFile::copy(from, beside) || !QFile(beside).setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                                                         QFile::ReadGroup | QFile::ReadOther)) {
            return Outcome::failure(QStringLiteral("Cannot copy %1 to %2").arg(from, beside));
        }
        QString failure;
        if (!replaceFileDurably(beside, to, &failure)) {
            QFile::remove(beside);
            return Outcome::failure(QStringLiteral("Cannot replace %1: %2").arg(to, failure));
        }
    }
    return {};
}

} // namespace kta
