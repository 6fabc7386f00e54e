/*
 * Decides what the entry panel shows and where the focus and each key lead, without touching a
 * widget. DisposarPanellNotes builds the layout from the apparatus, the census and this computer's
 * functions; the focus functions then read that layout together with the box values and the row's
 * control. They return a decision for the caller to carry out. Only EntryFocus keeps state, and
 * its place() moves that state on, so how often it is called matters.
 */
#include "scoring/entry_layout.h"

#include "common/texts.h"
#include "scoring/scoring_texts.h"

#include <algorithm>

namespace kta {

PanelLayout DisposarPanellNotes(int aparell, bool secondRowWanted, const ApparatusJury& jury,
                                const StationOptions& station)
{
    PanelLayout l;
    const bool known = aparell >= 1 && aparell <= 4;
    // An unknown apparatus gets an empty census, so no D or E box is shown whatever jury holds.
    const ApparatusJury j = known ? jury : ApparatusJury{};
    l.panelShown = !known || j.d1;
    l.picture = known ? aparell : 0;
    // Apparatus 1 takes column 6 and 2 to 4 take columns 8 to 10; column 7 is not used here.
    // EntryFocus::place repeats this mapping, so the two must change together.
    l.listColumn = aparell == 1 ? 6 : known ? 6 + aparell : -1;
    l.vaultCaptions = aparell == 1 && station.modeJurat != 2;
    l.dCaption = j.d1 && station.funcioD1;

    const bool anyE = std::any_of(station.funcioE.begin(), station.funcioE.end(), [](bool f) { return f; });
    PanelRow row;
    row.shown = true;
    // The column follows the function typed here alone, while the box in it also needs a D-1 judge
    // in the census. focusAfterCall relies on the difference: a column without a box yields no
    // focus.
    row.dColumn = station.funcioD1;
    row.d = j.d1 && station.funcioD1;
    for (int i = 0; i < 6; ++i) {
        const bool judged = i < j.eJudges;
        l.eCaptions[static_cast<size_t>(i)] = judged;
        row.e[static_cast<size_t>(i)] = judged && station.funcioE[static_cast<size_t>(i)];
    }
    row.eColumn = anyE;
    row.penalty = station.funcioD1;
    row.total = station.modeJurat != 2;
    // With D and E columns the lefts are 120 + 2040 = 2160 for E and 2160 + 5640 = 7800 for the
    // penalty. Without an E column the penalty moves to 2160. The total stays at 8895, which is
    // 7800 plus the penalty's width of 1095.
    row.eLeft = station.funcioD1 ? panelplace::DLeft + panelplace::DWidth : panelplace::DLeft;
    row.penaltyLeft = anyE ? row.eLeft + panelplace::EWidth : row.eLeft;
    row.totalLeft = panelplace::TotalLeft;
    l.rows[0] = row;
    if (aparell == 1 && secondRowWanted)
        l.rows[1] = row;
    return l;
}

std::optional<BoxId> focusAfterCall(const PanelContent& panel)
{
    const PanelRow& first = panel.layout.rows[0];
    const PanelRow& second = panel.layout.rows[1];
    const EntryValues& v = panel.values;
    if (first.dColumn) {
        if (second.shown && second.d && v.rows[1].d.isEmpty() && !v.rows[0].d.isEmpty())
            return BoxId::d(1);
        if (first.d)
            return BoxId::d(0);
        return std::nullopt;
    }
    // The first E box shown in row 0 settles the answer; later ones are not looked at. If judge 3
    // is the first typed here, i is 2, and a value already in that box leads to the same judge in
    // row 1, whether or not that one is filled.
    for (int i = 0; i < 6; ++i) {
        if (!first.e[static_cast<size_t>(i)])
            continue;
        if (!v.rows[0].e[static_cast<size_t>(i)].isEmpty() && second.shown && second.e[static_cast<size_t>(i)])
            return BoxId::e(1, i);
        return BoxId::e(0, i);
    }
    return std::nullopt;
}

BoxId TORNARATXNOTES(const PanelContent& panel, int row)
{
    const int r = row == 1 && panel.layout.rows[1].shown ? 1 : 0;
    const PanelRow& typed = panel.layout.rows[static_cast<size_t>(r)];
    const ScoreRow& values = panel.values.rows[static_cast<size_t>(r)];
    if (typed.d && values.d.isEmpty())
        return BoxId::d(r);
    // The E judges of the census, up to the last one; a judge typed on another computer (her box
    // hidden here) is passed over.
    for (int i = 0; i < 6 && typed.eColumn; ++i) {
        const auto e = static_cast<size_t>(i);
        // The captions are set without gaps from the first judge, so the first missing one ends
        // the census.
        if (!panel.layout.eCaptions[e])
            break;
        if (typed.e[e] && values.e[e].isEmpty())
            return BoxId::e(r, i);
    }
    // With nothing left empty, a row with a D box goes back to it; otherwise the default BoxId, of
    // kind None, is returned.
    if (typed.d)
        return BoxId::d(r);
    return {};
}

// Sets either a focus to move to or an action for the caller to run. Of the inputs, locked and
// control 1 hold back only the checks; moving the focus does not depend on them.
EnterStep enterFrom(const BoxId& box, const PanelContent& panel, int aparell, bool locked, bool resultsView,
                    const StationOptions& station)
{
    EnterStep step;
    const int r = box.row == 1 ? 1 : 0;
    const PanelRow& row = panel.layout.rows[static_cast<size_t>(r)];
    const bool mayCheck = !locked && panel.control != 1;
    auto penaltyOrTotal = [&]() -> std::optional<BoxId> {
        if (row.penalty)
            return BoxId::penalty(r);
        if (row.total)
            return BoxId::total(r);
        return std::nullopt;
    };

    switch (box.kind) {
    case BoxKind::D: {
        const ElementCounts& c = panel.values.counts;
        const bool countTyped =
            std::any_of(c.counts.begin(), c.counts.begin() + 6, [](const QString& t) { return !t.isEmpty(); });
        if (aparell >= 2 && aparell <= 4 && (panel.values.rows[static_cast<size_t>(r)].d.isEmpty() || countTyped) &&
            !(locked && resultsView)) {
            // The counter comes before any move of the focus, so the step returns without a focus
            // or a check. A locked row stops it only when the computer is also in the results
            // view.
            step.openCounter = true;
            return step;
        }
        for (int i = 0; i < 6 && row.eColumn; ++i)
            if (row.e[static_cast<size_t>(i)]) {
                step.focus = BoxId::e(r, i);
                break;
            }
        if (!step.focus)
            step.focus = penaltyOrTotal();
        // In mode 2 the layout has no total box, so a typed D is checked at once here.
        step.check = mayCheck && station.modeJurat == 2;
        return step;
    }
    case BoxKind::E: {
        const int next = box.index + 1;
        // The bound is tested first because next is 6 after the last box, one past the end of the
        // array.
        if (next < 6 && row.e[static_cast<size_t>(next)])
            step.focus = BoxId::e(r, next);
        else if (row.penalty)
            step.focus = BoxId::penalty(r);
        else
            step.check = mayCheck;
        return step;
    }
    case BoxKind::Penalty:
        if (row.total)
            step.focus = BoxId::total(r);
        else
            step.check = mayCheck;
        return step;
    case BoxKind::Total:
        // After a first vault with control 2, Enter goes on to the second vault's D without
        // validating; validation then comes from the total of row 1.
        if (r == 0 && panel.control == 2 && panel.layout.rows[1].shown) {
            step.focus = BoxId::d(1);
            return step;
        }
        step.validate = true;
        step.markModified = panel.control == 2;
        return step;
    default:
        return step;
    }
}

KeyOutcome scoreKey(QChar key, BoxKind box, bool locked, const QString& text, bool selectionCoversPoint)
{
    // The command keys are settled before the box and the lock are looked at, so they also work in
    // the total box and in a locked row.
    switch (key.unicode()) {
    case '\r':
    case '\n':
        return {KeyAction::Enter, {}};
    case '*':
        return {KeyAction::Previous, {}};
    case '-':
        return {KeyAction::Next, {}};
    case '+':
        return {KeyAction::Validate, {}};
    case '/':
        return {KeyAction::NextApparatus, {}};
    default:
        break;
    }
    // Tested before the lock, so a character typed in the total box is refused with a beep and
    // never brings up the permission message.
    if (box == BoxKind::Total)
        return {KeyAction::Refuse, {}};
    if (locked)
        return {KeyAction::Permission, {}};
    // isDigit also accepts digits of other scripts; the limit of 128 leaves 0 to 9.
    if (key.isDigit() && key.unicode() < 128)
        return {KeyAction::Type, key};
    if (key == QLatin1Char('\b'))
        return {KeyAction::Type, key};
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        const bool separatorWritten = !text.isEmpty() && text.contains(QLatin1Char('.')) && !selectionCoversPoint;
        if (separatorWritten)
            return {KeyAction::Refuse, {}};
        return {KeyAction::Type, QLatin1Char('.')};
    }
    return {KeyAction::Refuse, {}};
}

