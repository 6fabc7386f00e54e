/*
 * Reads the print formats from the database and turns their rows into FormatElement values. A
 * fixed table pairs page tables with their body tables and tabs, and also serves as a list of the
 * table names that may be queried. FormatBook loads the rows of a table and Id at the first
 * request and answers later ones from its cache, failed requests included. The settings row and
 * the grouped rows are picked from those same rows, without a query of their own. Numbers, flags
 * and colours that are null fall back to a default instead of raising an error.
 */
#include "printing/print_format.h"
#include "common/failure_guard.h"

#include <QRegularExpression>
#include <algorithm>

namespace kta::print {

const std::vector<FormatKind>& formatKinds()
{
    static const std::vector<FormatKind> kinds{
        {"FormatIndividual", "CosIndividual", PrintTab::Rankings},
        {"FormatAparells", "CosAparells", PrintTab::Rankings},
        {"FormatEquips", "CosEquips", PrintTab::Rankings},
        {"FormatJutgesses", "CosJutgesses", PrintTab::Rankings},
        {"FormatLlistatGim", "CosLlistatGim", PrintTab::CompetitionLists},
        {"FormatLlistatEquip", "CosLlistatEquip", PrintTab::CompetitionLists},
        {"FormatLlistatEntrena", "CosLlistatEntrena", PrintTab::CompetitionLists},
        {"FormatLlistatJut", "CosLlistatJut", PrintTab::CompetitionLists},
        {"FormatLlistatGrup", "CosLlistatGrup", PrintTab::CompetitionLists},
        {"FormatLlistatPenal", "CosLlistatPenal", PrintTab::CompetitionLists},
        {"FormatLlistatBaixes", "CosLlistatBaixes", PrintTab::CompetitionLists},
        {"FormatLlistatPas", "CosLlistatPas", PrintTab::CompetitionLists},
        {"FormatLlistatPaper", "CosLlistatPaper", PrintTab::CompetitionLists},
        {"FormatLlistatTiming", "CosLlistatTiming", PrintTab::CompetitionLists},
        {"FormatGeneralGim", "CosGeneralGim", PrintTab::MasterLists},
        {"FormatGeneralEquip", "CosGeneralEquip", PrintTab::MasterLists},
        {"FormatGeneralCateGim", "CosGeneralCateGim", PrintTab::MasterLists},
        {"FormatGeneralJutges", "CosGeneralJutges", PrintTab::MasterLists},
        {"FormatGeneralFed", "CosGeneralFed", PrintTab::MasterLists},
        {"FormatGeneralCateJut", "CosGeneralCateJut", PrintTab::MasterLists},
        {"FormatGeneralEntrena", "CosGeneralEntrena", PrintTab::MasterLists},
        {"FormatGeneralCateEnt", "CosGeneralCateEnt", PrintTab::MasterLists},
    };
    return kinds;
}

// Only page names are searched: a body name, or FormatCap and FormatPeu, gives no kind.
std::optional<FormatKind> kindOfPage(const QString& pageTable)
{
    for (const FormatKind& k : formatKinds())
        if (pageTable == QLatin1String(k.page))
            return k;
    return std::nullopt;
}

// entry() puts the table name into the text of its query, where it cannot be a bound value, so a
// name refused here is not queried. A new format table must be added to formatKinds() or to the
// pair below, or its rows stay empty. Case counts in the comparison.
bool isFormatTable(const QString& table)
{
    if (table == QLatin1String("FormatCap") || table == QLatin1String("FormatPeu"))
        return true;
    return std::any_of(formatKinds().begin(), formatKinds().end(), [&](const FormatKind& k) {
        return table == QLatin1String(k.page) || table == QLatin1String(k.body);
    });
}

namespace {

// A value that does not convert counts as 0, so callers cannot tell it from a stored 0.
double number(const Row& row, const char* field)
{
    bool ok = false;
    const double v = row.value(QLatin1String(field)).toDouble(&ok);
    return ok ? v : 0.0;
}

bool flag(const Row& row, const char* field)
{
    const QVariant v = row.value(QLatin1String(field));
    if (v.isNull())
        return false;
    // A flag stored as text is true for "True" in any case or for a number other than 0: "-1" is
    // true, while "False" does not convert, reads as 0 and is false.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (s.toDouble() != 0);
    }
    return v.toLongLong() != 0;
}

qint64 colour(const Row& row, const char* field, qint64 missing)
{
    const QVariant v = row.value(QLatin1String(field));
    bool ok = false;
    const qint64 c = v.toLongLong(&ok);
    // Null is tested apart from 0, since 0 is a colour in its own right and must not be replaced
    // by the default.
    if (v.isNull() || !ok)
        return missing;
    // The mask keeps the low 32 bits: -2147483640 becomes 2147483656, which is 0x80000008.
    return c & 0xFFFFFFFFLL; // a negative long is a system colour (&H80000008)
}

} // namespace

