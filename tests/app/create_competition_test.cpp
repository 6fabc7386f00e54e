/*
 * Runs DESARCOMPETICIO against real database files in a test folder and checks what it leaves
 * behind: the new file, the program state, the settings and the questions asked. A test fills a
 * request, with or without a source competition built by makeSource, runs the creation, then
 * reopens the target and counts rows. Two states matter throughout: old_ describes the competition
 * open before, and s_ or a local copy of it is what the creation may rewrite. Services passed in
 * stand for upgrading, ranking and qualifying, and answers to prompts have to be scripted before
 * the call. A success must move the state to the new file, while a failure must leave both folder
 * and state as they were.
 */
#include "app/create_competition.h"
#include "app/upgrade.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/texts.h"
#include "creation_fixture.h"
#include "rankviews/recount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <set>

using namespace kta;

namespace {

// One gymnast of a source competition with her results and marks.
struct Gymnast {
    int dorsal;
    // Tests fill these by position, so {12, 0, 0, 2, 0, 0, 0} is gymnast 12 with qpar 2. A mark of
    // 1 is a finalist, 2 a reserve and 0 neither; a null QVariant is stored as NULL, a mark that
    // was not set.
    QVariant qtot, qsal, qpar, qbar, qter, qequip;
    QString club = QStringLiteral("CLUB A");
};

// Adds to the shared fixture an open competition with recognisable options, a builder of source
// competitions and small query helpers. Both old_ and s_ start out equal; a test compares against
// old_ and passes s_, or its own copy of old_, to the creation.
class CreateCompetitionTest : public test::CreationFixture {
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        // These values differ from what the tests expect of most new files, for example 9 here
        // against 6 from the wizard or 5 from a copy. An option wrongly carried over from the open
        // competition therefore shows up as a failed comparison.
        old_.OpcioRanquinCat = true;
        old_.OpcioNumGm = 9;
        old_.OpcioQualificacio = true;
        old_.OpcioValorApaAfa = 2;
        s_ = old_;
    }

    // Sets just the target and the three texts. With no source given the creation starts from the
    // template, and a test adds the fields it is about. The title is in mixed case because the new
    // file must hold it in capitals.
    NewCompetitionRequest request(const QString& name = QStringLiteral("nova.mdb")) const
    {
        NewCompetitionRequest r;
        r.target = path(name);
        r.title = QStringLiteral("Open de primavera");
        r.place = QStringLiteral("Girona");
        r.dates = QStringLiteral("12-13 abril");
        return r;
    }

    // A previous competition with gymnasts, results, groups, judges, coaches, order of
    // passage (with rest places), timetable and team penalties.
    QString makeSource(const std::vector<Gymnast>& gymnasts, bool qualified = true,
                       const QString& name = QStringLiteral("source.mdb"))
    {
        // Each call needs its own file name when a test builds several sources, because the
        // database is created anew under this path in the test folder.
        const QString file = path(name);
        createDatabase(DatabaseKind::Competition, file);
        auto db = Database::open(file);
        // Options that the tests can tell from the template's: TipusRot is 2 here against 1 there,
        // and Id_Compe is a fixed text that a copy must replace. Tests that need finalists still
        // to be designated pass qualified as false together with a null qtot.
        db->exec(QStringLiteral("UPDATE Dades SET Titol = 'SOURCE', Concurs = 5, RanquinCat = 0, Qualificacio = ?, "
                                "TipusRot = 2, Id_Compe = 'X 1/1/2020 10:00:00'"),
                 {qualified ? 1 : 0});
        for (const Gymnast& g : gymnasts) {
            // Every gymnast gets the same scores, each apparatus with its own value, so a test can
            // tell by the value alone which result survived: 12.000 for vault, 11.000 for bars,
            // 10.000 for beam and 9.000 for floor.
            db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Grup, Salt1, TotalSalt, Parale, "
                                    "Barra, Terra, Total, RanSal, RanPar, RanBar, RanTer, RanTot, QTot, QSal, QPar, "
                                    "QBar, QTer, QEquip, EquipTotal) VALUES (?, ?, 'SENIOR', ?, 'G1', '12.000', "
                                    "'12.000', '11.000', '10.000', '9.000', ' 42.000', '1', '2', '3', '4', '5', ?, ?, "
                                    "?, ?, ?, ?, '100.000')"),
                     {g.dorsal, QStringLiteral("Gimnasta %1").arg(g.dorsal), g.club, g.qtot, g.qsal, g.qpar, g.qbar,
                      g.qter, g.qequip});
            // One scored place per apparatus. The place in the order is dorsal * 10 + apparatus,
            // so gymnast 10 gets 101 to 104 and gymnast 11 gets 111 to 114, with no clash between
            // different dorsals. NumCon takes the same number.
            for (int a = 1; a <= 4; ++a)
                db->exec(QStringLiteral("INSERT INTO Rot (Aparell, OrdrePas, Num, EXPEXE, J1EXE, TOTAL, Control, Veri, "
                                        "NumCon) VALUES (?, ?, ?, '5.000', '8.000', '13.000', 1, 1, ?)"),
                         {a, g.dorsal * 10 + a, g.dorsal, g.dorsal * 10 + a});
        }
        // Rest places carry no gymnast and use apparatus 5 and 6. They raise the row count by two,
        // so a source with one gymnast holds 4 + 2 = 6 rows in Rot.
        db->exec(QStringLiteral("INSERT INTO Rot (Aparell, OrdrePas, Num, Control) VALUES (5, 900, NULL, 1)"));
        db->exec(QStringLiteral("INSERT INTO Rot (Aparell, OrdrePas, Num, Control) VALUES (6, 901, NULL, 1)"));
        // Three groups, of which '(Cap)' is also the one a new file holds by itself. After a copy
        // without groups, one row must be left, not none.
        db->exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('(Cap)'), ('G1'), ('G2')"));
        db->exec(QStringLiteral("INSERT INTO Jutges (Nom, NumJut, NumAparell) VALUES ('Anna', 'D-1', 1)"));
        db->exec(QStringLiteral("INSERT INTO Entrenador (Entrenador) VALUES ('Pere')"));
        db->exec(QStringLiteral("INSERT INTO Horari (Subdivisio, Rotacio, HE) VALUES (1, 1, '9:00')"));
        db->exec(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen) VALUES ('PEN1', 'CLUB A', '0.300')"));
        return file;
    }

    // Returns the first column of the first row as a number, so it also serves for a query that
    // reads one value instead of counting. A NULL comes back as 0.
    static int count(Database& db, const QString& sql, const QVariantList& values = {})
    {
        return db.scalar(sql, values).toInt();
    }

    // The files of the test folder besides the program folder and the settings.
    QStringList leftovers() const
    {
        // Looks for work files and database journals by these two patterns, so the sources and the
        // finished target in the same folder do not count as left over.
        return QDir(path(QString())).entryList({QStringLiteral("*.tmp"), QStringLiteral("*-journal")}, QDir::Files);
    }

};

