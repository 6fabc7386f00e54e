// Typing in the gymnast list's cells: which cells this computer may type into, the characters
// each column takes, the pick lists, and a licence typed in the name cell.
#include "app/message_box_prompter.h"
#include "input/cell_refusal.h"
#include "common/common_texts.h"
#include "common/paths.h"
#include "common/row_table_model.h"
#include "common/settings.h"
#include "common/texts.h"
#include "organizer/gymnast_editing.h"
#include "organizer/gymnast_list.h"
#include "organizer/list_cells.h"
#include "organizer/organizer_window.h"
#include "box_routes.h"
#include "dropped_list.h"
#include "message_boxes.h"
#include "organizer_fixture.h"
#include "scoring/gymnast_results.h"
#include "scoring/organizer_texts.h"
#include "typed_ahead.h"

#include <QApplication>
#include <functional>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>
#include <QPointer>
#include <QMessageBox>
#include <QFile>

using namespace kta;
using namespace kta::test;

namespace {

// The desktop as a window manager is: when a question closes, no window of the program is active
// for a moment, and then the window under it is made active again (Qt left alone makes it active
// at once, before the program is back from the question).
class LateDesktop : public QObject {
public:
    LateDesktop() { qApp->installEventFilter(this); }
    ~LateDesktop() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && qobject_cast<QMessageBox*>(watched)) {
            questionClosed_ = true;
        } else if (event->type() == QEvent::WindowActivate && questionClosed_ && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->isWindow()) {
            questionClosed_ = false;
            QPointer<QWidget> under(static_cast<QWidget*>(watched));
            QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
                nullptr, Qt::ActiveWindowFocusReason);
            QTimer::singleShot(30, this, [under] {
                // The window on top by then: a question asked meanwhile, or the window under.
                QWidget* top = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : under.data();
                if (top && top->windowHandle())
                    QWindowSystemInterface::handleWindowActivated(top->windowHandle(), Qt::ActiveWindowFocusReason);
            });
        }
        return false;
    }

private:
    bool questionClosed_ = false;
};

class ListCellsTest : public OrganizerFixture {
protected:
    // The organizer opened and active, its activation done.
    static void openActive(Form2*& w)
    {
        w = Form2::open(nullptr);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::qWait(50);
    }

    // Types each answer into its question once it is the active window, and the Down arrow
    // right after the last answer.
    static void answerQuestions(QList<QKeyCombination> answers, int triesLeft = 300)
    {
        if (answers.isEmpty())
            return;
        QTimer::singleShot(10, [answers, triesLeft]() mutable {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow()) {
                if (triesLeft > 0)
                    answerQuestions(answers, triesLeft - 1);
                return;
            }
            DesktopKeys keys;
            const QKeyCombination answer = answers.takeFirst();
            keys.key(answer.key(), answer.keyboardModifiers());
            if (answers.isEmpty())
                keys.key(Qt::Key_Down);
            else
                QTimer::singleShot(50, [answers] { answerQuestions(answers); });
        });
    }

    void TearDown() override
    {
        if (Form2* w = Form2::instance()) {
            w->close();
            QApplication::processEvents();
        }
        OrganizerFixture::TearDown();
    }
    // The master lists of the test's program folder.
    std::unique_ptr<Database> masterLists()
    {
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        const QString general = Paths::inProgram(QStringLiteral("General.mdb"));
        EXPECT_TRUE(general.startsWith(programFolder()));
        return Database::open(general);
    }
    // The entries the category, team and group cells offer: categories and teams of the master
    // lists, groups of the competition.
    std::unique_ptr<Database> pickListEntries()
    {
        auto general = masterLists();
        general->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Selec, Fem) VALUES ('Aleví', 1, 1), ('Benjamí', 1, 1), "
                                     "('Cadet', 1, 1), ('Infantil', 1, 1)"));
        general->exec(QStringLiteral("INSERT INTO Club (Club, Fed, selec, Fem) VALUES ('GA Tarragona', 'FCG', 1, 1), "
                                     "('CG Vic', 'FCG', 1, 1), ('CG Reus', 'FCG', 1, 1)"));
        db->exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('Grup A'), ('Grup B')"));
        return general;
    }
};

} // namespace

TEST(ListCells, WhoMayTypeIntoWhichCell)
{
    const ListEditContext plain;
    ListEditContext apparatus;
    apparatus.role = 3;
    ListEditContext locked;
    locked.scoresLocked = true;
    ListEditContext noAdding;
    noAdding.addEnabled = false;
    ListEditContext entryShown;
    entryShown.entryTogglePressed = true;
    entryShown.entryToggleEnabled = true;
    entryShown.entryScoreShown = true;
    // The entry panel beside the list without its score boxes: the called gymnast has no
    // performance there (or no D-1 judge on the apparatus).
    ListEditContext scoredInList = entryShown;
    scoredInList.entryScoreShown = false;
    ListEditContext scoredInListLocked = scoredInList;
    scoredInListLocked.scoresLocked = true;
    ListEditContext maximised;
    maximised.entryToggleEnabled = true;

    const struct {
        const char* what;
        int column;
        ListEditContext context;
        bool hasValue;
        CellAccess expected;
    } cases[] = {
        {"name, plain", ColName, plain, true, CellAccess::Edit},
        {"name on an apparatus computer", ColName, apparatus, true, CellAccess::Refused},
        {"category under the score lock", ColCategory, locked, true, CellAccess::Refused},
        {"group without the add command", ColGroup, noAdding, false, CellAccess::Refused},
        {"number beside the entry panel", ColNumber, entryShown, true, CellAccess::Refused},
        {"bars, direct entry", ColBars, plain, false, CellAccess::Edit},
        {"bars on an apparatus computer", ColBars, apparatus, true, CellAccess::Edit},
        {"beam holding a locked score", ColBeam, locked, true, CellAccess::LockedScore},
        {"empty beam under the lock", ColBeam, locked, false, CellAccess::Edit},
        {"floor beside the entry panel", ColFloor, entryShown, false, CellAccess::ToEntryPanel},
        {"floor beside an entry panel without its score boxes", ColFloor, scoredInList, false, CellAccess::Edit},
        {"vault 2 beside an entry panel without its score boxes", ColVault2, scoredInList, true, CellAccess::Edit},
        {"a locked score beside an entry panel without its score boxes", ColBars, scoredInListLocked, true,
         CellAccess::LockedScore},
        {"number beside an entry panel without its score boxes", ColNumber, scoredInList, true, CellAccess::Refused},
        {"vault with the list maximised", ColVault1, maximised, false, CellAccess::OpenEntryPanel},
        {"total", ColTotal, plain, false, CellAccess::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellAccess(c.column, c.context, c.hasValue), c.expected) << c.what;
}

TEST(ListCells, CharactersEachColumnTakes)
{
    const QChar none(0);
    const struct {
        int column;
        const char* text;
        char typed;
        QChar expected; // 0: refused
    } cases[] = {
        {ColNumber, "123", '4', QLatin1Char('4')},
        {ColNumber, "1234", '5', none},
        {ColNumber, "12", 'a', none},
        {ColBirth, "", '1', QLatin1Char('1')},
        {ColBirth, "12", '-', QLatin1Char('/')},
        {ColBirth, "", '-', none},
        {ColBirth, "12/", '/', none},
        {ColBars, "", ',', none},
        {ColBars, "12", ',', QLatin1Char('.')},
        {ColBars, "12.5", '.', none},
        {ColBars, "9", 'x', none},
        {ColTotal, "", '1', none},
        {ColName, "O", '\'', QChar(0x00B4)},
        {ColName, "Pu", 'i', QLatin1Char('i')},
    };
    for (const auto& c : cases) {
        const std::optional<QChar> got = typedInCell(c.column, QString::fromLatin1(c.text), QLatin1Char(c.typed));
        if (c.expected == none)
            EXPECT_FALSE(got.has_value()) << c.column << " " << c.text << " " << c.typed;
        else
            EXPECT_EQ(got.value_or(none), c.expected) << c.column << " " << c.text << " " << c.typed;
    }
    EXPECT_EQ(nextResultColumn(ColVault1), ColVault2);
    EXPECT_EQ(nextResultColumn(ColFloor), ColVault1);
}

TEST_F(ListCellsTest, PickListsLeaveOutTheNoneEntryAndBringTheFederation)
{
    auto general = masterLists();
    // The file holds its none row already (a category name is there once): marked as offered,
    // and still left out.
    general->exec(QStringLiteral("UPDATE Categoria SET Selec = 1, Fem = 1 WHERE Categoria = ?"), {state().TextCap});
    general->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Selec, Fem) VALUES ('Aleví', 1, 1), ('Base', 0, 1), "
                                 "('Sènior', 1, 0), (?, 1, 1)"),
                  {Texts::get(otext::None, 3)});
    general->exec(QStringLiteral("INSERT INTO Club (Club, Fed, selec, Fem) VALUES ('CG Sabadell', 'FCG', 1, 1), "
                                 "('CG Vic', NULL, 1, 1), ('CE Reus', 'FCG', 0, 1)"));
    db->exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('A'), ('B'), (?)"), {state().TextCap});

    const PickLists p = PickLists::read(general.get(), *db, state().TextCap);
    EXPECT_EQ(p.categories, QStringList{QStringLiteral("Aleví")});
    EXPECT_EQ(p.clubs, (QStringList{QStringLiteral("CG Sabadell"), QStringLiteral("CG Vic")}));
    EXPECT_EQ(p.clubFed.value(QStringLiteral("CG Sabadell")), QStringLiteral("FCG"));
    EXPECT_EQ(p.groups, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Without the master lists only the groups are offered.
    EXPECT_TRUE(PickLists::read(nullptr, *db, state().TextCap).categories.isEmpty());
}

