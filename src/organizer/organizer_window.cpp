#include "organizer/organizer_window.h"

#include "input/box_leaving.h"
#include "input/cell_lists.h"
#include "input/beep.h"
#include "organizer/menu_permissions.h"

#include "app/census.h"
#include "input/command_keys.h"
#include "input/current_cell.h"
#include "input/focus_return.h"
#include "input/grid_cursor.h"
#include "input/grid_leaving.h"
#include "app/toolbar_pictures.h"
#include "input/typed_ahead.h"
#include "input/typing.h"
#include "common/busy_cursor.h"
#include "common/errorlog.h"
#include "common/failure_guard.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_table_model.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "common/units.h"
#include "organizer/entry_area.h"
#include "organizer/gymnast_editing.h"
#include "organizer/gymnast_list_rules.h"
#include "organizer/list_dialogs.h"
#include "organizer/network_buttons.h"
#include "organizer/organizer_session.h"
#include "organizer/side_panel.h"
#include "ranking/stored_ranks.h"
#include "scoring/organizer_texts.h"
#include "scoring/score_desk.h"

#include <QFocusEvent>
#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>
#include <utility>

namespace kta {

namespace {

QPointer<Form2>& openOrganizer()
{
    static QPointer<Form2> window;
    return window;
}

const QString List = QStringLiteral("LlistatCompe");
// The list's text sizes the size labels reach, in points.
constexpr int SmallestListText = 6;
constexpr int LargestListText = 28;

// Order buttons 16 to 21 by key.
const char* const OrderButtonKeys[6] = {"Nom", "Dorsal", "Categoria", "Equip", "Grup", "Total"};

int px(int twips) { return twipsToPixels(twips); }

// The main window put out of the operator's reach (hidden, nothing of its own usable) or brought
// back. The organizer is a window over it, one of its children: the main window is not disabled
// as a whole, which would disable the organizer with it, only its own parts are (its menus,
// toolbars, area and status bar), and only those it had enabled come back. Shown again, it leaves
// the activation to the organizer: the main window taking it would count as the operator leaving
// the organizer for it, which closes the organizer.
const char* const OutOfReach = "quorixOutOfReach";

// Hiding or showing a window drops the repaints its child windows had asked for and not yet
// done: the organizer's commands just switched off would stay drawn as usable (and the reverse)
// until the mouse passed over them. Each child window still shown is drawn whole again.
void drawChildWindowsAgain(const QWidget& main)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &main || !window->isVisible())
            continue;
        for (const QWidget* up = window->parentWidget(); up; up = up->parentWidget())
            if (up == &main) {
                window->update();
                break;
            }
    }
}

void setMainWindowReach(QWidget& main, bool reachable, QWidget* organizer)
{
    if (reachable == !main.property(OutOfReach).toBool())
        return;
    main.setProperty(OutOfReach, !reachable);
    for (QObject* child : main.children()) {
        auto* part = qobject_cast<QWidget*>(child);
        if (!part || part->isWindow())
            continue;
        if (!reachable && part->isEnabled()) {
            part->setProperty(OutOfReach, true);
            part->setEnabled(false);
        } else if (reachable && part->property(OutOfReach).toBool()) {
            part->setProperty(OutOfReach, QVariant());
            part->setEnabled(true);
        }
    }
    if (!reachable) {
        main.hide();
        drawChildWindowsAgain(main);
        return;
    }
    const bool organizerActive = organizer && organizer->isActiveWindow();
    const bool quiet = main.testAttribute(Qt::WA_ShowWithoutActivating);
    main.setAttribute(Qt::WA_ShowWithoutActivating, true);
    main.show();
    main.setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    drawChildWindowsAgain(main);
    if (organizerActive)
        takeBackActivation(organizer);
}

} // namespace

OrganizerPanels OrganizerPanels::standard()
{
    OrganizerPanels panels;
    panels.createEntryArea = [](Form2& window) -> std::unique_ptr<EntryArea> {
        return std::make_unique<OrganizerEntry>(window);
    };
    panels.createSidePanel = [](Form2& window, EntryArea* entry) -> std::unique_ptr<SidePanel> {
        return std::make_unique<OrganizerSide>(window, entry);
    };
    return panels;
}

Form2* Form2::instance() { return openOrganizer().data(); }

void Form2::closeIfLeft()
{
    Form2* w = instance();
    if (!w)
        return;
    if (!w->everActive_) {
        takeBackActivation(w);
        return;
    }
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return;
    for (QWidget* x = active; x; x = x->parentWidget() ? x->parentWidget()->window() : nullptr)
        if (x == w)
            return;
    // The operator refused to leave the score being typed and the desktop gave the main window
    // the activation as the question closed: the same leave, not a new one.
    if (w->keptOpen_) {
        w->raise();
        takeBackActivation(w);
        return;
    }
    w->close();
}

Form2* Form2::open(QWidget* mainWindow, OrganizerPanels panels)
{
    if (Form2* w = instance()) {
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    if (!state().hasOpenFile())
        return nullptr;
    auto* w = new Form2(mainWindow, std::move(panels));
    openOrganizer() = w;
    if (!w->load()) {
        w->closing_ = true;
        w->close();
        return nullptr;
    }
    w->show();
    // The keys typed after the command that opened it are the organizer's, however soon the
    // desktop makes it active.
    keysFollowOpenedWindow(w);
    w->raise();
    w->activateWindow();
    return w;
}

Form2::Form2(QWidget* mainWindow, OrganizerPanels panels)
    : QMainWindow(mainWindow, Qt::Window), mainWindow_(mainWindow), panels_(std::move(panels))
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed border without minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const OrganizerWindows& h = organizerWindows();
    display_ = h.createPublicDisplay ? h.createPublicDisplay(this) : nullptr;
    if (!display_)
        display_ = std::make_unique<PublicDisplay>();
    network_ = h.createNetworkLink ? h.createNetworkLink(this) : nullptr;
    if (!network_)
        network_ = std::make_unique<NetworkLink>();

    Timer3 = new QTimer(this);
    TmMobil = new QTimer(this);
    TmFun = new QTimer(this);
    // A window other than the organizer and its message box taking the focus after the box:
    // the organizer's next activation is a change of window again.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (!focus || focus == windowHandle())
            return;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == focus && qobject_cast<QMessageBox*>(top))
                return;
        backFromMessageBox_ = false;
        awayFromProgram_ = false;
    });
    connect(Timer3, &QTimer::timeout, this, [this] {
        Timer3->stop();
        if (isActiveWindow())
            guarded(QStringLiteral("Timer3"), FailureReport::LogOnly, [this] { network_->changeDetectorTick(); });
        if (Timer3->interval() > 0 && !closing_ && isActiveWindow())
            Timer3->start();
    });
    connect(TmMobil, &QTimer::timeout, this, [this] {
        // Stopped while the tick runs (an import waits for the web service) and started again
        // whatever happened.
        TmMobil->stop();
        guarded(QStringLiteral("TmMobil"), FailureReport::LogOnly, [this] { network_->tabletsTick(); });
        if (TmMobil->interval() > 0 && !closing_ && isActiveWindow())
            TmMobil->start();
    });
    connect(TmFun, &QTimer::timeout, this, [this] {
        TmFun->stop();
        guarded(QStringLiteral("TmFun"), FailureReport::LogOnly, [this] { network_->juryFunctionsTick(); });
        if (TmFun->interval() > 0 && !closing_ && isActiveWindow())
            TmFun->start();
    });
    // The competition moved: once the command that moved it is over, the organizer closes and
    // opens again on it where it now is.
    connect(&CompetitionPlace::instance(), &CompetitionPlace::moved, this,
            [this] { QTimer::singleShot(0, this, [this] { followMovedCompetition(); }); });
}

void Form2::followMovedCompetition()
{
    if (closing_)
        return;
    const QPointer<QWidget> mainWindow = mainWindow_;
    const OrganizerPanels panels = panels_;
    // Its closing runs as when the user closes it (a pending score first; it may stay open).
    if (!close())
        return;
    if (openOrganizer() == this)
        openOrganizer() = nullptr;
    Form2::open(mainWindow, panels);
}

Form2::~Form2()
{
    if (openOrganizer() == this)
        openOrganizer() = nullptr;
}

// --- Opening ---

