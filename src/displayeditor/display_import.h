#pragma once
// The import of another installation's display database: the chosen "KScreen.mdb" replaces the
// one of the program folder, the previous one stays as "ScreenOld.mdb", and the pictures and
// videos its resources point to can be copied into the program's "Image/" folder. The file in
// place is never left half written: the chosen file is copied beside it and checked first, and
// only a sound copy takes its place.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kta {

// "ScreenOld.mdb", "Image".
QString previousDisplayDatabaseName();
QString mediaFolderName();

// What the import needs of its surroundings; every member has a working default.
struct DisplayImportContext {
    // The program folder; empty: Paths::programFolder().
    QString programFolder;
    // The mount point of the volume that holds a file (QStorageInfo::rootPath).
    std::function<QString(const QString& file)> rootOf;
    // Copies a file to a target that does not exist; false when the copy failed.
    std::function<bool(const QString& from, const QString& to)> copyFile;
    // Called after the media were copied, so that the organizer refreshes its resources list.
    std::function<void()> resourcesChanged;
};

struct DisplayImportResult {
    enum class Outcome {
        NothingDone, // a wrong file, the program's own file, or No to the first question
        Imported,    // the chosen file is in place
        Failed       // shown to the user; the previous file stays in place
    };
    Outcome outcome = Outcome::NothingDone;
    bool media = false;   // the resources were kept and their files looked for
    int copied = 0;       // resources now pointing into the media folder
    int notFound = 0;     // resources found nowhere (they keep their path)
};

// The whole import of the chosen file, with its two questions and its error message.
DisplayImportResult importDisplayDatabase(const QString& chosenFile,
                                          const DisplayImportContext& context = {});

// The places a resource's file is looked for, in order: the root of the chosen file followed by
// the stored path after its own root (drive "C:\", server "\\server\"), the root followed by the
// file name, and the chosen file's folder followed by the file name. "." and ".." never take a
// place out of its folder. Empty when the stored path names no file.
QStringList resourcePlaces(const QString& storedPath, const QString& chosenFile, const QString& root);

// The file name a stored path ends with ("\" and "/" both separate folders).
QString storedFileName(const QString& storedPath);


// The open dialog of the import; empty when cancelled.
QString chooseDisplayDatabase(QWidget* parent);

} // namespace kta
