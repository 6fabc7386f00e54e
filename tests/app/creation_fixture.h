#pragma once
// The common ground of the creation tests: Catalan texts, the empty-competition template in
// the test's program folder, and a competition "OLD ONE" open before.

#include "common/databases.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "test_support.h"

namespace kta::test {

class CreationFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        previousLanguage_ = Texts::language();
        Texts::setLanguage(1);
        createDatabase(DatabaseKind::Competition, Paths::inProgram(QStringLiteral("Gim~¬.mdb")));
        old_.FitxerCompeticio = path(QStringLiteral("old.mdb"));
        old_.TitolCompeticio = QStringLiteral("OLD ONE");
        s_ = old_;
    }
    void TearDown() override
    {
        Texts::setLanguage(previousLanguage_);
        IsolatedTest::TearDown();
    }

    ProgramState old_; // the state before the creation
    ProgramState s_;   // the state the creation works on

private:
    int previousLanguage_ = 1;
};

} // namespace kta::test
