// Which monitor the public display goes to, from the monitors' rectangles and the organizer's
// window: the monitor beside the organizer when the display has one of its own.

#include "display/public_display.h"

#include <gtest/gtest.h>

using namespace kta;

namespace {

const QRect Left(0, 0, 1600, 1000);
const QRect Right(1600, 0, 1920, 1080);
const QRect FarRight(3520, 0, 1280, 720);

struct ScreenCase {
    const char* name;
    QList<QRect> screens;
    int own;
    QRect organizer; // the organizer's frame
    bool ownMonitor;
    int expected;
};

const ScreenCase Cases[] = {
    {"organizerFillsItsMonitor", {Left, Right}, 0, QRect(0, 0, 1600, 700), true, 1},
    // A window the operator narrowed or moved: its right edge lies on its own monitor.
    {"organizerNarrowerThanItsMonitor", {Left, Right}, 0, QRect(0, 0, 1400, 700), true, 1},
    {"organizerMovedAwayFromTheEdge", {Left, Right}, 0, QRect(100, 200, 1024, 700), true, 1},
    {"organizerReachingIntoTheRightMonitor", {Left, Right}, 0, QRect(400, 0, 1600, 700), true, 1},
    {"monitorsWithAGap", {Left, QRect(1700, 0, 1600, 1000)}, 0, QRect(0, 0, 1600, 700), true, 1},
    {"theNearestOfTwoToTheRight", {Left, FarRight, Right}, 0, QRect(0, 0, 1200, 700), true, 2},
    {"noOwnMonitorSetting", {Left, Right}, 0, QRect(0, 0, 1400, 700), false, 0},
    {"oneMonitor", {Left}, 0, QRect(0, 0, 1400, 700), true, 0},
    {"onlyAMonitorToTheLeft", {Left, QRect(-1920, 0, 1920, 1080)}, 0, QRect(0, 0, 1400, 700), true, 0},
    {"organizerOnTheRightmostMonitor", {Left, Right}, 1, QRect(1600, 0, 1920, 700), true, 1},
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class DisplayScreen : public ::testing::TestWithParam<ScreenCase> {};

} // namespace

TEST_P(DisplayScreen, GoesToTheMonitorBesideTheOrganizer)
{
    const ScreenCase& c = GetParam();
    EXPECT_EQ(displayScreenIndex(c.screens, c.own, c.organizer, c.ownMonitor), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Arrangements, DisplayScreen, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });
