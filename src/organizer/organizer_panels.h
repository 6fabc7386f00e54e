#pragma once
// The two panels that fill the organizer window around its gymnast list: the score-entry
// area above the list (the number box TxNum with its go button, the apparatus toolbar, the
// entry panel with the score boxes and the navigation band) and the side panel beside the
// list (classifications, tasks, display control). They are built apart from the window; the
// window creates them through these factories and drives them through these interfaces. A
// factory that is not installed leaves its place empty, and the window works as a list of
// gymnasts scored in its cells.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace kta {

class Form2;

// What the window asks of the entry area.
class EntryArea {
public:
    virtual ~EntryArea() = default;
    // The widget shown between the command band and the list.
    virtual QWidget* widget() = 0;

    // A score typed and not validated while the validate command is enabled: validated first
    // when a menu opens, a toolbar button is clicked or the list takes the focus. holdPass
    // keeps the automatic pass to the next performance back for this one validation.
    virtual bool hasPendingScore() const { return false; }
    virtual void validatePending(bool holdPass) { (void)holdPass; }

    // The call of a gymnast (the number box and its go button); column is the list column the
    // call came from (6 to 10 an apparatus, 0 none).
    virtual void callNumber(const QString& number, int column) { (void)number; (void)column; }
    // The number box's text ("" when none or hidden).
    virtual QString numberText() const { return {}; }
    virtual bool numberBoxShown() const { return false; }
    virtual void focusNumberBox() {}

    // Layouts of the list (normal: the entry panels shown; maximised: hidden, the number
    // band kept while the locator is on).
    virtual void showNormalLayout() {}
    virtual void showMaximisedLayout(bool locator) { (void)locator; }

    // The activation's part of the entry: after the window applied the settings and the
    // role (first half) and before the permissions are applied. tagWord is the word other
    // windows left for this activation ("BTNUM", "VincOpcions", "1", or empty).
    virtual void activate(const QString& tagWord) { (void)tagWord; }
    // The refresh from the shared file: writes the score boxes into the loaded row and
    // reloads a changed entry (TimerRefresh).
    virtual void refreshFromFile() {}
    // The search of the next performance of the order of passage (at opening).
    virtual void findNextPerformance() {}
    // Gymnasts left the competition (withdrawn or deleted): when the entry holds one of them,
    // it moves on to the next performance of the order of passage.
    virtual void gymnastsLeft(const QList<qint64>& numbers) { (void)numbers; }
    // The window is about to close: a score typed and not validated is stored first (or the
    // user is asked, as on any way out of a changed score). False: it is still not stored and
    // the window stays open.
    virtual bool closing() { return true; }
};

// What the window asks of the side panel.
class SidePanel {
public:
    virtual ~SidePanel() = default;
    virtual QWidget* widget() = 0;
    // The activation's part of the side panel (tabs, display link); the window shows or
    // hides widget() by isWanted() afterwards.
    virtual void activate(const QString& tagWord) { (void)tagWord; }
    virtual bool isWanted() const { return false; }
    // The current tab ("0", "1", "2") while shown, else "" ("PnClasTab").
    virtual QString currentTabSetting() const { return {}; }
    // The list's results changed (a score typed in a cell, a deletion).
    virtual void resultsChanged() {}
    // Takes the subdivision and rotation choosers of the display's start lists onto the
    // display tab.
    virtual void placePassageFilters(QWidget* bar) { (void)bar; }
    virtual void closing() {}
};

struct OrganizerPanels {
    std::function<std::unique_ptr<EntryArea>(Form2& window)> createEntryArea;
    std::function<std::unique_ptr<SidePanel>(Form2& window)> createSidePanel;
};

// The one set of factories, filled when the program starts (src/main).
OrganizerPanels& organizerPanels();

} // namespace kta
