/*
 * Checks that slot 4 of FinestresAparells is null before any window opens.
 */
#include "app/open_windows.h"

#include <gtest/gtest.h>

using namespace kta;

TEST(OpenWindowsTest, StartsWithoutWindows)
{
    EXPECT_TRUE(openWindows().FinestresAparells[4].isNull());
}
