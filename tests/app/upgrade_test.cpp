/*
 * Drives the version ladder that brings competition, query, master list and print format databases
 * up to date. A typical test builds a file at an old or damaged state, runs upgradeDatabase or the
 * start-up routine over it, then reopens the file and compares its structure, rows or bytes with
 * what is expected. The helpers reduce a file to a list of its fields and indexes, or to a digest
 * when it must not change at all. Connections are closed before a file is digested or upgraded,
 * and the language templates come from the program folder that the fixture fills.
 */
#include "app/create_competition.h"
#include "app/shipped_files.h"
#include "app/upgrade.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/texts.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QFile>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kta;

namespace {

// Tables, fields (name, type, not null, default, key) and indexes of a file, in order.
QStringList structureOf(const QString& file)
{
    // Two files have the same structure when these lists are equal, whatever rows they hold.
    // Fields are listed by cid, so a field added in another position counts as a difference.
    // Indexes that SQLite makes by itself for a key or a unique constraint have no sql text and
    // are left out.
    auto db = Database::open(file);
    QStringList out;
    for (const QString& table : db->tables())
        for (const Row& r : db->select(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                                      "pragma_table_info(?) ORDER BY cid"),
                                       {table}))
            out << QStringLiteral("%1.%2 %3 %4 %5 %6")
                       .arg(table, r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString());
    for (const Row& r : db->select(QStringLiteral(
             "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name")))
        out << r[0].toString() + QLatin1Char(' ') + r[2].toString();
    return out;
}

QByteArray digestOf(const QString& file)
{
    // Reads the raw bytes and not the rows, so even a rewrite that leaves the same data behind
    // shows as a change. A file that cannot be opened gives an empty array.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

int storedVersion(DatabaseKind kind, const QString& file)
{
    auto db = Database::open(file);
    // Each kind keeps its version somewhere else: the master lists in the own-club row, the print
    // formats in a table of their own, and competitions and queries in Dades. The choice has to
    // match the one in setVersion.
    switch (kind) {
    case DatabaseKind::MasterLists:
        return db->scalar(QStringLiteral("SELECT Versio FROM \"El Meu Equip\"")).toInt();
    case DatabaseKind::PrintFormats:
        return db->scalar(QStringLiteral("SELECT Versio FROM Versio")).toInt();
    default:
        return db->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt();
    }
}

void setVersion(DatabaseKind kind, const QString& file, int version)
{
    auto db = Database::open(file);
    // The quotes belong to the name because it contains blanks, and the name goes into the
    // statement as text since SQLite cannot bind a table name. The version itself is bound.
    const QString table = kind == DatabaseKind::MasterLists    ? QStringLiteral("\"El Meu Equip\"")
                          : kind == DatabaseKind::PrintFormats ? QStringLiteral("Versio")
                                                               : QStringLiteral("Dades");
    db->exec(QStringLiteral("UPDATE %1 SET Versio = ?").arg(table), {version});
}

const DatabaseKind kAllKinds[] = {DatabaseKind::Competition, DatabaseKind::Query, DatabaseKind::MasterLists,
                                  DatabaseKind::PrintFormats};

class UpgradeTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        // The steps of the master lists and the print formats read templates such as NewGener.mdb
        // and NewFor1.mdb from the program folder, so a full set has to be there before an upgrade
        // runs. Tests are free to change or delete these copies.
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        options.programFolder = programFolder();
        options.language = 1;
        // A fixed moment makes the identifier that the competition ladder derives from the time
        // predictable, so that a test can compare it exactly.
        options.now = QDateTime(QDate(2024, 3, 9), QTime(17, 5, 2));
    }

    UpgradeOptions options;
};

} // namespace

TEST_F(UpgradeTest, OldestFileOfEveryKindEndsWithExactlyTheCurrentStructure)
{
    for (DatabaseKind kind : kAllKinds) {
        SCOPED_TRACE(currentVersion(kind));
        const QString old = path(QStringLiteral("old%1.mdb").arg(int(kind)));
        const QString fresh = path(QStringLiteral("fresh%1.mdb").arg(int(kind)));
        createDatabase(kind, old, oldestVersion(kind));
        createDatabase(kind, fresh);
        // The two files must differ before the upgrade, or the equality checked after it would
        // prove nothing about the steps.
        ASSERT_NE(structureOf(old), structureOf(fresh));

        const UpgradeResult r = upgradeDatabase(kind, old, options);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.fromVersion, oldestVersion(kind));
        EXPECT_EQ(r.version, currentVersion(kind));
        EXPECT_EQ(storedVersion(kind, old), currentVersion(kind));
        // A step that forgets a field, gives it another type or default, or adds it in another
        // order makes the lists differ, so whoever changes the current structure must change the
        // ladder in the same way.
        EXPECT_EQ(structureOf(old), structureOf(fresh));
    }
}

TEST_F(UpgradeTest, CurrentFileIsLeftByteForByte)
{
    for (DatabaseKind kind : kAllKinds) {
        const QString file = path(QStringLiteral("cur%1.mdb").arg(int(kind)));
        createDatabase(kind, file);
        // The digest is taken after createDatabase has returned and before the upgrade, so any
        // write during the upgrade shows, even one that stores the same version again.
        const QByteArray before = digestOf(file);
        const UpgradeResult r = upgradeDatabase(kind, file, options);
        EXPECT_TRUE(r.ok);
        EXPECT_FALSE(r.refused);
        EXPECT_EQ(r.version, currentVersion(kind));
        EXPECT_EQ(digestOf(file), before);
    }
}

