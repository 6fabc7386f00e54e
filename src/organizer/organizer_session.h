#pragma once
// What the organizer reads from the competition file when it opens, and the ranking work of
// its closing. No widget here.

#include "ranking/individual_ranks.h"

#include <QString>
#include <functional>

namespace kta {

class Database;
struct ProgramState;

struct OpeningData {
    int seguentDorsal = 10;    // the number proposed for the next new gymnast
    bool renumberAll = false;  // gymnasts without any number: they are numbered at once
    bool twoVaults = false;    // some gymnast does two vaults ("ColSa2")
    bool hasDades = false;
    double xarxaMobil = 0;
    QString idCompeticio;
    QString clau;              // the web-service password, empty when Null
    QString nomApaAfa;
};

// Reads the numbers, the two-vault gymnasts and the Dades row. Throws DbError.
OpeningData readOpeningData(Database& db);
// The added apparatus's name fitted to a caption of boxTwips (its toolbar button and menu
// entry): the caption grows one character of the name at a time and, once it is the whole name
// (blanks at the ends aside), one trailing blank at a time, until its width (widthTwips) plus
// 50 reaches the box, and for 100 characters at most. A long name is cut, a short one padded.
QString fittedCaption(const QString& name, const std::function<int(const QString&)>& widthTwips, int boxTwips = 1000);
// A clone file lies beside the competition: the file's own name with " CLON.mdb" in place of
// its ending, found whatever the letter case.
bool cloneFileExists(const QString& competitionPath);

// The closing's ranking work. CanviResultats follows the role and the lock (roles 1 and 2:
// 1 unless locked; role 3 or locked: 0; role 0 keeps it, and becomes 1 when the file says that
// its stored ranks are behind its scores); when it is 1 the team penalties
// are rewritten (when that service is installed), every rank is recomputed and, when the
// competition designates finalists, the finalists and reserves. A failing step is skipped
// and leaves what it would have written as it was.
struct ClosingRanking {
    bool recomputed = false;
    RankingResult ranks;
    RankingResult finalists;
};
ClosingRanking rankAtClosing(ProgramState& s, int role, bool bloqueigNotes,
                             const std::function<void(Database&)>& rewriteTeamPenalties,
                             const Progress& progress = {});

} // namespace kta
