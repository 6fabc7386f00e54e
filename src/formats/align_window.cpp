// FormatAliniar, the align window of the format sheet.

#include "input/check_entries.h"
#include "input/box_leaving.h"
#include "input/focus_return.h"
#include "formats/align_window.h"

#include "app/window_place.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "formats/box_keys.h"
#include "formats/format_sheet.h"
#include "formats/formats_texts.h"
#include "formats/ticked_list_view.h"
#include "printing/check_list.h"
#include "printing/print_targets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace kta::formats {

namespace {

QString t(int n) { return Texts::get(n); }

// "&" before the last letter of a caption.
QString keyOnLast(const QString& s) { return s.isEmpty() ? s : s.left(s.size() - 1) + QLatin1Char('&') + s.right(1); }

} // namespace

// The fractions are dropped, not rounded, so the page given is never larger than the printable
// area: 209.9 by 296.7 gives 209 by 296. Aligner::propose takes whole millimetres.
PageMillimetres printerPage(bool landscape)
{
    const QSizeF area = print::programPrintableArea(landscape);
    return {static_cast<int>(std::floor(area.width())), static_cast<int>(std::floor(area.height()))};
}

// The call stands in the destructor's body, so it runs while the window's members still exist and
// before the base class deletes the child boxes; the handler put on TxLinI with onLeaving captures
// this window.
FormatAliniar::~FormatAliniar()
{
    stopHearingBoxes(this);
}

// The aligner comes first, in the initializer list, and reads the elements there; the widgets are
// then filled from it. It keeps a reference to the store, so the store must outlive the window.
// Either callback may be empty: both are tested before use.
FormatAliniar::FormatAliniar(FormatStore& store, const QString& table, int number, bool documentTab,
                             std::function<void(const Aligner::Applied&)> moved,
                             std::function<PageMillimetres(bool)> page, QWidget* parent)
    : QDialog(parent), aligner_(store, table, number, documentTab), moved_(std::move(moved)), page_(std::move(page))
{
    setObjectName(QStringLiteral("FormatAliniar"));
    setModal(true);
    setWindowTitle(t(formatText::Coordinates));
    auto* lbSelec = new QLabel(QStringLiteral("&") + t(formatText::Select), this);
    lbSelec->setObjectName(QStringLiteral("LbSelec"));
    LsImSeleccio = new QListWidget(this);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    // A click on an entry's name ticks or unticks it, as its small box does, and so does Enter.
    entriesToggleByClickAndEnter(LsImSeleccio);
    lbSelec->setBuddy(LsImSeleccio);
    // The list's row number is used as the index of the aligner's entry, so the list must show the
    // entries in the aligner's order, without sorting or leaving any out.
    connect(LsImSeleccio, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        aligner_.setTicked(LsImSeleccio->row(item), item->checkState() == Qt::Checked);
    });
    BtSelec = new QPushButton(this);
    BtSelec->setObjectName(QStringLiteral("BtSelec"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them. Here Enter is needed to tick an entry and to leave the amount box, so every
    // button of the window turns it off.
    BtSelec->setAutoDefault(false);
    connect(BtSelec, &QPushButton::clicked, this, &FormatAliniar::BtSelec_Click);

    auto* dades = new QGroupBox(t(formatText::Modify) + QLatin1Char(' ') + t(formatText::Coordinates) + QStringLiteral(" :"),
                                this);
    dades->setObjectName(QStringLiteral("FrDades"));
    // Two groups, because radio buttons under one parent exclude each other: without them,
    // choosing the sense would clear the axis.
    auto* axis = new QButtonGroup(dades);
    auto* sense = new QButtonGroup(dades);
    OpFila[0] = new QRadioButton(QStringLiteral("&") + t(formatText::Column), dades);
    OpFila[1] = new QRadioButton(QStringLiteral("&") + t(formatText::Row), dades);
    OpSum[0] = new QRadioButton(QStringLiteral("&") + t(formatText::Sum), dades);
    // The access key goes on the last letter here, where the other three options have it on the
    // first: "Restar" becomes "Resta&r".
    OpSum[1] = new QRadioButton(keyOnLast(t(formatText::Subtract)), dades);
    for (int i = 0; i < 2; ++i) {
        OpFila[i]->setObjectName(QStringLiteral("OpFila%1").arg(i));
        OpSum[i]->setObjectName(QStringLiteral("OpSum%1").arg(i));
        axis->addButton(OpFila[i], i);
        sense->addButton(OpSum[i], i);
    }
    OpFila[0]->setChecked(true);
    OpSum[0]->setChecked(true);
    TxLinI = new QLineEdit(QStringLiteral("0,0"), dades);
    TxLinI->setObjectName(QStringLiteral("TxLinI"));
    (new BoxKeys(TxLinI))->watch(TxLinI);
    // BtAcord is still null at this point. The handler runs only when the text changes, and the
    // starting "0,0" was set before the connection, so the text must not be set again until the
    // button has been created below.
    connect(TxLinI, &QLineEdit::textChanged, this, [this](const QString& s) { BtAcord->setEnabled(moveAmount(s).has_value()); });
    onLeaving(TxLinI, this, [this] { TxLinI->setText(millimetreLeft(TxLinI->text())); });
    auto* df = new QGridLayout(dades);
    df->addWidget(OpFila[0], 0, 0);
    df->addWidget(OpFila[1], 1, 0);
    df->addWidget(OpSum[0], 0, 1);
    df->addWidget(OpSum[1], 1, 1);
    auto* amount = new QHBoxLayout;
    amount->addWidget(TxLinI);
    amount->addWidget(new QLabel(QStringLiteral("m.m"), dades));
    df->addLayout(amount, 2, 0, 1, 2);

    BtAcord = new QPushButton(t(formatText::ApplyWord), this);
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    // Matches the starting amount "0,0", which is not greater than 0; from here on textChanged
    // keeps the state up to date.
    BtAcord->setEnabled(false);
    BtAcord->setAutoDefault(false);
    BtAnular = new QPushButton(t(formatText::CloseWord), this);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    BtAnular->setAutoDefault(false);
    BtCentrar = new QPushButton(t(formatText::CentreDocument), this);
    BtCentrar->setObjectName(QStringLiteral("BtCentrar"));
    BtCentrar->setAutoDefault(false);
    BtCentrar->setEnabled(documentTab);
    connect(BtAcord, &QPushButton::clicked, this, &FormatAliniar::BtAcord_Click);
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCentrar, &QPushButton::clicked, this, &FormatAliniar::BtCentrar_Click);

    auto* left = new QVBoxLayout;
    left->addWidget(lbSelec);
    left->addWidget(LsImSeleccio, 1);
    left->addWidget(BtSelec);
    auto* right = new QVBoxLayout;
    right->addWidget(dades);
    right->addStretch();
    right->addWidget(BtCentrar);
    right->addWidget(BtAcord);
    right->addWidget(BtAnular);
    auto* l = new QHBoxLayout(this);
    l->addLayout(left, 1);
    l->addLayout(right);

    // Needs both the list and BtSelec, so it comes after they are created.
    showTicks();
    fixDialogSize(this, QSize(520, 340));
    placeDialog(this);
}

