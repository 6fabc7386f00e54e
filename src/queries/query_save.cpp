#include "queries/query_save.h"

#include "app/own_club.h"
#include "common/database.h"
#include "common/durable_file.h"
#include "common/failure_guard.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "queries/queries_texts.h"
#include "queries/query_files.h"
#include "queries/query_list.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kta {

namespace {

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

void fail(int title, const QString& text) { Prompter::current().error(Texts::get(title), text); }

// The existing file at the chosen name: true when it may be replaced.
bool mayReplace(const QString& path, const QString& password)
{
    const QString name = fileName(path).toUpper();
    QString model;
    try {
        auto db = Database::open(path, password, Database::Mode::ReadOnly);
        const std::optional<Row> dades = db->firstRow(QStringLiteral("Dades"), {QStringLiteral("Model")});
        if (!dades)
            throw DbError(DbErrorKind::NotFound, QStringLiteral("Dades"));
        model = dades->text(QStringLiteral("Model"));
    } catch (const DbError&) {
        fail(queryText::FileName, Texts::get(queryText::NotQuorix));
        return false;
    }
    const QString upper = model.toUpper();
    const QString start = Texts::get(queryText::TheFile) + QLatin1Char(' ') + name;
    if (upper.startsWith(QLatin1Char('A'))) {
        fail(queryText::FileName, start + Texts::get(queryText::IsCompetitionNotReplaced));
        return false;
    }
    if (upper == queryFiles::queryModel()) {
        const QString question = Texts::get(queryText::TheQuery) + QLatin1Char(' ') + name +
                                 Texts::get(queryText::AlreadyExists) + QStringLiteral("\t\n") +
                                 Texts::get(queryText::ReplaceIt);
        return Prompter::current().warningYesNo(Texts::get(queryText::FileName), question, Answer::No) == Answer::Yes;
    }
    QString discipline;
    if (upper == QLatin1String("CMAS"))
        discipline = Texts::get(queryText::MaleQuery);
    else if (upper == QLatin1String("CRIT"))
        discipline = Texts::get(queryText::RhythmicQuery);
    else if (upper == QLatin1String("CTRA"))
        discipline = Texts::get(queryText::TrampolineQuery);
    fail(queryText::FileName, start + discipline + Texts::get(queryText::CannotBeReplaced));
    return false;
}

QVariant yes(bool on) { return on ? 1 : 0; }

// The options into the Dades row of the copy; one transaction.
QString writeOptions(Database& db, const QueryOptions& o, const QString& title)
{
    QStringList fields = {QStringLiteral("SiNoPunts"), QStringLiteral("SiPuntsCate"), QStringLiteral("SiPuntsApa"),
                          QStringLiteral("ChExclou"),  QStringLiteral("ChValor"),     QStringLiteral("Duplicar"),
                          QStringLiteral("MarcarExcloses"), QStringLiteral("TxNum"),  QStringLiteral("SiEquip"),
                          QStringLiteral("PerPercent"), QStringLiteral("PerMillor"),  QStringLiteral("Desempat"),
                          QStringLiteral("Titol")};
    QVariantList values = {yes(o.ChPunts),  yes(o.ChPuntsCate), yes(o.ChPuntsApa), yes(o.ChExclou),
                           yes(o.ChValor),  yes(o.ChDuplicar),  yes(o.ChMarcar),   o.TxNum,
                           yes(o.subTeams), yes(o.ChPercent),   yes(o.ChPerMillor), yes(o.ChDesempat),
                           title};
    if (o.OpNotesPunts >= 0 && o.OpNotesPunts <= 3) {
        fields << QStringLiteral("OpNotes");
        values << o.OpNotesPunts;
    }
    if (!o.TxPerMin.isEmpty()) {
        fields << QStringLiteral("PerMin");
        values << QueryOptions::bandNumber(o.TxPerMin);
    }
    if (!o.TxPerMax.isEmpty()) {
        fields << QStringLiteral("PerMax");
        values << QueryOptions::bandNumber(o.TxPerMax);
    }
    if (const std::optional<OwnClubRecord> club = readOwnClub()) {
        fields << QStringLiteral("1LogoNom");
        values << (club->logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(club->logo));
    }
    Transaction t(db);
    if (db.updateFirstRow(QStringLiteral("Dades"), fields, values) != 1)
        throw DbError(DbErrorKind::NotFound, QStringLiteral("Dades"));
    t.commit();
    return title;
}

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

QuerySaveResult DESARCONSULTA(const QString& chosenPath, const QueryOptions& options, QueryListModel& list,
                              ProgramState& st, const QuerySaveHooks& hooks)
{
    QuerySaveResult out;
    if (chosenPath.isEmpty())
        return out;
    const QString name = fileName(chosenPath).toUpper();
    if (queryFiles::isReservedName(chosenPath)) {
        fail(queryText::CreateQueryControl, name + QStringLiteral(" : ") + Texts::get(queryText::ReservedWord));
        return out;
    }
    const QString work = queryFiles::workPath();
    if (!QFileInfo::exists(work)) {
        fail(queryText::FileName, Texts::get(queryText::FileNameError));
        return out;
    }
    if (QFileInfo::exists(chosenPath) && !mayReplace(chosenPath, st.ContrasenyaBDCompeticio))
        return out;

    // The copy is made and given its options beside the chosen file, then renamed over it.
    const QString title = fileName(chosenPath).chopped(qMin(4, fileName(chosenPath).size())).toUpper();
    const QFileInfo target(chosenPath);
    QString beside;
    {
        QTemporaryFile slot(target.absolutePath() + QStringLiteral("/.quorix-save-XXXXXX.mdb"));
        if (slot.open()) {
            beside = slot.fileName();
            slot.setAutoRemove(false);
        }
    }
    auto saveFailed = [&](const QString& reason) {
        if (!beside.isEmpty())
            QFile::remove(beside);
        fail(queryText::FileName, Texts::join({Texts::get(queryText::SaveFailed), reason}));
    };
    if (beside.isEmpty()) {
        saveFailed(QDir::toNativeSeparators(target.absolutePath()));
        return out;
    }
    QFile::remove(beside);
    if (!QFile::copy(work, beside)) {
        saveFailed(QDir::toNativeSeparators(chosenPath));
        return out;
    }
    QFile(beside).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    try {
        auto db = Database::open(beside, st.ContrasenyaBDCompeticio);
        writeOptions(*db, options, title);
    } catch (const DbError& e) {
        if (e.kind() == DbErrorKind::NotFound || e.kind() == DbErrorKind::NotADatabase) {
            QFile::remove(beside);
            fail(queryText::FileName, Texts::get(queryText::NotQuorix));
        } else {
            saveFailed(e.message());
        }
        return out;
    }

    // Replacing the open query: it is closed first.
    const ProgramState before = st;
    const bool replacingOpen = sameFile(st.FitxerCompeticio, chosenPath);
    if (replacingOpen) {
        st.FitxerCompeticio.clear();
        st.TitolCompeticio.clear();
        st.EsFitxerConsulta = 0;
    }
    QString failure;
    if (!replaceFileDurably(beside, chosenPath, &failure)) {
        if (replacingOpen)
            st = before;
        saveFailed(failure);
        return out;
    }
    if (!QFile::remove(work))
        qWarning() << "The work file could not be removed:" << work;

    // The saved file becomes the open file.
    st.FitxerCompeticio = chosenPath;
    st.ModeSalt = 1;
    st.TitolCompeticio = title;
    st.EsFitxerConsulta = 1;
    st.NombreRanquin = 0;
    st.OpcioSiNoPunts = options.ChPunts ? 1 : 0;
    st.OpcioDesempat = options.ChDesempat;
    st.OpcioValorApaAfa = 0; // a query has no added apparatus
    try {
        auto db = Database::open(chosenPath, st.ContrasenyaBDCompeticio, Database::Mode::ReadOnly);
        const Row d = db->firstRow(QStringLiteral("Dades")).value_or(Row());
        st.OpcioNumGm = static_cast<qint16>(d.value(QStringLiteral("NumGm")).toInt());
        st.OpcioNumNt = static_cast<qint16>(d.value(QStringLiteral("NumNt")).toInt());
        st.OpcioNumPar = static_cast<qint16>(d.value(QStringLiteral("NumPar")).toInt());
        st.OpcioRanquinCat = d.value(QStringLiteral("RanquinCat")).toInt() != 0;
        if (d.value(QStringLiteral("Versio")).toInt() > 9) {
            st.OpcioSelNotesEquips = d.value(QStringLiteral("SelNotesEquips")).toInt() != 0;
            st.OpcioNumNotesEquips = static_cast<qint16>(d.value(QStringLiteral("NumNotesEquips")).toInt());
            st.OpcioSelNotesIndividual = d.value(QStringLiteral("SelNotesIndividual")).toInt() != 0;
            st.OpcioNumNotesIndividual = static_cast<qint16>(d.value(QStringLiteral("NumNotesIndividual")).toInt());
        }
        // The list's marks and numbers from the saved competitions, each found by its file: a
        // listed competition without gymnasts has no row, so the rows need not follow the list
        // one to one. An entry the file does not hold has no number and no exclusions in it.
        const std::vector<Row> compe =
            db->select(QStringLiteral("SELECT \"Path\", \"Id_Compe\" FROM \"Competicio\" ORDER BY ") +
                       Database::storedOrder() + QStringLiteral(" LIMIT 9999"));
        std::vector<bool> found(static_cast<size_t>(list.count()), false);
        for (const Row& r : compe) {
            const int at = list.indexOfPath(r.text(QStringLiteral("Path")));
            if (at < 0 || found[static_cast<size_t>(at)])
                continue;
            found[static_cast<size_t>(at)] = true;
            const QVariant id = r.value(QStringLiteral("Id_Compe"));
            const bool excluded =
                db->scalar(QStringLiteral("SELECT 1 FROM \"Notes\" WHERE \"Id_Compe\" = ? AND \"Exclou\" <> 0 LIMIT 1"), {id})
                    .isValid();
            list.setMark(at, excluded);
            list.setId(at, id.toString());
        }
        for (int at = 0; at < list.count(); ++at)
            if (!found[static_cast<size_t>(at)]) {
                list.setMark(at, false);
                list.setId(at, QString());
            }
    } catch (const DbError&) {
        reportFailure(QStringLiteral("DESARCONSULTA"), FailureReport::LogOnly);
    }

    if (hooks.addToRecentFiles)
        hooks.addToRecentFiles();
    if (hooks.refreshMenus)
        hooks.refreshMenus();
    if (hooks.reloadRankingOptions)
        hooks.reloadRankingOptions();
    out.saved = true;
    out.path = chosenPath;
    out.title = title;
    return out;
}

} // namespace kta
