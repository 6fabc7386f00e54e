#include "organizer/gymnast_list_rules.h"

#include "input/cell_refusal.h"
#include "common/dates.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_table_model.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "organizer/gymnast_editing.h"
#include "organizer/gymnast_list.h"
#include "scoring/gymnast_results.h"
#include "scoring/organizer_texts.h"
#include "scoring/shared_ranks.h"
#include "scoring/station.h"

#include <memory>
#include <optional>

namespace kta {

using namespace otext;

namespace {

QString t(int n) { return Texts::get(n); }
Prompter& ask() { return Prompter::current(); }

QString alreadyHere(const QString& what) { return what + QLatin1Char(' ') + t(AlreadyInCompetition); }

QString numberTakenText(int number) { return alreadyHere(t(TheNumber) + QLatin1Char(' ') + QString::number(number)); }

// The identity columns whose value her rows of the order of passage keep, with their Rot field.
struct PassageCopy {
    int column;
    const char* field;
};
constexpr PassageCopy PassageCopies[] = {
    {ColName, "Nom"}, {ColCategory, "Categoria"}, {ColClub, "Club"}, {ColGroup, "Grup"}};

} // namespace

QString nameTakenText(const QString& name) { return alreadyHere(t(TheGymnast) + QLatin1Char(' ') + name); }

GymnastListRules::GymnastListRules(RowTableModel& model, ProgramState& state) : model_(model), state_(state) {}

void GymnastListRules::install()
{
    model_.setCellCheck([this](CellEdit& e) { checkCell(e); });
    model_.setPostWrites([this](Database& db, const RowTableModel&, int row) { return saveWrites(db, row); });
}

void GymnastListRules::checkCell(CellEdit& e)
{
    ProgramState& s = state_;
    const int row = e.row;
    QString v = e.value.toString();
    // A typed apostrophe becomes "´", as the names of the master lists and of every other
    // list of the competition are kept.
    if (e.column <= ColGroup && v.contains(QLatin1Char('\''))) {
        v.replace(QLatin1Char('\''), QChar(0x00B4));
        e.value = v;
    }
    if (v == s.TextCap) {
        v.clear();
        e.value = QString();
    }
    const QString old = e.oldValue.toString();
    const bool stored = !model_.isNewRow(row);
    const qint64 key = model_.rowKey(row);
    Database& db = model_.database();
    try {
        switch (e.column) {
        case ColName:
            if (v.trimmed().isEmpty()) {
                e.cancel = true;
                return;
            }
            if (v != old && nameTaken(db, v, stored ? key : -1)) {
                cellRefusal::tell(t(ControlOfName), nameTakenText(v), cellRefusal::Keeps::Stored);
                e.cancel = true;
                return;
            }
            if (stored && !old.isEmpty() && v != old &&
                ask().warningOkCancel(t(ControlModify), t(NameModified) + QLatin1Char(' ') + old + QLatin1Char('.'),
                                      Answer::Ok) != Answer::Ok) {
                e.cancel = true;
                return;
            }
            if (model_.value(row, ColNumber).isNull() || model_.value(row, ColNumber).toInt() == 0) {
                const int n = nextFreeNumber(db, s.SeguentDorsal);
                model_.setValue(row, ColNumber, n);
                s.SeguentDorsal = static_cast<qint16>(n + 1);
            }
            break;
        case ColNumber: {
            const int n = valWhole<int>(v);
            if (n == 0) {
                const int next = nextFreeNumber(db, s.SeguentDorsal);
                e.value = next;
                s.SeguentDorsal = static_cast<qint16>(next + 1);
            } else {
                e.value = n;
            }
            // Her rows of the order of passage follow her new number when the row is saved.
            const int wanted = e.value.toInt();
            if (numberTaken(db, wanted, stored ? key : -1)) {
                cellRefusal::tell(t(ControlOfNumber), numberTakenText(wanted), cellRefusal::Keeps::Stored);
                e.cancel = true;
                return;
            }
            break;
        }
        case ColBirth:
        case ColCategory:
        case ColClub:
        case ColGroup: {
            if (v == old)
                break;
            // A birth date is a day of the calendar: what is no date (a day or month out of range,
            // a year alone) would be kept as text that no age rule or printout can read.
            if (e.column == ColBirth && !v.trimmed().isEmpty() && !dateFromText(v)) {
                cellRefusal::tell(t(ControlOfData), t(InvalidDate).arg(v));
                e.cancel = true;
                return;
            }
            // A category, team or group is one of its list's entries: a value of her own would
            // make her a category or a team of one in every ranking.
            if (e.column != ColBirth && !v.isEmpty() && pickEntry) {
                const std::optional<QString> entry = pickEntry(e.column, v);
                if (!entry) {
                    cellRefusal::tell(t(ControlOfData), t(NotInList).arg(v));
                    e.cancel = true;
                    return;
                }
                v = *entry;
                e.value = v;
                if (v == old)
                    break;
            }
            const bool question = (e.column == ColCategory || e.column == ColClub) && !old.isEmpty() && stored;
            if (question) {
                const int text = e.column == ColCategory ? CategoryModified : TeamModified;
                const QString name = model_.value(row, ColName).toString();
                ColumnaEditada = e.column;
                if (ask().warningOkCancel(t(ControlModify), t(text) + QLatin1Char(' ') + name + QLatin1Char('.'),
                                          Answer::Ok) != Answer::Ok) {
                    ColumnaEditada = 0;
                    e.cancel = true;
                    return;
                }
            }
            if (!askMasterCorrection(row, e.column, v)) {
                e.cancel = true;
                return;
            }
            if (e.column == ColClub && v.isEmpty())
                model_.setValue(row, ColFed, QVariant());
            break;
        }
        case ColVault1: case ColVault2: case ColBars: case ColBeam: case ColFloor: {
            const CellScore c = normaliseCellScore(v);
            if (c.wrongFormat) {
                // The cell keeps its score and stays open on what was typed.
                cellRefusal::tell(t(ControlOfData), t(WrongFormat));
                e.cancel = true;
                return;
            }
            e.value = c.value.isEmpty() ? QVariant() : QVariant(c.value);
            recomputeRowResults(row, e.column, c.value);
            break;
        }
        default:
            break;
        }
    } catch (const DbError&) {
        // The file failed (or could not give her vault contest): the change is not made, the
        // cell keeps what was typed, and the failure is logged and told like any other.
        reportFailure(QStringLiteral("SgGim"), FailureReport::TellUser, model_.value(row, ColNumber).toString());
        e.cancel = true;
    }
}

QStringList GymnastListRules::saveWrites(Database& db, int row)
{
    QStringList written;
    numberChange_.reset();
    licenceRefused_ = false;
    resultsSaved_ = false;
    // One licence, one gymnast of the competition: the file may keep duplicates written before,
    // so the save itself checks.
    const QVariant licence = model_.value(row, ColLicence);
    const bool newRow = model_.isNewRow(row);
    if ((newRow || model_.isDirty(row, ColLicence)) && !licence.isNull() && licence.toLongLong() != 0 &&
        licenceTaken(db, licence.toLongLong(), newRow ? -1 : model_.rowKey(row))) {
        licenceRefused_ = true;
        throw DbError(DbErrorKind::Constraint,
                      alreadyHere(t(GymnastWithCode) + QLatin1Char(' ') + QString::number(licence.toLongLong())));
    }
    const QVariant number = model_.value(row, ColNumber);
    const int n = number.toInt();
    if (!model_.isNewRow(row) && n != 0) {
        if (model_.isDirty(row, ColNumber)) {
            if (numberTaken(db, n, model_.rowKey(row)))
                throw DbError(DbErrorKind::Constraint, numberTakenText(n));
            if (const QVariant before = model_.originalValue(row, ColNumber); !before.isNull() && before.toLongLong() != 0)
                numberChange_ = std::pair<qint64, int>{before.toLongLong(), n};
            if (followNewNumber(db, model_.originalValue(row, ColNumber), model_.originalValue(row, ColName).toString(), n) > 0)
                written << QStringLiteral("Rot");
        }
        if (state_.HiHaOrdrePas.value_or(0) == 1) {
            for (const PassageCopy& c : PassageCopies) {
                if (!model_.isDirty(row, c.column))
                    continue;
                // A first name typed into a row that had none is not a change of name.
                if (c.column == ColName && model_.originalValue(row, ColName).toString().isEmpty())
                    continue;
                if (copyIdentityToPassage(db, n, QString::fromLatin1(c.field), model_.value(row, c.column).toString()) > 0 &&
                    !written.contains(QStringLiteral("Rot")))
                    written << QStringLiteral("Rot");
            }
        }
    }
    for (int c = ColVault1; c <= ColFloor; ++c)
        if (model_.isDirty(row, c)) {
            state_.CanviResultats = 1;
            resultsSaved_ = true;
        }
    // Last: the master lists are another file, written only once every other write of the
    // save went through.
    writeMasterCorrections(row);
    return written;
}

void GymnastListRules::recomputeRowResults(int row, int column, const QString& newValue)
{
    const ProgramState& s = state_;
    const ScoringOptions options = ScoringOptions::fromState(s);
    auto cell = [&](int c) { return c == column ? newValue : model_.value(row, c).toString(); };
    if (column == ColVault1 || column == ColVault2) {
        const ContestChoice contest = vaultContest(model_.database(), s.ModeSalt, model_.value(row, ColCategory).toString());
        // A contest the file holds but that is no contest: no vault result is made up without it.
        if (contest.unreadable)
            throw DbError(DbErrorKind::Other, *contest.unreadable);
        // A category without a contest is told, as the entry panel tells it at a validation.
        if (contest.warning && s.OpcioGlobalConcurs == 0) {
            if (warn)
                warn(*contest.warning);
            else
                contest.warning->show();
        }
        const VaultResult vr = CalcularNotaSalt(cell(ColVault1), cell(ColVault2), contest.contest, s.OpcioGlobalConcurs != 0);
        model_.setValue(row, ColTotalSalt, vr.totalSalt.isEmpty() ? QVariant() : QVariant(vr.totalSalt));
        if (vr.totalSalt2)
            model_.setValue(row, ColTotalSalt2, vr.totalSalt2->isEmpty() ? QVariant() : QVariant(*vr.totalSalt2));
    }
    AllAroundInput in;
    in.totalSalt = model_.value(row, ColTotalSalt).toString();
    in.parale = cell(ColBars);
    in.barra = cell(ColBeam);
    in.terra = cell(ColFloor);
    in.apaAfaT = model_.value(row, QStringLiteral("ApaAfaT")).toString();
    in.currentTotal = model_.value(row, ColTotal).toString();
    const AllAroundResult total = CalcularTotalGimnasta(in, options);
    if (total.changed)
        model_.setValue(row, ColTotal, total.total.isEmpty() ? QVariant() : QVariant(total.total));
}

bool GymnastListRules::rankSavedResults(qint64 key)
{
    if (!std::exchange(resultsSaved_, false))
        return false;
    const int row = model_.rowOfKey(key);
    if (row < 0)
        return false;
    Database& db = model_.database();
    if (!rankSharedResults(db, state_, StationOptions::fromSettings(state_), HiHaClon,
                           model_.value(row, ColCategory).toString()))
        return false;
    // The list and every view of the gymnasts read the new ranks.
    TableChanges::notify(db, QStringLiteral("gim"), &model_);
    return true;
}

bool GymnastListRules::askMasterCorrection(int row, int column, const QString& value)
{
    const qint64 licence = model_.value(row, ColLicence).toLongLong();
    const QString name = model_.value(row, ColName).toString();
    if (masterField(column).isEmpty() || licence == 0 || name.isEmpty())
        return true;
    if (value.isEmpty()) {
        masterCorrections_[licence].remove(column);
        return true;
    }
    std::optional<bool> differs;
    try {
        differs = masterDiffers(*openMasterLists(state_, FileAccess::ReadOnly), licence, column, value);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("GymnastListRules::askMasterCorrection"), FailureReport::LogOnly);
        return true; // without the master lists there is nothing to correct
    }
    if (!differs || !*differs) {
        masterCorrections_[licence].remove(column);
        return true;
    }
    const int text = column == ColCategory ? CategoryModified : column == ColBirth ? BirthDateModified : TeamModified;
    const Answer answer =
        ask().warningYesNoCancel(t(ControlGeneralFiles), t(text) + QLatin1Char(' ') + name + t(ChangeGeneralFile),
                                 Answer::Cancel);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes) {
        ColumnaEditada = column;
        masterCorrections_[licence].insert(column, value);
    } else {
        masterCorrections_[licence].remove(column);
    }
    return true;
}

void GymnastListRules::writeMasterCorrections(int row)
{
    const qint64 licence = model_.value(row, ColLicence).toLongLong();
    const auto found = masterCorrections_.constFind(licence);
    if (licence == 0 || found == masterCorrections_.constEnd())
        return;
    // Only a correction the row still holds, changed since it was read, is written.
    QHash<int, QString> due;
    for (auto it = found->constBegin(); it != found->constEnd(); ++it)
        if (model_.isDirty(row, it.key()) && model_.value(row, it.key()).toString() == it.value())
            due.insert(it.key(), it.value());
    if (!due.isEmpty()) {
        try {
            std::unique_ptr<Database> general = openMasterLists(state_, FileAccess::ReadWrite);
            Transaction tx(*general);
            for (auto it = due.constBegin(); it != due.constEnd(); ++it)
                writeMasterField(*general, licence, it.key(), it.value());
            tx.commit();
        } catch (const DbError& e) {
            throw DbError(e.kind(), t(GeneralFileDuplicate), e.engineCode());
        }
    }
    masterCorrections_.remove(licence);
}

} // namespace kta
