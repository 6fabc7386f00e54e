#pragma once
// The windows and services of the other libraries that the organizer opens or drives. The
// organizer is built after all of them and fills its own set with direct calls to them
// (OrganizerWindows::direct()); a test may put a set of its own in its place. A command whose
// entry is empty stays disabled in the organizer's menus and toolbar, and a service that is
// empty does nothing.

#include "common/print_request.h"
#include "display/display_remote.h"
#include "passage/organizer_activation.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kta {

class Database;

// What the gymnast dialog is opened on: a gymnast of the competition by her gim key,
// or none for a new gymnast.
struct GymnastDialogRequest {
    std::optional<qint64> key;     // gim key of the edited gymnast; empty: new-gymnast mode
    bool entryPanelShown = false;  // the organizer's score-entry panel (its score boxes) is shown
};

// What the gymnast dialog did. The dialog writes gim and Rot itself (one transaction per
// save) and emits the change notifier; the organizer re-reads its list from it.
struct GymnastDialogResult {
    bool changed = false;             // at least one gymnast was written
    std::optional<int> lastAdded;     // number of the last gymnast added in new-gymnast mode
    bool callPlacedGymnast = false;   // a gymnast was placed while the score-entry panel was
                                      // hidden: the organizer calls her number (the "BTNUM"
                                      // hand-back), in either mode
};

// What the import of gymnasts did: the organizer adds these order keys ("Nom", "Equip",
// "Categoria", "Dorsal") to its list order, then, after a run that read rows (whether or not any
// was added), renumbers without asking, so that the numbers follow the order chosen in the import.
struct ImportOutcome {
    bool added = false;
    bool rowsRead = false;
    QStringList orderKeys;
};

// The networked scoring as the organizer drives it (network_link.h holds the program's own).
// The default does nothing: the organizer then works alone.
class NetworkLink {
public:
    virtual ~NetworkLink() = default;
    // Copies a validated performance (gymnast number, apparatus, place in the order of passage
    // when known) and the gymnast's results into the clone file.
    virtual void copyToClone(qint64 number, int apparatus, std::optional<qint64> ordrepas)
    {
        (void)number;
        (void)apparatus;
        (void)ordrepas;
    }
    // The results-publishing button: publishes the competition's results.
    virtual void publishResults() {}
    // Remembers the pending performances and the file's last-modified time.
    virtual void rememberPending() {}
    // Forgets the pending performances (a computer that does not follow the others).
    virtual void forgetPending() {}
    // A validated score was removed here: its performance (Rot row, gymnast number, apparatus)
    // is pending again and followed as the others are.
    virtual void returnToPending(qint64 rotKey, qint64 number, int apparatus)
    {
        (void)rotKey;
        (void)number;
        (void)apparatus;
    }
    // A performance was validated here (Control 1), or its first vault stored (Control 2): the
    // change detector does not follow it back into the entry panel.
    virtual void validatedHere(qint64 rotKey, int control)
    {
        (void)rotKey;
        (void)control;
    }
    // One tick of the change detector, of the tablets and of the jury-function timer.
    virtual void changeDetectorTick() {}
    virtual void tabletsTick() {}
    virtual void juryFunctionsTick() {}
    // Registers the competition with the web service; false when refused or not sent
    // (the refusal has been shown to the user once).
    virtual bool openWebService() { return false; }
    // A button of the network toolbar was clicked (its key, "PC", "SW", ...; checked: its state
    // after the toolbar toggled a two-state button).
    virtual void networkButton(const QString& key, bool checked) { (void)key; (void)checked; }
    // The organizer was left for another window: the tablets panel hides.
    virtual void deactivated() {}
    // An answer from a web peer is being waited for: the organizer does not close meanwhile.
    virtual bool waiting() const { return false; }
    // The organizer closes: the values still on their way are waited for (up to the time-out)
    // and stored.
    virtual void closing() {}
};

struct OrganizerWindows {
    // File menu and its toolbar buttons.
    // Form14 and Form21, modal; they return what the organizer's next activation does.
    std::function<OrganizerActivation(QWidget* parent)> judgesPanel;
    std::function<OrganizerActivation(QWidget* parent)> orderOfPassage;
    std::function<void(QWidget* parent)> timetable;          // Horari, modal
    std::function<void(QWidget* parent)> teamPenalties;      // Form31, modal
    // Form31's GravarPenalEquip with both flags set: clears gim.PenEquip and writes each
    // club's sum of team penalties, on the open competition (used when the organizer closes).
    std::function<void(Database& competition)> rewriteTeamPenalties;
    std::function<void(QWidget* parent)> resultCheck;        // VeriRest, modal
    // Filled by the organizer itself: brings a gymnast forward in its list and entry panel, the
    // focus on the list column of the apparatus 1 to 4 (the result check's jump to a gymnast).
    std::function<void(int number, int apparatus)> showGymnast;
    // Form19, modal (organizer printouts), with the gymnasts selected in the list.
    std::function<void(QWidget* parent, const PrintRequest& request)> print;
    std::function<ImportOutcome(QWidget* parent)> importGymnasts; // Importar, modal

    // Edit menu.
    std::function<GymnastDialogResult(QWidget* parent, const GymnastDialogRequest& request)>
        gymnastDialog;                                       // Dades, modal
    std::function<void(QWidget* parent)> leftOutOfTeams;     // NoEquip, modal
    // DosSalts, modal: whether any gymnast does two vaults once it closed (nothing when its
    // store failed).
    std::function<std::optional<bool>(QWidget* parent)> twoVaults;

    // Options and tasks.
    // Form15, the competition's data (tasks 1 and 2); Form7, the master lists (task 5).
    std::function<void(QWidget* parent)> competitionData;
    std::function<void(QWidget* parent)> masterLists;
    // Form100, the reduced ranking options, for task 3 or 4 of the tasks checklist.
    std::function<void(QWidget* parent, int task)> rankingOptions;
    // Restring, the organizer's options (task 0 from the menu, 17 to 22 from the checklist);
    // true when the user confirmed them.
    std::function<bool(QWidget* parent, int task)> organizerOptions;

    // The public display and its editor.
    std::function<std::unique_ptr<PublicDisplay>(QWidget* organizer)> createPublicDisplay;
    std::function<void(QWidget* parent)> displayEditor;      // RestringPanel, modal
    std::function<void(QWidget* parent)> monitorTest;        // Monitors, modal
    // PanelRecurs, modal: the display's pictures, videos and category pages; resourcesChanged
    // runs when the user leaves it by its exit button (the organizer refreshes its list).
    std::function<void(QWidget* parent, std::function<void()> resourcesChanged)> displayResources;

    // The network.
    std::function<std::unique_ptr<NetworkLink>(QWidget* organizer)> createNetworkLink;
    std::function<void(QWidget* parent)> connectedUsers;     // the connected-users window

    // Each entry calling its library's window or service directly.
    static OrganizerWindows direct();
};

// The set the organizer uses: the direct one unless a test has put another in its place.
OrganizerWindows& organizerWindows();

} // namespace kta
