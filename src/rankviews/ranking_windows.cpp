#include "rankviews/ranking_windows.h"

#include "input/box_leaving.h"
#include "input/ignored_typing.h"
#include "input/list_choice.h"
#include "app/menu_rules.h"
#include "app/toolbar_pictures.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/row_list_model.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "rankviews/grid_view.h"
#include "rankviews/rankviews_texts.h"
#include "ranking/stored_ranks.h"
#include "ranking/values.h"
#include "common/failure_guard.h"

#include <QFocusEvent>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <vector>

namespace kta {

// --- The grid model ---

RankingTableModel::RankingTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    defineRankingStyles(styles_);
    styles_.setStyler([this](int row, int column) { return list_ ? list_->style(row, column) : QString(); });
}

void RankingTableModel::setList(const RankingList* list)
{
    beginResetModel();
    list_ = list;
    endResetModel();
}

void RankingTableModel::reset()
{
    beginResetModel();
    endResetModel();
}

int RankingTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !list_ ? 0 : list_->rowCount();
}

int RankingTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !list_ ? 0 : list_->columnCount();
}

QVariant RankingTableModel::data(const QModelIndex& index, int role) const
{
    if (!list_ || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return list_->text(index.row(), index.column());
    case Qt::TextAlignmentRole: return QVariant::fromValue(list_->column(index.column()).alignment);
    case Qt::ToolTipRole: {
        const QString tip = list_->toolTip(index.row(), index.column());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default: return styles_.data(index.row(), index.column(), role);
    }
}

QVariant RankingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!list_ || orientation != Qt::Horizontal || section < 0 || section >= list_->columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const RankingColumn c = list_->column(section);
    switch (role) {
    case Qt::DisplayRole: return c.caption;
    case WidthRole: return twipsToPixels(c.widthTwips);
    case VisibleRole: return c.visible;
    default: return {};
    }
}

// --- Clicks on the grid ---

GridCommand apparatusClick(FileKind kind, bool pointsOrder, int column)
{
    if (column == 6)
        return GridCommand::Difference;
    if (kind != FileKind::Competition && column == 2)
        return GridCommand::History;
    if (kind == FileKind::QueryWithPoints && ((pointsOrder && column == 5) || (!pointsOrder && column == 7)))
        return GridCommand::Order; // the value column the list is not ordered by
    return GridCommand::None;
}

GridCommand allAroundClick(FileKind kind, bool pointsOrder, int column)
{
    if (column == 9)
        return GridCommand::Difference;
    if (column >= 4 && column <= 7)
        return GridCommand::ValueMode;
    if (kind != FileKind::Competition && column == 2)
        return GridCommand::History;
    if (kind == FileKind::QueryWithPoints && ((pointsOrder && column == 8) || (!pointsOrder && column == 10)))
        return GridCommand::Order;
    return GridCommand::None;
}

GridCommand teamClick(FileKind kind, int orderMode, int column)
{
    if (kind == FileKind::Competition) {
        if (column >= 2 && column <= 5)
            return GridCommand::ValueMode;
        if (column == 7)
            return GridCommand::Penalties;
        if (column == 8)
            return GridCommand::Difference;
        return GridCommand::None;
    }
    if (column == 2)
        return GridCommand::History;
    if (column >= 3 && column <= 6)
        return GridCommand::ValueMode;
    if (column == 8)
        return GridCommand::Difference;
    if (kind == FileKind::QueryWithPoints && ((orderMode == 2 && column == 7) || (orderMode == 1 && column == 9)))
        return GridCommand::Order;
    return GridCommand::None;
}

// --- What the windows share ---

RankingWindow::RankingWindow(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("FrPanel"));
    header->setAutoFillBackground(true);
    QPalette band = header->palette();
    band.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    band.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    header->setPalette(band);
    auto* headerLayout = new QHBoxLayout(header);
    auto* labels = new QVBoxLayout;
    LbCate = new QLabel(header);
    LbClub = new QLabel(header);
    LbNum = new QLabel(header);
    for (QLabel* l : {LbCate, LbClub, LbNum}) {
        QFont f = l->font();
        f.setPointSizeF(7.5);
        l->setFont(f);
        labels->addWidget(l);
    }
    headerLayout->addLayout(labels);
    headerLayout->addStretch();
    pictureLabel_ = new QLabel(header);
    headerLayout->addWidget(pictureLabel_);
    // The close picture at the band's right end: a press shows it pressed, the click closes
    // the window. It has the window's own pointer and drags nothing.
    Image1 = new QLabel(header);
    Image1->setObjectName(QStringLiteral("Image1"));
    const int side = twipsToPixels(255);
    Image1->setFixedSize(side + twipsToPixels(10), side + twipsToPixels(10));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(side, side));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(withoutAccessKey(Texts::get(rankText::Close)));
    Image1->installEventFilter(this);
    headerLayout->addWidget(Image1, 0, Qt::AlignTop);
    layout->addWidget(header);
    // The apparatus pictures stand in the band over the apparatus columns of the windows that
    // list the four apparatus side by side; they drag the window as the rest of the band does.
    for (size_t i = 0; i < apparatusPictures_.size(); ++i) {
        auto* picture = new QLabel(header);
        picture->setObjectName(QStringLiteral("PcAparell%1").arg(i));
        picture->setPixmap(toolbarPicture(BtnVault + static_cast<int>(i)).pixmap(32, 32));
        picture->setScaledContents(true);
        picture->hide();
        apparatusPictures_[i] = picture;
    }
    // The band and its labels drag the window.
    band_ = header;
    for (QWidget* w : std::initializer_list<QWidget*>{header, LbCate, LbClub, LbNum, pictureLabel_})
        w->installEventFilter(this);
    for (QLabel* picture : apparatusPictures_)
        picture->installEventFilter(this);

    auto* bar = new QHBoxLayout;
    StFormat = new QToolBar(this);
    StFormat->setObjectName(QStringLiteral("StFormat"));
    StFormat->setIconSize(QSize(20, 20));
    bar->addWidget(StFormat);
    bar->addStretch();
    LbValor = new QLabel(this);
    LbValor->hide();
    LbClas = new QLabel(this);
    QFont title = LbClas->font();
    title.setPointSizeF(14.25);
    title.setBold(true);
    LbClas->setFont(title);
    bar->addWidget(LbClas);
    layout->addLayout(bar);

    grid_ = new QTableView(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(grid_);
    model_ = new RankingTableModel(this);
    grid_->setModel(model_);
    // A cell that gives a command gives it clicked, or with Space or Return on it.
    onCellPress(
        grid_,
        [this](const QModelIndex& index) {
            if (commandAt(index.column()) == GridCommand::None)
                return false;
            clicked(index.column());
            return true;
        },
        {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter});
    // The pointer tells where a click gives a command; a scroll of the list closes its history.
    grid_->viewport()->setMouseTracking(true);
    grid_->viewport()->installEventFilter(this);
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (subGridFollowsScroll_ && SgPen->isVisible())
            hideSubGrid();
    });
    // The apparatus pictures follow their columns wherever a width, a scroll or the layout takes
    // them.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeApparatusPictures(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeApparatusPictures(); });

    SgPen = new QTableView(this);
    SgPen->setObjectName(QStringLiteral("SgPen"));
    SgPen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgPen->verticalHeader()->hide();
    SgPen->hide();
    SgPen->installEventFilter(this);
    subModel_ = new RowListModel({}, this);
    SgPen->setModel(subModel_);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    connect(Timer, &QTimer::timeout, this, [this] { tick(); });
}

