/*
 * Writes the tablets' score records into the open rows of the "Rot" table and validates the
 * performances they complete. importResult parses the batch, loads the rows once into slots_, lets
 * handle store each record and only then passes the completed performances to validate. slots_ is
 * a snapshot for matching; each write reads the open row again in its own transaction, and
 * markValidated carries rows marked not scored back into the snapshot. ApparatusFollower works on
 * the other side: at each tick it reloads the performance on the desk and decides whether to
 * recompute, validate or move on.
 */
#include "network/tablet_import.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "network/network_texts.h"
#include "scoring/score_checks.h"

#include <QDebug>
#include <algorithm>

namespace kta {

namespace {

const QString RotTable = QStringLiteral("Rot");

QString skippedLine(const QString& record, const QString& why)
{
    QString shown = record;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return Texts::get(netText::RecordSkipped) + QStringLiteral(": ") + shown + QStringLiteral(" - ") + why;
}

// A record left out: told in the report and logged.
void skip(TabletImportReport& report, const QString& record, const QString& why)
{
    report.skipped << skippedLine(record, why);
    qWarning().noquote() << report.skipped.back();
}

} // namespace

// Builds the column name from function, judge and vault: judge 3 on a second vault gives "J3EXE2".
// The empty name, for Other and for an element count of a second vault, makes handle drop the
// record without a report.
QString tabletTargetField(const ScoreRecord& r)
{
    const QString two = r.secondVault() ? QStringLiteral("2") : QString();
    switch (r.function) {
    case ScoreRecord::Function::D1:
        return QStringLiteral("EXPEXE") + two;
    case ScoreRecord::Function::E:
        return QStringLiteral("J%1EXE").arg(r.judge) + two;
    case ScoreRecord::Function::P:
        return QStringLiteral("PANAL") + two;
    case ScoreRecord::Function::Elem:
        return r.secondVault() ? QString() : QStringLiteral("EXEELE");
    case ScoreRecord::Function::Other:
        break;
    }
    return {};
}

// Compares the row with the judges entered for the apparatus: with a D judge and four E judges,
// the D value and the first four E values must be filled. Penalty and element count are not waited
// for. With neither D nor E judges entered the row never counts as complete, since nothing tells
// what to wait for.
bool tabletRowComplete(const EntryValues& values, bool secondVault, int d1Present, int eJudges)
{
    const bool d1 = d1Present > 0;
    const int judges = std::clamp(eJudges, 0, 6);
    if (!d1 && judges == 0)
        return false;
    const ScoreRow& row = values.rows[secondVault ? 1 : 0];
    if (d1 && row.d.isEmpty())
        return false;
    for (int i = 0; i < judges; ++i)
        if (row.e[static_cast<size_t>(i)].isEmpty())
            return false;
    return true;
}

TabletValueCheck checkTabletValue(const ScoreRecord& record, const ScoringOptions& options)
{
    TabletValueCheck out;
    QString value = record.valor;
    // Read from the value as sent, so the limits below apply before a deduction is turned into a
    // score.
    const ReadNumber number = ReadNumber::read(value);
    auto above = [&](int text, Milli limit) {
        out.refusal = Texts::get(text).arg(formatEntry(limit));
        return out;
    };
    switch (record.function) {
    case ScoreRecord::Function::D1:
        // A maximum of 0 means that D has no upper limit.
        if (options.notaMaximaD != 0 && number.compare(options.notaMaximaD) > 0)
            return above(netText::AboveMaximumD, options.notaMaximaD);
        break;
    case ScoreRecord::Function::E:
        if (number.compare(options.notaMaximaE) > 0)
            return above(netText::AboveMaximumE, options.notaMaximaE);
        if (options.convertsDeduction())
            value = deductionToScore(value, options.notaMaximaE);
        break;
    case ScoreRecord::Function::P:
        if (number.compare(MaxTabletPenalty) > 0)
            return above(netText::AboveMaximumPenalty, MaxTabletPenalty);
        break;
    case ScoreRecord::Function::Elem:
    case ScoreRecord::Function::Other:
        // These two skip the typed-value checks and keep their text; handle applies its own range
        // to element counts.
        out.text = value;
        return out;
    }
    // D, E and penalty values end here. The text stored is the one this check gives back, not
    // necessarily the one sent.
    const CheckedScore checked = ValidarValorNota(value, options.codi2005);
    if (checked.refused())
        out.refusal = checked.message->text;
    else
        out.text = checked.text;
    return out;
}

QString refusedValuesText(const TabletImportReport& report)
{
    if (report.refused.isEmpty())
        return {};
    return Texts::get(netText::RefusedValues) + QStringLiteral("\t\n\n") + report.refused.join(QLatin1Char('\n'));
}

TabletImport::TabletImport(Database& db, ProgramState& state, const StationOptions& station)
    : db_(db), state_(state), station_(station), scoring_(ScoringOptions::fromState(state))
{
    // Overrides what fromState read: deductions are converted only when the station asks for it
    // and OpcioCodi2005 is off.
    scoring_.convertirDeduccio = station.convertirDeduccio && !state.OpcioCodi2005;
    // The validations started here are the server's: the whole jury, every apparatus (also those
    // this computer hides from its own scoring), no question.
    station_.modeJurat = 0;
    station_.solicitarVerificar = false;
    // Copied before the next line clears the original, because validate still needs to know which
    // apparatus are hidden here to choose its route.
    hiddenHere_ = station_.ocult;
    station_.ocult = {};
}

TabletImportReport TabletImport::ImportarNotesServeiWeb(WebServiceClient& service, bool all)
{
    return importResult(service.DemanarNotesServeiWeb(all));
}

TabletImportReport TabletImport::importResult(const QString& result)
{
    TabletImportReport report;
    const ScoreRecords read = parseScoreRecords(result);
    for (const RefusedRecord& r : read.refused) {
        skip(report, r.text, Texts::get(r.reason));
    }
    if (read.records.empty())
        return report;
    // The records are matched with the performances read once, so that records for unknown or
    // validated performances cost no query: a batch costs what it writes.
    try {
        readSlots();
    } catch (const DbError& e) {
        // When the rows cannot be read, each parsed record is reported with the database's
        // message, so no value of the batch disappears silently.
        for (const ScoreRecord& record : read.records)
            skip(report, record.text, e.message());
        return report;
    }
    // Every value of the batch is stored before any performance is validated: a penalty or an
    // element count that comes after the last judge's value in the same batch still counts.
    std::vector<Completed> complete;
    for (const ScoreRecord& record : read.records) {
        // Caught per record: a database error costs that one value and the loop goes on with the
        // next.
        try {
            handle(record, report, complete);
        } catch (const DbError& e) {
            skip(report, record.text, e.message());
        }
    }
    for (const Completed& c : complete) {
        try {
            // A later record of the batch may have marked it not scored.
            const std::optional<Target> now = targetRow(c.record);
            // The row is looked up afresh, and the first open one may by now be another row of the
            // same gymnast and apparatus; only the row that was completed is validated.
            if (now && now->key == c.target.key)
                validate(c.record, *now, report);
        } catch (const DbError& e) {
            skip(report, c.record.text, e.message());
        }
    }
    // Unknown performances get no line of their own in the report's skipped list, only this count
    // in the log.
    if (report.unknown > 0)
        qWarning().noquote() << "Tablet values for performances the order of passage does not hold:" << report.unknown;
    return report;
}

namespace {

// The rows a record may still change: not validated, and for a value of the first vault (or of
// a single exercise) not past its first vault either.
SqlCondition openRows(const ScoreRecord& record)
{
    // NULL is tested explicitly, because in SQL "NULL <> 1" is not true and rows with no Control
    // yet would be left out.
    return {record.secondVault()
                ? QStringLiteral("Num = ? AND Aparell = ? AND (Control IS NULL OR Control <> 1)")
                : QStringLiteral("Num = ? AND Aparell = ? AND (Control IS NULL OR (Control <> 1 AND Control <> 2))"),
            {record.num, record.aparell}};
}

// The same rule as openRows, applied to the snapshot, where NULL was read as 0; the two must
// change together. Control 1 closes a row to everything, 2 only to values of the first vault.
bool opensTo(const ScoreRecord& record, int control)
{
    return control != 1 && (record.secondVault() || control != 2);
}

// The largest gymnast number a record can carry (fifteen digits).
constexpr qint64 MaxRecordNumber = 999'999'999'999'999;

// Packs both numbers into one key: gymnast 12 on apparatus 3 gives 99, on apparatus 4 gives 100.
// readSlots admits only apparatus 1 to 4, which stay below the factor 8, and the fifteen-digit
// limit keeps the product far inside 64 bits.
qint64 performanceCode(qint64 num, int aparell) { return num * 8 + aparell; }

} // namespace

// The database's counterpart of match: the first row in order of passage that the record may still
// change, or nothing.
std::optional<TabletImport::Target> TabletImport::targetRow(const ScoreRecord& record)
{
    const RowTable t = RowTable::read(db_, RotTable, {QStringLiteral("OrdrePas")}, openRows(record),
                                      QStringLiteral("\"OrdrePas\""));
    if (t.size() == 0)
        return std::nullopt;
    Target target;
    target.key = t.key(0);
    if (!t.isNull(0, 0))
        target.ordrepas = t.value(0, 0).toLongLong();
    return target;
}

void TabletImport::readSlots()
{
    // Cleared first, so that a failed read cannot leave an earlier batch's rows to be matched.
    slots_.clear();
    const RowTable t = RowTable::read(
        db_, RotTable, {QStringLiteral("Num"), QStringLiteral("Aparell"), QStringLiteral("OrdrePas"), QStringLiteral("Control")},
        {QStringLiteral("Aparell >= 1 AND Aparell <= 4 AND Num IS NOT NULL"), {}}, QStringLiteral("\"OrdrePas\""));
    for (int r = 0; r < t.size(); ++r) {
        bool ok = false;
        const qint64 num = t.value(r, 0).toLongLong(&ok);
        const int aparell = t.value(r, 1).toInt();
        if (!ok || num < 0 || num > MaxRecordNumber || aparell < 1 || aparell > 4)
            continue; // no record can name it
        Slot slot;
        slot.target.key = t.key(r);
        if (!t.isNull(r, 2))
            slot.target.ordrepas = t.value(r, 2).toLongLong();
        slot.control = t.isNull(r, 3) ? 0 : t.value(r, 3).toInt();
        // The rows come sorted by OrdrePas, so each list keeps the order of passage and match can
        // take the first open slot.
        slots_[performanceCode(num, aparell)].push_back(slot);
    }
}

// Gives the first open slot, or the reason there is none. An unset reason means the performance is
// not in the order of passage at all, which handle counts as unknown. If a slot stands at Control
// 2, the reason names the first vault rather than a full validation.
TabletImport::Match TabletImport::match(const ScoreRecord& record) const
{
    Match m;
    const auto found = slots_.find(performanceCode(record.num, record.aparell));
    if (found == slots_.end())
        return m;
    bool firstVaultDone = false;
    for (const Slot& slot : found->second) {
        if (opensTo(record, slot.control)) {
            m.target = slot.target;
            return m;
        }
        firstVaultDone = firstVaultDone || slot.control == 2;
    }
    m.reason = firstVaultDone ? netText::FirstVaultValidated : netText::AlreadyValidated;
    return m;
}

// Changes only the snapshot, so that later records of the same batch find the row closed.
void TabletImport::markValidated(const ScoreRecord& record, qint64 key)
{
    const auto found = slots_.find(performanceCode(record.num, record.aparell));
    if (found == slots_.end())
        return;
    for (Slot& slot : found->second)
        if (slot.target.key == key)
            slot.control = 1;
}

void TabletImport::handle(const ScoreRecord& record, TabletImportReport& report, std::vector<Completed>& complete)
{
    // Queues a row once per vault: further values for a row already complete add nothing, while
    // its first and second vault are separate entries. The record queued first is the one validate
    // works with.
    auto toValidate = [&complete](const ScoreRecord& r, const Target& t) {
        for (const Completed& c : complete)
            if (c.target.key == t.key && c.record.secondVault() == r.secondVault())
                return;
        complete.push_back({r, t});
    };
    const Match m = match(record);
    if (!m.target) {
        ++report.noRow;
        if (m.reason == 0)
            ++report.unknown;
        else
            skip(report, record.text, Texts::get(m.reason));
        return;
    }
    const Target* target = &*m.target;

    if (record.notScored()) {
        // A second vault not scored writes nothing here; the row is queued for validation with the
        // values it holds.
        if (record.secondVault()) {
            toValidate(record, *target);
            return;
        }
        Transaction tx(db_);
        RowTable t = RowTable::read(
            db_, RotTable, {QStringLiteral("NoPuntuar"), QStringLiteral("Veri"), QStringLiteral("Control")},
            openRows(record));
        const int r = t.rowOfKey(target->key);
        // The row may have been closed since the snapshot was taken. It then counts as having no
        // row, and the function returns before anything is written.
        if (r < 0) {
            ++report.noRow;
            return;
        }
        t.set(r, 0, 1);
        // Veri is the flag ApparatusFollower::tick looks for: the apparatus computer showing this
        // performance resets it and moves on. Control, set next, closes the row to later records.
        t.set(r, 1, 1);
        t.set(r, 2, 1);
        t.saveRow(db_, r);
        tx.commit();
        markValidated(record, target->key);
        ++report.notScored;
        TableChanges::notify(db_, RotTable);
        return;
    }

    const QString field = tabletTargetField(record);
    if (field.isEmpty())
        return; // a function stored nowhere

    if (record.function == ScoreRecord::Function::Elem) {
        const double count = record.valor.toDouble();
        // Accepts counts above 0 and below 7; "0", "7" or a text that is no number (read as 0) is
        // dropped without a report. The negated form also rejects NaN.
        if (!(count > 0 && count < 7))
            return;
    }
    // A value for an E judge the apparatus's panel has not would sit in a box the entry panel does
    // not show and still count in the E mean. Where no judge is entered the panel is not known.
    if (record.function == ScoreRecord::Function::E && record.aparell >= 1 && record.aparell <= 4) {
        const auto& census = state_.CensJutges[static_cast<size_t>(record.aparell)];
        const bool panelKnown = census[0] > 0 || census[1] > 0 || census[2] > 0;
        // With census[2] at 4, a value from judge 5 is refused and one from judge 4 goes on.
        if (panelKnown && record.judge > census[2]) {
            skip(report, record.text, Texts::get(netText::NoSuchEJudge).arg(record.judge));
            // skip() has just appended the line, so back() is this record's; refused repeats it
            // for refusedValuesText.
            report.refused << report.skipped.back();
            return;
        }
    }
    // The checks of a typed value: a refused value is told and nothing is stored for it.
    const TabletValueCheck checked = checkTabletValue(record, scoring_);
    if (checked.refused()) {
        skip(report, record.text, checked.refusal);
        report.refused << report.skipped.back();
        return;
    }
    const QString value = checked.text;

    {
        Transaction tx(db_);
        // Only the target column is loaded, so saving the row does not carry old copies of the
        // other judges' values.
        RowTable t = RowTable::read(db_, RotTable, {field}, openRows(record));
        const int r = t.rowOfKey(target->key);
        if (r < 0) {
            ++report.noRow;
            return;
        }
        // An empty text is stored as NULL, not as an empty string.
        t.set(r, 0, value.isEmpty() ? QVariant() : QVariant(value));
        t.saveRow(db_, r);
        tx.commit();
    }
    ++report.stored;
    TableChanges::notify(db_, RotTable);

    // Below 2 the value is only stored; its row is not checked for completeness or queued.
    if (state_.OpcioXarxaMobil < 2)
        return;
    // The row as it stands now, with the values of every judge.
    const RowTable row = RowTable::read(db_, RotTable, EntryValues::fields(),
                                        {QStringLiteral("Num = ? AND Aparell = ?"), {record.num, record.aparell}});
    const int r = row.rowOfKey(target->key);
    if (r < 0)
        return;
    EntryValues values;
    for (int f = 0; f < EntryValues::fields().size(); ++f)
        values.at(f) = row.text(r, f);
    const int a = record.aparell;
    const auto& census = state_.CensJutges[static_cast<size_t>(a)];
    // Judged for the record's own vault only, so a complete first vault is queued while the second
    // is still empty.
    if (tabletRowComplete(values, record.secondVault(), census[0], census[2]))
        toValidate(record, *target);
}

// Takes one of two routes: the validator callback when it is set and the apparatus is not hidden
// here, otherwise a local ScoreDesk with the station settings prepared in the constructor. Either
// way the result is counted and a return to pending is passed on, but the validated callback is
// called only for the local route.
void TabletImport::validate(const ScoreRecord& record, const Target& target, TabletImportReport& report)
{
    const CallRequest call(QString::number(record.num), record.aparell + 6, target.ordrepas);
    std::optional<ValidationResult> v;
    const bool byValidator = validator && !(record.aparell >= 1 && record.aparell <= 4 &&
                                            hiddenHere_[static_cast<size_t>(record.aparell)]);
    if (byValidator) {
        v = validator(call, target.key);
    } else {
        ScoreDesk desk(db_, state_);
        desk.setStation(station_);
        desk.setScoring(scoring_);
        desk.setHasClone(static_cast<bool>(cloneCopy));
        desk.setCloneCopy(cloneCopy);
        desk.call(call);
        // The call may bring up another performance than the one completed. It is then not
        // validated, v stays empty and the record is reported below.
        if (desk.hasPerformance() && desk.performance().key == target.key) {
            v = desk.validateForServer();
            if ((v->validated || v->kind == ValidationResult::Kind::FirstVault) && validatedHere && desk.hasPerformance())
                validatedHere(desk.performance().key, desk.performance().control);
        }
    }
    if (!v) {
        skip(report, record.text, Texts::get(netText::NoPerformance));
        return;
    }
    // A first vault counts here as well, so a performance with two vaults can add two to the
    // count.
    if (v->kind == ValidationResult::Kind::Stored || v->kind == ValidationResult::Kind::FirstVault)
        ++report.validated;
    if (v->returnedToPending && returnedToPending)
        returnedToPending(target.key, record.num, record.aparell);
    if (validated && !byValidator)
        validated(record.num, record.aparell, *v);
}

// --- The apparatus computer ---

ApparatusFollower::Step ApparatusFollower::tick(ScoreDesk& desk, float xarxaMobil)
{
    Step step;
    if (!desk.hasPerformance())
        return step;
    step.redisplay = desk.reloadFromFile();
    const Performance& p = desk.performance();
    if (p.veri) {
        try {
            Transaction tx(db_);
            RowTable t = RowTable::read(db_, RotTable, {QStringLiteral("Veri")},
                                        {QStringLiteral("Num = ?"), {p.num}});
            const int r = t.rowOfKey(p.key);
            if (r >= 0) {
                t.set(r, 0, 0);
                t.saveRow(db_, r);
            }
            tx.commit();
        } catch (const DbError&) {
            // Logged only, and the desk still moves on: failing to reset the flag does not hold up
            // the apparatus.
            reportFailure(QStringLiteral("ApparatusFollower::tick"), FailureReport::LogOnly);
        }
        desk.setNotaModificada(false);
        step.move = desk.walk();
        step.focus = BoxId::d(0);
        // The remembered state belonged to the performance just left.
        firstInProgress_ = false;
        return step;
    }
    if (!desk.notaModificada())
        return step;
    // Copied now, because p refers to the desk's own performance, which the calls below may
    // change.
    const int control = p.control;
    if (xarxaMobil >= 2) {
        if (control == 0) {
            // Remembers that the first vault was being scored, so the first changed tick at
            // Control 2 recomputes that vault once more. Changed ticks at Control 0, 2, 2
            // recompute vaults 0, 0, 1.
            firstInProgress_ = true;
            desk.recompute(0);
        } else if (control == 1) {
            // The server validated it: its score stands, also in a box changed here meanwhile,
            // and the totals are those of the values as stored, as the server computed them. The
            // countdown stands over the score it validated and the validation here completes it.
            desk.takeStoredRow();
            desk.recompute(0);
            if (p.dosSalts)
                desk.recompute(1);
            if (countdown)
                countdown();
            desk.setNotaModificada(true);
            step.validation = desk.validate();
            firstInProgress_ = false;
        } else if (control == 2) {
            if (firstInProgress_) {
                firstInProgress_ = false;
                desk.recompute(0);
            } else {
                desk.recompute(1);
            }
        }
    } else if (control == 0) {
        // Below 2 the score is only recomputed and the focus goes to the total of the vault in
        // progress; at Control 1 there is nothing but the redisplay.
        desk.recompute(0);
        step.focus = BoxId::total(0);
    } else if (control == 2) {
        desk.recompute(1);
        step.focus = BoxId::total(1);
    }
    step.redisplay = true;
    return step;
}

} // namespace kta
