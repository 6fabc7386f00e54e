// The query window and its dialogs on screen: the D reference values, the options dialog's
// controls, and a query put together, built, saved, closed and reopened.

#include "input/beep.h"
#include "app/message_box_prompter.h"
#include "box_routes.h"
#include "message_boxes.h"
#include "typed_ahead.h"
#include "window_fixture.h"

#include "queries/criteria_window.h"
#include "queries/d_references_dialog.h"
#include "queries/data_check_window.h"
#include "queries/options_dialog.h"
#include "queries/query_window.h"
#include "queries/queries_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace kta;

namespace {

// Keys typed one by one into whatever has the focus, as a typist's keys go (a grid's first key
// opens a cell editor that takes the next ones).
void typeKeys(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

class QueryWindowTest : public test::QueryWindowFixture {
protected:
    Consulta::ShellServices services()
    {
        Consulta::ShellServices s;
        s.save.addToRecentFiles = [this] { ++recent; };
        return s;
    }
    int recent = 0;
};

// The cell at index made current and opened: its editor (null when none opens).
QLineEdit* openCell(QTableView* view, const QModelIndex& index)
{
    view->setCurrentIndex(index);
    view->edit(index);
    return qobject_cast<QLineEdit*>(view->indexWidget(index));
}

} // namespace

TEST(QueryTexts, EveryNamedTextExistsInEveryLanguage)
{
    test::expectNamedTextsExist(QStringLiteral(QUERIES_TEXTS_HEADER));
}

TEST_F(QueryWindowTest, DReferenceValuesAreTypedAndCheckedAsStored)
{
    {
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        general->exec(QStringLiteral("DELETE FROM Categoria"));
        for (const auto& [name, group, fem] : {std::tuple{"(Cap)", 0, 1}, std::tuple{"Cadet", 0, 1},
                                               std::tuple{"Infantil", 0, 1}, std::tuple{"Group", 1, 1},
                                               std::tuple{"Men", 0, 0}})
            test::insertRow(*general, QStringLiteral("Categoria"),
                            {{"Categoria", QString::fromLatin1(name)}, {"Grup", group}, {"Fem", fem}});
    }
    state().TextCap = QStringLiteral("(Cap)");
    OpConCate dialog(QStringLiteral("Notes D"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Notes D"));
    ASSERT_TRUE(test::shownActive(&dialog));
    RowTableModel* m = dialog.model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->value(0, 0).toString(), QStringLiteral("Cadet"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("D - Paral"));
    struct Case {
        QString typed;
        QString stored;
    };
    for (const Case& c : {Case{QStringLiteral("5,4"), QStringLiteral("5.4")}, Case{QStringLiteral("10"), QString()},
                          Case{QStringLiteral("5."), QString()}, Case{QStringLiteral("5"), QStringLiteral("5")},
                          Case{QStringLiteral(".54"), QString()}, Case{QStringLiteral("5.."), QString()}}) {
        // Typed key by key into the cell's editor.
        QLineEdit* editor = openCell(dialog.SgAuto(), m->index(0, 1));
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Down); // the row is stored as it is left
        QCoreApplication::processEvents();
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        EXPECT_EQ(general->scalar(QStringLiteral("SELECT DSalt FROM Categoria WHERE Categoria = 'Cadet'")).toString(),
                  c.stored)
            << c.typed.toStdString();
    }
    // Values typed one after another, each closed by Tab, go from apparatus to apparatus and on
    // to the next category.
    {
        QApplication::setActiveWindow(&dialog);
        QTableView* view = dialog.SgAuto();
        view->setFocus();
        view->setCurrentIndex(m->index(0, 3));
        for (const char* value : {"5,1", "5.2", "4"}) {
            typeKeys(QString::fromLatin1(value));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        EXPECT_EQ(general->scalar(QStringLiteral("SELECT DBarra FROM Categoria WHERE Categoria = 'Cadet'")).toString(),
                  QStringLiteral("5.1"));
        EXPECT_EQ(general->scalar(QStringLiteral("SELECT DTerra FROM Categoria WHERE Categoria = 'Cadet'")).toString(),
                  QStringLiteral("5.2"));
        EXPECT_EQ(m->value(1, 1).toString(), QStringLiteral("4"));
    }
    // A paste passes by the key filter: what it leaves in the cell follows the same rules, and
    // a value that is no number is not stored.
    for (const Case& c : {Case{QStringLiteral("a"), QString()}, Case{QStringLiteral("5,4"), QStringLiteral("5.4")},
                          Case{QStringLiteral("x.y"), QString()}, Case{QStringLiteral("7"), QStringLiteral("7")}}) {
        QLineEdit* editor = openCell(dialog.SgAuto(), m->index(0, 1));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QApplication::clipboard()->setText(c.typed);
        editor->paste(); // as the cell's context menu does
        QTest::keyClick(editor, Qt::Key_Down);
        QCoreApplication::processEvents();
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        EXPECT_EQ(general->scalar(QStringLiteral("SELECT DSalt FROM Categoria WHERE Categoria = 'Cadet'")).toString(),
                  c.stored)
            << "pasted " << c.typed.toStdString();
    }
    // No fourth character.
    QLineEdit* editor = openCell(dialog.SgAuto(), m->index(1, 2));
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("5.45"));
    EXPECT_EQ(editor->text(), QStringLiteral("5.4"));
}

// A key a reference cell refuses (it beeps) changes nothing: a category with no reference keeps
// none, however the cell is left.
TEST_F(QueryWindowTest, ARefusedKeyLeavesAReferenceWithoutValueAsItWas)
{
    {
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        general->exec(QStringLiteral("DELETE FROM Categoria"));
        for (const char* name : {"Cadet", "Infantil"})
            test::insertRow(*general, QStringLiteral("Categoria"),
                            {{"Categoria", QString::fromLatin1(name)}, {"Grup", 0}, {"Fem", 1}});
    }
    state().TextCap = QStringLiteral("(Cap)");
    struct Case {
        const char* keys;
        Qt::Key leave;
    };
    for (const Case& c : {Case{"a", Qt::Key_Down}, Case{"%", Qt::Key_Down}, Case{"x", Qt::Key_Tab}}) {
        SCOPED_TRACE(c.keys);
        OpConCate dialog(QStringLiteral("Notes D"));
        ASSERT_TRUE(test::shownActive(&dialog));
        RowTableModel* m = dialog.model();
        ASSERT_EQ(m->rowCount(), 2);
        QTableView* view = dialog.SgAuto();
        view->setFocus();
        view->setCurrentIndex(m->index(0, 4));
        test::TypedAhead keys;
        keys.type(QString::fromLatin1(c.keys));
        keys.key(c.leave);
        keys.arrive();
        dialog.close();
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        EXPECT_TRUE(general->scalar(QStringLiteral("SELECT DTerra FROM Categoria WHERE Categoria = 'Cadet'")).isNull());
    }
}

// The categories come in the order of their names whatever their letter case, as the master
// lists show them, and the placeholder row stays out however it is written.
TEST_F(QueryWindowTest, DReferenceCategoriesInNameOrderWhateverTheirCase)
{
    {
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        general->exec(QStringLiteral("DELETE FROM Categoria"));
        for (const char* name : {"infantil", "Cadet", "(CAP)", "benjamí", "Aleví"})
            test::insertRow(*general, QStringLiteral("Categoria"),
                            {{"Categoria", QString::fromUtf8(name)}, {"Grup", 0}, {"Fem", 1}});
    }
    DReferenceGrid grid(QString(), QStringLiteral("(Cap)"));
    RowTableModel* m = grid.model();
    ASSERT_NE(m, nullptr);
    QStringList names;
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->value(r, DReferenceGrid::CategoryColumn).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Aleví"), QString::fromUtf8("benjamí"), QStringLiteral("Cadet"),
                                  QStringLiteral("infantil")}));
}

TEST_F(QueryWindowTest, TheOptionsDialogShowsTheRulesAndCancelPutsBackTheValues)
{
    QueryOptionsForm form;
    form.setTxNum(QStringLiteral("3"), 3);
    {
        OpConsul dialog(form, 3);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Opcions"));
        EXPECT_EQ(dialog.LsTxNum()->count(), 3);
        EXPECT_FALSE(dialog.kind(1)->isEnabled());
        dialog.chooseInList(1);
        EXPECT_TRUE(dialog.kind(1)->isEnabled());
        dialog.check(QStringLiteral("ChPunts"))->click();
        EXPECT_FALSE(dialog.check(QStringLiteral("ChPuntsCate"))->isEnabled());
        dialog.TxPerMax()->setText(QStringLiteral("150"));
        dialog.leavePerMax();
        EXPECT_EQ(dialog.TxPerMax()->text(), QStringLiteral("150%"));
        EXPECT_EQ(dialog.label(QStringLiteral("LbSup"))->text(), QStringLiteral("151%"));
        // "%" cannot be typed.
        dialog.TxPerMin()->clear();
        QTest::keyClicks(dialog.TxPerMin(), QStringLiteral("6%0"));
        EXPECT_EQ(dialog.TxPerMin()->text(), QStringLiteral("60"));
        dialog.BtAnular_Click();
    }
    EXPECT_EQ(form.values.TxPerMin, QStringLiteral("79%"));
    EXPECT_EQ(form.values.TxPerMax, QStringLiteral("99%"));
    EXPECT_EQ(form.values.TxNum, QStringLiteral("3"));
    EXPECT_TRUE(form.values.ChPunts);
}

