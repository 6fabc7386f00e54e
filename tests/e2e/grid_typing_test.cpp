// A value typed in a grid is stored at the grid's own moment, and Escape gives up what is not
// stored yet: over every window whose grid takes typing, each opened on a small competition and
// master-lists file, with the keys reaching it as the window system hands them.
#include "common/database.h"
#include "common/grid_columns.h"
#include "common/databases.h"
#include "common/paths.h"
#include "masterlists/list_definitions.h"
#include "masterlists/master_lists_window.h"
#include "masterlists/masterlists_hooks.h"
#include "masterlists/sub_teams.h"
#include "masterlists/territorial_window.h"
#include "inscription/category_windows.h"
#include "organizer/list_windows.h"
#include "passage/judges_windows.h"
#include "passage/timetable_windows.h"
#include "queries/criteria_window.h"
#include "queries/d_references_dialog.h"
#include "queries/data_check.h"
#include "queries/data_check_window.h"
#include "queries/query_files.h"
#include "rankviews/grid_view.h"
#include "rankviews/team_penalties_window.h"
#include "window_files_fixture.h"
#include "typed_ahead.h"
#include "dropped_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTableView>
#include <functional>
#include <memory>

using namespace kta;
using namespace kta::test;

namespace kta::test {
// An order-of-passage row (the order-of-passage tests' own builder).
void addRotRow(Database& db, int order, int subdivision, int rotation, int apparatus, const QVariant& num,
               const QVariant& total = {}, const QVariant& control = 0);
} // namespace kta::test

