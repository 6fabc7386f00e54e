/*
 * Edits the order of passage as one flat list of rows with a current row: a gymnast's subdivision,
 * rotation and list are those of the nearest headers above, so the position of a row is its
 * meaning. open() must come first, as it sets the database and loads the stored rows; number
 * lookups then need refreshGymnasts(). Edits set ControlGravar to 1, and a successful save puts it
 * back to 0. The automatic completion builds the later rotations from the first one by turning its
 * lists, using the same insertion code as the toolbar. Saving rebuilds table Rot in one
 * transaction and carries stored results over to the new rows.
 */
#include "passage/order_editor.h"

#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "passage/passage_texts.h"

#include <QDebug>
#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace kta {

namespace {

QString t(int number)
{
    return Texts::get(number);
}

QString title()
{
    return t(ptx::OrderControlTitle);
}

// The number a cell holds as the old platform read it; 0 for an empty or unreadable cell.
qint64 numberOf(const QString& text)
{
    return valWhole<qint64>(text);
}

// The results that the editor's clearing empties in every gymnast's row.
const QStringList& editorResultFields()
{
    static const QStringList fields = {
        "Salt1", "Salt2", "Parale", "Barra", "Terra", "Total", "TotalSalt", "TotalSalt2",
        "ClasMillor", "EquipSal", "EquipPar", "EquipBar", "EquipTer", "EquipTot", "EquipTotal",
        "Desempat", "RanEquip", "ApaAfaD", "ApaAfaE", "ApaAfaP", "ApaAfaT", "RanApaAfa", "EquipApaAfa"};
    return fields;
}

// The results that a draw clears when its user agrees.
const QStringList& drawResultFields()
{
    static const QStringList fields = {"Salt1", "Salt2", "Parale", "Barra", "Terra", "Total", "TotalSalt"};
    return fields;
}

// Runs one UPDATE per field, and the WHERE leaves rows that are already empty unwritten. Both
// calls stand inside the transaction of GravarOrdreDePas, before its commit.
void clearGymnastResults(Database& db, const QStringList& fields)
{
    for (const QString& f : fields)
        db.exec(QStringLiteral("UPDATE gim SET %1 = NULL WHERE %1 IS NOT NULL").arg(Database::quoted(f)));
}

// A criterion selection of the organizer on a result column goes when the results go.
void dropResultSelection()
{
    ProgramState& s = state();
    // The selection is dropped for column indexes 6 to 11; one on another column stays. The two
    // flags below are set in either case.
    if (s.SeleccioColumna != 0 && s.SeleccioNombreFiles != 0 && s.SeleccioIndexCamp > 5 && s.SeleccioIndexCamp < 12) {
        s.SeleccioNombreFiles = 0;
        s.SeleccioFiles.clear();
    }
    s.CanviResultats = 1;
    s.SeleccioCanviada = 1;
}

// Shown after the first failed try of the completion; a second failure has its own text. It is
// read with QString::fromUtf8, so the accented letters must stay UTF-8.
const char* const automaticFailure =
    "Error grave en el proceso automático. Comprobar la lógica del Orden de Paso.\t\n"
    "General failure in the automatic process.  Verifying the logic on the Working Order";

} // namespace

// The save uses this list twice, for the column names of the INSERT and for the values bound to
// them. Both follow the order given here, so a field added or moved here stays matched.
const QStringList& carriedResultFields()
{
    static const QStringList fields = {"EXPEXE", "CTCEXE", "J1EXE", "J2EXE", "J3EXE", "J4EXE", "J5EXE",
                                       "J6EXE", "TOTALEXE", "TOTAL", "PANAL"};
    return fields;
}

// The same fields for the second vault. The save fills them for list 1 and binds nulls for the
// other lists, after the values of carriedResultFields().
const QStringList& carriedSecondVaultFields()
{
    static const QStringList fields = {"EXPEXE2", "CTCEXE2", "J1EXE2", "J2EXE2", "J3EXE2", "J4EXE2",
                                       "J5EXE2", "J6EXE2", "TOTALEXE2", "TOTAL2", "PANAL2"};
    return fields;
}

// --- Gymnasts ---

GymnastIndex GymnastIndex::read(Database& db)
{
    GymnastIndex index;
    for (const Row& r : db.select(QStringLiteral(
             "SELECT Dorsal, cognoms, Club, Categoria, Grup, NoEquip FROM gim WHERE Dorsal IS NOT NULL ORDER BY Dorsal"))) {
        const qint64 n = r[0].toLongLong();
        // When several rows share a number, the first one read is kept. The number is stored again
        // from its whole value, so the text of the key has no leading zeros or blanks.
        if (index.byNumber_.contains(n))
            continue;
        GymnastInfo g;
        g.num = QString::number(n);
        g.name = r[1].toString();
        g.club = r[2].toString();
        g.category = r[3].toString();
        g.group = r[4].toString();
        g.noEquip = r[5].toInt() != 0;
        index.byNumber_.insert(n, g);
    }
    return index;
}

std::optional<GymnastInfo> GymnastIndex::find(const QString& number) const
{
    // The text is compared as a whole number: " 012" finds gymnast 12, while "12a" or an empty
    // text finds nobody.
    bool ok = false;
    const qint64 n = number.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const auto it = byNumber_.constFind(n);
    if (it == byNumber_.constEnd())
        return std::nullopt;
    return *it;
}

void turnCarriedList(std::vector<CarriedEntry>& list, bool teamMode)
{
    const size_t n = list.size();
    if (n == 0)
        return;
    if (!teamMode) {
        // Whole entries: a place without a number keeps its own club, category and group and
        // never takes those of the gymnast whose place it lands in.
        std::rotate(list.begin(), list.begin() + 1, list.end());
        return;
    }
    // In team mode the first entry goes to the back until a different club stands in front, so a
    // whole team moves together: A1 A2 B1 becomes A2 B1 A1, then B1 A1 A2, and stops. An entry
    // with noEquip set moves alone. A list of a single club would never show another one in front,
    // so the loop ends after n moves, with the list back in its first order.
    for (size_t moves = 1;; ++moves) {
        std::rotate(list.begin(), list.begin() + 1, list.end());
        const CarriedEntry& moved = list.back();
        if (moved.noEquip || moved.club != list.front().club || moves >= n || moves > 3000)
            break;
    }
}

// --- Opening ---

