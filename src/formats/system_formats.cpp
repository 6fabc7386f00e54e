#include "formats/system_formats.h"

#include "common/texts.h"
#include "common/units.h"
#include "formats/element_catalogue.h"
#include "printing/print_format.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace kta::formats {

using print::FormatPart;
using print::PrintTab;

namespace {

constexpr int PortraitText = 614;
constexpr int LandscapeText = 615;

struct Element {
    bool body = false;
    QString code;     // what NomCamp stores
    QString key;      // the catalogue entry named, when the source names one by key
    QString recipe;   // the fixed text of a TEXT element
    QHash<QString, QString> values;
    int line = 0;
};

struct Format {
    int id = 0;
    bool portrait = true;
    bool isDefault = false;
    bool query = false;
    QString name;
    std::optional<QHash<QString, QString>> settings;
    std::vector<Element> elements;
    int line = 0;
};

const QStringList Flags = {QStringLiteral("bold"),   QStringLiteral("italic"),   QStringLiteral("underline"),
                           QStringLiteral("wrap"),   QStringLiteral("shadow"),   QStringLiteral("vertical"),
                           QStringLiteral("grouped"), QStringLiteral("bands")};
const QStringList ElementKeys = {QStringLiteral("y"),    QStringLiteral("x"),     QStringLiteral("w"),
                                 QStringLiteral("h"),    QStringLiteral("font"),  QStringLiteral("size"),
                                 QStringLiteral("align"), QStringLiteral("thick"), QStringLiteral("image"),
                                 QStringLiteral("ink"),  QStringLiteral("fill"),  QStringLiteral("shade")};
const QStringList SettingsKeys = {QStringLiteral("top"),  QStringLiteral("left"),  QStringLiteral("font"),
                                  QStringLiteral("size"), QStringLiteral("rows"),  QStringLiteral("ink1"),
                                  QStringLiteral("fill1"), QStringLiteral("ink2"), QStringLiteral("fill2")};

[[noreturn]] void fail(const QString& source, int line, const QString& what)
{
    throw SystemFormatError(QStringLiteral("%1.txt:%2: %3").arg(source).arg(line).arg(what).toStdString());
}

QHash<QString, QString> readPairs(const QString& source, int line, const QStringList& words, qsizetype from,
                                  const QStringList& keys)
{
    QHash<QString, QString> out;
    for (qsizetype i = from; i < words.size(); ++i) {
        const QString& w = words[i];
        const qsizetype eq = w.indexOf(QLatin1Char('='));
        if (eq < 0) {
            if (!Flags.contains(w))
                fail(source, line, QStringLiteral("unknown flag \"%1\"").arg(w));
            out.insert(w, QStringLiteral("1"));
            continue;
        }
        const QString k = w.left(eq);
        if (!keys.contains(k))
            fail(source, line, QStringLiteral("unknown key \"%1\"").arg(k));
        out.insert(k, w.mid(eq + 1).replace(QLatin1Char('_'), QLatin1Char(' ')));
    }
    return out;
}

std::vector<Format> parse(const QString& source, const QString& text)
{
    std::vector<Format> formats;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int line = static_cast<int>(n + 1);
        QString l = lines[n];
        QString recipe;
        const qsizetype bar = l.indexOf(QStringLiteral(" | "));
        if (bar >= 0) {
            recipe = l.mid(bar + 3).trimmed();
            l = l.left(bar);
        }
        l = l.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& what = words[0];
        if (what == QLatin1String("format")) {
            Format f;
            f.line = line;
            bool ok = false;
            f.id = words.value(1).toInt(&ok);
            if (!ok || f.id < 1 || f.id > 9)
                fail(source, line, QStringLiteral("a system format is numbered 1 to 9"));
            for (const Format& other : formats)
                if (other.id == f.id)
                    fail(source, line, QStringLiteral("format %1 twice").arg(f.id));
            const QString orientation = words.value(2);
            if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
                fail(source, line, QStringLiteral("portrait or landscape expected"));
            f.portrait = orientation == QLatin1String("portrait");
            for (qsizetype i = 3; i < words.size(); ++i) {
                if (words[i] == QLatin1String("default"))
                    f.isDefault = true;
                else if (words[i] == QLatin1String("query"))
                    f.query = true;
                else
                    fail(source, line, QStringLiteral("unknown word \"%1\"").arg(words[i]));
            }
            formats.push_back(f);
            continue;
        }
        if (formats.empty())
            fail(source, line, QStringLiteral("\"format\" expected first"));
        Format& f = formats.back();
        if (what == QLatin1String("name")) {
            f.name = l.mid(4).trimmed();
        } else if (what == QLatin1String("settings")) {
            f.settings = readPairs(source, line, words, 1, SettingsKeys);
        } else if (what == QLatin1String("page") || what == QLatin1String("body")) {
            if (words.size() < 2)
                fail(source, line, QStringLiteral("an element names its code"));
            Element e;
            e.line = line;
            e.body = what == QLatin1String("body");
            e.code = words[1];
            e.code.replace(QLatin1Char('_'), QLatin1Char(' '));
            e.recipe = recipe;
            e.values = readPairs(source, line, words, 2, ElementKeys);
            f.elements.push_back(e);
        } else {
            fail(source, line, QStringLiteral("unknown line \"%1\"").arg(what));
        }
    }
    return formats;
}

