#pragma once
// The data check of a query: the rows of every competition (table Notes of the work file),
// grouped by gymnast, walked one step at a time to find identity differences (one licence
// under two names, one name under two licences, one licence with different birth dates,
// categories, clubs or federations). Corrections are made in the query and, when asked, in the
// competition the row came from. Closing gives a licence to every row without one.

#include "common/row_table.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kta {

class Database;

class QueryDataCheck {
public:
    // The grid's columns.
    enum Column { Competicio, Exclou, Name, Licence, BirthDate, Category, Club, Fed, IdCompe, Columns };

    // work: the query's work file; competitions: the paths of the query's list (entry i is
    // the competition numbered i + 1); subTeams: the club column is the competitions' Club
    // (else their Institucio).
    QueryDataCheck(Database& work, QStringList competitions, bool subTeams);

    const RowTable& rows() const { return rows_; }
    int rowCount() const { return rows_.size(); }
    QString text(int row, int column) const { return rows_.text(row, column); }
    // A cell as the grid shows it: birth dates day first ("dd/mm/yyyy"), whatever form they
    // are kept in; other cells as stored.
    QString shown(int row, int column) const;
    // A value of the column, kept as a row keeps it, as the grid shows it.
    static QString shownValue(int column, const QString& stored);
    // A typed birth date ("d/m/yyyy", "d/m/yy" or "yyyy-mm-dd") in the form the row keeps
    // (old): day first when old is day first, else "yyyy-mm-dd"; empty for an empty text;
    // nothing when it is not a date.
    static std::optional<QString> storedBirthDate(const QString& typed, const QString& old);
    // The colour band of each row: a new band starts where the licence changes.
    std::vector<int> bands() const;

    // Where a step left the cursor.
    struct Step {
        int row = 0;
        int column = Name;
        bool finished = false; // the check went past the last row
    };
    // What the window shows while a step runs, so that a message stands over the row it speaks
    // of: each row as the check visits it (before it is judged), and the rows read again once
    // the check has passed the last row (before its closing message).
    struct Follower {
        std::function<void(int row)> visiting;
        std::function<void()> restarted;
    };
    Step BuscarErrors(const Follower& follower = {});
    int checkPosition() const { return position_; }

    // An edit of a cell: kept in the query in every case; written back into the competition
    // when ChDades is ticked and its warnings are accepted (Cancel unticks it). A birth date
    // that is not a date, or a licence that is not a whole number, is refused with a message
    // and nothing is written (false).
    bool edit(int row, int column, const QString& value);
    // The value an edit of a cell would keep (an apostrophe as "´", a birth date in the form of
    // the row's); a birth date that is not a date, or a licence that is not a whole number, is
    // refused with its message (nothing).
    std::optional<QString> accepted(int row, int column, const QString& typed) const;
    bool ChDades = false;
    // Ticking or unticking the box: both warnings are asked again.
    void setChDades(bool on);

    // Every row excluded, or none; then a refresh.
    void BtExclou();
    bool allExcluded() const { return allExcluded_; }
    // Reads the rows again and starts the check afresh, with both warnings to be asked again.
    void refresh();
    // Closing: rows without a licence get one per name, above the highest licence.
    void close();

private:
    void load();
    void forget();
    qint64 licenceOf(int row) const;
    void GravarBaseDades(int row, int column, const QString& value, qint64 keyLicence, const QString& keyName);

    Database& work_;
    QStringList competitions_;
    bool subTeams_;
    RowTable rows_;
    int position_ = 0;
    std::array<bool, Columns> marks_{};
    struct Group {
        QString licence;
        QString name;
    };
    std::vector<Group> recorded_;
    bool modifyAccepted_ = false;
    bool classificationAccepted_ = false;
    bool allExcluded_ = false;
};

} // namespace kta
