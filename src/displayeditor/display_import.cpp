/*
 * Brings a display database picked by the user into the program by working on a copy beside the
 * program file and swapping that copy in as the last step. importDisplayDatabase drives the order:
 * refuse or ask, copy, check the tables, relink or drop the Recursos rows, close, then swapIn. For
 * the relinking, resourcePlaces turns a stored path into candidate paths and copyIntoMedia brings
 * the first one that is a file into the media folder, after which the row is updated. The helpers
 * signal failure by false or an empty result, while database errors arrive as DbError and end the
 * import.
 */
#include "displayeditor/display_import.h"

#include "common/database.h"
#include "common/durable_file.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "displayeditor/displayeditor_texts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace kta {

namespace {

// The text is passed as an argument and not as the format, so a percent sign in a file name prints
// as it stands.
void logError(const QString& why) { qWarning("Display import: %s", qPrintable(why)); }

const QString ProgramFileName = QStringLiteral("KScreen.mdb");

QString title()
{
    return Texts::get(detext::Control) + QLatin1Char(' ') + Texts::get(detext::ImportWord);
}

// Keeps empty parts: "\\server\Fotos" gives "", "", "server", "Fotos", and partsAfterRoot counts
// on the two leading blanks.
QStringList pathParts(const QString& stored)
{
    return stored.split(QRegularExpression(QStringLiteral("[\\\\/]")));
}

// The parts of a stored path after its root: a drive ("C:"), a server ("\\server") or, in any
// other path, its first part; an absolute path of this system keeps all its folders.
QStringList partsAfterRoot(const QString& stored)
{
    QStringList parts = pathParts(stored);
    const bool server = stored.startsWith(QLatin1String("\\\\")) || stored.startsWith(QLatin1String("//"));
    // A server path loses three parts, a path without a leading separator loses one.
    // "C:\Fotos\a.jpg" becomes "Fotos", "a.jpg"; a bare "a.jpg" becomes an empty list.
    if (server)
        parts = parts.mid(3); // "", "", the server, then the folders
    else if (!stored.startsWith(QLatin1Char('/')) && !stored.startsWith(QLatin1Char('\\')))
        parts.removeFirst();
    // Dropping ".." here keeps the rebuilt path below the folder it is joined to; the empty parts
    // come from leading or doubled separators.
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty() && p != QLatin1String(".") && p != QLatin1String(".."))
            kept << p;
    return kept;
}

QString joined(const QString& folder, const QStringList& parts)
{
    QString out = folder;
    for (const QString& p : parts) {
        // A root such as "E:/" or "/" already ends with the separator and must not get a second
        // one.
        if (!out.endsWith(QLatin1Char('/')))
            out += QLatin1Char('/');
        out += p;
    }
    return out;
}

// An empty array means that the file could not be opened or read. An empty file still has a
// 32-byte SHA-256 result, so the two cases cannot be confused.
QByteArray contentHash(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return hash.result();
}

// Sizes are compared first because that needs no reading. A file that cannot be read counts as
// different, so copyIntoMedia moves on to another name instead of reusing it.
bool sameContent(const QString& a, const QString& b)
{
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    const QByteArray ha = contentHash(a);
    return !ha.isEmpty() && ha == contentHash(b);
}

// Copies a found file into the media folder under its own name, or beside it under a new name
// when another file already has that name; an identical file there is reused. The name of the
// file in the media folder; empty when the copy failed.
QString copyIntoMedia(const QString& found, const QString& mediaFolder, const QString& fileName,
                      const DisplayImportContext& context)
{
    const QString safe = Paths::safeFileName(fileName);
    if (safe.isEmpty())
        return {};
    const QFileInfo name(safe);
    const QString base = name.completeBaseName();
    const QString ending = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    // The first try keeps the name, later ones number it: "a.jpg", "a-2.jpg", "a-3.jpg". A taken
    // name ends the search if its content is identical, otherwise the next number is tried. After
    // 9999 names the copy counts as failed.
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? safe : QStringLiteral("%1-%2%3").arg(base).arg(n).arg(ending);
        const QString target = mediaFolder + QLatin1Char('/') + candidate;
        if (QFileInfo::exists(target)) {
            if (sameContent(found, target))
                return candidate;
            continue;
        }
        // Copied beside under a passing name, then named: a failed copy leaves nothing.
        const QString part = mediaFolder + QStringLiteral("/~") + candidate + QStringLiteral(".part");
        // context.copyFile expects a target that does not exist, so a leftover of the same name
        // has to go first.
        QFile::remove(part);
        if (!context.copyFile(found, part) || !replaceFileDurably(part, target)) {
            QFile::remove(part);
            return {};
        }
        return candidate;
    }
    return {};
}

