// Editing the competition's gymnasts: numbers and the order of passage that follows them,
// deletions, withdrawals and back, scores typed in the list, and the list windows.
#include "app/message_box_prompter.h"
#include "common/databases.h"
#include "input/grid_cursor.h"
#include "common/paths.h"
#include "common/row_table_model.h"
#include "organizer/gymnast_editing.h"
#include "organizer/gymnast_list.h"
#include "organizer/list_windows.h"
#include "organizer/organizer_window.h"
#include "common/settings.h"
#include "organizer_fixture.h"
#include "passage/judges_windows.h"
#include "scoring/organizer_texts.h"
#include "current_cell_frame.h"
#include "dropped_list.h"
#include "typed_ahead.h"
#include "common/units.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <functional>
#include <QMessageBox>
#include <QTimer>

using namespace kta;
using namespace kta::test;

namespace {

class GymnastEditingTest : public OrganizerFixture {
protected:
    void TearDown() override
    {
        if (Form2* w = Form2::instance()) {
            w->close();
            QApplication::processEvents();
        }
        OrganizerFixture::TearDown();
    }
    QString rotScore(int num, int apparatus)
    {
        return text(QStringLiteral("SELECT TOTAL FROM Rot WHERE Num = ? AND Aparell = ?"), {num, apparatus});
    }
    // Two teams of the competition's gymnasts and the marked federations of the master lists
    // (`federations`: the rows of Federacio, abre, selec), for the coaches' lists; by default
    // "CG Lleida", "GA Tarragona" and "Girona" GIR, "Lleida" LLE.
    void teamsAndFederations(const QString& first = QStringLiteral("GA Tarragona"),
                             const QString& second = QStringLiteral("CG Lleida"),
                             const QString& federations = QStringLiteral("('Lleida', 'LLE', 1), ('Girona', 'GIR', 1)"))
    {
        gymnast(1, QStringLiteral("Puig, Anna"), {{"Club", first}});
        gymnast(2, QStringLiteral("Roca, Berta"), {{"Club", second}});
        const QString general = Paths::inProgram(QStringLiteral("General.mdb"));
        createDatabase(DatabaseKind::MasterLists, general);
        auto lists = Database::open(general);
        lists->exec(QStringLiteral("INSERT INTO Federacio (Federacio, abre, selec) VALUES ") + federations);
    }
    // The cursor put on `cell` of `grid`, and F4 queued among `keys`: the cell's list drops down.
    static void dropWithF4(QAbstractItemView* grid, const QModelIndex& cell, TypedAhead& keys)
    {
        grid->setFocus();
        grid->setCurrentIndex(cell);
        keys.key(Qt::Key_F4);
        keys.queue([grid, cell] {
            auto* box = qobject_cast<QComboBox*>(grid->indexWidget(cell));
            EXPECT_TRUE(box && box->view()->isVisible()) << "the list dropped down";
        });
    }
    // The master lists of the test's program folder, with the people a licence brings.
    void masterPeople()
    {
        const QString general = Paths::inProgram(QStringLiteral("General.mdb"));
        createDatabase(DatabaseKind::MasterLists, general);
        auto lists = Database::open(general);
        lists->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, categoria, licencia, fem) VALUES "
                                   "('MASTER UNA', 'Aleví', 9001, 1), ('MASTER DUES', 'Aleví', 9002, 1), "
                                   "('MASTER SENSE', 'Aleví', 0, 1)"));
        lists->exec(QStringLiteral("INSERT INTO Entrenador (Entrenador, club, fed, licencia, fem) VALUES "
                                   "('COACH X', 'CG Vic', 'FCG', 8001, 1), ('COACH Y', 'CG Vic', 'FCG', 8002, 1), "
                                   "('COACH SENSE', 'CG Vic', 'FCG', 0, 1)"));
        lists->exec(QStringLiteral("INSERT INTO Federacio (Federacio, abre, selec) VALUES ('Catalana', 'FCG', 1)"));
    }
    // The competition's windows over a grid of people that the keys of these tests reach: the
    // organizer's gymnast list (typed into, not through the gymnast dialog), the coaches, the
    // groups and the judges panel.
    struct PeopleWindow {
        const char* name;
        std::function<QWidget*()> open;
        std::function<QTableView*(QWidget*)> grid;
        const char* table;
        const char* field;
    };
    QList<PeopleWindow> peopleWindows()
    {
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"), QStringLiteral("0"));
        return {
            {"the organizer's gymnast list", [] { return static_cast<QWidget*>(Form2::open(nullptr, OrganizerPanels{})); },
             [](QWidget* w) { return static_cast<Form2*>(w)->SgGim(); }, "gim", "cognoms"},
            {"the coaches", [this] { return static_cast<QWidget*>(new Entrena(*db, QStringLiteral("&Entrenadors"), nullptr)); },
             [](QWidget* w) { return static_cast<Entrena*>(w)->grid(); }, "Entrenador", "Entrenador"},
            {"the groups", [this] { return static_cast<QWidget*>(new Form12(*db, QStringLiteral("&Grups"), nullptr)); },
             [](QWidget* w) { return static_cast<Form12*>(w)->grid(); }, "Grups", "Grup"},
            {"the judges panel", [] { return static_cast<QWidget*>(new Form14(QStringLiteral("&Jutges"))); },
             [](QWidget* w) { return w->findChild<QTableView*>(QStringLiteral("SgJut")); }, "Jutges", "Nom"},
        };
    }
    // Closes a window of peopleWindows() (the organizer goes as it closes).
    static void closeWindow(QWidget* w)
    {
        const bool organizer = qobject_cast<Form2*>(w) != nullptr;
        w->close();
        QApplication::processEvents();
        if (!organizer)
            delete w;
    }
    // "ZETA UNA" and "ZETA DUES" typed fast into the grid of a people window, each on a new row
    // (the New after each stores it): the row of ZETA UNA in the grid, -1 when it is not there.
    static int typeTwoPeople(QTableView* grid)
    {
        grid->setFocus();
        TypedAhead keys;
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.type(QStringLiteral("ZETA UNA"));
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.type(QStringLiteral("ZETA DUES"));
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.arrive();
        const QAbstractItemModel* model = grid->model();
        int row = -1;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == QLatin1String("ZETA UNA"))
                row = r;
        return row;
    }
    // The name of row opened in the grid (F2) and " B" typed at its end, queued on keys.
    static void typeAfterName(QTableView* grid, int row, TypedAhead& keys)
    {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, 0));
        keys.key(Qt::Key_F2);
        keys.key(Qt::Key_End);
        keys.type(QStringLiteral(" B"));
    }
    // The list windows of the competition's groups, coaches and withdrawals, with the table and
    // field of their names.
    struct ListWindow {
        const char* name;
        std::function<TableWindow*()> open;
        const char* table;
        const char* field;
    };
    QList<ListWindow> listWindows()
    {
        return {
            {"groups", [this] { return static_cast<TableWindow*>(new Form12(*db, QStringLiteral("&Grups"), nullptr)); }, "Grups", "Grup"},
            {"coaches", [this] { return static_cast<TableWindow*>(new Entrena(*db, QStringLiteral("&Entrenadors"), nullptr)); },
             "Entrenador", "Entrenador"},
            {"withdrawals", [this] { return static_cast<TableWindow*>(new Baixes(*db, QStringLiteral("&Baixes"), nullptr)); },
             "Baixes", "cognoms"},
        };
    }
    // The window of c over the rows named (its table emptied first), shown active with its grid
    // focused; none when it did not become active.
    std::unique_ptr<TableWindow> shownOver(const ListWindow& c, std::initializer_list<const char*> names)
    {
        const QString table = QString::fromLatin1(c.table);
        db->exec(QStringLiteral("DELETE FROM ") + table);
        for (const char* name : names)
            insert(table, {{c.field, QString::fromLatin1(name)}});
        std::unique_ptr<TableWindow> w(c.open());
        if (!shownActive(w.get()))
            return nullptr;
        w->grid()->setFocus();
        return w;
    }
    int count(const char* table, const char* field, const QString& name)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?").arg(QLatin1String(table), QLatin1String(field)),
                     {name})
            .toInt();
    }
};

} // namespace

TEST_F(GymnastEditingTest, TwoGymnastsWithOneNameKeepTheirOwnScoresWhenRenumbered)
{
    gymnast(31, QStringLiteral("Puig, Anna"), {{"Categoria", QStringLiteral("B")}});
    gymnast(20, QStringLiteral("Puig, Anna"), {{"Categoria", QStringLiteral("A")}});
    gymnast(12, QStringLiteral("Abad, Eva"), {{"Categoria", QStringLiteral("C")}});
    rot(31, QStringLiteral("Puig, Anna"), 2, 1, {{"TOTAL", QStringLiteral("11.000")}});
    rot(20, QStringLiteral("Puig, Anna"), 2, 2, {{"TOTAL", QStringLiteral("13.500")}});
    rot(12, QStringLiteral("Abad, Eva"), 2, 3, {{"TOTAL", QStringLiteral("09.000")}});

    // Category order: A (20), B (31), C (12).
    const auto map = renumberGymnasts(*db, orderSql(QStringLiteral("3")));
    EXPECT_EQ(map.value(20), 10);
    EXPECT_EQ(map.value(31), 11);
    EXPECT_EQ(map.value(12), 12);
    EXPECT_EQ(rotScore(10, 2), QStringLiteral("13.500"));
    EXPECT_EQ(rotScore(11, 2), QStringLiteral("11.000"));
    EXPECT_EQ(rotScore(12, 2), QStringLiteral("09.000"));
    EXPECT_EQ(text(QStringLiteral("SELECT Categoria FROM gim WHERE Dorsal = 10")), QStringLiteral("A"));
}

