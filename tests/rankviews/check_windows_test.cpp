// The windows of the result checks over a competition built in the test's folder: what they
// write when they close, the questions they ask and the jump to a missing gymnast.

#include "../ranking/ranking_fixture.h"
#include "input/beep.h"
#include "box_routes.h"
#include "dropped_list.h"
#include "message_boxes.h"
#include "common/program_state.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "common/settings.h"
#include "common/texts.h"
#include "rankviews/grid_view.h"
#include "rankviews/rankviews_texts.h"
#include "rankviews/gymnast_lists_window.h"
#include "rankviews/result_check_window.h"
#include "rankviews/team_penalties_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include "typed_ahead.h"
#include <QTreeWidget>
#include <array>

using namespace kta;
using kta::test::L;

namespace {

class CheckWindows : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        resetState();
        state().setLanguage(1);
        state().FitxerCompeticio = file;
        state().ModeSalt = 1;
    }
    void TearDown() override
    {
        resetState();
        RankingFixture::TearDown();
    }
    // One deduction of GAM: PEN1, 1.000.
    void oneDeduction()
    {
        gim(1, {{"Club", "GAM"}});
        insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "GAM"}, {"VarPen", "01.000"}});
    }
    // The editor of a cell of the first row, opened as typing in it opens it; none when it did
    // not open.
    static QWidget* openCell(Form31& window, int column)
    {
        window.SgPen->setFocus();
        window.cursor()->setCurrent(0, column);
        if (!window.SgPen->editing())
            window.SgPen->edit(window.model()->index(0, column));
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        return editor != static_cast<QWidget*>(window.SgPen) ? editor : nullptr;
    }
    // Queues keys as an organiser types them: "#n" drops the team list down (on no club) and
    // picks the n-th, reached by n Downs, "↓" is Down in the grid, "+" is Ctrl+A, "\t" Tab, "<" Shift+Tab, "\n" Enter, "~" Escape, "^"
    // goes to the first row's deduction, any other character is typed. With eachArrives every
    // step arrives before the next is queued.
    static void queuePenaltyKeys(test::TypedAhead& typed, Form31& window, const QString& keys, bool eachArrives = false)
    {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar k = keys[i];
            if (k == QLatin1Char('#')) {
                typed.key(Qt::Key_F4);
                for (int d = keys[++i].digitValue(); d > 0; --d)
                    typed.key(Qt::Key_Down);
                typed.key(Qt::Key_Return);
                test::afterPopup(typed, &window);
            } else if (k == QChar(0x2193)) {
                typed.key(Qt::Key_Down);
            } else if (k == QLatin1Char('+')) {
                typed.key(Qt::Key_A, Qt::ControlModifier);
            } else if (k == QLatin1Char('^')) {
                typed.queue([&window] { window.cursor()->setCurrent(0, Form31::ColVarPen); });
            } else if (k == QLatin1Char('\t')) {
                typed.key(Qt::Key_Tab);
            } else if (k == QLatin1Char('\n')) {
                typed.key(Qt::Key_Return);
            } else if (k == QLatin1Char('~')) {
                typed.key(Qt::Key_Escape);
            } else if (k == QLatin1Char('<')) {
                typed.key(Qt::Key_Backtab, Qt::ShiftModifier);
            } else {
                typed.type(QString(k));
            }
            if (eachArrives)
                typed.arrive();
        }
    }
    // Three Infantil gymnasts A, B and C (numbers 1 to 3) of the clubs given, each with her vault row.
    void threeInfantils(const std::array<const char*, 3>& clubs)
    {
        for (int i = 0; i < 3; ++i) {
            gim(i + 1, {{"cognoms", QString(QChar(u'A' + i))}, {"Club", QString::fromUtf8(clubs[static_cast<size_t>(i)])},
                        {"Categoria", "Infantil"}});
            rot(i + 1, 1, {});
        }
    }
    // The two windows of gymnasts with a tick each, opened on Infantil where they propose a category.
    struct TickListCase {
        const char* what;
        std::function<std::unique_ptr<checks::TickListWindow>()> make;
        const char* column; // where the gymnasts' ticks are saved
    };
    static std::vector<TickListCase> tickListWindows()
    {
        return {
            {"two vaults", [] { return std::make_unique<checks::DosSalts>(); }, "DosSalts"},
            {"left out of teams", [] { return std::make_unique<checks::NoEquip>(QStringLiteral("Infantil")); },
             "NoEquip"},
        };
    }
    // The competition's gymnasts, one of each club named, and no deduction yet.
    void clubsWithoutDeductions(std::initializer_list<const char*> clubs)
    {
        db->exec(QStringLiteral("DELETE FROM PenEquip"));
        db->exec(QStringLiteral("DELETE FROM gim"));
        int dorsal = 0;
        for (const char* club : clubs)
            gim(++dorsal, {{"Club", QString::fromUtf8(club)}});
    }
    // The deductions stored, in their order, each as club/deduction/description.
    QStringList storedDeductions() const
    {
        QStringList stored;
        for (const Row& r : db->select(QStringLiteral(
                 "SELECT Club, VarPen, COALESCE(descripcio, '') FROM PenEquip ORDER BY NumPen")))
            stored << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString();
        return stored;
    }
    // Shows the window and opens a new deduction with Ctrl+A, as an organiser does.
    static void openNewDeduction(Form31& window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        window.SgPen->setFocus();
        QTest::keyClick(window.SgPen, Qt::Key_A, Qt::ControlModifier);
        QApplication::processEvents();
    }
};

