/*
 * Shows a list of ticked entries and hands back those still ticked. The constructor fills the
 * list, wires the button that ticks or clears everything at once, and connects the two closing
 * buttons to accept and reject. The ticks are kept in the list items alone, so the choice can be
 * read after the dialog has closed, but it reads the same after a cancel: the caller has to check
 * the dialog's result first.
 */
#include "printing/group_picker.h"

#include "input/check_entries.h"
#include "app/window_place.h"
#include "common/texts.h"
#include "printing/check_list.h"
#include "printing/printing_texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kta::print {

ImCate::ImCate(const QStringList& entries, const QString& heading, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImCate"));
    setWindowTitle(Texts::get(printText::PageBreak));
    LbTitol = new QLabel(heading, this);
    LsImSeleccio = new QListWidget(this);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    for (const QString& e : entries) {
        auto* item = new QListWidgetItem(e, LsImSeleccio);
        // These flags replace the item's defaults, which would also let it be dragged.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // The check box is drawn only once a state is set; the flag alone would not show it.
        item->setCheckState(Qt::Checked);
    }
    if (LsImSeleccio->count() > 0)
        LsImSeleccio->setCurrentRow(0);
    entriesToggleByClickAndEnter(LsImSeleccio);

    BtSelec = new SelectAllButton(this);
    BtSelec->setObjectName(QStringLiteral("BtSelec"));
    connect(BtSelec, &QPushButton::clicked, this, [this] {
        // The button's offer is read here and flipped only after the loop, so one press ticks or
        // clears every entry alike, whatever the user had ticked singly.
        const Qt::CheckState state = BtSelec->clears() ? Qt::Unchecked : Qt::Checked;
        LsImSeleccio->setUpdatesEnabled(false);
        for (int i = 0; i < LsImSeleccio->count(); ++i)
            LsImSeleccio->item(i)->setCheckState(state);
        LsImSeleccio->setUpdatesEnabled(true);
        BtSelec->offerClearing(!BtSelec->clears());
        backToFirstEntry(LsImSeleccio);
    });

    auto* buttons = new QDialogButtonBox(this);
    BtAcceptar = buttons->addButton(Texts::get(printText::Ok), QDialogButtonBox::AcceptRole);
    BtCancelar = buttons->addButton(Texts::get(printText::Cancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addWidget(LbTitol);
    l->addWidget(LsImSeleccio);
    l->addWidget(BtSelec);
    l->addWidget(buttons);
    placeDialog(this);
}

QStringList ImCate::chosen() const
{
    QStringList out;
    for (int i = 0; i < LsImSeleccio->count(); ++i)
        if (LsImSeleccio->item(i)->checkState() == Qt::Checked)
            out << LsImSeleccio->item(i)->text();
    return out;
}

} // namespace kta::print
