// Opening competition and query files: the checks, the repair of a damaged file, the
// options read by structure version, the clean-up, the modes and the recent-files reopening.

#include "app/app_texts.h"
#include "app/census.h"
#include "app/open_file.h"
#include "app/shipped_files.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/ranks_mark.h"
#include "common/settings.h"
#include "common/texts.h"
#include "open_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cmath>
#include <functional>
#include <limits>

using namespace kta;
using namespace kta::test;

namespace {

// Base of the opening tests. The hooks made by recordingHooks() write into `calls` and
// `upgradedPath` and read `upgradeResult` through the captured `this`, so they may be used only
// while the test object lives. GoogleTest builds a new object for each test, so these three
// members start afresh, whereas the ProgramState behind state() is shared and must be reset by
// hand.
class OpenFileTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the program state is touched, and TearDown goes the other
        // way round: the state is put back while the base's surroundings still stand, and the base
        // clears up last.
        IsolatedTest::SetUp();
        resetState();
        // Language 1 is the one the literal Catalan texts in these tests are written for, such as
        // "AQUEST FITXER" and "(Cap)". A test that needs another language sets it itself, and
        // TearDown puts 1 back so that the next test is not affected.
        state().setLanguage(1);
        state().ContrasenyaBDCompeticio = QStringLiteral("secret");
    }
    void TearDown() override
    {
        state().setLanguage(1);
        resetState();
        IsolatedTest::TearDown();
    }

    // Writes a fixture file in the test's folder and gives back its full path. With no fixture
    // given, the file is a competition of model AFEM at structure version 36, so an individual
    // test names just the values that matter to it.
    QString competition(const QString& name, const DadesFixture& fixture = {})
    {
        const QString p = path(name);
        writeCompetitionFile(p, fixture);
        return p;
    }

    // Hooks that record the order of the calls.
    OpenHooks recordingHooks()
    {
        // `newestVersion` is left as OpenHooks has it: a test about files newer than the program
        // has to fill it in from the standard hooks. The other hooks do no work on the file or the
        // menus, they only note that they were called and in what order.
        OpenHooks h;
        // This upgrade leaves the file's structure alone. An old file opened with these hooks is
        // therefore read with the fields it already has. `upgradeResult` is read when the hook is
        // called, not when it is built, so a test may set it at any moment before the opening.
        h.upgrade = [this](const QString& p, bool) {
            calls << QStringLiteral("upgrade");
            upgradedPath = p;
            return upgradeResult;
        };
        h.countJudges = [this](ProgramState&) { calls << QStringLiteral("census"); };
        // The path is taken from the state and not from the caller, so an entry "recent <path>" in
        // `calls` also proves that the file had already become the open one when the hook ran.
        h.addToRecentFiles = [this](ProgramState& st) { calls << QStringLiteral("recent ") + st.FitxerCompeticio; };
        h.moveRecentEntryToTop = [this](int e) { calls << QStringLiteral("top %1").arg(e); };
        h.dropTopRecentEntry = [this] { calls << QStringLiteral("drop"); };
        h.refreshMenus = [this] { calls << QStringLiteral("menus"); };
        h.reloadRankingOptions = [this] { calls << QStringLiteral("options"); };
        return h;
    }

    // Gives an empty text when nothing was asked, so that it can be used in the failure message of
    // an assertion without first checking that there was a prompt.
    QString lastMessage() const { return prompter.asked().isEmpty() ? QString() : prompter.asked().last().text; }

    QStringList calls;
    QString upgradedPath;
    // Success and the structure version reached. The default says that the file got to 36; {false,
    // 17} stands for an upgrade that stopped at version 17.
    UpgradeResult upgradeResult{true, 36};
};

TEST_F(OpenFileTest, ACompetitionBecomesTheOpenFile)
{
    const QString p = competition(QStringLiteral("Trofeu.mdb"));
    addGymnast(p, 10, QStringLiteral("Puig, Anna"));
    // Values left from a previous file. They must be nonzero here, otherwise the zeros expected
    // after the opening would prove nothing.
    state().PosicioLlistat = 7;
    state().NombreRanquin = 12;

    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), recordingHooks());

    EXPECT_EQ(out.status, OpenStatus::Opened);
    EXPECT_TRUE(prompter.asked().isEmpty());
    const ProgramState& s = state();
    EXPECT_EQ(s.FitxerCompeticio, p);
    EXPECT_EQ(s.TitolCompeticio, QStringLiteral("Trofeu de Primavera"));
    EXPECT_EQ(s.EsFitxerConsulta, 0);
    EXPECT_EQ(s.PosicioLlistat, 0);
    EXPECT_EQ(s.NombreRanquin, 0);
    EXPECT_EQ(s.SeguentNum, 0);
    EXPECT_EQ(s.SeguentOrdrePas, 0);
    EXPECT_EQ(s.OpcioNumGm, 5);
    EXPECT_EQ(s.OpcioNumPar, 4);
    EXPECT_EQ(s.OpcioNumNt, 3);
    EXPECT_TRUE(s.OpcioRanquinCat);
    EXPECT_FLOAT_EQ(s.OpcioNotaMaximaE, 10.0F);
    // The order matters as much as the calls: the upgrade comes before the judges are counted,
    // because it may rename their seats, and the recent list, the menus and the ranking options
    // follow once the file is open.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("upgrade"), QStringLiteral("census"), QStringLiteral("recent ") + p,
                                  QStringLiteral("menus"), QStringLiteral("options")}));
    EXPECT_EQ(upgradedPath, p);
    // The no-group row of the current language was added.
    EXPECT_EQ(countRows(p, QStringLiteral("Grups")), 1);
}

// Opens files made by createDatabase() at the newest and the oldest structure. The recording hooks
// do not upgrade, so the second round shows that the options can be read from the oldest structure
// as it stands.
TEST_F(OpenFileTest, FilesBuiltByTheTemplateOpenAtEveryVersion)
{
    for (int version : {currentVersion(DatabaseKind::Competition), oldestVersion(DatabaseKind::Competition)}) {
        SCOPED_TRACE(version);
        // Without the reset, options read from the first file could pass for those of the second.
        resetState();
        state().ContrasenyaBDCompeticio = QStringLiteral("secret");
        const QString p = path(QStringLiteral("Template%1.mdb").arg(version));
        createDatabase(DatabaseKind::Competition, p, version);
        Database::open(p)->exec(QStringLiteral("UPDATE Dades SET Titol = ?"), {QStringLiteral("Copa Catalana")});
        addGymnast(p, 10, QStringLiteral("Puig, Anna"));
        // A row without a name, which the clean-up removes. Of the two rows added, one is left,
        // hence the count of 1 at the end.
        addGymnast(p, 11, QString());

        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), recordingHooks());

        EXPECT_EQ(out.status, OpenStatus::Opened);
        EXPECT_EQ(out.versionBefore, version);
        EXPECT_TRUE(prompter.asked().isEmpty());
        EXPECT_EQ(state().TitolCompeticio, QStringLiteral("Copa Catalana"));
        EXPECT_EQ(state().ModeSalt, 1);
        EXPECT_FALSE(state().OpcioDesempat);
        EXPECT_FLOAT_EQ(state().OpcioNotaMaximaE, 10.0F);
        EXPECT_EQ(countRows(p, QStringLiteral("gim")), 1);
    }
}

// Runs the real upgrade through standardOpenHooks(), unlike the tests that use recordingHooks(),
// and looks at both the file and the state afterwards. A query is opened next, with the same kind
// of hooks, to show that they serve both kinds of file.
TEST_F(OpenFileTest, AnOldFileIsBroughtToTheCurrentStructureAsItOpens)
{
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    const QString p = path(QStringLiteral("Antiga.mdb"));
    createDatabase(DatabaseKind::Competition, p, oldestVersion(DatabaseKind::Competition));
    addGymnast(p, 10, QStringLiteral("Puig, Anna"));
    // Deliberately the opposite of what the upgraded file holds. If the opening did not read these
    // options after the upgrade, false and 99 would survive and the checks below would fail.
    state().OpcioCodi2005 = false;
    state().OpcioNumNotesEquips = 99;

    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), standardOpenHooks(state()));

    ASSERT_EQ(out.status, OpenStatus::Opened) << lastMessage().toStdString();
    EXPECT_EQ(out.versionBefore, oldestVersion(DatabaseKind::Competition));
    // Read from the file through a new connection, since the state could hold the right options
    // while the upgraded version had not been written.
    EXPECT_EQ(Database::open(p)->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(),
              currentVersion(DatabaseKind::Competition));
    // Options the old file did not hold take the values the upgrade gave them.
    EXPECT_TRUE(state().OpcioCodi2005);
    EXPECT_EQ(state().OpcioNumNotesEquips, 10);
    EXPECT_FALSE(state().OpcioDesempat);

    const QString q = path(QStringLiteral("Rànquing.mdb"));
    createDatabase(DatabaseKind::Query, q);
    EXPECT_EQ(OBRIRCOMPETICIO(q, OpenMode::Normal, state(), standardOpenHooks(state())).status, OpenStatus::Opened);
    EXPECT_EQ(state().EsFitxerConsulta, 1);
}

// The order of upgrade and census decides the result. In an old file "E-1" is a difficulty judge,
// in a current one an execution judge, so a census taken before the upgrade would count the old
// file wrongly. Both files must give the same census.
TEST_F(OpenFileTest, TheJudgesAreCountedInTheSeatsTheUpgradeGaveThem)
{
    // Before the judges' seats were renamed, the difficulty judges sat as E-1 and E-2 and the
    // execution judges as J-1 to J-6; the upgrade gives them D-1, D-2 and E-1 to E-6.
    struct Case {
        const char* what;
        int version;
        QStringList seats;
    };
    const Case cases[] = {
        {"an old file", oldestVersion(DatabaseKind::Competition),
         {QStringLiteral("E-1"), QStringLiteral("E-2"), QStringLiteral("J-1"), QStringLiteral("J-2"),
          QStringLiteral("J-3"), QStringLiteral("J-4")}},
        {"a current file", currentVersion(DatabaseKind::Competition),
         {QStringLiteral("D-1"), QStringLiteral("D-2"), QStringLiteral("E-1"), QStringLiteral("E-2"),
          QStringLiteral("E-3"), QStringLiteral("E-4")}},
    };
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetState();
        state().ContrasenyaBDCompeticio = QStringLiteral("secret");
        const QString p = path(QStringLiteral("Jurat%1.mdb").arg(++n));
        createDatabase(DatabaseKind::Competition, p, c.version);
        {
            // The block ends this connection before the opening begins, so that the test's own
            // handle cannot stand in the way of the upgrade.
            auto db = Database::open(p);
            for (int apparatus = 1; apparatus <= 4; ++apparatus)
                for (const QString& seat : c.seats)
                    db->exec(QStringLiteral("INSERT INTO Jutges (Nom, NumJut, NumAparell) VALUES ('Jutgessa', ?, ?)"),
                             {seat, apparatus});
        }
        // The census as the main window wires it into the opening.
        OpenHooks hooks = standardOpenHooks(state());
        // Replaces the judge-counting hook only; the upgrade stays the real one.
        // ComptarJutgesses() fills HiHaJurat and CensJutges, which are checked below.
        hooks.countJudges = [](ProgramState& st) { ComptarJutgesses(st); };

        ASSERT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state(), hooks).status, OpenStatus::Opened)
            << lastMessage().toStdString();

        EXPECT_EQ(state().HiHaJurat, 1);
        // Six judges were seated at each of the four apparatus: one in each difficulty seat and
        // four in execution seats, which gives {1, 1, 4}. The index starts at 1 because the
        // apparatus are numbered from 1.
        for (int apparatus = 1; apparatus <= 4; ++apparatus)
            EXPECT_EQ(state().CensJutges.at(static_cast<size_t>(apparatus)), (std::array<qint16, 3>{1, 1, 4}))
                << "apparatus " << apparatus;
    }
}