TEST_F(CheckWindows, PenaltiesTypedInTheGridAreSummedWhenTheWindowCloses)
{
    gim(1, {{"Club", "GAM"}});
    gim(2, {{"Club", "Egara"}});
    Form31 window;
    ASSERT_TRUE(window.opened());
    RowTableModel* m = window.model();
    auto type = [&](const char* club, const char* value) {
        window.newPenalty();
        const int row = window.cursor()->row();
        ASSERT_GE(row, 0);
        m->setData(m->index(row, Form31::ColClub), QString::fromUtf8(club));
        m->setData(m->index(row, Form31::ColVarPen), QString::fromUtf8(value));
        EXPECT_TRUE(window.cursor()->commit().ok());
    };
    type("GAM", "0,5");
    type("GAM", "1");
    EXPECT_EQ(m->value(1, Form31::ColVarPen).toString(), QStringLiteral("01.000"));
    EXPECT_EQ(m->value(1, Form31::ColNumPen).toString(), QStringLiteral("PEN2"));
    // A deduction without a club is not kept.
    window.newPenalty();
    const int row = window.cursor()->row();
    m->setData(m->index(row, Form31::ColVarPen), QStringLiteral("3"));
    window.cursor()->commit();
    window.reject();
    EXPECT_EQ(values("PenEquip", {1, 2}), L({"01.500", "<null>"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM PenEquip")).toInt(), 2);
    EXPECT_EQ(state().CanviResultats, 1);
}

TEST_F(CheckWindows, EnterMovesFromTheDeductionToTheDescriptionAndSavesTheRowWithIt)
{
    oneDeduction();
    Form31 window;
    window.show();
    QApplication::setActiveWindow(&window);
    // Typing in a cell opens its editor; Enter moves on as the keys of the grid say.
    const auto typeIn = [&](int column, const QString& text) {
        QWidget* editor = openCell(window, column);
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    typeIn(Form31::ColVarPen, QStringLiteral("2"));
    EXPECT_EQ(window.cursor()->column(), Form31::ColDescripcio);
    typeIn(Form31::ColDescripcio, QStringLiteral("Retard"));
    EXPECT_EQ(window.cursor()->column(), Form31::ColClub);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT VarPen || '/' || descripcio FROM PenEquip")).toString(),
              QStringLiteral("02.000/Retard"))
        << "the row is saved with what was typed last";
    window.reject();
    EXPECT_EQ(values("PenEquip", {1}), L({"02.000"}));
}

// The deduction cell takes digits and one point (a comma goes in as the point, never first);
// every other key, and a paste or a drop it would not take whole, is refused with a beep.
TEST_F(CheckWindows, TheDeductionCellTakesItsKeysAndPastesAndBeepsOnTheRest)
{
    oneDeduction();
    Form31 window;
    window.show();
    QApplication::setActiveWindow(&window);
    struct Case {
        const char* typed;
        const char* pasted; // nullptr: none
        const char* shown;
        int beeps;
    };
    const Case cases[] = {
        {"1,5", nullptr, "1.5", 0},   {".1x2", nullptr, "12", 2}, {"1.2.", nullptr, "1.2", 1},
        {"", "2,25", "2.25", 0},      {"1", "a5", "1", 1},        {"1.5", ",3", "1.5", 1},
        {"", ".5", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + (c.pasted ? c.pasted : "-"));
        auto* editor = qobject_cast<QLineEdit*>(openCell(window, Form31::ColVarPen));
        ASSERT_TRUE(editor);
        editor->clear();
        BeepCount beeps;
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        if (c.pasted) {
            test::clip(QString::fromLatin1(c.pasted));
            test::pasteInto(editor);
        }
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(beeps.heard(), c.beeps);
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
    window.reject();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT VarPen FROM PenEquip")).toString(), QStringLiteral("01.000"))
        << "Escape leaves the deduction as it was";
}

// The toolbar's keys are the window's whatever cell is being typed in: Ctrl+E in a deduction
// being typed gives it up, then asks about deleting the row as stored (No keeps it so); Ctrl+A
// in a description still being typed stores the row with it and opens a new one.
TEST_F(CheckWindows, TheToolbarKeysActFromACellBeingTypedIn)
{
    oneDeduction();
    Form31 window;
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    RowTableModel* m = window.model();
    QWidget* editor = openCell(window, Form31::ColVarPen);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("3"));
    prompter.script({Answer::No});
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(prompter.asked().size(), 1) << "Delete did not ask";
    EXPECT_EQ(m->value(0, Form31::ColVarPen).toString(), QStringLiteral("01.000"));

    editor = openCell(window, Form31::ColDescripcio);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("Retard"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT VarPen || '/' || descripcio FROM PenEquip WHERE NumPen = 'PEN1'")).toString(),
              QStringLiteral("01.000/Retard"));
    ASSERT_GE(window.cursor()->row(), 0);
    EXPECT_TRUE(m->isNewRow(window.cursor()->row()));
    window.reject();
}

// A deduction typed in as an organiser does, key by key with no pause: Ctrl+A opens a new row on
// its team cell, where no key typed is taken (a club is never typed); its list drops down with
// F4, Alt+Down or a click on the cell, the arrows move the highlight, and Enter, Tab or a click
// pick the club highlighted and move on to the deduction; a letter typed in the dropped list looks no
// club up; Escape picks nothing.
TEST_F(CheckWindows, AClubIsPickedFromItsListAndNeverTyped)
{
    gim(1, {{"Club", "CD ZARAGOZA"}});
    gim(2, {{"Club", "CG ALCOI"}});
    gim(3, {{"Club", "CG BARCELONA"}});
    Form31 window;
    openNewDeduction(window);
    RowTableModel* m = window.model();
    enum class Drop { F4, AltDown, Click };
    struct Case {
        const char* what;
        Drop drop;
        int downs;            // the first Down highlights the first club (the list drops on none)
        const char* letters;  // typed in the dropped list before the pick: they look no club up
        Qt::Key pick;         // Escape: no pick
        const char* club;     // the club stored, "" none
    };
    const Case cases[] = {
        {"F4 and Enter", Drop::F4, 3, "", Qt::Key_Return, "CG BARCELONA"},
        {"Alt+Down and Tab", Drop::AltDown, 2, "", Qt::Key_Tab, "CG ALCOI"},
        {"a click and Enter", Drop::Click, 0, "", Qt::Key_Return, "CD ZARAGOZA"},
        {"F4, letters and Enter", Drop::F4, 1, "CG", Qt::Key_Return, "CD ZARAGOZA"},
        {"Alt+Down, a name typed and Tab", Drop::AltDown, 2, "CG B", Qt::Key_Tab, "CG ALCOI"},
        {"F4 and Escape", Drop::F4, 1, "", Qt::Key_Escape, ""},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int row = window.cursor()->row();
        ASSERT_GE(row, 0);
        ASSERT_TRUE(m->isNewRow(row));
        ASSERT_EQ(window.cursor()->column(), Form31::ColClub);
        test::TypedAhead typed;
        typed.type(QStringLiteral("CG BARCELONA"));
        typed.arrive();
        EXPECT_FALSE(window.SgPen->editing()) << "a key typed on the team cell opens nothing";
        EXPECT_EQ(window.cursor()->row(), row);
        EXPECT_EQ(window.cursor()->column(), Form31::ColClub);
        EXPECT_TRUE(m->value(row, Form31::ColClub).toString().isEmpty());
        if (c.drop == Drop::F4)
            typed.key(Qt::Key_F4);
        else if (c.drop == Drop::AltDown)
            typed.key(Qt::Key_Down, Qt::AltModifier);
        else
            typed.click([&window, m, row] {
                window.SgPen->scrollTo(m->index(row, Form31::ColClub));
                return window.SgPen->viewport();
            }, [&window, m, row](QWidget*) { return window.SgPen->visualRect(m->index(row, Form31::ColClub)).center(); });
        for (int i = 0; i < c.downs; ++i)
            typed.key(Qt::Key_Down);
        typed.type(QString::fromLatin1(c.letters));
        typed.key(c.pick);
        if (c.pick == Qt::Key_Escape) {
            typed.arrive();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_TRUE(m->value(row, Form31::ColClub).toString().isEmpty());
            EXPECT_EQ(window.cursor()->column(), Form31::ColClub);
            continue;
        }
        test::afterPopup(typed, &window);
        typed.arrive();
        typed.type(QStringLiteral("0,5"));
        typed.key(Qt::Key_Tab);
        typed.type(QStringLiteral("Retard"));
        typed.key(Qt::Key_Return);
        typed.arrive();
        ++saved;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Club || '/' || VarPen || '/' || descripcio FROM PenEquip "
                                            "WHERE NumPen = ?"),
                             {QStringLiteral("PEN%1").arg(saved)})
                      .toString(),
                  QString::fromLatin1(c.club) + "/00.500/Retard");
    }
    window.reject();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM PenEquip")).toInt(), 5);
    EXPECT_EQ(values("PenEquip", {1, 2, 3}), L({"01.000", "01.000", "00.500"}));
}

// Walking the deductions by the arrows, keys typed with no pause: the grid moves from row to row
// and cell to cell, and no club changes, whatever is typed on a team cell on the way.
TEST_F(CheckWindows, WalkingTheDeductionsByTheArrowsMovesNoPenaltyToAnotherClub)
{
    gim(1, {{"Club", "CE Mataró"}});
    gim(2, {{"Club", "CG Lleida"}});
    gim(3, {{"Club", "CG Reus"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "CE Mataró"}, {"VarPen", "00.300"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN2"}, {"Club", "CG Lleida"}, {"VarPen", "00.500"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN3"}, {"Club", "CG Lleida"}, {"VarPen", "00.200"}});
    Form31 window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(window.cursor()->row(), 0);
    ASSERT_EQ(window.cursor()->column(), Form31::ColClub);
    window.SgPen->setFocus();
    test::TypedAhead typed;
    for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up})
        typed.key(k);
    typed.type(QStringLiteral("r"));
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_Return);
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_PageUp);
    typed.arrive();
    EXPECT_FALSE(window.SgPen->editing());
    EXPECT_EQ(window.cursor()->row(), 0);
    EXPECT_EQ(window.cursor()->column(), Form31::ColClub);
    window.reject();
    QStringList stored;
    for (const Row& r : db->select(QStringLiteral("SELECT NumPen, Club, VarPen FROM PenEquip ORDER BY NumPen")))
        stored << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("PEN1/CE Mataró/00.300"), QStringLiteral("PEN2/CG Lleida/00.500"),
                                   QStringLiteral("PEN3/CG Lleida/00.200")}));
    EXPECT_EQ(values("PenEquip", {1, 2, 3}), L({"<null>", "<null>", "<null>"})) << "nothing changed: nothing written";
}

