#pragma once
// The order-of-passage editor without its window: the order in memory (typed rows), the
// number box, the subdivision bookkeeping, and the commands that insert, search, delete,
// complete the rotations automatically, save into Rot and run the closing steps. The editor's
// window, the draws and the gymnast dialog all drive the same commands.

#include "passage/order_grid.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kta {

class Database;

// What the order needs of a gymnast of table gim.
struct GymnastInfo {
    QString num, name, club, category, group;
    bool noEquip = false;
};

// The gymnasts of table gim by number, read in one go.
class GymnastIndex {
public:
    static GymnastIndex read(Database& db);
    // The gymnast whose Dorsal the text is (a whole number); none otherwise.
    std::optional<GymnastInfo> find(const QString& number) const;
    int size() const { return static_cast<int>(byNumber_.size()); }

private:
    QHash<qint64, GymnastInfo> byNumber_;
};

// One entry of a list carried from one rotation to the next.
struct CarriedEntry {
    QString num; // empty or "0": a row without a number
    QString club;
    bool noEquip = false;
    QString category, group;
};

// Turns a carried list by one place: individual mode moves each entry up one place (the first
// goes last), team mode moves whole entries until a whole team (or one gymnast out of team
// results) went to the end. An entry moves with its own club, category and group.
void turnCarriedList(std::vector<CarriedEntry>& list, bool teamMode);

class OrderEditor {
public:
    // --- Opening and the grid ---
    // Opens on the competition, which must outlive the editor: the competition type (an empty
    // TipusRot becomes 1), the subdivisions still free and the order stored in Rot.
    void open(Database& db);
    Database* database() const { return db_; }

