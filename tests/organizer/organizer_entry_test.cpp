// A score typed through the organizer window itself: the number, the judges' values and Enter
// go through its entry area, and the result is found stored and followed by the list.
#include "common/row_table_model.h"
#include "common/settings.h"
#include "common/units.h"
#include "network/network_windows.h"
#include "organizer/element_counter_frame.h"
#include "organizer/entry_area.h"
#include "organizer/entry_panel.h"
#include "organizer/gymnast_list.h"
#include "organizer/organizer_window.h"
#include "organizer/passage_filters.h"
#include "organizer/side_panel.h"
#include "scoring/scoring_texts.h"
#include "shell/main_window.h"
#include "ranking/ranking_texts.h"
#include "scoring/organizer_texts.h"
#include "message_boxes.h"
#include "scoring_window_fixture.h"
#include "scripted_entry.h"
#include "typed_ahead.h"
#include "quick_presses.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QPointer>
#include <QEnterEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QMenu>
#include <qpa/qwindowsysteminterface.h>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <QTest>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace kta;
using namespace kta::test;

namespace {

class OrganizerEntryTest : public ScoringWindowFixture {
protected:
    static void openOrganizer(Form2*& w, EntryPanel*& panel) { openOrganizerWindow(w, panel); }
    // The organizer's error log in the program folder, emptied.
    void removeErrorLogs() const
    {
        for (const QFileInfo& f : QDir(programFolder()).entryInfoList({QStringLiteral("*.log")}, QDir::Files))
            QFile::remove(f.filePath());
    }
    // Every line of the organizer's error log in the program folder.
    QString errorLogText() const
    {
        QString logged;
        for (const QFileInfo& f : QDir(programFolder()).entryInfoList({QStringLiteral("*.log")}, QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                logged += QString::fromUtf8(file.readAll());
        }
        return logged;
    }
    // Edit > Modify gymnast (Ctrl+M) on the list's current row: on the gymnast dialog's
    // order-of-passage tab `place` chooses her place, and OK closes the dialog.
    static void modifyAndPlace(Form2* w, const std::function<void(QWidget*)>& place)
    {
        bool driven = false;
        QTimer::singleShot(0, [&driven, &place] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != QLatin1String("Dades")) {
                if (dialog)
                    dialog->close();
                return;
            }
            dialog->findChild<QTabWidget*>()->setCurrentIndex(1);
            place(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtSortir")), Qt::LeftButton);
            driven = true;
        });
        QTest::keyClick(w, Qt::Key_M, Qt::ControlModifier);
        ASSERT_TRUE(driven);
    }
    // The list stands on the first of these numbers, and exactly their rows are selected.
    static void selectGymnasts(Form2* w, const QList<int>& numbers)
    {
        QTableView* list = w->SgGim();
        RowTableModel& m = w->gymnasts();
        ASSERT_TRUE(w->selectNumber(QString::number(numbers.first())));
        settle();
        list->clearSelection();
        for (int n : numbers)
            list->selectionModel()->select(m.index(m.findRow(ColNumber, n), ColName),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Calls her number on that apparatus and types a D and a first E, not validated.
    static void typeScoreBeingTyped(EntryPanel* panel, const char* number, int aparell)
    {
        callByNumber(panel, QString::fromLatin1(number));
        ASSERT_EQ(panel->desk().performance().aparell, aparell);
        typeText(QStringLiteral("4,5"));
        enter();
        typeText(QStringLiteral("1.2"));
        ASSERT_TRUE(panel->hasPendingScore());
    }
    // Her performance on that apparatus is validated (stored as checked).
    bool validated(const char* number, int aparell)
    {
        return value(QStringLiteral("SELECT Control FROM Rot WHERE Num = ? AND Aparell = ?"),
                     {QString::fromLatin1(number).toInt(), aparell})
                   .toInt() == 1;
    }
    // Calls her number and types a whole score, up to its total, without validating it.
    static void typeScoreWithoutValidating(EntryPanel* panel, const QString& number)
    {
        callByNumber(panel, number);
        typeText(QStringLiteral("4,5"));
        enter();
        typeText(QStringLiteral("1.2"));
        enter();
        typeText(QStringLiteral("1"));
        enter();
        enter();
    }
    static void reactivate(Form2* w) { reactivateWindow(w); }
    // A caption highlighted as the caption of the box being typed.
    static bool red(const QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
    // The organizer on gymnast 10 with the added apparatus's boxes open, none of them holding a
    // value yet but those `stored` writes: the focus in its D box.
    void openAddedApparatusBoxes(Form2*& w, EntryPanel*& panel, const QString& stored = {})
    {
        db->exec(QStringLiteral("UPDATE gim SET ApaAfaD = NULL, ApaAfaE = NULL, ApaAfaP = NULL, ApaAfaT = NULL"));
        if (!stored.isEmpty())
            db->exec(stored);
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        callByNumber(panel, QStringLiteral("10"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), panel->TxApaAfaD);
    }
    // The organizer with the display's start lists shown, offering two rotations.
    void openWithTwoStartListRotations(Form2*& w, EntryPanel*& panel)
    {
        db->exec(QStringLiteral("UPDATE Rot SET Rotacio = '2' WHERE Aparell = 4"));
        setting("Monitor", QStringLiteral("True"));
        setting("PnClasTab", QStringLiteral("2"));
        openOrganizer(w, panel);
    }
    // Enter up to the total box, then Enter there: validated, the verification (when asked)
    // answered OK, or what is asked answered as given. The prompter's record starts with it.
    void validateByEnter(TypedAhead& keys, EntryPanel* panel, QList<Answer> answers = {Answer::Ok})
    {
        keys.arrive();
        for (int i = 0; i < 8 && QApplication::focusWidget() != panel->TxNota[0]; ++i) {
            keys.key(Qt::Key_Return);
            keys.arrive();
        }
        ASSERT_EQ(QApplication::focusWidget(), panel->TxNota[0]);
        prompter.clear();
        prompter.script(std::move(answers));
        keys.key(Qt::Key_Return);
        keys.arrive();
    }
    // Her number typed into the number box and Enter, queued as a typist's keys (the box's text
    // selected by the keys: Ctrl+A is the organizer's New gymnast).
    static void callByKeys(TypedAhead& keys, EntryPanel* panel, const QString& number)
    {
        keys.click([panel] { return panel->TxNum; });
        keys.key(Qt::Key_Home);
        keys.key(Qt::Key_End, Qt::ShiftModifier);
        keys.type(number);
        keys.key(Qt::Key_Return);
    }
    // The organizer opened, gymnast 10 called on her beam and the element counter opened by Enter
    // on her empty D.
    static void openCounterOnHerBeam(Form2*& w, EntryPanel*& panel, TypedAhead& keys)
    {
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        callByKeys(keys, panel, QStringLiteral("10"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        ASSERT_TRUE(panel->FrND->isVisible());
    }
    // Split jury: this computer types only the judges' functions named ("D1", "E1", ...).
    static void splitJury(std::initializer_list<const char*> functions)
    {
        setting("TotJurat", QStringLiteral("0"));
        setting("D1V", QStringLiteral("0"));
        for (const char* function : functions)
            setting(function, QStringLiteral("1"));
    }
};

// A public display that hands the focus back to the organizer after each command, as the display
// on a monitor of its own does; with a window given, that window takes the focus meanwhile (the
// display over the operator's own screen).
struct HandingBackDisplay : PublicDisplay {
    DisplayRemote* remote = nullptr;
    QWidget* takesFocus = nullptr;
    bool open = false;
    int shown = 0;
    int closed = 0;
    QStringList words;
    void setRemote(DisplayRemote* r) override { remote = r; }
    bool isOpen() const override { return open; }
    void show() override
    {
        ++shown;
        open = true;
    }
    void showOnOwnMonitor() override
    {
        if (!open)
            show();
    }
    void close() override
    {
        ++closed;
        open = false;
    }
    void command(const QString& word) override
    {
        words << word;
        if (takesFocus) {
            takesFocus->show();
            takesFocus->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(takesFocus));
        }
        if (remote)
            remote->focusBack();
    }
};

// The whole text of the box is in what it shows: the text's width within its frame and margins,
// as the box lays a text out before it scrolls one that does not fit.
bool showsWhole(const QLineEdit* box)
{
    QStyleOptionFrame o;
    o.initFrom(box);
    o.rect = box->rect();
    o.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, box) : 0;
    const QRect inside =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &o, box).marginsRemoved(box->textMargins());
    const int cursor = box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box);
    const int lineMargins = 2 * 2; // the box's own margin on either side of its line
    return box->fontMetrics().horizontalAdvance(box->text()) + 1 + cursor <= inside.width() - lineMargins;
}

// The organizers opened from here on drive a display that hands the focus back.
std::shared_ptr<HandingBackDisplay> installHandingBackDisplay()
{
    auto display = std::make_shared<HandingBackDisplay>();
    organizerWindows().createPublicDisplay = [display](QWidget*) {
        struct Forward : PublicDisplay {
            std::shared_ptr<HandingBackDisplay> d;
            explicit Forward(std::shared_ptr<HandingBackDisplay> display) : d(std::move(display)) {}
            void setRemote(DisplayRemote* r) override { d->setRemote(r); }
            bool isOpen() const override { return d->isOpen(); }
            void show() override { d->show(); }
            void showOnOwnMonitor() override { d->showOnOwnMonitor(); }
            void close() override { d->close(); }
            void command(const QString& w) override { d->command(w); }
        };
        return std::unique_ptr<PublicDisplay>(std::make_unique<Forward>(display));
    };
    return display;
}

} // namespace

TEST_F(OrganizerEntryTest, AScoreTypedInTheOrganizerIsStoredAndTheListFollows)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    // The activation called the next performance of the order of passage.
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("10"));
    ASSERT_TRUE(panel->FrNotes->isVisible());

    panel->TxNum->setFocus();
    settle();
    selectByKeys(panel->TxNum);
    typeText(QStringLiteral("11"));
    enter();
    EXPECT_EQ(panel->LbNom->text(), QStringLiteral("11   Roca, Berta"));
    EXPECT_EQ(w->currentNumber(), QStringLiteral("11")); // the list follows the call
    ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);

    typeText(QStringLiteral("4,5"));
    enter();
    typeText(QStringLiteral("1.2")); // deductions of the E judges
    enter();
    typeText(QStringLiteral("1"));
    enter();
    ASSERT_EQ(QApplication::focusWidget(), panel->TxPenal[0]);
    enter();
    ASSERT_EQ(QApplication::focusWidget(), panel->TxNota[0]);
    EXPECT_EQ(panel->TxNota[0]->text(), QStringLiteral("13.400"));
    enter();

    EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT TOTAL FROM Rot WHERE OrdrePas = 2")), QStringLiteral("13.400"));
    EXPECT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.400"));
    EXPECT_EQ(text(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 11")), QStringLiteral(" 13.400"));
    EXPECT_EQ(state().CanviResultats, 1);
    // The list shows the stored result.
    QAbstractItemModel* list = w->SgGim()->model();
    int row = -1;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->index(r, 1).data().toString() == QLatin1String("11"))
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->currentNumber(), QStringLiteral("11")) << "the list keeps its place after the store";
    EXPECT_EQ(list->index(row, 9).data().toString(), QStringLiteral("13.400"));
    EXPECT_EQ(panel->LbPunts->text(), QStringLiteral("13.400"));
}

// A step of the opening that fails for a reason other than the database is logged and skipped:
// the organizer opens with the rest of its steps done, and no message stops the operator (a
// message would also say the operation stopped, while the opening goes on).
TEST_F(OrganizerEntryTest, AnOpeningStepThatFailsOutsideTheDatabaseIsLoggedAndSkipped)
{
    struct FailingEntry : ScriptedEntry {
        void findNextPerformance() override { throw std::runtime_error("no next performance"); }
    };
    OrganizerPanels panels = OrganizerPanels::standard();
    panels.createEntryArea = [](Form2&) -> std::unique_ptr<EntryArea> { return std::make_unique<FailingEntry>(); };
    prompter.clear();
    Form2* w = Form2::open(nullptr, panels);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().constFirst().text.toStdString();
    EXPECT_TRUE(errorLogText().contains(QStringLiteral("MANTEN_LOAD:"))) << errorLogText().toStdString();
    // The steps after it ran: the list has its order.
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("PnOrdre"))->text().isEmpty());
    w->close();
    settle();
}

TEST_F(OrganizerEntryTest, F2OpensTheAddedApparatusBoxesOfTheCalledGymnast)
{
    state().OpcioValorApaAfa = 1;
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    QAction* f2 = w->menuItem(QStringLiteral("MnuEditarApaAfa"));
    ASSERT_NE(f2, nullptr);
    ASSERT_TRUE(f2->isVisible());
    EXPECT_FALSE(panel->SpApaAfe->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    settle();
    EXPECT_TRUE(panel->SpApaAfe->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), panel->TxApaAfaD);
    // Pressed again with the boxes open, it goes back to the first of them.
    panel->TxNum->setFocus();
    QTest::keyClick(panel->TxNum, Qt::Key_F2);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), panel->TxApaAfaD);
}

// With the list maximised over the entry panel (F5) the added apparatus's boxes are out of
// sight, open or not: F2 leaves the focus where it is, and digits and "+" typed next store
// nothing there.
TEST_F(OrganizerEntryTest, F2DoesNothingWhileTheListHidesTheAddedApparatusBoxes)
{
    state().OpcioValorApaAfa = 1;
    for (const bool openedFirst : {false, true}) {
        SCOPED_TRACE(openedFirst ? "boxes opened before F5" : "boxes closed");
        db->exec(QStringLiteral("UPDATE gim SET ApaAfaD = NULL, ApaAfaE = NULL, ApaAfaP = NULL, ApaAfaT = NULL"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        ASSERT_EQ(panel->TxNum->text(), QStringLiteral("10"));
        if (openedFirst) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            settle();
            ASSERT_EQ(QApplication::focusWidget(), panel->TxApaAfaD);
            panel->TxNum->setFocus();
            settle();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        settle();
        ASSERT_FALSE(panel->FrNotes->isVisible()) << "the list is maximised";
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), before);
        // What a hidden box with the focus would store (the list takes no digits here).
        if (QApplication::focusWidget() == panel->TxApaAfaD)
            typeText(QStringLiteral("7+"));
        EXPECT_TRUE(value(QStringLiteral("SELECT ApaAfaD FROM gim WHERE Dorsal = 10")).isNull());
        EXPECT_TRUE(value(QStringLiteral("SELECT ApaAfaT FROM gim WHERE Dorsal = 10")).isNull());
        EXPECT_TRUE(panel->TxApaAfaD->text().isEmpty());
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

TEST_F(OrganizerEntryTest, AClickOnThePanelsGivesTheFocusBackToTheTyping)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    panel->TxNum->setFocus();
    settle();
    selectByKeys(panel->TxNum);
    typeText(QStringLiteral("11"));
    enter();
    ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
    // Nothing typed and no result yet: the D box.
    panel->TxNum->setFocus();
    settle();
    QTest::mouseClick(panel->PnNavegar, Qt::LeftButton, {}, QPoint(panel->PnNavegar->width() - 3, 3));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
    // A score half typed: the first box still empty.
    typeText(QStringLiteral("4,5"));
    enter();
    typeText(QStringLiteral("1.2"));
    panel->TxExp[0]->setFocus();
    settle();
    QTest::mouseClick(panel->LbSub, Qt::LeftButton);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), panel->TxJutges[1]);
}

// A gymnast withdrawn while the entry holds her leaves the entry to the next performance,
// rather than a call that now answers "does not exist".
TEST_F(OrganizerEntryTest, AWithdrawnGymnastLeavesTheEntryToTheNextPerformance)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    ASSERT_EQ(panel->TxNum->text(), QStringLiteral("10"));
    ASSERT_TRUE(panel->desk().hasPerformance());
    ASSERT_EQ(panel->desk().performance().num, 10);

    ASSERT_TRUE(w->selectNumber(QStringLiteral("10")));
    QAction* item = w->menuItem(QStringLiteral("MnuBlocAfegir"));
    ASSERT_TRUE(item && item->isEnabled());
    prompter.clear();
    prompter.script({Answer::Yes});
    item->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num = 10")).toInt(), 0);
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, 11);
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
    EXPECT_TRUE(prompter.asked().size() == 1) << "only the withdrawal's question";
}

