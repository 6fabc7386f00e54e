// The web service client against a stand-in service on 127.0.0.1: the requests as they
// travel, success and every kind of failure, and the participants record.

#include "common/texts.h"
#include "fake_tablet_service.h"
#include "network/soap_client.h"
#include "network/web_service.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>
#include <QXmlStreamReader>

using namespace kta;
using kta::test::FakeTabletService;

namespace {

// Fixture for the client's own tests: a fake service on a local port and a client whose settings
// SetUp points at it. A test chooses with setMode how the peer behaves, calls an operation, and
// then reads ErrorServeiWeb, lastResult() and the prompts on one side and the requests and
// competitions the peer recorded on the other. Calls made with fetchNotes give their result
// through a SoapCall, which needs a running event loop.
class WebServiceTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Texts::setLanguage(1);
        WebServiceSettings s;
        // Named because the scheme is https when nothing is set.
        s.scheme = QStringLiteral("http");
        s.host = QStringLiteral("127.0.0.1");
        s.port = peer.port();
        // Ample for a local answer; the tests that wait for a time-out shorten it.
        s.timeoutMs = 2000;
        client.setSettings(s);
        client.IdCompeticio = QStringLiteral("C-17");
        client.TitolCompeticio = QStringLiteral("Trofeu Vila");
        client.ContrasenyaServeiWeb = QStringLiteral("pass1");
    }

    FakeTabletService peer;
    WebServiceClient client;
};

} // namespace