RankingWindow::~RankingWindow()
{
    // The list of the derived window is gone by now: nothing the grids do while they are taken
    // down may reach it.
    Timer->stop();
    SgPen->removeEventFilter(this);
    grid_->viewport()->removeEventFilter(this);
    grid_->verticalScrollBar()->disconnect(this);
    if (QItemSelectionModel* selection = grid_->selectionModel())
        selection->disconnect(this);
    grid_->disconnect(this);
    model_->setList(nullptr);
}

Selection RankingWindow::selection(const SelectionBase& base) const
{
    const ProgramState& s = state();
    try {
        auto general = openMasterLists(s, FileAccess::ReadOnly);
        return CrearFiltreSeleccio(*general, s.CategoriaSeleccionada, s.ClubSeleccionat, base, s.IdiomaActual);
    } catch (const DbError&) {
        return CrearFiltreSeleccio(s.CategoriaSeleccionada, s.ClubSeleccionat, {}, base, s.IdiomaActual);
    }
}

void RankingWindow::openFile()
{
    const ProgramState& s = state();
    if (db_ && db_->path() == s.FitxerCompeticio)
        return;
    db_.reset();
    try {
        db_ = openCompetition(s);
    } catch (const DbError&) {
        db_.reset(); // the window stays empty
    }
}

void RankingWindow::Strings()
{
    const ProgramState& s = state();
    LbCate->setText(s.CategoriaSeleccionada == Texts::get(rankText::AllCategories)
                        ? Texts::get(rankText::EveryCategory)
                        : Texts::get(rankText::CategoryLabel) + QStringLiteral(" : ") + s.CategoriaSeleccionada);
    LbClub->setText(s.ClubSeleccionat == Texts::get(rankText::AllClubs)
                        ? Texts::get(rankText::EveryTeam)
                        : Texts::get(rankText::Team) + QStringLiteral(" : ") + s.ClubSeleccionat);
    LbNum->setText(Texts::get(rankText::TotalGymnasts) + QString::number(s.NombreRanquin));
    if (printAction) {
        printAction->setToolTip(withoutAccessKey(Texts::get(rankText::Print)));
        printAction->setEnabled(printRequestAvailable());
    }
}

namespace {

// A ranking window told the operator that the stored ranks it shows are behind their scores,
// and they have not been up to date since.
bool behindToldByAWindow = false;

// The rows of a sub-grid as they are shown: the file keeps its scores and deductions with a
// point on every computer, the grids show them with the platform's separator.
std::vector<Row> withShownSeparator(std::vector<Row> rows, const QStringList& numbers)
{
    if (numbers.isEmpty())
        return rows;
    for (Row& row : rows) {
        QVariantList values = row.values();
        for (int i = 0; i < values.size() && i < row.names().size(); ++i)
            if (!values[i].isNull() && numbers.contains(row.names().at(i), Qt::CaseInsensitive))
                values[i] = displayWithLocaleSeparator(values[i].toString());
        row = Row(row.names(), values);
    }
    return rows;
}

} // namespace

