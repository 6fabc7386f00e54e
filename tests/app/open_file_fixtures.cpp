/*
 * Prepares database files in the conditions that opening a competition must cope with: older
 * structures, damaged pages, a write cut short, and files or folders that cannot be written.
 * writeCompetitionFile() copies a cached empty file and fits its Dades row to the fixture. The
 * page helpers read SQLite's file format directly, and journalPages() does the same for a journal
 * such as killInTheMiddleOfAWrite() leaves behind. The read-only helpers record each change in
 * PermissionsGuard, whose destructor undoes it; they give up the administrator's rights last, as
 * the changes before need them.
 */
#include "open_file_fixtures.h"

#include "app/upgrade.h"
#include "common/databases.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>
#include <vector>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kta::test {

namespace {

// Dades fields with the structure version above which they exist and their value.
struct Field {
    const char* name;
    const char* type;
    // The last version without the field: 21 means that it exists from version 22 on, and 0 that
    // every version from 1 has it.
    int above;
    // An invalid QVariant is written as NULL.
    QVariant value;
};

// A model that begins with C is a query, whose structure has its own version numbers: Desempat
// comes after version 8 there and after 20 in a competition.
std::vector<Field> dadesFields(const DadesFixture& fixture)
{
    return {
        {"Model", "TEXT", 0, fixture.model},
        {"Versio", "INTEGER", 0, fixture.versio},
        {"Titol", "TEXT", 0, fixture.titol},
        {"Lloc", "TEXT", 0, QStringLiteral("Girona")},
        {"Data", "TEXT", 0, QStringLiteral("12-13 de maig")},
        {"Concurs", "INTEGER", 0, 1},
        {"NumGm", "INTEGER", 0, 5},
        {"NumPar", "INTEGER", 0, 4},
        {"NumNt", "INTEGER", 0, 3},
        {"TipusRot", "INTEGER", 0, 1},
        {"1LogoNom", "BLOB", 0, QVariant()},
        {"RanquinCat", "INTEGER", 2, 1},
        {"Codi=<2005", "INTEGER", 6, 0},
        {"GlobalConcurs", "INTEGER", 15, 0},
        {"Desempat", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 8 : 20, 0},
        {"Qualificacio", "INTEGER", 21, 0},
        {"SelNotesIndividual", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 9 : 29, 0},
        {"NumNotesIndividual", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 9 : 29, 3},
        {"SelNotesEquips", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 9 : 29, 0},
        {"NumNotesEquips", "INTEGER", fixture.model.startsWith(QLatin1Char('C')) ? 9 : 29, 10},
        {"AgeFig", "INTEGER", 30, 0},
        {"NotaMaximaD", "REAL", 31, 0},
        {"NotaMaximaE", "REAL", 31, 10},
        {"NotaEDeduccio", "INTEGER", 32, 0},
        {"ValorApaAfa", "INTEGER", 34, QVariant()},
        {"SiNoPunts", "INTEGER", 0, 0},
    };
}

// An empty file of the kind at that structure version, made once per test program and copied.
void copyOfStructure(DatabaseKind kind, int version, const QString& path)
{
    // Static, so the files made in it serve every later call and are deleted when the program
    // ends.
    static QTemporaryDir made;
    const QString source = made.filePath(QStringLiteral("%1-%2.mdb").arg(int(kind)).arg(version));
    if (!QFileInfo::exists(source))
        createOlderDatabase(kind, source, version);
    // QFile::copy does not replace an existing file, which is why the caller removes the target
    // first.
    QFile::copy(source, path);
    // A copy takes over the permissions of its source, so the owner's reading and writing are set
    // explicitly.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

void writeCompetitionFile(const QString& path, const DadesFixture& fixture)
{
    QFile::remove(path);
    // The whole structure of its version (the current one for a version this program does not
    // know), with the Dades values of the fixture.
    const DatabaseKind kind = fixture.model.startsWith(QLatin1Char('C')) ? DatabaseKind::Query : DatabaseKind::Competition;
    // An unknown version gets the current structure, but the fixture's own number is still written
    // to Versio below.
    const bool known = fixture.versio >= oldestVersion(kind) && fixture.versio <= currentVersion(kind);
    copyOfStructure(kind, known ? fixture.versio : currentVersion(kind), path);
    auto db = Database::open(path);
    QStringList names;
    QVariantList values;
    // A copy from which used values are taken out; what remains after the loop are fields that the
    // list above does not know.
    QVariantMap rest = fixture.values;
    for (const Field& f : dadesFields(fixture)) {
        const QString name = QString::fromLatin1(f.name);
        // A field newer than the fixture is skipped unless the test gave it a value. A competition
        // of version 20 gets no Desempat (above 20), one of version 21 does.
        if (fixture.versio <= f.above && !rest.contains(name))
            continue;
        if (!db->hasColumn(QStringLiteral("Dades"), name))
            db->exec(QStringLiteral("ALTER TABLE Dades ADD COLUMN %1 %2").arg(Database::quoted(name), QString::fromLatin1(f.type)));
        // Names and values must grow together, since each "?" is filled by position.
        names << Database::quoted(name) + QStringLiteral(" = ?");
        values << (rest.contains(name) ? rest.take(name) : f.value);
    }
    for (auto it = rest.cbegin(); it != rest.cend(); ++it) {
        if (!db->hasColumn(QStringLiteral("Dades"), it.key()))
            db->exec(QStringLiteral("ALTER TABLE Dades ADD COLUMN %1").arg(Database::quoted(it.key())));
        names << Database::quoted(it.key()) + QStringLiteral(" = ?");
        values << it.value();
    }
    // Without a WHERE the values go to every row of Dades; the statement adds no row, so it relies
    // on the one the structure brings.
    db->exec(QStringLiteral("UPDATE Dades SET %1").arg(names.join(QStringLiteral(", "))), values);
    // A query's Gim lacks some of the fields the opening tests write.
    if (db->hasTable(QStringLiteral("gim")))
        for (const char* field : {"Dorsal", "cognoms", "Categoria", "Club", "Fed", "Grup", "Total"})
            if (!db->hasColumn(QStringLiteral("gim"), QLatin1String(field)))
                db->exec(QStringLiteral("ALTER TABLE gim ADD COLUMN %1").arg(QLatin1String(field)));
    // Runs after the columns were added, because the index needs cognoms to exist. Tables the
    // structure already has are left as they are.
    db->execScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS gim (Dorsal INTEGER, cognoms TEXT, Categoria TEXT, Club TEXT, Fed TEXT, Grup TEXT, "
        "Total TEXT);"
        "CREATE INDEX IF NOT EXISTS gim_cognoms ON gim (cognoms);"
        "CREATE TABLE IF NOT EXISTS Grups (Grup TEXT);"
        "CREATE TABLE IF NOT EXISTS Jutges (NumAparell INTEGER, NumJut TEXT, Nom TEXT);"
        "CREATE TABLE IF NOT EXISTS Rot (Num INTEGER, Aparell INTEGER, Ordre INTEGER);"));
}

// The two values are QVariants, so that a test can also write NULL or a value of an unexpected
// type.
void addGymnast(const QString& path, const QVariant& dorsal, const QVariant& cognoms)
{
    auto db = Database::open(path);
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club) VALUES (?, ?, 'Benjamí', 'GEiEG')"),
             {dorsal, cognoms});
}

