#pragma once
// Form31: the team deductions of the open competition, one row per deduction of a club's team.
// Closing it, however it is closed, writes each club's sum into its gymnasts' rows.

#include "rankviews/team_penalties.h"

#include <QDialog>
#include <memory>

class QAction;
class QTableView;
class QToolBar;

namespace kta {

class Database;
class GridView;
class RowCursor;
class RowTableModel;

class Form31 : public QDialog {
    Q_OBJECT
public:
    // Opens the competition of the program-wide state; a file that cannot be opened leaves an
    // empty window (opened() is false).
    explicit Form31(QWidget* parent = nullptr);
    ~Form31() override;

    bool opened() const { return model_ != nullptr; }

    // Public marks: a deduction changed, a deduction was deleted (the sums are cleared first).
    int SiHiHaCanviPen = 0;
    int SiSHaEsborrat = 0;
    // Writes the sums as the marks say; a failure is told to the user.
    void GravarPenalEquip();

    // Toolbar commands.
    void newPenalty();
    void deletePenalties();

    GridView* SgPen = nullptr;
    QToolBar* TbPenal = nullptr;
    RowTableModel* model() const { return model_; }
    RowCursor* cursor() const { return cursor_; }

    // Column positions.
    enum Column { ColNumPen = 0, ColClub = 1, ColVarPen = 2, ColDescripcio = 3 };

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markChanged();
    void fitDescriptions();
    // The row has something typed that cannot be kept: it has no club.
    bool clublessTyping(int row) const;
    // The typing of the row is given up: a deduction stored goes back to what it was; a new one
    // goes away and an empty line for the next deduction takes its place, the cursor in its team
    // cell.
    void giveUpRow(int row);
    QStringList clubs() const;

    std::unique_ptr<Database> db_;
    RowTableModel* model_ = nullptr;
    RowCursor* cursor_ = nullptr;
    bool closing_ = false;
};

} // namespace kta
