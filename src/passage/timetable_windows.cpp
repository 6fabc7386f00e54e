#include "passage/timetable_windows.h"

#include "input/cell_lists.h"
#include "input/list_only.h"
#include "input/cell_refusal.h"
#include "input/activation_step.h"
#include "input/current_cell.h"
#include "input/grid_cursor.h"
#include "input/grid_leaving.h"
#include "input/list_choice.h"
#include "app/toolbar_pictures.h"
#include "input/typing.h"

#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "common/texts.h"
#include "common/units.h"
#include "passage/order_editor.h"
#include "passage/captions.h"
#include "passage/passage_texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kta {

namespace {

QString t(int n)
{
    return Texts::get(n);
}

QString afterDot(const QString& text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot >= 0 ? text.mid(dot + 1) : text;
}

bool isMinutesField(const QString& f)
{
    return f == QLatin1String("Desfile") || f == QLatin1String("HE") || f == QLatin1String("Premis");
}

// The minutes a minutes column's list offers: the warm-up 0 to 20, the parade and the awards
// 0, 5 ... 55.
QList<int> offeredMinutes(const QString& field)
{
    return field == QLatin1String("HE") ? timetable::warmUpMinutes() : timetable::paradeMinutes();
}

} // namespace

// --- Drop-downs ---

namespace {

QString fieldOf(const QModelIndex& index)
{
    return index.model()->headerData(index.column(), Qt::Horizontal, FieldRole).toString();
}

// A stored value as the schedule shows it, with its unit.
QString shownValue(const QString& field, const QString& stored)
{
    if (isMinutesField(field))
        return timetable::minutesText(stored);
    if (field == QLatin1String("Timing"))
        return timetable::timingText(stored);
    return stored;
}

// What a minutes or timing box holds, in its stored form; nothing when it is no such value.
std::optional<QString> storedValue(const QString& field, const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    if (isMinutesField(field)) {
        // Only a value of the column's list is taken, typed as picked.
        const std::optional<int> m = timetable::typedMinutes(text, offeredMinutes(field));
        return m ? std::optional<QString>(QString::number(*m)) : std::nullopt;
    }
    return timetable::typedTiming(text);
}

const char* const FieldProperty = "scheduleField";
const char* const TypedProperty = "scheduleTyped";
const char* const ClickedProperty = "scheduleClicked";

} // namespace

QStringList ScheduleDelegate::valuesOf(const QString& field)
{
    QStringList values;
    if (isMinutesField(field)) {
        for (int m : offeredMinutes(field))
            values << QString::number(m);
    } else if (field == QLatin1String("Timing")) {
        values = timetable::timingValues();
    }
    return values;
}

QWidget* ScheduleDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString field = fieldOf(index);
    const QStringList values = valuesOf(field);
    if (values.isEmpty()) {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(5);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("([0-9]{1,4}|[0-9]{1,2}[:.,][0-9]{0,2})?")), edit));
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            QString t = text;
            t.replace(QLatin1Char(','), QLatin1Char(':')).replace(QLatin1Char('.'), QLatin1Char(':'));
            if (t != text)
                edit->setText(t);
        });
        return edit;
    }
    Q_UNUSED(option);
    // The values offered with their units; a value can be typed too (checked when it is left).
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    // One centred column of minutes under its caption, on pale yellow; the list shows its values
    // whole, wider than the cell when their units need it.
    cellLists::showInColumns(box, {{t(ptx::Minutes), Qt::AlignCenter, QColor(255, 255, 192), {}}});
    for (const QString& v : values)
        cellLists::addEntry(box, {shownValue(field, v)}, v);
    box->setProperty(FieldProperty, field);
    // Only a click drops the list down; a key (or what an input method sends) is the value typed.
    box->setProperty(ClickedProperty, openedByClick_);
    openedByClick_ = false;
    cellLists::passTabs(box);
    // Dropped down, the list's entry is picked with the arrows and Enter: a digit looks none up.
    pickFromDroppedListOnly(box);
    // A value picked from the dropped list is stored at once, the row with it.
    cellLists::storeEachPick(box, const_cast<ScheduleDelegate*>(this));
    return box;
}

void ScheduleDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString value = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        cellLists::showText(box, value.trimmed().isEmpty() ? QString() : shownValue(fieldOf(index), value));
        box->lineEdit()->selectAll();
        // Opened by a click, the list drops down; opened by a key, the key is the value typed.
        QTimer::singleShot(0, box, [box] {
            if (box->property(ClickedProperty).toBool() && !box->property(TypedProperty).toBool()
                && !cellRefusal::reopened(box))
                box->showPopup();
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(value.trimmed());
    }
}

void ScheduleDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString value;
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (cellRefusal::pending(box))
            return;
        const std::optional<QString> stored = storedValue(fieldOf(index), box->currentText());
        if (!stored) {
            // Left with what is no such value (a click elsewhere): the cell keeps its value.
            refuse(box, index);
            return;
        }
        value = *stored;
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        value = edit->text();
    }
    if (!model->setData(index, value, Qt::EditRole))
        return;
    // A 0 taken from a minutes list empties the cell and stores the row at once.
    auto* rows = qobject_cast<RowTableModel*>(model);
    if (rows && isMinutesField(fieldOf(index)) && value.trimmed() == QLatin1String("0"))
        rows->postRow(index.row());
}

void ScheduleDelegate::refuse(QWidget* box, const QModelIndex& index)
{
    // What is no number of minutes is told so; a number its list does not offer is told with the
    // values the list offers.
    const QString field = box->property(FieldProperty).toString();
    const QString typed = cellRefusal::editorText(box).trimmed();
    int text = ptx::NotTiming;
    if (isMinutesField(field) && !timetable::minutesNumber(typed))
        text = ptx::NotMinutes;
    else if (isMinutesField(field))
        text = field == QLatin1String("HE") ? ptx::NotWarmUpMinutes : ptx::NotFiveMinutes;
    cellRefusal::refuse(box, index, Texts::get(ptx::ControlData), Texts::get(text).arg(typed));
}

QString ScheduleDelegate::shownText(const QModelIndex& index)
{
    const QString value = index.data(Qt::DisplayRole).toString();
    return value.trimmed().isEmpty() ? value : shownValue(fieldOf(index), value);
}

void ScheduleDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(index);
}

bool ScheduleDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // The view hands the delegate the event that opens an editor before it opens it.
    const QEvent::Type type = event ? event->type() : QEvent::None;
    openedByClick_ = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                     || type == QEvent::MouseButtonDblClick;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool ScheduleDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The start time's cell takes no Enter: the time typed waits there for Tab, an arrow or a
    // click to leave it, and Escape gives it up.
    if (qobject_cast<QLineEdit*>(watched) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box || event->type() != QEvent::KeyPress || !box->property(FieldProperty).isValid())
        return QStyledItemDelegate::eventFilter(watched, event);
    box->setProperty(TypedProperty, true);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool leaving = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab ||
                         key->key() == Qt::Key_Backtab;
    if (leaving && cellRefusal::pending(box))
        return true;
    const QString field = box->property(FieldProperty).toString();
    if (!leaving || box->view()->isVisible() || storedValue(field, box->currentText()))
        return QStyledItemDelegate::eventFilter(watched, event);
    // Refused where it was typed: the box stays open on it for correction.
    refuse(box, QModelIndex());
    return true;
}

// --- Horari ---

