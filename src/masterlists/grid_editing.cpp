/*
 * Decides what a typed key becomes in a list cell and judges finished values. gridKey works key by
 * key on the cell's text before the key, so it can admit an incomplete D value; normalisedDValue
 * then settles the whole text. The lists it accepts keys for match isGridEdited.
 */
#include "masterlists/grid_editing.h"

#include "common/program_state.h"
#include "common/texts.h"
#include "masterlists/master_texts.h"
#include "masterlists/masterlists_hooks.h"

namespace kta {

namespace {

const QString AcuteAccent = QStringLiteral("´");

} // namespace

bool isDValueField(const QString& field)
{
    for (const char* f : {"DSalt", "DParale", "DBarra", "DTerra"})
        if (field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString withoutApostrophe(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char('\''), AcuteAccent);
}

GridTypedKey gridKey(int list, const QString& field, bool groupRow, const QString& cellText, const QString& typed, int key)
{
    const bool editable = list == ListCategories || list == ListFederations || list == ListJudgeCategories ||
                          list == ListCoachCategories;
    if (!editable)
        return {GridTypedKey::Discard, {}};
    QString text = withoutApostrophe(typed);
    if (list != ListCategories || !isDValueField(field))
        return {GridTypedKey::Pass, text};
    if (groupRow)
        return {GridTypedKey::Discard, {}};
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape || key == Qt::Key_Delete || key == Qt::Key_Return ||
        key == Qt::Key_Enter)
        return {GridTypedKey::Pass, text};
    if (text == QLatin1String(","))
        text = QStringLiteral(".");
    if (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.'))) {
        // The cell's text excludes the new key, so a cell of "4." takes the 5 and one of "4.5"
        // takes nothing more.
        if (cellText.size() < 3)
            return {GridTypedKey::Pass, text};
        return {GridTypedKey::Discard, {}};
    }
    return {GridTypedKey::Beep, {}};
}

QString normalisedDValue(const QString& typed)
{
    if (typed.size() == 2)
        return QString();
    // Checks where the points stand and not that the rest are digits, which it leaves to gridKey:
    // "4.5" stays, "455" and ".45" become empty.
    if (typed.size() == 3) {
        if (typed[1] != QLatin1Char('.') || typed[2] == QLatin1Char('.') || typed[0] == QLatin1Char('.'))
            return QString();
    }
    return typed;
}

QString noValueName()
{
    return state().TextCap.isEmpty() ? Texts::get(mltext::None) : state().TextCap;
}

bool isNoValueName(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (n.isEmpty())
        return false;
    // Compares with the texts of all languages, so a name typed under another interface language
    // is recognised too.
    for (int language = 1; language <= Texts::Languages; ++language)
        if (n == Texts::get(mltext::None, language).toUpper())
            return true;
    return false;
}

} // namespace kta
