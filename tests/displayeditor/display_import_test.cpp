// The import of another installation's display database: which files it takes, the previous
// file kept, the media copied beside the program, and the file in place left whole whenever the
// import fails.

#include "common/database.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "display/display_database.h"
#include "displayeditor/display_import.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kta;

namespace {

// A display database at path whose resources are the given (name, stored path) pairs.
void makeDisplayFile(const QString& path, const QList<std::pair<QString, QString>>& resources)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    createDisplayDatabase(path);
    auto db = Database::open(path);
    for (const auto& [name, stored] : resources)
        db->exec(QStringLiteral("INSERT INTO Recursos (Nom, Recurs, Direccio, Tecla) VALUES (?, 'Imatge', ?, 'A')"),
                 {name, stored});
}

QStringList resourceNames(const QString& path)
{
    QStringList out;
    auto db = Database::open(path, {}, Database::Mode::ReadOnly);
    for (const Row& r : db->select(QStringLiteral("SELECT Nom FROM Recursos ORDER BY Nom")))
        out << r[0].toString();
    return out;
}

QString storedPath(const QString& file, const QString& name)
{
    auto db = Database::open(file, {}, Database::Mode::ReadOnly);
    return db->scalar(QStringLiteral("SELECT Direccio FROM Recursos WHERE Nom = ?"), {name}).toString();
}

class DisplayImportTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Texts::setLanguage(3);
        QDir().mkpath(programFolder());
        makeDisplayFile(programFile(), {{QStringLiteral("Old"), QStringLiteral("/old/logo.jpg")}});
        context.programFolder = programFolder();
        context.rootOf = [this](const QString&) { return path(QStringLiteral("usb")); };
        context.resourcesChanged = [this] { ++refreshed; };
    }
    QString programFile() const { return programFolder() + QStringLiteral("/KScreen.mdb"); }
    QString previousFile() const { return programFolder() + QStringLiteral("/ScreenOld.mdb"); }
    QString media(const QString& name) const { return programFolder() + QStringLiteral("/Image/") + name; }
    QString chosen() const { return path(QStringLiteral("usb/Show/KScreen.mdb")); }
    void put(const QString& relative, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        ASSERT_TRUE(test::writeFile(path(relative), content));
    }
    QList<QString> askedTexts() const
    {
        QList<QString> out;
        for (const auto& a : prompter.asked())
            out << a.text;
        return out;
    }

    DisplayImportContext context;
    int refreshed = 0;
};

} // namespace

