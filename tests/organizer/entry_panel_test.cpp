// The score entry through its window: keys typed into the number box and the score boxes,
// the focus walking, refused values, the element counter and the second vault.
#include "input/beep.h"
#include "desk_fixture.h"
#include "quick_presses.h"
#include "typed_ahead.h"

#include "organizer/element_counter_frame.h"
#include "organizer/entry_panel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

class EntryPanelTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        panel = std::make_unique<EntryPanel>(*db, state());
        panel->resize(1200, 260);
        panel->show();
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }
    void TearDown() override
    {
        panel.reset();
        DeskFixture::TearDown();
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
    // Types into whatever has the focus, then lets the queued work run.
    void typeText(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(focused(), c.toLatin1());
        settle();
    }
    void enter()
    {
        QTest::keyClick(focused(), Qt::Key_Return);
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void callByKeys(const QString& number)
    {
        panel->TxNum->setFocus();
        settle();
        typeText(number);
        enter();
    }
    // A mouse click on a control, then the queued work.
    static void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }
    void clickApparatus(int aparell) { click(panel->TbAparells->widgetForAction(panel->apparatusButton(aparell))); }
    // The operator clicks the number box and types a number, without Enter.
    void retypeNumber(const QString& number)
    {
        click(panel->TxNum);
        typeText(number);
    }
    // D, one E value and Enter through the rest of the row's boxes up to the total, whose Enter
    // validates.
    void typeAndValidate(const QString& d, const QString& e)
    {
        typeText(d);
        enter();
        typeText(e);
        while (focused() != panel->TxNota[0] && focused() != panel->TxNota[1] && focused() != panel->TxNum)
            enter();
        if (focused() != panel->TxNum)
            enter();
    }

    // Gymnast 10's vault with a second vault switched on and the first validated (D 4, one E
    // value): the focus in the second vault's D box.
    void firstOfTwoVaultsValidated()
    {
        callByKeys(QStringLiteral("10")); // vault, place 1
        click(panel->LbSalt[1]);
        ASSERT_TRUE(panel->TxExp[1]->isVisible());
        typeAndValidate(QStringLiteral("4"), QStringLiteral("1"));
        ASSERT_EQ(rotValue(1, "Control").toInt(), 2);
        ASSERT_EQ(focused(), panel->TxExp[1]);
    }

    std::unique_ptr<EntryPanel> panel;
};

} // namespace

TEST_F(EntryPanelTest, AScoreTypedWithTheKeypadIsValidatedAndStored)
{
    callByKeys(QStringLiteral("12"));
    ASSERT_TRUE(panel->FrNotes->isVisible());
    EXPECT_EQ(panel->LbNom->text(), QStringLiteral("12   G012"));
    EXPECT_EQ(panel->desk().performance().ordrepas, 3);
    ASSERT_EQ(focused(), panel->TxExp[0]);

    typeText(QStringLiteral("5"));
    enter();
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("05.000"));
    ASSERT_EQ(focused(), panel->TxJutges[0]);
    // The E judges' deductions (typed values are deductions from 10 on this computer).
    for (int i = 0; i < 4; ++i) {
        typeText(QStringLiteral("1,5"));
        EXPECT_EQ(panel->TxJutges[static_cast<size_t>(i)]->text(), QStringLiteral("1.5"));
        enter();
    }
    // Four judges in the census: after E - 4 the penalty, then the total.
    ASSERT_EQ(focused(), panel->TxPenal[0]);
    EXPECT_EQ(panel->TxJutges[0]->text(), QStringLiteral("08.500"));
    enter();
    ASSERT_EQ(focused(), panel->TxNota[0]);
    EXPECT_EQ(panel->TxNota[0]->text(), QStringLiteral("13.500"));
    EXPECT_EQ(panel->LbNE[0]->text(), QStringLiteral("8.500"));
    enter(); // validates

    EXPECT_EQ(rotValue(3, "Control").toInt(), 1);
    EXPECT_EQ(rotText(3, "TOTAL"), QStringLiteral("13.500"));
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("13.500"));
    EXPECT_EQ(gimText(12, "Total"), QStringLiteral(" 13.500"));
    EXPECT_EQ(panel->LbPunts->text(), QStringLiteral("13.500"));
    EXPECT_EQ(focused(), panel->TxNum);
    EXPECT_EQ(panel->LbPortemRot->text(), QStringLiteral("Missing 3 gymnasts of 5"));
    EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(EntryPanelTest, ARefusedValueKeepsTheFocusAndSaysWhy)
{
    callByKeys(QStringLiteral("12"));
    ASSERT_EQ(focused(), panel->TxExp[0]);
    typeText(QStringLiteral("123"));
    enter();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control of Data"));
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("This result is superior to 100."));
    EXPECT_TRUE(panel->TxExp[0]->text().isEmpty());
    EXPECT_EQ(focused(), panel->TxExp[0]);

    // A second point is refused, a letter too.
    typeText(QStringLiteral("9.5.x"));
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("9.5"));
    // A penalty of zero is emptied and keeps the focus.
    enter();
    for (int i = 0; i < 4; ++i)
        enter();
    ASSERT_EQ(focused(), panel->TxPenal[0]);
    typeText(QStringLiteral("0"));
    enter();
    EXPECT_TRUE(panel->TxPenal[0]->text().isEmpty());
    EXPECT_EQ(focused(), panel->TxPenal[0]);
}

