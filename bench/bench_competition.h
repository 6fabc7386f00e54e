#pragma once

// What the speed measurements share: a fresh competition file in a temporary folder, and the
// names of the generated gymnasts, categories and clubs (2,000 gymnasts in 20 categories and
// 40 clubs, three gymnasts of a club side by side).

#include "common/database.h"
#include "common/databases.h"

#include <QLatin1Char>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace kta::bench {

constexpr int Gymnasts = 2000;
constexpr int Categories = 20;
constexpr int Clubs = 40;

// An empty competition file, open, removed with its folder at the end.
struct CompetitionFile {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Database> db;

    CompetitionFile()
        : file(dir.path() + QStringLiteral("/bench.mdb"))
    {
        createDatabase(DatabaseKind::Competition, file);
        db = Database::open(file);
    }
};

inline QString gymnastName(int g)
{
    return QStringLiteral("Gimnasta %1").arg(g, 4, 10, QLatin1Char('0'));
}

inline QString categoryOf(int g)
{
    return QStringLiteral("Categoria %1").arg(g % Categories, 2, 10, QLatin1Char('0'));
}

inline QString clubOf(int g)
{
    return QStringLiteral("Club %1").arg((g / 3) % Clubs, 2, 10, QLatin1Char('0'));
}

} // namespace kta::bench
