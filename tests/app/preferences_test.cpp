/*
 * Checks the rules behind the preferences: which team numbers can be chosen together, how names
 * are relabelled for another language, and how a change of language rewrites four database files
 * and one setting as a unit. The first tests need no files. The language tests build small
 * databases in SetUp, run switchLanguage() on them and read the results back through new
 * connections. Later tests hold files open, damage them, throw from the atStep hook or kill a
 * child process there, then compare the stored texts from before and after.
 */
#include "app/preferences_logic.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "shell_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace kta;

TEST(TeamOptionsTest, ListsOfferOnlyConsistentValues)
{
    // The values are gymnasts 5, competing 4, counting 2, a flag and best 6. Each list is bounded
    // by its neighbours: gymnasts run from competing to 10, competing from counting to gymnasts,
    // counting from 1 to competing. The best scores end at 4 times counting, here 8.
    TeamOptionsModel m(TeamValues{5, 4, 2, true, 6});
    EXPECT_EQ(m.gymnasts().entries(), QList<int>({4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(m.competing().entries(), QList<int>({2, 3, 4, 5}));
    EXPECT_EQ(m.counting().entries(), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(m.best().last, 8);
    EXPECT_FALSE(m.teamListsChanged());

    // Raising the scores that count from 2 to 3 extends the best scores to 1..12.
    m.chooseCounting(3);
    EXPECT_EQ(m.best().first, 1);
    EXPECT_EQ(m.best().last, 12);
    EXPECT_EQ(m.best().value, 6); // the stored value, as it fits
    EXPECT_EQ(m.competing().entries(), QList<int>({3, 4, 5}));
    EXPECT_EQ(m.competing().value, 4);
    EXPECT_TRUE(m.teamListsChanged());

    // The competing number can never go below the scores that count.
    m.chooseCompeting(3);
    EXPECT_EQ(m.counting().entries(), QList<int>({1, 2, 3}));
    EXPECT_EQ(m.gymnasts().entries(), QList<int>({3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(m.gymnasts().value, 5);

    // With counting already at 3, lowering gymnasts to 3 leaves 3 as the only competing number,
    // since both of its bounds meet there.
    m.chooseGymnasts(3);
    EXPECT_EQ(m.competing().entries(), QList<int>({3}));
    EXPECT_EQ(m.values(), (TeamValues{3, 3, 3, true, 6}));
}

// Choosing the scores that count resizes the best list to 4 times that number and picks its value
// by three rules tried in order. The first case also fixes that order: 4 entries are fewer than
// the stored 8, but the previous 8 is at least 4, so the result is 4 and not the previous value,
// which would lie outside the list.
TEST(TeamOptionsTest, BestScoresFollowTheScoresThatCount)
{
    struct Case {
        const char* name;
        int storedBest;
        int previousBest;
        int newCounting;
        int expected;
    };
    // In the second case 8 entries are fewer than the stored 12 and the previous 3 is below 8, so
    // 3 stays. In the third, 12 entries hold the stored 5, which replaces the previous 2.
    const QList<Case> cases = {
        {"previous at least the new number of entries: the highest", 8, 8, 1, 4},
        {"fewer entries than stored: the previous value", 12, 3, 2, 3},
        {"otherwise the stored value", 5, 2, 3, 5},
    };
    for (const Case& c : cases) {
        // Counting starts at 3, which gives 12 best scores, so each stored value fits at first.
        // The third case chooses 3 again, so the value is worked out anew even when the number
        // does not change.
        TeamOptionsModel m(TeamValues{6, 4, 3, true, c.storedBest});
        m.chooseBest(c.previousBest);
        m.chooseCounting(c.newCounting);
        EXPECT_EQ(m.best().value, c.expected) << c.name;
        EXPECT_EQ(m.best().last, 4 * c.newCounting) << c.name;
    }
}

TEST(LanguageTextsTest, NameFormatsAndContestNames)
{
    EXPECT_EQ(relabelNameFormat(" 1 - Nom i Cognoms Complerts", 3), " 1 - Name and Complete Last names");
    // The number in front decides the label and the text after it is ignored: "x" becomes the
    // language 1 text of format 10. Formats without a translated label, such as 12, and an empty
    // text give no value, so the caller can leave the row alone.
    EXPECT_EQ(relabelNameFormat("10 - x", 1), "10 - Segon Cognom Lletre majuscula");
    EXPECT_EQ(relabelNameFormat("12 - ,", 3), std::nullopt);
    EXPECT_EQ(relabelNameFormat("", 3), std::nullopt);
    EXPECT_EQ(contestNames(1), QList<QString>({"Concurs I", "Concurs II", "Concurs III", "Concurs IV",
                                               "Concurs Modificat I", "Concurs Modificat II"}));
    EXPECT_EQ(contestNames(3).mid(3), QList<QString>({"Concourse IV", "Modified Concourse I", "Modified Concourse II"}));
    EXPECT_EQ(contestNames(2)[4], "Concurso Modificado I");
}

// Fixture with one set of small databases per test: master lists, template, print formats and
// competition. The print formats file gets its content in the tests that need it, through
// test::makeFormats().
class LanguageSwitchTest : public test::IsolatedTest {
protected:
    LanguageSwitchFiles files()
    {
        LanguageSwitchFiles f;
        f.general = path("General.mdb");
        f.templ = path("Gim~¬.mdb");
        f.formats = path("format.mdb");
        f.competition = path("compe.mdb");
        return f;
    }
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        // The no-value rows are deliberately in different languages, and only some match language
        // 1, the one the tests switch from. The master lists must have the row replaced whichever
        // language it is in.
        auto general = test::makeMasterLists(path("General.mdb"));
        general->exec("INSERT INTO Categoria (Categoria, Fem) VALUES ('(Cap)', 1), ('Aleví', 1)");
        general->exec("INSERT INTO Club (Club) VALUES ('(Ninguno)'), ('Club A')");
        general->exec("INSERT INTO CategoriaJut (CategoriaJut) VALUES ('(Nenhum)')");
        general->exec("INSERT INTO Federacio (Federacio) VALUES ('(Cap)')");
        // CategoriaEntrena has no no-value row: it gets one.
        for (const char* f : {" 1 - Nom i Cognoms Complerts", " 5 - Primer Cognom", "12 - ,", "11 - Espai en Blanc"})
            general->exec("INSERT INTO FormatCognoms VALUES (?)", {QString::fromUtf8(f)});
        // Only four contest rows are stored although there are six contest names, so a switch has
        // to rename these four and add the last two.
        for (int i = 0; i < 4; ++i)
            general->exec("INSERT INTO Concurs VALUES (?)", {QStringLiteral("C%1").arg(i)});
        auto templ = test::makeTemplate(path("Gim~¬.mdb"));
        templ->exec("INSERT INTO Grups VALUES ('(Cap)'), ('(Ninguno)')");
        auto compe = test::makeCompetition(path("compe.mdb"));
        compe->exec("INSERT INTO Grups VALUES ('(Ninguno)'), ('Grup 1')");
    }
    // Returns the first column of each row. The connection is opened for this call and closed on
    // return, so it sees what was committed and leaves no lock that could block a later switch.
    QStringList column(const QString& file, const QString& sql)
    {
        auto db = Database::open(path(file));
        QStringList out;
        for (const Row& r : db->select(sql))
            out << r[0].toString();
        return out;
    }
};

TEST_F(LanguageSwitchTest, SwitchRewritesStoredTextsAndSwitchingBackRestoresThem)
{
    int formatCalls = 0;
    // Takes the place of the real print-format translation and only records that it is called
    // once, with the old and the new language in that order.
    auto formats = [&](Database&, int from, int to) {
        ++formatCalls;
        EXPECT_EQ(from, 1);
        EXPECT_EQ(to, 3);
    };
    test::makeFormats(path("format.mdb"), "Data competició");
    switchLanguage(files(), 1, 3, formats);
    EXPECT_EQ(formatCalls, 1);

    EXPECT_EQ(column("General.mdb", "SELECT Categoria FROM Categoria ORDER BY Categoria"),
              QStringList({"(None)", "Aleví"}));
    EXPECT_EQ(column("General.mdb", "SELECT Club FROM Club ORDER BY Club"), QStringList({"(None)", "Club A"}));
    EXPECT_EQ(column("General.mdb", "SELECT CategoriaJut FROM CategoriaJut"), QStringList({"(None)"}));
    EXPECT_EQ(column("General.mdb", "SELECT Federacio FROM Federacio"), QStringList({"(None)"}));
    // The table started empty, so the one row here is the added no-value row, and it is marked as
    // selected.
    EXPECT_EQ(column("General.mdb", "SELECT CategoriaEntrena || ':' || selec FROM CategoriaEntrena"),
              QStringList({"(None):1"}));
    // Rows are matched by their number and rewritten in place, so the order by rowid is unchanged.
    // Format 12 has no label to translate and stays as it was.
    EXPECT_EQ(column("General.mdb", "SELECT Format FROM FormatCognoms ORDER BY rowid"),
              QStringList({" 1 - Name and Complete Last names", " 5 - First Last name", "12 - ,", "11 - Blank Space "}));
    EXPECT_EQ(column("General.mdb", "SELECT Concurs FROM Concurs ORDER BY rowid"),
              QStringList({"Concourse I", "Concourse II", "Concourse III", "Concourse IV", "Modified Concourse I",
                           "Modified Concourse II"}));
    // The template renames only the old language's row; the competition renames every language's.
    EXPECT_EQ(column("Gim~¬.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(None)", "(Ninguno)"}));
    EXPECT_EQ(column("compe.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(None)", "Grup 1"}));

    // An empty function leaves out the print-format translation, so this direction checks the
    // other files only.
    switchLanguage(files(), 3, 1, {});
    EXPECT_EQ(column("General.mdb", "SELECT Categoria FROM Categoria ORDER BY Categoria"),
              QStringList({"(Cap)", "Aleví"}));
    EXPECT_EQ(column("General.mdb", "SELECT Format FROM FormatCognoms ORDER BY rowid"),
              QStringList({" 1 - Nom i Cognoms Complerts", " 5 - Primer Cognom", "12 - ,", "11 - Espai en Blanc"}));
    EXPECT_EQ(column("General.mdb", "SELECT Concurs FROM Concurs ORDER BY rowid").first(), "Concurs I");
    EXPECT_EQ(column("Gim~¬.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(Cap)", "(Ninguno)"}));
    // Switching back gives the no-group row of language 1, not the "(Ninguno)" the file began
    // with: the row follows the language switched to, and its earlier wording is not remembered.
    EXPECT_EQ(column("compe.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(Cap)", "Grup 1"}));
}

TEST_F(LanguageSwitchTest, ContestRowsAfterTheSixthStay)
{
    {
        auto general = Database::open(path("General.mdb"));
        // SetUp stored C0 to C3, so these make eight rows, C0 to C7. Contest names go to rows by
        // position: the first six are overwritten and C6 and C7 keep their text. The enclosing
        // block closes the connection before the switch needs the file.
        for (int i = 4; i < 8; ++i)
            general->exec("INSERT INTO Concurs VALUES (?)", {QStringLiteral("C%1").arg(i)});
    }
    switchLanguage(files(), 1, 2, {});
    const QStringList names = column("General.mdb", "SELECT Concurs FROM Concurs ORDER BY rowid");
    ASSERT_EQ(names.size(), 8);
    EXPECT_EQ(names[5], "Concurso Modificado II");
    EXPECT_EQ(names.mid(6), QStringList({"C6", "C7"}));
}

TEST_F(LanguageSwitchTest, AFailingFileChangesNothing)
{
    {
        // The competition lost its groups table: its rewrite fails.
        auto compe = Database::open(path("compe.mdb"));
        compe->exec("DROP TABLE Grups");
    }
    // The master lists and the template could be rewritten without trouble, so finding their old
    // texts afterwards shows that no file is committed on its own when another one fails.
    EXPECT_THROW(switchLanguage(files(), 1, 3, {}), DbError);
    EXPECT_EQ(column("General.mdb", "SELECT Categoria FROM Categoria ORDER BY Categoria"),
              QStringList({"(Cap)", "Aleví"}));
    EXPECT_EQ(column("Gim~¬.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(Cap)", "(Ninguno)"}));

    // A failing print-format translation changes nothing either.
    {
        auto compe = Database::open(path("compe.mdb"));
        // An empty groups table is enough for the competition's rewrite to succeed again, which
        // leaves the translation below as the only step that fails.
        compe->exec("CREATE TABLE Grups (Grup TEXT)");
    }
    test::makeFormats(path("format.mdb"), "Data competició");
    // The first statement succeeds and the second fails, so the test can tell a rollback from a
    // translation that never wrote anything: "changed" must not remain in the file.
    auto failing = [](Database& db, int, int) {
        db.exec("UPDATE FormatIndividual SET Titol = 'changed'");
        db.exec("UPDATE NoSuchTable SET x = 1");
    };
    EXPECT_THROW(switchLanguage(files(), 1, 3, failing), DbError);
    EXPECT_EQ(column("format.mdb", "SELECT Titol FROM FormatIndividual ORDER BY Id"),
              QStringList({"Data competició", "Other"}));
    EXPECT_EQ(column("General.mdb", "SELECT Club FROM Club ORDER BY Club"), QStringList({"(Ninguno)", "Club A"}));
}

TEST_F(LanguageSwitchTest, TeamValuesAndFirstRunCategories)
{
    {
        auto templ = Database::open(path("Gim~¬.mdb"));
        EXPECT_EQ(readTeamValues(*templ), (TeamValues{5, 4, 3, false, 9}));
        // Every field differs from what was read before, so a field that was not written, or was
        // written to the wrong column, would show in the comparison.
        writeTeamValues(*templ, TeamValues{6, 5, 2, true, 7});
        EXPECT_EQ(readTeamValues(*templ), (TeamValues{6, 5, 2, true, 7}));
    }
    auto general = Database::open(path("General.mdb"));
    // The second call adds the language 1 names after those of language 3 and does not replace
    // them. The query asks for Selec = 1, so the rows from SetUp, which were inserted without
    // setting it, do not appear.
    addFirstRunCategories(*general, 3);
    addFirstRunCategories(*general, 1);
    EXPECT_EQ(column("General.mdb", "SELECT Categoria FROM Categoria WHERE Selec = 1 AND Fem = 1 ORDER BY rowid"),
              QStringList({"Lavel  8", "Lavel  9", "Lavel 10", "Junior", "Senior", "Benjamí", "Infantil"}));
}

// The change of language as one unit across the four files and the setting.
class LanguageUnitTest : public LanguageSwitchTest {
protected:
    // Completes the state that a change from language 1 starts from: print formats with a title to
    // translate, the setting at 1 and the competition's group row in that language. Putting a
    // change back can then restore exactly these texts.
    void SetUp() override
    {
        LanguageSwitchTest::SetUp();
        test::makeFormats(path("format.mdb"), "Data competició");
        Settings::set("Preferencies", "Idioma", "1");
        // The open competition's no-group row is in the program's language, as opening it leaves it.
        Database::open(path("compe.mdb"))->exec("UPDATE Grups SET Grup = '(Cap)' WHERE Grup = '(Ninguno)'");
    }
    // Another connection's hold on a file is waited for a short time only.
    LanguageSwitchFiles quick()
    {
        // A wait of 200 ms keeps the tests that meet a held file short, as each of them has to
        // wait until the time runs out.
        LanguageSwitchFiles f = files();
        f.lockWait = std::chrono::milliseconds(200);
        return f;
    }
    static void translateFormats(Database& db, int, int)
    {
        // The condition on the old title leaves the row "Other" alone, so the tests can see one
        // row translated and one untouched.
        db.exec("UPDATE FormatIndividual SET Titol = 'Date of competition' WHERE Titol = 'Data competició'");
    }
    // Every text a change rewrites, file by file, and the setting.
    std::string stored()
    {
        // Builds one labelled line per query and one for the setting. The rows are read in a fixed
        // order, so two equal snapshots mean the same texts in the same rows, and a failed
        // comparison shows which file differs.
        QStringList out;
        for (const char* sql : {"SELECT Categoria FROM Categoria ORDER BY rowid", "SELECT Club FROM Club ORDER BY rowid",
                                "SELECT CategoriaEntrena FROM CategoriaEntrena ORDER BY rowid",
                                "SELECT CategoriaJut FROM CategoriaJut ORDER BY rowid",
                                "SELECT Federacio FROM Federacio ORDER BY rowid",
                                "SELECT Format FROM FormatCognoms ORDER BY rowid",
                                "SELECT Concurs FROM Concurs ORDER BY rowid"})
            out << "General: " + column("General.mdb", sql).join(", ");
        out << "template: " + column("Gim~¬.mdb", "SELECT Grup FROM Grups ORDER BY rowid").join(", ");
        out << "formats: " + column("format.mdb", "SELECT Titol FROM FormatIndividual ORDER BY Id").join(", ");
        out << "competition: " + column("compe.mdb", "SELECT Grup FROM Grups ORDER BY rowid").join(", ");
        out << "setting: " + Settings::get("Preferencies", "Idioma");
        // The last line gets a newline too, because holds() searches for a line together with its
        // newline. Without it the setting could never be found, and "setting: 3" could not be told
        // from "setting: 31".
        return out.join("\n").toStdString() + "\n";
    }
    // The stored texts hold that line.
    bool holds(const std::string& line) { return stored().find(line + "\n") != std::string::npos; }
    // The marker and the copies a change leaves while it is under way.
    QStringList leftovers() const
    {
        // The names begin with a dot, so they are listed only with QDir::Hidden. The pattern
        // covers the copies, their journals, and the marker both under its final name and while it
        // is being written.
        return QDir(path(QString())).entryList({"*quorix-language*"}, QDir::Files | QDir::Hidden);
    }
    // A connection that reads a file inside a transaction: no other may write it until it ends.
    std::unique_ptr<Database> reader(const QString& file)
    {
        auto db = Database::open(path(file));
        // In SQLite a plain BEGIN takes no lock yet. The read that follows takes a shared lock,
        // and the open transaction keeps it until COMMIT or until the caller closes the returned
        // connection.
        db->exec("BEGIN");
        db->scalar("SELECT count(*) FROM sqlite_master");
        return db;
    }
};

TEST_F(LanguageUnitTest, AReaderOfOneFileStopsTheChangeBeforeAnyFileOrTheSettingChanges)
{
    const std::string before = stored();
    for (const char* held : {"format.mdb", "General.mdb", "compe.mdb"}) {
        SCOPED_TRACE(held);
        auto busy = reader(held);
        // Handlers are tried in the order written, so the specific types stand before DbError,
        // which would otherwise catch those derived from it and hide which error was thrown.
        try {
            switchLanguage(quick(), 1, 3, translateFormats);
            ADD_FAILURE() << "the change went through a held file";
        } catch (const LanguageNotPutBack&) {
            ADD_FAILURE() << "files were left to put back";
        } catch (const LanguageFileBusy& e) {
            EXPECT_EQ(e.kind(), DbErrorKind::Busy);
            EXPECT_EQ(e.file(), path(held)); // the user is told which file is held
        } catch (const DbError& e) {
            ADD_FAILURE() << "the held file is not named: " << e.message().toStdString();
        }
        // The reader still holds the file here. That does not disturb the snapshot, since shared
        // locks allow other readers.
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(leftovers(), QStringList());
        busy->exec("COMMIT");
    }
    // Once nobody holds them, the change goes through whole.
    switchLanguage(quick(), 1, 3, translateFormats);
    EXPECT_TRUE(holds("General: (None), Aleví")) << stored();
    EXPECT_TRUE(holds("template: (None), (Ninguno)"));
    EXPECT_TRUE(holds("formats: Date of competition, Other"));
    EXPECT_TRUE(holds("competition: (None), Grup 1"));
    EXPECT_TRUE(holds("setting: 3"));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(LanguageUnitTest, AStopAtAnyPointIsPutBackWholeAtTheNextStart)
{
    const std::string before = stored();
    struct Stop {
        LanguageChangeStep step;
        const char* file;
    };
    // Seven stops: one after the preparation, one after the commit of each of the four files, one
    // after the setting is written and one after the end. Done has to stay last: the other cases
    // put the files back for the next round, but this one leaves them in language 3, and a later
    // change from 1 to 3 would not start from the right texts.
    const Stop stops[] = {
        {LanguageChangeStep::Prepared, ""},          {LanguageChangeStep::Committed, "compe.mdb"},
        {LanguageChangeStep::Committed, "General.mdb"}, {LanguageChangeStep::Committed, "Gim~¬.mdb"},
        {LanguageChangeStep::Committed, "format.mdb"}, {LanguageChangeStep::SettingWritten, ""},
        {LanguageChangeStep::Done, ""},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(static_cast<int>(stop.step)).arg(stop.file).toStdString());
        LanguageSwitchFiles f = quick();
        // Steps that concern no single file report an empty name, which the hook below compares
        // with an empty QString.
        const QString file = *stop.file ? path(QString::fromUtf8(stop.file)) : QString();
        // SIGKILL cannot be caught, so no destructor, rollback or clean-up runs in the child. What
        // remains is what had reached the files, as after a crash of the program.
        f.atStep = [&](LanguageChangeStep step, const QString& at) {
            if (step == stop.step && at == file)
                raise(SIGKILL);
        };
        // The change runs in a child process so that the kill ends only the child. The parent
        // shares nothing with it but the files, which it then examines as the next start of the
        // program would.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            switchLanguage(f, 1, 3, translateFormats);
            // Reached only if the hook never fired. _exit() ends the child without running the
            // test program's own exit code a second time, and the normal exit makes the
            // WIFSIGNALED check below fail, so a step that is never reported cannot pass
            // unnoticed.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        // This is the call a program start makes. It returns no value when no change was
        // interrupted, otherwise the two languages and whether the files could be put back.
        const auto undone = undoInterruptedLanguageChange(files());
        if (stop.step == LanguageChangeStep::Done) {
            // The marker was gone: the change stands whole.
            EXPECT_FALSE(undone.has_value());
            EXPECT_TRUE(holds("setting: 3")) << stored();
            EXPECT_TRUE(holds("formats: Date of competition, Other"));
        } else {
            ASSERT_TRUE(undone.has_value());
            EXPECT_TRUE(undone->putBack) << undone->error.toStdString();
            EXPECT_EQ(undone->from, 1);
            EXPECT_EQ(undone->to, 3);
            // The snapshot includes the setting, so the stop after SettingWritten also proves that
            // the setting goes from 3 back to 1.
            EXPECT_EQ(stored(), before);
            EXPECT_TRUE(interruptedLanguageChangeMessage(*undone).contains(languageName(1)));
        }
        EXPECT_EQ(leftovers(), QStringList());
    }
}

// A change killed while it copies the program's files leaves, beside them, the copies made so
// far, the engine's journal of the copy under way and perhaps the marker being written; no
// marker names a change yet. The next start removes all of them and changes nothing else.
TEST_F(LanguageUnitTest, WhatAChangeKilledWhileCopyingLeavesGoesAtTheNextStart)
{
    const std::string before = stored();
    const struct {
        const char* name;
        QStringList left;
    } cases[] = {
        {"killed in the second copy",
         {".format.mdb.quorix-language", ".Gim~¬.mdb.quorix-language", ".Gim~¬.mdb.quorix-language-journal"}},
        {"killed while writing the marker",
         {".format.mdb.quorix-language", ".Gim~¬.mdb.quorix-language", ".General.mdb.quorix-language",
          ".quorix-language-change.new"}},
        {"a journal without its copy", {".General.mdb.quorix-language-journal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : c.left) {
            // The file is closed when f goes out of scope at the end of each pass, so the content
            // is on disk before the undo looks at it.
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The marker's text is complete and names a change from 1 to 3, but under the ".new"
            // name it must not count. The copies hold 512 bytes that are no database, so restoring
            // from one of them would ruin a file and show in the snapshot.
            f.write(name.endsWith(".new") ? QByteArray("from=1\nto=3\ncompetition=\n") : QByteArray(512, 'x'));
        }
        // Makes sure the pattern in leftovers() finds every file just written. Otherwise the empty
        // list expected below would prove nothing.
        ASSERT_EQ(leftovers().size(), c.left.size());
        EXPECT_FALSE(undoInterruptedLanguageChange(files()).has_value());
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(LanguageUnitTest, AFailureAfterSomeFilesChangedPutsThemBackAndSaysSo)
{
    const std::string before = stored();
    // The master lists and the competition are in the new language when the next commit fails.
    LanguageSwitchFiles f = quick();
    // The hook is called right after a commit, so throwing from it acts like a failure of the next
    // step, with the files committed so far already in the new language.
    f.atStep = [&](LanguageChangeStep step, const QString& at) {
        if (step == LanguageChangeStep::Committed && at == path("General.mdb"))
            throw DbError(DbErrorKind::Other, "disk full");
    };
    try {
        switchLanguage(f, 1, 3, translateFormats);
        ADD_FAILURE() << "the change reported no failure";
    } catch (const LanguageNotPutBack&) {
        ADD_FAILURE() << "the files were not put back";
    } catch (const DbError& e) {
        // The caller gets the first failure's own message, although files had to be put back in
        // between.
        EXPECT_EQ(e.message(), "disk full");
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(leftovers(), QStringList());

    // A file that cannot be put back at once stays marked; the next start puts it back.
    std::unique_ptr<Database> busy;
    f.atStep = [&](LanguageChangeStep step, const QString& at) {
        if (step == LanguageChangeStep::Committed && at == path("General.mdb")) {
            // The lock is taken between the commit and the failure: earlier it would stop the
            // change before it began, and later the file would already be restored. The connection
            // lives outside the hook, so the lock outlasts the switch.
            busy = reader("General.mdb");
            throw DbError(DbErrorKind::Other, "disk full");
        }
    };
    // The different type tells the caller that the files do not agree with each other at the
    // moment, unlike the plain DbError above, after which everything is as before.
    EXPECT_THROW(switchLanguage(f, 1, 3, translateFormats), LanguageNotPutBack);
    EXPECT_TRUE(holds("General: (None), Aleví")) << stored();
    EXPECT_TRUE(holds("setting: 1"));
    EXPECT_FALSE(leftovers().isEmpty());
    // Another change first puts it back, and cannot while the file is still held.
    EXPECT_THROW(switchLanguage(f, 1, 3, translateFormats), LanguageNotPutBack);
    // Closing the connection ends its transaction and releases the lock, so the undo can now write
    // the master lists.
    busy.reset();
    const auto undone = undoInterruptedLanguageChange(files());
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->putBack);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(leftovers(), QStringList());
    // A successful undo removes the marker, so a second one finds nothing to do.
    EXPECT_FALSE(undoInterruptedLanguageChange(files()).has_value());
}

// The print formats are part of every change of language: a "format.mdb" that is missing or is no
// database stops the change before any file or the setting changes, and the file is named.
TEST_F(LanguageUnitTest, AProgramFileMissingOrBrokenStopsTheChangeAndIsNamed)
{
    // stored() cannot be used here because one of the files is missing or damaged and reading it
    // would throw. An unreadable file gives a fixed text instead, so the snapshots before and
    // after still compare equal when nothing has changed.
    const auto others = [&] {
        QStringList rows = {Settings::get("Preferencies", "Idioma")};
        for (const auto& [file, query] : {std::pair{"General.mdb", "SELECT Categoria FROM Categoria ORDER BY rowid"},
                                          std::pair{"Gim~¬.mdb", "SELECT Grup FROM Grups ORDER BY rowid"},
                                          std::pair{"compe.mdb", "SELECT Grup FROM Grups ORDER BY rowid"}})
            try {
                rows += column(file, query);
            } catch (const DbError&) {
                rows += QStringLiteral("(%1 unreadable)").arg(QString::fromUtf8(file));
            }
        return rows.join(", ").toStdString();
    };
    for (const char* file : {"format.mdb", "General.mdb", "Gim~¬.mdb"}) {
        // The intact file is set aside so that both kinds of damage can be tried on it and the
        // next file starts from a complete set.
        const QString kept = path(file) + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::copy(path(file), kept));
        // The empty text stands for a missing file: the file is removed and not written again. The
        // other text leaves a file that exists but is no database.
        for (const char* content : {"", "not a database"}) {
            SCOPED_TRACE(std::string(file) + (*content ? ", no database" : ", missing"));
            QFile::remove(path(file));
            if (*content) {
                ASSERT_TRUE(test::writeFile(path(file), content));
            }
            const std::string before = others();
            try {
                switchLanguage(quick(), 1, 3, translateFormats);
                ADD_FAILURE() << "the change went through without one of its files";
            } catch (const LanguageFileUnusable& e) {
                EXPECT_EQ(e.file(), path(file));
            } catch (const DbError& e) {
                ADD_FAILURE() << "the file is not named: " << e.message().toStdString();
            }
            EXPECT_EQ(others(), before);
            EXPECT_EQ(leftovers(), QStringList());
        }
        // The program's own files of a change name it whether or not it is there.
        QFile::remove(path(file));
        const LanguageSwitchFiles named = programLanguageFiles(state());
        EXPECT_TRUE(QStringList({named.formats, named.general, named.templ}).contains(programFolder() + "/" + file));
        ASSERT_TRUE(QFile::rename(kept, path(file)));
    }
}