// The cells open as the cursor arrives, and the arrows still walk the row: Right and Left leave
// a deduction or a description as they reach the end of its text, what was typed there stored.
TEST_F(CheckWindows, TheArrowsWalkOnFromAnOpenDeductionOrDescription)
{
    const struct {
        QList<QVariant> keys; // a Qt::Key, or a text typed
        int column;           // where the cursor stands after them
        const char* stored;   // deduction/description read back once the window closed
        const char* name;
    } cases[] = {
        {{Qt::Key_Right, Qt::Key_Right}, Form31::ColDescripcio, "01.000/s1", "Right twice reaches the description"},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left}, Form31::ColClub, "01.000/s1", "and Left walks back"},
        {{Qt::Key_Right, QStringLiteral("7"), Qt::Key_Right, QStringLiteral("Retard")}, Form31::ColDescripcio,
         "07.000/Retard", "a deduction typed and left by Right"},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, Form31::ColDescripcio, "01.000/s1",
         "the last cell keeps the cursor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM PenEquip"));
        db->exec(QStringLiteral("DELETE FROM gim"));
        gim(1, {{"Club", "GAM"}});
        insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "GAM"}, {"VarPen", "01.000"}, {"descripcio", "s1"}});
        Form31 window;
        ASSERT_TRUE(test::shownActive(&window));
        window.SgPen->setFocus();
        ASSERT_EQ(window.cursor()->column(), Form31::ColClub);
        test::TypedAhead typed;
        for (const QVariant& k : c.keys) {
            if (k.typeId() == QMetaType::QString)
                typed.type(k.toString());
            else
                typed.key(static_cast<Qt::Key>(k.toInt()));
        }
        typed.arrive();
        EXPECT_EQ(window.cursor()->row(), 0);
        EXPECT_EQ(window.cursor()->column(), c.column);
        window.accept();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT VarPen || '/' || COALESCE(descripcio, '') FROM PenEquip")).toString(),
                  QString::fromLatin1(c.stored));
    }
}

// The team list dropped down in a deduction's cell: Escape closes it and the cell keeps its
// club; Tab takes the club highlighted and goes on to the deduction.
TEST_F(CheckWindows, ADroppedTeamListLetsTabGoOnToTheDeduction)
{
    oneDeduction();
    gim(2, {{"Club", "GBV"}});
    Form31 window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    RowTableModel* m = window.model();
    const struct {
        Qt::Key leave;
        const char* club;
        int column;
    } cases[] = {
        {Qt::Key_Escape, "GAM", Form31::ColClub},
        {Qt::Key_Tab, "GBV", Form31::ColVarPen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave);
        window.cursor()->setCurrent(0, Form31::ColClub);
        ASSERT_FALSE(test::leaveDroppedList(window.SgPen, m->index(0, Form31::ColClub), 1, c.leave).isNull());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list is closed";
        EXPECT_EQ(m->value(0, Form31::ColClub).toString(), QString::fromLatin1(c.club));
        EXPECT_EQ(window.cursor()->column(), c.column);
        if (c.leave == Qt::Key_Escape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QApplication::processEvents();
        }
    }
    window.reject();
}

// Two deductions typed one after the other, key by key: Enter on the description ends the row, and the next club picked goes to a row of its own, never over the
// club of the row just saved. What the grid shows is what is stored.
TEST_F(CheckWindows, TwoPenaltiesTypedOneAfterTheOtherAreTwoRows)
{
    struct Case {
        const char* second;        // the keys of the second deduction: "#n" picks the n-th club,
                                   // "\t" is Tab, "\n" Enter
        const char* secondStored;  // its row as stored: club/deduction/description
    };
    const Case cases[] = {
        {"#10.3\n", "CD ALCANIZ/00.300/"},
        {"#20.2\tcoach\n", "CE BADALONA/00.200/coach"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        db->exec(QStringLiteral("DELETE FROM PenEquip"));
        db->exec(QStringLiteral("DELETE FROM gim"));
        gim(1, {{"Club", "CG HUESCA"}});
        gim(2, {{"Club", "CD ALCANIZ"}});
        gim(3, {{"Club", "CE BADALONA"}});
        gim(4, {{"Club", "CN ZARAGOZA"}});
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form31 window;
        openNewDeduction(window);
        test::TypedAhead typed;
        queuePenaltyKeys(typed, window, QStringLiteral("#30.5\tlate parade\n"), true);
        queuePenaltyKeys(typed, window, QString::fromLatin1(c.second), true);
        typed.arrive();
        // What the grid shows, row by row.
        RowTableModel* m = window.model();
        QStringList shown;
        for (int r = 0; r < m->rowCount(); ++r)
            if (!m->value(r, Form31::ColClub).toString().isEmpty())
                shown << m->value(r, Form31::ColClub).toString() + "/" + m->value(r, Form31::ColVarPen).toString() + "/" +
                             m->value(r, Form31::ColDescripcio).toString();
        window.reject();
        EXPECT_TRUE(boxes.told.isEmpty()) << boxes.told.join(QLatin1Char('|')).toStdString();
        QStringList stored;
        for (const Row& r : db->select(QStringLiteral(
                 "SELECT NumPen, Club, VarPen, COALESCE(descripcio, '') FROM PenEquip ORDER BY NumPen")))
            stored << r[1].toString() + "/" + r[2].toString() + "/" + r[3].toString();
        EXPECT_EQ(stored, (QStringList{QStringLiteral("CG HUESCA/00.500/late parade"), QString::fromLatin1(c.secondStored)}));
        EXPECT_EQ(shown, stored) << "the grid shows what is stored";
        EXPECT_EQ(values("PenEquip", {1, 2, 3, 4}).mid(0, 1), L({"00.500"})) << "the first club keeps its deduction";
    }
}

// The grid keeps a line for a new deduction below the last one: on an empty table the team list
// drops down at once, with no New first, and Down from the last deduction goes on to that line
// (Down on it stays there), so that the team picked next is a deduction of its own and never
// replaces the club of the last one.
TEST_F(CheckWindows, TheGridKeepsALineForANewDeductionBelowTheLast)
{
    const struct {
        const char* what;
        bool stored;        // one deduction of GAM stored when the window opens
        const char* keys;   // as queuePenaltyKeys reads them
        QStringList rows;   // club/deduction/description, in their order
    } cases[] = {
        {"an empty table", false, "#10.5\tlate\n", {"CD ALCANIZ/00.500/late"}},
        {"an empty table, Down first", false, "\u2193#20.2\n", {"CE BADALONA/00.200/"}},
        {"Down from the last row", true, "\u2193#20.3\n", {"GAM/01.000/", "CE BADALONA/00.300/"}},
        {"Down twice from the last row", true, "\u2193\u2193#10.4\n", {"GAM/01.000/", "CD ALCANIZ/00.400/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clubsWithoutDeductions({"CD ALCANIZ", "CE BADALONA", "GAM"});
        if (c.stored)
            insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "GAM"}, {"VarPen", "01.000"}});
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form31 window;
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        window.SgPen->setFocus();
        test::TypedAhead typed;
        queuePenaltyKeys(typed, window, QString::fromUtf8(c.keys), true);
        typed.arrive();
        window.reject();
        EXPECT_TRUE(boxes.told.isEmpty()) << boxes.told.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(storedDeductions(), c.rows);
    }
}

