// The organizer's options without their dialog: what they show from the settings, their click
// rules, the presets of the tasks checklist and what "D'acord" writes.

#include "common/database.h"
#include "common/databases.h"
#include "common/settings.h"
#include "network/organizer_options.h"
#include "test_support.h"

#include <QStringList>

using namespace kta;
using Model = OrganizerOptionsModel;

namespace {

// Checks the options model by storing text settings, loading a model from them, driving its clicks
// and then reading either the boxes it shows or the plan it would write. The fixture adds only
// static helpers, so the state that tests share with the model is the settings store. Settings
// must be set before loaded() runs, because the model takes them in there; a test that changes one
// afterwards loads a new model. A plan is just a set of keys and values until writeOptionsPlan
// stores it, so most tests compare plans and leave the store alone.
class OrganizerOptionsTest : public test::IsolatedTest {
protected:
    static void set(const char* key, const QString& value)
    {
        Settings::set(QStringLiteral("LlistatCompe"), QString::fromLatin1(key), value);
    }
    static QString written(const OptionsPlan& plan, const char* key)
    {
        return plan.value(QString::fromLatin1(key)).value_or(QStringLiteral("<none>"));
    }
    // Returns a fresh model by value, so a test can call it again after set() to see the new
    // values. The default context stands for no task, no extra apparatus and no option that
    // restricts the boxes.
    static Model loaded(OptionsContext context = {})
    {
        Model m;
        m.load(context);
        return m;
    }
};

} // namespace

TEST_F(OrganizerOptionsTest, NoSettingsShowTheStandAloneComputer)
{
    // A panel of six puts the highest judge box, E - 6, within the limit, so the loop at the end
    // can expect every function box up to FunCount to be ticked.
    const Model m = loaded({.maxJutgesE = 6});
    EXPECT_EQ(m.role(), 0);
    EXPECT_FALSE(m.act().checked);
    EXPECT_FALSE(m.rolesEnabled());
    EXPECT_FALSE(m.intervalEnabled());
    EXPECT_FALSE(m.redEnabled());
    EXPECT_FALSE(m.validarEnabled());
    EXPECT_EQ(m.interval(), 5);
    EXPECT_EQ(m.red(), 0);
    EXPECT_TRUE(m.general(Model::Con).checked);
    EXPECT_TRUE(m.general(Model::Con).enabled);
    for (const auto g : {Model::Res, Model::Solicitar, Model::Panel, Model::Extens, Model::Enviar})
        EXPECT_FALSE(m.general(g).checked) << g;
    for (int b = Model::Ocultar; b <= Model::Terra; ++b)
        EXPECT_TRUE(m.gim(b).checked) << b;
    EXPECT_FALSE(m.gim(Model::OcultarAparells).checked);
    // Boxes 0 and 1 choose how the jury is shared, the whole jury or the D-1 judge, and the boxes
    // from 2 on are the single functions. With the whole jury chosen the single ones show ticked
    // but locked.
    EXPECT_TRUE(m.fun(0).checked);
    EXPECT_FALSE(m.fun(1).checked);
    for (int i = 2; i < Model::FunCount; ++i) {
        EXPECT_TRUE(m.fun(i).checked) << i;
        EXPECT_FALSE(m.fun(i).enabled) << i;
    }
}

