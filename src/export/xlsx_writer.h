#pragma once
// Writes planned sheets into one workbook file (.xlsx), one sheet per model in their order,
// the first one active.

#include "export/sheet_model.h"

#include <QString>
#include <vector>

namespace kta {

// Writes the workbook at path; empty on success, else the writer's message.
QString writeXlsx(const std::vector<SheetModel>& sheets, const QString& path);

} // namespace kta
