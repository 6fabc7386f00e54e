#include "network/soap_client.h"

#include "common/texts.h"
#include "network/network_texts.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <optional>

namespace kta {

namespace {

QStringView localName(QStringView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

// The SOAP fault's faultstring, or nothing when the reply carries no fault.
std::optional<QString> faultText(const QString& reply)
{
    QXmlStreamReader xml(reply);
    xml.setNamespaceProcessing(false);
    bool inFault = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = localName(xml.name());
        if (name.compare(QLatin1String("Fault"), Qt::CaseInsensitive) == 0)
            inFault = true;
        else if (inFault && name.compare(QLatin1String("faultstring"), Qt::CaseInsensitive) == 0)
            return xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (inFault)
        return QString();
    return std::nullopt;
}

} // namespace

QString XMLRequestVesk::failure(int number, const QString& description)
{
    return QStringLiteral("Error: ") + QString::number(number) + QStringLiteral(" - ") + description;
}

QString XMLRequestVesk::buscarXML(const QString& name, const QString& reply)
{
    QXmlStreamReader xml(reply);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (localName(xml.name()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        return xml.hasError() ? notFound() : text;
    }
    return notFound();
}

QString XMLRequestVesk::PostWebservice(const QString& resultNames, const QString& url, const QString& soapAction,
                                       const QByteArray& envelope) const
{
    const QUrl endpoint(url);
    if (!endpoint.isValid() || endpoint.host().isEmpty())
        return failure(static_cast<int>(QNetworkReply::HostNotFoundError), Texts::get(netText::NoHost));

    QNetworkAccessManager manager;
    QNetworkRequest request(endpoint);
    request.setRawHeader("Content-Type", "text/xml; charset=utf-8");
    request.setRawHeader("SOAPAction", soapAction.toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = manager.post(request, envelope);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (received > replyCap_ || total > replyCap_) {
            tooLarge = true;
            reply->abort();
        }
    });
    timer.start(timeoutMs_);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    QString result;
    if (timedOut) {
        result = failure(static_cast<int>(QNetworkReply::TimeoutError), Texts::get(netText::NoAnswerInTime));
    } else if (tooLarge) {
        result = failure(static_cast<int>(QNetworkReply::UnknownContentError), Texts::get(netText::ReplyTooLarge));
    } else {
        const QString body = QString::fromUtf8(reply->readAll());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (const auto fault = faultText(body)) {
            result = failure(status != 0 ? status : static_cast<int>(reply->error()), *fault);
        } else if (reply->error() != QNetworkReply::NoError) {
            QString description = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            if (status == 0 || description.isEmpty())
                description = reply->errorString();
            result = failure(status != 0 ? status : static_cast<int>(reply->error()), description);
        } else if (status < 200 || status > 299) {
            result = failure(status, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        } else if (!resultNames.isEmpty()) {
            QStringList parts;
            for (const QString& name : resultNames.split(QLatin1Char(',')))
                parts << buscarXML(name.trimmed(), body);
            result = parts.join(QLatin1Char(','));
        }
    }
    return result;
}

} // namespace kta