// Both numbers count Recursos rows, not files: two rows that share one picture add two to copied.
// Rows with an empty path and rows whose copy failed are in neither.
struct MediaOutcome {
    int copied = 0;
    int notFound = 0;
};

// Points the resources of the new file at copies in the media folder.
MediaOutcome relinkMedia(Database& db, const QString& chosen, const QString& programFolder,
                         const DisplayImportContext& context)
{
    MediaOutcome outcome;
    const QString root = context.rootOf(chosen);
    const QString media = programFolder + QLatin1Char('/') + mediaFolderName();
    // Copies left by an import that was cut short.
    for (const QString& part : QDir(media).entryList({QStringLiteral("~*.part")}, QDir::Files | QDir::Hidden))
        QFile::remove(media + QLatin1Char('/') + part);
    // The rows are read in full before the first UPDATE, so the changes below do not disturb the
    // reading.
    const auto rows = db.select(QStringLiteral("SELECT Id, Direccio FROM Recursos ORDER BY Id"));
    Transaction t(db);
    for (const Row& r : rows) {
        const QString stored = r[1].toString();
        if (stored.isEmpty())
            continue;
        QString found;
        // The order of resourcePlaces is the order of preference; the search stops at the first
        // place that holds a file, and a folder of that name does not count.
        for (const QString& place : resourcePlaces(stored, chosen, root))
            if (QFileInfo(place).isFile()) {
                found = place;
                break;
            }
        if (found.isEmpty()) {
            ++outcome.notFound;
            continue;
        }
        // The folder is made once there is something to put in it. mkpath also succeeds when the
        // folder exists, so repeating it for later rows does no harm.
        if (!QDir().mkpath(media)) {
            logError(QStringLiteral("cannot make %1").arg(media));
            continue;
        }
        const QString copy = copyIntoMedia(found, media, storedFileName(stored), context);
        if (copy.isEmpty()) {
            // One file that cannot be copied does not stop the import: its row keeps the stored
            // path and the loop goes on.
            logError(QStringLiteral("cannot copy %1").arg(found));
            continue;
        }
        db.exec(QStringLiteral("UPDATE Recursos SET Direccio = ? WHERE Id = ?"),
                {media + QLatin1Char('/') + copy, r[0]});
        ++outcome.copied;
    }
    t.commit();
    return outcome;
}

// Tells a display database from another file with the right name; one absent table is enough to
// refuse it.
bool hasDisplayTables(Database& db)
{
    for (const char* table : {"Notes", "Llistats", "Crono", "Recursos"})
        if (!db.hasTable(QString::fromLatin1(table)))
            return false;
    return true;
}

// Puts the checked copy in place of the program file, the program file becoming the previous
// one. On failure the program file is where it was.
bool swapIn(const QString& copy, const QString& programFile, const QString& previousFile)
{
    const bool hadProgramFile = QFileInfo::exists(programFile);
    const QString olderPrevious = previousFile + QStringLiteral(".older");
    // QFile::rename does not overwrite, so each target name must be free. The files therefore move
    // in a chain: previous to ".older", program file to previous, copy to program file.
    QFile::remove(olderPrevious);
    if (QFileInfo::exists(previousFile) && !QFile::rename(previousFile, olderPrevious))
        return false;
    if (hadProgramFile && !QFile::rename(programFile, previousFile)) {
        // Undoes the first move. When there was no previous file, nothing was moved and this
        // rename simply fails without effect.
        QFile::rename(olderPrevious, previousFile);
        return false;
    }
    if (!replaceFileDurably(copy, programFile)) {
        // The moves are undone in reverse order: the program file must leave the previous name
        // before the older file can take it back.
        if (hadProgramFile)
            QFile::rename(previousFile, programFile);
        QFile::rename(olderPrevious, previousFile);
        return false;
    }
    // Up to here the older file was kept for the way back; with the new file in place it is no
    // longer needed.
    QFile::remove(olderPrevious);
    return true;
}

} // namespace

QString previousDisplayDatabaseName() { return QStringLiteral("ScreenOld.mdb"); }

QString mediaFolderName() { return QStringLiteral("Image"); }

// Splitting gives at least one part, so constLast has something to return. A path that ends with a
// separator gives an empty name, which resourcePlaces rejects.
QString storedFileName(const QString& storedPath)
{
    return pathParts(storedPath).constLast();
}

