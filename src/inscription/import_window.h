#pragma once
// Importar: the import of gymnasts from another database file into the open competition (the
// source, its table and the mapping of its columns, the order of the new numbers), and
// ImportarBus, the resolution of an imported gymnast against the master list.

#include "inscription/import_run.h"
#include "inscription/import_source.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kta {

class Importar : public QDialog {
    Q_OBJECT
public:
    explicit Importar(QWidget* parent = nullptr);
    ~Importar() override;

    // Opens a file as the source (what "Examinar" does with the file chosen).
    void openSource(const QString& path);
    // TancarBaseDades: the window without a source.
    void TancarBaseDades();
    // Maps a table of the list.
    void chooseTable(int index);
    // The run ("Importar").
    ImportRunResult importNow();

    ImportSource& source() { return source_; }
    // Gymnasts were added in this window, and the organizer's order key for their numbers.
    bool added() const { return added_; }
    // A run read rows of its source (whether or not any was inscribed): the organizer's list is
    // numbered again in its order.
    bool rowsRead() const { return rowsRead_; }
    QString orderKey() const { return orderKey_; }

    QLabel* LbFitxer = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LbTaula = nullptr;
    QComboBox* CbTaula = nullptr;
    std::array<QLabel*, ImportFieldCount> LbCamp{};
    std::array<QComboBox*, ImportFieldCount> CbCamp{};
    std::array<QRadioButton*, 4> OpOrdre{};
    QPushButton* BtImportar = nullptr;
    QPushButton* BtExaminar = nullptr;
    QPushButton* BtOpcions = nullptr;
    QPushButton* BtSortir = nullptr;

protected:
    void done(int result) override;

private:
    void browse();
    // Where the focus goes when the window is active again: "Examinar" without a table, else
    // "Importar" while it can run, else the table list.
    QWidget* activationFocus() const;
    void showSource();
    void showMapping();
    void fieldChosen(int field, int index);
    int order() const;

    ImportSource source_;
    QString startFolder_;
    bool added_ = false;
    bool rowsRead_ = false;
    QString orderKey_;
    // A press of "Importar" that took the focus from the table list mapped the table reached
    // there; that press shows the mapping and imports nothing.
    bool mappedByPress_ = false;
    bool pressShowsMapping_ = false;
};

// The label of a mapping row: its caption in upper case between square brackets, with its
// access key.
QString mappingLabel(int field, int language = 0);

class ImportarBus : public QDialog {
    Q_OBJECT
public:
    explicit ImportarBus(ResolutionView& view, QWidget* parent = nullptr);

    QLabel* LbEti = nullptr;
    QLabel* LbInscrita = nullptr;
    QLabel* LbBus = nullptr;
    QLabel* LbLlistat = nullptr;
    QListWidget* LsGim = nullptr;
    std::array<QRadioButton*, ResolutionOptionCount> OpBus{};
    QCheckBox* ChBus = nullptr;
    QPushButton* BtAceptar = nullptr;

protected:
    void reject() override; // the button is the only way out
    void accept() override;

private:
    void candidateChosen(int row);
    void showChoice();

    ResolutionView& view_;
};

} // namespace kta
