#include "organizer/side_panel.h"

#include "input/every_press.h"
#include "input/grid_cursor.h"
#include "input/list_choice.h"

#include "app/census.h"
#include "app/main_window_port.h"
#include "app/toolbar_pictures.h"
#include "common/database.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_table_model.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "scoring/organizer_captions.h"
#include "organizer/entry_texts.h"
#include "organizer/organizer_session.h"
#include "organizer/organizer_window.h"
#include "organizer/passage_filters.h"
#include "organizer/score_log_view.h"
#include "organizer/tasks_checklist.h"
#include "organizer/window_activation.h"
#include "scoring/score_desk.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kta {

namespace {

const QString List = QStringLiteral("LlistatCompe");
const QString Screen = QStringLiteral("Pantalla");
const char* const CompanionTitles[2] = {"Quorix PLV", "Quorix NX"};

int twips(int t) { return t * 96 / 1440; }

std::unique_ptr<Database> masterListsIfAny()
{
    try {
        return openMasterLists(state(), FileAccess::ReadOnly);
    } catch (const DbError&) {
        return nullptr; // without master lists no category groups
    }
}

// The tasks list over its help panel: the panel is 1185 twips high, 100 twips under the list,
// and the list takes the rest of the tab. Once the border of the score log is dragged, and until
// the list's next layout, the list keeps its height and the panel takes what is left under it,
// down to nothing.
class TasksArea : public QWidget {
public:
    // dragged: the log has a height of its own drag.
    TasksArea(std::function<bool()> dragged, QWidget* parent) : QWidget(parent), dragged_(std::move(dragged)) {}
    void setParts(QWidget* list, QWidget* help)
    {
        list_ = list;
        help_ = help;
        place();
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    void place()
    {
        if (!list_ || !help_)
            return;
        const int gap = twipsToPixels(100);
        if (listHeight_ < 0 || !dragged_())
            listHeight_ = std::max(0, height() - gap - twipsToPixels(1185));
        list_->setGeometry(0, 0, width(), std::min(listHeight_, height()));
        const int helpTop = listHeight_ + gap;
        help_->setGeometry(0, helpTop, width(), std::max(0, height() - helpTop));
    }
    std::function<bool()> dragged_;
    QWidget* list_ = nullptr;
    QWidget* help_ = nullptr;
    int listHeight_ = -1;
};

// A setting read as "True" when it is missing.
bool settingOn(const QString& key, bool missing)
{
    const QString v = Settings::get(List, key);
    return v.isEmpty() ? missing : boolFromText(v);
}

// The clock's figures in the colour of the moment, white when it has none.
void paintClock(QLabel* clock, const QColor& colour)
{
    QPalette p = clock->palette();
    p.setColor(QPalette::WindowText, colour.isValid() ? colour : QColor(Qt::white));
    clock->setPalette(p);
}

// The pictures of the timing buttons: the stop and go lights, then a start and an end mark
// that the pause button shares (its "Start Time" starts the clock again, "Stop Time" halts it).
QIcon timingPicture(TimingStep step)
{
    switch (step) {
    case TimingStep::Stop:
        return picture(QStringLiteral("timingstop"));
    case TimingStep::Go:
        return picture(QStringLiteral("timinggo"));
    case TimingStep::GoExercise:
        return picture(QStringLiteral("timingstart"));
    case TimingStep::EndExercise:
        break;
    }
    return picture(QStringLiteral("timingend"));
}

QIcon pausePicture(bool paused) { return timingPicture(paused ? TimingStep::GoExercise : TimingStep::EndExercise); }

} // namespace

void OrganizerSide::fitToCurrentTab()
{
    // The panel is as high as the list beside it: the tab in front keeps its controls' own size,
    // what does not fit is cut at the panel's foot, and a tab that gives way (the tasks) does.
    const QWidget* page = PnClas->currentWidget();
    const int pageHeight = page ? page->minimumSizeHint().height() : 0;
    const int frame = 2 * PnClas->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PnClas);
    frame_->setMinimumHeight(std::max(1, PnClas->tabBar()->sizeHint().height() + pageHeight + frame));
}

OrganizerSide::OrganizerSide(Form2& window, EntryArea* entry) : QObject(&window), window_(window), entry_(entry)
{
    auto* frame = new QWidget;
    frame_ = frame;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    PnClas = new QTabWidget(frame);
    PnClas->setObjectName(QStringLiteral("PnClas"));
    PnClas->setTabsClosable(true); // the close marks LbTancar
    // The three tabs fit the panel's width in every language.
    PnClas->setUsesScrollButtons(false);
    PnClas->setElideMode(Qt::ElideRight);
    QFont tabs = PnClas->tabBar()->font();
    tabs.setPointSize(8);
    PnClas->tabBar()->setFont(tabs);
    layout->addWidget(PnClas);
    auto* classTab = new QWidget;
    auto* tasksTab = new QWidget;
    auto* displayTab = new QWidget;
    const QStringList tabCaptions = sidePanelTabCaptions();
    PnClas->addTab(classTab, tabCaptions.value(0));
    PnClas->addTab(tasksTab, tabCaptions.value(1));
    PnClas->addTab(displayTab, tabCaptions.value(2));
    buildClassifications(classTab);
    // The gymnast of the list's current row (her club in the teams list) stands out in the
    // classifications: she changes with every move of the list, a call by number included.
    if (QTableView* list = window_.SgGim(); list && list->selectionModel())
        connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { styleClassificationRows(); });
    buildTasks(tasksTab);
    buildDisplay(displayTab);
    for (int i = 0; i < 3; ++i)
        PnClas->setTabVisible(i, false);
    connect(PnClas, &QTabWidget::tabCloseRequested, this, [this](int tab) {
        if (tab == 0)
            setClassificationsShown(false);
        else if (tab == 1)
            setTasksShown(false);
        else {
            setDisplayTabShown(false);
            if (tabShown(1))
                PnClas->setCurrentIndex(1);
        }
    });
    connect(PnClas, &QTabWidget::currentChanged, this, [this] {
        LsDosSalts->hide();
        fitToCurrentTab();
        focusNumberBox();
    });
    fitToCurrentTab();

    // The companion programs on the window's button bar.
    TbGO = new QToolBar(QStringLiteral("TbGO"), &window_);
    TbGO->setObjectName(QStringLiteral("TbGO"));
    TbGO->setMovable(false);
    const QString captions[2] = {QStringLiteral("PLV      "), QStringLiteral("NX       ")};
    for (int i = 0; i < 2; ++i) {
        companion_[i] = TbGO->addAction(captions[i]);
        companion_[i]->setObjectName(QStringLiteral("TbGO%1").arg(i + 1));
        connect(companion_[i], &QAction::triggered, this, [this, i] { companionClicked(i + 1); });
    }

    // The score log below the list.
    log_ = new ScoreLogView(window_, entry_);

    // The classifications follow every stored score.
    if (entry_) {
        connect(entry_, &EntryArea::scoreStored, this, &OrganizerSide::followScore);
        connect(entry_, &EntryArea::performanceCalled, this, &OrganizerSide::followCalledCategory);
    }
    fillCategories();
    OMPLIRLLISTATTASQUES();
    refreshCompanions();
    window_.display().setRemote(this);
}

OrganizerSide::~OrganizerSide()
{
    if (frame_ && !frame_->parent())
        delete frame_.data();
}

QWidget* OrganizerSide::widget() { return frame_; }

