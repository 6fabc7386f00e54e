/*
 * Lets the user build the stored recipe for competition names in a one-column grid over the table
 * FormatCognoms. The grid keeps one unsaved line after the stored ones, and an element picked
 * there is appended to the recipe. A stored pick raises picked_ through the model's rowPosted
 * signal; the delegate's closeEditor signal then consumes the flag and moves the cursor. Deleting
 * a line goes through the model, while clearing the recipe runs SQL directly and rereads the
 * table. Every operation on the grid does nothing while there is no model.
 */
#include "inscription/recipe_editor.h"

#include "input/activation_step.h"
#include "input/cell_refusal.h"
#include "input/current_cell.h"
#include "input/ignored_typing.h"
#include "app/window_place.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_table_model.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "inscription/inscription_texts.h"
#include "inscription/choice_delegate.h"
#include "inscription/name_recipe.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace kta {

namespace {

// Equals LastLiteral in RecipeCode: the codes run from 1 to 18 without a gap, so the loop in
// elementTexts can count through them.
constexpr int ElementCount = 18;

} // namespace

InscriureOpcions::InscriureOpcions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InscriureOpcions"));
    setModal(true);
    setWindowTitle(Texts::get(ins::RecipeTitle));

    SgFormat = new QTableView(this);
    SgFormat->setObjectName(QStringLiteral("SgFormat"));
    frameCurrentCell(SgFormat);
    SgFormat->setSelectionMode(QAbstractItemView::SingleSelection);
    SgFormat->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgFormat->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed);
    SgFormat->horizontalHeader()->setStretchLastSection(true);
    auto* choices = new ChoiceDelegate(elementTexts(), SgFormat, Texts::get(ins::Select));
    SgFormat->setItemDelegate(choices);
    // The grid takes no typing: an element is picked from the dropped list only (F4 or Alt+Down
    // drop it down).
    ignoreTyping(SgFormat);
    // A pick stored, its cell closed: the cursor goes to the recipe's last line, first column
    // (heard after the grid has closed the cell).
    connect(choices, &QAbstractItemDelegate::closeEditor, this, [this] {
        // closeEditor also comes when an edit is cancelled. The flag is read and cleared in one
        // step, so only a pick that was stored moves the cursor.
        if (std::exchange(picked_, false))
            toLastLine();
    });

    BtAceptar = new QPushButton(Texts::get(ins::Ok), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    BtBorrar = new QPushButton(Texts::get(ins::Delete), this);
    BtBorrar->setObjectName(QStringLiteral("BtBorrar"));
    BtNetejar = new QPushButton(Texts::get(ins::Clear), this);
    BtNetejar->setObjectName(QStringLiteral("BtNetejar"));
    // Without this, Enter pressed in the dialog could click one of the buttons, since push buttons
    // in a QDialog are auto-default.
    for (QPushButton* b : {BtAceptar, BtBorrar, BtNetejar})
        b->setAutoDefault(false);
    connect(BtAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtBorrar, &QPushButton::clicked, this, &InscriureOpcions::deleteCurrent);
    connect(BtNetejar, &QPushButton::clicked, this, &InscriureOpcions::clearAll);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SgFormat);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtBorrar);
    buttons->addWidget(BtNetejar);
    buttons->addStretch();
    buttons->addWidget(BtAceptar);
    layout->addLayout(buttons);
    resize(430, 360);

    // If the master lists cannot be opened, model_ stays null and the dialog still appears, with
    // an empty grid and only the accept button of use.
    try {
        db_ = openMasterLists(state());
        model_ = std::make_unique<RowTableModel>(
            *db_, QStringLiteral("FormatCognoms"),
            QList<GridColumn>{{QStringLiteral("Format"), Texts::get(ins::Format)}});
        model_->setPostPolicy(RowTableModel::PostPolicy::OnCellChange);
        model_->select();
        SgFormat->setModel(model_.get());
        // Once posted, the last line is a stored one, so a fresh empty line has to follow it
        // before the next pick.
        connect(model_.get(), &RowTableModel::rowPosted, this, [this] {
            keepEmptyLastLine();
            picked_ = true;
        });
        connect(model_.get(), &RowTableModel::rowNotPosted, this,
                [](int, const GridResult& r) { cellRefusal::tell(Texts::get(ins::RecipeTitle), r.message); });
        keepEmptyLastLine();
    } catch (const DbError& e) {
        qWarning() << "Name-format recipe not opened:" << e.message();
        BtBorrar->setEnabled(false);
        BtNetejar->setEnabled(false);
    }
    placeDialog(this);
    toFirstColumn();
    // Each time the window becomes active the current cell goes back to the first column.
    onEveryActivation(this, [this] { toFirstColumn(); });
}

