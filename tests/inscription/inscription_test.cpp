// Inscription of master-list people into a competition: numbers, duplicates, teams,
// categories, judges and coaches, the stored surname choice, and targets that fail.
#include "inscription/inscription.h"

#include "app/upgrade.h"
#include "inscription_fixture.h"

#include <QFile>

using namespace kta;
using namespace kta::test;

namespace {

// Tests go through three steps: request reads the chosen people, run writes them to the
// competition file, and gim or column reads back what was stored.
class InscriptionTest : public InscriptionFixture {
protected:
    // The people are read here, when the order is built. A change made to a master row afterwards
    // is seen only by a new request, while an order that is used again carries the same people.
    InscriptionOrder request(MasterList list, const QList<qint64>& keys)
    {
        InscriptionOrder r;
        r.list = list;
        r.people = readMasterPeople(*general, list, keys);
        r.target = competitionFile;
        return r;
    }

    // Reopens the competition afterwards, so the checks read what really reached the file. A
    // reference to the old Database object taken before the call must not be used after it.
    InscriptionResult run(const InscriptionOrder& r, const SurnameChooser& choose = {})
    {
        competition.reset(); // the inscription opens the file itself
        const InscriptionResult result = inscribe(*general, r, choose);
        competition = Database::open(competitionFile);
        return result;
    }

    // Sorting by number makes the lists of different fields line up: position 0 is the same
    // gymnast in each of them, the one with the lowest Dorsal.
    QStringList gim(const QString& field)
    {
        return column(*competition, QStringLiteral("SELECT ") + Database::quoted(field) +
                                        QStringLiteral(" FROM gim ORDER BY Dorsal"));
    }
};

} // namespace

TEST_F(InscriptionTest, NumbersStartAtTenOrFollowTheHighest)
{
    setRecipe({7, 12, 11, 2});
    const qint64 a = gymnast(101, QStringLiteral("anna"), QStringLiteral("PUIG FERRER"));
    const qint64 b = gymnast(102, QStringLiteral("berta"), QStringLiteral("ROCA"));
    // The keys are handed over in the opposite order to the inserts, which shows that numbers
    // follow the selection: ROCA gets 10 and PUIG 11. The names also show the recipe at work, as
    // "anna" with "PUIG FERRER" becomes "PUIG, Anna".
    InscriptionResult r = run(request(ListGymnasts, {b, a}));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.inscribed, 2);
    EXPECT_EQ(gim(QStringLiteral("Dorsal")), (QStringList{"10", "11"}));
    EXPECT_EQ(gim(QStringLiteral("cognoms")), (QStringList{"ROCA, Berta", "PUIG, Anna"}));

    // A competition whose highest number is 25 (with a gap below) goes on from 26.
    competition->exec(QStringLiteral("DELETE FROM gim"));
    compe(QStringLiteral("gim"), {{"Dorsal", 12}, {"cognoms", "X"}});
    compe(QStringLiteral("gim"), {{"Dorsal", 25}, {"cognoms", "Y"}});
    r = run(request(ListGymnasts, {a, b}));
    EXPECT_EQ(r.inscribed, 2);
    EXPECT_EQ(gim(QStringLiteral("Dorsal")), (QStringList{"12", "25", "26", "27"}));
}