void OrganizerSide::placePassageFilters(QWidget* bar)
{
    if (!bar || !displayLayout_)
        return;
    displayLayout_->insertWidget(1, bar); // under the category of the display's lists
    bar->show();
    if (auto* filters = qobject_cast<PassageFilterBar*>(bar)) {
        if (filters->startListButton)
            connect(filters->startListButton, &QAction::triggered, this, &OrganizerSide::Tbrdre_ButtonClick,
                    Qt::UniqueConnection);
        // A start list chosen closes the vault question left open on the classifications.
        connect(filters, &PassageFilterBar::choiceMade, LsDosSalts, &QWidget::hide, Qt::UniqueConnection);
    }
}

// --- Classifications ---

void OrganizerSide::buildClassifications(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(2, 2, 2, 2);
    TbClas = new QToolBar(tab);
    TbClas->setObjectName(QStringLiteral("TbClas"));
    TbClas->setIconSize(QSize(24, 24));
    kinds_ = new QActionGroup(this);
    kinds_->setExclusive(true);
    struct Kind {
        const char* picture;
        int caption;
    };
    const Kind kinds[6] = {{"individual", text::IndividualWord}, {"teams", text::TeamsWord}, {"vault", text::Vault},
                           {"bars", text::Bars},                 {"beam", text::Beam},       {"floor", text::Floor}};
    for (int i = 0; i < 6; ++i) {
        QAction* a = TbClas->addAction(picture(QString::fromLatin1(kinds[i].picture)), Texts::get(kinds[i].caption));
        a->setObjectName(QStringLiteral("TbClas%1").arg(i + 1));
        a->setCheckable(true);
        a->setData(i + 1);
        kinds_->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { kindChosen(i + 1); });
    }
    kinds_->actions().constFirst()->setChecked(true);
    v->addWidget(TbClas);
    CbCateg = new QComboBox(tab);
    CbCateg->setObjectName(QStringLiteral("CbCateg"));
    // The keys step through the categories, each ranked; the focus goes back to the list or the
    // number box once one is chosen (Enter, Tab or a click).
    onListChoice(
        CbCateg,
        [this](int) {
            if (shownBySteps(CbCateg))
                focusAfterChoice();
            else
                categoryChosen();
        },
        [this](int) { categoryChosen(false); });
    v->addWidget(CbCateg);
    LsDosSalts = new QListWidget(tab);
    LsDosSalts->setObjectName(QStringLiteral("LsDosSalts"));
    LsDosSalts->addItem(Texts::get(text::Vault) + QStringLiteral(" nº 1"));
    LsDosSalts->addItem(Texts::get(text::Vault) + QStringLiteral(" nº 2"));
    LsDosSalts->setCurrentRow(0);
    LsDosSalts->setMaximumHeight(twips(600));
    LsDosSalts->hide();
    // A vault picked by the mouse or by the keys (an arrow, Return) is ranked.
    onChoice(LsDosSalts, [this](const QModelIndex&) {
        LsDosSalts->hide();
        ACTUALITZARLLISTATSCOMPETICIONS();
        focusAfterChoice();
    });
    v->addWidget(LsDosSalts);
    SgClas = new QTableWidget(0, 6, tab);
    SgClas->setObjectName(QStringLiteral("SgClas"));
    SgClas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgClas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The gymnast's row shows on its own background, not as a selection over the podium colours.
    SgClas->setSelectionMode(QAbstractItemView::NoSelection);
    SgClas->setFocusPolicy(Qt::NoFocus);
    SgClas->setWordWrap(false);
    SgClas->setTextElideMode(Qt::ElideNone);
    QFont small = SgClas->font();
    small.setPointSize(8);
    SgClas->setFont(small);
    SgClas->verticalHeader()->hide();
    SgClas->horizontalHeader()->hide();
    SgClas->verticalHeader()->setDefaultSectionSize(twips(255));
    SgClas->installEventFilter(this);
    // A ranking without rows hides the grid; its place stays, so the panel does not move.
    QSizePolicy keepPlace = SgClas->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    SgClas->setSizePolicy(keepPlace);
    v->addWidget(SgClas, 1);
}

QAction* OrganizerSide::kindButton(int kind) const
{
    const QList<QAction*> all = kinds_->actions();
    return kind >= 1 && kind <= all.size() ? all.at(kind - 1) : nullptr;
}

int OrganizerSide::kind() const
{
    QAction* a = kinds_->checkedAction();
    return a ? a->data().toInt() : 1;
}

void OrganizerSide::setKind(int kind)
{
    if (QAction* a = kindButton(kind)) {
        a->setChecked(true);
        kindChosen(kind);
    }
}

void OrganizerSide::fillCategories()
{
    QStringList entries;
    try {
        auto general = masterListsIfAny();
        entries = classificationEntries(window_.competition(), general.get(), state().IdiomaActual);
    } catch (const DbError&) {
        entries = QStringList{Texts::get(text::AllCategories)};
    }
    CbCateg->clear();
    CbCateg->addItems(entries);
    CbCateg->setCurrentIndex(-1); // chosen at the first showing of the tab
    if (CbCatePanel) {
        CbCatePanel->clear();
        CbCatePanel->addItems(entries);
        CbCatePanel->setCurrentIndex(-1); // chosen when the display tab is shown
    }
}

void OrganizerSide::ACTUALITZARLLISTATSCOMPETICIONS()
{
    // Hidden while it is rebuilt, and left hidden when the ranking has no rows.
    SgClas->hide();
    SgClas->setRowCount(0);
    if (CbCateg->currentIndex() < 0)
        return;
    const int k = kind();
    const bool teams = k == 2;
    const bool secondVault = k == 3 && LsDosSalts->currentRow() == 1;
    try {
        auto general = masterListsIfAny();
        list_ = kta::ACTUALITZARLLISTATSCOMPETICIONS(window_.competition(), general.get(), state(), CbCateg->currentText(),
                                                     static_cast<ClassificationKind>(k), secondVault);
    } catch (const DbError&) {
        list_ = Classification{};
        return; // the grid stays empty; the next score tries again
    }
    // Columns: rank label, then number, surnames, club, category and score (teams: club and
    // team score).
    const int widths[6] = {550, 400, 1300, 700, 700, 700};
    const int teamWidths[3] = {550, 2700, 1100};
    for (int c = 0; c < 6; ++c) {
        SgClas->setColumnHidden(c, teams && c >= 3);
        SgClas->setColumnWidth(c, twips(teams && c < 3 ? teamWidths[c] : widths[c]));
    }
    SgClas->setRowCount(static_cast<int>(list_.rows.size()));
    for (int r = 0; r < static_cast<int>(list_.rows.size()); ++r) {
        const Row& row = list_.rows[static_cast<size_t>(r)];
        QStringList cells;
        if (teams)
            cells = {row.text(QStringLiteral("Label")), row.text(QStringLiteral("Club")), row.text(QStringLiteral("Score"))};
        else
            cells = {row.text(QStringLiteral("Label")),     row.text(QStringLiteral("Dorsal")),
                     row.text(QStringLiteral("cognoms")),   row.text(QStringLiteral("Club")),
                     row.text(QStringLiteral("Categoria")), row.text(QStringLiteral("Score"))};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            const bool right = c == 0 || (teams ? c == 2 : (c == 1 || c == 5));
            item->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            SgClas->setItem(r, c, item);
        }
    }
    styleClassificationRows();
    SgClas->setVisible(SgClas->rowCount() > 0);
}

