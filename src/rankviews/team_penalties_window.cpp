#include "rankviews/team_penalties_window.h"

#include "input/cell_lists.h"
#include "input/beep.h"
#include "input/cell_refusal.h"
#include "input/command_keys.h"
#include "input/current_cell.h"
#include "input/grid_cursor.h"
#include "input/grid_leaving.h"
#include "input/ignored_typing.h"
#include "input/limited_box.h"
#include "input/typed_ahead.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "common/texts.h"
#include "rankviews/grid_view.h"
#include "rankviews/rankviews_texts.h"
#include "common/failure_guard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QValidator>
#include <QVBoxLayout>
#include <utility>

namespace kta {

namespace {

// The club of a deduction is picked from the drop-down list of the competition's clubs, and
// only picked: no key typed on the cell changes it. The list drops down with a click on the cell,
// F4 or Alt+Down; in the dropped list the arrows only move the highlight, and Enter, Tab or a
// click take the club highlighted and move on to the deduction. Escape, or the list left without
// a pick, keeps the club the row had.
class ClubList : public QComboBox {
public:
    explicit ClubList(QWidget* parent) : QComboBox(parent) { view()->installEventFilter(this); }
    bool picked = false;    // a club was picked in this editor
    bool enterPick = false; // the dropped list is picking by Enter

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The dropped list picks on Enter's shortcut check, before the key is pressed.
        if (watched == view() && event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            enterPick = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        return QComboBox::eventFilter(watched, event);
    }
};

// Enter that picks in a dropped list goes on, once the list is closed, to whatever then has the
// focus: the cell the pick moved on to. That key press belongs to the pick and is taken here.
class PickKeyTaken : public QObject {
public:
    PickKeyTaken() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            deleteLater();
            qApp->removeEventFilter(this);
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        case QEvent::MouseButtonPress:
        case QEvent::KeyRelease:
            qApp->removeEventFilter(this);
            deleteLater();
            return false;
        default: return false;
        }
    }
};

class ClubDelegate : public QStyledItemDelegate {
public:
    ClubDelegate(std::function<QStringList()> clubs, QObject* parent)
        : QStyledItemDelegate(parent), clubs_(std::move(clubs))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new ClubList(parent);
        box->setObjectName(QStringLiteral("SdClub"));
        box->addItems(clubs_());
        cellLists::passTabs(box);
        // The entry changes only by a pick in the dropped list (the keys of the closed list are
        // the grid's, below): the club picked is the cell's, and the cursor moves on.
        connect(box, &QComboBox::currentIndexChanged, box, [box](int) { box->picked = true; });
        connect(box, &QComboBox::activated, this, [this, box](int) {
            if (std::exchange(box->enterPick, false))
                new PickKeyTaken;
            auto* self = const_cast<ClubDelegate*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box, QAbstractItemDelegate::EditNextItem);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<ClubList*>(editor);
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<ClubList*>(editor);
        if (box->picked && box->currentIndex() >= 0)
            model->setData(index, box->currentText());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = dynamic_cast<ClubList*>(watched);
        if (!box || box->view()->isVisible())
            return QStyledItemDelegate::eventFilter(watched, event);
        if (event->type() == QEvent::Wheel)
            return true; // the wheel never changes a club
        if (event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool drop = key->key() == Qt::Key_F4 ||
                          ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && (key->modifiers() & Qt::AltModifier));
        if (drop)
            return QStyledItemDelegate::eventFilter(watched, event); // the closed list drops down
        auto* self = const_cast<ClubDelegate*>(this);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            emit self->commitData(box);
            emit self->closeEditor(box, key->key() == Qt::Key_Tab ? QAbstractItemDelegate::EditNextItem
                                                                  : QAbstractItemDelegate::EditPreviousItem);
            return true;
        case Qt::Key_Escape:
            emit self->closeEditor(box, QAbstractItemDelegate::RevertModelCache);
            return true;
        default:
            // Any other key is ignored on a club (the window's own keys reach it as shortcuts;
            // the arrows are the grid's, a column that takes no typing).
            return true;
        }
    }

private:
    std::function<QStringList()> clubs_;
};

