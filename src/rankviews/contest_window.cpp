/*
 * Lets the user give each category a contest from a drop-down and writes each pick to the
 * competition at once. The constructor reads the names, brings the table up to date and puts a
 * grid model over it; the delegate passes picks to pick(), and clearSelected() writes past the
 * model and then refreshes it. leave() decides whether the window may close and which outcome the
 * caller reads. When the store can't be opened, model and cursor stay null and the window can only
 * be closed.
 */
#include "rankviews/contest_window.h"

#include "input/cell_lists.h"
#include "input/current_cell.h"
#include "input/grid_leaving.h"
#include "input/ignored_typing.h"
#include "input/list_choice.h"
#include "app/window_place.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "common/texts.h"
#include "common/units.h"
#include "rankviews/contest_table.h"
#include "rankviews/grid_view.h"
#include "rankviews/rankviews_texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kta {

namespace {

// Contests are chosen from the drop-down only; nothing is typed.
class ContestDelegate : public QStyledItemDelegate {
public:
    ContestDelegate(Concurso* window) : QStyledItemDelegate(window), window_(window) {}
    // The box acts on the entry chosen, not on the usual commit of an editor. The row number is
    // taken when the editor opens and handed to pick() with the chosen text.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("SdCate"));
        box->addItems(window_->names());
        cellLists::passTabs(box);
        const int row = index.row();
        // The entry picked from the dropped list is the category's contest.
        onListChoice(box, [this, box, row](int) {
            window_->pick(row, box->currentText());
            // createEditor() is const but emitting closeEditor needs a non-const delegate. NoHint
            // closes the box without opening an editor in a neighbouring cell.
            auto* self = const_cast<ContestDelegate*>(this);
            emit self->closeEditor(box, QAbstractItemDelegate::NoHint);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // A category without a contest, or with a name not in the list, gives index -1, so the box
        // opens with no entry chosen.
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
    }
    // Left empty on purpose: pick() has already stored the name together with its number and rule,
    // and the default would write the name alone.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    Concurso* window_;
};

} // namespace

Concurso::Concurso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Concurso"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Texts::get(rankText::ContestPerCategory));
    auto* layout = new QVBoxLayout(this);
    SgAuto = new GridView(this);
    SgAuto->setObjectName(QStringLiteral("SgAuto"));
    frameCurrentCell(SgAuto);
    layout->addWidget(SgAuto);
    auto* buttons = new QHBoxLayout;
    BtBorrar = new QPushButton(Texts::get(rankText::Delete), this);
    BtBorrar->setObjectName(QStringLiteral("BtBorrar"));
    BtSortir = new QPushButton(Texts::get(rankText::Close), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    buttons->addStretch();
    buttons->addWidget(BtBorrar);
    buttons->addWidget(BtSortir);
    layout->addLayout(buttons);
    connect(BtBorrar, &QPushButton::clicked, this, [this] { clearSelected(); });
    connect(BtSortir, &QPushButton::clicked, this, [this] {
        if (leave())
            accept();
    });
    resize(twipsToPixels(1400) + twipsToPixels(2500) + 60, 360);

    const ProgramState& s = state();
    try {
        auto general = openMasterLists(s, FileAccess::ReadOnly);
        // The names must be read before the table is prepared, because the preparation renames the
        // stored contests from them.
        names_ = contestNames(*general);
        db_ = openCompetition(s);
        prepareContestTable(*db_, names_);
    } catch (const DbError& e) {
        Prompter::current().error(windowTitle(), Texts::join({Texts::get(rankText::SaveFailed), e.message()}));
        // Without a database the constructor ends before the model exists. opened() then gives
        // false, and leave() lets the window close with the outcome Unchanged.
        db_.reset();
        placeDialog(this);
        return;
    }

    GridColumn category{QStringLiteral("Categoria"), Texts::get(rankText::Category), twipsToPixels(1400)};
    category.readOnly = true;
    GridColumn name{QStringLiteral("NomConcurs"), Texts::get(rankText::ChooseContest), twipsToPixels(2500)};
    // Number, rule and mark are hidden but belong to the model, so that pick() can set them in the
    // same row. The order of the columns passed to the model must match the Column enum.
    GridColumn number{QStringLiteral("Concurs"), {}, 0, false};
    GridColumn rule{QStringLiteral("Opti"), {}, 0, false};
    GridColumn mark{QStringLiteral("Control"), {}, 0, false};
    model_ = new RowTableModel(*db_, QStringLiteral("Concurs"), {category, name, number, rule, mark}, this);
    model_->setOrder(QStringLiteral("Categoria"));
    model_->setPostPolicy(RowTableModel::PostPolicy::OnCellChange);
    model_->styles().define(QStringLiteral("Categoria"), {QColor(0, 0, 255), QColor(192, 192, 192), false, {}});
    model_->styles().setColumn(ColCategoria, QStringLiteral("Categoria"));
    model_->select();
    cursor_ = new RowCursor(*model_, this);
    SgAuto->setModel(model_);
    SgAuto->setSelectionModel(cursor_->selectionModel());
    SgAuto->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgAuto->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SgAuto->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SgAuto->setItemDelegateForColumn(ColNomConcurs, new ContestDelegate(this));
    // No key types a contest: it is picked from the dropped list only.
    ignoreTyping(SgAuto);
    applyGridColumns(SgAuto);
    // The cursor never stays on the category: it moves on at once (a key typed next goes where
    // the cursor went).
    skipColumn(SgAuto, ColCategoria, ColNomConcurs);
    if (model_->rowCount() > 0)
        cursor_->setCurrent(0, ColNomConcurs);
    placeDialog(this);
}

// Defined here, where Database is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
Concurso::~Concurso() = default;

// Stores one choice as a whole row. Picking the fifth name, for instance, sets number 5, rule 2
// and mark 0 beside the name.
void Concurso::pick(int row, const QString& name)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    const QString before = model_->value(row, ColNomConcurs).toString();
    const std::optional<int> contest = contestOfName(names_, name);
    model_->setValue(row, ColNomConcurs, name);
    if (contest) {
        model_->setValue(row, ColConcurs, *contest);
        model_->setValue(row, ColOpti, vaultRuleOfContest(*contest));
        model_->setValue(row, ColControl, 0);
    }
    const GridResult r = model_->postRow(row);
    // When the row can't be stored it is reverted, so the grid doesn't go on showing a contest
    // that was not saved.
    if (!r.ok()) {
        model_->revertRow(row);
        Prompter::current().error(windowTitle(), Texts::join({Texts::get(rankText::SaveFailed), r.message}));
        return;
    }
    // Reached after a successful post only; picking the contest the category already had does not
    // count as a change.
    if (name != before)
        changed_ = true;
}