// A gymnast with no row in the order of passage (put back after a withdrawal, scored in the list)
// is shown in the number box and its band without a performance loaded. Withdrawn again (F8),
// alone or with another, she does not stay there: the entry goes on to the next performance.
TEST_F(OrganizerEntryTest, AWithdrawnGymnastShownWithoutAPerformanceLeavesTheNumberBox)
{
    const struct {
        const char* what;
        QList<int> selected; // by number; the list stands on the first
    } cases[] = {
        {"she alone, from the middle of the list", {12}},
        {"she and the gymnast above her", {12, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM gim WHERE Dorsal IN (10, 12)"));
        db->exec(QStringLiteral("DELETE FROM Rot WHERE Num = 10"));
        db->exec(QStringLiteral("DELETE FROM Baixes"));
        gymnast(10, QStringLiteral("Puig, Anna"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
        rot(10, QStringLiteral("Puig, Anna"), 3, 1, {{"Control", 0}});
        rot(10, QStringLiteral("Puig, Anna"), 4, 3, {{"Control", 0}});
        // Between Puig and Roca in the list's order by name.
        gymnast(12, QStringLiteral("Quintana, Alba"), {{"Categoria", QStringLiteral("Aleví")}});
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        callByNumber(panel, QStringLiteral("12"));
        settle();
        ASSERT_EQ(panel->TxNum->text(), QStringLiteral("12"));
        ASSERT_TRUE(panel->LbNom->text().startsWith(QStringLiteral("12 ")));

        ASSERT_NO_FATAL_FAILURE(selectGymnasts(w, c.selected));
        prompter.clear();
        prompter.script({Answer::Yes});
        TypedAhead keys;
        keys.key(Qt::Key_F8);
        keys.arrive();
        settle();
        ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE Dorsal = 12")).toInt(), 0);
        EXPECT_NE(panel->TxNum->text(), QStringLiteral("12"));
        EXPECT_FALSE(panel->LbNom->text().startsWith(QStringLiteral("12 "))) << panel->LbNom->text().toStdString();
        ASSERT_TRUE(panel->desk().hasPerformance());
        EXPECT_EQ(panel->TxNum->text(), QString::number(panel->desk().performance().num));
        w->close();
        settle();
    }
}

// A withdrawal typed (F8) among four gymnasts, with Ctrl+E typed right after it: a gymnast refused
// for her results leaves the selection, so that the deletion asks about the row the list stands on
// alone; a gymnast withdrawn from the middle of the list leaves it on the row that took her place.
TEST_F(OrganizerEntryTest, AWithdrawalLeavesTheRefusedOutOfTheSelectionAndTheListWhereADeletionWould)
{
    const struct {
        const char* what;
        QList<int> selected;       // by number; the list stands on the first
        QList<int> withResults;
        QList<Answer> answers;     // the withdrawal's question, then the deletion's
        const char* withdrawn;     // the one asked about and withdrawn (empty: every one refused)
        const char* listStandsOn;  // the number of the row the list stands on afterwards
    } cases[] = {
        {"one of two refused, the other from the middle", {11, 13}, {13}, {Answer::Yes, Answer::No}, "Roca, Berta", "12"},
        {"both refused", {12, 13}, {12, 13}, {Answer::No}, "", "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"gim", "Rot", "Baixes"})
            db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        const char* names[] = {"Puig, Anna", "Roca, Berta", "Sala, Carla", "Vidal, Dolors"};
        for (int i = 0; i < 4; ++i) {
            gymnast(10 + i, QString::fromUtf8(names[i]), {{"Categoria", QStringLiteral("Aleví")}});
            rot(10 + i, QString::fromUtf8(names[i]), 3, i + 1, {{"Control", 0}});
        }
        for (int n : c.withResults)
            db->exec(QStringLiteral("UPDATE gim SET Barra = '12.000', Total = ' 12.000' WHERE Dorsal = ?"), {n});
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        RowTableModel& m = w->gymnasts();
        w->SgGim()->setFocus();
        ASSERT_NO_FATAL_FAILURE(selectGymnasts(w, c.selected));
        prompter.clear();
        prompter.script(c.answers);
        TypedAhead keys;
        keys.key(Qt::Key_F8);
        keys.key(Qt::Key_E, Qt::ControlModifier);
        keys.arrive();
        settle();
        const QString withdrawn = QString::fromUtf8(c.withdrawn);
        const QString stands = QString::fromLatin1(c.listStandsOn);
        const int row = m.findRow(ColNumber, stands.toInt());
        ASSERT_GE(row, 0);
        QStringList asked;
        for (const auto& a : prompter.asked())
            asked << a.text;
        ASSERT_EQ(prompter.asked().size(), withdrawn.isEmpty() ? 2 : 3) << asked.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Information) << "the refusal";
        if (!withdrawn.isEmpty()) {
            EXPECT_EQ(prompter.asked()[1].text,
                      Texts::get(otext::SureToGiveOutsideGymnast) + QLatin1Char(' ') + withdrawn.toUpper() + QStringLiteral(" ?."));
        }
        // Ctrl+E asks about the row the list stands on, and about her alone.
        EXPECT_EQ(prompter.asked().constLast().text, Texts::get(otext::SureToDeleteGymnast) + QLatin1Char(' ') +
                                                         m.value(row, ColName).toString().toUpper() + QStringLiteral(" ?."));
        EXPECT_EQ(w->currentNumber(), stands);
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(cognoms, '|') FROM Baixes")), withdrawn);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), withdrawn.isEmpty() ? 4 : 3);
        w->close();
        settle();
    }
}

// A gymnast with results is not withdrawn; the message says how she stays out of the rest.
TEST_F(OrganizerEntryTest, AGymnastWithResultsIsToldTheWayOutOfTheRestOfTheCompetition)
{
    db->exec(QStringLiteral("UPDATE gim SET Barra = '12.000', Total = ' 12.000' WHERE Dorsal = 10"));
    Form2* w = Form2::open(nullptr);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    ASSERT_TRUE(w->selectNumber(QStringLiteral("10")));
    prompter.clear();
    w->menuItem(QStringLiteral("MnuBlocAfegir"))->trigger();
    settle();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Information);
    EXPECT_TRUE(prompter.asked()[0].text.contains(
        QStringLiteral("crideu cadascun dels aparells que li queden i premeu el botó \"No Puntuar\"")))
        << prompter.asked()[0].text.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num = 10")).toInt(), 2);
}

// Closing the organizer with a score typed and not validated: the score is stored first and
// the closing ranks include it; a ranking that fails then is told, the score stays stored.
TEST_F(OrganizerEntryTest, ClosingWithATypedScoreStoresItBeforeTheClosingRanks)
{
    for (const bool rankingFails : {false, true}) {
        SCOPED_TRACE(rankingFails ? "the ranking fails" : "the ranking succeeds");
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, TOTAL = NULL"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Total = NULL, RanTot = NULL"));
        db->exec(QStringLiteral("DROP TRIGGER IF EXISTS no_ranks"));
        if (rankingFails)
            db->exec(QStringLiteral("CREATE TRIGGER no_ranks BEFORE UPDATE OF RanTot ON gim "
                                    "BEGIN SELECT RAISE(ABORT, 'ranks locked'); END"));
        state().CanviResultats = 0;
        prompter.clear();

        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        typeScoreWithoutValidating(panel, QStringLiteral("11"));
        ASSERT_EQ(panel->TxNota[0]->text(), QStringLiteral("13.400"));
        ASSERT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), 0);

        w->close();
        settle();
        EXPECT_EQ(Form2::instance(), nullptr) << "the window closed";
        EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), 1);
        EXPECT_EQ(text(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 11")), QStringLiteral(" 13.400"));
        if (!rankingFails) {
            EXPECT_EQ(text(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 11")), QStringLiteral("1"))
                << "the closing ranks include the score typed";
            EXPECT_TRUE(prompter.asked().isEmpty());
        } else {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
            EXPECT_TRUE(prompter.asked()[0].text.contains(Texts::get(rankingText::RanksNotComputed)))
                << prompter.asked()[0].text.toStdString();
        }
    }
    db->exec(QStringLiteral("DROP TRIGGER IF EXISTS no_ranks"));
}

// "Nº 2" in the entry ticks the column chooser's second-vault box and shows the list's column
// when it is hidden, whatever the settings read (a fresh installation, the vault setting of the
// column chooser's loading, a stored "ColSa2" the box does not follow), and hides it again when
// nobody does two vaults any more; the choice is stored either way.
TEST_F(OrganizerEntryTest, TheSecondVaultSwitchShowsTheListsSecondVaultColumn)
{
    gymnast(12, QStringLiteral("Serra, Clara"), {{"Categoria", QStringLiteral("Aleví")}});
    rot(12, QStringLiteral("Serra, Clara"), 1, 5, {{"Control", 0}});
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa salt")}, {"NumJut", QStringLiteral("D-1")}, {"NumAparell", 1}});
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa salt E")}, {"NumJut", QStringLiteral("E-1")}, {"NumAparell", 1}});
    struct Case {
        const char* ocultarSalt;
        const char* colSa2; // nullptr: never stored
    };
    for (const Case c : {Case{"1", "0"}, Case{"", "0"}, Case{"", nullptr}, Case{"", "1"}}) {
        SCOPED_TRACE(std::string(c.ocultarSalt) + " / " + (c.colSa2 ? c.colSa2 : "missing"));
        setting("OcultarSalt", QString::fromLatin1(c.ocultarSalt));
        if (c.colSa2)
            setting("ColSa2", QString::fromLatin1(c.colSa2));
        else
            Settings::remove(QStringLiteral("LlistatCompe"), QStringLiteral("ColSa2"));
        db->exec(QStringLiteral("UPDATE gim SET DosSalts = 0"));
        db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 0"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        ASSERT_TRUE(w->SgGim()->isColumnHidden(ColVault2));
        panel->callNumber(QStringLiteral("12"));
        settle();
        ASSERT_TRUE(panel->desk().hasPerformance());
        ASSERT_EQ(panel->desk().performance().aparell, 1);

        QTest::mouseClick(panel->LbSalt[1], Qt::LeftButton);
        settle();
        ASSERT_EQ(value(QStringLiteral("SELECT DosSalts FROM gim WHERE Dorsal = 12")).toInt(), 1);
        EXPECT_EQ(setting("ColSa2"), QStringLiteral("1"));
        EXPECT_FALSE(w->SgGim()->isColumnHidden(ColVault2));
        EXPECT_TRUE(w->columnChoice().boxes[5]);

        // Switched off again: she was the only one, so the column goes.
        QTest::mouseClick(panel->LbSalt[1], Qt::LeftButton);
        settle();
        EXPECT_EQ(setting("ColSa2"), QStringLiteral("0"));
        EXPECT_TRUE(w->SgGim()->isColumnHidden(ColVault2));
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// What the judges panel and the order of passage return is what the organizer's next
// activation does with its entry; the loading asks for a re-synchronisation, taken once.
TEST_F(OrganizerEntryTest, TheNextActivationDoesWhatTheWindowsOpenedHereReturned)
{
    OrganizerActivation fromJudges = OrganizerActivation::Resynchronise;
    organizerWindows().judgesPanel = [&fromJudges](QWidget*) { return fromJudges; };
    organizerWindows().orderOfPassage = [](QWidget*) { return OrganizerActivation::None; };
    state().HiHaOrdrePas = 1; // as the entry's search of the next performance leaves it
    ScriptedEntry* entry = nullptr;
    Form2* w = Form2::open(nullptr, ScriptedEntry::panels(entry));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->requests.isEmpty());
    EXPECT_EQ(entry->requests.first(), OrganizerActivation::Resynchronise);

    using Requests = QList<OrganizerActivation>;
    entry->requests.clear();
    ASSERT_NO_FATAL_FAILURE(reactivate(w));
    EXPECT_EQ(entry->requests, Requests{OrganizerActivation::None});

    struct Case {
        int button;
        OrganizerActivation returned;
    };
    for (const Case c : {Case{6, OrganizerActivation::Resynchronise}, Case{7, OrganizerActivation::None},
                         Case{6, OrganizerActivation::EntryFocus}}) {
        SCOPED_TRACE(c.button);
        fromJudges = c.returned;
        w->TbManten_ButtonClick(c.button);
        entry->requests.clear();
        ASSERT_NO_FATAL_FAILURE(reactivate(w));
        EXPECT_EQ(entry->requests, Requests{c.returned});
    }
}

// The judges panel closed by its keys tells which apparatus have no expert; its message closed with
// Return, the panel goes. The organizer is the active window again and its activation runs: the
// desktop, which closes two windows one after the other, gives the activation back to no window (or
// to the main window, whose activation would close the organizer).
TEST_F(OrganizerEntryTest, BackFromTheJudgesPanelAfterItsWarningTheOrganizerIsActiveAndActivated)
{
    organizerWindows().judgesPanel = OrganizerWindows::direct().judgesPanel;
    test::ReturnClosedBoxes boxes;
    PrompterScope scope(boxes);
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    int activations = 0;
    QObject::connect(w, &Form2::activated, w, [&activations] { ++activations; });
    bool closed = false;
    QTimer::singleShot(0, [&closed] {
        QWidget* judges = QApplication::activeModalWidget();
        ASSERT_TRUE(judges);
        ASSERT_EQ(judges->objectName(), QStringLiteral("Form14"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(judges));
        auto* grid = judges->findChild<QTableView*>(QStringLiteral("SgJut"));
        ASSERT_TRUE(grid);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier); // Sortir
        closed = !judges->isVisible();
        if (!closed)
            judges->close();
    });
    w->menuItem(QStringLiteral("MnuFitxerJutges"))->trigger();
    ASSERT_TRUE(closed);
    ASSERT_EQ(boxes.told.size(), 1) << "no warning about the apparatus without an expert";
    EXPECT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }, 1000)) << "no window is active";
    EXPECT_TRUE(QTest::qWaitFor([&activations] { return activations > 0; }, 1000)) << "the organizer's activation did not run";
}

// With an order of passage and a jury, a double click on a gymnast of the result check calls
// her performance on that apparatus in the entry, and the list follows.
TEST_F(OrganizerEntryTest, TheResultCheckCallsTheDoubleClickedGymnastOnHerApparatus)
{
    const OrganizerWindows direct = OrganizerWindows::direct();
    organizerWindows().resultCheck = direct.resultCheck;
    organizerWindows().showGymnast = direct.showGymnast;
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    ASSERT_EQ(panel->TxNum->text(), QStringLiteral("10"));
    const struct {
        int apparatus;
        int number;
    } cases[] = {{4, 11}, {3, 10}, {4, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number * 10 + c.apparatus);
        doubleClickResultCheckLine(c.apparatus, c.number);
        w->menuItem(QStringLiteral("MnuFitxerVeri"))->trigger();
        settle();
        EXPECT_EQ(panel->TxNum->text(), QString::number(c.number));
        ASSERT_TRUE(panel->desk().hasPerformance());
        EXPECT_EQ(panel->desk().performance().num, c.number);
        EXPECT_EQ(panel->desk().performance().aparell, c.apparatus);
        EXPECT_EQ(w->currentNumber(), QString::number(c.number)) << "the list follows the call";
        EXPECT_EQ(w->SgGim()->currentIndex().column(), listColumnOf(c.apparatus));
    }
}

// Without judges (an order of passage but no jury, or no order of passage), a double click on a
// gymnast of the result check writes her number into the number box as the list goes to her:
// the number box never shows another gymnast than the list, and its go button calls her.
TEST_F(OrganizerEntryTest, WithoutJudgesTheResultCheckWritesTheGymnastsNumberIntoTheNumberBox)
{
    db->exec(QStringLiteral("DELETE FROM Jutges"));
    setting("Localitzar", QStringLiteral("True"));
    const OrganizerWindows direct = OrganizerWindows::direct();
    organizerWindows().resultCheck = direct.resultCheck;
    organizerWindows().showGymnast = direct.showGymnast;
    for (const bool withOrder : {true, false}) {
        SCOPED_TRACE(withOrder);
        if (!withOrder)
            db->exec(QStringLiteral("DELETE FROM Rot"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        panel->TxNum->setText(QStringLiteral("10"));
        const struct {
            int apparatus;
            int number;
        } cases[] = {{3, 11}, {4, 10}, {3, 10}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.number * 10 + c.apparatus);
            doubleClickResultCheckLine(c.apparatus, c.number);
            w->menuItem(QStringLiteral("MnuFitxerVeri"))->trigger();
            settle();
            EXPECT_EQ(w->currentNumber(), QString::number(c.number));
            EXPECT_EQ(w->SgGim()->currentIndex().column(), listColumnOf(c.apparatus));
            EXPECT_EQ(panel->TxNum->text(), QString::number(c.number));
        }
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// The result check from the main window before the organizer was opened in this run: the order
// of passage and the jury are read from the file, so the results are repaired from the order of
// passage as the organizer's own check repairs them; a double click on a missing gymnast opens
// the organizer on her performance.
TEST_F(OrganizerEntryTest, TheMainWindowsResultCheckWorksOnTheOrderOfPassageAndOpensTheOrganizerOnAGymnast)
{
    // Puig's floor score is in the order of passage only; Roca has no beam score anywhere.
    db->exec(QStringLiteral("UPDATE gim SET Barra = '12.000' WHERE Dorsal = 10"));
    db->exec(QStringLiteral("UPDATE Rot SET TOTAL = '12.000', Control = 1 WHERE Num = 10 AND Aparell = 3"));
    db->exec(QStringLiteral("UPDATE Rot SET TOTAL = '11.500', Control = 1 WHERE Num = 10 AND Aparell = 4"));
    ASSERT_FALSE(state().HiHaOrdrePas.has_value());
    state().HiHaJurat = 0; // counted on another file
    ASSERT_EQ(Form2::instance(), nullptr);
    doubleClickResultCheckLine(3, 11);
    ShellWindows::direct().resultCheck(nullptr);
    EXPECT_EQ(value(QStringLiteral("SELECT Terra FROM gim WHERE Dorsal = 10")).toString(), QStringLiteral("11.500"))
        << "the floor score is taken from the order of passage";
    Form2* w = Form2::instance();
    ASSERT_NE(w, nullptr) << "the double click opened no organizer";
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_TRUE(QTest::qWaitFor(
        [w] {
            settle();
            auto* panel = w->findChild<EntryPanel*>();
            return panel && panel->desk().hasPerformance() && panel->desk().performance().num == 11;
        },
        2000));
    auto* panel = w->findChild<EntryPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().aparell, 3);
    EXPECT_EQ(w->currentNumber(), QStringLiteral("11")) << "the list follows the call";
}

// Values stored by another computer (in the form the boxes give them) and not validated are
// shown when the organizer opens on them, and stay pending: only the user validates them.
TEST_F(OrganizerEntryTest, OpeningOnAPendingPerformanceWithValuesValidatesNothing)
{
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '03.000', J1EXE = '08.000', J2EXE = '08.200', TOTALEXE = '11.100', "
                            "TOTAL = '11.100' WHERE OrdrePas = 1"));
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    ASSERT_EQ(panel->TxNum->text(), QStringLiteral("10"));
    EXPECT_EQ(panel->TxNota[0]->text(), QStringLiteral("11.100"));
    w->SgGim()->setFocus();
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 1")).toInt(), 0);
    EXPECT_TRUE(value(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 10")).isNull());
}

// A message box over the organizer is no change of window: when it closes, the score being
// typed stays as it is. The organizer's activation would put the focus in the number box,
// whose focus validates a pending score: a validation the user had just cancelled, or a score
// half typed when an error was shown, was then stored all the same.
TEST_F(OrganizerEntryTest, AMessageBoxClosingOverTheOrganizerValidatesNothing)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    panel->TxNum->setFocus();
    settle();
    selectByKeys(panel->TxNum);
    typeText(QStringLiteral("11"));
    enter();
    typeText(QStringLiteral("4,5"));
    enter();
    typeText(QStringLiteral("1.2"));
    enter();
    ASSERT_EQ(QApplication::focusWidget(), panel->TxJutges[1]);
    ASSERT_TRUE(panel->desk().notaModificada());

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Control"), QStringLiteral("A message"), QMessageBox::Ok, w);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    settle();
    box.accept();
    settle();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();

    EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), 0) << "nothing validated";
    EXPECT_TRUE(value(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isNull());
    EXPECT_TRUE(panel->desk().notaModificada()) << "the score typed is still pending";
    EXPECT_EQ(QApplication::focusWidget(), panel->TxJutges[1]) << "the typing goes on where it stood";
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("04.500"));

    // Another window is a change of window: coming back, the pending score is validated as the
    // number box takes the focus.
    ASSERT_NO_FATAL_FAILURE(reactivate(w));
    EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), 1);
}

