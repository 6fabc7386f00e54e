// The inscription window, the recipe editor and the surname question as the user drives them.
#include "inscription/inscription_hooks.h"
#include "inscription/inscription_window.h"
#include "inscription/recipe_editor.h"
#include "inscription/surname_chooser.h"
#include "inscription_fixture.h"
#include "dropped_list.h"
#include "message_boxes.h"
#include "typed_ahead.h"

#include "common/row_table_model.h"
#include "masterlists/master_lists_window.h"
#include "masterlists/masterlists_hooks.h"
#include "masterlists/list_definitions.h"
#include "app/window_place.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QApplication>
#include <QTimer>
#include <QScreen>
#include <QGuiApplication>

using namespace kta;
using namespace kta::test;

namespace {

class InscriptionWindowTest : public InscriptionFixture {
protected:
    void SetUp() override
    {
        InscriptionFixture::SetUp();
        state().FitxerCompeticio = competitionFile;
        state().TitolCompeticio = QStringLiteral("Trofeu de Tardor");
    }
    void TearDown() override
    {
        inscriptionHooks() = {};
        InscriptionFixture::TearDown();
    }

    InscriptionRequest handed(MasterList list, const QString& table, const QList<qint64>& keys)
    {
        InscriptionRequest r;
        r.list = list;
        r.table = table;
        r.caption = QStringLiteral("Inscriure a la Competició");
        for (qint64 key : keys) {
            std::vector<Row> rows = general->select(QStringLiteral("SELECT rowid, * FROM ") + Database::quoted(table) +
                                                        QStringLiteral(" WHERE rowid = ?"),
                                                    {key});
            r.rows.push_back(rows.front());
            r.codes.append(rows.front().value(QStringLiteral("licencia")).toLongLong());
        }
        return r;
    }