namespace {

// When a grid stores what is typed in it.
enum class Stores {
    AsTheRowIsLeft, // Enter keeps the value pending; leaving the row (or a command, or closing) stores it
    AsTheCellIsLeft, // Enter is refused in a cell being typed; leaving the cell stores it
    Never,          // the grid takes no typing: its keys are its commands
};

// A window opened for the test: the window, its grid, and the step that starts a new row on the
// cell typed into (none where the grid has no new row).
struct Opened {
    std::unique_ptr<QWidget> window; // none for a window that goes away as it closes (organizer)
    QTableView* grid = nullptr;
    std::function<void()> newRow;
};

struct GridWindow {
    const char* name;
    std::function<Opened()> open;
    std::function<QModelIndex(QTableView*)> cell; // the stored row's cell typed into
    std::function<QString()> stored;              // the grid's rows as the file holds them
    const char* typed;
    Stores stores;
    Qt::Key leave = Qt::Key_Down; // the key that leaves the row
    bool escapeCloses = true;     // Escape with nothing pending closes the window
    const char* storedAs = nullptr; // the typed value as the file holds it, when not as typed
};

class GridTypingTest : public WindowFilesFixture {
protected:
    void SetUp() override
    {
        WindowFilesFixture::SetUp();
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"), QStringLiteral("0"));
    }
    QString criterion = QStringLiteral("Copa"); // the query's criterion the points window opens on
    // The rows every window opens on, put back before each window is opened.
    void fill()
    {
        for (const char* table : {"Grups", "Entrenador", "Baixes", "Jutges", "PenEquip", "gim", "Rot"})
            db->exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        for (const char* name : {"ALFA", "BETA"}) {
            insert(QStringLiteral("Grups"), {{"Grup", QString::fromLatin1(name)}});
            insert(QStringLiteral("Entrenador"), {{"Entrenador", QString::fromLatin1(name)}, {"Equip", QStringLiteral("GAM")}});
        }
        insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("SERRA, Carla")}, {"dorsal", 30}, {"club", QStringLiteral("GAM")}});
        insert(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("PUIG, Anna")}, {"dorsal", 31}, {"club", QStringLiteral("GAM")}});
        db->exec(QStringLiteral("INSERT INTO Jutges (Nom, NumAparell, Aparell, NumJut) VALUES ('GIL, GALA', 1, 'Salt', 'D-1'), "
                                "('ROS, ANA', 2, 'Paral-leles', 'D-1')"));
        gymnast(11, QStringLiteral("ABAD, EVA"), {{"Club", QStringLiteral("GAM")}});
        gymnast(12, QStringLiteral("BOU, IA"), {{"Club", QStringLiteral("GIR")}});
        insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"Club", "GAM"}, {"VarPen", "01.000"}});
        insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN2"}, {"Club", "GIR"}, {"VarPen", "00.500"}});
        for (int sub : {1, 2})
            addRotRow(*db, sub, sub, 1, 1, 10 + sub);
        db->exec(QStringLiteral("UPDATE Horari SET HC = NULL, HE = NULL"));
        for (const char* table : {"Categoria", "Federacio", "Equips", "Puntuacio", "Gimnasta", "CategoriaJut", "CategoriaEntrena"})
            general->exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        general->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Selec, Fem, Grup, DSalt) VALUES ('Aleví', 1, 1, 0, '4.2'), "
                                     "('Infantil', 1, 1, 0, '4.8')"));
        general->exec(QStringLiteral("INSERT INTO Puntuacio (Nom, NumPunt, NumVal) VALUES ('Copa', 1, 10), ('Copa', 2, 8)"));
        general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, categoria, Dataneix, Fem) VALUES "
                                     "('PUIG, Anna', NULL, '2012-04-03', 1), ('SOLER, Carla', 'Cadet', NULL, 1)"));
        addMasterRows(1);
        general->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (5, 0, 'Egara A'), (5, 0, 'Egara B')"));
    }
    // The rows of a table, each as its fields joined, in a fixed order.
    static QString rows(Database& from, const QString& fields, const QString& table)
    {
        return from
            .scalar(QStringLiteral("SELECT coalesce(group_concat(r, '|'), '') FROM (SELECT %1 AS r FROM \"%2\" ORDER BY 1)")
                        .arg(fields, table))
            .toString();
    }
    // The first cell of a grid that shows `shown`; invalid when none does.
    static QModelIndex cellShowing(QTableView* grid, const QString& shown)
    {
        const QAbstractItemModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == shown)
                    return m->index(r, c);
        return {};
    }
    QList<GridWindow> windows()
    {
        const auto tableWindow = [](TableWindow* w) { return Opened{std::unique_ptr<QWidget>(w), w->grid(), {}}; };
        const auto newByCtrlA = [](Opened o) {
            QTableView* grid = o.grid;
            o.newRow = [grid] { QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier); };
            return o;
        };
        // A list of the master lists window, a new row started by Ctrl+A.
        const auto masterList = [](int list) {
            return [list] {
                auto* w = new Form7;
                w->showList(list);
                return Opened{std::unique_ptr<QWidget>(w), w->SgLlistat,
                              [w] { QTest::keyClick(w->SgLlistat, Qt::Key_A, Qt::ControlModifier); }};
            };
        };
        const auto showing = [](const char* shown) {
            return [shown](QTableView* g) { return cellShowing(g, QString::fromUtf8(shown)); };
        };
        // The names of a master list whose name field is named as its table.
        const auto names = [this](const char* table) {
            return [this, table] { return rows(*general, Database::quoted(QString::fromLatin1(table)), QString::fromLatin1(table)); };
        };
        return {
            {"groups", [=, this] { return newByCtrlA(tableWindow(new Form12(*db, QStringLiteral("&Grups"), nullptr))); },
             showing("ALFA"),
             [this] { return rows(*db, QStringLiteral("Grup"), QStringLiteral("Grups")); }, "ZETA", Stores::AsTheRowIsLeft},
            {"coaches", [=, this] { return newByCtrlA(tableWindow(new Entrena(*db, QStringLiteral("&Entrenadors"), nullptr))); },
             showing("ALFA"),
             [this] { return rows(*db, QStringLiteral("Entrenador"), QStringLiteral("Entrenador")); }, "ZETA",
             Stores::AsTheRowIsLeft},
            {"withdrawals", [=, this] { return tableWindow(new Baixes(*db, QStringLiteral("&Baixes"), nullptr)); },
             showing("SERRA, Carla"),
             [this] { return rows(*db, QStringLiteral("cognoms || '/' || dorsal || '/' || club"), QStringLiteral("Baixes")); },
             "QX", Stores::Never},
            {"judges panel",
             [] {
                 auto* w = new Form14;
                 return Opened{std::unique_ptr<QWidget>(w), w->findChild<QTableView*>(QStringLiteral("SgJut")),
                               [w] { w->StJutges_ButtonClick(1); }};
             },
             showing("ROS, ANA"),
             [this] { return rows(*db, QStringLiteral("Nom || '/' || NumAparell"), QStringLiteral("Jutges")); }, "PUIG, PAU",
             Stores::AsTheRowIsLeft, Qt::Key_Up},
            {"timetable",
             [this] {
                 auto* w = new Horari(*db);
                 return Opened{std::unique_ptr<QWidget>(w), w->findChild<QTableView*>(QStringLiteral("SgAuto")), {}};
             },
             [](QTableView* g) {
                 for (int c = 0; c < g->model()->columnCount(); ++c)
                     if (g->model()->headerData(c, Qt::Horizontal, FieldRole).toString() == QLatin1String("HC"))
                         return g->model()->index(1, c);
                 return QModelIndex();
             },
             [this] { return rows(*db, QStringLiteral("Subdivisio || '/' || coalesce(HC, '')"), QStringLiteral("Horari")); },
             "9:45", Stores::AsTheRowIsLeft, Qt::Key_Up},
            {"team penalties",
             [] {
                 auto* w = new Form31;
                 return Opened{std::unique_ptr<QWidget>(w), w->SgPen, {}};
             },
             [](QTableView* g) { return g->model()->index(0, Form31::ColVarPen); },
             [this] { return rows(*db, QStringLiteral("NumPen || '/' || Club || '/' || VarPen"), QStringLiteral("PenEquip")); },
             "2", Stores::AsTheRowIsLeft},
            {"master lists' categories", masterList(ListCategories), showing("Aleví"), names("Categoria"), "Cadet",
             Stores::AsTheRowIsLeft},
            {"master lists' federations", masterList(ListFederations), showing("Fed Alfa"), names("Federacio"), "Fed Zeta",
             Stores::AsTheRowIsLeft},
            {"master lists' judge categories", masterList(ListJudgeCategories), showing("Autonòmica"), names("CategoriaJut"),
             "Estatal", Stores::AsTheRowIsLeft},
            {"master lists' coach categories", masterList(ListCoachCategories), showing("Entrenador"),
             names("CategoriaEntrena"), "Tècnic", Stores::AsTheRowIsLeft},
            {"territorial federations",
             [this] {
                 auto* w = new Territorial(*general, QStringLiteral("Fed Alfa"), QStringLiteral("FALF"));
                 return Opened{std::unique_ptr<QWidget>(w), w->SgLlistat, [w] { w->TbEntrena_ButtonClick(1); }};
             },
             showing("Ter Beta"),
             [this] { return rows(*general, QStringLiteral("Federacio"), QStringLiteral("Federacio")); }, "Ter Zeta",
             Stores::AsTheRowIsLeft, Qt::Key_Up},
            {"sub-teams",
             [this] {
                 auto* w = new FitxesEquips(*general, 5, QStringLiteral("Egara"));
                 return Opened{std::unique_ptr<QWidget>(w), w->SgGrup, [w] { w->TbGrup_ButtonClick(1); }};
             },
             showing("Egara A"),
             [this] { return rows(*general, QStringLiteral("Equip"), QStringLiteral("Equips")); }, "Egara Z",
             Stores::AsTheRowIsLeft},
            {"scoring criterion",
             [this] {
                 auto* w = new Criteri(criterion);
                 return Opened{std::unique_ptr<QWidget>(w), w->SgCriteri(), {}};
             },
             [](QTableView* g) { return g->model()->index(0, 1); },
             [this] { return rows(*general, QStringLiteral("Nom || '/' || NumPunt || '/' || coalesce(NumVal, '')"),
                                  QStringLiteral("Puntuacio")); },
             "30", Stores::AsTheCellIsLeft},
            {"D references",
             [] {
                 auto* w = new OpConCate(QStringLiteral("D"));
                 return Opened{std::unique_ptr<QWidget>(w), w->SgAuto(), {}};
             },
             [](QTableView* g) { return g->model()->index(0, 1); },
             [this] { return rows(*general, QStringLiteral("Categoria || '/' || coalesce(DSalt, '')"), QStringLiteral("Categoria")); },
             "5.4", Stores::AsTheCellIsLeft},
            {"completion of categories and birth dates",
             [this] {
                 auto* w = new CateControl(*general, CategoryField::First, {});
                 return Opened{std::unique_ptr<QWidget>(w), w->SgAuto, {}};
             },
             [](QTableView* g) { return g->model()->index(0, 4); },
             [this] { return rows(*general, QStringLiteral("Gimnasta || '/' || coalesce(Dataneix, '')"), QStringLiteral("Gimnasta")); },
             "5/6/2011", Stores::AsTheRowIsLeft, Qt::Key_Down, true, "2011-06-05"},
            {"correction of categories and birth dates",
             [this] {
                 const QList<qint64> setApart{general->scalar(QStringLiteral("SELECT min(rowid) FROM Gimnasta")).toLongLong(),
                                              general->scalar(QStringLiteral("SELECT max(rowid) FROM Gimnasta")).toLongLong()};
                 auto* w = new CateControl(*general, CategoryField::First, setApart);
                 return Opened{std::unique_ptr<QWidget>(w), w->SgAuto, {}};
             },
             [](QTableView* g) { return g->model()->index(0, 4); },
             [this] { return rows(*general, QStringLiteral("Gimnasta || '/' || coalesce(Dataneix, '')"), QStringLiteral("Gimnasta")); },
             "5/6/2011", Stores::AsTheRowIsLeft, Qt::Key_Down, true, "2011-06-05"},
            {"query data check",
             [this] {
                 ConsulControl* w = openDataCheck();
                 if (!w)
                     return Opened{};
                 return Opened{std::unique_ptr<QWidget>(w), w->SgGim(), {}};
             },
             [](QTableView* g) { return g->model()->index(0, QueryDataCheck::Name); },
             [this] { return work ? rows(*work, QStringLiteral("cognoms || '/' || Licencia"), QStringLiteral("Notes")) : QString(); },
             "ANNA", Stores::AsTheRowIsLeft, Qt::Key_Down, false}, // closed by its Continue button only
            {"organizer's gymnast list",
             [] {
                 Form2* w = Form2::open(nullptr, OrganizerPanels{});
                 return Opened{nullptr, w ? w->SgGim() : nullptr, {}};
             },
             showing("ABAD, EVA"),
             [this] { return rows(*db, QStringLiteral("Dorsal || '/' || cognoms"), QStringLiteral("gim")); }, "ZETA, ONA",
             Stores::AsTheRowIsLeft, Qt::Key_Down, false},
        };
    }
};

} // namespace

