// The own-club record, the competition data dialog and the image picker.

#include "app/competition_data.h"
#include "app/app_texts.h"
#include "app/folder_picker.h"
#include "app/image_picker.h"
#include "app/own_club.h"
#include "app/upgrade.h"
#include "input/typed_ahead.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "open_file_fixtures.h"
#include "test_support.h"
#include "box_routes.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <vector>

using namespace kta;
using namespace kta::test;

namespace {

QImage smallPicture(QColor colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void pressKey(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

class OwnClubTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetState();
        state().setLanguage(1);
        general = Paths::inProgram(QStringLiteral("General.mdb"));
        createDatabase(DatabaseKind::MasterLists, general);
    }
    void TearDown() override
    {
        resetState();
        IsolatedTest::TearDown();
    }
    QString general;
};

TEST_F(OwnClubTest, TheRecordSavesItsFieldsAndLogoAndReloadsThem)
{
    auto db = Database::open(general);
    // A new master-lists file holds the row with its structure version and nothing else.
    EXPECT_TRUE(loadOwnClub(*db).stored);
    EXPECT_TRUE(ownClubIncomplete(loadOwnClub(*db)));
    db->exec(QStringLiteral("DELETE FROM \"El Meu Equip\""));
    OwnClubRecord r = loadOwnClub(*db);
    EXPECT_FALSE(r.stored);
    EXPECT_TRUE(ownClubIncomplete(r));

    for (int i = 0; i < OwnClubFieldCount; ++i)
        r.values[static_cast<size_t>(i)] = QStringLiteral("v%1").arg(i);
    r.values[0] = QStringLiteral("1234");
    r.values[1] = QStringLiteral("Club Gimnàstic l'Estartit");
    r.values[2] = QStringLiteral("FCGIX"); // longer than its field
    r.logo = pictureBytes(smallPicture(Qt::red));
    saveOwnClub(*db, r);
    saveOwnClub(*db, r); // the one row is updated, not added again
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM \"El Meu Equip\"")).toInt(), 1);

    const OwnClubRecord back = loadOwnClub(*db);
    EXPECT_TRUE(back.stored);
    EXPECT_EQ(back.values[0], QStringLiteral("1234"));
    EXPECT_EQ(back.values[1], QStringLiteral("Club Gimnàstic l´Estartit"));
    EXPECT_EQ(back.values[2], QStringLiteral("FCGI"));
    for (int i = 3; i < OwnClubFieldCount; ++i)
        EXPECT_EQ(back.values[static_cast<size_t>(i)], QStringLiteral("v%1").arg(i));
    const QImage logo = pictureFromBytes(back.logo);
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(6, 4));
    EXPECT_EQ(logo.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_FALSE(ownClubIncomplete(back));

    // Clearing the logo stores no picture.
    OwnClubRecord cleared = back;
    cleared.logo.clear();
    saveOwnClub(*db, cleared);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Fotos FROM \"El Meu Equip\"")).isNull());
    EXPECT_TRUE(ownClubIncomplete(loadOwnClub(*db)));
}

// A box given the selection on focus: the focus moved to it by the program (Enter moving on),
// with the next keys already waiting, has its text replaced by them, none lost; a line box and
// an editable list alike; a click into it selects the text too.
TEST(SelectOnFocusTest, KeysTypedAheadReplaceTheTextOfTheBoxReached)
{
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* line = new QLineEdit(QStringLiteral("stored"), &window);
    auto* list = new QComboBox(&window);
    list->setEditable(true);
    list->addItems({QStringLiteral("Aleví"), QStringLiteral("Infantil")});
    first->move(0, 0);
    line->move(0, 40);
    list->move(0, 80);
    selectWholeTextOnFocus(line);
    selectWholeTextOnFocus(list);
    window.resize(200, 140);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        QWidget* box;
        QLineEdit* text;
    };
    for (const Case& c : {Case{line, line}, Case{list, list->lineEdit()}}) {
        first->setFocus();
        c.text->setText(QStringLiteral("stored"));
        test::TypedAhead keys;
        keys.type(QStringLiteral("nou"));
        c.box->setFocus(); // as a window moves on, with the keys already queued
        keys.arrive();
        EXPECT_EQ(c.text->text(), QStringLiteral("nou"));
        // A click gives the focus: the text is selected once the click is over.
        first->setFocus();
        QTest::mouseClick(c.text, Qt::LeftButton, {}, QPoint(5, c.text->height() / 2));
        EXPECT_EQ(c.text->selectedText(), QStringLiteral("nou"));
    }
}

// The own club's boxes given the focus by the window itself (as it opens, or back from the
// picture chooser), with keys already waiting: they replace what the box held.
TEST_F(OwnClubTest, KeysTypedAheadReplaceTheValueOfTheBoxGivenTheFocus)
{
    auto db = Database::open(general);
    OwnClubRecord r;
    r.values[0] = QStringLiteral("12");
    r.values[1] = QStringLiteral("Vell");
    saveOwnClub(*db, r);
    MeuEquip w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const int box : {0, 1}) {
        SCOPED_TRACE(box);
        w.TxFitxa[2]->setFocus();
        test::TypedAhead keys;
        keys.type(box == 0 ? QStringLiteral("34") : QStringLiteral("Nou"));
        w.TxFitxa[static_cast<size_t>(box)]->setFocus();
        keys.arrive();
        EXPECT_EQ(w.TxFitxa[static_cast<size_t>(box)]->text(), box == 0 ? QStringLiteral("34") : QStringLiteral("Nou"));
    }
    w.close();
}

