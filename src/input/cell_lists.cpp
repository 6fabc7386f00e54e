#include "input/cell_lists.h"
#include "input/program_wide.h"
#include "common/units.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace kta::cellLists {

namespace {

class DroppedListKeys : public QObject {
public:
    explicit DroppedListKeys(QComboBox* box) : QObject(box), box_(box) { box->view()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return QObject::eventFilter(watched, event);
        // The entry highlighted: the list's current entry only when it shows (a list dropped on
        // no value keeps its first entry current unseen).
        const QModelIndex highlighted = box_->view()->currentIndex();
        const QItemSelectionModel* shown = box_->view()->selectionModel();
        if (highlighted.isValid() && shown && shown->isSelected(highlighted)) {
            box_->setCurrentIndex(highlighted.row());
            if (box_->isEditable())
                box_->setEditText(box_->itemText(highlighted.row()));
        }
        box_->hidePopup();
        QKeyEvent leave(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(box_, &leave);
        return true;
    }

private:
    QComboBox* box_;
};

// Tells a pick from the dropped list from the other ways the box's entry is activated (the keys
// and the wheel of the closed box): the list closes just before the box emits the activation of
// the entry picked there.
class PickTaker : public QObject {
public:
    PickTaker(QComboBox* box, std::function<void()> take)
        : QObject(box), list_(box->view()->window()), take_(std::move(take))
    {
        list_->installEventFilter(this);
        box->installEventFilter(this);
        connect(box, &QComboBox::activated, this, [this] {
            if (std::exchange(listClosed_, false))
                take_();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Hide:
            if (watched == list_)
                listClosed_ = true;
            break;
        case QEvent::Show:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            // The list dropped again, or the closed box used: what it activates is no pick.
            listClosed_ = false;
            break;
        default: break;
        }
        return false;
    }

private:
    QWidget* list_;
    std::function<void()> take_;
    bool listClosed_ = false;
};

// The columns of a box shown in columns, kept with the box, and the width each column needs so
// far: its caption, its least width, and every entry added.
class ListColumns : public QObject {
public:
    ListColumns(QComboBox* box, QList<ListColumn> columns) : QObject(box), columns(std::move(columns)) {}
    const QList<ListColumn> columns;
    QList<int> widths;
};

// The entries of a list shown in columns: the entry the list keeps current is not shown until it
// is highlighted, as in a list of one plain column.
class ColumnEntries : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

ListColumns* columnsOf(QComboBox* box)
{
    for (QObject* child : box ? box->children() : QObjectList())
        if (auto* kept = dynamic_cast<ListColumns*>(child))
            return kept;
    return nullptr;
}

// Widens the columns for the entry `texts` (none: the captions and least widths alone), so that
// every column shows whole and the list is wide enough for all of them beside its scroll bar.
// The view measures only the rows it shows, none before it drops: the entries are measured as
// they are added.
void fitColumns(QComboBox* box, ListColumns& kept, const QStringList& texts)
{
    auto* table = qobject_cast<QTableView*>(box->view());
    if (!table)
        return;
    const QFontMetrics metrics(table->font());
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 4);
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < kept.columns.size(); ++c) {
        if (kept.widths.size() <= c) {
            const int caption = table->horizontalHeader()->isHidden() ? 0 : table->horizontalHeader()->sectionSizeHint(c);
            kept.widths << std::max(caption, twipsToPixels(kept.columns[c].twips));
        }
        if (c < texts.size())
            kept.widths[c] = std::max(kept.widths[c], metrics.horizontalAdvance(texts[c]) + margin);
        table->setColumnWidth(c, kept.widths[c]);
        width += kept.widths[c];
    }
    table->setMinimumWidth(width);
}

// The entry of `box` equal to `text`: the same letters, or failing that the same letters in
// another case; -1 for none.
int equalEntry(const QComboBox* box, const QString& text)
{
    const int same = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return same >= 0 ? same : box->findText(text, Qt::MatchFixedString);
}

} // namespace

void showText(QComboBox* box, const QString& text)
{
    if (!box)
        return;
    box->setCurrentIndex(equalEntry(box, text));
    if (box->isEditable() && box->currentText() != text)
        box->setEditText(text);
}

ListColumn abbreviationColumn(int twips)
{
    return {QString(), Qt::AlignLeft | Qt::AlignVCenter, QColor(128, 128, 128), QColor(255, 255, 255), twips};
}

void showInColumns(QComboBox* box, const QList<ListColumn>& columns, int shown)
{
    if (!box || columns.isEmpty())
        return;
    auto* model = new QStandardItemModel(0, static_cast<int>(columns.size()), box);
    bool captions = false;
    for (int c = 0; c < columns.size(); ++c) {
        auto* head = new QStandardItem(columns[c].caption);
        head->setTextAlignment(columns[c].alignment);
        model->setHorizontalHeaderItem(c, head);
        captions = captions || !columns[c].caption.isEmpty();
    }
    box->setModel(model);
    auto* table = new QTableView;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setVisible(captions);
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setHighlightSections(false);
    box->setView(table);
    // The column named to take the width to spare, once the list's columns are in place.
    const bool stretchNamed = std::any_of(columns.cbegin(), columns.cend(), [](const ListColumn& c) { return c.stretches; });
    table->horizontalHeader()->setStretchLastSection(!stretchNamed);
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].stretches)
            table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    // Each entry is painted with its own alignment and colours.
    table->setItemDelegate(new ColumnEntries(table));
    box->setModelColumn(std::clamp(shown, 0, static_cast<int>(columns.size()) - 1));
    fitColumns(box, *new ListColumns(box, columns), {});
}

