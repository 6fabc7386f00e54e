/*
 * Checks the stored results in gim against the performances in Rot, lists the gymnasts who lack a
 * result on an apparatus, and works out the corrections. A Checker loads the gymnast rows into
 * memory, picks one of three passes from the settings and the state of Rot, and records each
 * correction in a CheckPlan while applying it to its own rows. Later steps thus see earlier ones:
 * results are copied first, then the vault is recounted, then the total. planResultCheck stops at
 * the plan, while applyResultCheck also cleans the table and saves the rows in one transaction.
 * The remaining functions build the settings, count the kinds of change and word the lines shown.
 */
#include "rankviews/result_check.h"

#include "app/census.h"
#include "common/database.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "rankviews/rankviews_texts.h"
#include "rankviews/team_penalties.h"
#include "scoring/score_desk.h"
#include "scoring/station.h"

#include <map>

namespace kta {

namespace {

// The result fields whose empty texts become Null before the check, in this order.
const QStringList& cleanedFields()
{
    // Used twice: the Checker reads these columns (except PenEquip) and empties them in memory,
    // and applyResultCheck runs the same clean-up in the table. A field added here takes part in
    // both.
    static const QStringList fields{
        QStringLiteral("Terra"),     QStringLiteral("Salt1"),      QStringLiteral("Salt2"),
        QStringLiteral("Parale"),    QStringLiteral("Barra"),      QStringLiteral("Total"),
        QStringLiteral("TotalSalt"), QStringLiteral("TotalSalt2"), QStringLiteral("RanTer"),
        QStringLiteral("RanSal"),    QStringLiteral("RanPar"),     QStringLiteral("RanBar"),
        QStringLiteral("RanTot"),    QStringLiteral("RanSal2"),    QStringLiteral("RanEquip"),
        QStringLiteral("Desempat"),  QStringLiteral("ClasMillor"), QStringLiteral("EquipTer"),
        QStringLiteral("EquipSal"),  QStringLiteral("EquipPar"),   QStringLiteral("EquipBar"),
        QStringLiteral("EquipTot"),  QStringLiteral("EquipTotal"), QStringLiteral("QTer"),
        QStringLiteral("QSal"),      QStringLiteral("QSal2"),      QStringLiteral("QPar"),
        QStringLiteral("QBar"),      QStringLiteral("QTot"),       QStringLiteral("QEquip"),
        QStringLiteral("PenEquip")};
    return fields;
}

// The gymnast rows the check keeps: with a number and a name.
const char* const keptRows = "Dorsal IS NOT NULL AND trim(Dorsal) <> '' AND cognoms IS NOT NULL AND trim(cognoms) <> ''";

// The gim field of each apparatus result copied from Rot, and the one tested without judges.
const std::array<const char*, 4> resultField{"Salt1", "Parale", "Barra", "Terra"};
// Both arrays are indexed by apparatus number minus 1. They differ just at the vault: copying
// starts from the single vault Salt1, but whether a gymnast has a vault result is judged by
// TotalSalt.
const std::array<const char*, 4> testedField{"TotalSalt", "Parale", "Barra", "Terra"};

// One performance of the order of passage. hasNum keeps a Null number apart from a real one, and
// total2 is the second vault's score, used for apparatus 1 alone.
struct RotRow {
    qint64 num = 0;
    bool hasNum = false;
    int aparell = 0;
    QString nom, club, categoria;
    StoredText total, total2;
    bool noPuntuar = false;
};

// A score that is missing: Null, empty, or a stored value that is no score (no number, or
// outside every score), which counts as none.
bool missing(const StoredText& t) { return !t || !storedScore(*t); }

// The check over rows read into memory.
class Checker {
public:
    // The settings are held by reference and must outlive the checker. Construction loads and
    // cleans the rows; nothing is compared until run().
    Checker(Database& db, const CheckSettings& settings, bool removeResults)
        : db_(db), settings_(settings), removeResults_(removeResults)
    {
        QStringList columns{QStringLiteral("Dorsal"), QStringLiteral("cognoms"), QStringLiteral("Club"),
                            QStringLiteral("Categoria"), QStringLiteral("ApaAfaT")};
        for (const QString& f : cleanedFields())
            if (f != QLatin1String("PenEquip")) // rewritten by the deductions, never by the check
                columns << f;
        gim_ = RowTable::read(db, QStringLiteral("gim"), columns, {QString::fromLatin1(keptRows), {}},
                              QStringLiteral("Dorsal"));
        // The IS NOT NULL tests make the kept condition false, not Null, for a row without number
        // or name, so NOT catches those rows too. They are the rows applyResultCheck deletes, with
        // the same condition.
        plan_.rowsWithoutNumberOrName =
            valWhole<int>(db.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE NOT (") +
                                    QString::fromLatin1(keptRows) + QStringLiteral(")"))
                              .toString());
        // The passes see the rows as the clean-up leaves them.
        for (int r = 0; r < gim_.size(); ++r)
            for (int c = 0; c < gim_.columnCount(); ++c)
                if (!gim_.isNull(r, c) && gim_.value(r, c).toString().isEmpty())
                    gim_.set(r, c, QVariant());
        // Maps a number to its row for the passes along Rot. When two rows share a number, the
        // first one receives the performances. Row indexes stay valid because the checker adds and
        // removes no rows.
        for (int r = 0; r < gim_.size(); ++r) {
            const qint64 dorsal = valWhole<qint64>(gim_.text(r, col("Dorsal")));
            if (!byDorsal_.count(dorsal))
                byDorsal_[dorsal] = r;
        }
    }

