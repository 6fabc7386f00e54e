#pragma once
// The query options as the options dialog holds them: the values, which controls may be used,
// the list of the number of best results, the captions built from the values, and the values
// kept when the dialog is shown so that Cancel can put them back. The dialog is a view of it.

#include "common/program_state.h"
#include "queries/option_rules.h"
#include "queries/query_options.h"

#include <QString>
#include <QStringList>

namespace kta {

class QueryOptionsForm {
public:
    QueryOptions values;

    // The list of the number of best results ("1" to the number of competitions).
    bool listEnabled = false;
    QStringList listEntries;
    int listSelection = -1;

    // What a choice in the list asks to be focused next.
    enum class Focus { None, ChValor, Kind };

    // Once per query window: the tie-breaks of the open query, else the setting.
    void load(const ProgramState& st);
    // TxNum changed (the list, the query window, a reopened query): the kinds that may be
    // chosen follow; the selected kind stays.
    void setTxNum(const QString& txNum, int competitions);
    // Every showing: the list filled and its entry chosen, the values kept, the captions. The
    // entry is chosen as a choice in the list is: what it asks to be focused comes back.
    Focus activate(int competitions);
    // An entry (from 0) chosen in the list.
    Focus choose(int entry, int competitions);
    // The points and the percentages boxes; the boxes under them follow.
    void setPoints(bool ticked) { values.ChPunts = ticked; }
    void setPercent(bool ticked) { values.ChPercent = ticked; }
    bool pointsDetailEnabled() const { return values.ChPunts; }
    bool percentDetailEnabled() const { return values.ChPercent; }
    // Leaving a band limit box: the text set right and the captions rebuilt.
    void leavePerMin(const QString& text);
    void leavePerMax(const QString& text);
    // OK: the tie-break choice becomes the setting for the next query.
    void accept();
    // Cancel: the values kept at the showing come back (not the tie-breaks).
    void cancel(int competitions);

    QString excludeCaption() const { return kta::excludeCaption(values.TxNum); }
    BandCaptions captions() const { return bandCaptions(values.TxPerMin, values.TxPerMax); }

private:
    struct Kept {
        bool ChPunts = true, ChPuntsCate = true, ChPuntsApa = true;
        QString TxNum;
        int kind = 0;
        bool ChExclou = false, ChValor = true, ChDuplicar = false, ChMarcar = false;
        bool subTeams = true, ChPercent = true, ChPerMillor = true;
        int perMin = 79, perMax = 99;
    } kept_;
};

} // namespace kta
