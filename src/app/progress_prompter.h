#pragma once
// A progress dialog and the questions of the work it follows: while this object lives, every
// message or question goes through the prompter that was in force, with the progress put away
// for the time of it (and kept from showing itself meanwhile), so that the progress never
// covers a question's buttons. It comes back once the answer is given.

#include "common/prompter.h"

class QProgressDialog;

namespace kta {

class ProgressAsidePrompter : public Prompter {
public:
    explicit ProgressAsidePrompter(QProgressDialog& progress);
    ProgressAsidePrompter(const ProgressAsidePrompter&) = delete;
    ProgressAsidePrompter& operator=(const ProgressAsidePrompter&) = delete;

    void information(const QString& title, const QString& text) override;
    void warning(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    Answer yesNo(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer warningYesNo(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer yesNoCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer warningYesNoCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer okCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer warningOkCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer abortRetryIgnore(const QString& title, const QString& text) override;
    Answer retryCancel(const QString& title, const QString& text) override;
    std::optional<QString> secret(const QString& title, const QString& text) override;

private:
    template <class Ask>
    auto aside(Ask ask);

    Prompter& inner_;
    QProgressDialog& progress_;
    PrompterScope scope_;
};

} // namespace kta
