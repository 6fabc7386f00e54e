#include "masterlists/sub_teams.h"

#include "input/command_keys.h"
#include "input/current_cell.h"
#include "input/grid_cursor.h"
#include "input/grid_leaving.h"
#include "input/list_choice.h"
#include "input/typing.h"

#include "app/window_place.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/texts.h"
#include "common/units.h"
#include "masterlists/grid_editing.h"
#include "masterlists/master_texts.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace kta {

namespace {

QString t(int number) { return Texts::get(number); }

// The default mark drawn as a tick. The club's code is never typed: every row a cell is
// changed in takes the code of the club shown before its new value is stored, so a sub-team
// always stays with the club whose window it is edited in.
class SubTeamModel : public RowTableModel {
public:
    SubTeamModel(Database& db, qint64 clubCode, QList<GridColumn> columns)
        : RowTableModel(db, QStringLiteral("Equips"), std::move(columns)), code_(clubCode)
    {
    }
    bool setData(const QModelIndex& index, const QVariant& typed, int role) override
    {
        if (!index.isValid() || index.column() == 0)
            return false;
        if (value(index.row(), 0).toLongLong() != code_ || isNull(index.row(), 0))
            setValue(index.row(), 0, code_);
        return RowTableModel::setData(index, typed, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == 1) {
            if (role == Qt::CheckStateRole)
                return value(index.row(), 1).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return {};
        }
        return RowTableModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = RowTableModel::flags(index);
        if (index.column() == 1)
            f &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        return f;
    }

private:
    qint64 code_;
};

} // namespace

SubTeams::SubTeams(Database& general, qint64 clubCode) : db_(general), code_(clubCode)
{
    GridColumn code{QStringLiteral("Id"), QString(), 0, false};
    code.readOnly = true;
    model_ = std::make_unique<SubTeamModel>(
        general, clubCode,
        QList<GridColumn>{code,
                          {QStringLiteral("Prefe"), QString(), twipsToPixels(688)},
                          {QStringLiteral("Equip"), t(mltext::TeamsListing), 250}});
    model_->setFilter({QStringLiteral("\"Id\" = ? AND \"Equip\" <> ''"), {clubCode}});
    model_->setOrder(QStringLiteral("\"Equip\" COLLATE UNOCASE"));
    model_->setNewRowSetup([clubCode](RowTableModel& m, int row) { m.setValue(row, 0, clubCode); });
    model_->setCellCheck([](CellEdit& edit) {
        if (edit.column == 2)
            edit.value = withoutApostrophe(edit.value.toString().trimmed());
    });
    // A sub-team has a name (and, from its setup, the club's code).
    model_->setRowCheck([](const RowTableModel& m, int row) -> std::optional<QString> {
        if (m.value(row, 2).toString().trimmed().isEmpty())
            return QString();
        return std::nullopt;
    });
    // One default per club: marking a row clears the club's other marks in the same write.
    model_->setPostWrites([this](Database& db, const RowTableModel& m, int row) -> QStringList {
        if (m.value(row, 1).toInt() != 0 && m.originalValue(row, 1).toInt() == 0) {
            db.exec(QStringLiteral("UPDATE \"Equips\" SET \"Prefe\" = 0 WHERE \"Id\" = ?"), {code_});
            return {QStringLiteral("Equips")};
        }
        return {};
    });
    model_->select();
}

int SubTeams::addRow() { return model_->appendRow(); }

bool SubTeams::toggleDefault(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return false;
    if (model_->value(row, 2).toString().trimmed().isEmpty()) {
        model_->revertRow(row); // a row without a name is abandoned
        return false;
    }
    if (model_->value(row, 1).toInt() != 0) {
        model_->setValue(row, 1, 0);
    } else {
        if (Prompter::current().okCancel(t(mltext::ControlTitle), t(mltext::DefaultSubTeam), Answer::Cancel) != Answer::Ok)
            return false;
        model_->setValue(row, 1, 1);
    }
    const GridResult r = model_->postRow(row);
    if (!r.ok()) {
        model_->revertRow(row);
        return false;
    }
    model_->refresh();
    return true;
}

bool SubTeams::deleteRows(const QList<int>& rows)
{
    if (rows.isEmpty())
        return false;
    QString question = t(mltext::SureDelete) + QLatin1Char(' ');
    if (rows.size() == 1)
        question += model_->value(rows.first(), 2).toString().toUpper() + QStringLiteral(" ?.");
    else
        question += QString::number(rows.size()) + QLatin1Char(' ') + t(mltext::Teams).toLower() + QStringLiteral(" ?.");
    if (Prompter::current().warningYesNo(t(mltext::DeleteTitle), question, Answer::No) != Answer::Yes)
        return false;
    const GridResult r = model_->deleteRows(rows);
    if (r.status == GridResult::Status::Failed)
        Prompter::current().error(t(mltext::DeleteTitle), t(mltext::NotDeleted));
    return r.status == GridResult::Status::Done;
}

