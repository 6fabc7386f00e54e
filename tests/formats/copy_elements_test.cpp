// Copying page elements between formats: the kinds offered, the elements of a format, and the
// copy into tables with and without a query flag, field by field by name.

#include "dropped_list.h"
#include "ticked_list_clicks.h"
#include "typed_ahead.h"
#include "format_fixture.h"
#include "formats/copy_elements.h"
#include "formats/copy_window.h"
#include "formats/format_list_window.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace kta;
using namespace kta::formats;
using print::FormatPart;
using print::PrintTab;

namespace {

// Seeds formats and elements in a test database and checks the copying of elements at three
// levels: the ElementCopier alone, the FormatCopiar window worked by keys and clicks, and the
// FormatAcces sheet that opens that window. A test builds a source and a target format, chooses a
// kind and then a format, sets the ticks, copies, and reads the rows back through the helpers. The
// order matters: the formats listed depend on the chosen kind, and the elements on the chosen
// format. Entry 0 of either list means no choice, so kinds and formats count from 1.
class CopyElements : public test::FormatFixture {
protected:
    // An element of a format with every element field set from seed; gives its row number.
    qint64 element(const QString& table, int id, const QString& title, double line, double column, int seed)
    {
        // Several values are offset by seed, so one taken from the wrong element or put in the
        // wrong column shows: seed 4 gives LiniaFinal 9, ColumnaFinal 44 and CFont2 404. Nom,
        // PosicioPaper and Predeterminat differ from what the copy test expects in the target, so
        // carrying them over would fail it.
        row(table, {{"Id", id}, {"Nom", QStringLiteral("Origen")}, {"PosicioPaper", QStringLiteral("Horitzontal")},
                    {"Predeterminat", 1}, {"Tipus", QStringLiteral("Texte")}, {"NomCamp", QStringLiteral("$Text%1").arg(seed)},
                    {"Titol", title}, {"LiniaInicial", line}, {"ColumnaInicial", column}, {"LiniaFinal", 5 + seed},
                    {"ColumnaFinal", 40 + seed}, {"TipusLletre", QStringLiteral("Verdana")}, {"Temany", 9 + seed},
                    {"Negreta", 1}, {"Cursiva", seed % 2}, {"Subrellat", 1}, {"Sombrejat", 1}, {"Aliniacio", 2},
                    {"Multilinia", 1}, {"GrosLinia", 3}, {"Imatge", QStringLiteral("logo%1.png").arg(seed)},
                    {"TotalLinies", 7}, {"CFons1", 100 + seed}, {"CFont1", 200 + seed}, {"CFons2", 300 + seed},
                    {"CFont2", 400 + seed}});
        // The new row's number is read back as the highest IdAuto of the table, so it is right
        // only while numbers grow and no other row is added in between.
        return db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM ") + Database::quoted(table)).toLongLong();
    }
    Row rowOf(const QString& table, qint64 idAuto)
    {
        // The row must exist: front() on an empty result is undefined. IdAuto picks out one
        // element even where two share the same format and place.
        return db->select(QStringLiteral("SELECT * FROM ") + Database::quoted(table) + QStringLiteral(" WHERE IdAuto = ?"),
                          {idAuto})
            .front();
    }
    std::vector<Row> rowsOf(const QString& table, int id)
    {
        // Leaves out the settings row, the one with Tipus 999999, and returns the elements in the
        // order of their IdAuto, which lets a test compare the nth copy with the nth ticked
        // element. A row with a NULL Tipus drops out too, since SQL's <> is not true for NULL.
        return db->select(QStringLiteral("SELECT * FROM ") + Database::quoted(table) +
                              QStringLiteral(" WHERE Id = ? AND Tipus <> '999999' ORDER BY IdAuto"),
                          {id});
    }
    static int entryOf(const QString& table)
    {
        // The result counts from 1 because entry 0 stands for no kind: FormatAparells, second in
        // copyKinds, gives 2. An unknown table gives 0, which chooses nothing.
        const auto kinds = copyKinds(1);
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i].table == table)
                return static_cast<int>(i) + 1;
        return 0;
    }
};

