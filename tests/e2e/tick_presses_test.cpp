// Two, three or four quick presses on a tick box are as many presses, in every window whose grid
// or list ticks in its cells: each press turns the tick, and the tick is stored as the window
// stores it (at once, or with its row). A double click beside the box keeps its own meaning.
#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "masterlists/list_definitions.h"
#include "masterlists/master_lists_window.h"
#include "masterlists/territorial_window.h"
#include "queries/data_check.h"
#include "queries/data_check_window.h"
#include "queries/query_files.h"
#include "window_files_fixture.h"
#include "quick_presses.h"
#include "typed_ahead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <functional>
#include <memory>

using namespace kta;
using namespace kta::test;

namespace {

// A window opened for the test and its grid or list.
struct Opened {
    std::unique_ptr<QWidget> window; // none for a window that goes away as it closes (organizer)
    QAbstractItemView* view = nullptr;
};

struct TickWindow {
    const char* name;
    std::function<Opened()> open;
    std::function<QModelIndex(QAbstractItemView*)> tick;  // the tick pressed
    std::function<int()> stored;                          // that tick as the file holds it
    bool storedAtOnce;                                    // else stored with its row, as the window closes
    std::function<QModelIndex(QAbstractItemView*)> beside; // a cell whose double click opens something
    std::function<bool(QAbstractItemView*)> opened;        // what that double click opened
};

// Where the view's style draws the cell's tick box, in the view's viewport.
QPoint tickBox(QAbstractItemView* view, const QModelIndex& cell)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(cell);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
}

// A cell of the view is open: its editor has the focus.
bool cellOpen(QAbstractItemView* view)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && view->viewport()->isAncestorOf(focus);
}

bool ticked(const QModelIndex& cell) { return cell.data(Qt::CheckStateRole).toInt() == Qt::Checked; }

class TickPressesTest : public WindowFilesFixture {
protected:
    void SetUp() override
    {
        WindowFilesFixture::SetUp();
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ControlTareas"), QStringLiteral("True"));
        organizerWindows().resultCheck = [this](QWidget*) { ++resultChecks; };
    }
    int territorialOpened = 0;
    int resultChecks = 0;

    // The rows every window opens on, put back before each window is opened: each tick pressed
    // starts unticked.
    void fill()
    {
        for (const char* table : {"Categoria", "Federacio", "CategoriaJut", "CategoriaEntrena"})
            general->exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        general->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Selec, Fem, Grup) VALUES ('Aleví', 0, 1, 0), "
                                     "('Infantil', 1, 1, 0)"));
        addMasterRows(0);
        db->exec(QStringLiteral("DELETE FROM Tasques"));
        territorialOpened = 0;
        resultChecks = 0;
    }
    // The window closed as the user closes it, its questions answered OK: what it holds is stored.
    void closeWindow(Opened& o, const QPointer<QWidget>& window)
    {
        prompter.script({Answer::Ok, Answer::Ok});
        window->close();
        QApplication::processEvents();
        if (window && !o.window)
            delete window.data();
        o.window.reset();
    }
    int generalFlag(const char* sql) { return general->scalar(QString::fromUtf8(sql)).toInt() != 0 ? 1 : 0; }

    QList<TickWindow> windows()
    {
        // A list of the master lists window, its first row's mark pressed.
        const auto masterList = [this](int list) {
            return [this, list] {
                auto* w = new Form7;
                w->openTerritorial = [this](Form7&, const QString&, const QString&) { ++territorialOpened; };
                w->showList(list);
                return Opened{std::unique_ptr<QWidget>(w), w->SgLlistat};
            };
        };
        const auto firstRow = [](int column) {
            return [column](QAbstractItemView* v) { return v->model()->index(0, column); };
        };
        // The cell beside the box is on the next row: the row left stores its tick, and Escape
        // on the cell opened there gives up nothing of the row ticked.
        const auto secondRow = [](int column) {
            return [column](QAbstractItemView* v) { return v->model()->index(1, column); };
        };
        const auto editing = [](QAbstractItemView* v) { return cellOpen(v); };
        const auto task = [](int number) {
            return [number](QAbstractItemView* v) {
                for (int r = 0; r < v->model()->rowCount(); ++r)
                    if (v->model()->index(r, 0).data(Qt::UserRole).toInt() == number)
                        return v->model()->index(r, 0);
                return QModelIndex();
            };
        };
        return {
            {"master lists' categories", masterList(ListCategories), firstRow(0),
             [this] { return generalFlag("SELECT Selec FROM Categoria WHERE Categoria = 'Aleví'"); }, false, secondRow(1),
             editing},
            {"master lists' federations", masterList(ListFederations), firstRow(0),
             [this] { return generalFlag("SELECT selec FROM Federacio WHERE Federacio = 'Fed Alfa'"); }, false,
             secondRow(2), [this](QAbstractItemView*) { return territorialOpened > 0; }},
            {"master lists' judge categories", masterList(ListJudgeCategories), firstRow(0),
             [this] { return generalFlag("SELECT selec FROM CategoriaJut WHERE CategoriaJut = 'Autonòmica'"); }, false,
             secondRow(1), editing},
            {"master lists' coach categories", masterList(ListCoachCategories), firstRow(0),
             [this] { return generalFlag("SELECT selec FROM CategoriaEntrena WHERE CategoriaEntrena = 'Entrenador'"); },
             false, secondRow(1), editing},
            {"territorial federations",
             [this] {
                 auto* w = new Territorial(*general, QStringLiteral("Fed Alfa"), QStringLiteral("FALF"));
                 return Opened{std::unique_ptr<QWidget>(w), w->SgLlistat};
             },
             firstRow(0), [this] { return generalFlag("SELECT selec FROM Federacio WHERE Federacio = 'Ter Alfa'"); }, false,
             secondRow(2), editing},
            {"query data check",
             [this] {
                 ConsulControl* w = openDataCheck();
                 if (!w)
                     return Opened{};
                 return Opened{std::unique_ptr<QWidget>(w), w->SgGim()};
             },
             firstRow(QueryDataCheck::Exclou),
             [this] {
                 return work ? (work->scalar(QStringLiteral("SELECT Exclou FROM Notes WHERE cognoms = 'ANA'")).toInt() != 0 ? 1 : 0)
                             : -1;
             },
             true, secondRow(QueryDataCheck::Name), editing},
            {"organizer's tasks",
             [] {
                 Form2* w = Form2::open(nullptr, OrganizerPanels::standard());
                 return Opened{nullptr, w ? w->findChild<QListWidget*>(QStringLiteral("LsTareas")) : nullptr};
             },
             task(8), [this] { return value(QStringLiteral("SELECT coalesce(max(\"8\"), 0) FROM Tasques")).toInt() != 0 ? 1 : 0; },
             true, task(14), [this](QAbstractItemView*) { return resultChecks > 0; }},
        };
    }
};

} // namespace

