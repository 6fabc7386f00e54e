#pragma once
// ConsulControl: the rows gathered by a query build, grouped by gymnast, where the operator
// finds identity differences step by step (BtControl), corrects them (in the competitions too
// when ChDades is ticked), excludes rows and, on closing, gives every row a licence.

#include "input/cell_refusal.h"
#include "queries/data_check.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <map>

class QCheckBox;
class QKeyEvent;
class QPushButton;
class QTableView;

namespace kta {

// The check's rows as a grid. What is typed into a row is kept in the grid until the row is
// stored (the cursor leaves it, a command or the closing stores it): each edited cell then goes
// through the check (the query, and the competition when asked), in the order of the columns.
// Until then nothing is written anywhere, and the row can be given up. A tick of the exclusion
// box is stored at once.
class DataCheckModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataCheckModel(QueryDataCheck& check, QObject* parent = nullptr);
    void reload();

    // The row typed into and not yet stored; -1 for none.
    int pendingRow() const { return pendingRow_; }
    // Stores the row typed into; false when an edit of it was refused (the cell is then kept).
    bool store();
    // Gives up what was typed into the row not yet stored; false when there was nothing.
    bool giveUp();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void edited();

private:
    QString cell(int row, int column) const;

    QueryDataCheck& check_;
    std::vector<int> bands_;
    int pendingRow_ = -1;
    std::map<int, QString> pending_; // by column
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
    // Escape is no way to Continue (the build would go on at a key meant to leave a cell): it
    // gives up the row typed into and not yet stored, and does nothing more.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void goTo(int row, int column);
    // A command or the closing stores what is typed first: the cell being typed and its row.
    void storeTyped();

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
