#pragma once
// What the organizer reads from the settings store ("LlistatCompe" and "Pantalla") at every
// activation: this computer's network role, the jury functions it enters, the timers'
// interval, the scoring behaviour and the apparatus handled here; the switches that turn
// commands off; the defaults written at opening; the list's stored widths and row height.
// Nothing here touches a window.

#include <QString>
#include <array>

namespace kta {

// The switch settings of the organizer: a command or apparatus is off when its setting is
// present and its numeric value is 0; missing or any other value leaves it on.
bool switchedOff(const QString& key);
// The same for a value already read.
bool switchedOffValue(const QString& value);

// Jury mode of this computer: 0 enters every function, 1 the D-1 judge's computer (values of
// other functions may come from other computers), 2 the functions are split.
struct JuryFunctions {
    int mode = 0;
    bool d1 = true;
    std::array<bool, 6> e{true, true, true, true, true, true};
};

struct OrganizerSettings {
    int role = 0;               // RolTerminal 0 to 3; -1 for a "Terminal" outside 0 to 3
    JuryFunctions jury;
    int intervalSeconds = 5;    // "ActualitzarIntervar"
    int intervalMs() const { return intervalSeconds * 1000; }
    int segonsTimeGo = 30;      // "Pantalla" "IntervalTimeGo"
    int tempsCrono = 30;        // "Pantalla" "IntervalCrono"
    bool bloqueigNotes = false; // "NoModificarNotes"
    bool convertirDeduccio = true;
    bool mostrarPanel = false;  // "Panel"
    bool solicitarVerificar = false;
    bool escriptoriEstes = false; // "Monitor"
    // Hidden apparatus of this computer: index 0 vault, 1 bars, 2 beam, 3 floor.
    std::array<bool, 4> hidden{};

    // Reads every value. codi2005 forces the deduction conversion off; a network type of 2
    // or more forces the verification question off.
    static OrganizerSettings read(bool codi2005, double networkType);
};

// The network role alone (the role table): 0 without refresh, 1 competition control, 2 results
// view, 3 apparatus computer; -1 for a "Terminal" value outside 0 to 3 with the refresh on.
int readRole();
JuryFunctions readJuryFunctions();
// "LlistatCompe" "ActualitzarIntervar", the seconds between two refreshes of the windows that
// follow a shared competition: the number rounded to whole seconds; empty, not a number, 0 or
// less gives 5; at most the longest wait a timer takes (2147483 seconds), so that its
// milliseconds always fit.
int intervalFromText(const QString& text);
// The same interval in a timer's milliseconds: every window that follows the store reads it
// here.
int intervalMsFromText(const QString& text);
// "Pantalla" seconds: empty gives 30; otherwise the number rounded.
int secondsOr30(const QString& text);

// What the activation does with the network timers and the network toolbar for a role.
struct NetworkPlan {
    int timer3Ms = 0;            // the change detector
    int tabletsMs = 0;           // TmMobil (when the web service is not started here)
    bool juryTimer = false;      // TmFun starts with the interval
    bool refreshAndRemember = false; // TimerRefresh, then remember the pending performances
    bool forgetPending = false;  // the work grid is emptied
    bool startWebService = false;
    bool localOn = false;        // "PC" pressed
    bool webButtons = false;     // "SW" and the web-service buttons shown (width 4920)
    bool webButtonsEnabled = false; // "Exp", "Imp", "Kil", "Des" enabled (role 0 shows them disabled)
    bool optionButtons = true;   // "Op" and "Us" shown
    bool keepPrevious = false;   // a role outside 0 to 3: everything stays as it was
};
NetworkPlan networkPlan(int role, double networkType, int juryMode, int intervalMs);

// Should the closing recompute the ranks? Roles 1 and 2 always unless scores are locked;
// role 3 never; locked scores never; role 0 only after results changed here.
bool closingRecomputes(int role, bool bloqueigNotes, bool resultsChanged);

// Settings written at opening when they are missing: "Ocultar" "1", "ControlTareas" "True",
// "Classificacions" "False". A present value is never changed.
void writeMissingDefaults();

// The stored geometry of the list: the twelve column widths and the row height, in twips.
struct ListGeometry {
    static constexpr int Columns = 12;
    // "WNom" ... "WTot"
    static const std::array<const char*, Columns> widthKeys;
    static const std::array<int, Columns> smallest;
    static const std::array<int, Columns> designed;
    std::array<int, Columns> widths{};
    int rowHeight = 0; // 0: the designed height

    // Missing keys give the designed widths (3000 for the name); values below the smallest
    // width give the smallest.
    static ListGeometry read();
    static int readRowHeight(); // 0 when missing; at least 240
    // Widths as numbers, "RowH" as a whole number.
    static void write(const std::array<double, Columns>& widthsTwips, double rowHeightTwips);
};

} // namespace kta
