// A competition copied onto a PostgreSQL server and back: every table, row, key, Null and text
// as it was, and what was written on the server comes back into the file.

#include "common/common_texts.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/server_copy.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "pg_cluster.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QThread>


using namespace kta;

namespace {

// Every row of every table of a file as text, with Null told apart from "".
QStringList dump(Database& db)
{
    QStringList out;
    for (const QString& table : db.tablesInSchemaOrder())
        for (const Row& r : db.select(QStringLiteral("SELECT rowid, * FROM ") + Database::quoted(table) +
                                      QStringLiteral(" ORDER BY rowid"))) {
            QStringList cells{table};
            for (const QVariant& v : r.values())
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
    return out;
}

class ServerCopyTest : public test::IsolatedTest {};

} // namespace

TEST_F(ServerCopyTest, ACompetitionGoesToTheServerAndComesBackWithWhatWasWrittenThere)
{
    test::PgCluster cluster;
    if (!cluster.available())
        GTEST_SKIP() << "no PostgreSQL for the test: " << cluster.why().toStdString();

    const QString file = path(QStringLiteral("compe.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    auto db = Database::open(file);
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Salt1) VALUES (10, ?, 'Aleví', '', NULL)"),
             {QStringLiteral("Pérez d'Àvila · Núñez")});
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria) VALUES (11, 'B', 'Infantil')"));
    db->exec(QStringLiteral("DELETE FROM gim WHERE Dorsal = 10"));
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria) VALUES (12, 'C', 'Infantil')"));
    for (int a = 1; a <= 4; ++a)
        db->exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, OrdrePas, Control, TOTAL) VALUES (11, ?, ?, 0, NULL)"),
                 {a, a * 10});
    // The file has the indexes its validations make.
    ASSERT_EQ(makeIndexIfMissing(*db, categoryIndex()), IndexMaking::Made);
    ASSERT_EQ(makeIndexIfMissing(*db, judgesValuesIndex()), IndexMaking::Made);
    const QStringList before = dump(*db);

    auto server = Database::openServer(cluster.address(), {}, file, true);
    copyToServer(*db, *server);
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot")).toInt(), 4);
    // The file's other indexes of gim go with it; that one stays in the file.
    const QString gimIndexes = QStringLiteral("SELECT count(*) FROM pg_indexes WHERE lower(tablename) = 'gim' AND "
                                              "indexname LIKE '%_quorix_%'");
    EXPECT_EQ(server->scalar(gimIndexes).toInt(), static_cast<int>(db->indexes(QStringLiteral("gim")).size()) - 1);
    EXPECT_EQ(server->scalar(gimIndexes + QStringLiteral(" AND lower(indexdef) LIKE '%categoria%'")).toInt(), 0);
    const QString rotIndexes = QStringLiteral("SELECT count(*) FROM pg_indexes WHERE lower(tablename) = 'rot' AND "
                                              "indexname LIKE '%_quorix_%'");
    EXPECT_EQ(server->scalar(rotIndexes).toInt(), static_cast<int>(db->indexes(QStringLiteral("Rot")).size()) - 1);
    EXPECT_EQ(server->scalar(rotIndexes + QStringLiteral(" AND lower(indexdef) LIKE '%totalexe%'")).toInt(), 0);
    // The server lists the tables and columns as the file spells them.
    EXPECT_EQ(server->tablesInSchemaOrder(), db->tablesInSchemaOrder());
    EXPECT_EQ(server->columns(QStringLiteral("Rot")), db->columns(QStringLiteral("Rot")));
    EXPECT_EQ(server->columnTypes(QStringLiteral("gim")), db->columnTypes(QStringLiteral("gim")));
    // Another computer validates on the server.
    server->exec(QStringLiteral("UPDATE \"Rot\" SET \"Control\" = 1, \"TOTAL\" = '13.500' WHERE Aparell = 2"));
    // A row added there follows the file's last row.
    const qint64 lastGim = db->scalar(QStringLiteral("SELECT max(rowid) FROM gim")).toLongLong();
    server->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (13, 'D')"));
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 13")).toLongLong(), lastGim + 1);
    server->exec(QStringLiteral("DELETE FROM gim WHERE Dorsal = 13"));

    // Back into a fresh file of the same structure: the rows as they were, keys kept, with the
    // server's validation.
    const QString back = path(QStringLiteral("back.mdb"));
    createDatabase(DatabaseKind::Competition, back);
    auto copy = Database::open(back);
    copyFromServer(*server, *copy);
    QStringList expected = before;
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, TOTAL = '13.500' WHERE Aparell = 2"));
    EXPECT_EQ(dump(*copy), dump(*db));
    EXPECT_NE(dump(*copy), expected);
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 12")).toString(), QStringLiteral("C"));
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 12")).toInt(),
              db->scalar(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 12")).toInt());
}