// The operator glances at another program halfway through a score and comes back: the score
// being typed stays as it is and the typing goes on in its box. Only a change of window within
// the program (its activation puts the focus in the number box) validates it.
TEST_F(OrganizerEntryTest, ComingBackFromAnotherProgramLeavesTheScoreBeingTyped)
{
    struct Case {
        const char* name;
        Away away;
        bool validated;
    };
    const Case cases[] = {
        {"another program", Away::OtherProgram, false},
        {"another window of the program", Away::OtherWindow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, "
                                "TOTALEXE = NULL, TOTAL = NULL"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Total = NULL"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        callByNumber(panel, QStringLiteral("11"));
        typeText(QStringLiteral("4,5"));
        enter();
        typeText(QStringLiteral("1.2"));
        enter();
        typeText(QStringLiteral("1.5"));
        ASSERT_EQ(QApplication::focusWidget(), panel->TxJutges[1]);
        ASSERT_TRUE(panel->desk().notaModificada());

        awayAndBack(w, c.away);
        settle();

        EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), c.validated ? 1 : 0);
        EXPECT_EQ(value(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isNull(), !c.validated);
        if (!c.validated) {
            EXPECT_TRUE(prompter.asked().isEmpty()) << "nothing asked on the way back";
            EXPECT_TRUE(panel->desk().notaModificada()) << "the score typed is still pending";
            EXPECT_EQ(QApplication::focusWidget(), panel->TxJutges[1]) << "the typing goes on where it stood";
            typeText(QStringLiteral("5"));
            EXPECT_EQ(panel->TxJutges[1]->text(), QStringLiteral("1.55"));
            EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("04.500"));
            // Given up, so that the window closes without asking.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settle();
        }
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
        prompter.clear();
    }
}

// Coming back from another program with nothing typed is no activation either: the focus stays
// in the list on the cell it stood on. Back from another window of the program the activation
// puts the focus in the number box, or, with no entry panel, on the list's name column.
TEST_F(OrganizerEntryTest, ComingBackFromAnotherProgramLeavesTheListWhereItStood)
{
    struct Case {
        const char* name;
        bool withEntry;
        Away away;
    };
    const Case cases[] = {
        {"entry panel, another program", true, Away::OtherProgram},
        {"entry panel, another window", true, Away::OtherWindow},
        {"list alone, another program", false, Away::OtherProgram},
        {"list alone, another window", false, Away::OtherWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form2* w = c.withEntry ? Form2::open(nullptr) : Form2::open(nullptr, OrganizerPanels{});
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
        EntryPanel* panel = w->findChild<EntryPanel*>();
        ASSERT_EQ(panel != nullptr, c.withEntry);
        QTableView* list = w->SgGim();
        // On the row it stands on: another row would call that gymnast.
        const int row = std::max(0, list->currentIndex().row());
        list->setFocus();
        list->setCurrentIndex(list->model()->index(row, 3));
        settle();
        ASSERT_EQ(QApplication::focusWidget(), list);

        awayAndBack(w, c.away);
        settle();

        if (c.away == Away::OtherProgram) {
            EXPECT_EQ(QApplication::focusWidget(), list) << "the focus stays where it stood";
            EXPECT_EQ(list->currentIndex().column(), 3);
        } else if (c.withEntry) {
            EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), list);
            EXPECT_EQ(list->currentIndex().column(), 0) << "the name column";
        }
        EXPECT_EQ(list->currentIndex().row(), row);
        EXPECT_TRUE(prompter.asked().isEmpty());
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
        prompter.clear();
    }
}

// A digit or letter held with Meta, or with Ctrl and Alt, is no typing: the score boxes keep
// what was typed (no letter gets past their rule) and the rotation list keeps its choice.
TEST_F(OrganizerEntryTest, KeysWithMetaOrCtrlAltTypeNothing)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithTwoStartListRotations(w, panel));
    callByNumber(panel, QStringLiteral("11"));
    typeText(QStringLiteral("4,5"));
    ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
    PassageFilterBar* bar = w->passageFilters();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->CbRota->count(), 2);
    const int rotation = bar->CbRota->currentIndex();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Meta+7", Qt::Key_7, Qt::MetaModifier},
        {"Meta+A", Qt::Key_A, Qt::MetaModifier},
        {"Ctrl+Alt+7", Qt::Key_7, Qt::ControlModifier | Qt::AltModifier},
        {"Ctrl+Alt+E", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier},
        {"Meta+1", Qt::Key_1, Qt::MetaModifier},
        {"Meta+2", Qt::Key_2, Qt::MetaModifier},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        QTest::keyClick(panel->TxExp[0], k.key, k.modifiers);
        settle();
        EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("4.5"));
        QTest::keyClick(bar->CbRota, k.key, k.modifiers);
        settle();
        EXPECT_EQ(bar->CbRota->currentIndex(), rotation);
    }
    panel->TxExp[0]->setFocus();
    QTest::keyClick(panel->TxExp[0], Qt::Key_Escape);
    settle();
    w->close();
    settle();
}

// --- The focus rules of the organizer and its hand-overs ---

// A choice of the display's start-list rotation sends the focus back into the entry: into the
// first empty box of a score being typed (its value is not validated by the number box's
// focus), to the D box while no result is shown, to the number box once one is.
TEST_F(OrganizerEntryTest, AChoiceOfTheStartListsGivesTheFocusBackToTheTyping)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithTwoStartListRotations(w, panel));
    PassageFilterBar* bar = w->passageFilters();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->CbRota->count(), 2);
    int key = Qt::Key_Down;
    // A step of the keys and Enter: the step alone keeps the focus in the list.
    const auto chooseRotation = [&] {
        QTest::keyClick(bar->CbRota, static_cast<Qt::Key>(key));
        key = key == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down;
        settle();
        QTest::keyClick(bar->CbRota, Qt::Key_Return);
        settle();
    };
    ASSERT_EQ(panel->desk().performance().ordrepas, 1);
    panel->TxNum->setFocus();
    settle();
    chooseRotation();
    EXPECT_EQ(QApplication::focusWidget(), panel->TxExp[0]) << "no result shown: the D box";

    typeText(QStringLiteral("4,5"));
    enter();
    typeText(QStringLiteral("1.2"));
    chooseRotation();
    EXPECT_EQ(QApplication::focusWidget(), panel->TxJutges[1]) << "the score being typed";
    EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 1")).toInt(), 0) << "nothing validated";

    typeText(QStringLiteral("1"));
    for (int i = 0; i < 6 && QApplication::focusWidget() != panel->TxNota[0]; ++i)
        enter();
    ASSERT_EQ(QApplication::focusWidget(), panel->TxNota[0]);
    enter();
    ASSERT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 1")).toInt(), 1);
    panel->TxExp[0]->setFocus();
    settle();
    ASSERT_FALSE(panel->LbPunts->text().isEmpty());
    chooseRotation();
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum) << "a result shown: the number box";
}

// When the public display hands the focus back, an apparatus computer goes on typing in its D box
// while it is empty, else the number box takes it; other computers go to the number box. The
// same when the display had taken the focus (the organizer's activation puts it back then).
TEST_F(OrganizerEntryTest, TheDisplayHandsTheFocusBackWhereTheRoleSays)
{
    const std::shared_ptr<HandingBackDisplay> display = installHandingBackDisplay();
    setting("Monitor", QStringLiteral("True"));
    setting("PnClasTab", QStringLiteral("2"));
    setting("Actualitzar", QStringLiteral("1"));
    QWidget screen;
    struct Case {
        const char* name;
        const char* terminal;
        bool displayTakesFocus;
        bool scored; // the performance shown holds a validated score
        bool dBox;   // the D box gets the focus (else the number box)
    };
    const Case cases[] = {
        {"apparatus computer, D empty", "3", false, false, true},
        {"apparatus computer, D empty, the display took the focus", "3", true, false, true},
        {"competition control, D empty", "1", false, false, false},
        {"apparatus computer, a score shown", "3", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting("Terminal", QString::fromLatin1(c.terminal));
        if (c.scored)
            db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '04.000', J1EXE = '08.000', "
                                    "J2EXE = '08.000', TOTALEXE = '08.000', TOTAL = '12.000' WHERE Num = 10"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        if (!c.scored) {
            ASSERT_EQ(panel->desk().performance().ordrepas, 1);
        } else {
            panel->TxNum->setFocus();
            selectByKeys(panel->TxNum);
            typeText(QStringLiteral("10"));
            enter();
            ASSERT_EQ(panel->TxExp[0]->text(), QStringLiteral("04.000"));
        }
        panel->TxNum->setFocus();
        settle();
        auto* side = w->findChild<OrganizerSide*>();
        ASSERT_NE(side, nullptr);
        display->takesFocus = c.displayTakesFocus ? &screen : nullptr;
        QTest::mouseClick(side->TbPanelLlist->widgetForAction(w->findChild<QAction*>(QStringLiteral("TbPanelLlist11"))),
                          Qt::LeftButton);
        settle();
        if (c.displayTakesFocus) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            settle();
        }
        EXPECT_EQ(display->words.value(display->words.size() - 1), QStringLiteral("8"));
        EXPECT_EQ(QApplication::focusWidget(), c.dBox ? panel->TxExp[0] : panel->TxNum);
        EXPECT_EQ(w->Tag, Form2::TagWord::None);
        display->takesFocus = nullptr;
        screen.hide();
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// The display tab follows the display's monitor of its own: with one (and gymnasts in the list)
// the activation shows the tab as "Editor" says and puts the public display on its monitor;
// without one the tab, its menu item and its automatic paging and podium go, and the display
// closes.
TEST_F(OrganizerEntryTest, TheDisplayTabAndTheDisplayFollowTheExtendedDesktop)
{
    const std::shared_ptr<HandingBackDisplay> display = installHandingBackDisplay();
    setting("Monitor", QStringLiteral("True"));
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    auto* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    QAction* item = w->menuItem(QStringLiteral("MnuOpcionsEditor"));
    QAction* paging = w->findChild<QAction*>(QStringLiteral("TbPanelLlist14"));
    QAction* podium = w->findChild<QAction*>(QStringLiteral("TbPanelLlist15"));
    ASSERT_TRUE(item && paging && podium);
    EXPECT_TRUE(side->tabShown(2));
    EXPECT_TRUE(display->open) << "shown on its monitor at the activation";
    struct Case {
        const char* name;
        const char* monitor;
        const char* editor;
        bool tab, itemChecked, itemEnabled, displayOpen;
    };
    const Case cases[] = {
        {"no monitor of its own", "False", "True", false, false, false, false},
        {"a monitor of its own", "True", "True", true, true, true, true},
        {"a monitor of its own, the tab switched off", "True", "False", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paging->setChecked(true);
        podium->setChecked(true);
        setting("Monitor", QString::fromLatin1(c.monitor));
        setting("Editor", QString::fromLatin1(c.editor));
        ASSERT_NO_FATAL_FAILURE(reactivate(w));
        EXPECT_EQ(side->tabShown(2), c.tab);
        EXPECT_EQ(item->isChecked(), c.itemChecked);
        EXPECT_EQ(item->isEnabled(), c.itemEnabled);
        EXPECT_EQ(display->open, c.displayOpen);
        EXPECT_EQ(paging->isChecked(), c.tab);
        EXPECT_EQ(podium->isChecked(), c.tab);
    }
}

// In the automatic pass, or with validated scores locked on this computer, the list does not
// keep the focus while the entry panel is shown and nothing is typed: the D box takes it back.
TEST_F(OrganizerEntryTest, TheListGivesTheFocusBackInTheAutomaticPassOrWithLockedScores)
{
    struct Case {
        const char* key;
        const char* value;
        bool backToD;
    };
    const Case cases[] = {{"PasarOrdrePas", "1", true}, {"NoModificarNotes", "True", true}, {"PasarOrdrePas", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        setting("PasarOrdrePas", QString());
        setting("NoModificarNotes", QString());
        setting(c.key, QString::fromLatin1(c.value));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        ASSERT_TRUE(panel->FrNotes->isVisible());
        QTableView* list = w->SgGim();
        const QModelIndex current = list->currentIndex();
        ASSERT_TRUE(current.isValid());
        // A click on the list's current cell: no other gymnast is called.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(current).center());
        settle();
        EXPECT_EQ(QApplication::focusWidget(), c.backToD ? static_cast<QWidget*>(panel->TxExp[0]) : list);
        EXPECT_EQ(panel->desk().performance().ordrepas, 1);
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// Edit > New gymnast through the gymnast dialog, in a competition with a jury and no order of
// passage yet: the gymnast placed there (the score boxes being hidden) is handed to the
// organizer, whose activation marks that there is an order of passage, puts her number into the
// emptied number box and calls her; the next performance is hers.
TEST_F(OrganizerEntryTest, ANewGymnastPlacedWhileTheScoreBoxesAreHiddenIsCalled)
{
    db->exec(QStringLiteral("DELETE FROM Rot"));
    organizerWindows().gymnastDialog = OrganizerWindows::direct().gymnastDialog;
    setting("AltaFormulari", QStringLiteral("1"));
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    ASSERT_EQ(state().HiHaOrdrePas.value_or(0), 0);
    ASSERT_FALSE(panel->FrNotes->isVisible());

    // Edit > New gymnast (Ctrl+A): the dialog stores her, places her (OK) and is left (Cancel).
    const auto addGymnast = [w](const QString& name, int apparatusEntry) {
        bool driven = false;
        QTimer::singleShot(0, [&driven, name, apparatusEntry] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != QLatin1String("Dades")) {
                if (dialog)
                    dialog->close();
                return;
            }
            dialog->findChild<QLineEdit*>(QStringLiteral("TxDades0"))->setText(name);
            dialog->findChild<QLineEdit*>(QStringLiteral("TxDades1"))->setText(QStringLiteral("Aleví"));
            dialog->findChild<QLineEdit*>(QStringLiteral("TxDades3"))->setText(QStringLiteral("CG Vic"));
            dialog->findChild<QComboBox*>(QStringLiteral("CbSub"))->setCurrentIndex(1);
            dialog->findChild<QComboBox*>(QStringLiteral("CbApa"))->setCurrentIndex(apparatusEntry);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtSortir")), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtCancelar")), Qt::LeftButton);
            driven = true;
        });
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(driven);
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(addGymnast(QStringLiteral("Serra, Clara"), 3)); // beam
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num = 12 AND Aparell = 3")).toInt(), 1);
    EXPECT_EQ(state().HiHaOrdrePas.value_or(0), 1) << "the order of passage has her performance";
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("12"));
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, 12);
    EXPECT_EQ(panel->desk().performance().aparell, 3);
    EXPECT_EQ(w->Tag, Form2::TagWord::None);

    // The entry layout, the score boxes shown: the dialog gives no word; the order's closing
    // steps, run as the dialog closes, find the next performance again, and the activation calls
    // it: the beam of the gymnast placed first, not scored yet, before the floor of the one
    // stored last. The list/entry toggle is offered by the activation that finds the order of
    // passage (the one after the activation that placed her made it): the organizer is
    // activated again.
    ASSERT_NO_FATAL_FAILURE(reactivateWindow(w));
    w->menuItem(QStringLiteral("MnuOpcionsLlistat"))->trigger();
    settle();
    ASSERT_TRUE(panel->FrNotes->isVisible());
    ASSERT_NO_FATAL_FAILURE(addGymnast(QStringLiteral("Vidal, Dana"), 4)); // floor
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num = 13 AND Aparell = 4")).toInt(), 1);
    EXPECT_EQ(state().SeguentNum, std::optional<int>(12));
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("12"));
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, 12);
    EXPECT_EQ(panel->desk().performance().aparell, 3);
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
}

// Edit > Modify gymnast (Ctrl+M) on a gymnast of a competition with a jury and no order of
// passage: placed there, the score boxes being hidden, she is called, although the number box
// showed the "0" of no performance rather than being empty; no number 0 is called.
TEST_F(OrganizerEntryTest, AGymnastPlacedFromModifyWhileTheScoreBoxesAreHiddenIsCalled)
{
    db->exec(QStringLiteral("DELETE FROM Rot"));
    organizerWindows().gymnastDialog = OrganizerWindows::direct().gymnastDialog;
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    ASSERT_EQ(state().HiHaOrdrePas.value_or(0), 0);
    ASSERT_FALSE(panel->FrNotes->isVisible());
    panel->TxNum->setText(QStringLiteral("0")); // no performance to call
    QTableView* list = w->SgGim();
    const QModelIndex first = list->model()->index(0, 0);
    list->setCurrentIndex(first);
    const int number = value(QStringLiteral("SELECT Dorsal FROM gim WHERE cognoms = ?"), {first.data()}).toInt();
    ASSERT_GT(number, 0);
    prompter.clear();
    ASSERT_NO_FATAL_FAILURE(modifyAndPlace(w, [](QWidget* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("CbApa"))->setCurrentIndex(1); // vault
    }));
    settle();
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num = ? AND Aparell = 1"), {number}).toInt(), 1);
    EXPECT_TRUE(prompter.asked().isEmpty()) << "told: " << (prompter.asked().isEmpty() ? std::string()
                                                                                        : prompter.asked()[0].text.toStdString());
    EXPECT_EQ(panel->TxNum->text(), QString::number(number));
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, number);
}