TEST_F(CreateCompetitionTest, EmptyCompetitionTakesTheWizardValues)
{
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("CbQInd"), QStringLiteral("16"));
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("OpFed"), QStringLiteral("2"));
    {
        // The inner block closes this connection before the creation needs the file. Mode::Create
        // is required because the test makes the file itself; the bytes stored here must turn up
        // in 1LogoNom of the new competition.
        auto general = Database::open(Paths::inProgram(QStringLiteral("General.mdb")), {}, Database::Mode::Create);
        general->exec(QStringLiteral("CREATE TABLE \"El Meu Equip\" (Nom TEXT, Fotos BLOB)"));
        general->exec(QStringLiteral("INSERT INTO \"El Meu Equip\" VALUES ('Club', ?)"), {QByteArray("LOGO")});
    }
    NewCompetitionRequest r = request();
    r.contest = 5;
    // Zero is a real value here and must reach NotaMaximaD as 0, not be taken for a field left
    // empty.
    r.maxD = 0;
    r.maxE = 10;
    r.perCategory = false;
    r.tieBreaks = true;
    r.teamSize = 6;
    r.teamCompeting = 4;
    r.teamCounted = 2;
    r.bestTeamScores = true;
    r.bestTeamScoresCount = 5;
    r.dJudges = 0;

    // The state is passed in and rewritten: after Created it describes the new file, which the
    // second half of the test checks field by field.
    ASSERT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Created);

    auto db = Database::open(r.target);
    const Row d = db->select(QStringLiteral("SELECT * FROM Dades")).front();
    EXPECT_EQ(d[QStringLiteral("Versio")].toInt(), 36);
    EXPECT_EQ(d.text(QStringLiteral("Model")), QStringLiteral("AFEM"));
    EXPECT_EQ(d.text(QStringLiteral("Titol")), QStringLiteral("OPEN DE PRIMAVERA"));
    EXPECT_EQ(d.text(QStringLiteral("Lloc")), QStringLiteral("Girona"));
    EXPECT_EQ(d.text(QStringLiteral("Data")), QStringLiteral("12-13 abril"));
    EXPECT_EQ(d[QStringLiteral("Concurs")].toInt(), 5);
    EXPECT_EQ(d[QStringLiteral("NumGm")].toInt(), 6);
    EXPECT_EQ(d[QStringLiteral("NumPar")].toInt(), 4);
    EXPECT_EQ(d[QStringLiteral("NumNt")].toInt(), 2);
    EXPECT_EQ(d[QStringLiteral("SelNotesEquips")].toInt(), 1);
    EXPECT_EQ(d[QStringLiteral("NumNotesEquips")].toInt(), 5);
    EXPECT_EQ(d[QStringLiteral("NotaMaximaD")].toDouble(), 0.0);
    EXPECT_EQ(d[QStringLiteral("NotaMaximaE")].toDouble(), 10.0);
    EXPECT_EQ(d[QStringLiteral("RanquinCat")].toInt(), 0);
    EXPECT_EQ(d[QStringLiteral("Desempat")].toInt(), 1);
    EXPECT_EQ(d[QStringLiteral("QInd")].toInt(), 16);     // from the settings
    EXPECT_EQ(d[QStringLiteral("QApa")].toInt(), 8);      // no setting: the template's
    EXPECT_EQ(d[QStringLiteral("QAgrupar")].toInt(), 0);  // "OpFed" 2: per federation
    EXPECT_EQ(d[QStringLiteral("TipusRot")].toInt(), 1);  // the template's
    EXPECT_EQ(d[QStringLiteral("1LogoNom")].toByteArray(), QByteArray("LOGO"));
    // Checks the shape alone, since the content differs from one creation to the next: three parts
    // separated by blanks, like the 'X 1/1/2020 10:00:00' that makeSource writes.
    EXPECT_EQ(d.text(QStringLiteral("Id_Compe")).split(QLatin1Char(' ')).size(), 3);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Jutges")), 0); // no D judge: no panel
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Grup) FROM Grups")).toString(), QStringLiteral("(Cap)"));

    EXPECT_EQ(s_.FitxerCompeticio, r.target);
    EXPECT_EQ(s_.TitolCompeticio, QStringLiteral("OPEN DE PRIMAVERA"));
    EXPECT_EQ(s_.ModeSalt, 2);
    EXPECT_EQ(s_.OpcioNumGm, 6);
    EXPECT_FALSE(s_.OpcioRanquinCat);
    EXPECT_TRUE(s_.OpcioDesempat);
    EXPECT_FALSE(s_.OpcioQualificacio);
    EXPECT_EQ(s_.OpcioValorApaAfa, 0); // the new file's: none, whatever the competition open before had
    // The wizard's choices are written back to the settings as well: perCategory false becomes "0"
    // and tieBreaks true becomes "1".
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("CrearCompeCate")), QStringLiteral("0"));
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("DesferEmpats")), QStringLiteral("1"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(',')).toStdString();
    // An ordinary creation runs through without a single question. A prompt here would mean that
    // some step took an error or confirmation path.
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// The added apparatus is the new file's own, as every other option: the one of the competition
// open before would offer an apparatus (F2, its entry panel, its ranks) the new file does not have.
TEST_F(CreateCompetitionTest, TheAddedApparatusIsTheNewFilesOwn)
{
    struct Case {
        const char* what;
        bool copy;
        // An invalid QVariant is bound as NULL, which gives the case of a source whose field is
        // empty as opposed to one holding 0. Both must end as 0 in the state.
        QVariant sourceValue; // ValorApaAfa of the competition copied
        qint16 before;        // the competition open before
        qint16 after;
    };
    // In each row the value before differs from the value expected after, so a state that was
    // simply left untouched fails the case.
    const Case cases[] = {
        {"from the template, after one with an added apparatus", false, {}, 2, 0},
        {"a copy of one with an added apparatus, after one without", true, 3, 0, 3},
        {"a copy of one without (the field empty), after one with", true, {}, 2, 0},
        {"a copy of one without (0), after one with", true, 0, 4, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives each pass its own target, because a creation refuses a name that
        // already exists. The source built below shares the number: nova2.mdb is copied from
        // font2.mdb.
        NewCompetitionRequest r = request(QStringLiteral("nova%1.mdb").arg(++n));
        if (c.copy) {
            r.source = makeSource({{10, 1, 0, 0, 0, 0, 0}}, false, QStringLiteral("font%1.mdb").arg(n));
            // The temporary connection is gone at the end of this statement, so the changed option
            // is in the file before the creation copies it.
            Database::open(r.source)->exec(QStringLiteral("UPDATE Dades SET ValorApaAfa = ?"), {c.sourceValue});
        }
        // The previous pass left s_ describing its own new file. Starting again from old_ keeps
        // the cases independent, with just the option under test set to the value before.
        s_ = old_;
        s_.OpcioValorApaAfa = c.before;
        ASSERT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Created);
        EXPECT_EQ(s_.OpcioValorApaAfa, c.after);
        EXPECT_EQ(Database::open(r.target)->scalar(QStringLiteral("SELECT IFNULL(ValorApaAfa, 0) FROM Dades")).toInt(),
                  c.after);
    }
}

