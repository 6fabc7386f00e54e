/*
 * Shows the query options and writes each change straight into the form it was given, which holds
 * the values and their rules. A user's action goes to the form first, and where it can affect
 * other controls sync() then copies the form's state back to them. Two flags keep this loop in
 * order: syncing_ silences the signals that sync() itself causes, and closing_ stops the band
 * boxes from being validated once the dialog is on its way out. The constructor builds the
 * controls, lays them out, connects them and only then activates the form.
 */
#include "queries/options_dialog.h"

#include "input/box_leaving.h"
#include "input/limited_box.h"
#include "input/list_choice.h"
#include "input/typed_ahead.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/texts.h"
#include "queries/d_references_dialog.h"
#include "queries/queries_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kta {

namespace {

QString t(int number) { return Texts::get(number); }

// Text 0022 without its "&".
QString withoutAmpersand(const QString& text)
{
    // Only the first "&" is taken out; a text without one comes back as it is.
    const int at = text.indexOf(QLatin1Char('&'));
    if (at < 0)
        return text;
    return text.left(at) + text.mid(at + 1);
}

// The band boxes take digits and Backspace; any other key is dropped without a sound (a paste,
// a drop or a cut alike).
KeyVerdict bandKey(QChar key)
{
    // "%" is refused too: it need not be typed, as leaving the box appends it.
    return key == QLatin1Char('\b') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')) ? KeyVerdict::take(key)
                                                                                            : KeyVerdict::silent();
}

QFrame* line(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QWidget* indented(QWidget* w, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(24, 0, 0, 0);
    // The layout makes the new box the parent of the widget, in place of the dialog it was created
    // with. Lookups by name must therefore search below the direct children, as findChild does by
    // default.
    l->addWidget(w);
    return box;
}

} // namespace

// The form is held by reference and written to for as long as the dialog lives, so it must outlive
// the dialog. The count of competitions is fixed here and handed to the form at each choice and on
// Cancel.
OpConsul::OpConsul(QueryOptionsForm& form, int competitions, QWidget* parent)
    : ClosingDialog(parent), form_(form), competitions_(competitions)
{
    setObjectName(QStringLiteral("OpConsul"));
    // With CustomizeWindowHint the window gets only the hints listed, here a title bar without a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(withoutAmpersand(t(queryText::Options)));

    auto check = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    ChPunts_ = check("ChPunts", t(queryText::ByPoints));
    ChPuntsCate_ = check("ChPuntsCate", t(queryText::PointsPerCategory));
    ChPuntsApa_ = check("ChPuntsApa", t(queryText::PointsPerApparatus));
    LbSel_ = label("LbSel");
    LbSel_->setText(t(queryText::Select) + QLatin1Char(' ') + t(queryText::Them).toLower());
    LsTxNum_ = new QComboBox(this);
    LsTxNum_->setObjectName(QStringLiteral("LsTxNum"));
    LbSel2_ = label("LbSel2");
    LbSel2_->setText(t(queryText::Best).toLower() + QLatin1Char(' ') + t(queryText::Results));
    const int kinds[4] = {queryText::KindAverageTotal, queryText::KindAverageApparatus, queryText::KindSumTotal,
                          queryText::KindSumApparatus};
    auto* kindGroup = new QButtonGroup(this);
    // The button ids equal the kind numbers 0 to 3, so the id reported by the group can be stored
    // as OpNotesPunts directly.
    for (int i = 0; i < 4; ++i) {
        OpNotesPunts_[static_cast<size_t>(i)] = new QRadioButton(t(kinds[i]), this);
        OpNotesPunts_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OpNotesPunts%1").arg(i));
        kindGroup->addButton(OpNotesPunts_[static_cast<size_t>(i)], i);
    }
    // The caption contains the chosen count, so it stays empty until captions() fills it in.
    ChExclou_ = check("ChExclou", QString());
    ChValor_ = check("ChValor", t(queryText::MissingAsZero));
    ChDesempat_ = check("ChDesempat", t(queryText::BreakTies) + QStringLiteral(" (") + t(queryText::FigRules) +
                                          QLatin1Char(')'));
    ChDuplicar_ = check("ChDuplicar", t(queryText::Duplicate));
    ChMarcar_ = check("ChMarcar", t(queryText::LeftOutOfTeams));
    // A second group keeps the team choice exclusive on its own, so that picking a team option
    // does not release the kind of result.
    auto* teamGroup = new QButtonGroup(this);
    OpEquips_[0] = new QRadioButton(t(queryText::Select) + QLatin1Char(' ') + t(queryText::Teams) +
                                        QStringLiteral(" (A,B,C...)"),
                                    this);
    OpEquips_[1] = new QRadioButton(t(queryText::Select) + QLatin1Char(' ') + t(queryText::Club) + QStringLiteral(" / ") +
                                        t(queryText::Institution),
                                    this);
    for (int i = 0; i < 2; ++i) {
        OpEquips_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OpEquips%1").arg(i));
        teamGroup->addButton(OpEquips_[static_cast<size_t>(i)], i);
    }
    ChPercent_ = check("ChPercent", t(queryText::DPercentage));
    BtPercent_ = new QPushButton(t(queryText::DScores), this);
    BtPercent_->setObjectName(QStringLiteral("BtPercent"));
    // In a dialog a push button is an auto default one unless told otherwise, and Enter would then
    // press it. Enter in a band box is meant to move on to the next control.
    BtPercent_->setAutoDefault(false);
    ChPerMillor_ = check("ChPerMillor", t(queryText::BestD));
    auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // Room for three digits and the sign, as in "100%".
        e->setMaxLength(4);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000%")) + 12);
        e->installEventFilter(this);
        LimitedBox::install(e, [](QChar key, const QString&) { return bandKey(key); });
        return e;
    };
    TxPerMin_ = box("TxPerMin");
    LbPerMin_ = label("LbPerMin");
    TxPerMax_ = box("TxPerMax");
    LbPerMax_ = label("LbPerMax");
    LbSup_ = label("LbSup");
    LbSup_->setFrameShape(QFrame::Box);
    LbSup_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Takes the width of the boxes above it so that the three limits line up; TxPerMin_ has to
    // exist by now.
    LbSup_->setFixedWidth(TxPerMin_->width());
    LbMes_ = label("LbMes");
    BtAcord_ = new QPushButton(t(queryText::Ok), this);
    BtAcord_->setObjectName(QStringLiteral("BtAcord"));
    BtAnular_ = new QPushButton(t(queryText::Cancel), this);
    BtAnular_->setObjectName(QStringLiteral("BtAnular"));
    BtAcord_->setAutoDefault(false);
    BtAnular_->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    auto* points = new QVBoxLayout;
    points->addWidget(ChPunts_);
    points->addWidget(indented(ChPuntsCate_, this));
    points->addWidget(indented(ChPuntsApa_, this));
    top->addLayout(points, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtAcord_);
    buttons->addWidget(BtAnular_);
    buttons->addStretch();
    top->addLayout(buttons);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(line(this));
    auto* sel = new QHBoxLayout;
    sel->addWidget(LbSel_);
    sel->addWidget(LsTxNum_);
    sel->addWidget(LbSel2_);
    sel->addStretch();
    all->addLayout(sel);
    auto* Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* kindsLayout = new QVBoxLayout(Frame1);
    kindsLayout->setContentsMargins(24, 0, 0, 0);
    for (QRadioButton* r : OpNotesPunts_)
        kindsLayout->addWidget(r);
    all->addWidget(Frame1);
    all->addWidget(indented(ChExclou_, this));
    all->addWidget(indented(ChValor_, this));
    all->addWidget(indented(ChDesempat_, this));
    all->addWidget(line(this));
    all->addWidget(ChDuplicar_);
    all->addWidget(ChMarcar_);
    all->addWidget(OpEquips_[0]);
    all->addWidget(OpEquips_[1]);
    all->addWidget(line(this));
    auto* percent = new QHBoxLayout;
    percent->addWidget(ChPercent_, 1);
    percent->addWidget(BtPercent_);
    all->addLayout(percent);
    all->addWidget(ChPerMillor_);
    auto* bands = new QGridLayout;
    bands->addWidget(TxPerMin_, 0, 0);
    bands->addWidget(LbPerMin_, 0, 1);
    bands->addWidget(TxPerMax_, 1, 0);
    bands->addWidget(LbPerMax_, 1, 1);
    bands->addWidget(LbSup_, 2, 0);
    bands->addWidget(LbMes_, 2, 1);
    bands->setColumnStretch(1, 1);
    all->addLayout(bands);

