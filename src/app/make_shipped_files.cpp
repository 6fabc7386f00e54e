// Build tool: makes the database files that ship beside the program.
// Usage: make_shipped_files <staging folder> <program folder>

#include "app/shipped_files.h"
#include "common/database.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_shipped_files <staging folder> <program folder>\n");
        return 2;
    }
    try {
        kta::buildShippedDatabases(args[1]);
    } catch (const kta::DbError& e) {
        std::fprintf(stderr, "make_shipped_files: %s\n", e.what());
        return 1;
    }
    QString error;
    if (!kta::installShippedDatabases(args[1], args[2], &error)) {
        std::fprintf(stderr, "make_shipped_files: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
