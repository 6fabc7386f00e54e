// The layout editor over a display database built with the factory rows: what a save stores
// (Null kept, free texts and the background, fonts), the check that refuses a save before
// anything is written, the grid's editing rules, the clock's countdown, and the window over the
// display: its tabs, its place, its words to the display and the display laid out at once.

#include "input/dialog_keys.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "display/display_database.h"
#include "display/panel.h"
#include "displayeditor/displayeditor_texts.h"
#include "displayeditor/layout_screens.h"
#include "displayeditor/restring_panel.h"
#include "../display/display_database_fixture.h"
#include "quick_presses.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QAbstractItemView>
#include <QTest>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

// The display as the editor sees it, recording what it is asked.
class RecordingDisplay : public LayoutEditorPort {
public:
    Screen screenShown() const override { return screen; }
    void applyStoredScoreboard() override { ++scoreboardApplied; }
    void applyStoredClock() override { ++clockApplied; }
    void leaveWord(CommandWord word) override { words << commandText(word); }
    void refreshThumbnail() override { ++thumbnails; }
    bool teamView() const override { return team; }
    void activateNow() override { ++activations; }
    int tempsCrono() const override { return crono; }
    void setTempsCrono(int seconds) override { crono = seconds; }

    Screen screen = Screen::Scoreboard;
    bool team = false;
    int activations = 0;
    int scoreboardApplied = 0, clockApplied = 0, thumbnails = 0, crono = 30;
    QStringList words;
};

// The four grids of the editor: the screen that opens with each, and how its rows are saved.
const struct {
    const char* grid;
    Screen screen;
    LayoutGridView* RestringPanel::*view;
    const char* table; // the stored rows, where a save writes them back in the grid's order
    void (RestringPanel::*save)();
} FourGrids[] = {{"scoreboard", Screen::Scoreboard, &RestringPanel::SgNotes, "Notes", &RestringPanel::BtAplicar_Click},
                 {"lists", Screen::Lists, &RestringPanel::SgLlistat, nullptr, &RestringPanel::BtAplicarLlist_Click},
                 {"list sizes", Screen::Lists, &RestringPanel::SgLlistat2, nullptr, &RestringPanel::BtAplicarLlist_Click},
                 {"clock", Screen::Clock, &RestringPanel::SgLlistatC, "Crono", &RestringPanel::BtAplicarCrono_Click}};

class LayoutEditorTest : public DisplayDatabaseFixture {
protected:
    void SetUp() override
    {
        DisplayDatabaseFixture::SetUp();
        beeps = 0;
    }
    QModelIndex cell(LayoutGridModel& grid, int row, LayoutColumn c) { return grid.index(row, grid.columnOf(c)); }
    void edit(LayoutGridModel& grid, int row, LayoutColumn c, const QVariant& v)
    {
        ASSERT_TRUE(grid.setData(cell(grid, row, c), v, Qt::EditRole));
    }
    bool ticked(LayoutGridModel& grid, int row, LayoutColumn c)
    {
        return grid.data(cell(grid, row, c), Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // The editor window over the recording display, its dialogs scripted.
    std::unique_ptr<RestringPanel> editor()
    {
        auto w = std::make_unique<RestringPanel>(display);
        w->chooseColour = [this](QWidget*, const QColor&) -> std::optional<QColor> {
            ++colourDialogs;
            return nextColour;
        };
        for (LayoutGridView* v : {w->SgNotes, w->SgLlistatC, w->SgLlistat, w->SgLlistat2}) {
            v->chooseColour = w->chooseColour;
            v->beep = [this] { ++beeps; };
        }
        return w;
    }

    // Where a cell's tick box shows in the view's viewport.
    static QPoint tickBoxAt(QAbstractItemView* v, const QModelIndex& cell)
    {
        QStyleOptionViewItem option;
        option.initFrom(v);
        option.rect = v->visualRect(cell);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, v).center();
    }

    // The editor window, shown and active.
    std::unique_ptr<RestringPanel> shownEditor()
    {
        auto w = editor();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // The first tick box shown of the first row that has one, from the first row (the first row
    // left out from the last).
    enum TickSearch { FromFirstRow, FromLastRow };
    static QModelIndex firstTick(const LayoutGridView* v, TickSearch from)
    {
        const QAbstractItemModel* m = v->model();
        const int rows = m->rowCount();
        for (int i = 0; i < rows; ++i) {
            const int row = from == FromFirstRow ? i : rows - 1 - i;
            if (from == FromLastRow && row == 0)
                break;
            for (int col = 0; col < m->columnCount(); ++col)
                if (!v->isColumnHidden(col) && (m->flags(m->index(row, col)) & Qt::ItemIsUserCheckable))
                    return m->index(row, col);
        }
        return {};
    }

    // The editor shown and active on the screen of one of its grids, and that grid.
    template <typename Grid>
    LayoutGridView* shownGrid(const Grid& g, std::unique_ptr<RestringPanel>& w)
    {
        display.screen = g.screen;
        w = shownEditor();
        return (*w).*g.view;
    }

    RecordingDisplay display;
    int beeps = 0;
    int colourDialogs = 0;
    std::optional<QColor> nextColour = QColor(10, 20, 30);
};

// --- What a save stores ---

TEST_F(LayoutEditorTest, AScoreboardSaveKeepsNullsAndWritesTheBoxes)
{
    store("Notes", 0, "Llarg", QVariant()); // the first row without a width
    ScoreboardLayout s;
    s.fill(kscreen);
    ASSERT_EQ(s.grid().rowCount(), 19);
    ASSERT_EQ(s.grid().tableRows(), 20);
    EXPECT_EQ(s.grid().data(cell(s.grid(), 0, LayoutColumn::Width)).toString(), QString());
    EXPECT_EQ(s.freeTexts[0], QStringLiteral("Free Text"));
    EXPECT_EQ(s.freeTexts[3], QStringLiteral("Free Text 4"));
    // The default background, shown under the folder above the program folder.
    EXPECT_EQ(QDir::fromNativeSeparators(s.background),
              QDir::cleanPath(Paths::parentFolder() + QStringLiteral("/Flags/Wallpaper/Wallpaper_1.jpg")));

    s.freeTexts = {QStringLiteral("Copa"), QString(), QStringLiteral("Nom"), QString()};
    edit(s.grid(), 1, LayoutColumn::Left, QStringLiteral("3100"));
    edit(s.grid(), 0, LayoutColumn::Font, QStringLiteral("Arial"));  // a picture: never written
    edit(s.grid(), 2, LayoutColumn::Font, QString());                // empty: the stored one stays
    edit(s.grid(), 5, LayoutColumn::Font, QStringLiteral("Verdana"));
    const SaveOutcome saved = s.saveAndApply(kscreen, display);
    ASSERT_TRUE(saved.ok()) << saved.error->toStdString();
    EXPECT_EQ(display.scoreboardApplied, 1);

    EXPECT_TRUE(stored("Notes", 0, "Llarg").isNull());
    EXPECT_TRUE(stored("Notes", 1, "Llarg").isNull());
    EXPECT_EQ(stored("Notes", 1, "Left").toInt(), 3100);
    EXPECT_TRUE(stored("Notes", 0, "Font").isNull());
    EXPECT_EQ(stored("Notes", 2, "Font").toString(), QStringLiteral("Arial Narrow"));
    EXPECT_EQ(stored("Notes", 5, "Font").toString(), QStringLiteral("Verdana"));
    EXPECT_TRUE(stored("Notes", 0, "CFons").isNull());
    const char* texts[4] = {"Copa", "Free Text 2", "Nom", "Free Text 4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stored("Notes", 15 + i, "NomObjecte").toString(), QString::fromUtf8(texts[i]));
        EXPECT_EQ(s.freeTexts[static_cast<std::size_t>(i)], QString::fromUtf8(texts[i]));
    }
    EXPECT_EQ(stored("Notes", 19, "NomObjecte").toString(), QStringLiteral("Flags\\Wallpaper\\Wallpaper_1.jpg"));
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("IntervalTimeGo")), QStringLiteral("30"));

    // Read again, the grid shows what was stored.
    ScoreboardLayout again;
    again.fill(kscreen);
    EXPECT_EQ(again.freeTexts[1], QStringLiteral("Free Text 2"));
    EXPECT_EQ(again.grid().data(cell(again.grid(), 0, LayoutColumn::Width)).toString(), QString());
}

TEST_F(LayoutEditorTest, TheBackgroundIsStoredAsChosen)
{
    const QString picture = path(QStringLiteral("fons.jpg"));
    ASSERT_TRUE(writeFile(picture, "jpg"));
    struct Case {
        QString shown;
        QString expected;
    } cases[] = {
        {picture, picture},
        {QStringLiteral("(none)"), QStringLiteral("(none)")},
        {QDir::cleanPath(Paths::parentFolder() + QStringLiteral("/Flags/Wallpaper/Wallpaper_1.jpg")),
         QStringLiteral("Flags\\Wallpaper\\Wallpaper_1.jpg")},
    };
    for (const Case& c : cases) {
        ScoreboardLayout s;
        s.fill(kscreen);
        s.background = c.shown;
        ASSERT_TRUE(s.saveAndApply(kscreen, display).ok());
        EXPECT_EQ(stored("Notes", 19, "NomObjecte").toString(), c.expected);
        ScoreboardLayout again;
        again.fill(kscreen);
        EXPECT_EQ(again.background, c.shown); // an existing file and "(none)" as stored
    }
}

TEST_F(LayoutEditorTest, ARefusedCellWritesNothing)
{
    struct Case {
        const char* name;
        int row;
        LayoutColumn column;
        const char* value;
        int message;
    } cases[] = {
        {"emptied top", 5, LayoutColumn::Top, "", detext::WholeNumberNeeded},
        {"emptied left", 0, LayoutColumn::Left, "", detext::WholeNumberNeeded},
        {"emptied size", 12, LayoutColumn::Size, "", detext::WholeNumberNeeded},
        {"too large", 1, LayoutColumn::Top, "99999999999", detext::WholeNumberNeeded},
        {"text size zero", 1, LayoutColumn::Size, "0", detext::FontSizeAtLeastOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreboardLayout s;
        s.fill(kscreen);
        s.timeGo = QStringLiteral("45");
        edit(s.grid(), 2, LayoutColumn::Left, QStringLiteral("7777")); // a good edit, not written either
        edit(s.grid(), c.row, c.column, QString::fromLatin1(c.value));
        const SaveOutcome out = s.saveAndApply(kscreen, display);
        ASSERT_FALSE(out.ok());
        EXPECT_TRUE(out.error->contains(ScoreboardLayout::rowLabel(c.row).trimmed())) << out.error->toStdString();
        EXPECT_EQ(stored("Notes", 2, "Left").toInt(), 5000);
        EXPECT_EQ(display.scoreboardApplied, 0);
        // Only the countdown chosen is kept.
        EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("IntervalTimeGo")), QStringLiteral("45"));
    }
    // The line's size 0 is no font size.
    ScoreboardLayout s;
    s.fill(kscreen);
    EXPECT_EQ(s.grid().data(cell(s.grid(), 4, LayoutColumn::Size)).toString(), QStringLiteral("0"));
    EXPECT_TRUE(s.saveAndApply(kscreen, display).ok());
}

TEST_F(LayoutEditorTest, AMissingDatabaseLeavesTheGridEmptyAndTheSaveSaysSo)
{
    QFile::remove(kscreen);
    ScoreboardLayout s;
    s.fill(kscreen);
    EXPECT_EQ(s.grid().rowCount(), 0);
    const SaveOutcome out = s.saveAndApply(kscreen, display);
    ASSERT_FALSE(out.ok());
    EXPECT_FALSE(QFile::exists(kscreen));
}

// --- Editing rules ---

TEST_F(LayoutEditorTest, TypedCharactersPassOnlyAsDigits)
{
    ScoreboardLayout s;
    s.fill(kscreen);
    LayoutGridModel& g = s.grid();
    struct Case {
        LayoutColumn column;
        QChar c;
        bool passes;
        bool beep;
    } cases[] = {
        {LayoutColumn::Left, QLatin1Char('7'), true, false},  {LayoutColumn::Left, QLatin1Char('a'), false, true},
        {LayoutColumn::Top, QLatin1Char('-'), false, true},   {LayoutColumn::Size, QLatin1Char('.'), false, true},
        {LayoutColumn::Width, QChar(8), true, false},          {LayoutColumn::Bold, QLatin1Char(' '), false, true},
        {LayoutColumn::Font, QLatin1Char('a'), false, false}, {LayoutColumn::Font, QLatin1Char('1'), false, false},
    };
    for (const Case& c : cases) {
        bool beep = false;
        EXPECT_EQ(g.acceptsCharacter(g.columnOf(c.column), c.c, beep), c.passes) << int(c.c.unicode());
        EXPECT_EQ(beep, c.beep) << int(c.c.unicode());
    }
    // A value with other characters never reaches a number cell.
    EXPECT_FALSE(g.setData(cell(g, 1, LayoutColumn::Left), QStringLiteral("-5"), Qt::EditRole));
    EXPECT_FALSE(g.setData(cell(g, 1, LayoutColumn::Left), QStringLiteral("5.5"), Qt::EditRole));
    EXPECT_EQ(g.data(cell(g, 1, LayoutColumn::Left)).toString(), QStringLiteral("3060"));

    // Typed into the window's grid: the letter beeps and changes nothing.
    auto w = editor();
    w->show();
    LayoutGridModel& shown = w->scoreboard().grid();
    w->SgNotes->setFocus();
    w->SgNotes->setCurrentIndex(cell(shown, 1, LayoutColumn::Left));
    for (const char* key : {"a", "-", "."})
        QTest::keyClicks(w->SgNotes, QString::fromLatin1(key));
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(shown.data(cell(shown, 1, LayoutColumn::Left)).toString(), QStringLiteral("3060"));
}