TEST_F(ListCellsTest, ALicenceTypedInTheNameCellBringsTheGymnastFromTheMasterLists)
{
    auto general = masterLists();
    general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, categoria, Dataneix, club, fed, licencia, fem) VALUES "
                                 "('ROCA, Berta', 'Aleví', '02/03/2014', 'CG Vic', 'FCG', 4711, 1), "
                                 "('SOLER, Pau', 'Aleví', '02/03/2014', 'CG Vic', 'FCG', 4712, 0)"));
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Licencia", 900}});
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    auto* cells = qobject_cast<ListCellDelegate*>(w->SgGim()->itemDelegate());
    ASSERT_NE(cells, nullptr);
    RowTableModel& m = w->gymnasts();

    // Not in the master lists (a man's licence does not count): the typing is abandoned, the new
    // line staying empty.
    const int row = m.appendRow();
    EXPECT_TRUE(cells->numberInNameCell(m.index(row, ColName), QStringLiteral("4712")));
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_EQ(prompter.asked().last().text, Texts::get(otext::NoGymnastWithCode));
    EXPECT_EQ(m.storedRowCount(), 1);
    ASSERT_LT(row, m.rowCount()) << "the new line is kept";
    EXPECT_TRUE(m.isNewRow(row) && m.isBlankRow(row));
    // Already in the competition.
    general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, licencia, fem) VALUES ('PUIG, Anna', 900, 1)"));
    EXPECT_TRUE(cells->numberInNameCell(m.index(row, ColName), QStringLiteral("900")));
    EXPECT_EQ(prompter.asked().last().text, Texts::get(otext::CodeAlreadyHere));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 1);

    ASSERT_LT(row, m.rowCount());
    EXPECT_TRUE(m.isNewRow(row) && m.isBlankRow(row));

    // Found: she is written with the next free number.
    EXPECT_TRUE(cells->numberInNameCell(m.index(row, ColName), QStringLiteral("4711")));
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Licencia = 4711")), QStringLiteral("ROCA, Berta"));
    EXPECT_EQ(text(QStringLiteral("SELECT Dorsal FROM gim WHERE Licencia = 4711")), QStringLiteral("11"));
    EXPECT_EQ(text(QStringLiteral("SELECT Fed FROM gim WHERE Licencia = 4711")), QStringLiteral("FCG"));
}

// A new gymnast whose licence another gymnast of the competition got meanwhile (stored by
// another computer after her look-up) is refused as her row is saved: "Gymnast with code
// number", the licence and "already in the competition.", titled "Control Codes", and the row's
// typing is given up; a free licence is saved.
TEST_F(ListCellsTest, ARowWhoseLicenceAnotherGymnastHasIsRefusedOnSaving)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"), QStringLiteral("0"));
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Licencia", 500}});
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    const struct {
        const char* name;
        int licence;
        bool refused;
    } cases[] = {{"NOVA, Ana", 500, true}, {"NOVA, Bet", 501, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        prompter.clear();
        list->setFocus();
        TypedAhead keys;
        keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.type(name);
        keys.key(Qt::Key_Tab);
        keys.queue([&] {
            const int row = w->gymnasts().findRow(ColName, name);
            ASSERT_GE(row, 0);
            w->gymnasts().setValue(row, ColLicence, c.licence);
        });
        keys.key(Qt::Key_Up); // her row is left, and saved
        keys.arrive();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE Licencia = ?"), {c.licence}).toInt(), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE cognoms = ?"), {name}).toInt(), c.refused ? 0 : 1);
        if (c.refused) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked().at(0).title, Texts::get(otext::ControlCodes));
            EXPECT_EQ(prompter.asked().at(0).text, Texts::get(otext::GymnastWithCode) + QStringLiteral(" 500 ") +
                                                      Texts::get(otext::AlreadyInCompetition));
            EXPECT_EQ(w->gymnasts().findRow(ColName, name), -1) << "her typing given up";
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty());
        }
    }
}

TEST_F(ListCellsTest, TheMasterListsQuestionComesBeforeAnythingIsWritten)
{
    auto general = masterLists();
    general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, categoria, licencia, fem) VALUES ('PUIG, Anna', 'Aleví', 500, 1)"));
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Licencia", 500}, {"Categoria", QStringLiteral("Aleví")}});
    gymnast(11, QStringLiteral("ROCA, Berta"), {{"Categoria", QStringLiteral("Aleví")}});
    rot(10, QStringLiteral("PUIG, Anna"), 1, 1, {{"Categoria", QStringLiteral("Aleví")}});
    state().HiHaOrdrePas = 1;
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    RowTableModel& m = w->gymnasts();
    auto rowOf = [&](const QString& name) {
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.value(r, ColName).toString() == name)
                return r;
        return -1;
    };

    const struct {
        const char* category;
        Answer master;
        const char* inList;
        const char* inPassage;
        const char* inMasterLists;
    } cases[] = {
        {"Infantil", Answer::Cancel, "Aleví", "Aleví", "Aleví"},
        {"Infantil", Answer::No, "Infantil", "Infantil", "Aleví"},
        {"Júnior", Answer::Yes, "Júnior", "Júnior", "Júnior"},
    };
    for (const auto& c : cases) {
        prompter.clear();
        prompter.script({Answer::Ok, c.master});
        const int row = rowOf(QStringLiteral("PUIG, Anna"));
        m.setData(m.index(row, ColCategory), QString::fromUtf8(c.category));
        m.postAll();
        EXPECT_EQ(prompter.asked().size(), 2) << c.category;
        EXPECT_EQ(text(QStringLiteral("SELECT Categoria FROM gim WHERE Dorsal = 10")), QString::fromUtf8(c.inList)) << c.category;
        EXPECT_EQ(text(QStringLiteral("SELECT Categoria FROM Rot WHERE Num = 10")), QString::fromUtf8(c.inPassage)) << c.category;
        EXPECT_EQ(general->scalar(QStringLiteral("SELECT categoria FROM Gimnasta WHERE licencia = 500")).toString(),
                  QString::fromUtf8(c.inMasterLists))
            << c.category;
    }

    // A gymnast without a licence is never asked about the master lists.
    prompter.clear();
    prompter.script({Answer::Ok});
    const int row = rowOf(QStringLiteral("ROCA, Berta"));
    m.setData(m.index(row, ColCategory), QStringLiteral("Infantil"));
    m.postAll();
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Categoria FROM gim WHERE Dorsal = 11")), QStringLiteral("Infantil"));
}