TEST_F(EntryPanelTest, TheElementCounterBuildsTheD)
{
    panel->callNumber(QStringLiteral("12"), 8); // bars, place 12
    settle();
    ASSERT_EQ(focused(), panel->TxExp[0]);
    enter(); // an empty D on bars opens the counter
    ASSERT_TRUE(panel->FrND->isVisible());
    auto press = [&](int index, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(panel->FrND->LbND[static_cast<size_t>(index)], button);
        settle();
    };
    press(0);
    press(0);
    press(2);
    press(3);
    press(3);
    press(3);
    press(7);
    press(7);
    press(1);
    press(1, Qt::RightButton); // taken away again: empty
    EXPECT_TRUE(panel->FrND->TxND[1]->text().isEmpty());
    EXPECT_EQ(panel->FrND->TxND[7]->text(), QStringLiteral("0.60"));
    press(9); // "x"
    EXPECT_FALSE(panel->FrND->isVisible());
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("02.300"));
    EXPECT_EQ(focused(), panel->TxJutges[0]);
    EXPECT_EQ(panel->desk().values().counts.counts[3], QStringLiteral("3"));

    // The counts are stored with the score.
    typeText(QStringLiteral("2"));
    panel->aceptarButton(7)->trigger();
    settle();
    EXPECT_EQ(rotText(12, "A"), QStringLiteral("2"));
    EXPECT_EQ(rotText(12, "RC"), QStringLiteral("0.60"));
    EXPECT_EQ(rotText(12, "EXPEXE"), QStringLiteral("02.300"));
    EXPECT_EQ(rotText(12, "TOTAL"), QStringLiteral("10.300"));
}

// "Nº 2" turns the second vault over at each press, a quick second press too (the platform's
// double click): two presses 100 ms apart leave it off, three leave it on.
TEST_F(EntryPanelTest, EveryQuickPressOnTheSecondVaultCaptionCounts)
{
    for (const int presses : {2, 3}) {
        SCOPED_TRACE(presses);
        callByKeys(QStringLiteral("10")); // vault, place 1
        ASSERT_TRUE(panel->LbSalt[1]->isVisible());
        quickPresses(panel->LbSalt[1], presses, 100);
        settle();
        EXPECT_EQ(panel->TxExp[1]->isVisible(), presses == 3);
        EXPECT_EQ(rotValue(1, "DosSalts").toInt(), presses == 3 ? 1 : 0);
    }
}

TEST_F(EntryPanelTest, TheSecondVaultIsSwitchedOnAndOff)
{
    callByKeys(QStringLiteral("10")); // vault, place 1
    ASSERT_TRUE(panel->LbSalt[1]->isVisible());
    EXPECT_FALSE(panel->TxExp[1]->isVisible());
    // The list's second-vault column follows (the window ticks its column chooser's box).
    QSignalSpy column(panel.get(), &EntryPanel::secondVaultColumn);
    QTest::mouseClick(panel->LbSalt[1], Qt::LeftButton);
    settle();
    EXPECT_TRUE(panel->TxExp[1]->isVisible());
    EXPECT_TRUE(panel->TxNota[1]->isVisible());
    EXPECT_EQ(rotValue(1, "DosSalts").toInt(), 1);
    EXPECT_EQ(gimText(10, "DosSalts"), QStringLiteral("1"));
    ASSERT_EQ(column.size(), 1);
    EXPECT_TRUE(column.takeFirst().at(0).toBool());
    EXPECT_EQ(focused(), panel->TxExp[0]);

    // First vault typed and stored: the focus goes on to the second vault.
    typeText(QStringLiteral("5"));
    enter();
    typeText(QStringLiteral("1"));
    for (int i = 0; i < 5; ++i)
        enter();
    ASSERT_EQ(focused(), panel->TxNota[0]);
    enter();
    EXPECT_EQ(rotValue(1, "Control").toInt(), 2);
    EXPECT_EQ(focused(), panel->TxExp[1]);

    // Switched off before the second vault is scored (the operator says so when asked):
    // completed as a single vault.
    prompter.script({Answer::Yes});
    QTest::mouseClick(panel->LbSalt[1], Qt::LeftButton);
    settle();
    EXPECT_FALSE(panel->TxExp[1]->isVisible());
    EXPECT_EQ(rotValue(1, "DosSalts").toInt(), 0);
    EXPECT_EQ(rotValue(1, "Control").toInt(), 1);
    EXPECT_EQ(gimText(10, "TotalSalt"), QStringLiteral("14.000"));
    ASSERT_EQ(column.size(), 1); // she was the only one with two vaults
    EXPECT_FALSE(column.takeFirst().at(0).toBool());
}

TEST_F(EntryPanelTest, AValidatedRowIsLockedWhereScoresMayNotChange)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("NoModificarNotes"), QStringLiteral("True"));
    panel->setStation(StationOptions::fromSettings(state()));
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '05.000' WHERE OrdrePas = 3"));
    panel->callNumber(QStringLiteral("12"), 9);
    settle();
    ASSERT_EQ(focused(), panel->TxExp[0]);
    typeText(QStringLiteral("5"));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control Modify"));
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(QStringLiteral("IT DOESN'T HAVE PERMISSION")));
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("05.000"));
    // Enter still walks the boxes.
    enter();
    EXPECT_EQ(focused(), panel->TxJutges[0]);
    // Her next apparatus is pending: open.
    prompter.clear();
    panel->aceptarButton(9)->trigger();
    settle();
    EXPECT_EQ(panel->desk().performance().ordrepas, 12);
    panel->TxExp[0]->setFocus();
    settle();
    typeText(QStringLiteral("5"));
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("5"));
}