// Deductions typed as one chain of keys with no pause, as an organiser types them: Ctrl+A, the
// team's list dropped down by Alt+Down, the arrows, Enter, the deduction, Enter, the description,
// Enter, and the next deduction at once. The keys wait together for the program, as the desktop
// hands them to the window (while the list is dropped down, it takes them). As the list closes no
// window counts as active for a moment, which can come while the next cell is being typed: the
// keys typed meanwhile wait for the window and go on into the cell they were typed for.
TEST_F(CheckWindows, DeductionsTypedAsOneChainKeepEveryDescription)
{
    // When no window is active: never, or from the pick to the end of the description (the list
    // closing is slow), or within the description (the desktop's own moment comes late).
    enum class NoneActive { Never, FromThePick, WithinTheDescription };
    for (const NoneActive none : {NoneActive::Never, NoneActive::FromThePick, NoneActive::WithinTheDescription}) {
        SCOPED_TRACE(static_cast<int>(none));
        db->exec(QStringLiteral("DELETE FROM PenEquip"));
        db->exec(QStringLiteral("DELETE FROM gim"));
        gim(1, {{"Club", "CG HUESCA"}});
        gim(2, {{"Club", "CD ALCANIZ"}});
        gim(3, {{"Club", "CE BADALONA"}});
        gim(4, {{"Club", "CN ZARAGOZA"}});
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form31 window;
        ASSERT_TRUE(test::shownActive(&window));
        window.SgPen->setFocus();
        QWindow* handle = window.windowHandle();
        test::DesktopKeys desktop(handle);
        // The desktop makes a window active, or none, among the keys.
        auto activate = [](QWindow* w) {
            QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::AsynchronousDelivery>(
                w, Qt::ActiveWindowFocusReason);
        };
        struct Deduction {
            int downs; // the first Down highlights the first team (the list drops on none)
            const char* value;
            const char* description;
        };
        for (const Deduction& d : {Deduction{3, "0,5", "late"}, Deduction{2, "0,1", "coach"}, Deduction{4, "0,2", "music"}}) {
            desktop.key(Qt::Key_A, Qt::ControlModifier);
            desktop.key(Qt::Key_Down, Qt::AltModifier);
            for (int i = 0; i < d.downs; ++i)
                desktop.key(Qt::Key_Down);
            desktop.key(Qt::Key_Return);
            activate(none == NoneActive::FromThePick ? nullptr : handle);
            desktop.type(QString::fromLatin1(d.value));
            desktop.key(Qt::Key_Return);
            const QString description = QString::fromLatin1(d.description);
            desktop.type(description.left(1));
            if (none == NoneActive::WithinTheDescription)
                activate(nullptr);
            desktop.type(description.mid(1));
            if (none != NoneActive::Never)
                activate(handle);
            desktop.key(Qt::Key_Return);
        }
        EXPECT_TRUE(test::DesktopKeys::arrive());
        window.reject();
        EXPECT_TRUE(boxes.told.isEmpty()) << boxes.told.join(QLatin1Char('|')).toStdString();
        QStringList stored;
        for (const Row& r : db->select(QStringLiteral(
                 "SELECT NumPen, Club, VarPen, COALESCE(descripcio, '') FROM PenEquip ORDER BY NumPen")))
            stored << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString() + "/" + r[3].toString();
        EXPECT_EQ(stored, (QStringList{QStringLiteral("PEN1/CG HUESCA/00.500/late"), QStringLiteral("PEN2/CE BADALONA/00.100/coach"),
                                       QStringLiteral("PEN3/CN ZARAGOZA/00.200/music")}));
        EXPECT_EQ(values("PenEquip", {1, 2, 3, 4}), L({"00.500", "<null>", "00.100", "00.200"}));
    }
}

// A deduction typed without a club cannot be kept: ended with Enter, or left by the arrows, its
// typing is given up without a message, nothing is stored, and the keys walk on (Up reaches the
// deduction above, Escape then closes the window).
TEST_F(CheckWindows, ADeductionWithoutAClubIsGivenUpWhenItWouldBeSaved)
{
    const struct {
        const char* what;
        const char* keys; // after Ctrl+A, in queuePenaltyKeys' notation
    } cases[] = {
        {"ended with Enter", "\t0,5\nlate\n"},
        {"left from its description", "\t0,5\nlate"},
        {"left from its deduction", "\t0,5"},
    };
    oneDeduction(); // each case leaves it alone
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form31 window;
        openNewDeduction(window);
        ASSERT_EQ(window.cursor()->row(), 1);
        test::TypedAhead typed;
        queuePenaltyKeys(typed, window, QString::fromLatin1(c.keys));
        typed.key(Qt::Key_Up);
        typed.arrive();
        EXPECT_TRUE(boxes.told.isEmpty()) << boxes.told.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(window.cursor()->row(), 0);
        EXPECT_EQ(window.model()->value(0, Form31::ColClub).toString(), QStringLiteral("GAM"));
        for (int r = 1; r < window.model()->rowCount(); ++r)
            EXPECT_TRUE(window.model()->isBlankRow(r)) << "row " << r;
        // Escape gives up a cell the cursor opened on the deduction above, then closes the window.
        for (int i = 0; i < 2 && window.isVisible(); ++i) {
            typed.key(Qt::Key_Escape);
            typed.arrive();
        }
        EXPECT_FALSE(window.isVisible()) << "Escape closes the window";
        QStringList stored;
        for (const Row& r : db->select(QStringLiteral(
                 "SELECT NumPen, Club, VarPen, COALESCE(descripcio, '') FROM PenEquip ORDER BY NumPen")))
            stored << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString() + "/" + r[3].toString();
        EXPECT_EQ(stored, (QStringList{QStringLiteral("PEN1/GAM/01.000/")}));
    }
}

// Deductions typed row after row, each row as one burst of keys (the team's list dropped down by
// Alt+Down and its first team taken by Enter, the deduction with a comma, Enter, the description,
// Enter). On a busy desktop the word that the dropped list had the keyboard (its grab made it the
// focus window) reaches the program late, once the list has closed and the next cell is being
// typed, and the word that the window under it has the keyboard back follows. The list, closed,
// never takes the activation: every key lands in the cell it was typed for, from the first.
TEST_F(CheckWindows, EveryKeyOfADeductionLandsInItsCellWhenTheClosedListsActivationComesLate)
{
    // Where in the row the list's late activation comes, and after how many keys more the window
    // is active again.
    struct Case {
        const char* name;
        int at;   // keys of the row typed before it: 0 right after the pick
        int back; // keys typed while the list has the activation
    };
    const Case cases[] = {
        {"right after the pick", 0, 0},
        {"after the deduction's first key", 1, 0},
        {"after the comma", 2, 0},
        {"after the deduction's first key, two keys before the window has it back", 1, 2},
        {"after the description's first key", 6, 0},
    };
    struct Deduction {
        const char* value;
        const char* description;
        const char* stored;
    };
    const Deduction deductions[] = {{"0,13", "f1", "00.130"}, {"0,48", "f2", "00.480"}, {"0,63", "f3", "00.630"}};
    // The desktop's word that a window is active, handed over as the window system does.
    static const auto activate = [](QWindow* w) {
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::AsynchronousDelivery>(
            w, Qt::ActiveWindowFocusReason);
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clubsWithoutDeductions({"CG HUESCA", "CD ALCANIZ"});
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form31 window;
        openNewDeduction(window);
        test::TypedAhead typed;
        int lateActivations = 0;
        for (const Deduction& d : deductions) {
            // The row's keys after the pick: the deduction, Enter, the description, Enter.
            QStringList keys;
            for (const QChar k : QString::fromLatin1(d.value))
                keys << QString(k);
            keys << QStringLiteral("\r");
            for (const QChar k : QString::fromLatin1(d.description))
                keys << QString(k);
            keys << QStringLiteral("\r");
            typed.key(Qt::Key_Down, Qt::AltModifier);
            typed.key(Qt::Key_Return);
            test::afterPopup(typed, &window);
            for (int i = 0; i <= keys.size(); ++i) {
                if (i == c.at) {
                    typed.queue([&lateActivations] {
                        for (QWidget* w : QApplication::topLevelWidgets())
                            if (w->inherits("QComboBoxPrivateContainer") && !w->isVisible() && w->windowHandle()) {
                                ++lateActivations;
                                activate(w->windowHandle());
                                return;
                            }
                    });
                }
                if (i == c.at + c.back) {
                    typed.queue([&window] { activate(window.windowHandle()); });
                }
                if (i == keys.size())
                    break;
                if (keys[i] == QLatin1String("\r"))
                    typed.key(Qt::Key_Return);
                else
                    typed.type(keys[i]);
            }
        }
        typed.arrive();
        EXPECT_EQ(lateActivations, static_cast<int>(std::size(deductions))) << "the closed list was there to activate";
        window.reject();
        EXPECT_TRUE(boxes.told.isEmpty()) << boxes.told.join(QLatin1Char('|')).toStdString();
        QStringList typedRows;
        for (const Deduction& d : deductions)
            typedRows << QStringLiteral("CD ALCANIZ/") + QString::fromLatin1(d.stored) + "/" + QString::fromLatin1(d.description);
        EXPECT_EQ(storedDeductions(), typedRows);
    }
}