// The band boxes take digits and Backspace by every way in: a paste from the context menu or
// the keys, and a drop, put in only what typing would; "6b" changes nothing, and the band
// caption never shows a letter.
TEST_F(QueryWindowTest, TheBandBoxesTakeAPasteOnlyAsTheirKeys)
{
    QueryOptionsForm form;
    OpConsul dialog(form, 0);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    struct Case {
        const char* way;
        const char* text;
        const char* shown; // the box afterwards, from "7" (a drop lands before it)
    };
    const Case cases[] = {{"menu", "6b", "7"}, {"menu", "65", "765"}, {"keys", "6b", "7"},
                          {"keys", "%5", "7"}, {"drop", "b", "7"},    {"drop", "5", "57"}};
    for (QLineEdit* box : {dialog.TxPerMin(), dialog.TxPerMax()})
        for (const Case& c : cases) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + c.way + " " + c.text);
            box->setFocus();
            box->setText(QStringLiteral("7"));
            box->setCursorPosition(1);
            const QString text = QString::fromLatin1(c.text);
            if (QByteArray(c.way) == "drop") {
                test::dropOn(box, text);
            } else {
                test::clip(text);
                if (QByteArray(c.way) == "keys") {
                    test::pasteInto(box);
                } else {
                    test::openContextMenu(box);
                    QAction* paste = test::shownMenuEntry("&Paste");
                    ASSERT_NE(paste, nullptr);
                    paste->trigger();
                    test::closeContextMenu();
                }
            }
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
            box->setCursorPosition(box->text().size());
            dialog.check(QStringLiteral("ChValor"))->setFocus(); // leaving the box
            QApplication::processEvents();
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown) + QLatin1Char('%'));
            for (const char* caption : {"LbPerMin", "LbPerMax", "LbSup"})
                EXPECT_FALSE(dialog.label(QString::fromLatin1(caption))->text().contains(QStringLiteral("6b"))) << caption;
        }
    dialog.BtAnular_Click();
}

TEST_F(QueryWindowTest, AQueryIsBuiltSavedClosedAndReopened)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("Trofeu A"), {QStringLiteral(" 30.000"), QStringLiteral(" 31.000")});
    const QString b = competition(QStringLiteral("B.mdb"), QStringLiteral("Copa B"), {QStringLiteral(" 32.000")});
    QStringList toAdd = {a, b};
    QString proposed;
    Consulta::FileChoosers choosers;
    choosers.add = [&toAdd](QWidget*, const QString&) { return toAdd.isEmpty() ? QString() : toAdd.takeFirst(); };
    choosers.save = [&proposed, this](QWidget*, const QString& p) {
        proposed = p;
        return path(QStringLiteral("Season.mdb"));
    };
    {
        Consulta window(state(), nullptr, choosers, services());
        EXPECT_EQ(window.titleLabel()->text(), QStringLiteral("NOVA CONSULTA"));
        EXPECT_EQ(window.button(QStringLiteral("BtDesar"))->text(), QStringLiteral("&Desar"));
        EXPECT_EQ(window.button(QStringLiteral("BtCrear"))->text(), QStringLiteral("C&onsulta"));
        EXPECT_FALSE(window.button(QStringLiteral("BtCrear"))->isEnabled());
        window.show();
        window.BtAfegir_Click();
        window.BtAfegir_Click();
        EXPECT_EQ(window.list()->model()->rowCount(), 2);
        EXPECT_TRUE(window.button(QStringLiteral("BtCrear"))->isEnabled());
        window.session().options.values.ChPunts = false;
        window.BtCrear_Click();
        ASSERT_TRUE(window.button(QStringLiteral("BtDesar"))->isEnabled()) << lastText().toStdString();
        window.BtDesar_Click();
        EXPECT_TRUE(proposed.isEmpty());
        EXPECT_FALSE(window.button(QStringLiteral("BtDesar"))->isEnabled());
        EXPECT_EQ(window.titleLabel()->text(), QStringLiteral("SEASON"));
        window.BtAnular_Click();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(state().FitxerCompeticio, path(QStringLiteral("Season.mdb")));
    EXPECT_EQ(recent, 1);
    auto saved = Database::open(path(QStringLiteral("Season.mdb")));
    // Licences 100 and 101 in the first competition, 100 again in the second.
    EXPECT_EQ(saved->scalar(QStringLiteral("SELECT count(*) FROM Gim")).toInt(), 2);
    saved.reset();

    // The window opens again on the open query: its list, title and options.
    Consulta again(state(), nullptr, choosers, services());
    ASSERT_EQ(again.list()->model()->rowCount(), 2);
    EXPECT_EQ(again.list()->model()->index(0, 0).data().toString(), QStringLiteral("Trofeu A"));
    EXPECT_EQ(again.titleLabel()->text(), QStringLiteral("SEASON"));
    EXPECT_FALSE(again.session().options.values.ChPunts);
    EXPECT_EQ(again.session().Tag, path(QStringLiteral("Season.mdb")));
    // A second save proposes the query it opened on and asks before replacing it.
    again.session().desarEnabled = true;
    ASSERT_TRUE(queryFiles::createWorkFile());
    prompter.script({Answer::No});
    again.BtDesar_Click();
    EXPECT_EQ(proposed, path(QStringLiteral("Season.mdb")));
    EXPECT_EQ(lastText(), QStringLiteral("La consulta SEASON.MDB ja existeix.\t\nVols substituir-la ?"));
}

// A saved query of one competition, open in the program, opens with its build and removal
// enabled (only the save is disabled), so that it can be built again at once.
TEST_F(QueryWindowTest, ASavedQueryOfOneCompetitionOpensReadyToBuildAgain)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("Trofeu A"), {QStringLiteral(" 30.000"), QStringLiteral(" 31.000")});
    state().FitxerCompeticio = savedQuery(QStringLiteral("Saved.mdb"), {{QStringLiteral("Trofeu A"), a}});
    state().EsFitxerConsulta = 1;
    Consulta window(state(), nullptr, {}, services());
    window.show();
    ASSERT_EQ(window.list()->model()->rowCount(), 1);
    EXPECT_TRUE(window.button(QStringLiteral("BtCrear"))->isEnabled());
    EXPECT_TRUE(window.button(QStringLiteral("BtBorrar"))->isEnabled());
    EXPECT_FALSE(window.button(QStringLiteral("BtDesar"))->isEnabled());
    window.session().options.values.ChPunts = false;
    QTest::mouseClick(window.button(QStringLiteral("BtCrear")), Qt::LeftButton);
    EXPECT_TRUE(window.button(QStringLiteral("BtDesar"))->isEnabled()) << lastText().toStdString();
    // Its only competition removed, neither can be used.
    window.list()->setCurrentIndex(window.list()->model()->index(0, 0));
    QTest::mouseClick(window.button(QStringLiteral("BtBorrar")), Qt::LeftButton);
    EXPECT_FALSE(window.button(QStringLiteral("BtCrear"))->isEnabled());
    EXPECT_FALSE(window.button(QStringLiteral("BtBorrar"))->isEnabled());
    window.session().desarEnabled = false;
}

// The list on screen moves its current entry while a row is removed: the entry selected
// afterwards is still the one before the removed entry.
TEST_F(QueryWindowTest, RemovingAnEntryOnScreenSelectsTheEntryBeforeIt)
{
    QStringList toAdd;
    for (const char* n : {"A", "B", "C", "D"})
        toAdd << competition(QString::fromLatin1(n) + QStringLiteral(".mdb"), QString::fromLatin1(n));
    Consulta::FileChoosers choosers;
    choosers.add = [&toAdd](QWidget*, const QString&) { return toAdd.isEmpty() ? QString() : toAdd.takeFirst(); };
    Consulta window(state(), nullptr, choosers, services());
    window.show();
    for (int i = 0; i < 4; ++i)
        window.BtAfegir_Click();
    auto titles = [&window] {
        QStringList t;
        for (int r = 0; r < window.list()->model()->rowCount(); ++r)
            t << window.list()->model()->index(r, 0).data().toString();
        return t.join(QLatin1Char(','));
    };
    auto current = [&window] { return window.list()->currentIndex().data().toString(); };
    struct Step {
        int click;      // the entry clicked before Delete (-1: as it is)
        const char* list;
        const char* current;
    };
    // The last entry, one in the middle, then the first.
    for (const Step& s : {Step{3, "A,B,C", "C"}, Step{1, "A,C", "A"}, Step{-1, "C", "C"}}) {
        if (s.click >= 0)
            window.list()->setCurrentIndex(window.list()->model()->index(s.click, 0));
        window.BtBorrar_Click();
        EXPECT_EQ(titles(), QString::fromLatin1(s.list));
        EXPECT_EQ(current(), QString::fromLatin1(s.current)) << s.list;
    }
}

