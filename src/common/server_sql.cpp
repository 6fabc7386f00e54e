#include "common/server_sql.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace kta {

namespace {

bool wordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool wordPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// One ORDER BY being written: the parenthesis depth it stands at and whether the current term
// has a word yet, ends with DESC, or already says where Null goes.
struct OrderBy {
    int depth = 0;
    bool termHasContent = false;
    bool descending = false;
    bool nullsGiven = false;
    qsizetype termStart = 0;  // where the current term begins in what was written
    qsizetype collateAt = -1; // where its COLLATE was written
    bool caseless = false;    // it sorts without regard to letter case
    QStringList ties;         // the tie-breaks by the characters' codes, for the end of the clause
};

class Rewriter {
public:
    explicit Rewriter(const QString& sql) : s_(sql) {}

    QString run()
    {
        out_.reserve(s_.size() + 32);
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c == QLatin1Char('\'')) {
                copyQuoted(QLatin1Char('\''));
                mark();
            } else if (c == QLatin1Char('"')) {
                identifier(readQuoted(QLatin1Char('"')));
            } else if (c == QLatin1Char('[')) {
                const qsizetype end = s_.indexOf(QLatin1Char(']'), i_);
                const qsizetype stop = end < 0 ? s_.size() : end;
                const QString name = s_.mid(i_ + 1, stop - i_ - 1);
                i_ = end < 0 ? s_.size() : end + 1;
                identifier(name);
            } else if (c == QLatin1Char('-') && peek(1) == QLatin1Char('-')) {
                const qsizetype end = s_.indexOf(QLatin1Char('\n'), i_);
                const qsizetype stop = end < 0 ? s_.size() : end;
                out_ += s_.mid(i_, stop - i_);
                i_ = stop;
            } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('*')) {
                const qsizetype end = s_.indexOf(QStringLiteral("*/"), i_ + 2);
                const qsizetype stop = end < 0 ? s_.size() : end + 2;
                out_ += s_.mid(i_, stop - i_);
                i_ = stop;
            } else if (c == QLatin1Char(':') && i_ + 1 < s_.size() && wordStart(s_[i_ + 1])) {
                // A named marker stays as it is.
                const qsizetype start = i_++;
                while (i_ < s_.size() && wordPart(s_[i_]))
                    ++i_;
                out_ += s_.mid(start, i_ - start);
                mark();
            } else if (wordStart(c)) {
                const qsizetype start = i_;
                while (i_ < s_.size() && wordPart(s_[i_]))
                    ++i_;
                word(s_.mid(start, i_ - start));
            } else if (c.isDigit()) {
                while (i_ < s_.size() && (wordPart(s_[i_]) || s_[i_] == QLatin1Char('.')))
                    out_ += s_[i_++];
                mark();
            } else {
                punctuation(c);
                ++i_;
            }
        }
        while (!orders_.empty())
            endOrder();
        endStatement();
        return out_;
    }

