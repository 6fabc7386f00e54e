#pragma once
// The one notifier of changes to stored tables. Whoever writes rows of a table (a grid model
// posting a row, an engine's caller after a ranking, an import) tells it which file and which
// table changed; every open grid model over the same table of the same file reads its rows
// again.

#include <QObject>
#include <QString>

namespace kta {

class Database;

class TableChanges : public QObject {
    Q_OBJECT
public:
    static TableChanges& instance();

    // The key under which a database file's changes are announced: its canonical path.
    static QString fileKey(const QString& path);

    // Announces that rows of `table` in the file changed. `origin` is the writer (a model that
    // already shows its own change), or nullptr.
    static void notify(const QString& path, const QString& table, const QObject* origin = nullptr);
    static void notify(const Database& db, const QString& table, const QObject* origin = nullptr);

signals:
    // The file key, the table as written by the caller, and the writer.
    void changed(const QString& fileKey, const QString& table, const QObject* origin);

private:
    TableChanges() = default;
};

} // namespace kta
