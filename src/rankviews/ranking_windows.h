#pragma once
// The ranking windows, child windows of the main window: Form3 (one per apparatus), Form4 (the
// all-around ranking) and Form16 (the teams). Each is a thin view over a ranking list: a header
// with the selection, a toolbar, the grid, and a sub-grid (the history of a gymnast in a query,
// the penalties of a team). They read what the ranking engine stored; the team window runs the
// team computation itself when it sets itself up and when another writer changed the file.

#include "app/shell_hooks.h"
#include "common/print_request.h"
#include "rankviews/ranking_lists.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QTableView;
class QTimer;
class QToolBar;

namespace kta {

class Database;
class RowListModel;

// The grid model over a ranking list: its texts, alignments, widths and style sets.
class RankingTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RankingTableModel(QObject* parent = nullptr);
    void setList(const RankingList* list);
    // The list changed (new rows, a new reference or value mode): every cell is read again.
    void reset();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const RankingList* list_ = nullptr;
    GridStyles styles_;
};

// The command a click on a column of the ranking grid gives (each column gives one at most).
enum class GridCommand { None, Difference, ValueMode, History, Order, Penalties };
GridCommand apparatusClick(FileKind kind, bool pointsOrder, int column);
GridCommand allAroundClick(FileKind kind, bool pointsOrder, int column);
GridCommand teamClick(FileKind kind, int orderMode, int column);

// What the three windows share.
class RankingWindow : public QWidget, public RankingView {
    Q_OBJECT
public:
    ~RankingWindow() override;

    // RankingView: set up for the open file and the selection, and list it.
    void present() override;
    void selectRecords() override;
    void refreshGrid() override;

    // What a tick of the refresh timer does: nothing unless this window is the active one.
    // Returns whether the list was refreshed.
    bool tick();
    // The window is the active child of the main window (or the active window).
    bool isActiveRankingWindow() const;

    // The difference command on the current row.
    void difference();
    // The print command, enabled while the program has a print window.
    void print();
    // The order command (a query ranked by points): by results or by points.
    void toggleOrder();
    // The value-mode command: scores and ranks, and points in a query ranked by points.
    void nextValueMode();
    // The history of the current row's gymnast in a query; the same command hides it again.
    void history();
    // The rows shown, each with the texts of its cells as the grid shows them (hidden columns
    // included); at most count rows, every row for -1.
    QList<QStringList> rows(int count = -1) const;
    virtual RankingPrintRequest printRequest() const = 0;