TEST_F(ListCellsTest, AnEditAbandonedBeforeItsRowIsSavedWritesNothingElsewhere)
{
    auto general = masterLists();
    general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, categoria, club, licencia, fem) VALUES "
                                 "('PUIG, Anna', 'Aleví', 'CG Vic', 500, 1)"));
    state().HiHaOrdrePas = 1;
    const struct {
        const char* what;
        int column;
        const char* typed;
        QList<Answer> answers;
        const char* gimField;
        const char* rotField;  // by her number, old or new
        const char* masterField;
        const char* saved;
    } cases[] = {
        {"rename", ColName, "PUIG, Anna Maria", {Answer::Ok}, "cognoms", "Nom", nullptr, "PUIG, Anna Maria"},
        {"new number", ColNumber, "25", {}, "Dorsal", "Num", nullptr, "25"},
        {"category, master lists too", ColCategory, "Infantil", {Answer::Ok, Answer::Yes}, "Categoria", "Categoria",
         "categoria", "Infantil"},
        {"team, master lists too", ColClub, "CG Egara", {Answer::Ok, Answer::Yes}, "Club", "Club", "club", "CG Egara"},
    };
    for (const auto& c : cases) {
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Rot"));
        general->exec(QStringLiteral("UPDATE Gimnasta SET categoria = 'Aleví', club = 'CG Vic' WHERE licencia = 500"));
        gymnast(10, QStringLiteral("PUIG, Anna"),
                {{"Licencia", 500}, {"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
        rot(10, QStringLiteral("PUIG, Anna"), 1, 1, {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
        rot(10, QStringLiteral("PUIG, Anna"), 2, 2, {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
        const auto before = [&](const char* table, const char* field) {
            return text(QStringLiteral("SELECT group_concat(%1, '|') FROM %2").arg(QString::fromLatin1(field), QString::fromLatin1(table)));
        };
        const QString gimBefore = before("gim", c.gimField);
        const QString rotBefore = before("Rot", c.rotField);
        const QString master = c.masterField ? QString::fromLatin1(c.masterField) : QStringLiteral("categoria");
        const QString masterSql = QStringLiteral("SELECT %1 FROM Gimnasta WHERE licencia = 500").arg(master);
        const QString masterBefore = general->scalar(masterSql).toString();

        Form2* w = Form2::open(nullptr, OrganizerPanels{});
        ASSERT_NE(w, nullptr) << c.what;
        RowTableModel& m = w->gymnasts();
        // Typed, then Escape in another cell of the row: the row goes back as stored, and so
        // does everything else.
        prompter.clear();
        prompter.script(c.answers);
        ASSERT_TRUE(m.setData(m.index(0, c.column), QString::fromUtf8(c.typed))) << c.what;
        m.revert();
        EXPECT_EQ(m.value(0, c.column).toString(), before("gim", c.gimField)) << c.what;
        EXPECT_EQ(before("gim", c.gimField), gimBefore) << c.what;
        EXPECT_EQ(before("Rot", c.rotField), rotBefore) << c.what;
        EXPECT_EQ(general->scalar(masterSql).toString(), masterBefore) << c.what;

        // Typed again and saved: the order of passage and the master lists follow in the save.
        prompter.clear();
        prompter.script(c.answers);
        ASSERT_TRUE(m.setData(m.index(0, c.column), QString::fromUtf8(c.typed))) << c.what;
        EXPECT_TRUE(m.postRow(0).ok()) << c.what;
        const QString saved = QString::fromUtf8(c.saved);
        EXPECT_EQ(before("gim", c.gimField), saved) << c.what;
        EXPECT_EQ(before("Rot", c.rotField), saved + QLatin1Char('|') + saved) << c.what;
        EXPECT_EQ(general->scalar(masterSql).toString(), c.masterField ? saved : masterBefore) << c.what;
        w->close();
        QApplication::processEvents();
    }
}

TEST(ListCells, TheCursorStepsOverHiddenApparatus)
{
    const std::array<bool, 4> vault{true, false, false, false};
    const std::array<bool, 4> barsAndBeam{false, true, true, false};
    const std::array<bool, 4> all{true, true, true, true};
    const auto everyColumn = [](int) { return true; };
    const auto numberOnly = [](int) { return false; };
    const struct {
        const char* what;
        int column;
        bool left;
        std::array<bool, 4> hidden;
        std::function<bool(int)> shown;
        int expected;
    } cases[] = {
        {"shown apparatus kept", ColBars, false, vault, everyColumn, ColBars},
        {"right onto the vault", ColVault1, false, vault, everyColumn, ColBars},
        {"left from the bars over the vault", ColVault2, true, vault, everyColumn, ColGroup},
        {"left over the vault, columns 2 to 5 not shown", ColVault2, true, vault, numberOnly, ColNumber},
        {"right over bars and beam", ColBars, false, barsAndBeam, everyColumn, ColFloor},
        {"left from the floor over beam and bars", ColBeam, true, barsAndBeam, everyColumn, ColVault2},
        {"everything hidden ends on the total", ColVault1, false, all, everyColumn, ColTotal},
        {"not an apparatus column", ColClub, false, all, everyColumn, ColClub},
    };
    for (const auto& c : cases)
        EXPECT_EQ(skipHiddenApparatus(c.column, c.left, c.hidden, c.shown), c.expected) << c.what;
}

TEST_F(ListCellsTest, KeysTypedInTheListsCellEditor)
{
    gymnast(10, QStringLiteral("PUIG, Anna"));
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    auto typeInto = [&](int column, const QString& keys) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // editors closed before
        const QModelIndex at = w->gymnasts().index(0, column);
        list->setCurrentIndex(at);
        list->edit(at);
        const auto editors = list->viewport()->findChildren<QLineEdit*>();
        if (editors.isEmpty())
            return false;
        QTest::keyClicks(editors.first(), keys);
        return true;
    };
    // The birth date takes "/" for any other key; "+" writes the row.
    ASSERT_TRUE(typeInto(ColBirth, QStringLiteral("01-02x2014+")));
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("SELECT Dataneix FROM gim WHERE Dorsal = 10")), QStringLiteral("01/02/2014"));
    // The number takes four digits at most.
    ASSERT_TRUE(typeInto(ColNumber, QStringLiteral("12345+")));
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("SELECT Dorsal FROM gim WHERE cognoms = 'PUIG, Anna'")), QStringLiteral("1234"));
    // The total is never typed into.
    EXPECT_FALSE(typeInto(ColTotal, QStringLiteral("9")));
    // A result is written at once by Enter, which moves on to the next result cell.
    ASSERT_TRUE(typeInto(ColBars, QStringLiteral("9,5")));
    QTest::keyClick(list->viewport()->findChildren<QLineEdit*>().last(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("SELECT Parale FROM gim WHERE cognoms = 'PUIG, Anna'")), QStringLiteral("09.500"));
    EXPECT_EQ(text(QStringLiteral("SELECT Total FROM gim WHERE cognoms = 'PUIG, Anna'")), QStringLiteral(" 09.500"));
    EXPECT_EQ(list->currentIndex().column(), ColBeam);
}

// Typing into the category, team or group cell over what it holds replaces it, as in the name
// and number cells: the cell's pick list opens on its value with all of it taken by the first
// key. The cell is closed by Enter, or by
// "+", which is no character of any cell: it stores the cell with what was typed before it and
// writes the row.
TEST_F(ListCellsTest, TypingIntoAPickListCellReplacesItsValue)
{
    pickListEntries();
    gymnast(10, QStringLiteral("PUIG, Anna"),
            {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("GA Tarragona")}, {"Grup", QStringLiteral("Grup A")}});
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    const struct {
        int column;
        const char* field;
        const char* typed;
        Qt::Key closedBy;
    } cases[] = {
        {ColCategory, "Categoria", "Benjamí", Qt::Key_Return},
        {ColClub, "Club", "CG Reus", Qt::Key_Return},
        {ColGroup, "Grup", "Grup B", Qt::Key_Return},
        {ColCategory, "Categoria", "Infantil", Qt::Key_Return},
        {ColCategory, "Categoria", "Cadet", Qt::Key_Plus},
        {ColClub, "Club", "CG Vic", Qt::Key_Plus},
        {ColGroup, "Grup", "Grup A", Qt::Key_Plus},
        {ColCategory, "Categoria", "Aleví", Qt::Key_Plus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        prompter.clear();
        prompter.script({Answer::Ok});
        list->setFocus();
        list->setCurrentIndex(w->gymnasts().index(0, c.column));
        QApplication::processEvents();
        TypedAhead keys;
        keys.type(QString::fromUtf8(c.typed));
        keys.queue([] { EXPECT_NE(qobject_cast<QComboBox*>(QApplication::focusWidget()), nullptr) << "its pick list"; });
        keys.key(c.closedBy);
        keys.arrive();
        ASSERT_TRUE(qobject_cast<QComboBox*>(list->indexWidget(w->gymnasts().index(0, c.column))) == nullptr)
            << "the cell is closed";
        EXPECT_EQ(w->gymnasts().value(0, c.column).toString(), QString::fromUtf8(c.typed));
        if (c.closedBy == Qt::Key_Plus) {
            EXPECT_FALSE(w->gymnasts().isRowDirty(0)) << "the row is written";
        }
        w->gymnasts().postAll();
        EXPECT_EQ(text(QStringLiteral("SELECT ") + QString::fromLatin1(c.field) + QStringLiteral(" FROM gim WHERE Dorsal = 10")),
                  QString::fromUtf8(c.typed));
    }
}

// Tab or Shift+Tab from a cell being typed onto the category, team or group cell leaves that cell
// current and closed, its pick list not open under the keys: the arrows move the cursor to
// another row as on any closed cell, and no value changes. Typing over the cell reached still
// replaces its value.
TEST_F(ListCellsTest, TabOntoAPickListCellLeavesItClosedForTheArrows)
{
    pickListEntries();
    setting("ColGru", QStringLiteral("1"));
    gymnast(10, QStringLiteral("ABAD, Anna"),
            {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("GA Tarragona")}, {"Grup", QStringLiteral("Grup A")}});
    gymnast(11, QStringLiteral("BOIX, Berta"),
            {{"Categoria", QStringLiteral("Benjamí")}, {"Club", QStringLiteral("CG Vic")}, {"Grup", QStringLiteral("Grup B")}});
    gymnast(12, QStringLiteral("COLL, Carla"),
            {{"Categoria", QStringLiteral("Cadet")}, {"Club", QStringLiteral("CG Reus")}, {"Grup", QStringLiteral("Grup A")}});
    const QString identity = QStringLiteral("SELECT group_concat(Dorsal || ' ' || Categoria || ' ' || Club || ' ' || Grup, '|') "
                                            "FROM (SELECT * FROM gim ORDER BY cognoms)");
    const struct {
        const char* what;
        int from;          // BOIX's cell typed in, or opened by F2 when nothing is typed
        const char* typed;
        Qt::Key leave;
        int lands;
        Qt::Key then;       // an arrow, or nothing (0) when `over` is typed
        int row;            // the list's row afterwards
        const char* over;   // typed over the cell reached, then Enter
        const char* stored; // BOIX afterwards
    } cases[] = {
        {"number typed, Tab, Up", ColNumber, "25", Qt::Key_Tab, ColCategory, Qt::Key_Up, 0, nullptr,
         "25 Benjamí CG Vic Grup B"},
        {"number typed, Tab, Down", ColNumber, "26", Qt::Key_Tab, ColCategory, Qt::Key_Down, 2, nullptr,
         "26 Benjamí CG Vic Grup B"},
        {"category opened, Tab to the team, Up", ColCategory, nullptr, Qt::Key_Tab, ColClub, Qt::Key_Up, 0, nullptr,
         "11 Benjamí CG Vic Grup B"},
        {"team opened, Tab to the group, Down", ColClub, nullptr, Qt::Key_Tab, ColGroup, Qt::Key_Down, 2, nullptr,
         "11 Benjamí CG Vic Grup B"},
        {"group opened, Shift+Tab to the team, Up", ColGroup, nullptr, Qt::Key_Backtab, ColClub, Qt::Key_Up, 0, nullptr,
         "11 Benjamí CG Vic Grup B"},
        {"number typed, Tab, a category typed over", ColNumber, "27", Qt::Key_Tab, ColCategory, Qt::Key(0), 1, "Inf",
         "27 Infantil CG Vic Grup B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE gim SET Dorsal = 11, Categoria = 'Benjamí' WHERE cognoms = 'BOIX, Berta'"));
        const QString before = text(identity);
        Form2* w = shownOrganizer();
        ASSERT_NE(w, nullptr);
        QTableView* list = w->SgGim();
        ASSERT_FALSE(list->isColumnHidden(ColGroup));
        ASSERT_EQ(w->gymnasts().value(1, ColName).toString(), QStringLiteral("BOIX, Berta"));
        list->setFocus();
        list->setCurrentIndex(w->gymnasts().index(1, c.from));
        QApplication::processEvents();
        prompter.clear();
        prompter.script({Answer::Ok, Answer::Ok});
        TypedAhead keys;
        if (c.typed)
            keys.type(QString::fromLatin1(c.typed));
        else
            keys.key(Qt::Key_F2);
        keys.key(c.leave);
        keys.queue([&] {
            EXPECT_EQ(list->currentIndex(), w->gymnasts().index(1, c.lands));
            EXPECT_EQ(QApplication::focusWidget(), list) << "the cell reached is closed";
        });
        if (c.then)
            keys.key(c.then);
        else
            keys.type(QString::fromUtf8(c.over));
        if (c.over)
            keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(list->currentIndex().row(), c.row);
        EXPECT_EQ(list->currentIndex().column(), c.lands);
        w->close();
        QApplication::processEvents();
        QString expected = before;
        expected.replace(QStringLiteral("11 Benjamí CG Vic Grup B"), QString::fromUtf8(c.stored));
        EXPECT_EQ(text(identity), expected);
    }
}