TEST_F(OwnClubTest, TheWindowStoresWhatIsTypedWhenItCloses)
{
    {
        MeuEquip w;
        EXPECT_EQ(w.windowTitle(), Texts::get(146));
        EXPECT_EQ(w.LbFitxa[7]->text(), QStringLiteral("Primer Telèfon"));
        EXPECT_EQ(w.TxFitxa[6]->maxLength(), 200);
        w.show();
        // No logo: the warning shows; a logo removes it at once.
        EXPECT_EQ(w.LbAtencio->text(), Texts::get(43));
        w.setLogo(pictureBytes(smallPicture(Qt::blue)));
        EXPECT_TRUE(w.LbAtencio->text().isEmpty());

        // The code takes digits only.
        w.TxFitxa[0]->clear();
        for (const QChar c : QStringLiteral("Co/pa:X12"))
            pressKey(w.TxFitxa[0], c.toUpper().unicode(), QString(c));
        EXPECT_EQ(w.TxFitxa[0]->text(), QStringLiteral("12"));
        w.TxFitxa[1]->setText(QStringLiteral("GEiEG"));
        w.TxFitxa[4]->setText(QStringLiteral("Girona"));
        w.TxFitxa[10]->clear();
        pressKey(w.TxFitxa[10], Qt::Key_A, QStringLiteral("a"));
        pressKey(w.TxFitxa[10], Qt::Key_Apostrophe, QStringLiteral("'"));
        EXPECT_EQ(w.TxFitxa[10]->text(), QStringLiteral("a´"));
        w.BtDire->click();
    }
    const auto stored = readOwnClub();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->values[0], QStringLiteral("12"));
    EXPECT_EQ(stored->values[1], QStringLiteral("GEiEG"));
    EXPECT_EQ(stored->values[4], QStringLiteral("Girona"));
    EXPECT_EQ(stored->values[10], QStringLiteral("a´"));
    EXPECT_FALSE(ownClubIncomplete(*stored));

    // Opened again it shows the record; clearing the logo brings the warning back.
    MeuEquip again;
    again.show();
    EXPECT_EQ(again.TxFitxa[1]->text(), QStringLiteral("GEiEG"));
    EXPECT_TRUE(again.LbAtencio->text().isEmpty());
    again.setLogo({});
    EXPECT_EQ(again.LbAtencio->text(), Texts::get(43));
    again.reject(); // closing by any way stores the record
    EXPECT_TRUE(ownClubIncomplete(*readOwnClub()));
    EXPECT_EQ(Database::open(general)->scalar(QStringLiteral("SELECT count(*) FROM \"El Meu Equip\"")).toInt(), 1);
    // The structure version kept in the same row stays.
    EXPECT_EQ(Database::open(general)->scalar(QStringLiteral("SELECT Versio FROM \"El Meu Equip\"")).toInt(),
              currentVersion(DatabaseKind::MasterLists));
}

// The own-club row also holds the structure version of the master lists. A club typed into the
// window over an empty table, or a row that lost its version that way in an earlier build, keeps
// the master lists at their version: the next start neither refuses nor climbs them again. A
// file that does not hold the whole current structure is given no version it may not have.
TEST_F(OwnClubTest, TheRowOfAnEmptyTableKeepsTheVersionOfTheMasterLists)
{
    struct Case {
        const char* name;
        int built;          // the structure version of the file
        const char* before; // what the own-club table held before
        bool current;       // the version is known afterwards
    };
    const Case cases[] = {
        {"emptied table", currentVersion(DatabaseKind::MasterLists), "DELETE FROM \"El Meu Equip\"", true},
        {"row left without its version", currentVersion(DatabaseKind::MasterLists),
         "UPDATE \"El Meu Equip\" SET Versio = NULL", true},
        {"oldest file emptied", 1, "DELETE FROM \"El Meu Equip\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(general);
        createDatabase(DatabaseKind::MasterLists, general, c.built);
        Database::open(general)->exec(QString::fromUtf8(c.before));
        {
            MeuEquip w;
            ASSERT_TRUE(test::shownActive(&w));
            test::TypedAhead keys;
            keys.type(QStringLiteral("77"));
            keys.key(Qt::Key_Return);
            keys.type(QStringLiteral("Club d'Or"));
            keys.arrive();
            EXPECT_EQ(w.TxFitxa[1]->text(), QStringLiteral("Club d´Or"));
            w.BtDire->click();
        }
        auto db = Database::open(general);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM \"El Meu Equip\"")).toInt(), 1);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT club FROM \"El Meu Equip\"")).toString(), QStringLiteral("Club d´Or"));
        const QVariant version = db->scalar(QStringLiteral("SELECT Versio FROM \"El Meu Equip\""));
        db->close();
        const UpgradeResult started = upgradeDatabase(DatabaseKind::MasterLists, general, UpgradeOptions{});
        if (c.current) {
            EXPECT_EQ(version.toInt(), currentVersion(DatabaseKind::MasterLists));
            EXPECT_TRUE(started.ok) << started.error.toStdString();
            EXPECT_EQ(started.fromVersion, currentVersion(DatabaseKind::MasterLists));
        } else {
            EXPECT_TRUE(version.isNull());
            EXPECT_TRUE(started.refused);
        }
    }
}

