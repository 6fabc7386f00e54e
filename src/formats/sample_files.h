#pragma once
// The sample files that ship in the program folder's "Samples": a competition ("Sample2.mdb")
// and a query of three competitions ("Query.mdb"). The format editor's test print prints on
// them, so they hold something for every printout: categories, a group, clubs of two
// federations, gymnasts with two vaults, the judges' panel, two subdivisions with a rest,
// the timetable, coaches, team penalties and withdrawals, scores with their ranks.

#include <QString>

namespace kta::formats {

// The folder of the samples inside the program folder, and the two files' names.
QString samplesFolderName();          // "Samples"
QString sampleCompetitionName();      // "Sample2.mdb"
QString sampleQueryName();            // "Query.mdb"

// Builds the sample competition at path (a file there is replaced). Throws DbError.
void buildSampleCompetition(const QString& path);
// Builds the sample query at path (a file there is replaced). Throws DbError.
void buildSampleQuery(const QString& path);

} // namespace kta::formats