void OrganizerSide::styleClassificationRows()
{
    // The podium's labels in their colours; the gymnast of the list's current row (her club in
    // the teams list) on the button-shadow background.
    const QString number = window_.currentNumber();
    QString club;
    if (const QModelIndex i = window_.SgGim()->currentIndex(); i.isValid())
        club = window_.SgGim()->model()->index(i.row(), 4).data().toString();
    const int current = classificationRowOf(list_, number, club);
    const QColor podium[3] = {QColor(255, 255, 0), QColor(128, 128, 128), QColor(255, 0, 0)};
    const QBrush shadow = SgClas->palette().brush(QPalette::Dark);
    for (int r = 0; r < SgClas->rowCount(); ++r) {
        for (int c = 0; c < SgClas->columnCount(); ++c) {
            QTableWidgetItem* item = SgClas->item(r, c);
            if (!item)
                continue;
            item->setBackground(r == current ? shadow : QBrush());
            item->setForeground(QBrush());
            if (c == 0) {
                const int rank = labelRank(item->text());
                if (rank >= 1 && rank <= 3)
                    item->setForeground(podium[rank - 1]);
            }
        }
    }
}

void OrganizerSide::ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE(const QString& number)
{
    QString club;
    if (const QModelIndex i = window_.SgGim()->currentIndex(); i.isValid())
        club = window_.SgGim()->model()->index(i.row(), 4).data().toString();
    int row = classificationRowOf(list_, number, club);
    if (row < 0)
        row = SgClas->rowCount() - 1;
    if (row >= 0) {
        SgClas->setCurrentCell(row, 0);
        SgClas->scrollToItem(SgClas->item(row, 0));
    }
    styleClassificationRows();
}

void OrganizerSide::kindChosen(int k, bool moveOn)
{
    const ProgramState& s = state();
    if (k == 3 && s.OpcioGlobalConcurs == 1 && !categoryTag_) {
        LsDosSalts->show();
        LsDosSalts->setFocus();
        return;
    }
    categoryTag_ = false;
    LsDosSalts->hide();
    if (CbCateg->currentIndex() >= 0)
        ACTUALITZARLLISTATSCOMPETICIONS();
    if (moveOn)
        focusAfterChoice();
}

void OrganizerSide::categoryChosen(bool moveOn)
{
    // The vault chosen before stays in force for a change of category.
    if (state().OpcioGlobalConcurs == 1 && kind() == 3)
        categoryTag_ = true;
    kindChosen(kind(), moveOn);
}

void OrganizerSide::followScore(qint64 number, const QString& categoria)
{
    log_->scoreValidated();
    if (!tabShown(0))
        return;
    const QString entry = CbCateg->currentText();
    if (CbCateg->currentIndex() <= 0 || entry == categoria) {
        ACTUALITZARLLISTATSCOMPETICIONS();
    } else {
        // A category group holding her category is ranked again; else her own category.
        bool inGroup = false;
        if (!guarded(QStringLiteral("ComprovarCategoriaGrup"), FailureReport::LogOnly,
                     [&] { inGroup = ComprovarCategoriaGrup(state(), entry, categoria); }))
            inGroup = false; // her own category is shown
        if (inGroup) {
            ACTUALITZARLLISTATSCOMPETICIONS();
        } else if (const int i = CbCateg->findText(categoria, Qt::MatchExactly); i >= 0) {
            // Within the validation: the focus goes back to the number box, as the validation
            // itself takes it there.
            CbCateg->setCurrentIndex(i);
            categoryChosen(false);
            focusNumberBox();
        }
    }
    ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE(QString::number(number));
}

