#include "passage/order_editor_window.h"

#include "input/activation_step.h"
#include "input/dialog_keys.h"
#include "input/focus_return.h"
#include "input/letter_commands.h"
#include "input/limited_box.h"
#include "input/list_choice.h"
#include "input/number_choice.h"
#include "app/toolbar_pictures.h"
#include "input/typed_ahead.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/failure_guard.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "common/units.h"
#include "passage/order_check.h"
#include "passage/order_draw_window.h"
#include "passage/order_grid_model.h"
#include "passage/captions.h"
#include "passage/passage_texts.h"
#include "passage/progress_bar.h"
#include "passage/timetable_windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

namespace kta {

namespace {

QString t(int n)
{
    return Texts::get(n);
}


} // namespace

Form21::Form21(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form21"));
    const BusyCursor busy;
    try {
        db_ = openCompetition(state());
        editor_.open(*db_);
    } catch (const DbError& e) {
        qWarning() << "order of passage: the competition cannot be opened:" << e.message();
        db_.reset();
    }
    build(caption);
}

Form21::~Form21()
{
    editor_.progress = {};
    editor_.numberBoxRestored = {};
}

void Form21::build(const QString& caption)
{
    caption_ = caption.isEmpty() ? t(ptx::WorkingOrder) : withoutAccessKey(caption);
    setWindowTitle(caption_);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    StFormat = new QToolBar(this);
    StFormat->setObjectName(QStringLiteral("StFormat"));
    StFormat->setToolButtonStyle(Qt::ToolButtonIconOnly);
    StFormat->setIconSize(QSize(24, 24));
    struct Command {
        int button;
        int text;
        const char* picture;
    };
    const QList<Command> format = {{1, ptx::SaveCommand, "save"},       {2, ptx::ClearCommand, "clear"},
                                   {3, ptx::Delete, "delete"},          {5, ptx::AutomaticCommand, "automatic"},
                                   {7, ptx::DrawWord, "draw"},          {8, ptx::Schedule, "schedule"},
                                   {9, ptx::ControlWord, "check"},      {11, ptx::Close, "exit"}};
    for (const auto& [button, text, name] : format) {
        if (button == 5 || button == 7 || button == 11)
            StFormat->addSeparator();
        QAction* a = StFormat->addAction(picture(QLatin1String(name)), withoutAccessKey(t(text)));
        a->setToolTip(withoutAccessKey(t(text)));
        connect(a, &QAction::triggered, this, [this, b = button] { StFormat_ButtonClick(b); });
        formatButtons_.insert(button, a);
    }
    // The competition type stands at the right of the command band, leaving the line below
    // to the number box, the insert buttons and the choosers.
    auto* band = new QHBoxLayout;
    band->addWidget(StFormat, 1);
    layout->addLayout(band);

    auto* line = new QHBoxLayout;
    auto* numberBox = new QVBoxLayout;
    auto* Lab4 = new QLabel(t(ptx::GymnastNumberLabel), this);
    TxNum = new QLineEdit(this);
    TxNum->setObjectName(QStringLiteral("TxNum"));
    TxNum->setMaxLength(4);
    TxNum->setMaximumWidth(twipsToPixels(900));
    Lab4->setBuddy(TxNum);
    numberBox->addWidget(Lab4);
    numberBox->addWidget(TxNum);
    numberBox->insertStretch(0);
    line->addLayout(numberBox);

    BtNum = new QToolBar(this);
    BtNum->setObjectName(QStringLiteral("BtNum"));
    BtNum->setToolButtonStyle(Qt::ToolButtonIconOnly);
    BtNum->setIconSize(QSize(20, 20));
    struct Insert {
        int button;
        QString text;
        QString tip;
        const char* picture;
    };
    const QList<Insert> inserts = {
        {1, t(ptx::InsertWord), t(ptx::InsertWord) + QLatin1Char(' ') + t(ptx::Gymnast) + QStringLiteral(" Key: {Intro}"), "insert"},
        {3, t(ptx::SearchWord), t(ptx::SearchWord) + QLatin1Char(' ') + t(ptx::Gymnast) + QStringLiteral(" Key: {+}"), "search"},
        {4, QStringLiteral("Timing"), QStringLiteral("Timing"), "timing"},
        {6, order_titles::listTitle(1), order_titles::listTitle(1).toUpper() + QStringLiteral(" Key: {q}"), "vault"},
        {7, order_titles::listTitle(2), order_titles::listTitle(2).toUpper() + QStringLiteral(" Key: {w}"), "bars"},
        {8, order_titles::listTitle(3), order_titles::listTitle(3).toUpper() + QStringLiteral(" Key: {a}"), "beam"},
        {9, order_titles::listTitle(4), order_titles::listTitle(4).toUpper() + QStringLiteral(" Key: {s}"), "floor"},
        {11, order_titles::listTitle(5), order_titles::listTitle(5).toUpper() + QStringLiteral(" Key: {z}"), "rest1"},
        {12, order_titles::listTitle(6), order_titles::listTitle(6).toUpper() + QStringLiteral(" Key: {x}"), "rest2"},
    };
    for (const Insert& i : inserts) {
        if (i.button == 6 || i.button == 11)
            BtNum->addSeparator();
        QAction* a = BtNum->addAction(picture(QLatin1String(i.picture)), i.text);
        a->setToolTip(i.tip);
        connect(a, &QAction::triggered, this, [this, b = i.button] { BtNum_ButtonClick(b); });
        numberButtons_.insert(i.button, a);
    }
    // Every insert button stays in sight: the choosers give way first.
    BtNum->setMinimumWidth(BtNum->sizeHint().width());
    // The captions "Apparatus" and "Rests" stand over their buttons.
    auto* insertBox = new QVBoxLayout;
    auto* insertLabels = new QHBoxLayout;
    insertLabels->setSpacing(0);
    auto buttonsWidth = [this](int from, int to) {
        int w = 0;
        for (auto it = numberButtons_.cbegin(); it != numberButtons_.cend(); ++it)
            if (it.key() >= from && it.key() <= to)
                if (QWidget* b = BtNum->widgetForAction(it.value()))
                    w += b->sizeHint().width();
        return w;
    };
    const int separator = BtNum->style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, BtNum);
    auto* Lab3 = new QLabel(t(ptx::Apparatuses), this);
    auto* Lab2 = new QLabel(t(ptx::RestsWord), this);
    insertLabels->addSpacing(buttonsWidth(1, 4) + separator + BtNum->style()->pixelMetric(QStyle::PM_ToolBarItemMargin));
    Lab3->setFixedWidth(buttonsWidth(6, 9) + separator);
    insertLabels->addWidget(Lab3);
    insertLabels->addWidget(Lab2);
    insertLabels->addStretch();
    insertBox->addLayout(insertLabels);
    insertBox->addWidget(BtNum);
    insertBox->insertStretch(0);
    line->addLayout(insertBox);

