/*
 * Normalises typed scores and returns the new box text together with any message and focus
 * request; only ScoreMessage::show displays something. Each box check ends in ValidarValorNota, so
 * the limits and the cutting of decimals are the same for all. The D check first applies its
 * maximum and the E check first converts a deduction, because the normaliser must see the final
 * score.
 */
#include "scoring/score_checks.h"

#include "common/texts.h"
#include "scoring/scoring_texts.h"

namespace kta {

void ScoreMessage::show() const
{
    // The title is looked up only now, whereas the text was already fetched when the message was
    // built.
    const QString caption = Texts::get(title);
    Prompter& p = Prompter::current();
    switch (kind) {
    case PromptKind::Information: p.information(caption, text); break;
    case PromptKind::Warning: p.warning(caption, text); break;
    default: p.error(caption, text); break;
    }
}

ScoreMessage superiorA10Message(const QString& ending)
{
    ScoreMessage m;
    m.number = 238;
    m.text = Texts::get(text::ResultAbove10) + ending;
    m.title = text::ControlData;
    m.kind = PromptKind::Error;
    return m;
}

Milli cutMilli(const QString& text) { return ReadNumber::read(text).cut(); }

CheckedScore ValidarValorNota(const QString& value, bool codi2005)
{
    const QString v = value.trimmed();
    const ReadNumber number = ReadNumber::read(v);
    if (number.isZero())
        return {v.isEmpty() ? QString() : QStringLiteral("0"), std::nullopt};

    // Limits compare exactly: a long run of nines below a limit stays below it. A negative
    // value or one beyond every score is refused with the same message.
    constexpr Milli Ten = 10000, Hundred = 100000;
    // The comparison uses the uncut number: under the older code 10.0004 is refused, although
    // cutting it would give exactly 10.000. Without that code 99.9999 passes and is cut to 99.999.
    if (number.isNegative() || !number.inRange() || (codi2005 && number.compare(Ten) > 0) ||
        (!codi2005 && number.compare(Hundred) >= 0)) {
        return {QString(), superiorA10Message(codi2005 ? QStringLiteral(".") : QStringLiteral("0."))};
    }
    if (codi2005 && number.compare(Ten) == 0)
        return {QStringLiteral("10.000"), std::nullopt};

    const Milli cut = number.cut();
    // A value such as 0.0004 is not zero but has nothing left after the cut, so it gets the same
    // text as a typed zero.
    if (cut == 0)
        return {QStringLiteral("0"), std::nullopt};
    return {formatResult(cut), std::nullopt};
}

BoxCheck checkScoreBox(const QString& text, bool codi2005)
{
    BoxCheck r;
    r.text = text;
    if (text.isEmpty())
        return r;
    const CheckedScore checked = ValidarValorNota(text, codi2005);
    r.text = checked.text;
    r.message = checked.message;
    // The empty text, not the message, decides the focus, so a box holding only spaces is sent
    // back without a message.
    r.refocus = checked.text.isEmpty();
    return r;
}

BoxCheck checkDBox(const QString& text, const ScoringOptions& options, bool canviD, bool notaModificada)
{
    BoxCheck r;
    if (text.isEmpty()) {
        r.labelCtC = QString();
        return r;
    }
    QString typed = text;
    // A maximum of 0 means there is none. When this test fails the label keeps no value, so what
    // the panel already shows stays.
    if (canviD && notaModificada && options.notaMaximaD != 0) {
        if (ReadNumber::read(typed).compare(options.notaMaximaD) > 0) {
            r.labelCtC = typed.size() == 1 ? typed + QStringLiteral(".0") : typed;
            typed = formatEntry(options.notaMaximaD);
        } else {
            r.labelCtC = QString();
        }
    }
    BoxCheck checked = checkScoreBox(typed, options.codi2005);
    // checkScoreBox returns a fresh result, so the label decided above has to be carried over.
    checked.labelCtC = r.labelCtC;
    return checked;
}

QString deductionToScore(const QString& deduction, Milli notaMaximaE)
{
    const ReadNumber value = ReadNumber::read(deduction);
    if (value.isNegative())
        return deduction.trimmed(); // no deduction: the score check refuses it as typed
    // The maximum less the deduction, rounded half away from zero: the deduction itself is
    // rounded with its half going down (a deduction of 0.0005 leaves 10.000).
    Milli taken = value.compare(notaMaximaE) > 0 ? notaMaximaE : value.rounded(ReadNumber::Half::TowardZero);
    Milli score = notaMaximaE - taken;
    if (score < 0)
        score = 0;
    return formatEntry(score);
}

BoxCheck checkEBox(const QString& text, const ScoringOptions& options, bool canviE)
{
    BoxCheck r;
    r.text = text;
    if (text.isEmpty())
        return r;
    QString typed = text;
    if (options.convertsDeduction()) {
        // Converting twice would undo the first result: with a maximum of 10, a deduction of 1.5
        // becomes 8.5, and a second pass would turn that back into 1.5.
        if (!canviE) {
            r.skipped = true;
            return r;
        }
        typed = deductionToScore(text, options.notaMaximaE);
    }
    return checkScoreBox(typed, options.codi2005);
}

BoxCheck checkPenaltyBox(const QString& text, bool codi2005)
{
    BoxCheck r;
    r.text = text;
    if (text.isEmpty())
        return r;
    const CheckedScore checked = ValidarValorNota(text, codi2005);
    r.message = checked.message;
    // Testing the checked text catches three cases at once: a typed zero, a penalty cut to zero
    // such as 0.0004, and a refused value, whose message is kept.
    if (ReadNumber::read(checked.text).isZero()) {
        r.text.clear();
        r.refocus = true;
    } else {
        r.text = checked.text;
    }
    return r;
}

} // namespace kta