// A query is opened over the remains of a competition: the options that have no meaning for a
// query must be cleared, even where the file itself holds a value for them.
TEST_F(OpenFileTest, AQueryOpensAsAQuery)
{
    DadesFixture fixture;
    fixture.model = QStringLiteral("CFEM");
    fixture.versio = 10;
    fixture.values = {{QStringLiteral("SiNoPunts"), 1}, {QStringLiteral("Desempat"), 1},
                   {QStringLiteral("Qualificacio"), 1}};
    const QString p = competition(QStringLiteral("Consulta 2024.mdb"), fixture);
    addGymnast(p, QVariant(), QStringLiteral("Sense número"));
    // The file has Qualificacio set as well, so two sources could make this option true. It must
    // still come out false, because a query takes it from neither.
    state().OpcioQualificacio = true;
    state().OpcioValorApaAfa = 3; // the competition open before had an added apparatus

    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), recordingHooks());

    EXPECT_EQ(out.status, OpenStatus::Opened);
    EXPECT_TRUE(out.isQuery);
    EXPECT_EQ(state().EsFitxerConsulta, 1);
    EXPECT_EQ(state().OpcioSiNoPunts, 1);
    EXPECT_TRUE(state().OpcioDesempat);
    EXPECT_FALSE(state().OpcioQualificacio);
    EXPECT_EQ(state().OpcioValorApaAfa, 0) << "a query has no added apparatus";
    // A query keeps its rows and counts no judges.
    EXPECT_EQ(countRows(p, QStringLiteral("gim")), 1);
    EXPECT_FALSE(calls.contains(QStringLiteral("census")));
}

// The files are complete competitions that would open under another name, so the refusal can come
// from the name alone. It happens whatever the case of the letters, and the message shows the name
// in capitals.
TEST_F(OpenFileTest, RefusesReservedNamesInAnyLetterCase)
{
    for (const QString& name : {QStringLiteral("FORMAT.MDB"), QStringLiteral("format.mdb"),
                                QStringLiteral("Format.Mdb"), QStringLiteral("General.mdb"),
                                QStringLiteral("CONSULTA.mdb"), QStringLiteral("Gim~¬.mdb"),
                                QStringLiteral("temp.MDB")}) {
        SCOPED_TRACE(name.toStdString());
        // The prompter keeps what was asked in earlier rounds. Without this the size check below
        // would count those prompts too.
        prompter.clear();
        const QString p = competition(name);
        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), recordingHooks());
        EXPECT_EQ(out.status, OpenStatus::Refused);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        EXPECT_EQ(prompter.asked()[0].title, Texts::get(50));
        EXPECT_EQ(lastMessage(), name.toUpper() + QStringLiteral(" : ") + Texts::get(29));
        EXPECT_FALSE(state().hasOpenFile());
    }
    // The whole file name is compared, not its beginning: "formats.mdb" starts like a reserved
    // name and is allowed. A full path is passed, so the folder part plays no role either.
    EXPECT_FALSE(isReservedName(path(QStringLiteral("formats.mdb"))));
}

// The model code has a first letter, A for a competition and C for a query, and three letters for
// the discipline. The same discipline has a different reason text in each kind: AMAS gives text 54
// and CMAS text 37.
TEST_F(OpenFileTest, RefusesFilesOfOtherDisciplinesNamingThem)
{
    struct Case {
        QString model;
        int reason;
    };
    const QList<Case> cases = {{QStringLiteral("AMAS"), 54}, {QStringLiteral("ARIT"), 55},
                               {QStringLiteral("ATRA"), 56}, {QStringLiteral("CMAS"), 37},
                               {QStringLiteral("CRIT"), 38}, {QStringLiteral("CTRA"), 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        prompter.clear();
        DadesFixture fixture;
        fixture.model = c.model;
        const QString p = competition(c.model + QStringLiteral(".mdb"), fixture);
        // This row has no name and the clean-up would remove it. Finding it still there shows that
        // the file was refused before the clean-up began.
        addGymnast(p, 10, QString());
        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), recordingHooks());
        EXPECT_EQ(out.status, OpenStatus::Refused);
        EXPECT_EQ(lastMessage(), QStringLiteral("AQUEST FITXER ") + Texts::get(c.reason).toUpper() + QLatin1Char('.'));
        EXPECT_FALSE(state().hasOpenFile());
        EXPECT_EQ(countRows(p, QStringLiteral("gim")), 1); // the refused file is left as it was
    }
    // Checked once after the loop: `calls` is not cleared between the rounds, so it is empty only
    // if none of the six files reached a hook.
    EXPECT_TRUE(calls.isEmpty());

    // In English the reason begins with a blank: two blanks stand between the two texts.
    state().setLanguage(3);
    prompter.clear();
    DadesFixture fixture;
    fixture.model = QStringLiteral("AMAS");
    const QString p = competition(QStringLiteral("men.mdb"), fixture);
    OBRIRCOMPETICIO(p, OpenMode::Normal, state());
    EXPECT_EQ(lastMessage(), QStringLiteral("THIS FILE  IT IS A COMPETITION OF MEN'S ARTISTIC GYMNASTICS."));
}

// A code the program does not know is no reason to refuse the file. Only the first letter counts
// then: C makes it a query, and both A and Z give a competition.
TEST_F(OpenFileTest, UnknownCodesOpenByTheirFirstLetter)
{
    for (const auto& [model, query] : {std::pair{QStringLiteral("AXYZ"), false}, std::pair{QStringLiteral("CXYZ"), true},
                                       std::pair{QStringLiteral("ZZZZ"), false}}) {
        SCOPED_TRACE(model.toStdString());
        resetState();
        state().ContrasenyaBDCompeticio = QStringLiteral("secret");
        DadesFixture fixture;
        fixture.model = model;
        const QString p = competition(model + QStringLiteral(".mdb"), fixture);
        EXPECT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state()).status, OpenStatus::Opened);
        EXPECT_EQ(state().EsFitxerConsulta, query ? 1 : 0);
    }
}

// Goes through the inputs that are no usable file: a missing path, an empty path and two foreign
// files. The status and the number of prompts differ between them, so a caller can tell "nothing
// chosen" (Unchanged) from "could not be opened" (Failed).
TEST_F(OpenFileTest, MissingEmptyAndForeignFilesAreReported)
{
    // A missing file.
    OpenOutcome out = OBRIRCOMPETICIO(path(QStringLiteral("nowhere.mdb")), OpenMode::Normal, state());
    EXPECT_EQ(out.status, OpenStatus::Failed);
    EXPECT_EQ(lastMessage(), Texts::get(61).toUpper());

    // Nothing chosen with no file open, in the normal mode: nothing at all.
    prompter.clear();
    // An empty path stands for a dialog that was closed without a choice. In the normal mode that
    // is no error, so neither a message nor a change may follow.
    out = OBRIRCOMPETICIO(QString(), OpenMode::Normal, state());
    EXPECT_EQ(out.status, OpenStatus::Unchanged);
    EXPECT_TRUE(prompter.asked().isEmpty());
    // ... in the copy mode: "no file selected".
    out = OBRIRCOMPETICIO(QString(), OpenMode::Copy, state());
    EXPECT_EQ(lastMessage(), Texts::get(62).toUpper());

    // A file that is no database, and a database that is none of ours: no repair offered.
    const QString text = path(QStringLiteral("notes.mdb"));
    // The text is 45 bytes long, so 200 copies make 9000 bytes, more than two pages of 4096. The
    // file is thus refused for its contents and not because it is too short.
    ASSERT_TRUE(writeFile(text, QByteArray("These are not the files you are looking for.\n").repeated(200)));
    const QString other = path(QStringLiteral("other.mdb"));
    Database::open(other, {}, Database::Mode::Create)->exec(QStringLiteral("CREATE TABLE t (a)"));
    for (const QString& p : {text, other}) {
        prompter.clear();
        out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
        EXPECT_EQ(out.status, OpenStatus::Failed);
        // Exactly one prompt: the message itself. A repair question would have been a further one.
        // Reopening from the recent list behaves differently for such a database and does offer
        // the repair.
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(lastMessage(), Texts::get(42).toUpper());
    }
    EXPECT_FALSE(state().hasOpenFile());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("notes.bak"))));
}

// Follows one damaged file through both answers. The damage is in an index, so the tables can
// still be read and the repair is expected to bring back all 400 gymnasts.
TEST_F(OpenFileTest, ADamagedFileIsRepairedOnRequestAndKept)
{
    const QString p = competition(QStringLiteral("Copa.mdb"));
    for (int i = 0; i < 400; ++i)
        addGymnast(p, 10 + i, QStringLiteral("Gimnasta %1").arg(i));
    ASSERT_TRUE(damageIndex(p, QStringLiteral("gim_cognoms")));
    {
        auto db = Database::open(p);
        ASSERT_FALSE(db->integrityOk());
    }
    // Taken before the first opening, because the kept backup is compared with it at the end; a
    // copy read later would hide a change made by the opening itself.
    const QByteArray damaged = [&] {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // An earlier backup of the same name is kept, not deleted.
    ASSERT_TRUE(writeFile(path(QStringLiteral("Copa.bak")), "earlier backup"));

    // Cancel leaves everything as it was.
    prompter.script({Answer::Cancel});
    OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
    EXPECT_EQ(out.status, OpenStatus::Failed);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::OkCancel);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control Competición"));
    EXPECT_TRUE(prompter.asked()[0].text.endsWith(
        QStringLiteral("\t\nLa Competición puede esta deñada ¿Quieres que Quorix intente reparla?")));
    EXPECT_FALSE(state().hasOpenFile());

    // OK repairs and opens; the question reads the same in every language.
    state().setLanguage(3);
    prompter.clear();
    prompter.script({Answer::Ok});
    // Follows the disk operations while it lives, so it has to be made before the opening whose
    // steps it is asked about.
    test::DiskSteps disk;
    out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
    EXPECT_EQ(out.status, OpenStatus::Opened);
    EXPECT_TRUE(out.repaired);
    // The repaired file reaches the disk before it takes the damaged one's name.
    EXPECT_TRUE(disk.replacedDurably(p));
    EXPECT_TRUE(prompter.asked()[0].text.endsWith(Texts::get(9405, 1)));
    // The new backup takes the plain name "Copa.bak", and the older file of that name moves to
    // "Copa-1.bak". Both contents are compared below, since mixing them up would lose one of the
    // two.
    EXPECT_EQ(out.backupPath, path(QStringLiteral("Copa.bak")));
    EXPECT_EQ(state().FitxerCompeticio, p);
    {
        auto db = Database::open(p);
        EXPECT_TRUE(db->integrityOk());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 400);
    }
    QFile bak(path(QStringLiteral("Copa.bak")));
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), damaged);
    QFile earlier(path(QStringLiteral("Copa-1.bak")));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier backup"));
    // The repair works on a separate copy, which takes the place of the damaged file when it is
    // finished. Nothing may be left under its working name.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("CopaNew.mdb"))));
}

