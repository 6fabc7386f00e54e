#pragma once
// OpConCate: the D reference values of the categories, four per category, in a grid. Only
// digits, a point (or a comma, taken as a point) and at most three characters can be typed;
// a value that is not one character or digit, point, digit is emptied when it is stored.

#include "input/cell_refusal.h"
#include "queries/d_references.h"

#include <QDialog>
#include <memory>

class QTableView;
class QPushButton;

namespace kta {

class RowCursor;

// The editor of a reference cell: the key filter of the values.
class DReferenceDelegate : public cellRefusal::CellDelegate {
    Q_OBJECT
public:
    using cellRefusal::CellDelegate::CellDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class OpConCate : public QDialog {
    Q_OBJECT
public:
    OpConCate(const QString& title, QWidget* parent = nullptr);
    ~OpConCate() override;

    QTableView* SgAuto() const { return SgAuto_; }
    RowTableModel* model() const { return grid_->model(); }

private:
    std::unique_ptr<DReferenceGrid> grid_;
    std::unique_ptr<RowCursor> cursor_;
    QTableView* SgAuto_;
    QPushButton* BtSortir_;
};

} // namespace kta
