// The gymnast list without its window: order keys and the ORDER BY they build, the rows
// marked by a criterion (kept by key), the column choice and the subdivision and rotation
// choices; and the list dialogs over a small competition.
#include "dropped_list.h"
#include "input/beep.h"
#include "common/common_texts.h"
#include "common/row_table_model.h"
#include "common/score.h"
#include "organizer/gymnast_list.h"
#include "organizer/list_cells.h"
#include "organizer/list_dialogs.h"
#include "organizer/organizer_window.h"
#include "organizer/passage_filters.h"
#include "scoring/organizer_texts.h"
#include "box_routes.h"
#include "message_boxes.h"
#include "organizer_fixture.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kta;
using namespace kta::test;

namespace {

class GymnastListTest : public OrganizerFixture {
protected:
    void TearDown() override
    {
        if (Form2* w = Form2::instance()) {
            w->close();
            QApplication::processEvents();
        }
        OrganizerFixture::TearDown();
    }
    void fourGymnasts()
    {
        gymnast(10, QStringLiteral("Puig, Anna"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Terrassa")},
                                                  {"Barra", QStringLiteral("12.500")}, {"Dataneix", QStringLiteral("03/04/2012")}});
        gymnast(11, QStringLiteral("roca, Berta"), {{"Categoria", QStringLiteral("Benjamí")}, {"Club", QStringLiteral("CG Sabadell")},
                                                   {"Barra", QStringLiteral("11.900")}, {"Dataneix", QStringLiteral("20/11/2014")}});
        gymnast(12, QStringLiteral("Serra, Carla"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Sabadell")},
                                                    {"Barra", QStringLiteral("13.100")}, {"Dataneix", QStringLiteral("01/01/2013")}});
        gymnast(13, QStringLiteral("Vila, Dolors"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Terrassa")}});
    }
    QStringList namesOf(const QList<qint64>& keys)
    {
        QStringList names;
        for (qint64 k : keys)
            names << text(QStringLiteral("SELECT cognoms FROM gim WHERE rowid = ?"), {k});
        return names;
    }
};

} // namespace

TEST_F(GymnastListTest, OrderKeysInSequence)
{
    Texts::setLanguage(3);
    struct Step {
        int key;
        bool press;
        bool accepted;
        const char* order;
    };
    struct Case {
        const char* start;
        QList<Step> steps;
        const char* caption;
        const char* sql;
    };
    const QList<Case> cases = {
        {"", {{3, true, true, "3"}, {1, true, true, "31"}}, "Order of Listing : Category+Name",
         "\"Categoria\" COLLATE UNOCASE,\"cognoms\" COLLATE UNOCASE ASC"},
        {"1", {{2, true, false, "1"}, {3, true, false, "1"}, {6, true, false, "1"}}, "Order of Listing : Name",
         "\"cognoms\" COLLATE UNOCASE ASC"},
        {"2", {{1, true, false, "2"}, {6, true, false, "2"}}, "Order of Listing : Number", "\"Dorsal\""},
        {"6", {{2, true, false, "6"}, {4, true, false, "6"}}, "Order of Listing : Total", "\"Total\" DESC"},
        {"35", {{3, false, true, "5"}}, "Order of Listing : Group", "\"Grup\" COLLATE UNOCASE"},
        {"1", {{1, false, true, ""}}, "Unspecified order", "\"cognoms\" COLLATE UNOCASE ASC"},
        {"4", {{5, true, true, "45"}, {5, true, true, "45"}, {6, true, true, "456"}}, "Order of Listing : Team+Group+Total",
         "\"Club\" COLLATE UNOCASE ASC,\"Grup\" COLLATE UNOCASE,\"Total\" DESC"},
    };
    for (const Case& c : cases) {
        QString order = QString::fromLatin1(c.start);
        for (const Step& s : c.steps) {
            if (s.press)
                EXPECT_EQ(pressOrderKey(order, s.key), s.accepted) << c.start << " key " << s.key;
            else
                releaseOrderKey(order, s.key);
            EXPECT_EQ(order, QString::fromLatin1(s.order)) << c.start << " key " << s.key;
        }
        EXPECT_EQ(orderCaption(order), QString::fromLatin1(c.caption)) << c.start;
        EXPECT_EQ(orderSql(order), QString::fromLatin1(c.sql)) << c.start;
    }
    for (const char* stored : {"", "0", "abc"})
        EXPECT_EQ(cleanedOrder(QString::fromLatin1(stored)), QString()) << stored;
    const struct {
        const char* stored;
        const char* order;
    } replayed[] = {{"31", "31"}, {"12", "1"}, {"162", "1"}, {"345", "345"}, {"33", "3"}, {"3x1", "3"}, {"7", ""}};
    for (const auto& r : replayed)
        EXPECT_EQ(cleanedOrder(QString::fromLatin1(r.stored)), QString::fromLatin1(r.order)) << r.stored;
}

TEST_F(GymnastListTest, TheListFollowsTheOrderButtons)
{
    fourGymnasts();
    state().OrdreLlistat = QStringLiteral("1");
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    auto names = [&] {
        QStringList n;
        for (int r = 0; r < w->gymnasts().rowCount(); ++r)
            n << w->gymnasts().value(r, ColName).toString();
        return n;
    };
    // Names compare without regard to case.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Puig, Anna"), QStringLiteral("roca, Berta"), QStringLiteral("Serra, Carla"),
                                    QStringLiteral("Vila, Dolors")}));
    w->pressOrderButton(QStringLiteral("Categoria"), true); // refused after the name
    EXPECT_EQ(state().OrdreLlistat, QStringLiteral("1"));
    EXPECT_FALSE(w->mantenButton(18)->isChecked());
    // Refused by the menu item's key too: the item gets no check mark, the name's keeps its own.
    ASSERT_TRUE(shownActive(w));
    TypedAhead keys;
    keys.key(Qt::Key_G, Qt::ControlModifier);
    keys.arrive();
    EXPECT_EQ(state().OrdreLlistat, QStringLiteral("1"));
    EXPECT_FALSE(w->mantenButton(18)->isChecked());
    EXPECT_FALSE(w->menuItem(QStringLiteral("MnuOpcionsOrdre3"))->isChecked());
    EXPECT_TRUE(w->menuItem(QStringLiteral("MnuOpcionsOrdre1"))->isChecked());
    w->pressOrderButton(QStringLiteral("Nom"), false);
    w->pressOrderButton(QStringLiteral("Categoria"), true);
    w->pressOrderButton(QStringLiteral("Nom"), true);
    EXPECT_EQ(state().OrdreLlistat, QStringLiteral("31"));
    EXPECT_TRUE(w->menuItem(QStringLiteral("MnuOpcionsOrdre3"))->isChecked());
    EXPECT_TRUE(w->menuItem(QStringLiteral("MnuOpcionsOrdre1"))->isChecked());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Puig, Anna"), QStringLiteral("Serra, Carla"), QStringLiteral("Vila, Dolors"),
                                    QStringLiteral("roca, Berta")}));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("PnOrdre"))->text(), QStringLiteral("Ordre del Llistat : Categoria+Nom"));
}

