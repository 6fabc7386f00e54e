// The ranking options windows over a competition built in the test's folder: how their controls
// depend on each other, the questions, the selection page, the contests per category and the
// apply from the real window.

#include "../ranking/ranking_fixture.h"
#include "typed_ahead.h"
#include "dropped_list.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "common/texts.h"
#include "rankviews/contest_table.h"
#include "rankviews/contest_window.h"
#include "rankviews/gymnast_lists_window.h"
#include "rankviews/grid_view.h"
#include "rankviews/options_form.h"
#include "rankviews/options_window.h"
#include "rankviews/rankviews_texts.h"
#include "rankviews/selection_page.h"
#include "app/open_file.h"
#include "shell/main_window.h"
#include "shell/opening_commands.h"
#include "shell/shell_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QAbstractItemView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace kta;
using kta::test::L;

namespace {

class OptionsForm : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        resetState();
        ProgramState& s = state();
        s.setLanguage(1);
        s.FitxerCompeticio = file;
        s.ModeSalt = 1;
        s.OpcioRanquinCat = true;
        s.OpcioNumGm = 5;
        s.OpcioNumPar = 4;
        s.OpcioNumNt = 3;
        s.OpcioNumNotesEquips = 10;
        s.OpcioNotaMaximaE = 10;
        s.CategoriaSeleccionada = QStringLiteral("(Totes)");
        s.ClubSeleccionat = QStringLiteral("(Tots)");
        // Master lists with the six contests and a category group.
        auto general = Database::open(Paths::inProgram(QStringLiteral("General.mdb")), {}, Database::Mode::Create);
        general->execScript(QStringLiteral(
            "CREATE TABLE Concurs (Concurs TEXT);"
            "INSERT INTO Concurs VALUES ('Concurs I'), ('Concurs II'), ('Concurs III'), ('Concurs IV'), "
            "('Concurs V'), ('Concurs VI');"
            "CREATE TABLE CategoriaGrup (Grup TEXT, Categoria TEXT, Fem INTEGER);"
            "INSERT INTO CategoriaGrup VALUES ('Base', 'Aleví', 1), ('Base', 'Benjamí', 1), ('Solo', 'Aleví', 1);"));
    }
    void TearDown() override
    {
        resetState();
        RankingFixture::TearDown();
    }
    void gymnasts()
    {
        gim(1, {{"Categoria", "Aleví"}, {"Club", "GAM"}, {"Salt1", "09.000"}, {"Salt2", "09.800"},
                {"TotalSalt", "09.400"}, {"Total", " 09.400"}});
        gim(2, {{"Categoria", "Aleví"}, {"Club", "Egara"}, {"Salt1", "09.600"}, {"Salt2", "09.500"},
                {"TotalSalt", "09.550"}, {"Total", " 09.550"}});
        gim(3, {{"Categoria", "Benjamí"}, {"Club", "Egara"}});
    }
    void contest(int c) { db->exec(QStringLiteral("UPDATE Dades SET Concurs = ?"), {c}); }
    // The contests window opened, shown active and its grid given the focus.
    static bool shownWithTheGridFocused(Concurso& window)
    {
        if (!window.opened() || !test::shownActive(&window))
            return false;
        window.SgAuto->setFocus();
        return true;
    }
    // Alt+Down drops the list of the contest cell of `row` (the current one); Enter picks `entry`.
    static void pickFromDroppedList(Concurso& window, int row, int entry)
    {
        test::TypedAhead typed;
        typed.key(Qt::Key_Down, Qt::AltModifier);
        typed.arrive();
        auto* box =
            qobject_cast<QComboBox*>(window.SgAuto->indexWidget(window.model()->index(row, Concurso::ColNomConcurs)));
        ASSERT_TRUE(box && box->view()->isVisible());
        box->view()->setCurrentIndex(box->model()->index(entry, 0));
        typed.key(Qt::Key_Return);
        test::afterPopup(typed, &window);
        typed.arrive();
    }
    // The window on top active, as the desktop makes it once a window opens over another or a
    // dropped list or a modal window has gone.
    static void backOnTop(test::TypedAhead& typed)
    {
        typed.queue([] {
            QCoreApplication::processEvents();
            QWidget* top = QApplication::activeModalWidget();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!top && w->isVisible() && qobject_cast<Form10*>(w))
                    top = w;
            for (int round = 0; top && round < 10; ++round) {
                if (top->isActiveWindow() && QGuiApplication::focusWindow() == top->windowHandle())
                    return;
                top->activateWindow();
                QApplication::setActiveWindow(top);
                QCoreApplication::processEvents();
            }
        });
    }
};

TEST_F(OptionsForm, AContestShownForWantOfCategoriesIsNoChange)
{
    contest(7);
    RankingOptionsForm form;
    form.LoadOpcions(state());
    EXPECT_EQ(form.shownContest(), 1);
    EXPECT_EQ(form.chosen().contest, 7);
    EXPECT_FALSE(form.applyEnabled());
    EXPECT_TRUE(form.plan().dadesFields.isEmpty());
}

TEST_F(OptionsForm, LeavingContestsPerCategoryAsksFirst)
{
    gymnasts();
    contest(7);
    state().ModeSalt = 4;
    RankingOptionsForm form;
    form.LoadOpcions(state());
    ASSERT_EQ(form.shownContest(), 7);
    prompter.script({Answer::No});
    EXPECT_FALSE(form.chooseContest(1));
    EXPECT_EQ(form.shownContest(), 7);
    EXPECT_EQ(prompter.asked().back().title, QStringLiteral("Control del Concurs"));
    // Unticking ranks per category would leave them too: No keeps the box ticked.
    prompter.script({Answer::No});
    form.setRanksPerCategory(false);
    EXPECT_TRUE(form.chosen().ranquinCat);
    // Ranking on the first vault selects contest 1 without asking.
    const int asked = static_cast<int>(prompter.asked().size());
    form.setGlobalContest(true);
    EXPECT_EQ(form.shownContest(), 1);
    EXPECT_EQ(prompter.asked().size(), asked);
    EXPECT_FALSE(form.contestEnabled(5));
    EXPECT_TRUE(form.applyEnabled());
}