// A birth date that is no day of the calendar is refused with a message naming it: the cell
// stays open on what was typed and nothing is stored; a real date is stored as typed.
TEST_F(ListCellsTest, ABirthDateThatIsNoDateIsRefused)
{
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Dataneix", QStringLiteral("01/02/2014")}});
    Form2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openActive(w));
    QTableView* list = w->SgGim();
    list->showColumn(ColBirth); // the column choice hides it at first
    w->resize(1400, 700);       // the cell in sight: an editor out of sight is closed by the view
    QApplication::processEvents();
    const struct {
        const char* typed;
        const char* shown;  // the cell's text as the keys put it
        const char* stored; // nullptr: refused
    } cases[] = {
        {"99-99-9999", "99/99/9999", nullptr},
        {"31-02-2014", "31/02/2014", nullptr},
        {"2014", "2014", nullptr},
        {"5-6-13", "5/6/13", "5/6/13"},
        {"29-02-2016", "29/02/2016", "29/02/2016"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = text(QStringLiteral("SELECT Dataneix FROM gim WHERE Dorsal = 10"));
        prompter.clear();
        list->setFocus();
        const QModelIndex at = w->gymnasts().index(0, ColBirth);
        list->setCurrentIndex(at);
        list->scrollTo(at);
        QApplication::processEvents();
        TypedAhead keys;
        keys.type(QString::fromLatin1(c.typed));
        keys.type(QStringLiteral("+")); // the row is written
        keys.arrive();
        QApplication::processEvents();
        auto* open = qobject_cast<QLineEdit*>(list->indexWidget(at));
        if (!c.stored) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked().at(0).title, Texts::get(otext::ControlOfData));
            EXPECT_EQ(prompter.asked().at(0).text, Texts::get(otext::InvalidDate).arg(QString::fromLatin1(c.shown)));
            ASSERT_NE(open, nullptr) << "the cell stays open";
            EXPECT_EQ(open->text(), QString::fromLatin1(c.shown));
            QTest::keyClick(open, Qt::Key_Escape);
            QApplication::processEvents();
            w->gymnasts().postAll();
            EXPECT_EQ(text(QStringLiteral("SELECT Dataneix FROM gim WHERE Dorsal = 10")), before);
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty());
            w->gymnasts().postAll();
            EXPECT_EQ(text(QStringLiteral("SELECT Dataneix FROM gim WHERE Dorsal = 10")), QString::fromLatin1(c.stored));
        }
    }
}

// The category, team and group cells take an entry of their pick list only. A value the list
// does not offer is refused with a message naming it, before any question: the cell stays open
// on what was typed and nothing is stored, in her row nor in her rows of the order of passage.
// An entry typed in other letter case is taken in the list's spelling, a team with its federation.
TEST_F(ListCellsTest, ACellWithAPickListTakesOnlyItsEntries)
{
    pickListEntries();
    gymnast(10, QStringLiteral("PUIG, Anna"),
            {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("GA Tarragona")}, {"Grup", QStringLiteral("Grup A")},
             {"Fed", QStringLiteral("CAT")}});
    rot(10, QStringLiteral("PUIG, Anna"), 1, 1,
        {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("GA Tarragona")}, {"Grup", QStringLiteral("Grup A")}});
    state().HiHaOrdrePas = 1;
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    const struct {
        int column;
        const char* field;
        const char* typed;
        const char* stored; // nullptr: refused
        const char* fed;
    } cases[] = {
        {ColCategory, "Categoria", "Nonsense", nullptr, "CAT"},
        {ColClub, "Club", "Club Fantasma", nullptr, "CAT"},
        {ColGroup, "Grup", "Grup Z", nullptr, "CAT"},
        {ColClub, "Club", "cg reus", "CG Reus", "FCG"},
        {ColCategory, "Categoria", "INFANTIL", "Infantil", "FCG"},
        {ColGroup, "Grup", "grup b", "Grup B", "FCG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        const QString field = QString::fromLatin1(c.field);
        const QString before = text(QStringLiteral("SELECT \"%1\" FROM gim WHERE Dorsal = 10").arg(field));
        prompter.clear();
        prompter.script({Answer::Ok, Answer::Ok});
        list->setFocus();
        const QModelIndex at = w->gymnasts().index(0, c.column);
        list->setCurrentIndex(at);
        QApplication::processEvents();
        TypedAhead keys;
        keys.type(QString::fromUtf8(c.typed));
        keys.key(Qt::Key_Return);
        keys.arrive();
        QApplication::processEvents();
        auto* open = qobject_cast<QComboBox*>(list->indexWidget(at));
        if (!c.stored) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked().at(0).text, Texts::get(otext::NotInList).arg(QString::fromUtf8(c.typed)));
            ASSERT_NE(open, nullptr) << "the cell stays open";
            EXPECT_EQ(open->currentText(), QString::fromUtf8(c.typed));
            QTest::keyClick(open, Qt::Key_Escape);
            QApplication::processEvents();
            w->gymnasts().postAll();
            EXPECT_EQ(text(QStringLiteral("SELECT \"%1\" FROM gim WHERE Dorsal = 10").arg(field)), before);
        } else {
            EXPECT_EQ(open, nullptr) << "the cell is closed";
            w->gymnasts().postAll();
            EXPECT_EQ(text(QStringLiteral("SELECT \"%1\" FROM gim WHERE Dorsal = 10").arg(field)), QString::fromUtf8(c.stored));
        }
        EXPECT_EQ(text(QStringLiteral("SELECT \"%1\" FROM Rot WHERE Num = 10").arg(field)),
                  text(QStringLiteral("SELECT \"%1\" FROM gim WHERE Dorsal = 10").arg(field)));
        EXPECT_EQ(text(QStringLiteral("SELECT Fed FROM gim WHERE Dorsal = 10")), QString::fromUtf8(c.fed));
    }
}

// A change of a stored gymnast's category, team or birth date confirmed in its question, made
// with Tab: the cursor comes back to the changed column, its next cell left unopened, and the key
// typed next goes on from there (the Down arrow: the same column of the next row, her row stored).
// A change given up in its question leaves Tab to go on.
TEST_F(ListCellsTest, AfterAConfirmedChangeTheListComesBackToTheChangedColumn)
{
    auto general = pickListEntries();
    general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, categoria, club, Dataneix, licencia, fem) VALUES "
                                 "('ABAD, Anna', 'Aleví', 'CG Vic', '2012-03-04', 500, 1)"));
    setting("ColDat", QStringLiteral("1"));
    const struct {
        const char* what;
        int column;
        const char* field;
        const char* typed;
        QList<Answer> answers;
        const char* stored;     // her cell once her row is left
        bool backToTheColumn;
    } cases[] = {
        {"category, OK", ColCategory, "Categoria", "Infantil", {Answer::Ok, Answer::No}, "Infantil", true},
        {"team, OK", ColClub, "Club", "CG Reus", {Answer::Ok, Answer::No}, "CG Reus", true},
        {"birth date, the master lists changed too", ColBirth, "Dataneix", "05/06/2012", {Answer::Yes}, "05/06/2012", true},
        {"category, Cancel", ColCategory, "Categoria", "Infantil", {Answer::Cancel}, "Aleví", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM gim"));
        gymnast(10, QStringLiteral("ABAD, Anna"),
                {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")},
                 {"Dataneix", QStringLiteral("04/03/2012")}, {"Licencia", 500}});
        gymnast(11, QStringLiteral("BOIX, Berta"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
        Form2* w = shownOrganizer();
        ASSERT_NE(w, nullptr);
        QTableView* list = w->SgGim();
        ASSERT_FALSE(list->isColumnHidden(c.column));
        list->setFocus();
        list->setCurrentIndex(w->gymnasts().index(0, c.column));
        QApplication::processEvents();
        prompter.clear();
        prompter.script(c.answers);
        TypedAhead keys;
        keys.type(QString::fromUtf8(c.typed));
        keys.key(Qt::Key_Tab);
        keys.queue([&] {
            const QWidget* focus = QApplication::focusWidget();
            if (c.backToTheColumn) {
                EXPECT_EQ(list->currentIndex().column(), c.column);
                EXPECT_EQ(focus, list) << "no cell open";
            } else {
                EXPECT_GT(list->currentIndex().column(), c.column) << "Tab goes on";
            }
        });
        if (c.backToTheColumn)
            keys.key(Qt::Key_Down);
        keys.arrive();
        EXPECT_FALSE(prompter.asked().isEmpty());
        if (c.backToTheColumn) {
            EXPECT_EQ(list->currentIndex().row(), 1);
            EXPECT_EQ(list->currentIndex().column(), c.column);
        }
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("SELECT \"%1\" FROM gim WHERE Dorsal = 10").arg(QLatin1String(c.field))),
                  QString::fromUtf8(c.stored));
    }
}

