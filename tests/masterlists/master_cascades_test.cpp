// Renames and deletions in the lists edited in the grid (categories, federations, judge and
// coach categories) and in the territorial federations window: every table that names the
// value follows, or is cleared, and a refusal or a Cancel changes nothing anywhere.

#include "common/print_request.h"
#include "common/row_cursor.h"
#include "masterlists/grid_editing.h"
#include "masterlists/list_definitions.h"
#include "masterlists/master_lists_window.h"
#include "masterlists/masterlists_hooks.h"
#include "masterlists/sub_teams.h"
#include "masterlists/territorial_window.h"
#include "master_fixture.h"
#include "typed_ahead.h"

#include <QAction>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>

using namespace kta;
using namespace kta::test;

// Drives the real list windows against a test database and checks that renames and deletions reach
// the tables that name the value. A test fills the tables with categories or federations, scripts
// the answers to the coming questions, acts on a window, then compares the questions asked and
// reads the tables back with SQL. The database and the prompter come from the fixture and are
// shared by the windows of a test, so answers are scripted before the action and cleared between
// rounds. Rows have to be in the tables before a window reads its list. A cell edit goes through
// setData, which may ask or refuse, and then postRow, which writes the row and its cascades.
class MasterCascadesTest : public MasterWindowFixture {
protected:
    std::unique_ptr<Form7> openList(int list)
    {
        auto w = std::make_unique<Form7>();
        w->show();
        w->showList(list);
        return w;
    }
    // Types a value into the cell of the row named `row` (by the list's name field) and leaves the
    // row, which stores it.
    static bool edit(RowTableModel& model, const QString& nameField, const QString& row, const QString& field,
                     const QString& value)
    {
        const int r = model.findRow(model.columnOf(nameField), row);
        // An EXPECT, because GoogleTest's ASSERT macros can't be used in a function that returns a
        // value.
        EXPECT_GE(r, 0) << row.toStdString();
        // A refusal or a Cancel already shows here, while the cell takes the value. The row is
        // then not posted, so true means that both the cell and the write went through.
        if (!model.setData(model.index(r, model.columnOf(field)), value))
            return false;
        return model.postRow(r).ok();
    }
    // A NULL reads as an empty string here, so the checks that need to tell them apart call isNull
    // on scalar instead.
    QString text(const QString& sql) { return scalar(sql).toString(); }