TEST_F(OptionsForm, DependentControls)
{
    gymnasts();
    RankingOptionsForm form;
    form.LoadOpcions(state());
    // Lowering the counted scores per apparatus to 2 offers 1 to 7 and moves a saved 10 to 7.
    form.setTeamSize(2, 2);
    EXPECT_EQ(form.teamScoreEntries().size(), 7);
    EXPECT_EQ(form.chosen().numNotesEquips, 7);
    EXPECT_EQ(form.teamSizeEntries(1), QList<int>({2, 3, 4, 5}));
    form.setTeamSize(2, 3);
    EXPECT_EQ(form.chosen().numNotesEquips, 10);
    EXPECT_FALSE(form.applyEnabled()); // chosen back: nothing to apply
    // The Age Group rule and the E deduction exclude each other.
    form.setEDeduction(true);
    EXPECT_FALSE(form.ageGroupEnabled()); // results exist, and the deduction is ticked
    form.setAgeGroup(true);
    EXPECT_FALSE(form.chosen().notaEDeduccio);
    EXPECT_FALSE(form.maximumDEnabled());
    // The added apparatus and the best-N all-around exclude each other.
    form.setBestIndividual(true);
    form.setAddedApparatus(true);
    EXPECT_FALSE(form.chosen().selNotesIndividual);
    form.setAddedCounts(true, true);
    EXPECT_EQ(form.chosen().valorApaAfa, 4);
    form.setAddedApparatus(false);
    EXPECT_TRUE(form.chosen().selNotesIndividual);
    EXPECT_EQ(form.chosen().valorApaAfa, 0);
}

TEST_F(OptionsForm, SelectionPageOffersGroupsAndWarnsOnAnEmptyChoice)
{
    gymnasts();
    RankingOptionsForm form;
    form.LoadOpcions(state());
    EXPECT_EQ(form.categories(), L({"(Totes)", "BASE", "Aleví", "Benjamí"}));
    EXPECT_EQ(form.clubs(), L({"(Tots)", "Egara", "GAM"}));
    EXPECT_EQ(form.gymnastCount(), 3);
    form.chooseCategory(QStringLiteral("BASE"));
    EXPECT_EQ(form.gymnastCount(), 3);
    EXPECT_TRUE(form.applyEnabled());
    form.chooseCategory(QStringLiteral("Benjamí"));
    form.chooseClub(QStringLiteral("GAM"));
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_EQ(prompter.asked().back().text, QStringLiteral("El equip GAM no participa en la categoria Benjamí"));
    EXPECT_EQ(form.club(), QStringLiteral("(Tots)"));
    EXPECT_EQ(form.gymnastCount(), 1);
}

TEST_F(OptionsForm, ApplyFollowsTheFileAndAFailureChangesNothing)
{
    gymnasts();
    RankingOptionsForm form;
    form.LoadOpcions(state());
    form.chooseContest(5);
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF TotalSalt ON gim BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(form.apply(state()));
    EXPECT_EQ(prompter.asked().back().kind, PromptKind::Error);
    EXPECT_EQ(state().ModeSalt, 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Concurs FROM Dades")).toInt(), 1);
    EXPECT_TRUE(form.applyEnabled()); // still to apply
    db->exec(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_TRUE(form.apply(state()));
    EXPECT_EQ(state().ModeSalt, 2);
    EXPECT_EQ(values("TotalSalt", {1, 2}), L({"09.800", "09.600"}));
    EXPECT_FALSE(form.applyEnabled());
}

TEST_F(OptionsForm, ContestsPerCategoryAreKeptInTheCompetition)
{
    gymnasts();
    insert(QStringLiteral("Concurs"), {{"Categoria", "Infantil"}, {"NomConcurs", "Concurs II"}, {"Concurs", 2}});
    insert(QStringLiteral("Concurs"), {{"Categoria", "Aleví"}, {"NomConcurs", "Concours 5"}, {"Concurs", 5}, {"Opti", 2}});
    auto general = Database::open(Paths::inProgram(QStringLiteral("General.mdb")));
    const QStringList names = contestNames(*general);
    prepareContestTable(*db, names);
    // Infantil has no gymnast any more; Aleví's name follows the language; Benjamí is added.
    EXPECT_EQ(contestTableState(*db).withoutContest, L({"Benjamí"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NomConcurs FROM Concurs WHERE Categoria = 'Aleví'")).toString(),
              QStringLiteral("Concurs V"));
    EXPECT_EQ(contestOfName(names, QStringLiteral("Concurs VI")), 6);
    EXPECT_EQ(vaultRuleOfContest(6), 3);

    // The window: not completing the list clears every contest, its number and rule with it.
    Concurso window;
    ASSERT_TRUE(window.opened());
    const int benjami = window.model()->findRow(Concurso::ColCategoria, QStringLiteral("Benjamí"));
    ASSERT_GE(benjami, 0);
    window.pick(benjami, QStringLiteral("Concurs VI"));
    EXPECT_TRUE(window.changed());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Opti FROM Concurs WHERE Categoria = 'Benjamí'")).toInt(), 3);
    window.cursor()->setCurrent(benjami, Concurso::ColNomConcurs);
    prompter.script({Answer::Yes, Answer::Yes, Answer::No});
    window.clearSelected();
    EXPECT_FALSE(window.leave());
    EXPECT_EQ(prompter.asked().back().text,
              QStringLiteral("La categoria BENJAMÍ no té el concurs definit. Vols completar la relació de concursos ?"));
    window.leave();
    EXPECT_EQ(window.outcome(), ContestTableOutcome::Cleared);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Concurs WHERE NomConcurs <> '' OR Concurs IS NOT NULL "
                                        "OR Opti IS NOT NULL"))
                  .toInt(),
              0);

    // The options window, on contest 7, comes back to contest 1 and applies as it closes.
    contest(7);
    state().ModeSalt = 4;
    RankingOptionsForm form;
    form.LoadOpcions(state());
    form.contestTableClosed(true, ContestTableOutcome::Cleared);
    EXPECT_EQ(form.shownContest(), 1);
    EXPECT_FALSE(form.cancelEnabled());
    EXPECT_EQ(form.plan().vault, ApplyPlan::Vault::Rule);
}

// A move by the keys with Ctrl takes the selection with it: the clearing asks about the category
// the cursor reached, never about the one it left.
TEST_F(OptionsForm, ClearingAfterACtrlMoveAsksAboutTheCategoryReached)
{
    const struct {
        const char* name;
        std::vector<Qt::Key> first; // plain, from Aleví's contest
        Qt::Key withCtrl;           // then with Ctrl
        const char* asked;
    } cases[] = {
        {"Down, then Ctrl+Home", {Qt::Key_Down}, Qt::Key_Home, "ALEVÍ"},
        {"Down, then Ctrl+Up", {Qt::Key_Down}, Qt::Key_Up, "ALEVÍ"},
        {"Down and Up, then Ctrl+End", {Qt::Key_Down, Qt::Key_Up}, Qt::Key_End, "BENJAMÍ"},
    };
    gymnasts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        prompter.script({Answer::No});
        Concurso window;
        ASSERT_TRUE(shownWithTheGridFocused(window));
        test::TypedAhead typed;
        for (const Qt::Key k : c.first)
            typed.key(k);
        typed.key(c.withCtrl, Qt::ControlModifier);
        typed.key(Qt::Key_E, Qt::AltModifier);
        typed.arrive();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().text,
                  QStringLiteral("Segur que vols netejar la categoria %1 ?.").arg(QString::fromUtf8(c.asked)));
        window.leave();
    }
}