// The master lists that cannot be read when the window opens (their folder away for a moment)
// show empty boxes and no logo. Closing then stores what was typed and keeps the rest of the
// own club as stored, never empties its name, town and logo; while they still cannot be read
// closing says so and writes nothing.
TEST_F(OwnClubTest, ARecordUnreadAtOpeningIsNeverEmptiedByClosing)
{
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "readable again" : "still unreadable");
        prompter.clear();
        QFile::remove(general);
        createDatabase(DatabaseKind::MasterLists, general);
        {
            auto db = Database::open(general);
            OwnClubRecord r = loadOwnClub(*db);
            r.values[1] = QStringLiteral("GEiEG");
            r.values[4] = QStringLiteral("Girona");
            r.logo = pictureBytes(smallPicture(Qt::red));
            saveOwnClub(*db, r);
        }
        const QString away = general + QStringLiteral(".away");
        ASSERT_TRUE(QFile::rename(general, away));
        {
            MeuEquip w;
            ASSERT_TRUE(test::shownActive(&w));
            EXPECT_TRUE(w.TxFitxa[1]->text().isEmpty());
            if (back) {
                ASSERT_TRUE(QFile::rename(away, general));
            }
            test::TypedAhead keys;
            keys.type(QStringLiteral("77"));
            keys.key(Qt::Key_Escape);
            keys.arrive();
            EXPECT_FALSE(w.isVisible());
        }
        if (!back) {
            ASSERT_EQ(prompter.asked().size(), 1u);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
            ASSERT_TRUE(QFile::rename(away, general));
        }
        auto db = Database::open(general);
        const OwnClubRecord stored = loadOwnClub(*db);
        EXPECT_EQ(stored.values[0], back ? QStringLiteral("77") : QString());
        EXPECT_EQ(stored.values[1], QStringLiteral("GEiEG"));
        EXPECT_EQ(stored.values[4], QStringLiteral("Girona"));
        EXPECT_EQ(pictureFromBytes(stored.logo).pixelColor(0, 0), QColor(Qt::red));
    }
}

TEST_F(OwnClubTest, ARecordThatCannotBeStoredIsReported)
{
    MeuEquip w;
    w.show();
    w.TxFitxa[1]->setText(QStringLiteral("GEiEG"));
    ASSERT_TRUE(QFile::remove(general));
    w.BtDire->click();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(Texts::get(9407)));
}

TEST_F(OwnClubTest, ArrowsMoveBetweenBoxesButNotPastTheEnds)
{
    MeuEquip w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    w.TxFitxa[0]->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != w.TxFitxa[0])
        GTEST_SKIP() << "no keyboard focus on this platform";
    EXPECT_EQ(w.activeLabel(), 0);
    EXPECT_TRUE(w.LbFitxa[0]->font().underline());

    w.TxFitxa[0]->setCursorPosition(0);
    pressKey(w.TxFitxa[0], Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), w.TxFitxa[0]);
    pressKey(w.TxFitxa[0], Qt::Key_Right); // empty box: the caret is at its end
    EXPECT_EQ(QApplication::focusWidget(), w.TxFitxa[1]);
    EXPECT_EQ(w.activeLabel(), 1);
    EXPECT_FALSE(w.LbFitxa[0]->font().underline());
    pressKey(w.TxFitxa[1], Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), w.TxFitxa[0]);
    pressKey(w.TxFitxa[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TxFitxa[1]);

    w.TxFitxa[11]->setFocus();
    pressKey(w.TxFitxa[11], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w.TxFitxa[11]);
    w.BtFoto->setFocus();
    EXPECT_EQ(w.activeLabel(), 100);
    for (QLabel* label : w.LbFitxa)
        EXPECT_FALSE(label->font().underline());
}

// A box reached by Tab has its whole text selected. The first arrow only takes the caret to that
// end of the text, as in any box, so that what is typed next goes on with the box's own text; the
// next arrow leaves the box. Before, Right left at once and the next key replaced the whole text of
// the box beyond (the club's federation overwritten while the user meant to add to its name).
TEST_F(OwnClubTest, AnArrowInABoxJustReachedGoesToTheEndOfItsTextBeforeLeaving)
{
    struct Case {
        const char* name;
        std::vector<Qt::Key> arrows; // pressed in box 1 ("Club"), reached by Tab from box 0
        int focused;                 // the box with the focus afterwards
        const char* code;            // the three boxes as stored once "7" is typed and the window closes
        const char* club;
        const char* federation;
    };
    const Case cases[] = {
        {"right once", {Qt::Key_Right}, 1, "12", "Club7", "FCG"},
        {"right twice", {Qt::Key_Right, Qt::Key_Right}, 2, "12", "Club", "7"},
        {"left once", {Qt::Key_Left}, 1, "12", "Clu7b", "FCG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto db = Database::open(general);
            OwnClubRecord r;
            r.values[0] = QStringLiteral("12");
            r.values[1] = QStringLiteral("Club");
            r.values[2] = QStringLiteral("FCG");
            saveOwnClub(*db, r);
        }
        MeuEquip w;
        ASSERT_TRUE(test::shownActive(&w));
        ASSERT_EQ(QApplication::focusWidget(), w.TxFitxa[0]);
        test::TypedAhead keys;
        keys.key(Qt::Key_Tab);
        for (const Qt::Key arrow : c.arrows)
            keys.key(arrow);
        keys.type(QStringLiteral("7"));
        keys.arrive();
        EXPECT_EQ(QApplication::focusWidget(), w.TxFitxa[static_cast<size_t>(c.focused)]);
        w.BtDire->click();
        const auto stored = readOwnClub();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->values[0], QString::fromLatin1(c.code));
        EXPECT_EQ(stored->values[1], QString::fromLatin1(c.club));
        EXPECT_EQ(stored->values[2], QString::fromLatin1(c.federation));
    }
}

class CompetitionDataTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetState();
        state().setLanguage(1);
    }
    void TearDown() override
    {
        resetState();
        IsolatedTest::TearDown();
    }
    QString open(const QString& model)
    {
        DadesFixture fixture;
        fixture.model = model;
        fixture.values = {{QStringLiteral("Codi=<2005"), -1}};
        const QString p = path(QStringLiteral("compe.mdb"));
        writeCompetitionFile(p, fixture);
        state().FitxerCompeticio = p;
        state().EsFitxerConsulta = model.startsWith(QLatin1Char('C')) ? 1 : 0;
        return p;
    }
    Row dades(const QString& p) { return Database::open(p)->select(QStringLiteral("SELECT * FROM Dades")).front(); }
};