    CheckPlan run()
    {
        // The table test comes first so that the count is not run on a file without Rot. An
        // existing but empty Rot is treated like none.
        const bool rotHasRows = db_.hasTable(QStringLiteral("Rot")) &&
                                valWhole<int>(db_.scalar(QStringLiteral("SELECT COUNT(*) FROM Rot")).toString()) > 0;
        // With judges the performances are the source and are copied into gim. Without judges they
        // tell just who should have a result. With no usable order of passage, the gymnast rows
        // themselves are walked.
        if (settings_.hasOrderOfPassage && rotHasRows && settings_.hasJudges)
            plan_.pass = CheckPass::FromOrderOfPassage;
        else if (settings_.hasOrderOfPassage && rotHasRows)
            plan_.pass = CheckPass::AlongOrderOfPassage;
        else
            plan_.pass = CheckPass::ResultsOnly;

        // Under the global contest both sets stay empty: mode 4 then resolves to rule 1 and the
        // formula gives no value, which does no harm as the first vault decides there.
        if (!settings_.recount.globalConcurs) {
            if (settings_.recount.modeSalt == 4)
                rules_ = ContestRules::read(db_);
            formulas_ = VaultFormulas::read(db_);
        }

        if (plan_.pass == CheckPass::ResultsOnly)
            checkResultsOnly();
        else
            checkAlongRot(plan_.pass == CheckPass::FromOrderOfPassage);

        // Each apparatus ends with at least one line. The filler carries number 0 because lines
        // and numbers run in step: entry i of one belongs to entry i of the other.
        for (int a = 0; a < 4; ++a) {
            MissingList& list = plan_.missing[static_cast<size_t>(a)];
            if (list.lines.isEmpty()) {
                list.lines << noneMissingLine(a + 1, list.greyed);
                list.numbers << 0;
            }
        }
        // The plan is returned as a copy; the corrected rows stay in the checker, where rows()
        // gives them to the caller for saving.
        return plan_;
    }

    RowTable& rows() { return gim_; }

private:
    int col(const char* field) const { return gim_.column(QString::fromLatin1(field)); }
    StoredText get(int row, const char* field) const { return storedText(gim_.value(row, col(field))); }

    // The passes make their corrections through here, so plan and rows cannot drift apart. The old
    // value has to be read before the row is set, or before and after would be the same. The
    // clean-up of empty texts in the constructor bypasses this and so does not appear in the plan.
    void change(ResultChange::Kind kind, int row, const char* field, const StoredText& after)
    {
        ResultChange c;
        c.kind = kind;
        c.dorsal = valWhole<int>(gim_.text(row, col("Dorsal")));
        c.field = QString::fromLatin1(field);
        c.before = get(row, field);
        c.after = after;
        plan_.changes.push_back(c);
        gim_.set(row, col(field), storedValue(after));
    }