TEST_F(GymnastListTest, CriterionMarksRowsAndKeepsThemByKey)
{
    fourGymnasts();
    struct Case {
        const char* field;
        int op;
        const char* value;
        QStringList names;
    };
    const QList<Case> cases = {
        {"Barra", 2, "12.500", {QStringLiteral("Puig, Anna"), QStringLiteral("Serra, Carla")}},
        // A gymnast without a beam score satisfies no operator.
        {"Barra", 1, "12.500", {QStringLiteral("roca, Berta"), QStringLiteral("Serra, Carla")}},
        {"Categoria", 0, "aleví", {QStringLiteral("Puig, Anna"), QStringLiteral("Serra, Carla"), QStringLiteral("Vila, Dolors")}},
        {"Club", 1, "CG Terrassa", {QStringLiteral("roca, Berta"), QStringLiteral("Serra, Carla")}},
        // The birth date compares as a date, not as text.
        {"Dataneix", 3, "31/12/2012", {QStringLiteral("Puig, Anna")}},
        {"Dataneix", 2, "02/01/2013", {QStringLiteral("roca, Berta")}},
    };
    const QString order = orderSql(QStringLiteral("1"));
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(SeleccionarFiles(*db, order, {QString::fromLatin1(c.field), c.op, QString::fromUtf8(c.value)})), c.names)
            << c.field << " " << c.op << " " << c.value;

    // The marks stay on the same gymnasts when a row is added before them.
    ProgramState& s = state();
    s.OrdreLlistat = QStringLiteral("1");
    s.SeleccioCamp = QStringLiteral("Categoria");
    s.SeleccioValor = QStringLiteral("Benjamí");
    s.SeleccioColumna = ColCategory;
    markSelection(*db, s);
    ASSERT_EQ(s.SeleccioNombreFiles, 1);
    gymnast(14, QStringLiteral("Abad, Eva"), {{"Categoria", QStringLiteral("Aleví")}});
    EXPECT_EQ(namesOf(s.SeleccioFiles), QStringList{QStringLiteral("roca, Berta")});
    // Re-testing an edited row adds or removes its key; a deleted row leaves.
    const qint64 eva = value(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 14")).toLongLong();
    EXPECT_TRUE(updateSelectionRow(s, eva, QStringLiteral("Benjamí"), false));
    EXPECT_EQ(s.SeleccioNombreFiles, 2);
    EXPECT_FALSE(updateSelectionRow(s, eva, QStringLiteral("Benjamí"), false));
    EXPECT_TRUE(updateSelectionRow(s, eva, QStringLiteral("Benjamí"), true));
    EXPECT_EQ(namesOf(s.SeleccioFiles), QStringList{QStringLiteral("roca, Berta")});
}

TEST_F(GymnastListTest, TypedCriterionValues)
{
    struct Case {
        const char* typed;
        const char* field;
        const char* value;
    };
    const Case cases[] = {{"9.5", "Parale", "09.500"}, {"105.5", "Total", "105.500"}, {"45.25", "Total", " 45.250"},
                          {"0", "Barra", "0"},          {"3/4/2012", "Dataneix", "03/04/2012"}, {"12.3456", "salt1", "12.346"}};
    for (const Case& c : cases)
        EXPECT_EQ(normalisedCriterionValue(QString::fromLatin1(c.typed), QString::fromLatin1(c.field)), QString::fromLatin1(c.value))
            << c.typed;
    EXPECT_TRUE(criterionValueFits(QStringLiteral("03/04/2012"), QStringLiteral("Dataneix")));
    EXPECT_FALSE(criterionValueFits(QStringLiteral("03/04/2012"), QStringLiteral("Barra")));
    EXPECT_FALSE(criterionValueFits(QStringLiteral("Aleví"), QStringLiteral("Barra")));
    EXPECT_TRUE(criterionValueFits(QStringLiteral("12.500"), QStringLiteral("Barra")));
}