TEST_F(GymnastEditingTest, ChangingANumberMovesOnlyThatGymnastsRows)
{
    gymnast(10, QStringLiteral("Puig, Anna"));
    gymnast(11, QStringLiteral("Puig, Anna"));
    rot(10, QStringLiteral("Puig, Anna"), 1, 1, {{"TOTAL", QStringLiteral("12.000")}});
    rot(11, QStringLiteral("Puig, Anna"), 1, 2, {{"TOTAL", QStringLiteral("10.000")}});
    const qint64 second = value(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 11")).toLongLong();
    EXPECT_EQ(changeNumber(*db, second, 10), EditOutcome::Duplicate);
    EXPECT_EQ(rotScore(11, 1), QStringLiteral("10.000"));
    EXPECT_EQ(changeNumber(*db, second, 25), EditOutcome::Done);
    EXPECT_EQ(rotScore(25, 1), QStringLiteral("10.000"));
    EXPECT_EQ(rotScore(10, 1), QStringLiteral("12.000"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num = 11")).toInt(), 0);
}

TEST_F(GymnastEditingTest, NewGymnastsTakeTheNextFreeNumbers)
{
    EXPECT_EQ(nextFreeNumber(*db, 10), 10);
    gymnast(10, QStringLiteral("A"));
    gymnast(12, QStringLiteral("B"));
    EXPECT_EQ(nextFreeNumber(*db, 10), 11);
    EXPECT_EQ(nextFreeNumber(*db, 12), 13);

    // Names typed into the list's new line get 10, then 11, skipping a number taken by hand.
    db->exec(QStringLiteral("DELETE FROM gim"));
    gymnast(11, QStringLiteral("Mas, Clara"));
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state().SeguentDorsal, 12);
    state().SeguentDorsal = 10;
    RowTableModel& m = w->gymnasts();
    for (const char* name : {"Nou, Anna", "D'Amico, Berta"}) {
        const int row = m.appendRow();
        ASSERT_TRUE(m.setData(m.index(row, ColName), QString::fromUtf8(name)));
        EXPECT_TRUE(m.postRow(row).ok());
    }
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 10")), QStringLiteral("Nou, Anna"));
    // The apostrophe is kept as the lists keep it, whole and bound.
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 12")), QString::fromUtf8("D´Amico, Berta"));
    // A name already in the competition is refused, whatever its case.
    const int row = m.appendRow();
    EXPECT_FALSE(m.setData(m.index(row, ColName), QStringLiteral("nou, anna")));
}

TEST_F(GymnastEditingTest, DeletionsTakeTheOrderOfPassageAndItsSequenceIsClosedLater)
{
    gymnast(10, QStringLiteral("A"));
    gymnast(11, QStringLiteral("B"));
    gymnast(12, QStringLiteral("C"));
    rot(10, QStringLiteral("A"), 1, 1);
    rot(11, QStringLiteral("B"), 1, 2);
    rot(12, QStringLiteral("C"), 1, 3);
    rot(11, QStringLiteral("B"), 2, 4);
    const qint64 b = value(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 11")).toLongLong();
    EXPECT_TRUE(deleteGymnasts(*db, {b}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot")).toInt(), 2);
    EXPECT_EQ(RecalcularOrdredePas(*db), 1); // only the row after the gap moves
    EXPECT_EQ(value(QStringLiteral("SELECT OrdrePas FROM Rot WHERE Num = 12")).toInt(), 2);
    EXPECT_EQ(RecalcularOrdredePas(*db), 0); // a sequence without gaps is not rewritten
}

TEST_F(GymnastEditingTest, WithdrawAndPutBackRoundTrip)
{
    gymnast(10, QStringLiteral("O´Neill, Anna"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG")},
                                                  {"Licencia", 555}, {"Institucio", QStringLiteral("Escola")}});
    gymnast(11, QStringLiteral("Roca, Berta"), {{"Total", QStringLiteral(" 40.000")}});
    gymnast(12, QStringLiteral("Serra, Carla"), {{"Dataneix", QStringLiteral("01/01/2012")}});
    rot(10, QStringLiteral("O´Neill, Anna"), 1, 1);
    auto id = [&](int n) { return value(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = ?"), {n}).toLongLong(); };

    const WithdrawOutcome out = withdrawGymnasts(*db, {id(10), id(11), id(12)});
    EXPECT_EQ(out.withdrawn.size(), 2);
    EXPECT_EQ(out.refused, QList<qint64>{id(11)}); // a gymnast with results stays
    EXPECT_TRUE(out.passageChanged);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Baixes")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot")).toInt(), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT Institucio FROM Baixes WHERE licencia = 555")), QStringLiteral("Escola"));

    // Someone else took number 10 meanwhile: she comes back with the highest number + 1 (12),
    // which was Carla's: Carla, put back next, gets the highest + 1 in her turn.
    gymnast(10, QStringLiteral("Nova, Dana"));
    const QList<qint64> baixes{value(QStringLiteral("SELECT rowid FROM Baixes WHERE licencia = 555")).toLongLong(),
                               value(QStringLiteral("SELECT rowid FROM Baixes WHERE cognoms = 'Serra, Carla'")).toLongLong()};
    const PutBackOutcome back = putBackGymnasts(*db, baixes);
    EXPECT_EQ(back.added.size(), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT Dorsal FROM gim WHERE Licencia = 555")), QStringLiteral("12"));
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Licencia = 555")), QString::fromUtf8("O´Neill, Anna"));
    EXPECT_EQ(text(QStringLiteral("SELECT Dorsal FROM gim WHERE cognoms = 'Serra, Carla'")), QStringLiteral("13"));
    EXPECT_EQ(text(QStringLiteral("SELECT Dataneix FROM gim WHERE cognoms = 'Serra, Carla'")), QStringLiteral("01/01/2012"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Baixes")).toInt(), 0);
}

TEST_F(GymnastEditingTest, WithdrawingTwiceKeepsOneRowAndNamesAloneDoNotMatch)
{
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("Puig, Anna")}, {"licencia", 77}});
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("Vila, Eva")}, {"dataneix", QStringLiteral("02/02/2011")}});
    gymnast(10, QStringLiteral("Puig, Anna"), {{"Licencia", 77}});
    gymnast(11, QStringLiteral("Vila, Eva"), {{"Dataneix", QStringLiteral("03/03/2012")}});
    const QList<qint64> ids{value(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 10")).toLongLong(),
                            value(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 11")).toLongLong()};
    EXPECT_EQ(withdrawGymnasts(*db, ids).withdrawn.size(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Baixes WHERE licencia = 77")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Baixes WHERE cognoms = 'Vila, Eva'")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 0);
}

// A withdrawn gymnast without a licence is the same person as a gymnast of the competition whose
// name, category, birth date and team match, the name compared as the lists compare it, whatever
// its letters: withdrawn again (F8 in the organizer) she adds no second withdrawal, put back
// (Ctrl+A in the withdrawals) she is found already there, and her withdrawal leaves the list with
// nothing added and nothing refused.
TEST_F(GymnastEditingTest, AWithdrawnGymnastIsKnownByHerNameInOtherLetters)
{
    const struct {
        const char* what;
        bool putBack; // Ctrl+A in the withdrawals, else F8 in the organizer
        int withdrawals; // rows of Baixes afterwards
        int gymnasts;    // rows of gim afterwards
    } cases[] = {
        {"withdrawn again", false, 1, 0},
        {"put back while she is in the competition", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Baixes"));
        gymnast(10, QStringLiteral("Puig, Anna"), {{"Categoria", QStringLiteral("Aleví")},
                                                   {"Dataneix", QStringLiteral("01/02/2012")},
                                                   {"Club", QStringLiteral("CG Vic")}});
        insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("PUIG, ANNA")}, {"dorsal", 10},
                                          {"categoria", QStringLiteral("ALEVÍ")}, {"dataneix", QStringLiteral("01/02/2012")},
                                          {"club", QStringLiteral("cg vic")}});
        prompter.clear();
        prompter.script({Answer::Yes});
        if (c.putBack) {
            Baixes w(*db, QStringLiteral("&Baixes"), nullptr);
            ASSERT_TRUE(shownActive(&w));
            w.grid()->setFocus();
            w.grid()->setCurrentIndex(w.model().index(0, 0));
            TypedAhead keys;
            keys.key(Qt::Key_A, Qt::ControlModifier);
            keys.arrive();
            w.close();
            QApplication::processEvents();
            EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().constFirst().text.toStdString();
        } else {
            Form2* w = Form2::open(nullptr, OrganizerPanels{});
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(shownActive(w));
            ASSERT_TRUE(w->selectNumber(QStringLiteral("10")));
            w->SgGim()->setFocus();
            TypedAhead keys;
            keys.key(Qt::Key_F8);
            keys.arrive();
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].text, Texts::get(otext::SureToGiveOutsideGymnast) + QStringLiteral(" PUIG, ANNA ?."));
            w->close();
            QApplication::processEvents();
        }
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Baixes")).toInt(), c.withdrawals);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), c.gymnasts);
    }
}

// Rows of the order of passage still without a number take their gymnast's new number by her name,
// whatever its letters there: opened on a list where no gymnast has a number, the organizer
// numbers them all, and her rows follow her.
TEST_F(GymnastEditingTest, UnnumberedPassageRowsFollowTheirGymnastByHerNameInOtherLetters)
{
    gymnast(0, QStringLiteral("Puig, Anna"));
    gymnast(0, QStringLiteral("Roca, Berta"));
    db->exec(QStringLiteral("INSERT INTO Rot (Num, Nom, Aparell, OrdrePas, Subdivisio, Rotacio) VALUES "
                            "(NULL, 'PUIG, ANNA', 3, 1, 1, '1'), (NULL, 'roca, berta', 3, 2, 1, '1')"));
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shownActive(w));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Dorsal || '/' || cognoms, '|') FROM "
                                  "(SELECT Dorsal, cognoms FROM gim ORDER BY Dorsal)")),
              QStringLiteral("10/Puig, Anna|11/Roca, Berta"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Num, '|') FROM (SELECT Num FROM Rot ORDER BY OrdrePas)")),
              QStringLiteral("10|11"));
    w->close();
    QApplication::processEvents();
}

// A coach brought by her licence gets the name of the master federation whose initials are hers,
// the initials compared as the lists compare them, whatever their letters.
TEST_F(GymnastEditingTest, ACoachsFederationIsFoundByHerInitialsInOtherLetters)
{
    masterPeople();
    {
        auto lists = Database::open(Paths::inProgram(QStringLiteral("General.mdb")));
        lists->exec(QStringLiteral("INSERT INTO Entrenador (Entrenador, club, fed, licencia, fem) VALUES "
                                   "('COACH MINUSCULA', 'CG Vic', 'fcg', 8003, 1)"));
    }
    Entrena w(*db, QStringLiteral("&Entrenadors"), nullptr);
    ASSERT_TRUE(shownActive(&w));
    w.grid()->setFocus();
    TypedAhead keys;
    keys.type(QStringLiteral("8003"));
    keys.key(Qt::Key_Return);
    keys.arrive();
    QTest::qWait(20);
    w.close();
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("SELECT Entrenador || '/' || Federacio || '/' || Fed FROM Entrenador WHERE Licencia = 8003")),
              QStringLiteral("COACH MINUSCULA/Catalana/fcg"));
}

TEST_F(GymnastEditingTest, ScoresTypedInACell)
{
    struct Case {
        const char* typed;
        const char* value;
        bool dropped;
        bool wrong;
    };
    const Case cases[] = {
        {"9", "09.000", false, false},     {"9.5", "09.500", false, false},   {"12", "12.000", false, false},
        {"12.3456", "12.345", false, false}, {"12,5", "12.500", false, false}, {"99.999", "99.999", false, false},
        {"100", "", true, false},         {"0", "0", false, false},          {"", "", false, false},
        {".5", "", false, true},          {"abc", "0", false, false},        {"1e400", "", true, false},
    };
    for (const Case& c : cases) {
        const CellScore s = normaliseCellScore(QString::fromLatin1(c.typed));
        EXPECT_EQ(s.value, QString::fromLatin1(c.value)) << c.typed;
        EXPECT_EQ(s.dropped, c.dropped) << c.typed;
        EXPECT_EQ(s.wrongFormat, c.wrong) << c.typed;
    }

    // In the list: the total follows and results are marked as changed.
    gymnast(10, QStringLiteral("Puig, Anna"), {{"Barra", QStringLiteral("12.000")}});
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    RowTableModel& m = w->gymnasts();
    state().CanviResultats = 0;
    ASSERT_TRUE(m.setData(m.index(0, ColFloor), QStringLiteral("9,5")));
    EXPECT_TRUE(m.postRow(0).ok());
    EXPECT_EQ(text(QStringLiteral("SELECT Terra FROM gim WHERE Dorsal = 10")), QStringLiteral("09.500"));
    EXPECT_EQ(text(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 10")), QStringLiteral(" 21.500"));
    EXPECT_EQ(state().CanviResultats, 1);
}

// The list windows (groups, coaches, withdrawals) give up on Escape what is typed and not yet
// stored, and stay: typed fast, "Grup A" and Escape give up the cell being typed; a name ended
// with Enter and not yet stored is a row pending, which Escape gives up. An Escape with nothing
// pending closes the window, storing nothing. Their ways out (Exit's key Ctrl+S, the close box)
// store the row typed, a cell still being typed included.
TEST_F(GymnastEditingTest, TheListWindowsGiveUpOnEscapeWhatIsTypedAndStoreTheRowTypedOnTheirWayOut)
{
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("SERRA, Carla")}, {"dorsal", 30}});
    for (const ListWindow& c : listWindows()) {
        SCOPED_TRACE(c.name);
        const bool withdrawals = QLatin1String(c.table) == QLatin1String("Baixes");
        std::unique_ptr<TableWindow> w(c.open());
        ASSERT_TRUE(shownActive(w.get()));
        w->grid()->setFocus();
        if (withdrawals)
            w->grid()->setCurrentIndex(w->model().index(0, 0));
        prompter.clear();
        TypedAhead keys;
        if (!withdrawals)
            keys.key(Qt::Key_A, Qt::ControlModifier); // a new row, on its name
        keys.type(QStringLiteral("Grup A"));
        keys.key(Qt::Key_Escape);
        keys.arrive();
        // The withdrawals take no typing: with nothing typed, the first Escape closes the window.
        EXPECT_EQ(w->isVisible(), !withdrawals) << "Escape in a cell gives the cell up";
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("Grup A")), 0);
        if (!withdrawals) {
            keys.key(Qt::Key_Escape);
            keys.arrive();
        }
        EXPECT_FALSE(w->isVisible()) << "with nothing pending Escape closes the window";
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("Grup A")), 0);
        if (withdrawals) {
            EXPECT_EQ(count(c.table, c.field, QStringLiteral("SERRA, Carla")), 1);
            continue;
        }
        w.reset(c.open());
        ASSERT_TRUE(shownActive(w.get()));
        w->grid()->setFocus();
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.type(QStringLiteral("Grup Dos"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_TRUE(w->isVisible());
        EXPECT_GE(w->model().findRow(0, QStringLiteral("Grup Dos")), 0) << "the name went into the window's grid";
        // The ways out store the name being typed.
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.type(QStringLiteral("Grup Tres"));
        keys.key(Qt::Key_S, Qt::ControlModifier);
        keys.arrive();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("Grup Dos")), 1);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("Grup Tres")), 1);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("Grup A")), 0);
        std::unique_ptr<TableWindow> again(c.open());
        ASSERT_TRUE(shownActive(again.get()));
        again->grid()->setFocus();
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.type(QStringLiteral("Grup Quatre"));
        keys.arrive();
        again->close();
        EXPECT_FALSE(again->isVisible());
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("Grup Quatre")), 1);
    }
}

