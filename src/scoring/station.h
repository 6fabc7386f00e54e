#pragma once
// What this computer does at the scoring table, as the organizer reads it from the settings
// ("LlistatCompe") each time it becomes active: its network role, the jury functions typed
// here, the apparatus handled here and the scoring behaviour switches.

#include <QString>
#include <array>

namespace kta {

struct ProgramState;

struct StationOptions {
    // 0 no network refresh, 1 competition control, 2 results view, 3 apparatus computer.
    int rolTerminal = 0;
    // 0 every jury function typed here; 1 the D-1 judge's computer (types and validates every
    // box); 2 the functions are split over several computers and only those below are typed here.
    int modeJurat = 0;
    bool funcioD1 = true;
    std::array<bool, 6> funcioE{true, true, true, true, true, true};

    // Apparatus hidden on this computer, by stored number (index 0 unused).
    std::array<bool, 5> ocult{};

    bool bloqueigNotes = false;      // validated scores may not be changed here
    bool convertirDeduccio = true;   // typed E values are deductions to convert into scores
    bool mostrarPanel = false;       // validated scores go to the public display
    bool solicitarVerificar = false; // ask before each validation
    bool escriptoriEstes = false;    // the display has a monitor of its own
    bool pasarOrdrePas = false;      // automatic pass to the next performance
    bool registreNotes = false;      // the score log is shown
    // The local-network refresh is on (the network toolbar's "PC" button pressed): results
    // are shared and the ranks follow each validation.
    bool xarxaLocal = false;

    bool anyHidden() const { return ocult[1] || ocult[2] || ocult[3] || ocult[4]; }
    bool hidden(int aparell) const { return aparell >= 1 && aparell <= 4 && ocult[static_cast<size_t>(aparell)]; }
    // The apparatus of the four that are not hidden, in stored order.
    std::array<bool, 5> handled() const;
    // The entry panel's boxes are always locked (a results-view computer).
    bool readOnly() const { return rolTerminal == 2; }

    // Reads the options from the settings store; the network type and the older code of
    // points come from the open competition (Solicitar is off from network type 2 on,
    // ConvertDeduccio off under the older code).
    static StationOptions fromSettings(const ProgramState& state);
};

// This computer's share of the jury from the settings "TotJurat" and "D1V": 0 the whole jury
// ("TotJurat" missing or 1, or "D1V" missing), 1 the D-1 judge's computer ("D1V" 1), 2 only
// the functions ticked here.
int ModeJurat(const QString& totJurat, const QString& d1v);

// A switch setting of the organizer: off when the value is present and reads as the number 0.
bool settingSwitchedOff(const QString& value);

} // namespace kta
