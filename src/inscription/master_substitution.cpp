#include "inscription/master_substitution.h"

#include "common/database.h"
#include "common/texts.h"
#include "inscription/inscription_texts.h"
#include "masterlists/master_lists.h"

namespace kta {

namespace {

constexpr int Gymnasts = 0;
constexpr int Clubs = 1;
constexpr int Judges = 3;
constexpr int Coaches = 6;

struct FieldSpec {
    const char* field;
    const char* source;     // the master table of the new values; nullptr for a text field
    const char* dependent;  // the field rewritten first; nullptr for none
};

// The fields of each list, in the order of the master-lists window's sort entries from `first`.
struct ListSpec {
    int list;
    const char* table;
    int first;
    QList<FieldSpec> fields;
};

const QList<ListSpec>& lists()
{
    static const QList<ListSpec> specs = {
        {Gymnasts, "Gimnasta", 5,
         {{"Categoria", "Categoria", nullptr}, {"Categoria2", "Categoria", nullptr}, {"Club", "Club", "Fed"},
          {"Direccio", nullptr, nullptr}, {"Ciutat", nullptr, nullptr}, {"CodiPostal", nullptr, nullptr},
          {"Provincia", nullptr, nullptr}}},
        {Clubs, "Club", 4,
         {{"Federacio", "Federacio", "Fed"}, {"Territorial", "Federacio", "Ter"}, {"Direccio", nullptr, nullptr},
          {"Ciutat", nullptr, nullptr}, {"CodiPostal", nullptr, nullptr}, {"Provincia", nullptr, nullptr}}},
        {Judges, "Jutges", 5,
         {{"Categoria", "CategoriaJut", nullptr}, {"Federacio", "Federacio", "Fed"}, {"Direccio", nullptr, nullptr},
          {"Ciutat", nullptr, nullptr}, {"CodiPostal", nullptr, nullptr}, {"Provincia", nullptr, nullptr}}},
        {Coaches, "Entrenador", 5,
         {{"Categoria", "CategoriaEntrena", nullptr}, {"Club", "Club", "Fed"}, {"Direccio", nullptr, nullptr},
          {"Ciutat", nullptr, nullptr}, {"CodiPostal", nullptr, nullptr}, {"Provincia", nullptr, nullptr}}},
    };
    return specs;
}

const ListSpec* listSpec(int list)
{
    for (const ListSpec& s : lists())
        if (s.list == list)
            return &s;
    return nullptr;
}

const FieldSpec* fieldSpec(const ListSpec& list, const QString& field)
{
    for (const FieldSpec& f : list.fields)
        if (field.compare(QLatin1String(f.field), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// The list and field, from the fixed lists above; throws for anything else.
std::pair<const ListSpec&, const FieldSpec&> resolve(int list, const QString& field)
{
    const ListSpec* l = listSpec(list);
    const FieldSpec* f = l ? fieldSpec(*l, field) : nullptr;
    if (!f)
        throw DbError(DbErrorKind::Other, QStringLiteral("No substitution of %1 in list %2").arg(field).arg(list));
    return {*l, *f};
}

QString women(int list) { return list == Clubs ? QString() : QStringLiteral(" AND Fem <> 0"); }

// The values offered to replace: the gymnasts' own women's values; for the other lists every value
// in use, so one held only by men's rows shows too (and then finds no row to change).
QString offeredOnly(int list) { return list == Gymnasts ? women(list) : QString(); }

} // namespace

QList<SubstitutionField> substitutionFields(int list, const QStringList& sortEntries)
{
    QList<SubstitutionField> out;
    const ListSpec* l = listSpec(list);
    if (!l)
        return out;
    for (int i = 0; i < l->fields.size(); ++i) {
        const FieldSpec& f = l->fields[i];
        out.append({sortEntries.value(l->first + i), QString::fromLatin1(f.field), f.source != nullptr});
    }
    return out;
}

QStringList valuesInUse(Database& general, int list, const QString& field)
{
    const auto [l, f] = resolve(list, field);
    const QString column = Database::quoted(QString::fromLatin1(f.field));
    // One entry per value as the count and the update compare it (without regard to case), in
    // that order; of the spellings of one value the list shows the one most rows hold (on a tie,
    // the first by its exact text). Each spelling comes with its rows, the likeliest first.
    QStringList out;
    QString last;
    for (const Row& r : general.select(QStringLiteral("SELECT ") + column + QStringLiteral(", count(*) FROM ") +
                                       Database::quoted(QString::fromLatin1(l.table)) + QStringLiteral(" WHERE ") +
                                       column + QStringLiteral(" <> ''") + offeredOnly(list) + QStringLiteral(" GROUP BY ") +
                                       column + QStringLiteral(" ORDER BY ") + column +
                                       QStringLiteral(" COLLATE UNOCASE, count(*) DESC, ") + column)) {
        const QString value = r[0].toString();
        if (out.isEmpty() || compareWithoutCase(last, value) != 0)
            out << value;
        last = value;
    }
    return out;
}

QStringList newValues(Database& general, int list, const QString& field, const QString& noneEntry)
{
    const auto [l, f] = resolve(list, field);
    if (!f.source)
        return {};
    const QString source = QString::fromLatin1(f.source);
    const QString column = Database::quoted(source);
    QString condition = QStringLiteral("Selec <> 0");
    if (source == QLatin1String("Categoria"))
        condition = QStringLiteral("Grup = 0 AND Fem <> 0");
    QStringList out;
    const SqlCondition noNone = noValueRowLeftOut(source, noneEntry);
    for (const Row& r : general.select(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + column +
                                           QStringLiteral(" WHERE ") + condition + QStringLiteral(" AND ") + noNone.sql +
                                           QStringLiteral(" ORDER BY ") + column + QStringLiteral(" COLLATE UNOCASE"),
                                       noNone.values))
        out << r[0].toString();
    return out;
}

int rowsHolding(Database& general, int list, const QString& field, const QString& oldValue)
{
    const auto [l, f] = resolve(list, field);
    return general
        .scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoted(QString::fromLatin1(l.table)) +
                    QStringLiteral(" WHERE ") + Database::quoted(QString::fromLatin1(f.field)) +
                    QStringLiteral(" = ? COLLATE UNOCASE") + women(list),
                {oldValue})
        .toInt();
}

int substitute(Database& general, int list, const QString& field, const QString& oldValue, const QString& newValue)
{
    const auto [l, f] = resolve(list, field);
    const QString table = Database::quoted(QString::fromLatin1(l.table));
    const QString column = Database::quoted(QString::fromLatin1(f.field));
    Transaction t(general);
    if (f.dependent) {
        // The dependent field follows the new entry: a club's federation, a federation's abbreviation.
        const bool byClub = QLatin1String(f.source) == QLatin1String("Club");
        const QVariant dependent =
            byClub ? general.scalar(QStringLiteral("SELECT Fed FROM Club WHERE Club = ? COLLATE UNOCASE LIMIT 1"), {newValue})
                   : general.scalar(QStringLiteral("SELECT abre FROM Federacio WHERE Federacio = ? COLLATE UNOCASE LIMIT 1"),
                                    {newValue});
        if (dependent.isValid())
            general.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                             Database::quoted(QString::fromLatin1(f.dependent)) + QStringLiteral(" = ? WHERE ") +
                             column + QStringLiteral(" = ? COLLATE UNOCASE") + women(list),
                         {dependent, oldValue});
    }
    const int changed = general.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                                         QStringLiteral(" = ? WHERE ") + column +
                                         QStringLiteral(" = ? COLLATE UNOCASE") + women(list),
                                     {newValue.isEmpty() ? QVariant() : QVariant(newValue), oldValue});
    t.commit();
    return changed;
}

QString substitutionTitle(const QString& caption)
{
    return Texts::get(ins::Control) + QLatin1Char(' ') + Texts::get(ins::Substitute) + QLatin1Char(' ') + caption;
}

QString noRowsMessage(const QString& caption, const QString& oldValue)
{
    return Texts::get(ins::NoneWith) + QLatin1Char(' ') + caption + QLatin1Char(' ') + Texts::get(ins::WithTheName) +
           QLatin1Char(' ') + oldValue.toUpper() + QLatin1Char('.');
}

QString rowsQuestion(int rows, const QString& caption, const QString& oldValue)
{
    return Texts::get(ins::ThereAre) + QLatin1Char(' ') + QString::number(rows) + QLatin1Char(' ') + caption +
           QLatin1Char(' ') + Texts::get(ins::WithTheName) + QLatin1Char(' ') + oldValue.toUpper() +
           QStringLiteral("\r\n") + Texts::get(ins::SureToSubstitute) + QLatin1Char(' ') + caption + QLatin1Char('.');
}

QString emptyingQuestion(const QString& field, const QString& caption)
{
    const int article =
        field.compare(QLatin1String("CodiPostal"), Qt::CaseInsensitive) == 0 ? ins::TheMasculine : ins::TheFeminine;
    return Texts::get(article) + QLatin1Char(' ') + caption + QLatin1Char(' ') + Texts::get(ins::SubstituteIsNull) +
           QStringLiteral("\r\n") + Texts::get(ins::SureToModify) + QStringLiteral(" ?.");
}

} // namespace kta
