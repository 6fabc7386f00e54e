// The category windows as the user drives them: the rule grid and its questions, the control's
// report, the completion grid with its date keys, the substitution and the group members.
#include "inscription/category_windows.h"

#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "inscription/inscription_texts.h"
#include "inscription/recipe_editor.h"
#include "inscription_fixture.h"
#include "input/beep.h"
#include "masterlists/list_definitions.h"
#include "masterlists/master_list_model.h"
#include "masterlists/master_lists_window.h"
#include "masterlists/masterlists_hooks.h"
#include "box_routes.h"
#include "dropped_list.h"
#include "message_boxes.h"
#include "ticked_list_clicks.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <vector>
#include <QTimer>
#include <algorithm>

using namespace kta;
using namespace kta::test;

namespace {

class CategoryWindowsTest : public InscriptionFixture {
protected:
    void SetUp() override
    {
        InscriptionFixture::SetUp();
        for (const char* c : {"Aleví", "Infantil", "Cadet"})
            master(QStringLiteral("Categoria"), {{"Categoria", c}, {"Fem", 1}});
        master(QStringLiteral("Categoria"), {{"Categoria", "Grup A"}, {"Grup", 1}, {"Fem", 1}});
        master(QStringLiteral("Categoria"), {{"Categoria", "(Cap)"}, {"Fem", 1}});
    }

    // Types into the editor of a cell and returns the editor's text.
    static QString typeInto(QTableView* view, const QModelIndex& index, const QString& keys)
    {
        view->setCurrentIndex(index);
        view->edit(index);
        auto* editor = view->findChild<QLineEdit*>();
        if (!editor)
            return QStringLiteral("<no editor>");
        editor->clear();
        QTest::keyClicks(editor, keys);
        return editor->text();
    }

    QStringList rules()
    {
        return column(*general, QStringLiteral("SELECT Categoria1 || '|' || coalesce(De, '-') || '|' || coalesce(A, '-') || '|' "
                                               "|| coalesce(Categoria2, '-') FROM CategoriaAuto ORDER BY Categoria1"));
    }
};

} // namespace

TEST_F(CategoryWindowsTest, RuleGridCreatesRulesAndRefusesHalfRules)
{
    CateAuto window(QStringLiteral("Control automàtic de categories"));
    RowTableModel* m = window.model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(rules(), (QStringList{"Aleví|-|-|-", "Cadet|-|-|-", "Infantil|-|-|-"}));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("De l'actual ..."));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DE ..."));
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Passa a ..."));
    EXPECT_EQ(window.BtControl->text(), QStringLiteral("C&ontrol"));
    EXPECT_EQ(window.Categ(), QStringLiteral("Categoria"));
    window.OpCate[1]->setChecked(true);
    EXPECT_EQ(window.Categ(), QStringLiteral("Categoria2"));
    window.OpCate[0]->setChecked(true);

    // Ages take digits only, three at most, with a beep for each key refused; a first age alone
    // makes a one-year rule.
    {
        BeepCount beeps;
        EXPECT_EQ(typeInto(window.SgAuto, m->index(0, 1), QStringLiteral("1x2345")), QStringLiteral("123"));
        EXPECT_EQ(beeps.heard(), 3);
    }
    window.SgAuto->setCurrentIndex(m->index(0, 1));
    m->setData(m->index(0, 1), 9);
    EXPECT_EQ(m->value(0, 2).toInt(), 9);

    // Leaving a rule filled in part asks: Yes stays on it, No empties it.
    prompter.script({Answer::Yes, Answer::No});
    EXPECT_FALSE(window.cursor()->setCurrent(1, 1));
    EXPECT_EQ(window.cursor()->row(), 0);
    EXPECT_TRUE(window.cursor()->setCurrent(1, 1));
    EXPECT_EQ(rules(), (QStringList{"Aleví|-|-|-", "Cadet|-|-|-", "Infantil|-|-|-"}));
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control automàtic"));

    // A complete rule is stored as the row is left.
    m->setData(m->index(1, 1), 13);
    m->setData(m->index(1, 2), 14);
    m->setData(m->index(1, 3), QStringLiteral("Infantil"));
    EXPECT_TRUE(window.cursor()->setCurrent(2, 1));
    EXPECT_EQ(rules(), (QStringList{"Aleví|-|-|-", "Cadet|13|14|Infantil", "Infantil|-|-|-"}));

    // Esborrar asks, then clears the rule.
    prompter.clear();
    prompter.script({Answer::Yes});
    window.cursor()->setCurrent(1, 1);
    window.cursor()->clearSelection();
    window.clearSelected();
    EXPECT_EQ(rules(), (QStringList{"Aleví|-|-|-", "Cadet|-|-|", "Infantil|-|-|-"}));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Segur que vols netejar la categoria CADET ?."));
}

