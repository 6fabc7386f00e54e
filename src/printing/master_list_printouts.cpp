/*
 * Prints the master lists, all through one routine driven by a table that gives each list its
 * database table, key field, flag field and way of matching. The public functions choose a table
 * entry and pass it on with the caller's condition, order and selection. The routine reads the
 * records, leaves out those not selected, and draws each one through the body loop, first its
 * texts and then its pictures. The member function wraps this for a print run and takes the
 * database and the list from the job when it runs.
 */
#include "printing/master_list_printouts.h"
#include "common/failure_guard.h"

#include "printing/body_loop.h"

#include <algorithm>

namespace kta::print {

namespace {

struct MasterKind {
    const char* table;
    const char* key;
    const char* flag;  // the field whose flag "$Flags" shows; nullptr for none
    bool codes;        // rows are matched by code and name
    bool photos;
};

// The position is the list number, so entries must not be reordered; the territorial printout also
// takes entry 4 directly.
const MasterKind Kinds[] = {
    {"Gimnasta", "Gimnasta", "Fed", true, true},
    {"Club", "Club", "Fed", true, true},
    {"Categoria", "Categoria", nullptr, false, false},
    {"Jutges", "Jutges", "Fed", true, true},
    {"Federacio", "Federacio", "abre", false, false},
    {"CategoriaJut", "CategoriaJut", nullptr, false, false},
    {"Entrenador", "Entrenador", "Fed", true, true},
    {"CategoriaEntrena", "CategoriaEntrena", nullptr, false, false},
};

// Gives a null pointer for a number outside 0 to 7, which the callers turn into an empty name or
// no rows.
const MasterKind* kindOf(int list) { return list >= 0 && list < 8 ? &Kinds[list] : nullptr; }

// A null or blank field counts as no value; any other text comes back with its blanks kept.
std::optional<QString> someText(const Row& r, const QString& field)
{
    const QVariant v = r.value(field);
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    const QString s = v.toString();
    return s.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(s);
}

// Returns the number of records drawn. A failed query is logged and gives 0, and without records
// the body loop is not even opened.
int printMaster(PrintJob& job, Database& general, const MasterKind& kind, const MasterListPrint& list)
{
    QString sql = QStringLiteral("SELECT * FROM ") + Database::quoted(QString::fromLatin1(kind.table));
    // The condition and the order are put into the statement as SQL text, while the condition's
    // values go separately with the query. An empty condition reads the whole table, and an empty
    // order falls back to the stored one.
    if (!list.condition.sql.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + list.condition.sql + QStringLiteral(")");
    sql += QStringLiteral(" ORDER BY ") + (list.orderBy.trimmed().isEmpty() ? Database::storedOrder() : list.orderBy);
    std::vector<Row> rows;
    try {
        rows = general.select(sql, list.condition.values);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("printMaster"), FailureReport::LogOnly);
        return 0;
    }
    if (rows.empty())
        return 0;
    BodyLoop loop(job);
    if (!loop.open())
        return 0;
    loop.firstPage();
    const QString key = QString::fromLatin1(kind.key);
    // Asking for the selected rows with nothing selected prints them all.
    const bool everyRow = !list.selectedOnly || list.selected.empty();
    // Where codes count, name and licence must both agree, so two people of the same name stay
    // apart. A missing licence is read as empty and so matches a picked row with a blank code. The
    // other lists match by name alone.
    auto admitted = [&](const Row& r) {
        if (everyRow)
            return true;
        const QString name = r.text(key);
        const QString code = r.value(QStringLiteral("Licencia")).isNull() ? QString() : r.text(QStringLiteral("Licencia"));
        return std::any_of(list.selected.begin(), list.selected.end(), [&](const PickedRow& p) {
            return p.name == name && (!kind.codes || p.code.trimmed() == code.trimmed());
        });
    };
    int drawn = 0;
    for (const Row& record : rows) {
        if (!admitted(record))
            continue;
        // Answers the plain field codes; the function below handles the special ones first and
        // passes the rest here.
        const BodyValue fields = recordValues(record);
        const BodyValue value = [&](const FormatElement& e) -> std::optional<QString> {
            const QString& code = e.NomCamp;
            if (code == QLatin1String("$Flags"))
                return kind.flag ? someText(record, QString::fromLatin1(kind.flag)) : std::nullopt;
            if (code == QLatin1String("$FlagsTer") || code == QLatin1String("$FOTOGRAFIA"))
                return std::nullopt; // pictures, drawn after
            return fields(e);
        };
        // The pictures of the record: its parent federation's flag and its own photo, in the
        // element's box.
        const BodyAfter pictures = [&](const FormatElement& e, const ElementActual& placed) {
            // Works on a copy, so the placed element keeps its own values while the picture takes
            // the element's end line and end column.
            ElementActual a = placed;
            a.vertical = e.LiniaFinal;
            a.horizontal = e.ColumnaFinal;
            if (e.NomCamp == QLatin1String("$FlagsTer")) {
                const auto ter = someText(record, QStringLiteral("Ter"));
                a.value = ter ? BUSCARBANDERES(*ter) : QString();
                // Without a parent federation, or when the lookup gives no picture for it, the box
                // stays empty.
                if (a.value.isEmpty())
                    return;
                job.state.element = a;
                DIBUIXAPICTURE(job.canvas, a);
            } else if (e.NomCamp == QLatin1String("$FOTOGRAFIA") && kind.photos) {
                // The photo is read only for lists that have one, and a null or empty field draws
                // nothing.
                const QVariant photo = record.value(QStringLiteral("Fotos"));
                if (photo.isNull() || photo.toByteArray().isEmpty())
                    return;
                job.state.element = a;
                DIBUIXAPICTUREFOTOGRAFIA(job.canvas, a, HeldPictureSet{{}, photo.toByteArray()});
            }
        };
        // The loop stops at the first row it refuses, and only rows accepted before it are
        // counted.
        if (!loop.row(value, {}, pictures))
            break;
        ++drawn;
    }
    return drawn;
}

} // namespace

QString masterTable(int list)
{
    const MasterKind* k = kindOf(list);
    return k ? QString::fromLatin1(k->table) : QString();
}

QString masterKeyField(int list)
{
    const MasterKind* k = kindOf(list);
    return k ? QString::fromLatin1(k->key) : QString();
}

int IMPRIMIRLLISTATGENERAL(PrintJob& job, Database& general, const MasterListPrint& list)
{
    const MasterKind* kind = kindOf(list.list);
    return kind ? printMaster(job, general, *kind, list) : 0;
}

// The list number in the request is ignored here; its condition, order and selection still apply.
int IMPRIMIRLLISTATGENERALFEDTER(PrintJob& job, Database& general, const MasterListPrint& list)
{
    // The territorial federations print as the federations list, matched by name alone.
    return printMaster(job, general, Kinds[4], list);
}

PrintMember masterListMember(bool territorial)
{
    // The flag is captured by value because the function is called after this one has returned.
    // The count of rows drawn is dropped, and a job without a general database or a list request
    // prints nothing.
    return [territorial](PrintJob& job, const RunPlan&) {
        if (!job.sources.general || !job.sources.masterList)
            return;
        if (territorial)
            IMPRIMIRLLISTATGENERALFEDTER(job, *job.sources.general, *job.sources.masterList);
        else
            IMPRIMIRLLISTATGENERAL(job, *job.sources.general, *job.sources.masterList);
    };
}

} // namespace kta::print
