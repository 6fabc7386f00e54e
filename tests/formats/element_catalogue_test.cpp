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

// Checks the element catalogue in both directions: which types an editing context offers, in which
// order and under which labels, and which code a label leads back to. Small builders make an
// ElementContext for a page, a body, a competition listing or a master list; a test adjusts its
// fields and compares whole lists or single labels. offeredCodes() yields keys, and codeOf() looks
// each up in elementTypes() to get the code, because two offered entries can share one code.
// Labels and codes run in parallel, so an index into one serves the other.
QString codeOf(const QString& key)
{
    for (const ElementType& t : elementTypes())
        if (t.key == key)
            return t.code;
    return {};
}

QStringList codes(const ElementContext& c)
{
    // An unknown key becomes an empty entry instead of vanishing, so the list keeps the length and
    // order of offeredCodes() and still lines up with the labels.
    QStringList out;
    for (const QString& key : offeredCodes(c))
        out << codeOf(key);
    return out;
}

ElementContext page(const char* table, PrintTab tab = PrintTab::Rankings)
{
    // Listing and table start equal, as for a page format; body, header and footer contexts
    // overwrite table afterwards. Fields not set here, such as query, opClas and opCom, keep the
    // defaults of ElementContext.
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

// The five entries that open the page, header and footer lists. A body's list opens differently,
// without IMATGE COMPE.
const QStringList First = list({"TEXT", "IMATGE COMPE", "LINIA", "REQUADRE", "IMATGE"});
const QStringList Options = list({"1", "2", "3", "4", "5", "6"});

TEST(ElementRecipes, PiecesAndTheirForms)
{
    struct Case {
        const char* recipe;
        int language;
        const char* label;
    };
    // CUT drops that many leading characters and LEFT keeps them. On a text that is too short they
    // differ: CUT("ab"; 5) gives an empty label, LEFT("ab"; 5) the whole ab. AFTERDOT keeps the
    // space behind the dot, and BYLANGUAGE takes the alternative of the language number: an empty
    // one in language 1, so d' joins entrenadors, and a space in language 3.
    for (const Case& c : {Case{"0663", 1, "TEXT DEFINIT PER L'USUARI"}, Case{"CUT(UCASE(0227); 3)", 1, "Nº GIMNASTES"},
                          Case{"CUT(UCASE(0227); 3)", 3, "Nº GYMNASTS"}, Case{"\"(5) \" + 0753 + \" - \" + 0109", 1, "(5) Aparell - Imatge"},
                          Case{"LCASE(0146)", 2, "mi equipo"}, Case{"AFTERDOT(\"Nº. Llic\")", 1, " Llic"},
                          Case{"UCASE(0109) + \" \" + UCASE(0063)", 1, "IMATGE COMPETICIÓ"}, Case{"CUT(\"ab\"; 5)", 1, ""},
                          Case{"LEFT(0474; 3) + \".\"", 1, "Pen."}, Case{"LEFT(\"ab\"; 5)", 1, "ab"},
                          Case{"0383 + BYLANGUAGE(\"\"; \" \"; \" \"; \" \") + LCASE(0270)", 1, "d'entrenadors"},
                          Case{"0383 + BYLANGUAGE(\"\"; \" \"; \" \"; \" \") + LCASE(0270)", 3, "of trainers"}}) {
        const std::optional<QString> label = readRecipe(QString::fromUtf8(c.recipe), c.language);
        EXPECT_EQ(label.value_or(QString()), QString::fromUtf8(c.label)) << c.recipe;
        // Needed beside the text comparison: a failed recipe also reads as an empty string through
        // value_or, while the CUT of a short text is empty and valid.
        EXPECT_TRUE(label.has_value()) << c.recipe;
    }
    // Each is refused as a whole: a two-digit number, a bracket or quote left open, an unknown
    // function, a plus with nothing after it, missing arguments, two alternatives where four are
    // needed, and 9999, a number with no text. evaluateRecipe() then gives an empty string,
    // readRecipe() no value.
    for (const char* bad : {"12", "UCASE(0663", "FOO(0663)", "\"abc", "0663 +", "CUT(0663)", "LEFT(0663)", "BYLANGUAGE(0663; 0663)", "9999"}) {
        EXPECT_EQ(evaluateRecipe(QString::fromLatin1(bad), 1), QString()) << bad;
        EXPECT_FALSE(readRecipe(QString::fromLatin1(bad), 1).has_value()) << bad;
    }
}

TEST(ElementCatalogue, EveryRecipeReadsInEveryLanguage)
{
    // A recipe is asked for with a context, so a default one serves to read each type once in all
    // four languages; labels in other contexts are covered by the round trip below.
    ElementContext any;
    for (const ElementType& t : elementTypes())
        for (int l = 1; l <= 4; ++l) {
            const std::optional<QString> label = readRecipe(t.recipe(any), l);
            EXPECT_FALSE(label.value_or(QString()).isEmpty()) << t.code.toStdString();
            EXPECT_TRUE(label.has_value()) << t.code.toStdString() << " " << l;
        }
}

// Every editing context of the page part, headers and footers, and the drawings of the bodies.
std::vector<ElementContext> everyContext()
{
    // Each of the 2 * 2 * 4 * 10 = 160 option combinations adds eight contexts: three for a
    // ranking and three for a competition list (page, body, body with rows), a header and a
    // footer. The master lists add 16, which makes 1296.
    std::vector<ElementContext> out;
    // The order within these three arrays carries meaning: opClas, opCom and masterList index
    // them, so FormatJutgesses is opClas 3 and FormatLlistatPas opCom 6, as in the tests below.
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
                            // Dropping the six letters of Format turns FormatEquips into
                            // CosEquips. listing stays as it is, since it tells which format the
                            // body belongs to.
                            c.table = QStringLiteral("Cos") + c.listing.mid(6);
                            out.push_back(c);
                            c.bodyRows = 3; // a body that has elements already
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

// A label is all that the lookup gets besides context and language, so two equal labels in one
// list could not lead to two different codes. The check runs over four languages and the 1296
// contexts.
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
    // Entries that all six cases share, in this order. What sets the cases apart stands around
    // them: rotation only for FormatLlistatPas and FormatLlistatPaper, $nBaixes only for the three
    // rankings, VALOR and ORDRE each for one ranking.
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
    // In a query Data and Lloc give way to three Consulta entries, while Titol stays under another
    // label. Index 1 is still the code IMATGE COMPE, and index 5, the first after the five opening
    // entries, still Titol.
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
    // Only masterList changes here, while listing and table still name the gymnast categories: the
    // number alone decides whether the order is offered.
    ElementContext gym = cats;
    gym.masterList = 0;
    EXPECT_TRUE(codes(gym).contains(QStringLiteral("$LlistatGeneralOrdre")));
    // The body tabs: "$Flags" after the drawings, none in the timetable, which offers only lines.
    ElementContext body = page("FormatEquips");
    body.bodyTab = true;
    body.table = QStringLiteral("CosEquips");
    EXPECT_EQ(codes(body).mid(0, 5), list({"TEXT", "LINIA", "REQUADRE", "IMATGE", "$Flags"}));
    // Here too a single field is changed. With the timetable's table on a FormatEquips listing
    // only the line is left; the timetable's own columns need more than the table, as the later
    // test with its listing and option shows.
    body.table = QStringLiteral("CosLlistatTiming");
    EXPECT_EQ(codes(body), list({"LINIA"}));
}

// Builds the body tab of a listing, for example FormatEquips with table CosEquips. The tab stays
// Rankings and the option numbers keep their defaults, so bodies from other tabs go through
// listingBody() or masterBody(), which set them on top.
ElementContext body(const char* listing, bool query = false)
{
    ElementContext c = page(listing);
    c.bodyTab = true;
    c.query = query;
    c.table = QStringLiteral("Cos") + c.listing.mid(6);
    return c;
}

const QStringList BodyFirst = list({"TEXT", "LINIA", "REQUADRE", "IMATGE", "$Flags"});

TEST(ElementCatalogue, TeamBodiesPrefixTheMemberLabelsOnly)
{
    ElementContext team = body("FormatEquips");
    const QStringList offered = codes(team);
    ASSERT_EQ(offered.mid(0, 5), BodyFirst);
    const QStringList labels = OmplirCbTipus(team, 1);
    // Cognoms is the first entry about a member; the entries before it describe the team and carry
    // no prefix. Club and Fed come without prefix wherever they stand. Were Cognoms not offered,
    // indexOf would give -1 and the check below would stop the test.
    const int firstMember = static_cast<int>(offered.indexOf(QStringLiteral("Cognoms")));
    ASSERT_GT(firstMember, 5);
    for (int i = 0; i < labels.size(); ++i) {
        const bool member = i >= firstMember && offered[i] != QLatin1String("Club") && offered[i] != QLatin1String("Fed");
        EXPECT_EQ(labels[i].startsWith(QStringLiteral("(Agrupat) ")), member) << labels[i].toStdString();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("(Agrupat) Camp Combinat: Nota Salt per l'Equip; Posició Salt")));
    EXPECT_TRUE(offered.contains(QStringLiteral("@EquipApaAfa")));
    EXPECT_TRUE(offered.contains(QStringLiteral("@Afa")));
    // A query offers no extra apparatus, and the team's points after its total.
    team.query = true;
    const QStringList query = codes(team);
    EXPECT_FALSE(query.contains(QStringLiteral("@EquipApaAfa")));
    EXPECT_FALSE(query.contains(QStringLiteral("@Afa")));
    EXPECT_EQ(query.indexOf(QStringLiteral("PuntEquipTotal")), query.indexOf(QStringLiteral("Clasmillor")) + 1);
    // The same types on the document tab of the same format carry no prefix.
    ElementContext document = team;
    document.bodyTab = false;
    document.table = document.listing;
    document.query = false;
    EXPECT_EQ(AssignarCampsALesVariables(document, 1, QStringLiteral("Nom de la gimnasta")), QStringLiteral("Cognoms"));
    EXPECT_EQ(AssignarCampsALesVariables(document, 1, QStringLiteral("(Agrupat) Nom de la gimnasta")), std::nullopt);
}

