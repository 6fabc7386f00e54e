#include "database.h"

#include "engine_functions.h"
#include "score.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
#include <cmath>
#include <sqlite3.h>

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

// UNOCASE: texts compared without regard to letter case, over all of Unicode.
int unoCase(void*, int n1, const void* s1, int n2, const void* s2)
{
    return compareWithoutCase(QString::fromUtf8(static_cast<const char*>(s1), n1),
                              QString::fromUtf8(static_cast<const char*>(s2), n2));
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
    sqlite3_create_function_v2(h, "val", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlVal, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(h, "storednum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlStoredNumber, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(h, "len", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlLen, nullptr, nullptr,
                               nullptr);
    sqlite3_create_collation_v2(h, "UNOCASE", SQLITE_UTF8, nullptr, unoCase, nullptr);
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

std::unique_ptr<Database> Database::open(const QString& path, const QString& password, Mode mode)
{
    if (mode != Mode::Create && !QFileInfo(path).isFile())
        throw DbError(DbErrorKind::NotFound, QStringLiteral("File not found: %1").arg(path), SQLITE_CANTOPEN);

    const QString name = QStringLiteral("kta-%1").arg(++connectionCounter);
    std::unique_ptr<Database> self(new Database(path, password, name));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
        if (mode == Mode::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            const DbError err = errorFrom(db.lastError(), path);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            self->name_.clear();
            throw err;
        }
        if (sqlite3* h = nativeHandle(db))
            registerEngineFunctions(h);
    }
    try {
        // Reading the schema is what tells a database from any other file.
        self->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (mode != Mode::ReadOnly)
            self->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        self->exec(QStringLiteral("PRAGMA busy_timeout=10000"));
    } catch (const DbError& e) {
        self->close();
        if (e.kind() == DbErrorKind::Other || e.kind() == DbErrorKind::NotADatabase)
            throw DbError(DbErrorKind::NotADatabase, e.message(), e.engineCode());
        throw;
    }
    return self;
}

Database::~Database() { close(); }

void Database::close()
{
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
    transactionDepth_ = 0;
}

QSqlDatabase Database::connection() const { return QSqlDatabase::database(name_, false); }

DbError Database::errorFrom(const QSqlError& error, const QString& context)
{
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
    Statement st(*this, sql);
    st.bindAll(values);
    st.exec();
    return st.rowsAffected();
}

void Database::execScript(const QString& script)
{
    sqlite3* h = nativeHandle(connection());
    if (!h)
        throw DbError(DbErrorKind::Other, QStringLiteral("No engine handle for %1").arg(path_));
    char* message = nullptr;
    const QByteArray utf8 = script.toUtf8();
    const int rc = sqlite3_exec(h, utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        throw DbError(kindOfEngineCode(rc), text + QStringLiteral(" [") + path_ + QLatin1Char(']'), rc);
    }
}

std::vector<Row> Database::select(const QString& sql, const QVariantList& values)
{
    Statement st(*this, sql);
    st.bindAll(values);
    return st.rows();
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
    Statement st(*this, sql);
    st.bindAll(values);
    st.exec();
    if (st.next())
        return st.value(0);
    return {};
}

bool Database::hasTable(const QString& table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

QStringList Database::tables()
{
    // The engine's own tables go, by their exact prefix: a table named "SQLiteExport" stays.
    QStringList out;
    for (const Row& r : select(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT GLOB 'sqlite_*' ORDER BY name")))
        out << r[0].toString();
    return out;
}

QStringList Database::tablesInSchemaOrder()
{
    QStringList out;
    for (const Row& r : select(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT GLOB 'sqlite_*' ORDER BY rowid")))
        out << r[0].toString();
    return out;
}

QString Database::tableDefinition(const QString& table)
{
    return scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name = ?"), {table}).toString();
}

QStringList Database::columns(const QString& table)
{
    QStringList out;
    for (const Row& r : select(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        out << r[0].toString();
    return out;
}

QStringList Database::columnTypes(const QString& table)
{
    QStringList out;
    for (const Row& r : select(QStringLiteral("SELECT type FROM pragma_table_info(?) ORDER BY cid"), {table}))
        out << r[0].toString();
    return out;
}

std::vector<Database::IndexDefinition> Database::indexes(const QString& table)
{
    std::vector<IndexDefinition> out;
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

qint64 Database::dataVersion()
{
    return scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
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
    const auto rows = select(QStringLiteral("PRAGMA integrity_check"));
    if (rows.size() == 1 && rows.front()[0].toString() == QLatin1String("ok"))
        return;
    const QString first = rows.empty() ? QString() : rows.front()[0].toString();
    throw DbError(DbErrorKind::NotADatabase, QStringLiteral("database disk image is malformed (%1)").arg(first),
                  SQLITE_CORRUPT);
}

void Database::vacuumInto(const QString& target) { exec(QStringLiteral("VACUUM INTO ?"), {target}); }

// --- Statement ---

Statement::Statement(Database& db, const QString& sql) : db_(db), query_(db.connection()), sql_(sql)
{
    query_.setForwardOnly(true);
    if (!query_.prepare(sql))
        throw Database::errorFrom(query_.lastError(), sql);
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

void Statement::exec()
{
    if (!query_.exec())
        throw Database::errorFrom(query_.lastError(), sql_);
    nextPosition_ = 0;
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

// --- Transaction ---

Transaction::Transaction(Database& db) : db_(db)
{
    if (db_.transactionDepth_ == 0) {
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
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
    if (savepoint_.isEmpty())
        db_.exec(QStringLiteral("COMMIT"));
    else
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
        db_.exec(QStringLiteral("ROLLBACK"));
    } else {
        db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    }
}

} // namespace kta
