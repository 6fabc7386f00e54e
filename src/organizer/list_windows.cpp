#include "organizer/list_windows.h"

#include "input/cell_lists.h"
#include "input/command_keys.h"
#include "input/current_cell.h"
#include "input/focus_return.h"
#include "input/grid_cursor.h"
#include "input/grid_leaving.h"
#include "input/ignored_typing.h"
#include "input/typing.h"
#include "input/typed_ahead.h"
#include "app/window_place.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "common/score.h"
#include "common/texts.h"
#include "organizer/gymnast_editing.h"
#include "organizer/gymnast_list_rules.h"
#include "scoring/organizer_texts.h"

#include <QAction>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kta {

using namespace otext;

namespace {

QString t(int n) { return Texts::get(n); }

GridColumn column(const char* field, int caption, int widthTwips, bool visible = true)
{
    GridColumn c;
    c.field = QString::fromLatin1(field);
    c.caption = caption ? t(caption) : QString();
    c.width = widthTwips * 96 / 1440;
    c.visible = visible;
    return c;
}

// The current cell of a grid moves one visible column to the right (none past the last).
void moveOneRight(QAbstractItemView* view)
{
    auto* grid = qobject_cast<QTableView*>(view);
    if (!grid || !grid->model())
        return;
    const QModelIndex at = grid->currentIndex();
    if (!at.isValid())
        return;
    for (int c = at.column() + 1; c < grid->model()->columnCount(); ++c) {
        if (!grid->isColumnHidden(c)) {
            grid->setCurrentIndex(at.siblingAtColumn(c));
            return;
        }
    }
}

// A drop-down list of a cell that knows whether its list was dropped: an entry activated there
// was picked; one activated by a key in the closed list was only moved to.
class PickList : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool dropped() const { return dropped_; }
    void showPopup() override
    {
        dropped_ = true;
        QComboBox::showPopup();
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress)
            dropped_ = false; // what follows is a new choice (a press may drop the list again)
        return QComboBox::event(e);
    }

private:
    bool dropped_ = false;
};

// The team and federation cells of the coaches window are chosen from their dropped lists; the
// initials and the licence are never typed. A team or federation picked from its list, and Enter in a
// cell, move the current cell one column to the right.
class CoachCells : public QStyledItemDelegate {
public:
    CoachCells(QStringList clubs, QList<QPair<QString, QString>> federations, QObject* parent)
        : QStyledItemDelegate(parent), clubs_(std::move(clubs)), federations_(std::move(federations))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() == 0) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            editor->setProperty("nameCell", true);
            return editor;
        }
        if (index.column() != 1 && index.column() != 2)
            return nullptr;
        auto* box = new PickList(parent);
        if (index.column() == 1) {
            box->addItems(clubs_);
        } else {
            // The initials beside each federation, with no heading over the two columns.
            cellLists::showInColumns(box, {{QString(), Qt::AlignLeft | Qt::AlignVCenter, {}, {}, 2500, true},
                                           cellLists::abbreviationColumn(800)});
            for (const auto& [name, initials] : federations_)
                cellLists::addEntry(box, {name, initials}, initials);
        }
        cellLists::passTabs(box);
        connect(box, &QComboBox::activated, this, [this, box] {
            if (box->dropped())
                leave(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        if (box->currentIndex() < 0 || box->currentText() == index.data(Qt::EditRole).toString())
            return;
        model->setData(index, box->currentText(), Qt::EditRole);
        // A federation picked brings its initials.
        if (index.column() == 2)
            model->setData(index.siblingAtColumn(3), box->currentData(), Qt::EditRole);
    }

protected:
    // Enter on a typed name goes on to the team (a number is a licence: the lookup takes it);
    // Enter in a team or federation list takes the entry it shows and goes on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(watched);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && editor->property("nameCell").toBool()) {
            // Stored at once, before any key typed after it: a name goes on to the team; a
            // number is a licence, looked up as the cell is stored.
            const QString typed = editor->property("text").toString().trimmed();
            bool isNumber = false;
            typed.toLongLong(&isNumber);
            if (!typed.isEmpty()) {
                // The team cell is made current, not opened: its list drops down only when asked,
                // and an Escape typed next gives up the row, whose name is not stored yet.
                if (isNumber) {
                    emit commitData(editor);
                    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                } else {
                    leave(editor);
                }
                return true;
            }
        } else if (enter && qobject_cast<QComboBox*>(editor)) {
            leave(editor);
            return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    // The list's entry is written, the list closed and the cell on its right made current.
    void leave(QWidget* editor) const
    {
        auto* view = editor->parentWidget() ? qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget()) : nullptr;
        auto* self = const_cast<CoachCells*>(this);
        emit self->commitData(editor);
        emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (view)
            moveOneRight(view);
    }

    QStringList clubs_;
    QList<QPair<QString, QString>> federations_;
};

} // namespace