// A criterion made with the new-criterion dialog waits for its points: back in the criteria
// window, what is typed goes into the points of its first position, and Enter goes on to the next.
TEST_F(QueryWindowTest, APasteIntoADReferenceCellIsJudgedAsItsKeys)
{
    {
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        general->exec(QStringLiteral("DELETE FROM Categoria"));
        for (const char* name : {"(Cap)", "Cadet", "Infantil"})
            test::insertRow(*general, QStringLiteral("Categoria"),
                            {{"Categoria", QString::fromLatin1(name)}, {"Grup", 0}, {"Fem", 1}});
    }
    state().TextCap = QStringLiteral("(Cap)");
    OpConCate dialog(QStringLiteral("Notes D"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    RowTableModel* m = dialog.model();
    ASSERT_GT(m->rowCount(), 0);
    const QString category = m->value(0, 0).toString();
    struct Case {
        QString pasted;
        QString shown; // the cell after the paste
        int beeps;
    };
    for (const Case& c : {Case{QStringLiteral("ab"), QString(), 1}, Case{QStringLiteral("5x"), QString(), 1},
                          Case{QStringLiteral("5,4"), QStringLiteral("5.4"), 0},
                          Case{QStringLiteral(" 7\n"), QStringLiteral("7"), 0},
                          // The fourth character finds the cell full: refused without a beep, as typed.
                          Case{QStringLiteral("5.45"), QString(), 0}}) {
        QLineEdit* editor = openCell(dialog.SgAuto(), m->index(0, 1));
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QApplication::clipboard()->setText(c.pasted);
        {
            kta::BeepCount beeps;
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(editor->text(), c.shown) << c.pasted.toStdString();
            EXPECT_EQ(beeps.heard(), c.beeps) << c.pasted.toStdString();
        }
        QTest::keyClick(editor, Qt::Key_Down);
        QCoreApplication::processEvents();
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        EXPECT_EQ(general->scalar(QStringLiteral("SELECT DSalt FROM Categoria WHERE Categoria = ?"), {category}).toString(),
                  c.shown)
            << c.pasted.toStdString();
    }
}

TEST_F(QueryWindowTest, PointsOfANewCriterionAreTypedStraightAway)
{
    QString nomCriteri;
    Criteri window(nomCriteri);
    ASSERT_TRUE(window.isOpen());
    window.show();
    QApplication::setActiveWindow(&window);
    auto* add = window.findChild<QPushButton*>(QStringLiteral("BtCriteri"));
    ASSERT_NE(add, nullptr);
    add->setFocus(); // as after a click on it
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<NouCriteri*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->TxSub()->setText(QStringLiteral("3"));
        dialog->TxNom()->setText(QStringLiteral("Hivern"));
        dialog->BtAcord_Click();
    });
    window.BtCriteri_Click();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.CbCriteri()->currentText(), QStringLiteral("Hivern"));
    EXPECT_TRUE(window.SgCriteri()->hasFocus());
    typeKeys(QStringLiteral("25"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    typeKeys(QStringLiteral("20"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCoreApplication::processEvents();
    // A paste into the third position is judged as its keys: letters beep and change nothing,
    // digits go in.
    typeKeys(QStringLiteral("1"));
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    {
        kta::BeepCount beeps;
        QApplication::clipboard()->setText(QStringLiteral("1a"));
        QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cell->text(), QStringLiteral("1"));
        EXPECT_EQ(beeps.heard(), 1);
    }
    QApplication::clipboard()->setText(QStringLiteral("15"));
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell->text(), QStringLiteral("15"));
    QTest::keyClick(cell, Qt::Key_Up);
    QCoreApplication::processEvents();
    auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
    QStringList points;
    for (const Row& r : general->select(QStringLiteral("SELECT NumVal FROM Puntuacio WHERE Nom = 'Hivern' ORDER BY NumPunt")))
        points << (r[0].isNull() ? QStringLiteral("-") : QString::number(r[0].toInt()));
    EXPECT_EQ(points, (QStringList{QStringLiteral("25"), QStringLiteral("20"), QStringLiteral("15")}));
}

// A new criterion made by keys alone, the keys of each window waiting at once: the count, Tab,
// the name and Enter, which makes it (Enter in the count goes on to the name); the points typed
// next go to its positions from the first one on.
TEST_F(QueryWindowTest, ANewCriterionTypedByKeysKeepsEveryPoint)
{
    struct Case {
        const char* name;
        bool enterAfterCount; // Enter in place of Tab after the count
    };
    for (const Case c : {Case{"TECLAT", false}, Case{"TECLAT 2", true}}) {
        SCOPED_TRACE(c.name);
        QString nomCriteri;
        Criteri window(nomCriteri);
        ASSERT_TRUE(window.isOpen());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        bool leftOpen = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            // The keys wait for the dialog to be the window that takes them.
            dialog->windowHandle()->requestActivate();
            ASSERT_TRUE(QTest::qWaitFor([dialog] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }));
            test::TypedAhead keys;
            keys.type(QStringLiteral("3"));
            keys.key(c.enterAfterCount ? Qt::Key_Return : Qt::Key_Tab);
            keys.type(QString::fromLatin1(c.name));
            keys.key(Qt::Key_Return);
            keys.arrive();
            leftOpen = dialog->isVisible();
            if (leftOpen)
                dialog->close();
        });
        window.BtCriteri_Click();
        EXPECT_FALSE(leftOpen) << "Enter in the name makes the criterion";
        ASSERT_TRUE(QTest::qWaitFor([&window] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
        test::TypedAhead keys;
        for (const char* points : {"10", "6", "3"}) {
            keys.type(QString::fromLatin1(points));
            keys.key(Qt::Key_Down);
        }
        keys.arrive();
        ASSERT_EQ(window.CbCriteri()->currentText(), QString::fromLatin1(c.name));
        window.reject(); // the points of the last position, not left, are stored as the window closes
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        QStringList points;
        for (const Row& r : general->select(QStringLiteral("SELECT NumVal FROM Puntuacio WHERE Nom = ? ORDER BY NumPunt"),
                                            {QString::fromLatin1(c.name)}))
            points << (r[0].isNull() ? QStringLiteral("-") : QString::number(r[0].toInt()));
        EXPECT_EQ(points, (QStringList{QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("3")}));
        window.hide();
    }
}

// Points typed over positions that hold points already, each ended with an arrow key and the keys
// of a fast typist waiting together: every value is stored as typed in its own position, and the
// arrow only moves on (it never steps the value it ends).
TEST_F(QueryWindowTest, PointsTypedOverStoredPointsAndEndedByAnArrowAreKeptAsTyped)
{
    struct Case {
        const char* name;
        Qt::Key move;
        int first; // the position typed first (from 0); the arrow goes on to the next one
        QStringList stored;
    };
    const QList<Case> cases{
        {"Baixant", Qt::Key_Down, 0, {"20", "9", "16"}},
        {"Pujant", Qt::Key_Up, 2, {"30", "9", "20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
            int position = 1;
            for (const double points : {30.0, 25.0, 16.0})
                test::insertRow(*general, QStringLiteral("Puntuacio"),
                                {{"Nom", QString::fromLatin1(c.name)}, {"NumPunt", position++}, {"NumVal", points}});
        }
        QString nomCriteri = QString::fromLatin1(c.name);
        Criteri window(nomCriteri);
        ASSERT_TRUE(window.isOpen());
        ASSERT_TRUE(test::shownActive(&window));
        ASSERT_EQ(window.CbCriteri()->currentText(), QString::fromLatin1(c.name));
        QTableView* grid = window.SgCriteri();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(c.first, 1));
        test::TypedAhead keys;
        for (const char* points : {"20", "9"}) {
            keys.type(QString::fromLatin1(points));
            keys.key(c.move);
        }
        keys.arrive();
        window.reject();
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        QStringList points;
        for (const Row& r : general->select(QStringLiteral("SELECT NumVal FROM Puntuacio WHERE Nom = ? ORDER BY NumPunt"),
                                            {QString::fromLatin1(c.name)}))
            points << (r[0].isNull() ? QStringLiteral("-") : QString::number(r[0].toDouble()));
        EXPECT_EQ(points, c.stored);
        window.hide();
    }
}