    QStringList gimColumn(const QString& field)
    {
        competition.reset();
        competition = Database::open(competitionFile);
        return column(*competition, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM gim ORDER BY Dorsal"));
    }
};

QStringList itemsOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

TEST_F(InscriptionWindowTest, GymnastsOfOneClubGetItsPreferredSubTeam)
{
    master(QStringLiteral("Club"), {{"Club", "Club A"}, {"licencia", 40}});
    master(QStringLiteral("Equips"), {{"Id", 40}, {"Equip", "Club A - 1"}, {"Prefe", 1}});
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"), {{"club", "Club A"}, {"categoria", "Cadet"}});
    const qint64 b = gymnast(2, QStringLiteral("Berta"), QStringLiteral("ROCA"), {{"club", "Club A"}, {"categoria", "Infantil"}});

    IncriureGim window(handed(ListGymnasts, QStringLiteral("Gimnasta"), {a, b}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Inscriure a la Competició"));
    EXPECT_EQ(window.LbCompe->text(), QStringLiteral("Trofeu de Tardor"));
    EXPECT_EQ(window.LbPath->text(), competitionFile);
    EXPECT_EQ(window.Label2->text(), QStringLiteral("Equip: Club A"));
    EXPECT_EQ(window.LbNombre->text(), QStringLiteral("Has seleccionat 2 gimnastes."));
    EXPECT_EQ(itemsOf(window.CbClub), (QStringList{"Club A", teamSeparator(), "Club A - 1"}));
    EXPECT_EQ(window.CbClub->currentText(), QStringLiteral("Club A - 1"));
    EXPECT_EQ(window.VarCodi, 40);
    EXPECT_TRUE(window.BtInscriure->isEnabled());
    EXPECT_FALSE(window.BtEquips->isEnabled()); // no sub-team card installed

    // Choosing the separator goes back to the club.
    window.CbClub->setCurrentIndex(1);
    emit window.CbClub->activated(1);
    EXPECT_EQ(window.CbClub->currentIndex(), 0);
    // The keys step over the separator, both ways (it sent them back to the club).
    window.CbClub->setFocus();
    QTest::keyClick(window.CbClub, Qt::Key_Down);
    EXPECT_EQ(window.CbClub->currentText(), QStringLiteral("Club A - 1"));
    QTest::keyClick(window.CbClub, Qt::Key_Up);
    EXPECT_EQ(window.CbClub->currentText(), QStringLiteral("Club A"));
    window.CbClub->setCurrentIndex(2);

    window.ChEquip->setChecked(true);
    EXPECT_TRUE(window.inscribeNow());
    EXPECT_EQ(gimColumn(QStringLiteral("Club || '|' || Institucio || '|' || Categoria || '|' || NoEquip")),
              (QStringList{"Club A - 1|Club A|Cadet|1", "Club A - 1|Club A|Infantil|1"}));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Information);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control Inscriure Competició"));
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("S'han inscrit 2 gimnastes.\t\n"));
}

TEST_F(InscriptionWindowTest, MixedClubsDisableTheTeamList)
{
    Texts::setLanguage(3);
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"), {{"club", "Club A"}});
    const qint64 b = gymnast(2, QStringLiteral("Berta"), QStringLiteral("ROCA"), {{"club", "Club B"}});
    IncriureGim window(handed(ListGymnasts, QStringLiteral("Gimnasta"), {a, b}));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("Gymnasts of different Teams."));
    EXPECT_FALSE(window.CbClub->isEnabled());
    EXPECT_TRUE(window.ClubComu.isEmpty());
    EXPECT_EQ(window.OpCate[1]->text(), QStringLiteral("Inscribe the gymnasts with the &second category"));
    window.OpCate[1]->setChecked(true);
    EXPECT_TRUE(window.inscribeNow());
    EXPECT_EQ(gimColumn(QStringLiteral("Club")), (QStringList{"Club A", "Club B"}));
}

// "Inscriure" numbers the gymnasts on from the highest number of the competition (1 to 3 gives
// 4 and 5, never 10 and 11), from 10 in an empty one; gaps below the highest are not filled.
TEST_F(InscriptionWindowTest, InscribedGymnastsAreNumberedOnFromTheHighestNumber)
{
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"));
    const qint64 b = gymnast(2, QStringLiteral("Berta"), QStringLiteral("ROCA"));
    const struct {
        QList<int> numbers; // in the competition before
        QStringList after;
    } cases[] = {
        {{}, {"10", "11"}},
        {{1, 2, 3}, {"1", "2", "3", "4", "5"}},
        {{12, 25}, {"12", "25", "26", "27"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after.join(QLatin1Char(' ')).toStdString());
        competition->exec(QStringLiteral("DELETE FROM gim"));
        for (int n : c.numbers)
            compe(QStringLiteral("gim"), {{"Dorsal", n}, {"cognoms", QStringLiteral("ALREADY %1").arg(n)}});
        prompter.clear();
        IncriureGim window(handed(ListGymnasts, QStringLiteral("Gimnasta"), {a, b}));
        window.show();
        ASSERT_TRUE(window.BtInscriure->isEnabled());
        QTest::mouseClick(window.BtInscriure, Qt::LeftButton);
        EXPECT_EQ(gimColumn(QStringLiteral("Dorsal")), c.after);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(InscriptionWindowTest, NoCompetitionOpenUntilOneIsChosen)
{
    state().FitxerCompeticio.clear();
    state().TitolCompeticio.clear();
    const qint64 j = master(QStringLiteral("Jutges"), {{"Jutges", "ROS, Marta"}, {"Nom", "Marta"}, {"Cognom1", "ROS"}, {"Fem", 1}});
    const QString other = path(QStringLiteral("other.mdb"));
    createDatabase(DatabaseKind::Competition, other);
    std::optional<QString> chosen; // the choice cancelled first
    inscriptionHooks().chooseCompetition = [&](QWidget*, const std::function<void(const QString&)>&) { return chosen; };

    IncriureGim window(handed(ListJudges, QStringLiteral("Jutges"), {j}));
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    EXPECT_EQ(window.LbCompe->text(), QStringLiteral("NO HI HA CAP COMPETICIÓ SELECCIONADA."));
    EXPECT_FALSE(window.BtInscriure->isEnabled());
    EXPECT_TRUE(window.CbClub->isHidden());
    EXPECT_TRUE(window.ChEquip->isHidden());
    EXPECT_EQ(window.LbNombre->text(), QStringLiteral("Has seleccionat 1 jutgesses."));
    EXPECT_EQ(QApplication::focusWidget(), window.BtExaminar);

    // Back from the choice: on "Examinar" while nothing is chosen, then on "Inscriure".
    QTest::keyClick(window.BtExaminar, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), window.BtExaminar);
    chosen = other;
    QTest::keyClick(window.BtExaminar, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(window.LbCompe->text(), QStringLiteral("OTHER.MDB"));
    EXPECT_TRUE(window.BtInscriure->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window.BtInscriure) << "Enter now inscribes";
    EXPECT_TRUE(window.inscribeNow());
    auto db = Database::open(other);
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Nom FROM Jutges")), QStringList{"ROS, Marta"});
}

// Every control of the window answers its own access key in each language: no two shown and
// enabled together share a letter (Portuguese "&primeira" and "Procurar" did, and the key only
// passed the focus between them), and Alt with Browse's letter opens the choice at once.
TEST_F(InscriptionWindowTest, EachControlAnswersItsOwnAccessKeyInEveryLanguage)
{
    master(QStringLiteral("Club"), {{"Club", "Club A"}, {"licencia", 40}});
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"), {{"club", "Club A"}});
    int choices = 0;
    inscriptionHooks().chooseCompetition = [&](QWidget*, const std::function<void(const QString&)>&) {
        ++choices;
        return std::optional<QString>();
    };
    const auto accessKey = [](const QAbstractButton* button) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        return key.isEmpty() ? Qt::Key_unknown : key[0].key();
    };
    for (const int language : {1, 2, 3, 4}) {
        SCOPED_TRACE(language);
        state().setLanguage(language);
        IncriureGim window(handed(ListGymnasts, QStringLiteral("Gimnasta"), {a}));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QMap<int, QStringList> owners;
        for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && accessKey(b) != Qt::Key_unknown)
                owners[accessKey(b)] << b->text();
        for (const QStringList& captions : owners)
            EXPECT_EQ(captions.size(), 1) << captions.join(QStringLiteral(" | ")).toStdString();
        const int before = choices;
        TypedAhead keys;
        keys.key(static_cast<Qt::Key>(accessKey(window.BtExaminar)), Qt::AltModifier);
        keys.arrive();
        EXPECT_EQ(choices, before + 1) << window.BtExaminar->text().toStdString();
        window.hide();
    }
    state().setLanguage(1);
}

TEST_F(InscriptionWindowTest, AFailedInscriptionKeepsTheWindowOpen)
{
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"));
    IncriureGim window(handed(ListGymnasts, QStringLiteral("Gimnasta"), {a}));
    window.setTarget(path(QStringLiteral("gone.mdb")), QStringLiteral("GONE.MDB"));
    EXPECT_FALSE(window.inscribeNow());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(Texts::get(71000)));
    EXPECT_EQ(window.result().inscribed, 0);
}

TEST_F(InscriptionWindowTest, MasterListsThatCannotBeOpenedAreReportedAndNothingIsWritten)
{
    const qint64 a = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"));
    const InscriptionRequest request = handed(ListGymnasts, QStringLiteral("Gimnasta"), {a});
    general.reset();
    ASSERT_TRUE(QFile::remove(generalFile));
    ASSERT_TRUE(writeFile(generalFile, "no database here, only some text that is long enough"));

    IncriureGim window(request);
    window.setTarget(competitionFile, QStringLiteral("COMPE.MDB"));
    EXPECT_FALSE(window.inscribeNow());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(61003));
    EXPECT_TRUE(gimColumn(QStringLiteral("cognoms")).isEmpty());
}