TEST_F(WebServiceTest, SettingsGiveTheEndpointAndHttpsIsTheDefault)
{
    // Nothing has been stored yet, so these are the defaults. Without a host the endpoint is empty
    // rather than an address with a gap in it.
    WebServiceSettings none = WebServiceSettings::read();
    EXPECT_EQ(none.scheme, QStringLiteral("https"));
    EXPECT_TRUE(none.host.isEmpty());
    EXPECT_TRUE(none.endpoint().isEmpty());

    // The scheme is left unset, so the https read back is the default, joined to the host, the
    // port and the fixed service path.
    WebServiceSettings s;
    s.host = QStringLiteral("tablets.example.org");
    s.port = 8443;
    s.timeoutMs = 12000;
    s.write();
    const WebServiceSettings back = WebServiceSettings::read();
    EXPECT_EQ(back.endpoint(), QStringLiteral("https://tablets.example.org:8443/ws/swquorix/swquorix.asmx"));
    // The namespace is an identifier, not an address to connect to: it stays http and without a
    // port although the endpoint is https on 8443.
    EXPECT_EQ(back.serviceNamespace(), QStringLiteral("http://tablets.example.org/"));
    EXPECT_EQ(back.timeoutMs, 12000);

    // Without a host nothing is sent and the failure says why.
    WebServiceClient unset(none);
    // The failure shows in both places: the error flag, and the result text that holds message
    // 90400.
    unset.OBRIRBBDDSERVIDORWEB();
    EXPECT_EQ(unset.ErrorServeiWeb, -1);
    EXPECT_TRUE(unset.lastResult().startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(unset.lastResult().contains(Texts::get(90400)));
}

TEST_F(WebServiceTest, SetCompeticionCarriesItsParametersInOrderWithBothHeaders)
{
    client.OBRIRBBDDSERVIDORWEB();
    EXPECT_EQ(client.ErrorServeiWeb, 0);
    EXPECT_TRUE(prompter.asked().isEmpty());
    const auto requests = peer.requests();
    // One operation is exactly one request, with no probe or repeat.
    ASSERT_EQ(requests.size(), 1);
    const auto& r = requests.front();
    EXPECT_EQ(r.path, QStringLiteral("/ws/swquorix/swquorix.asmx"));
    EXPECT_EQ(r.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    // The action is the namespace followed by the operation. It has no port, although the peer
    // listens on one of its own.
    EXPECT_EQ(r.header("SOAPAction"), QByteArray("http://127.0.0.1/SetCompeticion"));
    EXPECT_EQ(r.operation, QStringLiteral("SetCompeticion"));
    // A list of pairs rather than a map, so the order is compared along with the values. "KTA"
    // comes from the client; the fixture never sets it.
    const QList<QPair<QString, QString>> expected{{QStringLiteral("compId"), QStringLiteral("C-17")},
                                                  {QStringLiteral("compNom"), QStringLiteral("Trofeu Vila")},
                                                  {QStringLiteral("compEspec"), QStringLiteral("KTA")},
                                                  {QStringLiteral("compPass"), QStringLiteral("pass1")}};
    EXPECT_EQ(r.parameters, expected);
    EXPECT_TRUE(r.body.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?> <soap:Envelope")) << r.body.toStdString();
    // The operation carries the service namespace as its default namespace.
    QXmlStreamReader xml(r.body);
    // Read as XML instead of searched as text: a parameter without a prefix has the namespace only
    // if it inherits the operation's default one.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("compPass")) {
            EXPECT_EQ(xml.namespaceUri(), QStringLiteral("http://127.0.0.1/"));
        }
    }
    // The loop also ends on malformed XML, and this tells such an end from the real one.
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(peer.competitions().value(QStringLiteral("C-17")).espec, QStringLiteral("KTA"));
}

// The peer parses the request, so equal values mean they were escaped exactly once: unescaped,
// "a&<b" would break the XML, and escaped twice it would arrive as "a&amp;&lt;b".
TEST_F(WebServiceTest, ValuesWithMarkupCharactersArriveIntact)
{
    client.TitolCompeticio = QStringLiteral("Copa <Nord> & Sud \"2026\"");
    client.ContrasenyaServeiWeb = QStringLiteral("a&<b");
    client.OBRIRBBDDSERVIDORWEB();
    EXPECT_EQ(client.ErrorServeiWeb, 0);
    const auto c = peer.competitions().value(QStringLiteral("C-17"));
    EXPECT_EQ(c.name, QStringLiteral("Copa <Nord> & Sud \"2026\""));
    EXPECT_EQ(c.password, QStringLiteral("a&<b"));
}

// Needs no peer: buscarXML is a static function from a reply text to a value.
TEST(SoapReply, ResultElementsAreFoundByLocalNameIgnoringCaseAndPrefix)
{
    struct Case {
        const char* name;
        const char* reply;
        const char* element;
        const char* expected;
    };
    // "N/A" means that no usable element was found, which differs from an empty value: <X></X>
    // gives "", <X/> gives "N/A". An ordinary attribute makes the element unusable, a namespace
    // declaration does not. Text inside child elements is joined in, so a<b>c</b>d becomes "acd".
    // Names must match whole, so XResult does not find XResultado.
    const Case cases[] = {
        {"plain", "<r><SetCompeticionResult>0</SetCompeticionResult></r>", "SetCompeticionResult", "0"},
        {"small letters", "<r><setcompeticionresult>0</setcompeticionresult></r>", "SetCompeticionResult", "0"},
        {"prefixed", "<a:r xmlns:a='x'><a:GetNotasResult>1\t2|</a:GetNotasResult></a:r>", "GetNotasResult",
         "1\t2|"},
        {"nothing between the tags", "<r><X></X></r>", "X", ""},
        {"empty element", "<r><X/></r>", "X", "N/A"},
        {"empty element with blanks", "<r><X  /></r>", "X", "N/A"},
        {"empty element, then a plain one", "<r><X/><X>0</X></r>", "X", "0"},
        {"with attributes", "<r><X a='1'>0</X></r>", "X", "N/A"},
        {"with a namespace declaration", "<r><X xmlns='urn:q'>0</X></r>", "X", "0"},
        {"child elements", "<r><X>a<b>c</b>d</X></r>", "X", "acd"},
        {"escaped text", "<r><X>a &amp; b &lt; c</X></r>", "X", "a & b < c"},
        {"absent", "<r><Y>0</Y></r>", "X", "N/A"},
        {"no XML", "0", "X", "N/A"},
        {"not a substring", "<r><XResultado>0</XResultado></r>", "XResult", "N/A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XMLRequestVesk::buscarXML(QString::fromUtf8(c.element), QString::fromUtf8(c.reply)),
                  QString::fromUtf8(c.expected))
            << c.name;
}

TEST_F(WebServiceTest, EveryFailureIsShownAndSetsTheError)
{
    struct Case {
        const char* name;
        FakeTabletService::Mode mode;
        const char* resultStart;
    };
    // Four ways to fail: a well-formed answer other than "0", a fault whose own text follows the
    // code, a bare HTTP status, and a reply without the result element, which leaves the "N/A" of
    // buscarXML.
    const Case cases[] = {
        {"result 1", FakeTabletService::Mode::One, "1"},
        {"SOAP fault", FakeTabletService::Mode::Fault, "Error: 500 - Server was unable to process request."},
        {"HTTP 500", FakeTabletService::Mode::Http500, "Error: 500 - "},
        {"no result element", FakeTabletService::Mode::NoElement, "N/A"},
    };
    for (const Case& c : cases) {
        prompter.clear();
        peer.setMode(c.mode);
        client.OBRIRBBDDSERVIDORWEB();
        EXPECT_EQ(client.ErrorServeiWeb, -1) << c.name;
        ASSERT_EQ(prompter.asked().size(), 1) << c.name;
        const auto& asked = prompter.asked().front();
        EXPECT_EQ(asked.kind, PromptKind::Error);
        EXPECT_EQ(asked.title, QStringLiteral("Servei Web"));
        // Built around lastResult(), because the table holds only the start of the result. It also
        // checks that the operator sees the very result the client kept.
        const QString text = QStringLiteral("No es pot obrir la competició en el Servei Web. :") + client.lastResult() +
                             QStringLiteral("\t\n\nREVISAR LA CONNEXIÓ A INTERNET");
        EXPECT_EQ(asked.text, text) << c.name;
        EXPECT_TRUE(client.lastResult().startsWith(QString::fromUtf8(c.resultStart)))
            << c.name << " " << client.lastResult().toStdString();
    }
    // The export says so with its own text.
    prompter.clear();
    peer.setMode(FakeTabletService::Mode::One);
    client.EXPORTARDADESASERVICEWEB();
    EXPECT_EQ(client.ErrorServeiWeb, -1);
    ASSERT_EQ(prompter.asked().size(), 1);
    // The 1 after the colon is the service's own answer, placed in the export's message as it was
    // in the opening's.
    EXPECT_TRUE(prompter.asked().front().text.startsWith(QStringLiteral("Error al exportar gimnastes al Servei Web. :1")));
}

TEST_F(WebServiceTest, NoAnswerAndACutConnectionFailWithinTheTimeout)
{
    WebServiceSettings s = client.settings();
    // Far below the 3000 ms allowed further down, so a slow computer does not fail the test while
    // a wait without end would.
    s.timeoutMs = 400;
    client.setSettings(s);
    // Silent ends through the time-out, Cut through the closed connection; both must give the same
    // "Error: " form.
    for (const auto mode : {FakeTabletService::Mode::Silent, FakeTabletService::Mode::Cut}) {
        peer.setMode(mode);
        QElapsedTimer clock;
        clock.start();
        const QString result = client.DemanarNotesServeiWeb(false);
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_TRUE(result.startsWith(QStringLiteral("Error: "))) << result.toStdString();
        EXPECT_FALSE(WebServiceClient::succeeded(result));
    }
}

// The values asked for without waiting: the call returns at once, says its result once, and an
// answer that comes after the time-out is never read.
TEST_F(WebServiceTest, ValuesAskedForWithoutWaitingAreSaidOnceAndALateAnswerIsDropped)
{
    WebServiceSettings s = client.settings();
    // The late answer comes at 1500 ms, about a second after this time-out has already ended the
    // call.
    s.timeoutMs = 500;
    client.setSettings(s);
    peer.setLateMs(1500);
    const QString record = QStringLiteral("1\t12\t2\tE1\t1.5\t0");
    struct Case {
        const char* name;
        FakeTabletService::Mode mode;
        bool records; // the result holds the value (else a failure text)
    };
    // The answer in time stands first, so exactly one value is waiting at the peer when it is
    // asked for.
    const Case cases[] = {
        {"answer in time", FakeTabletService::Mode::Normal, true},
        {"answer after the time-out", FakeTabletService::Mode::Late, false},
        {"no answer", FakeTabletService::Mode::Silent, false},
        {"connection cut", FakeTabletService::Mode::Cut, false},
        {"SOAP fault", FakeTabletService::Mode::Fault, false},
        {"reply cut short", FakeTabletService::Mode::Short, false},
    };
    for (const Case& c : cases) {
        peer.addValue(client.IdCompeticio, record);
        peer.setMode(c.mode);
        // The peer counts late answers over the whole test, so the wait below needs the count from
        // before this call.
        const int lateBefore = peer.lateAnswers();
        QObject owner;
        SoapCall* call = client.fetchNotes(false, &owner);
        ASSERT_NE(call, nullptr);
        // Connected only after fetchNotes has returned. That is enough because done is never
        // emitted inside the call itself, which the next two checks confirm.
        QSignalSpy said(call, &SoapCall::done);
        // Nothing is said before the caller is back in the event loop.
        EXPECT_FALSE(call->finished()) << c.name;
        EXPECT_EQ(said.count(), 0) << c.name;
        // Runs the event loop until the signal comes. The 5000 ms are only an upper limit, well
        // above the time-out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return said.count() > 0; }, 5000)) << c.name;
        ASSERT_EQ(said.count(), 1) << c.name;
        const QString result = said.front().front().toString();
        // The call keeps the text it emitted, so it can also be read after the signal.
        EXPECT_EQ(call->result(), result);
        if (c.records)
            EXPECT_EQ(result, record + QLatin1Char('|')) << c.name;
        else
            EXPECT_TRUE(result.startsWith(QStringLiteral("Error: "))) << c.name << " " << result.toStdString();
        if (c.mode == FakeTabletService::Mode::Late) {
            // The peer answers later: the call says nothing more.
            EXPECT_TRUE(QTest::qWaitFor([&] { return peer.lateAnswers() > lateBefore; }, 5000));
            // The peer has answered by now; this gives the client time to handle anything that
            // reached it.
            QTest::qWait(100);
            EXPECT_EQ(said.count(), 1) << c.name;
        }
        EXPECT_EQ(peer.requests().back().operation, QStringLiteral("GetNotas"));
        EXPECT_EQ(peer.requests().back().parameter(QStringLiteral("IncluirEnviadas")), QStringLiteral("false"));
    }
    // Failures of these calls are only in their result: the operator is shown nothing.
    EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(WebServiceTest, ACancelledCallSaysNothing)
{
    // Well within the 2000 ms time-out, so without the cancel the call would end in time and emit
    // done. The silence is therefore the cancel's doing.
    peer.setLateMs(300);
    peer.setMode(FakeTabletService::Mode::Late);
    QObject owner;
    SoapCall* call = client.fetchNotes(true, &owner);
    QSignalSpy said(call, &SoapCall::done);
    // Cancelled only once the peer has the request, so that a call under way is tested and not one
    // still to be sent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !peer.requests().isEmpty(); }, 5000));
    call->cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.lateAnswers() > 0; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(said.count(), 0);

    // A call without a host says its failure too, after the caller returned.
    WebServiceSettings none;
    client.setSettings(none);
    SoapCall* unset = client.fetchNotes(false, &owner);
    QSignalSpy failed(unset, &SoapCall::done);
    // The failure needs no network, yet it is held back until the event loop runs; otherwise a
    // caller connecting after fetchNotes would miss it.
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed.count() > 0; }, 5000));
    EXPECT_TRUE(unset->result().contains(Texts::get(90400)));
}

