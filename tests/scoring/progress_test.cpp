// What this computer does at the scoring table (read from the settings), the rotation progress
// labels and the current-gymnast strip.
#include "desk_fixture.h"

#include "scoring/rotation_progress.h"

#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

// One row: settings to write, two values for the program state, and a predicate that the resulting
// station options must satisfy. On failure the predicate just says false, so the printed name is
// what identifies the row.
struct StationCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    float xarxaMobil;
    bool codi2005;
    std::function<bool(const StationOptions&)> holds;
};

void PrintTo(const StationCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one of IsolatedTest.
class StationFromSettings : public IsolatedTest, public ::testing::WithParamInterface<StationCase> {};

} // namespace

TEST_P(StationFromSettings, Reads)
{
    const StationCase& c = GetParam();
    // The settings must be stored before fromSettings runs, as it takes its values from them. Keys
    // a row leaves out stay unset and show the defaults.
    for (const auto& [key, value] : c.settings)
        Settings::set(QStringLiteral("LlistatCompe"), QString::fromLatin1(key), QString::fromUtf8(value));
    // The network type and the older-code flag reach the options through the program state, not
    // through the stored settings.
    ProgramState s;
    s.OpcioXarxaMobil = c.xarxaMobil;
    s.OpcioCodi2005 = c.codi2005;
    EXPECT_TRUE(c.holds(StationOptions::fromSettings(s)));
}

// Terminal takes effect while Actualitzar is "1": 3 then gives role 3 and a missing Terminal gives
// role 1, but with Actualitzar at "0" a Terminal of 3 leaves role 0. The network type matters
// twice: type 3 turns off the local refresh that type 0 keeps, and type 2 suppresses the
// verification that type 1 allows.
INSTANTIATE_TEST_SUITE_P(
    Cases, StationFromSettings,
    ::testing::Values(
        StationCase{"nothing set",
                    {},
                    0,
                    false,
                    [](const StationOptions& o) {
                        // With no settings the station does everything: the jury functions tested
                        // are on, deductions are converted, and nothing is hidden or locked.
                        return o.rolTerminal == 0 && o.modeJurat == 0 && o.funcioD1 && o.funcioE[5] && !o.anyHidden() &&
                               o.convertirDeduccio && !o.bloqueigNotes && !o.solicitarVerificar && !o.xarxaLocal;
                    }},
        StationCase{"refresh on, no terminal: competition control",
                    {{"Actualitzar", "1"}},
                    0,
                    false,
                    [](const StationOptions& o) { return o.rolTerminal == 1 && o.xarxaLocal; }},
        StationCase{"terminal without refresh: no role",
                    {{"Actualitzar", "0"}, {"Terminal", "3"}},
                    0,
                    false,
                    [](const StationOptions& o) { return o.rolTerminal == 0; }},
        StationCase{"apparatus computer",
                    {{"Actualitzar", "1"}, {"Terminal", "3"}},
                    0,
                    false,
                    [](const StationOptions& o) { return o.rolTerminal == 3 && o.xarxaLocal; }},
        StationCase{"control with tablets only: no local refresh",
                    {{"Actualitzar", "1"}},
                    3,
                    false,
                    [](const StationOptions& o) { return o.rolTerminal == 1 && !o.xarxaLocal; }},
        StationCase{"results view",
                    {{"Actualitzar", "1"}, {"Terminal", "2"}},
                    0,
                    false,
                    [](const StationOptions& o) { return o.rolTerminal == 2 && o.readOnly(); }},
        StationCase{"whole jury",
                    {{"TotJurat", "1"}, {"D1V", "0"}},
                    0,
                    false,
                    [](const StationOptions& o) { return o.modeJurat == 0; }},
        StationCase{"D-1 computer",
                    {{"TotJurat", "0"}, {"D1V", "1"}},
                    0,
                    false,
                    [](const StationOptions& o) { return o.modeJurat == 1 && o.funcioD1 && o.funcioE[0]; }},
        StationCase{"split jury",
                    {{"TotJurat", "0"}, {"D1V", "0"}, {"E2", "True"}, {"E3", "-1"}, {"D1", "False"}},
                    0,
                    false,
                    [](const StationOptions& o) {
                        // funcioE counts from 0, so E2 and E3 are the entries 1 and 2. "True" and
                        // "-1" both read as on. E1 and E4 are not set and come out off now that
                        // the jury is split, whereas entry 0 is on for the D-1 computer.
                        return o.modeJurat == 2 && !o.funcioD1 && !o.funcioE[0] && o.funcioE[1] && o.funcioE[2] &&
                               !o.funcioE[3];
                    }},
        StationCase{"\"0\" hides an apparatus, empty and \"1\" do not",
                    {{"OcultarSalt", "0"}, {"OcultarParale", ""}, {"OcultarBarra", "1"}, {"OcultarTerra", "0"}},
                    0,
                    false,
                    [](const StationOptions& o) {
                        return o.hidden(1) && !o.hidden(2) && !o.hidden(3) && o.hidden(4) && o.anyHidden();
                    }},
        StationCase{"verification is off from network type 2",
                    {{"Solicitar", "True"}},
                    2,
                    false,
                    [](const StationOptions& o) { return !o.solicitarVerificar; }},
        StationCase{"verification",
                    {{"Solicitar", "True"}, {"NoModificarNotes", "1"}},
                    1,
                    false,
                    [](const StationOptions& o) { return o.solicitarVerificar && o.bloqueigNotes; }},
        StationCase{"deductions are not converted under the older code",
                    {{"ConvertDeduccio", "True"}},
                    0,
                    true,
                    [](const StationOptions& o) { return !o.convertirDeduccio; }},
        StationCase{"deductions off", {{"ConvertDeduccio", "False"}}, 0, false, [](const StationOptions& o) {
                        return !o.convertirDeduccio;
                    }}));

