/*
 * Holds the one table of apparatus rows and looks a row up by either of its two numberings.
 */
#include "apparatus.h"

namespace kta {

const std::array<ApparatusInfo, 4>& apparatusTable()
{
    static const std::array<ApparatusInfo, 4> table{{
        {Apparatus::Vault, 1, "Salt", "TotalSalt", "RanSal", "QSal", "EquipSal", "potro.bmp", 4},
        {Apparatus::Bars, 2, "Paral-leles", "Parale", "RanPar", "QPar", "EquipPar", "Paral.bmp", 3},
        {Apparatus::Beam, 3, "Barra", "Barra", "RanBar", "QBar", "EquipBar", "Barra.bmp", 2},
        {Apparatus::Floor, 4, "Terra", "Terra", "RanTer", "QTer", "EquipTer", "Terra.bmp", 1},
    }};
    return table;
}

std::optional<ApparatusInfo> apparatusByNumber(int number)
{
    if (number < 1 || number > 4)
        return std::nullopt;
    // Works only while the rows stand in the order of their numbers.
    return apparatusTable()[static_cast<size_t>(number - 1)];
}

std::optional<ApparatusInfo> apparatusByWindowIndex(int windowIndex)
{
    if (windowIndex < 1 || windowIndex > 4)
        return std::nullopt;
    // The numberings mirror each other: window 1 gives 4, floor, and window 4 gives 1, vault.
    return apparatusByNumber(5 - windowIndex);
}

} // namespace kta
