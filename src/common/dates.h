#pragma once
// Dates typed or stored as text.

#include <QDate>
#include <QString>
#include <optional>

namespace kta {

// A text "dd/mm/yyyy" (or d/m/yyyy; a two-digit year below 30 is in this century) as a date.
std::optional<QDate> dateFromText(const QString& text);

} // namespace kta