TEST_F(QueryWindowTest, CriteriaAreChosenCreatedAndTheBuiltInOneCannotBeChanged)
{
    QString nomCriteri;
    Criteri window(nomCriteri);
    ASSERT_TRUE(window.isOpen());
    ASSERT_GT(window.CbCriteri()->count(), 0);
    EXPECT_EQ(window.CbCriteri()->currentText(), QStringLiteral("(Quorix)"));
    EXPECT_FALSE(window.BtBorrar()->isEnabled());
    EXPECT_FALSE(window.points()->flags(window.points()->index(0, 1)) & Qt::ItemIsEditable);

    NouCriteri dialog(*window.criteria());
    dialog.TxSub()->setText(QStringLiteral("12"));
    dialog.TxNom()->setText(QStringLiteral("Quorix 2"));
    dialog.BtAcord_Click();
    ASSERT_EQ(dialog.created(), QStringLiteral("Quorix 2"));
    window.added(dialog.created());
    EXPECT_EQ(window.CbCriteri()->currentText(), QStringLiteral("Quorix 2"));
    EXPECT_TRUE(window.BtBorrar()->isEnabled());
    auto* m = window.points();
    ASSERT_EQ(m->rowCount(), 12);
    EXPECT_TRUE(m->setData(m->index(0, 1), QStringLiteral("25")));
    EXPECT_FALSE(m->setData(m->index(1, 1), QStringLiteral("2a")));
    window.SgCriteri()->setCurrentIndex(m->index(1, 1)); // the row typed into is left
    auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT NumVal FROM Puntuacio WHERE Nom = 'Quorix 2' AND NumPunt = 1")).toInt(), 25);
    EXPECT_TRUE(general->scalar(QStringLiteral("SELECT NumVal FROM Puntuacio WHERE Nom = 'Quorix 2' AND NumPunt = 2")).isNull());

    // Tab goes from the count to the name: the arrows beside the count take no focus, so a
    // blank in the name does not press one of them.
    {
        NouCriteri typed(*window.criteria());
        typed.show();
        QApplication::setActiveWindow(&typed);
        typed.TxSub()->setFocus();
        typed.TxSub()->selectAll();
        QTest::keyClicks(typed.TxSub(), QStringLiteral("5"));
        QTest::keyClick(typed.TxSub(), Qt::Key_Tab);
        EXPECT_TRUE(typed.TxNom()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Lliga 1"));
        EXPECT_EQ(typed.TxSub()->text(), QStringLiteral("5"));
        EXPECT_EQ(typed.TxNom()->text(), QStringLiteral("Lliga 1"));
    }
    // A paste into the count is taken as its keys would take it: digits only, or nothing.
    {
        NouCriteri pasted(*window.criteria());
        for (const auto& [clip, shown] : {std::pair{"1x2", "1"}, std::pair{"-5", "1"}, std::pair{"25", "25"}}) {
            pasted.TxSub()->selectAll();
            QApplication::clipboard()->setText(QString::fromLatin1(clip));
            QTest::keyClick(pasted.TxSub(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(pasted.TxSub()->text(), QString::fromLatin1(shown)) << clip;
        }
    }
    // Points typed one after another, each closed by Down, go to the positions one after
    // another: a typist's next points never replace the ones just typed.
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QTableView* grid = window.findChild<QTableView*>(QStringLiteral("SgCriteri"));
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        grid->setCurrentIndex(m->index(1, 1));
        for (const char* points : {"18", "15", "12"}) {
            typeKeys(QString::fromLatin1(points));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // on a cell not being typed in
        typeKeys(QStringLiteral("9"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        const char* const stored[] = {"25", "18", "15", "12", "", "9"};
        for (int position = 1; position <= 6; ++position)
            EXPECT_EQ(general
                          ->scalar(QStringLiteral("SELECT NumVal FROM Puntuacio WHERE Nom = 'Quorix 2' AND NumPunt = ?"),
                                   {position})
                          .toString(),
                      QString::fromLatin1(stored[position - 1]))
                << position;
        window.hide();
    }
    // A zero count becomes one position; the reserved name is refused and emptied.
    NouCriteri refused(*window.criteria());
    refused.TxSub()->setText(QStringLiteral("0"));
    EXPECT_EQ(refused.TxSub()->text(), QStringLiteral("1"));
    refused.TxNom()->setText(QStringLiteral("(quorix)"));
    refused.BtAcord_Click();
    EXPECT_TRUE(refused.created().isEmpty());
    EXPECT_TRUE(refused.TxNom()->text().isEmpty());

    window.BtAcord_Click();
    EXPECT_EQ(nomCriteri, QStringLiteral("Quorix 2"));
}

// The data check by keys alone: Tab moves from cell to cell, and leaves the grid for the buttons
// from its last cell (Shift+Tab from its first), as Ctrl+Tab (Ctrl+Shift+Tab) does from any cell;
// a cell being typed is stored as it is left. The column of the competition is passed over both
// ways, and the cell highlighted is the one the keys reach. Escape does not continue the build.
TEST_F(QueryWindowTest, TheDataCheckWindowIsUsedByKeys)
{
    workFile();
    auto work = Database::open(queryFiles::workPath());
    test::insertRow(*work, QStringLiteral("Notes"), {{"cognoms", QStringLiteral("Y")}, {"Licencia", 200}, {"Id_Compe", 1}});
    ConsulControl window(*work, {path(QStringLiteral("A.mdb")), path(QStringLiteral("B.mdb"))}, true);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableView* grid = window.SgGim();
    QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->rowCount(), 2);
    const int last = m->rowCount() - 1;
    const auto named = [&](const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); };
    struct Case {
        const char* what;
        int row, column;     // the cell the keys start from
        const char* typed;   // typed into it first (nullptr: nothing)
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focused; // the control the keys reach; nullptr: a cell of the grid
        int toRow, toColumn; // that cell
    };
    const Case cases[] = {
        {"Tab between cells", 0, QueryDataCheck::Name, nullptr, Qt::Key_Tab, Qt::NoModifier, nullptr, 0, QueryDataCheck::Licence},
        {"Tab at the end of a row", 0, QueryDataCheck::Fed, nullptr, Qt::Key_Tab, Qt::NoModifier, nullptr, 1, QueryDataCheck::Name},
        {"Shift+Tab over the competition", 1, QueryDataCheck::Exclou, nullptr, Qt::Key_Backtab, Qt::ShiftModifier, nullptr, 0, QueryDataCheck::Fed},
        {"Tab from the last cell", last, QueryDataCheck::Fed, nullptr, Qt::Key_Tab, Qt::NoModifier, "BtControl", 0, 0},
        {"Tab from the last cell typed", last, QueryDataCheck::Fed, "FCG", Qt::Key_Tab, Qt::NoModifier, "BtControl", 0, 0},
        {"Shift+Tab from the first cell", 0, QueryDataCheck::Exclou, nullptr, Qt::Key_Backtab, Qt::ShiftModifier, "BtSortir", 0, 0},
        {"Ctrl+Tab from any cell", 0, QueryDataCheck::Category, nullptr, Qt::Key_Tab, Qt::ControlModifier, "BtControl", 0, 0},
        {"Ctrl+Tab from a cell typed", 0, QueryDataCheck::Club, "GAM", Qt::Key_Tab, Qt::ControlModifier, "BtControl", 0, 0},
        {"Ctrl+Shift+Tab from any cell", 1, QueryDataCheck::Name, nullptr, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "BtSortir", 0, 0},
    };
    test::TypedAhead keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->setFocus();
        grid->setCurrentIndex(m->index(c.row, c.column));
        ASSERT_EQ(grid->currentIndex(), m->index(c.row, c.column));
        if (c.typed)
            keys.type(QString::fromLatin1(c.typed));
        keys.key(c.key, c.modifiers);
        keys.arrive();
        if (c.typed) {
            EXPECT_EQ(m->index(c.row, c.column).data().toString(), QString::fromLatin1(c.typed));
        }
        if (c.focused) {
            EXPECT_EQ(QApplication::focusWidget(), named(c.focused));
            EXPECT_EQ(grid->currentIndex(), m->index(c.row, c.column)) << "the grid keeps its cell";
        } else {
            EXPECT_EQ(QApplication::focusWidget(), grid);
            EXPECT_EQ(grid->currentIndex(), m->index(c.toRow, c.toColumn));
            EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{grid->currentIndex()})
                << "the cell highlighted is the one that takes the keys";
        }
    }
    // From the buttons back into the grid, and Escape there leaves the window open.
    named("BtSortir")->setFocus();
    keys.key(Qt::Key_Tab);
    keys.key(Qt::Key_Escape);
    keys.arrive();
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_TRUE(window.isVisible());
    window.BtSortir_Click();
}

TEST_F(QueryWindowTest, TheDataCheckWindowCorrectsAndGivesLicencesOnClosing)
{
    workFile();
    auto work = Database::open(queryFiles::workPath());
    work->exec(QStringLiteral("UPDATE Notes SET Licencia = 500"));
    for (const char* name : {"Anna", "Anna", "Berta"})
        test::insertRow(*work, QStringLiteral("Notes"), {{"cognoms", QString::fromLatin1(name)}, {"Id_Compe", 1}});
    ConsulControl window(*work, {path(QStringLiteral("A.mdb")), path(QStringLiteral("B.mdb"))}, true);
    EXPECT_EQ(window.SgGim()->model()->rowCount(), 4);
    EXPECT_TRUE(window.SgGim()->isColumnHidden(QueryDataCheck::IdCompe));
    // Dates and captions are not cut.
    const QFontMetrics shown = window.SgGim()->fontMetrics();
    EXPECT_GT(window.SgGim()->columnWidth(QueryDataCheck::BirthDate), shown.horizontalAdvance(QStringLiteral("28/07/2016")));
    for (int c = QueryDataCheck::Name; c <= QueryDataCheck::Fed; ++c)
        EXPECT_GT(window.SgGim()->columnWidth(c),
                  shown.horizontalAdvance(window.SgGim()->model()->headerData(c, Qt::Horizontal).toString()))
            << c;
    // Cancelling the first warning, asked as the row edited is stored, unticks the box; the query
    // keeps the edit.
    window.ChDades()->setChecked(true);
    prompter.script({Answer::Cancel});
    QAbstractItemModel* m = window.SgGim()->model();
    window.SgGim()->setCurrentIndex(m->index(0, QueryDataCheck::Fed));
    ASSERT_TRUE(m->setData(m->index(0, QueryDataCheck::Fed), QStringLiteral("FCG")));
    EXPECT_TRUE(window.ChDades()->isChecked());
    window.SgGim()->setCurrentIndex(m->index(1, QueryDataCheck::Fed));
    EXPECT_FALSE(window.ChDades()->isChecked());
    EXPECT_EQ(m->index(0, QueryDataCheck::Fed).data().toString(), QStringLiteral("FCG"));
    // An apostrophe pasted into a name, category, club or federation is kept as "´", as a typed
    // one is, so that the same name typed and pasted is one name.
    for (const int column : {int(QueryDataCheck::Name), int(QueryDataCheck::Club)}) {
        window.show();
        window.SgGim()->setCurrentIndex(m->index(2, column));
        window.SgGim()->edit(m->index(2, column));
        auto* editor = qobject_cast<QLineEdit*>(window.SgGim()->indexWidget(m->index(2, column)));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("D'Or"));
        editor->paste(); // as the cell's context menu does
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(m->index(2, column).data().toString(), QStringLiteral("D\u00B4Or")) << column;
    }
    // A birth date shows day first; one that is not a date is refused and the cell keeps its date.
    const QModelIndex birth = m->index(0, QueryDataCheck::BirthDate);
    ASSERT_TRUE(m->setData(birth, QStringLiteral("2/3/2012")));
    EXPECT_EQ(birth.data().toString(), QStringLiteral("02/03/2012"));
    prompter.clear();
    EXPECT_FALSE(m->setData(birth, QStringLiteral("32/3/2012")));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(birth.data().toString(), QStringLiteral("02/03/2012"));
    window.SgGim()->setCurrentIndex(m->index(1, QueryDataCheck::Name));
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT count(*) FROM Notes WHERE Dataneix = '2012-03-02'")).toInt(), 1);
    window.BtExclou_Click();
    EXPECT_EQ(window.BtExclou()->text(), QStringLiteral("No Exc.Cap"));
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT count(*) FROM Notes WHERE Exclou = 0")).toInt(), 0);
    window.BtSortir_Click();
    QList<int> given;
    for (const Row& r : work->select(QStringLiteral("SELECT Licencia FROM Notes WHERE cognoms <> 'X' ORDER BY cognoms, rowid")))
        given << r[0].toInt();
    EXPECT_EQ(given, (QList<int>{511, 511, 512}));
}

