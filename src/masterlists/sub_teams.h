#pragma once
// The sub-teams of one club (table `Equips` of the master-lists file): the teams a club can
// enter in a competition, at most one of them its default. SubTeams holds the rows and their
// rules; FitxesEquips is the small window over them, opened from the club card and from the
// inscription.

#include "common/row_table_model.h"

#include <QDialog>
#include <memory>

class QTableView;
class QToolBar;
class QAction;

namespace kta {

class Database;
class RowCursor;

class SubTeams {
public:
    // The sub-teams of the club with that code, by name.
    SubTeams(Database& general, qint64 clubCode);

    RowTableModel& model() { return *model_; }
    qint64 clubCode() const { return code_; }
    int nameColumn() const { return 2; }
    int defaultColumn() const { return 1; }

    // A new row (stored once it has a name).
    int addRow();
    // Toggles the row's default mark: taking it off asks nothing; setting it asks, and clears
    // the mark of the club's other sub-teams in the same write. A row without a name is
    // abandoned. Returns true when the mark changed.
    bool toggleDefault(int row);
    // Deletes the rows after the question; true when they were deleted.
    bool deleteRows(const QList<int>& rows);

private:
    Database& db_;
    qint64 code_;
    std::unique_ptr<RowTableModel> model_;
};

// FitxesEquips: the sub-teams window of one club.
class FitxesEquips : public QDialog {
    Q_OBJECT
public:
    FitxesEquips(Database& general, qint64 clubCode, const QString& clubName, QWidget* parent = nullptr);
    ~FitxesEquips() override;

    SubTeams& subTeams() { return *teams_; }
    RowCursor& cursor() { return *cursor_; }

    void TbGrup_ButtonClick(int button);
    void Predefinit();

    QTableView* SgGrup = nullptr;
    QToolBar* TbGrup = nullptr;

    void done(int result) override;

private:
    std::unique_ptr<SubTeams> teams_;
    std::unique_ptr<RowCursor> cursor_;
};

// The sub-teams window of a club opened from outside the master lists (the inscription), over
// the master-lists file of the program folder; a file that cannot be opened is reported.
void openSubTeams(QWidget* parent, qint64 clubCode, const QString& clubName);

} // namespace kta
