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

// A file with Dades (the fields of its version), gim, Grups, Jutges and Rot.
void writeCompetitionFile(const QString& path, const DadesFixture& fixture);

// Adds a gim row.
void addGymnast(const QString& path, const QVariant& dorsal, const QVariant& cognoms);
int countRows(const QString& path, const QString& table);

// Overwrites the first page of the named index with zeros: the file still opens and its
// tables read, but the integrity check fails.
bool damageIndex(const QString& path, const QString& indexName);

// The file's page size and the first page of a table or an index.
int pageSize(const QString& path);
int rootPage(const QString& path, const QString& name);
// The leftmost page under an inner page of a tree (0 when the page is no inner page).
int firstChildPage(const QString& path, int page);
// Writes bytes at a place of the file, or cuts the file to a length.
bool overwrite(const QString& path, qint64 offset, const QByteArray& bytes);
bool truncate(const QString& path, qint64 length);
QByteArray contents(const QString& path);

} // namespace kta::test