TEST_F(CopyElements, KindsOfferedAsSources)
{
    struct Case {
        int language;
        int entry;
        const char* label;
        const char* table;
    };
    // The entry is the position counted from 1, so entry 14 is read at index 13. Entries 1 and 18
    // appear in two languages to show that the label changes while the table stays.
    const Case cases[] = {
        {1, 1, "Classificació Individual", "FormatIndividual"},
        {3, 1, "Individual Classification", "FormatIndividual"},
        {1, 2, "Classificació per aparells", "FormatAparells"},
        {1, 5, "Competició : Gimnastes", "FormatLlistatGim"},
        {1, 14, "Competició : Timing", "FormatLlistatTiming"},
        {1, 15, "Llistat de gimnastes", "FormatGeneralGim"},
        {1, 16, "Llistat d'equips", "FormatGeneralEquip"},
        {1, 18, "Llistat d'entrenadors", "FormatGeneralEntrena"},
        {2, 18, "Listado de entrenadores", "FormatGeneralEntrena"},
        {1, 19, "Llistat de categories de gimnastes", "FormatGeneralCateGim"},
        {1, 22, "Llistat de categories d'entrenadors", "FormatGeneralCateEnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto kinds = copyKinds(c.language);
        // Stops the test before the lookups below when the list is shorter, since entry 22 reads
        // index 21.
        ASSERT_EQ(kinds.size(), 22u);
        EXPECT_EQ(kinds[static_cast<size_t>(c.entry - 1)].label, QString::fromUtf8(c.label));
        EXPECT_EQ(kinds[static_cast<size_t>(c.entry - 1)].table, QString::fromLatin1(c.table));
    }
    for (const CopyKind& k : copyKinds(4))
        EXPECT_TRUE(print::isFormatTable(k.table)) << k.table.toStdString();
}

TEST_F(CopyElements, TheChosenKindListsItsFormatsAndTheirElementsButNeverTheSettingsRow)
{
    // Format 12 goes in before format 3, yet 3 is expected first: the list is ordered by number,
    // neither by insertion nor as text, where 12 would precede 3. The FormatIndividual format
    // belongs to another kind and must stay out of the list.
    format(QStringLiteral("FormatLlistatTiming"), 12, QStringLiteral("Origen"));
    element(QStringLiteral("FormatLlistatTiming"), 12, QStringLiteral("Títol"), 10, 10, 1);
    format(QStringLiteral("FormatLlistatTiming"), 3, QStringLiteral("Sistema"));
    format(QStringLiteral("FormatIndividual"), 20, QStringLiteral("Meu"));
    FormatStore store(*db);
    ElementCopier c(store, QStringLiteral("FormatIndividual"), 20, QStringLiteral("Meu"));
    c.chooseKind(14);
    EXPECT_EQ(c.formatEntries(), (QStringList{QStringLiteral(" "), QStringLiteral(" 3  Sistema"), QStringLiteral(" 12  Origen")}));
    c.chooseFormat(2);
    ASSERT_EQ(c.items().size(), 1u);
    EXPECT_EQ(c.items()[0].Titol, QStringLiteral("Títol"));
    c.chooseFormat(0);
    EXPECT_TRUE(c.items().empty());
    c.chooseKind(0);
    EXPECT_TRUE(c.formatEntries().isEmpty());
}

TEST_F(CopyElements, EveryElementFieldArrivesByNameWhateverTheQueryFlagOfEitherTable)
{
    struct Case {
        const char* what;
        const char* source;
        const char* target;
        int targetQuery;
    };
    // The pairs cross tables of different sorts, and both flag values occur at the target.
    // element() sets no EsConsulta, so the 1 expected in the first case has to come from the
    // target format rather than from the copied row.
    const Case cases[] = {
        {"competition list into individual ranking", "FormatLlistatGim", "FormatIndividual", 1},
        {"ranking into competition list", "FormatEquips", "FormatLlistatPas", 0},
        {"competition list into master list", "FormatLlistatJut", "FormatGeneralGim", 0},
        {"ranking into master list", "FormatAparells", "FormatGeneralCateEnt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = QString::fromLatin1(c.source);
        const QString target = QString::fromLatin1(c.target);
        format(source, 30, QStringLiteral("Origen"), true, 1, QStringLiteral("Horitzontal"));
        std::vector<qint64> ids;
        // Five elements, the second and third at one place.
        for (int i = 0; i < 5; ++i)
            ids.push_back(element(source, 30, QStringLiteral("E%1").arg(i), i == 2 ? 20 : 10.0 * (i + 1),
                                  i == 2 ? 5 : 5.0 * i, i));
        format(target, 40, QStringLiteral("Destí"), false, c.targetQuery);
        FormatStore store(*db);
        ElementCopier copier(store, target, 40, QStringLiteral("Destí"));
        copier.chooseKind(entryOf(source));
        copier.chooseFormat(1);
        ASSERT_EQ(copier.items().size(), 5u);
        copier.toggleAll();
        // Tick the third element (which shares its place with the second) and the last.
        for (size_t i = 0; i < copier.items().size(); ++i)
            copier.setTicked(static_cast<int>(i), copier.items()[i].IdAuto == ids[2] || copier.items()[i].IdAuto == ids[4]);
        EXPECT_EQ(copier.copy(), 2);
        const std::vector<Row> added = rowsOf(target, 40);
        ASSERT_EQ(added.size(), 2u);
        const QStringList columns = db->columns(target);
        for (size_t n = 0; n < 2; ++n) {
            // Copies arrive in the order of the source elements: the first added row stands for
            // ids[2], the second for ids[4].
            const Row from = rowOf(source, ids[n == 0 ? 2 : 4]);
            const Row& to = added[n];
            for (const QString& column : columns) {
                // Columns that belong to the target format, such as its name, paper position and
                // default mark, are left out here and checked by value below.
                if (!isTargetField(column)) {
                    EXPECT_EQ(to.value(column), from.value(column)) << column.toStdString();
                }
            }
            EXPECT_EQ(to.text(QStringLiteral("Nom")), QStringLiteral("Destí"));
            EXPECT_EQ(to.text(QStringLiteral("PosicioPaper")), QStringLiteral("Vertical"));
            EXPECT_EQ(to.value(QStringLiteral("Predeterminat")).toInt(), 0);
            if (db->hasColumn(target, QStringLiteral("EsConsulta"))) {
                EXPECT_EQ(to.value(QStringLiteral("EsConsulta")).toInt(), c.targetQuery);
            }
        }
        EXPECT_EQ(added[0].text(QStringLiteral("Titol")), QStringLiteral("E2"));
        EXPECT_EQ(added[1].text(QStringLiteral("CFont2")), QStringLiteral("404"));
        EXPECT_EQ(rowsOf(source, 30).size(), 5u);
    }
}

// The arrows step through the kinds and the formats, each listed as it comes, and the focus
// stays in the list until Enter moves on.
TEST_F(CopyElements, TheArrowsStepThroughKindsAndFormatsAndEnterMovesOn)
{
    format(QStringLiteral("FormatAparells"), 30, QStringLiteral("Primer"));
    element(QStringLiteral("FormatAparells"), 30, QStringLiteral("Logo"), 10, 10, 1);
    format(QStringLiteral("FormatAparells"), 31, QStringLiteral("Segon"));
    element(QStringLiteral("FormatAparells"), 31, QStringLiteral("Data"), 20, 10, 2);
    element(QStringLiteral("FormatAparells"), 31, QStringLiteral("Lloc"), 30, 10, 3);
    format(QStringLiteral("FormatIndividual"), 40, QStringLiteral("Destí"));
    FormatStore store(*db);
    FormatCopiar w(store, QStringLiteral("FormatIndividual"), 40, QStringLiteral("Destí"));
    // hasFocus() is true only in an active window, so the window has to be shown and active before
    // a focus check.
    ASSERT_TRUE(test::shownActive(&w));
    w.CbLlistat->setFocus();
    QTest::keyClick(w.CbLlistat, Qt::Key_Down);
    QTest::keyClick(w.CbLlistat, Qt::Key_Down);
    EXPECT_EQ(w.CbLlistat->currentIndex(), entryOf(QStringLiteral("FormatAparells")));
    EXPECT_TRUE(w.CbLlistat->hasFocus());
    EXPECT_EQ(w.CbFormat->itemText(w.CbFormat->count() - 1), QStringLiteral(" 31  Segon"));
    QTest::keyClick(w.CbLlistat, Qt::Key_Return);
    ASSERT_TRUE(w.CbFormat->hasFocus());
    // One step leaves the blank entry for format 30, whose single element is listed at once; End
    // then jumps to format 31 with its two.
    QTest::keyClick(w.CbFormat, Qt::Key_Down);
    EXPECT_TRUE(w.CbFormat->currentText().startsWith(QStringLiteral(" 30  ")));
    EXPECT_EQ(w.LsImSeleccio->count(), 1);
    QTest::keyClick(w.CbFormat, Qt::Key_End);
    EXPECT_EQ(w.CbFormat->currentText(), QStringLiteral(" 31  Segon"));
    EXPECT_TRUE(w.CbFormat->hasFocus());
    ASSERT_EQ(w.LsImSeleccio->count(), 2);
    EXPECT_EQ(w.LsImSeleccio->item(1)->text(), QStringLiteral("Lloc"));
    QTest::keyClick(w.CbFormat, Qt::Key_Return);
    EXPECT_TRUE(w.LsImSeleccio->hasFocus());
    // A choice from the open list sends the focus on at once.
    w.CbFormat->setFocus();
    test::pickFromOpenList(w.CbFormat, 1);
    EXPECT_TRUE(w.CbFormat->currentText().startsWith(QStringLiteral(" 30  ")));
    EXPECT_TRUE(w.LsImSeleccio->hasFocus());
}

// The elements offered are ticked or unticked by a click on their names, as by a click on their
// small boxes, with no pause between the clicks: Apply copies only the elements left ticked.
TEST_F(CopyElements, AClickOnAnElementsNameTicksOrUnticksItAndApplyCopiesTheTickedOnes)
{
    const char* const titles[] = {"Logo", "Data", "Lloc", "Títol", "Peu"};
    format(QStringLiteral("FormatLlistatGim"), 30, QStringLiteral("Origen"));
    for (int i = 0; i < 5; ++i)
        element(QStringLiteral("FormatLlistatGim"), 30, QString::fromUtf8(titles[i]), 10 * (i + 1), 10, i + 1);
    format(QStringLiteral("FormatIndividual"), 40, QStringLiteral("Destí"));
    FormatStore store(*db);
    FormatCopiar w(store, QStringLiteral("FormatIndividual"), 40, QStringLiteral("Destí"));
    ASSERT_TRUE(test::shownActive(&w));
    w.CbLlistat->setCurrentIndex(entryOf(QStringLiteral("FormatLlistatGim")));
    w.CbFormat->setCurrentIndex(1);
    ASSERT_EQ(w.LsImSeleccio->count(), 5);
    // An x stands for a ticked element and a dash for an unticked one, in list order. All five
    // start ticked, so the first click on a name unticks it.
    ASSERT_EQ(test::ticksOf(w.LsImSeleccio), QStringLiteral("xxxxx"));

    // The names of "Data" and "Títol" clicked; the box of "Peu", then its name.
    std::function<QListWidget*()> list = [&w] { return w.LsImSeleccio; };
    // The clicks are queued and then arrive together, yet each has to count on its own. From xxxxx
    // they give x-xxx, x-x-x, then x-x-- after the box of Peu and x-x-x after its name.
    test::TypedAhead typed;
    test::clickEntry(typed, list, test::onEntryText, 1);
    test::clickEntry(typed, list, test::onEntryText, 3);
    test::clickEntry(typed, list, test::onEntryBox, 4);
    QString afterBox;
    // The snapshot is queued between the two clicks on the last entry; taken after arrive() it
    // would only show the final state.
    typed.queue([&] { afterBox = test::ticksOf(w.LsImSeleccio); });
    test::clickEntry(typed, list, test::onEntryText, 4);
    typed.arrive();
    EXPECT_EQ(afterBox, QStringLiteral("x-x--"));
    EXPECT_EQ(test::ticksOf(w.LsImSeleccio), QStringLiteral("x-x-x"));
    // Space and Enter on the current entry tick or untick it once.
    w.LsImSeleccio->setFocus();
    w.LsImSeleccio->setCurrentRow(2);
    typed.key(Qt::Key_Space);
    typed.arrive();
    EXPECT_EQ(test::ticksOf(w.LsImSeleccio), QStringLiteral("x---x"));
    // Enter ticks Lloc again, from x---x to x-x-x, which is why Lloc is among the copied titles
    // checked below.
    typed.key(Qt::Key_Return);
    typed.click([&w] { return w.BtAcord; });
    typed.arrive();
    EXPECT_TRUE(w.copied());

    QStringList copied;
    for (const Row& r : rowsOf(QStringLiteral("FormatIndividual"), 40))
        copied << r.text(QStringLiteral("Titol"));
    EXPECT_EQ(copied, (QStringList{QStringLiteral("Logo"), QStringLiteral("Lloc"), QStringLiteral("Peu")}));
}

TEST_F(CopyElements, TheSheetCopiesIntoItsPageAndReloadsEvenWhenNothingWasTicked)
{
    format(QStringLiteral("FormatLlistatGim"), 30, QStringLiteral("Origen"));
    element(QStringLiteral("FormatLlistatGim"), 30, QStringLiteral("Logo"), 10, 10, 1);
    element(QStringLiteral("FormatLlistatGim"), 30, QStringLiteral("Data"), 20, 10, 2);
    format(QStringLiteral("FormatIndividual"), 40, QStringLiteral("Destí"));
    FormatStore store(*db);
    FormatAcces sheet(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), 40, QStringLiteral("Destí"));
    sheet.show();
    EXPECT_TRUE(sheet.buttons[6]->isEnabled());
    // The format already has its settings row in the table, as the count of 1 further down shows,
    // but the sheet lists only elements.
    EXPECT_EQ(sheet.SgFormat->topLevelItemCount(), 0);
    auto copyWith = [&](bool tickNone) {
        // COPIAR() keeps running until the copy window is finished, so the steps inside the window
        // have to be queued beforehand; the zero timer fires once events are handled again. The
        // window is then found as a child of the sheet.
        QTimer::singleShot(0, &sheet, [&sheet, tickNone] {
            auto* w = sheet.findChild<FormatCopiar*>();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Format del Document - Copiar de ..."));
            w->CbLlistat->setCurrentIndex(5);
            w->CbFormat->setCurrentIndex(1);
            ASSERT_EQ(w->LsImSeleccio->count(), 2);
            EXPECT_EQ(w->BtSelec->text(), QStringLiteral("Cap &Seleccionada"));
            if (tickNone) {
                w->BtSelec_Click();
                EXPECT_EQ(w->BtSelec->text(), QStringLiteral("&Seleccionar Totes"));
            } else {
                w->LsImSeleccio->item(0)->setCheckState(Qt::Unchecked);
            }
            w->BtAcord_Click();
        });
        sheet.COPIAR();
    };
    copyWith(true);
    // Only the settings row is there: an Apply with nothing ticked adds no row.
    EXPECT_EQ(count(QStringLiteral("FormatIndividual"), QStringLiteral("Id = 40")), 1);
    // A row added behind the sheet's back shows once the copy window has run.
    row(QStringLiteral("FormatIndividual"), {{"Id", 40}, {"Titol", QStringLiteral("Nou")}, {"LiniaInicial", 1}});
    copyWith(true);
    EXPECT_EQ(sheet.SgFormat->topLevelItemCount(), 1);
    copyWith(false);
    ASSERT_EQ(sheet.SgFormat->topLevelItemCount(), 2);
    EXPECT_EQ(sheet.SgFormat->topLevelItem(1)->text(0), QStringLiteral("Data"));

    // Not into the body, and not from a header's sheet.
    sheet.TbFormat->setCurrentIndex(1);
    EXPECT_FALSE(sheet.buttons[6]->isEnabled());
    sheet.TbFormat->setCurrentIndex(0);
    EXPECT_TRUE(sheet.buttons[6]->isEnabled());
    format(QStringLiteral("FormatCap"), 40, QStringLiteral("Cap"));
    FormatAcces header(store, FormatContext(editing(FormatPart::Header, PrintTab::Rankings, 1)), 40, QStringLiteral("Cap"));
    EXPECT_FALSE(header.buttons[6]->isVisible());
}

} // namespace