namespace {

// A competition file and the throw-away server's settings for this computer.
class SharedModeTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        if (!cluster.available())
            GTEST_SKIP() << "no PostgreSQL for the test: " << cluster.why().toStdString();
        file = path(QStringLiteral("open.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        db = Database::open(file);
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Total) VALUES (10, 'A', ' 12.000')"));
        settings.address = cluster.address(serverApplicationName(QStringLiteral("CONTROL"), QStringLiteral("ANNA")));
    }

    test::PgCluster cluster;
    QString file;
    std::unique_ptr<Database> db;
    SharedServerSettings settings;
};

} // namespace

TEST_F(SharedModeTest, TheOpenCompetitionGoesToTheServerAndBackIntoItsFile)
{
    // No: nothing moves.
    prompter.script({Answer::No});
    EXPECT_FALSE(startSharedCompetition(*db, file, settings));
    EXPECT_FALSE(SharedServerSettings::read().on);

    prompter.script({Answer::Yes});
    ASSERT_TRUE(startSharedCompetition(*db, file, settings)) << prompter.asked().last().text.toStdString();
    EXPECT_TRUE(SharedServerSettings::read().on);
    EXPECT_EQ(SharedServerSettings::read().address.database, settings.address.database);

    // This computer now opens the server's competition for the file of that name only.
    auto shared = openSharedIfOn(file);
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->onServer());
    EXPECT_EQ(shared->path(), file);
    EXPECT_FALSE(openSharedIfOn(path(QStringLiteral("other.mdb"))));
    EXPECT_EQ(sharedOrigin(*shared).file, QStringLiteral("open.mdb"));

    // An apparatus computer scores there; it is listed among the connections.
    ServerAddress apparatus = cluster.address(serverApplicationName(QStringLiteral("BEAM"), QStringLiteral("JOAN")));
    auto beam = Database::openServer(apparatus, {}, file);
    beam->exec(QStringLiteral("UPDATE gim SET Total = ' 25.500' WHERE Dorsal = 10"));
    QStringList computers;
    for (const ServerConnection& c : serverConnections(*shared))
        computers << c.computer + QLatin1Char('/') + c.login;
    // This computer's own connection (opened with its settings) and the apparatus computer.
    EXPECT_EQ(computers.size(), 2);
    EXPECT_TRUE(computers.contains(QStringLiteral("BEAM/JOAN")));
    // Heard within a time: a computer whose connection ran nothing for longer (a program that
    // hangs) falls out of that list, and comes back with its next statement.
    const auto heard = [&] {
        QStringList out;
        for (const ServerConnection& c : serverConnections(*shared, 1))
            out << c.computer;
        return out;
    };
    QThread::msleep(2200);
    EXPECT_EQ(heard().size(), 1);
    EXPECT_FALSE(heard().contains(QStringLiteral("BEAM")));
    beam->scalar(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(heard().contains(QStringLiteral("BEAM")));

    // Back into the file: the question names who is still connected; No keeps it shared.
    prompter.clear();
    prompter.script({Answer::No});
    EXPECT_FALSE(endSharedCompetition(*db, file, settings));
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_TRUE(prompter.asked().first().text.contains(QStringLiteral("BEAM (JOAN)")));
    EXPECT_FALSE(prompter.asked().first().text.contains(QStringLiteral("CONTROL (ANNA)")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 10")).toString(), QStringLiteral(" 12.000"));

    prompter.script({Answer::Yes});
    ASSERT_TRUE(endSharedCompetition(*db, file, settings));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 10")).toString(), QStringLiteral(" 25.500"));
    EXPECT_FALSE(SharedServerSettings::read().on);
    EXPECT_TRUE(sharedOrigin(*shared).file.isEmpty());
    // Ended, nothing is shared any more: a second end says so and changes nothing.
    prompter.clear();
    EXPECT_FALSE(endSharedCompetition(*db, file, settings));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().first().kind, PromptKind::Warning);
}

// Computers set to different network intervals: each is listed while it ran a statement within
// three of its own intervals, whatever the lister's; a program that tells none (another version,
// a window's own connection) within the lister's time. Its peers still read its computer and
// login from its name.
TEST_F(SharedModeTest, EachComputerIsHeardWithinThreeOfItsOwnIntervals)
{
    prompter.script({Answer::Yes});
    ASSERT_TRUE(startSharedCompetition(*db, file, settings));
    auto control = Database::openServer(settings.address, {}, file); // this computer
    const auto connect = [&](const char* computer, const char* login) {
        return Database::openServer(
            cluster.address(serverApplicationName(QString::fromLatin1(computer), QString::fromLatin1(login))), {}, file);
    };
    auto floor = connect("FLOOR", "JOAN");   // beats every second
    auto beam = connect("BEAM", "PAU");      // beats every 3 seconds
    auto beamDisplay = connect("BEAM", "PAU"); // the same computer's window, which never beats
    auto vault = connect("VAULT", "EVA");    // an older program: a statement, no interval
    beatOnServer(*control, 1);
    beatOnServer(*floor, 1);
    beatOnServer(*beam, 3);
    beamDisplay->scalar(QStringLiteral("SELECT 1"));
    vault->scalar(QStringLiteral("SELECT 1"));
    EXPECT_EQ(beam->scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(),
              QStringLiteral("quorix/BEAM/PAU/3"));

    // The lister's own interval is 1 second: 3 seconds for a computer that tells none.
    const auto heard = [&] {
        QMap<QString, int> out;
        for (const ServerConnection& c : serverConnections(*control, 3))
            out.insert(c.computer + QLatin1Char('/') + c.login, c.interval);
        return out;
    };
    QMap<QString, int> now = heard();
    EXPECT_EQ(now.keys().join(QLatin1Char(',')), QStringLiteral("BEAM/PAU,CONTROL/ANNA,FLOOR/JOAN,VAULT/EVA"));
    EXPECT_EQ(now.value(QStringLiteral("BEAM/PAU")), 3);
    EXPECT_EQ(now.value(QStringLiteral("VAULT/EVA")), 0);

    // Silent for 4 seconds: the 1-second computers and the one that tells nothing are gone, the
    // 3-second one is still there (9 seconds); this computer lists itself.
    QThread::msleep(4200);
    now = heard();
    EXPECT_EQ(now.keys().join(QLatin1Char(',')), QStringLiteral("BEAM/PAU,CONTROL/ANNA"));
    // Its next beat brings a computer back; a beat with a shorter interval is told at once.
    beatOnServer(*floor, 1);
    beatOnServer(*beam, 2);
    now = heard();
    EXPECT_TRUE(now.contains(QStringLiteral("FLOOR/JOAN")));
    EXPECT_EQ(now.value(QStringLiteral("BEAM/PAU")), 2);
    EXPECT_EQ(beam->scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(),
              QStringLiteral("quorix/BEAM/PAU/2"));

    // Back into the file: the question names the other computers by computer and login, whatever
    // interval their names carry, and not this one.
    prompter.clear();
    prompter.script({Answer::No});
    EXPECT_FALSE(endSharedCompetition(*db, file, settings));
    ASSERT_FALSE(prompter.asked().isEmpty());
    const QString question = prompter.asked().first().text;
    for (const char* other : {"FLOOR (JOAN)", "BEAM (PAU)", "VAULT (EVA)"})
        EXPECT_TRUE(question.contains(QString::fromLatin1(other))) << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("CONTROL"))) << question.toStdString();
}

