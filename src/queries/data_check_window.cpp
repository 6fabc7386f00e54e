/*
 * Shows the data check as an editable grid with its buttons. Typed cells first wait in the model's
 * pending_, for one row at a time, and go to QueryDataCheck::edit when the cursor leaves the row
 * or a button is pressed. The button handlers therefore call storeTyped before they touch the
 * check, since a reload of the model drops whatever is still pending. The check owns the rows and
 * the state of ChDades; the model's edited signal brings the tick box back in line with it after a
 * store.
 */
#include "queries/data_check_window.h"

#include "input/current_cell.h"
#include "input/every_press.h"
#include "input/grid_cursor.h"
#include "input/grid_leaving.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/failure_guard.h"
#include "common/texts.h"
#include "queries/queries_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

namespace kta {

namespace {

const QColor kDarkBlue(0, 0, 128);
const QColor kBand(255, 224, 192);

QString checkCaption() { return Texts::get(queryText::CorrectCaption); }

} // namespace

// --- DataCheckModel ---

DataCheckModel::DataCheckModel(QueryDataCheck& check, QObject* parent) : QAbstractTableModel(parent), check_(check)
{
    bands_ = check_.bands();
}

// Pending values are dropped, not stored, because their row number may mean another row once the
// check has read its table again. Callers store first if the typing is to be kept.
void DataCheckModel::reload()
{
    beginResetModel();
    pendingRow_ = -1;
    pending_.clear();
    bands_ = check_.bands();
    endResetModel();
}

int DataCheckModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : check_.rowCount(); }

int DataCheckModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : QueryDataCheck::Columns;
}

QVariant DataCheckModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool band = row < static_cast<int>(bands_.size()) && bands_[static_cast<size_t>(row)] % 2 == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The exclusion column gives no text, so the cell shows its tick alone.
        if (column == QueryDataCheck::Exclou)
            return {};
        return cell(row, column);
    case Qt::CheckStateRole:
        if (column == QueryDataCheck::Exclou)
            return check_.rows().value(row, column).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        return column == QueryDataCheck::Competicio ? QVariant(kDarkBlue) : QVariant();
    case Qt::BackgroundRole:
        return band ? QVariant(kBand) : QVariant();
    default:
        return {};
    }
}

QVariant DataCheckModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case QueryDataCheck::Competicio:
        return Texts::get(queryText::Competition);
    case QueryDataCheck::Name:
        return Texts::get(queryText::GymnastName);
    case QueryDataCheck::Licence:
        return Texts::get(queryText::Code);
    case QueryDataCheck::BirthDate: {
        const QString text = Texts::get(queryText::BirthDate);
        // Except in language 3, the caption is cut to ten characters plus a full stop, which keeps
        // the column narrow because its width follows the caption.
        return Texts::language() == 3 ? text : text.left(10) + QLatin1Char('.');
    }
    case QueryDataCheck::Category:
        return Texts::get(queryText::Category);
    case QueryDataCheck::Club:
        return Texts::get(queryText::Team);
    case QueryDataCheck::Fed:
        return Texts::get(queryText::Federation);
    default:
        return QString();
    }
}

// The range test relies on the enum order, in which Name to Fed stand together. The competition's
// name and number stay read-only.
Qt::ItemFlags DataCheckModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == QueryDataCheck::Exclou)
        f |= Qt::ItemIsUserCheckable;
    else if (index.column() >= QueryDataCheck::Name && index.column() <= QueryDataCheck::Fed)
        f |= Qt::ItemIsEditable;
    return f;
}

// Pending values are held in the form the row stores, so a pending birth date needs the same
// conversion for display as a stored one.
QString DataCheckModel::cell(int row, int column) const
{
    if (row == pendingRow_)
        if (const auto typed = pending_.find(column); typed != pending_.end())
            return QueryDataCheck::shownValue(column, typed->second);
    return check_.shown(row, column);
}

