// The format editor's windows where the window is the behaviour: the close box, the letter
// keys, the number box of a new format, the body settings boxes of the sheet and the line and
// box samples of the element editor.

#include "dropped_list.h"
#include "format_fixture.h"
#include "typed_ahead.h"
#include "unexpected_windows.h"
#include "input/beep.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/units.h"
#include "app/image_picker.h"
#include "common/settings.h"
#include "formats/align_window.h"
#include "formats/element_window.h"
#include "common/texts.h"
#include "formats/format_list_window.h"
#include "app/message_box_prompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <vector>

using namespace kta;
using namespace kta::formats;
using print::FormatPart;
using print::PrintTab;

namespace {

class FormatWindows : public test::FormatFixture {};

TEST_F(FormatWindows, TheCloseBoxAndEscapeHandOverTheSelectionAfterTheDefaultWasDeleted)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        format(QStringLiteral("FormatIndividual"), 10, QStringLiteral("A"));
        format(QStringLiteral("FormatIndividual"), 12, QStringLiteral("B"), true);
        prompter.clear();
        FormatLlistat w(*db, editing(FormatPart::Body, PrintTab::Rankings, 1, 0, 12));
        EXPECT_EQ(w.SgFormat->topLevelItemCount(), 2);
        EXPECT_EQ(w.SgFormat->currentItem()->text(0), QStringLiteral("12"));
        prompter.script({Answer::Yes});
        QTest::keyClick(w.SgFormat, Qt::Key_E); // the delete key of the list
        EXPECT_EQ(w.SgFormat->topLevelItemCount(), 1);
        w.show();
        if (escape)
            QTest::keyClick(w.SgFormat, Qt::Key_Escape);
        else
            w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.choice(), 10);
        EXPECT_EQ(prompter.asked().size(), 1); // only the delete's question
        db->exec(QStringLiteral("DELETE FROM FormatIndividual"));
    }
}

// Long format names, element titles and types are shown whole in the catalogue and in both
// grids of the sheet: each column is as wide as its widest text.
TEST_F(FormatWindows, TheListsShowLongNamesAndTitlesWhole)
{
    const QString name = QStringLiteral("Format QUORIX COLOR: Classificació Individual per categories");
    const QString title = QStringLiteral("[TERRA] : Federació de la Jutgessa de Línia nº - 2");
    const QString type = QStringLiteral("TEXT DEFINIT PER L'USUARI AMB UN NOM LLARG");
    format(QStringLiteral("FormatIndividual"), 10, QStringLiteral("A"));
    format(QStringLiteral("FormatIndividual"), 12, name);
    row(QStringLiteral("FormatIndividual"), {{"Id", 12}, {"Titol", title}, {"LiniaInicial", 5}, {"ColumnaInicial", 0}, {"Tipus", type}});
    row(QStringLiteral("CosIndividual"), {{"Id", 12}, {"Titol", title}, {"LiniaInicial", 0}, {"ColumnaInicial", 0}, {"Tipus", type}});
    auto fits = [](QTreeWidget* g, int column, const QString& text) {
        return g->columnWidth(column) > g->fontMetrics().horizontalAdvance(text);
    };
    FormatLlistat list(*db, editing(FormatPart::Body, PrintTab::Rankings, 1, 0, 12));
    EXPECT_TRUE(fits(list.SgFormat, 1, name)) << list.SgFormat->columnWidth(1);
    // The window shows every column whole, the orientation after the long name too.
    list.show();
    QApplication::processEvents();
    int columns = 0;
    for (int c = 0; c < list.SgFormat->columnCount(); ++c)
        columns += list.SgFormat->columnWidth(c);
    EXPECT_GE(list.SgFormat->viewport()->width(), columns);
    list.close();
    FormatStore store(*db);
    FormatAcces sheet(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), 12, name);
    ASSERT_NE(sheet.SgCos, nullptr);
    for (QTreeWidget* g : {sheet.SgFormat, sheet.SgCos}) {
        ASSERT_EQ(g->topLevelItemCount(), 1) << g->objectName().toStdString();
        EXPECT_TRUE(fits(g, 0, title)) << g->objectName().toStdString();
        EXPECT_TRUE(fits(g, 3, type)) << g->objectName().toStdString();
    }
}

TEST_F(FormatWindows, ANewFormatFromTheWindowIsListedAndSelected)
{
    format(QStringLiteral("FormatCap"), 23, QStringLiteral("Capçalera"));
    FormatStore store(*db);
    const FormatContext ctx(editing(FormatPart::Header, PrintTab::CompetitionLists, 5));
    FormatAlta alta(store, ctx, std::nullopt);
    EXPECT_EQ(alta.TxNum->text(), QStringLiteral("24"));
    EXPECT_EQ(alta.windowTitle(), QStringLiteral("Nou format : Llistat"));
    alta.TxNom->setText(QStringLiteral("Nova"));
    alta.OpPagina[1]->setChecked(true);
    alta.BtAcord_Click();
    EXPECT_EQ(alta.written(), 24);
    EXPECT_EQ(count(QStringLiteral("FormatCap"), QStringLiteral("Id = 24 AND PosicioPaper = 'Horitzontal' AND EsConsulta = 0")), 1);
    FormatAlta modify(store, ctx, CatalogueLine{24, QStringLiteral("Nova"), QStringLiteral("Horitzontal"), false});
    EXPECT_TRUE(modify.TxNum->isReadOnly());
    EXPECT_TRUE(modify.SdFormat->isHidden());
    EXPECT_TRUE(modify.OpPagina[1]->isChecked());
}

// The copy list of a new header: every header from the master-lists tab, the open file's kind
// (competition or query) from the other tabs.
TEST_F(FormatWindows, TheCopyListOfANewHeaderFollowsTheTabAndTheOpenFile)
{
    format(QStringLiteral("FormatCap"), 21, QStringLiteral("Competicio"), false, 0);
    format(QStringLiteral("FormatCap"), 22, QStringLiteral("Consulta"), false, 1);
    struct Case {
        const char* name;
        PrintTab tab;
        int query;
        QList<int> offered;
    };
    const Case cases[] = {
        {"master lists, competition open", PrintTab::MasterLists, 0, {21, 22}},
        {"master lists, query open", PrintTab::MasterLists, 1, {21, 22}},
        {"competition lists, competition open", PrintTab::CompetitionLists, 0, {21}},
        {"competition lists, query open", PrintTab::CompetitionLists, 1, {22}},
        {"classifications, query open", PrintTab::Rankings, 1, {22}},
    };
    FormatStore store(*db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormatContext ctx(editing(FormatPart::Header, c.tab, c.tab == PrintTab::MasterLists ? 13 : c.tab == PrintTab::Rankings ? 1 : 5, c.query));
        FormatAlta alta(store, ctx, std::nullopt);
        QList<int> offered;
        for (int i = 1; i < alta.SdFormat->count(); ++i)
            offered.append(alta.SdFormat->itemData(i).toInt());
        EXPECT_EQ(offered, c.offered);
    }
}

// The copy list of a new format takes no typed text, closed or dropped down: a digit typed in the
// dropped list would highlight the format whose entry begins with it, and Enter would take it as
// the source of the copy. The arrows still move in the list and Enter takes the format they reach;
// Backspace and the full stop in the closed box leave it with no copy.
TEST_F(FormatWindows, TheCopyListOfANewFormatIsNotChosenByTyping)
{
    for (int id : {21, 22, 23})
        format(QStringLiteral("FormatIndividual"), id, QStringLiteral("F%1").arg(id));
    FormatStore store(*db);
    FormatAlta w(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), std::nullopt);
    ASSERT_TRUE(test::shownActive(&w));
    ASSERT_EQ(w.SdFormat->count(), 4); // no copy, 21, 22, 23
    struct Case {
        const char* keys; // typed in the dropped list, then Enter
        int chosen;       // the entry of the copy list taken
    };
    for (const Case& c : {Case{"2", 0}, Case{"23", 0}, Case{" 2", 0}, Case{"F", 0}, Case{"\u2193\u2193", 2}}) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(test::pickedInDroppedList(w.SdFormat, 0, QString::fromUtf8(c.keys)), c.chosen);
    }
    // The closed box: a digit picks nothing, Backspace and the full stop go back to no copy.
    for (Qt::Key back : {Qt::Key_Backspace, Qt::Key_Period}) {
        w.SdFormat->setCurrentIndex(3);
        w.SdFormat->setFocus();
        test::TypedAhead typed;
        typed.type(QStringLiteral("2"));
        typed.arrive();
        EXPECT_EQ(w.SdFormat->currentIndex(), 3);
        test::TypedAhead erase;
        erase.key(back, Qt::NoModifier, back == Qt::Key_Period ? QStringLiteral(".") : QStringLiteral("\b"));
        erase.arrive();
        EXPECT_EQ(w.SdFormat->currentIndex(), 0);
    }
}

// A format being modified keeps its number: the number box hands any focus it gets on to the
// name, so that its label's access key, or a click on it, leaves the keys typed next in the name,
// in every language; OK stores that name.
TEST_F(FormatWindows, TheNumberOfAFormatBeingModifiedHandsAnyFocusToItsName)
{
    format(QStringLiteral("FormatCap"), 24, QStringLiteral("Nova"));
    FormatStore store(*db);
    const FormatContext ctx(editing(FormatPart::Header, PrintTab::CompetitionLists, 5));
    const int language = Texts::language();
    const struct {
        int language;
        Qt::Key ok;
        const char* stored;
    } cases[] = {{1, Qt::Key_D, "ZY"}, {3, Qt::Key_K, "ZY"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Texts::setLanguage(c.language);
        FormatAlta modify(store, ctx, CatalogueLine{24, QStringLiteral("Nova"), QStringLiteral("Vertical"), false});
        ASSERT_TRUE(test::shownActive(&modify));
        modify.OpPagina[1]->setFocus();
        test::TypedAhead typed;
        typed.key(Qt::Key_N, Qt::AltModifier); // "&Número Format", "&Number Format"
        typed.type(QStringLiteral("Z"));
        typed.arrive();
        EXPECT_EQ(QApplication::focusWidget(), modify.TxNom);
        EXPECT_EQ(modify.TxNom->text(), QStringLiteral("Z"));
        modify.OpPagina[1]->setFocus();
        typed.click([&] { return modify.TxNum; });
        typed.type(QStringLiteral("Y"));
        typed.arrive();
        EXPECT_EQ(QApplication::focusWidget(), modify.TxNom);
        EXPECT_EQ(modify.TxNum->text(), QStringLiteral("24"));
        typed.key(c.ok, Qt::AltModifier);
        typed.arrive();
        EXPECT_EQ(modify.written(), 24);
        EXPECT_EQ(count(QStringLiteral("FormatCap"), QStringLiteral("Id = 24 AND Nom = ?"), {QString::fromLatin1(c.stored)}), 1);
        db->exec(QStringLiteral("UPDATE FormatCap SET Nom = 'Nova' WHERE Id = 24"));
    }
    Texts::setLanguage(language);
}

// A number refused sends the focus back to the number box with the number selected: the next
// number typed replaces it.
TEST_F(FormatWindows, ARefusedNumberIsSelectedForTheNextOne)
{
    format(QStringLiteral("FormatIndividual"), 23, QStringLiteral("F"));
    FormatStore store(*db);
    FormatAlta w(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), std::nullopt);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.TxNum->setText(QStringLiteral("23"));
    w.TxNom->setText(QStringLiteral("Nou"));
    w.TxNom->setFocus();
    w.BtAcord_Click();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(w.TxNum->hasFocus());
    QApplication::processEvents();
    QTest::keyClicks(w.TxNum, QStringLiteral("31"));
    EXPECT_EQ(w.TxNum->text(), QStringLiteral("31"));
    w.BtAcord_Click();
    EXPECT_EQ(w.written(), 31);
}

