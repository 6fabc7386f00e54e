/*
 * Renders the typed rows of the order of passage as the words shown to the user, and turns such
 * words back into numbers. The reverse lookups render each candidate title and compare, so both
 * directions draw on the same texts. No result is kept between calls, so a change of language
 * shows at the next call.
 */
#include "passage/order_grid.h"

#include "common/score.h"
#include "common/texts.h"
#include "passage/passage_texts.h"

namespace kta {

namespace {

// A language outside the valid range, such as the default 0, becomes the current one; a resolved
// value passes unchanged, so resolving twice is harmless.
int lang(int language)
{
    return language >= 1 && language <= Texts::Languages ? language : Texts::language();
}

int ordinalText(int subdivision)
{
    // The ids form two runs, each of which must stay consecutive: 12 gives OrdinalTenth + 2.
    if (subdivision >= 1 && subdivision <= 9)
        return ptx::OrdinalFirst + subdivision - 1;
    if (subdivision >= 10 && subdivision <= 20)
        return ptx::OrdinalTenth + subdivision - 10;
    return 0;
}

// Indexed by list code less one, so the order must follow codes 1 to 6, with the rests at 5 and 6
// as OrderRow::isRest expects.
constexpr int listTexts[] = {ptx::Vault, ptx::Bars, ptx::Beam, ptx::Floor, ptx::Rest1, ptx::Rest2};

} // namespace

namespace order_titles {

QString ordinal(int subdivision, int language)
{
    const int t = ordinalText(subdivision);
    return t ? Texts::get(t, lang(language)) : QString();
}

int subdivisionOfOrdinal(const QString& word, int language)
{
    const QString w = word.trimmed();
    if (w.isEmpty())
        return 0;
    for (int s = 1; s <= 20; ++s)
        if (ordinal(s, language).compare(w, Qt::CaseInsensitive) == 0)
            return s;
    return 0;
}

QString listTitle(int code, int language)
{
    if (code < 1 || code > 6)
        return {};
    return Texts::get(listTexts[code - 1], lang(language));
}

int listOfTitle(const QString& title, int language)
{
    const QString t = title.trimmed();
    if (t.isEmpty())
        return 0;
    for (int code = 1; code <= 6; ++code)
        if (listTitle(code, language).compare(t, Qt::CaseInsensitive) == 0)
            return code;
    return 0;
}

QString rotationEntry(int rotation, int language)
{
    return QString::number(rotation) + QStringLiteral("ª ") + Texts::get(ptx::Rotation, lang(language));
}

QString subdivisionEntry(int subdivision, int language)
{
    const QString n = QString::number(subdivision);
    return (subdivision < 10 ? QStringLiteral("  ") : QString()) + n + QStringLiteral("ª ")
           + Texts::get(ptx::Subdivision, lang(language));
}

int subdivisionOfEntry(const QString& entry)
{
    // "  3ª" yields "  3" but "12ª" keeps its ordinal sign, so valWhole must cope with leading
    // blanks and a trailing sign.
    return valWhole(entry.left(3));
}

} // namespace order_titles

QStringList orderCells(const OrderRow& row, int language)
{
    const int l = lang(language);
    // Seven empty cells from the start: those a row kind leaves unset stay blank, and indexes 0 to
    // 6 exist.
    QStringList cells(7);
    switch (row.kind) {
    case OrderRowKind::Subdivision:
        cells[0] = order_titles::ordinal(row.number, l).toUpper();
        cells[1] = Texts::get(ptx::Subdivision, l).toUpper();
        break;
    case OrderRowKind::Rotation:
        cells[0] = order_titles::rotationEntry(row.number, l).toUpper();
        break;
    case OrderRowKind::List:
        cells[1] = order_titles::listTitle(row.number, l).toUpper();
        break;
    case OrderRowKind::Gymnast:
        cells[2] = row.num;
        cells[3] = row.name;
        cells[4] = row.club;
        cells[5] = row.category;
        cells[6] = row.group;
        break;
    }
    return cells;
}

} // namespace kta