TEST_F(OpenFileTest, ARepairedFileNamedLikeItsBackupKeepsItsOwnName)
{
    // A file whose name already ends ".bak" (a backup opened to recover from it) would be its
    // own backup name: the damaged original must be kept under another name and the repaired
    // copy must take the chosen name.
    const QString p = competition(QStringLiteral("Copa.bak"));
    for (int i = 0; i < 400; ++i)
        addGymnast(p, 10 + i, QStringLiteral("Gimnasta %1").arg(i));
    ASSERT_TRUE(damageIndex(p, QStringLiteral("gim_cognoms")));
    const QByteArray damaged = [&] {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    prompter.script({Answer::Ok});
    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());

    EXPECT_EQ(out.status, OpenStatus::Opened);
    EXPECT_TRUE(out.repaired);
    EXPECT_EQ(state().FitxerCompeticio, p);
    ASSERT_FALSE(out.backupPath.isEmpty());
    // Absolute paths are compared, so that two spellings of the same file cannot pass for two
    // files. The backup and the repaired file must both exist, one with the damaged bytes and the
    // other with the 400 rows.
    EXPECT_NE(QFileInfo(out.backupPath).absoluteFilePath(), QFileInfo(p).absoluteFilePath());
    ASSERT_TRUE(QFileInfo::exists(p));
    {
        auto db = Database::open(p);
        EXPECT_TRUE(db->integrityOk());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 400);
    }
    QFile bak(out.backupPath);
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), damaged);
}

// SQLite treats a file with these header bytes as one that has a write-ahead log, and opening it
// in that mode may create companion files or change the header. The backup must nevertheless equal
// the file as it was found.
TEST_F(OpenFileTest, TheRepairKeepsAWriteAheadFileByteForByte)
{
    const QString p = competition(QStringLiteral("Copa.mdb"));
    for (int i = 0; i < 400; ++i)
        addGymnast(p, 10 + i, QStringLiteral("Gimnasta %1").arg(i));
    ASSERT_TRUE(damageIndex(p, QStringLiteral("gim_cognoms")));
    // The file says it is in write-ahead mode (its read and write versions 2).
    ASSERT_TRUE(overwrite(p, 18, QByteArray("\x02\x02", 2)));
    // Read after the two header bytes were changed, so the comparison with the backup also covers
    // those bytes.
    const QByteArray damaged = contents(p);

    prompter.script({Answer::Ok});
    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
    EXPECT_EQ(out.status, OpenStatus::Opened);
    ASSERT_TRUE(out.repaired);
    EXPECT_EQ(contents(out.backupPath), damaged);
    EXPECT_EQ(Database::open(p)->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 400);
    // The pattern has no extension, so it would also catch "-wal", "-shm" or "-journal" files and
    // a forgotten working copy. Just the repaired file and its backup may remain.
    const QStringList left = QDir(QFileInfo(p).absolutePath()).entryList({QStringLiteral("Copa*")}, QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("Copa.bak"), QStringLiteral("Copa.mdb")}));
}

// A repair that gets nothing out of the file must leave the folder as it found it: the same bytes
// in the file, no backup and no half-made copy.
TEST_F(OpenFileTest, ARepairThatCannotReadTheFileLeavesItAlone)
{
    const QString p = competition(QStringLiteral("Lliga.mdb"));
    // The compacted copy's usual name is taken by a file that must survive.
    ASSERT_TRUE(writeFile(path(QStringLiteral("LligaNew.mdb")), "somebody's file"));
    // Everything after the file header is destroyed (the schema spans several pages): nothing
    // can be read.
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        // The SQLite header takes the first 100 bytes and is kept. The file is therefore still
        // recognised as a database and the repair is offered; without the header it would be
        // reported as a foreign file.
        f.seek(100);
        f.write(QByteArray(size - 100, '\xff'));
    }
    const QByteArray before = [&] {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    prompter.script({Answer::Ok});
    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
    EXPECT_EQ(out.status, OpenStatus::Failed);
    // First the question whether to repair, then the message that the repair failed. No report is
    // shown between them, as there is no repaired copy to describe.
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::OkCancel);
    EXPECT_TRUE(lastMessage().startsWith(Texts::get(9402)));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    QFile other(path(QStringLiteral("LligaNew.mdb")));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("somebody's file"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Lliga.bak"))));
    // "LligaNew.mdb" was taken, so this is the next name a working copy could get. It must not be
    // left behind when the repair fails.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("LligaNew-1.mdb"))));
    EXPECT_FALSE(state().hasOpenFile());
}

TEST_F(OpenFileTest, ARepairNamesTheTablesItCouldNotRecoverWhole)
{
    const QString p = competition(QStringLiteral("Copa.mdb"));
    for (int i = 0; i < 300; ++i)
        addGymnast(p, 10 + i, QStringLiteral("Gimnasta %1").arg(i));
    {
        auto db = Database::open(p);
        // The root page must be asked for while the file is still whole. The connection is closed
        // before the raw write, so that the engine does not work on the file while its bytes are
        // being replaced.
        const int page = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'gim'")).toInt();
        db->close();
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1, so page n begins at (n - 1) * 4096; page 5, for example,
        // begins at byte 16384. The 4096 here must agree with the page size of the fixture files.
        f.seek(static_cast<qint64>(page - 1) * 4096);
        f.write(QByteArray(4096, '\xff'));
    }
    prompter.script({Answer::Ok});
    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
    EXPECT_EQ(out.status, OpenStatus::Opened);
    ASSERT_GE(prompter.asked().size(), 2);
    // What the repaired copy holds is told before it replaces the file.
    EXPECT_EQ(prompter.asked()[1].kind, PromptKind::OkCancel);
    // The table names come last in the report, and here there is one: the damage hit the root of
    // `gim` and no other table. The competition's title, which lives in Dades, is therefore still
    // read correctly below.
    EXPECT_TRUE(prompter.asked()[1].text.endsWith(Texts::get(9408) + QStringLiteral(" gim")));
    EXPECT_EQ(state().TitolCompeticio, QStringLiteral("Trofeu de Primavera"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Copa.bak"))));
}

// The report of a repair lists the user's tables, never the program's own bookkeeping of its
// stored ranks, whether the file is compacted or read past its damage.
TEST_F(OpenFileTest, ARepairReportLeavesOutTheStoredRanksMark)
{
    struct Case {
        const char* name;
        bool destroyTable; // the gymnasts' table itself damaged: read past its damage
    };
    for (const Case c : {Case{"index damaged", false}, Case{"table damaged", true}}) {
        SCOPED_TRACE(c.name);
        resetState();
        prompter.clear();
        // The flag becomes 0 or 1 in the name, so the two rounds use different files and the
        // second does not meet the backup of the first.
        const QString p = competition(QStringLiteral("Copa %1.mdb").arg(c.destroyTable));
        for (int i = 0; i < 300; ++i)
            addGymnast(p, 10 + i, QStringLiteral("Gimnasta %1").arg(i));
        {
            auto db = Database::open(p);
            // The mark is put in before the damage is done, because both ways of repairing must
            // find it in the file. The assertion after it makes sure that there is a mark to be
            // left out of the report.
            installRanksMark(*db);
            ASSERT_TRUE(readRanksMark(*db).has_value());
        }
        if (c.destroyTable) {
            auto db = Database::open(p);
            const int page =
                db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'gim'")).toInt();
            db->close();
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(static_cast<qint64>(page - 1) * 4096);
            f.write(QByteArray(4096, '\xff'));
        } else {
            ASSERT_TRUE(damageIndex(p, QStringLiteral("gim_cognoms")));
        }
        // One answer for the repair question and one for the report that is shown before the
        // repaired copy takes over.
        prompter.script({Answer::Ok, Answer::Ok});
        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
        EXPECT_EQ(out.status, OpenStatus::Opened);
        ASSERT_GE(prompter.asked().size(), 2);
        const QString report = prompter.asked()[1].text;
        // Makes sure that this text really lists the tables with their row counts. Otherwise the
        // next check, that the bookkeeping table is missing from it, would also succeed on an
        // unrelated message.
        EXPECT_TRUE(report.contains(QStringLiteral("Dades : 1"))) << report.toStdString();
        EXPECT_FALSE(report.contains(ranksMarkTable(), Qt::CaseInsensitive)) << report.toStdString();
        // The repaired file keeps its mark.
        EXPECT_TRUE(readRanksMark(*Database::open(p)).has_value());
    }
}

// A competition of the current structure whose tables span several pages: 600 gymnasts,
// 22 judges (one page) and 2000 places of the order of passage.
class DamagedFileTest : public OpenFileTest {
protected:
    // Builds the rows so that each gymnast can be checked without a second list. Number i goes
    // into an empty table as row i, with the name "Gimnasta i" and the club i % 20: gymnast 25 is
    // row 25 and belongs to "Club 5". The repair tests rely on this pattern, so changing it here
    // means changing their queries.
    QString bigCompetition(const QString& name)
    {
        const QString p = path(name);
        createDatabase(DatabaseKind::Competition, p);
        auto db = Database::open(p);
        // One transaction for the 2622 inserts. Without it each insert would be a transaction of
        // its own, with its own journal and disk writes.
        Transaction t(*db);
        for (int i = 1; i <= 600; ++i)
            db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club) VALUES (?, ?, 'Benjamí', ?)"),
                     {i, QStringLiteral("Gimnasta %1").arg(i), QStringLiteral("Club %1").arg(i % 20)});
        for (int i = 1; i <= 22; ++i)
            db->exec(QStringLiteral("INSERT INTO Jutges (Nom, NumJut, NumAparell) VALUES (?, ?, ?)"),
                     {QStringLiteral("Jutgessa %1").arg(i), QStringLiteral("E-%1").arg(i), 1 + i % 4});
        // The places run from 0 to 1999 and the gymnasts' numbers repeat after 600: place 600
        // belongs to number 1 again.
        for (int i = 0; i < 2000; ++i)
            db->exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, OrdrePas) VALUES (?, ?, ?)"),
                     {1 + i % 600, 1 + i % 4, i});
        t.commit();
        return p;
    }
    // Counts through a connection that is already open. The table's name is put into the statement
    // as a quoted identifier, since SQL cannot bind a name as a parameter.
    static int count(Database& db, const QString& table)
    {
        return db.scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoted(table)).toInt();
    }
};

