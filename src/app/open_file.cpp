#include "app/open_file.h"

#include "app/app_texts.h"
#include "app/shipped_files.h"
#include "app/upgrade.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/durable_file.h"
#include "common/errorlog.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/ranks_mark.h"
#include "common/prompter.h"
#include "common/salvage.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "common/texts.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

namespace kta {

namespace {

// Engine result codes that tell a file that is none of ours from a damaged one.
constexpr int EngineError = 1;    // a statement failed: a table or field the file lacks
constexpr int EngineCorrupt = 11; // the file is damaged
constexpr int EngineNotADb = 26;  // the file is no database at all

enum class Fault { Missing, NotOurs, Busy, NotWritable, Damaged };

Fault classify(const DbError& e)
{
    const int code = e.engineCode() & 0xff;
    switch (e.kind()) {
    case DbErrorKind::NotFound:
        return Fault::Missing;
    case DbErrorKind::Busy:
        return Fault::Busy;
    case DbErrorKind::NotWritable:
        return Fault::NotWritable;
    case DbErrorKind::NotADatabase:
        return code == EngineNotADb ? Fault::NotOurs : Fault::Damaged;
    case DbErrorKind::Other:
        return code == EngineError ? Fault::NotOurs : Fault::Damaged;
    case DbErrorKind::Constraint:
        return Fault::Damaged;
    }
    return Fault::Damaged;
}

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// A file that begins with a blank page where the engine writes its header: a database that
// lost its first page, not a file of another kind.
bool lostItsHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 1024)
        return false;
    const QByteArray start = f.read(512);
    return start.size() == 512 && start.count('\0') == 512;
}

bool samePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return Paths::sameFile(a, b);
}

bool flag(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    return boolFromText(v.toString());
}

qint16 number16(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    return valWhole<qint16>(v.toString());
}

// A maximum score of the Dades row, held within what a float holds exactly enough (a stored
// "9e307" would not fit one).
float scoreLimit(const QString& text)
{
    return static_cast<float>(std::clamp(valOf(text), -1.0e6, 1.0e6));
}

// The refusal reason for a Dades.Model code, or 0 when the code is accepted.
int refusalFor(const QString& model, OpenMode mode)
{
    if (model.startsWith(QLatin1Char('A'))) {
        if (model == QLatin1String("AMAS"))
            return appText::MaleCompetition;
        if (model == QLatin1String("ARIT"))
            return appText::RhythmicCompetition;
        if (model == QLatin1String("ATRA"))
            return appText::TrampolineCompetition;
        return 0;
    }
    if (model == QLatin1String("CFEM"))
        return mode == OpenMode::Normal ? 0 : appText::WomenQuery;
    if (model == QLatin1String("CMAS"))
        return appText::MaleQuery;
    if (model == QLatin1String("CRIT"))
        return appText::RhythmicQuery;
    if (model == QLatin1String("CTRA"))
        return appText::TrampolineQuery;
    return 0;
}

void errorMessage(int title, const QString& text) { Prompter::current().error(Texts::get(title), text); }

// The engine's own words go to the error log, never to the user.
void logEngineError(const QString& path, int code, const QString& words)
{
    if (words.isEmpty())
        return;
    qWarning().noquote() << path << code << words;
    writeErrorLog(QDateTime::currentDateTime(), QString(), fileNameOf(path), code, words);
}

// The tables and fields that the opening of a competition works on (the clean-up of the
// gymnasts, the judges census): a file without them is no competition of this program.
void requireCompetitionObjects(Database& db)
{
    for (const char* table : {"gim", "Rot", "Jutges"})
        if (!db.hasTable(QLatin1String(table)))
            throw DbError(DbErrorKind::Other, QStringLiteral("no such table: %1").arg(QLatin1String(table)),
                          EngineError);
    for (const char* field : {"Dorsal", "cognoms"})
        if (!db.hasColumn(QStringLiteral("gim"), QLatin1String(field)))
            throw DbError(DbErrorKind::Other, QStringLiteral("no such column: gim.%1").arg(QLatin1String(field)),
                          EngineError);
}


} // namespace

// What a repair tells before the repaired copy takes the file's place: where the damaged file
// will be kept, the rows kept per table, what could not be placed or read, and the tables that
// could not be read whole. The stored ranks' mark is the program's own bookkeeping, not the
// user's data: the report leaves it out (the repaired copy keeps it).
QString repairReport(const RepairResult& r)
{
    const auto usersTable = [](const QString& name) {
        return name.compare(ranksMarkTable(), Qt::CaseInsensitive) != 0;
    };
    QStringList parts{Texts::get(appText::ReplaceWithRepaired) + QLatin1Char('\n') + r.backupPath};
    if (r.matchedToStructure)
        parts << Texts::get(appText::TableListLost);
    QStringList kept;
    for (const RepairedTable& t : r.tables)
        if (usersTable(t.name))
            kept << t.name + QStringLiteral(" : ") + QString::number(t.rows);
    if (!kept.isEmpty())
        parts << Texts::get(appText::RowsKept) + QLatin1Char('\n') + kept.join(QLatin1Char('\n'));
    QStringList lost;
    if (r.unplacedRows > 0)
        lost << Texts::get(appText::RowsNotPlaced) + QLatin1Char(' ') + QString::number(r.unplacedRows);
    if (r.unreadablePages > 0)
        lost << Texts::get(appText::PagesNotRead) + QLatin1Char(' ') + QString::number(r.unreadablePages);
    if (!lost.isEmpty())
        parts << lost.join(QLatin1Char('\n'));
    QStringList incomplete;
    for (const QString& name : r.incompleteTables)
        if (usersTable(name))
            incomplete << name;
    if (!incomplete.isEmpty())
        parts << Texts::get(appText::NotWhole) + QLatin1Char(' ') + incomplete.join(QStringLiteral(", "));
    if (r.dataRowRebuilt)
        parts << Texts::get(appText::DataRowRebuilt);
    return Texts::join(parts);
}

