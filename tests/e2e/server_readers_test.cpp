// The readers that reach the competition by the path of its file, on a computer working on the
// competition shared on a server (a throw-away PostgreSQL cluster; skipped without the server's
// programs or Qt's driver). While the competition is shared, the file beside it is not written
// by the other computers: what another computer validated on the server is what every reader
// must show. Each case validates or inscribes on the server through a second connection (the
// other computer) and looks at what the reader gives, and that the file was left as it was.

#include "app/create_competition.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "display/live_refresh.h"
#include "displayeditor/display_resources.h"
#include "inscription/import_run.h"
#include "inscription/import_source.h"
#include "queries/query_session.h"
#include "pg_cluster.h"
#include "test_support.h"

using namespace kta;
using namespace kta::test;

namespace {

// The import's questions left at what they propose.
class ProposedImport : public ImportInteraction {
public:
    void resolve(ResolutionView&) override {}
};

class ServerReaders : public ServerFixture<IsolatedTest> {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped())
            return;
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        resetState();
        Texts::setLanguage(1);
        ProgramState& s = state();
        s.IdiomaActual = 1;
        file = path(QStringLiteral("Copa.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        s.FitxerCompeticio = file;
        {
            auto db = Database::open(file);
            db->exec(QStringLiteral("UPDATE Dades SET Titol = 'Copa'"));
            db->exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('(Cap)')"));
            for (int dorsal : {10, 11}) {
                db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Grup, NoEquip) "
                                        "VALUES (?, ?, 'Aleví', 'CLUB A', '(Cap)', 0)"),
                         {dorsal, dorsal == 10 ? QStringLiteral("PUIG, Anna") : QStringLiteral("ROCA, Berta")});
                for (int a = 1; a <= 4; ++a)
                    db->exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, OrdrePas, Subdivisio, Rotacio, Categoria, "
                                            "Control) VALUES (?, ?, ?, 1, ?, 'Aleví', 0)"),
                             {dorsal, a, dorsal * 10 + a, a});
            }
            SharedServerSettings settings;
            settings.address =
                cluster().address(serverApplicationName(QStringLiteral("CONTROL"), QStringLiteral("ANNA")));
            prompter.script({Answer::Yes});
            ASSERT_TRUE(startSharedCompetition(*db, file, settings));
        }
        ASSERT_TRUE(SharedServerSettings::read().on);
        other = Database::openServer(
            cluster().address(serverApplicationName(QStringLiteral("BARRA"), QStringLiteral("JOAN"))), {}, file);
    }

    void TearDown() override
    {
        other.reset();
        ServerFixture::TearDown();
    }

    // The beam of gymnast 10 validated on the other computer.
    void validateElsewhere()
    {
        Transaction t(*other);
        other->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '05.000', J1EXE = '08.200', TOTAL = '13.200', Control = 1 "
                                   "WHERE Num = 10 AND Aparell = 3"));
        other->exec(QStringLiteral("UPDATE gim SET Barra = '13.200', Total = ' 13.200' WHERE Dorsal = 10"));
        t.commit();
    }

    // A value of the competition file itself, never the server's.
    QVariant inFile(const QString& sql)
    {
        auto db = Database::open(file, {}, Database::Mode::ReadOnly);
        return db->scalar(sql);
    }

    QString file;
    std::unique_ptr<Database> other;
};

} // namespace

TEST_F(ServerReaders, TheDisplaysRefreshFollowsTheServerAndTheFileAgainOnceTheCompetitionIsBack)
{
    LiveRefresh live;
    live.CREARMATRIUACTUALITZAR(file, {});
    ASSERT_EQ(live.GdRed().size(), 8u);
    EXPECT_TRUE(live.DataFitxerVista().startsWith(QStringLiteral("server "))) << live.DataFitxerVista().toStdString();
    EXPECT_FALSE(live.ACTUALITZARMATRIU(file, {})); // nothing changed on the server

    validateElsewhere();
    const std::optional<LiveStep> step = live.ACTUALITZARMATRIU(file, {});
    ASSERT_TRUE(step);
    EXPECT_EQ(step->num, 10);
    EXPECT_EQ(step->aparell, 3);
    EXPECT_TRUE(step->validated);
    EXPECT_EQ(live.GdRed().size(), 7u);
    EXPECT_EQ(inFile(QStringLiteral("SELECT Control FROM Rot WHERE Num = 10 AND Aparell = 3")).toInt(), 0);

    // This computer set back to its file: the watch reads the file, where nothing was validated.
    SharedServerSettings s = SharedServerSettings::read();
    s.on = false;
    s.write();
    CompetitionPlace::announceMove();
    EXPECT_FALSE(live.ACTUALITZARMATRIU(file, {}));
    live.CREARMATRIUACTUALITZAR(file, {});
    EXPECT_EQ(live.GdRed().size(), 8u);
    EXPECT_FALSE(live.DataFitxerVista().startsWith(QStringLiteral("server ")));
}

