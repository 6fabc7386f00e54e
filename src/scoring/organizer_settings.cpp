/*
 * Reads the organizer's settings as text, turns them into bounded numbers, switches and modes, and
 * derives from the role what the network timers and buttons do. The small readers at the top
 * settle empty and extreme values, and OrganizerSettings::read combines them into one structure.
 * networkPlan and closingRecomputes read no settings: they decide from their arguments alone, so
 * the caller passes in a role it has already read.
 */
#include "scoring/organizer_settings.h"

#include "common/score.h"
#include "common/settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kta {

namespace {

const QString List = QStringLiteral("LlistatCompe");
const QString Screen = QStringLiteral("Pantalla");

QString get(const char* key) { return Settings::get(List, QString::fromLatin1(key)); }

// A Boolean setting with its default for the empty value.
bool boolOr(const char* key, bool whenEmpty)
{
    const QString v = get(key);
    return v.trimmed().isEmpty() ? whenEmpty : boolFromText(v);
}

// Halves round away from zero (2.5 gives 3, -2.5 gives -3). Infinite and not-a-number values give
// 0, and the limits are applied before the conversion because a larger double may not fit in an
// int.
int roundedWhole(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v > 1e9)
        return 1000000000;
    if (v < -1e9)
        return -1000000000;
    return static_cast<int>(std::lround(v));
}

} // namespace

bool switchedOffValue(const QString& value)
{
    // A key stored with an empty text leaves its command on, just as a missing key does.
    return !value.isEmpty() && valOf(value) == 0.0;
}

bool switchedOff(const QString& key)
{
    if (!Settings::contains(List, key))
        return false;
    return switchedOffValue(Settings::get(List, key));
}

int intervalFromText(const QString& text)
{
    // Rounding comes before the test, so 0.4 becomes 0 and gives 5, while 0.5 becomes 1. The upper
    // limit lets intervalMsFromText multiply by 1000 within an int: 2147483 gives 2147483000.
    const int seconds = roundedWhole(valOf(text));
    if (seconds <= 0)
        return 5;
    return std::min(seconds, std::numeric_limits<int>::max() / 1000);
}

int intervalMsFromText(const QString& text) { return intervalFromText(text) * 1000; }

int secondsOr30(const QString& text)
{
    return text.trimmed().isEmpty() ? 30 : roundedWhole(valOf(text));
}

int readRole()
{
    if (valOf(get("Actualitzar")) != 1.0)
        return 0;
    const QString terminal = get("Terminal");
    const double t = valOf(terminal);
    // With the refresh on, an empty or 0 terminal still gives role 1; role 0 comes only from the
    // refresh being off. The comparisons are exact, so 1.5 gives -1.
    if (terminal.trimmed().isEmpty() || t == 0.0 || t == 1.0)
        return 1;
    if (t == 2.0)
        return 2;
    if (t == 3.0)
        return 3;
    return -1;
}

JuryFunctions readJuryFunctions()
{
    JuryFunctions j;
    const QString tot = get("TotJurat");
    const QString d1v = get("D1V");
    if (tot.trimmed().isEmpty() || valOf(tot) == 1.0 || d1v.trimmed().isEmpty())
        j.mode = 0;
    else if (valOf(d1v) == 1.0)
        j.mode = 1;
    else
        j.mode = 2;
    // Only the split mode reads the single switches; in modes 0 and 1 they all keep their initial
    // true.
    if (j.mode == 2) {
        j.d1 = boolFromText(get("D1"));
        for (int i = 0; i < 6; ++i)
            j.e[static_cast<size_t>(i)] = boolFromText(Settings::get(List, QStringLiteral("E%1").arg(i + 1)));
    }
    return j;
}

OrganizerSettings OrganizerSettings::read(bool codi2005, double networkType)
{
    OrganizerSettings s;
    s.segonsTimeGo = secondsOr30(Settings::get(Screen, QStringLiteral("IntervalTimeGo")));
    s.tempsCrono = secondsOr30(Settings::get(Screen, QStringLiteral("IntervalCrono")));
    s.jury = readJuryFunctions();
    s.role = readRole();
    s.intervalSeconds = intervalFromText(get("ActualitzarIntervar"));
    s.bloqueigNotes = boolOr("NoModificarNotes", false);
    s.convertirDeduccio = boolOr("ConvertDeduccio", true) && !codi2005;
    s.mostrarPanel = boolOr("Panel", false);
    s.solicitarVerificar = boolOr("Solicitar", false) && networkType < 2;
    s.escriptoriEstes = boolOr("Monitor", false);
    const char* keys[4] = {"OcultarSalt", "OcultarParale", "OcultarBarra", "OcultarTerra"};
    for (size_t i = 0; i < 4; ++i)
        s.hidden[i] = switchedOff(QString::fromLatin1(keys[i]));
    return s;
}

