#pragma once
// The body of a printout: one row per record, laid out by the chosen body format, with the
// page part at the start of every page, alternate-colour bands and page breaks. Every list
// printout feeds this driver with its records and the values of its field codes.

#include "printing/print_job.h"

#include <QString>
#include <functional>
#include <optional>

namespace kta::print {

// The value of an element of the body for the current record: the record's field, or a code
// the printout computes ("$Flags" gives the federation code). Nothing draws nothing.
using BodyValue = std::function<std::optional<QString>(const FormatElement& element)>;
// A last word on a text element's drawing (the text finished, a style chosen by the value; an
// empty value draws nothing); may be empty.
using BodyAdjust = std::function<void(const FormatElement& element, ElementActual& drawn)>;
// Called after each text element was handled (drawn or not), with its place; may be empty.
using BodyAfter = std::function<void(const FormatElement& element, const ElementActual& placed)>;
// Which elements a row draws; every element when empty.
using BodyFilter = std::function<bool(const FormatElement& element)>;

// A stored field's value as a printout shows it: a birth date ("Dataneix") stored as
// "yyyy-mm-dd" prints day first, "dd/mm/yyyy"; anything else as it is stored.
QString printedFieldText(const QString& field, const QString& stored);

// A column of a record as every printout prints it: none when the record lacks it or it is
// Null, binary or empty; a birth date kept year first prints day first (printedFieldText).
std::optional<QString> storedField(const Row& record, const QString& name);

// The values of a record read by name: "$Flags" is its Fed, any other code its field of that
// name (missing, Null or empty: nothing).
BodyValue recordValues(const Row& record);

class BodyLoop {
public:
    explicit BodyLoop(PrintJob& job);

    // Reads the settings row and the body elements of the chosen body format and measures a
    // row. False when the format has no settings row: nothing may be printed.
    bool open();
    // Draws the first page part; with newPageFirst a new page is begun before it (a later run
    // of a job that has already drawn pages).
    void firstPage(bool newPageFirst = false);
    // One record. False when the body format has no elements: the printout ends there.
    // A band is drawn once per row place of a page: a row at a place that already has its band
    // (a list printed beside another, a row taken back) takes that band's colours.
    bool row(const BodyValue& value, const BodyAdjust& adjust = {}, const BodyAfter& after = {},
             const BodyFilter& draws = {});
    // Takes back the row just drawn: the next row takes its place, band and colours.
    void takeBack();
    // A list printed beside the previous ones: its rows start again at the body origin.
    void restartRows();
    // The next entry of a printout on a new page with its page part; the band colours run on.
    void nextEntryPage();

    // Rows per page (TotalLinies) and the body origin.
    int rowsPerPage() const { return rowsPerPage_; }
    double originLine() const { return originLine_; }
    double originColumn() const { return originColumn_; }
    double rowOffset() const { return rowOffset_; }
    // The page break test of a block of the given height at the current offset.
    bool fits(double height) const { return fitsAt(rowOffset_, height); }
    bool fitsAt(double offset, double height) const;
    // Starts a new page with its page part (the offset and the bands start again).
    void breakPage();
    // The record just drawn took no row of its own: the next one is drawn on the first row
    // again (a sheet that places its elements on the page, not on rows).
    void holdRow();
    const std::vector<FormatElement>& elements() const { return elements_; }

    // For printouts whose records are blocks of rows (a team and its members, a gymnast and
    // her results), which move the offset, choose the colour pair and draw element sets
    // themselves.
    void setRowOffset(double offset) { rowOffset_ = offset; }
    // Fills the band of colour pair 1 or 2 from the row offset down over height (nothing
    // without bands).
    void fillBand(int pair, double height);
    // The text colour of pair 1 or 2 (without bands, the one text colour).
    qint64 textColour(int pair) const { return bands_ && pair == 2 ? text2_ : text1_; }
    // Draws elements at the row offset in a text colour.
    void drawAtOffset(const std::vector<FormatElement>& elements, const BodyValue& value, const BodyAdjust& adjust,
                      const BodyAfter& after, qint64 textColour)
    {
        drawElements(elements, originLine_ + rowOffset_, value, adjust, after, {}, textColour);
    }

private:
    void drawElements(const std::vector<FormatElement>& elements, double rowTop, const BodyValue& value,
                      const BodyAdjust& adjust, const BodyAfter& after, const BodyFilter& draws, qint64 textColour);

    PrintJob& job_;
    std::vector<FormatElement> elements_;
    int rowsPerPage_ = 0;
    double originLine_ = 0;
    double originColumn_ = 0;
    bool bands_ = false;
    qint64 text1_ = 0, fill1_ = 0xFFFFFF, text2_ = 0, fill2_ = 0xFFFFFF;
    int nextBand_ = 1;
    double rowOffset_ = 0;
    double rowStart_ = 0;       // the offset of the row just drawn
    std::vector<int> banded_;   // the colour pair (1 or 2) of each banded row place of the page
};

// The whole loop over records already read: nothing at all when there are none or the format
// has no settings row. Returns the rows drawn.
int printRecords(PrintJob& job, const std::vector<Row>& records, const BodyValue& custom = {},
                 bool newPageFirst = false);

} // namespace kta::print