// Edit > Modify gymnast (Ctrl+M) on the gymnast whose performance is next, moved in the gymnast
// dialog behind the other gymnast of her list: as the dialog closes, the order's closing steps
// find the next performance again, and the number box calls the gymnast who now passes first.
TEST_F(OrganizerEntryTest, AGymnastMovedInTheGymnastDialogLeavesTheNextPerformanceToTheNewFirst)
{
    db->exec(QStringLiteral("DELETE FROM Rot"));
    rot(10, QStringLiteral("Puig, Anna"), 3, 1, {{"Control", 0}});
    rot(11, QStringLiteral("Roca, Berta"), 3, 2, {{"Control", 0}});
    organizerWindows().gymnastDialog = OrganizerWindows::direct().gymnastDialog;
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    ASSERT_TRUE(panel->FrNotes->isVisible());
    ASSERT_EQ(panel->TxNum->text(), QStringLiteral("10"));
    QTableView* list = w->SgGim();
    int herRow = -1;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        if (list->model()->index(r, 0).data().toString() == QLatin1String("Puig, Anna"))
            herRow = r;
    ASSERT_GE(herRow, 0);
    list->setCurrentIndex(list->model()->index(herRow, 0));

    // Her place: after the last gymnast of her beam list (the blank entry).
    ASSERT_NO_FATAL_FAILURE(modifyAndPlace(w, [](QWidget* dialog) {
        auto* positions = dialog->findChild<QListWidget*>(QStringLiteral("LsPos"));
        positions->setCurrentRow(positions->count() - 1);
    }));
    settle();
    ASSERT_EQ(value(QStringLiteral("SELECT Num FROM Rot WHERE Aparell = 3 ORDER BY OrdrePas LIMIT 1")).toInt(), 11);
    EXPECT_EQ(state().SeguentNum, std::optional<int>(11));
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, 11);
}

// Edit > New gymnast (Ctrl+A) left with Exit, with nothing stored or with a gymnast stored and not
// placed: the list stands on its last row, but the order's closing steps, run as the dialog
// closes, find the next performance again, and the number box calls her, not the list's last
// gymnast (who has no performance).
TEST_F(OrganizerEntryTest, TheNewGymnastDialogLeftCallsTheNextPerformance)
{
    gymnast(20, QStringLiteral("Vila, Zoe"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
    organizerWindows().gymnastDialog = OrganizerWindows::direct().gymnastDialog;
    setting("AltaFormulari", QStringLiteral("1"));
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    ASSERT_TRUE(panel->FrNotes->isVisible());
    struct Case {
        const char* what;
        const char* stored; // the name of a gymnast stored before Exit; null: nothing stored
    };
    const Case cases[] = {
        {"nothing stored", nullptr},
        {"a gymnast stored, not placed", "Xirau, Ona"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        callByNumber(panel, QStringLiteral("10"));
        ASSERT_EQ(panel->desk().performance().num, 10);
        bool driven = false;
        QTimer::singleShot(0, [&driven, &c] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != QLatin1String("Dades")) {
                if (dialog)
                    dialog->close();
                return;
            }
            if (c.stored) {
                dialog->findChild<QLineEdit*>(QStringLiteral("TxDades0"))->setText(QString::fromLatin1(c.stored));
                dialog->findChild<QLineEdit*>(QStringLiteral("TxDades1"))->setText(QStringLiteral("Aleví"));
                dialog->findChild<QLineEdit*>(QStringLiteral("TxDades3"))->setText(QStringLiteral("CG Vic"));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtSortir")), Qt::LeftButton);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtCancelar")), Qt::LeftButton);
            driven = true;
        });
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(driven);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }));
        settle();
        if (c.stored) {
            ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE cognoms = ?"), {QString::fromLatin1(c.stored)}).toInt(), 1);
        }
        EXPECT_EQ(state().SeguentNum, std::optional<int>(10));
        EXPECT_EQ(panel->TxNum->text(), QStringLiteral("10"));
        ASSERT_TRUE(panel->desk().hasPerformance());
        EXPECT_EQ(panel->desk().performance().num, 10);
    }
}

// The size labels "-", "=" and "+" of the entry panel make the gymnast list's text smaller, put
// it back, or make it larger; the rows follow the text, the size stays for the next opening,
// and the size stops at its smallest and largest.
TEST_F(OrganizerEntryTest, TheSizeLabelsResizeTheListsTextAndKeepIt)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    QTableView* list = w->SgGim();
    const int designed = list->font().pointSize();
    const int designedRow = list->verticalHeader()->defaultSectionSize();
    auto click = [&](int label, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(panel->LbTam[static_cast<size_t>(label)], Qt::LeftButton);
        settle();
    };

    const int nameWidth = list->columnWidth(ColName);
    click(2, 2);
    EXPECT_EQ(list->font().pointSize(), designed + 2);
    // The columns widen with the text.
    EXPECT_NEAR(list->columnWidth(ColName), nameWidth * (designed + 2) / designed, 2);
    EXPECT_EQ(setting("LletraLlistat"), QString::number(designed + 2));
    EXPECT_GE(list->verticalHeader()->defaultSectionSize(), QFontMetrics(list->font()).height());
    // Another button than the left one does nothing.
    QTest::mouseClick(panel->LbTam[2], Qt::RightButton);
    settle();
    EXPECT_EQ(list->font().pointSize(), designed + 2);

    // Kept for the next opening, the columns as wide for it; the settings keep the widths of
    // the designed size.
    const int widened = list->columnWidth(ColName);
    w->close();
    settle();
    ASSERT_EQ(Form2::instance(), nullptr);
    EXPECT_NEAR(twipsToPixels(qRound(setting("WNom").toDouble())), nameWidth, 3);
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    list = w->SgGim();
    EXPECT_EQ(list->font().pointSize(), designed + 2);
    EXPECT_NEAR(list->columnWidth(ColName), widened, 2);

    click(1);
    EXPECT_EQ(list->font().pointSize(), designed);
    EXPECT_EQ(setting("LletraLlistat"), QString());
    EXPECT_EQ(list->verticalHeader()->defaultSectionSize(), designedRow);

    click(0, 40);
    EXPECT_EQ(list->font().pointSize(), 6);
    click(2, 40);
    EXPECT_EQ(list->font().pointSize(), 28);

    // A size the settings cannot hold is the designed one.
    setting("LletraLlistat", QStringLiteral("300"));
    w->close();
    settle();
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    EXPECT_EQ(w->SgGim()->font().pointSize(), designed);
}

