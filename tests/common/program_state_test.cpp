/*
 * Checks the values that resetState gives the shared program state, and that setting its language
 * also switches the texts.
 */
#include "common/program_state.h"
#include "common/texts.h"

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
}

TEST(ProgramStateTest, LanguageDrivesTheTexts)
{
    resetState();
    state().setLanguage(2);
    EXPECT_EQ(state().IdiomaActual, 2);
    EXPECT_EQ(Texts::get(8), QStringLiteral("(Ninguno)"));
    // 7 is not taken as a language, so the 2 set before stays.
    state().setLanguage(7);
    EXPECT_EQ(state().IdiomaActual, 2);
    // Texts outlive this test, so the language is set again for later ones.
    state().setLanguage(1);
}