// A name long enough to fill what the server keeps of it still carries its interval whole.
TEST_F(SharedModeTest, ALongComputerNameKeepsItsIntervalWhole)
{
    prompter.script({Answer::Yes});
    ASSERT_TRUE(startSharedCompetition(*db, file, settings));
    auto control = Database::openServer(settings.address, {}, file);
    const QString computer = QStringLiteral("COMPUTER-OF-THE-SCORING-TABLE-AT-THE-FAR-END-OF-THE-HALL");
    auto far = Database::openServer(cluster.address(serverApplicationName(computer, QStringLiteral("JUDGE"))), {}, file);
    beatOnServer(*far, 45);
    const QString name = far->scalar(QStringLiteral("SELECT current_setting('application_name')")).toString();
    EXPECT_TRUE(name.endsWith(QStringLiteral("/45"))) << name.toStdString();
    EXPECT_LE(name.size(), 63);
    // Listed under as much of its name as the server kept, with its interval.
    bool listed = false;
    for (const ServerConnection& c : serverConnections(*control, 3))
        if (c.computer != QLatin1String("CONTROL")) {
            listed = true;
            EXPECT_TRUE(!c.computer.isEmpty() && computer.startsWith(c.computer)) << c.computer.toStdString();
            EXPECT_EQ(c.interval, 45);
        }
    EXPECT_TRUE(listed);
}