// The master lists' Tools > Inscription, Inscribe by its keys, the real message closed with Return:
// the master lists are the active window again and their grid has the focus, in the gymnasts' and
// in the judges' list. The message and the inscription window close one after the other, and the
// desktop then gives the activation back to no window by itself: the keys typed next went nowhere.
TEST_F(InscriptionWindowTest, TheMasterListsAreTheActiveWindowAgainAfterTheInscription)
{
    gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"));
    gymnast(2, QStringLiteral("Berta"), QStringLiteral("ROCA"));
    master(QStringLiteral("Jutges"), {{"Jutges", "ROS, Marta"}, {"Nom", "Marta"}, {"Cognom1", "ROS"}, {"licencia", 7}, {"Fem", 1}});
    ReturnClosedBoxes boxes;
    PrompterScope scope(boxes);
    masterListsHooks().inscribe = [](QWidget* parent, const InscriptionRequest& request) {
        IncriureGim window(request, parent);
        window.exec();
    };
    for (const MasterList list : {ListGymnasts, ListJudges}) {
        SCOPED_TRACE(static_cast<int>(list));
        Form7 lists;
        ASSERT_TRUE(lists.isOpen());
        lists.show();
        lists.showList(list);
        lists.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&lists] { return lists.isActiveWindow(); }));
        const int told = static_cast<int>(boxes.told.size());
        bool pressed = false;
        QTimer::singleShot(0, [&pressed] {
            auto* window = qobject_cast<IncriureGim*>(QApplication::activeModalWidget());
            ASSERT_TRUE(window);
            ASSERT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }));
            window->BtInscriure->setFocus();
            pressed = true;
            QTest::keyClick(window->BtInscriure, Qt::Key_Return);
        });
        lists.MnuEinesGim_Click();
        ASSERT_TRUE(pressed);
        ASSERT_EQ(boxes.told.size(), told + 1); // "... inscribed"
        EXPECT_TRUE(QTest::qWaitFor([&lists] { return lists.isActiveWindow(); }, 1000))
            << "no window of the program is active";
        EXPECT_EQ(QApplication::focusWidget(), lists.SgLlistat);
    }
    masterListsHooks() = {};
}