    // Infantil is used by gymnast 1 as first category, by gymnast 2 as second and by the man,
    // gymnast 3, whose link the women's list must leave alone. Base is a group holding both other
    // categories.
    void categories()
    {
        addCategory(QStringLiteral("Infantil"));
        addCategory(QStringLiteral("Aleví"));
        addCategory(QStringLiteral("Base"), true);
        addGymnast(1, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, QStringLiteral("Infantil"));
        addGymnast(2, QStringLiteral("Puig"), QStringLiteral("Berta"), {}, QStringLiteral("Aleví"));
        db->exec(QStringLiteral("UPDATE Gimnasta SET categoria2 = 'Infantil' WHERE licencia = 2"));
        addPerson(QStringLiteral("Gimnasta"), {3, QStringLiteral("Mas"), QStringLiteral("Joan"), {}, QStringLiteral("Infantil"), false, QStringLiteral("Mas")});
        db->exec(QStringLiteral("INSERT INTO CategoriaGrup (Grup, categoria, Fem) VALUES ('Base', 'Infantil', 1), ('Base', 'Aleví', 1)"));
        // The two age rules name the categories in opposite order, so a cascade that handled one
        // of the two columns would leave an old name behind.
        db->exec(QStringLiteral("INSERT INTO CategoriaAuto (Categoria1, De, A, Categoria2, Fem) VALUES ('Infantil', 2012, 2013, 'Aleví', 1), "
                                "('Aleví', 2014, 2015, 'Infantil', 1)"));
    }
    // Catalana (FCG) is a national federation and Girona (FGI) a territorial one under it, linked
    // by Ter = FCG. Egara names both, Sabadell just the national one. Of the judges, the woman
    // belongs to Catalana and the man to Girona, so the counts in the questions show which rows
    // were looked at.
    void federations()
    {
        addFederation(QStringLiteral("Catalana"), QStringLiteral("FCG"));
        addFederation(QStringLiteral("Girona"), QStringLiteral("FGI"), QStringLiteral("FCG"));
        addFederation(QStringLiteral("Madrileña"), QStringLiteral("FMG"));
        db->exec(QStringLiteral("INSERT INTO Club (Club, licencia, Federacio, Fed, Territorial, ter, Fem) VALUES "
                                "('Egara', 5, 'Catalana', 'FCG', 'Girona', 'FGI', 1), ('Sabadell', 6, 'Catalana', 'FCG', NULL, NULL, 1)"));
        db->exec(QStringLiteral("INSERT INTO Jutges (Jutges, licencia, Federacio, fed, categoria, Fem) VALUES "
                                "('Vidal, Carla', 1, 'Catalana', 'FCG', 'Nacional', 1), ('Soler, Pau', 2, 'Girona', 'FGI', 'Nacional', 0)"));
        db->exec(QStringLiteral("UPDATE Jutges SET Mas = 1 WHERE licencia = 2"));
        addGymnast(1, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
        db->exec(QStringLiteral("UPDATE Gimnasta SET fed = 'FCG'"));
    }
};

TEST_F(MasterCascadesTest, ACategoryRenamedIsFollowedWhereverWomenNameIt)
{
    categories();
    prompter.script({Answer::Ok});
    auto w = openList(ListCategories);
    // The trailing blank is part of the test: the checks below expect "Infantil A" without it in
    // the category and in the tables that follow.
    EXPECT_TRUE(edit(*w->model(), QStringLiteral("Categoria"), QStringLiteral("Infantil"), QStringLiteral("Categoria"),
                     QStringLiteral("Infantil A ")));
    ASSERT_EQ(prompter.asked().size(), 1);
    // The 2 are gymnast 1, by her first category, and gymnast 2, by her second. The man with the
    // same category is not counted and, further down, keeps the old name.
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Hi ha 2 gimnastes amb la categoria INFANTIL.\r\n") + Texts::get(444));
    EXPECT_EQ(text(QStringLiteral("SELECT categoria FROM Gimnasta WHERE licencia = 1")), QStringLiteral("Infantil A"));
    EXPECT_EQ(text(QStringLiteral("SELECT categoria2 FROM Gimnasta WHERE licencia = 2")), QStringLiteral("Infantil A"));
    EXPECT_EQ(text(QStringLiteral("SELECT categoria FROM Gimnasta WHERE licencia = 3")), QStringLiteral("Infantil")); // men's
    EXPECT_EQ(column(QStringLiteral("SELECT categoria FROM CategoriaGrup ORDER BY categoria")),
              (QStringList{QStringLiteral("Aleví"), QStringLiteral("Infantil A")}));
    // Ordered by the starting year, the rules read back as 2012 and 2014. The new name has to
    // appear on the left in one and on the right in the other.
    EXPECT_EQ(column(QStringLiteral("SELECT Categoria1 || '>' || Categoria2 FROM CategoriaAuto ORDER BY De")),
              (QStringList{QStringLiteral("Infantil A>Aleví"), QStringLiteral("Aleví>Infantil A")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Categoria WHERE Categoria = 'Infantil A'")).toInt(), 1);
}

TEST_F(MasterCascadesTest, ARenameRefusedOrCancelledChangesNothingAnywhere)
{
    categories();
    struct Case {
        const char* what;
        QString newName;
        Answer answer;
        QString message; // the error shown; empty when a question is asked instead
    };
    // ALEVÍ clashes with the stored Aleví, so the comparison ignores case for accented letters
    // too. The name made of two blanks counts as empty. The scripted Ok in these two rows gives no
    // way past the error.
    const QList<Case> cases = {
        {"cancelled", QStringLiteral("Juvenil"), Answer::Cancel, {}},
        {"the name of another category", QStringLiteral("ALEVÍ"), Answer::Ok, QStringLiteral("La Categoria ALEVÍ ja existeix.")},
        {"a name emptied", QStringLiteral("  "), Answer::Ok, QStringLiteral("Error: No has posat el nom.")},
    };
    auto w = openList(ListCategories);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        prompter.script({c.answer});
        EXPECT_FALSE(edit(*w->model(), QStringLiteral("Categoria"), QStringLiteral("Infantil"), QStringLiteral("Categoria"),
                          c.newName));
        // One prompt in each round: the rename question when it is cancelled, or the error, in
        // which case the question must not follow.
        ASSERT_EQ(prompter.asked().size(), 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
            EXPECT_EQ(prompter.asked()[0].text, c.message);
        }
        // The three rows are gymnast 1 by categoria, gymnast 2 by categoria2 and the man, so a
        // partial cascade in either column would lower the count.
        EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Gimnasta WHERE categoria = 'Infantil' OR categoria2 = 'Infantil'")),
                  QStringList{QStringLiteral("3")});
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Categoria WHERE Categoria = 'Infantil'")).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CategoriaAuto WHERE Categoria1 = 'Infantil'")).toInt(), 1);
    }
    // A category nobody uses is renamed without a question.
    prompter.clear();
    addCategory(QStringLiteral("Sènior"));
    // The new category went straight into the table while the window was open, so its model has to
    // be read again before findRow can see the row.
    w->rereadList();
    EXPECT_TRUE(edit(*w->model(), QStringLiteral("Categoria"), QStringLiteral("Sènior"), QStringLiteral("Categoria"),
                     QStringLiteral("Absoluta")));
    EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(MasterCascadesTest, AJudgeOrCoachCategoryRenamedReachesEveryDiscipline)
{
    db->exec(QStringLiteral("INSERT INTO CategoriaJut (CategoriaJut, selec) VALUES ('Nacional', 1)"));
    db->exec(QStringLiteral("INSERT INTO CategoriaEntrena (CategoriaEntrena, selec) VALUES ('Nivell 1', 1)"));
    // One judge has Fem set and the other Mas. Both must be counted and renamed, unlike the
    // gymnasts, where a category renamed in the women's list leaves the men alone.
    db->exec(QStringLiteral("INSERT INTO Jutges (Jutges, licencia, categoria, Fem, Mas) VALUES ('A, B', 1, 'Nacional', 1, 0), "
                            "('C, D', 2, 'Nacional', 0, 1)"));
    // The coach has Fem at 0, so a cascade limited to women would find nobody and ask nothing.
    db->exec(QStringLiteral("INSERT INTO Entrenador (Entrenador, licencia, categoria, Fem, Mas) VALUES ('E, F', 1, 'Nivell 1', 0, 1)"));
    struct Case {
        int list;
        const char* field;
        const char* from;
        const char* to;
        const char* check;
        const char* question;
    };
    const QList<Case> cases = {
        {ListJudgeCategories, "CategoriaJut", "Nacional", "Internacional", "SELECT count(*) FROM Jutges WHERE categoria = 'Internacional'",
         "Hi ha 2 jutgesses amb la categoria NACIONAL."},
        {ListCoachCategories, "CategoriaEntrena", "Nivell 1", "Nivell 2", "SELECT count(*) FROM Entrenador WHERE categoria = 'Nivell 2'",
         "Hi ha 1 entrenadors amb la categoria NIVELL 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        prompter.clear();
        prompter.script({Answer::Ok});
        auto w = openList(c.list);
        EXPECT_TRUE(edit(*w->model(), QString::fromLatin1(c.field), QString::fromUtf8(c.from), QString::fromLatin1(c.field),
                         QString::fromUtf8(c.to)));
        ASSERT_EQ(prompter.asked().size(), 1);
        // The start of the text is enough here: it carries the count and the old name in capitals,
        // and a general question follows it.
        EXPECT_TRUE(prompter.asked()[0].text.startsWith(QString::fromUtf8(c.question)));
        EXPECT_EQ(scalar(QString::fromUtf8(c.check)).toInt(), c.list == ListJudgeCategories ? 2 : 1);
    }
}

TEST_F(MasterCascadesTest, AFederationsNameAndAbbreviationFollowIntoItsClubsJudgesAndTerritorialFederations)
{
    // The name typed twice and the abbreviation, in the same row, before the row is left: each
    // rename is asked from the stored value, and both go with the row when it is stored.
    federations();
    // Three answers for three edits: the name typed twice and the abbreviation. Each setData asks
    // on its own, before the row is stored.
    prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
    auto w = openList(ListFederations);
    RowTableModel& m = *w->model();
    // Catalana and Madrileña. Girona has a parent in Ter and is left to the territorial window.
    EXPECT_EQ(m.rowCount(), 2); // national federations only
    const int row = m.findRow(m.columnOf(QStringLiteral("Federacio")), QStringLiteral("Catalana"));
    EXPECT_TRUE(m.setData(m.index(row, m.columnOf(QStringLiteral("Federacio"))), QStringLiteral("Federació")));
    EXPECT_TRUE(m.setData(m.index(row, m.columnOf(QStringLiteral("Federacio"))), QStringLiteral("Federació Catalana")));
    EXPECT_TRUE(m.setData(m.index(row, m.columnOf(QStringLiteral("abre"))), QStringLiteral("FCAT")));
    // Agreeing to the questions has not touched the clubs yet. The cascades wait for postRow, so a
    // row that is abandoned leaves no club with a name that was not stored.
    EXPECT_EQ(text(QStringLiteral("SELECT Federacio FROM Club WHERE licencia = 5")), QStringLiteral("Catalana"));
    ASSERT_TRUE(m.postRow(row).ok()); // the row left
    ASSERT_EQ(prompter.asked().size(), 3);
    // The second question still says CATALANA and not the name typed first, because it starts from
    // the stored value. The 2 clubs are Egara and Sabadell; the 1 judge is the woman, since the
    // man belongs to Girona.
    EXPECT_EQ(prompter.asked()[1].text,
              QStringLiteral("Hi ha 2 equips i 1 jutgesses amb la federació CATALANA.\r\n") + Texts::get(447));
    EXPECT_TRUE(prompter.asked()[2].text.startsWith(QStringLiteral("Hi ha 2 equips i 1 jutgesses amb la sigla federativa FCG.")));
    // DISTINCT folds the clubs into one line, so a club left with the old name or the old
    // abbreviation would add a second one.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT Federacio || '/' || Fed FROM Club WHERE licencia <> 0")),
              QStringList{QStringLiteral("Federació Catalana/FCAT")});
    EXPECT_EQ(text(QStringLiteral("SELECT Federacio || '/' || fed FROM Jutges WHERE licencia = 1")),
              QStringLiteral("Federació Catalana/FCAT"));
    EXPECT_EQ(text(QStringLiteral("SELECT fed FROM Gimnasta")), QStringLiteral("FCAT"));
    // Girona hangs from its parent by the abbreviation. If Ter kept FCG after the rename, it would
    // belong to no federation.
    EXPECT_EQ(text(QStringLiteral("SELECT Ter FROM Federacio WHERE abre = 'FGI'")), QStringLiteral("FCAT"));
}

