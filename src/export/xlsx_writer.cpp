#include "export/xlsx_writer.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QXmlStreamWriter>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace kta {

QString xlsxNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0"); // also -0
    // The shortest text that reads back as the same double: 9.8 and not 9.800000000000001.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

namespace {

constexpr auto MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr auto RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr auto PackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// ---- the package: a zip of stored (uncompressed) parts ----

quint32 crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : data)
        c = table[(c ^ static_cast<quint8>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class ZipBuilder {
public:
    void add(const QString& name, const QByteArray& data)
    {
        const QByteArray n = name.toUtf8();
        Entry e{n, crc32(data), static_cast<quint32>(data.size()), static_cast<quint32>(out_.size())};
        put32(out_, 0x04034b50);
        put16(out_, 20); // version needed
        put16(out_, 0);  // flags
        put16(out_, 0);  // stored
        put16(out_, 0);  // time 00:00
        put16(out_, DosDate);
        put32(out_, e.crc);
        put32(out_, e.size);
        put32(out_, e.size);
        put16(out_, static_cast<quint16>(n.size()));
        put16(out_, 0); // extra
        out_ += n;
        out_ += data;
        entries_.push_back(e);
    }

    QByteArray finish()
    {
        const auto directoryStart = static_cast<quint32>(out_.size());
        for (const Entry& e : entries_) {
            put32(out_, 0x02014b50);
            put16(out_, 20); // made by
            put16(out_, 20); // needed
            put16(out_, 0);
            put16(out_, 0);
            put16(out_, 0);
            put16(out_, DosDate);
            put32(out_, e.crc);
            put32(out_, e.size);
            put32(out_, e.size);
            put16(out_, static_cast<quint16>(e.name.size()));
            put16(out_, 0); // extra
            put16(out_, 0); // comment
            put16(out_, 0); // disk
            put16(out_, 0); // internal attributes
            put32(out_, 0); // external attributes
            put32(out_, e.offset);
            out_ += e.name;
        }
        const auto directorySize = static_cast<quint32>(out_.size()) - directoryStart;
        put32(out_, 0x06054b50);
        put16(out_, 0);
        put16(out_, 0);
        put16(out_, static_cast<quint16>(entries_.size()));
        put16(out_, static_cast<quint16>(entries_.size()));
        put32(out_, directorySize);
        put32(out_, directoryStart);
        put16(out_, 0);
        return out_;
    }

private:
    static constexpr quint16 DosDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01
    struct Entry {
        QByteArray name;
        quint32 crc, size, offset;
    };
    static void put16(QByteArray& b, quint16 v)
    {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>(v >> 8));
    }
    static void put32(QByteArray& b, quint32 v)
    {
        put16(b, static_cast<quint16>(v & 0xFFFF));
        put16(b, static_cast<quint16>(v >> 16));
    }
    QByteArray out_;
    std::vector<Entry> entries_;
};

// ---- the parts ----

// Characters that XML cannot carry are written as the spreadsheet's own _xHHHH_ escapes.
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x") + QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                   QLatin1Char('_');
        else
            out += c;
    }
    return out;
}

class Xml {
public:
    Xml() : w_(&data_)
    {
        w_.writeStartDocument(QStringLiteral("1.0"), true);
    }
    QXmlStreamWriter& operator*() { return w_; }
    QXmlStreamWriter* operator->() { return &w_; }
    QByteArray done()
    {
        w_.writeEndDocument();
        return data_;
    }

private:
    QByteArray data_;
    QXmlStreamWriter w_;
};

// The styles: one cell format per combination of alignment, number format and bold.
class Styles {
public:
    int get(Align align, const QString& numberFormat, bool bold)
    {
        if (align == Align::None && numberFormat.isEmpty() && !bold)
            return 0;
        const auto key = std::make_tuple(static_cast<int>(align), numberFormat, bold);
        auto it = made_.find(key);
        if (it != made_.end())
            return it->second;
        int formatId = 0;
        if (!numberFormat.isEmpty()) {
            auto f = formatIds_.find(numberFormat);
            if (f == formatIds_.end())
                f = formatIds_.emplace(numberFormat, 164 + static_cast<int>(formatIds_.size())).first;
            formatId = f->second;
        }
        xfs_.push_back({align, formatId, bold});
        const int index = static_cast<int>(xfs_.size()); // 0 is the default format
        made_[key] = index;
        return index;
    }

