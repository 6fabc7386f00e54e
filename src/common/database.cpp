#include "database.h"

#include "durable_file.h"
#include "engine_functions.h"
#include "score.h"
#include "server_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#include <thread>

namespace kta {

DbError::DbError(DbErrorKind kind, const QString& message, int engineCode)
    : std::runtime_error(message.toStdString()), kind_(kind), engineCode_(engineCode)
{
}

Row::Row(QStringList names, QVariantList values) : names_(std::move(names)), values_(std::move(values)) {}

QVariant Row::operator[](const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return values_.value(i);
    return {};
}

bool Row::has(const QString& name) const
{
    return std::any_of(names_.begin(), names_.end(),
                       [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

namespace {

// The engine's own wait for a lock that another connection holds, for every statement but the
// start of a write (reads meet a lock only while another connection commits).
constexpr int engineBusyTimeoutMs = 10000;
// The longest random sleep between two tries for the write lock. A computer that waits tries
// often enough to take the lock in the moment between two writes of another.
constexpr int longestLockSleepMs = 8;
// A connection that found the lock taken within this time, and starts a write this soon after
// its last one ended, first lets the others that wait take their turn.
constexpr qint64 contendedWithinMs = 2000;
constexpr qint64 courtesyMs = 20;

// The driver's lines as a message box shows them: without the server library's indents.
QString driverLines(const QSqlError& error)
{
    QStringList lines;
    for (const QString& line : error.text().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

DbErrorKind kindOfEngineCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DbErrorKind::NotADatabase;
    case SQLITE_CANTOPEN:
        return DbErrorKind::NotFound;
    case SQLITE_CONSTRAINT:
        return DbErrorKind::Constraint;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbErrorKind::Busy;
    default:
        return DbErrorKind::Other;
    }
}

// Null and numbers are their own value for the number readers below; true when passed on.
bool passedOn(sqlite3_context* ctx, sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return true;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(value));
        return true;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(value));
        return true;
    default:
        return false;
    }
}

// val(x): the leading number of a text, as the old platform's Val read it.
void sqlVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (passedOn(ctx, argv[0]))
        return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const double v = valOf(QString::fromUtf8(text ? text : ""));
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
    else
        sqlite3_result_double(ctx, v);
}

// storednum(x): a stored number text read as every stored value is read (either decimal
// separator, as far as the number goes), in thousandths; 0 for a text that is no number.
void sqlStoredNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (passedOn(ctx, argv[0]))
        return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const ReadNumber n = ReadNumber::read(QString::fromUtf8(text ? text : ""));
    sqlite3_result_double(ctx, n.isNumber() ? fromMilli(n.rounded()) : 0.0);
}

// len(x): the number of characters of the value's text.
void sqlLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int64(ctx, QString::fromUtf8(text ? text : "").size());
}

// A short text of plain characters (a score, a rank, a name without accents) as the bytes the file
// stores, so that the engine takes it without a conversion from UTF-16.
struct PlainBytes {
    static constexpr qsizetype Short = 64;
    char data[Short];
    qsizetype size = 0;
    // False for a longer text or one with other characters.
    bool take(const QString& text)
    {
        if (text.size() > Short)
            return false;
        const QChar* units = text.constData();
        for (size = 0; size < text.size(); ++size) {
            if (units[size].unicode() >= 0x80)
                return false;
            data[size] = static_cast<char>(units[size].unicode());
        }
        return true;
    }
};