bool OrganizerSide::eventFilter(QObject* watched, QEvent* event)
{
    // "+" in the classification grid goes back to the number box.
    if (watched == SgClas && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("+")) {
        focusNumberBox();
        return true;
    }
    if (LsTareas && watched == LsTareas->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint at = LsTareas->viewport()->mapTo(LsTareas, static_cast<QMouseEvent*>(event)->position().toPoint());
        LsTareas->viewport()->setCursor(at.x() < twips(200) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    return QObject::eventFilter(watched, event);
}

// --- Tasks ---

void OrganizerSide::buildTasks(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(2, 2, 2, 2);
    auto* area = new TasksArea([this] { return log_ && log_->heightDragged(); }, tab);
    v->addWidget(area);
    LsTareas = new QListWidget(area);
    LsTareas->setObjectName(QStringLiteral("LsTareas"));
    QFont f(QStringLiteral("Verdana"), 9);
    LsTareas->setFont(f);
    LsTareas->setWordWrap(true);
    LsTareas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LsTareas->setStyleSheet(QStringLiteral("QListWidget { background: rgb(255,255,192); color: rgb(0,0,192); }"));
    connect(LsTareas, &QListWidget::itemChanged, this, &OrganizerSide::taskChanged);
    connect(LsTareas, &QListWidget::currentRowChanged, this, [this] { showTaskHelp(); });
    // A double click or Return on an entry opens its task.
    onConfirm(LsTareas, [this](const QModelIndex& index) { taskDoubleClicked(LsTareas->item(index.row())); });
    // Each quick press on an entry's box turns its tick; a double click on its text opens the task.
    everyTickPressCounts(LsTareas);
    // A click on an entry's box chooses the entry as a click on its text does: its help shows.
    clickedTicksTakeCursor(LsTareas);
    // Over the strip of the check boxes, which tick, the pointer shows the hand.
    LsTareas->viewport()->setMouseTracking(true);
    LsTareas->viewport()->installEventFilter(this);
    // The help of the entry chosen, in its sunken panel; a help longer than the panel scrolls.
    auto* helpPanel = new QScrollArea(area);
    helpPanel->setObjectName(QStringLiteral("SpTareasPanel"));
    helpPanel->setFrameShape(QFrame::Panel);
    helpPanel->setFrameShadow(QFrame::Sunken);
    helpPanel->setWidgetResizable(true);
    helpPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SpTareas = new QLabel(helpPanel);
    SpTareas->setObjectName(QStringLiteral("SpTareas"));
    SpTareas->setWordWrap(true);
    SpTareas->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    helpPanel->setWidget(SpTareas);
    area->setParts(LsTareas, helpPanel);
}

void OrganizerSide::OMPLIRLLISTATTASQUES()
{
    fillingTasks_ = true;
    const int row = LsTareas->currentRow();
    LsTareas->clear();
    for (const TaskEntry& e : kta::OMPLIRLLISTATTASQUES(window_.competition())) {
        // Sub-entries are indented; the list wraps the long ones.
        QString shown = e.text;
        if (shown.startsWith(QLatin1Char('\t')))
            shown = QStringLiteral("    ") + shown.mid(1);
        auto* item = new QListWidgetItem(shown, LsTareas);
        item->setData(Qt::UserRole, e.task);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(e.done ? Qt::Checked : Qt::Unchecked);
        if (e.title) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    if (row >= 0 && row < LsTareas->count())
        LsTareas->setCurrentRow(row);
    fillingTasks_ = false;
}

void OrganizerSide::taskChanged(QListWidgetItem* item)
{
    if (fillingTasks_ || !item)
        return;
    // Only the check box changes the tick; it is stored at once.
    const int task = item->data(Qt::UserRole).toInt();
    if (!storeTaskDone(window_.competition(), task, item->checkState() == Qt::Checked)) {
        fillingTasks_ = true;
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        fillingTasks_ = false;
    }
}

void OrganizerSide::showTaskHelp()
{
    QListWidgetItem* item = LsTareas->currentItem();
    if (!item)
        return;
    const int task = item->data(Qt::UserRole).toInt();
    if (task >= 1 && task <= 22)
        SpTareas->setText(taskHelp(task));
}

void OrganizerSide::taskDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    openTask(item->data(Qt::UserRole).toInt());
}

void OrganizerSide::openTask(int task)
{
    if (isSectionTitle(task)) {
        const int row = LsTareas->currentRow();
        toggleSection(task);
        OMPLIRLLISTATTASQUES();
        if (row >= 0 && row < LsTareas->count())
            LsTareas->setCurrentRow(row);
        return;
    }
    auto enabled = [this](const char* item) {
        QAction* a = window_.menuItem(QString::fromLatin1(item));
        return a && a->isEnabled();
    };
    ProgramState& s = state();
    s.TascaActual = static_cast<qint16>(task);
    const OrganizerWindows& h = organizerWindows();
    switch (taskWindow(task)) {
    case TaskWindow::CompetitionData:
        if (enabled("MnuOpcionsSeleccio") && h.competitionData)
            h.competitionData(&window_);
        break;
    case TaskWindow::RankingOptions:
        if (enabled("MnuOpcionsSeleccio") && h.rankingOptions)
            h.rankingOptions(&window_, task);
        break;
    case TaskWindow::MasterLists:
        if (enabled("MnuOpcionsSeleccio") && h.masterLists) {
            h.masterLists(&window_);
            window_.reloadList();
        }
        break;
    case TaskWindow::Judges:
        if (enabled("MnuFitxerJutges"))
            window_.TbManten_ButtonClick(6);
        break;
    case TaskWindow::Coaches:
        if (enabled("MnuFitxerEntrena"))
            window_.TbManten_ButtonClick(5);
        break;
    case TaskWindow::OrderOfPassage:
        if (enabled("MnuFitxerRotacio"))
            window_.TbManten_ButtonClick(7);
        break;
    case TaskWindow::Print:
        if (enabled("MnuFitxerImprimir")) {
            if (task == 15 && !window_.settings().bloqueigNotes) {
                // The ranks brought up to date first, unless the scores are locked here.
                // Results changed before, or on another computer, count as the file says.
                // The ranking windows open in the main window follow the new ranks.
                if (MainWindowPort* main = MainWindowPort::current())
                    main->RefrescarLlistats = 1;
                const int role = window_.settings().role;
                if (role == 1 || role == 2)
                    s.CanviResultats = 1;
                // Ranks that could not be brought up to date are not printed as current: the
                // failure is told and the print window stays closed.
                if (!window_.bringRanksUpToDate(0, false, QStringLiteral("LsTareas_DblClick")))
                    break;
            }
            window_.TbManten_ButtonClick(26);
        }
        break;
    case TaskWindow::ResultCheck:
        // Task 14 always acts: the menu item may be off on this computer (a results view).
        guarded(QStringLiteral("MnuFitxerVeri"), FailureReport::TellUser, [this] { window_.MnuFitxerVeri_Click(); });
        break;
    case TaskWindow::OrganizerOptions:
        if (h.organizerOptions && h.organizerOptions(&window_, task))
            window_.optionsConfirmed();
        break;
    default:
        break;
    }
    s.TascaActual = 0;
}

// --- Display tab: the exercise timing ---

void OrganizerSide::buildDisplay(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(2, 2, 2, 2);
    displayLayout_ = v;
    CbCatePanel = new QComboBox(tab);
    CbCatePanel->setObjectName(QStringLiteral("CbCatePanel"));
    v->addWidget(CbCatePanel);
    // The keys step through the categories without commanding the display; the one reached is
    // sent once chosen (Enter, Tab, a click or the focus leaving the list).
    onListChoice(CbCatePanel, [this](int) { CbCatePanel_Click(); }, {}, OnLeaving::Choose);
    buildRemote(v, tab);
    TbSec = new ButtonRows(tab);
    TbSec->setObjectName(QStringLiteral("TbSec"));
    TbSec->setIconSize(QSize(20, 20));
    TbSec->setPictureStyle(Qt::ToolButtonTextBesideIcon);
    stepAction_ = TbSec->addAction(timingPicture(TimingStep::Stop), timingStepCaption(TimingStep::Stop));
    connect(stepAction_, &QAction::triggered, this, [this] { timingButton(1); });
    QToolButton* stepButton = TbSec->widgetForAction(stepAction_);
    stepButton->setObjectName(QStringLiteral("TbSec1"));
    stepButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(stepButton);
    const std::pair<const char*, TimingMenu> entries[5] = {{"Stop", TimingMenu::Stop},
                                                           {"Go", TimingMenu::Go},
                                                           {"Go exercise", TimingMenu::GoExercise},
                                                           {"End exercise", TimingMenu::EndExercise},
                                                           {"Reset", TimingMenu::Reset}};
    for (const auto& [caption, entry] : entries) {
        const TimingMenu e = entry;
        menu->addAction(QString::fromLatin1(caption), this, [this, e] { timingMenu(e); });
    }
    stepButton->setMenu(menu);
    pauseAction_ = TbSec->addAction(pausePicture(false), pauseCaption(false));
    connect(pauseAction_, &QAction::triggered, this, [this] { timingButton(2); });
    pauseAction_->setObjectName(QStringLiteral("TbSec2"));
    trainingAction_ = TbSec->addAction(trainingCaption());
    connect(trainingAction_, &QAction::triggered, this, [this] { timingButton(3); });
    trainingAction_->setObjectName(QStringLiteral("TbSec3"));
    v->addWidget(TbSec);
    LbClock = new QLabel(tab);
    LbClock->setObjectName(QStringLiteral("LbClock"));
    LbClock->setAlignment(Qt::AlignCenter);
    QFont big = LbClock->font();
    big.setPointSize(28);
    big.setBold(true);
    LbClock->setFont(big);
    LbClock->setAutoFillBackground(true);
    QPalette p = LbClock->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    LbClock->setPalette(p);
    v->addWidget(LbClock);
    ImPanel = new QLabel(tab);
    ImPanel->setObjectName(QStringLiteral("ImPanel"));
    ImPanel->setScaledContents(true); // the whole display, stretched into the thumbnail
    ImPanel->setFixedHeight(twips(2600));
    ImPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ImPanel->setAutoFillBackground(true);
    QPalette thumb = ImPanel->palette();
    thumb.setColor(QPalette::Window, Qt::black);
    ImPanel->setPalette(thumb);
    v->addWidget(ImPanel);
    v->addStretch(1);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &OrganizerSide::timingTick);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &OrganizerSide::countdownTick);
    showTimingCaptions();
}

