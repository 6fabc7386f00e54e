#include "displayeditor/layout_grid_view.h"

#include "input/box_leaving.h"
#include "input/cell_lists.h"
#include "input/beep.h"
#include "input/cell_refusal.h"
#include "input/current_cell.h"
#include "input/every_press.h"
#include "input/grid_cursor.h"
#include "input/list_choice.h"
#include "input/list_only.h"
#include "common/units.h"

#include <QApplication>
#include <QCoreApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <initializer_list>

namespace kta {

namespace {

// The editors of the grid: the font list in the font column, a line of digits in the number
// columns (its typed characters through the grid's filter; the whole value selected).
class LayoutDelegate : public cellRefusal::CellDelegate {
public:
    explicit LayoutDelegate(LayoutGridView* view) : cellRefusal::CellDelegate(view), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (view_->rules()->isFontColumn(index.column())) {
            auto* box = new QComboBox(parent);
            box->addItems(view_->fonts());
            // A font picked from the open list is the cell's at once, and the cell is left open
            // no longer; the keys that step through the closed list only show the next font.
            auto* self = const_cast<LayoutDelegate*>(this);
            onListChoice(box, [self, box](int) {
                emit self->commitData(box);
                emit self->closeEditor(box, QAbstractItemDelegate::NoHint);
            });
            // Tab goes on to the grid before the list's own rule sees it.
            cellLists::passTabs(box);
            // A font is picked from the list with the arrows and Enter: no typed letter looks a
            // font up, in the closed box nor in its dropped list.
            pickFromListOnly(box);
            return box;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->installEventFilter(const_cast<LayoutDelegate*>(this));
        // A paste, a drop or a cut changes the cell only as its keys would.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const int column = index.column();
            LayoutGridView* view = view_;
            LimitedBox::install(line, [view, column](QChar key, const QString&) { return view->judge(column, key); });
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const QString font = index.data(Qt::EditRole).toString();
            int i = box->findText(font);
            // A font this computer's printer lacks is still the cell's: it heads the list, so
            // that the list stands on it and leaves it in the cell when closed with nothing picked.
            if (i < 0 && !font.trimmed().isEmpty()) {
                box->insertItem(0, font);
                i = 0;
            }
            box->setCurrentIndex(i);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            if (box->currentIndex() >= 0 && !cellRefusal::pending(box)) {
                const cellRefusal::CommitScope scope(box, index);
                model->setData(index, box->currentText(), Qt::EditRole);
            }
            return;
        }
        cellRefusal::CellDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Enter stores the number cell and leaves it at once: Qt's own delegate leaves it on
            // a later turn, after the keys typed next have gone into the cell.
            auto* line = qobject_cast<QLineEdit*>(object);
            if (line && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                if (!cellRefusal::pending(line)) {
                    emit commitData(line);
                    emit closeEditor(line, QAbstractItemDelegate::NoHint);
                }
                return true;
            }
            // Right at the end of the typed text or Left at its start leaves the cell: stored, it
            // closes and the arrow moves along the row as on a cell not being typed.
            if (line && arrowLeaving(line, key) != ArrowLeaving::Stays) {
                if (!cellRefusal::pending(line)) {
                    emit commitData(line);
                    if (!cellRefusal::pending(line)) {
                        emit closeEditor(line, QAbstractItemDelegate::NoHint);
                        QKeyEvent arrow(QEvent::KeyPress, key->key(), key->modifiers());
                        QCoreApplication::sendEvent(view_, &arrow);
                    }
                }
                return true;
            }
            const QString text = key->text();
            // A key with Control (a paste, a cut, undo) goes on to the cell's own rule.
            const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
            if (!command && !text.isEmpty() && text.at(0).isPrint() && !view_->typeCharacter(text.at(0)))
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    LayoutGridView* view_;
};

} // namespace

LayoutGridView::LayoutGridView(QAbstractItemModel* model, GridRules* rules, QWidget* parent)
    : QTableView(parent), rules_(rules)
{
    setModel(model);
    setItemDelegate(new LayoutDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    clickedTicksTakeCursor(this);
    // A digit typed right after a click on the current cell is that cell's, and each quick press
    // on a tick box turns it.
    typingAfterClickOpensCell(this);
    everyTickPressCounts(this);
    frameCurrentCell(this);
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < model->columnCount(); ++c) {
        setColumnHidden(c, !model->headerData(c, Qt::Horizontal, VisibleRole).toBool());
        setColumnWidth(c, std::max(18, model->headerData(c, Qt::Horizontal, WidthRole).toInt()));
    }
    chooseColour = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, parent);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    beep = [] { kta::beep(); };
}

void LayoutGridView::setFonts(const QStringList& families)
{
    fonts_ = families;
    fonts_.sort(Qt::CaseInsensitive);
}

void LayoutGridView::fitRows(int rowHeight, int rows)
{
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    int width = 2 * frameWidth();
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    setFixedWidth(width);
    setFixedHeight(horizontalHeader()->sizeHint().height() + rowHeight * rows + 2 * frameWidth());
}

void LayoutGridView::fitFontNames()
{
    int grown = 0;
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (isColumnHidden(c) || !rules_->isFontColumn(c))
            continue;
        const int needed = sizeHintForColumn(c);
        if (needed > columnWidth(c)) {
            grown += needed - columnWidth(c);
            setColumnWidth(c, needed);
        }
    }
    if (grown > 0 && minimumWidth() == maximumWidth())
        setFixedWidth(width() + grown);
}

