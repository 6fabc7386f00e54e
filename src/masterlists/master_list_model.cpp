/*
 * Shows one master list in a grid by laying the column definitions over RowTableModel. The
 * overrides handle what is special to date, check and logo columns and pass the rest to the base
 * class. The grid columns are built from the definition's columns in order, so a model column
 * number is also an index into `def_.columns`, and the methods here depend on that. Flags come
 * from a separate index of files, keyed by upper-case abbreviation, whose images are read on first
 * use.
 */
#include "masterlists/master_list_model.h"

#include "common/units.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace kta {

// Both maps are emptied before the folder is checked, so a missing folder leaves no flags rather
// than the earlier ones.
void FlagPictures::load(const QString& folder)
{
    files_.clear();
    cache_.clear();
    const QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
        const QString fileName = f.fileName();
        const int dot = fileName.lastIndexOf(QLatin1Char('.'));
        // A dot at position 0 or none at all means there is no name to use as a key. "abc.BMP" is
        // kept under "ABC", and "a.b.bmp" under "A.B", since the last dot counts.
        if (dot <= 0 || fileName.mid(dot + 1).compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0)
            continue;
        files_.insert(fileName.left(dot).toUpper(), f.absoluteFilePath());
    }
}

bool FlagPictures::has(const QString& abbreviation) const { return files_.contains(abbreviation.trimmed().toUpper()); }

QImage FlagPictures::picture(const QString& abbreviation) const
{
    const QString key = abbreviation.trimmed().toUpper();
    const auto file = files_.constFind(key);
    if (file == files_.constEnd())
        return {};
    // An image that cannot be read is cached as a null one, so its file is not tried again until
    // the next load().
    auto cached = cache_.constFind(key);
    if (cached == cache_.constEnd())
        cached = cache_.insert(key, QImage(*file));
    return *cached;
}

// Only the first ten characters are read as a date, so "2001-02-03 00:00:00" shows as
// "03/02/2001". A text that is no such date is shown as stored.
QString shownDate(const QVariant& stored)
{
    const QString text = stored.toString();
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : text;
}

namespace {

QList<GridColumn> listGridColumns(const ListDefinition& def)
{
    QList<GridColumn> out;
    for (const MasterColumn& c : def.columns) {
        GridColumn g;
        g.field = c.field;
        // A width of 0 is passed on as it is, as it stands for the grid's own width and not for a
        // size.
        g.width = c.width > 0 ? twipsToPixels(c.width) : 0;
        g.visible = c.visible;
        g.alignment = (c.centred || c.kind == MasterColumnKind::Check ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        g.readOnly = def.cards || c.kind == MasterColumnKind::Logo;
        out << g;
    }
    return out;
}

} // namespace

MasterListModel::MasterListModel(Database& db, const ListDefinition& definition, QObject* parent)
    : RowTableModel(db, definition.table, listGridColumns(definition), parent), def_(definition)
{
    setReadOnly(definition.cards);
    styles().define(GroupStyle, CellStyle{std::nullopt, QColor(255, 255, 0), true, std::nullopt});
    if (def_.number == ListCategories) {
        // A group's mark, name and D values are yellow and bold.
        styles().setStyler([this](int row, int column) {
            if (!isGroup(row))
                return QString();
            const QString& f = def_.columns.value(column).field;
            return f.compare(QLatin1String("Grup"), Qt::CaseInsensitive) == 0 ||
                           f.compare(QLatin1String("Fem"), Qt::CaseInsensitive) == 0
                       ? QString()
                       : GroupStyle;
        });
    }
    applyCaptions();
}

void MasterListModel::applyCaptions()
{
    for (int c = 0; c < def_.columns.size(); ++c)
        setColumnCaption(c, columnCaption(def_.number, def_.columns[c].field));
}

// Also false for a list without a "Grup" column and for a row out of range, so callers need not
// test either first.
bool MasterListModel::isGroup(int row) const
{
    const int c = columnOf(QStringLiteral("Grup"));
    return c >= 0 && row >= 0 && row < rowCount() && value(row, c).toInt() != 0;
}

QString MasterListModel::name(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return value(row, columnOf(def_.nameField)).toString();
}

// Here 0 stands for no code: a row out of range or a list without codes.
qint64 MasterListModel::code(int row) const
{
    if (row < 0 || row >= rowCount() || !def_.hasCode)
        return 0;
    return value(row, columnOf(QStringLiteral("licencia"))).toLongLong();
}

// Includes the hidden columns, and the names and values run in the definition's order.
Row MasterListModel::rowValues(int row) const
{
    QStringList names;
    QVariantList values;
    for (int c = 0; c < def_.columns.size(); ++c) {
        names << def_.columns[c].field;
        values << value(row, c);
    }
    return Row(names, values);
}

QVariant MasterListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // A column out of range yields a default definition, whose kind is Text, and so falls through
    // to the base class.
    const MasterColumn& c = def_.columns.value(index.column());
    switch (c.kind) {
    case MasterColumnKind::Date:
        if (role == Qt::DisplayRole)
            return shownDate(value(index.row(), index.column()));
        break;
    case MasterColumnKind::Check:
        if (role == Qt::CheckStateRole)
            return value(index.row(), index.column()).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        // Without the empty value the stored number would show beside the check box.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
        break;
    case MasterColumnKind::Logo:
        if (role == Qt::DecorationRole && flags_) {
            // The flag is found by the row's "abre" value; the logo column's own value is not
            // used.
            const QImage flag = flags_->picture(value(index.row(), columnOf(QStringLiteral("abre"))).toString());
            if (!flag.isNull())
                return flag;
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
        break;
    case MasterColumnKind::Text:
        break;
    }
    return RowTableModel::data(index, role);
}

Qt::ItemFlags MasterListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = RowTableModel::flags(index);
    if (!index.isValid())
        return f;
    const MasterColumn& c = def_.columns.value(index.column());
    // A mark is ticked, never typed: the grid's delegate opens no editor on it.
    if (c.kind == MasterColumnKind::Check && !def_.cards)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool MasterListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::CheckStateRole && index.isValid() &&
        def_.columns.value(index.column()).kind == MasterColumnKind::Check && !def_.cards) {
        // A tick arrives as Qt::Checked, which is 2, but is stored as 1, or 0 when cleared. It is
        // passed on under the edit role, so the base class takes it like a typed value.
        const bool on = value.toInt() == Qt::Checked;
        return RowTableModel::setData(index, on ? 1 : 0, Qt::EditRole);
    }
    return RowTableModel::setData(index, value, role);
}

} // namespace kta
