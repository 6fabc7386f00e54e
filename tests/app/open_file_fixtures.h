#pragma once
// Small competition and query files for the opening tests, built in the test's folder
// with the Dades fields that their structure version holds.

#include "common/database.h"

#include <QFileDevice>
#include <QList>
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

// A competition whose write was cut off by a kill: gymnast 10's beam is validated (total
// 13.000), gymnast 11's was being validated (D 05.500, total 15.000) by `worker` (the test
// program interrupted_write_worker) when it was killed; the file holds part of that write and
// its journal lies beside it. False when the write could not be cut off where wanted.
bool killInTheMiddleOfAWrite(const QString& path, const QString& worker);
// The pages whose earlier contents the journal beside the file holds, read from the journal
// itself (opening the file would put them back).
QList<int> journalPages(const QString& path);
// The leftmost page under page 1 (the tree of the file's tables), read without opening the
// file; 0 when page 1 is the only page of that tree.
int firstSchemaChildPage(const QString& path);
// The page size written in the file's header.
int headerPageSize(const QString& path);

// While it lives, nobody may write in `folder` (a share mounted read-only, another user's folder):
// the folder is read-only for every user, and a test run as the system's administrator, whom no
// permission stops, has its file accesses checked as an ordinary user's meanwhile (on this thread
// only). The folder and its files stay readable. What the guard changed is put back when it goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    struct Kept {
        QString path;
        QFileDevice::Permissions permissions;
    };
    QList<Kept> kept_;
    bool asUser_ = false;
};

} // namespace kta::test