TEST_F(CompetitionDataTest, SavesTitlePlaceDatesAndLogo)
{
    const QString p = open(QStringLiteral("AFEM"));
    auto d = loadCompetitionData(state());
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->titol, QStringLiteral("Trofeu de Primavera"));

    d->titol = QStringLiteral("Copa d'Hivern");
    d->lloc = QStringLiteral("Lleida");
    d->data = QStringLiteral("3 de febrer");
    d->logo = pictureBytes(smallPicture(Qt::green));
    ASSERT_EQ(saveCompetitionData(*d, state()).status, SaveStatus::Saved);
    const Row r = dades(p);
    EXPECT_EQ(r.text(QStringLiteral("Titol")), QStringLiteral("Copa d´Hivern"));
    EXPECT_EQ(r.text(QStringLiteral("Lloc")), QStringLiteral("Lleida"));
    EXPECT_EQ(r.text(QStringLiteral("Data")), QStringLiteral("3 de febrer"));
    EXPECT_EQ(r.value(QStringLiteral("Codi=<2005")).toInt(), -1); // carried as stored
    EXPECT_EQ(pictureFromBytes(r.value(QStringLiteral("1LogoNom")).toByteArray()).pixelColor(0, 0),
              QColor(Qt::green));
    // The title keeps its letter case.
    EXPECT_EQ(state().TitolCompeticio, QStringLiteral("Copa d´Hivern"));
    EXPECT_TRUE(state().OpcioCodi2005);

    // An empty title changes nothing.
    d->titol.clear();
    d->lloc = QStringLiteral("Reus");
    EXPECT_EQ(saveCompetitionData(*d, state()).status, SaveStatus::TitleMissing);
    EXPECT_EQ(dades(p).text(QStringLiteral("Lloc")), QStringLiteral("Lleida"));
}

TEST_F(CompetitionDataTest, AQueryKeepsItsPlaceAndDates)
{
    const QString p = open(QStringLiteral("CFEM"));
    CompetitionData d = *loadCompetitionData(state());
    d.titol = QStringLiteral("Rànquing 2024");
    d.lloc = QStringLiteral("ignored");
    d.data = QStringLiteral("ignored");
    d.codi2005 = 0;
    ASSERT_EQ(saveCompetitionData(d, state()).status, SaveStatus::Saved);
    const Row r = dades(p);
    EXPECT_EQ(r.text(QStringLiteral("Titol")), QStringLiteral("Rànquing 2024"));
    EXPECT_EQ(r.text(QStringLiteral("Lloc")), QStringLiteral("Girona"));
    EXPECT_EQ(r.value(QStringLiteral("Codi=<2005")).toInt(), -1);
    EXPECT_FALSE(state().OpcioCodi2005);

    Form15 w(state());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Dades de la consulta"));
    EXPECT_EQ(w.LbTitol->text(), QStringLiteral("&Nom de la consulta"));
    EXPECT_FALSE(w.TxPave->isEnabled());
    EXPECT_FALSE(w.TxDate->isEnabled());
    EXPECT_TRUE(w.TxTitol->isEnabled());
}

TEST_F(CompetitionDataTest, AFailedSaveSaysWhyAndLeavesTheStateAlone)
{
    const QString p = open(QStringLiteral("AFEM"));
    CompetitionData d = *loadCompetitionData(state());
    state().TitolCompeticio = d.titol;
    Database::open(p)->exec(QStringLiteral("DELETE FROM Dades"));
    d.titol = QStringLiteral("Copa");
    d.codi2005 = 0;
    state().OpcioCodi2005 = true;
    const CompetitionDataSave saved = saveCompetitionData(d, state());
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_FALSE(saved.error.isEmpty());
    EXPECT_EQ(state().TitolCompeticio, QStringLiteral("Trofeu de Primavera"));
    EXPECT_TRUE(state().OpcioCodi2005);

    state().FitxerCompeticio = path(QStringLiteral("gone.mdb"));
    EXPECT_EQ(saveCompetitionData(d, state()).status, SaveStatus::Failed);
}

