#pragma once
// Form1, the picture holder: never shown, it holds the pictures other windows read from the
// database, in the mode the main window's VincDeFormLoad names: 2 the own club's logo
// (master lists), 4 the added apparatus's picture of the open file, otherwise the open
// competition's logo and, with an added apparatus, its picture.

#include <QByteArray>

namespace kta {

struct ProgramState;

struct HeldPictures {
    QByteArray PicCompe; // the first picture of the mode
    QByteArray PicFoto;  // the second (the added apparatus's picture in the competition mode)
};

// Loads the pictures of the mode; modes 2 and 4 set VincDeFormLoad back to 0. A file or field
// that cannot be read leaves its picture empty.
HeldPictures loadPictureHolder(int& VincDeFormLoad, const ProgramState& state);

} // namespace kta
