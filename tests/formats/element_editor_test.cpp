// The element editor's rules without its window: what an element opens with and the fields a
// save writes per family.

#include "format_fixture.h"
#include "formats/element_editor.h"
#include "formats/formats_texts.h"

using namespace kta;
using namespace kta::formats;
using print::FormatPart;
using print::PrintTab;

namespace {

const QString Ind = QStringLiteral("FormatIndividual");

// Each test fills an ElementValues from initial(), changes a few fields, passes it to save() and
// then reads the row back from the database. That covers both halves of the editor, what it offers
// on opening and what it writes, with no window involved.
class ElementEditing : public test::FormatFixture {
protected:
    void SetUp() override
    {
        FormatFixture::SetUp();
        // The format that the elements belong to. Its number 12, name, paper position and default
        // flag are the values the page test expects to find copied into a new element's row.
        format(Ind, 12, QStringLiteral("Fmt"), true, 0, QStringLiteral("Horitzontal"));
        // Built after the base SetUp because it dereferences db.
        store = std::make_unique<FormatStore>(*db);
    }
    void TearDown() override
    {
        // The store was built on *db, so it is released before the base fixture tears down.
        store.reset();
        FormatFixture::TearDown();
    }
    ElementContext pageContext() const
    {
        ElementContext c;
        c.tab = PrintTab::Rankings;
        c.listing = c.table = Ind;
        return c;
    }
    // Without an id the editor opens on a new element, with one on the stored row. Every call
    // passes the same colours member, so a test can save in one editor and see what the next one
    // offers.
    std::unique_ptr<ElementEditor> editor(const ElementContext& c, std::optional<qint64> id = std::nullopt)
    {
        return std::make_unique<ElementEditor>(*store, FormatContext(editing(c.part, c.tab, 1)), c, 12, id, colours, 1);
    }
    // Reads only from the page table, FormatIndividual; the body and header tests query their own
    // tables. The id must exist, since front() is called on the result unchecked.
    Row element(qint64 id)
    {
        return db->select(QStringLiteral("SELECT * FROM ") + Database::quoted(pageContext().table) +
                          QStringLiteral(" WHERE IdAuto = ?"),
                          {id})
            .front();
    }
    // Turns a stored code into the label shown for it. The position of the code in elementTypes()
    // is used as the index into ValorsVariables(), so both lists must keep the same order and
    // length. An unknown code gives an empty string.
    QString label(const char* code, const ElementContext& c)
    {
        const auto& types = elementTypes();
        const QStringList labels = ValorsVariables(c, 1);
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i].code == QLatin1String(code))
                return labels[static_cast<int>(i)];
        return {};
    }
    std::unique_ptr<FormatStore> store;
    DefaultColours colours;
};

TEST_F(ElementEditing, ANewPageElementTakesTheFormatsLeadingFields)
{
    auto e = editor(pageContext());
    EXPECT_EQ(e->types().first(), QStringLiteral("TEXT DEFINIT PER L'USUARI"));
    ElementValues v = e->initial();
    EXPECT_EQ(v.textColour, WindowTextColour); // no colour chosen yet in the sheet
    EXPECT_EQ(v.fillColour, 0xFFFFFF);
    v.text = QStringLiteral(" "); // a single blank is a text
    // Numbers are typed with a decimal comma: "12,34" must reach the column as 12.34.
    v.LiniaInicial = QStringLiteral("12,34");
    const auto s = e->save(v);
    ASSERT_TRUE(s.saved);
    const Row r = element(s.IdAuto);
    EXPECT_EQ(r.value(QStringLiteral("Id")).toInt(), 12);
    EXPECT_EQ(r.text(QStringLiteral("Nom")), QStringLiteral("Fmt"));
    EXPECT_EQ(r.text(QStringLiteral("PosicioPaper")), QStringLiteral("Horitzontal"));
    EXPECT_EQ(r.value(QStringLiteral("Predeterminat")).toInt(), 1);
    EXPECT_EQ(r.text(QStringLiteral("NomCamp")), QStringLiteral("TEXT"));
    EXPECT_EQ(r.text(QStringLiteral("Titol")), QStringLiteral(" "));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("LiniaInicial")).toDouble(), 12.34);
    EXPECT_EQ(r.value(QStringLiteral("Temany")).toInt(), 8);
    EXPECT_EQ(r.value(QStringLiteral("CFont1")).toLongLong(), WindowTextColour);
    EXPECT_EQ(r.value(QStringLiteral("EsConsulta")).toInt(), 0);
    // An empty text is refused and nothing is written.
    const int before = count(Ind);
    // Same editor, same values, only the text emptied. The refusal must carry its number, show its
    // message and leave the row count as it was.
    v.text.clear();
    EXPECT_EQ(e->save(v).refusal, 657);
    EXPECT_EQ(prompter.asked().back().text, QStringLiteral("No hi ha Text."));
    EXPECT_EQ(count(Ind), before);
}

