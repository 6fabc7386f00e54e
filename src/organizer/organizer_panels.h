#pragma once
// The two panels that fill the organizer window around its gymnast list: the score-entry
// area above the list (the number box TxNum with its go button, the apparatus toolbar, the
// entry panel with the score boxes and the navigation band) and the side panel beside the
// list (classifications, tasks, display control). They are built apart from the window; the
// window is given their factories when it opens and drives them through these interfaces. A
// panel without a factory leaves its place empty, and the window works as a list of gymnasts
// scored in its cells.

#include "passage/organizer_activation.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace kta {

class Form2;
struct GymnastRow;
struct Performance;

// The word other windows leave in the organizer for its next activation; cleared at the end
// of every activation.
enum class OrganizerTag {
    None,
    Usuaris,     // a network command shows a modal window of its own: nothing else happens
    Tornada,     // "1": the public display hands the focus back to the entry
    VincOpcions, // back from the organizer's options: handed on to the public display
    BTNUM,       // the gymnast dialog placed a gymnast: the number in the number box is called
};

// What the window asks of the entry area, and what the entry area tells the other panels.
class EntryArea : public QObject {
    Q_OBJECT
public:
    ~EntryArea() override = default;
    // The widget shown between the command band and the list.
    virtual QWidget* widget() = 0;

    // A score typed and not validated while the validate command is enabled: validated first
    // when a menu opens, a toolbar button is clicked or the list takes the focus. holdPass
    // keeps the automatic pass to the next performance back for this one validation.
    virtual bool hasPendingScore() const { return false; }
    virtual void validatePending(bool holdPass) { (void)holdPass; }
    // The entry holds changes not validated (NotaModificada), whether or not the validate
    // command is enabled.
    virtual bool notaModificada() const { return false; }

    // The call of a gymnast (the number box and its go button); column is the list column the
    // call came from (6 to 10 an apparatus, 0 none).
    virtual void callNumber(const QString& number, int column) { (void)number; (void)column; }
    // The number box's text ("" when none or hidden).
    virtual QString numberText() const { return {}; }
    virtual bool numberBoxShown() const { return false; }
    virtual void focusNumberBox() {}
    virtual void clearNumberBox() {}
    // The number box shows this number, nobody being called (the list went to her).
    virtual void showNumber(const QString& number) { (void)number; }

    // Layouts of the list (normal: the entry panels shown; maximised: hidden, the number
    // band kept while the locator is on; under the navigation band: the restricted mode without
    // an order of passage or a jury, the three bands shown, the entry panel even empty).
    virtual void showNormalLayout() {}
    virtual void showMaximisedLayout(bool locator) { (void)locator; }
    virtual void showListUnderNavigation() {}
    // The list over the entry area moved to another row or column: the number band shows that
    // gymnast (her number and name, the result of the column's apparatus), nobody is called.
    virtual void showListGymnast(const QString& number, const GymnastRow& row, int column)
    {
        (void)number;
        (void)row;
        (void)column;
    }

    // The activation's part of the entry: after the window applied the settings and the
    // role (first half) and before the permissions are applied. tag is the word other
    // windows left for this activation; request what the windows the organizer opened asked
    // of it (taken here unless the tag is "1" or "BTNUM").
    virtual void activate(OrganizerTag tag, OrganizerActivation request)
    {
        (void)tag;
        (void)request;
    }
    // The refresh from the shared file: writes the score boxes into the loaded row and
    // reloads a changed entry (TimerRefresh).
    virtual void refreshFromFile() {}
    // The search of the next performance of the order of passage (at opening).
    virtual void findNextPerformance() {}
    // Gymnasts left the competition (withdrawn or deleted): when the entry holds one of them,
    // it moves on to the next performance of the order of passage.
    virtual void gymnastsLeft(const QList<qint64>& numbers) { (void)numbers; }
    // The gymnasts were renumbered (old number to new): the performance in the entry keeps its
    // row and what is typed in it, under its gymnast's new number.
    virtual void gymnastsRenumbered(const QHash<qint64, int>& numbers) { (void)numbers; }
    // The gymnast with that number is listed under that name (her row of the list was stored or
    // read again): the entry and the current-gymnast strip, when they show her, take it.
    virtual void gymnastNamed(qint64 number, const QString& name)
    {
        (void)number;
        (void)name;
    }
    // The window is about to close: a score typed and not validated is stored first (or the
    // user is asked, as on any way out of a changed score). False: it is still not stored and
    // the window stays open.
    virtual bool closing() { return true; }