    QTableView* grid() const { return grid_; }
    RankingTableModel* model() const { return model_; }
    virtual const RankingList& list() const = 0;
    QToolBar* StFormat = nullptr;
    QLabel* LbCate = nullptr;
    QLabel* LbClub = nullptr;
    QLabel* LbNum = nullptr;
    QLabel* Image1 = nullptr; // the close picture of the band
    QLabel* LbClas = nullptr;
    QLabel* LbValor = nullptr;
    QTimer* Timer = nullptr;
    QAction* printAction = nullptr;
    QAction* valueModeAction = nullptr; // none in an apparatus window
    QAction* orderAction = nullptr;
    QAction* historyAction = nullptr;
    QTableView* SgPen = nullptr;

protected:
    explicit RankingWindow(QWidget* parent);
    // The window's own captions, its set-up for the open file (the team window computes the team
    // results here) and the rows of its list.
    virtual void Strings();
    virtual void setUp(Database& db) { (void)db; }
    // What the set-up could not work out and the operator has not been told yet (the team
    // window's team results); taking it counts it as told.
    virtual std::optional<QString> takeUntoldFailure() { return std::nullopt; }
    virtual void load(Database& db) = 0;
    // What a timer tick does while the window is active: the list read again.
    virtual void refreshOnTick() { selectRecords(); }
    virtual RankingList& editableList() = 0;
    // The keys of its place under "ClasCompe".
    virtual QString topKey() const = 0;
    virtual QString leftKey() const = 0;
    // The grid column of the vault (bars, beam and floor follow it) over which the band shows the
    // apparatus pictures; -1 for a window whose band shows none.
    virtual int firstApparatusColumn() const { return -1; }
    // The command a click on a column of the grid gives.
    virtual GridCommand commandAt(int column) const = 0;
    // The team window's penalty sub-grid; the other windows have none.
    virtual void showPenalties() {}
    // A selection of the program-wide choice with the window's base condition.
    Selection selection(const SelectionBase& base) const;
    FileKind kind() const { return kind_; }
    bool pointsOrder() const { return pointsOrder_; }
    void setPointsOrder(bool on) { pointsOrder_ = on; }
    // Shows the sub-grid under the current row with the rows of a table that meet a condition;
    // the values of the fields named in `numbers` show with the platform's separator.
    void showSubGrid(const QString& table, const QStringList& fields, const SqlCondition& where,
                     const QString& orderBy, const QList<GridColumn>& columns, GridStyles::Styler styler,
                     const QStringList& numbers);
    // The value mode of the list (0 scores or results, 1 ranks, 2 points); windows without
    // value modes keep 0.
    virtual int valueMode() const { return 0; }
    virtual void setValueMode(int mode) { (void)mode; }
    // The list is ordered by points (a query ranked by points).
    virtual bool ordersByPoints() const { return pointsOrder_; }
    virtual void switchOrder() { pointsOrder_ = !pointsOrder_; }
    // The columns of the history of a row's gymnast (by default the all-around values of the
    // value mode), the column of her licence and whether the row has a history.
    virtual HistoryLayout historyLayout(int row) const;
    virtual int licenceColumn() const { return 11; }
    virtual bool hasHistory(int row) const { (void)row; return true; }
    QAction* button(QStyle::StandardPixmap picture, const char* name);
    QAction* addDifferenceButton();
    QAction* addValueModeButton();
    void addOrderAndHistoryButtons();
    void addPrintAndCloseButtons();
    int followingValueMode(int mode) const;
    // LbValor names the value mode and the button the one its next press gives.
    void captionValueMode();
    // The order and history buttons as the file kind and the order want them.
    void captionOrderAndHistory();
    ListOptions listOptions() const;
    void hideSubGrid();
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // What every activation of the window does (another window or a message box closing over it
    // activates it again); nothing by default.
    virtual void activated(Database& db) { (void)db; }
    std::unique_ptr<Database> db_;
    QLabel* pictureLabel_ = nullptr;
    // Closes the window as its close button and picture do.
    void closeFromItsPicture();
    bool subGridFollowsScroll_ = true; // a scroll of the grid hides the sub-grid

private:
    void clicked(int column);
    void openFile();
    // The window became the active one: in the main window, its frame is activated; alone, the
    // window itself.
    void onActivation();
    bool activating_ = false;
    void placeFromSettings();
    // Sizes the window (or its frame in the main window) to show the grid's columns whole.
    void fitToGrid();
    // A press and a move with the left button on the header band move the window.
    bool dragByBand(QObject* watched, QEvent* event);
    QWidget* band_ = nullptr;
    // The band's pictures of vault, bars, beam and floor, each kept over its column.
    void placeApparatusPictures();
    std::array<QLabel*, 4> apparatusPictures_{};
    std::optional<QPoint> dragFrom_;

    QTableView* grid_ = nullptr;
    RankingTableModel* model_ = nullptr;
    RowListModel* subModel_ = nullptr;
    FileKind kind_ = FileKind::Competition;
    bool pointsOrder_ = false;
    bool placed_ = false;
    bool presented_ = false; // set up once at least (the opening is the first)
    bool closed_ = false;
};

