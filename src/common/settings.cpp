/*
 * Reads and writes text settings through QSettings, with numbers and booleans converted on top of
 * the text calls. Each call opens its own QSettings through store(), which looks up the override
 * path anew, so a change of path takes effect from the next call.
 */
#include "settings.h"

#include "score.h"

#include <QSettings>
#include <memory>

namespace kta {

namespace {

QString& overrideFile()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> store()
{
    if (!overrideFile().isEmpty())
        return std::make_unique<QSettings>(overrideFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Quorix"), QStringLiteral("KTA"));
}

// The slash is QSettings' group separator: "LlistatCompe" and "ServidorPort" give
// "LlistatCompe/ServidorPort", the key ServidorPort in group LlistatCompe.
QString fullKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

} // namespace

QString Settings::get(const QString& section, const QString& key)
{
    const QVariant v = store()->value(fullKey(section, key));
    return v.isValid() ? v.toString() : QString();
}

void Settings::set(const QString& section, const QString& key, const QString& value)
{
    store()->setValue(fullKey(section, key), value);
}

bool Settings::setNow(const QString& section, const QString& key, const QString& value)
{
    // One object serves the write, the sync and the status check, because QSettings keeps its
    // error status per object and a second store() would not report this write's failure.
    const auto settings = store();
    settings->setValue(fullKey(section, key), value);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

void Settings::remove(const QString& section, const QString& key) { store()->remove(fullKey(section, key)); }

bool Settings::contains(const QString& section, const QString& key)
{
    return store()->contains(fullKey(section, key));
}

int Settings::getInt(const QString& section, const QString& key)
{
    return valWhole<int>(get(section, key));
}

double Settings::getNumber(const QString& section, const QString& key) { return valOf(get(section, key)); }

bool Settings::getBool(const QString& section, const QString& key) { return boolFromText(get(section, key)); }

void Settings::setInt(const QString& section, const QString& key, int value)
{
    set(section, key, QString::number(value));
}

void Settings::setBool(const QString& section, const QString& key, bool value)
{
    set(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void Settings::useFile(const QString& iniPath) { overrideFile() = iniPath; }

void Settings::sync() { store()->sync(); }

// The words are tested first because the number reading below finds no number in them. Otherwise "
// Yes " is trimmed and matches, "-1" reads as -1.0 and is true, and "False" reads as 0 and is
// false.
bool boolFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    return valOf(t) != 0.0;
}

} // namespace kta
