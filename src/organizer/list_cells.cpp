#include "organizer/list_cells.h"

#include "input/cell_lists.h"
#include "input/typed_ahead.h"
#include "input/beep.h"
#include "input/cell_refusal.h"
#include "input/limited_box.h"
#include "common/database.h"
#include "common/dates.h"
#include "common/failure_guard.h"
#include "common/texts.h"
#include "organizer/gymnast_list.h"
#include "scoring/organizer_texts.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScopedValueRollback>

namespace kta {

namespace {

bool isResultColumn(int column) { return column >= ColVault1 && column <= ColFloor; }

// A column whose cells take only some keys (the others take any text).
bool isLimitedColumn(int column)
{
    return column == ColNumber || column == ColBirth || isResultColumn(column) || column == ColTotal;
}

const char* const IndexProperty = "listIndex";

// The width of the federation initials beside each team of the dropped team list.
constexpr int AbbreviationTwips = 800;

QPersistentModelIndex editorIndex(const QObject* editor)
{
    return editor->property(IndexProperty).value<QPersistentModelIndex>();
}

bool isNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

CellAccess cellAccess(int column, const ListEditContext& c, bool cellHasValue)
{
    if (column == ColTotal)
        return CellAccess::Refused;
    if (isResultColumn(column)) {
        // Beside an entry panel that shows the score boxes, the score is typed there; a gymnast
        // who cannot be scored in it (no performance, no D-1 judge) is scored in her cells.
        if (c.entryTogglePressed && c.entryScoreShown)
            return CellAccess::ToEntryPanel;
        if (c.scoresLocked && cellHasValue)
            return CellAccess::LockedScore;
        if (c.entryToggleEnabled && !c.entryTogglePressed)
            return CellAccess::OpenEntryPanel;
        return CellAccess::Edit;
    }
    if (column > ColTotal)
        return CellAccess::Edit;
    if (c.role > 2 || c.scoresLocked || !c.addEnabled || c.entryTogglePressed)
        return CellAccess::Refused;
    return CellAccess::Edit;
}

bool deleteKeyDeletesRows(int column, const ListEditContext& c, bool cellHasValue)
{
    if (column == ColTotal)
        return false;
    if (isResultColumn(column))
        return !c.entryTogglePressed && !(c.scoresLocked && cellHasValue);
    return c.role <= 2 && !c.scoresLocked && c.addEnabled;
}

std::optional<QChar> typedInCell(int column, const QString& text, QChar typed)
{
    if (typed == QLatin1Char('\'') && column != ColNumber && column != ColBirth && !isResultColumn(column) && column != ColTotal)
        return QChar(0x00B4);
    if (column == ColNumber) {
        if (typed.isDigit() && text.size() < 4)
            return typed;
        return std::nullopt;
    }
    if (column == ColBirth) {
        if (typed.isDigit())
            return typed;
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('/')))
            return QLatin1Char('/');
        return std::nullopt;
    }
    if (isResultColumn(column)) {
        if (typed.isDigit())
            return typed;
        if (typed == QLatin1Char(',') || typed == QLatin1Char('.')) {
            if (text.isEmpty() || text.contains(QLatin1Char('.')))
                return std::nullopt;
            return QLatin1Char('.');
        }
        return std::nullopt;
    }
    if (column == ColTotal)
        return std::nullopt;
    return typed;
}

int nextResultColumn(int column)
{
    return column >= ColFloor || column < ColVault1 ? ColVault1 : column + 1;
}

int skipHiddenApparatus(int column, bool leftArrow, const std::array<bool, 4>& hidden, const std::function<bool(int)>& shown)
{
    auto isHidden = [&](int c) {
        if (c == ColVault1 || c == ColVault2)
            return hidden[0];
        if (c >= ColBars && c <= ColFloor)
            return hidden[static_cast<size_t>(c - ColBars + 1)];
        return false;
    };
    int rounds = 0;
    while (isHidden(column)) {
        if (leftArrow) {
            if (column == ColVault1 || column == ColVault2) {
                column = ColNumber;
                for (int c = ColGroup; c > ColNumber; --c)
                    if (!shown || shown(c)) {
                        column = c;
                        break;
                    }
            } else {
                --column;
            }
        } else if (column == ColVault1 || column == ColVault2) {
            column = ColBars;
        } else if (column == ColFloor) {
            column = ++rounds >= 10 ? ColTotal : ColVault1;
        } else {
            ++column;
        }
    }
    return column;
}