TEST_F(OrganizerOptionsTest, StoredValuesAreShownAndTheConversionFollowsTheCompetitionOptions)
{
    set("Actualitzar", "1");
    set("Terminal", "3");
    set("PasarOrdrePas", "0");
    set("ActualitzarIntervar", "0");
    set("NoModificarNotes", "0");
    set("OcultarJut", "0");
    set("Panel", "1");
    const Model m = loaded();
    EXPECT_TRUE(m.act().checked);
    EXPECT_TRUE(m.rolesEnabled());
    // "Terminal" counts from one and the role from zero, so the stored "3" becomes role 2.
    EXPECT_EQ(m.role(), 2);
    EXPECT_FALSE(m.pas().checked);
    EXPECT_TRUE(m.pas().enabled);
    // A stored 0 is out of range and comes back as 5, the same as with no setting. At the other
    // end the 75 stored further down comes back as 50.
    EXPECT_EQ(m.interval(), 5);
    EXPECT_FALSE(m.general(Model::Res).checked);
    EXPECT_FALSE(m.gim(Model::Jut).checked);
    // Loading a role does not apply that role's permissions. setRole(2) unticks Ocultar, yet here
    // role 2 was read from the settings and the box keeps its own value.
    EXPECT_TRUE(m.gim(Model::Ocultar).checked);
    EXPECT_TRUE(m.general(Model::Panel).checked);
    // The network is on, but the network list opens for role 0 and this computer has role 2.
    EXPECT_FALSE(m.redEnabled());

    struct Case {
        bool ageFig, deduction, enabled;
    };
    // Either option alone is enough to lock the conversion box; it is open only in the first row,
    // where both are off.
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}})
        EXPECT_EQ(loaded({.ageFig = c.ageFig, .notaEDeduccio = c.deduction}).general(Model::Con).enabled, c.enabled);
    set("ActualitzarIntervar", "75");
    EXPECT_EQ(loaded().interval(), 50);
}

TEST_F(OrganizerOptionsTest, JuryBoxesBeyondTheLargestEPanelAreOffWhateverTheyHold)
{
    set("E5", "1");
    set("E6", "1");
    set("E2", "0");
    // One row holds the two stored sharing keys and the network type, then the expected state of
    // the E - 2 box.
    struct Case {
        const char* tot;
        const char* d1v;
        double network;
        bool e2Checked;
        bool e2Enabled;
    };
    // "E2" is stored as "0", but only the third row shows that value. In the other rows the way of
    // sharing or the tablets decide, and the box is ticked and locked whatever is stored.
    const Case cases[] = {
        {"", "", 0, true, false},   // the whole jury
        {"0", "1", 0, true, false}, // the D-1 judge validates
        {"0", "0", 0, false, true}, // single functions, as stored
        {"0", "0", 2, true, false}, // tablets: every judge within the panel
    };
    // The settings outlast an iteration, so both sharing keys are written for each row, even when
    // empty; otherwise a row would inherit the values of the one before.
    for (const Case& c : cases) {
        set("TotJurat", QString::fromLatin1(c.tot));
        set("D1V", QString::fromLatin1(c.d1v));
        const Model m = loaded({.networkType = c.network, .maxJutgesE = 4});
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(QLatin1String(c.tot), QLatin1String(c.d1v)).arg(c.network).toStdString());
        // E - n sits at index n + 2, so index 4 is E - 2. With a panel of four the last usable
        // index is 6, and 7 and 8 stay off although "E5" and "E6" are stored as "1".
        EXPECT_EQ(m.fun(4).checked, c.e2Checked);
        EXPECT_EQ(m.fun(4).enabled, c.e2Enabled);
        for (const int e : {7, 8}) { // E - 5, E - 6
            EXPECT_FALSE(m.fun(e).checked) << e;
            EXPECT_FALSE(m.fun(e).enabled) << e;
        }
    }
}