TEST_F(LayoutEditorTest, APasteIntoANumberCellIsJudgedAsItsKeys)
{
    auto w = editor();
    w->show();
    QApplication::setActiveWindow(w.get());
    LayoutGridModel& shown = w->scoreboard().grid();
    const QModelIndex left = cell(shown, 1, LayoutColumn::Left);
    const struct {
        const char* pasted;
        const char* shown; // the cell after the paste over its whole value
        int beeps;
    } cases[] = {{"12a", "3060", 1}, {"-5", "3060", 1}, {"5.5", "3060", 1}, {" 2500\n", "2500", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        w->SgNotes->setFocus();
        w->SgNotes->setCurrentIndex(left);
        w->SgNotes->edit(left);
        QApplication::processEvents();
        auto* line = qobject_cast<QLineEdit*>(w->SgNotes->indexWidget(left));
        ASSERT_NE(line, nullptr);
        line->selectAll();
        beeps = 0;
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(line->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(beeps, c.beeps);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(shown.data(left).toString(), QString::fromLatin1(c.shown));
    }
}

TEST_F(LayoutEditorTest, SomeElementsCannotBeHidden)
{
    ScoreboardLayout s;
    s.fill(kscreen);
    ClockLayout c;
    c.fill(kscreen, display);
    struct Case {
        LayoutGridModel* grid;
        int row;
        bool staysTicked;
    } cases[] = {{&s.grid(), 12, true}, {&s.grid(), 8, true}, {&s.grid(), 1, false}, {&c.grid(), 1, true},
                 {&c.grid(), 2, false}};
    for (const Case& k : cases) {
        ASSERT_TRUE(k.grid->setData(cell(*k.grid, k.row, LayoutColumn::Visible), Qt::Unchecked, Qt::CheckStateRole));
        EXPECT_EQ(ticked(*k.grid, k.row, LayoutColumn::Visible), k.staysTicked) << k.row;
    }
    // A free text called "NF" is a free text: it can be hidden.
    s.grid().setName(15, QStringLiteral("NF"));
    ASSERT_TRUE(s.grid().setData(cell(s.grid(), 15, LayoutColumn::Visible), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(ticked(s.grid(), 15, LayoutColumn::Visible));
}

TEST_F(LayoutEditorTest, TheCursorJumpsAsTheRowKindSays)
{
    ScoreboardLayout s;
    s.fill(kscreen);
    ClockLayout c;
    c.fill(kscreen, display);
    using C = LayoutColumn;
    struct Case {
        const char* name;
        bool clock;
        int row;
        C to;
        std::optional<C> from;
        bool navigation;
        std::optional<C> lands;
        bool dialog;
    } cases[] = {
        {"picture swatch", false, 0, C::BackSwatch, C::Transparent, false, C::Visible, false},
        {"picture font", false, 3, C::Font, C::Visible, false, C::Transparent, false},
        {"text width from size", false, 1, C::Width, C::Size, false, C::Bold, false},
        {"text width from bold", false, 1, C::Width, C::Bold, false, C::Size, false},
        {"text swatch by keys, forward", false, 1, C::BackSwatch, C::Transparent, true, C::Font, false},
        {"text swatch by keys, back", false, 1, C::FontSwatch, C::Font, true, C::Transparent, false},
        {"text swatch by mouse", false, 1, C::BackSwatch, C::Top, false, C::Font, true},
        {"line background", false, 4, C::BackSwatch, C::Under, false, C::Transparent, false},
        {"line font", false, 4, C::Font, C::Transparent, false, C::Visible, false},
        {"line colour by mouse", false, 4, C::FontSwatch, C::Left, false, C::Visible, true},
        {"line colour by keys", false, 4, C::FontSwatch, C::Transparent, true, C::Visible, false},
        {"free text named Linia", false, 16, C::BackSwatch, C::Left, false, C::Font, true},
        {"other cell", false, 1, C::Top, C::Left, false, std::nullopt, false},
        {"clock picture", true, 0, C::FontSwatch, C::Under, false, C::Visible, false},
        {"clock digits by keys", true, 1, C::BackSwatch, C::Under, true, C::Font, false},
        {"clock digits by mouse", true, 1, C::FontSwatch, C::Left, false, C::Font, true},
        {"clock line", true, 2, C::Font, C::Bold, false, C::Under, false},
    };
    s.grid().setName(16, QStringLiteral("Linia"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LayoutGridModel& g = k.clock ? c.grid() : s.grid();
        const int from = k.from ? g.columnOf(*k.from) : -1;
        if (k.navigation)
            g.keyPressed(from, Qt::Key_Right);
        else
            g.keyPressed(g.columnOf(C::Left), Qt::Key_A);
        const auto move = g.enterCell(k.row, g.columnOf(k.to), from);
        ASSERT_EQ(move.has_value(), k.lands.has_value());
        if (move) {
            EXPECT_EQ(move->column, g.columnOf(*k.lands));
            EXPECT_EQ(move->colourDialog, k.dialog);
        }
    }
    // The font column takes only the arrows and Tab.
    EXPECT_FALSE(s.grid().keyPressed(s.grid().columnOf(C::Font), Qt::Key_Delete));
    EXPECT_TRUE(s.grid().keyPressed(s.grid().columnOf(C::Font), Qt::Key_Down));
}

TEST_F(LayoutEditorTest, TheWindowsGridMovesPastTheSwatchesAndOpensTheColourDialog)
{
    auto w = editor();
    w->show();
    LayoutGridView* v = w->SgNotes;
    LayoutGridModel& g = w->scoreboard().grid();
    v->setFocus();
    // Along a text row with the arrows: "CB" and "CF" are skipped both ways.
    v->setCurrentIndex(cell(g, 1, LayoutColumn::Transparent));
    QTest::keyClick(v, Qt::Key_Right);
    EXPECT_EQ(v->currentIndex().column(), g.columnOf(LayoutColumn::Font));
    QTest::keyClick(v, Qt::Key_Left);
    EXPECT_EQ(v->currentIndex().column(), g.columnOf(LayoutColumn::Transparent));
    EXPECT_EQ(colourDialogs, 0);
    // A click on "CB": the colour dialog, then "Font".
    v->setCurrentIndex(cell(g, 2, LayoutColumn::Left));
    const QRect swatch = v->visualRect(cell(g, 2, LayoutColumn::BackSwatch));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, swatch.center());
    EXPECT_EQ(colourDialogs, 1);
    EXPECT_EQ(v->currentIndex(), cell(g, 2, LayoutColumn::Font));
    EXPECT_EQ(g.colour(2, LayoutColumn::BackValue), oleFromColor(QColor(10, 20, 30)));
    EXPECT_EQ(g.data(cell(g, 2, LayoutColumn::BackSwatch), StyleRole).toString(),
              QString::number(oleFromColor(QColor(10, 20, 30))));
    // Cancel changes nothing.
    nextColour.reset();
    v->setCurrentIndex(cell(g, 2, LayoutColumn::Left));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cell(g, 2, LayoutColumn::FontSwatch)).center());
    EXPECT_EQ(colourDialogs, 2);
    EXPECT_EQ(g.colour(2, LayoutColumn::FontValue), White);
    // The line row: "CB" and "Font" cannot be entered.
    for (LayoutColumn c : {LayoutColumn::BackSwatch, LayoutColumn::Font}) {
        v->setCurrentIndex(cell(g, 4, LayoutColumn::Left));
        v->setCurrentIndex(cell(g, 4, c));
        EXPECT_EQ(v->currentIndex(), cell(g, 4, LayoutColumn::Transparent));
    }
    EXPECT_EQ(g.data(cell(g, 4, LayoutColumn::BackSwatch), StyleRole).toString(), QStringLiteral("NoColor"));
    EXPECT_EQ(colourDialogs, 2);
}

// Where the grid moves on past a cell, the cell it moves on to is the one highlighted, by the
// arrows, Tab and a click alike: Left from "B." on a text row skips "Width" to "H./Size", and
// "80" typed there is the size stored, the width untouched; the key typed right after the Enter
// that stored it moves in the grid, not in the cell just left.
TEST_F(LayoutEditorTest, TheCellTheGridMovesOnToIsTheOneHighlighted)
{
    auto w = editor();
    LayoutGridView* v = w->SgNotes;
    LayoutGridModel& g = w->scoreboard().grid();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    v->setFocus();
    auto highlighted = [v] {
        const QModelIndexList selected = v->selectionModel()->selectedIndexes();
        return selected.size() == 1 ? selected.front() : QModelIndex();
    };
    const QVariant width = g.data(cell(g, 1, LayoutColumn::Width));
    struct Case {
        const char* what;
        LayoutColumn from;
        std::function<void(TypedAhead&)> move;
        LayoutColumn lands;
    };
    const Case cases[] = {
        {"Left from B.", LayoutColumn::Bold, [](TypedAhead& k) { k.key(Qt::Key_Left); }, LayoutColumn::Size},
        {"Right from H./Size", LayoutColumn::Size, [](TypedAhead& k) { k.key(Qt::Key_Right); }, LayoutColumn::Bold},
        {"Tab from T.", LayoutColumn::Transparent, [](TypedAhead& k) { k.key(Qt::Key_Tab); }, LayoutColumn::Font},
        {"Shift+Tab from Font", LayoutColumn::Font, [](TypedAhead& k) { k.key(Qt::Key_Backtab, Qt::ShiftModifier); },
         LayoutColumn::Transparent},
        {"a click on CB", LayoutColumn::Left,
         [v, &g, this](TypedAhead& k) {
             k.click([v] { return v->viewport(); },
                     [v, &g, this](QWidget*) { return v->visualRect(cell(g, 1, LayoutColumn::BackSwatch)).center(); });
         },
         LayoutColumn::Font},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        v->setFocus();
        v->setCurrentIndex(cell(g, 1, c.from));
        TypedAhead keys;
        c.move(keys);
        keys.arrive();
        EXPECT_EQ(v->currentIndex(), cell(g, 1, c.lands));
        EXPECT_EQ(highlighted(), v->currentIndex());
    }
    // The colour chosen sent the focus to "Desar i Aplicar"; back in the grid.
    v->setFocus();
    v->setCurrentIndex(cell(g, 1, LayoutColumn::Bold));
    TypedAhead keys;
    keys.key(Qt::Key_Left);
    keys.type(QStringLiteral("80"));
    keys.key(Qt::Key_Return);
    // Typed at once after Enter, the next key moves in the grid, past "Width" again.
    keys.key(Qt::Key_Right);
    keys.arrive();
    EXPECT_EQ(v->currentIndex(), cell(g, 1, LayoutColumn::Bold));
    EXPECT_EQ(highlighted(), v->currentIndex());
    EXPECT_EQ(g.data(cell(g, 1, LayoutColumn::Size)).toString(), QStringLiteral("80"));
    EXPECT_EQ(g.data(cell(g, 1, LayoutColumn::Width)), width);
    w->BtAplicar_Click();
    EXPECT_EQ(stored("Notes", 1, "Tamany").toInt(), 80);
    EXPECT_TRUE(stored("Notes", 1, "Llarg").isNull());
}

// Right at the end of the digits typed and Left at their start leave the cell along the row, the
// cell stored as typed: the digits typed next go into the cell reached, never onto the end of
// the ones before.
TEST_F(LayoutEditorTest, TheArrowsAtTheEdgesOfTheTypedDigitsMoveAlongTheRow)
{
    // A step: digits typed, or a key (Return ends every case).
    struct Step {
        Qt::Key key;
        const char* digits = nullptr;
    };
    const struct {
        const char* what;
        LayoutColumn from;
        std::vector<Step> steps;
        int top, size; // size -1: as it was
    } cases[] = {
        {"300, Right, 80", LayoutColumn::Top, {{Qt::Key_unknown, "300"}, {Qt::Key_Right}, {Qt::Key_unknown, "80"}}, 300, 80},
        {"12, Home, Left, 45", LayoutColumn::Size,
         {{Qt::Key_unknown, "12"}, {Qt::Key_Home}, {Qt::Key_Left}, {Qt::Key_unknown, "45"}}, 45, 12},
        {"7, Left, Right, 9: the caret moves inside the digits", LayoutColumn::Top,
         {{Qt::Key_unknown, "7"}, {Qt::Key_Left}, {Qt::Key_Right}, {Qt::Key_unknown, "9"}}, 79, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = shownEditor();
        LayoutGridView* v = w->SgNotes;
        LayoutGridModel& g = w->scoreboard().grid();
        const int sizeBefore = stored("Notes", 1, "Tamany").toInt();
        v->setFocus();
        v->setCurrentIndex(cell(g, 1, c.from));
        TypedAhead keys;
        for (const Step& s : c.steps) {
            if (s.digits)
                keys.type(QString::fromLatin1(s.digits));
            else
                keys.key(s.key);
        }
        keys.key(Qt::Key_Return);
        keys.arrive();
        w->BtAplicar_Click();
        EXPECT_EQ(stored("Notes", 1, "Top").toInt(), c.top);
        EXPECT_EQ(stored("Notes", 1, "Tamany").toInt(), c.size < 0 ? sizeBefore : c.size);
    }
}

// Enter in the scoreboard's grid belongs to the grid, typed as a platform hands the keys over
// after a click on the logo's "Width": a cell being typed is stored as typed (emptied by
// Backspace, or given new digits), Enter with no cell being typed moves on to the next cell, and
// the editor never closes (OK would leave its word to the display).
TEST_F(LayoutEditorTest, EnterInTheGridStoresTheCellAndKeepsTheEditorOpen)
{
    const struct {
        const char* what;
        QString typed;
        bool backspace;
        int returns;
        QString width;
        LayoutColumn lands;
    } cases[] = {
        {"Backspace, digits, Return", QStringLiteral("1500"), true, 1, QStringLiteral("1500"), LayoutColumn::Width},
        {"Backspace, Return", QString(), true, 1, QString(), LayoutColumn::Width},
        {"Backspace, Return, Return", QString(), true, 2, QString(), LayoutColumn::Bold},
        {"Return", QString(), false, 1, QStringLiteral("1875"), LayoutColumn::Bold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store("Notes", 0, "Llarg", 1875);
        display.words.clear();
        auto w = shownEditor();
        LayoutGridView* v = w->SgNotes;
        LayoutGridModel& g = w->scoreboard().grid();
        v->setFocus();
        v->setCurrentIndex(cell(g, 0, LayoutColumn::Left));
        const QModelIndex width = cell(g, 0, LayoutColumn::Width);
        TypedAhead keys;
        keys.click([v] { return v->viewport(); }, [v, width](QWidget*) { return v->visualRect(width).center(); });
        if (c.backspace)
            keys.key(Qt::Key_Backspace);
        keys.type(c.typed);
        for (int i = 0; i < c.returns; ++i)
            keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_TRUE(w->isVisible()) << "the editor closed";
        EXPECT_FALSE(display.words.contains(QStringLiteral("VincOpcions")));
        EXPECT_EQ(v->currentIndex(), cell(g, 0, c.lands));
        EXPECT_EQ(v->indexWidget(width), nullptr) << "the cell is still being typed";
        EXPECT_EQ(g.data(width).toString(), c.width);
        w->BtAplicar_Click();
        EXPECT_EQ(stored("Notes", 0, "Llarg").toString(), c.width);
        EXPECT_EQ(stored("Notes", 0, "Llarg").isNull(), c.width.isEmpty());
    }
}

// A click on a cell selects its whole value: Backspace or Delete then takes it away. An emptied
// "Width" of the scoreboard's line is stored empty (the line then spans the whole screen); on the
// lists' first grid an emptied "Left", "Top" or size becomes "0".
TEST_F(LayoutEditorTest, BackspaceOrDeleteAfterAClickEmptiesTheCell)
{
    const struct {
        const char* what;
        Screen screen;
        LayoutGridView* RestringPanel::*grid;
        const char* table;
        int row;
        LayoutColumn column;
        const char* field;
        Qt::Key key;
        QString shown;
    } cases[] = {
        {"line width, Backspace", Screen::Scoreboard, &RestringPanel::SgNotes, "Notes", 4, LayoutColumn::Width, "Llarg",
         Qt::Key_Backspace, QString()},
        {"line width, Delete", Screen::Scoreboard, &RestringPanel::SgNotes, "Notes", 4, LayoutColumn::Width, "Llarg",
         Qt::Key_Delete, QString()},
        {"lists Left", Screen::Lists, &RestringPanel::SgLlistat, "Llistats", 1, LayoutColumn::Left, "Left",
         Qt::Key_Backspace, QStringLiteral("0")},
        {"lists Top", Screen::Lists, &RestringPanel::SgLlistat, "Llistats", 3, LayoutColumn::Top, "Top", Qt::Key_Delete,
         QStringLiteral("0")},
        {"lists line size", Screen::Lists, &RestringPanel::SgLlistat, "Llistats", 4, LayoutColumn::Size, "Tamany",
         Qt::Key_Backspace, QStringLiteral("0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.table, c.row, c.field, 1234);
        display.screen = c.screen;
        display.words.clear();
        auto w = shownEditor();
        LayoutGridView* v = (*w).*c.grid;
        auto* model = qobject_cast<LayoutGridModel*>(v->model());
        ASSERT_NE(model, nullptr);
        LayoutGridModel& g = *model;
        const QModelIndex at = cell(g, c.row, c.column);
        ASSERT_EQ(g.data(at).toString(), QStringLiteral("1234"));
        v->setFocus();
        v->setCurrentIndex(cell(g, c.row == 0 ? 1 : 0, c.column));
        TypedAhead keys;
        keys.click([v] { return v->viewport(); }, [v, at](QWidget*) { return v->visualRect(at).center(); });
        keys.key(c.key);
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(g.data(at).toString(), c.shown);
        if (c.screen == Screen::Scoreboard)
            w->BtAplicar_Click();
        else
            w->BtAplicarLlist_Click();
        EXPECT_EQ(stored(c.table, c.row, c.field).toString(), c.shown);
        EXPECT_EQ(stored(c.table, c.row, c.field).isNull(), c.shown.isEmpty());
    }
}

// A click on a tick box of any of the four grids puts the cursor on that cell, as a click on any
// other cell does, whether it ticks or unticks it: a digit typed next is no value of the cell where
// the cursor stood before (a tick takes none), and the arrows start from the cell clicked.
TEST_F(LayoutEditorTest, AClickOnATickBoxPutsTheCursorOnItsCell)
{
    for (const auto& c : FourGrids) {
        SCOPED_TRACE(c.grid);
        std::unique_ptr<RestringPanel> w;
        LayoutGridView* v = shownGrid(c, w);
        QAbstractItemModel* m = v->model();
        // A number cell of the first row, and the first tick box of the last row that has one.
        QModelIndex number;
        for (int col = 0; col < m->columnCount() && !number.isValid(); ++col)
            if (!v->isColumnHidden(col) && !v->rules()->isFontColumn(col) && (m->flags(m->index(0, col)) & Qt::ItemIsEditable))
                number = m->index(0, col);
        const QModelIndex tick = firstTick(v, FromLastRow);
        ASSERT_TRUE(number.isValid());
        ASSERT_TRUE(tick.isValid());
        const QVariant numberBefore = m->data(number);
        const int tickBefore = m->data(tick, Qt::CheckStateRole).toInt();
        const auto onBox = [v, tick](QWidget*) { return tickBoxAt(v, tick); };
        v->setFocus();
        v->setCurrentIndex(number);
        TypedAhead keys;
        keys.click([v] { return v->viewport(); }, onBox);
        keys.type(QStringLiteral("9"));
        keys.arrive();
        EXPECT_EQ(v->currentIndex(), tick);
        EXPECT_NE(m->data(tick, Qt::CheckStateRole).toInt(), tickBefore) << "the click ticks or unticks the box";
        EXPECT_EQ(m->data(number), numberBefore) << "the digits went into the cell left";
        // The arrows start from the cell clicked.
        keys.key(Qt::Key_Up);
        keys.arrive();
        EXPECT_EQ(v->currentIndex().row(), tick.row() - 1);
        if (c.table) {
            // Stored by the save as it stood: the number cell is "Left" or "Top", its field's name.
            const QByteArray field = m->headerData(number.column(), Qt::Horizontal).toString().toLatin1();
            ASSERT_TRUE(field == "Left" || field == "Top") << field.constData();
            const QVariant storedBefore = stored(c.table, number.row(), field.constData());
            w->BtAplicar_Click();
            EXPECT_EQ(stored(c.table, number.row(), field.constData()).toString(), storedBefore.toString());
            EXPECT_EQ(m->data(number).toString(), storedBefore.toString());
        }
    }
}

// A digit typed right after a click on the current cell, before the click has opened it, is the
// first digit of that cell: the cell opens with it, and the cursor never goes to a row whose text
// begins with the digit, where the next digits would replace that row's value.
TEST_F(LayoutEditorTest, ADigitTypedRightAfterAClickOnTheCurrentCellGoesIntoIt)
{
    display.screen = Screen::Lists;
    auto w = shownEditor();
    LayoutGridView* v = w->SgLlistat;
    auto* model = qobject_cast<LayoutGridModel*>(v->model());
    ASSERT_NE(model, nullptr);
    LayoutGridModel& g = *model;
    int tried = 0;
    for (int row = 0; row < g.rowCount(); ++row) {
        const QModelIndex left = cell(g, row, LayoutColumn::Left);
        if (!(g.flags(left) & Qt::ItemIsEditable))
            continue;
        SCOPED_TRACE(row);
        v->setFocus();
        v->setCurrentIndex(left);
        if (v->currentIndex() != left)
            continue; // the cursor moves on from this row's Left
        ++tried;
        std::vector<QVariant> before;
        for (int r = 0; r < g.rowCount(); ++r)
            before.push_back(g.data(cell(g, r, LayoutColumn::Left)));
        TypedAhead keys;
        keys.clickCell(v, left);
        keys.type(QStringLiteral("1"));
        keys.arrive();
        EXPECT_EQ(v->currentIndex(), QModelIndex(left));
        EXPECT_NE(v->indexWidget(left), nullptr) << "the cell is open";
        keys.type(QStringLiteral("23"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(g.data(left).toString(), QStringLiteral("123"));
        for (int r = 0; r < g.rowCount(); ++r) {
            if (r != row) {
                EXPECT_EQ(g.data(cell(g, r, LayoutColumn::Left)), before[static_cast<size_t>(r)]) << "row " << r;
            }
        }
    }
    EXPECT_GT(tried, 3);
    // Stored as typed, in the rows typed in and nowhere else.
    QStringList shown;
    for (int r = 0; r < g.rowCount(); ++r)
        shown << g.data(cell(g, r, LayoutColumn::Left)).toString();
    w->BtAplicarLlist_Click();
    w.reset();
    auto again = editor();
    auto* reread = qobject_cast<LayoutGridModel*>(again->SgLlistat->model());
    ASSERT_NE(reread, nullptr);
    ASSERT_EQ(reread->rowCount(), shown.size());
    for (int r = 0; r < reread->rowCount(); ++r)
        EXPECT_EQ(reread->data(cell(*reread, r, LayoutColumn::Left)).toString(), shown.at(r)) << r;
}

// Each press on a tick box ticks or unticks it, however quickly it follows the one before (the
// platform makes the second of two quick presses a double click), in the four grids; the saved
// layout holds the tick as the last press left it.
TEST_F(LayoutEditorTest, EveryQuickPressOnATickBoxTurnsIt)
{
    for (const auto& c : FourGrids) {
        SCOPED_TRACE(c.grid);
        std::unique_ptr<RestringPanel> w;
        LayoutGridView* v = shownGrid(c, w);
        const QModelIndex tick = firstTick(v, FromFirstRow);
        ASSERT_TRUE(tick.isValid());
        QAbstractItemModel* m = v->model();
        const auto state = [m, &tick] { return m->data(tick, Qt::CheckStateRole).toInt(); };
        const int first = state();
        const QPoint box = tickBoxAt(v, tick);
        test::quickPresses(v->viewport(), 2, 80, Qt::LeftButton, box);
        EXPECT_EQ(state(), first) << "two quick presses turn it twice";
        test::quickPresses(v->viewport(), 3, 80, Qt::LeftButton, box);
        const int turned = state();
        EXPECT_NE(turned, first) << "three quick presses turn it three times";
        // Stored as the presses left it: the window opened again reads it back.
        const int row = tick.row(), column = tick.column();
        ((*w).*c.save)();
        w.reset();
        auto again = editor();
        QAbstractItemModel* reread = ((*again).*c.view)->model();
        EXPECT_EQ(reread->data(reread->index(row, column), Qt::CheckStateRole).toInt(), turned);
    }
}

namespace {

// A font cell of each of the four grids: the screen it opens with, the grid and a row with a font.
const struct FontCell {
    Screen screen;
    LayoutGridView* RestringPanel::*grid;
    int row;
} FontCells[] = {{Screen::Scoreboard, &RestringPanel::SgNotes, 1},
                 {Screen::Clock, &RestringPanel::SgLlistatC, ClockFreeTextRow},
                 {Screen::Lists, &RestringPanel::SgLlistat, 1},
                 {Screen::Lists, &RestringPanel::SgLlistat2, 0}};

int fontColumn(const LayoutGridView* v)
{
    int font = -1;
    for (int col = 0; col < v->model()->columnCount(); ++col)
        if (v->rules()->isFontColumn(col))
            font = col;
    return font;
}

} // namespace

// F4, Alt+Down or Alt+Up on a font cell opens its list, so that the font is changed by the keys:
// a font picked there is the row's font, in the scoreboard's, the clock's and the lists' grids.
TEST_F(LayoutEditorTest, AKeyOpensTheFontList)
{
    for (const FontCell& c : FontCells)
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_F4, Qt::KeyboardModifiers()},
                                            std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)},
                                            std::pair{Qt::Key_Up, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.screen) << " key " << key);
            display.screen = c.screen;
            auto w = editor();
            LayoutGridView* v = (*w).*c.grid;
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            v->setFocus();
            const int font = fontColumn(v);
            ASSERT_GE(font, 0);
            ASSERT_GE(v->fonts().size(), 2);
            const QModelIndex at = v->model()->index(c.row, font);
            // A font the list holds, not the last one, so that Down moves to another.
            v->model()->setData(at, v->fonts().front(), Qt::EditRole);
            v->setCurrentIndex(at);
            ASSERT_EQ(v->currentIndex(), at);
            TypedAhead keys;
            keys.key(key, modifiers);
            keys.arrive();
            auto* box = qobject_cast<QComboBox*>(v->indexWidget(at));
            ASSERT_NE(box, nullptr) << "no list opened";
            EXPECT_TRUE(box->view()->isVisible());
            keys.key(Qt::Key_Down);
            keys.key(Qt::Key_Return);
            keys.arrive();
            // Picked, the font is the cell's and the cell is closed, the grid keeping the keys.
            EXPECT_EQ(v->indexWidget(at), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), v);
            EXPECT_EQ(v->model()->index(c.row, font).data().toString(), v->fonts().at(1));
            if (c.screen == Screen::Scoreboard) {
                w->BtAplicar_Click();
                EXPECT_EQ(stored("Notes", c.row, "Font").toString(), v->fonts().at(1));
            }
        }
}

// A cell's font that this computer's printer lacks (the factory layouts name "Arial Narrow") is
// still the cell's own in its list: the list opened by F4 stands on it, closed with Escape it
// leaves it in the cell, and Down from it goes on to the printer's first font.
TEST_F(LayoutEditorTest, AFontThePrinterLacksStaysInItsCellsList)
{
    const QString lacking = QStringLiteral("Quorix Missing Face");
    for (const FontCell& c : FontCells) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        display.screen = c.screen;
        auto w = shownEditor();
        LayoutGridView* v = (*w).*c.grid;
        v->setFocus();
        const int font = fontColumn(v);
        ASSERT_GE(font, 0);
        ASSERT_FALSE(v->fonts().contains(lacking));
        const QModelIndex at = v->model()->index(c.row, font);
        v->model()->setData(at, lacking, Qt::EditRole);
        v->setCurrentIndex(at);
        TypedAhead keys;
        keys.key(Qt::Key_F4);
        keys.arrive();
        auto* box = qobject_cast<QComboBox*>(v->indexWidget(at));
        ASSERT_NE(box, nullptr) << "no list opened";
        EXPECT_EQ(box->currentText(), lacking);
        keys.key(Qt::Key_Escape);
        keys.arrive();
        ASSERT_EQ(v->indexWidget(at), box) << "Escape closes the list, not the cell";
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(box->currentText(), lacking) << "the cell shows its font";
        keys.key(Qt::Key_Tab);
        keys.arrive();
        EXPECT_EQ(v->model()->index(c.row, font).data().toString(), lacking);
        // Opened again, Down goes from the cell's font on to the printer's first one.
        v->setCurrentIndex(at);
        keys.key(Qt::Key_F4);
        keys.key(Qt::Key_Down);
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(v->model()->index(c.row, font).data().toString(), v->fonts().front());
    }
}

// A font is chosen from the list only: a letter typed while a font cell's list is dropped down
// (by F4 or Alt+Down) looks no font up, and Enter then keeps the font the list stood on, in the
// scoreboard's, the clock's and the lists' grids.
TEST_F(LayoutEditorTest, ALetterLooksNoFontUpInTheDroppedList)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } drops[] = {{"F4", Qt::Key_F4, {}}, {"Alt+Down", Qt::Key_Down, Qt::AltModifier}};
    for (const auto& drop : drops) {
        for (const FontCell& c : FontCells) {
            SCOPED_TRACE(testing::Message() << drop.name << " on screen " << static_cast<int>(c.screen));
            display.screen = c.screen;
            auto w = shownEditor();
            LayoutGridView* v = (*w).*c.grid;
            const int column = fontColumn(v);
            ASSERT_GE(column, 0);
            const QStringList& fonts = v->fonts();
            ASSERT_GE(fonts.size(), 2);
            const QString kept = fonts.front();
            // A letter that begins a font further down the list, and not the font the cell holds.
            QString letter;
            for (const QString& f : fonts)
                if (!f.isEmpty() && f.at(0).isLetter() && f.at(0).toLower() != kept.at(0).toLower())
                    letter = f.left(1).toLower();
            ASSERT_FALSE(letter.isEmpty());
            const QModelIndex cell = v->model()->index(c.row, column);
            v->model()->setData(cell, kept, Qt::EditRole);
            v->setFocus();
            v->setCurrentIndex(cell);
            TypedAhead typed;
            typed.key(drop.key, drop.modifiers);
            typed.arrive();
            auto* list = qobject_cast<QComboBox*>(v->indexWidget(cell));
            ASSERT_NE(list, nullptr) << "the list did not drop";
            ASSERT_TRUE(list->view()->isVisible());
            const QModelIndex standing = list->view()->currentIndex();
            typed.type(letter);
            typed.arrive();
            EXPECT_EQ(list->view()->currentIndex(), standing) << "the letter moved the highlight";
            typed.key(Qt::Key_Return);
            typed.arrive();
            EXPECT_EQ(cell.data().toString(), kept);
        }
    }
}