// A name ended with Enter in the groups and coaches windows stays pending until the cursor leaves
// its row: the first Escape gives it up (a stored row takes its name back, a new row goes), the
// second closes the window; an arrow off the row stores it, and so does the window's closing.
TEST_F(GymnastEditingTest, TheListWindowsStoreANameEndedWithEnterOnlyWhenItsRowIsLeft)
{
    struct Case {
        const char* keys;   // "+" Ctrl+A, "\n" Enter, "~" Escape, "_" Down, "^" Up; letters typed
        const char* before; // the names stored once the keys arrived, "|" between them
        bool open;          // the window still open
        const char* after;  // the names stored once the window is closed
    };
    const Case cases[] = {
        {"ZETA\n", "ALFA|BETA", true, "BETA|ZETA"},
        {"ZETA\n~", "ALFA|BETA", true, "ALFA|BETA"},
        {"ZETA\n~~", "ALFA|BETA", false, "ALFA|BETA"},
        {"ZETA\n_", "BETA|ZETA", true, "BETA|ZETA"},
        {"+ZETA\n", "ALFA|BETA", true, "ALFA|BETA|ZETA"},
        {"+ZETA\n~", "ALFA|BETA", true, "ALFA|BETA"},
        {"+ZETA\n~~", "ALFA|BETA", false, "ALFA|BETA"},
        {"+ZETA\n^", "ALFA|BETA|ZETA", true, "ALFA|BETA|ZETA"},
    };
    for (const ListWindow& c : listWindows()) {
        if (QLatin1String(c.table) == QLatin1String("Baixes"))
            continue;
        const QString names = QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%1\" NOT LIKE '(%' ORDER BY \"%1\"")
                                  .arg(QLatin1String(c.field), QLatin1String(c.table));
        const auto stored = [&] {
            QStringList out;
            for (const Row& r : db->select(names))
                out << r[0].toString();
            return out.join(QLatin1Char('|'));
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + k.keys);
            db->exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(c.table)));
            insert(QString::fromLatin1(c.table), {{c.field, QStringLiteral("ALFA")}});
            insert(QString::fromLatin1(c.table), {{c.field, QStringLiteral("BETA")}});
            std::unique_ptr<TableWindow> w(c.open());
            ASSERT_TRUE(shownActive(w.get()));
            w->grid()->setFocus();
            ASSERT_EQ(w->grid()->currentIndex().data().toString(), QStringLiteral("ALFA"));
            TypedAhead keys;
            for (const char* p = k.keys; *p; ++p) {
                switch (*p) {
                case '+': keys.key(Qt::Key_A, Qt::ControlModifier); break;
                case '\n': keys.key(Qt::Key_Return); break;
                case '~': keys.key(Qt::Key_Escape); break;
                case '_': keys.key(Qt::Key_Down); break;
                case '^': keys.key(Qt::Key_Up); break;
                default: keys.type(QString(QLatin1Char(*p))); break;
                }
            }
            keys.arrive();
            EXPECT_EQ(stored(), QString::fromLatin1(k.before));
            EXPECT_EQ(w->isVisible(), k.open);
            w->close();
            QApplication::processEvents();
            EXPECT_EQ(stored(), QString::fromLatin1(k.after));
        }
    }
}

// The withdrawn gymnasts are kept as they were withdrawn: no key or click types into the grid, and
// a letter moves the cursor to no other gymnast.
TEST_F(GymnastEditingTest, TheWithdrawalsGridTakesNoTyping)
{
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("SERRA, Carla")}, {"dorsal", 30}, {"club", QStringLiteral("A")}});
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("QUINTANA, Alba")}, {"dorsal", 31}, {"club", QStringLiteral("B")}});
    const QString before = text(QStringLiteral("SELECT group_concat(cognoms || '/' || dorsal || '/' || club, '|') FROM Baixes"));
    Baixes w(*db, QStringLiteral("&Baixes"), nullptr);
    ASSERT_TRUE(shownActive(&w));
    for (int column : {0, 1, 4}) {
        SCOPED_TRACE(column);
        w.grid()->setFocus();
        w.grid()->setCurrentIndex(w.model().index(0, column));
        TypedAhead keys;
        keys.type(QStringLiteral("QX"));
        keys.key(Qt::Key_Return);
        keys.key(Qt::Key_F2);
        keys.type(QStringLiteral("7"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        const QRect cell = w.grid()->visualRect(w.model().index(0, column));
        QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Y"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.grid()->currentIndex().row(), 0) << "the letters moved to another gymnast";
        EXPECT_EQ(w.grid()->indexWidget(w.grid()->currentIndex()), nullptr) << "a cell opened";
        EXPECT_EQ(w.model().value(0, 0).toString(), QStringLiteral("SERRA, Carla"));
        EXPECT_TRUE(w.model().dirtyRows().isEmpty());
    }
    w.close();
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(cognoms || '/' || dorsal || '/' || club, '|') FROM Baixes")), before);
}

// In the windows whose grids are typed, a frame marks the cell the keys go to, on the selected
// row too, and follows the cursor.
TEST_F(GymnastEditingTest, TheCurrentCellOfATypedGridIsFramed)
{
    insert(QStringLiteral("Grups"), {{"Grup", QStringLiteral("G1")}});
    insert(QStringLiteral("Grups"), {{"Grup", QStringLiteral("G2")}});
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Vidal, Carla")}, {"Equip", QStringLiteral("CG")}});
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Serra, Joana")}, {"Equip", QStringLiteral("CG")}});
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("SERRA, Carla")}, {"dorsal", 30}});
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("PUIG, Anna")}, {"dorsal", 31}});
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("JUTGE U")}});
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("JUTGE D")}});
    gymnast(1, QStringLiteral("ROCA, Ada"));
    gymnast(2, QStringLiteral("VILA, Eva"));
    QList<PeopleWindow> windows = peopleWindows();
    windows.append({"the withdrawals", [this] { return static_cast<QWidget*>(new Baixes(*db, QStringLiteral("&Baixes"), nullptr)); },
                    [](QWidget* w) { return static_cast<Baixes*>(w)->grid(); }, "Baixes", "cognoms"});
    for (const PeopleWindow& c : windows) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_TRUE(shownActive(w));
        QTableView* grid = c.grid(w);
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        const QModelIndex first = grid->model()->index(0, 0);
        const QModelIndex below = grid->model()->index(1, 0);
        ASSERT_TRUE(below.isValid());
        grid->setCurrentIndex(first);
        grid->selectRow(0);
        EXPECT_TRUE(test::cellFramed(grid, first));
        EXPECT_FALSE(test::cellFramed(grid, below));
        grid->setCurrentIndex(below);
        EXPECT_TRUE(test::cellFramed(grid, below));
        EXPECT_FALSE(test::cellFramed(grid, first));
        prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
        closeWindow(w);
    }
}

TEST_F(GymnastEditingTest, GroupsWindowHidesTheReservedRowAndRefusesItsNames)
{
    insert(QStringLiteral("Grups"), {{"Grup", QStringLiteral("(Cap)")}});
    insert(QStringLiteral("Grups"), {{"Grup", QStringLiteral("G1")}});
    Form12 w(*db, QStringLiteral("&Grups"), nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Grups"));
    // The grid and toolbar of the groups, under their own names.
    EXPECT_EQ(w.grid()->objectName(), QStringLiteral("SgGrup"));
    EXPECT_TRUE(w.findChild<QToolBar*>(QStringLiteral("TbGrup")));
    EXPECT_EQ(w.model().rowCount(), 1);
    for (const char* reserved : {"(none)", "(NINGUNO)", "(Cap)"}) {
        const int row = w.model().appendRow();
        EXPECT_FALSE(w.model().setData(w.model().index(row, 0), QString::fromLatin1(reserved))) << reserved;
        w.model().revertRow(row);
    }
    const int row = w.model().appendRow();
    EXPECT_TRUE(w.model().setData(w.model().index(row, 0), QStringLiteral("Nenhum")));
    EXPECT_TRUE(w.model().postRow(row).ok());
    // Delete asks, No keeps every row.
    prompter.script({Answer::No});
    w.grid()->setCurrentIndex(w.model().index(0, 0));
    w.toolbarClicked(2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Grups")).toInt(), 3);
    prompter.script({Answer::Yes});
    w.toolbarClicked(2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Grups")).toInt(), 2);
}

// A file shared between computers in different languages holds the none row in the language of
// the computer that opened it last: the groups window hides it in whichever language it is.
TEST_F(GymnastEditingTest, GroupsWindowHidesTheNoneRowWrittenInAnotherLanguage)
{
    const struct {
        int language;      // the language of this computer
        const char* held;  // the none row as the file holds it
    } cases[] = {{1, "(None)"}, {3, "(Cap)"}, {2, "(Nenhum)"}, {4, "(Ninguno)"}, {1, "(Cap)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 held, language %2").arg(QString::fromUtf8(c.held)).arg(c.language).toStdString());
        Texts::setLanguage(c.language);
        state().TextCap = Texts::get(8);
        db->exec(QStringLiteral("DELETE FROM Grups"));
        insert(QStringLiteral("Grups"), {{"Grup", QString::fromUtf8(c.held)}});
        insert(QStringLiteral("Grups"), {{"Grup", QStringLiteral("G1")}});
        std::unique_ptr<Form12> w(new Form12(*db, QStringLiteral("&Grups"), nullptr));
        ASSERT_TRUE(shownActive(w.get()));
        ASSERT_EQ(w->grid()->model()->rowCount(), 1);
        EXPECT_EQ(w->grid()->model()->index(0, 0).data().toString(), QStringLiteral("G1"));
        w->close();
    }
    Texts::setLanguage(1);
    state().TextCap = Texts::get(8);
}

// A group named as the "none" row of any language is refused, whatever the language shown: opening
// the competition turns every language's none row into the current one, so such a group would
// become a second hidden none row (and, in its own language, vanish from the grid at once).
TEST_F(GymnastEditingTest, GroupsWindowRefusesTheNoneNameOfEveryLanguage)
{
    const struct {
        int language;
        const char* typed;
        bool stored;
    } cases[] = {
        {1, "(Nenhum)", false}, {1, "(nenhum)", false}, {1, "(None)", false},   {1, "(Ninguno)", false},
        {4, "(Nenhum)", false}, {4, "(Cap)", false},    {4, "(NONE)", false},    {3, "(nenhum)", false},
        {2, "(Cap)", false},    {1, "Nenhum", true},    {4, "(Nenhuma)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 in language %2").arg(QString::fromUtf8(c.typed)).arg(c.language).toStdString());
        Texts::setLanguage(c.language);
        state().TextCap = Texts::get(8);
        db->exec(QStringLiteral("DELETE FROM Grups"));
        insert(QStringLiteral("Grups"), {{"Grup", state().TextCap}});
        insert(QStringLiteral("Grups"), {{"Grup", QStringLiteral("G1")}});
        std::unique_ptr<Form12> w(new Form12(*db, QStringLiteral("&Grups"), nullptr));
        ASSERT_TRUE(shownActive(w.get()));
        w->grid()->setFocus();
        w->grid()->setCurrentIndex(w->model().index(0, 0));
        prompter.clear();
        TypedAhead keys;
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.type(QString::fromUtf8(c.typed));
        keys.key(Qt::Key_Return);
        keys.key(Qt::Key_Up); // the cursor leaves the row: a name taken is stored
        keys.arrive();
        // The none row, G1, and the typed group when it was taken.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Grups")).toInt(), c.stored ? 3 : 2);
        EXPECT_EQ(count("Grups", "Grup", QString::fromUtf8(c.typed)),
                  c.stored || QString::fromUtf8(c.typed) == state().TextCap ? 1 : 0);
        EXPECT_TRUE(prompter.asked().isEmpty()) << "refused without a message";
        w->close();
    }
    Texts::setLanguage(1);
    state().TextCap = Texts::get(8);
}

// The coaches, groups and withdrawals windows have a fixed border: no minimise or maximise
// button, and a size the desktop cannot change.
TEST_F(GymnastEditingTest, TheListWindowsHaveAFixedBorder)
{
    for (const ListWindow& c : listWindows()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TableWindow> w(c.open());
        ASSERT_TRUE(shownActive(w.get()));
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        const QSize shown = w->size();
        EXPECT_GE(shown.width(), 620);
        EXPECT_EQ(w->minimumSize(), shown);
        EXPECT_EQ(w->maximumSize(), shown);
        // What the desktop is told: its edges cannot be dragged.
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->minimumSize(), w->windowHandle()->maximumSize());
        w->resize(shown + QSize(200, 150));
        EXPECT_EQ(w->size(), shown);
        w->close();
    }
}

