#pragma once
// The category tools of the master lists: CateAuto (the age rules and their control),
// CateControl (completion or correction of categories and birth dates), CateSubs (bulk
// substitution of a value) and Form29 (the members of a category group).

#include "inscription/age_rules.h"
#include "inscription/master_substitution.h"

#include <QDialog>
#include <QHeaderView>
#include <QList>
#include <QSet>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;

namespace kta {

class Database;
class RowCursor;
class RowTableModel;

// CateAuto: one age rule per gymnast category, and the control.
class CateAuto : public QDialog {
    Q_OBJECT
public:
    explicit CateAuto(const QString& caption, QWidget* parent = nullptr);
    ~CateAuto() override;

    QString Categ() const { return categoryFieldName(field_); }
    RowTableModel* model() const { return model_.get(); }
    RowCursor* cursor() const { return cursor_.get(); }
    // Esborrar: clears the selected rules (the current one when none is selected).
    void clearSelected();
    // The control; the day is today unless a test gives one.
    void control(const QDate& today = QDate::currentDate());
    // Before the current row is left: a rule filled in part asks; false keeps the row.
    bool leaveRow(int row);

    QTableView* SgAuto = nullptr;
    std::array<QRadioButton*, 2> OpCate{};
    QPushButton* BtControl = nullptr;
    QPushButton* BtBorrar = nullptr;
    QPushButton* BtSortir = nullptr;

protected:
    void done(int result) override;

private:
    void reload(const QString& current = {});

    CategoryField field_ = CategoryField::First;
    std::unique_ptr<Database> db_;
    std::unique_ptr<RowTableModel> model_;
    std::unique_ptr<RowCursor> cursor_;
    bool clearing_ = false;
};

// The row labels of a grid that hides some of its rows: the shown rows are numbered 1 to n in
// the order shown, not by their place among all the rows read.
class ShownRowNumbers : public QHeaderView {
public:
    explicit ShownRowNumbers(QTableView* grid);
    QString label(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    QTableView* grid_;
};

// CateControl: the gymnasts without the category or the birth date (completion), or those the
// control set apart (correction), edited in place.
class CateControl : public QDialog {
    Q_OBJECT
public:
    CateControl(Database& general, CategoryField field, const QList<qint64>& setApart, QWidget* parent = nullptr);
    ~CateControl() override;

    bool isCorrection() const { return correction_; }
    RowTableModel* model() const { return model_.get(); }
    RowCursor* cursor() const { return cursor_.get(); }
    // The rows shown (the set-apart gymnasts only, in correction).
    int shownRows() const;
    // Writes a value into a shown row's cell, as typing it would (stored as the row is left).
    bool edit(int shownRow, const QString& field, const QString& value);

    QTableView* SgAuto = nullptr;
    QPushButton* BtSortir = nullptr;

protected:
    void done(int result) override;

private:
    void showSetApart();
    // The category column chosen shown, the other hidden, and every column at its own width.
    void layColumns();
    // The model's row of the nth row shown; -1 past the last.
    int rowShown(int shownRow) const;

    CategoryField field_;
    bool correction_ = false;
    QSet<qint64> setApart_;
    std::unique_ptr<RowTableModel> model_;
    std::unique_ptr<RowCursor> cursor_;
};

// CateSubs: one value replaced by another in the rows of the list shown in the master lists.
class CateSubs : public QDialog {
    Q_OBJECT
public:
    CateSubs(int list, const QString& caption, const QStringList& sortEntries, QWidget* parent = nullptr);
    ~CateSubs() override;

    void chooseField(int index);
    // "Substituir"; true when rows were changed.
    bool substituteNow();

    QLabel* LbCamp = nullptr;
    QComboBox* CbCamp = nullptr;
    QLabel* Lb1 = nullptr;
    QLabel* Lb2 = nullptr;
    QLabel* LbPer = nullptr;
    QComboBox* CbCate1 = nullptr;
    QComboBox* CbCate2 = nullptr;
    QLineEdit* TxOriginal = nullptr;
    QLineEdit* TxCanvi = nullptr;
    QPushButton* BtControl = nullptr;
    QPushButton* BtSortir = nullptr;

protected:
    void reject() override; // Tancar is the only way out

private:
    void fitValueColumns(QGridLayout* layout);

    int list_;
    QList<SubstitutionField> fields_;
    std::unique_ptr<Database> db_;
};

// Form29: the member categories of a group.
class Form29 : public QDialog {
    Q_OBJECT
public:
    Form29(const QString& group, QWidget* parent = nullptr);
    ~Form29() override;

    // The group has members when the window closes.
    bool hasMembers() const { return hasMembers_; }
    // D'acord: stores the ticked members and closes.
    bool store();

    QLabel* LbSeleccio = nullptr;
    QListWidget* LsImSeleccio = nullptr;
    QPushButton* BtImSortir = nullptr;
    QPushButton* BtImAnular = nullptr;

private:
    QString group_;
    std::unique_ptr<Database> db_;
    bool isNew_ = false;
    bool hasMembers_ = false;
};

} // namespace kta
