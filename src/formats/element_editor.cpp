/*
 * Loads one element of a print format from its table row, or prepares a new one, and writes the
 * edited values back. Whether idAuto_ holds a value decides both ways: defaults or a read row in
 * load(), INSERT or UPDATE in save(). The label is turned into a code and the code into a Family,
 * which decides what is checked and which columns are written. storedCode_, set by load(), is the
 * code to fall back on when a label matches none. A successful save leaves its colours in
 * colours_, from which load() starts a new element.
 */
#include "formats/element_editor.h"

#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/score.h"
#include "common/texts.h"
#include "formats/formats_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace kta::formats {

namespace {

QString t(int n) { return Texts::get(n); }
QString title() { return t(formatText::Control) + QLatin1Char(' ') + t(formatText::Format); }

// NULL and empty text both mean that no colour was stored; a stored 0 is a real colour and is
// returned as 0.
qint64 colourOr(const QVariant& v, qint64 empty)
{
    if (v.isNull() || v.toString().isEmpty())
        return empty;
    return v.toLongLong();
}

bool textFamily(Family f) { return f == Family::UserText || f == Family::DataField || f == Family::FullTimetable; }

// A size box's text: a whole or decimal number other than 0, nothing else.
std::optional<double> sizeRead(const QString& text)
{
    // No sign is allowed, and digits must stand on both sides of a separator: "12" and " 9,5 "
    // pass, "-3", ",5" and "12pt" do not.
    static const QRegularExpression form(QStringLiteral("^\\s*\\d+([.,]\\d+)?\\s*$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const double v = sizeValue(text);
    // The pattern lets "0" through, so zero has to be turned away here.
    return v > 0 ? std::optional<double>(v) : std::nullopt;
}

} // namespace

// codeOf() recognises the full timetable by comparing a label with exactly this text, so the
// words, their upper case and the single spaces must stay the same wherever the label is shown.
QString fullTimetableLabel(int language)
{
    return Texts::get(formatText::Schedule, language).toUpper() + QLatin1Char(' ') +
           Texts::get(formatText::Complete, language).toUpper() + QLatin1Char(' ') +
           Texts::get(formatText::Contest, language).toUpper();
}

std::optional<double> millimetreRead(const QString& text)
{
    // The whole number is optional, so a blank box matches. "12", "12," and ",5" pass too; "-1",
    // "." and "1.2.3" do not.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+([.,]\\d*)?|[.,]\\d+)?\\s*$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // A cleared box counts as 0 mm, while mistyped text gives nothing, so save() can tell the two
    // apart.
    if (text.trimmed().isEmpty())
        return 0.0;
    // A number too long to read is no number (it is not taken as 0).
    const auto v = parseScore(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    return v ? std::optional<double>(fromMilli(*v)) : std::nullopt;
}

// Gives the absolute path of a stored picture, or an empty text when nothing is stored or no such
// file exists; a folder does not count. Backslashes are turned first, so "img\logo.png" is looked
// up as img/logo.png under the program folder. An absolute stored path ignores that folder.
QString pictureFile(const QString& stored, const QString& programFolder)
{
    if (stored.trimmed().isEmpty())
        return {};
    const QString path = QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo file(QDir(programFolder), path);
    return file.isFile() ? file.absoluteFilePath() : QString();
}

// The font to select is Arial for a new element or a blank stored name, otherwise the stored one.
// Case is ignored: with {Courier, arial} a new element gets index 1. A font the printer lacks is
// put first and index stays 0, so stored "Foo" gives {Foo, Courier, arial} and the element keeps
// its font.
FontChoice fontChoice(const QStringList& printerFonts, const QString& stored, bool adding)
{
    FontChoice c{printerFonts, 0};
    const QString wanted = adding || stored.trimmed().isEmpty() ? QStringLiteral("Arial") : stored;
    const auto found = std::find_if(c.fonts.cbegin(), c.fonts.cend(), [&](const QString& f) {
        return f.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (found != c.fonts.cend()) {
        c.index = static_cast<int>(found - c.fonts.cbegin());
        return c;
    }
    c.fonts.prepend(wanted);
    return c;
}

// The comparison is exact, case included. A code outside the table, the empty one among them, is a
// data field.
Family familyOfCode(const QString& code)
{
    static const std::pair<const char*, Family> families[] = {
        {"TEXT", Family::UserText},       {"IMATGE", Family::Picture},        {"IMATGE COMPE", Family::OwnLogo},
        {"$FOTOGRAFIA", Family::RecordPhoto}, {"IMATGES APARELLS", Family::ApparatusPictures},
        {"ApaAfa", Family::ExtraApparatus}, {"$Flags", Family::Flags},       {"$FlagsTer", Family::Flags},
        {"LINIA", Family::Line},          {"REQUADRE", Family::Box},          {"HORARI", Family::FullTimetable}};
    for (const auto& [c, f] : families)
        if (code == QLatin1String(c))
            return f;
    return Family::DataField;
}

ElementEditor::ElementEditor(FormatStore& store, const FormatContext& format, const ElementContext& context, int number,
                             std::optional<qint64> idAuto, DefaultColours& colours, int language)
    : store_(store), format_(format), ctx_(context), number_(number), idAuto_(idAuto), colours_(colours), language_(language)
{
    load();
}

bool ElementEditor::groupedBody() const
{
    return ctx_.bodyTab && (ctx_.listing == QLatin1String("FormatEquips") || ctx_.listing == QLatin1String("FormatJutgesses"));
}

// The timetable label is tried first, then the catalogue, and last the stored code. A timetable
// label stored in another language thus fails the first test but can still come out as HORARI
// through storedCode_.
QString ElementEditor::codeOf(const QString& label) const
{
    if (label == fullTimetableLabel(language_))
        return QStringLiteral("HORARI");
    return codeOnSaving(ctx_, language_, label, storedCode_);
}

Family ElementEditor::family(const QString& label) const { return familyOfCode(codeOf(label)); }

void ElementEditor::load()
{
    ElementValues& v = initial_;
    if (!idAuto_) {
        types_ = OmplirCbTipus(ctx_, language_);
        v.label = types_.value(0);
        // Here 0 means that no default has been set yet, unlike in colourOr(), where a stored 0
        // counts as a colour.
        v.textColour = v.shadowColour = colours_.font != 0 ? colours_.font : WindowTextColour;
        v.fillColour = colours_.fill != 0 ? colours_.fill : 0xFFFFFF;
        return;
    }
    std::vector<Row> rows;
    try {
        rows = store_.database().select(QStringLiteral("SELECT * FROM ") + Database::quoted(ctx_.table) +
                                            QStringLiteral(" WHERE \"IdAuto\" = ?"),
                                        {*idAuto_});
    } catch (const DbError&) {
        // The failure is only logged; rows stays empty and the next check ends the load with no
        // types offered.
        reportFailure(QStringLiteral("ElementEditor::load"), FailureReport::LogOnly);
    }
    if (rows.empty() || !print::isFormatTable(ctx_.table))
        return; // the element is gone: nothing to show
    const Row& r = rows.front();
    // Must be set before codeOf() is called below, which falls back on it.
    storedCode_ = r.text(QStringLiteral("NomCamp"));
    v.label = r.text(QStringLiteral("Tipus"));
    // A contest element labelled with the competition's word keeps its code through its own label.
    if (storedCode_ == QLatin1String("Concurs") && v.label == Texts::get(formatText::Contest, language_))
        v.label = Texts::get(formatText::ContestOfCompetition, language_);
    // An existing element offers only its own label, whereas a new one gets the full list of the
    // context.
    types_ = QStringList{v.label};
    v.LiniaInicial = millimetreText(r.value(QStringLiteral("LiniaInicial")).toDouble());
    v.ColumnaInicial = millimetreText(r.value(QStringLiteral("ColumnaInicial")).toDouble());
    v.LiniaFinal = millimetreText(r.value(QStringLiteral("LiniaFinal")).toDouble());
    v.ColumnaFinal = millimetreText(r.value(QStringLiteral("ColumnaFinal")).toDouble());
    v.shadow = r.value(QStringLiteral("Sombrejat")).toInt() != 0;
    // A row without a code takes its family from its label.
    const Family f = familyOfCode(storedCode_.isEmpty() ? codeOf(v.label) : storedCode_);
    // A line has a single length, edited in LiniaFinal, and its shadow flag tells the direction. A
    // horizontal line stored with LiniaFinal 0 and ColumnaFinal 80 therefore shows 80 in the
    // LiniaFinal box; save() turns it back.
    if (f == Family::Line && !v.shadow)
        v.LiniaFinal = v.ColumnaFinal; // a horizontal line's length
    if (!r.text(QStringLiteral("TipusLletre")).isEmpty())
        v.font = r.text(QStringLiteral("TipusLletre"));
    if (!r.value(QStringLiteral("Temany")).isNull())
        v.size = QString::number(r.value(QStringLiteral("Temany")).toInt());
    v.alignment = r.value(QStringLiteral("Aliniacio")).toInt();
    v.bold = r.value(QStringLiteral("Negreta")).toInt() != 0;
    v.italic = r.value(QStringLiteral("Cursiva")).toInt() != 0;
    v.underline = r.value(QStringLiteral("Subrellat")).toInt() != 0;
    v.wrap = r.value(QStringLiteral("Multilinia")).toInt() != 0;
    v.thickness = r.value(QStringLiteral("GrosLinia")).toInt();
    v.textColour = colourOr(r.value(QStringLiteral("CFont1")), WindowTextColour);
    v.fillColour = colourOr(r.value(QStringLiteral("CFons1")), 0xFFFFFF);
    v.shadowColour = colourOr(r.value(QStringLiteral("CFont2")), WindowTextColour);
    // Titol holds the user's own words for a text and the picture's name for a picture; Tipus
    // keeps the label in both cases.
    if (f == Family::UserText)
        v.text = r.text(QStringLiteral("Titol"));
    // A picture whose file is gone opens without it: a new one must be chosen before saving.
    if (f == Family::Picture && !pictureFile(r.text(QStringLiteral("Imatge")), Paths::programFolder()).isEmpty()) {
        v.picturePath = r.text(QStringLiteral("Imatge"));
        v.pictureName = r.text(QStringLiteral("Titol"));
    }
    // The column may be missing from the table, so it is looked for before it is read.
    v.grouped = r.has(QStringLiteral("EsAgrupat")) && r.value(QStringLiteral("EsAgrupat")).toInt() != 0;
}

// Checks the values, gathers the columns to write as name and value pairs, then runs one
// statement. A refused save returns the number of the message shown; a picture not yet chosen
// returns without any message.
ElementEditor::Saved ElementEditor::save(const ElementValues& v)
{
    const QString table = ctx_.table;
    const Family f = family(v.label);
    if (f == Family::UserText && v.text.isEmpty()) {
        Prompter::current().error(QString(), Texts::get(formatText::NoText, language_));
        return {false, formatText::NoText, 0};
    }
    // All four boxes are read whatever the family, so a mistyped one stops the save even when its
    // column is not written.
    const auto linI = millimetreRead(v.LiniaInicial), colI = millimetreRead(v.ColumnaInicial),
               linF = millimetreRead(v.LiniaFinal), colF = millimetreRead(v.ColumnaFinal);
    // The 0.0 lets the check below pass where no size is needed: families without text, and the
    // sheet's body tab.
    std::optional<double> size = 0.0;
    if (textFamily(f) && !ctx_.bodyTab)
        size = sizeRead(v.size);
    if (!linI || !colI || !linF || !colF || !size) {
        Prompter::current().error(title(), t(formatText::NotANumber));
        return {false, formatText::NotANumber, 0};
    }
    QString titol = v.label;
    if (f == Family::UserText)
        titol = v.text;
    if (f == Family::Picture) {
        if (v.pictureName.isEmpty())
            return {}; // no picture chosen: the user chooses one or cancels
        titol = v.pictureName;
    }
    std::vector<std::pair<QString, QVariant>> fields;
    auto set = [&fields](const char* name, const QVariant& value) { fields.emplace_back(QString::fromLatin1(name), value); };
    const bool hasQueryFlag = store_.database().hasColumn(table, QStringLiteral("EsConsulta"));
    // Only a new row gets its format's number; an UPDATE leaves Id as it is.
    if (!idAuto_) {
        set("Id", number_);
        if (!ctx_.bodyTab) {
            // The format's name, paper position and default flag are repeated on its rows, so a
            // new element copies them from the format's earliest row. In a format with no rows yet
            // they are not written.
            const auto first = store_.database().select(QStringLiteral("SELECT \"Nom\", \"PosicioPaper\", \"Predeterminat\" FROM ") +
                                                            Database::quoted(table) +
                                                            QStringLiteral(" WHERE \"Id\" = ? ORDER BY \"IdAuto\" LIMIT 1"),
                                                        {number_});
            if (!first.empty()) {
                set("Nom", first.front()[0]);
                set("PosicioPaper", first.front()[1]);
                set("Predeterminat", first.front()[2].toInt() != 0 ? 1 : 0);
            }
        }
    }
    if (groupedBody() && store_.database().hasColumn(table, QStringLiteral("EsAgrupat")))
        set("EsAgrupat", v.grouped ? 1 : 0);
    // The query flag is written only for headers and for bodies of the rankings tab, and only if
    // the table has the column.
    const bool classificationPage = !ctx_.bodyTab && ctx_.part == print::FormatPart::Body && ctx_.tab == print::PrintTab::Rankings;
    if (hasQueryFlag && (classificationPage || ctx_.part == print::FormatPart::Header))
        set("EsConsulta", ctx_.query ? 1 : 0);
    set("Tipus", v.label);
    set("NomCamp", codeOf(v.label));
    set("Titol", titol);
    set("LiniaInicial", *linI);
    set("ColumnaInicial", *colI);
    // Each family writes just its own columns, so an UPDATE leaves the rest of the row as stored.
    // A box saved without shadow, for example, keeps its earlier CFont2.
    switch (f) {
    case Family::Flags:
    case Family::OwnLogo:
    case Family::RecordPhoto:
    case Family::ApparatusPictures:
    case Family::ExtraApparatus:
        set("LiniaFinal", *linF);
        set("ColumnaFinal", *colF);
        break;
    case Family::Picture:
        set("LiniaFinal", *linF);
        set("ColumnaFinal", *colF);
        set("Imatge", v.picturePath);
        break;
    case Family::Box:
        set("LiniaFinal", *linF);
        set("ColumnaFinal", *colF);
        set("Sombrejat", v.shadow ? 1 : 0);
        set("GrosLinia", v.thickness);
        set("CFont1", v.textColour);
        set("CFons1", v.fillColour);
        if (v.shadow)
            set("CFont2", v.shadowColour);
        break;
    // The reverse of the swap in load(): a length of 80 is stored as LiniaFinal 80 and
    // ColumnaFinal 0 with the flag set, and as 0 and 80 without it.
    case Family::Line:
        set("Sombrejat", v.shadow ? 1 : 0);
        set("LiniaFinal", v.shadow ? *linF : 0.0);
        set("ColumnaFinal", v.shadow ? 0.0 : *linF);
        set("GrosLinia", v.thickness);
        set("CFont1", v.textColour);
        break;
    case Family::UserText:
    case Family::DataField:
    case Family::FullTimetable:
        // On the body tab font, size and colour are left out, which is why the size was not
        // checked there.
        if (!ctx_.bodyTab) {
            set("TipusLletre", v.font);
            set("Temany", *size);
            set("CFont1", v.textColour);
        }
        set("Aliniacio", v.alignment);
        set("LiniaFinal", *linF);
        set("Negreta", v.bold ? 1 : 0);
        set("Cursiva", v.italic ? 1 : 0);
        set("Subrellat", v.underline ? 1 : 0);
        set("Multilinia", v.wrap ? 1 : 0);
        break;
    }
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        // An UPDATE needs "name = ?" and an INSERT the bare name with its marks apart. Names and
        // values are filled in the same order, which ties each placeholder to its value.
        names << Database::quoted(name) + (idAuto_ ? QStringLiteral(" = ?") : QString());
        marks << QStringLiteral("?");
        values << value;
    }
    Saved saved;
    try {
        // The table's name becomes part of the SQL text, so it must be a known format table.
        // Thrown inside the try, the refusal ends in the same message as a database error.
        if (!print::isFormatTable(table))
            throw DbError(DbErrorKind::Other, QStringLiteral("Not a format table: ") + table);
        if (idAuto_) {
            // IdAuto belongs to the WHERE, the last placeholder, so it is added after all the
            // column values.
            values << *idAuto_;
            // No row changed means the element was deleted after it was loaded; this is reported
            // as a failed save.
            if (store_.database().exec(QStringLiteral("UPDATE ") + Database::quoted(table) + QStringLiteral(" SET ") +
                                           names.join(QStringLiteral(", ")) + QStringLiteral(" WHERE \"IdAuto\" = ?"),
                                       values) == 0)
                throw DbError(DbErrorKind::NotFound, QStringLiteral("The element is no longer there."));
            saved.IdAuto = *idAuto_;
        } else {
            Statement insert = store_.database().prepare(QStringLiteral("INSERT INTO ") + Database::quoted(table) +
                                                         QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                                                         QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                                                         QStringLiteral(")"));
            insert.bindAll(values);
            insert.exec();
            saved.IdAuto = insert.lastInsertId().toLongLong();
        }
    } catch (const DbError& e) {
        Prompter::current().error(title(), Texts::join({t(formatText::NotSaved), e.message()}));
        return {false, formatText::NotSaved, 0};
    }
    saved.saved = true;
    // The colours offered to the next new element.
    if (f == Family::Box) {
        // Reached only after a successful write. A box passes on both colours, a line or text only
        // its font colour; text on the body tab passes on none, as its colour was not written.
        colours_.font = v.textColour;
        colours_.fill = v.fillColour;
    } else if (f == Family::Line || (textFamily(f) && !ctx_.bodyTab)) {
        colours_.font = v.textColour;
    }
    return saved;
}

} // namespace kta::formats