TEST_F(InscriptionTest, DuplicatesByCodeOrByBuiltName)
{
    setRecipe({7, 12, 11, 2});
    compe(QStringLiteral("gim"), {{"Dorsal", 10}, {"cognoms", "ALREADY"}, {"Licencia", 7}});
    const qint64 inCompetition = gymnast(7, QStringLiteral("Clara"), QStringLiteral("VIDAL"));
    const qint64 sameCode1 = gymnast(8, QStringLiteral("Dana"), QStringLiteral("MAS"));
    const qint64 sameCode2 = gymnast(8, QStringLiteral("Dana"), QStringLiteral("MAS PI"));
    const qint64 noCode1 = gymnast(0, QStringLiteral("eva"), QStringLiteral("SOLER"));
    const qint64 noCode2 = gymnast(0, QStringLiteral("EVA"), QStringLiteral("soler"));
    // Of these five, two get in. Clara's code 7 is already in the competition, under another name;
    // the first code 8 enters and the second is refused. Code 0 counts as having no code, so the
    // last two are compared by built name, where "eva SOLER" and "EVA soler" both give "SOLER,
    // Eva" and only the first enters, with a null Licencia.
    const InscriptionResult r = run(request(ListGymnasts, {inCompetition, sameCode1, sameCode2, noCode1, noCode2}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.inscribed, 2);
    EXPECT_EQ(r.notInscribed, 3);
    EXPECT_EQ(gim(QStringLiteral("cognoms")), (QStringList{"ALREADY", "MAS, Dana", "SOLER, Eva"}));
    EXPECT_EQ(gim(QStringLiteral("Licencia")), (QStringList{"7", "8", "<null>"}));

    Texts::setLanguage(1);
    EXPECT_EQ(inscriptionMessage(r, ListGymnasts),
              QStringLiteral("S'han inscrit 2 gimnastes.\t\nNo s'han inscrit 3 gimnastes perquè ja estàn presents en "
                             "aquesta competició; o hi ha números de codi duplicats."));
    Texts::setLanguage(3);
    // With nobody refused, the second sentence disappears but the tab and line break that end the
    // first one stay.
    InscriptionResult all = r;
    all.notInscribed = 0;
    EXPECT_EQ(inscriptionMessage(all, ListGymnasts), QStringLiteral("Registered 2 gymnasts.\t\n"));
    EXPECT_EQ(inscriptionTitle(), QStringLiteral("Control Inscribe Competition"));
}

// The competition's list keeps birth dates day first, as it is typed there; the master lists
// keep them as "yyyy-mm-dd" (older ones day first).
TEST_F(InscriptionTest, ABirthDateIsWrittenDayFirstWhateverFormTheMasterListsKeep)
{
    // Each pair holds the stored text and the text expected in the competition. "3/4/2012" is read
    // as 3 April and padded with zeros, a time part is dropped, and text that is no date passes
    // through unchanged.
    const std::pair<const char*, const char*> cases[] = {{"2012-04-03", "03/04/2012"},
                                                         {"2012-04-03T00:00:00", "03/04/2012"},
                                                         {"03/04/2012", "03/04/2012"},
                                                         {"3/4/2012", "03/04/2012"},
                                                         {"abril 2012", "abril 2012"}};
    QList<qint64> keys;
    QStringList expected;
    int code = 1;
    for (const auto& [stored, written] : cases) {
        // A code and given name of its own keeps each gymnast from being refused as a duplicate of
        // an earlier one. Numbers are given in key order, so the list sorted by Dorsal matches
        // expected.
        keys << gymnast(code, QStringLiteral("Anna %1").arg(code), QStringLiteral("PUIG"), {{"Dataneix", stored}});
        expected << QString::fromLatin1(written);
        ++code;
    }
    ASSERT_EQ(run(request(ListGymnasts, keys)).inscribed, keys.size());
    EXPECT_EQ(gim(QStringLiteral("Dataneix")), expected);
}

TEST_F(InscriptionTest, GymnastFieldsTeamsAndCategories)
{
    // The outer spaces in the club and the category are deliberate, since the stored values must
    // come out trimmed. Berta has no fed or birth date, and these must stay null.
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"),
                             {{"club", " Club A "}, {"fed", "FCG"}, {"categoria", "Infantil "}, {"categoria2", ""},
                              {"Dataneix", "03/04/2012"}});
    const qint64 b = gymnast(2, QStringLiteral("Berta"), QStringLiteral("ROCA"), {{"club", "Club B"}, {"categoria", "Cadet"}});

    // Several clubs: each her own club as team and institution; the first category.
    InscriptionOrder r = request(ListGymnasts, {a, b});
    InscriptionResult out = run(r);
    ASSERT_EQ(out.inscribed, 2);
    EXPECT_EQ(gim(QStringLiteral("Club")), (QStringList{"Club A", "Club B"}));
    EXPECT_EQ(gim(QStringLiteral("Institucio")), (QStringList{"Club A", "Club B"}));
    EXPECT_EQ(gim(QStringLiteral("Categoria")), (QStringList{"Infantil", "Cadet"}));
    EXPECT_EQ(gim(QStringLiteral("Fed")), (QStringList{"FCG", "<null>"}));
    EXPECT_EQ(gim(QStringLiteral("Dataneix")), (QStringList{"03/04/2012", "<null>"}));
    EXPECT_EQ(gim(QStringLiteral("NoEquip")), (QStringList{"0", "0"}));

    // One sub-team for all, the second category (empty for the first), left out of teams.
    competition->exec(QStringLiteral("DELETE FROM gim"));
    // The same order is used again with other options, so any difference in the rows comes from
    // the options and not from the people.
    r.secondCategory = true;
    r.team = QStringLiteral(" Club A - B ");
    r.excludeFromTeam = true;
    out = run(r);
    ASSERT_EQ(out.inscribed, 2);
    EXPECT_EQ(gim(QStringLiteral("Club")), (QStringList{"Club A - B", "Club A - B"}));
    // The chosen team goes only into Club; Institucio still takes each gymnast's own club.
    EXPECT_EQ(gim(QStringLiteral("Institucio")), (QStringList{"Club A", "Club B"}));
    // An empty second category (Anna) and one that was never set (Berta) are both stored as null.
    // Neither falls back on the first category.
    EXPECT_EQ(gim(QStringLiteral("Categoria")), (QStringList{"<null>", "<null>"}));
    EXPECT_EQ(gim(QStringLiteral("NoEquip")), (QStringList{"1", "1"}));
}

