/*
 * Runs four modal dialogs on the master lists: the age rules that move gymnasts between
 * categories, the completion or correction of gymnasts' categories and birth dates, the
 * substitution of one value by another in a list's field, and the choice of a category group's
 * members. The two grids share one pattern: a RowTableModel over a table, a RowCursor whose
 * selection model drives the view, and delegates that filter what is typed. One control run of the
 * age rules can open the gymnast grid twice, before the run for missing data and after it for the
 * gymnasts marked. The gymnast grid borrows its caller's database; the other dialogs open their
 * own and disable their actions if that fails.
 */
#include "inscription/category_windows.h"

#include "input/activation_step.h"
#include "input/beep.h"
#include "input/cell_refusal.h"
#include "input/grid_cursor.h"
#include "input/check_entries.h"
#include "input/current_cell.h"
#include "input/grid_leaving.h"
#include "input/limited_box.h"
#include "input/typed_ahead.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/database.h"
#include "common/dates.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "common/units.h"
#include "inscription/category_groups.h"
#include "inscription/choice_delegate.h"
#include "inscription/inscription_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace kta {

namespace {

// Name under which defineRow1 registers the blue on grey style of the columns that are not edited;
// both grids use it.
const QString Row1 = QStringLiteral("Row1");

void defineRow1(GridStyles& styles)
{
    CellStyle s;
    s.background = QColor(192, 192, 192);
    s.foreground = QColor(0, 0, 255);
    s.bold = false;
    styles.define(Row1, s);
}

// True for a key that would put a printable character in the box. Backspace, Enter and the arrows
// carry no printable text, and Ctrl combinations are commands such as copy, so all of these go on
// to the normal handling. The empty test comes first because at(0) needs at least one character.
bool isTyping(const QKeyEvent* k)
{
    return !k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier);
}

// Age cells: digits only, at most three.
class AgeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        // createEditor is const while installEventFilter wants a non-const object, hence the cast.
        // The filter installed is the eventFilter below, which sees the keys before the box does.
        edit->installEventFilter(const_cast<AgeDelegate*>(this));
        // A paste, a drop or a cut is judged as the keys are.
        LimitedBox::install(edit, [](QChar key, const QString& kept) {
            if (key.isNull() || key == QLatin1Char('\b'))
                return KeyVerdict::take(key);
            // With "12" kept a 5 passes; with "120" kept it beeps, as three characters are already
            // there.
            return key.isDigit() && kept.size() < 3 ? KeyVerdict::take(key) : KeyVerdict::beep();
        });
        return edit;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // An emptied cell stores null and not 0: the completion of a one-year rule in CateAuto
        // tests the ages for null, and a 0 would count as a given age.
        const QString text = static_cast<QLineEdit*>(editor)->text();
        model->setData(index, text.isEmpty() ? QVariant() : QVariant(text.toInt()), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* edit = static_cast<QLineEdit*>(watched);
            const auto* k = static_cast<QKeyEvent*>(event);
            if (isTyping(k)) {
                const bool digit = k->text().at(0).isDigit();
                // A full box still takes a digit while some text is selected, because the digit
                // replaces the selection: "120" with its 2 selected can become "130".
                const bool room = edit->text().size() < 3 || edit->hasSelectedText();
                if (!digit || !room) {
                    beep();
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
};

// Birth-date cells: shown and typed day first (the master list keeps them year first); digits
// pass; any other character typed becomes "/", never first nor twice.
class DateDelegate : public cellRefusal::CellDelegate {
public:
    using cellRefusal::CellDelegate::CellDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->installEventFilter(const_cast<DateDelegate*>(this));
        LimitedBox::install(edit, [](QChar key, const QString& kept) {
            if (key.isNull() || key == QLatin1Char('\b') || key.isDigit())
                return KeyVerdict::take(key);
            // After "12" a typed "-" gives "12/"; a second "-" then beeps, because the text kept
            // already ends in a slash.
            return kept.isEmpty() || kept.endsWith(QLatin1Char('/')) ? KeyVerdict::beep()
                                                                     : KeyVerdict::take(QLatin1Char('/'));
        });
        return edit;
    }
    QString displayText(const QVariant& value, const QLocale&) const override { return dayFirstDate(value.toString()); }
    // The editor opens with the same day-first text that displayText shows, made from the raw
    // value of the cell. The way back is not done here: the cell check set in CateControl parses
    // what was typed and turns it year first.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(dayFirstDate(index.data(Qt::EditRole).toString()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* edit = static_cast<QLineEdit*>(watched);
            const auto* k = static_cast<QKeyEvent*>(event);
            if (isTyping(k) && !k->text().at(0).isDigit()) {
                const QString t = edit->text();
                if (t.isEmpty() || t.endsWith(QLatin1Char('/')))
                    beep();
                else
                    edit->insert(QStringLiteral("/"));
                // The key has been answered here, by a beep or by the slash, so it is swallowed;
                // passed on, the typed character would reach the box as well.
                return true;
            }
        }
        return cellRefusal::CellDelegate::eventFilter(watched, event);
    }
};

int px(int twips) { return twipsToPixels(twips); }

} // namespace

// --- CateAuto ---

enum RuleColumn { RCategoria1, RDe, RA, RCategoria2 };

