#include "app/progress_prompter.h"

#include <QProgressDialog>
#include <limits>

namespace kta {

ProgressAsidePrompter::ProgressAsidePrompter(QProgressDialog& progress)
    : inner_(Prompter::current()), progress_(progress), scope_(*this)
{
}

template <class Ask>
auto ProgressAsidePrompter::aside(Ask ask)
{
    const bool shown = progress_.isVisible();
    const int duration = progress_.minimumDuration();
    const int value = progress_.value();
    // A progress not shown yet shows itself once its minimum duration has passed since its first
    // value: held back while the question is open. A new duration only restarts that wait while
    // the progress stands at its minimum, so one that has moved on is put back there for the
    // time of the question, or its wait, started before, would end with it over the question.
    const bool moved = !shown && value > progress_.minimum();
    progress_.setMinimumDuration(std::numeric_limits<int>::max());
    if (moved)
        progress_.setValue(progress_.minimum());
    progress_.hide();
    struct Back {
        QProgressDialog& progress;
        int duration;
        bool shown;
        bool moved;
        int value;
        ~Back()
        {
            progress.setMinimumDuration(duration);
            if (moved)
                progress.setValue(value);
            if (shown)
                progress.show();
        }
    } back{progress_, duration, shown, moved, value};
    return ask();
}

void ProgressAsidePrompter::information(const QString& title, const QString& text)
{
    aside([&] { inner_.information(title, text); });
}

void ProgressAsidePrompter::warning(const QString& title, const QString& text)
{
    aside([&] { inner_.warning(title, text); });
}

void ProgressAsidePrompter::error(const QString& title, const QString& text)
{
    aside([&] { inner_.error(title, text); });
}

Answer ProgressAsidePrompter::yesNo(const QString& title, const QString& text, Answer defaultAnswer)
{
    return aside([&] { return inner_.yesNo(title, text, defaultAnswer); });
}

Answer ProgressAsidePrompter::warningYesNo(const QString& title, const QString& text, Answer defaultAnswer)
{
    return aside([&] { return inner_.warningYesNo(title, text, defaultAnswer); });
}

Answer ProgressAsidePrompter::yesNoCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return aside([&] { return inner_.yesNoCancel(title, text, defaultAnswer); });
}

Answer ProgressAsidePrompter::warningYesNoCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return aside([&] { return inner_.warningYesNoCancel(title, text, defaultAnswer); });
}

Answer ProgressAsidePrompter::okCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return aside([&] { return inner_.okCancel(title, text, defaultAnswer); });
}

Answer ProgressAsidePrompter::warningOkCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return aside([&] { return inner_.warningOkCancel(title, text, defaultAnswer); });
}

Answer ProgressAsidePrompter::abortRetryIgnore(const QString& title, const QString& text)
{
    return aside([&] { return inner_.abortRetryIgnore(title, text); });
}

Answer ProgressAsidePrompter::retryCancel(const QString& title, const QString& text)
{
    return aside([&] { return inner_.retryCancel(title, text); });
}

std::optional<QString> ProgressAsidePrompter::secret(const QString& title, const QString& text)
{
    return aside([&] { return inner_.secret(title, text); });
}

} // namespace kta
