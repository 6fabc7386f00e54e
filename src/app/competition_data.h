#pragma once
// The identity of the open competition or query file (title, place, dates, logo) kept in its
// Dades row, and Form15, the dialog that edits it.

#include "common/program_state.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QVariant>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kta {

struct CompetitionData {
    QString titol;
    QString lloc;
    QString data;
    QVariant codi2005;   // the older code of points, carried as stored
    QByteArray logo;     // `1LogoNom`; empty when none
};

constexpr int CompetitionTextLength = 255;

// The Dades row of the open file; nothing when it cannot be read.
std::optional<CompetitionData> loadCompetitionData(const ProgramState& st);

enum class SaveStatus { Saved, TitleMissing, Failed };
struct CompetitionDataSave {
    SaveStatus status = SaveStatus::Saved;
    QString error; // why the row was not written, when Failed
};
// Saves the edited row of the open file. A query keeps its place, dates and older-code flag.
// On success TitolCompeticio takes the title as typed and OpcioCodi2005 the flag (false for a
// query). An apostrophe in the title is stored as "´".
CompetitionDataSave saveCompetitionData(const CompetitionData& data, ProgramState& st);

// The dialog's caption: the competition-data menu item's caption without its access mark.
QString competitionDataCaption(bool isQuery);

// Form15: the competition data dialog.
class Form15 : public QDialog {
    Q_OBJECT
public:
    explicit Form15(ProgramState& st, QWidget* parent = nullptr);

    void Strings();
    // Puts a picture into the logo (empty bytes clear it).
    void setLogo(const QByteArray& picture);
    // OK: saves and closes; with an empty title the focus returns to it and nothing happens.
    void BtSortir_Click();

    QLabel* LbTitol = nullptr;
    QLabel* LbPave = nullptr;
    QLabel* LbDate = nullptr;
    QLineEdit* TxTitol = nullptr;
    QLineEdit* TxPave = nullptr;
    QLineEdit* TxDate = nullptr;
    QCheckBox* ChAny = nullptr;
    QFrame* PnFoto = nullptr;
    QLabel* ImFoto = nullptr;
    QPushButton* BtFoto = nullptr;
    QPushButton* BtSortir = nullptr;
    QPushButton* BtAnular = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseLogo();

    ProgramState& st_;
    CompetitionData data_;
    bool read_ = false;       // the row was read when the dialog opened
    bool logoChosen_ = false; // a logo (or none) was chosen in the picker
};

} // namespace kta
