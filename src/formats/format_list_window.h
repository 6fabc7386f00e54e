#pragma once
// The format editor's windows: FormatLlistat (the catalogue of the formats of one part of a
// printout), FormatAlta (a new, copied, renamed or re-oriented format) and FormatAcces (the
// sheet of one format). Thin views over Catalogue, NewFormat and FormatSheet.

#include "input/closing_dialog.h"
#include "formats/catalogue.h"
#include "formats/element_editor.h"
#include "formats/element_window.h"
#include "formats/format_sheet.h"
#include "formats/new_format.h"

#include <QDialog>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace kta::formats {

// FormatLlistat: the catalogue window.
class FormatLlistat : public ClosingDialog {
    Q_OBJECT
public:
    FormatLlistat(Database& db, const FormatEditing& editing, QWidget* parent = nullptr);
    Catalogue& catalogue() { return catalogue_; }
    // The format the print window is to take when the window has closed.
    std::optional<int> choice() const { return choice_; }

    void AFEGIR();
    void MODIFICAR();
    void BORRAR();
    void ACCES(bool maintenance = false);
    void SORTIR();

    QToolBar* StFormat = nullptr;
    std::map<int, QAction*> buttons; // by toolbar button number
    QTreeWidget* SgFormat = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box and Escape do what SORTIR does, without its question.
    bool closingSteps(int result) override;

private:
    void showList();
    Catalogue catalogue_;
    std::optional<int> choice_;
    bool asked_ = false;
};

// FormatAlta: the new-format window (also renames and re-orients).
class FormatAlta : public QDialog {
    Q_OBJECT
public:
    FormatAlta(FormatStore& store, const FormatContext& context, std::optional<CatalogueLine> modified,
               QWidget* parent = nullptr);
    ~FormatAlta() override;
    NewFormat& logic() { return logic_; }
    // The format written; none when the window was cancelled.
    std::optional<int> written() const { return written_; }
    void BtAcord_Click();
    // BtAnular: closes without writing and without asking.
    void BtAnular_Click();
    // Escape and the close box: with a box changed since the window opened, asks first whether
    // to save (Yes accepts, No drops the changes, Cancel stays).
    void reject() override;

    QLineEdit* TxNum = nullptr;
    QLineEdit* TxNom = nullptr;
    QRadioButton* OpPagina[2] = {nullptr, nullptr};
    QComboBox* SdFormat = nullptr;
    QPushButton* BtAcord = nullptr;
    QPushButton* BtAnular = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList boxes() const;
    NewFormat logic_;
    std::optional<int> written_;
    QStringList shown_; // what the boxes held when the window opened
    bool cancelling_ = false;
};

// FormatAcces: the sheet of one format.
class FormatAcces : public QDialog {
    Q_OBJECT
public:
    FormatAcces(FormatStore& store, const FormatContext& context, int number, const QString& name,
                QWidget* parent = nullptr);
    ~FormatAcces() override;
    FormatSheet& sheet() { return sheet_; }
    SheetTab currentTab() const;
    int currentIndex() const;
    // What the element editor works in: the part, the table of the current tab, the options.
    ElementContext elementContext() const;

    void AFEGIR();
    void MODIFICAR();
    void BORRAR();
    void ALINIAR();
    // Toolbar button 6: copies elements of another format into the page part (body formats).
    void COPIAR();
    // TbPre: the format printed as a test by the print window, on the sample file.
    void testPrint();
    void SORTIR();

    QTabWidget* TbFormat = nullptr;
    QToolBar* StFormat = nullptr;
    QToolBar* TbPre = nullptr;
    std::map<int, QAction*> buttons;
    QTreeWidget* SgFormat = nullptr;
    QTreeWidget* SgCos = nullptr;
    QLineEdit* TxLinI = nullptr;
    QLineEdit* TxColI = nullptr;
    QLineEdit* TxMulti = nullptr;
    QComboBox* CbImp = nullptr;
    QComboBox* CbTam = nullptr;
    QCheckBox* ChOdd = nullptr;
    QPushButton* Swatch[4] = {nullptr, nullptr, nullptr, nullptr}; // SpEvenFont, SpEvenFons, SpOddFont, SpOddFons
    QLabel* SpGim = nullptr;
    QLabel* SpGim2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody();
    void showLists(int pageRow = -1, int bodyRow = -1);
    void showSettings();
    void showSamples();
    // What the body previews show, for the element editor's previews.
    BodySamples bodySamples() const;
    void pickColour(int swatch);
    bool heldBack() const;
    void openEditor(std::optional<qint64> idAuto);
    // Back from a window opened over the sheet (the element editor, the align or copy window, the
    // delete question): the grid of the current tab takes the focus, whatever had it before.
    void backToGrid();
    FormatSheet sheet_;
    DefaultColours colours_; // offered to the next new element
    QString lastSize_;
};

// Opens the catalogue on "format.mdb" for the part the print window hands over; gives back the
// format that is to become the print window's choice.
std::optional<int> editFormats(QWidget* parent, const FormatEditing& editing);

} // namespace kta::formats
