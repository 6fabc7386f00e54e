#pragma once
// A mapping of stored texts that one statement applies to a whole table:
//     UPDATE t SET a = mapped(a), b = mapped(b) WHERE ...
// The statement calls the code's mapping through the SQL function mapped(x) while a TextMapping
// is in place on the connection; the table is rewritten by the engine in one pass instead of a
// read and one UPDATE per row. Null is left Null without asking the mapping. The mapping depends
// on the text alone: each distinct text is mapped once and the answer reused. An exception the
// mapping throws stops the statement, which then changes nothing, and comes out of run().
// SQLite files only (available()); on a server the caller keeps its own row-by-row form.

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kta {

class Database;

// The columns one row hands to watched(...), read as a DirectStatement reads a row's columns.
class RowValues {
public:
    RowValues(int count, void** values) : count_(count), values_(values) {}
    int count() const { return count_; }
    bool isNull(int column) const;
    // The value is stored as an integer.
    bool isInteger(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const; // a null text for Null
    QVariant value(int column) const;
    QByteArrayView utf8(int column); // valid until the row is done with; empty for Null

private:
    int count_;
    void** values_; // the engine's values
};

class TextMapping {
public:
    // The new text of a stored text, or none to leave the value as it is (type and all).
    using Map = std::function<std::optional<QString>(const QString& text)>;

    static bool available(const Database& db);

    // Puts the mapping in place on the connection until destruction. Throws DbError when the
    // connection cannot take one (a server, or another mapping already in place).
    TextMapping(Database& db, Map map);
    ~TextMapping();
    TextMapping(const TextMapping&) = delete;
    TextMapping& operator=(const TextMapping&) = delete;

    // Runs one statement that calls mapped(x), with its bound values; returns the rows it changed.
    // Throws what the mapping threw, else DbError.
    int run(const QString& sql, const QVariantList& values = {});
    // Runs one statement that calls mapped(x) and whose WHERE clause is
    //     watched(condition, column, ...)
    // each row the statement looks at is handed to watch with those columns (from 0, the condition
    // left out) before the statement takes it or not by its condition: the pass that rewrites the
    // table reads it for the caller too. Returns the rows it changed; throws as run().
    int run(const QString& sql, const QVariantList& values, const std::function<void(RowValues&)>& watch);

    // How many values the mapping replaced (each cell counts, a reused answer too).
    int replaced() const { return replaced_; }

    // The engine's call, with the text's UTF-8 bytes; false when the mapping failed. Internal.
    struct Answer {
        bool keep = true;
        std::string text;
    };
    const Answer* answer(const char* utf8, int bytes);
    // The engine's call of watched(...); false when the watch failed. Internal.
    bool watch(RowValues& row);

private:
    // Texts looked up by their bytes, without a copy.
    struct BytesHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    Database& db_;
    Map map_;
    std::function<void(RowValues&)> watch_;
    std::unordered_map<std::string, Answer, BytesHash, std::equal_to<>> known_;
    // The last text answered (values repeat from one judge to the next): its key in known_.
    const std::string* lastKey_ = nullptr;
    const Answer* lastAnswer_ = nullptr;
    std::exception_ptr failure_;
    int replaced_ = 0;
    void* slot_ = nullptr;
};

} // namespace kta