TEST_F(InscriptionWindowTest, RecipeEditorAppendsDeletesAndClears)
{
    setRecipe({1});
    InscriureOpcions editor;
    RowTableModel* m = editor.model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Presentació nom i cognoms"));
    ASSERT_EQ(m->rowCount(), 2); // the stored element and the empty last line
    const QStringList elements = InscriureOpcions::elementTexts();
    ASSERT_EQ(elements.size(), 18);
    EXPECT_EQ(elements[6], QStringLiteral(" 7 - Primer Cognom Lletre majuscula"));
    EXPECT_EQ(elements[11], QStringLiteral("12 - ,"));

    // Picking in the empty last line appends; picking in a stored line replaces it.
    EXPECT_TRUE(editor.pick(1, elements[6]));
    EXPECT_TRUE(editor.pick(2, elements[11]));
    EXPECT_TRUE(editor.pick(0, elements[1]));
    EXPECT_EQ(m->rowCount(), 4);
    QList<int> codes;
    for (const RecipeElement& e : readRecipe(*general))
        codes << e.code;
    EXPECT_EQ(codes, (QList<int>{2, 7, 12}));

    editor.SgFormat->setCurrentIndex(m->index(1, 0));
    editor.deleteCurrent();
    codes.clear();
    for (const RecipeElement& e : readRecipe(*general))
        codes << e.code;
    EXPECT_EQ(codes, (QList<int>{2, 12}));

    // Clearing asks first; No keeps the recipe.
    prompter.script({Answer::No, Answer::Yes});
    editor.clearAll();
    EXPECT_EQ(readRecipe(*general).size(), 2);
    editor.clearAll();
    EXPECT_TRUE(readRecipe(*general).isEmpty());
    EXPECT_EQ(m->rowCount(), 1);
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control Esborrar"));
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Segur que vols esborrar el Format ?"));
}