TEST_F(MasterCascadesTest, AnAbbreviationNoClubOrJudgeUsesStillCarriesItsGymnastsAndCoaches)
{
    addFederation(QStringLiteral("Madrileña"), QStringLiteral("FMG"));
    addGymnast(1, QStringLiteral("Roca"), QStringLiteral("Anna"));
    addGymnast(2, QStringLiteral("Puig"), QStringLiteral("Berta"));
    db->exec(QStringLiteral("UPDATE Gimnasta SET fed = 'FMG' WHERE licencia = 1"));
    // The second gymnast has another abbreviation and must keep it, which shows that the update is
    // limited to the rows with the old one.
    db->exec(QStringLiteral("UPDATE Gimnasta SET fed = 'FCG' WHERE licencia = 2"));
    db->exec(QStringLiteral("INSERT INTO Entrenador (Entrenador, licencia, fed) VALUES ('Mas, Joan', 1, 'FMG')"));
    auto w = openList(ListFederations);
    EXPECT_TRUE(edit(*w->model(), QStringLiteral("Federacio"), QStringLiteral("Madrileña"), QStringLiteral("abre"),
                     QStringLiteral("FMAD")));
    // The question counts clubs and judges, and there are none here. The rename goes ahead
    // unasked, but it must still reach the gymnast and the coach.
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT fed FROM Gimnasta WHERE licencia = 1")), QStringLiteral("FMAD"));
    EXPECT_EQ(text(QStringLiteral("SELECT fed FROM Gimnasta WHERE licencia = 2")), QStringLiteral("FCG"));
    EXPECT_EQ(text(QStringLiteral("SELECT fed FROM Entrenador")), QStringLiteral("FMAD"));
}

TEST_F(MasterCascadesTest, AnAbbreviationAnotherFederationHoldsIsRefused)
{
    federations();
    auto w = openList(ListFederations);
    // FGI belongs to Girona, which this grid does not list, so the check has to look in the table
    // and not in the rows shown. The small letters of fmg test that case is ignored.
    for (const char* taken : {"FGI", "fmg"}) {
        SCOPED_TRACE(taken);
        prompter.clear();
        EXPECT_FALSE(edit(*w->model(), QStringLiteral("Federacio"), QStringLiteral("Catalana"), QStringLiteral("abre"),
                          QString::fromLatin1(taken)));
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text,
                  QStringLiteral("Hi ha 1 Federació amb la sigla federativa %1.").arg(QString::fromLatin1(taken).toUpper()));
        EXPECT_EQ(text(QStringLiteral("SELECT abre FROM Federacio WHERE Federacio = 'Catalana'")), QStringLiteral("FCG"));
    }
    // Its own abbreviation in other letters is no other federation's.
    prompter.clear();
    prompter.script({Answer::Cancel});
    // The result is left unchecked on purpose: a question may come up and be cancelled here. What
    // matters is that the federation is not reported as a clash with itself.
    edit(*w->model(), QStringLiteral("Federacio"), QStringLiteral("Catalana"), QStringLiteral("abre"), QStringLiteral("fcg"));
    for (const auto& a : prompter.asked())
        EXPECT_NE(a.kind, PromptKind::Error);
}

TEST_F(MasterCascadesTest, DeletingRowsClearsWhatNamesThemAndKeepsTheRowsAnsweredNo)
{
    categories();
    // With this gymnast Aleví has two women, both of whom must still be there after the No.
    addGymnast(4, QStringLiteral("Vila"), QStringLiteral("Dana"), {}, QStringLiteral("Aleví"));
    auto w = openList(ListCategories);
    const int nameColumn = w->model()->columnOf(QStringLiteral("Categoria"));
    const int infantil = w->model()->findRow(nameColumn, QStringLiteral("Infantil"));
    const int alevi = w->model()->findRow(nameColumn, QStringLiteral("Aleví"));
    const int base = w->model()->findRow(nameColumn, QStringLiteral("Base"));
    w->cursor()->selectRow(infantil);
    w->cursor()->selectRow(alevi);
    w->cursor()->selectRow(base);
    // Yes to the deletion; then, in the order of selection, Yes for Infantil's gymnasts and No
    // for Aleví's; the group asks nothing.
    prompter.script({Answer::Yes, Answer::Yes, Answer::No});
    w->MnuEditarEsborrar_Click();
    ASSERT_EQ(prompter.asked().size(), 3);
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Segur que vols esborrar 3 registres ?."));
    EXPECT_TRUE(prompter.asked()[1].text.startsWith(QStringLiteral("Hi han 2 gimnastes amb aquesta categoria.")));
    // The row named (Cap) is not part of the test, so the query leaves it out. Infantil and the
    // group Base are gone, and Aleví stays because its own question got a No.
    EXPECT_EQ(column(QStringLiteral("SELECT Categoria FROM Categoria WHERE Categoria <> '(Cap)' ORDER BY Categoria")),
              QStringList{QStringLiteral("Aleví")});
    // Infantil is gone from the women's gymnasts and its age rule with it; Aleví is untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Gimnasta WHERE (categoria = 'Infantil' OR categoria2 = 'Infantil') "
                                    "AND Fem <> 0"))
                  .toInt(),
              0);
    EXPECT_EQ(text(QStringLiteral("SELECT categoria FROM Gimnasta WHERE licencia = 3")), QStringLiteral("Infantil")); // men's
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Gimnasta WHERE categoria = 'Aleví'")).toInt(), 2);
    // The rule that starts from Infantil went with it. The one that starts from Aleví stays,
    // although its other side named the deleted category.
    EXPECT_EQ(column(QStringLiteral("SELECT Categoria1 FROM CategoriaAuto")), QStringList{QStringLiteral("Aleví")});
    // Both rows belonged to the group Base, so the one naming Aleví goes too, even though Aleví
    // itself is kept.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CategoriaGrup")).toInt(), 0);
    EXPECT_EQ(w->model()->rowCount(), 1);
}