TableWindow::TableWindow(Database& db, const QString& table, const QString& caption, QWidget* parent)
    : ClosingDialog(parent), db_(db)
{
    setWindowTitle(Texts::withoutAccessKey(caption));
    (void)table;
}

void TableWindow::finish(int nameColumn, const QString& gridName, const QString& barName)
{
    nameColumn_ = nameColumn;
    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(barName);
    // The grid's keys Ctrl+A, Ctrl+E and Ctrl+S press the buttons, from a cell being typed too.
    const struct {
        int button;
        QStyle::StandardPixmap icon;
        Qt::Key key;
    } buttons[] = {{1, QStyle::SP_FileIcon, Qt::Key_A}, {2, QStyle::SP_TrashIcon, Qt::Key_E}, {4, QStyle::SP_DialogCloseButton, Qt::Key_S}};
    QAction* deleteButton = nullptr;
    for (const auto& b : buttons) {
        QAction* a = bar->addAction(style()->standardIcon(b.icon), QString());
        a->setObjectName(QStringLiteral("Tb%1").arg(b.button));
        a->setToolTip(tooltip(b.button));
        a->setShortcut(QKeySequence(Qt::CTRL | b.key));
        const int index = b.button;
        connect(a, &QAction::triggered, this, [this, index] { toolbarClicked(index); });
        if (b.button == 2) {
            deleteButton = a;
            givesUpCell(a); // a deletion gives up the cell being typed, never stores it
            bar->addSeparator();
        }
    }
    v->addWidget(bar);
    commandKeysFirst(this);
    // Escape gives up the cell, then the row, being typed, and the window stays; with nothing
    // pending it closes the window.
    escapeKeepsWindowOpen(this);
    grid_ = new CursorGrid(this);
    grid_->setObjectName(gridName);
    frameCurrentCell(grid_);
    grid_->setModel(model_);
    cursor_ = new RowCursor(*model_, this);
    grid_->setSelectionModel(cursor_->selectionModel());
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The Delete key on the selected rows deletes them, as the toolbar's Delete does (a window's
    // own filter, installed after it, sees the key first).
    deleteKeyDeletes(grid_, deleteButton);
    grid_->installEventFilter(this);
    for (int c = 0; c < model_->columnCount(); ++c) {
        grid_->setColumnHidden(c, !model_->gridColumn(c).visible);
        if (model_->gridColumn(c).width > 0)
            grid_->setColumnWidth(c, model_->gridColumn(c).width);
    }
    v->addWidget(grid_);
    model_->setCellCheck([this](CellEdit& e) { checkCell(e); });
    model_->setDeleteCheck([this](const RowTableModel&, const QList<int>&) -> std::optional<QString> { return std::nullopt; });
    connect(model_, &RowTableModel::rowNotPosted, this, [](int, const GridResult& r) {
        if (!r.message.isEmpty())
            Prompter::current().warning(t(Control), r.message);
    });
    model_->select();
    // A fixed border: neither resized, minimised nor maximised.
    fixDialogSize(this, QSize(620, 420));
    placeDialog(this);
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, nameColumn_));
    // A grid typed into has its line for a new row: reached by Down from the last row, and offered
    // at once when the table is empty.
    if (!model_->isReadOnly())
        keepNewRowLine(grid_, *model_, nameColumn_);
}

void TableWindow::checkCell(CellEdit& e)
{
    QString v = e.value.toString();
    v.replace(QLatin1Char('\''), QChar(0x00B4));
    e.value = v;
    if (e.column == nameColumn_ && v.trimmed().isEmpty()) {
        // An emptied name is undone with the rest of the row's typing, and the cursor waits in the
        // name column of that row, whichever key ended the cell (Enter or Tab would go on to the
        // right once the cell is refused).
        e.cancel = true;
        const int row = e.row;
        beforeNextInput(this, [this, row] {
            giveUpLookedUpRow(*model_, row);
            if (row < model_->rowCount())
                moveCursor(grid_, model_->index(row, nameColumn_));
        }, "TableWindow::emptiedName");
    }
}

QList<int> TableWindow::chosenRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : grid_->selectionModel()->selectedRows())
        if (!model_->isNewRow(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && grid_->currentIndex().isValid() && !model_->isNewRow(grid_->currentIndex().row()))
        rows << grid_->currentIndex().row();
    return rows;
}

