// The windows of the order of passage where the window itself is the behaviour: keys of the
// editor, the gymnast dialog's OK, the judges panel's closing.
#include "input/beep.h"
#include "app/message_box_prompter.h"
#include "box_routes.h"
#include "dropped_list.h"
#include "message_boxes.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/grid_columns.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/row_table_model.h"
#include "common/texts.h"
#include "common/units.h"
#include "input/date_chooser.h"
#include "passage/gymnast_dialog.h"
#include "passage/judges_windows.h"
#include "passage/captions.h"
#include "passage/order_draw_window.h"
#include "passage/order_editor.h"
#include "passage/order_editor_window.h"
#include "passage/timetable.h"
#include "passage/timetable_windows.h"
#include "passage/passage_texts.h"
#include "passage_fixture.h"
#include "test_support.h"
#include "typed_ahead.h"
#include "typed_ahead.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QRadioButton>

#include <algorithm>
#include <tuple>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <array>

using namespace kta;
using test::lists;
using test::shape;

namespace {

class PassageWindowsTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        Texts::setLanguage(1);
        resetState();
        db = test::makePassageCompetition(path("c.mdb"));
        for (int n : {11, 12, 13})
            test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A", "Aleví");
        state().FitxerCompeticio = path("c.mdb");
    }
    void TearDown() override
    {
        resetState();
        test::IsolatedTest::TearDown();
    }
    // A federation in the master lists (CAT, "Fed CAT") and gymnast 11 in the order of passage.
    void withFederationAndOrder()
    {
        const QString general = Paths::inProgram(QStringLiteral("General.mdb"));
        createDatabase(DatabaseKind::MasterLists, general);
        Database::open(general)->exec("INSERT INTO Federacio (abre, Federacio, selec) VALUES ('CAT', 'Fed CAT', 1)");
        state().TextCap = QStringLiteral("Cap");
        db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    }
    // Gymnasts 11 and 12 on vault in rotation 1 and on bars in rotation 2, without subdivisions.
    void vaultThenBars()
    {
        test::addRotRow(*db, 1, 0, 1, 1, 11);
        test::addRotRow(*db, 2, 0, 1, 1, 12);
        test::addRotRow(*db, 3, 0, 2, 2, 11);
        test::addRotRow(*db, 4, 0, 2, 2, 12);
    }
    // Gymnasts 14 and 15 as well, and subdivision 1 with two rotations of the four apparatus and
    // a rest list, one gymnast in each list, in the order given (vault first).
    void twoRotationsOfFive(const std::array<int, 5>& first, const std::array<int, 5>& second)
    {
        for (int n : {14, 15})
            test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A", "Aleví");
        for (int list = 1; list <= 5; ++list) {
            test::addRotRow(*db, list, 1, 1, list, first[static_cast<size_t>(list - 1)]);
            test::addRotRow(*db, 5 + list, 1, 2, list, second[static_cast<size_t>(list - 1)]);
        }
    }
    // The stored order as rotation/list/number.
    QStringList placed()
    {
        QStringList rows;
        for (const Row& r : db->select("SELECT Rotacio, Aparell, Num FROM Rot ORDER BY OrdrePas"))
            rows << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString();
        return rows;
    }
    std::unique_ptr<Database> db;
};

void key(QWidget* w, int k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// The editor's main toolbar button whose tip is that text.
QAction* formatButton(const Form21& window, int text)
{
    auto* toolbar = window.findChild<QToolBar*>("StFormat");
    if (!toolbar)
        return nullptr;
    for (QAction* a : toolbar->actions())
        if (a->toolTip() == withoutAccessKey(Texts::get(text)))
            return a;
    return nullptr;
}

// The editor shown and active, with the keys in its number box; null when it is not.
QLineEdit* keysInNumberBox(Form21& window)
{
    if (!test::shownActive(&window))
        return nullptr;
    auto* number = window.findChild<QLineEdit*>("TxNum");
    if (number)
        number->setFocus();
    return number;
}

// Gymnast `who` moved by keys in the editor shown: her row found and deleted, then she is inserted
// after gymnast `after` (each found from the current row down). The editor's save button; null
// when the editor cannot be driven.
QAction* movedByKeys(Form21& window, const QString& who, const QString& after)
{
    if (!keysInNumberBox(window))
        return nullptr;
    test::TypedAhead keys;
    keys.type(who + "+");
    keys.key(Qt::Key_Delete);
    keys.key(Qt::Key_A, Qt::ControlModifier);
    keys.type(after + "+" + who);
    keys.key(Qt::Key_Return);
    keys.arrive();
    return formatButton(window, ptx::SaveCommand);
}

// The order editor's number box, grid and subdivision chooser.
struct EditorBoxes {
    QLineEdit* number;
    QTableView* grid;
    QComboBox* sub;
    bool found() const { return number && grid && sub; }
};
EditorBoxes editorBoxes(const Form21& window)
{
    return {window.findChild<QLineEdit*>("TxNum"), window.findChild<QTableView*>("GdRot"),
            window.findChild<QComboBox*>("CbSub")};
}

// The row of the judges grid whose name column reads name; -1 when none does.
int judgeRow(const QAbstractItemModel& model, const QString& name)
{
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, 0).data().toString() == name)
            return r;
    return -1;
}

// The judges panel shown and active, as an organiser meets it: its grid (null when it did not
// become active).
QTableView* shownJudgesPanel(Form14& panel)
{
    panel.QWidget::show();
    panel.activateWindow();
    if (!QTest::qWaitForWindowActive(&panel))
        return nullptr;
    return panel.findChild<QTableView*>("SgJut");
}

// The judges panel shown and active, the cursor put on the cell of column in the row of judge
// name and key pressed there: the grid (null when the panel did not show or she is not listed).
QTableView* keyOnJudgeCell(Form14& panel, const QString& name, int column, Qt::Key key)
{
    QTableView* grid = shownJudgesPanel(panel);
    const int row = grid ? judgeRow(*grid->model(), name) : -1;
    if (row < 0)
        return nullptr;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClick(grid, key);
    QTest::qWait(100);
    return grid;
}

// The schedule shown and active, as an organiser meets it: its grid.
QTableView* shownSchedule(Horari& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    return window.findChild<QTableView*>("SgAuto");
}

// The column of the schedule's grid that holds field; -1 when none does.
int scheduleColumn(const QAbstractItemModel& model, const QString& field)
{
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal, FieldRole).toString() == field)
            return c;
    return -1;
}

// The schedule shown and active with the focus in its grid, on the first row's cell of field:
// the grid (null when the window or the column is missing), the cell, and the statement that
// reads the cell's stored value back (empty for none).
struct ScheduleCell {
    QTableView* grid = nullptr;
    QModelIndex cell;
    QString stored;
};
ScheduleCell scheduleCell(Horari& window, const char* field)
{
    QTableView* grid = shownSchedule(window);
    const int column = grid ? scheduleColumn(*grid->model(), QString::fromLatin1(field)) : -1;
    if (column < 0)
        return {};
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, column));
    return {grid, grid->model()->index(0, column),
            QStringLiteral("SELECT coalesce(%1, '') FROM Horari WHERE Subdivisio = 1").arg(QLatin1String(field))};
}

// The entry `entry` (0 the first) of the list of the schedule's current cell, that cell holding
// nothing, picked by keys as an organiser picks it: F4 drops the list, Down walks to the entry,
// Enter takes it; the keys typed next go to window, where the desktop sends them once the list is
// gone.
void pickScheduleEntry(test::TypedAhead& keys, int entry, QWidget* window)
{
    keys.key(Qt::Key_F4);
    for (int i = 0; i <= entry; ++i)
        keys.key(Qt::Key_Down);
    keys.key(Qt::Key_Return);
    test::afterPopup(keys, window);
}

// The judges panel (judges) or the schedule opened in window, shown and active with the cursor on
// the first row's cell of the judges' column or of the schedule's field, and key typed there: the
// grid (null when the window did not show), the cell, and the cell's list (null when none opened).
struct ListCellTyped {
    QTableView* grid = nullptr;
    QModelIndex at;
    QComboBox* box = nullptr;
};
ListCellTyped typeOnListCell(std::unique_ptr<QDialog>& window, Database& db, bool judges, int column, const char* field,
                             Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ListCellTyped typed;
    if (judges) {
        auto* panel = new Form14;
        window.reset(panel);
        typed.grid = shownJudgesPanel(*panel);
    } else {
        auto* schedule = new Horari(db);
        window.reset(schedule);
        typed.grid = shownSchedule(*schedule);
        if (typed.grid)
            column = scheduleColumn(*typed.grid->model(), QString::fromLatin1(field));
    }
    if (!typed.grid)
        return typed;
    typed.grid->setCurrentIndex(typed.grid->model()->index(0, column));
    typed.grid->setFocus();
    typed.at = typed.grid->currentIndex();
    test::TypedAhead keys;
    keys.key(key, modifiers);
    keys.arrive();
    typed.box = qobject_cast<QComboBox*>(typed.grid->indexWidget(typed.at));
    return typed;
}

} // namespace

TEST_F(PassageWindowsTest, TheEditorIsDrivenFromTheNumberBoxAndTheGrid)
{
    Form21 window;
    auto* number = window.findChild<QLineEdit*>("TxNum");
    auto* grid = window.findChild<QTableView*>("GdRot");
    auto* sub = window.findChild<QComboBox*>("CbSub");
    ASSERT_TRUE(number && grid && sub);
    EXPECT_EQ(sub->count(), 20);
    emit sub->activated(0);                // the first subdivision and its rotation 1
    key(number, Qt::Key_Q, "q");           // a vault header
    for (const char* n : {"11", "12"}) {
        number->setText(n);
        key(number, Qt::Key_Return);       // Enter inserts the gymnast of the box
    }
    key(grid, Qt::Key_3, "3");             // a digit typed in the grid goes to the box
    EXPECT_EQ(number->text(), "3");
    key(number, Qt::Key_K, "k");           // refused
    EXPECT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "L1", "11", "12"}));
    EXPECT_EQ(sub->count(), 19);
    key(grid, Qt::Key_Delete);             // the current gymnast goes
    EXPECT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "L1", "11"}));
    EXPECT_EQ(window.editor().ControlGravar, 1);
    // Escape does not close the editor.
    window.show();
    key(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    // Closing asks to save (Yes) and stores the order.
    prompter.script({Answer::Yes});
    window.hide();
    window.close();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot").toInt(), 1);
    EXPECT_EQ(window.organizerActivation(), OrganizerActivation::Resynchronise);
}

// The editor's letters, "+" and the digits count typed plainly, in the number box and in the grid:
// typed with Alt or Meta held (the platform gives their character all the same) they insert no
// header, search nothing and type no number.
TEST_F(PassageWindowsTest, TheEditorsKeysActOnlyTypedPlainly)
{
    Form21 window;
    ASSERT_TRUE(test::shownActive(&window));
    const auto [number, grid, sub] = editorBoxes(window);
    ASSERT_TRUE(editorBoxes(window).found());
    emit sub->activated(0);
    const QStringList start = shape(window.editor().rows());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        const char* text;
    } held[] = {
        {Qt::Key_Q, Qt::AltModifier, "q"}, {Qt::Key_W, Qt::MetaModifier, "w"},
        {Qt::Key_A, Qt::AltModifier, "a"}, {Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, "S"},
        {Qt::Key_Z, Qt::AltModifier, "z"}, {Qt::Key_X, Qt::MetaModifier, "x"},
        {Qt::Key_3, Qt::AltModifier, "3"}, {Qt::Key_Plus, Qt::AltModifier, "+"},
    };
    for (QWidget* typedInto : {static_cast<QWidget*>(number), static_cast<QWidget*>(grid)}) {
        SCOPED_TRACE(typedInto->objectName().toStdString());
        typedInto->setFocus();
        test::TypedAhead keys;
        for (const auto& h : held)
            keys.key(h.key, h.held, QString::fromLatin1(h.text));
        keys.arrive();
        EXPECT_EQ(shape(window.editor().rows()), start);
        EXPECT_EQ(number->text(), QString());
        EXPECT_EQ(prompter.asked().size(), 0);
    }
    // Typed plainly, the vault's key inserts its header.
    number->setFocus();
    test::TypedAhead keys;
    keys.type(QStringLiteral("q"));
    keys.arrive();
    EXPECT_EQ(shape(window.editor().rows()), start + QStringList{"L1"});
    prompter.script({Answer::No});
    window.hide();
    window.close();
}

// The subdivision chooser's entries begin with blanks: a number typed finds its subdivision
// (two digits typed in a row the two-digit one), and only Enter inserts it; Escape inserts
// nothing; a number no entry has is refused with a beep.
TEST_F(PassageWindowsTest, ASubdivisionIsChosenByItsNumberTyped)
{
    Form21 window;
    window.show();
    auto* sub = window.findChild<QComboBox*>("CbSub");
    ASSERT_TRUE(sub);
    QAbstractItemView* list = sub->view();
    auto highlighted = [&] { return list->currentIndex().data(Qt::UserRole).toInt(); };

    sub->setFocus();
    key(sub, Qt::Key_2, "2");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(highlighted(), 2);
    EXPECT_TRUE(window.editor().rows().empty());
    key(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(window.editor().rows().empty());

    key(sub, Qt::Key_1, "1");
    key(list, Qt::Key_2, "2");
    EXPECT_EQ(highlighted(), 12);
    key(list, Qt::Key_Return);
    EXPECT_EQ(shape(window.editor().rows()), (QStringList{"S12", "R1"}));
    EXPECT_EQ(sub->findData(12), -1);

    // Twelve is taken now: "1", "2" finds nothing and beeps.
    BeepCount beeps;
    key(sub, Qt::Key_1, "1");
    key(list, Qt::Key_2, "2");
    EXPECT_EQ(beeps.heard(), 1);
    key(list, Qt::Key_Escape);
    EXPECT_EQ(shape(window.editor().rows()), (QStringList{"S12", "R1"}));
    window.editor().ControlGravar = 0;
}

// The arrows step through the subdivisions and the rotations with the focus kept in the list and
// nothing inserted; Enter or Tab inserts the header of the entry reached, once, and the focus goes
// on to the number box.
TEST_F(PassageWindowsTest, TheArrowsStepThroughSubdivisionsAndRotationsAndEnterInsertsOne)
{
    struct Case {
        const char* list;
        bool subdivisionFirst; // the first subdivision inserted before the steps
        int chooseKey;
        QStringList rows;
    } cases[] = {{"CbSub", false, Qt::Key_Return, {"S3", "R1"}},
                 {"CbSub", false, Qt::Key_Tab, {"S3", "R1"}},
                 {"CbRot", true, Qt::Key_Return, {"S1", "R1", "R3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.chooseKey));
        Form21 window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* sub = window.findChild<QComboBox*>("CbSub");
        auto* box = window.findChild<QComboBox*>(c.list);
        auto* number = window.findChild<QLineEdit*>("TxNum");
        ASSERT_TRUE(sub && box && number);
        if (c.subdivisionFirst)
            emit sub->activated(0);
        const QStringList before = shape(window.editor().rows());
        box->setCurrentIndex(0);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->currentIndex(), 2);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(shape(window.editor().rows()), before) << "a step inserted a header";
        QTest::keyClick(box, static_cast<Qt::Key>(c.chooseKey));
        EXPECT_EQ(shape(window.editor().rows()), c.rows);
        EXPECT_EQ(QApplication::focusWidget(), number);
        window.editor().ControlGravar = 0;
    }
}

// The choosers are commands: by the keys alone, Tab from the number box to a chooser and Enter on
// the entry it shows inserts that entry's header, as a click on the entry does, and the number box
// takes the keys again; Tab only moves on.
TEST_F(PassageWindowsTest, EnterOnTheEntryAChooserShowsInsertsItsHeader)
{
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys; // typed from the number box: one Tab to the subdivisions, two to the rotations
        QStringList rows;
        const char* focus;
    } cases[] = {
        {"subdivision, Enter", {Qt::Key_Tab, Qt::Key_Return}, {"S1", "R1"}, "TxNum"},
        {"subdivision, keypad Enter", {Qt::Key_Tab, Qt::Key_Enter}, {"S1", "R1"}, "TxNum"},
        {"rotation, Enter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, {"R1"}, "TxNum"},
        {"subdivision, Tab", {Qt::Key_Tab, Qt::Key_Tab}, {}, "CbRot"},
        // The step taken by Enter waits no more: passing the chooser again inserts nothing.
        {"a step, Enter, then passing by", {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Tab},
         {"S2", "R1"}, "CbRot"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form21 window;
        auto* number = keysInNumberBox(window);
        ASSERT_TRUE(number);
        test::TypedAhead keys;
        for (Qt::Key k : c.keys)
            keys.key(k);
        keys.arrive();
        EXPECT_EQ(shape(window.editor().rows()), c.rows);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
        window.editor().ControlGravar = 0;
    }
}

// The editor's number box takes a gymnast's number by any way in: what is pasted or dropped into
// it is judged as typed, digits only and at most four of them; a refused text changes nothing.
TEST_F(PassageWindowsTest, TheEditorsNumberBoxTakesOnlyANumberPastedOrDropped)
{
    Form21 window;
    window.show();
    QApplication::setActiveWindow(&window);
    auto* number = window.findChild<QLineEdit*>("TxNum");
    ASSERT_TRUE(number);
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case cases[] = {{"12", "12"}, {" 13\n", "13"}, {"1a", ""}, {"q", ""}, {"12345", ""}};
    for (const bool drop : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(drop ? "drop " : "paste ") + c.text);
            number->clear();
            number->setFocus();
            if (drop) {
                test::dropOn(number, QString::fromLatin1(c.text));
            } else {
                test::clip(QString::fromLatin1(c.text));
                test::pasteInto(number);
            }
            EXPECT_EQ(number->text(), QString::fromLatin1(c.kept));
            EXPECT_TRUE(window.editor().rows().empty()) << "a pasted letter is no command";
        }
    window.hide();
}

// A number the editor refuses by a message (the search of a gymnast who is in no list): the real
// message box, closed with Return, leaves the editor active with the keys in its number box, so
// that the next number typed goes there.
TEST_F(PassageWindowsTest, AfterAMessageTheEditorsNumberBoxHasTheKeys)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num, Nom) VALUES (1, '1', 1, 1, 11, 'G11')");
    test::ReturnClosedBoxes boxes;
    PrompterScope scope(boxes);
    Form21 window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* number = window.findChild<QLineEdit*>("TxNum");
    ASSERT_TRUE(number);
    number->setFocus();
    QTest::keyClicks(number, "99");
    QTest::keyClick(number, Qt::Key_Plus);
    QTest::qWait(100);
    ASSERT_EQ(boxes.told.size(), 1);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    ASSERT_EQ(QApplication::focusWidget(), number);
    QTest::keyClicks(QApplication::focusWidget(), "11");
    EXPECT_EQ(number->text(), QStringLiteral("11"));
    window.hide();
}