TEST_F(DamagedFileTest, RepairGivesBackEveryRowThatCanStillBeRead)
{
    // Each case damages a fresh file and states what must come back. Kept gymnasts and places are
    // given as ranges, because the number of rows lost with a page depends on how the engine laid
    // them out; where both ends are equal, nothing may be lost.
    struct Case {
        const char* what;
        std::function<bool(const QString&)> damage;
        int gimFrom, gimTo;     // gymnasts kept
        int judges;             // judges kept
        int placesFrom, placesTo;
        QStringList notWhole;   // tables reported as not recovered whole
    };
    const int all = 600;
    const QList<Case> cases = {
        {"a file cut short",
         [](const QString& p) { return truncate(p, contents(p).size() * 6 / 10); }, all, all, 22, 1, 1999,
         {QStringLiteral("Rot")}},
        {"a damaged index root",
         [](const QString& p) {
             // An index holds nothing that is not also in its table, so destroying its root loses
             // no row. No table may be reported as incomplete, and the index has to be there again
             // afterwards.
             return overwrite(p, qint64(rootPage(p, QStringLiteral("gim_Dorsal")) - 1) * pageSize(p),
                              QByteArray(pageSize(p), '\xff'));
         },
         all, all, 22, 2000, 2000, {}},
        {"a damaged first page of a table that spans many",
         [](const QString& p) {
             // The root of a table this large is an inner page that only points to the pages with
             // the rows. The rows are all still in the file and must be found, yet the table is
             // reported, because its tree no longer proves that it is complete.
             return overwrite(p, qint64(rootPage(p, QStringLiteral("gim")) - 1) * pageSize(p),
                              QByteArray(pageSize(p), '\xff'));
         },
         all, all, 22, 2000, 2000, {QStringLiteral("gim")}},
        {"a damaged page among the rows of a table",
         [](const QString& p) {
             // The leftmost page below the root holds the lowest row numbers. Some gymnasts are
             // therefore lost, between 1 and 599 remain, and number 600 survives for the check
             // made at the end of each case.
             const int leaf = firstChildPage(p, rootPage(p, QStringLiteral("gim")));
             // firstChildPage() gives 0 when the root has no pages below it. The damage function
             // then returns false and the test stops there, instead of writing at a negative
             // offset.
             return leaf > 0 && overwrite(p, qint64(leaf - 1) * pageSize(p), QByteArray(pageSize(p), '\0'));
         },
         1, all - 1, 22, 2000, 2000, {QStringLiteral("gim")}},
        {"a broken header on the one page of a table",
         [](const QString& p) {
             // A count of cells that cannot be: the engine refuses the whole page.
             return overwrite(p, qint64(rootPage(p, QStringLiteral("Jutges")) - 1) * pageSize(p) + 3,
                              QByteArray("\xff\xf0", 2));
         },
         all, all, 22, 2000, 2000, {QStringLiteral("Jutges")}},
    };
    state().setLanguage(4);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetState();
        state().setLanguage(4);
        prompter.clear();
        const QString p = bigCompetition(QStringLiteral("Copa%1.mdb").arg(++n));
        // Counted before the damage, to be compared with the repaired file: a repair that saved
        // the rows but forgot an index would otherwise go unnoticed.
        const int indexes = Database::open(p)
                                ->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"))
                                .toInt();
        ASSERT_TRUE(c.damage(p));
        const QByteArray damaged = contents(p);

        // Only the repair question is scripted. The report is a second prompt without a scripted
        // answer, and the repair goes on after it, as the Opened status and the two prompts below
        // show.
        prompter.script({Answer::Ok});
        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());

        ASSERT_EQ(out.status, OpenStatus::Opened) << lastMessage().toStdString();
        ASSERT_EQ(prompter.asked().size(), 2);
        // The question and the report speak the user's language, not the engine's.
        EXPECT_EQ(prompter.asked()[0].text, Texts::get(9420) + QStringLiteral("\t\n") + Texts::get(9405));
        const QString report = prompter.asked()[1].text;
        // The report opens with the place where the damaged file is kept, so the user knows about
        // the backup before reading what was saved.
        EXPECT_TRUE(report.startsWith(Texts::get(90800) + QLatin1Char('\n') + path(QStringLiteral("Copa%1.bak").arg(n))));
        EXPECT_TRUE(report.contains(Texts::get(9424))) << report.toStdString();
        EXPECT_FALSE(report.contains(QLatin1String("malformed")));
        if (c.notWhole.isEmpty())
            EXPECT_FALSE(report.contains(Texts::get(9408)));
        else
            EXPECT_TRUE(report.endsWith(Texts::get(9408) + QLatin1Char(' ') + c.notWhole.join(QStringLiteral(", "))))
                << report.toStdString();

        auto db = Database::open(p);
        EXPECT_TRUE(db->integrityOk());
        const int gim = count(*db, QStringLiteral("gim"));
        EXPECT_GE(gim, c.gimFrom);
        EXPECT_LE(gim, c.gimTo);
        // The count in the report is compared with the rows that are really in the repaired file,
        // not with the expected range, so that the report cannot promise more or less than the
        // file holds.
        EXPECT_TRUE(report.contains(QStringLiteral("\ngim : %1").arg(gim))) << report.toStdString();
        EXPECT_EQ(count(*db, QStringLiteral("Jutges")), c.judges);
        const int places = count(*db, QStringLiteral("Rot"));
        EXPECT_GE(places, c.placesFrom);
        EXPECT_LE(places, c.placesTo);
        EXPECT_EQ(count(*db, QStringLiteral("Dades")), 1);
        // The rows come back whole, under their own row numbers, with the indexes built anew.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim WHERE cognoms = 'Gimnasta ' || Dorsal AND "
                                            "rowid = Dorsal AND Club = 'Club ' || (Dorsal % 20)"))
                      .toInt(),
                  gim);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")).toInt(),
                  indexes);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 600")).toString(),
                  QStringLiteral("Gimnasta 600"));
        // The damaged file is kept byte for byte.
        EXPECT_EQ(contents(path(QStringLiteral("Copa%1.bak").arg(n))), damaged);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Copa%1New.mdb").arg(n))));
    }
}

// The damaged page held the competition's data row: every gymnast, judge and place is kept, the
// row is made again from the program's empty competition (with the team values the user set for
// new competitions) at the file's structure version, the report says which data to enter again,
// and the repaired file opens.
TEST_F(DamagedFileTest, AFileThatLostItsDataRowOpensWithTheRowMadeAgain)
{
    const QString emptyFile = programFolder() + QLatin1Char('/') + competitionTemplateName();
    createDatabase(DatabaseKind::Competition, emptyFile);
    // The user's own team values, 7, 6 and 5. They differ from the NumGm of 4 given to the
    // competition below, so the result shows from which of the two files the new row was made.
    Database::open(emptyFile)->exec(QStringLiteral("UPDATE Dades SET NumGm = 7, NumPar = 6, NumNt = 5"));
    int n = 0;
    for (const int language : {1, 3}) {
        SCOPED_TRACE(language);
        resetState();
        state().setLanguage(language);
        state().ContrasenyaBDCompeticio = QStringLiteral("secret");
        prompter.clear();
        const QString p = bigCompetition(QStringLiteral("Lliga%1.mdb").arg(++n));
        Database::open(p)->exec(QStringLiteral("UPDATE Dades SET Titol = 'Lliga Catalana', NumGm = 4"));
        // The table has a single row, which fits in its root page; overwriting that page loses the
        // row and nothing else.
        ASSERT_TRUE(overwrite(p, qint64(rootPage(p, QStringLiteral("Dades")) - 1) * pageSize(p),
                              QByteArray(pageSize(p), '\xff')));

        prompter.script({Answer::Ok, Answer::Ok});
        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());

        ASSERT_EQ(out.status, OpenStatus::Opened) << lastMessage().toStdString();
        EXPECT_EQ(state().FitxerCompeticio, p);
        ASSERT_EQ(prompter.asked().size(), 2) << lastMessage().toStdString();
        const QString report = prompter.asked()[1].text;
        // The report tells what was saved from the damaged file, hence 0, although the repaired
        // file has one row by the time it is checked: the rebuilt row is announced by the closing
        // text instead.
        EXPECT_TRUE(report.contains(QStringLiteral("\nDades : 0\n"))) << report.toStdString();
        EXPECT_TRUE(report.endsWith(Texts::get(appText::DataRowRebuilt))) << report.toStdString();
        auto db = Database::open(p);
        EXPECT_EQ(count(*db, QStringLiteral("gim")), 600);
        EXPECT_EQ(count(*db, QStringLiteral("Jutges")), 22);
        EXPECT_EQ(count(*db, QStringLiteral("Rot")), 2000);
        ASSERT_EQ(count(*db, QStringLiteral("Dades")), 1);
        // Puts the fields together into one text: model AFEM, version 36, and 7, 6 and 5 as "765".
        // A 4 in the place of the 7 would mean that the lost row had somehow been used.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Model || ' ' || Versio || ' ' || NumGm || NumPar || NumNt FROM Dades"))
                      .toString(),
                  QStringLiteral("AFEM 36 765"));
        // The title was in the lost row and the template cannot supply it. It stays empty for the
        // user to enter again.
        EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Titol FROM Dades")).toString().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Lliga%1.bak").arg(n))));
    }
}

