#pragma once
// A print-format database built by the schema builder in the test's folder, with helpers that
// lay rows of texts into its tables and read them back.

#include "common/database.h"
#include "common/databases.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kta::test {

// An element row of a format: its format number and the four texts a translation may rewrite
// (a null QString stays Null in the file).
struct FormatRow {
    int id = 1;
    QString Nom;
    QString PosicioPaper;
    QString Titol;
    QString Tipus;
};

inline std::unique_ptr<Database> makePrintFormats(const QString& path)
{
    createDatabase(DatabaseKind::PrintFormats, path);
    return Database::open(path);
}

// Adds a row; returns its IdAuto.
inline qint64 addFormatRow(Database& db, const QString& table, const FormatRow& r)
{
    auto nullable = [](const QString& s) { return s.isNull() ? QVariant() : QVariant(s); };
    db.exec(QStringLiteral("INSERT INTO %1 (\"Id\", \"Nom\", \"PosicioPaper\", \"Titol\", \"Tipus\") VALUES (?, ?, ?, ?, ?)")
                .arg(Database::quoted(table)),
            {r.id, nullable(r.Nom), nullable(r.PosicioPaper), nullable(r.Titol), nullable(r.Tipus)});
    return db.scalar(QStringLiteral("SELECT max(\"IdAuto\") FROM %1").arg(Database::quoted(table))).toLongLong();
}

// One column of one row, by IdAuto.
inline QString cell(Database& db, const QString& table, const QString& column, qint64 key)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE \"IdAuto\" = ?")
                         .arg(Database::quoted(column), Database::quoted(table)),
                     {key})
        .toString();
}

// Every text a translation may rewrite, of every row of the tables, in a fixed order.
inline QStringList allTexts(Database& db, const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables)
        for (const Row& r : db.select(QStringLiteral("SELECT \"IdAuto\", \"Nom\", \"PosicioPaper\", \"Titol\", \"Tipus\" FROM %1 "
                                                     "ORDER BY \"IdAuto\"")
                                          .arg(Database::quoted(t))))
            out << t + QLatin1Char(':') + r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') +
                       r[2].toString() + QLatin1Char('|') + r[3].toString() + QLatin1Char('|') + r[4].toString();
    return out;
}

} // namespace kta::test