TEST_F(EntryPanelTest, KeypadKeysWalkTheOrderOfPassage)
{
    callByKeys(QStringLiteral("13")); // floor, 4
    ASSERT_EQ(panel->desk().performance().ordrepas, 4);
    // "-" in a score box: the next performance.
    typeText(QStringLiteral("-"));
    EXPECT_EQ(panel->desk().performance().ordrepas, 11);
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
    // "*" with a score typed and not validated: validated first, then the previous one.
    ASSERT_EQ(focused(), panel->TxExp[0]);
    typeText(QStringLiteral("4"));
    enter();
    typeText(QStringLiteral("2"));
    typeText(QStringLiteral("*"));
    settle();
    EXPECT_EQ(rotValue(11, "Control").toInt(), 1);
    EXPECT_EQ(gimText(11, "TotalSalt"), QStringLiteral("12.000"));
    EXPECT_EQ(panel->desk().performance().ordrepas, 4);
}

// The first and last performance buttons call her, then beep: the jump is heard.
TEST_F(EntryPanelTest, AJumpToTheFirstOrLastPerformanceBeepsAfterIt)
{
    const struct {
        int button;
        const char* order;
    } cases[] = {{13, "MAX"}, {1, "MIN"}};
    db->exec(QStringLiteral("DELETE FROM Rot WHERE Aparell = 5")); // the rest list's gymnast competes nowhere
    callByKeys(QStringLiteral("11"));
    for (const auto& c : cases) {
        const QString expected =
            db->scalar(QStringLiteral("SELECT Num FROM Rot WHERE OrdrePas = (SELECT %1(OrdrePas) FROM Rot)").arg(QLatin1String(c.order)))
                .toString();
        const int before = beepsGiven();
        panel->aceptarButton(c.button)->trigger();
        settle();
        EXPECT_EQ(panel->TxNum->text(), expected) << "button " << c.button;
        EXPECT_TRUE(panel->desk().hasPerformance()) << "button " << c.button;
        EXPECT_EQ(beepsGiven(), before + 1) << "button " << c.button;
    }
}

// The last performance of the order of passage is the rest of gymnast 14, who competes on no
// apparatus: the jump calls her, scored in her list cells, and the number box names her, so that
// Enter there calls her again and not the gymnast called before.
TEST_F(EntryPanelTest, AJumpToAGymnastWhoOnlyRestsPutsHerNumberInTheNumberBox)
{
    callByKeys(QStringLiteral("11"));
    panel->aceptarButton(13)->trigger();
    settle();
    EXPECT_FALSE(panel->desk().hasPerformance());
    EXPECT_TRUE(panel->LbNom->text().startsWith(QStringLiteral("14 ")));
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("14"));
}

// --- Scores land where they are typed ---

TEST_F(EntryPanelTest, AClickOnTheNumberBoxAfterAFirstVaultKeepsTheNextNumberThere)
{
    callByKeys(QStringLiteral("10")); // vault, place 1
    QTest::mouseClick(panel->LbSalt[1], Qt::LeftButton);
    settle();
    ASSERT_EQ(focused(), panel->TxExp[0]);
    typeText(QStringLiteral("5"));
    enter();
    typeText(QStringLiteral("1"));
    for (int i = 0; i < 5; ++i)
        enter();
    ASSERT_EQ(focused(), panel->TxNota[0]);
    enter();
    ASSERT_EQ(rotValue(1, "Control").toInt(), 2);
    ASSERT_EQ(focused(), panel->TxExp[1]);

    // The operator clicks the number box to call the next gymnast and types her number.
    QTest::mouseClick(panel->TxNum, Qt::LeftButton);
    settle();
    EXPECT_EQ(focused(), panel->TxNum);
    typeText(QStringLiteral("11"));
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
    EXPECT_TRUE(panel->TxExp[1]->text().isEmpty());
    enter();
    EXPECT_EQ(panel->desk().performance().num, 11);
    EXPECT_EQ(rotText(1, "EXPEXE2"), QString());
    EXPECT_EQ(rotText(1, "TOTAL2"), QString());
    EXPECT_EQ(rotValue(1, "Control").toInt(), 2);
}

TEST_F(EntryPanelTest, AClickOnTheNumberBoxValidatesWhatIsTypedAndKeepsTheFocusThere)
{
    callByKeys(QStringLiteral("12")); // beam, place 3
    typeText(QStringLiteral("5"));
    enter();
    typeText(QStringLiteral("1"));
    QTest::mouseClick(panel->TxNum, Qt::LeftButton);
    settle();
    EXPECT_EQ(rotValue(3, "Control").toInt(), 1);
    EXPECT_EQ(rotText(3, "TOTAL"), QStringLiteral("14.000"));
    EXPECT_EQ(focused(), panel->TxNum);
}

TEST_F(EntryPanelTest, ADAboveTenWithoutAMaximumIsQuestionedAndAboveTheMaximumCapped)
{
    struct Case {
        int maximumD;
        const char* typed;
        QList<Answer> answers;
        const char* kept;
        const char* label; // the typed D shown beside the box
        int questions;
    };
    const Case cases[] = {
        {0, "20", {Answer::No}, "", "", 1},
        {0, "20", {Answer::Yes}, "20.000", "", 1},
        {0, "9.9", {}, "09.900", "", 0},
        {5, "20", {}, "05.000", "20", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maximumD << " " << c.typed);
        state().OpcioNotaMaximaD = c.maximumD;
        panel->setStation(StationOptions::fromSettings(state()));
        prompter.clear();
        prompter.script(c.answers);
        callByKeys(QStringLiteral("12"));
        ASSERT_EQ(focused(), panel->TxExp[0]);
        typeText(QString::fromLatin1(c.typed));
        enter();
        EXPECT_EQ(prompter.asked().size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::YesNo);
            EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("20.000")));
        }
        EXPECT_EQ(panel->TxExp[0]->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(focused(), *c.kept ? static_cast<QWidget*>(panel->TxJutges[0]) : panel->TxExp[0]);
        EXPECT_EQ(panel->LbCtC[0]->text(), QString::fromLatin1(c.label));
        // Nothing of it is kept for the next case.
        QTest::keyClick(focused(), Qt::Key_Escape);
        settle();
    }
}

