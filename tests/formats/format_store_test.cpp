// The format editor's rules without its windows: the catalogue's lists and refusals, new,
// copied, renamed and deleted formats, the sheet's settings and boxes.

#include "format_fixture.h"
#include "formats/catalogue.h"
#include "formats/format_sheet.h"
#include "formats/new_format.h"

using namespace kta;
using namespace kta::formats;
using print::FormatPart;
using print::PrintTab;

namespace {

// The individual rankings keep a format in two tables joined by Id: the page's settings and
// elements here, the body's elements in CosIndividual. Headers and footers have one table each.
const QString Ind = QStringLiteral("FormatIndividual");
const QString CosInd = QStringLiteral("CosIndividual");
const QString Cap = QStringLiteral("FormatCap");
const QString Peu = QStringLiteral("FormatPeu");

class Formats : public test::FormatFixture {
protected:
    // Keeps the order of the lines, so a comparison with the result also checks how the catalogue
    // sorts.
    QList<int> ids(const std::vector<CatalogueLine>& lines)
    {
        QList<int> out;
        for (const auto& l : lines)
            out << l.Id;
        return out;
    }
    // Turns the error messages shown so far into their text numbers, in the order they appeared.
    // Questions are skipped, and an error that begins with none of the listed texts adds nothing,
    // so a test that expects a number fails on it.
    QList<int> errors()
    {
        QList<int> out;
        for (const auto& a : prompter.asked())
            if (a.kind == PromptKind::Error)
                for (int n : {608, 612, 613, 617, 618, 619, 620, 91400})
                    if (a.text.startsWith(Texts::get(n)))
                        out << n;
        return out;
    }
};

// The proposal is the highest number in the table plus one, but never below 10: 1 and 9 still give
// 10, while 3 and 23 give 24.
TEST_F(Formats, ProposedNumberIsAboveTheHighestAndAtLeastTen)
{
    struct Case {
        QList<int> existing;
        int proposal;
    };
    for (const Case& c : {Case{{}, 10}, Case{{1, 7}, 10}, Case{{1, 9}, 10}, Case{{3, 23}, 24}, Case{{10}, 11}}) {
        // Each case starts from an empty table; numbers left by the case before would raise the
        // proposal.
        db->exec(QStringLiteral("DELETE FROM \"FormatIndividual\""));
        // Odd numbers get flag 1 although the context below is opened with flag 0. So 23 belongs
        // to the other kind of file and must still push the proposal to 24.
        for (int id : c.existing)
            format(Ind, id, QStringLiteral("F"), false, id % 2); // both query flags count
        FormatStore store(*db);
        NewFormat nf(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), std::nullopt);
        EXPECT_EQ(nf.number(), QString::number(c.proposal)) << c.existing.size();
        // Typing a number below 10 and leaving puts the proposal back.
        EXPECT_EQ(nf.numberLeft(QStringLiteral("5")), QString::number(c.proposal));
        EXPECT_EQ(nf.numberLeft(QStringLiteral("0")), QString::number(c.proposal));
        // A number of 10 or more is kept as typed, even when it is not the one proposed.
        EXPECT_EQ(nf.numberLeft(QStringLiteral("57")), QStringLiteral("57"));
    }
    // Characters other than digits are dropped and the rest is cut to four digits: 1a2.345 leaves
    // 12345, and then 1234.
    EXPECT_EQ(NewFormat::numberTyped(QStringLiteral("1a2.345")), QStringLiteral("1234"));
}