void RankingWindow::present()
{
    const BusyCursor busy;
    model_->setList(&list());
    ProgramState& s = state();
    kind_ = fileKindOf(s);
    const QString shownFile = db_ ? db_->path() : QString();
    openFile();
    const bool otherFile = db_ && db_->path() != shownFile;
    const bool opening = !presented_ || otherFile;
    presented_ = true;
    // The window shows stored ranks and finalists beside the places it works out: those behind
    // the scores are brought up to date first. Ranks that could not be are still shown (the
    // window only reads), and the operator is told so once: on the window's opening, and on a
    // refresh only when no window has said it since the ranks were last up to date, so that
    // the windows refreshed together, and the refreshes that follow, do not say it again.
    std::optional<QString> notComputed;
    if (db_ && kind_ == FileKind::Competition) {
        if (const RankingResult ranked = bringStoredRanksUpToDate(*db_, s); ranked.ok) {
            behindToldByAWindow = false;
        } else if (opening || !behindToldByAWindow) {
            behindToldByAWindow = true;
            notComputed = ranked.error;
        }
    }
    const int interval = refreshIntervalMs(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar")),
                                           Settings::get(QStringLiteral("LlistatCompe"),
                                                         QStringLiteral("ActualitzarIntervar")));
    if (interval > 0)
        Timer->start(interval);
    else
        Timer->stop();
    hideSubGrid();
    try {
        if (db_)
            setUp(*db_);
    } catch (const DbError&) {
        // the list shows what can be read
        reportFailure(QStringLiteral("RankingWindow::present"), FailureReport::LogOnly);
    }
    if (std::optional<QString> failure = takeUntoldFailure(); failure && !notComputed)
        notComputed = failure;
    Strings();
    selectRecords();
    // Another file brings other columns (the points of a query): the window already shown fits
    // them again, as it fitted the first file's when it was first shown.
    if (otherFile && placed_)
        fitToGrid();
    // Told once the window stands with its list, over it.
    if (notComputed)
        QTimer::singleShot(0, this, [this, error = *notComputed] {
            tellRanksNotComputed(windowTitle(), objectName(), error);
        });
}

void RankingWindow::selectRecords()
{
    if (!db_)
        openFile();
    try {
        if (db_)
            load(*db_);
    } catch (const DbError&) {
        // a list that cannot be read stays as it was
        reportFailure(QStringLiteral("RankingWindow::selectRecords"), FailureReport::LogOnly);
    }
    refreshGrid();
}

namespace {

// The width of a text as the sum of its letters' widths in one font, each letter measured once:
// laying every text of the measured rows out in full took a third of opening a window of ten
// thousand gymnasts. A text with letters beyond Latin-1 is laid out whole.
class LetterWidths {
public:
    explicit LetterWidths(const QFont& font) : metrics_(font) { widths_.fill(-1); }

    int of(const QString& text)
    {
        int width = 0;
        for (const QChar letter : text) {
            const char16_t code = letter.unicode();
            if (code >= widths_.size())
                return metrics_.horizontalAdvance(text);
            int& w = widths_[code];
            if (w < 0)
                w = metrics_.horizontalAdvance(letter);
            width += w;
        }
        return width;
    }

private:
    QFontMetrics metrics_;
    std::array<int, 256> widths_;
};

// The widths the model's header gives are the least; a column widens to show its texts whole, as
// far as the header's precision looks (the first thousand rows unless set otherwise). Only the
// widest texts of a column are measured in full, found by the width of their letters in the
// cell's own font (a bold team name is wider than a member's name of more letters, whose leading
// blanks are narrow); a handful of them are, since the full measure may still differ a little.
void widenColumnsToTexts(QTableView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    constexpr size_t kMeasured = 8;
    const int precision = view->horizontalHeader()->resizeContentsPrecision();
    const int rows = precision <= 0 ? model->rowCount() : std::min(model->rowCount(), precision);
    LetterWidths plain(view->font());
    std::vector<std::pair<QFont, LetterWidths>> styled; // the cells' own fonts met so far
    const auto textWidth = [&](const QModelIndex& index) {
        const QString text = model->data(index, Qt::DisplayRole).toString();
        const QVariant font = model->data(index, Qt::FontRole);
        if (!font.isValid())
            return plain.of(text);
        const QFont f = view->font().resolve(font.value<QFont>());
        auto it = std::find_if(styled.begin(), styled.end(), [&](const auto& s) { return s.first == f; });
        if (it == styled.end())
            it = styled.insert(styled.end(), {f, LetterWidths(f)});
        return it->second.of(text);
    };
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        std::vector<std::pair<int, int>> widest; // (width of the letters, row), the widest first
        for (int r = 0; r < rows; ++r) {
            const int width = textWidth(model->index(r, c));
            if (widest.size() == kMeasured && width <= widest.back().first)
                continue;
            const auto at = std::find_if(widest.begin(), widest.end(),
                                         [&](const std::pair<int, int>& l) { return l.first < width; });
            widest.insert(at, {width, r});
            if (widest.size() > kMeasured)
                widest.pop_back();
        }
        int width = view->horizontalHeader()->sectionSizeHint(c);
        for (const auto& [letters, r] : widest)
            width = std::max(width, view->sizeHintForIndex(model->index(r, c)).width() + (view->showGrid() ? 1 : 0));
        view->setColumnWidth(c, std::max(view->columnWidth(c), width));
    }
}

} // namespace

void RankingWindow::refreshGrid()
{
    const int row = grid_->currentIndex().row();
    model_->reset();
    applyGridColumns(grid_);
    widenColumnsToTexts(grid_);
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(std::clamp(row, 0, model_->rowCount() - 1), 1));
    placeApparatusPictures();
}

void RankingWindow::placeApparatusPictures()
{
    const int first = firstApparatusColumn();
    const int height = band_->height();
    for (size_t i = 0; i < apparatusPictures_.size(); ++i) {
        QLabel* picture = apparatusPictures_[i];
        const int column = first < 0 ? -1 : first + static_cast<int>(i);
        if (column < 0 || column >= model_->columnCount() || grid_->isColumnHidden(column)) {
            picture->hide();
            continue;
        }
        // A square as high as the band allows, centred over the column.
        const int width = grid_->columnWidth(column);
        const int side = std::max(1, std::min({twipsToPixels(480), height - 4, width}));
        const QPoint columnLeft = grid_->viewport()->mapTo(this, QPoint(grid_->columnViewportPosition(column), 0));
        const int left = band_->mapFrom(this, columnLeft).x() + (width - side) / 2;
        picture->setGeometry(left, (height - side) / 2, side, side);
        picture->setVisible(left >= 0 && left + side <= band_->width());
        picture->raise();
    }
}

