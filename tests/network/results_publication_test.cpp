// The publication of results to the results server against the loopback peer: batches of ten
// gymnasts, the records and their JSON, the scores as published, the summary, and the runs
// that stop (a reply from the server, no server at all).

#include "common/settings.h"
#include "common/texts.h"
#include "fake_tablet_service.h"
#include "network/results_publication.h"
#include "ranking/individual_ranks.h"
#include "ranking_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTcpServer>

using namespace kta;
using kta::test::FakeTabletService;

namespace {

// Publishes gymnasts seeded in the test database to a peer on the loopback address and checks both
// ends: the report the run returns and the requests the peer recorded. SetUp points the server
// settings at the peer, scored() adds gymnasts, run() sends them and json() decodes what arrived.
// The peer keeps its requests for the whole test, so a test that publishes more than once counts
// from where it was. The settings are a plain member read at each run, which lets a test change
// them just before.
class ResultsPublicationTest : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        // The expected messages and apparatus names are in Catalan, so the language is fixed
        // before anything is published.
        Texts::setLanguage(3);
        server.scheme = QStringLiteral("http");
        server.host = QStringLiteral("127.0.0.1");
        server.port = peer.port();
        server.user = QStringLiteral("results@club.example");
        // The signs + / = & have a meaning of their own in a query. Unless they are
        // percent-encoded the token reaches the peer changed, for example with the plus read as a
        // space.
        server.token = QStringLiteral("tok3n+/=&");
        // Bounds the wait in the tests where a full answer does not come.
        server.timeoutMs = 3000;
    }

    // A gymnast with a floor score and her total.
    void scored(int dorsal, int ordrepas, const QVariant& free1 = QStringLiteral("I"))
    {
        // The dorsal is added to free1, so gymnast 7 becomes I7 and the identifiers stay distinct.
        // A null or blank free1 goes in as it is, to make a gymnast without identifier. The spaces
        // around free2 and before the total are there to be trimmed.
        gim(dorsal, {{"categoria", QStringLiteral("ALEVI")},
                     {"Terra", QStringLiteral("12.000")},
                     {"Total", QStringLiteral(" 12.000")},
                     {"free1", free1.toString().trimmed().isEmpty()
                                   ? free1
                                   : QVariant(free1.toString() + QString::number(dorsal))},
                     {"free2", QStringLiteral(" L%1 ").arg(dorsal)}});
        // Apparatus 4 is the floor. This row and the total make two records per gymnast, one for
        // Terra and one for the all-around.
        rot(dorsal, 4, {{"OrdrePas", ordrepas}, {"TOTAL", QStringLiteral("12.000")}});
    }

    PublicationReport run() { return publishResults(*db, RankingOptions{}, server); }

    static QJsonObject json(const FakeTabletService::Publication& p)
    {
        // QJsonObject sorts its keys, so the order in which members were written can be checked
        // only on the raw text. Text that is not valid JSON gives an empty object.
        return QJsonDocument::fromJson(p.values.toUtf8()).object();
    }
    // The distinct gymnasts of a request.
    static int gymnastsIn(const FakeTabletService::Publication& p)
    {
        // A gymnast has several records in a request, so the identifiers go through a set to count
        // her once.
        QSet<QString> ids;
        const QJsonObject o = json(p);
        for (auto it = o.begin(); it != o.end(); ++it)
            ids.insert(it.value().toObject().value(QStringLiteral("InscripcioId")).toString());
        return static_cast<int>(ids.size());
    }

    FakeTabletService peer;
    ResultsServerSettings server;
};

} // namespace

