#pragma once
// A grid cell that refuses what was typed in it. A message box takes the focus from the cell's
// editor, and an editor that loses the focus is checked again and closed by its delegate: told
// from inside the editor's key or focus event, the refusal would be told twice and the editor
// used after it is gone. So a refusal is told once, after the event that ended the edit has been
// handled; meanwhile the editor's loss of focus to the message is no leaving of the cell. After
// the message, by the refusal's kind (`Keeps`): either the cell is open on what was typed, its
// text selected (the same editor when it is still open, or a new one opened on the cell, its edit
// ended by a click elsewhere or by the key that stored it), for the user to mend it; or the change
// is cancelled: the cell, closed, shows the value it had and is the grid's current cell, so that
// nothing typed next builds on the refused text.

#include <QModelIndex>
#include <QString>
#include <QStyledItemDelegate>
#include <memory>

class QWidget;

namespace kta::cellRefusal {

// What the refused cell holds once its refusal is told.
enum class Keeps {
    Typed,  // open on what was typed, to be mended
    Stored, // closed on its stored value: the change is cancelled
};

// Tells the error `text` titled `title` about what was typed in `editor`, the open editor of
// the cell `index` (the view's current cell when not valid). Returns at once, touching nothing:
// the caller returns from its event as it would have after a refusal (a key swallowed, a value
// not stored). A refusal in a view whose refusal is still to be told or being told is dropped.
void refuse(QWidget* editor, const QModelIndex& index, const QString& title, const QString& text,
            Keeps keeps = Keeps::Typed);

// True while a refusal in the view of `widget` (the view, or an editor in it) is still to be
// told or being told: an edit ended meanwhile is neither checked again nor stored.
bool pending(const QWidget* widget);

// A delegate storing what an editor holds (its setModelData) into a model whose checks may
// refuse it: while the scope lives, tell() refuses that cell, and a question asked by a check
// taking the focus from the editor is no leaving of the cell.
class CommitScope {
public:
    CommitScope(QWidget* editor, const QModelIndex& index);
    ~CommitScope();
    CommitScope(const CommitScope&) = delete;
    CommitScope& operator=(const CommitScope&) = delete;

private:
    QWidget* previousEditor_;
    QModelIndex previousIndex_;
    std::unique_ptr<QObject> focusKeeper_;
};

// For the check of a typed value, wherever it runs: inside a CommitScope the cell being stored
// is refused (as refuse() does); elsewhere the error is told at once.
void tell(const QString& title, const QString& text, Keeps keeps = Keeps::Typed);

// True for an editor opened again on a refused text: it is not a cell opened by a click (a
// drop-down list does not drop down over it).
bool reopened(const QWidget* editor);

// True for an editor that holds, unchanged, a text whose refusal has been told.
bool showsRefusedText(const QWidget* editor);

// The text of a cell editor (a line, an editable box or a number box), and selecting it.
QString editorText(const QWidget* editor);
void selectEditorText(QWidget* editor);

// The plain delegate of a grid whose typed values the model checks: it stores through a
// CommitScope, and stores nothing while a refusal in its view is pending.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace kta::cellRefusal
