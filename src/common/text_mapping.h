#pragma once
// A mapping of stored texts that one statement applies to a whole table:
//     UPDATE t SET a = mapped(a), b = mapped(b) WHERE ...
// The statement calls the code's mapping through the SQL function mapped(x) while a TextMapping
// is in place on the connection; the table is rewritten by the engine in one pass instead of a
// read and one UPDATE per row. Null is left Null without asking the mapping. The mapping depends
// on the text alone: each distinct text is mapped once and the answer reused. An exception the
// mapping throws stops the statement, which then changes nothing, and comes out of run().
// SQLite files only (available()); on a server the caller keeps its own row-by-row form.

#include <QString>
#include <QVariantList>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace kta {

class Database;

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

    // How many values the mapping replaced (each cell counts, a reused answer too).
    int replaced() const { return replaced_; }

    // The engine's call, with the text's UTF-8 bytes; false when the mapping failed. Internal.
    struct Answer {
        bool keep = true;
        std::string text;
    };
    const Answer* answer(const char* utf8, int bytes);

private:
    Database& db_;
    Map map_;
    std::unordered_map<std::string, Answer> known_;
    std::exception_ptr failure_;
    int replaced_ = 0;
    void* slot_ = nullptr;
};

} // namespace kta