// Checks the panel twice: first as the plain list that defaultJudgesPanel returns, then as the
// rows a creation writes from the same choices.
TEST_F(CreateCompetitionTest, DefaultJudgesPanel)
{
    struct Case {
        int d, e;
        bool line, timer;
        QStringList vault, bars, floor;
    };
    // Vault gets a line judge, bars and beam a timer, floor both, after the D and E seats. With no
    // D judge the whole panel is empty, even though six E judges, line and timer are asked for.
    const Case cases[] = {
        {1, 5, true, true,
         {"D-1", "E-1", "E-2", "E-3", "E-4", "E-5", "L-1"},
         {"D-1", "E-1", "E-2", "E-3", "E-4", "E-5", "TEM"},
         {"D-1", "E-1", "E-2", "E-3", "E-4", "E-5", "L-1", "TEM"}},
        {2, 1, false, false, {"D-1", "D-2", "E-1"}, {"D-1", "D-2", "E-1"}, {"D-1", "D-2", "E-1"}},
        {0, 6, true, true, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto panel = defaultJudgesPanel(c.d, c.e, c.line, c.timer);
        // Indexed directly by apparatus number 1 to 4, so the array has five places and index 0
        // stays unused. The judges' names are numbered through the whole panel and do not start
        // again at each apparatus.
        QStringList seats[5];
        for (size_t i = 0; i < panel.size(); ++i) {
            EXPECT_EQ(panel[i].name, QStringLiteral("Jutgessa %1").arg(i + 1));
            seats[panel[i].apparatus] << panel[i].seat;
        }
        EXPECT_EQ(seats[1], c.vault) << c.d << c.e;
        EXPECT_EQ(seats[2], c.bars);
        EXPECT_EQ(seats[3], c.bars); // beam is seated like bars
        EXPECT_EQ(seats[4], c.floor);
    }
    // One D and five E judges make 6 seats; vault, bars and beam add one each and floor adds two:
    // 7 + 7 + 7 + 8 = 29.
    EXPECT_EQ(defaultJudgesPanel(1, 5, true, true).size(), 29u);

    // Written into the new file with the apparatus names of the current language.
    NewCompetitionRequest r = request();
    r.dJudges = 1;
    r.eJudges = 5;
    r.lineJudges = r.timerJudges = true;
    ASSERT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Created);
    auto db = Database::open(r.target);
    // Ordering by rowid gives back the order of insertion, so the first row is the first vault
    // seat and the last row is the floor timer, number 29.
    const auto rows = db->select(QStringLiteral("SELECT Nom, NumJut, Aparell, NumAparell FROM Jutges ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 29u);
    EXPECT_EQ(rows.front().text(QStringLiteral("Nom")), QStringLiteral("Jutgessa 1"));
    EXPECT_EQ(rows.front().text(QStringLiteral("Aparell")), QStringLiteral("Salt"));
    EXPECT_EQ(rows.back().text(QStringLiteral("Nom")), QStringLiteral("Jutgessa 29"));
    EXPECT_EQ(rows.back().text(QStringLiteral("NumJut")), QStringLiteral("TEM"));
    EXPECT_EQ(rows.back().text(QStringLiteral("Aparell")), QStringLiteral("Terra"));
    EXPECT_EQ(rows.back()[QStringLiteral("NumAparell")].toInt(), 4);
}

TEST_F(CreateCompetitionTest, CopyWithNothingTickedKeepsOnlyTheGymnasts)
{
    const QString source = makeSource({{10, 1, 0, 0, 0, 0, 0}, {11, 0, 1, 0, 0, 0, 1}});
    // Keeps every byte of the source to compare after the creation: copying, clearing and
    // upgrading must all happen on another file. The lambda closes the file again before the
    // creation starts.
    const QByteArray before = [&] { QFile f(source); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    NewCompetitionRequest r = request();
    r.source = source;
    r.sourceName = QStringLiteral("SOURCE.MDB");
    r.dJudges = 1;
    r.eJudges = 1;

    ASSERT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Created);

    auto db = Database::open(r.target);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM gim")), 2);
    // One query covers a field of each kind, such as group, score, rank, finalist mark and team
    // total. A single value left in either gymnast makes the count differ from 0.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM gim WHERE Grup IS NOT NULL OR Salt1 IS NOT NULL OR "
                                        "Total IS NOT NULL OR RanTot IS NOT NULL OR QTot IS NOT NULL OR "
                                        "EquipTotal IS NOT NULL")),
              0);
    for (const char* table : {"Entrenador", "Rot", "Horari", "PenEquip"})
        EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)), 0) << table;
    // The source had three groups. Dropping them must still leave the '(Cap)' row that a
    // competition made from the template has too.
    EXPECT_EQ(db->select(QStringLiteral("SELECT Grup FROM Grups")).size(), 1u);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Grup FROM Grups")).toString(), QStringLiteral("(Cap)"));
    // The source's judge is gone; the wizard's default panel is there.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Jutges")), 8);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Jutges WHERE Nom = 'Anna'")), 0);
    const Row d = db->select(QStringLiteral("SELECT * FROM Dades")).front();
    // The source has 2. Because the order of passage is not copied, the rotation type goes back to
    // the template's 1, while options that do not depend on the order stay.
    EXPECT_EQ(d[QStringLiteral("TipusRot")].toInt(), 1);
    EXPECT_EQ(d[QStringLiteral("Concurs")].toInt(), 5); // the source's options stay
    EXPECT_EQ(d.text(QStringLiteral("Titol")), QStringLiteral("OPEN DE PRIMAVERA"));
    EXPECT_NE(d.text(QStringLiteral("Id_Compe")), QStringLiteral("X 1/1/2020 10:00:00"));
    EXPECT_EQ(s_.ModeSalt, 2);
    EXPECT_FALSE(s_.OpcioRanquinCat);
    EXPECT_TRUE(s_.OpcioQualificacio); // the copy's, no classify
    const QByteArray after = [&] { QFile f(source); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(before, after);
}