// Asks once for the whole selection: one row is named in the question, several are given as a
// count. No is the proposed answer.
void Concurso::clearSelected()
{
    if (!model_)
        return;
    QList<int> rows = cursor_->selectedRows();
    if (rows.isEmpty() && cursor_->row() >= 0)
        rows << cursor_->row();
    if (rows.isEmpty())
        return;
    QString question;
    if (rows.size() == 1)
        question = Texts::get(rankText::ClearCategoryQuestion) + QLatin1Char(' ') +
                   model_->value(rows.first(), ColCategoria).toString().toUpper() + QStringLiteral(" ?.");
    else
        question = Texts::get(rankText::ClearCategoriesQuestion) + QLatin1Char(' ') + QString::number(rows.size()) +
                   QLatin1Char(' ') + Texts::get(rankText::Categories).toLower() + QStringLiteral(" ?.");
    if (Prompter::current().yesNo(Texts::get(rankText::DeleteTitle), question, Answer::No) == Answer::Yes) {
        // The table is cleared by category name, so the row numbers are turned into names while
        // the model still shows the rows they belong to.
        QStringList categories;
        for (int r : rows)
            categories << model_->value(r, ColCategoria).toString();
        try {
            clearContests(*db_, categories);
        } catch (const DbError& e) {
            Prompter::current().error(windowTitle(), Texts::join({Texts::get(rankText::SaveFailed), e.message()}));
        }
        // clearContests() wrote directly to the database, so the model has to read the rows again.
        // This happens after a failure too, and the grid then shows what is really stored.
        model_->refresh();
    }
    cursor_->clearSelection();
    cursor_->setColumn(ColNomConcurs);
    SgAuto->setFocus();
}

// Sorts the table into none, some or all categories with a contest. With 3 of 5 assigned the user
// is asked: Yes keeps the window open to complete them, anything else clears all five and gives
// Cleared. None assigned, which includes an empty table, closes without a question.
bool Concurso::leave()
{
    if (!db_) {
        outcome_ = ContestTableOutcome::Unchanged;
        return true;
    }
    try {
        const ContestTableState table = contestTableState(*db_);
        if (table.withContest == 0) {
            outcome_ = ContestTableOutcome::NoneAssigned;
        } else if (!table.withoutContest.isEmpty()) {
            const QString text =
                table.withoutContest.size() == 1
                    ? Texts::get(rankText::TheCategory) + QLatin1Char(' ') + table.withoutContest.first().toUpper() +
                          QLatin1Char(' ') + Texts::get(rankText::NoContestDefined)
                    : Texts::get(rankText::ThereAre) + QLatin1Char(' ') + QString::number(table.withoutContest.size()) +
                          QLatin1Char(' ') + Texts::get(rankText::CategoriesWithoutContest);
            const QString title = Texts::get(rankText::Control) + QLatin1Char(' ') +
                                  Texts::get(rankText::ContestPerCategory).toLower();
            if (Prompter::current().warningYesNo(title, text, Answer::Yes) == Answer::Yes) {
                SgAuto->setFocus();
                if (cursor_)
                    cursor_->setColumn(ColNomConcurs);
                return false;
            }
            // Not completed: no category keeps a contest.
            clearAllContests(*db_);
            outcome_ = ContestTableOutcome::Cleared;
        } else {
            outcome_ = ContestTableOutcome::AllAssigned;
        }
        // The work marks are reset on every path that closes normally; the early return above
        // leaves them, since the user goes on working in the window.
        db_->exec(QStringLiteral("UPDATE Concurs SET Control = 0"));
    } catch (const DbError& e) {
        Prompter::current().error(windowTitle(), Texts::join({Texts::get(rankText::SaveFailed), e.message()}));
    }
    // A store error is reported but does not hold the window open.
    return true;
}

// QDialog sends Escape and close requests here, so doing nothing keeps them from going round
// leave() and its question.
void Concurso::reject() {}

} // namespace kta