int countRows(const QString& path, const QString& table)
{
    auto db = Database::open(path);
    // A table's name cannot be bound as a parameter, so it is quoted into the statement.
    return db->scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoted(table)).toInt();
}

bool damageIndex(const QString& path, const QString& indexName)
{
    int page = 0;
    int pageSize = 0;
    {
        // The inner block lets go of the database before its bytes are overwritten from outside.
        auto db = Database::open(path);
        page = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {indexName}).toInt();
        pageSize = db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    // No index of that name gives 0. Page 1 is refused as well: it holds the file's header and the
    // schema, and spoiling it would damage far more than an index.
    if (page <= 1 || pageSize <= 0)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    // Pages count from 1: with pages of 4096 bytes, page 3 starts at byte 8192.
    if (!f.seek(static_cast<qint64>(page - 1) * pageSize))
        return false;
    return f.write(QByteArray(pageSize, '\xff')) == pageSize;
}

int pageSize(const QString& path) { return Database::open(path)->scalar(QStringLiteral("PRAGMA page_size")).toInt(); }

int rootPage(const QString& path, const QString& name)
{
    return Database::open(path)
        ->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name})
        .toInt();
}

int firstChildPage(const QString& path, int page)
{
    const int size = pageSize(path);
    const QByteArray all = contents(path);
    // On page 1 the tree's header comes after the 100 bytes of the file's header.
    const qint64 at = static_cast<qint64>(page - 1) * size + (page == 1 ? 100 : 0);
    if (at + 12 > all.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(all.constData()) + at;
    // 0x05 marks an inner page of a table and 0x02 one of an index. Leaves have no children, so
    // they give 0.
    if (p[0] != 0x05 && p[0] != 0x02)
        return 0;
    // An inner page's header is 12 bytes long, and the list of cell offsets follows it, two bytes
    // each with the high one first: 0x0F 0xF0 is 4080.
    const int cell = (p[12] << 8) | p[13];
    // Cell offsets count from the start of the page, on page 1 too, so the 100 bytes are not added
    // here.
    const auto* c = reinterpret_cast<const uchar*>(all.constData()) + static_cast<qint64>(page - 1) * size + cell;
    // The cell of an inner page begins with the number of its left child, in four bytes.
    return static_cast<int>((quint32(c[0]) << 24) | (quint32(c[1]) << 16) | (quint32(c[2]) << 8) | quint32(c[3]));
}

bool overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    // ReadWrite keeps the rest of the content, whereas opening for writing alone would empty the
    // file first.
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek(offset) && f.write(bytes) == bytes.size();
}

