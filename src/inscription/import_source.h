#pragma once
// The source of an import of gymnasts: another database file of the program's engine, opened
// read-only; its tables (without the engine's own); and the nine mapping rows that say which
// column of the chosen table gives the code, the names, the team, the institution, the
// federation, the category, the birth date and the exclusion from team results. The choices
// are remembered in the settings.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace kta {

class Database;

// The nine targets of the mapping, in the order of the window's rows.
enum ImportField {
    FieldCode = 0,
    FieldName = 1,
    FieldSurnames = 2,
    FieldTeam = 3,
    FieldInstitution = 4,
    FieldFederation = 5,
    FieldCategory = 6,
    FieldBirthDate = 7,
    FieldNoTeam = 8,
};
constexpr int ImportFieldCount = 9;

// How a column's declared type is offered: a whole number, a text, a date, a yes/no.
enum class ColumnKind { Integer, Text, Date, YesNo, Other };
ColumnKind columnKindOf(const QString& declaredType);
// The kinds a mapping row offers: the code whole numbers, the names and texts texts, the birth
// date dates (and texts, in which dates are usually kept), the exclusion yes/no values (and
// whole numbers, in which they are usually kept).
bool rowAccepts(int field, ColumnKind kind);

// The fixed columns of another competition's gim table and of a table named "Import".
QString gimColumn(int field);
QString importColumn(int field);
// The entry that leaves a row unmapped (the none entry of the current language).
QString unmappedEntry();
// A mapping entry maps its row: neither the none entry nor empty.
bool isMapped(const QString& entry);

// One mapping row as the window shows it.
struct MappingRow {
    QStringList entries;
    int selected = -1;   // -1 when the row is empty
    bool enabled = false;
    QString text() const { return entries.value(selected); }
};
using Mapping = std::array<MappingRow, ImportFieldCount>;

enum class SourceStatus {
    Opened,       // a source is open
    Unchanged,    // nothing chosen, or the open competition chosen
    Refused,      // a reserved name: the message was shown, nothing changed
    Missing,      // the file does not exist
    NotReadable,  // no database, or damaged
};

// What the window shows of the source.
struct SourceTables {
    QStringList tables;
    int selected = -1;
    bool locked = false;   // only the one table may be used
    bool ownFile = false;  // a file of this program: only its gim table is offered
};

// The open source and its mapping.
class ImportSource {
public:
    ImportSource() = default;
    ~ImportSource();
    ImportSource(const ImportSource&) = delete;
    ImportSource& operator=(const ImportSource&) = delete;

    // Opens the chosen file as the source, in place of the one open. Reserved names and missing
    // or unreadable files are reported to the user here. openCompetition is the file open in the
    // program, which is never a source.
    SourceStatus open(const QString& path, const QString& openCompetition, const QString& password);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }
    Database* database() const { return db_.get(); }

    const SourceTables& tables() const { return tables_; }
    // Chooses a table and builds its mapping from the stored choices. False when the table cannot
    // be read: it is reported, removed from the list and nothing is mapped.
    bool chooseTable(int index);
    QString table() const { return tables_.tables.value(tables_.selected); }
    bool isGimTable() const;
    bool isImportTable() const;
    // The recipe applies to the names (not for another competition's gim, taken as they stand).
    bool namesByRecipe() const { return namesByRecipe_; }
    // The table reports no rows.
    bool isEmptyTable() const { return emptyTable_; }

    Mapping& mapping() { return mapping_; }
    const Mapping& mapping() const { return mapping_; }
    // The source column a row maps, or empty when it is not mapped.
    QString column(int field) const;

    // The choices stored for the next import: the table and the text of each row.
    void rememberChoices() const;

private:
    void mapTable(int rows);

    std::unique_ptr<Database> db_;
    QString path_;
    SourceTables tables_;
    Mapping mapping_;
    bool namesByRecipe_ = true;
    bool emptyTable_ = false;
};

// Settings of the import window (section "Preferencies").
QString importStartFolder();       // "FitxerInscriure", the program folder when empty
void rememberImportFolder(const QString& sourcePath);
int importOrder();                 // "OdreInscriure": 0 to 3
void rememberImportOrder(int order);

} // namespace kta
