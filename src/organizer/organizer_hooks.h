#pragma once
// The windows and services of later parts of the program that the organizer opens or drives.
// Each later library installs its entries in src/main when the program starts (see
// src/main/wiring.h); a command whose entry is not installed stays disabled in the organizer's
// menus and toolbar, and a service that is not installed does nothing.

#include "common/print_request.h"
#include "organizer/exercise_timing.h"

#include <QImage>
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
    bool entryPanelShown = false;  // the organizer's number box is shown
};

// What the gymnast dialog did. The dialog writes gim and Rot itself (one transaction per
// save) and emits the change notifier; the organizer re-reads its list from it.
struct GymnastDialogResult {
    bool changed = false;             // at least one gymnast was written
    std::optional<int> lastAdded;     // number of the last gymnast added in new-gymnast mode
    bool callPlacedGymnast = false;   // a gymnast was placed while the entry panel was hidden:
                                      // the organizer calls her number (the "BTNUM" hand-back)
};

// What the import of gymnasts did: the organizer adds these order keys ("Nom", "Equip",
// "Categoria", "Dorsal") to its list order, then, after gymnasts were added, renumbers without
// asking, so that the new numbers follow the order chosen in the import.
struct ImportOutcome {
    bool added = false;
    QStringList orderKeys;
};

// What the public display reads of the organizer and asks of it: the remote control on the
// side panel's display tab. The defaults are those of a display without organizer.
class DisplayRemote {
public:
    virtual ~DisplayRemote() = default;
    // The exercise timing (the gymnast timed, the step of its first button, its clock).
    virtual const ExerciseTiming* timing() const { return nullptr; }
    // The training-time countdown: started by the display's clock key, stopped by its other keys.
    virtual void startCountdown() {}
    virtual void stopCountdown() {}
    // The countdown's length in seconds; the layout editor sets it.
    virtual int tempsCrono() const { return 30; }
    virtual void setTempsCrono(int seconds) { (void)seconds; }
    // The category entries of the display's lists ("(All)" first), and the one chosen.
    virtual QStringList categories() const { return {}; }
    virtual void setCategoryIndex(int index) { (void)index; }
    // The organizer takes the focus back.
    virtual void focusBack() {}
    // The podium and automatic paging buttons are pressed.
    virtual bool podium() const { return false; }
    virtual bool autoPaging() const { return false; }
    // The selection commands are enabled (an apparatus computer's display obeys its first
    // two ranking keys only then).
    virtual bool selectionEnabled() const { return true; }
    // The caption of the button that names the gymnast on the display.
    virtual QString activeCaption() const { return {}; }
    virtual void setActiveCaption(const QString& caption) { (void)caption; }
    // The thumbnail of the display.
    virtual void showThumbnail(const QImage& picture) { (void)picture; }
    // The category entry the remote control has chosen for the lists (-1: none).
    virtual int categoryIndex() const { return -1; }
    // The apparatus screens show start lists (the start-list button is down), for the
    // subdivision and rotation entries chosen ("2 Subdivision", "3 Rotation").
    virtual bool startLists() const { return false; }
    virtual QString subdivisionEntry() const { return {}; }
    virtual QString rotationEntry() const { return {}; }
    // The vault choice is on its second entry (the vault ranking of the second vault).
    virtual bool secondVault() const { return false; }
    // The entry chosen in the list of the display's pictures and videos (it ends with the key).
    virtual QString resourceEntry() const { return {}; }
    // The organizer window and its number box enabled or not (disabled while a video plays on
    // a monitor of its own).
    virtual void setOrganizerEnabled(bool enabled) { (void)enabled; }
    // The category of the performance the organizer stands on.
    virtual QString currentCategory() const { return {}; }
    // The display tab (the remote control) is shown: the display then leaves the following of
    // other computers to the organizer.
    virtual bool remoteTabShown() const { return false; }
    // The display's resources were edited or imported: the remote control lists them again.
    virtual void resourcesChanged() {}
};

// The public results display as the organizer drives it. The default does nothing.
class PublicDisplay {
public:
    virtual ~PublicDisplay() = default;
    // The remote control the display reads and answers (nullptr: none).
    virtual void setRemote(DisplayRemote* remote) { (void)remote; }
    virtual bool isOpen() const { return false; }
    // Shows the display (modal or not) or hides it.
    virtual void show() {}
    virtual void hide() {}
    // A command word ("0", "2" to "8", "Opcions", "Imatges", "Cate", "+", "-", "Stop", "Go",
    // "GoExercici", "Black", "Time", "VincOpcions"); the display performs it and clears it.
    virtual void command(const QString& word) { (void)word; }
    // The performance of a gymnast on an apparatus 1 to 4 (the empty word).
    virtual void showPerformance(int number, int apparatus) { (void)number; (void)apparatus; }
    // Hides the display's score labels.
    virtual void hideScores() {}
    // What the exercise timing reads of the display; nothing when it has no display to read,
    // and the timing then follows the entry panel's performance.
    virtual std::optional<DisplayTiming> timing() const { return std::nullopt; }
    // The clocks the organizer ticks: the time-go count or exercise clock, and the
    // training-time countdown.
    virtual void showClock(const ClockFace& face) { (void)face; }
    virtual void showCountdown(const CountdownFace& face) { (void)face; }
    // The picture of the whole display window for the organizer's thumbnail.
    virtual QImage capture() const { return {}; }
    virtual void close() {}
    // The display shows its lists screen.
    virtual bool showsLists() const { return false; }
};

// The networked scoring as the organizer drives it. The default does nothing: a computer
// without the network library works alone.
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
};

struct OrganizerHooks {
    // File menu and its toolbar buttons.
    std::function<void(QWidget* parent)> judgesPanel;        // Form14, modal
    std::function<void(QWidget* parent)> orderOfPassage;     // Form21, modal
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
    std::function<void(QWidget* parent)> twoVaults;          // DosSalts, modal (writes "ColSa2")

    // Options and tasks.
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
};

// The one set of hooks of the program.
OrganizerHooks& organizerHooks();

} // namespace kta
