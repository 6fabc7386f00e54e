#pragma once
// The prompter of the running program: every message and question as a message box over the
// active window. Installed when the program starts (src/main/wiring.h).

#include "common/prompter.h"

namespace kta {

class MessageBoxPrompter : public Prompter {
public:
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
    Answer askWithIcon(PromptKind kind, PromptIcon icon, const QString& title, const QString& text,
                       Answer defaultAnswer) override;
    std::optional<QString> secret(const QString& title, const QString& text) override;
};

} // namespace kta