// The competition file can no longer be read while the editor is open (another program has taken
// its gymnasts' table away): the automatic completion tells its fixed failure, tries once more and
// stops with the order as it was; a number typed and Enter tells the failure. Either way the
// editor stays open with its grid and the keys in its number box.
TEST_F(PassageWindowsTest, AFileThatCannotBeReadStopsTheEditorsCommandAndKeepsTheEditorOpen)
{
    struct Case {
        const char* what;
        bool automatic;      // the completion's button, else "12" and Enter in the number box
        QStringList opening; // how each message told begins
    };
    const QList<Case> cases = {
        {"automatic completion", true,
         {QStringLiteral("Error grave en el proceso automático. Comprobar la lógica del Orden de Paso."),
          Texts::get(ptx::AutomaticStopped)}},
        {"number typed", false, {Texts::get(ctext::OperationStopped)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("DELETE FROM Rot");
        test::addRotRow(*db, 1, 1, 1, 1, 11);
        test::addRotRow(*db, 2, 1, 1, 2, 12);
        test::addRotRow(*db, 3, 1, 1, 3, 13);
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form21 window;
        QLineEdit* number = keysInNumberBox(window);
        ASSERT_TRUE(number);
        const QStringList before = shape(window.editor().rows());
        db->exec("ALTER TABLE gim RENAME TO gim_gone");
        if (c.automatic) {
            QAction* automatic = formatButton(window, ptx::AutomaticCommand);
            ASSERT_TRUE(automatic);
            QTimer::singleShot(0, automatic, &QAction::trigger);
            QTest::qWait(300);
        } else {
            test::TypedAhead keys;
            keys.type("12");
            keys.key(Qt::Key_Return);
            keys.arrive();
        }
        db->exec("ALTER TABLE gim_gone RENAME TO gim");
        ASSERT_EQ(boxes.told.size(), c.opening.size()) << boxes.told.join(" | ").toStdString();
        for (int i = 0; i < c.opening.size(); ++i)
            EXPECT_TRUE(boxes.told[i].startsWith(c.opening[i])) << boxes.told[i].toStdString();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(shape(window.editor().rows()), before);
        EXPECT_EQ(QApplication::focusWidget(), number);
        window.hide();
    }
}

// "+" typed after a number in the editor's number box: a row found far below the rows shown
// comes up with the twelve rows after it; one found near the end of the order just shows; a
// number searched on an empty grid is told as not found, as on any grid.
TEST_F(PassageWindowsTest, ASearchShowsTheRowFoundWithTheRowsAfterItAndTellsANumberNotFound)
{
    const struct {
        const char* what;
        bool order;       // four rotations of four lists of five gymnasts, else an empty grid
        int number;       // the number searched
        int after;        // rows after the one found that show; -1 none found
    } cases[] = {
        {"far below", true, 160, 12},
        {"near the end", true, 198, 0},
        {"an empty grid", false, 5, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("DELETE FROM Rot");
        int order = 0;
        if (c.order)
            for (int rot = 1; rot <= 4; ++rot)
                for (int app = 1; app <= 4; ++app)
                    for (int i = 0; i < 5; ++i)
                        test::addRotRow(*db, ++order, 1, rot, app, 100 + rot * 20 + (app - 1) * 5 + i);
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form21 window;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* number = window.findChild<QLineEdit*>("TxNum");
        auto* grid = window.findChild<QTableView*>("GdRot");
        ASSERT_TRUE(number && grid);
        const QStringList rows = shape(window.editor().rows());
        const int found = static_cast<int>(rows.indexOf(QString::number(c.number)));
        ASSERT_EQ(found >= 0, c.after >= 0);
        number->setFocus();
        test::TypedAhead keys;
        keys.type(QString::number(c.number));
        keys.key(Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
        keys.arrive();
        if (c.after < 0) {
            EXPECT_EQ(boxes.told, QStringList{Texts::get(ptx::NumberWord) + QStringLiteral(" 5 ") +
                                              Texts::get(ptx::DoesNotExist)});
        } else {
            EXPECT_TRUE(boxes.told.isEmpty());
            EXPECT_EQ(window.editor().currentRow(), found);
            int lastShown = grid->rowAt(grid->viewport()->height() - 1);
            if (lastShown < 0)
                lastShown = static_cast<int>(rows.size()) - 1;
            EXPECT_LE(grid->rowAt(0), found) << "the row found shows";
            EXPECT_GE(lastShown, found + c.after);
        }
        window.hide();
    }
}

TEST_F(PassageWindowsTest, EveryToolbarButtonHasItsPictureAndTip)
{
    Form21 editor;
    Form14 judges;
    InfoOrdre timing(editor.editor());
    for (QWidget* w : std::initializer_list<QWidget*>{&editor, &judges, &timing}) {
        const QList<QToolBar*> bars = w->findChildren<QToolBar*>();
        ASSERT_FALSE(bars.isEmpty()) << w->objectName().toStdString();
        for (QToolBar* bar : bars)
            for (QAction* a : bar->actions()) {
                if (a->isSeparator())
                    continue;
                EXPECT_FALSE(a->icon().isNull()) << bar->objectName().toStdString() << " " << a->toolTip().toStdString();
                EXPECT_FALSE(a->toolTip().isEmpty()) << bar->objectName().toStdString();
                // A tip shows its words, not the access-key mark of the caption it comes from.
                EXPECT_FALSE(a->toolTip().contains(QLatin1Char('&'))) << a->toolTip().toStdString();
            }
    }
}

// The timing window's column captions stand apart in every language: the words of one caption
// never run into the next caption's ("Escalfament" against "Horari Inicial" in Catalan).
TEST_F(PassageWindowsTest, TheTimingCaptionsStandApartInEveryLanguage)
{
    test::addRotRow(*db, 1, 1, 1, 1, 11);
    Form21 editor;
    for (int language : {1, 2, 3, 4}) {
        SCOPED_TRACE(language);
        Texts::setLanguage(language);
        InfoOrdre timing(editor.editor());
        timing.show();
        QApplication::processEvents();
        QList<QRect> drawn; // where each caption's text stands, in the caption row
        for (int i = 0; i < 5; ++i) {
            auto* caption = timing.findChild<QLabel*>(QStringLiteral("LbCap%1").arg(i));
            ASSERT_NE(caption, nullptr);
            const QRect inside = caption->contentsRect();
            const QRect text = QFontMetrics(caption->font())
                                   .boundingRect(inside, static_cast<int>(caption->alignment()) | Qt::TextWordWrap,
                                                 caption->text());
            for (const QString& word : caption->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(word), inside.width())
                    << word.toStdString() << " shows whole";
            drawn << text.translated(caption->pos());
        }
        const int blank = QFontMetrics(timing.font()).horizontalAdvance(QLatin1Char(' '));
        for (int i = 0; i + 1 < drawn.size(); ++i)
            EXPECT_GE(drawn[i + 1].left() - drawn[i].right(), blank) << "captions " << i << " and " << i + 1;
        timing.hide();
    }
    Texts::setLanguage(1);
}

TEST_F(PassageWindowsTest, TheGymnastDialogStoresAndPlaces)
{
    vaultThenBars();
    // A new gymnast without a name: nothing is stored.
    {
        Dades dialog(std::nullopt, true);
        dialog.accept();
        EXPECT_FALSE(dialog.changed());
    }
    // A new gymnast placed at the end of the vault list.
    Dades dialog(std::nullopt, false);
    QList<QLineEdit*> boxes = dialog.findChildren<QLineEdit*>();
    ASSERT_GE(boxes.size(), 7);
    boxes[1]->setText("Nova");  // name
    boxes[3]->setText("Aleví"); // category
    boxes[4]->setText("A");     // club
    auto* apparatus = dialog.findChild<QComboBox*>("CbApa");
    ASSERT_TRUE(apparatus);
    apparatus->setCurrentIndex(1); // vault
    auto* positions = dialog.findChild<QListWidget*>("LsPos");
    ASSERT_EQ(positions->count(), 3);
    positions->setCurrentRow(2); // after the last
    dialog.accept();
    EXPECT_TRUE(dialog.changed());
    EXPECT_EQ(dialog.lastAdded(), std::optional<int>(10)); // the first free number from 10
    EXPECT_TRUE(dialog.callPlacedGymnast());
    EXPECT_EQ(placed(), (QStringList{"1/1/11", "1/1/12", "1/1/10", "2/2/12", "2/2/10", "2/2/11"}));
}

// The order of passage cannot be read for a moment (another program holds the file, a table is
// gone) while the order tab's choosers look it up: the failure is told once, no list is taken as
// chosen without its gymnasts, and once the file can be read again the next choice fills the
// choosers as ever. OK then asks for the list rather than placing her in one never shown.
TEST_F(PassageWindowsTest, AnOrderThatCannotBeReadForAChoiceLeavesTheChoosersLive)
{
    enum class Failing { SubdivisionChosen, ListChosen };
    const struct {
        const char* what;
        Failing failing;
    } cases[] = {
        {"choosing her subdivision", Failing::SubdivisionChosen},
        {"choosing her starting list", Failing::ListChosen},
    };
    test::addRotRow(*db, 1, 1, 1, 1, 11);
    test::addRotRow(*db, 2, 1, 1, 1, 12);
    test::addRotRow(*db, 3, 1, 2, 2, 11);
    test::addRotRow(*db, 4, 1, 2, 2, 12);
    const QStringList stored = placed();
    const qint64 her = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 13").toLongLong();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        Dades dialog(her, true);
        auto* tabs = dialog.findChild<QTabWidget*>();
        auto* subdivision = dialog.findChild<QComboBox*>("CbSub");
        auto* list = dialog.findChild<QComboBox*>("CbApa");
        auto* positions = dialog.findChild<QListWidget*>("LsPos");
        ASSERT_TRUE(tabs && subdivision && list && positions);
        ASSERT_TRUE(test::shownActive(&dialog));
        tabs->setCurrentIndex(1);
        subdivision->setFocus();
        test::TypedAhead keys;
        if (c.failing == Failing::ListChosen) {
            keys.key(Qt::Key_Down); // subdivision 1, read as ever
            keys.arrive();
            ASSERT_EQ(subdivision->currentIndex(), 1);
            ASSERT_GT(list->count(), 1);
            list->setFocus();
        }
        db->exec("ALTER TABLE Rot RENAME TO Rot_gone");
        keys.key(Qt::Key_Down);
        keys.arrive();
        db->exec("ALTER TABLE Rot_gone RENAME TO Rot");
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_TRUE(prompter.asked()[0].text.startsWith(Texts::get(ctext::OperationStopped)))
            << prompter.asked()[0].text.toStdString();
        EXPECT_EQ(list->currentIndex(), 0) << "no list taken as chosen";
        EXPECT_EQ(positions->count(), 0);

        // The file is read again: the choosers answer the next choice.
        if (c.failing == Failing::SubdivisionChosen) {
            // Each subdivision chosen hands the keys on to the list chooser.
            subdivision->setFocus();
            keys.key(Qt::Key_Up);
            keys.arrive();
            subdivision->setFocus();
            keys.key(Qt::Key_Down);
            keys.arrive();
            EXPECT_EQ(subdivision->currentIndex(), 1);
            EXPECT_GT(list->count(), 1) << "the lists of subdivision 1 are offered again";
            EXPECT_EQ(QApplication::focusWidget(), list);
        }
        keys.key(Qt::Key_Down); // vault
        keys.arrive();
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(positions->count(), 3) << "gymnasts 11 and 12 and the end of the list";

        // Back on no list, OK asks for one and leaves the order as it was.
        list->setCurrentIndex(0);
        prompter.clear();
        dialog.accept();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_TRUE(prompter.asked()[0].text.contains(Texts::get(ptx::ApparatusWord).toUpper()));
        EXPECT_EQ(placed(), stored);
        dialog.hide();
    }
}

// A gymnast of the competition stored without a number takes the next free one when the dialog
// stores her, and is then placed by it like any other.
TEST_F(PassageWindowsTest, TheGymnastDialogNumbersAGymnastStoredWithoutOne)
{
    vaultThenBars();
    db->exec("INSERT INTO gim (cognoms, Club, Categoria) VALUES ('Sense', 'A', 'Aleví')");
    const qint64 key = db->scalar("SELECT rowid FROM gim WHERE cognoms = 'Sense'").toLongLong();
    Dades dialog(key, true);
    EXPECT_EQ(dialog.windowTitle(), "Sense"); // her own data: the dialog edits her
    auto* apparatus = dialog.findChild<QComboBox*>("CbApa");
    auto* positions = dialog.findChild<QListWidget*>("LsPos");
    ASSERT_TRUE(apparatus && positions);
    apparatus->setCurrentIndex(1); // vault
    ASSERT_EQ(positions->count(), 3);
    positions->setCurrentRow(2); // after the last
    dialog.accept();
    EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
    EXPECT_TRUE(dialog.changed());
    EXPECT_EQ(db->scalar("SELECT Dorsal FROM gim WHERE rowid = ?", {key}).toInt(), 10);
    EXPECT_EQ(placed(), (QStringList{"1/1/11", "1/1/12", "1/1/10", "2/2/12", "2/2/10", "2/2/11"}));
}

// The gymnast dialog opens with the focus in its code box, for a new gymnast and for one
// already in the competition: a code typed at once goes into it.
TEST_F(PassageWindowsTest, TheGymnastDialogOpensWithTheFocusInItsCodeBox)
{
    test::addRotRow(*db, 1, 0, 1, 1, 11);
    const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 11").toLongLong();
    for (const std::optional<qint64> gymnast : {std::optional<qint64>(), std::optional<qint64>(key)}) {
        SCOPED_TRACE(gymnast ? "edit" : "new");
        Dades dialog(gymnast, false);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        auto* code = dialog.findChild<QLineEdit*>("TxDades4");
        ASSERT_TRUE(code);
        EXPECT_EQ(QApplication::focusWidget(), code);
        code->clear();
        QTest::keyClick(QApplication::focusWidget(), '7');
        EXPECT_EQ(code->text(), QStringLiteral("7"));
        dialog.reject();
    }
}

// The gymnast dialog has a fixed border: a title and a close box, no minimise or maximise button.
TEST_F(PassageWindowsTest, TheGymnastDialogHasNoMinimiseOrMaximiseButton)
{
    Dades dialog(std::nullopt, false);
    dialog.show();
    ASSERT_TRUE(dialog.windowHandle());
    const Qt::WindowFlags shown = dialog.windowHandle()->flags();
    EXPECT_TRUE(shown.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(shown.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(shown.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(shown.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(shown.testFlag(Qt::WindowMaximizeButtonHint));
    dialog.reject();
}

// The personal data's lists complete what is typed with a value spelled as the list spells it,
// the caret after the letters typed and the rest selected; after Delete or Backspace the next
// change is left as it is, so that the rest can be removed. What OK stores is the list's value.
TEST_F(PassageWindowsTest, TheGymnastDialogCompletesWithTheValueAsTheListSpellsIt)
{
    withFederationAndOrder();
    test::addPassageGymnast(*db, 14, QStringLiteral("G14"), "CLUB B", "INFANTIL");
    struct Case {
        const char* box;
        const char* keys; // "<" Backspace, ">" Delete, any other character typed
        const char* shown;
        const char* selected;
    };
    const Case cases[] = {
        {"TxDades1", "in", "INFANTIL", "FANTIL"},
        {"TxDades1", "INFANTIL", "INFANTIL", ""},
        {"TxDades3", "club b", "CLUB B", ""},
        {"TxDades3", "cl<", "CL", ""},
        {"TxDades1", "in>", "IN", ""},
        {"TxDades1", "in>f", "INFANTIL", "ANTIL"},
        {"TxDades5", "ca", "CAT", "T"},
        {"TxDades3", "zz", "zz", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.keys);
        Dades dialog(std::nullopt, true);
        ASSERT_TRUE(test::shownActive(&dialog));
        auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        box->setFocus();
        test::TypedAhead keys;
        for (const QChar k : QString::fromUtf8(c.keys)) {
            if (k == QLatin1Char('<'))
                keys.key(Qt::Key_Backspace);
            else if (k == QLatin1Char('>'))
                keys.key(Qt::Key_Delete);
            else
                keys.type(QString(k));
        }
        keys.arrive();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(box->selectedText(), QString::fromUtf8(c.selected));
        dialog.reject();
    }

    Dades dialog(std::nullopt, true);
    ASSERT_TRUE(test::shownActive(&dialog));
    test::TypedAhead keys;
    dialog.findChild<QLineEdit*>("TxDades0")->setFocus();
    keys.type("Nova");
    keys.key(Qt::Key_Return);
    keys.key(Qt::Key_Return); // past the birth date
    keys.type("in");
    keys.key(Qt::Key_Return);
    keys.type("club b");
    keys.arrive();
    dialog.accept();
    EXPECT_EQ(db->scalar("SELECT Categoria || '/' || Club FROM gim WHERE cognoms = 'Nova'").toString(), "INFANTIL/CLUB B");
}

TEST_F(PassageWindowsTest, TheBirthDateChooserKeepsWhatItCannotReadAndStoresDays)
{
    struct Case {
        const char* stored;
        const char* typed; // nullptr: left as shown
        const char* shown;
        const char* result;
        bool valid;
    };
    const Case cases[] = {
        {"12/03/2012", nullptr, "12/03/2012", "12/03/2012", true},
        {"2012-03-12", nullptr, "12/03/2012", "12/03/2012", true}, // a master list's form
        {"1/2/2010", nullptr, "01/02/2010", "01/02/2010", true},
        {"sense data", nullptr, "sense data", "sense data", true},
        {"", nullptr, "", "", true},
        {"12/03/2012", "1/2/2010", "", "01/02/2010", true},
        {"12/03/2012", "1/2/10", "", "01/02/2010", true},
        {"12/03/2012", "", "", "", true},
        {"", "31/02/2010", "", "31/02/2010", false},
        {"", "15/13/2011", "", "15/13/2011", false},
        {"", "12.03.2012", "", "12/03/2012", true},
        {"", "12032012", "", "12/03/2012", true},
        {"", "2010", "", "2010", false},
    };
    for (const Case& c : cases) {
        DateChooser box;
        box.setText(QString::fromUtf8(c.stored));
        if (!c.typed)
            EXPECT_EQ(box.editor()->text(), QString::fromUtf8(c.shown)) << c.stored;
        else
            box.editor()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(box.text(), QString::fromUtf8(c.result)) << c.stored << " " << (c.typed ? c.typed : "-");
        EXPECT_EQ(box.isValid(), c.valid) << c.stored << " " << (c.typed ? c.typed : "-");
    }
}

TEST_F(PassageWindowsTest, TheGymnastDialogStoresTheBirthDateAndRefusesOneThatIsNoDate)
{
    db->exec("UPDATE gim SET Dataneix = '05/06/2011' WHERE Dorsal = 11");
    const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 11").toLongLong();
    {
        Dades dialog(key, true);
        auto* birth = dialog.findChild<DateChooser*>("ScDataNeix");
        ASSERT_TRUE(birth);
        EXPECT_EQ(birth->editor()->text(), "05/06/2011");
        birth->editor()->setText("30/02/2011");
        dialog.accept();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::BirthDateNotADate));
        EXPECT_FALSE(dialog.changed());
        EXPECT_EQ(db->scalar("SELECT Dataneix FROM gim WHERE Dorsal = 11").toString(), "05/06/2011");
        birth->editor()->setText("7/3/2011");
        dialog.accept();
        EXPECT_TRUE(dialog.changed());
    }
    EXPECT_EQ(db->scalar("SELECT Dataneix FROM gim WHERE Dorsal = 11").toString(), "07/03/2011");
}

TEST_F(PassageWindowsTest, ClosingTheJudgesPanelNamesTheApparatusWithoutAnExpert)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('a', 1, 'Salt', 'D-1'), ('b', 2, 'Paral-leles', 'E-1')");
    Form14 panel;
    EXPECT_EQ(panel.organizerActivation(), OrganizerActivation::None);
    panel.close();
    EXPECT_EQ(panel.organizerActivation(), OrganizerActivation::Resynchronise);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::ExpertsMissing) + " PARAL-LELES, BARRA, TERRA.");
    EXPECT_EQ(state().CensJutges[1][0], 1);
}

// A judge typed and ended with Enter is pending until her row is left: Escape gives her row up
// (a new judge goes, a changed name is as stored) and the panel stays; an Escape with nothing
// pending closes the panel through its closing steps (the apparatus without an expert are named,
// the organizer is told to take the new panel). The panel's ways out store the row pending.
TEST_F(PassageWindowsTest, EscapeGivesUpTheJudgePendingAndClosesThePanelOnlyWithNothingPending)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('CAMPS, Rosa', 1, 'Salt', 'D-1')");
    const auto count = [&](const QString& name) {
        return db->scalar("SELECT COUNT(*) FROM Jutges WHERE Nom = ?", {name}).toInt();
    };
    enum class Then { Escape, CloseBox, Exit };
    struct Case {
        const char* what;
        bool newJudge;     // Ctrl+A and the name; otherwise F2 on the stored name, End and the letters
        const char* typed;
        Then then;
        const char* stored; // the name stored after all (the typed one, or the one that was there)
    };
    const Case cases[] = {
        {"a new judge, Escape", true, "TEST ENG", Then::Escape, "CAMPS, Rosa"},
        {"a name changed, Escape", false, "Z", Then::Escape, "CAMPS, Rosa"},
        {"a new judge, the close box", true, "TEST ENG", Then::CloseBox, "TEST ENG"},
        {"a name changed, Exit", false, "Z", Then::Exit, "CAMPS, RosaZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        db->exec("DELETE FROM Jutges WHERE Nom <> 'CAMPS, Rosa'");
        db->exec("UPDATE Jutges SET Nom = 'CAMPS, Rosa'");
        Form14 panel;
        QTableView* grid = shownJudgesPanel(panel);
        ASSERT_TRUE(grid);
        QAbstractItemModel* model = grid->model();
        grid->setFocus();
        grid->setCurrentIndex(model->index(0, 0));
        test::TypedAhead keys;
        if (c.newJudge) {
            keys.key(Qt::Key_A, Qt::ControlModifier);
        } else {
            keys.key(Qt::Key_F2);
            keys.key(Qt::Key_End);
        }
        keys.type(QString::fromLatin1(c.typed));
        keys.key(Qt::Key_Return);
        prompter.script({Answer::Ok});
        switch (c.then) {
        case Then::Escape:
            keys.key(Qt::Key_Escape);
            keys.arrive();
            EXPECT_TRUE(panel.isVisible()) << "Escape on a judge pending leaves the panel open";
            EXPECT_TRUE(prompter.asked().isEmpty());
            EXPECT_EQ(judgeRow(*model, QStringLiteral("TEST ENG")), -1) << "the new judge went";
            EXPECT_EQ(judgeRow(*model, QStringLiteral("CAMPS, Rosa")), 0) << "the name as stored";
            EXPECT_EQ(model->rowCount(), 1);
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Jutges").toInt(), 1);
            keys.key(Qt::Key_Escape);
            keys.arrive();
            EXPECT_FALSE(panel.isVisible()) << "with nothing pending Escape closes the panel";
            EXPECT_EQ(panel.organizerActivation(), OrganizerActivation::Resynchronise);
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::ExpertsMissing) + " PARAL-LELES, BARRA, TERRA.");
            break;
        case Then::CloseBox:
            keys.arrive();
            panel.close();
            break;
        case Then::Exit:
            keys.key(Qt::Key_S, Qt::ControlModifier);
            keys.arrive();
            break;
        }
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(count(QString::fromLatin1(c.stored)), 1);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Jutges").toInt(), c.newJudge && c.then != Then::Escape ? 2 : 1);
    }
}

// A key refused in the judges grid with a message (the role or apparatus of a judge who has
// scored, cleared or retyped): the real message box, closed with Return, gives the panel back its
// keys, and the next key typed in the same cell acts on the panel as everywhere (Escape closes
// it); the judge keeps her role and apparatus.
TEST_F(PassageWindowsTest, AfterARefusalInTheJudgesGridThePanelKeepsItsKeys)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('a', 1, 'Salt', 'D-1'), "
             "('b', 2, 'Paral-leles', 'D-1'), ('c', 3, 'Barra', 'D-1'), ('d', 4, 'Terra', 'D-1')");
    db->exec("UPDATE gim SET Salt1 = '09.000', Total = ' 09.000' WHERE Dorsal = 11");
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num, EXPEXE, Control) VALUES (1, '1', 1, 1, 11, '04.000', 1)");
    struct Case {
        int column; // 2 apparatus, 3 role
        Qt::Key key;
    };
    for (const Case c : {Case{3, Qt::Key_Delete}, Case{3, Qt::Key_E}, Case{2, Qt::Key_P}}) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.key);
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form14 panel;
        auto* grid = keyOnJudgeCell(panel, QStringLiteral("a"), c.column, c.key);
        ASSERT_TRUE(grid);
        ASSERT_EQ(boxes.told, QStringList{Texts::get(ptx::JudgeHasScored)});
        EXPECT_EQ(QApplication::activeWindow(), &panel);
        EXPECT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &panel, Qt::Key_Escape);
        QTest::qWait(50);
        EXPECT_FALSE(panel.isVisible()) << "Escape reached the panel";
        EXPECT_EQ(db->scalar("SELECT NumJut || Aparell FROM Jutges WHERE Nom = 'a'").toString(), QStringLiteral("D-1Salt"));
    }
}

// A judge moved by her apparatus letter to an apparatus whose seats of her kind are all taken
// keeps her apparatus and her seat, and the organiser is told why: the pick does not just bounce.
TEST_F(PassageWindowsTest, AJudgeMovedToAnApparatusWithoutAFreeSeatOfHerKindIsToldWhy)
{
    struct Case {
        const char* what;
        const char* panel; // the other judges
        const char* herSeat;
        int from;
        Qt::Key key; // the letter of the apparatus she is moved to (Catalan)
        int to;
        int closing; // what the message says of that apparatus
    };
    const Case cases[] = {
        {"a difficulty judge to bars with D-1 and D-2", "('p1', 2, 'Paral-leles', 'D-1'), ('p2', 2, 'Paral-leles', 'D-2')",
         "D-2", 1, Qt::Key_P, 2, ptx::AllExpertsSeated},
        {"a floor line judge to vault with its line judge", "('v1', 1, 'Salt', 'L-1')", "L-1", 4, Qt::Key_S, 1,
         ptx::AllLineJudgesSeated},
        {"a vault line judge to floor with two line judges", "('t1', 4, 'Terra', 'L-1'), ('t2', 4, 'Terra', 'L-2')",
         "L-1", 1, Qt::Key_T, 4, ptx::AllLineJudgesSeated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("DELETE FROM Jutges");
        db->exec(QStringLiteral("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('x', %1, '%2', '%3'), %4")
                     .arg(c.from)
                     .arg(JudgesPanel::apparatusName(c.from), QLatin1String(c.herSeat), QLatin1String(c.panel)));
        const QString before = db->scalar("SELECT NumJut || Aparell FROM Jutges WHERE Nom = 'x'").toString();
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Form14 panel;
        auto* grid = keyOnJudgeCell(panel, QStringLiteral("x"), 2, c.key);
        ASSERT_TRUE(grid);
        EXPECT_EQ(boxes.told, QStringList{Texts::get(ptx::TheApparatusOf) + QLatin1Char(' ')
                                          + JudgesPanel::apparatusName(c.to) + QLatin1Char(' ') + Texts::get(c.closing)});
        EXPECT_EQ(db->scalar("SELECT NumJut || Aparell FROM Jutges WHERE Nom = 'x'").toString(), before);
        EXPECT_EQ(QApplication::activeWindow(), &panel);
        EXPECT_EQ(QApplication::focusWidget(), grid);
        prompter.script({Answer::Ok});
        panel.close();
    }
}

// The apparatus list dropped down in a judge's cell: Escape closes it and she keeps her
// apparatus; Tab and Backtab take the apparatus highlighted and leave the cell.
TEST_F(PassageWindowsTest, ADroppedListInTheJudgesGridLetsTabAndBacktabLeaveTheCell)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('Lluch, Anna', 2, 'Paral-leles', 'E-1')");
    const struct {
        Qt::Key leave;
        int down;
        bool taken;
    } cases[] = {
        {Qt::Key_Escape, 3, false},
        {Qt::Key_Tab, 3, true},
        {Qt::Key_Backtab, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave);
        db->exec("UPDATE Jutges SET NumAparell = 2, Aparell = 'Paral-leles' WHERE Nom = 'Lluch, Anna'");
        Form14 panel;
        auto* grid = shownJudgesPanel(panel);
        ASSERT_TRUE(grid);
        const int row = judgeRow(*grid->model(), QStringLiteral("Lluch, Anna"));
        ASSERT_GE(row, 0);
        const QString highlighted = test::leaveDroppedList(grid, grid->model()->index(row, 2), c.down, c.leave);
        ASSERT_FALSE(highlighted.isNull()) << "the list drops down";
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list is closed";
        const QString apparatus = db->scalar("SELECT Aparell FROM Jutges WHERE Nom = 'Lluch, Anna'").toString();
        if (c.taken) {
            EXPECT_NE(apparatus, QStringLiteral("Paral-leles"));
            EXPECT_TRUE(highlighted.contains(apparatus, Qt::CaseInsensitive)) << highlighted.toStdString();
            EXPECT_EQ(grid->viewport()->findChild<QComboBox*>(), nullptr) << "the cell is left";
        } else {
            EXPECT_EQ(apparatus, QStringLiteral("Paral-leles"));
        }
        panel.reject();
    }
}

