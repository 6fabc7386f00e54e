#pragma once
// Criteri: the points criteria of the master lists, the one of the query chosen, the points of
// each position typed, criteria created (NouCriteri) and deleted, and the default of this
// computer. "(Quorix)", the built-in criterion, cannot be changed.

#include "input/cell_refusal.h"
#include "queries/criteria.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kta {

class Database;
class RowCursor;
class RowTableModel;

// The points editor: digits only (a beep for any other key), nothing for the built-in criterion.
class CriterionPointsDelegate : public cellRefusal::CellDelegate {
    Q_OBJECT
public:
    // shown: the name of the criterion whose points are shown.
    CriterionPointsDelegate(const QString& shown, QObject* parent) : cellRefusal::CellDelegate(parent), shown_(shown) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QString& shown_;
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
    // The positions and points of the criterion shown: a row typed into is stored as the cursor
    // leaves it, or by a command or the closing of the window; Escape gives it up before.
    RowTableModel* points() const { return model_.get(); }
    PointsCriteria* criteria() const { return criteria_.get(); }
    bool isOpen() const { return criteria_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // Stores the row typed into (a command or the closing does it first); false when refused.
    bool storePoints();

    QString& nomCriteri_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<PointsCriteria> criteria_;
    std::unique_ptr<RowTableModel> model_;
    std::unique_ptr<RowCursor> cursor_;
    QString shown_;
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
