#pragma once
// The ranking lists the ranking windows show, without any widget: the rows of the current
// selection read into memory in order of their stored ranks, the position labels of the row walk,
// the difference of each row to a reference, the text and the style set of every cell. The
// windows (apparatus, all-around, teams) are thin views over one of these.

#include "common/grid_columns.h"
#include "common/score.h"
#include "ranking/selection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace kta {

class Database;
struct ProgramState;

// The open file and how a query ranks.
enum class FileKind { Competition, Query, QueryWithPoints };
FileKind fileKindOf(const ProgramState& state);

// --- The row walk and the texts of the cells ---

// One row as the walk sees it: its sort value, its stored rank, its qualification mark.
struct WalkEntry {
    std::optional<Milli> value; // none: the list ends before this row
    QString rank;               // empty where no rank is stored (a query)
    int mark = 0;               // 0 none, 1 finalist ("Q"), 2 reserve ("R")
};

struct WalkRules {
    bool tieBreak = false;   // ties are broken: a row whose stored rank differs gets its own place
    bool marks = false;      // qualification marks shown (a competition with qualification on)
    bool ranksStored = true; // false in a query, where every tied row then gets its own place
    int limit = 0;           // at most this many rows (0: no limit)
};

// The position labels of the rows walked: equal values share the place of the first of them
// (" 4.-", "", " 6.-"); with qualification marks "1.Q", "9.R", "10.  " and "Q", "R", "".
QStringList positionLabels(const std::vector<WalkEntry>& rows, const WalkRules& rules);
QString numberedLabel(int n, bool marks, int mark);
QString unnumberedLabel(bool marks, int mark);
// The number a label begins with; 0 for an unnumbered one.
int labelNumber(const QString& label);
// "RanPrimer", "RanSegon", "RanTercer" for 1 to 3 (with the suffix "F" for an apparatus cell),
// empty otherwise.
QString medalStyle(int place, bool apparatusCell = false);

// The difference of a value to the reference: "0" when equal; otherwise the reference less the
// value, three decimals, "-" when the row is behind and "+" when ahead ("-1.250", "+0.300").
QString differenceText(Milli reference, Milli value);
// The same between points, as plain numbers.
QString pointsDifferenceText(double reference, double value);
// A score of the apparatus window: without its leading "0" ("09.500" shows "9.500", "0" stays).
QString scoreCellText(const QVariant& stored);
// An apparatus cell of the all-around window: "" for none, "0" for zero, else without a leading "0".
QString apparatusCellText(const QVariant& stored);
// The total of the all-around window: "0" for zero; " 09.500" shows "9.500"; " 52.350" keeps its blank.
QString totalCellText(const QVariant& stored);

// The refresh interval of the ranking windows in milliseconds from "LlistatCompe" "Actualitzar"
// and "ActualitzarIntervar": 0 (no refresh) unless the first reads 1; else the network interval
// as every window that follows the store reads it (5 seconds when the second is 0 or less, empty
// or no number).
int refreshIntervalMs(const QString& actualitzar, const QString& interval);

// The style sets of the ranking grids (medal colours on a dark ground, so that they read).
void defineRankingStyles(GridStyles& styles);

// --- Lists ---

// The fields of the rows of a table that meet a condition, read into memory (the fields from a
// fixed list in the code). Throws DbError.
std::vector<Row> selectRows(Database& db, const QString& table, const QStringList& fields, const SqlCondition& where,
                            const QString& orderBy = {});

struct RankingColumn {
    QString caption;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
};

// What the three lists share: rows in memory, the reference and the cells.
class RankingList {
public:
    virtual ~RankingList() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual RankingColumn column(int c) const = 0;
    virtual QString text(int row, int column) const = 0;
    virtual QString style(int row, int column) const = 0;
    // The tip of a cell; none by default.
    virtual QString toolTip(int /*row*/, int /*column*/) const { return {}; }
    // The texts of a row as the grid shows them, hidden columns included.
    QStringList rowTexts(int row) const;
    // The difference command on a row: that row becomes the reference; false when its
    // difference is already "0" (nothing changes).
    virtual bool chooseReference(int row) = 0;
    const QString& referenceName() const { return referenceName_; }
    bool referenceChosen() const { return referenceChosen_; }
    void clearReference()
    {
        referenceName_.clear();
        referenceChosen_ = false;
    }

protected:
    QString referenceName_;
    bool referenceChosen_ = false;
};

