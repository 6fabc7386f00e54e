#pragma once
// The database files that ship beside the program, and how they reach the program folder:
// templates are laid again by every build; the working files that the program itself writes
// ("General.mdb", "format.mdb", the empty-competition template, the query work file) only
// when they are missing, so that a user's data is never overwritten.

#include "common/outcome.h"

#include <QString>
#include <QStringList>

namespace kta {

// The empty-competition template's name ("Gim~¬.mdb").
QString competitionTemplateName();

// Every shipped database file, by name.
QStringList shippedDatabaseNames();
// Those of them that the program writes and that a build therefore never replaces.
QStringList workingDatabaseNames();

// Builds every shipped database file into folder (files of those names there are replaced).
// Language-dependent rows are written in Catalan, the language of a first run before the
// choice; the language templates "NewFor<n>.mdb" each in their own language. Throws DbError.
void buildShippedDatabases(const QString& folder);

// Lays the shipped files of staging into the program folder: templates always (written
// beside and renamed over the old one), working files only when missing. Fails with the
// reason when a file could not be laid.
Outcome installShippedDatabases(const QString& staging, const QString& programFolder);

} // namespace kta