Horari::Horari(Database& db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("Horari"));
    setWindowTitle(t(ptx::Schedule));
    try {
        const std::optional<bool> aligned = alignSchedule(db_);
        hasOrder_ = aligned.has_value();
        NoSubDivisio = aligned.value_or(false);
    } catch (const DbError& e) {
        qWarning() << "schedule:" << e.message();
    }
    auto* layout = new QVBoxLayout(this);
    auto column = [](const QString& field, const QString& caption, int twips) {
        GridColumn c;
        c.field = field;
        c.caption = caption;
        c.width = twipsToPixels(twips);
        c.alignment = Qt::AlignCenter;
        c.emptyAsNull = false;
        return c;
    };
    QList<GridColumn> columns;
    const bool wide = NoSubDivisio;
    if (!NoSubDivisio) {
        GridColumn sub = column(QStringLiteral("Subdivisio"), t(ptx::Subdivision), 1460);
        sub.readOnly = true;
        columns << sub;
    }
    columns << column(QStringLiteral("Desfile"), t(ptx::Parade), wide ? 1250 : 1000)
            << column(QStringLiteral("HE"), afterDot(t(ptx::WarmUpHour)), wide ? 1250 : 1000)
            << column(QStringLiteral("HC"), t(ptx::CompetitionHour), wide ? 1920 : 1430)
            << column(QStringLiteral("Timing"), QStringLiteral("Timing"), wide ? 1250 : 1000)
            << column(QStringLiteral("Premis"), t(ptx::Awards), wide ? 1250 : 1000);
    model_ = new RowTableModel(db_, QStringLiteral("Horari"), columns, this);
    model_->setOrder(NoSubDivisio ? QStringLiteral("Rotacio, HE DESC, HC DESC") : QStringLiteral("Subdivisio"));
    model_->setCellCheck([this](CellEdit& edit) {
        const QString v = edit.value.toString();
        if (edit.field == QLatin1String("HC")) {
            edit.value = timetable::normaliseTypedTime(v);
        } else if (isMinutesField(edit.field) && v.trimmed() == QLatin1String("0")) {
            edit.value = emptyText();
        }
    });
    model_->styles().define(QStringLiteral("Row1"), CellStyle{QColor(0, 0, 255), QColor(224, 224, 224), true, {}});
    model_->styles().define(QStringLiteral("Row2"), CellStyle{{}, QColor(255, 255, 192), {}, {}});
    model_->styles().setColumn(model_->columnOf(QStringLiteral("HC")), QStringLiteral("Row2"));
    if (!NoSubDivisio)
        model_->styles().setColumn(0, QStringLiteral("Row1"));
    model_->select();

    SgAuto = new QTableView(this);
    SgAuto->setObjectName(QStringLiteral("SgAuto"));
    frameCurrentCell(SgAuto);
    SgAuto->setModel(model_);
    // The row being typed is stored as the cursor leaves it.
    cursor_ = new RowCursor(*model_, this);
    SgAuto->setSelectionModel(cursor_->selectionModel());
    SgAuto->installEventFilter(this);
    escapeKeepsWindowOpen(this);
    SgAuto->setItemDelegate(new ScheduleDelegate(SgAuto));
    SgAuto->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    typingAfterClickOpensCell(SgAuto);
    // Each column keeps its width unless its header or its values with their units need more
    // (the warm-up header does in several languages).
    int width = 0;
    for (int c = 0; c < columns.size(); ++c) {
        const QString& field = columns[c].field;
        const QString widest = field == QLatin1String("Timing") ? timetable::timingText(QStringLiteral("6'50"))
                               : isMinutesField(field)        ? timetable::minutesText(QStringLiteral("55"))
                                                              : QString();
        const int values = widest.isEmpty() ? 0 : SgAuto->fontMetrics().horizontalAdvance(widest) + 2 * twipsToPixels(120);
        const int w = std::max({columns[c].width, SgAuto->horizontalHeader()->sectionSizeHint(c), values});
        SgAuto->setColumnWidth(c, w);
        width += w;
    }
    SgAuto->verticalHeader()->hide();
    QList<int> lists;
    for (int c = 0; c < columns.size(); ++c)
        if (!ScheduleDelegate::valuesOf(columns[c].field).isEmpty())
            lists << c;
    cellLists::dropsDown(SgAuto, lists);
    layout->addWidget(SgAuto);
    if (!NoSubDivisio)
        skipColumn(SgAuto, 0, 1);
    auto* hint = new QHBoxLayout;
    hint->addWidget(new QLabel(t(ptx::FormatLabel), this));
    hint->addWidget(new QLabel(t(ptx::CompetitionHour) + QStringLiteral(" : 9:30 ... 17:30  (No 9:30AM ... 5:30PM)"), this));
    hint->addStretch();
    auto* BtSortir = new QPushButton(t(ptx::Close), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);
    // Each time the window becomes active the grid takes the focus. The rows are read again as
    // the window shows (showEvent), not at each return to it: a row being typed stays as typed.
    onEveryActivation(this, [this] { SgAuto->setFocus(Qt::ActiveWindowFocusReason); });
    hint->addWidget(BtSortir);
    layout->addLayout(hint);
    resize(width + twipsToPixels(600), twipsToPixels(4000));
    placeDialog(this);
}

int Horari::exec()
{
    if (!hasOrder_)
        return QDialog::Rejected;
    return QDialog::exec();
}

void Horari::done(int result)
{
    if (!endTyping(this))
        return;
    model_->postAll();
    QDialog::done(result);
}