// The recipe grid takes no typing (a character, Backspace, Delete leave the recipe as it is),
// while the keys that move and leave pass: the arrows walk the grid and Escape closes the window.
TEST_F(InscriptionWindowTest, TheRecipeGridRefusesTypingOnly)
{
    setRecipe({1, 7});
    InscriureOpcions editor;
    editor.show();
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QTableView* grid = editor.SgFormat;
    grid->setFocus();
    grid->setCurrentIndex(editor.model()->index(0, 0));
    for (const Qt::Key typed : {Qt::Key_A, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete})
        QTest::keyClick(grid, typed);
    EXPECT_EQ(readRecipe(*general).size(), 2);
    EXPECT_FALSE(grid->indexWidget(grid->currentIndex()));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
}

// A recipe cell's closed list takes no typing either: a character typed in it steps it to no
// element, and its arrows walk the grid, so that Enter stores nothing; Alt+Down on the grid drops
// the cell's list down.
TEST_F(InscriptionWindowTest, TheRecipeCellsClosedListTakesNoTyping)
{
    setRecipe({1, 7});
    InscriureOpcions editor;
    ASSERT_TRUE(shownActive(&editor));
    QTableView* grid = editor.SgFormat;
    grid->setFocus();
    grid->setCurrentIndex(editor.model()->index(0, 0));
    const auto recipe = [this] {
        QList<int> codes;
        for (const RecipeElement& e : readRecipe(*general))
            codes << e.code;
        return codes;
    };
    TypedAhead typed;
    typed.key(Qt::Key_F2);
    typed.type(QStringLiteral("12\r"));
    for (const Qt::Key k : {Qt::Key_F2, Qt::Key_Down, Qt::Key_Return})
        typed.key(k);
    typed.arrive();
    EXPECT_EQ(recipe(), (QList<int>{1, 7}));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    typed.key(Qt::Key_Down, Qt::AltModifier);
    typed.arrive();
    auto* box = qobject_cast<QComboBox*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_TRUE(box && box->view()->isVisible()) << "Alt+Down drops the cell's list down";
    typed.key(Qt::Key_Escape);
    afterPopup(typed, &editor);
    typed.arrive();
    EXPECT_EQ(recipe(), (QList<int>{1, 7}));
}

// The recipe cell's list dropped down takes no typing either: a character typed in it does not
// move the highlight to an element beginning with it ("1" to "10 - ...", a blank to the next
// element written with a leading blank), so that Enter stores the element highlighted.
TEST_F(InscriptionWindowTest, TheRecipeCellsDroppedListIsNotSearchedByACharacter)
{
    for (const QString& character : {QStringLiteral("1"), QStringLiteral(" ")}) {
        SCOPED_TRACE(character.toStdString());
        setRecipe({7});
        InscriureOpcions editor;
        ASSERT_TRUE(shownActive(&editor));
        QTableView* grid = editor.SgFormat;
        grid->setFocus();
        TypedAhead typed;
        typed.key(Qt::Key_Down); // the empty line
        typed.key(Qt::Key_Down, Qt::AltModifier);
        typed.key(Qt::Key_Down); // " 1 - ..."
        typed.key(Qt::Key_Down); // " 2 - ..."
        typed.type(character);
        typed.key(Qt::Key_Return);
        afterPopup(typed, &editor);
        typed.arrive();
        QList<int> codes;
        for (const RecipeElement& e : readRecipe(*general))
            codes << e.code;
        EXPECT_EQ(codes, (QList<int>{7, 2}));
    }
}