    // Expects an apparatus from 1 to 4, as it indexes the list directly; both passes check this
    // before calling. The line and the number must be added together to keep the two lists
    // aligned.
    void addMissing(int aparell, const QString& number, const QString& name, const QString& club,
                    const QString& category)
    {
        MissingList& list = plan_.missing[static_cast<size_t>(aparell - 1)];
        list.lines << missingLine(aparell, number, name, club, category, settings_.language);
        list.numbers << valWhole<int>(number);
    }

    // A snapshot of the row as it stands now. It does not follow later changes, so recountVault
    // and recountTotal each take a new one.
    RecountInput input(int row) const
    {
        RecountInput g;
        g.dorsal = valWhole<qint64>(gim_.text(row, col("Dorsal")));
        g.categoria = gim_.text(row, col("Categoria"));
        g.salt1 = get(row, "Salt1");
        g.salt2 = get(row, "Salt2");
        g.totalSalt = get(row, "TotalSalt");
        g.totalSalt2 = get(row, "TotalSalt2");
        g.parale = get(row, "Parale");
        g.barra = get(row, "Barra");
        g.terra = get(row, "Terra");
        g.apaAfaT = get(row, "ApaAfaT");
        g.total = get(row, "Total");
        return g;
    }

    // Both vault fields are compared with the snapshot taken at the start, so the first change
    // does not affect the second comparison. The kta:: prefix is needed because this member hides
    // the free function of the same name.
    void recountVault(int row)
    {
        const RecountInput g = input(row);
        const int rule = vaultRuleFor(g, settings_.recount, rules_);
        const VaultRecount v = kta::recountVault(g, settings_.recount, rule,
                                                 rule == 3 ? formulas_.of(g.dorsal) : std::nullopt);
        if (v.writesTotalSalt2 && differs(g.totalSalt2, v.totalSalt2))
            change(ResultChange::Kind::VaultRecount, row, "TotalSalt2", v.totalSalt2);
        if (differs(g.totalSalt, v.totalSalt))
            change(ResultChange::Kind::VaultRecount, row, "TotalSalt", v.totalSalt);
    }

    // Must run after the vault recount, whose new TotalSalt it reads from the row. Unlike
    // recountRows it does not skip a gymnast whose total is Null, so a total can be created here.
    void recountTotal(int row)
    {
        const RecountInput g = input(row);
        const StoredText total = kta::recountTotal(g, settings_.recount);
        if (differs(g.total, total))
            change(ResultChange::Kind::TotalRecount, row, "Total", total);
    }

    // A result set from a performance: copied when it differs, removed when the performance
    // holds none (and removals are wanted).
    void copyResult(int row, const char* field, const StoredText& performance)
    {
        // The stored side is tested for presence, not for being a score: a stored text that is no
        // score is also removed when the performance has none. With removals off it stays, and
        // nothing is recorded.
        const StoredText stored = get(row, field);
        if (missing(performance)) {
            if (stored && removeResults_)
                change(ResultChange::Kind::Removed, row, field, std::nullopt);
            return;
        }
        // A comparison of texts, so a performance of "9.50" replaces a stored "9.5" and counts as
        // a copied result.
        if (!stored || *stored != *performance)
            change(ResultChange::Kind::Copied, row, field, performance);
    }

    // Sorting by Num puts a gymnast's performances next to each other, which checkAlongRot relies
    // on. The numeric indexes below follow the order of the SELECT list, so a change to one needs
    // the same change to the other.
    std::vector<RotRow> readRot()
    {
        std::vector<RotRow> out;
        const std::vector<Row> rows = db_.select(QStringLiteral(
            "SELECT Num, Aparell, Nom, Club, Categoria, TOTAL, TOTAL2, NoPuntuar FROM Rot "
            "ORDER BY Num, Aparell, ") + Database::storedOrder());
        out.reserve(rows.size());
        for (const Row& r : rows) {
            RotRow x;
            x.hasNum = !r[0].isNull();
            x.num = valWhole<qint64>(r[0].toString());
            x.aparell = valWhole<int>(r[1].toString());
            x.nom = r[2].toString();
            x.club = r[3].toString();
            x.categoria = r[4].toString();
            x.total = storedText(r[5]);
            x.total2 = storedText(r[6]);
            x.noPuntuar = boolFromText(r[7].toString());
            out.push_back(x);
        }
        return out;
    }