// An apparatus or a role picked from the dropped list with Enter, or by its letter, and followed
// at once by the arrow to the next judge, as a fast typist goes down the panel: the entry picked
// is the judge's, with its rules run, and the arrow moves on from her row.
TEST_F(PassageWindowsTest, AJudgesPickIsTakenBeforeTheArrowThatFollows)
{
    struct Case {
        const char* name;
        int column;       // 2 apparatus, 3 role
        int downs;        // in the dropped list, dropped on no entry; -1: the letter typed in the open cell
        const char* kept; // NumJut + Aparell stored for her
    };
    const Case cases[] = {
        {"apparatus from the list", 2, 3, "E-1Barra"},
        {"apparatus by its letter", 2, -1, "E-1Barra"},
        {"role from the list", 3, 0, "D-1Paral-leles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec("DELETE FROM Jutges");
        db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('Lluch, Anna', 2, 'Paral-leles', 'E-1'), "
                 "('Vidal, Pia', 4, 'Terra', 'E-1')");
        Form14 panel;
        auto* grid = shownJudgesPanel(panel);
        ASSERT_TRUE(grid);
        const int row = judgeRow(*grid->model(), QStringLiteral("Lluch, Anna"));
        ASSERT_EQ(row, 0);
        const QModelIndex cell = grid->model()->index(row, c.column);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QApplication::processEvents();
        auto* box = grid->viewport()->findChild<QComboBox*>();
        ASSERT_TRUE(box);
        box->setFocus();
        test::TypedAhead typed;
        if (c.column == 2 && c.downs < 0) {
            typed.type(QStringLiteral("b"));
        } else {
            typed.key(Qt::Key_Down, Qt::AltModifier); // the list opens on no entry: Enter takes the first
            for (int d = 0; d < c.downs; ++d)
                typed.key(Qt::Key_Down);
            typed.key(Qt::Key_Return);
            test::afterPopup(typed, &panel);
        }
        typed.key(Qt::Key_Down);
        typed.arrive();
        QTest::qWait(50);
        EXPECT_EQ(db->scalar("SELECT NumJut || Aparell FROM Jutges WHERE Nom = 'Lluch, Anna'").toString(),
                  QString::fromLatin1(c.kept));
        EXPECT_EQ(grid->viewport()->findChild<QComboBox*>(), nullptr) << "the cell is closed";
        ASSERT_TRUE(grid->currentIndex().isValid());
        EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 0).data().toString(), QStringLiteral("Vidal, Pia"))
            << "the arrow went on from her row";
        prompter.script({Answer::Ok, Answer::Ok});
        panel.reject();
    }
}

// A judge's list looked at and closed again (F4, then Escape) leaves the cell's closed list open
// under the cursor. The keys that move through the grid (Home, End, Page Up, Page Down, with or
// without Ctrl) go on to the grid: they never step that list to an entry, which leaving the row
// would store as her apparatus or her role.
TEST_F(PassageWindowsTest, MovingKeysPastALookedAtJudgeListLeaveHerAsSheWas)
{
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {"Home", Qt::Key_Home, Qt::NoModifier},         {"End", Qt::Key_End, Qt::NoModifier},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier},    {"Page Down", Qt::Key_PageDown, Qt::NoModifier},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier}, {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
    };
    for (const int column : {2, 3}) { // 2 apparatus, 3 role
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(column == 2 ? "apparatus, " : "role, ") + k.name);
            prompter.clear();
            db->exec("DELETE FROM Jutges");
            db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('Lluch, Anna', 2, 'Paral-leles', "
                     "'E-1'), ('Vidal, Pia', 4, 'Terra', 'E-1')");
            Form14 panel;
            auto* grid = shownJudgesPanel(panel);
            ASSERT_TRUE(grid);
            ASSERT_EQ(judgeRow(*grid->model(), QStringLiteral("Lluch, Anna")), 0);
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, column));
            test::TypedAhead typed;
            typed.key(Qt::Key_F4);
            typed.key(Qt::Key_Escape);
            test::afterPopup(typed, &panel);
            typed.arrive();
            ASSERT_TRUE(panel.isVisible());
            ASSERT_TRUE(grid->viewport()->findChild<QComboBox*>()) << "her list is left open under the cursor";
            typed.key(k.key, k.modifiers);
            typed.key(Qt::Key_Down);
            typed.arrive();
            QTest::qWait(50);
            EXPECT_EQ(db->scalar("SELECT NumJut || Aparell FROM Jutges WHERE Nom = 'Lluch, Anna'").toString(),
                      QStringLiteral("E-1Paral-leles"));
            EXPECT_TRUE(prompter.asked().isEmpty()) << "nothing told: nothing was chosen";
            prompter.script({Answer::Ok, Answer::Ok});
            panel.reject();
        }
    }
}

TEST_F(PassageWindowsTest, TheJudgesGridTakesApparatusAndFunctionByTheirLetters)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('Lluch, Anna', 2, 'Paral-leles', 'E-1')");
    Form14 panel;
    panel.QWidget::show();
    auto* grid = panel.findChild<QTableView*>("SgJut");
    ASSERT_TRUE(grid);
    auto* model = grid->model();
    panel.StJutges_ButtonClick(1); // a new judge
    const int row = model->rowCount() - 1;
    ASSERT_GE(row, 0);
    model->setData(model->index(row, 0), "Puig, Rosa");
    // The apparatus drop-down open on her row: "s" picks vault (Catalan letters).
    grid->setCurrentIndex(model->index(row, 2));
    grid->edit(model->index(row, 2));
    auto* box = grid->viewport()->findChild<QComboBox*>();
    ASSERT_TRUE(box);
    key(box, Qt::Key_S, "s");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(db->scalar("SELECT NumAparell FROM Jutges WHERE Nom = 'Puig, Rosa'").toInt(), 1);
    // The grid stays on her apparatus cell after the table is read again, so the next key
    // reaches her row: to the function column, then "d" seats her as D-1.
    ASSERT_TRUE(grid->currentIndex().isValid());
    EXPECT_EQ(model->index(grid->currentIndex().row(), 0).data().toString(), "Puig, Rosa");
    EXPECT_EQ(grid->currentIndex().column(), 2);
    key(grid, Qt::Key_Right);
    key(grid, Qt::Key_D, "d");
    QCoreApplication::processEvents();
    EXPECT_EQ(db->scalar("SELECT NumJut FROM Jutges WHERE Nom = 'Puig, Rosa'").toString(), "D-1");
    // Every seat rule writes the table behind the grid's back and the grid reads it again; it
    // still stays on her seat cell, so that the keys that follow change her and no one else.
    const auto onHerSeat = [&] {
        return grid->currentIndex().isValid() && grid->currentIndex().column() == 3
               && model->index(grid->currentIndex().row(), 0).data().toString() == "Puig, Rosa";
    };
    ASSERT_TRUE(onHerSeat());
    for (const auto& [k, text, seat] : {std::tuple{Qt::Key_E, "e", "E-1"}, std::tuple{Qt::Key_L, "l", "L-1"},
                                        std::tuple{Qt::Key_E, "e", "E-1"}}) {
        key(grid, k, text);
        QCoreApplication::processEvents();
        EXPECT_EQ(db->scalar("SELECT NumJut FROM Jutges WHERE Nom = 'Puig, Rosa'").toString(), seat) << text;
        EXPECT_TRUE(onHerSeat()) << text;
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Jutges WHERE Nom = 'Lluch, Anna' AND NumJut = 'E-1'").toInt(), 1);
    prompter.script({Answer::Ok});
    panel.close();
}

// A new judge typed as an organiser types her: the name, Tab, Tab to the apparatus (the cell
// opens on its drop-down, not dropped), the apparatus's key, Tab to the function and "e". The
// apparatus keys are the grid's in the panel's language (V, B, E, F in English) whether or not the
// cell is open; a letter that is no key of that language picks nothing.
TEST_F(PassageWindowsTest, TheApparatusKeysOfTheLanguageWorkInTheOpenCell)
{
    struct Case {
        const char* name;
        int language;
        const char* letter;
        Qt::KeyboardModifiers letterHeld;   // with the apparatus letter (its character given all the same)
        Qt::KeyboardModifiers functionHeld; // with the "e" of the function
        const char* kept;                   // NumJut + Aparell stored for her
    };
    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    const Case cases[] = {
        {"English V is vault", 3, "v", plain, plain, "E-1Vault"},
        {"English F is floor", 3, "f", plain, plain, "E-1Floor"},
        {"English S is no key", 3, "s", plain, plain, ""},
        {"Catalan T is floor", 1, "t", plain, plain, "E-1Terra"},
        {"Alt+T is no key", 1, "t", Qt::AltModifier, plain, ""},
        {"Ctrl+F is no key", 3, "f", Qt::ControlModifier, plain, ""},
        {"Meta+V is no key", 3, "v", Qt::MetaModifier, plain, ""},
        {"Alt+E is no function", 1, "t", plain, Qt::AltModifier, "Terra"},
        {"Meta+E is no function", 3, "f", plain, Qt::MetaModifier, "Floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texts::setLanguage(c.language);
        db->exec("DELETE FROM Jutges");
        {
            Form14 panel;
            auto* grid = shownJudgesPanel(panel);
            ASSERT_TRUE(grid);
            panel.StJutges_ButtonClick(1); // a new judge, her name cell open
            test::TypedAhead typed;
            typed.type(QStringLiteral("Rosa PUIG"));
            typed.spelled(QStringLiteral("\t\t"));
            const QString letter = QString::fromLatin1(c.letter);
            typed.key(test::TypedAhead::keyOf(letter.at(0)), c.letterHeld, letter);
            typed.spelled(QStringLiteral("\t"));
            typed.key(Qt::Key_E, c.functionHeld, QStringLiteral("e"));
            typed.arrive();
            QTest::qWait(50);
            EXPECT_EQ(db->scalar("SELECT COALESCE(NumJut, '') || COALESCE(Aparell, '') FROM Jutges WHERE Nom = 'Rosa PUIG'")
                          .toString(),
                      QString::fromLatin1(c.kept));
            prompter.script({Answer::Ok, Answer::Ok});
            panel.reject();
        }
        Texts::setLanguage(1);
    }
}

// After a deletion the list stands on the judge above the one deleted (the first judge when
// none is above), with nothing selected: a key typed next reaches a row the user sees.
TEST_F(PassageWindowsTest, DeletingAJudgeLeavesTheJudgeAboveCurrent)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('Abril, Eva', 1, 'Salt', 'E-1'), "
             "('Bosch, Pia', 1, 'Salt', 'E-2'), ('Costa, Ona', 1, 'Salt', 'E-3')");
    for (const auto& [deleted, current] : {std::pair{"Bosch, Pia", "Abril, Eva"}, std::pair{"Abril, Eva", "Costa, Ona"}}) {
        SCOPED_TRACE(deleted);
        Form14 panel;
        panel.QWidget::show();
        auto* grid = panel.findChild<QTableView*>("SgJut");
        ASSERT_TRUE(grid);
        auto* model = grid->model();
        const int row = judgeRow(*model, QString::fromUtf8(deleted));
        ASSERT_GE(row, 0);
        grid->setCurrentIndex(model->index(row, 3));
        prompter.script({Answer::Yes});
        panel.StJutges_ButtonClick(2);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Jutges WHERE Nom = ?"), {QString::fromUtf8(deleted)}).toInt(), 0);
        ASSERT_TRUE(grid->currentIndex().isValid());
        EXPECT_EQ(model->index(grid->currentIndex().row(), 0).data().toString(), current);
        EXPECT_EQ(grid->currentIndex().column(), 0);
        EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
        prompter.script({Answer::Ok, Answer::Ok});
        panel.close();
    }
}

// The cursor sent to the last judge with Ctrl+End takes the selection with it: the deletion is of
// that judge, never of the one the cursor left.
TEST_F(PassageWindowsTest, DeletingAfterCtrlEndDeletesTheLastJudge)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('Abril, Eva', 1, 'Salt', 'E-1'), "
             "('Bosch, Pia', 1, 'Salt', 'E-2'), ('Costa, Ona', 1, 'Salt', 'E-3')");
    Form14 panel;
    ASSERT_TRUE(test::shownActive(&panel));
    auto* grid = panel.findChild<QTableView*>("SgJut");
    ASSERT_TRUE(grid);
    auto* model = grid->model();
    const int row = judgeRow(*model, QStringLiteral("Bosch, Pia"));
    ASSERT_GE(row, 0);
    grid->setFocus();
    grid->setCurrentIndex(model->index(row, 0));
    test::TypedAhead keys;
    keys.key(Qt::Key_End, Qt::ControlModifier);
    keys.arrive();
    prompter.script({Answer::Yes});
    panel.StJutges_ButtonClick(2);
    QStringList left;
    for (const Row& r : db->select(QStringLiteral("SELECT Nom FROM Jutges ORDER BY Nom")))
        left << r[0].toString();
    EXPECT_EQ(left, (QStringList{QStringLiteral("Abril, Eva"), QStringLiteral("Bosch, Pia")}));
    prompter.script({Answer::Ok, Answer::Ok});
    panel.close();
}

// A judge who has given scores is refused: nothing is deleted, and the list stays on her cell.
TEST_F(PassageWindowsTest, ARefusedDeletionLeavesTheCurrentJudgeWhereSheWas)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('Abril, Eva', 1, 'Salt', 'E-1'), "
             "('Bosch, Pia', 1, 'Salt', 'E-2'), ('Costa, Ona', 1, 'Salt', 'E-3')");
    test::addPassageGymnast(*db, 14, QStringLiteral("G14"), "B", "Infantil");
    db->exec("UPDATE gim SET Total = ' 08.000' WHERE Dorsal = 14");
    db->exec("INSERT INTO Rot (Num, Aparell, J2EXE) VALUES (14, 1, '8.000')");
    Form14 panel;
    panel.QWidget::show();
    auto* grid = panel.findChild<QTableView*>("SgJut");
    ASSERT_TRUE(grid);
    auto* model = grid->model();
    const int row = judgeRow(*model, QStringLiteral("Bosch, Pia"));
    ASSERT_GE(row, 0);
    grid->setCurrentIndex(model->index(row, 3));
    prompter.script({Answer::Yes, Answer::Ok});
    panel.StJutges_ButtonClick(2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Jutges")).toInt(), 3);
    ASSERT_TRUE(grid->currentIndex().isValid());
    EXPECT_EQ(model->index(grid->currentIndex().row(), 0).data().toString(), QStringLiteral("Bosch, Pia"));
    EXPECT_EQ(grid->currentIndex().column(), 3);
    prompter.script({Answer::Ok, Answer::Ok});
    panel.close();
}

TEST_F(PassageWindowsTest, ThePredefinedOrderIsTheOrderOfChoosing)
{
    for (auto [n, category] : {std::pair{14, "Benjamí"}, std::pair{15, "Infantil"}, std::pair{16, "Júnior"}})
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "B", category);
    Form28 window(*db, "categoria", "Seleccionar Ordre");
    auto* listed = window.findChild<QListWidget*>("LsImLlistat");
    auto* chosen = window.findChild<QListWidget*>("LsImSeleccio");
    auto* toChosen = window.findChild<QPushButton*>("BtDeLlistat");
    auto* back = window.findChild<QPushButton*>("BtDeSeleccio");
    ASSERT_TRUE(listed && chosen && toChosen && back);
    auto values = [](QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    };
    EXPECT_EQ(values(listed), (QStringList{"Aleví", "Benjamí", "Infantil", "Júnior"}));
    // One at a time: the order of moving is the order chosen.
    for (const char* c : {"Júnior", "Aleví"}) {
        listed->setCurrentItem(listed->findItems(c, Qt::MatchExactly).front());
        toChosen->click();
    }
    EXPECT_EQ(values(chosen), (QStringList{"Júnior", "Aleví"}));
    // Two marked (Enter marks the current value) move together in list order.
    listed->clearSelection();
    listed->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    key(listed, Qt::Key_Return);
    listed->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    key(listed, Qt::Key_Return);
    ASSERT_EQ(listed->selectedItems().size(), 2);
    toChosen->click();
    EXPECT_EQ(values(chosen), (QStringList{"Júnior", "Aleví", "Benjamí", "Infantil"}));
    EXPECT_EQ(listed->count(), 0);
    // A value sent back goes to the end of the list; confirming then asks about it.
    chosen->clearSelection();
    chosen->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    back->click();
    EXPECT_EQ(values(listed), (QStringList{"Júnior"}));
    prompter.script({Answer::No});
    EXPECT_TRUE(window.confirm());
    EXPECT_EQ(window.chosen(), (QStringList{"Aleví", "Benjamí", "Infantil"}));
}

// Each time the draw window is active again its plan is made again: back from a predefined order
// left without values, the random order is chosen again, the plan describes the options shown,
// and the first press of the draw draws. The draw is the active window again, though the desktop
// activates no window when the predefined order closes.
TEST_F(PassageWindowsTest, BackFromAnEmptyPredefinedOrderTheDrawPlansAgainAndDraws)
{
    OrderEditor editor;
    editor.open(*db);
    Form25 window(editor, *db);
    window.show();
    QApplication::processEvents(); // the first activation's plan
    // The gymnasts have no group: the first activation says once why that grouping is off.
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].title, Texts::get(ptx::DrawControlTitle));
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(Texts::get(ptx::NoGroupedDraw)));
    EXPECT_FALSE(window.OpSorteig[3]->isEnabled());
    prompter.clear();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); }));
    const QString first = window.TxPanel->toPlainText();
    ASSERT_FALSE(first.isEmpty());
    window.OpSorteig[2]->click(); // by categories
    ASSERT_TRUE(window.OpOrdre[0]->isChecked());
    window.CbDes->setCurrentIndex(window.CbDes->findData(1)); // a rest: five rotations
    QTimer::singleShot(0, [] {
        QWidget* predefined = QApplication::activeModalWidget();
        ASSERT_TRUE(predefined);
        EXPECT_EQ(predefined->objectName(), "Form28");
        predefined->close(); // nothing chosen, and none of the values wanted
    });
    prompter.script({Answer::No});
    QTest::mouseClick(window.BtOrdreSele, Qt::LeftButton);
    ASSERT_EQ(prompter.asked().size(), 1);
    prompter.clear();
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 1000)) << "no window is active";
    EXPECT_TRUE(window.OpOrdre[0]->isChecked()) << "the random order is chosen again";
    const QString shown = window.TxPanel->toPlainText();
    EXPECT_NE(shown, first);
    QTest::mouseClick(window.BtTest, Qt::LeftButton);
    EXPECT_EQ(window.TxPanel->toPlainText(), shown) << "the plan shown is the plan of the options";
    EXPECT_TRUE(prompter.asked().isEmpty());
    QTest::mouseClick(window.BtAcord, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible()) << "the first press draws";
}

// Confirming the predefined order with values left out asks, in a real message box, whether to
// include them; Yes (Return, the default) keeps the window open and active, with the keys in the
// list of the values left, where the next arrow key moves.
TEST_F(PassageWindowsTest, BackFromTheQuestionThePredefinedOrderHasTheKeys)
{
    MessageBoxPrompter boxes;
    PrompterScope scope(boxes);
    Form28 window(*db, "club", "Seleccionar Ordre");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* listed = window.findChild<QListWidget*>("LsImLlistat");
    ASSERT_TRUE(listed && listed->count() > 0);
    bool asked = false;
    QTimer::singleShot(50, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    EXPECT_FALSE(window.confirm());
    QTest::qWait(50);
    EXPECT_TRUE(asked);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), listed);
    window.hide();
}

// The draw of the order asked over gymnasts with results and not confirmed (No, the default, by
// Return in the real message box): nothing is drawn and the dialog is the active window again, so
// that Escape typed next closes it.
TEST_F(PassageWindowsTest, ADrawNotConfirmedLeavesTheDialogActive)
{
    db->exec("UPDATE gim SET Salt1 = '09.000', Total = ' 09.000' WHERE Dorsal = 11");
    MessageBoxPrompter boxes;
    PrompterScope scope(boxes);
    // Every real box (the dialog's warning as it opens, the question) is closed by Return.
    QStringList asked;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            asked << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    closer.start(20);
    Form21 editor;
    Form25 draw(editor.editor(), *db, &editor);
    draw.show();
    draw.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&draw));
    QTest::qWait(100);
    asked.clear();
    draw.draw();
    QTest::qWait(50);
    closer.stop();
    EXPECT_EQ(asked, QStringList{Texts::get(ptx::ResultsWillGo)});
    EXPECT_TRUE(editor.editor().rows().empty());
    EXPECT_EQ(QApplication::activeWindow(), &draw);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &draw, Qt::Key_Escape);
    EXPECT_FALSE(draw.isVisible());
}

// Deleting a list header asks, in a real message box, whether its gymnasts go too. The answer
// typed as the plain letter of its button, and the next number with Enter at once, as an
// organiser types them: the answer is taken at once, and the number goes to the number box and
// is inserted (Qt's own letter pressed the button later: the keys typed meanwhile reached the
// question, whose Enter answered it again, and the number was lost).
TEST_F(PassageWindowsTest, AQuestionAnsweredByItsLetterLeavesTheNextKeysToTheEditor)
{
    MessageBoxPrompter boxes;
    PrompterScope scope(boxes);
    const struct {
        const char* button; // the standard button whose letter is typed
        QStringList after;
    } cases[] = {
        {"&No", {"S1", "R1", "11", "13", "12"}}, // the header alone
        {"&Yes", {"S1", "R1", "L1", "13"}},      // the header with its gymnasts (13 gets a list)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        db->exec("DELETE FROM Rot");
        Form21 window;
        auto* sub = window.findChild<QComboBox*>("CbSub");
        auto* number = window.findChild<QLineEdit*>("TxNum");
        ASSERT_TRUE(sub && number);
        emit sub->activated(0);
        key(number, Qt::Key_Q, "q");
        for (const char* n : {"11", "12"}) {
            number->setText(n);
            key(number, Qt::Key_Return);
        }
        ASSERT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "L1", "11", "12"}));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.editor().setCurrentRow(2);
        number->setFocus();
        number->clear();
        // The letter of the answer in the language of the program's toolkit.
        const QKeyCombination letter =
            QKeySequence::mnemonic(QCoreApplication::translate("QPlatformTheme", c.button))[0];
        test::DesktopKeys desktop(window.windowHandle());
        desktop.key(Qt::Key_Delete);
        desktop.key(letter.key(), Qt::NoModifier, QString(QChar(letter.key())).toLower());
        desktop.type(QStringLiteral("13"));
        desktop.key(Qt::Key_Return);
        EXPECT_TRUE(test::DesktopKeys::arrive());
        EXPECT_EQ(shape(window.editor().rows()), c.after);
        EXPECT_EQ(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr) << "no question left open";
        window.editor().ControlGravar = 0;
        window.hide();
    }
}

// The completion puts back the number typed before it ran, focused and selected, before it asks
// whether to save the rotations it built: the question never shows the last number it inserted.
TEST_F(PassageWindowsTest, TheCompletionShowsTheNumberBoxBackBeforeAskingToSave)
{
    struct Watching : ScriptedPrompter {
        std::function<void()> asking;
        Answer yesNo(const QString& title, const QString& text, Answer defaultAnswer) override
        {
            if (asking)
                asking();
            return ScriptedPrompter::yesNo(title, text, defaultAnswer);
        }
    } prompter;
    PrompterScope scope(prompter);
    Form21 window;
    auto* sub = window.findChild<QComboBox*>("CbSub");
    auto* number = window.findChild<QLineEdit*>("TxNum");
    auto* grid = window.findChild<QTableView*>("GdRot");
    ASSERT_TRUE(sub && number && grid);
    emit sub->activated(0);
    for (const auto& [letter, gymnast] : {std::pair{Qt::Key_Q, "11"}, std::pair{Qt::Key_W, "12"}}) {
        key(number, letter, QString(QChar(letter)).toLower());
        number->setText(gymnast);
        key(number, Qt::Key_Return);
    }
    ASSERT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "L1", "11", "L2", "12"}));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    number->setText(QStringLiteral("13"));
    grid->setFocus();
    QString shown, selected;
    bool focused = false;
    prompter.asking = [&] {
        shown = number->text();
        selected = number->selectedText();
        focused = number->hasFocus();
    };
    window.StFormat_ButtonClick(5);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().front().text, Texts::get(ptx::SaveChangesQuestion));
    EXPECT_EQ(shape(window.editor().rows()),
              (QStringList{"S1", "R1", "L1", "11", "L2", "12", "R2", "L1", "12", "L2", "11"}));
    EXPECT_EQ(shown, "13");
    EXPECT_EQ(selected, "13");
    EXPECT_TRUE(focused);
    window.editor().ControlGravar = 0;
    window.hide();
}

