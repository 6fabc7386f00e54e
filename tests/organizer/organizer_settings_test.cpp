// What the organizer reads from the settings store at every activation: role, jury mode,
// interval, scoring switches and hidden apparatus; the network work of each role; the
// defaults written at opening and the list's stored geometry.
#include "organizer_fixture.h"
#include "scoring/organizer_settings.h"

using namespace kta;
using namespace kta::test;

namespace {

// Runs the settings readers against the store: a case writes or removes keys through store, calls
// a reader such as readRole, readJuryFunctions or OrganizerSettings::read again, and compares the
// result with a table row. Keys stay in the store from one case to the next within a test, so a
// case has to name every key its result depends on. networkPlan and the two text parsers are
// checked on plain arguments instead, with the stored interval also followed through into the
// plan.
class OrganizerSettingsTest : public OrganizerFixture {};

struct Stored {
    // An empty value is stored as a present key with empty text, which several readers treat
    // differently from a missing or zero one.
    const char* key;
    const char* value; // nullptr: the setting is missing
};

// Touches only the keys listed; the others keep what an earlier call left there, and some tests
// below rely on that.
void store(std::initializer_list<Stored> values)
{
    for (const Stored& v : values)
        if (v.value)
            Settings::set(QStringLiteral("LlistatCompe"), QString::fromLatin1(v.key), QString::fromLatin1(v.value));
        else
            Settings::remove(QStringLiteral("LlistatCompe"), QString::fromLatin1(v.key));
}

} // namespace

TEST_F(OrganizerSettingsTest, RoleFollowsRefreshAndTerminal)
{
    struct Case {
        const char* actualitzar;
        const char* terminal;
        int role;
    };
    // The refresh switch is read as a number first: "True" counts as 0 and gives role 0 whatever
    // Terminal holds, while "1.0" counts as on. With refresh on, a missing, empty or zero Terminal
    // falls back to role 1, and an unknown 7 gives -1, the role for which networkPlan keeps the
    // previous plan.
    const Case cases[] = {
        {nullptr, "3", 0}, {"0", "2", 0}, {"", "1", 0}, {"1", nullptr, 1}, {"1", "", 1}, {"1", "0", 1},
        {"1", "1", 1},     {"1", "2", 2}, {"1", "3", 3}, {"1", "7", -1},   {"True", "2", 0}, {"1.0", "3", 3},
    };
    for (const Case& c : cases) {
        store({{"Actualitzar", c.actualitzar}, {"Terminal", c.terminal}});
        EXPECT_EQ(readRole(), c.role) << "Actualitzar " << (c.actualitzar ? c.actualitzar : "missing") << " Terminal "
                                      << (c.terminal ? c.terminal : "missing");
    }
}

TEST_F(OrganizerSettingsTest, JuryModeAndFunctionFlags)
{
    struct Case {
        const char* totJurat;
        const char* d1v;
        const char* d1;
        const char* e2;
        int mode;
        bool d1Flag;
        bool e1Flag;
        bool e2Flag;
    };
    // Modes 0 and 1 turn every function on even where its own key holds "0"; the stored flags
    // count only in mode 2. There "True" and "1" are both on, and a missing flag is off.
    const Case cases[] = {
        {nullptr, "1", "0", "0", 0, true, true, true},   // everything entered here
        {"1", "0", "0", "0", 0, true, true, true},
        {"0", nullptr, "0", "0", 0, true, true, true},   // no D1V: every function
        {"0", "1", "0", "0", 1, true, true, true},       // the D-1 judge's computer
        {"0", "0", "True", "1", 2, true, false, true},   // split: only the flags that are on
        {"0", "2", "False", nullptr, 2, false, false, false},
    };
    for (const Case& c : cases) {
        // E1 is removed in every case, so its expected flag shows what a missing key gives: on in
        // modes 0 and 1, off in mode 2.
        store({{"TotJurat", c.totJurat}, {"D1V", c.d1v}, {"D1", c.d1}, {"E1", nullptr}, {"E2", c.e2}});
        const JuryFunctions j = readJuryFunctions();
        EXPECT_EQ(j.mode, c.mode);
        EXPECT_EQ(j.d1, c.d1Flag);
        EXPECT_EQ(j.e[0], c.e1Flag);
        EXPECT_EQ(j.e[1], c.e2Flag);
    }
}

