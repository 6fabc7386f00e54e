#include "network/change_detector.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/texts.h"
#include "network/network_texts.h"

#include <QDebug>
#include <QHash>
#include <memory>

namespace kta {

namespace {

const QString RotTable = QStringLiteral("Rot");

bool scoringReady(const ProgramState& s) { return s.HiHaOrdrePas.value_or(0) == 1 && s.HiHaJurat == 1; }

// The question asked while rows of the gymnast list are selected.
QString selectionQuestion()
{
    using namespace netText;
    return Texts::join({Texts::get(NoUpdateWithSelection),
                        Texts::get(Yes) + QStringLiteral(". ") + Texts::get(RemoveSelection) + QStringLiteral("\t\n") +
                            Texts::get(No) + QStringLiteral(". ") + Texts::get(Deactivated) + QLatin1Char(' ') +
                            Texts::get(Update)});
}

// The call of the entry panel for a pending row: its exact row by its place in the order of
// passage, or the gymnast's row of that apparatus when it has no place.
CallRequest callOf(const PendingRow& row, std::optional<qint64> ordrepas)
{
    if (ordrepas)
        return CallRequest(QString::number(row.num), 0, ordrepas);
    return CallRequest(QString::number(row.num), row.aparell + 6);
}

} // namespace

ChangeDetector::State ChangeDetector::state() const
{
    if (stamp_.isEmpty())
        return State::Off;
    return stamp_ == sentinel() || stamp_ != currentStamp() ? State::Scanning : State::Idle;
}

void ChangeDetector::clear()
{
    rows_.clear();
    stamp_.clear();
    emptyPasses_ = 0;
}

void ChangeDetector::returnToPending(const PendingRow& row)
{
    for (const PendingRow& r : rows_)
        if (r.key == row.key)
            return;
    rows_.insert(rows_.begin(), row);
    if (stamp_.isEmpty()) {
        stamp_ = currentStamp();
        emptyPasses_ = 0;
    }
}

void ChangeDetector::handledHere(qint64 key, int control)
{
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        if (it->key != key)
            continue;
        if (control == 1)
            rows_.erase(it);
        else if (control == 2)
            it->firstVaultShown = true;
        return;
    }
}

void ChangeDetector::CREARMATRIUACTUALITZAR(const ProgramState& state)
{
    if (!scoringReady(state))
        return;
    rows_.clear();
    try {
        const RowTable t = RowTable::read(db_, RotTable, {QStringLiteral("Num"), QStringLiteral("Aparell")},
                                          {QStringLiteral("Control = 0 AND Aparell < 5"), {}},
                                          QStringLiteral("\"OrdrePas\""));
        for (int r = 0; r < t.size(); ++r)
            rows_.push_back({t.key(r), t.value(r, 0).toLongLong(), t.value(r, 1).toInt(), false});
    } catch (const DbError&) {
        // A file that cannot be read leaves the detector off until the next build.
        reportFailure(QStringLiteral("ChangeDetector::CREARMATRIUACTUALITZAR"), FailureReport::LogOnly);
    }
    if (rows_.empty()) {
        stamp_.clear();
        return;
    }
    stamp_ = currentStamp();
    emptyPasses_ = 0;
}

QString ChangeDetector::currentStamp() const
{
    if (!db_.onServer())
        return ChangeStamp::of(path_).text();
    try {
        return QStringLiteral("server ") + QString::number(db_.serverChanges());
    } catch (const DbError& e) {
        // Unread, as a file whose stamp cannot be read: the detector keeps scanning.
        qWarning() << "change detector: the server's changes could not be read:" << e.what();
        return {};
    }
}

