/*
 * Reads the ranking options in force, works out what a new choice of them changes, and applies
 * that change to the database and the program state. readRankingOptions builds the values in
 * force, ControlCanvi tells whether the chosen ones differ, and planApply turns the two sets into
 * an ApplyPlan without touching the database. executeApply then carries the plan out under one
 * transaction: judges' values first, the Dades options next, and totals, ranks and finalists last.
 * copyToState and writeQualificationDefaults bring the choice into the program state and the saved
 * settings, and are separate calls that executeApply does not make.
 */
#include "rankviews/ranking_options.h"

#include "common/database.h"
#include "common/program_state.h"
#include "common/ranks_mark.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/table_changes.h"
#include "common/text_mapping.h"
#include "common/texts.h"
#include "rankviews/recount.h"
#include "ranking/individual_ranks.h"
#include "ranking/qualification.h"
#include "scoring/score_checks.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace kta {

// Contests 5, 6 and 7 have modes of their own; any other number, 0 and negatives included, gives
// mode 1. Changing from contest 2 to 3 therefore leaves the mode as it was, which planApply relies
// on when it decides whether the vault needs work.
int vaultModeOf(int contest)
{
    switch (contest) {
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    default: return 1;
    }
}

namespace {

// std::clamp is undefined when its low limit is above its high one, so the high limit is raised to
// the low one first. In that case the low limit wins: within(5, 3, 1) gives 3.
int within(int value, int low, int high) { return std::clamp(value, low, std::max(low, high)); }

} // namespace

// Values come from the program state first, and the first stored row of Dades then overrides those
// it holds. Without a row, the contest and the qualification counts keep the values
// RankingOptionValues starts with. The numbers are brought into range here, so later code can
// compare and store them as they are.
RankingOptionValues readRankingOptions(Database& db, const ProgramState& s)
{
    RankingOptionValues v;
    v.globalConcurs = s.OpcioGlobalConcurs != 0;
    v.ranquinCat = s.OpcioRanquinCat;
    v.desempat = s.OpcioDesempat;
    v.ageFig = s.OpcioAgeFig;
    v.notaEDeduccio = s.OpcioNotaEDeduccio;
    v.notaMaximaD = s.OpcioNotaMaximaD;
    v.notaMaximaE = s.OpcioNotaMaximaE;
    v.selNotesIndividual = s.OpcioSelNotesIndividual;
    // A stored 0 stands for no choice and becomes 3, whereas a negative number is raised to 1.
    v.numNotesIndividual = s.OpcioNumNotesIndividual == 0 ? 3 : within(s.OpcioNumNotesIndividual, 1, 3);
    v.selNotesEquips = s.OpcioSelNotesEquips;
    // The three sizes are limited in this order because each one is the lowest value allowed for
    // the next, which keeps numNt <= numPar <= numGm <= 10. Stored values of 5, 4 and 3 come out
    // as 5, 5 and 5.
    v.numNt = within(s.OpcioNumNt, 1, 10);
    v.numPar = within(s.OpcioNumPar, v.numNt, 10);
    v.numGm = within(s.OpcioNumGm, v.numPar, 10);
    // The upper limit depends on numNt, so numNt has to be settled first. With numNt at 2 the
    // limit is 7, and a stored 0, taken as 10, is cut to 7; with numNt at 3 the limit is 11 and
    // the 10 stays.
    v.numNotesEquips = within(s.OpcioNumNotesEquips == 0 ? 10 : s.OpcioNumNotesEquips, 1, 4 * v.numNt - 1);
    v.qualificacio = s.OpcioQualificacio;
    v.valorApaAfa = within(s.OpcioValorApaAfa, 0, 4);

    const std::vector<Row> rows = db.select(QStringLiteral("SELECT * FROM Dades ORDER BY ") + Database::storedOrder() + QStringLiteral(" LIMIT 1"));
    if (rows.empty())
        return v;
    const Row& d = rows.front();
    // The fallback serves both a column the table does not have and a null in one it has, so files
    // with fewer columns can still be read.
    auto number = [&](const char* field, int fallback) {
        const QString f = QString::fromLatin1(field);
        return d.has(f) && !d.value(f).isNull() ? valWhole<int>(d.text(f)) : fallback;
    };
    v.contest = number("Concurs", 1);
    // A missing column keeps the value taken from the program state, but a column that is there
    // and null turns the option off.
    if (d.has(QStringLiteral("GlobalConcurs")))
        v.globalConcurs = number("GlobalConcurs", 0) > 0;
    // Each fallback is the value the field was created with, since nothing above has set it.
    // Fallbacks pass through the same limits as stored numbers.
    v.qInd = within(number("QInd", v.qInd), 1, 50);
    v.qIndMax = within(number("QIndMax", v.qIndMax), 0, 9);
    v.qIndRes = within(number("QIndRes", v.qIndRes), 0, 9);
    v.qApa = within(number("QApa", v.qApa), 1, 50);
    v.qApaMax = within(number("QApaMax", v.qApaMax), 0, 9);
    v.qApaRes = within(number("QApaRes", v.qApaRes), 0, 9);
    v.qEquip = within(number("QEquip", v.qEquip), 1, 50);
    if (d.has(QStringLiteral("QAgrupar")))
        v.qAgrupar = boolFromText(d.text(QStringLiteral("QAgrupar")));
    if (d.has(QStringLiteral("NomApaAfa")))
        v.nomApaAfa = d.text(QStringLiteral("NomApaAfa"));
    return v;
}

