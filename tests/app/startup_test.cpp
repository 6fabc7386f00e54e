/*
 * Exercises the start and the end of a program run: which language the first run takes, what is
 * read from the settings, what is written back at shutdown, and the question about network
 * refresh. The language is looked for in the title of the first print format, then in the locale,
 * and falls back to 1. The tests share the settings, the default locale and the current text
 * language, which are global, so the fixture resets them around each test and loops clear the
 * setting they are about to check.
 */
#include "app/recent_files.h"
#include "app/startup.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "shell_fixtures.h"
#include "test_support.h"

using namespace kta;

class StartupTest : public test::IsolatedTest {
protected:
    // A locale of none of the four languages unless a test chooses one: the first run's
    // proposal must not depend on the machine that runs the tests.
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        // The default locale and the text language belong to the whole process, so they are put
        // back here; otherwise the next test would start with what this one chose.
        QLocale::setDefault(QLocale::system());
        resetState();
        Texts::setLanguage(1);
        test::IsolatedTest::TearDown();
    }
};

TEST_F(StartupTest, FirstRunTakesTheLanguageOfThePrintFormats)
{
    struct Case {
        const char* title;
        int language;
    };
    const QList<Case> cases = {{"Data competició", 1},
                               {"Fecha competición", 2},
                               {"Date of competition", 3},
                               {"Data da competição", 4}};
    for (const Case& c : cases) {
        QFile::remove(programFolder() + "/format.mdb");
        test::makeFormats(programFolder() + "/format.mdb", QString::fromUtf8(c.title));
        // Each round has to begin without a stored language, so that the value checked at its end
        // is the one this round saved.
        Settings::remove("Preferencies", "Idioma");
        ProgramState s;
        // Starts as the opposite of what is expected, so the check proves that the call wrote it.
        // The tests below start it at true for the same reason.
        bool detected = false;
        EXPECT_EQ(firstRunLanguage(s, &detected), c.language) << c.title;
        EXPECT_TRUE(detected);
        EXPECT_EQ(s.IdiomaActual, c.language);
        EXPECT_EQ(Settings::get("Preferencies", "Idioma"), QString::number(c.language));
    }
}

TEST_F(StartupTest, UnreadablePrintFormatsFallBackToCatalanWithoutSavingALanguage)
{
    // The empty content stands for a missing format.mdb, since the file is removed and not written
    // again; the second one is a file that SQLite cannot read.
    for (const QByteArray& content : {QByteArray(), QByteArray("not a database")}) {
        QFile::remove(programFolder() + "/format.mdb");
        if (!content.isEmpty())
            test::writeFile(programFolder() + "/format.mdb", content);
        ProgramState s;
        bool detected = true;
        EXPECT_EQ(firstRunLanguage(s, &detected), 1);
        EXPECT_FALSE(detected);
        EXPECT_EQ(s.IdiomaActual, 1);
        EXPECT_EQ(Settings::get("Preferencies", "Idioma"), "");
    }
    // An unknown title is no language either.
    QFile::remove(programFolder() + "/format.mdb");
    test::makeFormats(programFolder() + "/format.mdb", "Datum");
    ProgramState s;
    bool detected = true;
    firstRunLanguage(s, &detected);
    EXPECT_FALSE(detected);
}

TEST_F(StartupTest, WithoutALanguageInThePrintFormatsTheLocaleProposesOne)
{
    struct Case {
        const char* locale;
        int language;
    };
    const Case cases[] = {
        {"ca_ES", 1}, {"ca_AD", 1}, {"es_ES", 2}, {"es_MX", 2}, {"en_GB", 3}, {"en_US", 3},
        {"pt_BR", 4}, {"pt_PT", 4}, {"fr_FR", 0}, {"de_DE", 0}, {"gl_ES", 0}, {"C", 0},
    };
    // The same format file serves all the rounds, so only the locale changes from one to the next.
    test::makeFormats(programFolder() + "/format.mdb", "Datum"); // names no language
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(languageOfLocale(locale), c.language) << c.locale;
        Settings::remove("Preferencies", "Idioma");
        ProgramState s;
        bool detected = true;
        // A locale of none of the four languages gives 0 from languageOfLocale, but the first run
        // still has to propose something: fr_FR gives 0 and is proposed as 1, while pt_BR gives 4
        // and stays 4.
        const int proposed = c.language == 0 ? 1 : c.language;
        EXPECT_EQ(firstRunLanguage(s, &detected, locale), proposed) << c.locale;
        EXPECT_FALSE(detected);
        EXPECT_EQ(s.IdiomaActual, proposed);
        EXPECT_EQ(Texts::language(), proposed);
        // A proposal is not a choice: the first-run dialog saves what the user keeps.
        EXPECT_EQ(Settings::get("Preferencies", "Idioma"), "") << c.locale;
    }
    // A language the print formats name wins over the locale.
    QFile::remove(programFolder() + "/format.mdb");
    test::makeFormats(programFolder() + "/format.mdb", "Fecha competición");
    ProgramState s;
    // The caller may pass a null pointer when it does not need to know whether the language was
    // detected. The formats say 2 and the locale says 4, so the result shows which one wins.
    EXPECT_EQ(firstRunLanguage(s, nullptr, QLocale(QStringLiteral("pt_BR"))), 2);
    // The default is the locale of the system, as the program leaves it.
    QFile::remove(programFolder() + "/format.mdb");
    test::makeFormats(programFolder() + "/format.mdb", "Datum");
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // The call before this one detected 2 and so stored it, yet the answer is 3: the first run
    // looks at the formats and the locale, not at the setting.
    EXPECT_EQ(firstRunLanguage(s), 3);
}