// The list's questions on a changed cell (a new name, category or team, the master lists'
// correction), shown as the program shows them and answered by a key, each way: the list keeps the
// keys afterwards. The next key moves its cursor down a row; none goes to another box of the
// window.
TEST_F(ListCellsTest, AfterTheListsQuestionsTheListKeepsTheKeys)
{
    auto general = pickListEntries();
    general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, categoria, club, licencia, fem) VALUES "
                                 "('ABAD, Anna', 'Aleví', 'CG Vic', 500, 1)"));
    gymnast(10, QStringLiteral("ABAD, Anna"),
            {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}, {"Licencia", 500}});
    gymnast(11, QStringLiteral("BOIX, Berta"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
    gymnast(12, QStringLiteral("COLL, Carla"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
    gymnast(13, QStringLiteral("DURAN, Dolors"));
    MessageBoxPrompter boxes;
    PrompterScope scope(boxes);
    LateDesktop desktop;
    Form2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openActive(w));
    QTableView* list = w->SgGim();
    const struct {
        const char* what;
        int number; // the gymnast whose cell is typed
        int column;
        const char* typed;
        QList<QKeyCombination> answers; // Return: the default (OK, then Cancel for the master lists); Escape: Cancel
    } cases[] = {
        {"name, OK", 11, ColName, "BOIX, Berta Maria", {Qt::Key_Return}},
        {"name, Cancel", 11, ColName, "BOIX, Bet", {Qt::Key_Escape}},
        {"category, OK", 12, ColCategory, "Infantil", {Qt::Key_Return}},
        {"team, Cancel", 12, ColClub, "CG Reus", {Qt::Key_Escape}},
        {"category and the master lists, Cancel", 10, ColCategory, "Benjamí", {Qt::Key_Return, Qt::Key_Return}},
        {"team and the master lists, No", 10, ColClub, "CG Reus", {Qt::Key_Return, Qt::ALT | Qt::Key_N}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int row = w->gymnasts().findRow(ColNumber, QVariant(c.number));
        ASSERT_GE(row, 0);
        list->setFocus();
        list->setCurrentIndex(w->gymnasts().index(row, c.column));
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), list);
        // Each answer typed once its question is up, the Down arrow at once after the last.
        answerQuestions(c.answers);
        DesktopKeys keys;
        keys.type(QString::fromUtf8(c.typed));
        keys.key(Qt::Key_Return);
        ASSERT_TRUE(DesktopKeys::arrive());
        QTest::qWait(50);
        ASSERT_TRUE(DesktopKeys::arrive());
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "a question is left open";
        EXPECT_EQ(QApplication::focusWidget(), list)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
        const int now = w->gymnasts().findRow(ColNumber, QVariant(c.number));
        EXPECT_EQ(list->currentIndex().row(), now + 1) << "the key after the answer moves the list";
    }
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 11")), QStringLiteral("BOIX, Berta Maria"));
    EXPECT_EQ(text(QStringLiteral("SELECT Categoria FROM gim WHERE Dorsal = 12")), QStringLiteral("Infantil"));
    EXPECT_EQ(text(QStringLiteral("SELECT Club FROM gim WHERE Dorsal = 12")), QStringLiteral("CG Vic"));
}

// A pick list dropped down in a cell: Tab and Backtab take the entry highlighted and leave the
// cell as they do from the closed list; Escape closes the list and the cell keeps its value.
TEST_F(ListCellsTest, ADroppedPickListLetsTabAndBacktabLeaveTheCell)
{
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Grup", QStringLiteral("A")}});
    db->exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('A'), ('B'), ('C')"));
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTableView* list = w->SgGim();
    // The groups offered as where the identity may be typed.
    auto* cells = qobject_cast<ListCellDelegate*>(list->itemDelegate());
    ASSERT_NE(cells, nullptr);
    cells->pickList = [](int column) {
        return column == ColGroup ? QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")} : QStringList();
    };
    const struct {
        Qt::Key leave;
        const char* kept;
        int column; // where the grid stands afterwards
    } cases[] = {
        {Qt::Key_Escape, "A", ColGroup},
        {Qt::Key_Tab, "B", ColGroup + 1},
        {Qt::Key_Backtab, "C", ColClub},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave);
        const QModelIndex cell = w->gymnasts().index(0, ColGroup);
        ASSERT_FALSE(leaveDroppedList(list, cell, 1, c.leave).isNull()) << "the list drops down";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list is closed";
        EXPECT_EQ(cell.data(Qt::EditRole).toString(), QString::fromLatin1(c.kept));
        EXPECT_EQ(list->currentIndex().column(), c.column);
        if (QWidget* open = list->indexWidget(cell)) {
            EXPECT_EQ(c.leave, Qt::Key_Escape) << "the cell is left";
            QTest::keyClick(open, Qt::Key_Escape);
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An entry picked from a dropped pick list by Enter is the cell's, and the Down arrow typed next
// goes on to the next gymnast, storing the row left: it never steps the closed box to the entry
// after the one picked.
TEST_F(ListCellsTest, APickedEntryStaysWhenTheArrowGoesOnToTheNextRow)
{
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Grup", QStringLiteral("A")}});
    gymnast(11, QStringLiteral("ROCA, Berta"), {{"Grup", QStringLiteral("A")}});
    db->exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('A'), ('B'), ('C')"));
    setting("ColGru", QStringLiteral("1"));
    Form2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openActive(w));
    QTableView* list = w->SgGim();
    const QModelIndex cell = w->gymnasts().index(0, ColGroup);
    ASSERT_EQ(leaveDroppedList(list, cell, 1, Qt::Key_Return), QStringLiteral("B"));
    TypedAhead typed;
    typed.key(Qt::Key_Down);
    typed.arrive();
    EXPECT_EQ(list->currentIndex().row(), 1) << "the arrow went on to the next gymnast";
    EXPECT_EQ(text(QStringLiteral("SELECT Grup FROM gim WHERE Dorsal = 10")), QStringLiteral("B"));
    EXPECT_EQ(text(QStringLiteral("SELECT Grup FROM gim WHERE Dorsal = 11")), QStringLiteral("A"));
}

// A text pasted into a cell's editor goes in as its keys would put it, or not at all.
TEST_F(ListCellsTest, APasteIntoACellIsTypedAsItsKeys)
{
    gymnast(10, QStringLiteral("PUIG, Anna"));
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    const struct {
        int column;
        const char* pasted;
        const char* expected; // what the editor holds after the paste
    } cases[] = {
        {ColNumber, "12a", ""},
        {ColNumber, "12345", ""},
        {ColNumber, "77", "77"},
        {ColBirth, "01-02-2014", "01/02/2014"},
        {ColName, "O'Neil, Ada", "O\u00b4Neil, Ada"},
        {ColBars, "9,5", "9.5"},
        {ColBars, "9.5x", ""},
        {ColBars, ".5", ""},
        {ColBeam, " 12.25\n", "12.25"},
    };
    for (const auto& c : cases) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QModelIndex at = w->gymnasts().index(0, c.column);
        list->setCurrentIndex(at);
        list->edit(at);
        const auto editors = list->viewport()->findChildren<QLineEdit*>();
        ASSERT_FALSE(editors.isEmpty()) << c.column << " " << c.pasted;
        QLineEdit* editor = editors.first();
        editor->clear();
        clip(QString::fromLatin1(c.pasted));
        pasteInto(editor);
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.expected)) << c.column << " " << c.pasted;
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
}

TEST_F(ListCellsTest, MasterListDatesTravelInTheirOwnForm)
{
    auto general = masterLists();
    general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, Dataneix, licencia, fem) VALUES ('ROCA, Berta', '2014-03-02', 4711, 1)"));
    MasterGymnast g;
    ASSERT_EQ(lookUpLicence(*general, *db, 4711, 0, &g), LicenceLookup::Found);
    EXPECT_EQ(g.birthDate, QStringLiteral("02/03/2014"));
    EXPECT_EQ(masterDiffers(*general, 4711, ColBirth, QStringLiteral("02/03/2014")), std::optional<bool>(false));
    EXPECT_EQ(masterDiffers(*general, 4711, ColBirth, QStringLiteral("03/02/2014")), std::optional<bool>(true));
    writeMasterField(*general, 4711, ColBirth, QStringLiteral("05/06/2014"));
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT Dataneix FROM Gimnasta WHERE licencia = 4711")).toString(),
              QStringLiteral("2014-06-05"));
    EXPECT_EQ(listDateOfMaster(QStringLiteral("no date")), QStringLiteral("no date"));
}

// Older inscriptions kept birth dates as "yyyy-mm-dd": the list shows them day first, as it
// shows every other date; an edit that leaves the date as it was writes nothing, a new date is
// written day first, and a criterion on the birth date finds them.
TEST_F(ListCellsTest, ABirthDateKeptAsIsoShowsAndEditsDayFirst)
{
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Dataneix", QStringLiteral("2014-03-02")}});
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    const QModelIndex at = w->gymnasts().index(0, ColBirth);
    QStyleOptionViewItem shown;
    auto* cells = qobject_cast<ListCellDelegate*>(list->itemDelegate());
    ASSERT_NE(cells, nullptr);
    cells->initStyleOption(&shown, at);
    EXPECT_EQ(shown.text, QStringLiteral("02/03/2014"));

    auto editor = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list->setCurrentIndex(at);
        list->edit(at);
        const auto editors = list->viewport()->findChildren<QLineEdit*>();
        return editors.isEmpty() ? nullptr : editors.first();
    };
    QLineEdit* line = editor();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("02/03/2014"));
    QTest::keyClicks(line, QStringLiteral("+"));
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("SELECT Dataneix FROM gim WHERE Dorsal = 10")), QStringLiteral("2014-03-02"));

    EXPECT_TRUE(criterionHolds(QStringLiteral("2014-03-02"), 0, QStringLiteral("02/03/2014"), true));
    EXPECT_TRUE(criterionHolds(QStringLiteral("2014-03-02"), 3, QStringLiteral("31/12/2014"), true));
    EXPECT_FALSE(criterionHolds(QStringLiteral("2014-03-02"), 2, QStringLiteral("03/03/2014"), true));

    line = editor();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("05/06/2014+"));
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("SELECT Dataneix FROM gim WHERE Dorsal = 10")), QStringLiteral("05/06/2014"));
}

