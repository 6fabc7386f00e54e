// File > New Competition from the main window, end to end: the wizard is shown modally, the
// competition is created, and the main window follows the new file.
#include "input/focus_return.h"
#include "app/new_competition_wizard.h"
#include "app/shell_hooks.h"
#include "common/database.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "organizer/organizer_window.h"
#include "shell/main_window.h"
#include "shell/shell_windows.h"
#include "shell_fixtures.h"
#include "shell_test.h"
#include "test_support.h"

#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <QTimer>

using namespace kta;

namespace {

class NewCompetitionMenuTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        shellWindows().newCompetition = showNewCompetitionWizard;
    }
    void TearDown() override
    {
        if (Form2* organizer = Form2::instance())
            organizer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::ShellTest::TearDown();
    }
    // The organizer as the program opens it and closes it from the main window.
    static void realOrganizer()
    {
        const ShellWindows direct = ShellWindows::direct();
        shellWindows().organizer = direct.organizer;
        shellWindows().organizerIsActive = direct.organizerIsActive;
        shellWindows().closeTransientWindows = direct.closeTransientWindows;
    }
    // The main window shown and past its first activation.
    static void showAndSettle(MDIForm1& main)
    {
        main.load();
        main.show();
        main.activateWindow();
        QTest::qWait(20);
        main.activate(); // the first activation, if the desktop has not run it yet
        ASSERT_EQ(main.VincDeFormLoad, 0);
    }
};

TEST_F(NewCompetitionMenuTest, TheNewCompetitionBecomesTheOpenFile)
{
    MDIForm1 main;
    main.load();
    QAction* item = main.menuItem(QStringLiteral("MnuFitxerCrear"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    const QString target = path(QStringLiteral("lliga.mdb"));
    bool walked = false;
    QTimer::singleShot(0, [&] {
        auto* wizard = qobject_cast<Form5*>(QApplication::activeModalWidget());
        ASSERT_TRUE(wizard);
        EXPECT_EQ(state().ObrirPerCopiar, 1);
        wizard->TxTitol->setText(QStringLiteral("Lliga"));
        wizard->next();
        wizard->chooseLocation = [&](QWidget*, const QString&) { return target; };
        wizard->pickLocation();
        for (int page = 1; page <= 5; ++page)
            wizard->next(); // the last one finishes
        walked = true;
        if (wizard->isVisible())
            wizard->reject();
    });
    item->trigger();
    ASSERT_TRUE(walked);

    EXPECT_EQ(state().FitxerCompeticio, target);
    EXPECT_EQ(state().TitolCompeticio, QStringLiteral("LLIGA"));
    EXPECT_EQ(state().ObrirPerCopiar, 0);
    EXPECT_EQ(state().HiHaJurat, 1);              // the default panel has a D-1 on every apparatus
    EXPECT_EQ(state().CensJutges[4][2], 1);       // one E judge on floor
    EXPECT_TRUE(main.windowTitle().contains(QStringLiteral("LLIGA")));
    ASSERT_FALSE(main.recentFiles().isEmpty());
    EXPECT_EQ(main.recentFiles().path(0), target);
    EXPECT_EQ(main.Tag, MDIForm1::TagWord::Organitzador); // "AltaInici" empty: the organizer
    EXPECT_TRUE(QFileInfo::exists(target));
}

// The window chosen on the last page is open as soon as Finish has closed the wizard, however
// Finish is pressed: the keys typed next reach it, and a desktop that never activates the main
// window again loses nothing. A desktop that activates the main window later, once the organizer
// is open and before the desktop made the organizer active, leaves it open and active.
TEST_F(NewCompetitionMenuTest, TheWindowChosenOnTheLastPageOpensAsTheWizardClosesWhateverTheDesktopDoes)
{
    realOrganizer();
    int masterLists = 0;
    shellWindows().masterLists = [&masterLists](QWidget*) { ++masterLists; };
    enum class Press { Enter, Space, Click };
    const struct {
        const char* name;
        Press press;
        int option; // OpFi: 0 the organizer, 1 the master lists
        bool lateActivation;
    } cases[] = {
        {"organizer, Enter, the desktop activates the main window late", Press::Enter, 0, true},
        {"organizer, Space, the desktop activates nothing", Press::Space, 0, false},
        {"organizer, click, the desktop activates the main window late", Press::Click, 0, true},
        {"master lists, Enter, the desktop activates the main window late", Press::Enter, 1, true},
        {"master lists, click, the desktop activates nothing", Press::Click, 1, false},
    };
    MDIForm1 main;
    ASSERT_NO_FATAL_FAILURE(showAndSettle(main));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(QStringLiteral("copa%1.mdb").arg(++n));
        const int listsBefore = masterLists;
        bool walked = false;
        QTimer::singleShot(0, [&] {
            auto* wizard = qobject_cast<Form5*>(QApplication::activeModalWidget());
            ASSERT_TRUE(wizard);
            wizard->TxTitol->setText(QStringLiteral("Copa %1").arg(n));
            wizard->next();
            wizard->chooseLocation = [&](QWidget*, const QString&) { return target; };
            wizard->pickLocation();
            for (int page = 1; page < 5; ++page)
                wizard->next();
            ASSERT_EQ(wizard->page(), 5);
            wizard->OpFi[static_cast<size_t>(c.option)]->setChecked(true);
            wizard->BtAceptar->setFocus();
            for (int wait = 0; wait < 100 && !wizard->BtAceptar->hasFocus(); ++wait)
                QTest::qWait(5); // the wizard becomes the active window
            ASSERT_TRUE(wizard->BtAceptar->hasFocus());
            walked = true;
            switch (c.press) {
            case Press::Enter:
                QTest::keyClick(wizard->BtAceptar, Qt::Key_Return);
                break;
            case Press::Space:
                QTest::keyClick(wizard->BtAceptar, Qt::Key_Space);
                break;
            case Press::Click:
                QTest::mouseClick(wizard->BtAceptar, Qt::LeftButton);
                break;
            }
            if (wizard->isVisible()) {
                ADD_FAILURE() << "Finish did not close the wizard";
                wizard->reject();
            }
        });
        main.menuItem(QStringLiteral("MnuFitxerCrear"))->trigger();
        ASSERT_TRUE(walked);
        ASSERT_EQ(state().FitxerCompeticio, target);
        // Open as the command returns, before anything typed after Finish is read.
        if (c.option == 0)
            ASSERT_NE(Form2::instance(), nullptr) << "the organizer is not open";
        else
            EXPECT_EQ(masterLists, listsBefore + 1);
        EXPECT_EQ(main.Tag, MDIForm1::TagWord::None);
        if (c.lateActivation)
            main.activate(); // the desktop's activation of the main window, handled only now
        if (c.option == 0) {
            ASSERT_NE(Form2::instance(), nullptr) << "the main window's late activation closed the organizer";
            EXPECT_TRUE(QTest::qWaitFor([] { return Form2::instance() && Form2::instance()->isActiveWindow(); }));
            Form2* organizer = Form2::instance();
            ASSERT_NE(organizer, nullptr);
            EXPECT_TRUE(organizer->isVisible());
            organizer->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(Form2::instance(), nullptr);
        } else {
            EXPECT_EQ(masterLists, listsBefore + 1);
            EXPECT_EQ(Form2::instance(), nullptr);
        }
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&main] { return main.isActiveWindow(); }));
        QTest::qWait(10);
    }
}

