// The database copy: the tables each choice keeps under names in the language, the export
// flags, the target's questions, and the open file left as it was.

#include "common/settings.h"
#include "common/texts.h"
#include "export/database_copy.h"
#include "export_fixture.h"

#include <QCryptographicHash>
#include <QFile>

using namespace kta;
using namespace kta::test;

namespace {

// Turns a row into strings so that a whole row can be compared with one L({...}) list: the number
// 1 reads "1" and a null reads as an empty string.
QStringList texts(const Row& r)
{
    QStringList out;
    for (const QVariant& v : r.values())
        out << v.toString();
    return out;
}

} // namespace

// Each test ticks its choices in `request`, then either calls copy(), which builds straight into a
// numbered file, or exportPlainCopy with answers(), which also goes through the target dialog and
// the questions.
class DatabaseCopy : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        title(QStringLiteral("Trofeu"), QStringLiteral("Girona"), QStringLiteral("14/05/2026"));
        // The values the tests read back: licence 55 comes out as Codi, and as she is the only
        // gymnast entered for club A, the team's vault is expected to equal her own 13.000.
        gim(1, {{"Club", QStringLiteral("A")}, {"TotalSalt", QStringLiteral("13.000")}, {"Total", QStringLiteral(" 13.000")},
                {"Licencia", 55}});
        insert(QStringLiteral("Tasques"), {{"1", 1}});
        request.file = file;
        request.team.numNt = 3;
    }
    // Digest of the competition file's bytes on disk; equal digests before and after an export
    // show that the source was not written to.
    QByteArray hash()
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // Builds the copy and opens it.
    std::unique_ptr<Database> copy()
    {
        // The counter goes up first, so the names run copy1.mdb, copy2.mdb, and a second copy in
        // one test never lands on the first.
        const QString out = path(QStringLiteral("copy%1.mdb").arg(++copies));
        buildPlainCopy(request, out);
        return Database::open(out);
    }
    // Plays the file dialog: each call counts in `dialogs` and hands out the next name, and once
    // the names run out it returns an empty string, which the export takes as a cancelled dialog.
    // The lambda is mutable because it uses up its own list.
    std::function<QString()> answers(QStringList names)
    {
        return [names, this]() mutable { ++dialogs; return names.isEmpty() ? QString() : names.takeFirst(); };
    }
    CopyRequest request;
    int copies = 0, dialogs = 0;
};

TEST_F(DatabaseCopy, OnlyTheGymnastsKeepDataGymnastsAndUntouchedTables)
{
    const QByteArray before = hash();
    request.lists.gymnasts = true;
    request.lists.perCategory = true;
    auto c = copy();
    // Sorted because the order in which the tables are listed is not under test; the expected
    // names are written in sorted order too.
    QStringList tables = c->tables();
    tables.sort();
    EXPECT_EQ(tables, QString::fromUtf8("Classificació Competició Tasques Vincles").split(QLatin1Char(' ')));
    const auto flags = c->select(QStringLiteral("SELECT Si_Individual, Si_Equips, Si_Aparells, \"Classificació_per_Categoria\", "
                                                "\"Competició\", Model FROM \"Competició\""));
    ASSERT_EQ(flags.size(), 1u);
    // The two ticked lists give the two 1s, individual and per category; teams and apparatuses
    // stay 0, and Trofeu is the title from SetUp.
    EXPECT_EQ(texts(flags[0]), L({"1", "0", "0", "1", "Trofeu", "AFEM"}));
    EXPECT_FALSE(c->hasColumn(QStringLiteral("Competició"), QStringLiteral("Versio")));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Codi FROM \"Classificació\"")).toInt(), 55);
    // The team values were computed on the copy; the index of the licence went, the other stays.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Equip_Salt FROM \"Classificació\"")).toString(), QStringLiteral("13.000"));
    QStringList indexes;
    // Name and columns are joined so that one comparison shows both: the index keeps its name
    // gim_Dorsal while its column carries the copy's name, Número.
    for (const auto& i : c->indexes(QStringLiteral("Classificació")))
        indexes << i.name + QLatin1Char(':') + i.columns.join(QLatin1Char(','));
    EXPECT_EQ(indexes, QStringList{QStringLiteral("gim_Dorsal:Número")});
    EXPECT_EQ(hash(), before);
}

