#include "export/database_copy.h"

#include "common/database.h"
#include "common/databases.h"
#include "common/durable_file.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/prompter.h"
#include "common/ranks_mark.h"
#include "common/settings.h"
#include "common/texts.h"
#include "export/export_texts.h"
#include "export/workbook.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace kta {

using namespace exportText;

bool isReservedCopyName(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toUpper();
    for (const char* reserved : {"consulta.mdb", "format.mdb", "general.mdb", "Gim~¬.mdb", "temp.mdb"})
        if (name == QString::fromUtf8(reserved).toUpper())
            return true;
    return false;
}

bool isProgramDatabase(Database& db)
{
    if (db.hasTable(QStringLiteral("Dades")) && db.hasColumn(QStringLiteral("Dades"), QStringLiteral("Model")))
        return true;
    return db.hasTable(QStringLiteral("El Meu Equip")) || db.hasTable(QStringLiteral("FormatCap")) ||
           (db.hasTable(QStringLiteral("Llistats")) && db.hasTable(QStringLiteral("Crono")));
}

QString copyWorkPath(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".quorix-copy");
}

namespace {

const QString kRebuild = QStringLiteral("quorix_copy_rebuild");

void rebuild(Database& db, const TablePlan& plan, QStringList* kept)
{
    const QStringList present = db.columns(plan.table);
    const QStringList types = db.columnTypes(plan.table);
    QStringList keptColumns;
    const auto columns = copyColumns(plan, present, &keptColumns);
    for (const QString& c : keptColumns) {
        qWarning().noquote() << "Copy: the field" << plan.table + QLatin1Char('.') + c << "keeps its name";
        if (kept)
            *kept << plan.table + QLatin1Char('.') + c;
    }
    QString name = plan.name.isEmpty() ? plan.table : plan.name;
    if (name.compare(plan.table, Qt::CaseInsensitive) != 0 && db.hasTable(name)) {
        qWarning().noquote() << "Copy: the table" << plan.table << "keeps its name";
        if (kept)
            *kept << plan.table;
        name = plan.table;
    }
    auto newName = [&](const QString& old) -> QString {
        for (const auto& [from, to] : columns)
            if (from.compare(old, Qt::CaseInsensitive) == 0)
                return to;
        return {};
    };
    // The indexes that stay: not the one that goes, none of the program's own reads, none over
    // a deleted field.
    std::vector<Database::IndexDefinition> indexes;
    for (const auto& index : db.indexes(plan.table)) {
        if (index.name.compare(plan.dropIndex, Qt::CaseInsensitive) == 0 || isReadingIndex(index.name))
            continue;
        bool whole = true;
        for (const QString& c : index.columns)
            whole = whole && !newName(c).isEmpty();
        if (whole)
            indexes.push_back(index);
    }

    QStringList definitions, targets, sources;
    for (const auto& [from, to] : columns) {
        const qsizetype at = present.indexOf(from);
        const QString type = at >= 0 ? types.value(at) : QString();
        definitions << Database::quoted(to) + (type.isEmpty() ? QString() : QLatin1Char(' ') + type);
        targets << Database::quoted(to);
        sources << Database::quoted(from);
    }
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + Database::quoted(kRebuild));
    db.exec(QStringLiteral("CREATE TABLE ") + Database::quoted(kRebuild) + QStringLiteral(" (") +
            definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
    db.exec(QStringLiteral("INSERT INTO ") + Database::quoted(kRebuild) + QStringLiteral(" (") +
            targets.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") + sources.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM ") + Database::quoted(plan.table) + QStringLiteral(" ORDER BY ") +
            Database::storedOrder());
    db.exec(QStringLiteral("DROP TABLE ") + Database::quoted(plan.table));
    db.exec(QStringLiteral("ALTER TABLE ") + Database::quoted(kRebuild) + QStringLiteral(" RENAME TO ") +
            Database::quoted(name));
    for (const auto& index : indexes) {
        QStringList keys;
        for (const QString& c : index.columns)
            keys << Database::quoted(newName(c));
        db.exec(QStringLiteral("CREATE ") + (index.unique ? QStringLiteral("UNIQUE ") : QString()) +
                QStringLiteral("INDEX ") + Database::quoted(index.name) + QStringLiteral(" ON ") +
                Database::quoted(name) + QStringLiteral(" (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
}

} // namespace

void buildPlainCopy(const CopyRequest& request, const QString& workPath, QStringList* kept)
{
    copyCompetitionInto(request.file, request.password, workPath);
    auto db = Database::open(workPath, request.password);
    const RankingResult ranked = bringStoredRanksUpToDate(*db, request.ranks);
    if (!ranked.ok)
        throw DbError(DbErrorKind::Other, Texts::join({Texts::get(RanksNotUpToDate), ranked.error}, QStringLiteral("\n")));
    teamResultsForExport(*db, request.team, request.sheets);
    const CopyPlan plan = plainCopyPlan(request.language, request.isQuery, request.lists);
    Transaction tx(*db);
    // Other programs read the copy: what only this one keeps in its files stays out.
    removeRanksMark(*db);
    if (db->hasTable(plan.dataTable)) {
        QStringList sets;
        QVariantList values;
        for (const auto& [flag, value] : plan.flags) {
            if (!db->hasColumn(plan.dataTable, flag))
                db->exec(QStringLiteral("ALTER TABLE ") + Database::quoted(plan.dataTable) + QStringLiteral(" ADD COLUMN ") +
                         Database::quoted(flag) + QStringLiteral(" INTEGER"));
            sets << Database::quoted(flag) + QStringLiteral(" = ?");
            values << value;
        }
        db->exec(QStringLiteral("UPDATE ") + Database::quoted(plan.dataTable) + QStringLiteral(" SET ") +
                     sets.join(QStringLiteral(", ")),
                 values);
    }
    for (const TablePlan& t : plan.tables) {
        if (!db->hasTable(t.table))
            continue;
        if (t.drop)
            db->exec(QStringLiteral("DROP TABLE ") + Database::quoted(t.table));
        else
            rebuild(*db, t, kept);
    }
    tx.commit();
    db->close();
}

namespace {

QString upperName(const QString& path) { return QFileInfo(path).fileName().toUpper(); }

} // namespace

CopyResult exportPlainCopy(const CopyRequest& request, const std::function<QString()>& chooseFile)
{
    QString target;
    for (;;) {
        const QString chosen = chooseFile ? chooseFile() : QString();
        if (chosen.isEmpty())
            return CopyResult::Cancelled;
        target = Paths::withDefaultEnding(chosen, QStringLiteral(".mdb"));
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Access"), target);
        if (!isReservedCopyName(target))
            break;
        Prompter::current().error(Texts::get(FileName), upperName(target) + QStringLiteral(" : ") + Texts::get(ReservedName));
    }
    if (refuseUnwritableTarget(target))
        return CopyResult::Failed;
    if (QFileInfo::exists(target)) {
        bool refuse = QFileInfo(target).canonicalFilePath() == QFileInfo(request.file).canonicalFilePath();
        if (!refuse) {
            try {
                auto existing = Database::open(target, {}, Database::Mode::ReadOnly);
                refuse = isProgramDatabase(*existing);
            } catch (const DbError&) {
                // Not a database: it may be replaced like any other file.
                // Nothing is logged: this only asks whether the file is a database.
            }
        }
        if (refuse) {
            Prompter::current().error(Texts::get(FileName),
                                      upperName(target) + QStringLiteral(" : ") + Texts::get(ProgramFile));
            return CopyResult::Refused;
        }
        const QString question = Texts::join({Texts::get(TheCompetition) + QLatin1Char(' ') + upperName(target) +
                                                  Texts::get(AlreadyExists),
                                              Texts::get(ReplaceIt)});
        if (Prompter::current().yesNo(Texts::get(Control) + QLatin1Char(' ') + Texts::get(FileName).toLower(), question,
                                      Answer::No) != Answer::Yes)
            return CopyResult::Declined;
    }

    const QString work = copyWorkPath(target);
    QFile::remove(work); // a stale one of an earlier copy
    try {
        buildPlainCopy(request, work);
    } catch (const DbError& e) {
        QFile::remove(work);
        qWarning().noquote() << "Copy:" << e.message();
        Prompter::current().error(Texts::get(Export), Texts::join({Texts::get(CopyFailed), e.message()},
                                                                  QStringLiteral("\n\n")));
        return CopyResult::Failed;
    }
    for (;;) {
        QString why;
        if (replaceFileDurably(work, target, &why))
            return CopyResult::Done;
        qWarning().noquote() << "Copy:" << why;
        if (Prompter::current().askWithIcon(PromptKind::RetryCancel, PromptIcon::None,
                                            Texts::get(Control) + QLatin1Char(' ') + Texts::get(FileName).toLower(),
                                            Texts::get(FileOpen), Answer::Cancel) != Answer::Retry) {
            QFile::remove(work);
            return CopyResult::Failed;
        }
    }
}

} // namespace kta
