#pragma once
// Replacing a file so that a power cut leaves the old file or the new one, never a mix: the new
// file is written beside its target under a work name, its content and then its folder are
// flushed to the disk, and only then is it renamed over the target in one step; the folder is
// flushed again so that the rename itself is on the disk before the user is told it is done.
//
// Not for a database file that a connection of this program holds open: closing any descriptor
// of a file drops every lock the program holds on it.

#include <QString>
#include <functional>

namespace kta {

// Flushes the content of a file to the disk. False (with the reason in error) when the file
// cannot be opened or the disk refuses the flush; a file system that keeps nothing to flush
// (one that cannot flush at all) counts as flushed.
bool flushFileToDisk(const QString& path, QString* error = nullptr);
// Flushes the entries of a folder (the names made, renamed or removed in it) to the disk; the
// same rules.
bool flushFolderToDisk(const QString& folder, QString* error = nullptr);

// Puts the work file in place of the target (made or replaced) in one rename, after flushing the
// work file's content and then its folder; the folders are flushed after the rename. False with
// the reason in error when the work file could not be flushed or renamed: the target is then as
// it was and the work file where it was (the caller removes it).
bool replaceFileDurably(const QString& work, const QString& target, QString* error = nullptr);

// Removes a file and flushes its folder, so that the removal outlasts a power cut. True when
// the file is gone (or was never there).
bool removeFileDurably(const QString& path);

// What reaches the disk, step by step, for the tests that check the order of the steps: the file
// or folder flushed, the file removed, or the work file renamed (to: the target).
enum class DiskStep { FileFlushed, FolderFlushed, Renamed, Removed };
using DiskWatcher = std::function<void(DiskStep step, const QString& path, const QString& to)>;
// Every later step is told to watcher (none: an empty watcher).
void watchDiskSteps(DiskWatcher watcher);

} // namespace kta
