#pragma once
// The organizer's list windows over one table of the competition: the coaches (Entrena), the
// groups (Form12) and the withdrawn gymnasts (Baixes). Each is a grid with a toolbar of New,
// Delete and Exit (Ctrl+A, Ctrl+E, Ctrl+S); deletions ask first, typed apostrophes become "´".

#include "input/closing_dialog.h"

#include <QDialog>

class QTableView;

namespace kta {

class Database;
class RowCursor;
class RowTableModel;
struct CellEdit;

class TableWindow : public ClosingDialog {
    Q_OBJECT
public:
    RowTableModel& model() { return *model_; }
    QTableView* grid() const { return grid_; }
    // Toolbar buttons 1 New, 2 Delete, 4 Exit.
    virtual void toolbarClicked(int button);

protected:
    TableWindow(Database& db, const QString& table, const QString& caption, QWidget* parent);
    // Builds the toolbar and the grid (named as the window's layout names them) over the model.
    void finish(int nameColumn, const QString& gridName = QStringLiteral("SgPen"),
                const QString& barName = QStringLiteral("TbEntrena"));
    // The toolbar tooltips of buttons 1 New, 2 Delete and 4 Exit.
    virtual QString tooltip(int button) const = 0;
    // The question before deleting rows (title 0096, No the default).
    virtual QString deleteQuestion(const QList<int>& rows) const = 0;
    virtual void checkCell(CellEdit& edit);
    // Closing, whichever way (Exit, the close box, Escape): the row being typed is stored.
    bool closingSteps(int result) override;
    QList<int> chosenRows() const;
    void deleteChosen(bool askFirst);
    // After rows left the grid (deleted, or put back): the cursor on the row that took the place
    // of the first of them, or on the last row when they were the last.
    void placeAfterRemoval(int firstRow);

    Database& db_;
    RowTableModel* model_ = nullptr;
    // The grid's cursor: a row typed into is stored as the cursor leaves it (an arrow, a click,
    // Tab past its end), not when a cell is ended with Enter.
    RowCursor* cursor_ = nullptr;
    QTableView* grid_ = nullptr;
    int nameColumn_ = 0;
};

// Coaches of the competition; a licence typed in the name cell brings the coach from the
// master lists.
class Entrena : public TableWindow {
    Q_OBJECT
public:
    Entrena(Database& db, const QString& caption, QWidget* parent);
    // Enter on a licence number in the name cell; false when nothing was taken.
    bool lookUpLicence(int row, const QString& typed);

protected:
    QString tooltip(int button) const override;
    QString deleteQuestion(const QList<int>& rows) const override;
    void checkCell(CellEdit& edit) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Groups of the competition; the reserved "none" row is hidden and its names refused.
class Form12 : public TableWindow {
    Q_OBJECT
public:
    Form12(Database& db, const QString& caption, QWidget* parent);

protected:
    QString tooltip(int button) const override;
    QString deleteQuestion(const QList<int>& rows) const override;
    void checkCell(CellEdit& edit) override;
};

// Withdrawn gymnasts; New puts the chosen ones back into the competition.
class Baixes : public TableWindow {
    Q_OBJECT
public:
    Baixes(Database& db, const QString& caption, QWidget* parent);
    void toolbarClicked(int button) override;
    bool putBack() const { return putBack_; }
    // The gim row of the last gymnast put back (0 when none).
    qint64 lastPutBack() const { return lastPutBack_; }

protected:
    QString tooltip(int button) const override;
    QString deleteQuestion(const QList<int>& rows) const override;

private:
    bool putBack_ = false;
    qint64 lastPutBack_ = 0;
};

} // namespace kta
