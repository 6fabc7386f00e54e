/*
 * Shortens the numbers in a finished .xlsx by taking its zip archive apart and building a new one.
 * writeShortestNumbers loads the file, readArchive splits it into entries with their data still
 * packed, and shortestNumbers edits the XML of each worksheet entry. Only sheets whose text
 * changed are packed again; the other entries go back with the bytes they had. The file is
 * replaced in one step at the very end, so an error on the way leaves it as it was.
 */
#include "export/xlsx_numbers.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace kta {

namespace {

// Compared as little-endian numbers: 0x04034b50 stands in the file as the bytes 50 4b 03 04.
constexpr quint32 LocalSignature = 0x04034b50;
constexpr quint32 CentralSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr quint16 Stored = 0, Deflated = 8;

// Low byte first: the bytes 34 12 give 0x1234. The casts to quint8 are needed because a signed
// char of 0x80 or more would spread its sign into the upper byte. There is no range check, so the
// caller makes sure that at + 1 lies inside the array.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return static_cast<quint16>(static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8);
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return static_cast<quint32>(u16(b, at)) | static_cast<quint32>(u16(b, at + 2)) << 16;
}

void put16(QByteArray& b, quint16 v)
{
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, static_cast<quint16>(v & 0xffff));
    put16(b, static_cast<quint16>(v >> 16));
}

// One entry of the archive as its central directory describes it.
struct Entry {
    QByteArray name;
    quint16 method = 0, time = 0, date = 0, internalAttributes = 0;
    // crc and size describe the unpacked bytes, compressedSize the length of data. Whoever
    // replaces data must renew all three.
    quint32 crc = 0, compressedSize = 0, size = 0, externalAttributes = 0;
    QByteArray data; // as stored in the archive (compressed when method is Deflated)
};

bool inflateRaw(const QByteArray& in, quint32 size, QByteArray& out)
{
    out.resize(static_cast<qsizetype>(size));
    z_stream z{};
    // Negative window bits select a bare deflate stream without the zlib header and checksum,
    // which is how a zip entry holds it.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = inflate(&z, Z_FINISH);
    // The output buffer has exactly the size the directory promises, so one call must reach the
    // end of the stream and fill it. A stream that is cut short, too long or too small for that
    // size counts as unreadable.
    const bool ok = r == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    return ok;
}

bool deflateRaw(const QByteArray& in, QByteArray& out)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound gives the largest size the packed data can take, so a single deflate call with
    // Z_FINISH has enough room; the buffer is then cut to what was really produced.
    out.resize(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(in.size()))));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return r == Z_STREAM_END;
}