// Numbers are shared by competition and query formats although the catalogue lists them apart, so
// a new one must be free under both flags.
TEST_F(Formats, NumbersInUseByEitherQueryFlagOrZeroAreRefused)
{
    format(Ind, 12, QStringLiteral("Comp"), false, 0);
    format(Ind, 14, QStringLiteral("Query"), false, 1);
    FormatStore store(*db);
    // The context has flag 0, so the user would not see format 14 in the list; its number is
    // refused all the same.
    NewFormat nf(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1, 0)), std::nullopt);
    struct Case {
        QString number, name;
        int refusal;
    };
    const int before = count(Ind);
    // 619 answers a number in use or zero, 617 an empty number and 618 a name that is empty or
    // only blanks. In each case just one box is wrong, so the refusal can have only one cause.
    for (const Case& c : {Case{QStringLiteral("12"), QStringLiteral("N"), 619}, Case{QStringLiteral("14"), QStringLiteral("N"), 619},
                          Case{QStringLiteral("0"), QStringLiteral("N"), 619}, Case{QString(), QStringLiteral("N"), 617},
                          Case{QStringLiteral("30"), QString(), 618}, Case{QStringLiteral("30"), QStringLiteral("   "), 618}}) {
        // Messages pile up in the prompter, so they are cleared for errors() to return this case's
        // refusal alone.
        prompter.clear();
        const auto o = nf.accept(c.number, c.name, true, std::nullopt);
        EXPECT_FALSE(o.written);
        EXPECT_EQ(o.refusal, c.refusal) << c.number.toStdString();
        EXPECT_EQ(errors(), QList<int>{c.refusal});
        EXPECT_EQ(prompter.asked().front().title, QStringLiteral("Control Format"));
    }
    // None of the refusals above may have left a row behind.
    EXPECT_EQ(count(Ind), before);
}

// Without a source format, accepting writes one row with the marker type 999999 and the starting
// values, and leaves the other settings null.
TEST_F(Formats, NewEmptyFormatsWriteTheirSettingsRowOnly)
{
    FormatStore store(*db);
    // A query header from the classifications tab, a footer, a competition-list body (no flag).
    struct Case {
        FormatPart part;
        PrintTab tab;
        int kind;
        QString table;
    };
    for (const Case& c : {Case{FormatPart::Header, PrintTab::Rankings, 1, Cap}, Case{FormatPart::Footer, PrintTab::CompetitionLists, 5, Peu},
                          Case{FormatPart::Body, PrintTab::CompetitionLists, 6, QStringLiteral("FormatLlistatEquip")},
                          Case{FormatPart::Body, PrintTab::MasterLists, 13, QStringLiteral("FormatGeneralGim")}}) {
        NewFormat nf(store, FormatContext(editing(c.part, c.tab, c.kind, 1)), std::nullopt);
        // The tables start empty, so the proposed number is 10, the Id read back below. The third
        // argument is the portrait option: false is stored as Horitzontal in language 1. The
        // apostrophe would break a statement that pasted the name in unescaped.
        ASSERT_TRUE(nf.accept(nf.number(), QStringLiteral("L'equip"), false, std::nullopt).written) << c.table.toStdString();
        const auto rows = db->select(QStringLiteral("SELECT * FROM ") + Database::quoted(c.table) + QStringLiteral(" WHERE \"Id\" = 10"));
        ASSERT_EQ(rows.size(), 1u);
        const Row& r = rows.front();
        EXPECT_EQ(r.text(QStringLiteral("Nom")), QStringLiteral("L'equip"));
        EXPECT_EQ(r.text(QStringLiteral("Tipus")), QStringLiteral("999999"));
        EXPECT_EQ(r.text(QStringLiteral("PosicioPaper")), QStringLiteral("Horitzontal"));
        EXPECT_EQ(r.text(QStringLiteral("TipusLletre")), QStringLiteral("Arial"));
        EXPECT_EQ(r.value(QStringLiteral("Temany")).toInt(), 10);
        EXPECT_EQ(r.value(QStringLiteral("LiniaInicial")).toDouble(), 0.0);
        EXPECT_EQ(r.value(QStringLiteral("Predeterminat")).toInt(), 0);
        // Unset settings stay null rather than zero.
        EXPECT_TRUE(r.value(QStringLiteral("TotalLinies")).isNull());
        EXPECT_TRUE(r.value(QStringLiteral("CFont1")).isNull());
        // Only some of these tables have the flag column. Where it exists, it must carry the flag
        // of the context, which is 1 here.
        if (r.has(QStringLiteral("EsConsulta"))) {
            EXPECT_EQ(r.value(QStringLiteral("EsConsulta")).toInt(), 1);
        }
    }
}