CateAuto::CateAuto(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CateAuto"));
    setModal(true);
    setWindowTitle(caption);

    SgAuto = new CursorGrid(this);
    SgAuto->setObjectName(QStringLiteral("SgAuto"));
    frameCurrentCell(SgAuto);
    SgAuto->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgAuto->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SgAuto->setEditTriggers(QAbstractItemView::AllEditTriggers);
    typingAfterClickOpensCell(SgAuto);
    OpCate[0] = new QRadioButton(Texts::get(ins::FirstWord) + QLatin1Char(' ') + Texts::get(ins::CategoryCaption), this);
    OpCate[1] = new QRadioButton(Texts::get(ins::SecondWord) + QLatin1Char(' ') + Texts::get(ins::CategoryCaption), this);
    OpCate[0]->setObjectName(QStringLiteral("OpCate0"));
    OpCate[1]->setObjectName(QStringLiteral("OpCate1"));
    OpCate[0]->setChecked(true);
    const QString controlCaption = Texts::get(ins::Control);
    // Puts the shortcut on the second letter: a caption "Control" becomes "C&ontrol" and answers
    // to Alt+O.
    BtControl = new QPushButton(controlCaption.left(1) + QStringLiteral("&") + controlCaption.mid(1), this);
    BtControl->setObjectName(QStringLiteral("BtControl"));
    BtBorrar = new QPushButton(Texts::get(ins::Delete), this);
    BtBorrar->setObjectName(QStringLiteral("BtBorrar"));
    BtSortir = new QPushButton(Texts::get(ins::Close), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them
    // while the user works in the grid.
    for (QPushButton* b : {BtControl, BtBorrar, BtSortir})
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SgAuto);
    auto* options = new QHBoxLayout;
    options->addWidget(OpCate[0]);
    options->addWidget(OpCate[1]);
    options->addStretch();
    layout->addLayout(options);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtControl);
    buttons->addWidget(BtBorrar);
    buttons->addStretch();
    buttons->addWidget(BtSortir);
    layout->addLayout(buttons);

    // The two radio buttons exclude each other, so the first one toggles whichever is chosen and
    // watching it alone is enough.
    connect(OpCate[0], &QRadioButton::toggled, this, [this](bool on) {
        field_ = on ? CategoryField::First : CategoryField::Second;
    });
    // The clicked signal carries a bool, which is no date; the lambda drops it and lets the
    // default argument of control apply.
    connect(BtControl, &QPushButton::clicked, this, [this] { control(); });
    connect(BtBorrar, &QPushButton::clicked, this, &CateAuto::clearSelected);
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);
    // Escape on a rule typed and not yet stored gives it up and the window stays; with nothing
    // pending it closes the window.
    escapeKeepsWindowOpen(this);

    const QString noneEntry = state().TextCap;
    QStringList categories;
    try {
        db_ = openMasterLists(state());
        // The rules are brought in step before the model reads them, so the grid shows the result.
        // If the opening fails, db_ stays null and no model is made, which the other methods test
        // for. If only a later call fails, the grid is still built, but its list of target
        // categories is empty.
        syncAgeRules(*db_, noneEntry);
        categories = ruleCategories(*db_, noneEntry);
    } catch (const DbError& e) {
        qWarning() << "Age rules not brought in step:" << e.message();
    }
    if (db_) {
        const QList<GridColumn> columns = {
            {QStringLiteral("Categoria1"), Texts::get(ins::FromCurrent) + QStringLiteral(" ..."), px(2250), true,
             Qt::AlignLeft | Qt::AlignVCenter, true},
            {QStringLiteral("De"), Texts::get(ins::Of).toUpper() + QStringLiteral(" ..."), px(750), true, Qt::AlignCenter},
            {QStringLiteral("A"), Texts::get(ins::To).toUpper() + QStringLiteral(" ..."), px(750), true, Qt::AlignCenter},
            {QStringLiteral("Categoria2"), Texts::get(ins::PassesTo) + QStringLiteral(" ..."), px(2200)},
        };
        model_ = std::make_unique<RowTableModel>(*db_, QStringLiteral("CategoriaAuto"), columns);
        model_->setFilter({QStringLiteral("Fem <> 0"), {}});
        model_->setOrder(QStringLiteral("\"Categoria1\" COLLATE UNOCASE")); // as the lists sort
        defineRow1(model_->styles());
        model_->styles().setColumn(RCategoria1, Row1);
        // A rule is never stored in part.
        model_->setRowCheck([this](const RowTableModel& m, int row) -> std::optional<QString> {
            // clearing_ lifts this check while clearSelected works, as it does for the question in
            // leaveRow, so that clearing rules is not interrupted by a rule left half filled.
            if (!clearing_ &&
                ruleFill(m.value(row, RDe), m.value(row, RA), m.value(row, RCategoria2)) == RuleFill::Partial)
                return Texts::get(ins::RuleNeedsThree) + QStringLiteral(" ?.");
            return std::nullopt;
        });
        model_->select();
        cursor_ = std::make_unique<RowCursor>(*model_);
        SgAuto->setModel(model_.get());
        // This has to follow setModel, which gives the view a new selection model of its own.
        // Sharing the cursor's one makes moves in the grid and calls of setCurrent act on the same
        // current cell.
        SgAuto->setSelectionModel(cursor_->selectionModel());
        cursor_->setBeforeRowChange([this](int from, int) { return leaveRow(from); });
        SgAuto->setItemDelegateForColumn(RDe, new AgeDelegate(SgAuto));
        SgAuto->setItemDelegateForColumn(RA, new AgeDelegate(SgAuto));
        SgAuto->setItemDelegateForColumn(RCategoria2,
                                         new ChoiceDelegate(categories, SgAuto, Texts::get(ins::CategoryCaption)));
        for (int c = 0; c < model_->columnCount(); ++c)
            SgAuto->setColumnWidth(c, model_->gridColumn(c).width);
        // The first column is not edited: the cursor moves on to the ages.
        connect(cursor_.get(), &RowCursor::currentChanged, this, [this](int row, int column) {
            if (row >= 0 && column == RCategoria1)
                cursor_->setCurrent(row, RDe);
        });
        // A first age alone makes a one-year rule.
        connect(model_.get(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    // A change may span several columns, and only a span that includes De matters.
                    // De 12 with A empty sets A to 12. A change of A alone, such as the one made
                    // below, starts past De and stops here, so the handler does not go round in
                    // circles. An A that is already filled is left as it is.
                    if (from.column() > RDe || to.column() < RDe)
                        return;
                    for (int r = from.row(); r <= to.row(); ++r)
                        if (!model_->isNull(r, RDe) && model_->isNull(r, RA))
                            model_->setValue(r, RA, model_->value(r, RDe));
                });
        cursor_->setCurrent(0, RDe);
    } else {
        BtControl->setEnabled(false);
        BtBorrar->setEnabled(false);
    }
    resize(px(6700), px(5200));
    placeDialog(this);
}