// A value handed to the engine as the Qt driver hands it over, so that every way of writing
// stores it alike: store's null(), blob(), whole() (an int), whole64(), real() or text().
template <class Store>
void storeAsDriver(const QVariant& value, const Store& store)
{
    const bool null = value.isNull() ||
                      (value.typeId() == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull()) ||
                      (value.typeId() == QMetaType::QByteArray &&
                       static_cast<const QByteArray*>(value.constData())->isNull());
    if (null) {
        store.null();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        store.blob(value.toByteArray());
        return;
    case QMetaType::Int:
    case QMetaType::Bool:
        store.whole(value.toInt());
        return;
    case QMetaType::Double:
        store.real(value.toDouble());
        return;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        store.whole64(value.toLongLong());
        return;
    case QMetaType::QDateTime:
        store.text(value.toDateTime().toString(Qt::ISODateWithMs));
        return;
    case QMetaType::QTime:
        store.text(value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        return;
    case QMetaType::QString: {
        const auto* text = static_cast<const QString*>(value.constData());
        store.text(*text);
        return;
    }
    default:
        store.text(value.toString());
        return;
    }
}

// A function's result stored as a bound value would be.
void resultAsDriver(sqlite3_context* ctx, const QVariant& value)
{
    struct Result {
        sqlite3_context* ctx;
        void null() const { sqlite3_result_null(ctx); }
        void blob(const QByteArray& bytes) const
        {
            sqlite3_result_blob(ctx, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        }
        void whole(int v) const { sqlite3_result_int(ctx, v); }
        void whole64(qint64 v) const { sqlite3_result_int64(ctx, v); }
        void real(double v) const { sqlite3_result_double(ctx, v); }
        void text(const QString& t) const
        {
            PlainBytes bytes;
            if (bytes.take(t))
                sqlite3_result_text64(ctx, bytes.data, static_cast<sqlite3_uint64>(bytes.size), SQLITE_TRANSIENT,
                                      SQLITE_UTF8);
            else
                sqlite3_result_text16(ctx, t.utf16(), static_cast<int>(t.size() * 2), SQLITE_TRANSIENT);
        }
    };
    storeAsDriver(value, Result{ctx});
}

// The rows one statement of writeRowsInOnePass writes, handed to its functions as a bound pointer.
constexpr const char* kRowsWritten = "kta rows written";
struct RowsWritten {
    const std::vector<qint64>& keys;
    const std::function<const QVariant*(size_t row, int column)>& cellOf;
    size_t at = 0; // the row found last: the table is walked in the order of its keys

    // The position of the key among keys; none when the row is not written.
    std::optional<size_t> find(qint64 key)
    {
        if (at < keys.size() && keys[at] == key)
            return at;
        if (at + 1 < keys.size() && keys[at + 1] == key)
            return ++at;
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        if (it == keys.end() || *it != key)
            return std::nullopt;
        at = static_cast<size_t>(it - keys.begin());
        return at;
    }
};

RowsWritten* rowsWritten(sqlite3_context* ctx, sqlite3_value* pointer)
{
    auto* rows = static_cast<RowsWritten*>(sqlite3_value_pointer(pointer, kRowsWritten));
    if (!rows)
        sqlite3_result_error(ctx, "no rows to write in place", -1);
    return rows;
}

// writesrow(rows, key): the row of that key is written.
void sqlWritesRow(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (RowsWritten* rows = rowsWritten(ctx, argv[0]))
        sqlite3_result_int(ctx, rows->find(sqlite3_value_int64(argv[1])) ? 1 : 0);
}

// rowcell(rows, key, column, stored): the new value of the column in the row of that key, or the
// stored one where it takes none.
void sqlRowCell(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    RowsWritten* rows = rowsWritten(ctx, argv[0]);
    if (!rows)
        return;
    const std::optional<size_t> row = rows->find(sqlite3_value_int64(argv[1]));
    const QVariant* value = row ? rows->cellOf(*row, sqlite3_value_int(argv[2])) : nullptr;
    if (value)
        resultAsDriver(ctx, *value);
    else
        sqlite3_result_value(ctx, argv[3]);
}

// UNOCASE: texts compared without regard to letter case, over all of Unicode.
int unoCase(void*, int n1, const void* s1, int n2, const void* s2)
{
    return compareStoredWithoutCase(QByteArrayView(static_cast<const char*>(s1), n1),
                                    QByteArrayView(static_cast<const char*>(s2), n2));
}

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

std::atomic<int> connectionCounter{0};

} // namespace

void registerEngineFunctions(sqlite3* h)
{
    // A name between double quotes is a table's or field's name and nothing else: a field the
    // table lacks is an error, never read as a text that holds its own name (which would match
    // every row, or none, without a word).
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_create_function_v2(h, "val", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlVal, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(h, "storednum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlStoredNumber, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(h, "len", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlLen, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(h, "writesrow", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, sqlWritesRow, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(h, "rowcell", 4, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, sqlRowCell, nullptr, nullptr,
                               nullptr);
    sqlite3_create_collation_v2(h, "UNOCASE", SQLITE_UTF8, nullptr, unoCase, nullptr);
}

int compareStoredWithoutCase(QByteArrayView first, QByteArrayView second)
{
    // The same bytes are the same text; two plain ASCII texts compare by their lower-case letters,
    // which is what the full comparison below gives for them.
    const auto* a = reinterpret_cast<const unsigned char*>(first.data());
    const auto* b = reinterpret_cast<const unsigned char*>(second.data());
    const int n1 = static_cast<int>(first.size()), n2 = static_cast<int>(second.size());
    if (n1 == n2 && (n1 == 0 || std::memcmp(a, b, static_cast<size_t>(n1)) == 0))
        return 0;
    const auto ascii = [](const unsigned char* p, int n) {
        return std::all_of(p, p + n, [](unsigned char c) { return c < 0x80; });
    };
    if (ascii(a, n1) && ascii(b, n2)) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
        for (int i = 0; i < n1 && i < n2; ++i)
            if (const int d = lower(a[i]) - lower(b[i]); d != 0)
                return d < 0 ? -1 : 1;
        return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
    }
    return compareWithoutCase(QString::fromUtf8(first), QString::fromUtf8(second));
}

QString baseLetters(const QString& text)
{
    const QString decomposed = text.toCaseFolded().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

int compareWithoutCase(const QString& a, const QString& b)
{
    const int equal = a.compare(b, Qt::CaseInsensitive);
    if (equal == 0)
        return 0;
    const int base = baseLetters(a).compare(baseLetters(b));
    return base != 0 ? base : equal;
}

Database::Database(QString path, QString password, QString name)
    : path_(std::move(path)), password_(std::move(password)), name_(std::move(name))
{
}

WritePlace writePlaceOf(const QString& path)
{
    WritePlace place;
    const QFileInfo info(path);
    // A file made and removed again: what the engine does with a journal there.
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.quorix-write-XXXXXX"));
    place.folder = probe.open();
    // Opened for writing, nothing written.
    QFile file(path);
    place.file = file.open(QIODevice::ReadWrite);
    // The journal of a write cut off is written as the write is undone.
    if (QFile journal(path + QStringLiteral("-journal")); journal.exists())
        place.journal = journal.open(QIODevice::ReadWrite);
    return place;
}

// A file left with the journal of a write cut off (the program killed, the power cut) may hold part
// of that write: the first connection that may write puts it back as it was after its last finished
// write. One that only reads cannot, so such a connection is opened first, in every mode. Where this
// computer may not write the file, its folder or its journal, nothing is tried and the file stays exactly as it
// is (the open fails as NotWritable); where the engine cannot undo it all the same (another computer
// holds the file), the open fails as Busy.
std::unique_ptr<Database> Database::open(const QString& path, const QString& password, Mode mode)
{
    struct CutOffWrite {};
    const auto openOnce = [&path, &password](Mode m, bool mayPlayBack) -> std::unique_ptr<Database> {
        if (m != Mode::Create && !QFileInfo(path).isFile())
            throw DbError(DbErrorKind::NotFound, QStringLiteral("File not found: %1").arg(path), SQLITE_CANTOPEN);

        const QString name = QStringLiteral("kta-%1").arg(++connectionCounter);
        std::unique_ptr<Database> self(new Database(path, password, name));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(engineBusyTimeoutMs);
            if (m == Mode::ReadOnly)
                options += QStringLiteral(";QSQLITE_OPEN_READONLY");
            db.setConnectOptions(options);
            if (!db.open()) {
                const DbError err = errorFrom(db.lastError(), path);
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                self->name_.clear();
                throw err;
            }
            self->handle_ = nativeHandle(db);
            if (self->handle_)
                registerEngineFunctions(self->handle_);
        }
        try {
            // Reading the schema is what tells a database from any other file.
            self->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (m != Mode::ReadOnly)
                self->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            self->setBusyWait(std::chrono::milliseconds(engineBusyTimeoutMs));
        } catch (const DbError& e) {
            self->close();
            // A connection that only reads answers "read only" to a journal it would have to play back.
            if (mayPlayBack && m == Mode::ReadOnly && (e.engineCode() & 0xff) == SQLITE_READONLY &&
                QFileInfo(path + QStringLiteral("-journal")).size() > 0)
                throw CutOffWrite{};
            if (e.kind() == DbErrorKind::Other || e.kind() == DbErrorKind::NotADatabase)
                throw DbError(DbErrorKind::NotADatabase, e.message(), e.engineCode());
            throw;
        }
        return self;
    };
    try {
        return openOnce(mode, true);
    } catch (const CutOffWrite&) {
    }
    if (const WritePlace place = writePlaceOf(path); !place.all())
        throw DbError(DbErrorKind::NotWritable,
                      QStringLiteral("A write cut off cannot be undone: %1 cannot be written")
                          .arg(!place.folder ? QFileInfo(path).absolutePath()
                                             : !place.file ? path : path + QStringLiteral("-journal")),
                      SQLITE_READONLY);
    try {
        openOnce(Mode::ReadWrite, false);
    } catch (const DbError& e) {
        // A file found damaged once its cut-off write is undone stays damaged (the repair is
        // offered for it); only a file this computer cannot write now is in use.
        const int code = e.engineCode() & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            throw;
        throw DbError(DbErrorKind::Busy, QStringLiteral("A write cut off cannot be undone here: %1").arg(e.message()),
                      e.engineCode());
    }
    return openOnce(mode, false);
}

std::unique_ptr<Database> Database::openServer(const ServerAddress& address, const QString& password,
                                               const QString& file, bool prepare)
{
    const QString name = QStringLiteral("kta-%1").arg(++connectionCounter);
    std::unique_ptr<Database> self(new Database(file, QString(), name));
    self->server_ = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            self->name_.clear();
            throw DbError(DbErrorKind::NotFound, QStringLiteral("The server's database driver is not installed"));
        }
        db.setHostName(address.host);
        if (address.port > 0)
            db.setPort(address.port);
        db.setDatabaseName(address.database);
        db.setUserName(address.user);
        db.setPassword(password);
        // A server that vanished (cable, power) is noticed within about a minute rather than
        // after the system's two hours.
        QString options = QStringLiteral("connect_timeout=10;keepalives=1;keepalives_idle=20;keepalives_interval=5;"
                                         "keepalives_count=4");
        if (!address.application.isEmpty()) {
            // The server's option text: blanks, quotes and separators cannot pass.
            QString app = address.application;
            for (QChar& c : app)
                if (c.isSpace() || c == QLatin1Char('\'') || c == QLatin1Char(';') || c == QLatin1Char('\\') ||
                    c == QLatin1Char('='))
                    c = QLatin1Char('_');
            options += QStringLiteral(";application_name=") + app.left(60);
        }
        db.setConnectOptions(options);
        const bool opened = db.open();
        // The password goes with the connection's settings as soon as it has served.
        db.setPassword(QString());
        if (!opened) {
            const QString text = driverLines(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            self->name_.clear();
            throw DbError(DbErrorKind::NotFound, text + QStringLiteral(" [") + address.database + QLatin1Char(']'));
        }
    }
    try {
        self->startServerSession();
        if (prepare)
            for (const QString& statement : serverPreparation()) {
                QSqlQuery q(self->connection());
                if (!q.exec(statement))
                    throw errorFrom(q.lastError(), address.database);
            }
        if (self->scalar(QStringLiteral("SELECT to_regclass(?)"), {serverChangeTable()}).isNull())
            throw DbError(DbErrorKind::NotADatabase,
                          QStringLiteral("No competition on the server [%1]").arg(address.database));
    } catch (const DbError& e) {
        self->close();
        if (e.kind() == DbErrorKind::NotFound)
            throw;
        throw DbError(DbErrorKind::NotADatabase, e.message());
    }
    return self;
}

