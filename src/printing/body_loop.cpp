/*
 * Lays out records as the rows of a printed page body, in millimetres. Control runs from
 * printRecords or a list's own loop: open reads the format, firstPage draws the page part, then
 * row takes one record at a time and breaks the page itself when the record would not fit. The
 * place on the page is held twice, as the count FilesPagina in the job state and as rowOffset_
 * here, and the two must move together. drawElements turns a record into texts, lines, frames and
 * pictures, asking a BodyValue function for the field values.
 */
#include "printing/body_loop.h"

#include <QDate>
#include <QRectF>
#include <algorithm>

namespace kta::print {

QString printedFieldText(const QString& field, const QString& stored)
{
    // Birth dates are kept as "yyyy-mm-dd" and printed day first, as every window shows them.
    if (field.compare(QLatin1String("Dataneix"), Qt::CaseInsensitive) == 0 && stored.size() >= 10 &&
        stored.at(4) == QLatin1Char('-')) {
        // The first ten characters hold the date, so "2009-03-14 00:00:00" gives "14/03/2009". An
        // impossible date such as "2009-02-30" falls through and is returned as stored.
        const QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
        if (d.isValid())
            return d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return stored;
}

std::optional<QString> storedField(const Row& record, const QString& name)
{
    if (name.isEmpty() || !record.has(name))
        return std::nullopt;
    const QVariant v = record.value(name);
    if (v.isNull() || v.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    const QString s = v.toString();
    return s.isEmpty() ? std::nullopt : std::optional<QString>(printedFieldText(name, s));
}

// The returned function keeps a reference to the record, so the record must outlive it.
BodyValue recordValues(const Row& record)
{
    return [&record](const FormatElement& e) {
        return storedField(record, e.NomCamp == QLatin1String("$Flags") ? QStringLiteral("Fed") : e.NomCamp);
    };
}

BodyLoop::BodyLoop(PrintJob& job) : job_(job) {}

bool BodyLoop::open()
{
    const int id = choiceId(job_.choices.body);
    const auto settings = job_.formats.settingsRow(job_.choices.TipusFormat, id);
    if (!settings)
        return false;
    rowsPerPage_ = settings->TotalLinies;
    originLine_ = settings->LiniaInicial;
    originColumn_ = settings->ColumnaInicial;
    // drawElements builds the style of each text from these two, so they must be set before the
    // first row is drawn.
    job_.state.LletraCos = settings->TipusLletre;
    job_.state.TemanyCos = settings->Temany;
    bands_ = settings->Multilinia;
    text1_ = settings->CFont1;
    fill1_ = settings->CFons1;
    if (bands_) {
        text2_ = settings->CFont2;
        fill2_ = settings->CFons2;
    }
    nextBand_ = 1;
    elements_ = job_.formats.rows(job_.choices.TipusCos, id);
    CALCULARMARGESALTDELINIA(job_);
    return true;
}

void BodyLoop::firstPage(bool newPageFirst)
{
    if (newPageFirst)
        job_.canvas.newPage();
    FORMATDOCUMENT(job_);
    // row() counts before it draws: starting from 0, the first record takes place 1.
    job_.state.FilesPagina = 0;
    rowOffset_ = 0;
    nextBand_ = 1;
    banded_.clear();
}

void BodyLoop::nextEntryPage()
{
    job_.canvas.newPage();
    FORMATDOCUMENT(job_);
    job_.state.FilesPagina = 0;
    rowOffset_ = 0;
    // The marked places belong to the page just left. nextBand_ stays as it is, so after a last
    // band of pair 1 the new page opens with pair 2.
    banded_.clear();
}

// One millimetre is kept free at the bottom. With the origin at 40, an offset of 240, a height of
// 6, no centring and 287 printable, 286 < 286 is false and the block does not fit.
bool BodyLoop::fitsAt(double offset, double height) const
{
    const double printable = job_.canvas.printableHeight();
    // With an unreadable height nothing fits, so row() then begins a new page for each record.
    if (printable <= 0)
        return false;
    // The centring offset counts: a document moved down must still end above the bottom.
    return originLine_ + offset + height + job_.state.DesplacamentY < printable - 1;
}

void BodyLoop::breakPage()
{
    job_.canvas.newPage();
    FORMATDOCUMENT(job_);
    // Not 0 as in firstPage: row() has already counted the record that caused the break, and that
    // record becomes the first of the new page.
    job_.state.FilesPagina = 1;
    rowOffset_ = 0;
    nextBand_ = 1;
    banded_.clear();
}

// Goes back one place. With rows of 6, taking back the third row turns count 3 and offset 18 into
// 2 and 12, and the next row counts 3 again and draws at 12. banded_ is kept, so its band is not
// painted twice.
void BodyLoop::takeBack()
{
    if (job_.state.FilesPagina > 0)
        --job_.state.FilesPagina;
    rowOffset_ = rowStart_;
}

// banded_ and nextBand_ are kept on purpose: the rows of the next list find their places banded
// and do not paint over the list beside them.
void BodyLoop::restartRows()
{
    job_.state.FilesPagina = 0;
    rowOffset_ = 0;
}

void BodyLoop::holdRow()
{
    job_.state.FilesPagina = 1;
    rowOffset_ = 0;
}

bool BodyLoop::row(const BodyValue& value, const BodyAdjust& adjust, const BodyAfter& after,
                   const BodyFilter& draws)
{
    PrintJobState& st = job_.state;
    ++st.FilesPagina;
    // The height test uses the offset before this row, the count test includes it: with 30 rows
    // per page, the 31st starts a new page.
    if (!fits(st.AlcadaFila) || st.FilesPagina > rowsPerPage_)
        breakPage();
    rowStart_ = rowOffset_;
    qint64 textColour = text1_;
    const double rowTop = originLine_ + rowOffset_;
    if (bands_) {
        // Places start at 1, so entry 0 of banded_ stays unused; a 0 in the others means no band
        // yet.
        const auto place = static_cast<size_t>(std::max(st.FilesPagina, 0));
        if (place < banded_.size() && banded_[place] != 0) {
            // The place has its band already: drawing it again would hide what is printed there.
            textColour = banded_[place] == 1 ? text1_ : text2_;
        } else {
            const bool first = nextBand_ == 1;
            textColour = first ? text1_ : text2_;
            // Edges left at their start values (10000 and 0) give a band across the whole page.
            const QRectF band = QRectF(QPointF(st.BandaEsquerra + st.DesplacamentX, rowTop + st.DesplacamentY + 0.2),
                                       QPointF(st.BandaDreta + st.DesplacamentX, rowTop + st.DesplacamentY + st.AlcadaFila))
                                    .normalized();
            // The band goes down before the texts of the row, which it would otherwise cover.
            job_.canvas.fillRect(printColour(first ? fill1_ : fill2_), band);
            nextBand_ = first ? 2 : 1;
            if (banded_.size() <= place)
                banded_.resize(place + 1, 0);
            banded_[place] = first ? 1 : 2;
        }
    }
    if (elements_.empty())
        return false;
    drawElements(elements_, rowTop, value, adjust, after, draws, textColour);
    // Worked out from the count, not added to the old offset, so a value given to setRowOffset
    // lasts only until the next row.
    rowOffset_ = st.FilesPagina * st.AlcadaFila;
    return true;
}

// Leaves nextBand_ and banded_ alone: the caller keeps track of the pairs. A pair other than 2
// takes the first colour.
void BodyLoop::fillBand(int pair, double height)
{
    if (!bands_)
        return;
    const PrintJobState& st = job_.state;
    const double top = originLine_ + rowOffset_ + st.DesplacamentY;
    job_.canvas.fillRect(printColour(pair == 2 ? fill2_ : fill1_),
                         QRectF(QPointF(st.BandaEsquerra + st.DesplacamentX, top + 0.2),
                                QPointF(st.BandaDreta + st.DesplacamentX, top + height)));
}

void BodyLoop::drawElements(const std::vector<FormatElement>& elements, double rowTop, const BodyValue& value,
                            const BodyAdjust& adjust, const BodyAfter& after, const BodyFilter& draws,
                            qint64 textColour)
{
    PrintJobState& st = job_.state;
    const double dx = st.DesplacamentX, dy = st.DesplacamentY;
    for (const FormatElement& e : elements) {
        const QString& code = e.NomCamp;
        // An element skipped here does not reach the after callback either.
        if (code.isEmpty() || (draws && !draws(e)))
            continue;
        ElementActual a;
        a.top = rowTop + e.LiniaInicial + dy;
        a.left = originColumn_ + e.ColumnaInicial + dx;
        a.thickness = e.thickness();
        a.Sombrejat = e.Sombrejat;
        a.colour1 = e.CFont1;
        a.fill = e.CFons1;
        a.shadow = e.CFont2;
        if (code == QLatin1String("$Flags") || code == QLatin1String("IMATGE")) {
            // For pictures these two are passed on as stored, without origin or offset, while for
            // lines and frames they become the end position on the page.
            a.vertical = e.LiniaFinal;
            a.horizontal = e.ColumnaFinal;
            if (code == QLatin1String("IMATGE")) {
                a.value = e.Imatge;
            } else {
                const auto fed = value ? value(e) : std::nullopt;
                if (!fed)
                    continue;
                a.value = BUSCARBANDERES(*fed);
                if (a.value.isEmpty())
                    continue;
            }
            st.element = a;
            DIBUIXAPICTURE(job_.canvas, a);
            continue;
        }
        if (code == QLatin1String("LINIA")) {
            a.vertical = rowTop + e.LiniaInicial + e.LiniaFinal + dy;
            a.horizontal = originColumn_ + e.ColumnaInicial + e.ColumnaFinal + dx;
            st.element = a;
            DIBUIXALINIA(job_.canvas, a);
            continue;
        }
        if (code == QLatin1String("REQUADRE")) {
            // Unlike the other elements, a frame ignores the body's origin column. With an origin
            // of 10, a column of 5 and a width of 50, a line runs from 15 to 65 and a frame from 5
            // to 55.
            a.left = e.ColumnaInicial + dx;
            a.horizontal = e.ColumnaInicial + e.ColumnaFinal + dx;
            a.vertical = a.top + e.LiniaFinal;
            st.element = a;
            DIBUIXARECUARDRE(job_.canvas, a);
            continue;
        }
        std::optional<QString> text;
        if (code == QLatin1String("TEXT"))
            text = e.hasTitol && !e.Titol.isEmpty() ? std::optional<QString>(e.Titol) : std::nullopt;
        else if (value)
            text = value(e);
        a.horizontal = e.LiniaFinal;
        a.style = {st.LletraCos, st.TemanyCos, e.Negreta, e.Cursiva, e.Subrellat};
        a.alignment = e.Aliniacio;
        a.Multilinia = e.Multilinia;
        // Replaces the element's own colour set above: texts follow the colour of their row.
        a.colour1 = textColour;
        if (text && !text->isEmpty()) {
            a.value = *text;
            if (adjust)
                adjust(e, a);
            // Tested again because adjust may have emptied the value to suppress the text.
            if (!a.value.isEmpty()) {
                st.element = a;
                DIBUIXATEXTICAMPS(job_.canvas, a);
            }
        }
        if (after)
            after(e, a);
    }
}

int printRecords(PrintJob& job, const std::vector<Row>& records, const BodyValue& custom, bool newPageFirst)
{
    if (records.empty())
        return 0;
    BodyLoop loop(job);
    if (!loop.open())
        return 0;
    loop.firstPage(newPageFirst);
    int drawn = 0;
    for (const Row& record : records) {
        const BodyValue fields = recordValues(record);
        // A custom value wins even when it is an empty string, which draws nothing; only a missing
        // one falls back to the record's field.
        const BodyValue value = custom ? BodyValue([&](const FormatElement& e) {
            const auto v = custom(e);
            return v ? v : fields(e);
        })
                                       : fields;
        if (!loop.row(value))
            break;
        ++drawn;
    }
    return drawn;
}

} // namespace kta::print
