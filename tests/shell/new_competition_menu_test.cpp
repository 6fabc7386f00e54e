// File > New Competition from the main window, end to end: the wizard is shown modally, the
// competition is created, and the main window follows the new file.
#include "app/new_competition_wizard.h"
#include "app/shell_hooks.h"
#include "common/database.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "shell/main_window.h"
#include "shell/shell_windows.h"
#include "shell_test.h"
#include "test_support.h"

#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>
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

} // namespace