void OrderEditor::open(Database& db)
{
    db_ = &db;
    const QVariant type = db.scalar(QStringLiteral("SELECT TipusRot FROM Dades LIMIT 1"));
    // A missing or empty TipusRot is stored as 1, which means individual rotation; any other value
    // than 1 is read as team rotation.
    if (isNullValue(type) || type.toString().isEmpty()) {
        db.exec(QStringLiteral("UPDATE Dades SET TipusRot = 1"));
        teamMode_ = false;
    } else {
        teamMode_ = type.toInt() != 1;
    }
    ControlGravar = 0;
    RotacionsPendents = 0;
    OmplirSubdivisions();
    CarregarOrdreDePas();
}

void OrderEditor::setRows(OrderRows rows, int current)
{
    rows_ = std::move(rows);
    // The current row is -1 exactly when there are no rows; otherwise it is brought into range.
    // Code that calls row(current_) depends on this. ControlGravar is left alone, so setting rows
    // does not count as a change by itself.
    current_ = rows_.empty() ? -1 : std::clamp(current, 0, rowCount() - 1);
}

void OrderEditor::restore(const Snapshot& s)
{
    // The free subdivisions and their count must come back together with the rows, since a
    // completion that fails halfway has already emptied and partly refilled them.
    rows_ = s.rows;
    current_ = s.current;
    freeSubdivisions_ = s.free;
    NumSubdivisions = s.subdivisions;
    ControlGravar = s.changed;
}

void OrderEditor::setCurrentRow(int r)
{
    current_ = rows_.empty() ? -1 : std::clamp(r, 0, rowCount() - 1);
}

void OrderEditor::moveTo(int r)
{
    setCurrentRow(r);
    // Unlike setCurrentRow, this also fills TxNum from the row. On a header TxNum becomes empty,
    // which makes a following search() look for the next header instead of a number.
    const bool gymnast = current_ >= 0 && row(current_).isGymnast();
    TxNum = gymnast ? row(current_).num : QString();
}

void OrderEditor::OmplirSubdivisions()
{
    // Counts from the stored table, not from the rows on screen, and ignores numbers outside 1 to
    // 20. With 1 and 3 stored, NumSubdivisions is 2 and the free ones are 2 and 4 to 20.
    QSet<int> used;
    if (db_) {
        for (const Row& r : db_->select(QStringLiteral("SELECT DISTINCT Subdivisio FROM Rot WHERE Subdivisio IS NOT NULL")))
            used.insert(r[0].toInt());
    }
    freeSubdivisions_.clear();
    NumSubdivisions = 0;
    for (int s = 1; s <= 20; ++s) {
        if (used.contains(s))
            ++NumSubdivisions;
        else
            freeSubdivisions_.append(s);
    }
}

void OrderEditor::CarregarOrdreDePas()
{
    // Rot stores gymnast rows without headers, so the headers are rebuilt here: one is added
    // wherever the subdivision, rotation or list differs from that of the row before. The result
    // depends on the rows coming in OrdrePas order.
    rows_.clear();
    current_ = -1;
    if (!db_)
        return;
    const std::vector<Row> stored = db_->select(QStringLiteral(
        "SELECT Subdivisio, Rotacio, Aparell, Num, Nom, Club, Categoria, Grup FROM Rot ORDER BY OrdrePas"));
    if (stored.empty())
        return;
    // The lists each subdivision uses anywhere.
    QHash<int, QSet<int>> usedLists;
    // An empty list leaves no row in Rot. Knowing which lists the subdivision uses in any rotation
    // lets the reading show the header of a list that is empty in just one of them.
    for (const Row& r : stored)
        usedLists[r[0].toInt()].insert(r[2].toInt());

    bool haveSub = false, haveRot = false;
    int S = 0;
    QString R;
    int L = 0;
    QSet<int> U;
    QSet<int> placed; // the lists the rotation being read already shows
    auto addList = [&](int k) {
        if (!placed.contains(k))
            rows_.push_back(OrderRow::list(k));
        placed.insert(k);
    };
    // A rest list drawn between the apparatus stands inside the rotation already: the lists
    // added after the last one read are only those the rotation does not show yet.
    auto trailing = [&] {
        // Stops at the first list the subdivision does not use. After list 3, with 1, 2, 3, 4 and
        // 6 in use, it adds 4 and stops at 5.
        for (int k = L + 1; k <= 6 && U.contains(k); ++k)
            addList(k);
    };
    for (const Row& r : stored) {
        const int sub = r[0].toInt();
        const QString rot = r[1].toString();
        const int ap = r[2].toInt();
        if (!haveSub || sub != S) {
            if (sub != 0) {
                // Completes the last rotation of the subdivision that ends, so it must run before
                // U changes to the lists of the new one. On the very first row U is empty and
                // nothing is added.
                if (sub > 1)
                    trailing();
                rows_.push_back(OrderRow::subdivision(sub));
                // Forces a rotation header under the new subdivision even when the rotation number
                // is the same as in the row before.
                haveRot = false;
            }
            haveSub = true;
            S = sub;
            U = usedLists.value(S);
        }
        if (!haveRot || rot != R) {
            const int rn = valWhole(rot);
            // The rotation that ends is completed before L and placed are reset for the new one.
            // Rotation 1 has no earlier rotation in its subdivision to complete.
            if (rn > 1)
                trailing();
            rows_.push_back(OrderRow::rotation(rn));
            haveRot = true;
            R = rot;
            L = 0;
            placed.clear();
        }
        if (ap != L) {
            // Fills in the empty lists skipped between two apparatus. With lists 1 to 4 in use and
            // gymnasts on 1 and 4 alone, reaching 4 adds headers 2 and 3 first. Lists 5 and 6 are
            // rests that may stand anywhere, so reaching one says nothing about the lists before
            // it.
            if (ap < 5)
                for (int k = L + 1; k < ap && U.contains(k); ++k)
                    addList(k);
            rows_.push_back(OrderRow::list(ap));
            placed.insert(ap);
            L = ap;
        }
        // A null Num becomes an empty text: a place that holds a club, category and group but no
        // gymnast yet.
        rows_.push_back(OrderRow::gymnast(r[3].isNull() ? QString() : r[3].toString(), r[4].toString(),
                                          r[5].toString(), r[6].toString(), r[7].toString()));
    }
    // No later row closes the last rotation, so it is done here. When it is rotation 1, the lists
    // its subdivision uses already stand in it.
    if (valWhole(R) > 1)
        trailing();
    current_ = 0;
}

