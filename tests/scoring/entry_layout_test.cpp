// The entry panel's decisions: which boxes by apparatus, census and jury functions, where
// Enter leads, what keys do, and the focus state of the score entry.
#include "desk_fixture.h"

#include "scoring/entry_layout.h"

#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

StationOptions wholeJury() { return {}; }

StationOptions splitJury(bool d1, std::initializer_list<int> judges)
{
    StationOptions s;
    s.modeJurat = 2;
    s.funcioD1 = d1;
    s.funcioE = {};
    for (int j : judges)
        s.funcioE[static_cast<size_t>(j - 1)] = true;
    return s;
}

struct LayoutCase {
    const char* name;
    int aparell;
    bool secondRow;
    ApparatusJury jury;
    StationOptions station;
    bool panelShown;
    bool d;
    const char* eBoxes;    // "111100": E - 1 to E - 6 shown
    const char* eCaptions; // the captions
    bool penalty;
    bool total;
    bool second;
    bool vaultCaptions;
    int eLeft;
    int penaltyLeft;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

std::string flags(const std::array<bool, 6>& f)
{
    std::string s;
    for (bool b : f)
        s += b ? '1' : '0';
    return s;
}

class PanelLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(PanelLayoutTest, ShowsTheBoxesOfTheJuryTypedHere)
{
    const LayoutCase& c = GetParam();
    const PanelLayout l = DisposarPanellNotes(c.aparell, c.secondRow, c.jury, c.station);
    EXPECT_EQ(l.panelShown, c.panelShown);
    EXPECT_EQ(l.rows[0].d, c.d);
    EXPECT_EQ(flags(l.rows[0].e), c.eBoxes);
    EXPECT_EQ(flags(l.eCaptions), c.eCaptions);
    EXPECT_EQ(l.rows[0].penalty, c.penalty);
    EXPECT_EQ(l.rows[0].total, c.total);
    EXPECT_EQ(l.rows[1].shown, c.second);
    if (c.second) {
        EXPECT_EQ(l.rows[1].d, c.d);
        EXPECT_EQ(flags(l.rows[1].e), c.eBoxes);
        EXPECT_EQ(l.rows[1].total, c.total);
    }
    EXPECT_EQ(l.vaultCaptions, c.vaultCaptions);
    EXPECT_EQ(l.rows[0].eLeft, c.eLeft);
    EXPECT_EQ(l.rows[0].penaltyLeft, c.penaltyLeft);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelLayoutTest,
    ::testing::Values(
        //         name                                     app 2nd  jury       station                  shown  D     E boxes   captions  pen    total  2nd    Nº     E     pen
        LayoutCase{"bars, four judges, whole jury",          2, false, {true, 4}, wholeJury(),             true, true,  "111100", "111100", true,  true,  false, false, 2160, 7800},
        LayoutCase{"beam, six judges",                       3, false, {true, 6}, wholeJury(),             true, true,  "111111", "111111", true,  true,  false, false, 2160, 7800},
        LayoutCase{"only E2 and E3 typed here",              4, false, {true, 4}, splitJury(false, {2, 3}), true, false, "011000", "111100", false, false, false, false, 120,  5760},
        LayoutCase{"only the D1 judge typed here",           2, false, {true, 4}, splitJury(true, {}),     true, true,  "000000", "111100", true,  false, false, false, 2160, 2160},
        LayoutCase{"E5 typed here but only four judges",     3, false, {true, 4}, splitJury(false, {5}),   true, false, "000000", "111100", false, false, false, false, 120,  5760},
        LayoutCase{"vault, one vault",                       1, false, {true, 2}, wholeJury(),             true, true,  "110000", "110000", true,  true,  false, true,  2160, 7800},
        LayoutCase{"vault, two vaults",                      1, true,  {true, 2}, wholeJury(),             true, true,  "110000", "110000", true,  true,  true,  true,  2160, 7800},
        LayoutCase{"vault on a split jury, no vault captions", 1, true, {true, 2}, splitJury(true, {1}),   true, true,  "100000", "110000", true,  false, true,  false, 2160, 7800},
        LayoutCase{"a second row is only for vault",         2, true,  {true, 4}, wholeJury(),             true, true,  "111100", "111100", true,  true,  false, false, 2160, 7800},
        LayoutCase{"no D1 judge, scored in the list",        3, false, {false, 4}, wholeJury(),            false, false, "111100", "111100", true, true,  false, false, 2160, 7800},
        LayoutCase{"a row of no apparatus",                  6, false, {true, 4}, wholeJury(),             true, false, "000000", "000000", true,  true,  false, false, 2160, 7800}));
// clang-format on

namespace {

PanelContent panelOf(int aparell, bool secondRow, const ApparatusJury& jury, const StationOptions& station)
{
    PanelContent p;
    p.layout = DisposarPanellNotes(aparell, secondRow, jury, station);
    return p;
}

// Presses Enter from box after box and writes down where the focus went.
std::vector<BoxId> walk(PanelContent p, int aparell, BoxId from, const StationOptions& station, int presses)
{
    std::vector<BoxId> seen;
    BoxId at = from;
    for (int i = 0; i < presses; ++i) {
        const EnterStep step = enterFrom(at, p, aparell, false, false, station);
        if (step.validate) {
            seen.push_back({BoxKind::None, 0, 99}); // validated
            break;
        }
        if (!step.focus)
            break;
        at = *step.focus;
        seen.push_back(at);
    }
    return seen;
}

} // namespace

TEST(EnterWalk, LeadsThroughTheBoxesOfTheRowToTheValidation)
{
    const StationOptions all = wholeJury();
    PanelContent bars = panelOf(2, false, {true, 4}, all);
    bars.values.rows[0].d = QStringLiteral("05.000");
    const BoxId validated{BoxKind::None, 0, 99};
    EXPECT_EQ(walk(bars, 2, BoxId::d(0), all, 10),
              (std::vector<BoxId>{BoxId::e(0, 0), BoxId::e(0, 1), BoxId::e(0, 2), BoxId::e(0, 3), BoxId::penalty(0),
                                  BoxId::total(0), validated}));

    // Bars with an empty D box, or with an element counted: the counter opens.
    bars.values.rows[0].d.clear();
    EXPECT_TRUE(enterFrom(BoxId::d(0), bars, 2, false, false, all).openCounter);
    bars.values.rows[0].d = QStringLiteral("05.000");
    bars.values.counts.counts[2] = QStringLiteral("1");
    EXPECT_TRUE(enterFrom(BoxId::d(0), bars, 2, false, false, all).openCounter);
    // G is not looked at.
    bars.values.counts.counts[2].clear();
    bars.values.counts.counts[6] = QStringLiteral("1");
    EXPECT_FALSE(enterFrom(BoxId::d(0), bars, 2, false, false, all).openCounter);
    // A locked row opens it too, but not on a results-view computer.
    bars.values.rows[0].d.clear();
    EXPECT_TRUE(enterFrom(BoxId::d(0), bars, 2, true, false, all).openCounter);
    EXPECT_FALSE(enterFrom(BoxId::d(0), bars, 2, true, true, all).openCounter);

    // Vault never opens it; the first vault stored leads on to the second vault.
    PanelContent vault = panelOf(1, true, {true, 2}, all);
    vault.control = 2;
    EXPECT_EQ(walk(vault, 1, BoxId::d(0), all, 4),
              (std::vector<BoxId>{BoxId::e(0, 0), BoxId::e(0, 1), BoxId::penalty(0), BoxId::total(0)}));
    EnterStep s = enterFrom(BoxId::total(0), vault, 1, false, false, all);
    EXPECT_EQ(s.focus, BoxId::d(1));
    EXPECT_EQ(walk(vault, 1, BoxId::d(1), all, 10),
              (std::vector<BoxId>{BoxId::e(1, 0), BoxId::e(1, 1), BoxId::penalty(1), BoxId::total(1), validated}));
    s = enterFrom(BoxId::total(1), vault, 1, false, false, all);
    EXPECT_TRUE(s.validate);
    EXPECT_TRUE(s.markModified);
}

TEST(EnterWalk, ChecksWhereNoBoxFollows)
{
    // E - 2 and E - 3 typed here: after E - 3 nothing follows and the check runs at once.
    const StationOptions split = splitJury(false, {2, 3});
    PanelContent p = panelOf(3, false, {true, 4}, split);
    EnterStep s = enterFrom(BoxId::e(0, 1), p, 3, false, false, split);
    EXPECT_EQ(s.focus, BoxId::e(0, 2));
    EXPECT_FALSE(s.check);
    s = enterFrom(BoxId::e(0, 2), p, 3, false, false, split);
    EXPECT_FALSE(s.focus);
    EXPECT_TRUE(s.check);
    // Not on a validated row, nor locked.
    p.control = 1;
    EXPECT_FALSE(enterFrom(BoxId::e(0, 2), p, 3, false, false, split).check);
    p.control = 0;
    EXPECT_FALSE(enterFrom(BoxId::e(0, 2), p, 3, true, false, split).check);

    // D-1 only: D leads to the penalty (checked at once there), the penalty checks itself.
    const StationOptions d1 = splitJury(true, {});
    PanelContent q = panelOf(4, false, {true, 4}, d1);
    q.values.rows[0].d = QStringLiteral("05.000");
    s = enterFrom(BoxId::d(0), q, 4, false, false, d1);
    EXPECT_EQ(s.focus, BoxId::penalty(0));
    EXPECT_TRUE(s.check);
    s = enterFrom(BoxId::penalty(0), q, 4, false, false, d1);
    EXPECT_FALSE(s.focus);
    EXPECT_TRUE(s.check);
}

TEST(ScoreKeys, WhatEachKeyDoes)
{
    struct Case {
        char key;
        BoxKind box;
        bool locked;
        const char* text;
        bool selection;
        KeyAction action;
        char typed;
    };
    const Case cases[] = {
        {'7', BoxKind::D, false, "", false, KeyAction::Type, '7'},
        {',', BoxKind::E, false, "9", false, KeyAction::Type, '.'},
        {'.', BoxKind::E, false, "9.5", false, KeyAction::Refuse, 0},
        {',', BoxKind::Penalty, false, "9.5", false, KeyAction::Refuse, 0},
        {'.', BoxKind::E, false, "9.5", true, KeyAction::Type, '.'},
        {'\b', BoxKind::D, false, "9.5", false, KeyAction::Type, '\b'},
        {'a', BoxKind::D, false, "", false, KeyAction::Refuse, 0},
        {'\r', BoxKind::E, false, "", false, KeyAction::Enter, 0},
        {'*', BoxKind::E, false, "", false, KeyAction::Previous, 0},
        {'-', BoxKind::D, false, "", false, KeyAction::Next, 0},
        {'+', BoxKind::Penalty, false, "", false, KeyAction::Validate, 0},
        {'/', BoxKind::D, false, "", false, KeyAction::NextApparatus, 0},
        {'7', BoxKind::D, true, "", false, KeyAction::Permission, 0},
        {'\b', BoxKind::E, true, "", false, KeyAction::Permission, 0},
        {'\r', BoxKind::E, true, "", false, KeyAction::Enter, 0},
        {'+', BoxKind::E, true, "", false, KeyAction::Validate, 0},
        {'7', BoxKind::Total, false, "", false, KeyAction::Refuse, 0},
        {'\r', BoxKind::Total, false, "", false, KeyAction::Enter, 0},
        {'-', BoxKind::Total, true, "", false, KeyAction::Next, 0},
    };
    for (const Case& c : cases) {
        const KeyOutcome o =
            scoreKey(QChar::fromLatin1(c.key), c.box, c.locked, QString::fromLatin1(c.text), c.selection);
        EXPECT_EQ(o.action, c.action) << "key " << c.key << " in " << c.text;
        if (c.action == KeyAction::Type) {
            EXPECT_EQ(o.character, QChar::fromLatin1(c.typed)) << "key " << c.key;
        }
    }
    Texts::setLanguage(3);
    EXPECT_EQ(permissionMessage(), QStringLiteral("IT DOESN'T HAVE PERMISSION TO MODIFY THIS RESULT.\t\n\n"
                                                  "It consults to the control of the competition."));
}

TEST(EntryFocusState, PlacesTheFocusByTheStateOfTheEntry)
{
    const StationOptions all = wholeJury();
    PanelContent p = panelOf(3, false, {true, 4}, all);
    EntryFocus f;
    // The first placement after loading puts the focus in the panel whatever the state.
    f.setState(EstatEntrada::ListApparatus);
    EntryFocus::Placement at = f.place(p, 3, false, 9, false);
    EXPECT_EQ(at.focus, BoxId::d(0));
    EXPECT_FALSE(f.primeraEntrada());

    // A row change of the list on an apparatus column keeps the focus in the list twice: the
    // first placement moves to the activation state, the second sets the list's column.
    f.listRowChanged(9);
    EXPECT_EQ(f.state(), EstatEntrada::ListApparatus);
    at = f.place(p, 3, false, 9, false);
    EXPECT_FALSE(at.focus);
    EXPECT_EQ(f.state(), EstatEntrada::Activation);
    at = f.place(p, 3, false, 9, false);
    EXPECT_FALSE(at.focus);
    EXPECT_EQ(at.listColumn, std::optional<int>(9));
    EXPECT_EQ(f.state(), EstatEntrada::Place);

    // The number box had the focus: the next placement puts it in the panel.
    f.setState(EstatEntrada::NumberBox);
    f.listRowChanged(8); // no effect while the number box state holds
    EXPECT_EQ(f.state(), EstatEntrada::NumberBox);
    at = f.place(p, 3, false, 9, false);
    EXPECT_EQ(at.focus, BoxId::d(0));
    EXPECT_EQ(f.state(), EstatEntrada::Place);

    // Another column of the list: placed, and the state stays.
    f.listRowChanged(2);
    at = f.place(p, 3, false, 9, false);
    EXPECT_EQ(at.focus, BoxId::d(0));
    EXPECT_EQ(f.state(), EstatEntrada::ListOther);

    // A refused call returns the focus to the number box; the first vault stored to the
    // second vault's D box.
    f.setState(EstatEntrada::Place);
    EXPECT_EQ(f.place(p, 3, false, 9, true).focus, BoxId::number());
    PanelContent vault = panelOf(1, true, {true, 2}, all);
    vault.control = 2;
    EXPECT_EQ(f.place(vault, 1, false, 6, false).focus, BoxId::d(1));

    // The list maximised over the panel: only its column follows the apparatus.
    at = f.place(p, 3, true, 9, false);
    EXPECT_FALSE(at.focus);
    EXPECT_EQ(at.listColumn, std::optional<int>(9));
    // No D here: E - 1.
    const StationOptions e1 = splitJury(false, {1, 2});
    EXPECT_EQ(f.place(panelOf(2, false, {true, 4}, e1), 2, false, 8, false).focus, BoxId::e(0, 0));
}

TEST(FocusAfterACall, GoesToTheFirstBoxToType)
{
    const StationOptions all = wholeJury();
    PanelContent vault = panelOf(1, true, {true, 2}, all);
    EXPECT_EQ(focusAfterCall(vault), BoxId::d(0));
    vault.values.rows[0].d = QStringLiteral("05.000");
    EXPECT_EQ(focusAfterCall(vault), BoxId::d(1));
    vault.values.rows[1].d = QStringLiteral("05.000");
    EXPECT_EQ(focusAfterCall(vault), BoxId::d(0));

    // No D here: the first E box typed here, or its second-vault twin once it holds a value.
    const StationOptions split = splitJury(false, {2, 3});
    PanelContent v2 = panelOf(1, true, {true, 4}, split);
    EXPECT_EQ(focusAfterCall(v2), BoxId::e(0, 1));
    v2.values.rows[0].e[1] = QStringLiteral("08.000");
    EXPECT_EQ(focusAfterCall(v2), BoxId::e(1, 1));

    // A click on an empty part of the window: the first box still empty.
    PanelContent beam = panelOf(3, false, {true, 4}, all);
    EXPECT_EQ(TORNARATXNOTES(beam), BoxId::d(0));
    beam.values.rows[0].d = QStringLiteral("05.000");
    beam.values.rows[0].e[0] = QStringLiteral("08.000");
    EXPECT_EQ(TORNARATXNOTES(beam), BoxId::e(0, 1));
    for (auto& e : beam.values.rows[0].e)
        e = QStringLiteral("08.000");
    EXPECT_EQ(TORNARATXNOTES(beam), BoxId::d(0));
}

// The click on an empty part of the window goes back into the row being typed only: its D box,
// its first empty E box typed here (a judge typed elsewhere passed over, the walk ending with
// the apparatus's judges), else its D box; never the penalty or the total.
TEST(FocusAfterACall, AClickGoesBackToTheFirstEmptyBoxOfTheRowBeingTyped)
{
    const QString v = QStringLiteral("08.000");
    struct Case {
        const char* name;
        StationOptions station;
        int row;              // the row being typed
        const char* filled;   // boxes holding a value: "D" or "D'" (second row), "1".."6" or "1'".."6'"
        BoxId expected;
    };
    const Case cases[] = {
        {"first vault, D empty", wholeJury(), 0, "", BoxId::d(0)},
        {"first vault, E - 1 typed", wholeJury(), 0, "D 1", BoxId::e(0, 1)},
        {"first vault complete", wholeJury(), 0, "D 1 2", BoxId::d(0)},
        {"second vault, its D empty while the first is typed", wholeJury(), 1, "D 1 2", BoxId::d(1)},
        {"second vault, its E - 1 typed", wholeJury(), 1, "D 1 2 D' 1'", BoxId::e(1, 1)},
        {"second vault complete", wholeJury(), 1, "D 1 2 D' 1' 2'", BoxId::d(1)},
        {"only E - 2 typed here", splitJury(false, {2}), 0, "", BoxId::e(0, 1)},
        {"only E - 2 typed here, filled", splitJury(false, {2}), 0, "2", BoxId{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelContent p = panelOf(1, true, {true, 2}, c.station);
        for (const QString& box : QString::fromLatin1(c.filled).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            ScoreRow& row = p.values.rows[box.endsWith(QLatin1Char('\'')) ? 1U : 0U];
            if (box.startsWith(QLatin1Char('D')))
                row.d = v;
            else
                row.e[static_cast<size_t>(box.left(1).toInt() - 1)] = v;
        }
        EXPECT_EQ(TORNARATXNOTES(p, c.row), c.expected);
    }
}

TEST_F(DeskFixture, AnApparatusButtonCallsTheNextPerformanceOfItsApparatus)
{
    setControl(1, 1);
    MoveResult m = desk->callApparatus(1);
    EXPECT_TRUE(m.moved);
    EXPECT_EQ(desk->performance().ordrepas, 11);

    // A typed score not validated: the operator is told and nothing moves.
    type(0, QStringLiteral("05.000"), {"08.000"});
    m = desk->callApparatus(2);
    EXPECT_TRUE(m.stopped);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Warning);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control"));
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Validate Value"));
    EXPECT_EQ(desk->performance().ordrepas, 11);
}

TEST_F(DeskFixture, TheAddedApparatusIsStoredWithTheAllAroundTotal)
{
    ScoringOptions o = ScoringOptions::fromState(state());
    o.valorApaAfa = 2;
    desk->setScoring(o);
    db->exec(QStringLiteral("UPDATE gim SET Barra = '12.000', Total = ' 12.000' WHERE Dorsal = 11"));
    std::optional<ScoreDesk::ExtraResult> r =
        desk->storeExtraApparatus(11, QStringLiteral("04.500"), QStringLiteral("08.700"), QStringLiteral("00.300"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->total, QStringLiteral("12.900"));
    EXPECT_EQ(gimText(11, "ApaAfaT"), QStringLiteral("12.900"));
    EXPECT_EQ(gimText(11, "ApaAfaD"), QStringLiteral("04.500"));
    EXPECT_EQ(gimText(11, "Total"), QStringLiteral(" 24.900"));
    EXPECT_EQ(state().CanviResultats, 1);

    // D and E emptied: no total.
    r = desk->storeExtraApparatus(11, {}, {}, QStringLiteral("01.000"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->total.isEmpty());
    EXPECT_EQ(gimText(11, "ApaAfaT"), QStringLiteral("<null>"));
    EXPECT_EQ(gimText(11, "Total"), QStringLiteral(" 12.000"));

    // An unknown number stores nothing and says so.
    EXPECT_FALSE(desk->storeExtraApparatus(99, QStringLiteral("04.500"), {}, {}));
    EXPECT_EQ(prompter.asked().size(), 1);
}