bool RankingWindow::isActiveRankingWindow() const
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        QMdiArea* area = sub->mdiArea();
        return area && area->activeSubWindow() == sub && QApplication::activeWindow() == window();
    }
    return isActiveWindow();
}

bool RankingWindow::tick()
{
    if (!isActiveRankingWindow())
        return false; // an inactive window keeps its list
    refreshOnTick();
    return true;
}

QAction* RankingWindow::button(QStyle::StandardPixmap picture, const char* name)
{
    QAction* a = StFormat->addAction(style()->standardIcon(picture), QString());
    a->setObjectName(QLatin1String(name));
    return a;
}

QAction* RankingWindow::addDifferenceButton()
{
    QAction* diff = button(QStyle::SP_ArrowRight, "Diferencial");
    diff->setToolTip(withoutAccessKey(Texts::get(rankText::Differential)));
    connect(diff, &QAction::triggered, this, [this] { difference(); });
    return diff;
}

void RankingWindow::addPrintAndCloseButtons()
{
    StFormat->addSeparator();
    printAction = StFormat->addAction(toolbarPicture(BtnPrint), QString());
    connect(printAction, &QAction::triggered, this, [this] { print(); });
    StFormat->addSeparator();
    QAction* close = button(QStyle::SP_DialogCloseButton, "Tancar");
    close->setToolTip(withoutAccessKey(Texts::get(rankText::Close)));
    connect(close, &QAction::triggered, this, [this] { closeFromItsPicture(); });
}

void RankingWindow::closeFromItsPicture()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

QAction* RankingWindow::addValueModeButton()
{
    valueModeAction = button(QStyle::SP_BrowserReload, "Valor");
    connect(valueModeAction, &QAction::triggered, this, [this] { nextValueMode(); });
    return valueModeAction;
}

void RankingWindow::addOrderAndHistoryButtons()
{
    orderAction = button(QStyle::SP_ArrowDown, "Ordre");
    connect(orderAction, &QAction::triggered, this, [this] { toggleOrder(); });
    historyAction = button(QStyle::SP_FileDialogDetailedView, "Historial");
    connect(historyAction, &QAction::triggered, this, [this] { history(); });
}

int RankingWindow::followingValueMode(int mode) const
{
    // Scores and ranks alternate; a query ranked by points shows points too.
    return kind_ == FileKind::QueryWithPoints ? (mode + 1) % 3 : (mode == 0 ? 1 : 0);
}

void RankingWindow::captionValueMode()
{
    static const std::array<int, 3> names{rankText::Results, rankText::Ranking, rankText::Points};
    const int mode = std::clamp(valueMode(), 0, 2);
    LbValor->setText(Texts::get(names[static_cast<size_t>(mode)]));
    if (valueModeAction)
        valueModeAction->setToolTip(Texts::get(names[static_cast<size_t>(followingValueMode(mode))]));
}

void RankingWindow::captionOrderAndHistory()
{
    orderAction->setToolTip(
        withoutAccessKey(Texts::get(ordersByPoints() ? rankText::OrderByResults : rankText::OrderByPoints)));
    orderAction->setVisible(kind_ == FileKind::QueryWithPoints);
    historyAction->setVisible(kind_ != FileKind::Competition);
    historyAction->setToolTip(Texts::get(rankText::Competition));
}

void RankingWindow::nextValueMode()
{
    setValueMode(followingValueMode(valueMode()));
    Strings();
    refreshGrid();
    grid_->setFocus();
}

void RankingWindow::toggleOrder()
{
    const BusyCursor busy;
    switchOrder();
    Strings();
    selectRecords();
    grid_->setFocus();
}

QList<QStringList> RankingWindow::rows(int count) const
{
    const RankingList& l = list();
    QList<QStringList> out;
    for (int r = 0; r < l.rowCount() && (count < 0 || r < count); ++r)
        out << l.rowTexts(r);
    return out;
}

ListOptions RankingWindow::listOptions() const
{
    const ProgramState& s = state();
    ListOptions o;
    o.kind = kind_;
    o.pointsOrder = pointsOrder_;
    o.tieBreak = s.OpcioDesempat;
    o.marks = kind_ == FileKind::Competition && s.OpcioQualificacio;
    o.limit = s.NombreRanquin;
    o.byCategory = kind_ == FileKind::Competition && s.OpcioRanquinCat;
    return o;
}

HistoryLayout RankingWindow::historyLayout(int row) const
{
    return allAroundHistory(valueMode(), kind_ == FileKind::QueryWithPoints, ordersByPoints(), list().text(row, 1));
}

