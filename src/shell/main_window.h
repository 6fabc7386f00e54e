#pragma once
// The main window: the multiple-document frame that holds every child window, with its
// menus, its toolbar TbGim, the category chooser CbCateg and the recent-files list.

#include "app/main_window_port.h"
#include "app/menu_rules.h"
#include "app/recent_files.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>

class QAction;
class QTimer;

namespace kta {
class ReturnsFromProgramWindows;
}
class QComboBox;
class QMdiArea;
class QMenu;
class QToolBar;

namespace kta {

class MDIForm1 : public QMainWindow, public MainWindowPort {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The main window of the program, while one exists.
    static MDIForm1* instance();

    QWidget* widget() override { return this; }
    QMdiArea* mdiArea() const override { return mdiArea_; }
    // How long the activation waits for the desktop to settle before it closes the organizer.
    static constexpr int TransientWindowsSettleMs = 400;

    // Loading: clock, passwords, list order, language (with the first-run choice), dialog
    // folders, the selection condition, captions, the structure upgrade and the recent files.
    void load();
    // The activation: the first one asks about the network refresh and checks the own club;
    // later ones obey the Tag. Guarded against re-entry.
    void activate() override;

    // Public variables (RefrescarLlistats and Tag are those of MainWindowPort).
    int VincDeFormLoad = 0;   // 1 first activation pending; 2 and 4 picture-holder modes

    // The menu refresh: which commands are available, the caption, the category chooser.
    void ControlRegistresBtnMnuInsert() override;
    // Captions of the current language on the menus and the toolbar.
    void MDIStrings() override;
    // Closes the ranking windows and the ranking options window.
    void TancarFormularis() override;
    // Puts the open file (FitxerCompeticio) at the top of the recent-files list.
    void ActualitzarFitxersRecents() override;
    // Reopening from the list: the clicked entry moves to the top; a missing file is removed.
    void moveRecentToTop(int entry);
    void removeTopRecent();
    const RecentFiles& recentFiles() const { return recent_; }
    // Renames the open competition's no-group row into the current language.
    void TraduirGrupsCompeticio();
    // Asks the next filling of the category chooser to keep its selection.
    void keepCategorySelection() override { chooserKeep_ = true; }
    void releaseTeamRankingButton() override;
    // The cascade of the shown child windows.
    void cascade();
    void arrangeIcons();

    // Start folders of the competition and query file dialogs.
    QString competitionFolder() const override { return competitionFolder_; }
    void setCompetitionFolder(const QString& folder) override { competitionFolder_ = folder; }
    QString queryFolder() const override { return queryFolder_; }

    // The menu commands by name (MnuFitxerCrear ...) and the toolbar buttons by position.
    QAction* menuItem(const QString& name) const { return items_.value(name); }
    QMenu* menu(const QString& name) const { return menus_.value(name); }
    QAction* toolbarButton(int position) const { return buttons_.value(position); }
    QComboBox* categoryChooser() const override { return CbCateg_; }
    QToolBar* toolbar() const { return TbGim_; }
    const GymnastCount& lastCount() const { return count_; }
    // Whether a ranking window is open: fields FieldVault..FieldTotal, RankingFieldCount for teams.
    bool rankingWindowOpen(int slot) const;

    // Shows the preferences dialog in the first-run mode (only its language page).
    void runFirstRunPreferences();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queueActivation();
    void buildMenus();
    void buildToolbar();
    // The category chooser on the toolbar panel: at the right, 400 twips from the frame's edge, or
    // 100 twips after the buttons when the frame is too narrow for that.
    void placeCategoryChooser();
    QAction* addItem(QMenu* menu, const QString& name, const QKeySequence& shortcut = {});
    void connectCommands();
    void rebuildRecentMenu();
    // The list changed: the menu shows it and the settings store keeps it.
    void recentFilesChanged();
    void applyMenuState(const MenuState& s);
    void applyCountState(const GymnastCount& count);
    void setAvailable(QAction* action, bool rule);
    void fillCategories();
    // The category chosen: the count, the ranking windows and, with reloadOptions, the ranking
    // options window follow it.
    void chooserClicked(int index, bool reloadOptions = true);
    // After a category chosen in the chooser, the focus leaves it for the main window: its active
    // child window, where the keys typed next are meant to go (an arrow would choose again).
    void focusAfterChoice();
    // The count of the chosen selection; none when the competition could not be read.
    std::optional<GymnastCount> countSelection();
    void refreshRankingWindows();
    void toggleRanking(int slot);
    void closeRanking(int slot);
    void syncRankingChecks();
    void runTagWord(TagWord word);

    // Commands.
    void MnuFitxerFitxer_Click();
    void MnuEditarDades_Click();
    void MnuFitxerPrefe_Click();
    void MnuOpcionsClassi_Click();

    QMdiArea* mdiArea_;
    QToolBar* TbGim_ = nullptr;
    QComboBox* CbCateg_ = nullptr;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> items_;
    QHash<int, QAction*> buttons_;
    QList<QAction*> recentItems_;
    QAction* sep2_ = nullptr;
    QAction* sep3_ = nullptr;

    RecentFiles recent_;
    GymnastCount count_;
    bool chooserKeep_ = false;
    bool filling_ = false;
    bool activating_ = false;
    bool activationQueued_ = false;
    // Counts from the latest activation; when it runs out the organizer closes if it was left.
    QTimer* leaveCheck_ = nullptr;
    // Whether an activation comes back from another window of the program: only then does the
    // window refresh its menus and chooser and obey its Tag word.
    ReturnsFromProgramWindows* returns_ = nullptr;
    bool shutDown_ = false;
    QString competitionFolder_;
    QString queryFolder_;
    // Ranking windows: [FieldVault..FieldFloor] apparatus, [FieldTotal] individual, [5] teams.
    std::array<QPointer<QWidget>, RankingFieldCount + 1> rankings_{};
};

// Where the category chooser's left edge stands on the toolbar panel, in pixels of the frame:
// 400 twips from the frame's right edge when the buttons, 100 twips and the chooser fit before
// that; otherwise 100 twips after the buttons.
int categoryChooserLeft(int innerWidth, int buttonsWidth, int chooserWidth);

} // namespace kta
