#pragma once
// Access to every database file of the program: one open call, bound parameters,
// transactions and typed errors. SQLite files under the names the program has always used.

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kta {

// NotWritable: the file holds a write cut off that must be undone before it can be read, and this
// computer may not write the file, its folder or its journal, where undoing it writes.
enum class DbErrorKind { NotADatabase, NotFound, Constraint, Busy, NotWritable, Other };

// What this computer may write of a database file: its folder (make and remove a file there), the
// file itself, and the journal beside it when there is one (none: nothing stands in the way).
struct WritePlace {
    bool folder = false;
    bool file = false;
    bool journal = true;
    bool all() const { return folder && file && journal; }
};
WritePlace writePlaceOf(const QString& path);

class DbError : public std::runtime_error {
public:
    DbError(DbErrorKind kind, const QString& message, int engineCode = 0);
    DbErrorKind kind() const { return kind_; }
    int engineCode() const { return engineCode_; }
    QString message() const { return QString::fromStdString(what()); }

private:
    DbErrorKind kind_;
    int engineCode_;
};

// One row read into memory: values by column position and by column name.
class Row {
public:
    Row() = default;
    Row(QStringList names, QVariantList values);
    QVariant operator[](int index) const { return values_.value(index); }
    QVariant operator[](const QString& name) const;
    QVariant value(const QString& name) const { return (*this)[name]; }
    QString text(const QString& name) const { return value(name).toString(); }
    bool has(const QString& name) const;
    int size() const { return static_cast<int>(values_.size()); }
    const QStringList& names() const { return names_; }
    const QVariantList& values() const { return values_; }

private:
    QStringList names_;
    QVariantList values_;
};

class Database;

// A condition with its bound values, to be placed after WHERE. It is parenthesised as a
// whole, so further terms may be joined to it with AND.
struct SqlCondition {
    QString sql;
    QVariantList values;
};

// A prepared statement. Values are always bound, never joined into the text. One statement
// serves a loop of rows: reset() and bind the next row's values, or rebind by position.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    Statement& bind(const QVariant& value);                  // next positional "?"
    Statement& bind(const QString& name, const QVariant& v); // ":name"
    Statement& bindAt(int position, const QVariant& value);  // the "?" at position (from 0)
    Statement& bindAll(const QVariantList& values);          // from the next "?" on
    // Ends the current result and starts binding again at the first "?"; the values bound
    // so far stay until they are bound again.
    void reset();
    void exec();              // throws DbError
    bool next() { return query_.next(); }
    QVariant value(int i) const { return query_.value(i); }
    QVariant value(const QString& name) const { return query_.value(name); }
    Row row() const;
    std::vector<Row> rows(); // exec() then read every row
    int rowsAffected() const { return query_.numRowsAffected(); }
    QVariant lastInsertId() const { return query_.lastInsertId(); }

private:
    Database& db_;
    QSqlQuery query_;
    QString sql_;
    int nextPosition_ = 0;
    bool direct_ = false; // run as it stands (on a server, what it cannot prepare)
    // On a server whose connection was lost, once connected again: the statement anew on the new
    // connection, with the values bound so far.
    void renew();
    // Runs the statement once, as it stands or with its bound values; false when it failed.
    bool runOnce();
    friend class DirectStatement;
};

// A statement run straight on the engine, for the loops that read or write many rows: values are
// bound and read without the variant layer, numbers and texts as they are stored. It shares the
// connection, and so the transaction, of every Statement on the same database. Positional "?"
// parameters only. Throws DbError. On a server it runs through a Statement, in the server's form.
// The connection keeps the engine's prepared form of the statements it ran last, by their text:
// the next statement of the same text starts from it, with nothing bound.
class DirectStatement {
public:
    DirectStatement(Database& db, const QString& sql);
    ~DirectStatement();
    DirectStatement(const DirectStatement&) = delete;
    DirectStatement& operator=(const DirectStatement&) = delete;

    // Binds the "?" at position (from 0) as a Statement would bind the value.
    void bind(int position, const QVariant& value);
    void bind(int position, qint64 value);
    void bind(int position, const QString& text); // a null text binds Null
    // A text given as the bytes the file stores (UTF-8), as utf8() reads it.
    void bindUtf8(int position, QByteArrayView bytes);
    void bindNull(int position);
    // A pointer for the engine's functions of this program, of that type (a file on this computer
    // only; throws DbError on a server).
    void bindPointer(int position, void* pointer, const char* type);
    // Runs one step: true with a row to read, false when done (the statement is then ready to
    // run again with other values).
    bool step();
    // Ends the current run; the bound values stay.
    void reset();
    // Runs a statement that returns no rows; returns the rows it changed.
    int run();