// The counts are compared even when qualificacio is off on both sides, so editing a count alone is
// already a difference.
bool qualificationDiffers(const RankingOptionValues& a, const RankingOptionValues& b)
{
    return a.qualificacio != b.qualificacio || a.qInd != b.qInd || a.qIndMax != b.qIndMax || a.qIndRes != b.qIndRes ||
           a.qApa != b.qApa || a.qApaMax != b.qApaMax || a.qApaRes != b.qApaRes || a.qEquip != b.qEquip ||
           a.qAgrupar != b.qAgrupar;
}

namespace {

// The number of marks matters only while the selection is on. With it off on both sides, going
// from 2 to 3 marks is no difference, as no result depends on it.
bool bestIndividualDiffers(const RankingOptionValues& f, const RankingOptionValues& c)
{
    return f.selNotesIndividual != c.selNotesIndividual ||
           (c.selNotesIndividual && f.numNotesIndividual != c.numNotesIndividual);
}

// Same rule as for individuals: the number is ignored while the team selection is off on both
// sides. planApply compares numNotesEquips separately where the bare number has to count.
bool bestTeamDiffers(const RankingOptionValues& f, const RankingOptionValues& c)
{
    return f.selNotesEquips != c.selNotesEquips || (c.selNotesEquips && f.numNotesEquips != c.numNotesEquips);
}

bool teamSizesDiffer(const RankingOptionValues& f, const RankingOptionValues& c)
{
    return f.numGm != c.numGm || f.numPar != c.numPar || f.numNt != c.numNt;
}

} // namespace

// Tells whether the choice in c differs from the values in force in f, looking only at what the
// given window can change. The marks report changes that the two sets of values cannot show, such
// as an edited contest table or a new picture.
bool ControlCanvi(const RankingOptionValues& f, const RankingOptionValues& c, const ChangeMarks& marks,
                  OptionsWindow window)
{
    // A different contest counts only once the user has actually chosen one. planApply has no such
    // condition and compares the contests directly.
    const bool common = (marks.contestChosen && c.contest != f.contest) || teamSizesDiffer(f, c) ||
                        marks.contestTableChanged || marks.leftOutChanged || c.globalConcurs != f.globalConcurs ||
                        bestIndividualDiffers(f, c) || bestTeamDiffers(f, c) || c.notaMaximaD != f.notaMaximaD ||
                        c.notaMaximaE != f.notaMaximaE;
    if (window == OptionsWindow::Reduced)
        return common;
    return common || c.ranquinCat != f.ranquinCat || c.desempat != f.desempat || qualificationDiffers(f, c) ||
           c.ageFig != f.ageFig || c.notaEDeduccio != f.notaEDeduccio || c.valorApaAfa != f.valorApaAfa ||
           c.nomApaAfa != f.nomApaAfa || marks.pictureChanged;
}

