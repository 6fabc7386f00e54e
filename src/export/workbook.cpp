/*
 * Turns an export request into sheets held in memory, and then those sheets into a file.
 * planWorkbook copies the open file to a temporary folder, brings the stored ranks of that copy up
 * to date and runs one list writer per ticked list on it; the order matters, because the writers
 * read what the ranking steps stored. The copy is gone by the time the plan is returned, so
 * saveWorkbook works from the sheets alone and can repeat a failed write. It writes a work file
 * beside the target and replaces the target only once that file is complete.
 */
#include "export/workbook.h"

#include "common/database.h"
#include "common/durable_file.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "export/export_texts.h"
#include "export/xlsx_writer.h"
#include "ranking/selection.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace kta {

using namespace exportText;

// If a later step throws, the destructor body does not run, but dir_ is already built and its own
// destruction still removes the folder with whatever was copied into it.
Snapshot::Snapshot(const QString& file, const QString& password) : dir_(std::make_unique<QTemporaryDir>())
{
    if (!dir_->isValid())
        throw DbError(DbErrorKind::Other, QStringLiteral("no temporary folder for the export"));
    const QString copy = dir_->filePath(QStringLiteral("export.mdb"));
    copyCompetitionInto(file, password, copy);
    db_ = Database::open(copy, password);
}

Snapshot::~Snapshot()
{
    // The copy is closed before dir_ deletes the folder, since Windows refuses to delete an open
    // file. Keep db_ declared after dir_ as well: members are destroyed in reverse order, which
    // protects the same rule.
    db_.reset();
}

void teamResultsForExport(Database& snapshot, const TeamOptions& team, const SheetOptions& sheets)
{
    // A failed ranking is only logged; the export carries on with what the snapshot then holds.
    const RankingResult r = teamResultsOfFile(snapshot, team, sheets.perCategory);
    if (!r.ok)
        qWarning().noquote() << QStringLiteral("Export team results") << r.error;
    if (!(sheets.isQuery && sheets.rankedByPoints))
        return;
    QList<Selection> runs;
    if (sheets.perCategory) {
        for (const QString& category : categoriesOf(snapshot)) {
            Selection one;
            one.categories = Selection::Categories::One;
            one.category = category;
            runs << one;
        }
    }
    // Reached with no runs both when perCategory is off and when the file has no categories; one
    // default Selection then covers the whole file.
    if (runs.isEmpty())
        runs << Selection{};
    for (const Selection& s : runs) {
        const RankingResult p = CreraMillorEquipPunts(snapshot, team.numNt, s);
        if (!p.ok)
            qWarning().noquote() << QStringLiteral("Export team points") << p.error;
    }
}

std::vector<SheetModel> planSheets(Database& db, const ExportRequest& request, const ListProgress& progress)
{
    using Writer = SheetModel (*)(Database&, const SheetOptions&);
    // Indexed by ExportList, so the order must follow the enum: ExportTeams is 7 and the entry at
    // 7 is ClasEquips. A list added to the enum without a writer here would leave a null pointer
    // to be called.
    static const Writer writers[ExportListCount] = {LlistatGimnastes, LlistatBaixes,     LlistatEntrenadors,
                                                    LlistatJutgesses, LlistatOrdreDePas, LlistatHorari,
                                                    ClasIndividual,   ClasEquips,        ClasAparells};
    std::vector<SheetModel> out;
    for (int i = 0; i < ExportListCount; ++i) {
        if (!request.lists[static_cast<size_t>(i)])
            continue;
        // The six lists exist only for a competition.
        if (request.sheets.isQuery && i < ExportIndividual)
            continue;
        // The callback is optional, and calling an empty std::function would throw.
        if (progress)
            progress(static_cast<ExportList>(i));
        // ClasEquips reads the results stored in the snapshot, so they are computed just before it
        // runs, and not at all when the team list is left out.
        if (i == ExportTeams)
            teamResultsForExport(db, request.team, request.sheets);
        out.push_back(writers[i](db, request.sheets));
    }
    return out;
}