// Elements picked from the dropped list with Enter or a click, each followed at once by the key
// that goes on to the next line, as a fast typist builds a recipe: every pick is the element
// stored, not the one the next key would step the list to; a pick in a stored line replaces it
// and the cursor goes to the last stored line, first column.
TEST_F(InscriptionWindowTest, EachRecipePickIsStoredAsItIsMade)
{
    struct Case {
        const char* name;
        QList<int> stored;   // the recipe before
        QList<int> lines;    // the line of each pick
        QList<int> picks;    // the element codes picked
        QList<int> expected; // the recipe after
        bool clicked = false; // each entry picked with a click in the dropped list
    };
    const Case cases[] = {
        {"appended one after the other", {}, {0, 1, 2}, {5, 12, 2}, {5, 12, 2}},
        {"a stored line replaced", {7, 12}, {0}, {5}, {5, 12}},
        {"a stored line replaced, then one appended", {7, 12}, {1, 2}, {11, 4}, {7, 11, 4}},
        {"picked with clicks", {7}, {1, 0}, {12, 5}, {5, 12}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRecipe(c.stored);
        InscriureOpcions editor;
        ASSERT_TRUE(shownActive(&editor));
        QTableView* grid = editor.SgFormat;
        grid->setFocus();
        TypedAhead typed;
        QList<int> recipe = c.stored;
        for (qsizetype i = 0; i < c.picks.size(); ++i) {
            // The line of the pick: from the first line down, as the arrows go.
            typed.key(Qt::Key_Home, Qt::ControlModifier);
            for (int d = 0; d < c.lines[i]; ++d)
                typed.key(Qt::Key_Down);
            typed.key(Qt::Key_F2);
            typed.key(Qt::Key_Down, Qt::AltModifier);
            if (c.clicked) {
                // The entry clicked in the list dropped down on the cell being edited.
                const int row = c.picks[i] - 1;
                typed.click(
                    [grid]() -> QWidget* {
                        auto* box = qobject_cast<QComboBox*>(grid->indexWidget(grid->currentIndex()));
                        return box && box->view()->isVisible() ? box->view()->viewport() : nullptr;
                    },
                    [row](QWidget* viewport) {
                        auto* view = qobject_cast<QAbstractItemView*>(viewport->parentWidget());
                        return view->visualRect(view->model()->index(row, 0)).center();
                    });
            } else {
                // The dropped list opens on the line's element; on the empty line on none, where
                // the first Down highlights the first element.
                const int from = c.lines[i] < recipe.size() ? recipe[c.lines[i]] : 0;
                for (int code = from; code < c.picks[i]; ++code)
                    typed.key(Qt::Key_Down);
                for (int code = from; code > c.picks[i]; --code)
                    typed.key(Qt::Key_Up);
                typed.key(Qt::Key_Return);
            }
            afterPopup(typed, &editor);
            typed.key(Qt::Key_Down); // on to the next line at once
            if (c.lines[i] < recipe.size())
                recipe[c.lines[i]] = c.picks[i];
            else
                recipe << c.picks[i];
        }
        typed.arrive();
        QList<int> codes;
        for (const RecipeElement& e : readRecipe(*general))
            codes << e.code;
        EXPECT_EQ(codes, c.expected);
        // Each pick left the cursor on the last stored line: the last Down reached the empty one.
        EXPECT_FALSE(grid->indexWidget(grid->currentIndex()));
        EXPECT_EQ(grid->currentIndex().row(), c.expected.size());
        EXPECT_EQ(grid->currentIndex().column(), 0);
        EXPECT_EQ(editor.model()->rowCount(), c.expected.size() + 1);
    }
}

TEST_F(InscriptionWindowTest, SurnameQuestionOffersTheCandidates)
{
    Texts::setLanguage(3);
    BuscarCog dialog(true, {QStringLiteral("DE"), QStringLiteral("DE LA")});
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("There are several options that could configure the first last name. "
                                                    "Select the correct one, please."));
    EXPECT_EQ(dialog.choice(), QStringLiteral("DE"));
    dialog.CbCognoms->setCurrentIndex(1);
    EXPECT_EQ(dialog.choice(), QStringLiteral("DE LA"));
    Texts::setLanguage(2);
    BuscarCog second(false, {QStringLiteral("A")});
    EXPECT_TRUE(second.Label1->text().contains(QStringLiteral(" segundo apellido.")));
}

