// The organizer's gymnast list as an editor: adding, the checks of a changed cell with the
// copies kept in the order of passage, deleting, renumbering, withdrawals, and the scores
// typed in the result cells.
#include "input/beep.h"
#include "input/grid_cursor.h"
#include "input/grid_leaving.h"
#include "common/busy_cursor.h"
#include "common/failure_guard.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_table_model.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "network/network_windows.h"
#include "organizer/gymnast_editing.h"
#include "organizer/gymnast_list_rules.h"
#include "organizer/list_windows.h"
#include "organizer/organizer_window.h"
#include "scoring/organizer_texts.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableView>

namespace kta {

using namespace otext;

namespace {

QString t(int n) { return Texts::get(n); }
Prompter& ask() { return Prompter::current(); }

} // namespace

QList<int> Form2::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : list_->selectionModel()->selectedRows())
        if (!model_->isNewRow(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && list_->currentIndex().isValid() && !model_->isNewRow(list_->currentIndex().row()))
        rows << list_->currentIndex().row();
    return rows;
}

PrintRequest Form2::printRequest() const
{
    PrintRequest request;
    request.from = PrintRequest::From::Organizer;
    request.listedGymnasts = model_->storedRowCount();
    QList<int> rows;
    for (const QModelIndex& i : list_->selectionModel()->selectedRows())
        if (!model_->isNewRow(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    // The list highlights the row its cursor stands on (a click, the entry panel's gymnast, a
    // reorder): that row alone is where the operator is, not a choice of gymnasts to print.
    if (rows.size() == 1 && list_->currentIndex().isValid() && rows.first() == list_->currentIndex().row())
        rows.clear();
    for (int r : rows) {
        const QVariant licence = model_->value(r, ColLicence);
        request.pickedGymnasts.push_back(
            {model_->value(r, ColName).toString(), licence.isNull() ? QString() : licence.toString()});
    }
    return request;
}

void Form2::announce()
{
    TableChanges::notify(*db_, QStringLiteral("gim"), nullptr);
    TableChanges::notify(*db_, QStringLiteral("Rot"), nullptr);
}

void Form2::addGymnast()
{
    ProgramState& s = state();
    s.PosicioLlistat = 0;
    const QString alta = Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"));
    if ((alta.isEmpty() || valOf(alta) == 1.0) && organizerWindows().gymnastDialog) {
        model_->postAll().ok();
        GymnastDialogRequest request;
        request.entryPanelShown = entry_ && entry_->scorePanelShown();
        const GymnastDialogResult r = organizerWindows().gymnastDialog(this, request);
        if (r.changed) {
            reloadList();
            remarkSelection();
        }
        // The list ends on the gymnast stored last (on its last row when none was), and the
        // number box waits for the next activation: it calls her.
        if (!r.lastAdded || !selectNumber(QString::number(*r.lastAdded))) {
            if (const int rows = model_->rowCount(); rows > 0)
                list_->setCurrentIndex(model_->index(rows - 1, std::max(0, list_->currentIndex().column())));
        }
        if (entry_ && entry_->numberBoxShown()) {
            entry_->clearNumberBox();
            const qint64 number = valWhole<qint64>(currentNumber());
            s.SeguentNum = number > 0 ? std::optional<int>(static_cast<int>(number)) : std::nullopt;
        }
        // The dialog's closing ran the order's closing steps: the gymnast it placed is called, or
        // else the next performance is found again (never the list's last gymnast, who may have
        // none).
        if (r.callPlacedGymnast)
            Tag = TagWord::BTNUM;
        else
            activation_ = OrganizerActivation::Resynchronise;
        activateAfterDialog();
        return;
    }
    // Typed into the list: a new row after a gymnast with a name (on an empty new row, no
    // other one), in the name column.
    const QModelIndex current = list_->currentIndex();
    const int row = model_->startNewRow(current.isValid() ? current.row() : -1, ColName);
    list_->setFocus();
    if (row < 0)
        return;
    moveCursor(list_, model_->index(row, ColName));
    if (model_->isNewRow(row))
        list_->edit(list_->currentIndex());
}

void Form2::deleteSelected()
{
    ProgramState& s = state();
    // A cell being typed is given up before the focus moves (which would store it): nothing of
    // it is stored by the command that abandons it.
    const bool typing = giveUpCell(list_);
    list_->setFocus();
    moveToColumn(list_, ColName);
    if (model_->rowCount() == 0)
        return;
    const QModelIndex current = list_->currentIndex();
    const bool onNewRow = current.isValid() && model_->isNewRow(current.row());
    // On the new-gymnast line the command gives up what was typed there, unless two or more
    // stored rows are selected: those are deleted as from any other row.
    if (onNewRow && selectedRows().size() < 2) {
        model_->revertRow(current.row());
        return;
    }
    // A row with changes not yet stored (a cell was being typed in it, or something typed on the
    // new line) is not deleted: the list goes to its last row, in the name column (the new line's
    // typing is given up, never stored by the move).
    const bool unstored = current.isValid() && (onNewRow ? !model_->isBlankRow(current.row())
                                                         : model_->isRowDirty(current.row()));
    if (current.isValid() && (typing || unstored)) {
        if (onNewRow)
            model_->revertRow(current.row());
        int last = model_->rowCount() - 1;
        while (last > 0 && model_->isNewRow(last))
            --last;
        moveCursor(list_, model_->index(last, ColName));
        return;
    }
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    if (!withdrawing_) {
        QString question;
        if (rows.size() == 1)
            question = t(SureToDeleteGymnast) + QLatin1Char(' ') + model_->value(rows.first(), ColName).toString().toUpper() +
                       QStringLiteral(" ?.");
        else
            question = t(SureToDelete) + QLatin1Char(' ') + QString::number(rows.size()) + QLatin1Char(' ') +
                       t(Gymnasts).toLower() + QStringLiteral(" ?.");
        if (ask().warningYesNo(t(ControlDelete), question, Answer::No) != Answer::Yes) {
            list_->clearSelection();
            moveToColumn(list_, ColName);
            return;
        }
    }
    withdrawing_ = false;
    // Where the list stood (PosicioAnterior), to place it again once the rows are gone.
    const int before = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
    const int column = std::max(0, list_->currentIndex().column());
    QList<qint64> keys;
    for (int r : rows) {
        keys << model_->rowKey(r);
        updateSelectionRow(s, model_->rowKey(r), QString(), true);
    }
    const RowsLeaving leaving = rowsLeaving(rows, before);
    try {
        if (deleteGymnasts(*db_, keys))
            OrdrePasAlterat = true;
        s.CanviResultats = 1;
    } catch (const DbError& e) {
        ask().error(t(Control), e.message());
    }
    afterRowsLeft(leaving, column);
}

Form2::RowsLeaving Form2::rowsLeaving(const QList<int>& rows, int current) const
{
    RowsLeaving leaving;
    leaving.current = current;
    leaving.currentLeaves = rows.contains(current);
    for (int r : rows) {
        if (r < current)
            ++leaving.above;
        leaving.numbers << model_->value(r, ColNumber).toLongLong();
    }
    return leaving;
}

void Form2::afterRowsLeft(const RowsLeaving& leaving, int column)
{
    announce();
    reloadList();
    if (model_->rowCount() == 0) {
        state().SeguentDorsal = 10;
        ActualitzarNombreGimnastes();
    }
    const bool placed = leaving.currentLeaves && model_->rowCount() > 0;
    const int place = leaving.current - leaving.above;
    const bool called = placed && placeAfterDeletion(place, leaving.current == 0, column);
    if (entry_ && !called) {
        // The entry does not keep a gymnast who left: it goes on to the next performance, which
        // moves the list with it; the list then stands where the deletion leaves it all the same.
        entry_->gymnastsLeft(leaving.numbers);
        if (placed)
            placeAfterDeletion(place, leaving.current == 0, column);
    }
    // The list over the entry: its band shows the gymnast of the row the list stands on now.
    if (listOverEntry())
        showRowOnBand(list_->currentIndex());
    if (side_)
        side_->resultsChanged();
}

bool Form2::placeAfterDeletion(int place, bool wasFirst, int column)
{
    const int listed = model_->storedRowCount();
    if (listed == 0)
        return false;
    // The last row deleted: the list goes to its now-last row; the first: to its first; one in
    // the middle: the list stays on the row that took its place, and nobody is called.
    const bool wasLast = place >= listed;
    const int row = wasLast ? listed - 1 : wasFirst ? 0 : place;
    {
        // Its row alone selected, whatever keys the command still holds (the Ctrl of Ctrl+E).
        const QScopedValueRollback<bool> keeping(keepingPlace_, true);
        moveCursor(list_, model_->index(row, column));
    }
    previousRow_ = row;
    state().PosicioLlistat = row;
    if (!(wasLast || wasFirst) || !entry_ || !entry_->numberBoxShown())
        return false;
    // With the number band shown, the gymnast of that row is called, the number box taking the
    // focus while the score panel is hidden.
    entry_->callNumber(model_->value(row, ColNumber).toString(), column);
    if (!entry_->scorePanelShown())
        entry_->focusNumberBox();
    return true;
}

void Form2::withdrawSelected()
{
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid() || model_->value(current.row(), ColName).toString().isEmpty())
        return;
    model_->postAll().ok();
    QList<int> rows = selectedRows();
    bool refused = false;
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (!model_->value(rows[i], ColTotal).toString().isEmpty()) {
            // She leaves the selection too: a command after this one does not take her along.
            list_->selectionModel()->select(model_->index(rows[i], ColName),
                                            QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            rows.removeAt(i);
            refused = true;
        }
    if (refused)
        ask().information(t(Control), Texts::join({t(GymnastWithResults), t(CannotGiveOutside),
                                                   t(WithdrawByNoScore).arg(QStringLiteral("No ") + t(ScoreWord))}));
    // Nobody withdrawn: the cursor waits in the name column of the row it stood on.
    if (rows.isEmpty()) {
        moveToColumn(list_, ColName);
        return;
    }
    const QString question =
        rows.size() == 1 ? t(SureToGiveOutsideGymnast) + QLatin1Char(' ') + model_->value(rows.first(), ColName).toString().toUpper() +
                               QStringLiteral(" ?.")
                         : t(SureToGiveOutside) + QLatin1Char(' ') + QString::number(rows.size()) + QLatin1Char(' ') +
                               t(Gymnasts).toLower() + QStringLiteral(" ?.");
    if (ask().warningYesNo(t(Control), question, Answer::No) != Answer::Yes) {
        list_->clearSelection();
        moveToColumn(list_, ColName);
        return;
    }
    QList<qint64> keys;
    for (int r : rows)
        keys << model_->rowKey(r);
    // The list stands on the last of them as they leave it (it moved to each in turn), and is
    // placed as after a deletion once they are gone.
    const int column = std::max(0, list_->currentIndex().column());
    QList<int> gone;
    try {
        const WithdrawOutcome out = withdrawGymnasts(*db_, keys);
        if (out.passageChanged)
            OrdrePasAlterat = true;
        for (qint64 k : out.withdrawn) {
            updateSelectionRow(state(), k, QString(), true);
            gone << rows.at(keys.indexOf(k));
        }
    } catch (const DbError& e) {
        ask().error(t(Control), e.message());
    }
    afterRowsLeft(rowsLeaving(gone, gone.isEmpty() ? list_->currentIndex().row() : gone.last()), column);
}

void Form2::MnuEditarRenumerar_Click(bool askFirst)
{
    if (askFirst && ask().warningYesNo(t(ControlOfNumber), Texts::join({t(RenumberWarning), t(RenumberQuestion)}), Answer::No) != Answer::Yes) {
        if (list_->currentIndex().isValid())
            list_->setCurrentIndex(model_->index(list_->currentIndex().row(), ColName));
        return;
    }
    model_->postAll().ok();
    QHash<qint64, int> renumbered;
    try {
        const BusyCursor busy;
        renumbered = renumberGymnasts(*db_, state().OrdreLlistatSQL.isEmpty() ? orderSql(state().OrdreLlistat) : state().OrdreLlistatSQL);
    } catch (const DbError& e) {
        ask().error(t(ControlOfNumber), e.message());
        return;
    }
    announce();
    // The entry takes its gymnast's new number before the list is read again: the list names
    // the gymnasts shown by their numbers, and her old one may now be another gymnast's.
    followNewNumbers(renumbered);
    reloadList();
    if (model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(std::max(0, list_->currentIndex().row()), ColName));
}

void Form2::followNewNumbers(const QHash<qint64, int>& numbers)
{
    // The performance in the entry, the next one proposed, the score log and the classifications
    // take the new numbers.
    ProgramState& s = state();
    if (s.SeguentNum && numbers.contains(*s.SeguentNum))
        s.SeguentNum = numbers.value(*s.SeguentNum);
    if (entry_)
        entry_->gymnastsRenumbered(numbers);
    if (side_)
        side_->resultsChanged();
}

void Form2::RecalcularOrdredePas()
{
    // The hourglass and a small box say what the program is doing meanwhile.
    const BusyCursor busy;
    Buscar box(Buscar::Mode::Wait, 0, this);
    box.setMessage(t(Refreshing) + QLatin1Char(' ') + t(WorkingOrderWord));
    // Shown beside the organizer, which stays the active window: its activation runs nothing.
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    box.show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        kta::RecalcularOrdredePas(*db_);
        TableChanges::notify(*db_, QStringLiteral("Rot"), nullptr);
        OrdrePasAlterat = false;
    } catch (const DbError&) {
        // the sequence keeps its gaps; it is tried again at the next print or closing
        reportFailure(QStringLiteral("RecalcularOrdredePas"), FailureReport::LogOnly);
    }
    box.close();
}

ListEditContext Form2::editContext() const
{
    ListEditContext c;
    c.role = settings_.role;
    c.scoresLocked = settings_.bloqueigNotes;
    const QAction* add = items_.value(QStringLiteral("MnuEditarAfegir"));
    c.addEnabled = add == nullptr || add->isEnabled();
    if (const QAction* toggle = manten_.value(11)) {
        c.entryTogglePressed = toggle->isChecked();
        c.entryToggleEnabled = toggle->isEnabled();
    }
    c.entryScoreShown = entry_ && entry_->totalBoxShown();
    return c;
}

void Form2::cellRefused(const QModelIndex& index, CellAccess access)
{
    if (access == CellAccess::LockedScore) {
        ask().error(t(ControlModify), Texts::join({t(NoPermission).toUpper(), t(AskControl)}));
    } else if (access == CellAccess::ToEntryPanel) {
        // The score is typed in the entry panel beside the list: the operator goes on there.
        kta::beep();
        if (entry_)
            entry_->focusFirstScoreBox();
    } else if (access == CellAccess::OpenEntryPanel) {
        openEntryPanelOn(index);
    }
}

void Form2::resultKeyRefused(const QModelIndex& index, CellAccess access, bool leadsOn)
{
    if (access == CellAccess::LockedScore) {
        cellRefused(index, access);
        return;
    }
    kta::beep();
    if (!leadsOn)
        return;
    if (access == CellAccess::ToEntryPanel) {
        // The score is typed in the entry panel beside the list: the operator goes on there.
        if (entry_)
            entry_->focusFirstScoreBox();
    } else if (access == CellAccess::OpenEntryPanel) {
        openEntryPanelOn(index);
    }
}

void Form2::openEntryPanelOn(const QModelIndex& index)
{
    // A result typed with the list maximised: the entry panel opens on the row's gymnast. A row
    // still being typed (the new gymnast's line) is stored first, so that she is the one called.
    QAction* toggle = manten_.value(11);
    if (!toggle || !toggle->isEnabled() || toggle->isChecked())
        return;
    list_->setCurrentIndex(index);
    const QString number = model_->value(index.row(), ColNumber).toString();
    if (!model_->postAll().ok())
        return;
    putListOn(number, index.column());
    toggle->setChecked(true);
    TbManten_ButtonClick(11);
}

void Form2::putListOn(const QString& number, int column)
{
    if (number.isEmpty() || currentNumber() == number)
        return;
    if (selectNumber(number) && column >= 0)
        list_->setCurrentIndex(list_->currentIndex().siblingAtColumn(column));
}

void Form2::moveToNextResult(int row, int column)
{
    int next = column;
    for (int i = 0; i < 5; ++i) {
        next = nextResultColumn(next);
        if (!list_->isColumnHidden(next))
            break;
    }
    list_->setCurrentIndex(model_->index(row, next));
}

void Form2::plusInList()
{
    model_->postAll().ok();
    if (entry_ && entry_->numberBoxShown())
        entry_->focusNumberBox();
}

bool Form2::takeFromMasterList(int row, const QString& licence)
{
    ProgramState& s = state();
    MasterGymnast g;
    LicenceLookup found = LicenceLookup::NotInMasterLists;
    // The typing of the row is abandoned unless the gymnast is taken; the cursor stays where it
    // was typed (on a new line, the new line), in the name column.
    auto abandon = [&] {
        giveUpLookedUpRow(*model_, row);
        if (row < model_->rowCount())
            moveToColumn(list_, ColName);
    };
    try {
        auto general = openMasterLists(s, FileAccess::ReadOnly);
        found = lookUpLicence(*general, *db_, licence.toLongLong(), model_->value(row, ColLicence).toLongLong(), &g);
    } catch (const DbError& e) {
        ask().error(t(ControlCodes), e.message());
        abandon();
        return true;
    }
    switch (found) {
    case LicenceLookup::NotInMasterLists:
        ask().warning(t(ControlCodes), t(NoGymnastWithCode));
        abandon();
        return true;
    case LicenceLookup::SameLicence:
        abandon();
        return true;
    case LicenceLookup::AlreadyHere:
        ask().error(t(ControlCodes), t(CodeAlreadyHere));
        abandon();
        return true;
    case LicenceLookup::Found:
        break;
    }
    try {
        const qint64 key = model_->isNewRow(row) ? -1 : model_->rowKey(row);
        if (nameTaken(*db_, g.name, key)) {
            ask().error(t(ControlOfName), nameTakenText(g.name));
            abandon();
            return true;
        }
        auto text = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
        model_->setValue(row, ColName, g.name);
        model_->setValue(row, ColCategory, text(g.category));
        model_->setValue(row, ColBirth, text(g.birthDate));
        model_->setValue(row, ColClub, text(g.club));
        model_->setValue(row, ColFed, text(g.fed));
        model_->setValue(row, ColLicence, g.licence);
        if (model_->value(row, ColNumber).toInt() == 0) {
            const int n = nextFreeNumber(*db_, s.SeguentDorsal);
            model_->setValue(row, ColNumber, n);
            s.SeguentDorsal = static_cast<qint16>(n + 1);
        }
    } catch (const DbError& e) {
        ask().error(t(ControlCodes), e.message());
        abandon();
        return true;
    }
    // As the Down key does: the row is written and the list moves on, from the last row to a new
    // one, so that the next licence typed brings another gymnast instead of replacing her.
    const int next = model_->postAndStepDown(row, ColName);
    if (next >= 0)
        moveCursor(list_, model_->index(next, ColName));
    return true;
}

void Form2::readPickLists()
{
    const ProgramState& s = state();
    // Only where the gymnasts' identity may be typed do the three cells offer their lists.
    const QAction* add = items_.value(QStringLiteral("MnuEditarAfegir"));
    pickListsOn_ = settings_.role < 3 && !settings_.bloqueigNotes && (add == nullptr || add->isEnabled());
    std::unique_ptr<Database> general;
    try {
        general = openMasterLists(s, FileAccess::ReadOnly);
    } catch (const DbError&) {
        // the cells offer the competition's own groups only
        reportFailure(QStringLiteral("MANTEN_LISTS"), FailureReport::LogOnly);
    }
    picks_ = PickLists::read(general.get(), *db_, s.TextCap);
}

void Form2::openListWindow(int which)
{
    model_->postAll().ok();
    if (which == 5) {
        Entrena w(*db_, captions_.menus.value(QStringLiteral("MnuFitxerEntrena")), this);
        w.exec();
    } else if (which == 8) {
        Form12 w(*db_, captions_.menus.value(QStringLiteral("MnuFitxerGrups")), this);
        w.exec();
    } else if (which == 24) {
        Baixes w(*db_, captions_.menus.value(QStringLiteral("MnuBlocVisual")), this);
        w.exec();
        if (w.putBack()) {
            announce();
            reloadList();
            // The list stands on the last gymnast put back, her row alone selected (the Ctrl of
            // the window's Ctrl+S may still be held).
            const int row = w.lastPutBack() ? model_->rowOfKey(w.lastPutBack()) : -1;
            if (row >= 0)
                moveCursor(list_, model_->index(row, ColName));
        }
    }
}

} // namespace kta
