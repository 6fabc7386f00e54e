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
constexpr int NoUpdateWithSelection = 793; // The list cannot be updated while rows are selected.
constexpr int Yes = 794;                  // Yes
constexpr int No = 795;                   // No
constexpr int SwitchOffNetwork = 934;     // ARE YOU SURE YOU WANT TO SWITCH THE NETWORK OPTION OFF ?
constexpr int ExportNotPossible = 1058;   // The export of gymnasts to the Web Service was not possible
constexpr int ExportSucceeded = 1059;     // The export of gymnasts to the Web Service succeeded
constexpr int CannotOpenCompetition = 1060; // The competition cannot be opened on the Web Service.
constexpr int CheckInternet = 1061;       // Check the Internet connection
constexpr int ExportFailed = 1062;        // Error exporting gymnasts to the Web Service.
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

constexpr int PasswordNotSaved = 92400;   // The password could not be saved in the competition file.
constexpr int NoResultsServer = 92401;    // The results server is not set (server, account and token).
constexpr int ResultsServerSilent = 92402; // The results server did not answer in time.
constexpr int CloneMismatch = 92403;      // The clone file's tables do not match this competition in any language. ...

} // namespace kta::netText