TEST_F(DamagedFileTest, AFileCutShortIsRebuiltFromItsPagesOnlyWhenTheUserAgrees)
{
    const QString p = bigCompetition(QStringLiteral("Copa.mdb"));
    const QByteArray whole = contents(p);
    // Twelve pages: the engine can no longer read the table list.
    const QByteArray cut = whole.left(12 * 4096);
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(cut), cut.size());
    }

    // Repair asked, then the report of what the copy holds: Cancel there changes nothing.
    prompter.script({Answer::Ok, Answer::Cancel});
    OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
    EXPECT_EQ(out.status, OpenStatus::Failed);
    ASSERT_EQ(prompter.asked().size(), 2);
    const QString report = prompter.asked()[1].text;
    EXPECT_EQ(prompter.asked()[1].kind, PromptKind::OkCancel);
    EXPECT_TRUE(report.contains(Texts::get(90801))) << report.toStdString();
    EXPECT_TRUE(report.contains(Texts::get(90803))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("gim : "))) << report.toStdString();
    // The refusal must leave the cut file exactly as it was, with neither a backup nor a working
    // copy beside it. The second opening below then starts from the same bytes.
    EXPECT_EQ(contents(p), cut);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Copa.bak"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("CopaNew.mdb"))));
    EXPECT_FALSE(state().hasOpenFile());

    // OK: the rebuilt copy takes the file's place and the cut file is kept as it was.
    prompter.clear();
    prompter.script({Answer::Ok, Answer::Ok});
    out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
    EXPECT_TRUE(out.repaired);
    EXPECT_EQ(contents(path(QStringLiteral("Copa.bak"))), cut);
    auto db = Database::open(p);
    EXPECT_TRUE(db->integrityOk());
    // How many rows lie in the first twelve pages depends on the engine's layout, so no exact
    // number is expected, just that something was saved.
    const int rows = count(*db, QStringLiteral("gim")) + count(*db, QStringLiteral("Rot")) +
                     count(*db, QStringLiteral("Jutges"));
    EXPECT_GT(rows, 0) << report.toStdString();
    // `report` is the text of the first, cancelled run. The second run repairs the same bytes, so
    // the number announced then must be the number of rows found in the file now.
    EXPECT_TRUE(report.contains(QStringLiteral("Rot : %1").arg(count(*db, QStringLiteral("Rot")))))
        << report.toStdString();
}

TEST_F(DamagedFileTest, ASchemaThatLostTablesIsCompletedAndTheirRowsFound)
{
    const QString p = bigCompetition(QStringLiteral("Copa.mdb"));
    const QStringList tables = Database::open(p)->tables();
    // The schema spans several pages; the first of them below its root is destroyed.
    const int lost = firstChildPage(p, 1);
    ASSERT_GT(lost, 1);
    ASSERT_TRUE(overwrite(p, qint64(lost - 1) * pageSize(p), QByteArray(pageSize(p), '\0')));

    prompter.script({Answer::Ok});
    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());

    ASSERT_EQ(out.status, OpenStatus::Opened) << lastMessage().toStdString();
    auto db = Database::open(p);
    EXPECT_TRUE(db->integrityOk());
    // Every table is back; the opening adds the mark of the stored ranks.
    QStringList after = db->tables();
    // The mark is not in the list taken before the damage. Taking it out makes the two lists
    // comparable, and the returned true confirms that it had been added.
    EXPECT_TRUE(after.removeOne(ranksMarkTable()));
    EXPECT_EQ(after, tables);
    EXPECT_EQ(count(*db, QStringLiteral("gim")), 600);
    EXPECT_EQ(count(*db, QStringLiteral("Jutges")), 22);
    EXPECT_EQ(count(*db, QStringLiteral("Rot")), 2000);
    EXPECT_EQ(count(*db, QStringLiteral("Dades")), 1);
    // bigCompetition() sets no title, so the state is compared with what the repaired file holds
    // and not with a fixed text.
    EXPECT_EQ(state().TitolCompeticio, db->scalar(QStringLiteral("SELECT Titol FROM Dades")).toString());
}

TEST_F(DamagedFileTest, CompanionFilesOfAShortNameStayInItsFolder)
{
    // With fewer than five characters, cutting the last four would reach into the folder's name:
    // "compes/ab" would give "compe.bak" beside the folder.
    QDir().mkpath(path(QStringLiteral("compes")));
    // These two files stand exactly where wrongly cut names would lead. If the repair reached into
    // the folder's name, it would touch them, and the comparison of their contents after the loop
    // would show it.
    ASSERT_TRUE(writeFile(path(QStringLiteral("compe.bak")), "somebody's file"));
    ASSERT_TRUE(writeFile(path(QStringLiteral("compeNew.mdb")), "somebody else's file"));
    for (const QString& name : {QStringLiteral("ab"), QStringLiteral("a.b"), QStringLiteral("abcd")}) {
        SCOPED_TRACE(name.toStdString());
        resetState();
        prompter.clear();
        const QString p = bigCompetition(QStringLiteral("compes/") + name);
        ASSERT_TRUE(damageIndex(p, QStringLiteral("gim_Dorsal")));
        const QByteArray damaged = contents(p);

        prompter.script({Answer::Ok});
        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());

        ASSERT_EQ(out.status, OpenStatus::Opened) << lastMessage().toStdString();
        // For names this short the ending is added, not exchanged: "a.b" gives "a.b.bak", whereas
        // "Copa.mdb" gives "Copa.bak".
        EXPECT_EQ(out.backupPath, path(QStringLiteral("compes/") + name + QStringLiteral(".bak")));
        EXPECT_EQ(contents(out.backupPath), damaged);
        EXPECT_EQ(state().FitxerCompeticio, p);
        auto db = Database::open(p);
        EXPECT_TRUE(db->integrityOk());
        EXPECT_EQ(count(*db, QStringLiteral("gim")), 600);
    }
    EXPECT_EQ(contents(path(QStringLiteral("compe.bak"))), QByteArray("somebody's file"));
    EXPECT_EQ(contents(path(QStringLiteral("compeNew.mdb"))), QByteArray("somebody else's file"));
    QStringList beside = QDir(path(QString())).entryList(QDir::Files | QDir::NoDotAndDotDot);
    // The settings file may appear in the test's folder while the program works and says nothing
    // about the repair, so it is taken out before the list is compared.
    beside.removeAll(QStringLiteral("settings.ini"));
    EXPECT_EQ(beside, (QStringList{QStringLiteral("compe.bak"), QStringLiteral("compeNew.mdb")}));
    EXPECT_EQ(QDir(path(QStringLiteral("compes"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("a.b"), QStringLiteral("a.b.bak"), QStringLiteral("ab"),
                           QStringLiteral("ab.bak"), QStringLiteral("abcd"), QStringLiteral("abcd.bak")}));
}

// Uses the standard hooks, with which the message names the missing object: a table by its name, a
// field as "table.field". The files claim version 36, so each object removed here is one that
// their structure must have.
TEST_F(OpenFileTest, AFileLackingATableOrFieldOfItsStructureIsRefusedNamingIt)
{
    struct Case {
        const char* change;
        const char* named;
    };
    const Case cases[] = {
        {"DROP TABLE Grups", "Grups"},
        {"DROP TABLE Horari", "Horari"},
        {"DROP TABLE Tasques", "Tasques"},
        {"DROP TABLE Baixes", "Baixes"},
        {"DROP TABLE PenEquip", "PenEquip"},
        {"DROP TABLE Entrenador", "Entrenador"},
        {"ALTER TABLE Rot DROP COLUMN Control", "Rot.Control"},
        {"ALTER TABLE gim DROP COLUMN Categoria", "gim.Categoria"},
        {"ALTER TABLE gim DROP COLUMN Total", "gim.Total"},
        {"ALTER TABLE Dades DROP COLUMN Titol", "Dades.Titol"},
    };
    // One object is removed from a fresh file in each round, so the message has exactly one name
    // to give.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        resetState();
        prompter.clear();
        const QString p = competition(QStringLiteral("Falta.mdb"));
        Database::open(p)->exec(QString::fromLatin1(c.change));
        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), standardOpenHooks(state()));
        EXPECT_EQ(out.status, OpenStatus::Failed);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        EXPECT_EQ(lastMessage(), Texts::join({Texts::get(42).toUpper(), QString::fromLatin1(c.named)}));
        EXPECT_FALSE(state().hasOpenFile());
    }
    // What an older version did not have yet is no fault: the upgrade adds it.
    DadesFixture old;
    // At version 20 the field QAfa is not yet part of the structure. Its absence must lead to the
    // upgrade and not to the refusal; the last check finds the field in the upgraded file.
    old.versio = 20;
    const QString p = competition(QStringLiteral("Antiga.mdb"), old);
    resetState();
    prompter.clear();
    EXPECT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state(), standardOpenHooks(state())).status, OpenStatus::Opened);
    EXPECT_TRUE(Database::open(p)->hasColumn(QStringLiteral("gim"), QStringLiteral("QAfa")));
}

TEST_F(OpenFileTest, AFileWithoutItsVersionTakesTheVersionItsStructureShows)
{
    const QString p = competition(QStringLiteral("SenseVersio.mdb"));
    {
        auto db = Database::open(p);
        // This judge shows whether the version was judged correctly. If the file were taken for an
        // old one, the upgrade would see "E-1" as a difficulty seat and rename it.
        db->exec(QStringLiteral("INSERT INTO Jutges (Nom, NumJut, NumAparell) VALUES ('Vidal', 'E-1', 1)"));
        db->exec(QStringLiteral("ALTER TABLE Dades DROP COLUMN Versio"));
    }
    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), standardOpenHooks(state()));
    EXPECT_EQ(out.status, OpenStatus::Opened);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Information);
    // The file still opens, and this is information and not an error: it gives the file's name and
    // the version worked out for it, 36.
    EXPECT_EQ(lastMessage(), Texts::get(90000).arg(QStringLiteral("SenseVersio.mdb")).arg(36));
    auto db = Database::open(p);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 36);
    // The seats of a file already at the newest structure are not renamed again.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NumJut FROM Jutges WHERE Nom = 'Vidal'")).toString(), QStringLiteral("E-1"));
}

TEST_F(OpenFileTest, AFileOfANewerProgramIsLeftByteForByte)
{
    struct Case {
        QString model;
        int versio;
    };
    // Each kind of file has its own newest version, 36 for a competition and 10 for a query. The
    // two cases lie one above these, the closest a newer file can be.
    for (const Case& c : {Case{QStringLiteral("AFEM"), 37}, Case{QStringLiteral("CFEM"), 11}}) {
        SCOPED_TRACE(c.versio);
        resetState();
        prompter.clear();
        calls.clear();
        DadesFixture fixture;
        fixture.model = c.model;
        fixture.versio = c.versio;
        const QString p = competition(QStringLiteral("Futur.mdb"), fixture);
        addGymnast(p, 10, QStringLiteral("Puig, Anna"));
        addGymnast(p, 11, QString()); // a row the clean-up would delete
        const QByteArray before = contents(p);
        OpenHooks hooks = recordingHooks();
        // The recorder is given the standard hooks' newest version, so the file's version can be
        // compared with the program's while the calls are still noted.
        hooks.newestVersion = standardOpenHooks(state()).newestVersion;

        // The first round opens as from the dialog, the second as from the recent list. Both paths
        // must refuse the file before they upgrade or clean anything.
        for (int reopen = 0; reopen < 2; ++reopen) {
            prompter.clear();
            const OpenOutcome out = reopen ? reopenRecentFile(0, p, state(), hooks)
                                           : OBRIRCOMPETICIO(p, OpenMode::Normal, state(), hooks);
            EXPECT_EQ(out.status, OpenStatus::Refused);
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
            EXPECT_EQ(lastMessage(), Texts::get(9302).arg(QStringLiteral("Futur.mdb")).arg(c.versio));
            EXPECT_EQ(contents(p), before);
            EXPECT_FALSE(state().hasOpenFile());
            EXPECT_FALSE(calls.contains(QStringLiteral("upgrade")));
            EXPECT_FALSE(calls.contains(QStringLiteral("census")));
        }
    }
}

