#pragma once
// The numbered texts of the common helpers (resources/texts.tsv), named by their English
// wording.

namespace kta::ctext {

constexpr int Control = 103;             // "Control"
constexpr int BirthDateNotADate = 51008; // "The date of birth is not a date. Write it as day/month/year, for example 24/05/2012."
constexpr int OperationStopped = 92900;  // "The operation stopped because of an error:"
constexpr int UnknownError = 92901;      // "unknown error"
constexpr int SharedFolderLimits = 93500;  // "File in a shared folder: only on a reliable network. ..."
constexpr int CompetitionOnServer = 93501; // "Competition on a server"
constexpr int ServerHost = 93502;          // "Server"
constexpr int ServerPort = 93503;          // "Port"
constexpr int ServerDatabase = 93504;      // "Database"
constexpr int ServerUser = 93505;          // "User"
constexpr int ShareOnServer = 93506;       // "Share on the server"
constexpr int BackToFile = 93507;          // "Back to the file"
constexpr int AskShare = 93508;            // "Copy the competition %1 onto the server? ..."
constexpr int AskBackToFile = 93509;       // "Copy the competition from the server into the file %1 and stop sharing it?"
constexpr int ServerPassword = 93510;      // "Password of the user %1 on the server %2:"
constexpr int SharedStarted = 93900;       // "The competition is on the server; this computer works on it there now."
constexpr int SharedEnded = 93901;         // "The competition is back in the file; this computer works on the file now."
constexpr int ServerUnreachable = 93513;   // "The server cannot be reached:"
constexpr int CopyFailed = 93514;          // "The competition could not be copied; nothing was changed:"
constexpr int ReplaceOnServer = 93515;     // "The server already holds the competition %1. Replace it?"
constexpr int OtherOnServer = 93516;       // "The server holds another competition: %1."
constexpr int StillConnected = 93517;      // "Still connected:"
constexpr int GiveServer = 93518;          // "Give the server and the database."
constexpr int WorksOnServer = 93519;       // "This computer works on the server"
constexpr int NothingShared = 93520;       // "The server holds no shared competition."
constexpr int PasswordRefused = 93902;     // "The server refused the password."
constexpr int NoServerPassword = 88400;    // "Without the server's password it cannot be known whether the competition %1 is there, ..."
constexpr int AlreadyShared = 94700;       // "The competition %1 is already shared on the server, since %2; ..."
constexpr int AlreadySharedJoin = 94701;   // "Yes: work on it there (this file is not copied)."
constexpr int AlreadySharedReplace = 94702; // "No: replace it with this file (what was done there is lost)."
constexpr int AlreadySharedCancel = 94703; // "Cancel: change nothing."

} // namespace kta::ctext
