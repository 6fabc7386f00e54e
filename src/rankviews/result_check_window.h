#pragma once
// VeriRest: the check of the open competition's results, run as the window opens, with the
// gymnasts missing on each apparatus in four lists. A double click on a gymnast closes the
// window and names her to the caller, which brings her forward.

#include "rankviews/result_check.h"

#include <QDialog>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;

namespace kta {

class VeriRest : public QDialog {
    Q_OBJECT
public:
    // Runs the check on the program-wide state's competition: the removals of results whose
    // performance has no validated score are asked first.
    explicit VeriRest(QWidget* parent = nullptr, CheckOpener opener = CheckOpener::Organizer);

    const CheckPlan& plan() const { return plan_; }
    bool checked() const { return checked_; }
    // After a jump: the gymnast's number and the apparatus of her list (1 to 4); 0 otherwise.
    int jumpNumber() const { return jumpNumber_; }
    int jumpApparatus() const { return jumpApparatus_; }
    // The organizer's list column of an apparatus: "6" vault, "8" bars, "9" beam, "10" floor.
    static QString organizerColumn(int aparell);

    // The jump from a line of list 0 to 3 (what a double click does); false on a list's
    // information line, which jumps nowhere.
    bool jump(int list, int line);

    std::array<QListWidget*, 4> lists{};
    QPushButton* BtSortir = nullptr;
    QLabel* Label1 = nullptr; // corrections
    QLabel* Label2 = nullptr; // vault corrections

protected:
    void done(int result) override;

private:
    void runCheck(CheckOpener opener);
    void fillLists();

    CheckPlan plan_;
    bool checked_ = false;
    bool closing_ = false;
    int jumpNumber_ = 0;
    int jumpApparatus_ = 0;
};

} // namespace kta