namespace {

bool defaultMayCleanGimRows()
{
    // No network role (empty or 0) or the competition-control role (1).
    const int role = Settings::getInt(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"));
    return role == 0 || role == 1;
}

int removeRowsThatAreNoGymnasts(Database& db)
{
    if (!db.hasTable(QStringLiteral("gim")))
        return 0;
    Transaction t(db);
    // A row without a name is no gymnast. A gymnast without a number stays (an empty number is no
    // number): the organizer numbers the whole list when none of them has one, and her row is
    // given the next number as soon as it is edited; taking her away would lose her results.
    const int n = db.exec(QStringLiteral("DELETE FROM gim WHERE cognoms IS NULL OR cognoms = ''"));
    db.exec(QStringLiteral("UPDATE gim SET Dorsal = NULL WHERE Dorsal IS NOT NULL AND CAST(Dorsal AS TEXT) = ''"));
    t.commit();
    return n;
}

// Where the flow came from: the open dialog or the recent-files list.
enum class Origin { Dialog, Recent };

// What reading a file with its checks gave: its options (none when it goes no further) and
// the repair made on the way.
struct CheckedRead {
    std::optional<DadesOptions> options;
    bool repaired = false;
    QString backupPath;
};

// Opens the file, checks it and reads its Dades row, with the repair question on a damaged
// file. Reports every failure to the user itself.
CheckedRead readChecked(const QString& path, Origin origin, ProgramState& st, const OpenHooks& hooks)
{
    CheckedRead result;
    for (;;) {
        try {
            // Read only: the checks change nothing, so that a file found damaged is kept for
            // the repair exactly as it was (its journal mode included).
            auto db = Database::open(path, st.ContrasenyaBDCompeticio, Database::Mode::ReadOnly);
            db->checkIntegrity();
            DadesOptions o = readDadesOptions(*db);
            if (!o.isQuery && refusalFor(o.model, OpenMode::Normal) == 0)
                requireCompetitionObjects(*db);
            // Every table and column of the file's structure version: a file that lacks one
            // would seem to work while what goes there is lost.
            const QStringList lacking =
                refusalFor(o.model, OpenMode::Normal) == 0
                    ? missingStructure(*db, o.isQuery ? DatabaseKind::Query : DatabaseKind::Competition, o.versio)
                    : QStringList();
            db->close();
            if (!lacking.isEmpty()) {
                logEngineError(path, EngineError, QStringLiteral("missing: ") + lacking.join(QStringLiteral(", ")));
                errorMessage(appText::TitleOpenFile,
                             Texts::join({Texts::get(appText::NotOurFile).toUpper(), lacking.join(QStringLiteral(", "))}));
                return result;
            }
            result.options = o;
            return result;
        } catch (const DbError& e) {
            Fault fault = classify(e);
            if (fault == Fault::NotOurs && lostItsHeader(path))
                fault = Fault::Damaged;
            if (fault == Fault::Missing) {
                if (origin == Origin::Recent) {
                    errorMessage(appText::ControlOpenCompetition,
                                 Texts::get(appText::CannotOpenCompetition) + QStringLiteral("\n\n") +
                                     Texts::get(appText::TheFile) + QLatin1Char(' ') + path.toUpper() +
                                     Texts::get(appText::FaultyOrMissing));
                    if (hooks.dropTopRecentEntry)
                        hooks.dropTopRecentEntry();
                } else {
                    errorMessage(appText::TitleOpenFile, Texts::get(appText::FileDoesNotExist).toUpper());
                }
                return result;
            }
            if (fault == Fault::Busy) {
                logEngineError(path, e.engineCode(), e.message());
                errorMessage(appText::TitleOpenFile, Texts::get(appText::InUse));
                return result;
            }
            if (fault == Fault::NotWritable) {
                // Its cut-off write cannot be undone here: the file is left as it is, and the user
                // is told what stands in the way, not that another computer uses it.
                logEngineError(path, e.engineCode(), e.message());
                const WritePlace place = writePlaceOf(path);
                const auto named = [](int text, const QString& what) {
                    return Texts::get(text).arg(QDir::toNativeSeparators(what));
                };
                errorMessage(appText::TitleOpenFile,
                             !place.folder ? named(appText::FolderNotWritable, QFileInfo(path).absolutePath())
                             : !place.file ? named(appText::FileNotWritable, path)
                                           : named(appText::JournalNotWritable, path + QStringLiteral("-journal")));
                return result;
            }
            const bool offerRepair =
                !result.repaired && (fault == Fault::Damaged || (fault == Fault::NotOurs && origin == Origin::Recent &&
                                                              e.engineCode() != EngineNotADb));
            if (!offerRepair) {
                logEngineError(path, e.engineCode(), e.message());
                errorMessage(appText::TitleOpenFile, Texts::get(appText::NotOurFile).toUpper());
                return result;
            }
            const QString reason =
                fault == Fault::Damaged ? Texts::get(appText::Damaged) : Texts::get(appText::NotOurFile);
            const QString question = reason + QStringLiteral("\t\n") + Texts::get(appText::RepairQuestion);
            if (Prompter::current().askWithIcon(PromptKind::OkCancel, PromptIcon::Error, Texts::get(appText::TitleRepair),
                                                 question, Answer::Ok) != Answer::Ok) {
                logEngineError(path, e.engineCode(), e.message());
                return result;
            }
            // The user sees what the repaired copy holds before it replaces the file.
            const RepairResult r =
                repairDatabaseFile(path, st.ContrasenyaBDCompeticio, [](const RepairResult& preview) {
                    return Prompter::current().okCancel(Texts::get(appText::TitleRepair), repairReport(preview),
                                                        Answer::Ok) == Answer::Ok;
                });
            // One line for the error and its repair: the log takes one line a second.
            logEngineError(path, e.engineCode(),
                           r.detail.isEmpty() ? e.message() : e.message() + QStringLiteral(" | ") + r.detail);
            if (r.declined)
                return result;
            if (!r.ok) {
                errorMessage(appText::TitleOpenFile, Texts::join({Texts::get(appText::NotRepaired), r.error}));
                return result;
            }
            result.repaired = true;
            result.backupPath = r.backupPath;
        }
    }
}

// The checks that need no database: reserved names.
bool refuseReservedName(const QString& path)
{
    if (!isReservedName(path))
        return false;
    errorMessage(appText::TitleOpenFile,
                 fileNameOf(path).toUpper() + QStringLiteral(" : ") + Texts::get(appText::ReservedName));
    return true;
}

bool refuseOtherDiscipline(const DadesOptions& o, OpenMode mode)
{
    const int reason = refusalFor(o.model, mode);
    if (reason == 0)
        return false;
    errorMessage(appText::TitleOpenFile, Texts::get(appText::ThisFile).toUpper() + QLatin1Char(' ') +
                                             Texts::get(reason).toUpper() + QLatin1Char('.'));
    return true;
}

// Reads the file with its checks and refuses other disciplines; sets the outcome's status
// when the file goes no further.
std::optional<DadesOptions> readAndCheck(const QString& path, Origin origin, OpenMode mode, ProgramState& st,
                                         const OpenHooks& hooks, OpenOutcome& out)
{
    const CheckedRead checked = readChecked(path, origin, st, hooks);
    if (checked.repaired) {
        out.repaired = true;
        out.backupPath = checked.backupPath;
    }
    const std::optional<DadesOptions>& read = checked.options;
    if (!read) {
        out.status = OpenStatus::Failed;
        return std::nullopt;
    }
    out.isQuery = read->isQuery;
    out.versionBefore = read->versio;
    if (refuseOtherDiscipline(*read, mode)) {
        out.status = OpenStatus::Refused;
        return std::nullopt;
    }
    // A file of a newer program, or one whose stored version is below the oldest (no program
    // wrote it so), is left as it is: nothing is written to it, not even the clean-up of its rows.
    const DatabaseKind kind = read->isQuery ? DatabaseKind::Query : DatabaseKind::Competition;
    const bool belowOldest = !read->versionInferred && read->versio < oldestVersion(kind);
    if ((hooks.newestVersion && read->versio > hooks.newestVersion(read->isQuery)) || belowOldest) {
        errorMessage(appText::TitleOpenFile,
                     Texts::get(appText::UnknownVersion).arg(fileNameOf(path)).arg(read->versio));
        out.status = OpenStatus::Refused;
        return std::nullopt;
    }
    return read;
}

// The competition of the file shared on the server, when this computer works there: written
// by a newer version of the program it is not opened; shared by an older one it is brought to
// this version's structure there (the user agreeing), as its file is; a copy lacking part of
// its structure is not opened. Nothing is changed on the server when it is not opened. A server
// that cannot be reached is left to the opening of the competition itself, which says so.
bool readyShared(const QString& path, const ProgramState& st)
{
    // A competition the server holds but this computer cannot work on: the message also says how
    // to work on the file meanwhile (the switch lies in the organizer's options, which another
    // competition opens).
    const auto refused = [](const QString& text) {
        errorMessage(appText::TitleOpenFile,
                     Texts::join({text, Texts::get(appText::SharedStayHint)
                                            .arg(Texts::get(ctext::WorksOnServer),
                                                 Texts::withoutAccessKey(Texts::get(appText::OrganizerCompetition)))}));
    };
    std::unique_ptr<Database> shared;
    try {
        shared = openSharedIfOn(path);
    } catch (const DbError& e) {
        // Without the server's password the file is not opened: the others work on the server.
        if (serverPasswordNotGiven(e)) {
            errorMessage(appText::TitleOpenFile, e.message());
            return false;
        }
        qWarning() << "The server's competition not checked:" << e.message();
        return true;
    }
    if (!shared)
        return true;
    const QString name = fileNameOf(path);
    try {
        const int version = readDadesOptions(*shared).versio;
        const int current = currentVersion(DatabaseKind::Competition);
        if (version > current) {
            refused(Texts::get(appText::SharedNewerVersion).arg(name).arg(version));
            return false;
        }
        if (version < current) {
            if (Prompter::current().yesNo(Texts::get(appText::TitleOpenFile),
                                          Texts::get(appText::SharedOlderVersion).arg(name).arg(version).arg(current),
                                          Answer::Yes) != Answer::Yes)
                return false;
            UpgradeOptions options;
            options.password = st.ContrasenyaBDCompeticio;
            options.language = (st.IdiomaActual >= 1 && st.IdiomaActual <= Texts::Languages) ? st.IdiomaActual : 1;
            options.programFolder = Paths::programFolder();
            const UpgradeResult r = upgradeServerCompetition(*shared, options);
            if (!r.ok) {
                logEngineError(path, EngineError, r.error);
                refused(Texts::get(appText::SharedNotUpgraded).arg(name).arg(r.version));
                return false;
            }
        }
        const QStringList lacking = missingStructure(*shared, DatabaseKind::Competition, current);
        if (!lacking.isEmpty()) {
            logEngineError(path, EngineError, QStringLiteral("missing on the server: ") + lacking.join(QStringLiteral(", ")));
            refused(Texts::join({Texts::get(appText::SharedLacking).arg(name), lacking.join(QStringLiteral(", "))}));
            return false;
        }
    } catch (const DbError& e) {
        // Not an upgrade that failed: the server's copy could not be read at all.
        logEngineError(path, EngineError, e.message());
        refused(Texts::join({Texts::get(appText::SharedUnreadable).arg(name), e.message()}));
        return false;
    }
    return true;
}

// The opening writes the file (the clean-up of its rows, its upgrade), and so does every score,
// draw and ranking made in it afterwards: a file this computer may not write, or whose folder it
// may not write (the journal of every change is made there), is not opened, and the user is told
// what cannot be written before anything is tried on it. Where this computer works on the server,
// the server's copy is the one written.
bool refuseUnwritable(const QString& path)
{
    const SharedServerSettings shared = SharedServerSettings::read();
    if (shared.on && shared.complete())
        return false;
    const WritePlace place = writePlaceOf(path);
    if (place.folder && place.file)
        return false;
    const QString what = place.folder ? path : QFileInfo(path).absolutePath();
    errorMessage(appText::TitleOpenFile,
                 Texts::get(place.folder ? appText::OpenFileReadOnly : appText::OpenFolderReadOnly)
                     .arg(QDir::toNativeSeparators(what)));
    return true;
}

int cleanGimRows(const QString& path, const ProgramState& st, const OpenHooks& hooks)
{
    const bool allowed = hooks.mayCleanGimRows ? hooks.mayCleanGimRows() : defaultMayCleanGimRows();
    if (!allowed)
        return 0;
    try {
        // Where this computer works on the competition: on the server when it is shared there.
        auto db = openCompetitionAt(path, st.ContrasenyaBDCompeticio);
        return removeRowsThatAreNoGymnasts(*db);
    } catch (const DbError& e) {
        qWarning() << "Rows without a name not removed:" << e.message();
        return 0;
    }
}

// The options of a competition this computer works on shared on the server are the server's
// (another computer may have changed them there); the file's own are kept when it cannot be read.
DadesOptions sharedOptions(const QString& path, const DadesOptions& fromFile)
{
    if (fromFile.isQuery)
        return fromFile;
    try {
        if (auto shared = openSharedIfOn(path))
            return readDadesOptions(*shared);
    } catch (const DbError& e) {
        qWarning() << "The server's options not read:" << e.message();
    }
    return fromFile;
}

// The chosen file becomes the open file (steps of the title and the options).
void becomeOpenFile(const QString& path, const DadesOptions& fileOptions, ProgramState& st)
{
    const DadesOptions o = sharedOptions(path, fileOptions);
    st.FitxerCompeticio = path;
    st.TitolCompeticio = o.titol;
    applyDadesOptions(o, st);
    if (o.isQuery) {
        st.EsFitxerConsulta = 1;
        st.OpcioSiNoPunts = o.siNoPunts;
    } else {
        st.EsFitxerConsulta = 0;
        st.OpcioSiNoPunts = 0;
    }
}

void resetPositions(ProgramState& st)
{
    st.NombreRanquin = 0;
    st.SeguentOrdrePas = 0;
    st.SeguentNum = 0;
}

// A category chooser that shows "all" starts on its first category when ranks are per category.
void leaveAllCategories(ProgramState& st)
{
    if (st.OpcioRanquinCat && st.CategoriaSeleccionada == Texts::get(appText::AllCategories))
        st.CategoriaSeleccionada.clear();
}

// A competition keeps the mark that tells its readers whether its stored ranks follow its scores
// (where the computer works on it: on the server when it is shared there). A file opened for the
// first time by a program that keeps it gets it raised: what was written before is not known.
void keepRanksMark(const QString& path, const ProgramState& st)
{
    try {
        auto db = openCompetitionAt(path, st.ContrasenyaBDCompeticio);
        installRanksMark(*db);
    } catch (const DbError& e) {
        // Its readers then know only of the results changed on this computer.
        qWarning() << "The stored ranks' mark not kept:" << e.message();
    }
}

// Runs the structure upgrade. A file that stays below the current version is not left open.
bool upgradeOpenFile(const QString& path, const DadesOptions& before, ProgramState& st, const OpenHooks& hooks)
{
    if (!hooks.upgrade)
        return true;
    UpgradeResult r;
    try {
        r = hooks.upgrade(path, before.isQuery);
    } catch (const DbError& e) {
        r.ok = false;
        r.version = before.versio;
        r.error = e.message();
    }
    if (r.ok) {
        if (r.inferredVersion > 0)
            Prompter::current().information(Texts::get(appText::TitleOpenFile),
                                            Texts::get(appText::VersionFromStructure)
                                                .arg(fileNameOf(path))
                                                .arg(r.inferredVersion));
        // Options that the file's old version did not hold yet take the values the upgrade gave them.
        try {
            auto db = Database::open(path, st.ContrasenyaBDCompeticio, Database::Mode::ReadOnly);
            const DadesOptions now = readDadesOptions(*db);
            DadesOptions missing;
            missing.isQuery = before.isQuery;
            if (!before.codi2005)
                missing.codi2005 = now.codi2005;
            if (!before.ranquinCat)
                missing.ranquinCat = now.ranquinCat;
            if (!before.selNotesIndividual) {
                missing.selNotesIndividual = now.selNotesIndividual;
                missing.numNotesIndividual = now.numNotesIndividual;
                missing.selNotesEquips = now.selNotesEquips;
                missing.numNotesEquips = now.numNotesEquips;
            }
            applyVersionedDadesOptions(missing, st);
        } catch (const DbError& e) {
            qWarning() << "Options after the upgrade not read:" << e.message();
        }
        return true;
    }
    // The user is told in their own words; what the engine said goes to the error log.
    logEngineError(path, EngineError, r.error);
    errorMessage(appText::TitleOpenFile, Texts::get(appText::FileStructureNotUpgraded).arg(r.version));
    st.FitxerCompeticio.clear();
    st.TitolCompeticio.clear();
    st.EsFitxerConsulta = 0;
    st.OpcioSiNoPunts = 0;
    st.HiHaJurat = 0;
    st.CensJutges = {};
    if (hooks.refreshMenus)
        hooks.refreshMenus();
    return false;
}

} // namespace

OpenHooks standardOpenHooks(const ProgramState& st)
{
    OpenHooks hooks;
    hooks.upgrade = [&st](const QString& path, bool isQuery) {
        UpgradeRequest request;
        request.competitionFile = path;
        request.isQuery = isQuery;
        request.password = st.ContrasenyaBD;
        request.competitionPassword = st.ContrasenyaBDCompeticio;
        request.language = (st.IdiomaActual >= 1 && st.IdiomaActual <= Texts::Languages) ? st.IdiomaActual : 1;
        request.programFolder = Paths::programFolder();
        return ActualitzarVersioBasesDades(request);
    };
    hooks.newestVersion = [](bool isQuery) {
        return currentVersion(isQuery ? DatabaseKind::Query : DatabaseKind::Competition);
    };
    return hooks;
}

QString openDialogTitle(OpenMode mode)
{
    switch (mode) {
    case OpenMode::Copy:
        return Texts::get(appText::CopyCompetition);
    case OpenMode::Inscription:
        return Texts::get(appText::OpenCompetition);
    case OpenMode::Normal:
        break;
    }
    return Texts::get(appText::OpenCompetitionQuery);
}

QString openDialogFilter()
{
    return Texts::get(appText::Files) + QStringLiteral(" Quorix (*.mdb)");
}

OpenMode openModeFor(const ProgramState& st, bool inscriptionWindowActive)
{
    if (st.ObrirPerCopiar == 1)
        return OpenMode::Copy;
    return inscriptionWindowActive ? OpenMode::Inscription : OpenMode::Normal;
}

bool isReservedName(const QString& path)
{
    static const QStringList reserved = {QStringLiteral("consulta.mdb"), QStringLiteral("format.mdb"),
                                         QStringLiteral("general.mdb"), QStringLiteral("Gim~¬.mdb"),
                                         QStringLiteral("temp.mdb")};
    const QString name = fileNameOf(QDir::fromNativeSeparators(path)).toUpper();
    if (name.isEmpty())
        return false;
    return std::any_of(reserved.begin(), reserved.end(), [&](const QString& r) { return r.toUpper() == name; });
}

OpenOutcome OBRIRCOMPETICIO(const QString& chosenPath, OpenMode mode, ProgramState& st, const OpenHooks& hooks)
{
    OpenOutcome out;
    const QString path = chosenPath;
    out.path = path;
    out.upperName = fileNameOf(path).toUpper();

    if (refuseReservedName(path)) {
        out.status = OpenStatus::Refused;
        return out;
    }
    if (mode == OpenMode::Normal && samePath(path, st.FitxerCompeticio))
        return out; // the file already open, or nothing chosen with no file open
    if (path.isEmpty()) {
        if (!st.hasOpenFile()) {
            errorMessage(appText::TitleOpenFile, Texts::get(appText::NoFileSelected).toUpper());
            out.status = OpenStatus::Refused;
        }
        return out;
    }
    if (!QFileInfo(path).isFile()) {
        errorMessage(appText::TitleOpenFile, Texts::get(appText::FileDoesNotExist).toUpper());
        out.status = OpenStatus::Failed;
        return out;
    }

    const std::optional<DadesOptions> read = readAndCheck(path, Origin::Dialog, mode, st, hooks, out);
    if (!read)
        return out;
    const DadesOptions& o = *read;
    if (mode != OpenMode::Copy && !o.isQuery && !readyShared(path, st)) {
        out.status = OpenStatus::Refused;
        return out;
    }
    // The source of a copy is only read.
    if (mode != OpenMode::Copy && refuseUnwritable(path)) {
        out.status = OpenStatus::Refused;
        return out;
    }

    if (mode == OpenMode::Copy) {
        out.classifyEnabled = o.versio > 21;
        out.classifyTicked = out.classifyEnabled && o.qualificacio;
        out.status = OpenStatus::Chosen;
        return out;
    }
    if (mode == OpenMode::Inscription) {
        out.status = OpenStatus::Chosen;
        if (hooks.showInscriptionTarget)
            hooks.showInscriptionTarget(path);
        if (samePath(path, st.FitxerCompeticio))
            return out;
        if (Prompter::current().yesNo(Texts::get(appText::ControlInscriptionGymnasts),
                                      Texts::get(appText::LeaveCompetitionOpen), Answer::Yes) != Answer::Yes)
            return out;
    }
    st.PosicioLlistat = 0;

    if (!o.isQuery)
        out.gimRowsRemoved = cleanGimRows(path, st, hooks);
    if (hooks.leavingOpenFile)
        hooks.leavingOpenFile();
    becomeOpenFile(path, o, st);
    resetPositions(st);
    leaveAllCategories(st);

    if (!upgradeOpenFile(path, o, st, hooks)) {
        out.status = OpenStatus::Failed;
        return out;
    }
    leaveAllCategories(st);
    // The judges are counted on the upgraded file: an old file names its seats otherwise.
    if (!o.isQuery && hooks.countJudges)
        hooks.countJudges(st);
    if (!o.isQuery)
        keepRanksMark(path, st);
    if (hooks.addToRecentFiles)
        hooks.addToRecentFiles(st);
    if (hooks.refreshMenus)
        hooks.refreshMenus();
    if (hooks.reloadRankingOptions)
        hooks.reloadRankingOptions();
    if (!o.isQuery)
        TraduirGrupsCompeticio(st);
    out.status = OpenStatus::Opened;
    return out;
}

OpenOutcome reopenRecentFile(int entry, const QString& path, ProgramState& st, const OpenHooks& hooks)
{
    OpenOutcome out;
    out.path = path;
    out.upperName = fileNameOf(path).toUpper();
    if (samePath(path, st.FitxerCompeticio))
        return out;
    if (hooks.moveRecentEntryToTop)
        hooks.moveRecentEntryToTop(entry);

    // A list entry names a file that was opened once; it may have been replaced since, so the
    // checks of the dialog run here too.
    if (refuseReservedName(path)) {
        out.status = OpenStatus::Refused;
        return out;
    }
    const std::optional<DadesOptions> read = readAndCheck(path, Origin::Recent, OpenMode::Normal, st, hooks, out);
    if (!read)
        return out;
    const DadesOptions& o = *read;
    if (!o.isQuery && !readyShared(path, st)) {
        out.status = OpenStatus::Refused;
        return out;
    }
    if (refuseUnwritable(path)) {
        out.status = OpenStatus::Refused;
        return out;
    }

    if (!o.isQuery)
        out.gimRowsRemoved = cleanGimRows(path, st, hooks);
    if (hooks.leavingOpenFile)
        hooks.leavingOpenFile();
    becomeOpenFile(path, o, st);
    leaveAllCategories(st);
    if (!upgradeOpenFile(path, o, st, hooks)) {
        out.status = OpenStatus::Failed;
        return out;
    }
    leaveAllCategories(st);
    if (!o.isQuery)
        keepRanksMark(path, st);
    st.PosicioLlistat = 0;
    resetPositions(st);
    if (!o.isQuery) {
        st.OpcioSiNoPunts = 0;
        if (hooks.countJudges)
            hooks.countJudges(st);
        TraduirGrupsCompeticio(st);
    }
    if (hooks.refreshMenus)
        hooks.refreshMenus();
    if (hooks.reloadRankingOptions)
        hooks.reloadRankingOptions();
    out.status = OpenStatus::Opened;
    return out;
}

void TraduirGrupsCompeticio(const ProgramState& st)
{
    if (st.FitxerCompeticio.isEmpty())
        return;
    const int language = (st.IdiomaActual >= 1 && st.IdiomaActual <= Texts::Languages) ? st.IdiomaActual
                                                                                        : Texts::language();
    const QString none = Texts::get(appText::NoneEntry, language);
    std::unique_ptr<Database> db;
    try {
        db = openCompetition(st, FileAccess::ReadWrite);
    } catch (const DbError& e) {
        qWarning() << "No-group row not translated:" << e.message();
        return;
    }
    for (int other = 1; other <= Texts::Languages; ++other) {
        if (other == language)
            continue;
        try {
            db->exec(QStringLiteral("UPDATE Grups SET Grup = ? WHERE Grup = ?"),
                     {none, Texts::get(appText::NoneEntry, other)});
        } catch (const DbError& e) {
            qWarning() << "No-group row not translated:" << e.message();
        }
    }
    try {
        if (db->select(QStringLiteral("SELECT Grup FROM Grups WHERE Grup = ?"), {none}).empty())
            db->exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES (?)"), {none});
    } catch (const DbError& e) {
        qWarning() << "No-group row not added:" << e.message();
    }
}

// --- Repair ---

namespace {

// The first name of the list base, base-1, base-2 ... (before the ending) that is free.
QString freeName(const QString& wanted)
{
    if (!QFileInfo::exists(wanted))
        return wanted;
    const QFileInfo fi(wanted);
    const QString stem = fi.path() + QLatin1Char('/') + fi.completeBaseName();
    const QString ending = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = stem + QLatin1Char('-') + QString::number(n) + ending;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// The structure that stands in for the tables a damaged schema lost: that of the kind of
// file the tables still found belong to, when they tell it.
QString standInStructure(const QStringList& found)
{
    auto has = [&found](const char* table) { return found.contains(QLatin1String(table), Qt::CaseInsensitive); };
    try {
        if (has("Competicio") || has("Notes"))
            return structureScript(DatabaseKind::Query);
        if (has("Rot") || has("Jutges") || has("Entrenador") || has("Grups") || has("PenEquip") || has("Horari"))
            return structureScript(DatabaseKind::Competition);
    } catch (const DbError& e) {
        qWarning() << "No structure to stand in:" << e.message();
    }
    return {};
}

// The structures of the program's files, and what the columns that tell their rows apart
// hold: a place of the order of passage is on an apparatus or a rest (1 to 6), a gymnast has
// a number.
KnownStructures programStructures()
{
    KnownStructures known;
    for (const DatabaseKind kind :
         {DatabaseKind::Competition, DatabaseKind::MasterLists, DatabaseKind::Query, DatabaseKind::PrintFormats}) {
        try {
            known.scripts << structureScript(kind);
        } catch (const DbError& e) {
            qWarning() << "No structure to match rows to:" << e.message();
        }
    }
    known.holds = [](const QString& table, const QString& column, const QVariant& value) {
        const bool whole = value.typeId() == QMetaType::LongLong;
        if (table == QLatin1String("Rot") && column == QLatin1String("Aparell"))
            return whole && value.toLongLong() >= 1 && value.toLongLong() <= 6;
        if (table == QLatin1String("gim") && column == QLatin1String("Dorsal"))
            return whole;
        return true;
    };
    return known;
}

// The rows of every table of a sound file, in the order of its schema.
std::vector<RepairedTable> rowsPerTable(Database& db)
{
    std::vector<RepairedTable> tables;
    for (const QString& name : db.tablesInSchemaOrder()) {
        const qint64 rows =
            db.scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoted(name)).toLongLong();
        tables.push_back({name, rows, true});
    }
    return tables;
}

void removeWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// The Dades row of the program's empty file of that kind: the one in the program folder (its
// team values are the user's defaults for new competitions), or one made here when that cannot
// be read. Its fields by name.
std::map<QString, QVariant> emptyFileDataRow(DatabaseKind kind, const QString& password)
{
    const auto read = [](Database& db) {
        std::map<QString, QVariant> row;
        const QStringList fields = db.columns(QStringLiteral("Dades"));
        if (const std::optional<Row> first = db.firstRow(QStringLiteral("Dades"), fields))
            for (int i = 0; i < fields.size(); ++i)
                row.emplace(fields[i].toLower(), (*first)[i]);
        return row;
    };
    const QString name = kind == DatabaseKind::Query ? QStringLiteral("Consulta.mdb") : competitionTemplateName();
    try {
        auto db = Database::open(Paths::inProgram(name), password, Database::Mode::ReadOnly);
        if (auto row = read(*db); !row.empty())
            return row;
    } catch (const DbError& e) {
        qWarning() << "The empty file's data row not read:" << e.message();
    }
    try {
        QTemporaryDir folder;
        const QString made = folder.filePath(QStringLiteral("empty.mdb"));
        createDatabase(kind, made);
        return read(*Database::open(made, {}, Database::Mode::ReadOnly));
    } catch (const DbError& e) {
        qWarning() << "No empty file's data row:" << e.message();
    }
    return {};
}

// A copy whose Dades table lost its row gets the empty file's row, with the structure version the
// copy's tables show; a file without its data row is refused as no file of the program's. True
// when the row was made.
bool rebuildDataRow(const QString& copy, const QString& password)
{
    try {
        auto db = Database::open(copy, password, Database::Mode::ReadWrite);
        if (!db->hasTable(QStringLiteral("Dades")) ||
            db->scalar(QStringLiteral("SELECT count(*) FROM \"Dades\"")).toLongLong() > 0)
            return false;
        const DatabaseKind kind = db->hasTable(QStringLiteral("Competicio")) || db->hasTable(QStringLiteral("Notes"))
                                      ? DatabaseKind::Query
                                      : DatabaseKind::Competition;
        const std::map<QString, QVariant> model = emptyFileDataRow(kind, password);
        const int version = structureVersionOf(*db, kind);
        QStringList fields;
        QVariantList values;
        for (const QString& field : db->columns(QStringLiteral("Dades"))) {
            const QString key = field.toLower();
            if (key == QLatin1String("versio")) {
                fields << field;
                values << (version > 0 ? QVariant(version) : model.count(key) ? model.at(key) : QVariant());
            } else if (const auto it = model.find(key); it != model.end()) {
                fields << field;
                values << it->second;
            }
        }
        if (fields.isEmpty())
            return false;
        QStringList quoted, marks;
        for (const QString& f : fields) {
            quoted << Database::quoted(f);
            marks << QStringLiteral("?");
        }
        Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO \"Dades\" (%1) VALUES (%2)").arg(quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 values);
        t.commit();
        return true;
    } catch (const DbError& e) {
        qWarning() << "The data row not made again:" << e.message();
        return false;
    }
}

} // namespace

