#include "app/main_window.h"
#include "app/open_windows.h"

#include <QMdiArea>
#include <gtest/gtest.h>

using namespace kta;

TEST(OpenWindowsTest, StartsWithoutWindows)
{
    EXPECT_TRUE(openWindows().FinestresAparells[4].isNull());
}

TEST(MainWindowTest, IsAMultipleDocumentFrame)
{
    MDIForm1 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorix KTA"));
    EXPECT_EQ(w.centralWidget(), w.mdiArea());
}