    // Walks the performances in groups of equal number and keeps the gymnast's row in `current`,
    // looking it up again just when the number changes. With `copy` set the performance overwrites
    // the stored result; otherwise the stored result is merely tested.
    void checkAlongRot(bool copy)
    {
        int current = -1;
        bool started = false;
        qint64 currentNum = 0;
        for (const RotRow& p : readRot()) {
            // `started` forces a lookup for the first row, even if its number is 0 like the
            // initial currentNum. A row without a number starts afresh too and finds nobody, so it
            // cannot fall to the gymnast before it.
            if (!started || !p.hasNum || p.num != currentNum) {
                started = true;
                currentNum = p.num;
                const auto it = p.hasNum ? byDorsal_.find(p.num) : byDorsal_.end();
                current = it == byDorsal_.end() ? -1 : it->second;
            }
            if (current < 0)
                continue; // a performance of no gymnast
            if (p.aparell >= 1 && p.aparell <= 4) {
                const size_t a = static_cast<size_t>(p.aparell - 1);
                // A hidden apparatus is neither copied nor listed as missing; it is just marked so
                // that run() writes the other closing line for it.
                if (settings_.hidden[a]) {
                    plan_.missing[a].greyed = true;
                } else if (copy) {
                    copyFromPerformance(current, p);
                } else {
                    checkAlongPerformance(current, p);
                }
            }
            // Repeated after each performance with the results as corrected so far; the last one
            // of the group sees the gymnast's complete set. When nothing has changed in between,
            // no new entry is made.
            recountTotal(current);
        }
    }

    void copyFromPerformance(int row, const RotRow& p)
    {
        const QString number = QString::number(p.num);
        // The order of passage holds the score as typed, validated or not: a score typed and not
        // validated yet is copied like a validated one, so that what is stored agrees with the
        // lists. A performance marked not scored has no result.
        const bool scored = !p.noPuntuar;
        if (p.aparell == 1) {
            // One vault with a score is enough for a vault result, so the gymnast is listed as
            // missing just when neither has one.
            const bool bothMissing = missing(p.total) && missing(p.total2);
            if (bothMissing && scored)
                addMissing(1, number, p.nom, p.club, p.categoria);
            // Nothing can be recounted from here. With removals on, the four vault fields that
            // hold a value are cleared, including the derived TotalSalt and TotalSalt2; with
            // removals off the stored vault stays as it was.
            if (!scored || bothMissing) {
                if (removeResults_)
                    for (const char* f : {"Salt1", "Salt2", "TotalSalt", "TotalSalt2"})
                        if (get(row, f))
                            change(ResultChange::Kind::Removed, row, f, std::nullopt);
                return;
            }
            // Both vaults as typed, whichever of them is validated yet.
            copyResult(row, "Salt1", p.total);
            // Both vaults must be in the row before the recount. With 9.0 and 8.0 the mean rule
            // gives 8.5, but a recount between the two copies would pair the new first vault with
            // the old second one.
            copyResult(row, "Salt2", p.total2);
            recountVault(row);
            return;
        }
        // Here the apparatus is 2, 3 or 4: the caller admits 1 to 4 and the vault has returned
        // above.
        const char* field = resultField[static_cast<size_t>(p.aparell - 1)];
        if (missing(p.total) && scored)
            addMissing(p.aparell, number, p.nom, p.club, p.categoria);
        // A performance marked not scored is handed on as no value, so copyResult treats it like a
        // missing score and may remove the stored result. It is not listed as missing.
        copyResult(row, field, scored ? p.total : std::nullopt);
    }

    // Takes no score from the performance, since without judges the results are entered in gim.
    // The performance shows that the gymnast takes part on this apparatus and supplies the names
    // for the line.
    void checkAlongPerformance(int row, const RotRow& p)
    {
        const char* field = testedField[static_cast<size_t>(p.aparell - 1)];
        if (!missing(get(row, field)))
            return;
        addMissing(p.aparell, QString::number(p.num), p.nom, p.club, p.categoria);
        // TotalSalt can be missing while Salt1 or Salt2 holds a score. The recount derives it
        // then, before the caller takes the total.
        if (p.aparell == 1)
            recountVault(row);
    }

