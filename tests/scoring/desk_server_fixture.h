#pragma once
// A scoring-table fixture (Base: DeskFixture or one built on it) whose small competition is
// copied onto a throw-away PostgreSQL server before each test: db and the desk work there, and
// fileDb keeps the file's own connection. Skipped without the server's programs or Qt's driver.

#include "desk_fixture.h"
#include "pg_cluster.h"

#include <memory>

namespace kta::test {

template <class Base>
class DeskOnServer : public ServerFixture<Base> {
protected:
    void SetUp() override
    {
        ServerFixture<Base>::SetUp();
        if (this->IsSkipped())
            return;
        // The competition goes onto the server and the table works there from now on; the
        // server lists the connection as "desk".
        this->desk.reset();
        fileDb = std::move(this->db);
        this->db = ServerFixture<Base>::copiedOntoServer(*fileDb, this->file, QStringLiteral("desk"));
        this->desk = std::make_unique<ScoreDesk>(*this->db, state());
    }

    void TearDown() override
    {
        this->desk.reset();
        this->db.reset();
        fileDb.reset();
        ServerFixture<Base>::TearDown();
    }

    std::unique_ptr<Database> fileDb;
};

} // namespace kta::test