NetworkPlan networkPlan(int role, double networkType, int juryMode, int intervalMs)
{
    NetworkPlan p;
    const int network = roundedWhole(networkType);
    switch (role) {
    case 0:
        p.forgetPending = true;
        p.webButtons = network != 0;
        break;
    case 1:
        if (network == 0) {
            p.timer3Ms = intervalMs;
            p.refreshAndRemember = true;
            p.localOn = true;
        } else if (network == 1 || network == 2) {
            p.timer3Ms = intervalMs;
            p.refreshAndRemember = true;
            p.localOn = true;
            p.startWebService = true;
            p.webButtons = true;
        } else {
            // Here timer3Ms stays 0: the web service is started without the local change detector.
            p.startWebService = true;
            p.webButtons = true;
        }
        break;
    case 2:
        p.timer3Ms = intervalMs;
        p.refreshAndRemember = true;
        p.localOn = true;
        p.optionButtons = false;
        break;
    case 3:
        // The two timers of role 3 exclude each other: network type 0 leaves the tablets' interval
        // at 0 and allows the jury timer, which also needs a jury mode other than 0.
        p.tabletsMs = network != 0 ? intervalMs : 0;
        p.juryTimer = network == 0 && juryMode != 0;
        p.forgetPending = true;
        p.localOn = true;
        p.optionButtons = false;
        break;
    default:
        p.keepPrevious = true;
        break;
    }
    return p;
}

bool closingRecomputes(int role, bool bloqueigNotes, bool resultsChanged)
{
    // The lock is tested first, so it holds back roles 1 and 2 as well.
    if (bloqueigNotes || role == 3)
        return false;
    if (role == 1 || role == 2)
        return true;
    return resultsChanged;
}

void writeMissingDefaults()
{
    const struct {
        const char* key;
        const char* value;
    } defaults[] = {{"Ocultar", "1"}, {"ControlTareas", "True"}, {"Classificacions", "False"}};
    // The value is not trimmed here: an empty one is filled in like a missing one, but one made of
    // spaces stays.
    for (const auto& d : defaults)
        if (get(d.key).isEmpty())
            Settings::set(List, QString::fromLatin1(d.key), QString::fromLatin1(d.value));
}

const std::array<const char*, ListGeometry::Columns> ListGeometry::widthKeys = {
    "WNom", "WNum", "WCat", "WDat", "WClu", "WGru", "WSa1", "WSa2", "WPar", "WBar", "WTer", "WTot"};
const std::array<int, ListGeometry::Columns> ListGeometry::smallest = {1600, 380, 830, 830, 830, 520,
                                                                       520,  520, 520, 520, 520, 680};
const std::array<int, ListGeometry::Columns> ListGeometry::designed = {3000, 600, 1400, 1600, 2000, 900,
                                                                       1000, 1000, 1000, 800,  800,  900};

ListGeometry ListGeometry::read()
{
    ListGeometry g;
    for (size_t i = 0; i < Columns; ++i) {
        const QString v = get(widthKeys[i]);
        // Only an empty value takes the designed width; 0 or a negative number is raised to the
        // smallest. For WNom, 1000 gives 1600 and no value gives 3000.
        if (v.trimmed().isEmpty())
            g.widths[i] = designed[i];
        else
            g.widths[i] = std::max(roundedWhole(valOf(v)), smallest[i]);
    }
    g.rowHeight = readRowHeight();
    return g;
}

int ListGeometry::readRowHeight()
{
    const QString v = get("RowH");
    if (v.trimmed().isEmpty())
        return 0;
    // The minimum also keeps a stored 0, which becomes 240, apart from the 0 returned for a
    // missing value.
    return std::max(roundedWhole(valOf(v)), 240);
}

void ListGeometry::write(const std::array<double, Columns>& widthsTwips, double rowHeightTwips)
{
    // Widths are stored as given, with up to six significant digits; the smallest widths are
    // applied only when read() loads them.
    for (size_t i = 0; i < Columns; ++i)
        Settings::set(List, QString::fromLatin1(widthKeys[i]), QString::number(static_cast<float>(widthsTwips[i])));
    Settings::set(List, QStringLiteral("RowH"), QString::number(roundedWhole(rowHeightTwips)));
}

} // namespace kta