void RankingWindow::history()
{
    if (SgPen->isVisible()) {
        hideSubGrid();
        return;
    }
    const int row = grid_->currentIndex().row();
    if (row < 0 || row >= list().rowCount() || kind_ == FileKind::Competition || !hasHistory(row))
        return;
    const HistoryLayout layout = historyLayout(row);
    // Her competitions, by licence when she has one, else by name.
    const qint64 licence = valWhole<qint64>(list().text(row, licenceColumn()));
    const SqlCondition her = licence != 0
                                 ? SqlCondition{QStringLiteral("Licencia = ? AND COALESCE(Exclou, 0) = 0"), {licence}}
                                 : SqlCondition{QStringLiteral("cognoms = ? AND COALESCE(Exclou, 0) = 0"),
                                                {list().text(row, 1).trimmed()}};
    QStringList fields;
    QStringList values;
    for (const HistoryColumn& c : layout) {
        fields << c.field;
        if (c.role == HistoryColumn::Role::Value)
            values << c.field;
    }
    showSubGrid(QStringLiteral("Notes"), fields, her, QStringLiteral("Competicio"), historyGridColumns(layout),
                [this, layout](int r, int c) {
                    return r < subModel_->rowCount() ? historyCellStyle(layout, subModel_->row(r), c) : QString();
                },
                values);
}

void RankingWindow::clicked(int column)
{
    switch (commandAt(column)) {
    case GridCommand::Difference: difference(); break;
    case GridCommand::ValueMode: nextValueMode(); break;
    case GridCommand::Penalties: showPenalties(); break;
    case GridCommand::History: history(); break;
    case GridCommand::Order: toggleOrder(); break;
    case GridCommand::None: break;
    }
}

void RankingWindow::difference()
{
    const int row = grid_->currentIndex().row();
    if (editableList().chooseReference(row))
        refreshGrid();
    grid_->setFocus();
}

void RankingWindow::print()
{
    if (!printRequestAvailable())
        return; // no print window in this program
    PrintRequest request;
    request.from = PrintRequest::From::RankingWindow;
    request.ranking = printRequest();
    requestPrint(this, request);
}

void RankingWindow::showSubGrid(const QString& table, const QStringList& fields, const SqlCondition& where,
                                const QString& orderBy, const QList<GridColumn>& columns, GridStyles::Styler styler,
                                const QStringList& numbers)
{
    if (!db_)
        return;
    delete subModel_;
    subModel_ = new RowListModel(columns, this);
    defineRankingStyles(subModel_->styles());
    subModel_->styles().setStyler(std::move(styler));
    SgPen->setModel(subModel_);
    try {
        subModel_->setRows(withShownSeparator(selectRows(*db_, table, fields, where, orderBy), numbers));
    } catch (const DbError&) {
        // an unreadable history shows empty
        reportFailure(QStringLiteral("RankingWindow::showSubGrid"), FailureReport::LogOnly);
    }
    applyGridColumns(SgPen);
    widenColumnsToTexts(SgPen);
    // The header shows the captions; a sub-grid whose shown columns have none has no header.
    bool captioned = false;
    for (const GridColumn& c : columns)
        captioned = captioned || (c.visible && !c.caption.isEmpty());
    SgPen->horizontalHeader()->setVisible(captioned);
    // Up to five rows show whole, without a scroll bar; from six on a vertical bar scrolls them.
    // Every column shows inside it: the first (the name) gives up the width the others need.
    const bool scrolled = subModel_->rowCount() >= 6;
    SgPen->setVerticalScrollBarPolicy(scrolled ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    SgPen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int width = grid_->width() - 16;
    const int inside = width - 2 * SgPen->frameWidth() -
                       (scrolled ? SgPen->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, SgPen) : 0);
    int first = -1, columnsWidth = 0;
    for (int c = 0; c < subModel_->columnCount(); ++c) {
        if (SgPen->isColumnHidden(c))
            continue;
        if (first < 0)
            first = c;
        columnsWidth += SgPen->columnWidth(c);
    }
    if (first >= 0 && columnsWidth > inside)
        SgPen->setColumnWidth(first, std::max(SgPen->columnWidth(first) - (columnsWidth - inside), 40));
    const int rows = std::min(subModel_->rowCount(), 5);
    const int height = (captioned ? SgPen->horizontalHeader()->sizeHint().height() : 0) +
                       rows * SgPen->verticalHeader()->defaultSectionSize() + 2 * SgPen->frameWidth();
    // Just under the current row, or above it when there is no room below.
    const QRect cell = grid_->visualRect(grid_->currentIndex());
    int top = grid_->geometry().top() + grid_->horizontalHeader()->height() + cell.bottom() + 2;
    if (top + height > this->height())
        top = grid_->geometry().top() + grid_->horizontalHeader()->height() + cell.top() - height - 2;
    SgPen->setGeometry(grid_->geometry().left() + 8, std::max(0, top), width, height);
    SgPen->show();
    SgPen->raise();
    SgPen->setFocus();
}

void RankingWindow::hideSubGrid()
{
    if (SgPen->isVisible()) {
        SgPen->hide();
        grid_->setFocus();
    }
}

bool RankingWindow::dragByBand(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !band_ || (w != band_ && w->parentWidget() != band_))
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        dragFrom_ = at;
        return true;
    }
    if (!(mouse->buttons() & Qt::LeftButton) || !dragFrom_)
        return false;
    QWidget* framed = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    framed->move(framed->pos() + (at - *dragFrom_));
    dragFrom_ = at;
    return true;
}

bool RankingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Image1->setContentsMargins(twipsToPixels(10), twipsToPixels(10), 0, 0); // pressed
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Image1->setContentsMargins(0, 0, 0, 0);
            // Closed at once, so that keys typed right after the click go to the window under it
            // (the close box deletes the window only once this event is done).
            if (Image1->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                closeFromItsPicture();
            return true;
        }
        return false;
    }
    if (grid_ && model_ && (watched == band_ || watched == grid_->viewport()) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show))
        placeApparatusPictures();
    if (dragByBand(watched, event))
        return true;
    if (watched == grid_->viewport() && event->type() == QEvent::MouseMove) {
        const int column = grid_->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        if (column >= 0 && commandAt(column) != GridCommand::None)
            grid_->viewport()->setCursor(Qt::PointingHandCursor);
        else
            grid_->viewport()->unsetCursor();
    }
    if (watched == SgPen) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hideSubGrid();
            return true;
        }
        if (event->type() == QEvent::FocusOut && leftForGood(SgPen, static_cast<QFocusEvent*>(event)))
            QTimer::singleShot(0, this, [this] {
                if (!SgPen->hasFocus())
                    SgPen->hide();
            });
    }
    return QWidget::eventFilter(watched, event);
}