// The entries of a zip archive; false when it is not one this reader knows (several disks,
// sizes beyond 32 bits).
bool readArchive(const QByteArray& zip, std::vector<Entry>& entries)
{
    qsizetype end = -1;
    // The end record is 22 bytes long and may be followed by a comment of up to 65535 bytes, so
    // its signature is searched backwards over that stretch. For a file shorter than 22 bytes the
    // loop never runs and end stays -1.
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 0xffff; --at)
        if (u32(zip, at) == EndSignature) {
            end = at;
            break;
        }
    // Both disk numbers have to be 0, meaning the whole archive lies in this one file.
    if (end < 0 || u16(zip, end + 4) != 0 || u16(zip, end + 6) != 0)
        return false;
    const int count = u16(zip, end + 10);
    qsizetype at = u32(zip, end + 16);
    for (int i = 0; i < count; ++i) {
        // The fixed part of a directory record is 46 bytes; checking that it fits keeps the reads
        // of its fields below inside the file.
        if (at + 46 > zip.size() || u32(zip, at) != CentralSignature)
            return false;
        Entry e;
        e.method = u16(zip, at + 10);
        e.time = u16(zip, at + 12);
        e.date = u16(zip, at + 14);
        e.crc = u32(zip, at + 16);
        e.compressedSize = u32(zip, at + 20);
        e.size = u32(zip, at + 24);
        const int nameLength = u16(zip, at + 28), extraLength = u16(zip, at + 30), commentLength = u16(zip, at + 32);
        e.internalAttributes = u16(zip, at + 36);
        e.externalAttributes = u32(zip, at + 38);
        const qsizetype local = u32(zip, at + 42);
        e.name = zip.mid(at + 46, nameLength);
        // 0xffffffff in a size field says that the real size is kept in a 64-bit extra field,
        // which is not read here.
        if ((e.method != Stored && e.method != Deflated) || e.compressedSize == 0xffffffff || e.size == 0xffffffff)
            return false;
        if (local + 30 > zip.size() || u32(zip, local) != LocalSignature)
            return false;
        // The local header has its own name and extra lengths, and its extra field can differ from
        // the one in the directory, so the start of the data is worked out from the local lengths.
        // A header at 0 with a name of 24 bytes and no extra field puts the data at 54.
        const qsizetype data = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
        if (data + e.compressedSize > zip.size())
            return false;
        e.data = zip.mid(data, e.compressedSize);
        entries.push_back(std::move(e));
        // The extra field and comment are stepped over and not kept in Entry, so a rebuilt archive
        // has neither.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

// The fields that the local header and the central directory share, from the version needed
// to the length of the (empty) extra field.
void putEntry(QByteArray& b, const Entry& e)
{
    put16(b, 20); // version needed
    // No flag is set, because the checksum and sizes stand in the header itself and no descriptor
    // follows the data.
    put16(b, 0);  // flags
    put16(b, e.method);
    put16(b, e.time);
    put16(b, e.date);
    put32(b, e.crc);
    put32(b, e.compressedSize);
    put32(b, e.size);
    put16(b, static_cast<quint16>(e.name.size()));
    put16(b, 0); // extra field
}

QByteArray writeArchive(const std::vector<Entry>& entries)
{
    // The directory grows alongside the entries but is appended after them, since each of its
    // records needs the offset at which its entry begins.
    QByteArray out, central;
    for (const Entry& e : entries) {
        // Taken before the local header is appended, so that it points at the header's signature
        // and not at the data.
        const auto offset = static_cast<quint32>(out.size());
        put32(out, LocalSignature);
        putEntry(out, e);
        out += e.name;
        out += e.data;

        put32(central, CentralSignature);
        put16(central, 20); // made by
        putEntry(central, e);
        put16(central, 0); // comment
        // The disk on which the entry starts: always the first, as readArchive demands.
        put16(central, 0);
        put16(central, e.internalAttributes);
        put32(central, e.externalAttributes);
        put32(central, offset);
        central += e.name;
    }
    const auto centralOffset = static_cast<quint32>(out.size());
    out += central;
    put32(out, EndSignature);
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk and entries in all, equal with a single disk. They fit 16 bits because
    // readArchive took its count from a field of that width.
    put16(out, static_cast<quint16>(entries.size()));
    put16(out, static_cast<quint16>(entries.size()));
    put32(out, static_cast<quint32>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

} // namespace

// Looks for cells with at most a style attribute after the reference. A cell marked with a type,
// such as t="s" for a shared string, does not match, so its index is never taken for a number.
// Values written with an exponent do not match either.
QByteArray shortestNumbers(const QByteArray& sheetXml, bool* changed)
{
    // The value of a number cell or of a formula's numeric result (cells without a type).
    static const QRegularExpression value(
        QStringLiteral("<c r=\"[A-Z]+[0-9]+\"(?: s=\"[0-9]+\")?>(?:<f>[^<]*</f>)?<v>([-+0-9.]+)</v>"));
    const QString xml = QString::fromUtf8(sheetXml);
    QString out;
    out.reserve(xml.size());
    qsizetype last = 0;
    bool any = false;
    for (auto it = value.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        const QString text = m.captured(1);
        bool ok = false;
        const double number = text.toDouble(&ok);
        // The fewest digits that read back as the same double: 96.59999999999999 parses to the
        // double nearest 96.6, and so comes out as 96.6.
        QString shortest = ok ? QString::number(number, 'g', QLocale::FloatingPointShortest) : QString();
        // A value stays as written when its short form would need an exponent or is the same text
        // already.
        if (!ok || shortest.contains(QLatin1Char('e')) || shortest == text)
            continue;
        // Positions refer to the original xml, which is never edited: the stretch since the last
        // replaced value is copied, then the new value, and last moves past the old one. Skipped
        // values are carried along in the next stretch or in the tail.
        out += QStringView(xml).mid(last, m.capturedStart(1) - last);
        out += shortest;
        last = m.capturedEnd(1);
        any = true;
    }
    if (changed)
        *changed = any;
    if (!any)
        return sheetXml;
    out += QStringView(xml).mid(last);
    return out.toUtf8();
}

QString writeShortestNumbers(const QString& xlsx)
{
    QFile in(xlsx);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(xlsx);
    const QByteArray zip = in.readAll();
    in.close();
    std::vector<Entry> entries;
    if (!readArchive(zip, entries))
        return QStringLiteral("%1: not an archive this writer knows").arg(xlsx);
    bool rewritten = false;
    for (Entry& e : entries) {
        // The ending check leaves out the .rels files that lie in a folder below the worksheets.
        if (!e.name.startsWith("xl/worksheets/") || !e.name.endsWith(".xml"))
            continue;
        QByteArray xml;
        if (e.method == Deflated) {
            if (!inflateRaw(e.data, e.size, xml))
                return QStringLiteral("%1: %2 cannot be read").arg(xlsx, QString::fromUtf8(e.name));
        } else {
            xml = e.data;
        }
        bool changed = false;
        const QByteArray tidy = shortestNumbers(xml, &changed);
        if (!changed)
            continue;
        QByteArray packed;
        if (!deflateRaw(tidy, packed))
            return QStringLiteral("%1: %2 cannot be written").arg(xlsx, QString::fromUtf8(e.name));
        // Set even for an entry that was stored unpacked, since its data is now a deflate stream.
        e.method = Deflated;
        e.data = packed;
        e.compressedSize = static_cast<quint32>(packed.size());
        e.size = static_cast<quint32>(tidy.size());
        // The checksum covers the unpacked XML, not the packed bytes.
        e.crc = static_cast<quint32>(crc32(0L, reinterpret_cast<const Bytef*>(tidy.constData()), static_cast<uInt>(tidy.size())));
        rewritten = true;
    }
    if (!rewritten)
        return {};
    // QSaveFile writes to a temporary file and puts it in place on commit; leaving without a
    // commit discards it and keeps the old workbook.
    QSaveFile out(xlsx);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(xlsx);
    const QByteArray bytes = writeArchive(entries);
    if (out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("cannot write %1").arg(xlsx);
    return {};
}

} // namespace kta
