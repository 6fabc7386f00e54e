/*
 * Checks the shared program state right after a reset, how its language steers the texts, and the
 * main window's frame. The state tests begin with resetState(), because state() hands out one
 * object that earlier tests may have changed.
 */
#include "app/main_window.h"
#include "app/program_state.h"
#include "common/texts.h"

#include <QMdiArea>
#include <gtest/gtest.h>

using namespace kta;

TEST(ProgramStateTest, StartsFromTheStartValues)
{
    resetState();
    const ProgramState& s = state();
    EXPECT_TRUE(s.FitxerCompeticio.isEmpty());
    EXPECT_FALSE(s.hasOpenFile());
    EXPECT_EQ(s.FiltreSeleccio, QStringLiteral("cognoms <> ''"));
    EXPECT_EQ(s.OrdreLlistat, QStringLiteral("1"));
    EXPECT_FALSE(s.SeguentNum.has_value());
    EXPECT_EQ(s.CanviResultats, 0);
    EXPECT_EQ(s.CensJutges[1][2], 0);
    EXPECT_TRUE(s.FinestresAparells[4].isNull());
}

TEST(ProgramStateTest, LanguageDrivesTheTexts)
{
    resetState();
    state().setLanguage(2);
    EXPECT_EQ(state().IdiomaActual, 2);
    EXPECT_EQ(Texts::get(8), QStringLiteral("(Ninguno)"));
    // A language of 7 is refused and the 2 set before it stays in force.
    state().setLanguage(7);
    EXPECT_EQ(state().IdiomaActual, 2);
    // The texts' language outlives this test, so it is left at 1 for whatever runs next.
    state().setLanguage(1);
}

TEST(MainWindowTest, IsAMultipleDocumentFrame)
{
    MDIForm1 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorix KTA"));
    EXPECT_EQ(w.centralWidget(), w.mdiArea());
}
