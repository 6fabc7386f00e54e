#pragma once
// A query work file built in the test's folder, with helpers that insert rows and read them.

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

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kta::test {

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

inline void insertRow(Database& db, const QString& table, Fields fields)
{
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        names << Database::quoted(QString::fromLatin1(name));
        marks << QStringLiteral("?");
        values << value;
    }
    db.exec(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (") +
                names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                QStringLiteral(")"),
            values);
}

class QueryFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        file = path(QStringLiteral("work.mdb"));
        createDatabase(DatabaseKind::Query, file);
        db = Database::open(file);
    }
    void TearDown() override
    {
        db.reset();
        IsolatedTest::TearDown();
    }

    void note(Fields fields) { insertRow(*db, QStringLiteral("Notes"), fields); }
    std::vector<Row> gim() { return db->select(QStringLiteral("SELECT * FROM Gim ORDER BY Licencia")); }
    std::vector<Row> notes() { return db->select(QStringLiteral("SELECT * FROM Notes ORDER BY Id_Compe, cognoms")); }

    QString file;
    std::unique_ptr<Database> db;
};

} // namespace kta::test
