// The score entry through its window: keys typed into the number box and the score boxes,
// the focus walking, refused values, the element counter and the second vault.
#include "desk_fixture.h"

#include "organizer/element_counter_frame.h"
#include "organizer/entry_panel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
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

TEST_F(EntryPanelTest, TheSecondVaultIsSwitchedOnAndOff)
{
    callByKeys(QStringLiteral("10")); // vault, place 1
    ASSERT_TRUE(panel->LbSalt[1]->isVisible());
    EXPECT_FALSE(panel->TxExp[1]->isVisible());
    QTest::mouseClick(panel->LbSalt[1], Qt::LeftButton);
    settle();
    EXPECT_TRUE(panel->TxExp[1]->isVisible());
    EXPECT_TRUE(panel->TxNota[1]->isVisible());
    EXPECT_EQ(rotValue(1, "DosSalts").toInt(), 1);
    EXPECT_EQ(gimText(10, "DosSalts"), QStringLiteral("1"));
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("ColSa2")), QStringLiteral("1"));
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

    // Switched off before the second vault is scored: completed as a single vault.
    QTest::mouseClick(panel->LbSalt[1], Qt::LeftButton);
    settle();
    EXPECT_FALSE(panel->TxExp[1]->isVisible());
    EXPECT_EQ(rotValue(1, "DosSalts").toInt(), 0);
    EXPECT_EQ(rotValue(1, "Control").toInt(), 1);
    EXPECT_EQ(gimText(10, "TotalSalt"), QStringLiteral("14.000"));
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("ColSa2")), QStringLiteral("0"));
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