TEST_F(ServerReaders, TheDisplayEditorOffersTheCategoriesOfTheServer)
{
    other->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Grup, NoEquip) "
                               "VALUES (12, 'SALA, Carla', 'Júnior', '(Cap)', 0)"));
    const QStringList pages = offeredCategoryPages(file, {}, {});
    EXPECT_TRUE(pages.contains(categoryPageName(QStringLiteral("Júnior")))) << pages.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(pages.contains(categoryPageName(QStringLiteral("Aleví"))));
}

TEST_F(ServerReaders, AnImportWritesIntoTheServerAndReadsTheSharedCompetitionThere)
{
    auto general = openMasterLists(state());
    ProposedImport ui;

    // Gymnasts of another competition imported into the shared one land on the server.
    const QString otherFile = path(QStringLiteral("Altra.mdb"));
    createDatabase(DatabaseKind::Competition, otherFile);
    {
        auto db = Database::open(otherFile);
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, NoEquip) "
                                "VALUES (20, 'VILA, Dora', 'Infantil', 'CLUB B', 0)"));
    }
    {
        ImportSource source;
        ASSERT_EQ(source.open(otherFile, file, {}), SourceStatus::Opened);
        ImportRunRequest r;
        r.competition = file;
        const ImportRunResult out = runImport(source, *general, r, ui);
        EXPECT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(out.inscribed, 1);
    }
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM gim WHERE cognoms = 'VILA, Dora'")).toInt(), 1);
    EXPECT_EQ(inFile(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 2);

    // A gymnast inscribed on the server since the share: the shared competition, as the source
    // of an import into another one, gives her too, and a known one is not taken twice.
    other->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Grup, NoEquip) "
                               "VALUES (12, 'SALA, Carla', 'Aleví', 'CLUB A', '(Cap)', 0)"));
    {
        ImportSource source;
        ASSERT_EQ(source.open(file, otherFile, {}), SourceStatus::Opened);
        ImportRunRequest r;
        r.competition = otherFile;
        const ImportRunResult out = runImport(source, *general, r, ui);
        EXPECT_TRUE(out.ok) << out.error.toStdString();
    }
    auto db = Database::open(otherFile, {}, Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim WHERE cognoms = 'SALA, Carla'")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim WHERE cognoms = 'VILA, Dora'")).toInt(), 1);
}

TEST_F(ServerReaders, ANewCompetitionMadeFromTheSharedOneTakesTheServersResults)
{
    validateElsewhere();
    NewCompetitionRequest r;
    r.target = path(QStringLiteral("Final.mdb"));
    r.title = QStringLiteral("Final");
    r.source = file;
    r.sourceName = QStringLiteral("COPA.MDB");
    r.copy = {false, 2, true, true, true, true, true, true};
    ProgramState s = state();
    ASSERT_EQ(DESARCOMPETICIO(r, s), CreationResult::Created);
    auto db = Database::open(r.target, {}, Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 10")).toString(), QStringLiteral("13.200"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Control FROM Rot WHERE Num = 10 AND Aparell = 3")).toInt(), 1);
    EXPECT_TRUE(inFile(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 10")).isNull());
}

TEST_F(ServerReaders, AnImportSourceTellsAServerThatCannotBeReached)
{
    SharedServerSettings s = SharedServerSettings::read();
    s.address.host = path(QStringLiteral("nowhere"));
    s.write();
    ImportSource source;
    EXPECT_EQ(source.open(file, path(QStringLiteral("Altra.mdb")), {}), SourceStatus::NotReadable);
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_TRUE(prompter.asked().back().text.startsWith(Texts::get(ctext::ServerUnreachable))) << prompter.asked().back().text.toStdString();
}

TEST_F(ServerReaders, TheQueryListShowsTheTitleTheCompetitionHasOnTheServer)
{
    other->exec(QStringLiteral("UPDATE Dades SET Titol = 'Copa de Tardor'"));
    const QString otherFile = path(QStringLiteral("Altra.mdb"));
    createDatabase(DatabaseKind::Competition, otherFile);
    Database::open(otherFile)->exec(QStringLiteral("UPDATE Dades SET Titol = 'Trofeu Altra'"));

    QuerySession session(state());
    session.load();
    ASSERT_EQ(session.addFile(file), QuerySession::AddOutcome::Added);
    EXPECT_EQ(session.list.entry(0).title, QStringLiteral("COPA DE TARDOR"));
    EXPECT_EQ(inFile(QStringLiteral("SELECT Titol FROM Dades")).toString(), QStringLiteral("Copa"));
    // A competition that is not the one shared: its file's title.
    ASSERT_EQ(session.addFile(otherFile), QuerySession::AddOutcome::Added);
    EXPECT_EQ(session.list.entry(1).title, QStringLiteral("TROFEU ALTRA"));

    // The server out of reach: said as such, not as a file of another kind, and nothing listed.
    SharedServerSettings s = SharedServerSettings::read();
    s.address.host = path(QStringLiteral("nowhere"));
    s.write();
    QuerySession again(state());
    again.load();
    prompter.clear();
    EXPECT_EQ(again.addFile(file), QuerySession::AddOutcome::Refused);
    EXPECT_EQ(again.competitions(), 0);
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_TRUE(prompter.asked().back().text.startsWith(Texts::get(ctext::ServerUnreachable)))
        << prompter.asked().back().text.toStdString();
}