void RankingWindow::placeFromSettings()
{
    QWidget* placed = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    const QString top = Settings::get(QStringLiteral("ClasCompe"), topKey());
    const QString left = Settings::get(QStringLiteral("ClasCompe"), leftKey());
    if (top.isEmpty() && left.isEmpty())
        return;
    placed->move(left.isEmpty() ? placed->x() : twipsToPixels(valWhole<int>(left)),
                 top.isEmpty() ? placed->y() : twipsToPixels(valWhole<int>(top)));
}

void RankingWindow::fitToGrid()
{
    // Wide enough for every shown column of the grid, within the main window's area.
    int columns = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!grid_->isColumnHidden(c))
            columns += grid_->columnWidth(c);
    const QMargins margins = layout()->contentsMargins();
    const int wanted = columns + grid_->verticalHeader()->width() + 2 * grid_->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.left() + margins.right();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* framed = sub ? static_cast<QWidget*>(sub) : this;
    const int frame = sub ? sub->width() - width() : 0;
    int width = std::max(wanted, this->width()) + frame;
    int height = framed->height();
    if (sub && sub->mdiArea()) {
        width = std::min(width, sub->mdiArea()->viewport()->width());
        height = std::max(height, std::min(sizeHint().height(), sub->mdiArea()->viewport()->height()));
    }
    framed->resize(width, height);
}

void RankingWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        fitToGrid();
        placeFromSettings();
        // Whole inside the main window's area where it fits.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
            keepInsideParent(sub);
    }
}

bool RankingWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &RankingWindow::onActivation, Qt::UniqueConnection);
    } else if (event->type() == QEvent::WindowActivate && isWindow()) {
        onActivation();
    }
    return QWidget::event(event);
}

void RankingWindow::onActivation()
{
    if (activating_ || closed_ || !db_)
        return;
    activating_ = true;
    try {
        activated(*db_);
    } catch (const DbError&) {
        // the window keeps what it shows
        reportFailure(QStringLiteral("RankingWindow::onActivation"), FailureReport::LogOnly);
    }
    activating_ = false;
}

void RankingWindow::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        Timer->stop();
        const QWidget* placed = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        Settings::set(QStringLiteral("ClasCompe"), topKey(),
                      QString::number(pixelsToTwips(placed->y(), placed->logicalDpiY())));
        Settings::set(QStringLiteral("ClasCompe"), leftKey(),
                      QString::number(pixelsToTwips(placed->x(), placed->logicalDpiX())));
        db_.reset();
    }
    event->accept();
}

namespace {

QString fileWord(FileKind kind)
{
    return Texts::get(kind == FileKind::Competition ? rankText::Competition : rankText::Query);
}

} // namespace

// --- Form3 ---