TEST_F(CreateCompetitionTest, CopyOfTheOrderWithoutResultsLeavesEveryPlacePending)
{
    NewCompetitionRequest r = request();
    r.source = makeSource({{10, 1, 0, 0, 0, 0, 0}});
    r.copy.order = true;
    ASSERT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Created);
    auto db = Database::open(r.target);
    // Four places of the one gymnast plus the two rest places. The order is kept whole and just
    // its contents are cleared.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot")), 6);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE EXPEXE IS NOT NULL OR J1EXE IS NOT NULL "
                                        "OR TOTAL IS NOT NULL OR Veri <> 0")),
              0);
    // The score log of the copy starts again: its first validation is number 1.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE NumCon IS NOT NULL")), 0);
    // Control goes back to 0 on the gymnast's four places, whereas the two rest places, which have
    // nothing to be scored, keep their 1.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE Aparell < 5 AND Control = 0")), 4);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE Aparell >= 5 AND Control = 1")), 2);
    // The timetable and the rotation type travel with the order: with it ticked the row and the
    // value 2 arrive, while the copy with nothing ticked has no timetable and type 1.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Horari")), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT TipusRot FROM Dades")).toInt(), 2);
}

TEST_F(CreateCompetitionTest, ACopyWithoutResultsEmptiesTheAddedApparatusAndTheTypedValues)
{
    // A source whose added apparatus counts in the all-around, with its results, rank, team
    // value and finalist mark, and order-of-passage rows holding a typed D above the maximum,
    // the difficulty calculator's values and a no-score mark.
    const QStringList gymnastFields = {QStringLiteral("ApaAfaD"),   QStringLiteral("ApaAfaE"),
                                       QStringLiteral("ApaAfaP"),   QStringLiteral("ApaAfaT"),
                                       QStringLiteral("RanApaAfa"), QStringLiteral("EquipApaAfa"),
                                       QStringLiteral("QAfa")};
    const QStringList passageFields = {QStringLiteral("CTCEXE"), QStringLiteral("CTCEXE2"), QStringLiteral("A"),
                                       QStringLiteral("B"),      QStringLiteral("C"),       QStringLiteral("D"),
                                       QStringLiteral("E"),      QStringLiteral("F"),       QStringLiteral("G"),
                                       QStringLiteral("RC"),     QStringLiteral("VE")};
    // Builds a condition that is true for a row holding at least one of the fields: for A and B it
    // reads A IS NOT NULL OR B IS NOT NULL, with the names quoted. Counting with it finds a
    // leftover in whichever column it sits.
    auto anyHeld = [](const QStringList& fields) {
        QStringList tests;
        for (const QString& f : fields)
            tests << Database::quoted(f) + QStringLiteral(" IS NOT NULL");
        return tests.join(QStringLiteral(" OR "));
    };
    // The pass with results copied is the counterpart of the other: it proves that the same
    // queries do find the values when they are there, so a count of 0 really means cleared.
    for (const bool results : {false, true}) {
        SCOPED_TRACE(results ? "results copied" : "results not copied");
        NewCompetitionRequest r = request(results ? QStringLiteral("amb.mdb") : QStringLiteral("sense.mdb"));
        // Gymnast 103 gets no added apparatus below. That is why the copy with results is expected
        // to show 2 gymnasts holding such values but 3 with a total.
        r.source = makeSource({{101, 1, 0, 0, 0, 0, 0}, {102, 0, 0, 0, 0, 0, 0}, {103, 0, 0, 0, 0, 0, 0}}, true,
                              results ? QStringLiteral("font-amb.mdb") : QStringLiteral("font-sense.mdb"));
        {
            auto db = Database::open(r.source);
            db->exec(QStringLiteral("UPDATE Dades SET ValorApaAfa = 2, NomApaAfa = 'Tramp'"));
            db->exec(QStringLiteral("UPDATE gim SET ApaAfaD = '4.000', ApaAfaE = '8.000', ApaAfaP = '0.000', "
                                    "ApaAfaT = '12.000', RanApaAfa = '1', EquipApaAfa = '12.000', QAfa = 1 "
                                    "WHERE Dorsal IN (101, 102)"));
            // Touches a single row, the vault place of gymnast 101, hence the expected count of 1
            // when results are copied.
            db->exec(QStringLiteral("UPDATE Rot SET CTCEXE = '7.500', CTCEXE2 = '7.000', A = '2', B = '1', C = '1', "
                                    "D = '1', E = '0', F = '0', G = '0', RC = '0.200', VE = '0.5', NoPuntuar = 1 "
                                    "WHERE Num = 101 AND Aparell = 1"));
        }
        r.copy.order = true;
        r.copy.results = results;
        ASSERT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Created);
        auto db = Database::open(r.target);
        EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM gim WHERE ") + anyHeld(gymnastFields)),
                  results ? 2 : 0);
        EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE ") + anyHeld(passageFields)),
                  results ? 1 : 0);
        // Tested with <> 0 and apart from the other fields, so a mark cleared to 0 and one cleared
        // to NULL both pass.
        EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE NoPuntuar <> 0")), results ? 1 : 0);

        // The new competition's all-around totals, recounted with its own added apparatus.
        ASSERT_EQ(s_.OpcioValorApaAfa, 2);
        // The recount builds the totals from whatever scores the file holds. If clearing had
        // missed any part that counts, a total would reappear here; with nothing left, none of the
        // three gymnasts may get one.
        Transaction t(*db);
        recountFile(*db, RecountOptions::fromState(s_), true);
        t.commit();
        EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM gim WHERE Total IS NOT NULL")), results ? 3 : 0);
    }
}

