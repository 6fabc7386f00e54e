// The page part, header and footer of every page, the centring of the document and the body
// row metrics.

#include "printing/print_job.h"

#include "common/dates.h"
#include "common/failure_guard.h"
#include "common/texts.h"
#include "printing/printing_texts.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kta::print {

namespace {

// Chooses where drawElement looks for the text of an element. Pictures, lines and boxes are drawn
// alike in the three parts; the difference lies in the remaining codes, which the page part
// resolves through pageText, the header as fields of its row, and the footer as fixed text or page
// number.
enum class Part { Page, Header, Footer };

const QString Text = QStringLiteral("TEXT");
const QString Linia = QStringLiteral("LINIA");
const QString Requadre = QStringLiteral("REQUADRE");
const QString Imatge = QStringLiteral("IMATGE");
const QString ImatgeCompe = QStringLiteral("IMATGE COMPE");

// These codes print one line per value found in the database, through drawColumn. The page part
// and the header ask this before looking for a single text; in a footer such a code prints
// nothing.
bool isColumnKeyword(const QString& code)
{
    return code == QLatin1String("ConsultaCompeticio") || code == QLatin1String("ConsultaLloc") ||
           code == QLatin1String("ConsultaDate") || code == QLatin1String("$Llistat Categories") ||
           code == QLatin1String("$Llistat Equips");
}

// A field of a row read by name; nothing for a missing field, Null or the empty text.
std::optional<QString> fieldOf(const std::optional<Row>& row, const QString& name)
{
    if (!row || !row->has(name))
        return std::nullopt;
    const QVariant v = row->value(name);
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QByteArray)
        return std::nullopt; // a picture is no text
    const QString s = v.toString();
    if (s.isEmpty())
        return std::nullopt;
    return s;
}

TextStyle styleOf(const FormatElement& e)
{
    // The order of the values is the order of the fields of TextStyle: font, size, bold, italic,
    // underline.
    return {e.TipusLletre, e.Temany, e.Negreta, e.Cursiva, e.Subrellat};
}

// Fills what every kind of element shares, already moved by the centring. The fields horizontal
// and vertical stay unset because their meaning depends on the kind: a size for pictures, an end
// position for lines and boxes, a width for texts. The caller must set them before drawing.
ElementActual placed(const PrintJob& job, const FormatElement& e)
{
    ElementActual a;
    // With a shift of 5, an element stored at column 20 is drawn at 25. The stored element is not
    // changed, so the same format can be drawn again on the next page.
    a.left = e.ColumnaInicial + job.state.DesplacamentX;
    a.top = e.LiniaInicial + job.state.DesplacamentY;
    a.thickness = e.thickness();
    a.Sombrejat = e.Sombrejat;
    a.style = styleOf(e);
    a.alignment = e.Aliniacio;
    a.Multilinia = e.Multilinia;
    a.colour1 = e.CFont1;
    a.fill = e.CFons1;
    a.shadow = e.CFont2;
    return a;
}

// "$Subdivisio" on score sheets: the entry less the three characters around its third "ª"
// (its second when it has only two).
QString withoutApparatusNumber(const QString& entry)
{
    // The character "ª". Its positions are collected first because the choice depends on how many
    // there are.
    const QChar mark(0x00AA);
    QList<qsizetype> at;
    for (qsizetype i = 0; i < entry.size(); ++i)
        if (entry.at(i) == mark)
            at << i;
    qsizetype pos = -1;
    if (at.size() >= 3)
        pos = at[2];
    else if (at.size() == 2)
        pos = at[1];
    // With fewer than two marks the entry has nothing to remove and is returned whole.
    if (pos < 0)
        return entry;
    // Drops the character before the mark, the mark and the one after it: "1ª SUB 2ª ROT 3ª APA"
    // becomes "1ª SUB 2ª ROT APA".
    const qsizetype from = std::max<qsizetype>(0, pos - 1);
    return entry.left(from) + entry.mid(pos + 2);
}

