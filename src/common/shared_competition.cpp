#include "common/shared_competition.h"

#include "common/account.h"
#include "common/common_texts.h"
#include "common/prompter.h"
#include "common/server_copy.h"
#include "common/settings.h"
#include "common/texts.h"

#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <map>

namespace kta {

namespace {

const QString Section = QStringLiteral("LlistatCompe");

QString t(int number) { return Texts::get(number); }

QString title() { return t(ctext::Control); }

QString thisComputer() { return QSysInfo::machineHostName().trimmed().toUpper(); }

QString thisLogin() { return accountLogin().toUpper(); }

// The server refused the login for want of the right password (libpq's own words, which the
// server does not translate for a refused login).
bool wantsPassword(const DbError& e)
{
    const QString text = e.message();
    return text.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("authentication"), Qt::CaseInsensitive);
}

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

// The engine code that marks the server's password not given (no engine uses it).
constexpr int NoPasswordCode = -88400;

} // namespace

SharedServerSettings SharedServerSettings::read()
{
    SharedServerSettings s;
    s.address.host = Settings::get(Section, QStringLiteral("ServidorHost"));
    s.address.port = Settings::getInt(Section, QStringLiteral("ServidorPort"));
    s.address.database = Settings::get(Section, QStringLiteral("ServidorBase"));
    s.address.user = Settings::get(Section, QStringLiteral("ServidorUsuari"));
    s.address.application = serverApplicationName(thisComputer(), thisLogin());
    s.on = Settings::getInt(Section, QStringLiteral("ServidorCompartit")) == 1;
    return s;
}

