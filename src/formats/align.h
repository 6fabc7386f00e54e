#pragma once
// Moving the elements of a format by millimetres, and the proposal that centres a format's page
// part on the printer's page, without the window: the list of elements with their ticks, the
// move written to "format.mdb", the bounding box and the questions of the proposal.

#include "formats/format_store.h"
#include "formats/ticked_entries.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace kta::formats {

// OpFila: horizontal moves change ColumnaInicial, vertical ones LiniaInicial.
enum class MoveAxis { Column = 0, Row = 1 };
// OpSum.
enum class MoveSense { Add = 0, Subtract = 1 };

// One element row as the align window reads it.
struct AlignRow {
    qint64 IdAuto = 0;
    QString Titol;
    QString Tipus;
    QVariant LiniaInicial, LiniaFinal, ColumnaInicial, ColumnaFinal;
    QString NomCamp; // what the element prints: a text keeps the width of its box in LiniaFinal
    bool isSettings() const;
    // A user text, a data field or the full timetable: its top is its vertical extent and
    // LiniaFinal its width.
    bool isText() const;
};

// The new position of one row.
struct MovedRow {
    qint64 IdAuto = 0;
    double value = 0;
};

// The moves of the ticked rows (by row number, whatever their place in the list): the position
// of the axis plus or minus the amount, without limit; a row without a position keeps it empty
// and is not listed.
std::vector<MovedRow> movedRows(const std::vector<AlignRow>& rows, const std::vector<qint64>& ticked, MoveAxis axis,
                                MoveSense sense, double amount);

// The amount box: its value when it reads as a number greater than 0.
std::optional<double> moveAmount(const QString& text);

// The bounding box of a page part in whole millimetres (fractions dropped, empty values 0),
// starting from the page: top H, left W, bottom 0, right 0. A text reaches down to its top and
// right by the width of its box; every other element by its height and width (a vertical line
// by its length, a horizontal one across).
struct BoundingBox {
    int top = 0, left = 0, bottom = 0, right = 0;
};
BoundingBox boundingBox(const std::vector<AlignRow>& rows, int width, int height);

// One question of the centring proposal: the move it proposes and its texts.
struct CentringProposal {
    MoveAxis axis = MoveAxis::Column;
    MoveSense sense = MoveSense::Add;
    double amount = 0;
    QString amountText;  // as the amount box shows it ("20", "12,5")
    int heading = 0;     // "Centrat Horitzontal" or "Centrat Vertical"
    int senseWord = 0;   // "Sumar" or "Restar"
    int direction = 0;   // "Dreta", "Esquerra", "Abaix" or "A dalt"
};
// The horizontal question first, then the vertical one; none for a direction already centred
// within less than 2 mm (the whole part of the half difference is 0). Every amount keeps its
// half millimetre, except a move to the right, which takes whole millimetres.
std::vector<CentringProposal> centringProposals(const BoundingBox& box, int width, int height);
// The text of a question: the heading in capitals, a tab, a line feed, the sense, " : ", the
// amount, " m.m  (", the direction, ")".
QString proposalText(const CentringProposal& proposal);

// A page size in whole millimetres.
struct PageMillimetres {
    int width = 0, height = 0;
};

// One element of the align window's list: the settings row is the document's body.
struct AlignEntry {
    qint64 IdAuto = 0;
    QString text;
    bool settings = false;
    bool ticked = true;
};

// The align window's state and work on the format of one tab of the sheet; its list's ticks
// and select button are those of TickedEntries.
class Aligner : public TickedEntries<AlignEntry> {
public:
    // table is the sheet's table of the current tab; the list is read once, here.
    Aligner(FormatStore& store, QString table, int number, bool documentTab);

    using Entry = AlignEntry;

    bool documentTab() const { return documentTab_; }
    MoveAxis axis = MoveAxis::Column;
    MoveSense sense = MoveSense::Add;
    QString amount = QStringLiteral("0,0");
    bool canApply() const { return moveAmount(amount).has_value(); }

    // Apply: moves the ticked rows (one transaction) and sets the amount back to "0,0". Gives
    // the settings row's new origin (LiniaInicial, ColumnaInicial) when it moved. A failure
    // is reported and writes nothing.
    struct Applied {
        bool written = false;
        std::optional<std::pair<double, double>> origin;
    };
    Applied apply();

    // The centring proposal on a page of that size: ticks every entry and gives the questions.
    std::vector<CentringProposal> propose(PageMillimetres page);
    // The page part is printed across: its orientation, read as the printout reads it (anything
    // but a text beginning with "V" is across).
    bool landscape();

private:
    std::vector<AlignRow> read();
    FormatStore& store_;
    QString table_;
    int number_;
    bool documentTab_;
};

} // namespace kta::formats