TEST_F(EntryPanelTest, TheDTypedAboveTheMaximumIsKeptWithThePerformanceUntilADWithinIt)
{
    // Her beam (place 3), called again once validated; the E judge gives a deduction of 1.
    auto validateBeam = [&](const char* d) {
        setControl(3, 0);
        panel->callNumber(QStringLiteral("12"), 9);
        settle();
        panel->TxExp[0]->setFocus();
        settle();
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        typeText(QString::fromLatin1(d));
        enter();
        typeText(QStringLiteral("1"));
        QTest::mouseClick(panel->TxNum, Qt::LeftButton);
        settle();
        ASSERT_EQ(rotValue(3, "Control").toInt(), 1);
    };
    state().OpcioNotaMaximaD = 5;
    panel->setStation(StationOptions::fromSettings(state()));
    validateBeam("7.5");
    EXPECT_EQ(rotText(3, "EXPEXE"), QStringLiteral("05.000"));
    EXPECT_EQ(rotText(3, "CTCEXE"), QStringLiteral("7.5"));
    EXPECT_EQ(rotText(3, "TOTAL"), QStringLiteral("14.000"));

    // Called again, the panel shows what the judge gave beside the capped D.
    callByKeys(QStringLiteral("13"));
    panel->callNumber(QStringLiteral("12"), 9);
    settle();
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("05.000"));
    EXPECT_EQ(panel->LbCtC[0]->text(), QStringLiteral("7.5"));
    EXPECT_TRUE(panel->LbCtC[0]->isVisible());

    // A D within the maximum leaves nothing above it.
    validateBeam("4");
    EXPECT_EQ(rotText(3, "EXPEXE"), QStringLiteral("04.000"));
    EXPECT_TRUE(rotValue(3, "CTCEXE").isNull());
    EXPECT_TRUE(panel->LbCtC[0]->text().isEmpty());

    // Without a maximum the D stays as typed and nothing is kept above it.
    db->exec(QStringLiteral("UPDATE Rot SET CTCEXE = '7.5' WHERE OrdrePas = 3"));
    state().OpcioNotaMaximaD = 0;
    panel->setStation(StationOptions::fromSettings(state()));
    validateBeam("6");
    EXPECT_EQ(rotText(3, "EXPEXE"), QStringLiteral("06.000"));
    EXPECT_TRUE(rotValue(3, "CTCEXE").isNull());
}

TEST_F(EntryPanelTest, EscapePutsBackAValidatedScoreAndLeavingAChangedOneAsks)
{
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '05.000', J1EXE = '08.000', TOTALEXE = '13.000', "
                            "TOTAL = '13.000' WHERE OrdrePas = 3"));
    panel->callNumber(QStringLiteral("12"), 9); // her validated beam
    settle();
    panel->TxExp[0]->setFocus();
    settle();
    ASSERT_EQ(panel->TxExp[0]->text(), QStringLiteral("05.000"));
    typeText(QStringLiteral("2"));
    enter();
    EXPECT_EQ(panel->TxNota[0]->text(), QStringLiteral("10.000"));

    // Escape: her stored values are back, nothing is pending.
    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("05.000"));
    EXPECT_EQ(panel->TxNota[0]->text(), QStringLiteral("13.000"));
    EXPECT_FALSE(panel->desk().notaModificada());
    callByKeys(QStringLiteral("13"));
    EXPECT_EQ(rotText(3, "TOTAL"), QStringLiteral("13.000"));
    EXPECT_TRUE(prompter.asked().isEmpty());

    // Typed over again, then a click on the number box to call another number: asked first.
    // Cancel goes on typing, No puts back the stored values, Yes validates the new ones.
    struct Case {
        Answer answer;
        const char* stored;
    };
    for (const Case& c : {Case{Answer::Cancel, "13.000"}, Case{Answer::No, "13.000"}, Case{Answer::Yes, "10.000"}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        panel->callNumber(QStringLiteral("12"), 9);
        settle();
        ASSERT_EQ(focused(), panel->TxExp[0]);
        typeText(QStringLiteral("2"));
        prompter.clear();
        prompter.script({c.answer});
        QTest::mouseClick(panel->TxNum, Qt::LeftButton);
        settle();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::YesNoCancel);
        EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Validated score"));
        EXPECT_EQ(rotText(3, "TOTAL"), QString::fromLatin1(c.stored));
        if (c.answer == Answer::Cancel) {
            EXPECT_EQ(focused(), panel->TxExp[0]);
            EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("02.000"));
            QTest::keyClick(focused(), Qt::Key_Escape);
            settle();
            continue;
        }
        EXPECT_EQ(focused(), panel->TxNum);
        typeText(QStringLiteral("13"));
        enter();
        EXPECT_EQ(panel->desk().performance().num, 13);
        EXPECT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(rotText(3, "TOTAL"), QString::fromLatin1(c.stored));
    }

    // A call from elsewhere (the list, a walk) asks as well; Cancel stays on her.
    panel->callNumber(QStringLiteral("12"), 9);
    settle();
    typeText(QStringLiteral("3"));
    prompter.clear();
    prompter.script({Answer::Cancel});
    panel->callNumber(QStringLiteral("13"));
    settle();
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(panel->desk().performance().num, 12);
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("03.000"));
    EXPECT_EQ(rotText(3, "TOTAL"), QStringLiteral("10.000"));
}

