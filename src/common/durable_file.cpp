/*
 * Flushes files and folders to the disk through POSIX calls, and builds the replacing and removing
 * of a file on those flushes. Both kinds of flush share one helper, which opens a descriptor,
 * calls fsync and tells real failures from file systems with nothing to flush. Completed steps are
 * reported to a single watcher shared by the whole process. In a replacement, a failure up to the
 * rename goes back to the caller; a later one is only logged, because the target has already
 * changed.
 */
#include "durable_file.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kta {

namespace {

DiskWatcher& watcher()
{
    // Made at first use, so it does not depend on the order in which other static objects are
    // built.
    static DiskWatcher w;
    return w;
}

void tell(DiskStep step, const QString& path, const QString& to = {})
{
    // Calling an empty std::function would throw, so the watcher is tested first.
    if (watcher())
        watcher()(step, path, to);
}

// The disk has nothing to flush for this kind of file or file system.
bool nothingToFlush(int code) { return code == EINVAL || code == EROFS || code == ENOTSUP || code == EBADF; }

QString reason(const QString& path, int code)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
}

bool flush(const QString& path, int flags, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = reason(path, errno);
        return false;
    }
    int code = 0;
    // A signal can interrupt fsync; only that case is tried again.
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        // Kept at once, since the close below may overwrite errno.
        code = errno;
        break;
    }
    ::close(fd);
    if (code != 0 && !nothingToFlush(code)) {
        if (error)
            *error = reason(path, code);
        return false;
    }
    return true;
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

} // namespace

bool flushFileToDisk(const QString& path, QString* error)
{
    if (!flush(path, O_RDONLY, error))
        return false;
    tell(DiskStep::FileFlushed, path);
    return true;
}

bool flushFolderToDisk(const QString& folder, QString* error)
{
    // O_DIRECTORY makes the open fail when the path is not a folder.
    if (!flush(folder, O_RDONLY | O_DIRECTORY, error))
        return false;
    tell(DiskStep::FolderFlushed, folder);
    return true;
}

bool replaceFileDurably(const QString& work, const QString& target, QString* error)
{
    QString why;
    // The content first, then the work file's name in its folder: the rename may reach the disk
    // only after both.
    if (!flushFileToDisk(work, &why) || !flushFolderToDisk(folderOf(work), &why)) {
        if (error)
            *error = why;
        return false;
    }
    // POSIX rename replaces an existing target in one step, but fails between two file systems, so
    // the work file must be on the target's own.
    if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = reason(target, errno);
        return false;
    }
    tell(DiskStep::Renamed, work, target);
    // The rename itself; the target is in place whatever this says, so a failure is only noted.
    const QString targetFolder = folderOf(target);
    if (!flushFolderToDisk(targetFolder, &why))
        qWarning().noquote() << "The folder could not be flushed:" << why;
    // A move between folders changes entries in both; within one folder the flush above has
    // covered both names.
    if (folderOf(work) != targetFolder && !flushFolderToDisk(folderOf(work), &why))
        qWarning().noquote() << "The folder could not be flushed:" << why;
    return true;
}

bool removeFileDurably(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    if (!QFile::remove(path))
        return false;
    tell(DiskStep::Removed, path);
    QString why;
    if (!flushFolderToDisk(folderOf(path), &why))
        qWarning().noquote() << "The folder could not be flushed:" << why;
    // The file is gone by now, so a failed folder flush still counts as removed.
    return true;
}

void watchDiskSteps(DiskWatcher w) { watcher() = std::move(w); }

} // namespace kta
