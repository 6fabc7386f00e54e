#pragma once
// ConsulControl: the rows gathered by a query build, grouped by gymnast, where the operator
// finds identity differences step by step (BtControl), corrects them (in the competitions too
// when ChDades is ticked), excludes rows and, on closing, gives every row a licence.

#include "app/cell_refusal.h"
#include "queries/data_check.h"

#include <QAbstractTableModel>
#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QPushButton;
class QTableView;

namespace kta {

// The check's rows as a grid: an edit goes through the check (the query, and the competition
// when asked).
class DataCheckModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataCheckModel(QueryDataCheck& check, QObject* parent = nullptr);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void edited();

private:
    QueryDataCheck& check_;
    std::vector<int> bands_;
};

// The cell editor: a typed apostrophe becomes "´".
class DataCheckDelegate : public cellRefusal::CellDelegate {
    Q_OBJECT
public:
    using cellRefusal::CellDelegate::CellDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class ConsulControl : public QDialog {
    Q_OBJECT
public:
    ConsulControl(Database& work, const QStringList& competitions, bool subTeams, QWidget* parent = nullptr);

    void BtControl_Click();
    void BtExclou_Click();
    void BtRefreah_Click();
    // Closing: rows without a licence get one; then the build goes on.
    void BtSortir_Click();
    void reject() override { BtSortir_Click(); }

    QueryDataCheck& check() { return check_; }
    QTableView* SgGim() const { return SgGim_; }
    QCheckBox* ChDades() const { return ChDades_; }
    QPushButton* BtControl() const { return BtControl_; }
    QPushButton* BtExclou() const { return BtExclou_; }

protected:
    // Escape is no way to Continue (the build would go on at a key meant to leave a cell).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void goTo(int row, int column);

    QueryDataCheck check_;
    DataCheckModel model_;
    QTableView* SgGim_;
    QPushButton* BtControl_;
    QPushButton* BtExclou_;
    QPushButton* BtRefreah_;
    QPushButton* BtSortir_;
    QCheckBox* ChDades_;
    bool closed_ = false;
};

} // namespace kta