// Names the planned work in the order executeApply carries it out. The vault entry is not a
// separate pass there: it is done as part of the recount, which is why a vault step always comes
// with totals.
QStringList ApplyPlan::steps() const
{
    QStringList s;
    if (convertEScores)
        s << QStringLiteral("E");
    if (!dadesFields.isEmpty() || writePicture)
        s << QStringLiteral("Dades");
    if (vault == Vault::FirstVault)
        s << QStringLiteral("vault first");
    if (vault == Vault::Rule)
        s << QStringLiteral("vault rule");
    if (totals)
        s << QStringLiteral("totals");
    if (ranks)
        s << QStringLiteral("ranks");
    if (qualify)
        s << QStringLiteral("finalists");
    return s;
}

// Compares the values in force (f) with the chosen ones (c) and only fills in a plan. Fields enter
// dadesFields just when they differ, so an unchanged choice leaves that list empty. The later
// decisions build on each other: vault decides totals, both decide ranks, and ranks help decide
// the finalists.
ApplyPlan planApply(const RankingOptionValues& f, const RankingOptionValues& c, const ApplyContext& ctx)
{
    const bool full = ctx.window == OptionsWindow::Full;
    ApplyPlan p;
    // Set even when no vault step follows, because copyToState stores it in any case.
    p.modeSalt = vaultModeOf(c.contest);
    auto write = [&](bool changed, const char* field) {
        if (changed)
            p.dadesFields << QString::fromLatin1(field);
    };

    // The E values change form with the option; the maxima are only written.
    if (full && c.notaEDeduccio != f.notaEDeduccio) {
        write(true, "NotaEDeduccio");
        p.convertEScores = true;
    }
    write(c.notaMaximaD != f.notaMaximaD, "NotaMaximaD");
    write(c.notaMaximaE != f.notaMaximaE, "NotaMaximaE");

    // The options that recount results and ranks.
    write(c.numNotesEquips != f.numNotesEquips, "NumNotesEquips");
    // The selection options and their numbers are written on any difference, even one that
    // bestTeamDiffers or bestIndividualDiffers ignores. A number changed while its selection is
    // off is thus stored without causing a recount by itself.
    write(c.selNotesEquips != f.selNotesEquips, "SelNotesEquips");
    write(c.numNotesIndividual != f.numNotesIndividual, "NumNotesIndividual");
    write(c.selNotesIndividual != f.selNotesIndividual, "SelNotesIndividual");
    write(c.contest != f.contest, "Concurs");
    // Stays false in the reduced window, so the finalists there depend on the ranks alone.
    const bool qualification = full && qualificationDiffers(f, c);
    if (full) {
        write(c.ranquinCat != f.ranquinCat, "RanquinCat");
        write(c.desempat != f.desempat, "Desempat");
        write(c.ageFig != f.ageFig, "AgeFig");
        if (qualification) {
            // One changed field writes the whole group, so the stored qualification options always
            // come from a single choice.
            for (const char* field : {"Qualificacio", "QInd", "QIndMax", "QIndRes", "QApa", "QApaMax", "QApaRes",
                                      "QEquip", "QAgrupar"})
                p.dadesFields << QString::fromLatin1(field);
            // executeApply does not look at this flag; saving the defaults is left to the caller,
            // through writeQualificationDefaults.
            p.writeQualificationDefaults = true;
        }
    }
    write(c.globalConcurs != f.globalConcurs, "GlobalConcurs");
    bool addedApparatus = false;
    if (full) {
        addedApparatus = c.valorApaAfa != f.valorApaAfa;
        p.writePicture = ctx.pictureChanged;
        write(c.nomApaAfa != f.nomApaAfa, "NomApaAfa");
        write(addedApparatus, "ValorApaAfa");
    }
    write(c.numGm != f.numGm, "NumGm");
    write(c.numNt != f.numNt, "NumNt");
    write(c.numPar != f.numPar, "NumPar");

    // The stored results follow the new options.
    const bool totalsFlag = bestIndividualDiffers(f, c) || addedApparatus;
    // A query file gets no vault step, though its totals can still be recounted when the
    // individual selection or the added apparatus changes.
    if (!ctx.isQuery) {
        // Switching the global contest on calls for the first vault; leaving it on calls for
        // nothing. With it off, the rule is applied again if it was on before, if the mode differs
        // from the one last applied, or if the table of contest 7 was edited. For example, contest
        // 3 to 6 with applied mode 1 gives mode 3 and so Rule, while contest 2 to 3 keeps mode 1
        // and gives None.
        if (c.globalConcurs && !f.globalConcurs)
            p.vault = ApplyPlan::Vault::FirstVault;
        else if (!c.globalConcurs && (f.globalConcurs || p.modeSalt != ctx.appliedVaultMode ||
                                      (c.contest == 7 && ctx.contestTableChanged)))
            p.vault = ApplyPlan::Vault::Rule;
    }
    p.totals = totalsFlag || p.vault != ApplyPlan::Vault::None;

    if (full) {
        // Here a change of contest leads to new ranks only through the vault step, whereas the
        // reduced window below counts the contest itself.
        p.ranks = p.vault != ApplyPlan::Vault::None || totalsFlag || c.ranquinCat != f.ranquinCat ||
                  c.desempat != f.desempat;
        // Finalists follow both their own options and the ranks they are picked from, so a change
        // in either one designates them again, provided qualification is on.
        p.qualify = !ctx.isQuery && c.qualificacio && (qualification || p.ranks);
    } else {
        // The reduced window ranks whenever a ranking option changed.
        p.ranks = c.contest != f.contest || (c.contest == 7 && ctx.contestTableChanged) ||
                  c.globalConcurs != f.globalConcurs || bestTeamDiffers(f, c) ||
                  c.numNotesEquips != f.numNotesEquips || totalsFlag || p.vault != ApplyPlan::Vault::None;
        p.qualify = !ctx.isQuery && c.qualificacio && p.ranks;
    }
    return p;
}