    // Each kept gymnast is expected to have a result on each apparatus that is not hidden, as no
    // order of passage says otherwise. The names for the lines come from gim itself.
    void checkResultsOnly()
    {
        for (int row = 0; row < gim_.size(); ++row) {
            for (int a = 1; a <= 4; ++a) {
                if (settings_.hidden[static_cast<size_t>(a - 1)]) {
                    plan_.missing[static_cast<size_t>(a - 1)].greyed = true;
                    continue;
                }
                const char* field = testedField[static_cast<size_t>(a - 1)];
                if (!missing(get(row, field)))
                    continue;
                addMissing(a, gim_.text(row, col("Dorsal")), gim_.text(row, col("cognoms")),
                           gim_.text(row, col("Club")), gim_.text(row, col("Categoria")));
                if (a == 1)
                    recountVault(row);
            }
            // Comes after the apparatus loop so that a vault result just derived is already in the
            // total.
            recountTotal(row);
        }
    }

    Database& db_;
    const CheckSettings& settings_;
    bool removeResults_;
    // The working copy of the gymnast rows. The corrections live here until applyResultCheck saves
    // them, and are dropped with the checker after planResultCheck.
    RowTable gim_;
    std::map<qint64, int> byDorsal_;
    ContestRules rules_;
    VaultFormulas formulas_;
    CheckPlan plan_;
};

} // namespace

CheckSettings CheckSettings::fromState(const ProgramState& state)
{
    CheckSettings s;
    s.hasOrderOfPassage = state.HiHaOrdrePas.value_or(0) == 1;
    s.hasJudges = state.HiHaJurat == 1;
    s.language = state.IdiomaActual;
    s.recount = RecountOptions::fromState(state);
    const std::array<const char*, 4> keys{"OcultarSalt", "OcultarParale", "OcultarBarra", "OcultarTerra"};
    // The stored text "0" marks the apparatus as hidden; any other text leaves it in the check.
    for (size_t a = 0; a < keys.size(); ++a)
        s.hidden[a] = Settings::get(QStringLiteral("LlistatCompe"), QString::fromLatin1(keys[a])) == QLatin1String("0");
    return s;
}

// Takes language, hidden apparatus and recount options from the program state, but replaces the
// two flags that choose the pass with what the database itself shows.
CheckSettings CheckSettings::fromFile(Database& db, const ProgramState& state)
{
    CheckSettings s = fromState(state);
    // The order of passage counts as present when the search finds an entry, whatever HiHaOrdrePas
    // says.
    s.hasOrderOfPassage = BuscarSeguentOrdrePas(db, StationOptions::fromSettings(state)).has_value();
    try {
        s.hasJudges = countJudges(db).HiHaJurat == 1;
    } catch (const DbError&) {
        s.hasJudges = false; // no judges table: no judges
    }
    return s;
}

// Vault recounts are counted apart and removals not at all. A plan with one copied result, one
// vault recount and one total recount gives 1 + 1 = 2 here and 1 in vaultCorrections.
int CheckPlan::corrections() const
{
    int n = 0;
    for (const ResultChange& c : changes)
        if (c.kind == ResultChange::Kind::TotalRecount ||
            (c.kind == ResultChange::Kind::Copied && c.after && !c.after->isEmpty()))
            ++n;
    return n;
}

int CheckPlan::vaultCorrections() const
{
    int n = 0;
    for (const ResultChange& c : changes)
        if (c.kind == ResultChange::Kind::VaultRecount)
            ++n;
    return n;
}

// Gives copies in the order the check found them, so the list stays valid after the plan is gone.
std::vector<ResultChange> CheckPlan::removals() const
{
    std::vector<ResultChange> out;
    for (const ResultChange& c : changes)
        if (c.kind == ResultChange::Kind::Removed)
            out.push_back(c);
    return out;
}

// Changes rows in the checker's memory and never calls save, so the results in gim stay as they
// are.
CheckPlan planResultCheck(Database& db, const CheckSettings& settings, bool removeResults)
{
    Checker checker(db, settings, removeResults);
    return checker.run();
}

CheckPlan applyResultCheck(Database& db, const CheckSettings& settings, bool removeResults)
{
    // Deductions, deletion, clean-up and corrections belong together: an exception before the
    // commit below skips both the commit and the notification.
    Transaction tx(db);
    GravarPenalEquip(db, PenaltyMarks{true, true});
    const QString kept = QString::fromLatin1(keptRows);
    Checker checker(db, settings, removeResults);
    // Has to run before the DELETE, because the checker counts the rows without number or name for
    // the plan; afterwards that count would be 0.
    CheckPlan plan = checker.run();
    db.exec(QStringLiteral("DELETE FROM gim WHERE NOT (") + kept + QStringLiteral(")"));
    for (const QString& f : cleanedFields()) {
        const QString q = Database::quoted(f);
        // The same clean-up the checker did on its own rows, which are saved after it. It also
        // covers PenEquip, which the checker does not load.
        db.exec(QStringLiteral("UPDATE gim SET ") + q + QStringLiteral(" = NULL WHERE ") + q +
                QStringLiteral(" IS NOT NULL AND length(") + q + QStringLiteral(") = 0"));
    }
    checker.rows().save(db);
    tx.commit();
    // Sent after the commit, so that whoever reads gim in response finds the finished results.
    TableChanges::notify(db, QStringLiteral("gim"));
    return plan;
}

QString apparatusCaption(int aparell)
{
    switch (aparell) {
    case 1: return Texts::get(rankText::Vault);
    case 2: return Texts::get(rankText::Bars);
    case 3: return Texts::get(rankText::Beam);
    case 4: return Texts::get(rankText::Floor);
    default: return {};
    }
}

QString resultCaption(const QString& field)
{
    const QString vault = apparatusCaption(1);
    if (field.compare(QLatin1String("Salt1"), Qt::CaseInsensitive) == 0)
        return vault + QStringLiteral(" nº1");
    if (field.compare(QLatin1String("Salt2"), Qt::CaseInsensitive) == 0)
        return vault + QStringLiteral(" nº2");
    if (field.compare(QLatin1String("TotalSalt"), Qt::CaseInsensitive) == 0)
        return vault;
    if (field.compare(QLatin1String("TotalSalt2"), Qt::CaseInsensitive) == 0)
        return vault + QLatin1Char(' ') + Texts::get(rankText::Final);
    // Starts at 2 because the first entry of resultField is Salt1, which has its own numbered
    // caption above. A field matched nowhere is returned under its own name.
    for (int a = 2; a <= 4; ++a)
        if (field.compare(QLatin1String(resultField[static_cast<size_t>(a - 1)]), Qt::CaseInsensitive) == 0)
            return apparatusCaption(a);
    if (field.compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0)
        return Texts::get(rankText::Total);
    return field;
}

// The language decides just the word order of the head: with 3 the apparatus comes first,
// otherwise last. Number 12, name Anna, club Alfa and category Junior then end the line as " : 12
// ANNA  ALFA  JUNIOR", with two spaces between the parts.
QString missingLine(int aparell, const QString& number, const QString& name, const QString& club,
                    const QString& category, int language)
{
    const QString apparatus = apparatusCaption(aparell).toUpper();
    const QString head = language == 3
                             ? apparatus + QLatin1Char(' ') + Texts::get(rankText::ApparatusMissing)
                             : Texts::get(rankText::ApparatusMissing) + QLatin1Char(' ') + apparatus;
    const QString two = QStringLiteral("  ");
    return head + QStringLiteral(" : ") + number + two + name.toUpper() + two + club.toUpper() + two +
           category.toUpper();
}

QString noneMissingLine(int aparell, bool greyed)
{
    return apparatusCaption(aparell).toUpper() + QStringLiteral(" : ") +
           Texts::get(greyed ? rankText::WithoutAccess : rankText::NoGymnastMissing).toUpper();
}

// Adds to running totals kept in the settings: a stored 5 with 3 new corrections becomes 8.
// Calling it twice for the same plan would count its corrections twice.
void addToCorrectionCounters(int corrections, int vaultCorrections)
{
    const QString section = QStringLiteral("LlistatCompe");
    const QString total = QStringLiteral("VerificarErrorsTotal"), vault = QStringLiteral("VerificarErrorsTotalSalt");
    Settings::set(section, total, QString::number(Settings::getInt(section, total) + corrections));
    Settings::set(section, vault, QString::number(Settings::getInt(section, vault) + vaultCorrections));
}

} // namespace kta