QString Database::engineSql(const QString& sql) const { return server_ ? serverSql(sql) : sql; }

void Database::startServerSession()
{
    // The server's notices (a table to drop that is not there) are no news for the user.
    exec(QStringLiteral("SET client_min_messages = warning"));
    // And the server notices a computer that vanished the same way: its connection ends, so
    // that it leaves the connected-users list and the writers' lock it may hold goes with it
    // (otherwise every other computer would wait for it until the system gives up, hours
    // later). Ignored on a local socket.
    exec(QStringLiteral("SET tcp_keepalives_idle = 20"));
    exec(QStringLiteral("SET tcp_keepalives_interval = 5"));
    exec(QStringLiteral("SET tcp_keepalives_count = 4"));
}

bool Database::regainServer()
{
    if (!server_ || transactionDepth_ > 0 || name_.isEmpty())
        return false;
    QSqlDatabase db = connection();
    if (db.isOpen()) {
        // The driver may learn of the loss only at the next statement: asked, a connection that
        // answers was not lost (the failure was the statement's own).
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("SELECT 1")))
            return false;
    }
    // A server out of reach a moment ago is not tried again at every statement (the beat, each
    // refresh): each try may wait for the network, and the window would hang again and again.
    if (regainPause_.count() > 0 && regainFailedAt_.isValid() && !regainFailedAt_.hasExpired(regainPause_.count()))
        throw DbError(DbErrorKind::NotFound, regainError_);
    // The server restarted or the network failed between two statements: nothing was open on
    // the lost connection, so a new one with the same settings goes on where it stood.
    db.close();
    db.setPassword(reconnectPassword_ ? reconnectPassword_() : QString());
    const bool opened = db.open();
    db.setPassword(QString());
    if (!opened) {
        regainError_ = driverLines(db.lastError()) + QStringLiteral(" [") + db.databaseName() + QLatin1Char(']');
        regainFailedAt_.start();
        throw DbError(DbErrorKind::NotFound, regainError_);
    }
    regainFailedAt_.invalidate();
    startServerSession();
    return true;
}

QSqlDatabase Database::liveConnection()
{
    if (server_ && transactionDepth_ == 0 && !name_.isEmpty() && !connection().isOpen())
        regainServer();
    return connection();
}

void Database::wrote(const QString& sql)
{
    if (!server_)
        return;
    const QString head = sql.trimmed().left(8).toUpper();
    if (!(head.startsWith(QLatin1String("INSERT")) || head.startsWith(QLatin1String("UPDATE")) ||
          head.startsWith(QLatin1String("DELETE")) || head.startsWith(QLatin1String("REPLACE")) ||
          head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("DROP")) ||
          head.startsWith(QLatin1String("ALTER"))))
        return;
    if (transactionDepth_ > 0)
        writtenInTransaction_ = true;
    else
        countChange();
}

void Database::countChange()
{
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("UPDATE ") + serverChangeTable() + QStringLiteral(" SET counter = counter + 1")))
        throw errorFrom(q.lastError(), serverChangeTable());
    ++ownChanges_;
}

Database::~Database() { close(); }

void Database::close()
{
    dropKept();
    if (name_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) {
            if (transactionDepth_ > 0) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("ROLLBACK"));
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    handle_ = nullptr;
    transactionDepth_ = 0;
}

sqlite3* Database::handle() const { return handle_; }

namespace {

// A statement that changes the tables, after which the kept statements are prepared anew.
bool changesTables(const QString& sql)
{
    const QStringView head = QStringView(sql).trimmed().left(6);
    return head.compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0 ||
           head.left(4).compare(QLatin1String("DROP"), Qt::CaseInsensitive) == 0 ||
           head.left(5).compare(QLatin1String("ALTER"), Qt::CaseInsensitive) == 0 ||
           head.compare(QLatin1String("VACUUM"), Qt::CaseInsensitive) == 0 ||
           head.compare(QLatin1String("ATTACH"), Qt::CaseInsensitive) == 0 ||
           head.compare(QLatin1String("DETACH"), Qt::CaseInsensitive) == 0;
}

// A statement that takes back what a transaction or savepoint did, changes of tables included
// (the structure's change number then goes back too).
bool rollsBack(const QString& sql)
{
    return QStringView(sql).trimmed().left(8).compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0;
}

} // namespace