// A copy takes the page rows and the body rows of the source. Only the number, the name, the
// default mark and the row numbers change; the flag, the orientation and the elements' own fields
// come over as they are.
TEST_F(Formats, CopyTakesEveryFieldUnderTheNewNumberAndRowNumbers)
{
    format(Ind, 12, QStringLiteral("Font"), true, 1, QStringLiteral("Horitzontal"));
    row(Ind, {{"Id", 12}, {"Nom", QStringLiteral("Font")}, {"PosicioPaper", QStringLiteral("Horitzontal")}, {"Predeterminat", 1},
              {"EsConsulta", 1}, {"Tipus", QStringLiteral("Text")}, {"NomCamp", QStringLiteral("TEXT")},
              {"Titol", QStringLiteral("Títol")}, {"LiniaInicial", 5.5}, {"CFont1", 255}});
    row(CosInd, {{"Id", 12}, {"Tipus", QStringLiteral("Nom")}, {"NomCamp", QStringLiteral("Nom")}, {"Titol", QStringLiteral("Nom")}});
    row(CosInd, {{"Id", 12}, {"Tipus", QStringLiteral("Club")}, {"NomCamp", QStringLiteral("Club")}, {"Titol", QStringLiteral("Club")}});
    // A later format raises the highest IdAuto above the source's rows, so new row numbers cannot
    // simply follow on from those of format 12.
    format(Ind, 15, QStringLiteral("Altre"));
    // The highest row numbers before the copy; each copied page row, and the first body row, must
    // lie above them.
    const qint64 topPage = db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM FormatIndividual")).toLongLong();
    const qint64 topBody = db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM CosIndividual")).toLongLong();
    FormatStore store(*db);
    NewFormat nf(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1, 1)), std::nullopt);
    // The portrait option is passed as true on purpose: the source is landscape, and the copy has
    // to ignore the option.
    const auto o = nf.accept(QStringLiteral("30"), QStringLiteral("Còpia"), true, 12);
    ASSERT_TRUE(o.written);
    EXPECT_EQ(o.number, 30);
    const auto page = db->select(QStringLiteral("SELECT * FROM FormatIndividual WHERE Id = 30 ORDER BY IdAuto"));
    ASSERT_EQ(page.size(), 2u);
    for (const Row& r : page) {
        EXPECT_GT(r.value(QStringLiteral("IdAuto")).toLongLong(), topPage);
        EXPECT_EQ(r.text(QStringLiteral("Nom")), QStringLiteral("Còpia"));
        // The source is the default format, but its copy must not become a second default.
        EXPECT_EQ(r.value(QStringLiteral("Predeterminat")).toInt(), 0);
        EXPECT_EQ(r.value(QStringLiteral("EsConsulta")).toInt(), 1);
        EXPECT_EQ(r.text(QStringLiteral("PosicioPaper")), QStringLiteral("Horitzontal")); // not the option
    }
    // Consecutive row numbers in the source's order keep the settings row ahead of the element.
    EXPECT_EQ(page[0].value(QStringLiteral("IdAuto")).toLongLong() + 1, page[1].value(QStringLiteral("IdAuto")).toLongLong());
    EXPECT_EQ(page[1].text(QStringLiteral("Titol")), QStringLiteral("Títol"));
    EXPECT_EQ(page[1].value(QStringLiteral("LiniaInicial")).toDouble(), 5.5);
    EXPECT_EQ(page[1].value(QStringLiteral("CFont1")).toInt(), 255);
    const auto body = db->select(QStringLiteral("SELECT * FROM CosIndividual WHERE Id = 30 ORDER BY IdAuto"));
    ASSERT_EQ(body.size(), 2u);
    EXPECT_GT(body[0].value(QStringLiteral("IdAuto")).toLongLong(), topBody);
    EXPECT_EQ(body[1].text(QStringLiteral("NomCamp")), QStringLiteral("Club"));
    // The source stays as it was.
    EXPECT_EQ(count(Ind, QStringLiteral("Id = 12 AND Predeterminat = 1")), 2);
    EXPECT_EQ(count(CosInd, QStringLiteral("Id = 12")), 2);
}

// Format 13 does not exist, so there is nothing to copy: message 620 appears, the focus is sent to
// the source list and the table keeps its single row.
TEST_F(Formats, CopyOfAFormatWithoutRowsWritesNothing)
{
    format(Ind, 12, QStringLiteral("Font"));
    FormatStore store(*db);
    NewFormat nf(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), std::nullopt);
    const auto o = nf.accept(QStringLiteral("30"), QStringLiteral("Còpia"), true, 13);
    EXPECT_FALSE(o.written);
    EXPECT_EQ(o.focus, NewFormat::Field::Source);
    EXPECT_EQ(errors(), QList<int>{620});
    EXPECT_EQ(count(Ind), 1);
}

