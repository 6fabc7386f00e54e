// Settings, resource texts, paths, units, the apparatus table and the error log.
#include "common/apparatus.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/errorlog.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <stdexcept>

using namespace kta;

// Checks the shared helpers of the program one group at a time: settings, language texts, paths,
// units, the apparatus numberings and the error log. Tests on the IsolatedTest fixture get a
// folder of their own through path() and programFolder(), and a prompter that records messages in
// place of showing them. Two tests read the program's own sources under QUORIX_SOURCE_DIR and hold
// them to rules with regular expressions, so a change in any source file can make them fail. The
// current language is state shared by the whole process, so a test that changes it sets it again
// at its end.
class SettingsTest : public test::IsolatedTest {};

TEST_F(SettingsTest, MissingValuesReadEmptyAndOldFormsRead)
{
    // Nothing has been set yet in this test. Comparing with QString() accepts a null and an empty
    // string alike, so this asks only that no text comes back.
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), QString());
    EXPECT_EQ(Settings::getInt(QStringLiteral("Preferencies"), QStringLiteral("Idioma")), 0);
    EXPECT_FALSE(Settings::getBool(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar")));

    // The leading blank must survive storing: get() returns the text as it was set, while getInt()
    // passes over the blank, takes the 3 and ignores the words after it.
    Settings::set(QStringLiteral("Criteri de puntuacio"), QStringLiteral("Nom"), QStringLiteral(" 3 punts"));
    EXPECT_EQ(Settings::get(QStringLiteral("Criteri de puntuacio"), QStringLiteral("Nom")), QStringLiteral(" 3 punts"));
    EXPECT_EQ(Settings::getInt(QStringLiteral("Criteri de puntuacio"), QStringLiteral("Nom")), 3);

    // Both written forms of a yes count, the word and the numbers 1 and -1. An empty value reads
    // as false, just as the missing one does above.
    for (const auto& [text, expected] : std::vector<std::pair<QString, bool>>{{QStringLiteral("True"), true},
                                                                              {QStringLiteral("-1"), true},
                                                                              {QStringLiteral("1"), true},
                                                                              {QStringLiteral("False"), false},
                                                                              {QStringLiteral("0"), false},
                                                                              {QString(), false}}) {
        // One key is overwritten on each turn, so a reading that kept an earlier value would show
        // as soon as true changes to false.
        Settings::set(QStringLiteral("Pantalla"), QStringLiteral("B"), text);
        EXPECT_EQ(Settings::getBool(QStringLiteral("Pantalla"), QStringLiteral("B")), expected) << text.toStdString();
    }
    // setBool() writes the word form, so what it stores is the first form of the list above and
    // getBool() reads it back.
    Settings::setBool(QStringLiteral("Pantalla"), QStringLiteral("B"), true);
    EXPECT_EQ(Settings::get(QStringLiteral("Pantalla"), QStringLiteral("B")), QStringLiteral("True"));
    // The values set above are already in a file here, though the test asked for no saving.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("settings.ini"))));
}

// Languages count from 1: Catalan, Spanish, English, Portuguese. With one argument get() uses the
// language set by setLanguage(), with two it ignores it.
TEST(TextsTest, GivesTheTextOfEachLanguage)
{
    EXPECT_EQ(Texts::get(8, 1), QStringLiteral("(Cap)"));
    EXPECT_EQ(Texts::get(8, 2), QStringLiteral("(Ninguno)"));
    EXPECT_EQ(Texts::get(8, 3), QStringLiteral("(None)"));
    EXPECT_EQ(Texts::get(8, 4), QStringLiteral("(Nenhum)"));
    // A language past the last one gives an empty text, not an error or the text of another
    // language.
    EXPECT_EQ(Texts::get(8, 5), QString());
    // Kept so that later tests of the same process find the language they expect. The checks up to
    // the restoring line are EXPECT and not ASSERT, since a failed ASSERT would leave the test
    // before it.
    const int before = Texts::language();
    Texts::setLanguage(3);
    EXPECT_EQ(Texts::get(9), QStringLiteral("(All)"));
    // joined() looks up each number in the current language and puts a tab and two line feeds
    // between the texts: 96 gives "Control Delete" and 103 gives "Control".
    EXPECT_EQ(Texts::joined({96, 103}), QStringLiteral("Control Delete\t\n\nControl"));
    Texts::setLanguage(before);
}

TEST(TextsTest, EveryTextExistsInAllFourLanguages)
{
    const QList<int> numbers = Texts::numbers();
    // With no numbers the loops below would check nothing and the test would pass.
    ASSERT_FALSE(numbers.isEmpty());
    for (int n : numbers)
        for (int l = 1; l <= Texts::Languages; ++l)
            EXPECT_TRUE(Texts::has(n, l)) << "text " << n << " language " << l;
}

// Every text number the code asks for must exist, and be written without a leading zero
// (a C++ literal with a leading zero is octal: 0042 would ask for text 34).
TEST(TextsTest, EveryNumberTheCodeUsesExists)
{
    // Finds only calls whose first argument starts with a digit. A call with a named number does
    // not match, and that is the form the code must use.
    const QRegularExpression call(QStringLiteral(R"(Texts::(?:get|has)\(\s*(\d+))"));
    // Matches lists made of digits, commas and blanks alone; a list holding a name is passed over,
    // as its number is checked where the name is defined.
    const QRegularExpression list(QStringLiteral(R"(Texts::joined\(\{([0-9,\s]+)\}\))"));
    // The named numbers of each library's texts header ("constexpr int Name = 44; // ...").
    const QRegularExpression named(QStringLiteral(R"(constexpr int \w+ = (\d+);)"));
    const QString src = QStringLiteral(QUORIX_SOURCE_DIR "/src");
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString code = QString::fromUtf8(f.readAll());
        // Numbers are kept as written, because the check for a leading zero needs the digits and
        // not the value.
        QStringList found;
        for (auto m = call.globalMatch(code); m.hasNext();)
            found << m.next().captured(1);
        // Every library names the text numbers it uses, in its texts header.
        EXPECT_TRUE(found.isEmpty()) << file.toStdString() << " reads a text by a bare number";
        // Only the texts headers are searched for named numbers: elsewhere an int constant need
        // not be the number of a text.
        if (file.endsWith(QLatin1String("_texts.h")))
            for (auto m = named.globalMatch(code); m.hasNext();)
                found << m.next().captured(1);
        // Added after the check for bare numbers, so digits in a joined() list are allowed, but
        // they must still name existing texts.
        for (auto m = list.globalMatch(code); m.hasNext();)
            for (const QString& n : m.next().captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                found << n.trimmed();
        for (const QString& n : found) {
            ++seen;
            // Needed beside the check below: toInt() reads decimal, so "0042" would be looked up
            // as 42 and might exist, while the compiled code asks for 34. A single "0" passes
            // here.
            EXPECT_FALSE(n.size() > 1 && n.startsWith(QLatin1Char('0'))) << file.toStdString() << ": " << n.toStdString();
            for (int l = 1; l <= Texts::Languages; ++l)
                EXPECT_TRUE(Texts::has(n.toInt(), l)) << file.toStdString() << ": text " << n.toStdString();
        }
    }
    (void)seen;
}

// The build order of the libraries: a file of one folder includes only folders before it, and
// the engines below the shell include no widget header (they link only Qt Core, Gui and Sql).
TEST(CodeShapeTest, NoLibraryIncludesOneBuiltAfterIt)
{
    // The hub windows come last: the organizer after every window it opens, the main window's
    // shell after everything.
    const QStringList order = {QStringLiteral("common"),      QStringLiteral("input"),       QStringLiteral("app"),         QStringLiteral("ranking"),
                               QStringLiteral("scoring"),     QStringLiteral("passage"),     QStringLiteral("masterlists"),
                               QStringLiteral("inscription"), QStringLiteral("rankviews"),   QStringLiteral("printing"),
                               QStringLiteral("formats"),     QStringLiteral("display"),     QStringLiteral("network"),
                               QStringLiteral("queries"),     QStringLiteral("displayeditor"), QStringLiteral("export"),
                               QStringLiteral("translation"), QStringLiteral("organizer"),   QStringLiteral("shell"),
                               QStringLiteral("main")};
    const QStringList withoutWidgets = {QStringLiteral("common"), QStringLiteral("ranking"), QStringLiteral("scoring")};
    // Captures the first folder of a quoted include. Without the multiline option "^" would match
    // only at the start of the file and later includes would go unseen.
    const QRegularExpression ours(QStringLiteral(R"(^\s*#\s*include\s+"([a-z]+)/)"),
                                  QRegularExpression::MultilineOption);
    // The names have no closing bracket, so each also covers longer ones: QDialog matches
    // QDialogButtonBox too.
    const QRegularExpression widget(
        QStringLiteral(R"(^\s*#\s*include\s+<(QtWidgets/|QWidget|QApplication|QMessageBox|QDialog|QMainWindow))"),
        QRegularExpression::MultilineOption);
    const QRegularExpression engineWords(
        QStringLiteral(R"(\browid\b|(?<!#)\bPRAGMA\b|sqlite_master|\bATTACH DATABASE\b|"[^"\n]*\b(val|len)\([^"\n]*")"),
        QRegularExpression::CaseInsensitiveOption);
    // The same without the registered functions: the translation's recipes are texts of the
    // print formats' own language, where Len( is one of its functions and no SQL.
    const QRegularExpression engineWordsOutsideTexts(
        QStringLiteral(R"(\browid\b|(?<!#)\bPRAGMA\b|sqlite_master|\bATTACH DATABASE\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString src = QStringLiteral(QUORIX_SOURCE_DIR "/src");
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        // For "ranking/x.cpp" this gives "ranking". A file lying directly in src gives its own
        // name, which is not in the order and stops the test below.
        const QString folder = QDir(src).relativeFilePath(file).section(QLatin1Char('/'), 0, 0);
        const auto own = order.indexOf(folder);
        ASSERT_GE(own, 0) << file.toStdString() << ": a folder outside the build order";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString code = QString::fromUtf8(f.readAll());
        ++files;
        for (auto m = ours.globalMatch(code); m.hasNext();) {
            const QString included = m.next().captured(1);
            // A folder may include itself, hence "less or equal". An unknown folder has index -1
            // and would pass this line, so the next one refuses it.
            EXPECT_LE(order.indexOf(included), own) << file.toStdString() << " includes " << included.toStdString();
            EXPECT_GE(order.indexOf(included), 0) << file.toStdString() << " includes " << included.toStdString();
        }
        if (withoutWidgets.contains(folder)) {
            EXPECT_FALSE(widget.match(code).hasMatch()) << file.toStdString() << " includes a widget header";
        }
        // What only the engine understands stays with the database layer of common.
        if (folder != QLatin1String("common")) {
            const QRegularExpression& words = folder == QLatin1String("translation") ? engineWordsOutsideTexts : engineWords;
            EXPECT_FALSE(words.match(code).hasMatch())
                << file.toStdString() << " writes " << words.match(code).captured(0).toStdString();
        }
    }
    // Guards against a wrong source folder, where the loop would find no file and every rule would
    // seem kept.
    EXPECT_GT(files, 0);
}

class PathsTest : public test::IsolatedTest {};

// The ending is compared without regard to letter case, so "Final.MDB" stays. Only the ending
// asked for counts: "Copa.2026" has a dot but still gets ".mdb".
TEST(DefaultEnding, IsAddedOnlyWhereItIsMissing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/anna/compes/Regional2026", "/home/anna/compes/Regional2026.mdb"},
        {"/home/anna/compes/Regional2026.mdb", "/home/anna/compes/Regional2026.mdb"},
        {"/home/anna/compes/Final.MDB", "/home/anna/compes/Final.MDB"},
        {"/home/anna/Copa.2026", "/home/anna/Copa.2026.mdb"},
        {"", ""}, // a cancelled dialog
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(Paths::withDefaultEnding(QString::fromUtf8(chosen), QStringLiteral(".mdb")), QString::fromUtf8(expected))
            << chosen;
    EXPECT_EQ(Paths::withDefaultEnding(QStringLiteral("/x/Resultats"), QStringLiteral(".xlsx")),
              QStringLiteral("/x/Resultats.xlsx"));
}

// A name read from data may hold steps upwards or separators of either system. safeFileName()
// keeps the last part and puts "_" for characters it refuses; resolveInside() keeps folders but
// never leaves the base.
TEST_F(PathsTest, NamesFromDataStayInsideTheirFolder)
{
    EXPECT_EQ(Paths::inProgram(QStringLiteral("General.mdb")), programFolder() + QStringLiteral("/General.mdb"));
    EXPECT_EQ(Paths::safeFileName(QStringLiteral("ESP.bmp")), QStringLiteral("ESP.bmp"));
    EXPECT_EQ(Paths::safeFileName(QStringLiteral("..\\..\\etc\\passwd")), QStringLiteral("passwd"));
    EXPECT_EQ(Paths::safeFileName(QStringLiteral("a..b")), QStringLiteral("a_b"));
    // Nothing usable is left of this name, so callers must expect an empty result.
    EXPECT_EQ(Paths::safeFileName(QStringLiteral("..")), QString());
    EXPECT_EQ(Paths::safeFileName(QStringLiteral("x:y*z")), QStringLiteral("x_y_z"));
    // The steps upwards are dropped and the rest is placed under the base: "../../AND" becomes
    // Flags/AND. A name of nothing but ".." gives no path at all.
    const auto inside = Paths::resolveInside(path(QStringLiteral("Flags")), QStringLiteral("../../AND"));
    ASSERT_TRUE(inside);
    EXPECT_EQ(*inside, path(QStringLiteral("Flags/AND")));
    EXPECT_FALSE(Paths::resolveInside(path(QStringLiteral("Flags")), QStringLiteral("..")));
    // The suffix replaces the ending and is added with nothing between, so a suffix that needs a
    // blank before it brings its own, as " CLON.mdb" does.
    EXPECT_EQ(Paths::companionPath(QStringLiteral("/a/x.mdb"), QStringLiteral("New.mdb")),
              QStringLiteral("/a/xNew.mdb"));
    EXPECT_EQ(Paths::companionPath(QStringLiteral("/a/x.mdb"), QStringLiteral(" CLON.mdb")),
              QStringLiteral("/a/x CLON.mdb"));
}

// Cutting a fixed four characters would be wrong for short names: "/home/anna/ab" would lose
// "a/ab" and the companion would land in another folder. An ending comes off only if the file name
// has one with a name before it, so ".mdb" is kept whole, and a dot in a folder's name does not
// count. For "Copa.bak" with ".bak" the companion is the same path as the file.
TEST(CompanionNamesTest, StayInTheFilesOwnFolderWhateverTheNamesLength)
{
    struct Case {
        const char* path;
        const char* suffix;
        const char* companion;
    };
    const Case cases[] = {
        {"/a/x.mdb", ".bak", "/a/x.bak"},
        {"/home/anna/Copa 2026.mdb", " CLON.mdb", "/home/anna/Copa 2026 CLON.mdb"},
        {"/home/anna/ab", ".bak", "/home/anna/ab.bak"},
        {"/home/anna/a.b", ".bak", "/home/anna/a.b.bak"},
        {"/home/anna/abcd", "New.mdb", "/home/anna/abcdNew.mdb"},
        {"/home/anna/.mdb", ".bak", "/home/anna/.mdb.bak"},
        {"/home/anna/Regional2026", " CLON.mdb", "/home/anna/Regional2026 CLON.mdb"},
        {"/home/anna/Copa.bak", ".bak", "/home/anna/Copa.bak"},
        {"ab", ".bak", "ab.bak"},
        {"/srv/club.compes/cd", ".bak", "/srv/club.compes/cd.bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Paths::companionPath(QString::fromUtf8(c.path), QString::fromUtf8(c.suffix)),
                  QString::fromUtf8(c.companion));
    }
}

// An inch has 1440 twips, so at 96 dots per inch a pixel is 1440 / 96 = 15 twips.
TEST(UnitsTest, TwipsAndColourNumbers)
{
    EXPECT_EQ(twipsToPixels(1440, 96.0), 96);
    EXPECT_EQ(twipsToPixels(15, 96.0), 1);
    EXPECT_EQ(pixelsToTwips(96, 96.0), 1440);
    // The colour number holds red in its lowest byte, then green, then blue: 0x00C0FF10 is red 10,
    // green FF, blue C0, the reverse of the usual RGB writing. So 192 alone is a dark red.
    const QColor c = colorFromOle(0x00C0FF10);
    EXPECT_EQ(c.red(), 0x10);
    EXPECT_EQ(c.green(), 0xFF);
    EXPECT_EQ(c.blue(), 0xC0);
    EXPECT_EQ(oleFromColor(c), 0x00C0FF10u);
    EXPECT_EQ(colorFromOle(192), QColor(192, 0, 0));
}

TEST(ApparatusTest, NumberingsAgree)
{
    // Each row must be found again by both its numbers. Two rows with one number would show, as
    // the lookup gives a single row for both and their result fields differ.
    for (const ApparatusInfo& a : apparatusTable()) {
        EXPECT_EQ(apparatusByNumber(a.number)->resultField, a.resultField);
        EXPECT_EQ(apparatusByWindowIndex(a.windowIndex)->number, a.number);
    }
    // Fixed rows are needed as well: the loop would still pass if the table were renumbered
    // consistently.
    EXPECT_STREQ(apparatusByNumber(1)->name, "Salt");
    EXPECT_STREQ(apparatusByNumber(4)->rankField, "RanTer");
    EXPECT_EQ(apparatusByWindowIndex(4)->apparatus, Apparatus::Vault);
    // A number without a row gives a result that tests as false, so callers can check it before
    // use.
    EXPECT_FALSE(apparatusByNumber(5));
}

class ErrorLogTest : public test::IsolatedTest {};

// The name is day, month, two-digit year and the time with dashes for colons. What follows a blank
// in the time is dropped and nothing is converted: "9:05:03 PM" gives 9-05-03, neither 21 nor 09.
TEST_F(ErrorLogTest, FileNameFollowsDateAndPlatformTime)
{
    const QDate d(2026, 12, 3);
    EXPECT_EQ(errorLogFileName(d, QStringLiteral("09:05:03")), QStringLiteral("03-12-26-09-05-03.log"));
    EXPECT_EQ(errorLogFileName(d, QStringLiteral("9:05:03 PM")), QStringLiteral("03-12-26-9-05-03.log"));
    EXPECT_EQ(errorLogFileName(d, QStringLiteral("21:05:03 CET")), QStringLiteral("03-12-26-21-05-03.log"));
    EXPECT_EQ(errorLogLine(QStringLiteral("12"), QStringLiteral("ACEPTAR"), 3022, QStringLiteral("dup")),
              QStringLiteral("Gimnasta : 12 Evento : ACEPTAR Núm.error i descripció : 3022 dup"));
}

TEST_F(ErrorLogTest, WritesOnceIntoTheProgramFolder)
{
    const QDateTime when(QDate(2026, 12, 3), QTime(9, 5, 3));
    const QString first = writeErrorLog(when, QStringLiteral("12"), QStringLiteral("ACEPTAR"), 3022, QStringLiteral("x"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.startsWith(programFolder()));
    // The same moment as the first call, so the same file name. The second call reports an empty
    // path and leaves the first log as it was, which the reading below confirms.
    EXPECT_TRUE(writeErrorLog(when, QStringLiteral("13"), QStringLiteral("ACEPTAR"), 1, QStringLiteral("y")).isEmpty());
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).startsWith(QStringLiteral("Gimnasta : 12 ")));
    EXPECT_TRUE(isDatabaseEngineError(3022));
    EXPECT_FALSE(isDatabaseEngineError(5));
}

// guarded() runs the work, catches whatever it throws and returns whether it completed. Each
// failure is logged; the report kind decides only whether the user is told too. A DbError brings
// its own number into the log, other failures are logged with 0, and a thrown value that is no
// exception object, like 7, becomes "unknown error".
TEST_F(ErrorLogTest, AGuardedFailureIsLoggedAndToldOnlyWhereTheUserActed)
{
    const struct {
        const char* what;
        std::function<void()> work;
        FailureReport report;
        bool completes;
        const char* logged;   // what the log line ends with ("" for no log)
        const char* shown;    // the detail shown to the user ("" for no message)
    } cases[] = {
        {"work that runs through", [] {}, FailureReport::TellUser, true, "", ""},
        {"database error, asked for",
         [] { throw DbError(DbErrorKind::Constraint, QStringLiteral("UNIQUE constraint failed"), 3022); },
         FailureReport::TellUser, false, "3022 UNIQUE constraint failed", "UNIQUE constraint failed"},
        {"database error, on a timer", [] { throw DbError(DbErrorKind::Busy, QStringLiteral("locked"), 3260); },
         FailureReport::LogOnly, false, "3260 locked", ""},
        {"other error", [] { throw std::runtime_error("out of range"); }, FailureReport::TellUser, false, "0 out of range",
         "out of range"},
        {"anything thrown", [] { throw 7; }, FailureReport::TellUser, false, "0 unknown error", "unknown error"},
    };
    // The expected title and message below are the English texts.
    Texts::setLanguage(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Old logs must go before each case: they would spoil the count, and as names go by the
        // second, a case run in the same second as the last would find its name taken.
        QDir folder(programFolder());
        for (const QString& old : folder.entryList({QStringLiteral("*.log")}))
            folder.remove(old);
        // Forgets the messages of the case before, so that asked() holds only those of this one.
        prompter.clear();
        EXPECT_EQ(guarded(QStringLiteral("LIST_SAVE"), c.report, c.work, QStringLiteral("12")), c.completes);
        const QStringList logs = folder.entryList({QStringLiteral("*.log")});
        // An ASSERT, because first() below needs a list that is not empty.
        if (*c.logged) {
            ASSERT_EQ(logs.size(), 1);
            QFile f(folder.filePath(logs.first()));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString line = QString::fromUtf8(f.readAll()).trimmed();
            // Only the start and the end of the line are compared; the wording between them is
            // left open.
            EXPECT_TRUE(line.startsWith(QStringLiteral("Gimnasta : 12 Evento : LIST_SAVE: "))) << line.toStdString();
            EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.logged))) << line.toStdString();
        } else {
            EXPECT_TRUE(logs.isEmpty());
        }
        if (*c.shown) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked().first().title, QStringLiteral("Control"));
            // The detail follows a general sentence, joined as the program joins its texts, so a
            // change of separator does not break this check.
            EXPECT_EQ(prompter.asked().first().text,
                      Texts::join({QStringLiteral("The operation stopped because of an error:"), QString::fromUtf8(c.shown)}));
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty());
        }
    }
    // Leaves the process in Catalan, whatever language was set before this test.
    Texts::setLanguage(1);
    test::expectNamedTextsExist(QStringLiteral(QUORIX_SOURCE_DIR "/src/common/common_texts.h"));
}
