#include "export/sheet_model.h"

#include "common/score.h"

#include <QRegularExpression>
#include <cmath>

namespace kta {

QString columnLetters(int column)
{
    QString out;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        out.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return out;
}

namespace {

int columnNumber(const QString& letters)
{
    int n = 0;
    for (const QChar c : letters)
        n = n * 26 + (c.unicode() - u'A' + 1);
    return n;
}

// A cell reference or a range of two: "E7" or "E7:E10".
const QRegularExpression& referencePattern()
{
    static const QRegularExpression re(QStringLiteral("\\$?([A-Z]{1,3})\\$?(\\d+)(?::\\$?([A-Z]{1,3})\\$?(\\d+))?"));
    return re;
}

// A date of the file: "12/03/2010" (day first) or "2010-03-12"; invalid when it is neither.
QDate storedDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"d/M/yyyy", "d-M-yyyy", "d.M.yyyy", "yyyy-MM-dd", "yyyy/MM/dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

void SheetModel::setColumn(int column, std::optional<double> width, Align align, const QString& format)
{
    ColumnFormat& c = columns_[column];
    c.width = width;
    c.align = align;
    c.numberFormat = format;
}

void SheetModel::setNumber(int row, int column, double value, bool bold)
{
    Cell c;
    c.kind = Cell::Kind::Number;
    c.number = value;
    c.bold = bold;
    cells_[{row, column}] = c;
}

void SheetModel::setText(int row, int column, const QString& text, bool bold)
{
    if (text.isEmpty())
        return;
    Cell c;
    c.kind = Cell::Kind::Text;
    c.text = text;
    c.bold = bold;
    cells_[{row, column}] = c;
}

void SheetModel::setDate(int row, int column, const QDate& date, const QString& format)
{
    Cell c;
    c.kind = Cell::Kind::Date;
    c.date = date;
    c.numberFormat = format;
    cells_[{row, column}] = c;
}

void SheetModel::setFormula(int row, int column, const QString& formula, bool bold)
{
    Cell c;
    c.kind = Cell::Kind::Formula;
    c.text = formula;
    c.bold = bold;
    cells_[{row, column}] = c;
}

void SheetModel::setBold(int row, int column)
{
    auto it = cells_.find({row, column});
    if (it != cells_.end())
        it->second.bold = true;
}

void SheetModel::setValue(int row, int column, const QVariant& value, bool bold)
{
    if (value.isNull() || !value.isValid())
        return;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        setNumber(row, column, value.toDouble(), bold);
        return;
    default:
        setText(row, column, value.toString(), bold);
    }
}

void SheetModel::setNumberText(int row, int column, const QString& text, bool bold)
{
    if (text.trimmed().isEmpty())
        return;
    const ReadNumber n = ReadNumber::read(text);
    // Only a text that is a number from end to end becomes one.
    static const QRegularExpression whole(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (n.isNumber() && n.inRange() && whole.match(text).hasMatch()) {
        setNumber(row, column, fromMilli(n.rounded()), bold);
        return;
    }
    setText(row, column, text, bold);
}

void SheetModel::setDateText(int row, int column, const QString& text, const QString& format)
{
    const QDate d = storedDate(text);
    if (d.isValid())
        setDate(row, column, d, format);
    else
        setText(row, column, text);
}

const Cell* SheetModel::cell(int row, int column) const
{
    auto it = cells_.find({row, column});
    return it == cells_.end() ? nullptr : &it->second;
}

void SheetModel::deleteColumn(int column)
{
    std::map<std::pair<int, int>, Cell> cells;
    for (auto& [at, c] : cells_) {
        if (at.second == column)
            continue;
        Cell moved = c;
        if (moved.kind == Cell::Kind::Formula) {
            QString out;
            qsizetype last = 0;
            for (auto it = referencePattern().globalMatch(moved.text); it.hasNext();) {
                const auto m = it.next();
                out += moved.text.mid(last, m.capturedStart() - last);
                int first = columnNumber(m.captured(1));
                const QString firstRow = m.captured(2);
                if (m.captured(3).isEmpty()) {
                    if (first > column)
                        --first;
                    out += columnLetters(first) + firstRow;
                } else {
                    int end = columnNumber(m.captured(3));
                    if (first > column)
                        --first;
                    if (end >= column)
                        --end;
                    if (end < first)
                        end = first;
                    out += columnLetters(first) + firstRow + QLatin1Char(':') + columnLetters(end) + m.captured(4);
                }
                last = m.capturedEnd();
            }
            out += moved.text.mid(last);
            moved.text = out;
        }
        const int to = at.second > column ? at.second - 1 : at.second;
        cells[{at.first, to}] = moved;
    }
    cells_ = std::move(cells);

    std::map<int, ColumnFormat> columns;
    for (const auto& [c, f] : columns_) {
        if (c == column)
            continue;
        columns[c > column ? c - 1 : c] = f;
    }
    columns_ = std::move(columns);
}

std::optional<double> SheetModel::valueAt(int row, int column) const
{
    const Cell* c = cell(row, column);
    if (!c)
        return std::nullopt;
    if (c->kind == Cell::Kind::Number)
        return c->number;
    if (c->kind == Cell::Kind::Formula) {
        // The cells summed are scores, penalties, points and positions: exact thousandths,
        // so the sum is one too (25.3, not 25.299999999999997).
        const double sum = evaluate(c->text, 0);
        const Milli m = toMilli(sum);
        return std::abs(sum * 1000.0 - static_cast<double>(m)) < 1e-6 ? fromMilli(m) : sum;
    }
    return std::nullopt;
}

// The sums the sheets write: SUM over ranges and cells, added together.
double SheetModel::evaluate(const QString& formula, int depth) const
{
    if (depth > 8)
        return 0;
    double total = 0;
    for (auto it = referencePattern().globalMatch(formula.toUpper()); it.hasNext();) {
        const auto m = it.next();
        const int c1 = columnNumber(m.captured(1)), r1 = m.captured(2).toInt();
        const int c2 = m.captured(3).isEmpty() ? c1 : columnNumber(m.captured(3));
        const int r2 = m.captured(3).isEmpty() ? r1 : m.captured(4).toInt();
        for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
            for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) {
                const Cell* x = cell(r, c);
                if (!x)
                    continue;
                if (x->kind == Cell::Kind::Number)
                    total += x->number;
                else if (x->kind == Cell::Kind::Formula)
                    total += evaluate(x->text, depth + 1);
            }
    }
    return total;
}

} // namespace kta
