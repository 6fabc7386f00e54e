#pragma once
// A competition (or query) file in the test's folder, and a reader of written workbooks:
// an .xlsx is a zip of XML parts, read back here through the unzip tool.

#include "../ranking/ranking_fixture.h"
#include "export/sheet_model.h"
#include "export/sheets.h"

#include <QMap>
#include <QProcess>
#include <QXmlStreamReader>

namespace kta::test {

// A cell of a model as the tests compare it: numbers as "n:<value>", texts as "t:<text>",
// formulas as "f:<formula>", dates as "d:<yyyy-MM-dd>", "" for no cell.
inline QString shown(const SheetModel& s, int row, int column)
{
    const Cell* c = s.cell(row, column);
    if (!c)
        return {};
    switch (c->kind) {
    case Cell::Kind::Number: return QStringLiteral("n:") + QString::number(c->number);
    case Cell::Kind::Text: return QStringLiteral("t:") + c->text;
    case Cell::Kind::Formula: return QStringLiteral("f:") + c->text;
    case Cell::Kind::Date: return QStringLiteral("d:") + c->date.toString(Qt::ISODate);
    }
    return {};
}

// The cells of a column from row `from` to row `to`, as shown().
inline QStringList columnOf(const SheetModel& s, int column, int from, int to)
{
    QStringList out;
    for (int r = from; r <= to; ++r)
        out << shown(s, r, column);
    return out;
}

inline bool haveUnzip()
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-v")});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

inline QByteArray zipEntry(const QString& file, const QString& entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

// One written cell: its type attribute, value, formula and style index.
struct XlsxCell {
    QString type, value, formula;
    int style = 0;
};

struct XlsxSheet {
    QMap<QString, XlsxCell> cells; // by reference, "B1"
    QString text(const QString& ref, const QStringList& shared) const
    {
        const XlsxCell c = cells.value(ref);
        if (c.type == QLatin1String("s"))
            return shared.value(c.value.toInt());
        if (c.type == QLatin1String("inlineStr") || c.type == QLatin1String("str"))
            return c.value;
        return c.value;
    }
};

inline QStringList sharedStrings(const QString& file)
{
    QStringList out;
    QXmlStreamReader x(zipEntry(file, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inSi = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("si")) {
            inSi = true;
            current.clear();
        } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
            current += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
            out << current;
            inSi = false;
        }
    }
    return out;
}

inline XlsxSheet readSheet(const QString& file, int number)
{
    XlsxSheet out;
    QXmlStreamReader x(zipEntry(file, QStringLiteral("xl/worksheets/sheet%1.xml").arg(number)));
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            XlsxCell c;
            c.type = x.attributes().value(QLatin1String("t")).toString();
            c.style = x.attributes().value(QLatin1String("s")).toInt();
            out.cells.insert(ref, c);
        } else if (x.name() == QLatin1String("v")) {
            out.cells[ref].value = x.readElementText();
        } else if (x.name() == QLatin1String("f")) {
            out.cells[ref].formula = x.readElementText();
        }
    }
    return out;
}

// The sheet names of a workbook in their order.
inline QStringList sheetNames(const QString& file)
{
    QStringList out;
    QXmlStreamReader x(zipEntry(file, QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("sheet"))
            out << x.attributes().value(QLatin1String("name")).toString();
    }
    return out;
}

// The number format of a cell style of a workbook ("0.000", "dd/mm/yyyy"); "" for the general
// format.
inline QString numberFormatOf(const QString& file, int style)
{
    QMap<int, QString> formats;
    QList<int> xfs;
    QXmlStreamReader x(zipEntry(file, QStringLiteral("xl/styles.xml")));
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
            formats.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                           x.attributes().value(QLatin1String("formatCode")).toString());
        else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
            xfs << x.attributes().value(QLatin1String("numFmtId")).toInt();
    }
    const int id = xfs.value(style);
    if (id == 2)
        return QStringLiteral("0.00");
    return formats.value(id);
}

class ExportFixture : public RankingFixture {
protected:
    void title(const QString& titol, const QString& lloc, const QString& data)
    {
        db->exec(QStringLiteral("UPDATE Dades SET Titol = ?, Lloc = ?, Data = ?"), {titol, lloc, data});
    }
    SheetOptions options(int language = 1) const
    {
        SheetOptions o;
        o.language = language;
        return o;
    }
};

} // namespace kta::test
