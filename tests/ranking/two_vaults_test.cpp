// The final vault score from two vaults.

#include "ranking/two_vaults.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using kta::DosSalts;

struct Case {
    const char* name;
    DosSalts values;
    std::optional<QString> expected;
};

DosSalts vaults(const char* d1, const char* t1, const char* p1, const char* f1, const char* d2,
                const char* t2, const char* p2, const char* f2)
{
    return DosSalts{QString::fromUtf8(d1), QString::fromUtf8(d2), QString::fromUtf8(t1),
                    QString::fromUtf8(t2), QString::fromUtf8(p1), QString::fromUtf8(p2),
                    QString::fromUtf8(f1), QString::fromUtf8(f2)};
}

TEST(TwoVaultScore, FormulaCases)
{
    const Case cases[] = {
        // Mean D 4.2, one 10 less both deductions (0.8, 1.4) and both penalties (0, 0.1).
        {"two D", vaults("4.0", "13.2", "0", "13.2", "4.4", "13.0", "0.1", "12.9"), QStringLiteral("11.9")},
        // Deductions above 10 leave the mean D.
        {"two D floor", vaults("5.0", "8.0", "0", "8", "5.0", "9.0", "0.3", "8.7"), QStringLiteral("5")},
        {"two D, other numbers", vaults("5.4", "14.1", "0", "", "5.0", "13.6", "0", ""), QStringLiteral("12.5")},
        // One D of "0": the other vault with half its D and half of the 10.
        {"vault 2 zero D", vaults("4.0", "12.8", "0", "12.8", "0", "0", "0", "0"), QStringLiteral("5.8")},
        {"vault 2 zero D, deduction 6", vaults("4.0", "8.0", "0", "8", "0", "", "", ""), QStringLiteral("2")},
        {"vault 1 zero D", vaults("0", "", "", "", "5.0", "13.5", "0.3", "13.2"), QStringLiteral("5.7")},
        {"both zero D", vaults("0", "7.0", "0", "", "0", "8.5", "0.5", ""), QStringLiteral("3")},
        {"both zero D, never below 0", vaults("0", "9", "0", "", "0", "3.5", "0.5", ""), QStringLiteral("0")},
        // "0.000" is not the text "0": the two-D row with the value 0.
        {"D 0.000 is a value", vaults("0.000", "8.0", "0", "", "4.0", "12.0", "0", ""), QStringLiteral("8")},
        // One D only: that vault's own final score, rewritten as a number.
        {"D for vault 1 only", vaults("4.0", "13.55", "", "13.550", "", "", "", "9.000"), QStringLiteral("13.55")},
        {"D for vault 1 only, no final", vaults("4.0", "13.55", "", "", "", "", "", "9.000"), QString()},
        {"zero D for vault 1 only", vaults("0", "9.000", "", "09.000", "", "", "", ""), QStringLiteral("9")},
        {"D for vault 2 only", vaults("", "", "", "12.0", "3.5", "12.35", "0", "12.350"), QStringLiteral("12.35")},
        {"no D at all", vaults("", "13.2", "0", "13.2", "", "13.0", "0", "13.0"), std::nullopt},
        // The halves are cut like every mean of two vaults: mean D 4.3665 and nothing
        // deducted is 14.366, never rounded up; half of D 4.333 is 2.1665.
        {"two D, mean cut", vaults("4.333", "14.333", "0", "", "4.400", "14.400", "0", ""), QStringLiteral("14.366")},
        {"two D floor, mean cut", vaults("4.333", "5", "0", "", "4.400", "5", "0", ""), QStringLiteral("4.366")},
        {"one zero D, half cut", vaults("4.333", "14.333", "0", "", "0", "", "", ""), QStringLiteral("7.166")},
        {"comma texts", vaults("4,333", "14,333", "0", "", "4,400", "14,400", "0", ""), QStringLiteral("14.366")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kta::NotaFinalDosSalts(c.values), c.expected);
    }
}

TEST(TwoVaultScore, ScreenBoxes)
{
    // A hidden first D box gives no score whatever the boxes hold.
    EXPECT_EQ(kta::twoVaultScoreFromBoxes(vaults("4.0", "13.2", "0", "13.2", "4.4", "13.0", "0.1", "12.9"), false),
              std::nullopt);
    EXPECT_EQ(kta::twoVaultScoreFromBoxes(vaults("4.0", "13.2", "0", "13.2", "4.4", "13.0", "0.1", "12.9"), true),
              QStringLiteral("11.9"));
    // An empty final-score box counts 0.
    EXPECT_EQ(kta::twoVaultScoreFromBoxes(vaults("4.0", "13.2", "0", "", "", "", "", ""), true), QStringLiteral("0"));
}

TEST(TwoVaultScore, NumberText)
{
    EXPECT_EQ(kta::numberText(4.2 + 10 - 2.2 - 0.1), QStringLiteral("11.9"));
    EXPECT_EQ(kta::numberText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(kta::numberText(13.0), QStringLiteral("13"));
}

} // namespace

#include "common/database.h"
#include "common/databases.h"
#include "test_support.h"

namespace {

class StoredTwoVaults : public kta::test::IsolatedTest {};

TEST_F(StoredTwoVaults, ReadsTheGymnastsVaultRow)
{
    const QString file = path(QStringLiteral("compe.mdb"));
    kta::createDatabase(kta::DatabaseKind::Competition, file);
    auto db = kta::Database::open(file);
    EXPECT_EQ(kta::twoVaultScoreOfGymnast(*db, QStringLiteral("10")), std::nullopt); // no vault rows
    db->exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, EXPEXE, TOTALEXE, PANAL, TOTAL, EXPEXE2, TOTALEXE2, PANAL2, "
                            "TOTAL2) VALUES (10, 1, '4.0', '13.2', '0', '13.200', '4.4', '13.0', '0.1', '12.900'), "
                            "(11, 1, '4.0', '13.55', NULL, NULL, NULL, NULL, NULL, NULL), "
                            "(12, 4, '4.0', '13.55', NULL, '13.550', NULL, NULL, NULL, NULL)"));
    EXPECT_EQ(kta::twoVaultScoreOfGymnast(*db, QStringLiteral(" 10 ")), QStringLiteral("11.9"));
    // Only one D and a Null final score: an empty result, not "NO".
    EXPECT_EQ(kta::twoVaultScoreOfGymnast(*db, QStringLiteral("11")), QString());
    EXPECT_EQ(kta::twoVaultScoreOfGymnast(*db, QStringLiteral("12")), std::nullopt); // no vault row
    EXPECT_EQ(kta::twoVaultScoreOfGymnast(*db, QStringLiteral("x")), std::nullopt);
}

} // namespace

namespace {

TEST(TwoVaultScore, AStoredValueBeyondEveryScoreStaysOutOfPlace)
{
    // Never wrapped round into a believable score.
    const auto huge = kta::NotaFinalDosSalts(vaults("4.0", "13.2", "0", "9e307", "", "", "", ""));
    ASSERT_TRUE(huge.has_value());
    EXPECT_GE(huge->toDouble(), 1e9);
}

} // namespace
