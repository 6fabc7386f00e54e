/*
 * Opens another database read-only as the source of an import, settles which of its tables can be
 * chosen and proposes a source column for each of the nine targets. Opening selects a table,
 * choosing a table counts its rows, and that count and the table's name decide how the mapping is
 * filled. The mapping is rebuilt at each choice of table, so edits made to it last only until the
 * next one. Stored settings steer the table and the columns proposed, and are written back only
 * when the caller asks for it. Failures of the database are caught here and shown to the user, and
 * the caller gets a status or false.
 */
#include "inscription/import_source.h"

#include "app/open_file.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/ranks_mark.h"
#include "common/shared_competition.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "inscription/inscription_texts.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace kta {

namespace {

const QString Section = QStringLiteral("Preferencies");
const QString KeyFolder = QStringLiteral("FitxerInscriure");
const QString KeyTable = QStringLiteral("FitxerInscriureTaula");
// A prefix: the field's number is appended, so the birth date row is kept under
// "FitxerInscriureTaulaCamp7".
const QString KeyField = QStringLiteral("FitxerInscriureTaulaCamp");
const QString KeyOrder = QStringLiteral("OdreInscriure");

// The none entry in any of the languages: a choice stored in another language still reads so.
bool isNoneText(const QString& text)
{
    // Languages are numbered from 1, so the loop includes the last number.
    for (int l = 1; l <= Texts::Languages; ++l)
        if (text.compare(Texts::get(ins::NoneEntry, l), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void openFileError(const QString& text) { Prompter::current().error(Texts::get(ins::TitleOpenFile), text); }

// The kind a mapping row takes by default, and the kinds it also offers.
ColumnKind preferredKind(int field)
{
    switch (field) {
    case FieldCode:
        return ColumnKind::Integer;
    case FieldBirthDate:
        return ColumnKind::Date;
    case FieldNoTeam:
        return ColumnKind::YesNo;
    default:
        return ColumnKind::Text;
    }
}

} // namespace

ColumnKind columnKindOf(const QString& declaredType)
{
    // The tests look for parts of the upper-cased type, so lengths and variants need no list:
    // "varchar(20)" is Text through CHAR, "datetime" is Date, "tinyint" is Integer. The first test
    // that fits decides.
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("BIT")) || t.contains(QLatin1String("YESNO")) ||
        t.contains(QLatin1String("LOGICAL")))
        return ColumnKind::YesNo;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return ColumnKind::Date;
    if (t.contains(QLatin1String("INT")))
        return ColumnKind::Integer;
    // A column declared without a type counts as text, so it can still be offered.
    if (t.isEmpty() || t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return ColumnKind::Text;
    // Types such as "REAL" or "DECIMAL(10,2)" end here. No row accepts Other, so these columns are
    // not offered for mapping.
    return ColumnKind::Other;
}

bool rowAccepts(int field, ColumnKind kind)
{
    if (kind == preferredKind(field))
        return true;
    // Only the second choices are listed here, the preferred kind having been accepted above. A
    // birth date row therefore takes Date and Text columns but no Integer one.
    switch (field) {
    case FieldCode:
    case FieldBirthDate:
        return kind == ColumnKind::Text;
    case FieldNoTeam:
        return kind == ColumnKind::Integer;
    default:
        return false;
    }
}

QString gimColumn(int field)
{
    // The order is that of ImportField. The surnames place is empty because "cognoms" fills the
    // name row; isMapped takes the empty text as unmapped, so column(FieldSurnames) gives nothing
    // for a gim table.
    static const char* const columns[ImportFieldCount] = {"Licencia", "cognoms",  "",         "club",   "institucio",
                                                           "fed",      "categoria", "dataneix", "noequip"};
    return field >= 0 && field < ImportFieldCount ? QString::fromLatin1(columns[field]) : QString();
}

QString importColumn(int field)
{
    static const char* const columns[ImportFieldCount] = {"Code Quorix", "Name",     "Surnames", "Team",   "Institution",
                                                           "Federation",  "Category", "Date",     "No Team"};
    return field >= 0 && field < ImportFieldCount ? QString::fromLatin1(columns[field]) : QString();
}

QString unmappedEntry() { return Texts::get(ins::NoneEntry); }

// The none entry is recognised in every language, so a row still reads as unmapped after the
// language changes.
bool isMapped(const QString& entry) { return !entry.isEmpty() && !isNoneText(entry); }

// Defined here because the header only forward-declares Database, and the unique_ptr needs the
// complete type to delete it.
ImportSource::~ImportSource() = default;

void ImportSource::close()
{
    db_.reset();
    path_.clear();
    tables_ = {};
    mapping_ = {};
    namesByRecipe_ = true;
    emptyTable_ = false;
}

SourceStatus ImportSource::open(const QString& path, const QString& openCompetition, const QString& password)
{
    if (isReservedName(path)) {
        openFileError(Texts::get(ins::ReservedName) + QStringLiteral(" : ") + QFileInfo(path).fileName().toUpper());
        return SourceStatus::Refused;
    }
    if (path.isEmpty() || Paths::sameFile(path, openCompetition))
        return SourceStatus::Unchanged;
    // Up to this point every return leaves the source already open untouched, with its tables and
    // mapping.
    if (!QFileInfo(path).isFile()) {
        openFileError(Texts::get(ins::FileMissing).toUpper());
        return SourceStatus::Missing;
    }

    // The new source is built in locals, so the members change only once nothing more can throw a
    // DbError in this function.
    std::unique_ptr<Database> db;
    SourceTables tables;
    try {
        // A file named like the open competition is another file (a copy kept elsewhere): the
        // competition a server shares under that name is the open one, never this file.
        db = QFileInfo(path).fileName() == QFileInfo(openCompetition).fileName()
                 ? Database::open(path, password, Database::Mode::ReadOnly)
                 : openCompetitionAt(path, password, FileAccess::ReadOnly);
        // A file of this program offers only its gymnasts.
        tables.ownFile = db->hasTable(QStringLiteral("Dades")) && db->hasColumn(QStringLiteral("Dades"), QStringLiteral("Model")) &&
                         db->hasTable(QStringLiteral("gim"));
        if (tables.ownFile) {
            tables.tables = {QStringLiteral("gim")};
            tables.selected = 0;
            tables.locked = true;
        } else {
            // The old engine's system tables and the table where this program keeps what it
            // knows of the stored ranks are no data to import.
            for (const QString& t : db->tables())
                if (!t.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) &&
                    t.compare(ranksMarkTable(), Qt::CaseInsensitive) != 0)
                    tables.tables.append(t);
            const QString stored = Settings::get(Section, KeyTable);
            // Gives the index of a table by name, ignoring case, or -1. An empty name finds
            // nothing, so a setting not yet stored falls through to the next choice.
            const auto find = [&](const QString& name) {
                for (int i = 0; i < tables.tables.size(); ++i)
                    if (!name.isEmpty() && tables.tables[i].compare(name, Qt::CaseInsensitive) == 0)
                        return i;
                return -1;
            };
            // The stored table comes first, then "gim", then the first of the list. With tables
            // "Clubs" and "Socis" and "Altres" stored, "Clubs" is selected; an empty list leaves
            // -1.
            tables.selected = find(stored);
            if (tables.selected < 0)
                tables.selected = find(QStringLiteral("gim"));
            if (tables.selected < 0 && !tables.tables.isEmpty())
                tables.selected = 0;
            tables.locked = tables.tables.value(tables.selected) == QLatin1String("Import");
        }
    } catch (const DbError& e) {
        qWarning() << "Import source not opened:" << e.message();
        // Unlike the earlier returns, a file that fails to open also closes the source that was
        // open before.
        close();
        // On a computer working on the server, a competition file is read there: a server that
        // cannot be reached is told as such, not as a file of another kind.
        if (serverPasswordNotGiven(e))
            openFileError(e.message());
        else if (e.kind() == DbErrorKind::NotFound && SharedServerSettings::read().on)
            openFileError(Texts::join({Texts::get(ctext::ServerUnreachable), e.message()}));
        else
            openFileError(Texts::get(ins::NotOurFile).toUpper());
        return SourceStatus::NotReadable;
    }

    close();
    db_ = std::move(db);
    path_ = path;
    tables_ = tables;
    // The result is not used: a table that cannot be read has been reported by chooseTable, and
    // the source stays open with no table selected, so that another can be chosen.
    if (tables_.selected >= 0)
        chooseTable(tables_.selected);
    return SourceStatus::Opened;
}

bool ImportSource::isGimTable() const { return table().compare(QLatin1String("gim"), Qt::CaseInsensitive) == 0; }

bool ImportSource::isImportTable() const { return table().compare(QLatin1String("Import"), Qt::CaseInsensitive) == 0; }

bool ImportSource::chooseTable(int index)
{
    // Cleared before the index is checked, so a bad index also leaves nothing mapped. mapTable
    // relies on this too, since it appends to the rows' entries.
    mapping_ = {};
    emptyTable_ = false;
    namesByRecipe_ = true;
    if (!db_ || index < 0 || index >= tables_.tables.size()) {
        tables_.selected = -1;
        return false;
    }
    // Set before the query because table() reads the name through the selected index.
    tables_.selected = index;
    int rows = 0;
    try {
        rows = db_->scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoted(table())).toInt();
    } catch (const DbError& e) {
        qWarning() << "Import table not read:" << e.message();
        Prompter::current().information(Texts::get(ins::Control), Texts::get(ins::WrongTable));
        // The tables after this one move down by one, so an index the caller took before a false
        // result may no longer fit.
        tables_.tables.removeAt(index);
        tables_.selected = -1;
        return false;
    }
    mapTable(rows);
    return true;
}

