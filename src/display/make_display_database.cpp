// Build tool: makes the display database that ships beside the program and lays it into the
// program folder when the folder has none (the layout editor writes it, so a build never
// replaces it).
// Usage: make_display_database <staging folder> <program folder>

#include "common/database.h"
#include "display/display_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_display_database <staging folder> <program folder>\n");
        return 2;
    }
    const QString name = kta::displayDatabaseName();
    const QString staged = QDir(args[1]).filePath(name);
    const QString target = QDir(args[2]).filePath(name);
    try {
        QDir().mkpath(args[1]);
        QFile::remove(staged);
        kta::createDisplayDatabase(staged);
    } catch (const kta::DbError& e) {
        std::fprintf(stderr, "make_display_database: %s\n", e.what());
        return 1;
    }
    if (QFile::exists(target))
        return 0;
    const QString beside = target + QStringLiteral(".new");
    QFile::remove(beside);
    if (!QFile::copy(staged, beside) || !QFile::rename(beside, target)) {
        QFile::remove(beside);
        std::fprintf(stderr, "make_display_database: cannot lay %s\n", qPrintable(target));
        return 1;
    }
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return 0;
}
