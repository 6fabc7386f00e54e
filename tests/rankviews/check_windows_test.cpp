// The windows of the result checks over a competition built in the test's folder: what they
// write when they close, the questions they ask and the jump to a missing gymnast.

#include "../ranking/ranking_fixture.h"
#include "app/beep.h"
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
#include <QTest>

#include "typed_ahead.h"
#include <QTreeWidget>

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
// being typed takes it, then asks about deleting the row; Ctrl+A in a description still being
// typed stores the row with it and opens a new one.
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
    EXPECT_EQ(m->value(0, Form31::ColVarPen).toString(), QStringLiteral("03.000"));

    editor = openCell(window, Form31::ColDescripcio);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("Retard"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT VarPen || '/' || descripcio FROM PenEquip WHERE NumPen = 'PEN1'")).toString(),
              QStringLiteral("03.000/Retard"));
    ASSERT_GE(window.cursor()->row(), 0);
    EXPECT_TRUE(m->isNewRow(window.cursor()->row()));
    window.reject();
}

// A deduction typed in as an organiser does, key by key: Ctrl+A opens a new row on its team
// cell, the club's name typed there is that club (whatever its capitals, never a longer name
// that begins alike), Tab goes on to the deduction and Tab again to the description. A name
// that is no club of the competition is refused with a message, and the cell keeps no club.
TEST_F(CheckWindows, AClubTypedInTheTeamCellIsThatClubAndTabGoesOnToTheDeduction)
{
    gim(1, {{"Club", "CD ZARAGOZA"}});
    gim(2, {{"Club", "CG BARCELONA"}});
    gim(3, {{"Club", "CG BARCELONA 2"}});
    gim(4, {{"Club", "CG ALCOI"}});
    Form31 window;
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    RowTableModel* m = window.model();
    auto typeKeys = [](const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    };
    auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    struct Case {
        const char* typed;
        const char* club;       // the club stored; "" refused
        const char* deduction;  // typed after Tab
        const char* stored;     // the deduction stored
    };
    const Case cases[] = {
        {"CG BARCELONA", "CG BARCELONA", "0,5", "00.500"},
        {"cg alcoi", "CG ALCOI", "1", "01.000"},
        {"CG BARNA", "", "", ""},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.clear();
        window.SgPen->setFocus();
        QTest::keyClick(window.SgPen, Qt::Key_A, Qt::ControlModifier);
        QApplication::processEvents();
        const int row = window.cursor()->row();
        ASSERT_GE(row, 0);
        ASSERT_TRUE(m->isNewRow(row));
        ASSERT_EQ(window.cursor()->column(), Form31::ColClub);
        typeKeys(QString::fromLatin1(c.typed));
        press(Qt::Key_Tab);
        if (QString::fromLatin1(c.club).isEmpty()) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].text, Texts::get(rankText::NotATeamHere).arg(QString::fromLatin1(c.typed)));
            EXPECT_EQ(window.cursor()->column(), Form31::ColClub) << "the cell stays open for a correction";
            EXPECT_TRUE(window.SgPen->editing());
            EXPECT_TRUE(m->value(row, Form31::ColClub).toString().isEmpty());
            press(Qt::Key_Escape);
            continue;
        }
        EXPECT_TRUE(prompter.asked().isEmpty());
        EXPECT_EQ(m->value(row, Form31::ColClub).toString(), QString::fromLatin1(c.club));
        EXPECT_EQ(window.cursor()->column(), Form31::ColVarPen);
        typeKeys(QString::fromLatin1(c.deduction));
        press(Qt::Key_Tab);
        EXPECT_EQ(window.cursor()->column(), Form31::ColDescripcio);
        typeKeys(QStringLiteral("Retard"));
        press(Qt::Key_Return);
        ++saved;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Club || '/' || VarPen || '/' || descripcio FROM PenEquip "
                                            "WHERE NumPen = ?"),
                             {QStringLiteral("PEN%1").arg(saved)})
                      .toString(),
                  QString::fromLatin1(c.club) + "/" + QString::fromLatin1(c.stored) + "/Retard");
    }
    window.reject();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM PenEquip")).toInt(), 2);
    EXPECT_EQ(values("PenEquip", {1, 2, 3, 4}), L({"<null>", "00.500", "<null>", "01.000"}));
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

// A message box takes the focus from the cell it speaks of. A club refused at Tab is told once,
// not a second time when its message takes the focus away from the cell.
TEST_F(CheckWindows, ARefusedClubIsToldOnceWhenItsMessageTakesTheFocus)
{
    gim(1, {{"Club", "CG BARCELONA"}});
    // Tells as a message box does: a window of its own takes the focus while it is shown.
    struct FocusTakingPrompter : ScriptedPrompter {
        void error(const QString& title, const QString& text) override
        {
            QWidget box;
            auto* field = new QLineEdit(&box);
            box.show();
            QApplication::setActiveWindow(&box);
            field->setFocus();
            QApplication::processEvents();
            QApplication::processEvents();
            ScriptedPrompter::error(title, text);
        }
    } telling;
    PrompterScope scope(telling);
    Form31 window;
    openNewDeduction(window);
    for (const QChar c : QStringLiteral("XYZ CLUB")) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(telling.asked().size(), 1);
    EXPECT_EQ(telling.asked()[0].text, Texts::get(rankText::NotATeamHere).arg(QStringLiteral("XYZ CLUB")));
    window.reject();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM PenEquip")).toInt(), 0);
}