TEST_F(ElementEditing, ANewBodyElementWritesOnlyTheFormatNumber)
{
    ElementContext c = pageContext();
    c.bodyTab = true;
    // Only the target table changes; listing still names FormatIndividual. A body row is tied to
    // its format by Id alone, so Nom stays null, whereas a page row repeats the format's name.
    c.table = QStringLiteral("CosIndividual");
    auto e = editor(c);
    ElementValues v = e->initial();
    v.label = label("$Flags", c);
    ASSERT_TRUE(e->types().contains(v.label));
    v.LiniaFinal = QStringLiteral("5");
    v.ColumnaFinal = QStringLiteral("7,5");
    const auto s = e->save(v);
    ASSERT_TRUE(s.saved);
    const Row r = db->select(QStringLiteral("SELECT * FROM CosIndividual WHERE IdAuto = ?"), {s.IdAuto}).front();
    EXPECT_EQ(r.value(QStringLiteral("Id")).toInt(), 12);
    EXPECT_TRUE(r.value(QStringLiteral("Nom")).isNull());
    EXPECT_EQ(r.text(QStringLiteral("NomCamp")), QStringLiteral("$Flags"));
    EXPECT_EQ(r.value(QStringLiteral("ColumnaFinal")).toDouble(), 7.5);
}

// A line has a single length, entered in LiniaFinal, and the shadow flag serves as its direction.
// With 50 entered, a vertical line stores LiniaFinal 50 and ColumnaFinal 0, a horizontal one the
// reverse. Reopening must bring the length back into LiniaFinal whichever column held it.
TEST_F(ElementEditing, LinesKeepTheirLengthInTheirDirection)
{
    const ElementContext c = pageContext();
    for (bool vertical : {false, true}) {
        auto e = editor(c);
        ElementValues v = e->initial();
        v.label = label("LINIA", c);
        v.LiniaFinal = QStringLiteral("50");
        v.shadow = vertical;
        const auto s = e->save(v);
        ASSERT_TRUE(s.saved);
        const Row r = element(s.IdAuto);
        EXPECT_EQ(r.value(QStringLiteral("LiniaFinal")).toDouble(), vertical ? 50.0 : 0.0);
        EXPECT_EQ(r.value(QStringLiteral("ColumnaFinal")).toDouble(), vertical ? 0.0 : 50.0);
        auto reopened = editor(c, s.IdAuto);
        EXPECT_EQ(reopened->initial().LiniaFinal, QStringLiteral("50,0"));
        EXPECT_EQ(reopened->initial().shadow, vertical);
        // A stored element offers only its own type, unlike a new one, which lists the choices.
        EXPECT_EQ(reopened->types(), QStringList{v.label});
    }
}

TEST_F(ElementEditing, BoxColoursAreOfferedToTheNextElementsButBlackIsNever)
{
    const ElementContext c = pageContext();
    // Colours keep red in the lowest byte and blue in the highest, so 0x0000FF is red.
    const qint64 red = 0x0000FF, yellow = 0x00FFFF, blue = 0xFF0000;
    qint64 box = 0;
    {
        auto e = editor(c);
        ElementValues v = e->initial();
        v.label = label("REQUADRE", c);
        v.textColour = red;
        v.fillColour = yellow;
        v.shadow = true;
        v.shadowColour = blue;
        box = e->save(v).IdAuto;
    }
    EXPECT_EQ(element(box).value(QStringLiteral("CFont2")).toLongLong(), blue);
    {
        // A fresh editor, not the one that saved, so the colours must have outlived the first
        // editor.
        auto e = editor(c);
        EXPECT_EQ(e->initial().textColour, red);
        EXPECT_EQ(e->initial().fillColour, yellow);
    }
    {
        // The box saved again with its shadow off keeps its shadow colour.
        auto e = editor(c, box);
        ElementValues v = e->initial();
        EXPECT_EQ(v.shadowColour, blue);
        v.shadow = false;
        // The 0 given here must not reach CFont2: with the shadow off, the stored blue is left
        // alone.
        v.shadowColour = 0;
        ASSERT_TRUE(e->save(v).saved);
        EXPECT_EQ(element(box).value(QStringLiteral("CFont2")).toLongLong(), blue);
    }
    {
        auto e = editor(c);
        ElementValues v = e->initial();
        v.label = label("LINIA", c);
        v.textColour = 0; // black
        ASSERT_TRUE(e->save(v).saved);
    }
    // Red was on offer until the black line was saved. The result is neither red nor 0 but the
    // window text colour, so saving black puts the offer back to its starting value.
    EXPECT_EQ(editor(c)->initial().textColour, WindowTextColour);
}

