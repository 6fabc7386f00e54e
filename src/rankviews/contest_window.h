#pragma once
// Concurso: the contest of each category of the open competition, chosen from the six contests
// of the master lists. The table is written as each contest is picked; closing tells the options
// window how the categories stand.

#include "rankviews/options_form.h"

#include <QDialog>
#include <memory>

class QPushButton;

namespace kta {

class Database;
class GridView;
class RowCursor;
class RowTableModel;

class Concurso : public QDialog {
    Q_OBJECT
public:
    explicit Concurso(QWidget* parent = nullptr);
    ~Concurso() override;

    bool opened() const { return model_ != nullptr; }
    // A category's contest was changed to another one.
    bool changed() const { return changed_; }
    ContestTableOutcome outcome() const { return outcome_; }

    // What the drop-down of a row does.
    void pick(int row, const QString& name);
    // BtBorrar: the selected rows (or the current one) lose their contest, after a question.
    void clearSelected();
    // BtSortir: false when the user chose to complete the contests (the window stays).
    bool leave();

    GridView* SgAuto = nullptr;
    QPushButton* BtSortir = nullptr;
    QPushButton* BtBorrar = nullptr;
    RowTableModel* model() const { return model_; }
    RowCursor* cursor() const { return cursor_; }
    const QStringList& names() const { return names_; }

    enum Column { ColCategoria = 0, ColNomConcurs, ColConcurs, ColOpti, ColControl };

public slots:
    void reject() override; // no close box: BtSortir is the way out

private:
    std::unique_ptr<Database> db_;
    RowTableModel* model_ = nullptr;
    RowCursor* cursor_ = nullptr;
    QStringList names_;
    bool changed_ = false;
    ContestTableOutcome outcome_ = ContestTableOutcome::Unchanged;
};

} // namespace kta