// How a list of gymnasts is read.
struct ListOptions {
    FileKind kind = FileKind::Competition;
    bool pointsOrder = false; // a query ranked by points, in its points order
    bool tieBreak = false;
    bool marks = false;
    int limit = 0;
    // Ranks are stored per category: the rows are grouped by category, each group numbered
    // from its own first place (the stored places), and each gymnast's difference is taken
    // from the first of her category until a reference is chosen.
    bool byCategory = false;
};

// The fields of an apparatus window: score, rank, qualification mark, the query's count of
// competitions, points, the score in the query's history and its two counted flags.
struct ApparatusFields {
    QString score, rank, mark, count, points, historyScore, countedFlag, pointsFlag;
    int picture = 0;    // entry of the main window's apparatus pictures
    int caption = 0;    // text of the apparatus name
};
// windowIndex 1 floor, 2 beam, 3 bars, 4 vault (the second-vault set for the vault final).
ApparatusFields apparatusFields(int windowIndex, bool secondVault = false);

// --- The history sub-grid of a query ---

// One column of a gymnast's history over the query's Notes: what it shows and how it is drawn.
struct HistoryColumn {
    enum class Role { Competition, Plain, Rank, Value, Flag };
    QString field;
    QString caption;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Role role = Role::Plain;
    bool bold = false; // the value column the ranking is ordered by
    QString flag;      // the counted flag whose "0" greys this value
};
using HistoryLayout = QList<HistoryColumn>;

// The history of an apparatus window: competition, contest, rank, score, (points), and the
// counted flags loaded but hidden. name: the gymnast's name shown in the ranking.
HistoryLayout apparatusHistory(const ApparatusFields& f, bool points, bool pointsOrder, const QString& name);
// The history of the all-around and team windows: the four apparatus values of the value mode
// (0 scores, 1 ranks, 2 points), the all-around rank, the total, (points), the counted flags.
HistoryLayout allAroundHistory(int valueMode, bool points, bool pointsOrder, const QString& name);
// The style set of a cell of a history row: the competition colour, a medal for a rank of 1 to
// 3, bold for the ordering value, grey for a value that did not count.
QString historyCellStyle(const HistoryLayout& layout, const Row& row, int column);
// The grid columns of a layout (the flags hidden).
QList<GridColumn> historyGridColumns(const HistoryLayout& layout);

// A list of gymnasts ranked on one value (the apparatus and all-around windows).
class GymnastRankingList : public RankingList {
public:
    int rowCount() const override { return static_cast<int>(labels_.size()); }
    bool chooseReference(int row) override;
    const QStringList& labels() const { return labels_; }
    QVariant value(int row, const QString& field) const;
    // The value the rows are compared on (points, score or total).
    virtual QString referenceField() const = 0;
    // Reads the rows of the selection (its base names the window's required field) and walks
    // them. Throws DbError.
    void load(Database& db, const Selection& selection, const ListOptions& options);
    const ListOptions& options() const { return options_; }

protected:
    virtual QStringList fields() const = 0;
    // Orders the rows read (best first).
    virtual void sortRows() = 0;
    virtual QString requiredField() const = 0;
    virtual QString sortField() const = 0;
    virtual QString rankField() const = 0;
    virtual QString markField() const = 0;
    QString difference(int row) const;
    // Called once the rows are read and walked.
    virtual void loaded() {}
    // A field's column in the rows read (-1 when none), found by its name as value() finds it.
    int columnOf(const QString& field) const;
    // A field of the rows read with the range of its scores (none for a field of other numbers).
    struct ListedField {
        int column = -1;
        std::optional<ScoreField> score;
        // The row's value as the list orders it; none for an empty value or no score.
        std::optional<Milli> number(const Row& row) const;
    };
    ListedField listedField(const QString& field) const;

    ListOptions options_;
    std::vector<Row> rows_;
    // Every row comes from one statement: a field's column, found once by its name.
    QHash<QString, int> columns_;
    QStringList labels_;
    std::optional<Milli> referenceValue_;
    // Grouped by category: the value of the first row of each row's category.
    std::vector<std::optional<Milli>> groupReference_;
    double referencePoints_ = 0;
};