TEST_F(CompetitionDataTest, TheDialogSavesOnOkOnlyWithATitleAndNothingOnCancel)
{
    const QString p = open(QStringLiteral("AFEM"));
    {
        Form15 w(state());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Dades de la competició"));
        EXPECT_FALSE(w.ChAny->isVisible());
        w.show();
        EXPECT_EQ(w.TxTitol->text(), QStringLiteral("Trofeu de Primavera"));
        w.TxTitol->clear();
        w.BtSortir->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(dades(p).text(QStringLiteral("Titol")), QStringLiteral("Trofeu de Primavera"));

        pressKey(w.TxTitol, Qt::Key_L, QStringLiteral("L"));
        pressKey(w.TxTitol, Qt::Key_Apostrophe, QStringLiteral("'"));
        pressKey(w.TxTitol, Qt::Key_A, QStringLiteral("A"));
        w.TxPave->setText(QStringLiteral("Vic"));
        w.BtSortir->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(dades(p).text(QStringLiteral("Titol")), QStringLiteral("L´A"));
    EXPECT_EQ(dades(p).text(QStringLiteral("Lloc")), QStringLiteral("Vic"));
    EXPECT_EQ(state().TitolCompeticio, QStringLiteral("L´A"));

    Form15 w(state());
    w.show();
    w.setLogo(pictureBytes(smallPicture(Qt::yellow)));
    w.TxPave->setText(QStringLiteral("Olot"));
    w.BtAnular->click();
    EXPECT_TRUE(dades(p).value(QStringLiteral("1LogoNom")).isNull());
    EXPECT_EQ(dades(p).text(QStringLiteral("Lloc")), QStringLiteral("Vic"));
}

// A title pasted or dropped with an apostrophe takes "´" as a typed one does; the place keeps
// whatever it is given.
TEST_F(CompetitionDataTest, AnApostropheComesIntoTheTitleAsTypedHoweverItComes)
{
    const QString p = open(QStringLiteral("AFEM"));
    {
        Form15 w(state());
        w.show();
        QApplication::setActiveWindow(&w);
        w.TxTitol->setFocus();
        w.TxTitol->clear();
        test::dropOn(w.TxTitol, QStringLiteral("L'Ametlla"));
        EXPECT_EQ(w.TxTitol->text(), QStringLiteral("L´Ametlla"));
        w.TxTitol->clear();
        test::clip(QStringLiteral("Copa d'Hivern"));
        test::pasteInto(w.TxTitol);
        EXPECT_EQ(w.TxTitol->text(), QStringLiteral("Copa d´Hivern"));
        w.TxPave->setText(QStringLiteral("L'Hospitalet"));
        w.BtSortir->click();
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(dades(p).text(QStringLiteral("Titol")), QStringLiteral("Copa d´Hivern"));
    EXPECT_EQ(dades(p).text(QStringLiteral("Lloc")), QStringLiteral("L'Hospitalet"));
}

TEST_F(CompetitionDataTest, ASaveThatFailsKeepsTheDialogOpenAndSaysSo)
{
    const QString p = open(QStringLiteral("AFEM"));
    Form15 w(state());
    w.show();
    w.TxTitol->setText(QStringLiteral("Copa"));
    ASSERT_TRUE(QFile::remove(p));
    w.BtSortir->click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(Texts::get(9407)));
    EXPECT_EQ(state().TitolCompeticio, QString());
    EXPECT_EQ(w.TxTitol->text(), QStringLiteral("Copa"));
}

// The row of a shared file that cannot be read when the dialog opens (the folder away for a
// moment) shows empty boxes. OK then writes what was typed and keeps the rest as stored, never
// empties the place, the dates and the logo the user was not shown; while the row still cannot be
// read OK says so and writes nothing, and the dialog stays open.
TEST_F(CompetitionDataTest, ARowUnreadAtOpeningIsNeverEmptiedByOk)
{
    struct Case {
        const char* name;
        const char* model;
        const char* place; // typed into the place box
        bool back;         // the file can be read again before OK
        const char* storedPlace;
    };
    const Case cases[] = {
        {"title typed", "AFEM", "", true, "Girona"},
        {"title and place typed", "AFEM", "Reus", true, "Reus"},
        {"query, title typed", "CFEM", "", true, "Girona"},
        {"still unreadable", "AFEM", "Reus", false, "Girona"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        const QString p = open(QString::fromLatin1(c.model));
        {
            auto db = Database::open(p);
            db->exec(QStringLiteral("UPDATE Dades SET Lloc = 'Girona', Data = 'maig', \"1LogoNom\" = ?"),
                     {pictureBytes(smallPicture(Qt::green))});
        }
        const QString away = p + QStringLiteral(".away");
        ASSERT_TRUE(QFile::rename(p, away));
        Form15 w(state());
        ASSERT_TRUE(test::shownActive(&w));
        EXPECT_TRUE(w.TxPave->text().isEmpty());
        test::TypedAhead keys;
        keys.type(QStringLiteral("Copa d'Or"));
        if (*c.place) {
            keys.key(Qt::Key_L, Qt::AltModifier);
            keys.type(QString::fromUtf8(c.place));
        }
        keys.arrive();
        if (c.back) {
            ASSERT_TRUE(QFile::rename(away, p));
        }
        keys.key(Qt::Key_Return);
        keys.arrive();
        if (!c.back) {
            EXPECT_TRUE(w.isVisible());
            ASSERT_EQ(prompter.asked().size(), 1u);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
            EXPECT_TRUE(prompter.asked()[0].text.contains(Texts::get(67000)));
            ASSERT_TRUE(QFile::rename(away, p));
            EXPECT_EQ(dades(p).text(QStringLiteral("Titol")), QStringLiteral("Trofeu de Primavera"));
            EXPECT_EQ(dades(p).text(QStringLiteral("Lloc")), QString::fromUtf8(c.storedPlace));
            w.close();
            continue;
        }
        EXPECT_FALSE(w.isVisible());
        const Row r = dades(p);
        EXPECT_EQ(r.text(QStringLiteral("Titol")), QStringLiteral("Copa d´Or"));
        EXPECT_EQ(r.text(QStringLiteral("Lloc")), QString::fromUtf8(c.storedPlace));
        EXPECT_EQ(r.text(QStringLiteral("Data")), QStringLiteral("maig"));
        EXPECT_EQ(pictureFromBytes(r.value(QStringLiteral("1LogoNom")).toByteArray()).pixelColor(0, 0),
                  QColor(Qt::green));
    }
}

class ImagePickerTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetState();
        state().setLanguage(1);
        pictures = path(QStringLiteral("pictures"));
        QDir().mkpath(pictures + QStringLiteral("/logos"));
        smallPicture(Qt::red).save(pictures + QStringLiteral("/b.bmp"), "BMP");
        smallPicture(Qt::green).save(pictures + QStringLiteral("/A.jpg"), "JPG");
        smallPicture(Qt::blue).save(pictures + QStringLiteral("/c.png"), "PNG");
        writeFile(pictures + QStringLiteral("/broken.gif"), "not a picture");
        writeFile(pictures + QStringLiteral("/notes.txt"), "text");
    }
    void TearDown() override
    {
        resetState();
        IsolatedTest::TearDown();
    }
    QString pictures;
};