// Typed fast: an age, Enter and Down leave a rule in part; Yes to the question keeps the cursor
// on that rule with no cell of another row open, so that the keys typed next complete it (Tab to
// its category, a letter picks it) and Tab from there stores it and goes on to the next rule.
// A rule typed and not yet left is pending: Escape, as the platform hands it to the window, gives
// it up without a question and the window stays; an Escape with nothing pending closes the window
// with no rule stored.
TEST_F(CategoryWindowsTest, EscapeGivesUpARulePendingAndClosesOnlyWithNothingPending)
{
    CateAuto window(QStringLiteral("Control automàtic de categories"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    RowTableModel* m = window.model();
    ASSERT_NE(m, nullptr);
    window.SgAuto->setFocus();
    window.SgAuto->setCurrentIndex(m->index(0, 1));
    ASSERT_TRUE(m->setData(m->index(0, 1), 9));
    ASSERT_TRUE(m->isRowDirty(0));
    TypedAhead keys;
    keys.key(Qt::Key_Escape);
    keys.arrive();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
    EXPECT_FALSE(m->isRowDirty(0));
    keys.key(Qt::Key_Escape);
    keys.arrive();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(rules(), (QStringList{"Aleví|-|-|-", "Cadet|-|-|-", "Infantil|-|-|-"}));
}

TEST_F(CategoryWindowsTest, YesToARuleInPartKeepsTheCursorOnItForTheKeysThatComplete)
{
    CateAuto window(QStringLiteral("Control automàtic de categories"));
    ASSERT_TRUE(shownActive(&window));
    RowTableModel* m = window.model();
    ASSERT_EQ(m->findRow(0, QStringLiteral("Aleví")), 0);
    window.SgAuto->setFocus();
    window.cursor()->setCurrent(0, 1);
    prompter.script({Answer::Yes});
    TypedAhead keys;
    keys.type(QStringLiteral("10"));
    keys.key(Qt::Key_Return);
    keys.key(Qt::Key_Down); // the rule lacks its category: asked, Yes
    keys.arrive();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(window.cursor()->row(), 0);
    EXPECT_EQ(window.SgAuto->currentIndex().row(), 0);
    EXPECT_EQ(QApplication::focusWidget(), window.SgAuto) << "no cell of another row is open";
    EXPECT_FALSE(window.SgAuto->selectionModel()->isRowSelected(1, {})) << "the row not moved to is not shown as chosen";
    keys.key(Qt::Key_Tab);
    keys.key(Qt::Key_Tab);
    keys.type(QStringLiteral("C"));
    keys.key(Qt::Key_Tab);
    keys.arrive();
    EXPECT_EQ(prompter.asked().size(), 1) << prompter.asked().last().text.toStdString();
    EXPECT_EQ(rules(), (QStringList{"Aleví|10|10|Cadet", "Cadet|-|-|-", "Infantil|-|-|-"}));
    EXPECT_EQ(window.cursor()->row(), 1);
}

// The category a gymnast passes to, picked from the dropped list with Enter and followed at once
// by the arrow to the next rule: the category picked is the rule's, not the next one in the list.
TEST_F(CategoryWindowsTest, APassingCategoryPickedIsTheOneStored)
{
    general->exec(QStringLiteral("INSERT INTO CategoriaAuto (Categoria1, De, A, Fem) VALUES ('Aleví', 9, 10, 1)"));
    CateAuto window(QStringLiteral("Control automàtic de categories"));
    RowTableModel* m = window.model();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(shownActive(&window));
    ASSERT_EQ(m->value(0, 0).toString(), QStringLiteral("Aleví"));
    window.SgAuto->setFocus();
    window.cursor()->setCurrent(0, 3);
    TypedAhead typed;
    typed.key(Qt::Key_F2);
    typed.key(Qt::Key_Down, Qt::AltModifier); // the list opens on no category
    typed.key(Qt::Key_Down);                  // the first, Aleví
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_Return);
    afterPopup(typed, &window);
    typed.key(Qt::Key_Down);
    typed.arrive();
    EXPECT_EQ(window.cursor()->row(), 1);
    EXPECT_EQ(rules(), (QStringList{"Aleví|9|10|Cadet", "Cadet|-|-|-", "Infantil|-|-|-"}));
}

// A grid's dropped list shows its column's caption above its entries, and as many entries show
// under it as without it: the recipe's elements under "Seleccionar", the rules' next categories under "Categoria".
TEST_F(CategoryWindowsTest, DroppedListsShowTheirColumnsCaption)
{
    InscriureOpcions recipe;
    CateAuto rules(QStringLiteral("Control automàtic de categories"));
    struct Case {
        QDialog* window;
        QTableView* grid;
        int column;
        QString caption;
    };
    for (const Case& c : {Case{&recipe, recipe.SgFormat, 0, Texts::get(ins::Select)},
                          Case{&rules, rules.SgAuto, 3, Texts::get(ins::CategoryCaption)}}) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        ASSERT_TRUE(shownActive(c.window));
        QComboBox* box = openCellList(c.grid, c.grid->model()->index(0, c.column));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(dropByKey(box));
        auto* list = qobject_cast<QTableView*>(box->view());
        ASSERT_NE(list, nullptr) << "the list has no heading";
        EXPECT_TRUE(list->horizontalHeader()->isVisible());
        EXPECT_EQ(list->model()->headerData(box->modelColumn(), Qt::Horizontal).toString(), c.caption);
        // As many entries show as without the heading: the last of them is not cut.
        const int shown = std::min(box->count(), box->maxVisibleItems());
        const QRect last = list->visualRect(list->model()->index(shown - 1, box->modelColumn()));
        EXPECT_TRUE(list->viewport()->rect().contains(last)) << "entry " << shown << " is cut";
        box->hidePopup();
        c.window->reject();
    }
}

// The rules the window makes for new categories stand in the grid as the lists sort, without
// regard to case.
TEST_F(CategoryWindowsTest, RulesMadeForNewCategoriesSortWithoutRegardToCase)
{
    for (const char* c : {"Via Olímpica", "nivell 1"})
        master(QStringLiteral("Categoria"), {{"Categoria", c}, {"Fem", 1}});
    CateAuto window(QStringLiteral("Control automàtic de categories"));
    RowTableModel* m = window.model();
    ASSERT_NE(m, nullptr);
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r)
        shown << m->index(r, 0).data().toString();
    EXPECT_EQ(shown, (QStringList{"Aleví", "Cadet", "Infantil", "nivell 1", "Via Olímpica"}));
}