TEST(ServerPlaceTest, TheServerIsNamedByItsHostOrLocalhostAndItsPortWhenSet)
{
    const struct {
        const char* host;
        int port;
        const char* place;
    } cases[] = {{"", 0, "localhost"}, {"  ", 5433, "localhost:5433"}, {"db.club.lan", 0, "db.club.lan"},
                 {" 192.168.1.20 ", 5432, "192.168.1.20:5432"}};
    for (const auto& c : cases) {
        ServerAddress a;
        a.host = QString::fromLatin1(c.host);
        a.port = c.port;
        a.database = QStringLiteral("quorix");
        EXPECT_EQ(serverPlace(a), QString::fromLatin1(c.place)) << c.host;
    }
}

TEST_F(SharedModeTest, AnotherCompetitionOnTheServerIsReplacedOnlyWhenAskedAndNeverEndedIntoTheWrongFile)
{
    prompter.script({Answer::Yes});
    ASSERT_TRUE(startSharedCompetition(*db, file, settings));

    const QString second = path(QStringLiteral("second.mdb"));
    createDatabase(DatabaseKind::Competition, second);
    auto other = Database::open(second);
    // Ending into a file of another name is refused.
    prompter.clear();
    EXPECT_FALSE(endSharedCompetition(*other, second, settings));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked().first().text.contains(QStringLiteral("open.mdb")));
    // Sharing another competition asks before it replaces the one there; No keeps it.
    prompter.clear();
    prompter.script({Answer::No});
    EXPECT_FALSE(startSharedCompetition(*other, second, settings));
    EXPECT_EQ(prompter.asked().first().kind, PromptKind::YesNo);
    auto server = Database::openServer(settings.address, {}, file);
    EXPECT_EQ(sharedOrigin(*server).file, QStringLiteral("open.mdb"));
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);

    // An unreachable server is told and changes nothing.
    SharedServerSettings wrong = settings;
    wrong.address.database = QStringLiteral("missing");
    prompter.clear();
    EXPECT_FALSE(endSharedCompetition(*db, file, wrong));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().first().kind, PromptKind::Error);
}

