// Enter in the program's dialogs: no button is pressed that the window does not name, Enter in
// an entry field moves on to the next field, a named default button and a focused button are
// pressed; and every dialog the test can build has no default button of Qt's own choosing.

#include "../ranking/ranking_fixture.h"
#include "app/competition_data.h"
#include "app/copy_options_dialog.h"
#include "app/new_competition_wizard.h"
#include "input/dialog_keys.h"
#include "app/folder_picker.h"
#include "app/own_club.h"
#include "app/preferences_dialog.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "displayeditor/monitors_dialog.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "masterlists/record_card_window.h"
#include "organizer/list_dialogs.h"
#include "organizer/list_windows.h"
#include "export/export_window.h"
#include "inscription/category_windows.h"
#include "inscription/import_window.h"
#include "inscription/inscription_window.h"
#include "inscription/recipe_editor.h"
#include "inscription/surname_chooser.h"
#include "displayeditor/resource_windows.h"
#include "masterlists/master_lists_window.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "passage/judges_windows.h"
#include "passage/order_draw_window.h"
#include "passage/order_editor.h"
#include "passage/gymnast_dialog.h"
#include "passage/order_editor_window.h"
#include "passage/timetable_windows.h"
#include "printing/group_picker.h"
#include "printing/print_window.h"
#include "queries/d_references_dialog.h"
#include "queries/query_window.h"
#include "rankviews/contest_window.h"
#include "shell/main_window.h"
#include "rankviews/gymnast_lists_window.h"
#include "rankviews/options_window.h"
#include "rankviews/result_check_window.h"
#include "rankviews/team_penalties_window.h"
#include "rankviews/grid_view.h"
#include "dropped_list.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QTimer>
#include <QMessageBox>
#include <QAction>
#include <QMenuBar>
#include <QMenu>
#include <QTabBar>
#include <QMap>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <string>
#include <QVBoxLayout>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace kta;