TEST_F(CreateCompetitionTest, CopyWithEverythingTickedKeepsItAll)
{
    NewCompetitionRequest r = request();
    r.source = makeSource({{10, 1, 0, 0, 0, 0, 0}});
    // Filled by position, so these values depend on the order of the fields in the copy options. A
    // field added in the middle would shift the ticks without any error where the types still
    // convert.
    r.copy = {false, 2, true, true, true, true, true, true};
    ASSERT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Created);
    auto db = Database::open(r.target);
    // The leading blank belongs to the stored text. A copy must carry it over as it is and not
    // rewrite the number.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Total FROM gim")).toString(), QStringLiteral(" 42.000"));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE NumCon IS NOT NULL")), 4);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Grup FROM gim")).toString(), QStringLiteral("G1"));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Grups")), 3);
    // The one judge is the source's Anna. When judges are copied, the wizard's panel must not be
    // added to them.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Jutges")), 1); // no default panel added
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Entrenador")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM PenEquip")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE Control = 1")), 6);
}

// The finals stages: who stays, by stage and reserves.
TEST_F(CreateCompetitionTest, ClassifyKeepsTheFinalistsOfTheStage)
{
    // 10 all-around finalist; 11 all-around reserve; 12 bars reserve only; 13 vault finalist,
    // beam reserve; 14 member of a qualified team; 15 nothing.
    const std::vector<Gymnast> gymnasts = {
        {10, 1, 0, 0, 0, 0, 0}, {11, 2, 0, 0, 0, 0, 0}, {12, 0, 0, 2, 0, 0, 0},
        {13, 0, 1, 0, 2, QVariant(), 0}, {14, 0, 0, 0, 0, 0, 1}, {15, 0, 0, 0, 0, 0, 0}};
    struct Case {
        int stage;
        bool reserves;
        std::set<int> kept;
    };
    // Stage 2 goes by the all-around mark, 3 by the apparatus marks, 4 by the team mark and 1 by
    // all of them. Reserves add the marks of 2: in stage 3, gymnast 13 stays by vault with or
    // without them, but 12, with a 2 for bars, just with them. Gymnast 15 is in no expected set.
    const Case cases[] = {
        {2, false, {10}},
        {2, true, {10, 11}},
        {3, false, {13}},
        {3, true, {12, 13}},
        {4, true, {14}},
        {1, false, {10, 13, 14}},
        {1, true, {10, 11, 12, 13, 14}},
    };
    int n = 0;
    for (const Case& c : cases) {
        NewCompetitionRequest r = request(QStringLiteral("final%1.mdb").arg(++n));
        r.source = makeSource(gymnasts, true, QStringLiteral("source%1.mdb").arg(n));
        r.copy.classify = true;
        r.copy.stage = c.stage;
        r.copy.reserves = c.reserves;
        r.copy.results = true;
        r.copy.order = true;
        // Classifying with the results ticked asks one question, whether to erase them. The answer
        // must be queued before the call, and No keeps the scores that the checks below read.
        prompter.script({Answer::No}); // keep the results
        CreationServices services;
        // The source already has its finalists, so the individual services may stay empty. The
        // team steps do nothing here, which leaves the team marks exactly as makeSource wrote
        // them.
        services.teamResults = services.rankTeams = services.qualifyTeams = [](Database&, ProgramState&) {};
        ProgramState s = old_;
        ASSERT_EQ(DESARCOMPETICIO(r, s, services), CreationResult::Created) << c.stage;
        auto db = Database::open(r.target);
        std::set<int> kept;
        for (const Row& row : db->select(QStringLiteral("SELECT Dorsal FROM gim")))
            kept.insert(row[QStringLiteral("Dorsal")].toInt());
        EXPECT_EQ(kept, c.kept) << "stage " << c.stage << " reserves " << c.reserves;
        // The contest number of the copy becomes the stage asked for, replacing the source's 5.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Concurs FROM Dades")).toInt(), c.stage);
        // Rest places are dropped when classifying even though the order is copied. They need this
        // check of their own: their Num is NULL, and in SQL a NULL compared by NOT IN with a
        // filled list is not true, so the next query would not count them.
        EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE Aparell >= 5")), 0);
        EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE Num NOT IN (SELECT Dorsal FROM gim)")), 0);
        // Both the source and the competition open before had this option on. The new final has
        // yet to designate its own finalists, so it must come out off.
        EXPECT_FALSE(s.OpcioQualificacio);
        if (c.stage == 3 && c.reserves) {
            // Kept for bars alone: only her bars result and her bars places stay.
            const Row g = db->select(QStringLiteral("SELECT * FROM gim WHERE Dorsal = 12")).front();
            EXPECT_EQ(g.text(QStringLiteral("Parale")), QStringLiteral("11.000"));
            EXPECT_EQ(g.text(QStringLiteral("RanPar")), QStringLiteral("2"));
            for (const char* f : {"Salt1", "TotalSalt", "Barra", "Terra", "Total", "RanTot", "RanSal", "RanBar"})
                EXPECT_TRUE(g[QString::fromLatin1(f)].isNull()) << f;
            EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE Num = 12")), 1);
            // Reads the apparatus of the one row left rather than a count: 2, the bars place of
            // gymnast 12.
            EXPECT_EQ(count(*db, QStringLiteral("SELECT Aparell FROM Rot WHERE Num = 12")), 2);
            // A mark left empty keeps that apparatus: 13 keeps floor, loses bars and beam.
            const Row h = db->select(QStringLiteral("SELECT * FROM gim WHERE Dorsal = 13")).front();
            // Gymnast 13 has vault 1, bars 0, beam 2 and floor null. With reserves on, vault, beam
            // and floor keep their scores and bars alone is emptied; the null counts as not
            // decided, which is different from 0.
            EXPECT_EQ(h.text(QStringLiteral("Salt1")), QStringLiteral("12.000"));
            EXPECT_EQ(h.text(QStringLiteral("Barra")), QStringLiteral("10.000")); // beam reserve counts here
            EXPECT_TRUE(h[QStringLiteral("Parale")].isNull());
            EXPECT_EQ(h.text(QStringLiteral("Terra")), QStringLiteral("9.000"));
        }
        if (c.stage == 1) {
            // Kept by the all-around test: every apparatus stays.
            const Row g = db->select(QStringLiteral("SELECT * FROM gim WHERE Dorsal = 10")).front();
            EXPECT_EQ(g.text(QStringLiteral("Total")), QStringLiteral(" 42.000"));
            EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM Rot WHERE Num = 10")), 4);
        }
        if (c.stage == 4) {
            // The same holds for a team member: her own marks are all 0, yet her results stay
            // because the team mark keeps her.
            const Row g = db->select(QStringLiteral("SELECT * FROM gim WHERE Dorsal = 14")).front();
            EXPECT_EQ(g.text(QStringLiteral("Total")), QStringLiteral(" 42.000"));
        }
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().text,
                  QStringLiteral("ATENCIÓ : Hi ha gimnastes amb resultats. Vols esborrar-los ?"));
        // Forgets this pass's question, since each pass expects to find exactly one.
        prompter.clear();
    }
}