    auto* subBox = new QVBoxLayout;
    auto* Lab5 = new QLabel(t(ptx::SubdivisionsWord), this);
    CbSub = new QComboBox(this);
    CbSub->setObjectName(QStringLiteral("CbSub"));
    CbSub->setMinimumContentsLength(9);
    CbSub->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Lab5->setBuddy(CbSub);
    subBox->addWidget(Lab5);
    subBox->addWidget(CbSub);
    subBox->insertStretch(0);
    line->addLayout(subBox);
    auto* rotBox = new QVBoxLayout;
    auto* Lab1 = new QLabel(t(ptx::RotationsWord), this);
    CbRot = new QComboBox(this);
    CbRot->setObjectName(QStringLiteral("CbRot"));
    CbRot->setMinimumContentsLength(7);
    CbRot->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (int r = 1; r <= 6; ++r)
        CbRot->addItem(order_titles::rotationEntry(r), r);
    Lab1->setBuddy(CbRot);
    rotBox->addWidget(Lab1);
    rotBox->addWidget(CbRot);
    rotBox->insertStretch(0);
    line->addLayout(rotBox);

    auto* type = new QGroupBox(t(ptx::Competition), this);
    auto* typeLayout = new QHBoxLayout(type);
    typeLayout->setContentsMargins(6, 2, 6, 2);
    typeLayout->setSpacing(0);
    OpTipus[0] = new QRadioButton(t(ptx::IndividualWord), type);
    OpTipus[1] = new QRadioButton(t(ptx::Team), type);
    typeLayout->addWidget(OpTipus[0]);
    typeLayout->addWidget(OpTipus[1]);
    OpTipus[editor_.teamMode() ? 1 : 0]->setChecked(true);
    band->addWidget(type);
    layout->addLayout(line);