void OrganizerSide::buildRemote(QVBoxLayout* v, QWidget* tab)
{
    TbPanelLlist = new ButtonRows(tab);
    TbPanelLlist->setObjectName(QStringLiteral("TbPanelLlist"));
    TbPanelLlist->setIconSize(QSize(20, 20));
    struct Button {
        int index;
        const char* picture; // "" for a caption alone
        int caption;
        bool toggle;
    };
    const Button buttons[] = {
        {1, "", text::ScoreboardWord, false},   {4, "individual", text::IndividualWord, false},
        {5, "teams", text::TeamsWord, false},   {6, "vault", text::Vault, false},
        {7, "bars", text::Bars, false},         {8, "beam", text::Beam, false},
        {9, "floor", text::Floor, false},       {11, "", text::BlackScreen, false},
        {12, "", text::PanelEditor, false},     {14, "", text::AutomaticPaging, true},
        {15, "", text::Podium, true},           {24, "", text::PictureOrVideo, false},
    };
    for (const Button& b : buttons) {
        const QString caption = Texts::get(b.caption);
        QAction* a = *b.picture ? TbPanelLlist->addAction(picture(QString::fromLatin1(b.picture)), caption)
                                : TbPanelLlist->addAction(caption);
        a->setObjectName(QStringLiteral("TbPanelLlist%1").arg(b.index));
        a->setToolTip(caption);
        a->setCheckable(b.toggle);
        const int index = b.index;
        connect(a, &QAction::triggered, this, [this, index] { TbPanelLlist_ButtonClick(index); });
        panelButtons_[b.index] = a;
    }
    // The layout editor comes with its own window.
    panelButtons_[12]->setEnabled(organizerWindows().displayEditor != nullptr);
    v->addWidget(TbPanelLlist);

    TbAvansar = new QToolBar(tab);
    TbAvansar->setObjectName(QStringLiteral("TbAvansar"));
    QAction* previous = TbAvansar->addAction(Texts::get(text::PreviousWord));
    previous->setObjectName(QStringLiteral("TbAvansar1"));
    connect(previous, &QAction::triggered, this, [this] { TbAvansar_ButtonClick(1); });
    BtActiu = new QPushButton(TbAvansar);
    BtActiu->setObjectName(QStringLiteral("BtActiu"));
    BtActiu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(BtActiu, &QPushButton::clicked, this, [this] { BtActiu_Click(); });
    TbAvansar->addWidget(BtActiu);
    QAction* next = TbAvansar->addAction(Texts::get(text::NextWord));
    next->setObjectName(QStringLiteral("TbAvansar13"));
    connect(next, &QAction::triggered, this, [this] { TbAvansar_ButtonClick(13); });
    v->addWidget(TbAvansar);

    CbRecursos = new QComboBox(tab);
    CbRecursos->setObjectName(QStringLiteral("CbRecursos"));
    connect(CbRecursos, &QComboBox::activated, this, [this] { LsDosSalts->hide(); });
    BtRecursos = new QToolButton(tab);
    BtRecursos->setObjectName(QStringLiteral("BtRecursos"));
    BtRecursos->setText(QStringLiteral("..."));
    BtRecursos->setToolTip(Texts::get(text::DisplayPictures) + QStringLiteral(", ") +
                           Texts::get(text::DisplayVideo) + QStringLiteral(" ..."));
    BtRecursos->setEnabled(static_cast<bool>(organizerWindows().displayResources));
    connect(BtRecursos, &QToolButton::clicked, this, [this] {
        if (organizerWindows().displayResources)
            organizerWindows().displayResources(&window_, [this] { resourcesChanged(); });
    });
    auto* resources = new QHBoxLayout;
    resources->addWidget(CbRecursos, 1);
    resources->addWidget(BtRecursos);
    v->addLayout(resources);
    BURCARRECURSPANEL();
}

QAction* OrganizerSide::panelButton(int index) const
{
    const auto it = panelButtons_.find(index);
    return it == panelButtons_.end() ? nullptr : it->second;
}

QAction* OrganizerSide::startListButton() const
{
    PassageFilterBar* bar = window_.passageFilters();
    return bar ? bar->startListButton : nullptr;
}

int OrganizerSide::categoryIndex() const { return CbCatePanel->currentIndex(); }

bool OrganizerSide::podium() const { return panelButtons_.at(15)->isChecked(); }

bool OrganizerSide::autoPaging() const { return panelButtons_.at(14)->isChecked(); }

bool OrganizerSide::startLists() const
{
    QAction* b = startListButton();
    return b && b->isChecked();
}

QString OrganizerSide::subdivisionEntry() const
{
    PassageFilterBar* bar = window_.passageFilters();
    return bar && bar->CbSubdi->isEnabled() ? bar->CbSubdi->currentText() : QString();
}

QString OrganizerSide::rotationEntry() const
{
    PassageFilterBar* bar = window_.passageFilters();
    return bar ? bar->CbRota->currentText() : QString();
}

bool OrganizerSide::secondVault() const { return LsDosSalts->currentRow() == 1; }

void OrganizerSide::vaultChoiceFollowsContest()
{
    // Set without its click: only the choice goes back, nothing is shown or refreshed here.
    if (state().OpcioGlobalConcurs == 0 && LsDosSalts->currentRow() == 1) {
        const QSignalBlocker quiet(LsDosSalts);
        LsDosSalts->setCurrentRow(0);
    }
}

QString OrganizerSide::activeCaption() const { return BtActiu->text(); }

// The gymnast's name is shown as written: an "&" in it is no access key of the button.
void OrganizerSide::setActiveCaption(const QString& caption) { BtActiu->setText(Texts::asWritten(caption)); }

QString OrganizerSide::resourceEntry() const { return CbRecursos->currentText(); }

void OrganizerSide::setOrganizerEnabled(bool enabled)
{
    window_.setEnabled(enabled);
}

QString OrganizerSide::currentCategory() const
{
    const Performance* p = entry_ ? entry_->performance() : nullptr;
    return p ? p->categoria : QString();
}

bool OrganizerSide::remoteTabShown() const { return PnClas->isTabVisible(2); }

void OrganizerSide::TbPanelLlist_ButtonClick(int index)
{
    LsDosSalts->hide();
    const ProgramState& s = state();
    if (index == 6 && s.OpcioGlobalConcurs == 1 && !startLists()) {
        // Which vault: the choice sends the screen.
        // The vault list stands on the classifications tab; the display tab asks by a popup of
        // the same entries.
        QMenu choice(TbPanelLlist);
        for (int i = 0; i < LsDosSalts->count(); ++i)
            choice.addAction(LsDosSalts->item(i)->text())->setData(i);
        QWidget* button = TbPanelLlist->widgetForAction(panelButtons_.at(6));
        const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
        if (QAction* chosen = choice.exec(at)) {
            LsDosSalts->setCurrentRow(chosen->data().toInt());
            vaultChosenForDisplay();
        }
        return;
    }
    // Every command of the toolbar ends the training countdown, the layout editor's too (the
    // display's own key for the editor leaves it running).
    stopCountdown();
    if (index == 1) {
        if (QAction* b = startListButton())
            b->setChecked(false);
        // The timing of the gymnast timed stays while the entry panel shows her performance
        // without its score, or another gymnast's with a score still to come; otherwise it is
        // cleared from the organizer and the display.
        const Performance* p = entry_ ? entry_->performance() : nullptr;
        const int s = timing_.sequenciaNum();
        const int n = entry_ ? valWhole<int>(entry_->typedNumber()) : 0;
        const bool scored = entry_ && entry_->scoreShown();
        const bool sameApparatus = p && p->aparell == timing_.aparellSequencia();
        const bool stays = (sameApparatus && s == n && scored) || (s != n && !scored);
        if (!stays) {
            window_.display().command(QStringLiteral("Black"));
            timing_.clearSequence();
            Timer1->stop();
            LbClock->clear();
            showTimingCaptions();
        }
        if (entry_ && (!stays || s == 0))
            setActiveCaption(entry_->gymnastName());
        if (QAction* show = window_.menuItem(QStringLiteral("MnuOpcionsMarcador")); show && show->isEnabled())
            window_.MnuOpcionsMarcador_Click();
        // The word presents the entry panel's performance again: the display chooses the row
        // anew, and without the apparatus it would take her first one, another exercise.
        if (p)
            window_.display().showPerformance(n, p->aparell);
        window_.display().command(QStringLiteral("0"));
        return;
    }
    QString word;
    if (index >= 4 && index <= 9)
        word = QString::number(index - 2);
    else if (index == 11)
        word = QStringLiteral("8");
    else if (index == 12) {
        // The editor opens over the display; without one on show it edits the stored layout.
        if (!window_.display().isOpen()) {
            if (const auto& editor = organizerWindows().displayEditor)
                editor(&window_);
            return;
        }
        word = QStringLiteral("Opcions");
    }
    else if (index == 24)
        word = QStringLiteral("Imatges");
    else if (index != 10 && index != 13)
        return; // 14 and 15 only change their pressed state
    if (index == 24)
        if (QAction* b = startListButton())
            b->setChecked(false);
    // The ranking screens take the category of this tab; with automatic paging the focus stays
    // on the display. Buttons 10 and 13 leave no word: the display is merely activated (it
    // follows the organizer's gymnast) and the thumbnail is refreshed.
    showScreen(word, index >= 4 && index <= 9);
}