namespace {

// Records, with each message, the grid's current row and the check button's caption as they
// stand while the message is shown.
class WatchingPrompter : public ScriptedPrompter {
public:
    std::function<QString()> seen;
    QStringList seenAtMessages;
    void error(const QString& title, const QString& text) override
    {
        seenAtMessages << seen();
        ScriptedPrompter::error(title, text);
    }
    void information(const QString& title, const QString& text) override
    {
        seenAtMessages << seen();
        ScriptedPrompter::information(title, text);
    }
};

} // namespace

// The check moves the grid to each row it visits and counts it on its button, so that the
// message about one licence under two names stands over the row it speaks of, and the closing
// message over the rows read again with the button's own caption.
TEST_F(QueryWindowTest, TheDataCheckMessageStandsOverTheRowItSpeaksOf)
{
    ASSERT_TRUE(queryFiles::createWorkFile());
    auto work = Database::open(queryFiles::workPath());
    // In name order: Ana 7, Berta 8, Carla 9, Dana 7 (licence 7 under a second name, row 4).
    for (const auto& [name, licence] : {std::pair{"Ana", 7}, {"Berta", 8}, {"Carla", 9}, {"Dana", 7}, {"Eva", 10}})
        test::insertRow(*work, QStringLiteral("Notes"), {{"cognoms", QString::fromLatin1(name)}, {"Licencia", licence},
                                                         {"Id_Compe", 1}, {"Competicio", QStringLiteral("A")}});
    ConsulControl window(*work, {path(QStringLiteral("A.mdb"))}, true);
    WatchingPrompter watching;
    PrompterScope scope(watching);
    watching.seen = [&window] {
        return QString::number(window.SgGim()->currentIndex().row() + 1) + QLatin1Char(' ') + window.BtControl()->text();
    };
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::mouseClick(window.BtControl(), Qt::LeftButton);
    EXPECT_EQ(watching.seenAtMessages, QStringList{QStringLiteral("4 Corretgir 4/5")});
    EXPECT_EQ(window.SgGim()->currentIndex().row(), 3);
    EXPECT_EQ(window.SgGim()->currentIndex().column(), int(QueryDataCheck::Licence));
    // The name corrected, the next step runs to the end.
    QAbstractItemModel* m = window.SgGim()->model();
    ASSERT_TRUE(m->setData(m->index(3, QueryDataCheck::Licence), QStringLiteral("11")));
    QTest::mouseClick(window.BtControl(), Qt::LeftButton);
    ASSERT_EQ(watching.seenAtMessages.size(), 2);
    EXPECT_EQ(watching.asked().back().text, QStringLiteral("HA CORRETGIT LES COMPETICIONS."));
    EXPECT_EQ(watching.seenAtMessages.back().section(QLatin1Char(' '), 1), QStringLiteral("Corretgir"));
    EXPECT_EQ(window.BtControl()->text(), QStringLiteral("Corretgir"));
    EXPECT_EQ(window.SgGim()->currentIndex().row(), 0);
    EXPECT_EQ(window.SgGim()->currentIndex().column(), int(QueryDataCheck::Name));
    window.BtSortir_Click();
}

// A gymnast without a licence yet (none, or 0) who took part in two competitions is one gymnast
// under one name: the check pressed on screen compares her two rows as one group, and neither
// passes her by as one name under two licences nor stops on a licence she does not have.
TEST_F(QueryWindowTest, TheDataCheckTakesOneNameWithoutLicenceForOneGymnast)
{
    struct Gymnast {
        const char* name;
        QVariant licence;
        const char* born;
        const char* club;
    };
    struct Case {
        const char* what;
        std::vector<Gymnast> rows; // in name order, one competition each
        bool finished;
        int row, column; // where the step stops when it does not finish
    };
    const Case cases[] = {
        {"one name without licence in both", {{"Dina", 0, "2010-02-02", "Z"}, {"Dina", QVariant(), "2010-02-02", "Z"}, {"Eva", 0, "2009-01-01", "Z"}}, true, 0, 0},
        {"born on two days", {{"Dina", 0, "2010-02-02", "Z"}, {"Dina", 0, "2010-02-03", "Z"}}, false, 1, QueryDataCheck::BirthDate},
        {"in two clubs", {{"Dina", QVariant(), "2010-02-02", "Z"}, {"Dina", 0, "2010-02-02", "Q"}}, false, 1, QueryDataCheck::Club},
        {"a licence in one of them only", {{"Dina", 0, "2010-02-02", "Z"}, {"Dina", 7, "2010-02-02", "Z"}}, false, 1, QueryDataCheck::Licence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(queryFiles::createWorkFile());
        auto work = Database::open(queryFiles::workPath());
        work->exec(QStringLiteral("DELETE FROM Notes"));
        int competition = 0;
        for (const Gymnast& g : c.rows)
            test::insertRow(*work, QStringLiteral("Notes"),
                            {{"cognoms", QString::fromLatin1(g.name)}, {"Licencia", g.licence}, {"Dataneix", QString::fromLatin1(g.born)},
                             {"Club", QString::fromLatin1(g.club)}, {"Id_Compe", ++competition}, {"Competicio", QStringLiteral("C%1").arg(competition)}});
        prompter.clear();
        ConsulControl window(*work, {path(QStringLiteral("A.mdb")), path(QStringLiteral("B.mdb")), path(QStringLiteral("C.mdb"))}, true);
        window.show();
        QApplication::setActiveWindow(&window);
        QTest::mouseClick(window.BtControl(), Qt::LeftButton);
        if (c.finished) {
            EXPECT_EQ(prompter.asked().size(), 1);
            EXPECT_TRUE(!prompter.asked().isEmpty() && prompter.asked()[0].kind == PromptKind::Information);
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty());
            EXPECT_EQ(window.SgGim()->currentIndex().row(), c.row);
            EXPECT_EQ(window.SgGim()->currentIndex().column(), c.column);
        }
        window.BtSortir_Click();
    }
}

TEST_F(QueryWindowTest, ABuildNotSavedKeepsTheWindowOnCancelAndOnASaveThatDidNotHappen)
{
    Consulta::FileChoosers choosers;
    choosers.save = [](QWidget*, const QString&) { return QString(); }; // the save dialog cancelled
    Consulta window(state(), nullptr, choosers, services());
    window.show();
    window.session().desarEnabled = true;
    prompter.script({Answer::Cancel});
    window.close(); // the close box
    EXPECT_TRUE(window.isVisible());
    prompter.script({Answer::Yes});
    window.BtAnular_Click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.button(QStringLiteral("BtDesar"))->isEnabled());
    prompter.script({Answer::No});
    window.BtAnular_Click();
    EXPECT_FALSE(window.isVisible());
}

// With nothing to save, the window that comes back from its options or criteria dialog gives
// the focus to its close button, as it does when it is first shown; it is the active window again,
// though the desktop activates no window when the dialog closes (after its message, say).
TEST_F(QueryWindowTest, BackFromItsDialogsTheWindowFocusesCloseWhenNothingIsToBeSaved)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("Trofeu A"));
    QStringList toAdd = {a};
    Consulta::FileChoosers choosers;
    choosers.add = [&toAdd](QWidget*, const QString&) { return toAdd.isEmpty() ? QString() : toAdd.takeFirst(); };
    Consulta::ShellServices shell = services();
    test::ReturnClosedBoxes boxes;
    PrompterScope scope(boxes);
    int criteria = 0;
    shell.criteria = [&criteria](QWidget* parent, QuerySession&) {
        ++criteria;
        test::tellAndClose(parent);
    };
    Consulta window(state(), nullptr, choosers, shell);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); }));
    QPushButton* close = window.button(QStringLiteral("BtAnular"));
    EXPECT_EQ(window.focusWidget(), close);
    window.BtAfegir_Click();
    ASSERT_FALSE(window.button(QStringLiteral("BtDesar"))->isEnabled());

    window.list()->setFocus();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<OpConsul*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->BtAnular_Click();
    });
    QTest::mouseClick(window.button(QStringLiteral("BtOpcions")), Qt::LeftButton);
    EXPECT_EQ(window.focusWidget(), close) << "back from the options";
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 1000)) << "back from the options";

    window.list()->setFocus();
    QTest::mouseClick(window.button(QStringLiteral("BtCriteri")), Qt::LeftButton);
    EXPECT_EQ(criteria, 1);
    EXPECT_EQ(window.focusWidget(), close) << "back from the criteria";
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 1000)) << "back from the criteria";
}

// Add's file dialog closing over the window is no coming back to it: the focus stays on Add, where
// its access key put it, whether a file was chosen or the dialog cancelled. Space then adds the
// next file; it does not press Close, which would shut the window and lose the list put together.
TEST_F(QueryWindowTest, AfterAddsFileDialogTheFocusStaysOnAdd)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("Trofeu A"));
    struct Case {
        const char* name;
        bool choose; // the file is chosen in the dialog, else the dialog is cancelled
        int listed;
    };
    for (const Case& c : {Case{"a file chosen", true, 1}, Case{"the dialog cancelled", false, 0}}) {
        SCOPED_TRACE(c.name);
        int opened = 0;
        Consulta::FileChoosers choosers;
        // The program's own file dialog (not the desktop's), answered as soon as it shows.
        choosers.add = [&](QWidget* parent, const QString& folder) {
            ++opened;
            QFileDialog dialog(parent, QStringLiteral("Afegir Fitxer"), folder, QStringLiteral("Quorix (*.mdb)"));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFileMode(QFileDialog::ExistingFile);
            const bool choose = c.choose && opened == 1;
            QTimer::singleShot(0, &dialog, [&dialog, &a, choose] {
                if (!choose) {
                    dialog.reject();
                    return;
                }
                dialog.selectFile(a);
                static_cast<QDialog&>(dialog).accept(); // its Open button
            });
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
        Consulta window(state(), nullptr, choosers, services());
        ASSERT_TRUE(test::shownActive(&window));
        QPushButton* add = window.button(QStringLiteral("BtAfegir"));
        test::TypedAhead keys;
        keys.key(Qt::Key_A, Qt::AltModifier);
        keys.arrive();
        QTest::qWait(30); // the window active again, and its activation done
        ASSERT_EQ(opened, 1);
        EXPECT_EQ(window.session().competitions(), c.listed);
        const QWidget* focused = window.focusWidget();
        EXPECT_EQ(focused, add) << (focused ? focused->objectName().toStdString() : "no focus");

        keys.key(Qt::Key_Space);
        keys.arrive();
        QTest::qWait(30);
        EXPECT_EQ(opened, 2) << "Space adds the next file";
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.session().competitions(), c.listed);
    }
}

