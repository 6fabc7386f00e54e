/*
 * Gives each test its own print-format database and the means to fill and query it. SetUp creates
 * the file and leaves the open connection in db, which the insert and count helpers share, so they
 * work only between SetUp and TearDown. Format rows go through the general row helper and then get
 * their query flag. The editing helper touches no database: it builds the context the editor's
 * classes are opened with.
 */
#pragma once
// A print-format database in the test's folder, with helpers that write format rows and an
// editing context as the print window hands it over.

#include "common/database.h"
#include "common/databases.h"
#include "common/texts.h"
#include "formats/format_store.h"
#include "test_support.h"

#include <QStringList>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the global namespace,
// where QString lives, for failed comparisons to show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kta::test {

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

class FormatFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Texts::setLanguage(1);
        createDatabase(DatabaseKind::PrintFormats, path(QStringLiteral("format.mdb")));
        db = Database::open(path(QStringLiteral("format.mdb")));
    }
    void TearDown() override
    {
        // The connection is closed before the base teardown runs, so that no open handle is left
        // on the file by then.
        db.reset();
        IsolatedTest::TearDown();
    }
    // One row of a table.
    void row(const QString& table, Fields fields)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto& [name, value] : fields) {
            // Column names go into the SQL as quoted identifiers while the values are bound, so a
            // value such as L'equip needs no escaping.
            names << Database::quoted(QString::fromLatin1(name));
            marks << QStringLiteral("?");
            values << value;
        }
        db->exec(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (") +
                     names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                     QStringLiteral(")"),
                 values);
    }
    // A format's settings row (with its query flag where the table keeps one).
    void format(const QString& table, int id, const QString& name, bool isDefault = false, int query = 0,
                const QString& orientation = QStringLiteral("Vertical"))
    {
        row(table, {{"Id", id}, {"Nom", name}, {"PosicioPaper", orientation}, {"Predeterminat", isDefault ? 1 : 0},
                    {"Tipus", QStringLiteral("999999")}, {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 10}});
        // Not every format table has this column, so the flag is set in a second statement. The
        // row is found by the highest IdAuto, the one just inserted, because several rows may
        // share one Id.
        if (db->hasColumn(table, QStringLiteral("EsConsulta")))
            db->exec(QStringLiteral("UPDATE ") + Database::quoted(table) +
                         QStringLiteral(" SET \"EsConsulta\" = ? WHERE \"IdAuto\" = (SELECT MAX(\"IdAuto\") FROM ") +
                         Database::quoted(table) + QStringLiteral(")"),
                     {query});
    }
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1"), const QVariantList& values = {})
    {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Database::quoted(table) + QStringLiteral(" WHERE ") + where,
                          values)
            .toInt();
    }
    static print::FormatEditing editing(print::FormatPart part, print::PrintTab tab, int kind, int query = 0, int chosen = -1)
    {
        // Indexed by kind - 1, so the order is fixed and kind must lie between 1 and 22: kind 5
        // gives FormatLlistatGim.
        static const char* const pages[] = {"FormatIndividual",    "FormatAparells",    "FormatEquips",
                                            "FormatJutgesses",     "FormatLlistatGim",  "FormatLlistatEquip",
                                            "FormatLlistatEntrena", "FormatLlistatJut", "FormatLlistatGrup",
                                            "FormatLlistatPenal",  "FormatLlistatPas",  "FormatLlistatPaper",
                                            "FormatGeneralGim",    "FormatGeneralEquip", "FormatGeneralCateGim",
                                            "FormatGeneralJutges", "FormatGeneralFed",  "FormatGeneralCateJut",
                                            "FormatGeneralEntrena", "FormatGeneralCateEnt", "FormatLlistatBaixes",
                                            "FormatLlistatTiming"};
        print::FormatEditing e;
        e.part = part;
        e.tab = tab;
        e.kind = kind;
        e.TipusFormat = QString::fromLatin1(pages[kind - 1]);
        // Dropping the six letters of "Format" leaves the suffix both tables share:
        // FormatIndividual gives CosIndividual.
        e.TipusCos = QStringLiteral("Cos") + e.TipusFormat.mid(6);
        e.EsFitxerConsulta = query;
        e.chosen = chosen;
        e.printoutCaption = QStringLiteral("Llistat");
        return e;
    }
    std::unique_ptr<Database> db;
};

} // namespace kta::test
