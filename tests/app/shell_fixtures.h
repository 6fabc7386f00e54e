#pragma once
// Small database files for the shell's tests, built in the test's folder.

#include "common/database.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kta::test {

// A competition with the tables the shell reads: gim, Jutges, Grups, Dades.
std::unique_ptr<Database> makeCompetition(const QString& path);
// Master lists with the tables the shell reads and writes.
std::unique_ptr<Database> makeMasterLists(const QString& path);
// The empty-competition template (Dades with team values, Grups).
std::unique_ptr<Database> makeTemplate(const QString& path);
// A print-format database whose first FormatIndividual row has the given title.
void makeFormats(const QString& path, const QString& firstTitle);

// Adds a gymnast; empty optional results stay Null.
void addGymnast(Database& db, int dorsal, const QString& name, const QString& category, const QString& club,
                const QVariant& vault = {}, const QVariant& bars = {}, const QVariant& beam = {},
                const QVariant& floor = {}, const QVariant& total = {});

} // namespace kta::test