TEST_F(CategoryWindowsTest, ControlReportsAndLeavesNoMarks)
{
    general->exec(QStringLiteral("INSERT INTO CategoriaAuto (Categoria1, De, A, Categoria2, Fem) VALUES "
                                 "('Aleví', 9, 10, 'Infantil', 1), ('Infantil', 11, 12, 'Cadet', 1)"));
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "PUIG, Anna"}, {"categoria", "Aleví"}, {"Dataneix", "01/01/2014"}, {"Fem", 1}});
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "ROCA, Berta"}, {"categoria", "Aleví"}, {"Dataneix", "01/01/2000"}, {"Fem", 1}});
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "SOLER, Carla"}, {"Fem", 1}});
    CateAuto window(QStringLiteral("Control"));
    prompter.script({Answer::No, Answer::No});
    window.control(QDate(2025, 6, 1));
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[0].text,
              QStringLiteral("Hi han 1 gimnastes sense categoria o data de naixement. Vols entrar ara les dades ?."));
    EXPECT_EQ(prompter.asked()[0].icon, PromptIcon::Warning);
    // The report with gymnasts marked asks, with the information icon.
    EXPECT_EQ(prompter.asked()[1].kind, PromptKind::YesNo);
    EXPECT_EQ(prompter.asked()[1].icon, PromptIcon::Information);
    EXPECT_TRUE(prompter.asked()[1].text.startsWith(QStringLiteral("S'han modificat : 1 categories.")));
    EXPECT_EQ(column(*general, QStringLiteral("SELECT Gimnasta || '|' || coalesce(categoria, '-') FROM Gimnasta ORDER BY rowid")),
              (QStringList{"PUIG, Anna|Infantil", "ROCA, Berta|Aleví", "SOLER, Carla|-"}));
}

TEST_F(CategoryWindowsTest, CompletionAndCorrectionGrids)
{
    const qint64 a = master(QStringLiteral("Gimnasta"), {{"Gimnasta", "PUIG, Anna"}, {"Fem", 1}});
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "ROCA, Berta"}, {"categoria", "Cadet"}, {"Dataneix", "01/01/2012"}, {"Fem", 1}});
    const qint64 c = master(QStringLiteral("Gimnasta"), {{"Gimnasta", "SOLER, Carla"}, {"categoria", "Cadet"},
                                                         {"Dataneix", "01/01/2000"}, {"Fem", 1}});

    // Completion: the gymnast lacking both is listed once; dates are checked, stored year first as
    // the cards store them, and shown day first.
    CateControl completion(*general, CategoryField::First, {});
    EXPECT_FALSE(completion.isCorrection());
    EXPECT_EQ(completion.windowTitle(), QStringLiteral("Completar Dades"));
    ASSERT_EQ(completion.shownRows(), 1);
    EXPECT_TRUE(completion.SgAuto->isColumnHidden(3));
    EXPECT_FALSE(completion.SgAuto->isColumnHidden(2));
    EXPECT_TRUE(completion.edit(0, QStringLiteral("Categoria"), QStringLiteral("Infantil")));
    EXPECT_FALSE(completion.edit(0, QStringLiteral("Dataneix"), QStringLiteral("31/02/2012")));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("La data 31/02/2012 no és vàlida."));
    EXPECT_TRUE(completion.edit(0, QStringLiteral("Dataneix"), QStringLiteral("3/4/2012")));
    completion.cursor()->commit(); // as the row is left
    EXPECT_EQ(column(*general, QStringLiteral("SELECT categoria || '|' || Dataneix FROM Gimnasta WHERE rowid = ?"), {a}),
              QStringList{"Infantil|2012-04-03"});
    const QModelIndex shown = completion.SgAuto->model()->index(0, 4);
    const auto* dates = qobject_cast<QStyledItemDelegate*>(completion.SgAuto->itemDelegateForIndex(shown));
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->displayText(shown.data(), QLocale()), QStringLiteral("03/04/2012"));

    // Date keys: digits pass, any other character becomes "/", never first nor twice (a beep).
    const QModelIndex date = completion.SgAuto->model()->index(0, 4);
    {
        BeepCount beeps;
        EXPECT_EQ(typeInto(completion.SgAuto, date, QStringLiteral("-3-.4.2012")), QStringLiteral("3/4/2012"));
        EXPECT_EQ(beeps.heard(), 2);
    }

    // Correction: only the gymnasts set apart, the second category shown.
    CateControl correction(*general, CategoryField::Second, {c});
    EXPECT_EQ(correction.windowTitle(), QStringLiteral("Corretgir Dades"));
    EXPECT_EQ(correction.shownRows(), 1);
    // The row shown is labelled 1, whatever its place among the rows read.
    const auto* labels = dynamic_cast<ShownRowNumbers*>(correction.SgAuto->verticalHeader());
    ASSERT_NE(labels, nullptr);
    for (int r = 0; r < correction.model()->rowCount(); ++r)
        if (!correction.SgAuto->isRowHidden(r)) {
            EXPECT_GT(r, 0) << "the gymnast set apart is not the first row read";
            EXPECT_EQ(labels->label(r), QStringLiteral("1"));
        }
    EXPECT_FALSE(correction.SgAuto->isColumnHidden(3));
    EXPECT_TRUE(correction.edit(0, QStringLiteral("Categoria2"), QStringLiteral("Aleví")));
    correction.accept(); // the closing stores the row
    EXPECT_EQ(column(*general, QStringLiteral("SELECT coalesce(categoria2, '-') FROM Gimnasta WHERE rowid = ?"), {c}),
              QStringList{"Aleví"});
}