// In the coaches window a team or a federation picked from its list, and Enter in a cell, take
// the cell on the right.
TEST_F(GymnastEditingTest, TheCoachesWindowGoesOnToTheRightAfterAPickOrEnter)
{
    teamsAndFederations(QStringLiteral("Egara"), QStringLiteral("GAM"),
                        QStringLiteral("('Catalana', 'FCG', 1), ('Madrileña', 'FMG', 1)"));
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Vidal, Carla")}});
    Entrena w(*db, QStringLiteral("&Entrenadors"), nullptr);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTableView* grid = w.grid();
    ASSERT_EQ(w.model().rowCount(), 1);
    const auto at = [&](int column) { return w.model().index(0, column); };
    // The list of a cell, opened by the organiser; a key in its dropped list.
    const auto openList = [&](int column) {
        grid->setCurrentIndex(at(column));
        grid->edit(at(column));
        QApplication::processEvents();
        return qobject_cast<QComboBox*>(QApplication::focusWidget());
    };
    // The entry at row picked in the dropped list, with the keys.
    const auto pick = [](QComboBox* list, int row) {
        list->showPopup();
        QApplication::processEvents();
        list->view()->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
        QApplication::processEvents();
    };

    // Enter on the name: the team.
    grid->setFocus();
    grid->setCurrentIndex(at(0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 1);

    // A pick in the dropped list writes it and goes on to the federation.
    QComboBox* teams = openList(1);
    ASSERT_NE(teams, nullptr);
    pick(teams, 1);
    EXPECT_EQ(w.model().value(0, 1).toString(), QStringLiteral("GAM"));
    EXPECT_EQ(grid->currentIndex().column(), 2);

    // The federation, picked the same way, brings its initials and goes on.
    QComboBox* federations = openList(2);
    ASSERT_NE(federations, nullptr);
    pick(federations, 1);
    EXPECT_EQ(w.model().value(0, 2).toString(), QStringLiteral("Madrileña"));
    EXPECT_EQ(w.model().value(0, 3).toString(), QStringLiteral("FMG"));
    EXPECT_EQ(grid->currentIndex().column(), 3);

    // Enter in the initials: the licence. Enter in a closed list takes what it shows and goes on.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 4);
    teams = openList(1);
    ASSERT_NE(teams, nullptr);
    teams->setCurrentIndex(0);
    QTest::keyClick(teams, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.model().value(0, 1).toString(), QStringLiteral("Egara"));
    EXPECT_EQ(grid->currentIndex().column(), 2);
    w.close();
    EXPECT_EQ(text(QStringLiteral("SELECT Equip || '/' || Federacio || '/' || Fed FROM Entrenador")),
              QStringLiteral("Egara/Madrileña/FMG"));
}

// In the coaches window the team and the federation are filled from their dropped lists alone:
// a letter typed on those cells (or on the initials and licence) opens nothing and picks
// nothing, and Enter goes on to the right as in an untouched cell. F4 drops a cell's list down,
// where a letter looks nothing up either, and the entry picked there is written.
TEST_F(GymnastEditingTest, TheCoachesTeamAndFederationTakeNoTyping)
{
    teamsAndFederations();
    Entrena w(*db, QStringLiteral("&Entrenadors"), nullptr);
    ASSERT_TRUE(shownActive(&w));
    QTableView* grid = w.grid();
    grid->setFocus();
    TypedAhead typed;
    typed.key(Qt::Key_A, Qt::ControlModifier);
    typed.type(QStringLiteral("Nova ENTRENADORA"));
    typed.key(Qt::Key_Return);
    typed.type(QStringLiteral("Gc"));
    typed.key(Qt::Key_Return);
    typed.type(QStringLiteral("Lg"));
    typed.key(Qt::Key_Return);
    typed.type(QStringLiteral("L"));
    typed.key(Qt::Key_Return);
    typed.type(QStringLiteral("G1"));
    typed.arrive();
    ASSERT_EQ(w.model().rowCount(), 1);
    EXPECT_EQ(w.model().value(0, 0).toString(), QStringLiteral("Nova ENTRENADORA"));
    for (int column = 1; column <= 4; ++column)
        EXPECT_TRUE(w.model().value(0, column).toString().isEmpty()) << column;
    EXPECT_EQ(grid->currentIndex(), w.model().index(0, 4));
    EXPECT_EQ(QApplication::focusWidget(), grid) << "no cell open";

    // F4 drops the list down, on no entry; the entry reached by the arrows there (the first Down
    // highlights the first entry) is picked with Enter. A letter typed in the dropped list looks
    // no entry up: the one the arrows reached is picked.
    const struct {
        int column;
        const char* letter; // the first letter of the entry before the one reached
    } drops[] = {{1, "C"}, {2, "G"}};
    for (const auto& [column, letter] : drops) {
        SCOPED_TRACE(column);
        TypedAhead drop;
        dropWithF4(grid, w.model().index(0, column), drop);
        drop.key(Qt::Key_Down);
        drop.key(Qt::Key_Down);
        drop.type(QString::fromLatin1(letter));
        drop.key(Qt::Key_Return);
        afterPopup(drop, &w);
        drop.arrive();
    }
    w.close();
    EXPECT_EQ(text(QStringLiteral("SELECT Equip || '/' || Federacio || '/' || Fed FROM Entrenador")),
              QStringLiteral("GA Tarragona/Lleida/LLE"));
}

// The team and federation lists of the coaches window, dropped down, look no entry up by a
// letter, as those cells take no typing: the letters are dropped, the first Down still highlights
// the first entry, and Enter writes that one (not an entry the letter would have highlighted).
TEST_F(GymnastEditingTest, TheCoachesDroppedListsLookNoEntryUpByALetter)
{
    teamsAndFederations();
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Vidal, Carla")}});
    Entrena w(*db, QStringLiteral("&Entrenadors"), nullptr);
    ASSERT_TRUE(shownActive(&w));
    QTableView* grid = w.grid();
    ASSERT_EQ(w.model().rowCount(), 1);

    struct Case {
        int column;
        const char* letters; // typed in the dropped list
        const char* written; // the entry Down then Enter writes
    };
    // Teams: "CG Lleida", "GA Tarragona"; federations: "Girona", "Lleida".
    const Case cases[] = {
        {1, "g", "CG Lleida"},
        {1, "GA T", "CG Lleida"},
        {1, "t", "CG Lleida"},
        {2, "l", "Girona"},
        {2, "Ll", "Girona"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letters) + " in column " + std::to_string(c.column));
        w.model().setValue(0, c.column, QVariant());
        if (c.column == 2)
            w.model().setValue(0, 3, QVariant());
        TypedAhead drop;
        dropWithF4(grid, w.model().index(0, c.column), drop);
        drop.type(QString::fromUtf8(c.letters));
        drop.key(Qt::Key_Down);
        drop.key(Qt::Key_Return);
        afterPopup(drop, &w);
        drop.arrive();
        EXPECT_EQ(w.model().value(0, c.column).toString(), QString::fromUtf8(c.written));
    }
    w.close();
    EXPECT_EQ(text(QStringLiteral("SELECT Equip || '/' || Federacio || '/' || Fed FROM Entrenador")),
              QStringLiteral("CG Lleida/Girona/GIR"));
}

// A coach's name emptied in its cell is undone together with the rest of the row's typing (here
// the team emptied with Delete), and the cursor waits in the name column of that row, whether the
// cell was ended with Enter or with Tab; nothing of it reaches the file.
TEST_F(GymnastEditingTest, AnEmptiedCoachNameIsUndoneAndTheCursorStaysOnTheName)
{
    const struct {
        const char* name;
        Qt::Key ending;
    } cases[] = {{"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM Entrenador"));
        insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Vidal, Carla")}, {"Equip", QStringLiteral("CG")}});
        insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Serra, Joana")}, {"Equip", QStringLiteral("GAM")}});
        Entrena w(*db, QStringLiteral("&Entrenadors"), nullptr);
        ASSERT_TRUE(shownActive(&w));
        QTableView* grid = w.grid();
        grid->setFocus();
        ASSERT_EQ(w.model().value(0, 0).toString(), QStringLiteral("Vidal, Carla"));
        TypedAhead typed;
        typed.key(Qt::Key_Right);
        typed.key(Qt::Key_Delete);
        typed.key(Qt::Key_Home);
        typed.key(Qt::Key_F2);
        typed.key(Qt::Key_End);
        typed.key(Qt::Key_Home, Qt::ShiftModifier);
        typed.key(Qt::Key_Backspace);
        typed.key(c.ending);
        typed.arrive();
        EXPECT_EQ(grid->currentIndex(), w.model().index(0, 0));
        EXPECT_EQ(w.model().value(0, 0).toString(), QStringLiteral("Vidal, Carla"));
        EXPECT_EQ(w.model().value(0, 1).toString(), QStringLiteral("CG")) << "the team emptied before is back";
        // A name typed next goes into that name cell.
        TypedAhead again;
        again.type(QStringLiteral("Puig, Rosa"));
        again.key(Qt::Key_Down);
        again.arrive();
        w.close();
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Entrenador || '/' || ifnull(Equip, ''), ';') FROM "
                                      "(SELECT * FROM Entrenador ORDER BY rowid)")),
                  QStringLiteral("Puig, Rosa/CG;Serra, Joana/GAM"));
    }
}