TEST(ElementCatalogue, CombinedApparatusLabelsFollowTheListingAndTheMode)
{
    struct Case {
        const char* listing;
        bool query;
        const char* label;
    };
    // One code, @Sal, has three wordings: a query adds the points, and a team body names the
    // team's score. Each must be found both in the offered list and by the lookup.
    for (const Case& c : {Case{"FormatIndividual", false, "Camp Combinat: Nota Salt; Posició Salt"},
                          Case{"FormatIndividual", true, "Camp Combinat: Nota Salt; Posició Salt; Punts Salt"},
                          Case{"FormatEquips", false, "(Agrupat) Camp Combinat: Nota Salt per l'Equip; Posició Salt"}}) {
        const ElementContext b = body(c.listing, c.query);
        EXPECT_EQ(AssignarCampsALesVariables(b, 1, QString::fromUtf8(c.label)), QStringLiteral("@Sal")) << c.label;
        EXPECT_TRUE(OmplirCbTipus(b, 1).contains(QString::fromUtf8(c.label))) << c.label;
    }
    // The individual body offers five values of each apparatus, the extra one's last.
    const ElementContext individual = body("FormatIndividual");
    const QStringList offered = codes(individual);
    const int first = static_cast<int>(offered.indexOf(QStringLiteral("[1ApaD")));
    ASSERT_GE(first, 0);
    // Five values for each apparatus put the fifth block at first + 4 * 5 = first + 20, up to
    // first + 24.
    EXPECT_EQ(offered.mid(first + 20, 5), list({"[5ApaD", "[5ApaE", "[5ApaP", "[5ApaR", "[5ApaT"}));
    const QStringList labels = OmplirCbTipus(individual, 1);
    for (int i = first + 20; i < first + 25; ++i)
        EXPECT_TRUE(labels[i].startsWith(QStringLiteral("(5) Aparell - "))) << labels[i].toStdString();
    EXPECT_EQ(labels[first], QStringLiteral("Salt - Nota D"));
    EXPECT_FALSE(codes(body("FormatIndividual", true)).contains(QStringLiteral("[5ApaD")));
}

