#include "input/limited_box.h"

#include "input/beep.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace kta {

namespace {

const char* const TellingProperty = "limitedBoxTelling";

// The box's text without its selected part, and where typing would go in.
QString keptText(const QLineEdit* box, int* at = nullptr)
{
    QString text = box->text();
    int position = box->cursorPosition();
    if (box->hasSelectedText()) {
        position = box->selectionStart();
        text.remove(position, box->selectedText().size());
    }
    if (at)
        *at = position;
    return text;
}

bool isDeletion(const QKeyEvent* key)
{
    for (QKeySequence::StandardKey k : {QKeySequence::DeleteEndOfLine, QKeySequence::DeleteStartOfWord,
                                        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteCompleteLine})
        if (key->matches(k))
            return true;
    return false;
}

// Delete alone (a paste, a cut and the word and line deletions are other keys).
bool isDelete(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isMiddleButton(QEvent* event)
{
    const auto t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
        return false;
    return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
           QGuiApplication::clipboard()->supportsSelection();
}

} // namespace

LimitedBox::LimitedBox(QLineEdit* box, Judge judge, Keys keys)
    : QObject(box), box_(box), judge_(std::move(judge)), keys_(keys)
{
    setObjectName(QStringLiteral("LimitedBox"));
}

LimitedBox* LimitedBox::install(QLineEdit* box, Judge judge, Keys keys)
{
    auto* rule = new LimitedBox(box, std::move(judge), keys);
    box->installEventFilter(rule);
    return rule;
}

void LimitedBox::refuse(QObject* context, const KeyVerdict& verdict)
{
    if (verdict.tell)
        verdict.tell();
    else if (!verdict.message)
        beep();
    if (!verdict.message || !context || context->property(TellingProperty).toBool())
        return;
    // Told once the event is handled; refusals meanwhile add no second message.
    context->setProperty(TellingProperty, true);
    const QPointer<QObject> guard(context);
    const std::function<void()> message = verdict.message;
    QTimer::singleShot(0, context, [guard, message] {
        message();
        if (guard)
            guard->setProperty(TellingProperty, false);
    });
}

KeyVerdict LimitedBox::judged(QChar key) const
{
    return judge_(key, keptText(box_));
}

bool LimitedBox::mayDelete()
{
    const KeyVerdict v = judged(QLatin1Char('\b'));
    if (v.put)
        return true;
    refuse(box_, v);
    return false;
}

bool LimitedBox::typeIn(const QString& text)
{
    if (box_->isReadOnly())
        return false;
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return true;
    int at = 0;
    const QString kept = keptText(box_, &at);
    QString put;
    for (QChar c : typed) {
        QString now = kept;
        now.insert(at, put);
        KeyVerdict v = judge_(c.isPrint() ? c : QChar(), now);
        // Only printable characters go in: a line end or a tab in the text is no key of a box.
        if (v.put && (!c.isPrint() || !v.put->isPrint()))
            v = KeyVerdict::beep();
        if (!v.put) {
            refuse(box_, v);
            return false;
        }
        put += *v.put;
    }
    if (kept.size() + put.size() > box_->maxLength()) {
        refuse(box_, KeyVerdict::beep());
        return false;
    }
    box_->insert(put);
    return true;
}

void LimitedBox::paste()
{
    typeIn(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void LimitedBox::cut()
{
    if (box_->hasSelectedText() && mayDelete())
        box_->cut();
}

void LimitedBox::deleteSelection()
{
    if (box_->hasSelectedText() && mayDelete())
        box_->del();
}

void LimitedBox::typeInAt(const QPoint& pos, const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    box_->setFocus(Qt::MouseFocusReason);
    box_->deselect();
    box_->setCursorPosition(box_->cursorPositionAt(pos));
    typeIn(text);
}

bool LimitedBox::keyPress(QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    if (key->matches(QKeySequence::Cut)) {
        cut();
        return true;
    }
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
        const KeyVerdict v = judged(QChar());
        if (v.put)
            return false;
        refuse(box_, v);
        return true;
    }
    if (isDeletion(key))
        return !mayDelete();
    // Delete is judged as Backspace whoever else filters the box's keys (a window may give it a
    // command of its own after that): it types no character, whatever some platforms give it.
    if (isDelete(key))
        return !mayDelete();
    if (keys_ == Keys::OwnFilter)
        return false;
    if (key->key() == Qt::Key_Backspace)
        return !mayDelete();
    const QString t = key->text();
    if (t.size() != 1 || !t[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const KeyVerdict v = judged(t[0]);
    if (!v.put) {
        refuse(box_, v);
        return true;
    }
    if (*v.put == t[0])
        return false;
    box_->insert(QString(*v.put));
    return true;
}

void LimitedBox::showMenu(const QPoint& globalPos)
{
    QMenu* menu = box_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool deletes = judged(QLatin1Char('\b')).put.has_value();
    const bool anyKey = judged(QChar()).put.has_value();
    auto named = [](const char* caption) { return QCoreApplication::translate("QLineEdit", caption); };
    const QPointer<LimitedBox> self(this);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString caption = a->text().section(QLatin1Char('\t'), 0, 0);
        if (caption == named("&Copy") || caption == named("Select All"))
            continue;
        bool shown = false;
        void (LimitedBox::*act)() = nullptr;
        if (caption == named("&Undo") || caption == named("&Redo")) {
            shown = anyKey;
        } else if (caption == named("Cu&t")) {
            shown = deletes;
            act = &LimitedBox::cut;
        } else if (caption == named("&Paste")) {
            shown = deletes;
            act = &LimitedBox::paste;
        } else if (caption == named("Delete")) {
            shown = deletes;
            act = &LimitedBox::deleteSelection;
        }
        // Whatever else the menu offers (an entry this rule does not know) is left out.
        a->setVisible(shown);
        if (shown && act) {
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [self, act] {
                if (self)
                    (self.data()->*act)();
            });
        }
    }
    menu->popup(globalPos);
}

bool LimitedBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu:
        if (box_->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText())
            return false;
        // Copied in, never moved: the place it came from keeps it.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        typeInAt(drop->position().toPoint(), drop->mimeData()->text());
        return true;
    }
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (input->commitString().isEmpty())
            return false;
        typeIn(input->commitString());
        return true;
    }
    default:
        break;
    }
    if (isMiddleButton(event)) {
        // The desktop's selection pasted by the middle button.
        if (event->type() == QEvent::MouseButtonRelease)
            typeInAt(static_cast<QMouseEvent*>(event)->position().toPoint(),
                      QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    return false;
}


} // namespace kta
