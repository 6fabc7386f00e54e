#pragma once
// The system print formats (numbers 1 to 9) that ship in "format.mdb" and the language
// templates "NewFor1.mdb" to "NewFor4.mdb". They are written in readable text files, one per
// format table (resources/formats/<kind>.txt, compiled in), and turned into rows here in one
// language: every text of a format comes from the resource texts through a label recipe, so
// that a change of language reaches it.
//
// A source file holds formats; a format begins with its line "format", and its other lines
// follow:
//   format <number> portrait|landscape [default] [query]
//   name <recipe>                 the format's name
//   settings key=value ...        the body settings row (body formats only)
//   page <code> key=value ... [| <recipe>]    an element of the page part (or header, footer)
//   body <code> key=value ... [| <recipe>]    an element of the body row
// A code is what the element prints (NomCamp) or a catalogue key ("Coach:Licencia"); the
// recipe after "|" is the fixed text of a TEXT element. The element's Tipus (and Titol, for
// anything but a TEXT) is the label of its code in the catalogue, in the language and in the
// context of its format. Keys:
//   y, x            top and left, mm (in a body, from the row's origin)
//   w, h            width and height, mm (a text's width is its box; lines, boxes and pictures
//                   have both)
//   font, size      font name and size (points)
//   bold, italic, underline, wrap, shadow, vertical, grouped   flags
//   align           left, right or centre
//   thick           line thickness (half millimetres)
//   image           a picture file of the program folder
//   ink, fill, shade  colours #RRGGBB: text, line or border; fill of a box; shadow of a box
// Settings keys: top, left, font, size, rows, bands (flag), ink1, fill1, ink2, fill2.
// Lines beginning with "#" and blank lines are comments.

#include "common/database.h"
#include "formats/element_catalogue.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace kta::formats {

class SystemFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The source files, by name ("Individual", "Cap", "Peu", ...), in the order they are written.
QStringList systemFormatSources();
// The page and body tables of a source name ("Cap": FormatCap and no body table).
QString pageTableOfSource(const QString& source);
QString bodyTableOfSource(const QString& source);

// The context in which the element editor labels an element of a format of pageTable (a page
// or body element, of a query format or not, after bodyRows body elements).
ElementContext systemFormatContext(const QString& pageTable, bool body, bool query, int bodyRows);

// Replaces the system formats (numbers 1 to 9) of every table in db by those of the sources,
// in language (1 to 4), as one transaction; user formats are kept. Throws SystemFormatError
// for a source that does not read (file and line in the message) and DbError.
void writeSystemFormats(Database& db, int language);
// The same for the text of one source (tests).
void writeSystemFormats(Database& db, int language, const QString& source, const QString& text);

// True when a print-format file holds nothing but the rows for no header and no footer: the
// file a first build laid, which a later build may replace with one holding system formats.
bool isBareFormatFile(Database& db);

} // namespace kta::formats