TEST_F(FormatWindows, TheNewFormatsNumberTakesAPasteOnlyAsItsKeys)
{
    FormatStore store(*db);
    const struct {
        const char* pasted;
        const char* shown; // the box after the paste over its whole number
        int beeps;
    } cases[] = {{"2a", "24", 1}, {"12345", "24", 1}, {"-3", "24", 1}, {" 31\n", "31", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        FormatAlta w(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), std::nullopt);
        w.show();
        QApplication::setActiveWindow(&w);
        w.TxNum->setFocus();
        w.TxNum->setText(QStringLiteral("24"));
        w.TxNum->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        BeepCount beeps;
        QTest::keyClick(w.TxNum, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.TxNum->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(beeps.heard(), c.beeps);
        if (c.beeps)
            continue;
        // Typed keys keep to the same rule: a letter and a fifth digit beep.
        QTest::keyClicks(w.TxNum, QStringLiteral("x456"));
        EXPECT_EQ(w.TxNum->text(), QStringLiteral("3145"));
        EXPECT_EQ(beeps.heard(), 2);
        QTest::keyClick(w.TxNum, Qt::Key_Backspace);
        QTest::keyClick(w.TxNum, Qt::Key_Backspace);
        w.TxNom->setText(QStringLiteral("Nou"));
        w.BtAcord_Click();
        EXPECT_EQ(w.written(), 31);
    }
}

// A new format typed and closed by Escape or the close box is not dropped unasked; the Cancel
// button drops it.
TEST_F(FormatWindows, ClosingTheNewFormatWindowWithATypedNameAsksFirst)
{
    FormatStore store(*db);
    const FormatContext ctx(editing(FormatPart::Body, PrintTab::Rankings, 1));
    struct Case {
        const char* what;
        bool closeBox;
        QList<Answer> answers;
        int questions;
        bool open;
        int written;
    };
    for (const Case& k : {Case{"escape, then cancel", false, {Answer::Cancel}, 1, true, 0},
                          Case{"close box, then no", true, {Answer::No}, 1, false, 0},
                          Case{"close box, then yes", true, {Answer::Yes}, 1, false, 1}}) {
        db->exec(QStringLiteral("DELETE FROM FormatIndividual"));
        prompter.clear();
        prompter.script(k.answers);
        FormatAlta w(store, ctx, std::nullopt);
        w.show();
        w.TxNom->setText(QStringLiteral("Nou"));
        if (k.closeBox) {
            w.close();
        } else {
            w.TxNom->setFocus();
            QTest::keyClick(w.TxNom, Qt::Key_Escape);
        }
        EXPECT_EQ(prompter.asked().size(), k.questions) << k.what;
        EXPECT_EQ(w.isVisible(), k.open) << k.what;
        EXPECT_EQ(count(QStringLiteral("FormatIndividual"), QStringLiteral("Id = 10 AND Nom = 'Nou'")), k.written) << k.what;
    }
    // The Cancel button and an untouched window close without a question.
    prompter.clear();
    for (bool typed : {true, false}) {
        FormatAlta w(store, ctx, std::nullopt);
        w.show();
        if (typed) {
            w.TxNom->setText(QStringLiteral("Un altre"));
            w.BtAnular->click();
        } else {
            w.close();
        }
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(count(QStringLiteral("FormatIndividual")), 1);
}

TEST_F(FormatWindows, APasteIntoANumberBoxOfTheSheetIsJudgedAsItsKeys)
{
    FormatStore store(*db);
    store.createEmpty(QStringLiteral("FormatIndividual"), 10, QStringLiteral("F"), QStringLiteral("Vertical"), 0);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Verdana"), QStringLiteral("Arial")};
    FormatAcces w(store, FormatContext(e), 10, QStringLiteral("F"));
    // The sheet in front of the user, its activation done, before the boxes are typed in.
    ASSERT_TRUE(test::shownActive(&w));
    QCoreApplication::processEvents();
    w.TbFormat->setCurrentIndex(1);
    struct Case {
        QLineEdit* box;
        const char* field;
        QString pasted;
        QString shown; // the box after the paste over its whole text
        int beeps;
        double stored;
    };
    const Case cases[] = {{w.TxLinI, "LiniaInicial", QStringLiteral("12a"), QString(), 1, 0},
                          {w.TxLinI, "LiniaInicial", QStringLiteral("-5"), QString(), 1, 0},
                          {w.TxLinI, "LiniaInicial", QStringLiteral("7.5"), QStringLiteral("7,5"), 0, 7.5},
                          {w.TxMulti, "TotalLinies", QStringLiteral("4 0"), QString(), 1, 0},
                          {w.TxMulti, "TotalLinies", QStringLiteral(" 40\n"), QStringLiteral("40"), 0, 40}};
    for (const Case& c : cases) {
        c.box->setFocus();
        c.box->setText(QStringLiteral("33"));
        c.box->selectAll();
        QApplication::clipboard()->setText(c.pasted);
        {
            BeepCount beeps;
            QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(c.box->text(), c.shown.isEmpty() ? QStringLiteral("33") : c.shown) << c.pasted.toStdString();
            EXPECT_EQ(beeps.heard(), c.beeps) << c.pasted.toStdString();
        }
        if (c.shown.isEmpty())
            continue;
        QTest::keyClick(c.box, Qt::Key_Return);
        const Row r = *store.settingsRow(QStringLiteral("FormatIndividual"), 10);
        EXPECT_EQ(r.value(QString::fromLatin1(c.field)).toDouble(), c.stored) << c.pasted.toStdString();
    }
}

TEST_F(FormatWindows, TheBodyBoxesOfTheSheetFollowTheirRules)
{
    FormatStore store(*db);
    store.createEmpty(QStringLiteral("FormatIndividual"), 10, QStringLiteral("F"), QStringLiteral("Vertical"), 0);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Verdana"), QStringLiteral("Arial")};
    FormatAcces w(store, FormatContext(e), 10, QStringLiteral("F"));
    w.show();
    ASSERT_EQ(w.TbFormat->count(), 2);
    w.TbFormat->setCurrentIndex(1);
    EXPECT_EQ(w.CbImp->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(w.CbTam->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(w.ChOdd->isChecked());
    EXPECT_TRUE(w.SpGim2->isHidden());
    w.TxLinI->setFocus();
    w.TxLinI->selectAll();
    QTest::keyClicks(w.TxLinI, QStringLiteral("12.5x"));
    EXPECT_EQ(w.TxLinI->text(), QStringLiteral("12,5"));
    QTest::keyClick(w.TxLinI, Qt::Key_Return); // to the next box
    EXPECT_EQ(w.TxLinI->text(), QStringLiteral("12,5"));
    // A number too long to read is refused, and the origin stored stays.
    prompter.clear();
    w.TxColI->setText(QStringLiteral("99999999999999999"));
    emit w.TxColI->editingFinished();
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(w.TxColI->text(), QStringLiteral("0,0"));
    w.TxMulti->setText(QStringLiteral("250"));
    emit w.TxMulti->editingFinished();
    EXPECT_EQ(w.TxMulti->text(), QStringLiteral("100"));
    w.CbTam->setEditText(QStringLiteral("0"));
    emit w.CbTam->lineEdit()->editingFinished();
    EXPECT_EQ(w.CbTam->currentText(), QStringLiteral("10"));
    w.ChOdd->click();
    EXPECT_FALSE(w.SpGim2->isHidden());
    const Row r = *store.settingsRow(QStringLiteral("FormatIndividual"), 10);
    EXPECT_EQ(r.value(QStringLiteral("LiniaInicial")).toDouble(), 12.5);
    EXPECT_EQ(r.value(QStringLiteral("TotalLinies")).toInt(), 100);
    EXPECT_EQ(r.value(QStringLiteral("Temany")).toInt(), 10);
    EXPECT_EQ(r.value(QStringLiteral("Multilinia")).toInt(), 1);
    // Escape in a millimetre box is the window's key, as in every other box: it closes the sheet.
    w.TxColI->setFocus();
    QTest::keyClick(w.TxColI, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Back from a window opened over the sheet, whichever box had the focus before, the grid of the
// current tab has it: its letter keys act at once.
TEST_F(FormatWindows, TheSheetsGridTakesTheFocusBackFromTheWindowsOverIt)
{
    FormatStore store(*db);
    store.createEmpty(QStringLiteral("FormatIndividual"), 10, QStringLiteral("F"), QStringLiteral("Vertical"), 0);
    row(QStringLiteral("FormatIndividual"), {{"Id", 10}, {"Nom", QStringLiteral("F")}, {"NomCamp", QStringLiteral("TEXT")},
                                             {"Titol", QStringLiteral("Títol")}, {"Tipus", QStringLiteral("TEXT DEFINIT PER L'USUARI")},
                                             {"LiniaInicial", 10.0}, {"LiniaFinal", 50.0}});
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Arial")};
    struct Case {
        const char* what;
        int tab;
        const char* focus; // the box with the focus before; empty: the tab strip
        int button;
    };
    const Case cases[] = {{"new element from a body box", 1, "TxLinI", 1},
                          {"align from a body box", 1, "TxMulti", 5},
                          {"copy from the tab strip", 0, "", 6},
                          {"delete from the tab strip, answered No", 0, "", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormatAcces w(store, FormatContext(e), 10, QStringLiteral("F"));
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.TbFormat->setCurrentIndex(c.tab);
        QWidget* before = *c.focus ? w.findChild<QWidget*>(QString::fromLatin1(c.focus)) : w.TbFormat->tabBar();
        ASSERT_NE(before, nullptr);
        before->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), before);
        int closed = 0;
        std::function<void()> closeOver = [&] {
            if (QWidget* over = QApplication::activeModalWidget(); over && over != &w) {
                ++closed;
                qobject_cast<QDialog*>(over)->reject();
            } else if (closed == 0 && c.button != 3) {
                QTimer::singleShot(0, closeOver);
            }
        };
        QTimer::singleShot(0, closeOver);
        prompter.script({Answer::No});
        test::TypedAhead keys;
        keys.click([&] { return w.StFormat->widgetForAction(w.buttons.at(c.button)); });
        keys.arrive();
        EXPECT_EQ(closed, c.button == 3 ? 0 : 1);
        EXPECT_EQ(QApplication::focusWidget(), c.tab == 1 ? static_cast<QWidget*>(w.SgCos) : w.SgFormat);
        EXPECT_EQ(count(QStringLiteral("FormatIndividual"), QStringLiteral("Titol = ?"), {QStringLiteral("Títol")}), 1);
    }
}

// Coming back to the sheet from another program or another window, whichever box had the focus,
// the grid of the current tab has it with its current line selected: the next letter is a
// command of the list.
TEST_F(FormatWindows, TheSheetsGridHasTheFocusOnEveryReturnToTheSheet)
{
    FormatStore store(*db);
    store.createEmpty(QStringLiteral("FormatIndividual"), 10, QStringLiteral("F"), QStringLiteral("Vertical"), 0);
    row(QStringLiteral("FormatIndividual"), {{"Id", 10}, {"Nom", QStringLiteral("F")}, {"NomCamp", QStringLiteral("TEXT")},
                                             {"Titol", QStringLiteral("Pàgina")}, {"Tipus", QStringLiteral("TEXT DEFINIT PER L'USUARI")}});
    row(QStringLiteral("CosIndividual"), {{"Id", 10}, {"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("Cos")},
                                          {"Tipus", QStringLiteral("TEXT DEFINIT PER L'USUARI")}});
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Arial")};
    struct Case {
        const char* what;
        int tab;
        const char* focus; // the control with the focus when the user goes away; empty: the tab strip
        const char* typed; // typed there before going away
    };
    const Case cases[] = {{"row origin being typed", 1, "TxLinI", "7"},
                          {"rows per page", 1, "TxMulti", ""},
                          {"font size", 1, "CbTam", ""},
                          {"tab strip of the page elements", 0, "", ""}};
    for (const test::Away away : {test::Away::OtherProgram, test::Away::OtherWindow}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (away == test::Away::OtherProgram ? ", another program" : ", another window"));
            FormatAcces w(store, FormatContext(e), 10, QStringLiteral("F"));
            ASSERT_TRUE(test::shownActive(&w));
            w.TbFormat->setCurrentIndex(c.tab);
            QWidget* before = *c.focus ? w.findChild<QWidget*>(QString::fromLatin1(c.focus)) : w.TbFormat->tabBar();
            ASSERT_NE(before, nullptr);
            before->setFocus(Qt::TabFocusReason);
            test::TypedAhead keys;
            keys.type(QString::fromLatin1(c.typed));
            keys.arrive();
            test::awayAndBack(&w, away);
            QTreeWidget* grid = c.tab == 1 ? w.SgCos : w.SgFormat;
            EXPECT_EQ(QApplication::focusWidget(), grid);
            for (QTreeWidget* g : {w.SgFormat, w.SgCos}) {
                ASSERT_NE(g->currentItem(), nullptr);
                EXPECT_TRUE(g->currentItem()->isSelected());
            }
            prompter.clear();
            prompter.script({Answer::No});
            keys.type(QStringLiteral("e")); // the list's delete command, answered No
            keys.arrive();
            EXPECT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(count(QStringLiteral("CosIndividual"), QStringLiteral("Titol = ?"), {QStringLiteral("Cos")}), 1);
            EXPECT_EQ(count(QStringLiteral("FormatIndividual"), QStringLiteral("Titol = ?"), {QStringLiteral("Pàgina")}), 1);
            if (*c.typed) {
                EXPECT_EQ(store.settingsRow(QStringLiteral("FormatIndividual"), 10)->value(QStringLiteral("LiniaInicial")).toDouble(), 7.0);
            }
            w.close();
        }
    }
}

} // namespace

namespace {

class ElementWindow : public test::FormatFixture {
protected:
    // Format 12 of the individual rankings and the context of its page's elements, as the sheet
    // hands them to the element editor.
    struct Page {
        print::FormatEditing editing;
        ElementContext context;
        DefaultColours colours;
    };
    Page individualPage(const QStringList& fonts)
    {
        format(QStringLiteral("FormatIndividual"), 12, QStringLiteral("F"));
        Page p{editing(FormatPart::Body, PrintTab::Rankings, 1), {}, {}};
        p.editing.fonts = fonts;
        p.context.listing = p.context.table = QStringLiteral("FormatIndividual");
        return p;
    }
    // The body of team format 3 (a body whose rows keep their grouping).
    Page teamBodyPage()
    {
        format(QStringLiteral("FormatEquips"), 3, QStringLiteral("E"));
        Page p{editing(FormatPart::Body, PrintTab::Rankings, 3), {}, {}};
        p.context.listing = QStringLiteral("FormatEquips");
        p.context.table = QStringLiteral("CosEquips");
        p.context.bodyTab = true;
        return p;
    }
    // A user text of format 12 in Arial of `size`; its IdAuto.
    qint64 userText(int size)
    {
        row(QStringLiteral("FormatIndividual"), {{"Id", 12}, {"Nom", QStringLiteral("F")}, {"NomCamp", QStringLiteral("TEXT")},
                                                 {"Titol", QStringLiteral("Títol")}, {"Tipus", QStringLiteral("TEXT DEFINIT PER L'USUARI")},
                                                 {"TipusLletre", QStringLiteral("Arial")}, {"Temany", size}});
        return db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM FormatIndividual")).toLongLong();
    }
    // The window shown and active, as the user has it in front of them.
};

// A message box takes the focus from the box that was being typed in, as the real one does.
class FocusTakingPrompter : public ScriptedPrompter {
public:
    void error(const QString& title, const QString& text) override
    {
        ScriptedPrompter::error(title, text);
        if (QWidget* w = QApplication::focusWidget())
            w->clearFocus();
    }
};

// A coordinate that is no number, left with Enter, is told about once and put back, also when
// the message takes the focus (which leaves the box a second time).
TEST_F(ElementWindow, ABoxThatIsNoNumberIsToldOnce)
{
    format(QStringLiteral("FormatIndividual"), 12, QStringLiteral("F"));
    FormatStore store(*db);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Arial")};
    ElementContext c;
    c.listing = c.table = QStringLiteral("FormatIndividual");
    DefaultColours colours;
    FocusTakingPrompter taking;
    const PrompterScope scope(taking);
    FormatPartida element(store, FormatContext(e), c, 12, std::nullopt, colours, QStringLiteral("F"));
    FormatAcces sheet(store, FormatContext(e), 12, QStringLiteral("F"));
    sheet.TbFormat->setCurrentIndex(1);
    for (auto [window, box] : {std::pair<QWidget*, QLineEdit*>{&element, element.TxLinI}, std::pair<QWidget*, QLineEdit*>{&sheet, sheet.TxColI}}) {
        taking.clear();
        window->show();
        QApplication::setActiveWindow(window);
        box->setFocus();
        box->setText(QStringLiteral("1,2,3"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(taking.asked().size(), 1) << window->objectName().toStdString();
        EXPECT_EQ(box->text(), QStringLiteral("0,0")) << window->objectName().toStdString();
        window->hide();
    }
}

TEST_F(ElementWindow, ShowsTheBoxesOfTheTypeAndSavesIt)
{
    format(QStringLiteral("FormatIndividual"), 12, QStringLiteral("F"));
    FormatStore store(*db);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Verdana"), QStringLiteral("Arial")};
    ElementContext c;
    c.listing = c.table = QStringLiteral("FormatIndividual");
    DefaultColours colours;
    FormatPartida w(store, FormatContext(e), c, 12, std::nullopt, colours, QStringLiteral("F"));
    w.show();
    EXPECT_EQ(w.CbImp->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(w.CbTam->currentText(), QStringLiteral("8"));
    EXPECT_TRUE(w.FrText->isVisible());
    // A size that is not a number goes back to the last one accepted, with a message.
    w.CbTam->setEditText(QStringLiteral("1a"));
    emit w.CbTam->lineEdit()->editingFinished();
    EXPECT_EQ(w.CbTam->currentText(), QStringLiteral("8"));
    EXPECT_EQ(prompter.asked().size(), 1);
    // A size of 0, or a text with no number in front, goes back to it without a word.
    for (const char* typed : {"0", "x", "0a", ""}) {
        SCOPED_TRACE(typed);
        prompter.clear();
        w.CbTam->setEditText(QString::fromLatin1(typed));
        emit w.CbTam->lineEdit()->editingFinished();
        EXPECT_EQ(w.CbTam->currentText(), QStringLiteral("8"));
        EXPECT_TRUE(prompter.asked().isEmpty());
    }
    // A coordinate that is not a number keeps the last valid value.
    w.TxLinI->setText(QStringLiteral("1,2,3"));
    emit w.TxLinI->editingFinished();
    EXPECT_EQ(w.TxLinI->text(), QStringLiteral("0,0"));
    // A line: one length box, the line frame, then saved.
    w.CbTipus->setCurrentIndex(w.CbTipus->findText(QStringLiteral("DIBUIX LÍNIA")));
    w.CbTipus_Click();
    EXPECT_FALSE(w.FrText->isVisible());
    EXPECT_TRUE(w.FrRequadre->isVisible());
    EXPECT_FALSE(w.TxColF->isVisible());
    w.TxLinF->setText(QStringLiteral("50"));
    emit w.TxLinF->editingFinished();
    EXPECT_EQ(w.TxLinF->text(), QStringLiteral("50,0"));
    w.BtAcord_Click();
    ASSERT_TRUE(w.saved());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ColumnaFinal FROM FormatIndividual WHERE IdAuto = ?"), {*w.saved()}).toDouble(), 50.0);
}

// Escape or the close box with changed boxes asks whether to save them; Cancel (BtAnular)
// drops them without asking; an untouched element closes without a question.
TEST_F(ElementWindow, ClosingWithChangesAsksFirstAndCancelDropsThem)
{
    format(QStringLiteral("FormatIndividual"), 12, QStringLiteral("F"));
    row(QStringLiteral("FormatIndividual"), {{"Id", 12}, {"Nom", QStringLiteral("F")}, {"NomCamp", QStringLiteral("TEXT")},
                                             {"Titol", QStringLiteral("Títol")}, {"Tipus", QStringLiteral("TEXT DEFINIT PER L'USUARI")},
                                             {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 14}, {"LiniaInicial", 28.0}});
    const qint64 title = db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM FormatIndividual")).toLongLong();
    FormatStore store(*db);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Arial")};
    ElementContext c;
    c.listing = c.table = QStringLiteral("FormatIndividual");
    DefaultColours colours;
    auto stored = [&] {
        return db->scalar(QStringLiteral("SELECT Titol || ' ' || LiniaInicial FROM FormatIndividual WHERE IdAuto = ?"), {title})
            .toString();
    };
    enum class How { Escape, CloseBox, Cancel };
    struct Case {
        const char* what;
        const char* row; // typed into TxLinI with a new text; none: untouched
        How how;
        QList<Answer> answers;
        int questions;
        bool open;
        const char* stored;
    };
    for (const Case& k : {Case{"escape, then cancel the question", "31,5", How::Escape, {Answer::Cancel}, 1, true, "Títol 28.0"},
                          Case{"close box, then no", "31,5", How::CloseBox, {Answer::No}, 1, false, "Títol 28.0"},
                          Case{"close box, then yes", "31,5", How::CloseBox, {Answer::Yes}, 1, false, "Nou 31.5"},
                          // The box that is no number is told about and put back before the question,
                          // and says nothing more as the window closes.
                          Case{"escape with no number, then no", "1,2,3", How::Escape, {Answer::No}, 2, false, "Títol 28.0"},
                          Case{"the cancel button", "31,5", How::Cancel, {}, 0, false, "Títol 28.0"},
                          Case{"untouched", nullptr, How::CloseBox, {}, 0, false, "Títol 28.0"}}) {
        db->exec(QStringLiteral("UPDATE FormatIndividual SET Titol = 'Títol', LiniaInicial = 28 WHERE IdAuto = ?"), {title});
        prompter.clear();
        prompter.script(k.answers);
        FormatPartida w(store, FormatContext(e), c, 12, title, colours, QStringLiteral("F"));
        w.show();
        QApplication::setActiveWindow(&w);
        if (k.row) {
            w.TxDefinit->setText(QStringLiteral("Nou"));
            w.TxLinI->setText(QString::fromUtf8(k.row));
        }
        switch (k.how) {
        case How::Escape:
            w.TxLinI->setFocus();
            QTest::keyClick(w.TxLinI, Qt::Key_Escape);
            break;
        case How::CloseBox: w.close(); break;
        case How::Cancel: w.BtAnular->click(); break;
        }
        EXPECT_EQ(prompter.asked().size(), k.questions) << k.what;
        if (!prompter.asked().isEmpty()) {
            EXPECT_EQ(prompter.asked().back().text, QStringLiteral("La partida té canvis sense desar. Els vols desar ?"));
        }
        EXPECT_EQ(w.isVisible(), k.open) << k.what;
        EXPECT_EQ(stored(), QString::fromUtf8(k.stored)) << k.what;
    }
}

TEST_F(ElementWindow, AFontThisComputerLacksIsKeptWhenTheElementIsSavedUntouched)
{
    // The printer's fonts of a computer without "Arial", as the font database names them.
    format(QStringLiteral("FormatIndividual"), 12, QStringLiteral("F"));
    row(QStringLiteral("FormatIndividual"), {{"Id", 12}, {"Nom", QStringLiteral("F")}, {"NomCamp", QStringLiteral("TEXT")},
                                             {"Titol", QStringLiteral("Títol")}, {"Tipus", QStringLiteral("TEXT DEFINIT PER L'USUARI")},
                                             {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 14}, {"LiniaFinal", 200.0}});
    const qint64 title = db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM FormatIndividual")).toLongLong();
    FormatStore store(*db);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("C059 [UKWN]"), QStringLiteral("Verdana")};
    ElementContext c;
    c.listing = c.table = QStringLiteral("FormatIndividual");
    DefaultColours colours;
    {
        FormatPartida w(store, FormatContext(e), c, 12, title, colours, QStringLiteral("F"));
        w.show();
        EXPECT_EQ(w.CbImp->currentText(), QStringLiteral("Arial"));
        w.BtAcord_Click();
        ASSERT_TRUE(w.saved());
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT TipusLletre FROM FormatIndividual WHERE IdAuto = ?"), {title}).toString(),
              QStringLiteral("Arial"));
    // A font the computer has is chosen among its own; a new element opens on "Arial" too.
    db->exec(QStringLiteral("UPDATE FormatIndividual SET TipusLletre = 'verdana' WHERE IdAuto = ?"), {title});
    {
        FormatPartida w(store, FormatContext(e), c, 12, title, colours, QStringLiteral("F"));
        EXPECT_EQ(w.CbImp->currentText(), QStringLiteral("Verdana"));
        EXPECT_EQ(w.CbImp->count(), 2);
    }
    FormatPartida added(store, FormatContext(e), c, 12, std::nullopt, colours, QStringLiteral("F"));
    EXPECT_EQ(added.CbImp->currentText(), QStringLiteral("Arial"));
}

TEST_F(ElementWindow, TheGroupedVaultScoreOfATeamBodyTicksTheGroupingUnseen)
{
    Page page = teamBodyPage();
    FormatStore store(*db);
    FormatPartida w(store, FormatContext(page.editing), page.context, 3, std::nullopt, page.colours, QStringLiteral("E"));
    w.show();
    w.CbTipus->setCurrentIndex(w.CbTipus->findText(QStringLiteral("(Agrupat) Nota Salt")));
    ASSERT_GE(w.CbTipus->currentIndex(), 0);
    w.CbTipus_Click();
    EXPECT_TRUE(w.ChAgrupat->isChecked());
    EXPECT_FALSE(w.ChAgrupat->isVisible());
    // A team's own value is not grouped.
    w.CbTipus->setCurrentIndex(w.CbTipus->findText(QStringLiteral("Nota Total Equip")));
    w.CbTipus_Click();
    EXPECT_FALSE(w.ChAgrupat->isChecked());
    // A user text leaves the choice to the user.
    w.CbTipus->setCurrentIndex(0);
    w.CbTipus_Click();
    EXPECT_TRUE(w.ChAgrupat->isVisible());
    EXPECT_FALSE(w.ChAgrupat->isChecked());
}

// A competition's judges' scores body gives its labels no grouped prefix: the scores it lists are
// grouped all the same, by what they are, and any other field is not.
TEST_F(ElementWindow, TheScoresOfACompetitionsJudgesBodyTickTheGroupingUnseen)
{
    format(QStringLiteral("FormatJutgesses"), 4, QStringLiteral("J"));
    Page page{editing(FormatPart::Body, PrintTab::Rankings, 4), {}, {}};
    page.context.listing = QStringLiteral("FormatJutgesses");
    page.context.table = QStringLiteral("CosJutgesses");
    page.context.bodyTab = true;
    FormatStore store(*db);
    FormatPartida w(store, FormatContext(page.editing), page.context, 4, std::nullopt, page.colours, QStringLiteral("J"));
    ASSERT_TRUE(test::shownActive(&w));
    const auto labelOf = [&](const QString& code) {
        for (int i = 0; i < w.CbTipus->count(); ++i)
            if (AssignarCampsALesVariables(page.context, 1, w.CbTipus->itemText(i)) == code)
                return i;
        return -1;
    };
    const struct {
        const char* code;
        bool grouped;
    } cases[] = {{"Total", true}, {"RanSal", true}, {"Barra", true}, {"Cognoms", false}, {"Total", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const int i = labelOf(QString::fromLatin1(c.code));
        ASSERT_GT(i, 0);
        w.CbTipus->setCurrentIndex(i);
        w.CbTipus_Click();
        EXPECT_EQ(w.ChAgrupat->isChecked(), c.grouped);
        EXPECT_FALSE(w.ChAgrupat->isVisible());
    }
}

// In a team body the grouping follows each type chosen: a user text chosen by the keys after a
// grouped data field was picked starts unticked and is saved so; an element modified keeps the
// grouping it was saved with.
TEST_F(ElementWindow, AUserTextChosenAfterAGroupedFieldIsSavedUngrouped)
{
    Page page = teamBodyPage();
    FormatStore store(*db);
    const FormatContext e(page.editing);
    const ElementContext& c = page.context;
    DefaultColours& colours = page.colours;
    auto grouped = [this](const QString& title) {
        return db->scalar(QStringLiteral("SELECT EsAgrupat FROM CosEquips WHERE Titol = ?"), {title});
    };
    {
        FormatPartida w(store, e, c, 3, std::nullopt, colours, QStringLiteral("E"));
        ASSERT_TRUE(test::shownActive(&w));
        const int field = w.CbTipus->findText(QStringLiteral("(Agrupat) Nota Salt"));
        ASSERT_GT(field, 0);
        // Picked from the open list, then the keys go back to the first type, the user text.
        w.CbTipus->setFocus();
        w.CbTipus->setCurrentIndex(field);
        emit w.CbTipus->activated(field);
        EXPECT_TRUE(w.ChAgrupat->isChecked());
        w.CbTipus->setFocus();
        test::TypedAhead keys;
        keys.key(Qt::Key_Home);
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("Club"));
        keys.arrive();
        EXPECT_EQ(w.CbTipus->currentIndex(), 0);
        EXPECT_EQ(w.TxDefinit->text(), QStringLiteral("Club"));
        EXPECT_TRUE(w.ChAgrupat->isVisible());
        EXPECT_FALSE(w.ChAgrupat->isChecked());
        w.BtAcord_Click();
        ASSERT_TRUE(w.saved());
    }
    EXPECT_EQ(grouped(QStringLiteral("Club")).toInt(), 0);
    // Ticked by the user and saved, it opens ticked and stays so when saved again.
    db->exec(QStringLiteral("UPDATE CosEquips SET EsAgrupat = 1 WHERE Titol = 'Club'"));
    const qint64 id = db->scalar(QStringLiteral("SELECT IdAuto FROM CosEquips WHERE Titol = 'Club'")).toLongLong();
    {
        FormatPartida w(store, e, c, 3, id, colours, QStringLiteral("E"));
        ASSERT_TRUE(test::shownActive(&w));
        EXPECT_TRUE(w.ChAgrupat->isChecked());
        w.BtAcord_Click();
        ASSERT_TRUE(w.saved());
    }
    EXPECT_EQ(grouped(QStringLiteral("Club")).toInt(), 1);
}

// Answers the colour dialog that a swatch opens with colour, or cancels it when colour is invalid.
void answerColourDialog(const QColor& colour)
{
    QTimer::singleShot(0, [colour] {
        auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!d) {
            answerColourDialog(colour);
            return;
        }
        if (!colour.isValid()) {
            d->reject();
            return;
        }
        d->setCurrentColor(colour);
        d->accept();
    });
}

QColor filled(const QWidget* w) { return w->palette().color(QPalette::Window); }

// A line's sample is one line, horizontal until the tick turns it vertical, as thick as the
// thickness box and in the colour of the line swatch.
TEST_F(ElementWindow, TheLineSampleTurnsWithTheTickAndTakesTheSwatchColour)
{
    format(QStringLiteral("FormatIndividual"), 12, QStringLiteral("F"));
    FormatStore store(*db);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Arial")};
    ElementContext c;
    c.listing = c.table = QStringLiteral("FormatIndividual");
    DefaultColours colours;
    FormatPartida w(store, FormatContext(e), c, 12, std::nullopt, colours, QStringLiteral("F"));
    w.show();
    w.CbTipus->setCurrentIndex(w.CbTipus->findText(QStringLiteral("DIBUIX LÍNIA")));
    w.CbTipus_Click();
    ASSERT_EQ(w.FrRequadre->findChild<QFrame*>(QStringLiteral("Line1")), w.Line1);
    EXPECT_TRUE(w.Line1->isVisible());
    EXPECT_FALSE(w.Line2->isVisible());
    EXPECT_FALSE(w.Quadre->isVisible());
    EXPECT_GT(w.Line1->width(), w.Line1->height());
    w.TxGruix->setCurrentIndex(3);
    EXPECT_EQ(w.Line1->height(), 3);
    w.ChSombra->click();
    EXPECT_GT(w.Line1->height(), w.Line1->width());
    EXPECT_EQ(w.Line1->width(), 3);
    w.ChSombra->click();
    EXPECT_GT(w.Line1->width(), w.Line1->height());

    const QColor was = filled(w.Line1);
    answerColourDialog(QColor()); // cancelled: nothing changes
    w.SpRFont->click();
    EXPECT_EQ(filled(w.Line1), was);
    answerColourDialog(QColor(200, 10, 30));
    w.SpRFont->click();
    EXPECT_EQ(filled(w.Line1), QColor(200, 10, 30));
}

// A box's sample is filled and bordered with the colours of its swatches; its two shadow lines,
// in the shadow colour, show only with the shadow ticked, also for a box read back.
TEST_F(ElementWindow, TheBoxSampleTakesItsColoursAndShowsTheShadowOnlyWhenTicked)
{
    format(QStringLiteral("FormatIndividual"), 12, QStringLiteral("F"));
    const QColor border(0x10, 0x20, 0x30), fill(0xF0, 0xE0, 0xD0), shade(0x40, 0x50, 0x60);
    for (const bool shadow : {false, true})
        row(QStringLiteral("FormatIndividual"),
            {{"Id", 12}, {"Nom", QStringLiteral("F")}, {"NomCamp", QStringLiteral("REQUADRE")},
             {"Tipus", QStringLiteral("DIBUIX REQUADRE")}, {"Sombrejat", shadow ? 1 : 0}, {"GrosLinia", 2},
             {"CFont1", oleFromColor(border)}, {"CFons1", oleFromColor(fill)}, {"CFont2", oleFromColor(shade)}});
    const qint64 last = db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM FormatIndividual")).toLongLong();
    FormatStore store(*db);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Arial")};
    ElementContext c;
    c.listing = c.table = QStringLiteral("FormatIndividual");
    DefaultColours colours;
    auto showsShadow = [](const FormatPartida& w, bool on) {
        EXPECT_EQ(w.Line1->isVisible(), on);
        EXPECT_EQ(w.Line2->isVisible(), on);
        EXPECT_EQ(w.SpRBorde->isVisible(), on);
    };
    for (const bool shadow : {false, true}) {
        SCOPED_TRACE(shadow ? "stored with shadow" : "stored without shadow");
        FormatPartida w(store, FormatContext(e), c, 12, shadow ? last : last - 1, colours, QStringLiteral("F"));
        w.show();
        EXPECT_TRUE(w.Quadre->isVisible());
        EXPECT_EQ(filled(w.Quadre), fill);
        EXPECT_EQ(w.Quadre->palette().color(QPalette::WindowText), border);
        EXPECT_EQ(w.Quadre->lineWidth(), 2);
        EXPECT_EQ(filled(w.Line1), shade);
        EXPECT_EQ(filled(w.Line2), shade);
        showsShadow(w, shadow);
        w.ChSombra->click();
        showsShadow(w, !shadow);
        w.ChSombra->click();
        showsShadow(w, shadow);
        // The swatches colour the sample as they change.
        answerColourDialog(QColor(1, 2, 3));
        w.SpRFons->click();
        EXPECT_EQ(filled(w.Quadre), QColor(1, 2, 3));
        answerColourDialog(QColor(4, 5, 6));
        w.SpRFont->click();
        EXPECT_EQ(w.Quadre->palette().color(QPalette::WindowText), QColor(4, 5, 6));
    }
    // A new box starts without shadow, filled white.
    FormatPartida added(store, FormatContext(e), c, 12, std::nullopt, colours, QStringLiteral("F"));
    added.show();
    added.CbTipus->setCurrentIndex(added.CbTipus->findText(QStringLiteral("DIBUIX REQUADRE")));
    added.CbTipus_Click();
    EXPECT_TRUE(added.Quadre->isVisible());
    EXPECT_EQ(filled(added.Quadre), QColor(Qt::white));
    showsShadow(added, false);
    answerColourDialog(QColor(7, 8, 9));
    added.ChSombra->click();
    added.SpRBorde->click();
    EXPECT_EQ(filled(added.Line1), QColor(7, 8, 9));
    EXPECT_EQ(filled(added.Line2), QColor(7, 8, 9));
}

// A small picture file written into the program folder.
void writePicture(const QString& path, const QColor& colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path, QFileInfo(path).suffix() == QLatin1String("bmp") ? "BMP" : "PNG"));
}

bool showsPicture(const QLabel* l) { return !l->pixmap().isNull(); }

// The picture button of a picture element: OK in the picture chooser with nothing it can load
// (a folder without pictures, a file that is no picture) leaves the element's picture and its
// labels as they were; a picture chosen replaces them.
TEST_F(ElementWindow, ThePictureStaysWhenThePictureChooserHasNothingToLoad)
{
    Page page = individualPage({QStringLiteral("Arial")});
    const QString program = Paths::programFolder();
    writePicture(program + QStringLiteral("/Pictures/logo.png"), Qt::red);
    const QString pictures = path(QStringLiteral("pictures"));
    QDir().mkpath(pictures + QStringLiteral("/empty"));
    writePicture(pictures + QStringLiteral("/a.bmp"), Qt::blue);
    QFile broken(pictures + QStringLiteral("/b.gif"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    row(QStringLiteral("FormatIndividual"), {{"Id", 12}, {"Nom", QStringLiteral("F")}, {"NomCamp", QStringLiteral("IMATGE")},
                                             {"Tipus", QStringLiteral("IMATGE")}, {"Titol", QStringLiteral("logo.png")},
                                             {"Imatge", QStringLiteral("Pictures/logo.png")}, {"LiniaFinal", 20.0},
                                             {"ColumnaFinal", 30.0}});
    const qint64 element = db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM FormatIndividual")).toLongLong();
    FormatStore store(*db);
    struct Case {
        const char* name;
        std::function<void(Form23*)> choose;
        QString picture; // the label afterwards
    };
    const Case cases[] = {
        {"a folder without pictures", [&](Form23* p) { p->showFolder(pictures + QStringLiteral("/empty")); },
         QStringLiteral("Pictures/logo.png")},
        {"a file that is no picture",
         [](Form23* p) { p->selectFile(p->File1->row(p->File1->findItems(QStringLiteral("b.gif"), Qt::MatchExactly).value(0))); },
         QStringLiteral("Pictures/logo.png")},
        {"a picture", [](Form23* p) { p->selectFile(0); }, QDir::cleanPath(pictures) + QStringLiteral("/a.bmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormatPartida w(store, FormatContext(page.editing), page.context, 12, element, page.colours, QStringLiteral("F"));
        w.show();
        ASSERT_TRUE(showsPicture(w.ImImatge));
        QTimer::singleShot(0, [&c] {
            auto* picker = qobject_cast<Form23*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            c.choose(picker);
            picker->BtAcord->click();
        });
        QTest::mouseClick(w.BtImatge, Qt::LeftButton);
        EXPECT_EQ(w.LbImatge->text(), c.picture);
        EXPECT_TRUE(showsPicture(w.ImImatge));
    }
}

// A picture chosen with the picker's OK hands the focus on from "Examinar" to the next field,
// however the picker was opened: the next Enter saves the element rather than opening the
// picker again. Cancelled, the focus stays on "Examinar".
TEST_F(ElementWindow, ThePickersOkGoesOnFromExaminar)
{
    Page page = individualPage({QStringLiteral("Arial")});
    const QString pictures = path(QStringLiteral("pictures"));
    writePicture(pictures + QStringLiteral("/a.bmp"), Qt::blue);
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    FormatStore store(*db);
    // Every picker that opens is answered: the first of a case as the case says, any other
    // cancelled; the answer waits a while for a picker to open.
    int pickers = 0;
    int tries = 0;
    bool ok = false;
    std::function<void()> answer = [&] {
        auto* picker = qobject_cast<Form23*>(QApplication::activeModalWidget());
        if (!picker) {
            if (++tries < 100)
                QTimer::singleShot(0, answer);
            return;
        }
        if (++pickers == 1 && ok) {
            picker->selectFile(0);
            picker->BtAcord->click();
        } else {
            picker->reject();
        }
    };
    auto awaitPicker = [&] {
        tries = 0;
        QTimer::singleShot(0, answer);
    };
    for (const bool chosen : {false, true})
        for (const Qt::Key opening : {Qt::Key_Space, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(chosen ? "OK, " : "Cancel, ") + (opening == Qt::Key_Space ? "Space" : "Enter"));
            ok = chosen;
            pickers = 0;
            FormatPartida w(store, FormatContext(page.editing), page.context, 12, std::nullopt, page.colours,
                            QStringLiteral("F"));
            ASSERT_TRUE(test::shownActive(&w));
            w.CbTipus->setCurrentIndex(w.CbTipus->findText(QStringLiteral("IMATGE")));
            ASSERT_GE(w.CbTipus->currentIndex(), 0);
            w.CbTipus_Click();
            w.BtImatge->setFocus();
            test::TypedAhead keys;
            keys.queue(awaitPicker);
            keys.key(opening);
            keys.arrive();
            ASSERT_EQ(pickers, 1);
            if (!chosen) {
                // Enter hands on from a button that stands for a field; Space leaves it there.
                EXPECT_EQ(w.focusWidget(), opening == Qt::Key_Space ? static_cast<QWidget*>(w.BtImatge) : w.BtAcord);
                continue;
            }
            EXPECT_EQ(w.focusWidget(), w.BtAcord);
            EXPECT_EQ(w.LbImatge1->text(), QStringLiteral("a.bmp"));
            keys.queue(awaitPicker); // should the picker open again
            keys.key(Qt::Key_Return);
            keys.arrive();
            EXPECT_EQ(pickers, 1);
            EXPECT_TRUE(w.saved().has_value());
        }
    tries = 100; // no answer waits any longer
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("FormatIndividual"), QStringLiteral("Titol = 'a.bmp'")), 2);
}

// The picture of a picture element, the competition's logo and the four apparatus pictures are
// previewed. A picture element whose file is gone opens without it: the no-picture text, no file
// name, and it is not saved until a picture is chosen again.
TEST_F(ElementWindow, ThePicturesOfTheElementsArePreviewed)
{
    Page page = individualPage({QStringLiteral("Arial")});
    const QString program = Paths::programFolder();
    writePicture(program + QStringLiteral("/Pictures/logo.png"), Qt::red);
    for (const char* name : {"potro.bmp", "Paral.bmp", "Barra.bmp", "Terra.bmp"})
        writePicture(program + QLatin1Char('/') + QLatin1String(name), Qt::blue);
    // The open competition with its logo.
    createDatabase(DatabaseKind::Competition, path(QStringLiteral("Compe.mdb")));
    {
        auto compe = Database::open(path(QStringLiteral("Compe.mdb")));
        QByteArray logo;
        QBuffer buffer(&logo);
        buffer.open(QIODevice::WriteOnly);
        QImage(20, 20, QImage::Format_RGB32).save(&buffer, "PNG");
        compe->exec(QStringLiteral("UPDATE Dades SET \"1LogoNom\" = ?"), {logo});
    }
    struct Kept {
        QString file = state().FitxerCompeticio, textCap = state().TextCap;
        ~Kept()
        {
            state().FitxerCompeticio = file;
            state().TextCap = textCap;
        }
    } kept;
    state().FitxerCompeticio = path(QStringLiteral("Compe.mdb"));
    state().TextCap = QStringLiteral("Quorix");
    for (const char* stored : {"Pictures/logo.png", "Pictures/gone.png"})
        row(QStringLiteral("FormatIndividual"), {{"Id", 12}, {"Nom", QStringLiteral("F")}, {"NomCamp", QStringLiteral("IMATGE")},
                                                 {"Tipus", QStringLiteral("IMATGE")}, {"Titol", QFileInfo(QString::fromLatin1(stored)).fileName()},
                                                 {"Imatge", QString::fromLatin1(stored)}, {"LiniaFinal", 20.0}, {"ColumnaFinal", 30.0}});
    const qint64 gone = db->scalar(QStringLiteral("SELECT MAX(IdAuto) FROM FormatIndividual")).toLongLong();
    FormatStore store(*db);
    const FormatContext e(page.editing);
    const ElementContext& c = page.context;
    DefaultColours& colours = page.colours;
    {
        FormatPartida w(store, e, c, 12, gone - 1, colours, QStringLiteral("F"));
        w.show();
        EXPECT_TRUE(w.FrImatge->isVisible());
        EXPECT_TRUE(showsPicture(w.ImImatge));
        EXPECT_EQ(w.LbImatge->text(), QStringLiteral("Pictures/logo.png"));
        EXPECT_EQ(w.LbImatge1->text(), QStringLiteral("logo.png"));
    }
    {
        FormatPartida w(store, e, c, 12, gone, colours, QStringLiteral("F"));
        w.show();
        EXPECT_FALSE(showsPicture(w.ImImatge));
        EXPECT_EQ(w.LbImatge->text(), QStringLiteral("Quorix"));
        EXPECT_TRUE(w.LbImatge1->text().isEmpty());
        prompter.clear();
        w.BtAcord->click();
        EXPECT_FALSE(w.saved());
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(prompter.asked().isEmpty());
    }
    FormatPartida added(store, e, c, 12, std::nullopt, colours, QStringLiteral("F"));
    added.show();
    const QString ownLogo = Texts::get(109).toUpper() + QLatin1Char(' ') + Texts::get(63).toUpper();
    added.CbTipus->setCurrentIndex(added.CbTipus->findText(ownLogo));
    ASSERT_GE(added.CbTipus->currentIndex(), 0);
    added.CbTipus_Click();
    EXPECT_TRUE(added.FrImatge->isVisible());
    EXPECT_FALSE(added.BtImatge->isVisible());
    EXPECT_TRUE(showsPicture(added.ImImatge));
    EXPECT_FALSE(added.FrImatgeCombi->isVisible());

    added.CbTipus->setCurrentIndex(added.CbTipus->findText(QStringLiteral("IMATGE")));
    ASSERT_GE(added.CbTipus->currentIndex(), 0);
    added.CbTipus_Click();
    EXPECT_TRUE(added.BtImatge->isVisible());
    EXPECT_FALSE(showsPicture(added.ImImatge));
    EXPECT_FALSE(added.FrImatgeCombi->isVisible());

    // The apparatus pictures, offered on the apparatus rankings' pages.
    format(QStringLiteral("FormatAparells"), 12, QStringLiteral("A"));
    ElementContext apparatus;
    apparatus.listing = apparatus.table = QStringLiteral("FormatAparells");
    FormatPartida pictures(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 2)), apparatus, 12, std::nullopt,
                           colours, QStringLiteral("A"));
    pictures.show();
    pictures.CbTipus->setCurrentIndex(pictures.CbTipus->findText(Texts::get(708).toUpper()));
    ASSERT_GE(pictures.CbTipus->currentIndex(), 0);
    pictures.CbTipus_Click();
    EXPECT_FALSE(pictures.FrImatge->isVisible());
    EXPECT_TRUE(pictures.FrImatgeCombi->isVisible());
    EXPECT_EQ(pictures.FrImatgeCombi->title(), Texts::get(653));
    for (const QLabel* picture : pictures.ImCombi)
        EXPECT_TRUE(showsPicture(picture)) << picture->objectName().toStdString();
}

// On the body tab the element's previews show the body as the sheet's do: its font, size and
// colours, and the second preview while the sheet's alternate colours are ticked.
TEST_F(ElementWindow, TheBodyPreviewsTakeTheSheetsFontAndColours)
{
    FormatStore store(*db);
    store.createEmpty(QStringLiteral("FormatIndividual"), 10, QStringLiteral("F"), QStringLiteral("Vertical"), 0);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Verdana"), QStringLiteral("Arial")};
    FormatAcces sheet(store, FormatContext(e), 10, QStringLiteral("F"));
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    sheet.TbFormat->setCurrentIndex(1);
    sheet.CbTam->setEditText(QStringLiteral("14"));
    emit sheet.CbTam->lineEdit()->editingFinished();
    for (const bool alternate : {false, true}) {
        SCOPED_TRACE(alternate ? "alternate colours" : "one colour");
        if (sheet.ChOdd->isChecked() != alternate)
            sheet.ChOdd->click();
        struct Seen {
            bool opened = false;
            QFont font;
            QColor text, fill, text2, fill2;
            bool second = false;
        } seen;
        QTimer::singleShot(0, [&seen] {
            auto* w = qobject_cast<FormatPartida*>(QApplication::activeModalWidget());
            if (!w)
                return;
            seen.opened = true;
            seen.font = w->SpGim->font();
            seen.text = w->SpGim->palette().color(QPalette::WindowText);
            seen.fill = w->SpGim->palette().color(QPalette::Window);
            seen.text2 = w->SpGim2->palette().color(QPalette::WindowText);
            seen.fill2 = w->SpGim2->palette().color(QPalette::Window);
            seen.second = w->SpGim2->isVisible();
            w->BtAnular->click();
        });
        sheet.buttons[1]->trigger();
        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(seen.font.family(), sheet.SpGim->font().family());
        EXPECT_EQ(seen.font.pointSizeF(), 14.0);
        EXPECT_EQ(seen.text, sheet.SpGim->palette().color(QPalette::WindowText));
        EXPECT_EQ(seen.fill, sheet.SpGim->palette().color(QPalette::Window));
        EXPECT_EQ(seen.text2, sheet.SpGim2->palette().color(QPalette::WindowText));
        EXPECT_EQ(seen.fill2, sheet.SpGim2->palette().color(QPalette::Window));
        EXPECT_EQ(seen.second, alternate);
    }
}

// Enter in the type, font, size and alignment lists, the text box and the ticks moves to the next
// field, as in the coordinate boxes; a size typed and left with Enter is taken.
TEST_F(ElementWindow, EnterMovesToTheNextField)
{
    Page page = individualPage({QStringLiteral("Verdana"), QStringLiteral("Arial")});
    FormatStore store(*db);
    FormatPartida w(store, FormatContext(page.editing), page.context, 12, std::nullopt, page.colours, QStringLiteral("F"));
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QList<QWidget*> fields{w.CbTipus, w.TxDefinit, w.CbImp, w.CbTam, w.CbAliniacio, w.ChNeg, w.ChCur, w.ChSub, w.ChMulti};
    for (QWidget* field : fields) {
        SCOPED_TRACE(field->objectName().isEmpty() ? field->metaObject()->className() : field->objectName().toStdString());
        field->setFocus();
        ASSERT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
        const bool ticked = qobject_cast<QCheckBox*>(field) && static_cast<QCheckBox*>(field)->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget* now = QApplication::focusWidget();
        EXPECT_TRUE(now && now != field && !field->isAncestorOf(now));
        if (auto* tick = qobject_cast<QCheckBox*>(field)) {
            EXPECT_EQ(tick->isChecked(), ticked);
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.saved());
    }
    w.CbTam->setFocus();
    w.CbTam->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("18"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(w.CbTam->hasFocus());
    EXPECT_EQ(w.SpGim->font().pointSizeF(), 18.0);
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// A user text opened to be changed has the focus in its text, selected: the text typed replaces it.
TEST_F(ElementWindow, AUserTextOpensWithItsTextSelected)
{
    Page page = individualPage({QStringLiteral("Arial")});
    const qint64 text = userText(10);
    FormatStore store(*db);
    FormatPartida w(store, FormatContext(page.editing), page.context, 12, text, page.colours, QStringLiteral("F"));
    ASSERT_TRUE(test::shownActive(&w));
    ASSERT_TRUE(w.TxDefinit->hasFocus());
    QTest::keyClicks(w.TxDefinit, QStringLiteral("Nou"));
    EXPECT_EQ(w.TxDefinit->text(), QStringLiteral("Nou"));
}

// The preview follows the size as it is typed; a box left with no size puts back the last one
// that read as a size.
TEST_F(ElementWindow, ThePreviewFollowsTheSizeAsItIsTyped)
{
    Page page = individualPage({QStringLiteral("Arial")});
    FormatStore store(*db);
    FormatPartida w(store, FormatContext(page.editing), page.context, 12, std::nullopt, page.colours, QStringLiteral("F"));
    ASSERT_TRUE(test::shownActive(&w));
    w.CbTam->setFocus();
    w.CbTam->lineEdit()->selectAll();
    QTest::keyClicks(w.CbTam->lineEdit(), QStringLiteral("14"));
    EXPECT_EQ(w.SpGim->font().pointSizeF(), 14.0);
    w.CbTam->lineEdit()->selectAll();
    QTest::keyClick(w.CbTam->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(w.CbTam->currentText(), QString());
    EXPECT_EQ(w.SpGim->font().pointSizeF(), 14.0);
    w.TxLinI->setFocus();
    EXPECT_EQ(w.CbTam->currentText(), QStringLiteral("14"));
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// The arrows step through the types, each shown with its boxes, and the focus stays in the list;
// Enter chooses the type shown. In the timetable's body the whole-timetable column, which is
// saved the moment it is chosen, is passed over by the arrows and saved by Enter.
TEST_F(ElementWindow, TheArrowsStepThroughTheTypesAndEnterChoosesOne)
{
    format(QStringLiteral("FormatLlistatTiming"), 12, QStringLiteral("T"));
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::CompetitionLists, 22);
    e.fonts = {QStringLiteral("Arial")};
    ElementContext c;
    c.tab = PrintTab::CompetitionLists;
    c.listing = QStringLiteral("FormatLlistatTiming");
    c.table = QStringLiteral("CosLlistatTiming");
    c.bodyTab = true;
    c.opCom = 9;
    FormatStore store(*db);
    DefaultColours colours;
    const QString whole = QStringLiteral("HORARI COMPLERT COMPETICIÓ");
    {
        FormatPartida w(store, FormatContext(e), c, 12, std::nullopt, colours, QStringLiteral("T"));
        ASSERT_TRUE(test::shownActive(&w));
        ASSERT_GE(w.CbTipus->count(), 3);
        ASSERT_EQ(w.CbTipus->itemText(1), whole);
        EXPECT_TRUE(w.FrRequadre->isVisible()); // the line comes first
        w.CbTipus->setFocus();
        QTest::keyClick(w.CbTipus, Qt::Key_Down);
        EXPECT_EQ(w.CbTipus->currentIndex(), 1);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.saved());
        QTest::keyClick(w.CbTipus, Qt::Key_Down);
        EXPECT_EQ(w.CbTipus->currentIndex(), 2);
        EXPECT_TRUE(w.CbTipus->hasFocus());
        EXPECT_TRUE(w.FrFont->isVisible()); // a column of the timetable: a text
        EXPECT_FALSE(w.FrRequadre->isVisible());
        QTest::keyClick(w.CbTipus, Qt::Key_Return);
        EXPECT_TRUE(w.TxLinI->hasFocus());
        EXPECT_FALSE(w.saved());
        w.CbTipus->setFocus();
        QTest::keyClick(w.CbTipus, Qt::Key_Up);
        EXPECT_EQ(w.CbTipus->currentText(), whole);
        EXPECT_EQ(count(QStringLiteral("CosLlistatTiming")), 0);
        QTest::keyClick(w.CbTipus, Qt::Key_Return);
        EXPECT_TRUE(w.saved());
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(count(QStringLiteral("CosLlistatTiming"), QStringLiteral("NomCamp = 'HORARI'")), 1);

    // On a page, the arrows from the user text to a data field leave the focus in the list.
    Page page = individualPage({QStringLiteral("Arial")});
    FormatPartida w(store, FormatContext(page.editing), page.context, 12, std::nullopt, page.colours, QStringLiteral("F"));
    ASSERT_TRUE(test::shownActive(&w));
    w.CbTipus->setFocus();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(w.CbTipus, Qt::Key_Down);
    EXPECT_EQ(w.CbTipus->currentIndex(), 6);
    EXPECT_TRUE(w.CbTipus->hasFocus());
    EXPECT_FALSE(w.FrText->isVisible());
    QTest::keyClick(w.CbTipus, Qt::Key_Home);
    EXPECT_TRUE(w.FrText->isVisible());
    QTest::keyClick(w.CbTipus, Qt::Key_Return);
    EXPECT_TRUE(w.TxDefinit->hasFocus());
    // A type taken from the open list by Enter typed ahead moves the focus once: to the first
    // coordinate, not past it.
    w.CbTipus->setFocus();
    test::chooseFromOpenListTypedAhead(w.CbTipus, 2);
    EXPECT_EQ(w.CbTipus->currentText(), QStringLiteral("DIBUIX LÍNIA"));
    EXPECT_EQ(w.focusWidget(), w.TxLinI);
}

// Enter and Tab walk the fields of each kind of element in one order, the coordinates
// included, ending on OK: the type, the text, the coordinates, then the font, the line or box,
// or the picture. Enter on a colour swatch or the picture button opens its dialog once and then
// goes on.
TEST_F(ElementWindow, EnterAndTabWalkTheFieldsInOrderEndingOnOk)
{
    Page page = individualPage({QStringLiteral("Arial")});
    FormatStore store(*db);
    const QStringList coordinates{QStringLiteral("TxLinI"), QStringLiteral("TxColI"), QStringLiteral("TxLinF")};
    const QStringList fonts{QStringLiteral("CbImp"), QStringLiteral("CbTam"), QStringLiteral("CbAliniacio"),
                            QStringLiteral("ChNeg"), QStringLiteral("ChCur"), QStringLiteral("ChSub"),
                            QStringLiteral("ChMulti"), QStringLiteral("SpCFont")};
    const QStringList frame{QStringLiteral("TxGruix"), QStringLiteral("ChSombra"), QStringLiteral("SpRFont")};
    struct Case {
        const char* type;
        QStringList fields; // from the type list to OK
    };
    const Case cases[] = {
        {"TEXT DEFINIT PER L'USUARI",
         QStringList{QStringLiteral("CbTipus"), QStringLiteral("TxDefinit")} + coordinates + fonts + QStringList{QStringLiteral("BtAcord")}},
        {"DIBUIX LÍNIA", QStringList{QStringLiteral("CbTipus")} + coordinates + frame + QStringList{QStringLiteral("BtAcord")}},
        {"DIBUIX REQUADRE", QStringList{QStringLiteral("CbTipus")} + coordinates +
                                QStringList{QStringLiteral("TxColF")} + frame +
                                QStringList{QStringLiteral("SpRFons"), QStringLiteral("BtAcord")}},
        {"IMATGE", QStringList{QStringLiteral("CbTipus")} + coordinates +
                       QStringList{QStringLiteral("TxColF"), QStringLiteral("BtImatge"), QStringLiteral("BtAcord")}},
    };
    int colourDialogs = 0;
    int pickers = 0;
    for (const Case& c : cases) {
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(c.type) + (key == Qt::Key_Tab ? ", Tab" : ", Enter"));
            FormatPartida w(store, FormatContext(page.editing), page.context, 12, std::nullopt, page.colours,
                            QStringLiteral("F"));
            w.show();
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            const int type = w.CbTipus->findText(QString::fromUtf8(c.type));
            ASSERT_GE(type, 0);
            w.CbTipus->setCurrentIndex(type);
            w.CbTipus_Click();
            w.CbTipus->setFocus();
            QStringList walked;
            for (int step = 0; step < 30 && w.focusWidget() != w.BtAcord; ++step) {
                QWidget* field = w.focusWidget();
                ASSERT_TRUE(field && w.isAncestorOf(field));
                walked << field->objectName();
                const bool button = qobject_cast<QPushButton*>(field) != nullptr;
                if (button && key == Qt::Key_Return) {
                    // The colour dialog or the picture chooser opens over the window; the
                    // organiser cancels it.
                    QTimer::singleShot(0, [&colourDialogs, &pickers] {
                        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                        if (!dialog)
                            return;
                        ++(qobject_cast<QColorDialog*>(dialog) ? colourDialogs : pickers);
                        dialog->reject();
                    });
                }
                QTest::keyClick(field, key);
                QApplication::processEvents();
                QApplication::setActiveWindow(&w); // as the desktop gives it back after a dialog
            }
            walked << (w.focusWidget() ? w.focusWidget()->objectName() : QString());
            EXPECT_EQ(walked, c.fields);
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(w.saved());
            // From OK, Tab goes on to Cancel.
            QTest::keyClick(w.BtAcord, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), w.BtAnular);
        }
    }
    // One colour dialog for each swatch walked with Enter (the text's, the line's, and the
    // box's border and fill) and one picture chooser.
    EXPECT_EQ(colourDialogs, 4);
    EXPECT_EQ(pickers, 1);
}

// An editable drop-down list hands Enter on with what it shows: entered by Tab (its whole text
// selected) or with a size typed that the list completes, Enter in the element editor's size
// list goes on to the alignment and keeps the size shown; in the format sheet's size list Enter
// takes the size and goes on to the next field, the multiline tick.
TEST_F(ElementWindow, EnterInASizeListKeepsTheSizeItShows)
{
    Page page = individualPage({QStringLiteral("Arial")});
    FormatStore store(*db);
    {
        FormatPartida w(store, FormatContext(page.editing), page.context, 12, std::nullopt, page.colours, QStringLiteral("F"));
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        struct Case {
            const char* what;
            QString typed; // nothing: entered by Tab and left as it was
            QString kept;
        };
        const Case cases[] = {{"entered by Tab", {}, QStringLiteral("12")}, {"a size the list completes", QStringLiteral("1"), QStringLiteral("10")}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            w.CbTam->setEditText(QStringLiteral("12"));
            emit w.CbTam->lineEdit()->editingFinished();
            w.CbImp->setFocus();
            QTest::keyClick(w.CbImp, Qt::Key_Tab);
            ASSERT_TRUE(w.CbTam->hasFocus());
            if (!c.typed.isEmpty())
                QTest::keyClicks(w.CbTam, c.typed);
            QTest::keyClick(w.CbTam, Qt::Key_Return);
            EXPECT_TRUE(w.CbAliniacio->hasFocus());
            EXPECT_EQ(w.CbTam->currentText(), c.kept);
            EXPECT_EQ(w.SpGim->font().pointSizeF(), c.kept.toDouble());
        }
        EXPECT_TRUE(prompter.asked().isEmpty());
    }
    {
        store.createEmpty(QStringLiteral("FormatIndividual"), 10, QStringLiteral("G"), QStringLiteral("Vertical"), 0);
        FormatAcces sheet(store, FormatContext(page.editing), 10, QStringLiteral("G"));
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        sheet.TbFormat->setCurrentIndex(1);
        ASSERT_EQ(sheet.CbTam->currentText(), QStringLiteral("10"));
        auto stored = [&] {
            return store.settingsRow(QStringLiteral("FormatIndividual"), 10)->value(QStringLiteral("Temany")).toInt();
        };
        struct Case {
            const char* typed; // nothing: entered by Tab and left as it was
            int kept;
        };
        for (const Case c : {Case{"", 10}, Case{"14", 14}}) {
            SCOPED_TRACE(c.typed);
            sheet.CbImp->setFocus();
            test::TypedAhead keys;
            keys.key(Qt::Key_Tab);
            keys.type(QString::fromLatin1(c.typed));
            keys.key(Qt::Key_Return);
            keys.arrive();
            EXPECT_TRUE(sheet.ChOdd->hasFocus());
            EXPECT_EQ(sheet.CbTam->currentText(), QString::number(c.kept));
            EXPECT_EQ(stored(), c.kept);
            EXPECT_EQ(sheet.SpGim->font().pointSizeF(), static_cast<double>(c.kept));
        }
    }
}

// The size list dropped by its key opens on the size its box shows, stored or typed: the equal
// size highlighted (Enter keeps it, Down goes on to the next), or none (Enter keeps the text).
TEST_F(FormatWindows, TheSizeListDropsOnTheSizeItsBoxShows)
{
    FormatStore store(*db);
    store.createEmpty(QStringLiteral("FormatIndividual"), 10, QStringLiteral("F"), QStringLiteral("Vertical"), 0);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Arial")};
    struct Case {
        const char* what;
        int stored;        // the size stored when the sheet opens
        const char* typed; // typed into the box before the list drops
        int downs;         // Down pressed in the dropped list before Enter
        const char* shown; // the box after Enter
        int kept;          // the size stored after Enter
    };
    const Case cases[] = {
        {"a stored size of the list", 12, "", 0, "12", 12},
        {"Down from a stored size", 12, "", 1, "14", 14},
        {"a stored size the list lacks", 11, "", 0, "11", 11},
        {"a typed size of the list", 12, "14", 0, "14", 14},
        {"a typed size the list lacks", 12, "13", 0, "13", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE \"FormatIndividual\" SET \"Temany\" = ? WHERE \"Id\" = 10"), {c.stored});
        FormatAcces sheet(store, FormatContext(e), 10, QStringLiteral("F"));
        ASSERT_TRUE(test::shownActive(&sheet));
        sheet.TbFormat->setCurrentIndex(1);
        ASSERT_EQ(sheet.CbTam->currentText(), QString::number(c.stored));
        sheet.CbTam->setFocus();
        sheet.CbTam->lineEdit()->selectAll();
        test::dropAndEnter(sheet.CbTam, QString::fromLatin1(c.typed), c.downs);
        EXPECT_EQ(sheet.CbTam->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(store.settingsRow(QStringLiteral("FormatIndividual"), 10)->value(QStringLiteral("Temany")).toInt(), c.kept);
    }
}

// The element editor's size list drops on the element's size the same way.
TEST_F(ElementWindow, TheSizeListDropsOnTheElementsSize)
{
    Page page = individualPage({QStringLiteral("Arial")});
    const qint64 element = userText(12);
    FormatStore store(*db);
    struct Case {
        int stored;
        int downs;
        const char* shown;
    };
    for (const Case c : {Case{12, 0, "12"}, Case{12, 1, "14"}, Case{11, 0, "11"}}) {
        SCOPED_TRACE(testing::Message() << c.stored << " down " << c.downs);
        db->exec(QStringLiteral("UPDATE FormatIndividual SET Temany = ? WHERE IdAuto = ?"), {c.stored, element});
        FormatPartida w(store, FormatContext(page.editing), page.context, 12, element, page.colours, QStringLiteral("F"));
        ASSERT_TRUE(test::shownActive(&w));
        ASSERT_EQ(w.CbTam->currentText(), QString::number(c.stored));
        w.CbTam->setFocus();
        test::dropAndEnter(w.CbTam, QString(), c.downs);
        EXPECT_EQ(w.CbTam->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w.SpGim->font().pointSizeF(), QString::fromLatin1(c.shown).toDouble());
    }
}

TEST_F(FormatWindows, ThePreviewButtonHandsTheSheetsFormatToThePrintWindow)
{
    FormatStore store(*db);
    store.createEmpty(QStringLiteral("FormatIndividual"), 10, QStringLiteral("F"), QStringLiteral("Vertical"), 0);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    {
        FormatAcces alone(store, FormatContext(e), 10, QStringLiteral("F"));
        EXPECT_FALSE(alone.TbPre->actions().front()->isEnabled()); // not opened from a print window
    }
    std::vector<int> printed;
    e.testPrint = [&printed](QWidget*, int number) { printed.push_back(number); };
    FormatAcces w(store, FormatContext(e), 10, QStringLiteral("F"));
    QAction* preview = w.TbPre->actions().front();
    EXPECT_EQ(preview->text(), QStringLiteral("Previsualització"));
    ASSERT_TRUE(preview->isEnabled());
    preview->trigger();
    EXPECT_EQ(printed, std::vector<int>{10});
}

// The whole-timetable column of a timetable body is laid out by the printout itself: the sheet's
// new, modify and align buttons do nothing while it is selected. Its title stays in the language
// it was saved in, so the sheet keeps it out of those buttons whatever language the program runs
// in now; another element of the same body still opens the element window.
TEST_F(FormatWindows, TheWholeTimetableStaysOutOfTheToolbarInEveryLanguage)
{
    struct Case {
        int savedIn;  // the language of the element's title
        int shownIn;  // the language of the sheet
    };
    const auto label = [](int l) {
        return Texts::get(310, l).toUpper() + QLatin1Char(' ') + Texts::get(764, l).toUpper() + QLatin1Char(' ') +
               Texts::get(63, l).toUpper();
    };
    for (const Case& c : {Case{1, 1}, Case{1, 3}, Case{3, 1}, Case{2, 4}, Case{4, 2}}) {
        SCOPED_TRACE(std::to_string(c.savedIn) + " shown in " + std::to_string(c.shownIn));
        db->exec(QStringLiteral("DELETE FROM \"FormatLlistatTiming\""));
        db->exec(QStringLiteral("DELETE FROM \"CosLlistatTiming\""));
        Texts::setLanguage(1);
        format(QStringLiteral("FormatLlistatTiming"), 10, QStringLiteral("T"));
        row(QStringLiteral("CosLlistatTiming"), {{"Id", 10}, {"Titol", label(c.savedIn)}, {"Tipus", label(c.savedIn)},
                                                 {"NomCamp", QStringLiteral("HORARI")}, {"LiniaInicial", 1.0}});
        row(QStringLiteral("CosLlistatTiming"), {{"Id", 10}, {"Titol", QStringLiteral("Rotacio")},
                                                 {"NomCamp", QStringLiteral("Rotacio")}, {"LiniaInicial", 2.0}});
        Texts::setLanguage(c.shownIn);
        FormatStore store(*db);
        FormatAcces sheet(store, FormatContext(editing(FormatPart::Body, PrintTab::CompetitionLists, 22)), 10,
                          QStringLiteral("T"));
        ASSERT_TRUE(test::shownActive(&sheet));
        sheet.TbFormat->setCurrentIndex(1);
        ASSERT_EQ(sheet.SgCos->topLevelItemCount(), 2);
        test::UnexpectedWindows unexpected({&sheet});
        sheet.SgCos->setCurrentItem(sheet.SgCos->topLevelItem(0));
        for (const int button : {1, 2, 5}) {
            sheet.buttons.at(button)->trigger();
            QTest::qWait(60);
        }
        EXPECT_EQ(unexpected.opened(), QStringList());
        sheet.SgCos->setCurrentItem(sheet.SgCos->topLevelItem(1));
        sheet.buttons.at(2)->trigger();
        QTest::qWait(60);
        EXPECT_EQ(unexpected.opened(), QStringList{QStringLiteral("FormatPartida")});
        EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("SELECT \"LiniaInicial\" FROM \"CosLlistatTiming\" WHERE \"NomCamp\" = 'HORARI'")).toDouble(), 1.0);
        sheet.hide();
    }
}

// A value typed in a body box and not yet left counts before the toolbar's commands: the test
// print reads it from the format, and the close button keeps it.
TEST_F(FormatWindows, TheToolbarTakesTheBoxBeingTypedInFirst)
{
    struct Case {
        const char* box;
        const char* typed;
        const char* field;
        double stored;
    };
    const Case cases[] = {{"TxLinI", "12.5", "LiniaInicial", 12.5},
                          {"TxColI", "7", "ColumnaInicial", 7},
                          {"TxMulti", "30", "TotalLinies", 30},
                          {"CbTam", "14", "Temany", 14}};
    for (const Case& c : cases)
        for (const bool closeButton : {false, true}) {
            SCOPED_TRACE(std::string(c.box) + (closeButton ? " close" : " preview"));
            db->exec(QStringLiteral("DELETE FROM \"FormatIndividual\""));
            FormatStore store(*db);
            store.createEmpty(QStringLiteral("FormatIndividual"), 10, QStringLiteral("F"), QStringLiteral("Vertical"), 0);
            print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
            double seen = -1;
            e.testPrint = [&](QWidget*, int number) {
                seen = store.settingsRow(QStringLiteral("FormatIndividual"), number)
                           ->value(QString::fromLatin1(c.field))
                           .toDouble();
            };
            FormatAcces w(store, FormatContext(e), 10, QStringLiteral("F"));
            // The sheet in front of the user, its activation done, before the box is typed in.
            ASSERT_TRUE(test::shownActive(&w));
            QCoreApplication::processEvents();
            w.TbFormat->setCurrentIndex(1);
            auto* box = w.findChild<QWidget*>(QString::fromLatin1(c.box));
            ASSERT_NE(box, nullptr);
            QWidget* typing = qobject_cast<QComboBox*>(box) ? qobject_cast<QComboBox*>(box)->lineEdit() : box;
            typing->setFocus();
            QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(typing, QString::fromLatin1(c.typed));
            if (closeButton) {
                w.buttons.at(8)->trigger();
                EXPECT_FALSE(w.isVisible());
                seen = store.settingsRow(QStringLiteral("FormatIndividual"), 10)->value(QString::fromLatin1(c.field)).toDouble();
            } else {
                w.TbPre->actions().front()->trigger();
                EXPECT_TRUE(typing->hasFocus()); // the box keeps the focus
            }
            EXPECT_EQ(seen, c.stored);
        }
}

// Runs a work once, when a window of the given kind becomes the active one.
template <class Window>
class OnActivation : public QObject {
public:
    explicit OnActivation(std::function<void(Window*)> work) : work_(std::move(work)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && work_)
            if (auto* w = qobject_cast<Window*>(watched)) {
                auto work = std::move(work_);
                work_ = nullptr;
                work(w);
            }
        return false;
    }

private:
    std::function<void(Window*)> work_;
};