RepairResult repairDatabaseFile(const QString& path, const QString& password, const RepairConfirmation& confirm)
{
    RepairResult r;
    QStringList detail;
    // The damaged file is kept as it is, byte for byte, before any statement runs on it (opening
    // it changes its journal mode, a compaction may checkpoint it).
    const QString kept = freeName(Paths::companionPath(path, QStringLiteral("Kept.mdb")));
    if (!QFile::copy(path, kept)) {
        QFile::remove(kept);
        r.error = Texts::get(appText::CopyNotWritten);
        r.detail = QStringLiteral("cannot copy %1 to %2").arg(path, kept);
        return r;
    }
    const QString wal = path + QStringLiteral("-wal");
    const bool hasWal = QFileInfo(wal).size() > 0;
    if (hasWal && !QFile::copy(wal, kept + QStringLiteral("-wal"))) {
        removeWithJournal(kept);
        r.error = Texts::get(appText::CopyNotWritten);
        r.detail = QStringLiteral("cannot copy %1").arg(wal);
        return r;
    }
    const auto dropKept = [&] {
        removeWithJournal(kept);
        QFile::remove(kept + QStringLiteral("-wal"));
    };
    // A write cut off leaves its journal beside the file, and the file alone may hold part of that
    // write: the copy takes the journal with it and is put back as it was before that write, so
    // that what is kept is the file as the engine reads it, never the torn file alone. Where the
    // copy cannot be put back, its journal stays beside it.
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo(journal).size() > 0) {
        if (!QFile::copy(journal, kept + QStringLiteral("-journal"))) {
            dropKept();
            r.error = Texts::get(appText::CopyNotWritten);
            r.detail = QStringLiteral("cannot copy %1").arg(journal);
            return r;
        }
        try {
            Database::open(kept, password, Database::Mode::ReadWrite)->close();
        } catch (const DbError& e) {
            detail << QStringLiteral("the kept copy keeps its journal: %1").arg(e.message());
        }
    }
    const QString compacted = freeName(Paths::companionPath(path, QStringLiteral("New.mdb")));
    bool sound = false;
    try {
        // The compaction copies the tables and their indexes as they are: it serves when the
        // damage lies outside them, and its copy is checked.
        auto db = Database::open(path, password, Database::Mode::ReadWrite);
        db->vacuumInto(compacted);
        db->close();
        auto copy = Database::open(compacted, password, Database::Mode::ReadOnly);
        sound = copy->integrityOk();
        if (sound)
            r.tables = rowsPerTable(*copy);
        else
            detail << QStringLiteral("the compacted copy is not sound");
    } catch (const DbError& e) {
        detail << e.message();
    }
    if (!sound) {
        // The file is read table by table, past its damaged parts, into a fresh one.
        removeWithJournal(compacted);
        r.tables.clear();
        const SalvageResult salvaged = salvageDatabase(path, compacted, standInStructure, programStructures());
        if (!salvaged.detail.isEmpty())
            detail << salvaged.detail;
        r.detail = detail.join(QStringLiteral("; "));
        switch (salvaged.failure) {
        case SalvageFailure::None:
            break;
        case SalvageFailure::Unreadable:
            dropKept();
            r.error = Texts::get(appText::NothingReadable);
            return r;
        case SalvageFailure::Busy:
            dropKept();
            r.error = Texts::get(appText::InUse);
            return r;
        case SalvageFailure::CannotWrite:
            dropKept();
            r.error = Texts::get(appText::CopyNotWritten);
            return r;
        }
        r.matchedToStructure = salvaged.matchedToStructure;
        r.unplacedRows = salvaged.unplacedRows;
        r.unreadablePages = salvaged.unreadablePages;
        for (const SalvagedTable& t : salvaged.tables) {
            r.tables.push_back({t.name, t.rows, !t.damaged || salvaged.matchedToStructure});
            // Rows matched from the pages are all there is to tell: every table is in part.
            if (t.damaged && !salvaged.matchedToStructure)
                r.incompleteTables << t.name;
        }
    }
    r.dataRowRebuilt = rebuildDataRow(compacted, password);
    if (r.dataRowRebuilt)
        detail << QStringLiteral("the data row was made again");
    r.detail = detail.join(QStringLiteral("; "));

    QString backup = Paths::companionPath(path, QStringLiteral(".bak"));
    // A file whose own name already ends ".bak" is kept under a numbered name beside it,
    // never moved away as if it were an earlier backup of itself.
    if (samePath(backup, path))
        backup = freeName(backup);
    if (confirm) {
        RepairResult preview = r;
        preview.backupPath = backup;
        if (!confirm(preview)) {
            removeWithJournal(compacted);
            r.declined = true;
            r.detail += QStringLiteral("; the user kept the damaged file");
            return r;
        }
    }
    if (QFileInfo::exists(backup)) {
        const QString earlier = freeName(backup);
        if (!QFile::rename(backup, earlier)) {
            removeWithJournal(compacted);
            dropKept();
            r.error = Texts::get(appText::CopyNotPlaced);
            r.detail += QStringLiteral("; cannot keep the earlier copy %1").arg(backup);
            return r;
        }
    }
    // The damaged file's copy becomes the backup: on the disk before its name is.
    if (!flushFileToDisk(kept) || !QFile::rename(kept, backup)) {
        removeWithJournal(compacted);
        dropKept();
        r.error = Texts::get(appText::CopyNotPlaced);
        r.detail += QStringLiteral("; cannot move %1 to %2").arg(kept, backup);
        return r;
    }
    for (const char* companion : {"-wal", "-journal"}) {
        QFile::remove(backup + QLatin1String(companion));
        if (QFileInfo::exists(kept + QLatin1String(companion)))
            QFile::rename(kept + QLatin1String(companion), backup + QLatin1String(companion));
    }
    // The fresh copy takes the file's place in one rename; the old file's journals go with it.
    QString failed;
    if (!replaceFileDurably(compacted, path, &failed)) {
        removeWithJournal(compacted);
        r.error = Texts::get(appText::CopyNotPlaced);
        r.detail += QStringLiteral("; cannot move %1 to %2: %3").arg(compacted, path, failed);
        return r;
    }
    for (const char* companion : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(companion));
    r.ok = true;
    r.backupPath = backup;
    return r;
}