bool Form2::load()
{
    ProgramState& s = state();
    bool abort = false;
    // Each step runs under the error trap: a database error is logged and offers Abort, Retry
    // and Ignore; any other failure is skipped.
    auto step = [&](const std::function<void()>& work) {
        for (;;) {
            if (abort)
                return;
            try {
                work();
                return;
            } catch (const DbError& e) {
                writeErrorLog(QDateTime::currentDateTime(), entry_ ? entry_->numberText() : QString(),
                              QStringLiteral("MANTEN_LOAD:"), e.engineCode(), e.message());
                const Answer a = Prompter::current().abortRetryIgnore(
                    Texts::get(otext::Control),
                    QStringLiteral("MANTEN_LOAD") + QString::number(e.engineCode()) + QStringLiteral(" ") + e.message());
                if (a == Answer::Abort) {
                    abort = true;
                    return;
                }
                if (a == Answer::Ignore)
                    return;
            } catch (...) {
                // Any other failure is logged and the opening goes on with the next step.
                reportFailure(QStringLiteral("MANTEN_LOAD"), FailureReport::LogOnly, entry_ ? entry_->numberText() : QString());
                return;
            }
        }
    };

    step([&] { HiHaClon = cloneFileExists(s.FitxerCompeticio); });
    // A competition shared on a server opens there on a computer set to work on it.
    step([&] { db_ = openCompetition(s); });
    if (!db_ || abort)
        return false;

    step([&] { writeMissingDefaults(); });
    step([&] {
        QString fileCaption = Texts::get(otext::File);
        QString printCaption = Texts::get(otext::Print);
        captions_ = OrganizerCaptions::build(s.TitolCompeticio, fileCaption, printCaption);
    });

    std::optional<BusyCursor> busy(std::in_place);
    step([&] {
        model_ = new RowTableModel(*db_, QStringLiteral("gim"), gymnastListColumns(), this);
        model_->setFilter(listedGymnasts());
        rules_ = std::make_unique<GymnastListRules>(*model_, s);
        rules_->install();
        rules_->HiHaClon = HiHaClon;
        rules_->pickEntry = [this](int column, const QString& typed) { return picks_.entryFor(column, typed); };
        // Told once the key that stored the cell is handled, before the next key; the list then
        // has the keys again.
        rules_->warn = [this](const ScoreMessage& m) {
            beforeNextInput(this, [this, m] {
                m.show();
                takeBackFocus(list_);
            }, "GymnastListRules::warn");
        };
        defineListStyles(model_->styles());
        model_->styles().setStyler([this](int row, int column) {
            const ProgramState& st = state();
            if (st.SeleccioColumna == 0 || st.SeleccioIndexCamp <= 0 || st.SeleccioIndexCamp >= ListColumnCount)
                return QStringLiteral("NoNagreta");
            return highlightStyle(st, model_->value(row, st.SeleccioIndexCamp).toString(), column);
        });
    });
    buildRegions();
    buildMenus();
    buildToolbars();
    // Delete on the list's picked rows deletes them as the delete command does, asking first,
    // wherever the list's key rules let the key through.
    deleteKeyDeletes(list_, items_.value(QStringLiteral("MnuEditarEsborrar")), [this] {
        const QModelIndex at = list_->currentIndex();
        return at.isValid() &&
               deleteKeyDeletesRows(at.column(), editContext(),
                                    !model_->value(at.row(), at.column()).toString().trimmed().isEmpty());
    });
    // The menus' keys (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+E, ...) are the organizer's whatever box has the
    // focus: a number or score box does not take them to select, copy, paste or move its caret (a
    // paste stays on Shift+Insert and the context menu, judged as typed).
    commandKeysFirst(this);
    // Escape on a gymnast typed in the list and not yet stored gives her row up: a new row goes,
    // a changed one is as stored.
    escapeKeepsWindowOpen(this);
    step([&] { placeOverMainWindow(); });
    applyCaptions();

    // Window state.
    activation_ = OrganizerActivation::Resynchronise;

    step([&] {
        const OpeningData d = readOpeningData(*db_);
        s.SeguentDorsal = static_cast<qint16>(d.seguentDorsal);
        Settings::set(List, QStringLiteral("ColSa2"), d.twoVaults ? QStringLiteral("1") : QStringLiteral("0"));
        if (d.hasDades) {
            s.OpcioXarxaMobil = static_cast<float>(d.xarxaMobil);
            IdCompeticio = d.idCompeticio;
            s.ContrasenyaServeiWeb = d.clau;
        }
        if (d.renumberAll)
            MnuEditarRenumerar_Click(false);
        if (s.OpcioValorApaAfa > 0) {
            // The name fitted to the button's 1000 twips, measured in the font the old toolbar had.
            const QFontMetrics metrics(QFont(QStringLiteral("MS Sans Serif"), 8));
            const double dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96.0;
            const QString caption = fittedCaption(
                d.nomApaAfa, [&](const QString& t) { return pixelsToTwips(metrics.horizontalAdvance(t), dpi); });
            if (QAction* extra = items_.value(QStringLiteral("MnuEditarApaAfa")))
                extra->setText(caption);
            if (entry_)
                entry_->showExtraApparatusName(d.nomApaAfa, caption);
        }
        if (QAction* extra = items_.value(QStringLiteral("MnuEditarApaAfa"))) {
            const bool shown = s.OpcioValorApaAfa > 0;
            extra->setVisible(shown);
            // The separator above the entry comes and goes with it.
            for (QObject* holder : extra->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(holder)) {
                    const QList<QAction*> entries = menu->actions();
                    const qsizetype at = entries.indexOf(extra);
                    if (at > 0 && entries[at - 1]->isSeparator())
                        entries[at - 1]->setVisible(shown);
                }
        }
    });
    step([&] {
        geometry_ = ListGeometry::read();
        for (int c = 0; c < ListGeometry::Columns; ++c)
            list_->setColumnWidth(c, px(geometry_.widths[static_cast<size_t>(c)]));
    });
    step([&] {
        columns_.load();
        applyColumnChoice();
    });
    step([&] {
        if (entry_)
            entry_->findNextPerformance();
    });
    step([&] {
        s.OrdreLlistat = cleanedOrder(s.OrdreLlistat);
        ActualitzarOrdreLlistat();
    });
    step([&] {
        filters_ = new PassageFilterBar(*db_, this);
        filters_->hide();
        filters_->afterChoice = [this] { focusBackToEntry(); };
        filters_->BuscarSubdivisions();
        if (side_)
            side_->placePassageFilters(filters_);
    });
    step([&] { ComptarJutgesses(s); });
    // Until the first activation, commands follow the settings as an activation would set them.
    step([&] { OCULTARLLISTAT(); });
    busy.reset();
    loaded_ = !abort;
    return loaded_;
}

void Form2::buildRegions()
{
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);

    // The entry area: the number band, the entry panel and the navigation band.
    entryHost_ = new QWidget(central);
    entryHost_->setObjectName(QStringLiteral("PnLocal"));
    auto* entryLayout = new QVBoxLayout(entryHost_);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    if (panels_.createEntryArea)
        entry_ = panels_.createEntryArea(*this);
    if (entry_ && entry_->widget())
        entryLayout->addWidget(entry_->widget());
    entryHost_->setVisible(false);
    v->addWidget(entryHost_);

    auto* middle = new QHBoxLayout;
    list_ = new QTableView(central);
    list_->setObjectName(QStringLiteral("SgGim"));
    frameCurrentCell(list_);
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setAlternatingRowColors(false);
    // The rows keep the stored height down to 240 twips, below the style's own smallest.
    list_->verticalHeader()->setMinimumSectionSize(px(240));
    list_->verticalHeader()->setDefaultSectionSize(px(255));
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    // New, Delete and the other menu keys typed in a cell being edited store the cell and run.
    commandKeysFromCells(list_);
    cells_ = new ListCellDelegate(list_);
    cells_->access = [this](const QModelIndex& i) {
        return cellAccess(i.column(), editContext(), !model_->value(i.row(), i.column()).toString().trimmed().isEmpty());
    };
    cells_->refused = [this](const QModelIndex& i, CellAccess a) { cellRefused(i, a); };
    cells_->pickList = [this](int column) -> QStringList {
        if (!pickListsOn_)
            return {};
        if (column == ColCategory)
            return picks_.categories;
        if (column == ColClub)
            return picks_.clubs;
        if (column == ColGroup)
            return picks_.groups;
        return {};
    };
    cells_->pickHeadings = [this](int column) -> QStringList {
        if (column == ColCategory)
            return {captions_.dropCategories};
        if (column == ColClub)
            return {captions_.dropTeams, QString()};
        if (column == ColGroup)
            return {captions_.dropGroups};
        return {};
    };
    cells_->numberInNameCell = [this](const QModelIndex& i, const QString& n) { return takeFromMasterList(i.row(), n); };
    cells_->resultEntered = [this](const QModelIndex& i) { moveToNextResult(i.row(), i.column()); };
    cells_->clubFed = [this](const QString& club) { return picks_.clubFed.value(club); };
    cells_->plusKey = [this] { plusInList(); };
    list_->setItemDelegate(cells_);
    // The cursor leaving a row (a key, a click, a command) stores it; a cell ended by Enter or Tab
    // keeps its row pending until then, and Escape gives it up meanwhile.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                if (previous.isValid() && model_->isRowDirty(previous.row()))
                    model_->postRow(previous.row()).ok();
            });
    // With the pick lists on, F4 and Alt+Down drop a category, team or group cell's list.
    cellLists::dropsDown(list_, {ColCategory, ColClub, ColGroup});
    // A result typed in a cell is written at once, not only when the cursor leaves the row.
    connect(cells_, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
        const QModelIndex at = ListCellDelegate::cellOf(editor);
        // A change confirmed in a cell closed where it stands (Enter, "+"): the cursor is in its
        // column already, and no later move is sent back there.
        if (rules_ && rules_->ColumnaEditada != 0 && at.isValid() && list_->currentIndex() == at)
            rules_->ColumnaEditada = 0;
        if (at.isValid() && at.column() >= ColVault1 && at.column() <= ColFloor &&
            !model_->value(at.row(), ColName).toString().isEmpty())
            model_->postAll().ok();
    });
    middle->addWidget(list_, 1);

    sideHost_ = new QWidget(central);
    sideHost_->setObjectName(QStringLiteral("PnClas"));
    auto* sideLayout = new QVBoxLayout(sideHost_);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    if (panels_.createSidePanel)
        side_ = panels_.createSidePanel(*this, entry_.get());
    if (side_ && side_->widget()) {
        // The panel beside the list is as high as the list, whatever its controls would ask:
        // dragging the score log's bar up shortens both, down to the bar's margin under the
        // list's top, and what no longer fits is cut at the panel's foot.
        auto* clip = new QScrollArea(sideHost_);
        clip->setObjectName(QStringLiteral("PnClasClip"));
        clip->setFrameShape(QFrame::NoFrame);
        clip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        clip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        clip->setFocusPolicy(Qt::NoFocus);
        clip->setWidgetResizable(true);
        clip->setWidget(side_->widget());
        sideLayout->addWidget(clip);
    }
    sideHost_->setFixedWidth(px(4785));
    sideHost_->setVisible(false);
    middle->addWidget(sideHost_);
    v->addLayout(middle, 1);
    setCentralWidget(central);

    PnTotal = new QLabel(this);
    PnOrdre = new QLabel(this);
    PnNumSel = new QLabel(this);
    PnSelec = new QLabel(this);
    PnTotal->setObjectName(QStringLiteral("PnTotal"));
    PnOrdre->setObjectName(QStringLiteral("PnOrdre"));
    PnNumSel->setObjectName(QStringLiteral("PnNumSel"));
    PnSelec->setObjectName(QStringLiteral("PnSelec"));
    for (QLabel* l : {PnTotal, PnOrdre, PnNumSel, PnSelec}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(l, l == PnSelec ? 2 : 1);
    }

    if (model_) {
        connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, &Form2::rowChanged);
        connect(list_, &QAbstractItemView::pressed, this, [this] {
            if (!std::exchange(movedBack_, false) || !list_->currentIndex().isValid())
                return;
            const QScopedValueRollback<bool> keeping(keepingPlace_, true);
            moveCursor(list_, list_->currentIndex());
        });
        // The count follows every row that comes or goes: a new row begun, or given up (Escape,
        // Ctrl+E, a question answered No), whichever way the list's cursor moved meanwhile.
        connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { ActualitzarNombreGimnastes(); });
        connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { ActualitzarNombreGimnastes(); });
        // The list's rows read again (refreshed from the file, another window wrote them): the
        // list stays on its row and column.
        connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { rememberListPlace(); });
        connect(model_, &RowTableModel::refreshed, this, [this] {
            restoreListPlace();
            updateListStatus();
            entryFollowsListNames();
        });
        connect(model_, &QAbstractItemModel::modelReset, this, [this] {
            updateListStatus();
            entryFollowsListNames();
        });
        // A row stored: the commands that need gymnasts follow at once, and the row is judged
        // again against the selection's criterion.
        connect(model_, &RowTableModel::rowPosted, this, [this](int row, qint64 key) {
            ActualitzarNombreGimnastes();
            ActualitzarSeleccioFila(row, key);
            entryFollowsListNames();
            // A gymnast's number changed in its cell: the entry, the log and the classifications
            // follow her, as after a renumbering.
            if (const auto change = rules_ ? rules_->takeNumberChange() : std::nullopt)
                followNewNumbers({{change->first, change->second}});
            // Her results changed: while results are shared the category's ranks follow now.
            if (rules_)
                guarded(QStringLiteral("GymnastListRules::rankSavedResults"), FailureReport::TellUser,
                        [this, key] { rules_->rankSavedResults(key); });
        });
        connect(model_, &RowTableModel::rowNotPosted, this, [this](int row, const GridResult& r) {
            if (rules_ && rules_->takeLicenceRefusal()) {
                // Another gymnast of the competition has her licence: the row's changes are
                // given up once told.
                Prompter::current().warning(Texts::get(otext::ControlCodes), r.message);
                giveUpLookedUpRow(*model_, row);
                return;
            }
            if (!r.message.isEmpty())
                Prompter::current().warning(Texts::get(otext::Control), r.message);
        });
    }
}

