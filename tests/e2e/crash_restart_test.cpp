// The program killed while it scores (as a power cut would stop it), then started again: every
// reader of the stored ranks reads the ranks of the scores, worked out by hand below, though no
// ranking run followed the last scores: the workbook, the database copy, the finals copy's
// finalists and, once the organizer is closed again, the file itself.

#include "app/create_competition.h"
#include "app/open_file.h"
#include "common/copy_layout.h"
#include "common/database.h"
#include "common/program_state.h"
#include "common/ranks_mark.h"
#include "common/texts.h"
#include "crash_competition.h"
#include "export/export_window.h"
#include "export_fixture.h"
#include "main/wiring.h"
#include "organizer/organizer_window.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

using namespace kta;
using namespace kta::test;
using namespace kta::test::crash;

namespace {

// The rows of a ranking sheet that show a gymnast, in their order: her number, a colon and the
// rank the sheet shows beside her (empty where she shares the rank of the row above).
QStringList listed(const XlsxSheet& sheet)
{
    QStringList out;
    for (int row = 1; row <= 200; ++row) {
        const XlsxCell number = sheet.cells.value(QStringLiteral("C%1").arg(row));
        if (!number.type.isEmpty() || number.value.isEmpty())
            continue;
        out << number.value + QLatin1Char(':') + sheet.cells.value(QStringLiteral("A%1").arg(row)).value;
    }
    return out;
}

class CrashRestartTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetState();
        wireProgram();
        Prompter::install(&prompter);
        Texts::setLanguage(1);
        state().setLanguage(1);
        file = path(QStringLiteral("Trofeu.mdb"));
        build(file);
    }
    void TearDown() override
    {
        if (Form2* w = Form2::instance())
            delete w;
        settle();
        Prompter::install(nullptr);
        resetState();
        IsolatedTest::TearDown();
    }

    // The program, in a process of its own, scores both sessions on the file and is killed.
    void scoreAndKill()
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QStringLiteral(CRASH_WORKER), {file, path(QStringLiteral("settings.ini")), programFolder()});
        ASSERT_TRUE(program.waitForStarted(20000));
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains("scored") && program.state() == QProcess::Running && waited.elapsed() < 180000) {
            program.waitForReadyRead(1000);
            said += program.readAllStandardOutput();
        }
        ASSERT_TRUE(said.contains("scored")) << program.readAllStandardError().toStdString();
        program.kill(); // SIGKILL: no closing, no ranking run, nothing flushed by the program
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    }

    QString file;
};

} // namespace

