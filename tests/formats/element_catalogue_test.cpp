// The element type catalogue: label recipes, the labels of each editing context, the offered
// lists of the page, header and footer elements, and the code of a label.

#include "common/texts.h"
#include "formats/element_catalogue.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace kta;
using namespace kta::formats;
using print::FormatPart;
using print::PrintTab;

namespace {

QString codeOf(const QString& key)
{
    for (const ElementType& t : elementTypes())
        if (t.key == key)
            return t.code;
    return {};
}

QStringList codes(const ElementContext& c)
{
    QStringList out;
    for (const QString& key : offeredCodes(c))
        out << codeOf(key);
    return out;
}

ElementContext page(const char* table, PrintTab tab = PrintTab::Rankings)
{
    ElementContext c;
    c.part = FormatPart::Body;
    c.tab = tab;
    c.listing = c.table = QString::fromLatin1(table);
    return c;
}

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

const QStringList First = list({"TEXT", "IMATGE COMPE", "LINIA", "REQUADRE", "IMATGE"});
const QStringList Options = list({"1", "2", "3", "4", "5", "6"});

TEST(ElementRecipes, PiecesAndTheirForms)
{
    struct Case {
        const char* recipe;
        int language;
        const char* label;
    };
    for (const Case& c : {Case{"0663", 1, "TEXT DEFINIT PER L'USUARI"}, Case{"CUT(UCASE(0227); 3)", 1, "Nº GIMNASTES"},
                          Case{"CUT(UCASE(0227); 3)", 3, "Nº GYMNASTS"}, Case{"\"(5) \" + 0753 + \" - \" + 0109", 1, "(5) Aparell - Imatge"},
                          Case{"LCASE(0146)", 2, "mi equipo"}, Case{"AFTERDOT(\"Nº. Llic\")", 1, " Llic"},
                          Case{"UCASE(0109) + \" \" + UCASE(0063)", 1, "IMATGE COMPETICIÓ"}, Case{"CUT(\"ab\"; 5)", 1, ""}}) {
        bool ok = false;
        EXPECT_EQ(evaluateRecipe(QString::fromUtf8(c.recipe), c.language, &ok), QString::fromUtf8(c.label)) << c.recipe;
        EXPECT_TRUE(ok) << c.recipe;
    }
    for (const char* bad : {"12", "UCASE(0663", "FOO(0663)", "\"abc", "0663 +", "CUT(0663)", "9999"}) {
        bool ok = true;
        EXPECT_EQ(evaluateRecipe(QString::fromLatin1(bad), 1, &ok), QString()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(ElementCatalogue, EveryRecipeReadsInEveryLanguage)
{
    ElementContext any;
    for (const ElementType& t : elementTypes())
        for (int l = 1; l <= 4; ++l) {
            bool ok = false;
            EXPECT_FALSE(evaluateRecipe(t.recipe(any), l, &ok).isEmpty()) << t.code.toStdString();
            EXPECT_TRUE(ok) << t.code.toStdString() << " " << l;
        }
}

// Every editing context of the page part, headers and footers, and the drawings of the bodies.
std::vector<ElementContext> everyContext()
{
    std::vector<ElementContext> out;
    const char* rankings[] = {"FormatIndividual", "FormatAparells", "FormatEquips", "FormatJutgesses"};
    const char* lists[] = {"FormatLlistatGim", "FormatLlistatEquip", "FormatLlistatEntrena", "FormatLlistatJut",
                           "FormatLlistatGrup", "FormatLlistatPenal", "FormatLlistatPas", "FormatLlistatPaper",
                           "FormatLlistatBaixes", "FormatLlistatTiming"};
    const char* masters[] = {"FormatGeneralGim", "FormatGeneralEquip", "FormatGeneralCateGim", "FormatGeneralJutges",
                             "FormatGeneralFed", "FormatGeneralCateJut", "FormatGeneralEntrena", "FormatGeneralCateEnt"};
    for (int query = 0; query < 2; ++query)
        for (int shown = 0; shown < 2; ++shown)
            for (int opClas = 0; opClas < 4; ++opClas)
                for (int opCom = 0; opCom < 10; ++opCom) {
                    auto add = [&](ElementContext c) {
                        c.query = query;
                        c.classificationsShown = shown;
                        c.opClas = opClas;
                        c.opCom = opCom;
                        out.push_back(c);
                        if (c.part == FormatPart::Body) {
                            c.bodyTab = true;
                            c.table = QStringLiteral("Cos") + c.listing.mid(6);
                            out.push_back(c);
                        }
                    };
                    // The listing is the one of the option chosen on its tab.
                    add(page(rankings[opClas], PrintTab::Rankings));
                    add(page(lists[opCom], PrintTab::CompetitionLists));
                    for (auto part : {FormatPart::Header, FormatPart::Footer}) {
                        ElementContext c = page("FormatIndividual", shown ? PrintTab::Rankings : PrintTab::CompetitionLists);
                        c.part = part;
                        c.table = part == FormatPart::Header ? QStringLiteral("FormatCap") : QStringLiteral("FormatPeu");
                        add(c);
                    }
                }
    for (int m = 0; m < 8; ++m) {
        ElementContext c = page(masters[m], PrintTab::MasterLists);
        c.masterList = m;
        out.push_back(c);
        c.bodyTab = true;
        c.table = QStringLiteral("Cos") + c.listing.mid(6);
        out.push_back(c);
    }
    return out;
}

TEST(ElementCatalogue, EveryOfferedLabelMapsBackToItsCodeAndNoTwoAreEqual)
{
    const auto contexts = everyContext();
    for (int l = 1; l <= 4; ++l)
        for (const ElementContext& c : contexts) {
            const QStringList labels = OmplirCbTipus(c, l);
            const QStringList offered = codes(c);
            ASSERT_EQ(labels.size(), offered.size()) << c.table.toStdString() << " " << l; // no empty entry
            EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size()) << c.table.toStdString() << " " << l;
            for (int i = 0; i < labels.size(); ++i)
                EXPECT_EQ(AssignarCampsALesVariables(c, l, labels[i]), offered[i])
                    << c.table.toStdString() << " " << labels[i].toStdString() << " " << l;
        }
}

TEST(ElementCatalogue, PageListsOfTheCompetition)
{
    ElementContext aparells = page("FormatAparells");
    aparells.opClas = 1;
    ElementContext jutgesses = page("FormatJutgesses");
    jutgesses.opClas = 3;
    ElementContext pas = page("FormatLlistatPas", PrintTab::CompetitionLists);
    pas.classificationsShown = false;
    pas.opCom = 6;
    ElementContext paper = page("FormatLlistatPaper", PrintTab::CompetitionLists);
    paper.classificationsShown = false;
    paper.opCom = 7;
    ElementContext other = page("FormatLlistatJut", PrintTab::CompetitionLists);
    other.classificationsShown = false;
    other.opCom = 3;
    const QStringList common = list({"Concurs", "DATA ACTUAL", "Data", "HORA ACTUAL", "Lloc"});
    const QStringList rotation = list({"$Subdivisio", "$HEscalfament", "$HCompeticio", "$Llistat Categories", "$Llistat Equips"});
    struct Case {
        ElementContext context;
        QStringList appended;
    };
    for (const Case& c : {
             Case{page("FormatIndividual"), list({"ApaAfa", "Titol", "SUBDIVISIO", "ROTACIO"}) + common + list({"$nBaixes"}) + Options +
                                                list({"VALOR"})},
             Case{aparells, list({"IMATGES APARELLS", "Titol", "SUBDIVISIO", "ROTACIO"}) + common + list({"$nBaixes"}) + Options},
             Case{jutgesses, list({"Titol"}) + common + list({"$nBaixes"}) + Options + list({"ORDRE"})},
             Case{pas, list({"Titol"}) + common + rotation + Options},
             Case{paper, list({"IMATGES APARELLS", "Titol"}) + common + rotation + Options},
             Case{other, list({"Titol"}) + common + Options},
         })
        EXPECT_EQ(codes(c.context), First + c.appended) << c.context.table.toStdString();
    // The score sheets' rotation entries carry their labels.
    const QStringList labels = OmplirCbTipus(paper, 1);
    EXPECT_TRUE(labels.contains(QStringLiteral("Subdivisió - Rotació")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Llistat Equips Rotació")));
}

TEST(ElementCatalogue, HeadersFootersQueriesAndMasterLists)
{
    ElementContext header = page("FormatIndividual");
    header.part = FormatPart::Header;
    header.table = QStringLiteral("FormatCap");
    EXPECT_EQ(codes(header), First + list({"Titol", "Data", "Lloc"}));
    header.query = true;
    EXPECT_EQ(codes(header), First + list({"Titol", "ConsultaCompeticio", "ConsultaLloc", "ConsultaDate"}));
    EXPECT_EQ(OmplirCbTipus(header, 1).at(1), QStringLiteral("IMATGE CONSULTA"));
    EXPECT_EQ(OmplirCbTipus(header, 1).at(5), QStringLiteral("Nom Consulta"));
    ElementContext footer = header;
    footer.part = FormatPart::Footer;
    footer.table = QStringLiteral("FormatPeu");
    EXPECT_EQ(codes(footer), First + list({"NumPagina"}));
    // A query's page format.
    ElementContext query = page("FormatAparells");
    query.query = true;
    query.opClas = 1;
    EXPECT_EQ(codes(query), First + list({"IMATGES APARELLS", "Titol", "Concurs", "DATA ACTUAL", "HORA ACTUAL"}) + Options +
                                list({"ORDRE", "ConsultaCompeticio", "ConsultaLloc", "ConsultaDate"}));
    // Master lists: the gymnast categories have no order and no selection, but the count and
    // the own club's fields.
    ElementContext cats = page("FormatGeneralCateGim", PrintTab::MasterLists);
    cats.masterList = 2;
    const QStringList own = list({"Club", "Licencia", "Fed", "Nif", "Direccio", "Ciutat", "CodiPostal", "1Telefon", "2Telefon",
                                  "Fax", "Email", "Web"});
    EXPECT_EQ(codes(cats), First + list({"$LlistatGeneralTitol", "DATA ACTUAL", "HORA ACTUAL", "$LlistatGeneralSelecNum"}) + own);
    EXPECT_EQ(OmplirCbTipus(cats, 1).at(1), QStringLiteral("IMATGE EL MEU EQUIP"));
    EXPECT_TRUE(OmplirCbTipus(cats, 1).contains(QStringLiteral("[El Meu Equip] : Primer Telèfon")));
    ElementContext gym = cats;
    gym.masterList = 0;
    EXPECT_TRUE(codes(gym).contains(QStringLiteral("$LlistatGeneralOrdre")));
    // The body tabs: "$Flags" after the drawings, none in the timetable, which offers only lines.
    ElementContext body = page("FormatEquips");
    body.bodyTab = true;
    body.table = QStringLiteral("CosEquips");
    EXPECT_EQ(codes(body), list({"TEXT", "LINIA", "REQUADRE", "IMATGE", "$Flags"}));
    body.table = QStringLiteral("CosLlistatTiming");
    EXPECT_EQ(codes(body), list({"LINIA"}));
}

TEST(ElementCatalogue, ALabelOfAnotherLanguageOrContextHasNoCode)
{
    ElementContext footer = page("FormatIndividual");
    footer.part = FormatPart::Footer;
    footer.table = QStringLiteral("FormatPeu");
    EXPECT_EQ(AssignarCampsALesVariables(footer, 1, QStringLiteral("Número de pàgina")), QStringLiteral("NumPagina"));
    EXPECT_EQ(AssignarCampsALesVariables(footer, 1, QStringLiteral("Page number")), std::nullopt);
    EXPECT_EQ(AssignarCampsALesVariables(footer, 1, QString()), std::nullopt);
    // The own club's name exists on master-list pages only.
    EXPECT_EQ(AssignarCampsALesVariables(footer, 1, QStringLiteral("[El Meu Equip] : Nom")), std::nullopt);
    // The same text is the competition's title in a competition and nothing in a query.
    ElementContext competition = page("FormatIndividual");
    EXPECT_EQ(AssignarCampsALesVariables(competition, 1, QStringLiteral("Competició")), QStringLiteral("Titol"));
    competition.query = true;
    EXPECT_EQ(AssignarCampsALesVariables(competition, 1, QStringLiteral("Competició")), std::nullopt);
    // Saving an element modified: a label that maps to none keeps the element's code.
    EXPECT_EQ(codeOnSaving(footer, 1, QStringLiteral("Page number"), QStringLiteral("NumPagina")), QStringLiteral("NumPagina"));
    EXPECT_EQ(codeOnSaving(footer, 1, QStringLiteral("Número de pàgina"), QString()), QStringLiteral("NumPagina"));
}

} // namespace
