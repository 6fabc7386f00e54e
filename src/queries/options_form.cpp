/*
 * Keeps the values behind the options dialog and the copy that Cancel returns to. load() finds the
 * starting tie-break choice, activate() prepares the list for a showing and takes the copy, and
 * choose() and the two leave methods change the values while the dialog is open. At the end comes
 * either accept(), which saves a setting, or cancel(), which needs the copy and so must follow
 * activate().
 */
#include "queries/options_form.h"

#include "common/score.h"
#include "common/settings.h"

namespace kta {

namespace {

const QString kSection = QStringLiteral("Preferencies");
const QString kTieBreaks = QStringLiteral("DesferEmpatsConsul");

} // namespace

void QueryOptionsForm::load(const ProgramState& st)
{
    // The program state decides only when both conditions hold. Otherwise the saved setting
    // counts: "1" turns the option on, and a missing setting leaves it off.
    if (st.EsFitxerConsulta != 0 && !st.FitxerCompeticio.isEmpty()) {
        values.ChDesempat = st.OpcioDesempat;
        return;
    }
    values.ChDesempat = false;
    const QString saved = Settings::get(kSection, kTieBreaks);
    if (!saved.isEmpty())
        values.ChDesempat = valWhole<int>(saved) == 1;
}

void QueryOptionsForm::setTxNum(const QString& txNum, int competitions)
{
    applyBestCount(values, txNum, competitions);
}

QueryOptionsForm::Focus QueryOptionsForm::activate(int competitions)
{
    listEntries.clear();
    listSelection = -1;
    listEnabled = competitions > 0;
    Focus focus = Focus::None;
    if (listEnabled) {
        listEntries = bestCountEntries(competitions);
        // Runs before the copy is taken, so Cancel returns to the adjusted values: with 3
        // competitions and an empty TxNum, the copy holds "3".
        focus = choose(bestCountSelection(values, competitions), competitions);
    }
    kept_.ChPunts = values.ChPunts;
    kept_.ChPuntsCate = values.ChPuntsCate;
    kept_.ChPuntsApa = values.ChPuntsApa;
    kept_.TxNum = values.TxNum;
    kept_.kind = values.OpNotesPunts;
    kept_.ChExclou = values.ChExclou;
    kept_.ChValor = values.ChValor;
    kept_.ChDuplicar = values.ChDuplicar;
    kept_.ChMarcar = values.ChMarcar;
    kept_.subTeams = values.subTeams;
    kept_.ChPercent = values.ChPercent;
    kept_.ChPerMillor = values.ChPerMillor;
    kept_.perMin = QueryOptions::bandNumber(values.TxPerMin);
    kept_.perMax = QueryOptions::bandNumber(values.TxPerMax);
    return focus;
}

QueryOptionsForm::Focus QueryOptionsForm::choose(int entry, int competitions)
{
    // An entry outside the list, such as -1 for no selection, changes nothing.
    if (entry < 0 || entry >= listEntries.size())
        return Focus::None;
    listSelection = entry;
    const int number = valWhole<int>(listEntries.at(entry));
    chooseBestCount(values, number, competitions);
    if (values.TxNum.isEmpty())
        return Focus::ChValor;
    return values.OpNotesPunts >= 0 ? Focus::Kind : Focus::None;
}

void QueryOptionsForm::leavePerMin(const QString& text) { values.TxPerMin = leaveBandLimit(text); }

void QueryOptionsForm::leavePerMax(const QString& text) { values.TxPerMax = leaveBandLimit(text); }

void QueryOptionsForm::accept()
{
    // Written as "1" or "0", the form in which load() reads it.
    Settings::set(kSection, kTieBreaks, values.ChDesempat ? QStringLiteral("1") : QStringLiteral("0"));
}

void QueryOptionsForm::cancel(int competitions)
{
    values.ChPunts = kept_.ChPunts;
    values.ChPuntsCate = kept_.ChPuntsCate;
    values.ChPuntsApa = kept_.ChPuntsApa;
    // Sets the count without choose(), which could change the kind. It also works out kindEnabled
    // afresh, so it must come before the kept kind is enabled below.
    if (!kept_.TxNum.isEmpty())
        setTxNum(kept_.TxNum, competitions);
    values.OpNotesPunts = kept_.kind;
    // A kind outside 0 to 3 has no place in kindEnabled.
    if (kept_.kind >= 0 && kept_.kind < 4)
        values.kindEnabled[static_cast<size_t>(kept_.kind)] = true;
    values.ChExclou = kept_.ChExclou;
    values.ChValor = kept_.ChValor;
    values.ChDuplicar = kept_.ChDuplicar;
    values.ChMarcar = kept_.ChMarcar;
    values.subTeams = kept_.subTeams;
    values.ChPercent = kept_.ChPercent;
    values.ChPerMillor = kept_.ChPerMillor;
    // The limits were kept as numbers, so the sign is added again: 60 becomes "60%".
    values.TxPerMin = QString::number(kept_.perMin) + QLatin1Char('%');
    values.TxPerMax = QString::number(kept_.perMax) + QLatin1Char('%');
}

} // namespace kta