bool truncate(const QString& path, qint64 length) { return QFile::resize(path, length); }

QByteArray contents(const QString& path)
{
    // A file that cannot be opened gives an empty array, just as an empty file does; callers tell
    // by the size.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

// A position outside the data gives 0, which callers take as no page or as a broken header.
quint32 bigEndian(const QByteArray& bytes, qint64 at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

} // namespace

bool killInTheMiddleOfAWrite(const QString& path, const QString& worker)
{
    {
        auto db = Database::open(path);
        // Number 10 has its marks and Control 1, number 11 has none yet; 11 is the one handed to
        // the worker, so a finished entry stands beside the one being written.
        for (int number : {10, 11}) {
            db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Barra) VALUES (?, ?, 'ALEVI', ?)"),
                     {number, QStringLiteral("GIMNASTA %1").arg(number),
                      number == 10 ? QVariant(QStringLiteral("13.000")) : QVariant()});
            db->exec(QStringLiteral("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num, EXPEXE, TOTAL, "
                                    "Control) VALUES (1, 1, 3, ?, ?, ?, ?, ?)"),
                     {number, number, number == 10 ? QVariant(QStringLiteral("04.000")) : QVariant(),
                      number == 10 ? QVariant(QStringLiteral("13.000")) : QVariant(), number == 10 ? 1 : 0});
        }
    }
    QProcess process;
    process.start(worker, {path, QStringLiteral("11")});
    if (!process.waitForStarted(20000))
        return false;
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    // Ends when the worker reports that it holds the write, when it exits, or after a minute. The
    // output is collected because the word may arrive in pieces.
    while (!said.contains("holding") && process.state() == QProcess::Running && waited.elapsed() < 60000) {
        process.waitForReadyRead(500);
        said += process.readAllStandardOutput();
    }
    process.kill(); // SIGKILL, as a power cut: the write is neither finished nor undone
    process.waitForFinished(20000);
    // Both are needed: the worker had reached the write, and a journal with content was left
    // beside the file.
    return said.contains("holding") && QFileInfo(path + QStringLiteral("-journal")).size() > 0;
}

