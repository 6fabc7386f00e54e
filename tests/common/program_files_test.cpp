/*
 * Checks how the master lists and the competition are opened from a ProgramState: which file,
 * which password, what each access allows and how a failure is reported. The master lists sit at a
 * fixed path in the program's folder, while the competition is whatever file FitxerCompeticio
 * names, so that field is set before openCompetition is called. Opening is expected to find an
 * existing database, which is why the tests that need one call createDatabase first.
 */
#include "common/database.h"
#include "common/databases.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "test_support.h"

#include <QFile>

using namespace kta;

namespace {

class ProgramFilesTest : public test::IsolatedTest {
protected:
    ProgramState state_;
};

} // namespace

TEST_F(ProgramFilesTest, MasterListsAreTheProgramFoldersFileWithTheProgramsPassword)
{
    EXPECT_EQ(masterListsPath(), programFolder() + QStringLiteral("/General.mdb"));
    createDatabase(DatabaseKind::MasterLists, masterListsPath());
    // The two passwords differ, so taking the competition's one for the master lists would show
    // below.
    state_.ContrasenyaBD = QStringLiteral("own");
    state_.ContrasenyaBDCompeticio = QStringLiteral("other");

    auto db = openMasterLists(state_);
    EXPECT_EQ(db->path(), masterListsPath());
    EXPECT_EQ(db->password(), QStringLiteral("own"));
    EXPECT_TRUE(db->hasTable(QStringLiteral("Gimnasta")));
    EXPECT_EQ(openMasterLists(QStringLiteral("given"), FileAccess::ReadOnly)->password(), QStringLiteral("given"));
}

TEST_F(ProgramFilesTest, CompetitionIsTheStatesFileWithTheCompetitionPassword)
{
    const QString file = path(QStringLiteral("Regional.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    state_.FitxerCompeticio = file;
    state_.ContrasenyaBD = QStringLiteral("own");
    state_.ContrasenyaBDCompeticio = QStringLiteral("other");

    auto db = openCompetition(state_);
    EXPECT_EQ(db->path(), file);
    EXPECT_EQ(db->password(), QStringLiteral("other"));
    EXPECT_TRUE(db->hasTable(QStringLiteral("gim")));
}

TEST_F(ProgramFilesTest, ReadOnlyAccessRefusesWritesAndReadWriteKeepsThem)
{
    const QString file = path(QStringLiteral("c.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    createDatabase(DatabaseKind::MasterLists, masterListsPath());
    state_.FitxerCompeticio = file;

    const QString write = QStringLiteral("UPDATE Dades SET Titol = 'x'");
    EXPECT_THROW(openCompetition(state_, FileAccess::ReadOnly)->exec(write), DbError);
    openCompetition(state_, FileAccess::ReadWrite)->exec(write);
    // Read back through a further openCompetition call, so the value has to come from the file and
    // not from the connection that wrote it.
    EXPECT_EQ(openCompetition(state_, FileAccess::ReadOnly)->scalar(QStringLiteral("SELECT Titol FROM Dades")).toString(),
              QStringLiteral("x"));

    const QString clubs = QStringLiteral("DELETE FROM Club");
    EXPECT_THROW(openMasterLists(state_, FileAccess::ReadOnly)->exec(clubs), DbError);
    EXPECT_NO_THROW(openMasterLists(state_)->exec(clubs));
}

TEST_F(ProgramFilesTest, MissingOrForeignFilesFailWithTheirKind)
{
    struct Case {
        const char* what;
        QString competition;  // the state's open file
        QByteArray general;   // content written as General.mdb; empty: no file
        bool openGeneral;
        DbErrorKind expected;
    };
    const QString text = path(QStringLiteral("notes.mdb"));
    // The file needs content to be refused: SQLite takes an empty file for a new, empty database.
    ASSERT_TRUE(test::writeFile(text, QByteArray(2048, 'x')));
    const std::vector<Case> cases = {
        {"no competition open", QString(), {}, false, DbErrorKind::NotFound},
        {"competition file gone", path(QStringLiteral("gone.mdb")), {}, false, DbErrorKind::NotFound},
        {"competition is no database", text, {}, false, DbErrorKind::NotADatabase},
        {"no master lists", QString(), {}, true, DbErrorKind::NotFound},
        {"master lists are no database", QString(), QByteArray(2048, 'y'), true, DbErrorKind::NotADatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the master lists, so a file written for one case cannot decide
        // the result of another.
        QFile::remove(masterListsPath());
        if (!c.general.isEmpty()) {
            ASSERT_TRUE(test::writeFile(masterListsPath(), c.general));
        }
        state_.FitxerCompeticio = c.competition;
        // Both accesses must fail with the same kind. For a missing file this also means that
        // asking for ReadWrite does not create it.
        for (FileAccess access : {FileAccess::ReadOnly, FileAccess::ReadWrite}) {
            try {
                if (c.openGeneral)
                    openMasterLists(state_, access);
                else
                    openCompetition(state_, access);
                // Reached only when the opening threw nothing; the loop still goes on to the other
                // access and the remaining cases.
                ADD_FAILURE() << "opened";
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), c.expected);
            }
        }
    }
}