// The completion grid stores a row as the cursor leaves it or the window closes: a birth date
// ended by Enter is pending, the first Escape gives it up and the next one closes the window. Each
// case is typed into the real window and the rows are read back after its keys.
TEST_F(CategoryWindowsTest, ACompletedRowIsStoredAsItIsLeftAndEscapeGivesItUp)
{
    for (const char* name : {"PUIG, Anna", "ROCA, Berta"})
        master(QStringLiteral("Gimnasta"), {{"Gimnasta", name}, {"Fem", 1}});
    struct Step {
        const char* keys; // typed (TypedAhead::spelled)
        const char* stored;
        bool open;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"Enter, Escape, Escape", {{"3/4/2012\r", "-|-", true}, {"\x1b", "-|-", true}, {"\x1b", "-|-", false}}},
        {"Enter, then Down", {{"3/4/2012\r\u2193", "2012-04-03|-", true}}},
        {"Enter, then the closing", {{"3/4/2012\r", "-|-", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CateControl window(*general, CategoryField::First, {});
            ASSERT_TRUE(shownActive(&window));
            ASSERT_EQ(window.shownRows(), 2);
            window.SgAuto->setFocus();
            window.SgAuto->setCurrentIndex(window.SgAuto->model()->index(0, 4));
            for (const Step& s : c.steps) {
                SCOPED_TRACE(s.keys);
                TypedAhead keys;
                keys.spelled(QString::fromUtf8(s.keys));
                keys.arrive();
                EXPECT_EQ(column(*general, QStringLiteral("SELECT coalesce(Dataneix, '-') FROM Gimnasta ORDER BY Gimnasta"))
                              .join(QLatin1Char('|')),
                          QString::fromLatin1(s.stored));
                EXPECT_EQ(window.isVisible(), s.open);
            }
            if (window.isVisible())
                window.BtSortir->click();
        }
        if (std::string(c.name) == "Enter, then the closing") {
            EXPECT_EQ(column(*general, QStringLiteral("SELECT coalesce(Dataneix, '-') FROM Gimnasta ORDER BY Gimnasta"))
                          .join(QLatin1Char('|')),
                      QStringLiteral("2012-04-03|-"));
        }
        general->exec(QStringLiteral("UPDATE Gimnasta SET Dataneix = NULL"));
    }
}

// The completion grid opens the category cell's list as the cursor lands on a row: the arrows
// still walk the rows, never stepping the list to another category on the way, and a category
// found by its letter is the one kept as the row is left.
TEST_F(CategoryWindowsTest, ArrowsWalkTheRowsPastAnOpenCategoryList)
{
    for (const char* name : {"PUIG, Anna", "ROCA, Berta", "SALA, Carla"})
        master(QStringLiteral("Gimnasta"), {{"Gimnasta", name}, {"Fem", 1}});
    struct Case {
        const char* name;
        const char* keys; // typed (TypedAhead::spelled), then the window closed by Tancar
        int row;          // the row current after the keys
        const char* stored;
    };
    const Case cases[] = {
        {"Down twice", "\u2193\u2193", 2, "-|-|-"},
        {"Down, then Up", "\u2193\u2191", 0, "-|-|-"},
        {"a letter, then Down", "I\u2193", 1, "Infantil|-|-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CateControl window(*general, CategoryField::First, {});
            ASSERT_TRUE(shownActive(&window));
            ASSERT_EQ(window.shownRows(), 3);
            TypedAhead keys;
            keys.spelled(QString::fromUtf8(c.keys));
            keys.arrive();
            EXPECT_EQ(window.SgAuto->currentIndex().row(), c.row);
            window.BtSortir->click();
        }
        EXPECT_EQ(column(*general, QStringLiteral("SELECT coalesce(Categoria, '-') FROM Gimnasta ORDER BY Gimnasta"))
                      .join(QLatin1Char('|')),
                  QString::fromLatin1(c.stored));
        general->exec(QStringLiteral("UPDATE Gimnasta SET Categoria = NULL"));
    }
}

// A paste into an age or a date cell goes in as its keys would, whole or not at all: an age of
// letters or of four digits is never stored as some other number.
TEST_F(CategoryWindowsTest, PastesIntoAgeAndDateCellsAreJudgedAsTheirKeys)
{
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "PUIG, Anna"}, {"Fem", 1}});
    CateAuto rules(QStringLiteral("Control automàtic de categories"));
    CateControl completion(*general, CategoryField::First, {});
    struct Case {
        QTableView* grid;
        int column;
        const char* typed;
        const char* pasted;
        const char* shown;
        int beeps;
    };
    const Case cases[] = {
        {rules.SgAuto, 1, "", "12", "12", 0},         {rules.SgAuto, 1, "", "1a", "", 1},
        {rules.SgAuto, 2, "", "1234", "", 1},         {rules.SgAuto, 2, "1", "23", "123", 0},
        {completion.SgAuto, 4, "", "3-4-2012", "3/4/2012", 0},
        {completion.SgAuto, 4, "", "-3", "", 1},      {completion.SgAuto, 4, "3/", "/4", "3/", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.pasted);
        const QModelIndex cell = c.grid->model()->index(0, c.column);
        typeInto(c.grid, cell, QString::fromLatin1(c.typed));
        auto* editor = c.grid->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        BeepCount beeps;
        clip(QString::fromLatin1(c.pasted));
        pasteInto(editor);
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(beeps.heard(), c.beeps);
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
}