// The keys that walk with Ctrl or Shift are the grid's, also on a contest cell opened by the
// cursor's arrival: none of them steps the cell's closed list to another contest (the list would
// take Ctrl+End as its last entry and store it).
TEST_F(OptionsForm, TheWalkingKeysWithCtrlOrShiftPickNoContest)
{
    gymnasts();
    insert(QStringLiteral("Concurs"), {{"Categoria", "Aleví"}, {"NomConcurs", "Concurs II"}, {"Concurs", 2}, {"Opti", 1}});
    insert(QStringLiteral("Concurs"), {{"Categoria", "Benjamí"}, {"NomConcurs", "Concurs II"}, {"Concurs", 2}, {"Opti", 1}});
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    } cases[] = {
        {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
        {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
        {Qt::Key_PageDown, Qt::ControlModifier, "Ctrl+PageDown"},
        {Qt::Key_PageUp, Qt::ControlModifier, "Ctrl+PageUp"},
        {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
        {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("UPDATE Concurs SET NomConcurs = 'Concurs II', Concurs = 2, Opti = 1"));
        Concurso window;
        ASSERT_TRUE(shownWithTheGridFocused(window));
        test::TypedAhead typed;
        typed.key(Qt::Key_Down);
        typed.key(Qt::Key_Up);
        typed.key(c.key, c.modifiers);
        typed.arrive();
        EXPECT_FALSE(window.changed());
        QStringList stored;
        for (const Row& r : db->select(QStringLiteral("SELECT NomConcurs FROM Concurs ORDER BY Categoria")))
            stored << r[0].toString();
        EXPECT_EQ(stored, L({"Concurs II", "Concurs II"}));
        window.leave();
    }
}

// A category's contest is picked from the dropped list only. Letters, digits, the arrows, Enter
// and Backspace typed with no pause on the categories store nothing (a letter neither opens the
// cell nor steps its list to a contest); Alt+Down drops the list down, and Enter picks there.
TEST_F(OptionsForm, AContestIsPickedFromItsListAndNeverTyped)
{
    gymnasts();
    Concurso window;
    ASSERT_TRUE(shownWithTheGridFocused(window));
    const auto stored = [this] {
        QStringList rows;
        for (const Row& r : db->select(QStringLiteral("SELECT Categoria, COALESCE(NomConcurs, ''), "
                                                      "COALESCE(Concurs, ''), COALESCE(Opti, ''), Control "
                                                      "FROM Concurs ORDER BY Categoria")))
            rows << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()}
                        .join(QLatin1Char('/'));
        return rows;
    };
    const QStringList before = stored();
    ASSERT_EQ(before, L({"Aleví////1", "Benjamí////1"}));
    test::TypedAhead typed;
    typed.type(QStringLiteral("c\r"));
    typed.key(Qt::Key_Down);
    typed.type(QStringLiteral("v5\r"));
    for (const Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Up})
        typed.key(k);
    typed.arrive();
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(window.changed());
    EXPECT_EQ(window.cursor()->row(), 0);
    EXPECT_EQ(window.cursor()->column(), Concurso::ColNomConcurs);

    // Alt+Down on Aleví: the list drops down; the second contest highlighted and Enter pick it.
    pickFromDroppedList(window, 0, 1);
    EXPECT_EQ(stored(), L({"Aleví/Concurs II/2/1/0", "Benjamí////1"}));
    EXPECT_TRUE(window.changed());
}

// The list of a contest cell dropped down is not searched by a letter either: the key typed there
// moves no highlight, and the list left next (Escape, or Enter on the contest the category had)
// stores nothing new, where the letter would have highlighted a contest for the Enter to store.
TEST_F(OptionsForm, ALetterInTheDroppedContestListPicksNothing)
{
    gymnasts();
    struct Case {
        const char* name;
        int had; // the entry picked before, -1 for none
        QString typed;
        Qt::Key leaving; // the key that leaves the list
        QString stored; // Aleví's row afterwards
    };
    const std::vector<Case> cases{
        {"a letter on an empty cell", -1, QStringLiteral("c"), Qt::Key_Escape, QStringLiteral("Aleví////1")},
        {"a capital and a digit", -1, QStringLiteral("C5"), Qt::Key_Escape, QStringLiteral("Aleví////1")},
        {"a letter on a cell with a contest", 1, QStringLiteral("c"), Qt::Key_Return,
         QStringLiteral("Aleví/Concurs II/2/1/0")},
        {"a blank", 1, QStringLiteral(" "), Qt::Key_Return, QStringLiteral("Aleví/Concurs II/2/1/0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM Concurs"));
        Concurso window;
        ASSERT_TRUE(shownWithTheGridFocused(window));
        if (c.had >= 0)
            pickFromDroppedList(window, 0, c.had);
        test::TypedAhead typed;
        typed.key(Qt::Key_Down, Qt::AltModifier);
        typed.arrive();
        // The editor goes once the list is left.
        const QPointer<QComboBox> box =
            qobject_cast<QComboBox*>(window.SgAuto->indexWidget(window.model()->index(0, Concurso::ColNomConcurs)));
        ASSERT_TRUE(box && box->view()->isVisible());
        const int highlighted = box->view()->currentIndex().row();
        typed.type(c.typed);
        typed.arrive();
        EXPECT_EQ(box->view()->currentIndex().row(), highlighted) << "the letter moved the highlight";
        typed.key(c.leaving);
        test::afterPopup(typed, &window);
        typed.arrive();
        EXPECT_TRUE(!box || !box->view()->isVisible()) << "the list is still open";
        const std::vector<Row> rows = db->select(QStringLiteral(
            "SELECT Categoria, COALESCE(NomConcurs, ''), COALESCE(Concurs, ''), COALESCE(Opti, ''), Control "
            "FROM Concurs WHERE Categoria = 'Aleví'"));
        ASSERT_EQ(rows.size(), 1u);
        const Row& r = rows.front();
        EXPECT_EQ(QStringList({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()})
                      .join(QLatin1Char('/')),
                  c.stored);
    }
}

