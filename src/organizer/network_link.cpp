#include "organizer/network_link.h"

#include "input/beep.h"
#include "common/busy_cursor.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_table_model.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "network/network_texts.h"
#include "network/network_windows.h"
#include "network/organizer_options.h"
#include "network/results_publication.h"
#include "network/soap_client.h"
#include "network/tablets_panel.h"
#include "network/web_wait.h"
#include "organizer/entry_area.h"
#include "organizer/entry_panel.h"
#include "organizer/organizer_options_dialog.h"
#include "organizer/organizer_window.h"
#include "ranking/individual_ranks.h"
#include "scoring/organizer_settings.h"
#include "scoring/station.h"

#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <utility>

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

// How often the heartbeat is written: the network interval ("LlistatCompe"
// "ActualitzarIntervar" seconds, 5 when missing, 0 or less).
int heartbeatMs()
{
    return intervalMsFromText(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar")));
}

} // namespace

OrganizerNetworkLink::OrganizerNetworkLink(Form2& organizer) : organizer_(organizer)
{
    // The heartbeat starts once the organizer has its competition and beats whatever the role.
    heartbeat_ = new QTimer(&organizer_);
    QObject::connect(heartbeat_, &QTimer::timeout, heartbeat_, [this] { beat(); });
    heartbeat_->start(0);
}

OrganizerNetworkLink::~OrganizerNetworkLink()
{
    dropFetch();
    // The timer belongs to the window, which outlives this link only by its destructor.
    delete heartbeat_;
}

void OrganizerNetworkLink::beat()
{
    const int interval = heartbeatMs();
    heartbeat_->setInterval(interval);
    const QString file = state().FitxerCompeticio;
    if (file.isEmpty())
        return;
    // On the server the computers share the server, not the folder: the server lists them (the
    // connected-users window), and a heartbeat beside this computer's own file would be heard by
    // nobody else. One left from working on the file goes. The beat is a statement on this
    // organizer's connection, which the server notes as its last activity, and it tells the
    // server this computer's interval: a program that hangs with its connection open falls
    // silent there as its heartbeat would, after three of its own intervals.
    if (organizer_.competitionOnServer()) {
        presence_.reset();
        try {
            beatOnServer(organizer_.competition(), interval / 1000);
        } catch (const DbError& e) {
            qWarning() << "heartbeat on the server:" << e.what();
        }
        return;
    }
    if (!presence_ || presence_->file().isEmpty() || !presence_->file().startsWith(Presence::folderOf(file) + QLatin1Char('/')))
        presence_ = std::make_unique<Presence>(file, Presence::thisComputer(), Presence::thisLogin(), interval);
    presence_->setInterval(interval);
    presence_->beat();
}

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
    if (!once.entered() || repliesAwaited() > 0)
        return false;
    settleFetch();
    prepareClient();
    client_.OBRIRBBDDSERVIDORWEB();
    return client_.ErrorServeiWeb == 0;
}

void OrganizerNetworkLink::copyToClone(qint64 number, int apparatus, std::optional<qint64> ordrepas)
{
    // Whether there is a clone was decided when the organizer was loaded.
    if (!clone_)
        clone_ = std::make_unique<CloneFile>(organizer_.competition().path(), organizer_.HiHaClon);
    clone_->ENVIARDADESCOMPETICIOCLONADA(organizer_.competition(), number, apparatus, ordrepas);
}

void OrganizerNetworkLink::publishResults()
{
    Running once(publishing_);
    if (!once.entered() || repliesAwaited() > 0)
        return;
    // The gauge is the status bar's selection panel: the organizer stays in use while the
    // batches travel.
    PublicationReport report;
    {
        BusyCursor busy;
        report = kta::publishResults(organizer_.competition(), RankingOptions::from(state()),
                                     ResultsServerSettings::read(), [this](int done, int listed) {
                                         organizer_.selectionGauge(listed > 0 ? std::min(100, done * 100 / listed) : 0);
                                     });
        organizer_.selectionGauge(std::nullopt);
    }
    if (report.listed == 0 && !report.failed)
        return; // no gymnast has a total: nothing to say
    // A plain box, OK alone: no title of its own and no icon, the failure as the summary.
    Prompter::current().askWithIcon(PromptKind::Information, PromptIcon::None, QString(),
                                    report.failed ? publicationFailure(report) : publicationSummary(report), Answer::Ok);
    organizer_.reloadList();
}