TEST_F(OrganizerSettingsTest, IntervalAndDisplaySeconds)
{
    struct Case {
        const char* text;
        int interval;
        int seconds30;
    };
    // The two parsers differ at zero: "0" and "abc" become 5 for the interval but stay 0 for the
    // display seconds, and only empty text gives 30. Fractions are rounded, so "7.6" gives 8.
    const Case cases[] = {{"", 5, 30}, {"0", 5, 0}, {"abc", 5, 0}, {"12", 12, 12}, {"7.6", 8, 8}, {"3,4", 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(intervalFromText(QString::fromLatin1(c.text)), c.interval) << c.text;
        EXPECT_EQ(secondsOr30(QString::fromLatin1(c.text)), c.seconds30) << c.text;
    }
    store({{"ActualitzarIntervar", "12"}});
    EXPECT_EQ(OrganizerSettings::read(false, 0).intervalMs(), 12000);
    store({{"ActualitzarIntervar", nullptr}});
    EXPECT_EQ(OrganizerSettings::read(false, 0).intervalMs(), 5000);
}

// The organizer's network timers wait the stored interval: seconds of 0 or less wait 5 seconds,
// and seconds whose milliseconds a timer cannot hold wait the longest a timer can, never a
// period that wrapped round below zero.
TEST_F(OrganizerSettingsTest, TheIntervalAlwaysFitsATimer)
{
    struct Case {
        const char* text;
        int ms;
    };
    // The cap is in whole seconds: 2147483 s is 2147483000 ms and still fits a signed 32-bit int
    // (at most 2147483647), while 2147484 s would be 2147484000 ms. "0.4" waits 5 seconds like the
    // zero it rounds to.
    const Case cases[] = {{"-3", 5000}, {"-0.4", 5000}, {"0.4", 5000}, {"2147483", 2147483000},
                          {"2147484", 2147483000}, {"3000000", 2147483000}, {"1e12", 2147483000}};
    for (const Case& c : cases) {
        store({{"ActualitzarIntervar", c.text}});
        const OrganizerSettings s = OrganizerSettings::read(false, 0);
        EXPECT_EQ(s.intervalMs(), c.ms) << c.text;
        EXPECT_EQ(networkPlan(1, 0, 0, s.intervalMs()).timer3Ms, c.ms) << c.text;
    }
}

TEST_F(OrganizerSettingsTest, ScoringSwitchesWithTheirDefaultsAndForcedValues)
{
    // All five keys are removed so that the reads below show the defaults; only the deduction
    // conversion starts on.
    store({{"NoModificarNotes", nullptr}, {"ConvertDeduccio", nullptr}, {"Panel", nullptr}, {"Solicitar", nullptr},
           {"Monitor", nullptr}});
    OrganizerSettings s = OrganizerSettings::read(false, 0);
    EXPECT_FALSE(s.bloqueigNotes);
    EXPECT_TRUE(s.convertirDeduccio);
    EXPECT_FALSE(s.mostrarPanel);
    EXPECT_FALSE(s.solicitarVerificar);
    EXPECT_FALSE(s.escriptoriEstes);

    // Each switch is set opposite to its default, with "True", "1" and "-1" all accepted as on.
    store({{"NoModificarNotes", "True"}, {"ConvertDeduccio", "0"}, {"Panel", "1"}, {"Solicitar", "True"}, {"Monitor", "-1"}});
    s = OrganizerSettings::read(false, 1);
    EXPECT_TRUE(s.bloqueigNotes);
    EXPECT_FALSE(s.convertirDeduccio);
    EXPECT_TRUE(s.mostrarPanel);
    EXPECT_TRUE(s.solicitarVerificar);
    EXPECT_TRUE(s.escriptoriEstes);

    // The verification question is off with tablets validated at the server, and the
    // deduction conversion under the older code of points.
    store({{"ConvertDeduccio", "True"}});
    // Solicitar still holds "True" from the store before, so the false here comes from the second
    // argument alone.
    EXPECT_FALSE(OrganizerSettings::read(false, 2).solicitarVerificar);
    EXPECT_FALSE(OrganizerSettings::read(false, 3).solicitarVerificar);
    // The conversion was just stored as "True"; the first argument overrides it.
    EXPECT_FALSE(OrganizerSettings::read(true, 0).convertirDeduccio);
}

TEST_F(OrganizerSettingsTest, SwitchesAreOffOnlyWhenPresentWithNumericZero)
{
    struct Case {
        const char* value;
        bool off;
    };
    // The numeric value is read as the old platform read numbers: a word is 0.
    const Case cases[] = {{nullptr, false}, {"", false}, {"1", false}, {"True", true}, {"0", true},
                          {"0.0", true},    {"abc", true}, {"2", false}};
    for (const Case& c : cases) {
        store({{"OcultarSalt", c.value}});
        EXPECT_EQ(switchedOff(QStringLiteral("OcultarSalt")), c.off) << (c.value ? c.value : "missing");
        EXPECT_EQ(OrganizerSettings::read(false, 0).hidden[0], c.off);
    }
    // Salt is cleared because the loop left a value in it. The expected array then fixes the
    // order: OcultarSalt is the first entry and OcultarTerra the last.
    store({{"OcultarSalt", nullptr}, {"OcultarTerra", "0"}});
    const OrganizerSettings s = OrganizerSettings::read(false, 0);
    EXPECT_EQ(s.hidden, (std::array<bool, 4>{false, false, false, true}));
}

TEST_F(OrganizerSettingsTest, NetworkWorkByRole)
{
    struct Case {
        int role;
        double network;
        int juryMode;
        int timer3;
        int tablets;
        bool jury;
        bool remember;
        bool web;
        bool local;
    };
    // For role 1 the network value decides: 2 keeps the refresh timer and adds the web service, 3
    // starts the service without that timer. Role 3 never uses timer3; its rows get the jury timer
    // with jury mode 2 on network 0, or the tablets interval on network 1.
    const Case cases[] = {
        {0, 0, 0, 0, 0, false, false, false, false},
        {1, 0, 0, 5000, 0, false, true, false, true},
        {1, 2, 0, 5000, 0, false, true, true, true},
        {1, 3, 0, 0, 0, false, false, true, false},   // local refresh off while the service starts
        {2, 1, 2, 5000, 0, false, true, false, true},
        {3, 0, 0, 0, 0, false, false, false, true},   // no timer ticks at all
        {3, 0, 2, 0, 0, true, false, false, true},
        {3, 1, 1, 0, 5000, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The interval is the same 5000 for every row, so a 5000 in the plan is the value passed
        // in and a 0 means that timer gets no period.
        const NetworkPlan p = networkPlan(c.role, c.network, c.juryMode, 5000);
        EXPECT_EQ(p.timer3Ms, c.timer3) << "role " << c.role << " network " << c.network;
        EXPECT_EQ(p.tabletsMs, c.tablets) << "role " << c.role << " network " << c.network;
        EXPECT_EQ(p.juryTimer, c.jury) << "role " << c.role << " network " << c.network;
        EXPECT_EQ(p.refreshAndRemember, c.remember) << "role " << c.role;
        EXPECT_EQ(p.startWebService, c.web) << "role " << c.role << " network " << c.network;
        EXPECT_EQ(p.localOn, c.local) << "role " << c.role << " network " << c.network;
    }
    EXPECT_TRUE(networkPlan(-1, 0, 0, 5000).keepPrevious);
}

TEST_F(OrganizerSettingsTest, DefaultsAreWrittenOnlyWhenMissing)
{
    // ControlTareas is present with a value that means off, to show that a stored choice survives
    // and only absent keys are filled in.
    store({{"Ocultar", nullptr}, {"ControlTareas", "False"}, {"Classificacions", nullptr}});
    writeMissingDefaults();
    EXPECT_EQ(setting("Ocultar"), QStringLiteral("1"));
    EXPECT_EQ(setting("ControlTareas"), QStringLiteral("False"));
    EXPECT_EQ(setting("Classificacions"), QStringLiteral("False"));
}

TEST_F(OrganizerSettingsTest, ListGeometryKeepsItsSmallestValues)
{
    // Missing and too small are separate cases: without WNom the width is 3000, but a stored "100"
    // for WNum is raised to 380. WCat is large enough to be kept as stored.
    store({{"WNom", nullptr}, {"WNum", "100"}, {"WTot", nullptr}, {"WCat", "2000"}, {"RowH", "100"}});
    ListGeometry g = ListGeometry::read();
    EXPECT_EQ(g.widths[0], 3000);
    EXPECT_EQ(g.widths[1], 380);
    EXPECT_EQ(g.widths[2], 2000);
    EXPECT_EQ(g.widths[11], ListGeometry::designed[11]);
    EXPECT_EQ(g.rowHeight, 240);
    // A stored 900 is raised to 1600, not to the 3000 used when WNom is missing. A missing RowH
    // gives 0, not the minimum of 240.
    store({{"WNom", "900"}, {"RowH", nullptr}});
    g = ListGeometry::read();
    EXPECT_EQ(g.widths[0], 1600);
    EXPECT_EQ(g.rowHeight, 0);

    std::array<double, ListGeometry::Columns> widths{};
    widths.fill(1234.5);
    // Writing applies no minimum: 1234.5 is stored for WNom although reading would raise it to
    // 1600. Widths keep their fraction, while the row height is rounded, 255.6 to 256.
    ListGeometry::write(widths, 255.6);
    EXPECT_EQ(setting("RowH"), QStringLiteral("256"));
    EXPECT_EQ(setting("WNom"), QStringLiteral("1234.5"));
}
