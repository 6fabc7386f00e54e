#pragma once
// The gymnast list's two dialogs: Form8 chooses the columns shown (it is kept loaded and
// hidden, its boxes being the live choice), Form9 marks the rows by one criterion.

#include "input/closing_dialog.h"
#include "organizer/gymnast_list.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kta {

class Database;

class Form8 : public ClosingDialog {
    Q_OBJECT
public:
    Form8(ColumnChoice& choice, const QString& caption, QWidget* parent);
    // OK: stores the boxes (all but the second vault's) and hides the dialog.
    void BtSortir_Click();
    // Cancel, Escape and the close box: the boxes go back to the stored choice, OK takes the
    // focus, the dialog is hidden.
    void BtCancelar_Click();
    // The boxes take the default choice (nothing stored until OK); OK takes the focus.
    void BtDefecte_Click();
    QCheckBox* box(int i) const { return boxes_[i]; }

protected:
    bool closingSteps(int result) override;
    // Kept loaded between openings, the dialog opens on the choice in force: the options and
    // the two-vault list change it while the dialog is hidden.
    void showEvent(QShowEvent* event) override;

private:
    void showChoice();
    ColumnChoice& choice_;
    QCheckBox* boxes_[10] = {};
    QPushButton* ok_ = nullptr;
};

class Form9 : public ClosingDialog {
    Q_OBJECT
public:
    Form9(Database& db, const QString& caption, QWidget* parent);
    ~Form9() override;
    // OK: refused (text 0399) without a value on a typed column; otherwise the criterion is
    // kept and the rows marked.
    bool BtAcord_Click();
    void BtDessel_Click();
    void BtAnular_Click();
    QComboBox* CbCamp = nullptr;
    QComboBox* CbOpera = nullptr;
    QComboBox* CbCate = nullptr;
    QLineEdit* TxResultat = nullptr;

protected:
    // Cancel, Escape and the close box: the operator and the tested field come back.
    bool closingSteps(int result) override;

private:
    // A column chosen in the column box: its operators and its value list or box. A file that
    // cannot be read is told once and the column chosen before comes back.
    void columnChosen(int index);
    void showColumn(int index);
    Database& db_;
    // The value's label names whichever of the list and the box stands in their common place.
    QLabel* valueLabel_ = nullptr;
    QList<CriterionColumn> columns_;
    QString previousField_;
    int previousOperator_ = 0;
    bool filling_ = false;
    // The column whose operators and values the dialog shows (-1 before the first).
    int shownColumn_ = -1;
    bool goingBack_ = false;
};

} // namespace kta