TEST_F(MasterCascadesTest, DeletingAFederationClearsItsWomensClubsAndJudgesAndTakesItsTerritorialOnes)
{
    federations();
    // A federation without an abbreviation names no territorial federation.
    addFederation(QStringLiteral("Sense sigla"), QString());
    // This sets the trap: Madrileña now has an empty Ter. Deleting Sense sigla, whose abbreviation
    // is empty, by matching Ter against it would take Madrileña along.
    db->exec(QStringLiteral("UPDATE Federacio SET Ter = '' WHERE Federacio = 'Madrileña'"));
    auto w = openList(ListFederations);
    for (const char* name : {"Sense sigla", "Catalana"}) {
        SCOPED_TRACE(name);
        prompter.clear();
        // Two answers are scripted in both rounds, for the deletion and for the linked clubs and
        // judges. Sense sigla has no links for the second one to be about.
        prompter.script({Answer::Yes, Answer::Yes});
        // With nothing selected, the command works on the row the cursor is moved to, so each
        // round deletes just its own federation.
        w->cursor()->clearSelection();
        w->moveTo(w->model()->findRow(w->model()->columnOf(QStringLiteral("Federacio")), QString::fromUtf8(name)));
        w->MnuEditarEsborrar_Click();
        EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Segur que vols esborrar el registre de %1 ?.")
                                                .arg(QString::fromUtf8(name).toUpper()));
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE Federacio = ?"), {QString::fromUtf8(name)}).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE Federacio = 'Madrileña'")).toInt(), 1);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE abre = 'FGI'")).toInt(), 0);
    // Egara and Sabadell lose both the name and the abbreviation. Either one left behind would
    // point at a row that no longer exists.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Club WHERE Federacio IS NOT NULL OR Fed IS NOT NULL")).toInt(), 0);
    // Egara's territorial federation went with Catalana: the club names it no longer.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Club WHERE licencia = 5 AND Territorial IS NULL AND ter IS NULL")).toInt(), 1);
    // Checked with isNull, since the link has to be cleared to NULL and not to an empty string.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Federacio FROM Jutges WHERE licencia = 1")).isNull());
    EXPECT_EQ(text(QStringLiteral("SELECT fed FROM Gimnasta")), QStringLiteral("FCG")); // gymnasts keep it
}

// A federation whose clubs and judges all belong to one of its territorial federations: deleting
// it takes the territorial one along, so the question counts them, and Yes leaves no club or judge
// naming a federation that is gone; No keeps everything.
TEST_F(MasterCascadesTest, TheClubsAndJudgesOfTheTerritorialFederationsDeletedWithTheirsAreAskedAboutAndCleared)
{
    struct Case {
        Answer second;
        int federations; // rows left of the two
        bool linksKept;
    };
    for (const Case& c : {Case{Answer::No, 2, true}, Case{Answer::Yes, 0, false}}) {
        SCOPED_TRACE(c.second == Answer::Yes ? "Yes" : "No");
        // Both rounds start from the same rows. The No round keeps its federations, so without
        // this the second round would add them twice.
        db->exec(QStringLiteral("DELETE FROM Federacio WHERE abre IN ('FGCV', 'FALA')"));
        db->exec(QStringLiteral("DELETE FROM Club"));
        db->exec(QStringLiteral("DELETE FROM Jutges"));
        addFederation(QStringLiteral("Valenciana"), QStringLiteral("FGCV"));
        addFederation(QStringLiteral("Alacant"), QStringLiteral("FALA"), QStringLiteral("FGCV"));
        // Both clubs name Alacant and neither names Valenciana, so a count made on the deleted
        // federation alone would find nothing to ask about. Elx has Fem set and Xativa has Mas,
        // which separates what is cleared from what is kept.
        db->exec(QStringLiteral("INSERT INTO Club (Club, licencia, Territorial, ter, Fem, Mas) VALUES "
                                "('Elx', 7, 'Alacant', 'FALA', 1, 0), ('Xativa', 8, 'Alacant', 'FALA', 0, 1)"));
        db->exec(QStringLiteral("INSERT INTO Jutges (Jutges, licencia, Federacio, fed, Fem) VALUES ('Gil, Rosa', 3, 'Alacant', 'FALA', 1)"));
        auto w = openList(ListFederations);
        prompter.clear();
        // The first Yes agrees to the deletion. The second answer, about the linked clubs and
        // judges, decides: a No there takes back the whole deletion, the row the user had already
        // agreed to included.
        prompter.script({Answer::Yes, c.second});
        w->moveTo(w->model()->findRow(w->model()->columnOf(QStringLiteral("Federacio")), QStringLiteral("Valenciana")));
        w->MnuEditarEsborrar_Click();
        ASSERT_EQ(prompter.asked().size(), 2u);
        // The 1 leaves Xativa out, since a men's club is not counted among the women's clubs that
        // lose their link.
        EXPECT_TRUE(prompter.asked()[1].text.startsWith(QStringLiteral("Hi han 1 "))) << prompter.asked()[1].text.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE abre IN ('FGCV', 'FALA')")).toInt(), c.federations);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Club WHERE licencia = 7 AND Territorial = 'Alacant' AND ter = 'FALA'")).toInt(),
                  c.linksKept ? 1 : 0);
        // The judge is linked by Federacio and fed, where the clubs use Territorial and ter, so
        // these are different columns to clear.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Jutges WHERE Federacio = 'Alacant' AND fed = 'FALA'")).toInt(),
                  c.linksKept ? 1 : 0);
        // The men's club keeps its territorial federation, as a men's club keeps a deleted federation.
        EXPECT_EQ(text(QStringLiteral("SELECT Territorial FROM Club WHERE licencia = 8")), QStringLiteral("Alacant"));
    }
}