TEST_F(ImagePickerTest, ListsThePictureFilesOfTheStartFolder)
{
    EXPECT_EQ(pictureFilesIn(pictures),
              (QStringList{QStringLiteral("A.jpg"), QStringLiteral("b.bmp"), QStringLiteral("broken.gif")}));
    EXPECT_EQ(pickerStartFolder(), Paths::userFolder());
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    EXPECT_EQ(pickerStartFolder(), pictures);

    Form23 picker(PickerCaller::OwnClub, false);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Imatge El Meu Equip"));
    EXPECT_EQ(picker.folder(), QDir::cleanPath(pictures));
    ASSERT_EQ(picker.File1->count(), 3);
    EXPECT_EQ(picker.File1->currentRow(), 0);
    EXPECT_FALSE(picker.Image1->pixmap().isNull());

    // No image ticked, then a file clicked: the tick goes off and the file is taken.
    picker.ChGrafic->setChecked(true);
    EXPECT_TRUE(picker.Image1->pixmap().isNull());
    EXPECT_TRUE(picker.choice().noImage);
    picker.selectFile(1);
    EXPECT_FALSE(picker.ChGrafic->isChecked());
    const PickerChoice c = picker.choice();
    EXPECT_FALSE(c.noImage);
    EXPECT_EQ(c.path, QDir::cleanPath(pictures) + QStringLiteral("/b.bmp"));
    EXPECT_EQ(c.picture.pixelColor(1, 1), QColor(Qt::red));

    // An unreadable picture leaves the preview and gives no picture.
    picker.selectFile(2);
    EXPECT_FALSE(picker.Image1->pixmap().isNull());
    EXPECT_TRUE(picker.choice().picture.isNull());

    // A folder without pictures: empty list and preview; OK then loads nothing.
    picker.showFolder(pictures + QStringLiteral("/logos"));
    EXPECT_EQ(picker.File1->count(), 0);
    EXPECT_TRUE(picker.Image1->pixmap().isNull());
    EXPECT_TRUE(picker.choice().path.isEmpty());
    EXPECT_TRUE(picker.choice().picture.isNull());
    EXPECT_FALSE(picker.choice().noImage);
}

// The pictures folder of the preferences gone since (a stick taken out, a folder deleted): the
// picker opens in the nearest folder above it that is still there, with its pictures, as the open
// and save dialogs do, not on a missing folder with nothing in it.
TEST_F(ImagePickerTest, APicturesFolderGoneOpensTheNearestFolderStillThere)
{
    struct Case {
        const char* setting; // below the test's pictures folder
        const char* shown;   // likewise
        int files;
    };
    const Case cases[] = {
        {"", "", 3},
        {"/logos", "/logos", 0},
        {"/gone", "", 3},
        {"/gone/deeper", "", 3},
        {"/logos/gone", "/logos", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures + QString::fromLatin1(c.setting));
        Form23 picker(PickerCaller::OwnClub, false);
        ASSERT_TRUE(test::shownActive(&picker));
        EXPECT_EQ(picker.folder(), QDir::cleanPath(pictures + QString::fromLatin1(c.shown)));
        EXPECT_EQ(picker.CurrentFolder->text(), QDir::toNativeSeparators(picker.folder()));
        EXPECT_EQ(picker.File1->count(), c.files);
        EXPECT_EQ(picker.Image1->pixmap().isNull(), c.files == 0);
        picker.reject();
    }
}

// The units of both choosers are the mounted volumes (a stick, a share), not the root alone. A
// unit chosen that cannot be read (a stick taken out since) is asked about with Retry and
// Cancel: Retry asks again while it still cannot be read, Cancel brings the lists back.
TEST_F(ImagePickerTest, TheUnitsAreTheMountedVolumesAndOneThatCannotBeReadIsAskedAbout)
{
    const QString stick = path(QStringLiteral("stick"));
    const QString gone = path(QStringLiteral("gone"));
    QDir().mkpath(stick);
    smallPicture(Qt::blue).save(stick + QStringLiteral("/logo.bmp"), "BMP");
    Paths::setDriveRoots({QStringLiteral("/"), stick, gone});
    struct ResetRoots {
        ~ResetRoots() { Paths::setDriveRoots({}); }
    } resetRoots;
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    const QString question = Texts::get(appText::DriveNotReadable) + QLatin1Char(' ') + QDir::toNativeSeparators(gone) +
                             QDir::separator() + QStringLiteral("\t\n") + Texts::get(appText::DriveDoorClosed);
    struct Case {
        const char* keys; // in the unit list: "↓" Down, "\t" Tab
        QList<Answer> answers;
        QString shown;
        int asked;
    };
    const Case cases[] = {
        {"↓↓\t", {}, stick, 0},
        {"↓\t", {Answer::Cancel}, pictures, 1},
        {"↓\t", {Answer::Retry, Answer::Cancel}, pictures, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedPrompter prompter;
        prompter.script(c.answers);
        PrompterScope scope(prompter);
        Form23 picker(PickerCaller::OwnClub, false);
        ASSERT_TRUE(test::shownActive(&picker));
        QStringList units;
        for (int i = 0; i < picker.Drive1->count(); ++i)
            units << picker.Drive1->itemText(i);
        EXPECT_EQ(units, (QStringList{QStringLiteral("/"), QDir::toNativeSeparators(gone), QDir::toNativeSeparators(stick)}));
        picker.Drive1->setFocus();
        test::TypedAhead keys;
        keys.spelled(QString::fromUtf8(c.keys));
        keys.arrive();
        EXPECT_TRUE(picker.isVisible());
        EXPECT_EQ(picker.folder(), QDir::cleanPath(c.shown));
        EXPECT_EQ(picker.Drive1->currentText(), c.shown == stick ? QDir::toNativeSeparators(stick) : QStringLiteral("/"));
        ASSERT_EQ(prompter.asked().size(), c.asked);
        for (const ScriptedPrompter::Asked& a : prompter.asked()) {
            EXPECT_EQ(a.kind, PromptKind::RetryCancel);
            EXPECT_EQ(a.icon, PromptIcon::Warning);
            EXPECT_EQ(a.title, Texts::get(appText::DriveControl));
            EXPECT_EQ(a.text, question);
        }
        if (c.shown == stick) {
            ASSERT_EQ(picker.File1->count(), 1);
            EXPECT_EQ(picker.choice().picture.pixelColor(1, 1), QColor(Qt::blue));
        }
        picker.reject();
    }

    // The folder chooser of the preferences offers the same units and asks about the same one.
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    PrefeDir chooser;
    chooser.preset(pictures);
    ASSERT_TRUE(test::shownActive(&chooser));
    QStringList units;
    for (int i = 0; i < chooser.Drive1()->count(); ++i)
        units << chooser.Drive1()->itemText(i);
    EXPECT_EQ(units, (QStringList{QStringLiteral("/"), gone, stick}));
    chooser.Drive1()->setFocus();
    test::TypedAhead keys;
    keys.spelled(QStringLiteral("↓\t"));
    keys.arrive();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::RetryCancel);
    EXPECT_TRUE(prompter.asked()[0].text.contains(gone));
    chooser.reject();
}

