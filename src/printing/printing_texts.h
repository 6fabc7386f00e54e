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

// Selections and summary labels.
constexpr int AllCategoriesEntry = 9;   // (All)  (the category chooser's entry)
constexpr int AllClubsEntry = 10;       // (All)  (the club chooser's entry)
constexpr int Floor = 65;               // Floor
constexpr int Beam = 66;                // Beam
constexpr int Bars = 67;                // Bars
constexpr int Vault = 68;               // Vault
constexpr int Classification = 69;      // Classification
constexpr int TotalGymnasts = 91;       // The total of gymnasts is :
constexpr int Category = 93;            // Category
constexpr int AllCategories = 114;      // All the categories
constexpr int CategoryColon = 115;      // Category
constexpr int AllTeams = 116;           // All the teams
constexpr int TeamColon = 117;          // Team
constexpr int TeamsAreOf = 129;         // The teams are of
constexpr int Gymnasts = 130;           // Gymnasts
constexpr int Competing = 131;          // Compete
constexpr int Counting = 132;           // Enter the
constexpr int BestScores = 133;         // best scores
constexpr int NoSubdivisions = 256;     // There are no subdivisions
constexpr int NoRotations = 261;        // There are no rotations
constexpr int Rotation = 318;           // Rotation
constexpr int Subdivision = 319;        // Subdivision
constexpr int Per = 354;                // per

// The timetable printout.
constexpr int Schedule = 310;           // Schedule
constexpr int Complete = 764;           // Complete
constexpr int WarmUpHour = 394;         // S.Warm-up
constexpr int Parade = 999;             // Parade
constexpr int Awards = 1000;            // Awards

// The print window.
constexpr int PrintCommand = 6;         // &Print
constexpr int IndividualRankingCmd = 16; // &Individual Classification
constexpr int Options = 22;             // &Options
constexpr int CompetitionWord = 63;     // Competition
constexpr int QueryWord = 64;           // Query
constexpr int Ok = 70;                  // O&k
constexpr int Cancel = 71;              // &Cancel
constexpr int ByRanking = 85;           // (According to classification)
constexpr int Close = 94;               // &Close
constexpr int Categories = 99;          // Categories
constexpr int Scores = 118;             // Results
constexpr int Ranks = 119;              // Ranking
constexpr int Difference = 120;         // &Differential
constexpr int Points = 123;             // Points
constexpr int Total = 125;              // Total
constexpr int PrintFormat = 147;        // Format of Impression
constexpr int Edit = 199;               // &Edit
constexpr int BirthDate = 234;          // Date of birth
constexpr int Group = 235;              // Group
constexpr int Federation = 268;         // Federation
constexpr int Initials = 269;           // Initials
constexpr int Position = 186;           // Position
constexpr int Judges = 194;             // Judges
constexpr int Coaches = 270;            // Trainers
constexpr int SortList = 274;           // Sort Listing
constexpr int Apparatuses = 278;        // Apparatuses
constexpr int JudgesLower = 283;        // judges
constexpr int Groups = 305;             // Groups
constexpr int Penalties = 308;          // Penalties
constexpr int Teams = 353;              // Teams
constexpr int Of = 376;                 // of
constexpr int OfElided = 383;           // of
constexpr int Listing = 384;            // Listing
constexpr int Select = 406;             // Select
constexpr int Selection = 418;          // Selection
constexpr int Code = 419;               // Code
constexpr int Records = 455;            // records
constexpr int Number = 473;             // Number
constexpr int PenaltyWord = 474;        // Penalty
constexpr int CompetitionsWord = 479;   // Competitions
constexpr int ResultsWord = 488;        // Results
constexpr int FormatWord = 560;         // Format
constexpr int Name = 562;               // Name
constexpr int ApparatusValuesBy = 584;  // Apparatus values shown as
constexpr int JudgesScores = 585;       // Judges' qualifications
constexpr int ScoreSheets = 586;        // Score sheets
constexpr int All = 587;                // All
constexpr int ListSortedBy = 588;       // Listing ordered by
constexpr int Filter = 589;             // Filter
constexpr int ListSorted = 590;         // Listing ordered
constexpr int Alphabetically = 591;     // alphabetically
constexpr int AlphabeticalOrder = 594;  // Alphabetical order
constexpr int PenaltyCode = 595;        // Code
constexpr int AllWord = 600;            // All
constexpr int NoneWord = 601;           // None
constexpr int SelectedWord = 602;       // Selected
constexpr int AvailableRotations = 599; // Available rotations
constexpr int Horizontal = 615;         // Horizontal
constexpr int IndividualRanking = 659;  // Individual Classification
constexpr int OrderOfPassage = 754;     // Working Order
constexpr int SelectPrinter = 807;      // Select printer
constexpr int ProgramPrinter = 808;     // Printer of the program
constexpr int AvailablePrinters = 809;  // Available printers
constexpr int DefaultPrinter = 810;     // &Default printer
constexpr int Withdrawals = 817;        // Withdrawals of the competition
constexpr int PageBreak = 818;          // Page break
constexpr int Copies = 937;             // Number of copies
constexpr int CentreDocument = 939;     // Centre document
constexpr int Qualify = 1028;           // Qualify
constexpr int Header = 1045;            // Header
constexpr int Footer = 1047;            // Footer
constexpr int Preview = 1048;           // Print preview
constexpr int PdfFile = 90201;          // PDF file
constexpr int SavePdf = 90202;          // Save the printout as PDF
constexpr int PdfFiles = 90203;         // PDF files (*.pdf)
constexpr int PdfNotWritten = 76400;    // The PDF file %1 could not be written: check that its folder exists and can be written.
constexpr int Printing = 90204;         // Printing...
constexpr int NoPrinterChosen = 90205;  // No printer or PDF file was chosen: nothing was printed.
constexpr int NothingToTestOn = 92800;  // There is no sample file and no open file: the test has nothing to print.

// Messages of a print job.
constexpr int ControlTitle = 103;       // Control
constexpr int PrinterError = 592;       // PRINTER ERROR: Check that the printer is installed.
constexpr int PrinterTitle = 593;       // Printers control
constexpr int NothingToPrint = 1032;    // THERE ARE NO CLASSIFICATIONS TO PRINT
constexpr int ListPrintedNothing = 90200; // Nothing was printed: the list has no rows.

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
