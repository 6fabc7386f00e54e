#pragma once
// The ranking options windows: Form10, the full window, a child window of the main window
// opened from its options menu, and Form100, the organizer's reduced copy, modal, opened from
// its tasks checklist. Both are views over a RankingOptionsForm: every change of a control goes
// to the form, and the controls are then brought in line with it.

#include "rankviews/options_form.h"

#include <QDialog>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kta {

// The pages and buttons both windows share.
class OptionsPages : public QWidget {
    Q_OBJECT
public:
    OptionsPages(OptionsWindow kind, QWidget* parent);

    RankingOptionsForm& form() { return form_; }
    // LoadOpcions on the form, then the controls. taskPages: the reduced window's task (3 the
    // individual and team pages, any other the contest page).
    void LoadOpcions(bool organizerRows = true);
    void Strings();
    // Brings every control in line with the form and runs the change check (ControlCanvi).
    void ControlCanvi();
    // Applies with a progress dialog; true when applied.
    bool apply();
    void showTaskPages(int task);

    QTabWidget* TbOpcions = nullptr;
    QPushButton* BtAcord = nullptr;
    QPushButton* BtCancelar = nullptr;
    QPushButton* BtAplica = nullptr;
    // Page 0.
    QGroupBox* FrNum = nullptr;
    QGroupBox* FrCate = nullptr;
    QGroupBox* FrEquip = nullptr;
    QLabel* LbGim = nullptr;
    QComboBox* CbCateg = nullptr;
    QComboBox* CbClub = nullptr;
    // Page 1.
    QGroupBox* FrConcurs = nullptr;
    std::array<QRadioButton*, 7> Concurs{};
    QCheckBox* ChConcurs = nullptr;
    QPushButton* BtCate = nullptr;
    // Page 2.
    QGroupBox* FrIndi = nullptr;
    QCheckBox* ChIndi = nullptr;
    QComboBox* CbIndi = nullptr;
    QLabel* LbD = nullptr;
    QComboBox* CbD = nullptr;
    QLabel* LbE = nullptr;
    QComboBox* CbE = nullptr;
    QCheckBox* ChApaAfe = nullptr;
    QLabel* ImApaAfa = nullptr;
    QPushButton* BtUbicacio = nullptr;
    QPushButton* BtBorrarU = nullptr;
    QLineEdit* TxNomApaAfe = nullptr;
    QCheckBox* ChAfaInd = nullptr;
    QCheckBox* ChAfaEquip = nullptr;
    // Page 3.
    QGroupBox* FrNumEquip = nullptr;
    std::array<QComboBox*, 3> CbEquip{};
    QLabel* LbNumEquip = nullptr;
    QLabel* LbNumCon = nullptr;
    QLabel* LbNumNotes = nullptr;
    QCheckBox* ChSelNotesEquip = nullptr;
    QComboBox* CbNotesEquip = nullptr;
    QPushButton* BtExcloure = nullptr;
    // Page 4.
    QGroupBox* FrClas = nullptr;
    QCheckBox* ChCate = nullptr;
    QCheckBox* ChDesempat = nullptr;
    QCheckBox* ChAge = nullptr;
    QCheckBox* ChDeduccio = nullptr;
    QCheckBox* ChQ = nullptr;
    std::array<QLabel*, 7> LbClas{};
    QComboBox* CbQInd = nullptr;
    QComboBox* CbQIndMax = nullptr;
    QComboBox* CbQIndRes = nullptr;
    QComboBox* CbQApa = nullptr;
    QComboBox* CbQApaMax = nullptr;
    QComboBox* CbQApaRes = nullptr;
    QComboBox* CbQFed = nullptr;
    std::array<QRadioButton*, 2> OpFed{};

signals:
    void applied();
    void closeRequested(bool apply);

private:
    void build();
    void connectControls();
    void contestPerCategory();
    void leaveOutOfTeams();
    void choosePicture();
    // A window of its own (the picture chooser, the contests per category) has closed over the
    // ranking options child: the main window's next activation leaves its menus alone.
    void closedOverTheWindow();
    void refill(QComboBox* box, const QStringList& entries, int index);
    void refill(QComboBox* box, const QList<int>& entries, int value);

    OptionsWindow kind_;
    RankingOptionsForm form_;
    bool syncing_ = false;
    QStringList contestCaptions_;
};

// Form10: the ranking options window.
class Form10 : public QWidget {
    Q_OBJECT
public:
    explicit Form10(QWidget* parent = nullptr);
    ~Form10() override;

    // The open window, when there is one.
    static Form10* instance();

    OptionsPages* pages() const { return pages_; }
    void LoadOpcions() { pages_->LoadOpcions(); }
    void ControlCanvi() { pages_->ControlCanvi(); }
    // 1 while the window is loaded, 2 after a gymnast was left out of her team from here.
    int ModificacioNoEquip() const;
    // A control of the window has the focus: the one that had it, else the first.
    void focusControl();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    OptionsPages* pages_;
    bool closing_ = false;
};

// Form100: the organizer's reduced ranking options, for a task of its checklist.
class Form100 : public QDialog {
    Q_OBJECT
public:
    Form100(int task, bool organizerRows, QWidget* parent = nullptr);

    OptionsPages* pages() const { return pages_; }

protected:
    void done(int result) override;

private:
    OptionsPages* pages_;
    bool closing_ = false;
};

// The main window's options command: Form10 in the main window's area (the open one is brought
// forward); its place from "ClasCompe" "OpcionsTop" and "OpcionsLeft".
void showRankingOptions(QWidget* parent);
// Form10 is open (its ModificacioNoEquip is 1 or 2).
bool rankingOptionsLoaded();
// Form10.LoadOpcions, when it is open.
void reloadRankingOptions();
// Form10, when it is open with a change that closing it would apply (the contests of the
// categories changed under contest 7), applies it to the open file: the file is about to give
// way to another, whose options the window then shows.
void applyPendingRankingOptions();
void closeRankingOptions();
// The organizer's tasks 3 and 4: Form100, modal, with TascaActual set while it is shown.
void showOrganizerRankingOptions(QWidget* parent, int task);

} // namespace kta