TEST_F(InscriptionTest, LongNamesAreCutToTheListName)
{
    setRecipe({2, 11, 7, 11, 10});
    // These surnames have 57 characters and ", Anna" adds 6, so the built name has 63. Cutting at
    // 60 keeps the surnames and ", A", which puts the cut inside the given name.
    const QString longSurnames = QStringLiteral("PUIGDOLLERS-MONTCADA-ARGENTONA SANTAMARIA-DE-PALAUTORDERA");
    const qint64 a = gymnast(1, QStringLiteral("Anna"), longSurnames);
    ASSERT_EQ(run(request(ListGymnasts, {a})).inscribed, 1);
    EXPECT_EQ(gim(QStringLiteral("cognoms")), (QStringList{(longSurnames + QStringLiteral(", Anna")).left(60)}));
}

TEST_F(InscriptionTest, SurnameChoiceIsStoredOnTheMasterRow)
{
    setRecipe({7, 10});
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("DE LA FUENTE GARCIA"));
    int asked = 0;
    // Counts its calls, so the test can tell a question put to the user from an answer read back
    // from the master row.
    const auto choose = [&](bool, const QStringList&) {
        ++asked;
        return QStringLiteral("DE LA FUENTE");
    };
    run(request(ListGymnasts, {a}), choose);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(column(*general, QStringLiteral("SELECT BuscarCognom FROM Gimnasta")), QStringList{"DE LA FUENTE"});
    // Without this the second run would refuse the gymnast, because her code 1 would already be in
    // the competition.
    competition->exec(QStringLiteral("DELETE FROM gim"));
    // The order has to be built again here: it picks up the BuscarCognom that the first run
    // stored, and so the count stays at 1.
    run(request(ListGymnasts, {a}), choose);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gim(QStringLiteral("cognoms")), QStringList{"DE LA FUENTE GARCIA"});
}

TEST_F(InscriptionTest, JudgesAndCoaches)
{
    setRecipe({7, 12, 11, 2});
    const qint64 j = master(QStringLiteral("Jutges"), {{"Jutges", "ROS, Marta"}, {"Nom", "Marta"}, {"Cognom1", "ROS"},
                                                       {"Federacio", "Federació Catalana "}, {"fed", " FCG"}, {"Fem", 1}});
    // Neither this judge nor the master row has a code, so the match is by name and must ignore
    // case: "ros, marta" blocks "ROS, Marta".
    compe(QStringLiteral("Jutges"), {{"Nom", "ros, marta"}});
    const qint64 j2 = master(QStringLiteral("Jutges"), {{"Jutges", "PI, Laia"}, {"Nom", "Laia"}, {"Cognom1", "PI"}, {"Fem", 1}});
    InscriptionResult r = run(request(ListJudges, {j, j2}));
    EXPECT_EQ(r.inscribed, 1);
    EXPECT_EQ(r.notInscribed, 1);
    // Joining a null with || makes the whole text null, hence the coalesce. It also separates the
    // two rows: the older one keeps its nulls, shown as "-", while Laia's missing club and
    // federation are written as empty text.
    EXPECT_EQ(column(*competition, QStringLiteral("SELECT Nom || '|' || coalesce(Club, '-') || '|' || coalesce(Fed, '-') FROM Jutges ORDER BY rowid")),
              (QStringList{"ros, marta|-|-", "PI, Laia||"}));

    // Coaches: the federation's name by abbreviation; none without one, even though the none
    // entry has an empty abbreviation.
    master(QStringLiteral("Federacio"), {{"Federacio", "(Cap)"}, {"abre", ""}});
    // The abbreviation is in lower case here and "FCG" on the coach, so the federation is found
    // only if case is ignored.
    master(QStringLiteral("Federacio"), {{"Federacio", "Federació Catalana"}, {"abre", "fcg"}});
    const qint64 c1 = master(QStringLiteral("Entrenador"), {{"Entrenador", "BOSCH, Pere"}, {"Nom", "Pere"}, {"Cognom1", "BOSCH"},
                                                            {"licencia", 55}, {"club", "Club A"}, {"fed", "FCG"}, {"Fem", 1}});
    const qint64 c2 = master(QStringLiteral("Entrenador"), {{"Entrenador", "COLL, Joan"}, {"Nom", "Joan"}, {"Cognom1", "COLL"},
                                                            {"club", "Club B"}, {"Fem", 1}});
    r = run(request(ListCoaches, {c1, c2}));
    EXPECT_EQ(r.inscribed, 2);
    // Only Licencia is guarded against null. A null in another column would turn the whole line
    // into "<null>", so the second expected line also proves that Fed and Federacio are stored as
    // empty text, while a missing code is stored as null.
    EXPECT_EQ(column(*competition, QStringLiteral("SELECT coalesce(Licencia, '-') || '|' || Entrenador || '|' || Equip || '|' || "
                                                  "Fed || '|' || Federacio FROM Entrenador ORDER BY rowid")),
              (QStringList{"55|BOSCH, Pere|Club A|FCG|Federació Catalana", "-|COLL, Joan|Club B||"}));
    Texts::setLanguage(3);
    EXPECT_EQ(inscriptionMessage(r, ListCoaches), QStringLiteral("Registered 2 trainers.\t\n"));
    EXPECT_EQ(selectionCountText(5, ListJudges), QStringLiteral("You have selected 5 judges."));
}