// A copy writes to two tables and has to succeed or fail as a whole.
TEST_F(Formats, ACopyThatFailsHalfWayLeavesNothingAndSaysSo)
{
    format(Ind, 12, QStringLiteral("Font"));
    row(CosInd, {{"Id", 12}, {"Titol", QStringLiteral("Nom")}});
    // The trigger makes SQLite abort each insert into the body table, while inserts into the page
    // table still work.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CosIndividual BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    FormatStore store(*db);
    NewFormat nf(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), std::nullopt);
    EXPECT_FALSE(nf.accept(QStringLiteral("30"), QStringLiteral("Còpia"), true, 12).written);
    EXPECT_EQ(errors(), QList<int>{91400});
    // Any page row already written under number 30 must have been undone when the body insert
    // failed.
    EXPECT_EQ(count(Ind, QStringLiteral("Id = 30")), 0);
}

// Name and orientation are repeated on every page row of a format, so a change has to reach all of
// them, but neither the body rows nor another format that has the same name.
TEST_F(Formats, ModifyRewritesEveryRowOfTheFormatOnly)
{
    format(Ind, 12, QStringLiteral("Nom"), false, 0, QStringLiteral("Vertical"));
    row(Ind, {{"Id", 12}, {"Nom", QStringLiteral("Nom")}, {"PosicioPaper", QStringLiteral("Vertical")}, {"Titol", QStringLiteral("T")}});
    row(CosInd, {{"Id", 12}, {"Nom", QStringLiteral("Nom")}, {"PosicioPaper", QStringLiteral("Vertical")}});
    format(Ind, 13, QStringLiteral("Nom"));
    FormatStore store(*db);
    const FormatContext ctx(editing(FormatPart::Body, PrintTab::Rankings, 1));
    {
        // Only the orientation, in the language in use.
        Texts::setLanguage(2);
        // The line handed in stands for the format being modified. Its number 12 is in use, by
        // itself, and that must not be refused as it would be for a new format.
        NewFormat nf(store, ctx, CatalogueLine{12, QStringLiteral("Nom"), QStringLiteral("Vertical"), false});
        EXPECT_TRUE(nf.portrait());
        ASSERT_TRUE(nf.accept(QStringLiteral("12"), QStringLiteral("Nom"), false, std::nullopt).written);
        Texts::setLanguage(1);
    }
    // Language 2 writes Horizontal, where language 1 writes Horitzontal. Both rows of format 12
    // change, the settings row and the element.
    EXPECT_EQ(count(Ind, QStringLiteral("Id = 12 AND PosicioPaper = 'Horizontal' AND Nom = 'Nom'")), 2);
    EXPECT_EQ(count(Ind, QStringLiteral("Id = 13 AND PosicioPaper = 'Vertical'")), 1);
    // The body row has the same Id and an orientation of its own, and stays Vertical.
    EXPECT_EQ(count(CosInd, QStringLiteral("PosicioPaper = 'Vertical'")), 1);
    {
        // A name with an apostrophe; an empty name, or one of blanks, is refused.
        NewFormat nf(store, ctx, CatalogueLine{12, QStringLiteral("Nom"), QStringLiteral("Horizontal"), false});
        // The stored word is in the spelling of language 2 while language 1 is in use again, and
        // it must still be read as landscape.
        EXPECT_FALSE(nf.portrait());
        EXPECT_EQ(nf.accept(QStringLiteral("12"), QString(), false, std::nullopt).refusal, 618);
        EXPECT_EQ(nf.accept(QStringLiteral("12"), QStringLiteral("  "), false, std::nullopt).refusal, 618);
        EXPECT_EQ(count(Ind, QStringLiteral("Id = 12 AND Nom = 'Nom'")), 2);
        ASSERT_TRUE(nf.accept(QStringLiteral("12"), QStringLiteral("L'equip d'en Joan"), false, std::nullopt).written);
    }
    // The name is bound here, since its apostrophes would end a quoted SQL text.
    EXPECT_EQ(count(Ind, QStringLiteral("Id = 12 AND Nom = ?"), {QStringLiteral("L'equip d'en Joan")}), 2);
    EXPECT_EQ(count(Ind, QStringLiteral("Id = 13 AND Nom = 'Nom'")), 1);
}