// Form3: the ranking of one apparatus (window number 1 floor, 2 beam, 3 bars, 4 vault).
class Form3 : public RankingWindow {
    Q_OBJECT
public:
    Form3(int windowIndex, QWidget* parent = nullptr);
    const RankingList& list() const override { return list_; }
    const ApparatusRankingList& apparatusList() const { return list_; }
    RankingPrintRequest printRequest() const override;
    // The vault window's buttons: rank the vault result or the vault final (TotalSalt2).
    void rankVaultFinal(bool on);
    QAction* vaultResultAction = nullptr;
    QAction* vaultFinalAction = nullptr;

protected:
    void Strings() override;
    void setUp(Database& db) override;
    void load(Database& db) override;
    RankingList& editableList() override { return list_; }
    QString topKey() const override;
    QString leftKey() const override;
    GridCommand commandAt(int column) const override;
    HistoryLayout historyLayout(int row) const override;
    int licenceColumn() const override { return 8; }

    void activated(Database& db) override;

private:
    void ConfigurarSalt(Database& db);
    ApparatusRankingList list_;
};

// Form4: the all-around ranking.
class Form4 : public RankingWindow {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);
    const RankingList& list() const override { return list_; }
    const AllAroundRankingList& allAroundList() const { return list_; }
    RankingPrintRequest printRequest() const override;

protected:
    void Strings() override;
    void setUp(Database& db) override;
    void load(Database& db) override;
    RankingList& editableList() override { return list_; }
    QString topKey() const override { return QStringLiteral("ClasIndiTop"); }
    QString leftKey() const override { return QStringLiteral("ClasIndiLeft"); }
    int firstApparatusColumn() const override { return 4; }
    GridCommand commandAt(int column) const override;
    int valueMode() const override { return static_cast<int>(list_.valueMode()); }
    void setValueMode(int mode) override { list_.setValueMode(static_cast<AllAroundRankingList::ValueMode>(mode)); }

private:
    AllAroundRankingList list_;
};

// Form16: the team ranking.
class Form16 : public RankingWindow {
    Q_OBJECT
public:
    explicit Form16(QWidget* parent = nullptr);
    const RankingList& list() const override { return list_; }
    const TeamRankingList& teamList() const { return list_; }
    RankingPrintRequest printRequest() const override;
    void penalties();
    void showPenalties() override { penalties(); }
    // How many times the team results were computed since the window opened.
    int computations() const { return computations_; }
    QLabel* LbMGim = nullptr;
    QLabel* LbParti = nullptr;
    QLabel* LbMNota = nullptr;
    QAction* penaltyAction = nullptr;

protected:
    void Strings() override;
    void setUp(Database& db) override;
    std::optional<QString> takeUntoldFailure() override;
    void load(Database& db) override;
    void refreshOnTick() override;
    RankingList& editableList() override { return list_; }
    QString topKey() const override { return QStringLiteral("ClasClubTop"); }
    QString leftKey() const override { return QStringLiteral("ClasClubLeft"); }
    int firstApparatusColumn() const override { return kind() == FileKind::Competition ? 2 : 3; }
    GridCommand commandAt(int column) const override;
    int valueMode() const override { return static_cast<int>(list_.valueMode()); }
    void setValueMode(int mode) override { list_.setValueMode(static_cast<TeamRankingList::ValueMode>(mode)); }
    bool ordersByPoints() const override { return list_.orderMode() == 2; }
    void switchOrder() override { list_.setOrderMode(list_.orderMode() == 2 ? 1 : 2); }
    bool hasHistory(int row) const override { return !list_.line(row).team; } // a team has none of its own

private:
    void currentRowChanged();
    TeamRankingList list_;
    qint64 seenVersion_ = -1;
    int computations_ = 0;
    // The team results could not be computed: the failure, until it is told, and whether it has
    // been told since they were last computed.
    std::optional<QString> teamsFailure_;
    bool teamsFailureTold_ = false;
};

// The main window's hook: the window of a kind (apparatus windows by number 1 floor ... 4 vault).
QWidget* createRankingWindow(RankingKind kind, int index, QWidget* parent);

} // namespace kta
