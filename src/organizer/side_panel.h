#pragma once
// The organizer's side panel beside the gymnast list: a tab frame with the live
// classifications, the tasks checklist and the display tab with the exercise timing; with it
// the companion-program buttons of the window's button bar and the view menu's items that show
// and hide the tabs. The decisions live in classifications.h, tasks_checklist.h,
// exercise_timing.h and window_activation.h; this is the window over them.

#include "organizer/button_rows.h"
#include "organizer/classifications.h"
#include "organizer/organizer_panels.h"
#include "organizer/organizer_windows.h"
#include "scoring/exercise_timing.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QVBoxLayout;
class QToolBar;
class QToolButton;

namespace kta {

class Form2;
class ScoreLogView;

class OrganizerSide : public QObject, public SidePanel, public DisplayRemote {
    Q_OBJECT
public:
    // entry: the entry area the panel follows (nullptr: none).
    OrganizerSide(Form2& window, EntryArea* entry);
    ~OrganizerSide() override;

    QWidget* widget() override;
    void placePassageFilters(QWidget* bar) override;
    void activate(OrganizerTag tag) override;
    void vaultChoiceFollowsContest() override;
    bool isWanted() const override;
    QString currentTabSetting() const override;
    void resultsChanged() override;
    void localNetworkSwitched() override;
    void closing() override;

    // What the public display reads of the display tab and asks of it.
    const ExerciseTiming* timing() const override { return &timing_; }
    void startCountdown() override;
    void stopCountdown() override;
    int tempsCrono() const override;
    void setTempsCrono(int seconds) override;
    QStringList categories() const override;
    void setCategoryIndex(int index) override;
    void focusBack() override;
    void displayLeft() override;
    bool selectionEnabled() const override;
    void showThumbnail(const QImage& picture) override;
    int categoryIndex() const override;
    bool podium() const override;
    bool autoPaging() const override;
    bool startLists() const override;
    QString subdivisionEntry() const override;
    QString rotationEntry() const override;
    bool secondVault() const override;
    // BURCARRECURSPANEL while the organizer's display page can be shown (MnuOpcionsEditor
    // enabled).
    void resourcesChanged() override;
    QString activeCaption() const override;
    void setActiveCaption(const QString& caption) override;
    QString resourceEntry() const override;
    void setOrganizerEnabled(bool enabled) override;
    QString currentCategory() const override;
    bool remoteTabShown() const override;

    // The display's remote control: the screen buttons (1 scoreboard, 4 to 9 the rankings, 11
    // black screen, 12 layout editor, 14 automatic paging, 15 podium, 24 picture or video), the
    // gymnast button, the category of the lists, paging, the start-list button and the
    // display's pictures and videos.
    void TbPanelLlist_ButtonClick(int index);
    void BtActiu_Click();
    void CbCatePanel_Click();
    void TbAvansar_ButtonClick(int index);
    void Tbrdre_ButtonClick();
    void BURCARRECURSPANEL();
    QAction* panelButton(int index) const;

    // The classifications: the kind pressed (1 all-around ... 6 floor), the entry of the
    // category box, the rebuild and the move to a gymnast's row.
    void setKind(int kind);
    int kind() const;
    void ACTUALITZARLLISTATSCOMPETICIONS();
    void ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE(const QString& number);
    // After a score was stored for a gymnast of that category.
    void followScore(qint64 number, const QString& categoria);
    // A performance was called: with the display tab shown, its category box moves to her
    // category (or keeps a group holding it) without a word to the display.
    void followCalledCategory(const QString& categoria);

    // Tabs shown or hidden (with their menu items and settings).
    void setClassificationsShown(bool shown);
    void setTasksShown(bool shown);
    void setDisplayTabShown(bool shown);
    bool tabShown(int tab) const;

    // The tasks list.
    void OMPLIRLLISTATTASQUES();
    void openTask(int task);

