#pragma once
// SpPas: the organizer's pop-up panel beside the network toolbar, in one of three uses at a
// time: the competition's web-service password, the export of the pending performances to the
// tablets, and the disconnection of chosen tablets. The toolbar's "Key", "Exp" and "Des"
// buttons open it with showMode() and hide it with hidePanel(); when the panel closes itself
// ("KO", or a successful "OK") it says so with closed(), so that the toolbar releases its button.

#include "network/tablets_panel_mode.h"
#include "network/tablets_panel_model.h"

#include <QFrame>
#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QToolBar;

namespace kta {

class Database;
class WebServiceClient;
struct ProgramState;

class TabletsPanel : public QFrame {
    Q_OBJECT
public:
    // competition: the organizer's connection to the open file; client: the organizer's web
    // service (its buffer and its failure flag); state: the password and the judges census.
    TabletsPanel(Database& competition, WebServiceClient& client, ProgramState& state, QWidget* parent = nullptr);

    void showMode(TabletsPanelMode mode);
    // Hides the panel without a signal (the toolbar released the button itself).
    void hidePanel();
    TabletsPanelMode mode() const { return mode_; }
    // A request to the service is out (the export or the disconnection).
    bool calling() const { return calling_; }

    // The panel stands beside this widget (the entry panel): its right edge 400 twips left of
    // the widget's right edge.
    void setAnchor(QWidget* entryPanel) { anchor_ = entryPanel; }
    // The panel stands below this widget (the network toolbar) wherever it would cover it, so
    // that the toolbar's buttons stay within reach while the panel is open.
    void setClearOf(QWidget* toolbar) { clearOf_ = toolbar; }

    // "OK" and "KO" of the panel's toolbar.
    void accept();
    void cancel();

    QLabel* LbPas = nullptr;
    QLabel* LbPas2 = nullptr;
    QLineEdit* TxPas1 = nullptr;
    QLineEdit* TxPas2 = nullptr;
    QComboBox* CbSub = nullptr;
    QFrame* FrLsDesc = nullptr;
    QListWidget* LsDesc = nullptr;
    QProgressBar* PgExport = nullptr;
    QLabel* LbExport = nullptr;
    QToolBar* TbPas = nullptr;
    QAction* OK = nullptr;
    QAction* KO = nullptr;

    // The raw items of the disconnection list and their ticks.
    QStringList disconnectionItems() const { return items_; }
    QList<bool> ticks() const;
    void setTick(int index, bool ticked);

signals:
    // The panel hid itself; the toolbar releases the mode's button.
    void closed(TabletsPanelMode mode);
    // The focus goes back to the organizer's number box.
    void focusNumberBox();
    // A web-service call is about to be made: the caller brings the client up to date.
    void aboutToCall();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(int topTwips, int heightTwips);
    void closeItself();
    void acceptPassword();
    // The focus back on a password box with its whole text selected, to be typed again.
    void typeAgain(QLineEdit* box);
    void acceptExport();
    void acceptDisconnection();
    void fillExportChoices();
    void fillDisconnectionList();
    void itemTicked(QListWidgetItem* item);

    Database& db_;
    WebServiceClient& client_;
    ProgramState& state_;
    TabletsPanelMode mode_ = TabletsPanelMode::Password;
    QPointer<QWidget> anchor_;
    QPointer<QWidget> clearOf_;
    QList<ExportChoice> choices_;
    QStringList items_;
    bool spreading_ = false;
    // A request to the service is out: "OK" and "KO" wait.
    bool calling_ = false;
    class Calling {
    public:
        explicit Calling(TabletsPanel& panel);
        ~Calling();
        Calling(const Calling&) = delete;
        Calling& operator=(const Calling&) = delete;

    private:
        TabletsPanel& panel_;
    };
};

} // namespace kta
