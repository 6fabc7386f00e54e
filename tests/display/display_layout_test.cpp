// The display database: built with the factory rows, read back table by table, and the
// display laid out from it (free texts and the background by position, the list grid cut at
// the screen's bottom and fitted to its font, flags made again for a new size only).

#include "common/database.h"
#include "common/paths.h"
#include "common/units.h"
#include "display/display_database.h"
#include "display/layout_font.h"
#include "display/panel.h"
#include "display_database_fixture.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

class DisplayLayoutTest : public DisplayDatabaseFixture {
protected:
    DisplayRemote remote;
};

QStringList names(const std::vector<LayoutRow>& rows)
{
    QStringList out;
    for (const LayoutRow& r : rows)
        out << r.nomObjecte;
    return out;
}

} // namespace

TEST_F(DisplayLayoutTest, TheDatabaseHoldsTheFactoryRowsInOrder)
{
    auto k = Database::open(kscreen);
    const ScreenLayouts l = readScreenLayouts(*k);
    ASSERT_TRUE(l.notes && l.lists && l.clock);
    EXPECT_EQ(names(*l.notes), names(factoryScoreboardRows()));
    EXPECT_EQ(names(*l.lists), names(factoryListRows()));
    EXPECT_EQ(names(*l.clock), names(factoryClockRows()));
    EXPECT_EQ(l.notes->at(1).cfont, factoryScoreboardRows().at(1).cfont);
    EXPECT_TRUE(l.notes->at(1).transparent);
    EXPECT_FALSE(l.notes->at(7).visible);
    EXPECT_FALSE(l.notes->at(0).llarg.has_value() && *l.notes->at(0).llarg == 0);
    const ListLayout list = listLayout(*l.lists);
    EXPECT_EQ(list.rowsWanted, 7);
    EXPECT_EQ(list.fontName, QStringLiteral("Arial Narrow"));
    EXPECT_TRUE(list.flags);
    EXPECT_EQ(list.flagWidth, 1700);
    EXPECT_EQ(list.percents.nomE, 65);
    // A profile without rows leaves the screen as it was.
    k->exec(QStringLiteral("DELETE FROM Crono"));
    EXPECT_FALSE(readScreenLayouts(*k).clock.has_value());
    // The file is made once; a second build refuses to overwrite it.
    EXPECT_THROW(createDisplayDatabase(kscreen), DbError);
}

