// What a computer working on a competition shared on a PostgreSQL server reads and writes, run
// once on the competition file and once on its copy on the server (a throw-away cluster;
// skipped without the server's programs or Qt's driver), step by step on both: the menus'
// categories, the ranks, the team results, the organizer's lists and the ranking windows'
// lists (apparatus, all-around, teams), the gymnast list, the print window's choices, the
// order of passage drawn and stored, the inscription, the query across competitions, the
// workbook export and the organizer's options applied. Every step must give the same answer
// and leave the same rows on both.

#include "app/menu_rules.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/server_sql.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "export/workbook.h"
#include "inscription/inscription.h"
#include "network/organizer_options.h"
#include "organizer/classifications.h"
#include "organizer/gymnast_list.h"
#include "organizer/organizer_options_dialog.h"
#include "passage/order_draw.h"
#include "passage/order_editor.h"
#include "passage/random_source.h"
#include "pg_cluster.h"
#include "printing/print_selections.h"
#include "queries/query_build.h"
#include "queries/query_files.h"
#include "ranking/individual_ranks.h"
#include "ranking/selection.h"
#include "ranking/teams.h"
#include "rankviews/ranking_lists.h"
#include "test_support.h"

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kta;
using namespace kta::test;

namespace {

QString cellText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 12);
    if (v.typeId() == QMetaType::Bool)
        return QString::number(v.toBool() ? 1 : 0);
    return v.toString();
}

// The rows of a query, one line each (the server's row key, which SELECT * gives there, left out).
QString rowsOf(Database& db, const QString& sql)
{
    QStringList out;
    for (const Row& r : db.select(sql)) {
        QStringList cells;
        for (int c = 0; c < r.names().size(); ++c)
            if (r.names().at(c) != serverRowColumn())
                cells << cellText(r.values().at(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

QString gymnasts(Database& db)
{
    return rowsOf(db, QStringLiteral("SELECT Dorsal, cognoms, Categoria, Club, Grup, Licencia, TotalSalt, Parale, "
                                     "Barra, Terra, Total, RanSal, RanPar, RanBar, RanTer, RanTot, EquipTot, "
                                     "ClasMillor, RanEquip, Desempat FROM gim ORDER BY Dorsal, cognoms"));
}

QString lines(const QStringList& l) { return l.join(QLatin1Char('\n')); }

QString listed(const RankingList& list)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << list.rowTexts(r).join(QLatin1Char('|'));
    return lines(out);
}

QString classified(const Classification& c)
{
    QStringList out{c.scoreField + QLatin1Char('/') + c.rankField};
    for (const Row& r : c.rows) {
        QStringList cells;
        for (const QVariant& v : r.values())
            cells << cellText(v);
        out << cells.join(QLatin1Char('|'));
    }
    return lines(out);
}

QString sheetsOf(const WorkbookPlan& plan)
{
    if (!plan.error.isEmpty())
        return QStringLiteral("error: ") + plan.error;
    QStringList out;
    for (const SheetModel& s : plan.sheets) {
        out << s.name();
        for (const auto& [at, cell] : s.cells())
            out << QStringLiteral("%1,%2 %3 %4 %5")
                       .arg(at.first)
                       .arg(at.second)
                       .arg(static_cast<int>(cell.kind))
                       .arg(cell.text)
                       .arg(cell.number);
    }
    return lines(out);
}

Selection everyone(BaseCondition base, const QString& field = {})
{
    return CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {}, {base, field}, 1);
}

// One step of the survey: what it reads or writes, given the competition as this computer
// opens it (the file, or the server's copy).
struct Step {
    const char* name;
    std::function<QString(Database&)> run;
};

class ServerSurvey : public ServerFixture<IsolatedTest> {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped())
            return;
        copyProgramFiles(QStringLiteral(QUORIX_PROGRAM_DIR));
        resetState();
        Texts::setLanguage(1);
        ProgramState& s = state();
        s.IdiomaActual = 1;
        s.TextCap = Texts::get(8);
        file = path(QStringLiteral("Copa.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        s.FitxerCompeticio = file;
        {
            auto db = Database::open(file);
            build(*db);
            // The competition goes onto the server, this computer set to work there.
            settings.address = cluster().address(serverApplicationName(QStringLiteral("CONTROL"), QStringLiteral("ANNA")));
            prompter.script({Answer::Yes});
            ASSERT_TRUE(startSharedCompetition(*db, file, settings));
        }
        general = Database::open(masterListsPath());
    }

    void TearDown() override
    {
        general.reset();
        ServerFixture::TearDown();
    }

    // Two categories told apart only by letter case, two clubs, results on every apparatus with
    // ties, an order of passage in two subdivisions.
    static void build(Database& db)
    {
        db.exec(QStringLiteral("UPDATE Dades SET Titol = 'Copa', Concurs = 1, RanquinCat = 1, Desempat = 1"));
        struct G {
            int dorsal;
            const char* name;
            const char* category;
            const char* club;
            const char* vault;
            const char* bars;
            const char* beam;
            const char* floor;
            const char* total;
        };
        const G rows[] = {
            {10, "PUIG, Anna", "Aleví", "CLUB A", "12.500", "11.000", "12.000", "12.250", " 47.750"},
            {11, "ROCA, Berta", "aleví", "club b", "12.500", "11.500", "11.000", "12.750", " 47.750"},
            {12, "SALA, Carla", "Aleví", "CLUB A", "13.000", "", "12.500", "11.000", " 36.500"},
            {13, "VILA, Dora", "Infantil", "club b", "12.000", "12.000", "12.000", "12.000", " 48.000"},
            {14, "COLL, Eva", "Infantil", "CLUB A", "", "", "", "", nullptr},
            {15, "BOSCH, Fina", "Infantil", "Club B", "11.000", "10.500", "13.000", "12.500", " 47.000"},
        };
        for (const G& g : rows) {
            auto v = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
            db.exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Institucio, Licencia, Grup, "
                                   "TotalSalt, Parale, Barra, Terra, Total, NoEquip) "
                                   "VALUES (?, ?, ?, ?, ?, ?, '(Cap)', ?, ?, ?, ?, ?, 0)"),
                    {g.dorsal, v(g.name), v(g.category), v(g.club), v(g.club), 1000 + g.dorsal, v(g.vault), v(g.bars),
                     v(g.beam), v(g.floor), v(g.total)});
            for (int a = 1; a <= 4; ++a)
                db.exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, OrdrePas, Subdivisio, Rotacio, Categoria, Club, "
                                       "Nom, Control) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                        {g.dorsal, a, g.dorsal * 10 + a, g.dorsal < 13 ? 1 : 2, a, v(g.category), v(g.club),
                         v(g.name)});
        }
        db.exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('(Cap)')"));
    }

    // The competition as this computer opens it, on the server or in its file.
    std::unique_ptr<Database> opened(bool onServer)
    {
        SharedServerSettings s = settings;
        s.on = onServer;
        s.write();
        auto db = openCompetition(state());
        EXPECT_EQ(db->onServer(), onServer);
        return db;
    }

    QString run(const Step& step, bool onServer)
    {
        try {
            auto db = opened(onServer);
            return step.run(*db);
        } catch (const std::exception& e) {
            return QStringLiteral("failed: ") + QString::fromUtf8(e.what());
        }
    }

    QString file;
    SharedServerSettings settings;
    std::unique_ptr<Database> general;
};

} // namespace

