// The options dialog's values and the save of a query file.

#include "window_fixture.h"

#include "app/own_club.h"
#include "common/settings.h"
#include "queries/options_form.h"
#include "queries/query_list.h"
#include "queries/query_save.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kta;

namespace {

// The form tests take a QueryOptionsForm through load or activate, some edits, and then cancel or
// accept, and look at its values without a window. The save tests further down hand the options,
// the competition list and the program state to DESARCONSULTA, then open the resulting file and
// check that the state and the list follow it.
class QueryOptionsFormTest : public test::QueryWindowFixture {};

// Starts with two listed competitions, A unmarked and B marked, neither of them numbered yet, and
// a work file ready to be saved.
class QuerySaveTest : public test::QueryWindowFixture {
protected:
    void SetUp() override
    {
        test::QueryWindowFixture::SetUp();
        list.append({QStringLiteral("A"), path(QStringLiteral("A.mdb")), false, {}});
        list.append({QStringLiteral("B"), path(QStringLiteral("B.mdb")), true, {}});
        // A save takes its contents from this work file; without it there is nothing to save, as a
        // later test shows.
        workFile();
        // The hooks only count their calls, so a test can tell that a good save runs each of them
        // once and a refused one leaves the recent files alone.
        hooks.addToRecentFiles = [this] { ++recent; };
        hooks.refreshMenus = [this] { ++menus; };
    }
    QuerySaveResult save(const QString& name) { return DESARCONSULTA(path(name), options, list, state(), hooks); }

    QueryListModel list;
    QueryOptions options;
    QuerySaveHooks hooks;
    int recent = 0;
    int menus = 0;
};

} // namespace

TEST_F(QueryOptionsFormTest, TheNumberOfBestResultsChosenInTheList)
{
    QueryOptionsForm form;
    form.activate(0);
    EXPECT_FALSE(form.listEnabled);
    EXPECT_EQ(form.values.kindEnabled, (std::array<bool, 4>{false, false, false, false}));

    // The number is set before activate, which then finds it in the list: "2" is index 1.
    form.setTxNum(QStringLiteral("2"), 3);
    form.values.OpNotesPunts = 1;
    form.activate(3);
    EXPECT_EQ(form.listEntries, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(form.listSelection, 1);
    // The first argument is a list index, so 2 means the entry "3". All three competitions then
    // count, kind 1 is no longer available, and the choice moves to kind 0.
    EXPECT_EQ(form.choose(2, 3), QueryOptionsForm::Focus::Kind);
    EXPECT_EQ(form.values.OpNotesPunts, 0);
    EXPECT_EQ(form.values.kindEnabled, (std::array<bool, 4>{true, false, true, false}));
    // The caption carries the chosen number, 3, and not the index 2.
    EXPECT_EQ(form.excludeCaption(),
              QStringLiteral("Excloure gimnastes que hagin participat en menys de 3  Competicions"));
    // Index 1 is the entry "2", fewer than the three competitions, so all four kinds are enabled
    // again.
    form.choose(1, 3);
    EXPECT_EQ(form.values.kindEnabled, (std::array<bool, 4>{true, true, true, true}));
}

TEST_F(QueryOptionsFormTest, BandLimitsOnLeavingAndCancel)
{
    QueryOptionsForm form;
    form.activate(2);
    struct Case {
        QString typed;
        QString stored;
    };
    for (const Case& c : {Case{QStringLiteral("150"), QStringLiteral("150%")}, Case{QStringLiteral("1000"), QStringLiteral("100%")},
                          Case{QString(), QStringLiteral("0%")}}) {
        form.leavePerMax(c.typed);
        EXPECT_EQ(form.values.TxPerMax, c.stored) << c.typed.toStdString();
    }
    // The upper band starts just above the upper limit: 150 + 1 = 151.
    form.leavePerMax(QStringLiteral("150"));
    EXPECT_EQ(form.captions().start, QStringLiteral("151%"));
    // An emptied lower limit counts as 0, which leaves a lower band from 0% to 0%.
    form.leavePerMin(QString());
    EXPECT_TRUE(form.captions().lower.startsWith(QStringLiteral("De 0% a 0% ")));

    QueryOptionsForm other;
    other.activate(2);
    other.leavePerMin(QStringLiteral("60"));
    other.values.ChPunts = false;
    other.values.ChPercent = false;
    // Cancel takes the lower limit from 60% back to 79% and ticks both boxes again, unlike
    // ChDesempat in the next test, which survives it.
    other.cancel(2);
    EXPECT_EQ(other.values.TxPerMin, QStringLiteral("79%"));
    EXPECT_TRUE(other.values.ChPunts);
    EXPECT_TRUE(other.values.ChPercent);
}

TEST_F(QueryOptionsFormTest, TieBreaksAreRememberedForTheNextQuery)
{
    QueryOptionsForm form;
    form.load(state());
    EXPECT_FALSE(form.values.ChDesempat);
    form.values.ChDesempat = true;
    form.cancel(0);
    EXPECT_TRUE(form.values.ChDesempat); // Cancel keeps the choice but does not store it
    EXPECT_TRUE(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("DesferEmpatsConsul")).isEmpty());
    form.accept();
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("DesferEmpatsConsul")), QStringLiteral("1"));
    // A new form shares nothing with the first one, so the tick it loads can only come from the
    // stored preference.
    QueryOptionsForm next;
    next.load(state());
    EXPECT_TRUE(next.values.ChDesempat);
    // An open query has its own.
    state().FitxerCompeticio = path(QStringLiteral("Q.mdb"));
    state().EsFitxerConsulta = 1;
    state().OpcioDesempat = false;
    QueryOptionsForm open;
    open.load(state());
    EXPECT_FALSE(open.values.ChDesempat);
}