// The lines of a column element in print order. Competition codes give one line per row of
// "Competicio", empty values included; the two list codes give the distinct categories or clubs of
// the current subdivision and rotation. Without a database there are no lines.
std::vector<QString> columnValues(PrintJob& job, const QString& code)
{
    std::vector<QString> out;
    Database* db = job.sources.data;
    if (!db)
        return out;
    try {
        if (code.startsWith(QLatin1String("Consulta"))) {
            const QString field = code == QLatin1String("ConsultaCompeticio") ? QStringLiteral("Competicio")
                                  : code == QLatin1String("ConsultaLloc")     ? QStringLiteral("Lloc")
                                                                              : QStringLiteral("Data");
            for (const Row& r : db->select(QStringLiteral("SELECT * FROM \"Competicio\" ORDER BY ") +
                                           Database::storedOrder()))
                out.push_back(r.text(field));
            return out;
        }
        const QString field = code == QLatin1String("$Llistat Categories") ? QStringLiteral("Categoria")
                                                                            : QStringLiteral("Club");
        // The field name comes from the two constants above and goes into the statement as a
        // quoted name, since a bound value cannot stand for a column. Rows with "Aparell" 5 or
        // more are left out, the rests among them.
        const QString f = Database::quoted(field);
        // One line per value, its spellings in another letter case taken as the same value.
        const QString sql = QStringLiteral("SELECT MIN(") + f + QStringLiteral(") FROM \"Rot\" WHERE \"Subdivisio\" = ? AND "
                                                                              "\"Rotacio\" = ? AND \"Aparell\" < 5 AND ") +
                            f + QStringLiteral(" IS NOT NULL GROUP BY ") + f + QStringLiteral(" COLLATE UNOCASE ORDER BY MIN(") +
                            f + QStringLiteral(") COLLATE UNOCASE");
        // Both come from the job state, so the printout must have set the current entry before its
        // page part is drawn. The rotation is bound as text and the subdivision as a number, as in
        // the other queries on "Rot".
        const int subdivision = choiceId(job.state.SubdivisioActual);
        const QString rotation = QString::number(choiceId(job.state.RotacioActual));
        for (const Row& r : db->select(sql, {subdivision, rotation}))
            out.push_back(r[0].toString());
    } catch (const DbError&) {
        // A failed query is logged and costs only the lines of this column; the drawing of the
        // page goes on.
        reportFailure(QStringLiteral("columnValues"), FailureReport::LogOnly);
    }
    return out;
}

// The column of a "SUBDIVISIO" element that printed nothing, handed to the rotation after it:
// a "ROTACIO" element sets the mark, and the next text drawn after the mark (the rotation
// itself unless it prints nothing) stands at the kept column; a kept column of 0 moves nothing.
// Both are cleared by that text.
struct ColumnShift {
    // The column as stored in the format, without the centring shift, which place adds.
    double kept = 0;
    bool marked = false;

    // Called just before a text is drawn, and only for texts that do print, since the call uses up
    // the mark. With 40 kept and a dx of 5 the text goes to column 45.
    void place(ElementActual& a, int dx)
    {
        // Without a mark the kept column is left waiting, so texts between the subdivision and the
        // rotation stay where they are.
        if (!marked)
            return;
        if (kept != 0)
            a.left = kept + dx;
        kept = 0;
        marked = false;
    }
};

void drawColumn(PrintJob& job, const FormatElement& e, ColumnShift& shift)
{
    ElementActual a = placed(job, e);
    a.horizontal = e.LiniaFinal;
    double h = 0;
    bool first = true;
    double top = a.top;
    for (const QString& value : columnValues(job, e.NomCamp)) {
        a.top = top;
        a.value = value;
        if (!value.isEmpty()) {
            // The shift is applied to a copy, so the element keeps its own column for the values
            // that follow.
            ElementActual drawn = a;
            shift.place(drawn, job.state.DesplacamentX);
            DIBUIXATEXTICAMPS(job.canvas, drawn);
        }
        if (first) {
            h = job.canvas.textSize(a.style, QStringLiteral("Hola")).height();
            first = false;
        }
        // An empty value draws nothing but still takes its line, which keeps columns over the same
        // rows of "Competicio" level with each other.
        top += h;
    }
    job.state.element = a;
}

// Takes the apparatus counted from 0, as in AparellImpres, which the score sheets set to the
// entry's apparatus less one. Vault has two pictures; the second is used only with the
// "FormatAparells" format and the matching choice. Another number gives an empty name.
QString apparatusPicture(const PrintJob& job, int apparatus)
{
    switch (apparatus) {
    case 0:
        return job.choices.secondVaultDown && job.choices.TipusFormat == QLatin1String("FormatAparells")
                   ? QStringLiteral("potro2.bmp")
                   : QStringLiteral("potro.bmp");
    case 1: return QStringLiteral("Paral.bmp");
    case 2: return QStringLiteral("Barra.bmp");
    case 3: return QStringLiteral("Terra.bmp");
    default: return {};
    }
}

