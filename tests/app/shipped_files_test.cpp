/*
 * Checks the databases that ship with the program, first as the build laid them out and then as
 * buildShippedDatabases and installShippedDatabases produce them. The build's files are copied
 * into the test's own folder and put through upgradeDatabase, which must find them already
 * current. The later tests build a staging folder, read chosen rows from it, and install it into a
 * program folder to see that existing data survives, deleted files return and a failure names its
 * file.
 */
#include "app/shipped_files.h"
#include "app/upgrade.h"
#include "common/database.h"
#include "common/databases.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kta;

namespace {

class ShippedFilesTest : public test::IsolatedTest {};

} // namespace

TEST_F(ShippedFilesTest, TheBuildLaysEveryShippedFileAtItsCurrentVersion)
{
    // The folder is fixed at compile time, so this test reads what the build really laid there and
    // not something it made itself.
    const QString folder = QStringLiteral(QUORIX_PROGRAM_DIR);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Gim~\u00AC.mdb")));
    const std::pair<const char*, DatabaseKind> files[] = {
        {"Consulta.mdb", DatabaseKind::Query},     {"temp.mdb", DatabaseKind::Query},
        {"General.mdb", DatabaseKind::MasterLists}, {"NewGener.mdb", DatabaseKind::MasterLists},
        {"format.mdb", DatabaseKind::PrintFormats}, {"NewFor1.mdb", DatabaseKind::PrintFormats},
        {"NewFor4.mdb", DatabaseKind::PrintFormats}};
    for (const auto& [name, kind] : files) {
        const QString file = folder + QLatin1Char('/') + QString::fromLatin1(name);
        ASSERT_TRUE(QFileInfo::exists(file)) << name;
        // The upgrade runs on a copy in the test's folder, so even a file that turned out to be
        // old would not be changed in the build's folder.
        const QString copy = path(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(file, copy));
        const UpgradeResult r = upgradeDatabase(kind, copy, {});
        EXPECT_TRUE(r.ok) << name;
        // A fromVersion equal to the current version means that no step had to run. Checking only
        // r.ok would also accept an old file that was upgraded on the spot.
        EXPECT_EQ(r.fromVersion, currentVersion(kind)) << name;
    }
}

TEST_F(ShippedFilesTest, ShippedFilesHoldTheirStartingRows)
{
    buildShippedDatabases(path(QStringLiteral("s")));
    auto tmpl = Database::open(path(QStringLiteral("s/")) + competitionTemplateName());
    const Row d = tmpl->select(QStringLiteral("SELECT * FROM Dades")).front();
    EXPECT_EQ(d.text(QStringLiteral("Model")), QStringLiteral("AFEM"));
    EXPECT_EQ(d[QStringLiteral("NumGm")].toInt(), 5);
    EXPECT_EQ(d[QStringLiteral("NumPar")].toInt(), 4);
    EXPECT_EQ(d[QStringLiteral("NumNt")].toInt(), 3);
    EXPECT_EQ(tmpl->scalar(QStringLiteral("SELECT Grup FROM Grups")).toString(), QStringLiteral("(Cap)"));

    auto query = Database::open(path(QStringLiteral("s/Consulta.mdb")));
    EXPECT_EQ(query->scalar(QStringLiteral("SELECT Model FROM Dades")).toString(), QStringLiteral("CFEM"));

    auto general = Database::open(path(QStringLiteral("s/General.mdb")));
    // Each of these tables has a column of its own name, so the single %1 serves for both: for
    // Club the query reads "FROM Club WHERE Club = '(Cap)'".
    for (const char* table : {"Categoria", "CategoriaEntrena", "CategoriaJut", "Club", "Federacio"})
        EXPECT_EQ(general->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %1 = '(Cap)'").arg(QString::fromLatin1(table)))
                      .toInt(),
                  1)
            << table;
    // Five flags add up to 5 when each is stored as 1. Flags stored as -1 would give -5, so the
    // sum also pins how a set flag is written.
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT Tra + Fem + Mas + Rit + Air FROM Categoria")).toInt(), 5);
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT selec + Tra + Fem + Mas + Rit + Air FROM Club")).toInt(), 6);
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT count(*) FROM Concurs")).toInt(), 6);
    // The highest rowid is the row inserted last, so this checks the order of the contest list as
    // well as its content.
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT Concurs FROM Concurs ORDER BY rowid DESC LIMIT 1")).toString(),
              QStringLiteral("Concurs Modificat II"));
    EXPECT_GT(general->scalar(QStringLiteral("SELECT count(*) FROM Puntuacio WHERE Nom = '(Quorix)'")).toInt(), 0);
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT Format FROM FormatCognoms")).toString(),
              QStringLiteral(" 1 - Nom i Cognoms Complerts"));
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT Versio FROM \"El Meu Equip\"")).toInt(), 13);

    auto reference = Database::open(path(QStringLiteral("s/NewGener.mdb")));
    // For a Null abre the condition is Null rather than true, so such rows are not counted here;
    // an empty text has length 0 and would be.
    EXPECT_EQ(reference->scalar(QStringLiteral("SELECT count(*) FROM Federacio WHERE length(abre) <> 3 AND abre <> 'FCG'")).toInt(), 0);

    auto portuguese = Database::open(path(QStringLiteral("s/NewFor4.mdb")));
    EXPECT_EQ(portuguese->scalar(QStringLiteral("SELECT Nom FROM FormatPeu WHERE Id = 0")).toString(),
              QStringLiteral("Sem rodapé"));
}