// A typed value is checked and kept as pending, and is not written yet; a tick is written at once.
// Both first store the pending row when they fall on a different one, so pending_ never mixes two
// rows.
bool DataCheckModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int row = index.row();
    const int column = index.column();
    // An edit that reaches another row stores the row typed into before.
    if (pendingRow_ >= 0 && row != pendingRow_ && !store())
        return false;
    if (column == QueryDataCheck::Exclou && role == Qt::CheckStateRole) {
        try {
            check_.edit(row, column, value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
        } catch (const DbError&) {
            reportFailure(QStringLiteral("DataCheckModel::setData"), FailureReport::TellUser);
        }
        emit dataChanged(index, index);
        emit edited();
        return true;
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    // The comparison uses the text as displayed, so opening and closing a birth date without a
    // change is no edit, even when the row keeps it as "yyyy-mm-dd".
    if (text == cell(row, column))
        return false;
    // A value that cannot be kept is told now, and its cell stays open on it.
    const std::optional<QString> kept = check_.accepted(row, column, text);
    if (!kept)
        return false;
    // Typing the stored value back withdraws the change. When the last one goes, pendingRow_
    // returns to -1: it is set only while pending_ holds something.
    if (*kept == check_.text(row, column))
        pending_.erase(column);
    else
        pending_[column] = *kept;
    pendingRow_ = pending_.empty() ? -1 : row;
    emit dataChanged(index, index);
    return true;
}

// The pending values are taken out before the first edit, because edit can open message boxes. A
// second call arriving while one is open finds no pending row and returns at once, so nothing is
// written twice.
bool DataCheckModel::store()
{
    if (pendingRow_ < 0)
        return true;
    const int row = pendingRow_;
    const std::map<int, QString> typed = std::exchange(pending_, {});
    pendingRow_ = -1;
    bool stored = true;
    try {
        // The map runs in column order, so a name goes before a licence: when both change, the
        // name is written under the old licence and the licence follows. edit stands before && so
        // that one refusal does not skip the remaining columns.
        for (const auto& [column, text] : typed)
            stored = check_.edit(row, column, text) && stored;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("DataCheckModel::store"), FailureReport::TellUser);
    }
    // A licence corrected moves its row into the band of the licence it now shares, and the rows
    // after it follow.
    bands_ = check_.bands();
    emit dataChanged(index(0, 0), index(rowCount() - 1, QueryDataCheck::Columns - 1));
    emit edited();
    return stored;
}

// Nothing pending has reached the check, so forgetting it is enough to bring the stored values
// back into view. False means there was nothing to drop.
bool DataCheckModel::giveUp()
{
    if (pendingRow_ < 0)
        return false;
    const int row = std::exchange(pendingRow_, -1);
    pending_.clear();
    emit dataChanged(index(row, 0), index(row, QueryDataCheck::Columns - 1));
    return true;
}

// --- DataCheckDelegate ---

QWidget* DataCheckDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->installEventFilter(const_cast<DataCheckDelegate*>(this));
    return editor;
}