// A saved criterion gone when the query is built: its question stays open longer than any wait
// of a progress (the build's progress, and Qt's own, which shows itself after four seconds), and
// the progress never stands over it; the No typed then reaches the question and the build stops.
TEST_F(QueryWindowTest, TheBuildsProgressNeverCoversItsQuestion)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("Trofeu A"));
    QStringList toAdd = {a};
    Consulta::FileChoosers choosers;
    choosers.add = [&toAdd](QWidget*, const QString&) { return toAdd.isEmpty() ? QString() : toAdd.takeFirst(); };
    MessageBoxPrompter real;
    PrompterScope scope(real);
    Consulta window(state(), nullptr, choosers, services());
    ASSERT_TRUE(test::shownActive(&window));
    window.BtAfegir_Click();
    window.session().options.values.ChPunts = true;
    window.session().NomCriteri = QStringLiteral("Lliga perduda");

    QPointer<QMessageBox> question;
    QString asked;
    QStringList covering; // what stood on screen over the open question
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &window, [&] {
        if (!question)
            question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!question || !question->isVisible())
            return;
        asked = question->text();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != question && w != &window && w->isVisible() && qobject_cast<QDialog*>(w) &&
                !covering.contains(w->metaObject()->className()))
                covering << QString::fromLatin1(w->metaObject()->className());
    });
    watch.start(20);
    test::TypedAhead typed;
    bool leftOpen = false;
    QTimer::singleShot(4500, &window, [&] { typed.type(QStringLiteral("n")); });
    // A question whose keys were lost is answered at last, so that the case ends.
    QTimer::singleShot(9000, &window, [&] {
        if (question && question->isVisible()) {
            leftOpen = true;
            question->button(QMessageBox::No)->click();
        }
    });
    QTest::mouseClick(window.button(QStringLiteral("BtCrear")), Qt::LeftButton);
    watch.stop();
    EXPECT_TRUE(asked.contains(QStringLiteral("LLIGA PERDUDA"))) << asked.toStdString();
    EXPECT_TRUE(covering.isEmpty()) << covering.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(leftOpen) << "the No typed reached the question";
    EXPECT_FALSE(window.button(QStringLiteral("BtDesar"))->isEnabled()) << "the build stopped";
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 2000));
}

// While a query is built, the list selects each competition as it is read, as the organiser
// sees on screen.
TEST_F(QueryWindowTest, TheBuildSelectsEachCompetitionInTheListAsItReadsIt)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("Trofeu A"));
    const QString b = competition(QStringLiteral("B.mdb"), QStringLiteral("Copa B"), {QStringLiteral(" 32.000")});
    const QString c = competition(QStringLiteral("C.mdb"), QStringLiteral("Lliga C"), {QStringLiteral(" 29.000")});
    QStringList toAdd = {a, b, c};
    Consulta::FileChoosers choosers;
    choosers.add = [&toAdd](QWidget*, const QString&) { return toAdd.isEmpty() ? QString() : toAdd.takeFirst(); };
    Consulta window(state(), nullptr, choosers, services());
    window.show();
    for (int i = 0; i < 3; ++i)
        window.BtAfegir_Click();
    window.session().options.values.ChPunts = false;
    QList<int> read;
    QObject::connect(window.list()->selectionModel(), &QItemSelectionModel::currentChanged,
                     [&read](const QModelIndex& current) { read << current.row(); });
    window.button(QStringLiteral("BtCrear"))->click();
    ASSERT_TRUE(window.button(QStringLiteral("BtDesar"))->isEnabled()) << lastText().toStdString();
    EXPECT_EQ(read, (QList<int>{0, 1, 2}));
    EXPECT_EQ(window.list()->currentIndex().row(), 2);
}

// The arrows step through the counts, each shown with its options, with the focus kept in the
// list; Enter chooses the count reached and moves the focus on, once.
TEST_F(QueryWindowTest, TheArrowsStepThroughTheCountsAndEnterMovesOn)
{
    QueryOptionsForm form;
    form.setTxNum(QStringLiteral("3"), 3);
    OpConsul dialog(form, 3);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QComboBox* counts = dialog.LsTxNum();
    ASSERT_EQ(counts->count(), 3);
    counts->setCurrentIndex(0);
    counts->setFocus();
    QTest::keyClick(counts, Qt::Key_Down);
    QTest::keyClick(counts, Qt::Key_Down);
    EXPECT_EQ(counts->currentIndex(), 2);
    EXPECT_TRUE(counts->hasFocus());
    EXPECT_EQ(form.listSelection, 2) << "the count reached is shown with its options";
    QTest::keyClick(counts, Qt::Key_Return);
    EXPECT_EQ(form.listSelection, 2);
    EXPECT_EQ(counts->currentIndex(), 2);
    EXPECT_FALSE(counts->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    dialog.BtAnular_Click();
}

// The options dialog opens on the count of best results chosen as a choice in its list is, and
// the focus goes where that choice sends it: to the kind of result selected, or to the first kind
// when every competition counts and a kind per apparatus was selected. The Space typed as the
// dialog comes up acts on that kind, never on the points box at the top.
TEST_F(QueryWindowTest, TheOptionsDialogOpensWithTheFocusOnTheKindOfResult)
{
    const struct {
        const char* txNum; // the count of best results when the dialog opens
        int kind;          // the kind of result selected then
        int focused;       // the kind that has the focus (and stays selected)
    } cases[] = {
        {"3", 0, 0},
        {"3", 2, 2},
        {"3", 1, 0}, // a kind per apparatus becomes the same kind over the all-around
        {"3", 3, 2},
        {"2", 1, 1},
        {"1", 3, 3},
        {"", 1, 0}, // no count yet: every competition is chosen
    };
    const QStringList files = {competition(QStringLiteral("A.mdb"), QStringLiteral("Trofeu A")),
                               competition(QStringLiteral("B.mdb"), QStringLiteral("Trofeu B")),
                               competition(QStringLiteral("C.mdb"), QStringLiteral("Trofeu C"))};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.txNum) + " kind " + std::to_string(c.kind));
        QStringList toAdd = files;
        Consulta::FileChoosers choosers;
        choosers.add = [&toAdd](QWidget*, const QString&) { return toAdd.isEmpty() ? QString() : toAdd.takeFirst(); };
        Consulta window(state(), nullptr, choosers, services());
        ASSERT_TRUE(test::shownActive(&window));
        for (int i = 0; i < files.size(); ++i)
            window.BtAfegir_Click();
        QueryOptionsForm& form = window.session().options;
        form.setTxNum(QString::fromLatin1(c.txNum), 3);
        form.values.OpNotesPunts = c.kind;

        QString focused = QStringLiteral("nothing");
        bool typed = false;
        test::TypedAhead keys;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &window, [&] {
            auto* dialog = qobject_cast<OpConsul*>(QApplication::activeModalWidget());
            if (typed || !dialog || !dialog->isActiveWindow())
                return;
            typed = true;
            if (QWidget* w = QApplication::focusWidget())
                focused = w->objectName();
            keys.key(Qt::Key_Space);
            keys.queue([dialog] { dialog->BtAcord_Click(); });
        });
        watch.start(10);
        // A dialog never shown active is closed, so that the case ends.
        QTimer::singleShot(5000, &window, [] {
            if (auto* dialog = qobject_cast<OpConsul*>(QApplication::activeModalWidget()))
                dialog->BtAnular_Click();
        });
        QTest::mouseClick(window.button(QStringLiteral("BtOpcions")), Qt::LeftButton);
        watch.stop();
        keys.arrive();
        ASSERT_TRUE(typed) << "the dialog came up";
        EXPECT_EQ(focused, QStringLiteral("OpNotesPunts%1").arg(c.focused));
        EXPECT_TRUE(form.values.ChPunts) << "the Space went to the kind, not to the points box";
        EXPECT_EQ(form.values.OpNotesPunts, c.focused);
    }
}

