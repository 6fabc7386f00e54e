#include "queries/query_files.h"

#include "common/durable_file.h"
#include "common/paths.h"
#include "common/texts.h"
#include "queries/queries_texts.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>

namespace kta::queryFiles {

QString templateName() { return QStringLiteral("Consulta.mdb"); }
QString workName() { return QStringLiteral("temp.mdb"); }
QString queryModel() { return QStringLiteral("CFEM"); }
QString templatePath() { return Paths::inProgram(templateName()); }
QString workPath() { return Paths::inProgram(workName()); }

QStringList reservedNames()
{
    return {QStringLiteral("CONSULTA.MDB"), QStringLiteral("FORMAT.MDB"), QStringLiteral("GENERAL.MDB"),
            QStringLiteral("GIM~") + QChar(0x00AC) + QStringLiteral(".MDB"), QStringLiteral("TEMP.MDB")};
}

bool isReservedName(const QString& path)
{
    return reservedNames().contains(QFileInfo(path).fileName().toUpper());
}

Outcome createWorkFile()
{
    const QString from = templatePath();
    const QString to = workPath();
    const QString beside = to + QStringLiteral(".new");
    QFile::remove(beside);
    if (!QFile::copy(from, beside)) {
        return Outcome::failure(Texts::join({Texts::get(queryText::WorkFileNotPrepared), QDir::toNativeSeparators(from)}));
    }
    QFile(beside).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QString failure;
    if (!replaceFileDurably(beside, to, &failure)) {
        QFile::remove(beside);
        return Outcome::failure(
            Texts::join({Texts::get(queryText::WorkFileNotPrepared), QDir::toNativeSeparators(to), failure}));
    }
    return {};
}

bool removeWorkFile()
{
    const QString path = workPath();
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace kta::queryFiles
