// The public display with the organizer on an offscreen platform of two monitors side by side
// (the operator's and the hall's): on the hall's monitor it is shown without taking the
// keyboard, so that the number typed next goes to the organizer; with the extended desktop off
// it covers the operator's monitor, modal, and takes the keys.

#include "common/database.h"
#include "common/paths.h"
#include "display/display_database.h"
#include "display/panel.h"
#include "display/public_display.h"
#include "organizer/entry_panel.h"
#include "organizer/organizer_window.h"
#include "organizer/organizer_windows.h"
#include "organizer/side_panel.h"
#include "scoring_window_fixture.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using namespace kta;
using namespace kta::test;

namespace {

class DisplayMonitorsTest : public ScoringWindowFixture {
protected:
    void SetUp() override
    {
        ScoringWindowFixture::SetUp();
        setting("Panel", QStringLiteral("True"));
        organizerWindows().createPublicDisplay = OrganizerWindows::direct().createPublicDisplay;
    }
};

} // namespace

TEST_F(DisplayMonitorsTest, OnTheHallsMonitorTheDisplayLeavesTheKeysToTheOrganizer)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the suite runs on two monitors";
    ASSERT_EQ(screens.at(0)->name(), QStringLiteral("1 operator"));
    ASSERT_EQ(QGuiApplication::primaryScreen(), screens.at(0));
    setting("Monitor", QStringLiteral("True"));
    Form2* w = Form2::open(nullptr);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    ASSERT_EQ(w->screen(), screens.at(0));
    auto* entry = w->findChild<EntryPanel*>();
    ASSERT_NE(entry, nullptr);
    entry->TxNum->setFocus();
    settle();

    // The activation put it on the hall's monitor already, without taking the keys.
    auto* link = dynamic_cast<DisplayLink*>(&w->display());
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->panel(), nullptr);
    EXPECT_TRUE(link->panel()->isVisible());
    EXPECT_EQ(link->panel()->screen(), screens.at(1));
    EXPECT_EQ(QApplication::activeWindow(), w);

    // Shown twice, as the first showing and the one after a validation.
    for (int showing = 1; showing <= 2; ++showing) {
        w->display().showPerformance(10, 4);
        w->display().show();
        settle();
        Panel* display = link->panel();
        ASSERT_TRUE(display->isVisible()) << showing;
        EXPECT_EQ(display->screen(), screens.at(1)) << showing;
        EXPECT_EQ(display->geometry(), screens.at(1)->geometry()) << showing;
        EXPECT_EQ(display->windowModality(), Qt::NonModal) << showing;
        // The window system is asked to map it without giving it the keyboard (an X server
        // without a window manager otherwise hands it the keys when it maps the window, after
        // the organizer took them back; the offscreen platform activates whatever it shows).
        EXPECT_TRUE(display->testAttribute(Qt::WA_ShowWithoutActivating)) << showing;
        EXPECT_EQ(QApplication::activeWindow(), w) << showing;
        EXPECT_EQ(QApplication::focusWidget(), entry->TxNum) << showing;
    }
    entry->TxNum->clear();
    typeText(QStringLiteral("11"));
    EXPECT_EQ(entry->TxNum->text(), QStringLiteral("11")) << "the number goes to the organizer";

    // The extended desktop switched off: over the operator's monitor, modal, with the keys.
    setting("Monitor", QStringLiteral("False"));
    w->display().show();
    settle();
    Panel* display = link->panel();
    ASSERT_TRUE(display->isVisible());
    EXPECT_EQ(display->screen(), screens.at(0));
    EXPECT_EQ(display->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(display->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(QTest::qWaitForWindowActive(display)) << "it takes the keys";
    EXPECT_EQ(QApplication::activeModalWidget(), display);
}

// A second monitor with the extended desktop off: the display covers the operator's monitor, as
// asked, and the operator is told once where the option is and that Esc twice closes it.
TEST_F(DisplayMonitorsTest, WithTheExtendedDesktopOffTheOperatorIsToldOnceWhereTheOptionIs)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    Form2* w = Form2::open(nullptr);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    auto* link = dynamic_cast<DisplayLink*>(&w->display());
    ASSERT_NE(link, nullptr);
    auto notes = [this] {
        int n = 0;
        for (const auto& a : prompter.asked())
            n += a.kind == PromptKind::Information && a.text == extendedDesktopNote();
        return n;
    };
    const QString note = extendedDesktopNote();
    EXPECT_TRUE(note.contains(QStringLiteral("\"TV / Monitor a escriptori estès\""))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("Visualitzar > Opcions (F12)"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("Esc"))) << note.toStdString();

    // On the hall's monitor nothing is said.
    setting("Monitor", QStringLiteral("True"));
    QTest::keyClick(w, Qt::Key_F11); // View > Electronic Panel
    settle();
    ASSERT_NE(link->panel(), nullptr);
    ASSERT_TRUE(link->panel()->isVisible());
    ASSERT_EQ(link->panel()->screen(), screens.at(1));
    EXPECT_EQ(notes(), 0);
    link->hide();
    settle();

    setting("Monitor", QStringLiteral("False"));
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        w->activateWindow();
        settle();
        QTest::keyClick(w, Qt::Key_F11);
        settle();
        Panel* display = link->panel();
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(display->isVisible());
        EXPECT_EQ(display->screen(), screens.at(0)) << "it opens over the operator's monitor";
        EXPECT_EQ(notes(), 1) << "told once";
        ASSERT_TRUE(QTest::qWaitForWindowActive(display));
        QTest::keyClick(display, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(display->isVisible()) << "one Esc leaves it open";
        QTest::keyClick(display, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(display->isVisible());
    }
}

// With automatic paging, a ranking screen sent from the display tab leaves the keys on the
// display on the hall's monitor, where its paging and its own keys go on; any other screen, or
// a ranking without paging, gives them back to the organizer.
TEST_F(DisplayMonitorsTest, WithAutomaticPagingARankingScreenLeavesTheKeysOnTheDisplay)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the suite runs on two monitors";
    setting("Monitor", QStringLiteral("True"));
    Form2* w = nullptr;
    EntryPanel* entry = nullptr;
    openOrganizerWindow(w, entry);
    ASSERT_NE(entry, nullptr);
    auto* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    auto* link = dynamic_cast<DisplayLink*>(&w->display());
    ASSERT_TRUE(link && link->panel() && link->panel()->isVisible());
    Panel* display = link->panel();
    struct Case {
        const char* what;
        bool paging;
        int button;
        bool displayKeeps;
    };
    const Case cases[] = {{"all-around, paging", true, 4, true},
                          {"teams, paging", true, 5, true},
                          {"floor, paging", true, 9, true},
                          {"black screen, paging", true, 11, false},
                          {"all-around, no paging", false, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
        side->panelButton(14)->setChecked(c.paging);
        side->panelButton(c.button)->trigger();
        settle();
        if (c.displayKeeps) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(display, 2000));
        } else {
            QTest::qWait(100);
            settle();
            EXPECT_EQ(QApplication::activeWindow(), w);
        }
    }
    side->panelButton(14)->setChecked(false);
}

