#pragma once
// The score log below the organizer's gymnast list: every validated performance, the most
// recent validation first, with the operator's check mark; Enter calls a performance back
// into the entry panel. Shown and hidden with the view menu's item, remembered in the settings.

#include <QObject>
#include <optional>

class QDockWidget;
class QFrame;
class QTableView;

namespace kta {

class EntryArea;
class Form2;
class RowListModel;

// The log's height after the border between the list and the log was dragged from barTop to
// newBarTop (pixels, window coordinates, as listTop and logBottom), logHeight before: nothing
// while the bar would come within margin of the list's top or of the log's bottom.
std::optional<int> draggedLogHeight(int newBarTop, int barTop, int logHeight, int listTop, int logBottom, int margin);

class ScoreLogView : public QObject {
    Q_OBJECT
public:
    // entry: the entry area the log calls performances back into (nullptr: none).
    ScoreLogView(Form2& window, EntryArea* entry);

    QTableView* SgRot() const { return view_; }
    // The bar between the list and the log, dragged to share the height between them.
    QFrame* PnRot() const { return bar_; }
    QDockWidget* dock() const { return dock_; }
    RowListModel& model() { return *model_; }
    bool isShown() const { return shown_; }
    // The log has the height a drag of its bar gave it, until the list's next layout.
    bool heightDragged() const { return heightDragged_; }

    // The view menu's item: shows (numbering the performances validated meanwhile) or hides
    // the log, remembered in the settings.
    void setShown(bool shown);
    // The view menu's item chosen: the log shown or hidden, the list laid out again, and the
    // focus in the log when it is shown beside the score panel, else in the number box.
    void menuChosen(bool shown);
    // The performances validated meanwhile (another computer's, brought by the network) get
    // their numbers, and the log goes back to its first row. Nothing while the log is hidden.
    void renumber();
    // The window's activation: the stored choice, offered only with an order and a jury.
    void activate(bool orderAndJury);
    // A performance was validated (it got its number with the validation while shown).
    void scoreValidated();
    // Reads the log again.
    void refresh();
    // The layouts of the list give the log its usual height again (a dragged one lasts until
    // then).
    void restoreHeight();
    // The keys of the log: Space turns the check mark over, Enter calls the performance back.
    void toggleCheck(int row);
    void callBack(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void styleCurrentRow();
    // Numbers the validated rows without a number and goes to the first row.
    void numberAndGoToFirst();
    // The log takes the focus, its current row redrawn (one row down and back up).
    void takeFocus();
    // Widens the columns narrower than their captions (which follow the language and the row).
    void fitCaptions();
    // The bar's mouse: pressed, moved while pressed, released.
    bool barMouse(QEvent* event);

    Form2& window_;
    EntryArea* entry_ = nullptr;
    QDockWidget* dock_ = nullptr;
    QTableView* view_ = nullptr;
    RowListModel* model_ = nullptr;
    QFrame* bar_ = nullptr;
    bool shown_ = false;
    // While the bar is dragged: where it was grabbed (the pointer's height on the screen), and
    // its top and the log's height then.
    bool dragging_ = false;
    bool heightDragged_ = false;
    int grabbedAt_ = 0;
    int grabbedBarTop_ = 0;
    int grabbedLogHeight_ = 0;
};

} // namespace kta