// The element window closed with a change, by Escape or by its close box, and its closing question
// answered by keys typed at once with the rest: No by its access key (nothing stored) or Yes by
// Enter (stored). The format sheet under it is the active window again and the keys typed after
// the answer reach it.
TEST_F(ElementWindow, AfterTheClosingQuestionTheSheetUnderItHasTheKeys)
{
    Texts::setLanguage(3);
    format(QStringLiteral("FormatIndividual"), 12, QStringLiteral("F"));
    for (const auto& [title, line] : {std::pair{"Títol", 10.0}, std::pair{"Peu", 20.0}})
        row(QStringLiteral("FormatIndividual"),
            {{"Id", 12}, {"Nom", QStringLiteral("F")}, {"NomCamp", QStringLiteral("TEXT")}, {"Titol", QString::fromUtf8(title)},
             {"Tipus", QStringLiteral("TEXT DEFINIT PER L'USUARI")}, {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 14},
             {"LiniaInicial", line}});
    FormatStore store(*db);
    print::FormatEditing e = editing(FormatPart::Body, PrintTab::Rankings, 1);
    e.fonts = {QStringLiteral("Arial")};
    MessageBoxPrompter boxes;
    Prompter::install(&boxes);
    struct Case {
        const char* what;
        bool closeBox; // else Escape
        bool yes;      // else No
        const char* stored;
    };
    for (const Case& k : {Case{"escape, no", false, false, "Títol"}, Case{"close box, no", true, false, "Títol"},
                          Case{"escape, yes", false, true, "Nou"}}) {
        SCOPED_TRACE(k.what);
        db->exec(QStringLiteral("UPDATE FormatIndividual SET Titol = 'Títol' WHERE Titol = 'Nou'"));
        FormatAcces sheet(store, FormatContext(e), 12, QStringLiteral("F"));
        ASSERT_TRUE(test::shownActive(&sheet));
        sheet.SgFormat->setFocus();
        sheet.SgFormat->setCurrentItem(sheet.SgFormat->topLevelItem(0));
        // A question left open (its answer lost) is cancelled at last and the element window
        // closed, so that the case ends.
        int left = 0;
        QTimer rescue;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            if (clock.elapsed() < 4000)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++left;
                box->reject();
            } else if (auto* element = qobject_cast<FormatPartida*>(QApplication::activeModalWidget())) {
                element->done(QDialog::Rejected);
            }
        });
        rescue.start(100);
        // Enter opens the element (a user text, its text selected), "Nou" replaces it; the window
        // is closed, the question answered and Down moves on in the sheet's list, all at once:
        // into the sheet, or once the element window is active, into it (a click on its close
        // box comes from the desktop).
        auto answer = [&k](test::DesktopKeys& keys) {
            if (k.yes)
                keys.key(Qt::Key_Return);
            else
                keys.key(Qt::Key_N, Qt::AltModifier);
            keys.key(Qt::Key_Down);
        };
        OnActivation<FormatPartida> closing([&](FormatPartida* element) {
            if (!k.closeBox)
                return;
            test::DesktopKeys keys(element->windowHandle());
            keys.type(QStringLiteral("Nou"));
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(element->windowHandle());
            answer(keys);
        });
        test::DesktopKeys keys(sheet.windowHandle());
        keys.key(Qt::Key_Return);
        if (!k.closeBox) {
            keys.type(QStringLiteral("Nou"));
            keys.key(Qt::Key_Escape);
            answer(keys);
        }
        EXPECT_TRUE(test::DesktopKeys::arrive(8000));
        rescue.stop();
        EXPECT_EQ(left, 0) << "the question's answer was lost";
        EXPECT_EQ(QApplication::activeModalWidget(), &sheet) << "a question or the element window left open";
        EXPECT_EQ(QApplication::activeWindow(), &sheet);
        EXPECT_EQ(sheet.currentIndex(), 1) << "the Down typed after the answer";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Titol FROM FormatIndividual WHERE LiniaInicial = 10")).toString(),
                  QString::fromUtf8(k.stored));
    }
    Prompter::install(&prompter);
}

} // namespace

