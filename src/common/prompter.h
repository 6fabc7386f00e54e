#pragma once
// Every message box and question of the program goes through the current Prompter.
// The shell installs the one that shows message boxes when the program starts (src/main);
// tests install a ScriptedPrompter that answers from a script and records what was asked.
// Without any installed, messages go to the log and questions get their default answers.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kta {

enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

enum class PromptKind { Information, Warning, Error, YesNo, YesNoCancel, OkCancel, AbortRetryIgnore, RetryCancel, Secret };

// The icon a box shows: the one its kind usually has, or another one named for that box.
enum class PromptIcon { KindsOwn, None, Information, Question, Warning, Error };

// The icon a box of that kind shows when none is named for it: the messages their own, the
// questions the question mark, abort/retry/ignore and retry/cancel the error's.
PromptIcon ownIcon(PromptKind kind);

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void information(const QString& title, const QString& text) = 0;
    virtual void warning(const QString& title, const QString& text) = 0;
    virtual void error(const QString& title, const QString& text) = 0;
    // The default answer is the button that Enter presses.
    virtual Answer yesNo(const QString& title, const QString& text, Answer defaultAnswer = Answer::Yes) = 0;
    // The same question with the warning icon, for one whose Yes changes or deletes what is stored.
    // Anyone who shows no icons asks it as a plain yes/no question.
    virtual Answer warningYesNo(const QString& title, const QString& text, Answer defaultAnswer = Answer::No)
    {
        return yesNo(title, text, defaultAnswer);
    }
    virtual Answer yesNoCancel(const QString& title, const QString& text, Answer defaultAnswer = Answer::Yes) = 0;
    // Yes, No and Cancel with the warning icon, as warningYesNo is to yesNo.
    virtual Answer warningYesNoCancel(const QString& title, const QString& text, Answer defaultAnswer = Answer::Cancel)
    {
        return yesNoCancel(title, text, defaultAnswer);
    }
    virtual Answer okCancel(const QString& title, const QString& text, Answer defaultAnswer = Answer::Ok) = 0;
    // OK and Cancel with the warning icon, as warningYesNo is to yesNo.
    virtual Answer warningOkCancel(const QString& title, const QString& text, Answer defaultAnswer = Answer::Cancel)
    {
        return okCancel(title, text, defaultAnswer);
    }
    virtual Answer abortRetryIgnore(const QString& title, const QString& text) = 0;
    // Retry and Cancel with the error icon; Cancel is the default.
    virtual Answer retryCancel(const QString& title, const QString& text) = 0;
    // A question of that kind (YesNo, YesNoCancel, OkCancel, AbortRetryIgnore, RetryCancel) shown
    // with the icon named (the message kinds are given as they are). Anyone who shows no icons
    // asks it as the kind's own question.
    virtual Answer askWithIcon(PromptKind kind, PromptIcon icon, const QString& title, const QString& text,
                               Answer defaultAnswer);
    // A secret typed by the user (a password), never shown while typed; no value when the user
    // cancels or no one can be asked. The caller uses it once and keeps it nowhere.
    virtual std::optional<QString> secret(const QString& title, const QString& text);

    // The prompter in force. Without one installed, the unattended one below.
    static Prompter& current();
    // Installs p (not owned); nullptr returns to the unattended one.
    static void install(Prompter* p);
};

// No one to ask: each message is logged and each question gets its default answer (Abort
// for abort/retry/ignore, Cancel for retry/cancel).
class UnattendedPrompter : public Prompter {
public:
    void information(const QString& title, const QString& text) override;
    void warning(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    Answer yesNo(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer yesNoCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer okCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer abortRetryIgnore(const QString& title, const QString& text) override;
    Answer retryCancel(const QString& title, const QString& text) override;

private:
    Answer log(const QString& title, const QString& text, Answer given);
};

class ScriptedPrompter : public Prompter {
public:
    struct Asked {
        PromptKind kind;
        QString title;
        QString text;
        Answer given;
        PromptIcon icon = PromptIcon::None; // the icon the box shows
    };

    // Answers are used in order; when none is left a question gets its default answer
    // (Abort for abort/retry/ignore, Cancel for retry/cancel).
    void script(QList<Answer> answers) { answers_ = std::move(answers); }
    // The secrets typed, in order; when none is left the question is cancelled. What was typed is
    // not recorded in asked().
    void scriptSecrets(QList<QString> secrets) { secrets_ = std::move(secrets); }
    const QList<Asked>& asked() const { return asked_; }
    void clear() { asked_.clear(); answers_.clear(); }

    void information(const QString& title, const QString& text) override;
    void warning(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    Answer yesNo(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer yesNoCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer okCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer abortRetryIgnore(const QString& title, const QString& text) override;
    Answer retryCancel(const QString& title, const QString& text) override;
    // The questions with another icon are asked as their kind's, and recorded with that icon.
    Answer warningYesNo(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer warningYesNoCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer warningOkCancel(const QString& title, const QString& text, Answer defaultAnswer) override;
    Answer askWithIcon(PromptKind kind, PromptIcon icon, const QString& title, const QString& text,
                       Answer defaultAnswer) override;
    std::optional<QString> secret(const QString& title, const QString& text) override;

private:
    // What `ask` records is shown with `icon`.
    template <typename Ask>
    Answer withIcon(PromptIcon icon, Ask&& ask);
    Answer next(PromptKind kind, const QString& title, const QString& text, Answer fallback);
    QList<Answer> answers_;
    QList<QString> secrets_;
    QList<Asked> asked_;
};

// Installs a prompter for the lifetime of this object and restores the previous one.
class PrompterScope {
public:
    explicit PrompterScope(Prompter& p);
    ~PrompterScope();
    PrompterScope(const PrompterScope&) = delete;
    PrompterScope& operator=(const PrompterScope&) = delete;

private:
    Prompter* previous_;
};

} // namespace kta