// New (the button or Ctrl+A) in the grids of the competition's people: after a row with a name
// the row is stored and a new row started, in the name column; on that empty new row New starts
// no second one; once a name is typed there, New stores it and starts the next.
TEST_F(GymnastEditingTest, NewStartsOneNewRowAfterARowWithAName)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"), QStringLiteral("0"));
    gymnast(10, QStringLiteral("Puig, Anna"));
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Vila, Rosa")}, {"NumAparell", 1}, {"Aparell", QStringLiteral("Salt")}});
    insert(QStringLiteral("Grups"), {{"Grup", QStringLiteral("G1")}});
    struct Window {
        const char* name;
        std::function<QWidget*()> open;
        std::function<QTableView*(QWidget*)> grid;
        std::function<RowTableModel*(QWidget*)> model;
        std::function<void(QWidget*)> pressNew;
        const char* table;
        const char* typed;
    };
    const Window windows[] = {
        {"the organizer's gymnast list", [] { return static_cast<QWidget*>(Form2::open(nullptr, OrganizerPanels{})); },
         [](QWidget* w) { return static_cast<Form2*>(w)->SgGim(); },
         [](QWidget* w) { return qobject_cast<RowTableModel*>(static_cast<Form2*>(w)->SgGim()->model()); },
         [](QWidget* w) { static_cast<Form2*>(w)->menuItem(QStringLiteral("MnuEditarAfegir"))->trigger(); }, "gim",
         "Roca, Berta"},
        {"the judges panel", [] { return static_cast<QWidget*>(new Form14(QStringLiteral("&Jutges"))); },
         [](QWidget* w) { return w->findChild<QTableView*>(QStringLiteral("SgJut")); },
         [](QWidget* w) { return static_cast<Form14*>(w)->model(); },
         [](QWidget* w) { QTest::keyClick(w->findChild<QTableView*>(QStringLiteral("SgJut")), Qt::Key_A, Qt::ControlModifier); },
         "Jutges", "Serra, Clara"},
        {"the groups window", [this] { return static_cast<QWidget*>(new Form12(*db, QStringLiteral("&Grups"), nullptr)); },
         [](QWidget* w) { return static_cast<Form12*>(w)->grid(); },
         [](QWidget* w) { return &static_cast<Form12*>(w)->model(); },
         [](QWidget* w) { QTest::keyClick(static_cast<Form12*>(w)->grid(), Qt::Key_A, Qt::ControlModifier); }, "Grups", "G2"},
    };
    for (const Window& c : windows) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::setActiveWindow(w);
        QTableView* grid = c.grid(w);
        RowTableModel* model = c.model(w);
        ASSERT_TRUE(grid && model);
        const int rows = model->rowCount();
        ASSERT_GE(rows, 1);
        grid->setFocus();
        grid->setCurrentIndex(model->index(0, 0)); // a row with a name
        c.pressNew(w);
        QApplication::processEvents();
        ASSERT_EQ(model->rowCount(), rows + 1);
        const int added = grid->currentIndex().row();
        EXPECT_TRUE(model->isNewRow(added));
        EXPECT_EQ(grid->currentIndex().column(), 0) << "the name column";
        // New again on the empty new row: no second one.
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != grid && grid->isAncestorOf(editor))
            QTest::keyClick(editor, Qt::Key_Escape); // the cell opened for the name, left empty
        grid->setFocus();
        c.pressNew(w);
        QApplication::processEvents();
        EXPECT_EQ(model->rowCount(), rows + 1);
        EXPECT_EQ(grid->currentIndex().row(), added);
        // A name typed there: New stores her and starts the next row.
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != grid && grid->isAncestorOf(editor))
            QTest::keyClick(editor, Qt::Key_Escape);
        ASSERT_TRUE(model->setData(model->index(added, 0), QString::fromUtf8(c.typed)));
        grid->setFocus();
        c.pressNew(w);
        QApplication::processEvents();
        EXPECT_EQ(model->rowCount(), rows + 2);
        const QString nameField = QString::fromLatin1(c.table) == QLatin1String("gim") ? QStringLiteral("cognoms")
                                  : QString::fromLatin1(c.table) == QLatin1String("Jutges") ? QStringLiteral("Nom")
                                                                                             : QStringLiteral("Grup");
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?").arg(QLatin1String(c.table), nameField),
                        {QString::fromUtf8(c.typed)})
                      .toInt(),
                  1);
        const bool organizer = qobject_cast<Form2*>(w) != nullptr; // it goes as it closes
        w->close();
        QApplication::processEvents();
        if (!organizer)
            delete w;
    }
}

// The coaches, the groups and the judges keep a line for a new row below their last row: a name
// typed right after an empty window opens has a row to go to, and Down from the last row goes on
// to a new line (Down there stays), where the name typed next never replaces the row above.
TEST_F(GymnastEditingTest, ListWindowsKeepALineForANewRowBelowTheLast)
{
    const struct {
        const char* what;
        const char* stored; // the row the window opens on ("" an empty table)
        QString keys;       // "↓" Down
        QStringList names;  // each once in the table afterwards
    } cases[] = {
        {"an empty table", "", QStringLiteral("ZETA UNA↓ZETA DUES↓"), {QStringLiteral("ZETA UNA"), QStringLiteral("ZETA DUES")}},
        {"Down from the last row", "ALFA", QStringLiteral("↓↓ZETA TRES↓"), {QStringLiteral("ALFA"), QStringLiteral("ZETA TRES")}},
    };
    for (const PeopleWindow& c : peopleWindows().mid(1)) {
        const QString table = QString::fromLatin1(c.table);
        const QString field = QString::fromLatin1(c.field);
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.what);
            db->exec(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" <> ? OR \"%2\" IS NULL").arg(table, field), {state().TextCap});
            if (*k.stored)
                insert(table, {{c.field, QString::fromLatin1(k.stored)}});
            QWidget* w = c.open();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(shownActive(w));
            c.grid(w)->setFocus();
            TypedAhead keys;
            keys.spelled(k.keys);
            keys.arrive();
            closeWindow(w);
            for (const QString& name : k.names)
                EXPECT_EQ(count(c.table, c.field, name), 1) << name.toStdString();
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" <> ? OR \"%2\" IS NULL").arg(table, field),
                            {state().TextCap})
                          .toInt(),
                      k.names.size())
                << "no other row stored";
        }
    }
}

// Licences typed one after another (each with its Enter, all at once): each brings her person
// from the master lists into a row of her own. The row looked up is stored and the cursor goes
// on to a new row, so that the next licence never replaces the person just taken.
TEST_F(GymnastEditingTest, LicencesTypedOneAfterAnotherEachBringTheirOwnRow)
{
    masterPeople();
    gymnast(10, QStringLiteral("PUIG, Anna"));
    const QList<PeopleWindow> windows = peopleWindows().mid(0, 2);
    const struct {
        QStringList licences, names;
    } typed[] = {{{"9001", "9002"}, {"MASTER UNA", "MASTER DUES"}}, {{"8001", "8002"}, {"COACH X", "COACH Y"}}};
    for (int i = 0; i < windows.size(); ++i) {
        const PeopleWindow& c = windows[i];
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(shownActive(w));
        c.grid(w)->setFocus();
        TypedAhead keys;
        keys.key(Qt::Key_A, Qt::ControlModifier);
        for (const QString& licence : typed[i].licences) {
            keys.type(licence);
            keys.key(Qt::Key_Return);
        }
        keys.arrive();
        for (const QString& name : typed[i].names)
            EXPECT_EQ(count(c.table, c.field, name), 1) << name.toStdString();
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("9002")) + count(c.table, c.field, QStringLiteral("8002")), 0);
        closeWindow(w);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Entrenador")).toInt(), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Dorsal) FROM (SELECT Dorsal FROM gim ORDER BY Dorsal)")),
              QStringLiteral("10,11,12"));
}

// A licence refused, then the right one, each with its Enter, typed at once after New, the
// refusal told in a real message box and answered by the Enter typed next: the refusal gives up
// what was typed (nothing of it stored, no number spent on it) and leaves the cursor on the new
// line, so that the right licence brings her person into a row of her own, with the next number.
// The person stored before keeps her name, number, licence and scores, and her rows of the order
// of passage keep her name.
TEST_F(GymnastEditingTest, ARefusedLicenceLeavesTheCursorOnTheNewLine)
{
    masterPeople();
    struct ToldBoxes : MessageBoxPrompter {
        void warning(const QString& title, const QString& text) override
        {
            told << title + QLatin1Char('|') + text;
            MessageBoxPrompter::warning(title, text);
        }
        void error(const QString& title, const QString& text) override
        {
            told << title + QLatin1Char('|') + text;
            MessageBoxPrompter::error(title, text);
        }
        QStringList told;
    };
    const QList<PeopleWindow> windows = peopleWindows().mid(0, 2);
    const struct {
        const char* what;
        int window;
        const char* refused;
        int refusal; // its text
        const char* right;
        const char* taken;  // the person the right licence brings
        const char* stored; // the person stored before, who stays as she was
    } cases[] = {
        {"gymnasts, a licence the master lists lack", 0, "7777", otext::NoGymnastWithCode, "9002", "MASTER DUES",
         "VALLS TORRES, Xènia"},
        {"gymnasts, a licence already in the competition", 0, "9001", otext::CodeAlreadyHere, "9002", "MASTER DUES",
         "VALLS TORRES, Xènia"},
        {"coaches, a licence the master lists lack", 1, "9999", otext::NoTrainerWithCode, "8002", "COACH Y", "TOMÀS, Clara"},
        // A code of 0 is no licence: the master person without one is not brought in by it.
        {"gymnasts, a code of 0", 0, "0", otext::NoGymnastWithCode, "9002", "MASTER DUES", "VALLS TORRES, Xènia"},
        {"coaches, a code of 0", 1, "0", otext::NoTrainerWithCode, "8002", "COACH Y", "TOMÀS, Clara"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Rot"));
        db->exec(QStringLiteral("DELETE FROM Entrenador"));
        gymnast(122, QStringLiteral("VALLS TORRES, Xènia"),
                {{"Licencia", 9001}, {"Barra", QStringLiteral("13.100")}, {"Total", QStringLiteral(" 43.100")}});
        rot(122, QStringLiteral("VALLS TORRES, Xènia"), 3, 1);
        insert(QStringLiteral("Entrenador"),
               {{"Entrenador", QStringLiteral("TOMÀS, Clara")}, {"Equip", QStringLiteral("CG Vic")}, {"Licencia", 8001}});
        const PeopleWindow& window = windows[c.window];
        QWidget* w = window.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(shownActive(w));
        window.grid(w)->setFocus();
        ToldBoxes boxes;
        {
            PrompterScope scope(boxes);
            // Once the refusal's message is up: its OK, and the right licence with its Enter, typed
            // at once after it.
            const QString right = QString::fromLatin1(c.right);
            std::function<void(int)> answer = [&answer, right](int triesLeft) {
                QTimer::singleShot(10, [&answer, right, triesLeft] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box || !box->isActiveWindow()) {
                        if (triesLeft > 0)
                            answer(triesLeft - 1);
                        return;
                    }
                    DesktopKeys keys;
                    keys.key(Qt::Key_Return);
                    keys.type(right);
                    keys.key(Qt::Key_Return);
                });
            };
            answer(300);
            DesktopKeys keys;
            keys.key(Qt::Key_A, Qt::ControlModifier);
            keys.type(QString::fromLatin1(c.refused));
            keys.key(Qt::Key_Return);
            ASSERT_TRUE(DesktopKeys::arrive());
            QTest::qWait(50);
            ASSERT_TRUE(DesktopKeys::arrive());
        }
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "a message is left open";
        EXPECT_EQ(boxes.told, QStringList{Texts::get(otext::ControlCodes) + QLatin1Char('|') + Texts::get(c.refusal)});
        EXPECT_EQ(count(window.table, window.field, QString::fromUtf8(c.taken)), 1);
        EXPECT_EQ(count(window.table, window.field, QString::fromUtf8(c.stored)), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(window.table))).toInt(), 2);
        closeWindow(w);
        EXPECT_EQ(text(QStringLiteral("SELECT Dorsal || '/' || Licencia || '/' || Barra || '/' || Total FROM gim "
                                      "WHERE cognoms = 'VALLS TORRES, Xènia'")),
                  QStringLiteral("122/9001/13.100/ 43.100"));
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Nom) FROM Rot")), QStringLiteral("VALLS TORRES, Xènia"));
        EXPECT_EQ(text(QStringLiteral("SELECT Licencia FROM Entrenador WHERE Entrenador = 'TOMÀS, Clara'")),
                  QStringLiteral("8001"));
        if (c.window == 0) {
            EXPECT_EQ(text(QStringLiteral("SELECT Dorsal FROM gim WHERE cognoms = 'MASTER DUES'")), QStringLiteral("123"))
                << "the next number";
        }
    }
}