TEST(ElementCatalogue, JudgesBodies)
{
    // A competition: 45 judges' values, block by block, each followed by its apparatus result.
    const ElementContext competition = body("FormatJutgesses");
    const QStringList offered = codes(competition);
    EXPECT_EQ(offered.mid(0, 5), BodyFirst);
    // A judges' value is told by its leading $ and a slash, such as $1/J1Exe2; $Flags has no slash
    // and stays out. The 45 fit five blocks of nine like the one spelled out below, the first
    // apparatus having two of them.
    QStringList judges;
    for (const QString& code : offered)
        if (code.startsWith(QLatin1Char('$')) && code.contains(QLatin1Char('/')))
            judges << code;
    EXPECT_EQ(judges.size(), 45);
    EXPECT_EQ(QSet<QString>(judges.begin(), judges.end()).size(), 45);
    // Gives the n codes that follow one code. For a code not in the list, indexOf's -1 would make
    // it return the start of the list, which matches none of the expected pieces.
    auto after = [&offered](const char* code, int n) {
        return offered.mid(offered.indexOf(QString::fromLatin1(code)) + 1, n);
    };
    EXPECT_EQ(after("$1/Panal", 1), list({"Salt1"}));
    EXPECT_EQ(after("$1/Panal2", 2), list({"Salt2", "TotalSalt"}));
    EXPECT_EQ(after("$2/Panal", 1), list({"Parale"}));
    EXPECT_EQ(after("$4/Panal", 2), list({"Terra", "Total"}));
    EXPECT_EQ(after("Salt1", 9), list({"$1/ExpExe2", "$1/J1Exe2", "$1/J2Exe2", "$1/J3Exe2", "$1/J4Exe2", "$1/J5Exe2", "$1/J6Exe2",
                                       "$1/TotalExe2", "$1/Panal2"}));
    const QStringList labels = OmplirCbTipus(competition, 1);
    EXPECT_TRUE(labels.contains(QStringLiteral("Nota de Partida Salt nº1")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Nota Salt nº1 de la Jutgessa nº 1")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Penalització Salt nº1")));

    // A query: the 42 rows, then the D values twice, the second time grouped.
    const ElementContext query = body("FormatJutgesses", true);
    const QStringList q = codes(query);
    // The total is 67: 5 opening entries, 42 rows, then 10 D values twice. The plain ones start at
    // 5 + 42 = 47 and the grouped ones at 57, with the same codes, so only the label tells them
    // apart.
    ASSERT_EQ(q.size(), 5 + 42 + 20);
    EXPECT_EQ(q[5 + 4], QStringLiteral("categoria"));
    EXPECT_EQ(q.mid(5 + 42, 10), q.mid(5 + 52, 10));
    const QStringList ql = OmplirCbTipus(query, 1);
    EXPECT_EQ(ql[5], QStringLiteral("Nom de la gimnasta"));
    EXPECT_EQ(ql[5 + 25], QStringLiteral("(Agrupat) Competició"));
    EXPECT_EQ(ql[5 + 42], QStringLiteral("Notes D Salt"));
    EXPECT_EQ(ql[5 + 52], QStringLiteral("(Agrupat) Notes D Salt"));
    // The grouped vault score is the query row, not the general vault total with the same label.
    EXPECT_EQ(AssignarCampsALesVariables(query, 1, QStringLiteral("(Agrupat) Nota Salt")), QStringLiteral("Salt"));
    EXPECT_EQ(AssignarCampsALesVariables(competition, 1, QStringLiteral("Nota Salt")), QStringLiteral("TotalSalt"));
}