struct KindInfo {
    PrintTab tab = PrintTab::Rankings;
    int opClas = 0;
    int opCom = 0;
    int masterList = 0;
};

KindInfo kindInfo(const QString& pageTable)
{
    KindInfo k;
    const auto& kinds = print::formatKinds();
    static const char* lists[] = {"FormatLlistatGim",   "FormatLlistatEquip", "FormatLlistatEntrena",
                                  "FormatLlistatJut",   "FormatLlistatGrup",  "FormatLlistatPenal",
                                  "FormatLlistatPas",   "FormatLlistatPaper", "FormatLlistatBaixes",
                                  "FormatLlistatTiming"};
    for (int i = 0; i < 10; ++i)
        if (pageTable == QLatin1String(lists[i])) {
            k.tab = PrintTab::CompetitionLists;
            k.opCom = i;
            return k;
        }
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (pageTable != QLatin1String(kinds[i].page))
            continue;
        k.tab = kinds[i].tab;
        if (k.tab == PrintTab::Rankings)
            k.opClas = static_cast<int>(i);
        else if (k.tab == PrintTab::MasterLists)
            k.masterList = static_cast<int>(i) - 14;
    }
    return k;
}

double number(const Element& e, const char* key, double fallback = 0)
{
    const QString v = e.values.value(QString::fromLatin1(key));
    return v.isEmpty() ? fallback : v.toDouble();
}

qint64 colour(const QString& source, int line, const QString& value, qint64 fallback)
{
    if (value.isEmpty())
        return fallback;
    const QColor c = QColor::fromString(value);
    if (!c.isValid())
        fail(source, line, QStringLiteral("no colour \"%1\"").arg(value));
    return static_cast<qint64>(oleFromColor(c));
}

bool isShape(const QString& code)
{
    static const QStringList shapes = {QStringLiteral("LINIA"),         QStringLiteral("REQUADRE"),
                                       QStringLiteral("IMATGE"),        QStringLiteral("IMATGE COMPE"),
                                       QStringLiteral("IMATGES APARELLS"), QStringLiteral("ApaAfa"),
                                       QStringLiteral("$Flags"),        QStringLiteral("$FlagsTer"),
                                       QStringLiteral("$FOTOGRAFIA")};
    return shapes.contains(code);
}

