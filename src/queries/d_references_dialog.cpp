/*
 * Shows the D references in a grid dialog and filters what is typed into the cells. Typed
 * characters pass through the delegate's event filter and are judged by the same verdict function
 * that is handed to LimitedBox for the cell. The grid, its model and the row cursor are tied
 * together in the constructor and taken apart in a fixed order in the destructor, which also posts
 * pending rows first.
 */
#include "queries/d_references_dialog.h"

#include "input/current_cell.h"
#include "input/grid_leaving.h"
#include "input/limited_box.h"
#include "app/window_place.h"
#include "common/program_state.h"
#include "common/row_cursor.h"
#include "common/texts.h"
#include "queries/cell_enter.h"
#include "queries/option_rules.h"
#include "queries/queries_texts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kta {

namespace {

// What a key does in a D reference cell holding `kept`: the keys, a paste, a drop and a cut
// are judged by it alike.
KeyVerdict referenceVerdict(QChar key, const QString& kept)
{
    // A null character is no typed key, so it is taken as it is without asking referenceKey.
    if (key.isNull())
        return KeyVerdict::take(key);
    bool beep = false;
    const std::optional<QChar> typed = referenceKey(kept, key, &beep);
    if (!typed)
        return beep ? KeyVerdict::beep() : KeyVerdict::silent();
    // The character taken can differ from the key pressed; eventFilter compares the two and
    // inserts the replacement itself.
    return KeyVerdict::take(*typed);
}

} // namespace

QWidget* DReferenceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setAlignment(Qt::AlignCenter);
        // The filter has to be installed from a const method, hence the cast; installEventFilter
        // needs a non-const object.
        line->installEventFilter(const_cast<DReferenceDelegate*>(this));
        LimitedBox::install(line, referenceVerdict);
    }
    return editor;
}

// Returning true swallows the key; everything left to the base filter keeps the usual delegate
// behaviour, such as moving between cells or closing the editor.
bool DReferenceDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(watched);
    if (line && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (refusesEnter(key))
            return true;
        // Movement and deletion keys go straight to the base filter. Some of them carry a text
        // character, as Tab does, and would otherwise be judged as typing.
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
            return QStyledItemDelegate::eventFilter(watched, event);
        default:
            break;
        }
        const QString text = key->text();
        // A key with Control (a paste, a cut, undo) goes on to the cell's own rule.
        if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return QStyledItemDelegate::eventFilter(watched, event);
        // The cell as it would be without the selected characters the key replaces.
        QString cell = line->text();
        // With "1.5" fully selected, a typed 2 is judged against an empty cell, not a full one;
        // without this step the selection could not be typed over.
        if (line->hasSelectedText())
            cell.remove(line->selectionStart(), line->selectedText().size());
        const KeyVerdict verdict = referenceVerdict(text.at(0), cell);
        if (!verdict.put) {
            LimitedBox::refuse(line, verdict);
            return true;
        }
        const QChar typed = *verdict.put;
        // Backspace (0x08) and Escape (0x1B) arrive as one-character texts; once accepted they
        // must keep their editing meaning and not be inserted.
        if (typed == QChar(0x08) || typed == QChar(0x1B))
            return QStyledItemDelegate::eventFilter(watched, event);
        // A replaced character is put in here, over any selection, and the original key is
        // swallowed; otherwise both would end up in the cell. An unchanged character falls through
        // and is typed normally.
        if (typed != text.at(0)) {
            line->insert(QString(typed));
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// The text given to the grid is the category name it leaves out; an empty TextCap falls back to
// the general text for none.
OpConCate::OpConCate(const QString& title, QWidget* parent)
    : QDialog(parent), grid_(std::make_unique<DReferenceGrid>(state().ContrasenyaBD, state().TextCap.isEmpty()
                                                                                         ? Texts::get(queryText::NoneText)
                                                                                         : state().TextCap))
{
    setObjectName(QStringLiteral("OpConCate"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // An ampersand marks a shortcut letter in menus and buttons but would show as a plain
    // character in a window title.
    setWindowTitle(QString(title).remove(QLatin1Char('&')));
    SgAuto_ = new QTableView(this);
    SgAuto_->setObjectName(QStringLiteral("SgAuto"));
    frameCurrentCell(SgAuto_);
    SgAuto_->verticalHeader()->setDefaultSectionSize(SgAuto_->fontMetrics().height() + 6);
    BtSortir_ = new QPushButton(Texts::get(queryText::Close), this);
    BtSortir_->setObjectName(QStringLiteral("BtSortir"));
    // Otherwise Enter pressed in the dialog could trigger this button and close the window.
    BtSortir_->setAutoDefault(false);
    if (grid_->isOpen()) {
        // A row is stored as the cursor leaves it (or as the window closes); Escape gives up one
        // not yet stored, and closes the window once nothing is pending.
        cursor_ = std::make_unique<RowCursor>(*grid_->model());
        // setModel gives the view a new selection model, so the cursor's own one has to be set
        // after it, and the connection to currentChanged below after both.
        SgAuto_->setModel(grid_->model());
        SgAuto_->setSelectionModel(cursor_->selectionModel());
        escapeKeepsWindowOpen(this);
        SgAuto_->setItemDelegate(new DReferenceDelegate(SgAuto_));
        // The column widths add up to 152 + 4 × 67 = 420; with the row header and the margins the
        // grid opens wide enough to show all the columns.
        int width = SgAuto_->verticalHeader()->sizeHint().width() + 4;
        for (int c = 0; c < grid_->model()->columnCount(); ++c) {
            const int w = grid_->model()->gridColumn(c).width;
            SgAuto_->setColumnWidth(c, w);
            width += w;
        }
        SgAuto_->setMinimumSize(width + 20, 300);
        enterRefusedOnGrid(SgAuto_);
        // Category names are not edited: the cursor moves on to the first value.
        connect(SgAuto_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
            // This changes the current cell again and so calls the handler once more, which stops
            // there because column 1 is not the category.
            if (current.isValid() && current.column() == DReferenceGrid::CategoryColumn)
                SgAuto_->setCurrentIndex(current.sibling(current.row(), 1));
        });
    }
    auto* all = new QVBoxLayout(this);
    all->addWidget(SgAuto_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BtSortir_);
    all->addLayout(row);
    connect(BtSortir_, &QPushButton::clicked, this, &QDialog::accept);
    fixDialogSize(this);
    placeDialog(this);
}

OpConCate::~OpConCate()
{
    if (grid_->isOpen())
        grid_->model()->postAll();
    // The view is a child widget and is deleted only after the members, so it must let go of the
    // model now. The cursor goes next, while the model it works on still exists.
    SgAuto_->setModel(nullptr);
    cursor_.reset();
}

} // namespace kta
