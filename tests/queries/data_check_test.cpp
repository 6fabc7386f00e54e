// The data check of a query: the step-by-step search for identity differences, corrections
// written back into the competitions, and licences for the rows without one.

#include "query_fixture.h"

#include "common/texts.h"
#include "queries/data_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace kta;

namespace {

// The tests fill the Notes table through row, build a QueryDataCheck over the same database and
// drive it the way its window would. BuscarErrors returns one stop at a time as a row and a
// column, edit applies a correction to the query and, while ChDades is set, to the competition
// files, and close gives licences to the rows without one. Results are read back from the
// databases themselves, and prompter holds the messages shown on the way. Answers have to be
// scripted before the call that asks.
class DataCheckTest : public test::QueryFixture {
protected:
    // The defaults give all rows the same birth date, club, category and federation, so a test
    // only spells out the field whose difference it is about.
    void row(const QString& name, const QVariant& licence, int compe = 1, const QString& birth = QStringLiteral("2012-01-01"),
             const QString& club = QStringLiteral("Club A"))
    {
        note({{"Competicio", QStringLiteral("Compe %1").arg(compe)}, {"cognoms", name}, {"Licencia", licence},
              {"Dataneix", birth}, {"Categoria", QStringLiteral("Infantil")}, {"Club", club}, {"Fed", QStringLiteral("FCG")},
              {"Id_Compe", compe}});
    }
    // The competitions are the files that corrections are written back to; tests that only search
    // or number rows leave the list empty.
    std::unique_ptr<QueryDataCheck> check(QStringList competitions = {})
    {
        return std::make_unique<QueryDataCheck>(*db, competitions, true);
    }
};

} // namespace

TEST_F(DataCheckTest, OneLicenceUnderTwoNamesIsReportedOnTheSecond)
{
    // Andrea Puig sorts between the two spellings, so the shared licence 7 has to be found by
    // grouping on the licence, not by comparing neighbouring rows.
    row(QStringLiteral("Ana Garcia"), 7, 1);
    row(QStringLiteral("Andrea Puig"), 8, 1);
    row(QStringLiteral("Anna Garcia"), 7, 2);
    auto c = check();
    const QueryDataCheck::Step s = c->BuscarErrors();
    EXPECT_FALSE(s.finished);
    // Rows count from 0, so 2 is Anna Garcia. The stop is on the second holder of the licence,
    // while the message names the first one, in capitals.
    EXPECT_EQ(s.row, 2);
    EXPECT_EQ(s.column, QueryDataCheck::Licence);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("EL NÚMERO DE CODI 7 CORRESPON A LA GIMNASTA ANA GARCIA."));
}

TEST_F(DataCheckTest, OneNameUnderTwoLicencesStopsWithoutAMessage)
{
    row(QStringLiteral("Berta Roca"), 1);
    row(QStringLiteral("Berta Roca"), 2, 2);
    auto c = check();
    const QueryDataCheck::Step s = c->BuscarErrors();
    EXPECT_EQ(s.row, 1);
    EXPECT_EQ(s.column, QueryDataCheck::Licence);
    // The stop itself points at the licence cell; unlike a licence under two names, this
    // difference brings no message.
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// Gymnasts without a licence yet (the closing gives them one per name) are no group of one
// gymnast: the check does not stop on each of them as if one gymnast had two names.
TEST_F(DataCheckTest, RowsWithoutLicenceAreNoGroupOfOneGymnast)
{
    // Null and 0 both mean "no licence", alone or mixed, so the three cases must behave alike.
    const struct {
        QVariant first, second;
    } cases[] = {{QVariant(), QVariant()}, {0, 0}, {QVariant(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.toString().toStdString() << " / " << c.second.toString().toStdString());
        // The cases share one database and one prompter, so both are emptied before each round.
        db->exec(QStringLiteral("DELETE FROM Notes"));
        prompter.clear();
        row(QStringLiteral("Eva"), c.first, 1);
        // Another name and another birth date: if the missing licences were taken as one group,
        // the check would stop here.
        row(QStringLiteral("Fina"), c.second, 1, QStringLiteral("2011-05-05"));
        row(QStringLiteral("Gina"), 500, 1);
        // The explicit this-> is needed because the local variable hides the member function of
        // the same name inside its own initializer.
        auto check = this->check();
        const QueryDataCheck::Step s = check->BuscarErrors();
        EXPECT_TRUE(s.finished);
        // The only message is the information shown when the search ends.
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Information);
    }
    // One name without licence in two competitions still stops on the licence, as a name
    // under two licences does.
    db->exec(QStringLiteral("DELETE FROM Notes"));
    prompter.clear();
    row(QStringLiteral("Eva"), 9, 1);
    row(QStringLiteral("Eva"), QVariant(), 2);
    const QueryDataCheck::Step s = check()->BuscarErrors();
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.row, 1);
    EXPECT_EQ(s.column, QueryDataCheck::Licence);
}