void TableWindow::deleteChosen(bool askFirst)
{
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid() && model_->isNewRow(current.row())) {
        model_->revertRow(current.row());
        moveToColumn(grid_, nameColumn_);
        return;
    }
    const QList<int> rows = chosenRows();
    if (rows.isEmpty())
        return;
    if (askFirst && Prompter::current().warningYesNo(t(ControlDelete), deleteQuestion(rows), Answer::No) != Answer::Yes) {
        // Nothing deleted: the cursor waits in the name column of the row it stood on.
        grid_->clearSelection();
        moveToColumn(grid_, nameColumn_);
        return;
    }
    const GridResult r = model_->deleteRows(rows);
    if (!r.ok() && !r.message.isEmpty())
        Prompter::current().error(t(Control), r.message);
    placeAfterRemoval(rows.first());
}

void TableWindow::placeAfterRemoval(int firstRow)
{
    // The row that took the first removed one's place, or the now-last row: the keys typed next
    // (Ctrl+E, Ctrl+A) have a row to act on.
    if (model_->rowCount() > 0)
        moveCursor(grid_, model_->index(std::clamp(firstRow, 0, model_->rowCount() - 1), nameColumn_));
}

void TableWindow::toolbarClicked(int button)
{
    switch (button) {
    case 1: {
        // A new row after a row with a name; on an empty new row, no other one.
        const QModelIndex current = grid_->currentIndex();
        const int row = model_->startNewRow(current.isValid() ? current.row() : -1, nameColumn_);
        if (row >= 0)
            moveCursor(grid_, model_->index(row, nameColumn_));
        grid_->setFocus();
        break;
    }
    case 2:
        // What is typed in a cell is given up before the focus moves (which would store it):
        // the question names the rows as stored.
        giveUpCell(grid_);
        grid_->setFocus();
        deleteChosen(true);
        break;
    case 4:
        accept();
        break;
    default:
        break;
    }
}

bool TableWindow::closingSteps(int)
{
    // The cell being typed is stored first, whichever way the window closes (Exit, its keys, the
    // close box); a value it refuses keeps the window open on it.
    if (!endTyping(this))
        return false;
    model_->postAll().ok();
    return true;
}

// --- Entrena ---

Entrena::Entrena(Database& db, const QString& caption, QWidget* parent)
    : TableWindow(db, QStringLiteral("Entrenador"), caption, parent)
{
    setObjectName(QStringLiteral("Entrena"));
    model_ = new RowTableModel(db, QStringLiteral("Entrenador"),
                               {column("Entrenador", Trainer, 2500), column("Equip", Team, 2000),
                                column("Federacio", Federation, 2000), column("Fed", Initials, 800),
                                column("Licencia", 0, 900)},
                               this);
    model_->setOrder(QStringLiteral("\"Equip\" COLLATE UNOCASE"));
    finish(0);
    // The teams of the competition's gymnasts and the marked federations of the master lists.
    QStringList clubs;
    QList<QPair<QString, QString>> federations;
    try {
        for (const Row& r : db.select(QStringLiteral("SELECT \"Club\" FROM gim WHERE \"Club\" <> '' GROUP BY \"Club\" ORDER BY \"Club\"")))
            clubs << r[0].toString();
        auto general = openMasterLists(state(), FileAccess::ReadOnly);
        for (const Row& r : general->select(QStringLiteral("SELECT \"Federacio\", \"abre\" FROM Federacio WHERE \"Federacio\" <> '' "
                                                          "AND \"selec\" <> 0 AND \"Federacio\" <> ? ORDER BY \"Federacio\""),
                                            {state().TextCap}))
            federations << qMakePair(r[0].toString(), r[1].toString());
    } catch (const DbError&) {
        // the lists stay as far as they were read
        reportFailure(QStringLiteral("Entrena"), FailureReport::LogOnly);
    }
    grid_->setItemDelegate(new CoachCells(clubs, federations, grid_));
    // The team and federation come from their lists alone (F4 or Alt+Down drops one down), the
    // initials and the licence with them: a letter typed there picks nothing.
    ignoreTyping(grid_, {1, 2, 3, 4});
}

bool Entrena::eventFilter(QObject* watched, QEvent* event)
{
    // Delete or Backspace empties any cell but the name (the federation with its initials, the
    // licence too): there the key never deletes the coach.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QModelIndex at = grid_->currentIndex();
        if ((k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace) && at.isValid() && at.column() != nameColumn_) {
            model_->setValue(at.row(), at.column(), QVariant());
            if (at.column() == 2)
                model_->setValue(at.row(), 3, QVariant());
            return true;
        }
        // Enter in a cell not being edited goes on to the cell on its right (the name cell with
        // a name: a number typed there is a licence, looked up as it is typed).
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && at.isValid() &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            (at.column() != 0 || !model_->value(at.row(), 0).toString().trimmed().isEmpty())) {
            moveOneRight(grid_);
            return true;
        }
    }
    return TableWindow::eventFilter(watched, event);
}

