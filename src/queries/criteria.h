#pragma once
// The points criteria of the master lists (table Puntuacio): a named table of points by rank
// position. The built-in criterion "(Quorix)" can be neither changed nor deleted; the default
// criterion of this computer is a setting.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace kta {

class Database;

class PointsCriteria {
public:
    explicit PointsCriteria(Database& general) : db_(general) {}

    // Every criterion name, in name order.
    QStringList names();
    // The entry shown first: the query's criterion, else the default, else the first; the first
    // also when the name sought is not listed.
    static int initialIndex(const QStringList& names, const QString& nomCriteri);
    static bool isBuiltIn(const QString& name);
    // Positions and points of a criterion, by position.
    std::vector<std::pair<int, QVariant>> positions(const QString& name);
    // A key typed into the points: digits (and the editing keys) pass, except for the built-in
    // criterion, which takes none.
    static bool acceptsKey(const QString& name, QChar key);
    // The points typed for a position as they are stored: whole numbers of zero or more only, an
    // empty text Null; nothing for any other text.
    static std::optional<QVariant> typedPoints(const QString& typed);
    // Stores the points typed for a position (typedPoints). False (nothing stored) for the
    // built-in criterion or a text that is no points.
    bool setPoints(const QString& name, int position, const QString& typed);

    // A new criterion of that many positions (1 to 999) with empty points. Closed: an empty
    // name or no positions (nothing is said); Refused: the reserved name or a name in use
    // (said through the prompter).
    enum class Creation { Created, Closed, Refused };
    Creation create(const QString& name, int positions);
    // A name as typed into the name box: an apostrophe becomes "´".
    static QString typedName(const QString& text);

    // Deletes the selected entry after asking; the entry before it becomes the selection, and
    // the query's criterion follows it when it was the one deleted. False when not deleted.
    bool remove(QStringList& names, int& selected, QString& nomCriteri);
    // OK: the selected name becomes the query's criterion and, asked or not, the default.
    static void confirm(const QString& selected, QString& nomCriteri);

private:
    Database& db_;
};

} // namespace kta
