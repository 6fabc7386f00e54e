#include "input/typed_completion.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kta {

namespace {

class Completion : public QObject {
public:
    explicit Completion(QLineEdit* box) : QObject(box), box_(box)
    {
        setObjectName(QStringLiteral("typedCompletion"));
        box->installEventFilter(this);
        // Only what the user changes is completed, not a text the window puts in the box.
        connect(box, &QLineEdit::textEdited, this, [this] { complete(); });
    }

    void setValues(const QStringList& values) { values_ = values; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
                erasing_ = true;
        }
        return false;
    }

private:
    void complete()
    {
        if (erasing_) {
            erasing_ = false;
            return;
        }
        // Read from the box: another rule of the window may have changed what was typed
        // (an apostrophe made an accent) before this one.
        const QString typed = box_->text();
        if (typed.isEmpty())
            return;
        for (const QString& value : values_) {
            if (!value.startsWith(typed, Qt::CaseInsensitive))
                continue;
            if (value != typed)
                box_->setText(value);
            const int kept = static_cast<int>(typed.size());
            if (value.size() > kept)
                box_->setSelection(kept, static_cast<int>(value.size()) - kept);
            else
                box_->setCursorPosition(kept);
            return;
        }
    }

    QLineEdit* box_;
    QStringList values_;
    bool erasing_ = false;
};

} // namespace

void completeTyping(QLineEdit* box, const QStringList& values)
{
    if (!box)
        return;
    // Its own child, found by name (the rule has no meta-object of its own).
    auto* completion = static_cast<Completion*>(
        box->findChild<QObject*>(QStringLiteral("typedCompletion"), Qt::FindDirectChildrenOnly));
    if (!completion)
        completion = new Completion(box);
    completion->setValues(values);
}

} // namespace kta
