#pragma once
// Form2: the organizer, the top-level window that runs the open competition: the command band
// with the list toolbar TbManten, the entry area, the gymnast list SgGim, the side panel and
// the status panels; its activation applies this computer's role and settings, its closing
// recomputes the ranks.

#include "common/database.h"
#include "organizer/gymnast_list.h"
#include "organizer/list_cells.h"
#include "organizer/organizer_panels.h"
#include "organizer/organizer_windows.h"
#include "organizer/passage_filters.h"
#include "scoring/organizer_captions.h"
#include "scoring/organizer_settings.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTableView;
class QTimer;
class QToolBar;
class QHBoxLayout;

namespace kta {

class NetworkButtons;
class RowTableModel;
class GymnastListRules;
class Form8;

class Form2 : public QMainWindow {
    Q_OBJECT
public:
    // Opens the organizer on the open competition with these panels (or brings the open one
    // to the front as it is).
    static Form2* open(QWidget* mainWindow, OrganizerPanels panels = OrganizerPanels::standard());
    // The open organizer, or nullptr.
    static Form2* instance();
    // Closes the open organizer (its closing runs; it may refuse) once the operator has left it:
    // the main window's activation asks. It stays while it, or a window it opened, is the active
    // window, and while no window is active. An organizer the desktop has not yet made active
    // since it opened stays too, and asks for the activation again: that activation of the main
    // window is the desktop's late answer to a window that closed before the organizer opened
    // (the new-competition wizard, whose last page opens it), not the operator leaving it.
    static void closeIfLeft();

    ~Form2() override;

    // --- What the panels and the other windows use ---
    Database& competition() { return *db_; }
    // The competition is open on the server (not in its file).
    bool competitionOnServer() const { return db_ && db_->onServer(); }
    RowTableModel& gymnasts() { return *model_; }
    QTableView* SgGim() const { return list_; }
    const OrganizerSettings& settings() const { return settings_; }
    // TempsCrono, set by the layout editor's clock.
    void setTempsCrono(int seconds) { settings_.tempsCrono = seconds; }
    const OrganizerCaptions& captions() const { return captions_; }
    PublicDisplay& display() { return *display_; }
    NetworkLink& network() { return *network_; }
    // The score entry (nullptr before the window is loaded).
    EntryArea* entryArea() { return entry_.get(); }
    QAction* mantenButton(int index) const { return manten_.value(index); }
    QAction* menuItem(const QString& name) const { return items_.value(name); }
    QWidget* networkToolbar() const;
    // The panel beside the list: shown while one of its tabs is, its room given back to the list
    // when none is.
    void showSidePanel(bool shown);
    // The status bar's selection panel as a gauge of a long run ("42 %"); none gives it back its
    // caption.
    void selectionGauge(std::optional<int> percent);
    QAction* networkButton(const QString& key) const { return xarxaButtons_.value(key); }

    // The word other windows leave for the next activation; cleared at the end of every
    // activation.
    using TagWord = OrganizerTag;
    TagWord Tag = TagWord::None;
    bool OrdrePasAlterat = false;
    bool HiHaClon = false;
    int ColumnaAparell = 0;
    QString IdCompeticio;

