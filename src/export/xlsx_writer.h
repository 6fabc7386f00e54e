#pragma once
// Writes planned sheets into one workbook file (.xlsx), one sheet per model in their order,
// the first one active. The package is written here: stored parts in a zip, shared strings,
// one cell format per combination of alignment, number format and bold.

#include "export/sheet_model.h"

#include <QString>
#include <vector>

namespace kta {

// A number as a cell holds it: the shortest text that reads back as the same double, so that
// the nearest double of 9.8 is written "9.8". Empty for infinities and NaN.
QString xlsxNumber(double value);

// Writes the workbook at path; empty on success, else the writer's message.
QString writeXlsx(const std::vector<SheetModel>& sheets, const QString& path);

} // namespace kta