    int columnCount() const;
    // The name of a result column, as a Statement's row names it.
    QString columnName(int column) const;
    bool isNull(int column) const;
    // The stored integer; none for a value stored otherwise.
    std::optional<qint64> storedInteger(int column) const;
    // The stored integer; a text or a real is read as a Statement's value would be read.
    qint64 integer(int column) const;
    QString text(int column) const; // a null text for Null
    // The value as a Statement reads it.
    QVariant value(int column) const;
    // A text's bytes as stored (UTF-8), valid until the next step; a null view for Null (which
    // no other value gives but one the engine fails to convert). A number is given as its text.
    QByteArrayView utf8(int column);

private:
    Database& db_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
    QByteArray servedBytes_; // utf8() of a served statement
    std::unique_ptr<Statement> served_; // on a server
    bool servedRunning_ = false;        // the served statement has run and its rows are being read
    void runServed();
    DbError error(int code) const;
};

// Many rows of one table written a statement: UPDATE table SET sets FROM (the rows' values) AS v
// WHERE table's key = v.k. values names a row's bound values in their order, the first "k" (the
// row's key); sets reads them as v.<name>. bindRow binds the values of the row-th of count rows
// from position at on. Places left over in a statement's last run are bound Null and match no row.
void writeRowsBySets(Database& db, const QString& table, const QStringList& values, const QStringList& sets,
                     int rowsAStatement, size_t count,
                     const std::function<void(DirectStatement& st, int at, size_t row)>& bindRow);

// Many rows of one table written by one statement that walks the table once, each row taking
// its values from the code on the way (a file on this computer only: DirectStatement's engine
// functions). keys: the rows written, in ascending order; cellOf(i, c) gives the value of
// columns[c] in the row keys[i], stored as DirectStatement::bind stores it, or none to leave the
// stored one. Returns the rows written. Throws DbError; a failure part-way leaves what was
// written to the caller's transaction to take back.
int writeRowsInOnePass(Database& db, const QString& table, const QStringList& columns,
                       const std::vector<qint64>& keys,
                       const std::function<const QVariant*(size_t row, int column)>& cellOf);
// writeRowsInOnePass can write on this connection.
bool canWriteRowsInOnePass(const Database& db);

class Transaction;

// The order of the UNOCASE collation: texts equal without regard to letter case are equal;
// others are ordered by their letters without accents (Àlvarez beside Alba, not after Zoe),
// and then as written.
int compareWithoutCase(const QString& a, const QString& b);
// The UNOCASE collation's comparison of two texts as the file stores them (UTF-8).
int compareStoredWithoutCase(QByteArrayView a, QByteArrayView b);
// A text folded to its letters: without letter case and without accents.
QString baseLetters(const QString& text);

// Where a competition shared on a server lives: the connection's settings, never its password.
struct ServerAddress {
    QString host; // a name, an address or the folder of a local socket; empty: the local socket
    int port = 0; // 0: the server's usual port
    QString database;
    QString user; // empty: this computer's login
    // How this connection is listed among the server's connections (the computer and login).
    QString application;
};

// How a write waits for the write lock of a file that several computers share. The lock is
// tried again after short random sleeps, so that the computers that wait take turns, rather than
// in one long wait of the engine's, whose growing sleeps let the computer that just wrote take
// the lock again and again.
struct LockWait {
    // How long the write waits at most before it fails as busy.
    std::chrono::milliseconds patience{10000};
    // Called between two tries with the time waited so far (the caller may tell the operator and
    // let window events run); false gives up at once, and the write fails as busy.
    std::function<bool(std::chrono::milliseconds waited)> waiting;
};

class Database {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    // Opens the file at path. The password passes through for the callers that carry one;
    // the engine does not enforce it. Create makes the file when missing; the other modes
    // fail with NotFound when it is missing and NotADatabase when it is no database.
    static std::unique_ptr<Database> open(const QString& path, const QString& password = {},
                                          Mode mode = Mode::ReadWrite);

    // Connects to a competition shared on a PostgreSQL server. The password is used for this
    // connection only and kept nowhere; empty, the server's own ways apply (its password file,
    // the login of this computer). file is the competition's file, which path() gives (the
    // folder beside it holds what goes with the competition). NotFound when the server cannot
    // be reached or refuses the login, NotADatabase when the database holds no competition.
    // prepare first gives the database what the program needs there (to copy a competition in).
    static std::unique_ptr<Database> openServer(const ServerAddress& address, const QString& password,
                                                const QString& file, bool prepare = false);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    const QString& password() const { return password_; }
    QSqlDatabase connection() const;
    // The engine's handle of the open connection (none once closed).
    sqlite3* handle() const;
    const QString& connectionName() const { return name_; }