TEST(ImagePickerRulesTest, CaptionsLabelsAndPaths)
{
    resetState();
    Texts::setLanguage(1);
    struct Case {
        PickerCaller caller;
        bool query;
        QString caption;
    };
    for (const Case& c : {Case{PickerCaller::Gymnast, false, QStringLiteral("Imatge Gimnasta")},
                          Case{PickerCaller::Club, false, QStringLiteral("Imatge Equip")},
                          Case{PickerCaller::Judge, false, QStringLiteral("Imatge Jutgessa")},
                          Case{PickerCaller::Coach, false, QStringLiteral("Imatge Entrenador")},
                          Case{PickerCaller::PrintFormat, false, QStringLiteral("Imatge Format d'Impressió")},
                          Case{PickerCaller::CompetitionData, false, QStringLiteral("Imatge Competició")},
                          Case{PickerCaller::CompetitionData, true, QStringLiteral("Imatge Consulta")},
                          Case{PickerCaller::RankingOptions, false, QStringLiteral("Imatge Aparell")},
                          Case{PickerCaller::Other, false, QString()}})
        EXPECT_EQ(pickerCaption(c.caller, c.query), c.caption);

    EXPECT_EQ(fileListLabel(1), QStringLiteral("&Fitxer :"));
    EXPECT_EQ(fileListLabel(3), QStringLiteral("&File :"));
    EXPECT_EQ(fileListLabel(2), QStringLiteral("A&rchivo :"));
    EXPECT_EQ(fileListLabel(4), QStringLiteral("A&rquivo :"));

    const QString program = QStringLiteral("/opt/quorix/program");
    EXPECT_EQ(formatPictureLabels(program, QStringLiteral("logo.bmp"), false, program, QStringLiteral("(Cap)")).picture,
              QStringLiteral("logo.bmp"));
    EXPECT_EQ(formatPictureLabels(program + QStringLiteral("/Image/Clubs"), QStringLiteral("logo.bmp"), false, program,
                                  QStringLiteral("(Cap)"))
                  .picture,
              QStringLiteral("Image/Clubs/logo.bmp"));
    EXPECT_EQ(formatPictureLabels(QStringLiteral("/opt/quorix/programs"), QStringLiteral("logo.bmp"), false, program,
                                  QStringLiteral("(Cap)"))
                  .picture,
              QStringLiteral("/opt/quorix/programs/logo.bmp"));
    const FormatPictureLabels none =
        formatPictureLabels(program, QStringLiteral("logo.bmp"), true, program, QStringLiteral("(Cap)"));
    EXPECT_EQ(none.picture, QStringLiteral("(Cap)"));
    EXPECT_TRUE(none.file.isEmpty());
}

} // namespace

