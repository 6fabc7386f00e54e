#pragma once
// One sheet of an export workbook, planned in memory: typed cells, bold cells, whole-column
// widths, alignments and number formats. Column deletions happen here, with the references
// of the formulas moved as a spreadsheet moves them, so that the file writer only copies.

#include <QDate>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <utility>

namespace kta {

enum class Align { None, Centre, Right };

struct Cell {
    enum class Kind { Number, Date, Text, Formula };
    Kind kind = Kind::Text;
    double number = 0; // Number
    QDate date;        // Date
    QString text;      // Text; for a Formula its text, "=SUM(E7:E10)"
    bool bold = false;
    QString numberFormat; // the cell's own format (empty: the column's)
};

struct ColumnFormat {
    std::optional<double> width; // in the spreadsheet's character units
    Align align = Align::None;
    QString numberFormat;
};

class SheetModel {
public:
    explicit SheetModel(QString name = {}) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // Rows and columns count from 1.
    void setColumn(int column, std::optional<double> width, Align align = Align::None, const QString& format = {});
    void setNumber(int row, int column, double value, bool bold = false);
    void setText(int row, int column, const QString& text, bool bold = false); // empty text: nothing
    void setDate(int row, int column, const QDate& date, const QString& format = {});
    void setFormula(int row, int column, const QString& formula, bool bold = false);
    void setBold(int row, int column); // an empty cell stays empty
    // A value as read from the file: a number stays a number, a text stays a text (never a
    // formula, never a number), Null leaves the cell empty.
    void setValue(int row, int column, const QVariant& value, bool bold = false);
    // A score, rank, points or position text: the number it holds as a number cell (read by
    // the common score reader); a text that is no number stays a text; empty leaves no cell.
    void setNumberText(int row, int column, const QString& text, bool bold = false);
    // A date as the file keeps it (day/month/year, or year first): a date cell; a text that
    // is no date stays a text.
    void setDateText(int row, int column, const QString& text, const QString& format = {});

    const Cell* cell(int row, int column) const;
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }
    const std::map<int, ColumnFormat>& columns() const { return columns_; }

    // Deletes a column: the cells and settings to its right move one column left, and every
    // formula's references follow the cells they name (a range that ends in the deleted
    // column ends one column earlier).
    void deleteColumn(int column);

    // The value a cell shows: a number, or a formula's sum of the numbers it names (empty
    // cells and texts count nothing). Empty for texts, dates and empty cells.
    std::optional<double> valueAt(int row, int column) const;

private:
    double evaluate(const QString& formula, int depth) const;

    QString name_;
    std::map<std::pair<int, int>, Cell> cells_; // (row, column)
    std::map<int, ColumnFormat> columns_;
};

// Column letters: 1 is "A", 27 is "AA".
QString columnLetters(int column);

} // namespace kta
