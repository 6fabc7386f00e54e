#include "queries/query_session.h"

#include "app/upgrade.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "queries/queries_texts.h"
#include "queries/query_files.h"

#include <QDebug>
#include <QFileInfo>

namespace kta {

namespace {

void refuse(const QString& text)
{
    Prompter::current().error(Texts::get(queryText::OpenFileControl), text);
}

QString refusal(int discipline)
{
    return Texts::get(queryText::ThisFile).toUpper() + QLatin1Char(' ') + Texts::get(discipline).toUpper() +
           QLatin1Char('.');
}

bool flag(const Row& r, const char* field) { return r.value(QString::fromLatin1(field)).toInt() != 0; }

} // namespace

QuerySession::QuerySession(ProgramState& st) : st_(st) {}

void QuerySession::newQueryTitle()
{
    LbTitol = Texts::get(queryText::New).toUpper() + QLatin1Char(' ') + Texts::get(queryText::Query).toUpper();
}

void QuerySession::load()
{
    if (st_.FitxerCompeticio.isEmpty())
        st_.EsFitxerConsulta = 0;
    queryFiles::removeWorkFile();
    CarpetaAfegir = Settings::get(QStringLiteral("Preferencies"), QStringLiteral("Competicio"));
    if (CarpetaAfegir.isEmpty())
        CarpetaAfegir = Paths::programFolder();
    options.load(st_);
    if (st_.EsFitxerConsulta == 1) {
        FitxerConsultaOrigen = st_.FitxerCompeticio;
        ConsultaAfegirLlistat();
        if (competitions() > 0 && options.values.TxNum.isEmpty())
            options.setTxNum(QString::number(competitions()), competitions());
        Tag = st_.FitxerCompeticio;
    } else {
        Tag.clear();
        newQueryTitle();
        crearEnabled = false;
        borrarEnabled = false;
    }
}

void QuerySession::BtNova()
{
    newQueryTitle();
    crearEnabled = false;
    borrarEnabled = false;
    list.clear();
    selected = -1;
    FitxerConsultaOrigen.clear();
    NomCriteri.clear();
    Tag.clear();
    options.setTxNum(QString(), 0);
}

QuerySession::AddOutcome QuerySession::addFile(const QString& path)
{
    if (path.isEmpty())
        return AddOutcome::Stopped;
    const QFileInfo info(path);
    if (queryFiles::isReservedName(path)) {
        refuse(info.fileName().toUpper() + QStringLiteral(" : ") + Texts::get(queryText::ReservedWord));
        return AddOutcome::Refused;
    }
    if (!info.exists()) {
        refuse(Texts::get(queryText::FileDoesNotExist).toUpper());
        return AddOutcome::Refused;
    }
    QString title;
    bool isQuery = false;
    bool isCompetition = false;
    try {
        auto db = Database::open(path, st_.ContrasenyaBDCompeticio, Database::Mode::ReadOnly);
        // A file without the table (an empty file, another program's database) is not one of ours.
        if (!db->hasTable(QStringLiteral("Dades")))
            throw DbError(DbErrorKind::NotFound, QStringLiteral("Dades"));
        const std::optional<Row> dades = db->firstRow(QStringLiteral("Dades"));
        if (!dades || !dades->has(QStringLiteral("Model")))
            throw DbError(DbErrorKind::NotFound, QStringLiteral("Dades.Model"));
        const QString model = dades->text(QStringLiteral("Model")).toUpper();
        const QString stored = dades->text(QStringLiteral("Titol"));
        static const QHash<QString, int> refused = {
            {QStringLiteral("AMAS"), queryText::MaleCompetition},  {QStringLiteral("ARIT"), queryText::RhythmicCompetition},
            {QStringLiteral("ATRA"), queryText::TrampolineCompetition}, {QStringLiteral("CMAS"), queryText::MaleQuery},
            {QStringLiteral("CRIT"), queryText::RhythmicQuery},    {QStringLiteral("CTRA"), queryText::TrampolineQuery}};
        if (refused.contains(model)) {
            refuse(refusal(refused.value(model)));
            return AddOutcome::Refused;
        }
        if (model == QLatin1String("AFEM")) {
            title = stored;
            isCompetition = true;
        } else if (model == queryFiles::queryModel()) {
            title = stored;
            isQuery = true;
        }
    } catch (const DbError& e) {
        if (e.kind() == DbErrorKind::NotFound || e.kind() == DbErrorKind::NotADatabase) {
            refuse(Texts::get(queryText::NotQuorix).toUpper());
            return AddOutcome::Refused;
        }
        // Another failure: listed with an empty title; the build reports it when it cannot read it.
        qWarning() << "Query list: file not read:" << e.message();
    }
    if (isCompetition) {
        // A competition shared on the server, on a computer working there: its title there (the
        // file's is as it was when it was shared). The file was read just now, so what fails
        // here is the server.
        std::unique_ptr<Database> server;
        try {
            server = openSharedIfOn(path);
        } catch (const DbError& e) {
            refuse(serverPasswordNotGiven(e) ? e.message()
                                             : Texts::join({Texts::get(ctext::ServerUnreachable), e.message()}));
            return AddOutcome::Refused;
        }
        try {
            if (server)
                if (const std::optional<Row> dades = server->firstRow(QStringLiteral("Dades"), {QStringLiteral("Titol")}))
                    title = dades->text(QStringLiteral("Titol"));
        } catch (const DbError& e) {
            // The server's copy answers but its title cannot be read: the file's stands.
            qWarning() << "Query list: title not read on the server:" << e.message();
        }
    }
    bool reopen = false;
    if (isQuery)
        reopen = Prompter::current().askWithIcon(PromptKind::OkCancel, PromptIcon::Information,
                                                 Texts::get(queryText::OpenFileControl),
                                                 Texts::get(queryText::OpenOrAddQuery), Answer::Ok) == Answer::Ok;
    CarpetaAfegir = path;
    if (reopen) {
        FitxerConsultaOrigen = path;
        ConsultaAfegirLlistat();
        return AddOutcome::Reopened;
    }
    if (list.indexOfPath(path) >= 0)
        return AddOutcome::AlreadyListed;
    selected = list.append({title.toUpper(), path, false, QString()});
    borrarEnabled = true;
    crearEnabled = true;
    options.setTxNum(QString::number(competitions()), competitions());
    return AddOutcome::Added;
}

void QuerySession::ConsultaAfegirLlistat()
{
    if (FitxerConsultaOrigen.isEmpty())
        return;
    // The reopened file itself is brought to the current structure, whatever file is open.
    UpgradeOptions up;
    up.password = st_.ContrasenyaBDCompeticio;
    up.language = st_.IdiomaActual > 0 ? st_.IdiomaActual : 1;
    up.programFolder = Paths::programFolder();
    const UpgradeResult upgraded = upgradeDatabase(DatabaseKind::Query, FitxerConsultaOrigen, up);
    if (!upgraded.ok)
        qWarning() << "Query not upgraded:" << upgraded.error;

    std::unique_ptr<Database> db;
    std::vector<Row> rows;
    try {
        db = Database::open(FitxerConsultaOrigen, st_.ContrasenyaBDCompeticio, Database::Mode::ReadOnly);
        rows = db->select(QStringLiteral("SELECT \"Competicio\", \"Path\", \"Id_Compe\" FROM \"Competicio\" ORDER BY ") +
                          Database::storedOrder());
    } catch (const DbError&) {
        reportFailure(QStringLiteral("QuerySession::ConsultaAfegirLlistat"), FailureReport::LogOnly);
        return;
    }
    if (competitions() > 0) {
        const Answer a = Prompter::current().yesNoCancel(Texts::get(queryText::ListControl),
                                                         Texts::get(queryText::ClearList), Answer::Yes);
        if (a == Answer::Cancel)
            return;
        if (a == Answer::Yes) {
            list.clear();
            selected = -1;
        }
    }
    auto excluded = [&db](const QVariant& id) {
        try {
            return db->scalar(QStringLiteral("SELECT 1 FROM \"Notes\" WHERE \"Id_Compe\" = ? AND \"Exclou\" <> 0 LIMIT 1"),
                              {id})
                .isValid();
        } catch (const DbError&) {
            reportFailure(QStringLiteral("QuerySession::ConsultaAfegirLlistat"), FailureReport::LogOnly);
            return false;
        }
    };
    for (const Row& r : rows) {
        const QString title = r.text(QStringLiteral("Competicio"));
        const QString path = r.text(QStringLiteral("Path"));
        const QVariant id = r.value(QStringLiteral("Id_Compe"));
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            Prompter::current().error(Texts::get(queryText::FileAccessControl),
                                      Texts::get(queryText::FileNotFound) + QLatin1Char(' ') + path.toUpper() +
                                          QLatin1Char(' ') + Texts::get(queryText::BelongingTo) + QLatin1Char(' ') +
                                          title.toUpper() + QLatin1Char('.'));
            continue;
        }
        const int at = list.indexOfPath(path);
        if (at >= 0) {
            list.setMark(at, excluded(id));
            list.setId(at, id.toString());
            continue;
        }
        selected = list.append({title, path, excluded(id), id.toString()});
        if (competitions() >= 2) {
            borrarEnabled = true;
            crearEnabled = true;
        }
    }

