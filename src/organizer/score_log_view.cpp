#include "organizer/score_log_view.h"

#include "input/ignored_typing.h"
#include "input/list_choice.h"
#include "common/program_state.h"
#include "common/row_list_model.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "scoring/organizer_captions.h"
#include "organizer/entry_texts.h"
#include "organizer/organizer_window.h"
#include "scoring/score_desk.h"
#include "scoring/score_log.h"
#include "common/failure_guard.h"

#include <QAction>
#include <QDockWidget>
#include <QFrame>
#include <QMouseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace kta {

namespace {

const QString List = QStringLiteral("LlistatCompe");

enum LogColumn { LNumCon, LSub, LRot, LVeri, LNum, LNom, LCategoria, LClub, LAparell, LTotal, LTotal2, LControl };

QList<GridColumn> logColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    auto col = [](const char* field, const QString& caption, int width, Qt::Alignment a) {
        GridColumn c;
        c.field = QString::fromLatin1(field);
        c.caption = caption;
        c.width = width;
        c.alignment = a;
        c.readOnly = true;
        return c;
    };
    const QStringList h = scoreLogHeadings();
    QList<GridColumn> cols{
        col("NumCon", h.value(0), 70, right),     col("Subdivisio", h.value(1), 40, centre),
        col("Rotacio", h.value(2), 40, centre),   col("Veri", h.value(3), 60, centre),
        col("Num", h.value(4), 50, right),        col("Nom", h.value(5), 220, left),
        col("Categoria", h.value(6), 120, left),  col("Club", h.value(7), 140, left),
        col("Aparell", h.value(8), 70, centre),   col("TOTAL", h.value(9), 80, right),
        col("TOTAL2", h.value(10), 80, right),    col("Control", QString(), 0, right),
    };
    cols[LControl].visible = false;
    return cols;
}

// Heights in twips: the bar, the log's usual height (the 2000 the list gives up, less the bar
// and the gap above the status panels) and the nearest the bar comes to the list's top or to
// the log's bottom.
constexpr int BarTwips = 105;
constexpr int LogTwips = 2000 - 100 - BarTwips;
constexpr int DragMarginTwips = 1500;

// The bar above the log. The dock lays its title bar out by the bar's size hint: without one it
// would give the bar no room, the log would lie over it, and no press would ever reach it.
class LogBar : public QFrame {
public:
    using QFrame::QFrame;
    QSize sizeHint() const override { return {0, minimumHeight()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

std::optional<int> draggedLogHeight(int newBarTop, int barTop, int logHeight, int listTop, int logBottom, int margin)
{
    if (newBarTop - listTop <= margin || logBottom - newBarTop <= margin)
        return std::nullopt;
    return logHeight + barTop - newBarTop;
}

ScoreLogView::ScoreLogView(Form2& window, EntryArea* entry) : QObject(&window), window_(window), entry_(entry)
{
    dock_ = new QDockWidget(&window);
    dock_->setObjectName(QStringLiteral("DtRot"));
    dock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // The bar above the log: dragged up or down, it shares the height between list and log.
    bar_ = new LogBar(dock_);
    bar_->setObjectName(QStringLiteral("PnRot"));
    bar_->setFixedHeight(std::max(4, twipsToPixels(BarTwips)));
    bar_->setFrameShape(QFrame::Panel);
    bar_->setFrameShadow(QFrame::Raised);
    bar_->setCursor(Qt::SizeVerCursor);
    bar_->installEventFilter(this);
    dock_->setTitleBarWidget(bar_);
    view_ = new QTableView(dock_);
    view_->setObjectName(QStringLiteral("SgRot"));
    model_ = new RowListModel(logColumns(), view_);
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const GridColumn& g = model_->gridColumns().at(c);
        view_->setColumnHidden(c, !g.visible);
        if (g.width > 0)
            view_->setColumnWidth(c, g.width);
    }
    fitCaptions();
    restoreHeight();
    view_->installEventFilter(this);
    // The log's keys are Insert, Enter, Space and "+": any other character typed there (a number
    // meant for the number box) neither looks a row up nor moves its cursor.
    ignoreTyping(view_, {}, QStringLiteral("+"));
    // A double click or Space turns the check mark over (Enter calls the performance back).
    onConfirm(view_, [this](const QModelIndex& i) { toggleCheck(i.row()); }, {Qt::Key_Space});
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { styleCurrentRow(); });
    GridStyles& st = model_->styles();
    const QColor grey(192, 192, 192);
    st.define(QStringLiteral("ColBlau"), {QColor(0, 0, 255), grey, true, {}});
    st.define(QStringLiteral("ColVermell"), {QColor(255, 0, 0), grey, true, {}});
    st.define(QStringLiteral("ColGrisNegreta"), {{}, grey, true, {}});
    st.define(QStringLiteral("ColGrisNoNegreta"), {{}, grey, false, {}});
    st.define(QStringLiteral("ColNegra"), {QColor(Qt::black), QColor(Qt::white), false, {}});
    dock_->setWidget(view_);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock_);
    connect(&window, &Form2::listLayoutApplied, this, &ScoreLogView::restoreHeight);
    dock_->hide();
}