// The criterion dialog refusing a value of 0 in the real message box, closed with Return: the
// dialog is the active window again with the keys in its value box, where the value typed next goes.
TEST_F(GymnastListTest, BackFromARefusedValueTheCriterionDialogHasTheKeys)
{
    fourGymnasts();
    ReturnClosedBoxes boxes;
    PrompterScope scope(boxes);
    Form9 dialog(*db, QStringLiteral("&Selecció segons critèri"), nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.CbCamp->setCurrentIndex(4); // bars
    dialog.TxResultat->setText(QStringLiteral("0"));
    EXPECT_FALSE(dialog.BtAcord_Click());
    QTest::qWait(50);
    ASSERT_EQ(boxes.told, QStringList{Texts::get(399)});
    EXPECT_EQ(QApplication::activeWindow(), &dialog);
    ASSERT_EQ(QApplication::focusWidget(), dialog.TxResultat);
    QTest::keyClicks(QApplication::focusWidget(), "12");
    EXPECT_EQ(dialog.TxResultat->text(), QStringLiteral("12"));
    dialog.BtAnular_Click();
}

TEST_F(GymnastListTest, CriterionDialogRefusesAnEmptyValueAndCancelRestores)
{
    fourGymnasts();
    ProgramState& s = state();
    s.SeleccioCamp = QStringLiteral("Club");
    s.SeleccioOperador = 1;
    {
        Form9 dialog(*db, QStringLiteral("&Selecció segons critèri"), nullptr);
        // Category, birth date, team, then the scores (no group in gim).
        EXPECT_EQ(dialog.CbCamp->count(), 9);
        dialog.CbCamp->setCurrentIndex(4); // bars
        dialog.TxResultat->setText(QStringLiteral("0"));
        EXPECT_FALSE(dialog.BtAcord_Click());
        ASSERT_FALSE(prompter.asked().isEmpty());
        EXPECT_EQ(prompter.asked().last().text, Texts::get(399));
        // A list column with no entry chosen is refused the same way.
        prompter.clear();
        dialog.CbCamp->setCurrentIndex(0); // category
        dialog.CbCate->setCurrentIndex(-1);
        EXPECT_FALSE(dialog.BtAcord_Click());
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().last().text, Texts::get(399));
        dialog.BtAnular_Click();
    }
    EXPECT_EQ(s.SeleccioCamp, QStringLiteral("Club"));
    EXPECT_EQ(s.SeleccioOperador, 1);
    EXPECT_EQ(s.SeleccioColumna, 0);
    {
        Form9 dialog(*db, QStringLiteral("&Selecció segons critèri"), nullptr);
        dialog.CbCamp->setCurrentIndex(6); // beam
        dialog.CbOpera->setCurrentIndex(2);
        // Typed as an operator types it: the comma becomes a point, a letter is refused.
        QTest::keyClicks(dialog.TxResultat, QStringLiteral("12,5x"));
        EXPECT_EQ(dialog.TxResultat->text(), QStringLiteral("12.5"));
        EXPECT_TRUE(dialog.BtAcord_Click());
    }
    EXPECT_EQ(s.SeleccioResultat, QStringLiteral("12.500"));
    EXPECT_EQ(s.SeleccioColumna, ColBeam);
    EXPECT_EQ(s.SeleccioNombreFiles, 2);
    EXPECT_EQ(s.SeleccioCanviada, 1);
}

// A criterion on the first column the dialog offers (the category), opened again from the
// organizer with F7 and given up with Escape: the rows stay marked as they were, highlighted
// and counted, the criterion column red. Given up after the column and the operator were
// changed, the same.
TEST_F(GymnastListTest, TheCriterionDialogGivenUpKeepsTheMarksOfAFirstColumnCriterion)
{
    fourGymnasts();
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    const ProgramState& s = state();
    DesktopKeys keys(w->windowHandle());
    keys.key(Qt::Key_F7);
    keys.key(Qt::Key_Return); // "Categoria" = "Aleví", the first entries
    ASSERT_TRUE(DesktopKeys::arrive());
    ASSERT_EQ(s.SeleccioColumna, ColCategory);
    ASSERT_EQ(s.SeleccioNombreFiles, 3);
    const auto marks = [w] {
        QStringList styles;
        for (int row = 0; row < w->gymnasts().rowCount(); ++row)
            styles << w->gymnasts().styles().styleOf(row, ColCategory);
        return styles;
    };
    const QStringList marked = marks();
    ASSERT_EQ(marked.count(QStringLiteral("ColVermell")), 3);

    const std::function<void()> givingUp[] = {
        [&] { keys.key(Qt::Key_Escape); },
        [&] {
            // The birth date, the operator "<>", then Escape.
            keys.key(Qt::Key_Down);
            keys.key(Qt::Key_Tab);
            keys.key(Qt::Key_Down);
            keys.key(Qt::Key_Escape);
        },
    };
    for (const auto& giveUp : givingUp) {
        keys.key(Qt::Key_F7);
        giveUp();
        ASSERT_TRUE(DesktopKeys::arrive());
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(s.SeleccioNombreFiles, 3);
        EXPECT_EQ(s.SeleccioColumna, ColCategory);
        EXPECT_EQ(s.SeleccioCamp, QStringLiteral("Categoria"));
        EXPECT_EQ(s.SeleccioOperador, 0);
        EXPECT_EQ(marks(), marked);
    }
}