TEST(ElementCatalogue, GroupingFollowsThePrefixedMemberLabels)
{
    const ElementContext team = body("FormatEquips");
    const ElementContext judges = body("FormatJutgesses", true);
    struct Case {
        const ElementContext* context;
        int language;
        const char* label;
        bool grouped;
    };
    // Grouping is read from the label, so the prefix has to be that of the language: (Agrupat) in
    // language 1, (Contained) in language 3. The same D value is grouped or not depending on which
    // of its two labels was chosen.
    for (const Case& c : {Case{&team, 1, "(Agrupat) Nota Salt", true}, Case{&team, 1, "Nota Total Equip", false},
                          Case{&team, 1, "Equip", false}, Case{&team, 3, "(Contained) Vault Result", true},
                          Case{&judges, 1, "(Agrupat) Nota Salt", true}, Case{&judges, 1, "Notes D Salt", false},
                          Case{&judges, 1, "(Agrupat) Notes D Salt", true}, Case{&judges, 1, "Nom de la gimnasta", false},
                          Case{&judges, 1, "(Agrupat) Concurs", true}}) {
        EXPECT_EQ(groupedByLabel(*c.context, c.language, QString::fromUtf8(c.label)), c.grouped) << c.label;
    }
    EXPECT_FALSE(groupedByLabel(body("FormatIndividual"), 1, QStringLiteral("Nota Salt")));
}