// On a stored row and on a new one: a value ended with Enter is not stored yet, the first Escape
// gives it up with the window left open, the second closes the window, and the file is as it
// was; a value ended with Enter is stored as the row is left. A grid that takes no typing
// stores nothing and its first Escape closes the window.
TEST_F(GridTypingTest, AValueEndedWithEnterIsStoredAtTheGridsMomentAndEscapeGivesItUp)
{
    enum class Way { StoredRowGivenUp, NewRowGivenUp, StoredRowLeft };
    for (const GridWindow& g : windows()) {
        for (Way way : {Way::StoredRowGivenUp, Way::NewRowGivenUp, Way::StoredRowLeft}) {
            SCOPED_TRACE(std::string(g.name) + (way == Way::StoredRowGivenUp ? ", stored row given up"
                                                : way == Way::NewRowGivenUp  ? ", new row given up"
                                                                             : ", stored row left"));
            fill();
            prompter.clear();
            Opened o = g.open();
            ASSERT_TRUE(o.grid);
            const QPointer<QWidget> window = o.grid->window();
            if (way == Way::NewRowGivenUp && !o.newRow) {
                if (!o.window)
                    delete window.data();
                continue;
            }
            ASSERT_TRUE(shownActive(window.data()));
            const QString before = g.stored(); // as the window's opening left it
            QTableView* grid = o.grid;
            QAbstractItemModel* m = grid->model();
            const QModelIndex cell = g.cell(grid);
            ASSERT_TRUE(cell.isValid());
            const QString shown = cell.data().toString();
            grid->setFocus();
            grid->setCurrentIndex(cell);
            const int rowsShown = m->rowCount();
            if (way == Way::NewRowGivenUp) {
                o.newRow();
                QApplication::processEvents();
            }
            TypedAhead keys;
            keys.type(QString::fromUtf8(g.typed));
            keys.key(Qt::Key_Return);
            keys.arrive();
            EXPECT_EQ(g.stored(), before) << "stored at Enter";
            ASSERT_TRUE(window->isVisible());
            if (g.stores == Stores::Never) {
                EXPECT_EQ(grid->currentIndex().row(), cell.row()) << "the letters moved the cursor";
                keys.key(Qt::Key_Escape);
                keys.arrive();
                EXPECT_FALSE(window->isVisible()) << "with nothing pending Escape closes the window";
                EXPECT_EQ(g.stored(), before);
                break;
            }
            if (way == Way::StoredRowLeft) {
                grid->setFocus();
                keys.key(g.leave);
                keys.arrive();
                EXPECT_NE(g.stored(), before) << "not stored as its row was left";
                EXPECT_TRUE(g.stored().contains(QString::fromUtf8(g.storedAs ? g.storedAs : g.typed))) << g.stored().toStdString();
                prompter.script({Answer::Ok, Answer::Ok});
                window->close();
                QApplication::processEvents();
                if (window && !o.window)
                    delete window.data();
                continue;
            }
            keys.key(Qt::Key_Escape);
            keys.arrive();
            ASSERT_TRUE(window->isVisible()) << "the first Escape closed the window";
            EXPECT_EQ(m->rowCount(), rowsShown) << "the new row stayed";
            if (way == Way::StoredRowGivenUp) {
                EXPECT_EQ(cell.data().toString(), shown) << "the stored value is not shown back";
            }
            EXPECT_EQ(g.stored(), before);
            prompter.script({Answer::Ok, Answer::Ok});
            keys.key(Qt::Key_Escape);
            keys.arrive();
            EXPECT_EQ(window->isVisible(), !g.escapeCloses) << "the second Escape";
            EXPECT_EQ(g.stored(), before);
            if (window)
                window->close();
            QApplication::processEvents();
            if (window && !o.window)
                delete window.data();
        }
    }
}

