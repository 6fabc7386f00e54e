/*
 * Guards what is typed into a grid cell and when an edit may end. createEditor ties the line edit
 * to its cell and opens two ways in: key presses reach eventFilter and go to filter, while pastes,
 * drops and cuts go through LimitedBox to judged, which asks the same filter. The end check is
 * asked in eventFilter for Enter and Tab, and in setModelData before the value is stored. Cell
 * buttons are painted, not widgets, so paint and editorEvent share buttonRect to agree on their
 * place.
 */
#include "masterlists/grid_delegate.h"

#include "input/cell_refusal.h"
#include "input/limited_box.h"
#include "masterlists/master_list_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace kta {

MasterGridDelegate::MasterGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

namespace {

// A mark is ticked and a flag shown, never typed: a key on them opens no box, which would store
// its text in the field of the mark or the picture.
bool typedCell(const QModelIndex& index)
{
    if (index.flags() & Qt::ItemIsUserCheckable)
        return false;
    const auto* list = dynamic_cast<const MasterListModel*>(index.model());
    if (!list)
        return true;
    const MasterColumnKind kind = list->definition().columns.value(index.column()).kind;
    return kind != MasterColumnKind::Check && kind != MasterColumnKind::Logo;
}

} // namespace

GridTypedKey MasterGridDelegate::filter(const QModelIndex& index, const QString& cellText, const QString& typed,
                                    int key) const
{
    if (!keyFilter_)
        return {GridTypedKey::Pass, typed};
    return keyFilter_(index, cellText, typed, key);
}

// Translates between two rules: LimitedBox asks with one character, the key filter with a text and
// a key code. Backspace goes as an empty text with Key_Backspace, since erasing types nothing.
KeyVerdict MasterGridDelegate::judged(const QModelIndex& index, const QString& kept, QChar key) const
{
    // Any other key (undo, redo) is taken where Backspace is.
    const bool erase = key.isNull() || key == QLatin1Char('\b');
    const GridTypedKey r =
        filter(index, kept, erase ? QString() : QString(key), erase ? int(Qt::Key_Backspace) : 0);
    if (r.verdict == GridTypedKey::Beep)
        return KeyVerdict::beep();
    if (r.verdict == GridTypedKey::Discard)
        return KeyVerdict::silent();
    // One character can stand in for the key, as "´" does for an apostrophe; an empty or longer
    // text from the filter leaves the key as it came.
    return KeyVerdict::take(r.text.size() == 1 ? r.text.at(0) : key);
}

QRect MasterGridDelegate::buttonRect(const QRect& cell)
{
    // At most 18 pixels a side and flush right: QRect::right() is the last pixel inside, hence the
    // + 1. A cell 100 wide and 24 high at 0, 0 gets the square from x 82 to 99 and y 3 to 20.
    const int side = std::min(cell.height(), 18);
    return QRect(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
}

QWidget* MasterGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    if ((noEditor_ && noEditor_(index)) || !typedCell(index))
        return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (length_) {
            const int n = length_(index);
            if (n > 0)
                line->setMaxLength(n);
        }
        // eventFilter receives the widget without an index, and finds the cell again from these
        // two properties.
        line->setProperty("cellRow", index.row());
        line->setProperty("cellColumn", index.column());
        line->installEventFilter(const_cast<MasterGridDelegate*>(this));
        // A paste, a drop or a cut changes the cell only as its keys would.
        const QPersistentModelIndex cell(index);
        // The rule outlives this call, so it holds a persistent index, which follows the cell when
        // rows are inserted or removed; a plain one would go stale.
        LimitedBox::install(line, [this, cell](QChar key, const QString& kept) { return judged(cell, kept, key); });
    }
    return editor;
}

void MasterGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Left by a click elsewhere: a refused text is not stored.
    if (cellRefusal::pending(editor))
        return;
    // A text ended with Enter was checked in eventFilter and is checked again here, so the end
    // check must bear being asked twice.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && endCheck_) {
        if (const std::optional<QString> refused = endCheck_(index, line->text())) {
            cellRefusal::refuse(editor, index, refusalTitle_, *refused);
            return;
        }
    }
    const cellRefusal::CommitScope scope(editor, index); // a question of the store keeps the cell
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool MasterGridDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(watched);
    if (line && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An item view parents its editors to its viewport, so the view is two levels up; without
        // one the keys go to the base class unfiltered.
        const QAbstractItemView* view = qobject_cast<const QAbstractItemView*>(line->parentWidget()
                                                                                   ? line->parentWidget()->parentWidget()
                                                                                   : nullptr);
        if (view && view->model()) {
            const QModelIndex index = view->model()->index(line->property("cellRow").toInt(),
                                                           line->property("cellColumn").toInt());
            // Escape is not among the ending keys, so the end check does not hold back an edit
            // being given up.
            const bool ending = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (ending && cellRefusal::pending(line))
                return true;
            if (ending && endCheck_) {
                if (const std::optional<QString> refused = endCheck_(index, line->text())) {
                    cellRefusal::refuse(line, index, refusalTitle_, *refused);
                    return true;
                }
            }
            // Comes after the end check, so a refused text cannot leave by Tab. The base class
            // does not see this key, so storing the text is left to what tabAway_ sets off.
            if (key->key() == Qt::Key_Tab && tabAway_ &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                tabAway_();
                return true;
            }
            const bool control = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape ||
                                 key->key() == Qt::Key_Delete || key->key() == Qt::Key_Return ||
                                 key->key() == Qt::Key_Enter;
            // A key with Control (a paste, a cut, undo) goes on to the cell's own rule.
            const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
            if ((!key->text().isEmpty() && !command) || control) {
                // The cell as it is once the key has replaced its selected characters.
                QString kept = line->text();
                // With gridKey as the filter, a selected "4.5" typed over with 6 must be judged on
                // an empty cell: with its three characters still counted, the key would be
                // discarded.
                if (line->hasSelectedText() && !control)
                    kept.remove(line->selectionStart(), line->selectedText().size());
                const GridTypedKey r = filter(index, kept, key->text(), key->key());
                if (r.verdict == GridTypedKey::Beep) {
                    LimitedBox::refuse(line, KeyVerdict::beep());
                    return true;
                }
                if (r.verdict == GridTypedKey::Discard)
                    return true;
                // The replacement goes in over the selection and the key is consumed, or the
                // original character would be typed as well.
                if (!control && r.text != key->text()) {
                    line->insert(r.text);
                    return true;
                }
            }
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void MasterGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!hasButton(index))
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    if (buttonPicture_.isNull()) {
        button.text = QStringLiteral("…");
    } else {
        button.icon = QIcon(buttonPicture_);
        const int side = std::max(1, button.rect.height() - 4);
        button.iconSize = QSize(side, side);
    }
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool MasterGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Space on a cell with a button presses it, as a click on the button does.
    if (event->type() == QEvent::KeyPress && hasButton(index) && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit buttonClicked(index);
        return true;
    }
    // The release counts, not the press, and is tested against the rectangle paint used; a click
    // beside the button goes on to the base class, which toggles check marks.
    if (event->type() == QEvent::MouseButtonRelease && hasButton(index)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            emit buttonClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace kta