namespace {

class DialogKeysTest : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        resetState();
        ProgramState& s = state();
        s.setLanguage(1);
        s.FitxerCompeticio = file;
        s.TitolCompeticio = QStringLiteral("Trofeu");
        s.OpcioNumGm = 5;
        s.OpcioNumNt = 3;
        s.CategoriaSeleccionada = QStringLiteral("(Totes)");
        s.ClubSeleccionat = QStringLiteral("(Tots)");
        gim(1, {{"cognoms", "Puig, Anna"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
        gim(2, {{"cognoms", "Roca, Berta"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
        gim(3, {{"cognoms", "Serra, Carla"}, {"Club", "Egara"}, {"Categoria", "Infantil"}});
        rot(1, 1, {{"Subdivisio", 1}, {"Rotacio", "1"}, {"OrdrePas", 1}});
        rot(2, 1, {{"Subdivisio", 1}, {"Rotacio", "1"}, {"OrdrePas", 2}});
        insert(QStringLiteral("Concurs"), {{"Categoria", "Aleví"}, {"Concurs", 1}, {"NomConcurs", "Concurs I"}});
        insert(QStringLiteral("Concurs"), {{"Categoria", "Infantil"}, {"Concurs", 1}, {"NomConcurs", "Concurs I"}});
        for (int i = 1; i <= 12; ++i)
            insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa %1").arg(i)}});
    }
    void TearDown() override
    {
        resetState();
        Texts::setLanguage(1);
        RankingFixture::TearDown();
    }
};

// The buttons of a window that were pressed, by name, while it lives.
class Presses {
public:
    explicit Presses(QWidget* window)
    {
        for (QPushButton* b : window->findChildren<QPushButton*>())
            QObject::connect(b, &QPushButton::clicked, b, [this, b] {
                names << (b->objectName().isEmpty() ? b->text() : b->objectName());
            });
    }
    QStringList names;
};

void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
}

} // namespace

// Enter on a tick, a drop-down list, a grid or a list of the windows that leave no default
// button: no button is pressed, the window stays, and an entry field hands on to the next one.
TEST_F(DialogKeysTest, EnterPressesNoButtonThatTheWindowDoesNotName)
{
    OrderEditor editor;
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
        const char* control;  // where Enter is pressed
        bool movesOn;         // the focus goes to the next field
    };
    const Case cases[] = {
        {"judges draw, the designated tick ticked", [this] { return new Form24(*db); }, "ChTotes", true},
        {"order draw, the subdivisions box", [&] { return new Form25(editor, *db); }, "CbSub", true},
        {"two vaults, the gymnast list", [] { return new checks::DosSalts; }, "LsImSeleccio", true},
        {"left out of teams, the gymnast list", [] { return new checks::NoEquip(QStringLiteral("Aleví")); },
         "LsImSeleccio", true},
        {"contest per category, the grid", [] { return new Concurso; }, "SgAuto", false},
        {"schedule, a cell", [this] { return new Horari(*db); }, "SgAuto", false},
        {"export, a list's tick", [] { return new Exportar(state()); }, "ChExel_0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> window(c.make());
        Presses presses(window.get());
        showActive(window.get());
        auto* control = window->findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_TRUE(control);
        if (auto* tick = qobject_cast<QCheckBox*>(control); tick && !tick->isChecked())
            tick->click(); // as the organiser ticks it (the export then offers its button)
        if (auto* grid = qobject_cast<QTableView*>(control); grid && grid->model()->rowCount() > 0)
            grid->setCurrentIndex(grid->model()->index(0, grid->model()->columnCount() - 1));
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        const qsizetype asked = prompter.asked().size();
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_EQ(presses.names, QStringList());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(prompter.asked().size(), asked) << "a question was asked";
        if (c.movesOn) {
            EXPECT_FALSE(control->hasFocus()) << "Enter did not move on";
            EXPECT_TRUE(window->isAncestorOf(QApplication::focusWidget()));
        } else {
            EXPECT_TRUE(control->hasFocus());
        }
        window->hide();
    }
    // Not one seat was drawn.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Jutges WHERE NumJut IS NOT NULL")).toInt(), 0);
}

// Alt and a letter that no control of the window shows is no typing: it leaves the box being
// typed in as it was (a name did not get the letter of a label that has no access key), while
// the access keys the window shows still reach their controls.
TEST_F(DialogKeysTest, AltAndALetterThatNoControlShowsTypesNothing)
{
    QDialog window;
    auto* name = new QLineEdit(QStringLiteral("Nom"), &window);
    auto* number = new QSpinBox(&window);
    auto* size = new QComboBox(&window);
    size->setEditable(true);
    size->setEditText(QStringLiteral("10"));
    auto* ok = new QPushButton(QStringLiteral("&Ok"), &window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{name, number, size, ok})
        layout->addWidget(w);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    showActive(&window);
    struct Case {
        QWidget* box;
        std::function<QString()> text;
    };
    for (const Case& c : {Case{name, [name] { return name->text(); }},
                          Case{number, [number] { return number->text(); }},
                          Case{size, [size] { return size->currentText(); }}}) {
        c.box->setFocus();
        QWidget* typing = QApplication::focusWidget();
        const QString before = c.text();
        QTest::keyClick(typing, Qt::Key_C, Qt::AltModifier);
        QTest::keyClick(typing, Qt::Key_5, Qt::AltModifier);
        EXPECT_EQ(c.text(), before) << c.box->metaObject()->className();
        QTest::keyClick(typing, Qt::Key_O, Qt::AltModifier);
        QTest::qWait(300); // the access key's button is pressed after its animation
    }
    EXPECT_EQ(pressed, 3);
}

// A button's access key presses it at once: the keys typed right after it act on what the
// button left (the focus on the button), not on the box that had the focus (a letter typed after
// "Alt+D" went into the text that D'acord was saving).
TEST_F(DialogKeysTest, AnAccessKeyPressesItsButtonBeforeTheNextKey)
{
    QDialog window;
    auto* name = new QLineEdit(&window);
    auto* save = new QPushButton(QStringLiteral("&Desar"), &window);
    auto* tick = new QCheckBox(QStringLiteral("&Tots"), &window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{name, save, tick})
        layout->addWidget(w);
    QStringList saved;
    QObject::connect(save, &QPushButton::clicked, [&saved, name] { saved << name->text(); });
    showActive(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    name->setFocus();
    test::TypedAhead keys;
    keys.type(QStringLiteral("X"));
    keys.key(Qt::Key_D, Qt::AltModifier);
    keys.type(QStringLiteral("l"));
    keys.key(Qt::Key_T, Qt::AltModifier);
    keys.arrive();
    EXPECT_EQ(saved, QStringList{QStringLiteral("X")});
    EXPECT_EQ(name->text(), QStringLiteral("X"));
    EXPECT_TRUE(tick->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), tick);
}

// A page a window hides has no access key: the key of its tab neither turns to it (alone or every
// other time) nor takes the key from a control of the window that shows the same letter. The
// windows that hide pages whose tabs have access keys: the preferences at the first start (the
// language page only) and the organizer's ranking options (the pages of the task).
TEST_F(DialogKeysTest, AHiddenPageAnswersNoAccessKey)
{
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
    };
    const Case cases[] = {
        {"preferences at the first start",
         [] {
             auto* p = new Preferencies;
             p->setFirstRunMode();
             return p;
         }},
        {"organizer's ranking options, task 4", [] { return new Form100(4, true); }},
    };
    for (int language : {1, 3}) {
        state().setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(language));
            std::unique_ptr<QDialog> window(c.make());
            showActive(window.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            int hiddenKeys = 0;
            for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
                if (!tabs->isVisible())
                    continue;
                for (int i = 0; i < tabs->count(); ++i) {
                    const QKeySequence key = QKeySequence::mnemonic(tabs->tabText(i));
                    if (tabs->isTabVisible(i) || key.isEmpty())
                        continue;
                    ++hiddenKeys;
                    const int shown = tabs->currentIndex();
                    for (int press = 0; press < 2; ++press) {
                        test::TypedAhead typed;
                        typed.key(key[0].key(), key[0].keyboardModifiers());
                        // A button of the window that shows the letter too opens its window.
                        typed.queue([&window] {
                            if (QWidget* opened = QApplication::activeModalWidget(); opened && opened != window.get())
                                opened->hide();
                        });
                        typed.arrive();
                        ASSERT_TRUE(window->isVisible()) << tabs->tabText(i).toStdString();
                        EXPECT_EQ(tabs->currentIndex(), shown) << tabs->tabText(i).toStdString();
                    }
                }
            }
            EXPECT_GT(hiddenKeys, 0);
            window->hide();
        }
    }
}