// The opening itself needs these three tables and two fields of a competition. The recording hooks
// show that it checks for them before the upgrade is called, and the message here carries no name.
TEST_F(OpenFileTest, ACompetitionWithoutTheObjectsOpeningWorksOnIsRefused)
{
    const QStringList removals = {
        QStringLiteral("DROP TABLE gim"),
        QStringLiteral("DROP TABLE Rot"),
        QStringLiteral("DROP TABLE Jutges"),
        QStringLiteral("DROP INDEX gim_Dorsal; ALTER TABLE gim DROP COLUMN Dorsal"),
        QStringLiteral("DROP INDEX gim_cognoms; ALTER TABLE gim DROP COLUMN cognoms"),
    };
    for (const QString& removal : removals) {
        SCOPED_TRACE(removal.toStdString());
        resetState();
        prompter.clear();
        calls.clear();
        const QString p = competition(QStringLiteral("Incompleta.mdb"));
        if (!removal.contains(QLatin1String("gim;")) && removal != QLatin1String("DROP TABLE gim"))
            addGymnast(p, QVariant(), QStringLiteral("Sense número"));
        // The index has to go first: SQLite refuses to drop a column that an index still uses.
        // This is why two of the removals consist of two statements.
        Database::open(p)->execScript(removal);
        const QByteArray before = contents(p);

        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), recordingHooks());

        EXPECT_EQ(out.status, OpenStatus::Failed);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        EXPECT_EQ(prompter.asked()[0].title, Texts::get(50));
        EXPECT_EQ(lastMessage(), Texts::get(42).toUpper());
        // The comparison of the bytes shows that the lack was found before anything was written,
        // including the no-group row that an opening adds.
        EXPECT_EQ(contents(p), before);
        EXPECT_FALSE(state().hasOpenFile());
        EXPECT_TRUE(calls.isEmpty());
    }
    // A query has none of them and opens.
    DadesFixture query;
    query.model = QStringLiteral("CFEM");
    query.versio = 10;
    const QString q = competition(QStringLiteral("Rànquing.mdb"), query);
    Database::open(q)->execScript(QStringLiteral("DROP TABLE Rot; DROP TABLE Jutges"));
    EXPECT_EQ(OBRIRCOMPETICIO(q, OpenMode::Normal, state()).status, OpenStatus::Opened);
}

TEST_F(OpenFileTest, ARepairThatFailsSaysWhyInTheUsersLanguage)
{
    const QString p = competition(QStringLiteral("Lliga.mdb"));
    ASSERT_TRUE(overwrite(p, 100, QByteArray(contents(p).size() - 100, '\xff')));
    // The same damaged file serves for each language. That works only because a failed repair
    // leaves it unchanged, so each round meets the same damage.
    for (int language = 1; language <= Texts::Languages; ++language) {
        SCOPED_TRACE(language);
        state().setLanguage(language);
        prompter.clear();
        prompter.script({Answer::Ok});
        EXPECT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state()).status, OpenStatus::Failed);
        ASSERT_EQ(prompter.asked().size(), 2);
        EXPECT_EQ(prompter.asked()[0].text, Texts::get(9420) + QStringLiteral("\t\n") + Texts::get(9405));
        EXPECT_EQ(lastMessage(), Texts::join({Texts::get(9402), Texts::get(9421)}));
        // The engine's messages are in English and speak of a "database". Finding that word in a
        // prompt would mean that the engine's text had reached the user instead of the program's
        // own.
        for (const auto& asked : prompter.asked())
            EXPECT_FALSE(asked.text.contains(QLatin1String("database"))) << asked.text.toStdString();
    }
    // The engine's own words are kept in the error log.
    const QStringList logs = QDir(programFolder()).entryList({QStringLiteral("*.log")}, QDir::Files);
    ASSERT_FALSE(logs.isEmpty());
    const QByteArray logged = contents(programFolder() + QLatin1Char('/') + logs.first());
    EXPECT_TRUE(logged.contains("Lliga.mdb")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("database")) << logged.toStdString();
}

TEST_F(OpenFileTest, AFileLockedByAnotherComputerIsNeitherOpenedNorRepaired)
{
    const QString p = competition(QStringLiteral("Compartida.mdb"));
    auto other = Database::open(p);
    // An exclusive transaction on a second connection keeps other connections from reading the
    // file, as another computer at work on a shared file might.
    other->exec(QStringLiteral("BEGIN EXCLUSIVE"));

    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());

    EXPECT_EQ(out.status, OpenStatus::Failed);
    // A single error and no repair question: a file in use cannot be read for the moment but is
    // not damaged, and replacing it by a repaired copy would take it away from whoever is writing.
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(lastMessage(), Texts::get(9403));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Compartida.bak"))));
    EXPECT_FALSE(state().hasOpenFile());
    // Gives the lock back before the test ends, so that nothing holds the file when the folder is
    // cleared up.
    other->exec(QStringLiteral("ROLLBACK"));
}

TEST_F(OpenFileTest, OptionsAreReadByTheFileVersion)
{
    // Every option set on, at versions on both sides of its threshold.
    const QVariantMap on = {{QStringLiteral("Desempat"), 1},           {QStringLiteral("Qualificacio"), 1},
                            {QStringLiteral("AgeFig"), 1},             {QStringLiteral("NotaMaximaD"), 7.5},
                            {QStringLiteral("NotaMaximaE"), 9},        {QStringLiteral("NotaEDeduccio"), -1},
                            {QStringLiteral("ValorApaAfa"), 3},        {QStringLiteral("GlobalConcurs"), 1},
                            {QStringLiteral("SelNotesIndividual"), 1}, {QStringLiteral("NumNotesIndividual"), 3},
                            {QStringLiteral("Concurs"), 6}};
    // The values expected at one version. The file at version 31, for example, stores NotaMaximaD
    // as 7.5 and NotaMaximaE as 9, yet 0 and 10 are expected, while at 32 the stored values count.
    // Neighbouring cases such as 20 and 21 or 31 and 32 pin a threshold exactly.
    struct Case {
        int versio;
        bool desempat, qualificacio, ageFig;
        float maxD, maxE;
        bool deduccio;
        int apaAfa, global;
    };
    const QList<Case> cases = {
        {20, false, false, false, 0.0F, 10.0F, false, 0, 1},
        {21, true, false, false, 0.0F, 10.0F, false, 0, 1},
        {15, false, false, false, 0.0F, 10.0F, false, 0, 0},
        {31, true, true, true, 0.0F, 10.0F, false, 0, 1},
        {32, true, true, true, 7.5F, 9.0F, false, 0, 1},
        {34, true, true, true, 7.5F, 9.0F, true, 0, 1},
        {36, true, true, true, 7.5F, 9.0F, true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versio);
        resetState();
        state().ContrasenyaBDCompeticio = QStringLiteral("secret");
        DadesFixture fixture;
        fixture.versio = c.versio;
        // The fixture adds the fields even to versions that did not have them. It is thus the
        // version number that decides whether an option is read, not whether the field exists.
        fixture.values = on;
        const QString p = competition(QStringLiteral("v%1.mdb").arg(c.versio), fixture);
        ASSERT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state()).status, OpenStatus::Opened);
        const ProgramState& s = state();
        EXPECT_EQ(s.OpcioDesempat, c.desempat);
        EXPECT_EQ(s.OpcioQualificacio, c.qualificacio);
        EXPECT_EQ(s.OpcioAgeFig, c.ageFig);
        EXPECT_FLOAT_EQ(s.OpcioNotaMaximaD, c.maxD);
        EXPECT_FLOAT_EQ(s.OpcioNotaMaximaE, c.maxE);
        EXPECT_EQ(s.OpcioNotaEDeduccio, c.deduccio);
        EXPECT_EQ(s.OpcioValorApaAfa, c.apaAfa);
        EXPECT_EQ(s.OpcioGlobalConcurs, c.global);
        // Needs no column in the table of cases: of the versions listed, 31 and above give true,
        // and 15, 20 and 21 give false.
        EXPECT_EQ(s.OpcioSelNotesIndividual, c.versio > 29);
        // The same at each version in the list, the lowest included, so this value does not wait
        // for a threshold as the options above do.
        EXPECT_EQ(s.ModeSalt, 3);
    }
}

TEST_F(OpenFileTest, OptionsBeyondTheirRangeAreHeldAtTheirLimits)
{
    // Stored numbers too large for the option's type never wrap round into a believable
    // option ("65538" into 2).
    DadesFixture fixture;
    // 65538 is 65536 + 2, so cutting it to 16 bits would give 2, a believable team size. The two
    // marks fit in a double but not in a float, where a plain conversion would give infinity.
    fixture.values = {{QStringLiteral("ValorApaAfa"), QStringLiteral("99999")},
                      {QStringLiteral("NumNt"), QStringLiteral("65538")},
                      {QStringLiteral("NotaMaximaD"), QStringLiteral("9e307")},
                      {QStringLiteral("NotaMaximaE"), QStringLiteral("-9e307")}};
    const QString p = competition(QStringLiteral("range.mdb"), fixture);
    auto db = Database::open(p);
    // The options are read directly, without opening the competition, so the limits are checked
    // before the state takes the values over.
    DadesOptions o = readDadesOptions(*db);
    EXPECT_EQ(o.valorApaAfa, std::optional<qint16>(std::numeric_limits<qint16>::max()));
    // 32767, the largest value of the type: a number too large is held there and neither wrapped
    // nor refused.
    EXPECT_EQ(o.numNt, std::numeric_limits<qint16>::max());
    ASSERT_TRUE(o.notaMaximaD && o.notaMaximaE);
    // The exact limit is left open. What counts is that the value stays finite and clearly large,
    // with its sign, so that later sums and comparisons still work.
    EXPECT_TRUE(std::isfinite(*o.notaMaximaD) && *o.notaMaximaD >= 1.0e6F);
    EXPECT_TRUE(std::isfinite(*o.notaMaximaE) && *o.notaMaximaE <= -1.0e6F);
    // A version beyond every integer is the newest there is, not a negative one.
    db->exec(QStringLiteral("UPDATE Dades SET Versio = '2147483648'"));
    EXPECT_EQ(readDadesOptions(*db).versio, std::numeric_limits<int>::max());
}