namespace {

// Gives the value to store for a Dades field name, with booleans as 1 or 0 and NomApaAfa cut to
// its first 13 characters.
QVariant dadesValue(const RankingOptionValues& c, const QString& field)
{
    static const QHash<QString, std::function<QVariant(const RankingOptionValues&)>> values{
        {QStringLiteral("NotaEDeduccio"), [](const auto& v) { return QVariant(v.notaEDeduccio ? 1 : 0); }},
        {QStringLiteral("NotaMaximaD"), [](const auto& v) { return QVariant(v.notaMaximaD); }},
        {QStringLiteral("NotaMaximaE"), [](const auto& v) { return QVariant(v.notaMaximaE); }},
        {QStringLiteral("NumNotesEquips"), [](const auto& v) { return QVariant(v.numNotesEquips); }},
        {QStringLiteral("SelNotesEquips"), [](const auto& v) { return QVariant(v.selNotesEquips ? 1 : 0); }},
        {QStringLiteral("NumNotesIndividual"), [](const auto& v) { return QVariant(v.numNotesIndividual); }},
        {QStringLiteral("SelNotesIndividual"), [](const auto& v) { return QVariant(v.selNotesIndividual ? 1 : 0); }},
        {QStringLiteral("Concurs"), [](const auto& v) { return QVariant(v.contest); }},
        {QStringLiteral("RanquinCat"), [](const auto& v) { return QVariant(v.ranquinCat ? 1 : 0); }},
        {QStringLiteral("Desempat"), [](const auto& v) { return QVariant(v.desempat ? 1 : 0); }},
        {QStringLiteral("AgeFig"), [](const auto& v) { return QVariant(v.ageFig ? 1 : 0); }},
        {QStringLiteral("Qualificacio"), [](const auto& v) { return QVariant(v.qualificacio ? 1 : 0); }},
        {QStringLiteral("QInd"), [](const auto& v) { return QVariant(v.qInd); }},
        {QStringLiteral("QIndMax"), [](const auto& v) { return QVariant(v.qIndMax); }},
        {QStringLiteral("QIndRes"), [](const auto& v) { return QVariant(v.qIndRes); }},
        {QStringLiteral("QApa"), [](const auto& v) { return QVariant(v.qApa); }},
        {QStringLiteral("QApaMax"), [](const auto& v) { return QVariant(v.qApaMax); }},
        {QStringLiteral("QApaRes"), [](const auto& v) { return QVariant(v.qApaRes); }},
        {QStringLiteral("QEquip"), [](const auto& v) { return QVariant(v.qEquip); }},
        {QStringLiteral("QAgrupar"), [](const auto& v) { return QVariant(v.qAgrupar ? 1 : 0); }},
        {QStringLiteral("GlobalConcurs"), [](const auto& v) { return QVariant(v.globalConcurs ? 1 : 0); }},
        {QStringLiteral("NomApaAfa"), [](const auto& v) { return QVariant(v.nomApaAfa.left(13)); }},
        {QStringLiteral("ValorApaAfa"), [](const auto& v) { return QVariant(v.valorApaAfa); }},
        {QStringLiteral("NumGm"), [](const auto& v) { return QVariant(v.numGm); }},
        {QStringLiteral("NumNt"), [](const auto& v) { return QVariant(v.numNt); }},
        {QStringLiteral("NumPar"), [](const auto& v) { return QVariant(v.numPar); }},
    };
    // A name without an entry yields an empty std::function, and calling that throws
    // std::bad_function_call. Any field name added in planApply therefore needs an entry in the
    // table above.
    return values.value(field)(c);
}

} // namespace

