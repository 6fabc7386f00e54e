#include "app/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kta {

void placeDialog(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window)
        return;
    const QRect r = screen->geometry();
    window->move((r.width() - window->width()) / 2, (r.height() - window->height()) / 3);
}

} // namespace kta
