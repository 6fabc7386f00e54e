#pragma once
// The numbers of the resource texts that printing shows or prints, with the English text as
// comment.

namespace kta::printText {

constexpr int ContestPerCategory = 92;  // Contest per category
constexpr int Contest = 478;            // Concourse
constexpr int Final = 596;              // Final
constexpr int Modified = 597;           // Modified
constexpr int Vertical = 614;           // Vertical
constexpr int NoHeader = 1044;          // No header
constexpr int NoFooter = 1046;          // No footer

// The ordinal words 1 to 20 (First ... Twentieth).
constexpr int Ordinal1 = 332;
constexpr int Ordinal2 = 333;
constexpr int Ordinal3 = 334;
constexpr int Ordinal4 = 335;
constexpr int Ordinal5 = 336;
constexpr int Ordinal6 = 337;
constexpr int Ordinal7 = 338;
constexpr int Ordinal8 = 339;
constexpr int Ordinal9 = 340;
constexpr int Ordinal10 = 986;
constexpr int Ordinal11 = 987;
constexpr int Ordinal12 = 988;
constexpr int Ordinal13 = 989;
constexpr int Ordinal14 = 990;
constexpr int Ordinal15 = 991;
constexpr int Ordinal16 = 992;
constexpr int Ordinal17 = 993;
constexpr int Ordinal18 = 994;
constexpr int Ordinal19 = 995;
constexpr int Ordinal20 = 996;

} // namespace kta::printText