// A date that is no date typed in the completion grid, ended by Enter, Tab or a click on another
// cell, with the program's own message boxes: one box, closed with Return, and the cell open
// again on what was typed, selected; nothing is stored.
TEST_F(CategoryWindowsTest, AWrongDateIsToldInOneRealMessageBoxAndTheCellStaysOpen)
{
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "PUIG, Anna"}, {"Fem", 1}});
    for (const CellEnding ending : {CellEnding::Enter, CellEnding::Tab, CellEnding::Click}) {
        SCOPED_TRACE(static_cast<int>(ending));
        ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        CateControl window(*general, CategoryField::First, {});
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        ASSERT_EQ(window.shownRows(), 1);
        QAbstractItemModel* m = window.SgAuto->model();
        const QModelIndex date = m->index(0, 4);
        window.SgAuto->setFocus();
        typeInto(window.SgAuto, date, QStringLiteral("31/02/2012"));
        auto* line = qobject_cast<QLineEdit*>(window.SgAuto->indexWidget(date));
        ASSERT_TRUE(line);
        endCellEdit(line, ending, window.SgAuto, m->index(0, 2));
        ASSERT_EQ(boxes.told.size(), 1);
        EXPECT_EQ(boxes.mostAtOnce, 1);
        EXPECT_EQ(boxes.told[0], QStringLiteral("La data 31/02/2012 no és vàlida."));
        auto* reopened = qobject_cast<QLineEdit*>(window.SgAuto->indexWidget(date));
        ASSERT_TRUE(reopened) << "the cell is open";
        EXPECT_EQ(reopened->text(), QStringLiteral("31/02/2012"));
        EXPECT_EQ(reopened->selectedText(), QStringLiteral("31/02/2012"));
        QTest::keyClick(reopened, Qt::Key_Escape);
        QApplication::processEvents();
        window.reject();
        EXPECT_EQ(column(*general, QStringLiteral("SELECT coalesce(Dataneix, '-') FROM Gimnasta")), QStringList{"-"});
        EXPECT_EQ(boxes.told.size(), 1);
    }
}

TEST_F(CategoryWindowsTest, SubstitutionAsksAndWrites)
{
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "A"}, {"categoria", "Aleví"}, {"Provincia", "Lleida"}, {"Fem", 1}});
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "B"}, {"categoria", "Aleví"}, {"Fem", 1}});
    const QStringList entries = {"Gimnasta", "Codi", "Llicència", "D.N.I.", "Data naixement", "Primera Categoria",
                                 "Segona Categoria", "Equip", "Direcció", "Localitat", "Codi Postal", "Provincia"};
    CateSubs window(0, QStringLiteral("Substituïr valors del Llistat Gimnastes"), entries);
    EXPECT_EQ(window.CbCamp->count(), 7);
    EXPECT_EQ(window.Lb1->text(), QStringLiteral("Primera Categoria Original"));
    EXPECT_EQ(window.CbCate1->currentText(), QStringLiteral("Aleví"));
    EXPECT_EQ(window.CbCate2->count(), 3); // no group, no none entry

    // No: nothing changes; Yes: both gymnasts move.
    window.CbCate2->setCurrentText(QStringLiteral("Cadet"));
    prompter.script({Answer::No, Answer::Yes});
    EXPECT_FALSE(window.substituteNow());
    EXPECT_TRUE(window.substituteNow());
    EXPECT_EQ(column(*general, QStringLiteral("SELECT categoria FROM Gimnasta ORDER BY rowid")), (QStringList{"Cadet", "Cadet"}));
    EXPECT_EQ(prompter.asked()[1].text,
              QStringLiteral("Hi han 2 Primera Categoria amb el nom ALEVÍ\r\nEstas segur que vols substituïr aquest "
                             "Primera Categoria."));

    // A text field emptied asks a second time; the typed apostrophe becomes "´".
    window.CbCamp->setCurrentIndex(6);
    EXPECT_TRUE(window.TxOriginal->isVisibleTo(&window));
    QTest::keyClicks(window.TxOriginal, QStringLiteral("Lleida'"));
    EXPECT_EQ(window.TxOriginal->text(), QStringLiteral("Lleida´"));
    window.TxOriginal->setText(QStringLiteral("Lleida"));
    window.TxCanvi->clear();
    prompter.clear();
    prompter.script({Answer::Yes, Answer::No, Answer::Yes, Answer::Yes});
    EXPECT_FALSE(window.substituteNow());
    EXPECT_TRUE(window.substituteNow());
    EXPECT_EQ(column(*general, QStringLiteral("SELECT coalesce(Provincia, '<null>') FROM Gimnasta ORDER BY rowid")),
              (QStringList{"<null>", "<null>"}));
    EXPECT_EQ(prompter.asked()[1].text,
              QStringLiteral("La Provincia a substituïr es NUL\r\nSegur que vols realitzar la modificació ?."));
}

