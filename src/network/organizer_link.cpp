#include "network/organizer_link.h"

#include "common/program_state.h"
#include "common/row_table_model.h"
#include "organizer/entry_area.h"
#include "organizer/entry_panel.h"
#include "organizer/organizer_window.h"
#include "scoring/station.h"

#include <QDebug>

namespace kta {

namespace {

// The gim fields of the list columns of an apparatus.
QStringList listFields(int aparell)
{
    switch (aparell) {
    case 1: return {QStringLiteral("Salt1"), QStringLiteral("Salt2")};
    case 2: return {QStringLiteral("Parale")};
    case 3: return {QStringLiteral("Barra")};
    case 4: return {QStringLiteral("Terra")};
    default: return {};
    }
}

// Runs a tick once at a time (a request to the web service lets other ticks through).
class Running {
public:
    explicit Running(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~Running()
    {
        if (entered_)
            flag_ = false;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    bool entered() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

} // namespace

OrganizerNetworkLink::OrganizerNetworkLink(Form2& organizer) : organizer_(organizer) {}

EntryPanel* OrganizerNetworkLink::panel()
{
    auto* entry = dynamic_cast<OrganizerEntry*>(organizer_.entryArea());
    return entry ? &entry->panel() : nullptr;
}

void OrganizerNetworkLink::prepareClient()
{
    const ProgramState& s = state();
    client_.setSettings(WebServiceSettings::read());
    client_.IdCompeticio = organizer_.IdCompeticio;
    client_.TitolCompeticio = s.TitolCompeticio;
    client_.ContrasenyaServeiWeb = s.ContrasenyaServeiWeb;
}

bool OrganizerNetworkLink::openWebService()
{
    Running once(running_);
    if (!once.entered())
        return false;
    prepareClient();
    client_.OBRIRBBDDSERVIDORWEB();
    return client_.ErrorServeiWeb == 0;
}

void OrganizerNetworkLink::tabletsTick()
{
    Running once(running_);
    if (!once.entered())
        return;
    ProgramState& s = state();
    const StationOptions station = StationOptions::fromSettings(s);
    EntryPanel* entry = panel();
    if (station.rolTerminal == 3) {
        if (!entry || entry->busy())
            return;
        if (!follower_)
            follower_ = std::make_unique<ApparatusFollower>(organizer_.competition());
        const ApparatusFollower::Step step = follower_->tick(entry->desk(), s.OpcioXarxaMobil);
        if (step.redisplay || step.move || step.validation || step.focus)
            entry->followDesk(step.move, step.validation, step.focus);
        return;
    }
    prepareClient();
    TabletImport import(organizer_.competition(), s, station);
    import.validated = [this](qint64 num, int aparell, const ValidationResult& v) {
        if (v.showOnDisplay)
            organizer_.display().showPerformance(static_cast<int>(num), aparell);
    };
    const TabletImportReport report = import.ImportarNotesServeiWeb(client_, false);
    if (report.stored + report.notScored + report.validated > 0)
        organizer_.reloadList();
}

void OrganizerNetworkLink::juryFunctionsTick()
{
    EntryPanel* entry = panel();
    if (!entry || entry->busy())
        return;
    ProgramState& s = state();
    const StationOptions station = StationOptions::fromSettings(s);
    JuryList list;
    list.results = [this](qint64 num, int aparell) {
        QStringList out;
        RowTableModel& model = organizer_.gymnasts();
        const int row = model.findRow(model.columnOf(QStringLiteral("Dorsal")), num);
        for (const QString& field : listFields(aparell))
            out << (row < 0 ? QString() : model.value(row, field).toString());
        return out;
    };
    list.copy = [this](qint64, int) { organizer_.reloadList(); };
    const JuryTick::Step step = jury_.tick(entry->desk(), s, station.rolTerminal, station.modeJurat, list);
    if (step.redisplay || step.move)
        entry->followDesk(step.move, std::nullopt, std::nullopt);
}

std::unique_ptr<NetworkLink> createOrganizerNetworkLink(QWidget* organizer)
{
    auto* form = qobject_cast<Form2*>(organizer);
    if (!form)
        return nullptr;
    return std::make_unique<OrganizerNetworkLink>(*form);
}

} // namespace kta