    // The controls write the form at once; Cancel puts back what was kept at the showing.
    auto onCheck = [this](QCheckBox* c, auto apply) {
        // Setting a box from sync() emits toggled as well. Without the syncing_ test that signal
        // would write to the form and start another sync() in the middle of the first. After a
        // real click sync() refreshes what depends on the box, such as the enabled state of the
        // two point details.
        connect(c, &QCheckBox::toggled, this, [this, apply](bool on) {
            if (syncing_)
                return;
            apply(on);
            sync();
        });
    };
    // The lambdas that capture v run long after this constructor has returned. They refer to the
    // form's own values and not to a local copy, so replacing the form object would leave them
    // dangling.
    QueryOptions& v = form_.values;
    onCheck(ChPunts_, [this](bool on) { form_.setPoints(on); });
    onCheck(ChPuntsCate_, [&v](bool on) { v.ChPuntsCate = on; });
    onCheck(ChPuntsApa_, [&v](bool on) { v.ChPuntsApa = on; });
    onCheck(ChExclou_, [&v](bool on) { v.ChExclou = on; });
    onCheck(ChValor_, [&v](bool on) { v.ChValor = on; });
    onCheck(ChDesempat_, [&v](bool on) { v.ChDesempat = on; });
    onCheck(ChDuplicar_, [&v](bool on) { v.ChDuplicar = on; });
    onCheck(ChMarcar_, [&v](bool on) { v.ChMarcar = on; });
    onCheck(ChPercent_, [this](bool on) { form_.setPercent(on); });
    onCheck(ChPerMillor_, [&v](bool on) { v.ChPerMillor = on; });
    // A change of choice is reported twice, once for the button released and once for the one
    // pressed; only the pressed one is stored. No other control depends on the kind, so sync() is
    // not needed.
    connect(kindGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!syncing_ && on)
            form_.values.OpNotesPunts = id;
    });
    // Id 0 is the choice by teams (A,B,C...) and sets subTeams; id 1, by club or institution,
    // clears it.
    connect(teamGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!syncing_ && on)
            form_.values.subTeams = id == 0;
    });
    // The keys step through the counts, each shown with its options; the focus moves on once one
    // is chosen (Enter, Tab or a click).
    onListChoice(
        LsTxNum_, [this](int entry) { chooseInList(entry); }, [this](int entry) { chooseInList(entry, false); });
    connect(BtAcord_, &QPushButton::clicked, this, &OpConsul::BtAcord_Click);
    connect(BtAnular_, &QPushButton::clicked, this, &OpConsul::BtAnular_Click);
    connect(BtPercent_, &QPushButton::clicked, this, &OpConsul::BtPercent_Click);

    // Activation: the count is chosen as a choice in the list is, and its focus rule holds, so
    // that the first key goes to the kind of result rather than to the points box.
    const QueryOptionsForm::Focus focus = form_.activate(competitions_);
    // Comes before the size is fixed, because the list entries and the captions filled in here
    // count towards the room the dialog needs.
    sync();
    fixDialogSize(this);
    placeDialog(this);
    focusAfterChoice(focus);
}