// Carries out a plan from planApply. Of inForce only the E maximum is used: the stored judges'
// values belong to the old maximum, so they are turned with it even if a new one is being chosen.
// With 10 in force and 9 chosen, 8.5 becomes 1.5, not 0.5.
void executeApply(Database& db, const ApplyPlan& plan, const RankingOptionValues& inForce,
                  const RankingOptionValues& chosen, bool codi2005, const QByteArray& picture, const Progress& progress)
{
    Transaction tx(db);
    // Whether the file is a query is read from its own Model text, which then starts with C. A
    // missing or null Model counts as an ordinary file.
    const bool isQuery = db.scalar(QStringLiteral("SELECT Model FROM Dades ORDER BY ") + Database::storedOrder() + QStringLiteral(" LIMIT 1"))
                             .toString()
                             .startsWith(QLatin1Char('C'));
    // The tie-breaks read the order of passage: a conversion of the judges' values hands it over
    // from its own pass, with only the values they compare.
    std::optional<RotSnapshot> turned;
    // The snapshot is requested only when ranks with tie-breaks will follow on a file that is no
    // query; otherwise a null pointer spares the gathering. Even when requested it can come back
    // empty, and the ranking below allows for that.
    if (plan.convertEScores)
        DeduccioONota(db, inForce.notaMaximaE, codi2005, plan.ranks && chosen.desempat && !isQuery ? &turned : nullptr,
                      chosen.globalConcurs ? RotSnapshot::Gatherer::Holds::Everything
                                           : RotSnapshot::Gatherer::Holds::WithoutVaultFinal);

    QStringList sets;
    QVariantList values;
    const QStringList dades = db.columns(QStringLiteral("Dades"));
    for (const QString& field : plan.dadesFields) {
        if (!dades.contains(field, Qt::CaseInsensitive))
            continue; // a file whose structure does not hold the option
        sets << Database::quoted(field) + QStringLiteral(" = ?");
        values << dadesValue(chosen, field);
    }
    // An empty picture is written as null, which removes the stored one.
    if (plan.writePicture && dades.contains(QStringLiteral("LogoApaAfa"), Qt::CaseInsensitive)) {
        sets << QStringLiteral("LogoApaAfa = ?");
        values << (picture.isEmpty() ? QVariant() : QVariant(picture));
    }
    // The UPDATE has no condition, so every row of Dades receives the options, although only the
    // first stored row is read back.
    if (!sets.isEmpty())
        db.exec(QStringLiteral("UPDATE Dades SET ") + sets.join(QStringLiteral(", ")), values);

    // The results, the ranks and the finalists are worked out on one reading of the gymnasts and
    // written together, each step reading what the one before left in memory.
    if (plan.totals || plan.ranks || plan.qualify) {
        // Only the columns the planned steps need are read. The steps share some of their fields,
        // so each name is added once, compared without regard to case as column names are.
        QStringList columns;
        const auto need = [&](const QStringList& fields) {
            for (const QString& f : fields)
                if (!columns.contains(f, Qt::CaseInsensitive))
                    columns << f;
        };
        if (plan.totals)
            need(recountColumns());
        if (plan.ranks)
            need(individualRankColumns());
        std::optional<QualificationOptions> qualification;
        if (plan.qualify) {
            // This has to come after the UPDATE of Dades: the options are read from the database,
            // and inside the same transaction they are already the new ones.
            qualification = QualificationOptions::read(db);
            need(finalistColumns());
            // The maxima count per club or per federation: the other group is not read.
            columns.removeAll(qualification->perClub ? QStringLiteral("Fed") : QStringLiteral("Club"));
        }
        RowTable gim = RowTable::read(db, QStringLiteral("gim"), columns);
        try {
            if (plan.totals) {
                RecountOptions r;
                r.globalConcurs = chosen.globalConcurs;
                r.modeSalt = plan.modeSalt;
                r.selNotesIndividual = chosen.selNotesIndividual;
                r.numNotesIndividual = chosen.numNotesIndividual;
                r.valorApaAfa = chosen.valorApaAfa;
                // The last argument tells the recount whether the vault has to be worked out again
                // or only the totals.
                recountRows(db, gim, r, plan.vault != ApplyPlan::Vault::None);
            }
            if (plan.ranks) {
                RankingOptions r;
                r.perCategory = chosen.ranquinCat;
                r.tieBreak = chosen.desempat;
                r.vaultFinal = chosen.globalConcurs ? 1 : 0;
                r.addedApparatus = static_cast<qint16>(chosen.valorApaAfa);
                r.isQuery = isQuery;
                // Without a snapshot the ranking gets a null pointer, which happens when nothing
                // was converted or the conversion did not gather the rows.
                rankIndividuals(db, gim, r, progress, turned ? &*turned : nullptr);
            }
            if (plan.qualify)
                designateFinalists(*qualification, gim, static_cast<qint16>(chosen.valorApaAfa));
        } catch (const DbError&) {
            // Database errors go on unchanged, while any other standard exception becomes a
            // DbError with the same text, so the caller has one kind to handle for this stage. An
            // ApplyRefused from the conversion is thrown outside this block and keeps its own
            // type.
            throw;
        } catch (const std::exception& e) {
            throw DbError(DbErrorKind::Other, QString::fromUtf8(e.what()));
        }
        gim.saveInBatches(db);
        // What was worked out here follows the scores as they now stand.
        if (plan.ranks)
            markRanksCurrent(db);
        if (plan.qualify)
            markFinalistsCurrent(db);
    }
    tx.commit();
    // Sent only after the commit, so whoever reacts by reading the tables finds the finished data.
    // All three are announced, whichever of them the plan touched.
    for (const char* table : {"Dades", "gim", "Rot"})
        TableChanges::notify(db, QString::fromLatin1(table));
}