    const OrderRows& rows() const { return rows_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const OrderRow& row(int r) const { return rows_.at(static_cast<size_t>(r)); }
    int currentRow() const { return current_; }
    void setCurrentRow(int r);
    // The current row moves to r as the grid's own moves do: the number box shows the number of
    // the gymnast of that row, and is emptied on any other row.
    void moveTo(int r);
    // Replaces the whole grid (tests, and the callers that build an order from nothing).
    void setRows(OrderRows rows, int current = -1);

    // The number box: the number to insert or search.
    QString TxNum;
    int ControlGravar = 0;
    int RotacionsPendents = 0;
    int NumSubdivisions = 0;
    // Set by a draw that built the first rotations; the editor then offers the completion.
    int CompletarRotacions = 0;
    // Set by a draw whose user agreed to lose the results: the gymnasts' results are cleared
    // by the next save, together with the new order.
    bool clearResultsOnSave = false;
    // While a draw of a team competition without an automatic order runs, an inserted gymnast
    // leaves only her club, category and group: a place for a gymnast of her club.
    bool insertTeamSlots = false;

    // Told the share done (0 to 100) while a save, an automatic completion or a draw runs, so
    // that a window can show it; a callback must not change the editor.
    std::function<void(int percent)> progress;
    // Told when the automatic completion has put the number box back as it was before the run,
    // before it asks whether to save: a window shows the rows and the box again, the box focused
    // with its text selected.
    std::function<void()> numberBoxRestored;

    // The subdivisions the grid does not use yet, in numeric order (the subdivision chooser).
    const QList<int>& freeSubdivisions() const { return freeSubdivisions_; }
    bool teamMode() const { return teamMode_; }
    // The competition type (OpTipus): false for single gymnasts. A team order is refused while
    // some gymnast has no club; true when the type is the one asked for.
    bool setTeamMode(bool team);

    // The gymnasts come from gim, read at the start of every command; tests may put another
    // source in place.
    void setGymnastSource(std::function<std::optional<GymnastInfo>(const QString&)> source);

    // --- Commands ---
    // The insert toolbar: 1 insert the gymnast of TxNum, 3 search, 6 to 9 and 11, 12 the list
    // headers (list code + 5, rest lists code + 6). Other buttons do nothing here.
    void BtNum_ButtonClick(int button);
    bool insertGymnast();
    void insertListHeader(int code);
    bool search();
    // Inserts subdivision n's header (and the header of its rotation 1).
    void CbSub_Click(int subdivision);
    // Inserts the header of rotation n below the current row.
    void CbRot_Click(int rotation);
    // The rotation the rotation chooser shows (1 to 6): the one last inserted by it, back to the
    // first whenever a new subdivision gets the header of its rotation 1.
    int rotationChoice() const { return rotationChoice_; }
    // Deletes the current row, and for a header on request its elements.
    void EsborrarElement();
    // Empties the grid and offers the twenty subdivisions again (the new-order command).
    void clear();
    // Completes every subdivision's rotations from its first rotation.
    void RotarNouAutomatic();
    // Writes the grid into Rot, as one transaction; false when refused or failed. Performances
    // with results whose gymnast has no place in the grid are kept after their own list (after
    // the others when the grid no longer has it), and their number is told after the save.
    bool GravarOrdreDePas();
    // How many performances with results the last save kept without a place.
    int resultsWithoutPlace() const { return resultsWithoutPlace_; }
    // The save button: saves when the grid changed.
    bool saveIfChanged();

    // --- Closing ---
    // The editor's closing: the questions (save, completion), the rests marked performed,
    // the subdivisions of Rot renumbered when subdivision 0 is stored beside others.
    void closeSteps();
    // The closing's work on the stored order alone (rests performed, subdivisions renumbered),
    // for a window that closes over the order without a loaded editor.
    static void closeOrder(Database& db);

    // The grid and its bookkeeping, to be put back when a composite change must not happen.
    struct Snapshot {
        OrderRows rows;
        int current = -1;
        QList<int> free;
        int subdivisions = 0;
        int changed = 0;
    };
    Snapshot snapshot() const { return {rows_, current_, freeSubdivisions_, NumSubdivisions, ControlGravar}; }
    void restore(const Snapshot& s);

    // --- Used by the placement of one gymnast ---
    void InserirFila();
    void EsborrarFila();
    // Appends a row at the end and makes it current.
    void appendRow(const OrderRow& row);
    // Inserts a row below the current one (at the top of an empty grid) and makes it current.
    void insertRowBelow(const OrderRow& row);

    // The gymnast as the editor knows her (from gim).
    std::optional<GymnastInfo> gymnast(const QString& number) const;
    // Reads gim again for the commands that follow.
    void refreshGymnasts();

private:
    struct ListEntry {
        int code;
        int list; // the work list now under this header
    };
    void CarregarOrdreDePas();
    // An empty grid gets the header of its first free subdivision and of its rotation 1.
    void startFirstSubdivision();
    void OmplirSubdivisions();
    void giveBackSubdivision(int subdivision);
    void deleteWithElements();
    bool endsElements(OrderRowKind header, const OrderRow& row) const;
    void runCompletion();
    void RotarComrovarDescans();
    void RotarGrids();
    void RotarInsertar();
    void insertCarried(const CarriedEntry& e);
    void reportProgress(qint64 done, qint64 total) const;

    Database* db_ = nullptr;
    OrderRows rows_;
    int current_ = -1;
    QList<int> freeSubdivisions_;
    bool teamMode_ = false;
    bool EsborratAutomatic = false;
    int rotationChoice_ = 1;
    std::function<std::optional<GymnastInfo>(const QString&)> source_;
    std::optional<GymnastIndex> index_;

    // Work state of the automatic completion.
    std::vector<ListEntry> LlistaAparells;
    std::map<int, std::vector<CarriedEntry>> GrupAparell;
    int LlistaDescans1 = 0;
    int LlistaDescans2 = 0;
    int RotacioActual = 0;
    mutable int lastPercent_ = -1;
    int resultsWithoutPlace_ = 0;
};

// The results columns of a Rot row that the save carries over (the second-vault ones only
// for vault rows).
const QStringList& carriedResultFields();
const QStringList& carriedSecondVaultFields();

} // namespace kta