// The code and label of an element in its context.
std::pair<QString, QString> codeAndLabel(const QString& source, const Element& e, const ElementContext& ctx,
                                         int language)
{
    // The entries the editor offers in the context come first: a code that several entries
    // share (a club in a ranking and in a penalty list) takes the label of the one offered.
    const QStringList offered = offeredCodes(ctx);
    std::vector<const ElementType*> order;
    for (const ElementType& t : elementTypes())
        if (offered.contains(t.key))
            order.push_back(&t);
    for (const ElementType& t : elementTypes())
        if (!offered.contains(t.key))
            order.push_back(&t);
    for (const ElementType* type : order) {
        const ElementType& t = *type;
        const bool named = e.code.contains(QLatin1Char(':')) ? t.key == e.code : t.code == e.code;
        if (!named || !t.built(ctx))
            continue;
        const QString label = readRecipe(t.recipe(ctx), language).value_or(QString());
        if (label.isEmpty())
            fail(source, e.line, QStringLiteral("the label of \"%1\" does not read").arg(e.code));
        const auto back = AssignarCampsALesVariables(ctx, language, label);
        if (!back || *back != t.code)
            fail(source, e.line, QStringLiteral("the label \"%1\" maps to another code").arg(label));
        return {t.code, label};
    }
    fail(source, e.line, QStringLiteral("no element type \"%1\" here").arg(e.code));
}

const QStringList ColumnsWithQueryFlag = {QStringLiteral("FormatCap"), QStringLiteral("FormatIndividual"),
                                          QStringLiteral("FormatAparells"), QStringLiteral("FormatEquips"),
                                          QStringLiteral("FormatJutgesses")};