// Added-apparatus values typed for a gymnast and left without "+" or the total box are stored
// on her when another gymnast is called, whichever way the boxes were left; the boxes then show
// the new gymnast's values and nothing of the first reaches her.
TEST_F(OrganizerEntryTest, AddedApparatusValuesLeftTypedStayWithTheirGymnast)
{
    state().OpcioValorApaAfa = 1;
    setting("ConvertDeduccio", QStringLiteral("0"));
    enum class Leave { ClickNumberBox, HideBoxes };
    for (const Leave leave : {Leave::ClickNumberBox, Leave::HideBoxes}) {
        SCOPED_TRACE(leave == Leave::ClickNumberBox ? "number box clicked" : "boxes hidden");
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            openAddedApparatusBoxes(w, panel, QStringLiteral("UPDATE gim SET ApaAfaD = '05.000' WHERE Dorsal = 11")));
        typeText(QStringLiteral("4.5"));
        enter();
        typeText(QStringLiteral("8.7"));
        if (leave == Leave::ClickNumberBox) {
            QTest::mouseClick(panel->TxNum, Qt::LeftButton);
        } else {
            panel->aceptarButton(19)->trigger();
        }
        settle();
        EXPECT_TRUE(value(QStringLiteral("SELECT ApaAfaD FROM gim WHERE Dorsal = 10")).isNull());
        callByNumber(panel, QStringLiteral("11"));

        EXPECT_EQ(value(QStringLiteral("SELECT ApaAfaD FROM gim WHERE Dorsal = 10")).toString(), QStringLiteral("04.500"));
        EXPECT_EQ(value(QStringLiteral("SELECT ApaAfaE FROM gim WHERE Dorsal = 10")).toString(), QStringLiteral("08.700"));
        EXPECT_EQ(value(QStringLiteral("SELECT ApaAfaT FROM gim WHERE Dorsal = 10")).toString(), QStringLiteral("13.200"));
        EXPECT_EQ(value(QStringLiteral("SELECT ApaAfaD FROM gim WHERE Dorsal = 11")).toString(), QStringLiteral("05.000"));
        EXPECT_TRUE(value(QStringLiteral("SELECT ApaAfaE FROM gim WHERE Dorsal = 11")).isNull());
        if (leave == Leave::ClickNumberBox) {
            EXPECT_EQ(panel->TxApaAfaD->text(), QStringLiteral("05.000"));
            EXPECT_EQ(panel->TxApaAfaE->text(), QString());
        }
        EXPECT_EQ(w->currentNumber(), QStringLiteral("11"));
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// An added-apparatus box whose window loses the activation (a question over the organizer) and
// gets it back with the focus sent elsewhere meanwhile (the answer sends it to a score box) has
// been left: its check runs, its caption goes back to black, and the total box stores the values.
TEST_F(OrganizerEntryTest, AddedApparatusBoxLeftWhileAQuestionIsOpenIsLeft)
{
    using Desktop = QWindowSystemInterface;
    state().OpcioValorApaAfa = 1;
    setting("ConvertDeduccio", QStringLiteral("0"));
    struct Case {
        const char* name;
        int enters; // Enter presses after "2" in the D box: 0 stays in D, 3 reaches the total box
    };
    const Case cases[] = {{"D box", 0}, {"total box", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openAddedApparatusBoxes(w, panel));
        typeText(QStringLiteral("2"));
        for (int i = 0; i < c.enters; ++i)
            enter();
        QLineEdit* left = QApplication::focusWidget() == panel->TxApaAfaT ? panel->TxApaAfaT : panel->TxApaAfaD;
        ASSERT_EQ(left, c.enters ? panel->TxApaAfaT : panel->TxApaAfaD);
        QLabel* caption = left == panel->TxApaAfaT ? panel->LbApaAfaT : panel->LbApaAfaD;
            ASSERT_TRUE(red(caption));

        // The question takes the activation; its answer sends the focus to the first E box.
        Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(nullptr, Qt::ActiveWindowFocusReason);
        settle();
        panel->TxJutges[0]->setFocus(Qt::OtherFocusReason);
        Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(w->windowHandle(), Qt::ActiveWindowFocusReason);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), panel->TxJutges[0]);

        EXPECT_FALSE(red(caption)) << "the box was left";
        EXPECT_FALSE(red(panel->LbNomApaAfe));
        EXPECT_EQ(panel->TxApaAfaD->text(), QStringLiteral("02.000")) << "its check ran";
        EXPECT_EQ(panel->TxApaAfaT->text(), QStringLiteral("02.000"));
        if (left == panel->TxApaAfaT) {
            EXPECT_EQ(value(QStringLiteral("SELECT ApaAfaT FROM gim WHERE Dorsal = 10")).toString(),
                      QStringLiteral("02.000"))
                << "the total box stores as it is left";
        }
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// The total box's Enter validates, and the question it asks (the confirmation, or the question
// about a score without an E) takes the activation from the organizer; its answer sends the focus
// on while the organizer is away. The total box has been left all the same: its caption no longer
// shows it as the box being typed, here or at the next gymnast.
TEST_F(OrganizerEntryTest, TheTotalCaptionGoesBackToBlackWhenAQuestionSendsTheFocusOn)
{
    using Desktop = QWindowSystemInterface;
    // Each question is a window of its own over the organizer, as the desktop shows it.
    struct QuestionsTakeTheActivation : ScriptedPrompter {
        static void away()
        {
            Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(nullptr, Qt::ActiveWindowFocusReason);
            QApplication::processEvents();
        }
        Answer okCancel(const QString& title, const QString& text, Answer defaultAnswer) override
        {
            away();
            return ScriptedPrompter::okCancel(title, text, defaultAnswer);
        }
        Answer yesNo(const QString& title, const QString& text, Answer defaultAnswer) override
        {
            away();
            return ScriptedPrompter::yesNo(title, text, defaultAnswer);
        }
    } questions;
    PrompterScope scope(questions);
    struct Case {
        const char* name;
        const char* confirm; // the setting that asks before each validation
        const char* e1;      // the first E judge's deduction typed, none for a score without E
        Answer answer;
        int control;      // the performance's Control afterwards
        bool toNumberBox; // the answer sends the focus to the number box (else to the E box)
    };
    const Case cases[] = {
        {"confirmation answered OK", "True", "1.2", Answer::Ok, 1, true},
        {"score without E, answered No", "", "", Answer::No, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        setting("Solicitar", QString::fromLatin1(c.confirm));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        callByNumber(panel, QStringLiteral("10"));
        ASSERT_TRUE(panel->desk().hasPerformance());
        const qint64 key = panel->desk().performance().key;
        typeText(QStringLiteral("4,5"));
        enter();
        typeText(QString::fromLatin1(c.e1));
        enter();
        enter();
        enter();
        ASSERT_EQ(QApplication::focusWidget(), panel->TxNota[0]);
        ASSERT_TRUE(red(panel->LbTotal));

        questions.script({c.answer});
        enter();
        Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(w->windowHandle(), Qt::ActiveWindowFocusReason);
        settle();
        ASSERT_EQ(questions.asked().size(), 1);
        EXPECT_EQ(QApplication::focusWidget(),
                  c.toNumberBox ? static_cast<QWidget*>(panel->TxNum) : static_cast<QWidget*>(panel->TxJutges[0]));
        EXPECT_FALSE(red(panel->LbTotal)) << "the total box was left";
        EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE rowid = ?"), {key}).toInt(), c.control);

        if (c.control == 1) {
            callByNumber(panel, QStringLiteral("11"));
            EXPECT_FALSE(red(panel->LbTotal)) << "nor at the next gymnast";
        } else {
            // The score without E left typed is given up.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settle();
        }
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// A command that does not act while a score is typed (the gymnast's next apparatus, by its key
// or its button) checks the box being typed and leaves the focus there: the box is still the one
// being typed, its caption highlighted, and Enter goes on from it as from any box.
TEST_F(OrganizerEntryTest, ACommandRefusedWhileTypingLeavesTheBoxHighlighted)
{
    enum class Way { Key, Button };
    for (const Way way : {Way::Key, Way::Button}) {
        SCOPED_TRACE(way == Way::Key ? "the key /" : "button 9");
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        ASSERT_NO_FATAL_FAILURE(typeScoreBeingTyped(panel, "10", 3));
        ASSERT_EQ(QApplication::focusWidget(), panel->TxJutges[0]);
        if (way == Way::Key)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Slash, Qt::KeypadModifier);
        else
            panel->aceptarButton(9)->trigger();
        settle();
        EXPECT_EQ(panel->desk().performance().aparell, 3) << "nobody moved";
        EXPECT_EQ(QApplication::focusWidget(), panel->TxJutges[0]);
        EXPECT_EQ(panel->TxJutges[0]->text(), QStringLiteral("08.800")) << "the box was checked";
        EXPECT_TRUE(red(panel->LbJutges[0])) << "the box is still the one being typed";

        enter();
        EXPECT_EQ(QApplication::focusWidget(), panel->TxJutges[1]);
        EXPECT_FALSE(red(panel->LbJutges[0]));
        EXPECT_TRUE(red(panel->LbJutges[1]));
        EXPECT_EQ(panel->TxJutges[0]->text(), QStringLiteral("08.800")) << "checked once";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// A gymnast deleted with her performances leaves a gap in the order of passage, closed at the
// organizer's closing: meanwhile the hourglass and a box that says so are shown, beside the
// organizer, which stays the active window.
TEST_F(OrganizerEntryTest, ClosingTheGapsOfTheOrderOfPassageIsShownWhileItRuns)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    ASSERT_TRUE(w->selectNumber(QStringLiteral("10")));
    prompter.script({Answer::Yes});
    w->menuItem(QStringLiteral("MnuEditarEsborrar"))->trigger();
    settle();
    ASSERT_TRUE(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num = 10")).toInt() == 0);
    ASSERT_TRUE(w->OrdrePasAlterat);

    struct Watch : QObject {
        QStringList shown;
        bool hourglass = false;
        bool organizerActive = false;
        QWidget* organizer = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                if (auto* box = qobject_cast<Buscar*>(o)) {
                    shown << box->Label1->text();
                    hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                    organizerActive = QApplication::activeWindow() == organizer;
                }
            return false;
        }
    } watch;
    watch.organizer = w;
    qApp->installEventFilter(&watch);
    w->close();
    settle();
    qApp->removeEventFilter(&watch);
    ASSERT_EQ(Form2::instance(), nullptr);
    EXPECT_EQ(watch.shown, QStringList{Texts::get(811) + QLatin1Char(' ') + Texts::get(754)});
    EXPECT_TRUE(watch.hourglass);
    EXPECT_TRUE(watch.organizerActive);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(OrdrePas, ',') FROM (SELECT OrdrePas FROM Rot ORDER BY OrdrePas)")),
              QStringLiteral("1,2"));
}

// "Nº 2" shows the pointer of a click only while the selection command is enabled, and only
// then does a click switch the second vault.
TEST_F(OrganizerEntryTest, TheSecondVaultCaptionOffersItsClickOnlyWhileTheSelectionCommandIsEnabled)
{
    gymnast(12, QStringLiteral("Serra, Clara"), {{"Categoria", QStringLiteral("Aleví")}});
    rot(12, QStringLiteral("Serra, Clara"), 1, 5, {{"Control", 0}});
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa salt")}, {"NumJut", QStringLiteral("D-1")}, {"NumAparell", 1}});
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    panel->callNumber(QStringLiteral("12"));
    settle();
    QAction* selection = w->menuItem(QStringLiteral("MnuOpcionsSeleccio"));
    ASSERT_NE(selection, nullptr);
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "selection enabled" : "selection disabled");
        selection->setEnabled(enabled);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), panel->LbSalt[1]->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(panel->LbSalt[1], &enter);
        EXPECT_EQ(panel->LbSalt[1]->cursor().shape(), enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QTest::mouseClick(panel->LbSalt[1], Qt::LeftButton);
        settle();
        EXPECT_EQ(value(QStringLiteral("SELECT DosSalts FROM gim WHERE Dorsal = 12")).toInt(), enabled ? 1 : 0);
    }
}

// A validated score changed, then left: Cancel at the question ("go on typing") puts the focus
// back in the box being typed, so that what is typed next goes there; the keypad's next-gymnast
// key asks once. An element counter left open is closed before the question, as a validation
// closes it: its D stands in the D box, and Cancel goes on in that box.
TEST_F(OrganizerEntryTest, CancelAtTheChangedScoreQuestionGoesBackToTheBoxBeingTyped)
{
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '04.000', J1EXE = '08.000', J2EXE = '08.000', "
                            "TOTALEXE = '12.000', TOTAL = '12.000' WHERE OrdrePas = 1"));
    enum class Leave { ClickOnTheNumberBox, KeypadNext };
    struct Case {
        const char* what;
        bool inCounter;
        Leave leave;
    };
    for (const Case& c : {Case{"counter, click", true, Leave::ClickOnTheNumberBox},
                          Case{"E - 2, click", false, Leave::ClickOnTheNumberBox},
                          Case{"E - 2, keypad", false, Leave::KeypadNext}}) {
        SCOPED_TRACE(c.what);
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        panel->callNumber(QStringLiteral("10"), 9); // her validated beam
        settle();
        ASSERT_EQ(panel->desk().performance().control, 1);
        QLineEdit* typed = nullptr;
        if (c.inCounter) {
            panel->TxExp[0]->setFocus();
            settle();
            QTest::mouseDClick(panel->TxExp[0], Qt::LeftButton);
            settle();
            ASSERT_TRUE(panel->FrND->isVisible());
            typed = panel->FrND->TxND[0];
        } else {
            typed = panel->TxJutges[1];
            typed->setFocus();
            settle();
        }
        ASSERT_EQ(QApplication::focusWidget(), typed);
        typeText(QStringLiteral("3"));
        prompter.clear();
        prompter.script({Answer::Cancel, Answer::Cancel});
        if (c.leave == Leave::ClickOnTheNumberBox)
            QTest::mouseClick(panel->TxNum, Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::KeypadModifier);
        settle();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().kind, PromptKind::YesNoCancel);
        if (c.inCounter) {
            EXPECT_FALSE(panel->FrND->isVisible());
            EXPECT_NE(panel->TxExp[0]->text(), QStringLiteral("04.000")) << "the counted D stands in the D box";
            typed = panel->TxExp[0];
        }
        EXPECT_EQ(QApplication::focusWidget(), typed);
        typeText(QStringLiteral("2"));
        EXPECT_EQ(typed->text(), QStringLiteral("2")); // taken again as a new visit: the text selected
        if (!c.inCounter) {
            EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("04.000")) << "nothing typed into D";
        }
        EXPECT_EQ(panel->desk().performance().num, 10);
        EXPECT_EQ(text(QStringLiteral("SELECT TOTAL FROM Rot WHERE OrdrePas = 1")), QStringLiteral("12.000"));
        QTest::keyClick(panel->TxNum, Qt::Key_Escape); // the stored score back
        settle();
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// A command refused while a score is being typed (first, last, previous or next apparatus by its
// button or by "/", no score) leaves the box being typed as it was: the deduction typed there
// next is checked and turned into a score as it is entered, and the validation stores what the
// marks give. On a computer whose jury is split the value is stored at once as well.
TEST_F(OrganizerEntryTest, AValueTypedAfterARefusedCommandIsCheckedAsItIsEntered)
{
    const struct {
        const char* what;
        int button; // the validation toolbar's button clicked, 0 for the key "/"
        bool splitJury;
    } cases[] = {
        {"first", 1, false},           {"last", 13, false},      {"previous apparatus", 5, false},
        {"next apparatus", 9, false},  {"\"/\"", 0, false},      {"no score", 17, false},
        {"split jury, first", 1, true}, {"split jury, \"/\"", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, TOTALEXE = NULL, "
                                "PANAL = NULL, TOTAL = NULL WHERE Num = 11"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Terra = NULL, Total = NULL WHERE Dorsal = 11"));
        // Split: this computer handles the D and both E judges, but not the whole jury.
        setting("TotJurat", c.splitJury ? QStringLiteral("0") : QString());
        setting("D1V", c.splitJury ? QStringLiteral("0") : QString());
        for (const char* function : {"D1", "E1", "E2"})
            setting(function, c.splitJury ? QStringLiteral("1") : QString());
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        TypedAhead keys;
        callByKeys(keys, panel, QStringLiteral("11")); // her beam
        keys.type(QStringLiteral("5"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("1")); // E - 1: a deduction
        keys.key(Qt::Key_Return);
        if (c.button == 0)
            keys.type(QStringLiteral("/"));
        else
            keys.click([panel, c] { return panel->TbAceptar->widgetForAction(panel->aceptarButton(c.button)); });
        keys.type(QStringLiteral("1")); // E - 2
        keys.key(Qt::Key_Return);
        keys.arrive();
        ASSERT_EQ(panel->desk().performance().num, 11) << "the command was refused";
        ASSERT_EQ(panel->desk().performance().aparell, 3);
        EXPECT_EQ(panel->TxJutges[1]->text(), QStringLiteral("09.000"));
        if (c.splitJury) {
            EXPECT_EQ(text(QStringLiteral("SELECT J2EXE FROM Rot WHERE Num = 11 AND Aparell = 3")), QStringLiteral("09.000"));
        } else {
            keys.key(Qt::Key_Return); // the penalty left empty
            keys.key(Qt::Key_Return); // the total: validated
            keys.arrive();
            EXPECT_EQ(text(QStringLiteral("SELECT J1EXE || ' ' || J2EXE || ' ' || TOTAL FROM Rot WHERE Num = 11 AND Aparell = 3")),
                      QStringLiteral("09.000 09.000 14.000"));
            EXPECT_EQ(text(QStringLiteral("SELECT Barra || '/' || Total FROM gim WHERE Dorsal = 11")), QStringLiteral("14.000/ 14.000"));
        }
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// On a computer typing only some judges' values, the values typed and saved leave nothing that
// keeps the organizer open: File > Exit, its key Ctrl+S, the toolbar's exit button and the close
// box (Alt+F4) close it, the values stored. A value whose save fails keeps it open and says so.
TEST_F(OrganizerEntryTest, AComputerOfASplitJuryClosesRightAfterSavingItsValues)
{
    enum class Way { Menu, Key, Button, CloseBox };
    const struct {
        const char* what;
        Way way;
        bool failing; // the second value typed, and its save refused by the file
    } cases[] = {{"File > Exit", Way::Menu, false},
                 {"Ctrl+S", Way::Key, false},
                 {"the exit button", Way::Button, false},
                 {"the close box", Way::CloseBox, false},
                 {"Ctrl+S over a value whose save fails", Way::Key, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, TOTALEXE = NULL, "
                                "PANAL = NULL, TOTAL = NULL WHERE Num = 11"));
        splitJury({"E1", "E2"});
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        TypedAhead keys;
        callByKeys(keys, panel, QStringLiteral("11")); // her beam
        keys.type(QStringLiteral("1"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("1"));
        if (!c.failing)
            keys.key(Qt::Key_Return);
        keys.arrive();
        ASSERT_EQ(text(QStringLiteral("SELECT J1EXE || ' ' || ifnull(J2EXE, '-') FROM Rot WHERE Num = 11 AND Aparell = 3")),
                  c.failing ? QStringLiteral("09.000 -") : QStringLiteral("09.000 09.000"))
            << "saved";
        if (c.failing)
            db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Rot BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        prompter.clear();
        prompter.script({Answer::Ok});
        switch (c.way) {
        case Way::Menu: {
            QMenu* file = w->findChild<QMenu*>(QStringLiteral("MnuFitxer"));
            ASSERT_NE(file, nullptr);
            file->popup(w->mapToGlobal(QPoint(0, 0)));
            settle();
            file->close();
            w->findChild<QAction*>(QStringLiteral("MnuFitxerSortir"))->trigger();
            break;
        }
        case Way::Key: keys.key(Qt::Key_S, Qt::ControlModifier); break;
        case Way::Button: w->mantenButton(29)->trigger(); break; // the bar may hold it in its overflow
        case Way::CloseBox:
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w->windowHandle());
            break;
        }
        keys.arrive();
        settle();
        const Form2* left = Form2::instance();
        if (c.failing) {
            EXPECT_TRUE(left != nullptr && left->isVisible()) << "kept open";
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
            db->exec(QStringLiteral("DROP TRIGGER refuse"));
        } else {
            EXPECT_TRUE(left == nullptr || !left->isVisible()) << "closed";
            EXPECT_TRUE(prompter.asked().isEmpty());
            EXPECT_EQ(text(QStringLiteral("SELECT J1EXE || ' ' || J2EXE || ' ' || Control FROM Rot WHERE Num = 11 AND Aparell = 3")),
                      QStringLiteral("09.000 09.000 0"));
        }
        if (Form2* open = Form2::instance()) {
            open->close();
            settle();
            if (Form2::instance() == open)
                delete open;
            settle();
        }
    }
}

// A validated score changed in the entry, and another gymnast's row taken in the list (a click,
// or Down with the list focused): the question asks; Cancel ("go on typing") puts the list back on
// the row of the gymnast the entry still holds, alone selected, and the typing goes on; No and Yes
// let the move call the other gymnast. The list never shows one gymnast while the entry holds
// another.
TEST_F(OrganizerEntryTest, AMoveInTheListOverAChangedScoreKeepsTheListOnTheEntrysGymnast)
{
    struct Case {
        const char* what;
        bool byKey;
        Answer answer;
        qint64 calledAfter;
    };
    for (const Case& c : {Case{"click, Cancel", false, Answer::Cancel, 10}, Case{"Down, Cancel", true, Answer::Cancel, 10},
                          Case{"click, Yes", false, Answer::Yes, 11}, Case{"Down, No", true, Answer::No, 11}}) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '04.000', J1EXE = '08.000', J2EXE = '08.000', "
                                "TOTALEXE = '12.000', TOTAL = '12.000' WHERE OrdrePas = 1"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        panel->callNumber(QStringLiteral("10"), 9); // her validated beam
        settle();
        ASSERT_EQ(panel->desk().performance().control, 1);
        QTableView* list = w->SgGim();
        auto rowOf = [list](qint64 number) {
            for (int r = 0; r < list->model()->rowCount(); ++r)
                if (list->model()->index(r, ColNumber).data().toLongLong() == number)
                    return r;
            return -1;
        };
        const int hers = rowOf(10);
        const int other = rowOf(11);
        ASSERT_GE(hers, 0);
        ASSERT_GE(other, 0);
        if (c.byKey) {
            // The list focused with the change typed (its validate command off): Down moves on.
            list->setCurrentIndex(list->model()->index(hers, ColName));
            settle();
        }
        QLineEdit* typed = panel->TxJutges[1];
        typed->setFocus();
        settle();
        typeText(QStringLiteral("3"));
        prompter.clear();
        prompter.script({c.answer, c.answer});
        TypedAhead keys;
        if (c.byKey) {
            list->setFocus();
            keys.key(hers < other ? Qt::Key_Down : Qt::Key_Up);
        } else {
            keys.click([list] { return list->viewport(); },
                       [list, other](QWidget*) { return list->visualRect(list->currentIndex().siblingAtRow(other)).center(); });
        }
        keys.arrive();
        settle();
        ASSERT_GE(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().kind, PromptKind::YesNoCancel);
        EXPECT_EQ(panel->desk().performance().num, c.calledAfter);
        const int shown = rowOf(c.calledAfter);
        EXPECT_EQ(list->currentIndex().row(), shown);
        QList<int> selected;
        for (const QModelIndex& i : list->selectionModel()->selectedRows())
            selected << i.row();
        EXPECT_EQ(selected, QList<int>{shown});
        if (c.answer == Answer::Cancel) {
            EXPECT_EQ(QApplication::focusWidget(), typed);
            EXPECT_TRUE(panel->desk().notaModificada());
            QTest::keyClick(panel->TxNum, Qt::Key_Escape); // the stored score back
            settle();
        }
        EXPECT_EQ(text(QStringLiteral("SELECT TOTAL FROM Rot WHERE OrdrePas = 1")) == QStringLiteral("12.000"),
                  c.answer != Answer::Yes);
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// The element counter takes the focus from the D box: the D box's leave step runs as it opens
// (its check, and its caption back to black), whether Enter or a double click opened it, and on
// a locked row too, whose counter hands the focus to E - 1 alone.
TEST_F(OrganizerEntryTest, OpeningTheElementCounterLeavesTheDBox)
{
    const auto red = [](const QLabel* caption) { return caption->palette().color(QPalette::WindowText) == QColor(255, 0, 0); };
    enum class Open { EnterOnEmptyD, DoubleClickOnTypedD, DoubleClickOnLockedRow };
    for (const Open way : {Open::EnterOnEmptyD, Open::DoubleClickOnTypedD, Open::DoubleClickOnLockedRow}) {
        SCOPED_TRACE(static_cast<int>(way));
        const bool locked = way == Open::DoubleClickOnLockedRow;
        setting("NoModificarNotes", locked ? QStringLiteral("True") : QString());
        db->exec(locked ? QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '04.000', J1EXE = '08.000', "
                                         "J2EXE = '08.000', TOTALEXE = '12.000', TOTAL = '12.000' WHERE OrdrePas = 1")
                        : QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, "
                                         "TOTALEXE = NULL, TOTAL = NULL WHERE OrdrePas = 1"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        panel->callNumber(QStringLiteral("10"), 9); // her beam
        settle();
        ASSERT_EQ(panel->desk().performance().aparell, 3);
        panel->TxExp[0]->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
        ASSERT_TRUE(red(panel->LbExp));
        if (way == Open::EnterOnEmptyD) {
            enter();
        } else {
            if (way == Open::DoubleClickOnTypedD)
                typeText(QStringLiteral("4.5"));
            QTest::mouseDClick(panel->TxExp[0], Qt::LeftButton);
            settle();
        }
        ASSERT_TRUE(panel->FrND->isVisible());
        ASSERT_EQ(panel->FrND->locked(), locked);
        EXPECT_FALSE(red(panel->LbExp));
        if (way == Open::DoubleClickOnTypedD) {
            EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("04.500")) << "the D box's check ran";
        }
        if (locked) {
            QTest::mouseClick(panel->FrND->LbND[9], Qt::LeftButton);
            settle();
            EXPECT_EQ(QApplication::focusWidget(), panel->TxJutges[0]);
            EXPECT_TRUE(red(panel->LbJutges[0]));
            EXPECT_FALSE(red(panel->LbExp)) << "one caption in red, that of the box with the focus";
        }
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
    setting("NoModificarNotes", QString());
}

// The element counter closed by "+" (keypad or main keyboard), by Enter in its last box or by a
// click on its "x": the counted D goes into the D box and the focus on to the first E box;
// nothing is validated, and nothing is asked, also with the question before a validation on.
TEST_F(OrganizerEntryTest, TheElementCounterClosesWithoutValidating)
{
    setting("Solicitar", QStringLiteral("1"));
    enum class Close { KeypadPlus, Plus, EnterInLastBox, ClickX };
    for (const Close way : {Close::KeypadPlus, Close::Plus, Close::EnterInLastBox, Close::ClickX}) {
        SCOPED_TRACE(static_cast<int>(way));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        callByNumber(panel, QStringLiteral("10"));
        ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
        enter(); // an empty D on beam opens the counter
        ASSERT_TRUE(panel->FrND->isVisible());
        typeText(QStringLiteral("2"));
        enter();
        typeText(QStringLiteral("1"));
        prompter.clear();
        switch (way) {
        case Close::KeypadPlus:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
            break;
        case Close::Plus:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
            break;
        case Close::EnterInLastBox:
            panel->FrND->TxND[8]->setFocus();
            settle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case Close::ClickX:
            QTest::mouseClick(panel->FrND->LbND[9], Qt::LeftButton);
            break;
        }
        settle();
        EXPECT_FALSE(panel->FrND->isVisible());
        EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("00.400"));
        EXPECT_EQ(QApplication::focusWidget(), panel->TxJutges[0]);
        EXPECT_TRUE(prompter.asked().empty());
        EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 10 AND Aparell = 3")).toInt(), 0);
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// Every press on a counter's caption counts, however quickly it follows the one before (the
// platform makes a double click of a quick second press): "D" three times 80 ms apart counts 3,
// "C" four times at 100 ms 4, "R." twice at 100 ms 0.60, the right button twice quickly on "A"
// from 2 leaves it empty; "x" then builds the D of every press.
TEST_F(OrganizerEntryTest, EveryQuickPressOnACounterCaptionCounts)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    TypedAhead keys;
    ASSERT_NO_FATAL_FAILURE(openCounterOnHerBeam(w, panel, keys));
    const struct {
        const char* what;
        int caption;
        int presses;
        int gapMs;
        Qt::MouseButton button;
        int box;
        const char* shows;
    } cases[] = {
        {"A twice", 0, 2, 300, Qt::LeftButton, 0, "2"},
        {"A twice quickly with the right button", 0, 2, 90, Qt::RightButton, 0, ""},
        {"D three times 80 ms apart", 3, 3, 80, Qt::LeftButton, 3, "3"},
        {"C four times at 100 ms", 2, 4, 100, Qt::LeftButton, 2, "4"},
        {"R. twice at 100 ms", 7, 2, 100, Qt::LeftButton, 7, "0.60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quickPresses(panel->FrND->LbND[static_cast<size_t>(c.caption)], c.presses, c.gapMs, c.button);
        settle();
        EXPECT_EQ(panel->FrND->TxND[static_cast<size_t>(c.box)]->text(), QString::fromLatin1(c.shows));
    }
    quickPresses(panel->FrND->LbND[9], 1, 0); // "x"
    settle();
    EXPECT_FALSE(panel->FrND->isVisible());
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("03.000")) << "1.2 + 1.2 + 0.6";

}

// The counter's bonus boxes show their four characters whole ("0.10", not "10"): pressed on
// their captions, and typed; the counted D takes them as they stand.
TEST_F(OrganizerEntryTest, TheElementCounterShowsEachBonusWhole)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    TypedAhead keys;
    ASSERT_NO_FATAL_FAILURE(openCounterOnHerBeam(w, panel, keys));
    QLineEdit* rc = panel->FrND->TxND[7];
    QLineEdit* ve = panel->FrND->TxND[8];
    keys.click([panel] { return panel->FrND->LbND[10]; }); // C.
    keys.click([panel] { return panel->FrND->LbND[8]; });  // V.E.
    keys.arrive();
    EXPECT_EQ(rc->text(), QStringLiteral("0.50"));
    EXPECT_TRUE(showsWhole(rc));
    EXPECT_EQ(ve->text(), QStringLiteral("0.10"));
    EXPECT_TRUE(showsWhole(ve));
    ASSERT_EQ(QApplication::focusWidget(), ve);
    keys.type(QStringLiteral("0,25")); // over the whole text, selected
    keys.arrive();
    EXPECT_EQ(ve->text(), QStringLiteral("0.25"));
    EXPECT_TRUE(showsWhole(ve));
    keys.key(Qt::Key_Return); // the last box's Enter closes the counter
    keys.arrive();
    EXPECT_FALSE(panel->FrND->isVisible());
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("00.750"));
}

// A validation with the element counter open closes it first, as its "x" does: the counted D
// goes into the D box and the total follows it before anything is asked or stored. Every way
// to validate: the validate button, a click on the list, on the number box, a menu's key, Enter
// in the total box; on a validated score counted again (one B more) and on a pending one whose
// D is counted only.
TEST_F(OrganizerEntryTest, AValidationClosesTheOpenElementCounterFirst)
{
    setting("Solicitar", QStringLiteral("1"));
    enum class Way { Button, ListClick, NumberBox, MenuKey, EnterInTotal };
    const struct {
        Way way;
        bool validatedBefore;
    } cases[] = {
        {Way::Button, true},      {Way::ListClick, true}, {Way::NumberBox, true}, {Way::MenuKey, true},
        {Way::EnterInTotal, true}, {Way::Button, false},  {Way::ListClick, false}, {Way::NumberBox, false},
        {Way::MenuKey, false},     {Way::EnterInTotal, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(c.way) << (c.validatedBefore ? " validated" : " pending"));
        // Her beam: E 9.000; validated with D 0.500 (two A and one C), or pending with no D.
        db->exec(c.validatedBefore
                     ? QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '00.500', J1EXE = '09.000', J2EXE = '09.000', "
                                      "TOTALEXE = '09.000', TOTAL = '09.500', A = '2', B = NULL, C = '1' WHERE Num = 10 AND Aparell = 3")
                     : QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = '09.000', J2EXE = '09.000', "
                                      "TOTALEXE = NULL, TOTAL = NULL, A = NULL, B = NULL, C = NULL WHERE Num = 10 AND Aparell = 3"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = ?, Total = ? WHERE Dorsal = 10"),
                 {c.validatedBefore ? QVariant(QStringLiteral("09.500")) : QVariant(),
                  c.validatedBefore ? QVariant(QStringLiteral(" 09.500")) : QVariant()});
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        panel->callNumber(QStringLiteral("10"), ColBeam); // her beam
        settle();
        ASSERT_EQ(panel->desk().performance().aparell, 3);
        panel->TxExp[0]->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
        TypedAhead keys;
        if (c.validatedBefore) {
            // Counted again: one B more, by a click on its caption.
            QTest::mouseDClick(panel->TxExp[0], Qt::LeftButton);
            settle();
            ASSERT_TRUE(panel->FrND->isVisible());
            keys.click([panel] { return panel->FrND->LbND[1]; });
        } else {
            keys.key(Qt::Key_Return); // an empty D opens the counter
            keys.type(QStringLiteral("2")); // two A
            keys.key(Qt::Key_Return);
            keys.type(QStringLiteral("1")); // one B
        }
        keys.arrive();
        ASSERT_TRUE(panel->FrND->isVisible());
        prompter.clear();
        // A way out of a validated score changed asks first (validate it); then the question
        // before a validation.
        const bool leaving = c.way == Way::ListClick || c.way == Way::NumberBox || c.way == Way::MenuKey;
        prompter.script(c.validatedBefore && leaving ? QList<Answer>{Answer::Yes, Answer::Ok} : QList<Answer>{Answer::Ok});
        switch (c.way) {
        case Way::Button:
            keys.click([panel] { return panel->TbAceptar->widgetForAction(panel->aceptarButton(7)); });
            break;
        case Way::ListClick:
            // Her own row, on the cell the list shows current (her beam).
            keys.click([w] { return w->SgGim()->viewport(); },
                       [w](QWidget*) { return w->SgGim()->visualRect(w->SgGim()->currentIndex()).center(); });
            break;
        case Way::NumberBox:
            keys.click([panel] { return panel->TxNum; });
            break;
        case Way::MenuKey:
            keys.key(Qt::Key_F5);
            break;
        case Way::EnterInTotal:
            keys.click([panel] { return panel->TxNota[0]; });
            keys.key(Qt::Key_Return);
            break;
        }
        keys.arrive();
        const QString total = c.validatedBefore ? QStringLiteral("09.700") : QStringLiteral("09.400");
        EXPECT_FALSE(panel->FrND->isVisible());
        ASSERT_FALSE(prompter.asked().isEmpty());
        EXPECT_TRUE(prompter.asked().last().text.endsWith(QStringLiteral(" : ") + total)) << prompter.asked().last().text.toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT Control FROM Rot WHERE Num = 10 AND Aparell = 3")), QStringLiteral("1"));
        EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 3")),
                  c.validatedBefore ? QStringLiteral("00.700") : QStringLiteral("00.400"));
        EXPECT_EQ(text(QStringLiteral("SELECT TOTAL FROM Rot WHERE Num = 10 AND Aparell = 3")), total);
        EXPECT_EQ(text(QStringLiteral("SELECT B FROM Rot WHERE Num = 10 AND Aparell = 3")), QStringLiteral("1"));
        EXPECT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 10")), total);
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// --- The list toolbar's first rule and the list after deletions and renumbering ---

// With a score being typed, every way to a command of the list toolbar only validates it: the
// order keys (Ctrl+N, Ctrl+T), the View menu's order item, the toolbar's order button and F5 (the
// list's layout) leave the order, the marks and the layout as they were.
TEST_F(OrganizerEntryTest, ACommandOfTheListToolbarOnlyValidatesTheScoreBeingTyped)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    const QString order = state().OrdreLlistat;
    const bool layout = w->mantenButton(11)->isChecked();
    const struct {
        const char* way;
        const char* number;
        int aparell;
        std::function<void()> command;
    } cases[] = {
        {"Ctrl+N", "10", 3, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier); }},
        {"the View menu's order by total", "11", 3, [w] { w->menuItem(QStringLiteral("MnuOpcionsOrdre6"))->trigger(); }},
        {"the toolbar's order button", "10", 4, [w] { w->mantenButton(18)->trigger(); }},
        {"F5", "11", 4, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        ASSERT_NO_FATAL_FAILURE(typeScoreBeingTyped(panel, c.number, c.aparell));
        c.command();
        settle();
        EXPECT_TRUE(validated(c.number, c.aparell)) << "the score is validated";
        EXPECT_EQ(state().OrdreLlistat, order);
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(w->mantenButton(15 + i)->isChecked(), order.contains(QChar(u'0' + i))) << i;
            EXPECT_EQ(w->menuItem(QStringLiteral("MnuOpcionsOrdre%1").arg(i))->isChecked(), order.contains(QChar(u'0' + i))) << i;
        }
        EXPECT_EQ(w->mantenButton(11)->isChecked(), layout);
    }
}

