#pragma once
// Criteri: the points criteria of the master lists, the one of the query chosen, the points of
// each position typed, criteria created (NouCriteri) and deleted, and the default of this
// computer. "(Quorix)", the built-in criterion, cannot be changed.

#include "input/cell_refusal.h"
#include "queries/criteria.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kta {

class Database;

// The positions and points of one criterion; a typed value is stored at once.
class CriterionPointsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CriterionPointsModel(PointsCriteria& criteria, QObject* parent = nullptr);
    void show(const QString& name);
    const QString& name() const { return name_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    PointsCriteria& criteria_;
    QString name_;
    std::vector<std::pair<int, QVariant>> rows_;
};

// The points editor: digits only (a beep for any other key), nothing for the built-in criterion.
class CriterionPointsDelegate : public cellRefusal::CellDelegate {
    Q_OBJECT
public:
    CriterionPointsDelegate(const CriterionPointsModel& model, QObject* parent)
        : cellRefusal::CellDelegate(parent), model_(model)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const CriterionPointsModel& model_;
};

class Criteri : public QDialog {
    Q_OBJECT
public:
    // nomCriteri: the query's criterion, written on OK and by a deletion.
    Criteri(QString& nomCriteri, QWidget* parent = nullptr);
    ~Criteri() override;

    void Strings();
    void select(int entry);
    void BtAcord_Click();
    void BtBorrar_Click();
    // The new-criterion dialog's result: appended and selected.
    void BtCriteri_Click();
    void added(const QString& name);

    QComboBox* CbCriteri() const { return CbCriteri_; }
    QTableView* SgCriteri() const { return SgCriteri_; }
    QPushButton* BtBorrar() const { return BtBorrar_; }
    CriterionPointsModel* points() const { return model_.get(); }
    PointsCriteria* criteria() const { return criteria_.get(); }
    bool isOpen() const { return criteria_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString& nomCriteri_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<PointsCriteria> criteria_;
    std::unique_ptr<CriterionPointsModel> model_;
    QStringList names_;
    QComboBox* CbCriteri_;
    QTableView* SgCriteri_;
    QPushButton* BtAcord_;
    QPushButton* BtAnular_;
    QPushButton* BtCriteri_;
    QPushButton* BtBorrar_;
};

// NouCriteri: the name and the number of positions of a new criterion.
class NouCriteri : public QDialog {
    Q_OBJECT
public:
    NouCriteri(PointsCriteria& criteria, QWidget* parent = nullptr);

    // OK: the criterion is made (the name is then created()), or refused with the dialog kept.
    void BtAcord_Click();
    QString created() const { return created_; }

    QLineEdit* TxSub() const { return TxSub_; }
    QLineEdit* TxNom() const { return TxNom_; }

private:
    PointsCriteria& criteria_;
    QLineEdit* TxSub_;
    QLineEdit* TxNom_;
    QString created_;
};

} // namespace kta
