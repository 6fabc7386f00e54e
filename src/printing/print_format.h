#pragma once
// The print formats as the printer reads them from "format.mdb": the kinds of printout with
// their pair of tables, one element row as a plain struct (missing fields read as their
// defaults), and a book that reads each format once per print job.

#include "common/database.h"

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kta::print {

// The three tabs of the print window; each has its own format choices.
enum class PrintTab { Rankings = 0, CompetitionLists = 1, MasterLists = 2 };

// One kind of printout: its page table (TipusFormat) and body table (TipusCos).
struct FormatKind {
    const char* page;
    const char* body;
    PrintTab tab;
};

// The 22 kinds, in the order of the print window's kind lists.
const std::vector<FormatKind>& formatKinds();
// The kind whose page table is pageTable; nothing for a table that is not a format table.
std::optional<FormatKind> kindOfPage(const QString& pageTable);
// A table the printer may read: a page or body table of a kind, "FormatCap" or "FormatPeu".
bool isFormatTable(const QString& table);

// The settings row's Tipus.
inline const QString SettingsTipus = QStringLiteral("999999");

// One element row (or the settings row) of a format table.
struct FormatElement {
    int Id = 0;
    QString PosicioPaper;
    QString Tipus;
    QString NomCamp;          // empty when missing
    QString Titol;
    bool hasTitol = false;    // Titol is neither Null nor missing
    double LiniaInicial = 0;
    double ColumnaInicial = 0;
    double LiniaFinal = 0;
    double ColumnaFinal = 0;
    QString TipusLletre;
    double Temany = 0;
    bool Negreta = false;
    bool Cursiva = false;
    bool Subrellat = false;
    bool Sombrejat = false;
    int Aliniacio = 0;
    bool Multilinia = false;
    int GrosLinia = 0;
    QString Imatge;
    int TotalLinies = 0;      // missing: 0
    bool EsAgrupat = false;
    bool readable = true;     // false when EsAgrupat (where the table has it) could not be read
    qint64 CFons1 = 0xFFFFFF; // fill of a box; band 1 in the settings row
    qint64 CFont1 = 0;        // text, line or border
    qint64 CFons2 = 0xFFFFFF; // band 2 in the settings row
    qint64 CFont2 = 0;        // shadow of a box; text of band 2

    bool isSettings() const { return Tipus == SettingsTipus; }
    // PosicioPaper's first letter "V" is portrait.
    bool portrait() const { return PosicioPaper.startsWith(QLatin1Char('V')); }
    double thickness() const { return GrosLinia / 2.0; }
};

// Reads one element from a row read by name.
FormatElement elementFromRow(const Row& row);

// The formats of one print job, each (table, Id) read once in the printer's order: ascending
// LiniaInicial, then ColumnaInicial. Reads that fail give no rows; nothing is reported.
class FormatBook {
public:
    // formats may be null (the print-format database could not be opened).
    explicit FormatBook(Database* formats) : db_(formats) {}

    const std::vector<FormatElement>& rows(const QString& table, int id);
    // The settings row of a format in its page table.
    std::optional<FormatElement> settingsRow(const QString& pageTable, int id);
    // The body rows marked EsAgrupat (the grouped part of a team or query row).
    std::vector<FormatElement> groupedRows(const QString& bodyTable, int id);
    // True when the table could be read for that Id (a format without rows reads as true).
    bool readable(const QString& table, int id);

private:
    struct Entry {
        std::vector<FormatElement> rows;
        bool ok = false;
    };
    Entry& entry(const QString& table, int id);
    Database* db_;
    std::map<std::pair<QString, int>, Entry> cache_;
};

// A choice's text read as a format Id ("Val" of the old platform: the leading digits).
int choiceId(const QString& choice);

} // namespace kta::print
