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

// What the guards below change in the files' permissions and owners, put back as they go; and,
// once they have changed what they change, a test run as the system's administrator, whom no
// permission stops, has its file accesses checked as an ordinary user's (nobody's) meanwhile (on
// this thread only).
class PermissionsGuard {
public:
    PermissionsGuard(const PermissionsGuard&) = delete;
    PermissionsGuard& operator=(const PermissionsGuard&) = delete;

protected:
    PermissionsGuard() = default;
    ~PermissionsGuard();
    // Only what must change is changed (a change would drop bits the permissions here do not
    // name, such as the sticky bit of the system's temporary folder).
    void setPermissions(const QString& path, QFileDevice::Permissions now);
    // Every folder above `folder` can be entered.
    void enterableUpTo(const QString& folder);
    // The file belongs to another user (none when the test cannot give it away: false).
    bool giveAway(const QString& path);
    void actAsOrdinaryUser();

private:
    struct Kept {
        QString path;
        QFileDevice::Permissions permissions;
    };
    struct Owner {
        QString path;
        unsigned user, group;
    };
    QList<Kept> kept_;
    QList<Owner> owners_;
    bool asUser_ = false;
};

// While it lives, nobody may write in `folder` (a share mounted read-only, another user's folder):
// the folder is read-only for every user. The folder and its files stay readable.
class ReadOnlyFolder : private PermissionsGuard {
public:
    explicit ReadOnlyFolder(const QString& folder);
};

// While it lives, nobody may write `file` (a file marked read-only, one copied from a disc), while
// its folder can be written by every user and the file read.
class ReadOnlyFile : private PermissionsGuard {
public:
    explicit ReadOnlyFile(const QString& file);
};

// While it lives, the journal beside `file` cannot be written, while the folder and the file can
// (by every user): its mode made read-only, or the journal owned by another user.
class UnwritableJournal : private PermissionsGuard {
public:
    enum class Why { ReadOnlyMode, OtherOwner };
    // Another owner needs the administrator: an ordinary user's test gets the read-only mode.
    UnwritableJournal(const QString& file, Why why);
};

} // namespace kta::test