// New and Delete typed in a cell being edited: New stores the cell typed and starts the next
// row (two names typed with Ctrl+A between them are two rows, and the rows left behind are not
// selected); Delete gives the cell up, storing nothing of it: the windows that delete a row being
// typed ask about it as it is stored (No keeps it so), the gymnast list deletes nothing.
TEST_F(GymnastEditingTest, NewAndDeleteTypedInACellBeingEdited)
{
    for (const PeopleWindow& c : peopleWindows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(shownActive(w));
        QTableView* grid = c.grid(w);
        const int row = typeTwoPeople(grid);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("ZETA UNA")), 1);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("ZETA DUES")), 1);
        // The Ctrl of each New chose no rows: a Delete next would be about one row at most.
        EXPECT_LE(grid->selectionModel()->selectedRows().size(), 1);

        // Ctrl+E in the name cell of a stored row being typed: the cell is given up first, then
        // the deletion asks about the row as stored (the gymnast list asks nothing, deletes
        // nothing and goes to its last row).
        auto* model = grid->model();
        ASSERT_GE(row, 0);
        prompter.clear();
        const bool gymnasts = QLatin1String(c.table) == QLatin1String("gim");
        prompter.script({Answer::Ok, Answer::No});
        TypedAhead keys;
        typeAfterName(grid, row, keys);
        keys.key(Qt::Key_E, Qt::ControlModifier);
        keys.arrive();
        if (gymnasts) {
            EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        } else {
            ASSERT_EQ(prompter.asked().size(), 1) << "Delete asks, and only about the row as stored";
            EXPECT_EQ(prompter.asked().last().title, Texts::get(otext::ControlDelete));
            EXPECT_TRUE(prompter.asked().last().text.contains(QStringLiteral("ZETA UNA ?.")))
                << prompter.asked().last().text.toStdString();
        }
        EXPECT_EQ(model->index(row, 0).data().toString(), QStringLiteral("ZETA UNA"));
        EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr) << "the cell is closed";
        prompter.clear();
        prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
        closeWindow(w);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("ZETA UNA")), 1);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("ZETA UNA B")), 0);
    }
}

// A stored name changed in a window over a grid of people and ended with Tab is pending: the cell
// is stored in the grid and the row is not left. Escape (a first one gives up the cell Tab opened)
// gives the row up: the name is back as stored and the window stays; leaving the row afterwards,
// or closing the window, stores nothing of it. (The groups have one column: Tab leaves the grid.)
TEST_F(GymnastEditingTest, EscapeGivesUpAStoredRowChangedAndNotYetLeft)
{
    for (const PeopleWindow& c : peopleWindows()) {
        if (QLatin1String(c.table) == QLatin1String("Grups"))
            continue;
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(shownActive(w));
        QTableView* grid = c.grid(w);
        const int row = typeTwoPeople(grid);
        ASSERT_EQ(count(c.table, c.field, QStringLiteral("ZETA UNA")), 1);
        auto* model = grid->model();
        ASSERT_GE(row, 0);
        prompter.clear();
        TypedAhead keys;
        typeAfterName(grid, row, keys);
        keys.key(Qt::Key_Tab);
        keys.arrive();
        ASSERT_EQ(model->index(row, 0).data().toString(), QStringLiteral("ZETA UNA B")) << "the cell stored in the grid";
        prompter.clear(); // what the cell told as it was stored (the gymnast list names the change)
        // The cell Tab opened has nothing typed in it: in the windows kept open on a pending row
        // its Escape is the row's at once; in the organizer's list it closes the cell alone.
        if (QWidget* focus = QApplication::focusWidget();
            qobject_cast<Form2*>(w) && focus && grid->viewport()->isAncestorOf(focus)) {
            keys.key(Qt::Key_Escape);
            keys.arrive();
        }
        keys.key(Qt::Key_Escape);
        keys.arrive();
        EXPECT_TRUE(w->isVisible()) << "Escape on a row pending leaves the window open";
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        EXPECT_EQ(model->index(row, 0).data().toString(), QStringLiteral("ZETA UNA")) << "the name as stored";
        grid->setCurrentIndex(model->index(row == 0 ? 1 : 0, 0)); // the row left
        QApplication::processEvents();
        prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
        closeWindow(w);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("ZETA UNA")), 1);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("ZETA UNA B")), 0);
    }
}

// A command answered No, or one that found nothing to do, leaves the cursor on its row in the
// name column, where the next keys typed are meant to go.
TEST_F(GymnastEditingTest, AQuestionAnsweredNoLeavesTheCursorInTheNameColumn)
{
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Categoria", QStringLiteral("Aleví")}});
    gymnast(11, QStringLiteral("ROCA, Berta"), {{"Categoria", QStringLiteral("Aleví")}});
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Vidal, Carla")}, {"Equip", QStringLiteral("CG")}});
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Serra, Joana")}, {"Equip", QStringLiteral("CG")}});
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Vila, Rosa")}, {"NumAparell", 1}, {"Aparell", QStringLiteral("Salt")}});
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Mas, Pia")}, {"NumAparell", 1}, {"Aparell", QStringLiteral("Salt")}});
    const QList<PeopleWindow> windows = peopleWindows();
    const struct {
        int window;
        Qt::Key key;
        int column;
    } cases[] = {{0, Qt::Key_E, ColCategory}, {0, Qt::Key_F8, ColCategory}, {1, Qt::Key_E, 1}, {3, Qt::Key_E, 2}};
    for (const auto& c : cases) {
        const PeopleWindow& window = windows[c.window];
        SCOPED_TRACE(std::string(window.name) + (c.key == Qt::Key_F8 ? ", F8" : ", Ctrl+E"));
        QWidget* w = window.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(shownActive(w));
        QTableView* grid = window.grid(w);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, c.column));
        prompter.clear();
        prompter.script({Answer::No});
        TypedAhead keys;
        keys.key(c.key, c.key == Qt::Key_F8 ? Qt::NoModifier : Qt::ControlModifier);
        keys.arrive();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(grid->currentIndex().column(), 0);
        EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
        EXPECT_EQ(grid->model()->rowCount(), 2) << "nothing deleted";
        prompter.clear();
        prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
        closeWindow(w);
    }
}

// A new row begun in the list and given up, by every way there is to give it up: the count of
// gymnasts below the list follows, back to the gymnasts stored.
TEST_F(GymnastEditingTest, TheGymnastCountFollowsANewRowGivenUp)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"), QStringLiteral("0"));
    masterPeople();
    gymnast(10, QStringLiteral("PUIG, Anna"));
    gymnast(11, QStringLiteral("ROCA, Berta"));
    struct Case {
        const char* what;
        QString typed;
        QList<Qt::Key> then;
        QList<Answer> answers;
    };
    const Case cases[] = {
        {"Ctrl+E", QStringLiteral("ZETA"), {}, {}},
        {"Escape twice", QStringLiteral("ZETA"), {Qt::Key_Escape, Qt::Key_Escape}, {}},
        {"a licence the master lists lack", QStringLiteral("7777"), {Qt::Key_Return}, {Answer::Ok}},
        {"the name typed and rubbed out", QStringLiteral("Z"), {Qt::Key_Backspace, Qt::Key_Return}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form2* w = Form2::open(nullptr, OrganizerPanels{});
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(shownActive(w));
        QTableView* grid = w->SgGim();
        auto* total = w->findChild<QLabel*>(QStringLiteral("PnTotal"));
        ASSERT_NE(total, nullptr);
        const QString stored = Texts::get(otext::GymnastCount) + QStringLiteral("2");
        ASSERT_EQ(total->text(), stored);
        grid->setFocus();
        prompter.clear();
        prompter.script(c.answers);
        TypedAhead keys;
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.type(c.typed);
        if (c.then.isEmpty())
            keys.key(Qt::Key_E, Qt::ControlModifier);
        for (Qt::Key k : c.then)
            keys.key(k);
        keys.arrive();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 2);
        for (int r = 2; r < grid->model()->rowCount(); ++r)
            EXPECT_TRUE(grid->model()->index(r, ColName).data().toString().isEmpty()) << "at most the empty new line";
        EXPECT_EQ(total->text(), stored);
        prompter.clear();
        prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
        closeWindow(w);
    }
}

// A withdrawn gymnast put back while another gymnast of the competition has her name is refused
// as her name typed in the list would be: she stays withdrawn, and the others put back with her go.
TEST_F(GymnastEditingTest, PuttingBackAGymnastWhoseNameIsTakenIsRefused)
{
    gymnast(132, QStringLiteral("QUINTANA RIU, Alba"), {{"Categoria", QStringLiteral("Aleví")}});
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("Quintana Riu, Alba")}, {"categoria", QStringLiteral("Infantil")},
                                      {"dorsal", 190}});
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("SALA, Marta")}, {"dorsal", 191}});
    Baixes w(*db, QStringLiteral("Baixes de la &competició"), nullptr);
    ASSERT_TRUE(shownActive(&w));
    w.grid()->setFocus();
    w.grid()->selectAll();
    TypedAhead keys;
    keys.key(Qt::Key_A, Qt::ControlModifier);
    keys.arrive();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompter.asked()[0].title, Texts::get(otext::ControlOfName));
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(otext::TheGymnast) + QStringLiteral(" Quintana Riu, Alba ") +
                                            Texts::get(otext::AlreadyInCompetition));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE cognoms LIKE 'quintana riu, alba'")).toInt(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM Baixes")), QStringLiteral("Quintana Riu, Alba"));
    EXPECT_EQ(w.model().rowCount(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Dorsal FROM gim WHERE cognoms = 'SALA, Marta'")), QStringLiteral("191"));
    EXPECT_TRUE(w.putBack());
}

// Gymnasts put back from the withdrawals window (Ctrl+A) leave its grid on the row that took the
// place of the first of them (the now-last row when they were the last), so that the Ctrl+E typed
// right after it asks about that row.
TEST_F(GymnastEditingTest, AfterAPutBackTheWithdrawalsGridStandsOnTheRowThatTookItsPlace)
{
    const struct {
        const char* what;
        QList<int> putBack;     // rows of the grid, ordered by team
        const char* asked;      // the gymnast Ctrl+E asks about next
    } cases[] = {
        {"the first", {0}, "BOIX, Berta"},
        {"one in the middle", {1}, "COLL, Carla"},
        {"the last", {2}, "BOIX, Berta"},
        {"the last two", {1, 2}, "ABAD, Anna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM Baixes"));
        db->exec(QStringLiteral("DELETE FROM gim"));
        insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("ABAD, Anna")}, {"dorsal", 30}, {"club", QStringLiteral("A")}});
        insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("BOIX, Berta")}, {"dorsal", 31}, {"club", QStringLiteral("B")}});
        insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("COLL, Carla")}, {"dorsal", 32}, {"club", QStringLiteral("C")}});
        Baixes w(*db, QStringLiteral("Baixes de la &competició"), nullptr);
        ASSERT_TRUE(shownActive(&w));
        QTableView* grid = w.grid();
        grid->setFocus();
        grid->setCurrentIndex(w.model().index(c.putBack.first(), 0));
        grid->clearSelection();
        for (int r : c.putBack)
            grid->selectionModel()->select(w.model().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        prompter.clear();
        prompter.script({Answer::No});
        TypedAhead keys;
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.key(Qt::Key_E, Qt::ControlModifier);
        keys.arrive();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), c.putBack.size());
        ASSERT_EQ(prompter.asked().size(), 1) << "Ctrl+E asks";
        EXPECT_EQ(prompter.asked()[0].text,
                  Texts::get(otext::SureToDeleteGymnast) + QLatin1Char(' ') + QString::fromLatin1(c.asked).toUpper() + QStringLiteral(" ?."));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Baixes")).toInt(), 3 - c.putBack.size()) << "answered No";
        w.close();
    }
}