// The grid of the deductions: on the club column no key opens the cell (it takes no typing, the
// grid's own keys walk on); a click on the cell, F4 or Alt+Down drop its list down.
class PenaltyGrid : public GridView {
public:
    using GridView::GridView;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        if (index.column() != Form31::ColClub)
            return GridView::edit(index, trigger, event);
        const bool byMouse = pressing_ || trigger == DoubleClicked || trigger == SelectedClicked;
        const bool asked = trigger == AllEditTriggers;
        if (!byMouse && !asked)
            return false;
        if (!GridView::edit(index, trigger, event))
            return false;
        if (byMouse)
            dropDown(index);
        return true;
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex hit = indexAt(event->position().toPoint());
        const bool onCurrent = hit.isValid() && hit == currentIndex() && !editing();
        pressing_ = true;
        GridView::mousePressEvent(event);
        pressing_ = false;
        // A click on the current club (no change of cell to open it) drops its list down too.
        if (onCurrent && hit.column() == Form31::ColClub && event->button() == Qt::LeftButton && !editing() &&
            GridView::edit(hit, AllEditTriggers, event))
            dropDown(hit);
    }
    // Escape in a cell gives up what was typed in that cell alone: the row keeps its other
    // values (the club picked), and the cursor stays on the cell.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        GridView::closeEditor(editor, hint == QAbstractItemDelegate::RevertModelCache ? QAbstractItemDelegate::NoHint : hint);
    }

private:
    void dropDown(const QModelIndex& index)
    {
        if (auto* box = qobject_cast<QComboBox*>(indexWidget(index))) {
            box->setFocus();
            box->showPopup();
        }
    }
    bool pressing_ = false;
};

// Digits and one decimal point, never first; a comma is taken as the point.
class PenaltyValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        QString typed;
        for (const QChar c : std::as_const(input)) {
            if (!acceptsPenaltyKey(typed, c))
                return Invalid;
            typed += c;
        }
        return Acceptable;
    }
};

class PenaltyDelegate : public cellRefusal::CellDelegate {
public:
    using cellRefusal::CellDelegate::CellDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(new PenaltyValidator(edit));
        // A refused key, paste or drop beeps; a comma goes in as the point.
        LimitedBox::install(
            edit,
            [](QChar key, const QString& kept) {
                if (key.isNull() || key == QLatin1Char('\b'))
                    return KeyVerdict::take(key);
                if (!acceptsPenaltyKey(kept, key))
                    return KeyVerdict::beep();
                return KeyVerdict::take(key == QLatin1Char(',') ? QLatin1Char('.') : key);
            },
            LimitedBox::Keys::Judged);
        return edit;
    }
};

QString captionOf(int text) { return Texts::get(text); }

} // namespace

