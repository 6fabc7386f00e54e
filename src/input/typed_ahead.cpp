#include "input/typed_ahead.h"

#include "common/failure_guard.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <deque>
#include <utility>

namespace kta {

namespace {

// Selects a box's whole text when it gets the focus and after the clicks of its rule. For an
// editable drop-down list the list takes the focus and its line takes the clicks.
class WholeText : public QObject {
public:
    WholeText(QWidget* box, QLineEdit* line, ClickSelects clicks) : QObject(box), line_(line), clicks_(clicks)
    {
        box->installEventFilter(this);
        if (line != box)
            line->installEventFilter(this);
    }

    static WholeText* of(QWidget* box)
    {
        for (QObject* child : box->children())
            if (auto* w = dynamic_cast<WholeText*>(child))
                return w;
        return nullptr;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            line_->selectAll();
            clickFocus_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::FocusOut:
            clickFocus_ = false;
            break;
        case QEvent::MouseButtonRelease:
            // The box's own handling of the press put the caret where the click landed; its
            // handling of the release leaves the selection as it is.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                (clicks_ == ClickSelects::Every || clickFocus_) && line_->hasFocus())
                line_->selectAll();
            clickFocus_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* line_;
    ClickSelects clicks_;
    bool clickFocus_ = false;
};

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// The works waiting for the end of the event that asked for them. The application's events go
// through it while any waits: the first key or click that comes runs them before it is handled.
class InputGate : public QObject {
public:
    static InputGate& instance()
    {
        static QPointer<InputGate> gate;
        if (!gate) {
            gate = new InputGate(qApp);
            qApp->installEventFilter(gate);
        }
        return *gate;
    }

    // The click under way gave the box the focus: its text is selected again as the release of
    // the click reaches it (the press put the caret where the click landed).
    void selectAfterClick(QLineEdit* box) { clickBox_ = box; }

    void add(QObject* context, std::function<void()> work, const char* event)
    {
        works_.push_back({QPointer<QObject>(context), std::move(work), QString::fromLatin1(event)});
        if (!posted_) {
            posted_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    posted_ = false;
                    flush();
                },
                Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (works_.empty() && !clickBox_)
            return false;
        if (!works_.empty() && !flushing_ && isInput(event->type()))
            flush();
        if (clickBox_ && event->type() == QEvent::MouseButtonRelease && watched == clickBox_) {
            if (clickBox_->hasFocus())
                clickBox_->selectAll();
            clickBox_ = nullptr;
        } else if (clickBox_ && event->type() == QEvent::MouseButtonPress && watched != clickBox_ &&
                   watched->isWidgetType()) {
            clickBox_ = nullptr; // another click: not the one that gave the focus
        }
        return false;
    }

private:
    explicit InputGate(QObject* parent) : QObject(parent) {}

    void flush()
    {
        // A work that asks a question lets events through: the keys that answer it are not held.
        if (flushing_)
            return;
        flushing_ = true;
        while (!works_.empty()) {
            Work w = std::move(works_.front());
            works_.pop_front();
            if (w.context)
                guarded(w.event, FailureReport::LogOnly, w.work);
        }
        flushing_ = false;
    }

    struct Work {
        QPointer<QObject> context;
        std::function<void()> work;
        QString event;
    };
    std::deque<Work> works_;
    QPointer<QLineEdit> clickBox_;
    bool posted_ = false;
    bool flushing_ = false;
};

} // namespace

void selectWholeTextOnFocus(QWidget* box, ClickSelects clicks)
{
    if (!box || WholeText::of(box))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(box))
        new WholeText(box, line, clicks);
    else if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
        new WholeText(box, list->lineEdit(), clicks);
}

void selectWholeText(QLineEdit* box, const QFocusEvent* event)
{
    if (!box)
        return;
    box->selectAll();
    if (event && event->reason() == Qt::MouseFocusReason)
        InputGate::instance().selectAfterClick(box);
}

void beforeNextInput(QObject* context, std::function<void()> work, const char* event)
{
    if (!work)
        return;
    InputGate::instance().add(context, std::move(work), event);
}

} // namespace kta
