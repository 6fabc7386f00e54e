#pragma once
// The translation of the print formats' stored texts from one language into another: the
// driver that runs every member's statements, in order, on the print-format database.

#include "translation/format_members.h"

namespace kta {

class Database;

// What one translation changed.
struct TranslationOutcome {
    int statements = 0;  // statements run
    int cellsChanged = 0; // stored texts rewritten
};

// Runs the statements on the open print-format database, all or nothing (inside the caller's
// transaction when there is one). A row matches a statement when its column equals the old
// text without regard to letter case (Unicode case folding), and, for a statement limited to
// the system formats, when its format number read as a number is below 10; the column then
// takes the new text. Each statement sees the rows as the earlier ones left them. Throws
// DbError when a table or column is missing or a write fails; nothing is kept then.
TranslationOutcome runFormatStatements(Database& formats, const QList<FormatStatement>& statements);

// Every member's statements, in the driver's order, for a change of language.
QList<FormatStatement> translationStatements(int oldLanguage, int newLanguage);

// The driver: the print formats' texts rewritten from oldLanguage into newLanguage (1 to 4).
// The same language, or a language outside 1 to 4, changes nothing and reads nothing.
TranslationOutcome ModificarIdiomaFormats(Database& formats, int oldLanguage, int newLanguage);

} // namespace kta