InscriureOpcions::~InscriureOpcions()
{
    // The grid is a child widget and outlives this destructor's body, so it lets go of the model
    // first. The model in turn goes before db_, which it was built on.
    if (SgFormat)
        SgFormat->setModel(nullptr);
    model_.reset();
}

QStringList InscriureOpcions::elementTexts()
{
    QStringList out;
    // Each text can be read back by recipeCode and recipeLabel: code 12 gives "12 - ,", whose
    // first two characters are the code and whose sixth is the label.
    for (int code = 1; code <= ElementCount; ++code)
        out << recipeFormat(code);
    return out;
}

bool InscriureOpcions::pick(int row, const QString& elementText)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return false;
    const bool ok = model_->setData(model_->index(row, 0), elementText, Qt::EditRole);
    // No cell editor closes on this path, so a flag left raised by rowPosted would move the cursor
    // at the next cancelled edit.
    picked_ = false;
    toLastLine();
    return ok;
}

void InscriureOpcions::keepEmptyLastLine()
{
    if (!model_)
        return;
    const int n = model_->rowCount();
    // The test for zero rows comes first, so isNewRow is never asked about row -1.
    if (n == 0 || !model_->isNewRow(n - 1))
        model_->appendRow();
}

void InscriureOpcions::toLastLine()
{
    if (!model_)
        return;
    // With three stored lines and the empty one, rowCount is 4 and last goes from 3 to 2. With the
    // empty line alone it stays 0.
    int last = model_->rowCount() - 1;
    if (last > 0 && model_->isNewRow(last))
        --last;
    SgFormat->setCurrentIndex(model_->index(std::max(last, 0), 0));
}

void InscriureOpcions::toFirstColumn()
{
    if (!model_)
        return;
    const QModelIndex current = SgFormat->currentIndex();
    SgFormat->setCurrentIndex(model_->index(current.isValid() ? current.row() : 0, 0));
}

void InscriureOpcions::deleteCurrent()
{
    if (!model_)
        return;
    // Without a current cell the row is -1, and the empty last line has nothing stored; both are
    // passed over.
    const int row = SgFormat->currentIndex().row();
    if (row >= 0 && !model_->isNewRow(row)) {
        const GridResult r = model_->deleteRows({row});
        if (!r.ok())
            Prompter::current().error(Texts::get(ins::RecipeTitle), r.message);
    }
    keepEmptyLastLine();
    toFirstColumn();
}

void InscriureOpcions::clearAll()
{
    if (!model_)
        return;
    const QString question = Texts::get(ins::SureToDelete) + QLatin1Char(' ') +
                             Texts::get(ins::TheMasculine).toLower() + QLatin1Char(' ') + Texts::get(ins::Format) +
                             QStringLiteral(" ?");
    if (Prompter::current().yesNo(Texts::get(ins::TitleDelete), question, Answer::No) == Answer::Yes) {
        try {
            Transaction t(*db_);
            db_->exec(QStringLiteral("DELETE FROM FormatCognoms"));
            t.commit();
            // The statement bypassed the model, so the change is announced here, and only after
            // the commit.
            TableChanges::notify(*db_, QStringLiteral("FormatCognoms"));
        } catch (const DbError& e) {
            Prompter::current().error(Texts::get(ins::RecipeTitle), e.message());
        }
        // Reread after a failure too, so the grid shows what the table really holds.
        model_->select();
        keepEmptyLastLine();
    }
    SgFormat->setFocus();
    toFirstColumn();
}

} // namespace kta
