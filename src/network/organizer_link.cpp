/*
 * Connects the organizer window with the networked scoring: a heartbeat that tells other computers
 * this one is here, the web service, the publication of results, the copy to a clone, and the work
 * done at each tick of the window's timers. A tick reads the current settings, lets a helper do
 * one step on the entry panel's desk or the competition, then shows the outcome through followDesk
 * and reloadList. Opening the service, the change detector's tick and the tablets tick share one
 * flag, so none of them starts inside another. The jury tick relies on the panel not being busy
 * instead. The client is given the current settings and competition before it is used.
 */
#include "network/organizer_link.h"

#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "common/settings.h"
#include "network/network_texts.h"
#include "network/network_windows.h"
#include "network/results_publication.h"
#include "ranking/individual_ranks.h"
#include "network/tablets_panel.h"
#include "common/row_table_model.h"
#include "organizer/entry_area.h"
#include "organizer/entry_panel.h"
#include "organizer/organizer_window.h"
#include "scoring/station.h"

#include <QApplication>
#include <QProgressDialog>
#include <QDebug>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace kta {

namespace {

// The gim fields of the list columns of an apparatus.
QStringList listFields(int aparell)
{
    // juryFunctionsTick looks these names up as columns of the gymnast list. Apparatus 1 has two
    // of them, and a number outside 1 to 4 gives an empty list.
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
    // entered_ takes its value before the body sets the flag; the other way round no tick would
    // ever enter. If a second guard is made while the first lives, it finds the flag set and gets
    // entered() false.
    explicit Running(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~Running()
    {
        // Only the guard that entered clears the flag. A refused one must leave it set, or a third
        // tick could start while the first is still at work.
        if (entered_)
            flag_ = false;
    }
    // A copy would clear the flag at its own end while the original was still running.
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    bool entered() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

// How often the heartbeat is written: the network interval ("LlistatCompe"
// "ActualitzarIntervar" seconds, 5 when missing or 0).
int heartbeatMs()
{
    // A negative value falls back to 5 seconds as well.
    const int seconds = Settings::getInt(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"));
    return (seconds > 0 ? seconds : 5) * 1000;
}

} // namespace

OrganizerNetworkLink::OrganizerNetworkLink(Form2& organizer) : organizer_(organizer)
{
    // The heartbeat starts once the organizer has its competition and beats whatever the role.
    heartbeat_ = new QTimer(&organizer_);
    // The timer is also the connection's context, so deleting it ends the calls into this link.
    QObject::connect(heartbeat_, &QTimer::timeout, heartbeat_, [this] { beat(); });
    // A start of 0 gives the first beat as soon as the event loop runs; beat() then sets the real
    // interval.
    heartbeat_->start(0);
}

OrganizerNetworkLink::~OrganizerNetworkLink()
{
    // The timer belongs to the window, which outlives this link only by its destructor.
    delete heartbeat_;
}

void OrganizerNetworkLink::beat()
{
    const int interval = heartbeatMs();
    // Set before the check for a file: with no competition open, the timer would otherwise keep
    // its interval of 0 and fire without pause. Reading the setting at each beat also lets a
    // changed interval take effect without a restart.
    heartbeat_->setInterval(interval);
    const QString file = state().FitxerCompeticio;
    if (file.isEmpty())
        return;
    // A new Presence is made when there is none, when it has no file, or when its file lies
    // outside the folder that belongs to the open competition. The added slash compares whole
    // folder names: for the folder x/cup, a file x/cup2/pc does not match.
    if (!presence_ || presence_->file().isEmpty() || !presence_->file().startsWith(Presence::folderOf(file) + QLatin1Char('/')))
        presence_ = std::make_unique<Presence>(file, Presence::thisComputer(), Presence::thisLogin(), interval);
    // A Presence kept from an earlier beat still has the interval of that time.
    presence_->setInterval(interval);
    presence_->beat();
}

// Null when the entry area is missing or of another kind, so callers have to check before use.
EntryPanel* OrganizerNetworkLink::panel()
{
    auto* entry = dynamic_cast<OrganizerEntry*>(organizer_.entryArea());
    return entry ? &entry->panel() : nullptr;
}

// Repeated before each use of the client because the settings, the competition or its title may
// have changed since the last one.
void OrganizerNetworkLink::prepareClient()
{
    const ProgramState& s = state();
    client_.setSettings(WebServiceSettings::read());
    client_.IdCompeticio = organizer_.IdCompeticio;
    client_.TitolCompeticio = s.TitolCompeticio;
    client_.ContrasenyaServeiWeb = s.ContrasenyaServeiWeb;
}

// False means either that the service reported an error or that another guarded tick is under way;
// the caller cannot tell which from the result.
bool OrganizerNetworkLink::openWebService()
{
    Running once(running_);
    if (!once.entered())
        return false;
    prepareClient();
    client_.OBRIRBBDDSERVIDORWEB();
    return client_.ErrorServeiWeb == 0;
}

// The CloneFile is made at the first copy and kept, so it goes on with the path and the clone flag
// of that moment.
void OrganizerNetworkLink::copyToClone(qint64 number, int apparatus, std::optional<qint64> ordrepas)
{
    // Whether there is a clone was decided when the organizer was loaded.
    if (!clone_)
        clone_ = std::make_unique<CloneFile>(organizer_.competition().path(), organizer_.HiHaClon);
    clone_->ENVIARDADESCOMPETICIOCLONADA(organizer_.competition(), number, apparatus, ordrepas);
}

void OrganizerNetworkLink::publishResults()
{
    // A flag of its own: it keeps a second publication out without holding back the timers' ticks.
    // It is needed because a window-modal QProgressDialog handles events whenever its value is
    // set.
    Running once(publishing_);
    if (!once.entered())
        return;
    QProgressDialog gauge(&organizer_);
    gauge.setWindowModality(Qt::WindowModal);
    gauge.setCancelButton(nullptr);
    // A publication that is done within half a second shows no gauge.
    gauge.setMinimumDuration(500);
    gauge.setRange(0, 100);
    PublicationReport report;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The namespace is written out because the plain name would find this method instead of
        // the free function.
        report = kta::publishResults(organizer_.competition(), RankingOptions::from(state()),
                                     ResultsServerSettings::read(), [&gauge](int done, int listed) {
                                         // Whole percents, rounded down: 3 done of 40 listed gives
                                         // 7. A list of 0 gives 0 instead of a division by zero.
                                         gauge.setValue(listed > 0 ? std::min(100, done * 100 / listed) : 0);
                                     });
        // The gauge and the wait cursor go before the message, which waits for the user.
        gauge.reset();
        QApplication::restoreOverrideCursor();
    }
    if (report.listed == 0 && !report.failed)
        return; // no gymnast has a total: nothing to say
    if (report.failed)
        Prompter::current().information(QString(), publicationFailure(report));
    else
        Prompter::current().information(QString(), publicationSummary(report));
    // Reloaded after a failed publication too.
    organizer_.reloadList();
}

// Made at first use as a child of the window, which then deletes it. The anchor is set at that
// moment only, if the entry panel exists by then.
TabletsPanel& OrganizerNetworkLink::tabletsPanel()
{
    if (!tabletsPanel_) {
        tabletsPanel_ = new TabletsPanel(organizer_.competition(), client_, state(), &organizer_);
        if (EntryPanel* entry = panel())
            tabletsPanel_->setAnchor(entry->FrNotes);
        QObject::connect(tabletsPanel_, &TabletsPanel::aboutToCall, tabletsPanel_, [this] { prepareClient(); });
        QObject::connect(tabletsPanel_, &TabletsPanel::focusNumberBox, tabletsPanel_, [this] {
            if (EntryPanel* entry = panel(); entry && entry->TxNum->isVisible())
                entry->TxNum->setFocus();
        });
    }
    return *tabletsPanel_;
}

ChangeDetector& OrganizerNetworkLink::detector()
{
    if (!detector_)
        detector_ = std::make_unique<ChangeDetector>(organizer_.competition(), organizer_.competition().path());
    return *detector_;
}

void OrganizerNetworkLink::rememberPending() { detector().CREARMATRIUACTUALITZAR(state()); }

void OrganizerNetworkLink::forgetPending() { detector().clear(); }

// Collects what the window is doing into a context, lets the detector decide on one pass and hands
// the result to showPass. The context matters because the detector cannot see the window: whether
// it is active, has rows selected or is being edited.
void OrganizerNetworkLink::changeDetectorTick()
{
    Running once(running_);
    if (!once.entered())
        return;
    EntryPanel* entry = panel();
    if (!entry || entry->running())
        return;
    QTableView* list = organizer_.SgGim();
    RowTableModel& model = organizer_.gymnasts();
    ChangeDetector::Context context;
    context.active = organizer_.isActiveWindow();
    // The list selects the whole row of its current cell: only a selection beyond that row
    // counts as rows selected.
    if (QItemSelectionModel* selection = list->selectionModel()) {
        // With the current cell in row 4, a selection of row 4 alone does not count, while row 6
        // alone or rows 4 and 5 together do.
        const QModelIndexList rows = selection->selectedRows();
        context.selectedRows =
            rows.size() > 1 || (rows.size() == 1 && rows.front().row() != list->currentIndex().row());
    }
    context.listEmpty = model.rowCount() == 0;
    const QWidget* focus = QApplication::focusWidget();
    // An open cell editor is a child of the viewport, so focus inside the viewport means that a
    // cell is being edited. Focus on the list itself does not count, since the list is the
    // viewport's parent. Changed rows not yet saved count wherever the focus is.
    context.listEditing = !model.dirtyRows().isEmpty() || (focus && list->viewport()->isAncestorOf(focus));
    ProgramState& s = state();
    showPass(*entry, detector().ACTUALITZARMATRIU(s, entry->desk(), context));
}

// Carries out on the window what the detector's pass found. For a validation or a second vault it
// builds a MoveResult by hand, so that followDesk shows the detector's call as it shows a move of
// the desk.
void OrganizerNetworkLink::showPass(EntryPanel& entry, const ChangeDetector::Pass& pass)
{
    using Kind = ChangeDetector::Pass::Kind;
    QTableView* list = organizer_.SgGim();
    switch (pass.kind) {
    case Kind::Asked:
        if (pass.answer == Answer::Yes) {
            // The selection goes; the current cell moves to the first column of its row.
            const int row = list->currentIndex().isValid() ? list->currentIndex().row() : 0;
            // The current cell is set with NoUpdate, because a normal move would select the row
            // again. Without a valid current cell the first row is taken, and an empty list has
            // none to set.
            list->clearSelection();
            if (list->model() && list->model()->rowCount() > 0)
                list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        } else if (pass.answer == Answer::No) {
            // Refusing the refresh is not enough to switch the network off: that takes an Ok to
            // this second question, and another answer leaves everything as it was.
            const Answer sure = Prompter::current().okCancel(QStringLiteral("Control"),
                                                             Texts::get(netText::SwitchOffNetwork), Answer::Cancel);
            if (sure == Answer::Ok)
                organizer_.switchOffNetwork();
        }
        break;
    case Kind::Refresh:
        organizer_.TimerRefresh();
        if (entry.TxNum->isVisible())
            entry.focusNumberBox();
        break;
    case Kind::Validated:
        // Both parts are needed; with one missing the pass changes nothing on screen.
        if (pass.call && pass.validation) {
            MoveResult move;
            move.moved = true;
            move.call = *pass.call;
            entry.followDesk(move, pass.validation, std::nullopt);
            organizer_.reloadList();
            if (pass.validation->showOnDisplay && entry.desk().hasPerformance())
                organizer_.display().showPerformance(static_cast<int>(entry.desk().performance().num),
                                                     entry.desk().performance().aparell);
        }
        break;
    case Kind::SecondVault:
        if (pass.call) {
            MoveResult move;
            move.moved = true;
            move.call = *pass.call;
            entry.followDesk(move, std::nullopt, std::nullopt);
            if (entry.TxNum->isVisible())
                entry.focusNumberBox();
            // The display follows here only for roles 1 and 2, with both display settings on and
            // the display already open. The apparatus is passed as 1 because this case belongs to
            // the vault.
            const OrganizerSettings& o = organizer_.settings();
            if ((o.role == 1 || o.role == 2) && o.mostrarPanel && o.escriptoriEstes && organizer_.display().isOpen() &&
                entry.desk().hasPerformance())
                organizer_.display().showPerformance(static_cast<int>(entry.desk().performance().num), 1);
        }
        break;
    case Kind::Failed:
        // The replay was logged; the row stays for the next pass. The panel shows where it is.
        entry.followDesk(std::nullopt, std::nullopt, std::nullopt);
        break;
    case Kind::Nothing:
    case Kind::Unread:
        break;
    }
}

// Takes one of two paths. With rolTerminal 3 it lets the follower do one step on the desk and
// returns; otherwise it imports the judges' values from the web service, which needs no entry
// panel.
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
        // The follower is kept from tick to tick, unlike the import below, which is built anew
        // each time with the settings then in force.
        if (!follower_) {
            follower_ = std::make_unique<ApparatusFollower>(organizer_.competition());
            // Before a validation the server made is completed here: the next-gymnast
            // countdown, for the tablets timer's interval.
            follower_->countdown = [this] {
                // exec() runs an event loop of its own, so the window's timers go on firing while
                // the box is open. running_ is still set then, which keeps the other guarded ticks
                // out until the countdown ends.
                organizer_.Tag = QStringLiteral("Usuaris");
                Buscar box(Buscar::Mode::Countdown, organizer_.settings().intervalMs(), &organizer_);
                box.exec();
                organizer_.Tag.clear();
            };
        }
        const ApparatusFollower::Step step = follower_->tick(entry->desk(), s.OpcioXarxaMobil);
        // A step that brought nothing leaves the panel untouched, so the operator's screen is not
        // redrawn at each tick.
        if (step.redisplay || step.move || step.validation || step.focus)
            entry->followDesk(step.move, step.validation, step.focus);
        return;
    }
    prepareClient();
    TabletImport import(organizer_.competition(), s, station);
    if (organizer_.HiHaClon)
        import.cloneCopy = [this](qint64 num, int aparell, std::optional<qint64> ordrepas) {
            copyToClone(num, aparell, ordrepas);
        };
    import.validated = [this](qint64 num, int aparell, const ValidationResult& v) {
        if (v.showOnDisplay)
            organizer_.display().showPerformance(static_cast<int>(num), aparell);
    };
    const TabletImportReport report = import.ImportarNotesServeiWeb(client_, false);
    // The list is reloaded when at least one value was stored, left without a score or validated;
    // a tick that brought nothing leaves it alone.
    if (report.stored + report.notScored + report.validated > 0)
        organizer_.reloadList();
}