// The values in use are compared as the count and the update compare them: one entry per value
// whatever its case, in the master lists' order, showing the spelling most rows hold (the first by
// its exact text on a tie); substituting it moves every spelling.
TEST_F(CategoryWindowsTest, SubstitutionOffersEachValueOnceWhateverItsCase)
{
    const QList<std::pair<const char*, int>> clubs = {{"Club Alfa", 2}, {"club alfa", 1}, {"club delta", 2},
                                                      {"CLUB DELTA", 1}, {"Club Gamma", 1}, {"club gamma", 1},
                                                      {"Éclair", 1},     {"Zeta", 1},       {"CE Mataró", 1}};
    for (const auto& [club, rows] : clubs)
        for (int i = 0; i < rows; ++i)
            master(QStringLiteral("Gimnasta"), {{"Gimnasta", "G"}, {"Club", club}, {"Fed", "FCG"}, {"Fem", 1}});
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "M"}, {"Club", "ZZ Men"}, {"Fem", 0}});
    master(QStringLiteral("Club"), {{"Club", "Club Beta"}, {"Fed", "RFEG"}, {"Selec", 1}});

    CateSubs window(0, substitutionCaption(0).mid(1), sortEntryCaptions(0));
    window.CbCamp->setCurrentIndex(2);
    QStringList offered;
    for (int i = 0; i < window.CbCate1->count(); ++i)
        offered << window.CbCate1->itemText(i);
    EXPECT_EQ(offered, (QStringList{"CE Mataró", "Club Alfa", "club delta", "Club Gamma", "Éclair", "Zeta"}));

    window.CbCate1->setCurrentText(QStringLiteral("club delta"));
    window.CbCate2->setCurrentText(QStringLiteral("Club Beta"));
    prompter.script({Answer::Yes});
    EXPECT_TRUE(window.substituteNow());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(QStringLiteral("Hi han 3 Equip amb el nom CLUB DELTA\r\n")));
    EXPECT_EQ(column(*general, QStringLiteral("SELECT Club || '|' || Fed FROM Gimnasta WHERE Club LIKE 'club%' ORDER BY 1")),
              (QStringList{"Club Alfa|FCG", "Club Alfa|FCG", "Club Beta|RFEG", "Club Beta|RFEG", "Club Beta|RFEG",
                           "Club Gamma|FCG", "club alfa|FCG", "club gamma|FCG"}));
    EXPECT_EQ(window.CbCate1->findText(QStringLiteral("club delta"), Qt::MatchFixedString), -1);
}

// The window keeps one size in every language whatever field is chosen: its caption whole, each
// list as wide as its widest entry, and "per" on the row of the two values it stands between.
TEST_F(CategoryWindowsTest, SubstitutionWindowKeepsItsCaptionValuesAndLabelsWhole)
{
    const QString longClub = QStringLiteral("Club Gimnàstica Rítmica i Artística de Sant Cugat del Vallès");
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "A"}, {"Club", "CE Mataró"}, {"categoria", "Aleví"}, {"Fem", 1}});
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "B"}, {"Club", longClub}, {"Fem", 1}});
    master(QStringLiteral("Club"), {{"Club", "Club Beta"}, {"Fed", "RFEG"}, {"Selec", 1}});
    const auto valueRoom = [](QComboBox* box) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    };
    for (const int language : {1, 2, 3, 4}) {
        SCOPED_TRACE(language);
        state().setLanguage(language);
        CateSubs window(0, substitutionCaption(0).mid(1), sortEntryCaptions(0));
        ASSERT_TRUE(test::shownActive(&window));
        const QSize size = window.size();
        const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
        EXPECT_GE(size.width(), title.horizontalAdvance(window.windowTitle()) + 4 * title.height());
        for (int field = 0; field < window.CbCamp->count(); ++field) {
            SCOPED_TRACE(field);
            window.CbCamp->setCurrentIndex(field);
            QApplication::processEvents();
            EXPECT_EQ(window.size(), size);
            const bool list = field < 3;
            QWidget* oldValue = list ? static_cast<QWidget*>(window.CbCate1) : window.TxOriginal;
            QWidget* newValue = list ? static_cast<QWidget*>(window.CbCate2) : window.TxCanvi;
            ASSERT_TRUE(oldValue->isVisible());
            for (QLabel* label : {window.Lb1, window.Lb2})
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
            EXPECT_LE(window.Lb1->geometry().bottom(), oldValue->geometry().top());
            const QRect per = window.LbPer->geometry();
            EXPECT_TRUE(per.center().y() >= oldValue->geometry().top() && per.center().y() <= oldValue->geometry().bottom());
            EXPECT_TRUE(per.left() >= oldValue->geometry().right() && per.right() <= newValue->geometry().left());
            if (!list)
                continue;
            for (QComboBox* box : {window.CbCate1, window.CbCate2})
                for (int i = 0; i < box->count(); ++i)
                    EXPECT_GE(valueRoom(box), box->fontMetrics().horizontalAdvance(box->itemText(i)))
                        << box->itemText(i).toStdString();
        }
        window.BtSortir->click();
    }
    state().setLanguage(1);
}