namespace {

class FormatKeys : public test::FormatFixture {};

} // namespace

// The element lists of the sheet and the catalogue of formats take only their command letters: any
// other character leaves the selection where it is, so that a delete typed next asks about the
// element (the format) the user chose, not about the next one beginning with that character. A
// command letter typed with Alt, Ctrl or Meta held is no command, though the platform hands it over
// with its plain character; with Shift it is (the capital letter), but the catalogue's Shift+K that
// opens a system format's sheet is Shift alone with K.
TEST_F(FormatKeys, OnlyTheCommandLettersActInTheLists)
{
    format(QStringLiteral("FormatIndividual"), 10, QStringLiteral("Alfa"));
    format(QStringLiteral("FormatIndividual"), 11, QStringLiteral("Hola F"));
    for (const char* title : {"Alfa D", "Hola D", "Zeta D"})
        row(QStringLiteral("FormatIndividual"), {{"Id", 10}, {"Titol", QString::fromLatin1(title)}, {"LiniaInicial", 1.0}});
    FormatStore store(*db);
    FormatAcces sheet(store, FormatContext(editing(FormatPart::Body, PrintTab::Rankings, 1)), 10, QStringLiteral("Alfa"));
    FormatLlistat catalogue(*db, editing(FormatPart::Body, PrintTab::Rankings, 1, 0, 10));
    test::UnexpectedWindows unexpected({&sheet, &catalogue});
    struct Case {
        QDialog* window;
        QTreeWidget* list;
        int column;          // the name column
        QWidget* typedInto; // where the keys go
    };
    struct Held {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text; // as the platform gives it
    };
    const Held held[] = {
        {Qt::Key_E, Qt::AltModifier, "e"},
        {Qt::Key_M, Qt::AltModifier, "m"},
        {Qt::Key_A, Qt::AltModifier, "a"},
        {Qt::Key_P, Qt::AltModifier, "p"},
        {Qt::Key_L, Qt::AltModifier, "l"},
        {Qt::Key_S, Qt::AltModifier, "s"},
        {Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier, "E"},
        {Qt::Key_E, Qt::ControlModifier, "e"},
        {Qt::Key_S, Qt::ControlModifier, "\x13"},
        {Qt::Key_S, Qt::MetaModifier, "s"},
        {Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, "K"},
        {Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, "K"},
    };
    for (const Case& c : {Case{&sheet, sheet.SgFormat, 0, sheet.SgFormat},
                          Case{&sheet, sheet.SgFormat, 0, sheet.TbFormat->tabBar()},
                          Case{&catalogue, catalogue.SgFormat, 1, catalogue.SgFormat}}) {
        SCOPED_TRACE(c.window->objectName().toStdString() + " " + c.typedInto->metaObject()->className());
        ASSERT_TRUE(test::shownActive(c.window));
        c.list->setCurrentItem(c.list->topLevelItem(0));
        c.typedInto->setFocus();
        const QString chosen = c.list->currentItem()->text(c.column);
        prompter.clear();
        prompter.script({Answer::No});
        test::TypedAhead keys;
        for (const char* typed : {"h", "z", "1", " "})
            keys.type(QString::fromLatin1(typed));
        for (const Held& h : held)
            keys.key(h.key, h.modifiers, QString::fromLatin1(h.text));
        keys.key(Qt::Key_E, Qt::ShiftModifier, QStringLiteral("E"));
        keys.arrive();
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_EQ(unexpected.opened(), QStringList());
        EXPECT_EQ(c.list->currentItem()->text(c.column), chosen);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_TRUE(prompter.asked()[0].text.contains(chosen.toUpper())) << prompter.asked()[0].text.toStdString();
        c.window->hide();
    }
}