void Form2::buildMenus()
{
    auto add = [this](QMenu* menu, const QString& name, const QKeySequence& key, std::function<void()> action) {
        QAction* a = menu->addAction(name);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [name, action] { guarded(name, FailureReport::TellUser, action); });
        items_.insert(name, a);
        return a;
    };
    auto menu = [this](const QString& name) {
        QMenu* m = menuBar()->addMenu(name);
        m->setObjectName(name);
        // A typed score not yet validated is validated before the menu opens; in automatic
        // passage this one validation does not move on.
        connect(m, &QMenu::aboutToShow, this, [this] { pendingScoreFirst(false); });
        menus_ << m;
        return m;
    };
    const OrganizerWindows& h = organizerWindows();

    // A command reached by its menu item or its key keeps the list toolbar's first rule: with a
    // score being typed it only validates it (a menu opened by the mouse has validated it already).
    // `kept` puts back what the key changed by itself (the check mark of a checkable item).
    auto scoreFirst = [this](std::function<void()> action, std::function<void()> kept = {}) {
        return [this, action = std::move(action), kept = std::move(kept)] {
            if (!pendingScoreFirst(true))
                action();
            else if (kept)
                kept();
        };
    };
    auto button = [this, scoreFirst](int index) { return scoreFirst([this, index] { TbManten_ButtonClick(index); }); };

    QMenu* file = menu(QStringLiteral("MnuFitxer"));
    add(file, QStringLiteral("MnuFitxerEntrena"), {}, button(5));
    add(file, QStringLiteral("MnuFitxerJutges"), {}, button(6));
    add(file, QStringLiteral("MnuFitxerRotacio"), {}, button(7));
    add(file, QStringLiteral("MnuFitxerGrups"), {}, button(8));
    add(file, QStringLiteral("MnuFitxerPenal"), {}, button(9));
    file->addSeparator();
    add(file, QStringLiteral("MnuFitxerVeri"), QKeySequence(Qt::CTRL | Qt::Key_V), scoreFirst([this] { MnuFitxerVeri_Click(); }));
    add(file, QStringLiteral("MnuFitxerImprimir"), {}, button(26));
    add(file, QStringLiteral("MnuFitxerImportar"), {}, [this, &h] {
        if (!h.importGymnasts)
            return;
        const ImportOutcome out = h.importGymnasts(this);
        // The list takes the import's order first, so that the new numbers follow it.
        for (const QString& key : out.orderKeys)
            pressOrderButton(key, true);
        if (out.added || out.rowsRead)
            MnuEditarRenumerar_Click(false);
        else if (!out.orderKeys.isEmpty())
            reloadList();
    });
    file->addSeparator();
    add(file, QStringLiteral("MnuFitxerSortir"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { close(); });

    QMenu* edit = menu(QStringLiteral("MnuEditar"));
    add(edit, QStringLiteral("MnuEditarAfegir"), QKeySequence(Qt::CTRL | Qt::Key_A), button(1));
    add(edit, QStringLiteral("MnuEditarEditar"), QKeySequence(Qt::CTRL | Qt::Key_M), button(2));
    // Typed in a cell, the deletion gives up the cell being typed rather than storing it.
    givesUpCell(add(edit, QStringLiteral("MnuEditarEsborrar"), QKeySequence(Qt::CTRL | Qt::Key_E), button(3)));
    add(edit, QStringLiteral("MnuEditarRenumerar"), QKeySequence(Qt::CTRL | Qt::Key_R), scoreFirst([this] { MnuEditarRenumerar_Click(); }));
    edit->addSeparator();
    add(edit, QStringLiteral("MnuEditarNoEquip"), {}, [this, &h] { openWindow(h.leftOutOfTeams); });
    add(edit, QStringLiteral("MnuEditar2Salts"), {}, [this, &h] {
        if (!h.twoVaults)
            return;
        if (const std::optional<bool> anyMarked = h.twoVaults(this))
            setSecondVaultColumn(*anyMarked);
    });
    QAction* extraSeparator = edit->addSeparator();
    extraSeparator->setVisible(false);
    add(edit, QStringLiteral("MnuEditarApaAfa"), QKeySequence(Qt::Key_F2), [] {})->setVisible(false);

    QMenu* view = menu(QStringLiteral("MnuOpcions"));
    add(view, QStringLiteral("MnuOpcionsCol"), QKeySequence(Qt::CTRL | Qt::Key_C), button(14));
    view->addSeparator();
    const Qt::Key orderKeys[6] = {Qt::Key_N, Qt::Key_D, Qt::Key_G, Qt::Key_Q, Qt::Key_P, Qt::Key_T};
    for (int i = 1; i <= 6; ++i) {
        QAction* a = add(view, QStringLiteral("MnuOpcionsOrdre%1").arg(i), QKeySequence(Qt::CTRL | orderKeys[i - 1]), [this, i] {
            // A pending edit of the list's row is saved first; then the button is toggled and the
            // toolbar's command runs for it (a score being typed is only validated, the order and
            // the item's mark staying as they were).
            model_->postAll().ok();
            QAction* b = manten_.value(15 + i);
            if (!b)
                return;
            if (pendingScoreFirst(true)) {
                markOrderMenu();
                return;
            }
            b->setChecked(!b->isChecked());
            orderButtonClicked(i, b->isChecked());
        });
        a->setCheckable(true);
    }
    view->addSeparator();
    add(view, QStringLiteral("MnuOpcionsSeleccio"), QKeySequence(Qt::Key_F7), button(13));
    add(view, QStringLiteral("MnuOpcionsLlistat"), QKeySequence(Qt::Key_F5), [this] {
        QAction* b = manten_.value(11);
        if (!b || !b->isEnabled() || pendingScoreFirst(true))
            return;
        b->setChecked(!b->isChecked());
        TbManten_ButtonClick(11);
    });
    QAction* locator = add(view, QStringLiteral("MnuOpcionsNum"), QKeySequence(Qt::Key_F9), scoreFirst([this] { MnuOpcionsNum_Click(); }, [this] {
        if (QAction* a = items_.value(QStringLiteral("MnuOpcionsNum")))
            a->setChecked(locator_);
    }));
    locator->setCheckable(true);
    view->addSeparator();
    add(view, QStringLiteral("MnuOpcionsClas"), {}, [] {})->setCheckable(true);
    add(view, QStringLiteral("MnuOpcionsTasques"), {}, [] {})->setCheckable(true);
    add(view, QStringLiteral("MnuOpcionsEditor"), {}, [] {})->setCheckable(true);
    add(view, QStringLiteral("MnuOpcionsMarcador"), QKeySequence(Qt::Key_F11), scoreFirst([this] { MnuOpcionsMarcador_Click(); }));
    add(view, QStringLiteral("MnuOpcionsRot"), {}, [] {})->setCheckable(true);
    view->addSeparator();
    add(view, QStringLiteral("MnuOpcionsOcultar"), QKeySequence(Qt::Key_F12), scoreFirst([this, &h] {
        if (h.organizerOptions && h.organizerOptions(this, 0))
            optionsConfirmed();
    }));

    QMenu* out = menu(QStringLiteral("MnuBloc"));
    add(out, QStringLiteral("MnuBlocAfegir"), QKeySequence(Qt::Key_F8), button(23));
    add(out, QStringLiteral("MnuBlocVisual"), {}, button(24));
}