TEST_F(UpgradeTest, TheCategoryIndexIsNeverMadeAtOpeningAndAFileWithItIsLeftByteForByte)
{
    const QString file = path(QStringLiteral("validated.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    EXPECT_TRUE(upgradeDatabase(DatabaseKind::Competition, file, options).ok);
    // The temporary connection lives until the end of the statement, so each check opens the file
    // anew and holds nothing open while the next upgrade runs.
    EXPECT_FALSE(hasIndex(*Database::open(file), categoryIndex()));
    EXPECT_FALSE(hasIndex(*Database::open(file), judgesValuesIndex()));
    // Made by a scoring table since: the next opening keeps the file as it is.
    ASSERT_EQ(makeIndexIfMissing(*Database::open(file), categoryIndex()), IndexMaking::Made);
    ASSERT_EQ(makeIndexIfMissing(*Database::open(file), judgesValuesIndex()), IndexMaking::Made);
    // Both extra indexes are in the file by now, so equal digests mean that the upgrade neither
    // drops indexes it does not make itself nor adds anything beside them.
    const QByteArray before = digestOf(file);
    const UpgradeResult r = upgradeDatabase(DatabaseKind::Competition, file, options);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.version, currentVersion(DatabaseKind::Competition));
    EXPECT_EQ(digestOf(file), before);
}

TEST_F(UpgradeTest, CurrentCompetitionWithoutTheIndexesOfItsReadsGetsThemOnce)
{
    const QString fresh = path(QStringLiteral("fresh.mdb"));
    createDatabase(DatabaseKind::Competition, fresh);
    const QString bare = path(QStringLiteral("bare.mdb"));
    createDatabase(DatabaseKind::Competition, bare);
    // With an empty list the loop below would drop nothing and the test would have nothing to
    // repair, so that is ruled out first.
    ASSERT_FALSE(readingIndexes().empty());
    for (const ReadingIndex& index : readingIndexes())
        Database::open(bare)->exec(QStringLiteral("DROP INDEX ") + Database::quoted(index.name));
    // Confirms that the indexes are really gone. The version still says current, so it is not the
    // ladder of version steps that has to put them back.
    ASSERT_NE(structureOf(bare), structureOf(fresh));
    const UpgradeResult r = upgradeDatabase(DatabaseKind::Competition, bare, options);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(structureOf(bare), structureOf(fresh));
    // The largest number of the validation log is then found through its index, not by reading
    // every row.
    QStringList plan;
    // The fourth column of EXPLAIN QUERY PLAN is the readable detail, which names the index SQLite
    // chose. The plan may have several rows, so they are joined before the name is looked for.
    for (const Row& row : Database::open(bare)->select(QStringLiteral("EXPLAIN QUERY PLAN SELECT MAX(NumCon) FROM Rot")))
        plan << row[3].toString();
    EXPECT_TRUE(plan.join(QLatin1Char(' ')).contains(QLatin1String("Rot_NumCon"))) << plan.join(QLatin1Char(' ')).toStdString();

    // A file with an index of its own on that field keeps it and gets no second one.
    const QString own = path(QStringLiteral("own.mdb"));
    createDatabase(DatabaseKind::Competition, own);
    // The user's index starts with NumCon, so it serves the same reads although its name differs
    // and it has a second field. The check therefore has to go by the fields of an index, not by
    // its name.
    Database::open(own)->execScript(QStringLiteral("DROP INDEX \"Rot_NumCon\"; CREATE INDEX Mine ON Rot (NumCon, Num)"));
    const QByteArray before = digestOf(own);
    EXPECT_TRUE(upgradeDatabase(DatabaseKind::Competition, own, options).ok);
    EXPECT_EQ(digestOf(own), before);
}

namespace {

// The statement of a child process at which it is killed (counted from 1 over every connection).
int killAtStatement = 0;
int statementsSeen = 0;

int killAtChosenStatement(unsigned, void*, void*, void*)
{
    // SIGKILL cannot be caught, so no destructor, rollback or closing of the file runs. What
    // remains on disk is what a process leaves when it dies at that point.
    if (++statementsSeen == killAtStatement)
        raise(SIGKILL);
    return 0;
}

// Has the signature of an extension entry point, so that SQLite calls it for each connection
// opened after it is registered. That is how the count goes on over several connections of one
// upgrade.
int traceStatements(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, killAtChosenStatement, nullptr);
    return SQLITE_OK;
}

} // namespace

TEST_F(UpgradeTest, AnUpgradeKilledAtAnyStatementLeavesACurrentFileOnlyWithTheIndexesOfItsReads)
{
    ASSERT_FALSE(readingIndexes().empty());
    const QString older = path(QStringLiteral("older.mdb"));
    // Version 35 is one step below the current 36, so a killed run may leave only one of these two
    // versions behind.
    createOlderDatabase(DatabaseKind::Competition, older, 35);
    bool finished = false;
    // Each round kills the child one statement later than the round before: 1 at the first
    // statement, 2 at the second, and so on. The first child that ends by itself had fewer
    // statements than the round's number, so all the points have been tried. The limit of 400
    // keeps the loop finite.
    for (int at = 1; at < 400 && !finished; ++at) {
        SCOPED_TRACE(at);
        // Each round starts from a new copy of the old file, since the one before may have been
        // left in the middle of a step.
        const QString file = path(QStringLiteral("killed%1.mdb").arg(at));
        ASSERT_TRUE(QFile::copy(older, file));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killAtStatement = at;
            // Registered in the child only, so the connections the parent opens to inspect the
            // file are not traced. The cast is needed because sqlite3_auto_extension takes a
            // pointer to a function without parameters.
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceStatements));
            // _exit ends the child at once, without the exit handlers and without flushing output
            // buffers it inherited, so the test framework does not report twice. The upgrade's
            // result travels in the exit code.
            _exit(upgradeDatabase(DatabaseKind::Competition, file, options).ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // True only for a child that reached _exit; one stopped by the signal did not exit in this
        // sense, and its status has no exit code to check.
        finished = WIFEXITED(status);
        if (finished) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // Opening the file lets SQLite roll back a transaction that the killed child left
        // unfinished, so the version read here is the last one committed.
        const int version = storedVersion(DatabaseKind::Competition, file);
        EXPECT_TRUE(version == 35 || version == 36) << version;
        // The rule under test: once a file says 36 it must already have its indexes, because the
        // version is what tells others that the file is complete. If the version were committed
        // before the indexes, some round would find 36 without them.
        if (version == 36) {
            for (const ReadingIndex& index : readingIndexes())
                EXPECT_TRUE(hasIndex(*Database::open(file), index)) << index.name.toStdString();
        }
    }
    // Fails when the limit was reached before a child could finish, in which case the later
    // statements were never tried. The limit must grow if the step comes to need more statements.
    EXPECT_TRUE(finished);
}

TEST_F(UpgradeTest, FileAboveTheCurrentVersionOrBelowOneIsRefusedUntouched)
{
    for (DatabaseKind kind : kAllKinds) {
        // The two values just outside the valid range: for a competition, whose current version is
        // 36, these are 37 and 0.
        for (int version : {currentVersion(kind) + 1, 0}) {
            const QString file = path(QStringLiteral("v%1-%2.mdb").arg(int(kind)).arg(version));
            // The file has the oldest structure, so if the version were not respected there would
            // be plenty of steps to run, and the digest would show them.
            createDatabase(kind, file, oldestVersion(kind));
            setVersion(kind, file, version);
            const QByteArray before = digestOf(file);
            const UpgradeResult r = upgradeDatabase(kind, file, options);
            EXPECT_FALSE(r.ok);
            // A refusal is told apart from a step that failed: refused is set, and version holds
            // the number found in the file, not one that was reached.
            EXPECT_TRUE(r.refused);
            EXPECT_EQ(r.version, version);
            EXPECT_FALSE(upgradeFailureMessage(r).isEmpty());
            EXPECT_EQ(digestOf(file), before);
        }
    }
}

