#include "input/every_press.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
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

bool showsMoreThanItsBox(const QModelIndex& cell)
{
    const QVariant text = cell.data(Qt::DisplayRole);
    return (text.isValid() && !text.toString().isEmpty()) || cell.data(Qt::DecorationRole).isValid();
}

// The tick box of the cell, where the view's style draws it (at the start of the cell, before
// its picture and its text).
bool onTickBox(const QAbstractItemView* view, const QModelIndex& cell, QPoint at)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(cell);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).contains(at);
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
        const QPoint at = click->position().toPoint();
        const QModelIndex cell = view->indexAt(at);
        const Qt::ItemFlags flags = cell.isValid() ? cell.flags() : Qt::ItemFlags();
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
            return false;
        // A cell that is only its tick box turns wherever it is pressed; in an entry that shows
        // a text (or a picture) beside its box, the double click on the text keeps its meaning.
        return !showsMoreThanItsBox(cell) || onTickBox(view, cell, at);
    });
}

} // namespace kta