TEST_F(OrganizerOptionsTest, JuryClicksKeepOneWayOfSharingAndAtLeastOneFunction)
{
    set("TotJurat", "0");
    set("D1V", "0");
    // A panel of two leaves indexes 2 to 4 usable. Index 5, which is E - 3, is the first one
    // beyond it.
    Model m = loaded({.maxJutgesE = 2});
    // The clicks below mean something only if the single functions are open, so the test stops
    // here when they are not.
    ASSERT_TRUE(m.fun(2).enabled);
    // Single functions: unticking each in turn leaves the last one ticked.
    for (int i = 2; i <= 4; ++i)
        m.clickFun(i, false);
    EXPECT_TRUE(m.fun(4).checked);
    EXPECT_FALSE(m.fun(2).checked);
    // The D-1 judge validating: every function within the panel, none to choose.
    m.clickFun(1, true);
    EXPECT_FALSE(m.fun(0).checked);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_TRUE(m.fun(i).checked) << i;
        EXPECT_FALSE(m.fun(i).enabled) << i;
    }
    // "Every function" ends at the panel: E - 3 is not ticked even when the D-1 judge takes over
    // the whole share.
    EXPECT_FALSE(m.fun(5).checked);
    // The whole jury unticks the D-1 box.
    m.clickFun(0, true);
    EXPECT_FALSE(m.fun(1).checked);
    // Neither: the functions within the panel can be chosen again.
    m.clickFun(0, false);
    // Unticking box 0 does not tick box 1 in its place. With both off the choice returns to the
    // single functions, but E - 4 at index 6 remains locked by the panel of two.
    EXPECT_TRUE(m.fun(3).enabled);
    EXPECT_FALSE(m.fun(6).enabled);
}

TEST_F(OrganizerOptionsTest, ApparatusBoxesKeepOneTickedAndHideTheOthersWhenThreeRemain)
{
    Model m = loaded();
    m.setGim(Model::Barra, false);
    EXPECT_TRUE(m.gim(Model::OcultarAparells).checked); // three left
    m.setGim(Model::Salt, false);
    m.setGim(Model::Parale, false);
    m.setGim(Model::Terra, false); // the last one
    // The click that would have left no apparatus is refused: after Barra, Salt and Parale went,
    // Terra stays ticked although it was set to false.
    EXPECT_TRUE(m.gim(Model::Terra).checked);
    EXPECT_TRUE(m.gim(Model::OcultarAparells).checked);
    for (const int b : {Model::Salt, Model::Parale, Model::Barra})
        m.setGim(b, true);
    EXPECT_FALSE(m.gim(Model::OcultarAparells).checked); // all four
    m.setGim(Model::OcultarAparells, true);
    // Hiding the others makes no sense while all four are handled here, so the tick is not taken.
    EXPECT_FALSE(m.gim(Model::OcultarAparells).checked);
    // The same from the settings: all four stored off leave the last one read.
    for (const char* key : {"OcultarSalt", "OcultarParale", "OcultarBarra", "OcultarTerra"})
        set(key, "0");
    const Model stored = loaded();
    // The rule of at least one apparatus holds on loading as well as on clicks. The box shown can
    // therefore differ from the setting: Terra is stored as "0" and appears ticked.
    EXPECT_TRUE(stored.gim(Model::Terra).checked);
    EXPECT_FALSE(stored.gim(Model::Salt).checked);
}

TEST_F(OrganizerOptionsTest, RolesSetThePermissionsAndTheNetworkChoices)
{
    set("Actualitzar", "1");
    Model m = loaded();
    // Ticked by hand first, so the check after setRole(1) proves only that role 1 does not clear
    // it. The test that switches the network on shows role 1 ticking it from nothing.
    m.setGeneral(Model::Res, true);
    m.setRole(1);
    EXPECT_TRUE(m.general(Model::Res).checked);
    EXPECT_FALSE(m.redEnabled());
    EXPECT_TRUE(m.gim(Model::Ocultar).checked);
    EXPECT_FALSE(m.gim(Model::Entrena).checked);
    EXPECT_TRUE(m.gim(Model::Sortir).checked);
    m.setRole(2);
    EXPECT_TRUE(m.pas().checked);
    EXPECT_TRUE(m.pas().enabled);
    EXPECT_TRUE(m.general(Model::Solicitar).checked);
    // Role 1 had ticked Ocultar, so this shows that a change of role replaces the permissions
    // instead of adding to them.
    EXPECT_FALSE(m.gim(Model::Ocultar).checked);
    m.setRole(0);
    EXPECT_FALSE(m.general(Model::Res).checked);
    EXPECT_FALSE(m.pas().enabled);
    EXPECT_TRUE(m.redEnabled());
    EXPECT_TRUE(m.gim(Model::Penal).checked);
    // The network lists.
    m.setRed(1);
    EXPECT_TRUE(m.validarEnabled());
    EXPECT_FALSE(m.fun(0).enabled);
    m.setRed(2);
    EXPECT_FALSE(m.validarEnabled());
    // The third entry of the network list admits one way of validating only, so the second list
    // moves to 1 and is locked there. The pair 2 and 1 gives network type 3.
    EXPECT_EQ(m.validar(), 1);
    m.setRed(0);
    EXPECT_TRUE(m.fun(0).enabled);
    // Switched off: nothing of the network can be chosen.
    m.setAct(false);
    EXPECT_FALSE(m.rolesEnabled());
    EXPECT_FALSE(m.intervalEnabled());
    EXPECT_FALSE(m.redEnabled());
}