Form3::Form3(int windowIndex, QWidget* parent) : RankingWindow(parent), list_(windowIndex)
{
    setObjectName(QStringLiteral("Form3"));
    grid()->setObjectName(QStringLiteral("GdApa"));
    addDifferenceButton();
    addOrderAndHistoryButtons();
    StFormat->addSeparator();
    vaultResultAction = StFormat->addAction(toolbarPicture(BtnVault), QStringLiteral("1"));
    vaultResultAction->setCheckable(true);
    vaultResultAction->setChecked(true);
    vaultFinalAction = StFormat->addAction(toolbarPicture(BtnVault), QStringLiteral("2"));
    vaultFinalAction->setCheckable(true);
    // The same picture twice: the number beside it tells the first vault from the final.
    for (QAction* a : {vaultResultAction, vaultFinalAction})
        if (auto* b = qobject_cast<QToolButton*>(StFormat->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(vaultResultAction, &QAction::triggered, this, [this] { rankVaultFinal(false); });
    connect(vaultFinalAction, &QAction::triggered, this, [this] { rankVaultFinal(true); });
    addPrintAndCloseButtons();
    resize(twipsToPixels(8400), twipsToPixels(5600));
    present();
}

QString Form3::topKey() const { return QStringLiteral("Top") + list_.fieldSet().score; }
QString Form3::leftKey() const { return QStringLiteral("Left") + list_.fieldSet().score; }

void Form3::Strings()
{
    RankingWindow::Strings();
    const ApparatusFields& f = list_.fieldSet();
    setWindowTitle(Texts::get(f.caption));
    LbClas->setText(fileWord(kind()) + QStringLiteral(" - ") + Texts::get(f.caption));
    const int picture = list_.windowIndex() == 1 ? BtnFloor : list_.windowIndex() == 2 ? BtnBeam
                                                            : list_.windowIndex() == 3 ? BtnBars
                                                                                        : BtnVault;
    pictureLabel_->setPixmap(toolbarPicture(picture).pixmap(32, 32));
    captionOrderAndHistory();
}

void Form3::ConfigurarSalt(Database& db)
{
    const bool vaultWindow = list_.windowIndex() == 4 && kind() == FileKind::Competition;
    vaultResultAction->setVisible(vaultWindow);
    vaultFinalAction->setVisible(vaultWindow);
    bool finals = false;
    if (vaultWindow && state().OpcioGlobalConcurs == 1) {
        const SqlCondition c = selection({BaseCondition::Names, {}}).sql();
        try {
            finals = valWhole<int>(db.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE trim(TotalSalt2) <> '' AND ") +
                                                 c.sql,
                                             c.values)
                                       .toString()) > 0;
        } catch (const DbError&) {
            finals = false; // what cannot be read ranks the vault result
        }
    }
    vaultFinalAction->setEnabled(finals);
    if (!finals && list_.secondVault())
        rankVaultFinal(false);
}

void Form3::setUp(Database& db)
{
    setPointsOrder(kind() == FileKind::QueryWithPoints);
    ConfigurarSalt(db);
}

void Form3::activated(Database& db)
{
    // A vault final validated on another computer is offered as soon as the window comes back.
    ConfigurarSalt(db);
}

void Form3::load(Database& db)
{
    list_.load(db, selection({BaseCondition::Apparatus, list_.fieldSet().score}), listOptions());
}

void Form3::rankVaultFinal(bool on)
{
    vaultResultAction->setChecked(!on);
    vaultFinalAction->setChecked(on);
    if (list_.secondVault() == on)
        return;
    list_.setSecondVault(on);
    Strings();
    selectRecords();
}

HistoryLayout Form3::historyLayout(int row) const
{
    return apparatusHistory(list_.fieldSet(), kind() == FileKind::QueryWithPoints, pointsOrder(), list_.text(row, 1));
}

GridCommand Form3::commandAt(int column) const { return apparatusClick(kind(), pointsOrder(), column); }

RankingPrintRequest Form3::printRequest() const
{
    RankingPrintRequest r;
    r.kind = RankingPrintRequest::Apparatus;
    // Floor 5, beam 4, bars 3, vault 1 (the vault final 2).
    const int index = list_.windowIndex();
    r.apparatusButton = index == 4 ? (list_.secondVault() ? 2 : 1) : (4 - index) + 2;
    r.order = pointsOrder() ? 1 : 0;
    r.reference = list_.referenceName();
    return r;
}

// --- Form4 ---

Form4::Form4(QWidget* parent) : RankingWindow(parent)
{
    setObjectName(QStringLiteral("Form4"));
    grid()->setObjectName(QStringLiteral("GdRan"));
    addDifferenceButton();
    addValueModeButton();
    addOrderAndHistoryButtons();
    addPrintAndCloseButtons();
    resize(twipsToPixels(9300), twipsToPixels(5600));
    present();
}

void Form4::Strings()
{
    RankingWindow::Strings();
    setWindowTitle(withoutAccessKey(Texts::get(rankText::IndividualRanking)));
    captionValueMode();
    const QString t = fileWord(kind()), i = Texts::get(rankText::Individual);
    LbClas->setText(state().IdiomaActual == 3 ? i + QLatin1Char(' ') + t + QStringLiteral("  - ") + LbValor->text()
                                              : t + QStringLiteral("  ") + i + QStringLiteral(" - ") + LbValor->text());
    captionOrderAndHistory();
}

void Form4::setUp(Database&)
{
    // Every set-up drops the reference and returns to the scores and the file's first order.
    list_.clearReference();
    list_.setValueMode(AllAroundRankingList::ValueMode::Scores);
    setPointsOrder(kind() == FileKind::QueryWithPoints);
}

void Form4::load(Database& db)
{
    list_.load(db, selection({BaseCondition::Total, {}}), listOptions());
}

GridCommand Form4::commandAt(int column) const { return allAroundClick(kind(), pointsOrder(), column); }

RankingPrintRequest Form4::printRequest() const
{
    RankingPrintRequest r;
    r.kind = RankingPrintRequest::Individual; // the window's own printout
    r.value = static_cast<int>(list_.valueMode());
    r.order = pointsOrder() ? 1 : 0;
    r.reference = list_.referenceName();
    return r;
}

// --- Form16 ---

Form16::Form16(QWidget* parent) : RankingWindow(parent)
{
    setObjectName(QStringLiteral("Form16"));
    subGridFollowsScroll_ = false; // its penalties and histories stay while the teams scroll
    grid()->setObjectName(QStringLiteral("GdClub"));
    // A letter typed on the teams looks no team up: the commands of the row would act on it.
    ignoreTyping(grid());
    LbMGim = new QLabel(this);
    LbParti = new QLabel(this);
    LbMNota = new QLabel(this);
    auto* composition = new QVBoxLayout;
    for (QLabel* l : {LbMGim, LbParti, LbMNota}) {
        QFont f = l->font();
        f.setPointSizeF(7.5);
        l->setFont(f);
        composition->addWidget(l);
    }
    if (auto* header = findChild<QWidget*>(QStringLiteral("FrPanel")))
        static_cast<QHBoxLayout*>(header->layout())->insertLayout(2, composition);
    addDifferenceButton();
    addValueModeButton();
    penaltyAction = button(QStyle::SP_MessageBoxWarning, "Penalitzacio");
    connect(penaltyAction, &QAction::triggered, this, [this] { penalties(); });
    addOrderAndHistoryButtons();
    addPrintAndCloseButtons();
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { currentRowChanged(); });
    resize(twipsToPixels(9270), twipsToPixels(5505));
    present();
}