namespace {

// Enter in the folder list enters the folder and does not press OK; the folder shown is
// written out in full, letters as they are.
TEST_F(ImagePickerTest, EnterInTheFolderListOnlyEntersTheFolder)
{
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    Form23 picker(PickerCaller::OwnClub, false);
    picker.show();
    EXPECT_EQ(picker.CurrentFolder->text(), QDir::toNativeSeparators(QDir::cleanPath(pictures)));
    const QList<QListWidgetItem*> logos = picker.Dir1->findItems(QStringLiteral("logos"), Qt::MatchExactly);
    ASSERT_EQ(logos.size(), 1);
    bool accepted = false;
    QObject::connect(&picker, &QDialog::accepted, [&] { accepted = true; });
    picker.Dir1->setFocus();
    picker.Dir1->setCurrentItem(logos.front());
    pressKey(picker.Dir1, Qt::Key_Return);
    EXPECT_EQ(picker.folder(), QDir::cleanPath(pictures + QStringLiteral("/logos")));
    // The keypad's Enter works the same: ".." goes back up.
    picker.Dir1->setCurrentRow(0);
    pressKey(picker.Dir1, Qt::Key_Enter);
    EXPECT_EQ(picker.folder(), QDir::cleanPath(pictures));
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(picker.isVisible());
    picker.Dir1->setCurrentItem(picker.Dir1->findItems(QStringLiteral("logos"), Qt::MatchExactly).front());
    pressKey(picker.Dir1, Qt::Key_Return);
    EXPECT_EQ(picker.folder(), QDir::cleanPath(pictures + QStringLiteral("/logos")));
    EXPECT_EQ(picker.CurrentFolder->text(), QDir::toNativeSeparators(QDir::cleanPath(pictures + QStringLiteral("/logos"))));
    EXPECT_FALSE(accepted);
    picker.reject();
}

// A file chosen with the keys is previewed and unticks "no image", as a click does; Return
// takes the file chosen.
TEST_F(ImagePickerTest, AFileChosenByTheKeysIsPreviewedAndTaken)
{
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    Form23 picker(PickerCaller::OwnClub, false);
    picker.show();
    QApplication::setActiveWindow(&picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    ASSERT_EQ(picker.File1->count(), 3);
    const struct {
        const char* what;
        int key;
        char letter;
        int row;
        QColor preview; // invalid: an unreadable file leaves the preview empty
    } cases[] = {
        {"down", Qt::Key_Down, 0, 1, Qt::red},
        {"home", Qt::Key_Home, 0, 0, Qt::green},
        {"a letter", 0, 'b', 1, Qt::red},
        {"end", Qt::Key_End, 0, 2, QColor()},
        {"up", Qt::Key_Up, 0, 1, Qt::red},
    };
    picker.File1->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        picker.ChGrafic->setChecked(true);
        ASSERT_TRUE(picker.Image1->pixmap().isNull());
        picker.File1->setFocus();
        if (c.letter)
            QTest::keyClick(picker.File1, c.letter);
        else
            QTest::keyClick(picker.File1, static_cast<Qt::Key>(c.key));
        EXPECT_EQ(picker.File1->currentRow(), c.row);
        EXPECT_FALSE(picker.ChGrafic->isChecked());
        const QImage shown = picker.Image1->pixmap().toImage();
        if (c.preview.isValid()) {
            ASSERT_FALSE(shown.isNull());
            // The JPEG's green is near enough.
            EXPECT_LT(std::abs(shown.pixelColor(1, 1).hue() - c.preview.hue()), 10);
        } else {
            EXPECT_TRUE(shown.isNull());
        }
    }
    // Return takes the file the preview shows, "no image" ticked again or not.
    picker.ChGrafic->setChecked(true);
    bool accepted = false;
    QObject::connect(&picker, &QDialog::accepted, [&] { accepted = true; });
    QTest::keyClick(picker.File1, Qt::Key_Return);
    EXPECT_TRUE(accepted);
    const PickerChoice c = picker.choice();
    EXPECT_FALSE(c.noImage);
    EXPECT_EQ(c.path, QDir::cleanPath(pictures) + QStringLiteral("/b.bmp"));
}

TEST_F(CompetitionDataTest, TheDialogHasAFixedSize)
{
    open(QStringLiteral("AFEM"));
    Form15 d(state());
    d.show();
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    d.reject();
}

} // namespace

namespace {

// The picker opens in its file list, and Tab walks its lists as they stand: the files on the
// left, the folders, the drives below them, then the no-image box and the buttons; Shift+Tab
// walks them back.
TEST_F(ImagePickerTest, TheKeysWalkTheListsAsTheyStand)
{
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    Form23 picker(PickerCaller::OwnClub, false);
    ASSERT_TRUE(test::shownActive(&picker));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "File1");
    const QStringList walk = {QStringLiteral("File1"),    QStringLiteral("Dir1"),    QStringLiteral("Drive1"),
                              QStringLiteral("ChGrafic"), QStringLiteral("BtAcord"), QStringLiteral("BtAnular")};
    test::DesktopKeys keys(picker.windowHandle());
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        for (qsizetype i = 0; i + 1 < walk.size(); ++i) {
            const QString& from = walk[back ? walk.size() - 1 - i : i];
            const QString& to = walk[back ? walk.size() - 2 - i : i + 1];
            SCOPED_TRACE(from.toStdString());
            picker.findChild<QWidget*>(from)->setFocus();
            keys.key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            test::DesktopKeys::arrive(10000);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), to.toStdString());
        }
    }
    EXPECT_TRUE(picker.isVisible());
    picker.reject();
}

} // namespace

namespace {

// The preview shows each picture stretched into a box of its own: a picture of any size, chosen
// with the keys, leaves the box, the lists and the window as they stood, so that a large photo
// never squeezes the file list into a sliver.
TEST_F(ImagePickerTest, APictureOfAnySizeStaysInsideItsBox)
{
    const struct {
        const char* file;
        QSize size;
    } cases[] = {
        {"d1.bmp", QSize(3000, 2000)}, // a photo straight from a camera
        {"d2.bmp", QSize(300, 2400)},  // very tall
        {"d3.bmp", QSize(2400, 60)},   // very wide
        {"d4.bmp", QSize(2, 2)},       // tiny
    };
    for (const auto& c : cases) {
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        ASSERT_TRUE(picture.save(pictures + QLatin1Char('/') + QLatin1String(c.file), "BMP"));
    }
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    Form23 picker(PickerCaller::OwnClub, false);
    ASSERT_TRUE(test::shownActive(&picker));
    // The list stands A.jpg, b.bmp, broken.gif, d1..d4: the window as it opens on A.jpg.
    ASSERT_EQ(picker.File1->count(), 7);
    // Room for every list at its ease, as on a desktop screen (the test screen is small).
    picker.resize(1000, 450);
    QApplication::processEvents();
    const QSize window = picker.size();
    const QRect files = picker.File1->geometry();
    const QRect folders = picker.Dir1->geometry();
    const QRect preview = picker.Image1->geometry();
    test::DesktopKeys keys(picker.windowHandle());
    picker.File1->setFocus();
    keys.key(Qt::Key_Down);
    keys.key(Qt::Key_Down);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        keys.key(Qt::Key_Down);
        test::DesktopKeys::arrive(10000);
        QApplication::processEvents();
        ASSERT_EQ(picker.File1->currentItem()->text(), QLatin1String(c.file));
        ASSERT_FALSE(picker.Image1->pixmap().isNull());
        EXPECT_EQ(picker.size(), window);
        EXPECT_EQ(picker.File1->geometry(), files);
        EXPECT_EQ(picker.Dir1->geometry(), folders);
        EXPECT_EQ(picker.Image1->geometry(), preview);
    }
    picker.reject();
}

} // namespace