namespace {

// The first cell from `fromRow` on that takes typed digits and shows a number.
QModelIndex numberCell(const LayoutGridView* v, int fromRow)
{
    const QAbstractItemModel* m = v->model();
    for (int row = fromRow; row < m->rowCount(); ++row)
        for (int col = 0; col < m->columnCount(); ++col) {
            const QModelIndex at = m->index(row, col);
            bool number = false;
            at.data().toString().toInt(&number);
            if (number && !v->isColumnHidden(col) && !v->rules()->isFontColumn(col) &&
                (m->flags(at) & Qt::ItemIsEditable) && !at.data(Qt::CheckStateRole).isValid())
                return at;
        }
    return {};
}

} // namespace

// A value typed and ended with Enter is held in the grid until a save. The first Escape gives the
// row it was typed in back as it stood when the cursor came to it, keeping the editor open with
// the edits of the rows left before; only the next Escape closes the editor. After a save the
// row gives back what was saved.
TEST_F(LayoutEditorTest, TheFirstEscapeGivesTheRowBackTheNextClosesTheEditor)
{
    for (const auto& g : FourGrids) {
        SCOPED_TRACE(g.grid);
        display.screen = g.screen;
        auto w = shownEditor();
        LayoutGridView* v = (*w).*g.view;
        const QModelIndex first = numberCell(v, 0);
        ASSERT_TRUE(first.isValid());
        const QModelIndex second = numberCell(v, first.row() + 1);
        const QString firstBefore = first.data().toString();
        TypedAhead keys;
        v->setFocus();
        if (second.isValid()) {
            // A row typed in and left keeps its value.
            v->setCurrentIndex(second);
            keys.type(QStringLiteral("5"));
            keys.key(Qt::Key_Return);
            keys.arrive();
            ASSERT_EQ(second.data().toString(), QStringLiteral("5"));
        }
        v->setCurrentIndex(first);
        keys.type(QStringLiteral("7"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        ASSERT_EQ(first.data().toString(), QStringLiteral("7"));
        keys.key(Qt::Key_Escape);
        keys.arrive();
        EXPECT_TRUE(w->isVisible()) << "the first Escape closed the editor";
        EXPECT_EQ(first.data().toString(), firstBefore) << "the row typed in is not given back";
        if (second.isValid()) {
            EXPECT_EQ(second.data().toString(), QStringLiteral("5")) << "a row left before lost its edit";
        }

        // Saved, the row gives back what was saved.
        keys.type(QStringLiteral("8"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        ((*w).*g.save)();
        v->setFocus();
        v->setCurrentIndex(first);
        keys.type(QStringLiteral("9"));
        keys.key(Qt::Key_Return);
        keys.key(Qt::Key_Escape);
        keys.arrive();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(first.data().toString(), QStringLiteral("8"));
        if (g.table) {
            EXPECT_EQ(stored(g.table, first.row(), "Left").toString(), QStringLiteral("8"));
        }

        // With nothing changed in the row, Escape is the window's: it closes.
        keys.key(Qt::Key_Escape);
        keys.arrive();
        EXPECT_FALSE(w->isVisible()) << "the second Escape left the editor open";
        EXPECT_EQ(w->result(), QDialog::Rejected);
    }
}

TEST_F(LayoutEditorTest, TheBackgroundSwatchRecoloursAllButThreeRows)
{
    auto w = editor();
    ScoreboardLayout& s = w->scoreboard();
    store("Notes", 0, "CFons", 255);
    store("Notes", 3, "CFons", 255);
    store("Notes", 13, "CFons", 255);
    w = editor();
    w->SpCFont_Click();
    const quint32 chosen = oleFromColor(QColor(10, 20, 30));
    LayoutGridModel& g = w->scoreboard().grid();
    for (int r = 0; r < g.rowCount(); ++r) {
        const bool kept = r == 0 || r == 3 || r == 13;
        EXPECT_EQ(g.colour(r, LayoutColumn::BackValue), kept ? std::optional<quint32>(255) : std::optional<quint32>(chosen)) << r;
    }
    EXPECT_EQ(w->scoreboard().swatch, chosen);
    (void)s;
    // The clock's swatch leaves the logo only.
    ClockLayout c;
    c.fill(kscreen, display);
    c.chooseBackgroundColour(chosen);
    EXPECT_FALSE(c.grid().colour(0, LayoutColumn::BackValue).has_value());
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(c.grid().colour(r, LayoutColumn::BackValue), chosen);
}

// --- The clock ---

TEST_F(LayoutEditorTest, TheClockSaveStoresTheCountdownEvenWithoutRows)
{
    {
        auto k = Database::open(kscreen);
        k->exec(QStringLiteral("DELETE FROM Crono"));
    }
    ClockLayout c;
    display.crono = 25;
    c.fill(kscreen, display);
    EXPECT_EQ(c.countdown, QStringLiteral("25"));
    EXPECT_EQ(c.grid().rowCount(), 0);
    c.countdown = QStringLiteral("45");
    EXPECT_TRUE(c.saveAndApply(kscreen, display).ok());
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("IntervalCrono")), QStringLiteral("45"));
    EXPECT_EQ(display.crono, 45);
}

TEST_F(LayoutEditorTest, TheClockSaveWritesItsRowsAndTheFreeText)
{
    ClockLayout c;
    c.fill(kscreen, display);
    ASSERT_EQ(c.grid().rowCount(), 4);
    EXPECT_EQ(c.freeText, QStringLiteral("Free Text"));
    edit(c.grid(), 1, LayoutColumn::Size, QStringLiteral("400"));
    edit(c.grid(), 3, LayoutColumn::Font, QStringLiteral("Verdana"));
    edit(c.grid(), 0, LayoutColumn::Font, QStringLiteral("Verdana"));
    c.freeText.clear();
    ASSERT_TRUE(c.saveAndApply(kscreen, display).ok());
    EXPECT_EQ(display.clockApplied, 1);
    EXPECT_EQ(stored("Crono", 1, "Tamany").toInt(), 400);
    EXPECT_EQ(stored("Crono", 3, "NomObjecte").toString(), QStringLiteral("Free Text"));
    EXPECT_EQ(stored("Crono", 3, "Font").toString(), QStringLiteral("Verdana"));
    EXPECT_TRUE(stored("Crono", 0, "Font").isNull());
    EXPECT_EQ(stored("Crono", 0, "Llarg").toInt(), 1875);
    EXPECT_TRUE(stored("Crono", 2, "Llarg").isNull());
}

// A grid refused by its check (here the free text put on show with its shipped font size 0)
// keeps the window open and its rows as stored, but the seconds chosen in the tab's box are
// stored all the same: the clock's also become the organizer's running countdown. (The lists'
// paging kept with refused rows per page is in AListSaveWithNoRowsPerPageWritesNothing.)
TEST_F(LayoutEditorTest, ARefusedGridStillStoresTheSecondsChosen)
{
    const struct {
        const char* tab;
        Screen screen;
        LayoutGridView* RestringPanel::*view;
        QComboBox* RestringPanel::*seconds;
        QPushButton* RestringPanel::*save;
        const char* table;
        int freeTextRow;
        const char* setting;
    } cases[] = {
        {"clock", Screen::Clock, &RestringPanel::SgLlistatC, &RestringPanel::CbTimeC, &RestringPanel::BtAplicarCrono,
         "Crono", ClockFreeTextRow, "IntervalCrono"},
        {"scoreboard", Screen::Scoreboard, &RestringPanel::SgNotes, &RestringPanel::CbTime, &RestringPanel::BtAplicar,
         "Notes", ScoreboardFreeTextRow, "IntervalTimeGo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        Settings::set(QStringLiteral("Pantalla"), QString::fromLatin1(c.setting), QString());
        display.screen = c.screen;
        display.crono = 30;
        prompter.clear();
        auto w = shownEditor();
        LayoutGridView* v = (*w).*c.view;
        QComboBox* seconds = (*w).*c.seconds;
        QPushButton* save = (*w).*c.save;
        QAbstractItemModel* m = v->model();
        QModelIndex tick;
        for (int col = 0; col < m->columnCount() && !tick.isValid(); ++col)
            if (!v->isColumnHidden(col) && m->headerData(col, Qt::Horizontal).toString() == QLatin1String("V."))
                tick = m->index(c.freeTextRow, col);
        ASSERT_TRUE(tick.isValid());
        ASSERT_EQ(m->data(tick, Qt::CheckStateRole).toInt(), Qt::Unchecked);
        const auto onBox = [v, tick](QWidget*) { return tickBoxAt(v, tick); };
        TypedAhead keys;
        keys.click([v] { return v->viewport(); }, onBox);
        keys.queue([seconds] { seconds->setFocus(); });
        keys.type(QStringLiteral("45"));
        keys.click([save] { return save; });
        keys.arrive();
        ASSERT_EQ(m->data(tick, Qt::CheckStateRole).toInt(), Qt::Checked);
        ASSERT_EQ(seconds->currentText(), QStringLiteral("45"));
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().at(0).text,
                  Texts::get(detext::FontSizeAtLeastOne).arg(freeTextCaption(0)));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(stored(c.table, c.freeTextRow, "Visible").toInt(), 0);
        EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QString::fromLatin1(c.setting)), QStringLiteral("45"));
        if (c.screen == Screen::Clock)
            EXPECT_EQ(display.crono, 45);
        else
            EXPECT_EQ(display.crono, 30);
        EXPECT_EQ(display.clockApplied + display.scoreboardApplied, 0);
    }
}