TEST(DisplayImportPlaces, AResourceIsLookedForBelowTheRootOfTheChosenFileThenBesideIt)
{
    const QString file = QStringLiteral("/media/usb/Show/KScreen.mdb");
    const QString root = QStringLiteral("/media/usb");
    struct Case {
        const char* stored;
        QStringList places;
    };
    const Case cases[] = {
        {"C:\\Pictures\\Logos\\club.jpg",
         {"/media/usb/Pictures/Logos/club.jpg", "/media/usb/club.jpg", "/media/usb/Show/club.jpg"}},
        {"\\\\server\\share\\Logos\\club.jpg",
         {"/media/usb/share/Logos/club.jpg", "/media/usb/club.jpg", "/media/usb/Show/club.jpg"}},
        {"/home/ana/club.jpg", {"/media/usb/home/ana/club.jpg", "/media/usb/club.jpg", "/media/usb/Show/club.jpg"}},
        // Folders that climb out stay below the root.
        {"C:\\..\\..\\etc\\club.jpg", {"/media/usb/etc/club.jpg", "/media/usb/club.jpg", "/media/usb/Show/club.jpg"}},
        {"C:\\Pictures\\", {}},
        {"C:\\Pictures\\..", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resourcePlaces(QString::fromUtf8(c.stored), file, root), c.places) << c.stored;
    EXPECT_EQ(storedFileName(QStringLiteral("C:\\Pictures/Logos\\club.jpg")), QStringLiteral("club.jpg"));
}

TEST_F(DisplayImportTest, AnyOtherFileOrAnswerChangesNothing)
{
    makeDisplayFile(path(QStringLiteral("usb/Show/kscreen.mdb")), {});
    makeDisplayFile(path(QStringLiteral("usb/Other/KScreen.MDB")), {});
    makeDisplayFile(chosen(), {});
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(programFile(), path(QStringLiteral("elsewhere/KScreen.mdb"))));
    struct Case {
        const char* what;
        QString file;
        QList<Answer> answers;
        int questions;
    };
    const Case cases[] = {
        {"name in other letter case", path(QStringLiteral("usb/Show/kscreen.mdb")), {Answer::Yes}, 0},
        {"ending in other letter case", path(QStringLiteral("usb/Other/KScreen.MDB")), {Answer::Yes}, 0},
        {"missing file", path(QStringLiteral("nowhere/KScreen.mdb")), {Answer::Yes}, 0},
        {"the program's own file", programFile(), {Answer::Yes}, 0},
        {"the program's own file by another path",
         programFolder() + QStringLiteral("/../program/./KScreen.mdb"), {Answer::Yes}, 0},
        {"the program's own file through a link", path(QStringLiteral("elsewhere/KScreen.mdb")), {Answer::Yes}, 0},
        {"No to the question", chosen(), {Answer::No}, 1},
        {"the question left to its default", chosen(), {}, 1},
    };
    for (const Case& c : cases) {
        prompter.clear();
        prompter.script(c.answers);
        const DisplayImportResult r = importDisplayDatabase(c.file, context);
        EXPECT_EQ(r.outcome, DisplayImportResult::Outcome::NothingDone) << c.what;
        EXPECT_EQ(prompter.asked().size(), c.questions) << c.what;
        EXPECT_EQ(resourceNames(programFile()), QStringList{QStringLiteral("Old")}) << c.what;
        EXPECT_FALSE(QFileInfo::exists(previousFile())) << c.what;
    }
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_EQ(prompter.asked().constLast().title, QStringLiteral("Control Import"));
    EXPECT_EQ(prompter.asked().constLast().text, Texts::get(1022));
    EXPECT_EQ(refreshed, 0);
}