// The grid is a child widget and is destroyed by the base class, after the members are gone, so it
// is detached from the model first. The cursor was built on the model and therefore goes before
// it.
CateAuto::~CateAuto()
{
    SgAuto->setModel(nullptr);
    cursor_.reset();
    model_.reset();
}

// Tells whether the cursor may leave the row; control and done ask it too before they store. A row
// with no unsaved change, or one that is not partly filled, passes at once. For a partly filled
// rule, Yes returns to the grid to finish it, and No empties its ages and target category and lets
// the cursor go.
bool CateAuto::leaveRow(int row)
{
    if (clearing_ || !model_ || row < 0 || row >= model_->rowCount() || !model_->isRowDirty(row))
        return true;
    if (ruleFill(model_->value(row, RDe), model_->value(row, RA), model_->value(row, RCategoria2)) !=
        RuleFill::Partial)
        return true;
    const Answer a = Prompter::current().warningYesNo(Texts::get(ins::TitleAutomatic),
                                                      Texts::get(ins::RuleNeedsThree) + QStringLiteral(" ?."), Answer::Yes);
    if (a == Answer::Yes) {
        SgAuto->setFocus();
        return false;
    }
    model_->setValue(row, RDe, QVariant());
    model_->setValue(row, RA, QVariant());
    model_->setValue(row, RCategoria2, QVariant());
    return true;
}

// Reads the rules again and puts the cursor on the first age of the named category. With an empty
// name, or one whose search gives a negative row, it goes to row 0.
void CateAuto::reload(const QString& current)
{
    model_->select();
    const int row = current.isEmpty() ? 0 : std::max(model_->findRow(RCategoria1, current), 0);
    cursor_->setCurrent(row, RDe);
}

void CateAuto::clearSelected()
{
    if (!model_)
        return;
    // Without a selection the current row stands in for it; with neither there is nothing to clear
    // and no question is put.
    QList<int> rows = cursor_->selectedRows();
    const int current = cursor_->row();
    if (rows.isEmpty() && current >= 0)
        rows << current;
    if (rows.isEmpty())
        return;
    // The question names the row that is cleared.
    const int named = rows.size() == 1 ? rows.first() : (current >= 0 ? current : rows.first());
    const QString currentCategory = model_->value(named, RCategoria1).toString();
    const QString question =
        rows.size() == 1
            ? Texts::get(ins::SureToClearCategory) + QLatin1Char(' ') + currentCategory.toUpper() + QStringLiteral(" ?.")
            : Texts::get(ins::SureToClear) + QLatin1Char(' ') + QString::number(rows.size()) + QLatin1Char(' ') +
                  Texts::get(ins::Categories).toLower() + QStringLiteral(" ?.");
    if (Prompter::current().warningYesNo(Texts::get(ins::TitleDelete), question, Answer::No) != Answer::Yes)
        return;
    // Stays set until the reload below is over, because dropping the edits, reading again and
    // moving the cursor could each touch a half-filled row and bring up the question of leaveRow.
    clearing_ = true;
    // The names are collected while the row numbers still apply; after the reload a number may
    // stand for another rule.
    QStringList categories;
    for (int r : rows)
        categories << model_->value(r, RCategoria1).toString();
    // Pending edits are dropped before the table is changed directly, so that they cannot be
    // stored later over the rules just cleared.
    model_->revertAll();
    try {
        clearAgeRules(*db_, categories, state().TextCap);
        TableChanges::notify(*db_, QStringLiteral("CategoriaAuto"), model_.get());
    } catch (const DbError& e) {
        Prompter::current().error(Texts::get(ins::TitleDelete), Texts::join({Texts::get(ins::DataNotSaved), e.message()}));
    }
    // Runs after a failure too, so the grid shows what the database really holds.
    reload(currentCategory);
    clearing_ = false;
}