// --- Options of Dades ---

DadesOptions readDadesOptions(Database& db)
{
    if (!db.hasTable(QStringLiteral("Dades")))
        throw DbError(DbErrorKind::Other, QStringLiteral("no such table: Dades"), EngineError);
    const std::optional<Row> first = db.firstRow(QStringLiteral("Dades"));
    if (!first)
        throw DbError(DbErrorKind::Other, QStringLiteral("Dades has no row"), EngineError);
    const Row& d = *first;
    if (!d.has(QStringLiteral("Model")))
        throw DbError(DbErrorKind::Other, QStringLiteral("no such column: Model"), EngineError);

    DadesOptions o;
    o.model = d.text(QStringLiteral("Model"));
    o.titol = d.text(QStringLiteral("Titol"));
    o.isQuery = o.model.startsWith(QLatin1Char('C'));
    if (d.has(QStringLiteral("Versio"))) {
        o.versio = valWhole<int>(d.text(QStringLiteral("Versio")));
    } else {
        // No version field: the version its tables and columns show, never the oldest by default.
        o.versio = structureVersionOf(db, o.isQuery ? DatabaseKind::Query : DatabaseKind::Competition);
        o.versionInferred = true;
    }
    const int v = o.versio;

    switch (number16(d[QStringLiteral("Concurs")])) {
    case 5:
        o.modeSalt = 2;
        break;
    case 6:
        o.modeSalt = 3;
        break;
    case 7:
        o.modeSalt = 4;
        break;
    default:
        o.modeSalt = 1;
        break;
    }
    o.globalConcurs = v > 15 ? number16(d[QStringLiteral("GlobalConcurs")]) : 0;
    o.numGm = number16(d[QStringLiteral("NumGm")]);
    o.numNt = number16(d[QStringLiteral("NumNt")]);
    o.numPar = number16(d[QStringLiteral("NumPar")]);
    if (v > 6)
        o.codi2005 = flag(d[QStringLiteral("Codi=<2005")]);
    if (v > 2)
        o.ranquinCat = flag(d[QStringLiteral("RanquinCat")]);

    const int desempatFrom = o.isQuery ? 8 : 20;
    const int bestScoresFrom = o.isQuery ? 9 : 29;
    o.desempat = v > desempatFrom && flag(d[QStringLiteral("Desempat")]);
    if (v > bestScoresFrom) {
        o.selNotesEquips = flag(d[QStringLiteral("SelNotesEquips")]);
        o.numNotesEquips = number16(d[QStringLiteral("NumNotesEquips")]);
        o.selNotesIndividual = flag(d[QStringLiteral("SelNotesIndividual")]);
        o.numNotesIndividual = number16(d[QStringLiteral("NumNotesIndividual")]);
    }
    if (o.isQuery) {
        o.qualificacio = false;
        o.siNoPunts = number16(d[QStringLiteral("SiNoPunts")]);
        o.valorApaAfa = qint16(0); // a query has no added apparatus
        return o;
    }
    o.ageFig = v > 30 && flag(d[QStringLiteral("AgeFig")]);
    if (v > 31) {
        o.notaMaximaD = scoreLimit(d.text(QStringLiteral("NotaMaximaD")));
        o.notaMaximaE = scoreLimit(d.text(QStringLiteral("NotaMaximaE")));
    } else {
        o.notaMaximaD = 0.0F;
        o.notaMaximaE = 10.0F;
    }
    o.notaEDeduccio = v > 32 && flag(d[QStringLiteral("NotaEDeduccio")]);
    o.qualificacio = v > 21 && flag(d[QStringLiteral("Qualificacio")]);
    o.valorApaAfa = v > 34 ? number16(d[QStringLiteral("ValorApaAfa")]) : qint16(0);
    return o;
}