// The menu keys of the commands that are no toolbar button keep the toolbar's first rule too:
// with a score being typed, Ctrl+V (verify results), Ctrl+R (renumber), F9 (locator), F11 (public
// display) and F12 (options), typed with no pause, only validate it; once it is stored, the same
// key runs its command.
TEST_F(OrganizerEntryTest, TheMenuKeysOnlyValidateTheScoreBeingTyped)
{
    int checks = 0, options = 0, shown = 0;
    organizerWindows().resultCheck = [&checks](QWidget*) { ++checks; };
    organizerWindows().organizerOptions = [&options](QWidget*, int) {
        ++options;
        return false;
    };
    organizerWindows().createPublicDisplay = [&shown](QWidget*) {
        struct Counted : PublicDisplay {
            int* shown;
            explicit Counted(int* s) : shown(s) {}
            void show() override { ++*shown; }
        };
        return std::unique_ptr<PublicDisplay>(std::make_unique<Counted>(&shown));
    };
    gymnast(12, QStringLiteral("Sala, Carla"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
    rot(12, QStringLiteral("Sala, Carla"), 3, 5, {{"Control", 0}});
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    QAction* locator = w->menuItem(QStringLiteral("MnuOpcionsNum"));
    ASSERT_NE(locator, nullptr);
    const struct {
        const char* key;
        Qt::Key k;
        Qt::KeyboardModifiers modifiers;
        const char* number;
        int aparell;
        std::function<int()> runs; // how many times the command ran
    } cases[] = {
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "10", 3, [&checks] { return checks; }},
        {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, "11", 3, [this] { return static_cast<int>(prompter.asked().size()); }},
        {"F11", Qt::Key_F11, Qt::NoModifier, "10", 4, [&shown] { return shown; }},
        {"F12", Qt::Key_F12, Qt::NoModifier, "11", 4, [&options] { return options; }},
        // With an order of passage and a jury the locator stays on: F9 stores it on and goes to
        // the number box.
        {"F9", Qt::Key_F9, Qt::NoModifier, "12", 3, [locator] {
             EXPECT_TRUE(locator->isChecked());
             return Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("Localitzar")).isEmpty() ? 0 : 1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NO_FATAL_FAILURE(typeScoreBeingTyped(panel, c.number, c.aparell));
        prompter.clear();
        prompter.script({Answer::No});
        const int before = c.runs();
        test::TypedAhead typed;
        typed.key(c.k, c.modifiers);
        typed.arrive();
        settle();
        EXPECT_TRUE(validated(c.number, c.aparell)) << "the score is validated";
        EXPECT_FALSE(panel->hasPendingScore());
        EXPECT_EQ(c.runs(), before) << "the command did not run";
        typed.key(c.k, c.modifiers);
        typed.arrive();
        settle();
        EXPECT_GT(c.runs(), before) << "with nothing typed the key runs its command";
        w->activateWindow();
        settle();
    }
}

// F11 hands the entry panel's performance to the public display; while the panel is hidden (the
// gymnast is scored in the list, her apparatus having no D-1 judge) there is none and the
// display stays as it is.
TEST_F(OrganizerEntryTest, F11ShowsTheDisplayOnlyWithThePanelsPerformance)
{
    int shown = 0;
    std::vector<std::pair<int, int>> handed; // number and apparatus handed to the display
    organizerWindows().createPublicDisplay = [&shown, &handed](QWidget*) {
        struct Counted : PublicDisplay {
            int* shown;
            std::vector<std::pair<int, int>>* handed;
            Counted(int* s, std::vector<std::pair<int, int>>* h) : shown(s), handed(h) {}
            void show() override { ++*shown; }
            void showPerformance(int number, int aparell) override { handed->push_back({number, aparell}); }
        };
        return std::unique_ptr<PublicDisplay>(std::make_unique<Counted>(&shown, &handed));
    };
    // Vault has no judges: her performance there is scored in the list.
    gymnast(12, QStringLiteral("Sala, Carla"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
    rot(12, QStringLiteral("Sala, Carla"), 1, 5, {{"Control", 0}});
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    const struct {
        const char* number;
        bool panelShown;
    } cases[] = {{"12", false}, {"11", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        callByNumber(panel, QString::fromLatin1(c.number));
        settle();
        ASSERT_EQ(panel->FrNotes->isVisible(), c.panelShown);
        shown = 0;
        handed.clear();
        test::TypedAhead typed;
        typed.key(Qt::Key_F11);
        typed.arrive();
        settle();
        EXPECT_EQ(shown > 0, c.panelShown);
        if (c.panelShown) {
            ASSERT_FALSE(handed.empty());
            EXPECT_EQ(handed.back(), std::make_pair(11, 3)) << "her beam performance";
        } else {
            EXPECT_TRUE(handed.empty()) << "nothing handed to the display";
        }
        w->activateWindow();
        settle();
    }
}

// Button 27 (tasks) and its menu item over a changed validated score: "Cancel: go on typing"
// leaves the tasks tab as it was and the focus in the box being typed.
TEST_F(OrganizerEntryTest, TheTasksButtonAfterCancelGoesOnTyping)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("PnClas"));
    ASSERT_NE(tabs, nullptr);
    score(panel, QStringLiteral("10"), QStringLiteral("4,5"), QStringLiteral("1.2"), QStringLiteral("1"));
    ASSERT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 10 AND Aparell = 3")).toInt(), 1);
    for (QAction* command : {w->mantenButton(27), w->menuItem(QStringLiteral("MnuOpcionsTasques"))}) {
        SCOPED_TRACE(command->objectName().toStdString());
        panel->callNumber(QStringLiteral("10"), 9);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
        typeText(QStringLiteral("2"));
        const bool tab = tabs->isTabVisible(1);
        const bool pressed = w->mantenButton(27)->isChecked();
        prompter.clear();
        prompter.script({Answer::Cancel});
        command->trigger();
        settle();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::YesNoCancel);
        EXPECT_EQ(tabs->isTabVisible(1), tab);
        EXPECT_EQ(w->mantenButton(27)->isChecked(), pressed);
        EXPECT_EQ(w->menuItem(QStringLiteral("MnuOpcionsTasques"))->isChecked(), pressed);
        EXPECT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
        EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("02.000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
    }
    // With nothing typed the button shows or hides the tab.
    const bool tab = tabs->isTabVisible(1);
    w->mantenButton(27)->trigger();
    settle();
    EXPECT_NE(tabs->isTabVisible(1), tab);
    EXPECT_EQ(w->mantenButton(27)->isChecked(), !tab);
}

// Deleting the list's last row calls the gymnast now last, the first row the gymnast now first,
// whatever the next performance of the order of passage is.
TEST_F(OrganizerEntryTest, DeletingTheLastOrFirstRowCallsTheGymnastNowThere)
{
    gymnast(12, QStringLiteral("Sala, Carla"), {{"Categoria", QStringLiteral("Aleví")}});
    gymnast(13, QStringLiteral("Vidal, Dolors"), {{"Categoria", QStringLiteral("Aleví")}});
    rot(12, QStringLiteral("Sala, Carla"), 3, 5, {{"Control", 0}});
    rot(13, QStringLiteral("Vidal, Dolors"), 3, 6, {{"Control", 0}});
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1 WHERE Num = 11"));
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    const struct {
        const char* deleted;
        const char* called; // the row now there
    } cases[] = {{"13", "12"}, {"10", "11"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        ASSERT_TRUE(w->selectNumber(QString::fromLatin1(c.deleted)));
        settle();
        ASSERT_EQ(panel->desk().performance().num, QString::fromLatin1(c.deleted).toInt());
        prompter.clear();
        prompter.script({Answer::Yes});
        w->menuItem(QStringLiteral("MnuEditarEsborrar"))->trigger();
        settle();
        ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE Dorsal = ?"), {QString::fromLatin1(c.deleted).toInt()}).toInt(), 0);
        EXPECT_EQ(w->currentNumber(), QString::fromLatin1(c.called));
        ASSERT_TRUE(panel->desk().hasPerformance());
        EXPECT_EQ(panel->desk().performance().num, QString::fromLatin1(c.called).toInt());
        EXPECT_EQ(panel->TxNum->text(), QString::fromLatin1(c.called));
    }
}

// A gymnast deleted from the middle of the list, the list maximised over the entry: the number
// band leaves her for the gymnast of the row that took her place, and shows her no more once
// the score panel is shown again.
TEST_F(OrganizerEntryTest, TheNumberBandLeavesAGymnastDeletedFromTheList)
{
    gymnast(12, QStringLiteral("Sala, Carla"), {{"Categoria", QStringLiteral("Aleví")}});
    gymnast(13, QStringLiteral("Vidal, Dolors"), {{"Categoria", QStringLiteral("Aleví")}});
    rot(12, QStringLiteral("Sala, Carla"), 3, 5, {{"Control", 0}});
    rot(13, QStringLiteral("Vidal, Dolors"), 3, 6, {{"Control", 0}});
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    w->menuItem(QStringLiteral("MnuOpcionsLlistat"))->trigger();
    settle();
    ASSERT_FALSE(panel->FrNotes->isVisible());
    ASSERT_TRUE(w->selectNumber(QStringLiteral("12")));
    settle();
    ASSERT_EQ(panel->LbNom->text(), QStringLiteral("12   Sala, Carla"));
    prompter.clear();
    prompter.script({Answer::Yes});
    QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
    settle();
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim WHERE Dorsal = 12")).toInt(), 0);
    EXPECT_EQ(w->currentNumber(), QStringLiteral("13"));
    EXPECT_EQ(panel->LbNom->text(), QStringLiteral("13   Vidal, Dolors"));

    w->menuItem(QStringLiteral("MnuOpcionsLlistat"))->trigger();
    settle();
    ASSERT_TRUE(panel->FrNotes->isVisible());
    EXPECT_FALSE(panel->LbNom->text().contains(QStringLiteral("Sala"))) << panel->LbNom->text().toStdString();
}

// After renumbering, the performance loaded keeps what is typed in it under its gymnast's new
// number and is validated as it is; the score log and its Enter follow the new numbers. A
// performance that has left the order of passage is refused in the user's language.
TEST_F(OrganizerEntryTest, AfterRenumberingTheEntryAndTheLogTakeTheNewNumbers)
{
    for (const auto& [from, to] : {std::pair{10, 21}, {11, 20}}) {
        db->exec(QStringLiteral("UPDATE gim SET Dorsal = ? WHERE Dorsal = ?"), {to, from});
        db->exec(QStringLiteral("UPDATE Rot SET Num = ? WHERE Num = ?"), {to, from});
    }
    setting("RegistreNotes", QStringLiteral("True"));
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    auto* log = w->findChild<QTableView*>(QStringLiteral("SgRot"));
    ASSERT_TRUE(log && log->isVisible());
    // Puig (21) validated on beam, then Roca (20) typed and not validated.
    score(panel, QStringLiteral("21"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 21 AND Aparell = 3")).toInt(), 1);
    callByNumber(panel, QStringLiteral("20"));
    typeText(QStringLiteral("4,5"));
    enter();

    // The renumbering reached with the score still typed (after an import run that read rows;
    // Ctrl+R itself would only validate it).
    prompter.clear();
    prompter.script({Answer::Yes});
    w->MnuEditarRenumerar_Click();
    settle();
    ASSERT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 10")), QStringLiteral("Puig, Anna"));
    ASSERT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 11")), QStringLiteral("Roca, Berta"));
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
    EXPECT_EQ(panel->LbNom->text(), QStringLiteral("11   Roca, Berta"));
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("04.500")) << "what was typed stays";
    ASSERT_EQ(log->model()->rowCount(), 1);
    EXPECT_EQ(log->model()->index(0, 4).data().toString(), QStringLiteral("10"));

    // The typed score goes on and is validated on her row.
    panel->TxJutges[0]->setFocus();
    settle();
    typeText(QStringLiteral("1.2"));
    enter();
    typeText(QStringLiteral("1"));
    enter();
    prompter.clear();
    enter();
    enter();
    EXPECT_TRUE(prompter.asked().isEmpty()) << (prompter.asked().isEmpty() ? "" : prompter.asked()[0].text.toStdString());
    EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 11 AND Aparell = 3")).toInt(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT TOTAL FROM Rot WHERE Num = 11 AND Aparell = 3")), QStringLiteral("13.400"));

    // Enter on the log's row of Puig calls her by her new number.
    ASSERT_EQ(log->model()->rowCount(), 2);
    log->setFocus();
    log->setCurrentIndex(log->model()->index(1, 4));
    ASSERT_EQ(log->model()->index(1, 4).data().toString(), QStringLiteral("10"));
    QTest::keyClick(log, Qt::Key_Return);
    settle();
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("10"));
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, 10);
    EXPECT_EQ(panel->desk().performance().aparell, 3);

    // Her number changed in its cell, the list maximised: the entry follows her as well.
    QAction* layout = w->menuItem(QStringLiteral("MnuOpcionsLlistat"));
    layout->trigger();
    settle();
    RowTableModel& list = w->gymnasts();
    const int row = list.findRow(ColNumber, 10);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(list.setData(list.index(row, ColNumber), 40));
    list.postAll();
    settle();
    ASSERT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 40")), QStringLiteral("Puig, Anna"));
    EXPECT_EQ(panel->desk().performance().num, 40);
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("40"));
    EXPECT_EQ(log->model()->index(1, 4).data().toString(), QStringLiteral("40"));
    layout->trigger();
    settle();

    // Her floor row taken away meanwhile (another computer): the refusal says why, in Catalan.
    callByNumber(panel, QStringLiteral("40"));
    ASSERT_EQ(panel->desk().performance().aparell, 4);
    panel->TxExp[0]->setFocus(); // back from the maximised list the call leaves the number box the focus
    settle();
    typeText(QStringLiteral("5"));
    enter();
    db->exec(QStringLiteral("DELETE FROM Rot WHERE Num = 40 AND Aparell = 4"));
    prompter.clear();
    typeText(QStringLiteral("1"));
    enter();
    typeText(QStringLiteral("1"));
    enter();
    enter();
    enter();
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_TRUE(prompter.asked().constLast().text.contains(QStringLiteral("L'actuació ja no és a l'Ordre de Pas.")))
        << prompter.asked().constLast().text.toStdString();
}