void Form2::buildToolbars()
{
    manten_bar_ = addToolBar(QStringLiteral("TbManten"));
    manten_bar_->setObjectName(QStringLiteral("TbManten"));
    manten_bar_->setMovable(false);
    manten_bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QStyle* st = style();
    struct Button {
        int index;
        QStyle::StandardPixmap icon;
        const char* text;
    };
    // Buttons by index; the gaps are separators. Order buttons show their key's initial.
    const Button buttons[] = {
        {1, QStyle::SP_FileIcon, nullptr},          {2, QStyle::SP_FileDialogDetailedView, nullptr},
        {3, QStyle::SP_TrashIcon, nullptr},         {0, QStyle::SP_CustomBase, nullptr},
        {5, QStyle::SP_DirHomeIcon, nullptr},       {6, QStyle::SP_FileDialogInfoView, nullptr},
        {7, QStyle::SP_FileDialogListView, nullptr}, {8, QStyle::SP_DirIcon, nullptr},
        {9, QStyle::SP_MessageBoxWarning, nullptr}, {0, QStyle::SP_CustomBase, nullptr},
        {11, QStyle::SP_TitleBarMaxButton, nullptr}, {0, QStyle::SP_CustomBase, nullptr},
        {13, QStyle::SP_FileDialogContentsView, nullptr}, {14, QStyle::SP_FileDialogDetailedView, nullptr},
        {0, QStyle::SP_CustomBase, nullptr},
        {16, QStyle::SP_CustomBase, "N"}, {17, QStyle::SP_CustomBase, "#"}, {18, QStyle::SP_CustomBase, "C"},
        {19, QStyle::SP_CustomBase, "E"}, {20, QStyle::SP_CustomBase, "G"}, {21, QStyle::SP_CustomBase, "T"},
        {0, QStyle::SP_CustomBase, nullptr},
        {23, QStyle::SP_ArrowDown, nullptr}, {24, QStyle::SP_DialogOpenButton, nullptr},
        {0, QStyle::SP_CustomBase, nullptr},
        {26, QStyle::SP_DialogSaveButton, nullptr}, {27, QStyle::SP_DialogApplyButton, nullptr},
        {0, QStyle::SP_CustomBase, nullptr},
        {29, QStyle::SP_DialogCloseButton, nullptr},
        {0, QStyle::SP_CustomBase, nullptr},
        {34, QStyle::SP_BrowserReload, nullptr},
    };
    for (const Button& b : buttons) {
        if (b.index == 0) {
            manten_bar_->addSeparator();
            continue;
        }
        QAction* a = b.text ? manten_bar_->addAction(QString::fromLatin1(b.text))
                            : manten_bar_->addAction(st->standardIcon(b.icon), QString());
        a->setObjectName(QStringLiteral("TbManten%1").arg(b.index));
        if (b.text) {
            a->setCheckable(true);
            a->setData(QString::fromLatin1(OrderButtonKeys[b.index - 16]));
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        if (b.index == 11 || b.index == 27)
            a->setCheckable(true);
        manten_.insert(b.index, a);
        const int index = b.index;
        connect(a, &QAction::triggered, this, [this, index] {
            guarded(QStringLiteral("TbManten_ButtonClick ") + QString::number(index), FailureReport::TellUser, [&] {
                if (pendingScoreFirst(true)) {
                    // The click only validated: a toggle button keeps the state it had.
                    if (QAction* b = manten_.value(index); b && b->isCheckable())
                        b->setChecked(!b->isChecked());
                    return;
                }
                TbManten_ButtonClick(index);
            });
        });
    }
    manten_bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 16; i <= 21; ++i)
        if (QWidget* w = manten_bar_->widgetForAction(manten_.value(i)))
            if (auto* tb = qobject_cast<QToolButton*>(w))
                tb->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The results-publishing toolbar: one button, enabled only when results are published.
    auto* web = addToolBar(QStringLiteral("TbSWResult"));
    web->setObjectName(QStringLiteral("TbSWResult"));
    web->setMovable(false);
    sendResults_ = web->addAction(QStringLiteral("   Enviar Resultats   "));
    const QString send = Settings::get(List, QStringLiteral("EnviarResultWeb"));
    sendResults_->setEnabled(!send.isEmpty() && valOf(send) != 0.0);
    connect(sendResults_, &QAction::triggered, this, [this] {
        guarded(QStringLiteral("TbSWResult"), FailureReport::TellUser, [this] { network_->publishResults(); });
    });

    // The network buttons: a block of the score-entry panel, shown and hidden with it,
    // right-aligned to the entry area over its empty right part; the captions are padded to one width, the activation sets which buttons
    // show. The local network and the web service show whether they are on in their pictures.
    xarxa_ = new NetworkButtons(centralWidget());
    for (const char* key : {"PC", "SW", "Op", "Key", "Us", "Exp", "Des", "Imp", "Kil"}) {
        const QByteArray k(key);
        const QIcon picture = k == "PC"   ? twoStatePicture(QStringLiteral("localnetworkon"), QStringLiteral("localnetworkoff"))
                              : k == "SW" ? twoStatePicture(QStringLiteral("webserviceon"), QStringLiteral("webserviceoff"))
                                          : QIcon();
        const bool twoState = k == "PC" || k == "SW" || k == "Exp" || k == "Key" || k == "Des";
        xarxaButtons_.insert(QString::fromLatin1(key), xarxa_->addButton(QString::fromLatin1(key), twoState, picture));
    }
    xarxa_->setAnchor(entryHost_);
    if (entry_)
        xarxa_->belongTo(entry_->scorePanel());
    xarxa_->keepClearOf(sideHost_);
    // The network library answers every button.
    for (auto it = xarxaButtons_.cbegin(); it != xarxaButtons_.cend(); ++it)
        connect(it.value(), &QAction::triggered, this, [this, key = it.key()](bool checked) {
            guarded(QStringLiteral("TbXarxa") + key, FailureReport::TellUser,
                    [this, &key, checked] { network_->networkButton(key, checked); });
        });
}

QWidget* Form2::networkToolbar() const { return xarxa_; }

void Form2::showSidePanel(bool shown)
{
    if (sideHost_)
        sideHost_->setVisible(shown);
}

void Form2::selectionGauge(std::optional<int> percent)
{
    if (percent)
        PnSelec->setText(QString::number(*percent) + QStringLiteral(" %"));
    else
        updateSelectionCaption();
}

void Form2::applyCaptions()
{
    setWindowTitle(captions_.window);
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        if (captions_.menus.contains(it.key()))
            it.value()->setText(captions_.menus.value(it.key()));
    for (QMenu* m : menus_) {
        m->setTitle(captions_.menus.value(m->objectName()));
        // Two items of one menu never share an access key.
        QString taken;
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->isVisible())
                a->setText(Texts::withFreeAccessKey(a->text(), taken));
    }
    for (auto it = manten_.cbegin(); it != manten_.cend(); ++it)
        it.value()->setToolTip(Texts::withoutAccessKey(captions_.mantenTips.value(it.key())));
    for (auto it = xarxaButtons_.cbegin(); it != xarxaButtons_.cend(); ++it)
        it.value()->setText(captions_.network.value(it.key()));
    if (model_)
        for (int c = 0; c < captions_.listHeadings.size(); ++c)
            model_->setColumnCaption(c, captions_.listHeadings.at(c));
}

void Form2::placeOverMainWindow()
{
    QWidget* main = mainWindow_.data();
    QRect r;
    if (main && !(main->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        r = main->frameGeometry();
    } else {
        const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
        const int width = screen ? screen->geometry().width() : 1024;
        const int height = (main ? main->frameGeometry().height() : 700) - px(120);
        r = QRect(0, 0, width, height);
    }
    if (r.width() < 640 || r.height() < 400)
        r.setSize(QSize(std::max(r.width(), 1024), std::max(r.height(), 700)));
    placed_ = r;
    fitFrame();
}

void Form2::fitFrame()
{
    if (placed_.isEmpty())
        return;
    // The place is the window's outer rectangle, its border and title bar included: the inside
    // is what is left of it, so that the status bar stays on the screen. The border is known once
    // the desktop has framed the window; until then the whole place is taken.
    const QSize border = frameGeometry().size() - geometry().size();
    const QSize inside(placed_.width() - std::max(0, border.width()), placed_.height() - std::max(0, border.height()));
    if (size() != inside || minimumSize() != inside || maximumSize() != inside)
        setFixedSize(inside);
    if (frameGeometry().topLeft() != placed_.topLeft())
        move(placed_.topLeft());
}

// --- Activation ---

bool Form2::event(QEvent* e)
{
    // The desktop frames the window once it is shown: the inside is fitted to its place again.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate ||
        (e->type() == QEvent::Move && !fittingFrame_)) {
        const QScopedValueRollback<bool> fitting(fittingFrame_, true);
        fitFrame();
    }
    if (e->type() == QEvent::WindowActivate)
        everActive_ = true;
    // Back from another program: the desktop's activation is no change of window (the old
    // platform raised none there). The activation would put the focus in the number box, whose
    // focus validates a score half typed, and take the list back to its name column: the work
    // goes on where it stood, with the timers the deactivation stopped.
    const bool backFromProgram = e->type() == QEvent::WindowActivate && std::exchange(awayFromProgram_, false);
    if (e->type() == QEvent::WindowActivate && loaded_ && !closing_ && (backFromMessageBox_ || keptOpen_ || backFromProgram)) {
        keptOpen_ = false;
        // Qt activates a window again whenever a message box over it closes; that is no change
        // of window. The activation would put the focus in the number box, whose focus
        // validates the score being typed (a validation just cancelled, a score half typed
        // when an error was shown), or takes it from the list whose question was answered:
        // only the timers the deactivation stopped run again. The return stays one until
        // another window of the program takes the focus (a window manager may activate the
        // window twice on the way back, with no window active in between).
        for (QTimer* t : {Timer3, TmMobil, TmFun})
            if (t->interval() > 0)
                t->start();
        // Left for another program from the display: the display's word is taken now, the
        // focus going back into the entry as after any return from the display.
        if (Tag == TagWord::Tornada) {
            Tag = TagWord::None;
            if (entry_)
                entry_->activate(TagWord::Tornada, activation_);
        }
    } else if (e->type() == QEvent::WindowActivate && loaded_ && !closing_) {
        queueActivation();
    } else if (e->type() == QEvent::WindowDeactivate && loaded_ && !closing_) {
        // With no window of the program active (the moment between a message box closing and
        // the desktop giving the window under it back), a return from a message box stays one.
        backFromMessageBox_ = askingToLeave_ || qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr ||
                              (backFromMessageBox_ && !QApplication::activeWindow());
        // No window of the program takes over: the user went to another program.
        awayFromProgram_ = !QApplication::activeWindow();
        deactivate();
    }
    return QMainWindow::event(e);
}

void Form2::queueActivation()
{
    // The activation runs once per queue turn and never inside itself.
    if (activationQueued_)
        return;
    activationQueued_ = true;
    // Once the activation event is done, and before any key typed meanwhile: the focus and the
    // call it sets up are what those keys were typed for.
    beforeNextInput(this, [this] {
        activationQueued_ = false;
        activate();
    }, "Form2 Activate");
}

void Form2::activateAfterDialog()
{
    // The window system need not activate the window again when a dialog over it closes: the
    // activation that carries out the dialog's word is queued here as well.
    takeBackActivation(this);
    if (loaded_ && !closing_)
        queueActivation();
}

void Form2::activate()
{
    if (activating_ || closing_ || !loaded_)
        return;
    activating_ = true;
    ProgramState& s = state();
    for (QTimer* t : {Timer3, TmMobil, TmFun})
        if (t->interval() > 0)
            t->start();
    const TagWord tag = Tag;
    if (tag == TagWord::Usuaris) {
        Tag = TagWord::None;
        activating_ = false;
        return;
    }
    if (side_)
        side_->vaultChoiceFollowsContest();
    settings_ = OrganizerSettings::read(s.OpcioCodi2005, s.OpcioXarxaMobil);
    if (tag != TagWord::Tornada) {
        // Back from the organizer's options: the open display reads its options again.
        if (tag == TagWord::VincOpcions && display_->isOpen())
            display_->command(QStringLiteral("VincOpcions"));
        TmFun->stop();
        TmFun->setInterval(0);
        applyNetworkPlan();
        // The apparatus handled here, the locator and the row height.
        const QString localitzar = Settings::get(List, QStringLiteral("Localitzar"));
        locator_ = localitzar.isEmpty() ? true : boolFromText(localitzar);
        if (QAction* a = items_.value(QStringLiteral("MnuOpcionsNum")))
            a->setChecked(locator_);
        if (const int rowHeight = ListGeometry::readRowHeight())
            list_->verticalHeader()->setDefaultSectionSize(px(rowHeight));
        applyListTextSize();
        updateSelectionCaption();
        if (side_)
            side_->activate(tag);
        showSidePanel(side_ && side_->isWanted());

        // List and entry layout (the restricted mode lays the list under the navigation band
        // again when it still holds).
        const bool scoring = s.HiHaOrdrePas.value_or(0) == 1 && s.HiHaJurat == 1;
        const bool wasUnderNavigation = std::exchange(underNavigation_, false);
        QAction* toggle = manten_.value(11);
        if (scoring && model_->rowCount() > 0) {
            toggle->setEnabled(true);
            items_.value(QStringLiteral("MnuOpcionsLlistat"))->setEnabled(true);
            if (activation_ == OrganizerActivation::Resynchronise && !toggle->isChecked()) {
                toggle->setChecked(true);
                TbManten_ButtonClick(11);
            }
        } else {
            toggle->setChecked(false);
            MaximitzarLlistat();
            toggle->setEnabled(false);
            items_.value(QStringLiteral("MnuOpcionsLlistat"))->setEnabled(false);
        }
        // With an order of passage and a jury the locator is on, whatever was stored.
        if (scoring && !locator_) {
            locator_ = true;
            if (QAction* a = items_.value(QStringLiteral("MnuOpcionsNum")))
                a->setChecked(true);
        }
        if (wasUnderNavigation || scoring)
            placeEntryBands();
        if (s.SeleccioCanviada == 1)
            applySelectionChange();
        if (entry_) {
            entry_->activate(tag, activation_);
            if (tag != TagWord::BTNUM)
                activation_ = OrganizerActivation::None;
        }
        OCULTARLLISTAT();
        readPickLists();
        // A cell being typed in the list keeps the focus and its place.
        const bool typingInList = focusWidget() && focusWidget() != list_ && list_->isAncestorOf(focusWidget());
        if (entry_ && entry_->numberBoxShown()) {
            entry_->focusNumberBox();
        } else if (!typingInList) {
            // Without the number band the list has the keys, from its name column (unless the
            // window just closed put it on a cell of its own choosing).
            list_->setFocus();
            if (!placedByCommand_)
                moveToColumn(list_, ColName);
        }
    } else if (entry_) {
        entry_->activate(tag, activation_);
    }
    // The word is taken by this activation, "BTNUM" too (the entry followed the number).
    Tag = TagWord::None;
    placedByCommand_ = false;
    activating_ = false;
    emit activated();
}