void writeFormats(Database& db, int language, const QString& source, const QString& text)
{
    const std::vector<Format> formats = parse(source, text);
    const QString page = pageTableOfSource(source);
    const QString body = bodyTableOfSource(source);
    if (page.isEmpty() || !print::isFormatTable(page))
        fail(source, 0, QStringLiteral("no such format table"));
    const bool header = page == QLatin1String("FormatCap");
    const bool footer = page == QLatin1String("FormatPeu");
    const bool pageFlag = db.hasColumn(page, QStringLiteral("EsConsulta"));
    const bool bodyGrouped = !body.isEmpty() && db.hasColumn(body, QStringLiteral("EsAgrupat"));

    db.exec(QStringLiteral("DELETE FROM ") + Database::quoted(page) + QStringLiteral(" WHERE \"Id\" >= 1 AND \"Id\" < 10"));
    if (!body.isEmpty())
        db.exec(QStringLiteral("DELETE FROM ") + Database::quoted(body) + QStringLiteral(" WHERE \"Id\" >= 1 AND \"Id\" < 10"));

    for (const Format& f : formats) {
        const QString name = readRecipe(f.name, language).value_or(QString());
        if (name.isEmpty())
            fail(source, f.line, QStringLiteral("the name does not read"));
        const QString orientation = Texts::get(f.portrait ? PortraitText : LandscapeText, language);
        if (!header && !footer && !f.settings)
            fail(source, f.line, QStringLiteral("a body format has a settings line"));
        if (f.query && !ColumnsWithQueryFlag.contains(page))
            fail(source, f.line, QStringLiteral("only headers and rankings are for queries"));

        ElementContext ctx = systemFormatContext(page, false, f.query, 0);

        auto insertRow = [&](const QString& table, const Element* e, bool settings) {
            QStringList names{QStringLiteral("Id"), QStringLiteral("Nom"), QStringLiteral("PosicioPaper"),
                              QStringLiteral("Predeterminat")};
            // A body row carries only its format's number: nothing reads the rest there.
            const bool pageRow = table == page;
            QVariantList values{f.id, pageRow ? QVariant(name) : QVariant(), pageRow ? QVariant(orientation) : QVariant(),
                                pageRow && f.isDefault ? 1 : 0};
            if (pageRow && pageFlag) {
                names << QStringLiteral("EsConsulta");
                values << (f.query ? 1 : 0);
            }
            auto set = [&](const char* n, const QVariant& v) {
                names << QString::fromLatin1(n);
                values << v;
            };
            if (settings) {
                const auto& s = *f.settings;
                set("Tipus", print::SettingsTipus);
                set("Titol", QString());
                set("LiniaInicial", s.value(QStringLiteral("top"), QStringLiteral("0")).toDouble());
                set("ColumnaInicial", s.value(QStringLiteral("left"), QStringLiteral("0")).toDouble());
                set("TipusLletre", s.value(QStringLiteral("font"), QStringLiteral("Arial")));
                set("Temany", s.value(QStringLiteral("size"), QStringLiteral("10")).toDouble());
                set("TotalLinies", s.value(QStringLiteral("rows"), QStringLiteral("40")).toInt());
                set("Multilinia", s.contains(QStringLiteral("bands")) ? 1 : 0);
                set("CFont1", colour(source, f.line, s.value(QStringLiteral("ink1")), 0));
                set("CFons1", colour(source, f.line, s.value(QStringLiteral("fill1")), 0xFFFFFF));
                set("CFont2", colour(source, f.line, s.value(QStringLiteral("ink2")), 0));
                set("CFons2", colour(source, f.line, s.value(QStringLiteral("fill2")), 0xFFFFFF));
            } else {
                ctx = systemFormatContext(page, e->body, f.query, ctx.bodyRows);
                const auto [code, label] = codeAndLabel(source, *e, ctx, language);
                QString title = label;
                if (code == QLatin1String("TEXT")) {
                    title = readRecipe(e->recipe, language).value_or(QString());
                    if (title.isEmpty())
                        fail(source, e->line, QStringLiteral("a text element's text does not read"));
                } else if (!e->recipe.isEmpty()) {
                    fail(source, e->line, QStringLiteral("only a TEXT element has a fixed text"));
                }
                const double w = number(*e, "w"), h = number(*e, "h");
                if (!isShape(code) && w <= 0)
                    fail(source, e->line, QStringLiteral("a text has a width"));
                set("Tipus", label);
                set("NomCamp", code);
                set("Titol", title);
                set("LiniaInicial", number(*e, "y"));
                set("ColumnaInicial", number(*e, "x"));
                set("LiniaFinal", isShape(code) ? h : w);
                set("ColumnaFinal", isShape(code) ? w : 0.0);
                set("TipusLletre", e->values.value(QStringLiteral("font"), QStringLiteral("Arial")));
                set("Temany", number(*e, "size", 10));
                set("Negreta", e->values.contains(QStringLiteral("bold")) ? 1 : 0);
                set("Cursiva", e->values.contains(QStringLiteral("italic")) ? 1 : 0);
                set("Subrellat", e->values.contains(QStringLiteral("underline")) ? 1 : 0);
                set("Sombrejat",
                    e->values.contains(QStringLiteral("shadow")) || e->values.contains(QStringLiteral("vertical")) ? 1 : 0);
                const QString align = e->values.value(QStringLiteral("align"), QStringLiteral("left"));
                if (align != QLatin1String("left") && align != QLatin1String("right") && align != QLatin1String("centre"))
                    fail(source, e->line, QStringLiteral("align is left, right or centre"));
                set("Aliniacio", align == QLatin1String("left") ? 0 : align == QLatin1String("right") ? 1 : 2);
                set("Multilinia", e->values.contains(QStringLiteral("wrap")) ? 1 : 0);
                set("GrosLinia", static_cast<int>(number(*e, "thick", 1)));
                set("Imatge", e->values.value(QStringLiteral("image")));
                set("CFont1", colour(source, e->line, e->values.value(QStringLiteral("ink")), 0));
                set("CFons1", colour(source, e->line, e->values.value(QStringLiteral("fill")), 0xFFFFFF));
                set("CFont2", colour(source, e->line, e->values.value(QStringLiteral("shade")), 0x808080));
                set("CFons2", qint64(0xFFFFFF));
                if (e->values.contains(QStringLiteral("grouped"))) {
                    if (!e->body || !bodyGrouped)
                        fail(source, e->line, QStringLiteral("only a team or judges' body row is grouped"));
                    set("EsAgrupat", 1);
                }
            }
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i) {
                names[i] = Database::quoted(names[i]);
                marks << QStringLiteral("?");
            }
            db.exec(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (") +
                        names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                    values);
        };

        // The page elements in their order, the settings row after the first of them, so that
        // the first and the last page row of a format are the source's first and last.
        bool settingsWritten = !f.settings || header || footer;
        int bodyRows = 0;
        for (const Element& e : f.elements) {
            if (e.body) {
                if (body.isEmpty())
                    fail(source, e.line, QStringLiteral("a header or footer has no body"));
                ctx.bodyRows = bodyRows++;
                insertRow(body, &e, false);
                continue;
            }
            insertRow(page, &e, false);
            if (!settingsWritten) {
                insertRow(page, nullptr, true);
                settingsWritten = true;
            }
        }
        if (!settingsWritten)
            insertRow(page, nullptr, true);
    }
}

} // namespace