WorkbookPlan planWorkbook(const ExportRequest& request, const ListProgress& progress)
{
    WorkbookPlan plan;
    try {
        Snapshot snapshot(request.file, request.password);
        const RankingResult ranked = bringStoredRanksUpToDate(snapshot.db(), request.ranks);
        if (!ranked.ok) {
            plan.error = ranked.error;
            plan.ranksFailed = true;
            qWarning().noquote() << QStringLiteral("Export ranks") << ranked.error;
            return plan;
        }
        // Assigned only after planSheets has returned, so a DbError halfway through the lists
        // leaves plan.sheets empty and not partly filled.
        plan.sheets = planSheets(snapshot.db(), request, progress);
    } catch (const DbError& e) {
        plan.error = e.message();
        qWarning().noquote() << QStringLiteral("Export snapshot") << e.message();
    }
    return plan;
}

QString workbookWorkPath(const QString& target)
{
    // The work file shares the target's folder, which keeps the later replacement a rename within
    // one file system. The name keeps its own ending: results.xlsx becomes .results.xlsx followed
    // by the suffix.
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".quorix-export");
}

namespace {

QString fileNameTitle()
{
    return Texts::get(Control) + QLatin1Char(' ') + Texts::get(FileName).toLower();
}

// Writes beside the target and renames over it; empty on success.
QString writeOver(const std::vector<SheetModel>& sheets, const QString& target)
{
    const QString work = workbookWorkPath(target);
    QFile::remove(work); // a stale one of an earlier export
    QString error = writeXlsx(sheets, work);
    QString why;
    // The target is not touched until the work file was written without error, so a failed write
    // leaves the earlier workbook as it was.
    if (error.isEmpty() && !replaceFileDurably(work, target, &why))
        error = QStringLiteral("cannot replace %1: %2").arg(target, why);
    if (!error.isEmpty())
        QFile::remove(work);
    return error;
}

} // namespace

bool refuseUnwritableTarget(const QString& target)
{
    if (Paths::folderTakesFile(target))
        return false;
    Prompter::current().error(fileNameTitle(), Texts::get(FolderNotWritable).arg(QDir::toNativeSeparators(target)));
    return true;
}

SaveResult saveWorkbook(const std::vector<SheetModel>& sheets, const QString& chosen, QString* savedPath)
{
    if (chosen.isEmpty())
        return SaveResult::Cancelled;
    // The ending is added before the checks below, so that they look at the name really written.
    // savedPath is filled here too, and so holds a name even when the result is Declined or
    // Failed; after Cancelled it is unchanged.
    const QString target = Paths::withDefaultEnding(chosen, QStringLiteral(".xlsx"));
    if (savedPath)
        *savedPath = target;
    if (refuseUnwritableTarget(target))
        return SaveResult::Failed;
    if (QFileInfo::exists(target)) {
        const QString question =
            Texts::join({Texts::get(TheCompetition) + QLatin1Char(' ') + QFileInfo(target).fileName().toUpper() +
                             Texts::get(AlreadyExists),
                         Texts::get(ReplaceIt)});
        // Asked once, ahead of the retry loop; any answer but Yes keeps the existing file.
        if (Prompter::current().yesNo(fileNameTitle(), question, Answer::No) != Answer::Yes)
            return SaveResult::Declined;
    }
    // Each round writes the whole workbook again from memory, so the user can close a program that
    // holds the file and then choose Retry.
    for (;;) {
        const QString error = writeOver(sheets, target);
        if (error.isEmpty())
            return SaveResult::Saved;
        qWarning().noquote() << QStringLiteral("Export workbook") << error;
        if (Prompter::current().askWithIcon(PromptKind::RetryCancel, PromptIcon::None, fileNameTitle(),
                                            Texts::get(FileOpen), Answer::Cancel) != Answer::Retry)
            return SaveResult::Failed;
    }
}

} // namespace kta

namespace kta {

ExportBoxes exportBoxesOnLoad(bool isQuery, int globalConcurs, int siNoPunts)
{
    ExportBoxes b;
    b.ticked.fill(true);
    b.enabled.fill(true);
    // These are the lists below ExportIndividual, the same ones planSheets skips for a query.
    if (isQuery)
        for (int i = 0; i < ExportIndividual; ++i) {
            b.ticked[static_cast<size_t>(i)] = false;
            b.enabled[static_cast<size_t>(i)] = false;
        }
    b.secondVaultVisible = globalConcurs == 1;
    b.pointsOrderEnabled = isQuery && siNoPunts == 1;
    b.pointsOrderTicked = b.pointsOrderEnabled;
    return b;
}

bool exportButtonsEnabled(const std::array<bool, ExportListCount>& ticked)
{
    for (bool t : ticked)
        if (t)
            return true;
    return false;
}

} // namespace kta
