#pragma once
// What the windows built before the shell reach of the libraries built after them, and the
// types the main window and those windows share.

#include <QString>
#include <QVariantList>
#include <functional>

class QWidget;

namespace kta {

class Database;

// A ranking window inside the main window's area, as the main window drives it. The
// widget that `createRankingWindow` returns implements this interface too.
class RankingView {
public:
    virtual ~RankingView() = default;
    // Brings the window up to date for the open file and the options (captions, timer, data).
    virtual void present() = 0;
    // Shows the current selection in the order of the stored ranks.
    virtual void selectRecords() = 0;
    // Refreshes the grid after an update (the team window); nothing by default.
    virtual void refreshGrid() {}
};

enum class RankingKind { Apparatus, Individual, Team };

// The condition that picks the selected gymnasts of table gim, with its bound values.
struct SelectionCondition {
    QString sql;          // placed after "where"
    QVariantList values;  // one for each "?" of sql
    bool isGroup = false; // the selected category entry is a category group
    QString text;         // the condition's text form, kept in FiltreSeleccio
};

// What the windows built before the shell ask of libraries built after them. Each entry is
// installed when the program starts (src/main/wiring.h lists who installs what); an entry that
// is not installed does nothing.
struct ShellHooks {
    // Whether the ranking options window has loaded its options (its ModificacioNoEquip is 1
    // or 2), and its LoadOpcions: the new-competition wizard reloads them after a creation.
    std::function<bool()> rankingOptionsLoaded;
    std::function<void()> rankingOptionsReload;

    // Rewrites the texts of the system print formats from one language to another, on the
    // open print-format database, inside the caller's transaction (the preferences' change of
    // language).
    std::function<void(Database& formats, int oldLanguage, int newLanguage)> ModificarIdiomaFormats;
};

// The one set of hooks of the program.
ShellHooks& shellHooks();

} // namespace kta
