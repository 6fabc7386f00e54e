#pragma once
// OpConsul: the options dialog of a query, a view of the query window's QueryOptionsForm. Each
// showing keeps the values for Cancel; OK keeps what was chosen.

#include "input/closing_dialog.h"
#include "queries/options_form.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kta {

class OpConsul : public ClosingDialog {
    Q_OBJECT
public:
    OpConsul(QueryOptionsForm& form, int competitions, QWidget* parent = nullptr);

    // The user's actions, as the controls run them.
    // moveOn false: a step of the keys through the list, the focus kept in it.
    void chooseInList(int entry, bool moveOn = true);
    void leavePerMin();
    void leavePerMax();
    void BtAcord_Click();
    void BtAnular_Click();
    void BtPercent_Click();

    QCheckBox* check(const QString& name) const;
    QRadioButton* kind(int index) const { return OpNotesPunts_[static_cast<size_t>(index)]; }
    QComboBox* LsTxNum() const { return LsTxNum_; }
    QLineEdit* TxPerMin() const { return TxPerMin_; }
    QLineEdit* TxPerMax() const { return TxPerMax_; }
    QLabel* label(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Cancel, Escape and the close box: the values kept at the showing come back.
    bool closingSteps(int result) override;

private:
    void sync();
    void captions();
    // The focus where a choice in the list sends it.
    void focusAfterChoice(QueryOptionsForm::Focus focus);

    QueryOptionsForm& form_;
    int competitions_;
    bool syncing_ = false;
    bool closing_ = false;
    QCheckBox* ChPunts_;
    QCheckBox* ChPuntsCate_;
    QCheckBox* ChPuntsApa_;
    QLabel* LbSel_;
    QComboBox* LsTxNum_;
    QLabel* LbSel2_;
    std::array<QRadioButton*, 4> OpNotesPunts_{};
    QCheckBox* ChExclou_;
    QCheckBox* ChValor_;
    QCheckBox* ChDesempat_;
    QCheckBox* ChDuplicar_;
    QCheckBox* ChMarcar_;
    std::array<QRadioButton*, 2> OpEquips_{};
    QCheckBox* ChPercent_;
    QPushButton* BtPercent_;
    QCheckBox* ChPerMillor_;
    QLineEdit* TxPerMin_;
    QLabel* LbPerMin_;
    QLineEdit* TxPerMax_;
    QLabel* LbPerMax_;
    QLabel* LbSup_;
    QLabel* LbMes_;
    QPushButton* BtAcord_;
    QPushButton* BtAnular_;
};

} // namespace kta
