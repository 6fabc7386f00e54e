#pragma once
// The record-card windows: FitxesGim (gymnast), FitxesJut (judge), FitxesEnt (coach) and
// FitxesClub (club), one design over the card of record_card.h. Boxes and labels by their
// index, the date chooser, the drop-down lists, the photo or logo, the buttons for new, save,
// delete or cancel, and first, previous, next, last and close.

#include "input/closing_dialog.h"
#include "masterlists/record_card.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kta {

class DateChooser;

class Form7;

class RecordCardWindow : public ClosingDialog {
    Q_OBJECT
public:
    RecordCardWindow(Database& general, CardKind kind, QWidget* parent = nullptr);
    ~RecordCardWindow() override;

    RecordCard& card() { return *card_; }

    // Opens the card over the master list in a mode: 0 browse (a new row when the list is
    // empty), 1 new row, 2 delete (deleteCurrent() then does it).
    void openOver(const CardOpening& opening, int mode);
    // Opens the gymnast card for the import over one gymnast, as a new row.
    void openForImport(const ImportedGymnast& gymnast);
    // The delete of a card loaded without being shown.
    void deleteCurrent();

    void Strings();

    // --- Buttons ---
    void BtNou_Click();
    void BtGravar_Click();
    void BtBorrar_Click();
    void BtFoto_Click();
    void BtDire_Click(int index);
    void BtEquips_Click();

    // --- Controls, by their index ---
    QHash<int, QLineEdit*> TxFitxa;
    QHash<int, QLabel*> LbFitxa;
    DateChooser* ScDataNeix = nullptr;
    QComboBox* CbCate = nullptr;
    QComboBox* CbCate2 = nullptr;
    QComboBox* CbClub = nullptr;
    QComboBox* CbClub2 = nullptr;
    QLabel* ImFoto = nullptr;
    QPushButton* BtNou = nullptr;
    QPushButton* BtGravar = nullptr;
    QPushButton* BtBorrar = nullptr;
    QPushButton* BtFoto = nullptr;
    QPushButton* BtEquips = nullptr;
    std::array<QPushButton*, 5> BtDire{};

    // The widget of a field of the card (a box, the date chooser or a list).
    QWidget* fieldWidget(const QString& field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The card has no close box. Escape while editing runs Cancel's steps (the card closes when
    // they close it, as for a card opened to add); Escape while browsing closes the card.
    bool closingSteps(int result) override;

private:
    void build();
    void showValues();
    void showState();
    // The abbreviation box beside a list shows what the list's entry now gives it.
    void showAbbreviationOf(const QString& choiceField);
    void fillLists();
    void focusField(const QString& field);
    void moveFocus(QWidget* from, bool forward);
    QList<QWidget*> focusOrder() const;
    void highlightLabel(QWidget* focused);
    // The field of the card that `w` stands for (the line of an editable list or of the date
    // stands for it); none for anything else.
    QWidget* fieldOf(QObject* w) const;
    QComboBox* listOf(const QString& field) const;
    void listPicked(QComboBox* box);
    void closeCard();
    // Cancel's steps, for the cancel button and Escape: true when the card closes.
    bool cancelEditing();
    // What the card does as it is active again after a window it opened over itself closed.
    void activeAgain();

    Database& db_;
    std::unique_ptr<RecordCard> card_;
    QHash<QString, QWidget*> widgets_;   // by field
    QHash<QWidget*, QLabel*> labels_;    // the label of each field's widget
    int loading_ = 0;
};

// The windows by their names.
class FitxesGim : public RecordCardWindow {
    Q_OBJECT
public:
    FitxesGim(Database& general, QWidget* parent = nullptr) : RecordCardWindow(general, CardKind::Gymnast, parent) {}
};
class FitxesJut : public RecordCardWindow {
    Q_OBJECT
public:
    FitxesJut(Database& general, QWidget* parent = nullptr) : RecordCardWindow(general, CardKind::Judge, parent) {}
};
class FitxesEnt : public RecordCardWindow {
    Q_OBJECT
public:
    FitxesEnt(Database& general, QWidget* parent = nullptr) : RecordCardWindow(general, CardKind::Coach, parent) {}
};
class FitxesClub : public RecordCardWindow {
    Q_OBJECT
public:
    FitxesClub(Database& general, QWidget* parent = nullptr) : RecordCardWindow(general, CardKind::Club, parent) {}
};

// The card of the master list shown, opened by the master-lists window in a mode; when it
// closes, the list is read again and stands on the card's row.
void openRecordCard(Form7& lists, int mode);

// The import's gymnast: the gymnast card over it, modal, without the master list. The
// report when the card wrote her into the master list, nothing otherwise.
std::optional<GymnastReport> addImportedGymnast(QWidget* parent, const ImportedGymnast& gymnast);

} // namespace kta