// opCom has to go with the listing, since a listing's columns can depend on the chosen option:
// FormatLlistatPas, for one, loses its apparatus columns when opCom goes from 6 to 9.
ElementContext listingBody(const char* listing, int opCom)
{
    ElementContext c = body(listing);
    c.tab = PrintTab::CompetitionLists;
    c.opCom = opCom;
    return c;
}

TEST(ElementCatalogue, JudgesListingOffersTheFieldsAndEveryPanelSeat)
{
    const ElementContext judges = listingBody("FormatLlistatJut", 3);
    const QStringList offered = codes(judges);
    // The 119 are 5 fields and 114 seat entries: 9 seats on each of the first three apparatus and
    // 11 on the fourth make 38, each with Nom, Club and Fed.
    ASSERT_EQ(offered.size(), 5 + 119);
    EXPECT_EQ(offered.mid(0, 5), BodyFirst);
    EXPECT_EQ(offered.mid(5, 5), list({"Nom", "Aparell", "NumJut", "Club", "Fed"}));
    const QStringList seats = offered.mid(10);
    // Counts a seat once, by its Nom entry, and cuts out the seat's name: $1D-1Nom has 8
    // characters, so mid(2, 3) leaves D-1.
    auto seatsOf = [&seats](const char* apparatus) {
        QStringList out;
        for (const QString& s : seats)
            if (s.startsWith(QLatin1String(apparatus)) && s.endsWith(QLatin1String("Nom")))
                out << s.mid(2, s.size() - 5);
        return out;
    };
    const QStringList panel = list({"D-1", "D-2", "E-1", "E-2", "E-3", "E-4", "E-5", "E-6"});
    EXPECT_EQ(seatsOf("$1"), panel + list({"L-1"}));
    EXPECT_EQ(seatsOf("$2"), panel + list({"TEM"}));
    EXPECT_EQ(seatsOf("$3"), panel + list({"TEM"}));
    EXPECT_EQ(seatsOf("$4"), panel + list({"TEM", "L-1", "L-2"}));
    const QStringList labels = OmplirCbTipus(judges, 1);
    auto labelOf = [&](const char* code) { return labels[offered.indexOf(QString::fromLatin1(code))]; };
    // The line judge is numbered on the fourth apparatus, which has two, and not on the first,
    // which has one. The label of $1L-1Club also ends in a space that must match exactly.
    EXPECT_EQ(labelOf("$1D-1Nom"), QStringLiteral("[SALT] : Nom de la Jutgessa Experta nº - 1"));
    EXPECT_EQ(labelOf("$2TEMFed"), QStringLiteral("[PARAL-LELES] : Federació de la Jutgessa Cronòmetre"));
    EXPECT_EQ(labelOf("$1L-1Club"), QStringLiteral("[SALT] : Equip de la Jutgessa de Línia "));
    EXPECT_EQ(labelOf("$4L-2Nom"), QStringLiteral("[TERRA] : Nom de la Jutgessa de Línia nº - 2"));
}