// The flag filters headers and individual ranking bodies. Footers and the bodies of the two list
// tabs are listed whatever the flag of the open file.
TEST_F(Formats, CataloguesAreFilteredByQueryFlagWhereTheyShouldBe)
{
    for (int q : {0, 1}) {
        format(Cap, 10 + q, QStringLiteral("C"), false, q);
        format(Ind, 10 + q, QStringLiteral("I"), false, q);
    }
    format(Peu, 10, QStringLiteral("P"));
    format(QStringLiteral("FormatLlistatGim"), 10, QStringLiteral("G"));
    format(QStringLiteral("FormatGeneralGim"), 10, QStringLiteral("M"));
    struct Case {
        FormatPart part;
        PrintTab tab;
        int kind, query;
        QList<int> listed;
    };
    // Formats numbered 11 have flag 1 and those numbered 10 have flag 0 or no flag. In the third
    // case a header opened from the competition lists shows 10 although the context says query, so
    // that tab lists the competition headers.
    for (const Case& c : {Case{FormatPart::Header, PrintTab::Rankings, 1, 1, {11}}, Case{FormatPart::Header, PrintTab::Rankings, 1, 0, {10}},
                          Case{FormatPart::Header, PrintTab::CompetitionLists, 5, 1, {10}},
                          Case{FormatPart::Footer, PrintTab::Rankings, 1, 1, {10}},
                          Case{FormatPart::Body, PrintTab::Rankings, 1, 1, {11}},
                          Case{FormatPart::Body, PrintTab::CompetitionLists, 5, 1, {10}},
                          Case{FormatPart::Body, PrintTab::MasterLists, 13, 1, {10}}}) {
        Catalogue cat(*db, editing(c.part, c.tab, c.kind, c.query));
        EXPECT_EQ(ids(cat.lines()), c.listed) << int(c.part) << " " << int(c.tab) << " " << c.query; // never row 0
    }
}

// Default format 12 comes first although its number is the highest; the others follow as 10 and
// 11.
TEST_F(Formats, TheDefaultIsListedFirstAndTheListOpensOnTheChoice)
{
    format(Ind, 10, QStringLiteral("A"));
    format(Ind, 12, QStringLiteral("B"), true);
    format(Ind, 11, QStringLiteral("C"));
    Catalogue cat(*db, editing(FormatPart::Body, PrintTab::Rankings, 1, 0, 11));
    EXPECT_EQ(ids(cat.lines()), (QList<int>{12, 10, 11}));
    // The selection follows the number of the chosen format, not its place: 11 is on the last
    // line.
    EXPECT_EQ(cat.selected()->Id, 11);
    EXPECT_EQ(cat.caption(1), QStringLiteral("Formats de impressió : Classificació Individual"));
    // The caption is built in the language passed in, even though language 1 is the one in use.
    EXPECT_EQ(cat.caption(3), QStringLiteral("Print formats : Individual Classification"));
}