// Gymnasts put back from the withdrawals window opened from the organizer, typed there (Ctrl+A,
// then Ctrl+S to leave, its Ctrl still held): the organizer's list stands on the last one put back,
// and the Ctrl+E typed next asks about her alone.
TEST_F(GymnastEditingTest, AfterAPutBackTheOrganizersListStandsOnTheGymnastPutBack)
{
    gymnast(10, QStringLiteral("Puig, Anna"));
    gymnast(11, QStringLiteral("Roca, Berta"));
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("Abad, Eva")}, {"dorsal", 30}, {"club", QStringLiteral("A")}});
    insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("Serra, Carla")}, {"dorsal", 31}, {"club", QStringLiteral("B")}});
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"Serra, Carla", "Abad, Eva"}) {
        SCOPED_TRACE(name);
        w->SgGim()->setFocus();
        ASSERT_TRUE(w->selectNumber(QStringLiteral("11")));
        QApplication::processEvents();
        // Once the window is up and active: the gymnast's row chosen, then the keys.
        std::function<void(int)> whenUp = [&whenUp, name](int triesLeft) {
            auto* window = qobject_cast<Baixes*>(QApplication::activeModalWidget());
            if (!window || !window->isActiveWindow()) {
                if (triesLeft > 0)
                    QTimer::singleShot(10, [&whenUp, triesLeft] { whenUp(triesLeft - 1); });
                else if (window)
                    window->reject();
                return;
            }
            moveCursor(window->grid(), window->model().index(window->model().findRow(0, QString::fromUtf8(name)), 0));
            auto* keys = new TypedAhead; // goes with the window
            keys->setParent(window);
            keys->key(Qt::Key_A, Qt::ControlModifier);
            keys->key(Qt::Key_S, Qt::ControlModifier);
        };
        QTimer::singleShot(10, [&whenUp] { whenUp(300); });
        w->menuItem(QStringLiteral("MnuBlocVisual"))->trigger();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "the window is closed";
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE cognoms = ?"), {QString::fromUtf8(name)}).toInt(), 1);
        EXPECT_EQ(w->gymnasts().value(w->SgGim()->currentIndex().row(), ColName).toString(), QString::fromUtf8(name));
        prompter.clear();
        prompter.script({Answer::No});
        TypedAhead keys;
        keys.key(Qt::Key_E, Qt::ControlModifier);
        keys.arrive();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text, Texts::get(otext::SureToDeleteGymnast) + QLatin1Char(' ') +
                                                QString::fromUtf8(name).toUpper() + QStringLiteral(" ?."));
    }
}

// The first gymnast typed into an empty list makes the order of passage available at once (its
// menu item and button 7), not at the window's next activation; a line only being typed does not.
TEST_F(GymnastEditingTest, TheFirstGymnastTypedMakesTheOrderOfPassageAvailable)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"), QStringLiteral("0"));
    organizerWindows().orderOfPassage = [](QWidget*) { return OrganizerActivation::None; };
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QApplication::processEvents();
    QAction* item = w->menuItem(QStringLiteral("MnuFitxerRotacio"));
    QAction* button = w->mantenButton(7);
    ASSERT_TRUE(item && button);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(button->isEnabled());

    w->menuItem(QStringLiteral("MnuEditarAfegir"))->trigger();
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && w->SgGim()->isAncestorOf(editor) && editor != w->SgGim());
    QTest::keyClicks(editor, QStringLiteral("Puig, Anna"));
    EXPECT_FALSE(item->isEnabled()) << "a name being typed is no gymnast yet";
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE cognoms = 'Puig, Anna'")).toInt(), 1);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

// A row edited in the list is judged again against the selection's criterion at once: a gymnast
// who leaves it leaves the count and the walk of Enter, one who joins it is counted and walked to.
TEST_F(GymnastEditingTest, AnEditedRowIsJudgedAgainstTheSelection)
{
    gymnast(10, QStringLiteral("Puig, Anna"), {{"Categoria", QStringLiteral("Aleví")}, {"Barra", QStringLiteral("13.000")}});
    gymnast(11, QStringLiteral("Roca, Berta"), {{"Categoria", QStringLiteral("Aleví")}, {"Barra", QStringLiteral("12.000")}});
    gymnast(12, QStringLiteral("Sala, Carla"), {{"Categoria", QStringLiteral("Benjamí")}});
    gymnast(13, QStringLiteral("Vidal, Dolors"), {{"Categoria", QStringLiteral("Aleví")}, {"Barra", QStringLiteral("12.800")}});
    struct Case {
        const char* what;
        const char* field;
        int column;
        int op;
        const char* value;
        int edited;           // the gymnast whose cell changes
        const char* typed;    // typed into her cell by the keys, then Enter
        QStringList walked;   // the names Enter walks to, from the first row, once around
    };
    const Case cases[] = {
        {"beam >= 12.500, a score typed below it", "Barra", ColBeam, 2, "12.500", 13, "11.9",
         {QStringLiteral("Puig, Anna")}},
        {"beam >= 12.500, a score typed above it", "Barra", ColBeam, 2, "12.500", 11, "12.6",
         {QStringLiteral("Puig, Anna"), QStringLiteral("Roca, Berta"), QStringLiteral("Vidal, Dolors")}},
        {"Aleví, one changed to Benjamí", "Categoria", ColCategory, 0, "Aleví", 11, "Benjamí",
         {QStringLiteral("Puig, Anna"), QStringLiteral("Vidal, Dolors")}},
        {"Aleví, one changed to it", "Categoria", ColCategory, 0, "Aleví", 12, "Aleví",
         {QStringLiteral("Puig, Anna"), QStringLiteral("Roca, Berta"), QStringLiteral("Sala, Carla"),
          QStringLiteral("Vidal, Dolors")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE gim SET Categoria = 'Aleví' WHERE Dorsal <> 12"));
        db->exec(QStringLiteral("UPDATE gim SET Categoria = 'Benjamí' WHERE Dorsal = 12"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = '12.800' WHERE Dorsal = 13"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = '12.000' WHERE Dorsal = 11"));
        ProgramState& s = state();
        s.OrdreLlistat = QStringLiteral("1");
        s.SeleccioCamp = QString::fromLatin1(c.field);
        s.SeleccioOperador = static_cast<qint16>(c.op);
        s.SeleccioValor = s.SeleccioResultat = QString::fromUtf8(c.value);
        s.SeleccioColumna = s.SeleccioIndexCamp = static_cast<qint16>(c.column);
        s.SeleccioCanviada = 1;
        Form2* w = Form2::open(nullptr, OrganizerPanels{});
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QApplication::processEvents();
        const qint32 before = s.SeleccioNombreFiles;
        QTableView* list = w->SgGim();
        ASSERT_TRUE(w->selectNumber(QString::number(c.edited)));
        const int row = list->currentIndex().row();
        list->setCurrentIndex(list->model()->index(row, c.column));
        list->setFocus();
        QApplication::processEvents();
        // The cell opened (its text selected), the new value typed over it and Enter: with rows
        // marked, Enter in an open cell stores the cell and walks nowhere.
        QTest::keyClick(list, Qt::Key_F2);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != list && list->isAncestorOf(editor));
        prompter.clear();
        prompter.script({Answer::Ok}); // the category change confirmed
        for (const QChar ch : QString::fromUtf8(c.typed))
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(w->currentNumber(), QString::number(c.edited)) << "Enter in the open cell walked to another row";
        list->setCurrentIndex(list->model()->index(row == 0 ? 1 : 0, 0)); // the row is left: stored
        const QString field = QString::fromLatin1(c.field);
        EXPECT_TRUE(text(QStringLiteral("SELECT \"%1\" FROM gim WHERE Dorsal = ?").arg(field), {c.edited})
                        .startsWith(QString::fromUtf8(c.typed).left(2)));
        QApplication::processEvents();
        const int expected = static_cast<int>(c.walked.size());
        EXPECT_EQ(s.SeleccioNombreFiles, expected) << "before " << before;
        EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("PnNumSel"))->text().endsWith(QString::number(expected)));
        // Enter walks the marked rows in the list's order.
        list->setCurrentIndex(list->model()->index(0, ColName));
        list->setFocus();
        s.SeleccioPosicio = static_cast<qint16>(expected - 1);
        QStringList walked;
        for (int i = 0; i < expected; ++i) {
            QTest::keyClick(list, Qt::Key_Return);
            walked << w->gymnasts().value(list->currentIndex().row(), ColName).toString();
        }
        EXPECT_EQ(walked, c.walked);
        w->close();
        QApplication::processEvents();
    }
}

// The Delete key on a row picked with a click in the groups, coaches and withdrawals windows,
// typed at once: the window's question, then No keeps the row and Yes deletes it, as the toolbar's
// Delete does. In the coaches' team and federation cells the key still empties the cell.
TEST_F(GymnastEditingTest, TheDeleteKeyOnAPickedRowOfAListWindowDeletesItAfterTheQuestion)
{
    for (const ListWindow& c : listWindows()) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(c.name) + (answer == Answer::No ? " No" : " Yes"));
            std::unique_ptr<TableWindow> w = shownOver(c, {"ALFA, Anna", "BETA, Berta"});
            ASSERT_TRUE(w);
            QTableView* grid = w->grid();
            const int name = w->model().columnOf(QString::fromLatin1(c.field));
            const int row = w->model().findRow(name, QStringLiteral("BETA, Berta"));
            ASSERT_GE(row, 0);
            ASSERT_NE(grid->currentIndex().row(), row);
            prompter.clear();
            prompter.script({answer});
            TypedAhead typed;
            typed.clickCell(grid, grid->model()->index(row, name));
            typed.key(Qt::Key_Delete);
            typed.arrive();
            EXPECT_EQ(prompter.asked().size(), 1) << "no question";
            EXPECT_EQ(count(c.table, c.field, QStringLiteral("BETA, Berta")), answer == Answer::No ? 1 : 0);
            EXPECT_EQ(count(c.table, c.field, QStringLiteral("ALFA, Anna")), 1);
            w->close();
        }
    }
    // On a coach's team the key empties the team and deletes nothing.
    db->exec(QStringLiteral("DELETE FROM Entrenador"));
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("ALFA, Anna")}, {"Equip", QStringLiteral("Egara")}});
    Entrena w(*db, QStringLiteral("&Entrenadors"), nullptr);
    ASSERT_TRUE(shownActive(&w));
    w.grid()->setFocus();
    w.grid()->setCurrentIndex(w.model().index(0, 1));
    ASSERT_TRUE(w.grid()->selectionModel()->hasSelection());
    prompter.clear();
    TypedAhead typed;
    typed.key(Qt::Key_Delete);
    typed.arrive();
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_TRUE(w.model().value(0, 1).toString().isEmpty());
    EXPECT_EQ(count("Entrenador", "Entrenador", QStringLiteral("ALFA, Anna")), 1);
}

