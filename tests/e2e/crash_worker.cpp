// The program as the crash test runs it in a process of its own: it opens the competition as
// the program does, types the first session's scores in the organizer's entry panel, closes
// the organizer (whose closing stores the ranks), opens it again, types the second session's
// scores, says "scored" on its output and waits, the organizer open, until it is killed.
// Arguments: the competition file, the settings file, the program folder.

#include "input/dialog_keys.h"
#include "app/open_file.h"
#include "input/typed_ahead.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "crash_competition.h"
#include "main/wiring.h"
#include "organizer/entry_panel.h"
#include "organizer/organizer_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

using namespace kta;
using namespace kta::test::crash;

namespace {

void typeKeys(const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    settle();
}

void enter()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "crash worker: %s\n", what);
    std::exit(2);
}

Form2* openOrganizer()
{
    Form2* w = Form2::open(nullptr);
    if (!w || !QTest::qWaitForWindowActive(w))
        fail("the organizer did not open");
    settle();
    return w;
}

// Each exercise of the session: her number typed, the apparatus button, then D, the two E
// judges' deductions, an empty penalty, and Enter on the total validates.
void typeSession(Form2* w, int session)
{
    auto* panel = w->findChild<EntryPanel*>();
    if (!panel)
        fail("no entry panel");
    for (const Typed& x : Exercises) {
        if (x.session != session)
            continue;
        panel->TxNum->setFocus();
        settle();
        QTest::keyClick(panel->TxNum, Qt::Key_Home); // Ctrl+A is the organizer's New gymnast
        QTest::keyClick(panel->TxNum, Qt::Key_End, Qt::ShiftModifier);
        typeKeys(QString::number(x.number));
        panel->apparatusButton(x.apparatus)->trigger();
        settle();
        if (QApplication::focusWidget() != panel->TxExp[0])
            fail("the call did not reach the D box");
        for (const char* value : {x.d, x.e1, x.e2, ""}) {
            typeKeys(QString::fromLatin1(value));
            enter();
        }
        if (panel->TxNota[0]->text() != QString::fromLatin1(x.total))
            fail("a total differs from the one worked out by hand");
        enter();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorix"));
    QCoreApplication::setApplicationName(QStringLiteral("KTA-tests"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4)
        fail("arguments: competition, settings, program folder");
    Settings::useFile(args.at(2));
    Paths::setProgramFolder(args.at(3));
    wireProgram();
    installDialogKeys();
    installHeldKeys();
    ScriptedPrompter answers; // every question takes its default answer
    Prompter::install(&answers);
    Texts::setLanguage(1);
    state().setLanguage(1);

    ProgramState& s = state();
    if (OBRIRCOMPETICIO(args.at(1), OpenMode::Normal, s, standardOpenHooks(s)).status != OpenStatus::Opened)
        fail("the competition did not open");

    Form2* w = openOrganizer();
    typeSession(w, 1);
    w->close();
    settle();
    if (Form2::instance())
        fail("the organizer did not close");

    w = openOrganizer();
    typeSession(w, 2);
    std::printf("scored\n");
    std::fflush(stdout);
    return app.exec(); // until killed
}