TEST_F(UpgradeTest, CompetitionLadderWritesEveryDefault)
{
    const QString file = path(QStringLiteral("c.mdb"));
    createDatabase(DatabaseKind::Competition, file, 1);
    const UpgradeResult r = upgradeDatabase(DatabaseKind::Competition, file, options);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The ladder from version 1 passes the step that writes "Codi=<2005", and the result reports
    // it so that the caller can act on it. A file that starts above that step must not report it.
    EXPECT_TRUE(r.codi2005Set);
    auto db = Database::open(file);
    const Row d = db->select(QStringLiteral("SELECT * FROM Dades")).front();
    const std::pair<const char*, double> expected[] = {
        {"RanquinCat", 1}, {"Codi=<2005", 1},      {"GlobalConcurs", 0},      {"Desempat", 0},      {"Qualificacio", 0},
        {"QInd", 24},      {"QIndMax", 2},         {"QIndRes", 3},            {"QApa", 8},          {"QApaMax", 2},
        {"QApaRes", 3},    {"QEquip", 8},          {"QAgrupar", 1},           {"XarxaMobil", 0},    {"SelNotesIndividual", 0},
        {"NumNotesIndividual", 3}, {"SelNotesEquips", 0}, {"NumNotesEquips", 10}, {"AgeFig", 0}, {"NotaMaximaD", 0},
        {"NotaMaximaE", 10}, {"NotaEDeduccio", 0}};
    for (const auto& [field, value] : expected) {
        // A Null turns into 0 when read as a number, so without this check a field that was added
        // but never filled would pass for the defaults that are 0.
        EXPECT_FALSE(d[QString::fromLatin1(field)].isNull()) << field;
        EXPECT_EQ(d[QString::fromLatin1(field)].toDouble(), value) << field;
    }
    // The identifier comes from options.now, which the fixture fixes, so the expected text can be
    // computed with the same function.
    EXPECT_EQ(d.text(QStringLiteral("Id_Compe")), competitionIdentifier(options.now));
    // Not every new field has a default; this one has to stay Null.
    EXPECT_TRUE(d[QStringLiteral("ValorApaAfa")].isNull());
}

TEST_F(UpgradeTest, CompetitionFromVersion20GetsTheQualificationDefaultsButKeepsItsOptions)
{
    const QString file = path(QStringLiteral("c20.mdb"));
    createOlderDatabase(DatabaseKind::Competition, file, 20);
    {
        auto db = Database::open(file);
        // Confirms the starting point: at version 20 GlobalConcurs is there and Qualificacio is
        // not, so the test covers both a field the ladder must leave and fields it has yet to add.
        EXPECT_FALSE(db->hasColumn(QStringLiteral("Dades"), QStringLiteral("Qualificacio")));
        EXPECT_TRUE(db->hasColumn(QStringLiteral("Dades"), QStringLiteral("GlobalConcurs")));
        // Both values are the opposite of the defaults the ladder writes from version 1 (1 and 0),
        // so a step that ran again by mistake would be noticed.
        db->exec(QStringLiteral("UPDATE Dades SET RanquinCat = 0, GlobalConcurs = 1"));
    }
    const UpgradeResult r = upgradeDatabase(DatabaseKind::Competition, file, options);
    ASSERT_TRUE(r.ok);
    // The step that sets the option lies below version 20, so here it is not run and not reported.
    EXPECT_FALSE(r.codi2005Set);
    auto db = Database::open(file);
    const Row d = db->select(QStringLiteral("SELECT * FROM Dades")).front();
    EXPECT_EQ(d[QStringLiteral("RanquinCat")].toInt(), 0);
    EXPECT_EQ(d[QStringLiteral("GlobalConcurs")].toInt(), 1);
    EXPECT_EQ(d[QStringLiteral("QInd")].toInt(), 24);
    EXPECT_EQ(d[QStringLiteral("QAgrupar")].toInt(), 1);
}

TEST_F(UpgradeTest, JudgesSeatCodesAreRewrittenOnce)
{
    const QString file = path(QStringLiteral("j.mdb"));
    createOlderDatabase(DatabaseKind::Competition, file, 28);
    // The two renamings overlap: E-1 becomes D-1 and J-1 becomes E-1. If the J seats were renamed
    // first, J-1 would turn into E-1 and then into D-1. Seats with other letters, such as L-1 and
    // TEM, keep their code.
    const QStringList before{"E-1", "E-2", "J-1", "J-2", "J-3", "J-4", "J-5", "J-6", "L-1", "TEM"};
    const QStringList after{"D-1", "D-2", "E-1", "E-2", "E-3", "E-4", "E-5", "E-6", "L-1", "TEM"};
    {
        auto db = Database::open(file);
        // The old code is kept in the judge's name too, so each row can still be found after its
        // seat code has changed.
        for (const QString& seat : before)
            db->exec(QStringLiteral("INSERT INTO Jutges (Nom, NumJut, NumAparell) VALUES (?, ?, 1)"),
                     {QStringLiteral("Judge ") + seat, seat});
    }
    ASSERT_TRUE(upgradeDatabase(DatabaseKind::Competition, file, options).ok);
    auto db = Database::open(file);
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT NumJut FROM Jutges WHERE Nom = ?"), {QStringLiteral("Judge ") + before[i]})
                      .toString(),
                  after[i]);
}

TEST_F(UpgradeTest, SecondVaultRankIsMadeAgainWithoutItsValues)
{
    const QString file = path(QStringLiteral("r.mdb"));
    createOlderDatabase(DatabaseKind::Competition, file, 19);
    {
        auto db = Database::open(file);
        // RanSal2 gets a value that must be lost and Desempat one that must stay. The leading
        // zeros of '009.500' would vanish if the field were turned into a number on the way.
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, RanSal2, Desempat) VALUES (10, 'Anna', '3', '009.500')"));
    }
    ASSERT_TRUE(upgradeDatabase(DatabaseKind::Competition, file, options).ok);
    auto db = Database::open(file);
    const Row g = db->select(QStringLiteral("SELECT * FROM gim")).front();
    EXPECT_TRUE(g[QStringLiteral("RanSal2")].isNull());
    EXPECT_EQ(g.text(QStringLiteral("Desempat")), QStringLiteral("009.500"));
    EXPECT_EQ(g.text(QStringLiteral("cognoms")), QStringLiteral("Anna"));
}