// The completion answered in its real questions ends with the number typed before it back in the
// number box, focused and selected, so that the number typed next replaces it: whether the run was
// done and not saved, or declined to keep the rotations after the first. The box was shown again
// with the caret after its text, and a digit typed went on the end of the old number.
TEST_F(PassageWindowsTest, AfterTheCompletionsQuestionsTheNextNumberReplacesTheOldOne)
{
    MessageBoxPrompter boxes;
    PrompterScope scope(boxes);
    QStringList asked;
    test::BoxWatch watch([&asked](QMessageBox* box) {
        asked << box->text();
        if (QAbstractButton* no = box->button(QMessageBox::No))
            no->click();
    });
    const struct {
        const char* name;
        bool secondRotation; // the header of rotation 2 typed after the first rotation
        QStringList questions;
    } cases[] = {
        {"done, not saved", false, {Texts::get(ptx::SaveChangesQuestion)}},
        {"declined, later rotations kept",
         true,
         {Texts::get(ptx::AutomaticDeletesLater), Texts::get(ptx::SaveChangesQuestion)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        Form21 window;
        auto* sub = window.findChild<QComboBox*>("CbSub");
        auto* rotation = window.findChild<QComboBox*>("CbRot");
        auto* number = window.findChild<QLineEdit*>("TxNum");
        auto* toolbar = window.findChild<QToolBar*>("StFormat");
        QAction* automatic = formatButton(window, ptx::AutomaticCommand);
        ASSERT_TRUE(sub && rotation && number && toolbar && automatic);
        emit sub->activated(0);
        for (const auto& [letter, gymnast] : {std::pair{Qt::Key_Q, "11"}, std::pair{Qt::Key_W, "12"}}) {
            key(number, letter, QString(QChar(letter)).toLower());
            number->setText(gymnast);
            key(number, Qt::Key_Return);
        }
        if (c.secondRotation)
            emit rotation->activated(1);
        ASSERT_TRUE(keysInNumberBox(window));
        number->setText(QStringLiteral("13"));
        test::DesktopKeys desktop(window.windowHandle());
        desktop.click(toolbar->widgetForAction(automatic));
        EXPECT_TRUE(test::DesktopKeys::arrive());
        EXPECT_EQ(asked, c.questions);
        desktop.type(QStringLiteral("7"));
        EXPECT_TRUE(test::DesktopKeys::arrive());
        EXPECT_EQ(number->text(), QStringLiteral("7"));
        window.editor().ControlGravar = 0;
        window.hide();
    }
}

// The check of the order, opened by the editor's Control button, is titled after the editor: the
// editor's title, a blank and "Control", in the language in use.
TEST_F(PassageWindowsTest, TheOrderCheckIsTitledAfterTheEditor)
{
    // Gymnast 11 placed, 12 and 13 missing: the check has something to tell and stays open.
    test::addRotRow(*db, 1, 0, 1, 1, 11);
    for (int language : {1, 3}) {
        SCOPED_TRACE(language);
        Texts::setLanguage(language);
        Form21 window;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* toolbar = window.findChild<QToolBar*>("StFormat");
        QAction* control = formatButton(window, ptx::ControlWord);
        ASSERT_TRUE(toolbar && control);
        QString title;
        QTimer::singleShot(0, [&title] {
            QWidget* check = QApplication::activeModalWidget();
            ASSERT_TRUE(check);
            EXPECT_EQ(check->objectName(), "Form6");
            title = check->windowTitle();
            check->close();
        });
        QTest::mouseClick(toolbar->widgetForAction(control), Qt::LeftButton);
        EXPECT_EQ(title, Texts::get(ptx::ControlWord) + " " + window.windowTitle());
        EXPECT_FALSE(window.windowTitle().isEmpty());
        window.editor().ControlGravar = 0;
        window.hide();
    }
    Texts::setLanguage(1);
}

TEST_F(PassageWindowsTest, ThePredefinedOrderAsksAboutTheValuesLeftOut)
{
    EXPECT_EQ(Form28::leftOutQuestion("grup", 3), "T'has deixat de seleccionar 3 grups. Els vols incloure al llistat ?");
    EXPECT_EQ(Form28::leftOutQuestion("club", 1), "T'has deixat de seleccionar 1 equip. El vols incloure al llistat ?");
    EXPECT_EQ(Form28::leftOutQuestion("categoria", 2),
              "T'has deixat de seleccionar 2 categories. Les vols incloure al llistat ?");
    Texts::setLanguage(3);
    EXPECT_EQ(Form28::leftOutQuestion("grup", 3), "You have left out 3 groups. Do you want to include them in the listing ?");
    Texts::setLanguage(1);
}

TEST_F(PassageWindowsTest, TheOrderGridFitsItsWindowInEveryLanguage)
{
    // The longest headers (the Spanish ordinals) widen the first columns: the name and club
    // columns give up that room, so that the grid never needs sideways scrolling.
    for (int language = 1; language <= 4; ++language) {
        state().setLanguage(language);
        Form21 window;
        window.show();
        auto* grid = window.findChild<QTableView*>("GdRot");
        ASSERT_TRUE(grid);
        int total = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            total += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
        const int room = grid->width() - 2 * grid->frameWidth() -
                         (grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0) -
                         grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
        EXPECT_LE(total, room) << "language " << language;
        // Opened empty and then filled beyond its height, it still needs no sideways scrolling.
        QStringList many = {"S1", "R1", "L1"};
        for (int i = 0; i < 60; ++i)
            many << "11";
        window.editor().setRows(test::rowsOf(many), 0);
        window.refresh();
        QApplication::processEvents();
        EXPECT_TRUE(grid->verticalScrollBar()->isVisible()) << "language " << language;
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "language " << language;
        window.editor().ControlGravar = 0;
    }
    state().setLanguage(1);
}

TEST_F(PassageWindowsTest, TypingIntoTheGridAsItOpensBeginsTheFirstSubdivision)
{
    Form21 window;
    auto* number = window.findChild<QLineEdit*>("TxNum");
    auto* grid = window.findChild<QTableView*>("GdRot");
    auto* sub = window.findChild<QComboBox*>("CbSub");
    ASSERT_TRUE(number && grid && sub);
    ASSERT_EQ(window.editor().rowCount(), 0);
    key(grid, Qt::Key_Q, "q"); // a vault list typed at once
    for (const char* n : {"11", "12"}) {
        key(grid, Qt::Key_1, "1");
        number->setText(n);
        key(number, Qt::Key_Return);
    }
    key(grid, Qt::Key_W, "w");
    number->setText("13");
    key(number, Qt::Key_Return);
    EXPECT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "L1", "11", "12", "L2", "13"}));
    EXPECT_EQ(sub->count(), 19);

    // The saved order holds the gymnasts in subdivision 1, rotation 1: nothing is refused.
    prompter.clear();
    EXPECT_TRUE(window.editor().GravarOrdreDePas());
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot WHERE Subdivisio = 1 AND Rotacio = '1'").toInt(), 3);

    // A gymnast typed into an empty grid begins it as well.
    window.editor().clear();
    number->setText("12");
    key(number, Qt::Key_Return);
    EXPECT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "L1", "12"}));
    // A number nobody has leaves the grid empty.
    window.editor().clear();
    prompter.clear();
    number->setText("99");
    key(number, Qt::Key_Return);
    EXPECT_EQ(window.editor().rowCount(), 0);
    EXPECT_EQ(prompter.asked().size(), 1);
}

// A number typed in the grid goes whole into the number box, however fast it is typed: the first
// digit becomes the box's text with the caret after it, and each digit after it follows it there
// (the keys already waiting too). With gymnasts numbered from 1, a digit lost would place another
// gymnast without a word.
TEST_F(PassageWindowsTest, ANumberTypedFastFromTheGridGoesWholeIntoTheNumberBox)
{
    for (int n : {1, 2, 3})
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A", "Aleví");
    Form21 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto [number, grid, sub] = editorBoxes(window);
    ASSERT_TRUE(editorBoxes(window).found());
    emit sub->activated(0);
    key(number, Qt::Key_Q, "q");
    test::TypedAhead typed;
    typed.arrive();
    struct Case {
        const char* number;
        bool queued; // every key waiting at once, or each arriving alone
    };
    QStringList placed{"S1", "R1", "L1"};
    for (const Case c : {Case{"12", true}, Case{"13", false}, Case{"11", true}}) {
        SCOPED_TRACE(c.number);
        grid->setFocus();
        typed.arrive();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        for (QChar d : QString::fromLatin1(c.number)) {
            typed.type(QString(d));
            if (!c.queued)
                typed.arrive();
        }
        typed.key(Qt::Key_Return);
        typed.arrive();
        placed << QString::fromLatin1(c.number);
        EXPECT_EQ(shape(window.editor().rows()), placed);
    }
    EXPECT_TRUE(prompter.asked().isEmpty());
    prompter.script({Answer::No});
    window.hide(); // closed without the order check's window
    window.close();
}

TEST_F(PassageWindowsTest, TheScheduleShowsEveryHeaderWholeAndFitsItsWindow)
{
    // The warm-up header ("Aquecimento", "Calentamiento") is wider than the column the
    // schedule gives it; the column takes the header's width and the window takes the columns.
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11), (2, '1', 1, 1, 12)");
    for (int language = 1; language <= 4; ++language) {
        state().setLanguage(language);
        Horari window(*db);
        window.show();
        auto* grid = window.findChild<QTableView*>("SgAuto");
        ASSERT_TRUE(grid);
        int total = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c))
                << "language " << language << " column " << c;
            total += grid->columnWidth(c);
        }
        EXPECT_LE(total, grid->viewport()->width()) << "language " << language;
    }
    state().setLanguage(1);
}

// A licence number typed in a new judge's name cell and Enter: the master list's judge takes
// the row at once, and the grid goes on to her apparatus. A number no judge has is told.
TEST_F(PassageWindowsTest, ALicenceTypedInTheNameCellTakesTheMasterListsJudgeWithOneEnter)
{
    const QString general = Paths::inProgram(QStringLiteral("General.mdb"));
    createDatabase(DatabaseKind::MasterLists, general);
    {
        auto masters = Database::open(general);
        masters->exec("INSERT INTO Jutges (Jutges, Nom, Cognom1, licencia, fed, Federacio, Fem) "
                      "VALUES ('Martí, Rosa', 'Rosa', 'Martí', 2000, 'FCG', 'Federació Catalana', 1)");
    }
    for (const char* typed : {"2000", "2999"}) {
        SCOPED_TRACE(typed);
        Form14 panel;
        panel.QWidget::show();
        auto* grid = panel.findChild<QTableView*>("SgJut");
        ASSERT_TRUE(grid);
        auto* model = grid->model();
        prompter.clear();
        panel.StJutges_ButtonClick(1); // a new judge
        const int row = model->rowCount() - 1;
        ASSERT_GE(row, 0);
        grid->setCurrentIndex(model->index(row, 0));
        grid->edit(model->index(row, 0));
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (QString(typed) == "2000") {
            EXPECT_EQ(model->index(row, 0).data().toString(), "Martí, Rosa");
            EXPECT_EQ(model->index(row, 1).data().toString(), "FCG");
            EXPECT_EQ(grid->currentIndex(), model->index(row, 2)) << "on to her apparatus";
            EXPECT_TRUE(prompter.asked().isEmpty());
        } else {
            EXPECT_EQ(model->index(row, 0).data().toString(), "2999") << "left as typed";
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::NoJudgeWithCode));
        }
        prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
        panel.close();
    }
}

// A gymnast with a vault score is moved by keys from the vault list to the rest list of rotation 1
// and the order saved keeping her score: the score stays in Rot after the order, under rotation 1.
// Rotation 1 keeps its own times (those the timing tree shows for it, and stores on its rows), and
// its shape as the gymnast dialog reads it: the rest list last, not before beam; and its gymnasts
// are counted once.
TEST_F(PassageWindowsTest, AScoreKeptAfterTheOrderLeavesRotationOneItsTimesAndShape)
{
    twoRotationsOfFive({11, 12, 13, 14, 15}, {15, 11, 12, 13, 14});
    db->exec("UPDATE Rot SET TOTAL = '13.000', Control = 1 WHERE OrdrePas = 1");
    db->exec("INSERT INTO Horari (Subdivisio, HE, HC) VALUES (1, '5', '9:30')");

    Form21 window;
    QAction* save = movedByKeys(window, "11", "15"); // from vault to the rest list of rotation 1
    ASSERT_TRUE(save);
    EXPECT_EQ(lists(window.editor().rows()),
              (QStringList{"S1", "R1 L1:", "R1 L2: 12", "R1 L3: 13", "R1 L4: 14", "R1 L5: 15 11", "R2 L1: 15", "R2 L2: 11",
                           "R2 L3: 12", "R2 L4: 13", "R2 L5: 14"}));
    prompter.script({Answer::No}); // keep the results
    save->trigger();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot WHERE TOTAL = '13.000' AND Rotacio = '1' AND Aparell = 1").toInt(), 1);

    // One minute per gymnast is 3, the longest list of rotation 1 has one: 5 + 3 minutes from 9:30.
    InfoOrdre timing(window.editor());
    QStringList stored;
    for (const Row& r : db->select("SELECT DISTINCT HEscalfament, HCompeticio FROM Rot WHERE Rotacio = '1'"))
        stored << r[0].toString() + "|" + r[1].toString();
    EXPECT_EQ(stored, QStringList{" 9:25| 9:30 -  9:33"});
    int firstRotations = 0;
    for (const RotationTimes& t : timing.tree().times)
        if (t.rotation == "1") {
            ++firstRotations;
            EXPECT_EQ(t.competition.toString(), " 9:30 -  9:33");
        }
    EXPECT_EQ(firstRotations, 1);
    // Five gymnasts, each counted once: the kept score counts no gymnast again.
    ASSERT_GE(timing.tree().nodes.size(), 2u);
    for (int node : {0, 1})
        EXPECT_TRUE(timing.tree().nodes[static_cast<size_t>(node)].text.endsWith("  5 g."))
            << timing.tree().nodes[static_cast<size_t>(node)].text.toStdString();

    const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 12").toLongLong();
    Dades dialog(key, true);
    auto* rests = dialog.findChild<QCheckBox*>("ChDes");
    auto* apparatus = dialog.findChild<QComboBox*>("CbApa");
    ASSERT_TRUE(rests && apparatus);
    EXPECT_FALSE(rests->isChecked());
    QStringList offered;
    for (int i = 0; i < apparatus->count(); ++i)
        offered << apparatus->itemText(i);
    EXPECT_EQ(offered, (QStringList{"", "Salt", "Paral-leles", "Barra", "Terra", "Descans Nº 1"}));
}

// Gymnast 12 has a vault score and is moved by keys from the vault list of rotation 1 to its beam
// list; the order is saved keeping her score. The score stays where it was, after 11 in the vault
// list of rotation 1, not after the whole order: the order read again has no second rotation 1.
TEST_F(PassageWindowsTest, AScoreWithoutAPlaceStaysInItsOwnList)
{
    for (int n : {14, 15})
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A", "Aleví");
    // Rotation, list and number, in running order.
    const std::array<std::array<int, 3>, 10> order = {{{1, 1, 11}, {1, 1, 12}, {1, 2, 13}, {1, 3, 14}, {1, 4, 15},
                                                       {2, 1, 15}, {2, 2, 11}, {2, 2, 12}, {2, 3, 13}, {2, 4, 14}}};
    for (size_t i = 0; i < order.size(); ++i)
        test::addRotRow(*db, static_cast<int>(i) + 1, 1, order[i][0], order[i][1], order[i][2]);
    db->exec("UPDATE Rot SET TOTAL = '13.000', Control = 1 WHERE OrdrePas = 2");
    {
        Form21 window;
        QAction* save = movedByKeys(window, "12", "14"); // from vault to the beam list of rotation 1
        ASSERT_TRUE(save);
        prompter.script({Answer::No}); // keep the results
        save->trigger();
        ASSERT_EQ(prompter.asked().size(), 2);
        EXPECT_EQ(prompter.asked()[1].text, Texts::get(ptx::ResultsWithoutPlace).arg(1));
    }
    QStringList rows;
    for (const Row& r : db->select("SELECT Rotacio, Aparell, Num, TOTAL FROM Rot ORDER BY OrdrePas"))
        rows << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString() + (r[3].isNull() ? "" : "*");
    EXPECT_EQ(rows, (QStringList{"1/1/11", "1/1/12*", "1/2/13", "1/3/14", "1/3/12", "1/4/15", "2/1/15", "2/2/11",
                                 "2/2/12", "2/3/13", "2/4/14"}));
    prompter.clear();
    Form21 again;
    EXPECT_EQ(lists(again.editor().rows()),
              (QStringList{"S1", "R1 L1: 11 12", "R1 L2: 13", "R1 L3: 14 12", "R1 L4: 15", "R2 L1: 15", "R2 L2: 11 12",
                           "R2 L3: 13", "R2 L4: 14"}));
}

// An order without its first rotation is not saved: the editor goes back to the first row, and the
// number box shows what that row holds (nothing, on a header), so that "+" or Enter typed next act
// on that row and not on the number typed before.
TEST_F(PassageWindowsTest, ARefusedSaveLeavesTheNumberBoxOnTheFirstRow)
{
    Form21 window;
    QLineEdit* number = keysInNumberBox(window);
    QAction* save = formatButton(window, ptx::SaveCommand);
    ASSERT_TRUE(number && save);
    test::TypedAhead keys;
    keys.type("q11");
    keys.key(Qt::Key_Return);
    for (int up = 0; up < 3; ++up)
        keys.key(Qt::Key_Up);
    keys.type("w12"); // a bars header between the subdivision and its rotation 1, then a number
    keys.arrive();
    ASSERT_EQ(shape(window.editor().rows()), (QStringList{"S1", "L2", "R1", "L1", "11"}));
    ASSERT_EQ(number->text(), "12");
    prompter.script({Answer::Ok});
    save->trigger();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::FirstRotationMissing));
    EXPECT_EQ(window.editor().currentRow(), 0);
    EXPECT_EQ(number->text(), "");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot").toInt(), 0);
}

// The automatic completion of an order whose vault score of 11 was kept after it, under its
// rotation 1: rotation 1 shown again after rotation 2 counts among the other rotations, and Yes to
// the question deletes it with them. The first rotation is completed into five rotations of five
// lists, none of them a second vault list; the score stays in Rot.
TEST_F(PassageWindowsTest, TheCompletionTakesARotationShownAgainForAnOtherRotation)
{
    twoRotationsOfFive({12, 13, 14, 15, 11}, {11, 12, 13, 14, 15});
    test::addRotRow(*db, 11, 1, 1, 1, 11, "13.000", 1);
    Form21 window;
    ASSERT_TRUE(test::shownActive(&window));
    EXPECT_EQ(lists(window.editor().rows()).last(), "R1 L1: 11"); // the score shown after rotation 2
    QAction* automatic = formatButton(window, ptx::AutomaticCommand);
    ASSERT_TRUE(automatic);
    prompter.script({Answer::Yes, Answer::No}); // delete the other rotations; do not save
    automatic->trigger();
    EXPECT_EQ(lists(window.editor().rows()),
              (QStringList{"S1", "R1 L1: 12", "R1 L2: 13", "R1 L3: 14", "R1 L4: 15", "R1 L5: 11",
                           "R2 L1: 11", "R2 L2: 12", "R2 L3: 13", "R2 L4: 14", "R2 L5: 15",
                           "R3 L1: 15", "R3 L2: 11", "R3 L3: 12", "R3 L4: 13", "R3 L5: 14",
                           "R4 L1: 14", "R4 L2: 15", "R4 L3: 11", "R4 L4: 12", "R4 L5: 13",
                           "R5 L1: 13", "R5 L2: 14", "R5 L3: 15", "R5 L4: 11", "R5 L5: 12"}));
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::AutomaticDeletesLater));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot WHERE TOTAL = '13.000'").toInt(), 1);
}

// The timing window's headings stand over their columns whole, in every language: a word
// longer than its column ("Calentamiento", "Escalfament") is not cut, and no heading covers
// the next one.
TEST_F(PassageWindowsTest, TheTimingHeadingsShowEveryWordWhole)
{
    Form21 editor;
    for (int language = 1; language <= Texts::Languages; ++language) {
        SCOPED_TRACE(language);
        Texts::setLanguage(language);
        state().IdiomaActual = language;
        InfoOrdre timing(editor.editor());
        QList<QLabel*> heads = timing.findChildren<QLabel*>();
        ASSERT_EQ(heads.size(), 5);
        std::sort(heads.begin(), heads.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        for (int i = 0; i < 5; ++i) {
            const QRect r = heads[i]->geometry();
            for (const QString& word : heads[i]->text().split(' ', Qt::SkipEmptyParts)) {
                EXPECT_LE(heads[i]->fontMetrics().horizontalAdvance(word), r.width()) << word.toStdString();
            }
            if (i + 1 < 5) {
                EXPECT_LE(r.right(), heads[i + 1]->geometry().left()) << heads[i]->text().toStdString();
            }
        }
    }
    Texts::setLanguage(1);
    state().IdiomaActual = 1;
}

// The wizard's jury stands in its seats as "Jutgessa n" until judges are drawn into them: the
// draw's totals count the judges of the competition, not those empty seats. Ctrl+R in the
// judges grid opens the draw.
// A draw of the judges refused with its message (every judge is designated already): the real
// message box closed with Return leaves the dialog open and active with the keys on Cancel, so that
// the Space typed next cancels it.
// An order whose first rotations stand above its first subdivision header (the header of the first
// subdivision deleted alone): the schedule keeps one row for them, of no subdivision, and the
// timing window times them from it, storing their times; their lines hang from the competition
// and keep the competition's columns, the subdivision after them its own.
TEST_F(PassageWindowsTest, RotationsAboveTheFirstSubdivisionAreTimedFromTheirScheduleRow)
{
    test::addRotRow(*db, 1, 0, 1, 1, 11);
    test::addRotRow(*db, 2, 0, 1, 2, 12);
    test::addRotRow(*db, 3, 0, 2, 1, 12);
    test::addRotRow(*db, 4, 0, 2, 2, 11);
    test::addRotRow(*db, 5, 2, 1, 1, 13);
    db->exec("INSERT INTO Horari (Subdivisio, Rotacio, HE, HC, Timing) VALUES (0, 1, '5', '9:00', '2''')");

    Form21 window;
    InfoOrdre timing(window.editor());
    auto* tree = timing.findChild<QTreeWidget*>();
    ASSERT_TRUE(tree && tree->topLevelItemCount() == 1);
    QStringList lines; // the competition's lines, each followed by the lines under it
    const QTreeWidgetItem* competition = tree->topLevelItem(0);
    for (int i = 0; i < competition->childCount(); ++i) {
        const QTreeWidgetItem* child = competition->child(i);
        lines << child->text(0);
        for (int j = 0; j < child->childCount(); ++j)
            lines << child->child(j)->text(0);
    }
    // Two minutes a gymnast and a 5-minute warm-up: each rotation lasts 7 minutes, from 9:00.
    const QString warmUp = QString("ESCALFAMENT").leftJustified(48) + "  5 min.";
    const QString vault = QString("SALT").leftJustified(58) + "  1 g.";
    const QString bars = QString("PARAL-LELES").leftJustified(58) + "  1 g.";
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QString("1ª ROTACIÓ").leftJustified(25) + "  8:55 -  9:00 -  9:02  "
                                                 + timetable::ConvertirMinuts(7),
                                             warmUp, vault, bars}));
    EXPECT_EQ(lines.value(4), QString("2ª ROTACIÓ").leftJustified(25) + "  9:04 -  9:09 -  9:11  "
                                  + timetable::ConvertirMinuts(7));
    // The subdivision after them has no schedule row: durations only.
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines.value(8), QString("SEGONA SUBDIVISIÓ").leftJustified(25) + QString(22, ' ') + "  "
                                  + timetable::ConvertirMinuts(3) + "  " + "  1 g.");
    QStringList stored;
    for (const Row& r : db->select("SELECT DISTINCT Subdivisio, Rotacio, HEscalfament, HCompeticio FROM Rot "
                                   "ORDER BY Subdivisio, Rotacio"))
        stored << r[0].toString() + "/" + r[1].toString() + " [" + r[2].toString() + "] [" + r[3].toString() + "]";
    EXPECT_EQ(stored, (QStringList{"0/1 [ 8:55] [ 9:00 -  9:02]", "0/2 [ 9:04] [ 9:09 -  9:11]", "2/1 [] []"}));
}

TEST_F(PassageWindowsTest, ARefusedDrawOfTheJudgesLeavesTheKeysOnCancel)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('a', 1, 'Salt', 'D-1')");
    test::ReturnClosedBoxes boxes;
    PrompterScope scope(boxes);
    Form24 draw(*db);
    draw.show();
    draw.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&draw));
    auto* go = draw.findChild<QPushButton*>("BtSorteig");
    auto* cancel = draw.findChild<QPushButton*>("BtSortir");
    ASSERT_TRUE(go && cancel);
    go->click();
    QTest::qWait(100);
    ASSERT_EQ(boxes.told, QStringList{Texts::get(ptx::AllJudgesDesignated)});
    EXPECT_TRUE(draw.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &draw);
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(draw.isVisible());
    EXPECT_EQ(draw.result(), QDialog::Rejected);
}