// The language window of the first start has one field, the language, and one button: Enter on
// the language takes it at once. The preferences opened from the File menu keep the rule of
// their fields: Enter on the language goes on to the next field and closes nothing.
TEST_F(DialogKeysTest, EnterOnTheLanguageOfTheFirstStartTakesIt)
{
    struct Case {
        const char* name;
        bool firstRun;
        bool closes;
    };
    const Case cases[] = {
        {"first start", true, true},
        {"from the File menu", false, false},
    };
    for (int language : {1, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(language));
            state().setLanguage(language);
            Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString());
            Preferencies window;
            if (c.firstRun)
                window.setFirstRunMode();
            ASSERT_TRUE(test::shownActive(&window));
            if (!c.firstRun) { // the organiser turns to the language page and onto the language
                window.TbOpcions()->setCurrentIndex(1);
                for (QRadioButton* option : window.findChildren<QRadioButton*>())
                    if (option->isChecked())
                        option->setFocus(Qt::TabFocusReason);
            }
            QWidget* ticked = QApplication::focusWidget();
            ASSERT_TRUE(qobject_cast<QRadioButton*>(ticked));
            ASSERT_TRUE(qobject_cast<QRadioButton*>(ticked)->isChecked());
            test::TypedAhead typed;
            typed.key(Qt::Key_Return);
            typed.arrive();
            EXPECT_EQ(window.isVisible(), !c.closes);
            if (c.closes) {
                EXPECT_EQ(window.result(), QDialog::Accepted);
                EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("Idioma")),
                          QString::number(language));
            } else {
                EXPECT_NE(QApplication::focusWidget(), ticked) << "Enter did not move on";
            }
            EXPECT_EQ(state().IdiomaActual, language);
            window.hide();
        }
    }
}

// Where a window names its default button, Enter in a field presses it; Enter on a focused
// button presses that button.
TEST_F(DialogKeysTest, ANamedDefaultAndAFocusedButtonAreWhatEnterPresses)
{
    {
        Form15 data(state());
        Presses presses(&data);
        showActive(&data);
        auto* title = data.findChild<QLineEdit*>(QStringLiteral("TxTitol"));
        ASSERT_TRUE(title);
        title->setFocus();
        QTest::keyClick(title, Qt::Key_Return);
        EXPECT_EQ(presses.names, QStringList{QStringLiteral("BtSortir")});
    }
    {
        Form24 draw(*db);
        Presses presses(&draw);
        showActive(&draw);
        auto* cancel = draw.findChild<QPushButton*>(QStringLiteral("BtSortir"));
        ASSERT_TRUE(cancel);
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_EQ(presses.names, QStringList{QStringLiteral("BtSortir")});
        EXPECT_FALSE(draw.isVisible());
    }
}

