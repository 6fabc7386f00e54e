#include "prompter.h"

#include <QDebug>

namespace kta {

namespace {

Prompter*& installed()
{
    static Prompter* p = nullptr;
    return p;
}

} // namespace

Prompter& Prompter::current()
{
    static UnattendedPrompter unattended;
    return installed() ? *installed() : unattended;
}

void Prompter::install(Prompter* p) { installed() = p; }

PrompterScope::PrompterScope(Prompter& p) : previous_(installed()) { installed() = &p; }
PrompterScope::~PrompterScope() { installed() = previous_; }

Answer UnattendedPrompter::log(const QString& title, const QString& text, Answer given)
{
    qWarning().noquote() << "Unattended:" << title << "-" << text;
    return given;
}

void UnattendedPrompter::information(const QString& title, const QString& text) { log(title, text, Answer::Ok); }

void UnattendedPrompter::warning(const QString& title, const QString& text) { log(title, text, Answer::Ok); }

void UnattendedPrompter::error(const QString& title, const QString& text) { log(title, text, Answer::Ok); }

Answer UnattendedPrompter::yesNo(const QString& title, const QString& text, Answer defaultAnswer)
{
    return log(title, text, defaultAnswer);
}

Answer UnattendedPrompter::yesNoCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return log(title, text, defaultAnswer);
}

Answer UnattendedPrompter::okCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return log(title, text, defaultAnswer);
}

Answer UnattendedPrompter::abortRetryIgnore(const QString& title, const QString& text)
{
    return log(title, text, Answer::Abort);
}

Answer UnattendedPrompter::retryCancel(const QString& title, const QString& text)
{
    return log(title, text, Answer::Cancel);
}

std::optional<QString> Prompter::secret(const QString& title, const QString& text)
{
    // No one to type it.
    qWarning().noquote() << "Unattended:" << title << "-" << text;
    return std::nullopt;
}

std::optional<QString> ScriptedPrompter::secret(const QString& title, const QString& text)
{
    const std::optional<QString> typed = secrets_.isEmpty() ? std::nullopt : std::optional<QString>(secrets_.takeFirst());
    asked_.append({PromptKind::Secret, title, text, typed ? Answer::Ok : Answer::Cancel, PromptIcon::None});
    return typed;
}

Answer Prompter::askWithIcon(PromptKind kind, PromptIcon, const QString& title, const QString& text,
                             Answer defaultAnswer)
{
    switch (kind) {
    case PromptKind::Information:
        information(title, text);
        return Answer::Ok;
    case PromptKind::Warning:
        warning(title, text);
        return Answer::Ok;
    case PromptKind::Error:
        error(title, text);
        return Answer::Ok;
    case PromptKind::YesNo:
        return yesNo(title, text, defaultAnswer);
    case PromptKind::YesNoCancel:
        return yesNoCancel(title, text, defaultAnswer);
    case PromptKind::OkCancel:
        return okCancel(title, text, defaultAnswer);
    case PromptKind::AbortRetryIgnore:
        return abortRetryIgnore(title, text);
    case PromptKind::RetryCancel:
        return retryCancel(title, text);
    case PromptKind::Secret:
        break;
    }
    return Answer::Cancel;
}

PromptIcon ownIcon(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Information:
        return PromptIcon::Information;
    case PromptKind::Warning:
        return PromptIcon::Warning;
    case PromptKind::Error:
    case PromptKind::AbortRetryIgnore:
    case PromptKind::RetryCancel:
        return PromptIcon::Error;
    case PromptKind::YesNo:
    case PromptKind::YesNoCancel:
    case PromptKind::OkCancel:
        return PromptIcon::Question;
    case PromptKind::Secret:
        break;
    }
    return PromptIcon::None;
}

Answer ScriptedPrompter::next(PromptKind kind, const QString& title, const QString& text, Answer fallback)
{
    const Answer a = answers_.isEmpty() ? fallback : answers_.takeFirst();
    asked_.append({kind, title, text, a, ownIcon(kind)});
    return a;
}

template <typename Ask>
Answer ScriptedPrompter::withIcon(PromptIcon icon, Ask&& ask)
{
    const qsizetype before = asked_.size();
    const Answer a = ask();
    if (icon != PromptIcon::KindsOwn && asked_.size() > before)
        asked_.last().icon = icon;
    return a;
}

Answer ScriptedPrompter::warningYesNo(const QString& title, const QString& text, Answer defaultAnswer)
{
    return withIcon(PromptIcon::Warning, [&] { return yesNo(title, text, defaultAnswer); });
}

Answer ScriptedPrompter::warningYesNoCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return withIcon(PromptIcon::Warning, [&] { return yesNoCancel(title, text, defaultAnswer); });
}

Answer ScriptedPrompter::warningOkCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return withIcon(PromptIcon::Warning, [&] { return okCancel(title, text, defaultAnswer); });
}

Answer ScriptedPrompter::askWithIcon(PromptKind kind, PromptIcon icon, const QString& title, const QString& text,
                                     Answer defaultAnswer)
{
    return withIcon(icon, [&] { return Prompter::askWithIcon(kind, icon, title, text, defaultAnswer); });
}

void ScriptedPrompter::information(const QString& title, const QString& text)
{
    asked_.append({PromptKind::Information, title, text, Answer::Ok, PromptIcon::Information});
}

void ScriptedPrompter::warning(const QString& title, const QString& text)
{
    asked_.append({PromptKind::Warning, title, text, Answer::Ok, PromptIcon::Warning});
}

void ScriptedPrompter::error(const QString& title, const QString& text)
{
    asked_.append({PromptKind::Error, title, text, Answer::Ok, PromptIcon::Error});
}

Answer ScriptedPrompter::yesNo(const QString& title, const QString& text, Answer defaultAnswer)
{
    return next(PromptKind::YesNo, title, text, defaultAnswer);
}

Answer ScriptedPrompter::yesNoCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return next(PromptKind::YesNoCancel, title, text, defaultAnswer);
}

Answer ScriptedPrompter::okCancel(const QString& title, const QString& text, Answer defaultAnswer)
{
    return next(PromptKind::OkCancel, title, text, defaultAnswer);
}

Answer ScriptedPrompter::abortRetryIgnore(const QString& title, const QString& text)
{
    return next(PromptKind::AbortRetryIgnore, title, text, Answer::Abort);
}

Answer ScriptedPrompter::retryCancel(const QString& title, const QString& text)
{
    return next(PromptKind::RetryCancel, title, text, Answer::Cancel);
}

} // namespace kta