void OrganizerSide::showScreen(const QString& word, bool ranking)
{
    keepDisplayFocus_ = ranking && autoPaging();
    window_.display().command(word);
    if (keepDisplayFocus_)
        window_.display().takeKeys(); // the paging runs under the display's own keys
    keepDisplayFocus_ = false;
}

void OrganizerSide::vaultChosenForDisplay()
{
    stopCountdown();
    showScreen(QStringLiteral("4"), true);
}

void OrganizerSide::BtActiu_Click()
{
    const ProgramState& s = state();
    if (!(s.HiHaJurat == 1 && s.HiHaOrdrePas.value_or(0) == 1))
        return;
    if (QAction* b = startListButton())
        b->setChecked(false);
    stopCountdown();
    if (timing_.sequenciaNum() != 0) {
        window_.display().showPerformance(static_cast<int>(timing_.sequenciaNum()), timing_.aparellSequencia());
        window_.display().command(QStringLiteral("0"));
        return;
    }
    const int number = valWhole<int>(BtActiu->text().section(QLatin1Char(' '), 0, 0).trimmed());
    window_.display().showPerformance(number, 0);
    TbPanelLlist_ButtonClick(1);
}

void OrganizerSide::CbCatePanel_Click()
{
    // The classifications follow the same entry: their category choice runs, so that the
    // ranking under the list is the one it names.
    if (CbCatePanel->currentIndex() < CbCateg->count() && CbCateg->currentIndex() != CbCatePanel->currentIndex()) {
        CbCateg->setCurrentIndex(CbCatePanel->currentIndex());
        categoryChosen(false);
    }
    if (silentCategory_) {
        // Moved by a call: the display is not commanded.
        silentCategory_ = false;
        return;
    }
    if (!window_.display().showsLists())
        return;
    Timer1->stop();
    stopCountdown();
    window_.display().command(QStringLiteral("Cate"));
}

void OrganizerSide::followCalledCategory(const QString& categoria)
{
    QAction* editor = window_.menuItem(QStringLiteral("MnuOpcionsEditor"));
    if (!editor || !editor->isChecked() || categoria == CbCatePanel->currentText())
        return;
    // A category group chosen in the box stays while it holds her category, whatever the main
    // window's chooser shows (the box's entry is asked, as a score's category is on the other tab).
    bool inGroup = false;
    if (!guarded(QStringLiteral("ComprovarCategoriaGrup"), FailureReport::LogOnly,
                 [&] { inGroup = ComprovarCategoriaGrup(state(), CbCatePanel->currentText(), categoria); }))
        inGroup = false;
    if (inGroup)
        return;
    const int i = CbCatePanel->findText(categoria, Qt::MatchExactly);
    if (i < 0)
        return;
    silentCategory_ = true;
    CbCatePanel->setCurrentIndex(i);
    CbCatePanel_Click();
}

void OrganizerSide::TbAvansar_ButtonClick(int index)
{
    LsDosSalts->hide();
    window_.display().command(index == 1 ? QStringLiteral("-") : QStringLiteral("+"));
}

void OrganizerSide::Tbrdre_ButtonClick()
{
    LsDosSalts->hide();
    panelButtons_.at(15)->setChecked(false);
    if (startLists()) {
        PassageFilterBar* bar = window_.passageFilters();
        const Performance* performance = entry_ ? entry_->performance() : nullptr;
        if (bar && performance) {
            const Performance& p = *performance;
            if (bar->CbSubdi->isEnabled() && p.subdivisio && *p.subdivisio > 0 && *p.subdivisio <= bar->CbSubdi->count())
                bar->CbSubdi->setCurrentIndex(*p.subdivisio - 1);
            const int rotation = valWhole<int>(p.rotacio);
            if (rotation > 0 && rotation <= bar->CbRota->count())
                bar->CbRota->setCurrentIndex(rotation - 1);
        }
        if (autoPaging()) {
            panelButtons_.at(14)->setChecked(false);
            window_.display().stopPaging();
        }
    }
    if (PassageFilterBar* bar = window_.passageFilters(); bar && bar->afterChoice)
        bar->afterChoice();
}

void OrganizerSide::BURCARRECURSPANEL()
{
    // The display's pictures and videos, from its database; without it the list stays.
    const QString file = Paths::inProgram(QStringLiteral("KScreen.mdb"));
    if (!QFileInfo::exists(file))
        return;
    try {
        auto db = Database::open(file, {}, Database::Mode::ReadOnly);
        const auto rows = db->select(QStringLiteral("SELECT Nom, Tecla FROM Recursos ORDER BY Tecla, Nom"));
        // The list is refilled at every activation of the organizer, and closing the list's own
        // drop-down activates it: the entry the operator chose stays chosen while it exists.
        const QString chosen = CbRecursos->currentText();
        CbRecursos->clear();
        for (const Row& r : rows)
            CbRecursos->addItem(r[0].toString() + QString(44, QLatin1Char(' ')) + r[1].toString());
        if (CbRecursos->count() > 0)
            CbRecursos->setCurrentIndex(std::max(0, CbRecursos->findText(chosen)));
    } catch (const DbError&) {
        // An unreadable display database leaves the list as it was.
        reportFailure(QStringLiteral("OrganizerSide::BURCARRECURSPANEL"), FailureReport::LogOnly);
    }
}

void OrganizerSide::resourcesChanged()
{
    // The list follows the display's resources while the display's page can be shown.
    QAction* editor = window_.menuItem(QStringLiteral("MnuOpcionsEditor"));
    if (editor && editor->isEnabled())
        BURCARRECURSPANEL();
}

QAction* OrganizerSide::timingAction(int index) const
{
    return index == 1 ? stepAction_ : index == 2 ? pauseAction_ : index == 3 ? trainingAction_ : nullptr;
}

DisplayTiming OrganizerSide::displayTiming() const
{
    if (std::optional<DisplayTiming> d = window_.display().timing())
        return *d;
    // Without a display the timing follows the performance in the entry panel.
    DisplayTiming d;
    if (const Performance* p = entry_ ? entry_->performance() : nullptr) {
        d.number = static_cast<int>(p->num);
        d.aparell = p->aparell;
        d.control = p->control;
        d.name = entry_->gymnastName();
    }
    d.timeGoVisible = true;
    d.exerciseClockVisible = true;
    d.timeGoDigitsShown = timeGoShown_;
    return d;
}

DisplayTiming OrganizerSide::timedDisplay()
{
    const DisplayTiming d = displayTiming();
    // The colours the display's layout sets now, also after its layout editor changed them.
    timing_.setColours(d.colorTimeGo, d.colorCrono);
    return d;
}

void OrganizerSide::sendTimingWord(const TimingCommand& c)
{
    if (!c.taken)
        return;
    if (!timing_.countdownRunning() && Timer2->isActive()) {
        // The press ended a countdown that ran unseen behind the scoreboard.
        Timer2->stop();
        LbClock->clear();
    }
    if (c.hideScores)
        window_.display().hideScores();
    // The gymnast timed is the one the button brings back to the scoreboard.
    if (c.activeCaption && !c.activeCaption->isEmpty())
        setActiveCaption(*c.activeCaption);
    if (!c.word.isEmpty()) {
        timeGoShown_ = c.word == QLatin1String("Go");
        if (c.word == QLatin1String("Time")) {
            timing_.startCountdown();
            Timer2->start();
        } else {
            // Any other screen word ends the training countdown.
            timing_.stopCountdown();
            Timer2->stop();
        }
        if (c.word != QLatin1String("Go") && c.word != QLatin1String("GoExercici"))
            LbClock->clear();
        else if (c.word == QLatin1String("Go"))
            LbClock->setText(QStringLiteral("0"));
        else
            LbClock->setText(displayTiming().aparell == 1 ? QString() : QStringLiteral("0:00"));
        window_.display().command(c.word);
        if (c.goColour) {
            // The time-go digits start in the layout's colour, before the first tick.
            paintClock(LbClock, *c.goColour);
            ClockFace digits;
            digits.kind = ClockFace::Kind::TimeGo;
            digits.goUnits = QStringLiteral("0");
            digits.colour = *c.goColour;
            window_.display().showClock(digits);
        }
    }
    if (timing_.running())
        Timer1->start();
    else
        Timer1->stop();
    showTimingCaptions();
    focusNumberBox();
}

