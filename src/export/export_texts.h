#pragma once
// The numbers of the resource texts that the export shows, with the English text as comment.

namespace kta::exportText {

constexpr int IndividualRanking = 16; // &Individual Classification
constexpr int TeamRanking = 17;       // Classification for &Teams
constexpr int ReservedName = 29;      // SYSTEM KEY WORD WHICH CANNOT BE USED
constexpr int Files = 27;             // Files
constexpr int FileName = 34;          // File Name
constexpr int AlreadyExists = 35;     // " already exists."
constexpr int ReplaceIt = 36;         // Do you want to replace it ?
constexpr int SaveAs = 47;            // Save competition as
constexpr int TheCompetition = 49;    // The Competition
constexpr int Competition = 63;       // Competition
constexpr int Floor = 65;             // Floor
constexpr int Beam = 66;              // Beam
constexpr int Bars = 67;              // Bars
constexpr int Vault = 68;             // Vault
constexpr int Classification = 69;    // Classification
constexpr int Category = 93;          // Category
constexpr int Close = 94;             // &Close
constexpr int Control = 103;          // Control
constexpr int Individual = 113;       // Individual
constexpr int Team = 117;             // Team
constexpr int Ranking = 119;          // Ranking
constexpr int Points = 123;           // Points
constexpr int Total = 125;            // Total
constexpr int Gymnasts = 130;         // Gymnasts
constexpr int Gymnast = 143;          // Gymnast
constexpr int Withdrawals = 215;      // &Outside
constexpr int GymnastName = 232;      // Name of gymnast
constexpr int Number = 233;           // Num.
constexpr int BirthDate = 234;        // Date of birth
constexpr int Federation = 268;       // Federation
constexpr int Initials = 269;         // Initials
constexpr int Coaches = 270;          // Trainers
constexpr int Apparatuses = 278;      // Apparatuses
constexpr int Judges = 283;           // judges
constexpr int Timetable = 310;        // Schedule
constexpr int Rotation = 318;         // Rotation
constexpr int Subdivision = 319;      // Subdivision
constexpr int FirstOrdinal = 332;     // First (333 to 340: Second to Ninth)
constexpr int Teams = 353;            // Teams
constexpr int For = 354;              // for
constexpr int Code = 419;             // Code
constexpr int FirstRest = 431;        // First
constexpr int SecondRest = 432;       // Second
constexpr int Export = 466;           // Export
constexpr int FileOpen = 467;         // This file is open and cannot be replaced.
constexpr int ProgramFile = 476;      // THIS FILE IS A COMPETITION OR QUERY AND CANNOT BE REPLACED.
constexpr int BibNumber = 696;        // Number
constexpr int WorkingOrder = 754;     // Working Order
constexpr int WarmUpTime = 756;       // Warm-up Schedule
constexpr int CompetitionTime = 757;  // Competition Schedule
constexpr int Rest = 758;             // Rest
constexpr int CoachName = 781;        // Trainer name
constexpr int CompetitionWithdrawals = 817; // Withdrawals of the competition

// Texts of this program's own.
constexpr int SnapshotFailed = 90600; // The open file could not be read for the export; nothing was written.
constexpr int CopyFailed = 90601;     // The copy could not be made; nothing was written.
constexpr int FolderNotWritable = 90603; // The file %1 could not be written: check that its folder exists and can be written.
constexpr int RanksNotUpToDate = 90602; // The rankings of the open file could not be brought up to date for the export; ...

} // namespace kta::exportText
