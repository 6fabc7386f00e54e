// Moving the elements of a format by millimetres and the centring proposal: the moves follow
// the rows ticked whatever their place, the body origin follows its settings row, and the
// questions of the proposal.

#include "format_fixture.h"
#include "formats/align.h"
#include "formats/align_window.h"
#include "formats/format_list_window.h"
#include "ticked_list_clicks.h"
#include "typed_ahead.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace kta;
using namespace kta::formats;
using print::FormatPart;
using print::PrintTab;

namespace {

// The page's own elements live in this table, together with the format's settings row, whose Tipus
// is 999999 and whose LiniaInicial and ColumnaInicial hold the origin of the body.
const QString Page = QStringLiteral("FormatIndividual");
// The elements of the body are kept apart in this table, so the same IdAuto can mean different
// rows in the two; field() therefore takes the table as well.
const QString Body = QStringLiteral("CosIndividual");

// The helpers here write elements straight into the database and read them back from it, so each
// test checks what was stored and not only what the aligner or its window remembers.
class Align : public test::FormatFixture {
protected:
    // A box of format 10 with its place and size; gives its row number.
    qint64 element(const QString& table, const QString& title, QVariant line, QVariant column, QVariant height = 5,
                   QVariant width = 20)
    {
        row(table, {{"Id", 10}, {"Nom", QStringLiteral("F")}, {"PosicioPaper", QStringLiteral("Vertical")},
                    {"Tipus", QStringLiteral("Requadre")}, {"NomCamp", QStringLiteral("REQUADRE")}, {"Titol", title},
                    {"LiniaInicial", line},
                    {"ColumnaInicial", column}, {"LiniaFinal", height}, {"ColumnaFinal", width}});
        // Relies on IdAuto growing with each insert: the highest number is the row just written,
        // so this must directly follow the insert.
        return db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM ") + Database::quoted(table)).toLongLong();
    }
    QVariant field(const QString& table, qint64 idAuto, const char* name)
    {
        // A placeholder can carry only a value, so the column and table names are quoted into the
        // statement and only the row number is bound.
        return db->scalar(QStringLiteral("SELECT ") + Database::quoted(QString::fromLatin1(name)) + QStringLiteral(" FROM ") +
                              Database::quoted(table) + QStringLiteral(" WHERE IdAuto = ?"),
                          {idAuto});
    }
    double line(qint64 idAuto, const QString& table = Page) { return field(table, idAuto, "LiniaInicial").toDouble(); }
    int entryOf(const Aligner& a, qint64 idAuto)
    {
        // setTicked() and the window's list work by place, while the tests know their rows by
        // IdAuto. The place has to be looked up because the settings row is listed too; -1 means
        // the row is not listed.
        for (size_t i = 0; i < a.entries().size(); ++i)
            if (a.entries()[i].IdAuto == idAuto)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(Align, SecondMoveStillMovesTheRowsTicked)
{
    // The test moves two of three rows twice. The first move changes their order by position, from
    // A, B, C to B, A, C, so ticks tied to a place in that order would now move the wrong rows.
    format(Page, 10, QStringLiteral("F"));
    const qint64 first = element(Page, QStringLiteral("A"), 10, 5);
    const qint64 middle = element(Page, QStringLiteral("B"), 20, 5);
    const qint64 last = element(Page, QStringLiteral("C"), 30, 5);
    FormatStore store(*db);
    Aligner a(store, Page, 10, true);
    ASSERT_EQ(a.entries().size(), 4u); // the settings row is listed too
    EXPECT_EQ(a.entries()[0].text, QStringLiteral("COS DEL DOCUMENT"));
    for (const auto& e : a.entries())
        EXPECT_TRUE(e.ticked);
    // Everything starts ticked, so this unticks all the rows, the settings row included; then only
    // A and C are ticked.
    a.toggleAll();
    a.setTicked(entryOf(a, first), true);
    a.setTicked(entryOf(a, last), true);
    a.axis = MoveAxis::Row;
    a.amount = QStringLiteral("15");
    EXPECT_TRUE(a.apply().written);
    // A written move sets the amount back to zero, so applying again without a new amount would
    // not repeat the move.
    EXPECT_EQ(a.amount, QStringLiteral("0,0"));
    // The rows now read 20, 25, 45 in position order; the ticks stay on the rows.
    a.amount = QStringLiteral("5");
    EXPECT_TRUE(a.apply().written);
    // A goes 10 + 15 + 5 = 30 and C goes 30 + 15 + 5 = 50, while B stays at 20.
    EXPECT_DOUBLE_EQ(line(first), 30);
    EXPECT_DOUBLE_EQ(line(middle), 20);
    EXPECT_DOUBLE_EQ(line(last), 50);
    // A move along the rows must leave the column as it was.
    EXPECT_DOUBLE_EQ(field(Page, first, "ColumnaInicial").toDouble(), 5);
}

TEST_F(Align, MovesOfTheTickedRows)
{
    // After the text and the type come line, LiniaFinal, column and ColumnaFinal. The third row
    // has neither a line nor a column, to tell an empty position from a position of 0.
    const std::vector<AlignRow> rows = {
        {1, QStringLiteral("A"), QStringLiteral("Texte"), 10.0, 5.0, 12.5, 20.0, QStringLiteral("TEXT")},
        {2, QStringLiteral("B"), QStringLiteral("Texte"), 20.0, 5.0, 40.0, 20.0, QStringLiteral("TEXT")},
        {3, QStringLiteral("C"), QStringLiteral("Texte"), QVariant(), 5.0, QVariant(), 20.0, QStringLiteral("TEXT")},
    };
    // The expected pairs hold a row's IdAuto and its new position, not the distance moved. A row
    // that does not move is left out of the result altogether.
    struct Case {
        const char* what;
        std::vector<qint64> ticked;
        MoveAxis axis;
        MoveSense sense;
        double amount;
        std::vector<std::pair<qint64, double>> expected;
    };
    // Positions are not held to the page: 10 - 25 gives -15 and 20 + 500 gives 520. An empty
    // position is not counted as 0 here, so the third row gives no move instead of a move to 5.
    const Case cases[] = {
        {"added to the columns", {1, 2}, MoveAxis::Column, MoveSense::Add, 2.5, {{1, 15}, {2, 42.5}}},
        {"subtracted past zero", {1}, MoveAxis::Row, MoveSense::Subtract, 25, {{1, -15}}},
        {"beyond any page", {2}, MoveAxis::Row, MoveSense::Add, 500, {{2, 520}}},
        {"a row without a position keeps it empty", {3}, MoveAxis::Row, MoveSense::Add, 5, {}},
        {"nothing ticked", {}, MoveAxis::Row, MoveSense::Add, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<qint64, double>> got;
        for (const MovedRow& m : movedRows(rows, c.ticked, c.axis, c.sense, c.amount))
            got.emplace_back(m.IdAuto, m.value);
        EXPECT_EQ(got, c.expected);
    }
    // The amount is typed with a decimal comma. Zero, an empty text, a lone comma and a second
    // comma all give no amount, so there is nothing to apply.
    for (const auto& [text, value] : std::vector<std::pair<const char*, std::optional<double>>>{
             {"0,0", std::nullopt}, {"", std::nullopt}, {",", std::nullopt}, {"1,2,3", std::nullopt},
             {"0,5", 0.5}, {"12", 12.0}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(moveAmount(QString::fromLatin1(text)), value);
    }
}

TEST_F(Align, CentringProposals)
{
    // Two boxes 5 mm high and 10 mm wide.
    auto spanning = [](double from, double to, double top, double bottom) {
        const QString box = QStringLiteral("REQUADRE");
        // The second box is placed back from its far edges, so that the two together cover exactly
        // the span asked for. With 20 to 150 across, A starts at 20 and B at 140, and B's width of
        // 10 ends at 150.
        return std::vector<AlignRow>{{1, QStringLiteral("A"), QStringLiteral("Requadre"), top, 5.0, from, 10.0, box},
                                     {2, QStringLiteral("B"), QStringLiteral("Requadre"), bottom - 5, 5.0, to - 10, 10.0, box}};
    };
    // Texts keep the width of their box in LiniaFinal; a vertical line its length.
    auto text = [](qint64 id, double top, double left, double width) {
        // The width stands in the place where a box has its height. Read as a height, it would
        // push the bottom edge far down the page.
        return AlignRow{id, QStringLiteral("T"), QStringLiteral("Text"), top, width, left, QVariant(), QStringLiteral("TEXT")};
    };
    auto field = [](qint64 id, double top, double left, double width) {
        return AlignRow{id, QStringLiteral("F"), QStringLiteral("Club"), top, width, left, 0.0, QStringLiteral("Club")};
    };
    // This line starts at 20 and is 250 long, so it reaches down to 270; unlike the width of a
    // text, its LiniaFinal does count downwards.
    const AlignRow verticalLine{9, QStringLiteral("L"), QStringLiteral("Linia"), 20.0, 250.0, 100.0, 0.0,
                                QStringLiteral("LINIA")};
    struct Case {
        const char* what;
        std::vector<AlignRow> rows;
        std::vector<QString> questions;
        std::vector<double> amounts;
        int height = 297;
    };
    // The amount is half the difference between the two margins. A span from 20 to 150 on a page
    // 210 wide leaves 20 and 60, so it moves (60 - 20) / 2 = 20 to the right. From 30 to 205 the
    // margins are 30 and 5, which gives 12.5 to the left. The span from 100 to 197 leaves 100
    // above and below, so those cases ask nothing about the vertical.
    const Case cases[] = {
        {"too far left", spanning(20, 150, 100, 197), {QStringLiteral("CENTRAT HORITZONTAL\t\nSumar : 20 m.m  (Dreta)")}, {20}},
        {"too far right, by a half", spanning(30, 205, 100, 197),
         {QStringLiteral("CENTRAT HORITZONTAL\t\nRestar : 12,5 m.m  (Esquerra)")}, {12.5}},
        {"within 2 mm of the centre", spanning(20, 191.9, 100, 197), {}, {}},
        {"both directions, across first", spanning(10, 150, 10, 100),
         {QStringLiteral("CENTRAT HORITZONTAL\t\nSumar : 25 m.m  (Dreta)"),
          QStringLiteral("CENTRAT VERTICAL\t\nSumar : 93,5 m.m  (Abaix)")},
         {25, 93.5}},
        {"too low", spanning(20, 190, 150, 290), {QStringLiteral("CENTRAT VERTICAL\t\nRestar : 71,5 m.m  (A dalt)")}, {71.5}},
        {"no row: the box is the page", {}, {}, {}},
        // 287 mm high: 10 above the first text, 37 below the top of the last.
        {"texts reach down to their top only", {text(1, 10, 30, 150), field(2, 250, 30, 120)},
         {QStringLiteral("CENTRAT VERTICAL\t\nSumar : 13,5 m.m  (Abaix)")}, {13.5}, 287},
        {"a text reaches right by the width of its box", {text(1, 10, 10, 150), field(2, 250, 10, 120)},
         {QStringLiteral("CENTRAT HORITZONTAL\t\nSumar : 20 m.m  (Dreta)"),
          QStringLiteral("CENTRAT VERTICAL\t\nSumar : 13,5 m.m  (Abaix)")},
         {20, 13.5}, 287},
        {"a vertical line reaches down by its length", {text(1, 10, 30, 150), verticalLine},
         {QStringLiteral("CENTRAT VERTICAL\t\nSumar : 3,5 m.m  (Abaix)")}, {3.5}, 287},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page size is needed twice: it becomes the box when there are no rows, which then
        // counts as centred, and the margins are measured against it.
        const std::vector<CentringProposal> p = centringProposals(boundingBox(c.rows, 210, c.height), 210, c.height);
        // The sizes must agree before the loop, which uses one index for the proposals, the
        // questions and the amounts.
        ASSERT_EQ(p.size(), c.questions.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(proposalText(p[i]), c.questions[i]);
            EXPECT_DOUBLE_EQ(p[i].amount, c.amounts[i]);
        }
    }
    // Fractions are dropped from every stored value; empty values count as 0.
    const BoundingBox box = boundingBox({{1, QString(), QStringLiteral("999999"), 7.9, QVariant(), 3.99, 100.7, QString()}}, 210, 297);
    EXPECT_EQ(box.top, 7);
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.bottom, 7);
    // Each value loses its fraction before the sum: 3.99 and 100.7 give 3 + 100 = 103, where
    // cutting the sum 104.69 would give 104.
    EXPECT_EQ(box.right, 103);
}

TEST_F(Align, ThePageOfTheProposalIsTheOneTheFormatPrintsOn)
{
    // Only a paper position beginning with "V" prints upright, as the printout reads it.
    const struct {
        const char* position;
        bool across;
    } cases[] = {{"Vertical", false}, {"Horitzontal", true}, {"", true}, {"Landscape", true}};
    FormatStore store(*db);
    for (const auto& c : cases) {
        // Only the settings row of the present case may remain, or the aligner could read the
        // paper position of an earlier one.
        db->exec(QStringLiteral("DELETE FROM FormatIndividual"));
        row(Page, {{"Id", 10}, {"Nom", QStringLiteral("F")}, {"PosicioPaper", QString::fromUtf8(c.position)},
                   {"Tipus", QStringLiteral("999999")}});
        Aligner aligner(store, Page, 10, true);
        EXPECT_EQ(aligner.landscape(), c.across) << c.position;
    }
}

TEST_F(Align, TheWindowAsksBeforeCentringAndCancelMovesNothing)
{
    format(Page, 10, QStringLiteral("F"));
    // The body origin is put on A's corner so that it does not stretch the span. A and B then
    // cover 20 to 150 across and 100 to 197 down: off centre across, centred down.
    db->exec(QStringLiteral("UPDATE FormatIndividual SET LiniaInicial = 100, ColumnaInicial = 20 WHERE Tipus = '999999'"));
    const qint64 a = element(Page, QStringLiteral("A"), 100, 20, 5, 10);
    const qint64 b = element(Page, QStringLiteral("B"), 192, 140, 5, 10);
    FormatStore store(*db);
    int moves = 0;
    // The first function counts the moves written; the second gives the page size, here 210 by 297
    // for an upright page, against which the window measures the margins.
    FormatAliniar w(store, Page, 10, true, [&](const Aligner::Applied&) { ++moves; },
                    [](bool landscape) { return landscape ? PageMillimetres{297, 210} : PageMillimetres{210, 297}; });
    EXPECT_FALSE(w.BtAcord->isEnabled());
    w.BtSelec_Click(); // untick all: the proposal ticks them again
    EXPECT_EQ(w.LsImSeleccio->item(1)->checkState(), Qt::Unchecked);
    // The answer has to be scripted before the click, because the question is asked while the
    // click is being handled.
    prompter.script({Answer::Cancel});
    w.BtCentrar_Click();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::OkCancel);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Coordenades"));
    EXPECT_EQ(w.TxLinI->text(), QStringLiteral("0"));
    EXPECT_FALSE(w.BtAcord->isEnabled());
    EXPECT_EQ(moves, 0);
    EXPECT_DOUBLE_EQ(field(Page, a, "ColumnaInicial").toDouble(), 20);
    // The ticks set for the proposal stay after Cancel; only the move itself is given up.
    EXPECT_EQ(w.LsImSeleccio->item(1)->checkState(), Qt::Checked);

    // Clearing also empties the list of questions asked, so the count below covers the second
    // click alone.
    prompter.clear();
    prompter.script({Answer::Ok});
    w.BtCentrar_Click();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(prompter.asked().size(), 1); // already centred from top to bottom
    EXPECT_DOUBLE_EQ(field(Page, a, "ColumnaInicial").toDouble(), 40); // 20 + (210 - 170) / 2
    EXPECT_DOUBLE_EQ(field(Page, b, "ColumnaInicial").toDouble(), 160);
    // The settings row moves with the elements, from 20 to 40, so the body keeps its place
    // relative to the page's boxes.
    EXPECT_EQ(count(Page, QStringLiteral("Tipus = '999999' AND ColumnaInicial = 40")), 1);
    EXPECT_DOUBLE_EQ(line(a), 100);
    EXPECT_EQ(w.TxLinI->text(), QStringLiteral("0,0"));
    EXPECT_TRUE(w.OpFila[0]->isChecked());
}

TEST_F(Align, EnterInTheListUnticksTheCurrentElementAndTheMoveLeavesItWhereItIs)
{
    format(Page, 10, QStringLiteral("F"));
    const qint64 a = element(Page, QStringLiteral("A"), 100, 20);
    const qint64 b = element(Page, QStringLiteral("B"), 120, 20);
    FormatStore store(*db);
    FormatAliniar w(store, Page, 10, true, [](const Aligner::Applied&) {}, [](bool) { return PageMillimetres{210, 297}; });
    // Held by reference, so the checks after each key see the ticks as they stand then.
    const auto& entries = w.aligner().entries();
    int rowOfA = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].IdAuto == a)
            rowOfA = static_cast<int>(i);
    ASSERT_GE(rowOfA, 0);
    // The list and the entries run in parallel: the same index must mean the same element in both.
    ASSERT_EQ(w.LsImSeleccio->count(), static_cast<int>(entries.size()));
    w.LsImSeleccio->setCurrentRow(rowOfA);
    QTest::keyClick(w.LsImSeleccio, Qt::Key_Return);
    EXPECT_EQ(w.LsImSeleccio->item(rowOfA)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(entries[static_cast<size_t>(rowOfA)].ticked);
    w.TxLinI->setText(QStringLiteral("5"));
    w.BtAcord_Click();
    EXPECT_DOUBLE_EQ(field(Page, a, "ColumnaInicial").toDouble(), 20);
    // The window starts on adding to the columns, so B goes from 20 to 25 without any option being
    // chosen.
    EXPECT_DOUBLE_EQ(field(Page, b, "ColumnaInicial").toDouble(), 25);
    // Enter again ticks it; the select button then unticks every element, then ticks them all.
    w.LsImSeleccio->setCurrentRow(rowOfA);
    // Key_Enter is the key of the numeric keypad and Key_Return the one of the main keyboard; both
    // have to switch the tick.
    QTest::keyClick(w.LsImSeleccio, Qt::Key_Enter);
    EXPECT_TRUE(entries[static_cast<size_t>(rowOfA)].ticked);
    EXPECT_EQ(w.BtSelec->text(), QStringLiteral("Cap &Seleccionada"));
    w.BtSelec_Click();
    for (int r = 0; r < w.LsImSeleccio->count(); ++r)
        EXPECT_EQ(w.LsImSeleccio->item(r)->checkState(), Qt::Unchecked) << r;
    // The caption follows the ticks and names what the next press will do, so it changes once
    // nothing is ticked.
    EXPECT_EQ(w.BtSelec->text(), QStringLiteral("&Seleccionar Totes"));
    w.BtSelec_Click();
    for (int r = 0; r < w.LsImSeleccio->count(); ++r)
        EXPECT_EQ(w.LsImSeleccio->item(r)->checkState(), Qt::Checked) << r;
}

// A click on an element's name unticks it, as a click on its small box does; a second click ticks
// it again. The move then leaves the unticked elements where they are.
TEST_F(Align, AClickOnAnElementsNameTicksOrUnticksIt)
{
    format(Page, 10, QStringLiteral("F"));
    // A, B and C, 20 mm apart from 100 mm down.
    qint64 abc[3] = {};
    for (int i = 0; i < 3; ++i)
        abc[i] = element(Page, QString(QChar(u'A' + i)), 100 + 20 * i, 20);
    const auto [a, b, c] = abc;
    FormatStore store(*db);
    FormatAliniar w(store, Page, 10, true, [](const Aligner::Applied&) {}, [](bool) { return PageMillimetres{210, 297}; });
    ASSERT_TRUE(test::shownActive(&w));
    std::function<QListWidget*()> list = [&w] { return w.LsImSeleccio; };
    test::TypedAhead typed;
    test::clickEntry(typed, list, test::onEntryText, entryOf(w.aligner(), a));
    test::clickEntry(typed, list, test::onEntryText, entryOf(w.aligner(), c));
    test::clickEntry(typed, list, test::onEntryBox, entryOf(w.aligner(), b));
    test::clickEntry(typed, list, test::onEntryText, entryOf(w.aligner(), c));
    // A is clicked once on its name, B once on its box and C twice on its name, so only C ends up
    // ticked of the three.
    typed.arrive();
    EXPECT_FALSE(w.aligner().entries()[static_cast<size_t>(entryOf(w.aligner(), a))].ticked);
    EXPECT_FALSE(w.aligner().entries()[static_cast<size_t>(entryOf(w.aligner(), b))].ticked);
    EXPECT_TRUE(w.aligner().entries()[static_cast<size_t>(entryOf(w.aligner(), c))].ticked);
    w.TxLinI->setText(QStringLiteral("5"));
    // The second option moves along the rows, so C goes from 140 to 145.
    w.OpFila[1]->setChecked(true);
    typed.click([&w] { return w.BtAcord; });
    typed.arrive();
    EXPECT_DOUBLE_EQ(line(a), 100);
    EXPECT_DOUBLE_EQ(line(b), 120);
    EXPECT_DOUBLE_EQ(line(c), 145);
}

TEST_F(Align, TheBodyOriginFollowsItsSettingsRowIntoTheSheet)
{
    format(Page, 10, QStringLiteral("F"));
    db->exec(QStringLiteral("UPDATE FormatIndividual SET LiniaInicial = 40, ColumnaInicial = 10 WHERE Tipus = '999999'"));
    element(Page, QStringLiteral("A"), 10, 5);
    const qint64 cell = element(Body, QStringLiteral("Nom"), 0, 30);
    FormatStore store(*db);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    FormatAcces sheet(store, FormatContext(e), 10, QStringLiteral("F"));
    EXPECT_TRUE(sheet.buttons[5]->isEnabled());
    EXPECT_EQ(sheet.TxLinI->text(), QStringLiteral("40,0"));
    // ALINIAR() returns only once its window is closed, so the steps inside the window are queued
    // beforehand and run while it is open.
    QTimer::singleShot(0, &sheet, [&] {
        auto* w = sheet.findChild<FormatAliniar*>();
        // A failed assertion here leaves only this function, not the test around it.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->BtCentrar->isEnabled());
        w->OpFila[1]->setChecked(true);
        w->OpSum[1]->setChecked(true);
        w->TxLinI->setText(QStringLiteral("12,5"));
        EXPECT_TRUE(w->BtAcord->isEnabled());
        w->BtAcord_Click();
        // Closing the window lets ALINIAR() return, after which the sheet's boxes are checked: 40
        // - 12.5 = 27.5 for the line, with the column still 10.
        w->accept();
    });
    sheet.ALINIAR();
    EXPECT_EQ(sheet.TxLinI->text(), QStringLiteral("27,5"));
    EXPECT_EQ(sheet.TxColI->text(), QStringLiteral("10,0"));
    EXPECT_EQ(count(Page, QStringLiteral("Tipus = '999999' AND LiniaInicial = 27.5")), 1);
    EXPECT_EQ(sheet.SgFormat->topLevelItem(0)->text(1), QStringLiteral("-2,5")); // the element moved with it

    // On the body tab the body elements move and the page cannot be centred.
    sheet.TbFormat->setCurrentIndex(1);
    QTimer::singleShot(0, &sheet, [&] {
        // This must find the window just opened; the one from the first call may no longer be a
        // child of the sheet.
        auto* w = sheet.findChild<FormatAliniar*>();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->BtCentrar->isEnabled());
        // The settings row belongs to the page's table, so the body's list holds the single cell
        // and no origin.
        ASSERT_EQ(w->LsImSeleccio->count(), 1);
        w->TxLinI->setText(QStringLiteral("3"));
        w->BtAcord_Click();
        w->accept();
    });
    sheet.ALINIAR();
    // The new window is back on adding to the columns: 30 + 3 = 33.
    EXPECT_DOUBLE_EQ(field(Body, cell, "ColumnaInicial").toDouble(), 33);
    EXPECT_EQ(sheet.SgCos->topLevelItem(0)->text(2), QStringLiteral("33,0"));
}

} // namespace