TEST_F(DisplayLayoutTest, AnUnreadableDisplayDatabaseLeavesTheLayoutAsItWasAndIsLogged)
{
    QFile file(kscreen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_FALSE(readProgramScreenLayouts().has_value());
    const QStringList logs = QDir(programFolder()).entryList({QStringLiteral("*.log")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    QFile log(programFolder() + QLatin1Char('/') + logs.first());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("readProgramScreenLayouts"));
}

TEST_F(DisplayLayoutTest, FreeTextsBackgroundAndTheGrid)
{
    // The first free text says "Nom": shown as typed, not taken for the name label.
    store("Notes", ScoreboardFreeTextRow, "NomObjecte", QStringLiteral("Nom"));
    store("Notes", ScoreboardFreeTextRow, "Visible", 1);
    store("Notes", ScoreboardFreeTextRow, "Left", 15000);
    store("Notes", ScoreboardFreeTextRow + 1, "NomObjecte", QStringLiteral("Hola"));
    // The background relative to the folder above the program folder.
    QDir(Paths::parentFolder()).mkpath(QStringLiteral("Flags/Wallpaper"));
    QImage wall(8, 8, QImage::Format_RGB32);
    wall.fill(Qt::darkGreen);
    ASSERT_TRUE(wall.save(QDir(Paths::parentFolder()).filePath(QStringLiteral("Flags/Wallpaper/w.png"))));
    store("Notes", ScoreboardBackgroundRow, "NomObjecte", QStringLiteral("Flags\\Wallpaper\\w.png"));

    Panel panel(remote, nullptr);
    panel.resize(1920, 1080);
    panel.relayout();
    EXPECT_EQ(panel.LbPredeN[0]->text(), QStringLiteral("Nom"));
    EXPECT_FALSE(panel.LbPredeN[0]->isHidden());
    EXPECT_LT(panel.LbNom->x(), panel.LbPredeN[0]->x()) << "the name label keeps its own place";
    EXPECT_EQ(panel.LbPredeN[1]->text(), QStringLiteral("Hola"));
    EXPECT_FALSE(panel.ImFons->isHidden());
    EXPECT_FALSE(panel.ImFons->pixmap().isNull());

    // An empty free text keeps its caption; the background still counts as the fifth.
    store("Notes", ScoreboardFreeTextRow + 1, "NomObjecte", QString());
    store("Notes", ScoreboardBackgroundRow, "NomObjecte", QStringLiteral("(none)"));
    panel.relayout();
    EXPECT_EQ(panel.LbPredeN[1]->text(), QStringLiteral("Hola"));
    EXPECT_FALSE(panel.ImFons->isHidden()) << "\"(none)\" does not take away the picture shown";

    // The grid's height runs to the screen's bottom at most; a tall font lowers the rows.
    const int screenTwips = pixelsToTwips(panel.FrNotes->height(), panel.screen()->logicalDotsPerInch());
    store("Llistats", listRowOf("Llistat2"), "Left", 99999);
    panel.relayout();
    const ListLayout& l = panel.listLayout();
    EXPECT_LE(l.top + panel.gridGeometry().height, screenTwips + 99);
    EXPECT_EQ(panel.gridGeometry().rows, 7);
    EXPECT_EQ(panel.controller().rowsPerPage(), 7);
    store("Llistats", listRowOf("Llistat"), "Tamany", 400);
    panel.relayout();
    EXPECT_LT(panel.gridGeometry().rows, 7);
    EXPECT_EQ(panel.controller().rowsPerPage(), panel.gridGeometry().rows);
    EXPECT_LE(l.top + panel.gridGeometry().height, screenTwips + 99);

    // A flag is made once for a size; a new size makes it again.
    QDir(Paths::parentFolder()).mkpath(QStringLiteral("Flags"));
    ASSERT_TRUE(wall.save(QDir(Paths::parentFolder()).filePath(QStringLiteral("Flags/AND.bmp")), "BMP"));
    EXPECT_FALSE(panel.flags().flag(QStringLiteral("AND")).isNull());
    ASSERT_TRUE(wall.save(QDir(Paths::parentFolder()).filePath(QStringLiteral("Evil.bmp")), "BMP"));
    EXPECT_TRUE(panel.flags().flag(QStringLiteral("../Evil")).isNull()) << "a code is a file name only";
    panel.relayout();
    panel.flags().flag(QStringLiteral("AND"));
    EXPECT_EQ(panel.flags().made(), 1);
    store("Llistats", listRowOf("Flags"), "Top", 900);
    panel.relayout();
    EXPECT_EQ(panel.flags().flag(QStringLiteral("AND")).width(),
              twipsToPixels(900, panel.screen()->logicalDotsPerInch()));
    EXPECT_EQ(panel.flags().made(), 2);
    // Nothing was written beside the program.
    EXPECT_FALSE(QDir(Paths::parentFolder()).exists(QStringLiteral("Flags/System")));
}

// The factory layouts name "Arial Narrow". On a computer without it the scores and the list are
// drawn in the base family narrowed to the same width, not in a wide stand-in that spreads the
// right-aligned D score past the screen's left edge and over the final score; where the face is
// installed, or the system stands a narrow face of its own in for it ("Nimbus Sans Narrow" with
// the printer fonts), that face is drawn.
TEST_F(DisplayLayoutTest, ANarrowFontMissingHereIsDrawnNarrowed)
{
    Panel panel(remote, nullptr);
    panel.resize(1920, 1080);
    panel.relayout();
    const QString score = QStringLiteral("2.600");
    const QWidget* drawn[] = {panel.LbExe, panel.LbJut, panel.SgClas};
    for (const QWidget* w : drawn) {
        auto font = [&](const QString& family) {
            QFont other(family);
            other.setPointSize(w->font().pointSize());
            other.setBold(w->font().bold());
            return other;
        };
        auto width = [&](const QString& family) { return QFontMetrics(font(family)).horizontalAdvance(score); };
        const int own = QFontMetrics(w->font()).horizontalAdvance(score);
        // Narrower than the base family.
        EXPECT_LT(own * 10, width(QStringLiteral("Arial")) * 9) << w->objectName().toStdString();
        // Narrower than the face the system gives for the name when that is a wide stand-in;
        // that face itself when it is a narrow one.
        const int named = width(QStringLiteral("Arial Narrow"));
        if (named * 10 < width(QStringLiteral("Arial")) * 9)
            EXPECT_EQ(QFontInfo(w->font()).family().toStdString(),
                      QFontInfo(font(QStringLiteral("Arial Narrow"))).family().toStdString())
                << w->objectName().toStdString();
        else
            EXPECT_LT(own * 10, named * 9) << w->objectName().toStdString();
    }
    // Other families, installed or not, are taken as they are named.
    for (const QString& family : {QStringLiteral("Verdana"), QStringLiteral("Arial"), QString()}) {
        const QFont f = layoutFont(family);
        EXPECT_EQ(f.family(), family);
        EXPECT_EQ(f.stretch(), QFont(family).stretch()) << family.toStdString();
    }
}