// A save refused for one cell (emptied, or a size under 1) is told, and the cursor then stands
// in that cell of its grid: the number typed next goes into it, and the next save stores it. In
// every grid of the editor, the cell reached by keys right after the message.
TEST_F(LayoutEditorTest, ARefusedCellTakesTheCursorAfterTheMessage)
{
    const struct {
        const char* grid;
        Screen screen;
        LayoutGridView* RestringPanel::*view;
        QPushButton* RestringPanel::*save;
        int row;
        const char* column;
        QString typed; // empty: Backspace empties the cell
        const char* table;
        int position;
        const char* field;
    } cases[] = {
        {"scoreboard left", Screen::Scoreboard, &RestringPanel::SgNotes, &RestringPanel::BtAplicar, 1, "Left", QString(),
         "Notes", 1, "Left"},
        {"clock top", Screen::Clock, &RestringPanel::SgLlistatC, &RestringPanel::BtAplicarCrono, 1, "Top", QString(),
         "Crono", 1, "Top"},
        {"lists font size", Screen::Lists, &RestringPanel::SgLlistat, &RestringPanel::BtAplicarLlist, 3, "H./Size",
         QStringLiteral("0"), "Llistats", 3, "Tamany"},
        {"list rows per page", Screen::Lists, &RestringPanel::SgLlistat2, &RestringPanel::BtAplicarLlist, 0, "File",
         QStringLiteral("0"), "Llistats", 8, "Tamany"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        prompter.clear();
        display.screen = c.screen;
        auto w = shownEditor();
        LayoutGridView* v = (*w).*c.view;
        QPushButton* save = (*w).*c.save;
        QAbstractItemModel* m = v->model();
        QModelIndex at;
        for (int col = 0; col < m->columnCount() && !at.isValid(); ++col)
            if (!v->isColumnHidden(col) && m->headerData(col, Qt::Horizontal).toString() == QLatin1String(c.column))
                at = m->index(c.row, col);
        ASSERT_TRUE(at.isValid());
        TypedAhead keys;
        keys.click([v] { return v->viewport(); }, [v, at](QWidget*) { return v->visualRect(at).center(); });
        if (c.typed.isEmpty())
            keys.key(Qt::Key_Backspace);
        else
            keys.type(c.typed);
        keys.key(Qt::Key_Return);
        keys.click([save] { return save; });
        keys.type(QStringLiteral("77"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(v->currentIndex(), at);
        EXPECT_TRUE(v->hasFocus() || v->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(m->data(at).toString().toInt(), 77) << m->data(at).toString().toStdString();
        save->click();
        EXPECT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(stored(c.table, c.position, c.field).toInt(), 77);
    }
}

// --- The window ---

TEST_F(LayoutEditorTest, TheWindowShowsTheTabOfTheScreenOnDisplay)
{
    struct Case {
        Screen screen;
        int tab;
        bool proportions;
    } cases[] = {{Screen::Scoreboard, 1, true}, {Screen::Clock, 3, false}, {Screen::Lists, 2, true}};
    for (const Case& c : cases) {
        display.screen = c.screen;
        auto w = editor();
        for (int t = 1; t < 6; ++t)
            EXPECT_EQ(w->isTabShown(t), t == c.tab) << t;
        EXPECT_TRUE(w->isTabShown(0));
        EXPECT_EQ(w->TbOpcions->currentIndex(), c.tab);
        EXPECT_EQ(w->CbResult->isVisibleTo(w.get()), c.proportions);
        EXPECT_TRUE(w->BtImportar->isEnabled());
        EXPECT_TRUE(w->BtDefecte->isEnabled());
        EXPECT_EQ(display.words.value(0), QStringLiteral("VincOpcionsAnular"));
        display.words.clear();
    }
}

// The editor opens with the focus in the grid of the screen on display, on its current cell: Down
// moves in the grid and leaves the screen proportion as it was (the chooser at the bottom had the
// focus, and Down switched to another factory layout).
TEST_F(LayoutEditorTest, TheFocusStartsInTheGridOfTheScreenOnDisplay)
{
    const std::pair<Screen, LayoutGridView* RestringPanel::*> cases[] = {
        {Screen::Scoreboard, &RestringPanel::SgNotes}, {Screen::Lists, &RestringPanel::SgLlistat},
        {Screen::Clock, &RestringPanel::SgLlistatC}};
    for (const auto& [screen, member] : cases) {
        SCOPED_TRACE(static_cast<int>(screen));
        display.screen = screen;
        auto w = editor();
        LayoutGridView* grid = (*w).*member;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_EQ(QApplication::focusWidget(), grid);
        const QModelIndex start = grid->currentIndex();
        ASSERT_TRUE(start.isValid()) << "no current cell";
        const int proportion = w->CbResult->currentIndex();
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(w->CbResult->currentIndex(), proportion);
        EXPECT_GT(grid->currentIndex().row(), start.row());
        EXPECT_TRUE(prompter.asked().isEmpty()) << "the factory layout was asked for";
    }
}

// A free text longer than its box shows its first characters, on each screen's tab, when
// the window opens and after a save.
TEST_F(LayoutEditorTest, AFreeTextLongerThanItsBoxShowsItsStart)
{
    const QString text = QStringLiteral("L'Hospitalet de Llobregat, Trofeu de Primavera de Gimnàstica Artística 2026");
    store("Notes", ScoreboardFreeTextRow, "NomObjecte", text);
    store("Llistats", ListsFreeTextRow, "NomObjecte", text);
    store("Crono", ClockFreeTextRow, "NomObjecte", text);
    struct Case {
        Screen screen;
        QLineEdit* RestringPanel::*single; // nullptr: the scoreboard's first box
    } cases[] = {{Screen::Scoreboard, nullptr}, {Screen::Lists, &RestringPanel::TxPrede},
                 {Screen::Clock, &RestringPanel::TxPredeC}};
    for (const Case& c : cases) {
        display.screen = c.screen;
        auto w = editor();
        w->resize(400, 300);
        w->show();
        QLineEdit* box = c.single ? (*w).*c.single : w->TxPredeN[0];
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->cursorPosition(), 0) << static_cast<int>(c.screen);
        if (c.screen == Screen::Scoreboard) {
            w->BtAplicar_Click();
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->cursorPosition(), 0);
        }
    }
}

// The factory layouts name "Arial Narrow": the font column shows every font name whole, on
// each screen's tab, and the grid is as wide as its columns.
TEST_F(LayoutEditorTest, TheFontColumnShowsTheFontNamesWhole)
{
    // A screen font as large as an organiser's: the columns' widths are given, the texts grow.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(14);
    QApplication::setFont(large);
    const std::pair<Screen, const char*> cases[] = {{Screen::Scoreboard, "SgNotes"}, {Screen::Clock, "SgLlistatC"}, {Screen::Lists, "SgLlistat"},
                                                        {Screen::Lists, "SgLlistat2"}};
    for (const auto& [screen, name] : cases) {
        display.screen = screen;
        auto w = editor();
        auto* grid = w->findChild<LayoutGridView*>(QString::fromLatin1(name));
        ASSERT_NE(grid, nullptr) << name;
        int fonts = 0, width = 2 * grid->frameWidth();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            width += grid->columnWidth(c);
            if (!grid->rules()->isFontColumn(c))
                continue;
            ++fonts;
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                const QString font = grid->model()->index(r, c).data().toString();
                const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
                EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(font) + 2 * margin)
                    << name << " " << font.toStdString();
            }
        }
        EXPECT_EQ(fonts, 1) << name;
        EXPECT_EQ(grid->width(), width) << name;
    }
    QApplication::setFont(before);
}