    model_ = new OrderGridModel(editor_, this);
    GdRot = new QTableView(this);
    GdRot->setObjectName(QStringLiteral("GdRot"));
    GdRot->setModel(model_);
    GdRot->setSelectionBehavior(QAbstractItemView::SelectRows);
    GdRot->setSelectionMode(QAbstractItemView::SingleSelection);
    GdRot->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GdRot->verticalHeader()->setDefaultSectionSize(GdRot->fontMetrics().height() + 4);
    // The rows have no captions of their own: without the empty row header the grid keeps the
    // same room whether it holds rows or not.
    GdRot->verticalHeader()->hide();
    const int widths[] = {1400, 1500, 500, 2500, 2000, 1375, 1100};
    for (int c = 0; c < 7; ++c)
        GdRot->setColumnWidth(c, twipsToPixels(widths[c]));
    // The headers' titles are bold capitals: the first two columns fit the longest of them.
    QFont bold = GdRot->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    int first = 0, second = 0;
    for (int n = 1; n <= 20; ++n)
        first = std::max(first, boldMetrics.horizontalAdvance(orderCells(OrderRow::subdivision(n))[0]));
    first = std::max(first, boldMetrics.horizontalAdvance(orderCells(OrderRow::rotation(6))[0]));
    for (int code = 1; code <= 6; ++code)
        second = std::max(second, boldMetrics.horizontalAdvance(orderCells(OrderRow::list(code))[1]));
    second = std::max(second, boldMetrics.horizontalAdvance(orderCells(OrderRow::subdivision(1))[1]));
    GdRot->setColumnWidth(0, std::max(GdRot->columnWidth(0), first + 12));
    GdRot->setColumnWidth(1, std::max(GdRot->columnWidth(1), second + 12));
    layout->addWidget(GdRot, 1);
    PnCent = hiddenProgressBar(this);
    PnCent->setFixedHeight(PnCent->sizeHint().height() * 2 / 3);
    layout->addWidget(PnCent);
    // When the work is done the grid shows its result at once, before any question that
    // follows it (such as whether to save the completed rotations).
    editor_.progress = [this](int percent) {
        if (!isVisible())
            return;
        if (percent >= 100)
            refresh();
        else
            showProgress(PnCent, percent);
    };
    // The completion's number box, put back before it asks to save, is shown at once, focused and
    // selected: the question never shows the last number the run inserted.
    editor_.numberBoxRestored = [this] {
        if (!isVisible())
            return;
        refresh();
        TxNum->setFocus();
        TxNum->selectAll();
    };

    setFixedSize(twipsToPixels(11025), twipsToPixels(7725));
    placeDialog(this);

    fillSubdivisions();
    // The arrows step through the subdivisions and the rotations; the header row is inserted once
    // the entry is chosen (Enter, Tab or a click).
    onListChoice(CbSub, [this](int index) { insertChosenHeader(CbSub, index); });
    onListChoice(CbRot, [this](int index) { insertChosenHeader(CbRot, index); });
    connect(OpTipus[1], &QRadioButton::toggled, this, [this](bool team) {
        if (filling_ || team == editor_.teamMode())
            return;
        if (!editor_.setTeamMode(team)) {
            filling_ = true;
            OpTipus[0]->setChecked(true);
            filling_ = false;
        }
        TxNum->setFocus();
    });
    connect(GdRot->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (filling_ || !current.isValid())
                    return;
                editor_.setCurrentRow(current.row());
                showNumberOfCurrent();
            });
    TxNum->installEventFilter(this);
    // What reaches the number box other than by its keys (a paste, a drop) is judged as typed:
    // a gymnast's number, digits only.
    LimitedBox::install(TxNum, [](QChar key, const QString&) { return KeyVerdict::digitsOnly(key); });
    GdRot->installEventFilter(this);
    // Installed after the choice of the lists: Enter on the entry shown is answered here.
    CbSub->installEventFilter(this);
    CbRot->installEventFilter(this);
    // A subdivision is found by its number typed; only Enter (or a click) inserts it.
    chooseByNumberTyped(CbSub);
    refresh();
    if (!isOpen()) {
        for (QAction* a : formatButtons_)
            a->setEnabled(a == formatButtons_[11]);
        BtNum->setEnabled(false);
    }
    // Each time the editor becomes active, also back from another program, its current row is
    // selected again and brought into view. The question about completing the rotations is asked
    // as the editor shows and after a draw only.
    onEveryActivation(this, [this] { showCurrent(); });
}