TEST_F(ShippedFilesTest, InstallingNeverOverwritesWorkingFiles)
{
    const QString staging = path(QStringLiteral("s"));
    const QString program = path(QStringLiteral("p"));
    buildShippedDatabases(staging);
    ASSERT_TRUE(installShippedDatabases(staging, program));
    {
        // The block ends the connection before the second installation, so the new gymnast is in
        // the file and nothing holds it open.
        auto general = Database::open(program + QStringLiteral("/General.mdb"));
        general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, Fem) VALUES ('Puig, Anna', 1)"));
    }
    // One working file and one template are removed, so the second installation has to restore
    // both while it leaves General.mdb alone.
    ASSERT_TRUE(QFile::remove(program + QStringLiteral("/format.mdb")));
    ASSERT_TRUE(QFile::remove(program + QStringLiteral("/NewFor2.mdb")));
    ASSERT_TRUE(installShippedDatabases(staging, program));
    // The gymnast added between the two installations is still there; a fresh copy of General.mdb
    // would count 0.
    EXPECT_EQ(Database::open(program + QStringLiteral("/General.mdb"))
                  ->scalar(QStringLiteral("SELECT count(*) FROM Gimnasta"))
                  .toInt(),
              1);
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/format.mdb")));
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/NewFor2.mdb")));
    // Files are laid under a name ending in .new and then renamed, so none of these may remain
    // after a successful run.
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/General.mdb.new")));
}

TEST_F(ShippedFilesTest, InstallingSaysWhichFileCouldNotBeLaid)
{
    const QString staging = path(QStringLiteral("s"));
    const QString program = path(QStringLiteral("p"));
    buildShippedDatabases(staging);
    // A folder where a template goes: the template cannot be renamed over it.
    const QString blocked = program + QStringLiteral("/NewGener.mdb");
    // The folder gets a subfolder so that it is not empty, because a rename may replace an empty
    // folder on some systems.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    const Outcome laid = installShippedDatabases(staging, program);
    EXPECT_FALSE(laid);
    EXPECT_TRUE(laid.reason().contains(blocked)) << laid.reason().toStdString();
    // The temporary copy must be cleared away also when the rename fails.
    EXPECT_FALSE(QFileInfo::exists(blocked + QStringLiteral(".new")));

    // A staging folder without the files: nothing to copy.
    const Outcome empty = installShippedDatabases(path(QStringLiteral("none")), path(QStringLiteral("q")));
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.reason().isEmpty());
}