// Clearing a category's contest, whatever the answer to the question, leaves the cursor on that
// category's contest cell: the list dropped next by Alt+Down and the contest picked there are
// that category's, never the first category's.
TEST_F(OptionsForm, ClearingKeepsTheCursorOnTheCategoryCleared)
{
    gymnasts();
    insert(QStringLiteral("Concurs"), {{"Categoria", "Aleví"}, {"NomConcurs", "Concurs II"}, {"Concurs", 2}, {"Opti", 1}});
    insert(QStringLiteral("Concurs"), {{"Categoria", "Benjamí"}, {"NomConcurs", "Concurs II"}, {"Concurs", 2}, {"Opti", 1}});
    const auto stored = [this] {
        QStringList rows;
        for (const Row& r : db->select(QStringLiteral("SELECT Categoria, NomConcurs FROM Concurs ORDER BY Categoria")))
            rows << r[0].toString() + QLatin1Char('/') + r[1].toString();
        return rows;
    };
    const struct {
        const char* name;
        Answer answer;
        QStringList afterClear;
    } cases[] = {
        {"cleared", Answer::Yes, L({"Aleví/Concurs II", "Benjamí/"})},
        {"kept", Answer::No, L({"Aleví/Concurs II", "Benjamí/Concurs II"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("UPDATE Concurs SET NomConcurs = 'Concurs II', Concurs = 2, Opti = 1, Control = 0"));
        prompter.clear();
        prompter.script({c.answer});
        Concurso window;
        ASSERT_TRUE(shownWithTheGridFocused(window));
        test::TypedAhead typed;
        typed.key(Qt::Key_Down);
        typed.key(Qt::Key_E, Qt::AltModifier);
        typed.arrive();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().text, QStringLiteral("Segur que vols netejar la categoria BENJAMÍ ?."));
        EXPECT_EQ(stored(), c.afterClear);
        EXPECT_EQ(window.cursor()->row(), 1);
        EXPECT_EQ(window.cursor()->column(), Concurso::ColNomConcurs);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == window.SgAuto || window.SgAuto->isAncestorOf(focus));

        // Alt+Down drops Benjamí's list; the third contest is picked there.
        pickFromDroppedList(window, 1, 2);
        EXPECT_EQ(stored(), L({"Aleví/Concurs II", "Benjamí/Concurs III"}));
        prompter.script({Answer::No});
        window.leave();
    }
}

TEST_F(OptionsForm, TheRealWindowAppliesAChangedOptionToTheStoredRanks)
{
    gymnasts();
    state().OpcioRanquinCat = false;
    Form10 window;
    OptionsPages* p = window.pages();
    EXPECT_FALSE(p->BtAplica->isEnabled());
    p->Concurs[4]->click(); // contest 5: the better vault
    EXPECT_TRUE(p->BtAplica->isEnabled());
    p->BtAplica->click();
    EXPECT_FALSE(p->BtAplica->isEnabled());
    EXPECT_EQ(values("TotalSalt", {1, 2}), L({"09.800", "09.600"}));
    EXPECT_EQ(values("RanSal", {1, 2}), L({"1", "2"}));
    EXPECT_EQ(state().ModeSalt, 2);
    window.close();
}

// A gymnast without any result yet (no total) is left out of every recount of an apply, though
// she has vault scores: the vault rule, ranking on the first vault and the best-N total leave her
// results and ranks empty, and the others are ranked without her.
TEST_F(OptionsForm, AGymnastWithoutATotalIsNeitherRecountedNorRanked)
{
    gymnasts();
    gim(4, {{"Categoria", "Aleví"}, {"Club", "GAM"}, {"Salt1", "11.000"}, {"Salt2", "12.000"}});
    Form10 window;
    window.show();
    OptionsPages* p = window.pages();
    struct Step {
        const char* what;
        std::function<void()> choose;
        QStringList totalSalt; // gymnasts 1 and 2
        QStringList ranks;
    };
    const Step steps[] = {
        {"contest 5: the better vault", [p] { p->Concurs[4]->click(); }, L({"09.800", "09.600"}), L({"1", "2"})},
        {"ranking on the first vault", [p] { p->ChConcurs->click(); }, L({"09.000", "09.600"}), L({"2", "1"})},
        {"the best apparatus counted", [p] { p->ChIndi->click(); }, L({"09.000", "09.600"}), L({"2", "1"})},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.choose();
        ASSERT_TRUE(p->BtAplica->isEnabled());
        p->BtAplica->click();
        ASSERT_FALSE(p->BtAplica->isEnabled());
        EXPECT_EQ(values("TotalSalt", {1, 2}), step.totalSalt);
        EXPECT_EQ(values("RanSal", {1, 2}), step.ranks);
        EXPECT_EQ(values("RanTot", {1, 2}), step.ranks);
        for (const char* field : {"Total", "TotalSalt", "TotalSalt2", "RanSal", "RanTot"})
            EXPECT_EQ(values(field, {3, 4}), L({"<null>", "<null>"})) << field;
    }
    window.close();
}