TEST_F(LayoutEditorTest, TheWindowsCaptionsFollowTheLanguage)
{
    struct Case {
        int language;
        const char* title;
        const char* apply;
        const char* label;
    } cases[] = {{1, "Opcions", "Desar &i Aplicar", " Nota Final"}, {3, "Options", "Save &and Apply", " Final Value"}};
    for (const Case& c : cases) {
        Texts::setLanguage(c.language);
        auto w = editor();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(w->BtAplicar->text(), QString::fromUtf8(c.apply));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LbObjec8"))->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(w->BtTest->text(), QStringLiteral("Test ") + Texts::get(detext::MonitorsWord));
    }
}

TEST_F(LayoutEditorTest, TheWindowOpensCentredAndThenWhereItWasLeft)
{
    auto w = editor();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w->pos(), QPoint((screen.width() - w->width()) / 2, (screen.height() - w->height()) / 3));
    w->move(40, 60);
    w->reject();
    EXPECT_FALSE(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("PosRestringW")).isEmpty());
    auto again = editor();
    EXPECT_EQ(again->pos(), QPoint(40, 60));
}

TEST_F(LayoutEditorTest, SaveAndApplyStaysAndOkLeavesTheWordToReadEverything)
{
    {
        auto w = editor();
        edit(w->scoreboard().grid(), 1, LayoutColumn::Left, QStringLiteral("2222"));
        w->TxPredeN[1]->clear();
        w->BtAplicar_Click();
        EXPECT_EQ(display.scoreboardApplied, 1);
        EXPECT_EQ(display.thumbnails, 1);
        EXPECT_EQ(w->TxPredeN[1]->text(), QStringLiteral("Free Text 2"));
        w->reject(); // Cancel keeps what was applied
    }
    EXPECT_EQ(stored("Notes", 1, "Left").toInt(), 2222);
    EXPECT_EQ(display.words, QStringList{QStringLiteral("VincOpcionsAnular")});

    // A refused save keeps the window open and leaves no word.
    display.words.clear();
    auto w = editor();
    w->show();
    edit(w->scoreboard().grid(), 5, LayoutColumn::Top, QString());
    w->BtSortir_Click();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked().at(0).text.contains(ScoreboardLayout::rowLabel(5).trimmed()));
    EXPECT_EQ(display.words, QStringList{QStringLiteral("VincOpcionsAnular")});
    // Mended, OK saves, applies and leaves the word.
    edit(w->scoreboard().grid(), 5, LayoutColumn::Top, QStringLiteral("4100"));
    w->BtSortir_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(stored("Notes", 5, "Top").toInt(), 4100);
    EXPECT_EQ(display.words.last(), QStringLiteral("VincOpcions"));

    // Over the clock, OK saves the clock.
    display.screen = Screen::Clock;
    auto c = editor();
    EXPECT_EQ(c->CbTimeC->currentText(), QStringLiteral("30"));
    c->CbTimeC->setCurrentText(QStringLiteral("45"));
    c->BtSortir_Click();
    EXPECT_EQ(display.crono, 45);
    EXPECT_EQ(display.clockApplied, 1);
    EXPECT_EQ(display.words.last(), QStringLiteral("VincOpcions"));
}

TEST_F(LayoutEditorTest, ARefillShowsTheFileAsItIsNow)
{
    auto w = editor();
    w->TxPredeN[2]->setText(QStringLiteral("typed"));
    store("Notes", 17, "NomObjecte", QStringLiteral("Copa"));
    store("Notes", 1, "Left", 1234);
    w->REOMPLIRGRAELLANOTES();
    EXPECT_EQ(w->TxPredeN[2]->text(), QStringLiteral("Copa"));
    EXPECT_EQ(w->scoreboard().grid().data(cell(w->scoreboard().grid(), 1, LayoutColumn::Left)).toString(),
              QStringLiteral("1234"));
    display.screen = Screen::Clock;
    auto c = editor();
    store("Crono", 3, "NomObjecte", QStringLiteral("Escalfament"));
    display.crono = 40;
    c->REOMPLIRCRONO();
    EXPECT_EQ(c->TxPredeC->text(), QStringLiteral("Escalfament"));
    EXPECT_EQ(c->CbTimeC->currentText(), QStringLiteral("40"));
}

// --- The lists ---

// With no paging stored the editor offers 15 s (the display, until one is stored, pages every
// 10 s), and both ticks set as the display takes them.
TEST_F(LayoutEditorTest, TheListsTabShowsItsDefaultsWhenSettingsAreMissing)
{
    display.screen = Screen::Lists;
    auto w = editor();
    EXPECT_EQ(w->TxPan->currentText(), QStringLiteral("15"));
    EXPECT_TRUE(w->ChSiCat->isChecked());
    EXPECT_TRUE(w->ChCentrar->isChecked());
    EXPECT_EQ(w->TxPrede->text(), QStringLiteral("Free Text"));
    EXPECT_EQ(w->TxPercent[1]->text(), QStringLiteral("48"));
    EXPECT_EQ(w->LbSuma->text(), QStringLiteral("100 %"));
    EXPECT_EQ(w->LbSuma->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(w->lists().sizes().rowCount(), 3);
    // OK stores the settings as shown.
    w->BtSortir_Click();
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("IntervalAuto")), QStringLiteral("15"));
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("SiPassarCate")), QStringLiteral("1"));
    EXPECT_EQ(display.words.last(), QStringLiteral("VincOpcionsLlistat2"));
}

