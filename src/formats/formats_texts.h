#pragma once
// The numbers of the resource texts that the format editor shows, with the English text as
// comment.

namespace kta::formatText {

constexpr int Contest = 63;             // Competition
constexpr int Query = 64;               // Query
constexpr int Classification = 69;      // Classification
constexpr int Ok = 70;                  // O&k
constexpr int Cancel = 71;              // &Cancel
constexpr int ApplyWord = 72;           // A&pply
constexpr int CloseWord = 94;           // &Close
constexpr int ControlDelete = 96;       // Control Delete
constexpr int CategoriesWord = 99;      // Categories
constexpr int Control = 103;            // Control
constexpr int Individual = 113;         // Individual
constexpr int Gymnasts = 130;           // Gymnasts
constexpr int CopyOf = 149;             // Copy of ...
constexpr int JudgesWord = 194;         // Judges
constexpr int NumberShort = 233;        // Num.
constexpr int SureToDelete = 252;       // Are you sure you want to delete
constexpr int NewMasculine = 267;       // New
constexpr int Coaches = 270;            // Trainers
constexpr int Apparatuses = 278;        // Apparatuses
constexpr int NewFeminine = 279;        // New
constexpr int Groups = 305;             // Groups
constexpr int Schedule = 310;           // Schedule
constexpr int Teams = 353;              // Teams
constexpr int Per = 354;                // for
constexpr int OfWord = 376;             // of
constexpr int OfElided = 383;           // of ("d'" in Catalan, joined to the next word)
constexpr int Listing = 384;            // Listing
constexpr int TheFeminine = 391;        // The
constexpr int Column = 396;             // Column
constexpr int Select = 406;             // Select
constexpr int Federations = 409;        // Federations
constexpr int Modify = 410;             // Modify
constexpr int Number = 473;             // Number
constexpr int TheMasculine = 505;       // The
constexpr int Sum = 510;                // Sum
constexpr int Format = 560;             // Format
constexpr int Name = 562;               // Name
constexpr int JudgesScores = 585;       // Judges' qualifications
constexpr int ScoreSheets = 586;        // Qualifications certificate
constexpr int AllFeminine = 600;        // All
constexpr int NoneFeminine = 601;       // None
constexpr int SelectedFeminine = 602;   // Selected
constexpr int Delete = 603;             // Delete
constexpr int ElementsAccess = 604;     // Elements Access
constexpr int Close = 605;              // Close
constexpr int PagePosition = 606;       // Page Position
constexpr int PrintFormats = 607;       // Print formats
constexpr int CannotOpen = 608;         // Cannot open format
constexpr int SystemFormat = 609;       // It is a system format
constexpr int WantToSet = 610;          // Do you want to set format
constexpr int AsDefault = 611;          // as the default print format
constexpr int CannotModify = 612;       // Cannot modify format
constexpr int CannotDelete = 613;       // Cannot delete format
constexpr int Portrait = 614;           // Vertical
constexpr int Landscape = 615;          // Horizontal
constexpr int CopyFromFormat = 616;     // C&opy from format
constexpr int NumberMissing = 617;      // The format number is missing
constexpr int NameMissing = 618;        // The format name is missing
constexpr int NumberInUse = 619;        // This format number already exists or is not valid
constexpr int SourceEmpty = 620;        // The format to copy has no elements
constexpr int Element = 621;            // Element
constexpr int Align = 622;              // Align
constexpr int DocumentFormat = 623;     // Document Format
constexpr int DocumentBody = 624;       // Document Body
constexpr int Row = 625;                // Row
constexpr int Type = 626;               // Type
constexpr int Font = 627;               // Font
constexpr int Size = 628;               // Size
constexpr int Initial = 629;            // Initial
constexpr int RowsPerPage = 630;        // Rows per page
constexpr int Coordinates = 631;        // Coordinates
constexpr int Subtract = 632;           // Subtract
constexpr int Left = 640;               // Left
constexpr int Right = 641;              // Right
constexpr int CombinedPicture = 653;   // Combined Picture
constexpr int NoText = 657;             // There is no Text.
constexpr int ContestOfCompetition = 678; // Contest competition
constexpr int TeamsListing = 738;       // Listing of teams
constexpr int TeamPenalties = 741;      // Listing of team penalties
constexpr int OrderOfPassage = 754;     // Working Order
constexpr int Complete = 764;           // Complete
constexpr int Withdrawals = 817;        // Outside the competition
constexpr int CentreDocument = 939;     // Centre Document
constexpr int CentredHorizontally = 940; // Horizontal Centring
constexpr int CentredVertically = 941;  // Vertical Centring
constexpr int Up = 942;                 // Up
constexpr int Down = 943;               // Down
constexpr int AlternateColours = 1008;  // Alternate colours
constexpr int FontColour = 1009;        // Font Colour
constexpr int BackgroundColour = 1010;  // Background Colour
constexpr int Header = 1045;            // Header
constexpr int Footer = 1047;            // Footer
constexpr int Preview = 1049;           // Preview

// Texts of this library's own.
constexpr int NotSaved = 91400;         // The format could not be saved; nothing was changed.
constexpr int NotANumber = 91401;       // The value is not a number: the last valid value is kept.
constexpr int ElementUnsaved = 96600;   // The element has unsaved changes. Do you want to save them ?
constexpr int FormatUnsaved = 96601;    // The format has unsaved changes. Do you want to save them ?

} // namespace kta::formatText