sqlite3_stmt* Database::takeKept(const QString& sql)
{
    const auto it = kept_.constFind(sql);
    if (it == kept_.cend())
        return nullptr;
    sqlite3_stmt* stmt = it.value();
    kept_.erase(it);
    return stmt;
}

void Database::keep(const QString& sql, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    if (!handle_ || changesTables(sql)) {
        sqlite3_finalize(stmt);
        ran(sql);
        return;
    }
    if (rollsBack(sql))
        forgetColumns();
    sqlite3_clear_bindings(stmt);
    if (kept_.contains(sql)) {
        sqlite3_finalize(stmt); // two of the same text were open at once: one is enough
        return;
    }
    if (kept_.size() >= keptStatementsAtMost) {
        sqlite3_finalize(kept_.begin().value());
        kept_.erase(kept_.begin());
    }
    kept_.insert(sql, stmt);
}

void Database::dropKept()
{
    for (sqlite3_stmt* stmt : std::as_const(kept_))
        sqlite3_finalize(stmt);
    kept_.clear();
    forgetColumns();
}

void Database::forgetColumns()
{
    knownColumns_.clear();
    knownIntegerColumns_.clear();
    columnsSchema_ = -1;
}

void Database::followStructure()
{
    // The structure's change number, raised by every change of any connection to the file's
    // tables. A temporary table (which may hide one of the file's) is made by this connection,
    // whose changes of tables drop what is known.
    qint64 schema = 0;
    {
        DirectStatement version(*this, QStringLiteral("PRAGMA schema_version"));
        if (version.step())
            schema = version.integer(0);
        version.reset();
    }
    if (schema != columnsSchema_) {
        forgetColumns();
        columnsSchema_ = schema;
    }
}

void Database::ran(const QString& sql)
{
    if (changesTables(sql))
        dropKept();
    else if (rollsBack(sql))
        forgetColumns();
}

QSqlDatabase Database::connection() const { return QSqlDatabase::database(name_, false); }

namespace {

// The kind of a server's error from its five-character state code.
DbErrorKind kindOfServerState(const QString& state)
{
    if (state.startsWith(QLatin1String("23")))
        return DbErrorKind::Constraint;
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03") ||
        state == QLatin1String("57014"))
        return DbErrorKind::Busy;
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("28")) ||
        state == QLatin1String("3D000"))
        return DbErrorKind::NotFound;
    return DbErrorKind::Other;
}

} // namespace

DbError Database::errorFrom(const QSqlError& error, const QString& context)
{
    const QString native = error.nativeErrorCode();
    if (native.size() == 5) {
        // A server's state code (the engine of the files gives numbers of at most four digits).
        QString text = error.text();
        if (!context.isEmpty())
            text += QStringLiteral(" [") + context + QStringLiteral("]");
        return DbError(kindOfServerState(native), text, 0);
    }
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    QString text = error.text();
    if (!context.isEmpty())
        text += QStringLiteral(" [") + context + QStringLiteral("]");
    DbErrorKind kind = ok ? kindOfEngineCode(code) : DbErrorKind::Other;
    if (!ok && error.type() == QSqlError::ConnectionError)
        kind = DbErrorKind::NotFound;
    return DbError(kind, text, ok ? code : 0);
}

QString Database::storedNumber(const QString& field)
{
    return QStringLiteral("storednum(") + quoted(field) + QLatin1Char(')');
}

QString Database::quoted(const QString& identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

int Database::exec(const QString& sql, const QVariantList& values)
{
    DirectStatement st(*this, sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i, values[i]);
    return st.run();
}

void Database::execScript(const QString& script)
{
    if (server_) {
        QSqlQuery q(liveConnection());
        if (!q.exec(serverSql(script)))
            throw errorFrom(q.lastError(), path_);
        wrote(script);
        return;
    }
    sqlite3* h = nativeHandle(connection());
    if (!h)
        throw DbError(DbErrorKind::Other, QStringLiteral("No engine handle for %1").arg(path_));
    char* message = nullptr;
    const QByteArray utf8 = script.toUtf8();
    // A script makes or changes tables mostly: the statements kept are prepared anew.
    dropKept();
    const int rc = sqlite3_exec(h, utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        throw DbError(kindOfEngineCode(rc), text + QStringLiteral(" [") + path_ + QLatin1Char(']'), rc);
    }
}

std::vector<Row> Database::select(const QString& sql, const QVariantList& values)
{
    DirectStatement st(*this, sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i, values[i]);
    std::vector<Row> out;
    QStringList names;
    int n = 0;
    while (st.step()) {
        if (out.empty()) {
            // The columns as the first step made them: a kept "SELECT *" is prepared anew there
            // when another connection has changed the table.
            n = st.columnCount();
            for (int i = 0; i < n; ++i)
                names << st.columnName(i);
        }
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << st.value(i);
        out.emplace_back(names, std::move(row));
    }
    return out;
}

std::optional<Row> Database::firstRow(const QString& table, const QStringList& fields)
{
    QStringList quotedFields;
    for (const QString& f : fields)
        quotedFields << quoted(f);
    const QString list = fields.isEmpty() ? QStringLiteral("*") : quotedFields.join(QStringLiteral(", "));
    auto rows = select(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1").arg(list, quoted(table)));
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

int Database::updateFirstRow(const QString& table, const QStringList& fields, const QVariantList& values)
{
    QStringList sets;
    for (const QString& f : fields)
        sets << quoted(f) + QStringLiteral(" = ?");
    return exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1)")
                    .arg(quoted(table), sets.join(QStringLiteral(", "))),
                values);
}

QString Database::storedOrder() { return QStringLiteral("rowid"); }

QString Database::rowKey() { return QStringLiteral("rowid"); }

QString Database::leadingNumber(const QString& field) { return QStringLiteral("val(") + quoted(field) + QLatin1Char(')'); }

QVariant Database::scalar(const QString& sql, const QVariantList& values)
{
    DirectStatement st(*this, sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i, values[i]);
    if (!st.step())
        return {};
    QVariant first = st.value(0);
    st.reset();
    return first;
}

bool Database::hasTable(const QString& table)
{
    if (server_)
        return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                                     "current_schema() AND table_name = ?"),
                      {serverName(table)})
                   .toInt() > 0;
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