// Without widths of its own the list shows a birth date and its column's heading whole, in
// every language.
TEST_F(ListCellsTest, TheBirthDateColumnIsAsWideAsADate)
{
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Dataneix", QStringLiteral("17/11/2013")}});
    const int before = Texts::language();
    for (int language = 1; language <= Texts::Languages; ++language) {
        Texts::setLanguage(language);
        state().IdiomaActual = language;
        Form2* w = Form2::open(nullptr, OrganizerPanels{});
        ASSERT_NE(w, nullptr);
        QTableView* list = w->SgGim();
        list->showColumn(ColBirth); // the column choice hides it at first
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        EXPECT_GE(list->columnWidth(ColBirth), list->fontMetrics().horizontalAdvance(QStringLiteral("17/11/2013")) + 2 * margin);
        const QString heading = list->model()->headerData(ColBirth, Qt::Horizontal).toString();
        EXPECT_GE(list->columnWidth(ColBirth), list->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 2 * margin)
            << heading.toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Texts::setLanguage(before);
    state().IdiomaActual = before;
}

// A number another gymnast has, typed in the number cell and ended by Enter, Tab or a click on
// another row, with the program's own message boxes: one box, closed with Return; the change is
// cancelled: the cell, current again, shows her own number (no editor left on the number typed)
// and the gymnast keeps it.
TEST_F(ListCellsTest, ATakenNumberIsToldInOneRealMessageBoxAndTheCellKeepsHerNumber)
{
    gymnast(10, QStringLiteral("PUIG, Anna"));
    gymnast(11, QStringLiteral("ROCA, Berta"));
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::setActiveWindow(w);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(); // the window's own activation is over
    QTableView* list = w->SgGim();
    for (const CellEnding ending : {CellEnding::Enter, CellEnding::Tab, CellEnding::Click}) {
        SCOPED_TRACE(static_cast<int>(ending));
        ReturnClosedBoxes boxes;
        PrompterScope scope(boxes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int row = w->gymnasts().findRow(ColName, QStringLiteral("PUIG, Anna"));
        ASSERT_GE(row, 0);
        const QModelIndex at = w->gymnasts().index(row, ColNumber);
        list->setFocus();
        list->setCurrentIndex(at);
        list->edit(at);
        auto* line = qobject_cast<QLineEdit*>(list->indexWidget(at));
        ASSERT_TRUE(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("11"));
        endCellEdit(line, ending, list, w->gymnasts().index(1 - row, ColName));
        ASSERT_EQ(boxes.told.size(), 1);
        EXPECT_EQ(boxes.mostAtOnce, 1);
        if (auto* open = qobject_cast<QLineEdit*>(list->indexWidget(at))) {
            EXPECT_EQ(open->text(), QStringLiteral("10")) << "the cell open on a number not hers";
        }
        EXPECT_EQ(list->currentIndex(), at);
        EXPECT_EQ(w->gymnasts().value(at.row(), ColNumber).toInt(), 10);
        list->setCurrentIndex(w->gymnasts().index(1 - row, ColName));
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("SELECT Dorsal FROM gim WHERE cognoms = 'PUIG, Anna'")), QStringLiteral("10"));
        EXPECT_EQ(boxes.told.size(), 1);
    }
}

// A vault typed in the list under contests per category: for a category without a contest the
// list warns as the entry panel does at a validation (the vault result is then the mean of the
// two vaults), once the cell is stored, and keeps the value; a category with its contest is not
// warned about.
TEST_F(ListCellsTest, AVaultTypedForACategoryWithoutAContestIsWarnedAbout)
{
    state().ModeSalt = 4;
    insert(QStringLiteral("Concurs"), {{"Categoria", QStringLiteral("Aleví")}, {"NomConcurs", QStringLiteral("Millor")}, {"Opti", 2}});
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Categoria", QStringLiteral("Benjamí")}, {"Salt2", QStringLiteral("09.000")}});
    gymnast(11, QStringLiteral("ROCA, Berta"), {{"Categoria", QStringLiteral("Aleví")}, {"Salt2", QStringLiteral("09.000")}});
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    const struct {
        const char* name;
        const char* totalSalt;
        bool warned;
    } cases[] = {{"ROCA, Berta", "09.500", false}, {"PUIG, Anna", "09.250", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        const int row = w->gymnasts().findRow(ColName, QString::fromUtf8(c.name));
        ASSERT_GE(row, 0);
        list->setFocus();
        list->setCurrentIndex(w->gymnasts().index(row, ColVault1));
        TypedAhead keys;
        keys.type(QStringLiteral("9.5"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(text(QStringLiteral("SELECT Salt1 FROM gim WHERE cognoms = ?"), {QString::fromUtf8(c.name)}), QStringLiteral("09.500"));
        EXPECT_EQ(text(QStringLiteral("SELECT TotalSalt FROM gim WHERE cognoms = ?"), {QString::fromUtf8(c.name)}),
                  QString::fromLatin1(c.totalSalt));
        if (c.warned) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Warning);
            EXPECT_EQ(prompter.asked()[0].text, noContestWarning(QStringLiteral("Benjamí")).text);
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty());
        }
    }
}

