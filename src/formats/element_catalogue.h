#pragma once
// The catalogue of element types: for each type its code (what NomCamp stores and the printer
// reads), the recipe of its label in the user's language, the editing contexts in which the
// label exists, and its place in the search order. Three pure functions serve the element
// editor: the labels of a context (ValorsVariables), the labels offered when an element is
// added (OmplirCbTipus) and the code of a label (AssignarCampsALesVariables).
//
// Recipes: pieces joined by " + ": a four-digit number is that resource text, "..." a literal,
// UCASE(r) and LCASE(r) upper and lower case, CUT(r;n) r without its last n characters,
// LEFT(r;n) its first n characters, BYLANGUAGE(r1;r2;r3;r4) the recipe of the language,
// AFTERDOT(r) the text after r's first full stop.

#include "printing/format_editing.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kta::formats {

// Evaluates a label recipe in a language (1 to 4). A recipe that does not read gives an empty
// text.
QString evaluateRecipe(const QString& recipe, int language);
// The same, nothing when the recipe does not read.
std::optional<QString> readRecipe(const QString& recipe, int language);

// What decides which labels exist and which are offered.
struct ElementContext {
    print::FormatPart part = print::FormatPart::Body;
    print::PrintTab tab = print::PrintTab::Rankings; // the print window's tab
    QString listing;                                 // the print window's TipusFormat
    QString table;                                   // the table edited
    bool bodyTab = false;                            // the sheet's body tab
    bool query = false;                              // the open file is a query
    bool classificationsShown = true;                // the print window shows its rankings tab
    int opClas = 0;                                  // classification chosen (0 to 3)
    int opCom = 0;                                   // competition list chosen (0 to 9)
    int masterList = 0;                              // master list shown (0 to 7)
    int bodyRows = 0;                                // rows of the sheet's body list

    bool masterLists() const { return tab == print::PrintTab::MasterLists; }
};

struct ElementType {
    QString code;
    // The entry's name in the offered lists: the code, or, where several entries share a code,
    // the code after a family prefix ("OwnClub:Licencia").
    QString key;
    // The recipe of the label in a context (most types have one recipe whatever the context).
    std::function<QString(const ElementContext&)> recipe;
    // The contexts in which the label exists.
    std::function<bool(const ElementContext&)> built;
};

// The whole catalogue, in search order.
const std::vector<ElementType>& elementTypes();

// ValorsVariables: the label of every type of the catalogue in the context (in search order),
// empty where the type does not exist.
QStringList ValorsVariables(const ElementContext& context, int language);
// OmplirCbTipus, with the editor's own first entries: the labels offered to add an element,
// in order.
QStringList OmplirCbTipus(const ElementContext& context, int language);
// The entries of the offered list (their keys), in the same order.
QStringList offeredCodes(const ElementContext& context);
// AssignarCampsALesVariables: the code of the first type in search order whose label equals
// text exactly; none when no label matches (an empty label never does).
std::optional<QString> AssignarCampsALesVariables(const ElementContext& context, int language, const QString& text);

// The code an element is saved with: the code of its label; when the label maps to none (a
// stored label that a change of language did not rewrite, a context that changed) the code
// the element had, so that it does not stop printing.
QString codeOnSaving(const ElementContext& context, int language, const QString& label, const QString& storedCode);

// Whether an element of a body with grouped rows (teams, judges' scores) is grouped by its label:
// true for the member fields whose label carries the grouped prefix.
bool groupedByLabel(const ElementContext& context, int language, const QString& label);

} // namespace kta::formats
