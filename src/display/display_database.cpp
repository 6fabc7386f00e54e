#include "display/display_database.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/paths.h"

#include <QFile>
#include <QFileInfo>

namespace kta {

namespace {

QString schemaScript()
{
    QFile f(QStringLiteral(":/schema/kscreen-1.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbErrorKind::Other, QStringLiteral("Missing built-in structure kscreen-1.sql"));
    return QString::fromUtf8(f.readAll());
}

// The layout tables, with or without their background-style column.
struct LayoutTable {
    const char* name;
    bool transparent;
};
constexpr LayoutTable Notes{"Notes", true};
constexpr LayoutTable Llistats{"Llistats", false};
constexpr LayoutTable Crono{"Crono", false};

QString columnList(const LayoutTable& t)
{
    QString cols = QStringLiteral("\"NomRecurs\", \"NomObjecte\", \"Left\", \"Top\", \"Tamany\", \"Llarg\", \"Bold\", "
                                  "\"Italic\", \"Under\", \"Font\", \"Visible\", \"CFons\", \"CFont\"");
    if (t.transparent)
        cols += QStringLiteral(", \"Transparent\"");
    return cols;
}

QVariant optionalInt(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant optionalColour(const std::optional<quint32>& v) { return v ? QVariant(qint64(*v)) : QVariant(); }

void insertRows(Database& db, const LayoutTable& t, const std::vector<LayoutRow>& rows)
{
    const QString marks = t.transparent ? QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                                        : QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    const QString sql = QStringLiteral("INSERT INTO ") + Database::quoted(QString::fromLatin1(t.name)) +
                        QStringLiteral(" (") + columnList(t) + QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    for (const LayoutRow& r : rows) {
        QVariantList values{displayProfile(), r.nomObjecte, r.left, r.top, r.tamany, optionalInt(r.llarg),
                            int(r.bold), int(r.italic), int(r.under),
                            r.font.isEmpty() ? QVariant() : QVariant(r.font), int(r.visible),
                            optionalColour(r.cfons), optionalColour(r.cfont)};
        if (t.transparent)
            values << int(r.transparent);
        db.exec(sql, values);
    }
}

bool yes(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

std::optional<std::vector<LayoutRow>> readTable(Database& db, const LayoutTable& t)
{
    try {
        const QString sql = QStringLiteral("SELECT ") + columnList(t) + QStringLiteral(" FROM ") +
                            Database::quoted(QString::fromLatin1(t.name)) +
                            QStringLiteral(" WHERE \"NomRecurs\" = ? ORDER BY \"Id\"");
        std::vector<LayoutRow> rows;
        for (const Row& x : db.select(sql, {displayProfile()})) {
            LayoutRow r;
            r.nomObjecte = x[1].toString();
            r.left = x[2].toInt();
            r.top = x[3].toInt();
            r.tamany = x[4].toInt();
            if (!x[5].isNull() && !x[5].toString().isEmpty())
                r.llarg = x[5].toInt();
            r.bold = yes(x[6]);
            r.italic = yes(x[7]);
            r.under = yes(x[8]);
            r.font = x[9].toString();
            r.visible = yes(x[10]);
            if (!x[11].isNull())
                r.cfons = static_cast<quint32>(x[11].toLongLong());
            if (!x[12].isNull())
                r.cfont = static_cast<quint32>(x[12].toLongLong());
            if (t.transparent)
                r.transparent = yes(x[13]);
            rows.push_back(std::move(r));
        }
        if (rows.empty())
            return std::nullopt;
        return rows;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("readTable"), FailureReport::LogOnly);
        return std::nullopt;
    }
}

} // namespace

QString displayDatabaseName() { return QStringLiteral("KScreen.mdb"); }
QString displayProfile() { return QStringLiteral("(Quorix)"); }

void createDisplayDatabase(const QString& path)
{
    if (QFile::exists(path))
        throw DbError(DbErrorKind::Other, QStringLiteral("The file already exists: %1").arg(path));
    try {
        auto db = Database::open(path, {}, Database::Mode::Create);
        Transaction t(*db);
        db->execScript(schemaScript());
        insertRows(*db, Notes, factoryScoreboardRows());
        insertRows(*db, Llistats, factoryListRows());
        insertRows(*db, Crono, factoryClockRows());
        t.commit();
        db->close();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

ScreenLayouts readScreenLayouts(Database& db)
{
    ScreenLayouts l;
    l.notes = readTable(db, Notes);
    l.lists = readTable(db, Llistats);
    l.clock = readTable(db, Crono);
    return l;
}

std::optional<ScreenLayouts> readProgramScreenLayouts()
{
    const QString path = Paths::inProgram(displayDatabaseName());
    if (!QFileInfo::exists(path))
        return std::nullopt;
    try {
        auto db = Database::open(path, {}, Database::Mode::ReadOnly);
        return readScreenLayouts(*db);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("readProgramScreenLayouts"), FailureReport::LogOnly);
        return std::nullopt;
    }
}

ListLayout listLayout(const std::vector<LayoutRow>& rows)
{
    ListLayout l;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LayoutRow& r = rows[i];
        const QString& n = r.nomObjecte;
        if (static_cast<int>(i) == ListsFreeTextRow)
            continue; // the free text, whatever it says
        if (n == QLatin1String("Llistat")) {
            l.left = r.left;
            l.top = r.top;
            l.fontSize = r.tamany;
            l.bold = r.bold;
            l.fontName = r.font.isEmpty() ? QStringLiteral("Arial") : r.font;
            l.colour = r.cfont.value_or(White);
        } else if (n == QLatin1String("Llistat2")) {
            l.heightWanted = r.left;
            l.widthWanted = r.top;
            l.rowsWanted = r.tamany;
        } else if (n == QLatin1String("Fed")) {
            l.fedColumn = r.visible;
        } else if (n == QLatin1String("Flags")) {
            l.flags = r.visible;
            l.flagHeight = r.left;
            l.flagWidth = r.top;
        } else if (n == QLatin1String("%RanI")) {
            l.percents.ranI = r.left;
        } else if (n == QLatin1String("%NomI")) {
            l.percents.nomI = r.left;
        } else if (n == QLatin1String("%EquI")) {
            l.percents.equI = r.left;
        } else if (n == QLatin1String("%TotI")) {
            l.percents.totI = r.left;
        } else if (n == QLatin1String("%RanE")) {
            l.percents.ranE = r.left;
        } else if (n == QLatin1String("%NomE")) {
            l.percents.nomE = r.left;
        } else if (n == QLatin1String("%TotE")) {
            l.percents.totE = r.left;
        }
    }
    return l;
}

} // namespace kta
