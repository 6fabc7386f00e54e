#pragma once
// The pictures of the main window: the toolbar buttons (drawn here, by button position)
// and the logo on the background.

#include <QIcon>
#include <QPixmap>

namespace kta {

QIcon toolbarPicture(int position);
QPixmap backgroundLogo();

} // namespace kta