void Form16::Strings()
{
    RankingWindow::Strings();
    const ProgramState& s = state();
    setWindowTitle(withoutAccessKey(Texts::get(rankText::TeamRanking)));
    const bool competition = kind() == FileKind::Competition;
    for (QLabel* l : {LbMGim, LbParti, LbMNota})
        l->setVisible(competition);
    LbMGim->setText(Texts::get(rankText::TeamsAreOf) + QLatin1Char(' ') + QString::number(s.OpcioNumGm) +
                    QLatin1Char(' ') + Texts::get(rankText::Gymnasts).left(3).toLower() + QLatin1Char('.'));
    LbParti->setText(Texts::get(rankText::CompetingCount) + QLatin1Char(' ') + QString::number(s.OpcioNumPar));
    LbMNota->setText(Texts::get(rankText::BestCount) + QLatin1Char(' ') + QString::number(s.OpcioNumNt) +
                     QLatin1Char(' ') + Texts::get(rankText::BestScores));
    captionValueMode();
    const QString t = fileWord(kind()), teams = Texts::get(rankText::Teams);
    LbClas->setText(s.IdiomaActual == 3 ? teams + QStringLiteral("  ") + t + QStringLiteral(" - ") + LbValor->text()
                                        : QLatin1Char(' ') + t + QLatin1Char(' ') + teams + QStringLiteral(" - ") +
                                              LbValor->text());
    penaltyAction->setToolTip(withoutAccessKey(Texts::get(rankText::Penalty)));
    penaltyAction->setVisible(competition);
    captionOrderAndHistory();
    currentRowChanged();
}

void Form16::setUp(Database& db)
{
    const ProgramState& s = state();
    list_.clearReference();
    list_.setValueMode(TeamRankingList::ValueMode::Results);
    list_.setOrderMode(kind() == FileKind::Competition ? 0 : kind() == FileKind::Query ? 1 : 2);
    // Every set-up offers the order again: the teams may have points by now.
    orderAction->setEnabled(true);
    // The team results of the selection, computed here before they are listed. Results that
    // could not be computed are still listed as stored (the window only reads them), and the
    // operator is told so once: on the window's opening, and again only after they have been
    // computed since.
    try {
        computeTeamResults(db, s, selection({BaseCondition::TeamComputation, {}}));
        teamsFailure_.reset();
        teamsFailureTold_ = false;
    } catch (const DbError& e) {
        if (!teamsFailureTold_)
            teamsFailure_ = e.message();
    }
    ++computations_;
    seenVersion_ = db.dataVersion();
}

std::optional<QString> Form16::takeUntoldFailure()
{
    std::optional<QString> failure;
    failure.swap(teamsFailure_);
    if (failure)
        teamsFailureTold_ = true;
    return failure;
}

void Form16::load(Database& db)
{
    const int members = std::max<int>(state().OpcioNumGm, 1);
    const Selection teams =
        selection({kind() == FileKind::Competition ? BaseCondition::Teams : BaseCondition::QueryTeams, {}});
    list_.load(db, teams, listOptions(), members);
    // In a query ranked by points where no team has points, the list goes by results.
    if (list_.orderMode() == 2 && list_.rowCount() > 0 && storedValueOrZero(list_.line(0).cells[3]) == 0) {
        list_.setOrderMode(1);
        orderAction->setEnabled(false);
        captionOrderAndHistory(); // the button names the order a press would give from here
        list_.load(db, teams, listOptions(), members);
    }
}

void Form16::refreshOnTick()
{
    // The team results are computed again only after another writer changed the file.
    if (db_ && db_->dataVersion() == seenVersion_)
        return;
    present();
}

void Form16::currentRowChanged()
{
    const int row = grid()->currentIndex().row();
    const bool team = row >= 0 && row < list_.rowCount() && list_.line(row).team;
    if (kind() == FileKind::Competition) {
        StFormat->actions().first()->setEnabled(team);
        penaltyAction->setEnabled(team && !list_.text(row, 7).isEmpty());
    } else {
        StFormat->actions().first()->setEnabled(team);
        historyAction->setEnabled(!team && row >= 0);
    }
}

void Form16::penalties()
{
    if (SgPen->isVisible()) {
        hideSubGrid();
        return;
    }
    const int row = grid()->currentIndex().row();
    if (row < 0 || !penaltyAction->isEnabled())
        return;
    const QString club = list_.text(row, 1).trimmed();
    // The sub-grid is captioned with the team's name over its deductions.
    GridColumn amount{QStringLiteral("VarPen"), QString(), twipsToPixels(970)};
    amount.alignment = Qt::AlignCenter;
    GridColumn description{QStringLiteral("descripcio"), Texts::get(rankText::TeamPenalty) + QLatin1Char(' ') + club,
                           twipsToPixels(5250)};
    showSubGrid(QStringLiteral("PenEquip"), {QStringLiteral("VarPen"), QStringLiteral("descripcio")},
                {QStringLiteral("Club = ? COLLATE UNOCASE"), {club}}, QStringLiteral("NumPen"), {amount, description},
                [](int, int column) {
                    return column == 0 ? QStringLiteral("RanTercerF") : QStringLiteral("NoNagreta");
                },
                {QStringLiteral("VarPen")});
}

GridCommand Form16::commandAt(int column) const { return teamClick(kind(), list_.orderMode(), column); }

RankingPrintRequest Form16::printRequest() const
{
    RankingPrintRequest r;
    r.kind = RankingPrintRequest::Teams;
    r.value = static_cast<int>(list_.valueMode());
    r.order = list_.orderMode() == 2 ? 1 : 0;
    r.reference = list_.referenceName();
    return r;
}

// --- The main window's hook ---

QWidget* createRankingWindow(RankingKind kind, int index, QWidget* parent)
{
    (void)parent; // the main window puts it in its area
    switch (kind) {
    case RankingKind::Apparatus: return new Form3(index);
    case RankingKind::Individual: return new Form4;
    case RankingKind::Team: return new Form16;
    }
    return nullptr;
}

} // namespace kta
