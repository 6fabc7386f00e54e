#include "network/web_service.h"

#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "network/network_texts.h"
#include "network/soap_client.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamWriter>
#include <algorithm>

namespace kta {

namespace {

const QString Section = QStringLiteral("WebService");
const QString ServicePath = QStringLiteral("/ws/swquorix/swquorix.asmx");

// The hourglass while a request runs (where there is a screen to show it on).
class WaitCursor {
public:
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            shown_ = true;
        }
    }
    ~WaitCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_ = false;
};

QString without(QString text, const QString& characters)
{
    for (const QChar c : characters)
        text.remove(c);
    return text;
}

const QString RecordBreakers = QStringLiteral("\t|\r\n");
const QString NameBreakers = QStringLiteral("\t|\r\n,&");

} // namespace

// --- Settings ---

WebServiceSettings WebServiceSettings::read()
{
    WebServiceSettings s;
    const QString scheme = Settings::get(Section, QStringLiteral("Scheme")).trimmed().toLower();
    if (scheme == QLatin1String("http"))
        s.scheme = scheme;
    s.host = Settings::get(Section, QStringLiteral("Host")).trimmed();
    s.port = std::clamp(Settings::getInt(Section, QStringLiteral("Port")), 0, 65535);
    const int seconds = Settings::getInt(Section, QStringLiteral("Timeout"));
    if (seconds > 0)
        s.timeoutMs = std::min(seconds, 600) * 1000;
    return s;
}

void WebServiceSettings::write() const
{
    Settings::set(Section, QStringLiteral("Scheme"), scheme);
    Settings::set(Section, QStringLiteral("Host"), host);
    Settings::set(Section, QStringLiteral("Port"), port > 0 ? QString::number(port) : QString());
    Settings::set(Section, QStringLiteral("Timeout"), QString::number(std::max(1, timeoutMs / 1000)));
}

QString WebServiceSettings::endpoint() const
{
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

QString WebServiceSettings::serviceNamespace() const { return QStringLiteral("http://") + host + QLatin1Char('/'); }

// --- Envelope ---

QByteArray soapEnvelope(const QString& serviceNamespace, const QString& operation,
                        const QList<QPair<QString, QString>>& parameters)
{
    static const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    xml.writeNamespace(soap, QStringLiteral("soap"));
    xml.writeStartElement(soap, QStringLiteral("Envelope"));
    xml.writeStartElement(soap, QStringLiteral("Body"));
    // The operation and its parameters stand in the service namespace, declared as the
    // operation's default namespace.
    xml.writeStartElement(operation);
    xml.writeDefaultNamespace(serviceNamespace);
    for (const auto& [name, value] : parameters)
        xml.writeTextElement(name, value);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?> ") + body;
}

// --- Participants record ---

void cleanParticipantRecord(ParticipantRecord& r)
{
    for (QString* field : {&r.num, &r.compId, &r.aparell, &r.ordrepas, &r.categoria, &r.salt, &r.funcio,
                           &r.nomAparell, &r.sub, &r.rot})
        *field = without(*field, RecordBreakers);
    r.nom = without(r.nom, NameBreakers);
    r.club = without(r.club, NameBreakers);
}

QString participantRecordText(const ParticipantRecord& r)
{
    const QStringList fields{r.num,  r.nom,  r.compId, r.aparell,    r.ordrepas, r.categoria,
                             r.club, r.salt, r.funcio, r.nomAparell, r.sub,      r.rot};
    return fields.join(QLatin1Char('\t')) + QLatin1Char('|');
}

QString subdivisionLabel(const std::optional<int>& subdivisio, const QString& rotacio)
{
    if (!subdivisio || *subdivisio == 0)
        return {};
    const QString number = QString::number(*subdivisio);
    if (!rotacio.trimmed().isEmpty())
        return number + QStringLiteral("ª Sub");
    return number + QStringLiteral("ª ") + Texts::get(netText::Subdivision);
}

QString rotationLabel(const QString& rotacio, const QString& subLabel)
{
    const QString rot = rotacio.trimmed();
    if (rot.isEmpty())
        return {};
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
    default: return {};
    }
}

// --- Score records ---