// The apostrophe key is replaced while typing, so the user sees the character that will be kept;
// returning true stops the original key from being inserted too. Pasted text does not pass here
// and is converted in accepted.
bool DataCheckDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String("'")) {
            if (auto* line = qobject_cast<QLineEdit*>(watched)) {
                line->insert(QString(QChar(0x00B4)));
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// --- ConsulControl ---

ConsulControl::ConsulControl(Database& work, const QStringList& competitions, bool subTeams, QWidget* parent)
    : QDialog(parent), check_(work, competitions, subTeams), model_(check_)
{
    setObjectName(QStringLiteral("ConsulControl"));
    // The title bar has no close button, so the way out is BtSortir, whose handler gives the
    // missing licences.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(checkCaption() + QLatin1Char(' ') + Texts::get(queryText::Query));
    SgGim_ = new QTableView(this);
    SgGim_->setObjectName(QStringLiteral("SgGim"));
    frameCurrentCell(SgGim_);
    // setModel gives the view a new selection model, so the model has to be set before the
    // connection to selectionModel() below.
    SgGim_->setModel(&model_);
    SgGim_->setItemDelegate(new DataCheckDelegate(SgGim_));
    clickedTicksTakeCursor(SgGim_);
    everyTickPressCounts(SgGim_); // each quick press on an exclusion tick turns it
    SgGim_->verticalHeader()->setDefaultSectionSize(SgGim_->fontMetrics().height() + 6);
    const int widths[QueryDataCheck::Columns] = {133, 33, 161, 50, 67, 87, 113, 57, 0};
    // A column is at least as wide as its caption (bold on the current column) and a date.
    QFont bold = SgGim_->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics captions(bold);
    const int margin = 2 * SgGim_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    int total = SgGim_->verticalHeader()->sizeHint().width() + 24;
    for (int c = 0; c < QueryDataCheck::Columns; ++c) {
        int width = widths[c];
        if (width > 0) {
            // The widths above are minimums: with a caption of 140 pixels and a margin of 12, a
            // column listed as 133 becomes 152. A width of 0 is left alone, for the hidden column.
            width = std::max(width, captions.horizontalAdvance(model_.headerData(c, Qt::Horizontal).toString()) + margin);
            if (c == QueryDataCheck::BirthDate)
                width = std::max(width, SgGim_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + margin);
        }
        SgGim_->setColumnWidth(c, width);
        total += width;
    }
    SgGim_->setColumnHidden(QueryDataCheck::IdCompe, true);
    SgGim_->setMinimumSize(total, 380);
    skipColumn(SgGim_, QueryDataCheck::Competicio, QueryDataCheck::Name);
    // A row typed into is stored as the cursor leaves it.
    connect(SgGim_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // When no cell is current the row is -1, which also counts as leaving the row.
                if (model_.pendingRow() >= 0 && current.row() != model_.pendingRow())
                    model_.store();
            });

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this, QDialog could take Enter in the grid as a press of one of the buttons.
        b->setAutoDefault(false);
        return b;
    };
    BtControl_ = button("BtControl", checkCaption());
    BtExclou_ = button("BtExclou", Texts::get(queryText::ExcludeAll));
    BtRefreah_ = button("BtRefreah", Texts::get(queryText::Refresh));
    BtSortir_ = button("BtSortir", Texts::get(queryText::Continue));
    ChDades_ = new QCheckBox(Texts::get(queryText::Modify) + QLatin1Char(' ') + Texts::get(queryText::Competitions), this);
    ChDades_->setObjectName(QStringLiteral("ChDades"));
    // Room for the row counter is reserved now, so the button need not grow while the check runs.
    BtControl_->setMinimumWidth(BtControl_->fontMetrics().horizontalAdvance(checkCaption() + QStringLiteral(" 0000/0000")) + 16);

    auto* row = new QHBoxLayout;
    row->addWidget(BtControl_);
    row->addWidget(BtExclou_);
    row->addWidget(BtRefreah_);
    row->addWidget(ChDades_);
    row->addStretch();
    row->addWidget(BtSortir_);
    auto* all = new QVBoxLayout(this);
    all->addWidget(SgGim_, 1);
    all->addLayout(row);
    // The keys walk the controls as they stand: the grid, then the row below it from the left.
    QWidget::setTabOrder(BtRefreah_, ChDades_);
    QWidget::setTabOrder(ChDades_, BtSortir_);

    connect(BtControl_, &QPushButton::clicked, this, &ConsulControl::BtControl_Click);
    connect(BtExclou_, &QPushButton::clicked, this, &ConsulControl::BtExclou_Click);
    connect(BtRefreah_, &QPushButton::clicked, this, &ConsulControl::BtRefreah_Click);
    connect(BtSortir_, &QPushButton::clicked, this, &ConsulControl::BtSortir_Click);
    connect(ChDades_, &QCheckBox::toggled, this, [this](bool on) {
        // The row typed into is stored as the box stood when it was typed.
        storeTyped();
        check_.setChDades(on);
        // Storing the row emits edited, and that handler sets the box back to the check's former
        // state. The new state is therefore set again here, with signals blocked so that toggled
        // does not run a second time.
        const QSignalBlocker quiet(ChDades_);
        ChDades_->setChecked(on);
        SgGim_->setFocus();
    });
    // A first warning cancelled unticks the box.
    connect(&model_, &DataCheckModel::edited, this, [this] {
        // Blocked signals keep this correction from counting as a click by the user, which would
        // store the row and reset the warnings.
        if (ChDades_->isChecked() != check_.ChDades) {
            const QSignalBlocker quiet(ChDades_);
            ChDades_->setChecked(check_.ChDades);
        }
    });
    goTo(0, QueryDataCheck::Name);
    fixDialogSize(this);
    placeDialog(this);
}