// The criterion dialog over a file it cannot read at that moment (another program took away
// the table of groups, or renamed the beam column of gim): the failure is told once, in the
// user's language, with the dialog still open and the marks as they were; the file readable
// again (put right as the message is read), the same keys typed again mark the rows.
TEST_F(GymnastListTest, AFileTheCriterionDialogCannotReadIsToldOnceAndTheDialogStays)
{
    // The file is put right while the operator reads the message.
    class RepairingPrompter : public ScriptedPrompter {
    public:
        std::function<void()> onError;
        bool dialogOpenWhenTold = false;
        void error(const QString& title, const QString& text) override
        {
            ScriptedPrompter::error(title, text);
            dialogOpenWhenTold = qobject_cast<Form9*>(QApplication::activeModalWidget()) != nullptr;
            if (onError)
                std::exchange(onError, nullptr)();
        }
    };
    struct Case {
        const char* what;
        const char* breaking;
        const char* repair;
        int column;         // the column box's entry, reached from the first by Down
        const char* value;  // typed in the value box before OK; none for a list column
        const char* detail; // what the engine says, shown after the program's words
    };
    const Case cases[] = {
        {"the groups' values", "ALTER TABLE Grups RENAME TO GrupsAway", "ALTER TABLE GrupsAway RENAME TO Grups", 3, nullptr,
         "no such table: Grups"},
        {"the beam marks", "ALTER TABLE gim RENAME COLUMN Barra TO BarraAway", "ALTER TABLE gim RENAME COLUMN BarraAway TO Barra",
         7, "13.1", "no such column: Barra"},
    };
    fourGymnasts();
    db->exec(QStringLiteral("UPDATE gim SET Grup = 'Promeses' WHERE Dorsal = 12"));
    insert(QStringLiteral("Grups"), {{"Grup", QStringLiteral("Promeses")}});
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    const ProgramState& s = state();
    DesktopKeys keys(w->windowHandle());
    // Nothing marked before each case.
    const auto markNothing = [] {
        ProgramState& st = state();
        st.SeleccioColumna = st.SeleccioIndexCamp = st.SeleccioOperador = 0;
        st.SeleccioResultat.clear();
        st.SeleccioValor.clear();
        st.SeleccioFiles.clear();
        st.SeleccioNombreFiles = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepairingPrompter told;
        PrompterScope scope(told);
        int markedWhenTold = -1;
        told.onError = [&] {
            markedWhenTold = s.SeleccioNombreFiles;
            db->exec(QString::fromLatin1(c.repair));
        };
        db->exec(QString::fromLatin1(c.breaking));
        keys.key(Qt::Key_F7);
        for (int attempt = 0; attempt < 2; ++attempt) {
            keys.key(Qt::Key_M, Qt::AltModifier);
            keys.key(Qt::Key_Home);
            for (int down = 0; down < c.column; ++down)
                keys.key(Qt::Key_Down);
            if (c.value) {
                keys.key(Qt::Key_V, Qt::AltModifier);
                keys.type(QString::fromLatin1(c.value));
            }
            if (c.value || attempt == 1)
                keys.key(Qt::Key_Return);
        }
        ASSERT_TRUE(DesktopKeys::arrive());
        ASSERT_EQ(told.asked().size(), 1);
        EXPECT_EQ(told.asked()[0].kind, PromptKind::Error);
        EXPECT_TRUE(told.asked()[0].text.startsWith(Texts::get(ctext::OperationStopped))) << told.asked()[0].text.toStdString();
        EXPECT_TRUE(told.asked()[0].text.contains(QString::fromLatin1(c.detail))) << told.asked()[0].text.toStdString();
        EXPECT_TRUE(told.dialogOpenWhenTold);
        EXPECT_EQ(markedWhenTold, 0);
        // The second try, on the file put right, marked the one gymnast and closed the dialog.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(s.SeleccioNombreFiles, 1);
        markNothing();
    }
}

// The rows whose cell in the criterion column is drawn red.
static QStringList highlighted(Form2* w, int column)
{
    QStringList names;
    for (int row = 0; row < w->gymnasts().rowCount(); ++row)
        if (w->gymnasts().styles().styleOf(row, column) == QLatin1String("ColVermell"))
            names << w->gymnasts().value(row, ColName).toString();
    return names;
}

