#pragma once
// The display's resources windows: PanelRecurs lists the pictures, videos and category pages
// bound to keys, and adds, modifies and deletes them through PanelRecurs2, the record window.
// Both are modal and thin over ResourceStore and ResourceRecord (display_resources.h).

#include "displayeditor/display_resources.h"
#include "input/closing_dialog.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolBar;

namespace kta {

class PanelRecurs2;

// The resource list.
class PanelRecurs : public ClosingDialog {
    Q_OBJECT
public:
    // The display database at path (empty: the program folder's). exited runs when the user
    // leaves the window, by the exit button, Escape or the close box (the organizer refreshes
    // its resources list).
    explicit PanelRecurs(QWidget* parent = nullptr, const QString& path = {},
                         std::function<void()> exited = {});
    ~PanelRecurs() override;

    // Shows the list modally over parent.
    static void showResources(QWidget* parent, std::function<void()> exited);

    // The commands of the toolbar (1 new, 2 modify, 3 delete, 5 exit).
    void TbGrup_ButtonClick(int index);
    QAction* toolButton(int index) const;
    // The competition whose categories a new resource may show, and its password.
    void setCompetition(const QString& file, const QString& password);

    QToolBar* TbGrup = nullptr;
    QListWidget* LsRecurs = nullptr;

protected:
    // Opens the record window; tests replace it to drive the record window themselves.
    virtual void showRecord(PanelRecurs2& record);
    bool closingSteps(int result) override;

private:
    void fill();
    void selectName(const QString& name);
    void openRecord(bool modify);
    void deleteSelected();

    ResourceStore store_;
    std::function<void()> exited_;
    QString competition_;
    QString competitionPassword_;
    QString lastSaved_; // the name the record window saved last, which the list selects again
    QAction* buttons_[6] = {};
};

// The record window of one resource, new or modified.
class PanelRecurs2 : public QDialog {
    Q_OBJECT
public:
    // A new resource, with the category pages offered.
    PanelRecurs2(ResourceStore& store, const QStringList& categoryPages, QWidget* parent = nullptr);
    ~PanelRecurs2() override;
    // The resource of that name.
    PanelRecurs2(ResourceStore& store, const QString& name, QWidget* parent = nullptr);

    ResourceRecord& record() { return record_; }
    // The name saved; empty while nothing was saved.
    QString savedName() const { return saved_; }
    QString savedKey() const { return savedKey_; }

    void BtTancar_Click();
    void BtDir_Click();
    // The open dialog for a file; tests replace it.
    std::function<QString(const QString& filter)> chooseFile;

    QLabel* LbRecurs[3] = {};   // type, name, key captions
    QComboBox* CbRecurs[3] = {}; // type, key, link
    QLineEdit* TxRecurs = nullptr;
    QLabel* LbFitxer = nullptr;
    QLabel* LbDirec = nullptr;
    QPushButton* BtDir = nullptr;
    QLabel* LbEnllas = nullptr;
    QCheckBox* ChComplert = nullptr;
    QPushButton* BtTancar = nullptr;

private:
    void build();
    void present(); // the record into the controls
    void typeChosen(int index);

    ResourceRecord record_;
    QString saved_;
    QString savedKey_;
    bool filling_ = false;
};

} // namespace kta
