// FormatCopiar, the copy window of the format sheet.

#include "formats/copy_window.h"

#include "input/check_entries.h"
#include "input/list_choice.h"
#include "app/window_place.h"
#include "common/texts.h"
#include "formats/formats_texts.h"
#include "formats/ticked_list_view.h"
#include "printing/check_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kta::formats {

namespace {

// Every caption of this window is fetched by its text number through this shorthand.
QString t(int n) { return Texts::get(n); }

} // namespace

// Builds the window by hand and wires it to the copier. The order counts: CbLlistat is filled
// before its signal is connected, so its slot does not run on a half-built window, and showItems()
// comes near the end because BtSelec has no caption until then.
FormatCopiar::FormatCopiar(FormatStore& store, const QString& targetTable, int targetNumber, const QString& targetName,
                           QWidget* parent)
    : QDialog(parent), copier_(store, targetTable, targetNumber, targetName)
{
    setObjectName(QStringLiteral("FormatCopiar"));
    setModal(true);
    setWindowTitle(t(formatText::DocumentFormat) + QStringLiteral(" - ") + t(formatText::CopyOf));
    CbLlistat = new QComboBox(this);
    CbLlistat->setObjectName(QStringLiteral("CbLlistat"));
    // The empty entry takes index 0, so the index of the box is the entry number that chooseKind()
    // expects, with the first kind at 1.
    CbLlistat->addItem(QString());
    for (const CopyKind& k : copier_.kinds())
        CbLlistat->addItem(k.label);
    CbFormat = new QComboBox(this);
    CbFormat->setObjectName(QStringLiteral("CbFormat"));
    LsImSeleccio = new QListWidget(this);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    // A click on an entry's name ticks or unticks it, as its small box does, and so does Enter.
    entriesToggleByClickAndEnter(LsImSeleccio);
    // The row in the list serves as the index in the copier's items, so both must keep the same
    // order.
    connect(LsImSeleccio, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        copier_.setTicked(LsImSeleccio->row(item), item->checkState() == Qt::Checked);
    });
    auto* lbKind = new QLabel(t(formatText::CopyOf), this);
    lbKind->setBuddy(CbLlistat);
    auto* lbFormat = new QLabel(t(formatText::DocumentFormat), this);
    lbFormat->setBuddy(CbFormat);
    const QString select = t(formatText::Select);
    // The marker goes before the second character: a caption Abcd becomes A&bcd, and Alt+B reaches
    // the list through its buddy label.
    auto* lbList = new QLabel(select.left(1) + QLatin1Char('&') + select.mid(1), this);
    lbList->setBuddy(LsImSeleccio);
    BtSelec = new QPushButton(this);
    BtSelec->setObjectName(QStringLiteral("BtSelec"));
    BtSelec->setAutoDefault(false);
    BtAcord = new QPushButton(t(formatText::ApplyWord), this);
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    BtAcord->setAutoDefault(false);
    BtAnular = new QPushButton(t(formatText::CloseWord), this);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    BtAnular->setAutoDefault(false);
    connect(BtSelec, &QPushButton::clicked, this, &FormatCopiar::BtSelec_Click);
    connect(BtAcord, &QPushButton::clicked, this, &FormatCopiar::BtAcord_Click);
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);
    // The keys step through the kinds and the formats, each listed as it comes; the focus moves
    // on once the user is there (Enter, or a choice from the open list).
    connect(CbLlistat, &QComboBox::currentIndexChanged, this, [this](int entry) {
        copier_.chooseKind(entry);
        {
            // Without the block, clear() and addItems() would run the slot of CbFormat while the
            // box is still being refilled.
            const QSignalBlocker block(CbFormat);
            CbFormat->clear();
            CbFormat->addItems(copier_.formatEntries());
        }
        copier_.chooseFormat(-1);
        // Filling the empty box has already selected entry 0 while its signals were blocked, so
        // setCurrentIndex(0) reports no change and chooseFormat(0) has to be called here.
        if (CbFormat->count() > 0) {
            CbFormat->setCurrentIndex(0);
            copier_.chooseFormat(0);
        }
        showItems();
    });
    connect(CbFormat, &QComboBox::currentIndexChanged, this, [this](int index) {
        copier_.chooseFormat(index);
        showItems();
    });
    onListChoice(CbLlistat, [this](int) {
        if (CbFormat->count() > 0)
            CbFormat->setFocus();
    });
    onListChoice(CbFormat, [this](int) {
        if (LsImSeleccio->count() > 0)
            LsImSeleccio->setFocus();
    });

    auto* grid = new QGridLayout;
    grid->addWidget(lbKind, 0, 0);
    grid->addWidget(CbLlistat, 0, 1);
    grid->addWidget(lbFormat, 1, 0);
    grid->addWidget(CbFormat, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtSelec);
    buttons->addStretch();
    buttons->addWidget(BtAcord);
    buttons->addWidget(BtAnular);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addWidget(lbList);
    l->addWidget(LsImSeleccio, 1);
    l->addLayout(buttons);
    showItems();
    fixDialogSize(this, QSize(520, 420));
    // Centred across, its top at a third of the free height.
    placeDialog(this);
}

void FormatCopiar::showItems()
{
    // Reads the copier afresh, so a caller must change the copier's state before calling this.
    showTickedEntries(*LsImSeleccio, copier_.items(), [](const ElementCopier::Item& i) { return i.Titol; });
    BtSelec->setText(copier_.selectCaption());
}

void FormatCopiar::BtSelec_Click()
{
    copier_.toggleAll();
    showItems();
}

void FormatCopiar::BtAcord_Click()
{
    // With no elements listed, BtAcord closes the window as a cancel and copied() stays false.
    // Elements that are listed but all unticked still go through copy().
    if (copier_.items().empty()) {
        reject();
        return;
    }
    copier_.copy();
    // Set whatever count copy() gives back, and before accept(), so a caller that looks once the
    // window has closed finds it true.
    copied_ = true;
    accept();
}

} // namespace kta::formats