// The coordinate boxes of the element editor, of the sheet's body and of the align window filter
// the characters typed, but the keys that edit without typing one act as in any text box: Delete
// (whatever character the platform gives it), Shift+Delete and Ctrl+X cut, Shift+Insert and
// Ctrl+V paste through the box's own check, Insert alone does nothing and says nothing.
TEST_F(ElementWindow, TheKeysThatEditWithoutACharacterWorkInTheCoordinateBoxes)
{
    Page p = individualPage({QStringLiteral("Arial")});
    FormatStore store(*db);
    FormatPartida element(store, FormatContext(p.editing), p.context, 12, std::nullopt, p.colours, QStringLiteral("F"));
    FormatAcces sheet(store, FormatContext(p.editing), 12, QStringLiteral("F"));
    sheet.TbFormat->setCurrentIndex(1);
    FormatAliniar align(store, QStringLiteral("FormatIndividual"), 12, true, [](const Aligner::Applied&) {},
                        [](bool) { return PageMillimetres{210, 297}; });
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    const Key home{Qt::Key_Home, Qt::NoModifier, ""};
    const Key del{Qt::Key_Delete, Qt::NoModifier, "\x7f"}; // as the X11 keyboard gives it
    const Key selectEnd{Qt::Key_End, Qt::ShiftModifier, ""};
    struct Case {
        const char* what;
        const char* start;
        std::vector<Key> keys;
        const char* clipboard; // before the keys
        const char* shown;
        int beeps;
    };
    const Case cases[] = {
        {"Delete four times from the start", "123", {home, del, del, del, del}, "", "", 0},
        {"Delete once", "45", {home, del}, "", "5", 0},
        {"Shift+Delete cuts", "45", {home, selectEnd, {Qt::Key_Delete, Qt::ShiftModifier, ""}}, "", "", 0},
        {"Ctrl+X cuts", "45", {home, selectEnd, {Qt::Key_X, Qt::ControlModifier, "\x18"}}, "", "", 0},
        {"Shift+Insert pastes", "", {{Qt::Key_Insert, Qt::ShiftModifier, ""}}, "7,5", "7,5", 0},
        {"Shift+Insert refuses a letter", "", {{Qt::Key_Insert, Qt::ShiftModifier, ""}}, "7a", "", 1},
        {"Ctrl+V pastes", "", {{Qt::Key_V, Qt::ControlModifier, "\x16"}}, "12", "12", 0},
        {"Insert alone", "45", {{Qt::Key_Insert, Qt::NoModifier, ""}}, "", "45", 0},
    };
    const std::vector<std::pair<QWidget*, QLineEdit*>> boxes = {
        {&element, element.TxLinI}, {&element, element.TxColI}, {&element, element.TxLinF},
        {&sheet, sheet.TxLinI},     {&sheet, sheet.TxColI},     {&sheet, sheet.TxMulti},    {&align, align.TxLinI}};
    for (const auto& [window, box] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString() + " of " + window->objectName().toStdString());
        ASSERT_TRUE(test::shownActive(window));
        QCoreApplication::processEvents(); // the window's activation step done
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            box->setFocus();
            box->setText(QString::fromLatin1(c.start));
            box->setCursorPosition(box->text().size());
            QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
            test::TypedAhead keys;
            for (const Key& k : c.keys)
                keys.key(k.key, k.modifiers, QString::fromLatin1(k.text));
            BeepCount beeps;
            keys.arrive();
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(beeps.heard(), c.beeps);
        }
        window->hide();
    }
}

