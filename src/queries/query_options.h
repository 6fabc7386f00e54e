#pragma once
// The options of a query, as the options dialog shows them and the build, the selection, the
// data check and the save read them: one plain value shared by all of them.

#include <QString>
#include <array>

namespace kta {

struct QueryOptions {
    // How the query ranks: by points of a criterion, per category, per apparatus.
    bool ChPunts = true;
    bool ChPuntsCate = true;
    bool ChPuntsApa = true;
    // The number of best results counted per gymnast, as text ("" for none chosen yet).
    QString TxNum;
    // The kind of result: 0 average of the totals, 1 average per apparatus, 2 sum of the
    // totals, 3 sum per apparatus; -1 when none is selected.
    int OpNotesPunts = 0;
    // Which of the four kinds may be chosen (all four off while TxNum is empty).
    std::array<bool, 4> kindEnabled{false, false, false, false};
    bool ChExclou = false;    // leave out gymnasts with fewer results than N
    bool ChValor = true;      // a missing result of a counted row counts as 0 in averages
    bool ChDesempat = false;  // tie-breaks in every ranking of the query
    bool ChDuplicar = false;  // split a gymnast whose club or category differs
    bool ChMarcar = false;    // leave out gymnasts left out of their competition's team
    bool subTeams = true;     // OpEquips(0): the club is the competition's club, else the institution
    bool ChPercent = true;    // D values and their percentages of the category's references
    bool ChPerMillor = true;  // the best D of each apparatus
    QString TxPerMin = QStringLiteral("79%");
    QString TxPerMax = QStringLiteral("99%");

    // N read from TxNum: 0 when it holds no whole number of at least 1.
    int bestCount() const;
    // The rows are chosen per apparatus: kind 1 or 3 selected while kind 0 may be chosen.
    bool perApparatus() const;
    // The apparatus results are averages (kind 0 or 1), else sums.
    bool average() const;
    // The leading number of a band limit ("79%" gives 79); none for an empty text.
    static int bandNumber(const QString& text);
};

} // namespace kta