TEST_F(CheckWindows, APenaltysDescriptionShowsWholeInItsColumn)
{
    gim(1, {{"Club", "CE Mataró"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "CE Mataró"}, {"VarPen", "00.300"},
                                        {"descripcio", "Mallot no reglamentari i dorsal no visible"}});
    Form31 window;
    window.show();
    QApplication::processEvents();
    const QModelIndex description = window.model()->index(0, Form31::ColDescripcio);
    EXPECT_GE(window.SgPen->columnWidth(Form31::ColDescripcio), window.SgPen->sizeHintForIndex(description).width());
    EXPECT_LE(window.SgPen->columnViewportPosition(Form31::ColDescripcio) +
                  window.SgPen->columnWidth(Form31::ColDescripcio),
              window.SgPen->viewport()->width())
        << "the column ends inside the grid";
    window.reject();
}

TEST_F(CheckWindows, DeletingAPenaltyAsksAndRenumbersTheRest)
{
    gim(1, {{"Club", "GAM"}, {"PenEquip", "02.000"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "GAM"}, {"VarPen", "01.000"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN2"}, {"Club", "GAM"}, {"VarPen", "01.000"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN3"}, {"Club", "Egara"}, {"VarPen", "01.000"}});
    Form31 window;
    window.cursor()->setCurrent(0, Form31::ColClub);
    prompter.script({Answer::No});
    window.deletePenalties();
    EXPECT_EQ(window.model()->rowCount(), 3);
    prompter.script({Answer::Yes});
    window.deletePenalties();
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked().back().text, QStringLiteral("Segur que vols esborrar la penalització de l'equip GAM ?."));
    EXPECT_EQ(window.model()->rowCount(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NumPen FROM PenEquip WHERE Club = 'Egara'")).toString(),
              QStringLiteral("PEN2"));
    window.reject();
    EXPECT_EQ(values("PenEquip", {1}), L({"01.000"}));
}

// The keys that move the cursor with Ctrl take the selection with them: Delete then asks about,
// and deletes, the deduction the cursor stands on, never the one it left (Qt's own rule would move
// the cursor alone and leave the row left behind selected).
TEST_F(CheckWindows, DeleteAfterACtrlMoveActsOnTheDeductionReached)
{
    const struct {
        const char* name;
        std::function<void(test::TypedAhead&)> keys; // from the first deduction's team
        const char* asked;                            // the club named by the question
        QStringList left;                             // the deductions left after Yes
    } cases[] = {
        {"Down, then Ctrl+End",
         [](test::TypedAhead& t) {
             t.key(Qt::Key_Down);
             t.key(Qt::Key_End, Qt::ControlModifier);
         },
         "S3", L({"S1/00.500/", "S2/01.000/"})},
        {"Down, then Ctrl+Home",
         [](test::TypedAhead& t) {
             t.key(Qt::Key_Down);
             t.key(Qt::Key_Home, Qt::ControlModifier);
         },
         "S1", L({"S2/01.000/", "S3/01.500/"})},
        {"Ctrl+Down",
         [](test::TypedAhead& t) { t.key(Qt::Key_Down, Qt::ControlModifier); },
         "S2", L({"S1/00.500/", "S3/01.500/"})},
        {"Ctrl+Home from the line of a new deduction",
         [](test::TypedAhead& t) {
             t.key(Qt::Key_End, Qt::ControlModifier);
             t.key(Qt::Key_A, Qt::ControlModifier);
             t.key(Qt::Key_Home, Qt::ControlModifier);
         },
         "S1", L({"S2/01.000/", "S3/01.500/"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clubsWithoutDeductions({"S1", "S2", "S3"});
        insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "S1"}, {"VarPen", "00.500"}});
        insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN2"}, {"Club", "S2"}, {"VarPen", "01.000"}});
        insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN3"}, {"Club", "S3"}, {"VarPen", "01.500"}});
        prompter.clear();
        prompter.script({Answer::Yes});
        Form31 window;
        ASSERT_TRUE(test::shownActive(&window));
        window.SgPen->setFocus();
        test::TypedAhead typed;
        c.keys(typed);
        typed.key(Qt::Key_E, Qt::ControlModifier);
        typed.arrive();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().text,
                  QStringLiteral("Segur que vols esborrar la penalització de l'equip %1 ?.").arg(QLatin1String(c.asked)));
        window.reject();
        EXPECT_EQ(storedDeductions(), c.left);
    }
}

// Delete on the line of a new deduction, with a cell of it still being typed or not, gives up
// what is typed there and deletes nothing: the keys typed next go into a line of their own, never
// into the deduction stored last. A description keeps a typed apostrophe as "´".
TEST_F(CheckWindows, DeleteOnANewDeductionGivesItUpAndTheKeysAfterItReachNoStoredDeduction)
{
    const struct {
        const char* before; // keys typed on the new line before Ctrl+E (see queuePenaltyKeys)
        const char* name;
    } cases[] = {{"", "nothing typed"}, {"#1\t3", "a deduction being typed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM PenEquip"));
        db->exec(QStringLiteral("DELETE FROM gim"));
        gim(1, {{"Club", "S1"}, {"PenEquip", "00.500"}});
        insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "S1"}, {"VarPen", "00.500"}, {"descripcio", "s1"}});
        prompter.clear();
        Form31 window;
        ASSERT_TRUE(test::shownActive(&window));
        window.SgPen->setFocus();
        test::TypedAhead typed;
        typed.key(Qt::Key_A, Qt::ControlModifier);
        queuePenaltyKeys(typed, window, QString::fromLatin1(c.before), true);
        typed.key(Qt::Key_E, Qt::ControlModifier);
        typed.key(Qt::Key_Right);
        typed.type(QStringLiteral("7"));
        typed.key(Qt::Key_Return);
        typed.type(QStringLiteral("noclub"));
        typed.key(Qt::Key_Return);
        typed.arrive();
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        window.reject();
        QStringList stored;
        for (const Row& r : db->select(QStringLiteral(
                 "SELECT NumPen, Club, VarPen, COALESCE(descripcio, '') FROM PenEquip ORDER BY NumPen")))
            stored << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString() + "/" + r[3].toString();
        EXPECT_EQ(stored, QStringList{QStringLiteral("PEN1/S1/00.500/s1")});
        EXPECT_EQ(values("PenEquip", {1}), L({"00.500"}));
    }
    // The apostrophe of a description typed over the one stored.
    Form31 window;
    ASSERT_TRUE(test::shownActive(&window));
    window.SgPen->setFocus();
    window.cursor()->setCurrent(0, Form31::ColDescripcio);
    test::TypedAhead typed;
    typed.key(Qt::Key_F2);
    typed.key(Qt::Key_Home);
    typed.key(Qt::Key_End, Qt::ShiftModifier);
    typed.type(QStringLiteral("it"));
    typed.key(Qt::Key_Apostrophe, Qt::NoModifier, QStringLiteral("'"));
    typed.type(QStringLiteral("s late"));
    typed.key(Qt::Key_Return);
    typed.arrive();
    window.reject();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT descripcio FROM PenEquip")).toString(), QStringLiteral("it\u00B4s late"));
}