// In a coach's row, Delete or Backspace on any cell but the name empties that cell (the federation
// with its initials) and asks nothing: the licence too, so that a wrong licence can be cleared
// without the key offering to delete the whole coach. The emptied cell is stored as the row is left.
TEST_F(GymnastEditingTest, DeleteOrBackspaceEmptiesACoachsCellOutsideTheName)
{
    const struct {
        const char* name;
        int column;
        Qt::Key key;
        const char* stored; // Equip/Federacio/Fed/Licencia once the row is left
    } cases[] = {
        {"team, Delete", 1, Qt::Key_Delete, "/Lleida/LLE/555"},
        {"team, Backspace", 1, Qt::Key_Backspace, "/Lleida/LLE/555"},
        {"federation, Delete", 2, Qt::Key_Delete, "Egara///555"},
        {"initials, Backspace", 3, Qt::Key_Backspace, "Egara/Lleida//555"},
        {"licence, Delete", 4, Qt::Key_Delete, "Egara/Lleida/LLE/"},
        {"licence, Backspace", 4, Qt::Key_Backspace, "Egara/Lleida/LLE/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM Entrenador"));
        insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("ALFA, Anna")}, {"Equip", QStringLiteral("Egara")},
                                              {"Federacio", QStringLiteral("Lleida")}, {"Fed", QStringLiteral("LLE")},
                                              {"Licencia", 555}});
        insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("BETA, Berta")}, {"Equip", QStringLiteral("Egara")}});
        Entrena w(*db, QStringLiteral("&Entrenadors"), nullptr);
        ASSERT_TRUE(shownActive(&w));
        QTableView* grid = w.grid();
        const int row = w.model().findRow(0, QStringLiteral("ALFA, Anna"));
        ASSERT_GE(row, 0);
        prompter.clear();
        TypedAhead typed;
        typed.clickCell(grid, w.model().index(row, c.column));
        typed.key(c.key);
        typed.arrive();
        EXPECT_TRUE(prompter.asked().empty()) << prompter.asked().value(0).text.toStdString();
        EXPECT_TRUE(w.model().value(row, c.column).toString().isEmpty());
        EXPECT_EQ(grid->currentIndex(), w.model().index(row, c.column)) << "the cursor stays on the cell";
        w.close();
        EXPECT_EQ(count("Entrenador", "Entrenador", QStringLiteral("ALFA, Anna")), 1);
        EXPECT_EQ(text(QStringLiteral("SELECT ifnull(Equip, '') || '/' || ifnull(Federacio, '') || '/' || ifnull(Fed, '') || '/' || "
                                      "ifnull(Licencia, '') FROM Entrenador WHERE Entrenador = 'ALFA, Anna'")),
                  QString::fromLatin1(c.stored));
    }
}

// A row picked with a click, then the cursor sent to the last row with Ctrl+End: the Delete key asks
// about and deletes the last row, the one the cursor reached, in the groups, coaches and
// withdrawals windows; the row clicked first stays.
TEST_F(GymnastEditingTest, DeleteAfterCtrlEndInAListWindowDeletesTheLastRow)
{
    for (const ListWindow& c : listWindows()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TableWindow> w = shownOver(c, {"ALFA, Anna", "BETA, Berta", "GAMMA, Gina"});
        ASSERT_TRUE(w);
        QTableView* grid = w->grid();
        const int name = w->model().columnOf(QString::fromLatin1(c.field));
        const int first = w->model().findRow(name, QStringLiteral("ALFA, Anna"));
        const int second = w->model().findRow(name, QStringLiteral("BETA, Berta"));
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        prompter.clear();
        prompter.script({Answer::Yes});
        TypedAhead typed;
        typed.clickCell(grid, grid->model()->index(second, name));
        typed.clickCell(grid, grid->model()->index(first, name));
        typed.key(Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End reaches the last cell of the last row; Home brings the cursor back to its first
        // column (on a coach's other cells Delete empties the cell and deletes nothing).
        typed.key(Qt::Key_Home);
        typed.key(Qt::Key_Delete);
        typed.arrive();
        EXPECT_EQ(prompter.asked().size(), 1) << "no question";
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("GAMMA, Gina")), 0);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("ALFA, Anna")), 1);
        EXPECT_EQ(count(c.table, c.field, QStringLiteral("BETA, Berta")), 1);
        w->close();
    }
}

// The federation cell's dropped list of the coaches window shows each federation's initials in a
// grey column beside its name; the team list keeps one column.
TEST_F(GymnastEditingTest, TheCoachesFederationListShowsTheInitialsBesideEachName)
{
    gymnast(1, QStringLiteral("Puig, Anna"), {{"Club", QStringLiteral("Egara")}});
    {
        const QString general = Paths::inProgram(QStringLiteral("General.mdb"));
        createDatabase(DatabaseKind::MasterLists, general);
        auto lists = Database::open(general);
        lists->exec(QStringLiteral("INSERT INTO Federacio (Federacio, abre, selec) VALUES ('Catalana', 'FCG', 1)"));
    }
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Vidal, Carla")}});
    Entrena w(*db, QStringLiteral("&Entrenadors"), nullptr);
    ASSERT_TRUE(shownActive(&w));
    QTableView* grid = w.grid();
    for (const int column : {2, 1}) {
        SCOPED_TRACE(column);
        QComboBox* box = openCellList(grid, w.model().index(0, column));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(dropByKey(box));
        const SecondColumn shown = secondColumnOf(box, 0, 800);
        EXPECT_EQ(shown.grey, column == 2);
        EXPECT_EQ(shown.written, column == 2);
        EXPECT_GE(box->view()->width(), column == 2 ? twipsToPixels(2500 + 800) : 0);
        if (column == 2) {
            // The name and the initials stand in columns of their own under no heading.
            const auto* columns = qobject_cast<QTableView*>(box->view());
            ASSERT_NE(columns, nullptr);
            EXPECT_TRUE(columns->horizontalHeader()->isHidden());
            EXPECT_EQ(box->model()->columnCount(), 2);
            EXPECT_EQ(box->model()->index(0, 1).data().toString(), QStringLiteral("FCG"));
            EXPECT_EQ(box->currentData().toString(), box->currentIndex() < 0 ? QString() : QStringLiteral("FCG"));
        }
        box->hidePopup();
        TypedAhead typed;
        typed.key(Qt::Key_Escape);
        typed.arrive();
    }
    w.close();
}

namespace {

// Ctrl+E with the cursor on the new-gymnast line: with two or more stored rows selected they are
// deleted after the question with their count; with fewer, the line is given up and nothing is
// asked or deleted.
// The Delete key on the rows picked in the organizer's gymnast list deletes them as the delete
// command does: the same question first, her rows of the order of passage with her. Where the
// list's key rules discard the key (the score lock, the total's column) nothing is asked.
TEST_F(GymnastEditingTest, TheDeleteKeyOnPickedRowsOfTheGymnastListDeletesThemAfterTheQuestion)
{
    struct Case {
        const char* name;
        QList<int> picked; // rows clicked, the first plainly, the others with Ctrl
        int column;        // the column clicked
        bool locked;       // "NoModificarNotes"
        Answer answer;
        QString question;  // empty: nothing asked
        QStringList left;  // names left in gim, and with rows in Rot
    };
    const QString two = Texts::get(otext::SureToDelete) + QStringLiteral(" 2 ") + Texts::get(otext::Gymnasts).toLower() +
                        QStringLiteral(" ?.");
    const QString one = Texts::get(otext::SureToDeleteGymnast) + QStringLiteral(" B ?.");
    const QStringList all{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const Case cases[] = {
        {"two rows, Yes", {0, 1}, ColName, false, Answer::Yes, two, {QStringLiteral("C")}},
        {"one row, No", {1}, ColCategory, false, Answer::No, one, all},
        {"under the score lock", {1}, ColName, true, Answer::Yes, QString(), all},
        {"in the total's column", {1}, ColTotal, false, Answer::Yes, QString(), all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Rot"));
        int order = 0;
        for (const auto& [number, name] : {std::pair{10, "A"}, {11, "B"}, {12, "C"}}) {
            gymnast(number, QString::fromLatin1(name));
            rot(number, QString::fromLatin1(name), 4, ++order);
        }
        setting("AltaFormulari", QStringLiteral("0"));
        setting("NoModificarNotes", c.locked ? QStringLiteral("True") : QStringLiteral("False"));
        Form2* w = shownOrganizer();
        ASSERT_NE(w, nullptr);
        QTableView* list = w->SgGim();
        const QAbstractItemModel* model = list->model();
        prompter.clear();
        prompter.script({c.answer});
        TypedAhead keys;
        for (int i = 0; i < c.picked.size(); ++i)
            keys.clickCell(list, model->index(c.picked.at(i), c.column), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        keys.key(Qt::Key_Delete);
        keys.arrive();
        if (c.question.isEmpty()) {
            EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        } else {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked().first().title, Texts::get(otext::ControlDelete));
            EXPECT_EQ(prompter.asked().first().text, c.question);
        }
        QStringList left, passage;
        for (const Row& r : db->select(QStringLiteral("SELECT cognoms FROM gim ORDER BY cognoms")))
            left << r[0].toString();
        for (const Row& r : db->select(QStringLiteral("SELECT Nom FROM Rot ORDER BY Nom")))
            passage << r[0].toString();
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(passage, c.left);
        w->close();
        QApplication::processEvents();
    }
}

TEST_F(GymnastEditingTest, DeleteOnTheNewLineDeletesTheRowsSelectedWhenTwoOrMore)
{
    struct Case {
        const char* name;
        QList<int> picked; // stored rows clicked (the first plainly, the others with Ctrl)
        bool asked;
        Answer answer;
        QStringList left; // names left in gim
    };
    const Case cases[] = {
        {"two rows, Yes", {0, 1}, true, Answer::Yes, {QStringLiteral("C")}},
        {"two rows, No", {0, 1}, true, Answer::No, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"one row", {1}, false, Answer::Yes, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM gim"));
        gymnast(10, QStringLiteral("A"));
        gymnast(11, QStringLiteral("B"));
        gymnast(12, QStringLiteral("C"));
        setting("AltaFormulari", QStringLiteral("0"));
        Form2* w = shownOrganizer();
        ASSERT_NE(w, nullptr);
        QTableView* list = w->SgGim();
        const QAbstractItemModel* model = list->model();
        // New: the list stands on its new-gymnast line, after the three stored rows.
        TypedAhead keys;
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.arrive();
        const int newLine = model->rowCount() - 1;
        ASSERT_EQ(newLine, 3);
        ASSERT_TRUE(model->index(newLine, 0).data().toString().isEmpty());
        prompter.clear();
        prompter.script({c.answer});
        for (int i = 0; i < c.picked.size(); ++i)
            keys.clickCell(list, model->index(c.picked.at(i), 0), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        keys.clickCell(list, model->index(newLine, 0), Qt::ControlModifier);
        keys.key(Qt::Key_E, Qt::ControlModifier);
        keys.arrive();
        if (c.asked) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked().first().title, Texts::get(otext::ControlDelete));
            EXPECT_EQ(prompter.asked().first().text, Texts::get(otext::SureToDelete) + QStringLiteral(" 2 ") +
                                                          Texts::get(otext::Gymnasts).toLower() + QStringLiteral(" ?."));
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        }
        QStringList left;
        for (const Row& r : db->select(QStringLiteral("SELECT cognoms FROM gim ORDER BY cognoms")))
            left << r[0].toString();
        EXPECT_EQ(left, c.left);
        w->close();
        QApplication::processEvents();
    }
}

} // namespace
