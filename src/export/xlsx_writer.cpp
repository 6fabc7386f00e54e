/*
 * Writes sheet models to an .xlsx file through libxlsxwriter. For each model writeXlsx adds a
 * worksheet, sets its columns and then writes its cells, taking the formats from a cache shared by
 * the whole workbook. Closing the workbook produces the file, and only then can
 * writeShortestNumbers rewrite the numbers in it. A sheet that cannot be added is skipped and the
 * rest still written, but its name is returned as the error.
 */
#include "export/xlsx_writer.h"

#include "export/xlsx_numbers.h"

#include <xlsxwriter.h>

#include <QByteArray>
#include <QDebug>
#include <map>
#include <tuple>

namespace kta {

namespace {

// One format per combination of alignment, number format and bold.
class Formats {
public:
    // The workbook owns the formats made here and frees them in workbook_close, so no pointer from
    // get may be used after that.
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* get(Align align, const QString& numberFormat, bool bold)
    {
        // A null format is the library's default, so plain cells need no entry in the cache.
        if (align == Align::None && numberFormat.isEmpty() && !bold)
            return nullptr;
        const auto key = std::make_tuple(static_cast<int>(align), numberFormat, bold);
        auto it = made_.find(key);
        if (it != made_.end())
            return it->second;
        lxw_format* f = workbook_add_format(wb_);
        if (align == Align::Centre)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (align == Align::Right)
            format_set_align(f, LXW_ALIGN_RIGHT);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(f);
        made_[key] = f;
        return f;
    }

private:
    lxw_workbook* wb_;
    std::map<std::tuple<int, QString, bool>, lxw_format*> made_;
};

} // namespace

QString writeXlsx(const std::vector<SheetModel>& sheets, const QString& path)
{
    const QByteArray file = path.toUtf8();
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        return QStringLiteral("cannot create %1").arg(path);
    Formats formats(wb);
    QString problem;
    for (const SheetModel& sheet : sheets) {
        // Excel allows 31 characters in a sheet name. With an empty name the library gets a null
        // pointer and picks a name itself.
        const QByteArray name = sheet.name().left(31).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.isEmpty() ? nullptr : name.constData());
        // The library refuses invalid and repeated names, which includes two long names that agree
        // in their first 31 characters. With several refusals, problem keeps the last one.
        if (!ws) {
            problem = QStringLiteral("sheet %1").arg(sheet.name());
            continue;
        }
        for (const auto& [column, f] : sheet.columns()) {
            // The models count rows and columns from 1 and the library from 0, so column 1 is
            // written as 0.
            lxw_format* format = formats.get(f.align, f.numberFormat, false);
            worksheet_set_column(ws, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1),
                                 f.width.value_or(LXW_DEF_COL_WIDTH), format);
        }
        for (const auto& [at, c] : sheet.cells()) {
            const auto row = static_cast<lxw_row_t>(at.first - 1);
            const auto col = static_cast<lxw_col_t>(at.second - 1);
            // In a workbook a cell's own format replaces that of its column and is not merged with
            // it. The column's alignment is therefore repeated for each cell, and so is its number
            // format unless the cell brings one of its own.
            const auto columnIt = sheet.columns().find(at.second);
            const Align align = columnIt == sheet.columns().end() ? Align::None : columnIt->second.align;
            const QString columnFormat = columnIt == sheet.columns().end() ? QString() : columnIt->second.numberFormat;
            lxw_format* format =
                formats.get(align, c.numberFormat.isEmpty() ? columnFormat : c.numberFormat, c.bold);
            switch (c.kind) {
            case Cell::Kind::Number:
                worksheet_write_number(ws, row, col, c.number, format);
                break;
            case Cell::Kind::Text:
                worksheet_write_string(ws, row, col, c.text.toUtf8().constData(), format);
                break;
            case Cell::Kind::Date: {
                // Excel's day numbers begin in 1900, so an earlier date is written as text: 5
                // March 1899 becomes 05/03/1899.
                if (c.date.year() < 1900) {
                    worksheet_write_string(ws, row, col, c.date.toString(QStringLiteral("dd/MM/yyyy")).toUtf8().constData(),
                                           format);
                    break;
                }
                lxw_datetime d{c.date.year(), c.date.month(), c.date.day(), 0, 0, 0.0};
                worksheet_write_datetime(ws, row, col, &d, format);
                break;
            }
            case Cell::Kind::Formula:
                // The value stored with the formula is what a reader that does not calculate will
                // show; without a known value it is 0.
                worksheet_write_formula_num(ws, row, col, c.text.toUtf8().constData(), format,
                                            sheet.valueAt(at.first, at.second).value_or(0));
                break;
            }
        }
    }
    if (!sheets.empty()) {
        // The first sheet is the one shown when the file is opened.
        if (lxw_worksheet* first = workbook_get_worksheet_by_name(wb, sheets.front().name().left(31).toUtf8().constData()))
            worksheet_activate(first);
    }
    // Writes the file and frees the workbook, on failure too, so wb and the cached formats are
    // gone from here on.
    const lxw_error error = workbook_close(wb);
    if (error != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(error));
    // The numbers as the program shows them (96.6, not 96.59999999999999); a file that cannot
    // be rewritten keeps the writer's form, which reads as the same numbers.
    const QString tidy = writeShortestNumbers(path);
    // Only logged, because the workbook itself is complete at this point.
    if (!tidy.isEmpty())
        qWarning().noquote() << QStringLiteral("Workbook numbers") << tidy;
    return problem;
}

} // namespace kta
