/*
 * Talks to the competition's web service: it builds the SOAP requests, writes the participants
 * records and reads the score records that come back. The client's calls go through post(), which
 * wraps the parameters in an envelope and keeps the answer in lastResult_, except fetchNotes,
 * which hands back a started SoapCall. Participants gather in BufferParticipants through
 * CARREGARDADESAPERSERVICEWEB and leave together with EXPORTARDADESASERVICEWEB. ErrorServeiWeb
 * carries the outcome of opening, exporting and deleting from one call to the next, 0 for success
 * and -1 for failure. Score answers are checked field by field in parseScoreRecords, which sorts
 * them into records and refusals.
 */
#include "network/web_service.h"

#include "common/busy_cursor.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "network/network_texts.h"
#include "network/soap_client.h"

#include <QUrl>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>

namespace kta {

namespace {

const QString Section = QStringLiteral("WebService");
const QString ServicePath = QStringLiteral("/ws/swquorix/swquorix.asmx");

// Removes each character of the set wherever it stands, without putting a blank in its place:
// "A,B" becomes "AB" when the comma is in the set.
QString without(QString text, const QString& characters)
{
    for (const QChar c : characters)
        text.remove(c);
    return text;
}

// The tab separates the fields of a participants record and "|" ends it, so either one inside a
// value would shift the fields or split the record. Names and clubs also lose commas and
// ampersands.
const QString RecordBreakers = QStringLiteral("\t|\r\n");
const QString NameBreakers = QStringLiteral("\t|\r\n,&");

} // namespace

// --- Settings ---

WebServiceSettings WebServiceSettings::read()
{
    WebServiceSettings s;
    const QString scheme = Settings::get(Section, QStringLiteral("Scheme")).trimmed().toLower();
    // Any other text, an empty one included, leaves the scheme that the structure starts with.
    if (scheme == QLatin1String("http"))
        s.scheme = scheme;
    s.host = Settings::get(Section, QStringLiteral("Host")).trimmed();
    // 0 stands for no port of its own, which endpoint() then leaves out; 70000 becomes 65535.
    s.port = std::clamp(Settings::getInt(Section, QStringLiteral("Port")), 0, 65535);
    const int seconds = Settings::getInt(Section, QStringLiteral("Timeout"));
    // Zero or a negative number keeps the starting timeout. The limit is applied before the
    // multiplication, so a huge setting cannot overflow: 900 seconds become 600, that is 600000
    // ms.
    if (seconds > 0)
        s.timeoutMs = std::min(seconds, 600) * 1000;
    return s;
}

void WebServiceSettings::write() const
{
    Settings::set(Section, QStringLiteral("Scheme"), scheme);
    Settings::set(Section, QStringLiteral("Host"), host);
    Settings::set(Section, QStringLiteral("Port"), port > 0 ? QString::number(port) : QString());
    // Stored in whole seconds, so 2500 ms is written as 2. The minimum of 1 matters because read()
    // takes 0 as not set.
    Settings::set(Section, QStringLiteral("Timeout"), QString::number(std::max(1, timeoutMs / 1000)));
}

QString WebServiceSettings::endpoint() const
{
    // Without a host there is no address, and the empty text is what the request then receives.
    if (host.isEmpty())
        return {};
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    if (port > 0)
        url.setPort(port);
    url.setPath(ServicePath);
    return url.toString();
}

// An XML namespace is an identifier, not the address called, so it stays "http" and carries no
// port whatever the scheme and port of endpoint(). The operation's name is appended to it for the
// request's action.
QString WebServiceSettings::serviceNamespace() const { return QStringLiteral("http://") + host + QLatin1Char('/'); }

// --- Envelope ---

QByteArray soapEnvelope(const QString& serviceNamespace, const QString& operation,
                        const QList<QPair<QString, QString>>& parameters)
{
    static const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    QByteArray body;
    QXmlStreamWriter xml(&body);
    // Declared before the first element is opened, so that the writer puts these prefixes on
    // Envelope.
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    xml.writeNamespace(soap, QStringLiteral("soap"));
    xml.writeStartElement(soap, QStringLiteral("Envelope"));
    xml.writeStartElement(soap, QStringLiteral("Body"));
    // The operation and its parameters stand in the service namespace, declared as the
    // operation's default namespace.
    xml.writeStartElement(operation);
    // Must follow the operation's start tag directly, while it can still take a declaration; the
    // parameters written next then inherit the namespace.
    xml.writeDefaultNamespace(serviceNamespace);
    // The writer escapes markup characters in the values, so a "&" or "<" in a title or password
    // needs no preparation by the caller. The parameters keep the order given.
    for (const auto& [name, value] : parameters)
        xml.writeTextElement(name, value);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    // The declaration is put in front by hand because the writer was not asked to start a
    // document.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?> ") + body;
}

// --- Participants record ---

void cleanParticipantRecord(ParticipantRecord& r)
{
    // Changes the record itself, so the caller's copy is the cleaned one afterwards.
    for (QString* field : {&r.num, &r.compId, &r.aparell, &r.ordrepas, &r.categoria, &r.salt, &r.funcio,
                           &r.nomAparell, &r.sub, &r.rot})
        *field = without(*field, RecordBreakers);
    r.nom = without(r.nom, NameBreakers);
    r.club = without(r.club, NameBreakers);
}

QString participantRecordText(const ParticipantRecord& r)
{
    // The service gets no field names, so the position gives each value its meaning: the order
    // must stay, and an empty field still keeps its tab. The values must have been through
    // cleanParticipantRecord first.
    const QStringList fields{r.num,  r.nom,  r.compId, r.aparell,    r.ordrepas, r.categoria,
                             r.club, r.salt, r.funcio, r.nomAparell, r.sub,      r.rot};
    return fields.join(QLatin1Char('\t')) + QLatin1Char('|');
}

QString subdivisionLabel(const std::optional<int>& subdivisio, const QString& rotacio)
{
    if (!subdivisio || *subdivisio == 0)
        return {};
    const QString number = QString::number(*subdivisio);
    // The short wording leaves room for the rotation shown with it: subdivision 2 gives "2ª Sub"
    // with a rotation, and "2ª " with the full word without one.
    if (!rotacio.trimmed().isEmpty())
        return number + QStringLiteral("ª Sub");
    return number + QStringLiteral("ª ") + Texts::get(netText::Subdivision);
}

QString rotationLabel(const QString& rotacio, const QString& subLabel)
{
    const QString rot = rotacio.trimmed();
    if (rot.isEmpty())
        return {};
    // Mirrors subdivisionLabel: short beside a subdivision, the full word when the rotation stands
    // alone. The label passed in must be the finished one, empty when there is no subdivision.
    if (!subLabel.isEmpty())
        return rot + QStringLiteral("ª Rot");
    return rot + QStringLiteral("ª ") + Texts::get(netText::Rotation);
}

QString apparatusName(int aparell)
{
    switch (aparell) {
    case 1: return Texts::get(netText::Vault);
    case 2: return Texts::get(netText::Bars);
    case 3: return Texts::get(netText::Beam);
    case 4: return Texts::get(netText::Floor);
    // An apparatus outside 1 to 4 has an empty name, not an error.
    default: return {};
    }
}

// --- Score records ---

namespace {

// Checks of the record's fields, on ASCII digits only (a digit of another script is no number
// the service sends).
bool digitsOnly(QStringView s, qsizetype atLeast, qsizetype atMost)
{
    // The upper limit also protects the conversions made later: 15 digits fit easily in 64 bits.
    if (s.size() < atLeast || s.size() > atMost)
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// An optional minus and 1 to 15 digits.
bool wholeField(QStringView s) { return digitsOnly(s.startsWith(QLatin1Char('-')) ? s.mid(1) : s, 1, 15); }

// "-1", or 1 to 6 digits with an optional point and 1 to 6 decimals.
bool valueField(QStringView s)
{
    // The one negative value accepted; "-2" and "-1.0" are refused.
    if (s == QLatin1String("-1"))
        return true;
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    if (point < 0)
        return digitsOnly(s, 1, 6);
    // Digits are needed on both sides of the point: "9.350" passes, while "9." and ".5" do not. A
    // second point fails too, as it falls among the decimals.
    return digitsOnly(s.left(point), 1, 6) && digitsOnly(s.mid(point + 1), 1, 6);
}

} // namespace

ScoreRecords parseScoreRecords(const QString& result)
{
    ScoreRecords out;
    // A request that failed holds no values, whatever its text: a fault's own words, which the
    // failure text carries, may hold "|".
    if (XMLRequestVesk::isFailure(result))
        return out;
    // The text after the last "|" is no record.
    const qsizetype end = result.lastIndexOf(QLatin1Char('|'));
    // An answer without any "|" yields neither records nor refusals.
    if (end < 0)
        return out;
    // Read in place, piece by piece: an answer of many records costs no copy of each piece.
    const QStringView all = QStringView(result).left(end);
    out.records.reserve(static_cast<size_t>(all.count(QLatin1Char('|')) + 1));
    qsizetype from = 0;
    // The bound includes the end position, and a last piece without its own "|" runs to the end of
    // the text. After it, from stands one past the end and the loop stops.
    while (from <= all.size()) {
        qsizetype bar = all.indexOf(QLatin1Char('|'), from);
        if (bar < 0)
            bar = all.size();
        // The views point into result, so whatever outlives this function is copied with
        // toString(). Trimming also takes tabs off both ends, so a piece whose first or last field
        // is empty counts fewer fields and is refused.
        const QStringView piece = all.mid(from, bar - from).trimmed();
        from = bar + 1;
        if (piece.isEmpty())
            continue;
        std::array<QStringView, 6> t;
        qsizetype fields = 0;
        qsizetype at = 0;
        // Counting stops at seven, which is enough to know that the piece does not have six
        // fields; the seventh is counted but not stored.
        while (fields < 7) {
            const qsizetype tab = piece.indexOf(QLatin1Char('\t'), at);
            const QStringView field = piece.mid(at, (tab < 0 ? piece.size() : tab) - at).trimmed();
            if (fields < 6)
                t[static_cast<size_t>(fields)] = field;
            ++fields;
            if (tab < 0)
                break;
            at = tab + 1;
        }
        // Keeps the piece's text with the first reason found; each check below skips the rest, so
        // a piece is refused once at most.
        auto refuse = [&](int reason) { out.refused.push_back({piece.toString(), reason}); };
        if (fields != 6) {
            refuse(netText::NotSixFields);
            continue;
        }
        if (!wholeField(t[0])) {
            refuse(netText::BadIdentifier);
            continue;
        }
        if (!digitsOnly(t[1], 1, 15)) {
            refuse(netText::BadNumber);
            continue;
        }
        if (t[2].size() != 1 || t[2][0] < QLatin1Char('1') || t[2][0] > QLatin1Char('4')) {
            refuse(netText::BadApparatus);
            continue;
        }
        if (!valueField(t[4])) {
            refuse(netText::BadValue);
            continue;
        }
        if (!wholeField(t[5])) {
            refuse(netText::BadVault);
            continue;
        }
        ScoreRecord r;
        r.id = t[0].toLongLong();
        r.num = t[1].toLongLong();
        // The check above left a single digit from 1 to 4, so subtracting '0' gives the number.
        r.aparell = t[2][0].unicode() - '0';
        r.funcio = t[3].toString();
        r.valor = t[4].toString();
        const qint64 salt = t[5].toLongLong();
        // A whole number other than 1 or 2 is not refused but read as 0: "3" and "-1" both give 0.
        r.salt = salt == 2 ? 2 : (salt == 1 ? 1 : 0);
        r.text = piece.toString();
        const QStringView f = t[3];
        // The function's text was not checked above. An unknown one, such as "E7", still makes a
        // record, with its text in funcio and function left at its starting value; "E4" gives E
        // with judge 4.
        if (f == QLatin1String("D1")) {
            r.function = ScoreRecord::Function::D1;
        } else if (f == QLatin1String("P")) {
            r.function = ScoreRecord::Function::P;
        } else if (f == QLatin1String("Elem")) {
            r.function = ScoreRecord::Function::Elem;
        } else if (f.size() == 2 && f[0] == QLatin1Char('E') && f[1] >= QLatin1Char('1') && f[1] <= QLatin1Char('6')) {
            r.function = ScoreRecord::Function::E;
            r.judge = f[1].unicode() - '0';
        }
        out.records.push_back(std::move(r));
    }
    return out;
}

// --- The client ---

WebServiceClient::WebServiceClient(WebServiceSettings settings) : settings_(std::move(settings)) {}

QString WebServiceClient::post(const QString& operation, const QList<QPair<QString, QString>>& parameters)
{
    const QString ns = settings_.serviceNamespace();
    const XMLRequestVesk request(settings_.timeoutMs);
    // The answer is looked for under the operation's name plus "Result": SetCompeticion is read
    // from SetCompeticionResult. Each call replaces the previous lastResult_.
    lastResult_ = request.PostWebservice(operation + QStringLiteral("Result"), settings_.endpoint(), ns + operation,
                                         soapEnvelope(ns, operation, parameters));
    return lastResult_;
}

void WebServiceClient::showFailure(int text, const QString& result, const QString& title)
{
    Prompter::current().error(title.isEmpty() ? Texts::get(netText::WebService) : title,
                              Texts::get(text) + QStringLiteral(" :") + result + QStringLiteral("\t\n\n") +
                                  Texts::get(netText::CheckInternet).toUpper());
}

void WebServiceClient::OBRIRBBDDSERVIDORWEB()
{
    // Clears an earlier failure, which would otherwise keep exportParticipants from running.
    ErrorServeiWeb = 0;
    QString result;
    {
        // The inner block ends the busy cursor's life before a failure message can be shown.
        const BusyCursor wait;
        result = post(QStringLiteral("SetCompeticion"), {{QStringLiteral("compId"), IdCompeticio},
                                                          {QStringLiteral("compNom"), TitolCompeticio},
                                                          {QStringLiteral("compEspec"), QStringLiteral("KTA")},
                                                          {QStringLiteral("compPass"), ContrasenyaServeiWeb}});
    }
    if (!succeeded(result)) {
        showFailure(netText::CannotOpenCompetition, result);
        ErrorServeiWeb = -1;
    }
}

void WebServiceClient::EXPORTARDADESASERVICEWEB()
{
    QString result;
    {
        const BusyCursor wait;
        // Sends whatever the buffer holds and leaves it filled; exportParticipants empties it
        // before the next export.
        result = post(QStringLiteral("SetParticipantes"), {{QStringLiteral("compId"), IdCompeticio},
                                                            {QStringLiteral("Participantes"), BufferParticipants.ToString()}});
    }
    if (succeeded(result)) {
        ErrorServeiWeb = 0;
    } else {
        ErrorServeiWeb = -1;
        showFailure(netText::ExportFailed, result);
    }
}

void WebServiceClient::CARREGARDADESAPERSERVICEWEB(ParticipantRecord& record)
{
    // Cleaning has to come before the text is built, since the separators are added there and must
    // survive.
    cleanParticipantRecord(record);
    BufferParticipants.Append(participantRecordText(record));
}

QList<QPair<QString, QString>> WebServiceClient::notesParameters(bool all) const
{
    // Shared by DemanarNotesServeiWeb and fetchNotes, so that both ways of asking send the same
    // request.
    return {{QStringLiteral("compId"), IdCompeticio},
            {QStringLiteral("IncluirEnviadas"), all ? QStringLiteral("true") : QStringLiteral("false")}};
}

QString WebServiceClient::DemanarNotesServeiWeb(bool all)
{
    return post(QStringLiteral("GetNotas"), notesParameters(all));
}

SoapCall* WebServiceClient::fetchNotes(bool all, QObject* owner)
{
    const QString operation = QStringLiteral("GetNotas");
    const QString ns = settings_.serviceNamespace();
    // The caller gets the call already started and takes the answer from it; this path sets
    // neither lastResult_ nor ErrorServeiWeb.
    auto* call = new SoapCall(settings_.timeoutMs, XMLRequestVesk::DefaultReplyCap, owner);
    call->start(operation + QStringLiteral("Result"), settings_.endpoint(), ns + operation,
                soapEnvelope(ns, operation, notesParameters(all)));
    return call;
}

QString WebServiceClient::TancarSessioServeiWeb(int aparell, const QString& funcions)
{
    // Shows no message and leaves ErrorServeiWeb alone, so that disconnectTablets can judge each
    // answer and go through its list.
    return post(QStringLiteral("KillSession"), {{QStringLiteral("compId"), IdCompeticio},
                                                 {QStringLiteral("compApar"), QString::number(aparell)},
                                                 {QStringLiteral("compFuncions"), funcions}});
}

void WebServiceClient::EsborrarCompeticioServeiWeb()
{
    QString result;
    {
        const BusyCursor wait;
        result = post(QStringLiteral("DeleteCompeticion"), {{QStringLiteral("compId"), IdCompeticio},
                                                             {QStringLiteral("compPass"), ContrasenyaServeiWeb}});
    }
    // The failure is reported through the flag alone, without a message; a success also clears a
    // failure left by an earlier call.
    ErrorServeiWeb = succeeded(result) ? 0 : -1;
}

} // namespace kta
