/*
 * Builds a file's stamp from its metadata and first 28 bytes; a missing or unreadable file gives
 * the invalid default.
 */
#include "common/change_stamp.h"

#include <QFile>
#include <QFileInfo>

namespace kta {

ChangeStamp ChangeStamp::of(const QString& path)
{
    ChangeStamp s;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    const QByteArray header = f.read(28);
    if (header.size() == 28) {
        const auto* b = reinterpret_cast<const unsigned char*>(header.constData());
        // The counter is stored high byte first: 0, 0, 1, 2 gives 258. A shorter file keeps 0 but
        // still gets its size and time.
        s.counter = (quint32(b[24]) << 24) | (quint32(b[25]) << 16) | (quint32(b[26]) << 8) | quint32(b[27]);
    }
    s.size = info.size();
    s.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    return s;
}

QString ChangeStamp::text() const
{
    if (!valid())
        return {};
    return QString::number(modifiedMs) + QLatin1Char(':') + QString::number(size) + QLatin1Char(':') +
           QString::number(counter);
}

} // namespace kta