TEST_F(DisplayImportTest, MediaAreCopiedIntoTheImageFolderAndTheResourcesPointThere)
{
    makeDisplayFile(chosen(), {{QStringLiteral("Club"), QStringLiteral("C:\\Pictures\\Logos\\club.jpg")},
                               {QStringLiteral("Sponsor"), QStringLiteral("D:\\Ads\\sponsor.jpg")},
                               {QStringLiteral("Intro"), QStringLiteral("E:\\Videos\\intro.avi")},
                               {QStringLiteral("Lost"), QStringLiteral("C:\\Gone\\lost.jpg")},
                               {QStringLiteral("Climb"), QStringLiteral("C:\\..\\..\\..\\climb.jpg")}});
    put(QStringLiteral("usb/Pictures/Logos/club.jpg"), "club");
    put(QStringLiteral("usb/Pictures/club.jpg"), "a decoy in another folder");
    put(QStringLiteral("usb/sponsor.jpg"), "sponsor");      // beside the root
    put(QStringLiteral("usb/Show/intro.avi"), "intro");     // beside the chosen file
    put(QStringLiteral("usb/climb.jpg"), "climb");
    QDir().mkpath(programFolder() + QStringLiteral("/Image"));
    ASSERT_TRUE(test::writeFile(media(QStringLiteral("~club.jpg.part")), "left by an import cut short"));
    prompter.script({Answer::Yes, Answer::Yes});
    test::DiskSteps disk;

    const DisplayImportResult r = importDisplayDatabase(chosen(), context);

    EXPECT_EQ(r.outcome, DisplayImportResult::Outcome::Imported);
    // Each file reaches the disk before its name does.
    EXPECT_TRUE(disk.replacedDurably(programFile()));
    EXPECT_TRUE(disk.replacedDurably(media(QStringLiteral("club.jpg"))));
    EXPECT_EQ(r.copied, 4);
    EXPECT_EQ(r.notFound, 1);
    EXPECT_EQ(askedTexts(), (QList<QString>{Texts::get(1022), Texts::get(1023)}));
    // The change of the whole layout warns; the media question informs.
    EXPECT_EQ(prompter.asked()[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompter.asked()[1].kind, PromptKind::YesNo);
    EXPECT_EQ(prompter.asked()[1].icon, PromptIcon::Information);
    struct Expected {
        const char* name;
        const char* file;
        QByteArray content;
    };
    const Expected expected[] = {{"Club", "club.jpg", "club"},
                                 {"Sponsor", "sponsor.jpg", "sponsor"},
                                 {"Intro", "intro.avi", "intro"},
                                 {"Climb", "climb.jpg", "climb"}};
    for (const Expected& e : expected) {
        const QString target = media(QString::fromLatin1(e.file));
        EXPECT_EQ(storedPath(programFile(), QString::fromLatin1(e.name)), target) << e.name;
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.name;
        EXPECT_EQ(f.readAll(), e.content) << e.name;
    }
    // Found nowhere: the old path stays.
    EXPECT_EQ(storedPath(programFile(), QStringLiteral("Lost")), QStringLiteral("C:\\Gone\\lost.jpg"));
    // The previous file is kept, the chosen one is untouched, nothing written out of the folder.
    EXPECT_EQ(resourceNames(previousFile()), QStringList{QStringLiteral("Old")});
    EXPECT_EQ(storedPath(chosen(), QStringLiteral("Club")), QStringLiteral("C:\\Pictures\\Logos\\club.jpg"));
    EXPECT_EQ(QDir(programFolder() + QStringLiteral("/Image")).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("KScreen.mdb"), QStringLiteral("ScreenOld.mdb")}));
    EXPECT_EQ(refreshed, 1);
}