TEST_F(DataCheckTest, EachDifferenceIsOneStepThenTheCheckResumes)
{
    // Carla's two rows differ in birth date and in club, so the search needs three calls: the
    // birth date, then the club of the same row, then the end.
    row(QStringLiteral("Carla"), 5, 1, QStringLiteral("2012-01-01"), QStringLiteral("X"));
    row(QStringLiteral("Carla"), 5, 2, QStringLiteral("2012-02-02"), QStringLiteral("Y"));
    row(QStringLiteral("Dora"), 6, 1);
    auto c = check();
    QueryDataCheck::Step s = c->BuscarErrors();
    EXPECT_EQ(s.row, 1);
    EXPECT_EQ(s.column, QueryDataCheck::BirthDate);
    s = c->BuscarErrors();
    EXPECT_EQ(s.row, 1);
    EXPECT_EQ(s.column, QueryDataCheck::Club);
    // The position stays on row 1 after a stop, so the next call goes on from there; once finished
    // it returns to 0 and a new search starts at the top.
    EXPECT_EQ(c->checkPosition(), 1);
    s = c->BuscarErrors();
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(c->checkPosition(), 0);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Information);
    // Carla's two rows share band 0 and Dora's gets band 1: the band changes with the gymnast, not
    // with each row.
    EXPECT_EQ(c->bands(), (std::vector<int>{0, 0, 1}));
}

TEST_F(DataCheckTest, ClosingNumbersTheRowsWithoutLicenceByName)
{
    // One Eva has a null licence and the other 0; both count as missing and belong to the same
    // name.
    row(QStringLiteral("Eva"), QVariant(), 1);
    row(QStringLiteral("Eva"), 0, 2);
    row(QStringLiteral("Fina"), QVariant(), 1);
    row(QStringLiteral("Gina"), 500, 1);
    auto c = check();
    c->close();
    EXPECT_EQ(prompter.asked().size(), 1);
    QList<qint64> licences;
    for (const Row& r : db->select(QStringLiteral("SELECT Licencia FROM Notes ORDER BY cognoms, Id_Compe")))
        licences << r[0].toLongLong();
    // Eva gets 511 in both competitions and Fina the next number, 512, both above the 500 in use.
    // Gina keeps her 500.
    EXPECT_EQ(licences, (QList<qint64>{511, 511, 512, 500}));
}