// A saved query added to the list as an entry of its own (Cancel to the question, which is asked
// with the information icon) gives its gymnasts' results to the query built from the list, as a
// competition does.
TEST_F(QueryWindowTest, ASavedQueryAddedAsAnEntryGivesItsResultsToTheBuild)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("Trofeu A"));
    const QString q = savedQuery(QStringLiteral("Lliga.mdb"), {{QStringLiteral("Trofeu A"), a}}, {}, QStringLiteral("LLIGA"));
    {
        auto db = Database::open(q);
        test::insertRow(*db, QStringLiteral("Gim"),
                  {{"Licencia", 200}, {"Cognoms", QStringLiteral("PUIG, Anna")}, {"Categoria", QStringLiteral("A")},
                   {"Club", QStringLiteral("CG Nord")}, {"TotalSalt", QStringLiteral("09.500")},
                   {"Total", QStringLiteral(" 38.400")}, {"RanTot", QStringLiteral("1")}});
        test::insertRow(*db, QStringLiteral("Gim"),
                  {{"Licencia", 201}, {"Cognoms", QStringLiteral("ROCA, Pia")}, {"Categoria", QStringLiteral("A")},
                   {"Total", QStringLiteral(" 35.100")}, {"RanTot", QStringLiteral("2")}});
    }
    QStringList toAdd = {a, q};
    Consulta::FileChoosers choosers;
    choosers.add = [&toAdd](QWidget*, const QString&) { return toAdd.isEmpty() ? QString() : toAdd.takeFirst(); };
    MessageBoxPrompter real;
    PrompterScope scope(real);
    Consulta window(state(), nullptr, choosers, services());
    ASSERT_TRUE(test::shownActive(&window));

    // Every box is read and answered: the query's question with Cancel, any other with Return.
    QStringList told;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    std::optional<test::BoxWatch> watch(std::in_place, [&](QMessageBox* box) {
        told << box->text();
        if (box->text() == Texts::get(queryText::OpenOrAddQuery)) {
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(QMessageBox::Cancel)->click();
        } else {
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    window.BtAfegir_Click();
    window.BtAfegir_Click();
    ASSERT_EQ(window.list()->model()->rowCount(), 2) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window.list()->model()->index(1, 0).data().toString(), QStringLiteral("LLIGA"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);

    window.session().options.values.ChPunts = false;
    told.clear();
    QTest::mouseClick(window.button(QStringLiteral("BtCrear")), Qt::LeftButton);
    watch.reset();
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window.button(QStringLiteral("BtDesar"))->isEnabled());

    auto work = Database::open(queryFiles::workPath());
    const std::vector<Row> compe = work->select(QStringLiteral("SELECT Competicio, Path, Id_Compe FROM Competicio ORDER BY Id_Compe"));
    ASSERT_EQ(compe.size(), 2u);
    EXPECT_EQ(compe[1].text(QStringLiteral("Competicio")), QStringLiteral("LLIGA"));
    EXPECT_EQ(compe[1].text(QStringLiteral("Path")), q);
    const std::vector<Row> notes =
        work->select(QStringLiteral("SELECT cognoms, Licencia, Club, Salt, Total, RanTot, Competicio FROM Notes "
                                    "WHERE Id_Compe = 2 ORDER BY Licencia"));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].text(QStringLiteral("cognoms")), QStringLiteral("PUIG, Anna"));
    EXPECT_EQ(notes[0].text(QStringLiteral("Club")), QStringLiteral("CG Nord"));
    EXPECT_EQ(notes[0].text(QStringLiteral("Salt")), QStringLiteral(" 9.500"));
    EXPECT_EQ(notes[0].text(QStringLiteral("Total")), QStringLiteral(" 38.400"));
    EXPECT_EQ(notes[0].text(QStringLiteral("RanTot")), QStringLiteral("1"));
    EXPECT_EQ(notes[1].value(QStringLiteral("Licencia")).toInt(), 201);
    EXPECT_EQ(notes[1].text(QStringLiteral("Competicio")), QStringLiteral("LLIGA"));
    // Her results in both entries stand in the query's result.
    EXPECT_EQ(work->scalar(QStringLiteral("SELECT count(*) FROM Gim")).toInt(), 3);
    work.reset();
    window.session().desarEnabled = false;
}

// A build that leaves nothing to save (every row excluded in the data check, or stopped at the
// question of a missing criterion) gives the focus back to the close button, so that Enter closes.
TEST_F(QueryWindowTest, ABuildWithNothingToSaveFocusesClose)
{
    struct Case {
        const char* name;
        bool excludeAll;       // the data check excludes every row
        bool missingCriterion; // the build asks for the criterion and is told No
    };
    for (const Case& c : {Case{"all excluded", true, false}, Case{"criterion refused", false, true}}) {
        SCOPED_TRACE(c.name);
        const QString a = competition(QString::fromLatin1(c.name) + QStringLiteral(".mdb"), QStringLiteral("Trofeu A"));
        QStringList toAdd = {a};
        Consulta::FileChoosers choosers;
        choosers.add = [&toAdd](QWidget*, const QString&) { return toAdd.isEmpty() ? QString() : toAdd.takeFirst(); };
        Consulta::ShellServices shell = services();
        shell.dataCheck = [&c](QWidget*, Database& work, QuerySession&) {
            if (c.excludeAll)
                work.exec(QStringLiteral("UPDATE Notes SET Exclou = 1"));
        };
        Consulta window(state(), nullptr, choosers, shell);
        ASSERT_TRUE(test::shownActive(&window));
        window.BtAfegir_Click();
        window.session().options.values.ChPunts = c.missingCriterion;
        window.session().NomCriteri = c.missingCriterion ? QStringLiteral("Lliga perduda") : QString();
        prompter.script({Answer::No});
        window.list()->setFocus();
        QTest::mouseClick(window.button(QStringLiteral("BtCrear")), Qt::LeftButton);
        ASSERT_FALSE(window.button(QStringLiteral("BtDesar"))->isEnabled());
        EXPECT_EQ(window.focusWidget(), window.button(QStringLiteral("BtAnular")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
        prompter.clear();
    }
}

namespace {

// The points of criterion "Regional" and the D values of category "Cadet", as stored.
QString storedPoints(const QString& folder)
{
    auto general = Database::open(folder + QStringLiteral("/General.mdb"));
    QStringList points;
    for (const Row& r : general->select(
             QStringLiteral("SELECT NumVal FROM Puntuacio WHERE Nom = 'Regional' ORDER BY NumPunt")))
        points << (r[0].isNull() ? QStringLiteral("-") : r[0].toString());
    return points.join(QLatin1Char(' '));
}

QString storedDValues(const QString& folder)
{
    auto general = Database::open(folder + QStringLiteral("/General.mdb"));
    const std::vector<Row> rows = general->select(QStringLiteral("SELECT DSalt, DParale FROM Categoria WHERE Categoria = 'Cadet'"));
    return rows.empty() ? QStringLiteral("<none>") : rows[0][0].toString() + QLatin1Char('|') + rows[0][1].toString();
}

} // namespace

// The grids of a criterion's points and of the categories' D values store a row as the cursor
// leaves it (or as the window closes); Enter is no key of theirs (it beeps, and the value stays in
// its cell), the first Escape gives up what is not stored and the next one closes the window.
// Each case is typed into the real window, and the rows are read back after its keys.
TEST_F(QueryWindowTest, TypedValuesAreStoredAsTheRowIsLeftAndEscapeGivesThemUp)
{
    {
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        general->exec(QStringLiteral("DELETE FROM Categoria"));
        for (const char* name : {"(Cap)", "Cadet", "Infantil"})
            test::insertRow(*general, QStringLiteral("Categoria"),
                            {{"Categoria", QString::fromLatin1(name)}, {"Grup", 0}, {"Fem", 1}, {"DSalt", "4.0"}});
        for (int position = 1; position <= 3; ++position)
            test::insertRow(*general, QStringLiteral("Puntuacio"),
                            {{"Nom", QStringLiteral("Regional")}, {"NumPunt", position},
                             {"NumVal", position == 1 ? QVariant(10) : QVariant()}});
    }
    state().TextCap = QStringLiteral("(Cap)");
    enum class Grid { Points, DValues };
    struct Step {
        const char* keys; // typed (TypedAhead::spelled)
        const char* stored;
        bool open;      // the window after the keys
        bool beeped;    // Enter beeped
    };
    struct Case {
        const char* name;
        Grid grid;
        int row; // the cell typed into first: its row, in the first value column
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"points typed over, Enter, Escape, Escape", Grid::Points, 0, {{"30\r", "10 - -", true, true},
                                                                    {"\x1b", "10 - -", true, false},
                                                                    {"\x1b", "10 - -", false, false}}},
        {"points of an empty position, Enter, Escape", Grid::Points, 1, {{"7\r\x1b", "10 - -", true, true},
                                                                       {"\x1b", "10 - -", false, false}}},
        {"points left by Down are stored", Grid::Points, 1, {{"7\u2193", "10 7 -", true, false},
                                                             {"5\x1b\x1b", "10 7 -", false, false}}},
        {"a D value, Enter, Escape, Escape", Grid::DValues, 0, {{"5,4\r\x1b", "4.0|", true, true},
                                                                {"\x1b", "4.0|", false, false}}},
        // The Escape in the untouched cell Tab opened gives the row up at once.
        {"two D values of a row, then Escape", Grid::DValues, 0, {{"5,4\t6\t\x1b", "4.0|", true, false},
                                                                 {"\x1b", "4.0|", false, false}}},
        {"a D value left by Down is stored", Grid::DValues, 0, {{"5,4\t6\u2193", "5.4|6", true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString nomCriteri = QStringLiteral("Regional");
        std::unique_ptr<QDialog> window;
        QTableView* grid = nullptr;
        if (c.grid == Grid::Points) {
            auto* w = new Criteri(nomCriteri);
            grid = w->SgCriteri();
            window.reset(w);
        } else {
            auto* w = new OpConCate(QStringLiteral("Notes D"));
            grid = w->SgAuto();
            window.reset(w);
        }
        ASSERT_TRUE(test::shownActive(window.get()));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(c.row, 1));
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.keys);
            test::TypedAhead keys;
            keys.spelled(QString::fromUtf8(s.keys));
            kta::BeepCount beeps;
            keys.arrive();
            EXPECT_EQ(c.grid == Grid::Points ? storedPoints(programFolder()) : storedDValues(programFolder()),
                      QString::fromLatin1(s.stored));
            EXPECT_EQ(window->isVisible(), s.open);
            EXPECT_EQ(beeps.heard() > 0, s.beeped);
        }
        window.reset();
        // What was given up stays given up once the window is gone.
        EXPECT_EQ(c.grid == Grid::Points ? storedPoints(programFolder()) : storedDValues(programFolder()),
                  QString::fromLatin1(c.steps.back().stored));
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        general->exec(QStringLiteral("UPDATE Puntuacio SET NumVal = CASE NumPunt WHEN 1 THEN 10 END"));
        general->exec(QStringLiteral("UPDATE Categoria SET DSalt = '4.0', DParale = NULL"));
    }
}

// A correction typed in the data check is stored as the row is left, into the query and (with the
// box ticked) into the competition, after its warning; Enter keeps it pending, and Escape gives it
// up before anything is written or asked. Escape never closes the window (its closing goes on
// with the build).
TEST_F(QueryWindowTest, ADataCheckCorrectionIsStoredAsTheRowIsLeftAndEscapeGivesItUp)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("A"), {QStringLiteral(" 30.000"), QStringLiteral(" 31.000")});
    workFile();
    auto work = Database::open(queryFiles::workPath());
    work->exec(QStringLiteral("DELETE FROM Notes"));
    for (int i = 0; i < 2; ++i)
        test::insertRow(*work, QStringLiteral("Notes"), {{"cognoms", QStringLiteral("Gymnast %1").arg(i + 1)},
                                                         {"Licencia", 100 + i}, {"Id_Compe", 1}});
    ConsulControl window(*work, {a}, true);
    ASSERT_TRUE(test::shownActive(&window));
    window.ChDades()->setChecked(true);
    QTableView* grid = window.SgGim();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, QueryDataCheck::Name));
    const auto stored = [&] {
        auto competitionFile = Database::open(a);
        return work->scalar(QStringLiteral("SELECT cognoms FROM Notes WHERE Licencia = 100")).toString() + QLatin1Char('|') +
               competitionFile->scalar(QStringLiteral("SELECT cognoms FROM gim WHERE Licencia = 100")).toString();
    };
    struct Step {
        const char* keys; // typed (TypedAhead::spelled)
        const char* shown; // the name cell of the first row
        const char* stored;
        int asked; // warnings asked so far
    };
    const Step steps[] = {{"NOVA\r", "NOVA", "Gymnast 1|Gymnast 1", 0},
                          {"\x1b", "Gymnast 1", "Gymnast 1|Gymnast 1", 0},
                          {"\x1b", "Gymnast 1", "Gymnast 1|Gymnast 1", 0},
                          {"NOVA\r\u2193", "NOVA", "NOVA|NOVA", 1}};
    prompter.script({Answer::Ok});
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        test::TypedAhead keys;
        keys.spelled(QString::fromUtf8(s.keys));
        keys.arrive();
        EXPECT_EQ(grid->model()->index(0, QueryDataCheck::Name).data().toString(), QString::fromLatin1(s.shown));
        EXPECT_EQ(stored(), QString::fromLatin1(s.stored));
        EXPECT_EQ(prompter.asked().size(), s.asked);
        EXPECT_TRUE(window.isVisible());
    }
    window.BtSortir_Click();
}