// The text of a page-part element; nothing when it has none.
std::optional<QString> pageText(PrintJob& job, const FormatElement& e, const std::optional<Row>& source)
{
    // The fixed codes are tested first and whatever remains is read as a field of the source row.
    // A field with the same name as a fixed code is therefore never reached.
    const QString& code = e.NomCamp;
    const PrintChoices& c = job.choices;
    if (code == Text)
        return e.hasTitol && !e.Titol.isEmpty() ? std::optional<QString>(e.Titol) : std::nullopt;
    // Today's date and the time of day as the platform writes them.
    if (code == QLatin1String("DATA ACTUAL"))
        return QLocale::system().toString(job.now().date(), QLocale::ShortFormat);
    if (code == QLatin1String("HORA ACTUAL"))
        return platformTimeOfDay(job.now().time());
    // The row stores a number and the page shows its label. Without a row an invalid value is
    // passed, which contestLabel turns into no text.
    if (code == QLatin1String("Concurs")) {
        const QString label = contestLabel(source ? source->value(QStringLiteral("Concurs")) : QVariant(),
                                           job.sources.language);
        return label.isEmpty() ? std::nullopt : std::optional<QString>(label);
    }
    // The codes "1" to "6" are positions in the labels of the print window, counted from one: "3"
    // prints labels[2].
    if (code.size() == 1 && code.at(0) >= QLatin1Char('1') && code.at(0) <= QLatin1Char('6')) {
        const QString& label = c.labels[static_cast<size_t>(code.at(0).digitValue() - 1)];
        return label.isEmpty() ? std::nullopt : std::optional<QString>(label);
    }
    auto some = [](const QString& s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); };
    if (code == QLatin1String("ORDRE"))
        return some(c.ordre);
    if (code == QLatin1String("VALOR"))
        return some(c.valor);
    // A subdivision choice that begins with a parenthesis prints nothing. drawElement makes the
    // same test to keep the column for the rotation, so the two conditions must change together.
    if (code == QLatin1String("SUBDIVISIO"))
        return c.subdivisio.startsWith(QLatin1Char('(')) ? std::nullopt : some(c.subdivisio.toUpper());
    if (code == QLatin1String("ROTACIO"))
        return c.subdivisio.startsWith(QLatin1Char('F')) ? std::nullopt : some(c.rotacio.toUpper());
    if (code == QLatin1String("$Subdivisio")) {
        // A position in the whole list of entries, unselected ones included. It is checked because
        // the state may hold a position this list does not have.
        const int i = job.state.EntradaSeleccio;
        if (i < 0 || i >= c.selectionEntries.size())
            return std::nullopt;
        const QString entry = c.selectionEntries.at(i);
        return some(c.TipusFormat == QLatin1String("FormatLlistatPaper") ? withoutApparatusNumber(entry) : entry);
    }
    if (code == QLatin1String("$HEscalfament"))
        return some(job.state.HoraEscalfament);
    if (code == QLatin1String("$HCompeticio"))
        return some(job.state.HoraCompeticio);
    // A number prints even when it is 0, unlike the texts around it, which disappear when empty.
    if (code == QLatin1String("$nBaixes"))
        return QString::number(job.state.nBaixes);
    if (code == QLatin1String("$LlistatGeneralTitol"))
        return some(c.masterTitle);
    if (code == QLatin1String("$LlistatGeneralOrdre"))
        return some(c.masterOrder);
    if (code == QLatin1String("$LlistatGeneralSelec"))
        return some(c.masterSelection);
    if (code == QLatin1String("$LlistatGeneralSelecNum"))
        return QString::number(c.masterCount);
    return fieldOf(source, code);
}


