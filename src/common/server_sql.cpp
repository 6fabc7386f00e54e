#include "common/server_sql.h"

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
        if (lower == QLatin1String("by") && lastWord_ == QLatin1String("order")) {
            out_ += w;
            orders_.push_back(OrderBy{depth_});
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
            out_ += c;
            lastWord_.clear();
            return;
        }
        if (c == QLatin1Char(')')) {
            while (!orders_.empty() && orders_.back().depth >= depth_)
                endOrder();
            --depth_;
            out_ += c;
            mark();
            lastWord_.clear();
            return;
        }
        if (c == QLatin1Char(';')) {
            while (!orders_.empty())
                endOrder();
            out_ += c;
            lastWord_.clear();
            return;
        }
        if (c == QLatin1Char(',') && !orders_.empty() && orders_.back().depth == depth_) {
            endTerm();
            out_ += c;
            lastWord_.clear();
            return;
        }
        out_ += c;
        if (!c.isSpace()) {
            mark();
            lastWord_.clear();
        }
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
            out_ += tail;
        }
        o.termHasContent = false;
        o.descending = false;
        o.nullsGiven = false;
    }

    void endOrder()
    {
        endTerm();
        orders_.pop_back();
    }

    const QString& s_;
    QString out_;
    qsizetype i_ = 0;
    int depth_ = 0;
    QString lastWord_;
    std::vector<OrderBy> orders_;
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