private:
    QChar peek(qsizetype ahead) const
    {
        return i_ + ahead < s_.size() ? s_[i_ + ahead] : QChar();
    }

    void copyQuoted(QChar quote)
    {
        const qsizetype start = i_++;
        while (i_ < s_.size()) {
            if (s_[i_] == quote) {
                if (peek(1) == quote) {
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            ++i_;
        }
        out_ += s_.mid(start, i_ - start);
    }

    QString readQuoted(QChar quote)
    {
        QString name;
        ++i_;
        while (i_ < s_.size()) {
            if (s_[i_] == quote) {
                if (peek(1) == quote) {
                    name += quote;
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            name += s_[i_++];
        }
        return name;
    }

    static QString quote(const QString& name)
    {
        QString s = name;
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }

    void identifier(const QString& name)
    {
        const QString lower = name.toLower();
        if (lastWord_ == QLatin1String("collate"))
            out_ += quote(name); // a collation's name, as the server spells it ("C")
        else if (lower == QLatin1String("rowid") || lower == QLatin1String("_rowid_") || lower == QLatin1String("oid"))
            out_ += serverRowColumn();
        else
            out_ += quote(serverName(name));
        lastWord_.clear();
        mark();
    }

    void word(const QString& w)
    {
        const QString lower = w.toLower();
        const QString previousWord = lastWord_;
        if (lower == QLatin1String("by") && lastWord_ == QLatin1String("group"))
            grouped_.push_back(depth_);
        if (lower == QLatin1String("by") && lastWord_ == QLatin1String("order")) {
            out_ += w;
            OrderBy o;
            o.depth = depth_;
            o.termStart = out_.size();
            orders_.push_back(o);
            lastWord_ = lower;
            return;
        }
        if (!orders_.empty() && orders_.back().depth == depth_ &&
            (lower == QLatin1String("limit") || lower == QLatin1String("offset") || lower == QLatin1String("union") ||
             lower == QLatin1String("except") || lower == QLatin1String("intersect") ||
             lower == QLatin1String("rows") || lower == QLatin1String("range"))) {
            endOrder();
        }
        if (!orders_.empty() && orders_.back().depth == depth_) {
            OrderBy& o = orders_.back();
            if (lower == QLatin1String("desc"))
                o.descending = true;
            else if (lower == QLatin1String("asc"))
                o.descending = false;
            else if (lower == QLatin1String("nulls"))
                o.nullsGiven = true;
            else if (lower == QLatin1String("collate"))
                o.collateAt = out_.size();
            else if (previousWord == QLatin1String("collate") &&
                     (lower == QLatin1String("unocase") || lower == QLatin1String("nocase")))
                o.caseless = true;
        }
        lastWord_ = lower;
        if (lower == QLatin1String("rowid") || lower == QLatin1String("_rowid_") || lower == QLatin1String("oid")) {
            out_ += serverRowColumn();
            mark();
            return;
        }
        if (lower == QLatin1String("like")) {
            out_ += QStringLiteral("ILIKE");
            return;
        }
        // INSERT OR IGNORE: a row that would break a unique index is left out.
        if (lower == QLatin1String("or") && previousWord == QLatin1String("insert")) {
            const qsizetype save = i_;
            const auto [word, end] = wordAfter(i_);
            if (word == QLatin1String("ignore")) {
                i_ = end;
                ignoreConflicts_ = true;
                // the blank before OR stays; the one after IGNORE follows
                if (out_.endsWith(QLatin1Char(' ')))
                    out_.chop(1);
                lastWord_ = QStringLiteral("insert");
                return;
            }
            i_ = save;
        }
        // CAST(x AS INTEGER) reads the leading whole number of a text as the files do ('' and
        // words are 0) where the server would stop at the first text that is no number.
        if (lower == QLatin1String("cast") && callFollows()) {
            casts_.push_back(Cast{depth_ + 1, out_.size()});
            out_ += w;
            return;
        }
        if (lower == QLatin1String("as") && !casts_.empty() && casts_.back().depth == depth_) {
            const auto [type, k] = wordAfter(i_);
            if (type == QLatin1String("integer") || type == QLatin1String("int") || type == QLatin1String("bigint")) {
                casts_.back().whole = true;
                while (!out_.isEmpty() && out_.back().isSpace())
                    out_.chop(1);
                i_ = k;
                return;
            }
        }
        // trim() is the server's syntax of its own, which takes only texts; btrim is a function
        // that numbers have too (as in the files, where a number is trimmed as its text).
        if (lower == QLatin1String("trim") && callFollows()) {
            out_ += QStringLiteral("btrim");
            return;
        }
        // The server folds only the letters of ASCII itself.
        bool beyondAscii = false;
        for (const QChar ch : w)
            beyondAscii = beyondAscii || ch.unicode() > 127;
        out_ += beyondAscii ? lower : w;
        mark();
    }

    void punctuation(QChar c)
    {
        if (c == QLatin1Char('(')) {
            ++depth_;
            if (lastWord_ == QLatin1String("from") || lastWord_ == QLatin1String("join"))
                sources_.push_back(depth_);
            out_ += c;
            lastWord_.clear();
            return;
        }
        if (c == QLatin1Char(')')) {
            while (!orders_.empty() && orders_.back().depth >= depth_)
                endOrder();
            if (!casts_.empty() && casts_.back().depth == depth_) {
                if (casts_.back().whole)
                    out_.replace(casts_.back().at, 4, QStringLiteral("quorix_integer"));
                casts_.pop_back();
            }
            while (!grouped_.empty() && grouped_.back() >= depth_)
                grouped_.pop_back();
            const bool source = !sources_.empty() && sources_.back() == depth_;
            if (source)
                sources_.pop_back();
            --depth_;
            out_ += c;
            // A subquery among the tables needs a name on the server.
            if (source && !aliasFollows())
                out_ += QStringLiteral(" AS quorix_from") + QString::number(++aliases_);
            mark();
            lastWord_.clear();
            return;
        }
        if (c == QLatin1Char(';')) {
            while (!orders_.empty())
                endOrder();
            endStatement();
            grouped_.clear();
            out_ += c;
            lastWord_.clear();
            return;
        }
        if (c == QLatin1Char(',') && !orders_.empty() && orders_.back().depth == depth_) {
            endTerm();
            out_ += c;
            orders_.back().termStart = out_.size();
            lastWord_.clear();
            return;
        }
        out_ += c;
        if (!c.isSpace()) {
            mark();
            lastWord_.clear();
        }
    }

    // The word after the current position names what stands before it (AS or a name that is no
    // keyword of what may follow a table).
    bool aliasFollows() const
    {
        qsizetype j = i_ + 1;
        while (j < s_.size() && s_[j].isSpace())
            ++j;
        if (j >= s_.size())
            return false;
        if (s_[j] == QLatin1Char('"') || s_[j] == QLatin1Char('['))
            return true;
        if (!wordStart(s_[j]))
            return false;
        qsizetype k = j;
        while (k < s_.size() && wordPart(s_[k]))
            ++k;
        static const QStringList clauses{
            QStringLiteral("where"), QStringLiteral("group"),  QStringLiteral("order"),     QStringLiteral("limit"),
            QStringLiteral("union"), QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("join"),
            QStringLiteral("left"),  QStringLiteral("inner"),  QStringLiteral("cross"),     QStringLiteral("natural"),
            QStringLiteral("on"),    QStringLiteral("having"), QStringLiteral("offset"),    QStringLiteral("window")};
        return !clauses.contains(s_.mid(j, k - j).toLower());
    }

    // The word that follows the blanks from position `from`, in lower case, and where it ends.
    std::pair<QString, qsizetype> wordAfter(qsizetype from) const
    {
        qsizetype j = from;
        while (j < s_.size() && s_[j].isSpace())
            ++j;
        qsizetype k = j;
        while (k < s_.size() && wordPart(s_[k]))
            ++k;
        return {s_.mid(j, k - j).toLower(), k};
    }

    // The next character that is no blank is an opening parenthesis.
    bool callFollows() const
    {
        qsizetype j = i_;
        while (j < s_.size() && s_[j].isSpace())
            ++j;
        return j < s_.size() && s_[j] == QLatin1Char('(');
    }

    // What one statement needs at its end.
    void endStatement()
    {
        if (ignoreConflicts_)
            out_ += QStringLiteral(" ON CONFLICT DO NOTHING");
        ignoreConflicts_ = false;
    }

    // Something of the current ORDER BY term was written.
    void mark()
    {
        if (!orders_.empty() && orders_.back().depth == depth_)
            orders_.back().termHasContent = true;
    }

    void endTerm()
    {
        OrderBy& o = orders_.back();
        if (o.termHasContent && !o.nullsGiven) {
            // Trailing blanks stay after the addition.
            qsizetype cut = out_.size();
            while (cut > 0 && out_[cut - 1].isSpace())
                --cut;
            const QString tail = out_.mid(cut);
            out_.truncate(cut);
            out_ += o.descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
            // Texts equal without regard to letter case come in the order of their characters'
            // codes, one order every time (the server's caseless collation leaves them in any):
            // after every term of the clause, which order them first as the files do.
            const QString expression =
                o.caseless && o.collateAt > o.termStart ? out_.mid(o.termStart, o.collateAt - o.termStart).trimmed() : QString();
            if (!expression.isEmpty() && !expression.contains(QLatin1Char('?')) && !expression.contains(QLatin1Char(':'))) {
                // In a grouped query a column stands in an aggregate.
                static const QRegularExpression aggregate(QStringLiteral("\\b(min|max|sum|count|avg|total)\\s*\\("),
                                                          QRegularExpression::CaseInsensitiveOption);
                const bool grouped = std::find(grouped_.begin(), grouped_.end(), o.depth) != grouped_.end();
                const QString tie = grouped && !aggregate.match(expression).hasMatch()
                                        ? QStringLiteral("min(") + expression + QStringLiteral(" COLLATE \"C\")")
                                        : expression + QStringLiteral(" COLLATE \"C\"");
                o.ties << tie + (o.descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
            }
            out_ += tail;
        }
        o.termHasContent = false;
        o.descending = false;
        o.nullsGiven = false;
        o.collateAt = -1;
        o.caseless = false;
    }

    void endOrder()
    {
        endTerm();
        const QStringList& ties = orders_.back().ties;
        if (!ties.isEmpty()) {
            qsizetype cut = out_.size();
            while (cut > 0 && out_[cut - 1].isSpace())
                --cut;
            const QString tail = out_.mid(cut);
            out_.truncate(cut);
            out_ += QStringLiteral(", ") + ties.join(QStringLiteral(", ")) + tail;
        }
        orders_.pop_back();
    }

    const QString& s_;
    QString out_;
    qsizetype i_ = 0;
    int depth_ = 0;
    QString lastWord_;
    std::vector<OrderBy> orders_;
    std::vector<int> sources_; // depths of the parentheses that stand for a table
    std::vector<int> grouped_; // depths of the queries with a GROUP BY
    struct Cast {
        int depth = 0;    // of its parenthesis
        qsizetype at = 0; // where CAST was written
        bool whole = false;
    };
    std::vector<Cast> casts_;
    int aliases_ = 0;
    bool ignoreConflicts_ = false;
};

} // namespace

QString serverSql(const QString& sql) { return Rewriter(sql).run(); }

QStringList serverPreparation()
{
    // The number a text starts with, as the old platform's Val reads it (blanks skipped, "1,5"
    // is 1, an exponent after e or d); Null stays Null, numbers are their own value.
    const QString valText = QStringLiteral(
        "CREATE OR REPLACE FUNCTION val(t text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$ "
        "SELECT CASE WHEN m IS NULL OR m[1] !~ '[0-9]' THEN 0 "
        "ELSE (m[1] || COALESCE(translate(m[2], 'dD', 'ee'), ''))::double precision END "
        "FROM regexp_match(regexp_replace(t, '[ \\t\\r\\n]', '', 'g'), "
        "'^([+-]?[0-9]*(?:\\.[0-9]*)?)([eEdD][+-]?[0-9]+)?') AS m $$");
    // A stored number text in thousandths, with either decimal separator; 0 for no number.
    const QString storedText = QStringLiteral(
        "CREATE OR REPLACE FUNCTION storednum(t text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$ "
        "SELECT CASE WHEN m IS NULL OR m[1] !~ '[0-9]' THEN 0 "
        "ELSE round((translate(m[1], ',', '.') || COALESCE(translate(m[2], 'dD', 'ee'), ''))::numeric, 3)"
        "::double precision END "
        "FROM regexp_match(regexp_replace(t, '[ \\t\\r\\n]', '', 'g'), "
        "'^([+-]?[0-9]*(?:[.,][0-9]*)?)([eEdD][+-]?[0-9]+)?') AS m $$");
    return {
        valText,
        QStringLiteral("CREATE OR REPLACE FUNCTION val(n bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT n $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION val(n double precision) RETURNS double precision LANGUAGE sql "
                       "IMMUTABLE AS $$ SELECT n $$"),
        storedText,
        QStringLiteral("CREATE OR REPLACE FUNCTION storednum(n bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS "
                       "$$ SELECT n $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION storednum(n double precision) RETURNS double precision LANGUAGE "
                       "sql IMMUTABLE AS $$ SELECT n $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION len(t text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS "
                       "$$ SELECT char_length(t)::bigint $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION len(n bigint) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS "
                       "$$ SELECT char_length(n::text)::bigint $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION len(n double precision) RETURNS bigint LANGUAGE sql IMMUTABLE "
                       "STRICT AS $$ SELECT char_length(n::text)::bigint $$"),
        // A number measured and trimmed as its text, as the files do.
        QStringLiteral("CREATE OR REPLACE FUNCTION length(n bigint) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS "
                       "$$ SELECT char_length(n::text) $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION length(n double precision) RETURNS integer LANGUAGE sql IMMUTABLE "
                       "STRICT AS $$ SELECT char_length(n::text) $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION btrim(n bigint) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS "
                       "$$ SELECT n::text $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION btrim(n double precision) RETURNS text LANGUAGE sql IMMUTABLE "
                       "STRICT AS $$ SELECT n::text $$"),
        // The leading whole number of a text, as the files' CAST(x AS INTEGER) reads it.
        QStringLiteral("CREATE OR REPLACE FUNCTION quorix_integer(t text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT "
                       "AS $$ SELECT COALESCE((regexp_match(t, '^\\s*([+-]?[0-9]+)'))[1]::bigint, 0) $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION quorix_integer(n bigint) RETURNS bigint LANGUAGE sql IMMUTABLE "
                       "STRICT AS $$ SELECT n $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION quorix_integer(n double precision) RETURNS bigint LANGUAGE sql "
                       "IMMUTABLE STRICT AS $$ SELECT trunc(n)::bigint $$"),
        // A sum of conditions counts those that hold (true is 1 in the files); Null when no row
        // gave one.
        QStringLiteral("CREATE OR REPLACE FUNCTION quorix_sum_true(s bigint, b boolean) RETURNS bigint LANGUAGE sql "
                       "IMMUTABLE AS $$ SELECT CASE WHEN b IS NULL THEN s ELSE COALESCE(s, 0) + b::integer END $$"),
        QStringLiteral("CREATE OR REPLACE AGGREGATE sum(boolean) (SFUNC = quorix_sum_true, STYPE = bigint)"),
        QStringLiteral("CREATE OR REPLACE FUNCTION ifnull(a anycompatible, b anycompatible) RETURNS anycompatible "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE(a, b) $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION round(n double precision, places integer) RETURNS double "
                       "precision LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round(n::numeric, places)::double "
                       "precision $$"),
        // Texts equal without regard to letter case; ordered by their letters, accents after.
        QStringLiteral("DO $$ BEGIN "
                       "IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'unocase') THEN "
                       "CREATE COLLATION unocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false); "
                       "END IF; "
                       "IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'nocase') THEN "
                       "CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false); "
                       "END IF; END $$"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ") + serverCatalogTable() +
            QStringLiteral(" (table_name text NOT NULL, table_position integer NOT NULL, column_name text NOT NULL, "
                           "column_type text NOT NULL, column_position integer NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ") + serverOriginTable() +
            QStringLiteral(" (file text NOT NULL, since timestamptz NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ") + serverChangeTable() +
            QStringLiteral(" (counter bigint NOT NULL)"),
        QStringLiteral("INSERT INTO ") + serverChangeTable() + QStringLiteral(" (counter) SELECT 0 WHERE NOT EXISTS ") +
            QStringLiteral("(SELECT 1 FROM ") + serverChangeTable() + QLatin1Char(')'),
    };
}

} // namespace kta
