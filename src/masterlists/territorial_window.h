#pragma once
// Territorial: the territorial federations of one federation (rows of `Federacio` whose `Ter`
// is the federation's abbreviation), with their flags, edited in the grid with the same checks
// and cascades as the federations list, deleted with what they clear, and printed.

#include "masterlists/master_list_model.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QAction;
class QLabel;
class QTableView;
class QToolBar;

namespace kta {

class Database;
class Form7;
class GridCascades;
class MasterGridDelegate;
class RowCursor;

class Territorial : public QDialog {
    Q_OBJECT
public:
    Territorial(Database& general, const QString& federation, const QString& abbreviation, QWidget* parent = nullptr);
    ~Territorial() override;

    MasterListModel& model() { return *model_; }
    RowCursor& cursor() { return *cursor_; }
    const QString& parentAbbreviation() const { return abbreviation_; }

    // 1 new, 2 delete, 4 print, 6 exit.
    void TbEntrena_ButtonClick(int button);

    QToolBar* TbEntrena = nullptr;
    QHash<int, QAction*> buttons;
    QTableView* SgLlistat = nullptr;
    QLabel* ImTer = nullptr;
    QLabel* LbTer = nullptr;
    QLabel* LbSig = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void deleteRows();
    void print();

    Database& db_;
    QString federation_;
    QString abbreviation_;
    FlagPictures flags_;
    std::unique_ptr<MasterListModel> model_;
    std::unique_ptr<RowCursor> cursor_;
    std::unique_ptr<GridCascades> cascades_;
    MasterGridDelegate* delegate_ = nullptr;
};

// The territorial federations of the federation of the master list's row, modal.
void openTerritorialFederations(Form7& lists, const QString& federation, const QString& abbreviation);

} // namespace kta