TEST_F(MasterCascadesTest, TerritorialFederationsAreAddedRenamedAndDeletedWithTheirLinks)
{
    federations();
    // The judge of Girona was stored with Fem at 0. She has to count among the jutgesses for the
    // question below to name one judge beside the club.
    db->exec(QStringLiteral("UPDATE Jutges SET Fem = 1 WHERE licencia = 2"));
    // The window gets the name and abbreviation of the parent and lists the federations whose Ter
    // is that abbreviation, here Girona alone.
    Territorial w(*db, QStringLiteral("Catalana"), QStringLiteral("FCG"));
    ASSERT_EQ(w.model().rowCount(), 1);
    // A new one belongs to the federation, is offered, and takes a name with an apostrophe.
    w.TbEntrena_ButtonClick(1);
    // Button 1 adds the row and leaves the cursor on it, which is how the test learns where it is.
    // Column 2 holds the name in this window.
    const int row = w.cursor().row();
    EXPECT_TRUE(w.model().setData(w.model().index(row, 2), QStringLiteral("Federació d'Osona")));
    EXPECT_TRUE(w.model().postRow(row).ok()); // as leaving the row stores it
    // FCG and 1 were not typed: the new row gets its parent and its selec from the defaults. The
    // doubled apostrophe is SQL's way to write one inside a text.
    EXPECT_EQ(text(QStringLiteral("SELECT Ter || '/' || selec FROM Federacio WHERE Federacio = 'Federació d''Osona'")),
              QStringLiteral("FCG/1"));
    // Renamed: one question names the clubs and the judges.
    prompter.script({Answer::Ok});
    const int girona = w.model().findRow(2, QStringLiteral("Girona"));
    EXPECT_TRUE(w.model().setData(w.model().index(girona, 2), QStringLiteral("Girona i Pirineu")));
    EXPECT_TRUE(w.model().postRow(girona).ok());
    ASSERT_EQ(prompter.asked().size(), 1);
    // The club is Egara, through Territorial, and the judge is the one of Girona, through
    // Federacio. One answer covers both tables.
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(QStringLiteral("Hi ha 1 equips i 1 jutgesses amb la federació GIRONA.")));
    EXPECT_EQ(text(QStringLiteral("SELECT Territorial FROM Club WHERE licencia = 5")), QStringLiteral("Girona i Pirineu"));
    EXPECT_EQ(text(QStringLiteral("SELECT Federacio FROM Jutges WHERE licencia = 2")), QStringLiteral("Girona i Pirineu"));
    // Deleted: its clubs lose it, then the row goes.
    prompter.clear();
    prompter.script({Answer::Yes, Answer::Yes});
    w.cursor().clearSelection();
    // The row is looked up by its new name, because the rename has been stored and the old name
    // would give no row.
    w.cursor().setCurrent(w.model().findRow(2, QStringLiteral("Girona i Pirineu")), 2);
    w.TbEntrena_ButtonClick(2);
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Segur que vols esborrar el registre de GIRONA I PIRINEU ?."));
    // coalesce returns NULL just when both columns are NULL, so one check covers the name and the
    // abbreviation.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT coalesce(Territorial, ter) FROM Club WHERE licencia = 5")).isNull());
    // The one left is the federation added above, which the deletion of its neighbour must not
    // touch.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE Ter = 'FCG'")).toInt(), 1);
    EXPECT_EQ(w.model().rowCount(), 1);
}

TEST_F(MasterCascadesTest, DeleteOnARowWithAnUnsavedChangeDeletesItOrAbandonsTheChangeAsItsWindowSays)
{
    // The master-lists window abandons only its new row and deletes an edited one after the
    // question; the territorial window abandons the change of any row and deletes nothing.
    federations();
    const auto federationRows = [this] { return scalar(QStringLiteral("SELECT count(*) FROM Federacio")).toInt(); };
    const int stored = federationRows();
    {
        // The window lives in its own block so that it is gone, with its pending change, before
        // the territorial window opens on the same tables.
        auto w = openList(ListFederations);
        RowTableModel& m = *w->model();
        const int name = m.columnOf(QStringLiteral("Federacio"));
        const int madrid = m.findRow(name, QStringLiteral("Madrileña"));
        w->cursor()->clearSelection();
        w->moveTo(madrid, name);
        // setValue puts the change in the model without the rename question that setData would
        // bring, so the row is left dirty and the prompts that follow belong to the deletion.
        m.setValue(madrid, name, QStringLiteral("Madrid"));
        prompter.script({Answer::No});
        w->MnuEditarEsborrar_Click();
        ASSERT_EQ(prompter.asked().size(), 1);
        // The question shows MADRID, the unsaved name, because the change is already in the model.
        // Text still being typed in an open cell is treated differently, as the next test shows.
        EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Segur que vols esborrar el registre de MADRID ?."));
        EXPECT_FALSE(w->cursor()->isSelected(madrid)) << "a No takes the row out of the selection";
        EXPECT_EQ(federationRows(), stored);
    }
    prompter.clear();
    Territorial w(*db, QStringLiteral("Catalana"), QStringLiteral("FCG"));
    RowTableModel& m = w.model();
    const int girona = m.findRow(2, QStringLiteral("Girona"));
    // The cursor starts in column 3 so that the check for column 2 at the end proves that the
    // command moved it back to the name.
    w.cursor().setCurrent(girona, 3);
    m.setValue(girona, 2, QStringLiteral("Girona i Pirineu"));
    w.TbEntrena_ButtonClick(2);
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(m.value(girona, 2).toString(), QStringLiteral("Girona"));
    EXPECT_FALSE(m.isRowDirty(girona));
    EXPECT_EQ(w.cursor().column(), 2);
    EXPECT_EQ(federationRows(), stored);
}