void applyDadesOptions(const DadesOptions& o, ProgramState& st)
{
    st.ModeSalt = o.modeSalt;
    st.OpcioGlobalConcurs = o.globalConcurs;
    st.OpcioNumGm = o.numGm;
    st.OpcioNumNt = o.numNt;
    st.OpcioNumPar = o.numPar;
    st.OpcioDesempat = o.desempat;
    st.OpcioQualificacio = o.qualificacio;
    applyVersionedDadesOptions(o, st);
}

void applyVersionedDadesOptions(const DadesOptions& o, ProgramState& st)
{
    if (o.codi2005)
        st.OpcioCodi2005 = *o.codi2005;
    if (o.ranquinCat)
        st.OpcioRanquinCat = *o.ranquinCat;
    if (o.selNotesIndividual) {
        st.OpcioSelNotesEquips = o.selNotesEquips.value_or(false);
        st.OpcioNumNotesEquips = o.numNotesEquips.value_or(0);
        st.OpcioSelNotesIndividual = *o.selNotesIndividual;
        st.OpcioNumNotesIndividual = o.numNotesIndividual.value_or(0);
    }
    if (o.ageFig)
        st.OpcioAgeFig = *o.ageFig;
    if (o.notaMaximaD)
        st.OpcioNotaMaximaD = *o.notaMaximaD;
    if (o.notaMaximaE)
        st.OpcioNotaMaximaE = *o.notaMaximaE;
    if (o.notaEDeduccio)
        st.OpcioNotaEDeduccio = *o.notaEDeduccio;
    if (o.valorApaAfa)
        st.OpcioValorApaAfa = *o.valorApaAfa;
}

} // namespace kta
