#pragma once
// Which organizer commands this computer offers (OCULTARLLISTAT), decided from its settings
// and network role without the window: the restricted mode of the setting "Ocultar", the
// role's own limits and the switches that turn single commands off. The window applies the
// result (and keeps off the commands whose window is not part of the program yet).

#include <QHash>
#include <QString>
#include <optional>

namespace kta {

struct PermissionInputs {
    bool restricted = false; // "Ocultar" switched off: the list features are not offered
    int role = 0;            // 0 no network refresh, 1 competition control, 2 results view, 3 apparatus
    bool hiHaOrdrePas = false;
    bool hiHaJurat = false;
    bool listHasRows = false;
    bool refreshOn = false; // "Actualitzar" is 1: the list's editing commands are off
    // The switches of single commands ("OcultarEntrena", "OcultarJut", "OcultarRotacio",
    // "OcultarGrup", "OcultarPenal", "OcultarSortir"): true when switched off.
    bool offEntrena = false, offJut = false, offRotacio = false, offGrup = false, offPenal = false, offSortir = false;

    // Reads "Ocultar", "Actualitzar" and the switches from the settings; the rest is the caller's.
    static PermissionInputs fromSettings(int role, bool hiHaOrdrePas, bool hiHaJurat, bool listHasRows);
};

struct Permissions {
    // Menu items (by name) and list toolbar buttons (by index) whose state is decided; the
    // others keep theirs.
    QHash<QString, bool> items;
    QHash<int, bool> buttons;
    bool switchOffLog = false;             // the score log is switched off (its item runs)
    bool switchOffClassifications = false; // the classifications are switched off
    bool listUnderNavigation = false;      // restricted without an order or jury: the entry bands stay shown
    bool focusNumberBox = false;
    // The list's editing commands, decided in full mode only: on (EditarMostrar) or off
    // (EditarOcultar) together.
    std::optional<bool> editing;
    bool mainWindowShown = true; // "OcultarSortir" hides and disables the main window

    std::optional<bool> item(const QString& name) const;
};

Permissions OCULTARLLISTAT(const PermissionInputs& in);

} // namespace kta
