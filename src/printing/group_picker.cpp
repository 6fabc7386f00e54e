#include "printing/group_picker.h"

#include "app/window_place.h"
#include "common/texts.h"
#include "printing/printing_texts.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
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
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    if (LsImSeleccio->count() > 0)
        LsImSeleccio->setCurrentRow(0);
    // Enter ticks or clears the current entry; it does not close the picker.
    LsImSeleccio->installEventFilter(this);

    BtSelec = new QPushButton(this);
    BtSelec->setObjectName(QStringLiteral("BtSelec"));
    BtSelec->setAutoDefault(false);
    connect(BtSelec, &QPushButton::clicked, this, &ImCate::selectAllOrNone);
    offerClearing(true);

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

void ImCate::offerClearing(bool clears)
{
    clears_ = clears;
    BtSelec->setText(clears ? Texts::get(printText::NoneWord) + QStringLiteral(" &") + Texts::get(printText::SelectedWord)
                            : QStringLiteral("&") + Texts::get(printText::Select) + QLatin1Char(' ') +
                                  Texts::get(printText::AllWord));
}

void ImCate::selectAllOrNone()
{
    const Qt::CheckState state = clears_ ? Qt::Unchecked : Qt::Checked;
    LsImSeleccio->setUpdatesEnabled(false);
    for (int i = 0; i < LsImSeleccio->count(); ++i)
        LsImSeleccio->item(i)->setCheckState(state);
    LsImSeleccio->setUpdatesEnabled(true);
    offerClearing(!clears_);
    if (LsImSeleccio->count() > 0)
        LsImSeleccio->setCurrentRow(0);
    LsImSeleccio->setFocus();
}

bool ImCate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LsImSeleccio && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem* item = LsImSeleccio->currentItem())
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kta::print
