#include "formats/element_catalogue.h"

#include "common/texts.h"

#include <QHash>

namespace kta::formats {

using print::FormatPart;
using print::PrintTab;

// ---------------------------------------------------------------------------------------------
// Recipes

namespace {

class RecipeReader {
public:
    RecipeReader(const QString& recipe, int language) : s_(recipe), l_(language) {}

    QString read(bool* ok)
    {
        QString out = sum();
        skipBlanks();
        *ok = ok_ && at_ == s_.size();
        return *ok ? out : QString();
    }

private:
    void skipBlanks()
    {
        while (at_ < s_.size() && s_[at_] == QLatin1Char(' '))
            ++at_;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    QString sum()
    {
        QString out = piece();
        while (ok_ && take(QLatin1Char('+')))
            out += piece();
        return out;
    }
    int number()
    {
        skipBlanks();
        const int start = at_;
        while (at_ < s_.size() && s_[at_].isDigit() && s_[at_].unicode() < 128)
            ++at_;
        if (at_ == start) {
            ok_ = false;
            return 0;
        }
        return s_.mid(start, at_ - start).toInt();
    }
    QString piece()
    {
        skipBlanks();
        if (at_ >= s_.size()) {
            ok_ = false;
            return {};
        }
        const QChar c = s_[at_];
        if (c == QLatin1Char('"')) {
            const int end = s_.indexOf(QLatin1Char('"'), at_ + 1);
            if (end < 0) {
                ok_ = false;
                return {};
            }
            const QString literal = s_.mid(at_ + 1, end - at_ - 1);
            at_ = end + 1;
            return literal;
        }
        if (c.isDigit()) {
            const int start = at_;
            const int n = number();
            if (at_ - start != 4 || !Texts::has(n, l_)) {
                ok_ = false;
                return {};
            }
            return Texts::get(n, l_);
        }
        const int start = at_;
        while (at_ < s_.size() && s_[at_].isLetter())
            ++at_;
        const QString name = s_.mid(start, at_ - start);
        if (!take(QLatin1Char('('))) {
            ok_ = false;
            return {};
        }
        QString inner = sum();
        if (name == QLatin1String("UCASE"))
            inner = inner.toUpper();
        else if (name == QLatin1String("LCASE"))
            inner = inner.toLower();
        else if (name == QLatin1String("AFTERDOT"))
            inner = inner.mid(inner.indexOf(QLatin1Char('.')) + 1);
        else if (name == QLatin1String("CUT")) {
            if (!take(QLatin1Char(';'))) {
                ok_ = false;
                return {};
            }
            inner.chop(std::min(number(), static_cast<int>(inner.size())));
        } else {
            ok_ = false;
        }
        if (!take(QLatin1Char(')')))
            ok_ = false;
        return inner;
    }

    const QString& s_;
    int l_;
    int at_ = 0;
    bool ok_ = true;
};

} // namespace

QString evaluateRecipe(const QString& recipe, int language, bool* ok)
{
    bool read = false;
    const QString out = RecipeReader(recipe, language).read(&read);
    if (ok)
        *ok = read;
    return out;
}

QString evaluateRecipe(const QString& recipe, int language) { return evaluateRecipe(recipe, language, nullptr); }

// ---------------------------------------------------------------------------------------------
// The catalogue

namespace {

using Ctx = ElementContext;

std::function<QString(const Ctx&)> fixed(const char* recipe)
{
    const QString r = QString::fromUtf8(recipe);
    return [r](const Ctx&) { return r; };
}
bool always(const Ctx&) { return true; }
bool notMaster(const Ctx& c) { return !c.masterLists(); }
bool master(const Ctx& c) { return c.masterLists(); }
bool rotationPage(const Ctx& c) { return !c.masterLists() && (c.opCom == 6 || c.opCom == 7); }

std::vector<ElementType> build()
{
    std::vector<ElementType> t;
    auto add = [&t](const char* code, std::function<QString(const Ctx&)> recipe, std::function<bool(const Ctx&)> built) {
        t.push_back({QString::fromLatin1(code), QString::fromLatin1(code), std::move(recipe), std::move(built)});
    };
    // The extra apparatus's picture and the page number.
    add("ApaAfa", fixed("\"(5) \" + 0753 + \" - \" + 0109"), [](const Ctx& c) { return !c.masterLists() && !c.query; });
    add("NumPagina", fixed("1050"), always);
    // Drawings and pictures, shared by every table.
    add("TEXT", fixed("0663"), always);
    add("IMATGE COMPE", [](const Ctx& c) {
        if (c.masterLists())
            return QStringLiteral("UCASE(0109) + \" \" + UCASE(0146)");
        return c.query ? QStringLiteral("UCASE(0109) + \" \" + UCASE(0064)") : QStringLiteral("UCASE(0109) + \" \" + UCASE(0063)");
    }, always);
    add("LINIA", fixed("UCASE(0674)"), always);
    add("REQUADRE", fixed("UCASE(0675)"), always);
    add("IMATGE", fixed("UCASE(0109)"), always);
    add("$Flags", fixed("1007"), always);
    add("$FlagsTer", fixed("1007 + \" \" + 0430"), always);
    // The page elements of the master lists and the own club's fields.
    add("$LlistatGeneralTitol", fixed("UCASE(0773) + \" ...\""), master);
    add("$LlistatGeneralOrdre", fixed("0774"), master);
    add("$LlistatGeneralSelec", fixed("0775"), master);
    add("$LlistatGeneralSelecNum", fixed("0776"), master);
    static const std::pair<const char*, const char*> ownClub[] = {
        {"Club", "0562"},       {"Licencia", "0419"},     {"Fed", "0268"},   {"Nif", "0428"},
        {"Direccio", "0421"},   {"Ciutat", "0422"},       {"CodiPostal", "0423"},
        {"1Telefon", "0431 + \" \" + 0425"}, {"2Telefon", "0432 + \" \" + 0425"},
        {"Fax", "0429"},        {"Email", "0426"},        {"Web", "0427"}};
    for (const auto& [code, field] : ownClub) {
        add(code, [r = QStringLiteral("\"[\" + 0146 + \"] : \" + ") + QString::fromLatin1(field)](const Ctx&) { return r; },
            master);
        t.back().key = QStringLiteral("OwnClub:") + t.back().code;
    }
    // The page elements of the competition and query listings.
    add("SUBDIVISIO", fixed("0676"), notMaster);
    add("ROTACIO", fixed("0677"), notMaster);
    add("Lloc", fixed("0683"), notMaster);
    add("HORA ACTUAL", fixed("0681"), always);
    add("Data", fixed("0682"), notMaster);
    add("DATA ACTUAL", fixed("0680"), always);
    add("Concurs", [](const Ctx& c) { return c.query ? QStringLiteral("0679") : QStringLiteral("0678"); }, notMaster);
    add("Titol", [](const Ctx& c) { return c.query ? QStringLiteral("0562 + \" \" + 0064") : QStringLiteral("0063"); },
        notMaster);
    add("$nBaixes", fixed("CUT(UCASE(0227); 3)"), notMaster);
    for (int i = 1; i <= 6; ++i)
        add(QByteArray::number(i).constData(), [r = QString::number(683 + i).rightJustified(4, QLatin1Char('0'))](const Ctx&) { return r; },
            notMaster);
    add("ORDRE", fixed("0690"), notMaster);
    add("VALOR", fixed("0691"), notMaster);
    add("ConsultaCompeticio", fixed("0692"), [](const Ctx& c) { return !c.masterLists() && c.query; });
    add("ConsultaLloc", fixed("0693"), [](const Ctx& c) { return !c.masterLists() && c.query; });
    add("ConsultaDate", fixed("0694"), [](const Ctx& c) { return !c.masterLists() && c.query; });
    add("$Subdivisio", fixed("0319 + \" - \" + 0318"), rotationPage);
    add("$HEscalfament", fixed("0756 + \" \" + 0318"), rotationPage);
    add("$HCompeticio", fixed("0757 + \" \" + 0318"), rotationPage);
    add("$Llistat Categories", fixed("0759"), rotationPage);
    add("$Llistat Equips", fixed("0760"), rotationPage);
    // The classification types begin with the four apparatus pictures.
    add("IMATGES APARELLS", fixed("UCASE(0708)"), notMaster);
    return t;
}

QStringList pageCodes(const Ctx& c)
{
    QStringList out;
    if (c.table == QLatin1String("FormatAparells") || c.table == QLatin1String("FormatLlistatPaper"))
        out << QStringLiteral("IMATGES APARELLS");
    if (c.masterLists()) {
        out << QStringLiteral("$LlistatGeneralTitol") << QStringLiteral("DATA ACTUAL") << QStringLiteral("HORA ACTUAL");
        if (c.masterList == 0 || c.masterList == 1 || c.masterList == 3 || c.masterList == 6)
            out << QStringLiteral("$LlistatGeneralOrdre") << QStringLiteral("$LlistatGeneralSelec");
        out << QStringLiteral("$LlistatGeneralSelecNum");
        for (const char* code : {"Club", "Licencia", "Fed", "Nif", "Direccio", "Ciutat", "CodiPostal", "1Telefon", "2Telefon",
                                 "Fax", "Email", "Web"})
            out << QStringLiteral("OwnClub:") + QString::fromLatin1(code);
        return out;
    }
    const QStringList options = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    if (c.query) {
        out << QStringLiteral("Titol") << QStringLiteral("Concurs") << QStringLiteral("DATA ACTUAL") << QStringLiteral("HORA ACTUAL")
            << options << QStringLiteral("ORDRE");
        if (c.opClas != 1)
            out << QStringLiteral("VALOR");
        out << QStringLiteral("ConsultaCompeticio") << QStringLiteral("ConsultaLloc") << QStringLiteral("ConsultaDate");
        return out;
    }
    const bool judges = c.table == QLatin1String("FormatJutgesses");
    if (!judges && c.table != QLatin1String("FormatAparells") && c.classificationsShown)
        out << QStringLiteral("ApaAfa");
    out << QStringLiteral("Titol");
    if (!judges && c.classificationsShown)
        out << QStringLiteral("SUBDIVISIO") << QStringLiteral("ROTACIO");
    out << QStringLiteral("Concurs") << QStringLiteral("DATA ACTUAL") << QStringLiteral("Data") << QStringLiteral("HORA ACTUAL")
        << QStringLiteral("Lloc");
    if (c.opCom == 8 || c.opCom == 0)
        out << QStringLiteral("$nBaixes");
    if (c.classificationsShown) {
        out << options;
        if (c.opClas == 3)
            out << QStringLiteral("ORDRE");
        else if (c.opClas != 1)
            out << QStringLiteral("VALOR");
    } else {
        if (c.listing == QLatin1String("FormatLlistatPas") || c.listing == QLatin1String("FormatLlistatPaper"))
            out << QStringLiteral("$Subdivisio") << QStringLiteral("$HEscalfament") << QStringLiteral("$HCompeticio")
                << QStringLiteral("$Llistat Categories") << QStringLiteral("$Llistat Equips");
        out << options;
    }
    return out;
}

} // namespace

const std::vector<ElementType>& elementTypes()
{
    static const std::vector<ElementType> types = build();
    return types;
}

QStringList ValorsVariables(const ElementContext& context, int language)
{
    QStringList labels;
    for (const ElementType& type : elementTypes())
        labels << (type.built(context) ? evaluateRecipe(type.recipe(context), language) : QString());
    return labels;
}

QStringList offeredCodes(const ElementContext& c)
{
    QStringList out;
    const bool timetableBody = c.bodyTab && c.table == QLatin1String("CosLlistatTiming");
    if (timetableBody) {
        out << QStringLiteral("LINIA");
    } else {
        out << QStringLiteral("TEXT");
        if (!c.bodyTab)
            out << QStringLiteral("IMATGE COMPE");
        out << QStringLiteral("LINIA") << QStringLiteral("REQUADRE") << QStringLiteral("IMATGE");
    }
    switch (c.part) {
    case FormatPart::Header:
        if (c.query)
            out << QStringLiteral("Titol") << QStringLiteral("ConsultaCompeticio") << QStringLiteral("ConsultaLloc")
                << QStringLiteral("ConsultaDate");
        else
            out << QStringLiteral("Titol") << QStringLiteral("Data") << QStringLiteral("Lloc");
        return out;
    case FormatPart::Footer: out << QStringLiteral("NumPagina"); return out;
    case FormatPart::Body: break;
    }
    if (!c.bodyTab)
        return out + pageCodes(c);
    static const QStringList noFlags = {QStringLiteral("CosGeneralCateGim"), QStringLiteral("CosGeneralCateJut"),
                                        QStringLiteral("CosGeneralCateEnt"), QStringLiteral("CosLlistatGrup"),
                                        QStringLiteral("CosLlistatPenal"),   QStringLiteral("CosLlistatTiming")};
    if (!noFlags.contains(c.table))
        out << QStringLiteral("$Flags");
    return out;
}

QStringList OmplirCbTipus(const ElementContext& context, int language)
{
    const QStringList labels = ValorsVariables(context, language);
    QHash<QString, int> first;
    const auto& types = elementTypes();
    for (int i = 0; i < static_cast<int>(types.size()); ++i)
        if (!first.contains(types[static_cast<size_t>(i)].key))
            first.insert(types[static_cast<size_t>(i)].key, i);
    QStringList out;
    for (const QString& code : offeredCodes(context)) {
        const int at = first.value(code, -1);
        const QString label = at < 0 ? QString() : labels[at];
        if (!label.isEmpty())
            out << label;
    }
    return out;
}

std::optional<QString> AssignarCampsALesVariables(const ElementContext& context, int language, const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QStringList labels = ValorsVariables(context, language);
    const auto& types = elementTypes();
    for (int i = 0; i < labels.size(); ++i)
        if (labels[i] == text)
            return types[static_cast<size_t>(i)].code;
    return std::nullopt;
}

QString codeOnSaving(const ElementContext& context, int language, const QString& label, const QString& storedCode)
{
    return AssignarCampsALesVariables(context, language, label).value_or(storedCode);
}

} // namespace kta::formats