TEST(ElementCatalogue, TimetableAndOrderOfPassageColumns)
{
    ElementContext timetable = listingBody("FormatLlistatTiming", 9);
    QStringList offered = codes(timetable);
    // The timetable's body offers the line as its only drawing, then 24 entries, of which HORARI,
    // the whole timetable in one element, comes first.
    ASSERT_EQ(offered.size(), 1 + 24);
    EXPECT_EQ(offered.mid(0, 3), list({"LINIA", "HORARI", "Timing"}));
    EXPECT_EQ(OmplirCbTipus(timetable, 1).at(1), QStringLiteral("HORARI COMPLERT COMPETICIÓ"));
    EXPECT_EQ(OmplirCbTipus(timetable, 1).at(6), QStringLiteral("Escalfament"));
    // A body that has elements no longer offers the whole timetable.
    timetable.bodyRows = 2;
    offered = codes(timetable);
    EXPECT_EQ(offered.mid(0, 2), list({"LINIA", "Timing"}));
    EXPECT_FALSE(offered.contains(QStringLiteral("HORARI")));
    // The apparatus columns of both listings read alike, each mapping to its own listing's code.
    const ElementContext passage = listingBody("FormatLlistatPas", 6);
    // The lookup goes by context: one label gives #SNum in the order of passage and 1/Num in the
    // timetable, so a label must be resolved with the context it was offered in.
    EXPECT_EQ(AssignarCampsALesVariables(passage, 1, QStringLiteral("(SALT) : Dorsal")), QStringLiteral("#SNum"));
    EXPECT_EQ(AssignarCampsALesVariables(timetable, 1, QStringLiteral("(SALT) : Dorsal")), QStringLiteral("1/Num"));
    EXPECT_EQ(AssignarCampsALesVariables(passage, 1, QStringLiteral("(DESCANS Nº2) : Equip")), QStringLiteral("#HClub"));
    EXPECT_EQ(codes(passage).size(), 5 + 24);
    // Each set exists only while its option is chosen.
    ElementContext other = passage;
    other.opCom = 9;
    EXPECT_EQ(AssignarCampsALesVariables(other, 1, QStringLiteral("(DESCANS Nº2) : Equip")), std::nullopt);
}