// Two deductions typed one after the other as fast as an organiser types them: Enter on the
// description ends the row, and the next club typed goes to a row of its own, never over the
// club of the row just saved. What the grid shows is what is stored.
TEST_F(CheckWindows, TwoPenaltiesTypedOneAfterTheOtherAreTwoRows)
{
    struct Case {
        const char* second;        // the keys of the second deduction, "\t" for Tab
        const char* secondStored;  // its row as stored: club/deduction/description
    };
    const Case cases[] = {
        {"CD ALCANIZ\t0.3\n", "CD ALCANIZ/00.300/"},
        {"CE BADALONA\t0.2\tcoach\n", "CE BADALONA/00.200/coach"},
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
        const auto typeKeys = [](const QString& keys) {
            for (const QChar k : keys) {
                QWidget* to = QApplication::focusWidget();
                ASSERT_TRUE(to);
                if (k == QLatin1Char('\t'))
                    QTest::keyClick(to, Qt::Key_Tab);
                else if (k == QLatin1Char('\n'))
                    QTest::keyClick(to, Qt::Key_Return);
                else
                    QTest::keyClick(to, k.toLatin1());
                QApplication::processEvents();
            }
        };
        typeKeys(QStringLiteral("CG HUESCA\t0.5\tlate parade\n"));
        typeKeys(QString::fromLatin1(c.second));
        QApplication::processEvents();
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

// A club that is no club of the competition, ended by Enter, Tab or a click on another cell, with
// the program's own message boxes: one message, closed with Return, and the cell open again on
// what was typed, its text selected; nothing is stored.
TEST_F(CheckWindows, ARefusedClubIsToldOnceInARealMessageBoxAndItsCellStaysOpen)
{
    gim(1, {{"Club", "CG BARCELONA"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "CG BARCELONA"}, {"VarPen", "01.000"}});
    for (const test::CellEnding ending : {test::CellEnding::Enter, test::CellEnding::Tab, test::CellEnding::Click}) {
        SCOPED_TRACE(static_cast<int>(ending));
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form31 window;
        openNewDeduction(window);
        const int row = window.cursor()->row();
        for (const QChar c : QStringLiteral("XYZ CLUB")) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
        test::endCellEdit(QApplication::focusWidget(), ending, window.SgPen,
                          window.model()->index(0, Form31::ColDescripcio));
        ASSERT_EQ(boxes.told.size(), 1);
        EXPECT_EQ(boxes.mostAtOnce, 1);
        EXPECT_EQ(boxes.told[0], Texts::get(rankText::NotATeamHere).arg(QStringLiteral("XYZ CLUB")));
        auto* box = qobject_cast<QComboBox*>(window.SgPen->indexWidget(window.model()->index(row, Form31::ColClub)));
        ASSERT_TRUE(box) << "the cell is open";
        EXPECT_EQ(box->currentText(), QStringLiteral("XYZ CLUB"));
        EXPECT_EQ(box->lineEdit()->selectedText(), QStringLiteral("XYZ CLUB"));
        QTest::keyClick(box, Qt::Key_Escape);
        QApplication::processEvents();
        window.reject();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM PenEquip")).toInt(), 1);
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

// Enter on a missing gymnast goes to her, as a double click does (and presses no Close); Enter on
// a list's information line, as in the first list when no gymnast misses the vault, presses the
// default Close.
TEST_F(CheckWindows, EnterOnAMissingGymnastGoesToHerAndElsewhereCloses)
{
    state().HiHaOrdrePas = 1;
    state().HiHaJurat = 1;
    gim(1, {{"cognoms", "Puig, Anna"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    gim(2, {{"cognoms", "Roca, Bet"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"Parale", "12.000"}});
    rot(1, 2, {{"Nom", "Puig, Anna"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    rot(2, 2, {{"Nom", "Roca, Bet"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"TOTAL", "12.000"}, {"Control", 1}});
    struct Case {
        int list;
        int jumpNumber; // 0: no jump, Close pressed
    };
    for (const Case c : {Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.list);
        VeriRest window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(window.lists[static_cast<size_t>(c.list)]->count(), 1);
        bool closedByButton = false;
        QObject::connect(window.BtSortir, &QPushButton::clicked, [&] { closedByButton = true; });
        window.lists[static_cast<size_t>(c.list)]->setFocus();
        window.lists[static_cast<size_t>(c.list)]->setCurrentRow(0);
        test::TypedAhead keys;
        keys.key(Qt::Key_Return);
        keys.arrive();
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

// The arrows step through the clubs with the focus kept in the list and the list of the club
// shown left as it was (its ticks not saved); Enter shows the club reached, saving the ticks
// of the one shown once, and moves on to the list.
TEST_F(CheckWindows, TheArrowsStepThroughTheClubsAndEnterShowsTheOneReached)
{
    gim(1, {{"cognoms", "A"}, {"Club", "Egara"}, {"Categoria", "Infantil"}});
    gim(2, {{"cognoms", "B"}, {"Club", "GAM"}, {"Categoria", "Infantil"}});
    gim(3, {{"cognoms", "C"}, {"Club", "Sabadell"}, {"Categoria", "Infantil"}});
    rot(1, 1, {});
    rot(2, 1, {});
    rot(3, 1, {});
    struct Case {
        const char* what;
        std::function<std::unique_ptr<checks::TickListWindow>()> make;
        const char* column; // where the gymnasts' ticks are saved
    };
    const Case cases[] = {
        {"two vaults", [] { return std::make_unique<checks::DosSalts>(); }, "DosSalts"},
        {"left out of teams", [] { return std::make_unique<checks::NoEquip>(QStringLiteral("Infantil")); }, "NoEquip"},
    };
    for (const Case& c : cases) {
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
