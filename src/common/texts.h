#pragma once
// The numbered resource texts of the four languages (1 Catalan, 2 Spanish, 3 English,
// 4 Portuguese). Text 0238 in Spanish is the text the old program kept as 20238.

#include <QString>
#include <QStringList>

namespace kta {

class Texts {
public:
    static constexpr int Languages = 4;

    // The text numbered `number` in the current language; "" when it is missing.
    static QString get(int number);
    static QString get(int number, int language);
    // The text numbered `number` in each of the four languages, in language order (a name that
    // a shared file may hold in the language of whichever computer wrote it last).
    static QStringList inEveryLanguage(int number);
    // Several texts joined as one message: a tab and two line breaks between them.
    static QString joined(const QList<int>& numbers);
    static QString join(const QStringList& parts, const QString& joint = QStringLiteral("\t\n\n"));
    static bool has(int number, int language);
    // A caption without its access-key mark, as titles and tooltips show it: "&D'acord" gives
    // "D'acord", "O&k" gives "Ok".
    static QString withoutAccessKey(const QString& caption);
    // The caption with its access key moved, when another caption of the same menu or dialog
    // already took its letter, to the first letter of the caption still free ("Date&s" with
    // "s" taken gives "&Dates"); the key it ends with joins `taken` (lower case). A caption
    // without a key, or with no free letter, is left as it is.
    static QString withFreeAccessKey(const QString& caption, QString& taken);
    // A text that is no caption (a file's path, a name from the data) as a menu item, button or
    // check box must show it: every "&" doubled, so that none of them is taken for an access-key
    // mark ("R&D" would show "RD" with D as a second access key).
    static QString asWritten(const QString& text);
    static QList<int> numbers();

    static int language();
    // 1 to 4; anything else keeps the current one. While an application object exists the
    // toolkit's own texts (file dialogs, standard buttons) follow the language too.
    static void setLanguage(int language);

    // Installs the toolkit's translations for the language (replacing those of another one);
    // false when the distribution ships none for it. Needs an application object.
    static bool installToolkitTexts(int language);
    // The language whose toolkit translations are installed; 0 for none.
    static int toolkitLanguage();

    // Loads the texts from a file instead of the built-in resource (tests).
    static bool loadFrom(const QString& path);
};

} // namespace kta