namespace {

// The tables of a server in the order they were copied there, with the file's spelling of
// their names; tables made on the server since come after, in its spelling.
QStringList serverTables(Database& db)
{
    QStringList out;
    for (const Row& r : db.select(
             QStringLiteral("SELECT t.table_name, min(c.table_position) AS place FROM information_schema.tables t "
                            "LEFT JOIN ") +
             serverCatalogTable() +
             QStringLiteral(" c ON lower(c.table_name) = t.table_name WHERE t.table_schema = current_schema() AND "
                            "t.table_type = 'BASE TABLE' AND t.table_name NOT LIKE 'quorix\\_%' GROUP BY t.table_name "
                            "ORDER BY place, t.table_name"))) {
        const QVariant spelt = db.scalar(QStringLiteral("SELECT table_name FROM ") + serverCatalogTable() +
                                             QStringLiteral(" WHERE lower(table_name) = ? LIMIT 1"),
                                         {r[0]});
        out << (spelt.isValid() ? spelt.toString() : r[0].toString());
    }
    return out;
}

// The columns of a server's table (without its row column) with the file's names and types.
std::vector<std::pair<QString, QString>> serverColumns(Database& db, const QString& table)
{
    std::vector<std::pair<QString, QString>> out;
    for (const Row& r : db.select(
             QStringLiteral("SELECT i.column_name, i.data_type, c.column_name, c.column_type FROM "
                            "information_schema.columns i LEFT JOIN ") +
             serverCatalogTable() +
             QStringLiteral(" c ON lower(c.table_name) = i.table_name AND lower(c.column_name) = i.column_name "
                            "WHERE i.table_schema = current_schema() AND i.table_name = ? AND i.column_name <> ? "
                            "ORDER BY i.ordinal_position"),
             {serverName(table), serverRowColumn()})) {
        if (!r[2].isNull()) {
            out.emplace_back(r[2].toString(), r[3].toString());
            continue;
        }
        const QString type = r[1].toString();
        out.emplace_back(r[0].toString(), type == QLatin1String("bigint") || type == QLatin1String("integer")
                                              ? QStringLiteral("INTEGER")
                                          : type == QLatin1String("double precision") ? QStringLiteral("REAL")
                                          : type == QLatin1String("bytea")            ? QStringLiteral("BLOB")
                                                                                      : QStringLiteral("TEXT"));
    }
    return out;
}

} // namespace