TEST_F(EntryPanelTest, TheNumberBoxRefusesOtherKeysVisibly)
{
    // A letter flashes the box and stays out of it; a point or a comma (a score's keys) keeps
    // it red and stands in it as typed.
    const struct {
        const char* typed;
        const char* shown;
        const char* tip;
    } cases[] = {
        {"1x4", "14", "The number box takes the gymnast's number only (digits)."},
        {"1.4", "1.4", "A point or a comma belongs in a score box: nobody is called from this box until it is cleared."},
        {"1,4", "1,4", "A point or a comma belongs in a score box: nobody is called from this box until it is cleared."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        panel->TxNum->setFocus();
        settle();
        typeText(QString::fromLatin1(c.typed));
        EXPECT_EQ(panel->TxNum->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(c.tip));
        EXPECT_TRUE(panel->TxNum->styleSheet().contains(QStringLiteral("background")));
        QTest::keyClick(panel->TxNum, Qt::Key_Escape);
        panel->TxNum->clear();
        settle();
        if (c.typed[1] != 'x') {
            EXPECT_FALSE(panel->TxNum->styleSheet().contains(QStringLiteral("background")));
        }
    }
}

TEST_F(EntryPanelTest, TheECaptionSaysWhetherADeductionOrAScoreIsTyped)
{
    callByKeys(QStringLiteral("12"));
    EXPECT_TRUE(panel->LbTipusE->isVisible());
    EXPECT_EQ(panel->LbTipusE->text(), QStringLiteral("E: deduction"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ConvertDeduccio"), QStringLiteral("False"));
    panel->setStation(StationOptions::fromSettings(state()));
    EXPECT_EQ(panel->LbTipusE->text(), QStringLiteral("E: score"));
    state().OpcioNotaEDeduccio = -1;
    panel->setStation(StationOptions::fromSettings(state()));
    EXPECT_EQ(panel->LbTipusE->text(), QStringLiteral("E: deduction"));
    Texts::setLanguage(4);
    panel->applyCaptions();
    EXPECT_EQ(panel->LbTipusE->text(), QStringLiteral("E: dedução"));
    Texts::setLanguage(3);
}

namespace {

// Where a centred or aligned caption's text lies in its panel.
QRect shownText(const QLabel* l)
{
    const int width = QFontMetrics(l->font()).horizontalAdvance(QString(l->text()).remove(QLatin1Char('&')));
    int x = l->x();
    if (l->alignment() & Qt::AlignRight)
        x += l->width() - width;
    else if (l->alignment() & Qt::AlignHCenter)
        x += (l->width() - width) / 2;
    return {x, l->y(), width, l->height()};
}

} // namespace

// The caption that says how E is typed is shown whole inside the panel, clear of the D, E,
// penalty and total captions: on the computer of the whole jury, and on a computer that types
// only two E judges (no D column: the E column stands at the panel's edge), in every language.
TEST_F(EntryPanelTest, TheETypingCaptionFitsBesideTheCaptionsOfEveryJuryShare)
{
    StationOptions whole = StationOptions::fromSettings(state());
    StationOptions twoJudges = whole;
    twoJudges.modeJurat = 2;
    twoJudges.funcioD1 = false;
    twoJudges.funcioE = {false, true, true, false, false, false};
    const struct {
        const char* share;
        StationOptions station;
        bool dCaption;
    } cases[] = {{"whole jury", whole, true}, {"E-2 and E-3 only", twoJudges, false}};
    for (const auto& c : cases) {
        for (int language = 1; language <= Texts::Languages; ++language) {
            SCOPED_TRACE(std::string(c.share) + " language " + std::to_string(language));
            Texts::setLanguage(language);
            panel->applyCaptions();
            panel->setStation(c.station);
            callByKeys(QStringLiteral("12"));
            ASSERT_TRUE(panel->LbTipusE->isVisible());
            ASSERT_EQ(panel->LbExp->isVisible(), c.dCaption);
            const QRect caption = panel->LbTipusE->geometry();
            const QRect text = shownText(panel->LbTipusE);
            EXPECT_GE(caption.left(), 0);
            EXPECT_LE(caption.right(), panel->FrNotes->width());
            EXPECT_GE(caption.width(), text.width()) << panel->LbTipusE->text().toStdString();
            std::vector<const QLabel*> others{panel->LbExp, panel->LbPen, panel->LbTotal};
            others.insert(others.end(), panel->LbJutges.begin(), panel->LbJutges.end());
            for (const QLabel* other : others) {
                if (other->isVisible()) {
                    EXPECT_FALSE(text.intersects(shownText(other)))
                        << panel->LbTipusE->text().toStdString() << " on " << other->text().toStdString();
                }
            }
        }
    }
    Texts::setLanguage(3);
}

// The captions of the added apparatus's boxes (D, E, the penalty, the total) show whole above
// their boxes in every language ("Penalització" in Catalan), inside their panel and clear of
// each other.
TEST_F(EntryPanelTest, TheAddedApparatusCaptionsShowWholeInEveryLanguage)
{
    panel->SpApaAfe->show();
    const std::array<std::pair<const QLabel*, const QLineEdit*>, 4> columns{{{panel->LbApaAfaD, panel->TxApaAfaD},
                                                                             {panel->LbApaAfaE, panel->TxApaAfaE},
                                                                             {panel->LbApaAfaP, panel->TxApaAfaP},
                                                                             {panel->LbApaAfaT, panel->TxApaAfaT}}};
    for (int language = 1; language <= Texts::Languages; ++language) {
        SCOPED_TRACE(language);
        Texts::setLanguage(language);
        panel->applyCaptions();
        settle();
        QRect before;
        for (const auto& [caption, box] : columns) {
            const QRect text = shownText(caption);
            SCOPED_TRACE(caption->text().toStdString());
            EXPECT_GE(caption->width(), text.width());
            EXPECT_GE(text.left(), caption->x());
            EXPECT_LE(text.right(), caption->geometry().right());
            EXPECT_GE(text.left(), 0);
            EXPECT_LE(text.right(), panel->SpApaAfe->width());
            EXPECT_NEAR(caption->geometry().center().x(), box->geometry().center().x(), 1) << "above its box";
            if (before.isValid()) {
                EXPECT_FALSE(text.intersects(before));
            }
            before = text;
        }
    }
    Texts::setLanguage(3);
}

TEST_F(EntryPanelTest, HerNumberAndAnApparatusButtonLoadHerStoredScoreThere)
{
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '04.000', J1EXE = '08.000', TOTALEXE = '12.000', "
                            "TOTAL = '12.000' WHERE OrdrePas = 12"));
    // Her number typed, then the bars button: her bars, with the stored score.
    panel->TxNum->setFocus();
    settle();
    typeText(QStringLiteral("12"));
    panel->apparatusButton(2)->trigger();
    settle();
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().ordrepas, 12);
    EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("04.000"));
    EXPECT_EQ(panel->TxNota[0]->text(), QStringLiteral("12.000"));

    // Called by her number with Enter (her first pending performance, beam), then the bars
    // button with nothing typed since that call: the next bars performance, and the number box
    // says whose it is.
    callByKeys(QStringLiteral("12"));
    ASSERT_EQ(panel->desk().performance().ordrepas, 3);
    panel->apparatusButton(2)->trigger();
    settle();
    EXPECT_EQ(panel->desk().performance().ordrepas, 22);
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("13"));

    // After a validation the button brings the next performance of the apparatus.
    callByKeys(QStringLiteral("12"));
    typeText(QStringLiteral("5"));
    enter();
    typeText(QStringLiteral("1"));
    panel->aceptarButton(7)->trigger();
    settle();
    ASSERT_EQ(rotValue(3, "Control").toInt(), 1);
    panel->apparatusButton(2)->trigger();
    settle();
    EXPECT_EQ(panel->desk().performance().ordrepas, 22);
}