QString Entrena::tooltip(int button) const
{
    if (button == 1)
        return t(NewWord) + QLatin1Char(' ') + t(Trainer);
    if (button == 2)
        return Texts::withoutAccessKey(t(Delete)) + QLatin1Char(' ') + t(Trainer);
    return Texts::withoutAccessKey(t(Exit));
}

QString Entrena::deleteQuestion(const QList<int>& rows) const
{
    if (rows.size() < 2)
        return t(SureToDeleteTrainer) + QLatin1Char(' ') + model_->value(rows.first(), 0).toString().toUpper() + QStringLiteral(" ?.");
    return t(SureToDelete) + QLatin1Char(' ') + QString::number(rows.size()) + QLatin1Char(' ') + t(TrainersWord).toLower() +
           QStringLiteral(" ?.");
}

bool Entrena::lookUpLicence(int row, const QString& typed)
{
    bool isNumber = false;
    const qint64 licence = typed.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return false;
    try {
        auto general = openMasterLists(state());
        const auto rows = general->select(QStringLiteral("SELECT \"Entrenador\", \"Club\", \"Fed\", \"Licencia\" FROM Entrenador "
                                                         "WHERE \"Licencia\" = ? AND \"Fem\" <> 0"),
                                          {licence});
        // Nothing taken: the row's typing is undone and the cursor waits in its name column (on a
        // new row, the new row: the next licence typed brings a coach of her own).
        const auto abandon = [&] {
            giveUpLookedUpRow(*model_, row);
            if (row < model_->rowCount())
                moveCursor(grid_, model_->index(row, nameColumn_));
            return false;
        };
        // A code of 0 (or below) is no licence: a master coach without one is not the one sought.
        if (rows.empty() || licence <= 0) {
            Prompter::current().warning(t(ControlCodes), t(NoTrainerWithCode));
            return abandon();
        }
        if (model_->value(row, 4).toLongLong() == licence)
            return abandon();
        const Row& m = rows.front();
        const QString fed = m[2].toString();
        QString federation;
        if (!fed.isEmpty()) {
            const QVariant f = general->scalar(QStringLiteral("SELECT \"Federacio\" FROM Federacio WHERE \"abre\" = ? COLLATE UNOCASE ORDER BY ") + Database::storedOrder() + QStringLiteral(" LIMIT 1"), {fed});
            federation = f.toString();
        }
        model_->setValue(row, 0, m[0].toString());
        model_->setValue(row, 1, m[1].toString());
        model_->setValue(row, 2, federation);
        model_->setValue(row, 3, fed);
        model_->setValue(row, 4, m[3]);
        // As the Down key: the coach is stored and the next licence typed starts a row of its own.
        const int next = model_->postAndStepDown(row, nameColumn_);
        if (next >= 0)
            moveCursor(grid_, model_->index(next, nameColumn_));
        return true;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("Entrena::lookUpLicence"), FailureReport::LogOnly);
        return false;
    }
}

void Entrena::checkCell(CellEdit& e)
{
    TableWindow::checkCell(e);
    // A number typed as the name is a licence: the coach comes from the master lists.
    bool isNumber = false;
    const QString typed = e.value.toString().trimmed();
    typed.toLongLong(&isNumber);
    if (e.column == 0 && isNumber && !e.cancel) {
        e.cancel = true;
        const int row = e.row;
        // Once the key that stored the cell is handled (the look-up may tell that nothing was
        // found), and before the next key typed.
        beforeNextInput(this, [this, row, typed] { lookUpLicence(row, typed); }, "Entrena::lookUpLicence");
    }
}

// --- Form12 ---

Form12::Form12(Database& db, const QString& caption, QWidget* parent)
    : TableWindow(db, QStringLiteral("Grups"), caption, parent)
{
    setObjectName(QStringLiteral("Form12"));
    model_ = new RowTableModel(db, QStringLiteral("Grups"), {column("Grup", GroupsWord, 3000)}, this);
    // The none row is hidden in whichever language it was written: a shared file holds it in the
    // language of the computer that opened it last.
    QVariantList none{state().TextCap};
    for (const QString& name : Texts::inEveryLanguage(otext::None))
        none << name;
    QStringList marks;
    for (qsizetype i = 0; i < none.size(); ++i)
        marks << QStringLiteral("?");
    model_->setFilter({QStringLiteral("\"Grup\" IS NULL OR \"Grup\" NOT IN (%1)").arg(marks.join(QLatin1Char(','))), none});
    model_->setOrder(QStringLiteral("\"Grup\" COLLATE UNOCASE"));
    finish(0, QStringLiteral("SgGrup"), QStringLiteral("TbGrup"));
}