TEST_F(UpgradeTest, FileWithoutItsVersionHolderClimbsTheWholeLadder)
{
    const QString competition = path(QStringLiteral("nv.mdb"));
    createDatabase(DatabaseKind::Competition, competition, 1);
    // Removes only the field that holds the version; the rest of the structure stays that of
    // version 1, so the upgrade can still recognise it and report 1 as the starting version.
    Database::open(competition)->exec(QStringLiteral("ALTER TABLE Dades DROP COLUMN Versio"));
    UpgradeResult r = upgradeDatabase(DatabaseKind::Competition, competition, options);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.fromVersion, 1);
    EXPECT_EQ(storedVersion(DatabaseKind::Competition, competition), 36);

    const QString formats = path(QStringLiteral("nvf.mdb"));
    createDatabase(DatabaseKind::PrintFormats, formats, 1);
    // The print formats have a whole table for their version, so here the table itself is dropped
    // and the ladder has to make it again.
    Database::open(formats)->exec(QStringLiteral("DROP TABLE Versio"));
    r = upgradeDatabase(DatabaseKind::PrintFormats, formats, options);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(storedVersion(DatabaseKind::PrintFormats, formats), 16);
}

TEST_F(UpgradeTest, AFileWithoutItsVersionTakesTheNewestVersionItsStructureHolds)
{
    struct Case {
        DatabaseKind kind;
        int built;
        int inferred;
    };
    // Versions 28 and 29 differ only by data: a file of that shape is taken as 29, so that the
    // seats are never renamed over a file that may already have them.
    const Case cases[] = {{DatabaseKind::Competition, 36, 36}, {DatabaseKind::Competition, 21, 21},
                          {DatabaseKind::Competition, 28, 29}, {DatabaseKind::Query, 10, 10},
                          {DatabaseKind::Query, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.built);
        const QString file = path(QStringLiteral("v%1-%2.mdb").arg(int(c.kind)).arg(c.built));
        createOlderDatabase(c.kind, file, c.built);
        {
            auto db = Database::open(file);
            // The judge is added while the file is complete, so that the seat shows afterwards
            // whether the renaming step ran. With version 28 inferred for the third case, E-1
            // would have become D-1.
            if (c.kind == DatabaseKind::Competition)
                db->exec(QStringLiteral("INSERT INTO Jutges (Nom, NumJut, NumAparell) VALUES ('Vidal', 'E-1', 1)"));
            db->exec(QStringLiteral("ALTER TABLE Dades DROP COLUMN Versio"));
            EXPECT_EQ(structureVersionOf(*db, c.kind), c.inferred);
        }
        const UpgradeResult r = upgradeDatabase(c.kind, file, options);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.inferredVersion, c.inferred);
        EXPECT_EQ(r.fromVersion, c.inferred);
        EXPECT_EQ(storedVersion(c.kind, file), currentVersion(c.kind));
        // Only files taken as 29 or later keep E-1. For the file of version 21 the renaming is
        // due, and the code is expected to change there, so it is left out of this check.
        if (c.kind == DatabaseKind::Competition && c.inferred > 28) {
            EXPECT_EQ(Database::open(file)->scalar(QStringLiteral("SELECT NumJut FROM Jutges")).toString(),
                      QStringLiteral("E-1"));
        }
    }
}

TEST_F(UpgradeTest, CompetitionWithoutADadesRowIsLeftUnchanged)
{
    const QString file = path(QStringLiteral("e.mdb"));
    createDatabase(DatabaseKind::Competition, file, 1);
    // The version is stored in the Dades row, so without it there is nowhere to write a new
    // version or the defaults. The upgrade must report an error and leave the bytes as they were,
    // with no half-built structure.
    Database::open(file)->exec(QStringLiteral("DELETE FROM Dades"));
    const QByteArray before = digestOf(file);
    const UpgradeResult r = upgradeDatabase(DatabaseKind::Competition, file, options);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(digestOf(file), before);
}

TEST_F(UpgradeTest, FailingStepLeavesTheFileAtItsVersionWithNothingHalfDone)
{
    const QString file = path(QStringLiteral("f.mdb"));
    createOlderDatabase(DatabaseKind::Competition, file, 9);
    // Taking away a table that a later step needs makes that step fail in the middle, after others
    // have succeeded.
    Database::open(file)->exec(QStringLiteral("DROP TABLE Rot"));
    const UpgradeResult r = upgradeDatabase(DatabaseKind::Competition, file, options);
    EXPECT_FALSE(r.ok);
    // An upgrade that started and then failed is not a refusal. The version in the result is the
    // last one completed, here 10, and the file has to say the same.
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.fromVersion, 9);
    EXPECT_EQ(r.version, 10); // step 9 went through; step 10 needs Rot
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(upgradeFailureMessage(r).isEmpty());
    auto db = Database::open(file);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 10);
    // What was completed up to version 10 stays in the file: a failure undoes its own step only,
    // and a later run can go on from there.
    EXPECT_TRUE(db->hasTable(QStringLiteral("Tasques")));
    // Step 10 adds a field to gim before it meets the missing table: that change went back too.
    EXPECT_FALSE(db->hasColumn(QStringLiteral("gim"), QStringLiteral("Institucio")));
}

TEST_F(UpgradeTest, QueryLadderWritesItsDefaults)
{
    const QString file = path(QStringLiteral("q.mdb"));
    createDatabase(DatabaseKind::Query, file, 1);
    const UpgradeResult r = upgradeDatabase(DatabaseKind::Query, file, options);
    ASSERT_TRUE(r.ok);
    // A query file also gets "Codi=<2005", as checked below, but unlike the competition ladder it
    // does not report it.
    EXPECT_FALSE(r.codi2005Set); // the query's step leaves the program-wide option alone
    auto db = Database::open(file);
    const Row d = db->select(QStringLiteral("SELECT * FROM Dades")).front();
    for (const char* on : {"RanquinCat", "SiPuntsCate", "SiPuntsApa", "Codi=<2005", "SiEquip", "PerPercent", "PerMillor"})
        EXPECT_EQ(d[QString::fromLatin1(on)].toInt(), 1) << on;
    for (const char* off : {"Desempat", "SelNotesIndividual", "SelNotesEquips", "Duplicar", "MarcarExcloses"})
        EXPECT_EQ(d[QString::fromLatin1(off)].toInt(), 0) << off;
    EXPECT_EQ(d[QStringLiteral("NumNotesIndividual")].toInt(), 3);
    EXPECT_EQ(d[QStringLiteral("NumNotesEquips")].toInt(), 10);
    // These fields have no default, and Null means that no limit or criterion was set; a 0 or an
    // empty text would be a value.
    for (const char* empty : {"Criteri", "PerMin", "PerMax"})
        EXPECT_TRUE(d[QString::fromLatin1(empty)].isNull()) << empty;
}