TEST_F(ResultsPublicationTest, TheJsonKeepsItsMemberOrderAndEscapesItsTexts)
{
    // The first record carries a quote, a backslash and a line break, the second a null text and a
    // control character without a short escape.
    const QString json = publishedJson({{QStringLiteral("a\"b"), QStringLiteral("c\\d"), QStringLiteral("Paral·leles"),
                                         QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("9.5\n")},
                                        {QStringLiteral("x"), QString(), QStringLiteral("All Around"),
                                         QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("5\x01")}});
    EXPECT_EQ(json, QStringLiteral("{\"1\":{\"InscripcioId\":\"a\\\"b\",\"LlicenciaId\":\"c\\\\d\",\"Aparell\":\"Paral·leles\","
                                   "\"PalmaresRanquin\":\"1\",\"PalmaresOrdrePas\":\"0\",\"PalmaresPuntuacio\":\"9.5\\n\"},"
                                   "\"2\":{\"InscripcioId\":\"x\",\"LlicenciaId\":\"\",\"Aparell\":\"All Around\","
                                   "\"PalmaresRanquin\":\"2\",\"PalmaresOrdrePas\":\"7\",\"PalmaresPuntuacio\":\"5\\u0001\"}}"));
    EXPECT_EQ(publishedJson({}), QStringLiteral("{}"));

    struct Case {
        const char* stored;
        const char* apparatus;
        const char* total;
    };
    // From "09.500" both functions drop the padding zero. From " 52.300" only the total loses its
    // space. In "00.500" the first zero stands before a digit and goes, and the second stands
    // before the point and stays, which gives "0.500".
    const Case cases[] = {
        {"09.500", "9.500", "9.500"},
        {" 52.300", " 52.300", "52.300"},
        {"13.250", "13.250", "13.250"},
        {"102.100", "102.100", "102.100"},
        {"", "", ""},
        // A zero score keeps its "0": only a padding "0" before another digit goes.
        {"0", "0", "0"},
        {"0.000", "0.000", "0.000"},
        {" 0", " 0", "0"},
        {"00.500", "0.500", "0.500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(publishedApparatusScore(QString::fromUtf8(c.stored)), QString::fromUtf8(c.apparatus)) << c.stored;
        EXPECT_EQ(publishedTotal(QString::fromUtf8(c.stored)), QString::fromUtf8(c.total)) << c.stored;
    }
}

TEST_F(ResultsPublicationTest, GymnastsGoInBatchesOfTenEachNumberedFromOne)
{
    struct Case {
        int gymnasts;
        QList<int> batches;
    };
    // Twenty is an exact multiple of the batch size and must not end with an empty third request;
    // twenty-five leaves a last batch of five.
    const Case cases[] = {{25, {10, 10, 5}}, {20, {10, 10}}, {3, {3}}};
    for (const Case& c : cases) {
        // The cases share one database, so the gymnasts of the case before have to go or they
        // would be published again.
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Rot"));
        // Marks where this case starts among the requests the peer has kept since the beginning of
        // the test.
        const int before = static_cast<int>(peer.publications().size());
        for (int g = 1; g <= c.gymnasts; ++g)
            scored(g, g);
        const PublicationReport report = run();
        EXPECT_FALSE(report.failed) << c.gymnasts;
        EXPECT_EQ(report.gymnastsSent, c.gymnasts);
        EXPECT_EQ(report.recordsSent, c.gymnasts * 2);
        const QList<FakeTabletService::Publication> sent = peer.publications().mid(before);
        QList<int> batches;
        for (const auto& p : sent) {
            // Batches are measured in gymnasts and not in records: a full one has ten gymnasts and
            // twenty records.
            batches << gymnastsIn(p);
            // The numbering starts again in each request, so the second batch also has a record
            // "1".
            EXPECT_TRUE(json(p).contains(QStringLiteral("1")));
            EXPECT_EQ(json(p).size(), 2 * batches.back());
        }
        EXPECT_EQ(batches, c.batches) << c.gymnasts;
        EXPECT_EQ(publicationSummary(report),
                  QStringLiteral("S'han desat %1 participants\t\t\nS'han desat %2 registres")
                      .arg(c.gymnasts)
                      .arg(c.gymnasts * 2));
    }

    // Each request: POST, no body, the keys in their order, the values read back unchanged.
    const FakeTabletService::Publication p = peer.publications().front();
    // The first request belongs to the case of twenty-five, so it opens with gymnast 1. All its
    // data travels in the query, which is why the body is empty.
    EXPECT_EQ(p.method, QByteArray("POST"));
    EXPECT_TRUE(p.body.isEmpty());
    EXPECT_EQ(p.keys, (QStringList{"user", "token", "values"}));
    EXPECT_EQ(p.user, server.user);
    EXPECT_EQ(p.token, server.token);
    // Compared on the raw text because decoding would lose the member order. The licence stored as
    // " L1 " arrives trimmed.
    EXPECT_TRUE(p.values.startsWith(QStringLiteral("{\"1\":{\"InscripcioId\":\"I1\",\"LlicenciaId\":\"L1\"")));
}

TEST_F(ResultsPublicationTest, OneRecordPerScoredApparatusThenTheAllAround)
{
    gim(5, {{"categoria", QStringLiteral("ALEVI")},
            {"Parale", QStringLiteral("09.500")},
            {"Barra", QStringLiteral("11.200")},
            {"Terra", QStringLiteral("12.000")},
            {"TotalSalt", QStringLiteral("13.100")},
            {"Total", QStringLiteral(" 32.700")},
            {"free1", QStringLiteral(" 4411 ")},
            {"free2", QStringLiteral("L-9")}});
    rot(5, 2, {{"OrdrePas", 3}, {"TOTAL", QStringLiteral("09.500")}});
    rot(5, 3, {{"OrdrePas", 8}, {"TOTAL", QStringLiteral("11.200")}});
    rot(5, 4, {{"OrdrePas", 14}, {"TOTAL", QStringLiteral("12.000")}});
    // The gymnast has a vault score in "TotalSalt", but the rotation row has no total. No record
    // goes out for the vault, so the row decides and not the gymnast's column.
    rot(5, 1, {{"OrdrePas", 20}, {"TOTAL", QString()}}); // vault not scored yet
    rot(5, 5, {{"OrdrePas", 21}, {"TOTAL", QStringLiteral("x")}}); // a rest row

    const PublicationReport report = run();
    ASSERT_FALSE(report.failed) << report.failure.toStdString();
    // Three scored apparatus and the all-around; the vault row and the rest row add nothing.
    EXPECT_EQ(report.recordsSent, 4);
    ASSERT_EQ(peer.publications().size(), 1);
    const QJsonObject o = json(peer.publications().front());
    const QStringList keys = o.keys();
    // The decoded keys come sorted as text. That matches the numbers up to 9, but "10" would come
    // before "2".
    EXPECT_EQ(keys, (QStringList{"1", "2", "3", "4"}));
    struct Expected {
        const char* aparell;
        const char* rank;
        const char* ordre;
        const char* score;
    };
    // She is alone in her category, so every rank is 1. The order is the one of the rotation row,
    // and the all-around, which has no such row, carries "0". The scores arrive without the
    // padding zero of "09.500" or the space of " 32.700".
    const Expected expected[] = {
        {"Paral·leles", "1", "3", "9.500"},
        {"Barra", "1", "8", "11.200"},
        {"Terra", "1", "14", "12.000"},
        {"All Around", "1", "0", "32.700"},
    };
    for (int i = 0; i < 4; ++i) {
        const QJsonObject r = o.value(QString::number(i + 1)).toObject();
        EXPECT_EQ(r.keys().size(), 6);
        // The identifier was stored with spaces on both sides and is published without them.
        EXPECT_EQ(r.value(QStringLiteral("InscripcioId")).toString(), QStringLiteral("4411"));
        EXPECT_EQ(r.value(QStringLiteral("LlicenciaId")).toString(), QStringLiteral("L-9"));
        EXPECT_EQ(r.value(QStringLiteral("Aparell")).toString(), QString::fromUtf8(expected[i].aparell)) << i;
        EXPECT_EQ(r.value(QStringLiteral("PalmaresRanquin")).toString(), QString::fromUtf8(expected[i].rank)) << i;
        EXPECT_EQ(r.value(QStringLiteral("PalmaresOrdrePas")).toString(), QString::fromUtf8(expected[i].ordre)) << i;
        EXPECT_EQ(r.value(QStringLiteral("PalmaresPuntuacio")).toString(), QString::fromUtf8(expected[i].score)) << i;
    }
    // The member order as written.
    const QString values = peer.publications().front().values;
    EXPECT_LT(values.indexOf(QStringLiteral("\"InscripcioId\"")), values.indexOf(QStringLiteral("\"LlicenciaId\"")));
    EXPECT_LT(values.indexOf(QStringLiteral("\"PalmaresOrdrePas\"")), values.indexOf(QStringLiteral("\"PalmaresPuntuacio\"")));
}

TEST_F(ResultsPublicationTest, GymnastsWithoutInscriptionAreSkippedAndCounted)
{
    for (int g = 1; g <= 3; ++g)
        scored(g, g, QVariant());
    scored(4, 4, QStringLiteral("  ")); // blank: no identifier either
    const PublicationReport report = run();
    EXPECT_FALSE(report.failed);
    // With nobody to publish no request is made at all, and the run still does not count as
    // failed.
    EXPECT_TRUE(peer.publications().isEmpty());
    // Counts gymnasts, not records: each of the four had two records to send.
    EXPECT_EQ(report.skipped, 4);
    // The second paragraph appears because there are skipped gymnasts; the batch test, which has
    // none, expects the first one alone.
    EXPECT_EQ(publicationSummary(report),
              QStringLiteral("S'han desat 0 participants\t\t\nS'han desat 0 registres\t\t\n\n"
                             "No s'han pugut enviar resultats de 4 participants per falta de Id_Podium (Free1)"));
}

TEST_F(ResultsPublicationTest, AReplyOrNoServerStopsTheRunAndKeepsWhatWasSent)
{
    for (int g = 1; g <= 25; ++g)
        scored(g, g);
    // The second request gets a text as its answer, and the run takes that text as the reason of
    // the failure.
    peer.setPublicationReply(2, QStringLiteral("Token caducat"));
    const PublicationReport stopped = run();
    EXPECT_TRUE(stopped.failed);
    EXPECT_EQ(stopped.failure, QStringLiteral("Token caducat"));
    EXPECT_EQ(publicationFailure(stopped), QStringLiteral("ERROR ENVIAR RESULTATS:\t\t\n\nToken caducat"));
    EXPECT_EQ(stopped.gymnastsSent, 10);
    // Counts the requests that were accepted. The peer received two, but the second was refused,
    // and the third batch, gymnasts 21 to 25, was not sent.
    EXPECT_EQ(stopped.requests, 1);
    ASSERT_EQ(peer.publications().size(), 2);
    EXPECT_EQ(json(peer.publications().at(0)).value(QStringLiteral("1")).toObject().value(QStringLiteral("InscripcioId")),
              QStringLiteral("I1"));
    // The second request starts at the eleventh gymnast, so the refused batch is 11 to 20 and the
    // first ten are not repeated.
    EXPECT_EQ(json(peer.publications().at(1)).value(QStringLiteral("1")).toObject().value(QStringLiteral("InscripcioId")),
              QStringLiteral("I11"));

    // A closed port: a failure at the first batch, nothing counted.
    QTcpServer probe;
    // Port 0 asks the system for a free port. Once the probe is closed nothing listens there, so
    // the connection is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    ResultsServerSettings closed = server;
    // The number has to be taken before closing, because a closed QTcpServer reports port 0.
    closed.port = probe.serverPort();
    probe.close();
    const PublicationReport unreachable = publishResults(*db, RankingOptions{}, closed);
    EXPECT_TRUE(unreachable.failed);
    // The text comes from the failed connection and may vary, so only its presence is checked.
    EXPECT_FALSE(unreachable.failure.isEmpty());
    EXPECT_EQ(unreachable.gymnastsSent, 0);
    EXPECT_EQ(unreachable.requests, 0);

    // No server set: nothing is tried.
    const int before = static_cast<int>(peer.publications().size());
    ResultsServerSettings none = server;
    // One missing piece is enough to count as no server set: host and user are still there.
    none.token.clear();
    const PublicationReport unset = publishResults(*db, RankingOptions{}, none);
    EXPECT_TRUE(unset.failed);
    EXPECT_EQ(unset.failure, Texts::get(92401));
    EXPECT_EQ(peer.publications().size(), before);

    // A reply cut short of its length is no answer, even an empty one with status 200: the run
    // stops at the first batch and counts nothing as sent.
    peer.setMode(FakeTabletService::Mode::Short);
    const PublicationReport cut = run();
    EXPECT_TRUE(cut.failed);
    EXPECT_FALSE(cut.failure.isEmpty());
    EXPECT_EQ(cut.gymnastsSent, 0);
    EXPECT_EQ(cut.requests, 0);
    // The peer did record this request although the report counts none, so a failed run does not
    // prove that the server received nothing. The count also confirms that the closed port and the
    // missing token sent it nothing.
    EXPECT_EQ(peer.publications().size(), before + 1);
}

TEST_F(ResultsPublicationTest, SettingsChooseHttpsAndWhereTheTokenTravels)
{
    // Nothing is stored yet in this test's own settings, so this shows the defaults: https, but
    // without what is needed to publish.
    const ResultsServerSettings fresh = ResultsServerSettings::read();
    EXPECT_EQ(fresh.scheme, QStringLiteral("https"));
    EXPECT_FALSE(fresh.complete());

    ResultsServerSettings s;
    s.host = QStringLiteral("results.example.org");
    s.user = QStringLiteral("u@example.org");
    s.token = QStringLiteral("abc");
    s.write();
    const ResultsServerSettings back = ResultsServerSettings::read();
    EXPECT_TRUE(back.complete());
    // The sign @ and the braces are percent-encoded, and no port appears because none was set.
    EXPECT_EQ(back.url(QStringLiteral("{}")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://results.example.org/api/palmares?user=u%40example.org&token=abc&values=%7B%7D"));

    // From here on the test uses the fixture's server, which points at the peer, and not the
    // settings stored above.
    server.tokenInHeader = true;
    scored(1, 1);
    ASSERT_FALSE(run().failed);
    ASSERT_EQ(peer.publications().size(), 1);
    const FakeTabletService::Publication p = peer.publications().front();
    // The token moves instead of being copied: with the header in use it no longer appears in the
    // query.
    EXPECT_EQ(p.keys, (QStringList{"user", "values"}));
    // In the header the token goes as it is, without the percent-encoding the query needs.
    EXPECT_EQ(p.header("Authorization"), QByteArray("Bearer ") + server.token.toUtf8());
}