// A criterion given by its keys: F7, the column by its first letter, the operator moved down
// that many entries from "=", the value typed, then OK.
static void typeCriterion(DesktopKeys& keys, const char* column, int downs, const char* value)
{
    keys.key(Qt::Key_F7);
    keys.key(Qt::Key_M, Qt::AltModifier);
    keys.type(QString::fromLatin1(column));
    keys.key(Qt::Key_O, Qt::AltModifier);
    for (int i = 0; i < downs; ++i)
        keys.key(Qt::Key_Down);
    keys.key(Qt::Key_V, Qt::AltModifier);
    keys.type(QString::fromLatin1(value));
    keys.key(Qt::Key_Return);
}

// A criterion on beam, then the category chosen by its keys and OK at once: the value list
// holds no score, so it offers its first category, and OK marks that category in place of the
// beam's rows (never an empty value that leaves the old marks counted and walked).
TEST_F(GymnastListTest, AListColumnChosenAfterAScoreCriterionMarksItsFirstEntry)
{
    fourGymnasts();
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    const ProgramState& s = state();
    DesktopKeys keys(w->windowHandle());
    typeCriterion(keys, "B", 2, "12,5"); // beam <= 12.500: Puig and roca
    ASSERT_TRUE(DesktopKeys::arrive());
    ASSERT_EQ(s.SeleccioColumna, ColBeam);
    ASSERT_EQ(s.SeleccioNombreFiles, 2);

    keys.key(Qt::Key_F7);
    keys.key(Qt::Key_M, Qt::AltModifier);
    keys.type(QStringLiteral("C"));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(DesktopKeys::arrive());
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(s.SeleccioColumna, ColCategory);
    EXPECT_EQ(s.SeleccioResultat, QStringLiteral("Aleví"));
    EXPECT_EQ(s.SeleccioNombreFiles, 3);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("PnNumSel"))->text(), Texts::get(226) + QStringLiteral("3"));
    EXPECT_EQ(highlighted(w, ColCategory),
              (QStringList{QStringLiteral("Puig, Anna"), QStringLiteral("Serra, Carla"), QStringLiteral("Vila, Dolors")}));
}

// The value's access key on a column whose value is chosen from a list: the list takes the keys
// typed next (the label names the list there, not the typed box hidden in its place), so that
// Down picks the next team rather than moving the column choice.
TEST_F(GymnastListTest, TheValueAccessKeyLeadsToTheValueListOfAListColumn)
{
    fourGymnasts();
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    const ProgramState& s = state();
    DesktopKeys keys(w->windowHandle());
    keys.key(Qt::Key_F7);
    keys.key(Qt::Key_M, Qt::AltModifier);
    keys.type(Texts::get(otext::Team).left(1));
    keys.key(Qt::Key_V, Qt::AltModifier);
    keys.key(Qt::Key_Down);
    keys.key(Qt::Key_Return);
    // Should OK be refused, Escape leaves the dialog; otherwise it reaches the organizer.
    keys.key(Qt::Key_Escape);
    ASSERT_TRUE(DesktopKeys::arrive());
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(s.SeleccioColumna, ColClub);
    EXPECT_EQ(s.SeleccioResultat, QStringLiteral("CG Terrassa"));
    EXPECT_EQ(s.SeleccioNombreFiles, 2);
}

// Groups named in gim but none in the table of groups: choosing the group column says so and
// moves the choice to the fifth entry (the first vault), where the value typed next goes.
TEST_F(GymnastListTest, NoPredefinedGroupMovesTheColumnChoiceToTheFifthEntry)
{
    fourGymnasts();
    db->exec(QStringLiteral("UPDATE gim SET Grup = 'Promeses' WHERE Dorsal = 10"));
    db->exec(QStringLiteral("DELETE FROM Grups"));
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    const ProgramState& s = state();
    DesktopKeys keys(w->windowHandle());
    typeCriterion(keys, "G", 0, "9");
    ASSERT_TRUE(DesktopKeys::arrive());
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    QStringList told;
    for (const auto& a : prompter.asked())
        told << a.text;
    EXPECT_EQ(told, QStringList{Texts::get(403)});
    EXPECT_EQ(s.SeleccioColumna, ColVault1);
    EXPECT_EQ(s.SeleccioResultat, QStringLiteral("09.000"));
}

// A criterion on the birth date, then another cell of a gymnast born before it edited: she is
// tested again by her birth date as a date, as the marking and the highlight test her, and stays
// out of the count, unmarked and unhighlighted.
TEST_F(GymnastListTest, AnEditedRowIsTestedByItsBirthDateAsADate)
{
    fourGymnasts();
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    const ProgramState& s = state();
    DesktopKeys keys(w->windowHandle());
    // Born on 01/01/2014 or later: roca alone (Puig's "03/04/2012" is later only as text).
    typeCriterion(keys, "D", 2, "1/1/2014");
    ASSERT_TRUE(DesktopKeys::arrive());
    ASSERT_EQ(s.SeleccioColumna, ColBirth);
    ASSERT_EQ(s.SeleccioNombreFiles, 1);

    // Puig's team typed over and stored.
    QTableView* list = w->SgGim();
    ASSERT_TRUE(w->selectNumber(QStringLiteral("10")));
    list->setCurrentIndex(w->gymnasts().index(list->currentIndex().row(), ColClub));
    list->setFocus();
    QApplication::processEvents();
    prompter.script({Answer::Ok});
    keys.key(Qt::Key_F2);
    keys.type(QStringLiteral("CG Reus"));
    keys.key(Qt::Key_Return);
    ASSERT_TRUE(DesktopKeys::arrive());
    list->setCurrentIndex(w->gymnasts().index(w->gymnasts().findRow(ColNumber, QVariant(13)), ColName));
    QApplication::processEvents();
    ASSERT_EQ(text(QStringLiteral("SELECT Club FROM gim WHERE Dorsal = 10")), QStringLiteral("CG Reus"));
    EXPECT_EQ(s.SeleccioNombreFiles, 1);
    EXPECT_EQ(namesOf(s.SeleccioFiles), QStringList{QStringLiteral("roca, Berta")});
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("PnNumSel"))->text(), Texts::get(226) + QStringLiteral("1"));
    EXPECT_EQ(highlighted(w, ColBirth), QStringList{QStringLiteral("roca, Berta")});
}

