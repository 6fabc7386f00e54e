#include "scoring/score_desk.h"

#include "common/common_texts.h"
#include "common/database.h"
#include "common/errorlog.h"
#include "common/failure_guard.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_table.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "ranking/individual_ranks.h"
#include "ranking/two_vaults.h"
#include "scoring/gymnast_results.h"
#include "scoring/score_log.h"
#include "scoring/shared_ranks.h"
#include "scoring/scoring_texts.h"

#include <QDateTime>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace kta {

namespace {

const QString RotTable = QStringLiteral("Rot");
const QString GimTable = QStringLiteral("gim");

// Whether the jury of the apparatus (1 to 4) has a D-1 judge, the one who gives the D.
bool juryHasD1(const ProgramState& state, int aparell)
{
    return aparell >= 1 && aparell <= 4 && state.CensJutges[static_cast<size_t>(aparell)][0] != 0;
}

const QStringList& rotIdentity()
{
    static const QStringList c = {QStringLiteral("Subdivisio"), QStringLiteral("Rotacio"),   QStringLiteral("Aparell"),
                                  QStringLiteral("OrdrePas"),   QStringLiteral("Num"),       QStringLiteral("Nom"),
                                  QStringLiteral("Club"),       QStringLiteral("Categoria"), QStringLiteral("Grup"),
                                  QStringLiteral("Control"),    QStringLiteral("NoPuntuar"), QStringLiteral("DosSalts"),
                                  QStringLiteral("Veri"),       QStringLiteral("NumCon")};
    return c;
}

const QStringList& rotColumns()
{
    static const QStringList c = rotIdentity() + EntryValues::fields();
    return c;
}

const QStringList& gimColumns()
{
    static const QStringList c = {QStringLiteral("Salt1"),     QStringLiteral("Salt2"),      QStringLiteral("Parale"),
                                  QStringLiteral("Barra"),     QStringLiteral("Terra"),      QStringLiteral("Total"),
                                  QStringLiteral("TotalSalt"), QStringLiteral("TotalSalt2"), QStringLiteral("ApaAfaT"),
                                  QStringLiteral("Categoria"), QStringLiteral("DosSalts"),   QStringLiteral("cognoms")};
    return c;
}

bool yes(const QVariant& v) { return !isNullValue(v) && v.toLongLong() != 0; }

// A box's text as stored: Null for an empty box.
QVariant stored(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

SqlCondition gymnastRows(qint64 num) { return {QStringLiteral("Num = ? AND Aparell < 5"), {num}}; }

Performance performanceOf(const RowTable& t, int r)
{
    Performance p;
    auto v = [&](const char* name) { return t.value(r, t.column(QString::fromLatin1(name))); };
    p.key = t.key(r);
    const QVariant sub = v("Subdivisio");
    if (!isNullValue(sub))
        p.subdivisio = sub.toInt();
    p.rotacio = v("Rotacio").toString();
    p.aparell = v("Aparell").toInt();
    const QVariant op = v("OrdrePas");
    if (!isNullValue(op))
        p.ordrepas = op.toLongLong();
    p.num = v("Num").toLongLong();
    p.nom = v("Nom").toString();
    p.club = v("Club").toString();
    p.categoria = v("Categoria").toString();
    p.grup = v("Grup").toString();
    p.control = v("Control").toInt();
    p.noPuntuar = yes(v("NoPuntuar"));
    p.dosSalts = yes(v("DosSalts"));
    p.veri = yes(v("Veri"));
    const QVariant nc = v("NumCon");
    if (!isNullValue(nc))
        p.numCon = nc.toLongLong();
    const QStringList& f = EntryValues::fields();
    for (int i = 0; i < f.size(); ++i)
        p.values.at(i) = t.value(r, t.column(f[i])).toString();
    return p;
}

std::optional<GymnastRow> readGymnastRow(Database& db, qint64 num)
{
    const RowTable t = RowTable::read(db, GimTable, gimColumns(), {QStringLiteral("Dorsal = ?"), {num}});
    if (t.size() == 0)
        return std::nullopt;
    GymnastRow g;
    g.key = t.key(0);
    auto text = [&](int c) { return t.text(0, c); };
    g.salt1 = text(0);
    g.salt2 = text(1);
    g.parale = text(2);
    g.barra = text(3);
    g.terra = text(4);
    g.total = text(5);
    g.totalSalt = text(6);
    g.totalSalt2 = text(7);
    g.apaAfaT = text(8);
    g.categoria = text(9);
    g.dosSalts = yes(t.value(0, 10));
    g.nom = text(11);
    return g;
}

// The apparatus handled here as a condition on Rot's Aparell.
// The passage is read in OrdrePas order: the unary "+" keeps SQLite from choosing the apparatus
// index for these terms, so that the index on OrdrePas serves the order (and LIMIT stops early).
const QString PerformancesOnly = QStringLiteral("+Aparell < 5");

SqlCondition handledApparatus(const StationOptions& station)
{
    QStringList marks;
    QVariantList values;
    for (int a = 1; a <= 4; ++a)
        if (!station.hidden(a)) {
            marks << QStringLiteral("?");
            values << a;
        }
    if (marks.isEmpty())
        return {QStringLiteral("0 = 1"), {}};
    return {QStringLiteral("+Aparell IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'), values};
}

struct Passage {
    qint64 key = 0;
    qint64 num = 0;
    std::optional<qint64> ordrepas;
    int aparell = 0;
    int control = 0;
};

// The performances of the order of passage on the apparatus handled here, in order of passage.
// withRests: without hidden apparatus the rest rows come too (the first and last jumps).
std::vector<Passage> readPassage(Database& db, const StationOptions& station, bool withRests)
{
    SqlCondition c;
    if (station.anyHidden())
        c = handledApparatus(station);
    else if (!withRests)
        c = {PerformancesOnly, {}};
    const RowTable t = RowTable::read(
        db, RotTable,
        {QStringLiteral("Num"), QStringLiteral("OrdrePas"), QStringLiteral("Aparell"), QStringLiteral("Control")}, c,
        QStringLiteral("\"OrdrePas\""));
    std::vector<Passage> out;
    out.reserve(static_cast<size_t>(t.size()));
    for (int r = 0; r < t.size(); ++r) {
        Passage p;
        p.key = t.key(r);
        p.num = t.value(r, 0).toLongLong();
        if (!isNullValue(t.value(r, 1)))
            p.ordrepas = t.value(r, 1).toLongLong();
        p.aparell = t.value(r, 2).toInt();
        p.control = t.value(r, 3).toInt();
        out.push_back(p);
    }
    return out;
}

// "09.500" shows "9.500", " 09.800" shows "9.800", " 0" shows nothing.
QString withoutLeadingZero(QString text)
{
    if (text.startsWith(QLatin1String(" 0")))
        return text.mid(2);
    if (text.size() > 1 && text.startsWith(QLatin1Char('0')))
        return text.mid(1);
    return text;
}

QString eLabel(const QString& d, const QString& totalExe, bool ageFig)
{
    const Milli dv = ReadNumber::read(d).rounded();
    const Milli tv = ReadNumber::read(totalExe).rounded();
    return formatEntry(ageFig ? dv - tv : tv - dv);
}

bool anyFilled(const std::array<QString, 6>& e)
{
    return std::any_of(e.begin(), e.end(), [](const QString& s) { return !s.isEmpty(); });
}

// The performance's own row, read inside the caller's transaction.
std::pair<RowTable, int> storedRow(Database& db, const Performance& p, const QStringList& columns)
{
    RowTable t = RowTable::read(db, RotTable, columns, gymnastRows(p.num));
    const int r = t.rowOfKey(p.key);
    if (r < 0)
        throw DbError(DbErrorKind::NotFound, Texts::get(text::PerformanceLeftOrder));
    return {std::move(t), r};
}

// TOTALEXE, TOTAL and their second-vault twins: computed, never typed.
bool isComputedField(int field)
{
    const QString& name = EntryValues::fields()[field];
    return name.startsWith(QLatin1String("TOTAL"));
}

void showError(const QString& title, const QString& text) { Prompter::current().error(title, text); }

// A write the file refused: a line in the organizer's error log under the operation that asked
// (for the support that reads the log after the competition), then the operator told in his
// language that nothing was stored.
void notStored(const QString& event, qint64 num, int code, const QString& reason, int textNumber)
{
    writeErrorLog(QDateTime::currentDateTime(), QString::number(num), event, code, reason);
    showError(Texts::get(text::ValidationControl), Texts::join({Texts::get(textNumber), reason}));
}

void changeNotStored(const QString& event, qint64 num, const DbError& e)
{
    notStored(event, num, e.engineCode(), e.message(), text::ChangeNotStored);
}

// The boxes the operator left alone since her call take the values stored now (another computer
// or a tablet may have written them meanwhile); the boxes she changed keep hers. Returns, per
// score row (bit 0 the first, bit 1 the second), whether any of its boxes took a stored value.
int takeStoredValues(EntryValues& boxes, const EntryValues& called, const EntryValues& stored)
{
    constexpr int rowFields = 10; // EXPEXE, J1EXE .. J6EXE, TOTALEXE, PANAL, TOTAL
    int rows = 0;
    for (int f = 0; f < EntryValues::fields().size(); ++f) {
        if (boxes.at(f) == called.at(f) && boxes.at(f) != stored.at(f)) {
            boxes.at(f) = stored.at(f);
            if (f < 2 * rowFields)
                rows |= 1 << (f / rowFields);
            else
                rows |= 4; // an element count, or a D typed above the maximum
        }
    }
    return rows;
}

} // namespace

int listColumnOf(int aparell)
{
    if (aparell == 1)
        return 6;
    if (aparell >= 2 && aparell <= 4)
        return 6 + aparell;
    return -1;
}

GymnastStrip gymnastStrip(int column, const GymnastRow& gim, bool globalConcurs)
{
    GymnastStrip s;
    QString text;
    switch (column) {
    case 6:
    case 7:
        s.picture = 1;
        text = globalConcurs && !gim.salt2.isEmpty() ? gim.totalSalt2 : gim.totalSalt;
        break;
    case 8:
        s.picture = 2;
        text = gim.parale;
        break;
    case 9:
        s.picture = 3;
        text = gim.barra;
        break;
    case 10:
        s.picture = 4;
        text = gim.terra;
        break;
    default:
        text = gim.total;
        break;
    }
    s.points = withoutLeadingZero(text);
    return s;
}

std::optional<qint64> BuscarSeguentOrdrePas(Database& db, const StationOptions& station)
{
    // At most two rows are read, whatever the size of the order of passage: the last validated
    // performance in passage order (ORDER BY OrdrePas, then stored order, as the passage is
    // read), then the one after it, or the first one when none follows or none is validated.
    const SqlCondition c = station.anyHidden() ? handledApparatus(station) : SqlCondition{PerformancesOnly, {}};
    const QString from = QStringLiteral("FROM Rot WHERE (") + c.sql + QLatin1Char(')');
    const QString order = QStringLiteral(" ORDER BY \"OrdrePas\", ") + Database::storedOrder();
    try {
        std::vector<Row> last = db.select(QStringLiteral("SELECT \"OrdrePas\", ") + Database::storedOrder() +
                                              QStringLiteral(" AS k ") + from +
                                              QStringLiteral(" AND Control = 1 ORDER BY \"OrdrePas\" DESC, ") +
                                              Database::storedOrder() + QStringLiteral(" DESC LIMIT 1"),
                                          c.values);
        std::vector<Row> next;
        if (!last.empty()) {
            const QVariant ordre = last.front().value(QStringLiteral("OrdrePas"));
            const QVariant key = last.front().value(QStringLiteral("k"));
            QVariantList values = c.values;
            QString after;
            if (isNullValue(ordre)) {
                // Null places come first: after her, every placed row and the unplaced ones stored later.
                after = QStringLiteral(" AND (\"OrdrePas\" IS NOT NULL OR ") + Database::storedOrder() +
                        QStringLiteral(" > ?)");
                values << key;
            } else {
                // Written as a range and a refinement so that the index on OrdrePas seeks to it.
                after = QStringLiteral(" AND \"OrdrePas\" >= ? AND (\"OrdrePas\" > ? OR ") + Database::storedOrder() +
                        QStringLiteral(" > ?)");
                values << ordre << ordre << key;
            }
            next = db.select(QStringLiteral("SELECT Num ") + from + after + order + QStringLiteral(" LIMIT 1"), values);
        }
        if (next.empty())
            next = db.select(QStringLiteral("SELECT Num ") + from + order + QStringLiteral(" LIMIT 1"), c.values);
        if (next.empty())
            return std::nullopt;
        const qint64 num = next.front().value(QStringLiteral("Num")).toLongLong();
        if (num == 0)
            return std::nullopt;
        return num;
    } catch (const DbError&) {
        return std::nullopt;
    }
}

void BuscarSeguentOrdrePas(Database& db, const StationOptions& station, ProgramState& state)
{
    const std::optional<qint64> num = BuscarSeguentOrdrePas(db, station);
    state.HiHaOrdrePas = num ? 1 : 0;
    if (num)
        state.SeguentNum = static_cast<int>(*num);
}

std::optional<ApparatusNext> nextOfApparatus(Database& db, int aparell)
{
    const RowTable t = RowTable::read(db, RotTable,
                                      {QStringLiteral("Num"), QStringLiteral("Control"), QStringLiteral("OrdrePas")},
                                      {QStringLiteral("Aparell = ?"), {aparell}}, QStringLiteral("\"OrdrePas\""));
    if (t.size() == 0)
        return std::nullopt;
    int take = 0;
    for (int r = t.size(); r-- > 0;)
        if (t.value(r, 1).toInt() == 1) {
            if (r + 1 >= t.size())
                return std::nullopt; // the apparatus is finished
            take = r + 1;
            break;
        }
    if (isNullValue(t.value(take, 0)))
        return std::nullopt;
    ApparatusNext next;
    next.num = t.value(take, 0).toLongLong();
    if (!isNullValue(t.value(take, 2)))
        next.ordrepas = t.value(take, 2).toLongLong();
    // Also before the apparatus's first validation: the call loads this apparatus, not her
    // first pending performance elsewhere.
    next.columnaAparell = listColumnOf(aparell);
    return next;
}

ScoreDesk::ScoreDesk(Database& db, ProgramState& state) : db_(db), state_(state)
{
    scoring_ = ScoringOptions::fromState(state);
    scoring_.convertirDeduccio = station_.convertirDeduccio;
}

void ScoreDesk::setStation(const StationOptions& station)
{
    station_ = station;
    scoring_.convertirDeduccio = station.convertirDeduccio;
}

void ScoreDesk::setScoring(const ScoringOptions& scoring)
{
    scoring_ = scoring;
    scoring_.convertirDeduccio = station_.convertirDeduccio;
}

std::unique_ptr<ScoreDesk> ScoreDesk::withEveryApparatus() const
{
    auto desk = std::make_unique<ScoreDesk>(db_, state_);
    StationOptions station = station_;
    station.ocult = {};
    desk->setStation(station);
    desk->setScoring(scoring_);
    desk->hiHaClon_ = hiHaClon_;
    desk->cloneCopy_ = cloneCopy_;
    desk->sharedFileWait_ = sharedFileWait_;
    desk->modePas_ = modePas_;
    return desk;
}

const Performance& ScoreDesk::performance() const
{
    static const Performance none;
    return hasPerformance() ? rows_[static_cast<size_t>(current_)] : none;
}

QString ScoreDesk::shownNumber() const { return caption_.section(QLatin1Char(' '), 0, 0); }

bool ScoreDesk::locked() const
{
    // The lock reads the row shown, whichever way it was reached.
    return hasPerformance() && station_.bloqueigNotes && performance().control == 1;
}

bool ScoreDesk::dBoxShown() const
{
    return hasPerformance() && juryHasD1(state_, performance().aparell) && station_.funcioD1;
}

bool ScoreDesk::secondRowWanted() const
{
    return hasPerformance() && performance().aparell == 1 &&
           (performance().dosSalts || !values_.rows[1].d.isEmpty() || !values_.rows[1].totalExe.isEmpty());
}

bool ScoreDesk::takeReturnToNumber()
{
    const bool r = returnToNumber_;
    returnToNumber_ = false;
    return r;
}

bool ScoreDesk::hasRowOn(qint64 num, int aparell) const
{
    if (aparell < 1 || aparell > 4)
        return false;
    try {
        return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num = ? AND Aparell = ?"), {num, aparell}).toInt() > 0;
    } catch (const DbError&) {
        return false;
    }
}

bool ScoreDesk::validatedScoreChanged() const
{
    if (!hasPerformance() || !notaModificada_)
        return false;
    const Performance& p = performance();
    if (p.control != 1 && p.control != 2)
        return false;
    // A validated first vault: only its own fields count (the second vault is still pending).
    const int fields = p.control == 2 ? 10 : static_cast<int>(EntryValues::fields().size());
    for (int f = 0; f < fields; ++f)
        if (values_.at(f) != p.values.at(f))
            return true;
    return false;
}

void ScoreDesk::restoreStored()
{
    if (hasPerformance())
        load(current_);
}

void ScoreDesk::recompute(int row)
{
    if (row == 0)
        CalcularNotaE(values_.rows, scoring_);
    else
        CalcularNotaE2(values_.rows, scoring_);
}

bool ScoreDesk::reloadFromFile()
{
    if (!hasPerformance())
        return false;
    Performance& p = rows_[static_cast<size_t>(current_)];
    Performance fresh;
    try {
        const auto [t, r] = storedRow(db_, p, rotColumns());
        fresh = performanceOf(t, r);
    } catch (const DbError&) {
        return false;
    }
    const bool changed = takeStoredValues(values_, p.values, fresh.values) != 0;
    p.values = fresh.values;
    p.control = fresh.control;
    p.noPuntuar = fresh.noPuntuar;
    p.veri = fresh.veri;
    p.dosSalts = fresh.dosSalts;
    p.numCon = fresh.numCon;
    controlActual_ = p.control;
    if (changed)
        notaModificada_ = true;
    return changed;
}

void ScoreDesk::takeStoredRow()
{
    if (!hasPerformance())
        return;
    const EntryValues& stored = performance().values;
    for (int f = 0; f < EntryValues::fields().size(); ++f)
        values_.at(f) = stored.at(f);
}

void ScoreDesk::followNewNumber(qint64 num)
{
    if (!hasPerformance())
        return;
    const qint64 old = performance().num;
    for (Performance& p : rows_)
        if (p.num == old)
            p.num = num;
    if (caption_.section(QLatin1Char(' '), 0, 0) == QString::number(old))
        caption_ = QString::number(num) + caption_.mid(caption_.indexOf(QLatin1Char(' ')));
}

void ScoreDesk::followNewName(qint64 num, const QString& name)
{
    for (Performance& p : rows_)
        if (p.num == num)
            p.nom = name;
    if (hasPerformance() && performance().num == num)
        gymnast_.nom = name;
    if (caption_.section(QLatin1Char(' '), 0, 0) == QString::number(num))
        caption_ = QString::number(num) + QStringLiteral("   ") + name;
}

std::vector<Performance> ScoreDesk::readRows(qint64 num) const
{
    const RowTable t = RowTable::read(db_, RotTable, rotColumns(), gymnastRows(num), QStringLiteral("\"OrdrePas\""));
    std::vector<Performance> out;
    for (int r = 0; r < t.size(); ++r)
        out.push_back(performanceOf(t, r));
    return out;
}

void ScoreDesk::readGymnast()
{
    gymnast_ = GymnastRow{};
    if (!hasPerformance())
        return;
    try {
        if (const std::optional<GymnastRow> g = readGymnastRow(db_, performance().num))
            gymnast_ = *g;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ScoreDesk::readGymnast"), FailureReport::LogOnly);
    }
    strip_ = gymnastStrip(listColumnOf(performance().aparell), gymnast_, scoring_.globalConcurs);
}

void ScoreDesk::load(int index)
{
    current_ = index;
    const Performance& p = performance();
    values_ = p.values;
    for (ScoreRow& r : values_.rows)
        r.eLabel.clear();
    const bool anyD = !values_.rows[0].d.isEmpty() || !values_.rows[1].d.isEmpty();
    const bool anyE1 = anyFilled(values_.rows[0].e);
    const bool anyE2 = anyFilled(values_.rows[1].e);
    if (station_.modeJurat == 2) {
        // A computer typing only some jury functions computes no total.
    } else if (p.control == 0 && (anyD || anyE1 || anyE2)) {
        // Values stored by a tablet or another computer and not validated yet.
        CalcularNotaE(values_.rows, scoring_);
        if (p.dosSalts)
            CalcularNotaE2(values_.rows, scoring_);
    } else {
        if (anyE1)
            values_.rows[0].eLabel = eLabel(values_.rows[0].d, values_.rows[0].totalExe, scoring_.ageFig);
        if (p.dosSalts && anyE2)
            values_.rows[1].eLabel = eLabel(values_.rows[1].d, values_.rows[1].totalExe, scoring_.ageFig);
    }
    caption_ = QString::number(p.num) + QStringLiteral("   ") + p.nom;
    controlActual_ = p.control;
    notaModificada_ = false;
    readGymnast();
}

std::optional<int> ScoreDesk::accessWalk(int start, ModeCrida mode)
{
    const int n = static_cast<int>(rows_.size());
    if (!station_.anyHidden() || n == 0)
        return start;
    std::array<bool, 5> passed{};
    int i = start;
    for (int examined = 1;; ++examined) {
        const Performance& p = rows_[static_cast<size_t>(i)];
        controlActual_ = p.control;
        const int a = p.aparell;
        if (a < 1 || a > 4)
            return i;
        bool passOver = station_.hidden(a);
        if (!passOver && mode == ModeCrida::Gymnast && p.control == 1 && !passed[static_cast<size_t>(a)])
            passOver = true;
        if (!passOver)
            return i;
        passed[static_cast<size_t>(a)] = true;
        if (examined >= 11) {
            showError(Texts::get(text::ControlTitle),
                      QString::number(p.num) + QStringLiteral("   ") + p.nom.toUpper() + QStringLiteral("   ") +
                          Texts::get(text::NotOnApparatus).toUpper() + QLatin1Char('.'));
            return std::nullopt;
        }
        i = mode == ModeCrida::PreviousApparatus ? (i - 1 + n) % n : (i + 1) % n;
    }
}

CallResult ScoreDesk::call(const CallRequest& request)
{
    modeCrida_ = ModeCrida::Gymnast;
    return callAt(request, 0);
}

CallResult ScoreDesk::callAt(const CallRequest& request, int depth)
{
    CallResult out;
    const QString number = request.number.trimmed();
    out.number = number;
    if (number.isEmpty())
        return out;

    bool isNumber = false;
    const qint64 num = number.toLongLong(&isNumber);
    std::vector<Performance> rows;
    // Her rows unread are no gymnast without rows: the failure is told, and given up nothing is
    // called. A server out of reach is told as such by the gymnast's lookup below.
    const auto readHers = [&] {
        try {
            rows = readRows(num);
        } catch (const DbError& e) {
            if (!db_.onServer() || e.kind() != DbErrorKind::NotFound)
                throw;
        }
    };
    if (isNumber && !trapped(QStringLiteral("BUSCAR NUM"), number, readHers, QStringLiteral("BUSCAR NUM:")))
        return out;

    // The row asked for.
    int index = -1;
    bool exactRow = false;
    auto find = [&](auto pred) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (pred(rows[i]))
                return static_cast<int>(i);
        return -1;
    };
    const int askedApparatus = request.columnaAparell == 6 || request.columnaAparell == 7 ? 1
                               : request.columnaAparell >= 8 && request.columnaAparell <= 10
                                   ? request.columnaAparell - 6
                                   : 0;
    if (askedApparatus != 0) {
        const int a = askedApparatus;
        if (request.ordrepas) {
            const qint64 op = *request.ordrepas;
            index = find([a, op](const Performance& p) { return p.aparell == a && p.ordrepas == op; });
        }
        if (index < 0)
            index = find([a](const Performance& p) { return p.aparell == a; });
        if (request.exact) {
            // An apparatus button loads that apparatus or nothing.
            if (index < 0 && !rows.empty())
                return out;
            exactRow = index >= 0;
        }
    } else if (request.ordrepas) {
        const qint64 op = *request.ordrepas;
        index = find([op](const Performance& p) { return p.ordrepas == op; });
        exactRow = index >= 0;
    } else {
        index = find([](const Performance& p) { return p.control != 1; });
    }
    if (index < 0)
        index = 0;

    if (rows.empty() || state_.HiHaJurat != 1) {
        notaModificada_ = false;
        // No jury: the gymnast is scored in her list cells, from this row's apparatus on.
        rows_ = rows;
        current_ = -1;
        if (!rows.empty())
            load(index);
        return gymnastInList(number, !rows.empty(), depth);
    }

    state_.SeguentNum = static_cast<int>(rows.front().num);
    rows_ = rows;

    // Every call checks the apparatus handled here. A row asked for exactly (the walk) on an
    // apparatus handled here is taken as it is; any other call walks her rows.
    std::optional<int> chosen = index;
    if (station_.anyHidden()) {
        if (exactRow && !station_.hidden(rows_[static_cast<size_t>(index)].aparell))
            chosen = index;
        else
            chosen = accessWalk(index, modeCrida_);
    }
    if (!chosen) {
        // Refused: the gymnast shown stays, or the first performance handled here is called.
        modeCrida_ = ModeCrida::Gymnast;
        returnToNumber_ = true;
        notaModificada_ = false;
        CallResult again;
        again.number = number;
        if (depth < 3) {
            bool shownIsNumber = false;
            const qint64 shown = shownNumber().toLongLong(&shownIsNumber);
            if (shownIsNumber && shown == num) {
                std::vector<Passage> handled;
                try {
                    handled = readPassage(db_, station_, false);
                } catch (const DbError&) {
                    reportFailure(QStringLiteral("ScoreDesk::callAt"), FailureReport::LogOnly);
                }
                const auto first =
                    std::find_if(handled.begin(), handled.end(), [](const Passage& p) { return p.num != 0; });
                if (first != handled.end() && first->num != num)
                    again = callAt({QString::number(first->num), 0, std::nullopt}, depth + 1);
            } else {
                again = callAt({shownNumber(), 0, std::nullopt}, depth + 1);
            }
        }
        if (again.kind == CallResult::Kind::Empty) {
            // Nothing else to call: the gymnast's rows stay unloaded.
            rows_.clear();
            current_ = -1;
            caption_.clear();
        }
        again.refused = true;
        return again;
    }

    load(*chosen);
    modeCrida_ = ModeCrida::Gymnast;

    const int a = performance().aparell;
    if (a >= 1 && a <= 4 && !juryHasD1(state_, a))
        return gymnastInList(number, true, depth); // no D-1 judge on this apparatus
    out.kind = CallResult::Kind::Loaded;
    return out;
}

CallResult ScoreDesk::gymnastInList(const QString& number, bool rowExists, int depth)
{
    CallResult out;
    out.number = number;
    bool isNumber = false;
    const qint64 num = number.toLongLong(&isNumber);
    std::optional<GymnastRow> gim;
    QString unreadable; // the server's answer when the gymnast could not be looked up there
    try {
        if (isNumber)
            gim = readGymnastRow(db_, num);
    } catch (const DbError& e) {
        reportFailure(QStringLiteral("ScoreDesk::gymnastInList"), FailureReport::LogOnly);
        if (db_.onServer() && e.kind() == DbErrorKind::NotFound)
            unreadable = e.message();
    }
    if (!gim) {
        out.kind = CallResult::Kind::UnknownNumber;
        // A server that cannot be reached is told as such, not as a number that does not exist.
        Prompter::current().error(Texts::get(text::NumberControl),
                                  unreadable.isEmpty()
                                      ? Texts::get(text::TheNumber) + QLatin1Char(' ') + number + QLatin1Char(' ') +
                                            Texts::get(text::DoesNotExist)
                                      : Texts::join({Texts::get(ctext::ServerUnreachable), unreadable}));
        bool shownIsNumber = false;
        const qint64 shown = shownNumber().toLongLong(&shownIsNumber);
        // The previous gymnast is called again, unless the server is out of reach (which would
        // only say so once more).
        if (shownIsNumber && (!isNumber || shown != num) && depth < 3 && unreadable.isEmpty()) {
            CallResult again = callAt({shownNumber(), 0, std::nullopt}, depth + 1);
            out.number = again.number;
            out.listColumn = again.listColumn;
        } else {
            rows_.clear();
            current_ = -1;
        }
        return out;
    }

    out.kind = CallResult::Kind::InList;
    gymnast_ = *gim;
    const std::array<const QString*, 6> cells{&gim->salt1, &gim->salt2, &gim->parale,
                                              &gim->barra, &gim->terra, &gim->total};
    auto cellEmpty = [&](int column) { return cells[static_cast<size_t>(column - 6)]->isEmpty(); };
    if (!rowExists) {
        // No row of the order of passage: the first empty apparatus cell.
        current_ = -1;
        out.listColumn = 6;
        for (int c = 6; c <= 10; ++c)
            if (cellEmpty(c)) {
                out.listColumn = c;
                break;
            }
        caption_ = QString::number(num) + QStringLiteral("   ") + gim->nom;
    } else if (state_.HiHaJurat == 1) {
        // The row's apparatus has no D-1 judge: typed in its list cell.
        out.listColumn = listColumnOf(performance().aparell);
        out.focusList = true;
    } else {
        // No jury at all: the first empty cell from the row's apparatus on.
        static constexpr int cycle[] = {6, 8, 9, 10, 11};
        const int own = listColumnOf(performance().aparell);
        int start = 0;
        for (int i = 0; i < 5; ++i)
            if (cycle[i] == own)
                start = i;
        out.listColumn = own < 0 ? 6 : own;
        for (int k = 0; k < 5; ++k) {
            const int c = cycle[(start + k) % 5];
            if (cellEmpty(c)) {
                out.listColumn = c;
                break;
            }
        }
    }
    strip_ = gymnastStrip(out.listColumn, gymnast_, scoring_.globalConcurs);
    return out;
}

bool ScoreDesk::differsFromStored(int field) const
{
    const Performance& p = rows_[static_cast<size_t>(current_)];
    return values_.at(field) != p.values.at(field) && !(station_.modeJurat == 2 && isComputedField(field));
}

bool ScoreDesk::hasUnsavedValues() const
{
    if (!hasPerformance())
        return false;
    for (int f = 0; f < EntryValues::fields().size(); ++f)
        if (differsFromStored(f))
            return true;
    return false;
}

bool ScoreDesk::saveValues()
{
    if (!hasPerformance())
        return false;
    Performance& p = rows_[static_cast<size_t>(current_)];
    const auto toWrite = [&](int f) { return differsFromStored(f); };
    // Nothing typed since the last save: the shared file's write lock is not asked for.
    if (!hasUnsavedValues()) {
        p.values = values_;
        return true;
    }
    try {
        Transaction tx(db_);
        auto [rot, r] = storedRow(db_, p, EntryValues::fields());
        for (int f = 0; f < EntryValues::fields().size(); ++f)
            if (toWrite(f))
                rot.set(r, f, stored(values_.at(f)));
        rot.saveRow(db_, r);
        tx.commit();
    } catch (const DbError& e) {
        changeNotStored(QStringLiteral("ACEPTAR"), p.num, e);
        return false;
    }
    p.values = values_;
    TableChanges::notify(db_, RotTable);
    return true;
}

bool ScoreDesk::tookStore(const StoredScore& stored, ValidationResult& out)
{
    if (stored.error) {
        out.kind = ValidationResult::Kind::Failed;
        out.error = *stored.error;
        out.allAroundChanged = false;
        out.reranked = false;
        return false;
    }
    out.allAroundChanged = stored.allAroundChanged;
    out.reranked = stored.reranked;
    return true;
}

ScoreDesk::StoredScore ScoreDesk::storeValidation(int newControl, std::optional<bool> noPuntuar, bool copyResults)
{
    StoredScore out;
    Performance& p = rows_[static_cast<size_t>(current_)];

    // The contest of her category is looked up (and its warning shown) before anything is written.
    // A contest the file cannot give is the validation's error: a line in the error log and the
    // question; once it is ignored her vault result is the mean of her vaults, and the score is
    // stored all the same.
    int contest = scoring_.modeSalt;
    std::optional<QString> formula;
    if (copyResults && p.aparell == 1 && !scoring_.globalConcurs) {
        contest = static_cast<int>(VaultContest::Mean);
        trapped(QStringLiteral("ACEPTAR"), QString::number(p.num), [&] {
            const ContestChoice choice = vaultContest(db_, scoring_.modeSalt, p.categoria);
            if (choice.unreadable)
                throw DbError(DbErrorKind::Other, *choice.unreadable);
            contest = choice.contest;
            if (choice.warning)
                choice.warning->show();
        });
    }
    const bool dShown = dBoxShown();

    std::optional<qint64> numCon = p.numCon;
    GymnastRow gim = gymnast_;
    bool haveGymnast = false;
    if (copyResults && ranksSharedResults())
        rankMemory_.prepare(db_, RankingOptions::from(state_).tieBreak);
    // What the row is stored with: her boxes, and in the boxes she left alone what the file holds.
    EntryValues values = values_;
    // Another computer writing to the shared file: the validation waits for it as long as the
    // operator wants, told that the file is busy.
    bool gaveUp = false;
    bool noticed = false;
    std::chrono::milliseconds nextQuestion = sharedFileWait_.askAfter;
    LockWait lockWait;
    lockWait.patience = std::chrono::milliseconds::max();
    lockWait.waiting = [&](std::chrono::milliseconds waited) {
        if (waited >= sharedFileWait_.noticeAfter && sharedFileWait_.notice) {
            noticed = true;
            sharedFileWait_.notice(true, waited);
        }
        if (waited < nextQuestion)
            return true;
        const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(waited).count();
        if (Prompter::current().retryCancel(Texts::get(text::ValidationControl),
                                            Texts::get(text::SharedFileStillBusy).arg(seconds)) != Answer::Retry) {
            gaveUp = true;
            return false;
        }
        nextQuestion = waited + sharedFileWait_.askAfter;
        return true;
    };
    struct EndNotice {
        const SharedFileWait& wait;
        const bool& noticed;
        ~EndNotice()
        {
            if (noticed && wait.notice)
                wait.notice(false, {});
        }
    } endNotice{sharedFileWait_, noticed};
    try {
        Transaction tx(db_, lockWait);
        rankMemory_.check(db_);
        auto [rot, r] = storedRow(db_, p, rotColumns());
        // Another computer or a tablet may have stored values of this row since her call: they
        // stay, in every box she left alone, and the scores of a row that took one are computed
        // again, so that the stored total counts every value the row holds. A removed score
        // leaves the row pending with its values, as a tablet's are before a validation.
        const EntryValues inFile = performanceOf(rot, r).values;
        const int taken = takeStoredValues(values, p.values, inFile);
        for (int row = 0; row < 2 && newControl != 0; ++row) {
            const ScoreRow& s = values.rows[static_cast<size_t>(row)];
            if ((taken & (1 << row)) && (!s.d.isEmpty() || anyFilled(s.e)))
                (row == 0 ? CalcularNotaE : CalcularNotaE2)(values.rows, scoring_);
        }
        const int fieldBase = static_cast<int>(rotIdentity().size());
        for (int f = 0; f < EntryValues::fields().size(); ++f)
            if (values.at(f) != inFile.at(f))
                rot.set(r, fieldBase + f, stored(values.at(f)));
        if (contest == static_cast<int>(VaultContest::Formula)) {
            DosSalts boxes;
            boxes.d1 = values.rows[0].d;
            boxes.d2 = values.rows[1].d;
            boxes.t1 = values.rows[0].totalExe;
            boxes.t2 = values.rows[1].totalExe;
            boxes.p1 = values.rows[0].penalty;
            boxes.p2 = values.rows[1].penalty;
            boxes.f1 = values.rows[0].total;
            boxes.f2 = values.rows[1].total;
            formula = twoVaultScoreFromBoxes(boxes, dShown);
        }
        if (newControl != p.control || isNullValue(rot.value(r, rot.column(QStringLiteral("Control")))))
            rot.set(r, rot.column(QStringLiteral("Control")), newControl);
        if (noPuntuar)
            rot.set(r, rot.column(QStringLiteral("NoPuntuar")), *noPuntuar ? 1 : 0);
        if (station_.registreNotes && newControl == 1 && !numCon) {
            numCon = nextNumCon(db_);
            rot.set(r, rot.column(QStringLiteral("NumCon")), *numCon);
        }
        rot.saveRow(db_, r);

        if (copyResults) {
            RowTable g = RowTable::read(db_, GimTable, gimColumns(), {QStringLiteral("Dorsal = ?"), {p.num}});
            if (g.size() > 0) {
                haveGymnast = true;
                GymnastResults res;
                res.salt1 = g.text(0, 0);
                res.salt2 = g.text(0, 1);
                res.parale = g.text(0, 2);
                res.barra = g.text(0, 3);
                res.terra = g.text(0, 4);
                res.total = g.text(0, 5);
                res.totalSalt = g.text(0, 6);
                res.totalSalt2 = g.text(0, 7);
                res.apaAfaT = g.text(0, 8);
                const AllAroundResult all = CopiarNotaAlLlistat(res, p.aparell, values.rows[0].total,
                                                                values.rows[1].total, contest, scoring_, formula);
                const QString fresh[] = {res.salt1, res.salt2, res.parale,    res.barra,
                                         res.terra, res.total, res.totalSalt, res.totalSalt2};
                bool resultsChanged = false;
                for (int c = 0; c < 8; ++c)
                    if (fresh[c] != g.text(0, c)) {
                        g.set(0, c, stored(fresh[c]));
                        resultsChanged = true;
                    }
                g.saveRow(db_, 0);
                out.allAroundChanged = all.changed;
                gim.salt1 = res.salt1;
                gim.salt2 = res.salt2;
                gim.parale = res.parale;
                gim.barra = res.barra;
                gim.terra = res.terra;
                gim.total = res.total;
                gim.totalSalt = res.totalSalt;
                gim.totalSalt2 = res.totalSalt2;
                gim.categoria = g.text(0, 9);

                // Any result of hers that changed moves the ranks, not only her all-around
                // total: a second vault under a vault final, an apparatus left out of a best-N
                // total, a correction that leaves the sum as it was.
                if (resultsChanged)
                    out.reranked = rankSharedResults(gim.categoria, p.num);
            }
        }
        tx.commit();
        rankMemory_.keep(db_);
    } catch (const DbError& e) {
        rankMemory_.forget();
        const QString reason = gaveUp ? Texts::get(text::SharedFileGivenUp) : e.message();
        notStored(QStringLiteral("ACEPTAR"), p.num, e.engineCode(), reason, text::ScoreNotStored);
        return {reason, false, false};
    } catch (...) {
        rankMemory_.forget();
        throw;
    }

    values_ = values;
    p.values = values;
    p.control = newControl;
    if (noPuntuar)
        p.noPuntuar = *noPuntuar;
    p.numCon = numCon;
    if (haveGymnast) {
        gymnast_ = gim;
        strip_ = gymnastStrip(listColumnOf(p.aparell), gymnast_, scoring_.globalConcurs);
    }
    TableChanges::notify(db_, RotTable);
    if (haveGymnast)
        TableChanges::notify(db_, GimTable);
    if (haveGymnast && hiHaClon_ && cloneCopy_)
        copyIntoClone(p);
    return out;
}

void ScoreDesk::copyIntoClone(const Performance& p)
{
    // The clone is a copy: the competition's own write stands whatever happens to it. A failure
    // is the validation's own: a line in the error log and, for a database error, the question
    // that lets the operator try again (the clone freed), go on without it, or stop.
    trapped(QStringLiteral("ACEPTAR"), QString::number(p.num), [&] { cloneCopy_(p.num, p.aparell, p.ordrepas); });
}

bool ScoreDesk::trapped(const QString& event, const QString& number, const std::function<void()>& work,
                        const QString& logEvent)
{
    const QString logged = logEvent.isEmpty() ? event : logEvent;
    for (;;) {
        try {
            work();
            return true;
        } catch (const DbError& e) {
            writeErrorLog(QDateTime::currentDateTime(), number, logged, e.engineCode(), e.message());
            const Answer a = Prompter::current().abortRetryIgnore(
                Texts::get(text::ControlTitle),
                event + QStringLiteral(": ") + QString::number(e.engineCode()) + QLatin1Char(' ') + e.message());
            if (a == Answer::Retry)
                continue;
            if (a == Answer::Abort && abort_)
                abort_();
            return false;
        } catch (const std::exception& e) {
            writeErrorLog(QDateTime::currentDateTime(), number, logged, 0, QString::fromLocal8Bit(e.what()));
            return false;
        }
    }
}

bool ScoreDesk::ranksSharedResults() const { return resultsShared(station_, hiHaClon_); }

bool ScoreDesk::rankSharedResults(const QString& categoria, std::optional<qint64> written)
{
    return kta::rankSharedResults(db_, state_, station_, hiHaClon_, categoria, written ? &rankMemory_ : nullptr,
                                  written);
}

ValidationResult ScoreDesk::validate()
{
    const ValidationResult out = validateTyped();
    // A previous or next request moves on with the validation it asked for, or not at all: a
    // validation that stops (cancelled, refused, sent back to a box, or failed) drops it.
    if ((modePas_ == ModePas::Previous || modePas_ == ModePas::Next) && !out.passNext)
        modePas_ = ModePas::Manual;
    return out;
}

ValidationResult ScoreDesk::validateTyped()
{
    // A pass held by an opened menu ends with the validation, whichever way it ends.
    struct EndHold {
        ModePas& mode;
        ~EndHold()
        {
            if (mode == ModePas::Held)
                mode = ModePas::Automatic;
        }
    } endHold{modePas_};
    ValidationResult out;
    const bool pressedHere = std::exchange(pressedHere_, false);
    if (!hasPerformance())
        return out;
    const Performance& p = performance();
    const ScoreRow& r0 = values_.rows[0];
    const ScoreRow& r1 = values_.rows[1];

    if (station_.modeJurat == 2) {
        // Such a computer stores what it typed and never validates.
        if (p.control != 1) {
            out.kind = saveValues() ? ValidationResult::Kind::ValuesSaved : ValidationResult::Kind::Failed;
        }
        // Saved, the move asked for goes ahead.
        out.passNext = out.kind != ValidationResult::Kind::Failed &&
                       (modePas_ == ModePas::Previous || modePas_ == ModePas::Next);
        return out;
    }

    std::optional<bool> noPuntuar;
    if (p.noPuntuar && !r0.total.isEmpty())
        noPuntuar = false;

    if (!notaModificada_ && strip_.points.isEmpty() && !r0.total.isEmpty())
        notaModificada_ = true; // a total stored elsewhere and not yet in her results
    if (notaModificada_ && p.values.rows[0].total.isEmpty() && !r1.total.isEmpty() && r0.d.isEmpty() &&
        r0.total.isEmpty())
        notaModificada_ = false; // a second-vault total alone is not validated

    auto finish = [&](bool validated, bool changed) {
        out.validated = validated;
        out.changed = changed;
        notaModificada_ = false;
        out.focus = BoxId::number();
        const bool network = station_.rolTerminal == 1 || station_.rolTerminal == 2;
        out.showOnDisplay = (network && validated && station_.mostrarPanel && station_.escriptoriEstes) ||
                            (changed && !r0.d.isEmpty() && station_.mostrarPanel);
        out.passNext =
            (changed && modePas_ == ModePas::Automatic) || modePas_ == ModePas::Previous || modePas_ == ModePas::Next;
        if (modePas_ == ModePas::Held)
            modePas_ = ModePas::Automatic;
    };

    if (!validacioForcada_ && !notaModificada_) {
        finish(false, false);
        return out;
    }

    // A performance validated on another computer (or by the tablets' server) is taken as it was
    // validated there: no question is asked here.
    const bool fromElsewhere = validacioForcada_ && !pressedHere;
    if (!validacioForcada_ && station_.solicitarVerificar) {
        // The score validated: the second vault's once the first is stored, unless she does only
        // the one (the second switched off, or the validation pressed again without it).
        const QString total = p.control == 2 && !r1.total.isEmpty() ? r1.total : r0.total;
        const Answer a = Prompter::current().okCancel(Texts::get(text::Validate).mid(1),
                                                      caption_.toUpper() + QStringLiteral(" : ") + total, Answer::Ok);
        if (a != Answer::Ok) {
            out.kind = ValidationResult::Kind::Cancelled;
            out.focus = BoxId::d(p.control == 2 ? 1 : 0);
            return out;
        }
    }
    validacioForcada_ = false;
    state_.CanviResultats = 1;

    const bool vault = p.aparell == 1;
    const bool total1Shown = secondRowWanted() && totalsShown();
    int newControl = p.control;
    int control = p.control;

    auto askD = [&](int textNumber) -> bool {
        const Answer a =
            Prompter::current().yesNo(Texts::get(text::ValidationControl),
                                      Texts::get(textNumber) + Texts::get(text::LacksDQuestion), Answer::Yes);
        if (a == Answer::Yes) {
            out.kind = ValidationResult::Kind::DMissing;
            out.focus = BoxId::d(values_.rows[0].d.isEmpty() ? 0 : 1);
            return true;
        }
        // What was typed is dropped; the stored score is handed on again.
        load(current_);
        return false;
    };

    bool removed = false;
    const bool emptyTotals = vault ? r0.total.isEmpty() && r1.total.isEmpty() : r0.total.isEmpty();
    const bool dMissing = (r0.d.isEmpty() && !r0.total.isEmpty() && !r0.eLabel.isEmpty()) ||
                          (vault && r1.d.isEmpty() && !r1.total.isEmpty() && !r1.eLabel.isEmpty());
    // Not on a row locked here (its E values cannot be typed at this computer), nor on a validated
    // row stored again as it stands (validated elsewhere, or validated again unchanged).
    if (!emptyTotals && !dMissing && !fromElsewhere && !locked() && (control != 1 || validatedScoreChanged()) &&
        askMissingE(out))
        return out;
    if (emptyTotals) {
        if (p.noPuntuar) {
            controlActual_ = 1;
        } else if (control == 0) {
            controlActual_ = 0;
        } else {
            newControl = 0;
            removed = true;
            controlActual_ = 0;
        }
    } else if (askMissingD_ && vault && ((r0.d.isEmpty() && !r0.total.isEmpty() && !r0.eLabel.isEmpty()) ||
                         (r1.d.isEmpty() && !r1.total.isEmpty() && !r1.eLabel.isEmpty()))) {
        const bool first = r0.d.isEmpty() && !r0.total.isEmpty() && !r0.eLabel.isEmpty();
        const bool second = r1.d.isEmpty() && !r1.total.isEmpty() && !r1.eLabel.isEmpty();
        if (askD(first && second ? text::BothVaultsLackD : first ? text::Vault1LacksD : text::Vault2LacksD))
            return out;
    } else if (askMissingD_ && !vault && r0.d.isEmpty() && !r0.total.isEmpty() && !r0.eLabel.isEmpty()) {
        if (askD(text::ExerciseLacksD))
            return out;
    } else if (vault && control != 1 && !r0.total.isEmpty() && r1.total.isEmpty() && total1Shown) {
        if (control != 2) {
            // The first of two vaults: stored with Control 2, the gymnast stays for the second.
            // Her results wait for the vault result of both.
            if (!tookStore(storeValidation(2, noPuntuar, false), out)) {
                out.focus = BoxId::d(0);
                return out;
            }
            out.kind = ValidationResult::Kind::FirstVault;
            out.aturarPas = true;
            controlActual_ = 0;
            notaModificada_ = false;
            out.focus = BoxId::d(1);
            if (station_.mostrarPanel) {
                out.showOnDisplay = true;
                out.passNext = modePas_ == ModePas::Previous || modePas_ == ModePas::Next;
                if (out.passNext)
                    out.focus = BoxId::number();
            }
            return out;
        }
        notaModificada_ = true; // announced two vaults, did one: validated on the second press
        newControl = 1;
        controlActual_ = 1;
    } else {
        newControl = 1;
        controlActual_ = 1;
    }

    const bool changed = notaModificada_;
    if (!tookStore(storeValidation(newControl, noPuntuar, true), out)) {
        controlActual_ = p.control;
        out.focus = BoxId::d(p.control == 2 ? 1 : 0);
        return out;
    }
    out.kind = ValidationResult::Kind::Stored;
    out.returnedToPending = removed && (station_.rolTerminal == 1 || station_.rolTerminal == 2);
    finish(true, changed);
    return out;
}

bool ScoreDesk::askMissingE(ValidationResult& out)
{
    const Performance& p = performance();
    if (p.aparell < 1 || p.aparell > 4 || state_.CensJutges[static_cast<size_t>(p.aparell)][2] <= 0)
        return false; // no E judge on this apparatus: a score of D alone is what the jury gives
    const bool vault = p.aparell == 1;
    const ScoreRow& r0 = values_.rows[0];
    const ScoreRow& r1 = values_.rows[1];
    // The rows this validation stores: on vault the first unless it was validated already, and
    // the second when it is shown.
    const bool first = !r0.total.isEmpty() && !anyFilled(r0.e) && !(vault && p.control == 2);
    const bool second = vault && secondRowWanted() && totalsShown() && !r1.total.isEmpty() && !anyFilled(r1.e);
    if (!first && !second)
        return false;
    const int question = !vault      ? text::ExerciseLacksE
                         : first && second ? text::BothVaultsLackE
                         : first           ? text::Vault1LacksE
                                           : text::Vault2LacksE;
    if (Prompter::current().yesNo(Texts::get(text::ValidationControl), Texts::get(question), Answer::No) ==
        Answer::Yes)
        return false;
    out.kind = ValidationResult::Kind::EMissing;
    out.focus = BoxId::e(first ? 0 : 1, 0);
    return true;
}

ValidationResult ScoreDesk::validateForServer()
{
    const StationOptions own = station_;
    StationOptions whole = own;
    whole.modeJurat = 0;
    whole.solicitarVerificar = false;
    station_ = whole;
    const auto restore = qScopeGuard([this, own] {
        askMissingD_ = true;
        station_ = own;
    });
    // A computer typing only some jury functions loaded the row without its totals: it is read
    // again as the whole jury reads it.
    if (own.modeJurat == 2 && hasPerformance())
        load(current_);
    validacioForcada_ = true;
    askMissingD_ = hasPerformance() && juryHasD1(state_, performance().aparell);
    return validate();
}

ValidationResult ScoreDesk::pressValidate()
{
    pressedHere_ = true;
    if (station_.rolTerminal == 1 || station_.rolTerminal == 2)
        validacioForcada_ = true;
    if (hasPerformance() && performance().control == 2)
        notaModificada_ = true;
    return validate();
}

bool ScoreDesk::toggleNoScore(bool* passNext)
{
    if (passNext)
        *passNext = false;
    if (!hasPerformance() || notaModificada_ || !values_.rows[0].total.isEmpty())
        return false;
    Performance& p = rows_[static_cast<size_t>(current_)];
    const bool mark = !p.noPuntuar;
    if (mark && station_.solicitarVerificar) {
        const Answer a = Prompter::current().warningOkCancel(
            Texts::get(text::Score),
            Texts::get(text::PassWithoutScore) + QLatin1Char(' ') + caption_ + QLatin1Char('?'), Answer::Cancel);
        if (a != Answer::Ok)
            return false; // nothing is written before the answer
    }
    try {
        Transaction tx(db_);
        auto [rot, r] = storedRow(db_, p, {QStringLiteral("NoPuntuar"), QStringLiteral("Control")});
        rot.set(r, 0, mark ? 1 : 0);
        rot.set(r, 1, mark ? 1 : 0);
        rot.saveRow(db_, r);
        tx.commit();
    } catch (const DbError& e) {
        changeNotStored(QStringLiteral("ACEPTAR"), p.num, e);
        return false;
    }
    p.noPuntuar = mark;
    p.control = mark ? 1 : 0;
    controlActual_ = p.control;
    TableChanges::notify(db_, RotTable);
    if (mark && passNext && modePas_ == ModePas::Automatic)
        *passNext = true;
    return true;
}

bool ScoreDesk::validateBeforeMove(MoveResult& out)
{
    const ValidationResult v = validate();
    using Kind = ValidationResult::Kind;
    if (v.aturarPas || v.kind == Kind::Cancelled || v.kind == Kind::DMissing || v.kind == Kind::EMissing ||
        v.kind == Kind::Failed) {
        out.stopped = true;
        out.validation = v;
        return false;
    }
    return true;
}

MoveResult ScoreDesk::walk()
{
    MoveResult out;
    // A score typed on the performance loaded is never dropped by a move.
    if (notaModificada_ && hasPerformance() && !validateBeforeMove(out))
        return out;
    std::vector<Passage> rows;
    if (!trapped(QStringLiteral("PASSARGIMNASTAORDREDEPAS"), shownNumber(),
                 [&] { rows = readPassage(db_, station_, false); })) {
        // Given up, the request goes with it.
        if (modePas_ == ModePas::Previous || modePas_ == ModePas::Next)
            modePas_ = ModePas::Manual;
        return out;
    }
    const bool back = modePas_ == ModePas::Previous;
    std::optional<size_t> target;
    if (!hasPerformance()) {
        if (!rows.empty())
            target = 0;
    } else {
        const Performance& p = performance();
        const auto here = std::find_if(rows.begin(), rows.end(), [&](const Passage& r) { return r.key == p.key; });
        if (here != rows.end()) {
            const size_t i = static_cast<size_t>(here - rows.begin());
            if (back && i > 0)
                target = i - 1;
            else if (!back && i + 1 < rows.size())
                target = i + 1;
        } else {
            // The row shown is not walked here (its apparatus is hidden): the nearest one.
            const qint64 op = p.ordrepas.value_or(0);
            if (back) {
                for (size_t i = rows.size(); i-- > 0;)
                    if (rows[i].ordrepas.value_or(0) < op) {
                        target = i;
                        break;
                    }
            } else {
                for (size_t i = 0; i < rows.size(); ++i)
                    if (rows[i].ordrepas.value_or(0) > op) {
                        target = i;
                        break;
                    }
            }
        }
    }
    if (!target) {
        out.atEnd = true;
    } else {
        const Passage& t = rows[*target];
        out.call = call({QString::number(t.num), 0, t.ordrepas});
        out.moved = true;
    }
    if (modePas_ == ModePas::Previous || modePas_ == ModePas::Next)
        modePas_ = ModePas::Manual;
    return out;
}

MoveResult ScoreDesk::jump(bool last)
{
    MoveResult out;
    std::vector<Passage> rows;
    try {
        rows = readPassage(db_, station_, true);
    } catch (const DbError&) {
        return out;
    }
    if (rows.empty())
        return out;
    if (!validateBeforeMove(out))
        return out;
    const Passage& t = last ? rows.back() : rows.front();
    out.call = call({QString::number(t.num), 0, std::nullopt});
    out.moved = true;
    return out;
}

MoveResult ScoreDesk::moveApparatus(bool next)
{
    MoveResult out;
    if (!hasPerformance())
        return out;
    modeCrida_ = ModeCrida::Gymnast;
    if (!validateBeforeMove(out))
        return out;
    // Her rows as they stand now (another computer may have validated one meanwhile).
    const qint64 key = performance().key;
    try {
        rows_ = readRows(performance().num);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ScoreDesk::moveApparatus"), FailureReport::LogOnly);
    }
    const int n = static_cast<int>(rows_.size());
    int here = -1;
    for (int i = 0; i < n; ++i)
        if (rows_[static_cast<size_t>(i)].key == key)
            here = i;
    if (here < 0 || n == 0) {
        current_ = -1;
        return out;
    }
    current_ = here;
    const int from = next ? (here + 1) % n : (here - 1 + n) % n;
    modeCrida_ = next ? ModeCrida::NextApparatus : ModeCrida::PreviousApparatus;
    const std::optional<int> to = accessWalk(from, modeCrida_);
    modeCrida_ = ModeCrida::Gymnast;
    load(to.value_or(here));
    out.moved = true;
    out.call.kind = CallResult::Kind::Loaded;
    out.call.number = QString::number(performance().num);
    const int a = performance().aparell;
    if (a >= 1 && a <= 4 && state_.CensJutges[static_cast<size_t>(a)][0] == 0) {
        out.call.kind = CallResult::Kind::InList;
        out.call.listColumn = listColumnOf(a);
    }
    return out;
}

MoveResult ScoreDesk::callApparatus(int aparell, std::optional<qint64> typed)
{
    MoveResult out;
    const bool validatedElsewhere =
        station_.rolTerminal == 3 && (state_.OpcioXarxaMobil == 1 || station_.modeJurat == 2);
    if (notaModificada_ && !validatedElsewhere) {
        Prompter::current().warning(Texts::get(text::ControlTitle),
                                    Texts::get(text::Validate).mid(1) + QLatin1Char(' ') + Texts::get(text::Value));
        out.stopped = true;
        return out;
    }
    if (typed) {
        // The number the operator typed, on this apparatus, or nobody.
        if (!hasRowOn(*typed, aparell)) {
            tellNoRowOn(*typed, aparell);
            out.noRow = true;
            return out;
        }
        out.call = call(CallRequest(QString::number(*typed), listColumnOf(aparell), std::nullopt, true));
        out.moved = true;
        return out;
    }
    std::optional<ApparatusNext> next;
    try {
        next = nextOfApparatus(db_, aparell);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ScoreDesk::callApparatus"), FailureReport::LogOnly);
    }
    if (!next)
        return out;
    out.call = call(CallRequest(QString::number(next->num), next->columnaAparell, next->ordrepas, true));
    out.moved = true;
    return out;
}

void ScoreDesk::tellNoRowOn(qint64 num, int aparell) const
{
    std::optional<GymnastRow> gim;
    try {
        gim = readGymnastRow(db_, num);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ScoreDesk::tellNoRowOn"), FailureReport::LogOnly);
    }
    const QString number = QString::number(num);
    if (!gim) {
        showError(Texts::get(text::NumberControl), Texts::get(text::TheNumber) + QLatin1Char(' ') + number +
                                                        QLatin1Char(' ') + Texts::get(text::DoesNotExist));
        return;
    }
    static constexpr int names[] = {text::Vault, text::Bars, text::Beam, text::Floor};
    const QString apparatus = aparell >= 1 && aparell <= 4 ? Texts::get(names[aparell - 1]) : QString::number(aparell);
    showError(Texts::get(text::NumberControl),
              Texts::get(text::NoRowOnApparatus).arg(number + QStringLiteral("   ") + gim->nom, apparatus));
}

std::optional<ScoreDesk::ExtraResult> ScoreDesk::storeExtraApparatus(qint64 num, const QString& d, const QString& e,
                                                                     const QString& penalty)
{
    ExtraResult out;
    out.total = CalcularNotaApaAfa(d, e, penalty, scoring_).text;
    if (ranksSharedResults())
        rankMemory_.prepare(db_, RankingOptions::from(state_).tieBreak);
    try {
        Transaction tx(db_);
        RowTable g = RowTable::read(db_, GimTable,
                                    {QStringLiteral("ApaAfaD"), QStringLiteral("ApaAfaE"), QStringLiteral("ApaAfaP"),
                                     QStringLiteral("ApaAfaT"), QStringLiteral("TotalSalt"), QStringLiteral("Parale"),
                                     QStringLiteral("Barra"), QStringLiteral("Terra"), QStringLiteral("Total"),
                                     QStringLiteral("Categoria")},
                                    {QStringLiteral("Dorsal = ?"), {num}});
        if (g.size() == 0)
            throw DbError(DbErrorKind::NotFound, Texts::get(text::TheNumber) + QLatin1Char(' ') + QString::number(num) +
                                                     QLatin1Char(' ') + Texts::get(text::DoesNotExist));
        const QString typed[] = {d, e, penalty, out.total};
        for (int c = 0; c < 4; ++c)
            if (typed[c] != g.text(0, c))
                g.set(0, c, stored(typed[c]));
        AllAroundInput in;
        in.totalSalt = g.text(0, 4);
        in.parale = g.text(0, 5);
        in.barra = g.text(0, 6);
        in.terra = g.text(0, 7);
        in.apaAfaT = out.total;
        in.currentTotal = g.text(0, 8);
        const AllAroundResult all = CalcularTotalGimnasta(in, scoring_);
        if (all.changed)
            g.set(0, 8, stored(all.total));
        g.saveRow(db_, 0);
        out.allAroundChanged = all.changed;
        if (all.changed)
            out.reranked = rankSharedResults(g.text(0, 9));
        tx.commit();
    } catch (const DbError& err) {
        changeNotStored(QStringLiteral("TxApaAfaT"), num, err);
        return std::nullopt;
    }
    state_.CanviResultats = 1;
    if (hasPerformance() && performance().num == num)
        readGymnast();
    TableChanges::notify(db_, GimTable);
    return out;
}

ScoreDesk::SecondVault ScoreDesk::toggleSecondVault()
{
    SecondVault out;
    if (!hasPerformance() || performance().aparell != 1)
        return out;
    const bool shown = secondRowWanted();
    if (shown && !values_.rows[1].total.isEmpty() && totalsShown())
        return out; // a scored second vault is not removed
    Performance& p = rows_[static_cast<size_t>(current_)];
    const bool on = !shown;
    const bool firstValidated = p.control == 2;
    if (!on && firstValidated) {
        // Removing the second vault validates the first as her only one: a click meant to reach
        // the second vault's row must not do that unasked.
        const Answer a = Prompter::current().yesNo(Texts::get(text::ValidationControl),
                                                   Texts::get(text::RemoveSecondVault).arg(caption_), Answer::No);
        if (a != Answer::Yes) {
            out.kept = true;
            return out;
        }
    }
    try {
        Transaction tx(db_);
        auto [rot, r] = storedRow(db_, p, {QStringLiteral("DosSalts")});
        rot.set(r, 0, on ? 1 : 0);
        rot.saveRow(db_, r);
        db_.exec(QStringLiteral("UPDATE gim SET DosSalts = ? WHERE Dorsal = ?"), {on ? 1 : 0, p.num});
        out.noneLeft = !on && db_.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE DosSalts <> 0")).toInt() == 0;
        tx.commit();
    } catch (const DbError& e) {
        changeNotStored(QStringLiteral("LbSalt"), p.num, e);
        return out;
    }
    p.dosSalts = on;
    gymnast_.dosSalts = on;
    if (!on) {
        // The second vault's boxes go with it.
        values_.rows[1] = ScoreRow{};
    }
    out.changed = true;
    out.on = on;
    TableChanges::notify(db_, RotTable);
    TableChanges::notify(db_, GimTable);
    if (!on && firstValidated) {
        // The first vault stands alone: the row is completed as a single vault.
        notaModificada_ = true;
        out.validation = validate();
    }
    return out;
}

} // namespace kta
