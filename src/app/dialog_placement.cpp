#include "dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kta {

void placeDialog(QWidget& dialog)
{
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect r = screen->geometry();
    dialog.move(r.left() + (r.width() - dialog.width()) / 2, r.top() + (r.height() - dialog.height()) / 3);
}

} // namespace kta