// Draws one element of any part. Pictures, lines and boxes are handled first and return; the other
// codes end up as a single text, as an apparatus picture or as a column. The element drawn is also
// left in job.state.element.
void drawElement(PrintJob& job, const FormatElement& e, Part part, const std::optional<Row>& source,
                 ColumnShift& shift)
{
    const QString& code = e.NomCamp;
    if (code.isEmpty())
        return;
    ElementActual a = placed(job, e);
    const bool hasApparatus = job.sources.OpcioValorApaAfa > 0;
    // For pictures the two final fields are a height and a width, so the centring shift must not
    // be added to them.
    auto box = [&] {
        a.vertical = e.LiniaFinal;
        a.horizontal = e.ColumnaFinal;
    };
    auto edges = [&] {
        a.vertical = e.LiniaInicial + e.LiniaFinal + job.state.DesplacamentY;
        a.horizontal = e.ColumnaInicial + e.ColumnaFinal + job.state.DesplacamentX;
    };
    if (code == Imatge) {
        box();
        a.value = e.Imatge;
        job.state.element = a;
        DIBUIXAPICTURE(job.canvas, a);
        return;
    }
    if (code == ImatgeCompe) {
        box();
        job.state.element = a;
        DIBUIXAPICTURECOMPE(job.canvas, a, job.sources.pictures);
        return;
    }
    if (code == Linia) {
        edges();
        job.state.element = a;
        DIBUIXALINIA(job.canvas, a);
        return;
    }
    if (code == Requadre) {
        edges();
        job.state.element = a;
        DIBUIXARECUARDRE(job.canvas, a);
        return;
    }
    std::optional<QString> value;
    switch (part) {
    case Part::Page:
        if (code == QLatin1String("IMATGES APARELLS")) {
            box();
            job.state.element = a;
            // Values 0 to 3 have a fixed drawing. For others the picture comes from the job's
            // pictures, and only when an apparatus option is set; otherwise the place stays blank.
            if (job.state.AparellImpres >= 0 && job.state.AparellImpres <= 3) {
                a.value = apparatusPicture(job, job.state.AparellImpres);
                DIBUIXAPICTURE(job.canvas, a);
            } else if (hasApparatus) {
                DIBUIXAPICTUREFOTOGRAFIA(job.canvas, a, job.sources.pictures);
            }
            return;
        }
        if (code == QLatin1String("ApaAfa")) {
            box();
            job.state.element = a;
            if (hasApparatus)
                DIBUIXAPICTUREFOTOGRAFIA(job.canvas, a, job.sources.pictures);
            return;
        }
        if (isColumnKeyword(code)) {
            drawColumn(job, e, shift);
            return;
        }
        // pageText gives no text for this subdivision, so its column is free for the rotation. The
        // column is kept without the shift.
        if (code == QLatin1String("SUBDIVISIO") && job.choices.subdivisio.startsWith(QLatin1Char('(')))
            shift.kept = e.ColumnaInicial;
        // The mark is set before the text is looked up, so the rotation itself moves when it
        // prints. If it prints nothing, the mark passes to the next text drawn.
        if (code == QLatin1String("ROTACIO"))
            shift.marked = true;
        value = pageText(job, e, source);
        break;
    case Part::Header:
        if (isColumnKeyword(code)) {
            drawColumn(job, e, shift);
            return;
        }
        // The header knows only fixed texts and fields of its row. Codes such as "DATA ACTUAL"
        // have no special meaning here and are looked up as field names.
        value = code == Text ? (e.hasTitol && !e.Titol.isEmpty() ? std::optional<QString>(e.Titol) : std::nullopt)
                             : fieldOf(source, code);
        break;
    // A footer prints fixed texts and the page number; other text codes leave value empty and draw
    // nothing.
    case Part::Footer:
        if (code == Text)
            value = e.hasTitol && !e.Titol.isEmpty() ? std::optional<QString>(e.Titol) : std::nullopt;
        else if (code == QLatin1String("NumPagina"))
            value = QString::number(job.state.NumeroPagina);
        break;
    }
    // This test has to come before shift.place: a text that does not print must not use up the
    // mark.
    if (!value || value->isEmpty())
        return;
    a.horizontal = e.LiniaFinal;
    a.value = *value;
    shift.place(a, job.state.DesplacamentX);
    job.state.element = a;
    DIBUIXATEXTICAMPS(job.canvas, a);
}

// Master lists have no competition row, so their page fields come from the row of the own club.
// The reference points into job.sources and holds only while that row is in place.
const std::optional<Row>& pageSource(const PrintJob& job)
{
    return job.choices.tab == PrintTab::MasterLists ? job.sources.ownClub : job.sources.dades;
}

} // namespace

