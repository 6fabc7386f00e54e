/*
 * Keeps the formats of one table as a list with a current line, and decides what may be done with
 * that line. Actions work on a copy taken through selected(); modifying and deleting are refused
 * up to LastSystemFormat, and so is the sheet outside maintenance. Opening windows is left to the
 * caller, who gets a Go value. A delete goes to the store, reads the list again and remembers
 * whether the default was removed, which close() looks at before it asks anything.
 */
#include "formats/catalogue.h"

#include "common/failure_guard.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "formats/formats_texts.h"

#include <algorithm>

namespace kta::formats {

namespace {

QString t(int n) { return Texts::get(n); }

} // namespace

// A negative chosen means there is no format to look for. Then, or when the number isn't in the
// list, the first line is selected, since reload() clamps the starting -1 to 0.
Catalogue::Catalogue(Database& db, const FormatEditing& editing) : ctx_(editing), store_(db)
{
    reload(editing.chosen >= 0 ? std::optional<int>(editing.chosen) : std::nullopt);
    if (current_ < 0 && !lines_.empty())
        current_ = 0;
}

QString Catalogue::caption(int language) const
{
    return Texts::get(formatText::PrintFormats, language) + QStringLiteral(" : ") + ctx_.catalogueName(language);
}

QString Catalogue::title() const { return t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format); }

// An index outside the list leaves the current line as it is; only an empty list gives -1.
void Catalogue::setCurrent(int index)
{
    current_ = index >= 0 && index < static_cast<int>(lines_.size()) ? index : (lines_.empty() ? -1 : current_);
}

std::optional<CatalogueLine> Catalogue::selected() const
{
    if (current_ < 0 || current_ >= static_cast<int>(lines_.size()))
        return std::nullopt;
    return lines_[static_cast<size_t>(current_)];
}

// A failed read is only logged and leaves an empty list with no current line. When id is absent or
// not found, the old place is kept as far as the new list allows: from place 4 with four lines
// left, the selection goes to 3.
void Catalogue::reload(std::optional<int> id)
{
    const int was = current_;
    try {
        lines_ = store_.catalogue(ctx_.table(), ctx_.listFlag());
    } catch (const DbError&) {
        reportFailure(QStringLiteral("Catalogue::reload"), FailureReport::LogOnly);
        lines_.clear();
    }
    current_ = -1;
    if (id)
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].Id == *id) {
                current_ = static_cast<int>(i);
                break;
            }
    if (current_ < 0 && !lines_.empty())
        current_ = std::clamp(was, 0, static_cast<int>(lines_.size()) - 1);
}

// Needs a selected line: it uses the selection without testing it, so callers must have done that
// first.
void Catalogue::refuse(int text) const
{
    const auto s = selected();
    Prompter::current().error(title(), t(text) + QLatin1Char(' ') + QString::number(s->Id) + QStringLiteral("  ") +
                                           s->Nom.toUpper() + QStringLiteral(". ") + t(formatText::SystemFormat) +
                                           QLatin1Char('.'));
}

Catalogue::Go Catalogue::modify() const
{
    const auto s = selected();
    if (!s)
        return Go::Nothing;
    if (s->Id > LastSystemFormat)
        return Go::ModifyFormat;
    refuse(formatText::CannotModify);
    return Go::Nothing;
}

Catalogue::Go Catalogue::access(bool maintenance) const
{
    const auto s = selected();
    if (!s)
        return Go::Nothing;
    if (maintenance || s->Id > LastSystemFormat)
        return Go::Sheet;
    refuse(formatText::CannotOpen);
    return Go::Nothing;
}

void Catalogue::remove()
{
    // A copy, so its number and its default mark can still be read after the row is deleted and
    // the list replaced.
    const auto s = selected();
    if (!s)
        return;
    if (s->Id <= LastSystemFormat) {
        refuse(formatText::CannotDelete);
        return;
    }
    const QString question = t(formatText::SureToDelete) + QLatin1Char(' ') + t(formatText::TheMasculine).toLower() +
                             QLatin1Char(' ') + t(formatText::Format).toLower() + QLatin1Char(' ') +
                             QString::number(s->Id) + QLatin1Char(' ') + s->Nom.toUpper() + QStringLiteral("?.");
    if (Prompter::current().warningYesNo(title(), question, Answer::No) != Answer::Yes)
        return;
    try {
        store_.remove(ctx_.table(), ctx_.bodyTable(), s->Id);
    } catch (const DbError& e) {
        Prompter::current().error(title(), Texts::join({t(formatText::NotSaved), e.message()}));
        reload(s->Id);
        return;
    }
    // Set only after the store has deleted the format; a failed delete returns earlier and leaves
    // close() asking as usual.
    if (s->Predeterminat)
        deletedDefault_ = true;
    reload();
    // Replaces the place chosen by reload(): the default format is selected, or the first line if
    // none is marked.
    current_ = lines_.empty() ? -1 : 0;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].Predeterminat) {
            current_ = static_cast<int>(i);
            break;
        }
}

// An empty result means the print window's choice stays. The deleted default is tested before ask,
// because it counts even when no question is wanted. With 12 chosen on opening and 14 selected
// now, the user is asked, and only Yes gives 14.
std::optional<int> Catalogue::close(bool ask) const
{
    const auto s = selected();
    if (!s)
        return std::nullopt;
    if (deletedDefault_)
        return s->Id;
    if (!ask || s->Id == ctx_.editing().chosen)
        return std::nullopt;
    const QString question = t(formatText::WantToSet) + QLatin1Char(' ') + QString::number(s->Id) + QStringLiteral("  ") +
                             s->Nom.toUpper() + QLatin1Char(' ') + t(formatText::AsDefault) + QStringLiteral(" ?");
    if (Prompter::current().yesNo(title(), question, Answer::Yes) == Answer::Yes)
        return s->Id;
    return std::nullopt;
}

} // namespace kta::formats