// Plain Esc drops the typed row and goes no further. QDialog would otherwise close the window on
// it, and the licences given on leaving would be missed.
void ConsulControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        model_.giveUp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The order matters: the open editor first hands its text to the model, and only then can the
// model store the whole row.
void ConsulControl::storeTyped()
{
    commitTyping(this);
    model_.store();
}

// An empty grid has no valid row to clamp to, so it is left before the bounds are built; otherwise
// a row past the end becomes the last one.
void ConsulControl::goTo(int row, int column)
{
    if (model_.rowCount() == 0)
        return;
    SgGim_->setCurrentIndex(model_.index(qBound(0, row, model_.rowCount() - 1), column));
    SgGim_->setFocus();
}

void ConsulControl::BtControl_Click()
{
    storeTyped();
    // Held in an optional so that the busy cursor can be ended early, before an error message or
    // the move to the cell found.
    std::optional<BusyCursor> busy(std::in_place);
    // The grid and the button follow each row visited, so that a message comes over its row; past
    // the last row, the rows read again are shown before the closing message.
    QueryDataCheck::Follower follower;
    // The current column is kept while the rows go by. The counter starts from 1: row index 4 of
    // 120 shows as 5/120.
    follower.visiting = [this](int row) {
        const QModelIndex at = SgGim_->currentIndex();
        SgGim_->setCurrentIndex(model_.index(row, at.isValid() ? at.column() : int(QueryDataCheck::Name)));
        BtControl_->setText(checkCaption() + QLatin1Char(' ') + QString::number(row + 1) + QLatin1Char('/') +
                            QString::number(model_.rowCount()));
    };
    // The check has just read its rows again, so the model must be reset before anything more is
    // drawn from it.
    follower.restarted = [this] {
        BtControl_->setText(checkCaption());
        model_.reload();
    };
    QueryDataCheck::Step step;
    try {
        // If this fails, step keeps its defaults and the cursor goes to the first row's name.
        step = check_.BuscarErrors(follower);
    } catch (const DbError&) {
        busy.reset();
        reportFailure(QStringLiteral("ConsulControl::BtControl_Click"), FailureReport::TellUser);
    }
    busy.reset();
    goTo(step.row, step.column);
}

// The check has already refreshed itself here; BtRefreah_Click follows because the model, the
// counter and the cursor must be renewed too. The caption offers the opposite of the present
// state.
void ConsulControl::BtExclou_Click()
{
    storeTyped();
    try {
        check_.BtExclou();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ConsulControl::BtExclou_Click"), FailureReport::TellUser);
    }
    BtExclou_->setText(Texts::get(check_.allExcluded() ? queryText::ExcludeNone : queryText::ExcludeAll));
    BtRefreah_Click();
}

void ConsulControl::BtRefreah_Click()
{
    storeTyped();
    try {
        check_.refresh();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ConsulControl::BtRefreah_Click"), FailureReport::LogOnly);
    }
    // The model is reset even after a failed refresh, so that it matches whatever rows the check
    // now holds.
    model_.reload();
    BtControl_->setText(checkCaption());
    goTo(0, QueryDataCheck::Name);
}

void ConsulControl::BtSortir_Click()
{
    if (closed_)
        return;
    // A cell being typed, and its row, are stored first.
    storeTyped();
    try {
        check_.close();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ConsulControl::BtSortir_Click"), FailureReport::TellUser);
    }
    // Set after a failure as well: the user has been told, and the window closes all the same.
    // Later calls return at the top.
    closed_ = true;
    QDialog::accept();
}

} // namespace kta
