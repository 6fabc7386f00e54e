#pragma once
// The numbered texts of the display layout editor and its monitor test (resources/texts.tsv),
// named by their English wording.

namespace kta::detext {

constexpr int Options = 22;            // "&Options" (the organizer's menu item, the window's caption)
constexpr int VaultWord = 68;          // "Vault"
constexpr int Ok = 70;                 // "O&k"
constexpr int Cancel = 71;             // "&Cancel"
constexpr int GeneralTab = 73;         // "&General"
constexpr int Close = 94;              // "&Close"
constexpr int Control = 103;           // "Control"
constexpr int TeamWord = 117;          // "Team"
constexpr int ResultsWord = 118;       // "Results"
constexpr int RankWord = 119;          // "Ranking"
constexpr int FactoryLayout = 404;     // "&Default"
constexpr int AndWord = 445;           // "and"
constexpr int PenaltyWord = 474;       // "Penalty"
constexpr int ScoreWord = 511;         // "Value"
constexpr int SaveWord = 523;          // "Save"
constexpr int NameWord = 562;          // "Name"
constexpr int FinalWord = 596;         // "Final"
constexpr int LineWord = 655;          // "Line"
constexpr int ApparatusWord = 753;     // "Apparatus"
constexpr int PicturesWord = 883;      // "Pictures"
constexpr int VideoWord = 884;         // "Video"
constexpr int AverageWord = 931;       // "Average"
constexpr int ScoreboardWord = 936;    // "Panel"
constexpr int ElementsWord = 944;      // "Elements"
constexpr int ApplyWord = 945;         // "Apply"
constexpr int FlagsWord = 1007;        // "Flags"
constexpr int BackgroundColour = 1010; // "Background Colour"
constexpr int MonitorsWord = 1015;     // "Monitors"
constexpr int Correct = 1016;          // "It is correct"
constexpr int NotCorrect = 1017;       // "It is not correct"
constexpr int SecondOnTheLeft = 1018;  // "The secondary monitor is to the left of the main one."
constexpr int SecondOnTheRight = 1019; // "The secondary monitor is to the right of the main one."
constexpr int ExtendToTheRight = 1020; // set the computer's monitor as main, extend to the right
constexpr int ChangeScreenLayout = 1022; // "Are you sure you want to change the Screen configuration?"
constexpr int RestartAfterChange = 1025; // close and reopen the program after a change

constexpr int WholeNumberNeeded = 92500;  // "The row «%1» needs a whole number in «%2»."
constexpr int FontSizeAtLeastOne = 92501; // "The font size of the row «%1» must be at least 1."
constexpr int LayoutNotSaved = 92502;     // "The screen layout could not be saved: %1"

} // namespace kta::detext