void Form2::displayLeft()
{
    // Told while the window system hands the activation over, before the activation it gives the
    // organizer (queued) reads the word; an activation under way ends by clearing it.
    if (!loaded_ || closing_)
        return;
    if (Tag == TagWord::None)
        Tag = TagWord::Tornada;
}

void Form2::displayHandsBack()
{
    // Already the active window: no activation follows, the focus goes back now. Otherwise the
    // activation that follows only puts it back (a word left by another window goes first).
    if (isActiveWindow() && !activating_) {
        if (entry_)
            entry_->activate(TagWord::Tornada, activation_);
        return;
    }
    if (Tag == TagWord::None)
        Tag = TagWord::Tornada;
    takeBackActivation(this);
}

void Form2::applyNetworkPlan()
{
    const ProgramState& s = state();
    const NetworkPlan plan = networkPlan(settings_.role, s.OpcioXarxaMobil, settings_.jury.mode, settings_.intervalMs());
    if (plan.keepPrevious)
        return;
    Timer3->setInterval(plan.timer3Ms);
    TmMobil->setInterval(plan.tabletsMs);
    if (plan.juryTimer) {
        TmFun->setInterval(settings_.intervalMs());
        TmFun->start();
    }
    if (plan.forgetPending)
        network_->forgetPending();
    if (plan.refreshAndRemember) {
        TimerRefresh();
        network_->rememberPending();
    }
    bool webOn = false;
    if (plan.startWebService) {
        // Each activation opens the competition on the service again: a service that went away
        // or refuses it now is told (by that request) and leaves the buttons off, one that
        // answers again switches them on. With no password nothing is sent.
        if (!s.ContrasenyaServeiWeb.isEmpty())
            webOn = network_->openWebService();
        TmMobil->setInterval(webOn ? settings_.intervalMs() : 0);
    }
    xarxa_->setVisible(false);
    auto button = [this](const char* key) { return xarxaButtons_.value(QString::fromLatin1(key)); };
    button("PC")->setChecked(plan.localOn);
    button("PC")->setText(captions_.localCaption(plan.localOn));
    button("Op")->setVisible(plan.optionButtons);
    button("Us")->setVisible(plan.optionButtons);
    button("SW")->setVisible(plan.webButtons);
    button("SW")->setChecked(webOn);
    button("SW")->setText(captions_.webCaption(webOn));
    for (const char* key : {"Key", "Exp", "Imp", "Kil", "Des"}) {
        button(key)->setVisible(plan.webButtons);
        button(key)->setEnabled(plan.startWebService ? webOn : false);
    }
    button("Key")->setEnabled(true);
    xarxa_->setVisible(true);
    if (settings_.role >= 0) {
        for (QTimer* t : {Timer3, TmMobil}) {
            if (t->interval() > 0)
                t->start();
            else
                t->stop();
        }
    }
}

void Form2::setNetworkRole(int role)
{
    settings_.role = role;
    // Score entry reads the role and the local network from the settings the toolbar has just
    // written: the next validation ranks at once (or no longer), forces its copy and returns an
    // emptied performance to the pending list as the button now stands, not as it stood when the
    // window was last activated.
    if (entry_)
        entry_->stationChanged();
}

void Form2::MnuFitxerVeri_Click()
{
    // The check works on the results alone: the score log and the classifications go off.
    switchOffItem("MnuOpcionsRot");
    switchOffItem("MnuOpcionsClas");
    if (settings_.role == 3)
        TimerRefresh();
    openWindow(organizerWindows().resultCheck);
}

void Form2::MnuOpcionsMarcador_Click()
{
    // Only the entry panel's performance goes to the display: with the panel hidden (scored in
    // the list, or nobody called) nothing is shown.
    emit displayAsked();
}

void Form2::localNetworkSwitched()
{
    // The score log, when shown, numbers and lists what the network brought.
    if (side_)
        side_->localNetworkSwitched();
    readPickLists();
    list_->setFocus();
    QApplication::processEvents();
    if (entry_ && entry_->numberBoxShown())
        entry_->focusNumberBox();
}

void Form2::optionsConfirmed()
{
    columns_.loadAfterOptions();
    applyColumnChoice();
    const QString send = Settings::get(List, QStringLiteral("EnviarResultWeb"));
    sendResults_->setEnabled(!send.isEmpty() && valOf(send) != 0.0);
    if (entry_)
        entry_->findNextPerformance();
    activation_ = OrganizerActivation::Resynchronise;
    Tag = TagWord::VincOpcions;
}

void Form2::deactivate()
{
    // A message box over the organizer (the tablets panel's own, say) leaves the panel open.
    if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        for (const char* key : {"Exp", "Key", "Des"})
            if (QAction* a = xarxaButtons_.value(QString::fromLatin1(key)))
                a->setChecked(false);
        network_->deactivated();
    }
    if (side_)
        Settings::set(List, QStringLiteral("PnClasTab"), side_->currentTabSetting());
    Timer3->stop();
    TmMobil->stop();
    TmFun->stop();
}

void Form2::updateSelectionCaption()
{
    const ProgramState& s = state();
    static const char* const ops[4] = {" = ", " <> ", " >= ", " <= "};
    if (s.SeleccioColumna != 0 && s.SeleccioColumna < captions_.listHeadings.size())
        PnSelec->setText(captions_.listHeadings.at(s.SeleccioColumna) +
                         QString::fromLatin1(ops[std::clamp<int>(s.SeleccioOperador, 0, 3)]) + s.SeleccioResultat.left(20));
    else
        PnSelec->setText(Texts::get(otext::NoSelectedValue));
    PnNumSel->setText(Texts::get(otext::SelectedCount) + QString::number(s.SeleccioNombreFiles));
}

// --- Commands ---

bool Form2::pendingScoreFirst(bool fromToolbar)
{
    (void)fromToolbar;
    if (!entry_ || !entry_->hasPendingScore())
        return false;
    entry_->validatePending(true);
    return true;
}

void Form2::openWindow(const std::function<void(QWidget*)>& window)
{
    if (window)
        window(this);
}

void Form2::TbManten_ButtonClick(int button)
{
    const OrganizerWindows& h = organizerWindows();
    ProgramState& s = state();
    switch (button) {
    case 1: addGymnast(); break;
    case 3: deleteSelected(); break;
    case 5: case 8: case 24: openListWindow(button); break;
    case 23: withdrawSelected(); break;
    case 2:
        if (h.gymnastDialog) {
            GymnastDialogRequest request;
            const QModelIndex current = list_->currentIndex();
            if (current.isValid() && !model_->isNewRow(current.row()) &&
                !model_->value(current.row(), ColName).toString().isEmpty())
                request.key = model_->rowKey(current.row());
            request.entryPanelShown = entry_ && entry_->scorePanelShown();
            const GymnastDialogResult r = h.gymnastDialog(this, request);
            if (r.changed) {
                reloadList();
                remarkSelection();
            }
            // The dialog's closing ran the order's closing steps: the gymnast it placed is called,
            // or else the next performance of the order (she may have moved) is found again.
            if (r.callPlacedGymnast)
                Tag = TagWord::BTNUM;
            else
                activation_ = OrganizerActivation::Resynchronise;
            activateAfterDialog();
        }
        break;
    case 6:
        if (h.judgesPanel)
            activation_ = h.judgesPanel(this);
        break;
    case 7:
        model_->postAll().ok();
        if (OrdrePasAlterat)
            RecalcularOrdredePas();
        if (h.orderOfPassage)
            activation_ = h.orderOfPassage(this);
        // The order may have changed: the next performance is searched again, so that the
        // next activation brings the entry to it.
        if (h.orderOfPassage && entry_)
            entry_->findNextPerformance();
        if (h.orderOfPassage && filters_)
            filters_->BuscarSubdivisions();
        break;
    case 9: openWindow(h.teamPenalties); break;
    case 13: {
        Form9 dialog(*db_, captions_.menus.value(QStringLiteral("MnuOpcionsSeleccio")), this);
        if (dialog.exec() == QDialog::Accepted)
            applySelectionChange();
        break;
    }
    case 14:
        list_->setFocus();
        if (!form8_)
            form8_ = new Form8(columns_, captions_.menus.value(QStringLiteral("MnuOpcionsCol")), this);
        form8_->exec();
        applyColumnChoice();
        break;
    case 11:
        if (manten_.value(11)->isChecked()) {
            // The gymnast of the row the list stands on is called, wherever the new layout
            // leaves the list's cursor.
            const QString number = currentNumber();
            const int column = list_->currentIndex().column();
            if (s.HiHaOrdrePas.value_or(0) == 1 && s.HiHaJurat == 1)
                MinimitzarLlistat();
            putListOn(number, column);
            if (entry_ && !entry_->numberText().isEmpty() && entry_->numberText() != number)
                entry_->callNumber(number, column);
        } else {
            MaximitzarLlistat();
        }
        break;
    case 16: case 17: case 18: case 19: case 20: case 21:
        orderButtonClicked(button - 15, manten_.value(button)->isChecked());
        break;
    case 26:
        model_->postAll().ok();
        if (OrdrePasAlterat)
            RecalcularOrdredePas();
        if (h.print)
            h.print(this, printRequest());
        break;
    case 27:
        // As the view menu's item: the tasks tab shown or hidden.
        if (QAction* tasks = items_.value(QStringLiteral("MnuOpcionsTasques")); tasks && tasks->isEnabled())
            tasks->trigger();
        else if (QAction* b = manten_.value(27))
            b->setChecked(tasks && tasks->isChecked());
        break;
    case 29: close(); break;
    case 34:
        // The companion programs looked for again: their buttons follow the windows found.
        if (side_)
            side_->refreshCompanions();
        break;
    default: break;
    }
}