    try {
        const Row d = db->firstRow(QStringLiteral("Dades")).value_or(Row());
        QueryOptions& o = options.values;
        LbTitol = d.text(QStringLiteral("Titol")).toUpper();
        o.ChPunts = d.value(QStringLiteral("SiNoPunts")).toInt() == 1;
        o.ChPuntsCate = flag(d, "SiPuntsCate");
        o.ChPuntsApa = flag(d, "SiPuntsApa");
        const QVariant kind = d.value(QStringLiteral("OpNotes"));
        if (!kind.isNull() && kind.toInt() >= 0 && kind.toInt() <= 3)
            o.OpNotesPunts = kind.toInt();
        const QString txNum = d.text(QStringLiteral("TxNum"));
        if (!txNum.isEmpty())
            options.setTxNum(txNum, competitions());
        o.ChExclou = flag(d, "ChExclou");
        o.ChValor = flag(d, "ChValor");
        o.ChDuplicar = flag(d, "Duplicar");
        o.ChMarcar = flag(d, "MarcarExcloses");
        o.subTeams = flag(d, "SiEquip");
        o.ChPercent = flag(d, "PerPercent");
        o.ChPerMillor = flag(d, "PerMillor");
        const QVariant perMin = d.value(QStringLiteral("PerMin"));
        const QVariant perMax = d.value(QStringLiteral("PerMax"));
        if (!perMin.isNull() && !perMin.toString().isEmpty())
            o.TxPerMin = perMin.toString() + QLatin1Char('%');
        if (!perMax.isNull() && !perMax.toString().isEmpty())
            o.TxPerMax = perMax.toString() + QLatin1Char('%');
        NomCriteri = d.text(QStringLiteral("Criteri"));
    } catch (const DbError&) {
        reportFailure(QStringLiteral("QuerySession::ConsultaAfegirLlistat"), FailureReport::LogOnly);
    }
}

