#pragma once
// The printouts of the master lists of "General.mdb": the list the master-lists window shows
// (with its sort and filter), or the territorial federations of one federation, every row or
// only the rows selected in the window's grid, with flags and photos.

#include "common/print_request.h"
#include "printing/print_job.h"
#include "printing/print_plan.h"

namespace kta::print {

// The rows of the master list `list.list` that its window shows, in its order: all of them, or
// with `list.selectedOnly` and a selection only the selected rows (code and name in the lists
// with codes, the name alone in the others). Returns the rows drawn.
int IMPRIMIRLLISTATGENERAL(PrintJob& job, Database& general, const MasterListPrint& list);

// The territorial federations that the territorial window shows, by name, as the federations
// list prints them; the selection matches the federation's name.
int IMPRIMIRLLISTATGENERALFEDTER(PrintJob& job, Database& general, const MasterListPrint& list);

// The member of the master-lists tab: the territorial federations when the print window was
// opened from their window, else the master list; the list and "General.mdb" come with the job.
PrintMember masterListMember(bool territorial);

// The table and the field that names a row of a master list 0 to 7; empty for another number.
QString masterTable(int list);
QString masterKeyField(int list);

} // namespace kta::print