TEST_F(DisplayImportTest, APictureOfTheSameNameIsReusedOnlyWhenIdentical)
{
    makeDisplayFile(chosen(), {{QStringLiteral("Same"), QStringLiteral("C:\\same.jpg")},
                               {QStringLiteral("Other"), QStringLiteral("C:\\logo.jpg")}});
    put(QStringLiteral("usb/same.jpg"), "same picture");
    put(QStringLiteral("usb/logo.jpg"), "the imported logo");
    QDir().mkpath(programFolder() + QStringLiteral("/Image"));
    ASSERT_TRUE(test::writeFile(media(QStringLiteral("same.jpg")), "same picture"));
    ASSERT_TRUE(test::writeFile(media(QStringLiteral("logo.jpg")), "this computer's logo"));
    prompter.script({Answer::Yes, Answer::Yes});

    ASSERT_EQ(importDisplayDatabase(chosen(), context).outcome, DisplayImportResult::Outcome::Imported);

    EXPECT_EQ(storedPath(programFile(), QStringLiteral("Same")), media(QStringLiteral("same.jpg")));
    EXPECT_EQ(storedPath(programFile(), QStringLiteral("Other")), media(QStringLiteral("logo-2.jpg")));
    QFile kept(media(QStringLiteral("logo.jpg")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("this computer's logo"));
    QFile added(media(QStringLiteral("logo-2.jpg")));
    ASSERT_TRUE(added.open(QIODevice::ReadOnly));
    EXPECT_EQ(added.readAll(), QByteArray("the imported logo"));
}

TEST_F(DisplayImportTest, NoToTheMediaEmptiesTheResourcesAndLeavesTheOrganizersList)
{
    makeDisplayFile(chosen(), {{QStringLiteral("Club"), QStringLiteral("C:\\club.jpg")}});
    put(QStringLiteral("usb/club.jpg"), "club");
    prompter.script({Answer::Yes, Answer::No});

    const DisplayImportResult r = importDisplayDatabase(chosen(), context);

    EXPECT_EQ(r.outcome, DisplayImportResult::Outcome::Imported);
    EXPECT_FALSE(r.media);
    EXPECT_TRUE(resourceNames(programFile()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(programFolder() + QStringLiteral("/Image")));
    EXPECT_EQ(refreshed, 0);
    // A file without resources asks nothing more.
    makeDisplayFile(path(QStringLiteral("usb/Empty/KScreen.mdb")), {});
    prompter.clear();
    prompter.script({Answer::Yes});
    EXPECT_EQ(importDisplayDatabase(path(QStringLiteral("usb/Empty/KScreen.mdb")), context).outcome,
              DisplayImportResult::Outcome::Imported);
    EXPECT_EQ(prompter.asked().size(), 1);
}

TEST_F(DisplayImportTest, ASecondImportReplacesThePreviousFile)
{
    makeDisplayFile(chosen(), {{QStringLiteral("First"), QStringLiteral("C:\\a.jpg")}});
    makeDisplayFile(path(QStringLiteral("usb/Two/KScreen.mdb")), {{QStringLiteral("Second"), QStringLiteral("C:\\b.jpg")}});
    prompter.script({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});

    ASSERT_EQ(importDisplayDatabase(chosen(), context).outcome, DisplayImportResult::Outcome::Imported);
    ASSERT_EQ(importDisplayDatabase(path(QStringLiteral("usb/Two/KScreen.mdb")), context).outcome,
              DisplayImportResult::Outcome::Imported);

    EXPECT_EQ(resourceNames(programFile()), QStringList{QStringLiteral("Second")});
    EXPECT_EQ(resourceNames(previousFile()), QStringList{QStringLiteral("First")});
}

TEST_F(DisplayImportTest, AFailedImportLeavesTheFileInPlaceAndSaysSo)
{
    // A copy that stops midway.
    makeDisplayFile(chosen(), {{QStringLiteral("New"), QStringLiteral("C:\\a.jpg")}});
    // A database without resources table.
    QDir().mkpath(path(QStringLiteral("usb/NoTable")));
    createDisplayDatabase(path(QStringLiteral("usb/NoTable/KScreen.mdb")));
    Database::open(path(QStringLiteral("usb/NoTable/KScreen.mdb")))->exec(QStringLiteral("DROP TABLE Recursos"));
    // No database at all.
    put(QStringLiteral("usb/Junk/KScreen.mdb"), QByteArray(4096, 'x'));

    struct Case {
        const char* what;
        QString file;
        bool halfCopy;
    };
    const Case cases[] = {
        {"the copy fails midway", chosen(), true},
        {"no resources table", path(QStringLiteral("usb/NoTable/KScreen.mdb")), false},
        {"no database", path(QStringLiteral("usb/Junk/KScreen.mdb")), false},
    };
    for (const Case& c : cases) {
        prompter.clear();
        prompter.script({Answer::Yes, Answer::Yes});
        DisplayImportContext failing = context;
        if (c.halfCopy)
            failing.copyFile = [](const QString& from, const QString& to) {
                QFile in(from);
                QFile out(to);
                if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
                    return false;
                out.write(in.read(in.size() / 2));
                return false;
            };
        const DisplayImportResult r = importDisplayDatabase(c.file, failing);
        EXPECT_EQ(r.outcome, DisplayImportResult::Outcome::Failed) << c.what;
        ASSERT_FALSE(prompter.asked().isEmpty()) << c.what;
        EXPECT_EQ(prompter.asked().constLast().kind, PromptKind::Error) << c.what;
        EXPECT_EQ(prompter.asked().constLast().text, Texts::get(1024)) << c.what;
        EXPECT_EQ(resourceNames(programFile()), QStringList{QStringLiteral("Old")}) << c.what;
        EXPECT_FALSE(QFileInfo::exists(previousFile())) << c.what;
        EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files), QStringList{QStringLiteral("KScreen.mdb")})
            << c.what;
    }
    EXPECT_EQ(refreshed, 0);
}