void addEntry(QComboBox* box, const QStringList& texts, const QVariant& value)
{
    auto* model = box ? qobject_cast<QStandardItemModel*>(box->model()) : nullptr;
    ListColumns* kept = columnsOf(box);
    if (!model || !kept)
        return;
    QList<QStandardItem*> entry;
    for (int c = 0; c < kept->columns.size(); ++c) {
        const ListColumn& column = kept->columns[c];
        auto* item = new QStandardItem(texts.value(c));
        item->setEditable(false);
        item->setTextAlignment(column.alignment);
        if (column.background.isValid())
            item->setBackground(column.background);
        if (column.foreground.isValid())
            item->setForeground(column.foreground);
        item->setData(value, Qt::UserRole);
        entry << item;
    }
    model->appendRow(entry);
    fitColumns(box, *kept, texts);
}

void passTabs(QComboBox* box)
{
    if (box)
        new DroppedListKeys(box);
}

void storeEachPick(QComboBox* box, QAbstractItemDelegate* delegate)
{
    QPointer<QAbstractItemDelegate> stores(delegate);
    storeEachPick(box, [box, stores] {
        if (!stores)
            return;
        emit stores->commitData(box);
        emit stores->closeEditor(box, QAbstractItemDelegate::NoHint);
    });
}

void storeEachPick(QComboBox* box, std::function<void()> take)
{
    if (box && take)
        new PickTaker(box, std::move(take));
}

