/*
 * Two dialogs of the gymnast list: one ticks which columns are shown, the other builds a criterion
 * (column, operator, value) that marks rows. Form8 edits its check boxes apart from the
 * ColumnChoice it holds by reference, copies them in and saves on OK, and reloads the choice when
 * rejected. Form9 works on the shared ProgramState: choosing a column or operator writes there at
 * once, so the constructor keeps the earlier field and operator and closingSteps puts them back on
 * rejection. The value and the marked rows change only through OK or Deselect. A change of column
 * runs columnChosen, which guards showColumn against failed reads.
 */
#include "organizer/list_dialogs.h"
#include "input/box_leaving.h"
#include "input/dialog_keys.h"
#include "input/focus_return.h"
#include "input/limited_box.h"
#include "input/typed_ahead.h"

#include "app/window_place.h"
#include "common/database.h"
#include "common/failure_guard.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/score.h"
#include "common/texts.h"
#include "scoring/organizer_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kta {

using namespace otext;

// --- Form8 ---

Form8::Form8(ColumnChoice& choice, const QString& caption, QWidget* parent) : ClosingDialog(parent), choice_(choice)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(Texts::withoutAccessKey(caption));
    auto* v = new QVBoxLayout(this);
    const QString vault = Texts::get(Vault);
    // The position in this array is the link to the data: box i stands for choice_.boxes[i] and
    // ColumnChoice::defaults[i]. Moving a caption without moving those entries would make its box
    // control another column.
    const QString captions[10] = {Texts::get(Category), Texts::get(DateOfBirth), Texts::get(Team), Texts::get(Group),
                                  vault + QStringLiteral(" nº1"), vault + QStringLiteral(" nº2"), Texts::get(Bars),
                                  Texts::get(Beam), Texts::get(Floor), Texts::get(Total)};
    for (int i = 0; i < 10; ++i) {
        boxes_[i] = new QCheckBox(captions[i], this);
        boxes_[i]->setObjectName(QStringLiteral("ChGim%1").arg(i));
        v->addWidget(boxes_[i]);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(Texts::get(Ok), this);
    ok_ = ok;
    auto* cancel = new QPushButton(Texts::get(Cancel), this);
    auto* byDefault = new QPushButton(Texts::get(Default), this);
    ok->setObjectName(QStringLiteral("BtSortir"));
    cancel->setObjectName(QStringLiteral("BtCancelar"));
    byDefault->setObjectName(QStringLiteral("BtDefecte"));
    nameDefaultButton(ok);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(byDefault);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Form8::BtSortir_Click);
    connect(cancel, &QPushButton::clicked, this, &Form8::BtCancelar_Click);
    connect(byDefault, &QPushButton::clicked, this, &Form8::BtDefecte_Click);
    showChoice();
    fixDialogSize(this);
    placeDialog(this);
}

void Form8::showChoice()
{
    for (int i = 0; i < 10; ++i)
        boxes_[i]->setChecked(choice_.boxes[static_cast<size_t>(i)]);
}

// The boxes are refilled when the program shows the dialog. A spontaneous show event comes from
// the window system, for example when a minimised window is restored, and must not wipe ticks that
// are not yet accepted.
void Form8::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        showChoice();
    ClosingDialog::showEvent(event);
}

// The choice is written and saved before accept(), which closes with a result that closingSteps
// does not undo.
void Form8::BtSortir_Click()
{
    for (int i = 0; i < 10; ++i)
        choice_.boxes[static_cast<size_t>(i)] = boxes_[i]->isChecked();
    choice_.save();
    accept();
}

void Form8::BtCancelar_Click() { reject(); }

// A rejected dialog drops the unsaved ticks: the choice is loaded again first, then the boxes are
// set from it. The focus goes back to OK because the same dialog object may be shown again.
bool Form8::closingSteps(int result)
{
    if (result == QDialog::Rejected) {
        choice_.load();
        showChoice();
        ok_->setFocus();
    }
    return true;
}

// Only the boxes change here; choice_ keeps its values until OK, so Cancel still undoes the
// defaults.
void Form8::BtDefecte_Click()
{
    for (int i = 0; i < 10; ++i)
        boxes_[i]->setChecked(ColumnChoice::defaults[static_cast<size_t>(i)]);
    ok_->setFocus();
}

