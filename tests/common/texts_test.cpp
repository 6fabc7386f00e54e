// The stored texts: the ones the print formats are translated by, the register of the four
// languages, the access keys of each window, and the toolkit's own texts.
#include "common/texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <set>

using namespace kta;

namespace {

// Restores the language a test started with.
class LanguageScope {
public:
    LanguageScope() : before_(Texts::language()) {}
    ~LanguageScope() { Texts::setLanguage(before_); }

private:
    int before_;
};

} // namespace

// The print formats are translated by replacing a stored text that equals, as a whole, the
// text of the old language: one character off and a format keeps its old words. The table
// holds every text that translation uses, in the four languages, blanks included.
TEST(StoredTextsTest, TextsOfTheTranslatedFormatsMatchCharacterForCharacter)
{
    QFile f(QStringLiteral(QUORIX_SOURCE_DIR "/tests/common/data/format_texts.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    int rows = 0;
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        bool ok = false;
        const int number = fields.value(0).toInt(&ok);
        if (!ok)
            continue; // the heading
        ASSERT_EQ(fields.size(), 5) << "row " << number;
        ++rows;
        for (int l = 1; l <= Texts::Languages; ++l)
            EXPECT_EQ(Texts::get(number, l), fields[l]) << "text " << number << " language " << l;
    }
    EXPECT_GT(rows, 0);
    // Blanks at the ends belong to the text.
    EXPECT_EQ(Texts::get(658, 1), QStringLiteral("Format QUORIX: "));
    EXPECT_EQ(Texts::get(680, 3), QStringLiteral("Current Dates "));
    EXPECT_EQ(Texts::get(693, 3), QStringLiteral("Listing of Sites of Competitions of  Query"));
}

// Texts given in one language only elsewhere: titles and captions the program shows.
TEST(StoredTextsTest, GivenCaptionsAndTitlesAreKeptAsGiven)
{
    struct Case {
        int number;
        int language;
        const char* text;
    };
    const Case cases[] = {
        {96, 1, "Control Esborrar"},   {96, 3, "Control Delete"},        {236, 3, "Control of Data"},
        {145, 3, "Trainer"},           {147, 3, "Format of Impression"}, {239, 1, "Control del Concurs"},
        {239, 3, "Control of Competition"}, {117, 4, "Equipe"},         {194, 2, "Jueces"},
        {354, 3, "for"},               {8, 2, "(Ninguno)"},              {27, 4, "Arquivos"},
        {9405, 3, "La Competición puede esta deñada ¿Quieres que Quorix intente reparla?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts::get(c.number, c.language), QString::fromUtf8(c.text))
            << "text " << c.number << " language " << c.language;
}

// Written texts follow the register of the given ones: Brazilian Portuguese, peninsular
// Spanish saying "archivo", and gymnasts are women.
TEST(StoredTextsTest, AuthoredTextsKeepTheRegisterOfTheGivenOnes)
{
    struct Form {
        int language;
        const char* pattern;
    };
    const Form refused[] = {
        {2, "\\bficheros?\\b"},
        {2, "\\blos gimnastas\\b"},
        {2, "\\bgimnastas clasificados\\b"},
        {2, "\\bjuezas?\\b"},
        {4, "\\bficheiros?\\b"},
        {4, "\\bequipas?\\b"},
        {4, "\\bcontrolo\\b"},
        {4, "\\bguardar\\b"},
        {4, "\\bapelidos?\\b"},
        {4, "\\blogótipo\\b"},
        {4, "\\bbase de dados\\b"},
        {4, "\\bmorada\\b"},
        {4, "\\bqueres\\b"},
        {4, "\\bselecionaste\\b"},
        {4, "\\baceitares\\b"},
        {4, "-te\\b"},
        {4, "\\bos ginastas\\b"},
        {4, "\\bginastas classificados\\b"},
        {4, "\\bjuízas?\\b"},
        {4, "\\bdesportiva\\b"},
    };
    for (const Form& form : refused) {
        const QRegularExpression re(QString::fromUtf8(form.pattern),
                                    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        for (int n : Texts::numbers())
            EXPECT_FALSE(re.match(Texts::get(n, form.language)).hasMatch())
                << "text " << n << " language " << form.language << ": " << Texts::get(n, form.language).toStdString();
    }
}

// Within one menu or one window no two captions share an access key, except where the
// given texts of that language already do.
TEST(StoredTextsTest, AccessKeysDoNotClashWithinAWindowOrMenu)
{
    // A number below zero is a text that the window shows with "&" put before it.
    struct Group {
        const char* window;
        QList<int> numbers;
    };
    const QList<Group> groups = {
        {"menu bar", {4, 19, 11, 22}},
        {"File menu", {1, 2, 3, 5, 6, -466, 7}},
        {"Competition menu", {20, 21}},
        {"Competition menu, query open", {20, 134}},
        {"Classification menu", {12, 13, 14, 15, 16, 17, 18}},
        {"Options menu", {23, 24, 25}},
        {"preferences", {73, 107, 75, 70, 71, 72, 81, 82, 83}},
        {"new competition, names", {-525, -526, 71, 135, 137, 138}},
        {"new competition, location", {-525, -526, 71, 22}},
        {"new competition, teams", {-525, -526, 71, 81, 82, 83}},
        {"copy options", {70, 150, 151, 152, 153, 154}},
        {"picture picker", {111, 112, 70, 71, 139}},
        {"folder picker", {111, 112, 70, 71}},
        {"competition data", {135, 137, 138, 136, 70, 71}},
        {"own club", {136, 94}},
    };
    // Clashes between given texts, kept as given: (language, text, text).
    const std::set<std::tuple<int, int, int>> given = {{1, 525, 71}, {1, 526, 138}, {3, 526, 135}};
    for (const Group& g : groups) {
        for (int l = 1; l <= Texts::Languages; ++l) {
            QHash<QChar, int> owner;
            for (int n : g.numbers) {
                const QString text = n < 0 ? QLatin1Char('&') + Texts::get(-n, l) : Texts::get(n, l);
                const qsizetype at = text.indexOf(QLatin1Char('&'));
                ASSERT_GE(at, 0) << g.window << ": text " << std::abs(n) << " language " << l;
                ASSERT_LT(at + 1, text.size());
                const QChar key = text[at + 1].toLower();
                EXPECT_TRUE(key.isLetterOrNumber() && key.unicode() < 128)
                    << g.window << ": text " << std::abs(n) << " language " << l << " key " << text.toStdString();
                if (owner.contains(key)) {
                    const int other = owner.value(key);
                    EXPECT_TRUE(given.count({l, other, std::abs(n)}) == 1)
                        << g.window << ", language " << l << ": texts " << other << " and " << std::abs(n)
                        << " share the key " << QString(key).toStdString();
                }
                owner.insert(key, std::abs(n));
            }
        }
    }
}

// The toolkit's own dialogs and buttons speak the program's language.
TEST(StoredTextsTest, ToolkitTextsFollowTheLanguage)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_pt_BR.qm")))
        GTEST_SKIP() << "the toolkit's translations are not installed in " << folder.toStdString()
                     << " (scripts/deps installs them)";
    LanguageScope scope;
    struct Case {
        int language;
        const char* cancel;
        const char* lookIn;
    };
    const Case cases[] = {
        {4, "Cancelar", "Procurar em:"},
        {2, "Cancelar", "Ver en:"},
        {1, "Cancel·la", "Cerca a:"},
        {3, "Cancel", "Look in:"},
        {4, "Cancelar", "Procurar em:"},
    };
    for (const Case& c : cases) {
        Texts::setLanguage(c.language);
        EXPECT_EQ(Texts::toolkitLanguage(), c.language);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), c.cancel)
            << "language " << c.language;
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), c.lookIn)
            << "language " << c.language;
    }
}

TEST(AccessKeys, ACaptionWhoseKeyIsTakenMovesItToItsFirstFreeLetter)
{
    struct Case {
        const char* taken;
        const char* caption;
        const char* shown;
        const char* takenAfter;
    };
    const Case cases[] = {
        {"", "&Columnas", "&Columnas", "c"},
        {"c", "&Clasificación", "C&lasificación", "cl"},
        {"sa", "Date&s de la competició", "&Dates de la competició", "sad"},
        {"", "Sense clau", "Sense clau", ""},
        {"abc", "&Cab", "&Cab", "abc"}, // no letter left free: as it was
    };
    for (const Case& c : cases) {
        QString taken = QString::fromUtf8(c.taken);
        EXPECT_EQ(Texts::withFreeAccessKey(QString::fromUtf8(c.caption), taken), QString::fromUtf8(c.shown)) << c.caption;
        EXPECT_EQ(taken, QString::fromUtf8(c.takenAfter)) << c.caption;
    }
}
