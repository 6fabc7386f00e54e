// The points criteria of the master lists.

#include "query_fixture.h"

#include "common/settings.h"
#include "queries/criteria.h"

#include <gtest/gtest.h>

using namespace kta;

namespace {

// Each test starts from a fresh General.mdb of the master lists that holds one criterion,
// "(Quorix)", with three positions, and a PointsCriteria built over that database. The tests
// change it through create, setPoints and remove, read the outcome back through names and
// positions, and look at the questions recorded in prompter. The default criterion is kept in
// Settings and not in the database, so the last test sets and removes it there.
class CriteriaTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        const QString file = path(QStringLiteral("General.mdb"));
        createDatabase(DatabaseKind::MasterLists, file);
        db = Database::open(file);
        // The points are 10 - p, so positions 1, 2 and 3 are worth 9, 8 and 7; a later test relies
        // on the 9.
        for (int p = 1; p <= 3; ++p)
            test::insertRow(*db, QStringLiteral("Puntuacio"), {{"Nom", QStringLiteral("(Quorix)")}, {"NumPunt", p}, {"NumVal", 10 - p}});
        criteria = std::make_unique<PointsCriteria>(*db);
    }
    void TearDown() override
    {
        // The criteria were built over *db, so they go before the database, and both go before the
        // base fixture is torn down.
        criteria.reset();
        db.reset();
        test::IsolatedTest::TearDown();
    }
    std::unique_ptr<Database> db;
    std::unique_ptr<PointsCriteria> criteria;
};

} // namespace

TEST_F(CriteriaTest, TheReservedNameIsRefusedInAnyCase)
{
    struct Case {
        const char* name;
        PointsCriteria::Creation expected;
    };
    // The cases share one database and their order matters: "Quorix 2" is created by the third, so
    // "quorix 2" is then refused as the same name in another case. The reserved name is refused
    // with or without its parentheses.
    for (const Case c : {Case{"quorix", PointsCriteria::Creation::Refused}, Case{"(QUORIX)", PointsCriteria::Creation::Refused},
                         Case{"Quorix 2", PointsCriteria::Creation::Created}, Case{"quorix 2", PointsCriteria::Creation::Refused},
                         Case{"", PointsCriteria::Creation::Closed}}) {
        EXPECT_EQ(criteria->create(QString::fromLatin1(c.name), 3), c.expected) << c.name;
    }
    // Zero positions closes without creating anything, just as an empty name does, even though
    // "Other" is free.
    EXPECT_EQ(criteria->create(QStringLiteral("Other"), 0), PointsCriteria::Creation::Closed);
    // Three refusals, three messages; the created and the closed cases are silent.
    ASSERT_EQ(prompter.asked().size(), 3);
    EXPECT_EQ(criteria->names(), (QStringList{QStringLiteral("(Quorix)"), QStringLiteral("Quorix 2")}));
    // A typed apostrophe becomes the acute accent U+00B4.
    EXPECT_EQ(PointsCriteria::typedName(QStringLiteral("L'Escala")), QStringLiteral("L") + QChar(0x00B4) + QStringLiteral("Escala"));
}

TEST_F(CriteriaTest, PointsAreWholeNumbersTypedIntoTheNewPositions)
{
    ASSERT_EQ(criteria->create(QStringLiteral("Regional"), 12), PointsCriteria::Creation::Created);
    auto rows = criteria->positions(QStringLiteral("Regional"));
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front().first, 1);
    EXPECT_EQ(rows.back().first, 12);
    // A new position holds null, not 0, so a position nobody has filled in can be told from one
    // worth nothing.
    EXPECT_TRUE(rows.front().second.isNull());
    EXPECT_TRUE(criteria->setPoints(QStringLiteral("Regional"), 1, QStringLiteral("25")));
    // "2a" is refused whole: position 2 is still null below, not 2 from the leading digit.
    EXPECT_FALSE(criteria->setPoints(QStringLiteral("Regional"), 2, QStringLiteral("2a")));
    EXPECT_FALSE(PointsCriteria::acceptsKey(QStringLiteral("Regional"), QLatin1Char('a')));
    EXPECT_TRUE(PointsCriteria::acceptsKey(QStringLiteral("Regional"), QLatin1Char('7')));
    rows = criteria->positions(QStringLiteral("Regional"));
    EXPECT_EQ(rows[0].second.toInt(), 25);
    EXPECT_TRUE(rows[1].second.isNull());
    // The built-in criterion takes nothing.
    EXPECT_FALSE(PointsCriteria::acceptsKey(QStringLiteral("(Quorix)"), QLatin1Char('7')));
    EXPECT_FALSE(criteria->setPoints(QStringLiteral("(Quorix)"), 1, QStringLiteral("5")));
    // Still 10 - 1 = 9 from SetUp, so the refused 5 was not written.
    EXPECT_EQ(criteria->positions(QStringLiteral("(Quorix)"))[0].second.toInt(), 9);
}

TEST_F(CriteriaTest, DeletingTheQueryCriterionChoosesTheOneBeforeIt)
{
    for (const char* n : {"B", "C", "D"})
        criteria->create(QString::fromLatin1(n), 2);
    QStringList names = criteria->names();
    QString nomCriteri = QStringLiteral("C");
    // The names are "(Quorix)", B, C and D, which puts C at index 2.
    int selected = PointsCriteria::initialIndex(names, nomCriteri);
    EXPECT_EQ(selected, 2);
    prompter.script({Answer::Yes});
    // All three arguments are updated in place: C leaves the list, the selection moves from 2 to
    // 1, and the query's criterion becomes B, so the query never names a deleted one.
    ASSERT_TRUE(criteria->remove(names, selected, nomCriteri));
    // Only the last six characters are compared, enough to see that the question names C.
    EXPECT_EQ(prompter.asked().front().text.right(6), QStringLiteral(" C ? ."));
    EXPECT_EQ(names, (QStringList{QStringLiteral("(Quorix)"), QStringLiteral("B"), QStringLiteral("D")}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(nomCriteri, QStringLiteral("B"));
    EXPECT_TRUE(criteria->positions(QStringLiteral("C")).empty());
    // No: nothing deleted.
    prompter.script({Answer::No});
    EXPECT_FALSE(criteria->remove(names, selected, nomCriteri));
    EXPECT_EQ(names.size(), 3);
}

TEST_F(CriteriaTest, TheFirstEntryUnlessTheQueryOrTheDefaultNamesAnother)
{
    criteria->create(QStringLiteral("B"), 1);
    const QStringList names = criteria->names();
    EXPECT_EQ(PointsCriteria::initialIndex(names, {}), 0);
    Settings::set(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri"), QStringLiteral("B"));
    EXPECT_EQ(PointsCriteria::initialIndex(names, {}), 1);
    // A default that names a criterion no longer in the list falls back to the first entry instead
    // of giving no selection.
    Settings::set(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri"), QStringLiteral("Deleted"));
    EXPECT_EQ(PointsCriteria::initialIndex(names, {}), 0);

    // OK: the first choice becomes the default without a question; another one asks.
    Settings::remove(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri"));
    QString nomCriteri;
    PointsCriteria::confirm(QStringLiteral("B"), nomCriteri);
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(Settings::get(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri")), QStringLiteral("B"));
    prompter.script({Answer::No});
    // Answering No still gives this query "(Quorix)"; only the stored default stays at B.
    PointsCriteria::confirm(QStringLiteral("(Quorix)"), nomCriteri);
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(nomCriteri, QStringLiteral("(Quorix)"));
    EXPECT_EQ(Settings::get(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri")), QStringLiteral("B"));
}