// --- Form9 ---

Form9::~Form9()
{
    // The boxes are child widgets, deleted by the base class after Form9's own members are gone.
    // The leaving handler given to onLeaving captures this, so it has to be cut off here, while
    // the dialog is still whole.
    stopHearingBoxes(this);
}

Form9::Form9(Database& db, const QString& caption, QWidget* parent) : ClosingDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(Texts::withoutAccessKey(caption));
    ProgramState& s = state();
    // Taken before columnChosen runs below, since showing a column overwrites SeleccioCamp and may
    // reset SeleccioOperador.
    previousField_ = s.SeleccioCamp;
    previousOperator_ = s.SeleccioOperador;

    CbCamp = new QComboBox(this);
    CbOpera = new QComboBox(this);
    CbCate = new QComboBox(this);
    TxResultat = new QLineEdit(this);
    CbCamp->setObjectName(QStringLiteral("CbCamp"));
    CbOpera->setObjectName(QStringLiteral("CbOpera"));
    CbCate->setObjectName(QStringLiteral("CbCate"));
    TxResultat->setObjectName(QStringLiteral("TxResultat"));
    // Digits, Backspace, "." and "/"; a comma becomes a point; any other key beeps. A paste or
    // a drop is judged the same way. The whole value is selected when the box gets the focus.
    LimitedBox::install(
        TxResultat,
        [](QChar key, const QString&) {
            if (key == QLatin1Char('\b') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')) ||
                key == QLatin1Char('.') || key == QLatin1Char('/'))
                return KeyVerdict::take(key);
            if (key == QLatin1Char(','))
                return KeyVerdict::take(QLatin1Char('.'));
            return KeyVerdict::beep();
        },
        LimitedBox::Keys::Judged);
    selectWholeTextOnFocus(TxResultat);
    // The field is read from the state when the box is left, not captured now: showColumn keeps
    // SeleccioCamp equal to the column shown, and the value is normalised by that column's rules.
    onLeaving(TxResultat, this, [this] {
        TxResultat->setText(normalisedCriterionValue(TxResultat->text(), state().SeleccioCamp));
    });

    QString columnLabel = Texts::get(Column);
    // The access key is the fifth letter: "Column" becomes "Colu&mn", reached by M. The position
    // is capped at the length because QString::insert pads with spaces when it is given a place
    // beyond the end.
    columnLabel.insert(std::min<qsizetype>(4, columnLabel.size()), QLatin1Char('&'));
    auto* form = new QFormLayout;
    auto* l1 = new QLabel(columnLabel, this);
    auto* l2 = new QLabel(QStringLiteral("&") + Texts::get(Operator), this);
    auto* l3 = new QLabel(QStringLiteral("&") + Texts::get(Value), this);
    l1->setBuddy(CbCamp);
    l2->setBuddy(CbOpera);
    l3->setBuddy(TxResultat);
    valueLabel_ = l3;
    auto* valueBox = new QHBoxLayout;
    valueBox->addWidget(CbCate);
    valueBox->addWidget(TxResultat);
    form->addRow(l1, CbCamp);
    form->addRow(l2, CbOpera);
    form->addRow(l3, valueBox);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(Texts::get(Ok), this);
    auto* cancel = new QPushButton(Texts::get(Cancel), this);
    auto* deselect = new QPushButton(QStringLiteral("&") + Texts::get(Deselect), this);
    ok->setObjectName(QStringLiteral("BtAcord"));
    cancel->setObjectName(QStringLiteral("BtAnular"));
    deselect->setObjectName(QStringLiteral("BtDessel"));
    // Measured without the access-key mark, which is not drawn as a character, plus 24 pixels of
    // margin around the text.
    for (QPushButton* b : {ok, cancel, deselect})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(Texts::withoutAccessKey(b->text())) + 24);
    nameDefaultButton(ok);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(deselect);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { BtAcord_Click(); });
    connect(cancel, &QPushButton::clicked, this, &Form9::BtAnular_Click);
    connect(deselect, &QPushButton::clicked, this, &Form9::BtDessel_Click);
    // activated comes only from the user's own choice, so the clearing and refilling in showColumn
    // does not overwrite the remembered operator.
    connect(CbOpera, &QComboBox::activated, this, [](int i) { state().SeleccioOperador = static_cast<qint16>(i); });

    // Entry i of CbCamp is columns_[i]; the later index checks and look-ups rely on the two
    // staying in step. SeleccioIndexCamp holds a list column number, not an entry index, hence the
    // search.
    columns_ = criterionColumns(db_, s.TextCap);
    int selected = -1;
    for (int i = 0; i < columns_.size(); ++i) {
        CbCamp->addItem(columns_[i].label);
        if (columns_[i].listColumn == s.SeleccioIndexCamp)
            selected = i;
    }
    // A remembered column the file no longer offers (no category, team or group left) is
    // forgotten; one found, the first entry too, stays the column of the marks.
    if (selected < 0) {
        selected = 0;
        s.SeleccioIndexCamp = 0;
    }
    // Connected only after the filling, because the first addItem already makes entry 0 current
    // and would signal. For the same reason columnChosen is called directly below: when selected
    // is 0, setCurrentIndex changes nothing and sends no signal.
    connect(CbCamp, &QComboBox::currentIndexChanged, this, &Form9::columnChosen);
    CbCamp->setCurrentIndex(selected);
    columnChosen(selected);
    // Showing a column hides one of the two value fields, so the layout is brought up to date
    // before its size hint is used to fix the size.
    layout()->activate();
    fixDialogSize(this, sizeHint().expandedTo(minimumSizeHint()));
    placeDialog(this);
}