void ScoreLogView::refresh()
{
    if (!shown_)
        return;
    const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : 0;
    model_->load(window_.competition(), scoreLogQuery());
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), LNum));
    styleCurrentRow();
}

void ScoreLogView::setShown(bool shown)
{
    shown_ = shown;
    if (QAction* a = window_.menuItem(QStringLiteral("MnuOpcionsRot")))
        a->setChecked(shown);
    Settings::setBool(List, QStringLiteral("RegistreNotes"), shown);
    // Performances validated while the log was hidden get their numbers now.
    if (shown)
        numberAndGoToFirst();
    dock_->setVisible(shown);
    // The entry panel reads the log's choice: a validation numbers its performance while shown.
    if (entry_)
        entry_->stationChanged();
}

void ScoreLogView::numberAndGoToFirst()
{
    try {
        ActualitzarRegistreNotes(window_.competition());
    } catch (const DbError&) {
        // shown without their numbers; the next time tries again
        reportFailure(QStringLiteral("ActualitzarRegistreNotes"), FailureReport::LogOnly);
    }
    refresh();
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(0, LNum));
    styleCurrentRow();
}

void ScoreLogView::renumber()
{
    if (shown_)
        numberAndGoToFirst();
}

void ScoreLogView::takeFocus()
{
    view_->setFocus(Qt::OtherFocusReason);
    const QModelIndex at = view_->currentIndex();
    if (at.isValid() && at.row() + 1 < model_->rowCount()) {
        view_->setCurrentIndex(model_->index(at.row() + 1, at.column()));
        view_->setCurrentIndex(at);
    }
    styleCurrentRow();
}

void ScoreLogView::menuChosen(bool shown)
{
    setShown(shown);
    if (entry_ && entry_->scorePanelShown()) {
        // The normal layout, the log shown only while its item is ticked; a log shown takes
        // the focus, else the number box has it.
        window_.MinimitzarLlistat();
        if (shown_)
            takeFocus();
        return;
    }
    // The maximised list gives the focus to the number box where it shows, else keeps it.
    window_.MaximitzarLlistat();
}

void ScoreLogView::activate(bool orderAndJury)
{
    QAction* item = window_.menuItem(QStringLiteral("MnuOpcionsRot"));
    const QString stored = Settings::get(List, QStringLiteral("RegistreNotes"));
    if (!orderAndJury) {
        shown_ = false;
        dock_->hide();
        if (item) {
            item->setChecked(false);
            item->setEnabled(false);
        }
        return;
    }
    if (stored.isEmpty())
        return;
    if (item)
        item->setEnabled(true);
    const bool on = boolFromText(stored);
    if (on != shown_ || on)
        setShown(on);
}

void ScoreLogView::scoreValidated()
{
    if (!shown_)
        return;
    refresh();
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(0, LNum));
    styleCurrentRow();
}