// With rows marked by a criterion, Enter in the list walks from one marked gymnast to the next,
// from every column but the results' (the total's too), and lands in the name column; in a result
// cell it goes on to the next result of her row.
TEST_F(GymnastListTest, EnterWalksTheMarkedRowsFromEveryColumnButTheResults)
{
    fourGymnasts();
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 12.500' WHERE Dorsal = 10"));
    ProgramState& s = state();
    s.OrdreLlistat = QStringLiteral("1");
    s.SeleccioCamp = QStringLiteral("Categoria");
    s.SeleccioOperador = 0;
    s.SeleccioValor = s.SeleccioResultat = QStringLiteral("Aleví");
    s.SeleccioColumna = s.SeleccioIndexCamp = ColCategory;
    s.SeleccioCanviada = 1;
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(s.SeleccioNombreFiles, 3); // Puig, Serra, Vila
    QTableView* list = w->SgGim();
    const struct {
        int column;
        const char* landing; // the gymnast Enter goes to from Puig
        int landingColumn;
    } cases[] = {
        {ColName, "Serra, Carla", ColName},
        {ColCategory, "Serra, Carla", ColName},
        {ColTotal, "Serra, Carla", ColName},
        {ColBeam, "Puig, Anna", ColFloor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        ASSERT_FALSE(list->isColumnHidden(c.column));
        list->setFocus();
        list->setCurrentIndex(w->gymnasts().index(w->gymnasts().findRow(ColNumber, QVariant(10)), c.column));
        s.SeleccioPosicio = 0;
        QApplication::processEvents();
        TypedAhead keys;
        keys.key(Qt::Key_Return);
        keys.arrive();
        EXPECT_EQ(w->gymnasts().value(list->currentIndex().row(), ColName).toString(), QString::fromUtf8(c.landing));
        EXPECT_EQ(list->currentIndex().column(), c.landingColumn);
    }
}

// Back from the criterion dialog (F7), confirmed or given up, without the number band over the
// list: the list waits in its name column, where the next key goes (a digit there is a licence,
// never a score in the cell the list stood on).
TEST_F(GymnastListTest, BackFromTheCriterionDialogTheListWaitsInItsNameColumn)
{
    fourGymnasts();
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    DesktopKeys keys(w->windowHandle());
    for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(answer == Qt::Key_Return ? "OK" : "Escape");
        list->setFocus();
        list->setCurrentIndex(w->gymnasts().index(1, ColBars));
        QApplication::processEvents();
        keys.key(Qt::Key_F7);
        keys.key(answer);
        keys.type(QStringLiteral("7"));
        ASSERT_TRUE(DesktopKeys::arrive());
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(list->currentIndex().row(), 1);
        const QModelIndex typed = ListCellDelegate::cellOf(QApplication::focusWidget());
        EXPECT_EQ(typed.column(), ColName) << "the digit went to column " << typed.column();
        keys.key(Qt::Key_Escape);
        ASSERT_TRUE(DesktopKeys::arrive());
        EXPECT_EQ(text(QStringLiteral("SELECT coalesce(Parale, '') FROM gim WHERE cognoms = 'roca, Berta'")), QString());
    }
}