// Each percentage box shown is followed by its unit, "%", between it and the next box; the box
// the team view hides takes its unit with it.
TEST_F(LayoutEditorTest, EveryPercentageBoxShownIsFollowedByItsUnit)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "team view" : "individual view");
        display.screen = Screen::Lists;
        display.team = team;
        auto w = shownEditor();
        const int shown = team ? 3 : 4;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const auto* box = w->TxPercent[static_cast<std::size_t>(i)];
            const QLabel* unit = w->findChild<QLabel*>(QStringLiteral("LbPer%1").arg(i));
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(unit->text(), QStringLiteral("%"));
            EXPECT_EQ(unit->isVisible(), i < shown);
            if (i >= shown)
                continue;
            const QPoint boxRight = box->mapTo(w.get(), QPoint(box->width(), box->height() / 2));
            const QPoint unitLeft = unit->mapTo(w.get(), QPoint(0, unit->height() / 2));
            EXPECT_GE(unitLeft.x(), boxRight.x());
            EXPECT_NEAR(unitLeft.y(), boxRight.y(), box->height() / 2);
            if (i + 1 < shown) {
                const auto* next = w->TxPercent[static_cast<std::size_t>(i + 1)];
                EXPECT_LT(unit->mapTo(w.get(), QPoint(unit->width(), 0)).x(), next->mapTo(w.get(), QPoint(0, 0)).x() + 1);
            }
        }
    }
}

TEST_F(LayoutEditorTest, PercentagesThatDoNotAddUpAreShownRedAndSaved)
{
    display.screen = Screen::Lists;
    auto w = editor();
    const char* values[4] = {"15", "40", "24", "20"};
    for (int i = 0; i < 4; ++i) {
        w->TxPercent[static_cast<std::size_t>(i)]->setText(QString::fromLatin1(values[i]));
        emit w->TxPercent[static_cast<std::size_t>(i)]->textEdited(QString::fromLatin1(values[i]));
    }
    EXPECT_EQ(w->LbSuma->text(), QStringLiteral("99 %"));
    EXPECT_EQ(w->LbSuma->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // An emptied box shows "0" at once.
    w->TxPercent[2]->clear();
    emit w->TxPercent[2]->textEdited(QString());
    EXPECT_EQ(w->TxPercent[2]->text(), QStringLiteral("0"));
    w->TxPercent[2]->setText(QStringLiteral("24"));
    emit w->TxPercent[2]->textEdited(QStringLiteral("24"));
    w->BtAplicarLlist_Click();
    EXPECT_EQ(display.activations, 1) << "the display draws the saved lists at once";
    EXPECT_EQ(display.words.last(), QStringLiteral("VincOpcionsLlistat"));
    const int first = listRowOf("%RanI");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stored("Llistats", first + i, "Left").toString(), QString::fromLatin1(values[i]));
}

TEST_F(LayoutEditorTest, APercentageBoxTakesOnlyDigitsHoweverTheyCome)
{
    display.screen = Screen::Lists;
    auto w = editor();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QLineEdit* box = w->TxPercent[1];
    box->setFocus();
    box->selectAll();
    const struct {
        const char* what;
        const char* clipboard; // null: the keys are typed
        const char* typed;
        const char* shown;
    } cases[] = {
        {"typed digits and a letter", nullptr, "3x5", "35"},
        {"a pasted text with a letter", "7a", nullptr, "35"},
        {"a pasted number with its blanks", " 40 ", nullptr, "3540"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.clipboard) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
            QTest::keySequence(box, QKeySequence::Paste);
        } else {
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    }
    // The sum follows what the box holds.
    const int others = w->TxPercent[0]->text().toInt() + w->TxPercent[2]->text().toInt() + w->TxPercent[3]->text().toInt();
    EXPECT_EQ(w->LbSuma->text(), QString::number(others + 3540) + QStringLiteral(" %"));
    w->BtAplicarLlist_Click();
    EXPECT_EQ(stored("Llistats", listRowOf("%NomI"), "Left").toString(), QStringLiteral("3540"));
}

TEST_F(LayoutEditorTest, TheTeamViewEditsItsRowsAndLeavesTheIndividualOnes)
{
    store("Llistats", listRowOf("Fed"), "Visible", 0);
    display.screen = Screen::Lists;
    display.team = true;
    auto w = editor();
    ListSizeModel& m = w->lists().sizes();
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_FALSE(w->TxPercent[3]->isVisibleTo(w.get()));
    EXPECT_EQ(w->TxPercent[1]->text(), QStringLiteral("65"));
    EXPECT_EQ(w->LbAmpla[1]->text(), Texts::get(detext::TeamWord));
    // The flags ticked in the team view: the initials take their tick.
    ASSERT_TRUE(m.setData(m.index(m.rowOf(ListSizeModel::Flags), ListSizeModel::Visible), Qt::Checked, Qt::CheckStateRole));
    w->TxPercent[0]->setText(QStringLiteral("20"));
    w->TxPercent[1]->setText(QStringLiteral("60"));
    w->BtAplicarLlist_Click();
    EXPECT_EQ(stored("Llistats", listRowOf("%RanE"), "Left").toInt(), 20);
    EXPECT_EQ(stored("Llistats", listRowOf("%NomE"), "Left").toInt(), 60);
    EXPECT_EQ(stored("Llistats", listRowOf("%RanI"), "Left").toInt(), 13);
    EXPECT_EQ(stored("Llistats", listRowOf("%TotI"), "Left").toInt(), 19);
    EXPECT_EQ(stored("Llistats", listRowOf("Fed"), "Visible").toInt(), 1);
    EXPECT_EQ(stored("Llistats", listRowOf("Flags"), "Visible").toInt(), 1);
}

// The team view's list grid has no row for the federation initials: its save gives the initials
// the tick of the flags row, so that the stored layout never has flags without the initials (the
// display counts on it). A press on the flags' tick box, then the tab's save.
TEST_F(LayoutEditorTest, TheTeamViewStoresTheFlagsTickForTheInitialsToo)
{
    const struct {
        const char* what;
        int fed, flags; // stored before
        int after;      // both, after the press and the save
    } cases[] = {{"flags ticked, initials off", 0, 0, 1},
                 {"flags ticked, initials on", 1, 0, 1},
                 {"flags unticked, initials on", 1, 1, 0},
                 {"flags unticked, initials off", 0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store("Llistats", listRowOf("Fed"), "Visible", c.fed);
        store("Llistats", listRowOf("Flags"), "Visible", c.flags);
        display.screen = Screen::Lists;
        display.team = true;
        auto w = shownEditor();
        LayoutGridView* v = w->SgLlistat2;
        ListSizeModel& m = w->lists().sizes();
        ASSERT_EQ(m.rowCount(), 2);
        const QModelIndex flags = v->model()->index(m.rowOf(ListSizeModel::Flags), ListSizeModel::Visible);
        test::quickPresses(v->viewport(), 1, 0, Qt::LeftButton, tickBoxAt(v, flags));
        ASSERT_EQ(v->model()->data(flags, Qt::CheckStateRole).toInt(), c.after ? Qt::Checked : Qt::Unchecked);
        QTest::mouseClick(w->BtAplicarLlist, Qt::LeftButton);
        EXPECT_EQ(stored("Llistats", listRowOf("Fed"), "Visible").toInt(), c.after);
        EXPECT_EQ(stored("Llistats", listRowOf("Flags"), "Visible").toInt(), c.after);
    }
}

TEST_F(LayoutEditorTest, TheIndividualViewStoresFlagsOnlyWithTheInitials)
{
    display.screen = Screen::Lists;
    auto w = editor();
    ListSizeModel& m = w->lists().sizes();
    ASSERT_EQ(m.rowCount(), 3);
    const QModelIndex fed = m.index(m.rowOf(ListSizeModel::Federations), ListSizeModel::Visible);
    const QModelIndex flags = m.index(m.rowOf(ListSizeModel::Flags), ListSizeModel::Visible);
    ASSERT_TRUE(m.setData(fed, Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_TRUE(m.setData(flags, Qt::Unchecked, Qt::CheckStateRole));
    // Ticking the initials ticks the flags.
    ASSERT_TRUE(m.setData(fed, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(m.data(flags, Qt::CheckStateRole).toInt(), Qt::Checked);
    // Initials off, flags on: the flags are stored as not shown.
    ASSERT_TRUE(m.setData(fed, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(m.data(flags, Qt::CheckStateRole).toInt(), Qt::Checked);
    // The list itself cannot be hidden.
    const QModelIndex listing = m.index(m.rowOf(ListSizeModel::Listing), ListSizeModel::Visible);
    ASSERT_TRUE(m.setData(listing, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(m.data(listing, Qt::CheckStateRole).toInt(), Qt::Checked);
    // An emptied "Left" of the first grid is 0, an emptied "W./Size" is Null.
    LayoutGridModel& g = w->lists().grid();
    edit(g, 1, LayoutColumn::Left, QString());
    EXPECT_EQ(g.data(cell(g, 1, LayoutColumn::Left)).toString(), QStringLiteral("0"));
    edit(g, 0, LayoutColumn::Width, QString());
    w->BtAplicarLlist_Click();
    EXPECT_EQ(stored("Llistats", listRowOf("Fed"), "Visible").toInt(), 0);
    EXPECT_EQ(stored("Llistats", listRowOf("Flags"), "Visible").toInt(), 0);
    EXPECT_EQ(stored("Llistats", 1, "Left").toInt(), 0);
    EXPECT_TRUE(stored("Llistats", 0, "Llarg").isNull());
    EXPECT_EQ(stored("Llistats", 6, "NomObjecte").toString(), QStringLiteral("Free Text"));
}

TEST_F(LayoutEditorTest, AListSaveWithNoRowsPerPageWritesNothing)
{
    display.screen = Screen::Lists;
    auto w = editor();
    ListSizeModel& m = w->lists().sizes();
    ASSERT_TRUE(m.setData(m.index(0, ListSizeModel::File), QStringLiteral("0"), Qt::EditRole));
    w->show();
    w->BtAplicarLlist_Click();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(stored("Llistats", listRowOf("Llistat2"), "Tamany").toInt(), 7);
    // The paging shown is kept all the same.
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("IntervalAuto")), QStringLiteral("15"));
}

TEST_F(LayoutEditorTest, AListResetIsTheFactoryLayoutOfTheProportion)
{
    store("Llistats", 6, "Visible", 1);
    display.screen = Screen::Lists;
    auto w = editor();
    prompter.script({Answer::Yes});
    w->CbResult->setCurrentIndex(Proportion16x10);
    w->CbResult_Click(Proportion16x10);
    EXPECT_EQ(stored("Llistats", listRowOf("Llistat2"), "Left").toInt(), 11000);
    EXPECT_EQ(stored("Llistats", listRowOf("Llistat2"), "Top").toInt(), 20000);
    EXPECT_EQ(stored("Llistats", listRowOf("Llistat2"), "Tamany").toInt(), 8);
    EXPECT_EQ(stored("Llistats", listRowOf("%NomI"), "Left").toInt(), 50);
    EXPECT_EQ(stored("Llistats", 6, "Visible").toInt(), 0); // the free text hidden
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("IntervalAuto")), QStringLiteral("5"));
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("ResolucioLlistat")), QStringLiteral("2"));
    EXPECT_EQ(display.words.last(), QStringLiteral("VincOpcionsLlistat"));
}

// --- Factory layouts ---

TEST_F(LayoutEditorTest, TheFactoryTablesGiveEachProportionItsPlaces)
{
    struct Case {
        int proportion;
        int row;
        int left, top, size;
    } cases[] = {
        {Proportion16x9, 8, 19000, 3300, 270},  {Proportion4x3, 9, 16000, 7470, 72},
        {Proportion16x10, 0, 360, 500, 2000},   {Proportion4x3, 8, 16200, 3300, 220},
        {Proportion16x10, 9, 19800, 10750, 92},
    };
    for (const Case& c : cases) {
        const LayoutRow r = factoryScoreboardRows(c.proportion).at(static_cast<std::size_t>(c.row));
        EXPECT_EQ(r.left, c.left) << c.proportion << " " << c.row;
        EXPECT_EQ(r.top, c.top) << c.proportion << " " << c.row;
        EXPECT_EQ(r.tamany, c.size) << c.proportion << " " << c.row;
    }
    struct ListCase {
        int proportion;
        int height, width, rows;
        int percents[4];
    } lists[] = {{Proportion4x3, 9000, 15000, 7, {15, 40, 24, 21}},
                 {Proportion16x9, 9000, 18900, 7, {13, 48, 20, 19}},
                 {Proportion16x10, 11000, 20000, 8, {12, 50, 20, 18}}};
    for (const ListCase& c : lists) {
        const ListLayout l = listLayout(factoryListRows(c.proportion));
        EXPECT_EQ(l.heightWanted, c.height);
        EXPECT_EQ(l.widthWanted, c.width);
        EXPECT_EQ(l.rowsWanted, c.rows);
        EXPECT_EQ(l.percents.ranI, c.percents[0]);
        EXPECT_EQ(l.percents.nomI, c.percents[1]);
        EXPECT_EQ(l.percents.equI, c.percents[2]);
        EXPECT_EQ(l.percents.totI, c.percents[3]);
        EXPECT_EQ(l.percents.ranE + l.percents.nomE + l.percents.totE, 100);
        EXPECT_EQ(l.percents.nomE, 65);
    }
}

TEST_F(LayoutEditorTest, AScoreboardResetKeepsTheFreeTextsAndIsStoredAtOnce)
{
    store("Notes", 16, "NomObjecte", QStringLiteral("Copa"));
    store("Notes", 16, "Left", 777);
    store("Notes", 19, "NomObjecte", QStringLiteral("(none)"));
    store("Notes", 7, "Visible", 1);
    auto w = editor();
    prompter.script({Answer::Yes});
    w->CbResult->setCurrentIndex(Proportion4x3);
    w->CbResult_Click(Proportion4x3);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().at(0).text, Texts::get(detext::ChangeScreenLayout));
    EXPECT_EQ(stored("Notes", 9, "Left").toInt(), 16000);
    EXPECT_EQ(stored("Notes", 9, "Top").toInt(), 7470);
    EXPECT_EQ(stored("Notes", 7, "Visible").toInt(), 0); // the element count hidden
    EXPECT_EQ(stored("Notes", 16, "NomObjecte").toString(), QStringLiteral("Copa"));
    EXPECT_EQ(stored("Notes", 16, "Left").toInt(), 777);
    EXPECT_EQ(stored("Notes", 19, "NomObjecte").toString(), QStringLiteral("Flags\\Wallpaper\\Wallpaper_1.jpg"));
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("ResolucioNotes")), QStringLiteral("0"));
    EXPECT_EQ(display.scoreboardApplied, 1);
    EXPECT_EQ(display.thumbnails, 1);
    EXPECT_EQ(w->SpCFont->property("colour").toLongLong(), qint64(DarkBlue));
}

