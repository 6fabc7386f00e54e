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

// How a computer is named among the server's connections: "quorix/<computer>/<login>". An
// organizer's beat adds the seconds between its beats: "quorix/<computer>/<login>/<seconds>".
QString serverApplicationName(const QString& computer, const QString& login);

// Where the server is, as the user is told it: its host ("localhost" when none is set) and its
// port when one is set.
QString serverPlace(const ServerAddress& address);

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
    int interval = 0; // the seconds between its organizer's beats (0: none told)
};
// The program's connections to the server's database, one row per computer. heardWithin > 0:
// only the computers heard within three of their own network intervals by the server's clock,
// or within heardWithin seconds for a connection that tells none (or when the server does not
// tell when it was heard); a program that hangs keeps its connections open but runs nothing,
// while every organizer runs a statement at each beat of its network interval.
std::vector<ServerConnection> serverConnections(Database& server, int heardWithin = 0);

// An organizer's beat on the server: a statement on its connection, which the server notes as
// that connection's last activity, and its network interval (seconds) put into the connection's
// name there, so that every computer listing the connections gives it its own interval. Throws
// DbError.
void beatOnServer(Database& server, int intervalSeconds);

// The questions and messages go through the prompter; true when done.
// Copies the open competition onto the server and sets this computer to work there.
bool startSharedCompetition(Database& file, const QString& filePath, const SharedServerSettings& settings);
// Copies the server's competition back into the file and sets this computer to work on it.
bool endSharedCompetition(Database& file, const QString& filePath, const SharedServerSettings& settings);

// The competition to work on for a file: on the server when this computer works there and the
// server holds a competition of the file's name; null otherwise (the file itself is opened).
// Throws DbError when the server cannot be reached, and when the user does not give the server's
// password: whether the server holds the competition is then not known, and its file, left behind
// while the others work on the server, is never opened in its place (the error's message tells
// so in the user's language; serverPasswordNotGiven() knows it).
std::unique_ptr<Database> openSharedIfOn(const QString& filePath);
bool serverPasswordNotGiven(const DbError& e);

} // namespace kta
