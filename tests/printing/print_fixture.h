/*
 * Gives each print test two databases of its own, one of print formats and one competition, with a
 * format book built on the first. Tests fill the tables through insert, element, settings and gim,
 * then take a PrintJob from job or assemble their own choices and sources over the same databases.
 * The databases lie in the folder that IsolatedTest provides, so the base SetUp runs before they
 * are created and the base TearDown after they are closed.
 */
#pragma once
// A print-format database and a competition file in the test's folder, with helpers that
// insert format rows, and a job over a recording canvas.

#include "common/database.h"
#include "common/databases.h"
#include "common/texts.h"
#include "printing/body_loop.h"
#include "printing/print_job.h"
#include "test_support.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in the global namespace
// beside QString; inside kta::test a failed comparison would not find it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kta::test {

using Camps = std::initializer_list<std::pair<const char*, QVariant>>;

class PrintFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Texts::setLanguage(1);
        createDatabase(DatabaseKind::PrintFormats, path(QStringLiteral("format.mdb")));
        formats = Database::open(path(QStringLiteral("format.mdb")));
        createDatabase(DatabaseKind::Competition, path(QStringLiteral("compe.mdb")));
        compe = Database::open(path(QStringLiteral("compe.mdb")));
        book = std::make_unique<print::FormatBook>(formats.get());
    }
    void TearDown() override
    {
        // The book was built on the raw pointer to formats, so it goes before that database does.
        book.reset();
        formats.reset();
        compe.reset();
        IsolatedTest::TearDown();
    }

    static void insert(Database& db, const QString& table, Camps fields)
    {
        // Names, marks and values grow together, so the n-th "?" belongs to the n-th name. At
        // least one field is needed, or the column list comes out empty.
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
    // One element row of format id in a format table.
    void element(const QString& table, int id, Camps fields)
    {
        // The row goes in first and is then found again by the highest IdAuto, which relies on
        // IdAuto growing with each insert. COALESCE keeps a Nom given by the caller.
        insert(*formats, table, fields);
        formats->exec(QStringLiteral("UPDATE ") + Database::quoted(table) +
                          QStringLiteral(" SET \"Id\" = ?, \"Nom\" = COALESCE(\"Nom\", 'F') WHERE \"IdAuto\" = "
                                         "(SELECT MAX(\"IdAuto\") FROM ") +
                          Database::quoted(table) + QStringLiteral(")"),
                      {id});
    }
    // The settings row of a format.
    void settings(const QString& table, int id, Camps fields)
    {
        // Starts from default values and then overwrites field by field, so a caller who passes
        // Temany replaces the 10.
        element(table, id, {{"Tipus", QStringLiteral("999999")}, {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 10}});
        for (const auto& [name, value] : fields)
            formats->exec(QStringLiteral("UPDATE ") + Database::quoted(table) + QStringLiteral(" SET ") +
                              Database::quoted(QString::fromLatin1(name)) +
                              QStringLiteral(" = ? WHERE \"IdAuto\" = (SELECT MAX(\"IdAuto\") FROM ") +
                              Database::quoted(table) + QStringLiteral(")"),
                          {value});
    }
    void gim(int dorsal, Camps fields)
    {
        insert(*compe, QStringLiteral("gim"), fields);
        compe->exec(QStringLiteral("UPDATE gim SET Dorsal = ?, cognoms = COALESCE(cognoms, 'G') WHERE rowid = "
                                   "(SELECT MAX(rowid) FROM gim)"),
                    {dorsal});
    }

    // A job over the canvas with the chosen kind and formats, the Dades row read.
    print::PrintJob job(print::Canvas& canvas, const QString& page, const QString& body, int format = 1,
                        int header = 0, int footer = 0, print::PrintTab tab = print::PrintTab::CompetitionLists)
    {
        print::PrintJob j{canvas, *book, {}, {}, {}, {}};
        j.choices.tab = tab;
        j.choices.TipusFormat = page;
        j.choices.TipusCos = body;
        j.choices.body = QString::number(format);
        j.choices.header = QString::number(header);
        j.choices.footer = QString::number(footer);
        // A raw pointer into the fixture: the job must not be used after TearDown.
        j.sources.data = compe.get();
        // Read at this moment, so a test that needs a Dades row inserts it before calling job.
        j.sources.dades = compe->firstRow(QStringLiteral("Dades"));
        j.sources.language = 1;
        // A fixed clock, so that printed times compare equal on each run.
        j.sources.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)); };
        return j;
    }

    std::unique_ptr<Database> formats;
    std::unique_ptr<Database> compe;
    std::unique_ptr<print::FormatBook> book;
};

inline QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

} // namespace kta::test
