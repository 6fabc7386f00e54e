#pragma once
// The layout of a plain copy of a competition or query file: which tables go, which fields
// go, where the kept fields stand and what they are called in the user's language. The
// export's database copy follows it, and so does the clone file of a shared competition.
// Names are written as recipes: four-digit text numbers joined by "_", literal pieces in
// double quotes, "~" after a number turns its blanks into "_", "&" after a number takes its
// access-key mark out: 0119_0068 is "Rànquin_Salt", "Num_"0278 is "Num_Aparells".

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace kta {

// The name a recipe makes in a language (1 Catalan ... 4 Portuguese).
QString copyName(const QString& recipe, int language);

struct FieldPlan {
    QString field;   // the field's present name
    int position = 0; // its place among the columns, from 1; 0 keeps its place
    QString name;    // its new name
};

struct TablePlan {
    QString table;            // the table's present name
    bool drop = false;        // the table goes
    QString dropIndex;        // an index that goes with its table ("gim_Licencia"), or empty
    QStringList deleted;      // fields that go, in this order
    QList<FieldPlan> fields;  // fields renamed (and placed)
    QString name;             // the table's new name; empty keeps it
};

// What the copy of a competition keeps: the lists of the export window.
struct CopyLists {
    bool gymnasts = false, withdrawals = false, coaches = false, judges = false, workingOrder = false,
         timetable = false, individual = false, teams = false, apparatus = false;
    bool perCategory = false;
};

struct CopyPlan {
    QList<TablePlan> tables;                // in the order they are handled
    QList<std::pair<QString, int>> flags;   // integer fields added to the data table, with their values
    QString dataTable = QStringLiteral("Dades"); // the table that receives the flags
};

// The plan of a copy of a competition (the ticked lists) or of a query (every table).
CopyPlan plainCopyPlan(int language, bool isQuery, const CopyLists& lists);

// The columns of a table after its plan: the present columns without the deleted ones, the
// placed fields by their place and the others where they stood (a placed field first where
// both claim the same place), each with its new name (its old one when it has none, or when
// the new name is another column's already, compared without regard to case). Pairs of
// (present name, new name).
QList<std::pair<QString, QString>> copyColumns(const TablePlan& plan, const QStringList& present,
                                                QStringList* keptOldNames = nullptr);

} // namespace kta