void OrganizerSide::showTimingCaptions()
{
    stepAction_->setText(timingStepCaption(timing_.step()));
    stepAction_->setIcon(timingPicture(timing_.step()));
    pauseAction_->setText(pauseCaption(timing_.paused()));
    pauseAction_->setIcon(pausePicture(timing_.paused()));
}

void OrganizerSide::timingButton(int index)
{
    LsDosSalts->hide();
    const ProgramState& s = state();
    const bool jury = s.HiHaJurat == 1;
    const bool order = s.HiHaOrdrePas.value_or(0) == 1;
    const DisplayTiming d = timedDisplay();
    TimingCommand c;
    if (index == 1)
        c = timing_.pressStep(d, jury, order);
    else if (index == 2)
        c = timing_.pressPause(d, jury, order);
    else {
        // The training time leaves the start-list mode (released, not clicked).
        if (QAction* b = startListButton())
            b->setChecked(false);
        c = timing_.pressTraining(d);
    }
    sendTimingWord(c);
}

void OrganizerSide::timingMenu(TimingMenu entry)
{
    LsDosSalts->hide();
    const ProgramState& s = state();
    sendTimingWord(timing_.menu(entry, timedDisplay(), s.HiHaJurat == 1, s.HiHaOrdrePas.value_or(0) == 1));
}

void OrganizerSide::timingTick()
{
    const ClockFace f = timing_.tick(timedDisplay());
    if (f.kind == ClockFace::Kind::TimeGo) {
        LbClock->setText(f.goTens + f.goUnits);
        paintClock(LbClock, f.colour);
    } else if (f.kind == ClockFace::Kind::Exercise) {
        LbClock->setText(f.minutes + QLatin1Char(':') + f.tens + f.units);
    }
    if (f.kind != ClockFace::Kind::None)
        window_.display().showClock(f);
    if (!timing_.running())
        Timer1->stop();
}

void OrganizerSide::countdownTick()
{
    if (!timing_.countdownRunning()) {
        Timer2->stop();
        return;
    }
    timedDisplay();
    const CountdownFace f = timing_.countdownTick();
    LbClock->setText(f.first + f.second);
    paintClock(LbClock, f.colour);
    window_.display().showCountdown(f);
}

// --- What the public display asks of the display tab ---

void OrganizerSide::startCountdown()
{
    timing_.startCountdown();
    Timer2->start();
}

void OrganizerSide::stopCountdown()
{
    // The clock keeps no figure of a countdown that is over.
    if (timing_.countdownRunning())
        LbClock->clear();
    timing_.stopCountdown();
    Timer2->stop();
}

int OrganizerSide::tempsCrono() const
{
    return window_.settings().tempsCrono;
}

void OrganizerSide::setTempsCrono(int seconds)
{
    window_.setTempsCrono(seconds);
    // The next countdown runs for the new length.
    timing_.setLimits(Settings::getInt(Screen, QStringLiteral("IntervalTimeGo")), seconds);
}

QStringList OrganizerSide::categories() const
{
    QStringList entries;
    for (int i = 0; i < CbCatePanel->count(); ++i)
        entries << CbCatePanel->itemText(i);
    return entries;
}

void OrganizerSide::setCategoryIndex(int index)
{
    if (index >= 0 && index < CbCatePanel->count())
        CbCatePanel->setCurrentIndex(index);
}

void OrganizerSide::focusBack()
{
    if (keepDisplayFocus_)
        return;
    window_.displayHandsBack();
}

void OrganizerSide::displayLeft() { window_.displayLeft(); }

bool OrganizerSide::selectionEnabled() const
{
    QAction* item = window_.menuItem(QStringLiteral("MnuOpcionsSeleccio"));
    return !item || item->isEnabled();
}

void OrganizerSide::showThumbnail(const QImage& picture)
{
    // A smaller copy keeps the thumbnail's drawing light; the label stretches it to its size.
    ImPanel->setPixmap(QPixmap::fromImage(picture.width() > 640 ? picture.scaledToWidth(640, Qt::SmoothTransformation)
                                                                : picture));
}

// --- Companion programs ---

void OrganizerSide::refreshCompanions()
{
    for (int i = 0; i < 2; ++i)
        companion_[i]->setEnabled(windowWithTitleExists(QString::fromLatin1(CompanionTitles[i])));
}

void OrganizerSide::companionClicked(int button)
{
    const int i = button == 1 ? 0 : 1;
    switch (activateWindowByTitle(QString::fromLatin1(CompanionTitles[i]))) {
    case ActivationResult::NoWindow:
        companion_[i]->setEnabled(false);
        break;
    case ActivationResult::Unsupported:
        Prompter::current().information(window_.windowTitle(), Texts::get(text::CompanionUnavailable));
        break;
    case ActivationResult::Activated:
        break;
    }
}

// --- Tabs, menus and activation ---

void OrganizerSide::wireMenus()
{
    if (QAction* a = window_.menuItem(QStringLiteral("MnuOpcionsClas")))
        connect(a, &QAction::triggered, this, [this](bool checked) { setClassificationsShown(checked); });
    // The tasks tab is a command of the list toolbar (button 27 runs this item): a score being
    // typed is only validated, the tab and the focus staying as they were.
    if (QAction* a = window_.menuItem(QStringLiteral("MnuOpcionsTasques")))
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            if (window_.pendingScoreFirst(true)) {
                a->setChecked(!checked);
                if (QAction* b = window_.mantenButton(27))
                    b->setChecked(!checked);
                return;
            }
            setTasksShown(checked);
        });
    if (QAction* a = window_.menuItem(QStringLiteral("MnuOpcionsEditor")))
        connect(a, &QAction::triggered, this, [this](bool checked) {
            setDisplayTabShown(checked);
            // Switched on by the user: check that the display's monitor lies to the right.
            if (checked && organizerWindows().monitorTest)
                organizerWindows().monitorTest(&window_);
        });
    if (QAction* a = window_.menuItem(QStringLiteral("MnuOpcionsRot")))
        connect(a, &QAction::triggered, this, [this](bool checked) { log_->menuChosen(checked); });
}

bool OrganizerSide::tabShown(int tab) const { return PnClas->isTabVisible(tab); }

void OrganizerSide::updateFrame() { window_.showSidePanel(isWanted()); }

void OrganizerSide::relayout()
{
    QAction* toggle = window_.mantenButton(11);
    if (toggle && toggle->isChecked())
        window_.MinimitzarLlistat();
    else
        window_.MaximitzarLlistat();
    focusNumberBox();
}

void OrganizerSide::setClassificationsShown(bool shown)
{
    if (QAction* a = window_.menuItem(QStringLiteral("MnuOpcionsClas")))
        a->setChecked(shown);
    Settings::setBool(List, QStringLiteral("Classificacions"), shown);
    PnClas->setTabVisible(0, shown);
    if (shown) {
        PnClas->setCurrentIndex(0);
        if (QAction* a = kindButton(1))
            a->setChecked(true);
        const QString chosen = state().CategoriaSeleccionada;
        int index = 0;
        for (int i = 1; i < CbCateg->count(); ++i)
            if (CbCateg->itemText(i) == chosen) {
                index = i;
                break;
            }
        CbCateg->setCurrentIndex(CbCateg->count() > 0 ? index : -1);
        kindChosen(1);
    }
    updateFrame();
    relayout();
}