bool OrderEditor::setTeamMode(bool team)
{
    // Teams are told apart by comparing Club, so team rotation is refused while a gymnast has
    // none. An empty text and one made of blanks count as none.
    if (team) {
        const int without = db_ ? db_->scalar(QStringLiteral(
                                      "SELECT COUNT(*) FROM gim WHERE Club IS NULL OR TRIM(Club) = ''")).toInt()
                                : 0;
        if (without > 0) {
            Prompter::current().error(title(), t(ptx::NoTeamRotation) + QLatin1Char(' ') + QString::number(without)
                                                   + QLatin1Char(' ') + t(ptx::GymnastsWithoutTeam));
            teamMode_ = false;
            return false;
        }
    }
    teamMode_ = team;
    if (db_)
        db_->exec(QStringLiteral("UPDATE Dades SET TipusRot = ?"), {team ? 2 : 1});
    return true;
}

// --- Gymnasts ---

void OrderEditor::setGymnastSource(std::function<std::optional<GymnastInfo>(const QString&)> source)
{
    source_ = std::move(source);
}

void OrderEditor::refreshGymnasts()
{
    // A source set from outside replaces the index completely, so there is nothing to read from
    // the table.
    if (source_)
        return;
    // Emptied before the read: if the read throws, lookups find nobody rather than the data of an
    // earlier read.
    index_.reset();
    if (db_)
        index_ = GymnastIndex::read(*db_);
}

std::optional<GymnastInfo> OrderEditor::gymnast(const QString& number) const
{
    if (source_)
        return source_(number);
    if (index_)
        return index_->find(number);
    return std::nullopt;
}

// --- Rows ---

void OrderEditor::InserirFila()
{
    // The blank row goes to the top when there is no current row, to the end when the current row
    // is the last, and otherwise just below it. In each case current_ ends on the new row, which
    // insertRowBelow then overwrites.
    if (rows_.empty() || current_ < 0) {
        rows_.insert(rows_.begin(), OrderRow{});
        current_ = 0;
    } else if (current_ >= rowCount() - 1) {
        rows_.push_back(OrderRow{});
        current_ = rowCount() - 1;
    } else {
        rows_.insert(rows_.begin() + current_ + 1, OrderRow{});
        ++current_;
    }
    ControlGravar = 1;
}

void OrderEditor::insertRowBelow(const OrderRow& row)
{
    InserirFila();
    rows_[static_cast<size_t>(current_)] = row;
}

void OrderEditor::appendRow(const OrderRow& row)
{
    rows_.push_back(row);
    current_ = rowCount() - 1;
    ControlGravar = 1;
}

void OrderEditor::EsborrarFila()
{
    if (rows_.empty())
        return;
    // With rows but no current row, the first row is the one deleted. Afterwards the index stays,
    // so the row that followed becomes current; deleting the last row steps back by one.
    if (current_ < 0)
        current_ = 0;
    rows_.erase(rows_.begin() + current_);
    if (rows_.empty())
        current_ = -1;
    else if (current_ >= rowCount())
        current_ = rowCount() - 1;
    ControlGravar = 1;
}

// --- Insert toolbar ---

void OrderEditor::BtNum_ButtonClick(int button)
{
    // Read again on each click, so that changes made to the gymnasts since the last one are seen
    // by the insertion.
    refreshGymnasts();
    switch (button) {
    case 1:
        insertGymnast();
        break;
    case 3:
        search();
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        // Buttons 6 to 9 give lists 1 to 4. Buttons 11 and 12, with an offset of 6, give the rest
        // lists 5 and 6; button 10 does nothing.
        insertListHeader(button - 5);
        break;
    case 11:
    case 12:
        insertListHeader(button - 6);
        break;
    default:
        break;
    }
}

void OrderEditor::startFirstSubdivision()
{
    // CbSub_Click also adds rotation 1 and leaves it current, so the row inserted next falls under
    // that rotation.
    if (rows_.empty())
        CbSub_Click(freeSubdivisions_.isEmpty() ? 1 : freeSubdivisions_.first());
}

void OrderEditor::insertListHeader(int code)
{
    startFirstSubdivision();
    insertRowBelow(OrderRow::list(code));
}

bool OrderEditor::insertGymnast()
{
    // TxNum is the input, both for the toolbar and for the completion, which writes each number
    // there before calling. The outcome depends on the current row, on team mode and on the row
    // below.
    const QString number = TxNum.trimmed();
    if (number.isEmpty())
        return false;
    // What is typed into an empty grid begins the first subdivision's rotation 1.
    if (rows_.empty() && gymnast(number))
        startFirstSubdivision();
    // A gymnast cannot stand directly under a subdivision header, because a rotation must come
    // between them.
    if (current_ >= 0 && row(current_).kind == OrderRowKind::Subdivision)
        return false;
    // On a rotation header the gymnast goes into the list that follows it at once; when no list
    // does, list 1 is created.
    if (current_ >= 0 && row(current_).kind == OrderRowKind::Rotation) {
        if (current_ + 1 < rowCount() && row(current_ + 1).kind == OrderRowKind::List) {
            ++current_;
        } else {
            insertRowBelow(OrderRow::list(1));
        }
    }
    // The team check needs a row below to compare with. At the end of the order there is none, and
    // this is how the completion appends gymnasts without being stopped.
    const bool teamCheck = teamMode_ && current_ >= 0 && current_ < rowCount() - 1;
    OrderRow here = current_ >= 0 ? row(current_) : OrderRow::list(0);
    const bool hereGymnast = here.isGymnast() && !here.num.isEmpty();
    const bool hereSlot = here.isTeamSlot();
    const QString remembered = here.isGymnast() ? here.club : QString();

    const std::optional<GymnastInfo> g = gymnast(number);
    if (!g) {
        Prompter::current().error(title(), t(ptx::NumberWord) + QLatin1Char(' ') + number + QLatin1Char(' ')
                                               + t(ptx::DoesNotExist));
        return false;
    }
    const OrderRow full = OrderRow::gymnast(number, g->name, g->club, g->category, g->group);
    if (!teamCheck) {
        // With team slots switched on, the gymnast typed serves to name the team: the row gets the
        // club, category and group but no number or name.
        if (insertTeamSlots && teamMode_)
            insertRowBelow(OrderRow::gymnast({}, {}, g->club, g->category, g->group));
        else
            insertRowBelow(full);
        return true;
    }
    // Accepted under a header, or beside a member or a place of the same club, whatever the case
    // of the letters. A free place of that club is filled in instead of adding a row.
    if ((!hereGymnast && !hereSlot) || g->club.toUpper() == remembered.toUpper()) {
        if (hereSlot) {
            OrderRow& slot = rows_[static_cast<size_t>(current_)];
            slot.num = number;
            slot.name = g->name;
            slot.category = g->category;
            slot.group = g->group;
            ControlGravar = 1;
        } else {
            insertRowBelow(full);
        }
        return true;
    }
    const OrderRow& below = row(current_ + 1);
    // A gymnast of another club may stand between two teams but not inside one. With A1, A2, B1 in
    // the list, a gymnast of club C is accepted below A2 and refused below A1, where A2 would be
    // cut off from A1.
    if (remembered.isEmpty() || !below.isGymnast() || below.club != remembered) {
        insertRowBelow(full);
        return true;
    }
    Prompter::current().error(title(), t(ptx::TheGymnast) + QLatin1Char(' ') + g->name + QLatin1Char(' ')
                                           + t(ptx::NotOfTheTeam) + QLatin1Char(' ') + remembered + QLatin1Char('.'));
    return false;
}

