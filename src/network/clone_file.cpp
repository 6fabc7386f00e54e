/*
 * Copies one performance's scores and its gymnast's results from the competition database into a
 * second database file kept beside it. The clone's tables and columns may bear names in one of
 * four languages, so each copy opens the clone, works out a layout pairing competition fields with
 * clone fields, reads the current rows from the competition and updates the matching rows of the
 * clone in one transaction. The competition's own write must be finished before the copy is
 * called, since the values are read back from its tables. Rows are only updated in the clone,
 * never inserted.
 */
#include "network/clone_file.h"

#include "common/copy_layout.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "network/network_texts.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace kta {

namespace {

// The scores of a performance, as the competition names them.
const char* const RotCopied[] = {
    "EXPEXE",  "J1EXE",  "J2EXE",  "J3EXE",  "J4EXE",  "J5EXE",     "J6EXE",  "TOTALEXE", "PANAL", "TOTAL",
    "EXPEXE2", "J1EXE2", "J2EXE2", "J3EXE2", "J4EXE2", "J5EXE2",    "J6EXE2", "TOTALEXE2", "PANAL2", "TOTAL2",
    "Control", "Veri",   "NumCon", "A",      "B",      "C",         "D",      "E",        "F",     "G",
    "RC",      "VE",     "DosSalts", "NoPuntuar",
};

// The results of a gymnast.
const char* const GimCopied[] = {
    "Salt1",    "Salt2",    "TotalSalt", "Parale",   "Barra",      "Terra",    "Total",      "RanSal",
    "RanPar",   "RanBar",   "RanTer",    "RanTot",   "EquipSal",   "EquipPar", "EquipBar",   "EquipTer",
    "EquipTot", "EquipTotal", "PenEquip", "ClasMillor", "TotalSalt2", "RanEquip", "RanSal2",   "QSal",
    "QPar",     "QBar",     "QTer",      "QTot",     "QEquip",     "QSal2",    "DosSalts",
};

// Filled from the clock rather than from a competition field, so it stays out of the two lists
// above and is handled by the layout's rotTime and gimTime flags.
const QString TimeField = QStringLiteral("Time");

// The name as the file spells it, or empty when it has none of that name (letter case aside).
QString spelled(const QStringList& names, const QString& name)
{
    // The first match wins. An empty name, which newName gives for a field outside the plan, finds
    // nothing among real column names, so the two calls can be nested and a missing field simply
    // comes out empty.
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

// The clone's name of a competition field, as a table's plan gives it.
QString newName(const QList<std::pair<QString, QString>>& columns, const QString& field)
{
    // Each pair holds the competition's name first and the clone's name second.
    for (const auto& [old, name] : columns)
        if (old.compare(field, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

// The pointer leads into plan.tables, so it is valid only as long as the plan itself lives. A
// table the plan drops counts as absent.
const TablePlan* planOf(const CopyPlan& plan, const QString& table)
{
    for (const TablePlan& t : plan.tables)
        if (!t.drop && t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Builds the SET part with one placeholder per field, in list order, and Time last. Values must be
// bound in that same order: with two fields and time set there are three placeholders, the third
// for the time, and the WHERE keys follow.
QString setList(const QList<QPair<QString, QString>>& fields, bool time)
{
    QStringList parts;
    for (const auto& [from, to] : fields)
        parts << Database::quoted(to) + QStringLiteral(" = ?");
    if (time)
        parts << Database::quoted(TimeField) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(", "));
}

// Keeps the same field order as setList, so the values of a row read with this list can be bound
// to the update by position.
QString selectList(const QList<QPair<QString, QString>>& fields)
{
    QStringList parts;
    for (const auto& [from, to] : fields)
        parts << Database::quoted(from);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// When no file matches in any letter case, the expected path is still returned, so the caller
// always has a name to open and to show in a message.
QString clonePath(const QString& competitionPath)
{
    const QString expected = Paths::companionPath(competitionPath, QStringLiteral(" CLON.mdb"));
    const QFileInfo info(expected);
    if (info.exists())
        return expected;
    // The file as it is spelled in its folder, whatever the letter case.
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return expected;
}

// Tries the naming of each language in turn and returns the first whose two tables and key columns
// all exist in the clone; nullopt means none fits. Fields that one side lacks are left out instead
// of rejecting the layout.
std::optional<CloneLayout> findCloneLayout(Database& competition, Database& clone, int firstLanguage)
{
    CopyLists lists;
    lists.workingOrder = true;
    lists.gymnasts = true;
    QList<int> languages;
    if (firstLanguage >= 1 && firstLanguage <= 4)
        languages << firstLanguage;
    // The preferred language goes first and the others follow in order: 3 gives 3, 1, 2, 4, while
    // a value outside 1 to 4 gives 1, 2, 3, 4.
    for (int l = 1; l <= 4; ++l)
        if (!languages.contains(l))
            languages << l;

    const QStringList competitionRot = competition.columns(QStringLiteral("Rot"));
    const QStringList competitionGim = competition.columns(QStringLiteral("gim"));
    const QStringList cloneTables = clone.tables();

    for (const int language : languages) {
        const CopyPlan plan = plainCopyPlan(language, false, lists);
        const TablePlan* rotPlan = planOf(plan, QStringLiteral("Rot"));
        const TablePlan* gimPlan = planOf(plan, QStringLiteral("gim"));
        if (!rotPlan || !gimPlan)
            continue;
        CloneLayout layout;
        layout.language = language;
        layout.rotTable = spelled(cloneTables, rotPlan->name);
        layout.gimTable = spelled(cloneTables, gimPlan->name);
        if (layout.rotTable.isEmpty() || layout.gimTable.isEmpty())
            continue;
        const auto rotNames = copyColumns(*rotPlan, competitionRot);
        const auto gimNames = copyColumns(*gimPlan, competitionGim);
        const QStringList cloneRot = clone.columns(layout.rotTable);
        const QStringList cloneGim = clone.columns(layout.gimTable);
        layout.rotNum = spelled(cloneRot, newName(rotNames, QStringLiteral("Num")));
        layout.rotAparell = spelled(cloneRot, newName(rotNames, QStringLiteral("Aparell")));
        layout.rotOrdrePas = spelled(cloneRot, newName(rotNames, QStringLiteral("OrdrePas")));
        layout.gimDorsal = spelled(cloneGim, newName(gimNames, QStringLiteral("Dorsal")));
        // The order of passage is not required here: without that column, rows are matched by
        // number and apparatus alone.
        if (layout.rotNum.isEmpty() || layout.rotAparell.isEmpty() || layout.gimDorsal.isEmpty())
            continue;
        // A field is copied only when both databases have it. The pairs may therefore end up
        // empty, which the copy has to allow for.
        for (const char* f : RotCopied) {
            const QString field = spelled(competitionRot, QString::fromLatin1(f));
            const QString target = spelled(cloneRot, newName(rotNames, QString::fromLatin1(f)));
            if (!field.isEmpty() && !target.isEmpty())
                layout.rotFields << QPair<QString, QString>{field, target};
        }
        for (const char* f : GimCopied) {
            const QString field = spelled(competitionGim, QString::fromLatin1(f));
            const QString target = spelled(cloneGim, newName(gimNames, QString::fromLatin1(f)));
            if (!field.isEmpty() && !target.isEmpty())
                layout.gimFields << QPair<QString, QString>{field, target};
        }
        layout.rotTime = !spelled(cloneRot, TimeField).isEmpty();
        layout.gimTime = !spelled(cloneGim, TimeField).isEmpty();
        return layout;
    }
    return std::nullopt;
}

CloneFile::CloneFile(QString competitionPath, bool hiHaClon)
    : competitionPath_(std::move(competitionPath)), active_(hiHaClon), clock_([] { return QTime::currentTime(); })
{
}

// Returns Off without touching any file when the copy is inactive, Mismatch when no layout fits,
// and otherwise Copied or NotThere depending on whether a clone row was updated. Database errors
// leave as DbError.
CloneOutcome CloneFile::ENVIARDADESCOMPETICIOCLONADA(Database& competition, qint64 num, int aparell,
                                                     std::optional<qint64> ordrepas)
{
    if (!active_)
        return CloneOutcome::Off;
    const QString path = clonePath(competitionPath_);
    try {
        auto clone = Database::open(path, QString(), Database::Mode::ReadWrite);
        const std::optional<CloneLayout> layout = findCloneLayout(competition, *clone, Texts::language());
        if (!layout) {
            // Switched off before the warning, so later calls return Off at once instead of
            // warning after every score.
            active_ = false;
            qWarning() << "clone file does not match:" << path;
            Prompter::current().warning(QFileInfo(path).fileName(), Texts::get(netText::CloneMismatch));
            return CloneOutcome::Mismatch;
        }

        // What the competition holds now (its own write is done).
        QString rotSql = QStringLiteral("SELECT ") + selectList(layout->rotFields) +
                         QStringLiteral(" FROM Rot WHERE Num = ? AND Aparell = ?");
        QVariantList rotKeys{num, aparell};
        // The place is used only if the clone has a column for it too, so that both the read and
        // the update select by the same keys.
        const bool byPlace = ordrepas.has_value() && !layout->rotOrdrePas.isEmpty();
        if (byPlace) {
            rotSql += QStringLiteral(" AND OrdrePas = ?");
            rotKeys << *ordrepas;
        }
        // Without a place, a gymnast with two rows on one apparatus gives the first in order of
        // passage; stored order settles ties.
        rotSql += QStringLiteral(" ORDER BY OrdrePas, ") + Database::storedOrder() + QStringLiteral(" LIMIT 1");
        // An empty field list would make a SELECT without columns, so the query is skipped and the
        // table is left alone.
        const auto rot = layout->rotFields.isEmpty() ? std::vector<Row>{} : competition.select(rotSql, rotKeys);
        const auto gim = layout->gimFields.isEmpty()
                             ? std::vector<Row>{}
                             : competition.select(QStringLiteral("SELECT ") + selectList(layout->gimFields) +
                                                      QStringLiteral(" FROM gim WHERE Dorsal = ? ORDER BY ") +
                                                      Database::storedOrder() + QStringLiteral(" LIMIT 1"),
                                                  {num});

        // Taken once, so both tables carry the same time, in a form such as 14:05:09.
        const QString now = clock_().toString(QStringLiteral("HH:mm:ss"));
        int written = 0;
        Transaction tx(*clone);
        if (!rot.empty()) {
            // Binding is by position: the copied values, then the time if the clone has that
            // column, then number, apparatus and, when used, the place. Any change to the SQL text
            // below must keep this order.
            QVariantList values = rot.front().values();
            if (layout->rotTime)
                values << now;
            QString sql = QStringLiteral("UPDATE ") + Database::quoted(layout->rotTable) + QStringLiteral(" SET ") +
                          setList(layout->rotFields, layout->rotTime) + QStringLiteral(" WHERE ") +
                          Database::quoted(layout->rotNum) + QStringLiteral(" = ? AND ") +
                          Database::quoted(layout->rotAparell) + QStringLiteral(" = ?");
            values << num << aparell;
            if (byPlace) {
                sql += QStringLiteral(" AND ") + Database::quoted(layout->rotOrdrePas) + QStringLiteral(" = ?");
                values << *ordrepas;
            }
            written += clone->exec(sql, values);
        }
        if (!gim.empty()) {
            QVariantList values = gim.front().values();
            if (layout->gimTime)
                values << now;
            values << num;
            written += clone->exec(QStringLiteral("UPDATE ") + Database::quoted(layout->gimTable) +
                                       QStringLiteral(" SET ") + setList(layout->gimFields, layout->gimTime) +
                                       QStringLiteral(" WHERE ") + Database::quoted(layout->gimDorsal) +
                                       QStringLiteral(" = ?"),
                                   values);
        }
        tx.commit();
        // One updated table is enough for Copied. NotThere also covers a competition that had no
        // row to read.
        return written > 0 ? CloneOutcome::Copied : CloneOutcome::NotThere;
    } catch (const DbError& e) {
        // The validation that called the copy handles it (its log line and its question): the
        // error names the clone, which the engine's own text does not.
        qWarning() << "clone file:" << e.message();
        // Kind and engine code are passed on unchanged, so the caller can still tell errors apart;
        // only the text gains the file name in front.
        throw DbError(e.kind(), QFileInfo(path).fileName() + QStringLiteral(": ") + e.message(), e.engineCode());
    }
}

} // namespace kta