QString contestLabel(const QVariant& concurs, int language)
{
    bool ok = false;
    const int n = concurs.toInt(&ok);
    if (!ok)
        return {};
    // Each numeral carries its leading space, so it is joined directly to the word before it.
    static const char* roman[] = {" I", " II", " III", " IV"};
    const QString contest = Texts::get(printText::Contest, language);
    if (n >= 1 && n <= 4)
        return contest + QLatin1String(roman[n - 1]);
    if (n == 5 || n == 6) {
        const QString modified = Texts::get(printText::Modified, language);
        // Language 3 puts the modifying word before the noun; the other languages put it after.
        const QString words = language == 3 ? modified + QLatin1Char(' ') + contest
                                            : contest + QLatin1Char(' ') + modified;
        return words + QLatin1String(roman[n - 5]);
    }
    if (n == 7)
        return Texts::get(printText::ContestPerCategory, language);
    return {};
}

// Gives the rows of a header or footer that suit the orientation of the page. When the chosen
// format has the other orientation, the whole format is replaced: number 2 of the table on a
// landscape page, number 1 on a portrait one. These two numbers must keep those orientations.
const std::vector<FormatElement>& orientedRows(FormatBook& book, const QString& table, int id, bool landscape)
{
    const auto& rows = book.rows(table, id);
    if (rows.empty())
        return rows;
    // The first row speaks for the whole format, which is why an empty format is returned before
    // this.
    const bool portrait = rows.front().portrait();
    if (portrait && landscape)
        return book.rows(table, 2);
    if (!portrait && !landscape)
        return book.rows(table, 1);
    return rows;
}

// Answers from the stored settings of the format, without a canvas. A format without settings
// counts as portrait.
bool bodyFormatIsLandscape(FormatBook& book, const PrintChoices& choices)
{
    const auto settings = book.settingsRow(choices.TipusFormat, choiceId(choices.body));
    return settings && !settings->portrait();
}

// Draws everything on a page except its body. The page part comes first, then header and footer,
// so later parts lie over earlier ones. Master lists have neither header nor footer, and their
// page number does not advance.
void FORMATDOCUMENT(PrintJob& job)
{
    job.state.HiHaPagines = true;
    const std::optional<Row>& source = pageSource(job);
    // Each part has a shift of its own, so a column kept in the page part cannot move a text of
    // the header.
    ColumnShift shift;
    for (const FormatElement& e : job.formats.rows(job.choices.TipusFormat, choiceId(job.choices.body)))
        drawElement(job, e, Part::Page, source, shift);
    if (job.choices.tab != PrintTab::MasterLists) {
        FORMATENCAPÇALAMENT(job);
        // Raised just before the footer, which prints it: a counter at 0 gives page 1.
        ++job.state.NumeroPagina;
        FORMATPEUDEPAGINA(job);
    }
    ++job.state.pagesDrawn;
    // The listener is optional. It gets the count of pages drawn, which unlike NumeroPagina also
    // advances for master lists.
    if (job.onPage)
        job.onPage(job.state.pagesDrawn);
}

// Choice 0 means a page without header. The fields come from the competition row, and the format
// follows the orientation of the canvas, as the centring assumes when it measures it.
void FORMATENCAPÇALAMENT(PrintJob& job)
{
    const int id = choiceId(job.choices.header);
    if (id == 0)
        return;
    ColumnShift shift;
    for (const FormatElement& e : orientedRows(job.formats, QStringLiteral("FormatCap"), id, job.canvas.landscape()))
        drawElement(job, e, Part::Header, job.sources.dades, shift);
}

// Works like the header, with the formats of "FormatPeu"; choice 0 leaves the page without a
// footer. NumeroPagina must already hold the number of this page.
void FORMATPEUDEPAGINA(PrintJob& job)
{
    const int id = choiceId(job.choices.footer);
    if (id == 0)
        return;
    ColumnShift shift;
    for (const FormatElement& e : orientedRows(job.formats, QStringLiteral("FormatPeu"), id, job.canvas.landscape()))
        drawElement(job, e, Part::Footer, job.sources.dades, shift);
}

// ------------------------------------------------------------------ centring