// The wizard's jury (a D-1 and three E judges standing in on each apparatus) and judges without a
// seat, drawn with no box ticked: the judges take the stand-ins' execution seats level by level,
// then the seats beyond, up to E-6; the D-2 box, with a D-1 on every apparatus, draws the D-2 seats
// first. Only judges left over once every apparatus has six execution seats refuse the draw.
TEST_F(PassageWindowsTest, TheDrawFillsTheWizardsJuryThenTheSeatsBeyondUpToE6)
{
    struct Case {
        const char* what;
        int unseated;
        bool d2;
        QStringList seats; // the judges' seats afterwards, "apparatus/seat"; empty when refused
        int standIns;      // the stand-ins left
    };
    const QStringList jury3 = {"1/E-1", "1/E-2", "1/E-3", "2/E-1", "2/E-2", "2/E-3", "3/E-1", "3/E-2", "3/E-3",
                               "4/E-1", "4/E-2", "4/E-3"};
    const Case cases[] = {
        {"fourteen judges", 14, false, jury3 + QStringList{"1/E-4", "2/E-4"}, 4},
        {"five judges", 5, false, {"1/E-1", "1/E-2", "2/E-1", "3/E-1", "4/E-1"}, 11},
        {"fourteen judges with the D-2", 14, true,
         {"1/D-2", "1/E-1", "1/E-2", "1/E-3", "2/D-2", "2/E-1", "2/E-2", "2/E-3", "3/D-2", "3/E-1", "3/E-2", "4/D-2",
          "4/E-1", "4/E-2"}, 6},
        {"twenty-four judges", 24, false,
         jury3 + QStringList{"1/E-4", "1/E-5", "1/E-6", "2/E-4", "2/E-5", "2/E-6", "3/E-4", "3/E-5", "3/E-6", "4/E-4",
                             "4/E-5", "4/E-6"}, 4},
        {"twenty-six judges", 26, false, {}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("DELETE FROM Jutges");
        int n = 0;
        for (int a = 1; a <= 4; ++a)
            for (const char* seat : {"D-1", "E-1", "E-2", "E-3"})
                db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES (?, ?, ?, ?)",
                         {QStringLiteral("Jutgessa %1").arg(++n), a, JudgesPanel::apparatusName(a), QString::fromLatin1(seat)});
        for (int j = 1; j <= c.unseated; ++j)
            db->exec("INSERT INTO Jutges (Nom, Club, Fed) VALUES (?, 'Federació Catalana', 'FCG')", {QStringLiteral("Real %1").arg(j)});
        prompter.clear();
        Form24 draw(*db);
        draw.show();
        draw.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&draw));
        auto* d2 = draw.findChild<QCheckBox*>("ChCtc");
        auto* go = draw.findChild<QPushButton*>("BtSorteig");
        ASSERT_TRUE(d2 && go);
        if (c.d2)
            QTest::mouseClick(d2, Qt::LeftButton, {}, QPoint(8, d2->height() / 2));
        ASSERT_EQ(d2->isChecked(), c.d2);
        go->click();
        QApplication::processEvents();
        QStringList seats;
        for (const Row& r : db->select("SELECT NumAparell, NumJut FROM Jutges WHERE Nom LIKE 'Real %' AND NumJut IS NOT NULL "
                                       "ORDER BY NumAparell, NumJut"))
            seats << r[0].toString() + "/" + r[1].toString();
        QStringList expected = c.seats;
        expected.sort();
        EXPECT_EQ(seats, expected);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Jutges WHERE Nom LIKE 'Jutgessa %'").toInt(), c.standIns);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM (SELECT 1 FROM Jutges WHERE NumJut IS NOT NULL "
                             "GROUP BY NumAparell, NumJut HAVING COUNT(*) > 1)").toInt(), 0) << "a seat held twice";
        if (c.seats.isEmpty()) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].text, Texts::get(ptx::TooManyJudges) + " 2 " + Texts::get(ptx::JudgesInList));
            draw.reject();
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
            EXPECT_EQ(draw.result(), QDialog::Accepted);
        }
    }
}

TEST_F(PassageWindowsTest, TheDrawOfTheJudgesCountsJudgesNotTheWizardsEmptySeats)
{
    int n = 0;
    for (int a = 1; a <= 4; ++a)
        for (const char* seat : {"D-1", "E-1", "E-2"})
            db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES (?, ?, ?, ?)",
                     {QStringLiteral("Jutgessa %1").arg(++n), a, JudgesPanel::apparatusName(a), QString::fromLatin1(seat)});
    // Six judges inscribed from the master list, two of them already seated.
    for (const char* name : {"Abril, Eva", "Bosch, Pia", "Costa, Ona", "Duran, Mia", "Estany, Rut", "Font, Aina"})
        db->exec("INSERT INTO Jutges (Nom, Club, Fed) VALUES (?, 'Federació Catalana', 'FCG')", {QString::fromUtf8(name)});
    db->exec("UPDATE Jutges SET NumAparell = 3, Aparell = ?, NumJut = 'E-3' WHERE Nom IN ('Abril, Eva', 'Bosch, Pia')",
             {JudgesPanel::apparatusName(3)});
    Form14 panel;
    panel.QWidget::show();
    auto* grid = panel.findChild<QTableView*>("SgJut");
    ASSERT_TRUE(grid);
    grid->setFocus();
    QString total;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* draw = qobject_cast<Form24*>(QApplication::activeModalWidget());
        ASSERT_TRUE(draw);
        shown = true;
        auto* label = draw->findChild<QLabel*>(QStringLiteral("LbTotal"));
        ASSERT_TRUE(label);
        total = label->text();
        draw->reject();
    });
    QTest::keyClick(grid, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(shown);
    EXPECT_EQ(total, Texts::get(ptx::TotalWord) + " " + Texts::get(ptx::JudgesLower) + " : 6" + QString(18, ' ') +
                         Texts::get(ptx::TotalWord) + " " + Texts::get(ptx::Designated) + " : 2");
    prompter.script({Answer::Ok, Answer::Ok});
    panel.close();
}

// "9:00" typed on the warm-up cell, then Enter, Tab or a click on another cell, with the program's
// own message boxes: the warm-up is picked from its list only, so the keys are refused without a
// word, the cell never opens and nothing is stored.
TEST_F(PassageWindowsTest, ATimeTypedOnTheWarmUpCellIsRefusedWithoutAWord)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    for (const test::CellEnding ending : {test::CellEnding::Enter, test::CellEnding::Tab, test::CellEnding::Click}) {
        SCOPED_TRACE(static_cast<int>(ending));
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Horari window(*db);
        auto* grid = shownSchedule(window);
        ASSERT_TRUE(grid);
        QAbstractItemModel* m = grid->model();
        const int he = scheduleColumn(*m, QStringLiteral("HE")), awards = scheduleColumn(*m, QStringLiteral("Premis"));
        ASSERT_GE(he, 0);
        const QModelIndex cell = m->index(0, he);
        const QString before = db->scalar(QStringLiteral("SELECT HE FROM Horari WHERE Subdivisio = 1")).toString();
        grid->setFocus();
        grid->setCurrentIndex(cell);
        for (const char k : std::string("9:00")) {
            QTest::keyClick(QApplication::focusWidget(), k);
            QApplication::processEvents();
        }
        EXPECT_FALSE(grid->indexWidget(cell)) << "the cell does not open";
        test::endCellEdit(QApplication::focusWidget(), ending, grid, m->index(0, awards));
        EXPECT_TRUE(boxes.told.isEmpty());
        EXPECT_EQ(m->data(cell, Qt::EditRole).toString(), before);
        window.close();
        EXPECT_TRUE(boxes.told.isEmpty());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT HE FROM Horari WHERE Subdivisio = 1")).toString(), before);
    }
}

// A start time typed in its cell and the schedule closed at once by its close box (the cell never
// loses the focus): what was typed is stored. Keys typed on the warm-up, which is picked from its
// list only, type nothing: the schedule closes with nothing stored and nothing told.
TEST_F(PassageWindowsTest, TheScheduleTakesTheCellBeingTypedInWhenItCloses)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    struct Case {
        const char* field;
        const char* typed;
        const char* stored; // nullptr: nothing stored
    };
    const Case cases[] = {{"HC", "17:30", "17:30"}, {"HE", "20", nullptr}, {"HE", "9:00", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        prompter.clear();
        Horari window(*db);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        auto* grid = window.findChild<QTableView*>("SgAuto");
        ASSERT_TRUE(grid);
        QAbstractItemModel* m = grid->model();
        const int column = scheduleColumn(*m, QString::fromLatin1(c.field));
        ASSERT_GE(column, 0);
        const QString sql = QStringLiteral("SELECT coalesce(%1, '') FROM Horari WHERE Subdivisio = 1").arg(QLatin1String(c.field));
        const QString before = db->scalar(sql).toString();
        grid->setFocus();
        grid->setCurrentIndex(m->index(0, column));
        for (const char k : std::string(c.typed))
            QTest::keyClick(QApplication::focusWidget(), k);
        window.close();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(prompter.asked().isEmpty());
        EXPECT_EQ(db->scalar(sql).toString(), c.stored ? QString::fromLatin1(c.stored) : before);
    }
}

// The schedule's parade, warm-up, timing and awards cells picked from their lists by keys as an
// organiser does: each shows its value with its unit. Keys typed on them are refused without a
// word: the cell stays closed and nothing is stored.
TEST_F(PassageWindowsTest, TheScheduleShowsItsUnitsAndRefusesWhatIsTypedOnItsLists)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    Horari window(*db);
    window.show();
    QApplication::setActiveWindow(&window);
    auto* grid = window.findChild<QTableView*>("SgAuto");
    ASSERT_TRUE(grid);
    QAbstractItemModel* m = grid->model();
    auto columnOf = [m](const QString& field) { return scheduleColumn(*m, field); };
    struct Case {
        const char* field;
        const char* typed; // typed on the closed cell, and refused
        int downs;         // else the list dropped by F4, Down as many times, Enter
        const char* stored;
        const char* shown;
    };
    const QString min = Texts::get(ptx::MinuteUnit);
    const Case cases[] = {
        {"HE", "9:00", 0, "", ""},
        {"HE", "", 21, "20", "20 min."},
        {"Desfile", "10", 0, "", ""},
        {"Desfile", "", 3, "10", "10 min."},
        {"Premis", "1.5", 0, "", ""},
        {"Premis", "", 4, "15", "15 min."},
        {"Timing", "9:00", 0, "", ""},
        {"Timing", "", 4, "1'30", "1 min. 30 s"},
        {"Timing", "", 3, "2'", "2 min."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed + " " + std::to_string(c.downs));
        prompter.clear();
        const int column = columnOf(QString::fromLatin1(c.field));
        ASSERT_GE(column, 0);
        const QModelIndex cell = m->index(0, column);
        const QString before = db->scalar(QStringLiteral("SELECT %1 FROM Horari WHERE Subdivisio = 1").arg(c.field)).toString();
        grid->setFocus();
        grid->setCurrentIndex(cell);
        test::TypedAhead keys;
        if (c.downs == 0) {
            keys.type(QString::fromLatin1(c.typed));
            keys.key(Qt::Key_Return);
        } else {
            keys.key(Qt::Key_F4);
            for (int i = 0; i < c.downs; ++i)
                keys.key(Qt::Key_Down);
            keys.key(Qt::Key_Return);
            test::afterPopup(keys, &window);
        }
        keys.arrive();
        const QString stored = db->scalar(QStringLiteral("SELECT %1 FROM Horari WHERE Subdivisio = 1").arg(c.field)).toString();
        EXPECT_TRUE(prompter.asked().isEmpty());
        if (c.downs == 0) {
            EXPECT_FALSE(grid->indexWidget(cell)) << "the cell stays closed";
            EXPECT_EQ(stored, before);
            continue;
        }
        EXPECT_EQ(m->data(cell, Qt::EditRole).toString(), QString::fromLatin1(c.stored)) << "taken, stored with its row";
        EXPECT_EQ(ScheduleDelegate::shownText(cell), QString::fromUtf8(c.shown).replace("min.", min));
    }
    window.close();
}

// Minutes typed fast on the parade, warm-up or awards cell are refused without a word, in each
// language: the cell stays closed and nothing is stored; the value then picked from its list is
// stored.
TEST_F(PassageWindowsTest, TheScheduleTakesOnlyTheMinutesItsListsOffer)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    struct Case {
        const char* field;
        const char* typed;
        int entry;         // of the list, picked afterwards
        const char* right; // and stored
    };
    const Case cases[] = {
        {"Desfile", "7", 1, "5"},  {"HE", "999", 20, "20"},    {"HE", "99", 7, "7"},
        {"Premis", "12", 3, "15"}, {"Desfile", "9:00", 11, "55"},
    };
    for (const int language : {1, 3}) {
        Texts::setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " " + c.typed + " language " + std::to_string(language));
            prompter.clear();
            db->exec("UPDATE Horari SET Desfile = NULL, HE = NULL, Premis = NULL");
            Horari window(*db);
            const ScheduleCell at = scheduleCell(window, c.field);
            ASSERT_TRUE(at.grid);
            test::TypedAhead keys;
            keys.type(QString::fromLatin1(c.typed));
            keys.key(Qt::Key_Return);
            keys.arrive();
            EXPECT_TRUE(prompter.asked().isEmpty());
            EXPECT_EQ(db->scalar(at.stored).toString(), QString()) << "nothing stored";
            EXPECT_FALSE(at.grid->indexWidget(at.cell)) << "the cell stays closed";
            EXPECT_EQ(at.cell.data(Qt::EditRole).toString(), QString());
            pickScheduleEntry(keys, c.entry, &window);
            keys.arrive();
            EXPECT_TRUE(prompter.asked().isEmpty());
            window.close();
            EXPECT_EQ(db->scalar(at.stored).toString(), QString::fromLatin1(c.right));
        }
    }
    Texts::setLanguage(1);
}

// A value being typed in a cell of the schedule, or picked from a cell's list, when the window is
// closed by its close box (which takes no focus from the cell) is stored with its row; keys typed
// on a list cell type nothing, and the window closes without a word. Escape after a value typed or
// picked gives the row up instead: nothing of it is stored, the window stays, and a second Escape
// closes it with what was stored before.
TEST_F(PassageWindowsTest, TheScheduleStoresTheCellBeingTypedAsItClosesAndEscapeGivesItUp)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    enum class Way { CloseBox, Escape };
    struct Case {
        const char* field;
        const char* typed;
        int entry; // of the cell's list, picked in place of typing; -1: typed
        const char* stored;
        Way way;
    };
    const Case cases[] = {
        {"HC", "17:30", -1, "17:30", Way::CloseBox}, {"HC", "930", -1, "9:00", Way::CloseBox},
        {"HE", "", 15, "15", Way::CloseBox},         {"HE", "9:00", -1, "", Way::CloseBox},
        {"HC", "18:15", -1, "", Way::Escape},        {"Premis", "", 2, "", Way::Escape},
        {"HE", "", 9, "", Way::Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed + " " + std::to_string(c.entry)
                     + (c.way == Way::Escape ? " Escape" : " close box"));
        prompter.clear();
        db->exec("UPDATE Horari SET HC = NULL, HE = NULL, Premis = NULL");
        Horari window(*db);
        const ScheduleCell at = scheduleCell(window, c.field);
        ASSERT_TRUE(at.grid);
        QTableView* grid = at.grid;
        QAbstractItemModel* m = grid->model();
        const int column = at.cell.column();
        const QString& sql = at.stored;
        test::TypedAhead keys;
        if (c.entry >= 0)
            pickScheduleEntry(keys, c.entry, &window);
        else
            keys.type(QString::fromLatin1(c.typed));
        if (c.way == Way::Escape) {
            keys.key(Qt::Key_Escape);
            keys.arrive();
            EXPECT_TRUE(window.isVisible()) << "Escape in a cell only gives the cell up";
            EXPECT_TRUE(prompter.asked().isEmpty());
            EXPECT_EQ(db->scalar(sql).toString(), QString());
            EXPECT_EQ(m->data(m->index(0, column), Qt::EditRole).toString(), QString()) << "the cell shows what it held";
            EXPECT_FALSE(grid->indexWidget(m->index(0, column))) << "the cell is closed";
            keys.key(Qt::Key_Escape);
            keys.arrive();
            EXPECT_FALSE(window.isVisible()) << "a second Escape closes the window";
            EXPECT_EQ(db->scalar(sql).toString(), QString::fromLatin1(c.stored));
            continue;
        }
        keys.arrive();
        window.close();
        QTest::qWait(20);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(prompter.asked().isEmpty());
        EXPECT_EQ(db->scalar(sql).toString(), QString::fromLatin1(c.stored));
    }
}

// Backspace on a closed cell of the schedule: a minutes or timing cell is emptied, the start time
// loses its last character in its opened cell, so that 9:30 becomes 9:35 with one more key. The
// row is stored as it is left (here by closing the window), and Escape gives the change up.
TEST_F(PassageWindowsTest, BackspaceOnAScheduleCellEmptiesAListValueAndShortensTheStartTime)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    db->exec("INSERT INTO Horari (Subdivisio) VALUES (1)");
    struct Case {
        const char* field;
        const char* before;
        const char* shown; // the cell after Backspace (its open editor's text, when it opened)
        const char* then;  // typed next ("\x1b" Escape)
        const char* stored;
    };
    const Case cases[] = {
        {"Desfile", "10", "", "", ""},   {"HE", "5", "", "", ""},         {"Timing", "1'30", "", "", ""},
        {"Premis", "15", "", "", ""},    {"Premis", "15", "", "\x1b", "15"}, {"HC", "9:30", "9:3", "5", "9:35"},
        {"HC", "17:30", "17:3", "\x1b", "17:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.before + " then " + c.then);
        prompter.clear();
        db->exec("UPDATE Horari SET Desfile = NULL, HE = NULL, HC = NULL, Timing = NULL, Premis = NULL");
        db->exec(QStringLiteral("UPDATE Horari SET %1 = ?").arg(QLatin1String(c.field)), {QString::fromLatin1(c.before)});
        Horari window(*db);
        const ScheduleCell at = scheduleCell(window, c.field);
        ASSERT_TRUE(at.grid);
        test::TypedAhead keys;
        keys.key(Qt::Key_Backspace);
        keys.arrive();
        QWidget* editor = at.grid->indexWidget(at.cell);
        auto* line = qobject_cast<QLineEdit*>(editor);
        const QString shown = line ? line->text() : at.grid->model()->data(at.cell, Qt::EditRole).toString();
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(db->scalar(at.stored).toString(), QString::fromLatin1(c.before)) << "stored as the row is left";
        keys.spelled(QString::fromLatin1(c.then));
        keys.arrive();
        EXPECT_TRUE(window.isVisible());
        window.close();
        QTest::qWait(20);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(prompter.asked().isEmpty());
        EXPECT_EQ(db->scalar(at.stored).toString(), QString::fromLatin1(c.stored));
    }
}

// The parade, warm-up, timing and awards cells are filled from their lists only: a character
// typed on one, closed or with its list dropped down, neither types in it nor looks an entry up,
// so Enter then takes nothing; the cell keeps what was stored and nothing is told.
TEST_F(PassageWindowsTest, TheScheduleListCellsTakeNoCharacterClosedOrDropped)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    db->exec("INSERT INTO Horari (Subdivisio) VALUES (1)");
    struct Case {
        const char* field;
        const char* before;
        const char* typed;
        bool dropped; // typed in the list dropped down by F4
    };
    const Case cases[] = {
        {"Desfile", "", "1", false}, {"Desfile", "10", "5", true}, {"HE", "", "7", false}, {"HE", "5", "15", true},
        {"HE", "", "1", true},       {"Timing", "", "2", false},   {"Timing", "1'30", "2", true},
        {"Premis", "15", "a", false}, {"Premis", "", "5", true},
    };
    for (const int language : {1, 3}) {
        Texts::setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " '" + c.before + "' typed " + c.typed + (c.dropped ? " dropped" : " closed")
                         + " language " + std::to_string(language));
            prompter.clear();
            db->exec("UPDATE Horari SET Desfile = NULL, HE = NULL, HC = NULL, Timing = NULL, Premis = NULL");
            db->exec(QStringLiteral("UPDATE Horari SET %1 = ?").arg(QLatin1String(c.field)), {QString::fromLatin1(c.before)});
            Horari window(*db);
            const ScheduleCell at = scheduleCell(window, c.field);
            ASSERT_TRUE(at.grid);
            test::TypedAhead keys;
            QModelIndex highlighted;
            QComboBox* box = nullptr;
            if (c.dropped) {
                keys.key(Qt::Key_F4);
                keys.arrive();
                box = qobject_cast<QComboBox*>(at.grid->indexWidget(at.cell));
                ASSERT_TRUE(box && box->view()->isVisible()) << "F4 drops the list";
                highlighted = box->view()->currentIndex();
            }
            keys.type(QString::fromLatin1(c.typed));
            keys.arrive();
            if (c.dropped) {
                ASSERT_TRUE(box->view()->isVisible());
                EXPECT_EQ(box->view()->currentIndex(), highlighted) << "no entry looked up";
            } else {
                EXPECT_FALSE(at.grid->indexWidget(at.cell)) << "the cell does not open";
            }
            keys.key(Qt::Key_Return);
            keys.arrive();
            window.close();
            QTest::qWait(20);
            EXPECT_FALSE(window.isVisible());
            EXPECT_TRUE(prompter.asked().isEmpty());
            EXPECT_EQ(db->scalar(at.stored).toString(), QString::fromLatin1(c.before));
        }
    }
    Texts::setLanguage(1);
}

// The judges panel: a judge's name being typed when the panel is closed by its close box (which
// takes no focus from the cell) is stored with the rows the closing writes. Escape typed in the
// cell gives it up: a typo over a stored name leaves the name as stored, a name typed in a new
// row stores no judge; the panel stays open, and a second Escape closes it keeping what is stored.
TEST_F(PassageWindowsTest, TheJudgesPanelStoresTheNameBeingTypedAsItClosesAndEscapeGivesItUp)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('GIL, GALA', 1, 'Salt', 'D-1')");
    const auto count = [&](const char* name) {
        return db->scalar("SELECT COUNT(*) FROM Jutges WHERE Nom = ?", {QString::fromLatin1(name)}).toInt();
    };
    {
        SCOPED_TRACE("close box");
        Form14 panel;
        auto* grid = shownJudgesPanel(panel);
        ASSERT_TRUE(grid);
        panel.StJutges_ButtonClick(1); // a new judge, her name's cell open
        test::TypedAhead keys;
        keys.type(QStringLiteral("Puig, Rosa"));
        keys.arrive();
        prompter.script({Answer::Ok});
        panel.close();
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(count("Puig, Rosa"), 1);
    }
    for (const bool newRow : {false, true}) {
        SCOPED_TRACE(newRow ? "new row" : "stored name");
        prompter.clear();
        Form14 panel;
        auto* grid = shownJudgesPanel(panel);
        ASSERT_TRUE(grid);
        test::TypedAhead keys;
        if (newRow) {
            panel.StJutges_ButtonClick(1);
            keys.type(QStringLiteral("PROVA"));
        } else {
            const int gil = grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("GIL, GALA"))
                                .value(0)
                                .row();
            grid->setCurrentIndex(grid->model()->index(gil, 0));
            grid->setFocus();
            grid->edit(grid->currentIndex()); // the name's cell open
            QApplication::processEvents();
            ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            keys.key(Qt::Key_End);
            keys.type(QStringLiteral("Z"));
        }
        keys.key(Qt::Key_Escape);
        keys.arrive();
        EXPECT_TRUE(panel.isVisible()) << "Escape in a cell only gives the cell up";
        EXPECT_EQ(count("GIL, GALA"), 1);
        EXPECT_EQ(count("GIL, GALAZ") + count("PROVA"), 0);
        prompter.script({Answer::Ok});
        keys.key(Qt::Key_Escape);
        keys.arrive();
        EXPECT_FALSE(panel.isVisible()) << "a second Escape closes the panel";
        EXPECT_EQ(count("GIL, GALA"), 1);
        EXPECT_EQ(count("GIL, GALAZ") + count("PROVA"), 0);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Jutges").toInt(), 2);
    }
}