TEST_F(StartupTest, StoredLanguageMustNameALanguage)
{
    // Only 1 to 4 name a language. Numbers outside that range, such as 7, and text that is no
    // number are both reported as 0, the same as an empty setting.
    for (const auto& [stored, language] : QList<std::pair<QString, int>>{
             {"", 0}, {"0", 0}, {"3", 3}, {"4", 4}, {"7", 0}, {"x", 0}}) {
        Settings::set("Preferencies", "Idioma", stored);
        EXPECT_EQ(storedLanguage(), language) << stored.toStdString();
    }
}

TEST_F(StartupTest, ListOrderAndClockFormat)
{
    // The order is the leading number of the setting without its zeros, and 1 when there is none:
    // "03" gives "3" and "12abc" gives "12".
    EXPECT_EQ(listOrderFromSetting(""), "1");
    EXPECT_EQ(listOrderFromSetting("03"), "3");
    EXPECT_EQ(listOrderFromSetting("12abc"), "12");
    EXPECT_TRUE(isTwelveHourFormat("h:mm AP"));
    EXPECT_FALSE(isTwelveHourFormat("HH:mm"));
    EXPECT_FALSE(isTwelveHourFormat(""));

    Settings::set("LlistatCompe", "Ordre", "03");
    ProgramState s;
    loadStartValues(s);
    EXPECT_EQ(s.OrdreLlistat, "3");
    EXPECT_EQ(s.FiltreSeleccio, "cognoms <> ''");
    EXPECT_EQ(s.ContrasenyaBD, s.ContrasenyaBDCompeticio);
}

TEST_F(StartupTest, ShutdownSavesOrderAndRecentFiles)
{
    ProgramState s;
    // The order is normalised on saving as it is on loading, so "03" reaches the settings as "3".
    s.OrdreLlistat = "03";
    RecentFiles r;
    r.add("/a.mdb");
    r.add("/b.mdb");
    Settings::set("ProvisionalPath", "Competicio", "/old");
    saveAtShutdown(s, r);
    EXPECT_EQ(Settings::get("LlistatCompe", "Ordre"), "3");
    // The file added last comes first, and the stored text carries its menu number: /b.mdb was
    // added second and becomes "&1 /b.mdb". Unused places are read back as empty.
    EXPECT_EQ(Settings::get("StartUp", "Fitxer0"), "&1 /b.mdb");
    EXPECT_EQ(Settings::get("StartUp", "Fitxer1"), "&2 /a.mdb");
    EXPECT_EQ(Settings::get("StartUp", "Fitxer2"), "");
    EXPECT_EQ(Settings::get("StartUp", "Fitxer3"), "");
    // The provisional path holds for one run only, so the value set above has to be gone after
    // shutdown.
    EXPECT_EQ(Settings::get("ProvisionalPath", "Competicio"), "");
}

TEST_F(StartupTest, NetworkRefreshQuestion)
{
    struct Case {
        const char* name;
        QString stored;
        QList<Answer> answers;
        bool asked;
        QString actualitzar, terminal;
    };
    // Terminal starts as "3" in each case. It changes to "1" only when the question is asked and
    // cancelled, which also turns Actualitzar to "0"; with refresh already off both values are
    // left alone.
    const QList<Case> cases = {
        {"refresh off: no question", "0", {}, false, "0", "3"},
        {"Enter takes Cancel, the default", "1", {}, true, "0", "1"},
        {"OK keeps it on", "1", {Answer::Ok}, true, "1", "3"},
    };
    for (const Case& c : cases) {
        Settings::set("LlistatCompe", "Actualitzar", c.stored);
        Settings::set("LlistatCompe", "Terminal", "3");
        // The prompter is kept from one round to the next, so the questions and answers of the
        // previous case are dropped before the count of asked questions is checked.
        prompter.clear();
        prompter.script(c.answers);
        askNetworkRefresh(prompter);
        EXPECT_EQ(prompter.asked().size(), c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::OkCancel);
            EXPECT_EQ(prompter.asked()[0].text, Texts::joined({791, 792}));
        }
        EXPECT_EQ(Settings::get("LlistatCompe", "Actualitzar"), c.actualitzar) << c.name;
        EXPECT_EQ(Settings::get("LlistatCompe", "Terminal"), c.terminal) << c.name;
    }
    EXPECT_EQ(Settings::get("LlistatCompe", "PasarOrdrePas"), "0");
}
