#pragma once
// The timetable: times of day and durations in whole minutes, the timing tree of the order
// of passage with the times it stores in Rot, and the schedule rows of table Horari kept in
// line with Rot.

#include "passage/order_grid.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace kta {

class Database;

namespace timetable {

// The minutes of the day a time text stands for: "9:05", " 9:05", "9" (whole hours), "24:00"
// (0:00); minutes of 60 or more carry into the hours. An unreadable text is 0:00.
int minutesOfDay(const QString& text);
// A time of the day as five characters, the hour without a leading zero and right-aligned
// (" 9:05", "17:30"); any number of minutes is brought into one day.
QString timeText(int minutes);
// The time per gymnast of a Timing value in hundredths of a minute ("6'50" is 683, "1'" is
// 100); an empty value is 3 minutes.
int timingHundredths(const QString& timing);
// A duration: "45 min.", "2 h.", "1 h.15 min.", right-aligned in 12 characters.
QString ConvertirMinuts(int minutes);
// One minute later.
QString AfegirUnRotacio(const QString& time);
// A changeover (2 minutes) and a warm-up later.
QString AfegirUnEscalfaRotacio(const QString& time, int warmupMinutes);
// The end of the awards.
QString SumarHoresPremis(const QString& time, int minutes);

struct Span {
    QString end;
    QString start; // empty when nothing comes before
};
// A rotation: from its competition start, lasting duration minutes of which warmup minutes
// are its warm-up: its end, and the start of its warm-up.
Span SumarHoresRot(const QString& start, int durationMinutes, int warmupMinutes);
// A subdivision (or the competition): from its competition start, its total counted from the
// beginning of its parade, and the minutes before the start (warm-up and parade).
Span SumarHoresSub(const QString& competitionStart, int totalMinutes, int previousMinutes);

// A start time typed into the schedule, as it is stored ("09:30" is "9:30", "25:10" is
// "2:10", "10:75" is "10:00"); an empty text stays empty.
QString normaliseTypedTime(const QString& typed);

// The times per gymnast offered: "1'", "1'10" ... "6'50", by ten seconds.
QStringList timingValues();
// The minutes offered for the parade and the awards (0, 5 ... 55) and for the warm-up (0 to 20).
QList<int> paradeMinutes();
QList<int> warmUpMinutes();
// A number of minutes typed: whole minutes in figures, with or without their unit ("20",
// "20 min."); nothing for anything else ("9:00", "-5", "1.5").
std::optional<int> minutesNumber(const QString& typed);
// A number of minutes typed into the parade, warm-up or awards box: taken only when it is one of
// the minutes its list offers (offered); nothing for any other number ("7" where the list offers
// 0, 5 ... 55) or for what is no number of minutes.
std::optional<int> typedMinutes(const QString& typed, const QList<int>& offered);
// A time per gymnast typed or picked ("1'10", "1:10", "1,10", "1 min. 10 s", "2", "2 min."): its
// stored form ("1'10", "2'") when it is one of the times offered; nothing otherwise.
std::optional<QString> typedTiming(const QString& typed);
// What the schedule shows of a stored value, with its unit: minutes "20 min.", a time per
// gymnast "1 min. 10 s"; a value that is no such time is shown as it is stored.
QString minutesText(const QString& stored);
QString timingText(const QString& stored);

// The rotation's duration in whole minutes: warm-up and minutes per gymnast times the
// longest list, rounded to the nearest minute (a half to the even one).
int rotationMinutes(int warmupMinutes, int timingHundredths, int longestList);

} // namespace timetable

struct TimingNode {
    QString key;     // "Competicio", or a letter ("S", "D", "R", "E", "A", "P", "F") and the index
    QString text;
    int parent = -1; // the index of the parent node, -1 for the competition
    int row = -1;    // the row of the order of passage the node stands for, -1 for none
    int list = 0;    // a list node's code 1 to 6
};

// The times of one rotation as the timing tree works them out from the schedule, the values
// stored into its Rot rows: the start of its warm-up (HEscalfament) and its competition
// "start - end" (HCompeticio); Null when the schedule gives no start time.
struct RotationTimes {
    int subdivision = 0; // 0 for an order without subdivisions
    QString rotation;
    QVariant warmup;
    QVariant competition;
};

struct TimingTree {
    std::vector<TimingNode> nodes; // node 0 is the competition
    bool hasSubdivisions = false;
    std::vector<RotationTimes> times; // one per rotation, in the order of passage
};

// OmpliArbre: the timing tree of an order of passage (the stored one: rows read from Rot)
// with the schedule of table Horari, and, with storeTimes, the times of every rotation stored
// into Rot, all in one transaction. Throws DbError when the times cannot be stored.
TimingTree OmpliArbre(Database& db, const OrderRows& rows, bool storeTimes = true);

// The row of an order of passage that the "go to" of a node of the timing tree finds: the
// node's headers (its subdivision, its rotation, its list) as they stand over the node's row of
// `stored`, the order the tree was built from, searched one after the other from the first row
// of `shown`, the order as the editor holds it now, saved or not. A header not found ends the
// search on the last row. The competition goes to the first row; a node of no header (parade,
// warm-up, awards, end) goes nowhere: -1, as does an empty order.
int goToRow(const TimingTree& tree, int node, const OrderRows& stored, const OrderRows& shown);

// Brings table Horari into line with Rot: one row per subdivision (or a single row for an
// order without subdivisions), rows added for subdivisions that lack one (seeded from the
// times stored in Rot) and rows of no subdivision removed. Nothing when Rot is empty; else
// whether the order has no subdivisions (NoSubDivisio).
std::optional<bool> alignSchedule(Database& db);

} // namespace kta
