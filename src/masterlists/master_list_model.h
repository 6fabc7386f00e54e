#pragma once
// The grid model of one master list: the row-table model over the list's table with the
// list's columns, its dates shown in the user's form, its selection marks as check boxes,
// its federations' flags, and category groups painted apart.

#include "common/row_table_model.h"
#include "masterlists/list_definitions.h"

#include <QHash>
#include <QImage>
#include <QString>

namespace kta {

// The flag pictures of a folder: every file whose ending is ".bmp" in any case, by its name
// before the last "." in capitals. Pictures are read the first time they are asked for.
class FlagPictures {
public:
    void load(const QString& folder);
    bool has(const QString& abbreviation) const;
    QImage picture(const QString& abbreviation) const;
    int size() const { return static_cast<int>(files_.size()); }

private:
    QHash<QString, QString> files_;
    mutable QHash<QString, QImage> cache_;
};

// A stored date ("yyyy-MM-dd") as the lists show it; any other text as it stands.
QString shownDate(const QVariant& stored);

// The style set of the category groups' cells.
inline const QString GroupStyle = QStringLiteral("RowGroc");

class MasterListModel : public RowTableModel {
    Q_OBJECT
public:
    // The columns of `definition` over its table. The list's rows are read by select() once
    // the filter and the order are set.
    MasterListModel(Database& db, const ListDefinition& definition, QObject* parent = nullptr);

    const ListDefinition& definition() const { return def_; }
    int list() const { return def_.number; }
    // Puts the captions of the current language on the columns.
    void applyCaptions();
    void setFlags(const FlagPictures* flags) { flags_ = flags; }

    // The row is a category group.
    bool isGroup(int row) const;
    // The row's name, its code (0 when none).
    QString name(int row) const;
    qint64 code(int row) const;
    // The row as read, every column by its field.
    Row rowValues(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    const ListDefinition& def_;
    const FlagPictures* flags_ = nullptr;
};

} // namespace kta
