#pragma once
// A throw-away PostgreSQL cluster for the tests: initdb and pg_ctl in a temporary folder, run as
// an unprivileged user (the tests' own, or "postgres" when the tests run as root), listening
// only on a socket in that folder. Not available (and the test skipped) when the server's
// programs, the user or Qt's QPSQL driver are missing.

#include "common/database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

namespace kta::test {

class PgCluster {
public:
    PgCluster()
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            why_ = QStringLiteral("Qt's QPSQL driver is not installed");
            return;
        }
        const QString bin = serverBin();
        if (bin.isEmpty()) {
            why_ = QStringLiteral("the PostgreSQL server programs are not installed");
            return;
        }
        QStringList prefix;
        if (::geteuid() == 0) {
            if (QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty() || !userExists("postgres")) {
                why_ = QStringLiteral("running as root without a postgres user to run the server");
                return;
            }
            user_ = QStringLiteral("postgres");
            prefix = {QStringLiteral("runuser"), QStringLiteral("-u"), user_, QStringLiteral("--")};
        }
        dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorix-pg-XXXXXX"));
        if (!dir_->isValid()) {
            why_ = QStringLiteral("no temporary folder");
            return;
        }
        data_ = dir_->path() + QStringLiteral("/data");
        if (!user_.isEmpty() && !run({QStringLiteral("chown"), user_, dir_->path()})) {
            why_ = QStringLiteral("the temporary folder cannot be given to the server's user");
            return;
        }
        QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        port_ = 20000 + static_cast<int>(QRandomGenerator::global()->bounded(20000));
        if (!run(prefix + QStringList{bin + QStringLiteral("/initdb"), QStringLiteral("-D"), data_, QStringLiteral("-A"),
                                      QStringLiteral("trust"), QStringLiteral("-U"), QStringLiteral("quorix"),
                                      QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")})) {
            why_ = QStringLiteral("initdb failed");
            return;
        }
        const QString options = QStringLiteral("-c listen_addresses='' -k ") + dir_->path() +
                                QStringLiteral(" -p ") + QString::number(port_) + QStringLiteral(" -c fsync=off");
        if (!run(prefix + QStringList{bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data_, QStringLiteral("-o"),
                                      options, QStringLiteral("-w"), QStringLiteral("-l"),
                                      dir_->path() + QStringLiteral("/log"), QStringLiteral("start")})) {
            why_ = QStringLiteral("the server did not start");
            return;
        }
        started_ = true;
        prefix_ = prefix;
        bin_ = bin;
    }

    ~PgCluster()
    {
        if (started_)
            run(prefix_ + QStringList{bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data_,
                                      QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                                      QStringLiteral("stop")});
    }

    bool available() const { return started_; }
    const QString& why() const { return why_; }

    // Where the cluster's database "postgres" is, for the program's own connections.
    ServerAddress address(const QString& application = {}) const
    {
        ServerAddress a;
        a.host = dir_->path();
        a.port = port_;
        a.database = QStringLiteral("postgres");
        a.user = QStringLiteral("quorix");
        a.application = application;
        return a;
    }

    // A connection to the cluster's database "postgres" under a name of the caller's.
    QSqlDatabase connect(const QString& name) const
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(dir_->path());
        db.setPort(port_);
        db.setUserName(QStringLiteral("quorix"));
        db.setDatabaseName(QStringLiteral("postgres"));
        db.open();
        return db;
    }

private:
    static QString serverBin()
    {
        const QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& v : found) {
            const QString bin = versions.filePath(v) + QStringLiteral("/bin");
            if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
                return bin;
        }
        const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
        return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
    }
    static bool userExists(const char* name)
    {
        return run({QStringLiteral("id"), QString::fromLatin1(name)});
    }
    static bool run(QStringList command)
    {
        QProcess p;
        const QString program = command.takeFirst();
        p.start(program, command);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString data_, user_, bin_, why_;
    QStringList prefix_;
    int port_ = 0;
    bool started_ = false;
};

} // namespace kta::test