QList<int> journalPages(const QString& path)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    const QByteArray journal = contents(path + QStringLiteral("-journal"));
    QList<int> pages;
    qint64 at = 0;
    // One header per stretch of the journal, each on a sector of its own, its records after it.
    while (at + 28 <= journal.size() && journal.mid(at, 8) == magic) {
        // The count, the sector size and the page size stand at offsets 8, 20 and 24 of a rollback
        // journal's header.
        const quint32 records = bigEndian(journal, at + 8);
        const qint64 sector = bigEndian(journal, at + 20);
        const qint64 page = bigEndian(journal, at + 24);
        // Stops at a header without usable sizes, which would otherwise lead to a division by zero
        // further down.
        if (sector <= 0 || page <= 0)
            break;
        // A record is the page's number, the page as it was and a checksum, four bytes for the
        // first and the last: 4104 bytes for a page of 4096.
        const qint64 recordSize = page + 8;
        qint64 record = at + sector;
        // A count the engine had not written yet: every record up to the end, which says more
        // pages rather than fewer.
        const qint64 count =
            records == 0 || records == 0xffffffffu ? (journal.size() - record) / recordSize : qint64(records);
        // Bounded by the journal's size too, so a record cut off at the end is not counted.
        for (qint64 i = 0; i < count && record + recordSize <= journal.size(); ++i, record += recordSize)
            pages << static_cast<int>(bigEndian(journal, record));
        // Rounds up to the next sector, where another header may stand: with sectors of 512, a
        // stretch ending at 4616 leads to 5120.
        at = (record + sector - 1) / sector * sector;
    }
    return pages;
}

int headerPageSize(const QString& path)
{
    const QByteArray start = contents(path).left(100);
    if (start.size() < 100)
        return 0;
    // Taken from the bytes themselves and not through the engine, so it also works on a file the
    // engine would refuse. 0x10 0x00 is 4096.
    const int size = (uchar(start[16]) << 8) | uchar(start[17]);
    // 65536 does not fit in two bytes, and the format writes it as 1.
    return size == 1 ? 65536 : size;
}

int firstSchemaChildPage(const QString& path)
{
    const QByteArray all = contents(path);
    if (all.size() < 112)
        return 0;
    const auto* header = reinterpret_cast<const uchar*>(all.constData()) + 100;
    if (header[0] != 0x05) // page 1 holds every table's entry itself
        return 0;
    const int cell = (header[12] << 8) | header[13];
    // Page 1 starts at the file's first byte, so the cell's offset in the page is already its
    // offset in the file.
    return static_cast<int>(bigEndian(all, cell));
}

PermissionsGuard::~PermissionsGuard()
{
    // The rights come back first, since the thread could not restore owners and permissions as an
    // ordinary user.
    if (asUser_) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    for (auto it = owners_.crbegin(); it != owners_.crend(); ++it)
        if (::chown(QFile::encodeName(it->path).constData(), it->user, it->group) != 0)
            qWarning() << "Owner not put back:" << it->path;
    // Undone from the last change to the first, so a path changed twice ends with the permissions
    // it had at the beginning.
    for (auto it = kept_.crbegin(); it != kept_.crend(); ++it)
        QFile::setPermissions(it->path, it->permissions);
}

void PermissionsGuard::setPermissions(const QString& path, QFileDevice::Permissions now)
{
    const QFileDevice::Permissions before = QFile::permissions(path);
    // Nothing is recorded for a path that already has these permissions, so there is nothing to
    // undo.
    if (before == now)
        return;
    kept_.push_back({path, before});
    QFile::setPermissions(path, now);
}

