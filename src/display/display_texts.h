#pragma once
// The numbered texts the public display shows (resources/texts.tsv), named by their English
// wording.

namespace kta::dtext {

constexpr int AllCategories = 9;     // "(All)"
constexpr int Vault = 68;            // "Vault"
constexpr int Classification = 69;   // "Classification"
constexpr int SubdivisionSuffix = 260; // "ª SUBDIVISION"
constexpr int RotationSuffix = 265;  // "ª ROTATION"
constexpr int First = 332;           // "First" (the ordinals run on to 340, "Ninth")
constexpr int Ninth = 340;           // "Ninth"
constexpr int Final = 596;           // "Final"

// The keyboard help.
constexpr int Category = 93;         // "Category"
constexpr int Gymnast = 143;         // "Gymnast"
constexpr int VaultClassification = 12;      // "&Vault Classification" (13 bars, 14 beam, 15 floor)
constexpr int IndividualClassification = 16; // "&Individual Classification"
constexpr int TeamClassification = 17;       // "Classification for &Teams"
constexpr int Options = 22;          // "&Options"
// Where the extended-desktop option is.
constexpr int Control = 103;         // "Control"
constexpr int GeneralTab = 73;       // "&General"
constexpr int View = 203;            // "&View"
constexpr int ExtendedDesktop = 932; // "TV / Monitor on an extended desktop."
constexpr int ExtendedDesktopNote = 97600; // "A second monitor is connected, but the public display opens ..."
constexpr int Previous = 525;        // "Previous"
constexpr int Next = 526;            // "Next"
constexpr int JudgesScores = 585;    // "Judges' qualifications"
constexpr int Close = 605;           // "Close"
constexpr int Number = 696;          // "Number"
constexpr int Apparatus = 753;       // "Apparatus"
constexpr int Help = 871;            // "Help"
constexpr int KeyboardFunctions = 872; // "Keyboard Functions"
constexpr int Search = 873;          // "Search"
constexpr int ProgrammableKeys = 874; // "Programmable Keys"
constexpr int Classifications = 875; // "Classification"
constexpr int Last = 876;            // "Last"
constexpr int PreviousPage = 877;    // "Previous Page"
constexpr int NextPage = 878;        // "Next Page"
constexpr int Show = 879;            // "Show"
constexpr int Automatic = 880;       // "Automatic"
constexpr int HomeKey = 881;         // "Home"
constexpr int BlackScreen = 889;     // "Black Screen"
constexpr int LeaveHelp = 890;       // "Space Key : Leave the Help"

} // namespace kta::dtext
