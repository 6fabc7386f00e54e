#pragma once
// The main window as the windows built before it reach it: the shell's main window
// (shell/main_window.h) is the one implementation, and registers itself while it exists.

#include <QString>

class QComboBox;
class QMdiArea;
class QWidget;

namespace kta {

class MainWindowPort {
public:
    // Words that other windows leave for the main window's next activation.
    enum class TagWord {
        None,
        Organitzador,     // "10": open the organizer
        LlistatsGenerals, // "11": open the master lists
        Concurs,          // skip the next menu refresh
        Imprimir,         // read by the print window
    };

    // The main window of the program, while one exists.
    static MainWindowPort* current();

    virtual QWidget* widget() = 0;
    virtual QMdiArea* mdiArea() const = 0;
    virtual QComboBox* categoryChooser() const = 0;
    // The activation: obeys the Tag.
    virtual void activate() = 0;
    // The menu refresh: which commands are available, the caption, the category chooser.
    virtual void ControlRegistresBtnMnuInsert() = 0;
    // Captions of the current language on the menus and the toolbar.
    virtual void MDIStrings() = 0;
    // Closes the ranking windows and the ranking options window.
    virtual void TancarFormularis() = 0;
    // Puts the open file (FitxerCompeticio) at the top of the recent-files list.
    virtual void ActualitzarFitxersRecents() = 0;
    // Asks the next filling of the category chooser to keep its selection.
    virtual void keepCategorySelection() = 0;
    // While the team ranking is open (its menu item checked), shows its toolbar button released:
    // only the button's look changes, the window stays open and the item checked.
    virtual void releaseTeamRankingButton() = 0;
    // Start folders of the competition and query file dialogs.
    virtual QString competitionFolder() const = 0;
    virtual void setCompetitionFolder(const QString& folder) = 0;
    virtual QString queryFolder() const = 0;

    // Public variables.
    int RefrescarLlistats = 0; // 1 all ranking windows follow at the next refresh; 2 only teams
    TagWord Tag = TagWord::None;

protected:
    MainWindowPort();
    virtual ~MainWindowPort();
    MainWindowPort(const MainWindowPort&) = delete;
    MainWindowPort& operator=(const MainWindowPort&) = delete;
};

} // namespace kta
