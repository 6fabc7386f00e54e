// The monitor test: the count of monitors, whether the second lies to the right of the main
// one, and what the window shows for each arrangement.

#include "displayeditor/displayeditor_texts.h"
#include "displayeditor/monitors.h"
#include "displayeditor/monitors_dialog.h"

#include "common/texts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <ostream>

using namespace kta;

namespace {

// One table of screen layouts drives two parameterised tests. The first gives each layout to
// clsMonitors and checks its numbers and the verdict that monitorVerdict derives from them; the
// second builds the window from the same layout in every language and reads its labels back. The
// rectangles are passed in, so those tests do not depend on the screens of the machine, while a
// separate test reads the application's own. The last tests cover the desktop bounds and the close
// button.
const QRect Main(0, 0, 1280, 800);

struct Arrangement {
    const char* name;
    QList<QRect> screens; // the main monitor first
    // Counted after empty and repeated rectangles are dropped, so it can be lower than the number
    // of screens: "mirrored" lists two and expects 1.
    int count;
    // Also true with no second monitor at all, so it says something about the layout only when
    // count is at least 2. With three monitors, a single one out of place makes it false.
    bool toTheRight;
    int countVerdict;
    int arrangementVerdict; // 0: no arrangement line
    // 0 together with arrangementVerdict. With three monitors, one on the left decides the text
    // even if another is above or to the right.
    int arrangement;
    bool instructions;
};

// Main spans x from 0 up to 1280, so a second monitor starting at 1280 or, with a gap, at 1400 is
// to the right, while one starting at 1000 or 640 is not. On the left, -1920 + 1920 = 0 just
// touches the main monitor, but -1000 + 1920 = 920 overlaps it.
const Arrangement Arrangements[] = {
    {"one", {Main}, 1, true, detext::NotCorrect, 0, 0, true},
    {"none", {}, 0, true, detext::NotCorrect, 0, 0, true},
    {"secondRight", {Main, QRect(1280, 0, 1920, 1080)}, 2, true, detext::Correct, detext::Correct,
     detext::SecondOnTheRight, false},
    {"secondRightWithAGap", {Main, QRect(1400, 100, 800, 600)}, 2, true, detext::Correct,
     detext::Correct, detext::SecondOnTheRight, false},
    {"secondLeft", {Main, QRect(-1920, 0, 1920, 1080)}, 2, false, detext::Correct,
     detext::NotCorrect, detext::SecondOnTheLeft, true},
    // The main monitor need not hold the origin: the edges count from its corner.
    {"secondLeftOfAMainAwayFromTheOrigin", {QRect(1920, 0, 1280, 800), QRect(0, 0, 1920, 1080)}, 2,
     false, detext::Correct, detext::NotCorrect, detext::SecondOnTheLeft, true},
    {"secondRightOfAMainAwayFromTheOrigin", {QRect(0, 280, 1280, 800), QRect(1280, 0, 1920, 1080)},
     2, true, detext::Correct, detext::Correct, detext::SecondOnTheRight, false},
    {"secondLeftWithAGap", {Main, QRect(-2000, 0, 1920, 1080)}, 2, false, detext::Correct,
     detext::NotCorrect, detext::SecondOnTheLeft, true},
    // Above, below or overlapping the main one, the second is not to its right, nor to its left.
    {"secondAbove", {Main, QRect(0, -1080, 1920, 1080)}, 2, false, detext::Correct,
     detext::NotCorrect, detext::SecondNotOnTheRight, true},
    {"secondBelowShiftedRight", {Main, QRect(640, 800, 1920, 1080)}, 2, false, detext::Correct,
     detext::NotCorrect, detext::SecondNotOnTheRight, true},
    {"overlapping", {Main, QRect(1000, 0, 1920, 1080)}, 2, false, detext::Correct,
     detext::NotCorrect, detext::SecondNotOnTheRight, true},
    {"overlappingFromTheLeft", {Main, QRect(-1000, 0, 1920, 1080)}, 2, false, detext::Correct,
     detext::NotCorrect, detext::SecondNotOnTheRight, true},
    // A mirrored output repeats the main monitor's rectangle: one monitor.
    {"mirrored", {Main, Main}, 1, true, detext::NotCorrect, 0, 0, true},
    {"emptyScreenIgnored", {Main, QRect(1280, 0, 0, 0)}, 1, true, detext::NotCorrect, 0, 0, true},
    {"threeAllRight", {Main, QRect(1280, 0, 1920, 1080), QRect(3200, 0, 1024, 768)}, 3, true,
     detext::Correct, detext::Correct, detext::SecondOnTheRight, false},
    {"threeOneLeft", {Main, QRect(1280, 0, 1920, 1080), QRect(-1024, 0, 1024, 768)}, 3, false,
     detext::Correct, detext::NotCorrect, detext::SecondOnTheLeft, true},
    {"threeOneAboveOneLeft", {Main, QRect(0, -768, 1024, 768), QRect(-1024, 0, 1024, 768)}, 3, false,
     detext::Correct, detext::NotCorrect, detext::SecondOnTheLeft, true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Arrangement; failures then show the row's name instead of its bytes.
void PrintTo(const Arrangement& a, std::ostream* os) { *os << a.name; }

class MonitorArrangement : public ::testing::TestWithParam<Arrangement> {};

QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

} // namespace

TEST_P(MonitorArrangement, CountsAndPlacesTheMonitors)
{
    const Arrangement& a = GetParam();
    const clsMonitors monitors(a.screens);
    EXPECT_EQ(monitors.count(), a.count);
    EXPECT_EQ(monitors.Monitors().size(), a.count);
    EXPECT_EQ(monitors.secondToTheRight(), a.toTheRight);

    const MonitorVerdict v = monitorVerdict(monitors);
    EXPECT_EQ(v.count, a.count);
    EXPECT_EQ(v.countVerdict, a.countVerdict);
    EXPECT_EQ(v.countColour, a.countVerdict == detext::Correct ? verdictGreen() : verdictRed());
    EXPECT_EQ(v.arrangementVerdict, a.arrangementVerdict);
    EXPECT_EQ(v.arrangement, a.arrangement);
    // Without an arrangement line there is no colour to expect, so it is left unchecked.
    if (a.arrangementVerdict != 0) {
        EXPECT_EQ(v.arrangementColour,
                  a.arrangementVerdict == detext::Correct ? verdictGreen() : verdictRed());
    }
    EXPECT_EQ(v.instructions, a.instructions);
}

TEST_P(MonitorArrangement, WindowShowsTheVerdicts)
{
    const Arrangement& a = GetParam();
    // The language is set before each window is built, so that its labels and the expected texts
    // come from the same language.
    for (int language = 1; language <= Texts::Languages; ++language) {
        Texts::setLanguage(language);
        Monitors window(clsMonitors(a.screens), nullptr);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Test ") + Texts::get(detext::MonitorsWord));
        EXPECT_EQ(window.Label1->text(), Texts::get(detext::MonitorsWord));
        EXPECT_EQ(window.Label2->text(), QString::number(a.count));
        EXPECT_EQ(window.Label5->text(), Texts::get(a.countVerdict));
        EXPECT_EQ(textColour(window.Label5),
                  a.countVerdict == detext::Correct ? verdictGreen() : verdictRed());
        if (a.arrangementVerdict == 0) {
            EXPECT_TRUE(window.Label4->text().isEmpty());
            EXPECT_TRUE(window.Label3->text().isEmpty());
        } else {
            EXPECT_EQ(window.Label4->text(), Texts::get(a.arrangementVerdict));
            EXPECT_EQ(textColour(window.Label4),
                      a.arrangementVerdict == detext::Correct ? verdictGreen() : verdictRed());
            EXPECT_EQ(window.Label3->text(), Texts::get(a.arrangement));
        }
        EXPECT_EQ(window.Label6->text(),
                  a.instructions ? Texts::get(detext::ExtendToTheRight) : QString());
        EXPECT_EQ(textColour(window.Label6), notesBlue());
        EXPECT_EQ(window.Label7->text(), Texts::get(detext::RestartAfterChange));
        // The comparison above would also pass if both texts were empty; this rules that out.
        EXPECT_FALSE(window.Label7->text().isEmpty());
        EXPECT_EQ(textColour(window.Label7), verdictRed());
        EXPECT_EQ(window.BtSortir->text(), Texts::get(detext::Close));
    }
    // The language outlives this test, so it is put back for the tests that follow.
    Texts::setLanguage(1);
}

// The row names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Monitors, MonitorArrangement, ::testing::ValuesIn(Arrangements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonitorDesktop, BoundsCoverEveryMonitorFromTheMainCorner)
{
    // Positions count from the main corner (100, 50): the second monitor starts at -1820 - 100 =
    // -1920 and 0 - 50 = -50. The desktop runs from -1920 to 1280 across, and from -50 to 1030
    // down, which is 1080 high.
    const clsMonitors monitors({QRect(100, 50, 1280, 800), QRect(-1820, 0, 1920, 1080)});
    EXPECT_EQ(monitors.DesktopLeft(), -1920);
    EXPECT_EQ(monitors.DesktopTop(), -50);
    EXPECT_EQ(monitors.DesktopWidth(), 1920 + 1280);
    EXPECT_EQ(monitors.DesktopHeight(), 1080);
    const clsMonitor& second = monitors.Monitors().value(QStringLiteral("1"));
    // Right is the edge just past the last pixel, -1920 + 1920 = 0, where QRect::right() would
    // give one less.
    EXPECT_EQ(second.Right, 0);
    EXPECT_EQ(second.Left, -1920);
}

TEST(MonitorDesktop, ReadsTheApplicationScreensPrimaryFirst)
{
    const QList<QRect> screens = clsMonitors::applicationScreens();
    ASSERT_FALSE(screens.isEmpty());
    EXPECT_EQ(screens.first(), QGuiApplication::primaryScreen()->geometry());
    clsMonitors monitors;
    // The number of screens depends on the machine, so only a minimum is checked.
    EXPECT_GE(monitors.count(), 1);
    EXPECT_EQ(monitors.Monitors().value(QStringLiteral("0")).Left, 0);
}

TEST(MonitorWindow, CloseButtonEndsTheWindow)
{
    Monitors window(clsMonitors({Main}), nullptr);
    // Shown with show() rather than exec(), which would block before the click.
    window.show();
    window.BtSortir->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}
