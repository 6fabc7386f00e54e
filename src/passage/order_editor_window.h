#pragma once
// Form21: the order-of-passage editor, a modal window over the competition's order of passage.

#include "passage/order_editor.h"
#include "passage/organizer_activation.h"

#include <QDialog>
#include <QMap>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTableView;
class QToolBar;

namespace kta {

class Database;
class OrderGridModel;

class Form21 : public QDialog {
    Q_OBJECT
public:
    // Opens the competition of the program-wide state. The caption is the organizer's command
    // without its access key; an empty one reads "Working Order".
    explicit Form21(const QString& caption = {}, QWidget* parent = nullptr);
    ~Form21() override;

    OrderEditor& editor() { return editor_; }
    bool isOpen() const { return db_ != nullptr; }

    void StFormat_ButtonClick(int button);
    void BtNum_ButtonClick(int button);
    // Shows the editor's rows and choosers again after a change made from outside.
    void refresh();
    // What the organizer does when it is next activated: re-synchronise, once the editor closed.
    OrganizerActivation organizerActivation() const { return activation_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const QString& caption);
    void fillSubdivisions();
    // The header of the entry chosen in the subdivision or the rotation chooser, inserted below
    // the current row; the number box then takes the keys.
    void insertChosenHeader(QComboBox* chooser, int index);
    void syncCurrentFromView();
    void showCurrent();
    // After a search or a go-to: the row found far below the rows shown before comes up with the
    // rows after it. The number search looks from the rows shown (`firstShown`) and leaves a row
    // near the end where it is; the go-to looks from the first row and shows the end near it.
    enum class FoundBy { Search, GoTo };
    void showRowsAfterFound(int firstShown, FoundBy by);
    // The number box shows the current row's gymnast number (empty on a header), as a row
    // picked in the grid does.
    void showNumberOfCurrent();
    bool handleKey(const QKeyEvent* key, bool inNumberBox);
    void afterActivation();
    // The main toolbar's commands but the close command.
    void runFormatCommand(int button);
    // The name and club columns give up what the grid lacks, so that it never scrolls sideways.
    void fitColumns();

    std::unique_ptr<Database> db_;
    OrderEditor editor_;
    OrderGridModel* model_ = nullptr;
    QTableView* GdRot = nullptr;
    QLineEdit* TxNum = nullptr;
    QComboBox* CbSub = nullptr;
    QComboBox* CbRot = nullptr;
    QRadioButton* OpTipus[2] = {nullptr, nullptr};
    QToolBar* StFormat = nullptr;
    QToolBar* BtNum = nullptr;
    QProgressBar* PnCent = nullptr;
    QMap<int, QAction*> formatButtons_;
    QMap<int, QAction*> numberButtons_;
    QString caption_;
    bool filling_ = false;
    bool closing_ = false;
    OrganizerActivation activation_ = OrganizerActivation::None;
};

// Form6: the order-of-passage check, shown modally.
class Form6 : public QDialog {
    Q_OBJECT
public:
    Form6(Database& db, const QString& editorCaption, QWidget* parent = nullptr);
    // All four lists begin with their all-clear text.
    bool allClear() const { return allClear_; }

private:
    bool allClear_ = true;
};

} // namespace kta