// A vault result stored without any vault score: the rule of a contest has nothing to work it out
// from and keeps it; ranking on the first vault makes the vault result the first vault, so there
// is none, and the all-around total follows; a later rule leaves it empty.
TEST_F(OptionsForm, AVaultResultWithoutVaultScoresGoesWhenRankingOnTheFirstVault)
{
    gymnasts();
    gim(5, {{"Categoria", "Aleví"}, {"Club", "GAM"}, {"TotalSalt", "09.000"}, {"Parale", "12.000"},
            {"Total", " 21.000"}});
    Form10 window;
    OptionsPages* p = window.pages();
    struct Step {
        const char* what;
        std::function<void()> choose;
        QStringList vaultAndTotal; // gymnast 5's TotalSalt, TotalSalt2 and Total
        const char* firstsVault;   // gymnast 1's TotalSalt (vaults 09.000 and 09.800)
    };
    // Ranking on the first vault allows only contest 1, which stays once it is switched off.
    const Step steps[] = {
        {"contest 5: the better vault", [p] { p->Concurs[4]->click(); }, L({"09.000", "<null>", " 21.000"}), "09.800"},
        {"ranking on the first vault", [p] { p->ChConcurs->click(); }, L({"<null>", "<null>", " 12.000"}), "09.000"},
        {"back to the mean of contest 1", [p] { p->ChConcurs->click(); }, L({"<null>", "<null>", " 12.000"}), "09.400"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.choose();
        ASSERT_TRUE(p->BtAplica->isEnabled());
        p->BtAplica->click();
        EXPECT_EQ(values("TotalSalt", {5}) + values("TotalSalt2", {5}) + values("Total", {5}), step.vaultAndTotal);
        EXPECT_EQ(values("TotalSalt", {1}), L({step.firstsVault}));
    }
    window.close();
}

// Contests picked for some categories in the contests per category, then given up by answering
// No to completing them: with another contest in force (not per category) the options keep that
// contest, and OK neither stores contest 1 nor recounts the vault results as the mean.
TEST_F(OptionsForm, GivingUpContestsJustPickedKeepsTheContestInForce)
{
    gim(1, {{"Categoria", "Aleví"}, {"Club", "GAM"}, {"Salt1", "09.000"}, {"Salt2", "09.800"},
            {"TotalSalt", "09.800"}, {"Total", " 09.800"}});
    gim(2, {{"Categoria", "Benjamí"}, {"Club", "Egara"}, {"Salt1", "09.600"}, {"Salt2", "09.500"},
            {"TotalSalt", "09.600"}, {"Total", " 09.600"}});
    contest(5);
    state().ModeSalt = 2;
    Form10 window;
    ASSERT_TRUE(test::shownActive(&window));
    OptionsPages* p = window.pages();
    ASSERT_TRUE(p->Concurs[4]->isChecked());
    // Clearing Benjamí: Yes; completing the contests: No.
    prompter.script({Answer::Yes, Answer::No});
    test::TypedAhead typed;
    typed.key(Qt::Key_C, Qt::AltModifier);
    typed.key(Qt::Key_I, Qt::AltModifier);
    typed.key(Qt::Key_Space);
    backOnTop(typed); // the desktop activates the window just opened
    typed.key(Qt::Key_Down, Qt::AltModifier); // Aleví: Concurs II
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_Return);
    backOnTop(typed);
    typed.key(Qt::Key_Down); // Benjamí: Concurs III
    typed.key(Qt::Key_Down, Qt::AltModifier);
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_Return);
    backOnTop(typed);
    typed.key(Qt::Key_E, Qt::AltModifier);
    typed.key(Qt::Key_T, Qt::AltModifier);
    backOnTop(typed);
    typed.arrive();
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked().back().text,
              QStringLiteral("La categoria BENJAMÍ no té el concurs definit. Vols completar la relació de concursos ?"));
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_TRUE(p->Concurs[4]->isChecked());
    typed.key(Qt::Key_D, Qt::AltModifier);
    typed.arrive();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Concurs FROM Dades")).toInt(), 5);
    EXPECT_EQ(values("TotalSalt", {1, 2}), L({"09.800", "09.600"}));
    EXPECT_EQ(values("Total", {1, 2}), L({" 09.800", " 09.600"}));
    EXPECT_EQ(state().ModeSalt, 2);
}

// The contest of a category changed under contest 7 cannot be given up: closing the window applies
// it. Leaving the file otherwise (another competition opened, the program ended) does not drop it:
// the vault results of the competition it was chosen for follow it.
TEST_F(OptionsForm, AContestPerCategoryChangeLeftToApplyReachesItsResultsWhenTheFileIsLeft)
{
    const QString other = path(QStringLiteral("other.mdb"));
    createDatabase(DatabaseKind::Competition, other);
    shellWindows().closeRankingOptions = closeRankingOptions;
    enum class Leaving { OtherFileOpened, ProgramEnds };
    for (const Leaving leaving : {Leaving::ProgramEnds, Leaving::OtherFileOpened}) {
        SCOPED_TRACE(leaving == Leaving::OtherFileOpened ? "another file opened" : "the program ends");
        db->execScript(QStringLiteral("DELETE FROM gim; DELETE FROM Concurs;"));
        gim(1, {{"Categoria", "Aleví"}, {"Club", "GAM"}, {"Salt1", "09.000"}, {"Salt2", "09.800"},
                {"TotalSalt", "09.400"}, {"Total", " 09.400"}});
        gim(2, {{"Categoria", "Benjamí"}, {"Club", "Egara"}, {"Salt1", "09.600"}, {"Salt2", "09.500"},
                {"TotalSalt", "09.550"}, {"Total", " 09.550"}});
        for (const char* category : {"Aleví", "Benjamí"})
            insert(QStringLiteral("Concurs"), {{"Categoria", category}, {"NomConcurs", "Concurs I"}, {"Concurs", 1},
                                               {"Opti", 1}, {"Control", 0}});
        contest(7);
        state().FitxerCompeticio = file;
        state().ModeSalt = 4;
        auto main = std::make_unique<MDIForm1>();
        auto window = std::make_unique<Form10>();
        ASSERT_TRUE(test::shownActive(window.get()));
        // Aleví: Concurs V, the better vault.
        test::TypedAhead typed;
        typed.key(Qt::Key_C, Qt::AltModifier);
        typed.key(Qt::Key_I, Qt::AltModifier);
        typed.key(Qt::Key_Space);
        backOnTop(typed);
        typed.key(Qt::Key_Down, Qt::AltModifier);
        for (int i = 0; i < 4; ++i)
            typed.key(Qt::Key_Down);
        typed.key(Qt::Key_Return);
        backOnTop(typed);
        typed.key(Qt::Key_T, Qt::AltModifier);
        backOnTop(typed);
        typed.arrive();
        ASSERT_FALSE(QApplication::activeModalWidget());
        ASSERT_EQ(db->scalar(QStringLiteral("SELECT Opti FROM Concurs WHERE Categoria = 'Aleví'")).toInt(), 2);
        ASSERT_FALSE(window->pages()->BtCancelar->isEnabled());

        if (leaving == Leaving::OtherFileOpened) {
            const OpenOutcome out = OBRIRCOMPETICIO(other, OpenMode::Normal, state(), mainWindowOpenHooks(*main));
            ASSERT_EQ(out.status, OpenStatus::Opened);
            // The window shows the competition now open, with nothing left to apply.
            EXPECT_TRUE(window->pages()->BtCancelar->isEnabled());
            EXPECT_FALSE(window->pages()->BtAplica->isEnabled());
        } else {
            main->close();
        }
        EXPECT_EQ(values("TotalSalt", {1, 2}), L({"09.800", "09.550"}));
        EXPECT_EQ(values("Total", {1, 2}), L({" 09.800", " 09.550"}));
        window.reset();
        main.reset();
    }
    shellWindows() = ShellWindows{};
}