TEST_F(UpgradeTest, MasterListsLadderRewritesItsData)
{
    const QString file = path(QStringLiteral("g.mdb"));
    createDatabase(DatabaseKind::MasterLists, file, 1);
    {
        auto db = Database::open(file);
        // One row carries a name that the ladder replaces and one belongs to the user. Afterwards
        // there is one row named '(Quorix)', and 'Mine' is still there.
        db->exec(QStringLiteral("INSERT INTO Puntuacio (Nom, NumPunt, NumVal) VALUES ('(Tarvon)', 1, 10), ('Mine', 1, 5)"));
        // Four numbered contests and 'Concurs Modificat' without a number. After the upgrade the
        // last one is found as 'Concurs Modificat I', followed by a new 'Concurs Modificat II', so
        // the list grows from five rows to six.
        for (const char* c : {"Concurs I", "Concurs II", "Concurs III", "Concurs IV", "Concurs Modificat"})
            db->exec(QStringLiteral("INSERT INTO Concurs (Concurs) VALUES (?)"), {QString::fromLatin1(c)});
        // Federations: one with the abbreviation of the reference list under another name.
        db->exec(QStringLiteral("INSERT INTO Federacio (Federacio, abre) VALUES ('Federación Española', 'esp')"));
    }
    {
        auto ref = Database::open(programFolder() + QStringLiteral("/NewGener.mdb"));
        // The reference list is given two federations that cannot be matched by abbreviation, one
        // Null and one empty. Neither may be copied into the user's list.
        ref->exec(QStringLiteral("INSERT INTO Federacio (Federacio, abre) VALUES ('No abbreviation', NULL), ('Empty', '')"));
    }
    const UpgradeResult r = upgradeDatabase(DatabaseKind::MasterLists, file, options);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto db = Database::open(file);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Puntuacio WHERE Nom = '(Quorix)'")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Puntuacio WHERE Nom = 'Mine'")).toInt(), 1);
    // Read by rowid, so the comparison also covers the order in which the contests appear.
    QStringList contests;
    for (const Row& row : db->select(QStringLiteral("SELECT Concurs FROM Concurs ORDER BY rowid")))
        contests << row[0].toString();
    EXPECT_EQ(contests, (QStringList{"Concurs I", "Concurs II", "Concurs III", "Concurs IV", "Concurs Modificat I",
                                     "Concurs Modificat II"}));
    // The user's federation keeps its name and its lower-case abbreviation although the reference
    // list knows it as ESP.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Federacio FROM Federacio WHERE abre = 'esp'")).toString(),
              QStringLiteral("Federación Española"));
    // Abbreviations are compared without regard to capitals: with an exact comparison 'esp' would
    // not be found, ESP would be added and the count would be 2. FRA, which the user's list
    // lacked, does come from the reference.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE abre = 'ESP' COLLATE NOCASE")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE abre = 'FRA'")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE Federacio IN ('No abbreviation', 'Empty')")).toInt(), 0);
}

TEST_F(UpgradeTest, MasterListsWithAnEmptyContestListStillReachTheCurrentVersion)
{
    const QString file = path(QStringLiteral("g11.mdb"));
    // A file built at version 11 starts with no contests, so a step that looks for a contest to
    // rename or follow finds no row. That must not count as a failure, and the list must stay
    // empty.
    createOlderDatabase(DatabaseKind::MasterLists, file, 11);
    const UpgradeResult r = upgradeDatabase(DatabaseKind::MasterLists, file, options);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.version, 13);
    EXPECT_EQ(Database::open(file)->scalar(QStringLiteral("SELECT count(*) FROM Concurs")).toInt(), 0);
}