TEST_F(CheckWindows, ClosingWithoutAChangeWritesNothing)
{
    gim(1, {{"Club", "GAM"}, {"PenEquip", "07.000"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "GAM"}, {"VarPen", "01.000"}});
    {
        Form31 window;
        window.reject();
    }
    EXPECT_EQ(values("PenEquip", {1}), L({"07.000"}));
}

TEST_F(CheckWindows, VerificationListsMissingGymnastsAndJumpsToOne)
{
    state().HiHaOrdrePas = 1;
    state().HiHaJurat = 1;
    gim(1, {{"cognoms", "Puig, Anna"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"Parale", "11.000"}});
    gim(2, {{"Club", "GAM"}, {"Categoria", "Aleví"}});
    rot(1, 2, {{"Nom", "Puig, Anna"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"Control", 1}});
    rot(2, 2, {{"Nom", "Roca, Bet"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"TOTAL", "12.000"}, {"Control", 1}});
    prompter.script({Answer::No}); // keep gymnast 1's bars result
    VeriRest window;
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Verificar Resultats"));
    EXPECT_EQ(window.lists[1]->count(), 1);
    EXPECT_EQ(window.lists[1]->item(0)->text(), QStringLiteral("FALTA L'APARELL DE PARAL-LELES : 1  PUIG, ANNA  GAM  ALEVÍ"));
    EXPECT_EQ(window.lists[0]->item(0)->text(), QStringLiteral("SALT : NO FALTA CAP GIMNASTA"));
    EXPECT_EQ(values("Parale", {1, 2}), L({"11.000", "12.000"}));
    window.jump(0, 0); // the information line: nothing
    EXPECT_EQ(window.jumpNumber(), 0);
    window.jump(1, 0);
    EXPECT_EQ(window.jumpNumber(), 1);
    EXPECT_EQ(window.jumpApparatus(), 2);
    EXPECT_EQ(VeriRest::organizerColumn(2), QStringLiteral("8"));
    // Closing ranked the competition and added the corrections to the counters.
    EXPECT_EQ(values("RanPar", {1, 2}), L({"2", "1"}));
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("VerificarErrorsTotal")), QStringLiteral("3"));
}

// A score typed in the order of passage and not validated yet is the performance's score for the
// check: it is copied over the older result in gim, the total follows it, and the gymnast is not
// listed as missing there. Only a performance without a score is missing.
TEST_F(CheckWindows, AScoreTypedButNotValidatedIsCopiedAndNotListedAsMissing)
{
    state().HiHaOrdrePas = 1;
    state().HiHaJurat = 1;
    gim(105, {{"cognoms", "Vila, Carla"}, {"Club", "GAM"}, {"Categoria", "Infantil"}, {"Salt1", "10.000"},
              {"TotalSalt", "10.000"}, {"Parale", "10.500"}, {"Barra", "11.300"}, {"Terra", "10.600"},
              {"Total", " 42.400"}});
    gim(106, {{"cognoms", "Roca, Bet"}, {"Club", "GAM"}, {"Categoria", "Infantil"}, {"Salt1", "08.000"},
              {"TotalSalt", "08.000"}, {"Barra", "09.000"}, {"Total", " 17.000"}});
    struct Performance {
        int num, aparell;
        QVariant total, total2;
        int control;
    };
    const QVariant none;
    for (const Performance& p : {Performance{105, 1, "10.000", none, 1}, Performance{105, 2, "10.500", none, 1},
                                 Performance{105, 3, "11.000", none, 0}, // typed, not validated
                                 Performance{105, 4, "10.600", none, 1},
                                 Performance{106, 1, "09.000", "09.600", 0}, // both vaults typed
                                 Performance{106, 3, none, none, 0}})        // not performed yet
        rot(p.num, p.aparell, {{"Nom", p.num == 105 ? "Vila, Carla" : "Roca, Bet"}, {"Club", "GAM"},
                               {"Categoria", "Infantil"}, {"TOTAL", p.total}, {"TOTAL2", p.total2},
                               {"Control", p.control}});
    prompter.script({Answer::No}); // 106 keeps her beam result
    VeriRest window;
    EXPECT_EQ(window.lists[2]->count(), 1);
    EXPECT_EQ(window.lists[2]->item(0)->text(), QStringLiteral("FALTA L'APARELL DE BARRA : 106  ROCA, BET  GAM  INFANTIL"));
    EXPECT_EQ(window.lists[0]->item(0)->text(), QStringLiteral("SALT : NO FALTA CAP GIMNASTA"));
    EXPECT_EQ(values("Barra", {105, 106}), L({"11.000", "09.000"}));
    EXPECT_EQ(values("Salt1", {106}) + values("Salt2", {106}) + values("TotalSalt", {106}),
              L({"09.000", "09.600", "09.300"}));
    EXPECT_EQ(values("Total", {105, 106}), L({" 42.100", " 18.300"}));
    window.BtSortir->click();
    EXPECT_EQ(values("RanBar", {105, 106}), L({"1", "2"}));
}