// Settles and stores the rule being edited, offers to complete missing data, runs the age control
// and reports on it, then offers to correct the gymnasts it marked. The rules have to be stored
// first because runAgeControl is given the database and not the grid's model. A rule sent back for
// finishing, or one that cannot be stored, ends the method before anything is checked.
void CateAuto::control(const QDate& today)
{
    if (!db_)
        return;
    // The rule being edited is stored (or left) first.
    if (cursor_->row() >= 0 && !leaveRow(cursor_->row()))
        return;
    if (!model_->postAll().ok())
        return;
    Prompter& p = Prompter::current();
    const QString title = Texts::get(ins::TitleAutomatic);
    try {
        const int missing = gymnastsMissingData(*db_, field_);
        // Answering No here does not stop the control; it goes on with the data as they are.
        if (missing > 0 &&
            p.warningYesNo(title,
                           Texts::get(ins::ThereAre) + QLatin1Char(' ') + QString::number(missing) + QLatin1Char(' ') +
                               Texts::get(ins::WithoutCategoryOrDate) + QStringLiteral(" ?."),
                           Answer::Yes) == Answer::Yes) {
            // The empty list opens the window in its completing mode. exec returns only when that
            // window closes, so the run below works on what was entered there.
            CateControl completion(*db_, field_, {}, this);
            completion.exec();
        }
        const ControlResult result = runAgeControl(*db_, field_, today);
        TableChanges::notify(*db_, QStringLiteral("Gimnasta"));
        // With no gymnast marked the report is plain information. Otherwise the same report is put
        // as a question, and Yes opens the window for just the gymnasts marked.
        if (result.marked.isEmpty()) {
            p.information(title, controlReport(result));
        } else if (p.askWithIcon(PromptKind::YesNo, PromptIcon::Information, title, controlReport(result), Answer::Yes) ==
                   Answer::Yes) {
            CateControl correction(*db_, field_, result.marked, this);
            correction.exec();
        }
    } catch (const DbError& e) {
        p.error(title, Texts::join({Texts::get(ins::DataNotSaved), e.message()}));
    }
}

// Accepting and rejecting a QDialog both end in done, so no way of closing skips the pending rule.
// When the user goes back to a half-filled rule, or the rows cannot be stored, the base class is
// not called and the window stays open.
void CateAuto::done(int result)
{
    if (model_ && cursor_->row() >= 0) {
        if (!leaveRow(cursor_->row()))
            return;
        const GridResult posted = model_->postAll();
        if (!posted.ok()) {
            Prompter::current().error(windowTitle(), posted.message);
            return;
        }
    }
    QDialog::done(result);
}

// --- CateControl ---

enum GymnastColumn { GGimnasta, GClub, GCategoria, GCategoria2, GDataneix };

