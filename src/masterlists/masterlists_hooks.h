#pragma once
// The windows of later parts of the program that the master-lists window opens: the
// inscription of the selected people into a competition, the category tools (age rules,
// bulk substitution, category groups). The print window is asked for through the print
// request of common (common/print_request.h). Each is installed when the
// program starts (src/main/wiring.cpp); an entry that is not installed leaves its menu entry
// and toolbar button disabled.

#include "common/database.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace kta {

// The list numbers of the master-lists window (LlistatGeneralActual).
enum MasterList : int {
    ListGymnasts = 0,
    ListClubs = 1,
    ListCategories = 2,
    ListJudges = 3,
    ListFederations = 4,
    ListJudgeCategories = 5,
    ListCoaches = 6,
    ListCoachCategories = 7,
    ListNone = 20, // no list shown yet
};

// The people handed to the inscription: the rows selected in the list (or the current row
// when none was selected), in the order the user selected them.
struct InscriptionRequest {
    int list = ListGymnasts;  // ListGymnasts, ListJudges or ListCoaches
    QString table;            // "Gimnasta", "Jutges" or "Entrenador" of "General.mdb"
    QString caption;          // the inscription menu entry's caption without its access key
    QList<qint64> codes;      // each row's code (`Licencia`), 0 when it has none
    // Each row as read, every field of the list by its name, and its key under the name
    // Database::rowKey().
    std::vector<Row> rows;
};

struct MasterListsHooks {
    // IncriureGim over the request, modal. The master list clears its selection afterwards.
    std::function<void(QWidget* parent, const InscriptionRequest& request)> inscribe;
    // CateAuto, modal (gymnasts list); caption is its menu entry's caption without "&".
    std::function<void(QWidget* parent, const QString& caption)> ageRules;
    // CateSubs, modal, over the list shown (0, 1, 3 or 6); sortEntries are the sort box's
    // entries in order, which name the fields the substitution offers.
    std::function<void(QWidget* parent, int list, const QString& caption, const QStringList& sortEntries)>
        substitution;
    // Form29 over one category group of "General.mdb", modal. Returns whether the group has
    // members when it closes: false takes the group mark off the category.
    std::function<bool(QWidget* parent, const QString& group)> groupEditor;
};

// The one set of hooks of the master lists.
MasterListsHooks& masterListsHooks();

} // namespace kta