// A licence taken away in the check (emptied, or typed as 0) is no licence another gymnast of the
// competition already has, even where gymnasts without one are listed: the competition's gymnast
// loses hers as the query's row does, and nothing is refused.
TEST_F(QueryWindowTest, ALicenceTakenAwayIsWrittenBackWithoutARefusal)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("A"), {QStringLiteral(" 30.000"), QStringLiteral(" 31.000")});
    Database::open(a)->exec(QStringLiteral("UPDATE gim SET Licencia = 0 WHERE Dorsal = 2"));
    const struct {
        const char* typed;
        const char* stored; // the licence of the competition's gymnast afterwards ("<null>": none)
    } cases[] = {{"", "<null>"}, {"0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Database::open(a)->exec(QStringLiteral("UPDATE gim SET Licencia = 100 WHERE Dorsal = 1"));
        workFile();
        auto work = Database::open(queryFiles::workPath());
        work->exec(QStringLiteral("DELETE FROM Notes"));
        for (int i = 0; i < 2; ++i)
            test::insertRow(*work, QStringLiteral("Notes"), {{"cognoms", QStringLiteral("Gymnast %1").arg(i + 1)},
                                                             {"Licencia", i == 0 ? 100 : 0}, {"Id_Compe", 1}});
        ConsulControl window(*work, {a}, true);
        ASSERT_TRUE(test::shownActive(&window));
        window.ChDades()->setChecked(true);
        prompter.clear();
        prompter.script({Answer::Ok});
        QAbstractItemModel* m = window.SgGim()->model();
        window.SgGim()->setCurrentIndex(m->index(0, QueryDataCheck::Licence));
        ASSERT_TRUE(m->setData(m->index(0, QueryDataCheck::Licence), QString::fromLatin1(c.typed)));
        window.SgGim()->setCurrentIndex(m->index(1, QueryDataCheck::Name)); // the row is left: stored
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::OkCancel) << "only the warning on modifying the competitions";
        const QVariant licence = Database::open(a)->scalar(QStringLiteral("SELECT Licencia FROM gim WHERE Dorsal = 1"));
        EXPECT_EQ(licence.isNull() ? QStringLiteral("<null>") : licence.toString(), QString::fromLatin1(c.stored));
        window.BtSortir_Click();
    }
}

// Escape is the window's own key, not a character typed: a box or grid that takes only some keys
// lets it through, so that the options dialog closes as Cancel from its band boxes (putting the
// bands back), and the criteria window closes from the grid of the built-in criterion, which
// takes no other key but Tab.
TEST_F(QueryWindowTest, EscapeClosesTheWindowFromABoxThatTakesOnlySomeKeys)
{
    for (const char* name : {"TxPerMin", "TxPerMax"}) {
        SCOPED_TRACE(name);
        QueryOptionsForm form;
        OpConsul dialog(form, 0);
        ASSERT_TRUE(test::shownActive(&dialog));
        QLineEdit* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        test::TypedAhead keys;
        keys.type(QStringLiteral("60"));
        keys.key(Qt::Key_Escape);
        keys.arrive();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        EXPECT_EQ(form.values.TxPerMin, QStringLiteral("79%"));
        EXPECT_EQ(form.values.TxPerMax, QStringLiteral("99%"));
    }
    QString nomCriteri;
    Criteri window(nomCriteri);
    ASSERT_TRUE(window.isOpen());
    ASSERT_EQ(window.CbCriteri()->currentText(), QStringLiteral("(Quorix)"));
    ASSERT_TRUE(test::shownActive(&window));
    window.SgCriteri()->setFocus();
    test::TypedAhead keys;
    keys.key(Qt::Key_Escape);
    keys.arrive();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), int(QDialog::Rejected));
    EXPECT_TRUE(nomCriteri.isEmpty());
}

// The bands of the data check group the rows of one licence: a licence corrected in the grid
// moves its row into the band of the rows it now shares a licence with as soon as the row is
// stored, and the rows after it follow; a licence given up with Escape changes nothing.
TEST_F(QueryWindowTest, TheDataCheckBandsFollowACorrectedLicence)
{
    const QString a = competition(QStringLiteral("A.mdb"), QStringLiteral("A"), {QStringLiteral(" 30.000")});
    struct Case {
        const char* keys; // typed on the second row's licence (TypedAhead::spelled)
        bool banded[3];   // each row drawn on the band's colour afterwards
    };
    const Case cases[] = {{"100\r\u2193", {true, true, false}},
                          {"100\r\x1b", {true, false, true}},
                          {"300\r\u2193", {true, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        workFile();
        auto work = Database::open(queryFiles::workPath());
        work->exec(QStringLiteral("DELETE FROM Notes"));
        for (int i = 0; i < 3; ++i)
            test::insertRow(*work, QStringLiteral("Notes"), {{"cognoms", QStringLiteral("Gymnast %1").arg(i + 1)},
                                                             {"Licencia", 100 * (i + 1)}, {"Id_Compe", 1}});
        ConsulControl window(*work, {a}, true);
        ASSERT_TRUE(test::shownActive(&window));
        QTableView* grid = window.SgGim();
        QAbstractItemModel* m = grid->model();
        const auto banded = [m](int row) { return m->index(row, QueryDataCheck::Name).data(Qt::BackgroundRole).isValid(); };
        ASSERT_TRUE(banded(0));
        ASSERT_FALSE(banded(1));
        ASSERT_TRUE(banded(2));
        grid->setFocus();
        grid->setCurrentIndex(m->index(1, QueryDataCheck::Licence));
        test::TypedAhead keys;
        keys.spelled(QString::fromUtf8(c.keys));
        keys.arrive();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(banded(row), c.banded[row]) << row;
        window.BtSortir_Click();
    }
}

// Two competitions whose file names differ only in letter case are two files here, and each
// takes its place in the list; one file named a second way (through "." in its path) is the
// entry already listed.
TEST_F(QueryWindowTest, TheListTakesEachFileOnceByTheFileItIsNotByTheLettersOfItsName)
{
    const QString lower = competition(QStringLiteral("Copa.mdb"), QStringLiteral("Copa petita"));
    const QString upper = competition(QStringLiteral("COPA.mdb"), QStringLiteral("Copa gran"));
    const QString again = QFileInfo(lower).absolutePath() + QStringLiteral("/./Copa.mdb");
    QStringList toAdd;
    Consulta::FileChoosers choosers;
    choosers.add = [&toAdd](QWidget*, const QString&) { return toAdd.isEmpty() ? QString() : toAdd.takeFirst(); };
    Consulta window(state(), nullptr, choosers, services());
    window.show();
    auto* add = window.findChild<QPushButton*>(QStringLiteral("BtAfegir"));
    ASSERT_NE(add, nullptr);
    auto titles = [&window] {
        QStringList t;
        for (int r = 0; r < window.list()->model()->rowCount(); ++r)
            t << window.list()->model()->index(r, 0).data().toString();
        return t.join(QLatin1Char(','));
    };
    struct Step {
        QString file;
        const char* list;
    };
    const Step steps[] = {{lower, "COPA PETITA"},
                          {upper, "COPA PETITA,COPA GRAN"},
                          {again, "COPA PETITA,COPA GRAN"},
                          {upper, "COPA PETITA,COPA GRAN"}};
    for (const Step& s : steps) {
        toAdd = {s.file};
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(titles(), QString::fromLatin1(s.list)) << s.file.toStdString();
    }
}
