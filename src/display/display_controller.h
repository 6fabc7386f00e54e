#pragma once
// The public display without its window: which screen shows, what the scoreboard and the
// clocks hold, the command words other windows leave for it, its keys and the keys it queues
// for itself. The window (panel.h) draws the view after each call and hands over what the
// controller asks of it (a capture into the organizer's thumbnail, closing) through
// DisplaySurface; the organizer is reached through its remote control (DisplayRemote).

#include "display/display_list.h"
#include "display/display_remote.h"
#include "display/layout.h"
#include "display/live_refresh.h"
#include "display/resources.h"
#include "display/scoreboard.h"
#include "scoring/exercise_timing.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace kta {

class Database;

// The command words, keeping their names.
enum class CommandWord {
    Empty, Zero, Time, Black, Go, GoExercici, Stop, Imatges, VincOpcions, VincOpcionsLlistat,
    VincOpcionsLlistat2, VincOpcionsAnular, Two, Three, Four, Five, Six, Seven, Eight, Opcions,
    Cate, Plus, Minus, Unknown
};
CommandWord commandWord(const QString& tag);
// The word's text as it is left in the display's tag.
QString commandText(CommandWord word);

enum class Screen { Scoreboard, Lists, Clock, Pictures };

// Keys the display queues for itself; they act as if typed, after the step that queued them.
enum class QueuedKey { F2, F3, F4, F5, F6, F7, F8, F11, CtrlT, Plus, Minus, PgUp, PgDn, F1, F12 };

// The old platform's key codes the handlers act on.
namespace vk {
constexpr int Backspace = 8, Enter = 13, Ctrl = 17, Alt = 18, Esc = 27, PgUp = 33, PgDn = 34, End = 35,
              Home = 36, F1 = 112, F2 = 113, F3 = 114, F8 = 119, F11 = 122, F12 = 123;
constexpr int CtrlT = 20; // the character of Ctrl+T
} // namespace vk

enum class GoPicture { None, Go, Stop };

// Everything the window draws.
struct DisplayView {
    Screen screen = Screen::Scoreboard;
    Scoreboard board;                  // LbNom ... LbSalt, ImFlag, ImApa
    GoPicture goPicture = GoPicture::None;
    bool goVisible = false;            // ImGo
    std::array<LabelState, 4> time;    // LbTime(0..3): m : s s
    std::array<LabelState, 2> time2;   // LbTime2(0..1): the time-go count
    QColor time2Colour = Qt::white;
    std::array<LabelState, 2> ent;     // LbEnt(0..1): the training clock
    bool entCentred = false;           // one digit: LbEnt(1) centred under LbEnt(0)
    QColor entColour = Qt::white;
    int cronoIcon = 0;                 // ImCrono: apparatus 1 to 4, 0 none
    QString lbSub, lbRot, lbCate;      // the titles above the lists
    bool titlesShown = true;
    bool cateShown = true;             // LbCate: none over a start list
    bool listShown = false;            // SgClas
    bool compeShown = true;            // TxCompe
    QString txCompe;
    int listKind = 0;                  // the ranking screen pressed (TbClas 1 to 6), 0 none
    std::shared_ptr<const DisplayList> list; // the list on show (SgClas)
    int listTop = 0;                   // its first row on show
    int highlightedRow = -1;           // the row of the gymnast (or club) on the scoreboard
    bool podiumLayout = false;         // the competition's title above a podium
    QString picture;                   // the picture file on the pictures screen, "" none
    bool pictureFull = false;          // stretched over the window (ImImatge), else its own size (PcImatge)
    bool video = false;                // a video plays on the pictures screen
    bool txNumEnabled = true;          // the bib box takes keys
};

// The display's two timers: the live refresh (Timer) and the automatic paging (TmAuto).
enum class DisplayTimer { Refresh, Paging };

// The media player's events as the display reads them.
enum class PlayerEvent {
    Stopped, // stopped or paused by a key, or left
    Playing,
    Ended,
    Failed   // the file cannot be played (broken, no codec)
};