QStringList Database::tables()
{
    if (server_) {
        QStringList out = serverTables(*this);
        std::sort(out.begin(), out.end());
        return out;
    }
    // The engine's own tables go, by their exact prefix: a table named "SQLiteExport" stays.
    QStringList out;
    for (const Row& r : select(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT GLOB 'sqlite_*' ORDER BY name")))
        out << r[0].toString();
    return out;
}

QStringList Database::tablesInSchemaOrder()
{
    if (server_)
        return serverTables(*this);
    QStringList out;
    for (const Row& r : select(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT GLOB 'sqlite_*' ORDER BY rowid")))
        out << r[0].toString();
    return out;
}

QString Database::tableDefinition(const QString& table)
{
    if (server_) {
        if (!hasTable(table))
            return {};
        QStringList definitions;
        for (const auto& [column, type] : serverColumns(*this, table))
            definitions << QStringLiteral("  ") + quoted(column) + QLatin1Char(' ') + type;
        return QStringLiteral("CREATE TABLE ") + quoted(table) + QStringLiteral(" (\n") +
               definitions.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
    }
    return scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name = ?"), {table}).toString();
}

QStringList Database::columns(const QString& table)
{
    QStringList out;
    if (server_) {
        for (const auto& column : serverColumns(*this, table))
            out << column.first;
        return out;
    }
    followStructure();
    if (const auto known = knownColumns_.constFind(table); known != knownColumns_.cend())
        return known.value();
    DirectStatement st(*this, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    st.bind(0, table);
    while (st.step())
        out << st.text(0);
    knownColumns_.insert(table, out);
    return out;
}

QStringList Database::columnTypes(const QString& table)
{
    QStringList out;
    if (server_) {
        for (const auto& column : serverColumns(*this, table))
            out << column.second;
        return out;
    }
    for (const Row& r : select(QStringLiteral("SELECT type FROM pragma_table_info(?) ORDER BY cid"), {table}))
        out << r[0].toString();
    return out;
}

std::vector<Database::IndexDefinition> Database::indexes(const QString& table)
{
    std::vector<IndexDefinition> out;
    if (server_)
        return out; // the server's own indexes serve its queries; the file keeps the definitions
    for (const Row& r : select(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c' "
                                              "ORDER BY name"),
                               {table})) {
        IndexDefinition d;
        d.name = r[0].toString();
        d.unique = r[1].toInt() != 0;
        for (const Row& c : select(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {d.name}))
            d.columns << c[0].toString();
        out.push_back(d);
    }
    return out;
}

bool Database::hasColumn(const QString& table, const QString& column)
{
    return columns(table).contains(column, Qt::CaseInsensitive);
}

bool Database::storesWholeNumbersAsIntegers(const QString& table, const QString& column)
{
    if (server_)
        return false;
    followStructure();
    const QString key = table.toCaseFolded() + QLatin1Char('\n') + column.toCaseFolded();
    if (const auto known = knownIntegerColumns_.constFind(key); known != knownIntegerColumns_.cend())
        return known.value();
    // The engine's integer affinity: a declared type that holds "INT".
    const bool integers = scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE "
                                                "AND instr(upper(type), 'INT') > 0"),
                                 {table, column})
                              .toLongLong() > 0;
    knownIntegerColumns_.insert(key, integers);
    return integers;
}

qint64 Database::dataVersion()
{
    if (server_)
        return scalar(QStringLiteral("SELECT counter FROM ") + serverChangeTable()).toLongLong() - ownChanges_;
    return scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

qint64 Database::serverChanges()
{
    if (!server_)
        return -1;
    return scalar(QStringLiteral("SELECT counter FROM ") + serverChangeTable()).toLongLong();
}

bool Database::integrityOk()
{
    try {
        checkIntegrity();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void Database::checkIntegrity()
{
    if (server_) {
        // The server keeps its own database sound; a connection that answers is one.
        scalar(QStringLiteral("SELECT 1"));
        return;
    }
    const auto rows = select(QStringLiteral("PRAGMA integrity_check"));
    if (rows.size() == 1 && rows.front()[0].toString() == QLatin1String("ok"))
        return;
    const QString first = rows.empty() ? QString() : rows.front()[0].toString();
    throw DbError(DbErrorKind::NotADatabase, QStringLiteral("database disk image is malformed (%1)").arg(first),
                  SQLITE_CORRUPT);
}

void Database::vacuumInto(const QString& target)
{
    if (server_)
        throw DbError(DbErrorKind::Other, QStringLiteral("A competition on a server is copied back into its file"));
    exec(QStringLiteral("VACUUM INTO ?"), {target});
}

void Database::setBusyWait(std::chrono::milliseconds wait)
{
    busyWait_ = std::max(wait, std::chrono::milliseconds(0));
    if (!server_ && handle_)
        sqlite3_busy_timeout(handle_, static_cast<int>(std::min<qint64>(busyWait_.count(), INT_MAX)));
}

namespace {

// Copies the whole of one open file into another, page for page, in one step; each failing try
// for a lock is tried again until wait has passed.
void backUp(sqlite3* to, sqlite3* from, std::chrono::milliseconds wait, const QString& what)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        const int code = sqlite3_extended_errcode(to);
        throw DbError(kindOfEngineCode(code), QString::fromUtf8(sqlite3_errmsg(to)) + QStringLiteral(" [") + what +
                                                 QLatin1Char(']'),
                      code);
    }
    QElapsedTimer waited;
    waited.start();
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < wait.count()) {
            sqlite3_sleep(20);
            continue;
        }
        break;
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const int code = rc == SQLITE_OK ? SQLITE_ERROR : rc;
        throw DbError(kindOfEngineCode(code), QString::fromUtf8(sqlite3_errstr(code)) + QStringLiteral(" [") + what +
                                                 QLatin1Char(']'),
                      code);
    }
}

// A plain connection of the engine to a file of the program's own (a copy), closed with it.
struct RawFile {
    sqlite3* db = nullptr;
    RawFile(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(db);
            db = nullptr;
            throw DbError(kindOfEngineCode(rc), why + QStringLiteral(" [") + path + QLatin1Char(']'), rc);
        }
    }
    ~RawFile() { sqlite3_close(db); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
};

} // namespace

void Database::copyInto(const QString& target)
{
    if (server_ || !handle_)
        throw DbError(DbErrorKind::Other, QStringLiteral("Only a file is copied page for page"));
    if (transactionDepth_ > 0)
        throw DbError(DbErrorKind::Other, QStringLiteral("A file is copied outside a transaction [%1]").arg(path_));
    QFile::remove(target);
    {
        RawFile copy(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        backUp(copy.db, handle_, busyWait_, target);
    }
    QString why;
    if (!flushFileToDisk(target, &why))
        throw DbError(DbErrorKind::Other, why);
}

void Database::replaceContentFrom(const QString& source)
{
    if (server_ || !handle_)
        throw DbError(DbErrorKind::Other, QStringLiteral("Only a file takes a copy back page for page"));
    if (transactionDepth_ > 0)
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("A file takes a copy back outside a transaction [%1]").arg(path_));
    {
        RawFile copy(source, SQLITE_OPEN_READONLY);
        backUp(handle_, copy.db, busyWait_, path_);
    }
    dropKept();
    forgetColumns();
}

// --- Statement ---

namespace {

// The first word of a statement, in capitals.
QString headOf(const QString& sql) { return sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper(); }

// A statement that changes nothing on the server, or opens a transaction: run again on a new
// connection when the old one was lost under it (whether it ran there or not, nothing differs).
bool repeatable(const QString& sql)
{
    static const QStringList heads{QStringLiteral("SELECT"), QStringLiteral("VALUES"), QStringLiteral("BEGIN"),
                                   QStringLiteral("SET"), QStringLiteral("SHOW")};
    return heads.contains(headOf(sql));
}

} // namespace

Statement::Statement(Database& db, const QString& sql) : db_(db), query_(db.liveConnection()), sql_(sql)
{
    query_.setForwardOnly(true);
    if (db.onServer()) {
        // The server prepares only queries and row changes; the rest (transactions, tables) runs
        // as it stands, and takes no values.
        static const QStringList preparable{QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                            QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                            QStringLiteral("WITH"), QStringLiteral("VALUES")};
        if (!preparable.contains(headOf(sql))) {
            direct_ = true;
            return;
        }
    }
    if (query_.prepare(db.engineSql(sql)))
        return;
    // A connection lost before the statement ran (preparing runs nothing): again on a new one.
    const DbError failed = Database::errorFrom(query_.lastError(), sql);
    if (!db_.regainServer())
        throw failed;
    renew();
}

void Statement::renew()
{
    const QVariantList values = query_.boundValues();
    query_ = QSqlQuery(db_.connection());
    query_.setForwardOnly(true);
    if (direct_)
        return;
    if (!query_.prepare(db_.engineSql(sql_)))
        throw Database::errorFrom(query_.lastError(), sql_);
    for (int i = 0; i < values.size(); ++i)
        query_.bindValue(i, values[i]);
}

Statement& Statement::bind(const QVariant& value) { return bindAt(nextPosition_, value); }

Statement& Statement::bindAt(int position, const QVariant& value)
{
    query_.bindValue(position, value);
    nextPosition_ = position + 1;
    return *this;
}

Statement& Statement::bind(const QString& name, const QVariant& v)
{
    query_.bindValue(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, v);
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values)
{
    for (const QVariant& v : values)
        bind(v);
    return *this;
}

void Statement::reset()
{
    query_.finish();
    nextPosition_ = 0;
}

bool Statement::runOnce() { return direct_ ? query_.exec(db_.engineSql(sql_)) : query_.exec(); }

void Statement::exec()
{
    if (direct_ && !query_.boundValues().isEmpty())
        throw DbError(DbErrorKind::Other, QStringLiteral("Values bound to a statement run as it stands [%1]").arg(sql_));
    if (!runOnce()) {
        // The connection lost under it (or before it, when this statement is the first to find
        // out): again on a new one when that cannot do twice what it does once.
        const DbError failed = Database::errorFrom(query_.lastError(), sql_);
        if (!repeatable(sql_) || !db_.regainServer())
            throw failed;
        renew();
        if (!runOnce())
            throw Database::errorFrom(query_.lastError(), sql_);
    }
    nextPosition_ = 0;
    db_.ran(sql_);
    db_.wrote(sql_);
}

Row Statement::row() const
{
    const QSqlRecord rec = query_.record();
    QStringList names;
    QVariantList values;
    for (int i = 0; i < rec.count(); ++i) {
        names << rec.fieldName(i);
        values << query_.value(i);
    }
    return Row(names, values);
}

std::vector<Row> Statement::rows()
{
    exec();
    std::vector<Row> out;
    const QSqlRecord rec = query_.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    while (query_.next()) {
        QVariantList values;
        values.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            values << query_.value(i);
        out.emplace_back(names, values);
    }
    return out;
}

// --- DirectStatement ---

DirectStatement::DirectStatement(Database& db, const QString& sql) : db_(db), sql_(sql)
{
    if (db.onServer()) {
        served_ = std::make_unique<Statement>(db, sql);
        return;
    }
    sqlite3* h = db.handle();
    if (!h)
        throw DbError(DbErrorKind::Other, QStringLiteral("No engine handle for %1 [%2]").arg(db.path(), sql));
    stmt_ = db.takeKept(sql);
    if (stmt_)
        return;
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(h, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt_, &tail);
    if (rc != SQLITE_OK) {
        const DbError e(kindOfEngineCode(sqlite3_extended_errcode(h)),
                        QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral(" [") + sql + QLatin1Char(']'), rc);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw e;
    }
    // One statement only: what follows the first would silently not run.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DbError(DbErrorKind::Other, QStringLiteral("More than one statement [%1]").arg(sql));
    }
}

void DirectStatement::runServed()
{
    if (!servedRunning_) {
        served_->exec();
        servedRunning_ = true;
    }
}

