/*
 * Gives each test a freshly created master-lists database, reached through one open connection
 * that the row helpers and the read helpers share. Set-up builds the program state, then the file,
 * then the connection, then the no-value rows, so a test body can start adding rows at once. Tests
 * insert through the helpers, run the code they check on the same connection and read the result
 * back. A derived fixture does the same for window tests and also clears the global hooks.
 */
#pragma once
// A master-lists file in the test's program folder, with helpers that add rows.

#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "masterlists/masterlists_hooks.h"
#include "test_support.h"

#include <QApplication>
#include <QWidget>
#include <QKeyEvent>
#include <memory>
#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kta::test {

class MasterFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetState();
        state().setLanguage(1);
        state().TextCap = Texts::get(8);
        general = Paths::inProgram(QStringLiteral("General.mdb"));
        createDatabase(DatabaseKind::MasterLists, general);
        db = Database::open(general);
        // The no-value rows every copy of the file has.
        db->exec(QStringLiteral("INSERT INTO Club (Club, licencia, selec, Fem, Mas, Rit, Air, Tra) VALUES ('(Cap)', 0, 1, 1, 1, 1, 1, 1)"));
        db->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Fem, Mas, Rit, Air, Tra) VALUES ('(Cap)', 1, 1, 1, 1, 1)"));
        // This row starts marked, so counts of marked rows include it: adding two marked
        // federations gives 3, not 2.
        db->exec(QStringLiteral("INSERT INTO Federacio (Federacio, selec) VALUES ('(Cap)', 1)"));
        db->exec(QStringLiteral("INSERT INTO CategoriaJut (CategoriaJut, selec) VALUES ('(Cap)', 1)"));
        db->exec(QStringLiteral("INSERT INTO CategoriaEntrena (CategoriaEntrena, selec) VALUES ('(Cap)', 1)"));
    }
    void TearDown() override
    {
        // Tear-down mirrors set-up: the connection goes first, while the state and the base
        // fixture are still in place.
        db.reset();
        resetState();
        IsolatedTest::TearDown();
    }

    struct Person {
        qint64 code = 0;
        QString surnames;
        QString name;
        QString club;
        QString category;
        bool fem = true;
        QString otherFlag; // "Mas", "Rit", "Air" or "Tra" set too
    };
    // Identifiers cannot be bound, so the table and column names go into the SQL text, while the
    // values are bound and may hold apostrophes. Code 0 and null strings are stored as NULL; an
    // empty but non-null string stays an empty text.
    void addPerson(const QString& table, const Person& p)
    {
        // The key column has the same name as its table and holds the joined name: "Roca" and
        // "Anna" give "Roca, Anna".
        const QString key = p.surnames + QStringLiteral(", ") + p.name;
        // Judges have a federation where the other tables have a club, so for them the club member
        // carries the federation.
        const QString clubField = table == QLatin1String("Jutges") ? QStringLiteral("Federacio") : QStringLiteral("club");
        db->exec(QStringLiteral("INSERT INTO \"%1\" (\"%1\", Cognom1, Nom, licencia, %2, categoria, Fem) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)")
                     .arg(table, clubField),
                 {key, p.surnames, p.name, p.code ? QVariant(p.code) : QVariant(), p.club.isNull() ? QVariant() : QVariant(p.club),
                  p.category.isNull() ? QVariant() : QVariant(p.category), p.fem ? 1 : 0});
        if (!p.otherFlag.isEmpty())
            db->exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = 1 WHERE \"%1\" = ?").arg(table, p.otherFlag), {key});
    }
    void addGymnast(qint64 code, const QString& surnames, const QString& name, const QString& club = {},
                    const QString& category = {})
    {
        addPerson(QStringLiteral("Gimnasta"), {code, surnames, name, club, category, true, {}});
    }
    // Unlike in addPerson, a code of 0 is stored as 0, not as NULL.
    void addClub(qint64 code, const QString& name, const QString& federation = {}, bool fem = true)
    {
        db->exec(QStringLiteral("INSERT INTO Club (Club, licencia, Federacio, Fem) VALUES (?, ?, ?, ?)"),
                 {name, code, federation.isNull() ? QVariant() : QVariant(federation), fem ? 1 : 0});
    }
    void addCategory(const QString& name, bool group = false, bool selected = false, bool fem = true)
    {
        db->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Grup, Selec, Fem) VALUES (?, ?, ?, ?)"),
                 {name, group ? 1 : 0, selected ? 1 : 0, fem ? 1 : 0});
    }
    // The parent is given by its abbreviation, as in Girona under "FCG"; left out, it is stored as
    // NULL.
    void addFederation(const QString& name, const QString& abbreviation, const QString& parent = {}, bool selected = false)
    {
        db->exec(QStringLiteral("INSERT INTO Federacio (Federacio, abre, Ter, selec) VALUES (?, ?, ?, ?)"),
                 {name, abbreviation.isNull() ? QVariant() : QVariant(abbreviation),
                  parent.isNull() ? QVariant() : QVariant(parent), selected ? 1 : 0});
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values); }
    QStringList column(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        for (const Row& r : db->select(sql, values))
            out << r[0].toString();
        return out;
    }

    // The event is delivered synchronously, so its effects can be checked on return. No key
    // release follows.
    static void pressKey(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(w, &press);
    }

    QString general;
    std::unique_ptr<Database> db;
};

// The same over the windows: no window of a later part of the program is installed.
class MasterWindowFixture : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // The hooks outlive a single test, so they are emptied both before and after each one.
        masterListsHooks() = {};
    }
    void TearDown() override
    {
        masterListsHooks() = {};
        MasterFixture::TearDown();
    }
};

} // namespace kta::test