// Gives null when no check box has that name, so callers must use the object names set in the
// constructor.
QCheckBox* OpConsul::check(const QString& name) const { return findChild<QCheckBox*>(name); }

QLabel* OpConsul::label(const QString& name) const { return findChild<QLabel*>(name); }

// The texts are derived from the limits and the count held by the form, so they are renewed at the
// end of each sync() and never set on their own.
void OpConsul::captions()
{
    const BandCaptions c = form_.captions();
    LbPerMin_->setText(c.lower);
    LbPerMax_->setText(c.middle);
    LbSup_->setText(c.start);
    LbMes_->setText(c.upper);
    ChExclou_->setText(form_.excludeCaption());
}

// Copies the whole state of the form to the controls, so callers need not know which of them a
// change touches. syncing_ must stay set until the last control is written, as the setters emit
// the same signals as the user's clicks.
void OpConsul::sync()
{
    syncing_ = true;
    const QueryOptions& v = form_.values;
    ChPunts_->setChecked(v.ChPunts);
    ChPuntsCate_->setChecked(v.ChPuntsCate);
    ChPuntsApa_->setChecked(v.ChPuntsApa);
    ChPuntsCate_->setEnabled(form_.pointsDetailEnabled());
    ChPuntsApa_->setEnabled(form_.pointsDetailEnabled());
    // The entries run from "1" to the count, so an equal count means equal entries and the list
    // can stay as it is. This spares it from being emptied and refilled at each step of the keys.
    if (LsTxNum_->count() != form_.listEntries.size()) {
        LsTxNum_->clear();
        LsTxNum_->addItems(form_.listEntries);
    }
    LsTxNum_->setEnabled(form_.listEnabled);
    LsTxNum_->setCurrentIndex(form_.listSelection);
    for (int i = 0; i < 4; ++i) {
        QRadioButton* r = OpNotesPunts_[static_cast<size_t>(i)];
        r->setEnabled(v.kindEnabled[static_cast<size_t>(i)]);
        // An exclusive group ignores setChecked(false) on its checked button. Going from kind 1 to
        // 2, the call for 1 does nothing, and checking 2 is what releases it.
        r->setChecked(v.OpNotesPunts == i);
    }
    ChExclou_->setChecked(v.ChExclou);
    ChValor_->setChecked(v.ChValor);
    ChDesempat_->setChecked(v.ChDesempat);
    ChDuplicar_->setChecked(v.ChDuplicar);
    ChMarcar_->setChecked(v.ChMarcar);
    OpEquips_[0]->setChecked(v.subTeams);
    OpEquips_[1]->setChecked(!v.subTeams);
    ChPercent_->setChecked(v.ChPercent);
    ChPerMillor_->setChecked(v.ChPerMillor);
    // The two limits and the button of the D scores are enabled together, by the form's one
    // answer.
    const bool percent = form_.percentDetailEnabled();
    TxPerMin_->setEnabled(percent);
    TxPerMax_->setEnabled(percent);
    BtPercent_->setEnabled(percent);
    TxPerMin_->setText(v.TxPerMin);
    TxPerMax_->setText(v.TxPerMax);
    captions();
    syncing_ = false;
}