// Ranking on the first vault: the focus goes to Apply when the click left something to apply,
// else to contest 1.
TEST_F(OptionsForm, TheFirstVaultBoxSendsTheFocusToApplyOrToContestOne)
{
    gymnasts();
    Form10 window;
    window.show();
    OptionsPages* p = window.pages();
    p->TbOpcions->setCurrentIndex(1);
    QTest::mouseClick(p->ChConcurs, Qt::LeftButton, {}, QPoint(6, p->ChConcurs->height() / 2));
    ASSERT_TRUE(p->ChConcurs->isChecked());
    ASSERT_TRUE(p->BtAplica->isEnabled());
    EXPECT_EQ(window.focusWidget(), p->BtAplica);
    QTest::mouseClick(p->ChConcurs, Qt::LeftButton, {}, QPoint(6, p->ChConcurs->height() / 2));
    ASSERT_FALSE(p->ChConcurs->isChecked());
    ASSERT_FALSE(p->BtAplica->isEnabled());
    EXPECT_EQ(window.focusWidget(), p->Concurs[0]);
    window.close();
}

// Unticking the ranks per category under contests per category asks first; No changes nothing:
// the box is ticked again, the category list shows the category it showed, nothing is to be
// applied, and OK leaves the selection as it was.
TEST_F(OptionsForm, NoToTheContestQuestionKeepsTheCategoryChosen)
{
    gymnasts();
    contest(7);
    state().ModeSalt = 4;
    state().CategoriaSeleccionada = QStringLiteral("Aleví");
    Form10 window;
    window.show();
    QApplication::setActiveWindow(&window);
    OptionsPages* p = window.pages();
    ASSERT_EQ(p->CbCateg->currentText(), QStringLiteral("Aleví"));
    ASSERT_TRUE(p->ChCate->isChecked());
    p->TbOpcions->setCurrentIndex(4);
    prompter.script({Answer::No});
    QTest::mouseClick(p->ChCate, Qt::LeftButton, {}, QPoint(6, p->ChCate->height() / 2));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(p->ChCate->isChecked());
    EXPECT_EQ(p->CbCateg->currentText(), QStringLiteral("Aleví"));
    EXPECT_FALSE(p->BtAplica->isEnabled());
    p->BtAcord->click();
    EXPECT_EQ(state().CategoriaSeleccionada, QStringLiteral("Aleví"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Concurs FROM Dades")).toInt(), 7);
}

// A competition without gymnasts yet: the category and club lists are disabled, but the ranks per
// category can still be chosen, and the apply stores them.
TEST_F(OptionsForm, RanksPerCategoryAreChosenBeforeTheFirstInscription)
{
    Form10 window;
    window.show();
    QApplication::setActiveWindow(&window);
    OptionsPages* p = window.pages();
    EXPECT_FALSE(p->CbCateg->isEnabled());
    ASSERT_TRUE(p->ChCate->isEnabled());
    p->TbOpcions->setCurrentIndex(4);
    QTest::mouseClick(p->ChCate, Qt::LeftButton, {}, QPoint(6, p->ChCate->height() / 2));
    EXPECT_FALSE(p->ChCate->isChecked());
    ASSERT_TRUE(p->BtAplica->isEnabled());
    p->BtAplica->click();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanquinCat FROM Dades")).toInt(), 0);
    EXPECT_FALSE(state().OpcioRanquinCat);
    window.close();
}

// A stored choice that no longer selects anybody (the club's gymnast of the category moved to
// another club, a category whose gymnasts left) opens with a count of 0 and no message; while the
// competition still has gymnasts both lists stay open so that another choice can be made here.
// Only a competition without gymnasts leaves nothing to choose.
TEST_F(OptionsForm, AStoredChoiceWithoutGymnastsCanBeChangedInTheWindow)
{
    const struct {
        const char* name;
        bool withGymnasts;
        const char* category;
        const char* club;
        bool listsOpen;
    } cases[] = {
        {"club without gymnasts in the category", true, "Benjamí", "GAM", true},
        {"group without gymnasts of the club", true, "BASE", "Cap Club", true},
        {"competition without gymnasts", false, "(Totes)", "(Tots)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM gim"));
        if (c.withGymnasts) {
            gymnasts();
            gim(4, {{"Categoria", "Infantil"}, {"Club", "Cap Club"}});
        }
        state().CategoriaSeleccionada = QString::fromUtf8(c.category);
        state().ClubSeleccionat = QString::fromUtf8(c.club);
        const qsizetype askedBefore = prompter.asked().size();
        Form10 window;
        ASSERT_TRUE(test::shownActive(&window));
        OptionsPages* p = window.pages();
        EXPECT_EQ(p->LbGim->text(), Texts::get(rankText::TotalGymnasts) + QStringLiteral("0"));
        EXPECT_EQ(prompter.asked().size(), askedBefore) << "no message while loading";
        EXPECT_EQ(p->CbCateg->isEnabled(), c.listsOpen);
        EXPECT_EQ(p->CbClub->isEnabled(), c.listsOpen);
        if (c.listsOpen) {
            // Another category chosen by the keys selects its gymnasts of the stored club.
            p->TbOpcions->setCurrentIndex(0);
            p->CbCateg->setFocus();
            test::TypedAhead typed;
            typed.key(Qt::Key_Home);
            typed.key(Qt::Key_Tab);
            typed.arrive();
            EXPECT_EQ(p->CbCateg->currentText(), QStringLiteral("(Totes)"));
            EXPECT_NE(p->LbGim->text(), Texts::get(rankText::TotalGymnasts) + QStringLiteral("0"));
            EXPECT_EQ(prompter.asked().size(), askedBefore);
            EXPECT_TRUE(p->BtAplica->isEnabled());
        }
        window.close();
    }
    state().CategoriaSeleccionada = QStringLiteral("(Totes)");
    state().ClubSeleccionat = QStringLiteral("(Tots)");
}

// Ticking the added apparatus by the mouse or by the keys puts the focus in its name box, which
// the tick enables: a name typed at once goes there.
TEST_F(OptionsForm, TickingTheAddedApparatusPutsTheFocusInItsName)
{
    gymnasts();
    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "keys" : "mouse");
        db->exec(QStringLiteral("UPDATE Dades SET ValorApaAfa = 0, NomApaAfa = NULL"));
        state().OpcioValorApaAfa = 0;
        Form10 window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        OptionsPages* p = window.pages();
        p->TbOpcions->setCurrentIndex(2);
        ASSERT_FALSE(p->TxNomApaAfe->isEnabled());
        test::TypedAhead typed;
        if (byKeys) {
            p->ChApaAfe->setFocus();
            typed.key(Qt::Key_Space);
        } else {
            typed.click([p] { return p->ChApaAfe; }, [](QWidget* w) { return QPoint(6, w->height() / 2); });
        }
        typed.type(QStringLiteral("Trampoli"));
        typed.arrive();
        ASSERT_TRUE(p->ChApaAfe->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), p->TxNomApaAfe);
        EXPECT_EQ(p->TxNomApaAfe->text(), QStringLiteral("Trampoli"));
        p->BtAplica->click();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT NomApaAfa FROM Dades")).toString(), QStringLiteral("Trampoli"));
        window.close();
    }
}

