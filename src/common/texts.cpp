/*
 * Serves numbered texts in several languages from one process-wide table, and keeps the toolkit's
 * own translator in step with the chosen language. The table fills from the embedded resource on
 * first use, unless loadFrom has filled it before; lookups then read the current language from
 * that same table. A second shared state holds the toolkit translators, each loaded on demand, and
 * which language is installed. The last functions work on captions alone, moving, doubling or
 * dropping the ampersand that marks an access key.
 */
#include "texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>
#include <array>
#include <memory>

namespace kta {

namespace {

struct Table {
    QHash<int, std::array<QString, Texts::Languages>> texts;
    // Languages count from 1, while the arrays count from 0: language 1 is read from slot 0.
    int language = 1;
    bool loaded = false;
};

Table& table()
{
    static Table t;
    return t;
}

// Fields may hold \t, \n and \\ escapes for tabs, line breaks and back-slashes.
QString unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // Both characters of a pair are consumed together, so an escaped backslash followed by n
        // gives a backslash and an n, not a line break. An unknown escape, or a lone backslash at
        // the end, is copied as it stands.
        if (field[i] == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar c = field[i + 1];
            if (c == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (c == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (c == QLatin1Char('r')) {
                out += QLatin1Char('\r');
                ++i;
                continue;
            }
            if (c == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool load(const QString& path, Table& t)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Cleared only once the file is open, so a failed open leaves the earlier texts in place. The
    // chosen language is not touched by a reload.
    t.texts.clear();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        QString line = in.readLine();
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const int number = fields[0].toInt(&ok);
        if (!ok)
            continue; // header or comment line
        std::array<QString, Texts::Languages> entry;
        // A short row is accepted: with only a number and one text, slot 0 gets the text and the
        // other languages stay empty.
        for (int l = 0; l < Texts::Languages; ++l)
            entry[l] = unescape(fields.value(l + 1));
        // When a number appears twice, the later row replaces the earlier one.
        t.texts.insert(number, entry);
    }
    t.loaded = true;
    return true;
}

// The toolkit's translations of each language, loaded once, and the one installed.
struct Toolkit {
    std::array<std::unique_ptr<QTranslator>, Texts::Languages> translators;
    std::array<bool, Texts::Languages> tried{};
    int installed = 0;
};

Toolkit& toolkit()
{
    static Toolkit t;
    return t;
}

// The distribution ships Brazilian Portuguese as "pt_BR"; the locale's fallbacks find
// "es" for "es_ES" and "ca" for "ca_ES".
QLocale toolkitLocale(int language)
{
    switch (language) {
    case 1:
        return QLocale(QLocale::Catalan, QLocale::Spain);
    case 2:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

QTranslator* toolkitTranslator(int language)
{
    Toolkit& t = toolkit();
    const auto i = static_cast<size_t>(language - 1);
    if (!t.tried[i]) {
        // Marked before the attempt, so a translation that cannot be loaded is looked for once and
        // gives null from then on.
        t.tried[i] = true;
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(toolkitLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            t.translators[i] = std::move(translator);
    }
    return t.translators[i].get();
}

Table& loaded()
{
    Table& t = table();
    // A failed load leaves the flag unset, so the next call tries again; meanwhile the caller gets
    // the table as it is.
    if (!t.loaded)
        load(QStringLiteral(":/texts.tsv"), t);
    return t;
}

} // namespace

QString Texts::get(int number) { return get(number, loaded().language); }

QString Texts::get(int number, int language)
{
    if (language < 1 || language > Languages)
        return {};
    const auto it = loaded().texts.constFind(number);
    if (it == loaded().texts.constEnd())
        return {};
    return (*it)[language - 1];
}

QStringList Texts::inEveryLanguage(int number)
{
    QStringList all;
    for (int language = 1; language <= Languages; ++language)
        all << get(number, language);
    return all;
}

QString Texts::join(const QStringList& parts, const QString& joint) { return parts.join(joint); }

QString Texts::joined(const QList<int>& numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << get(n);
    return join(parts);
}

bool Texts::has(int number, int language)
{
    // Stricter than get, which returns an empty string both for an unknown number and for a text
    // left empty in that language.
    const auto it = loaded().texts.constFind(number);
    return it != loaded().texts.constEnd() && language >= 1 && language <= Languages &&
           !(*it)[language - 1].isEmpty();
}

QList<int> Texts::numbers()
{
    QList<int> out = loaded().texts.keys();
    // The hash gives its keys in no particular order.
    std::sort(out.begin(), out.end());
    return out;
}

int Texts::language() { return loaded().language; }

void Texts::setLanguage(int language)
{
    if (language < 1 || language > Languages)
        return;
    loaded().language = language;
    // Translators need an application object. Without one only the table's language changes, and
    // installToolkitTexts has to be called once the application exists.
    if (QCoreApplication::instance() && toolkit().installed != language)
        installToolkitTexts(language);
}

bool Texts::installToolkitTexts(int language)
{
    if (language < 1 || language > Languages || !QCoreApplication::instance())
        return false;
    Toolkit& t = toolkit();
    if (t.installed == language)
        return true;
    if (t.installed != 0) {
        if (QTranslator* old = toolkitTranslator(t.installed))
            QCoreApplication::removeTranslator(old);
        // Reset before the new translator is tried: if that fails, the record says none is
        // installed, which is then true.
        t.installed = 0;
    }
    // The toolkit's own texts are English: nothing to install for it.
    if (language != 3) {
        QTranslator* translator = toolkitTranslator(language);
        if (!translator || !QCoreApplication::installTranslator(translator))
            return false;
    }
    t.installed = language;
    return true;
}

int Texts::toolkitLanguage() { return toolkit().installed; }

bool Texts::loadFrom(const QString& path) { return load(path, table()); }

QString Texts::withFreeAccessKey(const QString& caption, QString& taken)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= caption.size())
        return caption;
    // Keys are compared in lower case, and taken gathers them across the captions that share it.
    const QChar key = caption.at(at + 1).toLower();
    if (!taken.contains(key)) {
        taken += key;
        return caption;
    }
    const QString plain = withoutAccessKey(caption);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i).toLower();
        if (c.isLetter() && !taken.contains(c)) {
            taken += c;
            // With taken "fs", "&Save" clashes on s; the first free letter is a, so the result is
            // "S&ave" and taken becomes "fsa".
            return plain.left(i) + QLatin1Char('&') + plain.mid(i);
        }
    }
    // Every letter is taken: the caption keeps its clashing key and taken is unchanged.
    return caption;
}

QString Texts::asWritten(const QString& text)
{
    QString out = text;
    // Qt shows a doubled ampersand in a caption as one plain ampersand instead of reading it as an
    // access key.
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

QString Texts::withoutAccessKey(const QString& caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    if (at < 0)
        return caption;
    return caption.left(at) + caption.mid(at + 1);
}

} // namespace kta
