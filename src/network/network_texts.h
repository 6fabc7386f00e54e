#pragma once
// The numbers of the resource texts that the networked scoring and the tablets' web service
// show, with the English text as comment.

namespace kta::netText {

constexpr int Floor = 65;                 // Floor
constexpr int Beam = 66;                  // Beam
constexpr int Bars = 67;                  // Bars
constexpr int Vault = 68;                 // Vault
constexpr int Agreed = 70;                // &Ok
constexpr int Cancel = 71;                // &Cancel
constexpr int Competition = 63;           // Competition
constexpr int GeneralTab = 73;            // &General
constexpr int Judges = 194;               // Judges
constexpr int WorkingOrder = 195;         // &Working Order
constexpr int Groups = 196;               // &Groups
constexpr int PenalizeTeams = 197;        // Pe&nalise Teams
constexpr int Trainers = 270;             // Trainers
constexpr int Apparatuses = 278;          // Apparatuses
constexpr int AutomaticOrder = 359;       // Automatic working order
constexpr int Defaults = 404;             // &Default
constexpr int AllFeminine = 600;          // All (feminine: the jury functions)
constexpr int DeleteWord = 603;           // Delete
constexpr int VaultResult = 698;          // Vault Result
constexpr int BarsResult = 699;           // Bars Result
constexpr int BeamResult = 700;           // Beam Result
constexpr int FloorResult = 701;          // Floor Result
constexpr int Panel = 751;                // Panel
constexpr int Import = 783;               // Import
constexpr int Activated = 789;            // On
constexpr int Gymnast = 143;              // Gymnast
constexpr int Exit = 198;                 // E&xit
constexpr int Rotation = 318;             // Rotation
constexpr int Subdivision = 319;          // Subdivision
constexpr int Select = 406;               // Select
constexpr int RemoveSelection = 411;     // Remove selection
constexpr int Export = 466;               // Export
constexpr int Update = 481;               // Update
constexpr int Next = 526;                 // Next
constexpr int NoneThere = 544;            // There is no
constexpr int All = 587;                  // All
constexpr int Deactivated = 790;          // Off
constexpr int SwitchOnQuestion = 791;     // Switch on the automatic update of the competition's gymnast list ...
constexpr int SwitchOnAccept = 792;       // If you accept, this option will be switched on.
constexpr int NoUpdateWithSelection = 793; // The list cannot be updated while rows are selected.
constexpr int Yes = 794;                  // Yes
constexpr int No = 795;                   // No
constexpr int IntervalSeconds = 796;      // Interval in seconds
constexpr int UserAccess = 797;           // User access
constexpr int ListingOptions = 822;       // Listing Options
constexpr int HideApparatuses = 823;      // Hide Apparatuses
constexpr int Validate = 849;             // &Validate
constexpr int PermissionsTab = 855;       // P&ermissions
constexpr int LocalNetwork = 856;         // &Local Network
constexpr int ControlTerminal = 858;      // Competition control terminal
constexpr int ApparatusTerminal = 859;    // Apparatus control terminal
constexpr int LockResults = 860;          // Disable changing the results
constexpr int ConvertDeductions = 864;    // Automatically convert the E panel's deductions into the Score. ...
constexpr int PublishAfterValidating = 870; // Publish the score on the Tv / Monitor after validating the Result.
constexpr int Net = 908;                  // Net
constexpr int ExtendedDesktop = 932;      // TV / Monitor on an extended desktop.
constexpr int AskToVerify = 933;          // Ask to verify results.
constexpr int SwitchOffNetwork = 934;     // ARE YOU SURE YOU WANT TO SWITCH THE NETWORK OPTION OFF ?
constexpr int ExportNotPossible = 1058;   // The export of gymnasts to the Web Service was not possible
constexpr int ExportSucceeded = 1059;     // The export of gymnasts to the Web Service succeeded
constexpr int ViewTerminal = 1052;        // Terminal for other functions. Results view only
constexpr int JudgesValidate = 1053;      // The judge of each apparatus validates the results
constexpr int ServerValidates = 1054;     // The Server validates the results automatically
constexpr int ApparatusNetwork = 1055;    // Network of Server + Computers at the Apparatuses
constexpr int MixedNetwork = 1056;        // Network of Server + Apparatuses + SmartPhone/Tablet
constexpr int TabletsNetwork = 1057;      // Network of Server + SmartPhone/Tablet
constexpr int CannotOpenCompetition = 1060; // The competition cannot be opened on the Web Service.
constexpr int CheckInternet = 1061;       // Check the Internet connection
constexpr int ExportFailed = 1062;        // Error exporting gymnasts to the Web Service.
constexpr int NetworkConfiguration = 1063; // Network Configuration
constexpr int ConnectedUsers = 1064;      // Connected Users
constexpr int WebService = 1065;          // Web Service
constexpr int RepeatPassword = 1066;      // Repeat the Password
constexpr int PasswordTooShort = 1067;    // The password must have at least 4 digits
constexpr int WaitAMoment = 1071;         // Please wait a moment ...
constexpr int ExportingData = 1072;       // exporting data to the Web Service.
constexpr int Disconnect = 1073;          // Disconnect
constexpr int Mobiles = 1074;             // Mobiles
constexpr int SureToDisconnect = 1075;    // Are you sure you want to disconnect
constexpr int MobileTerminals = 1076;     // mobile terminals from the Web Service?
constexpr int TerminalsDisconnected = 1077; // Mobile terminals disconnected from the Web Service
constexpr int DisconnectTerminals = 1078; // Disconnect mobile terminals from the Web Service
constexpr int ImportAllQuestion = 1068;   // Are you sure you want to import ALL the results of the Web Service?
constexpr int DeleteQuestion = 1081;      // Are you sure you want to delete the competition
constexpr int FromWebService = 1082;      // from the Web Service?
constexpr int Connect = 1083;             // Connect
constexpr int Deleted = 1084;             // Competition deleted successfully
constexpr int NotDeleted = 1085;          // The Competition could not be deleted from the Web Service

constexpr int NoHost = 90400;             // The Web Service host is not set.
constexpr int NoAnswerInTime = 90401;     // The Web Service did not answer in time.
constexpr int ReplyTooLarge = 90402;      // The Web Service's reply is too large.
constexpr int NotSixFields = 90403;       // The record does not have six fields.
constexpr int BadIdentifier = 90404;      // The identifier is not a whole number.
constexpr int BadNumber = 90405;          // The gymnast's number is not a whole number.
constexpr int BadApparatus = 90406;       // The apparatus is not 1 to 4.
constexpr int BadVault = 90407;           // The vault is not a whole number.
constexpr int BadValue = 90408;           // The value is neither -1 nor a number with a decimal point.
constexpr int RecordSkipped = 90409;      // Tablet record skipped
constexpr int NoPerformance = 90410;      // The performance could not be called for its validation.
constexpr int NetworkTypeNotSaved = 92300; // The network type could not be saved in the competition; nothing was changed.
constexpr int EnableWebResults = 92301;  // Enable sending results to the Web

constexpr int PasswordNotSaved = 92400;   // The password could not be saved in the competition file.
constexpr int NoResultsServer = 92401;    // The results server is not set (server, account and token).
constexpr int ResultsServerSilent = 92402; // The results server did not answer in time.
constexpr int CloneMismatch = 92403;      // The clone file's tables do not match this competition in any language. ...

constexpr int NotAllDisconnected = 95600; // Not all mobile terminals could be disconnected from the Web Service.
constexpr int NotImported = 96500;        // The results could not be imported from the Web Service.

constexpr int AlreadyValidated = 97700;   // The performance is already validated.
constexpr int FirstVaultValidated = 97701; // The first vault is already validated.
constexpr int AboveMaximumD = 97702;      // The D value is above the maximum D (%1).
constexpr int AboveMaximumE = 97703;      // The E value is above the maximum E (%1).
constexpr int AboveMaximumPenalty = 97704; // The penalty is above %1.
constexpr int RefusedValuesTitle = 97705; // Tablet values
constexpr int RefusedValues = 97706;      // These values from the tablets were not stored; type them in the score entry:
constexpr int ShortReply = 97707;         // The reply was cut short (%1 of %2 bytes).

} // namespace kta::netText