// A vault typed in the list under contests per category while her category's contest cannot be
// read (the stored contest is no number, or the table is gone): nothing is stored with a vault
// result made up without the contest; the failure is written in the error log and told in the
// user's language, once, and the cell keeps what was typed.
TEST_F(ListCellsTest, AVaultContestThatCannotBeReadIsLoggedAndToldAndNothingIsStored)
{
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    state().ModeSalt = 4;
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Categoria", QStringLiteral("Aleví")}, {"Salt2", QStringLiteral("09.000")}});
    gymnast(11, QStringLiteral("ROCA, Berta"), {{"Categoria", QStringLiteral("Aleví")}});
    const struct {
        const char* what;
        const char* breakIt; // run once the organizer is shown
        const char* mendIt;
    } cases[] = {{"the contest table gone", "ALTER TABLE Concurs RENAME TO ConcursAway",
                  "ALTER TABLE ConcursAway RENAME TO Concurs"},
                 {"a contest that is no number", "UPDATE Concurs SET Opti = 'x'", "UPDATE Concurs SET Opti = 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        insert(QStringLiteral("Concurs"), {{"Categoria", QStringLiteral("Aleví")}, {"NomConcurs", QStringLiteral("Millor")}, {"Opti", 2}});
        Form2* w = shownOrganizer();
        ASSERT_NE(w, nullptr);
        // The log takes one file a second: what the opening logged is left to the second before.
        QTest::qWait(1100);
        for (const QFileInfo& f : QDir(programFolder()).entryInfoList({QStringLiteral("*.log")}, QDir::Files))
            QFile::remove(f.filePath());
        db->exec(QString::fromLatin1(c.breakIt));
        prompter.clear();
        QTableView* list = w->SgGim();
        const int row = w->gymnasts().findRow(ColName, QStringLiteral("PUIG, Anna"));
        ASSERT_GE(row, 0);
        const QModelIndex at = w->gymnasts().index(row, ColVault1);
        list->setFocus();
        list->setCurrentIndex(at);
        TypedAhead keys;
        keys.type(QStringLiteral("9.5"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        EXPECT_TRUE(prompter.asked()[0].text.startsWith(Texts::get(ctext::OperationStopped))) << prompter.asked()[0].text.toStdString();
        if (auto* open = qobject_cast<QLineEdit*>(list->indexWidget(at))) {
            EXPECT_EQ(open->text(), QStringLiteral("9.5"));
        }
        list->setCurrentIndex(w->gymnasts().index(1 - row, ColName));
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("SELECT COALESCE(Salt1, '-') || ' ' || COALESCE(TotalSalt, '-') FROM gim WHERE Dorsal = 10")),
                  QStringLiteral("- -"));
        QString logged;
        for (const QFileInfo& f : QDir(programFolder()).entryInfoList({QStringLiteral("*.log")}, QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                logged += QString::fromUtf8(file.readAll());
        }
        EXPECT_TRUE(logged.contains(QStringLiteral("Gimnasta : 10 "))) << logged.toStdString();
        db->exec(QString::fromLatin1(c.mendIt));
        db->exec(QStringLiteral("DELETE FROM Concurs"));
        w->close();
        QApplication::processEvents();
        if (Form2::instance() == w)
            delete w;
        QApplication::processEvents();
    }
}

// The team cell's dropped list shows each club with its federation's abbreviation in a grey
// column beside it, as the master lists give it (seen on the first entry, before the gymnast's
// own, which shows highlighted); the categories keep one column.
TEST_F(ListCellsTest, TheTeamListShowsTheFederationBesideEachClub)
{
    auto general = masterLists();
    general->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Selec, Fem) VALUES ('Aleví', 1, 1)"));
    general->exec(QStringLiteral("INSERT INTO Club (Club, Fed, selec, Fem) VALUES ('CG Vic', 'FCG', 1, 1), ('CG Reus', 'FCG', 1, 1)"));
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    for (const int column : {ColClub, ColCategory}) {
        SCOPED_TRACE(column);
        QComboBox* box = openCellList(list, w->gymnasts().index(0, column));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(dropByKey(box));
        const SecondColumn shown = secondColumnOf(box, 0, 800);
        EXPECT_EQ(shown.grey, column == ColClub);
        EXPECT_EQ(shown.written, column == ColClub);
        box->hidePopup();
        TypedAhead typed;
        typed.key(Qt::Key_Escape);
        typed.arrive();
    }
}

// The dropped lists of the category, team and group cells name what they offer in a heading
// line above their entries (the team list's second heading, over the federations, is empty), and
// every entry still shows below it.
TEST_F(ListCellsTest, TheDroppedPickListsShowTheirHeadings)
{
    auto general = pickListEntries();
    gymnast(10, QStringLiteral("PUIG, Anna"),
            {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}, {"Grup", QStringLiteral("Grup A")}});
    setting("ColGru", QStringLiteral("1"));
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    const struct {
        int column;
        QStringList headings;
    } cases[] = {
        {ColCategory, {Texts::get(otext::Categories)}},
        {ColClub, {Texts::get(otext::Teams), QString()}},
        {ColGroup, {Texts::get(otext::GroupsWord)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        QComboBox* box = openCellList(list, w->gymnasts().index(0, c.column));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(dropByKey(box));
        auto* open = qobject_cast<QTableView*>(box->view());
        ASSERT_NE(open, nullptr) << "the list has a heading line";
        QHeaderView* heading = open->horizontalHeader();
        EXPECT_TRUE(heading->isVisible());
        QStringList shown;
        for (int i = 0; i < heading->count(); ++i)
            shown << heading->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(shown, c.headings);
        EXPECT_LE(heading->geometry().bottom(), open->viewport()->geometry().top());
        const QRect last = open->visualRect(box->model()->index(box->count() - 1, 0));
        EXPECT_TRUE(open->viewport()->rect().contains(last)) << "the last entry shows";
        box->hidePopup();
        TypedAhead typed;
        typed.key(Qt::Key_Escape);
        typed.arrive();
    }
}

// A change of a stored gymnast's cell that the list refuses or that its question gives up, typed
// and ended by Tab with the keys as the desktop hands them, the program's own message box
// answered by a key: the change is cancelled. Once the answer is in, the cell shows its old value
// (its editor closed, or holding that value), a refusal's column is the current one, and nothing
// is stored, in her row nor in her rows of the order of passage.
TEST_F(ListCellsTest, ARefusedOrGivenUpChangeLeavesTheCellItsOldValue)
{
    pickListEntries();
    gymnast(10, QStringLiteral("PUIG, Anna"), {{"Categoria", QStringLiteral("Aleví")}});
    gymnast(11, QStringLiteral("ROCA, Berta"), {{"Categoria", QStringLiteral("Aleví")}});
    rot(10, QStringLiteral("PUIG, Anna"), 1, 1, {{"Categoria", QStringLiteral("Aleví")}});
    state().HiHaOrdrePas = 1;
    MessageBoxPrompter boxes;
    PrompterScope scope(boxes);
    LateDesktop desktop;
    Form2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openActive(w));
    QTableView* list = w->SgGim();
    const struct {
        const char* what;
        int column;
        const char* typed;
        Qt::Key answer;  // Return: OK; Escape: Cancel
        int currentColumn; // -1: any
    } cases[] = {
        {"a number another gymnast has", ColNumber, "11", Qt::Key_Return, ColNumber},
        {"a name another gymnast has", ColName, "ROCA, Berta", Qt::Key_Return, ColName},
        {"a rename given up", ColName, "PUIG, Anna Maria", Qt::Key_Escape, -1},
        {"a category change given up", ColCategory, "Infantil", Qt::Key_Escape, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int row = w->gymnasts().findRow(ColNumber, QVariant(10));
        ASSERT_GE(row, 0);
        const QModelIndex at = w->gymnasts().index(row, c.column);
        const QString old = w->gymnasts().value(row, c.column).toString();
        list->setFocus();
        list->setCurrentIndex(at);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), list);
        int asked = 0;
        std::function<void(int)> answer = [&](int triesLeft) {
            QTimer::singleShot(10, [&, triesLeft] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isActiveWindow()) {
                    if (triesLeft > 0)
                        answer(triesLeft - 1);
                    return;
                }
                ++asked;
                DesktopKeys keys;
                keys.key(c.answer);
            });
        };
        answer(300);
        DesktopKeys keys;
        keys.type(QString::fromUtf8(c.typed));
        keys.key(Qt::Key_Tab);
        ASSERT_TRUE(DesktopKeys::arrive());
        QTest::qWait(100);
        ASSERT_TRUE(DesktopKeys::arrive());
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "a message is left open";
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(w->gymnasts().value(row, c.column).toString(), old);
        if (const QWidget* open = list->indexWidget(at)) {
            EXPECT_EQ(cellRefusal::editorText(open), old) << "the cell open on a value not hers";
        }
        if (c.currentColumn >= 0) {
            EXPECT_EQ(list->currentIndex(), w->gymnasts().index(row, c.currentColumn));
        }
        list->setCurrentIndex(w->gymnasts().index(1 - row, ColName)); // her row left: saved
        QApplication::processEvents();
    }
    w->gymnasts().postAll();
    EXPECT_EQ(text(QStringLiteral("SELECT Dorsal || '/' || cognoms || '/' || Categoria FROM gim WHERE Dorsal = 10")),
              QStringLiteral("10/PUIG, Anna/Aleví"));
    EXPECT_EQ(text(QStringLiteral("SELECT Num || '/' || Nom || '/' || Categoria FROM Rot")), QStringLiteral("10/PUIG, Anna/Aleví"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 2);
}

// Enter ends a cell being typed as Tab does: what was typed goes into its row, and the row stays
// pending until the cursor leaves it or a command stores it. The first Escape then gives the row
// up, nothing of it written to the gymnasts or to the order of passage; each way out stores it
// whole, with her rows of the order of passage.
TEST_F(ListCellsTest, EnterKeepsTheRowPendingUntilTheCursorLeavesIt)
{
    setting("AltaFormulari", QStringLiteral("0"));
    enum class Out { Escape, Up, Down, New, Close };
    const struct {
        const char* what;
        int number; // the gymnast whose cell is typed; 0: a new one (Ctrl+A)
        int column;
        const char* typed;
        QList<Answer> answers;
        Out out;
        bool inOneGo;     // the way out typed with the rest, no pause after Enter
        const char* gim;  // number/name of the gymnast typed, once the way out is taken ("" none)
        const char* rot;  // number/name of her order of passage
    } cases[] = {
        {"a new gymnast, Escape", 0, ColName, "ZZ PROVA, Una", {}, Out::Escape, true, "", "10/PUIG, Anna"},
        {"a new gymnast, Escape after a pause", 0, ColName, "ZZ PROVA, Una", {}, Out::Escape, false, "", "10/PUIG, Anna"},
        {"a new gymnast, Up", 0, ColName, "ZZ PROVA, Una", {}, Out::Up, false, "12/ZZ PROVA, Una", "10/PUIG, Anna"},
        {"a new gymnast, Down", 0, ColName, "ZZ PROVA, Una", {}, Out::Down, false, "12/ZZ PROVA, Una", "10/PUIG, Anna"},
        {"a new gymnast, New", 0, ColName, "ZZ PROVA, Una", {}, Out::New, true, "12/ZZ PROVA, Una", "10/PUIG, Anna"},
        {"a new gymnast, the window closed", 0, ColName, "ZZ PROVA, Una", {}, Out::Close, false, "12/ZZ PROVA, Una",
         "10/PUIG, Anna"},
        {"a new number, Escape", 10, ColNumber, "25", {}, Out::Escape, false, "10/PUIG, Anna", "10/PUIG, Anna"},
        {"a new number, Down", 10, ColNumber, "25", {}, Out::Down, true, "25/PUIG, Anna", "25/PUIG, Anna"},
        {"a rename answered OK, Escape", 10, ColName, "PUIG, Anna Maria", {Answer::Ok}, Out::Escape, false, "10/PUIG, Anna",
         "10/PUIG, Anna"},
        {"a rename answered OK, the window closed", 10, ColName, "PUIG, Anna Maria", {Answer::Ok}, Out::Close, false,
         "10/PUIG, Anna Maria", "10/PUIG, Anna Maria"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Rot"));
        gymnast(10, QStringLiteral("PUIG, Anna"));
        gymnast(11, QStringLiteral("ROCA, Berta"));
        rot(10, QStringLiteral("PUIG, Anna"), 1, 1);
        state().HiHaOrdrePas = 1;
        const QString like = c.number == 0 ? QStringLiteral("ZZ%") : QStringLiteral("PUIG%");
        auto typedGymnast = [&] {
            return text(QStringLiteral("SELECT group_concat(Dorsal || '/' || cognoms) FROM gim WHERE cognoms LIKE ?"), {like});
        };
        auto passage = [&] { return text(QStringLiteral("SELECT group_concat(Num || '/' || Nom) FROM Rot")); };
        const QString before = typedGymnast();
        Form2* w = nullptr;
        ASSERT_NO_FATAL_FAILURE(openActive(w));
        QTableView* list = w->SgGim();
        RowTableModel& m = w->gymnasts();
        list->setFocus();
        if (c.number != 0)
            list->setCurrentIndex(m.index(m.findRow(ColNumber, QVariant(c.number)), c.column));
        QApplication::processEvents();
        prompter.clear();
        prompter.script(c.answers);
        TypedAhead keys;
        if (c.number == 0)
            keys.key(Qt::Key_A, Qt::ControlModifier);
        keys.type(QString::fromUtf8(c.typed));
        keys.key(Qt::Key_Return);
        if (!c.inOneGo) {
            keys.arrive();
            // Pending: in the list's row, not yet in the file.
            const int row = list->currentIndex().row();
            ASSERT_GE(row, 0);
            EXPECT_EQ(m.value(row, c.column).toString(), QString::fromUtf8(c.typed));
            EXPECT_TRUE(m.isRowDirty(row));
            EXPECT_EQ(typedGymnast(), before) << "written at Enter";
            EXPECT_EQ(list->indexWidget(list->currentIndex()), nullptr) << "the cell ended";
        }
        switch (c.out) {
        case Out::Escape: keys.key(Qt::Key_Escape); break;
        case Out::Up: keys.key(Qt::Key_Up); break;
        case Out::Down: keys.key(Qt::Key_Down); break;
        case Out::New: keys.key(Qt::Key_A, Qt::ControlModifier); break;
        case Out::Close: break;
        }
        keys.arrive();
        if (c.out == Out::Escape) {
            EXPECT_TRUE(w->isVisible()) << "the first Escape gives the row up, the window stays";
            EXPECT_FALSE(m.isRowDirty(list->currentIndex().row()));
            EXPECT_EQ(m.findRow(ColName, QStringLiteral("ZZ PROVA, Una")), -1);
        }
        prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
        if (c.out == Out::Close) {
            // Closed as the desktop closes it (its close button).
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w->windowHandle());
            QApplication::processEvents();
            const Form2* left = Form2::instance();
            ASSERT_TRUE(left == nullptr || !left->isVisible());
        }
        EXPECT_EQ(typedGymnast(), QString::fromUtf8(c.gim));
        EXPECT_EQ(passage(), QString::fromUtf8(c.rot));
        if (Form2* open = Form2::instance(); open && open->isVisible()) {
            open->close();
            QApplication::processEvents();
        }
        // Nothing more was written on the way out: a row given up stays given up.
        EXPECT_EQ(typedGymnast(), QString::fromUtf8(c.gim));
        EXPECT_EQ(passage(), QString::fromUtf8(c.rot));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), QString::fromUtf8(c.gim).startsWith(QLatin1String("12/")) ? 3 : 2);
    }
}

