#pragma once
// Dades: the gymnast dialog, her personal data and her place in the order of passage.

#include "passage/gymnast_record.h"

#include <QDialog>
#include <memory>
#include <functional>
#include <optional>

class QCheckBox;
class QEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace kta {

class BusyCursor;
class Database;
class DbError;
class DateChooser;
class OrderEditor;

class Dades : public QDialog {
    Q_OBJECT
public:
    // The gymnast of gim with that key, or a new gymnast; entryPanelShown tells whether the
    // organizer shows its score-entry panel (a gymnast placed while it is hidden is handed back
    // to be called).
    Dades(std::optional<qint64> gymnast, bool entryPanelShown, QWidget* parent = nullptr);
    ~Dades() override;

    bool changed() const { return changed_; }
    std::optional<int> lastAdded() const { return lastAdded_; }
    bool callPlacedGymnast() const { return callPlaced_; }

    // OK: stores her data and, when asked, places her.
    void accept() override;
    void OmplirAparells();
    void BuscarRotacio();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFields(const GymnastFields& f);
    GymnastFields fields() const;
    void showFlag();
    // The values a box of the personal data offers while typing (category, club, institution,
    // federation): read from the master lists and the competition.
    void offerPickList(QLineEdit* box);
    void licenceLeft();
    // The name box left: a name another gymnast of the competition has is refused, the box
    // gets the name last accepted back and keeps the focus.
    void nameLeft();
    // A tab chosen: the licence box, or the position list (the apparatus box while it is empty).
    void tabChosen(int tab);
    void newGymnast();
    // The gymnast shown is no longer the one stored: the next save stores a new gymnast.
    void forgetStoredIdentity();
    // The same after a save, with her placement still to be made.
    void forgetSavedGymnast();
    void rememberPlacement();
    bool placementChanged() const;
    bool place(const QString& number);
    bool placeInOrder(const QString& number, std::optional<BusyCursor>& busy);
    void placementFailed(const DbError& e);
    // A look-up of the competition file for one step of the dialog: true when it ran. One that
    // fails is written to the error log and told (while the dialog opens, only the first), and
    // its step is skipped.
    bool lookUp(const char* step, const std::function<void()>& work);
    int subdivisionChosen() const;
    int listChosen() const;

    std::unique_ptr<Database> db_;
    std::unique_ptr<OrderEditor> editor_;
    qint64 key_ = 0;
    QString number_;
    bool newMode_ = false;
    // A new gymnast not placed yet: a list chosen places her even when the choice is the one shown
    // at opening. Once placed, only a changed choice places her again.
    bool awaitingPlace_ = false;
    bool entryPanelShown_ = false;
    bool changed_ = false;
    bool callPlaced_ = false;
    std::optional<int> lastAdded_;
    bool filling_ = false;
    bool opening_ = true;
    bool failedWhileOpening_ = false;
    int SubdivisioActual = 0;
    int AparellActual = 0;
    int SubdivisioInicial = 0, AparellInicial = 0, PosicioInicial = 0;
    QString acceptedLicence_;
    // The licence stored in her row: typed again, it looks nothing up.
    QString storedLicence_;
    QString acceptedName_;
    // The name stored by the last save.
    QString savedName_;
    int nameRefusals_ = 0;

    QTabWidget* TbOpcions = nullptr;
    QLineEdit* TxLicence = nullptr;
    QLineEdit* TxName = nullptr;
    DateChooser* ScDataNeix = nullptr;
    QLineEdit* TxCategory = nullptr;
    QLineEdit* TxClub = nullptr;
    QCheckBox* ChEquip = nullptr;
    QLineEdit* TxInstitution = nullptr;
    QLineEdit* TxFed = nullptr;
    QLabel* ImBan = nullptr;
    QComboBox* CbSub = nullptr;
    QCheckBox* ChPara = nullptr;
    QComboBox* CbDes = nullptr;
    QCheckBox* ChDes = nullptr;
    QComboBox* CbApa = nullptr;
    QListWidget* LsPos = nullptr;
    QProgressBar* PnCent = nullptr;
    QCheckBox* ChAlta = nullptr;
    QPushButton* BtAfegir = nullptr;
    QPushButton* BtSortir = nullptr;
};

} // namespace kta