// A reply of status 200 that stops short of its Content-Length (the result element whole in
// what came) is a transport failure, waited for or not: never a success, never "Error: 200 - OK".
TEST_F(WebServiceTest, AReplyCutShortIsATransportFailure)
{
    peer.setMode(FakeTabletService::Mode::Short);
    client.OBRIRBBDDSERVIDORWEB();
    EXPECT_EQ(client.ErrorServeiWeb, -1);
    // For a transport failure the number after "Error: " is Qt's network error code, not an HTTP
    // status, so the enumerator gives it here.
    const QString transport =
        QStringLiteral("Error: %1 - ").arg(static_cast<int>(QNetworkReply::RemoteHostClosedError));
    EXPECT_TRUE(client.lastResult().startsWith(transport)) << client.lastResult().toStdString();

    QObject owner;
    SoapCall* call = client.fetchNotes(false, &owner);
    ASSERT_NE(call, nullptr);
    QSignalSpy said(call, &SoapCall::done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return said.count() > 0; }, 5000));
    EXPECT_TRUE(call->result().startsWith(transport)) << call->result().toStdString();
}

TEST_F(WebServiceTest, AClosedPortGivesTheTransportFailure)
{
    // Port 0 lets the system choose a free port. Listening there and closing again leaves a number
    // on which nobody answers.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closed = probe.serverPort();
    probe.close();
    WebServiceSettings s = client.settings();
    s.port = closed;
    client.setSettings(s);
    client.OBRIRBBDDSERVIDORWEB();
    EXPECT_EQ(client.ErrorServeiWeb, -1);
    // 1 is QNetworkReply::ConnectionRefusedError.
    EXPECT_TRUE(client.lastResult().startsWith(QStringLiteral("Error: 1 - "))) << client.lastResult().toStdString();
}

