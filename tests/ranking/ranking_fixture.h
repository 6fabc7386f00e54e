/*
 * Gives each test a new competition database and wraps the SQL needed to fill it and look into it.
 * Set-up creates the file and opens it, and the other helpers then work through the one connection
 * held in db. The insert helpers build a parameterised INSERT from name and value pairs, while the
 * readers fetch single gim fields by Dorsal. A test that needs another kind of database calls
 * open() again, which replaces the connection.
 */
#pragma once
// A competition file built in the test's folder, with helpers that insert gymnasts and
// performances and read stored values back.

#include "common/database.h"
#include "common/databases.h"
#include "test_support.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kta::test {

using Camps = std::initializer_list<std::pair<const char*, QVariant>>;

class RankingFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        open(DatabaseKind::Competition);
    }

    void open(DatabaseKind kind)
    {
        // The old Database is destroyed first, so that its file is no longer held when a second
        // call for the same kind creates it under the same name.
        db.reset();
        // Kinds other than Query share the name compe.mdb.
        file = path(kind == DatabaseKind::Query ? QStringLiteral("query.mdb") : QStringLiteral("compe.mdb"));
        createDatabase(kind, file);
        db = Database::open(file);
    }

    // Field names and table become part of the SQL text, while values are bound. At least one
    // field is needed, since an empty list would give "() VALUES ()".
    void insert(const QString& table, Camps fields)
    {
        // The three lists grow together, so the nth mark stands for the nth name and takes the nth
        // value.
        QStringList names, marks;
        QVariantList values;
        for (const auto& [name, value] : fields) {
            names << Database::quoted(QString::fromLatin1(name));
            marks << QStringLiteral("?");
            values << value;
        }
        db->exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                     QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 values);
    }
    // A gymnast; cognoms is added from the number when not given.
    void gim(int dorsal, Camps fields)
    {
        QStringList names{QStringLiteral("Dorsal")};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{dorsal};
        bool hasName = false;
        for (const auto& [name, value] : fields) {
            names << Database::quoted(QString::fromLatin1(name));
            marks << QStringLiteral("?");
            values << value;
            // The comparison is case-sensitive, so the field must be written exactly as cognoms.
            // An empty or Null value still counts as given.
            hasName = hasName || QString::fromLatin1(name) == QLatin1String("cognoms");
        }
        if (!hasName) {
            names << QStringLiteral("cognoms");
            marks << QStringLiteral("?");
            // Padded to three digits: 7 becomes G007, and 1234 stays whole as G1234.
            values << QStringLiteral("G%1").arg(dorsal, 3, 10, QLatin1Char('0'));
        }
        db->exec(QStringLiteral("INSERT INTO gim (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                     marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 values);
    }
    // One performance of the order of passage.
    void rot(int num, int apparatus, Camps fields)
    {
        // Num and Aparell are already set here, so fields must not repeat them. A row with a Null
        // or text apparatus has to go through insert().
        QStringList names{QStringLiteral("Num"), QStringLiteral("Aparell")};
        QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
        QVariantList values{num, apparatus};
        for (const auto& [name, value] : fields) {
            names << Database::quoted(QString::fromLatin1(name));
            marks << QStringLiteral("?");
            values << value;
        }
        db->exec(QStringLiteral("INSERT INTO Rot (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                     marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 values);
    }

    QVariant value(int dorsal, const char* field)
    {
        // A placeholder can stand for a value but not for a column, so the field name is quoted
        // into the text.
        return db->scalar(QStringLiteral("SELECT ") + Database::quoted(QString::fromLatin1(field)) +
                              QStringLiteral(" FROM gim WHERE Dorsal = ?"),
                          {dorsal});
    }
    // The field of the gymnasts with these numbers, "<null>" for Null.
    QStringList values(const char* field, std::initializer_list<int> dorsals)
    {
        QStringList out;
        for (int d : dorsals) {
            const QVariant v = value(d, field);
            // toString() gives an empty text for Null too, so the marker keeps the two apart.
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        return out;
    }

    QString file;
    std::unique_ptr<Database> db;
};

// Reads the literals as UTF-8, so accented names such as Aleví compare correctly.
inline QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

} // namespace kta::test