// Every dialog the test can build: once shown, no button is a default (nor becomes one on
// focus) unless its window names it.
TEST_F(DialogKeysTest, NoDialogHasADefaultButtonItsWindowDoesNotName)
{
    OrderEditor editor;
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
        QString named; // the named default button, if any
    };
    const Case cases[] = {
        {"competition data", [] { return new Form15(state()); }, QStringLiteral("BtSortir")},
        {"copy options", [] { return new Form20; }, {}},
        {"folder picker", [] { return new PrefeDir; }, QStringLiteral("BtContinuar")},
        {"own club", [] { return new MeuEquip; }, {}},
        {"preferences", [] { return new Preferencies; }, {}},
        {"monitors", [] { return new Monitors; }, {}},
        {"judges draw", [this] { return new Form24(*db); }, {}},
        {"order draw", [&] { return new Form25(editor, *db); }, {}},
        {"order check", [this] { return new Form6(*db, QStringLiteral("Ordre")); }, QStringLiteral("BtSortir")},
        {"schedule", [this] { return new Horari(*db); }, {}},
        {"contest per category", [] { return new Concurso; }, {}},
        {"result check", [] { return new VeriRest; }, QStringLiteral("BtSortir")},
        {"team penalties", [] { return new Form31; }, {}},
        {"two vaults", [] { return new checks::DosSalts; }, {}},
        {"left out of teams", [] { return new checks::NoEquip(QStringLiteral("Aleví")); }, {}},
        {"export", [] { return new Exportar(state()); }, {}},
        {"group picker", [] { return new print::ImCate({QStringLiteral("GAM"), QStringLiteral("Egara")}, QStringLiteral("Equip :")); },
         {}},
        {"name recipe", [] { return new InscriureOpcions; }, {}},
        {"D references", [] { return new OpConCate(QStringLiteral("Consulta")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> window(c.make());
        showActive(window.get());
        const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
        for (QPushButton* b : buttons) {
            if (b->window() != window.get())
                continue;
            const QString name = b->objectName().isEmpty() ? b->text() : b->objectName();
            if (!c.named.isEmpty() && name.startsWith(c.named)) {
                EXPECT_TRUE(isNamedDefault(b)) << name.toStdString();
                EXPECT_TRUE(b->isDefault()) << name.toStdString();
                continue;
            }
            EXPECT_FALSE(isNamedDefault(b)) << name.toStdString();
            EXPECT_FALSE(b->isDefault()) << name.toStdString() << " is the default";
            EXPECT_FALSE(b->autoDefault()) << name.toStdString() << " becomes the default on focus";
        }
        window->hide();
    }
}

// Escape with a drop-down list open (Alt+Down) closes the list and does nothing else: the window
// stays with the entry the list showed, nothing is asked, and the next Escape is the window's own.
TEST_F(DialogKeysTest, EscapeClosesAnOpenListAndNothingElse)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        std::function<void(QWidget*)> prepare = {}; // brings a page with a list
    };
    const Case cases[] = {
        {"ranking options", [] { return new Form10; }},
        {"print window", [] { return new print::Form19(PrintRequest{PrintRequest::From::Organizer, {}, {}, {}, {}}); }},
        {"preferences", [] { return new Preferencies; }},
        {"new-competition wizard", [] { return new Form5(state()); },
         [](QWidget* w) { static_cast<Form5*>(w)->FrSig->setCurrentIndex(2); }}, // the options of scores
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window(c.make());
        showActive(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (c.prepare)
            c.prepare(window.get());
        // The first list of the window, on its page brought to view.
        QComboBox* list = nullptr;
        for (QComboBox* box : window->findChildren<QComboBox*>())
            if (!list && box->window() == window.get() && box->isEnabled() && !box->isEditable() && box->count() > 1 &&
                (!c.prepare || box->isVisible()))
                list = box;
        ASSERT_NE(list, nullptr);
        for (QWidget* page = list; page && page != window.get(); page = page->parentWidget())
            for (QTabWidget* tabs = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr);
                 tabs && tabs->indexOf(page) >= 0; tabs = nullptr)
                tabs->setCurrentWidget(page);
        ASSERT_TRUE(list->isVisible());
        SCOPED_TRACE(list->objectName().toStdString());
        const int shown = list->currentIndex();
        const qsizetype asked = prompter.asked().size();
        ASSERT_TRUE(test::dropByKey(list));
        test::TypedAhead typed;
        typed.key(Qt::Key_Down);
        typed.key(Qt::Key_Escape);
        typed.arrive();
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_TRUE(window->isVisible()) << "the window closed";
        EXPECT_EQ(list->currentIndex(), shown);
        EXPECT_EQ(prompter.asked().size(), asked) << "a question was asked";
        test::TypedAhead again;
        again.key(Qt::Key_Escape);
        again.arrive();
        EXPECT_FALSE(window->isVisible()) << "the second Escape is the window's";
        window->hide();
    }
}

