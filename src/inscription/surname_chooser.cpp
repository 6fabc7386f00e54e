#include "inscription/surname_chooser.h"

#include "input/activation_step.h"
#include "input/beep.h"
#include "input/list_only.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/texts.h"
#include "inscription/inscription_texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kta {

BuscarCog::BuscarCog(bool firstSurname, const QStringList& candidates, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BuscarCog"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    build(firstSurname, candidates);
    beep();
    beep();
}

void BuscarCog::build(bool firstSurname, const QStringList& candidates)
{
    const BusyCursor busy;

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setText(Texts::get(ins::SeveralSurnameOptions) + QLatin1Char(' ') +
                    Texts::get(firstSurname ? ins::First : ins::Second).toLower() + QLatin1Char(' ') +
                    Texts::get(ins::ChooseTheRightOne));
    CbCognoms = new QComboBox(this);
    CbCognoms->setObjectName(QStringLiteral("CbCognoms"));
    CbCognoms->setEditable(false);
    // A surname is picked from the list only: a letter looks none up.
    pickFromListOnly(CbCognoms);
    CbCognoms->addItems(candidates);
    CbCognoms->setCurrentIndex(candidates.isEmpty() ? -1 : 0);
    BtAceptar = new QPushButton(Texts::get(ins::Ok), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    connect(BtAceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CbCognoms);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtAceptar);
    layout->addLayout(buttons);
    Label1->setMinimumWidth(400);
    fixDialogSize(this);
    placeDialog(this);
    // Each time the dialog becomes active the list takes the focus and drops down: dropped down
    // before the dialog is active, it would keep the window behind it the active one, and the
    // keys meant for the dialog would go there.
    onEveryActivation(this, [box = CbCognoms] {
        box->setFocus(Qt::ActiveWindowFocusReason);
        if (box->isVisible() && !box->view()->isVisible())
            box->showPopup();
    });
}

QString BuscarCog::choice() const { return CbCognoms->currentText(); }

void BuscarCog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CbCognoms->setFocus();
}

void BuscarCog::reject() {}

SurnameChooser surnameDialog(QWidget* parent)
{
    return [parent](bool first, const QStringList& candidates) {
        BuscarCog dialog(first, candidates, parent);
        // Chosen with the normal pointer, whatever work asked.
        const BusyCursor::Pause chosenFreely;
        dialog.exec();
        return dialog.choice();
    };
}

} // namespace kta