// One window for two tasks, told apart by setApart: empty, it lists the women lacking a birth date
// or the category in question; otherwise it shows only the gymnasts whose keys it holds. The model
// works on the caller's database, which must outlive the window.
CateControl::CateControl(Database& general, CategoryField field, const QList<qint64>& setApart, QWidget* parent)
    : QDialog(parent), field_(field), correction_(!setApart.isEmpty())
{
    setObjectName(QStringLiteral("CateControl"));
    setModal(true);
    setWindowTitle(Texts::get(correction_ ? ins::CorrectData : ins::CompleteData));

    // Both category columns are in the model, whichever is being checked, so that the
    // GymnastColumn numbers hold; the flag only makes the other one invisible. The order here must
    // match that enum.
    const QList<GridColumn> columns = {
        {QStringLiteral("Gimnasta"), Texts::get(ins::Gymnast), px(2000), true, Qt::AlignLeft | Qt::AlignVCenter, true},
        {QStringLiteral("Club"), Texts::get(ins::Team), px(1665), true, Qt::AlignLeft | Qt::AlignVCenter, true},
        {QStringLiteral("Categoria"), Texts::get(ins::FirstWord) + QLatin1Char(' ') + Texts::get(ins::Category), px(1665),
         field == CategoryField::First},
        {QStringLiteral("Categoria2"), Texts::get(ins::SecondWord) + QLatin1Char(' ') + Texts::get(ins::Category),
         px(1665), field == CategoryField::Second},
        {QStringLiteral("Dataneix"), Texts::get(ins::BirthDate), px(1465)},
    };
    model_ = std::make_unique<RowTableModel>(general, QStringLiteral("Gimnasta"), columns);
    const QString f = Database::quoted(categoryFieldName(field));
    // Correction reads all the women's rows and leaves the narrowing to showSetApart. In the other
    // filter the parentheses matter, since AND binds tighter than OR in SQL: without them a row
    // with Fem 0 and no category would be listed too.
    if (correction_)
        model_->setFilter({QStringLiteral("Fem <> 0"), {}});
    else
        model_->setFilter({QStringLiteral("(") + f + QStringLiteral(" IS NULL OR Dataneix IS NULL) AND Fem <> 0"), {}});
    model_->setOrder(QStringLiteral("Gimnasta"));
    defineRow1(model_->styles());
    model_->styles().setColumn(GGimnasta, Row1);
    model_->styles().setColumn(GClub, Row1);
    // A birth date is a real date, stored year first as the cards store it (so that the master
    // list orders its dates); an empty cell stores nothing.
    model_->setCellCheck([](CellEdit& edit) {
        if (edit.column != GDataneix)
            return;
        const QString typed = edit.value.toString().trimmed();
        if (typed.isEmpty()) {
            edit.value = QVariant();
            return;
        }
        const std::optional<QDate> d = birthDateOf(typed);
        if (!d) {
            cellRefusal::tell(Texts::get(ins::CompleteData), Texts::get(ins::InvalidDate).arg(typed));
            // The cell refuses the text, so a date that cannot be parsed does not reach the table.
            edit.cancel = true;
            return;
        }
        // 5 March 2012 is stored as 2012-03-05, whichever way it was typed.
        edit.value = d->toString(Qt::ISODate);
    });
    model_->select();

    SgAuto = new CursorGrid(this);
    SgAuto->setObjectName(QStringLiteral("SgAuto"));
    SgAuto->setVerticalHeader(new ShownRowNumbers(SgAuto));
    frameCurrentCell(SgAuto);
    SgAuto->setEditTriggers(QAbstractItemView::AllEditTriggers);
    typingAfterClickOpensCell(SgAuto);
    // A row is stored as the cursor leaves it (or as the window closes); Escape gives up one not
    // yet stored, and closes the window once nothing is pending.
    cursor_ = std::make_unique<RowCursor>(*model_);
    SgAuto->setModel(model_.get());
    SgAuto->setSelectionModel(cursor_->selectionModel());
    escapeKeepsWindowOpen(this);
    // In correction only the gymnasts set apart are shown, whenever the rows are read again.
    if (correction_) {
        // Filled before the first showSetApart, which looks up each row's key in it; with an empty
        // set it would hide every row.
        setApart_ = QSet<qint64>(setApart.begin(), setApart.end());
        showSetApart();
        // Hidden rows are a state of the view and not of the model, so they are set again after
        // each of these signals. Connecting after setModel matters as well: slots run in the order
        // they were connected, so the view has dealt with the change before the rows are hidden.
        connect(model_.get(), &QAbstractItemModel::modelReset, this, &CateControl::showSetApart);
        connect(model_.get(), &QAbstractItemModel::layoutChanged, this, &CateControl::showSetApart);
        connect(model_.get(), &QAbstractItemModel::rowsInserted, this, &CateControl::showSetApart);
    }
    QStringList categories;
    try {
        // If the categories cannot be read the window still opens with empty choices, and birth
        // dates can be entered all the same.
        categories = ruleCategories(general, state().TextCap);
    } catch (const DbError& e) {
        qWarning() << "Categories not read:" << e.message();
    }
    SgAuto->setItemDelegateForColumn(GCategoria, new ChoiceDelegate(categories, SgAuto));
    SgAuto->setItemDelegateForColumn(GCategoria2, new ChoiceDelegate(categories, SgAuto));
    SgAuto->setItemDelegateForColumn(GDataneix, new DateDelegate(SgAuto));
    layColumns();
    // The name and the club are not edited: the cursor goes on to the category shown, by a key
    // or by a click (the cell clicked is not left highlighted).
    const int categoryColumn = field == CategoryField::First ? GCategoria : GCategoria2;
    skipColumn(SgAuto, GGimnasta, categoryColumn);
    skipColumn(SgAuto, GClub, categoryColumn);

    BtSortir = new QPushButton(Texts::get(ins::Close), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    BtSortir->setAutoDefault(false);
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SgAuto);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtSortir);
    layout->addLayout(buttons);
    resize(px(7600), px(5000));
    placeDialog(this);
    // rowShown gives -1 when no row is shown, and then no cell is made current.
    if (const int first = rowShown(0); first >= 0)
        SgAuto->setCurrentIndex(model_->index(first, categoryColumn));
    // Each time the window becomes active the columns take their widths again, the grid takes the
    // focus and the cursor goes to the first column of its row, which hands it on to the category
    // shown (a cell being typed into is ended as leaving it would).
    onEveryActivation(this, [this] {
        layColumns();
        SgAuto->setFocus(Qt::ActiveWindowFocusReason);
        const QModelIndex at = SgAuto->currentIndex();
        // Without a current cell the first row shown is taken, not simply row 0, which may be
        // hidden in correction.
        const int row = at.isValid() ? at.row() : rowShown(0);
        if (row >= 0)
            SgAuto->setCurrentIndex(model_->index(row, GGimnasta));
    });
}

// The same order as in CateAuto, for the same reason: view, cursor, model.
CateControl::~CateControl()
{
    SgAuto->setModel(nullptr);
    cursor_.reset();
    model_.reset();
}

void CateControl::done(int result)
{
    // Closing stores the row typed into, as leaving it would.
    commitTyping(this);
    model_->postAll();
    QDialog::done(result);
}

// Row header that numbers the rows on screen from 1 without gaps, although rows between them may
// be hidden.
ShownRowNumbers::ShownRowNumbers(QTableView* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid)
{
    // As the grid's own row header behaves.
    setSectionsClickable(true);
    setHighlightSections(true);
}