ElementContext systemFormatContext(const QString& pageTable, bool body, bool query, int bodyRows)
{
    const bool header = pageTable == QLatin1String("FormatCap");
    const bool footer = pageTable == QLatin1String("FormatPeu");
    const KindInfo kind = kindInfo(pageTable);
    ElementContext ctx;
    ctx.part = header ? FormatPart::Header : footer ? FormatPart::Footer : FormatPart::Body;
    ctx.tab = header || footer ? PrintTab::Rankings : kind.tab;
    ctx.listing = header || footer ? QStringLiteral("FormatIndividual") : pageTable;
    ctx.table = body ? QStringLiteral("Cos") + pageTable.mid(6) : pageTable;
    ctx.bodyTab = body;
    ctx.query = query;
    ctx.classificationsShown = ctx.tab == PrintTab::Rankings;
    ctx.opClas = kind.opClas;
    ctx.opCom = kind.opCom;
    ctx.masterList = kind.masterList;
    ctx.bodyRows = bodyRows;
    return ctx;
}

QStringList systemFormatSources()
{
    QStringList out{QStringLiteral("Cap"), QStringLiteral("Peu")};
    for (const print::FormatKind& k : print::formatKinds()) {
        const QString name = QString::fromLatin1(k.page).mid(6);
        if (QFile::exists(QStringLiteral(":/systemformats/%1.txt").arg(name)))
            out << name;
    }
    return out;
}

QString pageTableOfSource(const QString& source) { return QStringLiteral("Format") + source; }

QString bodyTableOfSource(const QString& source)
{
    if (source == QLatin1String("Cap") || source == QLatin1String("Peu"))
        return {};
    return QStringLiteral("Cos") + source;
}

void writeSystemFormats(Database& db, int language, const QString& source, const QString& text)
{
    Transaction t(db);
    writeFormats(db, language, source, text);
    t.commit();
}

void writeSystemFormats(Database& db, int language)
{
    Transaction t(db);
    for (const QString& source : systemFormatSources()) {
        QFile f(QStringLiteral(":/systemformats/%1.txt").arg(source));
        if (!f.open(QIODevice::ReadOnly))
            throw SystemFormatError(QStringLiteral("%1.txt cannot be read").arg(source).toStdString());
        writeFormats(db, language, source, QString::fromUtf8(f.readAll()));
    }
    t.commit();
}

bool isBareFormatFile(Database& db)
{
    for (const print::FormatKind& k : print::formatKinds())
        for (const char* table : {k.page, k.body})
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Database::quoted(QString::fromLatin1(table))).toInt() > 0)
                return false;
    for (const char* table : {"FormatCap", "FormatPeu"})
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Database::quoted(QString::fromLatin1(table)) +
                      QStringLiteral(" WHERE \"Id\" <> 0"))
                .toInt() > 0)
            return false;
    return true;
}

} // namespace kta::formats