void PermissionsGuard::enterableUpTo(const QString& folder)
{
    using P = QFileDevice;
    const P::Permissions enterable = P::ExeOwner | P::ExeGroup | P::ExeOther;
    // Begins with the folder's parent and stops before the root: for /tmp/a/b it visits /tmp/a and
    // /tmp. The folder itself is left to the caller, and the existing permissions are only added
    // to.
    for (QDir up(QFileInfo(folder).absolutePath()); !up.isRoot(); up.cdUp())
        setPermissions(up.path(), QFile::permissions(up.path()) | enterable);
}

bool PermissionsGuard::giveAway(const QString& path)
{
    // Giving a file to another user takes the administrator's rights; without them the caller is
    // told so and has to manage otherwise.
    if (::geteuid() != 0)
        return false;
    struct stat before {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &before) != 0)
        return false;
    // daemon: a user other than the one the accesses are checked as.
    if (::chown(name.constData(), 1, 1) != 0)
        return false;
    // Recorded after the change succeeded, so the destructor restores just the owners that were
    // really replaced.
    owners_.push_back({path, before.st_uid, before.st_gid});
    return true;
}

void PermissionsGuard::actAsOrdinaryUser()
{
    // An ordinary user is already bound by the permissions, so there is nothing to give up.
    if (::geteuid() != 0)
        return;
    // nobody: the accesses of this thread are checked as that user's, without the administrator's
    // rights over every file.
    ::setfsgid(65534);
    ::setfsuid(65534);
    asUser_ = true;
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder)
{
    using P = QFileDevice;
    const P::Permissions readable = P::ReadOwner | P::ReadGroup | P::ReadOther;
    const P::Permissions enterable = P::ExeOwner | P::ExeGroup | P::ExeOther;
    // Every folder above it can be entered, and what lies in it read.
    enterableUpTo(folder);
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        setPermissions(f.absoluteFilePath(), QFile::permissions(f.absoluteFilePath()) | readable);
    // Without the right to write, no file can be created in the folder, a journal included, even
    // where the files in it may be written themselves.
    setPermissions(folder, readable | enterable);
    actAsOrdinaryUser();
}

ReadOnlyFile::ReadOnlyFile(const QString& file)
{
    using P = QFileDevice;
    const P::Permissions readable = P::ReadOwner | P::ReadGroup | P::ReadOther;
    const P::Permissions writable = P::WriteOwner | P::WriteGroup | P::WriteOther;
    const P::Permissions enterable = P::ExeOwner | P::ExeGroup | P::ExeOther;
    const QString folder = QFileInfo(file).absolutePath();
    enterableUpTo(folder);
    // The folder stays writable, so the file's own permissions are the sole obstacle.
    setPermissions(folder, readable | writable | enterable);
    setPermissions(file, readable);
    actAsOrdinaryUser();
}

UnwritableJournal::UnwritableJournal(const QString& file, Why why)
{
    using P = QFileDevice;
    const P::Permissions readable = P::ReadOwner | P::ReadGroup | P::ReadOther;
    const P::Permissions writable = P::WriteOwner | P::WriteGroup | P::WriteOther;
    const P::Permissions enterable = P::ExeOwner | P::ExeGroup | P::ExeOther;
    const QString folder = QFileInfo(file).absolutePath();
    const QString journal = file + QStringLiteral("-journal");
    enterableUpTo(folder);
    setPermissions(folder, readable | writable | enterable);
    setPermissions(file, readable | writable);
    // Not tried for the other reason, and false when the owner cannot be changed; the journal is
    // then merely read only.
    const bool givenAway = why == Why::OtherOwner && giveAway(journal);
    // The owner's right to write remains on a journal given away, but the owner is now another
    // user, so the accesses of this thread are refused all the same.
    setPermissions(journal, givenAway ? readable | P::WriteOwner : readable);
    actAsOrdinaryUser();
}

} // namespace kta::test