// What the display asks of its window.
class DisplaySurface {
public:
    virtual ~DisplaySurface() = default;
    // Reads the layout again (re-layout) and gives the values back to the controller.
    virtual void relayout() {}
    // Draws the view, lets pending events run and puts a picture of the window into the
    // organizer's thumbnail.
    virtual void capture() {}
    virtual void closeDisplay() {}
    // The window lies on a screen other than the organizer's.
    virtual bool onSecondMonitor() const { return false; }
    // Shows the layout editor over the display (modal).
    virtual void openLayoutEditor() {}
    // Starts a timer with a period in milliseconds, or stops it (0).
    virtual void setTimer(DisplayTimer which, int milliseconds) { (void)which; (void)milliseconds; }
    // Plays a video over the whole window, or stops it.
    virtual void playVideo(const QString& file) { (void)file; }
    virtual void stopVideo() {}
    // The active window is the organizer or the display (not a dialog or another window).
    virtual bool ownWindowActive() const { return true; }
    // Shows the keyboard help over the display, modally.
    virtual void showHelp() {}
};

class DisplayController {
public:
    DisplayController(DisplaySurface& surface, DisplayRemote& remote);
    ~DisplayController();

    // The window's load.
    void load();
    // The layout values of the scoreboard and the clock (from the re-layout).
    void setLayoutValues(const ScoreboardLayoutValues& board, quint32 colorCrono);
    // The settings read at every re-layout.
    void readSettings();
    // The lists' layout values: federation codes in place of clubs, and the rows per page.
    void setListLayout(bool fedColumn, int rowsPerPage);
    int rowsPerPage() const { return perPage_; }
    bool centrarElements() const { return centrarElements_; }

    // A command word left for the next activation, and the activation that carries it out.
    void setTag(const QString& word) { tag_ = word; }
    const QString& tag() const { return tag_; }
    void activate();
    void deactivate() {}

    // What the organizer writes before it shows the display: the number and the apparatus.
    void setNumber(const QString& number) { txNum_ = number; }
    void setApparatus(const QString& aparell) { btNumTag_ = aparell; }

    // The three key handlers: key down and key up with the old platform's key codes (0 for a
    // key that acts only through its character), and a typed character.
    void keyDown(int code);
    void keyUp(int code);
    void character(int code);
    // A queued key, carried out at once (as the queue does).
    void press(QueuedKey key);

    // The organizer's calls.
    void OcultarNotes();
    void showClock(const ClockFace& face);
    void showCountdown(const CountdownFace& face);
    DisplayTiming timing() const;

    // The click of the hidden bib button: presents the gymnast of the bib box.
    void BtNum_Click();
    void PasarGimnastaOrdrePas();
    void COMENCARCOMPETICIO();
    void TimerRefresh();

    const DisplayView& view() const { return view_; }
    const QString& txNum() const { return txNum_; }
    bool txNumSelected() const { return txNumSelected_; }
    bool escPremut() const { return escPremut_; }
    bool paginacioAutomatica() const { return paginacioAutomatica_; }
    bool paginacioActiva() const { return paginacioActiva_; }
    bool primeraActivacio() const { return primeraActivacio_; }
    int modeNavegacio() const { return modeNavegacio_; }
    int categoryIndex() const { return categoryIndex_; }
    const std::array<bool, 5>& hiddenApparatus() const { return aparellOcult_; }
    // The row on show, if any.
    std::optional<PerformanceRow> currentRow() const;
    // Closes the competition and stops the timers (unload); a display shown again after it is
    // loaded anew.
    void unload();
    bool unloaded() const { return unloaded_; }

    // The live refresh: the Timer's tick, its state and its timer.
    void refreshTick();
    const LiveRefresh& liveRefresh() const { return live_; }
    // Reads stamps through another reader (tests).
    void setStampReader(LiveRefresh::StampReader reader) { live_ = LiveRefresh(std::move(reader)); }
    int rolTerminal() const { return rolTerminal_; }
    // The period of a running timer in milliseconds, 0 when it is stopped.
    int timerPeriod(DisplayTimer which) const { return timers_[static_cast<std::size_t>(which)]; }