// A window whose activation gives the focus to one of its controls does it each time it becomes
// active: the user, back from another program, finds the focus there, and the next key typed goes
// there rather than into the box last typed in.
TEST_F(DialogKeysTest, EveryActivationGivesTheFocusWhereTheWindowSays)
{
    std::unique_ptr<Database> general = openMasterLists(state());
    general->exec(QStringLiteral("DELETE FROM Gimnasta"));
    general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, Cognom1, Nom, Fem) VALUES ('Roca, Anna', 'Roca', 'Anna', 1)"));
    ResourceStore resources(Paths::inProgram(QStringLiteral("KScreen.mdb")));
    OrderEditor editor;
    QString statistics; // the draw's statistics as the user left the window
    std::pair<int, int> completionWidths; // the completion grid's name and date widths as it opened
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
        const char* left;  // the control the user left the window in
        const char* focus; // the control the activation gives the focus to
        bool selectsWhole = false; // the box selects its whole text as it gets the focus
        std::function<void(QDialog*)> away = {}; // what changes while the user is away
        std::function<void(QDialog*)> back = {}; // what else the activation brings back
    };
    const auto grid = [](QDialog* w, const char* name) { return w->findChild<QTableView*>(QLatin1String(name)); };
    const Case cases[] = {
        {"own club", [] { return new MeuEquip; }, "TxFitxa5", "TxFitxa0", true},
        {"competition data", [] { return new Form15(state()); }, "TxPave", "TxTitol"},
        {"schedule", [this] { return new Horari(*db); }, "BtSortir", "SgAuto"},
        {"two vaults", [] { return new checks::DosSalts; }, "CbEquip", "LsImSeleccio"},
        {"left out of teams", [] { return new checks::NoEquip(QStringLiteral("Aleví")); }, "CbEquip", "LsImSeleccio"},
        {"import, no table chosen", [] { return new Importar; }, "BtSortir", "BtExaminar"},
        {"inscription, nobody to inscribe", [] { return new IncriureGim(InscriptionRequest{}); }, "BtAnular", "BtExaminar"},
        {"query window, nothing to save", [] { return new Consulta(state()); }, "BtNova", "BtAnular"},
        {"surname chooser", [] { return new BuscarCog(true, {QStringLiteral("ROCA"), QStringLiteral("ROCA FONT")}); },
         "BtAceptar", "CbCognoms", false,
         [](QDialog* w) { w->findChild<QComboBox*>(QStringLiteral("CbCognoms"))->hidePopup(); },
         [](QDialog* w) {
             auto* list = w->findChild<QComboBox*>(QStringLiteral("CbCognoms"));
             EXPECT_TRUE(list->view()->isVisible()) << "the list drops down";
             // A choice closes the list for good: its closing is no new activation.
             test::TypedAhead pick;
             pick.key(Qt::Key_Down);
             pick.key(Qt::Key_Return);
             pick.arrive();
             EXPECT_FALSE(list->view()->isVisible()) << "the list dropped down again";
             EXPECT_EQ(list->currentText(), QStringLiteral("ROCA FONT"));
         }},
        {"name recipe", [] { return new InscriureOpcions; }, "BtBorrar", "BtBorrar", false,
         [&](QDialog* w) { grid(w, "SgFormat")->setCurrentIndex({}); },
         [&](QDialog* w) {
             const QModelIndex at = grid(w, "SgFormat")->currentIndex();
             EXPECT_TRUE(at.isValid() && at.column() == 0) << "the current cell in the first column";
         }},
        {"category completion", [&] { return new CateControl(*general, CategoryField::First, {}); }, "BtSortir", "SgAuto",
         false,
         [&](QDialog* w) {
             QTableView* g = grid(w, "SgAuto");
             g->setCurrentIndex(g->model()->index(0, 4)); // the birth date
             // The user narrows the name and the birth date while the window is open.
             completionWidths = {g->columnWidth(0), g->columnWidth(4)};
             g->setColumnWidth(0, 12);
             g->setColumnWidth(4, 12);
         },
         [&](QDialog* w) {
             QTableView* g = grid(w, "SgAuto");
             EXPECT_EQ(g->currentIndex().column(), 2) << "the category shown";
             EXPECT_EQ(std::make_pair(g->columnWidth(0), g->columnWidth(4)), completionWidths)
                 << "the columns at their widths again";
         }},
        {"master lists", [] { return new Form7; }, "TxBus", "SgLlistat"},
        {"display resource", [&] { return new PanelRecurs2(resources, QStringList{}); }, "TxRecurs0", "BtTancar"},
        {"order editor", [] { return new Form21; }, "GdRot", "GdRot", false,
         [&](QDialog* w) { grid(w, "GdRot")->clearSelection(); },
         [&](QDialog* w) {
             QTableView* g = grid(w, "GdRot");
             EXPECT_TRUE(g->currentIndex().isValid() && g->selectionModel()->isRowSelected(g->currentIndex().row()))
                 << "the current row selected again";
         }},
        {"order draw", [&] { return new Form25(editor, *db); }, "CbSub", "CbSub", false,
         [&](QDialog* w) {
             statistics = w->findChild<QPlainTextEdit*>(QStringLiteral("TxPanel"))->toPlainText();
             // Another computer inscribes a gymnast meanwhile.
             gim(4, {{"cognoms", "Vidal, Dora"}, {"Club", "Egara"}, {"Categoria", "Infantil"}});
         },
         [&](QDialog* w) {
             EXPECT_NE(w->findChild<QPlainTextEdit*>(QStringLiteral("TxPanel"))->toPlainText(), statistics)
                 << "the statistics made again";
         }},
    };
    QWidget otherProgram;
    otherProgram.setWindowTitle(QStringLiteral("another program"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> window(c.make());
        showActive(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        test::TypedAhead settle;
        settle.arrive();
        auto* left = window->findChild<QWidget*>(QLatin1String(c.left));
        ASSERT_NE(left, nullptr);
        if (auto* chosen = window->findChild<QLineEdit*>(QLatin1String(c.focus)))
            chosen->setText(QStringLiteral("123"));
        if (c.away)
            c.away(window.get());
        left->setFocus();
        ASSERT_TRUE(left->hasFocus());
        // A box left with something typed in it keeps it; the next key replaces the text of the
        // box the activation chose (its whole text is selected).
        auto* leftBox = qobject_cast<QLineEdit*>(left);
        if (leftBox) {
            test::TypedAhead typed;
            typed.type(QStringLiteral("PC"));
            typed.arrive();
        }
        showActive(&otherProgram);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otherProgram));
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        test::TypedAhead back;
        back.arrive();
        // The window's control with the focus (a list dropped down has its own small window), or
        // the grid whose cell editor has it.
        QWidget* focus = window->focusWidget();
        QWidget* in = focus;
        while (in && in != window.get() && in->objectName() != QLatin1String(c.focus))
            in = in->parentWidget();
        EXPECT_EQ(in && in != window.get() ? in->objectName() : focus ? focus->objectName() : QString(),
                  QLatin1String(c.focus));
        if (c.back)
            c.back(window.get());
        if (auto* box = qobject_cast<QLineEdit*>(focus); box && leftBox) {
            test::TypedAhead after;
            // A digit, which every box of these windows takes (a code box takes digits only).
            after.type(QStringLiteral("7"));
            after.arrive();
            EXPECT_EQ(box->text(), c.selectsWhole ? QStringLiteral("7") : QStringLiteral("1237"));
            EXPECT_TRUE(leftBox->text().endsWith(QStringLiteral("PC"))) << leftBox->text().toStdString();
        }
        otherProgram.hide();
        window->hide();
    }
}

