/*
 * Builds the editable model of the D references on the master lists: one category name column and
 * four value columns, with a filter, an order, a check of typed values and a style for the names.
 * The constructor does all the work in one pass and leaves the object closed when the database
 * does not open. The database and the model live and end together with this object.
 */
#include "queries/d_references.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/program_files.h"
#include "common/texts.h"
#include "queries/option_rules.h"
#include "queries/queries_texts.h"

#include <QDebug>

namespace kta {

DReferenceGrid::DReferenceGrid(const QString& password, const QString& noneText)
{
    // A failed opening is only logged and leaves model_ null, which is what isOpen() reports;
    // model() then returns null too.
    try {
        db_ = openMasterLists(password);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("DReferenceGrid"), FailureReport::LogOnly);
        return;
    }
    const Qt::Alignment centre = Qt::AlignCenter;
    // The order matters: the category has to stay at index CategoryColumn, and the dialog moves
    // its cursor from there to column 1.
    QList<GridColumn> columns;
    GridColumn category{QStringLiteral("Categoria"), Texts::get(queryText::Categories), 152};
    category.readOnly = true;
    columns << category;
    // A reference left empty is no reference (Null), as a category that never had one: a cell
    // opened and left with nothing in it, or a key it refused, changes nothing.
    const bool emptyIsNone = true;
    columns << GridColumn{QStringLiteral("DSalt"), QStringLiteral("D - ") + Texts::get(queryText::Vault), 67, true, centre,
                          false, emptyIsNone};
    columns << GridColumn{QStringLiteral("DParale"), QStringLiteral("D - ") + Texts::get(queryText::Bars).left(5), 67,
                          true, centre, false, emptyIsNone};
    columns << GridColumn{QStringLiteral("DBarra"), QStringLiteral("D - ") + Texts::get(queryText::Beam), 67, true, centre,
                          false, emptyIsNone};
    columns << GridColumn{QStringLiteral("DTerra"), QStringLiteral("D - ") + Texts::get(queryText::Floor), 67, true,
                          centre, false, emptyIsNone};
    model_ = std::make_unique<RowTableModel>(*db_, QStringLiteral("Categoria"), columns);
    // Category names are compared and ordered as the master lists show them, without regard to case.
    model_->setFilter(
        {QStringLiteral("\"Grup\" = 0 AND \"Fem\" <> 0 AND \"Categoria\" <> ? COLLATE UNOCASE"), {noneText}});
    model_->setOrder(QStringLiteral("\"Categoria\" COLLATE UNOCASE"));
    // The comma becomes a point before the check, so "4,5" is judged as "4.5". An empty result is
    // turned into a null value, keeping a cleared cell the same as one never filled.
    model_->setCellCheck([](CellEdit& edit) {
        QString value = edit.value.toString();
        value.replace(QLatin1Char(','), QLatin1Char('.'));
        const QString checked = checkedReference(value);
        edit.value = checked.isEmpty() ? QVariant() : QVariant(checked);
    });
    CellStyle row1;
    row1.foreground = QColor(0, 0, 255);
    row1.background = QColor(192, 192, 192);
    row1.bold = false;
    model_->styles().define(QStringLiteral("Row1"), row1);
    model_->styles().setColumn(CategoryColumn, QStringLiteral("Row1"));
    const GridResult r = model_->select();
    if (r.status == GridResult::Status::Failed)
        qWarning() << "Categories not read";
}

DReferenceGrid::~DReferenceGrid()
{
    // The model was built on *db_, so it has to go before the database does.
    model_.reset();
    db_.reset();
}

} // namespace kta