// A cell filled from its dropped list alone takes no letter in that list either: the list drops
// down on the cell's entry, a letter moves the highlight nowhere, and Enter takes the entry the
// cell had (a letter that looked an entry up would have Enter take another team or federation).
TEST_F(GridTypingTest, ALetterInTheDroppedListOfACellThatTakesNoTypingPicksNothing)
{
    struct Case {
        const char* what;
        std::function<Opened()> open;
        std::function<QModelIndex(QTableView*)> cell;
        const char* letter; // the first letter of another entry
        const char* shown;  // the cell's entry
    };
    const auto coaches = [this] {
        db->exec(QStringLiteral("UPDATE Entrenador SET Federacio = 'Fed Alfa', Fed = 'FALF' WHERE Entrenador = 'ALFA'"));
        auto* w = new Entrena(*db, QStringLiteral("&Entrenadors"), nullptr);
        return Opened{std::unique_ptr<QWidget>(w), w->grid(), {}};
    };
    const auto coachAlfa = [](int column) {
        return [column](QTableView* g) { return cellShowing(g, QStringLiteral("ALFA")).siblingAtColumn(column); };
    };
    const Case cases[] = {
        {"coaches' team", coaches, coachAlfa(1), "G", "GAM"},
        {"coaches' federation", coaches, coachAlfa(2), "T", "Fed Alfa"},
        {"team penalties' club",
         [] {
             auto* w = new Form31;
             return Opened{std::unique_ptr<QWidget>(w), w->SgPen, {}};
         },
         [](QTableView* g) { return g->model()->index(0, Form31::ColClub); }, "G", "GAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill();
        prompter.clear();
        Opened o = c.open();
        ASSERT_TRUE(o.grid);
        QWidget* window = o.grid->window();
        ASSERT_TRUE(shownActive(window));
        QTableView* grid = o.grid;
        const QModelIndex cell = c.cell(grid);
        ASSERT_TRUE(cell.isValid());
        ASSERT_EQ(cell.data().toString(), QString::fromUtf8(c.shown));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        TypedAhead keys;
        keys.key(Qt::Key_F4);
        keys.type(QString::fromUtf8(c.letter));
        QString highlighted = QStringLiteral("(no list)");
        keys.queue([grid, cell, &highlighted] {
            auto* box = qobject_cast<QComboBox*>(grid->indexWidget(cell));
            if (box && box->view()->isVisible())
                highlighted = box->view()->currentIndex().data().toString();
        });
        keys.key(Qt::Key_Return);
        afterPopup(keys, window);
        keys.arrive();
        EXPECT_EQ(highlighted, QString::fromUtf8(c.shown)) << "the letter moved the highlight";
        EXPECT_EQ(cell.data().toString(), QString::fromUtf8(c.shown));
        prompter.script({Answer::Ok, Answer::Ok});
        window->close();
        QApplication::processEvents();
    }
}