// The delete command given while a cell is being typed gives up what is typed before anything
// can store it, whichever way it comes (its key typed in the cell, the toolbar button clicked, the
// menu entry): on the new row nothing is stored and nothing deleted, a row chosen earlier
// included; over a stored row the question names the row as it is stored and No leaves it so. In
// the territorial federations a name being typed over a row is given up: no rename question, no
// rename stored in the federation or in its clubs, and nothing deleted.
TEST_F(MasterCascadesTest, DeleteWhileACellIsTypedGivesUpWhatIsTypedBeforeAnythingStoresIt)
{
    federations();
    // A further national federation, used as the row chosen earlier. Were the delete command to
    // fall back on the selection, the count of rows would show it.
    addFederation(QStringLiteral("Valenciana"), QStringLiteral("FCVA"));
    const auto federationRows = [this] { return scalar(QStringLiteral("SELECT count(*) FROM Federacio")).toInt(); };
    const int stored = federationRows();
    auto w = openList(ListFederations);
    // Keys reach the focused widget of the active window, so without this the typed text could go
    // nowhere and the checks for "nothing stored" would pass for the wrong reason.
    ASSERT_TRUE(shownActive(w.get()));
    RowTableModel& m = *w->model();
    const int name = m.columnOf(QStringLiteral("Federacio"));
    const int shown = m.rowCount();
    enum class Way { KeyInCell, Toolbar, Menu };
    // The three ways differ in who acts first. The key goes to the open cell, while a click or a
    // menu entry comes from outside it, where the cell might store its text on closing. The result
    // must be the same.
    const auto deleteBy = [&](TypedAhead& keys, Way way) {
        switch (way) {
        case Way::KeyInCell: keys.key(Qt::Key_E, Qt::ControlModifier); break;
        case Way::Toolbar: keys.click([&] { return w->TbLlistat->widgetForAction(w->buttons.value(12)); }); break;
        case Way::Menu: keys.queue([&] { w->menuEntries.value(QStringLiteral("MnuEditarEsborrar"))->trigger(); }); break;
        }
    };
    for (const Way way : {Way::KeyInCell, Way::Toolbar, Way::Menu}) {
        SCOPED_TRACE(static_cast<int>(way));
        prompter.clear();
        // A row chosen earlier, which the command on the new row never reaches.
        const int valenciana = m.findRow(name, QStringLiteral("Valenciana"));
        w->cursor()->clearSelection();
        w->moveTo(valenciana, name);
        // Valenciana is both current and selected before the new row is added, so it is the row a
        // deletion would take if the new row were not dealt with first.
        w->cursor()->selectRow(valenciana);
        w->SgLlistat->setFocus();
        TypedAhead keys;
        // The shortcut, the name and the delete command are lined up on the same object and let
        // through by arrive, so nothing may be checked before that call.
        keys.key(Qt::Key_A, Qt::ControlModifier); // a new row, on its name
        keys.type(QStringLiteral("Fed Nova"));
        deleteBy(keys, way);
        keys.arrive();
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE Federacio = 'Fed Nova'")).toInt(), 0);
        EXPECT_EQ(federationRows(), stored);
        // The new row must be gone from the grid as well as absent from the table.
        EXPECT_EQ(m.rowCount(), shown);
        // With the cell closed the focus has to be back on the grid, or the next keys typed would
        // be lost.
        EXPECT_EQ(QApplication::focusWidget(), w->SgLlistat);
    }
    // Over a stored row: the question names it as stored, and No keeps it as it is stored.
    for (const Way way : {Way::KeyInCell, Way::Toolbar}) {
        SCOPED_TRACE(static_cast<int>(way));
        prompter.clear();
        prompter.script({Answer::No});
        w->cursor()->clearSelection();
        w->moveTo(m.findRow(name, QStringLiteral("Madrileña")), name);
        w->SgLlistat->setFocus();
        TypedAhead keys;
        keys.type(QStringLiteral("Madrid")); // the first key opens the cell over the name
        deleteBy(keys, way);
        keys.arrive();
        ASSERT_EQ(prompter.asked().size(), 1);
        // The name shown is the stored one and not the typed Madrid: the cell's text was given up
        // before the question was built.
        EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Segur que vols esborrar el registre de MADRILEÑA ?."));
        // Looked up by its abbreviation, because a search by name would not say what a wrongly
        // stored name had become.
        EXPECT_EQ(column(QStringLiteral("SELECT Federacio FROM Federacio WHERE abre = 'FMG'")),
                  QStringList{QStringLiteral("Madrileña")});
        EXPECT_EQ(m.value(m.findRow(name, QStringLiteral("Madrileña")), name).toString(), QStringLiteral("Madrileña"));
    }

    // The territorial federations: "Terr Q" typed over Girona, then Delete (were a rename asked,
    // OK; were a deletion asked, No).
    prompter.clear();
    prompter.script({Answer::Ok, Answer::No, Answer::No});
    Territorial t(*db, QStringLiteral("Catalana"), QStringLiteral("FCG"));
    ASSERT_TRUE(shownActive(&t));
    t.cursor().setCurrent(t.model().findRow(2, QStringLiteral("Girona")), 2);
    t.SgLlistat->setFocus();
    TypedAhead keys;
    keys.type(QStringLiteral("Terr Q")); // the first key opens the cell over the name
    // The button is found through a function and not passed as a pointer, and the click comes
    // right after the typed text, while the cell is still open.
    keys.click([&] { return t.TbEntrena->widgetForAction(t.buttons.value(2)); });
    keys.arrive();
    EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
    // One check for two failures: a stored rename would read Terr Q, and a deletion would leave
    // the list empty.
    EXPECT_EQ(column(QStringLiteral("SELECT Federacio FROM Federacio WHERE Ter = 'FCG'")), QStringList{QStringLiteral("Girona")});
    EXPECT_EQ(text(QStringLiteral("SELECT Territorial FROM Club WHERE licencia = 5")), QStringLiteral("Girona"));
    // The grid must show the stored name again too, not just the table.
    EXPECT_EQ(t.model().value(t.cursor().row(), 2).toString(), QStringLiteral("Girona"));
    EXPECT_EQ(t.cursor().column(), 2);
}

