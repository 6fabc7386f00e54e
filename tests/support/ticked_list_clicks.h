#pragma once
// Clicks on the entries of a list with tick boxes, as a user makes them: on an entry's text, or
// on its small box, queued among the keys typed ahead.

#include "typed_ahead.h"

#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <functional>

namespace kta::test {

// Where a click on the entry's text lands, in the list's viewport.
inline QPoint onEntryText(QListWidget* list, int row) { return list->visualItemRect(list->item(row)).center(); }

// Where a click on the entry's small box lands, in the list's viewport.
inline QPoint onEntryBox(QListWidget* list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(list->item(row));
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(row)->text();
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

// A click at `where` on entry `row` of the list found when the click's turn comes.
inline void clickEntry(TypedAhead& typed, std::function<QListWidget*()> list, QPoint (*where)(QListWidget*, int), int row)
{
    typed.click([list] { return list() ? list()->viewport() : nullptr; },
                [list, where, row](QWidget*) { return where(list(), row); });
}

// The ticks of the list, one character an entry: "x" ticked, "-" not.
inline QString ticksOf(const QListWidget* list)
{
    QString out;
    for (int i = 0; i < list->count(); ++i)
        out += list->item(i)->checkState() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('-');
    return out;
}

} // namespace kta::test