// A go-to from the timing window brings the editor's line up as the number search does: a line
// below row 20 comes with the twelve rows after it, a line near the end with the end of the grid,
// a line near the top stands where a search from the first row leaves it.
TEST_F(PassageWindowsTest, GoToInTheTimingShowsTheRowsAfterTheLineFound)
{
    int order = 0;
    for (int rot = 1; rot <= 4; ++rot)
        for (int app = 1; app <= 4; ++app)
            for (int i = 0; i < 5; ++i)
                test::addRotRow(*db, ++order, 1, rot, app, 100 + rot * 20 + (app - 1) * 5 + i);
    Form21 window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* grid = window.findChild<QTableView*>("GdRot");
    ASSERT_TRUE(grid);
    const int rows = grid->model()->rowCount();
    const struct {
        const char* what;
        QChar kind;   // the tree line's kind
        int row;      // the editor's row it stands for
        bool fromEnd; // the grid shows its end before the go-to, else its top
        int firstShown; // the first row the grid then shows; -1 any
        int lastShown;  // a row the grid then shows at least; -1 the last row
    } cases[] = {
        {"rotation 3, far down", QLatin1Char('R'), 51, false, -1, 51 + 12},
        {"the last list, near the end", QLatin1Char('A'), 95, false, -1, -1},
        {"rotation 1, near the top", QLatin1Char('R'), 1, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fromEnd)
            grid->scrollToBottom();
        else
            grid->scrollToTop();
        bool went = false;
        QTimer::singleShot(0, &window, [&] {
            auto* timing = qobject_cast<InfoOrdre*>(QApplication::activeModalWidget());
            if (!timing)
                return;
            auto* tree = timing->findChild<QTreeWidget*>();
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                const TimingNode& n = timing->tree().nodes.at(static_cast<size_t>((*it)->data(0, Qt::UserRole).toInt()));
                if (n.key.front() == c.kind && n.row == c.row && n.key.size() > 1 && n.key.at(1).isDigit())
                    tree->setCurrentItem(*it);
            }
            went = true;
            timing->goToButton()->trigger();
        });
        window.BtNum_ButtonClick(4);
        ASSERT_TRUE(went);
        QApplication::processEvents();
        EXPECT_EQ(window.editor().currentRow(), c.row);
        const int first = grid->rowAt(0);
        int last = grid->rowAt(grid->viewport()->height() - 1);
        if (last < 0)
            last = rows - 1;
        EXPECT_LE(first, c.row) << "the line shows";
        EXPECT_GE(last, c.lastShown < 0 ? rows - 1 : c.lastShown);
        if (c.firstShown >= 0) {
            EXPECT_EQ(first, c.firstShown);
        }
    }
}

// The schedule's list cells take their values from their lists only: on a closed list cell a
// character, a digit as well, is refused (nothing opens, the cell keeps its value).
TEST_F(PassageWindowsTest, TheSchedulesListCellsTakeNoCharacterTyped)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    struct Case {
        const char* field;
        Qt::Key key;
        const char* text;
        const char* opened; // the text of the cell opened by the key; nullptr: refused
    };
    const Case cases[] = {
        {"Desfile", Qt::Key_A, "a", nullptr}, {"HE", Qt::Key_Plus, "+", nullptr},
        {"Timing", Qt::Key_Minus, "-", nullptr}, {"Premis", Qt::Key_Colon, ":", nullptr},
        {"HE", Qt::Key_5, "5", nullptr},      {"Timing", Qt::Key_1, "1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        db->exec("UPDATE Horari SET Desfile = '10', HE = '10', Timing = '2''', Premis = '10'");
        Horari window(*db);
        const ScheduleCell at = scheduleCell(window, c.field);
        ASSERT_TRUE(at.grid);
        const QString held = at.cell.data(Qt::EditRole).toString();
        test::TypedAhead keys;
        keys.key(c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        keys.arrive();
        auto* box = qobject_cast<QComboBox*>(at.grid->indexWidget(at.cell));
        if (!c.opened) {
            EXPECT_FALSE(box) << "refused: the cell stays closed";
        } else {
            ASSERT_TRUE(box);
            EXPECT_EQ(box->currentText(), QString::fromLatin1(c.opened));
            QTest::keyClick(box, Qt::Key_Escape);
        }
        EXPECT_EQ(at.cell.data(Qt::EditRole).toString(), held);
        window.close();
        EXPECT_EQ(db->scalar(at.stored).toString(), held);
    }
}

// F4, Alt+Down and Alt+Up on a list cell of the judges panel or of the schedule drop its list down,
// the cell open on it; on the judge's name Alt+Down moves nothing.
TEST_F(PassageWindowsTest, TheDropKeysOpenTheListCellsOfTheJudgesPanelAndTheSchedule)
{
    withFederationAndOrder();
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('GIL, GALA', 1, 'Salt', 'D-1'), "
             "('ROS, ANA', 2, 'Paral-leles', 'D-1')");
    struct Case {
        bool judges;       // else the schedule
        const char* field; // the schedule's column; the judges' column by its number
        int column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool drops;
    };
    const Case cases[] = {
        {true, "", 1, Qt::Key_F4, Qt::NoModifier, true},        {true, "", 2, Qt::Key_Down, Qt::AltModifier, true},
        {true, "", 3, Qt::Key_Up, Qt::AltModifier, true},       {true, "", 0, Qt::Key_Down, Qt::AltModifier, false},
        {false, "HE", 0, Qt::Key_F4, Qt::NoModifier, true},     {false, "Timing", 0, Qt::Key_Down, Qt::AltModifier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.judges ? "judges " : "schedule ") + c.field + std::to_string(c.column));
        std::unique_ptr<QDialog> window;
        const ListCellTyped typed = typeOnListCell(window, *db, c.judges, c.column, c.field, c.key, c.modifiers);
        QTableView* grid = typed.grid;
        ASSERT_TRUE(grid);
        const QModelIndex at = typed.at;
        QComboBox* box = typed.box;
        if (c.drops) {
            ASSERT_TRUE(box) << "the cell is open";
            EXPECT_TRUE(box->view()->isVisible()) << "its list dropped down";
            box->hidePopup();
        } else {
            EXPECT_FALSE(box);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(grid->currentIndex(), at) << "the cursor stays";
        }
        prompter.script({Answer::Ok});
        window->close();
    }
}

// The schedule's minutes and timing cells take their values from their lists: dropped down with
// F4, a digit typed there looks no entry up (the highlight stays where it was, none), and Enter
// then picks nothing; the cell keeps what it had.
TEST_F(PassageWindowsTest, ADigitLooksNoEntryUpInTheSchedulesDroppedLists)
{
    withFederationAndOrder();
    const char* const fields[] = {"Desfile", "HE", "Timing", "Premis"};
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        std::unique_ptr<QDialog> window;
        const ListCellTyped typed = typeOnListCell(window, *db, false, 0, field, Qt::Key_F4);
        ASSERT_TRUE(typed.grid);
        QComboBox* box = typed.box;
        ASSERT_TRUE(box && box->view()->isVisible()) << "its list dropped down";
        const QString before = typed.grid->model()->data(typed.at, Qt::EditRole).toString();
        ASSERT_TRUE(box->view()->selectionModel()->selectedIndexes().isEmpty()) << "dropped on no value";
        test::TypedAhead keys;
        keys.type(QStringLiteral("3"));
        keys.arrive();
        EXPECT_TRUE(box->view()->selectionModel()->selectedIndexes().isEmpty()) << "no entry looked up";
        keys.key(Qt::Key_Return);
        keys.arrive();
        QApplication::processEvents();
        EXPECT_EQ(typed.grid->model()->data(typed.at, Qt::EditRole).toString(), before);
        prompter.script({Answer::Ok});
        window->close();
    }
}

// The apparatus and function letters are the grid's keys on those columns with their lists
// dropped down too (F4, Alt+Down, Alt+Up): the dropped list shows "(d) - Dificultat", "(s) - Salt"
// as the keys to type, and the letter takes the entry at once, closes the list and runs the rules
// as from the closed cell.
TEST_F(PassageWindowsTest, TheLettersPickInTheJudgesDroppedLists)
{
    struct Case {
        const char* name;
        int language;
        const char* judge;
        int column; // 2 the apparatus, 3 the function
        Qt::Key drop;
        Qt::KeyboardModifiers held;
        const char* letter;
        const char* kept; // NumJut + Aparell stored for her
    };
    const Case cases[] = {
        {"Catalan b takes beam", 1, "ROS, ANA", 2, Qt::Key_Down, Qt::AltModifier, "b", "D-1Barra"},
        {"Catalan e takes execution", 1, "GIL, GALA", 3, Qt::Key_F4, Qt::NoModifier, "e", "E-1Salt"},
        {"English v takes vault, its D-1 taken", 3, "ROS, ANA", 2, Qt::Key_Up, Qt::AltModifier, "v", "D-2Vault"},
        {"English c takes the timer", 3, "ROS, ANA", 3, Qt::Key_Down, Qt::AltModifier, "c", "TEMBars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texts::setLanguage(c.language);
        db->exec("DELETE FROM Jutges");
        db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('GIL, GALA', 1, 'Salt', 'D-1'), "
                 "('ROS, ANA', 2, 'Paral-leles', 'D-1')");
        {
            Form14 panel;
            QTableView* grid = shownJudgesPanel(panel);
            ASSERT_TRUE(grid);
            const int row = judgeRow(*grid->model(), QString::fromLatin1(c.judge));
            ASSERT_GE(row, 0);
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(row, c.column));
            test::TypedAhead keys;
            keys.key(c.drop, c.held);
            keys.arrive();
            auto* box = qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(row, c.column)));
            ASSERT_TRUE(box);
            ASSERT_TRUE(box->view()->isVisible()) << "the list is dropped down";
            const QString letter = QString::fromLatin1(c.letter);
            keys.key(test::TypedAhead::keyOf(letter.at(0)), Qt::NoModifier, letter);
            keys.arrive();
            QTest::qWait(50);
            EXPECT_EQ(db->scalar("SELECT COALESCE(NumJut, '') || COALESCE(Aparell, '') FROM Jutges WHERE Nom = ?",
                                 {QString::fromLatin1(c.judge)})
                          .toString(),
                      QString::fromLatin1(c.kept));
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list closed";
            prompter.script({Answer::Ok, Answer::Ok});
            panel.reject();
        }
        Texts::setLanguage(1);
    }
}

// The dropped lists show their columns under the captions the layout gives them: each list of
// the schedule one centred column of values under "Minuts" on pale yellow; the judges'
// federations the initials the cell takes under "Sigles" and, beside them on grey in white, the
// federation's name under "Federació"; the apparatus and the functions under their grid
// columns' captions. Every entry shows whole, and as many entries show as without the captions.
TEST_F(PassageWindowsTest, TheDroppedListsShowTheirColumns)
{
    withFederationAndOrder();
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('GIL, GALA', 1, 'Salt', 'D-1')");
    struct Column {
        QString caption, text;
        Qt::Alignment alignment;
        QColor background, foreground;
    };
    struct Case {
        const char* field; // the schedule's column; empty: the judges' column `column`
        int column;
        QList<Column> columns;
    };
    const QString minutes = Texts::get(ptx::Minutes);
    const QColor yellow(255, 255, 192);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Case cases[] = {
        {"Desfile", 1, {{minutes, timetable::minutesText(QStringLiteral("0")), Qt::AlignCenter, yellow, {}}}},
        {"HE", 1, {{minutes, timetable::minutesText(QStringLiteral("0")), Qt::AlignCenter, yellow, {}}}},
        {"Timing", 1, {{minutes, timetable::timingText(QStringLiteral("1'")), Qt::AlignCenter, yellow, {}}}},
        {"Premis", 1, {{minutes, timetable::minutesText(QStringLiteral("0")), Qt::AlignCenter, yellow, {}}}},
        {"", 1, {{Texts::get(ptx::Initials), QStringLiteral("CAT"), left, {}, {}},
                 {Texts::get(ptx::Federation), QStringLiteral("Fed CAT"), left, QColor(128, 128, 128), QColor(255, 255, 255)}}},
        {"", 2, {{Texts::get(ptx::Apparatuses), QStringLiteral("(s) - ") + JudgesPanel::apparatusName(1), left, {}, {}}}},
        {"", 3, {{Texts::get(ptx::RoleColumn),
                  QStringLiteral("(d) - ") + Texts::get(ptx::Difficulty), left, {}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.column));
        const bool judges = *c.field == 0;
        std::unique_ptr<QDialog> window;
        QComboBox* box = typeOnListCell(window, *db, judges, c.column, c.field, Qt::Key_F4).box;
        ASSERT_TRUE(box) << "the cell is open";
        auto* table = qobject_cast<QTableView*>(box->view());
        ASSERT_TRUE(table) << "the list stands in columns";
        ASSERT_EQ(table->model()->columnCount(), c.columns.size());
        EXPECT_TRUE(table->horizontalHeader()->isVisible());
        for (int col = 0; col < c.columns.size(); ++col) {
            const Column& want = c.columns[col];
            const QModelIndex first = table->model()->index(0, col);
            EXPECT_EQ(table->model()->headerData(col, Qt::Horizontal).toString(), want.caption);
            EXPECT_EQ(first.data().toString(), want.text);
            EXPECT_EQ(Qt::Alignment(first.data(Qt::TextAlignmentRole).toInt()), want.alignment);
            EXPECT_EQ(first.data(Qt::BackgroundRole).value<QBrush>().color(),
                      want.background.isValid() ? want.background : QColor(Qt::black));
            EXPECT_EQ(first.data(Qt::ForegroundRole).value<QBrush>().color(),
                      want.foreground.isValid() ? want.foreground : QColor(Qt::black));
            for (int r = 0; r < table->model()->rowCount(); ++r)
                EXPECT_GE(table->columnWidth(col),
                          table->fontMetrics().horizontalAdvance(table->model()->index(r, col).data().toString()))
                    << "every entry whole, row " << r;
        }
        // As many entries show as without the captions: the last of them is not cut.
        const int shown = std::min(box->count(), box->maxVisibleItems());
        const QRect last = table->visualRect(table->model()->index(shown - 1, box->modelColumn()));
        EXPECT_TRUE(table->viewport()->rect().contains(last)) << "entry " << shown << " is cut";
        box->hidePopup();
        prompter.script({Answer::Ok});
        window->close();
    }
}

// A value typed in a row of the schedule or of the judges panel and ended by Enter or Tab waits
// with its row (read back, nothing is stored): Escape gives the row up (a stored row shows its
// stored values again, a new row goes) and the window stays; the next Escape closes it with
// nothing stored. The row left by Up is stored at once.
TEST_F(PassageWindowsTest, ARowTypedInTheScheduleOrTheJudgesPanelIsStoredAsItIsLeft)
{
    for (int sub : {1, 2})
        test::addRotRow(*db, sub, sub, 1, 1, 10 + sub);
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('GIL, GALA', 1, 'Salt', 'D-1'), "
             "('ROS, ANA', 2, 'Paral-leles', 'D-1')");
    enum class Grid { Schedule, Judges };
    struct Case {
        const char* what;
        Grid grid;
        bool newRow;       // a new judge started with the New button
        const char* field; // the schedule's column typed in (the judges' name column)
        const char* typed;
        Qt::Key end;
        bool leave;         // Up leaves the row; otherwise Escape gives it up
        const char* stored; // what the row then holds, read back
    };
    const Case cases[] = {
        {"start time, Tab", Grid::Schedule, false, "HC", "17:00", Qt::Key_Tab, false, ""},
        {"start time, Tab, Up", Grid::Schedule, false, "HC", "17:00", Qt::Key_Tab, true, "17:00"},
        {"warm-up picked, Enter", Grid::Schedule, false, "HE", "15", Qt::Key_Return, false, ""},
        {"warm-up picked, Enter, Up", Grid::Schedule, false, "HE", "15", Qt::Key_Return, true, "15"},
        {"judge's name, Enter", Grid::Judges, false, "Nom", "PUIG, PAU", Qt::Key_Return, false, "ROS, ANA"},
        {"judge's name, Enter, Up", Grid::Judges, false, "Nom", "PUIG, PAU", Qt::Key_Return, true, "PUIG, PAU"},
        {"new judge, Enter", Grid::Judges, true, "Nom", "PUIG, PAU", Qt::Key_Return, false, ""},
        {"new judge, Enter, Up", Grid::Judges, true, "Nom", "PUIG, PAU", Qt::Key_Return, true, "PUIG, PAU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("UPDATE Horari SET HC = NULL, HE = NULL");
        db->exec("DELETE FROM Jutges WHERE Nom NOT IN ('GIL, GALA', 'ROS, ANA')");
        db->exec("UPDATE Jutges SET Nom = 'ROS, ANA' WHERE NumAparell = 2");
        prompter.clear();
        std::unique_ptr<QDialog> window;
        QTableView* grid = nullptr;
        QString sql;
        if (c.grid == Grid::Schedule) {
            auto* schedule = new Horari(*db);
            window.reset(schedule);
            grid = shownSchedule(*schedule);
            ASSERT_TRUE(grid);
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(1, scheduleColumn(*grid->model(), QString::fromLatin1(c.field))));
            sql = QStringLiteral("SELECT coalesce(%1, '') FROM Horari WHERE Subdivisio = 2").arg(QLatin1String(c.field));
        } else {
            auto* panel = new Form14;
            window.reset(panel);
            grid = shownJudgesPanel(*panel);
            ASSERT_TRUE(grid);
            grid->setFocus();
            if (c.newRow)
                panel->StJutges_ButtonClick(1); // the new judge's name open
            else
                grid->setCurrentIndex(grid->model()->index(judgeRow(*grid->model(), QStringLiteral("ROS, ANA")), 0));
            sql = c.newRow ? QStringLiteral("SELECT coalesce(max(Nom), '') FROM Jutges WHERE Nom NOT IN ('GIL, GALA', 'ROS, ANA')")
                           : QStringLiteral("SELECT Nom FROM Jutges WHERE NumAparell = 2");
        }
        QAbstractItemModel* m = grid->model();
        const int rows = m->rowCount();
        const int row = grid->currentIndex().row();
        const int column = grid->currentIndex().column();
        const QString before = m->data(m->index(row, column), Qt::EditRole).toString();
        const QString untouched = db->scalar(sql).toString();
        test::TypedAhead keys;
        if (c.grid == Grid::Schedule && QLatin1String(c.field) != QLatin1String("HC")) {
            // A list cell: its value picked from the list (F4, Down to it, Enter).
            pickScheduleEntry(keys, QString::fromLatin1(c.typed).toInt(), window.get());
        } else {
            keys.type(QString::fromLatin1(c.typed));
            keys.key(c.end);
        }
        keys.arrive();
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(db->scalar(sql).toString(), untouched) << "ended in its row, nothing is stored yet";
        if (c.leave) {
            grid->setFocus(); // a cell Tab opened is left as it was
            keys.key(Qt::Key_Up);
            keys.arrive();
            EXPECT_EQ(db->scalar(sql).toString(), QString::fromLatin1(c.stored)) << "stored as its row is left";
            EXPECT_TRUE(window->isVisible());
            prompter.script({Answer::Ok});
            window->close();
            continue;
        }
        // One Escape gives the row up, even from the untouched cell Tab opened.
        keys.key(Qt::Key_Escape);
        keys.arrive();
        ASSERT_TRUE(window->isVisible()) << "Escape gives the row up, the window stays";
        EXPECT_EQ(m->rowCount(), c.newRow ? rows - 1 : rows);
        if (!c.newRow) {
            EXPECT_EQ(m->data(m->index(row, column), Qt::EditRole).toString(), before) << "the stored value back";
        }
        prompter.script({Answer::Ok});
        keys.key(Qt::Key_Escape);
        keys.arrive();
        EXPECT_FALSE(window->isVisible()) << "the next Escape closes the window";
        EXPECT_EQ(db->scalar(sql).toString(), QString::fromLatin1(c.stored));
    }
}

// An order drawn with the rest between the apparatus (vault, bars, rest, beam, floor in every
// rotation) opens in the editor with exactly its lists, and the timing tree shows exactly those:
// no second rest at the end of a rotation.
TEST_F(PassageWindowsTest, AnOrderWithItsRestBetweenTheApparatusOpensWithExactlyItsLists)
{
    for (int n : {14, 15})
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A", "Aleví");
    int order = 0;
    for (int sub = 1; sub <= 2; ++sub)
        for (int rot = 1; rot <= 2; ++rot)
            for (int app : {1, 2, 5, 3, 4})
                test::addRotRow(*db, ++order, sub, rot, app, 10 + (app + rot) % 5 + 1);
    Form21 window;
    const OrderRows rows = window.editor().rows();
    QStringList lists; // the headers of the editor's rows
    for (const QString& r : shape(rows))
        if (!r.front().isDigit())
            lists << r;
    const QStringList rotation{"R1", "L1", "L2", "L5", "L3", "L4", "R2", "L1", "L2", "L5", "L3", "L4"};
    EXPECT_EQ(lists, QStringList{"S1"} + rotation + QStringList{"S2"} + rotation);
    EXPECT_EQ(rows.size(), static_cast<size_t>(lists.size() + order));

    InfoOrdre timing(window.editor());
    QStringList lines; // the tree's rotations and lists, in their order
    for (const TimingNode& n : timing.tree().nodes) {
        if (n.key.startsWith(QLatin1Char('R')))
            lines << QStringLiteral("R");
        else if (n.key.startsWith(QLatin1Char('A')))
            lines << QStringLiteral("L%1").arg(n.list);
    }
    const QStringList treeRotation{"R", "L1", "L2", "L5", "L3", "L4"};
    EXPECT_EQ(lines, treeRotation + treeRotation + treeRotation + treeRotation);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot").toInt(), order);
}

