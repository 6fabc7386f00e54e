/*
 * Enters people from the master lists of gymnasts, judges and coaches in a competition database.
 * inscribe first builds the names through MasterRows, then upgrades the target if asked, and last
 * runs the writer of the list inside one transaction. The names travel in a list parallel to the
 * people, so both must keep the same length and order. MasterRows holds the rows of one list in
 * memory and saves a new surname choice to the master database on the way. The remaining functions
 * prepare a request, offer the teams of a club or put the outcome into words.
 */
#include "inscription/inscription.h"

#include "app/upgrade.h"
#include "common/database.h"
#include "common/dates.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/texts.h"
#include "inscription/inscription_texts.h"

#include <QDebug>
#include <QHash>

namespace kta {

namespace {

// The number of the first gymnast in an empty competition.
constexpr int FirstNumber = 10;
constexpr int HighestNumber = 32767; // numbers are 16-bit

// The master rows of one list read once, found by key or by list name.
class MasterRows {
public:
    MasterRows(Database& general, MasterList list) : list_(list)
    {
        // The column with the list name is called like its table, so this one word serves as table
        // name here and as column name in find and person.
        const QString key = masterTable(list);
        QStringList columns = {key,
                               QStringLiteral("Nom"),
                               QStringLiteral("Cognom1"),
                               QStringLiteral("BuscarCognom"),
                               QStringLiteral("BuscarCognom2"),
                               QStringLiteral("Licencia"),
                               QStringLiteral("Fed")};
        // The lists differ in their columns: judges carry a federation where gymnasts and coaches
        // carry a club, and the birth date and categories belong to gymnasts alone.
        switch (list) {
        case ListGymnasts:
            columns << QStringLiteral("Dataneix") << QStringLiteral("Categoria") << QStringLiteral("Categoria2")
                    << QStringLiteral("Club");
            break;
        case ListJudges:
            columns << QStringLiteral("Federacio");
            break;
        default:
            columns << QStringLiteral("Club");
            break;
        }
        rows_ = RowTable::read(general, key, columns);
        // Maps each database key to a position in rows_. The positions stay good because this
        // class only changes values and never adds or removes rows.
        for (int r = 0; r < rows_.size(); ++r)
            byKey_.insert(rows_.key(r), r);
    }

    RowTable& rows() { return rows_; }
    QString text(int row, const QString& field) const { return rows_.text(row, rows_.column(field)); }

    // The person's row: by key; else the row of her list name, the one of her code when
    // several share the name; else the row of her code.
    int find(const MasterPerson& person) const
    {
        // A key other than 0 settles the matter: if the list no longer has it the answer is -1,
        // and neither name nor code is tried.
        if (person.key != 0)
            return byKey_.value(person.key, -1);
        const int keyColumn = rows_.column(masterTable(list_));
        const int codeColumn = rows_.column(QStringLiteral("Licencia"));
        const qint32 code = valWhole<qint32>(person.code);
        int byName = -1;
        int byCode = -1;
        for (int r = 0; r < rows_.size(); ++r) {
            const bool sameCode = code != 0 && valWhole<qint32>(rows_.text(r, codeColumn)) == code;
            if (rows_.text(r, keyColumn).compare(person.listName, Qt::CaseInsensitive) == 0) {
                // Take a person X with code 12 and the rows X/7, Y/12, X/12. Row 0 is kept in
                // byName, row 1 in byCode, and row 2 matches both and is returned at once. Without
                // a code, the first row with the name is enough.
                if (sameCode || code == 0)
                    return r;
                if (byName < 0)
                    byName = r;
            } else if (sameCode && byCode < 0) {
                byCode = r;
            }
        }
        // A match by name alone outranks a match by code alone; -1 means neither was found.
        return byName >= 0 ? byName : byCode;
    }

    MasterPerson person(int row) const
    {
        MasterPerson p;
        p.key = rows_.key(row);
        p.code = text(row, QStringLiteral("Licencia"));
        p.listName = text(row, masterTable(list_));
        p.fedAbbr = text(row, QStringLiteral("Fed"));
        // The members that the list has no columns for stay empty.
        switch (list_) {
        case ListGymnasts:
            p.birthDate = text(row, QStringLiteral("Dataneix"));
            p.category1 = text(row, QStringLiteral("Categoria"));
            p.category2 = text(row, QStringLiteral("Categoria2"));
            p.club = text(row, QStringLiteral("Club"));
            break;
        case ListJudges:
            p.federation = text(row, QStringLiteral("Federacio"));
            break;
        default:
            p.club = text(row, QStringLiteral("Club"));
            break;
        }
        return p;
    }

