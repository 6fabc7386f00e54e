#pragma once
// Finalists, reserves and qualified teams, from the ranks already stored. Marks in gim:
// QSal, QSal2, QPar, QBar, QTer, QAfa, QTot hold 0 none, 1 finalist, 2 reserve; QEquip 0 or 1.

#include "ranking/individual_ranks.h"
#include "ranking/selection.h"

namespace kta {

class Database;
class RowTable;

// The counts of the file's Dades row.
struct QualificationOptions {
    int qInd = 24, qIndMax = 2, qIndRes = 3;
    int qApa = 8, qApaMax = 2, qApaRes = 3;
    int qEquip = 8;
    bool perClub = true;     // QAgrupar: the maxima count per club (true) or per federation
    bool perCategory = false; // qualification per category

    // Reads them from the open file; a field that cannot be read keeps its default
    // (RanquinCat false, QAgrupar true).
    static QualificationOptions read(Database& db);
};

// One designation walk over candidates in order: the first `places` plus every candidate
// tied in rank with the last of them are finalists; the next `reserves` are reserves (no
// extension for ties); at most `maxPerGroup` marks per group (0: no limit), a candidate over
// it is passed over and leaves her place to the next. Returns the mark of each candidate
// (0, 1, 2). ranks are the candidates' rank texts, groups their club or federation (an empty
// group has no limit).
std::vector<int> designateMarks(const QStringList& ranks, const QStringList& groups, int places, int reserves,
                          int maxPerGroup);

// Clears every gymnast mark and designates finalists and reserves of each apparatus list
// (vault, vault final, bars, beam, floor, and the added apparatus when addedApparatus >= 1) and of
// the all-around, per category when the file ranks per category. One transaction.
RankingResult QualificarGimnastes(Database& db, qint16 addedApparatus);

// The same designation on rows of gim the caller has read (with the fields finalistColumns()
// names, among others) and writes: the marks change in memory only.
const QStringList& finalistColumns();
void designateFinalists(const QualificationOptions& options, RowTable& gim, qint16 addedApparatus);

// Qualified teams of the selection from the stored team ranks (QEquip of the file's Dades).
RankingResult QualificarEquipsSeleccio(Database& db, const Selection& selection);

// Qualified teams of the whole competition, per category when the file ranks per category.
RankingResult QualificarEquips(Database& db);

} // namespace kta