TEST_F(CategoryWindowsTest, GroupMembersWindow)
{
    {
        Form29 window(QStringLiteral("Grup A"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("GRUP A"));
        EXPECT_EQ(window.LsImSeleccio->count(), 3);
        window.reject();
        EXPECT_FALSE(window.hasMembers()); // a new group cancelled is no group
    }
    {
        Form29 window(QStringLiteral("Grup A"));
        window.LsImSeleccio->setCurrentRow(2);
        QTest::keyClick(window.LsImSeleccio, Qt::Key_Return);
        window.LsImSeleccio->item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(window.store());
        EXPECT_TRUE(window.hasMembers());
    }
    EXPECT_EQ(column(*general, QStringLiteral("SELECT categoria FROM CategoriaGrup ORDER BY categoria")),
              (QStringList{"Aleví", "Infantil"}));
    {
        Form29 window(QStringLiteral("Grup A"));
        EXPECT_EQ(window.LsImSeleccio->item(0)->text(), QStringLiteral("Aleví"));
        EXPECT_EQ(window.LsImSeleccio->item(0)->checkState(), Qt::Checked);
        window.reject();
        EXPECT_TRUE(window.hasMembers()); // an existing group cancelled keeps its members
    }
    {
        Form29 window(QStringLiteral("Grup A"));
        for (int i = 0; i < window.LsImSeleccio->count(); ++i)
            window.LsImSeleccio->item(i)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(window.store());
        EXPECT_FALSE(window.hasMembers());
    }
    EXPECT_TRUE(column(*general, QStringLiteral("SELECT categoria FROM CategoriaGrup")).isEmpty());
}

// A click anywhere on a category ticks or unticks it, as a click on its small box does (once).
TEST_F(CategoryWindowsTest, AClickOnACategorysNameTicksOrUnticksIt)
{
    Form29 window(QStringLiteral("Grup A"));
    ASSERT_TRUE(shownActive(&window));
    ASSERT_EQ(ticksOf(window.LsImSeleccio), QStringLiteral("---"));
    std::function<QListWidget*()> list = [&window] { return window.LsImSeleccio; };
    TypedAhead typed;
    clickEntry(typed, list, onEntryText, 0);
    clickEntry(typed, list, onEntryText, 2);
    clickEntry(typed, list, onEntryBox, 1);
    clickEntry(typed, list, onEntryText, 2);
    typed.arrive();
    EXPECT_EQ(ticksOf(window.LsImSeleccio), QStringLiteral("xx-"));
    ASSERT_TRUE(window.store());
    EXPECT_EQ(column(*general, QStringLiteral("SELECT categoria FROM CategoriaGrup ORDER BY categoria")),
              (QStringList{"Aleví", "Cadet"}));
}

// A click on a category's small box makes it the current entry, as a click on its name does: the
// Space and the arrows typed next go on from the category just ticked, not from the one clicked
// before.
TEST_F(CategoryWindowsTest, TheKeysAfterAClickOnACategorysBoxGoOnFromThatCategory)
{
    struct Case {
        int textClicked;            // the entry clicked on its name first (it ticks)
        int boxClicked;             // then the entry clicked on its box (it ticks)
        std::vector<Qt::Key> keys;  // then these keys
        const char* ticks;
    };
    const Case cases[] = {
        {0, 2, {Qt::Key_Space}, "x--"},              // Space unticks the entry of the box
        {2, 0, {Qt::Key_Space}, "--x"},
        {0, 1, {Qt::Key_Down, Qt::Key_Space}, "xxx"}, // the arrow goes on from the entry of the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        Form29 window(QStringLiteral("Grup A"));
        ASSERT_TRUE(shownActive(&window));
        ASSERT_EQ(ticksOf(window.LsImSeleccio), QStringLiteral("---"));
        std::function<QListWidget*()> list = [&window] { return window.LsImSeleccio; };
        TypedAhead typed;
        clickEntry(typed, list, onEntryText, c.textClicked);
        clickEntry(typed, list, onEntryBox, c.boxClicked);
        for (const Qt::Key key : c.keys)
            typed.key(key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        typed.arrive();
        EXPECT_EQ(ticksOf(window.LsImSeleccio), QString::fromLatin1(c.ticks));
        window.reject();
    }
}

namespace {

QStringList listed(const QListWidget* list, Qt::CheckState state)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == state)
            out << list->item(i)->text();
    return out;
}

} // namespace

// The group window in every language: the no-value row is offered in none of them, whichever
// language named it ("(Cap)" made in Catalan, "(None)" in English), and members and candidates
// each come in the master lists' name order, blind to letter case and accents.
TEST_F(CategoryWindowsTest, TheGroupWindowOffersNoNoValueRowAndListsNamesInTheListsOrder)
{
    for (const char* c : {"benjamí", "Élite", "Zeta", "(None)"})
        master(QStringLiteral("Categoria"), {{"Categoria", c}, {"Fem", 1}});
    for (const int language : {1, 2, 3, 4}) {
        SCOPED_TRACE(language);
        state().setLanguage(language);
        state().TextCap = Texts::get(8);
        Form29 window(QStringLiteral("Grup A"));
        EXPECT_TRUE(listed(window.LsImSeleccio, Qt::Checked).isEmpty());
        EXPECT_EQ(listed(window.LsImSeleccio, Qt::Unchecked),
                  (QStringList{"Aleví", "benjamí", "Cadet", "Élite", "Infantil", "Zeta"}));
        window.reject();
    }

    // Members ticked by keys (Zeta, Élite, benjamí) come back first, in name order.
    state().setLanguage(3);
    state().TextCap = Texts::get(8);
    {
        Form29 window(QStringLiteral("Grup A"));
        ASSERT_TRUE(test::shownActive(&window));
        window.LsImSeleccio->setFocus();
        test::TypedAhead typed;
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return, Qt::Key_Down,
                                Qt::Key_Down, Qt::Key_Return})
            typed.key(k);
        typed.arrive();
        ASSERT_TRUE(window.store());
    }
    EXPECT_EQ(column(*general, QStringLiteral("SELECT categoria FROM CategoriaGrup WHERE Grup = 'Grup A' ORDER BY rowid")),
              (QStringList{"benjamí", "Élite", "Zeta"}));
    Form29 window(QStringLiteral("Grup A"));
    EXPECT_EQ(listed(window.LsImSeleccio, Qt::Checked), (QStringList{"benjamí", "Élite", "Zeta"}));
    EXPECT_EQ(listed(window.LsImSeleccio, Qt::Unchecked), (QStringList{"Aleví", "Cadet", "Infantil"}));
    EXPECT_EQ(window.LsImSeleccio->item(0)->text(), QStringLiteral("benjamí"));
    window.reject();
    state().setLanguage(1);
}