// The question before results are removed names each result as the lists of the program name
// it, in the user's language, never by the stored field.
TEST_F(CheckWindows, TheRemovalQuestionNamesTheResultsInTheUsersLanguage)
{
    state().HiHaOrdrePas = 1;
    state().HiHaJurat = 1;
    gim(2, {{"cognoms", "Roca, Bet"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"Salt1", "08.700"},
            {"TotalSalt", "08.700"}, {"Total", " 08.700"}});
    gim(3, {{"cognoms", "Vila, Carla"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"Barra", "12.000"},
            {"Total", " 12.000"}});
    rot(2, 1, {{"Nom", "Roca, Bet"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    rot(3, 3, {{"Nom", "Vila, Carla"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    struct Case {
        int language;
        QStringList lines;
    };
    const Case cases[] = {
        {1, {"2  Salt nº1  08.700", "2  Salt  08.700", "3  Barra  12.000"}},
        {3, {"2  Vault nº1  08.700", "2  Vault  08.700", "3  Beam  12.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        state().setLanguage(c.language);
        prompter.script({Answer::No}); // nothing removed: the next language asks again
        VeriRest window;
        ASSERT_EQ(prompter.asked().size(), 1);
        const QString text = prompter.asked()[0].text;
        const QStringList shown = text.split(QRegularExpression(QStringLiteral("[\\n\\t]")));
        for (const QString& line : c.lines)
            EXPECT_TRUE(shown.contains(line)) << text.toStdString();
        for (const char* field : {"Salt1", "TotalSalt"})
            EXPECT_FALSE(text.contains(QLatin1String(field))) << text.toStdString();
        window.reject();
        prompter.clear();
    }
    EXPECT_EQ(values("Salt1", {2}) + values("Barra", {3}), L({"08.700", "12.000"}));
}

// Enter in a list presses the default Close, wherever the list stands: on a missing gymnast's
// line, where the window opens, it closes without going to her (the organizer stays where it
// was), and on a list's information line too. A double click on a missing gymnast goes to her.
TEST_F(CheckWindows, EnterClosesTheCheckAndADoubleClickGoesToTheMissingGymnast)
{
    state().HiHaOrdrePas = 1;
    state().HiHaJurat = 1;
    gim(1, {{"cognoms", "Puig, Anna"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    gim(2, {{"cognoms", "Roca, Bet"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"Parale", "12.000"}});
    rot(1, 2, {{"Nom", "Puig, Anna"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    rot(2, 2, {{"Nom", "Roca, Bet"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"TOTAL", "12.000"}, {"Control", 1}});
    struct Case {
        const char* what;
        int list;
        bool doubleClick; // in place of Enter
        int jumpNumber;   // 0: no jump, Close pressed
    };
    for (const Case c : {Case{"Enter on a missing gymnast", 1, false, 0}, Case{"Enter on an information line", 0, false, 0},
                         Case{"a double click on a missing gymnast", 1, true, 1}}) {
        SCOPED_TRACE(c.what);
        VeriRest window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QListWidget* list = window.lists[static_cast<size_t>(c.list)];
        ASSERT_EQ(list->count(), 1);
        bool closedByButton = false;
        QObject::connect(window.BtSortir, &QPushButton::clicked, [&] { closedByButton = true; });
        list->setFocus();
        list->setCurrentRow(0);
        if (c.doubleClick) {
            // A double click is a click, then a second press that the view reads as one.
            const QPoint at = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            test::TypedAhead keys;
            keys.key(Qt::Key_Return);
            keys.arrive();
        }
        EXPECT_EQ(window.jumpNumber(), c.jumpNumber);
        EXPECT_EQ(window.jumpApparatus(), c.jumpNumber ? c.list + 1 : 0);
        EXPECT_EQ(closedByButton, c.jumpNumber == 0);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(CheckWindows, LeftOutTicksAreSavedWhenMovingOnAndSignalNewResults)
{
    gim(1, {{"cognoms", "A"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    gim(2, {{"cognoms", "B"}, {"Club", "GAM"}, {"Categoria", "Infantil"}});
    gim(3, {{"cognoms", "C"}, {"Club", "Egara"}, {"Categoria", "Infantil"}, {"EquipSal", "09.000"}, {"NoEquip", 1}});
    int changes = 0;
    checks::NoEquip window(QStringLiteral("Infantil"), [&] { ++changes; });
    // The first club opens on the proposed category, which it has.
    EXPECT_EQ(window.CbEquip->currentText(), QStringLiteral("Egara"));
    EXPECT_EQ(window.CbCate->currentText(), QStringLiteral("Infantil"));
    window.CbEquip->setCurrentIndex(1);
    window.chooseClub(1); // GAM, keeping Infantil
    EXPECT_EQ(window.CbCate->currentText(), QStringLiteral("Infantil"));
    EXPECT_EQ(changes, 0); // nothing changed on Egara's list
    ASSERT_EQ(window.LsImSeleccio->topLevelItemCount(), 1);
    window.tick(0, true);
    window.CbCate->setCurrentIndex(0);
    window.chooseCategory(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(state().CanviResultats, 1);
    EXPECT_EQ(values("NoEquip", {1, 2}), L({"0", "1"}));
    window.reject(); // the close box: the team values of those left out are emptied anyway
    EXPECT_EQ(values("EquipSal", {3}), L({"<null>"}));
}

// The window of gymnasts left out of teams opens with the focus in its list of gymnasts: keys
// typed at once walk and tick the gymnasts of the club on show, never change the club.
TEST_F(CheckWindows, TheLeftOutWindowOpensInItsListOfGymnasts)
{
    gim(1, {{"cognoms", "A"}, {"Club", "Egara"}, {"Categoria", "Infantil"}});
    gim(2, {{"cognoms", "B"}, {"Club", "Egara"}, {"Categoria", "Infantil"}});
    gim(3, {{"cognoms", "C"}, {"Club", "GAM"}, {"Categoria", "Infantil"}});
    checks::NoEquip window(QStringLiteral("Infantil"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), window.LsImSeleccio);
    test::TypedAhead typed;
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_Space);
    typed.arrive();
    EXPECT_EQ(window.CbEquip->currentText(), QStringLiteral("Egara"));
    ASSERT_EQ(window.LsImSeleccio->topLevelItemCount(), 2);
    EXPECT_EQ(window.LsImSeleccio->topLevelItem(1)->checkState(0), Qt::Checked);
    window.BtImSortir->click();
    EXPECT_EQ(values("NoEquip", {1, 2, 3}), L({"0", "1", "0"}));
}

// The arrows step through the clubs with the focus kept in the list and the list of the club
// shown left as it was (its ticks not saved); Enter shows the club reached, saving the ticks
// of the one shown once, and moves on to the list.
TEST_F(CheckWindows, TheArrowsStepThroughTheClubsAndEnterShowsTheOneReached)
{
    threeInfantils({"Egara", "GAM", "Sabadell"});
    for (const TickListCase& c : tickListWindows()) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<checks::TickListWindow> window = c.make();
        auto* clubs = window->findChild<QComboBox*>(QStringLiteral("CbEquip"));
        ASSERT_TRUE(clubs);
        ASSERT_EQ(clubs->count(), 3);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_EQ(clubs->currentText(), QStringLiteral("Egara"));
        ASSERT_EQ(window->LsImSeleccio->topLevelItemCount(), 1);
        const QString first = window->LsImSeleccio->topLevelItem(0)->text(1);
        window->tick(0, true);
        clubs->setFocus();
        QTest::keyClick(clubs, Qt::Key_Down);
        QTest::keyClick(clubs, Qt::Key_Down);
        EXPECT_EQ(clubs->currentText(), QStringLiteral("Sabadell"));
        EXPECT_TRUE(clubs->hasFocus());
        EXPECT_EQ(window->LsImSeleccio->topLevelItem(0)->text(1), first);
        QTest::keyClick(clubs, Qt::Key_Return);
        ASSERT_EQ(window->LsImSeleccio->topLevelItemCount(), 1);
        EXPECT_NE(window->LsImSeleccio->topLevelItem(0)->text(1), first);
        EXPECT_EQ(QApplication::focusWidget(), window->LsImSeleccio);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE %1 <> 0").arg(QString::fromLatin1(c.column)))
                      .toInt(),
                  1);
        window->reject();
    }
}

// The arrows reach another club in the closed list while the list still shows the club left; a
// click on a line then shows the club reached and ticks nobody (the gymnast now under the pointer
// is not the one clicked); the next click ticks the line it lands on.
TEST_F(CheckWindows, AClickThatShowsTheClubReachedByTheArrowsTicksNobody)
{
    threeInfantils({"Egara", "GAM", "GAM"});
    for (const TickListCase& c : tickListWindows()) {
        SCOPED_TRACE(c.what);
        const QString column = QString::fromLatin1(c.column);
        db->exec(QStringLiteral("UPDATE gim SET %1 = CASE WHEN Dorsal = 2 THEN 1 ELSE 0 END").arg(column));
        std::unique_ptr<checks::TickListWindow> window = c.make();
        auto* clubs = window->findChild<QComboBox*>(QStringLiteral("CbEquip"));
        QTreeWidget* list = window->LsImSeleccio;
        ASSERT_TRUE(clubs);
        ASSERT_TRUE(test::shownActive(window.get()));
        ASSERT_EQ(clubs->currentText(), QStringLiteral("Egara"));
        const auto ticks = [list] {
            QString out;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                out += list->topLevelItem(i)->checkState(0) == Qt::Checked ? QLatin1Char('x') : QLatin1Char('-');
            return out;
        };
        const auto nameOfLine = [list](int line) {
            return list->visualRect(list->model()->index(line, 1)).center();
        };
        const QPoint first = nameOfLine(0); // the Egara gymnast's name, as the click is aimed
        clubs->setFocus();
        test::TypedAhead typed;
        typed.key(Qt::Key_Down);
        typed.click([list] { return list->viewport(); }, [first](QWidget*) { return first; });
        typed.arrive();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("B"));
        EXPECT_EQ(ticks(), QStringLiteral("x-"));
        typed.click([list] { return list->viewport(); }, [&](QWidget*) { return nameOfLine(1); });
        typed.arrive();
        EXPECT_EQ(ticks(), QStringLiteral("xx"));
        window->BtImSortir->click();
        EXPECT_EQ(values(c.column, {1, 2, 3}), L({"0", "1", "1"}));
    }
}

// A click on a gymnast's name ticks her; the arrows and Space then tick the next ones, whatever
// column of her line the click left current, and "OK" stores every tick.
TEST_F(CheckWindows, SpaceTicksTheLineReachedAfterAClickOnAName)
{
    threeInfantils({"Egara", "Egara", "Egara"});
    for (const TickListCase& c : tickListWindows()) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<checks::TickListWindow> window = c.make();
        QTreeWidget* list = window->LsImSeleccio;
        ASSERT_TRUE(test::shownActive(window.get()));
        ASSERT_EQ(list->topLevelItemCount(), 3);
        test::TypedAhead typed;
        typed.clickCell(list, list->model()->index(0, 1));
        typed.key(Qt::Key_Down);
        typed.key(Qt::Key_Space);
        typed.key(Qt::Key_Down);
        typed.key(Qt::Key_Space);
        typed.key(Qt::Key_Space);
        typed.arrive();
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
        EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
        window->BtImSortir->click();
        EXPECT_EQ(values(c.column, {1, 2, 3}), L({"1", "1", "0"}));
        db->exec(QStringLiteral("UPDATE gim SET %1 = 0").arg(QString::fromLatin1(c.column)));
    }
}

// A gymnast put back into her team carries her club's deductions again (her team's value is less
// them); those still left out carry none.
TEST_F(CheckWindows, AGymnastPutBackIntoHerTeamCarriesHerClubsPenaltyAgain)
{
    threeInfantils({"GAM", "GAM", "Egara"});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "GAM"}, {"VarPen", "00.300"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN2"}, {"Club", "GAM"}, {"VarPen", "00.200"}});
    // Both GAM gymnasts were left out once: closing emptied their team values, the deduction too.
    db->exec(QStringLiteral("UPDATE gim SET NoEquip = 1, PenEquip = NULL WHERE Club = 'GAM'"));
    checks::NoEquip window(QStringLiteral("Infantil"));
    ASSERT_TRUE(test::shownActive(&window));
    ASSERT_EQ(window.CbEquip->currentText(), QStringLiteral("Egara"));
    window.CbEquip->setFocus();
    QTest::keyClick(window.CbEquip, Qt::Key_Down);
    QTest::keyClick(window.CbEquip, Qt::Key_Return);
    ASSERT_EQ(window.CbEquip->currentText(), QStringLiteral("GAM"));
    ASSERT_EQ(window.LsImSeleccio->topLevelItemCount(), 2);
    test::TypedAhead typed;
    typed.key(Qt::Key_Space); // A is put back; B stays out
    typed.arrive();
    window.BtImSortir->click();
    EXPECT_EQ(values("NoEquip", {1, 2, 3}), L({"0", "1", "0"}));
    EXPECT_EQ(values("PenEquip", {1, 2, 3}), L({"00.500", "<null>", "<null>"}));
}

TEST_F(CheckWindows, TwoVaultWindowSavesOnSwitchAndMarksTheVaultRowsOnClosing)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ColSa2"), QStringLiteral("0"));
    gim(1, {{"cognoms", "A"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    gim(2, {{"cognoms", "B"}, {"Club", "Egara"}, {"Categoria", "Aleví"}});
    rot(1, 1, {});
    rot(2, 1, {});
    checks::DosSalts window;
    EXPECT_EQ(window.CbEquip->currentText(), QStringLiteral("Egara"));
    window.tick(0, true);
    window.chooseValue(1); // GAM: Egara's ticks are saved
    EXPECT_EQ(values("DosSalts", {2}), L({"1"}));
    window.tick(0, true);
    window.BtImSortir->click();
    EXPECT_EQ(values("DosSalts", {1}), L({"1"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE DosSalts <> 0")).toInt(), 2);
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("ColSa2")), QStringLiteral("1"));
    EXPECT_EQ(window.secondVaultColumn(), std::optional<bool>(true)) << "what the organizer's list is given";
}

} // namespace

// Escape while a deduction is typed, keys typed with no pause: the first Escape gives up what
// was typed in the cell (the row keeps its club), the second gives up the row being typed (a new
// one leaves an empty line for the next deduction, in its team cell), except on a team cell,
// where every key is ignored; with nothing typed Escape closes the window. What is typed next never goes into another club's deduction.
TEST_F(CheckWindows, EscapeGivesUpTheCellThenTheRowAndNeverMovesAPenaltyToAnotherClub)
{
    struct Case {
        const char* keys;   // as queuePenaltyKeys reads them
        const char* stored; // the rows as stored: club/deduction/description, "|" between them
        bool open;          // the window still open
    };
    const Case cases[] = {
        {"+#20,5~0,7\tlate\n", "GAM/01.000/|GBV/00.700/late", true},
        {"+#20,5\tlate~\n", "GAM/01.000/|GBV/00.500/", true},
        {"+#20,5~~3", "GAM/01.000/", true},
        {"+#20,5~~0,7\tx\n", "GAM/01.000/", true},
        {"+#20,5~~~", "GAM/01.000/", false},
        {"+#20,5\tlate<<~~", "GAM/01.000/|GBV/00.500/late", true},
        {"^2~3\t\n", "GAM/03.000/", true},
        {"^2~~", "GAM/01.000/", false},
        // A deduction ended with Enter is not stored until its row is: the cell Enter opened has
        // nothing typed in it, and the first Escape there gives the row up, the second closes.
        {"^2\n~", "GAM/01.000/", true},
        {"^2\n~~", "GAM/01.000/", false},
        {"+#22\n~", "GAM/01.000/", true},
        {"+#22\n~~", "GAM/01.000/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        db->exec(QStringLiteral("DELETE FROM PenEquip"));
        db->exec(QStringLiteral("DELETE FROM gim"));
        oneDeduction();
        gim(2, {{"Club", "GBV"}});
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form31 window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.SgPen->setFocus();
        test::TypedAhead typed;
        queuePenaltyKeys(typed, window, QString::fromLatin1(c.keys));
        typed.arrive();
        EXPECT_EQ(window.isVisible(), c.open);
        if (window.isVisible()) {
            const int row = window.cursor()->row();
            ASSERT_GE(row, 0);
            EXPECT_TRUE(window.model()->isNewRow(row) || window.cursor()->column() != Form31::ColVarPen ||
                        window.model()->value(row, Form31::ColClub).toString() != QLatin1String("GAM") ||
                        QString::fromLatin1(c.keys).startsWith(QLatin1Char('^')))
                << "the cursor stands on no other club's deduction";
            window.reject();
        }
        EXPECT_TRUE(boxes.told.isEmpty()) << boxes.told.join(QLatin1Char('|')).toStdString();
        QStringList stored;
        for (const Row& r : db->select(
                 QStringLiteral("SELECT Club, VarPen, COALESCE(descripcio, '') FROM PenEquip ORDER BY NumPen")))
            stored << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString();
        EXPECT_EQ(stored.join(QLatin1Char('|')), QString::fromLatin1(c.stored));
    }
}
