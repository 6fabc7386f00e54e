#pragma once
// The view of a layout grid: applies the grid's editing rules to the keys it gets (the key
// filter with its beep, the navigation flag), keeps Enter (it stores the cell being typed, or
// moves on to the next cell; it never reaches the window's default button), empties the current
// cell on Backspace or Delete, lets Right at the end of a typed value and Left at its start
// leave the cell along the row, moves the cursor on as the rules say when a cell is entered, opens the colour dialog of a swatch entered with the mouse, offers the installed
// font families in the font column and paints the swatches and grey cells from the grid's
// styles.

#include "input/limited_box.h"
#include "displayeditor/layout_grid.h"

#include <QColor>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>

namespace kta {

class LayoutGridView : public QTableView {
    Q_OBJECT
public:
    // model: the grid's model, which also gives its rules.
    template <typename Model>
    explicit LayoutGridView(Model* model, QWidget* parent = nullptr) : LayoutGridView(model, model, parent)
    {
    }
    LayoutGridView(QAbstractItemModel* model, GridRules* rules, QWidget* parent);

    GridRules* rules() const { return rules_; }
    // The font families of the font column's list, in alphabetical order.
    void setFonts(const QStringList& families);
    const QStringList& fonts() const { return fonts_; }
    // Rows of a fixed height and a view exactly as tall as that many rows.
    void fitRows(int rowHeight, int rows);
    // Widens the font column to its longest font name (the grid grows with it), so that no
    // name shows cut; called once the rows are filled.
    void fitFontNames();

    // The colour dialog (Cancel gives none) and the beep; tests replace them.
    std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> chooseColour;
    std::function<void()> beep;

    // A typed character as the grid's filter takes it: false when it was dropped.
    bool typeCharacter(QChar c);
    // The grid's filter on a key (a character, Backspace '\b', or a null character for any
    // other key) in a cell of `column`: the typed keys and a paste, a drop or a cut alike.
    KeyVerdict judge(int column, QChar key) const;

signals:
    // A colour was chosen for a cell.
    void colourChosen();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // False when the key is dropped.
    bool filterKey(const QKeyEvent* event);
    // The rule of the cell entered: the cursor moved on (after the colour dialog) where it says.
    void enterCell(const QModelIndex& current, int from);
    // A key or a click handled by the grid itself, which selects the cell it reached once that
    // cell is current: a cell entered meanwhile is moved on from only afterwards, so that the
    // cell the cursor moves on to is the one selected.
    template <typename Handling>
    void handled(Handling&& handling);
    // Enter with no cell being typed: the cursor moves on to the next cell.
    void moveOnByEnter();
    // Backspace or Delete on the current cell: the cell is opened emptied. False
    // when the cell cannot be typed in.
    bool emptyCell(QKeyEvent* event);
    // F4, Alt+Down or Alt+Up in the font column: its list opens.
    bool opensFontList(const QKeyEvent* event);

    GridRules* rules_;
    QStringList fonts_;
    bool moving_ = false;
    int handling_ = 0;
    struct Entered {
        QPersistentModelIndex cell;
        int from = -1;
    };
    std::optional<Entered> entered_;
};

} // namespace kta
