// A question asked while a progress dialog follows the work: the progress is out of the way for
// as long as the question is open, even one that had not shown itself yet, and comes back after.

#include "app/progress_prompter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace kta;

namespace {

// Answers every question with Yes; while "open" it lets the window messages run for a while,
// as a message box does, and notes whether the progress was seen on the screen meanwhile.
class WatchingPrompter : public ScriptedPrompter {
public:
    explicit WatchingPrompter(QProgressDialog& progress) : progress_(progress) {}
    Answer yesNo(const QString& title, const QString& text, Answer defaultAnswer) override
    {
        watch();
        return ScriptedPrompter::yesNo(title, text, defaultAnswer);
    }
    void error(const QString& title, const QString& text) override
    {
        watch();
        ScriptedPrompter::error(title, text);
    }
    bool seen = false;
    int asked = 0;

private:
    void watch()
    {
        ++asked;
        QElapsedTimer open;
        open.start();
        while (open.elapsed() < 250) {
            seen = seen || progress_.isVisible();
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    QProgressDialog& progress_;
};

} // namespace

TEST(ProgressAsidePrompter, AQuestionIsNeverUnderTheProgress)
{
    struct Case {
        const char* name;
        int minimumDuration;
        bool shownBefore;
        int value; // the progress reached before the question (-1: none given)
        bool shownAfter;
    };
    const Case cases[] = {
        {"shown", 0, true, -1, true},
        {"about to show itself", 50, false, -1, false},
        // Its wait began with its first value; the questions outlast it: it shows once they end.
        {"about to show itself, part of the work done", 50, false, 40, true},
        {"shown, part of the work done", 0, true, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProgressDialog progress(QStringLiteral("Work"), QString(), 0, 100);
        progress.setMinimumDuration(c.minimumDuration);
        if (c.value >= 0) {
            // The work began (its timer runs from the first value) and went on.
            progress.setValue(0);
            progress.setValue(c.value);
        }
        if (c.shownBefore)
            progress.show();
        WatchingPrompter watching(progress);
        watching.script({Answer::Yes});
        PrompterScope outer(watching);
        {
            ProgressAsidePrompter aside(progress);
            EXPECT_EQ(&Prompter::current(), static_cast<Prompter*>(&aside));
            EXPECT_EQ(Prompter::current().yesNo(QStringLiteral("Control"), QStringLiteral("Go on?"), Answer::No),
                      Answer::Yes);
            Prompter::current().error(QStringLiteral("Control"), QStringLiteral("Failed"));
            EXPECT_FALSE(watching.seen);
            EXPECT_EQ(watching.asked, 2);
            // The progress is back as it was, and still shows itself when its time comes.
            EXPECT_EQ(progress.isVisible(), c.shownAfter);
            EXPECT_EQ(progress.value(), c.value >= 0 ? c.value : progress.minimum() - 1);
            EXPECT_EQ(progress.minimumDuration(), c.minimumDuration);
        }
        // The prompter in force before is in force again.
        EXPECT_EQ(&Prompter::current(), static_cast<Prompter*>(&watching));
    }
}