    QByteArray xml() const
    {
        Xml x;
        x->writeStartElement(QStringLiteral("styleSheet"));
        x->writeDefaultNamespace(QString::fromLatin1(MainNs));
        if (!formatIds_.empty()) {
            x->writeStartElement(QStringLiteral("numFmts"));
            x->writeAttribute(QStringLiteral("count"), QString::number(formatIds_.size()));
            std::map<int, QString> byId;
            for (const auto& [code, id] : formatIds_)
                byId[id] = code;
            for (const auto& [id, code] : byId) {
                x->writeEmptyElement(QStringLiteral("numFmt"));
                x->writeAttribute(QStringLiteral("numFmtId"), QString::number(id));
                x->writeAttribute(QStringLiteral("formatCode"), code);
            }
            x->writeEndElement();
        }
        x->writeStartElement(QStringLiteral("fonts"));
        x->writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        for (const bool bold : {false, true}) {
            x->writeStartElement(QStringLiteral("font"));
            if (bold)
                x->writeEmptyElement(QStringLiteral("b"));
            x->writeEmptyElement(QStringLiteral("sz"));
            x->writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
            x->writeEmptyElement(QStringLiteral("color"));
            x->writeAttribute(QStringLiteral("theme"), QStringLiteral("1"));
            x->writeEmptyElement(QStringLiteral("name"));
            x->writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
            x->writeEmptyElement(QStringLiteral("family"));
            x->writeAttribute(QStringLiteral("val"), QStringLiteral("2"));
            x->writeEmptyElement(QStringLiteral("scheme"));
            x->writeAttribute(QStringLiteral("val"), QStringLiteral("minor"));
            x->writeEndElement();
        }
        x->writeEndElement();
        x->writeStartElement(QStringLiteral("fills"));
        x->writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        for (const char* pattern : {"none", "gray125"}) {
            x->writeStartElement(QStringLiteral("fill"));
            x->writeEmptyElement(QStringLiteral("patternFill"));
            x->writeAttribute(QStringLiteral("patternType"), QString::fromLatin1(pattern));
            x->writeEndElement();
        }
        x->writeEndElement();
        x->writeStartElement(QStringLiteral("borders"));
        x->writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x->writeStartElement(QStringLiteral("border"));
        for (const char* side : {"left", "right", "top", "bottom", "diagonal"})
            x->writeEmptyElement(QString::fromLatin1(side));
        x->writeEndElement();
        x->writeEndElement();
        x->writeStartElement(QStringLiteral("cellStyleXfs"));
        x->writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        writeXf(*x, {Align::None, 0, false}, false);
        x->writeEndElement();
        x->writeStartElement(QStringLiteral("cellXfs"));
        x->writeAttribute(QStringLiteral("count"), QString::number(xfs_.size() + 1));
        writeXf(*x, {Align::None, 0, false}, true);
        for (const Xf& xf : xfs_)
            writeXf(*x, xf, true);
        x->writeEndElement();
        x->writeStartElement(QStringLiteral("cellStyles"));
        x->writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        x->writeEmptyElement(QStringLiteral("cellStyle"));
        x->writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
        x->writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        x->writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
        x->writeEndElement();
        x->writeEndElement();
        return x.done();
    }

private:
    struct Xf {
        Align align;
        int formatId;
        bool bold;
    };
    static void writeXf(QXmlStreamWriter& w, const Xf& xf, bool cell)
    {
        w.writeStartElement(QStringLiteral("xf"));
        w.writeAttribute(QStringLiteral("numFmtId"), QString::number(xf.formatId));
        w.writeAttribute(QStringLiteral("fontId"), xf.bold ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
        if (cell) {
            w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            if (xf.formatId != 0)
                w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
            if (xf.bold)
                w.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
            if (xf.align != Align::None)
                w.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
        }
        if (xf.align != Align::None) {
            w.writeEmptyElement(QStringLiteral("alignment"));
            w.writeAttribute(QStringLiteral("horizontal"),
                             xf.align == Align::Centre ? QStringLiteral("center") : QStringLiteral("right"));
        }
        w.writeEndElement();
    }

    std::map<std::tuple<int, QString, bool>, int> made_;
    std::map<QString, int> formatIds_;
    std::vector<Xf> xfs_;
};

class SharedStrings {
public:
    int index(const QString& text)
    {
        ++count_;
        auto it = indexes_.find(text);
        if (it != indexes_.end())
            return it->second;
        const int i = static_cast<int>(texts_.size());
        texts_.push_back(text);
        indexes_.emplace(text, i);
        return i;
    }
    QByteArray xml() const
    {
        Xml x;
        x->writeStartElement(QStringLiteral("sst"));
        x->writeDefaultNamespace(QString::fromLatin1(MainNs));
        x->writeAttribute(QStringLiteral("count"), QString::number(count_));
        x->writeAttribute(QStringLiteral("uniqueCount"), QString::number(texts_.size()));
        for (const QString& t : texts_) {
            x->writeStartElement(QStringLiteral("si"));
            x->writeStartElement(QStringLiteral("t"));
            if (!t.isEmpty() && (t.front().isSpace() || t.back().isSpace()))
                x->writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            x->writeCharacters(xmlSafe(t));
            x->writeEndElement();
            x->writeEndElement();
        }
        x->writeEndElement();
        return x.done();
    }

private:
    std::vector<QString> texts_;
    std::map<QString, int> indexes_;
    int count_ = 0;
};

// Column widths as the spreadsheet stores them: the character units of the model plus the
// cell padding, in whole pixels of a 7-pixel digit, cut to 1/256.
double storedWidth(double width)
{
    constexpr double digit = 7, padding = 5;
    double pixels = width < 1 ? std::floor(width * (digit + padding) + 0.5) : std::floor(width * digit + 0.5) + padding;
    if (width <= 0)
        pixels = 0;
    return std::floor(pixels / digit * 256.0) / 256.0;
}

constexpr double DefaultWidth = 8.43;

// Days since the spreadsheet's 1900 epoch, with its 29 February 1900.
double dateSerial(const QDate& date)
{
    qint64 days = QDate(1899, 12, 30).daysTo(date);
    if (date < QDate(1900, 3, 1))
        --days;
    return static_cast<double>(days);
}

QByteArray sheetXml(const SheetModel& sheet, bool first, Styles& styles, SharedStrings& strings)
{
    Xml x;
    x->writeStartElement(QStringLiteral("worksheet"));
    x->writeDefaultNamespace(QString::fromLatin1(MainNs));
    x->writeNamespace(QString::fromLatin1(RelNs), QStringLiteral("r"));
    const auto& cells = sheet.cells();
    QString dimension = QStringLiteral("A1");
    if (!cells.empty()) {
        int minRow = cells.begin()->first.first, maxRow = cells.rbegin()->first.first;
        int minColumn = cells.begin()->first.second, maxColumn = minColumn;
        for (const auto& [at, c] : cells) {
            minColumn = std::min(minColumn, at.second);
            maxColumn = std::max(maxColumn, at.second);
        }
        dimension = columnLetters(minColumn) + QString::number(minRow);
        if (minRow != maxRow || minColumn != maxColumn)
            dimension += QLatin1Char(':') + columnLetters(maxColumn) + QString::number(maxRow);
    }
    x->writeEmptyElement(QStringLiteral("dimension"));
    x->writeAttribute(QStringLiteral("ref"), dimension);
    x->writeStartElement(QStringLiteral("sheetViews"));
    x->writeEmptyElement(QStringLiteral("sheetView"));
    if (first)
        x->writeAttribute(QStringLiteral("tabSelected"), QStringLiteral("1"));
    x->writeAttribute(QStringLiteral("workbookViewId"), QStringLiteral("0"));
    x->writeEndElement();
    x->writeEmptyElement(QStringLiteral("sheetFormatPr"));
    x->writeAttribute(QStringLiteral("defaultRowHeight"), QStringLiteral("15"));

    if (!sheet.columns().empty()) {
        x->writeStartElement(QStringLiteral("cols"));
        for (const auto& [column, f] : sheet.columns()) {
            x->writeEmptyElement(QStringLiteral("col"));
            x->writeAttribute(QStringLiteral("min"), QString::number(column));
            x->writeAttribute(QStringLiteral("max"), QString::number(column));
            x->writeAttribute(QStringLiteral("width"), xlsxNumber(storedWidth(f.width.value_or(DefaultWidth))));
            const int style = styles.get(f.align, f.numberFormat, false);
            if (style != 0)
                x->writeAttribute(QStringLiteral("style"), QString::number(style));
            if (f.width && *f.width != DefaultWidth)
                x->writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
        }
        x->writeEndElement();
    }

    x->writeStartElement(QStringLiteral("sheetData"));
    int openRow = 0;
    for (const auto& [at, c] : cells) {
        if (at.first != openRow) {
            if (openRow != 0)
                x->writeEndElement();
            openRow = at.first;
            x->writeStartElement(QStringLiteral("row"));
            x->writeAttribute(QStringLiteral("r"), QString::number(openRow));
        }
        const auto columnIt = sheet.columns().find(at.second);
        const bool hasColumn = columnIt != sheet.columns().end();
        const Align align = hasColumn ? columnIt->second.align : Align::None;
        const QString columnFormat = hasColumn ? columnIt->second.numberFormat : QString();
        const int style = styles.get(align, c.numberFormat.isEmpty() ? columnFormat : c.numberFormat, c.bold);

        x->writeStartElement(QStringLiteral("c"));
        x->writeAttribute(QStringLiteral("r"), columnLetters(at.second) + QString::number(at.first));
        if (style != 0)
            x->writeAttribute(QStringLiteral("s"), QString::number(style));
        switch (c.kind) {
        case Cell::Kind::Number: {
            const QString v = xlsxNumber(c.number);
            if (!v.isEmpty())
                x->writeTextElement(QStringLiteral("v"), v);
            break;
        }
        case Cell::Kind::Text:
            x->writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
            x->writeTextElement(QStringLiteral("v"), QString::number(strings.index(c.text)));
            break;
        case Cell::Kind::Date:
            x->writeTextElement(QStringLiteral("v"), xlsxNumber(dateSerial(c.date)));
            break;
        case Cell::Kind::Formula: {
            QString formula = c.text;
            if (formula.startsWith(QLatin1Char('=')))
                formula.remove(0, 1);
            x->writeTextElement(QStringLiteral("f"), xmlSafe(formula));
            x->writeTextElement(QStringLiteral("v"), xlsxNumber(sheet.valueAt(at.first, at.second).value_or(0)));
            break;
        }
        }
        x->writeEndElement();
    }
    if (openRow != 0)
        x->writeEndElement();
    x->writeEndElement(); // sheetData

    x->writeEmptyElement(QStringLiteral("pageMargins"));
    x->writeAttribute(QStringLiteral("left"), QStringLiteral("0.7"));
    x->writeAttribute(QStringLiteral("right"), QStringLiteral("0.7"));
    x->writeAttribute(QStringLiteral("top"), QStringLiteral("0.75"));
    x->writeAttribute(QStringLiteral("bottom"), QStringLiteral("0.75"));
    x->writeAttribute(QStringLiteral("header"), QStringLiteral("0.3"));
    x->writeAttribute(QStringLiteral("footer"), QStringLiteral("0.3"));
    x->writeEndElement();
    return x.done();
}

// A sheet name the spreadsheet accepts: at most 31 characters, none of []:*?/\, not
// starting or ending with an apostrophe, unique without regard to case.
bool acceptableName(const QString& name, const QSet<QString>& taken)
{
    if (name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    for (const QChar c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            return false;
    return !taken.contains(name.toUpper());
}

QByteArray relationships(const std::vector<std::pair<QString, QString>>& targets) // (type, target)
{
    Xml x;
    x->writeStartElement(QStringLiteral("Relationships"));
    x->writeDefaultNamespace(QString::fromLatin1(PackageRelNs));
    int id = 0;
    for (const auto& [type, target] : targets) {
        x->writeEmptyElement(QStringLiteral("Relationship"));
        x->writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(++id));
        x->writeAttribute(QStringLiteral("Type"), type);
        x->writeAttribute(QStringLiteral("Target"), target);
    }
    x->writeEndElement();
    return x.done();
}

} // namespace

QString writeXlsx(const std::vector<SheetModel>& sheets, const QString& path)
{
    QString problem;
    Styles styles;
    SharedStrings strings;
    std::vector<std::pair<QString, QByteArray>> written; // (name, xml)
    QSet<QString> taken;
    for (const SheetModel& sheet : sheets) {
        QString name = sheet.name().left(31);
        if (name.isEmpty())
            name = QStringLiteral("Sheet%1").arg(written.size() + 1);
        if (!acceptableName(name, taken)) {
            problem = QStringLiteral("sheet %1").arg(sheet.name());
            continue;
        }
        taken.insert(name.toUpper());
        written.emplace_back(name, sheetXml(sheet, written.empty(), styles, strings));
    }

    const QString relBase = QString::fromLatin1(RelNs) + QLatin1Char('/');
    ZipBuilder zip;
    {
        Xml x;
        x->writeStartElement(QStringLiteral("Types"));
        x->writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        x->writeEmptyElement(QStringLiteral("Default"));
        x->writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        x->writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        x->writeEmptyElement(QStringLiteral("Default"));
        x->writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        x->writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        const auto override = [&](const QString& part, const QString& type) {
            x->writeEmptyElement(QStringLiteral("Override"));
            x->writeAttribute(QStringLiteral("PartName"), part);
            x->writeAttribute(QStringLiteral("ContentType"), type);
        };
        override(QStringLiteral("/xl/workbook.xml"),
                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));
        for (size_t i = 0; i < written.size(); ++i)
            override(QStringLiteral("/xl/worksheets/sheet%1.xml").arg(i + 1),
                     QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"));
        override(QStringLiteral("/xl/styles.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"));
        override(QStringLiteral("/xl/sharedStrings.xml"),
                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"));
        x->writeEndElement();
        zip.add(QStringLiteral("[Content_Types].xml"), x.done());
    }
    zip.add(QStringLiteral("_rels/.rels"), relationships({{relBase + QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")}}));
    {
        Xml x;
        x->writeStartElement(QStringLiteral("workbook"));
        x->writeDefaultNamespace(QString::fromLatin1(MainNs));
        x->writeNamespace(QString::fromLatin1(RelNs), QStringLiteral("r"));
        x->writeStartElement(QStringLiteral("bookViews"));
        x->writeEmptyElement(QStringLiteral("workbookView")); // the first sheet is the one shown
        x->writeEndElement();
        x->writeStartElement(QStringLiteral("sheets"));
        for (size_t i = 0; i < written.size(); ++i) {
            x->writeEmptyElement(QStringLiteral("sheet"));
            x->writeAttribute(QStringLiteral("name"), xmlSafe(written[i].first));
            x->writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
            x->writeAttribute(QString::fromLatin1(RelNs), QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
        }
        x->writeEndElement();
        x->writeEmptyElement(QStringLiteral("calcPr"));
        x->writeAttribute(QStringLiteral("calcId"), QStringLiteral("124519"));
        x->writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
        x->writeEndElement();
        zip.add(QStringLiteral("xl/workbook.xml"), x.done());
    }
    {
        std::vector<std::pair<QString, QString>> targets;
        for (size_t i = 0; i < written.size(); ++i)
            targets.emplace_back(relBase + QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet%1.xml").arg(i + 1));
        targets.emplace_back(relBase + QStringLiteral("styles"), QStringLiteral("styles.xml"));
        targets.emplace_back(relBase + QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml"));
        zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"), relationships(targets));
    }
    for (size_t i = 0; i < written.size(); ++i)
        zip.add(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), written[i].second);
    zip.add(QStringLiteral("xl/styles.xml"), styles.xml());
    zip.add(QStringLiteral("xl/sharedStrings.xml"), strings.xml());

    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot create %1").arg(path);
    const QByteArray bytes = zip.finish();
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        out.close();
        return QStringLiteral("cannot write %1").arg(path);
    }
    out.close();
    return problem;
}

} // namespace kta