void SharedServerSettings::write() const
{
    Settings::set(Section, QStringLiteral("ServidorHost"), address.host.trimmed());
    Settings::set(Section, QStringLiteral("ServidorPort"), address.port > 0 ? QString::number(address.port) : QString());
    Settings::set(Section, QStringLiteral("ServidorBase"), address.database.trimmed());
    Settings::set(Section, QStringLiteral("ServidorUsuari"), address.user.trimmed());
    Settings::set(Section, QStringLiteral("ServidorCompartit"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString serverApplicationName(const QString& computer, const QString& login)
{
    return QStringLiteral("quorix/") + computer + QLatin1Char('/') + login;
}

QString serverPlace(const ServerAddress& address)
{
    const QString host = address.host.trimmed();
    return (host.isEmpty() ? QStringLiteral("localhost") : host) +
           (address.port > 0 ? QLatin1Char(':') + QString::number(address.port) : QString());
}

namespace {

// The password this run was given for a server and user: asked once, kept in this process's
// memory only (never in the settings, never in a log) and forgotten when the server refuses it.
struct RememberedPassword {
    QString key;
    QString password;
};

RememberedPassword& remembered()
{
    static RememberedPassword r;
    return r;
}

QString passwordKey(const ServerAddress& a)
{
    return a.host + QLatin1Char('\n') + QString::number(a.port) + QLatin1Char('\n') + a.database +
           QLatin1Char('\n') + a.user;
}

void wipe(QString& text)
{
    text.fill(QLatin1Char(' '));
    text.clear();
}

} // namespace

void forgetServerPassword()
{
    wipe(remembered().password);
    remembered().key.clear();
}

std::unique_ptr<Database> connectSharedServer(const ServerAddress& address, const QString& file, bool prepare)
{
    const QString key = passwordKey(address);
    RememberedPassword& kept = remembered();
    if (kept.key != key)
        forgetServerPassword();
    bool refused = false;
    // A connection lost later (the server restarted) connects again with the password this run
    // holds then for that server, never one kept by the connection.
    const auto keptFor = [key] { return remembered().key == key ? remembered().password : QString(); };
    try {
        // The password this run was given, else the server's own ways (its password file, this
        // computer's login).
        auto db = Database::openServer(address, kept.password, file, prepare);
        db->setReconnectPassword(keptFor);
        return db;
    } catch (const DbError& e) {
        if (e.kind() != DbErrorKind::NotFound || !wantsPassword(e))
            throw;
        refused = !kept.password.isEmpty();
        forgetServerPassword();
    }
    const QString user = address.user.isEmpty() ? thisLogin().toLower() : address.user;
    for (int attempt = 1;; ++attempt) {
        const QString question = t(ctext::ServerPassword).arg(user, serverPlace(address));
        std::optional<QString> password =
            Prompter::current().secret(title(), refused ? Texts::join({t(ctext::PasswordRefused), question}) : question);
        if (!password)
            return nullptr;
        try {
            auto db = Database::openServer(address, *password, file, prepare);
            kept.key = key;
            kept.password = *password;
            wipe(*password);
            db->setReconnectPassword(keptFor);
            return db;
        } catch (const DbError& e) {
            wipe(*password);
            if (attempt >= 3 || e.kind() != DbErrorKind::NotFound || !wantsPassword(e))
                throw;
            refused = true;
        }
    }
}

SharedOrigin sharedOrigin(Database& server)
{
    SharedOrigin out;
    const auto rows = server.select(QStringLiteral("SELECT file, since FROM ") + serverOriginTable() +
                                    QStringLiteral(" ORDER BY since DESC LIMIT 1"));
    if (!rows.empty()) {
        out.file = rows.front()[0].toString();
        out.since = rows.front()[1].toDateTime();
    }
    return out;
}

std::vector<ServerConnection> serverConnections(Database& server, int heardWithin)
{
    std::map<QString, ServerConnection> byComputer;
    for (const Row& r : server.select(
             QStringLiteral("SELECT application_name, backend_start, coalesce(state_change, backend_start), now() "
                            "FROM pg_stat_activity WHERE datname = current_database() AND application_name "
                            "LIKE 'quorix/%' ORDER BY application_name"))) {
        // "quorix/<computer>/<login>", and "/<seconds>" once its organizer has beaten.
        const QStringList parts = r[0].toString().split(QLatin1Char('/'));
        bool told = false;
        int interval = parts.size() > 3 ? parts.at(3).toInt(&told) : 0;
        if (!told || interval < 0)
            interval = 0;
        const QDateTime since = r[1].toDateTime();
        const QDateTime heard = r[2].toDateTime();
        const QDateTime now = r[3].toDateTime();
        // Each connection within three of its own computer's intervals (the lister's when it
        // tells none: another version of the program, a window's own connection).
        const qint64 within = interval > 0 ? 3LL * interval : heardWithin;
        if (heardWithin > 0 && heard.isValid() && now.isValid() && heard.secsTo(now) > within)
            continue;
        const QString computer = parts.value(1);
        auto it = byComputer.find(computer);
        if (it == byComputer.end()) {
            ServerConnection c;
            c.computer = computer;
            c.login = parts.value(2);
            c.since = since;
            c.heard = heard;
            c.interval = interval;
            byComputer.emplace(computer, c);
            continue;
        }
        // Another connection of the same computer (another window, another login): its oldest
        // start, its latest statement and its organizer's interval count.
        ServerConnection& c = it->second;
        if (since.isValid() && (!c.since.isValid() || since < c.since))
            c.since = since;
        if (heard.isValid() && (!c.heard.isValid() || heard > c.heard))
            c.heard = heard;
        c.interval = std::max(c.interval, interval);
    }
    std::vector<ServerConnection> out;
    out.reserve(byComputer.size());
    for (auto& [computer, c] : byComputer)
        out.push_back(c);
    return out;
}

void beatOnServer(Database& server, int intervalSeconds)
{
    // The name the server holds for this connection (the one it was opened with, as the server
    // keeps it) with this beat's interval in place of the last one's.
    const QString held = server.scalar(QStringLiteral("SELECT current_setting('application_name')")).toString();
    if (!held.startsWith(QLatin1String("quorix/")) || intervalSeconds <= 0)
        return;
    const QString suffix = QLatin1Char('/') + QString::number(intervalSeconds);
    QStringList parts = held.split(QLatin1Char('/')).mid(0, 3);
    while (parts.size() < 3) // a name cut short when the connection was opened
        parts << QString();
    // The server keeps 63 characters of a name: the interval goes whole at its end, the login
    // and then the computer give way.
    qsizetype over = parts.join(QLatin1Char('/')).size() + suffix.size() - 63;
    for (int i = 2; i >= 1 && over > 0; --i) {
        const qsizetype cut = std::min(over, parts[i].size());
        parts[i].chop(cut);
        over -= cut;
    }
    const QString name = parts.join(QLatin1Char('/')) + suffix;
    if (name != held)
        server.scalar(QStringLiteral("SELECT set_config('application_name', ?, false)"), {name});
}

namespace {

std::unique_ptr<Database> connectOrSay(const SharedServerSettings& settings, const QString& filePath, bool prepare)
{
    if (!settings.complete()) {
        Prompter::current().warning(title(), t(ctext::GiveServer));
        return nullptr;
    }
    try {
        return connectSharedServer(settings.address, filePath, prepare);
    } catch (const DbError& e) {
        Prompter::current().error(title(), Texts::join({t(ctext::ServerUnreachable), e.message()}));
        return nullptr;
    }
}

} // namespace

bool startSharedCompetition(Database& file, const QString& filePath, const SharedServerSettings& settings)
{
    if (file.onServer())
        return false;
    auto server = connectOrSay(settings, filePath, true);
    if (!server)
        return false;
    const QString name = fileName(filePath);
    try {
        const SharedOrigin held = sharedOrigin(*server);
        if (held.file == name) {
            // This competition is shared there already (another computer shared it, or this one
            // before): what the computers validated there since is only there, and this file
            // is older. Working on it there loses nothing; replacing it asks again.
            QString question = t(ctext::AlreadyShared)
                                   .arg(name, held.since.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
            QStringList others;
            for (const ServerConnection& c : serverConnections(*server))
                if (QStringLiteral("quorix/") + c.computer + QLatin1Char('/') + c.login != settings.address.application)
                    others << c.computer + QStringLiteral(" (") + c.login + QLatin1Char(')');
            if (!others.isEmpty())
                question += QLatin1Char(' ') + t(ctext::StillConnected) + QLatin1Char(' ') + others.join(QStringLiteral(", "));
            question = Texts::join({question, QStringList{t(ctext::AlreadySharedJoin), t(ctext::AlreadySharedReplace),
                                                          t(ctext::AlreadySharedCancel)}
                                                  .join(QLatin1Char('\n'))});
            const Answer a = Prompter::current().yesNoCancel(title(), question, Answer::Yes);
            if (a == Answer::Yes) {
                SharedServerSettings on = settings;
                on.on = true;
                on.write();
                Prompter::current().information(title(), t(ctext::SharedStarted));
                return true;
            }
            if (a != Answer::No ||
                Prompter::current().yesNo(title(), t(ctext::ReplaceOnServer).arg(name), Answer::No) != Answer::Yes)
                return false;
        } else if (!held.file.isEmpty()) {
            if (Prompter::current().yesNo(title(), t(ctext::ReplaceOnServer).arg(held.file), Answer::No) != Answer::Yes)
                return false;
        } else if (Prompter::current().yesNo(title(), t(ctext::AskShare).arg(name), Answer::No) != Answer::Yes) {
            return false;
        }
        Transaction tx(*server);
        copyToServer(file, *server);
        server->exec(QStringLiteral("DELETE FROM ") + serverOriginTable());
        server->exec(QStringLiteral("INSERT INTO ") + serverOriginTable() + QStringLiteral(" (file, since) VALUES (?, ?)"),
                     {name, QDateTime::currentDateTimeUtc()});
        tx.commit();
    } catch (const DbError& e) {
        Prompter::current().error(title(), Texts::join({t(ctext::CopyFailed), e.message()}));
        return false;
    }
    SharedServerSettings on = settings;
    on.on = true;
    on.write();
    Prompter::current().information(title(), t(ctext::SharedStarted));
    return true;
}

bool endSharedCompetition(Database& file, const QString& filePath, const SharedServerSettings& settings)
{
    if (file.onServer())
        return false;
    auto server = connectOrSay(settings, filePath, false);
    if (!server)
        return false;
    const QString name = fileName(filePath);
    try {
        const SharedOrigin held = sharedOrigin(*server);
        if (held.file.isEmpty()) {
            Prompter::current().warning(title(), t(ctext::NothingShared));
            return false;
        }
        if (held.file != name) {
            Prompter::current().warning(title(), t(ctext::OtherOnServer).arg(held.file));
            return false;
        }
        QString question = t(ctext::AskBackToFile).arg(name);
        QStringList others;
        for (const ServerConnection& c : serverConnections(*server))
            if (QStringLiteral("quorix/") + c.computer + QLatin1Char('/') + c.login != settings.address.application)
                others << c.computer + QStringLiteral(" (") + c.login + QLatin1Char(')');
        if (!others.isEmpty())
            question = Texts::join({question, t(ctext::StillConnected) + QLatin1Char(' ') + others.join(QStringLiteral(", "))});
        if (Prompter::current().yesNo(title(), question, Answer::No) != Answer::Yes)
            return false;
        // The server's competition ends once it is in the file: a failure on the way leaves it
        // shared and the file as it was.
        Transaction held_(*server);
        copyFromServer(*server, file);
        server->exec(QStringLiteral("DELETE FROM ") + serverOriginTable());
        held_.commit();
    } catch (const DbError& e) {
        Prompter::current().error(title(), Texts::join({t(ctext::CopyFailed), e.message()}));
        return false;
    }
    SharedServerSettings off = settings;
    off.on = false;
    off.write();
    Prompter::current().information(title(), t(ctext::SharedEnded));
    return true;
}

bool serverPasswordNotGiven(const DbError& e)
{
    return e.kind() == DbErrorKind::NotFound && e.engineCode() == NoPasswordCode;
}

std::unique_ptr<Database> openSharedIfOn(const QString& filePath)
{
    const SharedServerSettings settings = SharedServerSettings::read();
    if (!settings.on || !settings.complete() || filePath.isEmpty())
        return nullptr;
    auto server = connectSharedServer(settings.address, filePath, false);
    if (!server)
        throw DbError(DbErrorKind::NotFound, t(ctext::NoServerPassword).arg(fileName(filePath)), NoPasswordCode);
    if (sharedOrigin(*server).file != fileName(filePath))
        return nullptr;
    return server;
}

} // namespace kta
