// The judges' values turned on a competition shared on a server (row by row) against the same
// values turned in a file (one statement over the table): every cell alike. Skipped without the
// server's programs or Qt's driver.

#include "../common/pg_cluster.h"
#include "../ranking/ranking_fixture.h"
#include "common/server_copy.h"
#include "rankviews/ranking_options.h"

using namespace kta;

namespace {

class ServerJudgeValues : public test::ServerFixture<test::RankingFixture> {
protected:
    static QStringList cells(Database& on)
    {
        QStringList out;
        QString sql = QStringLiteral("SELECT Num, Aparell");
        for (const char* pattern : {"J%1EXE", "J%1EXE2"})
            for (int i = 1; i <= 6; ++i)
                sql += QStringLiteral(", ") + QString::fromLatin1(pattern).arg(i);
        for (const Row& r : on.select(sql + QStringLiteral(" FROM Rot ORDER BY Num, Aparell")))
            for (const QVariant& v : r.values())
                out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return out;
    }
};

TEST_F(ServerJudgeValues, BothFormsTurnEveryValueAlikeAndBothRefuseWhole)
{
    const char* values[] = {"8.3", "8,3", "08.350", "9.125", "8.3333", ".5", " 09.000", "7", "10", "0", "12.5", "", "  ",
                            "abc"};
    int num = 1;
    for (const char* v : values) {
        const QString text = QString::fromUtf8(v);
        for (int aparell = 1; aparell <= 4; ++aparell)
            rot(num, aparell, {{"J1EXE", text}, {"J4EXE", text}, {"J6EXE2", text}, {"TOTAL", QStringLiteral("12.000")}});
        ++num;
    }
    rot(num, 1, {{"J2EXE", QStringLiteral("1.0")}}); // refused under the older code with a maximum of 25
    auto server = copiedOntoServer(*db, file, QStringLiteral("judges"));
    ASSERT_EQ(cells(*server), cells(*db));

    const QStringList before = cells(*db);
    EXPECT_THROW(DeduccioONota(*db, 25, true), ApplyRefused);
    EXPECT_THROW(DeduccioONota(*server, 25, true), ApplyRefused);
    EXPECT_EQ(cells(*db), before);
    EXPECT_EQ(cells(*server), before);

    for (int round = 0; round < 2; ++round) { // there and back
        const int onFile = DeduccioONota(*db, 10, false);
        EXPECT_EQ(DeduccioONota(*server, 10, false), onFile);
        EXPECT_EQ(cells(*server), cells(*db));
    }
    EXPECT_NE(cells(*db), before); // "12.5" and ".5" come back in the completed form
}

} // namespace
