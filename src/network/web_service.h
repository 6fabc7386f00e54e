#pragma once
// The organizer's side of the tablets' web service, without a window: the five operations
// (open a competition, send the participants, fetch the judges' values, disconnect tablets,
// delete the competition), the participants record and the strict reader of the score
// record. Messages go through the current prompter.
//
// Where the service is lives in the settings ("WebService": "Scheme", "Host", "Port",
// "Timeout" in seconds), never in the program: https unless http is chosen, so that the
// competition's password travels in clear only when the user chose it.

#include "network/string_builder.h"

#include <QByteArray>
#include <QObject>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

namespace kta {

class SoapCall;

struct WebServiceSettings {
    QString scheme = QStringLiteral("https");
    QString host;
    int port = 0;          // 0: the scheme's own
    int timeoutMs = 30000; // no reply within this time is a failure

    static WebServiceSettings read();
    void write() const;

    // scheme://host[:port]/ws/swquorix/swquorix.asmx
    QString endpoint() const;
    // "http://" + host + "/": the service namespace, also the stem of every SOAP action.
    QString serviceNamespace() const;
};

// One SOAP 1.1 request: the XML declaration, the envelope and body, the operation element in
// the service namespace, and its parameters in order. Every value is escaped by the writer.
QByteArray soapEnvelope(const QString& serviceNamespace, const QString& operation,
                        const QList<QPair<QString, QString>>& parameters);

// One record of the participants list: twelve fields, each ended by a tab, the last by "|".
struct ParticipantRecord {
    QString num;        // Rot Num ("0" when empty)
    QString nom;        // Rot Nom
    QString compId;     // the competition identifier
    QString aparell;    // 1 to 4
    QString ordrepas;
    QString categoria;
    QString club;
    QString salt;       // 0 single exercise, 1 and 2 the vaults of a gymnast with two vaults
    QString funcio;     // "D1", "E1" to "E6", "P"
    QString nomAparell; // the apparatus's name in the current language
    QString sub;        // subdivisionLabel
    QString rot;        // rotationLabel
};

// Every text field loses tab, "|", CR and LF; the name and the club also lose "," and "&".
void cleanParticipantRecord(ParticipantRecord& record);
// The record as it is sent (the fields are taken as they stand).
QString participantRecordText(const ParticipantRecord& record);

// "" for no subdivision (empty or 0); "2ª Sub" when a rotation follows; "2ª Subdivisió" (in
// the current language) when none does.
QString subdivisionLabel(const std::optional<int>& subdivisio, const QString& rotacio);
// "" for no rotation; "3ª Rot" after a subdivision label, "3ª Rotació" without one.
QString rotationLabel(const QString& rotacio, const QString& subLabel);
// The apparatus's name (1 vault ... 4 floor) in the current language.
QString apparatusName(int aparell);

// One value typed on a tablet, as GetNotas gives it.
struct ScoreRecord {
    enum class Function { D1, E, P, Elem, Other };
    qint64 id = 0;
    qint64 num = 0;
    int aparell = 0;
    QString funcio;  // as sent
    Function function = Function::Other;
    int judge = 0;   // 1 to 6 for "E1" to "E6"
    QString valor;   // "-1" or digits with an optional "." and decimals
    int salt = 0;    // 2 for the second vault
    QString text;    // the record as received

    bool secondVault() const { return salt == 2; }
    bool notScored() const { return valor == QLatin1String("-1"); }
};

struct RefusedRecord {
    QString text;
    int reason = 0; // the number of the text that says why
};

struct ScoreRecords {
    std::vector<ScoreRecord> records;
    std::vector<RefusedRecord> refused;
};

// Reads a GetNotas result: records ended by "|", six tab-separated fields (identifier,
// number, apparatus 1 to 4 and vault whole numbers; a function; the value "-1" or a decimal
// with "."). A text without "|", and the failure text of a request, hold none; a bad record
// comes back with its reason and the others are read. A function other than "D1", "E1" to
// "E6", "P" and "Elem" is read as Other.
ScoreRecords parseScoreRecords(const QString& result);

// The organizer's client of the web service.
class WebServiceClient {
public:
    explicit WebServiceClient(WebServiceSettings settings = WebServiceSettings::read());

    const WebServiceSettings& settings() const { return settings_; }
    void setSettings(const WebServiceSettings& settings) { settings_ = settings; }

    // The open competition as the service knows it.
    QString IdCompeticio;
    QString TitolCompeticio;
    QString ContrasenyaServeiWeb;
    // 0 after a successful SetCompeticion, SetParticipantes or DeleteCompeticion, -1 after
    // a failed one.
    int ErrorServeiWeb = 0;
    // The participants list being assembled.
    cStringBuilder BufferParticipants;

    // SetCompeticion; a failure is shown (text 1060) and sets ErrorServeiWeb to -1.
    void OBRIRBBDDSERVIDORWEB();
    // SetParticipantes with the whole buffer; a failure is shown (text 1062).
    void EXPORTARDADESASERVICEWEB();
    // Cleans the record (the caller's copy too) and appends it to the buffer.
    void CARREGARDADESAPERSERVICEWEB(ParticipantRecord& record);
    // GetNotas: every value again when all is set, else those not yet delivered. The result
    // text as the request gives it (records, "N/A" or a failure text); nothing is shown.
    QString DemanarNotesServeiWeb(bool all);
    // The same request without waiting: the call, owned by owner, says its result text when it
    // comes (see SoapCall).
    SoapCall* fetchNotes(bool all, QObject* owner);
    // KillSession for an apparatus 1 to 4 and a functions text; nothing is shown.
    QString TancarSessioServeiWeb(int aparell, const QString& funcions);
    // DeleteCompeticion; sets ErrorServeiWeb and leaves the message to the caller.
    void EsborrarCompeticioServeiWeb();

    // The result of the last request (for the caller's message).
    const QString& lastResult() const { return lastResult_; }
    // The failure message of a request: text, " :", the result, and the advice to check the
    // connection; titled "Servei Web" unless a title is given.
    static void showFailure(int text, const QString& result, const QString& title = QString());
    // A result that counts as success.
    static bool succeeded(const QString& result) { return result.startsWith(QLatin1Char('0')); }

private:
    QString post(const QString& operation, const QList<QPair<QString, QString>>& parameters);
    QList<QPair<QString, QString>> notesParameters(bool all) const;

    WebServiceSettings settings_;
    QString lastResult_;
};

} // namespace kta