    // The competition name of a person, storing a new surname choice on her row.
    QString nameOf(Database& general, const MasterPerson& person, const NameRecipe& recipe,
                   const SurnameChooser& choose)
    {
        const int row = find(person);
        // Without a master row there are no name parts to build from, so the list name is used and
        // nothing is asked.
        if (row < 0)
            return person.listName;
        PersonName name;
        name.listName = person.listName;
        name.given = text(row, QStringLiteral("Nom"));
        name.surnames = text(row, QStringLiteral("Cognom1"));
        name.chosenFirst = text(row, QStringLiteral("BuscarCognom"));
        name.chosenSecond = text(row, QStringLiteral("BuscarCognom2"));
        const BuiltName built = buildName(recipe, name, choose, RecipeMode::Inscription);
        // The choice is set on the row in memory as well, so the same person met again through
        // this object already brings it along.
        if (built.newFirstChoice || built.newSecondChoice) {
            if (built.newFirstChoice)
                rows_.set(row, rows_.column(QStringLiteral("BuscarCognom")), *built.newFirstChoice);
            if (built.newSecondChoice)
                rows_.set(row, rows_.column(QStringLiteral("BuscarCognom2")), *built.newSecondChoice);
            // Each choice is saved in a transaction of its own. A failure therefore costs that one
            // choice and does not stop the names of the others.
            try {
                Transaction t(general);
                rows_.saveRow(general, row);
                t.commit();
            } catch (const DbError& e) {
                // The name stands; the choice will be asked again next time.
                rows_.revertRow(row);
                qWarning() << "Surname choice not stored:" << e.message();
            }
        }
        return built.name;
    }

private:
    MasterList list_;
    RowTable rows_;
    QHash<qint64, int> byKey_;
};

QString trimmed(const QString& s) { return s.trimmed(); }

// A text value, or Null when it is empty.
QVariant textOrNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// Codes are compared and stored as numbers, and 0 is treated as having no code throughout.
qint32 codeOf(const QString& code) { return valWhole<qint32>(code); }

// The query must have exactly one placeholder. When no row matches, scalar gives an invalid value,
// which is how absence is told.
bool exists(Database& db, const QString& sql, const QVariant& value)
{
    return db.scalar(sql, {value}).isValid();
}

} // namespace

int lastStartNumber(Database& competition)
{
    // MAX over an empty table still yields one row, holding Null. The result is then 9, so that
    // adding one gives the first gymnast number 10.
    const QVariant highest = competition.scalar(QStringLiteral("SELECT MAX(Dorsal) FROM gim"));
    return highest.isNull() ? FirstNumber - 1 : highest.toInt();
}

namespace {

void writeGymnasts(Database& db, const InscriptionOrder& request, const QStringList& names, InscriptionResult& out)
{
    // Read once and counted on in memory. A person left out uses up no number, so the new numbers
    // follow one another without gaps.
    int last = lastStartNumber(db);
    Statement insert = db.prepare(
        QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Licencia, Dataneix, Categoria, Club, Institucio, Fed, NoEquip) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < request.people.size(); ++i) {
        const MasterPerson& p = request.people[i];
        const QString& name = names[i];
        const qint32 code = codeOf(p.code);
        // A gymnast with a code is looked up by the code alone, so one with the same name and
        // another code is still entered; the name decides only where there is no code. The check
        // runs inside the loop, after the earlier inserts, and so also catches a person who is
        // twice in the request.
        const bool duplicate =
            code != 0 ? exists(db, QStringLiteral("SELECT 1 FROM gim WHERE Licencia = ? LIMIT 1"), code)
                      : exists(db, QStringLiteral("SELECT 1 FROM gim WHERE cognoms = ? COLLATE UNOCASE LIMIT 1"), name);
        if (duplicate) {
            ++out.notInscribed;
            continue;
        }
        // Checked before the insert: after 32766 the number 32767 is still given, and the next one
        // throws. The exception leaves the transaction of inscribe uncommitted, so the request
        // fails as a whole instead of stopping halfway.
        if (last + 1 > HighestNumber)
            throw DbError(DbErrorKind::Other, Texts::get(ins::NumbersTooHigh));
        ++last;
        const QString category = trimmed(request.secondCategory ? p.category2 : p.category1);
        const QString club = trimmed(p.club);
        const QString team = trimmed(request.team);
        insert.reset();
        // The values follow the column order of the INSERT. The Club column takes the team when
        // one was given, while Institucio takes the person's own club: club "A" with team "A2"
        // stores "A2" and "A", and with no team both are "A".
        insert.bind(last)
            .bind(name)
            .bind(code != 0 ? QVariant(code) : QVariant())
            .bind(textOrNull(dayFirstDate(p.birthDate)))
            .bind(textOrNull(category))
            .bind(textOrNull(team.isEmpty() ? club : team))
            .bind(textOrNull(club))
            .bind(textOrNull(trimmed(p.fedAbbr)))
            .bind(request.excludeFromTeam ? 1 : 0);
        insert.exec();
        ++out.inscribed;
    }
}

// Judges are stored without a code, so the name alone decides whether one is already there. The
// team, the category and the exclusion in the request play no part.
void writeJudges(Database& db, const InscriptionOrder& request, const QStringList& names, InscriptionResult& out)
{
    Statement insert = db.prepare(QStringLiteral("INSERT INTO Jutges (Nom, Club, Fed) VALUES (?, ?, ?)"));
    for (int i = 0; i < request.people.size(); ++i) {
        const MasterPerson& p = request.people[i];
        if (exists(db, QStringLiteral("SELECT 1 FROM Jutges WHERE Nom = ? COLLATE UNOCASE LIMIT 1"), names[i])) {
            ++out.notInscribed;
            continue;
        }
        insert.reset();
        insert.bind(names[i]).bind(textValue(trimmed(p.federation))).bind(textValue(trimmed(p.fedAbbr)));
        insert.exec();
        ++out.inscribed;
    }
}

void writeCoaches(Database& db, Database& general, const InscriptionOrder& request, const QStringList& names,
                  InscriptionResult& out)
{
    Statement insert =
        db.prepare(QStringLiteral("INSERT INTO Entrenador (Licencia, Entrenador, Equip, Fed, Federacio) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < request.people.size(); ++i) {
        const MasterPerson& p = request.people[i];
        // Coaches are recognised by name even when they have a code; the code is only stored.
        if (exists(db, QStringLiteral("SELECT 1 FROM Entrenador WHERE Entrenador = ? COLLATE UNOCASE LIMIT 1"),
                   names[i])) {
            ++out.notInscribed;
            continue;
        }
        // A coach without an abbreviation has no federation (the none entry has an empty one).
        const QString abbr = trimmed(p.fedAbbr);
        QString federation;
        // The rows read for coaches have no federation column, so its name is looked up in the
        // master database by the abbreviation. An unknown abbreviation gives an empty name and the
        // coach is still entered.
        if (!abbr.isEmpty())
            federation = general
                             .scalar(QStringLiteral("SELECT Federacio FROM Federacio WHERE abre = ? COLLATE UNOCASE "
                                                    "AND Federacio IS NOT NULL LIMIT 1"),
                                     {abbr})
                             .toString()
                             .trimmed();
        const qint32 code = codeOf(p.code);
        insert.reset();
        // Equip takes the club of the coach, not the team of the request, which is used for
        // gymnasts only.
        insert.bind(code != 0 ? QVariant(code) : QVariant())
            .bind(names[i])
            .bind(textValue(trimmed(p.club)))
            .bind(textValue(abbr))
            .bind(textValue(federation));
        insert.exec();
        ++out.inscribed;
    }
}

QString listWord(MasterList list)
{
    if (list == ListJudges)
        return Texts::get(ins::Judges).toLower();
    if (list == ListCoaches)
        return Texts::get(ins::Coaches).toLower();
    return Texts::get(ins::Gymnasts).toLower();
}

} // namespace

QList<MasterPerson> peopleOf(const InscriptionRequest& request)
{
    QList<MasterPerson> out;
    const MasterList list = static_cast<MasterList>(request.list);
    for (size_t i = 0; i < request.rows.size(); ++i) {
        const Row& r = request.rows[i];
        MasterPerson p;
        // A row without a key gets 0, which makes MasterRows::find go by name and code instead.
        p.key = r.has(Database::rowKey()) ? r.value(Database::rowKey()).toLongLong() : 0;
        p.code = r.text(QStringLiteral("Licencia"));
        // The list of codes runs parallel to the rows but may be shorter, hence the test of the
        // index. It only fills in where the row itself has no code, and a 0 in it is ignored.
        if (p.code.isEmpty() && i < static_cast<size_t>(request.codes.size()) && request.codes[static_cast<qsizetype>(i)] != 0)
            p.code = QString::number(request.codes[static_cast<qsizetype>(i)]);
        p.listName = r.text(masterTable(list));
        p.fedAbbr = r.text(QStringLiteral("Fed"));
        if (list == ListGymnasts) {
            p.birthDate = r.text(QStringLiteral("Dataneix"));
            p.category1 = r.text(QStringLiteral("Categoria"));
            p.category2 = r.text(QStringLiteral("Categoria2"));
            p.club = r.text(QStringLiteral("Club"));
        } else if (list == ListJudges) {
            p.federation = r.text(QStringLiteral("Federacio"));
        } else {
            p.club = r.text(QStringLiteral("Club"));
        }
        out.append(p);
    }
    return out;
}

// To be asked before a plain number is cast to MasterList. For other values masterTable answers
// with the gymnasts' table while inscribe goes to the coaches' writer.
bool canInscribe(int list) { return list == ListGymnasts || list == ListJudges || list == ListCoaches; }

QString masterTable(MasterList list)
{
    if (list == ListJudges)
        return QStringLiteral("Jutges");
    if (list == ListCoaches)
        return QStringLiteral("Entrenador");
    return QStringLiteral("Gimnasta");
}

// The people come back in the order of the keys, and a repeated key gives a repeated person. Keys
// that are 0 or not in the list are skipped, so the result may be shorter and must not be matched
// to the keys by position.
QList<MasterPerson> readMasterPeople(Database& general, MasterList list, const QList<qint64>& keys)
{
    MasterRows rows(general, list);
    QList<MasterPerson> out;
    for (qint64 key : keys) {
        MasterPerson probe;
        probe.key = key;
        const int row = key != 0 ? rows.find(probe) : -1;
        if (row >= 0)
            out.append(rows.person(row));
    }
    return out;
}

// No value means that the clubs differ. An empty text means that nobody was given or that none of
// them has a club. The comparison is exact, so a difference in case makes two clubs.
std::optional<QString> commonClub(const QList<MasterPerson>& people)
{
    // An empty club is a club of its own: a gymnast without one never joins another's team,
    // whatever the order of the selection.
    if (people.isEmpty())
        return QString();
    const QString club = people.first().club;
    for (const MasterPerson& p : people)
        if (p.club != club)
            return std::nullopt;
    return club;
}

QString teamSeparator() { return QString(38, QLatin1Char('_')); }

// The first entry is the club itself; the separator and the teams follow only if there are teams.
// With teams T1 and T2 and T2 preferred, the entries are club, separator, T1, T2 and selected is
// 3.
TeamChoices teamChoices(Database& general, const QString& club)
{
    TeamChoices out;
    out.entries.append(club);
    try {
        const std::vector<Row> found =
            general.select(QStringLiteral("SELECT Licencia FROM Club WHERE Club = ? COLLATE UNOCASE LIMIT 1"), {club});
        // A club that is not in the master list is still offered as the only entry, with clubFound
        // left unset.
        if (found.empty())
            return out;
        out.clubFound = true;
        out.clubCode = valWhole<qint32>(found.front()[0].toString());
        const std::vector<Row> teams = general.select(
            QStringLiteral("SELECT Equip, Prefe FROM Equips WHERE Id = ? AND Equip IS NOT NULL AND Equip <> '' "
                           "ORDER BY Equip COLLATE UNOCASE"),
            {out.clubCode});
        if (teams.empty())
            return out;
        out.entries.append(teamSeparator());
        for (const Row& t : teams) {
            out.entries.append(t[0].toString());
            // The index is that of the entry just appended. If several teams are preferred, the
            // last in the sorted order wins.
            if (t[1].toInt() != 0)
                out.selected = static_cast<int>(out.entries.size()) - 1;
        }
    } catch (const DbError& e) {
        // What was gathered before the failure is still returned, and that includes the club at
        // least.
        qWarning() << "Sub-teams not read:" << e.message();
    }
    return out;
}

QString competitionNameOf(Database& general, MasterList list, const MasterPerson& person, const NameRecipe& recipe,
                          const SurnameChooser& choose)
{
    // Reads the whole list for one person. For many names it is cheaper to keep one MasterRows, as
    // inscribe does.
    MasterRows rows(general, list);
    return rows.nameOf(general, person, recipe, choose);
}

InscriptionResult inscribe(Database& general, const InscriptionOrder& request, const SurnameChooser& choose)
{
    InscriptionResult out;

    // The names first: they may ask, and nothing holds the competition meanwhile.
    QStringList names;
    try {
        const NameRecipe recipe = readRecipe(general);
        // One reading serves everybody, and surname choices made for one person are kept in it for
        // the rest of the loop.
        MasterRows rows(general, request.list);
        for (const MasterPerson& p : request.people)
            names.append(storedCompetitionName(rows.nameOf(general, p, recipe, choose), p.listName));
    } catch (const DbError& e) {
        // Without the master rows every name is the list name.
        qWarning() << "Master rows not read:" << e.message();
        // The failure may come after some names were built. They are dropped and the list is built
        // anew, because the writers take names[i] for people[i].
        names.clear();
        for (const MasterPerson& p : request.people)
            names.append(storedCompetitionName({}, p.listName));
    }

    // The upgrade works on the file by its path, so it comes before the competition is opened
    // below. If it fails nothing has been written to the tables, and its own message is preferred
    // to the general one.
    if (request.upgradeTarget) {
        UpgradeOptions options;
        options.password = request.password;
        options.language = request.language;
        options.programFolder = Paths::programFolder();
        const UpgradeResult up = upgradeDatabase(DatabaseKind::Competition, request.target, options);
        if (!up.ok) {
            out.error = up.error.isEmpty() ? upgradeFailureMessage(up) : up.error;
            return out;
        }
    }

    // The writers count here and not in out, so that a failure halfway returns no counts for rows
    // that were never committed.
    InscriptionResult counted;
    try {
        auto db = openCompetitionAt(request.target, request.password);
        // Declared after the database, and therefore destroyed before it, while the connection is
        // still open.
        Transaction t(*db);
        switch (request.list) {
        case ListGymnasts:
            writeGymnasts(*db, request, names, counted);
            break;
        case ListJudges:
            writeJudges(*db, request, names, counted);
            break;
        default:
            // Only coaches need the master database at this stage, for the name of their
            // federation.
            writeCoaches(*db, general, request, names, counted);
            break;
        }
        t.commit();
    } catch (const DbError& e) {
        out.error = e.message();
        return out;
    }
    counted.ok = true;
    return counted;
}

QString inscriptionTitle()
{
    return Texts::get(ins::Control) + QLatin1Char(' ') + Texts::get(ins::Inscribe) + QLatin1Char(' ') +
           Texts::get(ins::Competition);
}

QString inscriptionMessage(const InscriptionResult& result, MasterList list)
{
    // The counts are left out after a failure, since nothing was committed; the reason is given
    // instead.
    if (!result.ok)
        return Texts::join({Texts::get(ins::NothingInscribed), result.error});
    const QString word = listWord(list);
    QString text = Texts::get(ins::Inscribed) + QLatin1Char(' ') + QString::number(result.inscribed) +
                   QLatin1Char(' ') + word + QStringLiteral(".\t\n");
    // The second sentence appears only if somebody was left out. With 3 entered and 1 left out,
    // the text has both numbers, each followed by the word for the list.
    if (result.notInscribed > 0)
        text += Texts::get(ins::NotInscribed) + QLatin1Char(' ') + QString::number(result.notInscribed) +
                QLatin1Char(' ') + word + QLatin1Char(' ') + Texts::get(ins::NotInscribedWhy);
    return text;
}

QString selectionCountText(int count, MasterList list)
{
    return Texts::get(ins::YouSelected) + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ') +
           listWord(list) + QLatin1Char('.');
}

} // namespace kta
