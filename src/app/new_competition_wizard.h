#pragma once
// Form5: the new-competition wizard. Six pages collect the title, place and dates, where the
// file goes, optionally a previous competition to copy from, the ranking and team options,
// the contest, the default judges panel and what to open afterwards; Finish hands the
// choices to the creation (DESARCOMPETICIO).

#include "input/closing_dialog.h"
#include "app/create_competition.h"
#include "common/program_state.h"

#include <QDialog>
#include <QList>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kta {

class Form20;
struct OpenOutcome;

// What the main window opens once the wizard has created the file (the command words "10"
// and "11" of the main window).
enum class AfterCreation { None, Organitzador = 10, LlistatsGenerals = 11 };

// --- Rules of the wizard, without widgets ---

// The title with the characters a file name cannot hold taken out (' " \ / ? : * < > |).
QString filteredTitle(const QString& text);
// The message that refuses a chosen location (a reserved name, or a file already there);
// nothing when the location can be taken. title receives the message's title.
std::optional<QString> refusedLocation(const QString& path, QString* title = nullptr);
// The value the counted-team-scores box shows after its list became 1 to entries.
int bestTeamScoresChoice(int previous, int entries, int templateValue);
// The six contest names of the master-lists database, or the names of the current
// language when that database has fewer than six.
QStringList contestNames(const QString& password);

// A previous competition chosen as the source of a copy.
struct CopySource {
    QString path;
    int version = 0;
    bool qualifies = false; // its Dades marks finalists
};

// File > New Competition of the main window: shows the wizard modally; once it created the
// file, the main window follows the new competition (judges census, recent files, menus,
// the ranking options) and keeps the follow-up word for its next activation.
void showNewCompetitionWizard(QWidget* parent);

class Form5 : public ClosingDialog {
    Q_OBJECT
public:
    explicit Form5(ProgramState& s = state(), QWidget* parent = nullptr);
    ~Form5() override;

    // Applies every caption in the current language.
    void Strings();

    // The chosen source (as the open operation in copy mode leaves it); "" for the template.
    QString DireTxRelacio;
    // Checks the file chosen in the open dialog as the source of a copy (the open operation
    // in copy mode, which tells the user why it refuses one) and takes it; false when refused.
    bool takeSource(const QString& chosenPath);
    // Takes the file the open operation in copy mode chose; false when it chose none.
    bool takeOutcome(const OpenOutcome& outcome);
    // Takes a chosen previous competition as the source and prepares the classify option.
    void setSource(const CopySource& source);
    void clearSource();

    // The wizard's choices as a creation request.
    NewCompetitionRequest request() const;
    // What the main window opens after a successful creation.
    AfterCreation afterCreation() const { return after_; }
    Form20* copyOptions() const { return form20_; }

    // The page shown, 0 to 5.
    int page() const;

    // The save dialog that picks the location (path, or "" when cancelled) and the chooser
    // of a previous competition. Tests and the main window may put their own.
    std::function<QString(QWidget* parent, const QString& proposedName)> chooseLocation;
    std::function<void(Form5& wizard)> chooseSource;
    CreationServices services = creationServices();
    // Where the file dialogs start (the main window's folder of competition files).
    QString dialogFolder;

    // Controls, by their names.
    QLabel* LbSig;
    QStackedWidget* FrSig;
    QPushButton* BtOpcions;  // Back
    QPushButton* BtAceptar;  // Next / Finish
    QPushButton* BtCancelar;
    QLineEdit* TxTitol;
    QLineEdit* TxPave;
    QLineEdit* TxDate;
    QCheckBox* ChAny;
    QLineEdit* TxUbicacio;
    QPushButton* BtUbicacio;
    QPushButton* BtBorrarU;
    QLineEdit* TxRelacio;
    QPushButton* BtBuscar;
    QPushButton* BtBorrar;
    QPushButton* BtRelacio;
    QCheckBox* ChCate;
    QCheckBox* ChDesempat;
    QCheckBox* ChAge;
    QCheckBox* ChDeduccio;
    QCheckBox* ChSelNotesIndividual;
    QComboBox* CbNotesIndividual;
    QComboBox* CbD;
    QComboBox* CbE;
    std::array<QComboBox*, 3> CbEquip{};
    QCheckBox* ChSelNotesEquip;
    QComboBox* CbNotesEquip;
    QLabel* LbConcurs;
    std::array<QRadioButton*, 6> Concurs{};
    QCheckBox* ChConcurs;
    QComboBox* CbExp;
    QComboBox* CbJut;
    QCheckBox* ChLin;
    QCheckBox* ChTem;
    std::array<QRadioButton*, 3> OpFi{};

    void next();
    void back();
    void pickLocation();

protected:
    // Finish, Cancel, Escape and the close box: the copy mode ends and the options window
    // goes; Cancel's step (the title kept at the opening back) runs whenever no file was made.
    bool closingSteps(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void loadDefaults();
    void showPage(int page);
    void updateNext();
    void teamBoxChanged(int box);
    // Refills a list with from..to and shows value, without raising the cascade.
    void fillBox(QComboBox* box, int from, int to, int value);
    void finish();
    void ageToggled();
    void deductionToggled();
    // The words under the E option: which E value is typed and shown.
    void showEOption();

    ProgramState& s_;
    Form20* form20_;
    QString titleAtLoad_;
    int contest_ = 1;
    int templateBestTeamScores_ = 10;
    bool muted_ = false;
    AfterCreation after_ = AfterCreation::None;
    QList<QLabel*> labels_;
};

} // namespace kta