// Counts the rows not hidden from the top down to this one. With row 1 hidden, rows 0, 2 and 3 are
// labelled 1, 2 and 3. Nothing is kept between calls, so the numbers are right as soon as the
// header is painted again.
QString ShownRowNumbers::label(int logicalIndex) const
{
    int shown = 0;
    for (int r = 0; r <= logicalIndex; ++r)
        if (!grid_->isRowHidden(r))
            ++shown;
    return QString::number(shown);
}

void ShownRowNumbers::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    // The base class fills in the option first, its text included; called after the next line it
    // would put the usual row number back.
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->text = label(logicalIndex);
}

// Called again on each activation, so a width dragged by the user lasts only until the window is
// next activated.
void CateControl::layColumns()
{
    for (int c = 0; c < model_->columnCount(); ++c) {
        SgAuto->setColumnWidth(c, model_->gridColumn(c).width);
        SgAuto->setColumnHidden(c, !model_->gridColumn(c).visible);
    }
}

// Goes by the key of each row and not by its position, so it stays right after the rows are read
// or sorted again. The flag is set both ways, which also brings back a row that was hidden before
// its number came to stand for a gymnast set apart.
void CateControl::showSetApart()
{
    for (int r = 0; r < model_->rowCount(); ++r)
        SgAuto->setRowHidden(r, !setApart_.contains(model_->rowKey(r)));
    // The header works out its numbers while painting, so it has to be painted again once other
    // rows are hidden.
    SgAuto->verticalHeader()->viewport()->update();
}

// Turns a position among the rows shown, counted from 0, into a row of the model, or -1 past the
// last one. The count goes down on visible rows only, because the hidden test comes first. With
// row 0 hidden, position 1 passes row 1 (1 becomes 0) and returns row 2.
int CateControl::rowShown(int shownRow) const
{
    for (int r = 0; r < model_->rowCount(); ++r)
        if (!SgAuto->isRowHidden(r) && shownRow-- == 0)
            return r;
    return -1;
}

// Asks rowShown for one position after another until it gives -1, so that the count and the
// positions follow the same rule.
int CateControl::shownRows() const
{
    int shown = 0;
    while (rowShown(shown) >= 0)
        ++shown;
    return shown;
}

// Changes a cell found by its position among the rows shown and by its field name, using setData
// in the edit role as a delegate does. Gives false for an unknown field or a position past the
// last row shown, and otherwise what setData answers.
bool CateControl::edit(int shownRow, const QString& field, const QString& value)
{
    const int column = model_->columnOf(field);
    const int row = rowShown(shownRow);
    if (column < 0 || row < 0)
        return false;
    return model_->setData(model_->index(row, column), value, Qt::EditRole);
}

// --- CateSubs ---

CateSubs::CateSubs(int list, const QString& caption, const QStringList& sortEntries, QWidget* parent)
    : QDialog(parent), list_(list), fields_(substitutionFields(list, sortEntries))
{
    setObjectName(QStringLiteral("CateSubs"));
    setModal(true);
    // These flags leave the title bar without a close button, which goes with the empty reject
    // below: the window is left through BtSortir.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(caption);

    LbCamp = new QLabel(Texts::get(ins::FieldToModify), this);
    CbCamp = new QComboBox(this);
    CbCamp->setObjectName(QStringLiteral("CbCamp"));
    for (const SubstitutionField& f : fields_)
        CbCamp->addItem(f.caption);
    Lb1 = new QLabel(this);
    Lb2 = new QLabel(this);
    LbPer = new QLabel(Texts::get(ins::By), this);
    CbCate1 = new QComboBox(this);
    CbCate1->setObjectName(QStringLiteral("CbCate1"));
    CbCate2 = new QComboBox(this);
    CbCate2->setObjectName(QStringLiteral("CbCate2"));
    TxOriginal = new QLineEdit(this);
    TxOriginal->setObjectName(QStringLiteral("TxOriginal"));
    TxCanvi = new QLineEdit(this);
    TxCanvi->setObjectName(QStringLiteral("TxCanvi"));
    BtControl = new QPushButton(QStringLiteral("&") + Texts::get(ins::Substitute), this);
    BtControl->setObjectName(QStringLiteral("BtControl"));
    BtSortir = new QPushButton(Texts::get(ins::Close), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    for (QPushButton* b : {BtControl, BtSortir})
        b->setAutoDefault(false);
    // A typed apostrophe is kept as the names already stored have it.
    for (QLineEdit* box : {TxOriginal, TxCanvi})
        connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
            if (text.contains(QLatin1Char('\''))) {
                // setText sends the cursor to the end, so its place is kept and restored; it still
                // fits because one character replaces one. setText does not emit textEdited, so
                // this handler does not call itself.
                const int at = box->cursorPosition();
                box->setText(QString(text).replace(QLatin1Char('\''), QChar(0x00B4)));
                box->setCursorPosition(at);
            }
        });

    // The old value on the left, the new one on the right, "per" between them on their row; a
    // list field and a text field share the same places.
    auto* layout = new QGridLayout(this);
    layout->addWidget(LbCamp, 0, 0, 1, 3);
    layout->addWidget(CbCamp, 1, 0, 1, 3);
    layout->addWidget(Lb1, 2, 0);
    layout->addWidget(Lb2, 2, 2);
    layout->addWidget(CbCate1, 3, 0);
    layout->addWidget(TxOriginal, 3, 0);
    layout->addWidget(LbPer, 3, 1, Qt::AlignCenter);
    layout->addWidget(CbCate2, 3, 2);
    layout->addWidget(TxCanvi, 3, 2);
    // The empty row 4 takes the spare height and keeps the buttons of row 5 at the bottom.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtControl);
    buttons->addStretch();
    buttons->addWidget(BtSortir);
    layout->addLayout(buttons, 5, 0, 1, 3);

    connect(CbCamp, &QComboBox::currentIndexChanged, this, &CateSubs::chooseField);
    connect(BtControl, &QPushButton::clicked, this, [this] { substituteNow(); });
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);
    // A text box selects its whole text when it gets the focus.
    selectWholeTextOnFocus(TxOriginal);
    selectWholeTextOnFocus(TxCanvi);

    try {
        db_ = openMasterLists(state());
    } catch (const DbError& e) {
        qWarning() << "Master lists not opened:" << e.message();
        BtControl->setEnabled(false);
    }
    // Adding the first entry made it current before the signal was connected, so
    // setCurrentIndex(0) changes nothing and emits nothing; the first field has to be set up by
    // hand. This comes after the opening of the database, from which chooseField reads the values.
    if (!fields_.isEmpty()) {
        CbCamp->setCurrentIndex(0);
        chooseField(0);
    }
    fitValueColumns(layout);
    // One size whatever field is chosen: the caption whole, the values as wide as they need.
    layout->activate();
    fixDialogSize(this, QSize(captionWidth(this), 0));
    placeDialog(this);
}