// Back from another program or another window, the user goes on typing in the box they left: what
// they typed is neither selected nor tidied by the box's leaving step meanwhile.
TEST_F(DialogKeysTest, BackFromAnotherWindowTheTypingGoesOnInTheBox)
{
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
        const char* box;
        const char* before; // typed before going away
        const char* after;  // typed once back
    };
    const Case cases[] = {
        {"print window", [] { return new print::Form19(PrintRequest{PrintRequest::From::Organizer, {}, {}, {}, {}}); },
         "TxCopia", "1", "2"},
        {"new gymnast", [] { return new Dades(std::nullopt, true); }, "TxDades0", "Ro", "ca"},
        {"new-competition wizard", [] { return new Form5(state()); }, "TxTitol", "Co", "pa"},
        {"selection by criterion", [this] { return new Form9(*db, QStringLiteral("&Selecció"), nullptr); }, "TxResultat",
         "1", "2"},
    };
    for (const test::Away away : {test::Away::OtherProgram, test::Away::OtherWindow}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (away == test::Away::OtherProgram ? ", another program" : ", another window"));
            std::unique_ptr<QDialog> window(c.make());
            ASSERT_TRUE(test::shownActive(window.get()));
            auto* box = window->findChild<QLineEdit*>(QLatin1String(c.box));
            ASSERT_NE(box, nullptr);
            box->setFocus(Qt::TabFocusReason);
            test::TypedAhead keys;
            keys.type(QString::fromUtf8(c.before));
            keys.arrive();
            ASSERT_EQ(box->text(), QString::fromUtf8(c.before));
            test::awayAndBack(box, away);
            EXPECT_TRUE(box->hasFocus());
            keys.type(QString::fromUtf8(c.after));
            keys.arrive();
            EXPECT_EQ(box->text(), QString::fromUtf8(c.before) + QString::fromUtf8(c.after));
            window->hide();
        }
    }
}

// A question answered over the window is no coming back to it: the focus stays in the box the
// question found it in (Qt makes the window under the closed message box active again).
TEST_F(DialogKeysTest, AQuestionAnsweredOverAWindowLeavesItsFocusWhereItWas)
{
    MeuEquip w;
    showActive(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    test::TypedAhead settle;
    settle.arrive();
    w.TxFitxa[5]->setFocus();
    QMessageBox question(QMessageBox::Question, QStringLiteral("Control"), QStringLiteral("?"), QMessageBox::Ok, &w);
    QTimer::singleShot(200, &question, [&question] { question.button(QMessageBox::Ok)->click(); });
    question.exec();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    test::TypedAhead after;
    after.arrive();
    EXPECT_EQ(QApplication::focusWidget(), w.TxFitxa[5]);
    w.hide();
}

namespace {

// The access keys that the controls of a window show at once (its page shown, or each page of a
// strip of tabs in turn), by letter: every button and tick, every label that hands on to a field,
// every framed group whose title has one, every tab of a strip shown. A letter shown by two
// controls or more, with their captions.
using SharedKeys = QMap<QChar, QStringList>;

QChar accessLetter(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty())
        return {};
    return QKeySequence(key[0].key()).toString().at(0).toUpper();
}

SharedKeys sharedKeysShown(QWidget* window)
{
    QMap<QChar, QStringList> owners;
    const auto add = [&](const QString& caption) {
        if (const QChar letter = accessLetter(caption); !letter.isNull())
            owners[letter] << caption;
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(button->text());
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            add(label->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            add(group->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    add(tabs->tabText(i));
    }
    SharedKeys shared;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it->size() > 1)
            shared.insert(it.key(), *it);
    return shared;
}

// The same for every page of the window's strips of tabs and stacks of pages, each brought up
// in turn: "page name: letter: captions".
QStringList sharedKeysOnEveryPage(QWidget* window)
{
    QStringList found;
    const auto look = [&](const QString& page) {
        const SharedKeys shared = sharedKeysShown(window);
        for (auto it = shared.cbegin(); it != shared.cend(); ++it)
            found << page + QStringLiteral(": ") + it.key() + QStringLiteral(": ") + it->join(QStringLiteral(" | "));
    };
    look(QStringLiteral("shown"));
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && i != shown) {
                tabs->setCurrentIndex(i);
                look(tabs->tabText(i));
            }
        tabs->setCurrentIndex(shown);
    }
    for (QStackedWidget* pages : window->findChildren<QStackedWidget*>()) {
        if (qobject_cast<QTabWidget*>(pages->parentWidget()))
            continue;
        const int shown = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i)
            if (i != shown) {
                pages->setCurrentIndex(i);
                look(pages->objectName() + QString::number(i));
            }
        pages->setCurrentIndex(shown);
    }
    found.removeDuplicates();
    return found;
}

// The same for the menus of a window: the titles of its menu bar, and the entries of each menu
// (with those of its submenus, each a menu of its own): "menu: letter: captions".
QStringList sharedKeysInMenus(QWidget* window)
{
    QStringList found;
    const auto look = [&found](const QString& menu, const QList<QAction*>& actions) {
        QMap<QChar, QStringList> owners;
        for (const QAction* a : actions)
            if (a->isVisible() && !a->isSeparator())
                if (const QChar letter = accessLetter(a->text()); !letter.isNull())
                    owners[letter] << a->text();
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            if (it->size() > 1)
                found << menu + QStringLiteral(": ") + it.key() + QStringLiteral(": ") + it->join(QStringLiteral(" | "));
    };
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        look(QStringLiteral("menu bar"), bar->actions());
    for (QMenu* menu : window->findChildren<QMenu*>())
        look(menu->title(), menu->actions());
    return found;
}

} // namespace

