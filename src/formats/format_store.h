#pragma once
// The print formats as the format editor reads and writes them in "format.mdb": the editing
// context the print window hands over (which tables, which query flag), the catalogue of the
// formats of a table, new, copied, renamed and deleted formats, and the rows of a format's
// sheet. Every write of several rows is one transaction; every value is bound.

#include "common/database.h"
#include "printing/format_editing.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace kta::formats {

using print::FormatEditing;
using print::FormatPart;
using print::PrintTab;

// Formats numbered up to this one ship with the program and are not edited.
constexpr int LastSystemFormat = 9;

// What is being edited: the part, and the tables and query flag that follow from it.
class FormatContext {
public:
    explicit FormatContext(FormatEditing editing);
    const FormatEditing& editing() const { return e_; }
    FormatPart part() const { return e_.part; }
    bool isBody() const { return e_.part == FormatPart::Body; }
    // The table of the format rows: the kind's page table, "FormatCap" or "FormatPeu".
    QString table() const;
    // The body table of a body format; empty for headers and footers.
    QString bodyTable() const;
    // The query flag by which the lists of this part are filtered: the open file's on the
    // classification bodies and the classification headers, 0 on the headers of the other
    // tabs; none for footers and the other bodies.
    std::optional<int> listFlag() const;
    // The query flag by which the new-format window offers formats to copy: the open file's on
    // the classifications tab and for headers of the competition lists; none from the
    // master-lists tab, for footers and for the competition lists' bodies.
    std::optional<int> copySourceFlag() const;
    // The query flag a new format of this part carries (where its table keeps one).
    int newFlag() const;
    // The name of the printout being edited, as the catalogue's caption ends (language 1 to 4).
    QString catalogueName(int language) const;
    // The name of the printout kind, as the new-format window's caption ends.
    QString kindName(int language) const;

private:
    QString classificationName(int language, bool englishOrder) const;
    FormatEditing e_;
};

// One line of the catalogue: one format.
struct CatalogueLine {
    int Id = 0;
    QString Nom;
    QString PosicioPaper;
    bool Predeterminat = false;
};

// One element of a format's sheet.
struct ElementLine {
    QString Titol;
    double LiniaInicial = 0;
    double ColumnaInicial = 0;
    QString Tipus;
    QString TipusLletre;
    QVariant Temany;
    qint64 IdAuto = 0;
};

// The fields of a body format's settings row that the sheet writes.
enum class SettingField { LiniaInicial, ColumnaInicial, TotalLinies, TipusLletre, Temany, Multilinia, CFont1, CFons1, CFont2, CFons2 };

// The fields of a row that belong to its format (row number, format number and name, paper
// position, default mark, query flag); every other field belongs to the element.
bool isTargetField(const QString& column);

class FormatStore {
public:
    // db is "format.mdb", open. Tables are only ever those of the print formats (else DbError).
    explicit FormatStore(Database& db) : db_(db) {}
    Database& database() { return db_; }

    // The formats of a table, one line each: those of flag when given (and kept by the table),
    // never the row 0 of the headers and footers; the default first, then by number.
    std::vector<CatalogueLine> catalogue(const QString& table, std::optional<int> flag);
    // The number offered for a new format: above the highest of the table (whatever its flag),
    // at least 10.
    int proposedNumber(const QString& table);
    // A number that may not be taken: 0, or in use by any row of the table.
    bool numberRefused(const QString& table, int number);
    // An empty format: its settings row only.
    void createEmpty(const QString& table, int number, const QString& name, const QString& orientation, int flag);
    // A copy of format source as number, with every field of every row (and of its body rows
    // when bodyTable is given), new row numbers above the table's highest and not the default.
    // False, with nothing written, when source has no rows. One transaction.
    bool copy(const QString& table, const QString& bodyTable, int source, int number, const QString& name);
    // A new name and/or orientation on every row of the format. One transaction.
    void modify(const QString& table, int number, const std::optional<QString>& name,
                const std::optional<QString>& orientation);
    // Deletes a format and, when bodyTable is given, its body rows. One transaction.
    void remove(const QString& table, const QString& bodyTable, int number);

    // The sheet: page elements (those with a title), body elements, the settings row.
    std::vector<ElementLine> pageElements(const QString& table, int number);
    std::vector<ElementLine> bodyElements(const QString& bodyTable, int number);
    std::optional<Row> settingsRow(const QString& table, int number);
    void writeSetting(const QString& table, qint64 idAuto, SettingField field, const QVariant& value);
    void deleteElement(const QString& table, qint64 idAuto);

    // Every row of a format, every field, in the order "LiniaInicial, ColumnaInicial" (the row
    // number last, so that rows at one place keep one order).
    std::vector<Row> formatRows(const QString& table, int number);
    // Writes one position field (LiniaInicial or ColumnaInicial) of rows, by row number. One
    // transaction.
    void writePositions(const QString& table, bool row, const std::vector<std::pair<qint64, QVariant>>& values);
    // The formats of a table: number and name, by number then name, every query flag.
    std::vector<std::pair<int, QString>> formatNames(const QString& table);
    // Appends rows of a source format (by row number, in the order given) to format number of
    // target: the number and name given, the paper position, default mark and query flag of
    // the target's first row, and every other field of the target from the source field of the
    // same name. One transaction; gives the rows added.
    int appendElements(const QString& source, int sourceNumber, const std::vector<qint64>& rows, const QString& target,
                       int number, const QString& name);

private:
    void checkTable(const QString& table) const;
    int copyRows(const QString& table, int source, int number, const std::optional<QString>& name);
    Database& db_;
};

} // namespace kta::formats