// The display on the hall's monitor, clicked so that it has the keys: a letter typed on it shows
// the picture or the category page bound to that key, as on the operator's monitor (its digits
// and Enter already act there), and the picture stays until another key.
TEST_F(DisplayMonitorsTest, OnTheHallsMonitorALetterTypedOnTheDisplayShowsItsResource)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the suite runs on two monitors";
    QDir(programFolder()).mkpath(QStringLiteral("Image"));
    const QString logo = programFolder() + QStringLiteral("/Image/logo.png"),
                  wall = programFolder() + QStringLiteral("/Image/wall.png");
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(logo) && image.save(wall));
    createDisplayDatabase(Paths::inProgram(displayDatabaseName()));
    {
        auto k = Database::open(Paths::inProgram(displayDatabaseName()));
        k->exec(QStringLiteral("INSERT INTO Recursos (Nom, Recurs, Direccio, Tecla, Completa) VALUES "
                               "('Logo', 'Imatge', ?, 'L', 0), ('Wall', 'Imatge', ?, 'W', 1), "
                               "('{quorix} Nowhere', 'Imatge', '', 'K', 0)"),
                {logo, wall});
    }
    setting("Monitor", QStringLiteral("True"));
    Form2* w = nullptr;
    EntryPanel* entry = nullptr;
    openOrganizerWindow(w, entry);
    ASSERT_NE(w, nullptr);
    auto* link = dynamic_cast<DisplayLink*>(&w->display());
    ASSERT_TRUE(link && link->panel() && link->panel()->isVisible());
    Panel* display = link->panel();
    ASSERT_TRUE(display->onSecondMonitor());

    struct Case {
        const char* what;
        Qt::Key key;
        Screen screen;
        QString picture;
        bool full;
    };
    const Case cases[] = {{"a picture at its own size", Qt::Key_L, Screen::Pictures, logo, false},
                          {"a picture over the whole screen", Qt::Key_W, Screen::Pictures, wall, true},
                          {"a category page", Qt::Key_K, Screen::Lists, QString(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display->controller().press(QueuedKey::F2);
        display->render();
        display->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(display));
        settle();
        DesktopKeys keys(display->windowHandle());
        keys.key(c.key);
        settle();
        const DisplayView& v = display->controller().view();
        EXPECT_EQ(v.screen, c.screen);
        EXPECT_EQ(v.picture, c.picture);
        if (!c.picture.isEmpty()) {
            EXPECT_EQ(v.pictureFull, c.full);
        }
    }
    // Keys it does not take there stay without effect: Esc twice leaves it open.
    DesktopKeys keys(display->windowHandle());
    keys.key(Qt::Key_Escape);
    keys.key(Qt::Key_Escape);
    settle();
    EXPECT_TRUE(display->isVisible());
}