TEST_F(CreateCompetitionTest, ClassifyWithResultsCanStillEraseThem)
{
    NewCompetitionRequest r = request();
    r.source = makeSource({{10, 1, 0, 0, 0, 0, 0}});
    r.copy.classify = true;
    r.copy.results = true;
    prompter.script({Answer::Yes});
    // Works without any service because the source is already qualified. The gymnast is still
    // there while her QTot is gone, so the marks have to be read for the selection before they are
    // erased.
    ASSERT_EQ(DESARCOMPETICIO(r, s_, CreationServices{}), CreationResult::Created);
    auto db = Database::open(r.target);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM gim")), 1);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Total FROM gim")).isNull());
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT QTot FROM gim")).isNull());
}

// A source whose finalists were never designated: the copy is ranked and qualified with its
// own options, before the walk, on the work file; the program's state is not used.
TEST_F(CreateCompetitionTest, ClassifyDesignatesFinalistsWithTheCopysOwnOptions)
{
    NewCompetitionRequest r = request();
    // With the flag off and QTot null for both, nobody is a finalist yet, so the creation has to
    // call the ranking and qualifying services itself.
    r.source = makeSource({{10, QVariant(), 0, 0, 0, 0, 0}, {11, QVariant(), 0, 0, 0, 0, 0}}, false);
    r.copy.classify = true;
    r.copy.stage = 1;
    QStringList calls;
    CreationServices services;
    // The upgrade is handed the work file: not the target, but a file in the target's folder.
    // Under the final name there is nothing to see until the creation has finished.
    services.upgrade = [&](const QString& file, const ProgramState&) {
        calls << QStringLiteral("upgrade");
        EXPECT_NE(file, r.target);
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(r.target).absolutePath());
    };
    // Makes a service that notes its name and checks the options it receives. The name is captured
    // by value because the argument is a temporary that no longer exists when the service runs;
    // the other variables outlive the call and are captured by reference.
    auto record = [&](const QString& name) {
        return [&, name](Database& db, ProgramState& options) {
            calls << name;
            // The options passed belong to the work file and are separate from s_. The values
            // below come from the copy: per category off and 5 gymnasts, where the open
            // competition has it on and 9.
            EXPECT_EQ(options.FitxerCompeticio, db.path());
            EXPECT_NE(options.FitxerCompeticio, old_.FitxerCompeticio);
            EXPECT_FALSE(options.OpcioRanquinCat); // the copy's, not the open file's
            EXPECT_EQ(options.OpcioNumGm, 5);
            EXPECT_EQ(options.ModeSalt, 2);
            // Acts as the real step would, naming gymnast 11 a finalist in the work file. Gymnast
            // 10 keeps a null mark and must be dropped by the selection that follows.
            if (name == QStringLiteral("qualify"))
                db.exec(QStringLiteral("UPDATE gim SET QTot = 1 WHERE Dorsal = 11"));
        };
    };
    services.rankIndividuals = record(QStringLiteral("rank"));
    services.qualifyGymnasts = record(QStringLiteral("qualify"));
    services.teamResults = record(QStringLiteral("teams"));
    services.rankTeams = record(QStringLiteral("teamRanks"));
    services.qualifyTeams = record(QStringLiteral("teamQualify"));
    // Runs last, when the state already points to the finished file, so whatever is hooked in here
    // can work on the new competition.
    services.afterCreated = [&](ProgramState& s) {
        calls << QStringLiteral("after");
        EXPECT_EQ(s.FitxerCompeticio, r.target);
    };

    ASSERT_EQ(DESARCOMPETICIO(r, s_, services), CreationResult::Created);
    // The full sequence, for a stage that covers individuals and teams: first the structure is
    // upgraded, then individuals are ranked and qualified, then the same is done for teams, and
    // the final hook closes it.
    EXPECT_EQ(calls, (QStringList{"upgrade", "rank", "qualify", "teams", "teamRanks", "teamQualify", "after"}));
    auto db = Database::open(r.target);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Dorsal) FROM gim")).toString(), QStringLiteral("11"));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Total FROM gim")).isNull()); // results not copied
}