// A renumbering that gives the loaded gymnast's old number to another gymnast: the entry keeps
// her own name under her new number, in the strip and in the performance it validates.
TEST_F(OrganizerEntryTest, AfterRenumberingTheEntryKeepsItsGymnastsName)
{
    const struct {
        const char* called;
        const char* strip; // the loaded gymnast under her new number
        const char* name;
    } cases[] = {{"10", "11   Puig, Anna", "Puig, Anna"}, {"11", "12   Roca, Berta", "Roca, Berta"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.called);
        db->exec(QStringLiteral("DELETE FROM gim WHERE cognoms = 'Abad, Zoe'"));
        db->exec(QStringLiteral("UPDATE gim SET Dorsal = 10 WHERE cognoms = 'Puig, Anna'"));
        db->exec(QStringLiteral("UPDATE gim SET Dorsal = 11 WHERE cognoms = 'Roca, Berta'"));
        db->exec(QStringLiteral("UPDATE Rot SET Num = CASE Nom WHEN 'Puig, Anna' THEN 10 ELSE 11 END"));
        // Renumbered first by name, she takes 10 and moves everyone else up by one.
        gymnast(12, QStringLiteral("Abad, Zoe"), {{"Categoria", QStringLiteral("Aleví")}});
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        callByNumber(panel, QString::fromLatin1(c.called));
        ASSERT_TRUE(panel->desk().hasPerformance());
        prompter.clear();
        prompter.script({Answer::Yes});
        w->MnuEditarRenumerar_Click();
        settle();
        ASSERT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 10")), QStringLiteral("Abad, Zoe"));
        EXPECT_EQ(panel->LbNom->text(), QString::fromUtf8(c.strip));
        ASSERT_TRUE(panel->desk().hasPerformance());
        EXPECT_EQ(panel->desk().performance().nom, QString::fromUtf8(c.name));
        w->close();
        settle();
    }
}

// "*" and "-" (and the previous and next gymnast buttons) with a score typed validate it, then
// move. A validation that stops there keeps the gymnast and drops the request: the keys and
// buttons ask anew, and the next validation, in manual passing, leaves her where she is. A
// computer typing only some judges' values saves them and moves as asked.
TEST_F(OrganizerEntryTest, APreviousOrNextRequestGoesWithItsValidationOrIsDropped)
{
    enum class Start { Score, EWithoutD, DAlone, ValidatedChanged, SomeJudges };
    enum class Request { KeypadNext, KeypadPrevious, NextButton, PreviousButton };
    struct Case {
        const char* what;
        Start start;
        Request request;
        bool verify; // "ask to verify results"
        bool failingStore;
        PromptKind asked;
        Answer answer;
    };
    const Case cases[] = {
        {"Cancel at the verification, keypad -", Start::Score, Request::KeypadNext, true, false, PromptKind::OkCancel, Answer::Cancel},
        {"Cancel at the verification, next button", Start::Score, Request::NextButton, true, false, PromptKind::OkCancel, Answer::Cancel},
        {"Cancel at the verification, keypad *", Start::Score, Request::KeypadPrevious, true, false, PromptKind::OkCancel, Answer::Cancel},
        {"Yes at the missing D, previous button", Start::EWithoutD, Request::PreviousButton, false, false, PromptKind::YesNo, Answer::Yes},
        {"No at the missing E, keypad -", Start::DAlone, Request::KeypadNext, false, false, PromptKind::YesNo, Answer::No},
        {"Cancel at the changed score, keypad -", Start::ValidatedChanged, Request::KeypadNext, false, false, PromptKind::YesNoCancel, Answer::Cancel},
        {"a failed store, keypad -", Start::Score, Request::KeypadNext, false, true, PromptKind::Error, Answer::Ok},
        {"some judges' values, keypad -", Start::SomeJudges, Request::KeypadNext, false, false, PromptKind::Information, Answer::Ok},
        {"some judges' values, previous button", Start::SomeJudges, Request::PreviousButton, false, false, PromptKind::Information, Answer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, TOTALEXE = NULL, "
                                "PANAL = NULL, TOTAL = NULL"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Terra = NULL, Total = NULL"));
        const bool back = c.request == Request::KeypadPrevious || c.request == Request::PreviousButton;
        // Her beam: gymnast 11 (place 2) for a previous request, 10 (place 1) for a next one.
        const int num = back ? 11 : 10;
        const int place = back ? 2 : 1;
        const int target = back ? 1 : 2;
        if (c.start == Start::ValidatedChanged)
            db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '04.000', J1EXE = '08.000', J2EXE = '08.000', "
                                    "TOTALEXE = '12.000', TOTAL = '12.000' WHERE OrdrePas = ?"),
                     {place});
        const bool someJudges = c.start == Start::SomeJudges;
        setting("Solicitar", c.verify ? QStringLiteral("1") : QStringLiteral("0"));
        setting("TotJurat", someJudges ? QStringLiteral("0") : QString());
        setting("D1V", someJudges ? QStringLiteral("0") : QString());
        setting("E1", someJudges ? QStringLiteral("1") : QString());
        setting("E2", someJudges ? QStringLiteral("1") : QString());
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        TypedAhead keys;
        auto request = [&] {
            switch (c.request) {
            case Request::KeypadNext: keys.key(Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-")); break;
            case Request::KeypadPrevious: keys.key(Qt::Key_Asterisk, Qt::KeypadModifier, QStringLiteral("*")); break;
            case Request::NextButton:
            case Request::PreviousButton: {
                const int button = c.request == Request::NextButton ? 11 : 3;
                keys.click([panel, button] { return panel->TbAceptar->widgetForAction(panel->aceptarButton(button)); });
                break;
            }
            }
            keys.arrive();
        };
        auto shownPlace = [panel] { return panel->desk().hasPerformance() ? panel->desk().performance().ordrepas.value_or(0) : 0; };
        // Her number and the beam button: her beam, validated or not.
        keys.click([panel] { return panel->TxNum; });
        keys.key(Qt::Key_Home);
        keys.key(Qt::Key_End, Qt::ShiftModifier);
        keys.type(QString::number(num));
        keys.click([panel] { return panel->TbAparells->widgetForAction(panel->apparatusButton(3)); });
        keys.arrive();
        ASSERT_EQ(shownPlace(), place);
        switch (c.start) {
        case Start::Score:
        case Start::ValidatedChanged:
            keys.type(QStringLiteral("5"));
            keys.key(Qt::Key_Return);
            keys.type(QStringLiteral("1"));
            keys.key(Qt::Key_Return);
            keys.type(QStringLiteral("1"));
            break;
        case Start::EWithoutD:
            keys.click([panel] { return panel->TxJutges[0]; });
            keys.type(QStringLiteral("1"));
            keys.key(Qt::Key_Return);
            keys.type(QStringLiteral("1"));
            break;
        case Start::DAlone:
            keys.type(QStringLiteral("5"));
            break;
        case Start::SomeJudges:
            keys.type(QStringLiteral("1"));
            keys.key(Qt::Key_Return);
            keys.type(QStringLiteral("1"));
            break;
        }
        keys.arrive();
        ASSERT_TRUE(panel->desk().notaModificada());
        if (c.failingStore)
            db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON gim BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        prompter.clear();
        prompter.script({c.answer});
        request();
        if (someJudges) {
            // Saved, and on to the performance asked for; the next request moves again.
            EXPECT_TRUE(prompter.asked().isEmpty());
            EXPECT_EQ(text(QStringLiteral("SELECT J1EXE || ' ' || J2EXE || ' ' || Control FROM Rot WHERE OrdrePas = ?"), {place}),
                      QStringLiteral("09.000 09.000 0"));
            EXPECT_EQ(shownPlace(), target);
            request();
            EXPECT_EQ(shownPlace(), back ? target : 3);
        } else {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].kind, c.asked);
            EXPECT_EQ(shownPlace(), place) << "she stays while her score is not validated";
            EXPECT_EQ(text(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = ?"), {place}),
                      c.start == Start::ValidatedChanged ? QStringLiteral("1") : QStringLiteral("0"));
            if (c.failingStore)
                db->exec(QStringLiteral("DROP TRIGGER refuse"));
            // The missing value typed where the focus went back, then Enter up to the total and
            // Enter there: validated, and in manual passing she stays.
            if (c.start == Start::EWithoutD)
                keys.type(QStringLiteral("5"));
            if (c.start == Start::DAlone)
                keys.type(QStringLiteral("1"));
            ASSERT_NO_FATAL_FAILURE(validateByEnter(keys, panel));
            EXPECT_EQ(text(QStringLiteral("SELECT Control || ' ' || TOTAL FROM Rot WHERE OrdrePas = ?"), {place}),
                      QStringLiteral("1 14.000"));
            EXPECT_EQ(shownPlace(), place) << "manual passing: the validation does not move by itself";
            EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
            // The request asked anew moves.
            request();
            EXPECT_EQ(shownPlace(), target);
        }
        for (const char* function : {"TotJurat", "D1V", "E1", "E2"})
            setting(function, QString());
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// With "ask to verify results", the question before a vault validated as her only one (the
// second vault switched off, or the validate button pressed again) shows the score validated:
// the first vault's total.
TEST_F(OrganizerEntryTest, TheVerificationOfASingleVaultShowsItsTotal)
{
    gymnast(12, QStringLiteral("Serra, Clara"), {{"Categoria", QStringLiteral("Aleví")}});
    rot(12, QStringLiteral("Serra, Clara"), 1, 5, {{"Control", 0}});
    for (const char* role : {"D-1", "E-1"})
        insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa salt %1").arg(QLatin1String(role))},
                                          {"NumJut", QString::fromLatin1(role)},
                                          {"NumAparell", 1}});
    setting("Solicitar", QStringLiteral("1"));
    enum class Single { SecondVaultOff, ValidateAgain };
    for (const Single how : {Single::SecondVaultOff, Single::ValidateAgain}) {
        SCOPED_TRACE(how == Single::SecondVaultOff ? "second vault off" : "validate button again");
        db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1, Control = 0, EXPEXE = NULL, J1EXE = NULL, TOTALEXE = NULL, "
                                "TOTAL = NULL WHERE Num = 12"));
        db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1, Salt1 = NULL, TotalSalt = NULL, Total = NULL WHERE Dorsal = 12"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        TypedAhead keys;
        callByKeys(keys, panel, QStringLiteral("12"));
        keys.type(QStringLiteral("4"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(validateByEnter(keys, panel));
        ASSERT_EQ(text(QStringLiteral("SELECT Control || ' ' || TOTAL FROM Rot WHERE Num = 12")), QStringLiteral("2 13.000"));
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("12   SERRA, CLARA : 13.000"));

        prompter.clear();
        if (how == Single::SecondVaultOff) {
            prompter.script({Answer::Yes, Answer::Ok});
            keys.click([panel] { return panel->LbSalt[1]; });
        } else {
            prompter.script({Answer::Ok});
            keys.click([panel] { return panel->TbAceptar->widgetForAction(panel->aceptarButton(7)); });
        }
        keys.arrive();
        ASSERT_FALSE(prompter.asked().isEmpty());
        EXPECT_EQ(prompter.asked().constLast().kind, PromptKind::OkCancel);
        EXPECT_EQ(prompter.asked().constLast().text, QStringLiteral("12   SERRA, CLARA : 13.000"));
        EXPECT_EQ(text(QStringLiteral("SELECT Control || ' ' || TOTAL FROM Rot WHERE Num = 12")), QStringLiteral("1 13.000"));
        EXPECT_EQ(text(QStringLiteral("SELECT Salt1 FROM gim WHERE Dorsal = 12")), QStringLiteral("13.000"));
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
    setting("Solicitar", QStringLiteral("0"));
}