// Brings the program state in line with an applied choice. The contest number is not copied, only
// the mode derived from it.
void copyToState(const RankingOptionValues& c, const ApplyPlan& plan, OptionsWindow window, ProgramState& s)
{
    s.ModeSalt = static_cast<qint16>(plan.modeSalt);
    s.OpcioGlobalConcurs = c.globalConcurs ? 1 : 0;
    s.OpcioSelNotesIndividual = c.selNotesIndividual;
    s.OpcioNumNotesIndividual = static_cast<qint16>(c.numNotesIndividual);
    s.OpcioSelNotesEquips = c.selNotesEquips;
    s.OpcioNumNotesEquips = static_cast<qint16>(c.numNotesEquips);
    s.OpcioNotaMaximaD = static_cast<float>(c.notaMaximaD);
    s.OpcioNotaMaximaE = static_cast<float>(c.notaMaximaE);
    s.OpcioNumGm = static_cast<qint16>(c.numGm);
    s.OpcioNumPar = static_cast<qint16>(c.numPar);
    s.OpcioNumNt = static_cast<qint16>(c.numNt);
    // The options below cannot be changed in the reduced window, so their state stays as it is.
    if (window == OptionsWindow::Reduced)
        return;
    s.OpcioRanquinCat = c.ranquinCat;
    s.OpcioDesempat = c.desempat;
    s.OpcioAgeFig = c.ageFig;
    s.OpcioNotaEDeduccio = c.notaEDeduccio;
    // In a query file the qualification option keeps its value in the program state.
    if (s.EsFitxerConsulta != 1)
        s.OpcioQualificacio = c.qualificacio;
    s.OpcioValorApaAfa = static_cast<qint16>(c.valorApaAfa);
}