TEST_F(OpenFileTest, OptionsTheOldVersionLacksTakeTheUpgradedValues)
{
    DadesFixture fixture;
    fixture.versio = 5; // no "Codi=<2005", no best-scores options yet
    const QString p = competition(QStringLiteral("old.mdb"), fixture);
    state().OpcioCodi2005 = false;
    state().OpcioNumNotesEquips = 99;
    OpenHooks hooks;
    // A small upgrade of the test's own. It adds the missing fields and fills them, so the opening
    // can get these values only by reading the options again after the hook has returned.
    hooks.upgrade = [](const QString& file, bool) {
        auto db = Database::open(file);
        // The name holds "=" and "<" and must stand in quotes to be an SQL identifier. The default
        // fills the row that is already there with 1, hence the true expected below.
        db->exec(QStringLiteral("ALTER TABLE Dades ADD COLUMN \"Codi=<2005\" INTEGER DEFAULT 1"));
        for (const char* f : {"SelNotesIndividual", "NumNotesIndividual", "SelNotesEquips", "NumNotesEquips"})
            db->exec(QStringLiteral("ALTER TABLE Dades ADD COLUMN %1 INTEGER").arg(QString::fromLatin1(f)));
        // The version must be raised together with the fields, because options are read by the
        // file's version: left at 5, the new fields would not be looked at.
        db->exec(QStringLiteral("UPDATE Dades SET Versio = 36, NumNotesIndividual = 3, NumNotesEquips = 10, "
                                "SelNotesIndividual = 0, SelNotesEquips = 0"));
        return UpgradeResult{true, 36};
    };
    ASSERT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state(), hooks).status, OpenStatus::Opened);
    EXPECT_TRUE(state().OpcioCodi2005);
    EXPECT_EQ(state().OpcioNumNotesEquips, 10);
    EXPECT_EQ(state().OpcioNumNotesIndividual, 3);
}

// The failure comes after the former file has been given up, so at the end neither file is open.
// The new one must not appear in the recent list, and the menus must be brought up to date for a
// program without an open file.
TEST_F(OpenFileTest, AFileTheUpgradeCannotBringUpToDateIsNotLeftOpen)
{
    const QString open = competition(QStringLiteral("open.mdb"));
    ASSERT_EQ(OBRIRCOMPETICIO(open, OpenMode::Normal, state()).status, OpenStatus::Opened);
    DadesFixture fixture;
    fixture.versio = 12;
    const QString p = competition(QStringLiteral("old.mdb"), fixture);
    upgradeResult = {false, 17};

    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), recordingHooks());

    EXPECT_EQ(out.status, OpenStatus::Failed);
    EXPECT_EQ(lastMessage(), Texts::get(9401).arg(17));
    EXPECT_FALSE(state().hasOpenFile());
    EXPECT_TRUE(state().TitolCompeticio.isEmpty());
    EXPECT_FALSE(calls.contains(QStringLiteral("recent ") + p));
    // The last call has to be the one that refreshes the menus, so that they show the state after
    // the file was closed again.
    EXPECT_EQ(calls.last(), QStringLiteral("menus"));
}

TEST_F(OpenFileTest, RowsThatAreNoGymnastsGoUnlessAnotherComputerMayBeTypingThem)
{
    for (const auto& [role, cleaned] :
         {std::pair{QString(), true}, std::pair{QStringLiteral("1"), true}, std::pair{QStringLiteral("2"), false},
          std::pair{QStringLiteral("3"), false}}) {
        SCOPED_TRACE(role.toStdString());
        resetState();
        // The role of this computer among several working on the same competition. With no role or
        // role 1 the opening cleans up; with roles 2 and 3 the rows are left, since they may be
        // half typed elsewhere.
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), role);
        const QString p = competition(QStringLiteral("role%1.mdb").arg(role));
        addGymnast(p, 10, QStringLiteral("Puig, Anna"));
        addGymnast(p, 11, QString());
        // An empty name above and a null one here must be treated alike. Of the five rows these
        // two go, which leaves 3; the two rows without a number, one null and one empty, are kept.
        addGymnast(p, 12, QVariant());
        addGymnast(p, QVariant(), QStringLiteral("Sense número"));
        addGymnast(p, QStringLiteral(""), QStringLiteral("Número buit"));
        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state());
        ASSERT_EQ(out.status, OpenStatus::Opened);
        // The gymnasts without a number stay, to be numbered by the organizer.
        EXPECT_EQ(countRows(p, QStringLiteral("gim")), cleaned ? 3 : 5);
        EXPECT_EQ(out.gimRowsRemoved, cleaned ? 2 : 0);
    }
}

TEST_F(OpenFileTest, TheFileAlreadyOpenIsNotReadAgain)
{
    const QString p = competition(QStringLiteral("Trofeu.mdb"));
    ASSERT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state()).status, OpenStatus::Opened);
    // A value the file does not hold. Reading the options again would overwrite it, so finding 42
    // afterwards proves that the file was left alone.
    state().OpcioNumGm = 42;
    calls.clear();
    EXPECT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state(), recordingHooks()).status, OpenStatus::Unchanged);
    EXPECT_EQ(reopenRecentFile(2, p, state(), recordingHooks()).status, OpenStatus::Unchanged);
    EXPECT_EQ(state().OpcioNumGm, 42);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// In the copy mode the chosen file is looked at but does not become the open one. The result
// carries what the copy dialog needs: the name in capitals without the folder, and whether the
// classification box can be used and is ticked.
TEST_F(OpenFileTest, CopyModePicksTheSourceWithoutOpeningIt)
{
    const QString open = competition(QStringLiteral("open.mdb"));
    ASSERT_EQ(OBRIRCOMPETICIO(open, OpenMode::Normal, state()).status, OpenStatus::Opened);

    struct Case {
        int versio;
        int qualificacio;
        bool enabled, ticked;
    };
    // At version 21 the file stores the value 1 too, but that version is too old for the option,
    // so the box is neither enabled nor ticked.
    for (const Case& c : {Case{36, 1, true, true}, Case{36, 0, true, false}, Case{21, 1, false, false}}) {
        SCOPED_TRACE(c.versio);
        DadesFixture fixture;
        fixture.versio = c.versio;
        fixture.values = {{QStringLiteral("Qualificacio"), c.qualificacio}};
        const QString p = competition(QStringLiteral("Classificatori.mdb"), fixture);
        addGymnast(p, 10, QString());
        const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Copy, state(), recordingHooks());
        EXPECT_EQ(out.status, OpenStatus::Chosen);
        EXPECT_EQ(out.upperName, QStringLiteral("CLASSIFICATORI.MDB"));
        EXPECT_EQ(out.classifyEnabled, c.enabled);
        EXPECT_EQ(out.classifyTicked, c.ticked);
        EXPECT_EQ(state().FitxerCompeticio, open);
        // The row has no name, so the clean-up would have removed it: a source for a copy is not
        // cleaned.
        EXPECT_EQ(countRows(p, QStringLiteral("gim")), 1);
    }
    EXPECT_TRUE(calls.isEmpty());

    // A query cannot be copied into a competition, nor chosen for an inscription.
    DadesFixture query;
    query.model = QStringLiteral("CFEM");
    const QString q = competition(QStringLiteral("query.mdb"), query);
    for (OpenMode mode : {OpenMode::Copy, OpenMode::Inscription}) {
        prompter.clear();
        EXPECT_EQ(OBRIRCOMPETICIO(q, mode, state()).status, OpenStatus::Refused);
        EXPECT_EQ(lastMessage(), QStringLiteral("AQUEST FITXER ") + Texts::get(57).toUpper() + QLatin1Char('.'));
    }
}

// Covers the three ways through the inscription mode: another file with the answer No, the file
// already open, and another file with the answer Yes. Only the last changes the open file.
TEST_F(OpenFileTest, InscriptionModeAsksBeforeChangingTheOpenFile)
{
    const QString open = competition(QStringLiteral("open.mdb"));
    ASSERT_EQ(OBRIRCOMPETICIO(open, OpenMode::Normal, state()).status, OpenStatus::Opened);
    const QString p = competition(QStringLiteral("Altra.mdb"));

    prompter.script({Answer::No});
    OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Inscription, state());
    // No does not cancel the choice. The path is still given back for the inscription, while the
    // competition that was open stays open.
    EXPECT_EQ(out.status, OpenStatus::Chosen);
    EXPECT_EQ(out.path, p);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::YesNo);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(59));
    EXPECT_EQ(prompter.asked()[0].title, Texts::get(60));
    EXPECT_EQ(state().FitxerCompeticio, open);

    // The open file itself is chosen without a question.
    prompter.clear();
    EXPECT_EQ(OBRIRCOMPETICIO(open, OpenMode::Inscription, state()).status, OpenStatus::Chosen);
    EXPECT_TRUE(prompter.asked().isEmpty());

    prompter.script({Answer::Yes});
    state().PosicioLlistat = 9;
    out = OBRIRCOMPETICIO(p, OpenMode::Inscription, state());
    EXPECT_EQ(out.status, OpenStatus::Opened);
    EXPECT_EQ(state().FitxerCompeticio, p);
    EXPECT_EQ(state().PosicioLlistat, 0);
}

// With ranks per category, the entry for all categories (text 9) makes no sense as the selection
// and is cleared. -1 in the file counts as on; with 0 the selection is kept.
TEST_F(OpenFileTest, PerCategoryRanksLeaveTheAllCategoriesEntry)
{
    state().CategoriaSeleccionada = Texts::get(9);
    DadesFixture fixture;
    fixture.values = {{QStringLiteral("RanquinCat"), -1}};
    ASSERT_EQ(OBRIRCOMPETICIO(competition(QStringLiteral("a.mdb"), fixture), OpenMode::Normal, state()).status,
              OpenStatus::Opened);
    EXPECT_TRUE(state().CategoriaSeleccionada.isEmpty());

    state().CategoriaSeleccionada = Texts::get(9);
    fixture.values = {{QStringLiteral("RanquinCat"), 0}};
    ASSERT_EQ(OBRIRCOMPETICIO(competition(QStringLiteral("b.mdb"), fixture), OpenMode::Normal, state()).status,
              OpenStatus::Opened);
    EXPECT_EQ(state().CategoriaSeleccionada, Texts::get(9));
}