// The main window going while the organizer is still open (the program ending) takes the organizer
// with it; what the main window does once the organizer has gone is not done on the main window
// being destroyed (under the sanitizers, that use of a half-destroyed window is a failure).
TEST_F(NewCompetitionMenuTest, TheMainWindowGoingWithTheOrganizerOpenTakesItAlong)
{
    realOrganizer();
    test::makeCompetition(path(QStringLiteral("copa.mdb"))).reset();
    auto main = std::make_unique<MDIForm1>();
    ASSERT_NO_FATAL_FAILURE(showAndSettle(*main));
    state().FitxerCompeticio = path(QStringLiteral("copa.mdb"));
    state().TitolCompeticio = QStringLiteral("COPA");
    main->ControlRegistresBtnMnuInsert();
    main->menuItem(QStringLiteral("MnuEditarDades"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return Form2::instance() && Form2::instance()->isActiveWindow(); }));
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form2::instance(), nullptr);
}

// The main window's activation closes the organizer once the operator has left it for the main
// window; not while the organizer, just opened, waits for the desktop to make it active. Once the
// organizer has gone, the main window is the active window.
TEST_F(NewCompetitionMenuTest, TheMainWindowsActivationClosesTheOrganizerOnlyOnceItWasLeft)
{
    realOrganizer();
    test::makeCompetition(path(QStringLiteral("copa.mdb"))).reset();
    MDIForm1 main;
    ASSERT_NO_FATAL_FAILURE(showAndSettle(main));
    state().FitxerCompeticio = path(QStringLiteral("copa.mdb"));
    state().TitolCompeticio = QStringLiteral("COPA");
    main.ControlRegistresBtnMnuInsert();
    main.menuItem(QStringLiteral("MnuEditarDades"))->trigger();
    ASSERT_NE(Form2::instance(), nullptr);
    main.activate(); // the main window's activation arriving before the organizer's own
    ASSERT_NE(Form2::instance(), nullptr) << "closed before the desktop made it active";
    ASSERT_TRUE(QTest::qWaitFor([] { return Form2::instance() && Form2::instance()->isActiveWindow(); }));
    // The operator goes back to the main window: the organizer closes.
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Form2::instance() == nullptr;
    }));

    // Windows over the organizer close one after the other and the desktop gives the main window
    // the activation for a moment; the organizer asks for it back (as it does whenever a window over
    // it closes): it stays open and active.
    main.menuItem(QStringLiteral("MnuEditarDades"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return Form2::instance() && Form2::instance()->isActiveWindow(); }));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return main.isActiveWindow(); }));
    if (Form2* organizer = Form2::instance())
        takeBackActivation(organizer);
    QTest::qWait(2 * MDIForm1::TransientWindowsSettleMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(Form2::instance(), nullptr) << "the main window's passing activation closed the organizer";
    EXPECT_TRUE(Form2::instance()->isActiveWindow());
    Form2::instance()->close();
    ASSERT_TRUE(QTest::qWaitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Form2::instance() == nullptr;
    }));

    // Closed by its own command, the organizer leaves the main window active, though the desktop
    // activates no window when it goes.
    main.menuItem(QStringLiteral("MnuEditarDades"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return Form2::instance() && Form2::instance()->isActiveWindow(); }));
    Form2::instance()->close();
    EXPECT_TRUE(QTest::qWaitFor([&main] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Form2::instance() == nullptr && main.isActiveWindow();
    })) << "no window is active";
}

} // namespace
