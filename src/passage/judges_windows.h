#pragma once
// Form14: the judges panel of the competition; Form24: the draw of the judges.

#include "input/closing_dialog.h"
#include "passage/judges.h"
#include "passage/organizer_activation.h"

#include <QDialog>
#include <QMap>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QTableView;

namespace kta {

class Database;
class RowTableModel;

class Form14 : public ClosingDialog {
    Q_OBJECT
public:
    // Opens the competition of the program-wide state; the caption is the organizer's command
    // without its access key.
    explicit Form14(const QString& caption = {}, QWidget* parent = nullptr);
    ~Form14() override;

    JudgesPanel* panel() { return panel_.get(); }
    RowTableModel* model() { return model_; }
    void StJutges_ButtonClick(int button);
    // The seat and apparatus rules on a grid row (from the drop-downs and keys).
    void chooseType(int row, JudgeType type);
    void chooseApparatus(int row, int apparatus);
    // A licence number typed in the name cell: the master list's judge of that number.
    void takeMasterJudge(int row);
    void clearSeat(int row);
    // What the organizer does when it is next activated: re-synchronise, once the panel closed.
    OrganizerActivation organizerActivation() const { return activation_; }

protected:
    // Closing, whichever way (Sortir, the close box, Escape with no judge pending): a row with a
    // name is stored, the census follows the panel, the apparatus without an expert are named.
    bool closingSteps(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 postedKey(int row);
    void show(const JudgeOutcome& outcome);
    // Reads the list again and keeps the current cell on the same judge and column. A rule
    // passes the judge and the column it started from: its writes make the grid read its rows
    // before it returns, and the grid's own current cell is gone by then.
    void reread(qint64 key = 0, int column = -1);
    int currentColumn(int row, int otherwise) const;

    std::unique_ptr<Database> db_;
    std::unique_ptr<JudgesPanel> panel_;
    RowTableModel* model_ = nullptr;
    QTableView* SgJut = nullptr;
    QMap<int, QAction*> buttons_;
    OrganizerActivation activation_ = OrganizerActivation::None;
};

class Form24 : public QDialog {
    Q_OBJECT
public:
    Form24(Database& db, QWidget* parent = nullptr);
    JudgesDrawOptions options() const;
    // The draw (BtSorteig): true when the seats were drawn.
    bool draw();

private:
    Database& db_;
    JudgesCount count_;
    QCheckBox* ChExe = nullptr;
    QCheckBox* ChCtc = nullptr;
    QCheckBox* ChTotes = nullptr;
};

} // namespace kta
