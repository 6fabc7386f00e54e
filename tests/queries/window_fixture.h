#pragma once
// Competition files in the test's folder and the program files beside them, for the query
// window's list, save and options.

#include "query_fixture.h"

#include "common/program_state.h"
#include "common/texts.h"
#include "queries/query_files.h"

namespace kta::test {

class QueryWindowFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        resetState();
        state().setLanguage(1);
    }
    void TearDown() override
    {
        resetState();
        IsolatedTest::TearDown();
    }

    // A competition (or another program's file, by its model) with one gymnast per total given.
    QString competition(const QString& name, const QString& title, QStringList totals = {QStringLiteral(" 30.000")},
                        const QString& model = QStringLiteral("AFEM"))
    {
        const QString p = path(name);
        createDatabase(DatabaseKind::Competition, p);
        auto db = Database::open(p);
        db->exec(QStringLiteral("UPDATE Dades SET Titol = ?, Model = ?"), {title, model});
        for (int i = 0; i < totals.size(); ++i)
            insertRow(*db, QStringLiteral("gim"), {{"Dorsal", i + 1}, {"cognoms", QStringLiteral("Gymnast %1").arg(i + 1)},
                                                   {"Licencia", 100 + i}, {"Categoria", QStringLiteral("A")},
                                                   {"Total", totals.at(i)}, {"RanTot", QString::number(i + 1)}});
        return p;
    }

    // A saved query listing the competitions (title, path); ids from 1, and the ids whose
    // competition had a gymnast left out.
    QString savedQuery(const QString& name, const QList<QPair<QString, QString>>& competitions,
                       const QList<int>& excludedIds = {}, const QString& title = QStringLiteral("SAVED"))
    {
        const QString p = path(name);
        createDatabase(DatabaseKind::Query, p);
        auto db = Database::open(p);
        db->exec(QStringLiteral("UPDATE Dades SET Titol = ?, TxNum = ?, OpNotes = 2, SiNoPunts = 0, Criteri = ?, "
                                "PerMin = 70, PerMax = 90"),
                 {title, QString::number(competitions.size()), QStringLiteral("Mine")});
        int id = 1;
        for (const auto& [t, file] : competitions) {
            insertRow(*db, QStringLiteral("Competicio"),
                      {{"Competicio", t}, {"Path", file}, {"Id_Compe", id}});
            insertRow(*db, QStringLiteral("Notes"), {{"cognoms", QStringLiteral("X")}, {"Licencia", 100}, {"Id_Compe", id},
                                                     {"Exclou", excludedIds.contains(id) ? 1 : 0}});
            ++id;
        }
        return p;
    }

    // A work file as a build leaves it.
    void workFile()
    {
        ASSERT_TRUE(queryFiles::createWorkFile());
        auto db = Database::open(queryFiles::workPath());
        insertRow(*db, QStringLiteral("Competicio"), {{"Competicio", QStringLiteral("A")}, {"Path", path("A.mdb")}, {"Id_Compe", 1}});
        insertRow(*db, QStringLiteral("Competicio"), {{"Competicio", QStringLiteral("B")}, {"Path", path("B.mdb")}, {"Id_Compe", 2}});
        insertRow(*db, QStringLiteral("Notes"), {{"cognoms", QStringLiteral("X")}, {"Licencia", 100}, {"Id_Compe", 2}, {"Exclou", 1}});
    }

    QString lastText() const { return prompter.asked().isEmpty() ? QString() : prompter.asked().back().text; }
};

} // namespace kta::test