    // The connection is to a server, not to a file.
    bool onServer() const { return server_; }
    // On a server: the password to connect again with when the connection is lost (the server
    // restarted, the network failed), asked of source then; none: the server's own ways.
    void setReconnectPassword(std::function<QString()> source) { reconnectPassword_ = std::move(source); }
    // On a server: after a failed try to connect again, how long every statement fails at once
    // with that try's error rather than trying again (each try may wait for the network).
    void setRegainPause(std::chrono::milliseconds pause) { regainPause_ = pause; }
    // The SQL as this connection's engine runs it (the server's form on a server).
    QString engineSql(const QString& sql) const;

    Statement prepare(const QString& sql) { return Statement(*this, sql); }
    // Runs one statement with its bound values; returns the rows affected.
    int exec(const QString& sql, const QVariantList& values = {});
    // Runs a script of statements separated by ";" (schema text; no bound values).
    void execScript(const QString& script);
    std::vector<Row> select(const QString& sql, const QVariantList& values = {});
    // The first row of a table in stored order (the one-row tables such as Dades): the fields
    // given (from a fixed list in the code), or all; none when the table has no row.
    std::optional<Row> firstRow(const QString& table, const QStringList& fields = {});
    // Writes fields of a table's first row in stored order; returns the rows written (0 when
    // the table has no row).
    int updateFirstRow(const QString& table, const QStringList& fields, const QVariantList& values);
    // The order in which rows were stored, for the end of an ORDER BY.
    static QString storedOrder();
    // The key of a stored row, to select with the row and to find the row again by
    // ("SELECT " + rowKey() + ", ..." and "... WHERE " + rowKey() + " = ?").
    static QString rowKey();
    // The SQL of the leading number of a text field (a field from a fixed list in the code), as
    // the old platform's Val read it: "12abc" is 12, "1,5" is 1.
    static QString leadingNumber(const QString& field);
    // The first column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    bool hasTable(const QString& table);
    QStringList tables(); // by name
    QStringList tablesInSchemaOrder();
    // The statement that created a table, as the file keeps it; empty when there is no such table.
    QString tableDefinition(const QString& table);
    // The columns of a table, in their order. On a file they are asked of the engine again only
    // when the file's structure has changed since they were last asked (by any connection).
    QStringList columns(const QString& table);
    // The declared type of each column, in the order of columns() (empty for none).
    QStringList columnTypes(const QString& table);
    bool hasColumn(const QString& table, const QString& column);
    // The column of a file keeps every value that is a whole number as an integer (its declared
    // type makes the engine store it so): a value stored otherwise is no whole number, and a
    // whole number compared with it is equal only to an integer stored there. False on a server.
    bool storesWholeNumbersAsIntegers(const QString& table, const QString& column);
    // The indexes made on a table (not those the engine makes for its own keys).
    struct IndexDefinition {
        QString name;
        bool unique = false;
        QStringList columns; // in key order
    };
    std::vector<IndexDefinition> indexes(const QString& table);

    bool inTransaction() const { return transactionDepth_ > 0; }
    // Runs work, whose statement may fail and whose failure the caller handles (a probe, one form
    // tried before another, an insert before an update), so that the open transaction goes on
    // after the failure as it does on a file: a server ends the whole transaction at a failed
    // statement, so there work runs under a savepoint that is rolled back to when work throws.
    // On a file, and outside a transaction, work runs as it stands. Keep work to the statement
    // that may fail. Returns what work returns and throws what it throws.
    template <typename F>
    auto mayFail(F&& work) -> decltype(work());
    // A number that changes when another connection (another window, another computer) has
    // written to the file since this connection last looked; this connection's own writes leave
    // it as it is.
    qint64 dataVersion();
    // On a server: how many writes every computer (this one too) committed there; -1 on a file.
    qint64 serverChanges();
    // Integrity check of the whole file; true when the engine finds it sound.
    bool integrityOk();
    // The same, as a NotADatabase error (with the engine's code of a damaged file) when it fails.
    void checkIntegrity();
    // A compacted copy of the file at target (which must not exist).
    void vacuumInto(const QString& target);
    // How long a statement waits for another connection's lock before it fails as Busy (a file;
    // nothing on a server).
    void setBusyWait(std::chrono::milliseconds wait);
    std::chrono::milliseconds busyWait() const { return busyWait_; }
    // A copy of the file page for page at target (replaced), flushed to the disk: what another
    // file takes back with replaceContentFrom. No transaction may be open on this connection.
    // Throws DbError (Busy while another connection writes the file). A file only.
    void copyInto(const QString& target);
    // Puts the content of the database file at source in place of this file's whole content, in
    // one write that every other connection sees whole or not at all. No transaction may be open
    // on this connection. Throws DbError (Busy when the lock is not had within the busy wait). A
    // file only.
    void replaceContentFrom(const QString& source);
    void close();