// A category made a group from the master lists' Tools menu is no candidate of its own: the grid
// has not stored its group mark when the group window reads the candidates. Every candidate
// ticked stores the others only, and the category is a group.
TEST_F(CategoryWindowsTest, ANewGroupIsNoCandidateOfItself)
{
    masterListsHooks().groupEditor = [](QWidget* parent, const QString& group) {
        Form29 window(group, parent);
        window.exec();
        return window.hasMembers();
    };
    for (const int language : {3, 1}) {
        SCOPED_TRACE(language);
        state().setLanguage(language);
        state().TextCap = Texts::get(8);
        general->exec(QStringLiteral("DELETE FROM CategoriaGrup"));
        general->exec(QStringLiteral("UPDATE Categoria SET Grup = 0 WHERE Categoria = 'Cadet'"));
        Form7 lists;
        ASSERT_TRUE(lists.isOpen());
        lists.show();
        lists.showList(ListCategories);
        int cadet = -1;
        for (int r = 0; r < lists.model()->rowCount(); ++r)
            if (lists.model()->name(r) == QLatin1String("Cadet"))
                cadet = r;
        ASSERT_GE(cadet, 0);
        lists.moveTo(cadet, 1);
        QStringList offered;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<Form29*>(QApplication::activeModalWidget());
            ASSERT_TRUE(window);
            seen = true;
            offered = listed(window->LsImSeleccio, Qt::Unchecked);
            ASSERT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }));
            window->LsImSeleccio->setFocus();
            test::TypedAhead typed;
            for (int i = 0; i < window->LsImSeleccio->count(); ++i) {
                typed.key(Qt::Key_Return);
                typed.key(Qt::Key_Down);
            }
            typed.click([window] { return window->BtImSortir; });
            typed.arrive();
        });
        lists.MnuEinesCrear_Click();
        ASSERT_TRUE(seen);
        EXPECT_EQ(offered, (QStringList{"Aleví", "Infantil"}));
        EXPECT_EQ(column(*general, QStringLiteral("SELECT Grup || '|' || categoria FROM CategoriaGrup ORDER BY categoria")),
                  (QStringList{"Cadet|Aleví", "Cadet|Infantil"}));
        EXPECT_EQ(column(*general, QStringLiteral("SELECT Grup FROM Categoria WHERE Categoria = 'Cadet'")),
                  QStringList{"1"});
    }
    masterListsHooks() = {};
    state().setLanguage(1);
}

// A click on a cell the grids never edit (a rule's category, a gymnast's name or club) hands the
// cursor on to the cell of that row the keys type into: that cell is current and the only one
// highlighted, and what is typed next goes into it.
TEST_F(CategoryWindowsTest, AClickOnACellNeverEditedHandsTheCursorOnToTheTypedCell)
{
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "PUIG, Anna"}, {"Club", "CG Lleida"}, {"Fem", 1}});
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "ROCA, Berta"}, {"Club", "CE Mataró"}, {"Fem", 1}});
    general->exec(QStringLiteral("INSERT INTO CategoriaAuto (Categoria1, Fem) VALUES ('Aleví', 1), ('Cadet', 1)"));
    struct Case {
        const char* name;
        int clicked; // the column clicked, on the second row
        int typed;   // the column the cursor goes on to
    };
    const Case completion[] = {{"name", 0, 2}, {"club", 1, 2}};
    for (const Case& c : completion) {
        SCOPED_TRACE(c.name);
        CateControl window(*general, CategoryField::First, {});
        ASSERT_TRUE(shownActive(&window));
        ASSERT_EQ(window.shownRows(), 2);
        QAbstractItemModel* m = window.SgAuto->model();
        TypedAhead typed;
        typed.clickCell(window.SgAuto, m->index(1, c.clicked));
        typed.arrive();
        EXPECT_EQ(window.SgAuto->currentIndex(), m->index(1, c.typed));
        EXPECT_EQ(window.SgAuto->selectionModel()->selectedIndexes(), QModelIndexList{m->index(1, c.typed)});
        window.reject();
    }
    // The rules' grid: a click on the category of a rule, then an age typed, lands in "de".
    CateAuto rules(QStringLiteral("Control automàtic de categories"));
    ASSERT_TRUE(shownActive(&rules));
    QAbstractItemModel* m = rules.SgAuto->model();
    int cadet = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == QStringLiteral("Cadet"))
            cadet = r;
    ASSERT_GE(cadet, 0);
    TypedAhead typed;
    typed.clickCell(rules.SgAuto, m->index(cadet, 0));
    typed.arrive();
    EXPECT_EQ(rules.SgAuto->currentIndex(), m->index(cadet, 1));
    typed.type(QStringLiteral("12"));
    typed.key(Qt::Key_Return);
    typed.arrive();
    EXPECT_EQ(m->index(cadet, 1).data().toString(), QStringLiteral("12"));
    EXPECT_EQ(m->index(cadet, 0).data().toString(), QStringLiteral("Cadet"));
}