// The surname question answered by keys typed at once with the key that asked it: its list drops
// down once the question is the active window (not before, which would leave the inscription
// window active behind it), the keys pick a surname in the list, and the access key of its button
// answers it.
TEST_F(InscriptionWindowTest, TheSurnameQuestionIsAnsweredByKeysTypedAhead)
{
    struct Case {
        const char* name;
        Qt::Key inList;    // typed in the dropped list before Enter
        const char* taken; // the surname the question gives
    };
    // The list takes no typing: a letter moves the highlight to no surname beginning with it.
    const Case cases[] = {
        {"the arrow steps to the second surname", Qt::Key_Down, "DE LA"},
        {"a letter looks no surname up", Qt::Key_D, "DE"},
    };
    Texts::setLanguage(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog host;
        host.setWindowTitle(QStringLiteral("Inscription"));
        auto* asking = new QPushButton(QStringLiteral("Inscribe"), &host);
        QString chosen;
        bool listBeforeActive = false;
        QObject::connect(asking, &QPushButton::clicked, &host, [&] {
            BuscarCog question(true, {QStringLiteral("DE"), QStringLiteral("DE LA"), QStringLiteral("DE LA FUENTE")}, &host);
            // Whether the list dropped down while the question was not yet the active window.
            QObject::connect(qApp, &QApplication::focusChanged, &question, [&] {
                if (question.CbCognoms->view()->isVisible() && QApplication::activeWindow() != &question)
                    listBeforeActive = true;
            });
            QTimer::singleShot(0, &question, [&] {
                if (question.CbCognoms->view()->isVisible() && QApplication::activeWindow() != &question)
                    listBeforeActive = true;
            });
            // A question left open (its keys lost) is answered at last, so that the case ends.
            QTimer::singleShot(5000, &question, [&question] { question.accept(); });
            question.exec();
            chosen = question.choice();
        });
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        asking->setFocus();
        test::DesktopKeys keys(host.windowHandle());
        keys.key(Qt::Key_Space);              // the inscription asks
        keys.key(c.inList);                   // in the dropped list
        keys.key(Qt::Key_Return);             // picked
        keys.key(Qt::Key_K, Qt::AltModifier); // "O&k"
        EXPECT_TRUE(test::DesktopKeys::arrive(8000));
        EXPECT_FALSE(listBeforeActive);
        EXPECT_EQ(chosen, QString::fromUtf8(c.taken));
    }
}

// "Netejar" answered by the letter of Yes or No ("Sí", "No") and an element picked at once after
// it, keys typed with no pause: the answer is taken at once and the keys after it reach the recipe.
TEST_F(InscriptionWindowTest, TheKeysTypedRightAfterTheClearingQuestionReachTheRecipe)
{
    struct Case {
        const char* name;
        Qt::Key answer;
        QList<Qt::Key> arrows; // in the dropped list, from the line's element (none on an empty line)
        QList<int> expected;
    };
    const Case cases[] = {
        {"cleared, then one picked", Qt::Key_S, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, {5}},
        {"kept, then its first line replaced", Qt::Key_N, {Qt::Key_Up, Qt::Key_Up}, {5, 12}},
    };
    MessageBoxPrompter real;
    PrompterScope scope(real);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRecipe({7, 12});
        InscriureOpcions editor;
        ASSERT_TRUE(shownActive(&editor));
        editor.SgFormat->setFocus();
        // A question left open (its answer lost) is answered at last, so that the case ends.
        int left = 0;
        QTimer rescue;
        QObject::connect(&rescue, &QTimer::timeout, [&left] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++left;
                box->reject();
            }
        });
        rescue.start(3000);
        DesktopKeys keys(editor.windowHandle());
        keys.key(Qt::Key_N, Qt::AltModifier); // Netejar
        keys.type(QString(QChar(c.answer).toLower()));
        keys.key(Qt::Key_F2);
        keys.key(Qt::Key_Down, Qt::AltModifier);
        for (Qt::Key arrow : c.arrows)
            keys.key(arrow);
        keys.key(Qt::Key_Return);
        keys.key(Qt::Key_Down);
        EXPECT_TRUE(DesktopKeys::arrive(8000));
        rescue.stop();
        EXPECT_EQ(left, 0) << "the answer was lost";
        QList<int> codes;
        for (const RecipeElement& e : readRecipe(*general))
            codes << e.code;
        EXPECT_EQ(codes, c.expected);
    }
}