TEST_F(DatabaseCopy, TheIndexOfCategoriesTheScoringTablesMadeStaysOutOfTheCopy)
{
    // Must report Made: the index then really is in the source, and its absence from the copy
    // means something.
    ASSERT_EQ(makeIndexIfMissing(*db, categoryIndex()), IndexMaking::Made);
    request.lists.gymnasts = true;
    request.lists.perCategory = true;
    auto c = copy();
    QStringList indexes;
    for (const auto& i : c->indexes(QStringLiteral("Classificació")))
        indexes << i.name;
    EXPECT_EQ(indexes, QStringList{QStringLiteral("gim_Dorsal")});
}

TEST_F(DatabaseCopy, TheIndexOfTheJudgesValuesTheScoringTablesMadeStaysOutOfTheCopy)
{
    rot(1, 1, {{"OrdrePas", 1}, {"EXPEXE", QStringLiteral("5.0")}});
    ASSERT_EQ(makeIndexIfMissing(*db, judgesValuesIndex()), IndexMaking::Made);
    request.lists.workingOrder = true;
    // Language 3 gives the English table and column names, hence Working_Order below.
    request.language = 3;
    auto c = copy();
    QStringList indexes;
    for (const auto& i : c->indexes(QStringLiteral("Working_Order")))
        indexes << i.name;
    EXPECT_EQ(indexes, (QStringList{QStringLiteral("Rot_Aparell"), QStringLiteral("Rot_Num")}));
}

TEST_F(DatabaseCopy, OnlyTheTeamRankingKeepsTheWholeGymnastsTable)
{
    request.lists.teams = true;
    request.language = 3;
    auto c = copy();
    EXPECT_TRUE(c->hasTable(QStringLiteral("Classification")));
    EXPECT_EQ(c->columns(QStringLiteral("Classification")).size(), 53);
    const auto flags = c->select(QStringLiteral("SELECT Yes_Individual, Yes_Teams, Yes_Apparatuses FROM Competition"));
    // All three flags are expected to be 0, Yes_Teams included, although the team ranking is the
    // list ticked.
    EXPECT_EQ(texts(flags[0]), L({"0", "0", "0"}));
}

TEST_F(DatabaseCopy, EveryListInEnglishAndAnOlderStructureWithoutSomeFields)
{
    // Columns are dropped from the source itself, so the copy has to be built from the fields that
    // exist; Institution, for one, must then be missing from it.
    db->exec(QStringLiteral("ALTER TABLE Rot DROP COLUMN CTCEXE2"));
    db->exec(QStringLiteral("ALTER TABLE gim DROP COLUMN Institucio"));
    rot(1, 1, {{"OrdrePas", 1}, {"Nom", QStringLiteral("G001")}});
    insert(QStringLiteral("Horari"), {{"Subdivisio", 1}, {"Rotacio", 1}, {"HC", QStringLiteral("9:00")}});
    // Filled by position: nine choices ticked and the last one not. Reordering the fields of the
    // struct would silently change what this line ticks.
    request.lists = {true, true, true, true, true, true, true, true, true, false};
    request.language = 3;
    auto c = copy();
    EXPECT_EQ(c->columns(QStringLiteral("Working_Order")).mid(0, 5),
              QString::fromLatin1("Working_Order Subdivision Rotation Apparatus Number").split(QLatin1Char(' ')));
    EXPECT_FALSE(c->hasColumn(QStringLiteral("Working_Order"), QStringLiteral("CTCEXE")));
    EXPECT_TRUE(c->hasColumn(QStringLiteral("Working_Order"), QStringLiteral("Time")));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT \"Competition_Schedule_\" FROM Schedule")).toString(), QStringLiteral("9:00"));
    EXPECT_TRUE(c->hasTable(QStringLiteral("Outside")));
    EXPECT_TRUE(c->hasTable(QStringLiteral("Trainers")));
    EXPECT_TRUE(c->hasTable(QStringLiteral("Judges")));
    EXPECT_FALSE(c->hasColumn(QStringLiteral("Classification"), QStringLiteral("Institution")));
    EXPECT_TRUE(c->hasColumn(QStringLiteral("Classification"), QStringLiteral("Time")));
}

