/*
 * Keeps the Concurs table in step with the categories found in gim and maps contest names to
 * numbers and vault rules. The three writing functions each work in one transaction and announce
 * the table change after the commit, so a listener that rereads finds the finished rows. Control
 * serves as a work mark: its meaning changes between the steps of the preparation.
 */
#include "rankviews/contest_table.h"

#include "common/database.h"
#include "common/score.h"
#include "common/table_changes.h"

namespace kta {

QStringList contestNames(Database& masterLists)
{
    QStringList out;
    for (const Row& r : masterLists.select(QStringLiteral("SELECT Concurs FROM Concurs ORDER BY ") + Database::storedOrder()))
        out << r[0].toString();
    return out;
}

// Contests 5 and 6 have rules of their own, 2 and 3; other numbers, even those outside 1 to 6,
// give rule 1.
int vaultRuleOfContest(int contest)
{
    switch (contest) {
    case 5: return 2;
    case 6: return 3;
    default: return 1;
    }
}

// The match is exact, case included, and the position gives the number: the fifth name returns 5.
// With equal names the first wins.
std::optional<int> contestOfName(const QStringList& names, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    for (int i = 0; i < names.size() && i < 6; ++i)
        if (names[i] == name)
            return i + 1;
    return std::nullopt;
}

void prepareContestTable(Database& db, const QStringList& names)
{
    Transaction tx(db);
    // Every category of the competition has its row; the work mark says which are in gim.
    db.exec(QStringLiteral("UPDATE Concurs SET Control = 0"));
    // Spellings that the collation treats as equal form one group, and MIN picks one of them, so a
    // category gets a single row.
    const std::vector<Row> categories = db.select(QStringLiteral(
        "SELECT MIN(Categoria) FROM gim WHERE Categoria <> '' GROUP BY Categoria COLLATE UNOCASE"));
    Statement mark(db, QStringLiteral("UPDATE Concurs SET Control = 1 WHERE Categoria = ? COLLATE UNOCASE"));
    Statement add(db, QStringLiteral("INSERT INTO Concurs (Categoria, NomConcurs, Control) VALUES (?, '', 1)"));
    for (const Row& r : categories) {
        const QString category = r[0].toString();
        mark.reset();
        mark.bind(category);
        mark.exec();
        // No row updated means the category is new to the table. It is added with Control already
        // 1, or the delete below would take it away again.
        if (mark.rowsAffected() == 0) {
            add.reset();
            add.bind(category);
            add.exec();
        }
    }
    // The chosen names in the current language, by their contest number.
    Statement rename(db, QStringLiteral("UPDATE Concurs SET NomConcurs = ? WHERE Concurs = ? AND NomConcurs <> '' "
                                        "AND NomConcurs IS NOT NULL AND NomConcurs <> ?"));
    // Rows are found by contest number, not by name, so a name stored in another language is
    // replaced while the choice stays. Rows that already carry the current name are left alone.
    for (int n = 1; n <= names.size() && n <= 6; ++n) {
        rename.reset();
        rename.bind(names[n - 1]).bind(n).bind(names[n - 1]);
        rename.exec();
    }
    // Rows still at 0 were matched by no category of gim. This has to run before the next
    // statement, which sets 0 on the rows with a contest; after it, 1 remains on those without
    // one.
    db.exec(QStringLiteral("DELETE FROM Concurs WHERE Control = 0"));
    db.exec(QStringLiteral("UPDATE Concurs SET Control = 0 WHERE NomConcurs <> ''"));
    tx.commit();
    TableChanges::notify(db, QStringLiteral("Concurs"));
}

void clearContests(Database& db, const QStringList& categories)
{
    Transaction tx(db);
    Statement clear(db, QStringLiteral("UPDATE Concurs SET NomConcurs = '', Concurs = NULL, Opti = NULL, Control = 1 "
                                       "WHERE Categoria = ? COLLATE UNOCASE"));
    for (const QString& c : categories) {
        clear.reset();
        clear.bind(c);
        clear.exec();
    }
    tx.commit();
    TableChanges::notify(db, QStringLiteral("Concurs"));
}

void clearAllContests(Database& db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE Concurs SET NomConcurs = '', Concurs = NULL, Opti = NULL, Control = 0"));
    tx.commit();
    TableChanges::notify(db, QStringLiteral("Concurs"));
}

ContestTableState contestTableState(Database& db)
{
    ContestTableState s;
    for (const Row& r : db.select(QStringLiteral("SELECT Categoria, NomConcurs FROM Concurs ORDER BY Categoria"))) {
        if (r.text(QStringLiteral("NomConcurs")).isEmpty())
            s.withoutContest << r.text(QStringLiteral("Categoria"));
        else
            ++s.withContest;
    }
    return s;
}

} // namespace kta
