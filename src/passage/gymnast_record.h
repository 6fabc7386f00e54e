#pragma once
// What the gymnast dialog works with, without its window: her personal data stored in gim and
// copied into her Rot rows in one transaction, the shape of a subdivision of the stored order,
// the gymnasts she can pass before, her flag and the master list's record of her licence.

#include "passage/gymnast_placement.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace kta {

class Database;

struct GymnastFields {
    QString licence, name, birth, category, club, institution, fed;
    bool noEquip = false;
};

// A gymnast of gim with her key and number.
struct StoredGymnast {
    qint64 key = 0;
    QString number;
    GymnastFields fields;
    QString total;
};
std::optional<StoredGymnast> readGymnast(Database& db, qint64 key);

struct GymnastSave {
    bool ok = false;
    QString message;   // the refusal or the failure, in the current language
    int titleText = 0; // the title of the message
    qint64 key = 0;
    QString number;
};
// Writes her row of gim (a new row when key is 0; a row without a number takes the next free one from
// firstNumber) and her name, category, club and institution into her Rot rows, as one
// transaction. A name or a licence another gymnast of the competition has is refused.
GymnastSave saveGymnast(Database& db, qint64 key, const GymnastFields& fields, int firstNumber);

// The name box of the gymnast dialog left with `typed`: the refusal, in the current language,
// when another gymnast of the competition (not hers, key) has that name and it is not the name
// last accepted but for letter case; nothing when the name is accepted.
std::optional<QString> refusedName(Database& db, qint64 key, const QString& typed, const QString& accepted);

// The shape of a subdivision as its stored rows show it (OmplirAparells): none when the
// subdivision has no rows yet.
struct SubdivisionShape {
    bool noBars = false;
    int rests = 0;
    std::optional<bool> interleaved; // known from its first rotation, or not
};
std::optional<SubdivisionShape> storedShape(Database& db, int subdivision);
// The lists of a subdivision in passage order.
QList<int> listSequence(bool noBars, int rests, bool interleaved);

// The gymnasts of a list in the first rotation of a subdivision, without her; the index of
// the gymnast she passes before (0 when she is not in the list, the count when she is last).
struct PositionEntry {
    QString number, name, club;
};
struct Positions {
    std::vector<PositionEntry> entries;
    int selected = 0;
};
Positions positionsOf(Database& db, int subdivision, int list, const QString& her);

// The flag picture of a federation: "Flags/" first, then "Flags/Country/", beside the program
// folder; empty when neither has it.
QString flagPath(const QString& federation);

// The master list's gymnast with that licence (General.mdb).
std::optional<GymnastFields> masterGymnast(Database& general, qint64 licence);

} // namespace kta
