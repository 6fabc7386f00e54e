#pragma once
// The numbered texts of the display's resources windows and of the import of a display
// database (resources/texts.tsv), named by their English wording.

namespace kta::restext {

constexpr int FileWord = 4;            // "&File"
constexpr int Nothing = 8;             // "(None)"
constexpr int VaultRanking = 12;       // "&Vault Classification"
constexpr int BarsRanking = 13;        // "B&ars Classification"
constexpr int BeamRanking = 14;        // "&Beam Classification"
constexpr int FloorRanking = 15;       // "&Floor Classification"
constexpr int IndividualRanking = 16;  // "&Individual Classification"
constexpr int TeamRanking = 17;        // "Classification for &Teams"
constexpr int Files = 27;              // "Files"
constexpr int AlreadyExists = 35;      // " already exists."
constexpr int OpenTitle = 53;          // "Open Competition or Query"
constexpr int Ok = 70;                 // "O&k"
constexpr int Delete = 95;             // "&Delete"
constexpr int DeleteTitle = 96;        // "Control Delete"
constexpr int Control = 103;           // "Control"
constexpr int NameTitle = 191;         // "Control of Name"
constexpr int Exit = 198;              // "E&xit"
constexpr int SureToDelete = 252;      // "Are you sure you want to delete"
constexpr int New = 267;               // "New"
constexpr int Modify = 410;            // "Modify"
constexpr int FormatWord = 560;        // "Format"
constexpr int Name = 562;              // "Name"
constexpr int Type = 626;              // "Type"
constexpr int ImportWord = 783;        // "Import"
constexpr int Pictures = 883;          // "Pictures"
constexpr int Video = 884;             // "Video"
constexpr int Key = 885;               // "Key"
constexpr int Link = 886;              // "Link"
constexpr int FullScreen = 887;        // "Full screen"
constexpr int ChangeDisplaySettings = 1022; // "Are you sure you want to change the Screen configuration?"
constexpr int ImportMedia = 1023;      // import the video and picture files of the new display settings?
constexpr int ImportFailed = 1024;     // "Unable to import data. The file Screen.mdb is open or damaged."
constexpr int ResourceNotSaved = 92600;   // "The resource could not be saved."
constexpr int ResourceNotDeleted = 92601; // "The resource could not be deleted."

} // namespace kta::restext