class RotationProgressTest : public DeskFixture {};

TEST_F(RotationProgressTest, CountsThePendingPerformancesOfTheRotation)
{
    // Rotation 3: four performances and one rest; one validated.
    setControl(21, 1);
    RotationProgress p = CONTROLROTACIO(*db, 1, QStringLiteral("3"));
    EXPECT_EQ(p.subdivision, QStringLiteral("1ª AND LAST SUBDIVISION"));
    EXPECT_EQ(p.rotation, QStringLiteral("3ª ROTATION"));
    // The total of 5 takes in the rest row, but the pending count does not: four performances less
    // the validated one leave 3.
    EXPECT_EQ(p.missing, QStringLiteral("Missing 3 gymnasts of 5"));

    p = CONTROLROTACIO(*db, 1, QStringLiteral("4"));
    EXPECT_EQ(p.rotation, QStringLiteral("4ª AND LAST ROTATION"));

    // Validates the four performances and leaves the rest row alone, which must not keep the
    // rotation from counting as completed.
    for (int a = 1; a <= 4; ++a)
        setControl(placeOf(3, a), 1);
    p = CONTROLROTACIO(*db, 1, QStringLiteral("3"));
    EXPECT_EQ(p.rotation, QStringLiteral("3ª COMPLETED ROTATION"));
    EXPECT_TRUE(p.missing.isEmpty());

    // In Catalan.
    Texts::setLanguage(1);
    p = CONTROLROTACIO(*db, 1, QStringLiteral("2"));
    EXPECT_EQ(p.missing, QStringLiteral("Falten 4 gimnastes de 5"));
    EXPECT_EQ(p.rotation, QStringLiteral("2ª ROTACIÓ"));
}