TEST_F(OptionsForm, TheReducedWindowShowsTheTaskPages)
{
    gymnasts();
    Form100 contestTask(4, true);
    EXPECT_TRUE(contestTask.pages()->TbOpcions->isTabVisible(1));
    EXPECT_FALSE(contestTask.pages()->TbOpcions->isTabVisible(2));
    EXPECT_FALSE(contestTask.pages()->TbOpcions->isTabVisible(0));
    Form100 optionsTask(3, false);
    EXPECT_FALSE(optionsTask.pages()->TbOpcions->isTabVisible(1));
    EXPECT_TRUE(optionsTask.pages()->TbOpcions->isTabVisible(3));
    // Results exist: neither maximum can change.
    EXPECT_FALSE(optionsTask.pages()->CbD->isEnabled());
    EXPECT_FALSE(optionsTask.pages()->CbE->isEnabled());
}

TEST_F(OptionsForm, UnreadableCategoryGroupsStillOfferTheCategoriesAndAreLogged)
{
    gymnasts();
    auto general = Database::open(Paths::inProgram(QStringLiteral("General.mdb")));
    general->exec(QStringLiteral("DROP TABLE CategoriaGrup"));
    QDir folder(Paths::programFolder());
    for (const QString& old : folder.entryList({QStringLiteral("*.log")}))
        folder.remove(old);

    const QStringList entries = categoryEntries(*db, general.get(), 1);
    EXPECT_TRUE(entries.contains(QStringLiteral("Aleví")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Benjamí")));

    const QStringList logs = folder.entryList({QStringLiteral("*.log")});
    ASSERT_EQ(logs.size(), 1);
    QFile f(folder.filePath(logs.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(line.contains(QStringLiteral("Evento : categoryEntries"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("CategoriaGrup"))) << line.toStdString();
}

} // namespace

// The selection page's frames keep their access keys, in every language: the key of the category
// frame takes the focus into the category list and that of the team frame into the club list,
// even where a page tab shows the same letter (the team page "&Equip" in Catalan); a club chosen
// there by its letter is the club the ranking windows show.
TEST_F(OptionsForm, TheSelectionFramesLeadIntoTheirListsByTheirAccessKeys)
{
    gymnasts();
    const struct {
        int language;
        Qt::Key category, team;
    } cases[] = {{1, Qt::Key_R, Qt::Key_E}, {3, Qt::Key_Y, Qt::Key_E}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        state().setLanguage(c.language);
        state().ClubSeleccionat = Texts::get(10);
        Form10 window;
        ASSERT_TRUE(test::shownActive(&window));
        OptionsPages* p = window.pages();
        p->TbOpcions->setCurrentIndex(0);
        p->TbOpcions->tabBar()->setFocus();
        test::TypedAhead typed;
        typed.key(c.category, Qt::AltModifier);
        typed.arrive();
        EXPECT_EQ(QApplication::focusWidget(), p->CbCateg);
        typed.key(c.team, Qt::AltModifier);
        typed.arrive();
        EXPECT_EQ(QApplication::focusWidget(), p->CbClub);
        EXPECT_EQ(p->TbOpcions->currentIndex(), 0);
        typed.type(QStringLiteral("E"));
        typed.key(Qt::Key_Return);
        typed.arrive();
        EXPECT_EQ(state().ClubSeleccionat, QStringLiteral("Egara"));
    }
    state().setLanguage(1);
}

// The organizer's options window shows the task's pages only: the access keys of the pages it
// hides do nothing, and a letter a hidden page shares with a button presses the button at every
// press (Alt+L, "Ap&lica", turned to the hidden classification page every other time, where a
// tie-break ticked was then silently never applied).
TEST_F(OptionsForm, TheHiddenPagesOfTheOrganizersOptionsTakeNoAccessKey)
{
    gymnasts();
    const struct {
        int language;
        std::vector<Qt::Key> hiddenOnly; // keys only hidden pages show
        Qt::Key apply;
    } cases[] = {{1, {Qt::Key_G}, Qt::Key_L}, {3, {Qt::Key_G, Qt::Key_L}, Qt::Key_P}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        state().setLanguage(c.language);
        db->exec(QStringLiteral("UPDATE Dades SET SelNotesIndividual = 0"));
        state().OpcioSelNotesIndividual = false;
        Form100 window(3, true);
        ASSERT_TRUE(test::shownActive(&window));
        OptionsPages* p = window.pages();
        ASSERT_FALSE(p->TbOpcions->isTabVisible(0));
        ASSERT_FALSE(p->TbOpcions->isTabVisible(4));
        p->TbOpcions->setCurrentIndex(2);
        p->ChIndi->setFocus();
        test::TypedAhead typed;
        for (Qt::Key k : c.hiddenOnly)
            typed.key(k, Qt::AltModifier);
        typed.key(Qt::Key_Space); // ticks the best-N all-around box, which has the focus still
        typed.arrive();
        EXPECT_EQ(p->TbOpcions->currentIndex(), 2);
        EXPECT_EQ(QApplication::focusWidget(), p->ChIndi);
        ASSERT_TRUE(p->ChIndi->isChecked());
        ASSERT_TRUE(p->BtAplica->isEnabled());
        typed.key(c.apply, Qt::AltModifier);
        typed.arrive();
        EXPECT_FALSE(p->BtAplica->isEnabled()) << "applied";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT SelNotesIndividual FROM Dades")).toInt(), 1);
        typed.key(c.apply, Qt::AltModifier);
        typed.key(c.apply, Qt::AltModifier);
        typed.arrive();
        EXPECT_EQ(p->TbOpcions->currentIndex(), 2);
        window.reject();
    }
    state().setLanguage(1);
}

// A letter that a page tab and a button share ("C&lassificació" and "Ap&lica" in Catalan, as the
// window's captions are given; the other languages' own captions give them letters of their own),
// typed at once after a change: the first press turns to the page, the next presses the button (it
// turned to the page at every press and never applied), and so does every press while the page is
// shown.
TEST_F(OptionsForm, AKeyAPageTabSharesWithAButtonPressesTheButtonOnceThePageIsShown)
{
    gymnasts();
    for (const int language : {1}) {
        SCOPED_TRACE(language);
        state().setLanguage(language);
        db->exec(QStringLiteral("UPDATE Dades SET SelNotesIndividual = 0, Desempat = 0"));
        state().OpcioSelNotesIndividual = false;
        state().OpcioDesempat = false;
        Form10 window;
        ASSERT_TRUE(test::shownActive(&window));
        OptionsPages* p = window.pages();
        p->TbOpcions->setCurrentIndex(2);
        p->ChIndi->setFocus();
        test::TypedAhead typed;
        typed.key(Qt::Key_Space); // the best-N all-around box ticked
        typed.key(Qt::Key_L, Qt::AltModifier);
        typed.arrive();
        EXPECT_EQ(p->TbOpcions->currentIndex(), 4);
        ASSERT_TRUE(p->BtAplica->isEnabled()) << "applied before the page was shown";
        typed.key(Qt::Key_L, Qt::AltModifier);
        typed.arrive();
        EXPECT_FALSE(p->BtAplica->isEnabled()) << "not applied";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT SelNotesIndividual FROM Dades")).toInt(), 1);
        EXPECT_EQ(p->TbOpcions->currentIndex(), 4);

        // On the page shown, a change and the key at once: applied at the first press.
        p->ChDesempat->setFocus();
        typed.key(Qt::Key_Space);
        typed.key(Qt::Key_L, Qt::AltModifier);
        typed.arrive();
        EXPECT_FALSE(p->BtAplica->isEnabled()) << "not applied";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Desempat FROM Dades")).toInt(), 1);
    }
    state().setLanguage(1);
}

// A gymnast left out of her team from the options windows: the full window learns of it alone
// (its Apply is offered and computes again), the organizer's reduced copy and the program both
// learn of it (the results are to be computed again).
TEST_F(OptionsForm, ALeftOutGymnastIsSignalledAsTheOpenerWants)
{
    gymnasts();
    const struct {
        const char* opener;
        std::function<std::unique_ptr<QWidget>()> open;
        std::function<OptionsPages*(QWidget*)> pages;
        int canviResultats;
    } cases[] = {
        {"ranking options", []() -> std::unique_ptr<QWidget> { return std::make_unique<Form10>(); },
         [](QWidget* w) { return static_cast<Form10*>(w)->pages(); }, 0},
        {"organizer's reduced options", []() -> std::unique_ptr<QWidget> { return std::make_unique<Form100>(3, true); },
         [](QWidget* w) { return static_cast<Form100*>(w)->pages(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        db->exec(QStringLiteral("UPDATE gim SET NoEquip = 0"));
        state().CanviResultats = 0;
        std::unique_ptr<QWidget> window = c.open();
        ASSERT_TRUE(test::shownActive(window.get()));
        OptionsPages* p = c.pages(window.get());
        p->TbOpcions->setCurrentIndex(3);
        ASSERT_TRUE(p->BtExcloure->isVisible());
        ASSERT_FALSE(p->form().marks().leftOutChanged);
        bool seen = false;
        QTimer watch; // drives the window once it is shown, modal over its opener
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&seen, &watch] {
            auto* leftOut = qobject_cast<checks::NoEquip*>(QApplication::activeModalWidget());
            if (!leftOut || !leftOut->isVisible())
                return;
            watch.stop();
            ASSERT_TRUE(test::shownActive(leftOut));
            seen = true;
            ASSERT_GT(leftOut->LsImSeleccio->topLevelItemCount(), 0);
            leftOut->tick(0, true); // the first gymnast of Egara left out
            leftOut->BtImSortir->click();
        });
        watch.start();
        test::TypedAhead typed;
        typed.click([p] { return p->BtExcloure; });
        typed.arrive();
        ASSERT_TRUE(seen);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim WHERE NoEquip <> 0")).toInt(), 1);
        EXPECT_TRUE(p->form().marks().leftOutChanged);
        EXPECT_EQ(state().CanviResultats, c.canviResultats);
        if (auto* full = dynamic_cast<Form10*>(window.get())) {
            EXPECT_EQ(full->ModificacioNoEquip(), 2);
        }
    }
}

// The added apparatus is walked by the keys as it stands: its tick, the name below it, the
// picture's buttons below the name, then the ticks of the rankings it counts in; Shift+Tab walks
// it back.
TEST_F(OptionsForm, TheAddedApparatusIsWalkedFromItsNameToItsPictureButtons)
{
    gymnasts();
    db->exec(QStringLiteral("UPDATE Dades SET ValorApaAfa = 0, NomApaAfa = NULL"));
    state().OpcioValorApaAfa = 0;
    Form10 window;
    OptionsPages* p = window.pages();
    p->TbOpcions->setCurrentIndex(2);
    ASSERT_TRUE(test::shownActive(&window));
    test::DesktopKeys keys(window.windowHandle());
    p->ChApaAfe->setFocus();
    keys.key(Qt::Key_Space);
    keys.type(QStringLiteral("Trampoli"));
    test::DesktopKeys::arrive(10000);
    ASSERT_TRUE(p->ChApaAfe->isChecked());
    ASSERT_EQ(p->TxNomApaAfe->text(), QStringLiteral("Trampoli"));
    const std::vector<QWidget*> walk = {p->TxNomApaAfe, p->BtUbicacio, p->BtBorrarU, p->ChAfaInd};
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        for (size_t i = 0; i + 1 < walk.size(); ++i) {
            QWidget* from = walk[back ? walk.size() - 1 - i : i];
            QWidget* to = walk[back ? walk.size() - 2 - i : i + 1];
            SCOPED_TRACE(from->objectName().toStdString());
            from->setFocus();
            keys.key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            test::DesktopKeys::arrive(10000);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), to->objectName().toStdString());
        }
    }
    window.close();
}
