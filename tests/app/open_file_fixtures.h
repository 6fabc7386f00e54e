#pragma once
// Small competition and query files for the opening tests, built in the test's folder
// with the Dades fields that their structure version holds.

#include "common/database.h"

#include <QString>
#include <QVariantMap>

namespace kta::test {

struct DadesFixture {
    QString model = QStringLiteral("AFEM");
    int versio = 36;
    QString titol = QStringLiteral("Trofeu de Primavera");
    QVariantMap values; // further Dades values by field name (added as fields when missing)
};

// A file with Dades (the fields of its version), gim, Grups and Jutges.
void writeCompetitionFile(const QString& path, const DadesFixture& fixture);

// Adds a gim row.
void addGymnast(const QString& path, const QVariant& dorsal, const QVariant& cognoms);
int countRows(const QString& path, const QString& table);

// Overwrites the first page of the named index with zeros: the file still opens and its
// tables read, but the integrity check fails.
bool damageIndex(const QString& path, const QString& indexName);

} // namespace kta::test