// Runs showColumn under a guard. Changes signalled while showColumn is filling the fields are
// ignored, as are indexes without a column, such as the -1 of an empty box.
void Form9::columnChosen(int index)
{
    if (filling_ || index < 0 || index >= columns_.size())
        return;
    const int before = shownColumn_;
    if (guarded(QStringLiteral("CbCamp_Click"), FailureReport::TellUser, [&] { showColumn(index); }))
        return;
    // A showColumn cut short leaves this flag set; without the reset, the return to the earlier
    // column would be ignored by the test at the top.
    filling_ = false;
    // Its values could not be read (a file held or changed by another program): the column
    // shown before comes back, once.
    if (before >= 0 && before != index && !goingBack_) {
        const QScopedValueRollback<bool> back(goingBack_, true);
        CbCamp->setCurrentIndex(before);
    }
}

// Sets the state's field, then the operators, then the value field for one column. It may throw
// while reading the values, so it is called through columnChosen.
void Form9::showColumn(int index)
{
    filling_ = true;
    ProgramState& s = state();
    const CriterionColumn& c = columns_[index];
    s.SeleccioCamp = c.field;
    CbOpera->clear();
    const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<=")};
    CbOpera->addItems(c.fourOperators ? ops : ops.mid(0, 2));
    // An operator the new column lacks falls back to "=": with ">=" (2) remembered and only two
    // operators offered, 2 >= 2 gives 0.
    if (s.SeleccioOperador >= CbOpera->count())
        s.SeleccioOperador = 0;
    CbOpera->setCurrentIndex(s.SeleccioOperador);
    CbCate->setVisible(c.fromList);
    TxResultat->setVisible(!c.fromList);
    // Its access key leads to the one shown (a label whose field is hidden has none).
    valueLabel_->setBuddy(c.fromList ? static_cast<QWidget*>(CbCate) : TxResultat);
    if (c.fromList) {
        CbCate->clear();
        const QStringList values = criterionValues(db_, c.field, s.TextCap);
        if (values.isEmpty()) {
            const int message = c.field == QLatin1String("Categoria") ? NoCategoryHere
                                : c.field == QLatin1String("Club")    ? NoTeamHere
                                                                       : NoGroupDefined;
            Prompter::current().error(Texts::get(ControlOfSelection), Texts::get(message));
            // Cleared before the index changes, so that the nested columnChosen really shows the
            // next column. That inner call records its own shownColumn_, and the return keeps this
            // one from replacing it.
            filling_ = false;
            // The column choice moves on: to entry 2 from the categories, 3 from the teams and
            // 4 from the groups (the last entry when the list is shorter).
            const int entry = c.field == QLatin1String("Categoria") ? 2 : c.field == QLatin1String("Club") ? 3 : 4;
            CbCamp->setCurrentIndex(std::min(entry, static_cast<int>(columns_.size()) - 1));
            return;
        }
        CbCate->addItems(values);
        // The value last accepted when the list holds it; otherwise (none yet, or another
        // column's) the first entry, so that a value is always chosen.
        CbCate->setCurrentIndex(std::max(0, static_cast<int>(values.indexOf(s.SeleccioResultat))));
    } else {
        TxResultat->setText(criterionValueFits(s.SeleccioResultat, c.field) ? s.SeleccioResultat : QString());
    }
    // Set only once the column is completely shown, so columnChosen has a column that worked to go
    // back to.
    shownColumn_ = index;
    filling_ = false;
}