// Go to in the timing window finds the line's headers in the order as the editor holds it,
// saved or not: the editor's row becomes current and the window closes; a line of no header
// does nothing.
TEST_F(PassageWindowsTest, GoToInTheTimingFindsItsLineInAnOrderEditedAndNotSaved)
{
    // Subdivision 1: rotation 1 with vault (11, 12) and bars (13), rotation 2 with vault (13)
    // and bars (11, 12); subdivision 2: rotation 1 with vault (14).
    test::addPassageGymnast(*db, 14, QStringLiteral("G14"), "A", "Aleví");
    int order = 0;
    for (const auto& [sub, rot, app, num] : std::initializer_list<std::array<int, 4>>{
             {1, 1, 1, 11}, {1, 1, 1, 12}, {1, 1, 2, 13}, {1, 2, 1, 13}, {1, 2, 2, 11}, {1, 2, 2, 12}, {2, 1, 1, 14}})
        test::addRotRow(*db, ++order, sub, rot, app, num);
    Form21 window;
    OrderEditor& editor = window.editor();
    const OrderRows stored = editor.rows();
    ASSERT_EQ(shape(stored), (QStringList{"S1", "R1", "L1", "11", "12", "L2", "13", "R2", "L1", "13", "L2", "11", "12",
                                          "S2", "R1", "L1", "14"}));
    // Edited and not saved: gymnast 12 of the first vault list taken out, every line below it
    // one row higher.
    OrderRows edited = stored;
    edited.erase(edited.begin() + 4);
    editor.setRows(edited, 0);
    editor.ControlGravar = 1;
    const struct {
        const char* what;
        QChar kind;       // the tree line's kind
        int storedRow;    // the row it stands for in the stored order; -1 the competition
        int expectedRow;  // where the edited order goes to; -1 nowhere
        bool byKey;       // Enter on the line in place of the toolbar button
    } cases[] = {
        {"the competition", QChar(), -1, 0, true},
        {"subdivision 2", QLatin1Char('S'), 13, 12, false},
        {"rotation 2", QLatin1Char('R'), 7, 6, true},
        {"rotation 2's bars", QLatin1Char('A'), 10, 9, false},
        {"subdivision 2's vault", QLatin1Char('A'), 15, 14, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor.setCurrentRow(0);
        prompter.script({Answer::No}); // not saved before the timing
        InfoOrdre timing(editor);
        auto* tree = timing.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* line = nullptr;
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it) {
            const TimingNode& n = timing.tree().nodes.at(static_cast<size_t>((*it)->data(0, Qt::UserRole).toInt()));
            if ((c.storedRow < 0 && n.key == QLatin1String("Competicio")) ||
                (c.storedRow >= 0 && n.key.front() == c.kind && n.row == c.storedRow))
                line = *it;
        }
        ASSERT_NE(line, nullptr);
        tree->setCurrentItem(line);
        timing.show();
        if (c.byKey)
            key(tree, Qt::Key_Return);
        else
            timing.goToButton()->trigger();
        EXPECT_EQ(editor.currentRow(), c.expectedRow);
        EXPECT_FALSE(timing.isVisible());
        EXPECT_EQ(timing.result(), QDialog::Accepted);
        EXPECT_EQ(editor.rows().size(), edited.size()) << "the order stays as edited";
    }
    EXPECT_EQ(editor.ControlGravar, 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Rot").toInt(), 7);
}

namespace {

void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

// The rests label is enabled and disabled with the rests box: greyed with it for a subdivision
// that already has its order, enabled with it for a new one.
TEST_F(PassageWindowsTest, TheRestsLabelFollowsTheRestsBox)
{
    test::addRotRow(*db, 1, 1, 1, 1, 11);
    test::addRotRow(*db, 2, 1, 2, 2, 11);
    for (const int language : {1, 3}) {
        Texts::setLanguage(language);
        const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 13").toLongLong();
        Dades dialog(key, true);
        ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
        auto* subdivision = dialog.findChild<QComboBox*>("CbSub");
        auto* rests = dialog.findChild<QComboBox*>("CbDes");
        ASSERT_TRUE(subdivision && rests);
        QLabel* label = nullptr;
        for (QLabel* l : dialog.findChildren<QLabel*>())
            if (l->text() == Texts::get(ptx::RestsLabel))
                label = l;
        ASSERT_TRUE(label);
        for (const auto& [sub, stored] : {std::pair{1, true}, std::pair{3, false}, std::pair{1, true}}) {
            SCOPED_TRACE(std::to_string(language) + " subdivision " + std::to_string(sub));
            subdivision->setCurrentIndex(sub);
            QApplication::processEvents();
            EXPECT_EQ(rests->isEnabled(), !stored);
            EXPECT_EQ(label->isEnabled(), !stored);
        }
        dialog.reject();
    }
    Texts::setLanguage(1);
}

// The name box left with the name of another gymnast of the competition (by Enter, by Tab, or
// by OK): the real message box says so, the box gets the name it had back and keeps the focus,
// and OK stores nothing. The same name in other letter case, or her own, is taken.
TEST_F(PassageWindowsTest, TheGymnastDialogRefusesANameInUseAsItsBoxIsLeft)
{
    enum class Leave { Enter, Tab, Ok };
    struct Case {
        const char* typed;
        Leave leave;
        bool refused;
    };
    const Case cases[] = {{"G12", Leave::Enter, true}, {"g13", Leave::Tab, true}, {"G12", Leave::Ok, true},
                          {"g11", Leave::Enter, false}, {"Nova, Anna", Leave::Tab, false}};
    const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 11").toLongLong();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Dades dialog(key, true);
        ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>("TxDades0");
        ASSERT_TRUE(name);
        name->setFocus();
        QTest::keyClicks(name, QString::fromUtf8(c.typed));
        ASSERT_EQ(name->text(), QString::fromUtf8(c.typed)) << "what is typed replaces the name";
        switch (c.leave) {
        case Leave::Enter: QTest::keyClick(name, Qt::Key_Return); break;
        case Leave::Tab: QTest::keyClick(name, Qt::Key_Tab); break;
        case Leave::Ok: dialog.accept(); break;
        }
        QApplication::processEvents();
        if (c.refused) {
            ASSERT_EQ(boxes.told.size(), 1);
            EXPECT_EQ(boxes.told[0], Texts::get(ptx::TheGymnast) + " " + QString::fromUtf8(c.typed) + " " + Texts::get(ptx::AlreadyIn));
            EXPECT_EQ(name->text(), "G11");
            EXPECT_EQ(dialog.focusWidget(), name); // the window's focus, once the box is closed
            EXPECT_EQ(QApplication::activeWindow(), &dialog) << "the keys typed next reach the box";
            EXPECT_EQ(name->selectedText(), "G11");
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(dialog.changed());
        } else {
            EXPECT_TRUE(boxes.told.isEmpty());
            EXPECT_NE(dialog.focusWidget(), name);
            dialog.accept();
            EXPECT_TRUE(dialog.changed());
            EXPECT_TRUE(boxes.told.isEmpty());
        }
        EXPECT_EQ(db->scalar("SELECT cognoms FROM gim WHERE Dorsal = 11").toString(),
                  c.refused ? QStringLiteral("G11") : QString::fromUtf8(c.typed));
        db->exec("UPDATE gim SET cognoms = 'G11' WHERE Dorsal = 11");
    }
}

// Enter moves through the personal data and each box selects its text as it gets the focus, in
// the focus change itself: keys typed ahead of the program replace the stored values (nothing
// is added to them and no key is lost), however fast they come.
// The type-ahead lists of the gymnast dialog are read again each time their box gets the focus:
// a team stored with one new gymnast is offered, completed as it is typed, for the next one.
TEST_F(PassageWindowsTest, TheGymnastDialogOffersWhatWasStoredSinceItOpened)
{
    Dades dialog(std::nullopt, true);
    ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
    auto* name = dialog.findChild<QLineEdit*>("TxDades0");
    auto* club = dialog.findChild<QLineEdit*>("TxDades3");
    auto* save = dialog.findChild<QPushButton*>("BtSortir");
    auto* next = dialog.findChild<QPushButton*>("BtAfegir");
    ASSERT_TRUE(name && club && save && next);
    name->setFocus();
    test::TypedAhead keys;
    keys.type("Primera");
    keys.key(Qt::Key_Return); // the birth date, then the category
    keys.key(Qt::Key_Return);
    keys.type("Aleví");
    keys.key(Qt::Key_Return);
    keys.type("CLUB ESTRENA");
    keys.click([save] { return save; });
    keys.click([next] { return next; }); // the next gymnast, from her code box
    keys.key(Qt::Key_Return);
    keys.type("Segona");
    keys.key(Qt::Key_Return);
    keys.key(Qt::Key_Return);
    keys.type("Aleví");
    keys.key(Qt::Key_Return);
    keys.type("CLUB E");
    keys.arrive();
    ASSERT_EQ(db->scalar("SELECT COUNT(*) FROM gim WHERE Club = 'CLUB ESTRENA'").toInt(), 1) << "the first one stored";
    EXPECT_EQ(QApplication::focusWidget(), club);
    EXPECT_EQ(club->text(), "CLUB ESTRENA");
    EXPECT_EQ(club->selectedText(), "STRENA") << "the completed remainder selected";
    dialog.reject();
}

TEST_F(PassageWindowsTest, TheGymnastDialogsBoxesTakeKeysTypedAheadInPlaceOfTheirValues)
{
    const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 11").toLongLong();
    Dades dialog(key, true);
    ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
    auto* name = dialog.findChild<QLineEdit*>("TxDades0");
    auto* category = dialog.findChild<QLineEdit*>("TxDades1");
    auto* club = dialog.findChild<QLineEdit*>("TxDades3");
    ASSERT_TRUE(name && category && club);
    ASSERT_EQ(category->text(), "Aleví");
    name->setFocus();
    test::TypedAhead keys;
    keys.type("Roig");
    keys.key(Qt::Key_Return); // the birth date, then the category
    keys.key(Qt::Key_Return);
    keys.type("Infantil");
    keys.key(Qt::Key_Return);
    keys.type("Club Nou");
    keys.arrive();
    EXPECT_EQ(name->text(), "Roig");
    EXPECT_EQ(category->text(), "Infantil");
    EXPECT_EQ(club->text(), "Club Nou");
    EXPECT_EQ(QApplication::focusWidget(), club);
}

// After a new gymnast is saved the dialog still shows her, waiting for "Nou". Another gymnast
// typed over her (her name or her licence changed) and saved is stored as a new gymnast: the one
// just saved stays as she was. A change of her other data only (a category typed wrong) is hers.
TEST_F(PassageWindowsTest, AGymnastTypedOverTheOneJustSavedIsStoredAsANewOne)
{
    struct Case {
        const char* name;
        const char* secondName; // empty: her own name kept
        const char* secondCategory;
        int added;
    };
    const Case cases[] = {
        {"another name", "Segona", "Aleví", 2},
        {"her category corrected", "", "Infantil", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec("DELETE FROM gim WHERE cognoms IN ('Primera', 'Segona')");
        const int before = db->scalar("SELECT COUNT(*) FROM gim").toInt();
        Dades dialog(std::nullopt, true);
        ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>("TxDades0");
        auto* category = dialog.findChild<QLineEdit*>("TxDades1");
        auto* save = dialog.findChild<QPushButton*>("BtSortir");
        ASSERT_TRUE(name && category && save);
        name->setFocus();
        test::TypedAhead keys;
        keys.type("Primera");
        keys.key(Qt::Key_Return); // the birth date, then the category
        keys.key(Qt::Key_Return);
        keys.type("Aleví");
        keys.key(Qt::Key_Return);
        keys.type("CLUB U");
        keys.click([save] { return save; });
        keys.arrive();
        ASSERT_EQ(db->scalar("SELECT COUNT(*) FROM gim").toInt(), before + 1) << "the first one stored";
        const qint64 first = db->scalar("SELECT Dorsal FROM gim WHERE cognoms = 'Primera'").toLongLong();
        if (*c.secondName) {
            name->setFocus();
            keys.type(QString::fromUtf8(c.secondName));
            keys.arrive();
        }
        category->setFocus();
        keys.type(QString::fromUtf8(c.secondCategory));
        keys.click([save] { return save; });
        keys.arrive();
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM gim").toInt(), before + c.added);
        EXPECT_EQ(db->scalar("SELECT cognoms FROM gim WHERE Dorsal = ?", {first}).toString(), "Primera");
        EXPECT_EQ(db->scalar("SELECT Categoria FROM gim WHERE Dorsal = ?", {first}).toString(),
                  *c.secondName ? "Aleví" : QString::fromUtf8(c.secondCategory));
        if (*c.secondName) {
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM gim WHERE cognoms = 'Segona' AND Dorsal <> ?", {first}).toInt(), 1);
        }
        dialog.reject();
    }
}

// A new gymnast saved and placed, then Save again without touching anything: the second Save
// asks nothing (not the hidden editor's question about the gymnasts with results) and leaves the
// order as the first one stored it; the placement shown is the one saved.
TEST_F(PassageWindowsTest, ASecondSaveOfTheSameNewGymnastPlacesNothing)
{
    test::addRotRow(*db, 1, 1, 1, 1, 11, 9.5);
    test::addRotRow(*db, 2, 1, 1, 1, 12);
    test::addRotRow(*db, 3, 1, 2, 2, 12);
    test::addRotRow(*db, 4, 1, 2, 2, 11, 9.5);
    const auto rotRows = [this] {
        QStringList rows;
        for (const Row& r : db->select("SELECT Subdivisio, Rotacio, Aparell, Num, Total FROM Rot ORDER BY OrdrePas"))
            rows << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()}.join('/');
        return rows;
    };
    Dades dialog(std::nullopt, true);
    ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
    auto* name = dialog.findChild<QLineEdit*>("TxDades0");
    auto* subdivision = dialog.findChild<QComboBox*>("CbSub");
    auto* apparatus = dialog.findChild<QComboBox*>("CbApa");
    auto* positions = dialog.findChild<QListWidget*>("LsPos");
    auto* save = dialog.findChild<QPushButton*>("BtSortir");
    ASSERT_TRUE(name && subdivision && apparatus && positions && save);
    subdivision->setCurrentIndex(1);
    apparatus->setCurrentIndex(apparatus->findData(1)); // vault
    ASSERT_EQ(positions->count(), 3);
    positions->setCurrentRow(1); // before 12
    name->setFocus();
    test::TypedAhead keys;
    keys.type("Nova");
    keys.key(Qt::Key_Return);
    keys.key(Qt::Key_Return);
    keys.type("Aleví");
    keys.key(Qt::Key_Return);
    keys.type("B");
    keys.click([save] { return save; });
    keys.arrive();
    ASSERT_EQ(prompter.asked().size(), 1) << "the results question of the first placement";
    const QStringList placed = rotRows();
    ASSERT_EQ(placed, (QStringList{"1/1/1/11/9.5", "1/1/1/10/", "1/1/1/12/", "1/2/2/10/", "1/2/2/12/", "1/2/2/11/9.5"}));
    EXPECT_EQ(subdivision->currentIndex(), 1);
    EXPECT_EQ(apparatus->currentData().toInt(), 1);
    ASSERT_EQ(positions->count(), 3);
    EXPECT_EQ(positions->currentItem()->data(Qt::UserRole).toString(), "12") << "her place as saved";

    prompter.clear();
    prompter.script({Answer::Yes, Answer::Yes}); // whatever would be asked would erase the results
    keys.click([save] { return save; });
    keys.arrive();
    EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
    EXPECT_EQ(rotRows(), placed);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM gim").toInt(), 4);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}

// A placement asked by OK while the order cannot be read or written (her data, unchanged, are
// stored without it): the order stays as it was, the user is told in the editor's own words that it was not saved, and OK
// ends as after any placement (the dialog closes); nothing is left for the last-resort catch, and
// the hidden editor's half-done grid is never offered for saving as the dialog closes.
TEST_F(PassageWindowsTest, APlacementThatCannotReadTheOrderLeavesItAsItWasAndSaysSo)
{
    struct Case {
        const char* what;
        const char* gone; // the table that cannot be read when OK is pressed
    };
    const Case cases[] = {
        {"the competition's data, read as the hidden editor opens", "Dades"},
        {"the order", "Rot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("DELETE FROM Rot");
        vaultThenBars();
        const QStringList before = placed();
        const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 12").toLongLong();
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Dades dialog(key, true);
        ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
        auto* apparatus = dialog.findChild<QComboBox*>("CbApa");
        auto* positions = dialog.findChild<QListWidget*>("LsPos");
        auto* ok = dialog.findChild<QPushButton*>("BtSortir");
        ASSERT_TRUE(apparatus && positions && ok);
        ASSERT_EQ(apparatus->currentData().toInt(), 1);
        ASSERT_EQ(positions->count(), 2);
        positions->setCurrentRow(0); // before 11
        db->exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone_for_now").arg(QLatin1String(c.gone)));
        test::TypedAhead keys;
        keys.click([ok] { return ok; });
        keys.arrive();
        db->exec(QStringLiteral("ALTER TABLE gone_for_now RENAME TO %1").arg(QLatin1String(c.gone)));
        ASSERT_EQ(boxes.told.size(), 1) << boxes.told.join(" | ").toStdString();
        EXPECT_TRUE(boxes.told.first().startsWith(Texts::get(ptx::OrderNotSaved))) << boxes.told.first().toStdString();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(db->scalar("SELECT cognoms FROM gim WHERE rowid = ?", {key}).toString(), "G12");
        EXPECT_EQ(placed(), before);
    }
}

// The competition file that cannot be read for a moment (another computer holding it, a table
// missing) while the new-gymnast dialog is worked in: each look-up of the box left or the list
// chosen is passed over (told once at most), the keys go on where they were going, and the dialog
// works again as soon as the file can be read: a subdivision chosen then shows its stored lists.
TEST_F(PassageWindowsTest, TheGymnastDialogGoesOnPastALookUpThatCannotReadTheFile)
{
    twoRotationsOfFive({11, 12, 13, 14, 15}, {15, 11, 12, 13, 14});
    enum class Step { Licence, Name, Subdivision, Apparatus };
    struct Case {
        const char* what;
        Step step;
        const char* gone; // the table that cannot be read while the step is done
        const char* next; // the box the keys go on to
    };
    const Case cases[] = {
        {"the licence left", Step::Licence, "gim", "TxDades0"},
        {"the name left", Step::Name, "gim", "ScDataNeix"},
        {"a subdivision chosen", Step::Subdivision, "Rot", "CbApa"},
        {"an apparatus chosen", Step::Apparatus, "Rot", "CbApa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        Dades dialog(std::nullopt, true);
        ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
        auto* licence = dialog.findChild<QLineEdit*>("TxDades4");
        auto* name = dialog.findChild<QLineEdit*>("TxDades0");
        auto* subdivision = dialog.findChild<QComboBox*>("CbSub");
        auto* apparatus = dialog.findChild<QComboBox*>("CbApa");
        auto* rests = dialog.findChild<QComboBox*>("CbDes");
        auto* positions = dialog.findChild<QListWidget*>("LsPos");
        auto* tabs = dialog.findChild<QTabWidget*>();
        ASSERT_TRUE(licence && name && subdivision && apparatus && rests && positions && tabs);
        test::TypedAhead keys;
        QWidget* start = licence;
        if (c.step == Step::Name)
            start = name;
        if (c.step == Step::Subdivision || c.step == Step::Apparatus) {
            tabs->setCurrentIndex(1);
            start = subdivision;
        }
        start->setFocus();
        QApplication::processEvents();
        if (c.step == Step::Apparatus) {
            keys.key(Qt::Key_Down); // subdivision 1, read while the file can be read
            keys.arrive();
            ASSERT_EQ(subdivision->currentIndex(), 1);
            ASSERT_EQ(QApplication::focusWidget(), apparatus);
        }
        db->exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone_for_now").arg(QLatin1String(c.gone)));
        switch (c.step) {
        case Step::Licence:
            keys.type("555");
            keys.key(Qt::Key_Return);
            break;
        case Step::Name:
            keys.type("Nova");
            keys.key(Qt::Key_Return);
            break;
        case Step::Subdivision:
        case Step::Apparatus: keys.key(Qt::Key_Down); break;
        }
        keys.arrive();
        db->exec(QStringLiteral("ALTER TABLE gone_for_now RENAME TO %1").arg(QLatin1String(c.gone)));
        // A look-up that could not be done is told once at most, in the user's language.
        ASSERT_LE(boxes.told.size(), 1) << boxes.told.join(" | ").toStdString();
        const qsizetype toldWhileGone = boxes.told.size();
        QWidget* focus = QApplication::focusWidget();
        while (focus && focus->objectName() != QLatin1String(c.next))
            focus = focus->parentWidget();
        EXPECT_TRUE(focus) << "the keys went on to " << c.next;
        if (c.step == Step::Licence) {
            EXPECT_EQ(licence->text(), "555");
        }
        if (c.step == Step::Name) {
            EXPECT_EQ(name->text(), "Nova");
        }
        if (c.step == Step::Apparatus) {
            EXPECT_EQ(positions->count(), 0) << "no list could be read";
        }
        // The file readable again: subdivision 1 chosen anew shows its stored lists, and the
        // vault list its gymnasts.
        tabs->setCurrentIndex(1);
        subdivision->setFocus();
        QApplication::processEvents();
        keys.key(Qt::Key_Home);
        keys.arrive();
        subdivision->setFocus(); // a subdivision chosen sends the focus on to the apparatus box
        QApplication::processEvents();
        keys.key(Qt::Key_Down);
        keys.arrive();
        ASSERT_EQ(subdivision->currentIndex(), 1);
        EXPECT_FALSE(rests->isEnabled()) << "subdivision 1 is stored";
        EXPECT_EQ(rests->currentIndex(), 1);
        EXPECT_EQ(apparatus->count(), 6);
        apparatus->setFocus();
        keys.key(Qt::Key_Home);
        keys.key(Qt::Key_Down);
        keys.arrive();
        EXPECT_EQ(apparatus->currentData().toInt(), 1);
        EXPECT_EQ(positions->count(), 2) << "gymnast 11 and the place after her";
        EXPECT_EQ(boxes.told.size(), toldWhileGone) << boxes.told.join(" | ").toStdString();
        dialog.reject();
    }
}

// A licence typed in the code box and left looks the gymnast up in the master list, unless it is
// hers already: her own stored licence, or the one last accepted, refills nothing. A code of 0 is
// no licence: not refused because other gymnasts have none either, and no master gymnast without
// one is brought in by it.
TEST_F(PassageWindowsTest, HerOwnOrTheLastAcceptedLicenceLooksNothingUp)
{
    const QString general = Paths::inProgram(QStringLiteral("General.mdb"));
    createDatabase(DatabaseKind::MasterLists, general);
    {
        auto masters = Database::open(general);
        masters->exec("INSERT INTO gimnasta (gimnasta, licencia, Categoria, Dataneix, Club, Fed, fem) VALUES "
                      "('MASTER ZERO, Ona', 5000, 'Infantil', '01/01/2010', 'Club Zero', 'FCG', 1), "
                      "('MASTER ONE, Pia', 5001, 'Júnior', '02/02/2009', 'Club One', 'FGA', 1), "
                      "('MASTER NONE, Rut', 0, 'Aleví', '03/03/2011', 'Club None', 'FCG', 1)");
    }
    db->exec("UPDATE gim SET Licencia = 0");
    db->exec("UPDATE gim SET Licencia = 5000 WHERE Dorsal = 11");
    const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 11").toLongLong();
    struct Case {
        const char* what;
        QStringList licences; // typed one after the other, each box left by Enter
        const char* club;     // the club box afterwards: "Mine" when the last one looked nothing up
    };
    const Case cases[] = {
        {"another master licence fills", {"5001"}, "Club One"},
        {"her own licence again, after another", {"5001", "5000"}, "Mine"},
        {"her own licence at once", {"5000"}, "Mine"},
        {"the last accepted one again", {"5001", "5001"}, "Mine"},
        {"her own one, then another", {"5000", "5001"}, "Club One"},
        {"a code of 0", {"0"}, "Mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dades dialog(key, true);
        ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
        auto* licence = dialog.findChild<QLineEdit*>("TxDades4");
        auto* name = dialog.findChild<QLineEdit*>("TxDades0");
        auto* club = dialog.findChild<QLineEdit*>("TxDades3");
        ASSERT_TRUE(licence && name && club);
        ASSERT_EQ(licence->text(), "5000");
        for (const QString& typed : c.licences) {
            club->setText("Mine"); // a lookup would write the master's club over it
            licence->setFocus();
            test::TypedAhead keys;
            keys.type(typed);
            keys.key(Qt::Key_Return);
            keys.arrive();
            ASSERT_EQ(licence->text(), typed);
            ASSERT_EQ(QApplication::focusWidget(), name);
        }
        EXPECT_EQ(club->text(), QString::fromUtf8(c.club));
        EXPECT_TRUE(prompter.asked().isEmpty());
        dialog.reject();
    }
}

// Each entry of the position list is her number, a tab, her name fitted to the name column, a tab
// and her club: a short name is padded and a long one cut, so every club starts on the same tab
// stop. The placement still reads the number from the entry.
TEST_F(PassageWindowsTest, ThePositionListsEntriesStandInColumns)
{
    const QString longName = "PRAT RIBAS DE LA TORRE I VILANOVA DEL CAMÍ, Maria Sílvia Montserrat";
    test::addPassageGymnast(*db, 118, longName, "Club Gimnàstic Barcelona", "Aleví");
    test::addPassageGymnast(*db, 7, "ROS, Ana", "CG Vic", "Aleví");
    test::addRotRow(*db, 1, 1, 1, 1, 118);
    test::addRotRow(*db, 2, 1, 1, 1, 7);
    test::addRotRow(*db, 3, 1, 1, 1, 11);
    db->exec("UPDATE Rot SET Nom = (SELECT cognoms FROM gim WHERE Dorsal = Rot.Num), Club = (SELECT Club FROM gim WHERE Dorsal = Rot.Num)");
    const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 11").toLongLong();
    Dades dialog(key, true);
    ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
    auto* positions = dialog.findChild<QListWidget*>("LsPos");
    ASSERT_TRUE(positions);
    ASSERT_EQ(positions->count(), 3);
    const QFontMetrics metrics(positions->font());
    const struct {
        const char* number;
        QString name;
        const char* club;
    } shown[] = {{"118", longName, "Club Gimnàstic Barcelona"}, {"7", "ROS, Ana", "CG Vic"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(shown[i].number);
        const QStringList parts = positions->item(i)->text().split('\t');
        ASSERT_EQ(parts.size(), 3) << positions->item(i)->text().toStdString();
        EXPECT_EQ(parts[0], shown[i].number);
        EXPECT_EQ(parts[2], QString::fromUtf8(shown[i].club));
        EXPECT_EQ(positions->item(i)->data(Qt::UserRole).toString(), shown[i].number);
        // The name column: within the band once its three last characters are given back.
        const QString name = parts[1];
        EXPECT_TRUE(shown[i].name.startsWith(name.trimmed()) || name.startsWith(shown[i].name)) << name.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(name), twipsToPixels(1800));
        EXPECT_GE(metrics.horizontalAdvance(name + "   "), twipsToPixels(1700) - metrics.horizontalAdvance("W"));
    }
    EXPECT_LT(positions->item(0)->text().split('\t')[1].size(), longName.size()) << "the long name is cut";
    EXPECT_GT(positions->item(1)->text().split('\t')[1].size(), QString("ROS, Ana").size()) << "the short one padded";
    EXPECT_EQ(positions->item(2)->text(), QString());
    EXPECT_EQ(positions->currentRow(), 2) << "she is the last";
    dialog.reject();
}

// A click on a tab gives the focus to the licence box (the personal data) or to the position
// list (the order of passage; the apparatus box while the list is empty). A subdivision or an
// apparatus chosen by keys sends the focus on: to the apparatus box, then to the position list
// once it is filled.
TEST_F(PassageWindowsTest, TheGymnastDialogsTabsAndPlacementBoxesGiveTheFocusOn)
{
    test::addRotRow(*db, 1, 1, 1, 1, 11);
    test::addRotRow(*db, 2, 1, 1, 1, 12);
    test::addRotRow(*db, 3, 1, 2, 2, 11);
    test::addRotRow(*db, 4, 1, 2, 2, 12);
    const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 13").toLongLong();
    Dades dialog(key, true);
    ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
    auto* tabs = dialog.findChild<QTabWidget*>();
    auto* licence = dialog.findChild<QLineEdit*>("TxDades4");
    auto* subdivision = dialog.findChild<QComboBox*>("CbSub");
    auto* apparatus = dialog.findChild<QComboBox*>("CbApa");
    auto* positions = dialog.findChild<QListWidget*>("LsPos");
    ASSERT_TRUE(tabs && licence && subdivision && apparatus && positions);
    const auto clickTab = [tabs](int i) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QApplication::processEvents();
    };
    dialog.findChild<QLineEdit*>("TxDades0")->setFocus();
    clickTab(1);
    EXPECT_EQ(QApplication::focusWidget(), apparatus) << "the position list is empty";
    subdivision->setFocus();
    QTest::keyClick(subdivision, Qt::Key_Down); // subdivision 1
    ASSERT_EQ(subdivision->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), apparatus);
    QTest::keyClick(apparatus, Qt::Key_Down); // vault
    ASSERT_EQ(apparatus->currentIndex(), 1);
    ASSERT_EQ(positions->count(), 3);
    EXPECT_EQ(QApplication::focusWidget(), positions);
    clickTab(0);
    EXPECT_EQ(QApplication::focusWidget(), licence);
    clickTab(1);
    EXPECT_EQ(QApplication::focusWidget(), positions);
    // A subdivision is found by its number typed ("2" is the second, not the twentieth); Enter
    // chooses it.
    subdivision->setFocus();
    QTest::keyClick(subdivision, Qt::Key_2);
    ASSERT_TRUE(subdivision->view()->isVisible());
    EXPECT_EQ(subdivision->view()->currentIndex().data(Qt::UserRole).toInt(), 2);
    QTest::keyClick(subdivision->view(), Qt::Key_Return);
    EXPECT_EQ(subdivision->currentData().toInt(), 2);
}

// A number of minutes picked from a schedule cell's dropped list with Enter and followed at once
// by the arrow to the next subdivision: the value picked is stored, not the next one of the list.
TEST_F(PassageWindowsTest, AScheduleValuePickedIsStoredBeforeTheArrowThatFollows)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11), (2, '1', 1, 1, 12)");
    Horari window(*db);
    auto* grid = shownSchedule(window);
    ASSERT_TRUE(grid);
    QAbstractItemModel* m = grid->model();
    const int he = scheduleColumn(*m, QStringLiteral("HE"));
    ASSERT_GE(he, 0);
    const QModelIndex cell = m->index(0, he);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    test::TypedAhead typed;
    typed.arrive();
    typed.click([grid] { return grid->viewport(); }, [grid, cell](QWidget*) { return grid->visualRect(cell).center(); });
    typed.arrive();
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "a click drops the list down";
    // The list of an empty cell highlights nothing: the first Down reaches 0 minutes, the third 2.
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_Down);
    typed.key(Qt::Key_Return);
    test::afterPopup(typed, &window);
    // The arrow typed into the schedule's window, where the desktop sends it once the list is gone.
    typed.queue([w = QPointer<QWindow>(window.windowHandle())] {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            if (w)
                qt_handleKeyEvent(w, type, Qt::Key_Down, Qt::NoModifier, QString());
    });
    typed.arrive();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT HE FROM Horari WHERE Subdivisio = 1")).toString(), QStringLiteral("2"));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), he);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT HE FROM Horari WHERE Subdivisio = 2")).toString(), QString());
    window.close();
}