TEST_F(RotationProgressTest, SubdivisionsCompletedAndTheCompetitionConcluded)
{
    // A second subdivision still to come.
    rot(10, 1, {{"Subdivisio", 2}, {"Rotacio", "1"}, {"OrdrePas", 101}, {"Control", 0}});
    // Validates the performances of the four rotations of subdivision 1. The row added above for
    // subdivision 2 stays pending and keeps the competition from being concluded.
    for (int r = 1; r <= 4; ++r)
        for (int a = 1; a <= 4; ++a)
            setControl(placeOf(r, a), 1);
    RotationProgress p = CONTROLROTACIO(*db, 1, QStringLiteral("4"));
    EXPECT_EQ(p.subdivision, QStringLiteral("1ª COMPLETED SUBDIVISION"));
    // A finished subdivision replaces the finer labels, so rotation and missing are empty even
    // though rotation 4 was asked for.
    EXPECT_TRUE(p.rotation.isEmpty());
    EXPECT_TRUE(p.missing.isEmpty());

    p = CONTROLROTACIO(*db, 2, QStringLiteral("1"));
    EXPECT_EQ(p.subdivision, QStringLiteral("2ª AND LAST SUBDIVISION"));
    EXPECT_EQ(p.missing, QStringLiteral("Missing 1 gymnasts of 1"));

    // The last pending performance of the competition: concluded, the rest rows do not count.
    setControl(101, 1);
    p = CONTROLROTACIO(*db, 2, QStringLiteral("1"));
    EXPECT_EQ(p.subdivision, QStringLiteral("CONCLUDED COMPETITION"));
    EXPECT_TRUE(p.rotation.isEmpty());
    EXPECT_TRUE(p.missing.isEmpty());
    // With nothing pending, the answer does not depend on the place asked about: no subdivision
    // and an empty rotation still give the concluded label.
    p = CONTROLROTACIO(*db, std::nullopt, QString());
    EXPECT_EQ(p.subdivision, QStringLiteral("CONCLUDED COMPETITION"));

    // Without subdivisions or rotations.
    setControl(101, 0);
    // A performance had to be made pending again first; otherwise the concluded label would come
    // instead of these two.
    p = CONTROLROTACIO(*db, 0, QStringLiteral("0"));
    EXPECT_EQ(p.subdivision, QStringLiteral("There are no subdivisions"));
    EXPECT_EQ(p.rotation, QStringLiteral("There are no rotations"));
}

TEST(GymnastStripTest, ShowsTheResultOfTheColumnWithoutItsLeadingZero)
{
    GymnastRow g;
    g.salt1 = QStringLiteral("13.000");
    g.totalSalt = QStringLiteral("13.000");
    g.parale = QStringLiteral("09.500");
    g.total = QStringLiteral(" 22.500");
    struct Case {
        int column;
        bool global;
        int picture;
        const char* points;
    };
    // Columns 6 and 7 both lead to the vault result and picture 1, 8 and 9 to bars and beam, and
    // 11 and 3 to the total with picture 0. "09.500" loses its zero, while " 22.500" keeps its
    // leading space.
    const Case one[] = {{6, false, 1, "13.000"}, {7, true, 1, "13.000"},    {8, false, 2, "9.500"},
                        {9, false, 3, ""},       {11, false, 0, " 22.500"}, {3, false, 0, " 22.500"}};
    for (const Case& c : one) {
        const GymnastStrip s = gymnastStrip(c.column, g, c.global);
        EXPECT_EQ(s.picture, c.picture) << c.column;
        EXPECT_EQ(s.points, QString::fromLatin1(c.points)) << c.column;
    }
    // With two vaults under the global contest the mean is shown.
    g.salt2 = QStringLiteral("12.000");
    g.totalSalt2 = QStringLiteral("12.500");
    // Now that totalSalt2 is filled, the global contest shows it. Earlier, with it empty, column 7
    // fell back to totalSalt.
    EXPECT_EQ(gymnastStrip(6, g, true).points, QStringLiteral("12.500"));
    EXPECT_EQ(gymnastStrip(6, g, false).points, QStringLiteral("13.000"));
    g.total = QStringLiteral(" 09.800");
    // Here the space goes together with the zero: " 09.800" becomes "9.800".
    EXPECT_EQ(gymnastStrip(11, g, false).points, QStringLiteral("9.800"));
    g.total = QStringLiteral(" 0");
    // A total of zero is shown as nothing, not as "0".
    EXPECT_EQ(gymnastStrip(11, g, false).points, QString());
}
