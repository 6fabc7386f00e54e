/*
 * Turns the text of the sheet's boxes into values and back, and keeps one format's elements and
 * body settings in memory as read from the store. The box functions hold no state and settle what
 * a box shows once it is left. The class fills its lists and settings in reload(), which the
 * constructor runs. Changes go to the store first, and a database error ends here as a log entry
 * or a message instead of reaching the caller. An index into a list holds only until the next
 * reload().
 */
#include "formats/format_sheet.h"

#include "common/failure_guard.h"
#include "common/prompter.h"
#include "common/score.h"
#include "common/texts.h"
#include "common/units.h"
#include "formats/element_editor.h"
#include "formats/formats_texts.h"

#include <QPalette>
#include <QRegularExpression>
#include <algorithm>

namespace kta::formats {

namespace {

QString t(int n) { return Texts::get(n); }

// The boxes show a comma, while the number parsers are handed a point.
QString pointed(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

} // namespace

bool millimetreKey(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Drops characters instead of refusing the text: "a1.5b" gives "1,5". Separators are not counted,
// so "1.2.3" gives "1,2,3".
QString millimetreTyped(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (millimetreKey(c))
            out += c == QLatin1Char('.') ? QLatin1Char(',') : c;
    return out;
}

// Text that parseScore cannot read counts as 0.0, so callers get no sign of a failed parse.
double millimetreValue(const QString& text)
{
    const auto v = parseScore(pointed(text));
    return v ? fromMilli(*v) : 0.0;
}

QString millimetreText(double value)
{
    QString s = formatDecimals(toMilli(value), 1, 1);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString millimetreLeft(const QString& text)
{
    const QString typed = millimetreTyped(text);
    return millimetreText(typed.isEmpty() ? 0.0 : millimetreValue(typed));
}

// Other characters, a minus sign included, are dropped before the value is read, so "-5" gives
// "5". The limits are tested on the double, so a very long number becomes "100" before any
// conversion to int.
QString rowsLeft(const QString& text)
{
    const double v = valOf(pointed(millimetreTyped(text)));
    if (v < 1)
        return QStringLiteral("1");
    if (v > 100)
        return QStringLiteral("100");
    return QString::number(wholeNumber<int>(v));
}

QString sizeLeft(const QString& text, const QString& lastAccepted)
{
    // The whole text is a number ("1a" is not one).
    static const QRegularExpression form(QStringLiteral("^\\s*\\d{1,4}([.,]\\d+)?\\s*$"));
    // The pattern allows at most four digits before the separator, so "12345" is refused. "0,0"
    // passes the pattern and is refused by its value.
    if (!form.match(text).hasMatch() || sizeValue(text) <= 0)
        return lastAccepted;
    return text.trimmed();
}

double sizeValue(const QString& text) { return valOf(pointed(text.trimmed())); }

// Meant for text that sizeLeft has already refused, since a good size such as "12" gives true as
// well. Only the digits before a separator count: "0,5x" is read as 0 and gives false.
bool sizeRefusalTold(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    return m.hasMatch() && m.captured(1).toLongLong() != 0;
}

// The store is kept by reference and must outlive the sheet; the context is copied.
FormatSheet::FormatSheet(FormatStore& store, const FormatContext& context, int number, QString name)
    : store_(store), ctx_(context), number_(number), name_(std::move(name))
{
    reload();
}

QString FormatSheet::tableOf(SheetTab tab) const { return tab == SheetTab::Body ? ctx_.bodyTable() : ctx_.table(); }

void FormatSheet::reload()
{
    // Both lists share one try: if either read fails, both are emptied, so the sheet never shows
    // page elements beside a body that could not be read.
    try {
        page_ = store_.pageElements(ctx_.table(), number_);
        body_ = hasBodyTab() ? store_.bodyElements(ctx_.bodyTable(), number_) : std::vector<ElementLine>{};
    } catch (const DbError&) {
        reportFailure(QStringLiteral("FormatSheet::reload"), FailureReport::LogOnly);
        page_.clear();
        body_.clear();
    }
    // Cleared before the early returns below, so a header, a footer, a failed read or a missing
    // row leaves no settings of an earlier load.
    settings_.reset();
    if (!hasBodyTab())
        return;
    std::optional<Row> r;
    try {
        r = store_.settingsRow(ctx_.table(), number_);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("FormatSheet::reload"), FailureReport::LogOnly);
    }
    if (!r)
        return;
    Settings s;
    s.IdAuto = r->value(QStringLiteral("IdAuto")).toLongLong();
    s.LiniaInicial = millimetreText(r->value(QStringLiteral("LiniaInicial")).toDouble());
    s.ColumnaInicial = millimetreText(r->value(QStringLiteral("ColumnaInicial")).toDouble());
    s.TotalLinies = r->text(QStringLiteral("TotalLinies"));
    s.TipusLletre = r->text(QStringLiteral("TipusLletre"));
    const QVariant size = r->value(QStringLiteral("Temany"));
    s.Temany = size.isNull() ? QString() : QString::number(size.toDouble());
    s.Multilinia = r->value(QStringLiteral("Multilinia")).toInt() != 0;
    const char* const fields[] = {"CFont1", "CFons1", "CFont2", "CFons2"};
    for (int i = 0; i < 4; ++i) {
        const QVariant v = r->value(QString::fromLatin1(fields[i]));
        // Even positions are text colours and odd ones fills, following the order of the field
        // names above.
        const bool text = i % 2 == 0;
        if (v.isNull() || v.toString().isEmpty())
            s.colours[i] = text ? QPalette().color(QPalette::WindowText) : QColor(Qt::white);
        else if (v.toLongLong() < 0 || v.toLongLong() > 0xFFFFFF) // a system colour: window text
            s.colours[i] = QPalette().color(QPalette::WindowText);
        else
            s.colours[i] = colorFromOle(static_cast<quint32>(v.toLongLong()));
    }
    settings_ = s;
}

// Leaves settings_ as it was: settings() gives the former value until the next reload(). Without a
// settings row nothing is written and no message appears.
bool FormatSheet::write(SettingField field, const QVariant& value)
{
    if (!settings_)
        return false;
    try {
        store_.writeSetting(ctx_.table(), settings_->IdAuto, field, value);
    } catch (const DbError& e) {
        Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format),
                                  Texts::join({t(formatText::NotSaved), e.message()}));
        return false;
    }
    return true;
}

bool FormatSheet::writeColour(int swatch, const QColor& colour)
{
    // Same order as Settings::colours and the field names in reload(); one swatch number indexes
    // them all.
    static const SettingField fields[] = {SettingField::CFont1, SettingField::CFons1, SettingField::CFont2,
                                          SettingField::CFons2};
    if (swatch < 0 || swatch > 3 || !settings_)
        return false;
    if (!write(fields[swatch], static_cast<qint64>(oleFromColor(colour))))
        return false;
    // Changed only after the store has taken the colour, so a failed write keeps the former one on
    // show.
    settings_->colours[swatch] = colour;
    return true;
}

bool FormatSheet::isProtected(SheetTab tab, int index) const
{
    if (tab != SheetTab::Body || ctx_.bodyTable() != QLatin1String("CosLlistatTiming"))
        return false;
    // An index outside the list, such as -1 for no selection, counts as not protected.
    const auto& list = elements(tab);
    if (index < 0 || index >= static_cast<int>(list.size()))
        return false;
    // The column keeps the title of the language it was saved in: it is the whole timetable
    // whichever language the program runs in now.
    const QString& title = list[static_cast<size_t>(index)].Titol;
    for (int language = 1; language <= 4; ++language)
        if (title == fullTimetableLabel(language))
            return true;
    return false;
}

// A refused question, a failed delete or an index outside a filled list gives the index back
// unchanged; -1 means the list is empty.
int FormatSheet::deleteElement(SheetTab tab, int index)
{
    const auto& list = elements(tab);
    if (list.empty() || index < 0 || index >= static_cast<int>(list.size()))
        return list.empty() ? -1 : index;
    const ElementLine e = list[static_cast<size_t>(index)];
    const QString question = t(formatText::SureToDelete) + QLatin1Char(' ') + t(formatText::TheFeminine).toLower() +
                             QLatin1Char(' ') + t(formatText::Element).toLower() + QLatin1Char(' ') + e.Titol.toUpper() +
                             QStringLiteral("?.");
    if (Prompter::current().warningYesNo(t(formatText::ControlDelete), question, Answer::No) != Answer::Yes)
        return index;
    // Taken before reload() replaces the list. With ids 10, 20, 30, deleting index 1 remembers 10
    // and selects index 0. Deleting index 0 remembers the deleted id itself, which is not found
    // again, so the new first line is selected.
    const qint64 above = list[static_cast<size_t>(std::max(0, index - 1))].IdAuto;
    try {
        store_.deleteElement(tableOf(tab), e.IdAuto);
    } catch (const DbError& err) {
        Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format),
                                  Texts::join({t(formatText::NotSaved), err.message()}));
        return index;
    }
    reload();
    // If the reload fails the lists are empty and the result is -1, although the element was
    // deleted.
    const auto& now = elements(tab);
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i].IdAuto == above)
            return static_cast<int>(i);
    return now.empty() ? -1 : 0;
}

} // namespace kta::formats