TEST_F(ServerSurvey, EveryStepGivesTheSameAnswerOnTheFileAndOnTheServer)
{
    ProgramState& s = state();
    const Step steps[] = {
        {"the menus' categories", [](Database& db) { return lines(competitionCategories(db)); }},
        {"the print window's categories and rotations",
         [](Database& db) {
             QStringList out;
             const std::vector<print::CategoryEntry> entries = print::BUSCARCATEGORIA(db, nullptr, QString(), false);
             for (const print::CategoryEntry& e : entries)
                 out << e.text + QLatin1Char('/') + QString::number(e.selected);
             out << QString::number(print::countGymnasts(db, nullptr, entries));
             for (int kind : {print::ListOrder, print::ListScoreSheets, print::ListTiming})
                 for (const print::RotationEntry& r : print::OMPLIRLLISTATROTACIONS(db, kind, 1))
                     out << r.text;
             for (int kind : {print::ListGymnasts, print::ListTeams})
                 for (int sort = 0; sort < 3; ++sort)
                     out << print::pickerValues(db, kind, sort);
             return lines(out);
         }},
        {"the ranks",
         [](Database& db) {
             RankingOptions o;
             o.perCategory = true;
             o.tieBreak = true;
             const RankingResult r = CrearRanquinIndividual(db, o);
             return (r.ok ? QString() : r.error) + gymnasts(db);
         }},
        {"the team results",
         [&s](Database& db) {
             const RankingResult r = teamResultsOfFile(db, TeamOptions::from(s), true);
             return (r.ok ? QString() : r.error) + gymnasts(db) + lines(categoriesOf(db));
         }},
        {"the organizer's lists",
         [&s](Database& db) {
             QStringList out = classificationEntries(db, nullptr, 1);
             for (const QString& entry : {QStringLiteral("Aleví"), QStringLiteral("INFANTIL")})
                 for (ClassificationKind kind : {ClassificationKind::AllAround, ClassificationKind::Teams,
                                                 ClassificationKind::Vault, ClassificationKind::Bars,
                                                 ClassificationKind::Beam, ClassificationKind::Floor})
                     out << classified(ACTUALITZARLLISTATSCOMPETICIONS(db, nullptr, s, entry, kind, false));
             return lines(out);
         }},
        {"the ranking windows' lists",
         [](Database& db) {
             QStringList out;
             const ListOptions o{FileKind::Competition, false, true, true, 0};
             for (int window = 1; window <= 4; ++window) {
                 ApparatusRankingList list(window);
                 list.load(db, everyone(BaseCondition::Apparatus, apparatusFields(window).score), o);
                 out << listed(list);
             }
             AllAroundRankingList allAround;
             allAround.load(db, everyone(BaseCondition::Total), o);
             out << listed(allAround);
             TeamRankingList teams;
             teams.load(db, everyone(BaseCondition::Teams), o, 3);
             out << listed(teams);
             return lines(out);
         }},
        {"the gymnast list",
         [&s](Database& db) {
             QStringList out;
             for (const QString& order : {QStringLiteral("Categoria"), QStringLiteral("Club"), QStringLiteral("Total")}) {
                 QStringList keys;
                 for (qint64 k : SeleccionarFiles(db, orderSql(order), Criterion{}))
                     keys << QString::number(k);
                 out << keys.join(QLatin1Char(','));
             }
             for (const QString& field : {QStringLiteral("Club"), QStringLiteral("Categoria"), QStringLiteral("Grup")})
                 out << criterionValues(db, field, s.TextCap);
             out << QString::number(nextFreeNumber(db, 12));
             return lines(out);
         }},
        {"the order of passage drawn and stored",
         [](Database& db) {
             OrderEditor editor;
             editor.open(db);
             DrawOptions o;
             o.groupingField = QStringLiteral("Club");
             o.subdivisions = 2;
             SeededRandom random(5);
             const DrawPlan plan = SortejarOrdreDePas(db, o, random);
             if (plan.refused)
                 return QStringLiteral("refused: ") + plan.message;
             runDraw(editor, db, o, plan, random);
             editor.saveIfChanged();
             const GroupingAvailability g = groupingAvailability(db);
             return QString::number(anyResults(db)) + QString::number(g.club) + QString::number(g.category) +
                    rowsOf(db, QStringLiteral("SELECT Num, Aparell, OrdrePas, Subdivisio, Rotacio FROM Rot "
                                              "ORDER BY OrdrePas, Num, Aparell"));
         }},
        {"the inscription",
         [this](Database& db) {
             InscriptionOrder order;
             order.list = ListGymnasts;
             MasterPerson p;
             p.code = QStringLiteral("2001");
             p.listName = QStringLiteral("SERRA, Gina");
             p.category1 = QStringLiteral("Infantil");
             p.club = QStringLiteral("CLUB A");
             order.people = {p};
             order.target = file;
             order.upgradeTarget = false;
             const InscriptionResult r = inscribe(*general, order, {});
             return QString::number(r.inscribed) + r.error + gymnasts(db);
         }},
        {"the query across competitions",
         [this](Database&) {
             QueryBuildRequest request;
             request.options.TxNum = QStringLiteral("1");
             request.options.kindEnabled = {true, true, true, true};
             request.entries.push_back({QStringLiteral("COPA"), file, false, {}});
             const QueryBuildResult r = buildQuery(request);
             if (!r.ok)
                 return QStringLiteral("not built: ") + r.error;
             auto work = Database::open(queryFiles::workPath());
             return rowsOf(*work, QStringLiteral("SELECT * FROM gim ORDER BY cognoms"));
         }},
        {"the workbook",
         [this](Database&) {
             ExportRequest request;
             request.file = file;
             request.lists.fill(true);
             request.team.numNt = 3;
             return sheetsOf(planWorkbook(request));
         }},
        {"the organizer's options applied",
         [](Database& db) {
             OptionsContext context;
             OrganizerOptionsModel model;
             model.load(context);
             model.setRole(0);
             model.setRed(1);
             confirmOrganizerOptions(model, &db, {});
             return rowsOf(db, QStringLiteral("SELECT * FROM Dades"));
         }},
    };
    for (const Step& step : steps) {
        const QString onFile = run(step, false);
        const QString onServer = run(step, true);
        EXPECT_FALSE(onFile.startsWith(QLatin1String("failed"))) << step.name << ": " << onFile.toStdString();
        EXPECT_EQ(onServer, onFile) << step.name;
    }
}