namespace {

const char* const ListColumns = "quorixListColumns";
const char* const ListDelegate = "quorixListDelegate";

bool isListCell(const QAbstractItemView* grid, const QModelIndex& at)
{
    if (!at.isValid())
        return false;
    const QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(at);
    if (delegate && delegate->property(ListDelegate).toBool())
        return true;
    const QVariant marked = grid->property(ListColumns);
    if (!marked.isValid())
        return false;
    const QVariantList columns = marked.toList();
    return columns.isEmpty() || columns.contains(at.column());
}

bool hasListCells(const QAbstractItemView* grid)
{
    if (grid->property(ListColumns).isValid())
        return true;
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        if (const QAbstractItemDelegate* d = grid->itemDelegateForColumn(c); d && d->property(ListDelegate).toBool())
            return true;
    return false;
}

// A drop key typed on a grid (not in a cell's editor, whose list takes its own keys).
bool dropKeyOnGrid(QObject* watched, const QKeyEvent* key)
{
    auto* grid = qobject_cast<QAbstractItemView*>(watched);
    if (!grid || !isDropKey(key))
        return false;
    const QModelIndex at = grid->currentIndex();
    if (!isListCell(grid, at)) {
        // In a grid with list cells the arrows with Alt move nothing; F4 goes on to the window.
        return key->key() != Qt::Key_F4 && hasListCells(grid);
    }
    const bool opening = !grid->indexWidget(at);
    if (opening) {
        if (!(at.flags() & Qt::ItemIsEditable) || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
            return key->key() != Qt::Key_F4; // no cell to open: F4 goes on to the window
        grid->edit(at);
    }
    QWidget* editor = grid->indexWidget(at);
    if (QComboBox* box = listOf(editor)) {
        box->setFocus();
        box->showPopup();
    } else if (editor && opening) {
        // The cell's editor on this row is no list: it closes again, nothing stored.
        if (QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(at))
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return true;
}

// The drop-down list whose open entries `watched` shows; none for another widget.
QComboBox* droppedListOf(QObject* watched)
{
    auto* entries = qobject_cast<QAbstractItemView*>(watched);
    QWidget* frame = entries ? entries->parentWidget() : nullptr;
    auto* box = frame ? qobject_cast<QComboBox*>(frame->parentWidget()) : nullptr;
    return box && box->view() == entries ? box : nullptr;
}

// Down in a dropped list with no entry highlighted (a list opened on no value) highlights the
// first entry. The list, taking the focus as it drops, has made its first entry current without
// showing it, and Down would go on from there to the second.
bool downOnNothingHighlighted(QObject* watched, const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QComboBox* box = droppedListOf(watched);
    if (!box || !box->view()->isVisible())
        return false;
    QAbstractItemView* entries = box->view();
    QItemSelectionModel* highlight = entries->selectionModel();
    const QModelIndex current = entries->currentIndex();
    if (!highlight || !current.isValid() || highlight->hasSelection())
        return false;
    QItemSelectionModel::SelectionFlags shown = QItemSelectionModel::ClearAndSelect;
    if (entries->selectionBehavior() == QAbstractItemView::SelectRows)
        shown |= QItemSelectionModel::Rows;
    highlight->setCurrentIndex(current, shown);
    entries->scrollTo(current);
    return true;
}

bool isEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Enter in the dropped list of an editable box with nothing highlighted picks nothing: the list
// would take the first entry it keeps current unseen in place of the text typed or shown. The
// list closes and its box keeps what it shows. (A list that is not editable has nothing else to
// keep: Enter there takes its first entry.) The list takes
// Enter as Qt checks the key for shortcuts, before the key itself is delivered: it is answered
// there.
bool enterOnNothingHighlighted(QObject* watched, const QKeyEvent* key)
{
    if (!isEnterKey(key))
        return false;
    QComboBox* box = droppedListOf(watched);
    if (!box || !box->isEditable() || !box->view()->isVisible())
        return false;
    const QItemSelectionModel* highlight = box->view()->selectionModel();
    if (!highlight || highlight->hasSelection())
        return false;
    box->hidePopup();
    return true;
}

// The list of an editable box drops on the text the box shows: its current entry may be another
// (a text typed since, or put there alone), and Enter would take that one in place of the text.
// The entry equal to the text is highlighted, or none.
void dropOnShownText(QObject* watched)
{
    auto* frame = qobject_cast<QWidget*>(watched);
    auto* box = frame ? qobject_cast<QComboBox*>(frame->parentWidget()) : nullptr;
    if (!box || !box->isEditable() || box->view()->parentWidget() != frame)
        return;
    const int equal = equalEntry(box, box->currentText());
    QAbstractItemView* entries = box->view();
    QItemSelectionModel* highlight = entries->selectionModel();
    if (!highlight || equal == box->currentIndex())
        return;
    if (equal < 0) {
        highlight->clear();
        return;
    }
    QItemSelectionModel::SelectionFlags shown = QItemSelectionModel::ClearAndSelect;
    if (entries->selectionBehavior() == QAbstractItemView::SelectRows)
        shown |= QItemSelectionModel::Rows;
    highlight->setCurrentIndex(box->model()->index(equal, box->modelColumn(), box->rootModelIndex()), shown);
}

// The grid whose current cell `box` edits (the box is the cell's editor or a list inside it); none
// for a box anywhere else (a card's, a dialog's).
QAbstractItemView* gridEditedBy(const QComboBox* box)
{
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<QAbstractItemView*>(w)) {
            const QModelIndex at = grid->currentIndex();
            return at.isValid() && listOf(grid->indexWidget(at)) == box ? grid : nullptr;
        }
    return nullptr;
}

// A key that moves the cursor through a grid, typed in the closed list of a grid cell: a grid
// walks its rows with the arrows and Page Up and Page Down, and goes to its first and last cells
// with Home and End (with Ctrl, its first and last rows). The box, which opens as the cursor lands
// on its cell and stays open under it once its dropped list is closed again, would step its value
// instead, the value stepped to being stored as the row is left. The key goes to the grid: the
// cell keeps what its box shows (an entry picked or found by a letter) as leaving it keeps it,
// and the cursor moves on as from a cell not open. Home and End in a list typed into are the
// text's.
bool movingKeyInClosedCellList(QObject* watched, const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box || box->view()->isVisible())
        return false;
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (mods != Qt::NoModifier)
            return false;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (mods & ~(Qt::ControlModifier | Qt::ShiftModifier))
            return false;
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (box->isEditable() || (mods & ~(Qt::ControlModifier | Qt::ShiftModifier)))
            return false;
        break;
    default:
        return false;
    }
    QAbstractItemView* grid = gridEditedBy(box);
    if (!grid)
        return false;
    QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(grid, &again);
    return true;
}

class DropKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            dropOnShownText(watched);
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!enterOnNothingHighlighted(watched, key))
                return false;
            closedByEnter_ = qobject_cast<QWidget*>(watched);
            key->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Enter that closed a list with nothing highlighted still reaches the list: it is
        // the list's alone.
        if (closedByEnter_ && watched == closedByEnter_ && isEnterKey(key)) {
            closedByEnter_ = nullptr;
            return true;
        }
        closedByEnter_ = nullptr;
        return dropKeyOnGrid(watched, key) || downOnNothingHighlighted(watched, key) ||
               movingKeyInClosedCellList(watched, key);
    }

private:
    QPointer<QWidget> closedByEnter_;
};

} // namespace

QComboBox* listOf(QWidget* editor)
{
    if (!editor)
        return nullptr;
    if (auto* box = qobject_cast<QComboBox*>(editor))
        return box;
    return editor->findChild<QComboBox*>();
}

bool isDropKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F4)
        return mods == Qt::NoModifier;
    return (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && mods == Qt::AltModifier;
}

void installDropKeys() { installProgramWide<DropKeys>(); }

void dropsDown(QAbstractItemView* grid, const QList<int>& columns)
{
    installDropKeys();
    QVariantList kept;
    for (int c : columns)
        kept << c;
    grid->setProperty(ListColumns, kept);
}

void markListDelegate(QAbstractItemDelegate* delegate)
{
    installDropKeys();
    delegate->setProperty(ListDelegate, true);
}

} // namespace kta::cellLists