// An older source is brought to the current structure before anything else reads it: its
// clearing, its finals walk and the ranking of the copy see the current fields.
TEST_F(CreateCompetitionTest, AnOlderSourceIsUpgradedFirst)
{
    const QString source = path(QStringLiteral("v1.mdb"));
    createDatabase(DatabaseKind::Competition, source, oldestVersion(DatabaseKind::Competition));
    {
        auto db = Database::open(source);
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Total) VALUES (10, 'Anna', ' 40.000')"));
    }
    NewCompetitionRequest r = request();
    r.source = source;
    // No upgrade service is given, and the file must still reach version 36. An empty service
    // therefore does not mean that the upgrade is skipped.
    ASSERT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Created);
    auto db = Database::open(r.target);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 36);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 10")).isNull());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Titol FROM Dades")).toString(), QStringLiteral("OPEN DE PRIMAVERA"));

    // A source of version 25 that never marked finalists: classified on the upgraded copy.
    const QString v25 = path(QStringLiteral("v25.mdb"));
    createDatabase(DatabaseKind::Competition, v25, oldestVersion(DatabaseKind::Competition));
    UpgradeOptions to25;
    // There is no direct way used here to create a database of version 25, so the oldest one is
    // made and its upgrade stopped on the way.
    to25.stopAt = 25;
    to25.programFolder = programFolder();
    ASSERT_TRUE(upgradeDatabase(DatabaseKind::Competition, v25, to25).ok);
    {
        auto db25 = Database::open(v25);
        // Guards the test itself: if version 25 already had this field, finding it later in the
        // copy would prove nothing about the upgrade.
        ASSERT_FALSE(db25->hasColumn(QStringLiteral("gim"), QStringLiteral("QAfa")));
        db25->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (10, 'Anna'), (11, 'Berta')"));
    }
    NewCompetitionRequest f = request(QStringLiteral("final.mdb"));
    f.source = v25;
    f.copy.classify = true;
    f.copy.stage = 2;
    CreationServices services;
    bool ranked = false;
    services.rankIndividuals = [&](Database& copy, ProgramState& options) {
        ranked = true;
        EXPECT_TRUE(copy.hasColumn(QStringLiteral("gim"), QStringLiteral("QAfa")));
        // An exact comparison is fine, because 10 has an exact representation as a float.
        EXPECT_TRUE(options.OpcioNotaMaximaE == 10.0f); // read from the upgraded copy
    };
    // Marks gymnast 10 as finalist and 11 as neither, so stage 2 must leave 10 alone in the file.
    services.qualifyGymnasts = [](Database& copy, ProgramState&) {
        copy.exec(QStringLiteral("UPDATE gim SET QTot = CASE Dorsal WHEN 10 THEN 1 ELSE 0 END"));
    };
    ProgramState s = old_;
    ASSERT_EQ(DESARCOMPETICIO(f, s, services), CreationResult::Created);
    // The expectations on the upgraded copy sit inside the service. Without this check they would
    // pass unnoticed if the service were not called at all.
    EXPECT_TRUE(ranked);
    auto fin = Database::open(f.target);
    EXPECT_EQ(fin->scalar(QStringLiteral("SELECT group_concat(Dorsal) FROM gim")).toString(), QStringLiteral("10"));
    EXPECT_EQ(fin->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 36);
}

TEST_F(CreateCompetitionTest, FailureLeavesNoFileAndTheOldCompetitionOpen)
{
    // Each case starts from a valid request and lets arrange break one thing in it or in the
    // services. The last two fields are the result expected and the kind of the last prompt shown.
    struct Case {
        const char* what;
        std::function<void(NewCompetitionRequest&, CreationServices&)> arrange;
        CreationResult result;
        PromptKind asked;
    };
    const Case cases[] = {
        {"the upgrade fails",
         [](NewCompetitionRequest&, CreationServices& s) {
             // The request has no source here, so this also shows that the upgrade step runs for a
             // file made from the template.
             s.upgrade = [](const QString&, const ProgramState&) { throw DbError(DbErrorKind::Other, QStringLiteral("disk full")); };
         },
         CreationResult::Failed, PromptKind::Error},
        {"the designation of finalists fails",
         [this](NewCompetitionRequest& r, CreationServices& s) {
             r.source = makeSource({{10, QVariant(), 0, 0, 0, 0, 0}}, false, QStringLiteral("unq.mdb"));
             r.copy.classify = true;
             s.rankIndividuals = [](Database&, ProgramState&) {};
             // Writes to the work file before it throws, so the failure comes with a change half
             // done. None of it may reach the target's name.
             s.qualifyGymnasts = [](Database& db, ProgramState&) {
                 db.exec(QStringLiteral("UPDATE gim SET QTot = 1"));
                 throw DbError(DbErrorKind::Busy, QStringLiteral("locked"));
             };
         },
         CreationResult::Failed, PromptKind::Error},
        {"no ranking to designate finalists",
         [this](NewCompetitionRequest& r, CreationServices&) {
             // Finalists are missing and no service can designate them. This must end as an error;
             // going on would mean selecting by marks that do not exist.
             r.source = makeSource({{10, QVariant(), 0, 0, 0, 0, 0}}, false, QStringLiteral("unq2.mdb"));
             r.copy.classify = true;
         },
         CreationResult::Failed, PromptKind::Error},
        {"the source is no database",
         [this](NewCompetitionRequest& r, CreationServices&) {
             r.source = path(QStringLiteral("text.mdb"));
             // The file can be copied without trouble and fails when it is read as a database, so
             // the error comes after the work file exists and that file has to be removed.
             test::writeFile(r.source, QByteArray(4096, 'x'));
         },
         CreationResult::Failed, PromptKind::Error},
        {"the source cannot be copied",
         [this](NewCompetitionRequest& r, CreationServices&) {
             r.source = makeSource({}, true, QStringLiteral("s5.mdb"));
             // The folder does not exist, so the copy itself fails. That is the one case that
             // offers another try, and giving up counts as Cancelled, not Failed.
             r.target = path(QStringLiteral("missing folder/nova.mdb"));
         },
         CreationResult::Cancelled, PromptKind::RetryCancel},
    };
    for (const Case& c : cases) {
        // Every case uses the same target name except the last. It works because a failure leaves
        // no file; one left behind would make the next creation fail for an existing target
        // instead of its own cause.
        NewCompetitionRequest r = request();
        r.sourceName = QStringLiteral("SOURCE.MDB");
        CreationServices services;
        c.arrange(r, services);
        ProgramState s = old_;
        EXPECT_EQ(DESARCOMPETICIO(r, s, services), c.result) << c.what;
        EXPECT_FALSE(QFileInfo::exists(r.target)) << c.what;
        EXPECT_TRUE(leftovers().isEmpty()) << c.what << leftovers().join(QLatin1Char(',')).toStdString();
        // The state must come back unchanged: the program still has the old competition open, and
        // a mix of old path and new options would make it work on that file with wrong rules.
        EXPECT_EQ(s.FitxerCompeticio, old_.FitxerCompeticio) << c.what;
        EXPECT_EQ(s.TitolCompeticio, old_.TitolCompeticio) << c.what;
        EXPECT_EQ(s.OpcioNumGm, old_.OpcioNumGm) << c.what;
        ASSERT_FALSE(prompter.asked().isEmpty()) << c.what;
        EXPECT_EQ(prompter.asked().back().kind, c.asked) << c.what;
        prompter.clear();
    }
}