TEST_F(QuerySaveTest, TheOptionsGoIntoTheSavedFileWhichBecomesTheOpenQuery)
{
    // Every option set here is looked up again in the Dades row of the saved file.
    options.ChPunts = false;
    options.ChPuntsCate = false;
    options.ChPuntsApa = true;
    options.OpNotesPunts = 3;
    options.TxNum = QStringLiteral("2");
    options.ChExclou = true;
    options.ChValor = false;
    options.ChDuplicar = true;
    options.ChMarcar = true;
    options.subTeams = false;
    options.ChPercent = false;
    options.ChPerMillor = false;
    options.ChDesempat = true;
    options.TxPerMin = QStringLiteral("60%");
    options.TxPerMax = QStringLiteral("150%");
    {
        // The club record is kept in the program's own General.mdb; the save copies its logo into
        // the query, where it is checked as 1LogoNom. The inner scope closes the database before
        // the save.
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        OwnClubRecord club;
        club.values[1] = QStringLiteral("CG Test");
        club.logo = QByteArray("logo bytes");
        saveOwnClub(*general, club);
    }
    state().OpcioValorApaAfa = 2; // the competition open before had an added apparatus
    const QuerySaveResult r = save(QStringLiteral("Season 2026.mdb"));
    ASSERT_TRUE(r.saved) << lastText().toStdString();
    // A successful save leaves no work file behind.
    EXPECT_FALSE(QFile::exists(queryFiles::workPath()));
    auto db = Database::open(path(QStringLiteral("Season 2026.mdb")));
    const Row d = *db->firstRow(QStringLiteral("Dades"));
    // Ticks are stored as 1 or 0, the limits lose their percent sign ("60%" becomes 60), and the
    // title is the file name in capitals without its extension.
    const QList<std::pair<const char*, QVariant>> expected = {
        {"SiNoPunts", 0}, {"SiPuntsCate", 0}, {"SiPuntsApa", 1}, {"OpNotes", 3}, {"TxNum", QStringLiteral("2")},
        {"ChExclou", 1}, {"ChValor", 0}, {"Duplicar", 1}, {"MarcarExcloses", 1}, {"SiEquip", 0}, {"PerPercent", 0},
        {"PerMillor", 0}, {"Desempat", 1}, {"PerMin", 60}, {"PerMax", 150}, {"Titol", QStringLiteral("SEASON 2026")},
        {"Model", QStringLiteral("CFEM")}};
    // Both sides are compared as text, so the type a column gives back does not matter.
    for (const auto& [field, value] : expected)
        EXPECT_EQ(d.value(QString::fromLatin1(field)).toString(), value.toString()) << field;
    EXPECT_EQ(d.value(QStringLiteral("1LogoNom")).toByteArray(), QByteArray("logo bytes"));
    EXPECT_EQ(state().FitxerCompeticio, path(QStringLiteral("Season 2026.mdb")));
    EXPECT_EQ(state().EsFitxerConsulta, 1);
    EXPECT_EQ(state().TitolCompeticio, QStringLiteral("SEASON 2026"));
    EXPECT_EQ(state().ModeSalt, 1);
    EXPECT_TRUE(state().OpcioDesempat);
    EXPECT_EQ(state().OpcioNumGm, 5);
    EXPECT_EQ(state().OpcioValorApaAfa, 0) << "a query has no added apparatus";
    // The list follows the saved file: numbers, and the mark of the competition with exclusions.
    EXPECT_EQ(list.entry(0).id, QStringLiteral("1"));
    EXPECT_FALSE(list.entry(0).marked);
    EXPECT_EQ(list.entry(1).id, QStringLiteral("2"));
    EXPECT_TRUE(list.entry(1).marked);
    EXPECT_EQ(recent, 1);
    EXPECT_EQ(menus, 1);
}