TEST_F(DataCheckTest, CorrectionsReachTheCompetitionOnlyAfterTheWarning)
{
    const QString compe = path(QStringLiteral("C.mdb"));
    createDatabase(DatabaseKind::Competition, compe);
    {
        // The inner scope closes the competition before the check opens the same file.
        auto c = Database::open(compe);
        test::insertRow(*c, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Ona")}, {"Licencia", 3}});
        test::insertRow(*c, QStringLiteral("gim"), {{"Dorsal", 2}, {"cognoms", QStringLiteral("Pia")}, {"Licencia", 4}});
        // Two gymnasts called Rut without a licence make the name ambiguous for the last step of
        // the test.
        test::insertRow(*c, QStringLiteral("gim"), {{"Dorsal", 3}, {"cognoms", QStringLiteral("Rut")}, {"Licencia", 0}});
        test::insertRow(*c, QStringLiteral("gim"), {{"Dorsal", 4}, {"cognoms", QStringLiteral("Rut")}, {"Licencia", 0}});
    }
    row(QStringLiteral("Ona"), 3);
    row(QStringLiteral("Pia"), 4);
    row(QStringLiteral("Rut"), 0);
    auto c = check({compe});
    // The file is opened again for each reading, so the name comes from what was really stored and
    // not from anything the check holds in memory.
    auto gimName = [&](int dorsal) {
        return Database::open(compe)->scalar(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = ?"), {dorsal}).toString();
    };

    // Cancel to the first warning: not written back, ChDades unticked, the query keeps the edit.
    c->ChDades = true;
    prompter.script({Answer::Cancel});
    c->edit(0, QueryDataCheck::Name, QStringLiteral("Ona Vila"));
    EXPECT_FALSE(c->ChDades);
    EXPECT_EQ(gimName(1), QStringLiteral("Ona"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT cognoms FROM Notes WHERE Licencia = 3")).toString(), QStringLiteral("Ona Vila"));

    // OK: written back, by licence; the warning is not asked again.
    c->ChDades = true;
    prompter.clear();
    prompter.script({Answer::Ok});
    c->edit(0, QueryDataCheck::Name, QStringLiteral("Ona Sala"));
    // The query already said "Ona Vila" while the competition still said "Ona". Looking her up by
    // the query's name would have found nobody; licence 3 finds her.
    EXPECT_EQ(gimName(1), QStringLiteral("Ona Sala"));
    c->edit(0, QueryDataCheck::BirthDate, QStringLiteral("2011-05-05"));
    // The count is still one after two edits: the OK holds for the later corrections of this
    // check.
    EXPECT_EQ(prompter.asked().size(), 1);

    // A licence another gymnast of that competition holds is refused and the cell goes back.
    prompter.clear();
    // Row 1 is Pia, licence 4; the typed 3 belongs to Ona in the competition.
    c->edit(1, QueryDataCheck::Licence, QStringLiteral("3"));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral(" 3 ")));
    EXPECT_EQ(c->text(1, QueryDataCheck::Licence), QStringLiteral("4"));
    // Both the cell and the row in Notes are still at 4, so the refusal leaves the two in
    // agreement.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Notes WHERE Licencia = 4")).toInt(), 1);

    // Without a licence the gymnast is found by name, and only when the name is hers alone.
    prompter.clear();
    // Licence 0 identifies nobody and the competition has two gymnasts called Rut, so the edit
    // brings a message and neither of them is renamed.
    c->edit(2, QueryDataCheck::Name, QStringLiteral("Rut Mas"));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(gimName(3), QStringLiteral("Rut"));
    EXPECT_EQ(gimName(4), QStringLiteral("Rut"));
}

TEST_F(DataCheckTest, BirthDatesShowDayFirstAndATypedDateIsKeptInTheRowsForm)
{
    struct Shown {
        const char* stored;
        const char* shown;
    };
    const Shown shownCases[] = {
        {"2012-01-05", "05/01/2012"},   // copied from the master lists
        {"5/1/2012", "05/01/2012"},     // typed in the organizer
        {"05/01/2012", "05/01/2012"},
        {"", ""},
        {"aviat", "aviat"},             // not a date: as it is
    };
    // The five rows have the same name and licence and differ only in the stored birth date.
    for (const Shown& c : shownCases)
        row(QStringLiteral("Nora"), 9, 1, QString::fromUtf8(c.stored));
    auto check1 = check();
    for (int r = 0; r < check1->rowCount(); ++r) {
        SCOPED_TRACE(check1->text(r, QueryDataCheck::BirthDate).toStdString());
        // The check may order its rows differently from the way they were inserted, so each row is
        // matched to its case by its stored text. This works because the five stored texts are all
        // different.
        const auto expected = std::find_if(std::begin(shownCases), std::end(shownCases), [&](const Shown& c) {
            return QString::fromUtf8(c.stored) == check1->text(r, QueryDataCheck::BirthDate);
        });
        ASSERT_NE(expected, std::end(shownCases));
        // text returns the date as stored and shown returns it day first, so the cell can look
        // uniform while the stored form is left alone.
        EXPECT_EQ(check1->shown(r, QueryDataCheck::BirthDate), QString::fromUtf8(expected->shown));
    }

    // An empty stored means the date was refused, whereas an empty string means it was cleared on
    // purpose.
    struct Typed {
        const char* typed;
        const char* old;
        std::optional<QString> stored;
    };
    // The old value decides the form of the new one: over "2012-01-05" the typed "3/4/2011"
    // becomes "2011-04-03", and over "05/01/2012" it becomes "03/04/2011", with zeros added. With
    // no old value the year-first form is used. A year typed as 11 is read as 2011, and days that
    // do not exist, such as 31 February or month 13, are refused.
    const Typed typedCases[] = {
        {"3/4/2011", "2012-01-05", QStringLiteral("2011-04-03")},
        {"03/04/2011", "05/01/2012", QStringLiteral("03/04/2011")},
        {"3/4/11", "", QStringLiteral("2011-04-03")},
        {" 2011-04-03 ", "5/1/2012", QStringLiteral("03/04/2011")},
        {"", "2012-01-05", QString()},
        {"31/02/2011", "2012-01-05", std::nullopt},
        {"2011-13-01", "2012-01-05", std::nullopt},
        {"3 d'abril", "05/01/2012", std::nullopt},
    };
    for (const Typed& c : typedCases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(QueryDataCheck::storedBirthDate(QString::fromUtf8(c.typed), QString::fromUtf8(c.old)), c.stored);
    }
}

TEST_F(DataCheckTest, OneBirthDateKeptInTwoFormsIsNoDifference)
{
    // The first two rows are both 1 January 2012, one year first and one day first, and must count
    // as equal. The third is 2 January, so the first stop is on row 2.
    row(QStringLiteral("Carla"), 5, 1, QStringLiteral("2012-01-01"));
    row(QStringLiteral("Carla"), 5, 2, QStringLiteral("01/01/2012"));
    row(QStringLiteral("Carla"), 5, 3, QStringLiteral("02/01/2012"));
    auto c = check();
    const QueryDataCheck::Step s = c->BuscarErrors();
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.row, 2);
    EXPECT_EQ(s.column, QueryDataCheck::BirthDate);
}

TEST_F(DataCheckTest, ABirthDateThatIsNotADateIsRefusedAndNothingIsWritten)
{
    const QString compe = path(QStringLiteral("C.mdb"));
    createDatabase(DatabaseKind::Competition, compe);
    {
        auto c = Database::open(compe);
        test::insertRow(*c, QStringLiteral("gim"),
                        {{"Dorsal", 1}, {"cognoms", QStringLiteral("Ona")}, {"Licencia", 3}, {"Dataneix", QStringLiteral("05/01/2012")}});
    }
    row(QStringLiteral("Ona"), 3, 1, QStringLiteral("05/01/2012"));
    auto c = check({compe});
    c->ChDades = true;
    // Returns the query's value and the competition's value together, so one comparison shows that
    // neither or both have changed.
    auto stored = [&] {
        return std::make_pair(db->scalar(QStringLiteral("SELECT Dataneix FROM Notes")).toString(),
                              Database::open(compe)->scalar(QStringLiteral("SELECT Dataneix FROM gim")).toString());
    };

    EXPECT_FALSE(c->edit(0, QueryDataCheck::BirthDate, QStringLiteral("31/02/2012")));
    // The error is the only message: the date is checked before the warning about writing back is
    // shown, and the refusal leaves ChDades set.
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(51008));
    EXPECT_EQ(stored(), std::make_pair(QStringLiteral("05/01/2012"), QStringLiteral("05/01/2012")));
    EXPECT_TRUE(c->ChDades);

    // A date typed without leading zeros reaches the query and the competition in their form.
    prompter.clear();
    // This answers the warning, which was not used up by the refused date.
    prompter.script({Answer::Ok});
    EXPECT_TRUE(c->edit(0, QueryDataCheck::BirthDate, QStringLiteral("6/1/12")));
    // "6/1/12" becomes "06/01/2012" in both places, the form each already had for its old date.
    EXPECT_EQ(stored(), std::make_pair(QStringLiteral("06/01/2012"), QStringLiteral("06/01/2012")));
    EXPECT_EQ(c->shown(0, QueryDataCheck::BirthDate), QStringLiteral("06/01/2012"));
}