// --- The apparatus buttons call the number typed, on the apparatus clicked ---

// After a validation the operator clicks the number box, retypes the number shown and clicks
// another apparatus: the gymnast typed is loaded there, and the values typed next are hers.
TEST_F(EntryPanelTest, AnApparatusButtonCallsTheNumberRetypedAfterAValidation)
{
    callByKeys(QStringLiteral("12")); // beam, place 3
    ASSERT_EQ(panel->desk().performance().ordrepas, 3);
    typeAndValidate(QStringLiteral("5"), QStringLiteral("1"));
    ASSERT_EQ(rotValue(3, "Control").toInt(), 1);
    ASSERT_EQ(focused(), panel->TxNum);

    struct Case {
        int aparell;
        int place; // her row on it
    };
    for (const Case& c : {Case{2, 12}, Case{4, 34}, Case{3, 3}}) {
        SCOPED_TRACE(c.aparell);
        retypeNumber(QStringLiteral("12"));
        clickApparatus(c.aparell);
        ASSERT_TRUE(panel->desk().hasPerformance());
        EXPECT_EQ(panel->desk().performance().num, 12);
        EXPECT_EQ(panel->desk().performance().aparell, c.aparell);
        EXPECT_EQ(panel->desk().performance().ordrepas, c.place);
        EXPECT_EQ(panel->TxNum->text(), QStringLiteral("12"));
        EXPECT_EQ(panel->LbNom->text(), QStringLiteral("12   G012"));
        EXPECT_EQ(focused(), panel->TxExp[0]);
    }
    // Her bars typed after the button are stored on her bars, and on nobody else's.
    retypeNumber(QStringLiteral("12"));
    clickApparatus(2);
    typeAndValidate(QStringLiteral("4"), QStringLiteral("1.6"));
    EXPECT_EQ(rotValue(12, "Control").toInt(), 1);
    EXPECT_EQ(rotText(12, "TOTAL"), QStringLiteral("12.400"));
    EXPECT_EQ(gimText(12, "Parale"), QStringLiteral("12.400"));
    EXPECT_EQ(rotValue(2, "Control").toInt(), 0);
    EXPECT_EQ(gimText(11, "Parale"), QStringLiteral("<null>"));
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// A number typed that has no performance on the apparatus clicked (or that no gymnast has):
// the operator is told, nobody is loaded, and the box shows again who the panel holds.
TEST_F(EntryPanelTest, AnApparatusButtonLoadsNobodyForANumberWithoutARowThere)
{
    callByKeys(QStringLiteral("11")); // bars, place 2
    ASSERT_EQ(panel->desk().performance().ordrepas, 2);
    struct Case {
        const char* typed;
        int aparell;
        const char* message;
    };
    const Case cases[] = {
        {"14", 1, "14   G014 has no Vault performance in the Working Order: nobody was called."},
        {"14", 4, "14   G014 has no Floor performance in the Working Order: nobody was called."},
        {"99", 3, "The number 99 Does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.clear();
        retypeNumber(QString::fromLatin1(c.typed));
        clickApparatus(c.aparell);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control of the number"));
        EXPECT_EQ(prompter.asked()[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(panel->desk().performance().ordrepas, 2);
        EXPECT_EQ(panel->LbNom->text(), QStringLiteral("11   G011"));
        EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
        EXPECT_EQ(focused(), panel->TxNum);
    }
    // What is typed next is a number again, not a score for anybody.
    typeText(QStringLiteral("13"));
    enter();
    EXPECT_EQ(panel->desk().performance().num, 13);
}

// Nothing typed since the last call: the next performance of the apparatus clicked, loaded on
// that apparatus even before its first validation (its first gymnast may have a performance
// pending earlier on another apparatus).
TEST_F(EntryPanelTest, AnApparatusButtonWithNothingTypedTakesTheNextPerformanceOfThatApparatus)
{
    // Gymnast 12's beam goes to the end: beam opens with gymnast 13 (place 13), whose floor
    // (place 4) comes first in her order of passage.
    db->exec(QStringLiteral("UPDATE Rot SET OrdrePas = 35 WHERE OrdrePas = 3"));
    callByKeys(QStringLiteral("10")); // vault, place 1
    clickApparatus(3);
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, 13);
    EXPECT_EQ(panel->desk().performance().aparell, 3);
    EXPECT_EQ(panel->desk().performance().ordrepas, 13);
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("13"));
    EXPECT_EQ(focused(), panel->TxExp[0]);

    // Her beam validated; nothing typed since: the button goes on along the beam.
    typeAndValidate(QStringLiteral("5"), QStringLiteral("1"));
    ASSERT_EQ(rotValue(13, "Control").toInt(), 1);
    clickApparatus(3);
    EXPECT_EQ(panel->desk().performance().ordrepas, 23);
    // A number typed and cleared again: nothing to call, the beam goes on.
    click(panel->TxNum);
    QTest::keyClick(panel->TxNum, Qt::Key_Backspace);
    QTest::keyClick(panel->TxNum, Qt::Key_Backspace);
    settle();
    ASSERT_TRUE(panel->TxNum->text().isEmpty());
    clickApparatus(3);
    EXPECT_EQ(panel->desk().performance().ordrepas, 23);
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("10"));
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// --- A score without E ---

// On an apparatus with E judges a score of D alone is asked about (default No): No stores
// nothing and sends the focus to the first E box; Yes stores it. Without E judges nobody asks.
TEST_F(EntryPanelTest, AScoreWithoutAnyEValueAsksBeforeItIsValidated)
{
    struct Case {
        const char* name;
        int eJudges;
        QList<Answer> answers;
        int questions;
        const char* stored; // TOTAL of her floor, "" nothing
    };
    const Case cases[] = {
        {"no", 4, {Answer::No}, 1, ""},
        {"yes", 4, {Answer::Yes}, 1, "00.100"},
        {"no E judges", 0, {}, 0, "00.100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = NULL, TOTALEXE = NULL, TOTAL = NULL"));
        db->exec(QStringLiteral("UPDATE gim SET Terra = NULL, Total = NULL"));
        state().CensJutges[4] = {1, 0, static_cast<short>(c.eJudges)};
        prompter.clear();
        prompter.script(c.answers);
        callByKeys(QStringLiteral("13")); // floor, place 4
        ASSERT_EQ(panel->desk().performance().ordrepas, 4);
        ASSERT_EQ(focused(), panel->TxExp[0]);
        typeText(QStringLiteral("0.1"));
        while (focused() != panel->TxNota[0])
            enter();
        EXPECT_EQ(panel->TxNota[0]->text(), QStringLiteral("00.100"));
        enter();
        ASSERT_EQ(prompter.asked().size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::YesNo);
            EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Validation control"));
            EXPECT_EQ(prompter.asked()[0].text,
                      QStringLiteral("The exercise has no E score. Do you want to validate it without E?"));
        }
        EXPECT_EQ(rotText(4, "TOTAL"), QString::fromLatin1(c.stored));
        EXPECT_EQ(rotValue(4, "Control").toInt(), *c.stored ? 1 : 0);
        EXPECT_EQ(gimText(13, "Terra"), *c.stored ? QString::fromLatin1(c.stored) : QStringLiteral("<null>"));
        if (*c.stored) {
            EXPECT_EQ(focused(), panel->TxNum);
            continue;
        }
        // Back to the E values: typed, the score is validated without a question.
        ASSERT_EQ(focused(), panel->TxJutges[0]);
        EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("00.100"));
        typeText(QStringLiteral("1"));
        while (focused() != panel->TxNota[0])
            enter();
        enter();
        EXPECT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(rotText(4, "TOTAL"), QStringLiteral("09.100"));
        EXPECT_EQ(rotValue(4, "Control").toInt(), 1);
    }
}