TEST_F(OrganizerOptionsTest, SwitchingOnANetworkThatWasOffTakesTheStoredRole)
{
    set("Actualitzar", "0");
    set("Terminal", "2");
    Model m = loaded();
    EXPECT_FALSE(m.rolesEnabled());
    // Chosen while the network is off, this role does not survive: switching on reads "Terminal"
    // again, and the stored "2" gives role 1.
    m.setRole(0);
    m.setAct(true);
    EXPECT_EQ(m.role(), 1);
    EXPECT_TRUE(m.rolesEnabled());
    // The stored role brings its permissions along, as a click on it would. No setting holds this
    // tick.
    EXPECT_TRUE(m.general(Model::Res).checked);
}

TEST_F(OrganizerOptionsTest, TheListsFollowTheNetworkTypeInForce)
{
    set("Actualitzar", "1");
    struct Case {
        double type;
        const char* terminal;
        int red, validar;
        bool validarEnabled;
    };
    // The types map to the pair of lists as 0 to (0, 0), 1 to (1, 0), 2 to (1, 1) and 3 to (2, 1).
    // The second row with type 2 differs in its role alone: the values stay and the validation
    // list is locked.
    const Case cases[] = {
        {0, "1", 0, 0, false}, {1, "1", 1, 0, true}, {2, "1", 1, 1, true},
        {2, "2", 1, 1, false}, {3, "1", 2, 1, false},
    };
    for (const Case& c : cases) {
        set("Terminal", QString::fromLatin1(c.terminal));
        const Model m = loaded({.networkType = c.type});
        EXPECT_EQ(m.red(), c.red) << c.type;
        EXPECT_EQ(m.validar(), c.validar) << c.type;
        EXPECT_EQ(m.validarEnabled(), c.validarEnabled) << c.type << c.terminal;
        // networkTypeFrom must undo what load did. If it did not, confirming the dialog without
        // touching the lists would change the competition's network type.
        EXPECT_EQ(networkTypeFrom(m.red(), m.validar()), static_cast<int>(c.type));
    }
}