// The value box selects its whole value whenever it gets the focus, before a key typed at
// once; a key or a pasted text it refuses beeps and changes nothing.
TEST_F(GymnastListTest, TheCriterionValueBoxSelectsOnFocusAndBeepsAtARefusal)
{
    fourGymnasts();
    Form9 dialog(*db, QStringLiteral("&Selecció segons critèri"), nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.CbCamp->setCurrentIndex(6); // beam
    QLineEdit* value = dialog.TxResultat;
    ASSERT_TRUE(value->isVisible());
    const std::function<void()> ways[] = {
        [&] { value->setFocus(Qt::OtherFocusReason); },
        [&] { value->setFocus(Qt::TabFocusReason); },
        [&] { QTest::mouseClick(value, Qt::LeftButton, {}, QPoint(5, value->height() / 2)); },
        // OK refusing a value of 0 gives the box the focus.
        [&] {
            value->setText(QStringLiteral("0"));
            EXPECT_FALSE(dialog.BtAcord_Click());
        },
    };
    for (const auto& focus : ways) {
        dialog.CbOpera->setFocus();
        value->setText(QStringLiteral("12.500"));
        focus();
        ASSERT_EQ(QApplication::focusWidget(), value);
        QTest::keyClick(value, Qt::Key_9);
        EXPECT_EQ(value->text(), QStringLiteral("9"));
    }
    BeepCount beeps;
    value->clear();
    QTest::keyClicks(value, QStringLiteral("1x2,5"));
    EXPECT_EQ(value->text(), QStringLiteral("12.5"));
    EXPECT_EQ(beeps.heard(), 1);
    value->selectAll();
    clip(QStringLiteral("1a"));
    pasteInto(value);
    EXPECT_EQ(value->text(), QStringLiteral("12.5"));
    EXPECT_EQ(beeps.heard(), 2);
    clip(QStringLiteral("13,1"));
    pasteInto(value);
    EXPECT_EQ(value->text(), QStringLiteral("13.1"));
    dialog.BtAnular_Click();
}

TEST_F(GymnastListTest, ColumnChoiceWithItsDefaultsAndTheSecondVault)
{
    struct Case {
        const char* colSa2;
        const char* ocultarSalt;
        bool box5;
    };
    const Case cases[] = {{"1", nullptr, false}, {"1", "0", false}, {"1", "1", true}, {"0", "1", false}};
    for (const Case& c : cases) {
        setting("ColSa2", QString::fromLatin1(c.colSa2));
        if (c.ocultarSalt)
            setting("OcultarSalt", QString::fromLatin1(c.ocultarSalt));
        else
            Settings::remove(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarSalt"));
        ColumnChoice choice;
        choice.load();
        EXPECT_EQ(choice.boxes[5], c.box5) << c.colSa2 << " " << (c.ocultarSalt ? c.ocultarSalt : "missing");
    }
    ColumnChoice choice;
    EXPECT_FALSE(choice.shows(ColBirth));
    EXPECT_TRUE(choice.shows(ColName));
    Form8 dialog(choice, QStringLiteral("&Columnes"), nullptr);
    dialog.show(); // each opening shows the dialog kept loaded
    dialog.box(1)->setChecked(true);
    dialog.box(9)->setChecked(false);
    dialog.BtSortir_Click();
    EXPECT_EQ(setting("ColDat"), QStringLiteral("1"));
    EXPECT_EQ(setting("ColTot"), QStringLiteral("0"));
    EXPECT_EQ(setting("ColSa2"), QStringLiteral("0")); // never written by the dialog
    // Default then Cancel leaves the stored choice.
    dialog.show();
    dialog.BtDefecte_Click();
    EXPECT_FALSE(dialog.box(1)->isChecked());
    dialog.BtCancelar_Click();
    EXPECT_TRUE(dialog.box(1)->isChecked());
    EXPECT_TRUE(choice.shows(ColBirth));
    EXPECT_FALSE(choice.shows(ColTotal));
}

// The dialog stays loaded between openings while the choice changes behind it (the options
// write the apparatus columns, the two-vault list turns the second vault's column on or off):
// it opens on the choice in force, and its OK does not write back what the boxes held before.
TEST_F(GymnastListTest, TheKeptColumnsDialogOpensOnTheChoiceChangedBehindIt)
{
    setting("OcultarSalt", QStringLiteral("1"));
    setting("ColSa2", QStringLiteral("0"));
    ColumnChoice choice;
    choice.load();
    Form8 dialog(choice, QStringLiteral("&Columnes"), nullptr);
    dialog.show();
    dialog.BtSortir_Click();
    ASSERT_TRUE(dialog.box(6)->isChecked());
    ASSERT_FALSE(dialog.box(5)->isChecked());

    setting("ColPar", QStringLiteral("0"));
    choice.load();
    choice.setSecondVault(true);
    dialog.show();
    EXPECT_FALSE(dialog.box(6)->isChecked());
    EXPECT_TRUE(dialog.box(5)->isChecked());
    dialog.BtSortir_Click();
    EXPECT_EQ(setting("ColPar"), QStringLiteral("0"));
    EXPECT_FALSE(choice.shows(ColBars));
    EXPECT_TRUE(choice.shows(ColVault2));
}

// The columns dialog as the organizer keeps it (Ctrl+C opens it again each time): a tick left
// by Escape is not kept; "Per Defecte" pressed by keys puts the default choice in the boxes and
// hands the focus to OK, so that the next Enter stores it.
TEST_F(GymnastListTest, TheColumnsDialogDropsWhatEscapeLeftAndPerDefecteGoesOnToOk)
{
    fourGymnasts();
    setting("ColTot", QStringLiteral("0"));
    Form2* w = shownOrganizer();
    ASSERT_NE(w, nullptr);
    QTableView* list = w->SgGim();
    ASSERT_TRUE(list->isColumnHidden(ColBirth));
    ASSERT_TRUE(list->isColumnHidden(ColTotal));

    // Runs `act` on the dialog once it is up; a dialog still open afterwards is cancelled.
    const auto onDialog = [](std::function<void(QDialog*)> act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(dialog->objectName(), QStringLiteral("Form8"));
            act(dialog);
            QApplication::processEvents();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->reject();
            }
        });
    };
    const auto box = [](QDialog* d, int i) { return d->findChild<QCheckBox*>(QStringLiteral("ChGim%1").arg(i)); };

    onDialog([&box](QDialog* d) {
        QTest::keyClick(box(d, 1), Qt::Key_Space); // the birth date ticked
        ASSERT_TRUE(box(d, 1)->isChecked());
        QTest::keyClick(box(d, 1), Qt::Key_Escape);
    });
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(list->isColumnHidden(ColBirth));
    EXPECT_TRUE(setting("ColDat").isEmpty());
    QApplication::setActiveWindow(w); // as the window manager gives it back

    onDialog([&box](QDialog* d) {
        EXPECT_FALSE(box(d, 1)->isChecked()) << "the tick left by Escape is back";
        EXPECT_FALSE(box(d, 9)->isChecked());
        auto* byDefault = d->findChild<QPushButton*>(QStringLiteral("BtDefecte"));
        byDefault->setFocus();
        QTest::keyClick(byDefault, Qt::Key_Space);
        EXPECT_TRUE(box(d, 9)->isChecked());
        EXPECT_FALSE(box(d, 1)->isChecked());
        EXPECT_EQ(d->focusWidget(), d->findChild<QPushButton*>(QStringLiteral("BtSortir")));
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(setting("ColTot"), QStringLiteral("1"));
    EXPECT_EQ(setting("ColDat"), QStringLiteral("0"));
    EXPECT_FALSE(list->isColumnHidden(ColTotal));
    EXPECT_TRUE(list->isColumnHidden(ColBirth));
}

TEST_F(GymnastListTest, StoredWidthsAreRestoredWhenTheListOpens)
{
    fourGymnasts();
    setting("WNom", QStringLiteral("4000"));
    setting("WNum", QStringLiteral("100"));
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    const int name = w->SgGim()->columnWidth(ColName);
    const int number = w->SgGim()->columnWidth(ColNumber);
    EXPECT_NEAR(name, 4000 * w->logicalDpiX() / 1440, 2);
    EXPECT_NEAR(number, 380 * w->logicalDpiX() / 1440, 2);
    w->SgGim()->setColumnWidth(ColName, name + 20);
    w->close();
    QApplication::processEvents();
    EXPECT_GT(valOf(setting("WNom")), 4000);
}

TEST_F(GymnastListTest, SubdivisionAndRotationChoices)
{
    EXPECT_FALSE(subdivisionEntries(*db).hasRows);
    rot(10, QStringLiteral("A"), 1, 1, {{"Subdivisio", 0}, {"Rotacio", QStringLiteral("2")}});
    rot(11, QStringLiteral("B"), 2, 2, {{"Subdivisio", 0}, {"Rotacio", QStringLiteral("10")}});
    SubdivisionChoice c = subdivisionEntries(*db);
    EXPECT_FALSE(c.enabled);
    EXPECT_TRUE(c.entries.isEmpty());
    EXPECT_EQ(rotationEntries(*db, std::nullopt), (QStringList{QStringLiteral("10 Rotació"), QStringLiteral("2 Rotació")}));

    // Rows of subdivision 0 beside others: the others are listed but the list stays off.
    rot(12, QStringLiteral("C"), 3, 3, {{"Subdivisio", 2}, {"Rotacio", QStringLiteral("1")}});
    c = subdivisionEntries(*db);
    EXPECT_FALSE(c.enabled);
    EXPECT_EQ(c.entries, QStringList{QStringLiteral("2 Subdivisió")});

    db->exec(QStringLiteral("DELETE FROM Rot WHERE Subdivisio = 0"));
    c = subdivisionEntries(*db);
    EXPECT_TRUE(c.enabled);
    EXPECT_EQ(entryNumber(c.entries.first()), 2);
    EXPECT_EQ(rotationEntries(*db, 2), QStringList{QStringLiteral("1 Rotació")});
}

TEST_F(GymnastListTest, TheSubdivisionToolbarFollowsTheOrderOfPassage)
{
    rot(10, QStringLiteral("A"), 1, 1, {{"Subdivisio", 1}, {"Rotacio", QStringLiteral("1")}});
    rot(11, QStringLiteral("B"), 2, 2, {{"Subdivisio", 1}, {"Rotacio", QStringLiteral("2")}});
    rot(12, QStringLiteral("C"), 3, 3, {{"Subdivisio", 2}, {"Rotacio", QStringLiteral("3")}});
    PassageFilterBar bar(*db, nullptr);
    bar.BuscarSubdivisions();
    EXPECT_TRUE(bar.CbSubdi->isEnabled());
    EXPECT_EQ(bar.CbSubdi->count(), 2);
    EXPECT_EQ(bar.subdivision(), 1);
    EXPECT_EQ(bar.CbRota->count(), 2);
    EXPECT_EQ(bar.rotation(), QStringLiteral("1 Rotació"));

    // Choosing the second subdivision lists its rotations and applies the focus rule.
    int focused = 0;
    bar.afterChoice = [&] { ++focused; };
    bar.show();
    pickFromOpenList(bar.CbSubdi, 1);
    EXPECT_EQ(bar.subdivision(), 2);
    EXPECT_EQ(bar.CbRota->count(), 1);
    EXPECT_EQ(bar.rotation(), QStringLiteral("3 Rotació"));
    EXPECT_EQ(focused, 1);

    // Without any row of the order of passage both lists are off.
    db->exec(QStringLiteral("DELETE FROM Rot"));
    bar.BuscarSubdivisions();
    EXPECT_FALSE(bar.CbSubdi->isEnabled());
    EXPECT_FALSE(bar.CbRota->isEnabled());
}