namespace {

// The amount typed goes on after the user comes back from another window, and is written as
// millimetres only once the user leaves the box.
TEST_F(Align, TheAmountTypedGoesOnAfterComingBackFromAnotherWindow)
{
    format(Page, 10, QStringLiteral("F"));
    element(Page, QStringLiteral("A"), 100, 20);
    FormatStore store(*db);
    FormatAliniar w(store, Page, 10, true, [](const Aligner::Applied&) {}, [](bool) { return PageMillimetres{210, 297}; });
    for (const test::Away away : {test::Away::OtherProgram, test::Away::OtherWindow}) {
        SCOPED_TRACE(away == test::Away::OtherProgram ? "another program" : "another window");
        ASSERT_TRUE(test::shownActive(&w));
        // Arriving by Tab selects the whole text, so in the second round the typed 12 replaces the
        // 123,0 left by the first.
        w.TxLinI->setFocus(Qt::TabFocusReason);
        test::TypedAhead keys;
        keys.type(QStringLiteral("12"));
        keys.arrive();
        test::awayAndBack(w.TxLinI, away);
        // Leaving for another window must neither rewrite the text as 12,0 nor select it on
        // return; with the text selected, the 3 typed next would replace the 12 instead of making
        // 123.
        EXPECT_EQ(w.TxLinI->text(), QStringLiteral("12"));
        keys.type(QStringLiteral("3"));
        keys.arrive();
        EXPECT_EQ(w.TxLinI->text(), QStringLiteral("123"));
        keys.key(Qt::Key_Tab);
        keys.arrive();
        EXPECT_EQ(w.TxLinI->text(), QStringLiteral("123,0"));
        // Hidden so that the next round shows and activates the window afresh.
        w.hide();
    }
}

} // namespace
