#pragma once
// What the print window hands to the format editor when one of its edit buttons is pressed,
// in place of its own controls, and the hook through which it opens the editor (the editor's
// library is built after this one and installs itself here).

#include "printing/print_format.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace kta::print {

// The part of a printout whose formats are edited (PartFormatEditat).
enum class FormatPart { Body = 0, Header = 1, Footer = 2 };

struct FormatEditing {
    FormatPart part = FormatPart::Body;
    PrintTab tab = PrintTab::Rankings; // the print window's current tab
    int kind = 1;                      // TipusLlistatImprimir, 1 to 22
    QString TipusFormat;               // the page and body tables of the kind
    QString TipusCos;
    int EsFitxerConsulta = 0;          // 1 while the open file is a query
    QString printoutCaption;           // the print window's caption of the chosen printout
    int chosen = -1;                   // the print window's format for this part (-1: none)
    QStringList fonts;                 // the printer's fonts, in their order
    int opClas = 0;                    // the classification chosen (0 to 3)
    int opCom = 0;                     // the competition list chosen (0 to 9)
    int masterList = 0;                // the master list shown (0 to 7)
    bool classificationsShown = true;  // the print window shows its classifications tab
    // Prints format number of the edited part as a test, over parent (the print window's own
    // operation, on the sample file); empty when the editor was not opened from a print window.
    std::function<void(QWidget* parent, int number)> testPrint;
};

// Opens the editor modally over parent; gives back the format that is to become the print
// window's choice for the edited part, if any. Empty until the editor's library installs it.
using FormatEditor = std::function<std::optional<int>(QWidget* parent, const FormatEditing& editing)>;
FormatEditor& formatEditor();

} // namespace kta::print
