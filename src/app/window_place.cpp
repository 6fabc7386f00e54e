#include "app/window_place.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace kta {

void placeDialog(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window)
        return;
    // Measure the window as it will show: its layout settles a fixed size now, and a window
    // nobody sized takes the size its layout asks for, as showing it would do.
    if (QLayout* layout = window->layout())
        layout->activate();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QRect r = screen->geometry();
    window->move((r.width() - window->width()) / 2, (r.height() - window->height()) / 3);
}

void fixDialogSize(QWidget* dialog, QSize atLeast)
{
    if (!dialog)
        return;
    QLayout* layout = dialog->layout();
    if (layout && !atLeast.isValid())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        dialog->setFixedSize(dialog->sizeHint().expandedTo(atLeast));
    dialog->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    dialog->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
}

} // namespace kta
