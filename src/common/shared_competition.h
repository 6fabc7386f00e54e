#pragma once
// A competition shared on a PostgreSQL server: this computer's settings for the server, the
// connection (the password asked when the server wants one, used once and kept nowhere), the
// start of the shared mode (the open competition file copied onto the server) and its end (the
// server's competition copied back into the file), and who is connected there.
//
// The file stays what users open, copy and repair: while the competition is shared, the
// computers set to work on the server open it there in place of their file of the same name.

#include "common/database.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace kta {

// This computer's settings (section "LlistatCompe"): the server's address and whether this
// computer works on the server. No password is ever stored.
struct SharedServerSettings {
    ServerAddress address;
    bool on = false; // "ServidorCompartit" "1"

    static SharedServerSettings read();
    void write() const;
    // The server and the database are given.
    bool complete() const { return !address.database.trimmed().isEmpty(); }
};

// How a computer is named among the server's connections: "quorix/<computer>/<login>".
QString serverApplicationName(const QString& computer, const QString& login);

// Connects to the server: first with the password this run was given for that server and user,
// else without one (the server's password file, this computer's login); refused, asks for the
// password through the prompter (up to three times, saying when one was refused). A password
// that served is kept in memory for the rest of the run, never stored or logged. Null when the
// user cancels. Throws DbError when the server cannot be reached.
std::unique_ptr<Database> connectSharedServer(const ServerAddress& address, const QString& file,
                                              bool prepare = false);

// Forgets the password this run was given.
void forgetServerPassword();

// The name of the competition file the server holds, and since when; empty when none.
struct SharedOrigin {
    QString file;
    QDateTime since;
};
SharedOrigin sharedOrigin(Database& server);

// One computer connected to the server's competition.
struct ServerConnection {
    QString computer;
    QString login;
    QDateTime since; // its oldest connection
    QDateTime heard; // the last statement one of its connections ran (null when the server
                     // does not tell: another server user's connections)
};
// The program's connections to the server's database, one row per computer. heardWithin > 0:
// only the computers heard within that many seconds by the server's clock (or not told); a
// program that hangs keeps its connections open but runs nothing, while every organizer runs a
// statement at each beat of its network interval.
std::vector<ServerConnection> serverConnections(Database& server, int heardWithin = 0);

// The questions and messages go through the prompter; true when done.
// Copies the open competition onto the server and sets this computer to work there.
bool startSharedCompetition(Database& file, const QString& filePath, const SharedServerSettings& settings);
// Copies the server's competition back into the file and sets this computer to work on it.
bool endSharedCompetition(Database& file, const QString& filePath, const SharedServerSettings& settings);

// The competition to work on for a file: on the server when this computer works there and the
// server holds a competition of the file's name; null otherwise (the file itself is opened).
// Throws DbError when the server cannot be reached.
std::unique_ptr<Database> openSharedIfOn(const QString& filePath);

} // namespace kta