// A listed competition without gymnasts gets no row in the saved file: the other entries
// still take their own numbers and marks, found by their files, and it keeps none.
TEST_F(QuerySaveTest, TheListFollowsTheSavedCompetitionsByFileAcrossAnEmptyOne)
{
    list.clear();
    // This entry starts with a mark and an old number 7, so the test shows that both are cleared
    // and not just left untouched.
    list.append({QStringLiteral("EMPTY"), path(QStringLiteral("Empty.mdb")), true, QStringLiteral("7")});
    list.append({QStringLiteral("A"), path(QStringLiteral("A.mdb")), false, {}});
    list.append({QStringLiteral("B"), path(QStringLiteral("B.mdb")), false, {}});
    {
        // As the build numbers them: the empty competition's number 1 is not used.
        auto work = Database::open(queryFiles::workPath());
        work->exec(QStringLiteral("DELETE FROM Competicio"));
        work->exec(QStringLiteral("DELETE FROM Notes"));
        // The numbers start at 2. Matching by position would give 2 to EMPTY and 3 to A; matching
        // by path gives them to A and B.
        test::insertRow(*work, QStringLiteral("Competicio"), {{"Competicio", QStringLiteral("A")}, {"Path", path("A.mdb")}, {"Id_Compe", 2}});
        test::insertRow(*work, QStringLiteral("Competicio"), {{"Competicio", QStringLiteral("B")}, {"Path", path("B.mdb")}, {"Id_Compe", 3}});
        test::insertRow(*work, QStringLiteral("Notes"), {{"cognoms", QStringLiteral("X")}, {"Licencia", 100}, {"Id_Compe", 2}, {"Exclou", 0}});
        // Only competition 3 has an excluded row, so B must come out marked although it was listed
        // unmarked: the mark follows the saved rows, not the old list.
        test::insertRow(*work, QStringLiteral("Notes"), {{"cognoms", QStringLiteral("Y")}, {"Licencia", 101}, {"Id_Compe", 3}, {"Exclou", 1}});
    }
    ASSERT_TRUE(save(QStringLiteral("Season.mdb")).saved) << lastText().toStdString();
    const std::pair<const char*, bool> expected[] = {{"", false}, {"2", false}, {"3", true}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.entry(i).id, QString::fromLatin1(expected[i].first)) << i;
        EXPECT_EQ(list.entry(i).marked, expected[i].second) << i;
    }
}

TEST_F(QuerySaveTest, AnEmptiedLowerLimitKeepsTheTemplatesValue)
{
    options.TxPerMin.clear();
    ASSERT_TRUE(save(QStringLiteral("Q.mdb")).saved);
    auto db = Database::open(path(QStringLiteral("Q.mdb")));
    // The emptied limit is not written as 0; the field stays null, while the upper limit is still
    // saved as 99.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT PerMin FROM Dades")).isNull());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PerMax FROM Dades")).toInt(), 99);
}