void CENTRARDOCUMENT(PrintJob& job)
{
    // Finds the smallest rectangle around the page part, header and footer and moves it towards
    // the middle of the printable area. The result is the shift that placed adds to every element,
    // so this has to run before the first page is drawn.
    PrintJobState& st = job.state;
    // Cleared first, so that each early return below leaves a document without shift.
    st.DesplacamentX = 0;
    st.DesplacamentY = 0;
    st.AlcadaPagina = static_cast<int>(std::trunc(job.canvas.printableHeight()));
    st.AmpladaPagina = static_cast<int>(std::trunc(job.canvas.printableWidth()));

    // The limits start inverted, so the first element measured replaces them. With no elements,
    // left plus right equals the page width and top plus bottom its height, and both shifts come
    // out as 0.
    long top = st.AlcadaPagina, left = st.AmpladaPagina, bottom = 0, right = 0;
    auto measure = [&](const std::vector<FormatElement>& rows) {
        for (const FormatElement& e : rows) {
            const long li = static_cast<long>(std::trunc(e.LiniaInicial));
            const long lf = static_cast<long>(std::trunc(e.LiniaFinal));
            const long ci = static_cast<long>(std::trunc(e.ColumnaInicial));
            const long cf = static_cast<long>(std::trunc(e.ColumnaFinal));
            // A text keeps the width of its box in LiniaFinal and its height is not stored: it
            // counts with its top. A vertical line keeps its length there: it counts to its end.
            const bool verticalLine = e.NomCamp == Linia && e.Sombrejat;
            if (li + lf > bottom) {
                if (cf != 0 || verticalLine)
                    bottom = li + lf;
                else if (li > bottom)
                    bottom = li;
            }
            top = std::min(top, li);
            left = std::min(left, ci);
            right = std::max(right, ci + cf);
        }
    };
    const QString page = job.choices.TipusFormat;
    const int body = choiceId(job.choices.body);
    // A format that cannot be read stops the centring: the job prints without it.
    if (!job.formats.readable(page, body))
        return;
    measure(job.formats.rows(page, body));
    // Master lists print no header or footer, so measuring them would shift the page for something
    // that is not there.
    if (job.choices.tab != PrintTab::MasterLists) {
        const bool landscape = job.canvas.landscape();
        for (const auto& [table, choice] : {std::pair{QStringLiteral("FormatCap"), job.choices.header},
                                            std::pair{QStringLiteral("FormatPeu"), job.choices.footer}}) {
            const int id = choiceId(choice);
            if (id <= 0)
                continue;
            // A chosen header or footer that is missing or unreadable ends the centring, and the
            // shifts stay 0.
            if (!job.formats.readable(table, id) || job.formats.rows(table, id).empty())
                return;
            // Measured in the same orientation in which it will be drawn; other rows would give
            // other limits.
            measure(orientedRows(job.formats, table, id, landscape));
        }
    }

    const long W = st.AmpladaPagina, H = st.AlcadaPagina;
    // The sum compares the two margins: it equals the width when left and right margins match. On
    // a width of 210, left 10 and right 180 give 190 and a shift of 10, which makes both margins
    // 20.
    const long u = left + right;
    int dx = 0;
    if (u < W)
        dx = static_cast<int>((W - u) / 2);
    else if (u > W)
        dx = left < 1 ? 0 : -static_cast<int>(std::min(u - W, left));
    const long v = top + bottom;
    int dy = 0;
    if (v < H)
        dy = static_cast<int>(std::nearbyint((H - v) / 2.0)); // a half goes to the even number
    else if (v > H)
        dy = top < 1 ? 0 : -static_cast<int>(std::min(v - H, top));
    st.DesplacamentX = dx;
    // Downward movement stops at 15, so a short page stays near the top. On a height of 297, top
    // 10 and bottom 200 would give 44 and are held to 15. Upward movement has no such limit.
    st.DesplacamentY = std::min(dy, 15);
}

// ------------------------------------------------------------------ row metrics