    // Quotes an identifier taken from a fixed list in the code.
    static QString quoted(const QString& identifier);
    // The SQL of a stored number text (a field from a fixed list in the code) read as every
    // stored value is read: either decimal separator, 0 for a text that is no number.
    static QString storedNumber(const QString& field);
    // Turns the last error of a Qt SQL object into a typed error.
    static DbError errorFrom(const QSqlError& error, const QString& context);

    // How many prepared statements the connection keeps at most.
    static constexpr int keptStatementsAtMost = 64;
    // How many it keeps now.
    int keptStatements() const { return static_cast<int>(kept_.size()); }

private:
    Database(QString path, QString password, QString name);
    // The savepoint around a statement that may fail (none needed: empty), and its end.
    QString enterMayFail();
    void leaveMayFail(const QString& savepoint, bool failed);
    int mayFailDepth_ = 0;
    // On a server whose connection was lost while no transaction was open: connects again (the
    // session's settings too) and returns true; false when the connection answers, or was lost
    // inside a transaction (which is lost with it: the caller's error stands). Throws DbError
    // (NotFound) when the server cannot be reached.
    bool regainServer();
    // The session's settings on a server, at each connection.
    void startServerSession();
    // The connection, connected again first when it was lost outside a transaction.
    QSqlDatabase liveConnection();
    std::function<QString()> reconnectPassword_;
    std::chrono::milliseconds regainPause_{15000};
    QElapsedTimer regainFailedAt_; // valid from the last failed try to connect again
    QString regainError_;          // that try's error
    friend class Transaction;
    friend class Statement;
    // BEGIN IMMEDIATE on a file, waiting for the write lock as wait says (BEGIN EXCLUSIVE, with
    // the connection's own busy wait, when exclusive).
    void beginWrite(const LockWait& wait, bool exclusive);
    // A write transaction of this connection ended (its lock released).
    void endedWrite();
    QElapsedTimer lastWriteEnded_; // valid once a write transaction of this connection has ended
    QElapsedTimer lastFoundBusy_;  // valid once this connection has found the write lock taken
    friend class DirectStatement;
    // The prepared statement of that text, taken out of the kept ones (none when none is kept).
    sqlite3_stmt* takeKept(const QString& sql);
    // Keeps a statement that has served (reset, its values cleared), or finalizes it.
    void keep(const QString& sql, sqlite3_stmt* stmt);
    // Finalizes every kept statement (the connection closes, or its tables changed).
    void dropKept();
    // A statement of that text may have changed the tables: the kept statements go (and the
    // columns known, also when it took changes back).
    void ran(const QString& sql);
    void forgetColumns();
    QHash<QString, sqlite3_stmt*> kept_;
    // The columns of the tables asked for, and which of them store whole numbers as integers,
    // while the file's structure stays at columnsSchema_.
    QHash<QString, QStringList> knownColumns_;
    QHash<QString, bool> knownIntegerColumns_;
    qint64 columnsSchema_ = -1;
    // Drops what is known of the columns when the file's structure has changed since.
    void followStructure();
    // On a server, after a write: raises the change counter (at the end of the transaction when
    // one is open).
    void wrote(const QString& sql);
    void countChange();
    QString path_;
    QString password_;
    QString name_;
    int transactionDepth_ = 0;
    bool server_ = false;
    bool writtenInTransaction_ = false;
    std::chrono::milliseconds busyWait_{10000};
    qint64 ownChanges_ = 0;
    sqlite3* handle_ = nullptr;
};

template <typename F>
auto Database::mayFail(F&& work) -> decltype(work())
{
    const QString savepoint = enterMayFail();
    if (savepoint.isEmpty())
        return work();
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            leaveMayFail(savepoint, false);
        } else {
            auto result = work();
            leaveMayFail(savepoint, false);
            return result;
        }
    } catch (...) {
        leaveMayFail(savepoint, true);
        throw;
    }
}

// Who may go on using a file while a transaction holds it: other connections that read it
// (Writers: only one writer at a time, its commit waits for the readers), or nobody (Everyone:
// taken at the start, once the readers are gone, so that the commit waits for no one). On a server
// both are Writers.
enum class TransactionLock { Writers, Everyone };

// All or nothing: begins on construction, rolls back on destruction unless committed.
// Nested transactions become savepoints.
class Transaction {
public:
    // A write waits for another connection's lock as LockWait's defaults say; Everyone keeps
    // readers out as well as writers.
    explicit Transaction(Database& db, TransactionLock lock = TransactionLock::Writers);
    // A write that waits for the lock as wait says (on a file; a server queues its writers).
    Transaction(Database& db, const LockWait& wait, TransactionLock lock = TransactionLock::Writers);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Database& db_;
    QString savepoint_;
    bool done_ = false;
};

} // namespace kta
