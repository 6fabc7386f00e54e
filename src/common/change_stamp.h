#pragma once
// What tells that a database file changed, read without opening it: its last-modified time in
// milliseconds, its size and SQLite's file change counter (header bytes 24 to 27), which every
// committed write raises. Two writes within one second differ by their counter.

#include <QString>
#include <QtGlobal>

namespace kta {

struct ChangeStamp {
    qint64 modifiedMs = -1;
    qint64 size = -1;
    quint32 counter = 0;

    // The stamp of the file at path; an invalid stamp when it cannot be read.
    static ChangeStamp of(const QString& path);
    bool valid() const { return modifiedMs >= 0; }
    // The stamp as text ("modified:size:counter"); "" for an invalid stamp.
    QString text() const;

    bool operator==(const ChangeStamp& o) const
    {
        return modifiedMs == o.modifiedMs && size == o.size && counter == o.counter;
    }
    bool operator!=(const ChangeStamp& o) const { return !(*this == o); }
};

} // namespace kta