// Within one window, no two controls shown at once share an access key, in any of the four
// languages: Alt and the letter reaches the control it names at once. The captions the program's
// own definition gives in a language stay as given, even where two of them share a letter; those
// are listed here, and every other caption is the project's own wording, which must not clash.
TEST_F(DialogKeysTest, NoTwoControlsOfAWindowShareAnAccessKey)
{
    OrderEditor editor;
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Case cases[] = {
        {"competition data", [] { return new Form15(state()); }},
        {"copy options", [] { return new Form20; }},
        {"folder picker", [] { return new PrefeDir; }},
        {"own club", [] { return new MeuEquip; }},
        {"preferences", [] { return new Preferencies; }},
        {"new-competition wizard", [] { return new Form5(state()); }},
        {"monitors", [] { return new Monitors; }},
        {"judges draw", [this] { return new Form24(*db); }},
        {"order draw", [&] { return new Form25(editor, *db); }},
        {"order check", [this] { return new Form6(*db, QStringLiteral("Ordre")); }},
        {"schedule", [this] { return new Horari(*db); }},
        {"new gymnast", [] { return new Dades(std::nullopt, true); }},
        {"a gymnast's data", [] { return new Dades(1, true); }},
        {"contest per category", [] { return new Concurso; }},
        {"result check", [] { return new VeriRest; }},
        {"team penalties", [] { return new Form31; }},
        {"two vaults", [] { return new checks::DosSalts; }},
        {"left out of teams", [] { return new checks::NoEquip(QStringLiteral("Aleví")); }},
        {"ranking options", [] { return new Form10; }},
        {"organizer's ranking options, task 4", [] { return new Form100(4, true); }},
        {"print window", [] { return new print::Form19(PrintRequest{PrintRequest::From::Organizer, {}, {}, {}, {}}); }},
        {"export", [] { return new Exportar(state()); }},
        {"group picker", [] { return new print::ImCate({QStringLiteral("GAM"), QStringLiteral("Egara")}, QStringLiteral("Equip :")); }},
        {"name recipe", [] { return new InscriureOpcions; }},
        {"D references", [] { return new OpConCate(QStringLiteral("Consulta")); }},
    };
    // The letters two captions share as the program's definition gives them, by window and
    // language: the captions themselves (in Catalan, and in English where it is given), or their
    // make-up, which puts the key on a first letter that the words of every language share (a tab
    // that is "&" and the contest's name, OK and Cancel whose first character other windows drop,
    // the three edit buttons that all begin with the word "Edit").
    const struct {
        const char* window;
        int language;
        const char* shared; // "letter: captions"
    } given[] = {
        {"judges draw", 3, "D: Draw of the &D - 1 | &Draw"},
        {"new-competition wizard", 1, "S: Date&s de la competició | &Següent"},
        {"new-competition wizard", 3, "N: &Name of competition | &Next"},
        {"print window", 1, "E: &Editar Encapçalament | &Editar Format | &Editar Peu de pàgina"},
        {"print window", 2, "E: &Editar Encabezamiento | &Editar Formato | &Editar Pie de página"},
        {"print window", 3, "E: &Edit Header | &Edit Format | &Edit Footer"},
        {"print window", 4, "E: &Editar Cabeçalho | &Editar Formato | &Editar Rodapé"},
        {"ranking options", 1, "I: Per categor&ies | &Individual"},
        {"ranking options", 1, "L: C&lassificació | Ap&lica"},
        {"ranking options", 1, "C: &Concursen | &Concurs"},
        {"ranking options", 1, "A: &Afegir nou Aparell | &Anul.la"},
        {"ranking options", 1, "E: Classificació per &Equips | &Equip"},
        {"ranking options", 1, "I: Classificació &Individual | &Individual"},
        {"ranking options", 1, "E: Selecció de l'&equip | &Equip"},
        {"ranking options", 2, "C: &Concurso | &Cancelar"},
        {"ranking options", 2, "A: &Añadir nuevo Aparato | &Aceptar"},
        {"ranking options", 3, "C: &Concourse | &Cancel"},
        {"ranking options", 3, "I: &Individual Classification | &Individual"},
        {"ranking options", 3, "T: Classification for &Teams | &Team"},
        {"ranking options", 4, "C: &Concurso | &Cancelar"},
        {"ranking options", 4, "A: &Adicionar novo Aparelho | &Aceitar"},
    };
    const auto isGiven = [&given](const char* window, int language, const QString& shared) {
        // "page: letter: captions"
        const QString keyAndCaptions = shared.section(QStringLiteral(": "), 1);
        return std::any_of(std::begin(given), std::end(given), [&](const auto& g) {
            return qstrcmp(g.window, window) == 0 && g.language == language &&
                   keyAndCaptions == QString::fromUtf8(g.shared);
        });
    };
    QStringList found;
    for (const int language : {1, 2, 3, 4}) {
        state().setLanguage(language);
        for (const Case& c : cases) {
            std::unique_ptr<QWidget> window(c.make());
            showActive(window.get());
            for (const QString& shared : sharedKeysOnEveryPage(window.get()))
                if (!isGiven(c.name, language, shared))
                    found << QStringLiteral("%1 (%2) %3").arg(QLatin1String(c.name)).arg(language).arg(shared);
            window->hide();
        }
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(language));
        MDIForm1 main;
        main.load();
        for (const QString& shared : sharedKeysInMenus(&main))
            if (!isGiven("main window", language, shared))
                found << QStringLiteral("main window (%1) %2").arg(language).arg(shared);
    }
    EXPECT_EQ(found, QStringList()) << found.join(QLatin1Char('\n')).toStdString();
}