bool Horari::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != SgAuto || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex at = SgAuto->currentIndex();
    if (!at.isValid())
        return false;
    const QString field = fieldOf(at);
    const bool listed = !ScheduleDelegate::valuesOf(field).isEmpty();
    // Backspace on a closed cell erases from it as from an open one: a list's value goes whole
    // (the row is stored as it is left, and Escape gives it back), the start time opens with its
    // last character taken off, ready for the one typed next.
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (key->key() == Qt::Key_Backspace && plain && !SgAuto->indexWidget(at)) {
        if (listed) {
            model_->setData(at, emptyText());
            return true;
        }
        if (field == QLatin1String("HC")) {
            SgAuto->edit(at);
            if (auto* line = qobject_cast<QLineEdit*>(SgAuto->indexWidget(at))) {
                line->end(false);
                line->backspace();
            }
            return true;
        }
    }
    if (field == QLatin1String("HC"))
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A list's cell takes its value from the list, or from the minutes typed: a digit opens it;
    // any other character is refused.
    if (!listed || !isTypingKey(key) || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return false;
    return key->text().isEmpty() || !key->text().at(0).isDigit();
}

void Horari::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    model_->refresh();
    SgAuto->setFocus();
}

// --- InfoOrdre ---

namespace {

constexpr int nodePictureSize = 16;

// The picture of a node of the timing tree: the parade, warm-up and awards nodes have their
// own, a list node the picture of its apparatus or rest, the others a blank one so that the
// columns of the node texts stay in line.
QIcon nodePicture(const TimingNode& n)
{
    static const char* const lists[] = {"vault", "bars", "beam", "floor", "rest1", "rest2"};
    const QChar kind = n.key.isEmpty() ? QChar() : n.key.at(0);
    if (n.key.size() > 1 && n.key.at(1).isDigit()) {
        if (kind == QLatin1Char('D'))
            return picture(QStringLiteral("parade"));
        if (kind == QLatin1Char('E'))
            return picture(QStringLiteral("warmup"));
        if (kind == QLatin1Char('P'))
            return picture(QStringLiteral("awards"));
        if (kind == QLatin1Char('A') && n.list >= 1 && n.list <= 6)
            return picture(QLatin1String(lists[n.list - 1]));
    }
    QPixmap blank(nodePictureSize, nodePictureSize);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

} // namespace

InfoOrdre::InfoOrdre(OrderEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setObjectName(QStringLiteral("InfoOrdre"));
    setWindowTitle(QStringLiteral("Timing"));
    auto* layout = new QVBoxLayout(this);
    auto* TbGrup = new QToolBar(this);
    TbGrup->setObjectName(QStringLiteral("TbGrup"));
    TbGrup->setToolButtonStyle(Qt::ToolButtonIconOnly);
    TbGrup->setIconSize(QSize(24, 24));
    QAction* go = TbGrup->addAction(picture(QStringLiteral("goto")), t(ptx::GoTo));
    go->setObjectName(QStringLiteral("TbGrup1"));
    goTo_ = go;
    QAction* schedule = TbGrup->addAction(picture(QStringLiteral("schedule")), t(ptx::Schedule));
    TbGrup->addSeparator();
    QAction* exit = TbGrup->addAction(picture(QStringLiteral("exit")), withoutAccessKey(t(ptx::Exit)));
    go->setToolTip(t(ptx::GoTo));
    schedule->setToolTip(t(ptx::Schedule));
    exit->setToolTip(withoutAccessKey(t(ptx::Exit)));
    layout->addWidget(TbGrup);

    const bool english = Texts::language() == 3;
    auto* captions = new QHBoxLayout;
    const QStringList heads = {
        t(ptx::Parade) + QLatin1Char(' ') + afterDot(t(ptx::WarmUpHour)),
        english ? t(ptx::StartWord) + QLatin1Char(' ') + t(ptx::TimeWord) : t(ptx::Schedule) + QLatin1Char(' ') + t(ptx::StartWord),
        english ? t(ptx::FinalWord) + QLatin1Char(' ') + t(ptx::TimeWord) : t(ptx::Schedule) + QLatin1Char(' ') + t(ptx::FinalWord),
        t(ptx::TimeWord),
        english ? t(ptx::Gymnasts) + QLatin1Char(' ') + t(ptx::NumberCaption).toLower()
                : t(ptx::NumberCaption) + QLatin1Char(' ') + t(ptx::Gymnasts).toLower()};
    delete captions;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int pitch = QFontMetrics(fixed).horizontalAdvance(QLatin1Char(' '));
    // The captions stand over the columns of the node texts: the warm-up start, the start,
    // the end, the duration and the count (character positions of the competition line).
    auto* header = new QWidget(this);
    header->setFixedHeight(QFontMetrics(font()).height() * 2 + 4);
    const int columns[] = {32, 40, 48, 59, 72};
    // Every node line begins with its picture (a blank one where the node has none).
    const int left = pitch * 5 + 8 + nodePictureSize + 4;
    const QFontMetrics captionMetrics(font());
    // A blank of the captions' font stays free at the end of each column, so that the words of
    // one caption never run into the next caption's.
    const int blank = captionMetrics.horizontalAdvance(QLatin1Char(' '));
    int previousRight = 0;
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(heads[i], header);
        l->setObjectName(QStringLiteral("LbCap%1").arg(i));
        l->setWordWrap(true);
        const int width = i + 1 < 5 ? columns[i + 1] - columns[i] : 14;
        const int x = left + pitch * columns[i] - pitch;
        const int room = pitch * width - blank;
        // A word longer than its column ("Calentamiento", "Escalfament") would be cut: the
        // caption grows to the left, where the node names stand, up to the caption before it.
        int longest = 0;
        for (const QString& word : heads[i].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longest = std::max(longest, captionMetrics.horizontalAdvance(word) + 2 * l->margin() + 2);
        const int grow = std::min(std::max(0, longest - room), std::max(0, x - previousRight));
        if (grow > 0)
            l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        l->setGeometry(x - grow, 0, room + grow, header->height());
        previousRight = x + pitch * width;
    }
    layout->addWidget(header);

    TrInfo = new QTreeWidget(this);
    TrInfo->setHeaderHidden(true);
    TrInfo->setFont(fixed);
    TrInfo->setIndentation(pitch * 5);
    TrInfo->setIconSize(QSize(nodePictureSize, nodePictureSize));
    layout->addWidget(TrInfo);
    connect(go, &QAction::triggered, this, [this] { goTo(); });
    // Enter or a double click on a line goes to it as the toolbar's button does.
    onConfirm(TrInfo, [this](const QModelIndex&) { goTo(); });
    connect(exit, &QAction::triggered, this, &QDialog::accept);
    connect(schedule, &QAction::triggered, this, [this] {
        if (!editor_.database())
            return;
        Horari h(*editor_.database(), this);
        if (h.hasOrder())
            h.exec();
        OmpliArbre();
    });
    resize(twipsToPixels(12500), twipsToPixels(8000));
    placeDialog(this);

    if (editor_.ControlGravar == 1
        && Prompter::current().yesNo(t(ptx::OrderControlTitle), t(ptx::ScheduleNeedsSave), Answer::Yes) == Answer::Yes)
        editor_.GravarOrdreDePas();
    OmpliArbre();
}

void InfoOrdre::OmpliArbre()
{
    TrInfo->clear();
    tree_ = TimingTree{};
    stored_.clear();
    Database* db = editor_.database();
    if (!db)
        return;
    // The hourglass while the tree is built.
    const BusyCursor busy;
    try {
        OrderEditor stored;
        stored.open(*db);
        tree_ = kta::OmpliArbre(*db, stored.rows());
        stored_ = stored.rows();
    } catch (const DbError& e) {
        qWarning() << "timing tree:" << e.message();
        return;
    }
    std::vector<QTreeWidgetItem*> items;
    for (const TimingNode& n : tree_.nodes) {
        QTreeWidgetItem* item = n.parent < 0 ? new QTreeWidgetItem(TrInfo)
                                             : new QTreeWidgetItem(items[static_cast<size_t>(n.parent)]);
        item->setText(0, n.text);
        item->setIcon(0, nodePicture(n));
        item->setData(0, Qt::UserRole, static_cast<int>(items.size()));
        items.push_back(item);
    }
    // The whole day is shown at once: every subdivision and rotation open.
    TrInfo->expandAll();
    if (!items.empty())
        TrInfo->setCurrentItem(items.front());
}

void InfoOrdre::goTo()
{
    QTreeWidgetItem* item = TrInfo->currentItem();
    if (!item)
        return;
    const int row = goToRow(tree_, item->data(0, Qt::UserRole).toInt(), stored_, editor_.rows());
    if (row < 0)
        return;
    editor_.moveTo(row);
    wentTo_ = true;
    accept();
}

} // namespace kta