void writeRowsBySets(Database& db, const QString& table, const QStringList& values, const QStringList& sets,
                     int rowsAStatement, size_t count,
                     const std::function<void(DirectStatement& st, int at, size_t row)>& bindRow)
{
    if (count == 0)
        return;
    const int width = static_cast<int>(values.size());
    QStringList first;
    for (const QString& v : values)
        first << QStringLiteral("? AS ") + v;
    const QString next =
        QStringLiteral(" UNION ALL SELECT ?") + QStringLiteral(", ?").repeated(static_cast<qsizetype>(width - 1));
    const QString name = Database::quoted(table);
    DirectStatement st(db, QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM (SELECT ") + first.join(QStringLiteral(", ")) +
                               next.repeated(rowsAStatement - 1) + QStringLiteral(") AS v WHERE ") + name +
                               QLatin1Char('.') + Database::rowKey() + QStringLiteral(" = v.k"));
    for (size_t from = 0; from < count; from += static_cast<size_t>(rowsAStatement)) {
        for (int i = 0; i < rowsAStatement; ++i) {
            const size_t row = from + static_cast<size_t>(i);
            const int at = i * width;
            if (row < count) {
                bindRow(st, at, row);
                continue;
            }
            for (int c = 0; c < width; ++c)
                st.bindNull(at + c); // no row
        }
        st.run();
    }
}

bool canWriteRowsInOnePass(const Database& db) { return !db.onServer() && db.handle() != nullptr; }

int writeRowsInOnePass(Database& db, const QString& table, const QStringList& columns,
                       const std::vector<qint64>& keys,
                       const std::function<const QVariant*(size_t row, int column)>& cellOf)
{
    if (keys.empty() || columns.isEmpty())
        return 0;
    const QString key = Database::rowKey();
    QStringList sets;
    for (int c = 0; c < columns.size(); ++c) {
        const QString name = Database::quoted(columns[c]);
        sets << name + QStringLiteral(" = rowcell(?1, %1, %2, ").arg(key).arg(c) + name + QLatin1Char(')');
    }
    // The walk starts at the first key and stops at the last.
    DirectStatement st(db, QStringLiteral("UPDATE ") + Database::quoted(table) + QStringLiteral(" SET ") +
                               sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + key +
                               QStringLiteral(" BETWEEN ?2 AND ?3 AND writesrow(?1, ") + key + QLatin1Char(')'));
    RowsWritten rows{keys, cellOf};
    st.bindPointer(0, &rows, kRowsWritten);
    st.bind(1, keys.front());
    st.bind(2, keys.back());
    return st.run();
}

DirectStatement::~DirectStatement()
{
    if (stmt_)
        db_.keep(sql_, stmt_);
}

DbError DirectStatement::error(int code) const
{
    sqlite3* h = db_.handle();
    const QString message = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString();
    const char* sql = stmt_ ? sqlite3_sql(stmt_) : nullptr;
    return DbError(kindOfEngineCode(code),
                   message + QStringLiteral(" [") + QString::fromUtf8(sql ? sql : "") + QLatin1Char(']'), code);
}

void DirectStatement::bind(int position, const QVariant& value)
{
    if (served_) {
        served_->bindAt(position, value);
        return;
    }
    struct Binder {
        DirectStatement& st;
        int position;
        void check(int rc) const
        {
            if (rc != SQLITE_OK)
                throw st.error(rc);
        }
        void null() const { st.bindNull(position); }
        void blob(const QByteArray& bytes) const
        {
            check(sqlite3_bind_blob(st.stmt_, position + 1, bytes.constData(), static_cast<int>(bytes.size()),
                                    SQLITE_TRANSIENT));
        }
        void whole(int v) const { check(sqlite3_bind_int(st.stmt_, position + 1, v)); }
        void whole64(qint64 v) const { check(sqlite3_bind_int64(st.stmt_, position + 1, v)); }
        void real(double v) const { check(sqlite3_bind_double(st.stmt_, position + 1, v)); }
        void text(const QString& t) const { st.bind(position, t); }
    };
    storeAsDriver(value, Binder{*this, position});
}

void DirectStatement::bind(int position, qint64 value)
{
    if (served_) {
        served_->bindAt(position, QVariant(static_cast<qlonglong>(value)));
        return;
    }
    if (const int rc = sqlite3_bind_int64(stmt_, position + 1, value); rc != SQLITE_OK)
        throw error(rc);
}

void DirectStatement::bind(int position, const QString& text)
{
    if (served_) {
        served_->bindAt(position, text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text));
        return;
    }
    if (text.isNull()) {
        bindNull(position);
        return;
    }
    // A short plain text (a score, a rank, a name without accents) goes in as the bytes the file
    // stores, sparing the engine a conversion and two allocations; any other as its UTF-16.
    PlainBytes bytes;
    if (bytes.take(text)) {
        if (const int rc = sqlite3_bind_text64(stmt_, position + 1, bytes.data, static_cast<sqlite3_uint64>(bytes.size),
                                               SQLITE_TRANSIENT, SQLITE_UTF8);
            rc != SQLITE_OK)
            throw error(rc);
        return;
    }
    const int rc = sqlite3_bind_text16(stmt_, position + 1, text.utf16(), static_cast<int>(text.size() * 2),
                                       SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        throw error(rc);
}

void DirectStatement::bindUtf8(int position, QByteArrayView bytes)
{
    if (served_) {
        served_->bindAt(position, QVariant(QString::fromUtf8(bytes)));
        return;
    }
    if (const int rc = sqlite3_bind_text64(stmt_, position + 1, bytes.empty() ? "" : bytes.data(),
                                           static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        rc != SQLITE_OK)
        throw error(rc);
}

void DirectStatement::bindPointer(int position, void* pointer, const char* type)
{
    if (served_)
        throw DbError(DbErrorKind::Other, QStringLiteral("No engine pointer on a server [%1]").arg(sql_));
    if (const int rc = sqlite3_bind_pointer(stmt_, position + 1, pointer, type, nullptr); rc != SQLITE_OK)
        throw error(rc);
}

void DirectStatement::bindNull(int position)
{
    if (served_) {
        served_->bindAt(position, QVariant(QMetaType::fromType<QString>()));
        return;
    }
    if (const int rc = sqlite3_bind_null(stmt_, position + 1); rc != SQLITE_OK)
        throw error(rc);
}

bool DirectStatement::step()
{
    if (served_) {
        runServed();
        if (served_->next())
            return true;
        servedRunning_ = false;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    sqlite3_reset(stmt_);
    if (rc == SQLITE_DONE)
        return false;
    throw error(sqlite3_extended_errcode(db_.handle()));
}

void DirectStatement::reset()
{
    if (served_) {
        served_->query_.finish();
        servedRunning_ = false;
        return;
    }
    sqlite3_reset(stmt_);
}

int DirectStatement::run()
{
    if (served_) {
        served_->exec();
        servedRunning_ = false;
        return served_->rowsAffected();
    }
    while (step()) {
    }
    return sqlite3_changes(db_.handle());
}

int DirectStatement::columnCount() const
{
    if (served_) {
        const_cast<DirectStatement*>(this)->runServed();
        return served_->query_.record().count();
    }
    return sqlite3_column_count(stmt_);
}

QString DirectStatement::columnName(int column) const
{
    if (served_) {
        const_cast<DirectStatement*>(this)->runServed();
        return served_->query_.record().fieldName(column);
    }
    const auto* name = static_cast<const QChar*>(sqlite3_column_name16(stmt_, column));
    QString out = name ? QString(name) : QString();
    out.remove(QLatin1Char('"'));
    return out;
}

std::optional<qint64> DirectStatement::storedInteger(int column) const
{
    if (served_) {
        const QVariant v = served_->value(column);
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return v.toLongLong();
        return std::nullopt;
    }
    if (sqlite3_column_type(stmt_, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(stmt_, column);
    return std::nullopt;
}

bool DirectStatement::isNull(int column) const
{
    if (served_)
        return served_->query_.isNull(column);
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

qint64 DirectStatement::integer(int column) const
{
    if (served_)
        return served_->value(column).toLongLong();
    if (sqlite3_column_type(stmt_, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(stmt_, column);
    return value(column).toLongLong();
}

QString DirectStatement::text(int column) const
{
    if (served_)
        return served_->value(column).toString();
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column)) : QString(QLatin1String(""));
    }
    default:
        return value(column).toString();
    }
}

QVariant DirectStatement::value(int column) const
{
    if (served_)
        return served_->value(column);
    // What the Qt driver makes of each stored kind of value.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                   sqlite3_column_bytes(stmt_, column)));
    default: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QVariant(bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column)) : QString(QLatin1String("")));
    }
    }
}