namespace {

// The coordinates typed go on after the user comes back from another window; leaving the box then
// writes them as millimetres.
TEST_F(ElementWindow, TheCoordinateTypedGoesOnAfterComingBackFromAnotherWindow)
{
    Page page = individualPage({QStringLiteral("Arial")});
    FormatStore store(*db);
    FormatPartida w(store, FormatContext(page.editing), page.context, 12, std::nullopt, page.colours, QStringLiteral("F"));
    ASSERT_TRUE(test::shownActive(&w));
    for (const test::Away away : {test::Away::OtherProgram, test::Away::OtherWindow}) {
        for (QLineEdit* box : {w.TxLinI, w.TxColI, w.TxLinF}) {
            SCOPED_TRACE(box->objectName().toStdString() + (away == test::Away::OtherProgram ? ", another program" : ", another window"));
            box->setFocus(Qt::TabFocusReason);
            test::TypedAhead keys;
            keys.type(QStringLiteral("73"));
            keys.arrive();
            test::awayAndBack(box, away);
            EXPECT_EQ(box->text(), QStringLiteral("73"));
            keys.type(QStringLiteral("4"));
            keys.arrive();
            EXPECT_EQ(box->text(), QStringLiteral("734"));
            keys.key(Qt::Key_Tab);
            keys.arrive();
            EXPECT_EQ(box->text(), QStringLiteral("734,0"));
        }
    }
    EXPECT_TRUE(prompter.asked().isEmpty());
}

} // namespace