void FormatAliniar::showTicks()
{
    showTickedEntries(*LsImSeleccio, aligner_.entries(), [](const Aligner::Entry& e) { return e.text; });
    BtSelec->setText(aligner_.selectCaption());
}

// The aligner doesn't follow the radio buttons or the amount as they change; it learns them here,
// so this must run before apply().
void FormatAliniar::takeChoices()
{
    aligner_.axis = OpFila[1]->isChecked() ? MoveAxis::Row : MoveAxis::Column;
    aligner_.sense = OpSum[1]->isChecked() ? MoveSense::Subtract : MoveSense::Add;
    aligner_.amount = TxLinI->text();
}

void FormatAliniar::BtSelec_Click()
{
    aligner_.toggleAll();
    showTicks();
}

// Works from what the controls show, which lets BtCentrar_Click set them and call it directly. The
// sheet is told only of a move that was written. The box then takes the amount apply() leaves:
// after "0,0" the textChanged handler disables Apply, so a second click can't repeat the move.
void FormatAliniar::BtAcord_Click()
{
    takeChoices();
    const Aligner::Applied applied = aligner_.apply();
    if (applied.written && moved_)
        moved_(applied);
    TxLinI->setText(aligner_.amount);
    BtAnular->setFocus();
}

// The orientation of the page part chooses which page is asked for, and both questions are worked
// out before either move is made. That holds because one changes columns and the other lines, so
// accepting the first leaves the second valid.
void FormatAliniar::BtCentrar_Click()
{
    if (!aligner_.documentTab() || !page_)
        return;
    const std::vector<CentringProposal> proposals = aligner_.propose(page_(aligner_.landscape()));
    // propose() has ticked every entry, so the list must be drawn again before the first question:
    // an accepted move shifts the whole page part.
    showTicks();
    for (const CentringProposal& p : proposals) {
        // The proposal is put into the controls, where takeChoices() reads it back. A move of 12,5
        // to the left, for example, checks OpFila[0] and OpSum[1] and writes "12,5". A refused one
        // leaves "0", which keeps Apply disabled.
        OpFila[p.axis == MoveAxis::Row ? 1 : 0]->setChecked(true);
        OpSum[p.sense == MoveSense::Subtract ? 1 : 0]->setChecked(true);
        TxLinI->setText(p.amountText);
        if (Prompter::current().okCancel(windowTitle(), proposalText(p), Answer::Cancel) == Answer::Ok)
            BtAcord_Click();
        else
            TxLinI->setText(QStringLiteral("0"));
    }
    BtAnular->setFocus();
}

} // namespace kta::formats