Form31::Form31(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(withoutAccessKey(captionOf(rankText::PenaliseTeams)));
    auto* layout = new QVBoxLayout(this);

    TbPenal = new QToolBar(this);
    TbPenal->setObjectName(QStringLiteral("TbPenal"));
    const QString deduction = withoutAccessKey(captionOf(rankText::Deduction));
    QAction* add = TbPenal->addAction(style()->standardIcon(QStyle::SP_FileIcon),
                                      deduction + QLatin1Char(' ') + captionOf(rankText::NewFeminine));
    add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    add->setObjectName(QStringLiteral("New"));
    QAction* del = TbPenal->addAction(style()->standardIcon(QStyle::SP_TrashIcon),
                                      deduction + QLatin1Char(' ') + withoutAccessKey(captionOf(rankText::Delete)));
    del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    del->setObjectName(QStringLiteral("Delete"));
    TbPenal->addSeparator();
    QAction* exit = TbPenal->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                       withoutAccessKey(captionOf(rankText::Exit)));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    exit->setObjectName(QStringLiteral("Exit"));
    layout->addWidget(TbPenal);

    SgPen = new PenaltyGrid(this);
    SgPen->setObjectName(QStringLiteral("SgPen"));
    frameCurrentCell(SgPen);
    layout->addWidget(SgPen);
    resize(640, 360);

    // Ctrl+A, Ctrl+E and Ctrl+S are the window's whatever cell is being typed in: what was typed
    // counts first, as leaving the cell would; a refused cell stops the command.
    commandKeysFirst(this);
    connect(add, &QAction::triggered, this, [this] {
        if (endTyping(this))
            newPenalty();
    });
    // The deletion gives up the cell being typed itself, storing nothing of it.
    connect(del, &QAction::triggered, this, &Form31::deletePenalties);
    givesUpCell(del);
    connect(exit, &QAction::triggered, this, [this] {
        if (endTyping(this))
            close();
    });

    const ProgramState& s = state();
    try {
        db_ = openCompetition(s);
    } catch (const DbError&) {
        placeDialog(this);
        return;
    }

    GridColumn num{QStringLiteral("NumPen"), captionOf(rankText::Number), 70};
    num.readOnly = true;
    GridColumn club{QStringLiteral("Club"), captionOf(rankText::Team), 200};
    GridColumn value{QStringLiteral("VarPen"), withoutAccessKey(captionOf(rankText::Deduction)), 100};
    value.alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn description{QStringLiteral("descripcio"), captionOf(rankText::Description), 240};
    model_ = new RowTableModel(*db_, QStringLiteral("PenEquip"), {num, club, value, description}, this);
    model_->setOrder(QStringLiteral("NumPen"));
    model_->styles().define(QStringLiteral("RowBlauGris"), {QColor(0, 0, 128), QColor(192, 192, 192), {}, {}});
    model_->styles().define(QStringLiteral("RowSiNegreta"), {{}, {}, true, {}});
    model_->styles().define(QStringLiteral("RowPen"), {QColor(128, 0, 0), {}, true, {}});
    model_->styles().setColumn(ColNumPen, QStringLiteral("RowBlauGris"));
    model_->styles().setColumn(ColClub, QStringLiteral("RowSiNegreta"));
    model_->styles().setColumn(ColVarPen, QStringLiteral("RowPen"));

    model_->setCellCheck([this](CellEdit& edit) {
        // A new deduction takes the next running number once it has a club.
        if (edit.column == ColClub && model_->value(edit.row, ColNumPen).toString().isEmpty()) {
            int count = 0;
            try {
                count = penaltyCount(*db_);
            } catch (const DbError&) {
                reportFailure(QStringLiteral("Form31::penaltyCount"), FailureReport::LogOnly);
            }
            model_->setValue(edit.row, ColNumPen, QStringLiteral("PEN%1").arg(count + 1));
        }
        // A typed apostrophe is kept as "´", as in every other list.
        if (edit.column == ColDescripcio && edit.value.typeId() == QMetaType::QString)
            edit.value = edit.value.toString().replace(QLatin1Char('\''), QChar(0x00B4));
        if (edit.column == ColVarPen) {
            const std::optional<QString> text = normalisePenalty(edit.value.toString());
            if (!text) {
                // The cell keeps its deduction and stays open on what was typed.
                beep();
                cellRefusal::tell(captionOf(rankText::DataControl), captionOf(rankText::WrongFormat));
                edit.cancel = true;
                return;
            } else {
                edit.value = *text;
            }
        }
        markChanged();
    });
    // A deduction without a club is not kept, without a message.
    model_->setRowCheck([](const RowTableModel& m, int row) -> std::optional<QString> {
        if (m.value(row, ColClub).toString().trimmed().isEmpty())
            return QString();
        return std::nullopt;
    });
    connect(model_, &RowTableModel::rowNotPosted, this, [this](int row, const GridResult& r) {
        if (r.status == GridResult::Status::Refused) {
            // A deduction without a club is given up (once the post is over), unless the cursor
            // is on it again: a new line being typed, or a refused club told and open again.
            const qint64 key = model_->rowKey(row);
            QMetaObject::invokeMethod(
                this,
                [this, row, key] {
                    if (row < model_->rowCount() && model_->rowKey(row) == key &&
                        model_->value(row, ColClub).toString().trimmed().isEmpty() &&
                        !(model_->isNewRow(row) && row == cursor_->row()))
                        model_->revertRow(row);
                },
                Qt::QueuedConnection);
        } else {
            Prompter::current().error(captionOf(rankText::DataControl),
                                      Texts::join({captionOf(rankText::SaveFailed), r.message}));
        }
    });
    model_->select();

    cursor_ = new RowCursor(*model_, this);
    // A row left without a club cannot be kept: its typing is given up, and the cursor goes where
    // it was sent.
    cursor_->setBeforeRowChange([this](int from, int) {
        if (from < 0 || from >= model_->rowCount() || !model_->value(from, ColClub).toString().trimmed().isEmpty())
            return true;
        // What is being typed in one of its cells goes with it, unstored.
        if (SgPen->editing() && SgPen->currentIndex().row() == from)
            giveUpCell(SgPen);
        if (clublessTyping(from))
            model_->revertRow(from);
        return true;
    });
    SgPen->setModel(model_);
    SgPen->setSelectionModel(cursor_->selectionModel());
    SgPen->setSelectionBehavior(QAbstractItemView::SelectItems);
    SgPen->setEditTriggers(QAbstractItemView::AllEditTriggers);
    typingAfterClickOpensCell(SgPen);
    SgPen->setItemDelegateForColumn(ColClub, new ClubDelegate([this] { return clubs(); }, this));
    ignoreTyping(SgPen, {ColClub});
    SgPen->setItemDelegateForColumn(ColVarPen, new PenaltyDelegate(this));
    SgPen->installEventFilter(this);
    escapeGivesUpRowInUntouchedCell(SgPen);
    applyGridColumns(SgPen);
    fitDescriptions();
    // The number is never typed: the cursor moves on to the club at once (a key typed next goes
    // where the cursor went).
    skipColumn(SgPen, ColNumPen, ColClub);
    // Down from the last deduction goes on to a line for a new one, offered at once when there
    // is no deduction yet: its team list drops down there without a New first.
    keepNewRowLine(SgPen, *model_, ColClub);
    if (model_->rowCount() > 0)
        cursor_->setCurrent(0, ColClub);
    placeDialog(this);
}

