#pragma once
// The four apparatus and every numbering the program uses for them. Stored data numbers
// them 1 vault, 2 uneven bars, 3 beam, 4 floor; 5 and 6 are the rest lists of the order
// of passage. The apparatus ranking windows count the other way (1 floor ... 4 vault).

#include <QString>
#include <array>
#include <optional>

namespace kta {

enum class Apparatus { Vault = 1, Bars = 2, Beam = 3, Floor = 4 };

struct ApparatusInfo {
    Apparatus apparatus;
    int number;            // 1 to 4 in stored data (Rot.Aparell)
    const char* name;      // the stored Catalan name: "Salt", "Paral-leles", "Barra", "Terra"
    const char* resultField; // gim field of the apparatus result
    const char* rankField;   // gim rank field
    const char* qualifiedField; // gim finalist mark
    const char* teamField;      // gim team value of the apparatus
    const char* picture;        // picture beside the program
    int windowIndex;            // index of the apparatus ranking window (1 floor ... 4 vault)
};

// Rows for the numbers 1 to 4.
const std::array<ApparatusInfo, 4>& apparatusTable();
// The row of a stored number 1 to 4; nothing for any other number.
std::optional<ApparatusInfo> apparatusByNumber(int number);
std::optional<ApparatusInfo> apparatusByWindowIndex(int windowIndex);

constexpr int RestList1 = 5;
constexpr int RestList2 = 6;

// The second vault's fields in the gymnast's row.
inline constexpr const char* SecondVaultResultField = "TotalSalt2";
inline constexpr const char* SecondVaultRankField = "RanSal2";
inline constexpr const char* SecondVaultQualifiedField = "QSal2";
inline constexpr const char* SecondVaultPicture = "potro2.bmp";

} // namespace kta