QStringList resourcePlaces(const QString& storedPath, const QString& chosenFile, const QString& root)
{
    const QString name = storedFileName(storedPath);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const QString chosenFolder = QFileInfo(chosenFile).absolutePath();
    // With root "E:/", chosen file "E:/Copia/KScreen.mdb" and stored path "C:\Fotos\a.jpg" this
    // gives "E:/Fotos/a.jpg", "E:/a.jpg" and "E:/Copia/a.jpg".
    return {joined(root, partsAfterRoot(storedPath)), joined(root, {name}), joined(chosenFolder, {name})};
}

DisplayImportResult importDisplayDatabase(const QString& chosenFile, const DisplayImportContext& given)
{
    using Outcome = DisplayImportResult::Outcome;
    // A copy, so that empty members can be filled in: calling an empty std::function would throw.
    // resourcesChanged gets no default and is tested before its call.
    DisplayImportContext context = given;
    if (context.programFolder.isEmpty())
        context.programFolder = Paths::programFolder();
    if (!context.rootOf)
        context.rootOf = [](const QString& file) { return QStorageInfo(QFileInfo(file).absolutePath()).rootPath(); };
    if (!context.copyFile)
        context.copyFile = [](const QString& from, const QString& to) { return QFile::copy(from, to); };

    DisplayImportResult result;
    const QFileInfo chosen(chosenFile);
    // Only a display database by its exact name, and never the program's own one.
    if (chosen.fileName() != ProgramFileName || !chosen.isFile())
        return result;
    const QString programFile = context.programFolder + QLatin1Char('/') + ProgramFileName;
    const QFileInfo own(programFile);
    // Canonical paths resolve links and relative parts, so the program's own file is recognised
    // even when it was chosen by another route.
    if (own.exists() && own.canonicalFilePath() == chosen.canonicalFilePath())
        return result;
    if (Prompter::current().warningYesNo(title(), Texts::get(detext::ChangeScreenLayout), Answer::No) != Answer::Yes)
        return result;

    const QString copy = Paths::companionPath(programFile, QStringLiteral("Import~.mdb"));
    // The common way out after the copy has begun: log the reason, remove the copy, tell the user
    // and mark the result as Failed. The returns above it leave NothingDone and show no error.
    auto fail = [&](const QString& why) {
        logError(why);
        QFile::remove(copy);
        Prompter::current().error(title(), Texts::get(detext::ImportFailed));
        result.outcome = Outcome::Failed;
        return result;
    };
    QFile::remove(copy); // a copy left by an import that was cut short
    if (!context.copyFile(chosen.absoluteFilePath(), copy))
        return fail(QStringLiteral("cannot copy %1").arg(chosenFile));
    try {
        auto db = Database::open(copy);
        if (!hasDisplayTables(*db))
            return fail(QStringLiteral("%1 is no display database").arg(chosenFile));
        const bool resources = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Recursos")).toInt() > 0;
        if (resources) {
            if (Prompter::current().askWithIcon(PromptKind::YesNo, PromptIcon::Information, title(),
                                               Texts::get(detext::ImportMedia), Answer::Yes) == Answer::Yes) {
                const MediaOutcome media = relinkMedia(*db, chosen.absoluteFilePath(), context.programFolder, context);
                result.media = true;
                result.copied = media.copied;
                result.notFound = media.notFound;
            } else {
                // Declining the media empties the table in the copy; the chosen file keeps its
                // resources.
                db->exec(QStringLiteral("DELETE FROM Recursos"));
            }
        }
        // The copy must be closed before swapIn renames it, as an open file may refuse to be
        // moved.
        db->close();
    } catch (const DbError& e) {
        return fail(e.message());
    }
    if (!swapIn(copy, programFile, context.programFolder + QLatin1Char('/') + previousDisplayDatabaseName()))
        return fail(QStringLiteral("cannot put %1 in place").arg(chosenFile));
    result.outcome = Outcome::Imported;
    // Called after the swap, so that a refresh reads the new file. Without the media step there is
    // no call, even though the rows were replaced or deleted.
    if (result.media && context.resourcesChanged)
        context.resourcesChanged();
    return result;
}

QString chooseDisplayDatabase(QWidget* parent)
{
    const QString filter = Texts::get(detext::Files) + QStringLiteral(" Quorix (") + ProgramFileName + QLatin1Char(')');
    QFileDialog dialog(parent, Texts::get(detext::ImportWord) + QLatin1Char(' ') + Texts::get(detext::FormatWord));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.selectFile(ProgramFileName);
    // A cancelled dialog gives an empty path, which importDisplayDatabase would answer with
    // NothingDone.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace kta
