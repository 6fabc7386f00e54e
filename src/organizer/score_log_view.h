#pragma once
// The score log below the organizer's gymnast list: every validated performance, the most
// recent validation first, with the operator's check mark; Enter calls a performance back
// into the entry panel. Shown and hidden with the view menu's item, remembered in the settings.

#include <QObject>

class QDockWidget;
class QTableView;

namespace kta {

class EntryArea;
class Form2;
class RowListModel;

class ScoreLogView : public QObject {
    Q_OBJECT
public:
    // entry: the entry area the log calls performances back into (nullptr: none).
    ScoreLogView(Form2& window, EntryArea* entry);

    QTableView* SgRot() const { return view_; }
    QDockWidget* dock() const { return dock_; }
    RowListModel& model() { return *model_; }
    bool isShown() const { return shown_; }

    // The view menu's item: shows (numbering the performances validated meanwhile) or hides
    // the log, remembered in the settings.
    void setShown(bool shown);
    // The window's activation: the stored choice, offered only with an order and a jury.
    void activate(bool orderAndJury);
    // A performance was validated (it got its number with the validation while shown).
    void scoreValidated();
    // Reads the log again.
    void refresh();
    // The keys of the log: Space turns the check mark over, Enter calls the performance back.
    void toggleCheck(int row);
    void callBack(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void styleCurrentRow();
    // Widens the columns narrower than their captions (which follow the language and the row).
    void fitCaptions();

    Form2& window_;
    EntryArea* entry_ = nullptr;
    QDockWidget* dock_ = nullptr;
    QTableView* view_ = nullptr;
    RowListModel* model_ = nullptr;
    bool shown_ = false;
};

} // namespace kta