QString permissionMessage()
{
    return Texts::get(text::NoPermission).toUpper() + QStringLiteral("\t\n\n") + Texts::get(text::AskControl);
}

void EntryFocus::listRowChanged(int column)
{
    if (column >= 6 && column <= 10) {
        // A pending NumberBox state survives a row change on an apparatus column, but a change on
        // another column replaces it.
        if (state_ != EstatEntrada::NumberBox)
            state_ = EstatEntrada::ListApparatus;
    } else {
        state_ = EstatEntrada::ListOther;
    }
}

EntryFocus::Placement EntryFocus::place(const PanelContent& panel, int loadedApparatus, bool listMaximised,
                                        int columnaAparell, bool returnToNumber)
{
    Placement p;
    // Returns before the state is read, so a pending state and the first-entry flag wait until the
    // list no longer covers the panel.
    if (listMaximised) {
        p.listColumn = loadedApparatus == 1 ? 6 : 6 + loadedApparatus;
        return p;
    }
    if (primeraEntrada_) {
        state_ = EstatEntrada::Place;
        primeraEntrada_ = false;
    }
    switch (state_) {
    // After a row change in the list, three calls are needed: the first leaves the focus alone,
    // the second sets the list column, and the third places the focus in the panel.
    case EstatEntrada::ListApparatus:
        state_ = EstatEntrada::Activation;
        return p;
    case EstatEntrada::Activation:
        state_ = EstatEntrada::Place;
        p.listColumn = columnaAparell;
        return p;
    case EstatEntrada::NumberBox:
        state_ = EstatEntrada::Place;
        break;
    // Place and ListOther go on to the placement and keep their state, so later calls place again.
    default:
        break;
    }
    p.placing = true;
    const PanelRow& first = panel.layout.rows[0];
    if (first.d) {
        if (returnToNumber)
            p.focus = BoxId::number();
        else if (panel.control == 2)
            p.focus = panel.layout.rows[1].shown && panel.layout.rows[1].d ? BoxId::d(1) : BoxId::d(0);
        else
            p.focus = BoxId::d(0);
    } else if (first.e[0]) {
        p.focus = BoxId::e(0, 0);
    }
    return p;
}

} // namespace kta