// Returns true only when the rows were marked and the dialog accepted; false leaves it open.
bool Form9::BtAcord_Click()
{
    ProgramState& s = state();
    const int index = CbCamp->currentIndex();
    if (index < 0 || index >= columns_.size())
        return false;
    const CriterionColumn& c = columns_[index];
    s.SeleccioOperador = static_cast<qint16>(std::max(0, CbOpera->currentIndex()));
    // Enter can press OK while the value box still has the focus, so its leaving handler may not
    // have run yet.
    if (!c.fromList)
        TxResultat->setText(normalisedCriterionValue(TxResultat->text(), c.field));
    // No value (nothing typed, a score of 0, or no entry of the list chosen) marks nothing and
    // leaves the marks as they are: the value box takes the keys again.
    const QString chosen = c.fromList ? CbCate->currentText() : TxResultat->text();
    if (chosen.trimmed().isEmpty() || (!c.fromList && c.listColumn != ColBirth && valOf(chosen) == 0.0)) {
        Prompter::current().error(Texts::get(ControlOfSelection), Texts::get(NoValueToSelect));
        takeBackFocus(c.fromList ? static_cast<QWidget*>(CbCate) : TxResultat);
        return false;
    }
    // The new value goes into the state first because markSelection works from it; these copies
    // allow it to be taken back on failure.
    const QString resultBefore = s.SeleccioResultat;
    const QString valueBefore = s.SeleccioValor;
    s.SeleccioResultat = chosen;
    s.SeleccioValor = s.SeleccioResultat;
    s.SeleccioCamp = c.field;
    if (!guarded(QStringLiteral("BtAcord_Click"), FailureReport::TellUser, [&] { markSelection(db_, s); })) {
        // The rows could not be read: the marks stay as they were and the dialog with them.
        s.SeleccioResultat = resultBefore;
        s.SeleccioValor = valueBefore;
        takeBackFocus(c.fromList ? static_cast<QWidget*>(CbCate) : TxResultat);
        return false;
    }
    // The column of the marks is recorded only after the marking succeeded, so it stays matched to
    // the rows marked.
    s.SeleccioColumna = static_cast<qint16>(c.listColumn);
    s.SeleccioIndexCamp = static_cast<qint16>(c.listColumn);
    s.SeleccioCanviada = 1;
    accept();
    return true;
}

// Clears the criterion and the marked rows, then accepts rather than rejects: closingSteps would
// otherwise restore the earlier operator. SeleccioCamp is left as it is.
void Form9::BtDessel_Click()
{
    ProgramState& s = state();
    s.SeleccioResultat.clear();
    s.SeleccioValor.clear();
    s.SeleccioOperador = 0;
    s.SeleccioColumna = 0;
    s.SeleccioIndexCamp = 0;
    s.SeleccioNombreFiles = 0;
    s.SeleccioFiles.clear();
    s.SeleccioCanviada = 1;
    accept();
}

void Form9::BtAnular_Click() { reject(); }

// Browsing the columns and operators has already changed these two state fields, so a rejection
// puts them back; an accepted result keeps them.
bool Form9::closingSteps(int result)
{
    if (result == QDialog::Rejected) {
        ProgramState& s = state();
        s.SeleccioCamp = previousField_;
        s.SeleccioOperador = static_cast<qint16>(previousOperator_);
    }
    return true;
}

} // namespace kta