// Every dropped list of the program: opened on no value it highlights nothing, and the first Down
// highlights its first entry, which Enter takes; opened on its value it shows it highlighted,
// and Down goes on to the next. (Down went to the second entry of a list opened on no value.)
TEST_F(DialogKeysTest, DownInAListDroppedOnNoValueReachesItsFirstEntry)
{
    // The competition's clubs, in their lists' order: Egara, GAM.
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Vidal, Carla")}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "PEN1"}, {"VarPen", "01.000"}});
    {
        const QString general = Paths::inProgram(QStringLiteral("General.mdb"));
        QFile::remove(general);
        createDatabase(DatabaseKind::MasterLists, general);
        auto lists = Database::open(general);
        lists->exec(QStringLiteral("INSERT INTO Club (Club, licencia, Fem, selec) VALUES ('Egara', 5, 1, 1), ('GAM', 6, 1, 1)"));
    }
    auto general = Database::open(Paths::inProgram(QStringLiteral("General.mdb")));
    struct Case {
        const char* name;
        std::function<QWidget*()> open;                 // the window, shown
        std::function<void(QWidget*, bool)> toList;     // the focus on its list (on its value, or on none)
        std::function<QString(QWidget*)> taken;         // the value taken: the window closed and its row read back
    };
    const Case cases[] = {
        {"the coaches' team",
         [this] { return static_cast<QWidget*>(new Entrena(*db, QStringLiteral("&Entrenadors"), nullptr)); },
         [](QWidget* w, bool) {
             auto* grid = static_cast<Entrena*>(w)->grid();
             grid->setFocus();
             grid->setCurrentIndex(grid->model()->index(0, 1));
         },
         [this](QWidget* w) {
             w->close();
             return db->scalar(QStringLiteral("SELECT COALESCE(Equip, '') FROM Entrenador")).toString();
         }},
        {"the team penalties' club",
         [] { return static_cast<QWidget*>(new Form31(nullptr)); },
         [](QWidget* w, bool) {
             auto* window = static_cast<Form31*>(w);
             window->SgPen->setFocus();
             window->cursor()->setCurrent(0, Form31::ColClub);
         },
         [this](QWidget* w) {
             w->close();
             return db->scalar(QStringLiteral("SELECT COALESCE(Club, '') FROM PenEquip")).toString();
         }},
        {"the gymnast card's club",
         [&general] {
             auto* card = new RecordCardWindow(*general, CardKind::Gymnast);
             card->openOver(CardOpening{}, 1);
             return static_cast<QWidget*>(card);
         },
         [](QWidget* w, bool withValue) {
             auto* card = static_cast<RecordCardWindow*>(w);
             if (withValue)
                 card->CbClub->setCurrentIndex(card->CbClub->findText(QStringLiteral("Egara")));
             card->CbClub->setFocus();
         },
         [](QWidget* w) { return static_cast<RecordCardWindow*>(w)->CbClub->currentText(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On no value the first entry, on Egara the next one.
        for (const bool withValue : {false, true}) {
            SCOPED_TRACE(withValue ? "on a value" : "on no value");
            if (withValue) {
                db->exec(QStringLiteral("UPDATE Entrenador SET Equip = 'Egara'"));
                db->exec(QStringLiteral("UPDATE PenEquip SET Club = 'Egara'"));
            } else {
                db->exec(QStringLiteral("UPDATE Entrenador SET Equip = NULL"));
                db->exec(QStringLiteral("UPDATE PenEquip SET Club = NULL"));
            }
            std::unique_ptr<QWidget> window(c.open());
            ASSERT_TRUE(test::shownActive(window.get()));
            c.toList(window.get(), withValue);
            QApplication::processEvents();
            test::TypedAhead typed;
            typed.key(Qt::Key_F4);
            typed.queue([withValue] {
                QWidget* popup = QApplication::activePopupWidget();
                QAbstractItemView* entries = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
                ASSERT_NE(entries, nullptr) << "the list dropped down";
                EXPECT_EQ(entries->selectionModel()->hasSelection(), withValue) << "the entry highlighted";
            });
            typed.key(Qt::Key_Down);
            typed.key(Qt::Key_Return);
            test::afterPopup(typed, window.get());
            typed.arrive();
            EXPECT_EQ(c.taken(window.get()), withValue ? QStringLiteral("GAM") : QStringLiteral("Egara"));
        }
    }
}
