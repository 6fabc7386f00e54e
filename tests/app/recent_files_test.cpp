/*
 * Tests the list of recently opened files, both in memory and as kept in the settings. An entry is
 * a numbered text such as "&1 /a.mdb", and the newest file comes first. Saving spreads the entries
 * over the keys Fitxer0 to Fitxer3 of the StartUp section, and loading reads them back from there.
 */
#include "app/recent_files.h"
#include "common/settings.h"
#include "test_support.h"

using namespace kta;

class RecentFilesTest : public test::IsolatedTest {
protected:
    // Gathers the bare paths from top to bottom, so the order can be compared apart from the
    // numbering.
    static QStringList paths(const RecentFiles& r)
    {
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.path(i);
        return out;
    }
};

TEST_F(RecentFilesTest, NewestFirstWithoutDuplicatesAndAtMostFour)
{
    struct Case {
        const char* name;
        QStringList opened;
        QStringList expected;
    };
    // In the fourth case the first four files leave a, b, c, d from the top; opening c again lifts
    // it from third place, giving c, a, b, d with nothing pushed out.
    const QList<Case> cases = {
        {"one file", {"/a.mdb"}, {"/a.mdb"}},
        {"newest first", {"/a.mdb", "/b.mdb", "/c.mdb"}, {"/c.mdb", "/b.mdb", "/a.mdb"}},
        {"reopening the top changes nothing", {"/a.mdb", "/b.mdb", "/b.mdb"}, {"/b.mdb", "/a.mdb"}},
        {"third moves to the top, fourth stays", {"/d.mdb", "/c.mdb", "/b.mdb", "/a.mdb", "/c.mdb"},
         {"/c.mdb", "/a.mdb", "/b.mdb", "/d.mdb"}},
        {"a fifth file pushes the last out", {"/a.mdb", "/b.mdb", "/c.mdb", "/d.mdb", "/e.mdb"},
         {"/e.mdb", "/d.mdb", "/c.mdb", "/b.mdb"}},
        {"paths differ by letter case", {"/a.mdb", "/A.mdb"}, {"/A.mdb", "/a.mdb"}},
    };
    for (const Case& c : cases) {
        RecentFiles r;
        for (const QString& p : c.opened)
            r.add(p);
        EXPECT_EQ(paths(r), c.expected) << c.name;
        // The number in the text is the position plus one, whatever order the files were opened
        // in.
        for (int i = 0; i < r.count(); ++i)
            EXPECT_EQ(r.text(i), QStringLiteral("&%1 ").arg(i + 1) + c.expected[i]) << c.name;
    }
}

TEST_F(RecentFilesTest, StoredEntriesLoadUnchangedAndRenumberOnTheFirstChange)
{
    // The stored numbers 3 and 2 deliberately disagree with the positions 1 and 2, which shows
    // that loading keeps the texts as they are and that add() renumbers them all.
    Settings::set("StartUp", "Fitxer0", "&3 /x.mdb");
    Settings::set("StartUp", "Fitxer1", "&2 /y.mdb");
    RecentFiles r = RecentFiles::load();
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.text(0), "&3 /x.mdb");
    EXPECT_EQ(r.path(0), "/x.mdb");
    r.add("/z.mdb");
    EXPECT_EQ(r.entries(), QStringList({"&1 /z.mdb", "&2 /x.mdb", "&3 /y.mdb"}));
}

TEST_F(RecentFilesTest, SavingWritesEveryEntryAndEmptiesTheRest)
{
    RecentFiles r;
    r.add("/a.mdb");
    r.add("/b.mdb");
    // A leftover in the last slot, beyond the two entries in the list: saving has to blank it, or
    // it would come back on the next load.
    Settings::set("StartUp", "Fitxer3", "&4 /old.mdb");
    r.save();
    EXPECT_EQ(Settings::get("StartUp", "Fitxer0"), "&1 /b.mdb");
    EXPECT_EQ(Settings::get("StartUp", "Fitxer1"), "&2 /a.mdb");
    EXPECT_EQ(Settings::get("StartUp", "Fitxer2"), "");
    EXPECT_EQ(Settings::get("StartUp", "Fitxer3"), "");
}

TEST_F(RecentFilesTest, RemovingTheTopMovesTheOthersUp)
{
    RecentFiles r;
    // Added from the bottom up, so /a.mdb ends on top and is the one removed.
    for (const char* p : {"/c.mdb", "/b.mdb", "/a.mdb"})
        r.add(p);
    r.removeTop();
    EXPECT_EQ(r.entries(), QStringList({"&1 /b.mdb", "&2 /c.mdb"}));

    RecentFiles single;
    single.add("/gone.mdb");
    single.removeTop();
    EXPECT_TRUE(single.isEmpty());
    single.save();
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Settings::get("StartUp", QStringLiteral("Fitxer%1").arg(n)), "");
}
