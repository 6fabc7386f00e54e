#include "scoring/station.h"

#include "common/program_state.h"
#include "common/score.h"
#include "common/settings.h"

namespace kta {

namespace {

const QString Section = QStringLiteral("LlistatCompe");

QString get(const char* key) { return Settings::get(Section, QString::fromLatin1(key)); }
bool flag(const char* key) { return boolFromText(get(key)); }
// A Boolean whose missing value means on.
bool flagOn(const char* key)
{
    const QString v = get(key);
    return v.trimmed().isEmpty() ? true : boolFromText(v);
}

} // namespace

int ModeJurat(const QString& totJurat, const QString& d1v)
{
    if (totJurat.trimmed().isEmpty() || valOf(totJurat) == 1.0 || d1v.trimmed().isEmpty())
        return 0;
    return valOf(d1v) == 1.0 ? 1 : 2;
}

bool settingSwitchedOff(const QString& value) { return !value.trimmed().isEmpty() && valOf(value) == 0.0; }

std::array<bool, 5> StationOptions::handled() const
{
    std::array<bool, 5> h{};
    for (int a = 1; a <= 4; ++a)
        h[static_cast<size_t>(a)] = !ocult[static_cast<size_t>(a)];
    return h;
}

StationOptions StationOptions::fromSettings(const ProgramState& state)
{
    StationOptions o;

    o.modeJurat = ModeJurat(get("TotJurat"), get("D1V"));
    if (o.modeJurat == 2) {
        o.funcioD1 = flag("D1");
        for (int i = 0; i < 6; ++i)
            o.funcioE[static_cast<size_t>(i)] =
                boolFromText(get(QStringLiteral("E%1").arg(i + 1).toLatin1().constData()));
    }

    if (valOf(get("Actualitzar")) == 1.0) {
        const int terminal = valWhole<int>(get("Terminal"));
        o.rolTerminal = terminal == 2 || terminal == 3 ? terminal : 1;
    }
    o.xarxaLocal = (o.rolTerminal == 1 && state.OpcioXarxaMobil < 3) || o.rolTerminal == 2 || o.rolTerminal == 3;

    o.bloqueigNotes = flag("NoModificarNotes");
    o.convertirDeduccio = flagOn("ConvertDeduccio") && !state.OpcioCodi2005;
    o.mostrarPanel = flag("Panel");
    o.solicitarVerificar = flag("Solicitar") && state.OpcioXarxaMobil < 2;
    o.escriptoriEstes = flag("Monitor");
    o.pasarOrdrePas = flag("PasarOrdrePas");
    o.registreNotes = flag("RegistreNotes");

    const char* hiddenKeys[] = {"OcultarSalt", "OcultarParale", "OcultarBarra", "OcultarTerra"};
    for (int a = 1; a <= 4; ++a)
        o.ocult[static_cast<size_t>(a)] = settingSwitchedOff(get(hiddenKeys[a - 1]));
    return o;
}

} // namespace kta
