#pragma once
// The printouts of the competition's own lists: gymnasts, teams, coaches, judges (as a list or
// as panel sheets), groups, team penalties and withdrawals. Each reads its rows in one of the
// orders the print window offers, draws them through the body driver and returns the rows
// drawn. A list without rows, or a format without settings row, draws nothing.

#include "common/print_request.h"
#include "printing/print_job.h"
#include "printing/print_plan.h"

#include <QDate>
#include <optional>
#include <vector>

namespace kta::print {

// The gymnasts meeting the job's list condition (all gymnasts with a name when it is empty),
// in the order of sort entry 0 to 6 (name, birth date, team, code, category, number, group).
// With picked gymnasts only those print: a gymnast without licence (none, empty or "0") is
// picked by her name, any other by her licence. "$nBaixes" prints the number of picked rows,
// or of the gymnasts read when all print.
int IMPRIMIRCOMPEGIMNASTES(PrintJob& job, int sort, const std::optional<std::vector<PickedGymnast>>& picked);

// The withdrawals meeting the job's list condition, by sort entry 0 to 4 (name, team,
// category, number, group); "$nBaixes" prints their number.
int IMPRIMIRCOMPEBAIXES(PrintJob& job, int sort);

// The list of the competition's teams: one row per club and federation, by club (sort 0) or
// by federation and club (sort 1).
int IMPRIMIRCOMPEEQUIPS(PrintJob& job, int sort);

// The coaches with a name, by sort entry 0 to 3 (name, team, code, federation).
int IMPRIMIRCOMPEENTRENADORS(PrintJob& job, int sort);

// The judges with a name, by sort entry 0 to 3 (name, apparatus, position, team). A body
// format with panel elements ("$" + apparatus digit + position + field, as "$3TEMNom") is a
// panel sheet: its elements stand on the page and every judge fills the places of her
// apparatus and position.
int IMPRIMIRCOMPEJUTGESSES(PrintJob& job, int sort);

// The groups with a name other than noneName (the no-group row of the language).
int IMPRIMIRCOMPEGRUPS(PrintJob& job, const QString& noneName);

// The team penalties of a club, by code (sort 0) or by club. A text of six characters that
// begins with "0" prints without it (00.500 prints 0.500).
int IMPRIMIRCOMPEPENAL(PrintJob& job, int sort);

// The member that prints a run of competition list `listKind` (0 gymnasts, 1 teams, 2 coaches,
// 3 judges, 4 groups, 5 team penalties, 8 withdrawals) with the job's sort, selection and
// language; empty for the other kinds.
PrintMember competitionListMember(int listKind);

// --- Helpers of the lists, shown for tests ---

// A stored birth date ("12/03/2010", day first, or "2010-03-12"); nothing when it is neither.
std::optional<QDate> storedBirthDate(const QString& text);
// The four-digit year of a stored birth date; empty when there is none.
QString birthYear(const QString& text);
// A text of six characters beginning with "0" loses it; any other stays.
QString penaltyValueText(const QString& text);

// A panel element's code read: its apparatus digit, its position and the field it prints.
struct PanelCode {
    QChar apparatus;
    QString position;
    QString field;
};
// Nothing for a code that is no panel element (not "$...", or "$Flags").
std::optional<PanelCode> panelCode(const QString& code);

} // namespace kta::print