// Another computer (or this one again) asks to share the competition that is shared there
// already, from its own copy of the file, which is older than the server's: it joins the server's
// competition unless the operator says twice to replace it.
TEST_F(SharedModeTest, ACompetitionSharedAlreadyIsJoinedAndReplacedOnlyWhenConfirmed)
{
    prompter.script({Answer::Yes});
    ASSERT_TRUE(startSharedCompetition(*db, file, settings));
    auto server = Database::openServer(settings.address, {}, file);
    server->exec(QStringLiteral("UPDATE gim SET Total = ' 25.500' WHERE Dorsal = 10"));
    // The beam computer's own copy of the file, as it was before the share.
    QDir().mkpath(path(QStringLiteral("beam")));
    const QString beamFile = path(QStringLiteral("beam/open.mdb"));
    ASSERT_TRUE(QFile::copy(file, beamFile));
    auto beamDb = Database::open(beamFile);
    SharedServerSettings beam = settings;
    beam.address.application = serverApplicationName(QStringLiteral("BEAM"), QStringLiteral("JOAN"));
    beam.on = false;
    beam.write();
    const auto total = [&] { return server->scalar(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 10")).toString(); };

    struct Case {
        const char* name;
        QList<Answer> answers;
        bool done;
        bool on;
        const char* total;
    };
    const Case cases[] = {
        {"cancel", {Answer::Cancel}, false, false, " 25.500"},
        {"replace, then not confirmed", {Answer::No, Answer::No}, false, false, " 25.500"},
        {"work on it there", {Answer::Yes}, true, true, " 25.500"},
        {"replace, confirmed", {Answer::No, Answer::Yes}, true, true, " 12.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beam.write();
        prompter.clear();
        prompter.script(c.answers);
        EXPECT_EQ(startSharedCompetition(*beamDb, beamFile, beam), c.done);
        ASSERT_FALSE(prompter.asked().isEmpty());
        EXPECT_EQ(prompter.asked().first().kind, PromptKind::YesNoCancel);
        EXPECT_TRUE(prompter.asked().first().text.contains(QStringLiteral("open.mdb")));
        EXPECT_TRUE(prompter.asked().first().text.contains(QStringLiteral("CONTROL (ANNA)")));
        EXPECT_EQ(SharedServerSettings::read().on, c.on);
        EXPECT_EQ(total(), QString::fromLatin1(c.total));
        EXPECT_EQ(sharedOrigin(*server).file, QStringLiteral("open.mdb"));
    }
}

TEST_F(SharedModeTest, APasswordIsAskedOnceARunAndAgainWithAMessageWhenRefused)
{
    ASSERT_TRUE(cluster.requirePassword(QStringLiteral("scorer"), QStringLiteral("s3cret")));
    forgetServerPassword();
    settings.address.user = QStringLiteral("scorer");
    auto secrets = [this] {
        int n = 0;
        for (const ScriptedPrompter::Asked& a : prompter.asked())
            n += a.kind == PromptKind::Secret ? 1 : 0;
        return n;
    };

    // A wrong password asks again, saying so; the right one connects.
    prompter.scriptSecrets({QStringLiteral("wrong"), QStringLiteral("s3cret")});
    auto first = connectSharedServer(settings.address, file, true);
    ASSERT_TRUE(first);
    ASSERT_EQ(secrets(), 2);
    const QString refused = Texts::get(ctext::PasswordRefused);
    EXPECT_FALSE(prompter.asked().at(0).text.contains(refused));
    EXPECT_TRUE(prompter.asked().at(1).text.contains(refused));
    // The question names the user and the server where the password goes.
    EXPECT_TRUE(prompter.asked().at(0).text.contains(QStringLiteral("scorer"))) << prompter.asked().at(0).text.toStdString();
    EXPECT_TRUE(prompter.asked().at(0).text.contains(serverPlace(settings.address)))
        << prompter.asked().at(0).text.toStdString();

    // Every further connection of this run takes it without asking; the settings never hold it.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(connectSharedServer(settings.address, file));
    EXPECT_EQ(secrets(), 2);
    settings.on = true;
    settings.write();
    Settings::sync();
    QDirIterator files(path(QString()), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("s3cret")) << f.fileName().toStdString();
    }

    // Changed on the server: the kept one is refused, the question comes back with the message;
    // cancelled, no connection.
    {
        auto admin = Database::openServer(cluster.address(), {}, file);
        admin->exec(QStringLiteral("ALTER ROLE scorer PASSWORD 'n3w'"));
    }
    prompter.scriptSecrets({});
    EXPECT_FALSE(connectSharedServer(settings.address, file));
    ASSERT_EQ(secrets(), 3);
    EXPECT_TRUE(prompter.asked().last().text.contains(refused));
    // Another run (the password forgotten) asks from the start.
    forgetServerPassword();
    prompter.scriptSecrets({QStringLiteral("n3w")});
    EXPECT_TRUE(connectSharedServer(settings.address, file));
    EXPECT_EQ(secrets(), 4);
    EXPECT_FALSE(prompter.asked().last().text.contains(refused));
}

// The server restarted or the network failed between two statements (here the server ends the
// connection): the next statement connects again, with the password this run holds and the
// session's settings. What may have run on the lost connection is never run twice, and a
// transaction lost with its connection is not carried on outside one.
TEST_F(SharedModeTest, AConnectionLostBetweenStatementsIsTakenAgain)
{
    ASSERT_TRUE(cluster.requirePassword(QStringLiteral("scorer"), QStringLiteral("s3cret")));
    forgetServerPassword();
    settings.address.user = QStringLiteral("scorer");
    settings.address.application = serverApplicationName(QStringLiteral("LOST"), QStringLiteral("ANNA"));
    prompter.scriptSecrets({QStringLiteral("s3cret")});
    auto server = connectSharedServer(settings.address, file, true);
    ASSERT_TRUE(server);
    copyToServer(*db, *server);
    auto admin = Database::openServer(cluster.address(), {}, file);
    const auto cut = [&] {
        ASSERT_EQ(admin->scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                               "WHERE application_name LIKE 'quorix/LOST/%'"))
                      .toInt(),
                  1);
        QThread::msleep(300);
    };
    const auto total = [&] {
        return admin->scalar(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 10")).toString();
    };
    const int asked = static_cast<int>(prompter.asked().size());

    // A read: answered on a new connection, as the server set it up, without asking again.
    cut();
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);
    EXPECT_EQ(server->scalar(QStringLiteral("SHOW client_min_messages")).toString(), QStringLiteral("warning"));
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(),
              QStringLiteral("quorix/LOST/ANNA"));
    EXPECT_EQ(static_cast<int>(prompter.asked().size()), asked);

    // A change whose connection was lost under it fails and is not made again; the next one is
    // made on a new connection.
    Statement change = server->prepare(QStringLiteral("UPDATE gim SET Total = ' 20.000' WHERE Dorsal = 10"));
    cut();
    EXPECT_THROW(change.exec(), DbError);
    EXPECT_EQ(total(), QStringLiteral(" 12.000"));
    server->exec(QStringLiteral("UPDATE gim SET Total = ' 21.000' WHERE Dorsal = 10"));
    EXPECT_EQ(total(), QStringLiteral(" 21.000"));

    // A transaction begun after the loss runs whole on the new connection.
    cut();
    {
        Transaction t(*server);
        server->exec(QStringLiteral("UPDATE gim SET Total = ' 30.000' WHERE Dorsal = 10"));
        t.commit();
    }
    EXPECT_EQ(total(), QStringLiteral(" 30.000"));
    // One lost under way: nothing of it is made, and what follows in it is refused, reads too.
    {
        Transaction t(*server);
        server->exec(QStringLiteral("UPDATE gim SET Total = ' 40.000' WHERE Dorsal = 10"));
        cut();
        EXPECT_THROW(server->scalar(QStringLiteral("SELECT count(*) FROM gim")), DbError);
        EXPECT_THROW(server->exec(QStringLiteral("UPDATE gim SET Club = 'X' WHERE Dorsal = 10")), DbError);
        EXPECT_THROW(t.commit(), DbError);
    }
    EXPECT_EQ(total(), QStringLiteral(" 30.000"));
    EXPECT_TRUE(admin->scalar(QStringLiteral("SELECT Club FROM gim WHERE Dorsal = 10")).toString() != QLatin1String("X"));
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);

    // The run forgot the password (another was refused): the lost connection is not taken again.
    forgetServerPassword();
    cut();
    try {
        server->scalar(QStringLiteral("SELECT count(*) FROM gim"));
        ADD_FAILURE() << "connected again without the password";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::NotFound) << e.message().toStdString();
    }

    // Nor is it tried again at each statement that follows (the beat, every refresh), which would
    // wait for the network each time: they fail at once with that error until a pause is over.
    int tries = 0;
    server->setReconnectPassword([&] {
        ++tries;
        return QStringLiteral("s3cret");
    });
    try {
        server->scalar(QStringLiteral("SELECT count(*) FROM gim"));
        ADD_FAILURE() << "tried again at once";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::NotFound) << e.message().toStdString();
    }
    EXPECT_EQ(tries, 0);
    server->setRegainPause(std::chrono::milliseconds(0));
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);
    EXPECT_EQ(tries, 1);
}
