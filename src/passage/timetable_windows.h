#pragma once
// InfoOrdre: the timing window, the timetable of the order of passage as a tree; and Horari:
// the schedule of each subdivision (parade, warm-up, start, time per gymnast, awards).

#include "passage/timetable.h"

#include <QDialog>
#include <QStyledItemDelegate>

class QAction;
class QTreeWidget;
class QTableView;

namespace kta {

class Database;
class OrderEditor;
class RowCursor;
class RowTableModel;

class Horari : public QDialog {
    Q_OBJECT
public:
    // A timing window that opened it builds its tree again when it closes.
    explicit Horari(Database& db, QWidget* parent = nullptr);
    // The order of passage has rows: false when there is nothing to schedule.
    bool hasOrder() const { return hasOrder_; }
    // Shown modally only when there is something to schedule: with the order of passage empty
    // the window closes at once (Rejected), whichever window opens it.
    int exec() override;
    bool NoSubDivisio = false;
    RowTableModel* model() const { return model_; }

    // A row typed is stored when the cursor leaves it, when a list's 0 is picked, or when the
    // window closes; until then Escape gives it up (the first Escape, the second closes).
    // Closing (its button, its close box, Escape with nothing pending) first stores the cell being
    // typed and then the rows; a value the cell refuses is told and the window stays open on it.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Database& db_;
    RowTableModel* model_ = nullptr;
    RowCursor* cursor_ = nullptr;
    QTableView* SgAuto = nullptr;
    bool hasOrder_ = false;
};

// The drop-down lists of the schedule's minutes and timing columns, and the typed start time.
// The minutes and the time per gymnast are shown with their units; a value may be typed as
// well as picked, and what is no number of minutes (or no time per gymnast) is refused with a
// message, the box left open on it.
class ScheduleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The values offered for a field ("Desfile", "HE", "Timing", "Premis"); empty for HC.
    static QStringList valuesOf(const QString& field);
    // What a cell of the schedule shows: its value with the unit of its column.
    static QString shownText(const QModelIndex& index);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells once that what the box of the cell `index` (the current cell when not valid) holds is
    // no value of its column.
    static void refuse(QWidget* box, const QModelIndex& index);
    // The event that opens the next editor is a click: its list drops down.
    mutable bool openedByClick_ = false;
};

class InfoOrdre : public QDialog {
    Q_OBJECT
public:
    // The timing tree of the editor's order, built from the order stored in Rot: an editor with
    // unsaved changes is offered a save first.
    InfoOrdre(OrderEditor& editor, QWidget* parent = nullptr);
    const TimingTree& tree() const { return tree_; }
    void OmpliArbre();
    // TbGrup button 1: the editor's row of the tree's current line becomes current (searched by
    // its headers, so that an order edited and not saved is found too) and the window closes.
    QAction* goToButton() const { return goTo_; }
    // The window closed on a go-to (the editor's current row is the one gone to).
    bool wentTo() const { return wentTo_; }

private:
    void goTo();
    OrderEditor& editor_;
    TimingTree tree_;
    OrderRows stored_; // the order the tree was built from
    QTreeWidget* TrInfo = nullptr;
    QAction* goTo_ = nullptr;
    bool wentTo_ = false;
};

} // namespace kta
