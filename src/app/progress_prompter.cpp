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
    // A progress not shown yet shows itself once its minimum duration has passed: held back
    // while the question is open.
    progress_.setMinimumDuration(std::numeric_limits<int>::max());
    progress_.hide();
    struct Back {
        QProgressDialog& progress;
        int duration;
        bool shown;
        ~Back()
        {
            progress.setMinimumDuration(duration);
            if (shown)
                progress.show();
        }
    } back{progress_, duration, shown};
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