bool OrderEditor::search()
{
    const QString number = TxNum.trimmed();
    const int from = current_ < 0 ? 0 : current_;
    // An empty grid has nothing to match: a number searched there is not found, as anywhere.
    const OrderRowKind kind = rows_.empty() ? OrderRowKind::Gymnast : row(from).kind;
    auto matches = [&](const OrderRow& r) {
        // A typed number is compared as text with the cells, so "012" does not match "12". Without
        // a number, the search goes to the next header of the current row's kind; from a gymnast
        // or a list it goes to the next list.
        if (!number.isEmpty())
            return r.isGymnast() && r.num == number;
        switch (kind) {
        case OrderRowKind::Subdivision:
            return r.kind == OrderRowKind::Subdivision;
        case OrderRowKind::Rotation:
            return r.kind == OrderRowKind::Rotation;
        default:
            return r.kind == OrderRowKind::List;
        }
    };
    const int n = rowCount();
    for (int step = 1; step <= n; ++step) {
        // Starts below the current row, wraps round and tries the current row last: with 5 rows
        // and row 3 current, the order is 4, 0, 1, 2, 3. An empty grid never gets here, so there
        // is no division by zero.
        const int r = (from + step) % n;
        if (matches(row(r))) {
            current_ = r;
            return true;
        }
    }
    if (!number.isEmpty())
        Prompter::current().error(title(), t(ptx::NumberWord) + QLatin1Char(' ') + number + QLatin1Char(' ')
                                               + t(ptx::DoesNotExist));
    return false;
}

// --- Headers ---

void OrderEditor::CbSub_Click(int subdivision)
{
    if (NumSubdivisions > 19 || subdivision < 1 || subdivision > 20)
        return;
    // On the first row, or with none, the header goes on top, which lets an order that begins
    // without a subdivision get one.
    if (rows_.empty() || current_ <= 0) {
        rows_.insert(rows_.begin(), OrderRow::subdivision(subdivision));
        current_ = 0;
    } else {
        insertRowBelow(OrderRow::subdivision(subdivision));
    }
    ControlGravar = 1;
    // A rotation 1 already below the new header is taken as its own. This keeps a second one from
    // being added when the header is put above existing rows.
    const bool rotationFollows = current_ + 1 < rowCount() && row(current_ + 1).kind == OrderRowKind::Rotation
                                 && row(current_ + 1).number == 1;
    if (!rotationFollows)
        CbRot_Click(1);
    // The count and the list of free numbers change together; the count is what stops the
    // insertion once 20 subdivisions are in use.
    ++NumSubdivisions;
    freeSubdivisions_.removeAll(subdivision);
}

void OrderEditor::CbRot_Click(int rotation)
{
    rotationChoice_ = std::clamp(rotation, 1, 6);
    insertRowBelow(OrderRow::rotation(rotation));
}

void OrderEditor::giveBackSubdivision(int subdivision)
{
    // The check for a number already free prevents duplicates, and the sort below keeps first()
    // the lowest free number. NumSubdivisions is not lowered here: the caller does that.
    if (subdivision < 1 || subdivision > 20 || freeSubdivisions_.contains(subdivision))
        return;
    freeSubdivisions_.append(subdivision);
    std::sort(freeSubdivisions_.begin(), freeSubdivisions_.end());
}

void OrderEditor::clear()
{
    rows_.clear();
    current_ = -1;
    freeSubdivisions_.clear();
    for (int s = 1; s <= 20; ++s)
        freeSubdivisions_.append(s);
    NumSubdivisions = 0;
    // Emptying the order counts as a change. Saving the empty grid is allowed and removes the
    // stored rows that have no results.
    ControlGravar = 1;
    RotacionsPendents = 0;
}

// --- Deleting ---

bool OrderEditor::endsElements(OrderRowKind header, const OrderRow& r) const
{
    // Says where the deletion under a header stops. A subdivision takes everything up to the next
    // subdivision, a rotation up to the next row whose first cell is filled. A list ends at the
    // first row that is not a gymnast with a number, so a place without a number also ends it.
    switch (header) {
    case OrderRowKind::Subdivision:
        return r.kind == OrderRowKind::Subdivision;
    case OrderRowKind::Rotation:
        return r.firstCellFilled();
    default:
        return !(r.isGymnast() && !r.num.isEmpty());
    }
}

void OrderEditor::deleteWithElements()
{
    // The kind is taken before the header is erased. The rows below then move up, so the same
    // index is tested until endsElements stops the loop. The current row must be valid on entry.
    const OrderRowKind kind = row(current_).kind;
    const int at = current_;
    rows_.erase(rows_.begin() + at);
    while (at < rowCount() && !endsElements(kind, row(at)))
        rows_.erase(rows_.begin() + at);
    current_ = rows_.empty() ? -1 : std::min(at, rowCount() - 1);
    ControlGravar = 1;
}