TabletsPanel& OrganizerNetworkLink::tabletsPanel()
{
    if (!tabletsPanel_) {
        tabletsPanel_ = new TabletsPanel(organizer_.competition(), client_, state(), &organizer_);
        if (EntryPanel* entry = panel())
            tabletsPanel_->setAnchor(entry->FrNotes);
        tabletsPanel_->setClearOf(organizer_.networkToolbar());
        QObject::connect(tabletsPanel_, &TabletsPanel::aboutToCall, tabletsPanel_, [this] {
            settleFetch();
            prepareClient();
        });
        QObject::connect(tabletsPanel_, &TabletsPanel::closed, tabletsPanel_,
                         [this](TabletsPanelMode mode) { panelClosed(mode); });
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

void OrganizerNetworkLink::returnToPending(qint64 rotKey, qint64 number, int apparatus)
{
    detector().returnToPending({rotKey, number, apparatus, false});
}

void OrganizerNetworkLink::validatedHere(qint64 rotKey, int control)
{
    if (detector_)
        detector_->handledHere(rotKey, control);
}

void OrganizerNetworkLink::changeDetectorTick()
{
    // No at the selection question is the operator's own click on the pressed "PC" button,
    // which releases it: made once the pass is over, so that the toolbar takes it as any click
    // (on a results-view computer it presses the button again, elsewhere it asks before the
    // network goes off, and the list's cells get their drop-down lists back).
    if (!detectorPass())
        return;
    if (QAction* pc = organizer_.networkButton(QStringLiteral("PC")); pc && pc->isVisible() && pc->isChecked())
        pc->trigger();
}

bool OrganizerNetworkLink::detectorPass()
{
    Running once(running_);
    if (!once.entered())
        return false;
    EntryPanel* entry = panel();
    // Not while a call or a validation runs, nor while a number is being typed (a replay would
    // put another number under the operator's keys).
    if (!entry || entry->running() || entry->typingNumber())
        return false;
    QTableView* list = organizer_.SgGim();
    RowTableModel& model = organizer_.gymnasts();
    ChangeDetector::Context context;
    context.active = organizer_.isActiveWindow();
    // The list selects the whole row of its current cell: only a selection beyond that row
    // counts as rows selected.
    if (QItemSelectionModel* selection = list->selectionModel()) {
        const QModelIndexList rows = selection->selectedRows();
        context.selectedRows =
            rows.size() > 1 || (rows.size() == 1 && rows.front().row() != list->currentIndex().row());
    }
    context.listEmpty = model.rowCount() == 0;
    const QWidget* focus = QApplication::focusWidget();
    context.listEditing = !model.dirtyRows().isEmpty() || (focus && list->viewport()->isAncestorOf(focus));
    ProgramState& s = state();
    const ChangeDetector::Pass pass = detector().ACTUALITZARMATRIU(s, entry->desk(), context);
    showPass(*entry, pass);
    return pass.kind == ChangeDetector::Pass::Kind::Asked && pass.answer == Answer::No;
}

void OrganizerNetworkLink::showPass(EntryPanel& entry, const ChangeDetector::Pass& pass)
{
    using Kind = ChangeDetector::Pass::Kind;
    QTableView* list = organizer_.SgGim();
    switch (pass.kind) {
    case Kind::Asked:
        if (pass.answer == Answer::Yes) {
            // The selection goes; the current cell moves to the first column of its row.
            const int row = list->currentIndex().isValid() ? list->currentIndex().row() : 0;
            list->clearSelection();
            if (list->model() && list->model()->rowCount() > 0)
                list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        }
        break;
    case Kind::Refresh:
        organizer_.TimerRefresh();
        if (entry.TxNum->isVisible())
            entry.focusNumberBox();
        break;
    case Kind::Validated:
        if (pass.call && pass.validation) {
            entry.followReplay(*pass.call, pass.validation);
            organizer_.reloadList();
            if (pass.validation->showOnDisplay && entry.desk().hasPerformance())
                organizer_.display().showPerformance(static_cast<int>(entry.desk().performance().num),
                                                     entry.desk().performance().aparell);
        }
        break;
    case Kind::ValidatedApart:
        // An apparatus this computer does not score: the panel stays as it is; the list and the
        // display follow.
        organizer_.reloadList();
        if (pass.validation && pass.validation->showOnDisplay)
            organizer_.display().showPerformance(static_cast<int>(pass.num), pass.aparell);
        break;
    case Kind::SecondVault:
        if (pass.call) {
            entry.followReplay(*pass.call, std::nullopt);
            const OrganizerSettings& o = organizer_.settings();
            // Only over the scoreboard or a video: a display showing its lists or its clock keeps them.
            if ((o.role == 1 || o.role == 2) && o.mostrarPanel && o.escriptoriEstes &&
                organizer_.display().showsScoreboardOrPictures() && entry.desk().hasPerformance())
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

void OrganizerNetworkLink::tabletsTick()
{
    Running once(running_);
    if (!once.entered())
        return;
    ProgramState& s = state();
    const StationOptions station = StationOptions::fromSettings(s);
    EntryPanel* entry = panel();
    if (station.rolTerminal == 3) {
        if (!entry || entry->typing() || entry->typingNumber())
            return;
        if (!follower_) {
            follower_ = std::make_unique<ApparatusFollower>(organizer_.competition());
            // Before a validation the server made is completed here: the next-gymnast
            // countdown, for the tablets timer's interval. The organizer's activation as the
            // box goes only clears the word left for it: the organizer carries on as it stood.
            follower_->countdown = [this] {
                // The panel shows the score as validated for the whole countdown.
                if (EntryPanel* shown = panel())
                    shown->followDesk(std::nullopt, std::nullopt, std::nullopt);
                organizer_.Tag = Form2::TagWord::Usuaris;
                Buscar box(Buscar::Mode::Countdown, organizer_.settings().intervalMs(), &organizer_);
                box.exec();
            };
        }
        const ApparatusFollower::Step step = follower_->tick(entry->desk(), s.OpcioXarxaMobil);
        if (step.redisplay || step.move || step.validation || step.focus)
            entry->followDesk(step.move, step.validation, step.focus);
        return;
    }
    // Values kept while the operator was busy are stored first; nothing more is asked till then.
    if (!pendingNotes_.isEmpty()) {
        if (mayStoreNotes())
            storePendingNotes();
        return;
    }
    // The values are asked for without waiting for them: the score entry goes on meanwhile, and
    // they are stored when they come (notesArrived). One request at a time: no tick asks while
    // an answer is awaited, here or anywhere in the program.
    if (fetch_ || repliesAwaited() > 0)
        return;
    prepareClient();
    fetch_ = client_.fetchNotes(false, nullptr);
    QObject::connect(fetch_, &SoapCall::done, fetch_, [this](const QString& result) { notesArrived(result); });
}

void OrganizerNetworkLink::notesArrived(const QString& result)
{
    if (fetch_) {
        fetch_->deleteLater();
        fetch_ = nullptr;
    }
    // The service has handed these values over and will not give them again unless asked for
    // all of them: they are never dropped. In the middle of the operator's own work (a box
    // up, a validation, another import) they wait for the next tick or settleFetch.
    if (running_ || !mayStoreNotes()) {
        pendingNotes_ << result;
        return;
    }
    storeNotes(result);
}

bool OrganizerNetworkLink::mayStoreNotes()
{
    if (QApplication::activeModalWidget() || !organizer_.isActiveWindow())
        return false;
    EntryPanel* entry = panel();
    if (!entry)
        return true;
    // Where the server validates, a complete performance is validated in the entry panel: a
    // score the operator typed and has not validated yet is waited for too.
    return !entry->typing() && !entry->typingNumber() && !(serverValidates() && entry->desk().notaModificada());
}

bool OrganizerNetworkLink::serverValidates() const { return state().OpcioXarxaMobil >= 2; }

void OrganizerNetworkLink::storePendingNotes()
{
    const QStringList results = std::exchange(pendingNotes_, QStringList());
    for (const QString& result : results)
        storeNotes(result);
}

namespace {

// The tablets' values that the checks refused: nothing was stored for them, the operator types them.
void tellRefused(const TabletImportReport& report)
{
    const QString text = refusedValuesText(report);
    if (!text.isEmpty())
        Prompter::current().warning(Texts::get(netText::RefusedValuesTitle), text);
}

} // namespace

void OrganizerNetworkLink::storeNotes(const QString& result)
{
    Running once(running_);
    runImport(result);
}

void OrganizerNetworkLink::runImport(const QString& result)
{
    ProgramState& s = state();
    TabletImport import(organizer_.competition(), s, StationOptions::fromSettings(s));
    // A score the import's validation empties is followed again, as one the operator empties
    // (a performance already pending is not listed twice).
    import.returnedToPending = [this](qint64 key, qint64 num, int aparell) { returnToPending(key, num, aparell); };
    if (EntryPanel* entry = panel()) {
        // In the operator's sight: the panel calls and validates, and its scoring table copies into
        // the clone and hands the performance to the display as for a score typed there.
        import.validator = [entry](const CallRequest& call, qint64 key) {
            return entry->validateForServer(call, key);
        };
    }
    // The import's own table (no panel, or an apparatus the panel does not score here) copies
    // into the clone and hands the performance to the display itself.
    if (organizer_.HiHaClon)
        import.cloneCopy = [this](qint64 num, int aparell, std::optional<qint64> ordrepas) {
            copyToClone(num, aparell, ordrepas);
        };
    import.validated = [this](qint64 num, int aparell, const ValidationResult& v) {
        if (v.showOnDisplay)
            organizer_.display().showPerformance(static_cast<int>(num), aparell);
    };
    import.validatedHere = [this](qint64 key, int control) { validatedHere(key, control); };
    const TabletImportReport report = import.importResult(result);
    if (report.stored + report.notScored + report.validated > 0)
        organizer_.reloadList();
    tellRefused(report);
}

void OrganizerNetworkLink::settleFetch()
{
    if (fetch_) {
        // notesArrived is connected before this wait: it runs first, and keeps the values
        // (the wait counts as a request awaited).
        AwaitingReply counted;
        QEventLoop loop;
        QObject::connect(fetch_, &SoapCall::done, &loop, &QEventLoop::quit);
        QObject::connect(fetch_, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    storePendingNotes();
}

void OrganizerNetworkLink::dropFetch()
{
    // The answer, should it still come, is not read.
    delete fetch_;
    fetch_ = nullptr;
}

bool OrganizerNetworkLink::waiting() const { return repliesAwaited() > 0; }

// The values on their way, and those kept, are stored before the closing ranks.
void OrganizerNetworkLink::closing() { settleFetch(); }

void OrganizerNetworkLink::juryFunctionsTick()
{
    EntryPanel* entry = panel();
    if (!entry || entry->typing() || entry->typingNumber())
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

// --- The network toolbar ---

NetworkToolbar& OrganizerNetworkLink::toolbar()
{
    if (!toolbar_)
        toolbar_ = std::make_unique<NetworkToolbar>(*this, organizer_.captions());
    return *toolbar_;
}

void OrganizerNetworkLink::networkButton(const QString& key, bool checked)
{
    // While one of the toolbar's requests (or any other) awaits its answer the toolbar does not
    // act: its state is the waiting request's to decide. The click is undone.
    if (running_ || repliesAwaited() > 0) {
        if (QAction* a = organizer_.networkButton(key); a && a->isCheckable())
            a->setChecked(!checked);
        kta::beep();
        return;
    }
    NetworkToolbar& bar = toolbar();
    bar.setCaptions(organizer_.captions());
    // The activation may have changed the buttons since the last click: start from them.
    const QAction* web = organizer_.networkButton(QStringLiteral("SW"));
    bar.follow(web && web->isChecked());
    if (const auto mode = bar.panel()) {
        const char* panelKey = *mode == TabletsPanelMode::Password ? "Key" : (*mode == TabletsPanelMode::Export ? "Exp" : "Des");
        const QAction* a = organizer_.networkButton(QString::fromLatin1(panelKey));
        if (a && !a->isChecked() && key != QLatin1String(panelKey))
            bar.panelClosed(*mode);
    }
    bar.click(key, checked);
    showButtons(bar.state());
}

void OrganizerNetworkLink::showButtons(const NetworkToolbarState& st)
{
    QWidget* strip = organizer_.networkToolbar();
    if (strip)
        strip->setUpdatesEnabled(false);
    for (const auto& [name, b] : st.buttons) {
        QAction* a = organizer_.networkButton(name);
        if (!a)
            continue;
        a->setVisible(b.visible);
        a->setEnabled(b.enabled);
        if (a->isCheckable())
            a->setChecked(b.checked);
        a->setText(b.caption);
    }
    if (strip)
        strip->setUpdatesEnabled(true);
}

void OrganizerNetworkLink::deactivated()
{
    if (toolbar_)
        toolbar_->leave();
}

void OrganizerNetworkLink::panelClosed(TabletsPanelMode mode)
{
    toolbar().panelClosed(mode);
    const char* key = mode == TabletsPanelMode::Password ? "Key" : (mode == TabletsPanelMode::Export ? "Exp" : "Des");
    if (QAction* a = organizer_.networkButton(QString::fromLatin1(key)))
        a->setChecked(false);
}

int OrganizerNetworkLink::role() const { return organizer_.settings().role; }

void OrganizerNetworkLink::setRole(int role) { organizer_.setNetworkRole(role); }

int OrganizerNetworkLink::networkType() const { return static_cast<int>(std::lround(state().OpcioXarxaMobil)); }

bool OrganizerNetworkLink::clearNetworkType()
{
    if (!writeNetworkType(organizer_.competition(), 0))
        return false;
    state().OpcioXarxaMobil = 0;
    return true;
}

bool OrganizerNetworkLink::hasPassword() const { return !state().ContrasenyaServeiWeb.isEmpty(); }

QString OrganizerNetworkLink::competitionTitle() const { return state().TitolCompeticio; }

int OrganizerNetworkLink::juryMode() const { return organizer_.settings().jury.mode; }

namespace {

void runTimer(QTimer* timer, int ms)
{
    if (!timer)
        return;
    timer->setInterval(ms);
    if (ms > 0)
        timer->start();
    else
        timer->stop();
}

} // namespace

void OrganizerNetworkLink::setDetectorTimer(int ms) { runTimer(organizer_.detectorTimer(), ms); }

void OrganizerNetworkLink::setTabletsTimer(int ms)
{
    // Tablets switched off: values still on their way are waited for and stored.
    if (ms <= 0)
        settleFetch();
    runTimer(organizer_.tabletsTimer(), ms);
}

void OrganizerNetworkLink::pauseTabletsTimer() { organizer_.tabletsTimer()->stop(); }

void OrganizerNetworkLink::resumeTabletsTimer()
{
    if (organizer_.tabletsTimer()->interval() > 0)
        organizer_.tabletsTimer()->start();
}

void OrganizerNetworkLink::startJuryTimer(int ms) { runTimer(organizer_.juryTimer(), ms); }

void OrganizerNetworkLink::refresh() { organizer_.TimerRefresh(); }

void OrganizerNetworkLink::setEditing(bool allowed)
{
    if (allowed)
        organizer_.EditarMostrar();
    else
        organizer_.EditarOcultar();
}

void OrganizerNetworkLink::localSwitched() { organizer_.localNetworkSwitched(); }

bool OrganizerNetworkLink::deleteFromWebService()
{
    Running once(running_);
    if (!once.entered() || repliesAwaited() > 0)
        return false;
    settleFetch();
    prepareClient();
    client_.EsborrarCompeticioServeiWeb();
    const bool deleted = client_.ErrorServeiWeb == 0;
    client_.ErrorServeiWeb = 0;
    return deleted;
}

void OrganizerNetworkLink::importAll()
{
    Running once(running_);
    if (!once.entered() || repliesAwaited() > 0)
        return;
    // Where the server validates, the import validates in the entry panel: a score being typed
    // there is validated first, as any other command of the organizer does; an operator who
    // stays on it imports nothing.
    if (EntryPanel* entry = panel(); entry && serverValidates()) {
        if (entry->running() || !entry->validatePending(true) || entry->typing())
            return;
    }
    settleFetch();
    prepareClient();
    // Asked for by the operator: a service that did not answer, or answered with no result, is
    // said, not passed off as an import with nothing new.
    const QString result = client_.DemanarNotesServeiWeb(true);
    if (XMLRequestVesk::isFailure(result) || result == XMLRequestVesk::notFound()) {
        WebServiceClient::showFailure(netText::NotImported, result);
        return;
    }
    runImport(result);
}

void OrganizerNetworkLink::showOptions()
{
    if (showOrganizerOptions(&organizer_, 0, true))
        organizer_.optionsConfirmed();
}

void OrganizerNetworkLink::showUsers()
{
    if (organizerWindows().connectedUsers) {
        organizer_.Tag = Form2::TagWord::Usuaris;
        organizerWindows().connectedUsers(&organizer_);
    }
}

void OrganizerNetworkLink::requestPanel(TabletsPanelMode mode) { tabletsPanel().showMode(mode); }

void OrganizerNetworkLink::hidePanel()
{
    if (tabletsPanel_)
        tabletsPanel_->hidePanel();
}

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
    ConectBD window(s.FitxerCompeticio, s.TitolCompeticio, caption, organizer, form ? &form->competition() : nullptr);
    window.exec();
}

std::unique_ptr<NetworkLink> createOrganizerNetworkLink(QWidget* organizer)
{
    auto* form = qobject_cast<Form2*>(organizer);
    if (!form)
        return nullptr;
    return std::make_unique<OrganizerNetworkLink>(*form);
}

} // namespace kta