// The schedule driven by keys alone, typed faster than the window follows: a drop-down column's
// value picked from its list by F4, Down and Enter, then Tab, and the time typed next reaches the
// start column; in a list dropped by a click a digit looks nothing up and Tab or Backtab leaves
// the cell with its value; a paste puts nothing into a list cell.
TEST_F(PassageWindowsTest, EveryScheduleColumnWorksByKeysTypedAhead)
{
    db->exec("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num) VALUES (1, '1', 1, 1, 11)");
    Horari window(*db);
    auto* grid = shownSchedule(window);
    ASSERT_TRUE(grid);
    QAbstractItemModel* m = grid->model();
    auto stored = [this](const QString& field) {
        return db->scalar(QStringLiteral("SELECT %1 FROM Horari WHERE Subdivisio = 1").arg(field)).toString();
    };
    const int he = scheduleColumn(*m, QStringLiteral("HE")), hc = scheduleColumn(*m, QStringLiteral("HC"));
    test::TypedAhead typed;
    typed.arrive();

    // The warm-up typed, Tab, the start time typed, Tab: every key in its cell, stored with the
    // row.
    auto value = [m](int column) { return m->data(m->index(0, column), Qt::EditRole).toString(); };
    grid->setFocus();
    grid->setCurrentIndex(m->index(0, he));
    pickScheduleEntry(typed, 5, &window);
    typed.key(Qt::Key_Tab);
    typed.type("9:30");
    typed.key(Qt::Key_Tab);
    typed.arrive();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(value(he), "5");
    EXPECT_EQ(value(hc), timetable::normaliseTypedTime(QStringLiteral("9:30")));
    EXPECT_EQ(grid->currentIndex().column(), hc + 1) << "Tab went on to the time per gymnast";

    // A click on the current cell drops its list down: the digit typed looks nothing up, and
    // Tab (or Backtab) takes the value highlighted, the cell's own, and leaves the cell.
    struct Dropped {
        const char* typed;
        Qt::Key leave;
        int column;
    };
    for (const Dropped& c : {Dropped{"3", Qt::Key_Tab, hc}, Dropped{"8", Qt::Key_Backtab, he - 1}}) {
        SCOPED_TRACE(c.typed);
        const QModelIndex cell = m->index(0, he);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        typed.arrive();
        typed.click([grid] { return grid->viewport(); }, [grid, cell](QWidget*) { return grid->visualRect(cell).center(); });
        typed.arrive();
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "a click drops the list down";
        typed.type(QString::fromLatin1(c.typed));
        typed.key(c.leave, c.leave == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        typed.arrive();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(value(he), QStringLiteral("5"));
        EXPECT_EQ(grid->currentIndex().column(), c.column) << "the cell is left";
        grid->setFocus(); // the cell reached, opened and not typed in, is left
        QApplication::processEvents();
    }

    // A paste puts nothing into the list cell; the start time typed after Tab is stored.
    grid->setFocus();
    grid->setCurrentIndex(m->index(0, he));
    QApplication::clipboard()->setText(QStringLiteral("15"));
    typed.type("1");
    typed.key(Qt::Key_A, Qt::ControlModifier);
    typed.key(Qt::Key_V, Qt::ControlModifier);
    typed.key(Qt::Key_Tab);
    typed.type("17:30");
    typed.key(Qt::Key_Return); // the start time's cell takes no Enter: it stays open on it
    typed.arrive();
    EXPECT_EQ(grid->currentIndex().column(), hc);
    EXPECT_TRUE(grid->indexWidget(m->index(0, hc)));
    window.close();
    EXPECT_EQ(stored("HE"), "5");
    EXPECT_EQ(stored("HC"), "17:30");
}

// The timing window opened from the editor with a number typed in its number box: going to a
// line of a header empties the box, as moving the grid onto a header does; closing the timing
// without going anywhere keeps what was typed.
TEST_F(PassageWindowsTest, GoingToAHeaderFromTheTimingEmptiesTheNumberBox)
{
    int order = 0;
    for (const auto& [sub, rot, app, num] :
         std::initializer_list<std::array<int, 4>>{{1, 1, 1, 11}, {1, 1, 1, 12}, {1, 2, 1, 13}})
        test::addRotRow(*db, ++order, sub, rot, app, num);
    Form21 window;
    auto* number = window.findChild<QLineEdit*>("TxNum");
    ASSERT_TRUE(number);
    for (const bool goTo : {true, false}) {
        SCOPED_TRACE(goTo ? "go to rotation 2" : "closed");
        window.editor().setCurrentRow(0);
        number->setText(QStringLiteral("13"));
        bool acted = false;
        QTimer::singleShot(0, &window, [&] {
            auto* timing = qobject_cast<InfoOrdre*>(QApplication::activeModalWidget());
            if (!timing)
                return;
            acted = true;
            auto* tree = timing->findChild<QTreeWidget*>();
            QTreeWidgetItemIterator it(tree);
            for (; *it; ++it) {
                const TimingNode& n = timing->tree().nodes.at(static_cast<size_t>((*it)->data(0, Qt::UserRole).toInt()));
                if (n.key.startsWith(QLatin1Char('R')) && n.row > 0 && !n.key.contains(QLatin1Char('1')))
                    tree->setCurrentItem(*it);
            }
            if (goTo)
                timing->goToButton()->trigger();
            else
                timing->reject();
        });
        window.BtNum_ButtonClick(4);
        ASSERT_TRUE(acted);
        if (goTo) {
            ASSERT_GT(window.editor().currentRow(), 0);
            EXPECT_FALSE(window.editor().row(window.editor().currentRow()).isGymnast());
            EXPECT_EQ(number->text(), QString());
        } else {
            EXPECT_EQ(number->text(), QStringLiteral("13"));
        }
    }
}

// The judges panel keeps the cursor in the name column where nothing else can be typed: Delete
// on the new-row line abandons it and goes to the last judge's first column; a move to another
// cell of a row without a name comes back to its name (no other cell of hers opens); Order reads
// the list again with the cursor on its judge's name.
TEST_F(PassageWindowsTest, TheJudgesCursorWaitsInTheNameColumn)
{
    db->exec("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('Abril, Eva', 2, 'Paral-leles', 'E-1'), "
             "('Bosch, Pia', 1, 'Salt', 'E-1')");
    Form14 panel;
    QTableView* grid = shownJudgesPanel(panel);
    ASSERT_TRUE(grid);
    auto* model = grid->model();
    ASSERT_EQ(model->rowCount(), 2);
    grid->setFocus();
    test::TypedAhead keys;

    // New, then Tab from the empty name: the cursor stays in the name.
    keys.key(Qt::Key_A, Qt::ControlModifier);
    keys.key(Qt::Key_Tab);
    keys.arrive();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(grid->currentIndex(), model->index(2, 0));
    EXPECT_EQ(grid->viewport()->findChild<QComboBox*>(), nullptr) << "no cell of hers but the name opens";

    // Delete on the new-row line, a name half typed: nothing deleted, nothing asked, the line
    // abandoned and the cursor on the last judge's first column.
    prompter.clear();
    keys.type(QStringLiteral("Cos"));
    keys.key(Qt::Key_E, Qt::ControlModifier);
    keys.arrive();
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex(), model->index(1, 0));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Jutges")).toInt(), 2);

    // Order from the seat of a judge: read again by apparatus and seat, on her name.
    grid->setCurrentIndex(model->index(judgeRow(*model, QStringLiteral("Abril, Eva")), 3));
    keys.key(Qt::Key_O, Qt::ControlModifier);
    keys.arrive();
    EXPECT_EQ(grid->currentIndex(), model->index(1, 0));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("Abril, Eva")) << "bars after vault";
    prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
    panel.close();
}

// Delete in the editor gives the number box back with its whole number selected, as Enter does:
// the number typed next replaces the old one, whether the gymnast went by the Delete key or by a
// click on the toolbar's delete button, every key waiting at once. A short number typed after a
// short one would otherwise insert another gymnast without a word ("1" then "2" gives 12).
TEST_F(PassageWindowsTest, AfterDeleteTheNextNumberTypedReplacesTheOldOne)
{
    for (int n : {1, 2, 108, 110})
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A", "Aleví");
    struct Case {
        const char* first;
        const char* second;
        bool byClick;
    };
    for (const Case c : {Case{"108", "110", false}, Case{"1", "2", false}, Case{"108", "110", true}}) {
        SCOPED_TRACE(QStringLiteral("%1 then %2%3").arg(c.first, c.second, c.byClick ? " (click)" : "").toStdString());
        db->exec("DELETE FROM Rot");
        prompter.clear();
        Form21 window;
        ASSERT_TRUE(test::shownActive(&window));
        auto* number = window.findChild<QLineEdit*>("TxNum");
        auto* toolbar = window.findChild<QToolBar*>("StFormat");
        QAction* deleting = formatButton(window, ptx::Delete);
        ASSERT_TRUE(number && toolbar && deleting);
        number->setFocus();
        test::TypedAhead keys;
        keys.type(QString::fromLatin1(c.first));
        keys.key(Qt::Key_Return);
        if (c.byClick)
            keys.click([toolbar, deleting] { return toolbar->widgetForAction(deleting); });
        else
            keys.key(Qt::Key_Delete);
        keys.type(QString::fromLatin1(c.second));
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "L1", QString::fromLatin1(c.second)}));
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), number);
        EXPECT_EQ(number->selectedText(), QString::fromLatin1(c.second));
        prompter.script({Answer::No});
        window.hide(); // closed without the order check's window
        window.close();
    }
}

// Up or Down in the editor's number box moves the grid as a row picked there does: the box shows
// the number of the gymnast the grid went to (empty on a header), and "+" typed at once acts on
// that number, not on the one the box held before.
TEST_F(PassageWindowsTest, UpAndDownInTheNumberBoxShowTheNumberOfTheRowTheGridWentTo)
{
    for (int n : {101, 117})
        test::addPassageGymnast(*db, n, QStringLiteral("G%1").arg(n), "A", "Aleví");
    struct Case {
        const char* what;
        const char* typed; // typed in the grid after the first Up (digits go to the box)
        Qt::Key move;      // then, in the number box
        int row;           // where the grid stands after "+"
        const char* shown; // what the box shows
    };
    const Case cases[] = {
        {"Up onto a gymnast", "", Qt::Key_Up, 3, "101"},
        {"Up onto a list header", "117", Qt::Key_Up, 2, ""},
        {"Down onto a gymnast", "101", Qt::Key_Down, 4, "117"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("DELETE FROM Rot");
        prompter.clear();
        Form21 window;
        ASSERT_TRUE(test::shownActive(&window));
        auto* number = window.findChild<QLineEdit*>("TxNum");
        auto* grid = window.findChild<QTableView*>("GdRot");
        ASSERT_TRUE(number && grid);
        number->setFocus();
        test::TypedAhead keys;
        keys.type(QStringLiteral("101"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("117"));
        keys.key(Qt::Key_Return); // S1 R1 L1 101 117, on 117
        if (*c.typed) {
            keys.key(Qt::Key_Up); // on 101, the keys in the grid
            keys.type(QString::fromLatin1(c.typed)); // into the number box
        }
        keys.key(c.move);
        keys.arrive();
        ASSERT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "L1", "101", "117"}));
        EXPECT_EQ(number->text(), QString::fromLatin1(c.shown)) << "the box shows the row the grid is on";
        keys.type(QStringLiteral("+"));
        keys.arrive();
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        EXPECT_EQ(grid->currentIndex().row(), c.row);
        EXPECT_EQ(number->text(), QString::fromLatin1(c.shown));
        prompter.script({Answer::No});
        window.hide(); // closed without the order check's window
        window.close();
    }
}

// A deletion leaves the grid's cursor on another row: the number box shows that row's number
// (empty on a header), selected, as a row reached by the arrows shows it, so that "+" and Enter
// act on the row the cursor is on and not on the gymnast just taken out.
TEST_F(PassageWindowsTest, AfterADeletionTheNumberBoxShowsTheRowTheCursorIsOn)
{
    test::addPassageGymnast(*db, 14, "G14", "A", "Aleví");
    struct Case {
        const char* what;
        int ups;            // Up keys from the last gymnast typed, before Delete
        const char* rows;   // the rows left
        const char* shown;  // in the number box
    };
    const Case cases[] = {
        {"the last gymnast: onto the bars header", 0, "S1 R1 L1 11 12 L2", ""},
        {"a gymnast followed by another", 3, "S1 R1 L1 12 L2 14", "12"},
        {"the bars header alone (No): onto its gymnast", 1, "S1 R1 L1 11 12 14", "14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("DELETE FROM Rot");
        prompter.clear();
        prompter.script({Answer::No});
        Form21 window;
        auto* number = keysInNumberBox(window);
        ASSERT_TRUE(number);
        test::TypedAhead keys;
        keys.spelled(QStringLiteral("11\r12\rw14\r")); // S1 R1 L1 11 12 L2 14, on 14
        for (int i = 0; i < c.ups; ++i)
            keys.key(Qt::Key_Up);
        keys.key(Qt::Key_Delete);
        keys.arrive();
        EXPECT_EQ(shape(window.editor().rows()).join(' '), QString::fromLatin1(c.rows));
        EXPECT_EQ(number->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(number->selectedText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(QApplication::focusWidget(), number);
        prompter.script({Answer::No});
        window.hide(); // closed without the order check's window
        window.close();
    }
}

namespace {

// The stored order, a list a line: "subdivision/rotation/apparatus: numbers".
QStringList storedLists(Database& db)
{
    QStringList out;
    QString at;
    for (const Row& r : db.select("SELECT Subdivisio, Rotacio, Aparell, Num FROM Rot ORDER BY OrdrePas")) {
        const QString list = r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString() + ":";
        if (list != at)
            out << list;
        at = list;
        out.back() += " " + r[3].toString();
    }
    return out;
}

} // namespace

// A gymnast placed by reference in one subdivision, in an order where the reference (or she
// herself) stands in another subdivision too: only the chosen subdivision changes, and no gymnast
// of the other one is lost. Chosen by keys typed at once in the dialog, OK clicked among them.
TEST_F(PassageWindowsTest, PlacingByReferenceChangesOnlyTheChosenSubdivision)
{
    test::addPassageGymnast(*db, 17, "G17", "B", "Aleví");
    const QStringList stored = {"1/1/1: 11 12", "1/2/2: 12 11", "2/1/1: 11 17", "2/2/2: 17 11"};
    struct Case {
        const char* what;
        int gymnast;
        Qt::Key subdivision;
        QList<Qt::Key> then; // from the apparatus box, or the position list, to the first position
        QStringList lists;
    } cases[] = {
        {"before 11 in subdivision 1", 13, Qt::Key_1, {Qt::Key_Down, Qt::Key_Home},
         {"1/1/1: 13 11 12", "1/2/2: 11 12 13", "2/1/1: 11 17", "2/2/2: 17 11"}},
        {"before 11 in subdivision 2", 13, Qt::Key_2, {Qt::Key_Down, Qt::Key_Home},
         {"1/1/1: 11 12", "1/2/2: 12 11", "2/1/1: 13 11 17", "2/2/2: 11 17 13"}},
        {"11 herself, moved before 17 in subdivision 2", 11, Qt::Key_2, {Qt::Key_Home},
         {"1/1/1: 12", "1/2/2: 12", "2/1/1: 11 17", "2/2/2: 17 11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("DELETE FROM Rot");
        test::addRotRow(*db, 1, 1, 1, 1, 11);
        test::addRotRow(*db, 2, 1, 1, 1, 12);
        test::addRotRow(*db, 3, 1, 2, 2, 12);
        test::addRotRow(*db, 4, 1, 2, 2, 11);
        test::addRotRow(*db, 5, 2, 1, 1, 11);
        test::addRotRow(*db, 6, 2, 1, 1, 17);
        test::addRotRow(*db, 7, 2, 2, 2, 17);
        test::addRotRow(*db, 8, 2, 2, 2, 11);
        ASSERT_EQ(storedLists(*db), stored);
        prompter.clear();
        const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = ?", {c.gymnast}).toLongLong();
        Dades dialog(key, true);
        ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
        auto* tabs = dialog.findChild<QTabWidget*>();
        auto* subdivision = dialog.findChild<QComboBox*>("CbSub");
        auto* ok = dialog.findChild<QPushButton*>("BtSortir");
        ASSERT_TRUE(tabs && subdivision && ok);
        tabs->setCurrentIndex(1);
        subdivision->setFocus();
        test::TypedAhead keys;
        keys.key(c.subdivision);
        keys.key(Qt::Key_Return);
        for (Qt::Key k : c.then)
            keys.key(k);
        keys.click([ok] { return ok; });
        keys.arrive();
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(storedLists(*db), c.lists);
    }
}

// A new subdivision's header comes with the header of its rotation 1, and the rotation chooser
// goes back to its first entry: the rotation chosen next by one step down is the second, whatever
// rotation was chosen before the subdivision. Every step waits at once, the lists dropped by clicks.
TEST_F(PassageWindowsTest, ANewSubdivisionPutsTheRotationChooserBackOnItsFirstEntry)
{
    Form21 window;
    ASSERT_TRUE(test::shownActive(&window));
    auto* sub = window.findChild<QComboBox*>("CbSub");
    auto* rot = window.findChild<QComboBox*>("CbRot");
    ASSERT_TRUE(sub && rot);
    sub->setFocus();
    int shownAfterSubdivision = -1;
    test::TypedAhead keys;
    keys.key(Qt::Key_1);
    keys.key(Qt::Key_Return); // the first subdivision
    keys.click([rot] { return rot; });
    keys.key(Qt::Key_Down);
    keys.key(Qt::Key_Down);
    keys.key(Qt::Key_Return); // its third rotation
    keys.click([sub] { return sub; });
    keys.key(Qt::Key_Return); // the second subdivision
    keys.queue([rot, &shownAfterSubdivision] { shownAfterSubdivision = rot->currentIndex(); });
    keys.click([rot] { return rot; });
    keys.key(Qt::Key_Down);
    keys.key(Qt::Key_Return);
    keys.arrive();
    EXPECT_EQ(shownAfterSubdivision, 0);
    EXPECT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "R3", "S2", "R1", "R2"}));
    EXPECT_EQ(rot->currentText(), order_titles::rotationEntry(2));
    window.editor().ControlGravar = 0;
    window.hide();
    window.close();
}

// A dropped list holds the pointer until the program takes the keys that close it: the click made
// meanwhile on the next list reaches the closed list from the desktop. It goes to the list clicked
// all the same, and the Return typed after it chooses there (a new subdivision, whose rotation 1
// puts the rotation chooser back on its first entry).
TEST_F(PassageWindowsTest, AClickMadeAsADroppedListClosesReachesTheBoxClicked)
{
    Form21 window;
    ASSERT_TRUE(test::shownActive(&window));
    auto* sub = window.findChild<QComboBox*>("CbSub");
    auto* rot = window.findChild<QComboBox*>("CbRot");
    ASSERT_TRUE(sub && rot);
    emit sub->activated(0); // the first subdivision
    test::TypedAhead typed;
    typed.click([rot] { return rot; });
    typed.arrive();
    QWindow* list = rot->view()->window()->windowHandle();
    ASSERT_TRUE(list && list->isVisible());
    // All typed while the list is still open: the desktop gives every key and the click to it.
    test::DesktopKeys keys(list);
    keys.key(Qt::Key_Down);
    keys.key(Qt::Key_Down);
    keys.key(Qt::Key_Return); // the third rotation
    const QPointF global = sub->mapToGlobal(QPointF(sub->rect().center()));
    const QPointF local = global - QPointF(list->mapToGlobal(QPoint(0, 0)));
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        list, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        list, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    keys.key(Qt::Key_Return); // the second subdivision
    ASSERT_TRUE(test::DesktopKeys::arrive());
    EXPECT_EQ(shape(window.editor().rows()), (QStringList{"S1", "R1", "R3", "S2", "R1"}));
    EXPECT_EQ(rot->currentIndex(), 0);
    window.editor().ControlGravar = 0;
    window.hide();
    window.close();
}

// Every close of the gymnast dialog, placement or not, runs the order's closing steps: the rest
// rows count as validated and an order keeping subdivision 0 beside others is numbered from 1.
TEST_F(PassageWindowsTest, EveryCloseOfTheGymnastDialogRunsTheOrdersClosingSteps)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "given up");
        db->exec("DELETE FROM Rot");
        test::addRotRow(*db, 1, 0, 1, 1, 11);
        test::addRotRow(*db, 2, 0, 1, 5, QVariant());
        test::addRotRow(*db, 3, 1, 1, 1, 12);
        const qint64 key = db->scalar("SELECT rowid FROM gim WHERE Dorsal = 11").toLongLong();
        {
            Dades dialog(key, true);
            ASSERT_NO_FATAL_FAILURE(showActive(&dialog));
            if (save)
                dialog.accept();
            else
                dialog.reject();
        }
        EXPECT_EQ(db->scalar("SELECT Control FROM Rot WHERE Aparell = 5").toInt(), 1);
        EXPECT_EQ(db->scalar("SELECT group_concat(Subdivisio, ',') FROM (SELECT Subdivisio FROM Rot ORDER BY OrdrePas)")
                      .toString(),
                  QStringLiteral("1,1,2"));
    }
}
