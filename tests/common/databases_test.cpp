#include "common/database.h"
#include "common/databases.h"
#include "test_support.h"

#include <QFile>

using namespace kta;

namespace {

class DatabasesTest : public test::IsolatedTest {};

} // namespace

TEST_F(DatabasesTest, NewCompetitionHasItsTablesAndOneDadesRow)
{
    const QString file = path(QStringLiteral("c.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    auto db = Database::open(file);
    for (const char* table : {"Dades", "gim", "Rot", "Jutges", "Entrenador", "Grups", "Horari", "Baixes", "PenEquip",
                              "Concurs", "Tasques", "Vincles"})
        EXPECT_TRUE(db->hasTable(QString::fromLatin1(table))) << table;
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Dades")).toInt(), 1);
    const auto dades = db->select(QStringLiteral("SELECT * FROM Dades")).front();
    EXPECT_EQ(dades.text(QStringLiteral("Model")), QStringLiteral("AFEM"));
    EXPECT_EQ(dades[QStringLiteral("Versio")].toInt(), 36);
    EXPECT_EQ(dades[QStringLiteral("QInd")].toInt(), 24);
    EXPECT_EQ(dades[QStringLiteral("NotaMaximaE")].toDouble(), 10.0);
    EXPECT_TRUE(db->hasColumn(QStringLiteral("gim"), QStringLiteral("QAfa")));
    EXPECT_TRUE(db->hasColumn(QStringLiteral("Rot"), QStringLiteral("NoPuntuar")));
    EXPECT_TRUE(db->hasColumn(QStringLiteral("Dades"), QStringLiteral("Codi=<2005")));
    EXPECT_TRUE(db->integrityOk());
}

TEST_F(DatabasesTest, OldestCompetitionLacksTheUpgradedFields)
{
    const QString file = path(QStringLiteral("old.mdb"));
    createDatabase(DatabaseKind::Competition, file, oldestVersion(DatabaseKind::Competition));
    auto db = Database::open(file);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 1);
    EXPECT_FALSE(db->hasColumn(QStringLiteral("gim"), QStringLiteral("NoEquip")));
    EXPECT_FALSE(db->hasTable(QStringLiteral("Horari")));
    EXPECT_TRUE(db->hasColumn(QStringLiteral("gim"), QStringLiteral("ClasMillor")));
}

TEST_F(DatabasesTest, CreationRefusesAnExistingFileAndAnUnknownVersion)
{
    const QString file = path(QStringLiteral("x.mdb"));
    ASSERT_TRUE(test::writeFile(file, "keep"));
    EXPECT_THROW(createDatabase(DatabaseKind::Competition, file), DbError);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    EXPECT_THROW(createDatabase(DatabaseKind::Competition, path(QStringLiteral("y.mdb")), 37), DbError);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("y.mdb"))));
}