void Form2::pressOrderButton(const QString& key, bool pressed)
{
    for (int i = 0; i < 6; ++i)
        if (key.compare(QString::fromLatin1(OrderButtonKeys[i]), Qt::CaseInsensitive) == 0) {
            QAction* b = manten_.value(16 + i);
            b->setChecked(pressed);
            orderButtonClicked(i + 1, pressed);
        }
}

void Form2::orderButtonClicked(int key, bool pressed)
{
    ProgramState& s = state();
    if (pressed) {
        if (!pressOrderKey(s.OrdreLlistat, key)) {
            // Refused: the button and the menu item (which its own press marked) show the
            // order as it stays.
            manten_.value(15 + key)->setChecked(false);
            markOrderMenu();
            return;
        }
    } else {
        releaseOrderKey(s.OrdreLlistat, key);
    }
    ActualitzarOrdreLlistat();
}

void Form2::markOrderMenu()
{
    const QString& order = state().OrdreLlistat;
    for (int i = 1; i <= 6; ++i) {
        const bool on = order.contains(QChar(u'0' + i));
        if (QAction* m = items_.value(QStringLiteral("MnuOpcionsOrdre%1").arg(i)))
            if (!order.isEmpty() || !on)
                m->setChecked(on);
        if (QAction* b = manten_.value(15 + i))
            b->setChecked(on);
    }
}

void Form2::ActualitzarOrdreLlistat()
{
    ProgramState& s = state();
    s.OrdreLlistatSQL = orderSql(s.OrdreLlistat);
    markOrderMenu();
    const qint64 key = list_->currentIndex().isValid() ? model_->rowKey(list_->currentIndex().row()) : 0;
    model_->postAll().ok();
    model_->setOrder(s.OrdreLlistatSQL);
    model_->select();
    PnOrdre->setText(orderCaption(s.OrdreLlistat));
    // The order is applied whatever happens to the marks of the selection.
    guarded(QStringLiteral("ActualitzarOrdreLlistat"), FailureReport::LogOnly, [&] { markSelection(*db_, s); });
    previousRow_ = -1;
    if (key != 0) {
        if (const int row = model_->rowOfKey(key); row >= 0)
            list_->setCurrentIndex(model_->index(row, 0));
    }
    updateListStatus();
}

void Form2::applySelectionChange()
{
    ProgramState& s = state();
    guarded(QStringLiteral("Seleccio"), FailureReport::TellUser, [&] { markSelection(*db_, s); });
    // The criterion column's style, then the rows painted again.
    for (int c = 0; c <= ColTotal; ++c)
        model_->styles().setColumn(c, c == s.SeleccioColumna && c != 0 ? QStringLiteral("Seleccio") : QStringLiteral("NoSeleccio"));
    model_->refresh();
    list_->viewport()->update();
    // The list waits in its name column, where Enter walks the rows marked.
    moveToColumn(list_, ColName);
    s.SeleccioCanviada = 0;
    updateListStatus();
}

void Form2::entryFollowsListNames()
{
    if (!entry_)
        return;
    QList<qint64> shown;
    bool isNumber = false;
    if (const qint64 n = entry_->gymnastName().section(QLatin1Char(' '), 0, 0).toLongLong(&isNumber); isNumber)
        shown << n;
    if (const Performance* p = entry_->performance(); p && p->num != 0 && !shown.contains(p->num))
        shown << p->num;
    for (qint64 number : shown) {
        const int row = model_->findRow(ColNumber, QVariant(number));
        if (row < 0 || model_->isNewRow(row))
            continue;
        if (const QString name = model_->value(row, ColName).toString(); !name.isEmpty())
            entry_->gymnastNamed(number, name);
    }
}

void Form2::ActualitzarSeleccioFila(int row, qint64 key)
{
    ProgramState& s = state();
    if (s.SeleccioColumna <= 0 || s.SeleccioColumna >= ListColumnCount || row < 0 || row >= model_->rowCount())
        return;
    const QString cell = model_->value(row, s.SeleccioColumna).toString();
    if (updateSelectionRow(s, key, cell, false, [this](qint64 k) { return model_->rowOfKey(k); }))
        updateSelectionCaption();
}

void Form2::remarkSelection()
{
    ProgramState& s = state();
    if (s.SeleccioColumna == 0)
        return;
    const qint16 walk = s.SeleccioPosicio;
    guarded(QStringLiteral("Seleccio"), FailureReport::LogOnly, [&] { markSelection(*db_, s); });
    s.SeleccioPosicio = static_cast<qint16>(std::clamp<int>(walk, 0, std::max(0, static_cast<int>(s.SeleccioFiles.size()) - 1)));
    updateSelectionCaption();
}

void Form2::updateListStatus()
{
    if (!model_)
        return;
    // The gymnasts stored: a new row counts once it is stored, and no longer once given up.
    PnTotal->setText(Texts::get(otext::GymnastCount) + QString::number(model_->storedRowCount()));
    updateSelectionCaption();
}

void Form2::ActualitzarNombreGimnastes()
{
    updateListStatus();
    ProgramState& s = state();
    // The order of passage needs a stored gymnast (the line of one being typed is not yet one).
    const bool orderAllowed = model_->storedRowCount() > 0 && !switchedOff(QStringLiteral("OcultarRotacio"));
    setCommand(QStringLiteral("MnuFitxerRotacio"), 7, orderAllowed && organizerWindows().orderOfPassage);
    if (model_->rowCount() == 0) {
        s.HiHaOrdrePas = 0;
        if (QAction* b = manten_.value(11)) {
            b->setChecked(false);
            b->setEnabled(false);
        }
        MaximitzarLlistat();
        items_.value(QStringLiteral("MnuOpcionsLlistat"))->setEnabled(false);
    }
}

void Form2::setSecondVaultColumn(bool wanted)
{
    columns_.setSecondVault(wanted);
    applyColumnChoice();
}

void Form2::tickSecondVaultColumn(bool on)
{
    if (columns_.tickSecondVault(on))
        applyColumnChoice();
}

void Form2::stepListTextSize(int step)
{
    const int designed = QApplication::font(list_).pointSize();
    const int now = list_->font().pointSize() > 0 ? list_->font().pointSize() : designed;
    const int size = step == 0 ? designed : std::clamp(now + step, SmallestListText, LargestListText);
    Settings::set(List, QStringLiteral("LletraLlistat"), size == designed ? QString() : QString::number(size));
    applyListTextSize();
}

void Form2::applyListTextSize()
{
    QFont f = QApplication::font(list_);
    const int designed = f.pointSize();
    bool isNumber = false;
    const int stored = Settings::get(List, QStringLiteral("LletraLlistat")).trimmed().toInt(&isNumber);
    const int size = isNumber && stored >= SmallestListText && stored <= LargestListText ? stored : designed;
    if (size == list_->font().pointSize() && list_->font().pointSize() == designed)
        return;
    f.setPointSize(size);
    list_->setFont(f);
    // The columns widen or narrow with the text, so that what they showed still fits (the
    // settings keep their widths for the designed size).
    if (size != listTextWidthsFor_) {
        const int from = listTextWidthsFor_ > 0 ? listTextWidthsFor_ : designed;
        for (int c = 0; c < model_->columnCount(); ++c)
            if (!list_->isColumnHidden(c))
                list_->setColumnWidth(c, std::max(1, qRound(list_->columnWidth(c) * static_cast<double>(size) / from)));
        listTextWidthsFor_ = size;
    }
    // The rows follow the text: the designed (or stored) height for the designed size, else
    // the height the text needs.
    const int rowHeight = ListGeometry::readRowHeight();
    const int kept = px(rowHeight ? rowHeight : 255);
    list_->verticalHeader()->setDefaultSectionSize(size == designed ? kept : QFontMetrics(f).height() + 6);
}

void Form2::applyColumnChoice()
{
    for (int c = ColCategory; c <= ColTotal; ++c)
        list_->setColumnHidden(c, !columns_.shows(c));
    for (int c = ColTotalSalt; c < ListColumnCount; ++c)
        list_->setColumnHidden(c, true);
}

void Form2::placeEntryBands()
{
    if (!entry_) {
        entryHost_->setVisible(false);
        return;
    }
    if (normalLayout_) {
        entry_->showNormalLayout();
        entryHost_->setVisible(true);
    } else if (underNavigation_) {
        entry_->showListUnderNavigation();
        entryHost_->setVisible(true);
    } else {
        // The maximised list: the number band above it while the locator is on.
        entry_->showMaximisedLayout(locator_);
        entryHost_->setVisible(locator_);
    }
}

void Form2::applyListLayout(bool normal, bool underNavigation)
{
    normalLayout_ = normal;
    underNavigation_ = underNavigation;
    placeEntryBands();
    // The toggle's caption: "maximise" while the entry panels stand above the list.
    const QString caption = normal || underNavigation ? Texts::get(otext::MaximizeListing)
                            : captions_.menus.isEmpty() ? QString()
                                                        : Texts::get(otext::MinimizeListing);
    if (QAction* m = items_.value(QStringLiteral("MnuOpcionsLlistat")))
        m->setText(caption);
    if (QAction* b = manten_.value(11))
        b->setToolTip(Texts::withoutAccessKey(caption));
    emit listLayoutApplied();
}

void Form2::MaximitzarLlistat()
{
    if (activation_ != OrganizerActivation::EntryFocus)
        activation_ = OrganizerActivation::None;
    applyListLayout(false, false);
    // The list takes the focus, then the number box when shown; a cell being typed keeps it. The
    // list itself holding the focus is no cell being typed: the score boxes hidden above hand it
    // their focus, and the number box takes it.
    if (QWidget* f = focusWidget(); f && f != list_ && list_->isAncestorOf(f))
        return;
    list_->setFocus();
    if (entry_ && entry_->numberBoxShown())
        entry_->focusNumberBox();
}

void Form2::MinimitzarLlistat()
{
    applyListLayout(true, false);
    if (entry_ && entry_->numberBoxShown())
        entry_->focusNumberBox();
}

