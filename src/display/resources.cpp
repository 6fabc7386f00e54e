#include "display/resources.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "display/display_database.h"

#include <QDir>
#include <QFileInfo>

namespace kta {

namespace {

const QLatin1String Mark("{quorix}");

std::optional<DisplayResource> first(const std::vector<Row>& rows)
{
    if (rows.empty())
        return std::nullopt;
    return resourceFromRow(rows.front());
}

std::optional<QString> optionalText(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

const QString Columns = QStringLiteral("SELECT ") + resourceColumns() + QStringLiteral(" FROM Recursos ");

template <typename Find>
std::optional<DisplayResource> fromProgram(Find find)
{
    const QString path = Paths::inProgram(displayDatabaseName());
    if (!QFileInfo::exists(path))
        return std::nullopt;
    try {
        auto db = Database::open(path, {}, Database::Mode::ReadOnly);
        return find(*db);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("fromProgram"), FailureReport::LogOnly);
        return std::nullopt;
    }
}

} // namespace

QString resourceColumns() { return QStringLiteral("Nom, Recurs, Direccio, Tecla, Enllas, Completa"); }

DisplayResource resourceFromRow(const Row& r)
{
    DisplayResource d;
    d.nom = r.text(QStringLiteral("Nom"));
    d.recurs = r.text(QStringLiteral("Recurs"));
    d.direccio = optionalText(r.value(QStringLiteral("Direccio")));
    d.tecla = r.text(QStringLiteral("Tecla"));
    d.enllas = optionalText(r.value(QStringLiteral("Enllas")));
    d.completa = r.value(QStringLiteral("Completa")).toInt() != 0; // 1 or the old -1
    return d;
}

QString DisplayResource::existingFile() const
{
    const QString stored = direccio.value_or(QString());
    if (stored.trimmed().isEmpty())
        return {};
    // A resource's file is referenced by its full path, wherever the operator keeps it; a path
    // kept relative to the program folder (written by earlier versions) is looked up there and
    // may not climb out of it.
    QString path = Paths::fromStoredPath(stored);
    if (QFileInfo(path).isRelative()) {
        const QDir program(Paths::programFolder());
        path = QDir::cleanPath(program.absoluteFilePath(path));
        if (!path.startsWith(QDir::cleanPath(program.absolutePath()) + QLatin1Char('/')))
            return {};
    }
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.absoluteFilePath() : QString();
}

std::optional<DisplayResource> resourceForKey(Database& kscreen, const QString& key)
{
    return first(kscreen.select(Columns + QStringLiteral("WHERE Tecla = ? COLLATE UNOCASE "
                                                         "ORDER BY Tecla COLLATE UNOCASE, Nom COLLATE UNOCASE, Id LIMIT 1"),
                                {key}));
}

std::optional<DisplayResource> resourceNamed(Database& kscreen, const QString& name)
{
    return first(kscreen.select(Columns + QStringLiteral("WHERE Nom = ? COLLATE UNOCASE ORDER BY Nom COLLATE UNOCASE, Id LIMIT 1"),
                                {name}));
}

std::optional<DisplayResource> programResourceForKey(const QString& key)
{
    return fromProgram([&](Database& db) { return resourceForKey(db, key); });
}

std::optional<DisplayResource> programResourceNamed(const QString& name)
{
    return fromProgram([&](Database& db) { return resourceNamed(db, name); });
}

std::optional<QString> categoryPage(const QString& nom)
{
    if (!nom.startsWith(Mark))
        return std::nullopt;
    return nom.mid(9);
}

std::optional<int> linkedScreen(const QString& link)
{
    if (!link.startsWith(Mark))
        return std::nullopt;
    const QString code = link.mid(9, 2);
    static const char* codes[] = {"01", "02", "03", "04", "05", "06"};
    for (int i = 0; i < 6; ++i)
        if (code == QLatin1String(codes[i]))
            return i + 1;
    return 0;
}

} // namespace kta
