#pragma once
// What the tablets panel does, without its window: the rules of the web-service password, the
// export of the pending performances as the participants list of the tablets, and the list of
// jury functions from which tablets are disconnected.

#include "network/web_service.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace kta {

class Database;

// The judges census: per apparatus 1 vault ... 4 floor (index 0 unused), D-1 present (0 or 1),
// D-2 present, number of execution judges.
using JudgeCensus = std::array<std::array<qint16, 3>, 5>;

// --- Password ---

enum class PasswordCheck {
    Empty,     // nothing typed and nothing set: the panel stays
    Unchanged, // the password as it is: the panel closes, nothing is written
    TooShort,  // fewer than 4 characters
    Mismatch,  // the repetition differs
    Accepted,  // to be written
};

// The password boxes' verdict, in the order the rules apply.
PasswordCheck checkPassword(const QString& current, const QString& typed, const QString& repeated);

// Writes the web-service password into the competition's Dades row; false when the file has no
// such row. Throws DbError (whose text never holds the password).
bool writePassword(Database& competition, const QString& password);

// --- Export of the participants ---

struct ExportChoice {
    QString label;
    std::optional<int> subdivision; // none: the whole competition
};

// The entries of the export drop-down: the whole competition, then each subdivision with a
// pending performance; or the one "no gymnast" entry (unselectable) when nothing is pending.
struct ExportChoices {
    QList<ExportChoice> items;
    bool pending = false;
};
ExportChoices exportChoices(Database& competition);

// A row of the order of passage that is not the gymnast's first on that apparatus in order of
// passage (her repeated apparatus, which is sent only once).
bool ComprovarSiHiHaAparellDoblat(Database& competition, qint64 num, int aparell, qint64 ordrepas);

// The participants records of the pending performances (of the whole competition or of one
// subdivision), in order of passage: one per jury function of the apparatus ("D1" with a D-1
// judge, "E1" to "En", "P"), each followed by its second-vault record for a gymnast with two
// vaults. progress receives the share done (0 to 100) before each row.
QList<ParticipantRecord> participantRecords(Database& competition, const std::optional<int>& subdivision,
                                            const JudgeCensus& census, const QString& compId,
                                            const std::function<void(int)>& progress = {});

enum class ExportOutcome {
    Sent,        // the list went to the service
    NothingSent, // nothing was pending: a success with nothing to send
    Failed,      // the file could not be read, the call failed or an earlier call had failed
};

// The export: the buffer emptied, the records appended to it, and the list sent. The file
// that cannot be read ends it without sending anything.
ExportOutcome exportParticipants(Database& competition, WebServiceClient& client,
                                 const std::optional<int>& subdivision, const JudgeCensus& census,
                                 const std::function<void(int)>& progress = {},
                                 const std::function<void()>& beforeSending = {});

// --- Disconnection of tablets ---

// The list's items: "ALL", then per apparatus a tab and its name in capitals, followed by its
// functions, each two tabs and the function ("D1" with a D-1 judge, "E1" to "En").
QStringList disconnectionItems(const JudgeCensus& census);
// An item whose second character is a tab is a function; any other is "all" or a header.
bool isFunctionItem(const QString& item);
// The ticks after the item at index took the state ticked: "all" spreads to every item, a
// header to its functions (up to the next item that is not one), a function stays alone.
QList<bool> spreadTick(const QStringList& items, QList<bool> ticks, int index, bool ticked);

struct Disconnection {
    int aparell = 0;
    QString funcio;
    bool operator==(const Disconnection&) const = default;
};
// The ticked functions in list order, each with the apparatus of the header above it.
QList<Disconnection> disconnectionEntries(const QStringList& items, const QList<bool>& ticks);

// What the disconnection of the tablets did.
struct DisconnectionOutcome {
    QString failure;      // the first result that was not a success; empty when none
    bool failed() const { return !failure.isEmpty(); }
};

// Asks the service to disconnect each entry in list order. An entry the service refuses is
// noted and the others are asked; once the service cannot be reached (a failure of the
// transport, "Error: ..."), the rest are not asked.
DisconnectionOutcome disconnectTablets(WebServiceClient& client, const QList<Disconnection>& entries);

} // namespace kta
