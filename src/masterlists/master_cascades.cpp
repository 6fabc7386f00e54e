/*
 * Carries a change to one row of a master list into the tables that name that row by its text. A
 * rename or a deletion runs in two halves: a plan function counts the rows holding the old value
 * and packs counts and values into a cascade struct, and the matching apply function works from
 * that struct alone. The struct's question() words the counts for the user in between. The counts
 * also steer the writes, since several branches of the apply functions run only when a count is
 * above zero. No transaction is opened here, so the caller must wrap the writes in its own.
 */
#include "masterlists/master_cascades.h"

#include "common/row_table.h"
#include "common/texts.h"
#include "masterlists/master_texts.h"
#include "masterlists/masterlists_hooks.h"

namespace kta {

namespace {

QString t(int number) { return Texts::get(number); }
QString n(int value) { return QString::number(value); }

// A result that is not a number, null included, reads as 0, which asks() then takes as no rows
// found.
int count(Database& db, const QString& sql, const QVariantList& values) { return db.scalar(sql, values).toInt(); }

// Gives "?, ?, ?" for 3 and an empty text for 0. The callers pass at least one name, so their IN
// lists are not empty.
QString placeholders(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

// "There are 3 teams and 2 judges": the clubs and the judges of a federation.
QString clubsAndJudges(int clubs, int judges)
{
    // The clubs lead the sentence and the judges join it only when there are some: 3 and 0 name
    // the teams alone. With no clubs the judges stand alone, whatever their number.
    if (clubs > 0) {
        QString out = t(mltext::ThereAre) + QLatin1Char(' ') + n(clubs) + QLatin1Char(' ') + t(mltext::Teams).toLower();
        if (judges > 0)
            out += QLatin1Char(' ') + t(mltext::And) + QLatin1Char(' ') + n(judges) + QLatin1Char(' ') +
                   t(mltext::Judges).toLower();
        return out;
    }
    return t(mltext::ThereAre) + QLatin1Char(' ') + n(judges) + QLatin1Char(' ') + t(mltext::Judges).toLower();
}

// The other rows of a table whose field holds the value (in any letter case).
bool heldByAnother(Database& db, const QString& table, const QString& field, const QString& value, qint64 ownKey)
{
    // The rows are read rather than counted because their keys are needed to tell the edited row
    // from the others. The value is bound; the names of table and field become part of the
    // statement.
    const RowTable holders =
        RowTable::read(db, table, {field}, {Database::quoted(field) + QStringLiteral(" = ? COLLATE UNOCASE"), {value}});
    // The edited row may hold the value itself, for instance when only its letter case changes, so
    // a match under its own key does not count.
    for (int r = 0; r < holders.size(); ++r)
        if (holders.key(r) != ownKey)
            return true;
    return false;
}

// One column to rewrite: `field` gets the new value in the rows where `where` holds the old one.
// In a rename both are the same column. They differ when a deletion clears an abbreviation through
// the name stored beside it, as in {"Club", "Fed", "Federacio", true}.
struct Update {
    const char* table;
    const char* field;
    const char* where;   // the field compared with the old value
    bool womenOnly;
};

// Table and column names are put into the statement, which works because they are literals of this
// file; both values are bound, new before old, in the order of the two question marks. With
// `womenOnly` a row whose "Fem" is null is left out as well as one with 0, because a comparison
// with null is not true.
int run(Database& db, const Update& u, const QVariant& newValue, const QString& oldValue)
{
    QString sql = QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE \"%3\" = ? COLLATE UNOCASE")
                      .arg(QLatin1String(u.table), QLatin1String(u.field), QLatin1String(u.where));
    if (u.womenOnly)
        sql += QStringLiteral(" AND \"Fem\" <> 0");
    return db.exec(sql, {newValue, oldValue});
}

// Runs the updates strictly in the order given, which matters when one of them empties the column
// that another searches by. A table is reported once per call and also when no row matched, so the
// result tells which tables were addressed, not which ones changed.
QStringList runAll(Database& db, std::initializer_list<Update> updates, const QVariant& newValue, const QString& oldValue)
{
    QStringList tables;
    for (const Update& u : updates) {
        run(db, u, newValue, oldValue);
        const QString table = QLatin1String(u.table);
        if (!tables.contains(table))
            tables << table;
    }
    return tables;
}

} // namespace

// --- Renames ---

int RenameCascade::questionTitle() { return mltext::ListTitle; }

// Words the counts planRename() found. It does not test asks() itself, so the caller has to, or
// the text would speak of 0 rows. The default branch serves the federations, where `what` chooses
// between the wording for names and the one for initials.
QString RenameCascade::question() const
{
    const QString old = oldValue.toUpper();
    const QString lineBreak = QStringLiteral("\r\n");
    switch (list) {
    case ListCategories:
        return t(mltext::ThereAre) + QLatin1Char(' ') + n(gymnasts) + QLatin1Char(' ') + t(mltext::GymnastsWithCategory) +
               QLatin1Char(' ') + old + QLatin1Char('.') + lineBreak + t(mltext::GymnastsCategoryChange);
    case ListJudgeCategories:
        return t(mltext::ThereAre) + QLatin1Char(' ') + n(judges) + QLatin1Char(' ') + t(mltext::JudgesWithCategory) +
               QLatin1Char(' ') + old + QLatin1Char('.') + lineBreak + t(mltext::JudgesCategoryChange);
    case ListCoachCategories:
        return t(mltext::ThereAre) + QLatin1Char(' ') + n(coaches) + QLatin1Char(' ') + t(mltext::CoachesWithCategory) +
               QLatin1Char(' ') + old + QLatin1Char('.') + lineBreak + t(mltext::CoachesCategoryChange);
    default:
        if (what == RenamedValue::Name)
            return clubsAndJudges(clubs, judges) + QLatin1Char(' ') + t(mltext::WithFederation) + QLatin1Char(' ') + old +
                   QLatin1Char('.') + lineBreak + t(mltext::FederationChange);
        return clubsAndJudges(clubs, judges) + QLatin1Char(' ') + t(mltext::WithInitials) + QLatin1Char(' ') + old +
               QLatin1Char('.') + lineBreak + t(mltext::InitialsChange);
    }
}

// Only reads. An empty result means there is nothing to carry over, while a plan with all counts
// at 0 is still one to apply, because applyRename() also writes tables that are not counted here.
std::optional<RenameCascade> planRename(Database& db, int list, RenamedValue what, const QString& oldValue,
                                        const QString& newValue)
{
    RenameCascade c;
    c.list = list;
    c.what = what;
    c.oldValue = oldValue;
    // Only gymnast categories lose their outer spaces. The old value keeps its own, since it is
    // the text that the references are searched by.
    c.newValue = list == ListCategories ? newValue.trimmed() : newValue;
    if (oldValue.isEmpty())
        return std::nullopt;
    // The comparison minds letter case although the searches do not: "abc" to "ABC" is a rename
    // and reaches the references, while "abc" to "abc " is none for a gymnast category.
    if (list == ListCategories ? oldValue.trimmed() == c.newValue : oldValue == c.newValue)
        return std::nullopt;
    switch (list) {
    case ListCategories:
        // One condition covers both columns, so a gymnast with the category in both counts once.
        // The "Fem" test matches the `womenOnly` updates of applyRename(), which keeps the number
        // in the question equal to the rows rewritten.
        c.gymnasts = count(db,
                           QStringLiteral("SELECT count(*) FROM \"Gimnasta\" WHERE (\"categoria\" = ? COLLATE UNOCASE OR "
                                          "\"categoria2\" = ? COLLATE UNOCASE) AND \"Fem\" <> 0"),
                           {oldValue, oldValue});
        break;
    case ListJudgeCategories:
        c.judges = count(db, QStringLiteral("SELECT count(*) FROM \"Jutges\" WHERE \"categoria\" = ? COLLATE UNOCASE"),
                         {oldValue});
        break;
    case ListCoachCategories:
        c.coaches = count(db, QStringLiteral("SELECT count(*) FROM \"Entrenador\" WHERE \"categoria\" = ? COLLATE UNOCASE"),
                          {oldValue});
        break;
    case ListFederations:
        // Clubs name a federation in two places, as their own and as their territorial one, and
        // either is enough to count the club. The name and the abbreviation sit in separate
        // columns, so each kind of rename counts and rewrites its own pair.
        if (what == RenamedValue::Name) {
            c.clubs = count(db,
                            QStringLiteral("SELECT count(*) FROM \"Club\" WHERE \"Federacio\" = ? COLLATE UNOCASE OR "
                                           "\"Territorial\" = ? COLLATE UNOCASE"),
                            {oldValue, oldValue});
            c.judges = count(db, QStringLiteral("SELECT count(*) FROM \"Jutges\" WHERE \"Federacio\" = ? COLLATE UNOCASE"),
                             {oldValue});
        } else {
            // Gymnasts and coaches carry the abbreviation too but are not counted, so the question
            // does not mention them; applyRename() rewrites them all the same.
            c.clubs = count(db,
                            QStringLiteral("SELECT count(*) FROM \"Club\" WHERE \"Fed\" = ? COLLATE UNOCASE OR "
                                           "\"ter\" = ? COLLATE UNOCASE"),
                            {oldValue, oldValue});
            c.judges = count(db, QStringLiteral("SELECT count(*) FROM \"Jutges\" WHERE \"fed\" = ? COLLATE UNOCASE"),
                             {oldValue});
        }
        break;
    default:
        return std::nullopt;
    }
    return c;
}

// Takes lists, values and counts from the plan and does not count again, so the plan should come
// from the same state of the tables. It leaves the renamed row itself to the caller.
QStringList applyRename(Database& db, const RenameCascade& c)
{
    const QVariant nv = c.newValue.isEmpty() ? emptyText() : QVariant(c.newValue);
    QStringList tables;
    switch (c.list) {
    // Each column is matched against itself, so a gymnast with the old category in "categoria" and
    // another one in "categoria2" has only the first rewritten.
    case ListCategories:
        if (c.gymnasts > 0)
            tables += runAll(db, {{"Gimnasta", "categoria", "categoria", true}, {"Gimnasta", "categoria2", "categoria2", true}},
                             nv, c.oldValue);
        // The category groups and the age rules name the category too.
        tables += runAll(db,
                         {{"CategoriaGrup", "Grup", "Grup", true},
                          {"CategoriaGrup", "categoria", "categoria", true},
                          {"CategoriaAuto", "Categoria1", "Categoria1", true},
                          {"CategoriaAuto", "Categoria2", "Categoria2", true}},
                         nv, c.oldValue);
        break;
    // Judge and coach categories are written without looking at the count; when nothing matches,
    // the update changes no row and the table is still reported.
    case ListJudgeCategories:
        tables += runAll(db, {{"Jutges", "categoria", "categoria", false}}, nv, c.oldValue);
        break;
    case ListCoachCategories:
        tables += runAll(db, {{"Entrenador", "categoria", "categoria", false}}, nv, c.oldValue);
        break;
    case ListFederations:
        // A name is carried only into clubs and judges, both of them counted, so without a count
        // there is nothing to write. An abbreviation reaches further and has work to do even then.
        if (c.what == RenamedValue::Name) {
            if (c.asks())
                tables += runAll(db,
                                 {{"Club", "Federacio", "Federacio", false},
                                  {"Club", "Territorial", "Territorial", false},
                                  {"Jutges", "Federacio", "Federacio", false}},
                                 nv, c.oldValue);
        } else {
            if (c.asks())
                tables += runAll(db,
                                 {{"Club", "Fed", "Fed", false},
                                  {"Club", "ter", "ter", false},
                                  {"Jutges", "fed", "fed", false},
                                  {"Gimnasta", "fed", "fed", false},
                                  {"Entrenador", "fed", "fed", false}},
                                 nv, c.oldValue);
            else // no club or judge to ask about: the gymnasts and coaches still follow
                tables += runAll(db, {{"Gimnasta", "fed", "fed", false}, {"Entrenador", "fed", "fed", false}}, nv,
                                 c.oldValue);
            // The territorial federations name their federation by its abbreviation.
            if (!c.newValue.isEmpty())
                tables += runAll(db, {{"Federacio", "Ter", "Ter", false}}, nv, c.oldValue);
        }
        break;
    default:
        break;
    }
    tables.removeDuplicates();
    return tables;
}

// An empty result lets the new value through; a text is the reason to show the user. It only
// reads, so it can be asked before planRename() and before the row is written.
std::optional<QString> renameRefusal(Database& db, int list, RenamedValue what, const QString& oldValue,
                                     const QString& newValue, qint64 ownKey)
{
    // A name emptied is no rename: the row would be dropped as nameless when the window closes,
    // and whatever followed it would be left naming nothing.
    if (what == RenamedValue::Name && !oldValue.trimmed().isEmpty() && newValue.trimmed().isEmpty())
        return t(mltext::NoName);
    // The new name is compared trimmed, as planRename() stores it.
    if (list == ListCategories && what == RenamedValue::Name) {
        const QString name = newValue.trimmed();
        // A change of letter case or outer spaces alone keeps the row's own name, so no other row
        // needs to be looked up. An empty name gets this far only when the old one was blank too.
        if (name.isEmpty() || name.compare(oldValue.trimmed(), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        if (heldByAnother(db, QStringLiteral("Categoria"), QStringLiteral("Categoria"), name, ownKey))
            return t(mltext::TheFeminine) + QLatin1Char(' ') + t(mltext::Category) + QLatin1Char(' ') + name.toUpper() +
                   t(mltext::AlreadyExists);
        return std::nullopt;
    }
    if (list == ListFederations && what == RenamedValue::Abbreviation) {
        // Unlike a name, an abbreviation may be emptied. Any number of federations can be without
        // one, so the empty value is not looked up.
        if (newValue.isEmpty())
            return std::nullopt;
        if (heldByAnother(db, QStringLiteral("Federacio"), QStringLiteral("abre"), newValue, ownKey))
            return t(mltext::ThereAre) + QStringLiteral(" 1 ") + t(mltext::Federation) + QLatin1Char(' ') +
                   t(mltext::WithInitials) + QLatin1Char(' ') + newValue.toUpper() + QLatin1Char('.');
    }
    // Judge and coach categories and the names of federations end here: for them only an emptied
    // name is refused.
    return std::nullopt;
}

// --- Deletions ---

int deleteTitle() { return mltext::DeleteTitle; }

// With any number but 1, the question gives the number and leaves `name` and `group` unused. With
// 1 it names the row in upper case.
QString deleteConfirmation(int list, int rows, const QString& name, bool group)
{
    const QString start = t(mltext::SureDelete) + QLatin1Char(' ');
    if (rows != 1)
        return start + n(rows) + QLatin1Char(' ') + t(mltext::Records).toLower() + QStringLiteral(" ?.");
    // A group is also a row of the gymnast categories, so it has to be tested before the plain
    // category below; the two need different words and a different article.
    if (list == ListCategories && group)
        return start + t(mltext::TheMasculine).toLower() + QLatin1Char(' ') + t(mltext::Group).toLower() + QLatin1Char(' ') +
               t(mltext::Of).toLower() + QLatin1Char(' ') + t(mltext::Categories).toLower() + QLatin1Char(' ') +
               name.toUpper() + QStringLiteral(" ?.");
    if (list == ListCategories)
        return start + t(mltext::TheFeminine).toLower() + QLatin1Char(' ') + t(mltext::Category).toLower() +
               QLatin1Char(' ') + name.toUpper() + QStringLiteral(" ?.");
    return start + t(mltext::TheMasculine).toLower() + QLatin1Char(' ') + t(mltext::Record) + QLatin1Char(' ') +
           t(mltext::Of) + QLatin1Char(' ') + name.toUpper() + QStringLiteral(" ?.");
}

// An empty text means that no row names the deleted one and there is no second question to put.
QString DeleteCascade::question() const
{
    if (!asks())
        return {};
    const QString tabLine = QStringLiteral("\t\n");
    const QString many = t(mltext::ThereAreMany) + QLatin1Char(' ');
    switch (list) {
    case ListCategories:
        return many + n(gymnasts) + QLatin1Char(' ') + t(mltext::GymnastsWithThisCategory) + QLatin1Char(' ') + tabLine +
               t(mltext::GymnastsLoseCategory) + tabLine + t(mltext::SureDelete) + QStringLiteral("?.");
    case ListJudgeCategories:
        return many + n(judges) + QLatin1Char(' ') + t(mltext::JudgesWithThisCategory) + tabLine +
               t(mltext::JudgesLoseCategory) + tabLine + t(mltext::SureDelete) + QStringLiteral(" ?.");
    case ListCoachCategories:
        return many + n(coaches) + QLatin1Char(' ') + t(mltext::CoachesWithThisCategory) + tabLine +
               t(mltext::CoachesLoseCategory) + tabLine + t(mltext::SureDelete) + QStringLiteral(" ?.");
    // With clubs and judges both counts go into one question. Without judges their line is left
    // empty but its line end stays, so the text shows a blank line there.
    default:
        if (clubs > 0) {
            const QString judgesLine = judges > 0 ? t(mltext::AlsoThereAre) + QLatin1Char(' ') + n(judges) +
                                                        QLatin1Char(' ') + t(mltext::JudgesWithFederation)
                                                  : QString();
            return many + n(clubs) + QLatin1Char(' ') + t(mltext::TeamsWithFederation) + tabLine +
                   t(mltext::TeamsLoseFederation) + tabLine + judgesLine + tabLine + t(mltext::SureDelete) +
                   QStringLiteral(" ?.");
        }
        // Reached with no clubs, and as asks() was true and a federation's plan fills only clubs
        // and judges, the judges are above 0 here.
        return many + n(judges) + QLatin1Char(' ') + t(mltext::JudgesWithFederation) + tabLine +
               t(mltext::JudgesLoseFederation) + tabLine + t(mltext::SureDelete) + QStringLiteral(" ?.");
    }
}

// Must run before anything is deleted: the names of the territorial federations can be read only
// while their rows exist, and applyDelete() relies on the list gathered here.
DeleteCascade planDelete(Database& db, int list, const QString& name, const QString& abbreviation, bool group,
                         bool territorial)
{
    DeleteCascade c;
    c.list = list;
    c.name = name;
    c.abbreviation = abbreviation.trimmed();
    c.group = group;
    c.territorial = territorial;
    // A nameless row cannot be referred to, so its plan keeps all counts at 0, and applyDelete()
    // returns at once for it.
    if (name.isEmpty())
        return c;
    switch (list) {
    case ListCategories:
        c.gymnasts = count(db,
                           QStringLiteral("SELECT count(*) FROM \"Gimnasta\" WHERE (\"categoria\" = ? COLLATE UNOCASE OR "
                                          "\"categoria2\" = ? COLLATE UNOCASE) AND \"Fem\" <> 0"),
                           {name, name});
        break;
    case ListJudgeCategories:
        // Counts only rows with "Fem" set, as the update in applyDelete() clears only those. The
        // coaches below are counted and cleared without that test.
        c.judges = count(db,
                         QStringLiteral("SELECT count(*) FROM \"Jutges\" WHERE \"categoria\" = ? COLLATE UNOCASE AND "
                                        "\"Fem\" <> 0"),
                         {name});
        break;
    case ListCoachCategories:
        c.coaches = count(db, QStringLiteral("SELECT count(*) FROM \"Entrenador\" WHERE \"categoria\" = ? COLLATE UNOCASE"),
                          {name});
        break;
    case ListFederations: {
        // Its territorial federations go with a federation, and so do the clubs' and judges' links
        // to them: they are counted and cleared with the federation's own.
        if (!territorial && !c.abbreviation.isEmpty())
            for (const Row& r : db.select(QStringLiteral("SELECT \"Federacio\" FROM \"Federacio\" WHERE \"Ter\" = ? "
                                                         "COLLATE UNOCASE AND \"Federacio\" IS NOT NULL"),
                                          {c.abbreviation}))
                c.territorials << r[0].toString();
        // The federation's own name comes first, so the list holds at least one entry even without
        // territorial federations.
        const QStringList names = QStringList{name} + c.territorials;
        QVariantList once;
        for (const QString& each : names)
            once << each;
        // The list of question marks stands twice in the statement, so the names are bound twice:
        // a federation with two territorial ones gives three names, two groups of three marks and
        // six values. A club that matches in both columns counts once.
        c.clubs = count(db,
                        QStringLiteral("SELECT count(*) FROM \"Club\" WHERE (\"Federacio\" COLLATE UNOCASE IN (%1) OR "
                                       "\"Territorial\" COLLATE UNOCASE IN (%1)) AND \"Fem\" <> 0")
                            .arg(placeholders(names.size())),
                        once + once);
        c.judges = count(db,
                         QStringLiteral("SELECT count(*) FROM \"Jutges\" WHERE \"Federacio\" COLLATE UNOCASE IN (%1) AND "
                                        "\"Fem\" <> 0")
                             .arg(placeholders(names.size())),
                         once);
        break;
    }
    default:
        break;
    }
    return c;
}

// Works through the references and dependent rows in the order below and leaves the row itself to
// the caller.
QStringList applyDelete(Database& db, const DeleteCascade& c)
{
    QStringList tables;
    if (c.name.isEmpty())
        return tables;
    // A null is written in place of the name, so the rows stay and merely lose their link.
    const QVariant null;
    switch (c.list) {
    case ListCategories:
        if (c.gymnasts > 0)
            tables += runAll(db, {{"Gimnasta", "categoria", "categoria", true}, {"Gimnasta", "categoria2", "categoria2", true}},
                             null, c.name);
        // These rows go whatever the count of gymnasts: a group takes the "CategoriaGrup" rows
        // listed under it, a plain category the "CategoriaAuto" rows that have it as "Categoria1".
        if (c.group) {
            db.exec(QStringLiteral("DELETE FROM \"CategoriaGrup\" WHERE \"Grup\" = ? COLLATE UNOCASE AND \"Fem\" <> 0"), {c.name});
            tables << QStringLiteral("CategoriaGrup");
        } else {
            db.exec(QStringLiteral("DELETE FROM \"CategoriaAuto\" WHERE \"Categoria1\" = ? COLLATE UNOCASE AND \"Fem\" <> 0"),
                    {c.name});
            tables << QStringLiteral("CategoriaAuto");
        }
        break;
    case ListJudgeCategories:
        if (c.judges > 0)
            tables += runAll(db, {{"Jutges", "categoria", "categoria", true}}, null, c.name);
        break;
    case ListCoachCategories:
        if (c.coaches > 0)
            tables += runAll(db, {{"Entrenador", "categoria", "categoria", false}}, null, c.name);
        break;
    case ListFederations:
        // Each abbreviation is cleared while the name that finds the rows is still there; the
        // territorial federations that go with the federation are cleared likewise.
        for (const QString& each : QStringList{c.name} + c.territorials) {
            // The counts are totals over all the names, so a name without rows of its own still
            // runs its updates, which then change nothing.
            if (c.clubs > 0)
                tables += runAll(db,
                                 {{"Club", "Fed", "Federacio", true},
                                  {"Club", "Federacio", "Federacio", true},
                                  {"Club", "ter", "Territorial", true},
                                  {"Club", "Territorial", "Territorial", true}},
                                 null, each);
            if (c.judges > 0)
                tables += runAll(db, {{"Jutges", "fed", "Federacio", true}, {"Jutges", "Federacio", "Federacio", true}},
                                 null, each);
        }
        // Its territorial federations go with a federation; an empty abbreviation names none.
        if (!c.territorial && !c.abbreviation.isEmpty()) {
            // "Ter" holds an abbreviation, not a name, hence the different value to search by. The
            // clubs and judges of these rows were dealt with in the loop above.
            db.exec(QStringLiteral("DELETE FROM \"Federacio\" WHERE \"Ter\" = ? COLLATE UNOCASE"), {c.abbreviation});
            tables << QStringLiteral("Federacio");
        }
        break;
    default:
        break;
    }
    // The loop over the names reports "Club" and "Jutges" once per name, so a federation with two
    // territorial ones would otherwise list each three times.
    tables.removeDuplicates();
    return tables;
}

} // namespace kta