class ApparatusRankingList : public GymnastRankingList {
public:
    explicit ApparatusRankingList(int windowIndex, bool secondVault = false);
    int windowIndex() const { return windowIndex_; }
    const ApparatusFields& fieldSet() const { return fields_; }
    void setSecondVault(bool on);
    bool secondVault() const { return secondVault_; }

    int columnCount() const override { return 9; }
    RankingColumn column(int c) const override;
    QString text(int row, int column) const override;
    QString style(int row, int column) const override;
    QString referenceField() const override;

protected:
    QStringList fields() const override;
    void sortRows() override;
    QString requiredField() const override { return fields_.score; }
    QString sortField() const override { return referenceField(); }
    QString rankField() const override { return fields_.rank; }
    QString markField() const override { return fields_.mark; }

private:
    int windowIndex_;
    bool secondVault_;
    ApparatusFields fields_;
};

class AllAroundRankingList : public GymnastRankingList {
public:
    enum class ValueMode { Scores = 0, Ranks = 1, Points = 2 };
    void setValueMode(ValueMode mode) { mode_ = mode; }
    ValueMode valueMode() const { return mode_; }

    int columnCount() const override { return 12; }
    RankingColumn column(int c) const override;
    QString text(int row, int column) const override;
    QString style(int row, int column) const override;
    QString referenceField() const override;
    QString toolTip(int row, int column) const override;
    // The total of a gymnast who has results on fewer apparatus than the most any listed
    // gymnast has: it is marked as incomplete.
    bool incomplete(int row) const;

protected:
    QStringList fields() const override;
    void sortRows() override;
    void loaded() override;
    QString requiredField() const override { return QStringLiteral("Total"); }
    QString sortField() const override { return referenceField(); }
    QString rankField() const override { return QStringLiteral("RanTot"); }
    QString markField() const override { return QStringLiteral("QTot"); }

private:
    ValueMode mode_ = ValueMode::Scores;
    std::vector<int> apparatusCount_; // apparatus results of each row
    int mostApparatus_ = 0;
};

// The list of teams: each team row followed by its members with their counted scores.
class TeamRankingList : public RankingList {
public:
    enum class ValueMode { Results = 0, Ranks = 1, Points = 2 };
    // The row table of one line: cells as stored, every Null read as "".
    struct Line {
        bool team = false;
        QStringList cells;
    };

    void setValueMode(ValueMode mode) { mode_ = mode; }
    ValueMode valueMode() const { return mode_; }
    // 0 a competition, 1 a query ranked by results, 2 a query ranked by points.
    int orderMode() const { return orderMode_; }
    void setOrderMode(int mode) { orderMode_ = mode; }

    // Reads the rows of the teams of the selection (the team values already computed) and builds
    // the lines; of the options the file kind, the tie-breaks and the qualification marks count
    // (the order is the list's own). numGm: members shown per team. Throws DbError.
    void load(Database& db, const Selection& selection, const ListOptions& options, int numGm);

    int rowCount() const override { return static_cast<int>(lines_.size()); }
    int columnCount() const override { return 12; }
    RankingColumn column(int c) const override;
    QString text(int row, int column) const override;
    QString style(int row, int column) const override;
    bool chooseReference(int row) override;
    const Line& line(int row) const { return lines_[static_cast<size_t>(row)]; }
    const std::optional<Milli>& referenceValue() const { return referenceValue_; }
    // The team of a line (its own for a team row, the member's for a member row).
    QString teamOf(int row) const;
    FileKind kind() const { return kind_; }
    // The apparatus columns and the total column of the file kind.
    int firstApparatusColumn() const { return kind_ == FileKind::Competition ? 2 : 3; }
    int totalColumn() const { return kind_ == FileKind::Competition ? 6 : 7; }

private:
    QString teamDifference(int row) const;

    FileKind kind_ = FileKind::Competition;
    ValueMode mode_ = ValueMode::Results;
    int orderMode_ = 0;
    bool marks_ = false;
    std::vector<Line> lines_;
    std::optional<Milli> referenceValue_;
};

// The team ranks and values of the selection computed again (the team window's computation),
// and in a query ranked by points the team points. Throws DbError.
void computeTeamResults(Database& db, const ProgramState& state, const Selection& selection);

} // namespace kta