// Saves the qualification counts as text for later use as defaults. The key names differ from the
// Dades fields: qEquip goes under CbQFed and qAgrupar under OpFed. Whether qualification is on is
// not saved.
void writeQualificationDefaults(const RankingOptionValues& c)
{
    const QString section = QStringLiteral("Preferencies");
    const QList<std::pair<const char*, int>> counts = {{"CbQInd", c.qInd},       {"CbQIndMax", c.qIndMax},
                                                       {"CbQIndRes", c.qIndRes}, {"CbQApa", c.qApa},
                                                       {"CbQApaMax", c.qApaMax}, {"CbQApaRes", c.qApaRes},
                                                       {"CbQFed", c.qEquip}};
    for (const auto& [key, value] : counts)
        Settings::set(section, QString::fromLatin1(key), QString::number(value));
    Settings::set(section, QStringLiteral("OpFed"), c.qAgrupar ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {

// The E judge fields: the first vault's (every row) and the second vault's (vault rows only).
QStringList judgeFields(const char* pattern)
{
    QStringList fields;
    // The pattern's %1 becomes the judge's number, so J%1EXE gives J1EXE to J6EXE.
    for (int i = 1; i <= 6; ++i)
        fields << QString::fromLatin1(pattern).arg(i);
    return fields;
}

} // namespace

// Replaces each E judge value by the maximum minus that value. The same subtraction serves both
// directions: with a maximum of 10, 8.5 becomes 1.5 and 1.5 becomes 8.5. Running it twice would
// undo the change, so it must run once per switch of the option. turnedRows may be null; if given,
// it is filled only when the single-statement path can gather the rows.
int DeduccioONota(Database& db, double maximumE, bool codi2005, std::optional<RotSnapshot>* turnedRows,
                  RotSnapshot::Gatherer::Holds holds)
{
    // Emptied before any early return, so the caller cannot take rows from a previous run for
    // those of this one.
    if (turnedRows)
        turnedRows->reset();
    // If no row of Rot has a total, the judges' values are left alone and the result is 0.
    if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Rot WHERE TOTAL IS NOT NULL)")).toInt() == 0)
        return 0;
    const Milli maximum = toMilli(maximumE);
    // A judge's value turned into the other form; none for a blank text or one that is no
    // number, which stay as they are.
    const auto turn = [maximum, codi2005](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return std::nullopt;
        const std::optional<Milli> value = parseScore(text);
        if (!value)
            return std::nullopt;
        const Milli other = maximum - *value;
        // A value above the maximum gives a negative number, such as -0.5 for 10.5 out of 10. It
        // is returned before the validation, so it cannot cause a refusal.
        if (other < 0)
            return formatResult(other); // reads back as the same number
        const CheckedScore checked = ValidarValorNota(formatResult(other), codi2005);
        // One refused value ends the whole conversion with the validator's title and text, rather
        // than leaving some values in the old form and some in the new.
        if (checked.refused())
            throw ApplyRefused(checked.message->title, checked.message->text);
        return checked.text;
    };
    const QStringList first = judgeFields("J%1EXE"), second = judgeFields("J%1EXE2");

    if (TextMapping::available(db)) {
        // One statement turns the whole table: the first vault's fields on every row, the second
        // vault's on vault rows only. A refused value stops it before anything is kept.
        const QStringList stored = db.columns(QStringLiteral("Rot"));
        const bool hasApparatus = stored.contains(QStringLiteral("Aparell"), Qt::CaseInsensitive);
        // A vault row: an apparatus whose leading number is 1 (1, 1.5, "1a"). A number is
        // compared as it is; only a text (any text is above every number) is read for its
        // leading number. The engine works out both sides of an AND where a value is wanted, so
        // the text's branch alone asks for it.
        const QString number = Database::leadingNumber(QStringLiteral("Aparell"));
        // Traced through: 1.5 takes the ELSE branch and gives 1, and 2 gives 0 there. The text
        // "1a" takes the first branch, fails the direct comparison with 2, and gives 1 through its
        // leading number. A null Aparell also reaches the ELSE branch, where COALESCE makes it 0.
        const QString vault = QStringLiteral("CASE WHEN Aparell >= '' THEN COALESCE((Aparell >= 1 AND Aparell < 2) OR (") +
                              number + QStringLiteral(" >= 1 AND ") + number +
                              QStringLiteral(" < 2), 0) ELSE COALESCE(Aparell >= 1 AND Aparell < 2, 0) END");
        QStringList sets, anyFirst, anySecond;
        for (const QString& f : first)
            if (stored.contains(f, Qt::CaseInsensitive)) {
                const QString q = Database::quoted(f);
                sets << q + QStringLiteral(" = mapped(") + q + QLatin1Char(')');
                anyFirst << q;
            }
        // A second vault's value is left as it is on any other row; an apparatus stored as the
        // whole number 1 is told a vault row at once.
        if (hasApparatus)
            for (const QString& f : second)
                if (stored.contains(f, Qt::CaseInsensitive)) {
                    // CASE stops at the first branch that holds, so the cheap tests for null and
                    // for a plain 1 come before the long vault expression.
                    const QString q = Database::quoted(f);
                    sets << q + QStringLiteral(" = CASE WHEN ") + q +
                                QStringLiteral(" IS NULL THEN NULL WHEN Aparell = 1 OR ") + vault +
                                QStringLiteral(" THEN mapped(") + q + QStringLiteral(") ELSE ") + q + QStringLiteral(" END");
                    anySecond << q;
                }
        int replaced = 0;
        if (!sets.isEmpty()) {
            // The rows with a value to turn, told at the first value found (the watch below asks
            // for the condition as a value, which would otherwise be worked out whole).
            const auto anyOf = [](const QStringList& fields) -> QString {
                // Engines such as SQLite do not accept coalesce with a single argument, so a lone
                // field is used by itself.
                if (fields.size() == 1)
                    return fields.front();
                return QStringLiteral("coalesce(") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
            };
            // A row with any first vault value qualifies at once. One with only second vault
            // values qualifies just when it is a vault row, since its values would otherwise be
            // written back unchanged.
            QString condition = QStringLiteral("CASE");
            if (!anyFirst.isEmpty())
                condition += QStringLiteral(" WHEN ") + anyOf(anyFirst) + QStringLiteral(" IS NOT NULL THEN 1");
            if (!anySecond.isEmpty())
                condition += QStringLiteral(" WHEN ") + anyOf(anySecond) +
                             QStringLiteral(" IS NOT NULL THEN (Aparell = 1 OR ") + vault + QLatin1Char(')');
            condition += QStringLiteral(" ELSE 0 END");
            const QString update =
                QStringLiteral("UPDATE Rot SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ");
            // The statement looks at every row: it reads the order of passage for the tie-breaks
            // on its way (the values they read are not turned).
            const bool gather = turnedRows && hasApparatus &&
                                std::all_of(RotSnapshot::Gatherer::fields().begin(), RotSnapshot::Gatherer::fields().end(),
                                            [&](const QString& f) { return stored.contains(f, Qt::CaseInsensitive); });
            TextMapping mapping(db, turn);
            Transaction tx(db);
            if (gather) {
                RotSnapshot::Gatherer gatherer(holds);
                gatherer.reserve(
                    static_cast<size_t>(db.scalar(QStringLiteral("SELECT count(*) FROM Rot")).toLongLong()));
                // The condition is handed to watched() together with the gatherer's columns, so
                // the callback also sees the rows that have nothing to turn. The tie-breaks need
                // those rows too.
                mapping.run(update + QStringLiteral("watched(") + condition + QStringLiteral(", ") + gatherer.columns() +
                                QLatin1Char(')'),
                            {}, [&](RowValues& row) { gatherer.take(row); });
                *turnedRows = gatherer.finish();
            } else {
                mapping.run(update + condition);
            }
            tx.commit();
            replaced = mapping.replaced();
        }
        return replaced;
    }

    // Row by row (on a server): each distinct text is turned once.
    RowTable rows = RowTable::read(db, QStringLiteral("Rot"), QStringList{QStringLiteral("Aparell")} + first + second,
                                   {}, QStringLiteral("Num, Aparell"));
    // Texts that must stay as they are are remembered as well, as empty entries, so they are not
    // parsed again either.
    QHash<QString, std::optional<QString>> turned;
    int changed = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const bool vault = valWhole<int>(rows.text(r, 0)) == 1;
        // Column 0 is Aparell, 1 to 6 are the first vault's judges and 7 to 12 the second's,
        // following the order of the column list above. Changing that list means changing these
        // limits.
        const int last = vault ? 12 : 6;
        for (int c = 1; c <= last; ++c) {
            if (rows.isNull(r, c))
                continue;
            const QString text = rows.text(r, c);
            auto known = turned.constFind(text);
            if (known == turned.cend())
                known = turned.insert(text, turn(text));
            if (!*known)
                continue;
            // Counts cells, not distinct texts: two cells holding 8.5 add 2 although turn ran
            // once.
            rows.set(r, c, **known);
            ++changed;
        }
    }
    // Saving comes after the loop, so a refusal thrown by turn leaves the table as it was.
    rows.save(db);
    return changed;
}

} // namespace kta