TEST_F(OpenFileTest, ReopeningAMissingRecentFileDropsItsEntryAndKeepsTheOpenFile)
{
    const QString open = competition(QStringLiteral("open.mdb"));
    ASSERT_EQ(OBRIRCOMPETICIO(open, OpenMode::Normal, state()).status, OpenStatus::Opened);
    const QString gone = path(QStringLiteral("esborrada.mdb"));

    const OpenOutcome out = reopenRecentFile(2, gone, state(), recordingHooks());

    EXPECT_EQ(out.status, OpenStatus::Failed);
    // The order is needed: the hook drops whatever entry is on top, so entry 2 has to be moved
    // there first. The other way round a valid entry would be lost.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("top 2"), QStringLiteral("drop")}));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].title, Texts::get(46));
    EXPECT_EQ(lastMessage(), Texts::get(44) + QStringLiteral("\n\n") + Texts::get(31) + QLatin1Char(' ') +
                                 gone.toUpper() + Texts::get(45));
    EXPECT_EQ(state().FitxerCompeticio, open);
}

TEST_F(OpenFileTest, ReopeningARecentFileOpensItInItsOwnOrder)
{
    const QString p = competition(QStringLiteral("Trofeu.mdb"));
    addGymnast(p, 12, QString()); // a row without a name, which the clean-up takes away
    state().PosicioLlistat = 3;
    const OpenOutcome out = reopenRecentFile(1, p, state(), recordingHooks());
    EXPECT_EQ(out.status, OpenStatus::Opened);
    EXPECT_EQ(state().FitxerCompeticio, p);
    EXPECT_EQ(state().PosicioLlistat, 0);
    EXPECT_EQ(countRows(p, QStringLiteral("gim")), 0);
    // Differs from an opening through the dialog: the entry is moved to the top first, and no
    // "recent" call follows the census, since the file is in the list already.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("top 1"), QStringLiteral("upgrade"), QStringLiteral("census"),
                                  QStringLiteral("menus"), QStringLiteral("options")}));

    // An entry whose file was replaced by one of another discipline is refused, not opened.
    resetState();
    DadesFixture fixture;
    fixture.model = QStringLiteral("ARIT");
    const QString rit = competition(QStringLiteral("rit.mdb"), fixture);
    EXPECT_EQ(reopenRecentFile(0, rit, state()).status, OpenStatus::Refused);
    EXPECT_FALSE(state().hasOpenFile());
}

// The recent list offers the repair where the dialog does not. The repair succeeds, as the file is
// a sound database, but the result still lacks the competition's tables and must not lead to a
// second repair.
TEST_F(OpenFileTest, ReopeningOffersTheRepairForAFileThatIsNotOurs)
{
    const QString p = path(QStringLiteral("stranger.mdb"));
    Database::open(p, {}, Database::Mode::Create)->exec(QStringLiteral("CREATE TABLE t (a)"));
    prompter.script({Answer::Ok});
    const OpenOutcome out = reopenRecentFile(0, p, state());
    EXPECT_EQ(out.status, OpenStatus::Failed);
    // One repair, then the file is reported as none of ours.
    ASSERT_EQ(prompter.asked().size(), 3);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::OkCancel);
    EXPECT_EQ(prompter.asked()[2].text, Texts::get(42).toUpper());
    // The backup stays although the opening failed: the file was replaced by its repaired copy,
    // and the one found at first must not disappear.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("stranger.bak"))));
    EXPECT_FALSE(state().hasOpenFile());
}

TEST_F(OpenFileTest, TheNoGroupRowFollowsTheLanguage)
{
    const QString p = competition(QStringLiteral("grups.mdb"));
    {
        auto db = Database::open(p);
        // The first is the English no-group name, the second a group of the user's. Only the
        // former may be translated.
        db->exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('(None)'), ('Matí')"));
    }
    // Set directly, without opening the file: the function takes the file from the state, and an
    // opening would have translated the groups already.
    state().FitxerCompeticio = p;
    TraduirGrupsCompeticio(state());
    auto db = Database::open(p);
    const auto rows = db->select(QStringLiteral("SELECT Grup FROM Grups ORDER BY Grup"));
    ASSERT_EQ(rows.size(), 2u);
    // The parenthesis sorts before the letters, so the no-group row comes first. There are still
    // two rows: the English name was replaced and no second no-group row was added.
    EXPECT_EQ(rows[0].text(QStringLiteral("Grup")), QStringLiteral("(Cap)"));
    EXPECT_EQ(rows[1].text(QStringLiteral("Grup")), QStringLiteral("Matí"));
}

TEST(OpenDialogTextsTest, TitleAndModeFollowTheCaller)
{
    // A plain TEST without the fixture, so it has to reset the shared state and the language
    // itself, both here and at its end.
    resetState();
    state().setLanguage(3);
    EXPECT_EQ(openDialogTitle(OpenMode::Copy), QStringLiteral("Copy Competition"));
    EXPECT_EQ(openDialogTitle(OpenMode::Inscription), QStringLiteral("Open Competition"));
    EXPECT_EQ(openDialogTitle(OpenMode::Normal), QStringLiteral("Open Competition or Query"));
    EXPECT_TRUE(openDialogFilter().contains(QStringLiteral("*.mdb")));
    EXPECT_EQ(openModeFor(state(), true), OpenMode::Inscription);
    state().ObrirPerCopiar = 1;
    // The same second argument as above gave the inscription mode; a pending copy takes precedence
    // over it.
    EXPECT_EQ(openModeFor(state(), true), OpenMode::Copy);
    state().setLanguage(1);
    resetState();
}

} // namespace

namespace {

// A competition whose write was cut off by a kill: gymnast 10's beam is validated, gymnast 11's
// was being validated (D 05.500, total 15.000) when the process that wrote it was killed.
class InterruptedWriteTest : public OpenFileTest {
protected:
    QString killedInTheMiddle(const QString& name)
    {
        const QString p = competition(name);
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns one. The test goes on after a failure here and reports it.
        EXPECT_TRUE(killInTheMiddleOfAWrite(p, QStringLiteral(INTERRUPTED_WRITE_WORKER)));
        return p;
    }

    // The file alone, without the journal beside it, holds part of the write that was cut off: the
    // score never acknowledged, or pages that no longer agree with each other.
    static bool tornAlone(const QString& fileAlone)
    {
        // Meant for a copy under another name. SQLite looks for the journal by the file's own
        // name, so it finds none and reads the pages as the kill left them; beside its journal the
        // file would be rolled back first and look whole. An error while reading counts as torn
        // too.
        try {
            auto db = Database::open(fileAlone, {}, Database::Mode::ReadOnly);
            return db->scalar(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).toString() ==
                       QStringLiteral("15.000") ||
                   !db->integrityOk();
        } catch (const DbError&) {
            return true;
        }
    }

    // The competition as it was after its last finished write.
    static void expectLastFinishedWrite(const QString& p)
    {
        // Opened read-only, so that the check cannot itself write to the file whose contents it
        // judges.
        auto db = Database::open(p, {}, Database::Mode::ReadOnly);
        EXPECT_TRUE(db->integrityOk());
        // A validated score stands in two tables, as the total in Rot and as the beam mark in gim.
        // Both are checked, because half a write could have changed one and not the other.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT TOTAL FROM Rot WHERE Num = 10")).toString(), QStringLiteral("13.000"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 10")).toString(),
                  QStringLiteral("13.000"));
        // For gymnast 11 the opposite holds: no trace of the unfinished validation may remain,
        // neither the control flag nor the execution mark nor the beam score.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Control FROM Rot WHERE Num = 11")).toInt(), 0);
        EXPECT_TRUE(db->scalar(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 11")).isNull());
        EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isNull());
        EXPECT_FALSE(db->hasTable(QStringLiteral("worker_rows")));
    }
};

} // namespace

TEST_F(InterruptedWriteTest, AFileKilledInTheMiddleOfAWriteOpensAsAfterItsLastFinishedWrite)
{
    struct Reader {
        const char* what;
        std::function<void(const QString&)> read;
    };
    // The ways in which the program comes to read a competition. Whichever is first to touch the
    // interrupted file must see the last finished write, so each gets a file of its own that
    // nothing has read before.
    const std::vector<Reader> readers = {
        {"the open dialog",
         [this](const QString& p) {
             EXPECT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state()).status, OpenStatus::Opened);
             expectLastFinishedWrite(p);
         }},
        {"the recent-files list",
         [this](const QString& p) {
             EXPECT_EQ(reopenRecentFile(0, p, state()).status, OpenStatus::Opened);
             expectLastFinishedWrite(p);
         }},
        {"a copy (the workbook, the database copy, a query's build, a new competition from it)",
         [this](const QString& p) {
             const QString copy = path(QStringLiteral("copy.mdb"));
             // Copying just the bytes of the main file would carry the torn pages along without
             // their journal. The copy is therefore checked for its contents like the files that
             // were opened.
             copyCompetitionInto(p, QStringLiteral("secret"), copy);
             expectLastFinishedWrite(copy);
         }},
    };
    int n = 0;
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.what);
        resetState();
        state().setLanguage(1);
        prompter.clear();
        const QString p = killedInTheMiddle(QStringLiteral("Lliga%1.mdb").arg(++n));
        {
            const QString alone = path(QStringLiteral("alone%1.mdb").arg(n));
            // Copied before the reader runs, since the first opening by the engine undoes the
            // unfinished write. This proves that the file really was torn; without it the test
            // could pass on a file that never needed its journal.
            ASSERT_TRUE(QFile::copy(p, alone));
            ASSERT_TRUE(tornAlone(alone)) << "the kill must fall where the file holds part of the write";
        }
        reader.read(p);
        // An interrupted write is no damage, so neither a repair question nor a message may
        // appear. The text after << is evaluated only when the check fails, so constFirst() is not
        // called on an empty list.
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().constFirst().text.toStdString();
        // The engine deletes the journal once it has put the earlier pages back. If it still lay
        // there, the file would not have been recovered by this reader.
        EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("-journal")));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Lliga%1.bak").arg(n))));
    }
}

TEST_F(InterruptedWriteTest, TheCopyARepairKeepsIsTheFileAsTheEngineReadsIt)
{
    const QString p = killedInTheMiddle(QStringLiteral("Copa.mdb"));
    // Calls the repair directly, as a file in this state would not lead to the question. The
    // callback stands for the user agreeing to the report; its true lets the repaired copy take
    // the file's place.
    const RepairResult r = repairDatabaseFile(p, QStringLiteral("secret"), [](const RepairResult&) { return true; });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.backupPath, path(QStringLiteral("Copa.bak")));
    // The kept copy, put back in the competition's place by itself, gives the competition as it
    // was after its last finished write, as does the repaired file.
    EXPECT_FALSE(QFileInfo::exists(r.backupPath + QStringLiteral("-journal")));
    // Copied away under a new name, so that nothing lying beside the backup can help it: the kept
    // file has to be complete on its own.
    const QString restored = path(QStringLiteral("Restored.mdb"));
    ASSERT_TRUE(QFile::copy(r.backupPath, restored));
    expectLastFinishedWrite(restored);
    expectLastFinishedWrite(p);
}