FitxesEquips::FitxesEquips(Database& general, qint64 clubCode, const QString& clubName, QWidget* parent)
    : QDialog(parent), teams_(std::make_unique<SubTeams>(general, clubCode))
{
    setObjectName(QStringLiteral("FitxesEquips"));
    setWindowTitle(clubName.toUpper());
    auto* layout = new QVBoxLayout(this);
    TbGrup = new QToolBar(this);
    TbGrup->setObjectName(QStringLiteral("TbGrup"));
    QStyle* style = QApplication::style();
    auto add = [this](const QIcon& icon, const QString& tip, int button) {
        QAction* a = TbGrup->addAction(icon, QString());
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, [this, button] { TbGrup_ButtonClick(button); });
        return a;
    };
    add(QIcon(QStringLiteral(":/masterlists/button10.png")), t(mltext::New) + QLatin1Char(' ') + t(mltext::Team), 1);
    QAction* deleteButton =
        add(QIcon(QStringLiteral(":/masterlists/button12.png")),
            QString(t(mltext::Delete)).remove(QLatin1Char('&')) + QLatin1Char(' ') + t(mltext::Team), 2);
    TbGrup->addSeparator();
    add(style->standardIcon(QStyle::SP_DialogCloseButton), QString(t(mltext::Exit)).remove(QLatin1Char('&')), 4);
    layout->addWidget(TbGrup);
    SgGrup = new CursorGrid(this);
    SgGrup->setObjectName(QStringLiteral("SgGrup"));
    frameCurrentCell(SgGrup);
    SgGrup->setModel(&teams_->model());
    cursor_ = std::make_unique<RowCursor>(teams_->model());
    SgGrup->setSelectionModel(cursor_->selectionModel());
    SgGrup->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgGrup->setColumnHidden(0, true);
    SgGrup->setColumnWidth(1, twipsToPixels(688));
    SgGrup->horizontalHeader()->setStretchLastSection(true);
    // The Delete key on the selected sub-teams deletes them, as the toolbar's Delete does.
    deleteKeyDeletes(SgGrup, deleteButton);
    // A click on the default mark, or Space on it, turns it over (the Space is taken).
    onCellPress(SgGrup, [this](const QModelIndex& i) {
        if (i.column() != 1)
            return false;
        moveCursor(SgGrup, i); // the row clicked is the one selected, as the cursor shows it
        if (cursor_->row() != i.row())
            return true; // the row left could not be stored
        Predefinit();
        return true;
    });
    layout->addWidget(SgGrup);
    // Escape on a team typed and not yet stored gives it up and the window stays; with nothing
    // pending it closes the window.
    escapeKeepsWindowOpen(this);
    resize(360, 280);
    placeDialog(this);
    // Down from the last sub-team goes on to a line for a new one, offered at once when the club
    // has none yet.
    keepNewRowLine(SgGrup, teams_->model(), teams_->nameColumn());
    if (teams_->model().rowCount() > 0)
        cursor_->setCurrent(0, teams_->model().isNewRow(0) ? teams_->nameColumn() : 1);
}

FitxesEquips::~FitxesEquips() = default;

void FitxesEquips::done(int result)
{
    // A name being typed when the window closes is stored, as leaving its row would store it;
    // a row left without a name is abandoned.
    commitTyping(this);
    const int row = cursor_->row();
    if (row >= 0 && row < teams_->model().rowCount() && teams_->model().isRowDirty(row)) {
        if (teams_->model().value(row, teams_->nameColumn()).toString().trimmed().isEmpty())
            teams_->model().revertRow(row);
        else if (const GridResult r = teams_->model().postRow(row); !r.ok()) {
            // Refused (a name the club already has): said, and the window stays with the row.
            Prompter::current().error(t(mltext::ControlTitle), r.message.isEmpty() ? t(mltext::NotSaved) : r.message);
            return;
        }
    }
    QDialog::done(result);
}

void FitxesEquips::TbGrup_ButtonClick(int button)
{
    switch (button) {
    case 1: {
        const int row = cursor_->row();
        int target = row;
        if (row < 0 || !teams_->model().isNewRow(row))
            target = cursor_->addNew();
        if (target >= 0)
            moveCursor(SgGrup, teams_->model().index(target, teams_->nameColumn()));
        SgGrup->setFocus();
        break;
    }
    case 2: {
        // A name being typed is an unsaved change: given up before the focus moves, which would
        // store it. A cell opened with nothing typed in it is none.
        const bool typing = giveUpTypedCell(SgGrup);
        SgGrup->setFocus();
        const int row = cursor_->row();
        if (row >= 0 && (typing || teams_->model().isRowDirty(row))) {
            teams_->model().revertRow(row); // the change being typed is abandoned
        } else {
            QList<int> rows = cursor_->selectedRows();
            if (rows.isEmpty() && row >= 0)
                rows << row;
            if (!teams_->deleteRows(rows))
                cursor_->clearSelection();
        }
        // Whatever was answered, the cursor stands on the name: the club's code is never typed.
        const int left = teams_->model().rowCount();
        if (left > 0)
            cursor_->setCurrent(cursor_->row() >= 0 ? cursor_->row() : std::clamp(row, 0, left - 1),
                                teams_->nameColumn());
        break;
    }
    case 4: accept(); break;
    default: break;
    }
}

void FitxesEquips::Predefinit() { teams_->toggleDefault(cursor_->row()); }

void openSubTeams(QWidget* parent, qint64 clubCode, const QString& clubName)
{
    std::unique_ptr<Database> db;
    try {
        db = openMasterLists(state());
    } catch (const DbError&) {
        Prompter::current().error(t(mltext::ListTitle), t(mltext::ListsNotOpened));
        return;
    }
    FitxesEquips window(*db, clubCode, clubName, parent);
    window.exec();
}

} // namespace kta
