/*
 * Turns stored switches and the state of the competition into a set of decisions about which menu
 * items and toolbar buttons are enabled. The settings are read once into a plain input struct, and
 * the rules then work from that struct alone, so the same inputs give the same result. Decisions
 * are keyed by menu item name and by button number, with a few flags beside them for effects that
 * are not a single item. An item the rules do not mention stays out of the map, which is different
 * from being disabled.
 */
#include "organizer/menu_permissions.h"

#include "common/score.h"
#include "common/settings.h"
#include "scoring/station.h"

namespace kta {

namespace {

const QString Section = QStringLiteral("LlistatCompe");

bool off(const char* key) { return settingSwitchedOff(Settings::get(Section, QString::fromLatin1(key))); }

} // namespace

PermissionInputs PermissionInputs::fromSettings(int role, bool hiHaOrdrePas, bool hiHaJurat, bool listHasRows)
{
    PermissionInputs in;
    in.restricted = off("Ocultar");
    in.role = role;
    in.hiHaOrdrePas = hiHaOrdrePas;
    in.hiHaJurat = hiHaJurat;
    in.listHasRows = listHasRows;
    // Only a value that reads as exactly 1 turns this on; 0 or 2 leaves it off.
    in.refreshOn = valOf(Settings::get(Section, QStringLiteral("Actualitzar"))) == 1.0;
    in.offEntrena = off("OcultarEntrena");
    in.offJut = off("OcultarJut");
    in.offRotacio = off("OcultarRotacio");
    in.offGrup = off("OcultarGrup");
    in.offPenal = off("OcultarPenal");
    in.offSortir = off("OcultarSortir");
    return in;
}

// Keeps "disabled" (false) apart from "not decided" (nullopt), so callers must test for a value
// before using it.
std::optional<bool> Permissions::item(const QString& name) const
{
    const auto it = items.constFind(name);
    if (it == items.constEnd())
        return std::nullopt;
    return it.value();
}

Permissions OCULTARLLISTAT(const PermissionInputs& in)
{
    Permissions p;
    // A button of 0 marks a menu item without a toolbar button, and records the item alone.
    auto set = [&p](const char* item, int button, bool enabled) {
        if (item)
            p.items.insert(QString::fromLatin1(item), enabled);
        if (button > 0)
            p.buttons.insert(button, enabled);
    };
    const bool orderAndJury = in.hiHaOrdrePas && in.hiHaJurat;
    const char* orders[] = {"MnuOpcionsOrdre1", "MnuOpcionsOrdre2", "MnuOpcionsOrdre3",
                            "MnuOpcionsOrdre4", "MnuOpcionsOrdre5", "MnuOpcionsOrdre6"};

    if (in.restricted) {
        set("MnuEditarNoEquip", 0, false);
        set("MnuEditar2Salts", 0, false);
        set("MnuEditarAfegir", 1, false);
        set("MnuEditarEditar", 2, false);
        set("MnuEditarEsborrar", 3, false);
        set("MnuFitxerImprimir", 26, false);
        set("MnuFitxerImportar", 0, false);
        set("MnuEditarRenumerar", 0, false);
        set("MnuBlocAfegir", 23, false);
        set("MnuBlocVisual", 24, false);
        set("MnuOpcionsCol", 14, false);
        set("MnuOpcionsSeleccio", 13, false);
        p.switchOffLog = true;
        set("MnuOpcionsRot", 0, false);
        // Role 0 matches neither branch, so MnuFitxerVeri and MnuOpcionsClas get no entry here.
        if (in.role == 2) {
            set("MnuFitxerVeri", 0, false);
        } else if (in.role == 1 || in.role == 3) {
            set("MnuFitxerVeri", 0, true);
            p.switchOffClassifications = true;
            set("MnuOpcionsClas", 0, false);
        }
        set("MnuOpcionsTasques", 27, false);
        // The six orders take consecutive buttons: i = 0 gives 16, i = 5 gives 21.
        for (int i = 0; i < 6; ++i)
            set(orders[i], 16 + i, false);
        // Lacking either the order or the jury is enough to disable button 11; with both, it gets
        // no entry.
        if (!orderAndJury) {
            p.listUnderNavigation = true;
            set("MnuOpcionsLlistat", 11, false);
        }
        p.focusNumberBox = true;
    } else {
        const bool mainOrAlone = in.role == 0 || in.role == 1;
        set("MnuEditar2Salts", 0, mainOrAlone);
        set("MnuEditarNoEquip", 0, mainOrAlone);
        set("MnuFitxerVeri", 0, in.role != 2);
        set("MnuEditarAfegir", 1, true);
        set("MnuEditarEditar", 2, true);
        set("MnuEditarEsborrar", 3, true);
        set("MnuFitxerImprimir", 26, true);
        set("MnuFitxerImportar", 0, in.role != 2 && in.role != 3);
        set("MnuEditarRenumerar", 0, true);
        set("MnuBlocAfegir", 23, true);
        set("MnuBlocVisual", 24, true);
        set("MnuOpcionsCol", 14, true);
        set("MnuOpcionsSeleccio", 13, true);
        // Without both, the item is left undecided rather than disabled.
        if (orderAndJury)
            set("MnuOpcionsRot", 0, true);
        set("MnuOpcionsClas", 0, true);
        for (int i = 0; i < 6; ++i)
            set(orders[i], 16 + i, true);
        set("MnuOpcionsTasques", 27, true);
        // Following a shared competition, the gymnasts are edited on the controlling computer only.
        p.editing = !in.refreshOn;
    }

    set("MnuFitxerEntrena", 5, !in.offEntrena);
    set("MnuFitxerJutges", 6, !in.offJut);
    set("MnuFitxerRotacio", 7, !in.offRotacio && in.listHasRows);
    set("MnuFitxerGrups", 8, !in.offGrup);
    set("MnuFitxerPenal", 9, !in.offPenal);
    set("MnuFitxerSortir", 29, !in.offSortir);
    // Set after both branches, so it holds whether restricted or not; the switch that disables
    // button 29 also clears this flag.
    p.mainWindowShown = !in.offSortir;
    return p;
}

} // namespace kta