// Format 3 is a system format: changing, opening and deleting it are each refused with a message
// of their own, and nothing is asked or written.
TEST_F(Formats, SystemFormatsAreRefusedThreeWays)
{
    format(Ind, 3, QStringLiteral("Sistema"));
    Catalogue cat(*db, editing(FormatPart::Body, PrintTab::Rankings, 1, 0, 3));
    EXPECT_EQ(cat.modify(), Catalogue::Go::Nothing);
    EXPECT_EQ(cat.access(), Catalogue::Go::Nothing);
    cat.remove();
    // The numbers follow the order of the calls: 612 for modify, 608 for access and 613 for
    // remove.
    EXPECT_EQ(errors(), (QList<int>{612, 608, 613}));
    EXPECT_EQ(prompter.asked().front().text, QStringLiteral("No es pot modificar el format 3  SISTEMA. És un format del sistema."));
    EXPECT_EQ(count(Ind), 1);
    // The maintenance key opens the sheet anyway.
    EXPECT_EQ(cat.access(true), Catalogue::Go::Sheet);
    // An empty list does nothing.
    db->exec(QStringLiteral("DELETE FROM FormatIndividual"));
    // The rows were deleted directly in the database, so the catalogue has to read its list again
    // to become empty.
    cat.reload();
    prompter.clear();
    EXPECT_EQ(cat.modify(), Catalogue::Go::Nothing);
    EXPECT_EQ(cat.access(), Catalogue::Go::Nothing);
    cat.remove();
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// Deleting goes by number through the tables of the part being edited. Body format 12 takes its
// rows in both tables but leaves header 12 alone, and a header has no second table to clear.
TEST_F(Formats, DeletingABodyFormatTakesItsBodyRowsAndAHeaderOnlyItsRows)
{
    format(Ind, 12, QStringLiteral("Nom"));
    row(CosInd, {{"Id", 12}});
    row(CosInd, {{"Id", 13}});
    format(Cap, 12, QStringLiteral("Cap"));
    row(Cap, {{"Id", 0}, {"Nom", QStringLiteral("Cap encapçalament")}});
    Catalogue body(*db, editing(FormatPart::Body, PrintTab::Rankings, 1, 0, 12));
    // Answers are scripted before the call, because the question is asked and answered inside
    // remove.
    prompter.script({Answer::Yes});
    body.remove();
    EXPECT_EQ(prompter.asked().front().text, QStringLiteral("Segur que vols esborrar el format 12 NOM?."));
    EXPECT_EQ(count(Ind), 0);
    // The body row of format 13 is the one that remains.
    EXPECT_EQ(count(CosInd), 1);
    EXPECT_EQ(count(Cap, QStringLiteral("Id = 12")), 1);
    Catalogue header(*db, editing(FormatPart::Header, PrintTab::Rankings, 1, 0, 12));
    prompter.script({Answer::No});
    header.remove();
    EXPECT_EQ(count(Cap, QStringLiteral("Id = 12")), 1);
    prompter.script({Answer::Yes});
    header.remove();
    EXPECT_EQ(count(Cap, QStringLiteral("Id = 12")), 0);
    // Row 0 of the header table is no format of the list and outlives the deletion of the others.
    EXPECT_EQ(count(Cap, QStringLiteral("Id = 0")), 1);
}

// A body format is deleted from two tables, so a failure in one must bring back what was already
// deleted from the other.
TEST_F(Formats, ADeleteThatFailsHalfWayLeavesTheFormatWhole)
{
    format(Ind, 12, QStringLiteral("Nom"));
    row(CosInd, {{"Id", 12}});
    // Deleting page rows now aborts, while body rows can still be deleted; the body row counted
    // below shows whether that part was undone.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON FormatIndividual BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Catalogue cat(*db, editing(FormatPart::Body, PrintTab::Rankings, 1, 0, 12));
    prompter.script({Answer::Yes});
    cat.remove();
    EXPECT_EQ(errors(), QList<int>{91400});
    EXPECT_EQ(count(CosInd), 1);
    EXPECT_EQ(count(Ind), 1);
    EXPECT_FALSE(cat.deletedDefault());
}

// Closing returns the number of the new default format, or nothing when the default is to stay as
// it is. The argument tells the close button (true) from the close box (false).
TEST_F(Formats, ClosingHandsTheChoiceOver)
{
    format(Ind, 10, QStringLiteral("A"));
    format(Ind, 12, QStringLiteral("B"), true);
    format(Ind, 14, QStringLiteral("C"));
    {
        // Deleting the default, then closing: the selected line, without a question, also by the
        // close box.
        Catalogue cat(*db, editing(FormatPart::Body, PrintTab::Rankings, 1, 0, 12));
        prompter.script({Answer::Yes});
        cat.remove();
        EXPECT_TRUE(cat.deletedDefault());
        prompter.clear();
        // With 12 gone the list holds 10 and 14, and the selection stands on 10. The print window
        // needs a new format, so its number is returned without a question.
        EXPECT_EQ(cat.close(true), 10);
        EXPECT_EQ(cat.close(false), 10);
        EXPECT_TRUE(prompter.asked().isEmpty());
    }
    Catalogue cat(*db, editing(FormatPart::Body, PrintTab::Rankings, 1, 0, 10));
    EXPECT_EQ(cat.close(true), std::nullopt); // the same format asks nothing
    EXPECT_TRUE(prompter.asked().isEmpty());
    // The position counts from 0. Format 12 was deleted above, so position 1 is now format 14.
    cat.setCurrent(1);
    EXPECT_EQ(cat.close(false), std::nullopt); // the close box asks nothing
    prompter.script({Answer::Yes});
    EXPECT_EQ(cat.close(true), 14);
    EXPECT_EQ(prompter.asked().back().text,
              QStringLiteral("Vols establir el format 14  C com a format d'impressió predeterminat ?"));
    prompter.script({Answer::No});
    // Answering No keeps the old choice, although another line is selected.
    EXPECT_EQ(cat.close(true), std::nullopt);
}

// Boxes have two stages: a filter while typing and a correction on leaving. These are plain
// functions from text to text, so they are checked without a window.
TEST_F(Formats, MillimetreSizeAndRowsBoxes)
{
    struct Case {
        const char *typed, *shown, *left;
    };
    // Typing keeps digits and one decimal separator, turning a point into a comma. Leaving formats
    // the value with one decimal: 7 becomes 7,0, an empty box 0,0, and 3,25 is rounded up to 3,3.
    for (const Case& c : {Case{"12.5", "12,5", "12,5"}, Case{"", "", "0,0"}, Case{"7", "7", "7,0"}, Case{"3,25", "3,25", "3,3"},
                          Case{"1a.2", "1,2", "1,2"}}) {
        EXPECT_EQ(millimetreTyped(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(millimetreLeft(QString::fromUtf8(c.typed)), QString::fromUtf8(c.left)) << c.typed;
    }
    EXPECT_EQ(millimetreValue(QStringLiteral("12,5")), 12.5);
    // Rows per page are held between 1 and 100: empty and 0 give 1, and 250 gives 100.
    for (auto [typed, left] : {std::pair{"", "1"}, std::pair{"0", "1"}, std::pair{"250", "100"}, std::pair{"100", "100"},
                               std::pair{"35", "35"}})
        EXPECT_EQ(rowsLeft(QString::fromLatin1(typed)), QString::fromLatin1(left)) << typed;
    // The second argument is the last accepted size. It comes back when the text is empty, zero or
    // not wholly a number, as with 1a; a decimal size such as 9,5 is accepted.
    for (auto [typed, left] : {std::pair{"0", "12"}, std::pair{"", "12"}, std::pair{"abc", "12"}, std::pair{"1a", "12"}, std::pair{"14", "14"},
                               std::pair{"9,5", "9,5"}})
        EXPECT_EQ(sizeLeft(QString::fromLatin1(typed), QStringLiteral("12")), QString::fromLatin1(left)) << typed;
}

// A format with only its settings row must still open with usable values in the body boxes, and
// what is written in them must reach that same row.
TEST_F(Formats, AnEmptyBodyFormatShowsItsDefaultsOnTheSheet)
{
    FormatStore store(*db);
    const FormatContext ctx(editing(FormatPart::Body, PrintTab::Rankings, 1));
    store.createEmpty(Ind, 10, QStringLiteral("Nou"), QStringLiteral("Vertical"), 0);
    FormatSheet sheet(store, ctx, 10, QStringLiteral("Nou"));
    EXPECT_TRUE(sheet.elements(SheetTab::Document).empty()); // the settings row is not listed
    EXPECT_TRUE(sheet.elements(SheetTab::Body).empty());
    ASSERT_TRUE(sheet.settings());
    const auto& s = *sheet.settings();
    EXPECT_EQ(s.LiniaInicial, QStringLiteral("0,0"));
    EXPECT_EQ(s.ColumnaInicial, QStringLiteral("0,0"));
    EXPECT_EQ(s.TipusLletre, QStringLiteral("Arial"));
    EXPECT_EQ(s.Temany, QStringLiteral("10"));
    EXPECT_FALSE(s.Multilinia);
    // Index 1 goes with the CFons1 column, as writing a colour under it below shows.
    EXPECT_EQ(s.colours[1], QColor(Qt::white));
    // Settings and colours are written to the settings row.
    EXPECT_TRUE(sheet.write(SettingField::LiniaInicial, millimetreValue(QStringLiteral("12,5"))));
    EXPECT_TRUE(sheet.write(SettingField::TotalLinies, 30));
    EXPECT_TRUE(sheet.writeColour(1, QColor(255, 255, 0)));
    // Read back from the database rather than from the sheet, to show that each write was stored
    // at once.
    const Row r = *store.settingsRow(Ind, 10);
    EXPECT_EQ(r.value(QStringLiteral("LiniaInicial")).toDouble(), 12.5);
    EXPECT_EQ(r.value(QStringLiteral("TotalLinies")).toInt(), 30);
    // Red is the lowest byte, green the next and blue the third: 255 + 255 * 256 = 65535, which is
    // 0x00FFFF.
    EXPECT_EQ(r.value(QStringLiteral("CFons1")).toLongLong(), 0x00FFFF); // yellow as the stored colour number
    // A header's sheet has no body tab.
    FormatSheet header(store, FormatContext(editing(FormatPart::Header, PrintTab::Rankings, 1)), 10, QStringLiteral("C"));
    EXPECT_FALSE(header.hasBodyTab());
    // The same number 10 leads to another table here, because the part being edited decides which
    // one the sheet works on.
    EXPECT_EQ(header.tableOf(SheetTab::Document), Cap);
}

// Deleting returns the line to select afterwards: the same one after No, the one above after Yes,
// and -1 once the list is empty.
TEST_F(Formats, DeletingElementsOfTheSheet)
{
    FormatStore store(*db);
    format(Ind, 10, QStringLiteral("F"));
    row(Ind, {{"Id", 10}, {"Titol", QStringLiteral("Primer")}, {"LiniaInicial", 1.0}});
    row(Ind, {{"Id", 10}, {"Titol", QStringLiteral("Segon")}, {"LiniaInicial", 2.0}});
    row(CosInd, {{"Id", 10}, {"Titol", QStringLiteral("Nom")}});
    FormatSheet sheet(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), 10, QStringLiteral("F"));
    ASSERT_EQ(sheet.elements(SheetTab::Document).size(), 2u);
    prompter.script({Answer::No});
    EXPECT_EQ(sheet.deleteElement(SheetTab::Document, 1), 1);
    EXPECT_EQ(prompter.asked().back().text, QStringLiteral("Segur que vols esborrar la partida SEGON?."));
    EXPECT_EQ(prompter.asked().back().title, QStringLiteral("Control Esborrar"));
    prompter.script({Answer::Yes});
    EXPECT_EQ(sheet.deleteElement(SheetTab::Document, 1), 0); // the line above
    prompter.script({Answer::Yes});
    EXPECT_EQ(sheet.deleteElement(SheetTab::Body, 0), -1);    // the only one: the list is empty
    EXPECT_EQ(count(CosInd), 0);
    prompter.clear();
    EXPECT_EQ(sheet.deleteElement(SheetTab::Body, 0), -1);    // nothing to delete: no question
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(count(Ind), 2); // the settings row and the first element
}

// One column of the timetable body is protected, and the sheet can tell it from the others.
TEST_F(Formats, TheFullScheduleColumnOfTheTimetableIsProtected)
{
    FormatStore store(*db);
    format(QStringLiteral("FormatLlistatTiming"), 10, QStringLiteral("T"));
    row(QStringLiteral("CosLlistatTiming"), {{"Id", 10}, {"Titol", QStringLiteral("Nom")}, {"LiniaInicial", 1.0}});
    // Neither row has a type or field name, so the title alone has to mark this one as protected.
    row(QStringLiteral("CosLlistatTiming"), {{"Id", 10}, {"Titol", QStringLiteral("HORARI COMPLERT COMPETICIÓ")}, {"LiniaInicial", 2.0}});
    FormatSheet sheet(store, FormatContext(editing(FormatPart::Body, PrintTab::CompetitionLists, 22)), 10, QStringLiteral("T"));
    EXPECT_FALSE(sheet.isProtected(SheetTab::Body, 0));
    EXPECT_TRUE(sheet.isProtected(SheetTab::Body, 1));
    // Protection concerns the body tab only. The page tab has no elements here, and asking about a
    // line it lacks answers false.
    EXPECT_FALSE(sheet.isProtected(SheetTab::Document, 1));
}

} // namespace