void ScoreLogView::toggleCheck(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    try {
        toggleVeri(window_.competition(), model_->value(row, LNum).toLongLong(), model_->value(row, LAparell).toInt(),
                   model_->value(row, QStringLiteral("OrdrePas")).toLongLong());
    } catch (const DbError&) {
        return; // the mark stays as it was
    }
    refresh();
}

void ScoreLogView::callBack(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    const QString number = model_->value(row, LNum).toString();
    const int column = listColumnOf(model_->value(row, LAparell).toInt());
    window_.ColumnaAparell = column;
    if (entry_)
        entry_->callBack(number, column);
    view_->setFocus();
}

void ScoreLogView::restoreHeight()
{
    if (!dragging_) {
        view_->setFixedHeight(twipsToPixels(LogTwips));
        heightDragged_ = false;
    }
}

bool ScoreLogView::barMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Where the drag starts: each move is measured from there, the window laying the list
        // and the log out again only after the moves already waiting.
        dragging_ = true;
        grabbedAt_ = qRound(mouse->globalPosition().y());
        grabbedBarTop_ = bar_->mapTo(&window_, QPoint(0, 0)).y();
        grabbedLogHeight_ = view_->height();
        bar_->setFrameShadow(QFrame::Sunken);
        return true;
    case QEvent::MouseMove: {
        if (!dragging_ || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const int y = grabbedBarTop_ + qRound(mouse->globalPosition().y()) - grabbedAt_;
        const int listTop = window_.SgGim()->mapTo(&window_, QPoint(0, 0)).y();
        const int logBottom = grabbedBarTop_ + bar_->height() + grabbedLogHeight_;
        if (const auto h = draggedLogHeight(y, grabbedBarTop_, grabbedLogHeight_, listTop, logBottom,
                                            twipsToPixels(DragMarginTwips))) {
            view_->setFixedHeight(*h);
            heightDragged_ = true;
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dragging_)
            return false;
        dragging_ = false;
        bar_->setFrameShadow(QFrame::Raised);
        if (entry_ && entry_->numberBoxShown())
            entry_->focusNumberBox();
        return true;
    default:
        return false;
    }
}

bool ScoreLogView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bar_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                            event->type() == QEvent::MouseButtonRelease))
        return barMouse(event) || QObject::eventFilter(watched, event);
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = view_->currentIndex().row();
        if (key->key() == Qt::Key_Insert && entry_) {
            entry_->focusFirstScoreBox();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            callBack(row);
            return true;
        }
        if (key->text() == QLatin1String("+") && entry_) {
            entry_->focusNumberBox();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ScoreLogView::styleCurrentRow()
{
    GridStyles& st = model_->styles();
    st.clearRowsAndCells();
    const int current = view_->currentIndex().row();
    for (int r = 0; r < model_->rowCount(); ++r)
        st.setRow(r, QStringLiteral("ColNegra"));
    if (current >= 0 && current < model_->rowCount()) {
        for (int c = 0; c < model_->columnCount(); ++c) {
            QString name = QStringLiteral("ColGrisNoNegreta");
            if (c == LNumCon)
                name = QStringLiteral("ColBlau");
            else if (c == LNum || c == LNom)
                name = QStringLiteral("ColGrisNegreta");
            else if (c == LTotal || c == LTotal2)
                name = QStringLiteral("ColVermell");
            st.setCell(current, c, name);
        }
        const auto [first, second] = scoreLogCaptions(model_->value(current, LAparell).toString());
        model_->setColumnCaption(LTotal, first);
        model_->setColumnCaption(LTotal2, second);
        fitCaptions();
    }
    if (model_->rowCount() > 0)
        emit model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
}

void ScoreLogView::fitCaptions()
{
    QHeaderView* header = view_->horizontalHeader();
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!view_->isColumnHidden(c))
            view_->setColumnWidth(c, std::max(view_->columnWidth(c), header->sectionSizeHint(c)));
}

} // namespace kta