// The jury helper reaches the window through two callbacks: one reads the results shown in the
// list, the other reloads the list after a copy.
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
        // A gymnast who is not in the list gives one empty text per field, so the number of
        // results depends on the apparatus alone: two for apparatus 1, one for 2 to 4.
        for (const QString& field : listFields(aparell))
            out << (row < 0 ? QString() : model.value(row, field).toString());
        return out;
    };
    list.copy = [this](qint64, int) { organizer_.reloadList(); };
    const JuryTick::Step step = jury_.tick(entry->desk(), s, station.rolTerminal, station.modeJurat, list);
    if (step.redisplay || step.move)
        entry->followDesk(step.move, std::nullopt, std::nullopt);
}

// Also works for a widget that is not the organizer window: the caption then stays empty and no
// beat is sent. Returns once the window is closed.
void showConnectedUsers(QWidget* organizer)
{
    auto* form = qobject_cast<Form2*>(organizer);
    const ProgramState& s = state();
    QString caption;
    if (form && form->networkButton(QStringLiteral("Us")))
        caption = form->networkButton(QStringLiteral("Us"))->text();
    if (form)
        if (auto* link = dynamic_cast<OrganizerNetworkLink*>(&form->network()))
            link->beat(); // this computer is listed even before its first interval ran out
    ConectBD window(s.FitxerCompeticio, s.TitolCompeticio, caption, organizer);
    window.exec();
}

// Gives null for a widget of another kind. The link keeps a reference to the window, so it must
// not be used after the window is gone.
std::unique_ptr<NetworkLink> createOrganizerNetworkLink(QWidget* organizer)
{
    auto* form = qobject_cast<Form2*>(organizer);
    if (!form)
        return nullptr;
    return std::make_unique<OrganizerNetworkLink>(*form);
}

} // namespace kta
