#pragma once
// A small competition (the organizer's fixture) with a master-lists file of its own and the
// program's shipped files, for the tests that drive the windows of several libraries.

#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "organizer_fixture.h"
#include "queries/data_check_window.h"
#include "queries/query_files.h"

#include <QFile>
#include <memory>

namespace kta::test {

class WindowFilesFixture : public OrganizerFixture {
protected:
    void SetUp() override
    {
        OrganizerFixture::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR)); // the empty files the query's work file is made from
        const QString path = Paths::inProgram(QStringLiteral("General.mdb"));
        QFile::remove(path);
        createDatabase(DatabaseKind::MasterLists, path);
        general = Database::open(path);
    }
    void TearDown() override
    {
        work.reset();
        general.reset();
        OrganizerFixture::TearDown();
    }
    // Two judge categories, two coach categories, two federations and two territorial
    // federations of the first: the first row of each list takes `firstMark` as its selection
    // mark, the others are selected.
    void addMasterRows(int firstMark)
    {
        general->exec(QStringLiteral("INSERT INTO CategoriaJut (CategoriaJut, selec) VALUES ('Autonòmica', ?), ('Nacional', 1)"),
                      {firstMark});
        general->exec(QStringLiteral("INSERT INTO CategoriaEntrena (CategoriaEntrena, selec) VALUES ('Entrenador', ?), "
                                     "('Monitor', 1)"),
                      {firstMark});
        general->exec(QStringLiteral("INSERT INTO Federacio (Federacio, abre, Ter, selec) VALUES ('Fed Alfa', 'FALF', NULL, ?), "
                                     "('Fed Beta', 'FBET', NULL, 1), ('Ter Alfa', 'TALF', 'FALF', ?), "
                                     "('Ter Beta', 'TBET', 'FALF', 1)"),
                      {firstMark, firstMark});
    }
    // The query's data check over a new work file holding two gymnasts, ANA and BERTA, neither
    // left out; none when the work file cannot be made.
    ConsulControl* openDataCheck()
    {
        work.reset();
        if (!queryFiles::createWorkFile())
            return nullptr;
        work = Database::open(queryFiles::workPath());
        for (const auto& [name, licence] : {std::pair{"ANA", 7}, std::pair{"BERTA", 8}})
            work->exec(QStringLiteral("INSERT INTO Notes (cognoms, Licencia, Id_Compe, Competicio, Exclou) VALUES (?, ?, 1, 'A', 0)"),
                       {QString::fromLatin1(name), licence});
        return new ConsulControl(*work, {path(QStringLiteral("A.mdb"))}, true);
    }
    std::unique_ptr<Database> general;
    std::unique_ptr<Database> work; // the query's work file the data check shows
};

} // namespace kta::test