void Form21::insertChosenHeader(QComboBox* chooser, int index)
{
    if (filling_ || index < 0)
        return;
    syncCurrentFromView();
    if (chooser == CbSub)
        editor_.CbSub_Click(CbSub->itemData(index).toInt());
    else
        editor_.CbRot_Click(index + 1);
    refresh();
    TxNum->setFocus();
}

void Form21::fillSubdivisions()
{
    filling_ = true;
    CbSub->clear();
    for (int s : editor_.freeSubdivisions())
        CbSub->addItem(order_titles::subdivisionEntry(s), s);
    if (CbSub->count() > 0)
        CbSub->setCurrentIndex(0);
    filling_ = false;
}

void Form21::syncCurrentFromView()
{
    const QModelIndex i = GdRot->currentIndex();
    if (i.isValid())
        editor_.setCurrentRow(i.row());
}

void Form21::showCurrent()
{
    filling_ = true;
    const int r = editor_.currentRow();
    if (r >= 0 && r < model_->rowCount()) {
        const QModelIndex i = model_->index(r, 0);
        GdRot->setCurrentIndex(i);
        GdRot->selectRow(r);
        GdRot->scrollTo(i);
    }
    filling_ = false;
}

void Form21::showRowsAfterFound(int firstShown, FoundBy by)
{
    // A row found far below the rows that were shown comes up with the twelve rows after it, so
    // that it does not stand at the grid's foot with nothing of its list under it.
    constexpr int kFar = 20, kAfter = 12;
    const int found = editor_.currentRow();
    if (firstShown < 0 || found < 0 || found >= model_->rowCount())
        return;
    const QModelIndex at = model_->index(found, 0);
    if (by == FoundBy::GoTo) {
        // Searched from the first row down to it, as the number search is from the rows shown.
        GdRot->scrollToTop();
        GdRot->scrollTo(at);
    }
    if (found + kAfter > model_->rowCount() - 1) {
        if (by == FoundBy::GoTo) {
            GdRot->scrollToBottom();
            GdRot->scrollTo(at);
        }
        return;
    }
    if (found <= firstShown + kFar)
        return;
    GdRot->scrollTo(model_->index(found + kAfter, 0));
    GdRot->scrollTo(at);
}

void Form21::showNumberOfCurrent()
{
    const int r = editor_.currentRow();
    if (r < 0 || r >= editor_.rowCount())
        return;
    const OrderRow& row = editor_.row(r);
    TxNum->setText(row.isGymnast() ? row.num : QString());
}

void Form21::refresh()
{
    PnCent->hide();
    filling_ = true;
    model_->refresh();
    filling_ = false;
    showCurrent();
    fillSubdivisions();
    // A new subdivision's rotation 1 puts the rotation chooser back on its first entry.
    filling_ = true;
    CbRot->setCurrentIndex(editor_.rotationChoice() - 1);
    filling_ = false;
    TxNum->setText(editor_.TxNum);
}

void Form21::BtNum_ButtonClick(int button)
{
    if (!isOpen())
        return;
    syncCurrentFromView();
    if (button == 4) {
        // Closed without going anywhere, the timing leaves the number box as it was typed.
        editor_.TxNum = TxNum->text();
        InfoOrdre timing(editor_, this);
        timing.exec();
        refresh();
        if (timing.wentTo())
            showRowsAfterFound(0, FoundBy::GoTo);
        return;
    }
    editor_.TxNum = TxNum->text();
    const int firstShown = GdRot->rowAt(0);
    const int before = editor_.currentRow();
    // A command that cannot read the competition file is told; the editor stays open with the
    // grid as the command left it.
    guarded(QStringLiteral("BtNum_ButtonClick ") + QString::number(button), FailureReport::TellUser,
            [&] { editor_.BtNum_ButtonClick(button); });
    refresh();
    if (button == 3 && editor_.currentRow() != before)
        showRowsAfterFound(firstShown, FoundBy::Search);
    // A command may have told or asked something: the editor is the active window again, with the
    // keys in its number box.
    takeBackFocus(TxNum);
    TxNum->selectAll();
}