// Master lists that hold a category twice (a first run over lists that had it, another program,
// another spelling of the capitals): the upgrade leaves one row of each name, the one whose
// spelling the gymnasts, groups and age rules name, with the disciplines, group mark and
// reference D values of all of them; what named another spelling names the kept one; and from
// then on the file refuses a second row of the name. An older file is merged by the step that
// makes it current, a current one made before the names were unique by the upgrade at start-up.
TEST_F(UpgradeTest, CategoriesOfTheSameNameBecomeOneRowAndTheFileRefusesASecond)
{
    // The same rows go through both ways of merging: version 12 by its last step, and a current
    // file by the repair at opening, which no version number calls for.
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current ? "current" : "version 12");
        const QString file = path(current ? QStringLiteral("g13.mdb") : QStringLiteral("g12.mdb"));
        if (current) {
            createDatabase(DatabaseKind::MasterLists, file);
            // The unique index has to go first, or the duplicate names inserted below would be
            // refused. Without it the file looks like a current one made before names had to be
            // unique.
            Database::open(file)->exec(QStringLiteral("DROP INDEX \"Categoria_Categoria\""));
        } else {
            createOlderDatabase(DatabaseKind::MasterLists, file, 12);
        }
        {
            auto db = Database::open(file);
            // Three rows of Infantil in two spellings, two equal rows of Junior and two spellings
            // of Alevins. The rows differ in selection, discipline, group mark and D values, so
            // the result tells which row each value came from.
            db->exec(QStringLiteral(
                "INSERT INTO Categoria (Categoria, Selec, Fem, Mas, Grup, DSalt, DBarra) VALUES "
                "('Infantil', 0, 1, 0, 0, '4.5', NULL), ('Junior', 1, 1, 0, 0, NULL, NULL), "
                "('INFANTIL', 1, 0, 1, 0, '3.0', '5.0'), ('Infantil', 1, 1, 0, 0, NULL, NULL), "
                "('Junior', 1, 1, 0, 0, NULL, NULL), ('Alevins', 1, 1, 0, -1, NULL, NULL), ('ALEVINS', 1, 1, 0, 0, NULL, NULL)"));
            // Both category fields of a gymnast count as naming a category. INFANTIL is named
            // twice here and Infantil once; the group and the rule below bring Infantil to three.
            db->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, licencia, categoria, categoria2, Fem) VALUES "
                                    "('A, Anna', 1, 'INFANTIL', 'Junior', 1), ('B, Berta', 2, 'INFANTIL', NULL, 1), "
                                    "('C, Clara', 3, 'Infantil', 'ALEVINS', 1)"));
            db->exec(QStringLiteral("INSERT INTO CategoriaGrup (Grup, categoria, Fem) VALUES ('Alevins', 'Infantil', 1)"));
            db->exec(QStringLiteral("INSERT INTO CategoriaAuto (Categoria1, De, A, Categoria2, Fem) VALUES "
                                    "('Infantil', 12, 13, 'ALEVINS', 1)"));
        }
        const UpgradeResult r = upgradeDatabase(DatabaseKind::MasterLists, file, options);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.version, currentVersion(DatabaseKind::MasterLists));
        auto db = Database::open(file);
        QStringList rows;
        // Each row becomes name/Selec/Fem/Mas/Grup/DSalt/DBarra, with a dash for a Null.
        // Infantil/0/1/1/0/4.5/5.0 keeps its own Selec 0 and DSalt 4.5 rather than the 3.0 of
        // INFANTIL, takes Mas and the missing DBarra 5.0 from INFANTIL, and so loses no
        // discipline. The group mark went in as -1 and is expected as 1 on the kept row.
        for (const Row& row : db->select(QStringLiteral(
                 "SELECT Categoria, Selec, Fem, Mas, Grup, COALESCE(DSalt, '-'), COALESCE(DBarra, '-') FROM Categoria "
                 "ORDER BY Categoria")))
            rows << QStringList{row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString(),
                                row[4].toString(), row[5].toString(), row[6].toString()}
                        .join(QLatin1Char('/'));
        // Infantil is named by a gymnast, a group and a rule, INFANTIL by two gymnasts: the oldest
        // Infantil stays, with its own selection and D value and what it lacked from the others.
        // ALEVINS is named by a gymnast and a rule, Alevins by its group's members only: ALEVINS
        // stays, and is the group.
        EXPECT_EQ(rows, (QStringList{QStringLiteral("ALEVINS/1/1/0/1/-/-"), QStringLiteral("Infantil/0/1/1/0/4.5/5.0"),
                                     QStringLiteral("Junior/1/1/0/0/-/-")}));
        QStringList named;
        // Berta has no second category and must still have none: the renaming touches only fields
        // that name a dropped spelling.
        for (const Row& row : db->select(QStringLiteral(
                 "SELECT categoria || '/' || COALESCE(categoria2, '-') FROM Gimnasta ORDER BY licencia")))
            named << row[0].toString();
        EXPECT_EQ(named, (QStringList{QStringLiteral("Infantil/Junior"), QStringLiteral("Infantil/-"),
                                      QStringLiteral("Infantil/ALEVINS")}));
        // The group was entered as Alevins. Its name has to follow the category row that was kept,
        // or its members would belong to a group that no longer exists.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Grup || '/' || categoria FROM CategoriaGrup")).toString(),
                  QStringLiteral("ALEVINS/Infantil"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Categoria1 || '/' || Categoria2 FROM CategoriaAuto")).toString(),
                  QStringLiteral("Infantil/ALEVINS"));
        // The index ignores capitals: junior is refused because Junior is there, just as an exact
        // repetition is.
        for (const char* again : {"Junior", "junior", "Infantil"})
            EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Fem) VALUES (?, 1)"),
                                  {QString::fromLatin1(again)}),
                         DbError)
                << again;
        // Closes the connection before the bytes are read and the file is upgraded again.
        db.reset();
        // Upgraded again, the file is left as it is.
        const QByteArray before = digestOf(file);
        EXPECT_TRUE(upgradeDatabase(DatabaseKind::MasterLists, file, options).ok);
        EXPECT_EQ(digestOf(file), before);
    }
}

TEST_F(UpgradeTest, StartUpStopsAtTheMasterListsWhenTheirStepFails)
{
    // The shipped copies are current, so they are replaced by old files that give the start-up
    // something to do.
    QFile::remove(programFolder() + QStringLiteral("/General.mdb"));
    QFile::remove(programFolder() + QStringLiteral("/format.mdb"));
    createOlderDatabase(DatabaseKind::MasterLists, programFolder() + QStringLiteral("/General.mdb"), 9);
    createDatabase(DatabaseKind::PrintFormats, programFolder() + QStringLiteral("/format.mdb"), 1);
    // The master lists need this reference file to go on from version 9, so their step fails
    // because it cannot be read.
    QFile::remove(programFolder() + QStringLiteral("/NewGener.mdb"));

    const UpgradeResult r = upgradeProgramDatabases(programFolder(), {}, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.path.endsWith(QStringLiteral("General.mdb")));
    EXPECT_EQ(r.version, 9);
    EXPECT_EQ(storedVersion(DatabaseKind::MasterLists, programFolder() + QStringLiteral("/General.mdb")), 9);
    // The print formats come after the master lists and could have been upgraded by themselves.
    // Their version is still 1, which shows that the start-up stops at the first failure.
    EXPECT_EQ(storedVersion(DatabaseKind::PrintFormats, programFolder() + QStringLiteral("/format.mdb")), 1);
}

// The master lists keep their version in the own-club row. A current file whose own-club table
// was emptied, or whose row lost its version, gets it back at start-up (the own-club window then
// edits that row); an older one, whose version cannot be told, is refused untouched as before.
TEST_F(UpgradeTest, StartUpGivesTheMasterListsTheirVersionRowBackOnlyWhenTheyAreCurrent)
{
    struct Case {
        const char* name;
        int built;
        // The statement that damages the file after it was built. In the second case it also sets
        // a club, which must survive the repair.
        const char* change;
        bool mended;
    };
    const Case cases[] = {
        {"emptied", 13, "DELETE FROM \"El Meu Equip\"", true},
        {"version lost", 13, "UPDATE \"El Meu Equip\" SET Versio = NULL, club = 'GEiEG'", true},
        {"oldest emptied", 1, "DELETE FROM \"El Meu Equip\"", false},
    };
    const QString general = programFolder() + QStringLiteral("/General.mdb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(general);
        createDatabase(DatabaseKind::MasterLists, general, c.built);
        Database::open(general)->exec(QString::fromUtf8(c.change));
        const QByteArray before = digestOf(general);
        const UpgradeResult r = upgradeProgramDatabases(programFolder(), {}, 1);
        if (!c.mended) {
            EXPECT_FALSE(r.ok);
            // The refused file is compared byte for byte, so the start-up may not add even an
            // empty own-club row to it.
            EXPECT_EQ(digestOf(general), before);
            continue;
        }
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(storedVersion(DatabaseKind::MasterLists, general), 13);
        auto db = Database::open(general);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM \"El Meu Equip\"")).toInt(), 1);
        // An emptied table gets a new row, whose club reads as empty. Where the row was there and
        // only the version was missing, the same row is filled in, so the count stays 1 and the
        // club remains GEiEG.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT club FROM \"El Meu Equip\"")).toString(),
                  QString::fromUtf8(c.name) == QLatin1String("version lost") ? QStringLiteral("GEiEG") : QString());
    }
}

