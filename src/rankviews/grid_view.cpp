/*
 * Helpers for the table views of these windows: column layout taken from the model's header,
 * ending an open editor with its value kept, placing a child window and cleaning a caption.
 */
#include "rankviews/grid_view.h"

#include "common/grid_columns.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace kta {

void applyGridColumns(QTableView* view)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    for (int c = 0; c < model->columnCount(); ++c) {
        const QVariant visible = model->headerData(c, Qt::Horizontal, VisibleRole);
        // A column whose header gives no visible role is shown; it is hidden only when the role
        // says false.
        view->setColumnHidden(c, visible.isValid() && !visible.toBool());
        const int width = model->headerData(c, Qt::Horizontal, WidthRole).toInt();
        if (width > 0)
            view->setColumnWidth(c, width);
    }
}

void GridView::finishEditing()
{
    if (state() != EditingState)
        return;
    QWidget* editor = QApplication::focusWidget();
    // While no window is active the editor has the focus of its window only.
    if (!editor || !isAncestorOf(editor) || editor == viewport())
        editor = indexWidget(currentIndex());
    if (editor && isAncestorOf(editor) && editor != viewport()) {
        // The value must be committed before the editor closes, as closing alone does not store
        // it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void keepInsideParent(QWidget* placed)
{
    const QWidget* area = placed->parentWidget();
    if (!area || placed->isWindow())
        return;
    // The inner max keeps the upper bound from going below 0, which std::clamp requires. In an
    // area 800 wide, a window 300 wide at x 700 moves to 500; one wider than the area goes to 0.
    const int x = std::clamp(placed->x(), 0, std::max(0, area->width() - placed->width()));
    const int y = std::clamp(placed->y(), 0, std::max(0, area->height() - placed->height()));
    if (x != placed->x() || y != placed->y())
        placed->move(x, y);
}

QString withoutAccessKey(const QString& caption)
{
    QString out = caption;
    out.remove(QLatin1Char('&'));
    return out;
}

} // namespace kta
