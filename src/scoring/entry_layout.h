#pragma once
// The entry panel's decisions without the panel: which boxes a performance shows and where
// (by apparatus, the judges census and the jury functions typed on this computer), where the
// focus goes after a call, where Enter leads from each box, what each key does in a score box,
// and the focus state of the score entry.

#include "scoring/entry_boxes.h"
#include "scoring/station.h"

#include <QChar>
#include <array>
#include <optional>

namespace kta {

// The judges of one apparatus in the census: a D-1 judge, and how many execution judges.
struct ApparatusJury {
    bool d1 = false;
    int eJudges = 0;
};

// One row of boxes of the panel (the exercise or first vault, or the second vault).
struct PanelRow {
    bool shown = false;
    bool dColumn = false;    // the D column (the D-1 function typed here)
    bool d = false;          // the D box (D-1 judge present and the D function here)
    std::array<bool, 6> e{}; // E boxes shown (within the judges' number and typed here)
    bool eColumn = false;    // the E column (some E function typed here)
    bool penalty = false;    // the penalty column (it belongs to the D-1 function)
    bool total = false;      // the total and the E label (not where only some functions are typed)
    // Left edges of the columns in twips: the E column moves into the D column's place when D
    // is hidden, the penalty into the E column's place when no E box is typed here.
    int eLeft = 0;
    int penaltyLeft = 0;
    int totalLeft = 0;
};

struct PanelLayout {
    bool panelShown = false;         // the apparatus has a D-1 judge (else the list is used)
    std::array<bool, 6> eCaptions{}; // "E - 1" to "E - 6": every judge of the census
    bool dCaption = false;
    bool vaultCaptions = false; // "Nº 1" and "Nº 2"
    std::array<PanelRow, 2> rows;
    int picture = 0;     // apparatus picture 1 to 4, 0 none
    int listColumn = -1; // the gymnast list's column of the apparatus
};

// Column places of the panel in twips.
namespace panelplace {
constexpr int DLeft = 120;
constexpr int DWidth = 2040;
constexpr int EWidth = 5640;
constexpr int PenaltyWidth = 1095;
constexpr int TotalLeft = 8895;
} // namespace panelplace

// The layout for a performance on `aparell` (1 to 4; anything else shows no box). The second
// row is wanted on vault when the gymnast announced two vaults or the second vault already
// holds a D or a D plus E total.
PanelLayout DisposarPanellNotes(int aparell, bool secondRowWanted, const ApparatusJury& jury,
                                const StationOptions& station);

// What a panel shows of a performance, for the focus decisions.
struct PanelContent {
    PanelLayout layout;
    EntryValues values;
    int control = 0; // Control of the row shown
};

// Where the focus goes after a call: the D box (the second vault's when it is empty and the
// first is typed); where this computer types no D, the first E box shown (the second vault's
// twin when the first already holds a value).
std::optional<BoxId> focusAfterCall(const PanelContent& panel);

// Where a click on an empty part of the window sends the focus back, in the row being typed (0
// the exercise or first vault, 1 the second vault): its D box when empty, otherwise its first
// empty E box typed here (among the apparatus's judges), else its D box. Where this computer
// types no D and every E box is filled, no box (the focus stays where it is).
BoxId TORNARATXNOTES(const PanelContent& panel, int row = 0);

// Where Enter leads from a box.
struct EnterStep {
    std::optional<BoxId> focus;
    bool check = false;        // run the box's check at once
    bool openCounter = false;  // open the element counter
    bool validate = false;     // validate the score
    bool markModified = false; // the score counts as changed before validating (second press)
};
// locked: the row may not be changed here (or a results-view computer); resultsView: the
// computer's role is the results view (the counter does not open there).
EnterStep enterFrom(const BoxId& box, const PanelContent& panel, int aparell, bool locked, bool resultsView,
                    const StationOptions& station);

// What a key typed in a box does.
enum class KeyAction {
    Type,          // the character goes into the box (a comma becomes a point)
    Enter,         // Enter: see enterFrom
    Previous,      // "*": previous gymnast
    Next,          // "-": next gymnast
    Validate,      // "+": to the number box (which validates what is pending)
    NextApparatus, // "/": the gymnast's next apparatus
    Refuse,        // refused with a beep
    Permission,    // refused with the permission message (locked row)
};
struct KeyOutcome {
    KeyAction action = KeyAction::Refuse;
    QChar character; // for Type: the character that goes into the box
};
// box: D, E or Penalty (the typed boxes) or Total. text: the box's text; selectionCoversPoint:
// the selected part of the text holds its point (or the whole text is selected), so that a
// typed point replaces it.
KeyOutcome scoreKey(QChar key, BoxKind box, bool locked, const QString& text, bool selectionCoversPoint);
// The permission message (text 0861 in capitals, tab, two line breaks, text 0862).
QString permissionMessage();

// The focus state of the score entry.
enum class EstatEntrada {
    Place = 0,         // the focus is placed in the panel
    ListApparatus = 1, // the list's row changed on an apparatus column
    Activation = 2,    // the organizer was activated
    NumberBox = 3,     // the number box had the focus (or the list layout was toggled)
    ListOther = 4,     // the list's row changed on another column
};

class EntryFocus {
public:
    EstatEntrada state() const { return state_; }
    void setState(EstatEntrada s) { state_ = s; }
    bool primeraEntrada() const { return primeraEntrada_; }
    void setPrimeraEntrada(bool first) { primeraEntrada_ = first; }

    // A row change in the gymnast list, on its current column.
    void listRowChanged(int column);

    struct Placement {
        std::optional<BoxId> focus;    // the box to focus, none to leave the focus where it is
        std::optional<int> listColumn; // the list's current column to set
        // The focus was to be placed in the panel (not left where it stands): a call then takes
        // its own first box where this placement found none (no D box and no E - 1 box here).
        bool placing = false;
    };
    // SituarFocusEntrada. listMaximised: the list covers the panel; loadedApparatus: the row
    // shown; columnaAparell: the list column asked for by the last call; returnToNumber: the
    // last call was refused (the focus goes back to the number box once).
    Placement place(const PanelContent& panel, int loadedApparatus, bool listMaximised, int columnaAparell,
                    bool returnToNumber);

private:
    EstatEntrada state_ = EstatEntrada::Place;
    bool primeraEntrada_ = true;
};

} // namespace kta