void OrderEditor::EsborrarElement()
{
    if (current_ < 0 || rows_.empty())
        return;
    // A copy, because the number is still needed after rows are erased. The pointer to the next
    // row, in contrast, points into the rows and may be read only before the first deletion.
    const OrderRow here = row(current_);
    const bool last = current_ == rowCount() - 1;
    const OrderRow* next = last ? nullptr : &row(current_ + 1);
    Prompter& p = Prompter::current();
    auto ask = [&](const QString& what) {
        return p.yesNoCancel(title(), t(ptx::DeleteAllElementsOf) + QLatin1Char(' ') + what + QStringLiteral(" ?"),
                             Answer::No);
    };
    switch (here.kind) {
    case OrderRowKind::Subdivision: {
        if (last || !next->firstCellFilled()) {
            giveBackSubdivision(here.number);
            EsborrarFila();
            --NumSubdivisions;
            break;
        }
        const Answer a = ask(t(ptx::OfTheSubdivision) + QLatin1Char(' ') + order_titles::ordinal(here.number).toLower()
                             + QLatin1Char(' ') + t(ptx::Subdivision));
        if (a == Answer::Cancel)
            break;
        // Yes deletes the header and its rows, No the header alone, after which its rows belong to
        // the subdivision above. Either way the number becomes free again and the count goes down.
        giveBackSubdivision(here.number);
        if (a == Answer::Yes)
            deleteWithElements();
        else
            EsborrarFila();
        --NumSubdivisions;
        break;
    }
    case OrderRowKind::Rotation: {
        // The first rotation under a subdivision has to stay, since the save refuses an order that
        // does not begin with rotation 1.
        if (here.number == 1 && current_ > 0 && row(current_ - 1).kind == OrderRowKind::Subdivision) {
            p.error(title(), t(ptx::FirstRotationUndeletable));
            break;
        }
        if (last || next->firstCellFilled()) {
            EsborrarFila();
            break;
        }
        // During the automatic completion the user has already agreed to lose the later rotations,
        // so the question is not asked for each one.
        const Answer a = EsborratAutomatic ? Answer::Yes
                                           : ask(t(ptx::OfTheSubdivision) + QLatin1Char(' ') + QString::number(here.number)
                                                 + QStringLiteral("ª ") + t(ptx::Rotation));
        if (a == Answer::Yes)
            deleteWithElements();
        else if (a == Answer::No)
            EsborrarFila();
        break;
    }
    case OrderRowKind::List: {
        // A list with no numbered gymnast directly below has nothing to ask about, so its header
        // goes at once.
        if (last || !(next->isGymnast() && !next->num.isEmpty())) {
            EsborrarFila();
            break;
        }
        const Answer a = ask(t(ptx::OfTheApparatus) + QLatin1Char(' ') + order_titles::listTitle(here.number).toUpper());
        if (a == Answer::Yes)
            deleteWithElements();
        else if (a == Answer::No)
            EsborrarFila();
        break;
    }
    case OrderRowKind::Gymnast:
        EsborrarFila();
        break;
    }
}

// --- Automatic completion ---

void OrderEditor::RotarComrovarDescans()
{
    // List numbers start at 1, so 0 means that there is no such rest. This is looked up anew for
    // each rotation, because RotarGrids moves the lists to other entries.
    LlistaDescans1 = 0;
    LlistaDescans2 = 0;
    for (const ListEntry& e : LlistaAparells) {
        if (e.code == 5)
            LlistaDescans1 = e.list;
        else if (e.code == 6)
            LlistaDescans2 = e.list;
    }
}

void OrderEditor::RotarGrids()
{
    for (const ListEntry& e : LlistaAparells) {
        // A list that rested in the rotation just built did not perform, so its order of gymnasts
        // stays as it is and the same gymnast begins next time.
        if (e.list == LlistaDescans1 || e.list == LlistaDescans2)
            continue;
        auto it = GrupAparell.find(e.list);
        if (it != GrupAparell.end())
            turnCarriedList(it->second, teamMode_);
    }
    if (LlistaAparells.empty())
        return;
    // The codes stay and the lists move on by one entry: codes 1, 2, 3, 4 holding lists 1, 2, 3, 4
    // then hold 4, 1, 2, 3, so list 1 goes from apparatus 1 to 2. The last list is remembered
    // first and the loop runs backwards, or values would be overwritten before being copied.
    const int last = LlistaAparells.back().list;
    for (size_t i = LlistaAparells.size() - 1; i > 0; --i)
        LlistaAparells[i].list = LlistaAparells[i - 1].list;
    LlistaAparells.front().list = last;
}

void OrderEditor::insertCarried(const CarriedEntry& e)
{
    // A number goes through insertGymnast, which takes name and club from the gymnast data; a
    // place without one is appended as it was carried. This overwrites TxNum, which
    // RotarNouAutomatic puts back at the end.
    if (numberOf(e.num) != 0) {
        TxNum = e.num;
        insertGymnast();
    } else {
        appendRow(OrderRow::gymnast({}, {}, e.club, e.category, e.group));
    }
}

void OrderEditor::reportProgress(qint64 done, qint64 total) const
{
    if (!progress || total <= 0)
        return;
    // Told once per step of the share, however many rows a step takes.
    const int percent = static_cast<int>(std::clamp<qint64>(done * 100 / total, 0, 100));
    // 100 is passed on even when repeated, so the end is told in any case. Callers set
    // lastPercent_ to -1 at the start so that the first 0 is told too.
    if (percent == lastPercent_ && percent != 100)
        return;
    lastPercent_ = percent;
    progress(percent);
}

void OrderEditor::RotarInsertar()
{
    appendRow(OrderRow::rotation(RotacioActual));
    for (const ListEntry& e : LlistaAparells) {
        // The header is written even when the list has no gymnasts, so each rotation shows the
        // same apparatus in the same order.
        appendRow(OrderRow::list(e.code));
        const auto it = GrupAparell.find(e.list);
        if (it == GrupAparell.end())
            continue;
        for (const CarriedEntry& entry : it->second)
            insertCarried(entry);
    }
}

