// What the organizer window follows as it runs: this computer's option for the added apparatus,
// a validated score emptied on a control computer, scores typed in the list for a gymnast the
// entry panel cannot score, the display tab's category following the calls, the added
// apparatus's name, picture and size labels, and the border dragged between list and log.
#include "app/create_competition.h"
#include "common/paths.h"
#include "common/texts.h"
#include "common/units.h"
#include "organizer/entry_panel.h"
#include "organizer/gymnast_list.h"
#include "organizer/list_cells.h"
#include "organizer/network_link.h"
#include "organizer/organizer_session.h"
#include "organizer/organizer_window.h"
#include "organizer/score_log_view.h"
#include "organizer/side_panel.h"
#include "scoring/scoring_texts.h"
#include "scoring_window_fixture.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <algorithm>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QAbstractItemView>
#include <QTest>
#include <QWindow>

using namespace kta;
using namespace kta::test;

namespace {

class OrganizerFollowTest : public ScoringWindowFixture {
protected:
    void openOrganizer() { openOrganizerWindow(w, panel); }
    void reactivate() { reactivateWindow(w); }
    void callGymnast(const QString& number) { callByNumber(panel, number); }
    // Her performance on an apparatus (1 to 4): her number typed, then the apparatus button.
    void callOn(const QString& number, int aparell)
    {
        panel->TxNum->setFocus();
        panel->TxNum->selectAll();
        typeText(number);
        panel->apparatusButton(aparell)->trigger();
        settle();
    }
    // The bar between the list and the score log dragged by dy pixels as the window receives it:
    // pressed on the bar, moved in small steps, released; the bar looks sunken while it is held.
    void dragLogBar(QFrame* bar, int dy)
    {
        QWindow* window = w->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint grab = bar->mapTo(w, QPoint(bar->width() / 2, bar->height() / 2));
        const auto mouse = [window](QPoint at, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type) {
            qt_handleMouseEvent(window, at, window->mapToGlobal(at), held, button, type, Qt::NoModifier,
                                ++QTest::lastMouseTimestamp);
        };
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
        mouse(grab, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
        mouse(grab, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        settle();
        EXPECT_EQ(bar->frameShadow(), QFrame::Sunken);
        const int step = dy < 0 ? -3 : 3;
        for (int moved = step; std::abs(moved) < std::abs(dy); moved += step)
            mouse(grab + QPoint(0, moved), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        mouse(grab + QPoint(0, dy), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        mouse(grab + QPoint(0, dy), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        settle();
        EXPECT_EQ(bar->frameShadow(), QFrame::Raised);
    }
    // Empties the box with the focus and leaves it with Enter.
    static void emptyBox()
    {
        selectByKeys(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        enter();
    }
    // Another computer writes the performance (validated there), while the number box has the
    // focus here; then one pass of the change detector.
    void validatedElsewhere(OrganizerNetworkLink* link, const QString& update, const QVariantList& values = {})
    {
        panel->TxNum->setFocus();
        settle();
        db->exec(update, values);
        link->changeDetectorTick();
        settle();
    }
    int listRowOf(int number) const
    {
        QAbstractItemModel* list = w->SgGim()->model();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->index(r, ColNumber).data().toInt() == number)
                return r;
        return -1;
    }

    // The organizer opened over a public display that shows a ranking list (the command words it
    // is left go into `words`), with its display tab ticked; that tab's side, or none.
    OrganizerSide* openWithDisplayTab(QStringList& words)
    {
        recordDisplayWords(words, true);
        setting("Monitor", QStringLiteral("True")); // the display tab is there for a display of its own
        openOrganizer();
        if (!w)
            return nullptr;
        QAction* editor = w->menuItem(QStringLiteral("MnuOpcionsEditor"));
        if (!editor->isChecked()) {
            editor->trigger();
            settle();
        }
        return editor->isChecked() ? w->findChild<OrganizerSide*>() : nullptr;
    }

    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
};

} // namespace

// "OcultarAparellExtra": "1" or nothing lets this computer enter the added apparatus; any other
// value closes its open panel and takes its button and F2 away, at the next activation.
TEST_F(OrganizerFollowTest, TheAddedApparatusFollowsThisComputersOption)
{
    state().OpcioValorApaAfa = 1;
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    QAction* f2 = w->menuItem(QStringLiteral("MnuEditarApaAfa"));
    QAction* button = panel->aceptarButton(19);
    ASSERT_TRUE(f2 && button);
    EXPECT_TRUE(f2->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    settle();
    ASSERT_TRUE(panel->SpApaAfe->isVisible());
    ASSERT_TRUE(button->isChecked());

    setting("OcultarAparellExtra", QStringLiteral("0"));
    ASSERT_NO_FATAL_FAILURE(reactivate());
    EXPECT_FALSE(panel->SpApaAfe->isVisible()) << "the open panel closes";
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(f2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    settle();
    EXPECT_FALSE(panel->SpApaAfe->isVisible()) << "F2 opens nothing";

    setting("OcultarAparellExtra", QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(reactivate());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(f2->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    settle();
    EXPECT_TRUE(panel->SpApaAfe->isVisible());
}

// A competition created by copy takes the added apparatus of its own file: its organizer offers
// the added apparatus (F2, the entry toolbar's button) exactly when that file has one, whatever
// the competition open before had.
TEST_F(OrganizerFollowTest, ANewCompetitionOffersTheAddedApparatusOfItsOwnFile)
{
    struct Case {
        const char* what;
        QVariant sourceValue; // ValorApaAfa of the competition copied
        qint16 before;        // the competition open before
        bool offered;
    };
    const Case cases[] = {
        {"copied from one without, after one with", QVariant(), 2, false},
        {"copied from one with, after one without", 1, 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE Dades SET ValorApaAfa = ?"), {c.sourceValue});
        state().FitxerCompeticio = file;
        state().OpcioValorApaAfa = c.before;
        NewCompetitionRequest r;
        r.target = path(QStringLiteral("Nova%1.mdb").arg(++n));
        r.source = file;
        r.title = QStringLiteral("Nova");
        r.copy.order = true;
        r.copy.judges = true;
        ASSERT_EQ(DESARCOMPETICIO(r, state()), CreationResult::Created);
        ASSERT_EQ(state().FitxerCompeticio, r.target);
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        QAction* f2 = w->menuItem(QStringLiteral("MnuEditarApaAfa"));
        QAction* button = panel->aceptarButton(19);
        ASSERT_TRUE(f2 && button);
        EXPECT_EQ(f2->isEnabled(), c.offered);
        EXPECT_EQ(button->isVisible(), c.offered);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        settle();
        EXPECT_EQ(panel->SpApaAfe->isVisible(), c.offered);
        w->close();
        settle();
        ASSERT_FALSE(Form2::instance());
    }
}

// On a competition-control computer a validated score emptied and validated is pending again
// at once: when another computer validates it later, this one follows it without waiting for
// its next activation.
TEST_F(OrganizerFollowTest, AScoreEmptiedOnTheControlComputerIsFollowedAgain)
{
    organizerWindows().createNetworkLink = OrganizerWindows::direct().createNetworkLink;
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '04.500', J1EXE = '08.800', J2EXE = '08.800', TOTALEXE = '13.300', "
                            "TOTAL = '13.300', Control = 1 WHERE Num = 11 AND Aparell = 3"));
    db->exec(QStringLiteral("UPDATE gim SET Barra = '13.300', Total = ' 13.300' WHERE Dorsal = 11"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    auto* link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
    ASSERT_NE(link, nullptr);
    auto pendingOf11 = [&] {
        for (const PendingRow& r : link->detector().GdRed())
            if (r.num == 11 && r.aparell == 3)
                return true;
        return false;
    };
    ASSERT_FALSE(pendingOf11());

    ASSERT_NO_FATAL_FAILURE(callOn(QStringLiteral("11"), 3));
    ASSERT_EQ(panel->desk().performance().aparell, 3);
    ASSERT_EQ(panel->TxNota[0]->text(), QStringLiteral("13.300"));
    // The E values, then the D (Enter in an empty D box would open the element counter).
    panel->TxJutges[0]->setFocus();
    settle();
    emptyBox();
    emptyBox();
    panel->TxExp[0]->setFocus();
    settle();
    selectByKeys(panel->TxExp[0]);
    QTest::keyClick(panel->TxExp[0], Qt::Key_Backspace);
    settle();
    panel->aceptarButton(7)->trigger();
    settle();
    ASSERT_TRUE(panel->TxNota[0]->text().isEmpty());
    ASSERT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 11 AND Aparell = 3")).toInt(), 0);
    ASSERT_TRUE(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isEmpty());
    ASSERT_FALSE(link->detector().GdRed().empty());
    EXPECT_EQ(link->detector().GdRed().front().num, 11) << "first in the list";
    EXPECT_EQ(link->detector().GdRed().front().aparell, 3);

    // Validated again on the beam's computer: the next tick brings it here.
    validatedElsewhere(link, QStringLiteral("UPDATE Rot SET EXPEXE = '05.000', J1EXE = '08.000', J2EXE = '08.000', "
                                            "TOTALEXE = '13.000', TOTAL = '13.000', Control = 1 WHERE Num = 11 AND Aparell = 3"));
    EXPECT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.000"));
    EXPECT_FALSE(pendingOf11());
}

// A performance validated on an apparatus computer without a D is taken here as it was validated
// there. On an apparatus whose jury has no D-1 judge nobody gives a D and the control computer
// has no D box: no question, the gymnast's result written, and the next one followed too. Where
// the jury has a D-1 judge the missing D is asked for, and No stores it as it came.
TEST_F(OrganizerFollowTest, APerformanceValidatedElsewhereWithoutADAsksOnlyWhereTheJuryHasADJudge)
{
    organizerWindows().createNetworkLink = OrganizerWindows::direct().createNetworkLink;
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    // The floor's jury has no D-1 judge; the beam's keeps one.
    db->exec(QStringLiteral("DELETE FROM Jutges WHERE NumAparell = 4 AND NumJut = 'D-1'"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    auto* link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->detector().GdRed().size(), 4u);

    struct Case {
        int num;
        int aparell;
        const char* field;
        const char* e1;
        const char* e2;
        const char* total;
        bool asksForD;
    };
    for (const Case& c : {Case{10, 4, "Terra", "08.300", "08.300", "08.300", false},
                          Case{11, 4, "Terra", "08.100", "08.100", "08.100", false},
                          Case{11, 3, "Barra", "08.800", "08.600", "08.700", true}}) {
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(c.num).arg(QLatin1String(c.field)).toStdString());
        const QString total = QString::fromLatin1(c.total);
        prompter.clear();
        prompter.script({Answer::No});
        validatedElsewhere(link,
                           QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = ?, J2EXE = ?, TOTALEXE = ?, TOTAL = ?, "
                                          "Control = 1 WHERE Num = ? AND Aparell = ?"),
                           {QString::fromLatin1(c.e1), QString::fromLatin1(c.e2), total, total, c.num, c.aparell});
        if (c.asksForD) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_TRUE(prompter.asked().front().text.startsWith(Texts::get(text::ExerciseLacksD)));
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        }
        EXPECT_EQ(text(QStringLiteral("SELECT %1 FROM gim WHERE Dorsal = ?").arg(QLatin1String(c.field)), {c.num}), total);
        for (const PendingRow& r : link->detector().GdRed())
            EXPECT_FALSE(r.num == c.num && r.aparell == c.aparell) << "still pending";
    }
    EXPECT_EQ(link->detector().GdRed().size(), 1u);
}

// A control computer that hides an apparatus from its own scoring still follows what the other
// computers validate there: the performance is validated on a scoring table of its own (its
// result written, no longer pending) while the entry panel stays where it is, and the
// performances after it are followed as before.
TEST_F(OrganizerFollowTest, APerformanceValidatedElsewhereOnAnApparatusHiddenHereIsFollowedAndSoAreTheNextOnes)
{
    organizerWindows().createNetworkLink = OrganizerWindows::direct().createNetworkLink;
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    struct Step {
        int num;
        int aparell;
        const char* field;
    };
    struct Case {
        const char* hiddenHere; // the setting at "0" on this computer
        int hiddenApparatus;
        std::vector<Step> steps; // validated elsewhere, one after the other
    };
    const Case cases[] = {
        {"OcultarBarra", 3, {{10, 3, "Barra"}, {10, 4, "Terra"}, {11, 3, "Barra"}, {11, 4, "Terra"}}},
        {"OcultarTerra", 4, {{10, 3, "Barra"}, {10, 4, "Terra"}, {11, 4, "Terra"}, {11, 3, "Barra"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hiddenHere);
        for (const char* key : {"OcultarSalt", "OcultarParale", "OcultarBarra", "OcultarTerra"})
            setting(key, QStringLiteral("1"));
        setting(c.hiddenHere, QStringLiteral("0"));
        db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, TOTALEXE = NULL, TOTAL = NULL, "
                                "Control = 0"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Terra = NULL, Total = NULL"));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        auto* link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
        ASSERT_NE(link, nullptr);
        ASSERT_EQ(link->detector().GdRed().size(), 4u);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(QStringLiteral("%1 on %2").arg(step.num).arg(QLatin1String(step.field)).toStdString());
            prompter.clear();
            validatedElsewhere(link, QStringLiteral("UPDATE Rot SET EXPEXE = '04.500', J1EXE = '08.800', J2EXE = '08.800', "
                                                    "TOTALEXE = '13.300', TOTAL = '13.300', Control = 1 "
                                                    "WHERE Num = ? AND Aparell = ?"),
                               {step.num, step.aparell});
            EXPECT_EQ(text(QStringLiteral("SELECT %1 FROM gim WHERE Dorsal = ?").arg(QLatin1String(step.field)), {step.num}),
                      QStringLiteral("13.300"));
            for (const PendingRow& r : link->detector().GdRed())
                EXPECT_FALSE(r.num == step.num && r.aparell == step.aparell) << "still pending";
            const bool shownHere = panel->desk().hasPerformance() && panel->desk().performance().num == step.num &&
                                   panel->desk().performance().aparell == step.aparell;
            EXPECT_EQ(shownHere, step.aparell != c.hiddenApparatus) << "the entry panel";
            if (panel->desk().hasPerformance()) {
                EXPECT_NE(panel->desk().performance().aparell, c.hiddenApparatus) << "a hidden apparatus in the panel";
            }
            for (const auto& told : prompter.asked())
                ADD_FAILURE() << "told: " << told.text.toStdString();
        }
        EXPECT_TRUE(link->detector().GdRed().empty());
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// The first of two vaults validated on the vault's computer: the control computer's entry panel
// follows it to the second vault, and the public display (score shown after each validation, on
// an extended desktop) is sent to the gymnast only when it shows its scoreboard or a video; a
// display showing its lists or its clock keeps them.
TEST_F(OrganizerFollowTest, AFirstVaultFollowedTakesTheDisplayOnlyFromItsScoreboardOrPictures)
{
    organizerWindows().createNetworkLink = OrganizerWindows::direct().createNetworkLink;
    struct Display : PublicDisplay {
        bool board = false;
        QList<QPair<int, int>>* shown = nullptr;
        bool isOpen() const override { return true; }
        bool showsLists() const override { return !board; }
        bool showsScoreboardOrPictures() const override { return board; }
        void showPerformance(int number, int apparatus) override { shown->append({number, apparatus}); }
    };
    QList<QPair<int, int>> shown;
    bool board = false;
    organizerWindows().createPublicDisplay = [&](QWidget*) {
        auto display = std::make_unique<Display>();
        display->board = board;
        display->shown = &shown;
        return std::unique_ptr<PublicDisplay>(std::move(display));
    };
    for (const char* role : {"D-1", "E-1", "E-2"})
        insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa de salt %1").arg(QLatin1String(role))},
                                          {"NumJut", QString::fromLatin1(role)},
                                          {"NumAparell", 1}});
    rot(10, QStringLiteral("Puig, Anna"), 1, 5, {{"Control", 0}, {"DosSalts", 1}});
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    setting("Panel", QStringLiteral("1"));
    setting("Monitor", QStringLiteral("1"));

    for (const bool onTheBoard : {false, true}) {
        SCOPED_TRACE(onTheBoard ? "scoreboard" : "lists");
        board = onTheBoard;
        shown.clear();
        db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, TOTALEXE = NULL, TOTAL = NULL, "
                                "Control = 0 WHERE Num = 10 AND Aparell = 1"));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        auto* link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
        ASSERT_NE(link, nullptr);
        validatedElsewhere(link, QStringLiteral("UPDATE Rot SET EXPEXE = '04.000', J1EXE = '08.500', J2EXE = '08.500', "
                                                "TOTALEXE = '12.500', TOTAL = '12.500', Control = 2 WHERE Num = 10 AND Aparell = 1"));
        ASSERT_TRUE(panel->desk().hasPerformance());
        EXPECT_EQ(panel->desk().performance().num, 10);
        EXPECT_EQ(panel->desk().performance().aparell, 1);
        const QList<QPair<int, int>> expected = onTheBoard ? QList<QPair<int, int>>{{10, 1}} : QList<QPair<int, int>>();
        EXPECT_EQ(shown, expected);
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// Rows selected in the list stop the change detector at its question; No is the operator's own
// click on the pressed "PC" button. On the control computer it asks before the network goes off
// and, once off, the list's cells offer their drop-down lists at once; on a results-view computer
// the click presses the button again and the network stays on.
TEST_F(OrganizerFollowTest, NoToTheSelectionQuestionIsAClickOnThePCButton)
{
    organizerWindows().createNetworkLink = OrganizerWindows::direct().createNetworkLink;
    insert(QStringLiteral("Grups"), {{"Grup", QStringLiteral("Grup A")}});
    struct Case {
        const char* terminal;
        bool asksToSwitchOff;
        const char* actualitzar; // afterwards
    };
    for (const Case& c : {Case{"1", true, "0"}, Case{"2", false, "1"}}) {
        SCOPED_TRACE(c.terminal);
        setting("Actualitzar", QStringLiteral("1"));
        setting("Terminal", QString::fromLatin1(c.terminal));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        auto* link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
        ASSERT_NE(link, nullptr);
        QAction* pc = w->networkButton(QStringLiteral("PC"));
        ASSERT_TRUE(pc && pc->isChecked());
        auto* cells = qobject_cast<ListCellDelegate*>(w->SgGim()->itemDelegate());
        ASSERT_NE(cells, nullptr);
        if (c.asksToSwitchOff) {
            ASSERT_TRUE(cells->pickList(ColGroup).isEmpty()) << "no lists while the network is on";
        }
        // A row other than the current one selected, and the file changed by another computer.
        QTableView* list = w->SgGim();
        list->setCurrentIndex(list->model()->index(0, ColName));
        list->selectionModel()->select(list->model()->index(1, ColName),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        db->exec(QStringLiteral("UPDATE Dades SET Titol = ?"), {QStringLiteral("Copa Catalana %1").arg(QLatin1String(c.terminal))});
        prompter.clear();
        prompter.script({Answer::No, Answer::Ok});
        link->changeDetectorTick();
        settle();
        ASSERT_GE(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().kind, PromptKind::YesNoCancel);
        EXPECT_EQ(prompter.asked().size(), c.asksToSwitchOff ? 2 : 1);
        EXPECT_EQ(setting("Actualitzar"), QString::fromLatin1(c.actualitzar));
        EXPECT_EQ(pc->isChecked(), !c.asksToSwitchOff);
        if (c.asksToSwitchOff) {
            EXPECT_EQ(cells->pickList(ColGroup), QStringList{QStringLiteral("Grup A")});
        }
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// A gymnast called while the entry panel stands beside the list, on an apparatus without a D-1
// judge, is scored in her list cell; a gymnast scored in the panel is not.
TEST_F(OrganizerFollowTest, AGymnastTheEntryPanelCannotScoreIsScoredInHerListCell)
{
    db->exec(QStringLiteral("DELETE FROM Jutges WHERE NumAparell = 4 AND NumJut = 'D-1'"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    ASSERT_TRUE(w->mantenButton(11)->isChecked()) << "the entry panel beside the list";
    QTableView* list = w->SgGim();

    // Called in the panel on beam: her beam cell takes no key, the typing goes on in the
    // panel's D box.
    ASSERT_NO_FATAL_FAILURE(callGymnast(QStringLiteral("11")));
    ASSERT_TRUE(panel->TxNota[0]->isVisible());
    const int row11 = listRowOf(11);
    ASSERT_GE(row11, 0);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(row11, ColBeam));
    settle();
    typeText(QStringLiteral("9"));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
    EXPECT_TRUE(panel->TxExp[0]->text().isEmpty()) << "the key that sent her there is not typed";
    enter();
    EXPECT_TRUE(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isEmpty());

    // Floor has no D-1 judge: the panel hides and her floor cell takes the score.
    ASSERT_NO_FATAL_FAILURE(callOn(QStringLiteral("10"), 4));
    ASSERT_FALSE(panel->TxNota[0]->isVisible());
    ASSERT_EQ(w->currentNumber(), QStringLiteral("10"));
    ASSERT_EQ(list->currentIndex().column(), ColFloor);
    ASSERT_EQ(QApplication::focusWidget(), list);
    typeText(QStringLiteral("9"));
    enter();
    EXPECT_EQ(text(QStringLiteral("SELECT Terra FROM gim WHERE Dorsal = 10")), QStringLiteral("09.000"));
    EXPECT_EQ(text(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 10")), QStringLiteral(" 09.000"));
    EXPECT_NE(list->currentIndex().column(), ColFloor) << "Enter goes on to the next result cell";
}

// The keys step through the display tab's categories without a word to the display (a list
// shown changed at each step); Enter sends the category reached, once.
TEST_F(OrganizerFollowTest, TheDisplayTabsCategoriesStepByTheKeysAndEnterSendsTheOneReached)
{
    db->exec(QStringLiteral("UPDATE gim SET Categoria = 'Infantil' WHERE Dorsal = 11"));
    db->exec(QStringLiteral("UPDATE Rot SET Categoria = 'Infantil' WHERE Num = 11"));
    QStringList words;
    OrganizerSide* side = openWithDisplayTab(words);
    ASSERT_NE(side, nullptr);
    QComboBox* box = side->CbCatePanel;
    ASSERT_GE(box->count(), 2);
    const int steps = std::min(2, static_cast<int>(box->count()) - 1);
    box->setCurrentIndex(0);
    box->setFocus();
    settle();
    words.clear();
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    settle();
    EXPECT_EQ(box->currentIndex(), steps);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_FALSE(words.contains(QStringLiteral("Cate"))) << words.join(QLatin1Char(' ')).toStdString();
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(words.count(QStringLiteral("Cate")), 1) << words.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(side->CbCateg->currentIndex(), steps) << "the classifications follow the box";
}

// With the display tab ticked a call moves its category box to the called gymnast's category
// without a word to the display; hiding the tab releases paging and the podium; showing it
// with no category chosen takes the list row's.
TEST_F(OrganizerFollowTest, TheDisplayTabsCategoryFollowsTheCalls)
{
    db->exec(QStringLiteral("UPDATE gim SET Categoria = 'Infantil' WHERE Dorsal = 11"));
    db->exec(QStringLiteral("UPDATE Rot SET Categoria = 'Infantil' WHERE Num = 11"));
    QStringList words;
    recordDisplayWords(words, true); // a ranking list shown: a change of category would be told
    setting("Monitor", QStringLiteral("True")); // the display tab is there for a display of its own
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    auto* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    QAction* editor = w->menuItem(QStringLiteral("MnuOpcionsEditor"));
    if (!editor->isChecked()) {
        editor->trigger();
        settle();
    }
    ASSERT_TRUE(editor->isChecked());

    words.clear();
    ASSERT_NO_FATAL_FAILURE(callGymnast(QStringLiteral("11")));
    EXPECT_EQ(side->CbCatePanel->currentText(), QStringLiteral("Infantil"));
    EXPECT_EQ(side->CbCateg->currentText(), QStringLiteral("Infantil")) << "the classifications follow the box";
    ASSERT_NO_FATAL_FAILURE(callGymnast(QStringLiteral("10")));
    EXPECT_EQ(side->CbCatePanel->currentText(), QStringLiteral("Aleví"));
    EXPECT_FALSE(words.contains(QStringLiteral("Cate"))) << words.join(QLatin1Char(' ')).toStdString();

    // Hidden: paging and the podium are released, and calls leave the box alone.
    side->panelButton(14)->setChecked(true);
    side->panelButton(15)->setChecked(true);
    editor->trigger();
    settle();
    ASSERT_FALSE(editor->isChecked());
    EXPECT_FALSE(side->panelButton(14)->isChecked());
    EXPECT_FALSE(side->panelButton(15)->isChecked());
    ASSERT_NO_FATAL_FAILURE(callGymnast(QStringLiteral("11")));
    EXPECT_EQ(side->CbCatePanel->currentText(), QStringLiteral("Aleví"));

    // Shown again with no category chosen: the category of the list's current row (11's).
    side->CbCatePanel->setCurrentIndex(-1);
    ASSERT_EQ(w->currentNumber(), QStringLiteral("11"));
    editor->trigger();
    settle();
    EXPECT_EQ(side->CbCatePanel->currentText(), QStringLiteral("Infantil"));
}

// The display tab's box on a category group stays there for a called gymnast of one of its
// categories, whatever the main window's chooser shows; a gymnast of another category takes the box
// to her own. Before, the box kept the group only while the main window's chooser was on a group.
TEST_F(OrganizerFollowTest, TheDisplayTabsGroupStaysForTheCallsOfItsCategories)
{
    db->exec(QStringLiteral("UPDATE gim SET Categoria = 'Infantil' WHERE Dorsal = 11"));
    db->exec(QStringLiteral("UPDATE Rot SET Categoria = 'Infantil' WHERE Num = 11"));
    gymnast(12, QStringLiteral("Sala, Carla"), {{"Categoria", QStringLiteral("Benjamí")}});
    rot(12, QStringLiteral("Sala, Carla"), 3, 5, {{"Control", 0}});
    createDatabase(DatabaseKind::MasterLists, Paths::inProgram(QStringLiteral("General.mdb")));
    Database::open(Paths::inProgram(QStringLiteral("General.mdb")))
        ->exec(QStringLiteral("INSERT INTO CategoriaGrup (Grup, categoria, Fem) VALUES ('Base', 'Aleví', 1), "
                              "('Base', 'Infantil', 1)"));
    QStringList words;
    OrganizerSide* side = openWithDisplayTab(words);
    ASSERT_NE(side, nullptr);
    QComboBox* box = side->CbCatePanel;
    ASSERT_GE(box->findText(QStringLiteral("BASE")), 0);

    struct Case {
        const char* mainChooser; // what the main window's chooser shows
        bool mainIsGroup;
        const char* called;
        const char* shown; // the display tab's box afterwards
    };
    const Case cases[] = {
        {"Aleví", false, "11", "BASE"},
        {"BASE", true, "11", "BASE"},
        {"(Totes)", false, "10", "BASE"},
        {"Aleví", false, "12", "Benjamí"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mainChooser + std::string(" ") + c.called);
        state().CategoriaSeleccionada = QString::fromUtf8(c.mainChooser);
        state().SeleccioEsGrup = c.mainIsGroup;
        box->setFocus();
        box->setCurrentIndex(box->findText(QStringLiteral("BASE")));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        ASSERT_EQ(box->currentText(), QStringLiteral("BASE"));
        ASSERT_NO_FATAL_FAILURE(callGymnast(QString::fromLatin1(c.called)));
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.shown));
    }
}

// The classifications tab ranks the category its list names, whichever way the list got it: the
// opening, a choice on the display tab by the mouse or by the keys, a call followed by the display
// tab's category, the display tab shown again.
TEST_F(OrganizerFollowTest, TheClassificationsRankTheCategoryTheirListNames)
{
    db->exec(QStringLiteral("UPDATE gim SET Categoria = 'Infantil' WHERE Dorsal = 11"));
    db->exec(QStringLiteral("UPDATE Rot SET Categoria = 'Infantil' WHERE Num = 11"));
    gymnast(12, QStringLiteral("Sala, Carla"), {{"Categoria", QStringLiteral("Benjamí")}});
    rot(12, QStringLiteral("Sala, Carla"), 3, 5, {{"Control", 0}});
    for (int n : {10, 11, 12})
        db->exec(QStringLiteral("UPDATE gim SET Total = ' 13.000', Barra = '13.000' WHERE Dorsal = ?"), {n});
    QStringList words;
    recordDisplayWords(words, true);
    setting("Monitor", QStringLiteral("True"));
    setting("Classificacions", QStringLiteral("True"));
    setting("Editor", QStringLiteral("True"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    auto* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(w->menuItem(QStringLiteral("MnuOpcionsEditor"))->isChecked());
    // What the ranking under the list shows: the categories of its rows.
    auto ranked = [side] {
        QStringList categories;
        for (int r = 0; r < side->SgClas->rowCount(); ++r)
            if (QTableWidgetItem* item = side->SgClas->item(r, 4); item && !categories.contains(item->text()))
                categories << item->text();
        categories.sort();
        return categories;
    };
    auto agree = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_GE(side->CbCateg->currentIndex(), 0);
        const QString named = side->CbCateg->currentText();
        if (side->CbCateg->currentIndex() == 0)
            EXPECT_EQ(ranked(), (QStringList{QStringLiteral("Aleví"), QStringLiteral("Benjamí"), QStringLiteral("Infantil")}));
        else
            EXPECT_EQ(ranked(), QStringList{named}) << named.toStdString();
        EXPECT_EQ(side->CbCatePanel->currentText(), named) << "the display tab's list names the same";
    };
    agree("opening");
    ASSERT_NO_FATAL_FAILURE(callGymnast(QStringLiteral("11")));
    agree("a call of Infantil");
    ASSERT_NO_FATAL_FAILURE(callGymnast(QStringLiteral("12")));
    agree("a call of Benjamí");

    // Chosen on the display tab by the keys, then by the mouse.
    QComboBox* box = side->CbCatePanel;
    box->setFocus();
    settle();
    const int before = box->currentIndex();
    QTest::keyClick(box, before + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    ASSERT_NE(box->currentIndex(), before);
    agree("a choice by the keys");
    box->showPopup();
    settle();
    QAbstractItemView* popup = box->view();
    const QModelIndex first = popup->model()->index(0, 0);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(first).center());
    settle();
    ASSERT_EQ(box->currentIndex(), 0);
    agree("a choice by the mouse");

    // The display tab hidden, its list emptied, and shown again: the category of the list's row.
    QAction* editor = w->menuItem(QStringLiteral("MnuOpcionsEditor"));
    editor->trigger();
    settle();
    box->setCurrentIndex(-1);
    ASSERT_TRUE(w->selectNumber(QStringLiteral("11")));
    editor->trigger();
    settle();
    ASSERT_EQ(box->currentText(), QStringLiteral("Infantil"));
    agree("the display tab shown again");
}

// The classifications tab on a category group, and a score validated: a gymnast of one of the
// group's categories keeps the group in the list; a gymnast of another category takes the list to
// her own category; when the master lists cannot be read, her own category is taken too.
TEST_F(OrganizerFollowTest, TheClassificationsGroupStaysForAScoreOfItsCategoriesAndGoesForAnOther)
{
    db->exec(QStringLiteral("UPDATE gim SET Categoria = 'Infantil' WHERE Dorsal = 11"));
    db->exec(QStringLiteral("UPDATE Rot SET Categoria = 'Infantil' WHERE Num = 11"));
    gymnast(12, QStringLiteral("Sala, Carla"), {{"Categoria", QStringLiteral("Benjamí")}});
    rot(12, QStringLiteral("Sala, Carla"), 3, 5, {{"Control", 0}, {"Categoria", QStringLiteral("Benjamí")}});
    const QString general = Paths::inProgram(QStringLiteral("General.mdb"));
    createDatabase(DatabaseKind::MasterLists, general);
    Database::open(general)->exec(QStringLiteral(
        "INSERT INTO CategoriaGrup (Grup, categoria, Fem) VALUES ('Base', 'Aleví', 1), ('Base', 'Infantil', 1)"));
    setting("Classificacions", QStringLiteral("True"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    auto* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    QComboBox* list = side->CbCateg;
    ASSERT_GE(list->findText(QStringLiteral("BASE")), 0);

    struct Case {
        const char* number;
        const char* d;
        const char* column; // where her score goes: her next performance's apparatus
        bool masterListsReadable;
        const char* shown; // the classifications' category afterwards
    };
    const Case cases[] = {
        {"11", "4", "Barra", true, "BASE"},      // Infantil, one of the group's categories
        {"10", "4", "Barra", true, "BASE"},      // Aleví, the other one
        {"12", "4", "Barra", true, "Benjamí"},   // outside the group: her own category
        {"11", "5", "Terra", false, "Infantil"}, // the check cannot be made: her own category
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.masterListsReadable ? "" : " (master lists away)"));
        list->setFocus();
        list->setCurrentIndex(list->findText(QStringLiteral("BASE")));
        QTest::keyClick(list, Qt::Key_Return);
        settle();
        ASSERT_EQ(list->currentText(), QStringLiteral("BASE"));
        const QString away = general + QStringLiteral(".away");
        if (!c.masterListsReadable) {
            ASSERT_TRUE(QFile::rename(general, away));
        }
        ASSERT_NO_FATAL_FAILURE(score(panel, QString::fromLatin1(c.number), QString::fromLatin1(c.d),
                                      QStringLiteral("1"), QStringLiteral("1")));
        if (!c.masterListsReadable) {
            ASSERT_TRUE(QFile::rename(away, general));
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1 FROM gim WHERE Dorsal = ?").arg(QLatin1String(c.column)),
                             {QString::fromLatin1(c.number).toInt()})
                      .toString(),
                  QStringLiteral("%1.000").arg(QString::fromLatin1(c.d).toInt() + 9, 2, 10, QLatin1Char('0')))
            << "the score is stored";
        EXPECT_EQ(list->currentText(), QString::fromUtf8(c.shown));
    }
}

TEST(AddedApparatusCaption, TheNameIsFittedToItsButton)
{
    // Every character 100 twips wide: ten characters reach the 1000 twips of the button.
    const auto width = [](const QString& t) { return static_cast<int>(t.size()) * 100; };
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"Salt", "Salt      "},
        {"Minitrampolí doble", "Minitrampo"},
        {"  Tumbling ", "  Tumbling"},
        {"", "          "},
        {"Trampolí  ", "Trampolí  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedCaption(QString::fromUtf8(c.name), width), QString::fromUtf8(c.caption)) << c.name;
    // A width that never reaches the box stops after 100 characters.
    EXPECT_EQ(fittedCaption(QStringLiteral("Barra"), [](const QString&) { return 0; }).size(), 100);
}

// The added apparatus's button and menu entry carry its name fitted to them, its panel the whole
// name and its picture; the entry panel's size labels stand at its right edge.
TEST_F(OrganizerFollowTest, TheAddedApparatusShowsItsNameAndPicture)
{
    state().OpcioValorApaAfa = 1;
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString name = QStringLiteral("Minitrampolí de competició doble");
    db->exec(QStringLiteral("UPDATE Dades SET NomApaAfa = ?, LogoApaAfa = ?"), {name, png});
    ASSERT_NO_FATAL_FAILURE(openOrganizer());

    const QString caption = panel->aceptarButton(19)->text();
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_LT(caption.size(), name.size()) << "a long name is cut";
    EXPECT_TRUE(name.startsWith(caption));
    QAction* entry = w->menuItem(QStringLiteral("MnuEditarApaAfa"));
    EXPECT_EQ(entry->text(), caption);
    // The entry stands in the Edit menu under its own separator, both shown.
    bool separated = false;
    for (QObject* holder : entry->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder)) {
            const QList<QAction*> entries = menu->actions();
            const qsizetype at = entries.indexOf(entry);
            separated = at > 0 && entries[at - 1]->isSeparator() && entries[at - 1]->isVisible();
        }
    EXPECT_TRUE(entry->isVisible());
    EXPECT_TRUE(separated) << "the separator above the added apparatus's entry is hidden";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    settle();
    ASSERT_TRUE(panel->SpApaAfe->isVisible());
    EXPECT_EQ(panel->LbNomApaAfe->text(), name);
    ASSERT_TRUE(panel->ImApaAfe->isVisible());
    EXPECT_EQ(panel->ImApaAfe->pixmap().size(), picture.size());

    const QStringList sizes{QStringLiteral("-"), QStringLiteral("="), QStringLiteral("+")};
    int left = panel->FrNotes->width() - twipsToPixels(800);
    for (int i = 0; i < 3; ++i) {
        QLabel* l = panel->LbTam[static_cast<size_t>(i)];
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(l->text(), sizes[i]);
        EXPECT_EQ(l->x(), left);
        left += l->width() - twipsToPixels(i == 0 ? 10 : 20);
    }
}

// The bar between the list and the score log is dragged up and down by the mouse, as the window
// receives it (pressed on the bar, moved in small steps, released): the bar looks sunken while it
// is held, it never comes within 1500 twips of the list's top or of the log's bottom, and the
// list's layouts give the log its usual height back.
TEST_F(OrganizerFollowTest, TheBorderBetweenTheListAndTheLogIsDraggedWithinItsLimits)
{
    setting("RegistreNotes", QStringLiteral("True"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    w->resize(w->width(), std::max(w->height(), 900));
    settle();
    auto* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    QTableView* log = side->log()->SgRot();
    QFrame* bar = side->log()->PnRot();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(log->isVisible());
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->cursor().shape(), Qt::SizeVerCursor);
    QTableView* list = w->SgGim();
    const int usual = log->height();
    const int listHeight = list->height();

    auto drag = [&](int dy) { dragLogBar(bar, dy); };
    drag(-40);
    EXPECT_EQ(log->height(), usual + 40);
    EXPECT_EQ(list->height(), listHeight - 40);
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);

    // Dragged on towards the list's top, or the log's bottom: the bar stops at its last place
    // more than 1500 twips from them.
    const int margin = twipsToPixels(1500);
    const int listTop = list->mapTo(w, QPoint(0, 0)).y();
    const int logBottom = log->mapTo(w, QPoint(0, log->height())).y();
    const auto barTop = [&] { return bar->mapTo(w, QPoint(0, 0)).y(); };
    drag(listTop + margin - barTop() - 20);
    EXPECT_GT(barTop() - listTop, margin);
    EXPECT_LE(barTop() - listTop, margin + 3);
    EXPECT_EQ(log->mapTo(w, QPoint(0, log->height())).y(), logBottom) << "the log's bottom stays";
    drag(logBottom - margin - barTop() + 20);
    EXPECT_GT(logBottom - barTop(), margin);
    EXPECT_LE(logBottom - barTop(), margin + 3);
    // From there, a drag on into the margin moves nothing.
    const int kept = log->height();
    drag(logBottom - barTop());
    EXPECT_EQ(log->height(), kept);

    // The list's layout gives the log its usual height again.
    w->MinimitzarLlistat();
    settle();
    EXPECT_EQ(log->height(), usual);
}

// With the display tab in front, the panel beside the list follows the score log's bar as the
// list does, down to the bar's margin under the list's top: its controls keep their own size and
// what no longer fits is cut at the panel's foot (never squeezed over one another), and the log
// stays within the window.
TEST_F(OrganizerFollowTest, TheDisplayTabFollowsTheLogsBarAndIsCutAtItsFoot)
{
    setting("RegistreNotes", QStringLiteral("True"));
    QStringList words;
    OrganizerSide* side = openWithDisplayTab(words);
    ASSERT_NE(side, nullptr);
    QFrame* bar = side->log()->PnRot();
    QTableView* log = side->log()->SgRot();
    ASSERT_TRUE(bar && bar->isVisible());
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("PnClas"));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(2);
    settle();
    QTableView* list = w->SgGim();
    const int margin = twipsToPixels(1500);
    const int listTop = list->mapTo(w, QPoint(0, 0)).y();
    const auto barTop = [&] { return bar->mapTo(w, QPoint(0, 0)).y(); };
    dragLogBar(bar, listTop + margin - barTop() + 10);
    EXPECT_GT(barTop() - listTop, margin);
    EXPECT_LE(barTop() - listTop, margin + 13);
    EXPECT_GE(tabs->currentWidget()->height(), tabs->currentWidget()->minimumSizeHint().height())
        << "the display tab's controls were squeezed";
    QWidget* host = tabs->parentWidget();
    while (host && host->objectName() != QLatin1String("PnClas"))
        host = host->parentWidget();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->mapTo(w, QPoint(0, host->height())).y(), list->mapTo(w, QPoint(0, list->height())).y())
        << "the panel ends with the list";
    EXPECT_LE(log->mapTo(w, QPoint(0, log->height())).y(), w->findChild<QWidget*>(QStringLiteral("PnTotal"))->mapTo(w, QPoint(0, 0)).y())
        << "the log runs under the status panels";
}

// The tasks tab keeps its help panel 1185 twips high and 100 twips under the list of tasks, which
// takes the rest of the tab, in the normal and in the maximised layout; a help longer than the
// panel scrolls in it. Once the border of the score log is dragged the list of tasks keeps its
// height and the help panel gives or takes the room, until the list's next layout puts the
// panel back.
TEST_F(OrganizerFollowTest, TheTasksHelpStandsUnderTheTasksAndTakesTheLogsDrag)
{
    setting("RegistreNotes", QStringLiteral("True"));
    setting("ControlTareas", QStringLiteral("True"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    w->resize(w->width(), std::max(w->height(), 900));
    settle();
    auto* side = w->findChild<OrganizerSide*>();
    auto* tasks = w->findChild<QListWidget*>(QStringLiteral("LsTareas"));
    auto* help = w->findChild<QScrollArea*>(QStringLiteral("SpTareasPanel"));
    ASSERT_TRUE(side && tasks && help);
    ASSERT_TRUE(tasks->isVisible() && help->isVisible());
    const auto expectLaidOut = [&](const char* layout) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(help->height(), twipsToPixels(1185));
        EXPECT_EQ(help->y() - (tasks->y() + tasks->height()), twipsToPixels(100));
        EXPECT_EQ(help->y() + help->height(), help->parentWidget()->height()) << "the list takes the rest";
    };
    expectLaidOut("normal");
    w->MaximitzarLlistat();
    settle();
    expectLaidOut("maximised");
    w->MinimitzarLlistat();
    settle();
    expectLaidOut("normal again");
    // The help of an entry is never cut: the panel scrolls over a help longer than it is.
    tasks->setCurrentRow(7);
    settle();
    QLabel* text = side->SpTareas;
    const QString orderHelp = text->text();
    ASSERT_FALSE(orderHelp.isEmpty());
    for (const QString& shown : {orderHelp, orderHelp + QLatin1Char(' ') + orderHelp + QLatin1Char(' ') + orderHelp}) {
        text->setText(shown);
        settle();
        EXPECT_EQ(text->width(), help->viewport()->width()) << "wrapped within the panel";
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "the whole help";
        EXPECT_EQ(help->verticalScrollBar()->maximum(), std::max(0, text->height() - help->viewport()->height()));
    }
    EXPECT_GT(help->verticalScrollBar()->maximum(), 0) << "the longer help scrolls";
    text->setText(orderHelp);
    settle();

    const int listHeight = tasks->height();
    const int helpHeight = help->height();
    dragLogBar(side->log()->PnRot(), -40);
    EXPECT_EQ(tasks->height(), listHeight);
    EXPECT_EQ(help->height(), helpHeight - 40);
    dragLogBar(side->log()->PnRot(), 60);
    EXPECT_EQ(tasks->height(), listHeight);
    EXPECT_EQ(help->height(), helpHeight + 20);
    w->MinimitzarLlistat();
    settle();
    expectLaidOut("laid out after the drag");
    EXPECT_EQ(tasks->height(), listHeight);
}