TEST_F(DatabaseCopy, AQueryKeepsItsFourTablesWhateverIsTicked)
{
    open(DatabaseKind::Query);
    // SetUp filled the request before the query was opened, so the file is set again here.
    request.file = file;
    // The request, its sheets and its team part each carry their own query flag, and all three are
    // set alike. No list is ticked.
    request.isQuery = true;
    request.sheets.isQuery = true;
    request.team.isQuery = true;
    auto c = copy();
    QStringList tables = c->tables();
    tables.sort();
    EXPECT_EQ(tables, QString::fromUtf8("Classificació Competicions Consulta Notes_Competicions").split(QLatin1Char(' ')));
    EXPECT_TRUE(c->hasColumn(QStringLiteral("Consulta"), QStringLiteral("Si_Punts")));
    EXPECT_EQ(c->columns(QStringLiteral("Classificació")).mid(0, 2), (QStringList{QStringLiteral("Gimnasta"), QStringLiteral("Codi")}));
}

TEST_F(DatabaseCopy, ReservedNamesSendBackToTheDialogAndTheEndingIsAdded)
{
    Texts::setLanguage(1);
    db->close();
    const QByteArray before = hash();
    // FoRmAt.MdB is reserved whatever its case, so one message is shown and the dialog is asked
    // again; "plain" then becomes plain.mdb. That makes two dialogs and one prompt.
    EXPECT_EQ(exportPlainCopy(request, answers({path(QStringLiteral("FoRmAt.MdB")), path(QStringLiteral("plain"))})),
              CopyResult::Done);
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(QStringLiteral("FORMAT.MDB : ")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("plain.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(copyWorkPath(path(QStringLiteral("plain.mdb")))));
    // The path remembered is the final one, with the ending added.
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("Access")), path(QStringLiteral("plain.mdb")));
    EXPECT_EQ(hash(), before);

    // An earlier export: the question; No keeps it, Yes replaces it.
    prompter.clear();
    // One answer for each export below. The first names "plain" without its ending and still meets
    // the question, so the check for an existing file comes after the ending is added.
    prompter.script({Answer::No, Answer::Yes});
    EXPECT_EQ(exportPlainCopy(request, answers({path(QStringLiteral("plain"))})), CopyResult::Declined);
    // Created after the declined export, so the replacing one is the only export that runs during
    // its lifetime.
    test::DiskSteps disk;
    EXPECT_EQ(exportPlainCopy(request, answers({path(QStringLiteral("plain.mdb"))})), CopyResult::Done);
    // The new copy reaches the disk before it takes the old one's name.
    EXPECT_TRUE(disk.replacedDurably(path(QStringLiteral("plain.mdb"))));
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[1].kind, PromptKind::YesNo);
    EXPECT_TRUE(prompter.asked()[1].text.contains(QStringLiteral("PLAIN.MDB")));
}

TEST_F(DatabaseCopy, TheOpenCompetitionOrAnyProgramFileIsRefused)
{
    db->close();
    const QByteArray before = hash();
    // The target is the source itself. A refusal ends the export instead of returning to the
    // dialog: a second call would have found no name left and given Cancelled.
    EXPECT_EQ(exportPlainCopy(request, answers({file})), CopyResult::Refused);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].text.endsWith(Texts::get(476)));
    EXPECT_EQ(hash(), before);
    // The refusal leaves no work file behind.
    EXPECT_FALSE(QFileInfo::exists(copyWorkPath(file)));
    EXPECT_EQ(exportPlainCopy(request, answers({})), CopyResult::Cancelled);
}
