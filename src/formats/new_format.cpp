/*
 * Carries out the adding or changing of one format, with the presence of modified_ choosing the
 * path throughout. The constructor loads the number, the orientation and the formats to copy from
 * the store. The accept step checks the boxes in order and then makes a single store call that
 * writes. Refusals and database errors come back as an Outcome once the user has seen the message,
 * so a DbError does not reach the caller.
 */
#include "formats/new_format.h"

#include "common/failure_guard.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "formats/formats_texts.h"

#include <algorithm>

namespace kta::formats {

namespace {

QString t(int n) { return Texts::get(n); }

} // namespace

NewFormat::NewFormat(FormatStore& store, const FormatContext& context, std::optional<CatalogueLine> modified)
    : store_(store), ctx_(context), modified_(std::move(modified))
{
    try {
        if (modified_) {
            number_ = QString::number(modified_->Id);
            portrait_ = modified_->PosicioPaper == t(formatText::Portrait);
        } else {
            // The number is fetched before the catalogue, so a failure in the second call still
            // leaves a proposal and only the list of sources stays empty.
            number_ = QString::number(store_.proposedNumber(ctx_.table()));
            sources_ = store_.catalogue(ctx_.table(), ctx_.copySourceFlag());
            std::sort(sources_.begin(), sources_.end(),
                      [](const CatalogueLine& a, const CatalogueLine& b) { return a.Id < b.Id; });
        }
    } catch (const DbError&) {
        // A database error does not stop the window from opening. The number is still empty here
        // only if the proposal itself failed; 10 is the lowest number that numberLeft lets stand.
        reportFailure(QStringLiteral("NewFormat"), FailureReport::LogOnly);
        if (number_.isEmpty())
            number_ = QStringLiteral("10");
    }
}

QString NewFormat::caption(int language) const
{
    const int verb = modified_ ? formatText::Modify : formatText::NewMasculine;
    return Texts::get(verb, language) + QLatin1Char(' ') + Texts::get(formatText::Format, language).toLower() +
           QStringLiteral(" : ") + ctx_.kindName(language);
}

QString NewFormat::numberTyped(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out.left(4);
}

QString NewFormat::numberLeft(const QString& text) const
{
    if (modified_)
        return text;
    // An empty box converts to 0, so it gives the proposal back just as "7" does; "12a" becomes
    // "12".
    return numberTyped(text).toInt() < 10 ? number_ : numberTyped(text);
}

NewFormat::Outcome NewFormat::refuse(int text, Field focus) const
{
    Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format), t(text));
    return {false, text, focus, 0};
}

NewFormat::Outcome NewFormat::accept(const QString& numberText, const QString& typedName, bool portrait, std::optional<int> source)
{
    // A name of blanks alone is no name: the format would stand nameless in every list.
    const QString name = typedName.trimmed();
    const QString table = ctx_.table();
    const QString orientation = t(portrait ? formatText::Portrait : formatText::Landscape);
    try {
        if (modified_) {
            if (name.isEmpty())
                return refuse(formatText::NameMissing, Field::Name);
            // Any stored orientation other than the portrait caption counts as landscape, so
            // accepting such a format as landscape leaves its stored text alone.
            const QString was = modified_->PosicioPaper == t(formatText::Portrait) ? t(formatText::Portrait)
                                                                                   : t(formatText::Landscape);
            // An optional left unset tells the store that this value has not changed.
            std::optional<QString> newName, newOrientation;
            if (name != modified_->Nom)
                newName = name;
            if (orientation != was)
                newOrientation = orientation;
            store_.modify(table, modified_->Id, newName, newOrientation);
            return {true, 0, Field::None, modified_->Id};
        }
        const QString digits = numberTyped(numberText);
        if (digits.isEmpty())
            return refuse(formatText::NumberMissing, Field::Number);
        if (name.isEmpty())
            return refuse(formatText::NameMissing, Field::Name);
        const int number = digits.toInt();
        if (store_.numberRefused(table, number))
            return refuse(formatText::NumberInUse, Field::Number);
        // Only createEmpty receives the orientation; copy is called without it. When copy returns
        // false the source had nothing to give, and the focus goes to the source list.
        if (!source) {
            store_.createEmpty(table, number, name, orientation, ctx_.newFlag());
        } else if (!store_.copy(table, ctx_.bodyTable(), *source, number, name)) {
            return refuse(formatText::SourceEmpty, Field::Source);
        }
        return {true, 0, Field::None, number};
    } catch (const DbError& e) {
        Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format),
                                  Texts::join({t(formatText::NotSaved), e.message()}));
        return {false, formatText::NotSaved, Field::None, 0};
    }
}

} // namespace kta::formats