QString Form12::tooltip(int button) const
{
    if (button == 1)
        return t(NewWord) + QLatin1Char(' ') + t(Group);
    if (button == 2)
        return Texts::withoutAccessKey(t(Delete)) + QLatin1Char(' ') + t(Group);
    return Texts::withoutAccessKey(t(Exit));
}

QString Form12::deleteQuestion(const QList<int>& rows) const
{
    if (rows.size() < 2)
        return t(SureToDelete) + QLatin1Char(' ') + t(GroupLower) + QLatin1Char(' ') +
               model_->value(rows.first(), 0).toString().toUpper() + QStringLiteral(" ?.");
    return t(SureToDelete) + QLatin1Char(' ') + QString::number(rows.size()) + QLatin1Char(' ') + t(GroupsWord).toLower() +
           QStringLiteral(" ?.");
}

void Form12::checkCell(CellEdit& e)
{
    TableWindow::checkCell(e);
    // The "none" name of every language is refused: opening the competition turns any language's
    // none row into the current one, so a group named so would become a second, hidden none row.
    const QString upper = e.value.toString().toUpper();
    for (const QString& name : Texts::inEveryLanguage(otext::None))
        if (upper == name.toUpper())
            e.cancel = true;
}

// --- Baixes ---

Baixes::Baixes(Database& db, const QString& caption, QWidget* parent)
    : TableWindow(db, QStringLiteral("Baixes"), caption, parent)
{
    setObjectName(QStringLiteral("Baixes"));
    model_ = new RowTableModel(db, QStringLiteral("Baixes"),
                               {column("cognoms", NameOfGymnast, 2500), column("dorsal", NumberShort, 600),
                                column("categoria", Category, 1500), column("dataneix", 0, 0, false),
                                column("club", Team, 2000), column("grup", Group, 1200), column("licencia", 0, 0, false),
                                column("Fed", 0, 0, false), column("NoEquip", 0, 0, false), column("Institucio", 0, 0, false)},
                               this);
    model_->setOrder(QStringLiteral("\"club\" COLLATE UNOCASE"));
    // The withdrawn gymnasts are kept as they were withdrawn: the grid's only keys are its
    // commands, no cell takes typing, Enter or a double click, and a letter moves nowhere.
    model_->setReadOnly(true);
    finish(0);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ignoreTyping(grid_);
}

QString Baixes::tooltip(int button) const
{
    if (button == 1)
        return t(Add).mid(1);
    if (button == 2)
        return Texts::withoutAccessKey(t(DeleteGymnast));
    return Texts::withoutAccessKey(t(Exit));
}

QString Baixes::deleteQuestion(const QList<int>& rows) const
{
    if (rows.size() < 2)
        return t(SureToDeleteGymnast) + QLatin1Char(' ') + model_->value(rows.first(), 0).toString().toUpper() + QStringLiteral(" ?.");
    return t(SureToDelete) + QLatin1Char(' ') + QString::number(rows.size()) + QLatin1Char(' ') + t(Gymnasts).toLower() +
           QStringLiteral(" ?.");
}

void Baixes::toolbarClicked(int button)
{
    if (button != 1) {
        TableWindow::toolbarClicked(button);
        return;
    }
    // New: the chosen gymnasts go back into the competition, then leave this list unasked.
    const QList<int> rows = chosenRows();
    if (rows.isEmpty())
        return;
    QList<qint64> keys;
    for (int r : rows)
        keys << model_->rowKey(r);
    QStringList refused;
    try {
        const PutBackOutcome out = putBackGymnasts(db_, keys);
        putBack_ = true;
        if (!out.added.isEmpty())
            lastPutBack_ = out.added.last();
        refused = out.refused;
    } catch (const DbError& e) {
        Prompter::current().error(t(Control), e.message());
    }
    model_->select();
    // The rows put back left the list as a deletion takes them.
    placeAfterRemoval(rows.first());
    // A gymnast whose name the competition has is refused as her name typed in the list is; she
    // stays in this list.
    for (const QString& name : refused)
        Prompter::current().error(t(ControlOfName), nameTakenText(name));
    if (!refused.isEmpty())
        takeBackFocus(grid_);
}

} // namespace kta