TEST_F(CrashRestartTest, AfterAKillEveryReaderGetsTheRanksOfTheScores)
{
    ASSERT_NO_FATAL_FAILURE(scoreAndKill());

    // What the killed program left: every score of both sessions, the ranks and finalists of
    // the first, and the file's word that they are behind.
    {
        auto db = Database::open(file);
        for (const Ranks& r : ByHand)
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = ?"), {r.number}).toString(),
                      QString::fromLatin1(r.total))
                << r.number;
        EXPECT_TRUE(db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 15")).isNull())
            << "her scores came after the last ranking run";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 13")).toString(), QStringLiteral("4"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT QTot FROM gim WHERE Dorsal = 12")).toInt(), 1);
        ASSERT_TRUE(readRanksMark(*db));
        EXPECT_TRUE(readRanksMark(*db)->ranksBehind);
    }

    // Started again: the competition opened as the program opens it, nothing else done.
    resetState();
    state().setLanguage(1);
    ASSERT_EQ(OBRIRCOMPETICIO(file, OpenMode::Normal, state(), standardOpenHooks(state())).status, OpenStatus::Opened);
    ASSERT_EQ(state().CanviResultats, 0) << "nothing changed on this computer since it started";

    // The workbook: the two ranking sheets.
    {
        Exportar window(state());
        for (int i = 0; i < ExportListCount; ++i)
            if (i != ExportIndividual && i != ExportApparatus && window.ChExel(i)->isChecked())
                window.ChExel(i)->click();
        window.BtExel_Click([&] { return path(QStringLiteral("resultats")); });
        const QString out = path(QStringLiteral("resultats.xlsx"));
        ASSERT_EQ(sheetNames(out), QStringList({QStringLiteral("INDIVIDUAL"), QStringLiteral("APARELLS")}));
        EXPECT_EQ(listed(readSheet(out, 1)),
                  QStringList({"15:1", "13:2", "10:3", "11:4", "14:5", "12:6"}));
        // Beam, then floor; equal scores share their rank.
        EXPECT_EQ(listed(readSheet(out, 2)),
                  QStringList({"15:1", "13:2", "10:", "11:", "14:", "12:6", "15:1", "13:2", "10:3", "11:4", "14:5", "12:"}));
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().constFirst().text.toStdString();
    }

    // The database copy for other programs: every stored rank as by hand, and no mark of ours.
    {
        Exportar window(state());
        const CopyRequest request = window.copyRequest();
        ASSERT_EQ(window.BtAcces_Click([&] { return path(QStringLiteral("copia.mdb")); }), CopyResult::Done);
        auto copy = Database::open(path(QStringLiteral("copia.mdb")));
        const CopyPlan plan = plainCopyPlan(1, false, request.lists);
        const auto gim = std::find_if(plan.tables.begin(), plan.tables.end(),
                                      [](const TablePlan& t) { return t.table == QLatin1String("gim"); });
        ASSERT_NE(gim, plan.tables.end());
        QMap<QString, QString> named;
        for (const auto& [from, to] : copyColumns(*gim, Database::open(file)->columns(QStringLiteral("gim"))))
            named.insert(from, to);
        for (const Ranks& r : ByHand) {
            SCOPED_TRACE(r.number);
            const Row row = copy->select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                                             .arg(Database::quoted(named.value(QStringLiteral("RanTot"))),
                                                  Database::quoted(named.value(QStringLiteral("RanTer"))),
                                                  Database::quoted(named.value(QStringLiteral("RanBar"))),
                                                  Database::quoted(gim->name), Database::quoted(named.value(QStringLiteral("Dorsal")))),
                                             {r.number})
                                .at(0);
            EXPECT_EQ(row[0].toString(), QString::fromLatin1(r.ranTot));
            EXPECT_EQ(row[1].toString(), QString::fromLatin1(r.ranTer));
            EXPECT_EQ(row[2].toString(), QString::fromLatin1(r.ranBar));
        }
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'quorix%'")).toInt(), 0);
    }

    // A finals competition of the all-around finalists (reserves left out) by copy: the three best
    // all-around totals, not the three of the ranking run before the last scores.
    {
        NewCompetitionRequest r;
        r.target = path(QStringLiteral("Final.mdb"));
        r.source = file;
        r.sourceName = QStringLiteral("TROFEU.MDB");
        r.title = QStringLiteral("Final");
        r.copy.classify = true;
        r.copy.stage = 2;
        r.copy.reserves = false;
        r.copy.judges = true;
        r.copy.order = true;
        ASSERT_EQ(DESARCOMPETICIO(r, state()), CreationResult::Created);
        auto finals = Database::open(r.target);
        QStringList kept;
        for (const Row& g : finals->select(QStringLiteral("SELECT Dorsal FROM gim ORDER BY Dorsal")))
            kept << g[0].toString();
        EXPECT_EQ(kept, QStringList({"10", "13", "15"}));
        // The competition copied is left as it was.
        auto source = Database::open(file);
        EXPECT_EQ(source->scalar(QStringLiteral("SELECT QTot FROM gim WHERE Dorsal = 12")).toInt(), 1);
        EXPECT_TRUE(readRanksMark(*source)->ranksBehind);
    }

    // The competition opened again and its organizer closed as usual: the file's own ranks and
    // finalists follow the scores.
    resetState();
    state().setLanguage(1);
    ASSERT_EQ(OBRIRCOMPETICIO(file, OpenMode::Normal, state(), standardOpenHooks(state())).status, OpenStatus::Opened);
    Form2* w = Form2::open(nullptr);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    settle();
    w->close();
    settle();
    ASSERT_FALSE(Form2::instance());
    auto db = Database::open(file);
    for (const Ranks& r : ByHand) {
        SCOPED_TRACE(r.number);
        const Row row = db->select(QStringLiteral("SELECT RanTot, RanTer, RanBar, QTot FROM gim WHERE Dorsal = ?"),
                                   {r.number})
                            .at(0);
        EXPECT_EQ(row[0].toString(), QString::fromLatin1(r.ranTot));
        EXPECT_EQ(row[1].toString(), QString::fromLatin1(r.ranTer));
        EXPECT_EQ(row[2].toString(), QString::fromLatin1(r.ranBar));
        EXPECT_EQ(row[3].toInt(), r.finalist);
    }
    EXPECT_FALSE(readRanksMark(*db)->ranksBehind);
    EXPECT_FALSE(readRanksMark(*db)->finalistsBehind);
}