// The factory command stores the scoreboard as a save does: the free texts typed in the boxes
// since the last save are stored with the factory rows, and Cancel afterwards keeps them; a box
// emptied is stored (and shown) as its caption.
TEST_F(LayoutEditorTest, AScoreboardResetStoresTheFreeTextsAsTyped)
{
    store("Notes", ScoreboardFreeTextRow, "NomObjecte", QStringLiteral("Benvinguts"));
    store("Notes", ScoreboardFreeTextRow + 1, "NomObjecte", QStringLiteral("Copa"));
    auto w = shownEditor();
    QLineEdit* first = w->TxPredeN[0];
    QLineEdit* second = w->TxPredeN[1];
    TypedAhead keys;
    keys.click([first] { return first; }, [first](QWidget*) { return first->rect().center(); });
    keys.key(Qt::Key_A, Qt::ControlModifier);
    keys.type(QStringLiteral("Hola"));
    keys.click([second] { return second; }, [second](QWidget*) { return second->rect().center(); });
    keys.key(Qt::Key_A, Qt::ControlModifier);
    keys.key(Qt::Key_Backspace);
    keys.arrive();
    ASSERT_EQ(first->text(), QStringLiteral("Hola"));
    ASSERT_TRUE(second->text().isEmpty());
    prompter.script({Answer::Yes});
    w->BtDefecte->click();
    w->BtCancelar->click();
    EXPECT_EQ(stored("Notes", 8, "Left").toInt(), 16200);
    EXPECT_EQ(stored("Notes", ScoreboardFreeTextRow, "NomObjecte").toString(), QStringLiteral("Hola"));
    EXPECT_EQ(stored("Notes", ScoreboardFreeTextRow + 1, "NomObjecte").toString(), freeTextCaption(1));
    EXPECT_EQ(second->text(), freeTextCaption(1));
    EXPECT_EQ(stored("Notes", ScoreboardBackgroundRow, "NomObjecte").toString(), defaultBackground());
}

// A stored proportion this version does not know (another version's) runs no factory rows, but
// the factory command still sets the background picture back to the wallpaper and the "Time Go"
// countdown to 30 s, and saves and applies the scoreboard with them.
TEST_F(LayoutEditorTest, AnUnknownStoredProportionStillResetsTheBackgroundAndTheCountdown)
{
    Settings::set(QStringLiteral("Pantalla"), QStringLiteral("ResolucioNotes"), QStringLiteral("5"));
    Settings::set(QStringLiteral("Pantalla"), QStringLiteral("IntervalTimeGo"), QStringLiteral("45"));
    store("Notes", 8, "Left", 1234);
    store("Notes", ScoreboardBackgroundRow, "NomObjecte", QStringLiteral("(none)"));
    auto w = shownEditor();
    ASSERT_EQ(w->CbTime->currentText(), QStringLiteral("45"));
    ASSERT_EQ(w->LbDirFons->text(), QStringLiteral("(none)"));
    prompter.script({Answer::Yes});
    TypedAhead keys;
    keys.click([&w] { return w->BtDefecte; });
    keys.arrive();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().at(0).text, Texts::get(detext::ChangeScreenLayout));
    EXPECT_EQ(stored("Notes", 8, "Left").toInt(), 1234); // no factory rows
    EXPECT_EQ(stored("Notes", ScoreboardBackgroundRow, "NomObjecte").toString(), defaultBackground());
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("IntervalTimeGo")), QStringLiteral("30"));
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("ResolucioNotes")), QStringLiteral("5"));
    EXPECT_EQ(w->CbTime->currentText(), QStringLiteral("30"));
    EXPECT_TRUE(QDir::fromNativeSeparators(w->LbDirFons->text()).endsWith(QStringLiteral("Flags/Wallpaper/Wallpaper_1.jpg")))
        << w->LbDirFons->text().toStdString();
    EXPECT_EQ(display.scoreboardApplied, 1);
    EXPECT_EQ(display.thumbnails, 1);
}

// The same on the lists: a stored proportion this version does not know runs no factory rows,
// but the factory command still sets the paging back to 5 s and the swatch to dark blue, and
// saves and applies the lists with them.
TEST_F(LayoutEditorTest, AnUnknownStoredListProportionStillResetsThePagingAndTheSwatch)
{
    for (const char* proportion : {"7", "3", "-1"}) {
        SCOPED_TRACE(proportion);
        Settings::set(QStringLiteral("Pantalla"), QStringLiteral("ResolucioLlistat"), QString::fromLatin1(proportion));
        Settings::set(QStringLiteral("Pantalla"), QStringLiteral("IntervalAuto"), QStringLiteral("20"));
        store("Llistats", listRowOf("Llistat2"), "Left", 1234);
        store("Llistats", 4, "CFons", 255);
        display.screen = Screen::Lists;
        display.words.clear();
        prompter.clear();
        auto w = shownEditor();
        ASSERT_EQ(w->TxPan->currentText(), QStringLiteral("20"));
        ASSERT_EQ(w->SpCFontLl->property("colour").toLongLong(), 255);
        prompter.script({Answer::Yes});
        TypedAhead keys;
        keys.click([&w] { return w->BtDefecte; });
        keys.arrive();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(stored("Llistats", listRowOf("Llistat2"), "Left").toInt(), 1234); // no factory rows
        EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("IntervalAuto")), QStringLiteral("5"));
        EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("ResolucioLlistat")),
                  QString::fromLatin1(proportion));
        EXPECT_EQ(w->TxPan->currentText(), QStringLiteral("5"));
        EXPECT_EQ(w->SpCFontLl->property("colour").toLongLong(), qint64(DarkBlue));
        ASSERT_FALSE(display.words.isEmpty());
        EXPECT_EQ(display.words.last(), QStringLiteral("VincOpcionsLlistat"));
    }
}

TEST_F(LayoutEditorTest, AProportionAnsweredNoIsUsedByTheNextCommand)
{
    auto w = editor();
    // Nothing stored and nothing chosen: 4:3.
    prompter.script({Answer::Yes});
    w->BtDefecte_Click();
    EXPECT_EQ(stored("Notes", 8, "Left").toInt(), 16200);
    EXPECT_TRUE(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("ResolucioNotes")).isEmpty());
    // 16:9 chosen and answered No: nothing changes.
    prompter.script({Answer::No});
    w->CbResult->setCurrentIndex(Proportion16x9);
    w->CbResult_Click(Proportion16x9);
    EXPECT_EQ(stored("Notes", 8, "Left").toInt(), 16200);
    EXPECT_TRUE(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("ResolucioNotes")).isEmpty());
    // The factory button asks again and uses 16:9.
    prompter.script({Answer::Yes});
    w->BtDefecte_Click();
    EXPECT_EQ(prompter.asked().size(), 3);
    EXPECT_EQ(prompter.asked().at(1).kind, PromptKind::YesNo);
    EXPECT_EQ(stored("Notes", 8, "Left").toInt(), 19000);
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("ResolucioNotes")), QStringLiteral("1"));
    // A later window takes the stored proportion.
    store("Notes", 8, "Left", 1);
    auto again = editor();
    prompter.script({Answer::Yes});
    again->BtDefecte_Click();
    EXPECT_EQ(stored("Notes", 8, "Left").toInt(), 19000);
}

TEST_F(LayoutEditorTest, AClockResetSetsOnlyTheFreeTextsColours)
{
    store("Crono", 3, "NomObjecte", QStringLiteral("Escalfament"));
    store("Crono", 3, "Left", 555);
    store("Crono", 3, "Font", QStringLiteral("Verdana"));
    store("Crono", 3, "CFons", 255);
    store("Crono", 3, "CFont", 255);
    store("Crono", 1, "Tamany", 100);
    display.screen = Screen::Clock;
    auto w = editor();
    prompter.script({Answer::Yes});
    w->BtDefecte_Click();
    EXPECT_EQ(stored("Crono", 1, "Tamany").toInt(), 550);
    EXPECT_EQ(stored("Crono", 3, "NomObjecte").toString(), QStringLiteral("Escalfament"));
    EXPECT_EQ(stored("Crono", 3, "Left").toInt(), 555);
    EXPECT_EQ(stored("Crono", 3, "Font").toString(), QStringLiteral("Verdana"));
    EXPECT_EQ(stored("Crono", 3, "CFons").toLongLong(), qint64(DarkBlue));
    EXPECT_EQ(stored("Crono", 3, "CFont").toLongLong(), qint64(White));
    EXPECT_EQ(display.clockApplied, 1);
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("IntervalCrono")), QStringLiteral("30"));
}

// The factory command saves the grid as it stands with the factory rows in it: a free text's
// place and style typed and not saved are stored with them. A free text on show with no font
// size (as stored, or as typed and not saved) would be refused by a save: the reset goes on
// and leaves that text as stored.
TEST_F(LayoutEditorTest, AResetStoresTheFreeTextsAsTheGridHoldsThem)
{
    for (const bool clock : {false, true}) {
        SCOPED_TRACE(clock);
        const char* table = clock ? "Crono" : "Notes";
        display.screen = clock ? Screen::Clock : Screen::Scoreboard;
        auto w = editor();
        LayoutGridModel& g = clock ? w->clock().grid() : w->scoreboard().grid();
        const int freeRow = clock ? ClockFreeTextRow : ScoreboardFreeTextRow + 2;
        edit(g, freeRow, LayoutColumn::Left, QStringLiteral("4321"));
        edit(g, freeRow, LayoutColumn::Size, QStringLiteral("33"));
        prompter.script({Answer::Yes});
        w->BtDefecte_Click();
        EXPECT_EQ(stored(table, freeRow, "Left").toInt(), 4321);
        EXPECT_EQ(stored(table, freeRow, "Tamany").toInt(), 33);
        EXPECT_EQ(stored(table, 1, "Left").toInt(), clock ? 3900 : 3060);
        if (clock) {
            EXPECT_EQ(stored(table, freeRow, "CFons").toLongLong(), qint64(DarkBlue));
            EXPECT_EQ(stored(table, freeRow, "NomObjecte").toString(), freeTextCaption(0));
        }
    }
}

TEST_F(LayoutEditorTest, TheFactoryLayoutIsStoredWhateverAFreeTextHolds)
{
    for (const bool clock : {false, true}) {
        SCOPED_TRACE(clock);
        const char* table = clock ? "Crono" : "Notes";
        const int freeRow = clock ? ClockFreeTextRow : ScoreboardFreeTextRow + 1;
        store(table, freeRow, "Visible", 1);
        store(table, freeRow, "Tamany", 0);
        store(table, freeRow, "Left", 555);
        store(table, 1, "Left", 1);
        display.screen = clock ? Screen::Clock : Screen::Scoreboard;
        const int applied = clock ? display.clockApplied : display.scoreboardApplied;
        auto w = editor();
        LayoutGridModel& g = clock ? w->clock().grid() : w->scoreboard().grid();
        edit(g, freeRow, LayoutColumn::Left, QStringLiteral("4321")); // typed, not saved
        const auto asked = prompter.asked().size();
        prompter.script({Answer::Yes});
        w->BtDefecte_Click();
        ASSERT_EQ(prompter.asked().size(), asked + 1) << "the question only, no refusal";
        EXPECT_EQ(stored(table, 1, "Left").toInt(), clock ? 3900 : 3060);
        EXPECT_EQ(stored(table, freeRow, "Tamany").toInt(), 0);
        EXPECT_EQ(stored(table, freeRow, "Left").toInt(), 555) << "a row a save would refuse stays as stored";
        EXPECT_EQ(clock ? display.clockApplied : display.scoreboardApplied, applied + 1);
        // The editor's own save still checks the free text it would write.
        prompter.script({});
        w->BtSortir_Click();
        ASSERT_EQ(prompter.asked().size(), asked + 2);
        EXPECT_EQ(prompter.asked().back().kind, PromptKind::Warning);
        EXPECT_EQ(stored(table, freeRow, "Left").toInt(), 555);
    }
}

