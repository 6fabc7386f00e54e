#pragma once
// The element editor without its window: the types offered, the family of a type (which boxes
// it uses and which fields it writes), the values an element opens with, and the save of one
// element row in one write. FormatPartida is a thin view over it.

#include "formats/element_catalogue.h"
#include "formats/format_sheet.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kta::formats {

// The families of element types: each uses its own boxes and writes its own fields.
enum class Family { UserText, Picture, OwnLogo, RecordPhoto, ApparatusPictures, ExtraApparatus, Flags, Line, Box,
                    FullTimetable, DataField };
Family familyOfCode(const QString& code);

// The colour stored for the platform's window-text colour (a new element's text, line and border).
constexpr qint64 WindowTextColour = 0x80000008LL;

// The colours a sheet offers to its next new element: those of the last element saved; 0 for
// none (a black colour is never remembered).
struct DefaultColours {
    qint64 font = 0;
    qint64 fill = 0;
};

// What the editor's boxes hold.
struct ElementValues {
    QString label;                         // the type's label (CbTipus)
    QString text;                          // a user text (TxDefinit)
    QString LiniaInicial = QStringLiteral("0,0");
    QString ColumnaInicial = QStringLiteral("0,0");
    QString LiniaFinal = QStringLiteral("0,0"); // the width of a text, the length of a line, the height of a box
    QString ColumnaFinal = QStringLiteral("0,0");
    QString font = QStringLiteral("Arial");
    QString size = QStringLiteral("8");
    int alignment = 0;
    bool bold = false, italic = false, underline = false, wrap = false;
    bool shadow = false;                   // a box's shadow; a line: vertical
    int thickness = 0;
    qint64 textColour = WindowTextColour;  // text, line or border
    qint64 fillColour = 0xFFFFFF;
    qint64 shadowColour = WindowTextColour;
    QString picturePath;                   // LbImatge
    QString pictureName;                   // LbImatge1
    bool grouped = false;                  // ChAgrupat

    bool operator==(const ElementValues&) const = default;
};

// The font list of the editor and the entry it opens on. The printer's fonts of this computer
// need not hold the font a format names ("Arial" where the system lacks it): that name is then
// offered too and chosen, so that saving an element untouched keeps its font; a new element
// opens on "Arial", offered the same way.
struct FontChoice {
    QStringList fonts;
    int index = 0;
};
FontChoice fontChoice(const QStringList& printerFonts, const QString& stored, bool adding);

class ElementEditor {
public:
    // idAuto: the element modified; none to add. colours: the sheet's remembered colours.
    ElementEditor(FormatStore& store, const FormatContext& format, const ElementContext& context, int number,
                  std::optional<qint64> idAuto, DefaultColours& colours, int language);

    bool adding() const { return !idAuto_; }
    bool bodyTab() const { return ctx_.bodyTab; }
    // Bodies whose rows keep EsAgrupat (teams, judges' scores).
    bool groupedBody() const;
    // The types offered: every type of the context to add; the stored label alone to modify.
    const QStringList& types() const { return types_; }
    // The values the boxes open with.
    const ElementValues& initial() const { return initial_; }
    // The family of a label of this context (a data field when it is none of the others).
    Family family(const QString& label) const;
    // The code a label is saved with.
    QString codeOf(const QString& label) const;
    // Whether a data field of this label is grouped (in bodies with grouped rows).
    bool groupedField(const QString& label) const { return groupedByLabel(ctx_, language_, label); }

    struct Saved {
        bool saved = false;
        int refusal = 0;        // the text of the message shown, 0 for none
        qint64 IdAuto = 0;
    };
    // Checks and writes the element (one statement); the sheet's colours follow. A refusal or a
    // failure is shown through the prompter; a picture element without a picture is not saved and
    // nothing is said.
    Saved save(const ElementValues& values);

private:
    void load();
    FormatStore& store_;
    FormatContext format_;
    ElementContext ctx_;
    int number_;
    std::optional<qint64> idAuto_;
    DefaultColours& colours_;
    int language_;
    QStringList types_;
    QString storedCode_;
    ElementValues initial_;
};

// The label of the whole timetable column in a language: "HORARI COMPLERT COMPETICIÓ" in Catalan.
QString fullTimetableLabel(int language);

// The file a picture element's stored path names (a path that is not absolute counts from the
// program folder, as the picture picker stores it); empty when there is no such file.
QString pictureFile(const QString& stored, const QString& programFolder);

// A coordinate box's text read as millimetres; none when it is not a number ("1,2,3") or is
// too long to read.
std::optional<double> millimetreRead(const QString& text);

} // namespace kta::formats