void ImportSource::mapTable(int rows)
{
    // A fixed row has one entry, selected and disabled: the user sees the column but cannot change
    // it.
    const auto fixed = [this](int field, const QString& entry) {
        mapping_[static_cast<size_t>(field)] = MappingRow{{entry}, 0, false};
    };
    // Tested before the table's name, so an empty gim or Import table gets the none entry in all
    // rows too, and namesByRecipe_ keeps its true.
    if (rows == 0) {
        emptyTable_ = true;
        for (int f = 0; f < ImportFieldCount; ++f)
            fixed(f, unmappedEntry());
        return;
    }
    if (isGimTable()) {
        namesByRecipe_ = false;
        for (int f = 0; f < ImportFieldCount; ++f)
            fixed(f, gimColumn(f));
        return;
    }
    if (isImportTable()) {
        for (int f = 0; f < ImportFieldCount; ++f)
            fixed(f, importColumn(f));
        // The surnames are the one row left open in an Import table. Only a stored none text
        // selects entry 0; any other stored value, even another table's column, selects the
        // surnames column.
        MappingRow& surnames = mapping_[FieldSurnames];
        surnames.entries = {unmappedEntry(), importColumn(FieldSurnames)};
        surnames.enabled = true;
        surnames.selected = isNoneText(Settings::get(Section, KeyField + QString::number(FieldSurnames))) ? 0 : 1;
        return;
    }

    // Any other table: the user maps its columns, by their declared types.
    QStringList names;
    QList<ColumnKind> kinds;
    try {
        const QStringList types = db_->columnTypes(table());
        names = db_->columns(table());
        for (int i = 0; i < names.size(); ++i)
            kinds.append(columnKindOf(types.value(i)));
    } catch (const DbError& e) {
        qWarning() << "Import columns not read:" << e.message();
    }
    for (int f = 0; f < ImportFieldCount; ++f) {
        MappingRow& row = mapping_[static_cast<size_t>(f)];
        // The name row gets no none entry, so its columns start at index 0 and those of the other
        // rows at 1.
        const bool hasNone = f != FieldName;
        if (hasNone)
            row.entries.append(unmappedEntry());
        int firstPreferred = -1;
        int fields = 0;
        // The preferred kind first, then the others the row accepts.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < names.size(); ++i) {
                const bool preferred = kinds[i] == preferredKind(f);
                if ((pass == 0) != preferred || !rowAccepts(f, kinds[i]))
                    continue;
                // An index into entries, not into names. With "Id" INTEGER and "Nom" TEXT, the
                // code row holds none, "Id", "Nom" and this is 1; the birth date row holds none,
                // "Nom" and this stays -1, so without a stored choice it begins unmapped.
                if (preferred && firstPreferred < 0)
                    firstPreferred = static_cast<int>(row.entries.size());
                row.entries.append(names[i]);
                ++fields;
            }
        const QString stored = Settings::get(Section, KeyField + QString::number(f));
        row.selected = -1;
        // The stored column is searched by name, because its position can differ from table to
        // table. The search skips the none entry, which is handled next for any language.
        for (int i = hasNone ? 1 : 0; i < row.entries.size() && row.selected < 0; ++i)
            if (!stored.isEmpty() && row.entries[i].compare(stored, Qt::CaseInsensitive) == 0)
                row.selected = i;
        if (row.selected < 0 && hasNone && isNoneText(stored))
            row.selected = 0;
        // Nothing stored fits this table. Only a column of the preferred kind is proposed unasked;
        // one of a second kind is left for the user to pick.
        if (row.selected < 0)
            row.selected = firstPreferred >= 0 ? firstPreferred : (hasNone ? 0 : -1);
        // The none entry does not count: a row with no column to offer is disabled.
        row.enabled = fields > 0;
        if (!row.enabled && !hasNone)
            row.entries.clear();
    }
    // Without a column for the name, the surnames row is emptied as well, so column() gives
    // nothing for it.
    if (!mapping_[FieldName].enabled)
        mapping_[FieldSurnames] = MappingRow{};
}

