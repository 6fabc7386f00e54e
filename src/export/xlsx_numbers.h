#pragma once
// The workbook writer prints every number with sixteen significant digits, so that 96.6 is
// written as 96.59999999999999 and a reader that takes the file's text sees binary noise. These
// rewrite the numbers of the written sheets in their shortest form that reads back as the same
// number (96.6), leaving every other part of the file as it is.

#include <QByteArray>
#include <QString>

namespace kta {

// A sheet's XML with the values of its number cells (and numeric formula results) shortened;
// `changed` tells whether any was.
QByteArray shortestNumbers(const QByteArray& sheetXml, bool* changed = nullptr);

// Rewrites the sheets of a written .xlsx file in place; empty on success, else the reason (the
// file is then left as it was written).
QString writeShortestNumbers(const QString& xlsx);

} // namespace kta