void CateSubs::fitValueColumns(QGridLayout* layout)
{
    // The widest of every field's values (in use and offered) and of every caption above them,
    // so that choosing another field never leaves an entry cut.
    const QFontMetrics comboText = CbCate1->fontMetrics();
    // Two widths are kept apart because they end differently: a caption needs just its text, while
    // a value also needs the frame and arrow of its combo box, which the style adds below.
    int text = 0;
    int label = 0;
    for (const SubstitutionField& f : fields_) {
        label = std::max(label, Lb1->fontMetrics().horizontalAdvance(f.caption + QLatin1Char(' ') +
                                                                     Texts::get(ins::Original)));
        // A field typed as text has no values to measure and counts by its caption alone.
        if (!f.chosenFromList || !db_)
            continue;
        // The try stands inside the loop, so a field whose values cannot be read does not keep the
        // others from being measured.
        try {
            for (const QString& value : valuesInUse(*db_, list_, f.field) + newValues(*db_, list_, f.field, state().TextCap))
                text = std::max(text, comboText.horizontalAdvance(value));
        } catch (const DbError& e) {
            qWarning() << "Values not read:" << e.message();
        }
    }
    QStyleOptionComboBox option;
    option.initFrom(CbCate1);
    const int combo =
        CbCate1->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, comboText.height()), CbCate1).width();
    // The widest of the three serves both outer columns, so the old and the new value get equal
    // room. With a base of 167 pixels, a caption of 140 and a combo of 210, both get at least 210.
    const int width = std::max({px(2500), label, combo});
    layout->setColumnMinimumWidth(0, width);
    layout->setColumnMinimumWidth(2, width);
}

CateSubs::~CateSubs() = default;

// Shows the pair of boxes that suits the field, two lists or two text boxes, and fills the lists
// afresh from the database. An index out of range, such as the -1 of an empty combo box, changes
// nothing. Without a database the lists stay empty.
void CateSubs::chooseField(int index)
{
    if (index < 0 || index >= fields_.size())
        return;
    const SubstitutionField& f = fields_[index];
    Lb1->setText(f.caption + QLatin1Char(' ') + Texts::get(ins::Original));
    Lb2->setText(f.caption);
    CbCate1->setVisible(f.chosenFromList);
    CbCate2->setVisible(f.chosenFromList);
    TxOriginal->setVisible(!f.chosenFromList);
    TxCanvi->setVisible(!f.chosenFromList);
    CbCate1->clear();
    CbCate2->clear();
    if (!f.chosenFromList || !db_)
        return;
    try {
        CbCate1->addItems(valuesInUse(*db_, list_, f.field));
        CbCate2->addItems(newValues(*db_, list_, f.field, state().TextCap));
    } catch (const DbError& e) {
        qWarning() << "Values not read:" << e.message();
    }
}