QByteArrayView DirectStatement::utf8(int column)
{
    if (served_) {
        const QVariant v = served_->value(column);
        servedBytes_ = v.isNull() ? QByteArray() : v.toString().toUtf8();
        return servedBytes_;
    }
    // Null gives no text at all (the engine's only other way to give none is a failure to convert).
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

// --- A statement that may fail inside a transaction ---

QString Database::enterMayFail()
{
    if (!server_ || transactionDepth_ == 0)
        return {};
    const QString savepoint = QStringLiteral("quorix_may_fail_%1").arg(++mayFailDepth_);
    try {
        exec(QStringLiteral("SAVEPOINT ") + savepoint);
    } catch (...) {
        --mayFailDepth_;
        throw;
    }
    return savepoint;
}

void Database::leaveMayFail(const QString& savepoint, bool failed)
{
    --mayFailDepth_;
    if (failed)
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
    exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
}

// --- Transaction ---

namespace {
// The server's lock that the writers of a competition take turns on.
constexpr qint64 serverWriteLock = 0x51756f72;
} // namespace


void Database::beginWrite(const LockWait& wait, bool exclusive)
{
    if (exclusive) {
        // A lock that keeps readers out too (a change that must see no reader) waits as the
        // connection's own busy wait says: it is no turn among computers validating.
        exec(QStringLiteral("BEGIN EXCLUSIVE"));
        return;
    }
    if (lastFoundBusy_.isValid() && lastFoundBusy_.elapsed() < contendedWithinMs && lastWriteEnded_.isValid() &&
        lastWriteEnded_.elapsed() < courtesyMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(courtesyMs - lastWriteEnded_.elapsed()));
    if (!handle_) {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    // The tries themselves do not wait: the sleeps between them do. A connection set not to wait
    // at all (a piece of work that can be done another time) does not wait for the lock either.
    if (busyWait_.count() <= 0) {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    const std::chrono::milliseconds engineWait = busyWait_;
    setBusyWait(std::chrono::milliseconds(0));
    struct EngineWait {
        Database& db;
        std::chrono::milliseconds wait;
        ~EngineWait() { db.setBusyWait(wait); }
    } restore{*this, engineWait};
    QElapsedTimer waited;
    waited.start();
    int longest = 1;
    for (;;) {
        try {
            exec(QStringLiteral("BEGIN IMMEDIATE"));
            return;
        } catch (const DbError& e) {
            if (e.kind() != DbErrorKind::Busy)
                throw;
            lastFoundBusy_.start();
            const std::chrono::milliseconds so(waited.elapsed());
            if (so >= wait.patience)
                throw;
            if (wait.waiting && !wait.waiting(so))
                throw DbError(DbErrorKind::Busy, QStringLiteral("the write lock was given up after %1 ms [%2]")
                                                     .arg(so.count())
                                                     .arg(path_),
                              SQLITE_BUSY);
        }
        longest = std::min(longest * 2, longestLockSleepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + QRandomGenerator::global()->bounded(longest)));
    }
}

void Database::endedWrite() { lastWriteEnded_.start(); }

Transaction::Transaction(Database& db, TransactionLock lock) : Transaction(db, LockWait{}, lock) {}

Transaction::Transaction(Database& db, const LockWait& wait, TransactionLock lock) : db_(db)
{
    if (db_.transactionDepth_ == 0 && db_.server_) {
        // Writers take turns, as on a file whose write lock is taken at the start: the server
        // queues them on one lock held to the end of the transaction.
        db_.exec(QStringLiteral("BEGIN"));
        db_.writtenInTransaction_ = false;
        // Open from here: a connection lost from now on loses the transaction, never runs the
        // rest outside it.
        ++db_.transactionDepth_;
        try {
            db_.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {serverWriteLock});
        } catch (...) {
            --db_.transactionDepth_;
            try {
                db_.exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
                // The connection is gone, and the transaction with it; the first error tells why.
            }
            throw;
        }
        return;
    } else if (db_.transactionDepth_ == 0) {
        db_.beginWrite(wait, lock == TransactionLock::Everyone);
    } else {
        savepoint_ = QStringLiteral("sp%1").arg(db_.transactionDepth_);
        db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    }
    ++db_.transactionDepth_;
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            rollback();
        } catch (...) {
            // The connection is closing or gone; the engine discards the open transaction itself.
            // Nothing is logged: the error log sits above this layer, and a failed rollback here loses nothing.
        }
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    if (savepoint_.isEmpty()) {
        if (db_.server_ && db_.writtenInTransaction_)
            db_.countChange();
        db_.exec(QStringLiteral("COMMIT"));
        db_.writtenInTransaction_ = false;
        db_.endedWrite();
    } else
        db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
    --db_.transactionDepth_;
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    --db_.transactionDepth_;
    if (savepoint_.isEmpty()) {
        db_.endedWrite();
        db_.exec(QStringLiteral("ROLLBACK"));
    } else {
        db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    }
}

} // namespace kta
