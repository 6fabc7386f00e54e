#pragma once
// The numbers of the resource texts that the queries show, with the English text as comment.

namespace kta::queryText {

constexpr int Query = 64;                  // "Query"
constexpr int Control = 103;               // "Control"
constexpr int Gymnasts = 130;              // "Gymnasts"
constexpr int Compacting = 169;            // "Compacting files ..."
constexpr int Ranking = 182;               // "Calculating ranking ..."
constexpr int PointsCriterion = 183;       // "Scoring criterion"
constexpr int DoesNotExist = 243;          // "Does not exist."
constexpr int Of = 376;                    // "of"
constexpr int Results = 488;               // "Results"
constexpr int Calculation = 499;           // "Calculation"
constexpr int ReplaceByDefault = 501;      // "Do you want to replace it with the default criterion ?"
constexpr int NoDefaultCriterion = 502;    // "There is no default criterion."
constexpr int The = 505;                   // "The"
constexpr int ExcludedInCompetition = 506; // "In this QUERY there are gymnasts excluded in the Competition"
constexpr int KeepExcluded = 507;          // "Do you want them to stay excluded ?"
constexpr int UnreadableFiles = 90500;     // "These competition files could not be read :"

constexpr int DeleteControl = 96;          // "Control Delete"
constexpr int DeleteCriterion = 185;       // "Are you sure you want to delete the criterion"
constexpr int QuorixNameRefused = 190;     // "The name QUORIX cannot be used."
constexpr int NameControl = 191;           // "Control of Name"
constexpr int NameInUse = 192;             // "This criterion name is already assigned."
constexpr int SetCriterion = 503;          // "Do you want to set the Criterion"
constexpr int AsDefault = 504;             // "as the default ?"

constexpr int GymnastWithCode = 228;       // "Gymnast with code number  "
constexpr int AlreadyInCompetition = 229;  // "already in the competition."
constexpr int CodesControl = 230;          // "Control Codes"
constexpr int TheCodeNumber = 483;         // "THE CODE NUMBER"
constexpr int BelongsToGymnast = 484;      // "BELONGS TO THE GYMNAST"
constexpr int CompetitionsChecked = 489;   // "THE COMPETITIONS HAVE BEEN CHECKED"
constexpr int ModifyControl = 490;         // "Control Modify"
constexpr int CompetitionsWillChange = 491; // "WARNING: DURING THE CORRECTION YOU WILL MODIFY THE COMPETITIONS."
constexpr int NotShownAgain = 492;         // "THIS MESSAGE WILL NOT BE SHOWN AGAIN DURING THIS CORRECTION."
constexpr int ClassificationsMayChange = 493; // "WARNING: CHANGING THE CATEGORY OR THE TEAM MAY ALTER ..."
constexpr int GymnastsWithoutCode = 498;   // "There are gymnasts without a Code Number. Assign the Number to continue."
constexpr int NameNotSingle = 90501;       // "No gymnast bears this name in the competition, or more than one does :"

constexpr int To = 377;                    // "to"
constexpr int Competitions = 479;          // "Competitions"
constexpr int ExcludeFewer = 496;          // "Exclude gymnasts who have taken part in fewer than"
constexpr int BandBoldUnderlined = 952;    // "The D Score and its % will be printed in Bold and Underlined."
constexpr int BandBold = 953;              // "The D Score and its % will be printed in Bold."
constexpr int BandNormal = 954;            // "onwards. The D Score and its % will be printed normally."

} // namespace kta::queryText