// Replaces the old value by the new one in every row holding it, after counting those rows and
// asking. The result is true only when substitute has run without an error; equal values, an empty
// old value, no rows, a refusal and a database error all give false.
bool CateSubs::substituteNow()
{
    const int index = CbCamp->currentIndex();
    if (!db_ || index < 0 || index >= fields_.size())
        return false;
    const SubstitutionField& f = fields_[index];
    const QString oldValue = f.chosenFromList ? CbCate1->currentText() : TxOriginal->text();
    const QString newValue = f.chosenFromList ? CbCate2->currentText() : TxCanvi->text();
    // The comparison respects case, so a change from "ana" to "Ana" counts as a substitution and
    // goes on.
    if (newValue == oldValue || oldValue.isEmpty())
        return false;
    Prompter& p = Prompter::current();
    const QString title = substitutionTitle(f.caption);
    bool changed = false;
    try {
        const int rows = rowsHolding(*db_, list_, f.field, oldValue);
        if (rows == 0) {
            // The second question comes up only when the first was answered Yes and the new value
            // is empty, since that would blank the field. A filled new value skips it. Both have
            // No as their default.
            p.information(title, noRowsMessage(f.caption, oldValue));
        } else if (p.yesNo(title, rowsQuestion(rows, f.caption, oldValue), Answer::No) == Answer::Yes &&
                   (!newValue.isEmpty() || p.yesNo(title, emptyingQuestion(f.field, f.caption), Answer::No) == Answer::Yes)) {
            substitute(*db_, list_, f.field, oldValue, newValue);
            changed = true;
            // Indexed by list_, to tell the other users of the table that it changed: 1 gives
            // Club, 3 gives Jutges and 6 gives Entrenador. A number outside 0 to 6 falls back to
            // entry 0, Gimnasta.
            static const char* const tables[] = {"Gimnasta", "Club", "", "Jutges", "", "", "Entrenador"};
            TableChanges::notify(*db_, QString::fromLatin1(tables[list_ >= 0 && list_ <= 6 ? list_ : 0]));
            // Reads both lists again, because the old value is no longer in use and the new one
            // now is.
            chooseField(index);
        }
    } catch (const DbError& e) {
        p.error(title, Texts::join({Texts::get(ins::DataNotSaved), e.message()}));
    }
    // Reached after a change, a refusal or an error alike; only the early returns above leave the
    // focus where it was.
    BtSortir->setFocus();
    return changed;
}

// Escape makes a QDialog call reject, so doing nothing here keeps the window open. BtSortir is not
// affected, since it goes through accept.
void CateSubs::reject() {}


// --- Form29 ---

Form29::Form29(const QString& group, QWidget* parent) : QDialog(parent), group_(group)
{
    setObjectName(QStringLiteral("Form29"));
    setModal(true);
    setWindowTitle(group.toUpper());
    LbSeleccio = new QLabel(Texts::get(ins::Categories) + QStringLiteral(" :"), this);
    LsImSeleccio = new QListWidget(this);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    // A click on an entry's name ticks or unticks it, as its small box does, and so does Enter.
    entriesToggleByClickAndEnter(LsImSeleccio);
    BtImSortir = new QPushButton(Texts::get(ins::Ok), this);
    BtImSortir->setObjectName(QStringLiteral("BtImSortir"));
    BtImAnular = new QPushButton(Texts::get(ins::Cancel), this);
    BtImAnular->setObjectName(QStringLiteral("BtImAnular"));
    for (QPushButton* b : {BtImSortir, BtImAnular})
        b->setAutoDefault(false);
    connect(BtImSortir, &QPushButton::clicked, this, [this] { store(); });
    connect(BtImAnular, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbSeleccio);
    layout->addWidget(LsImSeleccio);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtImSortir);
    buttons->addWidget(BtImAnular);
    layout->addLayout(buttons);

    try {
        // Opening and reading share one try, so a failure in either leaves the list empty and the
        // window open.
        db_ = openMasterLists(state());
        const GroupMembers g = readGroupMembers(*db_, group, state().TextCap);
        isNew_ = g.isNew;
        hasMembers_ = !g.isNew;
        const auto add = [this](const QString& name, bool ticked) {
            // An item given the list as its parent adds itself at the end, so the order of the two
            // loops below is the order on screen.
            auto* item = new QListWidgetItem(name, LsImSeleccio);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        };
        for (const QString& m : g.members)
            add(m, true);
        for (const QString& c : g.candidates)
            add(c, false);
    } catch (const DbError& e) {
        qWarning() << "Group not read:" << e.message();
        // The database may be open although the reading failed. OK would then save the empty list
        // on screen and so delete the group's members.
        BtImSortir->setEnabled(false);
    }
    if (LsImSeleccio->count() > 0)
        LsImSeleccio->setCurrentRow(0);
    resize(320, 380);
    placeDialog(this);
}

Form29::~Form29() = default;

// Saves the ticked names as the whole new membership: unticking a name removes it, and ticking
// none empties the group. After an error the window stays open with its ticks, so the user can try
// again or cancel.
bool Form29::store()
{
    if (!db_)
        return false;
    QStringList ticked;
    for (int i = 0; i < LsImSeleccio->count(); ++i)
        if (LsImSeleccio->item(i)->checkState() == Qt::Checked)
            ticked << LsImSeleccio->item(i)->text();
    try {
        saveGroupMembers(*db_, group_, ticked);
        TableChanges::notify(*db_, QStringLiteral("CategoriaGrup"));
    } catch (const DbError& e) {
        Prompter::current().error(windowTitle(), Texts::join({Texts::get(ins::DataNotSaved), e.message()}));
        return false;
    }
    // The two flags change only once the save has succeeded; after an error or a Cancel they still
    // tell what was read when the window opened.
    hasMembers_ = !ticked.isEmpty();
    isNew_ = false;
    accept();
    return true;
}

} // namespace kta