// --- The second vault after the first was validated ---

// "Nº 2" on a gymnast whose first vault is validated and whose second is still to be scored asks
// before it removes the second vault (default No). Kept, the second vault is typed in its own
// row, also after a click on an empty part of the panel, and the first vault stays as it was.
TEST_F(EntryPanelTest, TheSecondVaultIsTypedInItsOwnRowAfterTheFirstWasValidated)
{
    ASSERT_NO_FATAL_FAILURE(firstOfTwoVaultsValidated());

    prompter.script({Answer::No});
    click(panel->LbSalt[1]);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::YesNo);
    EXPECT_EQ(prompter.asked()[0].text,
              QStringLiteral("Vault 1 of 10   G010 is validated and vault 2 is still to be scored. Do you want to remove "
                             "vault 2 and keep vault 1 as her only vault?"));
    EXPECT_EQ(rotValue(1, "Control").toInt(), 2);
    EXPECT_EQ(rotValue(1, "DosSalts").toInt(), 1);
    ASSERT_TRUE(panel->TxExp[1]->isVisible());
    ASSERT_EQ(focused(), panel->TxExp[1]);

    typeText(QStringLiteral("4.2"));
    enter();
    ASSERT_EQ(focused(), panel->TxJutges2[0]);
    typeText(QStringLiteral("1.4"));
    // A click on an empty part of the panel: back to the row being typed, not to the first
    // vault's empty E boxes.
    QTest::mouseClick(panel->FrNotes, Qt::LeftButton, {}, QPoint(panel->FrNotes->width() - 10, 10));
    settle();
    ASSERT_EQ(focused(), panel->TxJutges2[1]);
    typeText(QStringLiteral("1.4"));
    while (focused() != panel->TxNota[1])
        enter();
    enter();
    EXPECT_EQ(rotValue(1, "Control").toInt(), 1);
    EXPECT_EQ(rotText(1, "EXPEXE"), QStringLiteral("04.000"));
    EXPECT_EQ(rotText(1, "J2EXE"), QString());
    EXPECT_EQ(rotText(1, "TOTAL"), QStringLiteral("13.000"));
    EXPECT_EQ(rotText(1, "EXPEXE2"), QStringLiteral("04.200"));
    EXPECT_EQ(rotText(1, "J2EXE2"), QStringLiteral("08.600"));
    EXPECT_EQ(rotText(1, "TOTAL2"), QStringLiteral("12.800"));
    EXPECT_EQ(gimText(10, "Salt1"), QStringLiteral("13.000"));
    EXPECT_EQ(gimText(10, "Salt2"), QStringLiteral("12.800"));
    EXPECT_EQ(prompter.asked().size(), 1);
}