// Enter that takes a kind or a format from the open list, typed ahead of the list's own window,
// sends the focus on once: to the formats, then to the elements.
TEST_F(CopyElements, EnterTypedAheadInTheOpenListMovesOnOnce)
{
    // Each Enter must count once. Were it taken twice, by the open list and again by the combo
    // box, the focus would already be on the elements after the first choice instead of on the
    // formats.
    format(QStringLiteral("FormatAparells"), 30, QStringLiteral("Primer"));
    element(QStringLiteral("FormatAparells"), 30, QStringLiteral("Logo"), 10, 10, 1);
    format(QStringLiteral("FormatIndividual"), 40, QStringLiteral("Destí"));
    FormatStore store(*db);
    FormatCopiar w(store, QStringLiteral("FormatIndividual"), 40, QStringLiteral("Destí"));
    ASSERT_TRUE(test::shownActive(&w));
    w.CbLlistat->setFocus();
    test::chooseFromOpenListTypedAhead(w.CbLlistat, entryOf(QStringLiteral("FormatAparells")));
    EXPECT_EQ(w.CbLlistat->currentIndex(), entryOf(QStringLiteral("FormatAparells")));
    EXPECT_EQ(w.focusWidget(), w.CbFormat);
    test::chooseFromOpenListTypedAhead(w.CbFormat, 1);
    EXPECT_TRUE(w.CbFormat->currentText().startsWith(QStringLiteral(" 30  ")));
    EXPECT_EQ(w.focusWidget(), w.LsImSeleccio);
}