TEST_F(QuerySaveTest, RefusedNamesKeepTheWorkFileAndTheExistingFile)
{
    competition(QStringLiteral("Competition.mdb"), QStringLiteral("Comp"));
    // A rhythmic query is refused with its own message, different from that of a competition.
    competition(QStringLiteral("Rhythmic.mdb"), QStringLiteral("R"), {}, QStringLiteral("CRIT"));
    // The extension alone is not enough: the contents are examined before a file may be replaced.
    test::writeFile(path(QStringLiteral("Text.mdb")), "plain text");
    struct Case {
        QString name;
        QString message;
    };
    const QList<Case> cases = {
        {QStringLiteral("Competition.mdb"), QStringLiteral("El fitxer COMPETITION.MDB és una competició i no es pot substituir.")},
        {QStringLiteral("Rhythmic.mdb"), QStringLiteral("El fitxer RHYTHMIC.MDB és una Consulta de gimnàstica rítmica esportiva i no es pot substituir.")},
        {QStringLiteral("Text.mdb"), QStringLiteral("Aquest fitxer no és QUORIX o bé està defectuos.")},
        {QStringLiteral("GENERAL.mdb"), QStringLiteral("GENERAL.MDB : ÉS UNA PARAULA CLAU DEL SISTEMA I NO ES POT UTILITZAR.")},
    };
    for (const Case& c : cases) {
        QFile f(path(c.name));
        // A file that cannot be opened gives empty contents here, so the comparison after the save
        // also covers a name for which no file exists yet.
        const QByteArray before = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        EXPECT_FALSE(save(c.name).saved) << c.name.toStdString();
        EXPECT_EQ(lastText(), c.message);
        // The work file survives each refusal, so the query can still be saved under another name.
        EXPECT_TRUE(QFile::exists(queryFiles::workPath()));
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before);
        f.close();
    }
    EXPECT_FALSE(save(QString()).saved); // the dialog was cancelled
    EXPECT_EQ(recent, 0);
}

TEST_F(QuerySaveTest, ReplacingAQueryAsksFirstAndReplacingTheOpenOneClosesItFirst)
{
    // The old query lists one competition and the work file two, so the count tells which one is
    // on disk: still 1 after No, 2 after Yes.
    const QString old = savedQuery(QStringLiteral("Old.mdb"), {{QStringLiteral("Z"), path(QStringLiteral("Z.mdb"))}});
    prompter.script({Answer::No});
    EXPECT_FALSE(save(QStringLiteral("Old.mdb")).saved);
    EXPECT_EQ(lastText(), QStringLiteral("La consulta OLD.MDB ja existeix.\t\nVols substituir-la ?"));
    EXPECT_EQ(Database::open(old)->scalar(QStringLiteral("SELECT count(*) FROM Competicio")).toInt(), 1);

    // Makes the file about to be replaced the open query, the case in which it has to be closed
    // first.
    state().FitxerCompeticio = old;
    state().EsFitxerConsulta = 1;
    prompter.script({Answer::Yes});
    // Created just before the save so that it sees the steps of that save.
    test::DiskSteps disk;
    ASSERT_TRUE(save(QStringLiteral("Old.mdb")).saved);
    // The saved query reaches the disk before it takes the old one's name.
    EXPECT_TRUE(disk.replacedDurably(old));
    EXPECT_EQ(Database::open(old)->scalar(QStringLiteral("SELECT count(*) FROM Competicio")).toInt(), 2);
    EXPECT_EQ(state().FitxerCompeticio, old);
    EXPECT_EQ(state().TitolCompeticio, QStringLiteral("OLD"));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(path(QString())).entryList({QStringLiteral(".quorix-save-*")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(QuerySaveTest, AMissingWorkFileIsAnErrorInTheName)
{
    // Without a work file the save reports an error in the name and does not create an empty
    // query.
    queryFiles::removeWorkFile();
    EXPECT_FALSE(save(QStringLiteral("Q.mdb")).saved);
    EXPECT_EQ(lastText(), QStringLiteral("Error en el nom del fitxer."));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Q.mdb"))));
}

TEST_F(QuerySaveTest, ACopyThatFailsKeepsTheWorkFileAndSaysWhy)
{
    // The folder does not exist, so the copy cannot be made.
    EXPECT_FALSE(save(QStringLiteral("No folder/Q.mdb")).saved);
    // Only the start is compared, because the reason that follows depends on the failure.
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("No s'ha pogut desar la consulta; el fitxer de treball es conserva :")))
        << lastText().toStdString();
    EXPECT_TRUE(QFile::exists(queryFiles::workPath()));
    // The state still names no open file: it moves to the new query only once the save has
    // succeeded.
    EXPECT_TRUE(state().FitxerCompeticio.isEmpty());
}