TEST_F(UpgradeTest, StartUpBringsTheProgramDatabasesToTheCurrentVersion)
{
    QFile::remove(programFolder() + QStringLiteral("/General.mdb"));
    QFile::remove(programFolder() + QStringLiteral("/format.mdb"));
    createDatabase(DatabaseKind::MasterLists, programFolder() + QStringLiteral("/General.mdb"), 1);
    createDatabase(DatabaseKind::PrintFormats, programFolder() + QStringLiteral("/format.mdb"), 1);
    UpgradeRequest request;
    request.programFolder = programFolder();
    // The language decides which template the print format steps read; with 2 the header name must
    // be the text of language 2, although the fixture's own options say 1.
    request.language = 2;
    // Enters through the routine that takes a request, whereas the two tests above call
    // upgradeProgramDatabases directly.
    const UpgradeResult r = ActualitzarVersioBasesDades(request);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(storedVersion(DatabaseKind::MasterLists, programFolder() + QStringLiteral("/General.mdb")), 13);
    EXPECT_EQ(storedVersion(DatabaseKind::PrintFormats, programFolder() + QStringLiteral("/format.mdb")), 16);
    // The headers came from the Spanish template.
    EXPECT_EQ(Database::open(programFolder() + QStringLiteral("/format.mdb"))
                  ->scalar(QStringLiteral("SELECT Nom FROM FormatCap WHERE Id = 0"))
                  .toString(),
              Texts::get(1044, 2));
}

namespace {

// A language template with system formats of its own, to see what the steps take from it.
void addSystemFormat(Database& db, const QString& table, int id, const QString& name, int elements)
{
    // One format is several rows with the same Id and name, one for each element. The titles are
    // numbered from 0, so an element that was copied twice or left out can be seen in the result.
    for (int i = 0; i < elements; ++i)
        db.exec(QStringLiteral("INSERT INTO %1 (Id, Nom, PosicioPaper, Tipus, Titol, CFont1) VALUES (?, ?, 'Vertical', "
                               "'TEXT', ?, 255)")
                    .arg(Database::quoted(table)),
                {id, name, QStringLiteral("%1 element %2").arg(name).arg(i)});
}

// "Id Titol" of every row of a format table, in order.
std::vector<std::string> formatRows(Database& db, const QString& table)
{
    std::vector<std::string> rows;
    // Sorted by title within an Id, not by insertion, so the expected lists do not depend on the
    // order in which the steps copied the rows.
    for (const Row& r : db.select(QStringLiteral("SELECT Id, Titol FROM %1 ORDER BY Id, Titol").arg(Database::quoted(table))))
        rows.push_back(QStringLiteral("%1 %2").arg(r[0].toInt()).arg(r[1].toString()).toStdString());
    return rows;
}

} // namespace