void Form2::MnuOpcionsNum_Click()
{
    const ProgramState& s = state();
    const bool scoring = s.HiHaOrdrePas.value_or(0) == 1 && s.HiHaJurat == 1;
    // Switched on; on, it stays on while a performance can be scored, else it goes off.
    if (!locator_)
        locator_ = true;
    else if (!scoring)
        locator_ = false;
    if (QAction* a = items_.value(QStringLiteral("MnuOpcionsNum")))
        a->setChecked(locator_);
    Settings::setBool(List, QStringLiteral("Localitzar"), locator_);
    // Beside the entry panel the number band stays; otherwise the list lies under it or takes
    // its place.
    if (!normalLayout_) {
        underNavigation_ = false;
        placeEntryBands();
        emit listLayoutApplied();
    }
    if (locator_) {
        if (entry_ && entry_->numberBoxShown())
            entry_->focusNumberBox();
    } else {
        list_->setFocus();
        if (model_->rowCount() > 0)
            list_->setCurrentIndex(model_->index(std::max(0, list_->currentIndex().row()), 0));
    }
}

void Form2::focusBackToEntry()
{
    if (entry_ && entry_->focusBackToEntry())
        return;
    if (model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(std::max(0, list_->currentIndex().row()), 0));
}

void Form2::mousePressEvent(QMouseEvent* e)
{
    QMainWindow::mousePressEvent(e);
    // Only presses no control took come here: those on the toolbars' empty parts and around them.
    const int y = e->position().toPoint().y();
    const int bandTop = menuBar()->isVisible() ? menuBar()->geometry().bottom() : 0;
    if (loaded_ && !closing_ && e->button() == Qt::LeftButton && y > bandTop && y < centralWidget()->y())
        guarded(QStringLiteral("PnBotons_Click"), FailureReport::LogOnly, [this] { focusBackToEntry(); });
}

void Form2::rememberListPlace()
{
    const QModelIndex current = list_->currentIndex();
    placeKey_ = current.isValid() && !model_->isNewRow(current.row()) ? model_->rowKey(current.row()) : 0;
    placeColumn_ = current.isValid() ? current.column() : 0;
}

void Form2::restoreListPlace()
{
    const qint64 key = std::exchange(placeKey_, 0);
    if (key == 0 || list_->currentIndex().isValid())
        return;
    const int row = model_->rowOfKey(key);
    if (row < 0)
        return;
    // The same row and column: nobody is called. The row alone is selected, whatever keys the
    // command that read the rows again still holds.
    const QScopedValueRollback<bool> keeping(keepingPlace_, true);
    moveCursor(list_, model_->index(row, placeColumn_));
}

void Form2::setCommand(const QString& menuItem, int button, bool enabled)
{
    if (QAction* m = items_.value(menuItem))
        m->setEnabled(enabled);
    if (button > 0)
        if (QAction* b = manten_.value(button))
            b->setEnabled(enabled);
}

void Form2::switchOffItem(const char* item)
{
    QAction* a = items_.value(QString::fromLatin1(item));
    if (a && a->isChecked()) {
        a->setChecked(false);
        emit a->triggered(false);
    }
}

void Form2::OCULTARLLISTAT()
{
    // What this computer offers by its restricted mode, role and switches.
    const ProgramState& s = state();
    const Permissions p = kta::OCULTARLLISTAT(PermissionInputs::fromSettings(
        settings_.role, s.HiHaOrdrePas.value_or(0) == 1, s.HiHaJurat == 1, model_->rowCount() > 0));
    for (auto it = p.items.constBegin(); it != p.items.constEnd(); ++it)
        setCommand(it.key(), 0, it.value());
    for (auto it = p.buttons.constBegin(); it != p.buttons.constEnd(); ++it)
        if (QAction* b = manten_.value(it.key()))
            b->setEnabled(it.value());
    // The score log and the classifications are switched off through their own items.
    if (p.switchOffLog)
        switchOffItem("MnuOpcionsRot");
    if (p.switchOffClassifications)
        switchOffItem("MnuOpcionsClas");

    // Commands whose window is not part of this program yet stay off.
    const OrganizerWindows& h = organizerWindows();
    auto offWithout = [this](const char* item, int button, bool installed) {
        if (!installed)
            setCommand(QString::fromLatin1(item), button, false);
    };
    offWithout("MnuFitxerJutges", 6, h.judgesPanel != nullptr);
    offWithout("MnuFitxerRotacio", 7, h.orderOfPassage != nullptr);
    offWithout("MnuFitxerPenal", 9, h.teamPenalties != nullptr);
    offWithout("MnuFitxerVeri", 0, h.resultCheck != nullptr);
    offWithout("MnuFitxerImprimir", 26, h.print != nullptr);
    offWithout("MnuFitxerImportar", 0, h.importGymnasts != nullptr);
    offWithout("MnuEditarNoEquip", 0, h.leftOutOfTeams != nullptr);
    offWithout("MnuEditar2Salts", 0, h.twoVaults != nullptr);
    offWithout("MnuOpcionsOcultar", 0, h.organizerOptions != nullptr);
    offWithout("MnuOpcionsMarcador", 0, h.createPublicDisplay != nullptr);
    for (const char* item : {"MnuOpcionsClas", "MnuOpcionsTasques", "MnuOpcionsEditor", "MnuOpcionsRot"})
        offWithout(item, 0, side_ != nullptr);
    offWithout(nullptr, 27, side_ != nullptr);
    ActualitzarNombreGimnastes();
    // Restricted without an order of passage or a jury: the list under the navigation band, the
    // number band, the entry panel and the navigation band shown, the layout fixed.
    if (p.listUnderNavigation)
        applyListLayout(false, true);
    if (p.editing)
        setEditing(*p.editing);
    // Without the exit the main window is out of reach too, until the switch is turned back on.
    if (mainWindow_)
        setMainWindowReach(*mainWindow_, p.mainWindowShown, this);
    if (p.focusNumberBox && entry_ && entry_->numberBoxShown())
        entry_->focusNumberBox();
}

void Form2::EditarOcultar() { setEditing(false); }

void Form2::EditarMostrar() { setEditing(true); }

void Form2::setEditing(bool allowed)
{
    // Off, one row at most is selected (the current one stays shown); on, several can. The
    // gymnast dialog stays off while the program has none.
    list_->setSelectionMode(allowed ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    const bool dialog = organizerWindows().gymnastDialog != nullptr;
    for (const auto& [item, button] : {std::pair{"MnuEditarAfegir", 1}, {"MnuEditarEditar", 2}, {"MnuEditarEsborrar", 3},
                                       {"MnuEditarRenumerar", 0}, {"MnuBlocAfegir", 23}, {"MnuBlocVisual", 24}})
        setCommand(QString::fromLatin1(item), button, allowed && (button != 2 || dialog));
}

void Form2::TimerRefresh()
{
    model_->postAll().ok();
    const ProgramState& s = state();
    // The entry shows its performance as now stored, the focus staying where it is; the list
    // reads its rows again and stays on its row and column.
    if (entry_ && s.HiHaOrdrePas.value_or(0) == 1 && s.HiHaJurat == 1)
        entry_->refreshFromFile();
    model_->refresh();
}

void Form2::reloadList()
{
    model_->refresh();
    ActualitzarNombreGimnastes();
}

QString Form2::currentNumber() const
{
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid())
        return {};
    return model_->value(current.row(), ColNumber).toString();
}

bool Form2::selectNumber(const QString& number)
{
    const int row = model_->findRow(ColNumber, QVariant(valWhole<qint64>(number)));
    if (row < 0)
        return false;
    list_->setCurrentIndex(model_->index(row, std::max(0, list_->currentIndex().column())));
    return true;
}

void Form2::showGymnast(int number, int apparatus)
{
    if (!loaded_ || closing_ || number == 0)
        return;
    const QString text = QString::number(number);
    const int column = listColumnOf(apparatus);
    const ProgramState& s = state();
    if (entry_ && s.HiHaOrdrePas.value_or(0) == 1 && s.HiHaJurat == 1 && model_->rowCount() > 0) {
        // The entry layout, then the call: the list follows the called performance.
        if (QAction* toggle = manten_.value(11); toggle && toggle->isEnabled() && !toggle->isChecked()) {
            toggle->setChecked(true);
            TbManten_ButtonClick(11);
        }
        entry_->callBack(text, column >= 0 ? column : 0);
        return;
    }
    if (!selectNumber(text))
        return;
    // The number box shows her number too: what its go button calls is the gymnast the list
    // went to.
    if (entry_)
        entry_->showNumber(text);
    const int row = list_->currentIndex().row();
    if (column >= 0 && !list_->isColumnHidden(column))
        list_->setCurrentIndex(model_->index(row, column));
    ColumnaAparell = std::max(column, 0);
    state().PosicioLlistat = list_->currentIndex().row();
    list_->setFocus();
    // The activation that follows the window that asked (the result check closing) leaves the
    // list on the apparatus she misses.
    placedByCommand_ = true;
}

bool Form2::listOverEntry() const { return entry_ && entryHost_->isVisible() && !normalLayout_ && !underNavigation_; }

void Form2::showRowOnBand(const QModelIndex& index)
{
    // The list over the entry area: the number band shows the row's gymnast, nobody is called.
    if (!index.isValid() || model_->value(index.row(), ColName).toString().isEmpty())
        return;
    entry_->showListGymnast(model_->value(index.row(), ColNumber).toString(), listGymnast(*model_, index.row()),
                            index.column());
}

void Form2::rowChanged(const QModelIndex& current, const QModelIndex& previous)
{
    (void)previous;
    if (!current.isValid() || activating_ || keepingPlace_)
        return;
    ProgramState& s = state();
    const int row = current.row();
    // A change the user confirmed in its question: the list's next move brings the cursor back to
    // that column, on the row the move reached. Once the move is done (Tab opens the next cell's
    // editor after it), and before the next key: that cell is left unopened.
    if (rules_ && rules_->ColumnaEditada != 0) {
        const int edited = std::exchange(rules_->ColumnaEditada, 0);
        if (edited != current.column() && !list_->isColumnHidden(edited))
            beforeNextInput(this, [this, edited] {
                giveUpCell(list_);
                moveToColumn(list_, edited);
            }, "Form2 ColumnaEditada");
    }
    // The columns of an apparatus hidden on this computer are stepped over.
    const int landing = skipHiddenApparatus(current.column(), lastListKey_ == Qt::Key_Left, settings_.hidden,
                                            [this](int c) { return !list_->isColumnHidden(c); });
    if (landing != current.column()) {
        list_->setCurrentIndex(model_->index(row, landing));
        return;
    }
    const bool onlyColumn = previousRow_ == row && (current.column() < ColVault1 || current.column() > ColFloor);
    const bool named = !model_->value(row, ColName).toString().isEmpty();
    if (listOverEntry()) {
        showRowOnBand(current);
    } else if (onlyColumn) {
        ColumnaAparell = 0;
    } else if (entry_ && entryHost_->isVisible() && named) {
        const bool changed = entry_->notaModificada();
        if (!entry_->hasPendingScore()) {
            ColumnaAparell = current.column();
            entry_->callNumber(model_->value(row, ColNumber).toString(), current.column());
        }
        // The entry keeps the gymnast whose changes are not validated (a typed score, or the
        // question on a changed validated score answered "go on typing"): the list goes back to
        // her row, so that it never shows another gymnast current meanwhile.
        if (changed && entry_->notaModificada() && backToEntryGymnast(row))
            return;
    }
    previousRow_ = row;
    s.PosicioLlistat = row;
    ActualitzarNombreGimnastes();
}