TEST_F(OrganizerOptionsTest, TaskPresetsConfigureEachComputer)
{
    // The texts hold one digit per box, in the order of the keys read below, with "1" for a ticked
    // one. The last two fields are "OcultarAparells" and "NoModificarNotes".
    struct Case {
        int task;
        const char* terminal;
        const char* apparatus; // OcultarSalt, Parale, Barra, Terra
        const char* permissions; // Ocultar ... OcultarSortir
        const char* hide;
        const char* locked;
    };
    // Task 17 gives role 0 and task 18 role 1, both with the four apparatus. Tasks 19, 20 and 22
    // give role 2 with a single apparatus each, Salt, Parale and Terra, and hide the others.
    const Case cases[] = {
        {17, "1", "1111", "1111111", "0", "0"},
        {18, "2", "1111", "1000001", "0", "1"},
        {19, "3", "1000", "0000001", "1", "1"},
        {20, "3", "0100", "0000001", "1", "1"},
        {22, "3", "0001", "0000001", "1", "1"},
    };
    for (const Case& c : cases) {
        set("Actualitzar", "0");
        set("OcultarSortir", "0");
        set("NoModificarNotes", "0");
        Model m = loaded({.task = c.task});
        const OptionsPlan plan = m.plan(0);
        SCOPED_TRACE(c.task);
        EXPECT_EQ(written(plan, "Actualitzar"), QStringLiteral("1"));
        EXPECT_EQ(written(plan, "Terminal"), QLatin1String(c.terminal));
        QString apparatus, permissions;
        for (const char* key : {"OcultarSalt", "OcultarParale", "OcultarBarra", "OcultarTerra"})
            apparatus += written(plan, key);
        // The permission boxes are consecutive from Ocultar to Sortir and also index gimKeys, so a
        // box inserted between them would lengthen this text and shift its digits.
        for (int b = Model::Ocultar; b <= Model::Sortir; ++b)
            permissions += written(plan, Model::gimKeys[static_cast<size_t>(b)]);
        EXPECT_EQ(apparatus, QLatin1String(c.apparatus));
        EXPECT_EQ(permissions, QLatin1String(c.permissions));
        EXPECT_EQ(written(plan, "OcultarAparells"), QLatin1String(c.hide));
        EXPECT_EQ(written(plan, "NoModificarNotes"), QLatin1String(c.locked));
        EXPECT_EQ(written(plan, "PasarOrdrePas"), c.task >= 19 ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(written(plan, "ActualitzarIntervar"), QStringLiteral("5"));
        // After the preset's defaults the network type is written from the lists: here the
        // one in force, so nothing changes.
        EXPECT_TRUE(m.defaultsPressed());
        // An empty optional means the lists give back the type already in force.
        EXPECT_FALSE(m.networkTypeToWrite().has_value());
    }
}

TEST_F(OrganizerOptionsTest, TheJuryShareIsWrittenOnlyWithoutTablets)
{
    set("TotJurat", "0");
    set("D1V", "0");
    set("E1", "0");
    // One model serves all the rows, because the type that decides whether the share is written is
    // the argument of plan().
    Model m = loaded({.maxJutgesE = 3});
    struct Case {
        double type;
        const char* tot;
        const char* d1;
        const char* e1;
        const char* e2;
        const char* e4;
    };
    // With type 0, "E1" keeps its stored "0", while D1 and E2, which have no setting, count as
    // ticked. "E4" is empty even there, being beyond a panel of three. With tablets every one of
    // these keys is written empty.
    const Case cases[] = {{0, "0", "1", "0", "1", ""}, {1, "", "", "", "", ""}, {3, "", "", "", "", ""}};
    for (const Case& c : cases) {
        const OptionsPlan plan = m.plan(c.type);
        EXPECT_EQ(written(plan, "TotJurat"), QLatin1String(c.tot)) << c.type;
        EXPECT_EQ(written(plan, "D1V"), QLatin1String(c.tot)) << c.type;
        EXPECT_EQ(written(plan, "D1"), QLatin1String(c.d1)) << c.type;
        EXPECT_EQ(written(plan, "E1"), QLatin1String(c.e1)) << c.type;
        EXPECT_EQ(written(plan, "E2"), QLatin1String(c.e2)) << c.type;
        EXPECT_EQ(written(plan, "E4"), QLatin1String(c.e4)) << c.type;
    }
}

TEST_F(OrganizerOptionsTest, TheNetworkTypeIsWrittenOnlyFromTheControlRoleOrAfterTheDefaults)
{
    // The optional tells a type to write from nothing to write; 0 is a real type, so it could not
    // serve as that mark.
    struct Case {
        const char* actualitzar;
        const char* terminal;
        bool pressDefaults;
        std::optional<int> written;
    };
    const Case cases[] = {
        {"1", "1", false, 3},            // competition control with the network on
        {"0", "1", false, std::nullopt}, // network off
        {"1", "2", false, std::nullopt}, // results view
        {"1", "3", false, std::nullopt}, // apparatus computer
        {"1", "2", true, 0},             // "Per defecte": the lists as the defaults leave them
    };
    for (const Case& c : cases) {
        set("Actualitzar", QString::fromLatin1(c.actualitzar));
        set("Terminal", QString::fromLatin1(c.terminal));
        Model m = loaded({.networkType = 1});
        // This moves the lists from type 1 to type 3 in every row. A row that expects nothing
        // therefore shows the rule on the role and the network at work, not a lack of changes.
        m.setRed(2);
        if (c.pressDefaults)
            m.defaults();
        // In the last row the defaults take the lists back to 0 and 0. Type 0 differs from the 1
        // in force, so it is written even from role 1.
        EXPECT_EQ(m.networkTypeToWrite(), c.written) << c.actualitzar << c.terminal << c.pressDefaults;
    }
}

TEST_F(OrganizerOptionsTest, ColumnsFollowTheApparatusHandledHere)
{
    Model m = loaded();
    OptionsPlan plan = m.plan(0);
    // One digit per column, in the order vault, Parale, Barra, Terra and total.
    EXPECT_EQ(written(plan, "ColSa1") + written(plan, "ColPar") + written(plan, "ColBar") + written(plan, "ColTer") +
                  written(plan, "ColTot"),
              QStringLiteral("11111"));
    m.setGim(Model::Salt, false); // three left: the others hidden
    plan = m.plan(0);
    // Salt loses its column, and so does the total, which goes when the other apparatus are
    // hidden.
    EXPECT_EQ(written(plan, "ColSa1") + written(plan, "ColPar") + written(plan, "ColBar") + written(plan, "ColTer") +
                  written(plan, "ColTot"),
              QStringLiteral("01110"));
    // Without an extra apparatus the plan leaves the key out altogether instead of writing it
    // empty.
    EXPECT_EQ(written(plan, "OcultarAparellExtra"), QStringLiteral("<none>"));
    EXPECT_EQ(written(loaded({.extraApparatus = 2}).plan(0), "OcultarAparellExtra"), QStringLiteral("1"));
}

TEST_F(OrganizerOptionsTest, TheExtendedDesktopTestsTheMonitorsOnceAndWritesItsTabOnlyOnConfirming)
{
    Model m = loaded();
    m.setGeneral(Model::Extens, true);
    m.leaveExtens();
    // Leaving the box writes nothing by itself: "Anul.la" leaves the settings as they were.
    EXPECT_FALSE(Settings::contains(QStringLiteral("LlistatCompe"), QStringLiteral("Editor")));
    const OptionsPlan plan = m.plan(0);
    // The test is due because the box goes from off in the settings to on in the model.
    EXPECT_TRUE(plan.monitorTestFirst);
    QString monitorWhenTested = QStringLiteral("<not tested>");
    // The callback notes what is stored at the moment it runs. The initial text would remain if it
    // were not called, and "1" would show that it ran after the write.
    writeOptionsPlan(plan, [&] { monitorWhenTested = Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("Monitor")); });
    EXPECT_EQ(monitorWhenTested, QString()); // tested before "Monitor" was written
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("Monitor")), QStringLiteral("1"));
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("Editor")), QStringLiteral("True"));
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("PnClasTab")), QStringLiteral("2"));
    // Already on: no second test.
    EXPECT_FALSE(loaded().plan(0).monitorTestFirst);
}

TEST_F(OrganizerOptionsTest, TheNetworkTypeReachesTheCompetitionOrNothingIsWritten)
{
    const QString file = path(QStringLiteral("Copa.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    auto db = Database::open(file);
    EXPECT_TRUE(writeNetworkType(*db, 2));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT \"XarxaMobil\" FROM Dades")).toInt(), 2);
    // With no row left to hold the value the function has to answer false, so that the caller does
    // not take the type as saved.
    db->exec(QStringLiteral("DELETE FROM Dades"));
    EXPECT_FALSE(writeNetworkType(*db, 3));
    // A missing table is reported in the same way, as false and not as an exception.
    db->exec(QStringLiteral("DROP TABLE Dades"));
    EXPECT_FALSE(writeNetworkType(*db, 3));
}