    // The list toolbar's command by button index (also the menus' and other windows' way in).
    void TbManten_ButtonClick(int button);
    // The toolbar's first rule, kept by every way to its commands (the toolbar, the menu items
    // and their keys): a score being typed is validated and nothing else happens. True when the
    // command must stop there.
    bool pendingScoreFirst(bool fromToolbar);
    // Presses or releases an order button by its key ("Nom", "Dorsal", "Categoria", "Equip",
    // "Grup", "Total"), as the import window does.
    void pressOrderButton(const QString& key, bool pressed);
    void ActualitzarOrdreLlistat();
    void ActualitzarNombreGimnastes();
    void MaximitzarLlistat();
    void MinimitzarLlistat();
    void TimerRefresh();
    // The results check (File menu, Ctrl+V): the score log and the classifications go off
    // first. Also run by the tasks list, whatever the menu item's state.
    void MnuFitxerVeri_Click();
    // The public display shown (F11, its menu item, the clock's end); the entry panel hands it
    // the performance it shows.
    void MnuOpcionsMarcador_Click();
    void EditarOcultar();
    void EditarMostrar();
    // What the network toolbar changes in the window: the role (RolTerminal), the detector,
    // tablets and jury timers, and the list after the local network was switched (its pick
    // lists, the focus).
    void setNetworkRole(int role);
    QTimer* detectorTimer() const { return Timer3; }
    QTimer* tabletsTimer() const { return TmMobil; }
    QTimer* juryTimer() const { return TmFun; }
    void localNetworkSwitched();
    // Sets which commands are available (commands whose window is not installed stay off).
    void OCULTARLLISTAT();
    void MnuEditarRenumerar_Click(bool ask = true);
    // Gymnasts got new numbers (old to new): the entry's performance, the next one proposed, the
    // score log and the classifications follow them.
    void followNewNumbers(const QHash<qint64, int>& numbers);
    void RecalcularOrdredePas();
    // The list's current row's gymnast number ("" on the new-gymnast line).
    QString currentNumber() const;
    // Puts the list on the gymnast with that number (the first found); false when none.
    bool selectNumber(const QString& number);
    // Brings a gymnast forward on an apparatus (1 to 4), as the result check's jump asks: with
    // an order of passage and a jury the entry calls her there, the list following; otherwise
    // the list goes to her row, on the apparatus's column.
    void showGymnast(int number, int apparatus);
    // The list shows the gim rows again (another window wrote them).
    void reloadList();
    // The columns shown follow the column choice.
    void applyColumnChoice();
    // The list's text size as the settings keep it, its rows high enough for it.
    void applyListTextSize();
    ColumnChoice& columnChoice() { return columns_; }
    // The subdivision and rotation choices of the display's start lists (the display tab
    // places the toolbar).
    PassageFilterBar* passageFilters() const { return filters_; }
    // The list's second-vault column is wanted (a gymnast now does two vaults) or not (none
    // does any more); shown as the column choice allows.
    void setSecondVaultColumn(bool wanted);
    // "Nº 2" switched a second vault on, or off for the last gymnast who had one: the column
    // chooser's second-vault box is ticked or unticked, and the list's column follows.
    void tickSecondVaultColumn(bool on);
    // The size labels of the entry panel: the list's text one point smaller (-1), back to its
    // designed size (0) or one point larger (+1), kept in the settings for the next opening.
    void stepListTextSize(int step);
    // The public display hands the focus back to the score entry (the word "1"): it goes where
    // the role says, without the settings being read again.
    void displayHandsBack();
    // The display stopped being the active window: unless another window left a word first, the
    // next activation is a return from the display (the focus back into the entry, nothing else).
    void displayLeft();
    // Brings the ranks up to date as the closing does: whether they are run at all follows the
    // role and the lock (rankAtClosing), the progress shows in the selection label meanwhile.
    // A failing run leaves the ranks as they were, is told and kept in the error log under
    // `where`; false then.
    bool bringRanksUpToDate(int role, bool bloqueigNotes, const QString& where);
    // The organizer's options were confirmed: the list columns and the results button follow
    // them, the number box takes the next performance, and the next activation hands the word
    // "VincOpcions" to the public display.
    void optionsConfirmed();
    // The open competition moved (onto a server or back into its file): the organizer closes and
    // opens again on it where it now is.
    void followMovedCompetition();

signals:
    // Emitted at the end of every activation, after the panels took their part.
    void activated();
    void closingDown();
    // The list's normal or maximised layout was applied.
    void listLayoutApplied();
    // The public display was asked for (MnuOpcionsMarcador).
    void displayAsked();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keepOpen();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A click on an empty part of the command band (the toolbars above the entry area).
    void mousePressEvent(QMouseEvent* event) override;

private:
    Form2(QWidget* mainWindow, OrganizerPanels panels);
    bool load();
    void buildMenus();
    void buildToolbars();
    void buildRegions();
    void applyCaptions();
    void placeOverMainWindow();
    // The window's outer rectangle (border and title bar included) fills the place it was given.
    void fitFrame();
    void activate();
    void queueActivation();
    // A dialog opened here closed and left a word or the number box for the activation.
    void activateAfterDialog();
    void deactivate();
    void applyNetworkPlan();
    // Shows the entry area's bands as the list's layout and the locator say.
    void placeEntryBands();
    // The list's layout: beside the entry panels (normal), under the navigation band (the
    // restricted mode without an order of passage or a jury), or else maximised; the bands, the
    // toggle's caption and tooltip follow.
    void applyListLayout(bool normal, bool underNavigation);
    // The locator (F9): the number band over the maximised list.
    void MnuOpcionsNum_Click();
    // The focus back to the entry, as a click on an empty part of a band gives it: the score being
    // typed, the D box, the number box; with none shown the list's first column becomes current.
    void focusBackToEntry();
    // The list's row and column, kept across a reading of its rows again.
    void rememberListPlace();
    void restoreListPlace();
    void updateSelectionCaption();
    void applySelectionChange();
    // A row of the list (its key) was stored: judged again against the selection's criterion,
    // its count following at once.
    void ActualitzarSeleccioFila(int row, qint64 key);
    // Gymnasts were changed by another window (the gymnast card): the selection is marked again.
    void remarkSelection();
    void updateListStatus();
    // The gymnasts the entry shows (the one loaded, the one in the current-gymnast strip) take
    // the names the list holds for them: a rename stored, or the rows read again.
    void entryFollowsListNames();
    void orderButtonClicked(int key, bool pressed);
    void markOrderMenu();
    void saveLayout();
    void setCommand(const QString& menuItem, int button, bool enabled);
    // EditarMostrar (allowed) and EditarOcultar.
    void setEditing(bool allowed);
    // Turns a ticked view item off as its own click does (the score log, the classifications).
    void switchOffItem(const char* item);
    void openWindow(const std::function<void(QWidget*)>& window);
    void rowChanged(const QModelIndex& current, const QModelIndex& previous);
    // The list back on the row of the gymnast the entry holds (moved to `row` meanwhile); false
    // when it stands there already or she is not listed.
    bool backToEntryGymnast(int row);
    // Editing the list (list_editing.cpp).
    QList<int> selectedRows() const;
    // What the print window is given: the gymnasts selected in the list (name and licence, in
    // list order) and the number of gymnasts listed.
    PrintRequest printRequest() const;
    void announce();
    void addGymnast();
    void deleteSelected();
    // After the current row was deleted (place: where the row that took its place stands now):
    // the list goes to its now-last row, its first row, or that row; with the number band shown
    // the gymnast of the now-last or first row is called. True when she was called.
    bool placeAfterDeletion(int place, bool wasFirst, int column);
    // The list maximised over the entry area, whose number band shows the list's row.
    bool listOverEntry() const;
    // That band shows the gymnast of this row of the list (nobody is called).
    void showRowOnBand(const QModelIndex& index);
    // Rows about to leave the list (deleted or withdrawn) while it stands on row `current`.
    struct RowsLeaving {
        int current = -1;
        bool currentLeaves = false;
        int above = 0;          // rows leaving above the current one
        QList<qint64> numbers;  // the numbers of the gymnasts leaving
    };
    RowsLeaving rowsLeaving(const QList<int>& rows, int current) const;
    // Once they are gone: the list read again and placed as after a deletion (the now-last row,
    // the first, or the row that took the current one's place), the entry told who left.
    void afterRowsLeft(const RowsLeaving& leaving, int column);
    void withdrawSelected();
    void openListWindow(int which);
    void onListKey(QKeyEvent* key, bool& handled);
    // Typing in the list's cells (list_editing.cpp).
    ListEditContext editContext() const;
    void cellRefused(const QModelIndex& index, CellAccess access);
    // A key typed on a result cell that is not typed into here: refused with a beep (the lock's
    // message under the score lock); a digit, Backspace or Escape (leadsOn) goes on to the entry
    // panel, any other key goes nowhere.
    void resultKeyRefused(const QModelIndex& index, CellAccess access, bool leadsOn);
    // The maximised list's entry-panel toggle pressed on the gymnast of this row.
    void openEntryPanelOn(const QModelIndex& index);
    // The list's cursor put back on the gymnast of this number (in that column) when it stands
    // elsewhere.
    void putListOn(const QString& number, int column);
    bool takeFromMasterList(int row, const QString& licence);
    void moveToNextResult(int row, int column);
    // "+" in the list: the row is written and the number box takes the focus.
    void plusInList();
    void readPickLists();