PickLists PickLists::read(Database* masterLists, Database& competition, const QString& textCap)
{
    // The "none" entry is left out in whichever language the file was made.
    QStringList none{textCap};
    for (int language = 1; language <= Texts::Languages; ++language)
        none << Texts::get(otext::None, language);
    auto wanted = [&](const QString& v) { return !v.isEmpty() && !none.contains(v); };
    PickLists p;
    if (masterLists) {
        try {
            for (const auto& r : masterLists->select(QStringLiteral("SELECT \"Categoria\" FROM Categoria WHERE \"Selec\" <> 0 AND \"Fem\" <> 0 "
                                                                   "AND \"Categoria\" <> ? ORDER BY \"Categoria\""),
                                                    {textCap}))
                if (wanted(r[0].toString()))
                    p.categories << r[0].toString();
            for (const auto& r : masterLists->select(QStringLiteral("SELECT \"Club\", \"Fed\" FROM Club WHERE \"selec\" <> 0 AND \"Fem\" <> 0 "
                                                                   "AND \"Club\" <> ? ORDER BY \"Club\""),
                                                    {textCap})) {
                const QString club = r[0].toString();
                if (!wanted(club))
                    continue;
                p.clubs << club;
                p.clubFed.insert(club, r[1].toString());
            }
            p.mastersRead = true;
        } catch (const DbError&) {
            // without the master lists the cells are typed
            reportFailure(QStringLiteral("PickLists::read"), FailureReport::LogOnly);
        }
    }
    try {
        for (const auto& r : competition.select(QStringLiteral("SELECT \"Grup\" FROM Grups WHERE \"Grup\" <> '' AND \"Grup\" <> ? "
                                                               "ORDER BY \"Grup\""),
                                                {textCap}))
            if (wanted(r[0].toString()))
                p.groups << r[0].toString();
        p.groupsRead = true;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("PickLists::read"), FailureReport::LogOnly);
    }
    return p;
}

std::optional<QString> PickLists::entryFor(int column, const QString& typed) const
{
    const QStringList* list = nullptr;
    if (column == ColCategory && mastersRead)
        list = &categories;
    else if (column == ColClub && mastersRead)
        list = &clubs;
    else if (column == ColGroup && groupsRead)
        list = &groups;
    if (!list)
        return typed;
    if (list->contains(typed))
        return typed;
    const QString wanted = typed.trimmed();
    for (const QString& entry : *list)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return entry;
    return std::nullopt;
}

QModelIndex ListCellDelegate::cellOf(const QWidget* editor)
{
    return editor ? QModelIndex(editorIndex(editor)) : QModelIndex();
}

QWidget* ListCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const CellAccess a = access ? access(index) : CellAccess::Edit;
    const QStringList picks = pickList ? pickList(index.column()) : QStringList();
    // A cell reached by Tab is current, and opens only when it is typed into as it stands. No
    // key was typed there: a result cell refuses nothing (the maximised list's entry panel does
    // not open on her, the lock is not told), and a pick list is left closed, so that the arrows
    // move the cursor to another row rather than step its value.
    if (arrivingByTab_ && (a != CellAccess::Edit || !picks.isEmpty()))
        return nullptr;
    if (a != CellAccess::Edit) {
        if (refused) {
            // Shown once the view is done with the key or click that asked for the editor.
            const QPersistentModelIndex at(index);
            auto call = refused;
            beforeNextInput(const_cast<ListCellDelegate*>(this), [call, at, a] { call(at, a); }, "ListCellDelegate::refused");
        }
        return nullptr;
    }
    QWidget* editor = nullptr;
    if (!picks.isEmpty()) {
        auto* box = new QComboBox(parent);
        // Each list under its heading; the teams with their federations' initials beside them on
        // grey, as the master lists show them.
        const bool withFed = index.column() == ColClub && clubFed;
        QList<cellLists::ListColumn> columns;
        for (const QString& heading : pickHeadings ? pickHeadings(index.column()) : QStringList())
            columns.append({heading});
        if (withFed) {
            columns.resize(1);
            columns[0].twips = 2150;
            columns[0].stretches = true;
            columns.append(cellLists::abbreviationColumn(AbbreviationTwips));
        }
        cellLists::showInColumns(box, columns);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const QString& pick : picks) {
            if (columns.isEmpty())
                box->addItem(pick);
            else
                cellLists::addEntry(box, {pick, withFed ? clubFed(pick) : QString()}, pick);
        }
        cellLists::passTabs(box);
        // An entry picked from the dropped list is the cell's at once, its row pending as after
        // Enter: the arrow typed next goes on to the next row instead of stepping the closed box.
        cellLists::storeEachPick(box, const_cast<ListCellDelegate*>(this));
        editor = box;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->installEventFilter(const_cast<ListCellDelegate*>(this));
        // A paste, a drop or a cut is judged as the cell's keys are.
        const int column = index.column();
        LimitedBox::install(line, [column](QChar key, const QString& kept) {
            if (key == QLatin1Char('\b'))
                return KeyVerdict::take(key);
            if (key.isNull())
                return isLimitedColumn(column) ? KeyVerdict::beep() : KeyVerdict::take(key);
            const std::optional<QChar> put = typedInCell(column, kept, key);
            return put ? KeyVerdict::take(*put) : KeyVerdict::beep();
        });
        editor = line;
    }
    editor->setProperty(IndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void ListCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == ColBirth)
        option->text = dayFirstDate(option->text);
}

void ListCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QString value = index.data(Qt::EditRole).toString();
    if (index.column() == ColBirth)
        value = dayFirstDate(value);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        cellLists::showText(box, value);
        // Whole, as the typed cells open: the key that opened the cell, and every key after it,
        // replace the value rather than add to it.
        if (QLineEdit* line = box->lineEdit())
            line->selectAll();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(value);
    }
}

void ListCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (cellRefusal::pending(editor))
        return;
    const cellRefusal::CommitScope scope(editor, index);
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(editor))
        text = box->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        text = line->text();
    const QString stored = index.data(Qt::EditRole).toString();
    if (text == stored || (index.column() == ColBirth && text == dayFirstDate(stored)))
        return;
    model->setData(index, text, Qt::EditRole);
    // A team picked brings its federation along (when the change was taken, in the list's
    // spelling of the team).
    const QString taken = index.data(Qt::EditRole).toString();
    if (index.column() == ColClub && clubFed && taken != stored && !taken.isEmpty()) {
        const QString fed = clubFed(taken);
        if (!fed.isEmpty())
            model->setData(index.siblingAtColumn(ColFed), fed, Qt::EditRole);
    }
}

bool ListCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Every editor of a cell takes the keys by the same rules: the typed cells' line, and the
    // pick lists' box, whose text is typed into its line.
    auto* box = qobject_cast<QComboBox*>(watched);
    QLineEdit* line = box ? box->lineEdit() : qobject_cast<QLineEdit*>(watched);
    if (!line || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(watched, event);
    auto* editor = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    const QPersistentModelIndex index = editorIndex(editor);
    const int column = index.column();
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Stored and left for the next (previous) cell as Qt does it, the cell reached told apart
        // from one opened by a key typed in it (createEditor).
        const QPointer<QWidget> alive(editor);
        emit commitData(editor);
        if (alive) {
            const QScopedValueRollback<bool> arriving(arrivingByTab_, true);
            emit closeEditor(editor, key->key() == Qt::Key_Tab ? QAbstractItemDelegate::EditNextItem
                                                               : QAbstractItemDelegate::EditPreviousItem);
        }
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (cellRefusal::pending(editor))
            return true;
        if (!box && column == ColName && isNumber(line->text()) && numberInNameCell) {
            // A licence: the cell closes with nothing of it stored before the look-up runs (the
            // message of a refusal takes the focus, which would store the number as her name).
            const QString licence = line->text().trimmed();
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            numberInNameCell(index, licence);
            return true;
        }
        if (!box && isResultColumn(column)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (resultEntered && index.isValid())
                resultEntered(index);
            return true;
        }
        // The cell is stored into its row and closed where it stands, as Qt does it on a later
        // turn of the event loop once the key has gone through the editor (the held Enter's cell
        // is ended before the next key); but the row stays pending as after Tab, written when the
        // cursor leaves it or a command stores it, and given up by Escape. Qt's own ending of
        // the cell would write the row at once.
        const QPointer<QWidget> alive(editor);
        QMetaObject::invokeMethod(
            this,
            [this, alive] {
                if (alive)
                    emit commitData(alive);
                if (alive)
                    emit closeEditor(alive, QAbstractItemDelegate::NoHint);
            },
            Qt::QueuedConnection);
        return false;
    }
    const QString typed = key->text();
    if (typed.size() != 1 || !typed.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
        return QStyledItemDelegate::eventFilter(watched, event);
    if (typed.at(0) == QLatin1Char('+')) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (plusKey)
            plusKey();
        return true;
    }
    QString text = line->text();
    if (line->hasSelectedText())
        text.remove(line->selectionStart(), line->selectedText().size());
    const std::optional<QChar> put = typedInCell(column, text, typed.at(0));
    if (!put) {
        beep();
        return true;
    }
    if (*put != typed.at(0)) {
        line->insert(QString(*put));
        return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace kta