void Form21::StFormat_ButtonClick(int button)
{
    if (button == 11) {
        close();
        return;
    }
    if (!QList<int>{1, 2, 3, 5, 7, 8, 9}.contains(button))
        return;
    syncCurrentFromView();
    editor_.TxNum = TxNum->text();
    guarded(QStringLiteral("StFormat_ButtonClick ") + QString::number(button), FailureReport::TellUser,
            [&] { runFormatCommand(button); });
    refresh();
    if (button == 3) {
        // The cursor stands on another row now: the box shows its number (empty on a header), as
        // for a row reached by the arrows, and "+" or Enter act on that row.
        showNumberOfCurrent();
        editor_.TxNum = TxNum->text();
    }
    takeBackFocus(TxNum);
}

void Form21::runFormatCommand(int button)
{
    switch (button) {
    case 1:
        editor_.saveIfChanged();
        break;
    case 2:
        editor_.clear();
        break;
    case 3:
        editor_.EsborrarElement();
        break;
    case 5:
        editor_.RotarNouAutomatic();
        break;
    case 7:
        if (db_) {
            Form25 draw(editor_, *db_, this);
            draw.exec();
        }
        refresh();
        afterActivation();
        break;
    case 8:
        if (db_ && editor_.rowCount() > 0) {
            Horari schedule(*db_, this);
            if (schedule.hasOrder())
                schedule.exec();
        }
        break;
    case 9:
        if (editor_.ControlGravar == 1
            && Prompter::current().yesNo(t(ptx::OrderControlTitle), t(ptx::SaveChangesQuestion), Answer::No) == Answer::Yes)
            editor_.GravarOrdreDePas();
        if (db_) {
            refresh();
            Form6 check(*db_, caption_, this);
            check.exec();
        }
        break;
    default:
        break;
    }
}

void Form21::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitColumns();
    // Its question, and the current row shown, come once it is the active window and before any
    // key typed as the window opens.
    onceActive(this, [this] { guarded(QStringLiteral("Form21 Activate"), FailureReport::TellUser, [this] { afterActivation(); }); },
               "Form21 Activate");
}

void Form21::fitColumns()
{
    if (!GdRot)
        return;
    // The room inside the grid, with a vertical scroll bar, whether shown yet or not.
    const int room = GdRot->width() - 2 * GdRot->frameWidth() -
                     (GdRot->verticalHeader()->isVisible() ? GdRot->verticalHeader()->width() : 0) -
                     GdRot->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, GdRot);
    int total = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        total += GdRot->isColumnHidden(c) ? 0 : GdRot->columnWidth(c);
    int excess = total - room;
    for (int c : {3, 4}) { // the name, then the club: each keeps at least half its width
        if (excess <= 0)
            break;
        const int width = GdRot->columnWidth(c);
        const int given = std::min(excess, width / 2);
        GdRot->setColumnWidth(c, width - given);
        excess -= given;
    }
}

void Form21::afterActivation()
{
    if (editor_.CompletarRotacions == 1) {
        editor_.CompletarRotacions = 0;
        if (Prompter::current().yesNo(t(ptx::OrderControlTitle), t(ptx::CompleteRotationsQuestion), Answer::Yes)
            == Answer::Yes)
            editor_.RotarNouAutomatic();
        else
            editor_.RotacionsPendents = 1;
        refresh();
    }
    showCurrent();
}

void Form21::reject()
{
    // Escape does not close the editor: only its close command does.
}

void Form21::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    closing_ = true;
    syncCurrentFromView();
    std::optional<BusyCursor> busy(std::in_place);
    if (isOpen()) {
        editor_.closeSteps();
        if (isVisible()) {
            try {
                Form6 check(*db_, caption_, this);
                if (!check.allClear()) {
                    const BusyCursor::Pause looked;
                    check.exec();
                }
            } catch (const DbError& e) {
                qWarning() << "order check:" << e.message();
            }
        }
    }
    activation_ = OrganizerActivation::Resynchronise;
    busy.reset();
    event->accept();
    done(QDialog::Accepted);
}

