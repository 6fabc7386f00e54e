#include "input/every_press.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kta {

namespace {

// Turns the double click that reaches a control (where `counts` says, everywhere without it) into
// the press it is.
class PressNotDoubleClick : public QObject {
public:
    using Where = std::function<bool(const QMouseEvent*)>;
    static constexpr const char* Name = "ktaPressNotDoubleClick";
    PressNotDoubleClick(QObject* owner, QWidget* control, Where counts = {})
        : QObject(owner), control_(control), counts_(std::move(counts))
    {
        setObjectName(QLatin1String(Name));
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick || watched != control_)
            return false;
        const auto* click = static_cast<QMouseEvent*>(event);
        if (counts_ && !counts_(click))
            return false;
        QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(), click->globalPosition(),
                          click->button(), click->buttons(), click->modifiers(), click->pointingDevice());
        QCoreApplication::sendEvent(watched, &press);
        event->setAccepted(press.isAccepted());
        return true;
    }

private:
    QObject* control_;
    Where counts_;
};

// The control (or grid) already has its filter: found by its name, as a class of its own without
// meta-object would match any child.
bool hasFilter(const QObject* owner)
{
    return owner->findChild<QObject*>(QLatin1String(PressNotDoubleClick::Name), Qt::FindDirectChildrenOnly);
}

} // namespace

void everyPressCounts(QWidget* control)
{
    if (control && !hasFilter(control))
        new PressNotDoubleClick(control, control);
}

void everyTickPressCounts(QAbstractItemView* grid)
{
    if (!grid || hasFilter(grid))
        return;
    // The filter belongs to the grid and watches its viewport, where the clicks arrive; the grid
    // is asked only about a double click, never while it is being destroyed.
    const QPointer<QAbstractItemView> view(grid);
    new PressNotDoubleClick(grid, grid->viewport(), [view](const QMouseEvent* click) {
        if (!view)
            return false;
        const QModelIndex cell = view->indexAt(click->position().toPoint());
        const Qt::ItemFlags flags = cell.isValid() ? cell.flags() : Qt::ItemFlags();
        return (flags & Qt::ItemIsUserCheckable) && (flags & Qt::ItemIsEnabled);
    });
}

} // namespace kta