// A database error while her number is called, or while the order of passage is walked, is
// the organizer's trapped error: a line in the error log and the Abort, Retry or Ignore
// question, never taken for a gymnast without rows. Retry reads again and goes on; Ignore
// leaves the gymnast shown where she is, and the same call or walk asked for again goes on.
TEST_F(OrganizerEntryTest, ADatabaseErrorWhileCallingOrWalkingIsTrappedAndAskedAbout)
{
    // The table is back by the time the operator answers Retry.
    struct Asked : ScriptedPrompter {
        std::function<void(Answer)> beforeAnswer;
        Answer abortRetryIgnore(const QString& title, const QString& text) override
        {
            const Answer a = ScriptedPrompter::abortRetryIgnore(title, text);
            if (beforeAnswer)
                beforeAnswer(a);
            return a;
        }
    };
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    struct Case {
        const char* what;
        bool walk; // keypad "-" from gymnast 10's beam, else her number 11 and Enter
        Answer answer;
    };
    for (const Case& c : {Case{"call, Retry", false, Answer::Retry}, Case{"call, Ignore", false, Answer::Ignore},
                          Case{"walk, Retry", true, Answer::Retry}, Case{"walk, Ignore", true, Answer::Ignore}}) {
        SCOPED_TRACE(c.what);
        Asked asked;
        PrompterScope scope(asked);
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        TypedAhead keys;
        callByKeys(keys, panel, QStringLiteral("10"));
        keys.arrive();
        ASSERT_EQ(panel->desk().performance().ordrepas, 1);
        auto ask = [&] {
            if (c.walk)
                keys.key(Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
            else
                callByKeys(keys, panel, QStringLiteral("11"));
            keys.arrive();
        };
        // The error log takes one line a second: the opening's own lines are left to the second
        // before.
        if (c.answer == Answer::Retry)
            QTest::qWait(1100);
        db->exec(QStringLiteral("ALTER TABLE Rot RENAME TO RotAway"));
        asked.script({c.answer});
        asked.beforeAnswer = [this](Answer a) {
            if (a == Answer::Retry)
                db->exec(QStringLiteral("ALTER TABLE RotAway RENAME TO Rot"));
        };
        ask();
        ASSERT_EQ(asked.asked().size(), 1) << "only the trapped error is asked about";
        EXPECT_EQ(asked.asked()[0].kind, PromptKind::AbortRetryIgnore);
        EXPECT_TRUE(asked.asked()[0].text.startsWith(c.walk ? QStringLiteral("PASSARGIMNASTAORDREDEPAS: ")
                                                            : QStringLiteral("BUSCAR NUM: ")))
            << asked.asked()[0].text.toStdString();
        if (c.answer == Answer::Ignore) {
            EXPECT_EQ(panel->desk().performance().ordrepas, 1) << "she stays";
            EXPECT_EQ(panel->TxNum->text(), QStringLiteral("10"));
            db->exec(QStringLiteral("ALTER TABLE RotAway RENAME TO Rot"));
            ask();
            EXPECT_EQ(asked.asked().size(), 1);
        }
        EXPECT_EQ(panel->desk().performance().ordrepas, 2) << "the call or the walk went on";
        EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
    // Each trapped error is in the error log under its event.
    const QString logged = errorLogText();
    EXPECT_TRUE(logged.contains(QStringLiteral(" Evento : BUSCAR NUM: "))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral(" Evento : PASSARGIMNASTAORDREDEPAS "))) << logged.toStdString();
}

// A score or a change the file refuses to store (the disk full, the file damaged): the operator is
// told that nothing was stored, and the organizer's error log keeps a line of it under the
// operation, with the gymnast's number and the engine's words, as it does for a call or a walk.
TEST_F(OrganizerEntryTest, AStoreTheFileRefusesIsWrittenInTheErrorLog)
{
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    state().OpcioValorApaAfa = 1;
    enum class Store { Validation, SplitJuryValue, NoScoreMark, AddedApparatus };
    const struct {
        const char* what;
        Store store;
        const char* table; // the table the file refuses to change
        const char* event;
    } cases[] = {{"a validation", Store::Validation, "Rot", "ACEPTAR"},
                 {"a split jury's value", Store::SplitJuryValue, "Rot", "ACEPTAR"},
                 {"the no-score mark", Store::NoScoreMark, "Rot", "ACEPTAR"},
                 {"the added apparatus", Store::AddedApparatus, "gim", "TxApaAfaT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        removeErrorLogs();
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, NoPuntuar = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, "
                                "TOTALEXE = NULL, PANAL = NULL, TOTAL = NULL"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Terra = NULL, Total = NULL, ApaAfaD = NULL, ApaAfaE = NULL, "
                                "ApaAfaP = NULL, ApaAfaT = NULL"));
        if (c.store == Store::SplitJuryValue)
            splitJury({"E1", "E2"});
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        TypedAhead keys;
        callByKeys(keys, panel, QStringLiteral("10")); // her beam
        keys.arrive();
        // The log takes one file a second: what the opening may have logged is left to the
        // second before.
        QTest::qWait(1100);
        const QString refuse = QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                   .arg(QLatin1String(c.table));
        prompter.clear();
        prompter.script({Answer::Ok});
        switch (c.store) {
        case Store::Validation:
            keys.type(QStringLiteral("5"));
            keys.key(Qt::Key_Return);
            keys.type(QStringLiteral("1"));
            keys.key(Qt::Key_Return);
            keys.type(QStringLiteral("1"));
            keys.arrive();
            db->exec(refuse);
            ASSERT_NO_FATAL_FAILURE(validateByEnter(keys, panel));
            break;
        case Store::SplitJuryValue:
            db->exec(refuse);
            keys.type(QStringLiteral("1"));
            keys.key(Qt::Key_Return);
            keys.arrive();
            break;
        case Store::NoScoreMark:
            db->exec(refuse);
            keys.click([panel] { return panel->TbAceptar->widgetForAction(panel->aceptarButton(17)); });
            keys.arrive();
            break;
        case Store::AddedApparatus:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            settle();
            ASSERT_EQ(QApplication::focusWidget(), panel->TxApaAfaD);
            db->exec(refuse);
            keys.type(QStringLiteral("4.5"));
            keys.key(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
            keys.arrive();
            break;
        }
        settle();
        db->exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        ASSERT_FALSE(prompter.asked().isEmpty());
        EXPECT_EQ(prompter.asked().back().kind, PromptKind::Error);
        EXPECT_TRUE(prompter.asked().back().text.contains(QStringLiteral("disk full")))
            << prompter.asked().back().text.toStdString();
        EXPECT_TRUE(value(QStringLiteral("SELECT J1EXE FROM Rot WHERE Num = 10 AND Aparell = 3")).isNull()) << "nothing stored";
        const QString logged = errorLogText();
        EXPECT_TRUE(logged.contains(QStringLiteral("Gimnasta : 10 Evento : %1 ").arg(QLatin1String(c.event))))
            << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("disk full"))) << logged.toStdString();
        for (const char* function : {"TotJurat", "D1V", "E1", "E2"})
            setting(function, QString());
        prompter.clear();
        prompter.script({Answer::No, Answer::No, Answer::No});
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// Under contests per category, a vault validated while her category's contest cannot be read
// (the file's contest table gone, or a contest that is no number): the organizer's error log
// keeps a line of it under the validation, the operator is asked Abort/Retry/Ignore as for the
// validation's other errors, and on Ignore the score is stored with the mean of her vaults.
TEST_F(OrganizerEntryTest, AVaultContestThatCannotBeReadIsWrittenInTheErrorLog)
{
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    state().ModeSalt = 4;
    gymnast(12, QStringLiteral("Serra, Clara"), {{"Categoria", QStringLiteral("Aleví")}});
    rot(12, QStringLiteral("Serra, Clara"), 1, 5, {{"Control", 0}, {"Categoria", QStringLiteral("Aleví")}});
    for (const char* role : {"D-1", "E-1"})
        insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa salt %1").arg(QLatin1String(role))},
                                          {"NumJut", QString::fromLatin1(role)},
                                          {"NumAparell", 1}});
    const struct {
        const char* what;
        const char* breakIt;  // run once her vault is called
        const char* mendIt;   // run once the validation is over
    } cases[] = {{"a contest that is no number", "UPDATE Concurs SET Opti = 'x'", "DELETE FROM Concurs"},
                 {"the contest table gone", "ALTER TABLE Concurs RENAME TO ConcursAway",
                  "ALTER TABLE ConcursAway RENAME TO Concurs"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        removeErrorLogs();
        insert(QStringLiteral("Concurs"), {{"Categoria", QStringLiteral("Aleví")}, {"NomConcurs", QStringLiteral("Millor")}, {"Opti", 2}});
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = NULL, TOTALEXE = NULL, TOTAL = NULL WHERE Num = 12"));
        db->exec(QStringLiteral("UPDATE gim SET Salt1 = NULL, TotalSalt = NULL, Total = NULL WHERE Dorsal = 12"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
        TypedAhead keys;
        callByKeys(keys, panel, QStringLiteral("12"));
        keys.arrive();
        ASSERT_EQ(panel->desk().performance().aparell, 1);
        // The log takes one file a second: what the opening may have logged is left to the
        // second before.
        QTest::qWait(1100);
        db->exec(QString::fromLatin1(c.breakIt));
        keys.type(QStringLiteral("4"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(validateByEnter(keys, panel, {Answer::Ignore}));
        settle();
        db->exec(QString::fromLatin1(c.mendIt));
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::AbortRetryIgnore);
        EXPECT_TRUE(prompter.asked()[0].text.startsWith(QStringLiteral("ACEPTAR: "))) << prompter.asked()[0].text.toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT Control || ' ' || TOTAL FROM Rot WHERE Num = 12")), QStringLiteral("1 13.000"));
        EXPECT_EQ(text(QStringLiteral("SELECT TotalSalt FROM gim WHERE Dorsal = 12")), QStringLiteral("13.000"));
        const QString logged = errorLogText();
        EXPECT_TRUE(logged.contains(QStringLiteral("Gimnasta : 12 Evento : ACEPTAR "))) << logged.toStdString();
        prompter.clear();
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

namespace {

// The scripted answers, each question shown as a window over the window that was active, as the
// program's own boxes are: when it closes, the desktop gives that window the activation back.
// After `shownAtMost` questions they are answered unseen (a question that keeps coming back
// ends the test, not the run).
class QuestionsOverTheActiveWindow : public ScriptedPrompter {
public:
    int shownAtMost = 4;
    Answer yesNo(const QString& title, const QString& text, Answer defaultAnswer) override
    {
        const Answer a = ScriptedPrompter::yesNo(title, text, defaultAnswer);
        shown();
        return a;
    }
    Answer okCancel(const QString& title, const QString& text, Answer defaultAnswer) override
    {
        const Answer a = ScriptedPrompter::okCancel(title, text, defaultAnswer);
        shown();
        return a;
    }
    Answer yesNoCancel(const QString& title, const QString& text, Answer defaultAnswer) override
    {
        const Answer a = ScriptedPrompter::yesNoCancel(title, text, defaultAnswer);
        shown();
        return a;
    }

private:
    void shown()
    {
        if (asked().size() > shownAtMost)
            return;
        QPointer<QWidget> under = QApplication::activeWindow();
        QMessageBox box(under);
        QTimer::singleShot(0, &box, [&box] {
            (void)QTest::qWaitForWindowActive(&box);
            box.reject();
        });
        box.exec();
        if (under)
            under->activateWindow();
    }
};

} // namespace

// A score typed and not validated, and the operator leaves the organizer for the main window and
// refuses its question: No to the missing E, or Cancel to the confirmation. The
// organizer stays open and comes back in front with the score still pending; nothing is stored,
// and the main window made active again as the question closes does not ask again. Leaving
// again once back in the organizer asks again.
TEST_F(OrganizerEntryTest, ARefusedQuestionOnLeavingKeepsTheOrganizerOpenAndAsksOnce)
{
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
    QuestionsOverTheActiveWindow questions;
    PrompterScope scope(questions);
    MDIForm1 main;
    main.load();
    ASSERT_TRUE(shownActive(&main));
    main.activate(); // the first activation's start-up work
    // The ways out: the main window made active, the organizer's close box, its close key.
    enum class Leave { MainWindow, CloseBox, CloseKey };
    struct Case {
        const char* what;
        int language;
        Leave leave;
        bool withE;  // the E judges' deductions typed: the confirmation is the question
        Answer refusal;
    };
    const Case cases[] = {
        {"the main window, No to the missing E (English)", 3, Leave::MainWindow, false, Answer::No},
        {"the main window, No to the missing E (Catalan)", 1, Leave::MainWindow, false, Answer::No},
        {"the main window, Cancel to the confirmation", 1, Leave::MainWindow, true, Answer::Cancel},
        {"the close box, No to the missing E (English)", 3, Leave::CloseBox, false, Answer::No},
        {"the close box, Cancel to the confirmation", 1, Leave::CloseBox, true, Answer::Cancel},
        {"the close key, No to the missing E (English)", 3, Leave::CloseKey, false, Answer::No},
        {"the close key, No to the missing E (Catalan)", 1, Leave::CloseKey, false, Answer::No},
        {"the close key, Cancel to the confirmation", 1, Leave::CloseKey, true, Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texts::setLanguage(c.language);
        state().setLanguage(c.language);
        setting("Solicitar", c.withE ? QStringLiteral("1") : QStringLiteral("0"));
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, "
                                "TOTALEXE = NULL, TOTAL = NULL"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Total = NULL"));
        Form2* w = Form2::open(&main);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
        auto* panel = w->findChild<EntryPanel*>();
        ASSERT_NE(panel, nullptr);
        DesktopKeys keys(w->windowHandle());
        keys.click(panel->TxNum);
        keys.key(Qt::Key_Home);
        keys.key(Qt::Key_End, Qt::ShiftModifier);
        keys.type(QStringLiteral("11"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("4,5"));
        keys.key(Qt::Key_Return);
        if (c.withE) {
            keys.type(QStringLiteral("1.2"));
            keys.key(Qt::Key_Return);
            keys.type(QStringLiteral("1"));
            keys.key(Qt::Key_Return);
        }
        ASSERT_TRUE(DesktopKeys::arrive());
        settle();
        ASSERT_EQ(panel->desk().performance().num, 11);
        ASSERT_TRUE(panel->hasPendingScore());
        const QString total = panel->TxNota[0]->text();

        questions.clear();
        questions.script({c.refusal, c.refusal, c.refusal, c.refusal, c.refusal, c.refusal});
        if (c.leave == Leave::MainWindow)
            main.activateWindow();
        else if (c.leave == Leave::CloseBox)
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(w->windowHandle());
        else
            keys.key(Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(3 * MDIForm1::TransientWindowsSettleMs);
        settle();
        ASSERT_EQ(Form2::instance(), w) << "the organizer closed, questions: " << questions.asked().size();
        EXPECT_EQ(questions.asked().size(), 1) << "the question came back";
        ASSERT_FALSE(questions.asked().isEmpty());
        EXPECT_EQ(questions.asked()[0].given, c.refusal);
        if (!c.withE) {
            EXPECT_EQ(questions.asked()[0].text, Texts::get(text::ExerciseLacksE));
        }
        EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
            << "the organizer is not back in front";
        EXPECT_TRUE(panel->hasPendingScore());
        EXPECT_EQ(panel->TxNota[0]->text(), total);
        EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 11 AND Aparell = 3")).toInt(), 0);
        EXPECT_TRUE(value(QStringLiteral("SELECT TOTAL FROM Rot WHERE Num = 11 AND Aparell = 3")).isNull());
        EXPECT_TRUE(value(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isNull());

        // Back in the organizer, a new leave is a new question: the operator clicks the main window
        // (the desktop makes it active and hands it the press). Yes validates and the organizer
        // goes.
        questions.clear();
        questions.script({c.withE ? Answer::Ok : Answer::Yes});
        main.activateWindow();
        keys.click(main.centralWidget());
        EXPECT_TRUE(QTest::qWaitFor([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return Form2::instance() == nullptr;
        })) << "the next leave did not close the organizer";
        EXPECT_FALSE(questions.asked().isEmpty()) << "the next leave did not ask";
        EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 11 AND Aparell = 3")).toInt(), 1);
        if (Form2* left = Form2::instance())
            delete left;
        settle();
        ASSERT_TRUE(shownActive(&main));
    }
    Texts::setLanguage(1);
    state().setLanguage(1);
}

// A call that brings nobody new leaves the number box with the focus: a number that does not
// exist, a gymnast whose only performance is on an apparatus not scored here (also the one the
// organizer calls when the new-gymnast dialog is left), or the box emptied and sent with its
// button. The number typed next replaces what the box shows, and calls her.
TEST_F(OrganizerEntryTest, TheNumberTypedAfterACallOfNobodyNewReplacesTheBoxsText)
{
    gymnast(12, QStringLiteral("Soler, Clara"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
    rot(12, QStringLiteral("Soler, Clara"), 4, 5, {{"Control", 0}});
    setting("OcultarTerra", QStringLiteral("0")); // floor is scored on another computer
    // The program's own message boxes and a new-gymnast dialog left at once, each taking the
    // focus from the organizer while it is up.
    ReturnClosedBoxes boxes;
    PrompterScope scope(boxes);
    organizerWindows().gymnastDialog = [](QWidget* parent, const GymnastDialogRequest&) {
        QDialog dialog(parent);
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        dialog.exec();
        return GymnastDialogResult{};
    };
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    enum class Way { TypedAndEnter, EmptiedAndButton, NewGymnastLeft };
    struct Case {
        const char* what;
        Way way;
        const char* typed;
        int messages;
        const char* shown; // the number box afterwards (null: whoever the organizer calls)
    };
    const Case cases[] = {
        {"a number that does not exist", Way::TypedAndEnter, "99", 1, "10"},
        {"a gymnast only on an apparatus scored elsewhere", Way::TypedAndEnter, "12", 1, "10"},
        {"the emptied box sent with its button", Way::EmptiedAndButton, "", 0, ""},
        {"the new-gymnast dialog left, the last gymnast scored elsewhere", Way::NewGymnastLeft, "", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypedAhead keys;
        callByKeys(keys, panel, QStringLiteral("10"));
        keys.arrive();
        ASSERT_EQ(panel->desk().performance().num, 10);
        boxes.told.clear();
        switch (c.way) {
        case Way::TypedAndEnter:
            keys.click([panel] { return panel->TxNum; });
            keys.type(QString::fromLatin1(c.typed));
            keys.key(Qt::Key_Return);
            break;
        case Way::EmptiedAndButton:
            keys.click([panel] { return panel->TxNum; });
            keys.key(Qt::Key_Backspace);
            keys.click([panel] { return panel->BtNum; });
            break;
        case Way::NewGymnastLeft:
            keys.key(Qt::Key_A, Qt::ControlModifier);
            break;
        }
        keys.arrive();
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }));
        settle();
        EXPECT_EQ(static_cast<int>(boxes.told.size()), c.messages);
        EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
        if (c.shown) {
            EXPECT_EQ(panel->TxNum->text(), QString::fromLatin1(c.shown));
        }
        keys.type(QStringLiteral("11"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
        EXPECT_EQ(panel->desk().performance().num, 11);
    }
}

// A click on the number box asks about the changed score of the gymnast loaded before the click
// reaches the box. The question's window takes the click's release, as the desktop hands it the
// pointer: the number typed once it is answered still replaces the box's whole text, wherever the
// click landed in it.
TEST_F(OrganizerEntryTest, ANumberTypedAfterTheQuestionOfAClickOnTheNumberBoxReplacesItsText)
{
    QuestionsOverTheActiveWindow questions;
    PrompterScope scope(questions);
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizer(w, panel));
    const auto at = [](bool atStart) {
        return [atStart](QWidget* b) { return QPoint(atStart ? 3 : b->width() - 3, b->height() / 2); };
    };
    const auto answered = [&](TypedAhead& keys) {
        keys.arrive();
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }));
        settle();
        ASSERT_EQ(questions.asked().size(), 1);
    };

    struct Case {
        const char* what;
        bool atStart; // the click lands before the number, or after it
        Answer answer;
    };
    const Case cases[] = {
        {"No to the changed score, the click before the number", true, Answer::No},
        {"No to the changed score, the click after the number", false, Answer::No},
        {"Yes to the changed score", true, Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '05.000', J1EXE = '08.000', TOTALEXE = '13.000', "
                                "TOTAL = '13.000' WHERE Num = 10"));
        TypedAhead keys;
        callByKeys(keys, panel, QStringLiteral("10"));
        keys.arrive();
        ASSERT_EQ(panel->desk().performance().num, 10);
        keys.type(QStringLiteral("2"));
        keys.arrive();
        questions.clear();
        questions.script({c.answer});
        keys.click([panel] { return panel->TxNum; }, at(c.atStart));
        ASSERT_NO_FATAL_FAILURE(answered(keys));
        EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
        keys.type(QStringLiteral("11"));
        keys.arrive();
        EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(panel->desk().performance().num, 11);
    }
}
