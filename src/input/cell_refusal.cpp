#include "input/cell_refusal.h"

#include "input/cell_lists.h"
#include "input/focus_return.h"
#include "input/grid_cursor.h"
#include "common/prompter.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace kta::cellRefusal {

namespace {

const char* const GuardName = "kta_cellRefusal";
const char* const ReopenedProperty = "kta_cellReopened";
const char* const RefusedProperty = "kta_cellRefusedText";

// The cell a delegate is storing (CommitScope).
QPointer<QWidget> committingEditor;
QPersistentModelIndex committingIndex;

QAbstractItemView* viewOf(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view;
    return nullptr;
}

void setEditorText(QWidget* editor, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
    else if (auto* box = qobject_cast<QComboBox*>(editor); box && box->isEditable())
        cellLists::showText(box, text);
}

// One refusal of a view, from the moment it is made until it has been told and the cell is
// open again. While it lives, the editor's loss of focus does not reach its delegate.
class Refusal : public QObject {
public:
    Refusal(QAbstractItemView* view, QWidget* editor, const QModelIndex& index, QString title, QString text,
            Keeps keeps)
        : QObject(view), view_(view), editor_(editor), index_(index), typed_(editorText(editor)),
          title_(std::move(title)), text_(std::move(text)), keeps_(keeps)
    {
        setObjectName(QString::fromLatin1(GuardName));
        if (editor_)
            editor_->installEventFilter(this);
    }

    void tell()
    {
        Prompter::current().error(title_, text_);
        // The window comes back from the message (its own reactions to being active again are
        // queued on the way): the cell is opened after them.
        QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == editor_ && event->type() == QEvent::FocusOut;
    }

private:
    void finish()
    {
        setObjectName(QString()); // told: a refusal from here on is a new one
        if (editor_)
            editor_->removeEventFilter(this);
        if (view_ && keeps_ == Keeps::Stored)
            cancel();
        else if (view_)
            reopen();
        deleteLater();
    }

    // The change is given up: the cell's editor, when still open, closes unstored, and the cell
    // is current again, showing its stored value.
    void cancel()
    {
        if (editor_ && index_.isValid() && view_->indexWidget(index_) == editor_) {
            if (QAbstractItemDelegate* delegate = view_->itemDelegateForIndex(index_))
                emit delegate->closeEditor(editor_, QAbstractItemDelegate::NoHint);
        }
        if (index_.isValid() && view_->currentIndex() != index_)
            moveCursor(view_, index_);
        takeBackFocus(view_);
    }

    void reopen()
    {
        QWidget* editor = nullptr;
        if (editor_ && index_.isValid() && view_->indexWidget(index_) == editor_) {
            editor = editor_;
        } else if (index_.isValid()) {
            // The edit was ended (by a click elsewhere): the cell is opened again on what was typed.
            view_->setCurrentIndex(index_);
            view_->edit(index_);
            editor = view_->indexWidget(index_);
            if (editor) {
                editor->setProperty(ReopenedProperty, true);
                setEditorText(editor, typed_);
            }
        }
        if (!editor)
            return;
        editor->setProperty(RefusedProperty, typed_);
        takeBackFocus(editor);
        selectEditorText(editor);
    }

    QPointer<QAbstractItemView> view_;
    QPointer<QWidget> editor_;
    QPersistentModelIndex index_;
    QString typed_;
    QString title_;
    QString text_;
    Keeps keeps_;
};

// Keeps an editor's loss of focus from its delegate.
class FocusKeeper : public QObject {
public:
    explicit FocusKeeper(QWidget* editor) { editor->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::FocusOut; }
};

} // namespace

void refuse(QWidget* editor, const QModelIndex& index, const QString& title, const QString& text, Keeps keeps)
{
    QAbstractItemView* view = viewOf(editor);
    if (!view) {
        QMetaObject::invokeMethod(
            qApp, [title, text] { Prompter::current().error(title, text); }, Qt::QueuedConnection);
        return;
    }
    if (pending(view))
        return;
    const QModelIndex cell = index.isValid() ? index : view->currentIndex();
    auto* refusal = new Refusal(view, editor, cell, title, text, keeps);
    QMetaObject::invokeMethod(refusal, [refusal] { refusal->tell(); }, Qt::QueuedConnection);
}

bool pending(const QWidget* widget)
{
    const QAbstractItemView* view = qobject_cast<const QAbstractItemView*>(widget);
    if (!view)
        view = viewOf(widget);
    return view && view->findChild<QObject*>(QString::fromLatin1(GuardName), Qt::FindDirectChildrenOnly);
}

CommitScope::CommitScope(QWidget* editor, const QModelIndex& index)
    : previousEditor_(committingEditor), previousIndex_(committingIndex)
{
    committingEditor = editor;
    committingIndex = index;
    if (editor)
        focusKeeper_ = std::make_unique<FocusKeeper>(editor);
}

CommitScope::~CommitScope()
{
    committingEditor = previousEditor_;
    committingIndex = previousIndex_;
}

void tell(const QString& title, const QString& text, Keeps keeps)
{
    if (committingEditor)
        refuse(committingEditor, committingIndex, title, text, keeps);
    else
        Prompter::current().error(title, text);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (pending(editor))
        return;
    const CommitScope scope(editor, index);
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool reopened(const QWidget* editor)
{
    return editor && editor->property(ReopenedProperty).toBool();
}

bool showsRefusedText(const QWidget* editor)
{
    const QVariant refused = editor ? editor->property(RefusedProperty) : QVariant();
    return refused.isValid() && refused.toString() == editorText(editor);
}

QString editorText(const QWidget* editor)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    if (const auto* box = qobject_cast<const QComboBox*>(editor))
        return box->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(editor))
        return spin->text();
    return {};
}

void selectEditorText(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else if (auto* box = qobject_cast<QComboBox*>(editor); box && box->lineEdit())
        box->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        spin->selectAll();
}

} // namespace kta::cellRefusal