QString ImportSource::column(int field) const
{
    if (field < 0 || field >= ImportFieldCount)
        return {};
    const QString entry = mapping_[static_cast<size_t>(field)].text();
    return isMapped(entry) ? entry : QString();
}

void ImportSource::rememberChoices() const
{
    // Texts are stored, not indexes, and mapTable looks them up under the same keys. An unmapped
    // row stores the none entry in the current language.
    Settings::set(Section, KeyTable, table());
    for (int f = 0; f < ImportFieldCount; ++f)
        Settings::set(Section, KeyField + QString::number(f), mapping_[static_cast<size_t>(f)].text());
}

QString importStartFolder()
{
    const QString folder = Settings::get(Section, KeyFolder);
    return folder.isEmpty() ? Paths::userFolder() : folder;
}

void rememberImportFolder(const QString& sourcePath)
{
    // Only the folder is kept, and an empty path leaves the one stored before.
    if (!sourcePath.isEmpty())
        Settings::set(Section, KeyFolder, QFileInfo(sourcePath).absolutePath());
}

int importOrder()
{
    const int order = Settings::getInt(Section, KeyOrder);
    // A stored value outside 0 to 3 reads as 0.
    return order >= 0 && order <= 3 ? order : 0;
}

void rememberImportOrder(int order)
{
    if (order >= 0 && order <= 3)
        Settings::set(Section, KeyOrder, QString::number(order));
}

} // namespace kta