void OrderEditor::runCompletion()
{
    // The work copy: every row but the rotation headers.
    OrderRows work;
    // A copy is needed because clear() empties the rows before they are built again. Rotation
    // headers are left out, as the completion writes its own.
    for (const OrderRow& r : rows_)
        if (r.kind != OrderRowKind::Rotation)
            work.push_back(r);
    // Blocks: the rows before the first subdivision header form one of their own, then one
    // block per subdivision.
    std::vector<std::pair<size_t, size_t>> blocks;
    size_t start = 0;
    // Runs one step past the end to close the last block. With subdivision headers at 0 and 10 and
    // 20 rows in all, the blocks are 0 to 10 and 10 to 20, the end not included.
    for (size_t i = 0; i <= work.size(); ++i) {
        if (i == work.size() || (work[i].kind == OrderRowKind::Subdivision && i > start)) {
            if (i > start)
                blocks.emplace_back(start, i);
            start = i;
        }
    }
    // The rows the completion will write, for the share done: per block with H lists and
    // G gymnasts, G x H + H + H x H + 1.
    qint64 expected = 0;
    for (const auto& [from, to] : blocks) {
        qint64 headers = 0, gymnasts = 0;
        for (size_t i = from; i < to; ++i) {
            headers += work[i].kind == OrderRowKind::List ? 1 : 0;
            gymnasts += work[i].kind == OrderRowKind::Gymnast ? 1 : 0;
        }
        // Example: 4 lists and 24 gymnasts give 96 gymnast rows, 4 rotation headers, 16 list
        // headers and 1 subdivision header, 117 rows in all.
        if (headers > 0)
            expected += gymnasts * headers + headers + headers * headers + 1;
    }
    // Also makes all 20 subdivisions free; those met in the blocks are taken out again below.
    clear();
    lastPercent_ = -1;
    for (const auto& [from, to] : blocks) {
        reportProgress(rowCount(), expected);
        LlistaAparells.clear();
        GrupAparell.clear();
        if (work[from].kind != OrderRowKind::Subdivision)
            appendRow(OrderRow::rotation(1));
        int listNumber = 0;
        for (size_t i = from; i < to; ++i) {
            const OrderRow& r = work[i];
            switch (r.kind) {
            case OrderRowKind::Subdivision:
                appendRow(r);
                appendRow(OrderRow::rotation(1));
                // Still in use: the chooser does not offer it again.
                if (freeSubdivisions_.removeAll(r.number) > 0)
                    ++NumSubdivisions;
                break;
            case OrderRowKind::List:
                // Lists are numbered by their position in the block, not by their apparatus code:
                // with lists 1, 2, 5, 3 the rest is list 3. This number stays with the group of
                // gymnasts while the codes they stand on change.
                ++listNumber;
                LlistaAparells.push_back({r.number, listNumber});
                appendRow(r);
                break;
            case OrderRowKind::Gymnast: {
                CarriedEntry e;
                e.num = numberOf(r.num) != 0 ? r.num.trimmed() : QString();
                // Team mode needs the club and noEquip here because turnCarriedList compares them.
                // In individual mode a numbered entry needs no club: insertGymnast looks it up
                // again in each rotation.
                if (teamMode_) {
                    const std::optional<GymnastInfo> g = e.num.isEmpty() ? std::nullopt : gymnast(e.num);
                    e.club = g ? g->club : r.club;
                    e.noEquip = g && g->noEquip;
                    e.category = g ? g->category : r.category;
                    e.group = g ? g->group : r.group;
                } else if (e.num.isEmpty()) {
                    // A place without a number is carried as it is, in every rotation.
                    e.club = r.club;
                    e.category = r.category;
                    e.group = r.group;
                }
                // Gymnasts outside lists 1 to 6 do not go into GrupAparell and so do not appear in
                // the later rotations.
                if (listNumber >= 1 && listNumber <= 6)
                    GrupAparell[listNumber].push_back(e);
                if (!e.num.isEmpty()) {
                    TxNum = e.num;
                    insertGymnast();
                } else {
                    appendRow(OrderRow::gymnast({}, {}, r.club, r.category, r.group));
                }
                break;
            }
            case OrderRowKind::Rotation:
                break;
            }
        }
        const int L = static_cast<int>(LlistaAparells.size());
        // There are as many rotations as lists, so each list stands once on each entry: 4 lists
        // add rotations 2 to 4. The order of the calls matters: the rests are found before the
        // lists move, and the rotation is written after.
        for (int r = 2; r <= L; ++r) {
            RotacioActual = r;
            RotarComrovarDescans();
            RotarGrids();
            RotarInsertar();
            reportProgress(rowCount(), expected);
        }
    }
    current_ = rows_.empty() ? -1 : 0;
    ControlGravar = 1;
    reportProgress(1, 1);
}

void OrderEditor::RotarNouAutomatic()
{
    const QString remembered = TxNum;
    Prompter& p = Prompter::current();
    // Used on each way out. It gives back the number the user had typed, then offers to save if
    // something has changed, even when the completion itself was refused.
    auto finish = [&] {
        TxNum = remembered;
        if (numberBoxRestored)
            numberBoxRestored();
        if (ControlGravar == 1 && p.yesNo(title(), t(ptx::SaveChangesQuestion), Answer::No) == Answer::Yes)
            GravarOrdreDePas();
    };
    if (rows_.empty()) {
        p.error(title(), t(ptx::AutomaticNoRows));
        RotacionsPendents = 0;
        finish();
        return;
    }
    if (std::none_of(rows_.begin(), rows_.end(),
                     [](const OrderRow& r) { return r.kind == OrderRowKind::Rotation && r.number == 1; })) {
        p.error(title(), t(ptx::AutomaticNoFirstRotation));
        RotacionsPendents = 0;
        finish();
        return;
    }
    // The first rotation header that is not the first rotation of its subdivision: a later rotation,
    // or rotation 1 shown again (performances with results kept after the order under it), which
    // would otherwise be read as more lists of the first rotation. -1 when there is none.
    const auto otherRotation = [this] {
        bool first = false;
        for (int r = 0; r < rowCount(); ++r) {
            if (row(r).kind == OrderRowKind::Subdivision)
                first = false;
            else if (row(r).kind == OrderRowKind::Rotation && (row(r).number > 1 || first))
                return r;
            else if (row(r).kind == OrderRowKind::Rotation)
                first = true;
        }
        return -1;
    };
    if (otherRotation() >= 0) {
        if (p.yesNo(title(), t(ptx::AutomaticDeletesLater), Answer::No) != Answer::Yes) {
            finish();
            return;
        }
        EsborratAutomatic = true;
        // The search starts over after each deletion, because the row indexes have shifted and
        // rows under the deleted header are gone too.
        for (int r = otherRotation(); r >= 0; r = otherRotation()) {
            current_ = r;
            const int before = rowCount();
            EsborrarElement();
            if (rowCount() == before)
                break; // nothing deleted: never ask again
        }
        EsborratAutomatic = false;
        current_ = rows_.empty() ? -1 : 0;
    }
    {
        // The hourglass while the rotations are built.
        const BusyCursor busy;
        // Taken after the later rotations were deleted, so a failed try goes back to the first
        // rotations alone, not to the order before the question.
        const Snapshot before = snapshot();
        // Two tries at most: the first failure restores the rows, tells the user and goes round
        // again; the second restores them and ends with the message that the completion stopped.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                // The gymnasts are read again on every try: a file that could not be read the
                // first time is the step that is tried again.
                refreshGymnasts();
                runCompletion();
                break;
            } catch (const std::exception& e) {
                qWarning() << "automatic completion failed:" << e.what();
                restore(before);
                if (attempt == 0) {
                    p.error(title(), QString::fromUtf8(automaticFailure));
                } else {
                    p.error(title(), t(ptx::AutomaticStopped));
                }
            }
        }
    }
    // Called after the block, when the hourglass is gone, because it may ask a question.
    finish();
}