TEST_F(CreateCompetitionTest, CopyFailureOffersRetryWithTheSourceName)
{
    NewCompetitionRequest r = request();
    r.source = makeSource({});
    r.sourceName = QStringLiteral("SOURCE.MDB");
    // The folder stays missing, so the second try fails like the first. The scripted Retry then
    // leads to a second prompt, and Cancel ends it.
    r.target = path(QStringLiteral("missing folder/nova.mdb"));
    prompter.script({Answer::Retry, Answer::Cancel});
    EXPECT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Cancelled);
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked().front().title, QStringLiteral("Control Obrir Fitxer"));
    // The message shows the sourceName of the request, here in capitals, and not the path of the
    // file being copied.
    EXPECT_EQ(prompter.asked().front().text, QStringLiteral("SOURCE.MDB\t\t\nAquest competició està oberta."));
}

TEST_F(CreateCompetitionTest, AnExistingTargetIsNeverOverwritten)
{
    NewCompetitionRequest r = request();
    // Any file at the target's path blocks the creation, not just a competition: this one holds
    // plain text and must come out byte for byte the same.
    test::writeFile(r.target, "keep me");
    EXPECT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Failed);
    QFile f(r.target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    ASSERT_EQ(prompter.asked().size(), 1);
    // The message shows the file name in capitals and without its folder: nova.mdb becomes
    // NOVA.MDB.
    EXPECT_EQ(prompter.asked().front().text, QStringLiteral("La Competició NOVA.MDB ja existeix."));
    EXPECT_EQ(s_.FitxerCompeticio, old_.FitxerCompeticio);
}

TEST_F(CreateCompetitionTest, WorkFilesOfACreationCutShortAreRemovedByTheNextOne)
{
    struct Left {
        const char* name;
        bool stale;   // untouched for an hour
        bool removed; // by the next creation
    };
    // A file goes if it is old enough and its name is a tilde, any text or none, a hyphen,
    // lower-case hex digits and .tmp, with or without -journal. So ~Regional 2026-9f.tmp goes
    // although another competition left it, while a missing tilde, capitals in the hex part or a
    // further ending keeps the file.
    const Left files[] = {
        {"~Nova-1a2b3c4d.tmp", true, true},
        {"~Nova-1a2b3c4d.tmp-journal", true, true},
        {"~Regional 2026-9f.tmp", true, true},
        {"~-00c0ffee.tmp", true, true},
        {"~Nova-0badcafe.tmp", false, false},    // a creation still under way
        {"~Nova-0badcafe.tmp-journal", false, false},
        {"~notes.tmp", true, false},             // not of the creation's pattern
        {"Nova-1a2b3c4d.tmp", true, false},
        {"~Nova-1a2b3c4d.tmp.bak", true, false},
        {"~Nova-1A2B3C4D.tmp", true, false},
    };
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const Left& l : files) {
        const QString file = path(QString::fromUtf8(l.name));
        ASSERT_TRUE(test::writeFile(file, "left behind"));
        if (l.stale) {
            // Qt changes a file's time just while the file is open. Nothing is written through
            // this handle, so the hour-old time is not replaced by the current one.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
        }
    }
    QDir(path(QString())).mkpath(QStringLiteral("other"));
    // Its name and age would qualify it for removal, but it lies in a subfolder. The clearing must
    // stay within the folder of the target.
    const QString elsewhere = path(QStringLiteral("other/~Nova-1a2b3c4d.tmp"));
    ASSERT_TRUE(test::writeFile(elsewhere, "another folder"));
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }

    ASSERT_EQ(DESARCOMPETICIO(request(QStringLiteral("Nova.mdb")), s_), CreationResult::Created);

    for (const Left& l : files)
        EXPECT_EQ(QFileInfo::exists(path(QString::fromUtf8(l.name))), !l.removed) << l.name;
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Nova.mdb"))));
}

TEST_F(CreateCompetitionTest, ANameHoldingAControlCharacterIsRefusedBeforeAnyFileIsWritten)
{
    // Line feed, tab, the code 1 and the code 127 stand for both ends of the control characters.
    // They are refused anywhere in the name, also right before the extension.
    for (const char* name : {"No\nva.mdb", "Nova\t.mdb", "Nova\x01.mdb", "Nova\x7f.mdb"}) {
        SCOPED_TRACE(QString::fromLatin1(name).toHtmlEscaped().toStdString());
        prompter.clear();
        // The listing includes hidden files and is sorted by name, so equal lists before and after
        // mean that neither a target nor a work file was added.
        const QStringList before = QDir(path(QString())).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(DESARCOMPETICIO(request(QString::fromLatin1(name)), s_), CreationResult::Failed);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        // Compares the part of the message before its first percent sign, where the placeholder
        // begins. The test thus does not depend on how the name is inserted into the text.
        EXPECT_TRUE(prompter.asked()[0].text.startsWith(Texts::get(90001).section(QLatin1Char('%'), 0, 0)));
        EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files | QDir::Hidden), before);
        EXPECT_EQ(s_.FitxerCompeticio, old_.FitxerCompeticio);
    }
}

TEST_F(CreateCompetitionTest, MissingTemplateIsReported)
{
    // This is the template a request without a source is built from. With it removed, the creation
    // must end in one message and without a target file.
    QFile::remove(Paths::inProgram(QStringLiteral("Gim~¬.mdb")));
    NewCompetitionRequest r = request();
    EXPECT_EQ(DESARCOMPETICIO(r, s_), CreationResult::Failed);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().front().title, QStringLiteral("Nom del Fitxer"));
    EXPECT_EQ(prompter.asked().front().text, QStringLiteral("Error en el nom del fitxer."));
    EXPECT_FALSE(QFileInfo::exists(r.target));
}

} // namespace
