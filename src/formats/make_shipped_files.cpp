// Build tool: makes the files that ship beside the program (the database files with their
// system print formats, the apparatus pictures) and lays them into the program folder.
// Usage: make_shipped_files <staging folder> <program folder>

#include "app/shipped_files.h"
#include "common/database.h"
#include "common/texts.h"
#include "formats/sample_files.h"
#include "formats/system_formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The apparatus pictures the formats print, drawn from their pictograms.
const char* const ApparatusPictures[] = {"potro", "potro2", "Paral", "Barra", "Terra"};

bool renderPicture(const QString& name, const QString& to)
{
    QSvgRenderer svg(QStringLiteral(":/apparatus/%1.svg").arg(name));
    if (!svg.isValid())
        return false;
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    p.end();
    return image.save(to, "BMP");
}

// Lays a file beside the old one and renames it over it.
bool lay(const QString& from, const QString& to)
{
    const QString beside = to + QStringLiteral(".new");
    QFile::remove(beside);
    if (!QFile::copy(from, beside))
        return false;
    QFile(beside).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(beside.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            failure);
    if (failure) {
        QFile::remove(beside);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_shipped_files <staging folder> <program folder>\n");
        return 2;
    }
    const QString staging = args[1], program = args[2];
    try {
        kta::buildShippedDatabases(staging);
        {
            auto db = kta::Database::open(QDir(staging).filePath(QStringLiteral("format.mdb")));
            kta::formats::writeSystemFormats(*db, 1);
        }
        for (int language = 1; language <= kta::Texts::Languages; ++language) {
            auto db = kta::Database::open(QDir(staging).filePath(QStringLiteral("NewFor%1.mdb").arg(language)));
            kta::formats::writeSystemFormats(*db, language);
        }
        QDir(staging).mkpath(kta::formats::samplesFolderName());
        const QDir samples(QDir(staging).filePath(kta::formats::samplesFolderName()));
        kta::formats::buildSampleCompetition(samples.filePath(kta::formats::sampleCompetitionName()));
        kta::formats::buildSampleQuery(samples.filePath(kta::formats::sampleQueryName()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_shipped_files: %s\n", e.what());
        return 1;
    }
    // A working "format.mdb" that a first build laid bare (no format but the no-header and
    // no-footer rows) takes the one with system formats; any other is the user's and stays.
    const QString working = QDir(program).filePath(QStringLiteral("format.mdb"));
    if (QFileInfo::exists(working)) {
        bool bare = false;
        try {
            auto db = kta::Database::open(working);
            bare = kta::formats::isBareFormatFile(*db);
        } catch (const kta::DbError&) {
            // Nothing is logged: this only asks whether the working file is a bare one; any other stays.
        }
        if (bare && !lay(QDir(staging).filePath(QStringLiteral("format.mdb")), working)) {
            std::fprintf(stderr, "make_shipped_files: cannot replace %s\n", qPrintable(working));
            return 1;
        }
    }
    if (const kta::Outcome laid = kta::installShippedDatabases(staging, program); !laid) {
        std::fprintf(stderr, "make_shipped_files: %s\n", qPrintable(laid.reason()));
        return 1;
    }
    // The sample files are the program's own: every build lays them again.
    QDir(program).mkpath(kta::formats::samplesFolderName());
    for (const QString& name : {kta::formats::sampleCompetitionName(), kta::formats::sampleQueryName()}) {
        const QString folder = kta::formats::samplesFolderName() + QLatin1Char('/');
        if (!lay(QDir(staging).filePath(folder + name), QDir(program).filePath(folder + name))) {
            std::fprintf(stderr, "make_shipped_files: cannot lay %s\n", qPrintable(name));
            return 1;
        }
    }
    for (const char* name : ApparatusPictures) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".bmp");
        const QString staged = QDir(staging).filePath(file);
        if (!renderPicture(QString::fromLatin1(name), staged) || !lay(staged, QDir(program).filePath(file))) {
            std::fprintf(stderr, "make_shipped_files: cannot lay %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
