#pragma once
// IncriureGim: the inscription of the people selected in the master lists into the open
// competition, or into another competition chosen with "Examinar": names by the recipe,
// the team or sub-team, the category column and the exclusion from team results.

#include "inscription/inscription.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kta {

class IncriureGim : public QDialog {
    Q_OBJECT
public:
    explicit IncriureGim(const InscriptionRequest& request, QWidget* parent = nullptr);
    ~IncriureGim() override;

    // The competition the people go into.
    void setTarget(const QString& path, const QString& shownName);
    QString target() const { return targetPath_; }
    // "Examinar": another competition through the shell's opening.
    void browse();
    // "Inscriure": true when the rows were stored (the window then closes).
    bool inscribeNow();
    // Rebuilds the team list of the common club (after the sub-teams changed).
    void rebuildTeams();
    const InscriptionResult& result() const { return result_; }

    QString ClubComu;   // the club of all the selected gymnasts; empty when they differ
    qint32 VarCodi = 0; // its code

    QLabel* LbTitol = nullptr;
    QLabel* LbCompe = nullptr;
    QLabel* LbPath = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LbNombre = nullptr;
    QComboBox* CbClub = nullptr;
    QRadioButton* OpCate[2] = {nullptr, nullptr};
    QCheckBox* ChEquip = nullptr;
    QPushButton* BtInscriure = nullptr;
    QPushButton* BtAnular = nullptr;
    QPushButton* BtExaminar = nullptr;
    QPushButton* BtOpcions = nullptr;
    QPushButton* BtEquips = nullptr;

private:
    // The window active again after a window opened from it closed: the focus on "Examinar"
    // while there is nothing to inscribe into, else on the button that opened it (on
    // "Inscriure" when that one is off).
    void focusBack(QWidget* opener);
    void openOptions();
    void openSubTeams();
    void teamChosen(int index);
    void refreshInscribeButton();

    MasterList list_;
    QList<MasterPerson> people_;
    std::unique_ptr<Database> general_;
    QString targetPath_;
    InscriptionResult result_;
};

} // namespace kta