TEST_F(InscriptionTest, TargetThatCannotBeWrittenIsReportedAndNothingCounts)
{
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"));
    InscriptionOrder r = request(ListGymnasts, {a});
    // One target does not exist and the other exists but is no database. Neither is the fixture's
    // competition, so inscribe is called directly and that file stays open and untouched.
    for (const QString& target : {path(QStringLiteral("missing.mdb")), path(QStringLiteral("text.mdb"))}) {
        writeFile(path(QStringLiteral("text.mdb")), "not a database at all, only text");
        r.target = target;
        const InscriptionResult out = inscribe(*general, r, {});
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.inscribed, 0);
        EXPECT_FALSE(out.error.isEmpty());
        Texts::setLanguage(1);
        EXPECT_TRUE(inscriptionMessage(out, ListGymnasts).startsWith(Texts::get(71000)));
    }
    // A competition whose gim table refuses the rows stores none of them.
    competition->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON gim WHEN NEW.Dorsal = 11 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The table is still empty, so Anna would get 10 and Berta 11, the number the trigger refuses.
    // The first insert succeeds before the second fails, and the empty list below shows that it is
    // undone as well: an inscription is stored whole or not at all.
    const qint64 b = gymnast(2, QStringLiteral("Berta"), QStringLiteral("ROCA"));
    const InscriptionResult out = run(request(ListGymnasts, {a, b}));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.inscribed, 0);
    EXPECT_TRUE(gim(QStringLiteral("Dorsal")).isEmpty());
}

TEST_F(InscriptionTest, AnOlderCompetitionIsUpgradedBeforeItIsWritten)
{
    const QString older = path(QStringLiteral("older.mdb"));
    createOlderDatabase(DatabaseKind::Competition, older, oldestVersion(DatabaseKind::Competition));
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"), {{"club", "Club A"}});
    InscriptionOrder r = request(ListGymnasts, {a});
    r.target = older;
    // Nothing here upgrades the file beforehand; inscribe has to do it before it adds the gymnast.
    // The version read below proves the upgrade, and the Institucio value proves that the row was
    // written too.
    const InscriptionResult out = inscribe(*general, r, {});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    auto db = Database::open(older);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), currentVersion(DatabaseKind::Competition));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Institucio FROM gim")), QStringList{"Club A"});
}

TEST_F(InscriptionTest, CommonClubOfTheSelection)
{
    // Only the club is filled in; the other fields keep their defaults.
    const auto people = [](std::initializer_list<const char*> clubs) {
        QList<MasterPerson> out;
        for (const char* c : clubs) {
            MasterPerson p;
            p.club = QString::fromUtf8(c);
            out.append(p);
        }
        return out;
    };
    EXPECT_EQ(commonClub(people({"A", "A"})), std::optional<QString>(QStringLiteral("A")));
    // A gymnast without a club mixes the selection in any order.
    EXPECT_EQ(commonClub(people({"", "", "A", "A"})), std::nullopt);
    EXPECT_EQ(commonClub(people({"", "A"})), std::nullopt);
    EXPECT_EQ(commonClub(people({"A", ""})), std::nullopt);
    EXPECT_EQ(commonClub(people({"A", "B"})), std::nullopt);
    // When nobody has a club, the answer is a present but empty text, which differs from nullopt
    // for a mixed selection. Callers have to test for a value first and for emptiness second.
    EXPECT_EQ(commonClub(people({"", ""})), std::optional<QString>(QString()));
}