FormatElement elementFromRow(const Row& row)
{
    FormatElement e;
    e.Id = static_cast<int>(number(row, "Id"));
    e.PosicioPaper = row.text(QStringLiteral("PosicioPaper"));
    e.Tipus = row.text(QStringLiteral("Tipus"));
    e.NomCamp = row.text(QStringLiteral("NomCamp"));
    const QVariant titol = row.value(QStringLiteral("Titol"));
    // Kept apart because toString() makes a null title and an empty one look the same.
    e.hasTitol = !titol.isNull();
    e.Titol = titol.toString();
    e.LiniaInicial = number(row, "LiniaInicial");
    e.ColumnaInicial = number(row, "ColumnaInicial");
    e.LiniaFinal = number(row, "LiniaFinal");
    e.ColumnaFinal = number(row, "ColumnaFinal");
    e.TipusLletre = row.text(QStringLiteral("TipusLletre"));
    e.Temany = number(row, "Temany");
    e.Negreta = flag(row, "Negreta");
    e.Cursiva = flag(row, "Cursiva");
    e.Subrellat = flag(row, "Subrellat");
    e.Sombrejat = flag(row, "Sombrejat");
    e.Aliniacio = static_cast<int>(number(row, "Aliniacio"));
    e.Multilinia = flag(row, "Multilinia");
    e.GrosLinia = static_cast<int>(number(row, "GrosLinia"));
    e.Imatge = row.text(QStringLiteral("Imatge"));
    e.TotalLinies = static_cast<int>(number(row, "TotalLinies"));
    // When the table has this column, a null in it marks the element as not readable; without the
    // column both fields keep the defaults of FormatElement.
    if (row.has(QStringLiteral("EsAgrupat"))) {
        const QVariant g = row.value(QStringLiteral("EsAgrupat"));
        e.readable = !g.isNull();
        e.EsAgrupat = flag(row, "EsAgrupat");
    }
    e.CFons1 = colour(row, "CFons1", 0xFFFFFF);
    e.CFont1 = colour(row, "CFont1", 0);
    e.CFons2 = colour(row, "CFons2", 0xFFFFFF);
    e.CFont2 = colour(row, "CFont2", 0);
    return e;
}

// Finds or loads the rows of one table and Id. rows() and readable() both come through here, so
// asking for both costs one query.
FormatBook::Entry& FormatBook::entry(const QString& table, int id)
{
    const auto key = std::make_pair(table, id);
    auto it = cache_.find(key);
    if (it != cache_.end())
        return it->second;
    Entry e;
    if (db_ && isFormatTable(table)) {
        try {
            // The Id is bound as a value. Rows come from top to bottom, then from left to right,
            // with the stored order deciding between equal positions; settingsRow() and
            // groupedRows() rely on this order.
            const auto rows = db_->select(QStringLiteral("SELECT * FROM ") + Database::quoted(table) +
                                              QStringLiteral(" WHERE \"Id\" = ? ORDER BY \"LiniaInicial\", "
                                                             "\"ColumnaInicial\", ") +
                                              Database::storedOrder(),
                                          {id});
            for (const Row& r : rows)
                e.rows.push_back(elementFromRow(r));
            // Set only after the last row is converted, so ok with no rows means an empty format,
            // not a failed one.
            e.ok = true;
        } catch (const DbError&) {
            // The error stops here and is not passed to the caller, who sees an empty list and
            // readable() false. Clearing drops rows gathered before the failure.
            reportFailure(QStringLiteral("FormatBook::entry"), FailureReport::LogOnly);
            e.rows.clear();
        }
    }
    // Refused tables and failed queries are stored too, so they are not tried again while the
    // entry stays in the cache.
    return cache_.emplace(key, std::move(e)).first->second;
}

const std::vector<FormatElement>& FormatBook::rows(const QString& table, int id) { return entry(table, id).rows; }

bool FormatBook::readable(const QString& table, int id) { return entry(table, id).ok; }

std::optional<FormatElement> FormatBook::settingsRow(const QString& pageTable, int id)
{
    // If several rows count as settings, the first in page order is taken.
    for (const FormatElement& e : rows(pageTable, id))
        if (e.isSettings())
            return e;
    return std::nullopt;
}

// Returns copies in page order, so the caller may change them without touching the cache.
std::vector<FormatElement> FormatBook::groupedRows(const QString& bodyTable, int id)
{
    std::vector<FormatElement> out;
    for (const FormatElement& e : rows(bodyTable, id))
        if (e.EsAgrupat)
            out.push_back(e);
    return out;
}

int choiceId(const QString& choice)
{
    // Only the number at the start counts: "12 - Finals" gives 12 and "Finals 12" gives 0. A
    // number too large for an int also gives 0, as toInt() fails.
    static const QRegularExpression lead(QStringLiteral("^\\s*(-?\\d+)"));
    const auto m = lead.match(choice);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace kta::print
