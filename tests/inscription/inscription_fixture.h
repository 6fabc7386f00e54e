/*
 * Gives each test a pair of newly created databases, plus the language and global state that the
 * code under test reads. SetUp creates and opens both files, the row helpers work through the two
 * open handles, and TearDown closes them before the base class ends the test. A row goes in
 * through one insert routine, whose returned row id serves the tests as a person's key. The
 * handles are shared, so a test that closes one must open it again before it uses a helper.
 */
#pragma once
// A master-lists file and a competition file built in the test's folder, with helpers that
// insert rows (returning their keys) and read stored values back.

#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "inscription/name_recipe.h"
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

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

class InscriptionFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetState();
        Texts::setLanguage(1);
        state().IdiomaActual = 1;
        state().TextCap = Texts::get(8);
        generalFile = Paths::inProgram(QStringLiteral("General.mdb"));
        createDatabase(DatabaseKind::MasterLists, generalFile);
        general = Database::open(generalFile);
        competitionFile = path(QStringLiteral("compe.mdb"));
        createDatabase(DatabaseKind::Competition, competitionFile);
        competition = Database::open(competitionFile);
    }

    void TearDown() override
    {
        // Both files are closed before the base class tears down, so no handle of this fixture
        // outlives its part. Resetting an empty pointer does nothing, so a test may end with
        // either handle already closed.
        competition.reset();
        general.reset();
        resetState();
        IsolatedTest::TearDown();
    }

    static qint64 insert(Database& db, const QString& table, Fields fields)
    {
        QStringList names, marks;
        QVariantList values;
        // Names, marks and values grow together, so the nth question mark takes the nth value:
        // Dorsal 12 and cognoms X give two columns, "?, ?" and two bound values.
        for (const auto& [name, value] : fields) {
            names << Database::quoted(QString::fromUtf8(name));
            marks << QStringLiteral("?");
            values << value;
        }
        Statement st = db.prepare(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (") +
                                  names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                  marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
        st.bindAll(values);
        st.exec();
        return st.lastInsertId().toLongLong();
    }

    qint64 master(const QString& table, Fields fields) { return insert(*general, table, fields); }
    qint64 compe(const QString& table, Fields fields) { return insert(*competition, table, fields); }

    // A gymnast of the master list: list name "SURNAMES, Given".
    qint64 gymnast(int code, const QString& given, const QString& surnames, Fields more = {})
    {
        const qint64 key = master(QStringLiteral("Gimnasta"), {{"Gimnasta", surnames + QStringLiteral(", ") + given},
                                                               {"Nom", given},
                                                               {"Cognom1", surnames},
                                                               {"licencia", code},
                                                               {"Fem", 1}});
        // The extra fields are written after the insert, so they can also replace one of the
        // defaults above, which the insert could not do without naming a column twice.
        for (const auto& [name, value] : more)
            general->exec(QStringLiteral("UPDATE Gimnasta SET ") + Database::quoted(QString::fromUtf8(name)) +
                              QStringLiteral(" = ? WHERE rowid = ?"),
                          {value, key});
        return key;
    }

    // Replaces the whole recipe: the old rows go first, then one row per code is added in list
    // order. An empty list leaves the table empty.
    void setRecipe(const QList<int>& codes)
    {
        general->exec(QStringLiteral("DELETE FROM FormatCognoms"));
        for (int code : codes)
            general->exec(QStringLiteral("INSERT INTO FormatCognoms (Format) VALUES (?)"),
                          {recipeFormat(code, 1)});
    }

    static QStringList column(Database& db, const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        // Null gets its own mark because toString would turn it into the same empty text as a
        // stored "". Only the first column of each row is read.
        for (const Row& r : db.select(sql, values))
            out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }

    QString generalFile;
    QString competitionFile;
    std::unique_ptr<Database> general;
    std::unique_ptr<Database> competition;
};

} // namespace kta::test
