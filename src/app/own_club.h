#pragma once
// The own club: the single record of the organisation that uses the program, in table
// `El Meu Equip` of the master-lists database, and MeuEquip, the window that edits it.

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace kta {

class Database;

// The twelve text fields in the order of the window's boxes.
constexpr int OwnClubFieldCount = 12;
struct OwnClubField {
    const char* field;
    int label;      // resource text of the label (0: built from two texts)
    int maxLength;
};
const std::array<OwnClubField, OwnClubFieldCount>& ownClubFields();
// The label of box i in the current language.
QString ownClubLabel(int index);

struct OwnClubRecord {
    std::array<QString, OwnClubFieldCount> values;
    QByteArray logo;     // the picture in `Fotos`; empty when none
    bool stored = false; // the table already had the row
};

// A typed apostrophe is kept as "´".
QString withoutApostrophes(const QString& text);

// The first row of `El Meu Equip`, or an empty record when the table has none.
OwnClubRecord loadOwnClub(Database& db);
// Writes the record into the first row, or adds the row when the table has none (the row then
// takes the structure version of the master lists, which it keeps); one transaction. Texts longer than their field's length are cut; apostrophes become "´".
void saveOwnClub(Database& db, const OwnClubRecord& record);

// The own club as the program finds it in "General.mdb"; nothing when the file cannot be read.
std::optional<OwnClubRecord> readOwnClub();
// True while the own club's name or logo is missing: start-up then shows MeuEquip.
bool ownClubIncomplete(const OwnClubRecord& record);

// MeuEquip: the own-club window. What is typed or chosen is stored when it closes.
class MeuEquip : public QDialog {
    Q_OBJECT
public:
    explicit MeuEquip(QWidget* parent = nullptr);

    // The record as the window holds it now.
    OwnClubRecord record() const;
    // Puts a picture into the logo (empty bytes clear it) and refreshes the warning.
    void setLogo(const QByteArray& picture);
    // Stores the record; false (after telling the user) when it could not be stored.
    bool save();
    // Index of the pair whose box has the focus; 100 when a button has it.
    int activeLabel() const { return activeLabel_; }

    std::array<QLabel*, OwnClubFieldCount> LbFitxa{};
    std::array<QLineEdit*, OwnClubFieldCount> TxFitxa{};
    QFrame* PnFoto = nullptr;
    QLabel* ImFoto = nullptr;
    QLabel* LbAtencio = nullptr;
    QPushButton* BtFoto = nullptr;
    QPushButton* BtDire = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void CrearCampsMeuEquip();
    void MarcarEtiquetaActiva(int index);
    void chooseLogo();
    void refreshWarning();

    OwnClubRecord record_;
    int activeLabel_ = 100;
    bool saved_ = false;
    bool read_ = false;       // the record was read when the window opened
    bool logoChosen_ = false; // a logo (or none) was chosen in the picker
};

} // namespace kta
