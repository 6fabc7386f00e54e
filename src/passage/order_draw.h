#pragma once
// The draw of the order of passage: the options, the plan (sizes of subdivisions, lists and
// groups, and the plan in words), and the two draws that type the order into the editor:
// without grouping, and by groups (clubs, categories or groups of gymnasts, or teams).

#include <QString>
#include <array>
#include <QStringList>
#include <vector>

namespace kta {

class Database;
class OrderEditor;
class RandomSource;

enum class GroupOrder { Random, Ascending, Descending, Predefined };

struct DrawOptions {
    bool teamCompetition = false;   // the editor's competition type is teams
    QString groupingField;          // individual: "" none, "Club", "categoria", "grup"
    GroupOrder order = GroupOrder::Random;
    QStringList predefined;         // the chosen values, in their order
    int subdivisions = 0;           // 0 none, 2 to 20
    int rests = 0;                  // 0 to 2
    bool interleaveRests = false;
    bool wholeGroups = false;
    int subgroups = 1;              // groups taken together, 1 to 4
    bool automaticTeamOrder = false;
    int perTeam = 0;                // gymnasts per team when the order is not automatic
    // The grouping field in force: teams group by club.
    QString field() const { return teamCompetition ? QStringLiteral("Club") : groupingField; }
    // A team counts at most perTeam gymnasts.
    bool capsTeams() const { return teamCompetition && !automaticTeamOrder; }
};

struct DrawGroup {
    QString value;
    int size = 0; // the gymnasts it gives (capped for teams)
};

struct DrawPlan {
    bool refused = false;
    QString message;          // the refusal to show; empty for a silent one
    bool randomOrderAgain = false; // a predefined order without values: random order selected again
    std::vector<DrawGroup> groups; // ValorsGrup, in the order of the draw
    int NombreBlocs = 0;
    int TotalGimnastes = 0;
    int GimnastesPerLlista = 0;
    bool approximate = false;
    int subdivisions = 0;     // as the plan leaves CbSub
    int rests = 0;            // as the plan leaves CbDes
    QString text;             // the plan in words
};

// The plan from groups already collected (pure). gymnastRows is the number of rows of gim.
DrawPlan planDraw(const DrawOptions& options, const std::vector<DrawGroup>& groups, int gymnastRows);

// Collects the groups of the grouping field in the order the options ask for (random order
// from the source), then plans (SortejarOrdreDePas).
DrawPlan SortejarOrdreDePas(Database& db, const DrawOptions& options, RandomSource& random);

// The warning about groupings that some gymnasts lack (empty when every grouping can be
// used), and which of club, categoria, grup cannot be used.
struct GroupingAvailability {
    bool club = true, category = true, group = true;
    QString warning;
    // The warning of each grouping alone (club, categoria, grup); empty when it can be used.
    std::array<QString, 3> warnings;
};
GroupingAvailability groupingAvailability(Database& db);

// The gymnasts have results (some all-around total is filled).
bool anyResults(Database& db);

// The draw without grouping: the gymnasts of gim in random order, in subdivisions and lists.
void SortejarSenseAgrupar(OrderEditor& editor, Database& db, const DrawOptions& options, const DrawPlan& plan,
                          RandomSource& random);
// The draw by groups: the groups in the plan's order, the gymnasts of each group at random.
void SortejarPerGrups(OrderEditor& editor, Database& db, const DrawOptions& options, DrawPlan plan,
                      RandomSource& random);

// The whole draw after the plan: the draw the options ask for, and the editor told to offer the
// completion of the rotations.
void runDraw(OrderEditor& editor, Database& db, const DrawOptions& options, const DrawPlan& plan,
             RandomSource& random);

} // namespace kta