    // Pictures and videos: the resource of the key asked for, and the link of the one on show.
    void BUSCARRECURS();
    void BUSCARENLLAS();
    const QString& enllasPendent() const { return enllasPendent_; }
    bool videoPlaying() const { return view_.video; }
    // The media player's events, keys and clicks.
    void playerEvent(PlayerEvent event);
    void playerKeyUp(int code);
    void playerCharacter(int code);
    // TmAuto's tick: the next page of the list on show.
    void pagingTick();

    // The lists (TbClas_ButtonClick and what it calls).
    void TbClas_ButtonClick(int button);
    void ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE();
    void CONTROLSIHIHAGIMNASTESCATEGORIA();
    bool finalLlistat() const { return finalLlistat_; }
    bool ressaltarActual() const { return ressaltarActual_; }
    bool modePodi() const { return modePodi_; }
    // The automatic paging ends until a ranking word starts it again.
    void stopPaging()
    {
        paginacioAutomatica_ = false;
        setPaging(false);
    }

private:
    void drain();
    void startLiveRefresh();
    void setTimer(DisplayTimer which, int milliseconds);
    void setPaging(bool on);
    void showResource(const DisplayResource& resource);
    void videoLeft();
    void followCategory(const QString& category);
    bool startListOnShow() const;
    void beforeCharacter(int code);
    void queue(QueuedKey key) { queue_.push_back(key); }
    void showScreen(Screen screen);
    void writeCategoryTitle();
    void PresentarActuacio();
    void CONTROLROTACIO();
    void trainingClock();
    void listKey(int code);
    ListRequest listRequest(int button);
    void setRessaltar(bool on);
    void followOrganizerCategory();
    void selectCategory(int index);
    // CbCateg's click: the entry chosen sets whether paging goes on to the next category, and
    // the ranking screen pressed is shown again for it. categoryChosen is its first half.
    void CbCateg_Click();
    void categoryChosen();
    bool ensureDatabase();
    bool scoreboardVisible() const { return view_.screen == Screen::Scoreboard; }
    bool listsVisible() const { return view_.screen == Screen::Lists; }

    DisplaySurface& surface_;
    DisplayRemote& port_;
    DisplayView view_;
    std::deque<QueuedKey> queue_;
    bool draining_ = false;
    std::unique_ptr<Database> db_;
    int dbGeneration_ = 0; // the competition's place when db_ was opened

    QString tag_;
    QString txNum_;
    bool txNumSelected_ = false;
    QString txNumTag_; // an Ordrepas to position on
    QString btNumTag_; // the apparatus the organizer chose

    bool unloaded_ = false;
    bool primeraActivacio_ = true;
    bool modePodi_ = false;
    bool mostrarCategoria_ = true;
    bool paginacioAutomatica_ = false;
    bool paginacioActiva_ = false;
    bool escPremut_ = false;
    std::array<bool, 5> aparellOcult_{};
    int intervalPaginacio_ = 10000;
    bool passarCategoria_ = true;
    bool centrarElements_ = true;
    int rolTerminal_ = 0;
    bool ressaltarActual_ = false;
    QString teclaRecurs_;
    QString enllasPendent_;
    LiveRefresh live_;
    std::array<int, 2> timers_{}; // the periods of Timer and TmAuto, 0 stopped

    std::vector<PerformanceRow> rows_; // DtNum: the gymnast's rows
    int current_ = -1;
    int numActual_ = 0;
    QString nomActual_;
    QString clubActual_;
    int modeNavegacio_ = 1;
    int direccioPas_ = 3;
    int aparellActualitzat_ = 0;

    QStringList categories_; // CbCateg
    int categoryIndex_ = -1;

    std::shared_ptr<const DisplayList> list_;
    int highlightRow_ = -1;
    bool finalLlistat_ = false;
    bool fedColumn_ = false;
    int perPage_ = 7;

    ScoreboardLayoutValues layout_;
    QColor colorCrono_ = Qt::white;
};

} // namespace kta