// --- The display laid out at once ---

class EditorOverDisplayTest : public LayoutEditorTest {
protected:
    void TearDown() override
    {
        layoutEditorOpener() = nullptr;
        LayoutEditorTest::TearDown();
    }
    DisplayRemote remote;
};

TEST_F(EditorOverDisplayTest, SaveAndApplyLaysTheDisplayOutThroughItsOwnReading)
{
    Panel panel(remote, nullptr);
    panel.resize(1920, 1080);
    panel.relayout();
    RestringPanel w(panel);
    LayoutGridModel& g = w.scoreboard().grid();
    edit(g, 8, LayoutColumn::Left, QStringLiteral("15000")); // the final score's right edge
    edit(g, 1, LayoutColumn::Size, QStringLiteral("40"));
    w.TxPredeN[0]->setText(QStringLiteral("Nom")); // a free text named as an element
    edit(g, 15, LayoutColumn::Size, QStringLiteral("30"));
    ASSERT_TRUE(g.setData(cell(g, 15, LayoutColumn::Visible), Qt::Checked, Qt::CheckStateRole));
    w.BtAplicar_Click();
    const double dpi = panel.screen()->logicalDotsPerInch();
    EXPECT_EQ(panel.LbPredeN[0]->text(), QStringLiteral("Nom"));
    EXPECT_TRUE(panel.LbPredeN[0]->isVisibleTo(&panel));
    EXPECT_EQ(panel.LbNom->font().pointSize(), 40);
    EXPECT_EQ(panel.LbNom->x(), twipsToPixels(3060, dpi)); // the element stays where it was
    panel.LbPunts->setText(QStringLiteral("12.500"));
    panel.render();
    EXPECT_EQ(panel.LbPunts->x() + panel.LbPunts->width(), twipsToPixels(15000, dpi));
}

// The lists' save and apply redraws the display behind the editor, which stays open with its
// edits and the focus: the keys typed right after it go on into the editor's grid.
TEST_F(EditorOverDisplayTest, SaveAndApplyOnTheListsRedrawsThemBehindTheEditor)
{
    Panel panel(remote, nullptr);
    panel.resize(1280, 800);
    panel.show();
    panel.relayout();
    panel.controller().keyDown(vk::F3);
    panel.controller().keyUp(vk::F3);
    panel.render();
    ASSERT_EQ(panel.screenShown(), Screen::Lists);
    layoutEditorOpener() = [](LayoutEditorPort& d) { RestringPanel::showOver(d); };
    int fontOnDisplay = 0;
    bool stayed = false;
    QString typed;
    std::function<void()> step = [&] {
        auto* editor = qobject_cast<RestringPanel*>(QApplication::activeModalWidget());
        if (!editor || !editor->isActiveWindow()) {
            QTimer::singleShot(10, step);
            return;
        }
        ListSizeModel& m = editor->lists().sizes();
        ASSERT_TRUE(m.setData(m.index(0, ListSizeModel::Size), QStringLiteral("30"), Qt::EditRole));
        LayoutGridView* grid = editor->SgLlistat;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Saved and applied, and a value typed at once into the next row.
        editor->BtAplicarLlist->click();
        fontOnDisplay = panel.SgClas->font().pointSize();
        stayed = editor->isVisible() && QApplication::focusWidget() == grid;
        QTest::keyClick(grid, Qt::Key_Down);
        for (const char* key : {"5", "5"})
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(key));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        typed = grid->model()->index(1, 0).data().toString();
        editor->reject();
    };
    QTimer::singleShot(0, step);
    panel.controller().keyUp(vk::F12);
    EXPECT_EQ(fontOnDisplay, 30) << "the display shows the saved list at once";
    EXPECT_TRUE(stayed);
    EXPECT_EQ(typed, QStringLiteral("55"));
    EXPECT_EQ(stored("Llistats", listRowOf("Llistat"), "Tamany").toInt(), 30);
}

TEST_F(EditorOverDisplayTest, AStoredEmptyClockTextHidesTheDisplays)
{
    Panel panel(remote, nullptr);
    panel.resize(1920, 1080);
    store("Crono", 3, "NomObjecte", QStringLiteral("Entrenament"));
    store("Crono", 3, "Visible", 1);
    panel.relayout();
    EXPECT_TRUE(panel.LbPredeC->isVisibleTo(&panel));
    store("Crono", 3, "NomObjecte", QString());
    panel.applyStoredClock();
    EXPECT_FALSE(panel.LbPredeC->isVisibleTo(&panel));
}

TEST_F(EditorOverDisplayTest, F12AndTheOrganizersWordOpenTheEditor)
{
    Panel panel(remote, nullptr);
    panel.resize(800, 600);
    panel.show();
    int opened = 0;
    layoutEditorOpener() = [&](LayoutEditorPort& d) {
        ++opened;
        d.leaveWord(CommandWord::VincOpcions);
    };
    panel.controller().keyDown(vk::F12);
    panel.controller().keyUp(vk::F12);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(panel.controller().tag(), QStringLiteral("VincOpcions"));
    QApplication::processEvents(); // the activation after the editor carries the word out
    EXPECT_TRUE(panel.controller().tag().isEmpty());

    panel.controller().setTag(QStringLiteral("Opcions"));
    panel.controller().activate();
    EXPECT_EQ(opened, 2);
    QApplication::processEvents();
    EXPECT_TRUE(panel.controller().tag().isEmpty());
}

// The display acts only on the keys typed on it. The access key of the editor's Cancel (English
// Alt+C, Catalan Alt+A) or the Escape that closed it, let go once the display has the keyboard
// again, shows no picture bound to its letter and is no first Escape; the same letter typed on the
// display shows its picture.
TEST_F(EditorOverDisplayTest, TheKeyThatClosedTheEditorIsLetGoOnTheDisplayForNothing)
{
    QDir(programFolder()).mkpath(QStringLiteral("Image"));
    const QString wall = programFolder() + QStringLiteral("/Image/wall.png");
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(wall));
    {
        auto k = Database::open(kscreen);
        k->exec(QStringLiteral("INSERT INTO Recursos (Nom, Recurs, Direccio, Tecla, Completa) VALUES "
                               "('Wall C', 'Imatge', ?, 'C', 1), ('Wall A', 'Imatge', ?, 'A', 1)"),
                {wall, wall});
    }
    Panel panel(remote, nullptr);
    panel.resize(800, 600);
    ASSERT_TRUE(shownActive(&panel));
    layoutEditorOpener() = [](LayoutEditorPort& d) { RestringPanel::showOver(d); };
    QWindow* onDisplay = panel.windowHandle();
    const auto typed = [onDisplay](Qt::Key key, const QString& text) {
        qt_handleKeyEvent(onDisplay, QEvent::KeyPress, key, Qt::NoModifier, text);
        qt_handleKeyEvent(onDisplay, QEvent::KeyRelease, key, Qt::NoModifier, text);
    };
    const struct {
        const char* what;
        int language;
        Qt::Key key;
        Qt::KeyboardModifiers held;
        QString letter;
    } cases[] = {
        {"Alt+C, English", 3, Qt::Key_C, Qt::AltModifier, QStringLiteral("c")},
        {"Alt+A, Catalan", 1, Qt::Key_A, Qt::AltModifier, QStringLiteral("a")},
        {"Escape", 3, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texts::setLanguage(c.language);
        bool closed = false;
        std::function<void()> step = [&] {
            auto* editor = qobject_cast<RestringPanel*>(QApplication::activeModalWidget());
            if (!editor || !editor->isActiveWindow()) {
                QTimer::singleShot(10, step);
                return;
            }
            QWindow* inEditor = editor->windowHandle();
            const QString text = c.held == Qt::NoModifier ? QStringLiteral("\x1b") : c.letter;
            if (c.held == Qt::AltModifier)
                qt_handleKeyEvent(inEditor, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
            qt_handleKeyEvent(inEditor, QEvent::KeyPress, c.key, c.held, text);
            closed = !editor->isVisible();
            // Alt let go first, then the key, both once the display is the window typed in.
            if (c.held == Qt::AltModifier)
                qt_handleKeyEvent(onDisplay, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
            qt_handleKeyEvent(onDisplay, QEvent::KeyRelease, c.key, Qt::NoModifier, text);
        };
        QTimer::singleShot(0, step);
        typed(Qt::Key_F12, QString());
        QApplication::processEvents();
        ASSERT_TRUE(closed) << "the key did not close the editor";
        EXPECT_FALSE(panel.ImImatge->isVisible()) << "a picture shown by a key let go";
        typed(Qt::Key_Escape, QStringLiteral("\x1b"));
        EXPECT_TRUE(panel.isVisible()) << "the display took the key let go as its first Escape";
        typed(c.key == Qt::Key_Escape ? Qt::Key_C : c.key, c.letter);
        EXPECT_TRUE(panel.ImImatge->isVisible()) << "the letter typed on the display";
        typed(Qt::Key_PageDown, QString());
        ASSERT_TRUE(panel.isVisible());
        ASSERT_FALSE(panel.ImImatge->isVisible());
    }
    Texts::setLanguage(1);
}

} // namespace

// The arrows step through the seconds, the lines per page and the screen proportions with the
// focus kept in the list and no question asked; Enter chooses the entry reached: the focus goes
// to the Apply button beside it, or the factory layout of the proportion is asked for, once.
TEST_F(LayoutEditorTest, TheArrowsStepThroughTheListsAndEnterChoosesTheEntryReached)
{
    struct Case {
        QComboBox* RestringPanel::*list;
        QPushButton* RestringPanel::*focusAfter; // nullptr: the question is asked
        const char* third;
    } cases[] = {{&RestringPanel::CbTime, &RestringPanel::BtAplicar, "15"},
                 {&RestringPanel::TxPan, &RestringPanel::BtAplicarLlist, nullptr},
                 {&RestringPanel::CbResult, nullptr, " Screen Scale  16:10"}};
    for (const Case& c : cases) {
        auto w = editor();
        QComboBox* box = (*w).*c.list;
        SCOPED_TRACE(box->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // The list's page, shown as the editor shows it for the screen the list belongs to.
        for (int i = 0; i < w->TbOpcions->count(); ++i)
            if (w->TbOpcions->widget(i)->isAncestorOf(box)) {
                showTab(w->TbOpcions, i, true);
                w->TbOpcions->setCurrentIndex(i);
            }
        box->setCurrentIndex(0);
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        prompter.script({Answer::No});
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->currentIndex(), 2);
        if (c.third) {
            EXPECT_EQ(box->currentText(), QString::fromLatin1(c.third));
        }
        EXPECT_TRUE(box->hasFocus());
        EXPECT_TRUE(prompter.asked().isEmpty());
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->currentIndex(), 2);
        if (c.focusAfter) {
            EXPECT_EQ(QApplication::focusWidget(), (*w).*c.focusAfter);
            EXPECT_TRUE(prompter.asked().isEmpty());
        } else {
            EXPECT_EQ(prompter.asked().size(), 1);
        }
        prompter.clear();
    }
}

// The lists tab is walked by the keys in the order its controls stand, top to bottom: from the
// free text on to the swatch, the paging, the ticks and then the second grid below them; from the
// percentages on to the save-and-apply button beside them; in the individual view and in the team
// view that hides the fourth percentage.
TEST_F(LayoutEditorTest, TheListsTabIsWalkedInTheOrderItsControlsStand)
{
    for (const bool team : {false, true}) {
        SCOPED_TRACE(team ? "team view" : "individual view");
        display.screen = Screen::Lists;
        display.team = team;
        auto w = shownEditor();
        ASSERT_TRUE(w->TxPrede->isVisible());
        std::vector<QWidget*> percents;
        for (QLineEdit* box : w->TxPercent)
            if (box->isVisible())
                percents.push_back(box);
        ASSERT_EQ(percents.size(), team ? 3u : 4u);
        const struct {
            const char* what;
            QWidget* from;
            std::vector<QWidget*> reached;
        } cases[] = {
            {"Tab from the free text", w->TxPrede,
             {w->SpCFontLl, w->TxPan, w->ChSiCat, w->ChCentrar, w->SgLlistat2}},
            {"Tab from the first percentage", percents.front(),
             std::vector<QWidget*>(percents.begin() + 1, percents.end())},
            {"Tab from the last percentage", percents.back(), {w->BtAplicarLlist}},
        };
        test::DesktopKeys keys(w->windowHandle());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            c.from->setFocus();
            for (QWidget* expected : c.reached) {
                keys.key(Qt::Key_Tab);
                test::DesktopKeys::arrive(10000);
                ASSERT_NE(QApplication::focusWidget(), nullptr);
                EXPECT_EQ(QApplication::focusWidget()->objectName(), expected->objectName());
            }
        }
        EXPECT_TRUE(w->isVisible()) << "a key of the walk pressed a button";
    }
}