    QPointer<QWidget> mainWindow_;
    OrganizerPanels panels_;
    std::unique_ptr<Database> db_;
    RowTableModel* model_ = nullptr;
    std::unique_ptr<GymnastListRules> rules_;
    QTableView* list_ = nullptr;
    std::unique_ptr<EntryArea> entry_;
    std::unique_ptr<SidePanel> side_;
    std::unique_ptr<PublicDisplay> display_;
    std::unique_ptr<NetworkLink> network_;
    OrganizerCaptions captions_;
    OrganizerSettings settings_;
    ColumnChoice columns_;
    Form8* form8_ = nullptr;
    ListGeometry geometry_;
    int listTextWidthsFor_ = 0; // the text size the list's column widths are for (0: the designed one)
    QWidget* entryHost_ = nullptr;
    QWidget* sideHost_ = nullptr;
    QToolBar* manten_bar_ = nullptr;
    NetworkButtons* xarxa_ = nullptr;
    QAction* sendResults_ = nullptr;
    QHash<int, QAction*> manten_;
    QHash<QString, QAction*> items_;
    QHash<QString, QAction*> xarxaButtons_;
    QList<QMenu*> menus_;
    QLabel* PnTotal = nullptr;
    QLabel* PnOrdre = nullptr;
    QLabel* PnNumSel = nullptr;
    QLabel* PnSelec = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* TmMobil = nullptr;
    QTimer* TmFun = nullptr;
    bool normalLayout_ = false;   // TbManten button 11 pressed
    // The restricted mode without an order of passage or a jury: the list under the navigation
    // band, the entry's three bands shown.
    bool underNavigation_ = false;
    bool locator_ = true;
    // The list's place before its rows were read again (the gim row's key, 0 for none).
    qint64 placeKey_ = 0;
    int placeColumn_ = 0;
    bool keepingPlace_ = false;
    bool movedBack_ = false; // the list went back to the entry's gymnast during a click's press
    // A window asked for a gymnast's cell (showGymnast): the next activation keeps the list there.
    bool placedByCommand_ = false;
    QRect placed_;                // the outer rectangle placeOverMainWindow gave the window
    bool fittingFrame_ = false;
    bool loaded_ = false;
    bool activating_ = false;
    bool activationQueued_ = false;
    bool everActive_ = false;     // the desktop has made the window active since it opened
    bool backFromMessageBox_ = false; // deactivated by a message box over the window
    bool awayFromProgram_ = false;    // deactivated by another program taking the focus
    // A closing refused for the score being typed: the window stays, and the desktop's
    // activations of the main window on the way back from that question are no leave.
    bool keptOpen_ = false;
    bool askingToLeave_ = false;  // the score being typed is asked about before the window closes
    bool closing_ = false;
    int previousRow_ = -1;        // PosicioAnterior
    // What the next activation does (ActivacioOrganitzador): left by the loading, the options
    // and the windows opened from here.
    OrganizerActivation activation_ = OrganizerActivation::None;
    bool withdrawing_ = false;    // BaixaEnCurs
    ListCellDelegate* cells_ = nullptr;
    QPointer<PassageFilterBar> filters_;
    int lastListKey_ = 0;         // DarreraTecla
    PickLists picks_;
    bool pickListsOn_ = false;    // the category, team and group cells offer their lists
};

} // namespace kta
