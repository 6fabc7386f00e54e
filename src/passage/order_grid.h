#pragma once
// The order of passage in memory: one row per subdivision header, rotation header, list
// header (apparatus or rest list) and gymnast, in running order. The rows are typed; their
// seven cells (ordinal word, titles, number, name, club, category, group) are rendered in the
// current language only when shown or compared with a title a user chose.

#include <QString>
#include <QStringList>
#include <vector>

namespace kta {

enum class OrderRowKind { Subdivision, Rotation, List, Gymnast };

struct OrderRow {
    OrderRowKind kind = OrderRowKind::Gymnast;
    // Subdivision 1 to 20, rotation 1 to 9, list code 1 to 6 (Rot.Aparell); 0 for a gymnast.
    int number = 0;
    // A gymnast row: her number (empty for an empty row or a team slot) and her data.
    QString num, name, club, category, group;

    static OrderRow subdivision(int n) { return {OrderRowKind::Subdivision, n, {}, {}, {}, {}, {}}; }
    static OrderRow rotation(int n) { return {OrderRowKind::Rotation, n, {}, {}, {}, {}, {}}; }
    static OrderRow list(int code) { return {OrderRowKind::List, code, {}, {}, {}, {}, {}}; }
    static OrderRow gymnast(const QString& num, const QString& name, const QString& club,
                            const QString& category, const QString& group)
    {
        return {OrderRowKind::Gymnast, 0, num, name, club, category, group};
    }

    bool isHeader() const { return kind != OrderRowKind::Gymnast; }
    bool isGymnast() const { return kind == OrderRowKind::Gymnast; }
    // The first cell is filled (a subdivision or rotation header).
    bool firstCellFilled() const { return kind == OrderRowKind::Subdivision || kind == OrderRowKind::Rotation; }
    // A gymnast row with a club and no number: a place kept for a gymnast of that club.
    bool isTeamSlot() const { return isGymnast() && num.isEmpty() && !club.isEmpty(); }
    bool isRest() const { return kind == OrderRowKind::List && (number == 5 || number == 6); }
    bool operator==(const OrderRow&) const = default;
};

using OrderRows = std::vector<OrderRow>;

// Titles in the current language (or the language given), as the grid shows them.
namespace order_titles {
// The ordinal word of subdivision 1 to 20 ("Primera"); empty for other numbers.
QString ordinal(int subdivision, int language = 0);
// The subdivision whose ordinal word the text is (letter case ignored); 0 for none.
int subdivisionOfOrdinal(const QString& word, int language = 0);
// The title of list 1 to 6 ("Salt", "Paral-leles", ..., "Descans Nº 2").
QString listTitle(int code, int language = 0);
// The list whose title the text is (letter case ignored); 0 for none.
int listOfTitle(const QString& title, int language = 0);
// "2ª Rotació", as the rotation chooser lists it.
QString rotationEntry(int rotation, int language = 0);
// "  3ª Subdivisió" (two blanks before 1 to 9), as the subdivision choosers list it.
QString subdivisionEntry(int subdivision, int language = 0);
// The number an entry of a subdivision chooser begins with (its first three characters).
int subdivisionOfEntry(const QString& entry);
} // namespace order_titles

// The seven cells of a row, in capitals where the grid shows them so.
QStringList orderCells(const OrderRow& row, int language = 0);

} // namespace kta
