#include "display/live_refresh.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/program_files.h"

#include <QDebug>
#include <map>
#include <utility>

namespace kta {

LiveRefresh::LiveRefresh(StampReader stamp) : stamp_(std::move(stamp))
{
    if (!stamp_)
        stamp_ = [](const QString& path) { return ChangeStamp::of(path); };
}

LiveRefresh::~LiveRefresh() = default;
LiveRefresh::LiveRefresh(LiveRefresh&&) noexcept = default;
LiveRefresh& LiveRefresh::operator=(LiveRefresh&&) noexcept = default;

Database& LiveRefresh::reader(const QString& path, const QString& password)
{
    if (server_ && (serverGeneration_ != CompetitionPlace::generation() || server_->path() != path))
        server_.reset();
    if (server_)
        return *server_;
    auto db = openCompetitionAt(path, password, FileAccess::ReadOnly);
    if (db->onServer()) {
        server_ = std::move(db);
        serverGeneration_ = CompetitionPlace::generation();
        return *server_;
    }
    file_ = std::move(db);
    return *file_;
}

void LiveRefresh::doneReading() { file_.reset(); }

QString LiveRefresh::stampText(const QString& path)
{
    if (!server_)
        return stamp_(path).text();
    try {
        return QStringLiteral("server ") + QString::number(server_->serverChanges());
    } catch (const DbError& e) {
        // Unread, as a file whose stamp cannot be read: the watch keeps scanning, and the next
        // read opens the competition again.
        qWarning() << "display refresh: the server's changes could not be read:" << e.what();
        server_.reset();
        return {};
    }
}

void LiveRefresh::clear()
{
    entries_.clear();
    passadesBuides_ = 0;
    server_.reset();
    file_.reset();
}

void LiveRefresh::CREARMATRIUACTUALITZAR(const QString& path, const QString& password)
{
    entries_.clear();
    dataFitxerVista_.clear();
    // The competition is looked for again where the opener finds it now.
    server_.reset();
    try {
        Database& db = reader(path, password);
        const auto rows = db.select(QStringLiteral("SELECT Num, Aparell FROM Rot WHERE Control = 0 AND Aparell < 5 "
                                                   "ORDER BY Ordrepas, ") + Database::storedOrder());
        doneReading();
        for (const Row& r : rows) {
            bool numOk = false, apparatusOk = false;
            const qint64 num = r[0].toLongLong(&numOk);
            const int aparell = r[1].toInt(&apparatusOk);
            if (numOk && apparatusOk)
                entries_.push_back(LiveEntry{num, aparell, false});
        }
    } catch (const DbError&) {
        reportFailure(QStringLiteral("LiveRefresh::CREARMATRIUACTUALITZAR"), FailureReport::LogOnly);
        doneReading();
        server_.reset();
        entries_.clear();
        return;
    }
    if (entries_.empty())
        return; // dormant: nothing was pending
    const QString now = stampText(path);
    // A stamp that cannot be read now keeps the watch scanning until it can.
    dataFitxerVista_ = now.isEmpty() ? sentinel() : now;
    passadesBuides_ = 0;
}

std::optional<LiveStep> LiveRefresh::ACTUALITZARMATRIU(const QString& path, const QString& password)
{
    if (dataFitxerVista_.isEmpty())
        return std::nullopt;
    // A competition that moved (onto the server or back into its file) is watched where it is now.
    if (server_ && serverGeneration_ != CompetitionPlace::generation()) {
        server_.reset();
        dataFitxerVista_ = sentinel();
    }
    if (dataFitxerVista_ != sentinel() && dataFitxerVista_ == stampText(path))
        return std::nullopt;
    if (entries_.empty())
        return std::nullopt;

    // The validation state of every performance, by number and apparatus (the first row in
    // order of passage, as a search from the start finds it).
    std::map<std::pair<qint64, int>, int> control;
    QString before;
    try {
        Database& db = reader(path, password);
        const auto rows = db.select(QStringLiteral("SELECT Num, Aparell, Control FROM Rot ORDER BY Ordrepas, ") +
                                    Database::storedOrder());
        doneReading();
        if (rows.empty())
            return std::nullopt;
        before = stampText(path);
        for (const Row& r : rows) {
            bool numOk = false, apparatusOk = false;
            const qint64 num = r[0].toLongLong(&numOk);
            const int aparell = r[1].toInt(&apparatusOk);
            if (numOk && apparatusOk)
                control.try_emplace({num, aparell}, r[2].isNull() ? 0 : r[2].toInt());
        }
    } catch (const DbError&) {
        reportFailure(QStringLiteral("LiveRefresh::ACTUALITZARMATRIU"), FailureReport::LogOnly);
        doneReading();
        server_.reset();
        return std::nullopt; // the next tick tries again
    }

    std::optional<LiveStep> found;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const auto c = control.find({it->num, it->aparell});
        if (c == control.end())
            continue;
        if (c->second == 1) {
            found = LiveStep{it->num, it->aparell, true};
            entries_.erase(it);
            break;
        }
        if (c->second == 2 && !it->firstVaultShown) {
            found = LiveStep{it->num, it->aparell, false};
            it->firstVaultShown = true;
            break;
        }
    }

    if (found) {
        // The stamp seen stays, so the next tick scans again for the next one.
        passadesBuides_ = 0;
    } else if (passadesBuides_ < GracePasses) {
        ++passadesBuides_;
        dataFitxerVista_ = sentinel();
    } else if (!before.isEmpty() && stampText(path) == before) {
        dataFitxerVista_ = before; // idle until the file changes again
        passadesBuides_ = 0;
    } else {
        ++passadesBuides_;
        dataFitxerVista_ = sentinel();
    }
    return found;
}

} // namespace kta