ScoreRecords parseScoreRecords(const QString& result)
{
    ScoreRecords out;
    if (!result.contains(QLatin1Char('|')))
        return out;
    static const QRegularExpression whole(QStringLiteral("^-?\\d{1,15}$"));
    static const QRegularExpression number(QStringLiteral("^\\d{1,15}$"));
    static const QRegularExpression apparatus(QStringLiteral("^[1-4]$"));
    static const QRegularExpression value(QStringLiteral("^(-1|\\d{1,6}(\\.\\d{1,6})?)$"));
    static const QRegularExpression eJudge(QStringLiteral("^E([1-6])$"));

    QStringList pieces = result.split(QLatin1Char('|'));
    pieces.removeLast(); // the text after the last "|"
    for (const QString& piece : pieces) {
        const QString text = piece.trimmed();
        if (text.isEmpty())
            continue;
        const QStringList f = text.split(QLatin1Char('\t'));
        auto refuse = [&](int reason) { out.refused.push_back({text, reason}); };
        if (f.size() != 6) {
            refuse(netText::NotSixFields);
            continue;
        }
        QStringList t;
        for (const QString& field : f)
            t << field.trimmed();
        if (!whole.match(t[0]).hasMatch()) {
            refuse(netText::BadIdentifier);
            continue;
        }
        if (!number.match(t[1]).hasMatch()) {
            refuse(netText::BadNumber);
            continue;
        }
        if (!apparatus.match(t[2]).hasMatch()) {
            refuse(netText::BadApparatus);
            continue;
        }
        if (!value.match(t[4]).hasMatch()) {
            refuse(netText::BadValue);
            continue;
        }
        if (!whole.match(t[5]).hasMatch()) {
            refuse(netText::BadVault);
            continue;
        }
        ScoreRecord r;
        r.id = t[0].toLongLong();
        r.num = t[1].toLongLong();
        r.aparell = t[2].toInt();
        r.funcio = t[3];
        r.valor = t[4];
        r.salt = t[5].toLongLong() == 2 ? 2 : (t[5].toLongLong() == 1 ? 1 : 0);
        r.text = text;
        if (r.funcio == QLatin1String("D1")) {
            r.function = ScoreRecord::Function::D1;
        } else if (r.funcio == QLatin1String("P")) {
            r.function = ScoreRecord::Function::P;
        } else if (r.funcio == QLatin1String("Elem")) {
            r.function = ScoreRecord::Function::Elem;
        } else if (const auto m = eJudge.match(r.funcio); m.hasMatch()) {
            r.function = ScoreRecord::Function::E;
            r.judge = m.captured(1).toInt();
        }
        out.records.push_back(r);
    }
    return out;
}

// --- The client ---

WebServiceClient::WebServiceClient(WebServiceSettings settings) : settings_(std::move(settings)) {}

QString WebServiceClient::post(const QString& operation, const QList<QPair<QString, QString>>& parameters)
{
    const QString ns = settings_.serviceNamespace();
    const XMLRequestVesk request(settings_.timeoutMs);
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
    ErrorServeiWeb = 0;
    QString result;
    {
        WaitCursor wait;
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
        WaitCursor wait;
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
    cleanParticipantRecord(record);
    BufferParticipants.Append(participantRecordText(record));
}

QList<QPair<QString, QString>> WebServiceClient::notesParameters(bool all) const
{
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
    auto* call = new SoapCall(settings_.timeoutMs, XMLRequestVesk::DefaultReplyCap, owner);
    call->start(operation + QStringLiteral("Result"), settings_.endpoint(), ns + operation,
                soapEnvelope(ns, operation, notesParameters(all)));
    return call;
}

QString WebServiceClient::TancarSessioServeiWeb(int aparell, const QString& funcions)
{
    return post(QStringLiteral("KillSession"), {{QStringLiteral("compId"), IdCompeticio},
                                                 {QStringLiteral("compApar"), QString::number(aparell)},
                                                 {QStringLiteral("compFuncions"), funcions}});
}

void WebServiceClient::EsborrarCompeticioServeiWeb()
{
    QString result;
    {
        WaitCursor wait;
        result = post(QStringLiteral("DeleteCompeticion"), {{QStringLiteral("compId"), IdCompeticio},
                                                             {QStringLiteral("compPass"), ContrasenyaServeiWeb}});
    }
    ErrorServeiWeb = succeeded(result) ? 0 : -1;
}

} // namespace kta