Form31::~Form31() = default;

void Form31::fitDescriptions()
{
    // The descriptions show whole: their column widens to the longest and the window to its
    // columns, as far as the screen allows; the column takes any width the window is given.
    const int least = SgPen->columnWidth(ColDescripcio);
    SgPen->resizeColumnToContents(ColDescripcio);
    SgPen->setColumnWidth(ColDescripcio, std::max(least, SgPen->columnWidth(ColDescripcio)));
    SgPen->horizontalHeader()->setStretchLastSection(true);
    int columns = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!SgPen->isColumnHidden(c))
            columns += SgPen->columnWidth(c);
    const int grid = columns + 2 * SgPen->frameWidth() + SgPen->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    int wanted = grid + margins.left() + margins.right();
    if (const QScreen* screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    if (wanted > width())
        resize(wanted, height());
}

QStringList Form31::clubs() const
{
    QStringList out;
    try {
        for (const Row& r : db_->select(QStringLiteral(
                 "SELECT MIN(Club) FROM gim WHERE Club <> '' GROUP BY Club COLLATE UNOCASE ORDER BY Club COLLATE UNOCASE")))
            out << r[0].toString();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("Form31::clubs"), FailureReport::LogOnly);
    }
    return out;
}

bool Form31::clublessTyping(int row) const
{
    if (row < 0 || row >= model_->rowCount() || !model_->value(row, ColClub).toString().trimmed().isEmpty())
        return false;
    return model_->isNewRow(row) ? !model_->isBlankRow(row) : model_->isRowDirty(row);
}

void Form31::giveUpRow(int row)
{
    const bool added = model_->isNewRow(row);
    // The cursor passes over the row above while the new row goes and the empty line comes: no
    // cell of it opens on the way (closing it would write its shown value back into that row).
    const QAbstractItemView::EditTriggers triggers = SgPen->editTriggers();
    SgPen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_->revertRow(row);
    if (added) {
        const int line = cursor_->addNew();
        if (line >= 0)
            cursor_->setCurrent(line, ColClub);
    }
    SgPen->setEditTriggers(triggers);
}

void Form31::markChanged()
{
    SiHiHaCanviPen = 1;
    SiSHaEsborrat = 1;
}

void Form31::newPenalty()
{
    if (!model_)
        return;
    const int row = cursor_->row();
    if (row >= 0 && !model_->value(row, ColClub).toString().trimmed().isEmpty())
        cursor_->commit();
    const int added = cursor_->addNew();
    if (added >= 0)
        cursor_->setCurrent(added, ColClub);
    SgPen->setFocus();
}

