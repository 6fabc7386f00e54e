#pragma once
// The pictures of the main window, from the image files compiled into the program
// (resources/pictures): the toolbar buttons and apparatus by name or by button position, and
// the logo on the background.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kta {

// The picture of that name ("new", "open", "vault", ...); a null icon for a name without one.
QIcon picture(const QString& name);
// A picture for a two-state button: the first picture while pressed, the second while released.
QIcon twoStatePicture(const QString& pressed, const QString& released);
// The toolbar picture of a button position of the main window's toolbar (1 new ... 21 exit;
// 7 to 10 the apparatus: vault, bars, beam, floor); a null icon where the toolbar has none.
QIcon toolbarPicture(int position);
QPixmap backgroundLogo();

} // namespace kta