ChangeDetector::Pass ChangeDetector::ACTUALITZARMATRIU(const ProgramState& state, ScoreDesk& desk,
                                                       const Context& context)
{
    Pass pass;
    // 1. Only when the file changed since it was last seen (or while scanning).
    if (stamp_.isEmpty())
        return pass;
    if (stamp_ != sentinel() && stamp_ == currentStamp())
        return pass;
    // 2. Only while the organizer is the active window.
    if (!context.active)
        return pass;
    // 3. Selected rows first: the operator chooses between the selection and the network.
    if (context.selectedRows) {
        pass.kind = Pass::Kind::Asked;
        pass.answer = Prompter::current().yesNoCancel(QStringLiteral("Control"), selectionQuestion(), Answer::Yes);
        return pass;
    }
    // 4. Nothing to follow into, or an edit of the list under way.
    if (context.listEmpty || context.listEditing)
        return pass;
    // 5. Without order of passage or jury the list is read again instead.
    if (!scoringReady(state)) {
        pass.kind = Pass::Kind::Refresh;
        return pass;
    }
    // 6. Not while a score is being typed here.
    if (desk.notaModificada())
        return pass;
    if (rows_.empty())
        return pass;

    // 7 and 8. The performances as they stand, and the stamp before looking.
    const QString before = currentStamp();
    RowTable t;
    bool read = false;
    try {
        t = RowTable::read(db_, RotTable,
                           {QStringLiteral("Control"), QStringLiteral("Num"), QStringLiteral("Aparell"),
                            QStringLiteral("OrdrePas")},
                           {QStringLiteral("Aparell < 5"), {}}, QStringLiteral("\"OrdrePas\""));
        read = true;
    } catch (const DbError&) {
        // Busy or unreadable: the pass finds nothing and the list stays as it is.
        reportFailure(QStringLiteral("ChangeDetector::ACTUALITZARMATRIU"), FailureReport::LogOnly);
        pass.kind = Pass::Kind::Unread;
    }
    if (read && t.size() == 0)
        return pass;
    QHash<qint64, int> rowOf;
    rowOf.reserve(t.size());
    for (int r = 0; r < t.size(); ++r)
        rowOf.insert(t.key(r), r);

    // 9. The first pending row validated elsewhere, in order of passage. Rows are followed by
    // their own Rot row, so a gymnast twice on one apparatus has both performances followed.
    bool handled = false;
    for (size_t i = 0; read && i < rows_.size() && !handled;) {
        PendingRow& row = rows_[i];
        const int r = rowOf.value(row.key, -1);
        if (r < 0 || t.value(r, 1).toLongLong() != row.num || t.value(r, 2).toInt() != row.aparell) {
            // Deleted, renumbered or moved to another apparatus: it leaves the list.
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const int control = t.value(r, 0).toInt();
        std::optional<qint64> ordrepas;
        if (!t.isNull(r, 3))
            ordrepas = t.value(r, 3).toLongLong();
        // An apparatus this computer hides is not called in its panel: its validation is
        // replayed on a scoring table of its own, and the panel stays where it is.
        const bool hiddenHere = desk.station().hidden(row.aparell);
        if (control == 1) {
            handled = true;
            std::unique_ptr<ScoreDesk> apart = hiddenHere ? desk.withEveryApparatus() : nullptr;
            ScoreDesk& table = apart ? *apart : desk;
            const CallResult called = table.call(callOf(row, ordrepas));
            if (!apart)
                pass.call = called;
            if (!table.hasPerformance() || table.performance().key != row.key) {
                pass.kind = Pass::Kind::Failed;
                qWarning() << "change detector: performance" << row.num << "on" << row.aparell
                           << "could not be called; retried on the next pass";
                break;
            }
            // Validated here as it was validated there, without moving the operator on to the
            // next performance: the whole jury's validation, without the confirmation, and no
            // question for a D that no judge of that apparatus gives (answered Yes, it would
            // leave the performance pending and stop every later pass).
            const ModePas mode = table.modePas();
            if (mode == ModePas::Automatic)
                table.setModePas(ModePas::Held);
            const ValidationResult v = table.validateForServer();
            if (table.modePas() == ModePas::Held)
                table.setModePas(mode);
            pass.validation = v;
            if (v.kind == ValidationResult::Kind::Stored) {
                pass.kind = apart ? Pass::Kind::ValidatedApart : Pass::Kind::Validated;
                pass.num = row.num;
                pass.aparell = row.aparell;
                // Only now, after the local validation succeeded, does the row leave the list.
                rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                pass.kind = Pass::Kind::Failed;
                qWarning() << "change detector: the validation of" << row.num << "on" << row.aparell
                           << "failed; retried on the next pass";
            }
        } else if (control == 2 && !row.firstVaultShown) {
            handled = true;
            row.firstVaultShown = true;
            // The panel shows the second vault; a vault hidden here has nothing to show.
            if (!hiddenHere) {
                pass.call = desk.call(callOf(row, ordrepas));
                pass.kind = Pass::Kind::SecondVault;
            }
        } else {
            ++i;
        }
    }

    // 10. Scanning goes on for a while after the last performance handled; then the detector
    // goes idle on a pass during which the file did not change.
    if (handled) {
        emptyPasses_ = 0;
    } else if (emptyPasses_ < EmptyPasses) {
        ++emptyPasses_;
        stamp_ = sentinel();
    } else if (!before.isEmpty() && currentStamp() == before) {
        stamp_ = before;
        emptyPasses_ = 0;
    } else {
        // The file changed during the pass, or its stamp cannot be read: still scanning.
        ++emptyPasses_;
    }
    return pass;
}

} // namespace kta
