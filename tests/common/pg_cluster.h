#pragma once
// A throw-away PostgreSQL cluster for the tests: initdb and pg_ctl in a temporary folder, run as
// an unprivileged user (the tests' own, or "postgres" when the tests run as root), listening
// only on a socket in that folder. Not available (and the test skipped) when the server's
// programs, the user or Qt's QPSQL driver are missing.

#include "common/database.h"
#include "common/server_copy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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

    // A login of the cluster that must give its password (the others keep connecting without).
    bool requirePassword(const QString& user, const QString& password)
    {
        {
            QSqlDatabase admin = connect(QStringLiteral("quorix-admin"));
            if (!admin.isOpen())
                return false;
            QSqlQuery q(admin);
            QString quotedPassword = password;
            quotedPassword.replace(QLatin1Char('\''), QStringLiteral("''"));
            if (!q.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN SUPERUSER PASSWORD '%2'").arg(user, quotedPassword)))
                return false;
            QFile hba(data_ + QStringLiteral("/pg_hba.conf"));
            if (!hba.open(QIODevice::ReadOnly))
                return false;
            const QByteArray rest = hba.readAll();
            hba.close();
            if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
            hba.write("local all " + user.toUtf8() + " scram-sha-256\n" + rest);
            hba.close();
            q.exec(QStringLiteral("SELECT pg_reload_conf()"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("quorix-admin"));
        // The server takes the new rule a moment later.
        for (int i = 0; i < 50; ++i) {
            {
                QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("quorix-probe"));
                probe.setHostName(dir_->path());
                probe.setPort(port_);
                probe.setUserName(user);
                probe.setDatabaseName(QStringLiteral("postgres"));
                const bool refused = !probe.open();
                probe.close();
                if (refused) {
                    probe = QSqlDatabase();
                    QSqlDatabase::removeDatabase(QStringLiteral("quorix-probe"));
                    return true;
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("quorix-probe"));
            QThread::msleep(100);
        }
        return false;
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


// A fixture whose tests run on one cluster, started once for the suite and stopped after it;
// each test is skipped when the cluster is not available. Base is the fixture that builds the
// competition file.
template <typename Base>
class ServerFixture : public Base {
protected:
    static void SetUpTestSuite() { cluster_ = std::make_unique<PgCluster>(); }
    static void TearDownTestSuite() { cluster_.reset(); }

    void SetUp() override
    {
        Base::SetUp();
        if (!cluster_->available())
            GTEST_SKIP() << "no PostgreSQL for the test: " << cluster_->why().toStdString();
    }

    static PgCluster& cluster() { return *cluster_; }

    // A connection to the server's competition, listed there under the application's name.
    static std::unique_ptr<Database> serverConnection(const QString& file, const QString& application,
                                                      bool prepare = false)
    {
        return Database::openServer(cluster_->address(application), {}, file, prepare);
    }

    // The competition of the file copied onto the server (what was there before is replaced),
    // and a connection to it.
    static std::unique_ptr<Database> copiedOntoServer(Database& fileDb, const QString& file, const QString& application)
    {
        auto server = serverConnection(file, application, true);
        copyToServer(fileDb, *server);
        return server;
    }

private:
    static inline std::unique_ptr<PgCluster> cluster_;
};

} // namespace kta::test