// Yes removes the second vault and validates the first as her only one; the focus is in the
// number box. Score keys typed there ("1.2") call nobody: the box shows them, stays red and says why, and
// neither Enter nor an apparatus button calls gymnast 12; once it is emptied it takes a number.
TEST_F(EntryPanelTest, ScoreKeysTypedIntoTheNumberBoxCallNobody)
{
    retypeNumber(QStringLiteral("11"));
    clickApparatus(1); // her vault, place 11
    ASSERT_EQ(panel->desk().performance().ordrepas, 11);
    click(panel->LbSalt[1]);
    typeAndValidate(QStringLiteral("4"), QStringLiteral("1"));
    ASSERT_EQ(rotValue(11, "Control").toInt(), 2);

    prompter.script({Answer::Yes});
    click(panel->LbSalt[1]);
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(rotValue(11, "Control").toInt(), 1);
    EXPECT_EQ(rotValue(11, "DosSalts").toInt(), 0);
    EXPECT_EQ(gimText(11, "TotalSalt"), QStringLiteral("13.000"));
    ASSERT_EQ(focused(), panel->TxNum);

    // The box shows the keys typed, point included: the refusal reads against them.
    typeText(QStringLiteral("1.2"));
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("1.2"));
    enter();
    EXPECT_EQ(panel->desk().performance().ordrepas, 11);
    EXPECT_EQ(panel->LbNom->text(), QStringLiteral("11   G011"));
    EXPECT_TRUE(panel->TxNum->styleSheet().contains(QStringLiteral("background")));
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("A point or a comma belongs in a score box: nobody is called from this box until it is "
                             "cleared."));
    clickApparatus(3);
    EXPECT_EQ(panel->desk().performance().ordrepas, 11);
    EXPECT_EQ(focused(), panel->TxNum);
    EXPECT_EQ(prompter.asked().size(), 1);

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(panel->TxNum, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(panel->TxNum->text(), QString());
    EXPECT_FALSE(panel->TxNum->styleSheet().contains(QStringLiteral("background")));
    typeText(QStringLiteral("13"));
    enter();
    EXPECT_EQ(panel->desk().performance().num, 13);
}

// A click on an empty part of the panel while a score is typed goes back into the row being
// typed: its D box when empty, else its first empty E box, else its D box; the penalty and the
// total, which may stay empty, are not where it leads.
TEST_F(EntryPanelTest, AClickOnThePanelGoesBackToTheFirstEmptyBoxOfTheRowBeingTyped)
{
    const auto clickPanel = [this] {
        QTest::mouseClick(panel->FrNotes, Qt::LeftButton, {}, QPoint(panel->FrNotes->width() - 10, 10));
        settle();
    };
    callByKeys(QStringLiteral("12")); // beam, four E judges
    ASSERT_EQ(focused(), panel->TxExp[0]);
    typeText(QStringLiteral("5"));
    enter();
    typeText(QStringLiteral("1"));
    enter();
    clickPanel();
    EXPECT_EQ(focused(), panel->TxJutges[1]);
    for (int i = 1; i < 4; ++i) {
        typeText(QStringLiteral("1"));
        enter();
    }
    ASSERT_EQ(focused(), panel->TxPenal[0]);
    clickPanel();
    EXPECT_EQ(focused(), panel->TxExp[0]) << "every D and E box holds a value: back to D";
    EXPECT_EQ(rotValue(3, "Control").toInt(), 0);

    // The second vault, once the first is validated: its own row only.
    panel->TxNum->setFocus();
    settle();
    EXPECT_EQ(rotValue(3, "Control").toInt(), 1);
    ASSERT_NO_FATAL_FAILURE(firstOfTwoVaultsValidated());
    typeText(QStringLiteral("4.2"));
    enter();
    for (int i = 0; i < 4; ++i) {
        typeText(QStringLiteral("1"));
        enter();
    }
    ASSERT_EQ(focused(), panel->TxPenal[1]);
    clickPanel();
    EXPECT_EQ(focused(), panel->TxExp[1]);
}

// A computer that types neither the D nor the first E judge (here E - 2 and E - 3 only): the
// number typed and Enter call the performance, and the value typed right after goes into the
// first E box shown, not into the number box.
TEST_F(EntryPanelTest, ACallPutsTheFocusInTheFirstEBoxTypedHereWithoutDAndE1)
{
    StationOptions twoJudges = StationOptions::fromSettings(state());
    twoJudges.modeJurat = 2;
    twoJudges.funcioD1 = false;
    twoJudges.funcioE = {false, true, true, false, false, false};
    panel->setStation(twoJudges);
    panel->TxNum->setFocus();
    settle();
    TypedAhead keys;
    keys.type(QStringLiteral("12"));
    keys.key(Qt::Key_Return);
    keys.type(QStringLiteral("1"));
    keys.arrive();
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_FALSE(panel->TxJutges[0]->isVisible());
    EXPECT_EQ(focused(), panel->TxJutges[1]);
    EXPECT_EQ(panel->TxJutges[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("12"));
}