TEST_F(DataCheckTest, ALicenceThatIsNotAWholeNumberIsRefusedAndNothingIsWritten)
{
    const QString compe = path(QStringLiteral("C.mdb"));
    createDatabase(DatabaseKind::Competition, compe);
    {
        auto c = Database::open(compe);
        test::insertRow(*c, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Ona")}, {"Licencia", 30451}});
        // Pia holds licence 3, the number that reading only the leading digit of "3o451x" would
        // give.
        test::insertRow(*c, QStringLiteral("gim"), {{"Dorsal", 2}, {"cognoms", QStringLiteral("Pia")}, {"Licencia", 3}});
    }
    row(QStringLiteral("Ona"), 30451);
    auto c = check({compe});
    c->ChDades = true;
    auto stored = [&] {
        return std::make_pair(db->scalar(QStringLiteral("SELECT Licencia FROM Notes")).toString(),
                              Database::open(compe)->scalar(QStringLiteral("SELECT Licencia FROM gim WHERE Dorsal = 1")).toString());
    };
    // Letters, a decimal, a sign, more than the field holds: the leading digits would have
    // made "3o451x" the licence 3, which another gymnast of the competition holds.
    for (const char* typed : {"3o451x", "30451.5", "-30451", "+30451", "2147483648", "99999999999"}) {
        prompter.clear();
        EXPECT_FALSE(c->edit(0, QueryDataCheck::Licence, QString::fromLatin1(typed))) << typed;
        ASSERT_EQ(prompter.asked().size(), 1) << typed;
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        EXPECT_EQ(prompter.asked()[0].text, Texts::get(96200));
        EXPECT_EQ(stored(), std::make_pair(QStringLiteral("30451"), QStringLiteral("30451"))) << typed;
    }
    // Six refusals in a row do not turn off writing back.
    EXPECT_TRUE(c->ChDades);

    // A whole number with blanks around it is taken, in the query and in the competition.
    prompter.clear();
    prompter.script({Answer::Ok});
    EXPECT_TRUE(c->edit(0, QueryDataCheck::Licence, QStringLiteral(" 30452 ")));
    EXPECT_EQ(stored(), std::make_pair(QStringLiteral("30452"), QStringLiteral("30452")));
}

TEST_F(DataCheckTest, ExcludingAllOrNone)
{
    row(QStringLiteral("Ona"), 3);
    row(QStringLiteral("Pia"), 4);
    auto c = check();
    // The button is a toggle: the first press sets Exclou on both rows, so the sum is 2, and the
    // second press clears them again.
    c->BtExclou();
    EXPECT_TRUE(c->allExcluded());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sum(Exclou) FROM Notes")).toInt(), 2);
    // The cell follows the database at once, without building the check again.
    EXPECT_EQ(c->text(0, QueryDataCheck::Exclou), QStringLiteral("1"));
    c->BtExclou();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sum(Exclou) FROM Notes")).toInt(), 0);
}