// One competition goes through its whole life at the peer: opened, given a participant, asked for
// scores, a session closed, deleted. Each step relies on what the ones before left there.
TEST_F(WebServiceTest, TheOperationsReachTheServiceState)
{
    client.OBRIRBBDDSERVIDORWEB();
    // The fields hold the characters a record cannot carry: tab and "|" separate fields and
    // records, and comma, "&" and line ends are dropped as well.
    ParticipantRecord r{QStringLiteral("12"), QStringLiteral("Puig, Anna & Co"), client.IdCompeticio,
                        QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("Aleví\t"), QStringLiteral("Club|A,B"),
                        QStringLiteral("0"), QStringLiteral("E1"), apparatusName(2), QStringLiteral("2ª Sub"),
                        QStringLiteral("3ª Rot\r\n")};
    // Cleans the record in place and queues it for the export. "Puig, Anna & Co" loses its comma
    // and its "&", and the blanks on both sides of the "&" stay, hence the two in a row.
    client.CARREGARDADESAPERSERVICEWEB(r);
    EXPECT_EQ(r.nom, QStringLiteral("Puig Anna  Co"));
    client.EXPORTARDADESASERVICEWEB();
    EXPECT_EQ(client.ErrorServeiWeb, 0);
    EXPECT_EQ(peer.competitions().value(QStringLiteral("C-17")).participants,
              QStringLiteral("12\tPuig Anna  Co\tC-17\t2\t3\tAleví\tClubAB\t0\tE1\tParal-leles\t2ª Sub\t3ª Rot|"));

    peer.addValue(QStringLiteral("C-17"), QStringLiteral("1\t12\t2\tE1\t1.5\t0"));
    peer.addValue(QStringLiteral("C-17"), QStringLiteral("2\t12\t2\tD1\t5.2\t0"));
    // Asking with false gives only values not handed out before, so the same request repeated is
    // empty. With true both come again.
    EXPECT_EQ(client.DemanarNotesServeiWeb(false), QStringLiteral("1\t12\t2\tE1\t1.5\t0|2\t12\t2\tD1\t5.2\t0|"));
    EXPECT_EQ(client.DemanarNotesServeiWeb(false), QString());
    EXPECT_EQ(client.DemanarNotesServeiWeb(true).count(QLatin1Char('|')), 2);
    const auto sent = peer.requests().back();
    EXPECT_EQ(sent.parameter(QStringLiteral("IncluirEnviadas")), QStringLiteral("true"));

    // Returns the service's plain answer, "0" for success. The functions travel as one text, so
    // "E1,E2" is a single request.
    EXPECT_EQ(client.TancarSessioServeiWeb(3, QStringLiteral("E1,E2")), QStringLiteral("0"));
    EXPECT_EQ(peer.killed(), QStringList{QStringLiteral("C-17 3 E1,E2")});

    client.ContrasenyaServeiWeb = QStringLiteral("wrong");
    // The wrong password is refused and the competition stays, which the successful deletion below
    // depends on. That success also puts the error flag back to 0.
    client.EsborrarCompeticioServeiWeb();
    EXPECT_EQ(client.ErrorServeiWeb, -1);
    client.ContrasenyaServeiWeb = QStringLiteral("pass1");
    client.EsborrarCompeticioServeiWeb();
    EXPECT_EQ(client.ErrorServeiWeb, 0);
    EXPECT_TRUE(peer.competitions().isEmpty());
    EXPECT_TRUE(prompter.asked().isEmpty()); // the deletion leaves its message to the caller
}