TEST_F(ElementEditing, StoredLabelsAndTheirCodes)
{
    const ElementContext c = pageContext();
    // A contest element labelled with the competition's word opens as "Concurs competició".
    row(Ind, {{"Id", 12}, {"Tipus", QStringLiteral("Competició")}, {"NomCamp", QStringLiteral("Concurs")},
              {"Titol", QStringLiteral("Competició")}});
    const qint64 contest = db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM FormatIndividual")).toLongLong();
    // A label of another language that the change of language did not rewrite.
    row(Ind, {{"Id", 12}, {"Tipus", QStringLiteral("Place of competition")}, {"NomCamp", QStringLiteral("Lloc")},
              {"Titol", QStringLiteral("Place of competition")}, {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 10}});
    // Relies on IdAuto rising by one for the row inserted straight after the contest.
    const qint64 foreign = contest + 1;
    {
        auto e = editor(c, contest);
        EXPECT_EQ(e->types(), QStringList{QStringLiteral("Concurs competició")});
        ElementValues v = e->initial();
        // Saving unchanged rewrites Tipus with the label it opened under, while the code in
        // NomCamp must stay Concurs.
        ASSERT_TRUE(e->save(v).saved);
        EXPECT_EQ(element(contest).text(QStringLiteral("NomCamp")), QStringLiteral("Concurs"));
        EXPECT_EQ(element(contest).text(QStringLiteral("Tipus")), QStringLiteral("Concurs competició"));
    }
    {
        auto e = editor(c, foreign);
        // The stored label is not in the current language, so it cannot lead back to a code; the
        // save has to keep the Lloc already in the row.
        ASSERT_TRUE(e->save(e->initial()).saved);
        EXPECT_EQ(element(foreign).text(QStringLiteral("NomCamp")), QStringLiteral("Lloc"));
    }
}

TEST_F(ElementEditing, BadNumbersAndMissingPicturesAreNotSaved)
{
    const ElementContext c = pageContext();
    auto e = editor(c);
    const int before = count(Ind);
    ElementValues v = e->initial();
    // A text is set so that the refusals below come from the numbers and not from the empty text.
    v.text = QStringLiteral("T");
    // A number too long to read is refused like any other text that is no number, never taken as 0.
    for (auto [linI, size] : {std::pair{"1,2,3", "8"}, std::pair{"1", "1a"}, std::pair{"1", "0"}, std::pair{"1", ""},
                              std::pair{"99999999999999999", "8"}}) {
        v.LiniaInicial = QString::fromLatin1(linI);
        v.size = QString::fromLatin1(size);
        EXPECT_EQ(e->save(v).refusal, formatText::NotANumber) << linI << " " << size;
    }
    // Starting again from initial() drops the bad numbers, leaving the missing picture as the
    // reason for not saving.
    v = e->initial();
    v.label = label("IMATGE", c);
    // Clears the earlier prompts, so the check below sees only what this save asks.
    prompter.clear();
    EXPECT_FALSE(e->save(v).saved); // no picture chosen: nothing said, nothing written
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(count(Ind), before);
    EXPECT_EQ(millimetreRead(QStringLiteral("12,5")), 12.5);
    // Empty reads as 0 and a trailing comma is accepted, while unreadable input gives nullopt, so
    // callers can tell a zero from an error.
    EXPECT_EQ(millimetreRead(QString()), 0.0);
    EXPECT_EQ(millimetreRead(QStringLiteral("1,2,3")), std::nullopt);
    EXPECT_EQ(millimetreRead(QStringLiteral("12,")), 12.0);
    EXPECT_EQ(millimetreRead(QStringLiteral("12345678901234567890,5")), std::nullopt);
}

TEST_F(ElementEditing, HeaderElementsCarryTheQueryFlag)
{
    ElementContext c = pageContext();
    c.part = FormatPart::Header;
    c.table = QStringLiteral("FormatCap");
    c.query = true;
    format(QStringLiteral("FormatCap"), 12, QStringLiteral("Cap"), false, 1);
    // Built by hand because the editor() helper calls editing() with three arguments and this
    // header passes a fourth.
    auto e = std::make_unique<ElementEditor>(*store, FormatContext(editing(FormatPart::Header, PrintTab::Rankings, 1, 1)), c, 12,
                                             std::nullopt, colours, 1);
    ElementValues v = e->initial();
    v.label = label("ConsultaLloc", c);
    const auto s = e->save(v);
    ASSERT_TRUE(s.saved);
    const Row r = db->select(QStringLiteral("SELECT * FROM FormatCap WHERE IdAuto = ?"), {s.IdAuto}).front();
    EXPECT_EQ(r.value(QStringLiteral("EsConsulta")).toInt(), 1);
    EXPECT_EQ(r.text(QStringLiteral("NomCamp")), QStringLiteral("ConsultaLloc"));
}

} // namespace