    // The performance loaded in the entry; nullptr when none.
    virtual const Performance* performance() const { return nullptr; }
    // The number box's text, shown or not, and the name of the gymnast shown.
    virtual QString typedNumber() const { return {}; }
    virtual QString gymnastName() const { return {}; }
    // Whether the score of the exercise (or of the first vault) shows a total.
    virtual bool scoreShown() const { return false; }
    // Whether the final-score box of the exercise (or of the first vault) is on screen: the
    // called gymnast is scored in the entry panel, not in the list's result cells.
    virtual bool totalBoxShown() const { return false; }
    // A performance called back from the score log: its number goes into the number box and is
    // called there, from the list column of its apparatus; the number box takes the focus.
    virtual void callBack(const QString& number, int column) { (void)number; (void)column; }
    // Insert in the score log: the entry's first D box takes the focus.
    virtual void focusFirstScoreBox() {}
    // A choice of the start lists' subdivision or rotation: the score being typed gets the
    // focus back in its first empty box, else the D box (the number box when a result is shown),
    // else the number box. False when the entry shows neither box.
    virtual bool focusBackToEntry() { return false; }
    // The gymnast list took the focus: in the automatic pass, or with validated scores locked
    // here, and nothing typed, the entry takes it back. True when it did.
    virtual bool takeFocusFromList() { return false; }
    // The score-entry panel (the score boxes) is shown.
    virtual bool scorePanelShown() const { return false; }
    // The score-entry panel itself: the network buttons belong to it and show with it.
    virtual QWidget* scorePanel() const { return nullptr; }
    // This computer's options changed (the score log shown or hidden): the entry reads them.
    virtual void stationChanged() {}
    // The competition's added apparatus, at the opening: its whole name and the caption of its
    // button and menu entry (the name fitted to them).
    virtual void showExtraApparatusName(const QString& name, const QString& caption)
    {
        (void)name;
        (void)caption;
    }

signals:
    // A score was stored (validated, removed, or the added apparatus): the classifications and
    // the score log follow the gymnast.
    void scoreStored(qint64 number, const QString& categoria);
    // A performance was called; categoria is the called gymnast's category in the list.
    void performanceCalled(const QString& categoria);
};

// What the window asks of the side panel.
class SidePanel {
public:
    virtual ~SidePanel() = default;
    virtual QWidget* widget() = 0;
    // The activation's part of the side panel (tabs, display link); the window shows or
    // hides widget() by isWanted() afterwards.
    virtual void activate(OrganizerTag tag) { (void)tag; }
    // At every activation (the return from the display too): a contest whose options no longer
    // rank two vaults puts the vault chosen for the classifications and the display back on the
    // first.
    virtual void vaultChoiceFollowsContest() {}
    virtual bool isWanted() const { return false; }
    // The current tab ("0", "1", "2") while shown, else "" ("PnClasTab").
    virtual QString currentTabSetting() const { return {}; }
    // The list's results changed (a score typed in a cell, a deletion).
    virtual void resultsChanged() {}
    // The local network was switched on or off: the score log, when shown, numbers what the
    // network brought and goes back to its first row.
    virtual void localNetworkSwitched() {}
    // Takes the subdivision and rotation choosers of the display's start lists onto the
    // display tab.
    virtual void placePassageFilters(QWidget* bar) { (void)bar; }
    virtual void closing() {}
    // The companion programs' buttons follow the windows found now.
    virtual void refreshCompanions() {}
};

// The panels a window is opened with.
struct OrganizerPanels {
    std::function<std::unique_ptr<EntryArea>(Form2& window)> createEntryArea;
    // The side panel follows the entry area (nullptr when the window has none).
    std::function<std::unique_ptr<SidePanel>(Form2& window, EntryArea* entry)> createSidePanel;

    // The program's score entry and side panel.
    static OrganizerPanels standard();
};

} // namespace kta
