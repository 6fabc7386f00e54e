// The format editor's windows: FormatLlistat, FormatAlta and FormatAcces.

#include "input/activation_step.h"
#include "input/box_leaving.h"
#include "input/cell_lists.h"
#include "input/limited_box.h"
#include "input/list_choice.h"
#include "input/list_only.h"
#include "formats/format_list_window.h"

#include "input/dialog_keys.h"
#include "input/focus_return.h"
#include "input/letter_commands.h"
#include "input/typed_ahead.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "formats/align_window.h"
#include "formats/box_keys.h"
#include "formats/copy_window.h"
#include "formats/element_window.h"
#include "formats/formats_texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kta::formats {

namespace {

QString t(int n) { return Texts::get(n); }
// The tool tip of an action: its name and its letter, " (A) ".
QString tip(const QString& name, char letter) { return name + QStringLiteral(" (") + QLatin1Char(letter) + QStringLiteral(") "); }

// Builds a flat table: no tree markers, one selected row and the focus mark across the whole row.
// As no row has children, a top-level index is also the row's position in the lines the table was
// filled from.
QTreeWidget* grid(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* g = new QTreeWidget(parent);
    g->setObjectName(name);
    g->setRootIsDecorated(false);
    g->setAllColumnsShowFocus(true);
    g->setColumnCount(static_cast<int>(headers.size()));
    g->setHeaderLabels(headers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

// Every shown column as wide as its widest text, so that no name or type is cut short.
void fitColumns(QTreeWidget* g)
{
    for (int c = 0; c < g->columnCount(); ++c)
        if (!g->isColumnHidden(c))
            g->resizeColumnToContents(c);
}

// A row outside the table changes nothing. Callers count on this for an empty list, where the row
// they work out is -1.
void selectRow(QTreeWidget* g, int row)
{
    if (row >= 0 && row < g->topLevelItemCount())
        g->setCurrentItem(g->topLevelItem(row));
}

// Gives -1 when no line is current. The const_cast is there because indexOfTopLevelItem takes a
// non-const pointer, though it changes nothing in the item.
int rowOf(const QTreeWidget* g)
{
    const QTreeWidgetItem* item = g->currentItem();
    return item ? g->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

// The list's current line shown selected, as a list that has the focus shows it.
void selectCurrentLine(QTreeWidget* g)
{
    // Current and selected are separate states in Qt: a line can be current and yet not shown as
    // selected. An empty list has no valid current index and is left alone.
    if (const QModelIndex at = g->currentIndex(); at.isValid())
        g->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Qt reports the main key as Key_Return and the one on the number pad as Key_Enter.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The style sheet only paints the button. The colour itself goes into the "colour" property, so
// that it can be read back without parsing the style text.
void setSwatch(QPushButton* b, const QColor& c)
{
    b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
    b->setProperty("colour", c);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// FormatLlistat

FormatLlistat::FormatLlistat(Database& db, const FormatEditing& editing, QWidget* parent)
    : ClosingDialog(parent), catalogue_(db, editing)
{
    setObjectName(QStringLiteral("FormatLlistat"));
    setModal(true);
    setWindowTitle(catalogue_.caption(Texts::language()));
    StFormat = new QToolBar(this);
    StFormat->setObjectName(QStringLiteral("StFormat"));
    // The numbers used as keys of buttons count the separators too: 1 to 3 are the first group, 4
    // is a separator, 5 the access, 6 a separator and 7 the close. Keep the numbers when adding an
    // action, since buttons are looked up by them.
    auto add = [this](int number, const QString& caption, const QString& tooltip, void (FormatLlistat::*slot)()) {
        QAction* a = StFormat->addAction(caption);
        a->setToolTip(tooltip);
        connect(a, &QAction::triggered, this, slot);
        buttons[number] = a;
    };
    const QString format = t(formatText::Format);
    add(1, t(formatText::NewMasculine), tip(t(formatText::NewMasculine) + QLatin1Char(' ') + format, 'A'), &FormatLlistat::AFEGIR);
    add(2, t(formatText::Modify), tip(t(formatText::Modify) + QLatin1Char(' ') + format, 'M'), &FormatLlistat::MODIFICAR);
    add(3, t(formatText::Delete), tip(t(formatText::Delete) + QLatin1Char(' ') + format, 'E'), &FormatLlistat::BORRAR);
    StFormat->addSeparator();
    QAction* access = StFormat->addAction(t(formatText::ElementsAccess));
    access->setToolTip(tip(t(formatText::ElementsAccess), 'P'));
    // ACCES takes a bool, so it does not fit the slot type of add. The lambda also keeps the
    // signal's own checked flag from being passed as the maintenance argument.
    connect(access, &QAction::triggered, this, [this] { ACCES(); });
    buttons[5] = access;
    StFormat->addSeparator();
    add(7, t(formatText::Close), tip(t(formatText::Close), 'S'), &FormatLlistat::SORTIR);

    SgFormat = grid(this, QStringLiteral("SgFormat"),
                    {t(formatText::NumberShort) + QLatin1Char(' ') + format, format, t(formatText::PagePosition)});
    SgFormat->installEventFilter(this);
    // Keeps the catalogue's current line in step with the list. The commands ask the catalogue,
    // not the list, which line they act on; with no current item it is told -1.
    connect(SgFormat, &QTreeWidget::currentItemChanged, this, [this] { catalogue_.setCurrent(rowOf(SgFormat)); });
    // A double click or Enter on a format opens its sheet.
    onConfirm(SgFormat, [this](const QModelIndex&) { ACCES(); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(StFormat);
    l->addWidget(SgFormat);
    // The list has to be filled before the width is worked out below: showList fits the columns to
    // their texts, and the sum uses those widths.
    showList();
    // Wide enough for every column of the list, the long format names included: the
    // orientation column stays in sight.
    int columns = 2 * SgFormat->frameWidth() + SgFormat->verticalScrollBar()->sizeHint().width() +
                  l->contentsMargins().left() + l->contentsMargins().right();
    for (int c = 0; c < SgFormat->columnCount(); ++c)
        columns += SgFormat->columnWidth(c);
    // 560 is the least width and the columns can only widen it: a sum of 480 gives 560, a sum of
    // 700 gives 700.
    fixDialogSize(this, QSize(std::max(560, columns), 380));
    placeDialog(this);
    SgFormat->setFocus();
    // Each time the window becomes active the list takes the focus, its current line selected.
    onEveryActivation(this, [this] {
        SgFormat->setFocus(Qt::ActiveWindowFocusReason);
        selectCurrentLine(SgFormat);
    });
}

// Fills the list again from the catalogue and puts the current line back where the catalogue has
// it.
void FormatLlistat::showList()
{
    // Without the block, clear() would report that no line is current, the handler would set the
    // catalogue's current line to -1, and selectRow at the end would have nothing to go back to.
    const QSignalBlocker block(SgFormat);
    SgFormat->clear();
    for (const CatalogueLine& line : catalogue_.lines()) {
        auto* item = new QTreeWidgetItem(SgFormat, {QString::number(line.Id), line.Nom, line.PosicioPaper});
        if (line.Predeterminat) {
            QFont f = item->font(0);
            f.setBold(true);
            // A font belongs to one column of an item, so each of the three cells is given the
            // bold one.
            for (int c = 0; c < 3; ++c)
                item->setFont(c, f);
        }
    }
    fitColumns(SgFormat);
    selectRow(SgFormat, catalogue_.current());
}

// An empty optional in place of a line opens FormatAlta for a new format. written() holds the new
// number, or nothing after a cancel, and the catalogue is reloaded either way.
void FormatLlistat::AFEGIR()
{
    FormatAlta alta(catalogue_.store(), catalogue_.context(), std::nullopt, this);
    alta.exec();
    catalogue_.reload(alta.written());
    showList();
}

// The catalogue decides whether the selected line may be modified; any answer but ModifyFormat
// ends here with the list untouched.
void FormatLlistat::MODIFICAR()
{
    if (catalogue_.modify() != Catalogue::Go::ModifyFormat)
        return;
    FormatAlta alta(catalogue_.store(), catalogue_.context(), catalogue_.selected(), this);
    alta.exec();
    // After a cancel written() is empty, so the number of the line that was opened is passed
    // instead. It is read from selected() before the reload replaces the lines.
    catalogue_.reload(alta.written() ? alta.written() : std::optional<int>(catalogue_.selected()->Id));
    showList();
}

void FormatLlistat::BORRAR()
{
    catalogue_.remove();
    showList();
}

// Opens the sheet of the selected format if the catalogue allows it. maintenance is handed to the
// catalogue, which answers with Sheet or not; here it has no other effect.
void FormatLlistat::ACCES(bool maintenance)
{
    if (catalogue_.access(maintenance) != Catalogue::Go::Sheet)
        return;
    // Taken as a copy, because the number is needed again for the reload, once the sheet has
    // closed.
    const CatalogueLine line = *catalogue_.selected();
    FormatAcces sheet(catalogue_.store(), catalogue_.context(), line.Id, line.Nom, this);
    sheet.exec();
    catalogue_.reload(line.Id);
    showList();
}

// Closing by command: the catalogue is asked with true, while closingSteps asks with false for the
// other ways out. asked_ must be set before accept(), so that closingSteps does not replace the
// choice made here.
void FormatLlistat::SORTIR()
{
    choice_ = catalogue_.close(true);
    asked_ = true;
    accept();
}

// Settles the choice when the window closes without SORTIR, so that choice() has the catalogue's
// answer on this way out too.
bool FormatLlistat::closingSteps(int)
{
    if (!asked_)
        choice_ = catalogue_.close(false);
    return true;
}

// Letter commands work while the list has the focus. A handled key returns true and does not reach
// the list; a key that isTypingKey does not count as typing goes on to it.
bool FormatLlistat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SgFormat && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The maintenance key: Shift+K opens the sheet of a system format too.
        if (commandLetter(k) == 'K' && (k->modifiers() & Qt::ShiftModifier)) {
            ACCES(true);
            return true;
        }
        switch (commandLetter(k)) {
        case 'A': AFEGIR(); return true;
        case 'M': MODIFICAR(); return true;
        case 'E': BORRAR(); return true;
        case 'P': ACCES(); return true;
        case 'S': SORTIR(); return true;
        // No other character: the list's own search would move the selection to the next line
        // beginning with it, and a command typed next would act on that line.
        default: return isTypingKey(k);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// FormatAlta

FormatAlta::~FormatAlta()
{
    // This has to happen here, while the members still exist. The boxes are children, deleted by
    // the QWidget base after logic_ is gone, and a handler run by a box losing the focus at that
    // point would use it.
    stopHearingBoxes(this);
}

// One window for two tasks: with a line in modified it changes that format, with none it adds one.
// logic_.adding() tells them apart from here on.
FormatAlta::FormatAlta(FormatStore& store, const FormatContext& context, std::optional<CatalogueLine> modified, QWidget* parent)
    : QDialog(parent), logic_(store, context, std::move(modified))
{
    setObjectName(QStringLiteral("FormatAlta"));
    setModal(true);
    setWindowTitle(logic_.caption(Texts::language()));
    TxNum = new QLineEdit(this);
    TxNum->setObjectName(QStringLiteral("TxNum"));
    TxNum->setMaxLength(4);
    TxNum->setText(logic_.number());
    TxNom = new QLineEdit(logic_.name(), this);
    TxNom->setObjectName(QStringLiteral("TxNom"));
    // Qt makes radio buttons with the same parent exclusive, so checking one clears the other and
    // the state of OpPagina[0] alone tells the orientation.
    auto* orientation = new QWidget(this);
    auto* ol = new QHBoxLayout(orientation);
    ol->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        OpPagina[i] = new QRadioButton(t(i == 0 ? formatText::Portrait : formatText::Landscape), orientation);
        OpPagina[i]->setObjectName(QStringLiteral("OpPagina%1").arg(i));
        ol->addWidget(OpPagina[i]);
    }
    OpPagina[logic_.portrait() ? 0 : 1]->setChecked(true);
    SdFormat = new QComboBox(this);
    SdFormat->setObjectName(QStringLiteral("SdFormat"));
    // The empty entry at index 0 stands for no copy. BtAcord_Click takes a source only from an
    // index above 0, so this entry must stay first.
    SdFormat->addItem(QString());
    // The source of a copy is picked from the list only: no character typed picks one, in the
    // closed box nor in its dropped list (Backspace and the full stop, below, give up the copy).
    pickFromListOnly(SdFormat);
    for (const CatalogueLine& line : logic_.sources())
        SdFormat->addItem(QString::number(line.Id) + QStringLiteral(" - ") + line.Nom, line.Id);
    BtAcord = new QPushButton(t(formatText::Ok), this);
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then press
    // it. Here Enter is to move from field to field.
    BtAcord->setAutoDefault(false);
    BtAnular = new QPushButton(t(formatText::Cancel), this);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    BtAnular->setAutoDefault(false);
    connect(BtAcord, &QPushButton::clicked, this, &FormatAlta::BtAcord_Click);
    connect(BtAnular, &QPushButton::clicked, this, &FormatAlta::BtAnular_Click);

    auto* form = new QFormLayout;
    auto* lb1 = new QLabel(QStringLiteral("&") + t(formatText::Number) + QLatin1Char(' ') + t(formatText::Format), this);
    lb1->setBuddy(TxNum);
    form->addRow(lb1, TxNum);
    auto* lb2 = new QLabel(t(formatText::Name) + QStringLiteral(" &") + t(formatText::Format), this);
    lb2->setBuddy(TxNom);
    form->addRow(lb2, TxNom);
    auto* lb3 = new QLabel(QStringLiteral("&") + t(formatText::PagePosition), this);
    lb3->setBuddy(OpPagina[0]);
    form->addRow(lb3, orientation);
    auto* lb4 = new QLabel(t(formatText::CopyFromFormat) + QStringLiteral(" :"), this);
    lb4->setBuddy(SdFormat);
    form->addRow(lb4, SdFormat);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(BtAcord);
    bl->addWidget(BtAnular);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(bl);

    if (logic_.adding()) {
        // Up to four digits: any other key, a fifth digit, and a paste, a drop or a cut that
        // would bring them, beep and change nothing.
        LimitedBox::install(
            TxNum,
            [](QChar key, const QString& kept) {
                if (key.isNull() || key == QLatin1Char('\b'))
                    return KeyVerdict::take(key);
                // A key is taken when the number grows by it. With "12" in the box and 3 typed, a
                // result of "123" is longer and the key is taken; if numberTyped gives back "12",
                // the length has not grown and the box beeps.
                return NewFormat::numberTyped(kept + key).size() > kept.size() ? KeyVerdict::take(key) : KeyVerdict::beep();
            },
            LimitedBox::Keys::Judged);
        onLeaving(TxNum, this, [this] { TxNum->setText(logic_.numberLeft(TxNum->text())); });
        // However the box is entered (a refusal sends the focus back to it), a number typed
        // replaces the one it shows.
        selectWholeTextOnFocus(TxNum);
        TxNum->setFocus();
        TxNum->selectAll();
    } else {
        lb4->hide();
        // Hidden, the list stays on its empty first entry, so it cannot make boxes() differ from
        // shown_ when a format is modified.
        SdFormat->hide();
        TxNum->setReadOnly(true);
        // The number cannot change: any focus the box gets (its label's access key, a click, Tab)
        // goes on to the name.
        TxNum->setFocusProxy(TxNom);
        TxNum->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
        TxNom->setFocus();
    }
    // Enter moves to the next field.
    for (QWidget* w : std::initializer_list<QWidget*>{TxNum, TxNom, OpPagina[0], OpPagina[1], SdFormat})
        w->installEventFilter(this);
    // Taken after the boxes are filled, because reject() compares with it. A box filled later than
    // this would count as a change and bring up the question.
    shown_ = boxes();
    fixDialogSize(this, QSize(440, 200));
    placeDialog(this);
    // Each time the window becomes active: the number when adding, the name when modifying (the
    // number's box hands its focus on to the name then).
    onEveryActivation(this, [this] { TxNum->setFocus(Qt::ActiveWindowFocusReason); });
}

// The state of the window as plain texts, to be compared as a whole. Format 12 called Abc, in
// portrait and with no source, gives "12", "Abc", "0", "0".
QStringList FormatAlta::boxes() const
{
    return {TxNum->text(), TxNom->text(), OpPagina[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"),
            QString::number(SdFormat->currentIndex())};
}

// Calls the base class's reject by name, which passes over the question asked by the override
// below.
void FormatAlta::BtAnular_Click()
{
    cancelling_ = true;
    QDialog::reject();
}

// The question comes last in the condition, so it is asked only when the window was not cancelled,
// nothing was written and a box has changed. On Yes, BtAcord_Click closes the window itself if the
// format is written; if it is refused, closeUnsaved gives false and the window stays.
void FormatAlta::reject()
{
    if (cancelling_ || written_ || boxes() == shown_ || closeUnsaved(formatText::FormatUnsaved, [this] { BtAcord_Click(); }))
        QDialog::reject();
}

bool FormatAlta::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is used up here for the five fields, so that it does not reach the field or the
    // dialog. The number is put in its final form first, as when its box is left.
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        if (watched == TxNum && logic_.adding())
            TxNum->setText(logic_.numberLeft(TxNum->text()));
        // The filter is installed on widgets only, which is what makes this cast valid.
        moveToNextField(static_cast<QWidget*>(watched));
        return true;
    }
    if (watched == SdFormat && event->type() == QEvent::KeyPress) {
        // The copy drop-down takes no typed text but Backspace and the full stop (no copy).
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Period) {
            SdFormat->setCurrentIndex(0);
            return true;
        }
        // Swallows printable characters, so that a letter does not search the list. Keys without
        // printable text, such as the arrows and Escape, still pass.
        if (!k->text().isEmpty() && k->text()[0].isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Hands the boxes to logic_.accept, which either writes the format or names the field at fault.
// The window closes only when it was written; otherwise the focus goes to that field and the texts
// stay as typed.
void FormatAlta::BtAcord_Click()
{
    // Repeated here although leaving the box does the same, so that accept gets the number in one
    // form whether the save came from the button or from closeUnsaved.
    if (logic_.adding())
        TxNum->setText(logic_.numberLeft(TxNum->text()));
    std::optional<int> source;
    if (logic_.adding() && SdFormat->currentIndex() > 0)
        source = SdFormat->currentData().toInt();
    const NewFormat::Outcome o = logic_.accept(TxNum->text(), TxNom->text(), OpPagina[0]->isChecked(), source);
    if (o.written) {
        // Set before accept(), since the caller reads written() after exec() to learn which format
        // to show.
        written_ = o.number;
        accept();
        return;
    }
    switch (o.focus) {
    case NewFormat::Field::Number: TxNum->setFocus(); break;
    case NewFormat::Field::Name: TxNom->setFocus(); break;
    case NewFormat::Field::Source: SdFormat->setFocus(); break;
    case NewFormat::Field::None: break;
    }
}

// ---------------------------------------------------------------------------------------------
// FormatAcces


FormatAcces::~FormatAcces()
{
    // As in FormatAlta: the leaving handlers of the body's boxes use sheet_, which is destroyed
    // before the boxes are.
    stopHearingBoxes(this);
}

FormatAcces::FormatAcces(FormatStore& store, const FormatContext& context, int number, const QString& name, QWidget* parent)
    : QDialog(parent), sheet_(store, context, number, name)
{
    setObjectName(QStringLiteral("FormatAcces"));
    setModal(true);
    setWindowTitle(name);
    StFormat = new QToolBar(this);
    StFormat->setObjectName(QStringLiteral("StFormat"));
    const QString element = t(formatText::Element);
    // Returns the action instead of connecting it, because the commands need different checks
    // before they run. As in the catalogue, the numbers count the separators, here 4 and 7.
    auto add = [this](int number, const QString& caption, const QString& tooltip) {
        QAction* a = StFormat->addAction(caption);
        a->setToolTip(tooltip);
        buttons[number] = a;
        return a;
    };
    // The order matters: endTyping first makes the box being typed in give up its value, and if it
    // returns false the command does not run. Only then is it asked whether the current element is
    // protected.
    connect(add(1, t(formatText::NewFeminine), tip(t(formatText::NewFeminine) + QLatin1Char(' ') + element, 'A')),
            &QAction::triggered, this, [this] { if (endTyping(this) && !heldBack()) AFEGIR(); });
    connect(add(2, t(formatText::Modify), tip(t(formatText::Modify) + QLatin1Char(' ') + element, 'M')),
            &QAction::triggered, this, [this] { if (endTyping(this) && !heldBack()) MODIFICAR(); });
    connect(add(3, t(formatText::Delete), tip(t(formatText::Delete) + QLatin1Char(' ') + element, 'E')),
            &QAction::triggered, this, [this] { if (endTyping(this)) BORRAR(); });
    StFormat->addSeparator();
    connect(add(5, t(formatText::Align), tip(t(formatText::Align) + QLatin1Char(' ') + element, 'L')),
            &QAction::triggered, this, [this] { if (endTyping(this) && !heldBack()) ALINIAR(); });
    // No letter in the tool tip: the key filter has none for the copy.
    connect(add(6, t(formatText::CopyOf), t(formatText::CopyOf)), &QAction::triggered, this, [this] {
        if (endTyping(this) && !heldBack())
            COPIAR();
    });
    StFormat->addSeparator();
    connect(add(8, t(formatText::Close), tip(t(formatText::Close), 'S')), &QAction::triggered, this, [this] {
        if (endTyping(this))
            SORTIR();
    });
    TbPre = new QToolBar(this);
    TbPre->setObjectName(QStringLiteral("TbPre"));
    QAction* preview = TbPre->addAction(t(formatText::Preview));
    // The test print is a function supplied with the editing data. When none was supplied the
    // action stays grey.
    preview->setEnabled(static_cast<bool>(sheet_.context().editing().testPrint));
    // The toolbar buttons take no focus: a box being typed in gives up its value before the
    // command runs, so that the test print and the element editor see the value typed.
    connect(preview, &QAction::triggered, this, [this] {
        if (endTyping(this))
            testPrint();
    });

    TbFormat = new QTabWidget(this);
    TbFormat->setObjectName(QStringLiteral("TbFormat"));
    SgFormat = grid(this, QStringLiteral("SgFormat"),
                    {t(formatText::Name), t(formatText::Row), t(formatText::Column), t(formatText::Type), t(formatText::Font),
                     t(formatText::Size), QStringLiteral("IdAuto")});
    // The hidden column holds the element's IdAuto. The commands do not read it: they find the
    // element by the row's position in sheet_.elements.
    SgFormat->hideColumn(6);
    TbFormat->addTab(SgFormat, QStringLiteral("&") + t(formatText::DocumentFormat));
    if (sheet_.hasBodyTab()) {
        TbFormat->addTab(buildBody(), QStringLiteral("&") + t(formatText::DocumentBody));
    } else {
        // Without a body tab buildBody does not run, so SgCos and the body's boxes are never made.
        // Code shared by both kinds of format has to test these pointers first.
        buttons[6]->setVisible(false);
    }
    // Connected once the tabs are in place, because adding the first tab already emits
    // currentChanged.
    connect(TbFormat, &QTabWidget::currentChanged, this, [this] {
        // Elements are copied into the page part only.
        if (sheet_.context().isBody())
            buttons[6]->setEnabled(currentTab() == SheetTab::Document);
        (currentTab() == SheetTab::Body ? SgCos : SgFormat)->setFocus();
    });
    for (QTreeWidget* g : {SgFormat, SgCos}) {
        if (!g)
            continue;
        g->installEventFilter(this);
        // A double click or Enter on an element modifies it.
        onConfirm(g, [this](const QModelIndex&) { MODIFICAR(); });
    }
    // The tab strip can hold the focus too, and the letter commands are to work from there as
    // well.
    TbFormat->tabBar()->installEventFilter(this);
    auto* bars = new QHBoxLayout;
    bars->addWidget(StFormat);
    bars->addWidget(TbPre);
    bars->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addLayout(bars);
    l->addWidget(TbFormat);
    showLists(0, 0);
    showSettings();
    fixDialogSize(this, QSize(720, 520));
    placeDialog(this);
    SgFormat->setFocus();
    // Each time the sheet becomes active both lists show their current line and the list of the
    // tab in front takes the focus, whichever box had it: its letter keys act at once.
    onEveryActivation(this, [this] {
        for (QTreeWidget* g : {SgFormat, SgCos})
            if (g)
                selectCurrentLine(g);
        (currentTab() == SheetTab::Body ? SgCos : SgFormat)->setFocus(Qt::ActiveWindowFocusReason);
    });
}

// Builds the body tab: the origin and rows per page, the font, the colours with their samples, and
// the body's list. These boxes have no OK button: a value is written when its box is left or a
// choice is made. The page has no parent until addTab takes it over.
QWidget* FormatAcces::buildBody()
{
    auto* page = new QWidget;
    auto* boxes = new BoxKeys(page);
    auto* dades = new QGroupBox(t(formatText::Coordinates), page);
    dades->setObjectName(QStringLiteral("FrDades"));
    auto* df = new QFormLayout(dades);
    // box is a reference to the member pointer, so the call both makes the box and stores it in
    // the class.
    auto mm = [&](QLineEdit*& box, const char* name, const QString& label) {
        box = new QLineEdit(dades);
        box->setObjectName(QString::fromLatin1(name));
        boxes->watch(box);
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(new QLabel(QStringLiteral("m.m"), dades));
        df->addRow(label, row);
    };
    // In language 3 the adjective goes before the noun, so the label's two words change places.
    const bool english = Texts::language() == 3;
    const QString initial = t(formatText::Initial);
    mm(TxLinI, "TxLinI", english ? initial + QLatin1Char(' ') + t(formatText::Row) : t(formatText::Row) + QLatin1Char(' ') + initial);
    mm(TxColI, "TxColI",
       english ? initial + QLatin1Char(' ') + t(formatText::Column) : t(formatText::Column) + QLatin1Char(' ') + initial);
    TxMulti = new QLineEdit(dades);
    TxMulti->setObjectName(QStringLiteral("TxMulti"));
    boxes->watch(TxMulti);
    df->addRow(t(formatText::RowsPerPage), TxMulti);
    // The pair is unpacked into structured bindings, which C++17 does not let a lambda capture by
    // name. That is why the capture below copies them into b and f.
    for (auto [box, field] : {std::pair{TxLinI, SettingField::LiniaInicial}, std::pair{TxColI, SettingField::ColumnaInicial}}) {
        onLeaving(box, this, [this, b = box, f = field] {
            // The "valid" property holds the text to go back to. It is set by showSettings, after
            // a successful write and after an alignment, so a number that cannot be read never
            // replaces it.
            if (!millimetreRead(b->text())) {
                // Not a number (one too long to read): the stored origin stays. Put back before
                // the message, which takes the focus, so that it is told once.
                b->setText(b->property("valid").toString());
                Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format),
                                          t(formatText::NotANumber));
                return;
            }
            b->setText(millimetreLeft(b->text()));
            // Only a successful write moves the "valid" text on, which keeps it equal to an origin
            // that was really stored.
            if (sheet_.write(f, millimetreValue(b->text())))
                b->setProperty("valid", b->text());
        });
    }
    onLeaving(TxMulti, this, [this] {
        TxMulti->setText(rowsLeft(TxMulti->text()));
        sheet_.write(SettingField::TotalLinies, TxMulti->text().toInt());
    });

    auto* font = new QGroupBox(t(formatText::Format) + QLatin1Char(' ') + t(formatText::Font), page);
    font->setObjectName(QStringLiteral("FrFont"));
    auto* ff = new QGridLayout(font);
    CbImp = new QComboBox(font);
    CbImp->setObjectName(QStringLiteral("CbImp"));
    // A copy is sorted, so the order of the list in the editing data does not change.
    QStringList fonts = sheet_.context().editing().fonts;
    fonts.sort(Qt::CaseInsensitive);
    CbImp->addItems(fonts);
    CbTam = new QComboBox(font);
    CbTam->setObjectName(QStringLiteral("CbTam"));
    CbTam->setEditable(true);
    // A size typed by hand, such as 9, is used but not added to the list.
    CbTam->setInsertPolicy(QComboBox::NoInsert);
    CbTam->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                     QStringLiteral("18"), QStringLiteral("24")});
    ChOdd = new QCheckBox(t(formatText::AlternateColours), font);
    ChOdd->setObjectName(QStringLiteral("ChOdd"));
    ff->addWidget(new QLabel(t(formatText::Type) + QLatin1Char(' ') + t(formatText::Font), font), 0, 0);
    ff->addWidget(CbImp, 0, 1, 1, 3);
    ff->addWidget(new QLabel(t(formatText::Size), font), 1, 0);
    ff->addWidget(CbTam, 1, 1);
    ff->addWidget(ChOdd, 1, 2, 1, 2);
    // The order is the one of settings().colours: text and fill of the even rows at 0 and 1, of
    // the odd rows at 2 and 3. An even index is therefore a text colour and an odd index a fill.
    static const char* const names[] = {"SpEvenFont", "SpEvenFons", "SpOddFont", "SpOddFons"};
    for (int i = 0; i < 4; ++i) {
        Swatch[i] = new QPushButton(font);
        Swatch[i]->setObjectName(QString::fromLatin1(names[i]));
        Swatch[i]->setFixedSize(28, 20);
        Swatch[i]->setAutoDefault(false);
        Swatch[i]->setToolTip(t(i % 2 == 0 ? formatText::FontColour : formatText::BackgroundColour));
        connect(Swatch[i], &QPushButton::clicked, this, [this, i] { pickColour(i); });
    }
    SpGim = new QLabel(QStringLiteral("Quorix"), font);
    SpGim->setObjectName(QStringLiteral("SpGim"));
    SpGim2 = new QLabel(QStringLiteral("Quorix"), font);
    SpGim2->setObjectName(QStringLiteral("SpGim2"));
    for (QLabel* s : {SpGim, SpGim2}) {
        // Without it a label does not paint its own background, and the fill colour that
        // showSamples puts in the palette would not be seen.
        s->setAutoFillBackground(true);
        s->setMinimumWidth(160);
        s->setAlignment(Qt::AlignCenter);
    }
    ff->addWidget(Swatch[0], 2, 0);
    ff->addWidget(Swatch[1], 2, 1);
    ff->addWidget(SpGim, 2, 2, 1, 2);
    ff->addWidget(Swatch[2], 3, 0);
    ff->addWidget(Swatch[3], 3, 1);
    ff->addWidget(SpGim2, 3, 2, 1, 2);
    // activated is emitted for a choice of the user, not for a change made by code, so filling the
    // box in showSettings writes nothing.
    connect(CbImp, &QComboBox::activated, this, [this] {
        sheet_.write(SettingField::TipusLletre, CbImp->currentText());
        showSamples();
    });
    // Runs both when a size is picked and when the box is left. Leaving after a pick finds the
    // size equal to lastSize_ and writes nothing more.
    auto takeSize = [this] {
        const QString size = sizeLeft(CbTam->currentText(), lastSize_);
        cellLists::showText(CbTam, size);
        // lastSize_ follows only a size that was written. Going from "8" to "12", a successful
        // write makes it "12"; a failed one puts "8" back in the box.
        if (size != lastSize_ && sheet_.write(SettingField::Temany, sizeValue(size)))
            lastSize_ = size;
        else
            cellLists::showText(CbTam, lastSize_);
        showSamples();
    };
    connect(CbTam, &QComboBox::activated, this, takeSize);
    onLeaving(CbTam->lineEdit(), this, takeSize);
    // clicked, not toggled: setChecked in showSettings does not emit it, so showing the settings
    // does not write them.
    connect(ChOdd, &QCheckBox::clicked, this, [this](bool on) {
        sheet_.write(SettingField::Multilinia, on ? 1 : 0);
        showSamples();
    });

    SgCos = grid(page, QStringLiteral("SgCos"),
                 {t(formatText::Name), t(formatText::Row), t(formatText::Column), t(formatText::Type), QStringLiteral("IdAuto")});
    SgCos->hideColumn(4);
    auto* top = new QHBoxLayout;
    top->addWidget(dades);
    top->addWidget(font, 1);
    auto* l = new QVBoxLayout(page);
    l->addLayout(top);
    l->addWidget(SgCos, 1);
    return page;
}

// The body is the second tab added, hence index 1. A format without it always counts as being on
// the document tab.
SheetTab FormatAcces::currentTab() const
{
    return sheet_.hasBodyTab() && TbFormat->currentIndex() == 1 ? SheetTab::Body : SheetTab::Document;
}

// Also the position in sheet_.elements of the same tab, because showLists adds the rows in that
// order. It is -1 when no line is current.
int FormatAcces::currentIndex() const { return rowOf(currentTab() == SheetTab::Body ? SgCos : SgFormat); }

// Fills both lists from the sheet. A row of 0 or more becomes the current line; a negative one
// keeps the list on the row it has now.
void FormatAcces::showLists(int pageRow, int bodyRow)
{
    auto number = [](double v) { return millimetreText(v); };
    {
        // Read before clear(), after which no line would be current.
        const int keep = pageRow >= 0 ? pageRow : rowOf(SgFormat);
        const QSignalBlocker block(SgFormat);
        SgFormat->clear();
        for (const ElementLine& e : sheet_.elements(SheetTab::Document))
            new QTreeWidgetItem(SgFormat, {e.Titol, number(e.LiniaInicial), number(e.ColumnaInicial), e.Tipus, e.TipusLletre,
                                           e.Temany.toString(), QString::number(e.IdAuto)});
        fitColumns(SgFormat);
        // Limited to the last row. With row 4 kept and four rows left, min(4, 3) gives 3; an empty
        // list gives -1, which selectRow ignores.
        selectRow(SgFormat, std::min(keep, SgFormat->topLevelItemCount() - 1));
    }
    if (!SgCos)
        return;
    const int keep = bodyRow >= 0 ? bodyRow : rowOf(SgCos);
    const QSignalBlocker block(SgCos);
    SgCos->clear();
    for (const ElementLine& e : sheet_.elements(SheetTab::Body))
        new QTreeWidgetItem(SgCos, {e.Titol, number(e.LiniaInicial), number(e.ColumnaInicial), e.Tipus, QString::number(e.IdAuto)});
    fitColumns(SgCos);
    selectRow(SgCos, std::min(keep, SgCos->topLevelItemCount() - 1));
}

void FormatAcces::showSettings()
{
    if (!sheet_.hasBodyTab())
        return;
    const auto& s = sheet_.settings();
    // Without stored settings there is nothing the boxes could change, so they are disabled and
    // the rest of the method, which reads the settings, is skipped.
    for (QWidget* w : std::initializer_list<QWidget*>{TxLinI, TxColI, TxMulti, CbImp, CbTam, ChOdd, Swatch[0], Swatch[1],
                                                      Swatch[2], Swatch[3]})
        w->setEnabled(s.has_value());
    if (!s) {
        SpGim2->hide();
        return;
    }
    TxLinI->setText(s->LiniaInicial);
    TxColI->setText(s->ColumnaInicial);
    // The starting point for the leaving handlers: an unreadable entry goes back to these texts.
    TxLinI->setProperty("valid", s->LiniaInicial);
    TxColI->setProperty("valid", s->ColumnaInicial);
    TxMulti->setText(s->TotalLinies);
    {
        const QSignalBlocker block(CbImp);
        // MatchFixedString ignores case. A stored font that is not in the list is added to it, so
        // that the box shows the format's real font; an empty one leaves nothing chosen.
        int at = CbImp->findText(s->TipusLletre, Qt::MatchFixedString);
        if (at < 0 && !s->TipusLletre.isEmpty()) {
            CbImp->addItem(s->TipusLletre);
            at = CbImp->count() - 1;
        }
        CbImp->setCurrentIndex(at);
    }
    {
        const QSignalBlocker block(CbTam);
        cellLists::showText(CbTam, s->Temany);
        lastSize_ = s->Temany;
    }
    ChOdd->setChecked(s->Multilinia);
    for (int i = 0; i < 4; ++i)
        setSwatch(Swatch[i], s->colours[i]);
    // Last, because the samples are drawn from the font box, lastSize_ and ChOdd as set above.
    showSamples();
}

void FormatAcces::showSamples()
{
    const auto& s = sheet_.settings();
    if (!s)
        return;
    QFont f(CbImp->currentText());
    const double size = sizeValue(lastSize_);
    // Qt takes only point sizes above zero, so with any other value the sample keeps the default
    // size.
    if (size > 0)
        f.setPointSizeF(size);
    const QLabel* samples[2] = {SpGim, SpGim2};
    for (int i = 0; i < 2; ++i) {
        auto* label = const_cast<QLabel*>(samples[i]);
        label->setFont(f);
        QPalette p = label->palette();
        // Sample i uses the colours at 2 * i and 2 * i + 1: 0 and 1 for the first label, 2 and 3
        // for the second.
        p.setColor(QPalette::WindowText, s->colours[2 * i]);
        p.setColor(QPalette::Window, s->colours[2 * i + 1]);
        label->setPalette(p);
    }
    const bool alternate = ChOdd->isChecked();
    Swatch[1]->setVisible(alternate);
    Swatch[2]->setVisible(alternate);
    Swatch[3]->setVisible(alternate);
    SpGim2->setVisible(alternate);
}

// The element editor calls this through the function given in openEditor. Without settings or a
// body tab it gets the empty defaults. The size is lastSize_ and not the box's text, so a size
// still being typed does not show.
BodySamples FormatAcces::bodySamples() const
{
    BodySamples b;
    const auto& s = sheet_.settings();
    if (!s || !SpGim)
        return b;
    b.font = CbImp->currentText();
    b.size = lastSize_;
    for (int i = 0; i < 2; ++i) {
        b.text[i] = s->colours[2 * i];
        b.fill[i] = s->colours[2 * i + 1];
    }
    b.alternate = ChOdd->isChecked();
    return b;
}

void FormatAcces::pickColour(int swatch)
{
    const auto& s = sheet_.settings();
    if (!s)
        return;
    const QColor chosen = QColorDialog::getColor(s->colours[swatch], this);
    // A cancelled colour dialog returns an invalid colour.
    if (!chosen.isValid())
        return;
    // The swatch changes only after the colour is written. showSamples takes its colours from
    // sheet_.settings(), not from the swatch.
    if (sheet_.writeColour(swatch, chosen)) {
        setSwatch(Swatch[swatch], chosen);
        showSamples();
    }
}

bool FormatAcces::heldBack() const { return sheet_.isProtected(currentTab(), currentIndex()); }

// Gathers what the element editor needs to know about where the element lives. It is built anew
// for each opening, because the table and the body flag depend on the tab in front.
ElementContext FormatAcces::elementContext() const
{
    const FormatEditing& e = sheet_.context().editing();
    ElementContext c;
    c.part = e.part;
    c.tab = e.tab;
    c.listing = e.TipusFormat;
    c.table = sheet_.tableOf(currentTab());
    c.bodyTab = currentTab() == SheetTab::Body;
    c.query = e.EsFitxerConsulta == 1;
    c.classificationsShown = e.classificationsShown;
    c.opClas = e.opClas;
    c.opCom = e.opCom;
    c.masterList = e.masterList;
    // Counts the body's elements whichever tab is in front.
    c.bodyRows = static_cast<int>(sheet_.elements(SheetTab::Body).size());
    return c;
}

// Opens the element editor, for a new element when idAuto is empty, then reloads the sheet and
// shows the lists again even if nothing was saved.
void FormatAcces::openEditor(std::optional<qint64> idAuto)
{
    const SheetTab tab = currentTab();
    FormatPartida editor(sheet_.store(), sheet_.context(), elementContext(), sheet_.number(), idAuto, colours_,
                         sheet_.caption(), this);
    editor.setBodySamples([this] { return bodySamples(); });
    editor.exec();
    sheet_.reload();
    int row = -1;
    // The saved element is looked for by its IdAuto, as its position may differ after the reload.
    // After a cancel row stays -1 and the list keeps its current row.
    if (editor.saved()) {
        const auto& list = sheet_.elements(tab);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].IdAuto == *editor.saved())
                row = static_cast<int>(i);
    }
    if (tab == SheetTab::Body)
        showLists(-1, row);
    else
        showLists(row, -1);
    backToGrid();
}

void FormatAcces::backToGrid() { takeBackFocus(currentTab() == SheetTab::Body ? SgCos : SgFormat); }

void FormatAcces::AFEGIR() { openEditor(std::nullopt); }

void FormatAcces::MODIFICAR()
{
    const int i = currentIndex();
    // A line with an empty title is not opened either. The index is tested first, because -1 must
    // not reach the element list.
    if (i < 0 || sheet_.elements(currentTab())[static_cast<size_t>(i)].Titol.isEmpty())
        return;
    // Tested here as well as in the toolbar, since a double click, Enter and the letter M come
    // straight to this method.
    if (sheet_.isProtected(currentTab(), i))
        return; // the whole timetable is not edited here
    openEditor(sheet_.elements(currentTab())[static_cast<size_t>(i)].IdAuto);
}

void FormatAcces::BORRAR()
{
    const SheetTab tab = currentTab();
    const int index = currentIndex();
    // Worked out before the deletion, which shortens the list: for the only element, index 0 is
    // below a size of 1 now but not below 0 afterwards. With no element under the cursor the focus
    // is not moved at the end.
    const bool asks = index >= 0 && index < static_cast<int>(sheet_.elements(tab).size());
    const int next = sheet_.deleteElement(tab, index);
    if (tab == SheetTab::Body)
        showLists(-1, next);
    else
        showLists(next, -1);
    if (asks)
        backToGrid();
}

// The align window reports through moved, so the sheet behind it is brought up to date while that
// window is still open.
void FormatAcces::ALINIAR()
{
    const SheetTab tab = currentTab();
    auto moved = [this, tab](const Aligner::Applied& applied) {
        sheet_.reload();
        // An alignment may also move the body's origin. The boxes get it together with their
        // "valid" texts; otherwise the next unreadable entry would bring back the origin from
        // before. The boxes exist only with a body tab.
        if (applied.origin && TxLinI && TxColI) {
            TxLinI->setText(millimetreText(applied.origin->first));
            TxColI->setText(millimetreText(applied.origin->second));
            TxLinI->setProperty("valid", TxLinI->text());
            TxColI->setProperty("valid", TxColI->text());
        }
        showLists(tab == SheetTab::Document ? rowOf(SgFormat) : -1, tab == SheetTab::Body ? rowOf(SgCos) : -1);
    };
    FormatAliniar window(sheet_.store(), sheet_.tableOf(tab), sheet_.number(), tab == SheetTab::Document, moved,
                         printerPage, this);
    window.exec();
    backToGrid();
}

void FormatAcces::COPIAR()
{
    // Repeats the condition of the toolbar button, which is hidden without a body tab and disabled
    // on the body's own tab.
    if (!sheet_.hasBodyTab() || currentTab() != SheetTab::Document)
        return;
    FormatCopiar window(sheet_.store(), sheet_.context().table(), sheet_.number(), sheet_.caption(), this);
    window.exec();
    if (window.copied()) {
        sheet_.reload();
        showLists(-1, -1);
    }
    backToGrid();
}

void FormatAcces::testPrint()
{
    // The function may be empty, and calling an empty std::function throws.
    if (const auto& print = sheet_.context().editing().testPrint)
        print(this, sheet_.number());
}

void FormatAcces::SORTIR() { accept(); }

// The letter commands for both lists and the tab strip. Unlike the toolbar actions they do not
// call endTyping, because the focus is on a list or the strip and not in a box.
bool FormatAcces::eventFilter(QObject* watched, QEvent* event)
{
    const bool list = watched == SgFormat || (SgCos && watched == SgCos);
    const bool strip = watched == TbFormat->tabBar();
    if ((list || strip) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (commandLetter(k)) {
        case 'A': AFEGIR(); return true;
        case 'M': MODIFICAR(); return true;
        case 'E': BORRAR(); return true;
        case 'L': ALINIAR(); return true;
        case 'S': SORTIR(); return true;
        // As in the catalogue: no other character moves the selection.
        default: return list && isTypingKey(k);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

std::optional<int> editFormats(QWidget* parent, const FormatEditing& editing)
{
    // Declared outside the try block so that the database outlives it. The window works on it by
    // reference and, being declared later, is destroyed first.
    std::unique_ptr<Database> db;
    try {
        db = Database::open(Paths::inProgram(QStringLiteral("format.mdb")), state().ContrasenyaBD);
    } catch (const DbError& e) {
        // When the database cannot be opened, its message is shown and the caller gets an empty
        // result without a window having appeared.
        Prompter::current().error(t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format), e.message());
        return std::nullopt;
    }
    FormatLlistat window(*db, editing, parent);
    window.exec();
    // Whichever way the window was closed, the choice was stored by SORTIR or closingSteps before
    // exec() returned.
    return window.choice();
}

} // namespace kta::formats