void CALCULARMARGESALTDELINIA(PrintJob& job)
{
    // Works out the height of a body row and the left and right limits of the body, by going
    // through the elements of the body format. Limits are in the coordinates of the format,
    // without the centring shift. CALCULARMARGESALTDELINIAAGRUPAT continues from these values, so
    // this one runs first.
    PrintJobState& st = job.state;
    TextStyle style{st.LletraCos, st.TemanyCos, false, false, false};
    // Starting values for a minimum and a maximum; they remain when the format has no rows.
    st.BandaEsquerra = 10000;
    st.BandaDreta = 0;
    const auto& rows = job.formats.rows(job.choices.TipusCos, choiceId(job.choices.body));
    if (rows.empty())
        return;
    // Measures in whatever style holds at the moment of the call, so its place before or after
    // setStyle changes the result.
    auto hola = [&] { return job.canvas.textSize(style, QStringLiteral("Hola")).height(); };
    auto setStyle = [&](const FormatElement& e) {
        style.bold = e.Negreta;
        style.italic = e.Cursiva;
        style.underline = e.Subrellat;
    };
    // This body takes its height from its first element alone: the text height plus the line at
    // which it starts. The limits keep their starting values.
    if (job.choices.TipusCos == QLatin1String("CosLlistatPas")) {
        setStyle(rows.front());
        st.AlcadaFila = hola() + rows.front().LiniaInicial;
        return;
    }
    const bool teams = job.choices.TipusFormat == QLatin1String("FormatEquips");
    st.AlcadaFila = rows.front().LiniaInicial;
    st.DaltCos = rows.front().LiniaInicial;
    // The bottom of the lowest text line and the top of the highest one: a row whose text
    // starts a few millimetres below its top gets the same space below its last line.
    double textBottom = 0;
    std::optional<double> textTop;
    for (const FormatElement& e : rows) {
        // In the teams format the grouped elements close the list and belong to the other
        // function; the row is measured up to the first of them.
        if (teams && (e.EsAgrupat || !e.readable))
            break;
        const QString& code = e.NomCamp;
        if (code == Imatge || code == Requadre || code == QLatin1String("$FOTOGRAFIA") ||
            code == QLatin1String("$Flags")) {
            st.AlcadaFila = std::max(st.AlcadaFila, e.LiniaFinal);
        } else if (code == Linia) {
            // A vertical line counts with its length, a horizontal one with the line it stands on.
            st.AlcadaFila = std::max(st.AlcadaFila, e.Sombrejat ? e.LiniaFinal : e.LiniaInicial);
        } else {
            // Still in the style of the text before, or plain for the first one; the style of this
            // element is set below and measured as h2.
            const double h = hola();
            if (e.LiniaInicial > textBottom)
                textBottom = e.LiniaInicial + std::trunc(h);
            if (!textTop || e.LiniaInicial < *textTop)
                textTop = e.LiniaInicial;
            if (e.LiniaInicial > st.AlcadaFila)
                st.AlcadaFila = e.LiniaInicial + h;
            setStyle(e);
            const double h2 = hola();
            if (h2 > st.AlcadaFila)
                st.AlcadaFila = h2;
        }
        st.BandaEsquerra = std::min(st.BandaEsquerra, e.ColumnaInicial);
        const double right = e.ColumnaInicial + e.ColumnaFinal + (code == Linia && e.Sombrejat ? e.LiniaFinal : 0);
        st.BandaDreta = std::max(st.BandaDreta, right);
    }
    if (textBottom >= st.AlcadaFila)
        st.AlcadaFila = textTop.value_or(0) + textBottom;
}

void CALCULARMARGESALTDELINIAAGRUPAT(PrintJob& job)
{
    // Measures the grouped rows of the body, which stand under the ordinary row. It needs
    // AlcadaFila and the two limits already worked out, and may widen those limits.
    PrintJobState& st = job.state;
    TextStyle style{st.LletraCos, st.TemanyCos, false, false, false};
    // Stays 0 for a format without grouped elements.
    st.AlcadaAgrupat = 0;
    const auto grouped = job.formats.groupedRows(job.choices.TipusCos, choiceId(job.choices.body));
    if (grouped.empty())
        return;
    const double gap = std::max(0.0, grouped.front().LiniaInicial - st.AlcadaFila);
    for (const FormatElement& e : grouped) {
        const QString& code = e.NomCamp;
        if (code == Imatge || code == Requadre || code == QLatin1String("$FOTOGRAFIA")) {
            st.AlcadaAgrupat = std::max(st.AlcadaAgrupat, e.LiniaFinal);
        } else if (code == Linia) {
            st.AlcadaAgrupat = std::max(st.AlcadaAgrupat, e.Sombrejat ? e.LiniaFinal : e.LiniaInicial);
        } else {
            style.bold = e.Negreta;
            style.italic = e.Cursiva;
            style.underline = e.Subrellat;
            st.AlcadaAgrupat = std::max(st.AlcadaAgrupat, job.canvas.textSize(style, QStringLiteral("Hola")).height());
        }
        st.BandaEsquerra = std::min(st.BandaEsquerra, e.ColumnaInicial);
        const double right = e.ColumnaInicial + e.ColumnaFinal + (code == Linia && e.Sombrejat ? e.LiniaFinal : 0);
        st.BandaDreta = std::max(st.BandaDreta, right);
    }
    st.AlcadaAgrupat += gap;
}

} // namespace kta::print
