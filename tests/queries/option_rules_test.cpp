// The rules of the query options and of the D reference values.

#include "query_fixture.h"

#include "common/texts.h"
#include "queries/option_rules.h"

#include <gtest/gtest.h>

using namespace kta;

// The rules are plain functions over a QueryOptions value or over text, so these tests need no
// fixture and no database. The options are passed along from step to step, and each step starts
// from what the one before it left.
TEST(QueryOptionRules, TheNumberOfBestResultsDecidesTheKindsOfResult)
{
    QueryOptions o;
    o.OpNotesPunts = 1;
    // No competition: the list is empty and no kind may be chosen.
    applyBestCount(o, QString(), 0);
    EXPECT_TRUE(bestCountEntries(0).isEmpty());
    EXPECT_EQ(bestCountSelection(o, 0), -1);
    EXPECT_EQ(o.kindEnabled, (std::array<bool, 4>{false, false, false, false}));
    // Three competitions: 3 while the per-apparatus average is selected.
    EXPECT_EQ(bestCountEntries(3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // The selection is a list index from 0: 2 is the entry "3", and the 1 further down is the
    // entry "2".
    EXPECT_EQ(bestCountSelection(o, 3), 2);
    chooseBestCount(o, 3, 3);
    // Counting all 3 of 3 leaves only kinds 0 and 2 enabled, so the chosen kind 1 moves to 0. In
    // the same way kind 3 moves to 2 at the end.
    EXPECT_EQ(o.OpNotesPunts, 0);
    EXPECT_EQ(o.kindEnabled, (std::array<bool, 4>{true, false, true, false}));
    chooseBestCount(o, 2, 3);
    EXPECT_EQ(o.TxNum, QStringLiteral("2"));
    EXPECT_EQ(o.kindEnabled, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(bestCountSelection(o, 3), 1);
    o.OpNotesPunts = 3;
    chooseBestCount(o, 3, 3);
    EXPECT_EQ(o.OpNotesPunts, 2);
}

TEST(QueryOptionRules, BandLimitsAndTheirCaptions)
{
    Texts::setLanguage(3);
    // A limit may exceed 100, so 150 stays, while 1000 becomes 100%. An empty field counts as 0%,
    // and a percent sign already typed is not doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"150", "150%"}, {"1000", "100%"}, {"", "0%"}, {"0", "0%"}, {"79%", "79%"}, {"60", "60%"}};
    for (const auto& [typed, left] : cases)
        EXPECT_EQ(leaveBandLimit(QString::fromLatin1(typed)), QString::fromLatin1(left)) << typed;
    BandCaptions c = bandCaptions(QStringLiteral("79%"), QStringLiteral("150%"));
    // Each band starts one above the limit before it: 79 gives 80, and 150 gives 151.
    EXPECT_EQ(c.start, QStringLiteral("151%"));
    EXPECT_TRUE(c.lower.startsWith(QStringLiteral("Of 0% to 79% "))) << c.lower.toStdString();
    EXPECT_TRUE(c.middle.startsWith(QStringLiteral("Of 80% to 150% "))) << c.middle.toStdString();
    EXPECT_TRUE(c.upper.startsWith(QStringLiteral("Of 151% onwards."))) << c.upper.toStdString();
    c = bandCaptions(QStringLiteral("0%"), QStringLiteral("99%"));
    EXPECT_TRUE(c.lower.startsWith(QStringLiteral("Of 0% to 0% ")));
    Texts::setLanguage(1);
    EXPECT_TRUE(bandCaptions(QStringLiteral("79%"), QStringLiteral("99%")).lower.startsWith(QStringLiteral("De 0% a 79% ")));
}

TEST(DReferenceValues, KeysAndTheFormOfAValue)
{
    EXPECT_EQ(referenceKey(QStringLiteral("5"), QLatin1Char(',')), QChar(QLatin1Char('.')));
    EXPECT_EQ(referenceKey(QStringLiteral("5."), QLatin1Char('4')), QChar(QLatin1Char('4')));
    // Starts as true to show that a key refused for length clears it; a key that is no digit then
    // sets it.
    bool beep = true;
    EXPECT_EQ(referenceKey(QStringLiteral("5.4"), QLatin1Char('1'), &beep), std::nullopt); // no fourth character
    EXPECT_FALSE(beep);
    EXPECT_EQ(referenceKey(QStringLiteral("5"), QLatin1Char('x'), &beep), std::nullopt);
    EXPECT_TRUE(beep);
    // A digit, or a digit, a point and a digit, is kept. Other forms, 10 among them, become empty.
    const std::pair<const char*, const char*> values[] = {
        {"5.4", "5.4"}, {"10", ""}, {"5.", ""}, {"5", "5"}, {".54", ""}, {"5..", ""}, {"", ""}};
    for (const auto& [typed, stored] : values)
        EXPECT_EQ(checkedReference(QString::fromLatin1(typed)), QString::fromLatin1(stored)) << typed;
}
