#pragma once
// The monitor test window: how many monitors the desktop has and whether the second one lies
// to the right of the main one, with instructions when the arrangement does not suit the
// public display. Modal; its only command is the close button.

#include "displayeditor/monitors.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kta {

class Monitors : public QDialog {
    Q_OBJECT
public:
    // The monitors of the running application.
    explicit Monitors(QWidget* parent = nullptr);
    // The given monitors (tests).
    Monitors(const clsMonitors& monitors, QWidget* parent);

    // Shows the window modally over parent.
    static void showTest(QWidget* parent);

    QLabel* Label1 = nullptr; // the word "Monitors"
    QLabel* Label2 = nullptr; // the number of monitors
    QLabel* Label3 = nullptr; // the arrangement sentence
    QLabel* Label4 = nullptr; // the arrangement verdict
    QLabel* Label5 = nullptr; // the count verdict
    QLabel* Label6 = nullptr; // the instructions
    QLabel* Label7 = nullptr; // the warning
    QPushButton* BtSortir = nullptr;

private:
    void build();
    void fill(const clsMonitors& monitors);
};

} // namespace kta