TEST(ElementCatalogue, CoachAndPenaltyListings)
{
    const ElementContext coaches = listingBody("FormatLlistatEntrena", 2);
    const QStringList labels = OmplirCbTipus(coaches, 1);
    // These entries differ from others only by two spaces at the end. Equip with the spaces is the
    // code Equip, without them Club, so labels must not be trimmed on the way to the lookup.
    EXPECT_TRUE(labels.contains(QStringLiteral("Equip  ")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Federació  ")));
    EXPECT_EQ(AssignarCampsALesVariables(coaches, 1, QStringLiteral("Equip  ")), QStringLiteral("Equip"));
    EXPECT_EQ(AssignarCampsALesVariables(coaches, 1, QStringLiteral("Equip")), QStringLiteral("Club"));
    EXPECT_EQ(AssignarCampsALesVariables(coaches, 1, QStringLiteral("Federació  ")), QStringLiteral("Federacio"));
    EXPECT_EQ(codes(listingBody("FormatLlistatPenal", 5)), list({"TEXT", "LINIA", "REQUADRE", "IMATGE", "NumPen", "Club", "VarPen",
                                                                  "Descripcio"}));
    EXPECT_EQ(codes(listingBody("FormatLlistatGrup", 4)), list({"TEXT", "LINIA", "REQUADRE", "IMATGE", "Grup"}));
    EXPECT_EQ(codes(listingBody("FormatLlistatGim", 0)).mid(4),
              list({"$Flags", "Cognoms", "Dataneix", "$Any", "Licencia", "Categoria", "Club", "Fed", "Dorsal", "Grup", "$NoEquip"}));
}

// The number has to be the listing's position in the masters array above, for example 1 for
// FormatGeneralEquip. Inside this function list is that number and hides the helper of the same
// name.
ElementContext masterBody(const char* listing, int list)
{
    ElementContext c = body(listing);
    c.tab = PrintTab::MasterLists;
    c.masterList = list;
    return c;
}

TEST(ElementCatalogue, MasterListBodies)
{
    // Only the clubs offer the territorial flag; the photo's label follows the list.
    const ElementContext clubs = masterBody("FormatGeneralEquip", 1);
    // The first seven entries are four drawings, the two flags and the photo, so the 17 fields
    // start at index 7. The gymnasts, without the territorial flag, have six before their fields,
    // with the photo at index 5.
    const QStringList clubCodes = codes(clubs);
    EXPECT_EQ(clubCodes.mid(4, 3), list({"$Flags", "$FlagsTer", "$FOTOGRAFIA"}));
    EXPECT_EQ(clubCodes.size(), 7 + 17);
    const QStringList clubLabels = OmplirCbTipus(clubs, 1);
    EXPECT_EQ(clubLabels[6], QStringLiteral("Logo Equip"));
    EXPECT_EQ(clubLabels[7], QStringLiteral("Nom Equip"));
    EXPECT_EQ(AssignarCampsALesVariables(clubs, 1, QStringLiteral("Sigles Federació")), QStringLiteral("Fed"));
    EXPECT_EQ(AssignarCampsALesVariables(clubs, 1, QStringLiteral("Sigles Territorial")), QStringLiteral("Ter"));
    const ElementContext gymnasts = masterBody("FormatGeneralGim", 0);
    EXPECT_EQ(OmplirCbTipus(gymnasts, 1)[5], QStringLiteral("Fotografia Gimnasta"));
    EXPECT_EQ(codes(gymnasts).size(), 6 + 16);
    const ElementContext judges = masterBody("FormatGeneralJutges", 3);
    EXPECT_EQ(codes(judges).size(), 6 + 17);
    EXPECT_EQ(AssignarCampsALesVariables(judges, 1, QStringLiteral("Sigles Territorial")), QStringLiteral("Fed"));
    EXPECT_EQ(AssignarCampsALesVariables(judges, 1, QStringLiteral("D.N.I.")), QStringLiteral("Nif"));
    EXPECT_EQ(codes(masterBody("FormatGeneralEntrena", 6)).size(), 6 + 15);
    for (const auto& [listing, n] : {std::pair{"FormatGeneralGim", 0}, std::pair{"FormatGeneralJutges", 3},
                                     std::pair{"FormatGeneralEntrena", 6}, std::pair{"FormatGeneralFed", 4}})
        EXPECT_FALSE(codes(masterBody(listing, n)).contains(QStringLiteral("$FlagsTer"))) << listing;
    EXPECT_EQ(codes(masterBody("FormatGeneralFed", 4)).mid(4), list({"$Flags", "Federacio", "abre"}));
    // The category lists: no flag, no photo, nothing beyond the first entries but their fields.
    const QStringList drawings = list({"TEXT", "LINIA", "REQUADRE", "IMATGE"});
    EXPECT_EQ(codes(masterBody("FormatGeneralCateGim", 2)), drawings + list({"Categoria", "DSalt", "DParale", "DBarra", "DTerra"}));
    EXPECT_EQ(codes(masterBody("FormatGeneralCateJut", 5)), drawings + list({"Categoriajut"}));
    EXPECT_EQ(codes(masterBody("FormatGeneralCateEnt", 7)), drawings + list({"Categoriaentrena"}));
    EXPECT_EQ(OmplirCbTipus(masterBody("FormatGeneralCateGim", 2), 1)[4], QStringLiteral("Categoria Gimnasta"));
}

TEST(ElementCatalogue, ALabelOfAnotherLanguageOrContextHasNoCode)
{
    ElementContext footer = page("FormatIndividual");
    footer.part = FormatPart::Footer;
    footer.table = QStringLiteral("FormatPeu");
    // A label counts only in the language it is read in: the English text of the same entry finds
    // nothing in language 1, and neither does an empty label.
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