TEST_F(UpgradeTest, PrintFormatStepsTakeTheSystemFormatsOfTheCurrentLanguage)
{
    const QString english = programFolder() + QStringLiteral("/NewFor3.mdb");
    {
        auto t = Database::open(english);
        // The template's own system formats give way to a few known ones.
        for (const QString& table : t->tables())
            if (table.startsWith(QLatin1String("Format")) || table.startsWith(QLatin1String("Cos")))
                t->exec(QStringLiteral("DELETE FROM %1 WHERE Id BETWEEN 1 AND 9").arg(Database::quoted(table)));
        addSystemFormat(*t, QStringLiteral("FormatIndividual"), 1, QStringLiteral("Format QUORIX: Individual"), 2);
        // Formats 1, 7 and 8 differ in name and in number of elements, so the result shows whether
        // each one arrived complete and only once, even if more than one step copies formats.
        addSystemFormat(*t, QStringLiteral("FormatIndividual"), 7, QStringLiteral("Format QUORIX: Seven"), 2);
        addSystemFormat(*t, QStringLiteral("FormatIndividual"), 8, QStringLiteral("Format QUORIX: Eight"), 1);
        addSystemFormat(*t, QStringLiteral("CosIndividual"), 7, QStringLiteral("Format QUORIX: Seven"), 3);
        addSystemFormat(*t, QStringLiteral("FormatJutgesses"), 1, QStringLiteral("Format QUORIX: Judges"), 2);
        addSystemFormat(*t, QStringLiteral("FormatCap"), 1, QStringLiteral("Format QUORIX: Header Vertical"), 1);
    }
    const QString file = path(QStringLiteral("f.mdb"));
    createDatabase(DatabaseKind::PrintFormats, file, 1);
    {
        auto db = Database::open(file);
        // A system format of the old file, and user formats.
        db->exec(QStringLiteral("INSERT INTO FormatJutgesses (Id, Nom, Titol) VALUES (1, 'Old', 'old system')"));
        // The titles are judges' codes of the old kind. They end as B1 to E1 and A to D, which in
        // sorted order reads "12 D", "12 E1".
        db->exec(QStringLiteral("INSERT INTO FormatJutgesses (Id, Nom, Titol) VALUES (12, 'Mine', 'B1'), (12, 'Mine', 'A')"));
        // The two names lack the blank after the colon, one with the English prefix and one with
        // the Spanish. Only the one in the language of the upgrade is to be corrected.
        db->exec(QStringLiteral("INSERT INTO FormatIndividual (Id, Nom, Titol) VALUES (11, 'Format QUORIX:Mine', 'x'), "
                                "(13, 'Formato QUORIX:Otro', 'y')"));
        // The same header item in English and in Spanish, and a title that is no header item. With
        // language 3 only 'Competition place' is removed.
        db->exec(QStringLiteral("INSERT INTO FormatLlistatGim (Id, Nom, Titol) VALUES (10, 'U', 'Competition place'), "
                                "(10, 'U', 'Lugar competición'), (10, 'U', 'kept')"));
        // The codes overlap as the seats of a competition do: NJE1 becomes NJD1 and NJJ2 becomes
        // NJE2, so the E codes must be changed before the J codes. NJX3 matches neither and stays.
        db->exec(QStringLiteral("INSERT INTO CosLlistatJut (Id, Nom, NomCamp) VALUES (10, 'U', 'NJE1'), (10, 'U', 'NJJ2'), "
                                "(10, 'U', 'NJX3')"));
    }
    // Language 3 makes the steps read NewFor3.mdb, the template prepared above.
    options.language = 3;
    const UpgradeResult r = upgradeDatabase(DatabaseKind::PrintFormats, file, options);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto db = Database::open(file);

    using Rows = std::vector<std::string>;
    // System formats exactly the template's, each element once; user formats kept.
    EXPECT_EQ(formatRows(*db, QStringLiteral("FormatJutgesses")),
              (Rows{"1 Format QUORIX: Judges element 0", "1 Format QUORIX: Judges element 1", "12 D", "12 E1"}));
    EXPECT_EQ(formatRows(*db, QStringLiteral("FormatIndividual")),
              (Rows{"1 Format QUORIX: Individual element 0", "1 Format QUORIX: Individual element 1",
                    "7 Format QUORIX: Seven element 0", "7 Format QUORIX: Seven element 1",
                    "8 Format QUORIX: Eight element 0", "11 x", "13 y"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM CosIndividual WHERE Id = 7")).toInt(), 3);
    // The colours came with the rows.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CFont1 FROM FormatIndividual WHERE Id = 8")).toInt(), 255);
    // A blank after the prefix of this language only.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nom FROM FormatIndividual WHERE Id = 11")).toString(),
              QStringLiteral("Format QUORIX: Mine"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nom FROM FormatIndividual WHERE Id = 13")).toString(),
              QStringLiteral("Formato QUORIX:Otro"));
    // Header items of the current language left the page parts.
    EXPECT_EQ(formatRows(*db, QStringLiteral("FormatLlistatGim")), (Rows{"10 Lugar competición", "10 kept"}));
    // Row 0 has an empty title and so prints as "0 " with the blank. Its name is the text of the
    // current language and not one taken from the titles added above.
    EXPECT_EQ(formatRows(*db, QStringLiteral("FormatCap")), (Rows{"0 ", "1 Format QUORIX: Header Vertical element 0"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nom FROM FormatCap WHERE Id = 0")).toString(), Texts::get(1044, 3));
    // Judges' codes of the panel listing.
    QStringList codes;
    // Ordered by IdAuto, which follows the insertion, so each new code lines up with the old one
    // it came from.
    for (const Row& row : db->select(QStringLiteral("SELECT NomCamp FROM CosLlistatJut ORDER BY IdAuto")))
        codes << row[0].toString();
    EXPECT_EQ(codes, (QStringList{"NJD1", "NJE2", "NJX3"}));
}

// A current format file made by an earlier build holds the complete timetable's formats (2 and 4)
// with their HORARI element after "Timing" in the order of the body's rows, so that they printed
// the timetable per subdivision. Each one still as it was shipped gets HORARI first; one the user
// changed otherwise is left as it is, and so is the per-subdivision format.
TEST_F(UpgradeTest, TheCompleteTimetableFormatsOfAnEarlierBuildGetTheirHorariFirst)
{
    const QString file = path(QStringLiteral("format.mdb"));
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/format.mdb"), file));
    // QFile::copy takes the permissions along, and a shipped file may be read-only, so the copy is
    // made writable before it is changed.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Gives the field of the topmost, leftmost element of a format's body, with IdAuto deciding
    // between elements in the same place. It opens the file on each call, so it sees what the last
    // upgrade wrote.
    const auto first = [&file](int id) {
        return Database::open(file)
            ->scalar(QStringLiteral("SELECT NomCamp FROM CosLlistatTiming WHERE Id = ? "
                                    "ORDER BY LiniaInicial, ColumnaInicial, IdAuto LIMIT 1"),
                     {id})
            .toString();
    };
    ASSERT_EQ(first(2), QStringLiteral("HORARI")) << "the formats as they ship now";
    ASSERT_EQ(first(4), QStringLiteral("HORARI"));
    {
        auto db = Database::open(file);
        // Moving HORARI down to 0.6 puts it after "Timing" and so recreates the earlier state of
        // formats 2 and 4. Only the line changes; the rest stays as shipped.
        db->exec(QStringLiteral("UPDATE CosLlistatTiming SET LiniaInicial = 0.6 WHERE NomCamp = 'HORARI'"));
        // Format 4 changed by its user: a name column moved.
        db->exec(QStringLiteral("UPDATE CosLlistatTiming SET ColumnaInicial = 25 WHERE Id = 4 AND NomCamp = '1/Nom'"));
    }
    ASSERT_EQ(first(2), QStringLiteral("Timing"));
    // The per-subdivision formats, element by element.
    const auto perSubdivision = [&file] {
        QStringList out;
        for (const Row& r : Database::open(file)->select(QStringLiteral(
                 "SELECT NomCamp, LiniaInicial, ColumnaInicial FROM CosLlistatTiming WHERE Id IN (1, 3) ORDER BY IdAuto")))
            out << r[0].toString() + QLatin1Char('@') + r[1].toString() + QLatin1Char('@') + r[2].toString();
        return out;
    };
    // Taken after the changes above and before the upgrade, so the comparison covers the upgrade
    // alone.
    const QStringList per = perSubdivision();
    // The second run meets a file that is already corrected. The expectations are the same, so the
    // repair must neither move anything again nor mistake its own result for a user's change.
    for (int run = 0; run < 2; ++run) {
        const UpgradeResult r = upgradeDatabase(DatabaseKind::PrintFormats, file, options);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(first(2), QStringLiteral("HORARI"));
        EXPECT_EQ(first(4), QStringLiteral("Timing"));
        EXPECT_EQ(perSubdivision(), per);
    }
}

TEST_F(UpgradeTest, MissingLanguageTemplateStopsAtTheFirstStepThatNeedsIt)
{
    // NewFor4.mdb is the template of language 4, which is chosen below; the templates of the other
    // languages are still there and must not be used in its place.
    QFile::remove(programFolder() + QStringLiteral("/NewFor4.mdb"));
    const QString file = path(QStringLiteral("f.mdb"));
    createDatabase(DatabaseKind::PrintFormats, file, 1);
    options.language = 4;
    const UpgradeResult r = upgradeDatabase(DatabaseKind::PrintFormats, file, options);
    EXPECT_FALSE(r.ok);
    // The steps from 1 to 3 need no template and are kept. The one that leaves version 3 does need
    // it, so the ladder stops there, and the result and the file agree on 3.
    EXPECT_EQ(r.version, 3);
    EXPECT_EQ(storedVersion(DatabaseKind::PrintFormats, file), 3);
}
