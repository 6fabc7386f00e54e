// Files replaced so that a power cut leaves the old one or the new one, and database files that
// take back a copy of themselves whole.

#include "common/database.h"
#include "common/durable_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kta;

namespace {

class DurableFileTest : public test::IsolatedTest {
protected:
    QByteArray read(const QString& file) const
    {
        QFile f(file);
        // A file that cannot be opened reads as "(none)", so the comparisons below tell a missing
        // target from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
};

TEST_F(DurableFileTest, AWorkFileTakesItsTargetsNameOnlyAfterItReachedTheDisk)
{
    struct Case {
        const char* what;
        const char* target; // in the test's folder
        bool targetBefore;
        bool work;
        bool replaced;
    };
    const Case cases[] = {
        {"over an older file", "out.xlsx", true, true, true},
        {"a new name", "new.xlsx", false, true, true},
        {"into a folder that is missing", "missing/out.xlsx", false, true, false},
        {"without a work file", "kept.xlsx", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = path(QString::fromLatin1(c.target));
        const QString work = path(QStringLiteral(".work"));
        if (c.targetBefore) {
            ASSERT_TRUE(test::writeFile(target, "older"));
        }
        if (c.work) {
            ASSERT_TRUE(test::writeFile(work, "newer"));
        }
        test::DiskSteps disk;
        QString why;
        EXPECT_EQ(replaceFileDurably(work, target, &why), c.replaced);
        if (c.replaced) {
            EXPECT_TRUE(disk.replacedDurably(target));
            EXPECT_EQ(read(target), "newer");
            EXPECT_FALSE(QFileInfo::exists(work));
        } else {
            EXPECT_FALSE(why.isEmpty());
            EXPECT_EQ(read(target), c.targetBefore ? QByteArray("older") : QByteArray("(none)"));
            EXPECT_EQ(QFileInfo::exists(work), c.work);
            // The cases share the name .work. The missing-folder case leaves its work file behind,
            // and the next case, which counts on there being none, would otherwise find it and
            // replace kept.xlsx.
            QFile::remove(work);
        }
    }
}

TEST_F(DurableFileTest, ADatabaseTakesBackItsCopyWholeAndWaitsForItsReaders)
{
    const QString file = path(QStringLiteral("General.mdb"));
    const QString copy = path(QStringLiteral(".General.mdb.copy"));
    auto db = Database::open(file, {}, Database::Mode::Create);
    db->exec(QStringLiteral("CREATE TABLE Club (Club TEXT PRIMARY KEY, Logo BLOB)"));
    for (int i = 0; i < 300; ++i)
        db->exec(QStringLiteral("INSERT INTO Club VALUES (?, ?)"), {QStringLiteral("Club %1").arg(i), QByteArray(900, 'x')});
    // Joins the names in rowid order into one string, so a lost, renamed or reordered row shows in
    // one comparison. The inner SELECT sets the order; the logos are not compared.
    const auto clubs = [&] {
        return db->scalar(QStringLiteral("SELECT group_concat(Club, ',') FROM (SELECT Club FROM Club ORDER BY rowid)"))
            .toString();
    };
    const QString before = clubs();
    {
        // The block ends this transaction before the copy below, which would be refused within it
        // as well.
        Transaction t(*db);
        EXPECT_THROW(db->copyInto(copy), DbError); // inside a transaction there is no copy to take
    }
    db->copyInto(copy);

    db->exec(QStringLiteral("UPDATE Club SET Club = '(None)' WHERE Club = 'Club 0'"));
    // The comparison is of text, not numbers: "Club 50" to "Club 59" and the names whose number
    // starts with 6 to 9 go, while "Club 5" and "Club 10" stay. That removes 54 of the 300 rows
    // and leaves 246, the renamed one among them since "(" sorts before "C".
    db->exec(QStringLiteral("DELETE FROM Club WHERE Club > 'Club 5'"));
    ASSERT_NE(clubs(), before);

    // A reader of the file holds it: the copy is not taken back, and the file is as it was.
    db->setBusyWait(std::chrono::milliseconds(100));
    const QString changed = clubs();
    {
        auto reader = Database::open(file);
        reader->exec(QStringLiteral("BEGIN"));
        // BEGIN alone takes no lock in SQLite; the first read does, and the open transaction keeps
        // it until the reader closes at the end of the block.
        reader->scalar(QStringLiteral("SELECT count(*) FROM Club"));
        try {
            db->replaceContentFrom(copy);
            ADD_FAILURE() << "the copy went in under a reader";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbErrorKind::Busy);
        }
        // The names hold no commas, so 245 commas stand for 246 rows.
        EXPECT_EQ(reader->scalar(QStringLiteral("SELECT count(*) FROM Club")).toInt(), changed.count(QLatin1Char(',')) + 1);
    }
    EXPECT_EQ(clubs(), changed);

    db->replaceContentFrom(copy);
    EXPECT_EQ(clubs(), before);
    EXPECT_TRUE(db->integrityOk());
    // Another connection reads the copy's content too.
    auto other = Database::open(file);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM Club")).toInt(), 300);
}

} // namespace