// --- Saving ---

bool OrderEditor::saveIfChanged()
{
    // False means either that there was nothing to save or that the save was refused or failed.
    return ControlGravar == 1 ? GravarOrdreDePas() : false;
}

bool OrderEditor::GravarOrdreDePas()
{
    Prompter& p = Prompter::current();
    if (!rows_.empty()) {
        // The order must begin with rotation 1, directly or under a subdivision header. An order
        // with no rows skips this check, so it can be saved to empty the stored one.
        const OrderRow* first = &row(0);
        if (first->kind == OrderRowKind::Subdivision)
            first = rowCount() > 1 ? &row(1) : nullptr;
        if (!first || first->kind != OrderRowKind::Rotation || first->number != 1) {
            p.error(title(), t(ptx::FirstRotationMissing));
            moveTo(0);
            return false;
        }
    }
    if (!db_)
        return false;
    // The hourglass until the order is stored.
    const BusyCursor busy;

    // A stored row counts as a performance with results when either total holds more than blanks.
    // The same condition serves the count and, negated, the deletion.
    static const QString withResults = QStringLiteral(
        "((TOTAL IS NOT NULL AND TRIM(TOTAL) <> '') OR (TOTAL2 IS NOT NULL AND TRIM(TOTAL2) <> ''))");
    bool wipe = false;
    int withoutPlace = 0;
    resultsWithoutPlace_ = 0;
    try {
        const int kept = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE ") + withResults).toInt();
        // Deleting results takes two confirmations, both with No as the default. They are asked
        // before the transaction begins, so it does not stay open while the user decides.
        if (kept > 0
            && p.warningYesNo(title(), t(ptx::AttentionThereAre) + QLatin1Char(' ') + QString::number(kept) + QLatin1Char(' ')
                                           + t(ptx::GymnastsWithResults), Answer::No) == Answer::Yes
            && p.warningYesNo(title(), t(ptx::ConfirmResultsDeletion), Answer::No) == Answer::Yes)
            wipe = true;

        Transaction tx(*db_);
        if (wipe) {
            db_->exec(QStringLiteral("DELETE FROM Rot"));
            clearGymnastResults(*db_, editorResultFields());
        } else {
            // Rows with results are left in the table so that their values can be passed on to the
            // new rows or kept in place.
            db_->exec(QStringLiteral("DELETE FROM Rot WHERE NOT ") + withResults);
        }
        if (clearResultsOnSave)
            clearGymnastResults(*db_, drawResultFields());

        QStringList columns = {"Num", "Aparell", "OrdrePas", "Control", "Subdivisio", "Rotacio"};
        columns += carriedResultFields();
        columns += carriedSecondVaultFields();
        // Read after the deletion, so it holds just the performances with results, or nothing
        // after a wipe. The order by OrdrePas decides which one is matched first below.
        RowTable keptRows = RowTable::read(*db_, QStringLiteral("Rot"), columns, {}, QStringLiteral("OrdrePas"));
        const int cNum = keptRows.column("Num"), cAp = keptRows.column("Aparell"), cOrder = keptRows.column("OrdrePas"),
                  cControl = keptRows.column("Control"), cSub = keptRows.column("Subdivisio"),
                  cRot = keptRows.column("Rotacio");
        QList<int> carried;
        // The rows of the new order, numbered once the performances with results that keep their
        // place are put among them.
        struct Written {
            QVariantList values; // from Subdivisio on
            int subdivision;
            QString rotation;
            int list;
        };
        std::vector<Written> written;

        QStringList insertColumns = {"OrdrePas", "Subdivisio", "Rotacio", "Aparell", "Num", "Nom", "Club",
                                     "Categoria", "Grup", "Control"};
        insertColumns += carriedResultFields();
        insertColumns += carriedSecondVaultFields();
        QStringList quotedColumns, marks;
        for (const QString& c : insertColumns) {
            quotedColumns << Database::quoted(c);
            marks << QStringLiteral("?");
        }
        Statement insert = db_->prepare(QStringLiteral("INSERT INTO Rot (%1) VALUES (%2)")
                                            .arg(quotedColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        // The value 10 stands for no list yet. Each rotation header sets it again, so gymnasts
        // placed before the first list of a rotation are not stored.
        int order = 0, subdivision = 0, list = 10;
        QString rotation;
        qint64 walked = 0;
        lastPercent_ = -1;
        for (const OrderRow& r : rows_) {
            reportProgress(walked++, rowCount());
            switch (r.kind) {
            case OrderRowKind::Subdivision:
                if (r.number >= 1 && r.number <= 20)
                    subdivision = r.number;
                continue;
            case OrderRowKind::Rotation:
                rotation = QString::number(r.number).left(1);
                list = 10;
                continue;
            case OrderRowKind::List:
                if (r.number >= 1 && r.number <= 6)
                    list = r.number;
                continue;
            case OrderRowKind::Gymnast:
                break;
            }
            // A row with neither number nor club is blank and is left out. A place with a club but
            // no number is stored, with a null Num.
            if (list == 10 || (r.num.isEmpty() && r.club.isEmpty()))
                continue;
            bool isNumber = false;
            const qint64 num = r.num.trimmed().toLongLong(&isNumber);
            // These values must follow the order of insertColumns from Subdivisio on; OrdrePas is
            // put in front when the row is inserted.
            QVariantList values = {subdivision, rotation, list, isNumber ? QVariant(num) : QVariant(),
                                   textValue(r.name), textValue(r.club), textValue(r.category), textValue(r.group)};
            int from = -1;
            if (isNumber) {
                // Results follow the gymnast to a new subdivision or rotation, since number and
                // apparatus are what is compared. Each kept row is used once: a gymnast listed
                // twice on an apparatus gets the earliest stored performance first.
                for (int k = 0; k < keptRows.size(); ++k) {
                    if (carried.contains(k))
                        continue;
                    if (keptRows.value(k, cNum).toLongLong() == num && keptRows.value(k, cAp).toInt() == list) {
                        from = k;
                        break;
                    }
                }
            }
            if (from >= 0) {
                carried.append(from);
                const QVariant control = keptRows.value(from, cControl);
                values << (isNullValue(control) ? QVariant(1) : control);
                for (const QString& f : carriedResultFields())
                    values << keptRows.value(from, keptRows.column(f));
                for (const QString& f : carriedSecondVaultFields())
                    values << (list == 1 ? keptRows.value(from, keptRows.column(f)) : QVariant());
            } else {
                // A row without a carried performance starts with Control 0 and one null per
                // result column, so that the number of values equals the number of marks in the
                // INSERT.
                values << 0;
                for (int k = 0; k < carriedResultFields().size() + carriedSecondVaultFields().size(); ++k)
                    values << QVariant();
            }
            written.push_back({values, subdivision, rotation, list});
        }
        std::sort(carried.begin(), carried.end());
        // The carried performances are about to be inserted as new rows, so their old ones must go
        // or they would be stored twice. The loops below still use the indexes in carried.
        keptRows.deleteStored(*db_, carried);
        // A performance with results whose gymnast no longer stands on that apparatus stays where it
        // was: after the last row of its own list (its subdivision, rotation and apparatus) in the new
        // order. One whose list the new order no longer has follows the whole order.
        const size_t end = written.size();
        // One place per new row and one more, at index end, for the performances that follow the
        // whole order.
        std::vector<std::vector<int>> keptAfter(end + 1);
        for (int k = 0; k < keptRows.size(); ++k) {
            if (carried.contains(k))
                continue;
            ++withoutPlace;
            size_t after = end;
            // Runs to the end without stopping, so the last matching row wins: if the list fills
            // rows 2 to 4, the performance goes after row 4.
            for (size_t w = 0; w < end; ++w)
                if (written[w].subdivision == keptRows.value(k, cSub).toInt()
                    && written[w].rotation == keptRows.text(k, cRot).trimmed()
                    && written[w].list == keptRows.value(k, cAp).toInt())
                    after = w;
            keptAfter[after].push_back(k);
        }
        // New and kept rows draw on the same counter, so OrdrePas runs from 1 without gaps: a kept
        // row after the first of two new ones gives 1, 2, 3, with the kept one as 2.
        auto numberKept = [&](size_t after) {
            for (int k : keptAfter[after])
                keptRows.set(k, cOrder, ++order);
        };
        for (size_t w = 0; w < end; ++w) {
            insert.reset();
            insert.bindAll(QVariantList{++order} + written[w].values);
            insert.exec();
            numberKept(w);
        }
        numberKept(end);
        keptRows.save(*db_);
        reportProgress(1, 1);

        // DosSalts is not among the inserted columns, so it is marked again after the rows are
        // numbered. For a gymnast with two vaults who stands on apparatus 1 at places 5 and 40,
        // the row at 5 gets the mark.
        Statement marks2 = db_->prepare(QStringLiteral(
            "UPDATE Rot SET DosSalts = 1 WHERE Aparell = 1 AND Num = ? AND OrdrePas = "
            "(SELECT MIN(OrdrePas) FROM Rot WHERE Aparell = 1 AND Num = ?)"));
        for (const Row& g : db_->select(QStringLiteral("SELECT Dorsal FROM gim WHERE DosSalts <> 0 AND Dorsal IS NOT NULL"))) {
            marks2.reset();
            marks2.bind(g[0]).bind(g[0]);
            marks2.exec();
        }
        tx.commit();
    } catch (const DbError& e) {
        // ControlGravar and the rows on screen have not been touched at this point, so the order
        // still counts as unsaved and can be saved again.
        qWarning() << "order of passage not saved:" << e.message();
        p.error(title(), t(ptx::OrderNotSaved) + QStringLiteral("\t\n\n") + e.message());
        return false;
    }
    // The selection and the notices to other parts wait until the commit, as they must not tell of
    // results cleared by a save that failed.
    if (wipe || clearResultsOnSave) {
        dropResultSelection();
        TableChanges::notify(*db_, QStringLiteral("gim"));
    }
    clearResultsOnSave = false;
    TableChanges::notify(*db_, QStringLiteral("Rot"));
    ControlGravar = 0;
    OmplirSubdivisions();
    // Performances with results whose gymnast has no place any more are kept, and told.
    resultsWithoutPlace_ = withoutPlace;
    if (withoutPlace > 0)
        p.information(title(), t(ptx::ResultsWithoutPlace).arg(withoutPlace));
    return true;
}

// --- Closing ---

void OrderEditor::closeSteps()
{
    Prompter& p = Prompter::current();
    if (ControlGravar == 1 && p.yesNo(title(), t(ptx::SaveChangesQuestion), Answer::No) == Answer::Yes)
        GravarOrdreDePas();
    // Asked after the save question, with Yes as the default. RotarNouAutomatic offers to save its
    // own result, so no further save is needed here.
    if (RotacionsPendents == 1 && p.yesNo(title(), t(ptx::RotationsPendingQuestion), Answer::Yes) == Answer::Yes)
        RotarNouAutomatic();
    if (db_)
        closeOrder(*db_);
}

void OrderEditor::closeOrder(Database& db)
{
    try {
        Transaction tx(db);
        // Closing sets Control to 1 on the rest lists 5 and 6, where the save had put 0 on rows
        // without a carried performance.
        db.exec(QStringLiteral("UPDATE Rot SET Control = 1 WHERE Aparell >= 5"));
        const std::vector<Row> subs = db.select(QStringLiteral("SELECT DISTINCT Subdivisio FROM Rot ORDER BY Subdivisio"));
        // Rows above the first subdivision header are stored with subdivision 0. When there are
        // others too, all are numbered again from 1 in the order of passage: 0, 0, 1, 1, 3 becomes
        // 1, 1, 2, 2, 3. An order with subdivision 0 alone stays as it is.
        if (subs.size() >= 2 && subs.front()[0].toInt() == 0) {
            RowTable all = RowTable::read(db, QStringLiteral("Rot"), {QStringLiteral("Subdivisio")}, {},
                                          QStringLiteral("OrdrePas"));
            int number = 0;
            QVariant previous;
            for (int r = 0; r < all.size(); ++r) {
                // Compares the values as they were read. The new numbers written by set() would
                // hide where one subdivision ends and the next begins.
                const QVariant stored = all.original(r, 0);
                if (r == 0 || !sameValue(stored, previous))
                    ++number;
                previous = stored;
                all.set(r, 0, number);
            }
            all.save(db);
        }
        tx.commit();
        TableChanges::notify(db, QStringLiteral("Rot"));
    } catch (const DbError& e) {
        // A failure here is logged without a message, and closing goes on.
        qWarning() << "closing the order of passage:" << e.message();
    }
}

} // namespace kta