bool Form21::handleKey(const QKeyEvent* event, bool inNumberBox)
{
    const int key = event->key();
    const QString text = event->text();
    static const QMap<QChar, int> letters = {{'q', 6}, {'w', 7}, {'a', 8}, {'s', 9}, {'z', 11}, {'x', 12}};
    if (key == Qt::Key_Delete) {
        StFormat_ButtonClick(3);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        BtNum_ButtonClick(1);
        return true;
    }
    if (inNumberBox && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const int r = editor_.currentRow() + (key == Qt::Key_Up ? -1 : 1);
        if (r >= 0 && r < editor_.rowCount()) {
            // The grid's row move: the box shows the number of the row it went to (empty on a
            // header), which the commands typed next act on.
            editor_.setCurrentRow(r);
            showCurrent();
            showNumberOfCurrent();
            GdRot->setFocus();
        }
        return true;
    }
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0).toLower();
    // The command keys and the digits count typed plainly: with Alt or Meta held (Ctrl reaches
    // here with U alone) they are none of the editor's.
    const QChar command = commandCharacter(event).toLower();
    if (command == QLatin1Char('+')) {
        BtNum_ButtonClick(3);
        return true;
    }
    if (letters.contains(command)) {
        BtNum_ButtonClick(letters.value(command));
        return true;
    }
    if (command.isDigit()) {
        if (inNumberBox)
            return false;
        TxNum->setText(QString(c));
        TxNum->setFocus();
        TxNum->setCursorPosition(1);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        if (!inNumberBox) {
            TxNum->clear();
            TxNum->setFocus();
            return true;
        }
        return false;
    }
    if (inNumberBox && text.at(0).unicode() == 21)
        return false; // Ctrl+U
    if (c.isPrint() && command.isNull())
        return true; // a character with Alt or Meta held types nothing (an access key was taken before)
    if (!inNumberBox)
        TxNum->setFocus();
    return c.isPrint();
}

bool Form21::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CbSub && event->type() == QEvent::FocusIn && CbSub->count() == 0) {
        // Moved on once this focus change is done, and before the next key is read: it is meant
        // for the number box.
        beforeNextInput(TxNum, [box = TxNum] { box->setFocus(); }, "CbSub GotFocus");
        return false;
    }
    if ((watched == CbSub || watched == CbRot) && event->type() == QEvent::KeyPress) {
        // The choosers are commands, not values: Enter on the entry a closed chooser shows inserts
        // its header, as a click on that entry does (a step of the arrows waiting or not).
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* chooser = static_cast<QComboBox*>(watched);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && chooser->currentIndex() >= 0) {
            insertChosenHeader(chooser, chooser->currentIndex());
            return true;
        }
        return false;
    }
    if (watched == TxNum && event->type() == QEvent::FocusIn) {
        // Selected in the focus change itself: a digit typed in the grid leaves the caret after
        // it, and the digits typed after it (waiting already or not) follow it.
        selectWholeText(TxNum, static_cast<QFocusEvent*>(event));
        return false;
    }
    if ((watched == TxNum || watched == GdRot) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == GdRot && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
                                 || key->key() == Qt::Key_PageDown || key->key() == Qt::Key_Home || key->key() == Qt::Key_End))
            return false;
        if (key->modifiers() & Qt::ControlModifier && key->key() != Qt::Key_U)
            return false;
        return handleKey(key, watched == TxNum);
    }
    return QDialog::eventFilter(watched, event);
}

// --- Form6 ---

Form6::Form6(Database& db, const QString& editorCaption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    const BusyCursor busy;
    // "Control", then the editor's title.
    setWindowTitle(t(ptx::ControlWord) + QLatin1Char(' ') + editorCaption);
    auto* layout = new QVBoxLayout(this);
    OrderCheckReport report;
    try {
        report = checkOrder(db);
    } catch (const DbError& e) {
        qWarning() << "order check:" << e.message();
    }
    const QStringList clear = orderCheckAllClearTexts();
    const QList<QStringList> lists = {report.missing, report.incomplete, report.duplicated, report.twiceInRotation};
    for (int i = 0; i < 4; ++i) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("List%1").arg(i + 1));
        list->addItems(lists[i].isEmpty() ? QStringList{clear[i]} : lists[i]);
        list->setCurrentRow(0);
        layout->addWidget(list);
    }
    allClear_ = report.allClear();
    auto* BtSortir = new QPushButton(t(ptx::Close), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    nameDefaultButton(BtSortir);
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtSortir);
    layout->addLayout(buttons);
    resize(twipsToPixels(10000), twipsToPixels(7000));
    placeDialog(this);
}

} // namespace kta