void Form31::deletePenalties()
{
    if (!model_)
        return;
    // A cell being typed is given up before the focus moves (which would store it): nothing of
    // it is stored by the command that abandons it.
    giveUpCell(SgPen);
    SgPen->setFocus();
    markChanged();
    state().CanviResultats = 1;
    QList<int> rows = cursor_->selectedRows();
    const int current = cursor_->row();
    if (rows.size() <= 1 && current >= 0 && model_->isNewRow(current)) {
        // The line being typed is given up and nothing is deleted: an empty line for a new
        // deduction takes its place, the cursor in its team cell, so that the keys typed next
        // never reach a deduction stored.
        giveUpRow(current);
        return;
    }
    if (rows.isEmpty() && current >= 0)
        rows << current;
    if (rows.isEmpty())
        return;
    QString question;
    if (rows.size() == 1)
        question = captionOf(rankText::SureDelete) + QLatin1Char(' ') + captionOf(rankText::PenaltyOf) + QLatin1Char(' ') +
                   model_->value(rows.first(), ColClub).toString().toUpper() + QStringLiteral(" ?.");
    else
        question = captionOf(rankText::SureDelete) + QLatin1Char(' ') + QString::number(rows.size()) + QLatin1Char(' ') +
                   captionOf(rankText::Penalties).toLower() + QStringLiteral(" ?.");
    if (Prompter::current().warningYesNo(captionOf(rankText::DeleteTitle), question, Answer::No) != Answer::Yes) {
        cursor_->clearSelection();
        cursor_->setColumn(ColClub);
        return;
    }
    // The deletion and the new numbers of the rows left, all or nothing.
    try {
        Transaction tx(*db_);
        const GridResult r = model_->deleteRows(rows);
        if (!r.ok())
            throw DbError(r.error, r.message);
        renumberPenalties(*db_);
        tx.commit();
    } catch (const DbError& e) {
        Prompter::current().error(captionOf(rankText::DataControl),
                                  Texts::join({captionOf(rankText::SaveFailed), e.message()}));
    }
    model_->select();
    if (model_->rowCount() > 0)
        cursor_->setCurrent(0, ColClub);
}

void Form31::GravarPenalEquip()
{
    try {
        kta::GravarPenalEquip(state(), PenaltyMarks{SiSHaEsborrat == 1, SiHiHaCanviPen == 1});
    } catch (const DbError& e) {
        Prompter::current().error(captionOf(rankText::DataControl),
                                  Texts::join({captionOf(rankText::SaveFailed), e.message()}));
    }
}

void Form31::done(int result)
{
    if (!closing_) {
        closing_ = true;
        if (model_) {
            SgPen->finishEditing();
            cursor_->commit();
        }
        GravarPenalEquip();
    }
    QDialog::done(result);
}

bool Form31::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SgPen && event->type() == QEvent::KeyPress && cursor_) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape on a row being typed (no cell open) gives up the row: a deduction already stored
        // goes back to what it was; a new one goes away and an empty line for the next deduction
        // takes its place, in its team cell. On a team cell it is ignored, as every key is there.
        // With nothing typed, Escape closes the window.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !SgPen->editing()) {
            const int row = cursor_->row();
            if (row >= 0 && (model_->isNewRow(row) ? !model_->isBlankRow(row) : model_->isRowDirty(row))) {
                if (cursor_->column() != ColClub)
                    giveUpRow(row);
                return true;
            }
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const int column = cursor_->column();
        if (enter && (column == ColDescripcio || column == ColVarPen)) {
            const auto moveOn = [this, column] {
                // The cell is stored first, whatever else has run since the key.
                SgPen->finishEditing();
                if (column == ColDescripcio) {
                    // The row is saved and the next deduction is typed on a line of its own: a
                    // saved row's club is never retyped by the keys meant for the next one. A row
                    // without a club is not saved: its typing is given up.
                    const int row = cursor_->row();
                    if (clublessTyping(row)) {
                        giveUpRow(row);
                        cursor_->setColumn(ColClub);
                        return;
                    }
                    const bool stored = cursor_->commit().ok() && row >= 0 &&
                                        !model_->value(row, ColClub).toString().trimmed().isEmpty();
                    if (stored) {
                        const int added = cursor_->addNew();
                        if (added >= 0) {
                            cursor_->setCurrent(added, ColClub);
                            return;
                        }
                    }
                    cursor_->setColumn(ColClub);
                } else {
                    cursor_->setColumn(ColDescripcio);
                }
            };
            // An Enter typed in a cell's editor comes here once the editor has let it by; the
            // editor hands its text to the row just after, so the row is saved or left only then,
            // before the keys typed next.
            if (SgPen->editing())
                beforeNextInput(this, moveOn, "Form31::enter");
            else
                moveOn();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kta