bool Form2::backToEntryGymnast(int row)
{
    const Performance* called = entry_ ? entry_->performance() : nullptr;
    if (!called || called->num == 0)
        return false;
    const int back = model_->findRow(ColNumber, QVariant(called->num));
    if (back < 0 || back == row)
        return false;
    {
        const QScopedValueRollback<bool> keeping(keepingPlace_, true);
        moveCursor(list_, model_->index(back, ColName));
    }
    // A click's press selects the clicked row after its move: the press puts the cursor back
    // once it is done (pressed).
    movedBack_ = true;
    previousRow_ = back;
    state().PosicioLlistat = back;
    ActualitzarNombreGimnastes();
    return true;
}

bool Form2::eventFilter(QObject* watched, QEvent* e)
{
    // The list taking back the focus its window lost is no entry into it.
    if (watched == list_ && e->type() == QEvent::FocusIn && !focusComesBack(list_, static_cast<QFocusEvent*>(e))) {
        applyColumnChoice();
        if (entry_ && !entry_->takeFocusFromList() && entry_->hasPendingScore())
            entry_->validatePending(false);
    }
    if (watched == list_->viewport() && e->type() == QEvent::MouseButtonPress) {
        lastListKey_ = 0;
        movedBack_ = false;
    }
    if (watched == list_ && e->type() == QEvent::KeyPress) {
        lastListKey_ = static_cast<QKeyEvent*>(e)->key();
        bool handled = false;
        onListKey(static_cast<QKeyEvent*>(e), handled);
        if (handled)
            return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void Form2::onListKey(QKeyEvent* key, bool& handled)
{
    ProgramState& s = state();
    // Enter walks the rows marked by the criterion (Shift+Enter backwards) from every column but
    // the results' (the total's too); Enter in an open cell belongs to the cell (it stores it), and
    // moving the list under it would store it a second time while its own store is under way.
    const int enterColumn = list_->currentIndex().column();
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !normalLayout_ && s.SeleccioNombreFiles > 0 &&
        !(QApplication::focusWidget() && QApplication::focusWidget() != list_ && list_->isAncestorOf(QApplication::focusWidget())) &&
        (enterColumn < ColVault1 || enterColumn > ColFloor)) {
        const int count = static_cast<int>(s.SeleccioFiles.size());
        if (count == 0)
            return;
        int p = s.SeleccioPosicio + ((key->modifiers() & Qt::ShiftModifier) ? -1 : 1);
        if (p >= count)
            p = 0;
        if (p < 0)
            p = count - 1;
        s.SeleccioPosicio = static_cast<qint16>(p);
        const int row = model_->rowOfKey(s.SeleccioFiles.at(p));
        if (row >= 0)
            list_->setCurrentIndex(model_->index(row, 0));
        handled = true;
        return;
    }
    if (key->text() == QLatin1String("+")) {
        plusInList();
        handled = true;
        return;
    }
    // Down on the list's last row goes on to its line for a new gymnast, where a gymnast may be
    // typed: from the last stored gymnast (stored first when she was changed), and from the new
    // gymnast's line typed into, who is stored, as from a licence looked up (a cell being typed
    // there is stored first; one that refuses what was typed keeps the row where it is). The empty
    // line itself is the last: Down there stays.
    if (const QModelIndex on = list_->currentIndex();
        key->key() == Qt::Key_Down && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && on.isValid() &&
        on.row() == model_->rowCount() - 1 &&
        (model_->isNewRow(on.row()) ? !model_->isBlankRow(on.row()) || list_->indexWidget(on)
                                    : cellAccess(ColName, editContext(), false) == CellAccess::Edit)) {
        handled = true;
        const bool wasNew = model_->isNewRow(on.row());
        if (!endTyping(this) || on.row() >= model_->rowCount() || model_->isNewRow(on.row()) != wasNew ||
            (wasNew && model_->isBlankRow(on.row())))
            return;
        const int next = model_->postAndStepDown(on.row(), ColName);
        if (next >= 0 && next != on.row())
            moveCursor(list_, model_->index(next, ColName));
        return;
    }
    // Delete on a validated score under the lock is answered with the lock message.
    const QModelIndex at = list_->currentIndex();
    if (key->key() == Qt::Key_Delete && at.isValid() && at.column() >= ColVault1 && at.column() <= ColFloor &&
        cellAccess(at.column(), editContext(), !model_->value(at.row(), at.column()).toString().trimmed().isEmpty()) ==
            CellAccess::LockedScore) {
        cellRefused(at, CellAccess::LockedScore);
        handled = true;
        return;
    }
    // A character typed on a result cell (no cell open) that is not typed into here: under the
    // score lock, beside the entry panel's score boxes, or over the maximised list. Backspace and
    // Escape count as typed characters, as a digit does; Enter and "+" have their own ways.
    if (at.isValid() && at.column() >= ColVault1 && at.column() <= ColFloor &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const bool backOrEscape = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape;
        const QString typed = key->text();
        const bool character = backOrEscape || (typed.size() == 1 && typed.at(0).isPrint());
        if (character) {
            const CellAccess access =
                cellAccess(at.column(), editContext(), !model_->value(at.row(), at.column()).toString().trimmed().isEmpty());
            if (access == CellAccess::LockedScore || access == CellAccess::ToEntryPanel || access == CellAccess::OpenEntryPanel) {
                resultKeyRefused(at, access, backOrEscape || typed.at(0).isDigit());
                handled = true;
                return;
            }
        }
    }
    // Enter in a result cell moves to the next result cell.
    const QModelIndex current = list_->currentIndex();
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid() &&
        current.column() >= ColVault1 && current.column() <= ColFloor) {
        moveToNextResult(current.row(), current.column());
        handled = true;
    }
}

// --- Closing ---

void Form2::closeEvent(QCloseEvent* e)
{
    if (closing_ && !loaded_) {
        e->accept();
        return;
    }
    // A request to a web peer is waiting for its answer further down the call stack: the window
    // stays until it has its answer or its time-out.
    if (network_->waiting()) {
        kta::beep();
        e->ignore();
        return;
    }
    QAction* exit = items_.value(QStringLiteral("MnuFitxerSortir"));
    if (exit && !exit->isEnabled()) {
        // Leaving the organizer is forbidden here: the display closes, the window stays.
        display_->close();
        Tag = TagWord::None;
        e->ignore();
        return;
    }
    // A score typed and not validated is stored before the closing ranks, so that they
    // include it; when it is still not stored (the user stays, or it was refused) the window
    // stays open and nothing is lost.
    bool stored = true;
    if (entry_) {
        // Its question takes the activation: the organizer's coming back as it closes is no
        // change of window (the activation would put the focus in the number box, which asks
        // again).
        const QScopedValueRollback<bool> asking(askingToLeave_, true);
        stored = entry_->closing();
    }
    if (!stored) {
        Tag = TagWord::None;
        e->ignore();
        keepOpen();
        return;
    }
    closing_ = true;
    for (QTimer* t : {Timer3, TmMobil, TmFun})
        t->stop();
    network_->closing();
    guarded(QStringLiteral("MANTEN_UNLOAD"), FailureReport::TellUser, [this] {
        model_->postAll().ok();
        if (OrdrePasAlterat)
            RecalcularOrdredePas();
    });
    ProgramState& s = state();
    bringRanksUpToDate(settings_.role, settings_.bloqueigNotes, QStringLiteral("Form2_Unload"));
    if (list_->currentIndex().isValid())
        s.PosicioLlistat = list_->currentIndex().row();
    saveLayout();
    if (side_)
        side_->closing();
    display_->close();
    Tag = TagWord::None;
    emit closingDown();
    e->accept();
}

// The closing was refused for the score being typed (a No or a Cancel to its question): the
// window comes back in front with the score still pending. Until it is active again the main
// window's activation does not close it, so the question is not asked again for the same leave.
void Form2::keepOpen()
{
    if (isActiveWindow())
        return;
    keptOpen_ = true;
    raise();
    takeBackActivation(this);
}

bool Form2::bringRanksUpToDate(int role, bool bloqueigNotes, const QString& where)
{
    QString rankingError;
    try {
        const BusyCursor busy;
        const ClosingRanking ranked =
            rankAtClosing(state(), role, bloqueigNotes, organizerWindows().rewriteTeamPenalties,
                          [this](int percent) { PnSelec->setText(QString::number(percent) + QStringLiteral(" %")); });
        if (!ranked.ranks.ok)
            rankingError = ranked.ranks.error;
        else if (!ranked.finalists.ok)
            rankingError = ranked.finalists.error;
    } catch (const std::exception& ex) {
        rankingError = QString::fromUtf8(ex.what());
    }
    // The progress gives the label back to the selection it names.
    updateSelectionCaption();
    if (rankingError.isEmpty())
        return true;
    tellRanksNotComputed(windowTitle(), where, rankingError);
    return false;
}

void Form2::saveLayout()
{
    std::array<double, ListGeometry::Columns> widths{};
    for (int c = 0; c < ListGeometry::Columns; ++c) {
        // Kept for the designed text size: the size labels' text widens them at the next opening.
        const int designedSize = QApplication::font(list_).pointSize();
        const double toDesigned =
            listTextWidthsFor_ > 0 && designedSize > 0 ? static_cast<double>(designedSize) / listTextWidthsFor_ : 1.0;
        const int w = list_->isColumnHidden(c) ? 0 : qRound(list_->columnWidth(c) * toDesigned);
        widths[static_cast<size_t>(c)] =
            w > 0 ? static_cast<double>(pixelsToTwips(w, logicalDpiX())) : geometry_.widths[static_cast<size_t>(c)];
    }
    // Rows made higher for a larger text (the size labels) keep the height stored before.
    const int storedRow = ListGeometry::readRowHeight();
    const bool designedText = list_->font().pointSize() == QApplication::font(list_).pointSize();
    ListGeometry::write(widths, designedText ? static_cast<double>(pixelsToTwips(list_->verticalHeader()->defaultSectionSize(), logicalDpiY()))
                                             : static_cast<double>(storedRow ? storedRow : 255));
    Settings::set(List, QStringLiteral("PnClasTab"), side_ ? side_->currentTabSetting() : QString());
}

} // namespace kta