// A cell opened by F2 and left as it was holds no change of its row: the delete command of the
// territorial federations and of the sub-teams, given from its toolbar button, closes the cell and
// asks its question at once, and Yes deletes the row, as with the cell closed.
TEST_F(MasterCascadesTest, DeleteOverACellOpenedWithNothingTypedAsksAtOnce)
{
    federations();
    db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (5, 0, 'Egara A'), (5, 0, 'Egara B')"));
    // Both windows are built before the table of cases, since the cases hold pointers to their
    // grids, models and cursors and must not outlive them.
    Territorial territorial(*db, QStringLiteral("Catalana"), QStringLiteral("FCG"));
    FitxesEquips teams(*db, 5, QStringLiteral("Egara"));
    struct Case {
        const char* window;
        QWidget* dialog;
        QTableView* grid;
        RowTableModel* model;
        RowCursor* cursor;
        int nameColumn;
        QString row;
        std::function<QWidget*()> deleteButton;
        QList<Answer> answers;
        QString question;
        QString rowsLeft;
    };
    // Girona needs two answers, the deletion and then the club Egara that names it. The sub-team
    // has nothing linked, so one is enough. The row counts are taken by parent or by club, which
    // leaves other rows out.
    const Case cases[] = {
        {"territorial federations", &territorial, territorial.SgLlistat, &territorial.model(), &territorial.cursor(), 2,
         QStringLiteral("Girona"),
         [&] { return territorial.TbEntrena->widgetForAction(territorial.buttons.value(2)); },
         {Answer::Yes, Answer::Yes}, QStringLiteral("Segur que vols esborrar el registre de GIRONA ?."),
         QStringLiteral("SELECT count(*) FROM Federacio WHERE Ter = 'FCG'")},
        {"sub-teams", &teams, teams.SgGrup, &teams.subTeams().model(), &teams.cursor(), teams.subTeams().nameColumn(),
         QStringLiteral("Egara B"), [&] { return teams.TbGrup->widgetForAction(teams.TbGrup->actions().value(1)); },
         {Answer::Yes}, QStringLiteral("Segur que vols esborrar EGARA B ?."),
         QStringLiteral("SELECT count(*) FROM Equips WHERE Id = 5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        prompter.clear();
        prompter.script(c.answers);
        ASSERT_TRUE(shownActive(c.dialog));
        const int before = scalar(c.rowsLeft).toInt();
        const int row = c.model->findRow(c.nameColumn, c.row);
        ASSERT_GE(row, 0);
        c.cursor->clearSelection();
        c.cursor->setCurrent(row, c.nameColumn);
        c.grid->setFocus();
        TypedAhead keys;
        keys.key(Qt::Key_F2);
        keys.arrive();
        // Confirms that an editor sits over the cell. If F2 had not opened it, the click below
        // would test the closed cell and prove nothing new.
        ASSERT_TRUE(c.grid->indexWidget(c.grid->currentIndex())) << "F2 opens the cell";
        keys.click(c.deleteButton);
        keys.arrive();
        // One press has to be enough. If the first click just closed the cell, no question would
        // have been asked by now.
        ASSERT_FALSE(prompter.asked().isEmpty()) << "the first press asks";
        EXPECT_EQ(prompter.asked()[0].text, c.question);
        EXPECT_EQ(scalar(c.rowsLeft).toInt(), before - 1);
        // findRow gives -1 when no row matches, so the grid has dropped the row along with the
        // table.
        EXPECT_EQ(c.model->findRow(c.nameColumn, c.row), -1);
        // The dialog is hidden so that the next one can become the active window and receive the
        // keys.
        c.dialog->hide();
    }
}

// A row added to the federations (of the master lists and of a territorial federation) holds
// only its defaults until a name is typed: it is not written when it becomes current, Delete
// takes it away without a question, and the name typed writes it once, with its defaults.
TEST_F(MasterCascadesTest, AnAddedFederationIsWrittenOnlyOnceSomethingIsTypedIntoIt)
{
    federations();
    const auto federationRows = [this] { return scalar(QStringLiteral("SELECT count(*) FROM Federacio")).toInt(); };
    auto lists = openList(ListFederations);
    Territorial territorial(*db, QStringLiteral("Catalana"), QStringLiteral("FCG"));
    territorial.show();
    struct Case {
        const char* window;
        RowTableModel* model;
        RowCursor* cursor;
        std::function<void()> add;
        std::function<void()> remove;
        const char* typed;
        const char* stored; // Ter/selec of the row written
    };
    // Both windows go through the same steps, so their commands are wrapped in functions. The
    // stored column shows the one difference in the defaults: a national federation has no parent
    // and reads /1, a territorial one carries its parent and reads FCG/1.
    const Case cases[] = {
        {"master lists", lists->model(), lists->cursor(), [&] { lists->MnuEditarAfegir_Click(); },
         [&] { lists->MnuEditarEsborrar_Click(); }, "Osona", "/1"},
        {"territorial", &territorial.model(), &territorial.cursor(), [&] { territorial.TbEntrena_ButtonClick(1); },
         [&] { territorial.TbEntrena_ButtonClick(2); }, "Ripoll", "FCG/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        prompter.clear();
        RowTableModel& m = *c.model;
        const int name = m.columnOf(QStringLiteral("Federacio"));
        const int shown = m.rowCount();
        const int stored = federationRows();
        c.add();
        const int row = c.cursor->row();
        ASSERT_TRUE(m.isNewRow(row));
        // Current, left and current again: nothing is written.
        EXPECT_TRUE(m.submit());
        c.cursor->setCurrent(0, name);
        c.cursor->setCurrent(row, name);
        EXPECT_EQ(federationRows(), stored);
        // Leaving the row and coming back must not count as a change; Delete relies on the row
        // still being blank to skip the question.
        ASSERT_TRUE(m.isBlankRow(row));
        c.remove();
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        EXPECT_EQ(m.rowCount(), shown);
        EXPECT_EQ(federationRows(), stored);

        c.add();
        const int typed = c.cursor->row();
        ASSERT_TRUE(m.setData(m.index(typed, name), QString::fromLatin1(c.typed)));
        EXPECT_TRUE(m.submit());
        c.cursor->setCurrent(0, name);
        // The row is submitted and then left, which are two chances to write it. The count rises
        // by exactly one, so the second does not insert it again.
        EXPECT_EQ(federationRows(), stored + 1);
        // coalesce turns a missing parent into an empty text. Without it the joined text would be
        // NULL in SQL, and the row of the master lists could not be compared.
        EXPECT_EQ(scalar(QStringLiteral("SELECT coalesce(Ter, '') || '/' || selec FROM Federacio WHERE Federacio = ?"),
                         {QString::fromLatin1(c.typed)})
                      .toString(),
                  QString::fromLatin1(c.stored));
    }
    EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(MasterCascadesTest, TheGridCellsTakeOnlyTheKeysTheirListAllows)
{
    using V = GridTypedKey::Verdict;
    struct Case {
        int list;
        const char* field;
        bool group;
        const char* cell;
        const char* typed;
        int key;
        V verdict;
        const char* text;
    };
    // The cell column is the text before the key. In a D value a comma turns into a point, so 5
    // and a comma go on as 5 and a point; once the cell reads 5.5 another digit is dropped, and a
    // letter beeps. In a group's row even Backspace is dropped. An apostrophe in a federation's
    // name is replaced by an accent character.
    const QList<Case> cases = {
        {ListGymnasts, "Gimnasta", false, "", "a", Qt::Key_A, V::Discard, ""},
        {ListFederations, "Federacio", false, "Federaci", "'", Qt::Key_Apostrophe, V::Pass, "´"},
        {ListCategories, "DSalt", false, "5", ",", Qt::Key_Comma, V::Pass, "."},
        {ListCategories, "DSalt", false, "5.", "5", Qt::Key_5, V::Pass, "5"},
        {ListCategories, "DBarra", false, "5.5", "1", Qt::Key_1, V::Discard, ""},
        {ListCategories, "DTerra", false, "5", "x", Qt::Key_X, V::Beep, ""},
        {ListCategories, "DTerra", true, "5", "\b", Qt::Key_Backspace, V::Discard, ""},
        {ListCategories, "DTerra", false, "5.5", "\b", Qt::Key_Backspace, V::Pass, "\b"},
        {ListCategories, "Categoria", false, "Infanti", "l", Qt::Key_L, V::Pass, "l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        const GridTypedKey k = gridKey(c.list, QString::fromLatin1(c.field), c.group, QString::fromUtf8(c.cell),
                                       QString::fromUtf8(c.typed), c.key);
        EXPECT_EQ(k.verdict, c.verdict);
        // The text is compared just for a key that passes, since with the other verdicts nothing
        // is put in the cell.
        if (c.verdict == V::Pass) {
            EXPECT_EQ(k.text, QString::fromUtf8(c.text));
        }
    }
    // A reference D value reads digit, point, digit once the cell is left.
    for (const auto& [typed, kept] : std::vector<std::pair<const char*, const char*>>{
             {"5.5", "5.5"}, {"55", ""}, {"7", "7"}, {"5..", ""}, {".55", ""}, {"555", ""}, {"5.55", "5.55"}, {"", ""}})
        EXPECT_EQ(normalisedDValue(QString::fromLatin1(typed)), QString::fromLatin1(kept)) << typed;
}

TEST_F(MasterCascadesTest, TerritorialPrintAsksForTheFederationsOfItsParent)
{
    federations();
    std::vector<PrintRequest> asked;
    // The handler is shared beyond this test and holds a reference to the local asked, so it is
    // taken out again right after the command; a later print would otherwise write into a dead
    // vector.
    setPrintRequestHandler([&](QWidget*, const PrintRequest& r) { asked.push_back(r); });
    Territorial w(*db, QStringLiteral("Catalana"), QStringLiteral("FCG"));
    ASSERT_EQ(w.model().rowCount(), 1);
    w.cursor().selectRow(0);
    w.TbEntrena_ButtonClick(4);
    setPrintRequestHandler({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].from, PrintRequest::From::Territorial);
    ASSERT_TRUE(asked[0].masterList);
    const MasterListPrint& m = *asked[0].masterList;
    EXPECT_TRUE(m.territorial);
    EXPECT_EQ(m.list, ListFederations);
    ASSERT_EQ(m.selected.size(), 1u);
    EXPECT_EQ(m.selected[0].name, QStringLiteral("Girona"));
    // Follows from the row selected before the command: the request names that row and limits the
    // print to it.
    EXPECT_TRUE(m.selectedOnly);
    // The condition and the order are run as they would be for the print. This shows that they
    // form valid SQL, that the bound values fit, and that the national federations stay out.
    const auto rows = db->select(QStringLiteral("SELECT Federacio FROM Federacio WHERE (") + m.condition.sql +
                                     QStringLiteral(") ORDER BY ") + m.orderBy,
                                 m.condition.values);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Girona"));
}

// The federation grids act on a choice made by the keys as on one made by the mouse: a move
// that leaves the cursor on a territorial federation's flag takes it on to the name; Space on a
// federation's flag, or on the button of its initials, opens its territorial federations.
TEST_F(MasterCascadesTest, TheFederationGridsActOnAChoiceMadeByTheKeys)
{
    federations();
    {
        Territorial w(*db, QStringLiteral("Catalana"), QStringLiteral("FCG"));
        w.show();
        const int girona = w.model().findRow(2, QStringLiteral("Girona"));
        w.cursor().setCurrent(girona, 2);
        w.SgLlistat->setFocus();
        // Left from the name would end on the flag. The cursor is sent on to column 2 again and
        // stays in the same row.
        QTest::keyClick(w.SgLlistat, Qt::Key_Left);
        EXPECT_EQ(w.cursor().column(), 2) << "the flag is no place for the cursor";
        EXPECT_EQ(w.cursor().row(), girona);
    }
    auto lists = openList(ListFederations);
    QStringList opened;
    // The window opens the territorial federations through this function. Replacing it records the
    // name and abbreviation passed and keeps a dialog from opening during the test.
    lists->openTerritorial = [&](Form7&, const QString& name, const QString& abbreviation) {
        opened << name + QLatin1Char('/') + abbreviation;
    };
    const int catalana = lists->model()->findRow(lists->model()->columnOf(QStringLiteral("Federacio")), QStringLiteral("Catalana"));
    ASSERT_GE(catalana, 0);
    const struct {
        const char* field;
        int key;
        bool opens;
    } cases[] = {
        {"Logo", Qt::Key_Space, true}, {"abre", Qt::Key_Space, true}, {"Federacio", Qt::Key_Space, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        opened.clear();
        lists->cursor()->setCurrent(catalana, lists->model()->columnOf(QLatin1String(c.field)));
        lists->SgLlistat->setFocus();
        QTest::keyClick(lists->SgLlistat, static_cast<Qt::Key>(c.key));
        // Comparing the whole list also catches a key that opens the window twice. On the name,
        // Space must open nothing.
        EXPECT_EQ(opened, c.opens ? QStringList{QStringLiteral("Catalana/FCG")} : QStringList());
    }
}

// The Delete key on a row picked with a click in the sub-teams of a club and in the territorial
// federations, typed at once: the window's question, then No keeps the row and Yes deletes it,
// as the toolbar's Delete does (the key did nothing).
TEST_F(MasterCascadesTest, TheDeleteKeyOnAPickedRowDeletesItAfterTheQuestion)
{
    federations();
    const struct {
        const char* window;
        const char* picked;
        const char* question;
        const char* count;
    } cases[] = {
        {"sub-teams", "Alfa B", "Segur que vols esborrar ALFA B ?.", "SELECT count(*) FROM Equips WHERE Equip = 'Alfa B'"},
        {"territorial", "Lleida", "Segur que vols esborrar el registre de LLEIDA ?.",
         "SELECT count(*) FROM Federacio WHERE Federacio = 'Lleida'"},
    };
    for (const auto& c : cases) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(c.window) + (answer == Answer::No ? " No" : " Yes"));
            // The rows are put back in every round: a No leaves them in place and a Yes removes
            // one, and the next round needs the same start.
            db->exec(QStringLiteral("DELETE FROM Equips"));
            db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (7, 0, 'Alfa A'), (7, 0, 'Alfa B')"));
            db->exec(QStringLiteral("DELETE FROM Federacio WHERE Federacio = 'Lleida'"));
            addFederation(QStringLiteral("Lleida"), QStringLiteral("FLL"), QStringLiteral("FCG"));
            // The unique_ptr owns the dialog through its base class. The grid and the model are
            // borrowed from it and stay valid until the end of the round.
            std::unique_ptr<QDialog> w;
            QTableView* grid = nullptr;
            RowTableModel* model = nullptr;
            if (QLatin1String(c.window) == QLatin1String("sub-teams")) {
                // The typed pointer is needed because QDialog knows nothing of the grid or the
                // model; ownership has already passed to w in the next line.
                auto* teams = new FitxesEquips(*db, 7, QStringLiteral("Alfa"));
                w.reset(teams);
                grid = teams->SgGrup;
                model = &teams->subTeams().model();
            } else {
                auto* territorial = new Territorial(*db, QStringLiteral("Catalana"), QStringLiteral("FCG"));
                w.reset(territorial);
                grid = territorial->SgLlistat;
                model = &territorial->model();
            }
            ASSERT_TRUE(shownActive(w.get()));
            grid->setFocus();
            const int row = model->findRow(2, QString::fromLatin1(c.picked));
            ASSERT_GE(row, 0);
            // The picked row must not be current beforehand, or a click that did nothing would go
            // unnoticed.
            ASSERT_NE(grid->currentIndex().row(), row);
            prompter.clear();
            prompter.script({answer});
            TypedAhead typed;
            typed.clickCell(grid, model->index(row, 2));
            // The key is lined up right behind the click, with nothing processed in between, so
            // Delete has to act on the row the click has just picked and not on the one that was
            // current.
            typed.key(Qt::Key_Delete);
            typed.arrive();
            // One question, even after a Yes, because no club or judge names Lleida and the
            // sub-team has no links to ask about.
            ASSERT_EQ(prompter.asked().size(), 1) << "no question";
            EXPECT_EQ(prompter.asked()[0].text, QString::fromUtf8(c.question));
            EXPECT_EQ(scalar(QString::fromLatin1(c.count)).toInt(), answer == Answer::No ? 1 : 0);
        }
    }
}