// The recipe "name, blank, second surname in capitals" over gymnasts, judges and coaches, inscribed
// by the access key of "Inscriure" typed at once as the window opens: a surnames field of one word
// is the second surname too ("Marta SOLER", not "Marta " without a surname), one of two words gives
// its second word, in every list the recipe builds names for.
TEST_F(InscriptionWindowTest, AOneWordSurnameIsTheSecondSurnameOfTheBuiltName)
{
    setRecipe({2, 11, 10});
    const struct {
        MasterList list;
        const char* table;
        const char* keyField;
        const char* stored; // the competition's table and field of the name
    } cases[] = {
        {ListGymnasts, "Gimnasta", "Gimnasta", "SELECT cognoms FROM gim ORDER BY Dorsal"},
        {ListJudges, "Jutges", "Jutges", "SELECT Nom FROM Jutges ORDER BY rowid"},
        {ListCoaches, "Entrenador", "Entrenador", "SELECT Entrenador FROM Entrenador ORDER BY rowid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        const auto person = [&](int code, const char* given, const char* surnames) {
            return master(table, {{c.keyField, QString::fromUtf8(surnames) + QStringLiteral(", ") + QString::fromUtf8(given)},
                                  {"Nom", given},
                                  {"Cognom1", surnames},
                                  {"licencia", code},
                                  {"Fem", 1}});
        };
        const qint64 soler = person(1, "Marta", "SOLER");
        const qint64 roca = person(2, "Berta", "ROCA VIDAL");
        IncriureGim window(handed(c.list, table, {soler, roca}));
        ASSERT_TRUE(shownActive(&window));
        TypedAhead typed;
        typed.key(Qt::Key_I, Qt::AltModifier); // "&Inscriure"
        typed.arrive();
        EXPECT_FALSE(window.isVisible());
        competition.reset();
        competition = Database::open(competitionFile);
        EXPECT_EQ(column(*competition, QString::fromLatin1(c.stored)), (QStringList{"Marta SOLER", "Berta VIDAL"}));
    }
}

// The window takes the caption of the master lists' inscription command, which the title bar cut
// short for judges and coaches ("Inscripció en... competició"): the window is as wide as its
// whole caption, in every language.
TEST_F(InscriptionWindowTest, TheWindowIsWideEnoughForItsWholeCaption)
{
    const qint64 g = gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"));
    const qint64 j = master(QStringLiteral("Jutges"), {{"Jutges", "ROS, Marta"}, {"Nom", "Marta"}, {"Cognom1", "ROS"}, {"Fem", 1}});
    const qint64 c = master(QStringLiteral("Entrenador"),
                            {{"Entrenador", "VILA, Pere"}, {"Nom", "Pere"}, {"Cognom1", "VILA"}, {"Fem", 1}});
    const struct {
        MasterList list;
        const char* table;
        qint64 key;
    } lists[] = {{ListGymnasts, "Gimnasta", g}, {ListJudges, "Jutges", j}, {ListCoaches, "Entrenador", c}};
    for (int language : {1, 2, 3, 4}) {
        Texts::setLanguage(language);
        for (const auto& l : lists) {
            SCOPED_TRACE(QStringLiteral("%1, language %2").arg(QString::fromLatin1(l.table)).arg(language).toStdString());
            InscriptionRequest request = handed(l.list, QString::fromLatin1(l.table), {l.key});
            request.caption = inscriptionCaption(l.list).mid(1);
            IncriureGim window(request);
            ASSERT_TRUE(shownActive(&window));
            EXPECT_GE(window.width(), captionWidth(&window)) << window.windowTitle().toStdString();
            // Still centred across, a third of the way down.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            EXPECT_NEAR(window.x(), (screen.width() - window.width()) / 2, 1);
        }
    }
}