// The form applies the count and says where the focus should go; sync() must come before the focus
// moves, since it enables the kinds that the new count allows.
void OpConsul::chooseInList(int entry, bool moveOn)
{
    const QueryOptionsForm::Focus focus = form_.choose(entry, competitions_);
    sync();
    if (moveOn)
        focusAfterChoice(focus);
}

void OpConsul::focusAfterChoice(QueryOptionsForm::Focus focus)
{
    // A disabled widget does not take the focus, so this relies on a sync() having run. The test
    // for a negative kind guards the array index; with Focus::None the focus stays where it is.
    if (focus == QueryOptionsForm::Focus::ChValor)
        ChValor_->setFocus();
    else if (focus == QueryOptionsForm::Focus::Kind && form_.values.OpNotesPunts >= 0)
        OpNotesPunts_[static_cast<size_t>(form_.values.OpNotesPunts)]->setFocus();
}

// The text goes through the form and comes back in its final shape: "45" typed here is shown as
// "45%", and sync() renews the band captions with it.
void OpConsul::leavePerMin()
{
    form_.leavePerMin(TxPerMin_->text());
    sync();
}

void OpConsul::leavePerMax()
{
    form_.leavePerMax(TxPerMax_->text());
    sync();
}

bool OpConsul::eventFilter(QObject* watched, QEvent* event)
{
    // Once closing_ is set, a box losing the focus must not write its text to the form, or it
    // would replace the limits that Cancel has just put back.
    if (!closing_ && (watched == TxPerMin_ || watched == TxPerMax_)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // The box's context menu or another window taking the focus and giving it back is no
        // leaving and no entering of it.
        if (event->type() == QEvent::FocusIn) {
            selectWholeText(box, static_cast<QFocusEvent*>(event));
        } else if (event->type() == QEvent::FocusOut && leftForGood(box, static_cast<QFocusEvent*>(event))) {
            if (box == TxPerMin_)
                leavePerMin();
            else
                leavePerMax();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Moving the focus makes the box lose it, which runs the validation above. The key
                // is consumed here so that it does not reach the dialog.
                focusNextChild();
                return true;
            }
            // Only what types is judged: the keys that move, leave, close (Escape is the dialog's
            // Cancel) or give a command pass, and Delete is taken as Backspace by the box's rule.
            if (!isTypingKey(key) || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
                return false;
            // Returning true drops the key. A single digit passes on to the box; a letter, or a
            // text that is not exactly one character, ends here.
            const QString text = key->text();
            return text.size() != 1 || !bandKey(text.at(0)).put;
        }
    }
    // Focus events are only observed and still reach the box, which needs them for its own cursor
    // and selection.
    return QDialog::eventFilter(watched, event);
}

void OpConsul::BtAcord_Click()
{
    // The box being left is validated first, as leaving it would.
    if (focusWidget() == TxPerMin_)
        leavePerMin();
    else if (focusWidget() == TxPerMax_)
        leavePerMax();
    // Set after the validation and before the dialog closes, so that the loss of focus on closing
    // does not validate the box again. The options are already in the form by now; accept() there
    // has only the tie-break setting left to save.
    closing_ = true;
    form_.accept();
    QDialog::accept();
}

void OpConsul::BtAnular_Click() { reject(); }

bool OpConsul::closingSteps(int result)
{
    // Set before the form is put back, so that a box still holding the focus cannot write over the
    // restored limits. The form is restored for Rejected alone, and any other result leaves it as
    // chosen.
    closing_ = true;
    if (result == QDialog::Rejected)
        form_.cancel(competitions_);
    return true;
}

void OpConsul::BtPercent_Click()
{
    // Runs as a modal dialog under the caption of its button; its result is not used here.
    OpConCate dialog(BtPercent_->text(), this);
    dialog.exec();
}

} // namespace kta
