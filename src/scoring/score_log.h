#pragma once
// The score log: every validated performance of the four apparatus, the most recent
// validation first. Each validated performance gets a sequence number (Rot NumCon) that
// orders the log and that it keeps when it is validated again; each carries a check mark
// (Rot Veri) that the operator ticks.

#include <QString>
#include <QtGlobal>
#include <utility>

namespace kta {

class Database;

// The query of the log: validated performances of apparatus 1 to 4, numbered ones first
// (newest first), then the others in order of passage.
QString scoreLogQuery();

// The number the next validation gets: the highest so far + 1, 1 for the first.
qint64 nextNumCon(Database& db);

// Numbers the validated performances that have no number yet, in the log's order (order of
// passage), after the highest number so far. One transaction; returns how many were
// numbered. Throws DbError.
int ActualitzarRegistreNotes(Database& db);

// Turns the check mark of a performance (a gymnast's row of one apparatus at one place in the
// order of passage) over: unticked becomes ticked, anything else unticked. Returns the new
// state. Throws DbError.
bool toggleVeri(Database& db, qint64 num, int aparell, qint64 ordrepas);
// The new state of a check mark as the log shows it: "0" becomes "1", anything else "0".
QString toggledVeri(const QString& shown);

// The captions of the log's two score columns for the apparatus of its current row ("1"
// vault: "Vault nº1" and "Vault nº2"; "2" to "4" the apparatus and nothing; anything else
// nothing).
std::pair<QString, QString> scoreLogCaptions(const QString& aparell);

// The caption of the apparatus column: text 0753 and ":"; in English its first five
// characters and ". :".
QString scoreLogApparatusCaption(int language);

} // namespace kta
