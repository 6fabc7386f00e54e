#pragma once
// Preferencies: the preferences dialog of the File menu: default folders, the language,
// and the team defaults of new competitions.

#include "preferences_logic.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kta {

class Preferencies : public QDialog {
    Q_OBJECT
public:
    explicit Preferencies(QWidget* parent = nullptr);
    ~Preferencies() override;

    // Only the language page, and one OK button in Apply's place.
    void setFirstRunMode();
    bool firstRunMode() const { return firstRun_; }
    // The dialog's own captions in the current language.
    void Strings();

    // Apply: folders, team values and, when another language is chosen, the switch of
    // language. False when a step failed (the user was told).
    bool BtAplica_Click();
    void BtAcord_Click();
    void BtCancelar_Click();
    // Escape and the window's close box: a cancel, except on the first run, where they
    // count as OK with the language shown (the program must leave it with a language).
    void reject() override;

    // The language the dialog stands for (the old language of the next switch).
    int language() const { return language_; }
    void chooseLanguage(int language); // 1 to 4, as a click on its option or flag
    TeamValues shownTeamValues() const { return team_.values(); }

    QTabWidget* TbOpcions() const { return TbOpcions_; }
    QRadioButton* OpIdioma(int i) const { return OpIdioma_[static_cast<size_t>(i)]; }
    QComboBox* CbEquip(int i) const { return CbEquip_[static_cast<size_t>(i)]; }
    QComboBox* CbNotesEquip() const { return CbNotesEquip_; }
    QCheckBox* ChSelNotesEquip() const { return ChSelNotesEquip_; }
    QLineEdit* TxCompe(int i) const { return TxCompe_[static_cast<size_t>(i)]; }
    QPushButton* BtAcord() const { return BtAcord_; }
    QPushButton* BtCancelar() const { return BtCancelar_; }
    QPushButton* BtAplica() const { return BtAplica_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildLanguagePage();
    QWidget* buildTeamPage();
    void showTeamLists();
    void teamListChosen(int list, int value);
    void pickFolder(int row);

    QTabWidget* TbOpcions_;
    std::array<QLabel*, 3> LbFolder_{};
    std::array<QLineEdit*, 3> TxCompe_{};
    std::array<QPushButton*, 3> BtDir_{};
    std::array<QRadioButton*, 4> OpIdioma_{};
    std::array<QLabel*, 3> LbTeam_{};
    std::array<QComboBox*, 3> CbEquip_{};
    QCheckBox* ChSelNotesEquip_ = nullptr;
    QComboBox* CbNotesEquip_ = nullptr;
    QPushButton* BtAcord_;
    QPushButton* BtCancelar_;
    QPushButton* BtAplica_;

    TeamOptionsModel team_;
    bool loading_ = false;
    bool firstRun_ = false;
    bool templateRead_ = false;
    int language_ = 0;
};

} // namespace kta
