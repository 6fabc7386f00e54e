#pragma once
// DosSalts and NoEquip: the two lists of the open competition's gymnasts with a tick per line,
// who performs two vaults and who is left out of her club's team, one club or category at a time.
// Moving to another club, category or grouping saves the ticks on show; "OK" saves them and
// closes; the close box closes without saving the list on show.

#include "rankviews/tick_lists.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace kta {

class Database;

// The two windows live in a namespace of their own: the two-vault window bears the name that
// the ranking engine gives to the scores of two vaults.
namespace checks {

// What the two windows share: the list with its tick boxes and the select-all button.
class TickListWindow : public QDialog {
    Q_OBJECT
public:
    QTreeWidget* LsImSeleccio = nullptr;
    QPushButton* BtSelec = nullptr;
    QPushButton* BtImSortir = nullptr;

    // A tick given or taken on a line, as a click does.
    void tick(int line, bool ticked);
    void selectAll();
    bool opened() const { return db_ != nullptr; }

protected:
    explicit TickListWindow(QWidget* parent);
    void buildList(QWidget* parent);
    void showLines();
    // Saves the ticks on show; a failure is told. Returns how many gymnasts changed.
    int saveShown();
    virtual TickList* list() = 0;

    std::unique_ptr<Database> db_;
    bool filling_ = false;
};

class DosSalts : public TickListWindow {
    Q_OBJECT
public:
    explicit DosSalts(QWidget* parent = nullptr);
    ~DosSalts() override;

    QComboBox* CbCerca = nullptr;
    QComboBox* CbEquip = nullptr;
    QLabel* LbCerca = nullptr;

    void Strings();
    void chooseGrouping(int index);
    void chooseValue(int index);
    TwoVaultList* model() const { return list_.get(); }
    // Once closed: whether any gymnast does two vaults (the organizer's second-vault column);
    // nothing while open or when the store failed.
    std::optional<bool> secondVaultColumn() const { return secondVault_; }

protected:
    void done(int result) override;
    TickList* list() override { return list_.get(); }

private:
    void closing();
    std::unique_ptr<TwoVaultList> list_;
    bool closed_ = false;
    std::optional<bool> secondVault_;
};

class NoEquip : public TickListWindow {
    Q_OBJECT
public:
    // Who opened the window, which decides how a change is signalled: the full ranking options
    // window learns of it through `changed` alone (its Apply computes again); its reduced copy
    // through `changed` and the program-wide CanviResultats; any other window through
    // CanviResultats.
    enum class Opener { RankingOptions, ReducedOptions, Other };

    // proposedCategory: the category the first club's list opens on when the club has it (the
    // main window's chooser). changed: called after a save that changed a gymnast (the options
    // windows then offer to apply).
    explicit NoEquip(const QString& proposedCategory, std::function<void()> changed = {}, QWidget* parent = nullptr,
                     Opener opener = Opener::Other);
    ~NoEquip() override;

    QComboBox* CbEquip = nullptr;
    QComboBox* CbCate = nullptr;
    QLabel* LbSeleccio = nullptr;
    QLabel* LbCate = nullptr;
    QLabel* LbGim = nullptr;

    void Strings();
    void BuscarClub();
    void GravarClub();
    void chooseClub(int index);
    void chooseCategory(int index);
    LeftOutList* model() const { return list_.get(); }

protected:
    void done(int result) override;
    TickList* list() override { return list_.get(); }

private:
    void closing();
    std::unique_ptr<LeftOutList> list_;
    std::function<void()> changed_;
    Opener opener_;
    QString proposed_;
    bool closed_ = false;
};

} // namespace checks
} // namespace kta