void QuerySession::BtBorrar()
{
    if (selected < 0 || selected >= competitions())
        return;
    // A list view over the list moves its current entry while the row goes, and tells us: the
    // entry to select is worked out from the row removed, not from what the view reports.
    const int removed = selected;
    list.removeAt(removed);
    if (competitions() == 0)
        selected = -1;
    else
        selected = qMax(0, removed - 1);
    if (competitions() == 0) {
        crearEnabled = false;
        borrarEnabled = false;
    }
    afterListChange();
}

void QuerySession::afterListChange()
{
    const int n = options.values.bestCount();
    if (competitions() < n)
        options.setTxNum(competitions() > 0 ? QString::number(competitions()) : QString(), competitions());
    else
        options.setTxNum(options.values.TxNum, competitions());
}

QueryBuildResult QuerySession::BtCrear(const QueryBuildHooks& hooks)
{
    QueryBuildRequest request;
    request.entries = list.entries();
    request.options = options.values;
    request.NomCriteri = NomCriteri;
    request.FitxerConsultaOrigen = FitxerConsultaOrigen;
    request.password = st_.ContrasenyaBD;
    request.competitionPassword = st_.ContrasenyaBDCompeticio;
    request.language = st_.IdiomaActual > 0 ? st_.IdiomaActual : 1;
    QueryBuildResult r = buildQuery(request, hooks);
    if (r.stopped)
        return r;
    ConsultaPerPunts = r.ConsultaPerPunts;
    NomCriteri = r.NomCriteri;
    if (r.ok && !r.SeleccioBuida)
        desarEnabled = true;
    return r;
}

QuerySaveResult QuerySession::BtDesar(const QString& chosenPath, const QuerySaveHooks& hooks)
{
    options.setPoints(ConsultaPerPunts == 1);
    const QuerySaveResult r = DESARCONSULTA(chosenPath, options.values, list, st_, hooks);
    if (r.saved) {
        desarEnabled = false;
        LbTitol = r.title;
        FitxerConsultaOrigen = r.path;
        Tag = r.path;
    }
    return r;
}

QuerySession::CloseStep QuerySession::BtAnular()
{
    const QString work = queryFiles::workPath();
    if (st_.FitxerCompeticio.compare(work, Qt::CaseInsensitive) == 0 ||
        st_.FitxerCompeticio.compare(queryFiles::workName(), Qt::CaseInsensitive) == 0)
        st_.FitxerCompeticio.clear();
    if (!desarEnabled)
        return CloseStep::Close;
    const QString question = Texts::get(queryText::QueryModified) + QStringLiteral(" \n") + Texts::get(queryText::SaveIt);
    switch (Prompter::current().warningYesNoCancel(Texts::get(queryText::SaveQuery), question, Answer::Yes)) {
    case Answer::Cancel:
        return CloseStep::Stay;
    case Answer::Yes:
        return CloseStep::SaveFirst;
    default:
        desarEnabled = false;
        return CloseStep::Close;
    }
}

} // namespace kta