KeyVerdict LayoutGridView::judge(int column, QChar key) const
{
    if (key.isNull() || key == QLatin1Char('\b'))
        return KeyVerdict::take(key);
    bool sound = false;
    if (rules_->acceptsCharacter(column, key, sound))
        return KeyVerdict::take(key);
    if (!sound)
        return KeyVerdict::silent();
    return {std::nullopt, [this] {
                if (beep)
                    beep();
            },
            {}};
}

bool LayoutGridView::typeCharacter(QChar c)
{
    const KeyVerdict v = judge(currentIndex().column(), c);
    if (!v.put)
        LimitedBox::refuse(this, v);
    return v.put.has_value();
}

bool LayoutGridView::filterKey(const QKeyEvent* event)
{
    if (!rules_->keyPressed(currentIndex().column(), event->key()))
        return false;
    const QString text = event->text();
    if (text.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    return typeCharacter(text.at(0));
}

bool LayoutGridView::event(QEvent* event)
{
    // Tab reaches the view through its own path; it sets the navigation flag like the arrows.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !filterKey(key))
            return true;
    }
    return QTableView::event(event);
}

template <typename Handling>
void LayoutGridView::handled(Handling&& handling)
{
    ++handling_;
    handling();
    --handling_;
    if (handling_ > 0 || !entered_)
        return;
    const Entered e = *entered_;
    entered_.reset();
    if (e.cell.isValid() && e.cell == currentIndex())
        enterCell(e.cell, e.from);
}

namespace {

bool plainKey(const QKeyEvent* event, std::initializer_list<int> keys)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return std::find(keys.begin(), keys.end(), event->key()) != keys.end();
}

} // namespace

void LayoutGridView::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the grid: it never reaches the window (whose default button would close it
    // and lose the cell).
    if (plainKey(event, {Qt::Key_Return, Qt::Key_Enter})) {
        event->accept();
        if (state() != EditingState)
            handled([this] { moveOnByEnter(); });
        return;
    }
    if (plainKey(event, {Qt::Key_Backspace, Qt::Key_Delete}) && emptyCell(event)) {
        event->accept();
        return;
    }
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab && !filterKey(event)) {
        event->accept();
        return;
    }
    if (opensFontList(event)) {
        event->accept();
        return;
    }
    handled([this, event] { QTableView::keyPressEvent(event); });
}

void LayoutGridView::mousePressEvent(QMouseEvent* event)
{
    handled([this, event] { QTableView::mousePressEvent(event); });
}

void LayoutGridView::moveOnByEnter()
{
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return;
    // As Tab moves within the grid (the navigation flag too); the last cell stays current.
    rules_->keyPressed(at.column(), Qt::Key_Tab);
    const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
    if (next.isValid() && (next.row() > at.row() || (next.row() == at.row() && next.column() > at.column())))
        setCurrentIndex(next);
}

bool LayoutGridView::emptyCell(QKeyEvent* event)
{
    // The value of the current cell stands selected: Backspace or Delete opens the cell with the
    // key, which takes the whole value away (Escape gives the cell back, Enter stores it empty).
    const QModelIndex at = currentIndex();
    if (state() == EditingState || !at.isValid() || rules_->isFontColumn(at.column()) ||
        !(model()->flags(at) & Qt::ItemIsEditable))
        return false;
    bool opened = false;
    handled([&] { opened = edit(at, AnyKeyPressed, event); });
    return opened;
}

bool LayoutGridView::opensFontList(const QKeyEvent* event)
{
    const QModelIndex at = currentIndex();
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool opens = event->key() == Qt::Key_F4 ||
                       (alt && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up));
    if (!opens || !at.isValid() || !rules_->isFontColumn(at.column()) || !(model()->flags(at) & Qt::ItemIsEditable))
        return false;
    if (state() != EditingState && !edit(at, EditKeyPressed, nullptr))
        return false;
    if (auto* box = qobject_cast<QComboBox*>(indexWidget(at)))
        box->showPopup();
    return true;
}

void LayoutGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The row the cursor comes to: what Escape gives back once something in it was changed.
    if (current.isValid() && current.row() != previous.row())
        if (auto* kept = dynamic_cast<RowsKeptUntilSaved*>(model()))
            kept->rowEntered(current.row());
    if (moving_ || !current.isValid())
        return;
    const int from = previous.isValid() ? previous.column() : -1;
    if (handling_ > 0) {
        // Once the grid has selected the cell entered.
        entered_ = Entered{current, from};
        return;
    }
    enterCell(current, from);
}

void LayoutGridView::enterCell(const QModelIndex& current, int from)
{
    const std::optional<CellMove> move = rules_->enterCell(current.row(), current.column(), from);
    if (!move || move->column < 0)
        return;
    if (move->colourDialog && chooseColour) {
        const auto stored = rules_->swatchColour(current.row(), current.column());
        if (const auto chosen = chooseColour(this, stored ? colorFromOle(*stored) : QColor(Qt::white))) {
            rules_->setSwatchColour(current.row(), current.column(), oleFromColor(*chosen));
            emit colourChosen();
        }
    }
    moving_ = true;
    setCurrentIndex(model()->index(current.row(), move->column));
    moving_ = false;
}

} // namespace kta