// Each quick press on a tick box turns it, in every window that ticks in a grid or a list, and
// the file holds the tick as the last press left it; a double click on a cell beside the box
// still opens what it opens there.
TEST_F(TickPressesTest, EachQuickPressOnATickTurnsItAndIsStored)
{
    for (const TickWindow& g : windows()) {
        for (int presses : {2, 3, 4}) {
            SCOPED_TRACE(std::string(g.name) + ", " + std::to_string(presses) + " presses");
            fill();
            prompter.clear();
            Opened o = g.open();
            ASSERT_TRUE(o.view);
            const QPointer<QWidget> window = o.view->window();
            ASSERT_TRUE(shownActive(window.data()));
            const QModelIndex tick = g.tick(o.view);
            ASSERT_TRUE(tick.isValid());
            ASSERT_FALSE(ticked(tick));
            ASSERT_EQ(g.stored(), 0);
            quickPresses(o.view->viewport(), presses, 80, Qt::LeftButton, tickBox(o.view, tick));
            const bool odd = presses % 2 == 1;
            EXPECT_EQ(ticked(g.tick(o.view)), odd) << "not turned at each press";
            if (g.storedAtOnce) {
                EXPECT_EQ(g.stored(), odd ? 1 : 0) << "not stored at once";
            }
            // Beside the box, a double click keeps its meaning.
            const QModelIndex beside = g.beside(o.view);
            ASSERT_TRUE(beside.isValid());
            EXPECT_FALSE(g.opened(o.view));
            quickPresses(o.view->viewport(), 2, 80, Qt::LeftButton, o.view->visualRect(beside).center());
            EXPECT_TRUE(g.opened(o.view)) << "the double click beside the box opened nothing";
            QApplication::processEvents();
            if (cellOpen(o.view))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(ticked(g.tick(o.view)), odd) << "the double click beside the box turned the tick";
            closeWindow(o, window);
            EXPECT_EQ(g.stored(), odd ? 1 : 0) << "not stored as the window stores it";
        }
    }
}

// A letter typed on a tick cell of a grid opens no box on it: the mark stays a mark, and no text
// reaches the file in its place when the row is stored.
TEST_F(TickPressesTest, ALetterOnATickCellOpensNoBoxAndStoresNoText)
{
    // Marks held as text, in every table whose marks these windows tick.
    const auto textMarks = [this] {
        int n = 0;
        for (const char* sql : {"SELECT count(*) FROM Categoria WHERE typeof(Selec) = 'text'",
                                "SELECT count(*) FROM Federacio WHERE typeof(selec) = 'text'",
                                "SELECT count(*) FROM CategoriaJut WHERE typeof(selec) = 'text'",
                                "SELECT count(*) FROM CategoriaEntrena WHERE typeof(selec) = 'text'"})
            n += general->scalar(QString::fromUtf8(sql)).toInt();
        if (work)
            n += work->scalar(QStringLiteral("SELECT count(*) FROM Notes WHERE typeof(Exclou) = 'text'")).toInt();
        return n;
    };
    for (const TickWindow& g : windows()) {
        SCOPED_TRACE(g.name);
        fill();
        prompter.clear();
        Opened o = g.open();
        ASSERT_TRUE(o.view);
        const QPointer<QWidget> window = o.view->window();
        auto* grid = qobject_cast<QTableView*>(o.view);
        if (!grid) { // a list: its entries are no cells
            if (!o.window)
                delete window.data();
            continue;
        }
        ASSERT_TRUE(shownActive(window.data()));
        const QModelIndex tick = g.tick(grid);
        ASSERT_TRUE(tick.isValid());
        grid->setFocus();
        grid->setCurrentIndex(tick);
        TypedAhead keys;
        keys.type(QStringLiteral("xy"));
        keys.arrive();
        EXPECT_FALSE(cellOpen(grid)) << "a box opened on the tick";
        EXPECT_FALSE(ticked(g.tick(grid)));
        closeWindow(o, window);
        EXPECT_EQ(g.stored(), 0);
        EXPECT_EQ(textMarks(), 0) << "a typed text was stored as the mark";
    }
}