void OrganizerSide::setTasksShown(bool shown)
{
    if (QAction* a = window_.menuItem(QStringLiteral("MnuOpcionsTasques")))
        a->setChecked(shown);
    if (QAction* b = window_.mantenButton(27))
        b->setChecked(shown);
    Settings::setBool(List, QStringLiteral("ControlTareas"), shown);
    PnClas->setTabVisible(1, shown);
    if (shown)
        PnClas->setCurrentIndex(1);
    updateFrame();
    relayout();
    showTaskHelp();
}

void OrganizerSide::setDisplayTabShown(bool shown)
{
    if (QAction* a = window_.menuItem(QStringLiteral("MnuOpcionsEditor")))
        a->setChecked(shown);
    Settings::setBool(List, QStringLiteral("Editor"), shown);
    if (!shown) {
        // Paging and the podium end with the tab.
        panelButtons_.at(14)->setChecked(false);
        panelButtons_.at(15)->setChecked(false);
    }
    PnClas->setTabVisible(2, shown);
    if (shown) {
        PnClas->setCurrentIndex(2);
        preselectDisplayCategory();
    }
    updateFrame();
    relayout();
}

void OrganizerSide::preselectDisplayCategory()
{
    if (CbCatePanel->currentIndex() >= 0 || CbCatePanel->count() == 0)
        return;
    // The category of the list's current row, among the entries after the first; else the first.
    int index = 0;
    const QModelIndex current = window_.SgGim()->currentIndex();
    if (current.isValid() && CbCatePanel->count() >= 2) {
        const QString categoria = window_.gymnasts().value(current.row(), ColCategory).toString();
        for (int i = 1; i < CbCatePanel->count(); ++i)
            if (CbCatePanel->itemText(i) == categoria) {
                index = i;
                break;
            }
    }
    // Chosen as a choice of the box is: the classifications follow it, and a display showing a
    // list is told.
    CbCatePanel->setCurrentIndex(index);
    CbCatePanel_Click();
}

void OrganizerSide::activate(OrganizerTag tag)
{
    (void)tag;
    if (!wired_) {
        // The window's menus and toolbars exist from its first activation on.
        wired_ = true;
        window_.addToolBar(TbGO);
        wireMenus();
    }
    const ProgramState& s = state();
    timing_.setLimits(Settings::getInt(Screen, QStringLiteral("IntervalTimeGo")),
                      Settings::getInt(Screen, QStringLiteral("IntervalCrono")));
    const QString tab = Settings::get(List, QStringLiteral("PnClasTab"));
    auto item = [this](const char* name) { return window_.menuItem(QString::fromLatin1(name)); };

    // Classifications.
    const QString clas = Settings::get(List, QStringLiteral("Classificacions"));
    if (!clas.isEmpty()) {
        const bool on = boolFromText(clas);
        PnClas->setTabVisible(0, on);
        if (QAction* a = item("MnuOpcionsClas"))
            a->setChecked(on);
        if (on && (tab.isEmpty() || tab == QLatin1String("0")))
            PnClas->setCurrentIndex(0);
        if (on && CbCateg->currentIndex() < 0 && CbCateg->count() > 0) {
            // The category chosen in the main window, when the list offers it.
            int index = 0;
            if (MainWindowPort* main = MainWindowPort::current(); main && main->widget() == window_.parentWidget() && main->categoryChooser())
                index = std::max(0, CbCateg->findText(main->categoryChooser()->currentText(), Qt::MatchExactly));
            CbCateg->setCurrentIndex(index);
        }
        if (on)
            ACTUALITZARLLISTATSCOMPETICIONS();
    }

    // Tasks: offered only in full mode.
    const bool full = !settingSwitchedOff(Settings::get(List, QStringLiteral("Ocultar")));
    const bool tasks = settingOn(QStringLiteral("ControlTareas"), false);
    if (full && tasks) {
        PnClas->setTabVisible(1, true);
        if (QAction* a = item("MnuOpcionsTasques"))
            a->setChecked(true);
        if (QAction* b = window_.mantenButton(27))
            b->setChecked(true);
        if (tab == QLatin1String("1")) {
            PnClas->setCurrentIndex(1);
            showTaskHelp();
        }
    } else {
        PnClas->setTabVisible(1, false);
        if (QAction* a = item("MnuOpcionsTasques"))
            a->setChecked(false);
        if (QAction* b = window_.mantenButton(27))
            b->setChecked(false);
        if (!full && tasks)
            Settings::setBool(List, QStringLiteral("ControlTareas"), false);
    }

    // The display tab: the remote control of a display on a monitor of its own, while the list
    // has gymnasts.
    const bool extended = window_.settings().escriptoriEstes && window_.gymnasts().rowCount() > 0;
    const bool editor = extended && settingOn(QStringLiteral("Editor"), true);
    PnClas->setTabVisible(2, editor);
    if (QAction* a = item("MnuOpcionsEditor")) {
        a->setChecked(editor);
        a->setEnabled(extended);
    }
    if (!editor) {
        panelButtons_.at(14)->setChecked(false);
        panelButtons_.at(15)->setChecked(false);
    }
    if (editor && tab == QLatin1String("2"))
        PnClas->setCurrentIndex(2);
    // The remote control: the apparatus screens this computer shows, the all-around and teams
    // screens and the layout editor with the list options, and the display's pictures and videos.
    const char* hiddenKeys[4] = {"OcultarSalt", "OcultarParale", "OcultarBarra", "OcultarTerra"};
    for (int a = 0; a < 4; ++a) {
        const QString v = Settings::get(List, QString::fromLatin1(hiddenKeys[a]));
        panelButtons_.at(6 + a)->setEnabled(v.isEmpty() || valWhole<int>(v) != 0);
    }
    panelButtons_.at(4)->setEnabled(full);
    panelButtons_.at(5)->setEnabled(full);
    panelButtons_.at(12)->setEnabled(full && organizerWindows().displayEditor != nullptr);
    if (tabShown(2))
        preselectDisplayCategory();
    BURCARRECURSPANEL();
    // The display stands on its own monitor, without a gymnast until one is sent; without a
    // monitor of its own it covers the operator's screen only while asked for.
    if (extended)
        window_.display().showOnOwnMonitor();
    else
        window_.display().close();

    // The score log, with an order of passage and a jury.
    log_->activate(s.HiHaOrdrePas.value_or(0) == 1 && s.HiHaJurat == 1);
    refreshCompanions();
}

bool OrganizerSide::isWanted() const
{
    return tabShown(0) || tabShown(1) || tabShown(2);
}

QString OrganizerSide::currentTabSetting() const
{
    if (!isWanted())
        return {};
    return QString::number(PnClas->currentIndex());
}

void OrganizerSide::resultsChanged()
{
    if (tabShown(0))
        ACTUALITZARLLISTATSCOMPETICIONS();
    log_->refresh();
}

void OrganizerSide::localNetworkSwitched()
{
    if (!log_->isShown())
        return;
    if (tabShown(0))
        ACTUALITZARLLISTATSCOMPETICIONS();
    log_->renumber();
}

void OrganizerSide::closing()
{
    window_.display().setRemote(nullptr); // the display goes with the organizer
    Timer1->stop();
    Timer2->stop();
}

void OrganizerSide::focusNumberBox()
{
    if (entry_ && entry_->numberBoxShown())
        entry_->focusNumberBox();
}

void OrganizerSide::focusAfterChoice()
{
    if (QTableView* list = window_.SgGim(); list && list->isVisibleTo(&window_))
        list->setFocus();
    focusNumberBox();
}

} // namespace kta