TEST_F(InscriptionTest, TeamChoicesOfAClubWithSubTeams)
{
    TeamChoices t = teamChoices(*general, QStringLiteral("Club A"));
    EXPECT_FALSE(t.clubFound);
    // A club that the master list does not know is still offered as the only entry.
    EXPECT_EQ(t.entries, QStringList{"Club A"});

    master(QStringLiteral("Club"), {{"Club", "Club A"}, {"licencia", 40}});
    t = teamChoices(*general, QStringLiteral("Club A"));
    EXPECT_TRUE(t.clubFound);
    EXPECT_EQ(t.clubCode, 40);
    EXPECT_EQ(t.entries, QStringList{"Club A"});
    EXPECT_EQ(t.selected, 0);

    // Sub-teams belong to a club when their Id equals its licencia, here 40. "Other" has Id 41 and
    // must stay out although its Prefe is 1. B is inserted before A, so the expected order cannot
    // come from the order of insertion.
    master(QStringLiteral("Equips"), {{"Id", 40}, {"Equip", "Club A - B"}, {"Prefe", 1}});
    master(QStringLiteral("Equips"), {{"Id", 40}, {"Equip", "Club A - A"}, {"Prefe", 0}});
    master(QStringLiteral("Equips"), {{"Id", 41}, {"Equip", "Other"}, {"Prefe", 1}});
    t = teamChoices(*general, QStringLiteral("Club A"));
    EXPECT_EQ(t.entries, (QStringList{"Club A", teamSeparator(), "Club A - A", "Club A - B"}));
    // The separator takes up a place in the list: the club is 0, the separator 1, "Club A - A" 2
    // and "Club A - B", the one with Prefe 1, is 3.
    EXPECT_EQ(t.selected, 3);
    EXPECT_EQ(teamSeparator().size(), 38);
}

TEST_F(InscriptionTest, RowsHandedByTheMasterListAreFoundByCodeWhenNamesRepeat)
{
    setRecipe({7, 12, 11, 10});
    const QString surnames = QStringLiteral("DE LA FUENTE GARCIA");
    // Both gymnasts have the same list name and differ only in code, club and stored surname
    // choice, so a search by name alone could return the wrong row.
    gymnast(1, QStringLiteral("Anna"), surnames, {{"BuscarCognom", "DE"}, {"club", "Club A"}});
    gymnast(2, QStringLiteral("Anna"), surnames, {{"BuscarCognom", "DE LA FUENTE"}, {"club", "Club B"}});

    // The master-lists window hands its rows as read, without their keys, newest first.
    InscriptionRequest handed;
    handed.list = ListGymnasts;
    handed.table = QStringLiteral("Gimnasta");
    handed.rows = general->select(QStringLiteral("SELECT * FROM Gimnasta ORDER BY licencia DESC"));
    // The codes run parallel to the rows: sorted by licencia downwards, row 0 has code 2 and row 1
    // has code 1. Changing one order without the other would pair a row with the wrong person.
    handed.codes = {2, 1};
    InscriptionOrder order;
    order.list = ListGymnasts;
    order.people = peopleOf(handed);
    order.target = competitionFile;
    ASSERT_EQ(order.people.size(), 2);
    EXPECT_EQ(order.people[0].club, QStringLiteral("Club B"));
    EXPECT_EQ(order.people[0].listName, surnames + QStringLiteral(", Anna"));

    int asked = 0;
    const InscriptionResult r = run(order, [&](bool, const QStringList& c) {
        ++asked;
        return c.first();
    });
    // Both master rows already hold a BuscarCognom, so the chooser must not be called, even though
    // the surnames can be split in several ways.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(r.inscribed, 2);
    // Each name is split by its own row's choice: "DE LA FUENTE" leaves "GARCIA" and "DE" leaves
    // "LA FUENTE GARCIA". If the two people were mixed up, the splits would no longer agree with
    // the codes checked next.
    EXPECT_EQ(gim(QStringLiteral("cognoms")), (QStringList{"DE LA FUENTE, GARCIA", "DE, LA FUENTE GARCIA"}));
    EXPECT_EQ(gim(QStringLiteral("Licencia")), (QStringList{"2", "1"}));
}
