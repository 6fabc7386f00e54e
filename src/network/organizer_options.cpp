/*
 * Holds the state and rules of the organizer's options dialog without any widgets. Loading starts
 * from the designed state and lays the stored settings or a task's preset over it; each change
 * then goes through a setter, whose rule may tick, untick or lock other boxes. Because rules
 * overwrite boxes, the order of the setter calls in loading, presets and defaults matters. At the
 * end the state becomes an ordered plan of key and value pairs, which a separate function writes
 * to the settings. The network type belongs to the competition, so it is worked out and written
 * apart, into the database.
 */
#include "network/organizer_options.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/score.h"
#include "common/settings.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace kta {

namespace {

const QString List = QStringLiteral("LlistatCompe");

QString stored(const char* key) { return Settings::get(List, QString::fromLatin1(key)); }

// A stored check box: "0" and "1" read as whole numbers; missing gives the default.
bool storedBox(const char* key, bool missing)
{
    // Spaces alone count as missing. A number that does not round to 0 counts as ticked, so 2 is
    // ticked and 0.4 is not.
    const QString v = stored(key);
    if (v.trimmed().isEmpty())
        return missing;
    return std::lround(valOf(v)) != 0;
}

QString box(bool ticked) { return ticked ? QStringLiteral("1") : QStringLiteral("0"); }

// Rounds instead of cutting off, so that a number such as 1.9999 still gives 2.
int whole(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

// A key's position is the index of its box in gim_, so keys and boxes must be kept in the same
// order.
const std::array<const char*, OrganizerOptionsModel::GimCount> OrganizerOptionsModel::gimKeys = {
    "Ocultar",      "OcultarEntrena", "OcultarJut",   "OcultarRotacio", "OcultarGrup",
    "OcultarPenal", "OcultarSortir",  "OcultarSalt",  "OcultarParale",  "OcultarBarra",
    "OcultarTerra", "OcultarAparells", "OcultarAparellExtra"};

// The position matters here too: 0 and 1 are the two whole-jury choices, and the loops over the
// single functions start at 2.
const std::array<const char*, OrganizerOptionsModel::FunCount> OrganizerOptionsModel::funKeys = {
    "TotJurat", "D1V", "D1", "E1", "E2", "E3", "E4", "E5", "E6"};

// Row 0 is not used. With 4, 6, 5 and 6 in the third column of rows 1 to 4 the result is 6, and it
// is never below 0.
int largestEPanel(const std::array<std::array<qint16, 3>, 5>& census)
{
    int largest = 0;
    for (size_t a = 1; a <= 4; ++a)
        largest = std::max(largest, static_cast<int>(census[a][2]));
    return largest;
}

// The counterpart of followNetworkType, which splits the type into these two choices again: 1 with
// 0 gives 1, 1 with 1 gives 2, and 2 gives 3 whatever validar is.
int networkTypeFrom(int red, int validar)
{
    switch (red) {
    case 1: return validar == 1 ? 2 : 1;
    case 2: return 3;
    default: return 0;
    }
}

// The search does not stop at the first match: if a key was written twice, the later value counts,
// as it does when the plan is carried out in order. No value means the key is not in the plan,
// which differs from an empty text that clears it.
std::optional<QString> OptionsPlan::value(const QString& key) const
{
    std::optional<QString> found;
    for (const auto& [k, v] : writes)
        if (k == key)
            found = v;
    return found;
}

// --- Loading ---

void OrganizerOptionsModel::load(const OptionsContext& context)
{
    *this = OrganizerOptionsModel{};
    // Has to follow the reset, which would wipe it.
    context_ = context;
    // The boxes as the dialog is designed: every permission and apparatus box ticked but
    // "Ocultar Aparells", the whole jury, the conversion.
    for (OptionBox& b : gim_)
        b.checked = true;
    gim_[OcultarAparells].checked = false;
    for (OptionBox& b : fun_)
        b.checked = true;
    fun_[1].checked = false;
    general_[Con].checked = true;
    general_[Con].enabled = !(context.ageFig || context.notaEDeduccio);

    // The jury boxes.
    if (whole(context.networkType) != 0)
        CompeticioAmbTablets();
    else
        reloadWholeJury();

    // These tasks bring a preset, so the stored role, permissions and display settings below are
    // not read for them.
    if (context.task >= 17 && context.task <= 22) {
        applyPreset(context.task);
        followNetworkType();
        return;
    }

    setGeneral(Enviar, storedBox("EnviarResultWeb", false));
    const bool on = stored("Actualitzar").trimmed() == QLatin1String("1");
    setAct(on);
    // Remembered for actRule: ticking the network on later then goes back to the stored role.
    networkOffAtLoad_ = !on;
    const double terminal = valOf(stored("Terminal"));
    // The stored number is one higher than the role: 1 or less gives 0, 2 gives 1, and 3 or more
    // gives 2. plan() adds the 1 again.
    storedRole_ = terminal <= 1 ? 0 : (terminal == 2 ? 1 : 2);
    setRole(storedRole_);
    // Comes after setRole, whose rule for role 2 ticks this box whatever was stored.
    if (storedRole_ == 2)
        setPas(storedBox("PasarOrdrePas", false));
    // The role's rule has just set many of these boxes, so the stored values must come after it.
    // OcultarAparells follows the four apparatus boxes in this order, and its own rule needs to
    // find them loaded.
    for (int b = 0; b < GimCount; ++b)
        setGim(b, storedBox(gimKeys[static_cast<size_t>(b)], b != OcultarAparells));
    setInterval(intervalFromSetting(stored("ActualitzarIntervar")));
    setGeneral(Con, storedBox("ConvertDeduccio", true));
    setGeneral(Panel, storedBox("Panel", false));
    setGeneral(Extens, storedBox("Monitor", false));
    setGeneral(Res, storedBox("NoModificarNotes", false));
    setGeneral(Solicitar, storedBox("Solicitar", false));
    // setRole ran after setAct and may have unlocked the interval and other controls, so they are
    // locked again here.
    if (!on)
        networkOffState();
    followNetworkType();
}

// 0 and -3 give 5, 30 stays 30, and 80 gives 50.
int OrganizerOptionsModel::intervalFromSetting(const QString& text)
{
    const int seconds = whole(valOf(text));
    return seconds <= 0 ? 5 : std::min(seconds, 50);
}

// Sets the network choices from the type stored with the competition. Type 0 gives choice 0, types
// 1 and 2 give choice 1 with validar 0 or 1, and other types give choice 2 with validar 1.
void OrganizerOptionsModel::followNetworkType()
{
    switch (whole(context_.networkType)) {
    case 0:
        setRed(0);
        validar_ = 0;
        validarEnabled_ = false;
        break;
    case 1:
    case 2:
        setRed(1);
        // Set after setRed, whose rule puts validar_ back to 0 and unlocks it. The lock is
        // therefore also renewed here for roles 1 and 2 or with the network off.
        validar_ = whole(context_.networkType) == 2 ? 1 : 0;
        if (role_ == 1 || role_ == 2 || !act_.checked)
            validarEnabled_ = false;
        break;
    default:
        setRed(2);
        validar_ = 1;
        validarEnabled_ = false;
        break;
    }
}

// Starts from the defaults so that the result does not depend on what was set before; since those
// switch the network off, setAct(true) follows them. Task 17 is role 0, task 18 role 1, and tasks
// 19 to 22 are role 2 with one apparatus each.
void OrganizerOptionsModel::applyPreset(int task)
{
    defaults();
    setAct(true);
    if (task == 17) {
        setRole(0);
    } else if (task == 18) {
        setRole(1);
    } else {
        setRole(2);
        setPas(true);
        setGeneral(Res, true);
        // This cannot clear all four apparatus boxes: apparatusRule ticks the last one again, so
        // Terra is still ticked after the loop.
        for (int b = Ocultar; b <= Terra; ++b)
            setGim(b, false);
        setGim(Sortir, true);
        // Task 19 gives Salt, and 21 gives the box two places further on. The own box is ticked
        // before the others are cleared, so that one is ticked throughout and the rule does not
        // step in.
        const int own = Salt + task - 19;
        setGim(own, true);
        for (int b = Salt; b <= Terra; ++b)
            if (b != own)
                setGim(b, false);
        setGim(OcultarAparells, true);
    }
}

// --- Changes and their rules ---

void OrganizerOptionsModel::setAct(bool on)
{
    if (act_.checked == on)
        return;
    act_.checked = on;
    actRule();
}

void OrganizerOptionsModel::actRule()
{
    if (act_.checked) {
        rolesEnabled_ = true;
        // The role is assigned directly because setRole does nothing when the role is already the
        // stored one, and here the rule has to run in either case. It sets the role's boxes anew,
        // while the switch below only lifts locks and leaves the ticks alone.
        if (networkOffAtLoad_) {
            role_ = storedRole_;
            roleRule();
            return;
        }
        switch (role_) {
        case 0:
            intervalEnabled_ = true;
            redEnabled_ = true;
            // Validar is open to choice with network choice 1 only; the other two fix its value.
            validarEnabled_ = red_ == 1;
            break;
        case 1:
            intervalEnabled_ = true;
            break;
        case 2:
            intervalEnabled_ = true;
            pas_.enabled = true;
            break;
        default:
            break;
        }
    } else {
        // After the defaults the role goes back to 0. This comes before the locking, because the
        // role's rule unlocks controls.
        if (defaultsPressed_)
            setRole(0);
        networkOffState();
    }
}

// Changes locks, not ticks or values, so they are still there when the network is switched on
// again.
void OrganizerOptionsModel::networkOffState()
{
    rolesEnabled_ = false;
    intervalEnabled_ = false;
    pas_.enabled = false;
    redEnabled_ = false;
    validarEnabled_ = false;
}

// Choosing the current role again does nothing, so it does not overwrite boxes changed since.
void OrganizerOptionsModel::setRole(int option)
{
    if (option < 0 || option > 2 || role_ == option)
        return;
    role_ = option;
    roleRule();
}

// Replaces earlier ticks with the ones that go with the role. Roles 0 and 1 set all the boxes from
// Ocultar to Terra, while role 2 sets them up to Penal and leaves the apparatus boxes as they are.
void OrganizerOptionsModel::roleRule()
{
    intervalEnabled_ = true;
    switch (role_) {
    case 0:
        setGeneral(Res, false);
        pas_.checked = false;
        setGeneral(Solicitar, false);
        pas_.enabled = false;
        redEnabled_ = true;
        validarEnabled_ = red_ == 1;
        for (int b = Ocultar; b <= Terra; ++b)
            setGim(b, true);
        break;
    case 1:
        setGeneral(Res, true);
        pas_.checked = false;
        pas_.enabled = false;
        setGeneral(Solicitar, false);
        redEnabled_ = false;
        validarEnabled_ = false;
        setGim(Ocultar, true);
        for (int b = Entrena; b <= Penal; ++b)
            setGim(b, false);
        for (int b = Sortir; b <= Terra; ++b)
            setGim(b, true);
        break;
    case 2:
        pas_.checked = true;
        // Uses the network box as it stands, so loading has to call setAct before setRole.
        pas_.enabled = act_.checked;
        setGeneral(Res, true);
        setGeneral(Solicitar, true);
        redEnabled_ = false;
        validarEnabled_ = false;
        for (int b = Ocultar; b <= Penal; ++b)
            setGim(b, false);
        break;
    default:
        break;
    }
}

void OrganizerOptionsModel::setRed(int index)
{
    if (index < 0 || index > 2 || red_ == index)
        return;
    red_ = index;
    redRule();
}

// Without tablets the jury share can be chosen again, from the stored values. Both tablets choices
// fix the jury; they differ in validar, which starts at 0 and is open in the first and stays at 1
// in the second.
void OrganizerOptionsModel::redRule()
{
    switch (red_) {
    case 0:
        validar_ = 0;
        validarEnabled_ = false;
        reloadWholeJury();
        fun_[0].enabled = true;
        fun_[1].enabled = true;
        if (fun_[0].checked || fun_[1].checked) {
            EsTotsOD1V();
        } else {
            // The first call restores the stored ticks but unlocks nothing, so the second is
            // needed to open the boxes.
            EsDesglosFuncions();
            EsDesglosFuncionsEnabled();
        }
        break;
    case 1:
        validarEnabled_ = true;
        validar_ = 0;
        CompeticioAmbTablets();
        break;
    default:
        validarEnabled_ = false;
        validar_ = 1;
        CompeticioAmbTablets();
        break;
    }
}

// A key that is not stored leaves its box as it was, so the designed state or an earlier choice
// holds.
void OrganizerOptionsModel::reloadWholeJury()
{
    const QString tot = stored("TotJurat");
    const QString d1v = stored("D1V");
    if (!tot.trimmed().isEmpty())
        setFun(0, std::lround(valOf(tot)) != 0);
    if (!d1v.trimmed().isEmpty())
        setFun(1, std::lround(valOf(d1v)) != 0);
    if (fun_[0].checked || fun_[1].checked)
        EsTotsOD1V();
    else
        EsDesglosFuncions();
}

void OrganizerOptionsModel::setValidar(int index)
{
    if (index == 0 || index == 1)
        validar_ = index;
}

void OrganizerOptionsModel::setGim(int b, bool ticked)
{
    if (b < 0 || b >= GimCount)
        return;
    OptionBox& target = gim_[static_cast<size_t>(b)];
    // Besides saving work, this ends the recursion between setGim and apparatusRule.
    if (target.checked == ticked)
        return;
    target.checked = ticked;
    if (b >= Salt && b <= Terra)
        apparatusRule(b);
    else if (b == OcultarAparells && gim_[Salt].checked && gim_[Parale].checked && gim_[Barra].checked &&
             gim_[Terra].checked)
        setGim(OcultarAparells, false);
}

// Keeps at least one of the four apparatus ticked: clearing the last one ticks it again. With all
// four ticked there is nothing to hide, so OcultarAparells goes off; with three it goes on; with
// one or two it stays as the user left it.
void OrganizerOptionsModel::apparatusRule(int clicked)
{
    auto ticked = [this] {
        int n = 0;
        for (int b = Salt; b <= Terra; ++b)
            n += gim_[static_cast<size_t>(b)].checked ? 1 : 0;
        return n;
    };
    if (ticked() == 0)
        setGim(clicked, true);
    // Counted again because the line above may have ticked a box.
    const int n = ticked();
    if (n == 4)
        setGim(OcultarAparells, false);
    else if (n == 3)
        setGim(OcultarAparells, true);
}

void OrganizerOptionsModel::setGeneral(General b, bool ticked)
{
    if (b >= 0 && b < GeneralCount)
        general_[b].checked = ticked;
}

void OrganizerOptionsModel::setPas(bool ticked) { pas_.checked = ticked; }

// A 0 set here becomes 1, whereas a stored 0 is read as 5.
void OrganizerOptionsModel::setInterval(int seconds) { interval_ = std::clamp(seconds, 1, 50); }

// A user's click; one on a locked box is ignored. The first two boxes exclude each other: ticking
// box 1 while 0 is ticked clears 0, and the single functions are ticked and locked. With both
// cleared the functions open for choice, and clearing the last of those ticks it again.
void OrganizerOptionsModel::clickFun(int b, bool ticked)
{
    if (b < 0 || b >= FunCount || !fun_[static_cast<size_t>(b)].enabled)
        return;
    setFun(b, ticked);
    if (b <= 1) {
        if (fun_[0].checked || fun_[1].checked) {
            if (ticked)
                setFun(1 - b, false);
            EsTotsOD1V();
        } else {
            EsDesglosFuncionsEnabled();
        }
        return;
    }
    bool any = false;
    for (int i = 2; i < FunCount; ++i)
        any = any || fun_[static_cast<size_t>(i)].checked;
    if (!any)
        setFun(b, true);
}

// The mark stays when the box is unticked later, which is why plan() checks the box as well.
void OrganizerOptionsModel::leaveExtens()
{
    if (general_[Extens].checked)
        extensLeftTicked_ = true;
}

void OrganizerOptionsModel::defaults()
{
    // Set before the rest: setAct(false) below reaches actRule, which reads this to bring the role
    // back to 0.
    defaultsPressed_ = true;
    setGeneral(Con, true);
    for (int b = Ocultar; b <= Terra; ++b)
        setGim(b, true);
    setGim(AparellExtra, true);
    setGim(OcultarAparells, false);
    setAct(false);
    setGeneral(Res, false);
    setPas(false);
    setGeneral(Solicitar, false);
    setGeneral(Extens, false);
    setGeneral(Panel, false);
    setInterval(5);
    // setRed may load the stored jury boxes again, so the default jury is set after it.
    setRed(0);
    setFun(0, true);
    setFun(1, false);
    EsTotsOD1V();
}

// --- The jury rules ---

void OrganizerOptionsModel::EsTotsOD1V()
{
    // With a whole-jury choice the single functions just show what it covers: each one within
    // reach ticked, none open to change.
    for (int i = 2; i < FunCount; ++i) {
        OptionBox& b = fun_[static_cast<size_t>(i)];
        b.checked = withinReach(i);
        b.enabled = false;
    }
}

// Restores the stored ticks, with a missing value read as ticked. A function within reach keeps
// the lock it had, while one out of reach is cleared and locked.
void OrganizerOptionsModel::EsDesglosFuncions()
{
    for (int i = 2; i < FunCount; ++i) {
        OptionBox& b = fun_[static_cast<size_t>(i)];
        if (withinReach(i)) {
            b.checked = storedBox(funKeys[static_cast<size_t>(i)], true);
        } else {
            b.checked = false;
            b.enabled = false;
        }
    }
}

// Unlocks the functions within reach and keeps their ticks, unlike EsDesglosFuncions, which reads
// the ticks and keeps the locks.
void OrganizerOptionsModel::EsDesglosFuncionsEnabled()
{
    for (int i = 2; i < FunCount; ++i) {
        OptionBox& b = fun_[static_cast<size_t>(i)];
        if (withinReach(i)) {
            b.enabled = true;
        } else {
            b.checked = false;
            b.enabled = false;
        }
    }
}

void OrganizerOptionsModel::CompeticioAmbTablets()
{
    // Box 1 stays unticked, since box 0 already stands for the whole jury, and no box can be
    // changed.
    for (int i = 0; i < FunCount; ++i) {
        OptionBox& b = fun_[static_cast<size_t>(i)];
        b.checked = i == 0 || (i >= 2 && withinReach(i));
        b.enabled = false;
    }
}

// --- "D'acord" ---

std::optional<int> OrganizerOptionsModel::networkTypeToWrite() const
{
    // Only role 0 with the network on, or a dialog whose defaults were pressed, may change the
    // competition's type. An unchanged type gives no value, which spares a write: with type 1
    // loaded, choosing validar 1 gives 2, and going back to 0 gives nothing.
    if (!((role_ == 0 && act_.checked) || defaultsPressed_))
        return std::nullopt;
    const int type = networkTypeFrom(red_, validar_);
    if (type == whole(context_.networkType))
        return std::nullopt;
    return type;
}

// Only collects; no setting changes until the plan is written. The network type is a parameter
// because the one in force may differ from the one loaded.
OptionsPlan OrganizerOptionsModel::plan(double networkTypeInForce) const
{
    OptionsPlan p;
    auto write = [&p](const QString& key, const QString& value) { p.writes.append({key, value}); };
    auto writeKey = [&write](const char* key, const QString& value) { write(QString::fromLatin1(key), value); };

    for (int b = Ocultar; b <= OcultarAparells; ++b)
        writeKey(gimKeys[static_cast<size_t>(b)], box(gim_[static_cast<size_t>(b)].checked));
    writeKey("EnviarResultWeb", box(general_[Enviar].checked));
    p.sendResults = general_[Enviar].checked;
    // Left out of the loop above because the key is written only when the competition has an extra
    // apparatus.
    if (context_.extraApparatus > 0)
        writeKey("OcultarAparellExtra", box(gim_[AparellExtra].checked));

    // The jury share: none of its own on a tablets network.
    if (whole(networkTypeInForce) != 0) {
        // An emptied key is read as missing at the next load, so the defaults apply instead of an
        // old choice.
        for (const char* key : funKeys)
            writeKey(key, QString());
    } else {
        writeKey(funKeys[0], box(fun_[0].checked));
        writeKey(funKeys[1], box(fun_[1].checked));
        for (int i = 2; i < FunCount; ++i) {
            const OptionBox& b = fun_[static_cast<size_t>(i)];
            // A locked box is not the user's choice, so its key is emptied. With the whole jury
            // ticked, all the single functions are stored empty and later read as ticked.
            writeKey(funKeys[static_cast<size_t>(i)], b.enabled ? box(b.checked) : QString());
        }
    }
    writeKey("PasarOrdrePas", box(pas_.checked));

    // The list's apparatus columns follow the apparatus handled here.
    const bool hide = gim_[OcultarAparells].checked;
    // With hiding on and Salt alone ticked, ColSa1 is 1 and the other four are 0. With hiding off
    // all five are 1.
    writeKey("ColSa1", box(!hide || gim_[Salt].checked));
    writeKey("ColPar", box(!hide || gim_[Parale].checked));
    writeKey("ColBar", box(!hide || gim_[Barra].checked));
    writeKey("ColTer", box(!hide || gim_[Terra].checked));
    writeKey("ColTot", box(!hide));

    writeKey("Actualitzar", box(act_.checked));
    writeKey("ActualitzarIntervar", QString::number(interval_));
    // Role 2 is stored as 3. A negative role is stored as 1, like role 0.
    writeKey("Terminal", QString::number(std::max(role_, 0) + 1));
    writeKey("NoModificarNotes", box(general_[Res].checked));
    writeKey("ConvertDeduccio", box(general_[Con].checked));
    writeKey("Panel", box(general_[Panel].checked));
    writeKey("Solicitar", box(general_[Solicitar].checked));

    const bool extended = general_[Extens].checked;
    // Compared with the stored value, so the test is asked for when the extended desktop is newly
    // switched on and not at each later save.
    p.monitorTestFirst = extended && whole(valOf(stored("Monitor"))) == 0;
    writeKey("Monitor", box(extended));
    // The display tab that the extended desktop goes with, written with the rest so that
    // "Anul.la" leaves it as it was.
    if (extended && extensLeftTicked_) {
        writeKey("Editor", QStringLiteral("True"));
        writeKey("PnClasTab", QStringLiteral("2"));
    }
    return p;
}

// Writes in the order of the plan. The monitor test runs just before the Monitor key is stored,
// when the keys ahead of it are already written; without a test function the key is simply
// written.
void writeOptionsPlan(const OptionsPlan& plan, const std::function<void()>& monitorTest)
{
    for (const auto& [key, value] : plan.writes) {
        if (key == QLatin1String("Monitor") && plan.monitorTestFirst && monitorTest)
            monitorTest();
        Settings::set(List, key, value);
    }
}

// The statement has no condition, so it sets the type in every row of Dades. False means that no
// row was changed or that the database failed; the failure goes to the log alone, so the caller
// has to act on the result.
bool writeNetworkType(Database& competition, int type)
{
    try {
        return competition.exec(QStringLiteral("UPDATE Dades SET \"XarxaMobil\" = ?"), {type}) > 0;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("writeNetworkType"), FailureReport::LogOnly);
        return false;
    }
}

} // namespace kta
