/*
 * Lets callers holding a reference use the pointer overload of placeDialog.
 */
#include "dialog_placement.h"

#include "window_place.h"

namespace kta {

void placeDialog(QWidget& dialog) { placeDialog(&dialog); }

} // namespace kta
