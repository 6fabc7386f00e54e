/*
 * Supplies the non-window work at both ends of an organizer session. At opening, one pass of
 * queries gathers the next number, the two-vault mark and the settings row into a plain struct,
 * while two helpers fit a caption and look for a clone file. At closing, the ranking step settles
 * the shared CanviResultats flag first, and only a value of 1 lets the penalties, ranks and
 * finalists run, in that order.
 */
#include "organizer/organizer_session.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/score.h"
#include "ranking/qualification.h"
#include "ranking/stored_ranks.h"
#include "scoring/organizer_settings.h"

#include <QDir>
#include <QFileInfo>

namespace kta {

OpeningData readOpeningData(Database& db)
{
    OpeningData d;
    const QVariant highest = db.scalar(QStringLiteral("SELECT \"Dorsal\" FROM gim ORDER BY \"Dorsal\" DESC LIMIT 1"));
    // An invalid result means the table has no row, so the default of 10 stands; a row with a null
    // number asks for renumbering instead. A highest number of 57 proposes 58.
    if (highest.isValid()) {
        if (highest.isNull())
            d.renumberAll = true;
        else
            d.seguentDorsal = wholeNumber<int>(valOf(highest.toString())) + 1;
    }
    d.twoVaults = db.scalar(QStringLiteral("SELECT 1 FROM gim WHERE \"DosSalts\" <> 0 LIMIT 1")).isValid();
    const auto dades = db.select(QStringLiteral("SELECT \"XarxaMobil\", \"Id_Compe\", \"Clau\", \"NomApaAfa\" FROM Dades LIMIT 1"));
    if (!dades.empty()) {
        d.hasDades = true;
        d.xarxaMobil = dades[0][0].toDouble();
        d.idCompeticio = dades[0][1].toString();
        d.clau = dades[0][2].toString();
        d.nomApaAfa = dades[0][3].toString();
    }
    return d;
}

QString fittedCaption(const QString& name, const std::function<int(const QString&)>& widthTwips, int boxTwips)
{
    const QString whole = name.trimmed();
    QString caption;
    // At 100 twips a character and a box of 1000, nine characters give 950 and go on, ten give
    // 1050 and stop. A four-letter name therefore ends with six blanks. Blanks start once the
    // whole name is in, which keeps the index inside the name.
    for (int pass = 0; pass < 100; ++pass) {
        // While it is not the whole name, the caption is the beginning of the name.
        if (caption.trimmed() == whole)
            caption += QLatin1Char(' ');
        else
            caption += name.at(caption.size());
        if (widthTwips(caption) + 50 >= boxTwips)
            break;
    }
    return caption;
}

bool cloneFileExists(const QString& competitionPath)
{
    if (competitionPath.size() < 4)
        return false;
    const QFileInfo clone(Paths::companionPath(competitionPath, QStringLiteral(" CLON.mdb")));
    const QDir folder = clone.absoluteDir();
    // Names are compared one by one because a plain existence test would miss a different letter
    // case on a case-sensitive file system.
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.compare(clone.fileName(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ClosingRanking rankAtClosing(ProgramState& s, int role, bool bloqueigNotes,
                             const std::function<void(Database&)>& rewriteTeamPenalties, const Progress& progress)
{
    ClosingRanking out;
    if (role == 1 || role == 2)
        s.CanviResultats = bloqueigNotes ? 0 : 1;
    if (role == 3 || bloqueigNotes)
        s.CanviResultats = 0;
    // The flag above is already settled when no file is open.
    if (s.FitxerCompeticio.isEmpty())
        return out;
    if (role == 0 && !bloqueigNotes && s.CanviResultats != 1) {
        // Results that changed before this session, or on another computer, and that no ranking
        // run has followed yet (the file says so) are ranked as if they had changed here.
        try {
            auto db = openCompetition(s);
            if (storedRanksBehind(*db))
                s.CanviResultats = 1;
        } catch (const DbError&) {
            // A failed check leaves the flag as it was, so no ranking follows.
            reportFailure(QStringLiteral("rankAtClosing"), FailureReport::LogOnly);
        }
    }
    if (s.CanviResultats != 1)
        return out;
    out.recomputed = true;
    if (rewriteTeamPenalties) {
        try {
            auto db = openCompetition(s);
            rewriteTeamPenalties(*db);
        } catch (...) {
            // the penalties stay as they were; the ranks are still recomputed
            reportFailure(QStringLiteral("PenEquip"), FailureReport::TellUser);
        }
    }
    out.ranks = CrearRanquinIndividual(s, progress);
    // Runs even when the individual ranks report an error. Only DbError becomes a result here;
    // other exceptions reach the caller.
    if (s.OpcioQualificacio) {
        try {
            auto db = openCompetition(s);
            out.finalists = QualificarGimnastes(*db, s.OpcioValorApaAfa);
        } catch (const DbError& e) {
            out.finalists.ok = false;
            out.finalists.error = e.message();
        }
    }
    return out;
}

} // namespace kta