    // The timing buttons (1 step, 2 pause, 3 training time) and menu entries.
    void timingButton(int index);
    void timingMenu(TimingMenu entry);
    void timingTick();
    void countdownTick();
    ExerciseTiming& timing() { return timing_; }

    // The companion programs' buttons (1 the artistic men's program, 2 the rhythmic one).
    void refreshCompanions() override;
    void companionClicked(int button);

    // Controls by their names, for the window and the tests.
    QTabWidget* PnClas = nullptr;
    QToolBar* TbClas = nullptr;
    QComboBox* CbCateg = nullptr;
    QListWidget* LsDosSalts = nullptr;
    QTableWidget* SgClas = nullptr;
    QListWidget* LsTareas = nullptr;
    QLabel* SpTareas = nullptr;
    ButtonRows* TbSec = nullptr; // wraps like the screen buttons
    QComboBox* CbCatePanel = nullptr;
    QLabel* LbClock = nullptr;
    QLabel* ImPanel = nullptr; // the thumbnail of the public display
    ButtonRows* TbPanelLlist = nullptr; // wraps where its buttons do not fit one line
    QToolBar* TbAvansar = nullptr;
    QPushButton* BtActiu = nullptr;
    QComboBox* CbRecursos = nullptr;
    QToolButton* BtRecursos = nullptr; // the display's resources window
    QToolBar* TbGO = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    ScoreLogView* log() const { return log_; }
    QAction* kindButton(int kind) const;
    QAction* timingAction(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildClassifications(QWidget* tab);
    void buildTasks(QWidget* tab);
    void buildDisplay(QWidget* tab);
    void wireMenus();
    void fillCategories();
    // moveOn false: a step of the keys through the categories, the focus kept in the list.
    void kindChosen(int kind, bool moveOn = true);
    void categoryChosen(bool moveOn = true);
    void showTaskHelp();
    void taskChanged(QListWidgetItem* item);
    void taskDoubleClicked(QListWidgetItem* item);
    void updateFrame();
    void relayout();
    // The display tab shown with no category chosen: the list's current row's category.
    void preselectDisplayCategory();
    void focusNumberBox();
    // After a ranking or a vault chosen here: the gymnast list takes the focus when it is shown,
    // then the number box when that is shown (with neither, nothing stays on the chooser).
    void focusAfterChoice();
    void sendTimingWord(const TimingCommand& command);
    void showTimingCaptions();
    DisplayTiming displayTiming() const;
    // The display as the timing reads it, its digit colours handed to the timing.
    DisplayTiming timedDisplay();
    void styleClassificationRows();
    void buildRemote(QVBoxLayout* column, QWidget* tab);
    // Sends a screen's word; a ranking screen under automatic paging keeps the keys on the display.
    void showScreen(const QString& word, bool ranking);
    void vaultChosenForDisplay();
    QAction* startListButton() const;

    Form2& window_;
    EntryArea* entry_ = nullptr;
    QPointer<QWidget> frame_;
    void fitToCurrentTab();
    QVBoxLayout* displayLayout_ = nullptr; // the display tab's column
    ScoreLogView* log_ = nullptr;
    QActionGroup* kinds_ = nullptr;
    QAction* stepAction_ = nullptr;
    QAction* pauseAction_ = nullptr;
    QAction* trainingAction_ = nullptr;
    QAction* companion_[2] = {nullptr, nullptr};
    Classification list_;
    bool fillingTasks_ = false;
    bool wired_ = false;
    bool categoryTag_ = false; // one refresh that keeps the vault chosen before
    bool silentCategory_ = false; // CbCatePanel's tag: its next change sends no word to the display
    bool timeGoShown_ = false; // the time-go digits are shown (last word "Go")
    std::map<int, QAction*> panelButtons_;
    bool keepDisplayFocus_ = false; // automatic paging keeps the focus on the display
    SteadyClock clock_;
    ExerciseTiming timing_{clock_};
};

} // namespace kta