// Down on the list's last gymnast goes on to its line for a new gymnast, where a licence or a
// name typed brings in a new gymnast and leaves the last one as she was; where no gymnast may be
// typed (the scores locked) Down stays on her. A licence typed on her own row is still hers.
TEST_F(ListCellsTest, DownFromTheLastGymnastReachesTheLineForANewGymnast)
{
    setting("AltaFormulari", QStringLiteral("0"));
    auto general = masterLists();
    general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, categoria, Dataneix, club, fed, licencia, fem) VALUES "
                                 "('NOVA MASTER, Ona', 'Aleví', '02/03/2014', 'CG Vic', 'FCG', 5555, 1)"));
    const struct {
        const char* what;
        bool locked;       // validated scores locked on this computer
        const char* typed; // after Down, then Enter and Down
        const char* last;  // number/name/licence of the last gymnast afterwards
        const char* added; // number/name of the gymnast added ("" none)
    } cases[] = {
        {"a licence", false, "5555", "104/VIDAL FIGUERES, Marta/700", "105/NOVA MASTER, Ona"},
        {"a name", false, "ZZ NOVA, Una", "104/VIDAL FIGUERES, Marta/700", "105/ZZ NOVA, Una"},
        {"scores locked", true, "5555", "104/VIDAL FIGUERES, Marta/700", ""},
    };
    // The organizer opened with its list on the gymnast of that number, in the name column.
    auto openOn = [&](int number, Form2*& w) {
        ASSERT_NO_FATAL_FAILURE(openActive(w));
        w->SgGim()->setFocus();
        w->SgGim()->setCurrentIndex(w->gymnasts().index(w->gymnasts().findRow(ColNumber, QVariant(number)), ColName));
        QApplication::processEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Rot"));
        gymnast(103, QStringLiteral("PUIG, Anna"));
        gymnast(104, QStringLiteral("VIDAL FIGUERES, Marta"), {{"Licencia", 700}, {"Barra", "09.100"}});
        rot(104, QStringLiteral("VIDAL FIGUERES, Marta"), 3, 1);
        setting("NoModificarNotes", c.locked ? QStringLiteral("1") : QString());
        Form2* w = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOn(104, w));
        QTableView* list = w->SgGim();
        RowTableModel& m = w->gymnasts();
        prompter.clear();
        TypedAhead keys;
        keys.key(Qt::Key_Down);
        keys.arrive();
        if (c.locked) {
            EXPECT_EQ(m.value(list->currentIndex().row(), ColNumber).toInt(), 104) << "Down stays on her";
        } else {
            EXPECT_TRUE(m.isNewRow(list->currentIndex().row()) && m.isBlankRow(list->currentIndex().row()));
            EXPECT_EQ(list->currentIndex().column(), ColName);
        }
        keys.type(QString::fromUtf8(c.typed));
        keys.key(Qt::Key_Return);
        keys.key(Qt::Key_Down);
        keys.arrive();
        EXPECT_EQ(text(QStringLiteral("SELECT Dorsal || '/' || cognoms || '/' || Licencia FROM gim WHERE Dorsal = 104")),
                  QString::fromUtf8(c.last));
        EXPECT_EQ(text(QStringLiteral("SELECT Num || '/' || Nom FROM Rot")), QStringLiteral("104/VIDAL FIGUERES, Marta"));
        EXPECT_EQ(text(QStringLiteral("SELECT Dorsal || '/' || cognoms FROM gim WHERE Dorsal NOT IN (103, 104)")),
                  QString::fromUtf8(c.added));
        w->close();
        QApplication::processEvents();
    }
    setting("NoModificarNotes", QString());

    // Typed on her own row, a licence brings the master lists' gymnast over her, as it always did.
    Form2* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOn(103, w));
    TypedAhead keys;
    keys.type(QStringLiteral("5555"));
    keys.key(Qt::Key_Return);
    keys.arrive();
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 103")), QStringLiteral("NOVA MASTER, Ona"));
}

// A result typed in the list while results are shared with other computers (the local-network
// refresh on) ranks her category again as soon as her row is stored, as a validation does: the
// other computers, the display and the printouts read the ranks of the scores they show. With
// the refresh off the ranks wait for the next full ranking, which the results' change asks for.
TEST_F(ListCellsTest, AResultTypedInTheListRanksHerCategoryAgainWhileResultsAreShared)
{
    const QString infantil = QStringLiteral("Infantil");
    gymnast(10, QStringLiteral("PUIG, Anna"),
            {{"Categoria", infantil}, {"Parale", QStringLiteral("28.000")}, {"Barra", QStringLiteral("12.000")},
             {"Total", QStringLiteral(" 40.000")}, {"RanPar", QStringLiteral("1")}, {"RanBar", QStringLiteral("1")},
             {"RanTot", QStringLiteral("1")}});
    gymnast(11, QStringLiteral("ROCA, Berta"),
            {{"Categoria", infantil}, {"Parale", QStringLiteral("27.000")}, {"Barra", QStringLiteral("11.000")},
             {"Total", QStringLiteral(" 38.000")}, {"RanPar", QStringLiteral("2")}, {"RanBar", QStringLiteral("2")},
             {"RanTot", QStringLiteral("2")}});
    gymnast(12, QStringLiteral("SOLER, Carla"),
            {{"Categoria", infantil}, {"Parale", QStringLiteral("26.500")}, {"Barra", QStringLiteral("10.000")},
             {"Total", QStringLiteral(" 36.500")}, {"RanPar", QStringLiteral("3")}, {"RanBar", QStringLiteral("3")},
             {"RanTot", QStringLiteral("3")}});
    const struct {
        const char* what;
        const char* actualitzar;
        bool clone;        // a clone file beside the competition
        const char* ranks; // RanBar and RanTot of 10, 11 and 12 once her row is stored
    } cases[] = {
        {"network refresh off: the ranks wait", "0", false, "1 1, 2 2, 3 3"},
        {"network refresh on: her category is ranked at once", "1", false, "2 1, 3 3, 1 2"},
        {"a clone file beside the competition", "0", true, "2 1, 3 3, 1 2"},
    };
    auto ranks = [&] {
        QStringList out;
        for (int dorsal : {10, 11, 12})
            out << text(QStringLiteral("SELECT RanBar || ' ' || RanTot FROM gim WHERE Dorsal = ?"), {dorsal});
        return out.join(QStringLiteral(", "));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setting("Actualitzar", QString::fromLatin1(c.actualitzar));
        setting("Terminal", QStringLiteral("1"));
        state().CanviResultats = 0;
        prompter.clear();
        const QString clone = Paths::companionPath(file, QStringLiteral(" CLON.mdb"));
        if (c.clone)
            createDatabase(DatabaseKind::Competition, clone);
        Form2* w = shownOrganizer();
        ASSERT_NE(w, nullptr);
        QTableView* list = w->SgGim();
        const int row = w->gymnasts().findRow(ColNumber, QVariant(12));
        ASSERT_GE(row, 0);
        list->setFocus();
        list->setCurrentIndex(w->gymnasts().index(row, ColBeam));
        TypedAhead keys;
        keys.type(QStringLiteral("13.000"));
        keys.key(Qt::Key_Return);
        keys.key(Qt::Key_Up);
        keys.arrive();
        EXPECT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 12")), QStringLiteral("13.000"));
        EXPECT_EQ(text(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 12")), QStringLiteral(" 39.500"));
        EXPECT_EQ(ranks(), QString::fromLatin1(c.ranks));
        EXPECT_EQ(state().CanviResultats, 1) << "a full ranking still includes the results changed";
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        w->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Form2::instance(), nullptr);
        if (c.clone)
            QFile::remove(clone);
        // The results and ranks as they were, for the next case.
        db->exec(QStringLiteral("UPDATE gim SET Barra = printf('%06.3f', 22 - Dorsal), "
                                "Total = printf(' %06.3f', CAST(Parale AS REAL) + 22 - Dorsal), "
                                "RanBar = CAST(Dorsal - 9 AS TEXT), RanTot = CAST(Dorsal - 9 AS TEXT)"));
    }
}
